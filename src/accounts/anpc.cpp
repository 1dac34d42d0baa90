/*
 * Deletes one chart entry, named by its description. Leaving Text1 or choosing from its popup runs
 * Text1_Check, which looks the entry up and refuses predefined entries and entries with totals.
 * Elimina repeats that check while the field has focus. It then uses CheckAccountDeletion to add
 * the test for dependent entries, asks for confirmation, and calls DeleteAccount, which checks
 * everything again under a record lock. Escape in the field and Annulla both reject the dialog.
 */
#include "accounts/anpc.h"

#include "accounts/chart.h"
#include "accounts/searchpopup.h"
#include "core/session.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"
#include "platform/ui/dialogs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Tying the timer to field drops the queued call if the field is destroyed first.
void focusBack(QLineEdit *field)
{
    // After the box and the focus move in progress have settled.
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
}

} // namespace

anpc::anpc(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("anpc"));
    setWindowTitle(QStringLiteral("Annullamento voce del piano dei conti"));

    Text1 = Forms::Named(new QLineEdit(this), "Text1");
    Forms::LimitText(Text1, ChartDescriptionLength);
    Command1 = Forms::NamedButton(QStringLiteral("&Elimina"), "Command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);
    // With autoDefault off on both buttons, Return typed in Text1 presses neither of them.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    Forms::ContentAboveButtons(*this, Text1, Forms::ButtonRow({Command1, Command2}));
    resize(420, 100);

    InstallAccountTypeAhead(m_session, Text1);
    InstallSearchField(m_session, Text1, SearchPopupKind::AllEntries,
                       [this] { Text1_Check(false); });
    Text1->installEventFilter(this);
    Forms::OnLeave(Text1, [this] { Text1_LostFocus(); });
    connect(Command1, &QPushButton::clicked, this, &anpc::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    Form_Load();
}

void anpc::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
}

void anpc::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog is centred only on its first show, so a position the user moves it to is kept
    // when it is shown again.
    if (!m_placed) {
        m_placed = true;
        Forms::CentreWindow(*this);
    }
}

void anpc::closeEvent(QCloseEvent *event)
{
    Forms::ClearSearchHint();
    QDialog::closeEvent(event);
}

bool anpc::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // The key is consumed after the hint is cleared, so the dialog is rejected once and the
        // type-ahead never sees Escape.
        Forms::ClearSearchHint();
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

DeletionCheck anpc::Text1_Check(bool fieldLeft)
{
    const std::optional<ChartEntry> entry = FindAccountByDescription(m_session, Text1->text());
    // An unknown name always beeps and takes the focus back, whatever fieldLeft says, because the
    // name must be corrected.
    if (!entry) {
        Ui::dialogs().beep();
        focusBack(Text1);
        return DeletionCheck::NotFound;
    }
    const DeletionCheck check = CheckEntryDeletable(*entry);
    if (check != DeletionCheck::Allowed) {
        Ui::dialogs().beep();
        Ui::dialogs().message(DeletionRefusalMessage(check), QStringLiteral("ATTENZIONE"),
                              Ui::Icon::Exclamation);
        // With fieldLeft false, the caller is a shortcut press or a popup choice and the field
        // still has focus, so the focus is not moved.
        if (fieldLeft)
            focusBack(Text1);
    }
    return check;
}

void anpc::Text1_LostFocus()
{
    Forms::ClearSearchHint();
    // An empty field is not checked, so leaving it blank raises no beep.
    if (!Text1->text().isEmpty())
        Text1_Check(true);
}

void anpc::Command1_Click()
{
    // An empty field does nothing, not even a beep.
    if (Text1->text().isEmpty())
        return;
    // A shortcut presses the button without the field being left: its check
    // runs first, as a click would have made it run.
    if (Text1->hasFocus() && Text1_Check(false) != DeletionCheck::Allowed)
        return;
    ChartEntry entry;
    // Looks the entry up again and returns it in entry, because DeleteAccount needs its code.
    const DeletionCheck check = CheckAccountDeletion(m_session, Text1->text(), &entry);
    if (check == DeletionCheck::HasAssociatedEntries) {
        Ui::dialogs().beep();
        Ui::dialogs().message(DeletionRefusalMessage(check), QStringLiteral("Attenzione"),
                              Ui::Icon::Exclamation);
        // The next description is typed where it belongs, and Space does not
        // press "Elimina" again.
        focusBack(Text1);
        return;
    }
    // Not found, predefined or with totals: the field's check has said so.
    if (check != DeletionCheck::Allowed) {
        focusBack(Text1);
        return;
    }
    if (Ui::dialogs().ask(QStringLiteral("Confermare la cancellazione ?"),
                          QStringLiteral("Attenzione"), Ui::Buttons::YesNo, Ui::Answer::No,
                          Ui::Icon::Question)
        != Ui::Answer::Yes)
        return;
    // DeleteAccount repeats every check under the record lock. NotFound there, whether the entry
    // is gone or the lock could not be taken, is handled like a completed removal and the field is
    // cleared.
    const DeletionCheck done = DeleteAccount(m_session, entry.code);
    if (done != DeletionCheck::Allowed && done != DeletionCheck::NotFound) {
        // Posted to or given entries on another machine since the check.
        Ui::dialogs().beep();
        Ui::dialogs().message(DeletionRefusalMessage(done), QStringLiteral("Attenzione"),
                              Ui::Icon::Exclamation);
        focusBack(Text1);
        return;
    }
    // The field is emptied and refocused, ready for the next description.
    Text1->clear();
    focusBack(Text1);
}
