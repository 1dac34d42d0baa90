/*
 * Builds the window that records a due date by hand for a customer or supplier: the party, its
 * register digit, the invoice number and date, the amount and the due date. Handlers check each
 * field as it is left, beeping and giving the focus back on a bad party or date; the party field
 * also offers a search on F5 and type-ahead completion. "&Registra" commits the amount fields,
 * gathers the fields through entry(), lets CheckManualDueDate refuse them with a field to focus,
 * then RegisterManualDueDate writes the due date and the fields are cleared for the next one.
 */
#include "duedates/REGSCA.h"

#include "accounts/chart.h"
#include "accounts/searchpopup.h"
#include "core/dates.h"
#include "core/session.h"
#include "duedates/dueledger.h"
#include "duedates/partylookup.h"
#include "forms/amountfield.h"
#include "forms/datefield.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/placeonshow.h"
#include "forms/windowroutines.h"
#include "platform/ui/dialogs.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace DueDates {

namespace {

// Invoice numbers up to 99999 are taken; one digit more lets a longer one be
// typed and refused by the save.
constexpr int InvoiceNumberLength = 6;

} // namespace

// Controls are created and named before the layout, handlers are connected after it, and Form_Load
// runs last, so its defaults are set once every control exists.
REGSCA::REGSCA(Session &session, QWidget *parent) : DueWindow(session, parent)
{
    setObjectName(QStringLiteral("REGSCA"));
    setWindowTitle(QStringLiteral("Registrazione scadenzario"));

    Option1 = Forms::NamedControl<QRadioButton>(QStringLiteral("Clienti"), "Option1", this);
    Option2 = Forms::NamedControl<QRadioButton>(QStringLiteral("Fornitori"), "Option2", this);
    Option3 = Forms::NamedControl<QRadioButton>(QStringLiteral("Rimesse dirette"), "Option3", this);
    Option4 = Forms::NamedControl<QRadioButton>(QStringLiteral("Ricevute bancarie"), "Option4", this);
    Label1 = Forms::NamedControl<QLabel>(QStringLiteral("Cliente:"), "Label1", this);
    Text1 = Forms::Named(new QLineEdit(this), "Text1");
    text10 = Forms::Named(new QLineEdit(this), "text10");
    Label2 = Forms::NamedControl<QLabel>(QStringLiteral("Numero fatt.:"), "Label2", this);
    text2 = Forms::Named(new QLineEdit(this), "text2");
    Label3 = Forms::NamedControl<QLabel>(QStringLiteral("Data fattura:"), "Label3", this);
    text3 = Forms::Named(new Forms::DateField(this), "text3");
    Label4 = Forms::NamedControl<QLabel>(QStringLiteral("Importo:"), "Label4", this);
    text4 = Forms::Named(new QLineEdit(this), "text4");
    Label5 = Forms::NamedControl<QLabel>(QStringLiteral("Scadenza:"), "Label5", this);
    text5 = Forms::Named(new Forms::DateField(this), "text5");
    command1 = Forms::NamedButton(QStringLiteral("&Registra"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);

    Forms::LimitText(Text1, ChartDescriptionLength);
    Forms::LimitText(text10, 1);
    // text10 holds one digit, so it is two zeros wide plus a margin instead of stretching with its
    // grid column.
    text10->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00")) + 12);
    Forms::MakeDigitsField(text2, InvoiceNumberLength);
    text2->setAlignment(Qt::AlignRight);

    // Two separate option groups make the party kind and the collection kind independent choices.
    auto *sides = Forms::OptionGroup(QString(), {Option1, Option2}, this);
    auto *collection = Forms::OptionGroup(QString(), {Option3, Option4}, this);
    auto *grid = new QGridLayout;
    grid->addWidget(sides, 0, 0, 1, 2);
    grid->addWidget(collection, 0, 2, 1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(Text1, 1, 1, 1, 2);
    grid->addWidget(text10, 1, 3, Qt::AlignLeft);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(text2, 2, 1);
    grid->addWidget(Label3, 2, 2);
    grid->addWidget(text3, 2, 3);
    grid->addWidget(Label4, 3, 0);
    grid->addWidget(text4, 3, 1);
    grid->addWidget(Label5, 3, 2);
    grid->addWidget(text5, 3, 3);
    Forms::ContentAboveButtons(*this, grid, Forms::ButtonRow({command1, Command2}));
    resize(560, 230);

    // The filter sees the keys of Text1 and text10 before the fields do; eventFilter routes them
    // to their KeyPress handlers.
    Forms::InstallSearchHint(Text1);
    Text1->installEventFilter(this);
    text10->installEventFilter(this);
    connect(Option1, &QRadioButton::clicked, this, &REGSCA::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &REGSCA::Option2_Click);
    onLeave(Text1, [this] { Text1_LostFocus(); });
    onLeave(text10, [this] { text10_LostFocus(); });
    // Both dates go through EnterDateField when focused, except while the window is closing, and
    // must pass ValidateDate when left.
    for (Forms::DateField *field : {text3, text5}) {
        connect(field, &Forms::DateField::gotFocus, this, [this, field] {
            if (!isClosing())
                dateField_GotFocus(field);
        });
        onLeave(field, [this, field] { dateField_LostFocus(field); });
    }
    // Only the due date beeps on a key that is no digit.
    connect(text5, &Forms::DateField::characterRefused, this, [] { Ui::dialogs().beep(); });
    onLeave(text4, [this] { text4_LostFocus(); });
    connect(command1, &QPushButton::clicked, this, &REGSCA::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &REGSCA::Command2_Click);
    Forms::MapNumpadDecimalToComma(*this);

    Forms::PlaceWindowOnShow(*this);
    Form_Load();
}

void REGSCA::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    // Customers and direct remittances are the starting choice, matching the "Cliente:" label; the
    // register digit starts at 1.
    Option1->setChecked(true);
    Option3->setChecked(true);
    text10->setText(QStringLiteral("1"));
    makeAmountField(text4);
}

ManualDueDate REGSCA::entry() const
{
    ManualDueDate e;
    // Option3 is never read: direct remittances are recorded as bankReceipts false.
    e.customers = Option1->isChecked();
    e.bankReceipts = Option4->isChecked();
    e.partyName = Text1->text();
    e.registerDigit = text10->text();
    e.invoiceNumber = text2->text();
    e.invoiceDate = Forms::DateFieldText(text3);
    e.amountText = text4->text();
    e.dueDate = Forms::DateFieldText(text5);
    return e;
}

void REGSCA::Option1_Click()
{
    Label1->setText(QStringLiteral("Cliente:"));
}

void REGSCA::Option2_Click()
{
    Label1->setText(QStringLiteral("Fornitore:"));
}

bool REGSCA::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the key; anything else goes on to DueWindow.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == Text1)
            return Text1_KeyPress(key);
        if (watched == text10)
            return text10_KeyPress(key);
    }
    return DueWindow::eventFilter(watched, event);
}

bool REGSCA::Text1_KeyPress(const QKeyEvent *event)
{
    // F5 opens the search of the party kind checked and swallows the key.
    if (event->key() == Qt::Key_F5) {
        // The name is checked when the field is left, not on the pop-up's return.
        OpenSearchPopup(m_session,
                        Option1->isChecked() ? SearchPopupKind::Customers
                                             : SearchPopupKind::Suppliers,
                        Text1);
        return true;
    }
    // Without type-ahead (the parameter not 1), keys reach the field unchanged.
    if (m_session.parameters.autoCompleteDescriptions != 1)
        return false;
    QChar typedKey;
    // A plain Backspace is passed on as '\b' so the type-ahead can shorten its match; any other
    // key must be one printable character without Ctrl or Meta, or the field handles it itself.
    if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier) {
        typedKey = QLatin1Char('\b');
    } else {
        const QString text = event->text();
        if (text.size() != 1 || !text.at(0).isPrint()
            || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        typedKey = text.at(0);
    }
    // With a selection, its start is taken as the caret, where a replacing key would go.
    const int caret = Text1->hasSelectedText() ? Text1->selectionStart() : Text1->cursorPosition();
    const PartyTypeAheadEdit edit =
        PartyTypeAhead(m_session, Option1->isChecked(), Text1->text(), caret, typedKey);
    if (!edit.consumed)
        return false;
    // The completed text is cut to the field's limit; a positive selection length selects from the
    // caret, otherwise only the caret moves.
    Text1->setText(edit.text.left(Text1->maxLength()));
    if (edit.selectionLength > 0)
        Text1->setSelection(edit.caret, edit.selectionLength);
    else
        Text1->setCursorPosition(edit.caret);
    return true;
}

void REGSCA::Text1_LostFocus()
{
    Forms::ClearSearchHint();
    // An empty party is not checked on leaving.
    if (Text1->text().isEmpty())
        return;
    const PartyLookup party = FindParty(m_session, Text1->text(), Option1->isChecked());
    // The party must exist and be of the kind checked: a supplier's name with "Clienti" checked
    // beeps and keeps the focus.
    if (party.found && party.rightKind)
        return;
    Ui::dialogs().beep();
    refocus(Text1);
}

bool REGSCA::text10_KeyPress(const QKeyEvent *event)
{
    const QString text = event->text();
    // Backspace, control keys and keys without text reach the field; of the printable keys only a
    // single 1 to 9 gets through, so 0 and letters beep and are dropped.
    if (event->key() == Qt::Key_Backspace || text.isEmpty() || !text.at(0).isPrint())
        return false;
    if (text.size() == 1 && text.at(0) >= QLatin1Char('1') && text.at(0) <= QLatin1Char('9'))
        return false;
    Ui::dialogs().beep();
    return true;
}

void REGSCA::text10_LostFocus()
{
    // An empty text or 0 becomes 1, so the field never leaves the digit without a register.
    if (text10->text().toInt() == 0)
        text10->setText(QStringLiteral("1"));
}

void REGSCA::dateField_GotFocus(Forms::DateField *field)
{
    Forms::EnterDateField(field, m_session);
}

void REGSCA::dateField_LostFocus(Forms::DateField *field)
{
    QString date = Forms::DateFieldText(field);
    // An invalid date sends the focus back to its field.
    if (!ValidateDate(date))
        refocus(field);
}

void REGSCA::text4_LostFocus()
{
    commitAmount(text4);
}

void REGSCA::command1_Click()
{
    // Pending amount texts are committed first; if one fails, nothing is checked or saved.
    if (!Forms::CommitAmountFields(*this))
        return;
    QString partyCode;
    const ManualDueDate e = entry();
    // The check also fills partyCode, which the write needs. On a refusal, focus 0 maps to no
    // field and the rest map to the party, number, invoice date, amount and due date, in that
    // order.
    if (const CheckResult refusal = CheckManualDueDate(m_session, e, &partyCode)) {
        ShowRefusal(*refusal);
        QWidget *fields[] = {nullptr, Text1, text2, text3, text4, text5};
        moveFocus(fields[refusal->focus.field]);
        return;
    }
    // A due date that was not written keeps its fields, so it can be saved again.
    if (!RegisterManualDueDate(m_session, e, partyCode))
        return;
    // After a write only the party and invoice fields are emptied; the options and the register
    // digit stay for the next entry.
    clearEntryFields();
    moveFocus(Text1);
}

void REGSCA::clearEntryFields()
{
    Text1->clear();
    text2->clear();
    text3->clear();
    text4->clear();
    text5->clear();
}

void REGSCA::Command2_Click()
{
    close();
}

} // namespace DueDates
