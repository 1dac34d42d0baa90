#include "parties/partychangewindow.h"

#include "forms/amountfield.h"
#include "forms/fieldrules.h"
#include "forms/fieldwidth.h"
#include "accounts/searchpopup.h"
#include "accounts/typeahead.h"
#include "core/records/exactlookup.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"
#include "parties/partyfields.h"
#include "platform/ui/dialogs.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace Parties {

namespace {

// Esc in the party field closes the window; in any other field it does nothing.
class EscapeCloses : public QObject {
public:
    EscapeCloses(QObject *field, QWidget *window) : QObject(field), m_window(window) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress
            || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
            return false;
        m_window->close();
        return true;
    }

private:
    QWidget *m_window;
};

} // namespace

PartyChangeWindow::PartyChangeWindow(Session &session, PartyKind kind, QWidget *parent)
    : PartyEntryWindow(session, kind, Traits(kind).changeCaption, parent)
{
    Label27 = Forms::Named(new QLabel(Traits(kind).changeNameCaption, this), "Label27");
    text17 = Forms::Named(new QLineEdit(this), "text17");
    Forms::LimitText(text17, FieldLength::Name);
    Forms::KeepLengthWhole(text17);
    auto *partyRow = new QHBoxLayout;
    partyRow->addWidget(Label27);
    partyRow->addWidget(text17, 1);
    layOut(partyRow);
    setTabOrder(text17, Text1);
    text17->setFocus();

    InstallAccountTypeAheadOfKind(m_session, text17, Traits(kind).kind);
    InstallSearchField(m_session, text17, Traits(kind).searchPopup,
                       [this] { text17_LostFocus(); });
    text17->installEventFilter(new EscapeCloses(text17, this));
    Forms::OnLeave(text17, [this] { text17_LostFocus(); });
    connect(command1, &QPushButton::clicked, this, &PartyChangeWindow::command1_Click);
}

QWidget *PartyChangeWindow::partyNameField()
{
    return text17;
}

void PartyChangeWindow::forgetParty()
{
    m_loadedPartyCode.clear();
    m_loadedPartyName.clear();
}

void PartyChangeWindow::text17_LostFocus()
{
    Forms::ClearSearchHint();
    if (text17->text().isEmpty())
        return;
    // The party shown already: loading it again would throw away what the
    // user has changed since.
    if (!m_loadedPartyCode.isEmpty()
        && IndexKeyText(text17->text(), FieldLength::Name)
            == IndexKeyText(m_loadedPartyName, FieldLength::Name)
        && !Text1->text().isEmpty())
        return;
    const std::optional<ChartEntry> party = FindParty(m_session, partyKind(), text17->text());
    if (!party) {
        Ui::dialogs().beep();
        focusLater(text17);
        return;
    }
    emptyFields(true);
    m_loadedPartyCode = party->code;
    m_loadedPartyName = party->record.description;
    showValues(PartyDataFromRecord(party->record));
    focusLater(Text1);
}

void PartyChangeWindow::command1_Click()
{
    // A shortcut presses the button without the party field being left: the
    // party it names is loaded first, as leaving it would have done.
    if (text17->hasFocus() && !text17->text().isEmpty()) {
        text17_LostFocus();
        return;
    }
    // An opening balance typed and never left is checked as leaving it would.
    if (!Forms::CommitAmountFields(*this))
        return;
    PartyChange change{m_loadedPartyCode, m_loadedPartyName, fieldValues()};
    if (const CheckResult refusal = CheckPartyChange(m_session, partyKind(), change)) {
        showRefusal(*refusal);
        return;
    }
    if (ChangesName(change)) {
        Ui::dialogs().beep();
        const Ui::Answer answer = Ui::dialogs().ask(
            QStringLiteral("La ragione sociale è stata cambiata. Se sono state già effettuate "
                           "delle registrazioni contabili la nuova descrizione avrà effetto "
                           "retroattivo anche su queste. Confermare l'operazione ?"),
            QString(), Ui::Buttons::YesNo, Ui::Answer::No, Ui::Icon::Question);
        if (answer != Ui::Answer::Yes)
            return;
    }
    const PartyOutcome outcome = SavePartyChange(m_session, partyKind(), change);
    // The fields stay for another try.
    if (!outcome.saved) {
        showRefusal(outcome.refusal);
        return;
    }
    emptyFields(false);
    TabPro1->setCurrentIndex(0);
    text17->clear();
    // The fields no longer show the party: a later "&Registra" must not
    // rewrite it with them.
    forgetParty();
    focusLater(text17);
}

} // namespace Parties
