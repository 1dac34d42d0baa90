/*
 * Gathers the choices for a ledger-card print and hands them to PrintLedgerCards, together with
 * the preview check box. The choices are which accounts, an account description for the
 * one-account choice, a date range and two filters. Each field is checked when it is left, with a
 * beep and a deferred refocus when it fails, and command1_Click checks the end date and the
 * account again before printing. The account field is usable only under the first option, and a
 * blank end date takes the start date.
 */
#include "ledger/STSCHED.h"

#include "accounts/chart.h"
#include "accounts/searchpopup.h"
#include "core/dates.h"
#include "core/session.h"
#include "forms/datefield.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"
#include "ledger/ledgercard.h"
#include "ledger/ledgercardprint.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>

namespace Ledger {
namespace {

QFont fixedFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

QLineEdit *dateField(QAnyStringView name, QWidget *parent)
{
    auto *field = Forms::Named(new QLineEdit(parent), name);
    Forms::MakeDateField(field);
    field->setFont(fixedFont());
    field->setText(QString());
    // The field is as wide as the text "00/00/00000" in the fixed font, plus 12 pixels of margin.
    field->setFixedWidth(QFontMetrics(fixedFont()).horizontalAdvance(QStringLiteral("00/00/00000"))
                         + 12);
    return field;
}

// The focus is still moving: it is taken back once the move is over.
void refocus(QWidget *field)
{
    // A zero-delay timer runs the refocus after the pending focus change has finished; calling
    // setFocus directly would be overridden by that change. Giving the field as the context drops
    // the call if the field has been destroyed.
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
}

} // namespace

STSCHED::STSCHED(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("STSCHED"));
    setWindowTitle(QStringLiteral("Stampa scheda contabile"));

    Option1 = Forms::NamedControl<QRadioButton>(QStringLiteral("Solo un sottoconto"), "Option1", this);
    Option2 = Forms::NamedControl<QRadioButton>(QStringLiteral("Tutti i sottoconti"), "Option2", this);
    Option3 = Forms::NamedControl<QRadioButton>(QStringLiteral("Tutti i clienti"), "Option3", this);
    Option4 = Forms::NamedControl<QRadioButton>(QStringLiteral("Tutti i fornitori"), "Option4", this);
    Option1->setChecked(true);
    Label1 = Forms::NamedControl<QLabel>(QStringLiteral("Sottoconto"), "Label1", this);
    Text1 = Forms::Named(new QLineEdit(this), "Text1");
    Text1->setFont(fixedFont());
    Forms::LimitText(Text1, ChartDescriptionLength);
    // The field is wide enough for ChartDescriptionLength + 2 zero digits in the fixed font.
    Text1->setMinimumWidth(QFontMetrics(fixedFont()).horizontalAdvance(QLatin1Char('0'))
                           * (ChartDescriptionLength + 2));
    Label2 = Forms::NamedControl<QLabel>(QStringLiteral("Dalla data:"), "Label2", this);
    text2 = dateField("text2", this);
    Label3 = Forms::NamedControl<QLabel>(QStringLiteral("Alla data:"), "Label3", this);
    text3 = dateField("text3", this);
    Check3 = Forms::NamedControl<QCheckBox>(QStringLiteral("Solo se movimentati"), "Check3", this);
    Check1 = Forms::NamedControl<QCheckBox>(
        QStringLiteral("Solo se con saldo finale diverso da zero"), "Check1", this);
    Check2 = Forms::NamedControl<QCheckBox>(QStringLiteral("Anteprima di stampa"), "Check2", this);
    command1 = Forms::NamedButton(QStringLiteral("OK"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);

    auto *grid = new QGridLayout;
    grid->addWidget(Forms::OptionGroup(QString(), {Option1, Option2, Option3, Option4}, this), 0, 0,
                    1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(text2, 2, 1, Qt::AlignLeft);
    grid->addWidget(Label3, 3, 0);
    grid->addWidget(text3, 3, 1, Qt::AlignLeft);
    grid->addWidget(Check3, 4, 0, 1, 2);
    grid->addWidget(Check1, 5, 0, 1, 2);
    grid->addWidget(Check2, 6, 0, 1, 2);
    Forms::ContentAboveButtons(*this, grid, Forms::ButtonRow({command1, Command2}));

    connect(Option1, &QRadioButton::clicked, this, &STSCHED::Option1_Click);
    // The three options for all sub-accounts, all customers and all suppliers share one handler,
    // which disables the account field.
    for (QRadioButton *option : {Option2, Option3, Option4})
        connect(option, &QRadioButton::clicked, this, &STSCHED::OtherOption_Click);
    // The account field gets both type-ahead and a search popup limited to postable entries.
    InstallAccountTypeAhead(m_session, Text1);
    InstallSearchField(m_session, Text1, SearchPopupKind::PostableEntries);
    Forms::OnLeave(Text1, [this] { Text1_LostFocus(); });
    Forms::OnEnter(text2, [this] { text2_GotFocus(); });
    Forms::OnLeave(text2, [this] { text2_LostFocus(); });
    Forms::OnEnter(text3, [this] { text3_GotFocus(); });
    Forms::OnLeave(text3, [this] { text3_LostFocus(); });
    connect(command1, &QPushButton::clicked, this, &STSCHED::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &STSCHED::Command2_Click);

    Form_Load();
}

void STSCHED::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    Forms::MapNumpadDecimalToComma(*this);
}

void STSCHED::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        Forms::PlaceWindow(*this);
    }
}

void STSCHED::closeEvent(QCloseEvent *event)
{
    Forms::ClearSearchHint();
    QWidget::closeEvent(event);
}

void STSCHED::setAccountFieldUsable(bool usable)
{
    Forms::SetFieldUsable(Text1, usable);
}

void STSCHED::Option1_Click()
{
    setAccountFieldUsable(true);
}

void STSCHED::OtherOption_Click()
{
    setAccountFieldUsable(false);
}

void STSCHED::Text1_LostFocus()
{
    Forms::ClearSearchHint();
    // An empty field is accepted here; command1_Click refuses it later under the one-account
    // option.
    if (Text1->text().isEmpty())
        return;
    // A description that finds no postable account beeps and takes the focus back, so the user
    // cannot leave a wrong name behind.
    if (!FindCardAccount(m_session, Text1->text())) {
        Ui::dialogs().beep();
        refocus(Text1);
    }
}

void STSCHED::text2_GotFocus()
{
    Forms::ShowDateTemplate(text2, m_session);
}

void STSCHED::text2_LostFocus()
{
    QString date = Forms::DateFieldText(text2);
    // A field left at its empty template becomes today's date before it is validated.
    if (date == m_session.dateFieldTemplate)
        date = m_session.today;
    const bool valid = ValidateDate(date);
    // The text is written back even when it is invalid, so the user sees the date that was checked
    // and can correct it.
    text2->setText(date);
    if (!valid)
        refocus(text2);
}

void STSCHED::text3_GotFocus()
{
    Forms::ShowDateTemplate(text3, m_session);
}

void STSCHED::text3_LostFocus()
{
    const QString date = Forms::DateFieldText(text3);
    // A blank end date, whether shown as the template or as the empty mask, takes the start date,
    // which gives a one-day range.
    if (date == m_session.dateFieldTemplate || date == QLatin1String(EmptyDateMask))
        text3->setText(Forms::DateFieldText(text2));
}

CardPrintOptions STSCHED::options() const
{
    CardPrintOptions options;
    // With Option1 checked, the selection keeps the default value of CardPrintOptions.
    if (Option2->isChecked())
        options.selection = CardSelection::AllSubaccounts;
    else if (Option3->isChecked())
        options.selection = CardSelection::AllCustomers;
    else if (Option4->isChecked())
        options.selection = CardSelection::AllSuppliers;
    options.accountText = Text1->text();
    options.fromDate = Forms::DateFieldText(text2);
    options.toDate = Forms::DateFieldText(text3);
    options.onlyWithMovements = Check3->isChecked();
    options.onlyNonZeroBalance = Check1->isChecked();
    return options;
}

void STSCHED::command1_Click()
{
    // The end date is validated again here, because this button can be pressed without text3 ever
    // having been left.
    QString toDate = Forms::DateFieldText(text3);
    if (!ValidateDate(toDate)) {
        text3->setFocus();
        return;
    }
    CardPrintOptions print = options();
    // The print uses the end date that was passed to ValidateDate, replacing the one options()
    // read from the field.
    print.toDate = toDate;
    // Both ends are compared after DateTextToYmd; an end date before the start date beeps, shows
    // the message and sends the focus back to the end date.
    if (DateTextToYmd(print.toDate) < DateTextToYmd(print.fromDate)) {
        Ui::dialogs().beep();
        Ui::dialogs().message(QStringLiteral("La data finale è minore della data iniziale"),
                              QStringLiteral("Errore"), Ui::Icon::Exclamation);
        text3->setFocus();
        return;
    }
    if (print.selection == CardSelection::OneAccount) {
        // The name may have gone since the field was left (deleted elsewhere).
        if (print.accountText.isEmpty() || !FindCardAccount(m_session, print.accountText)) {
            Ui::dialogs().beep();
            if (!print.accountText.isEmpty())
                Text1->setFocus();
            return;
        }
    }
    // The preview choice goes to PrintLedgerCards as its own argument rather than inside the
    // options.
    PrintLedgerCards(m_session, print, Check2->isChecked());
}

void STSCHED::Command2_Click()
{
    close();
}

} // namespace Ledger
