/*
 * Builds the print window of one VAT register kind and turns its controls into
 * RegisterPrintOptions for PrintVatRegister. The constructor creates and lays out the controls,
 * connects their signals and then runs Form_Load, which sets register 1, ticks the current month
 * and fills in the heading. The register field, the month buttons and the heading check boxes keep
 * the dependent controls up to date: the last-printed label, the heading text and the
 * sheet-numbering choices. Sales and purchase windows add a definitive check box and the
 * last-printed label; in the receipts window these pointers stay unset, and every use tests them
 * first.
 */
#include "vatregisters/registerwindow.h"

#include "core/dates.h"
#include "core/session.h"
#include "forms/amountfield.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/placeonshow.h"
#include "forms/windowroutines.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace VatRegisters {

namespace {

// A named line edit with the whole-number rule of Forms for `length` digits.
QLineEdit *numberField(const QString &name, int length, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    Forms::MakeWholeNumberField(field, length);
    return field;
}

// The object name of the window of each kind; a value outside the enum gives an empty name.
QString windowName(RegisterKind kind)
{
    switch (kind) {
    case RegisterKind::Sales: return QStringLiteral("STRIV");
    case RegisterKind::Purchase: return QStringLiteral("STRIA");
    case RegisterKind::Receipts: return QStringLiteral("STRIC");
    }
    return QString();
}

QString windowCaption(RegisterKind kind)
{
    switch (kind) {
    case RegisterKind::Sales: return QStringLiteral("Stampa registro iva vendite");
    case RegisterKind::Purchase: return QStringLiteral("Stampa registro iva acquisti");
    case RegisterKind::Receipts: return QStringLiteral("Stampa registro iva corrispettivi");
    }
    return QString();
}

// The most characters the heading field text50 accepts.
constexpr int HeadingLength = 98;

} // namespace

RegisterPrintWindow::RegisterPrintWindow(Session &session, RegisterKind kind, QWidget *parent)
    : QWidget(parent), m_session(session), m_kind(kind)
{
    setObjectName(windowName(kind));
    setWindowTitle(windowCaption(kind));
    const bool receipts = kind == RegisterKind::Receipts;

    using Forms::NamedControl;
    // The label's object name differs by kind: "Label1" for receipts, "Label3" for sales, "label3"
    // for purchase.
    m_registerLabel = NamedControl<QLabel>(
        QStringLiteral("Registro:"),
        receipts ? "Label1" : (kind == RegisterKind::Sales ? "Label3" : "label3"), this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // One digit, no lower than '1', matching the "1".."9" register rule.
    Forms::MakeDigitsField(Text1, 1, {.lowest = u'1'});
    Text1->setMaximumWidth(40);

    static const char *const monthNames[] = {"mese1", "mese2", "mese3", "mese4",
                                             "mese5", "mese6", "mese7", "mese8",
                                             "mese9", "mese10", "mese11", "mese12"};
    QList<QRadioButton *> months;
    for (int i = 0; i < 12; ++i) {
        // Each button shows the month's name, and its object name is "mese1".."mese12".
        mese[i] = NamedControl<QRadioButton>(MonthName(i + 1), monthNames[i], this);
        months.append(mese[i]);
    }
    auto *monthBox = new QGroupBox(this);
    auto *monthGrid = new QGridLayout(monthBox);
    // Two columns of six, at row i % 6 and column i / 6: i = 8 (September) goes to row 2, column
    // 1.
    for (int i = 0; i < 12; ++i)
        monthGrid->addWidget(mese[i], i % 6, i / 6);

    auto *headingLabel =
        NamedControl<QLabel>(QStringLiteral("Descrizione intestazione registro"), "Label4", this);
    text50 = new QLineEdit(this);
    text50->setObjectName(QStringLiteral("text50"));
    Forms::LimitText(text50, HeadingLength);
    // The heading built for the longest register and month shows whole.
    text50->setMinimumWidth(text50->fontMetrics().horizontalAdvance(
                                QStringLiteral("REGISTRO IVA CORRISPETTIVI    Mese: Settembre  Anno: 2000"))
                            + 16);
    auto *blankLinesLabel =
        NamedControl<QLabel>(QStringLiteral("Salto righe iniziali:"), "Label5", this);
    text40 = numberField(QStringLiteral("text40"), 2, this);
    text40->setMaximumWidth(50);
    m_companyHeading = NamedControl<QCheckBox>(QStringLiteral("Intestazione azienda "),
                                               receipts ? "Check1" : "Check3", this);
    // Ticked at start, like the default of RegisterPrintOptions::companyHeading.
    m_companyHeading->setChecked(true);
    Check4 = NamedControl<QCheckBox>(QStringLiteral("Numerazione fogli dal n.:"), "Check4", this);
    text10 = numberField(QStringLiteral("text10"), 7, this);
    text10->setMaximumWidth(90);
    Check5 = NamedControl<QCheckBox>(QStringLiteral("Stampa: /numero"), "Check5", this);
    Check2 = NamedControl<QCheckBox>(QStringLiteral("Anteprima di stampa"), "Check2", this);
    // Only sales and purchase have a definitive print and a stored last month.
    if (!receipts) {
        m_definitive = NamedControl<QCheckBox>(QStringLiteral("Stampa definitiva"), "Check1", this);
        m_lastPrinted = NamedControl<QLabel>(QString(), "Label2", this);
    }
    command1 = Forms::NamedButton(QStringLiteral("OK"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);

    auto *grid = new QGridLayout;
    int row = 0;
    grid->addWidget(m_registerLabel, row, 0);
    grid->addWidget(Text1, row, 1, Qt::AlignLeft);
    // The "last month printed" caption and its value share the register field's row.
    if (m_lastPrinted) {
        grid->addWidget(NamedControl<QLabel>(QStringLiteral("Ultimo mese stampato:"),
                                             receipts ? "Label6" : "Label1", this),
                        row, 2);
        grid->addWidget(m_lastPrinted, row, 3);
    }
    ++row;
    grid->addWidget(monthBox, row++, 0, 1, 4);
    grid->addWidget(headingLabel, row++, 0, 1, 4);
    grid->addWidget(text50, row++, 0, 1, 4);
    grid->addWidget(blankLinesLabel, row, 0);
    grid->addWidget(text40, row++, 1, Qt::AlignLeft);
    grid->addWidget(m_companyHeading, row++, 0, 1, 4);
    grid->addWidget(Check4, row, 0);
    grid->addWidget(text10, row++, 1, Qt::AlignLeft);
    grid->addWidget(Check5, row++, 0, 1, 4);
    grid->addWidget(Check2, row++, 0, 1, 4);
    if (m_definitive)
        grid->addWidget(m_definitive, row++, 0, 1, 4);
    Forms::ContentAboveButtons(*this, grid, Forms::ButtonRow({command1, Command2}));

    Forms::OnEnter(Text1, [this] { Text1_GotFocus(); });
    Forms::OnLeave(Text1, [this] { Text1_LostFocus(); });
    connect(m_companyHeading, &QCheckBox::clicked, this, &RegisterPrintWindow::CompanyHeading_Click);
    connect(Check4, &QCheckBox::clicked, this, &RegisterPrintWindow::Check4_Click);
    for (QRadioButton *option : mese)
        connect(option, &QRadioButton::clicked, this, &RegisterPrintWindow::mese_Click);
    connect(command1, &QPushButton::clicked, this, &RegisterPrintWindow::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &RegisterPrintWindow::Command2_Click);

    Forms::PlaceWindowOnShow(*this);
    // Runs after the connections and the placement are in place.
    Form_Load();
}

void RegisterPrintWindow::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    // Set before showLastPrintedMonth, which reads the register number from options().
    Text1->setText(QStringLiteral("1"));
    // Position 805 (sales) or 835 (purchase) for the read done at loading.
    showLastPrintedMonth(true);
    Check5->setText(QStringLiteral("Stampa: ") + m_session.workingYear + QStringLiteral("/numero"));
    // The numbering choices start as their rule leaves them for an unticked box.
    Forms::UpdatePageNumbering(m_companyHeading, Check4, Check5, text10);
    // The month of the system clock, whatever the working year.
    mese[QDate::currentDate().month() - 1]->setChecked(true);
    RefreshRegisterHeading();
}

// Reads the stored month through ReadPrintedMonth, reported at 805 or 835 at loading and 806 or
// 836 afterwards. A register field that is not "1".."9" skips the read, and it shows "(nessuno)"
// just as a state that cannot be read does.
void RegisterPrintWindow::showLastPrintedMonth(bool atLoading)
{
    if (!m_lastPrinted)
        return;
    const RegisterPrintOptions chosen = options();
    const bool sales = m_kind == RegisterKind::Sales;
    const qint16 position = atLoading ? (sales ? 805 : 835) : (sales ? 806 : 836);
    const std::optional<int> month = IsRegisterNumber(chosen.registerNumber)
        ? ReadPrintedMonth(m_session, BookOf(m_kind), chosen.registerNumber, position)
        : std::nullopt;
    if (!month) {
        m_lastPrinted->setText(QStringLiteral("(nessuno)"));
        return;
    }
    const QString name = MonthName(*month);
    // At loading a register never printed says so; after the register field
    // the label is left empty.
    m_lastPrinted->setText(name.isEmpty() && atLoading ? QStringLiteral("(nessuno)") : name);
}

// The month of the ticked button, 1..12, or 0 when none is ticked.
int RegisterPrintWindow::tickedMonth() const
{
    int month = 0;
    for (int i = 0; i < 12; ++i) {
        if (mese[i]->isChecked())
            month = i + 1;
    }
    return month;
}

// Takes the controls as they stand: an empty or non-numeric blank-line or sheet field gives 0, and
// a window without the definitive box gives false.
RegisterPrintOptions RegisterPrintWindow::options() const
{
    RegisterPrintOptions o;
    o.registerNumber = Text1->text();
    o.month = tickedMonth();
    o.headingText = text50->text();
    o.leadingBlankLines = text40->text().toInt();
    o.companyHeading = m_companyHeading->isChecked();
    o.sheetNumbering = Check4->isChecked();
    o.firstSheetNumber = text10->text().toLongLong();
    o.sheetNumberWithYear = Check5->isChecked();
    o.preview = Check2->isChecked();
    o.definitive = m_definitive && m_definitive->isChecked();
    return o;
}

// Selects the whole digit, so typing replaces it.
void RegisterPrintWindow::Text1_GotFocus()
{
    Text1->selectAll();
}

void RegisterPrintWindow::Text1_LostFocus()
{
    // An emptied register field goes back to "1" before the label and the heading are refreshed.
    if (Text1->text().isEmpty())
        Text1->setText(QStringLiteral("1"));
    showLastPrintedMonth(false);
    RefreshRegisterHeading();
}

// Both boxes feed the same rule, so a change to either updates Check4, Check5 and text10 together.
void RegisterPrintWindow::CompanyHeading_Click()
{
    Forms::UpdatePageNumbering(m_companyHeading, Check4, Check5, text10);
}

void RegisterPrintWindow::Check4_Click()
{
    Forms::UpdatePageNumbering(m_companyHeading, Check4, Check5, text10);
}

// Every month click rebuilds the heading, so a heading typed by hand is replaced.
void RegisterPrintWindow::mese_Click()
{
    RefreshRegisterHeading();
}

// Title, month name and the session's working year, as RegisterHeading puts them together.
void RegisterPrintWindow::RefreshRegisterHeading()
{
    text50->setText(RegisterHeading(m_kind, tickedMonth(), m_session.workingYear));
}

void RegisterPrintWindow::command1_Click()
{
    // The fields are committed first; if that fails, nothing is printed.
    if (!Forms::CommitAmountFields(*this))
        return;
    const RegisterPrintOptions chosen = options();
    // The month just printed for good is now the register's last one.
    if (PrintVatRegister(m_session, m_kind, chosen).stateStored && m_lastPrinted)
        m_lastPrinted->setText(MonthName(chosen.month));
}

// Closes without printing.
void RegisterPrintWindow::Command2_Click()
{
    close();
}

} // namespace VatRegisters
