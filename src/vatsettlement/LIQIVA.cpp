/*
 * Builds the periodic VAT settlement window and hands its choices to RunSettlement. The
 * constructor creates, names and lays out every control, wires the handlers, then calls Form_Load
 * to preset the defaults from a date. Option1, Option2 and Check5 together keep the interest rate
 * field usable only for a quarterly settlement with interest ticked, and Check2 shows or hides the
 * ventilation rows. options() reads every control into a SettlementOptions. command1_Click commits
 * the amount fields first and runs nothing if that fails.
 */
#include "vatsettlement/LIQIVA.h"

#include "core/dates.h"
#include "core/session.h"
#include "forms/amountfield.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/placeonshow.h"
#include "forms/windowroutines.h"
#include "tables/tablewidgets.h"
#include "tables/vatbalances.h"
#include "vatsettlement/settlementrun.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace VatSettlement {

namespace {

// A named line edit whose text length Forms::LimitText caps at `length`; the excluded codes use 2
// and the notes 80.
QLineEdit *textField(const char *name, int length, QWidget *parent)
{
    auto *field = Forms::Named(new QLineEdit(parent), name);
    Forms::LimitText(field, length);
    return field;
}

// A named number field formatted through setFormat with the digits before and after the separator,
// such as 11 and 2 for the takings.
Tables::NumberField *numberField(const char *name, int integerDigits, int decimals, QWidget *parent)
{
    auto *field = Forms::Named(new Tables::NumberField(parent), name);
    field->setFormat(integerDigits, decimals);
    return field;
}

// The 1-based position of the first checked button: the third of the list checked gives 3. With
// none checked it gives 1, so options() never passes 0 as a month or quarter.
int checkedIndex(const QList<QRadioButton *> &options)
{
    for (int i = 0; i < options.size(); ++i) {
        if (options.at(i)->isChecked())
            return i + 1;
    }
    return 1;
}

} // namespace

LIQIVA::LIQIVA(Session &session, QWidget *parent, const QDate &today)
    : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("LIQIVA"));
    setWindowTitle(QStringLiteral("Liquidazione Iva"));

    using Forms::NamedControl;
    Option1 = NamedControl<QRadioButton>(QStringLiteral("Mensile"), "Option1", this);
    Option2 = NamedControl<QRadioButton>(QStringLiteral("Trimestrale"), "Option2", this);
    QGroupBox *kindBox = Forms::OptionGroup(QString(), {Option1, Option2}, this);

    // The months share one QButtonGroup, so one month at most is checked. They sit in two columns
    // of six: month m goes to row (m - 1) % 6 and column (m - 1) / 6, so July (7) lands in row 0,
    // column 1.
    auto *monthBox = new QGroupBox(this);
    auto *monthLayout = new QGridLayout(monthBox);
    auto *monthGroup = new QButtonGroup(monthBox);
    for (int m = 1; m <= 12; ++m) {
        mese.append(NamedControl<QRadioButton>(MonthName(m), QStringLiteral("mese%1").arg(m), monthBox));
        monthLayout->addWidget(mese.last(), (m - 1) % 6, (m - 1) / 6);
        monthGroup->addButton(mese.last());
    }
    // The four quarters are labelled "1°" to "4°" and grouped by Forms::OptionGroup, apart from
    // the months.
    for (int q = 1; q <= 4; ++q)
        trim.append(NamedControl<QRadioButton>(QString::number(q) + QStringLiteral("°"),
                                               QStringLiteral("trim%1").arg(q), this));
    QGroupBox *quarterBox = Forms::OptionGroup(QString(), trim, this);

    Check1 = NamedControl<QCheckBox>(QStringLiteral("Definitiva"), "Check1", this);
    Check4 = NamedControl<QCheckBox>(QStringLiteral("Intestaz. azienda"), "Check4", this);
    Check3 = NamedControl<QCheckBox>(QStringLiteral("Antepr. di stampa"), "Check3", this);
    Check2 = NamedControl<QCheckBox>(QStringLiteral("Ventilazione Iva"), "Check2", this);
    Label2 = NamedControl<QLabel>(QStringLiteral("Importo corrispettivi:"), "Label2", this);
    text3 = numberField("text3", 11, 2, this);
    Label3 = NamedControl<QLabel>(
        QStringLiteral("Codici iva delle registrazioni da non inserire nel calcolo "
                       "dell'ammontare degli acquisti:"),
        "Label3", this);
    Label3->setWordWrap(true);
    text4 = textField("text4", 2, this);
    text5 = textField("text5", 2, this);
    text6 = textField("text6", 2, this);
    TEXT7 = textField("TEXT7", 2, this);
    Text8 = textField("Text8", 2, this);
    Check5 = NamedControl<QCheckBox>(QStringLiteral("Interessi versamento trimestrale:"), "Check5", this);
    text600 = numberField("text600", 3, 2, this);
    Check6 = NamedControl<QCheckBox>(QStringLiteral("Totali arrotondati ad un Euro"), "Check6", this);
    Label4 = NamedControl<QLabel>(QStringLiteral("Salto righe iniziali:"), "Label4", this);
    text40 = numberField("text40", 2, 0, this);
    Label1 = NamedControl<QLabel>(QStringLiteral("Note:"), "Label1", this);
    Text1 = textField("Text1", 80, this);
    text2 = textField("text2", 80, this);
    command1 = Forms::NamedButton(QStringLiteral("OK"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);

    // The five excluded-code fields share one row, each at most 40 pixels wide. The stretch keeps
    // them packed to the left.
    auto *codes = new QHBoxLayout;
    for (QLineEdit *code : {text4, text5, text6, TEXT7, Text8}) {
        code->setMaximumWidth(40);
        codes->addWidget(code);
    }
    codes->addStretch();

    // Rows 2 to 4 hold the ventilation controls that Check2_Click shows or hides. Row 5 holds the
    // interest box and rate.
    auto *grid = new QGridLayout;
    grid->addWidget(kindBox, 0, 0);
    grid->addWidget(monthBox, 0, 1);
    grid->addWidget(quarterBox, 0, 2);
    grid->addWidget(Check1, 1, 0);
    grid->addWidget(Check4, 1, 1);
    grid->addWidget(Check3, 1, 2);
    grid->addWidget(Check2, 2, 0);
    grid->addWidget(Label2, 2, 1);
    grid->addWidget(text3, 2, 2);
    grid->addWidget(Label3, 3, 0, 1, 3);
    grid->addLayout(codes, 4, 0, 1, 3);
    grid->addWidget(Check5, 5, 0, 1, 2);
    grid->addWidget(text600, 5, 2);
    grid->addWidget(Check6, 6, 0, 1, 2);
    grid->addWidget(Label4, 7, 0);
    grid->addWidget(text40, 7, 1);
    grid->addWidget(Label1, 8, 0);
    grid->addWidget(Text1, 8, 1, 1, 2);
    grid->addWidget(text2, 9, 1, 1, 2);
    // The months keep their whole names when the ventilation rows show.
    monthBox->setMinimumSize(monthBox->sizeHint());
    Forms::ContentAboveButtons(*this, grid, Forms::ButtonRow({command1, Command2}));

    // toggled fires both when a button is checked and when it is unchecked. Acting only on `on`
    // runs each handler once per switch, for the button just chosen.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) { if (on) Option1_Click(); });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) { if (on) Option2_Click(); });
    // clicked fires on a user's click but not on setChecked, so code that sets these boxes must
    // call or redo the handler itself, as Form_Load and Option1_Click do.
    connect(Check5, &QCheckBox::clicked, this, &LIQIVA::Check5_Click);
    connect(Check2, &QCheckBox::clicked, this, &LIQIVA::Check2_Click);
    connect(command1, &QPushButton::clicked, this, &LIQIVA::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &LIQIVA::Command2_Click);

    Forms::MapNumpadDecimalToComma(*this);
    Forms::PlaceWindowOnShow(*this);
    // Form_Load runs last, after the connections, so the toggled signal of its Option1 choice
    // reaches its handler. An invalid date, the default, falls back to the computer's date.
    Form_Load(today.isValid() ? today : QDate::currentDate());
}

// Presets the window: company heading ticked, monthly kind, and the month and quarter of `today`.
void LIQIVA::Form_Load(const QDate &today)
{
    Forms::ApplyFormBackground(*this, m_session);
    Check4->setChecked(true);
    Option1->setChecked(true);
    // Option1 was already switched by toggled; calling the handler again resets the interest
    // controls whatever the prior state.
    Option1_Click();
    // today.month() is 1 to 12, one above the zero-based index into mese. The quarter from
    // Tables::QuarterOfMonth is shifted the same way, so switching to quarterly finds a quarter
    // already chosen.
    mese.at(today.month() - 1)->setChecked(true);
    trim.at(Tables::QuarterOfMonth(today.month()) - 1)->setChecked(true);
    // Check2 is still unticked here, so this hides the ventilation rows for the opening layout.
    Check2_Click();
}

// A monthly settlement takes no interest. The box is cleared and disabled, and the rate is zeroed
// and made unusable, so options() reports neither.
void LIQIVA::Option1_Click()
{
    Check5->setChecked(false);
    Check5->setEnabled(false);
    text600->setValue(0);
    Forms::SetFieldUsable(text600, false);
}

// Only enables the box. It stays unticked and the rate stays unusable until Check5 is clicked.
void LIQIVA::Option2_Click()
{
    Check5->setEnabled(true);
}

// Unticking zeroes the rate, so a rate typed earlier is not carried into options().
void LIQIVA::Check5_Click()
{
    const bool on = Check5->isChecked();
    if (!on)
        text600->setValue(0);
    Forms::SetFieldUsable(text600, on);
}

void LIQIVA::Check2_Click()
{
    const bool on = Check2->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{Label2, text3, Label3, text4, text5, text6,
                                                       TEXT7, Text8})
        w->setVisible(on);
    // The frame that holds the window grows to show the rows.
    if (QWidget *frame = parentWidget(); frame && isVisible())
        frame->adjustSize();
}

// Month and quarter are both read whatever the kind. The settlement run decides which one counts.
SettlementOptions LIQIVA::options() const
{
    SettlementOptions o;
    o.kind = Option2->isChecked() ? PeriodKind::Quarterly : PeriodKind::Monthly;
    o.month = checkedIndex(mese);
    o.quarter = checkedIndex(trim);
    o.definitive = Check1->isChecked();
    o.companyHeading = Check4->isChecked();
    o.preview = Check3->isChecked();
    o.ventilate = Check2->isChecked();
    o.takings = text3->value();
    o.excludedCodes = {text4->text(), text5->text(), text6->text(), TEXT7->text(), Text8->text()};
    o.interest = Check5->isChecked();
    o.interestRate = text600->value();
    o.roundToEuro = Check6->isChecked();
    // The field has no decimals; int() truncates its value to the line count.
    o.emptyLinesBefore = int(text40->value());
    o.note1 = Text1->text();
    o.note2 = text2->text();
    return o;
}

// If the amount fields cannot be committed, nothing runs. The window stays open after a run either
// way.
void LIQIVA::command1_Click()
{
    if (!Forms::CommitAmountFields(*this))
        return;
    RunSettlement(m_session, options());
}

void LIQIVA::Command2_Click()
{
    close();
}

} // namespace VatSettlement
