/*
 * Shows the window where one open due date taken from a list gets a new amount and due date, or is
 * deleted. The shared start date, options and list come from DueDateListWindow, and this window
 * adds the amount and date fields and three buttons below them. Leaving the start date fills the
 * list, and clicking a row copies its amount and due date into the fields. Varia or Elimina then
 * acts on the record whose key the selected row carries, and afterwards either rebuilds the list
 * or drops that row.
 */
#include "duedates/VARSCA.h"

#include "core/dates.h"
#include "core/numbers.h"
#include "core/session.h"
#include "forms/amountfield.h"
#include "forms/datefield.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/placeonshow.h"
#include "forms/windowroutines.h"
#include "platform/ui/dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace DueDates {

namespace {

void refuse(const QString &text)
{
    Ui::dialogs().beep();
    Ui::dialogs().message(text, QStringLiteral("Errore"), Ui::Icon::Exclamation);
}

} // namespace

VARSCA::VARSCA(Session &session, QWidget *parent)
    : DueDateListWindow(session, parent, RowLayout::Change)
{
    setObjectName(QStringLiteral("VARSCA"));
    setWindowTitle(QStringLiteral("Variazione scadenzario"));
    // The base grid holds rows 0 to 3, so the edit line goes on row 4 and the button row on row 5.
    QGridLayout *grid = buildListControls();
    Label3 = Forms::NamedControl<QLabel>(QStringLiteral("Importo:"), "Label3", this);
    text2 = Forms::Named(new QLineEdit(this), "text2");
    Label4 = Forms::NamedControl<QLabel>(QStringLiteral("Scadenza:"), "Label4", this);
    text3 = Forms::Named(new Forms::DateField(this), "text3");
    command1 = Forms::NamedButton(QStringLiteral("&Varia"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Elimina"), "Command2", this);
    command3 = Forms::NamedButton(QStringLiteral("&Annulla"), "command3", this);
    Forms::SetClosingButton(command3);

    auto *edits = new QHBoxLayout;
    edits->addWidget(Label3);
    edits->addWidget(text2);
    edits->addSpacing(16);
    edits->addWidget(Label4);
    edits->addWidget(text3);
    edits->addStretch();
    grid->addLayout(edits, 4, 0, 1, 4);
    grid->addLayout(Forms::ButtonRow({command1, Command2, command3}), 5, 0, 1, 4);
    resize(sizeHint().width(), 480);

    // Entering the start date empties the list and both fields, so a filled list always comes from
    // the date just left.
    onEnter(Text1, [this] { Text1_GotFocus(); });
    onLeave(Text1, [this] { Text1_LostFocus(); });
    onLeave(text2, [this] { commitAmount(text2); });
    onLeave(text3, [this] { text3_LostFocus(); });
    connect(text3, &Forms::DateField::escapePressed, this, &QWidget::close);
    connect(List1, &QListWidget::itemClicked, this, &VARSCA::List1_Click);
    connect(command1, &QPushButton::clicked, this, &VARSCA::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &VARSCA::Command2_Click);
    connect(command3, &QPushButton::clicked, this, &QWidget::close);
    Forms::MapNumpadDecimalToComma(*this);

    Forms::PlaceWindowOnShow(*this);
    Form_Load();
}

void VARSCA::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    // Makes text2 an amount field, which CommitAmountFields and AmountFieldAmount in
    // command1_Click rely on.
    makeAmountField(text2);
}

void VARSCA::Text1_GotFocus()
{
    ClearDueDateWindow();
    Forms::ShowDateTemplate(Text1, m_session);
}

void VARSCA::Text1_LostFocus()
{
    QString date = startDateText();
    // Unlike the plain list window, a refused start date fills nothing here, so no row can be
    // changed from a date that was not accepted.
    if (!ValidateDate(date)) {
        refocus(Text1);
        return;
    }
    FillDueDateList();
}

void VARSCA::List1_Click()
{
    const int row = List1->currentRow();
    if (row < 0)
        return;
    // The row is read back from its stored text, whose fixed columns hold the amount, the due date
    // and the key.
    const ChangeRowValues values = ReadChangeRow(rowText(row));
    // The amount as listed, taken as the field would have it typed.
    text2->setText(TypedAmountText(AmountTextValue(values.amountText).value_or(0)));
    text3->setText(values.dueDateText);
}

void VARSCA::text3_LostFocus()
{
    QString date = Forms::DateFieldText(text3);
    if (!ValidateDate(date))
        refocus(text3);
}

void VARSCA::command1_Click()
{
    // Pending amount fields are committed first, and if one is refused nothing else is checked.
    if (!Forms::CommitAmountFields(*this))
        return;
    const int row = List1->currentRow();
    if (row < 0) {
        Ui::dialogs().beep();
        return;
    }
    const QString dueDate = Forms::DateFieldText(text3);
    // The refusal decides the focus: the amount field when it names the amount, the due date field
    // in every other case.
    if (const CheckResult refusal = CheckDueDateChange(text2->text(), dueDate)) {
        ShowRefusal(*refusal);
        moveFocus(refusal->focus == FieldRef(ChangeField::Amount) ? static_cast<QWidget *>(text2)
                                                                   : text3);
        return;
    }
    // The record is found again by the primary key at the end of the selected row.
    ChangeDueDate(m_session, chosenKind(), ReadChangeRow(rowText(row)).key,
                  Forms::AmountFieldAmount(text2).value_or(0), dueDate);
    // The list is rebuilt from the start date, so the changed row shows its new values and may
    // move to a new place.
    ClearDueDateWindow();
    FillDueDateList();
    // The emptied fields are not left as if typed: the next row is picked.
    moveFocus(List1);
}

void VARSCA::Command2_Click()
{
    const int row = List1->currentRow();
    if (row < 0) {
        Ui::dialogs().beep();
        return;
    }
    // A failed removal leaves the list and the fields as they were.
    if (!DeleteDueDate(m_session, chosenKind(), ReadChangeRow(rowText(row)).key)) {
        refuse(QStringLiteral("L'operazione non è stata effettuata"));
        return;
    }
    // After a removal only that row is taken out, with no new read of the file; takeItem hands the
    // item over, so it is deleted here.
    List1->setUpdatesEnabled(false);
    delete List1->takeItem(row);
    List1->setUpdatesEnabled(true);
    // No row stays selected, so a following Varia or Elimina beeps until a row is picked.
    List1->setCurrentRow(-1);
    text2->clear();
    text3->clear();
    moveFocus(List1);
}

void VARSCA::ClearDueDateWindow()
{
    List1->clear();
    text2->clear();
    text3->clear();
}

void VARSCA::afterOptionChosen()
{
    // After a new list is chosen, the start date gets the focus, and entering it clears the window
    // again.
    Text1->setFocus(Qt::OtherFocusReason);
}

} // namespace DueDates
