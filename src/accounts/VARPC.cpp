/*
 * Changes the description and opening balance of one chart entry. The user names the entry in
 * TEXT7, with type-ahead and a search popup to help. Leaving that field looks the entry up by
 * description, keeps its code and stored description in m_loadedCode and m_loadedDescription, and
 * fills Text1 and Text2. Registra builds an AccountChange from that kept state and the fields. It
 * checks the change with CheckAccountChange, asks for confirmation when the description differs,
 * and writes it with SaveAccountChange. Entering TEXT7 empties the two value fields, so no values
 * stay on screen for a name that is being retyped.
 */
#include "accounts/VARPC.h"

#include "accounts/chart.h"
#include "accounts/chartfields.h"
#include "accounts/searchpopup.h"
#include "core/session.h"
#include "forms/amountfield.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/placeonshow.h"
#include "forms/windowroutines.h"
#include "platform/ui/dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {


// Shared by the validation refusal and the save refusal in Command1_Click: a beep, then the text
// in an exclamation box titled Errore.
void refuse(const QString &text)
{
    Ui::dialogs().beep();
    Ui::dialogs().message(text, QStringLiteral("Errore"), Ui::Icon::Exclamation);
}

} // namespace

VARPC::VARPC(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("VARPC"));
    setWindowTitle(QStringLiteral("Variazione Piano dei Conti"));

    Label1 = Forms::Named(new QLabel(QStringLiteral("Mastro/Conto/Sottoconto"), this), "Label1");
    TEXT7 = Forms::Named(new QLineEdit(this), "TEXT7");
    Label2 = Forms::Named(new QLabel(QStringLiteral("Descrizione:"), this), "Label2");
    Text1 = Forms::Named(new QLineEdit(this), "Text1");
    Label3 = Forms::Named(new QLabel(QStringLiteral("Saldo iniziale:"), this), "Label3");
    Text2 = Forms::Named(new QLineEdit(this), "Text2");
    Command1 = Forms::NamedButton(QStringLiteral("&Registra"), "Command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);
    // TEXT7 holds a description, not a code, so it gets the same length limit as the new
    // description.
    Forms::LimitText(TEXT7, ChartDescriptionLength);
    Forms::LimitText(Text1, ChartDescriptionLength);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0, 1, 2);
    layout->addWidget(TEXT7, 1, 0, 1, 2);
    layout->addWidget(Label2, 2, 0);
    layout->addWidget(Label3, 2, 1);
    layout->addWidget(Text1, 3, 0);
    layout->addWidget(Text2, 3, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    layout->addLayout(Forms::ButtonRow({Command1, Command2}), 4, 0, 1, 2);
    resize(480, 180);

    InstallAccountTypeAhead(m_session, TEXT7);
    InstallSearchField(m_session, TEXT7, SearchPopupKind::AllEntries);
    Forms::OnEnter(TEXT7, [this] { TEXT7_GotFocus(); });
    Forms::OnLeave(TEXT7, [this] { TEXT7_LostFocus(); });
    // Command1_Click calls Forms::CommitAmountFields on the whole window before it reads Text2's
    // text.
    ChartFields::InstallAmountField(Text2);
    connect(Command1, &QPushButton::clicked, this, &VARPC::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &VARPC::Command2_Click);
    Forms::MapNumpadDecimalToComma(*this);

    Forms::PlaceWindowOnShow(*this);
    Form_Load();
}

void VARPC::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
}

void VARPC::closeEvent(QCloseEvent *event)
{
    // Clears any search hint still shown for TEXT7, so it does not outlast the window.
    Forms::ClearSearchHint();
    QWidget::closeEvent(event);
}

void VARPC::forgetLoadedEntry()
{
    m_loadedCode.clear();
    m_loadedDescription.clear();
}

void VARPC::TEXT7_GotFocus()
{
    Text1->clear();
    Text2->clear();
}

void VARPC::TEXT7_LostFocus()
{
    Forms::ClearSearchHint();
    // An empty field unloads the entry. Command1_Click then passes an empty code, and
    // CheckAccountChange refuses with its no-selection message.
    if (TEXT7->text().isEmpty()) {
        forgetLoadedEntry();
        return;
    }
    const std::optional<ChartEntry> entry = FindAccountByDescription(m_session, TEXT7->text());
    if (!entry) {
        forgetLoadedEntry();
        Ui::dialogs().beep();
        // Deferred by a zero-delay timer, so the focus returns only after the focus move in
        // progress has finished. Tying the timer to TEXT7 drops the call if the field is destroyed
        // first.
        QTimer::singleShot(0, TEXT7, [field = TEXT7] { field->setFocus(); });
        return;
    }
    // Kept so that the save rewrites this code even if TEXT7 is edited later. ChangesDescription
    // compares against the kept description.
    m_loadedCode = entry->code;
    m_loadedDescription = entry->record.description;
    Text1->setText(entry->record.description);
    Text2->setText(ChartFields::AmountFieldText(entry->record.openingBalance));
    // Non-empty only for predefined entries. It is a warning, not a refusal, so the fields stay
    // loaded and editable.
    const QString warning = PredefinedChangeWarning(entry->code);
    if (!warning.isEmpty()) {
        Ui::dialogs().beep();
        Ui::dialogs().message(warning, QStringLiteral("ATTENZIONE"), Ui::Icon::Exclamation);
    }
}

void VARPC::Command1_Click()
{
    if (!Forms::CommitAmountFields(*this))
        return;
    // A shortcut presses the button without the account field being left:
    // the entry it names is loaded first, as a click would have done.
    if (TEXT7->hasFocus()) {
        TEXT7_LostFocus();
        // An unknown name has already beeped and queued the focus back to TEXT7, so nothing is
        // saved.
        if (m_loadedCode.isEmpty())
            return;
    }
    AccountChange change;
    change.code = m_loadedCode;
    change.loadedDescription = m_loadedDescription;
    change.accountFieldText = TEXT7->text();
    change.description = Text1->text();
    change.openingBalance = Text2->text();

    const QString refusal = CheckAccountChange(m_session, change);
    if (!refusal.isEmpty()) {
        refuse(refusal);
        (change.code.isEmpty() ? TEXT7 : Text1)->setFocus();
        return;
    }
    // Differences only in letter case or surrounding spaces ask nothing. For example, "Banca "
    // against "BANCA" is not a change.
    if (ChangesDescription(change)) {
        const Ui::Answer answer = Ui::dialogs().ask(
            QStringLiteral("La descrizione è stata cambiata. Se sono state già effettuate delle "
                           "registrazioni contabili la nuova descrizione avrà effetto retroattivo "
                           "anche su queste. Confermare l'operazione ?"),
            QString(), Ui::Buttons::YesNo, Ui::Answer::No, Ui::Icon::Question);
        if (answer != Ui::Answer::Yes)
            return;
    }
    // SaveAccountChange reads the stored record again under a lock. A non-empty result means the
    // entry is gone or the new opening balance leaves a total that the record cannot hold.
    if (const QString refusal = SaveAccountChange(m_session, change); !refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    // Reached only after a successful save. Every field and the kept entry are reset, ready for
    // the next name.
    Text2->clear();
    Text1->clear();
    TEXT7->clear();
    forgetLoadedEntry();
    // After the question box has handed the focus back to the button.
    QTimer::singleShot(0, TEXT7, [field = TEXT7] { field->setFocus(); });
}

void VARPC::Command2_Click()
{
    close();
}
