/*
 * Builds the balance change window: a new-balance field, a monthly or quarterly choice, twelve
 * month buttons and four quarter buttons. Form_Load selects monthly, today's month and today's
 * quarter. OK asks for confirmation, takes the period from the checked button of the list the
 * chosen kind selects, and hands kind, period and amount to StorePeriodBalance. The window closes
 * only when that stores.
 */
#include "tables/varsi.h"

#include "core/session.h"
#include "forms/amountfield.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"
#include "platform/ui/dialogs.h"
#include "tables/tablewidgets.h"
#include "tables/vatbalances.h"

#include <QButtonGroup>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace Tables {

varsi::varsi(Session &session, QWidget *parent, const QDate &today)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("varsi"));
    setWindowTitle(QStringLiteral("Variazione saldo liquidazione iva"));

    // Starts in NumberField's whole-number format; Form_Load widens it to two decimals in euro
    // mode.
    Text1 = Forms::Named(new NumberField(this), "Text1");

    Option1 = Forms::NamedControl<QRadioButton>(QStringLiteral("Mensile"), "Option1", this);
    Option2 = Forms::NamedControl<QRadioButton>(QStringLiteral("Trimestrale"), "Option2", this);
    QGroupBox *kindBox = Forms::OptionGroup(QString(), {Option1, Option2}, this);

    const QStringList months{QStringLiteral("Gennaio"),   QStringLiteral("Febbraio"),
                             QStringLiteral("Marzo"),     QStringLiteral("Aprile"),
                             QStringLiteral("Maggio"),    QStringLiteral("Giugno"),
                             QStringLiteral("Luglio"),    QStringLiteral("Agosto"),
                             QStringLiteral("Settembre"), QStringLiteral("Ottobre"),
                             QStringLiteral("Novembre"),  QStringLiteral("Dicembre")};
    auto *monthBox = new QGroupBox(this);
    auto *monthLayout = new QGridLayout(monthBox);
    // The month buttons share a box built here, so they get a button group of their own to keep
    // one month checked.
    auto *monthGroup = new QButtonGroup(monthBox);
    for (int m = 0; m < 12; ++m) {
        mese.append(Forms::NamedControl<QRadioButton>(months.at(m),
                                                      QStringLiteral("mese%1").arg(m + 1),
                                                      monthBox));
        // Two columns of six. For example m = 6 (Luglio) goes to row 6 % 6 = 0, column 6 / 6 = 1.
        monthLayout->addWidget(mese.last(), m % 6, m / 6);
        monthGroup->addButton(mese.last());
    }
    for (int q = 0; q < 4; ++q)
        trim.append(Forms::NamedControl<QRadioButton>(QString::number(q + 1) + QStringLiteral("°"),
                                                      QStringLiteral("trim%1").arg(q + 1), this));
    QGroupBox *quarterBox = Forms::OptionGroup(QString(), trim, this);

    command1 = Forms::NamedButton(QStringLiteral("OK"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Nuovo saldo:"), this), 0, 0);
    layout->addWidget(Text1, 0, 1);
    layout->addWidget(kindBox, 1, 0);
    layout->addWidget(monthBox, 1, 1);
    layout->addWidget(quarterBox, 1, 2);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(command1);
    buttons->addWidget(Command2);
    buttons->addStretch();
    // The button column spans both grid rows at column 3.
    layout->addLayout(buttons, 0, 3, 2, 1);

    connect(command1, &QPushButton::clicked, this, &varsi::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &varsi::Command2_Click);
    Forms::MapNumpadDecimalToComma(*this);

    // The default QDate is invalid, so with no date given the computer's date picks the
    // preselection.
    Form_Load(today.isValid() ? today : QDate::currentDate());
}

void varsi::Form_Load(const QDate &today)
{
    Forms::ApplyFormBackground(*this, m_session);
    adjustSize();
    Forms::CentreWindow(*this);
    // Euro mode allows eight digits, two decimals and a minus sign; otherwise the field keeps
    // whole numbers with no sign.
    if (m_session.euroMode == 1)
        Text1->setFormat(8, 2, true);
    // Both a month and a quarter are preselected, so either kind has a period ready.
    Option1->setChecked(true);
    mese.at(today.month() - 1)->setChecked(true);
    // For example, November is month 11: (11 - 1) / 3 + 1 = 4, the button at index 3.
    trim.at(QuarterOfMonth(today.month()) - 1)->setChecked(true);
}

void varsi::command1_Click()
{
    if (!Forms::CommitAmountFields(*this))
        return;
    // The default answer is No; any answer but Yes leaves the balance and the window as they are.
    if (Ui::dialogs().ask(QStringLiteral("Variare il saldo iva con il valore inserito?"),
                          QStringLiteral("Attenzione"), Ui::Buttons::YesNo, Ui::Answer::No,
                          Ui::Icon::Question)
        != Ui::Answer::Yes)
        return;

    const bool monthly = Option1->isChecked();
    int period = 0;
    const QList<QRadioButton *> &options = monthly ? mese : trim;
    // The period is the 1-based index of the checked button; with none checked it stays 0,
    // StorePeriodBalance refuses it and the window stays open.
    for (int i = 0; i < options.size(); ++i) {
        if (options.at(i)->isChecked())
            period = i + 1;
    }
    // File errors are reported inside StorePeriodBalance, so a failure here just keeps the window
    // open.
    if (StorePeriodBalance(m_session,
                           monthly ? SettlementKind::Monthly : SettlementKind::Quarterly, period,
                           Text1->value()))
        accept();
}

void varsi::Command2_Click()
{
    reject();
}

} // namespace Tables
