/*
 * Runs the balance sheet print window. The constructor builds the controls in a grid above an
 * OK/Annulla row, wires the clicks, and ends with Form_Load, which fills in defaults from the
 * session. OK commits amount fields, checks the dates and the first sheet through
 * CheckBalanceSheetRun, and then passes options() and the preview choice to RunBalanceSheet.
 * Check3 and Check4 both call Forms::UpdatePageNumbering, which keeps the numbering controls
 * consistent with each other.
 */
#include "balancesheet/BIL.h"

#include "balancesheet/balancesheetprint.h"
#include "core/session.h"
#include "forms/amountfield.h"
#include "forms/datefield.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/placeonshow.h"
#include "forms/windowroutines.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace BalanceSheet {

namespace {

// Creates a date field with its object name set through Forms::Named.
Forms::DateField *dateField(const char *name, QWidget *parent)
{
    return Forms::Named(new Forms::DateField(parent), name);
}

} // namespace

BIL::BIL(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("BIL"));
    setWindowTitle(QStringLiteral("Stampa Bilancio"));

    using Forms::NamedControl;
    Option1 = NamedControl<QRadioButton>(QStringLiteral("Dal piano dei conti"), "Option1", this);
    Option2 = NamedControl<QRadioButton>(QStringLiteral("Dai movimenti contabili "), "Option2", this);
    Label2 = NamedControl<QLabel>(QStringLiteral("dalla data:"), "Label2", this);
    Text1 = dateField("Text1", this);
    Label1 = NamedControl<QLabel>(QStringLiteral("alla data:"), "Label1", this);
    text2 = dateField("text2", this);
    Label3 = NamedControl<QLabel>(QStringLiteral("Data di stampa:"), "Label3", this);
    text3 = dateField("text3", this);
    Check3 = NamedControl<QCheckBox>(QStringLiteral("Intestazione azienda completa"), "Check3", this);
    Check4 = NamedControl<QCheckBox>(QStringLiteral("Numerazione fogli dal n.:"), "Check4", this);
    // Holds the first sheet number. options() and the run check read it with toLongLong, so text
    // that does not parse counts as 0, which is refused when numbering is on.
    text10 = Forms::Named(new QLineEdit(this), "text10");
    Forms::MakeWholeNumberField(text10, 7);
    // Its text includes the working year, so it is set in Form_Load.
    Check5 = NamedControl<QCheckBox>(QString(), "Check5", this);
    Check2 = NamedControl<QCheckBox>(QStringLiteral("Anteprima di stampa"), "Check2", this);
    command1 = Forms::NamedButton(QStringLiteral("OK"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);

    auto *grid = new QGridLayout;
    grid->addWidget(Option1, 0, 0, 1, 2);
    grid->addWidget(Option2, 1, 0, 1, 2);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(Text1, 2, 1);
    grid->addWidget(Label1, 3, 0);
    grid->addWidget(text2, 3, 1);
    grid->addWidget(Label3, 4, 0);
    grid->addWidget(text3, 4, 1);
    grid->addWidget(Check3, 5, 0, 1, 2);
    grid->addWidget(Check4, 6, 0);
    grid->addWidget(text10, 6, 1);
    grid->addWidget(Check5, 7, 0, 1, 2);
    grid->addWidget(Check2, 8, 0, 1, 2);
    Forms::ContentAboveButtons(*this, grid, Forms::ButtonRow({command1, Command2}));

    connect(Check3, &QCheckBox::clicked, this, &BIL::Check3_Click);
    connect(Check4, &QCheckBox::clicked, this, &BIL::Check4_Click);
    connect(command1, &QPushButton::clicked, this, &BIL::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &BIL::Command2_Click);
    // A date field that refuses a typed character makes the dialog beep.
    for (Forms::DateField *field : {Text1, text2, text3})
        connect(field, &Forms::DateField::characterRefused, this, [] { Ui::dialogs().beep(); });

    Forms::MapNumpadDecimalToComma(*this);
    Forms::PlaceWindowOnShow(*this);
    // Runs last, once every control and connection it relies on exists.
    Form_Load();
}

void BIL::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    // Defaults are: chart source, a period from the year's first day to today, today as the print
    // date, the complete company heading, and sheet 1.
    Option1->setChecked(true);
    Text1->setText(m_session.yearFirstDay);
    text2->setText(m_session.today);
    text3->setText(m_session.today);
    Check3->setChecked(true);
    Check5->setText(QStringLiteral("Stampa: ") + m_session.workingYear + QStringLiteral("/numero"));
    text10->setText(QStringLiteral("1"));
    // Brings the numbering controls in line with the initial ticks before the window is shown.
    Check4_Click();
}

void BIL::Check3_Click()
{
    Forms::UpdatePageNumbering(Check3, Check4, Check5, text10);
}

void BIL::Check4_Click()
{
    Forms::UpdatePageNumbering(Check3, Check4, Check5, text10);
}

PrintOptions BIL::options() const
{
    PrintOptions options;
    // Any state but Option2 checked selects the chart's balances.
    options.source = Option2->isChecked() ? Source::JournalMovements : Source::ChartBalances;
    options.firstDay = Text1->text();
    options.lastDay = text2->text();
    options.printDate = text3->text();
    options.companyBlock = Check3->isChecked();
    options.sheetNumbering = Check4->isChecked();
    options.firstSheet = text10->text().toLongLong();
    // Check5 counts only while Check4 is ticked; with numbering off it has no effect.
    options.yearAndNumber = Check4->isChecked() && Check5->isChecked();
    return options;
}

void BIL::command1_Click()
{
    // If the amount fields cannot be committed, nothing runs and the window stays as it is.
    if (!Forms::CommitAmountFields(*this))
        return;
    // CheckBalanceSheetRun takes these copies by reference; options() reads the fields again
    // afterwards.
    QString first = Text1->text();
    QString last = text2->text();
    QString printDate = text3->text();
    const RunCheck check = CheckBalanceSheetRun(first, last, printDate, Check4->isChecked(),
                                                text10->text().toLongLong());
    // Each refused date puts the focus back on its field. A refused first sheet has already shown
    // its own message, so no focus is moved.
    switch (check) {
    case RunCheck::FirstDay:
        Text1->setFocus();
        return;
    case RunCheck::LastDay:
        text2->setFocus();
        return;
    case RunCheck::PrintDate:
        text3->setFocus();
        return;
    case RunCheck::FirstSheet:
        return;
    case RunCheck::Passed:
        break;
    }
    // Check2 chooses the preview over the printer; the window stays open afterwards.
    RunBalanceSheet(m_session, options(), Check2->isChecked());
}

void BIL::Command2_Click()
{
    close();
}

} // namespace BalanceSheet
