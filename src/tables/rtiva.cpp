/*
 * Builds one row of code, rate, non-deductible box and description per table row, then loads the
 * table into it. Form_Load keeps the records as read in m_stored and then the controls' first
 * contents in m_shown. The save rebuilds each row from its controls and compares it with m_shown:
 * a row that still matches is written from m_stored, any other from the controls. SaveVatCodeTable
 * refuses the whole save when a code repeats, and the window then stays open.
 */
#include "tables/rtiva.h"

#include "core/session.h"
#include "forms/amountfield.h"
#include "forms/fieldrules.h"
#include "forms/fieldwidth.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"
#include "platform/ui/dialogs.h"
#include "tables/tablewidgets.h"
#include "tables/vatcodes.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace Tables {

namespace {

constexpr int VatDescriptionRoom = 255;

// What the code's index holds. The description is free text of any length.
constexpr int VatCodeLength = 10;
// The least width of a description; a longer stored one widens the column.
constexpr int VatDescriptionMinimumWidth = 300;

// Compares only the four values the window shows, so a row counts as unchanged exactly when its
// controls still hold what they held after loading.
bool sameRow(const VatCodeRecord &a, const VatCodeRecord &b)
{
    return a.code == b.code && a.rate == b.rate
        && a.nonDeductiblePercent == b.nonDeductiblePercent && a.description == b.description;
}
// Creates the control under `parent`, names it and stores its row in the property "index".
template <class W>
W *rowControl(QWidget *parent, const char *name, int row)
{
    auto *control = Forms::Named(new W(parent), name);
    control->setProperty("index", row);
    return control;
}
} // namespace

rtiva::rtiva(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("rtiva"));
    setWindowTitle(QStringLiteral("Registrazione tabella Iva"));

    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    const QStringList headings{QStringLiteral("Codice"), QStringLiteral("Aliquota"),
                               QStringLiteral("Indetraibile"), QStringLiteral("Descrizione")};
    for (int column = 0; column < headings.size(); ++column)
        grid->addWidget(new QLabel(headings.at(column), this), 0, column);

    // Grid row 0 holds the headings, so table row `row` sits at grid row row + 1; each list gets
    // its control in row order, so a list index equals the table row.
    for (int row = 0; row < VatCodeRowCount; ++row) {
        auto *code = rowControl<QLineEdit>(this, "Text1", row);
        code->setFixedWidth(60);
        Forms::LimitText(code, VatCodeLength);
        // Only the code fields are watched; eventFilter maps the watched object back to its row
        // through Text1.
        code->installEventFilter(this);
        auto *rate = rowControl<NumberField>(this, "text2", row);
        rate->setFormat(3, 2);
        rate->setFixedWidth(70);
        auto *nonDeductible = rowControl<QCheckBox>(this, "Check1", row);
        auto *description = rowControl<QLineEdit>(this, "text4", row);
        description->setMinimumWidth(VatDescriptionMinimumWidth);
        // The record's description is free text: the limit only keeps a
        // paste within reason, far above any description a table holds.
        Forms::LimitText(description, VatDescriptionRoom);
        Text1.append(code);
        text2.append(rate);
        Check1.append(nonDeductible);
        text4.append(description);
        grid->addWidget(code, row + 1, 0);
        grid->addWidget(rate, row + 1, 1);
        grid->addWidget(nonDeductible, row + 1, 2, Qt::AlignHCenter);
        grid->addWidget(description, row + 1, 3);
    }

    command1 = Forms::NamedButton(QStringLiteral("&Registra"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);
    Forms::ContentAboveButtons(*this, grid, Forms::ButtonRow({command1, Command2}));

    connect(command1, &QPushButton::clicked, this, &rtiva::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &rtiva::Command2_Click);
    Forms::MapNumpadDecimalToComma(*this);

    // Runs after every list is filled, since loading writes into the controls by row.
    Form_Load();
}

bool rtiva::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // Any other watched object gives -1 and is passed on untouched.
        const int index = Text1.indexOf(qobject_cast<QLineEdit *>(watched));
        if (index >= 0)
            Text1_GotFocus(index);
    }
    return QDialog::eventFilter(watched, event);
}

void rtiva::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);

    // VatCodeEditReadPosition is the first position handed to the error report; each row adds its
    // index.
    m_stored = ReadVatCodeTable(m_session, VatCodeEditReadPosition);
    for (int row = 0; row < m_stored.size(); ++row) {
        const VatCodeRecord &record = m_stored.at(row);
        // A row with an empty code stays blank even when its other fields hold values; the save
        // then writes that row's stored record back unchanged.
        if (record.code.isEmpty())
            continue;
        Text1[row]->setText(record.code);
        text2[row]->setValue(record.rate);
        // Any percent other than 100 shows unchecked. For example, a stored 50 shows unchecked,
        // typedRow gives 0 and m_shown holds 0 too, so an untouched row still writes the stored
        // 50.
        Check1[row]->setChecked(record.nonDeductiblePercent == 100);
        if (!record.description.isEmpty())
            text4[row]->setText(record.description);
        Forms::KeepTextWhole(text4[row], record.description);
    }
    // Taken after the fields are filled and formatted, so a rate that setValue shows with fewer
    // decimals is the baseline. Taken before the loading, every loaded row would look edited.
    for (int row = 0; row < VatCodeRowCount; ++row)
        m_shown.append(typedRow(row));

    // Sized after loading, so a long description that widened its column counts.
    adjustSize();
    Forms::CentreWindow(*this);
}

VatCodeRecord rtiva::typedRow(int row) const
{
    VatCodeRecord record;
    record.code = Text1.at(row)->text();
    record.rate = text2.at(row)->value();
    record.nonDeductiblePercent = Check1.at(row)->isChecked() ? 100 : 0;
    record.description = text4.at(row)->text();
    return record;
}

void rtiva::Text1_GotFocus(int index)
{
    // After the focus event, or the click that brought the focus would undo it.
    QLineEdit *field = Text1.at(index);
    // Selects from 0 to 100, past the code limit of VatCodeLength characters, so the whole code is
    // selected.
    QTimer::singleShot(0, field, [field] { field->setSelection(0, 100); });
}

void rtiva::command1_Click()
{
    // A field whose text is no amount stops the save before any row is built.
    if (!Forms::CommitAmountFields(*this))
        return;
    // Every row is written, but a row left as it was shown is written as it
    // was read: what the window cannot show (a free row's other fields, a
    // percent other than 0 or 100, a rate's further decimals) is kept.
    QList<VatCodeRecord> rows;
    for (int row = 0; row < VatCodeRowCount; ++row) {
        const VatCodeRecord typed = typedRow(row);
        // The bound check keeps a row missing from m_stored from being looked up; such a row is
        // written as typed.
        const bool untouched = row < m_stored.size() && sameRow(typed, m_shown.at(row));
        rows.append(untouched ? m_stored.at(row) : typed);
    }
    // The duplicate check runs before any row is written, so a refused save leaves the file as it
    // was.
    if (const auto duplicate = SaveVatCodeTable(m_session, rows)) {
        Ui::dialogs().message(DuplicateVatCodeMessage(*duplicate), QStringLiteral("Errore"),
                              Ui::Icon::Exclamation);
        return;
    }
    accept();
}

void rtiva::Command2_Click()
{
    reject();
}

} // namespace Tables
