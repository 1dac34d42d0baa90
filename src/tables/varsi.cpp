#include "tables/varsi.h"

#include "core/session.h"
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

namespace {

QRadioButton *option(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

varsi::varsi(Session &session, QWidget *parent, const QDate &today)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("varsi"));
    setWindowTitle(QStringLiteral("Variazione saldo liquidazione iva"));

    Text1 = new NumberField(this);
    Text1->setObjectName(QStringLiteral("Text1"));

    auto *kindBox = new QGroupBox(this);
    auto *kindLayout = new QVBoxLayout(kindBox);
    auto *kindGroup = new QButtonGroup(kindBox);
    Option1 = option(kindBox, QStringLiteral("Option1"), QStringLiteral("Mensile"));
    Option2 = option(kindBox, QStringLiteral("Option2"), QStringLiteral("Trimestrale"));
    for (QRadioButton *button : {Option1, Option2}) {
        kindLayout->addWidget(button);
        kindGroup->addButton(button);
    }

    const QStringList months{QStringLiteral("Gennaio"),   QStringLiteral("Febbraio"),
                             QStringLiteral("Marzo"),     QStringLiteral("Aprile"),
                             QStringLiteral("Maggio"),    QStringLiteral("Giugno"),
                             QStringLiteral("Luglio"),    QStringLiteral("Agosto"),
                             QStringLiteral("Settembre"), QStringLiteral("Ottobre"),
                             QStringLiteral("Novembre"),  QStringLiteral("Dicembre")};
    auto *monthBox = new QGroupBox(this);
    auto *monthLayout = new QGridLayout(monthBox);
    auto *monthGroup = new QButtonGroup(monthBox);
    for (int m = 0; m < 12; ++m) {
        mese.append(option(monthBox, QStringLiteral("mese%1").arg(m + 1), months.at(m)));
        monthLayout->addWidget(mese.last(), m % 6, m / 6);
        monthGroup->addButton(mese.last());
    }
    auto *quarterBox = new QGroupBox(this);
    auto *quarterLayout = new QVBoxLayout(quarterBox);
    auto *quarterGroup = new QButtonGroup(quarterBox);
    for (int q = 0; q < 4; ++q) {
        trim.append(option(quarterBox, QStringLiteral("trim%1").arg(q + 1),
                           QString::number(q + 1) + QStringLiteral("°")));
        quarterLayout->addWidget(trim.last());
        quarterGroup->addButton(trim.last());
    }

    command1 = new QPushButton(QStringLiteral("OK"), this);
    command1->setObjectName(QStringLiteral("command1"));
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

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
    layout->addLayout(buttons, 0, 3, 2, 1);

    connect(command1, &QPushButton::clicked, this, &varsi::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &varsi::Command2_Click);
    Forms::MapNumpadDecimalToComma(*this);

    Form_Load(today.isValid() ? today : QDate::currentDate());
}

void varsi::Form_Load(const QDate &today)
{
    Forms::ApplyFormBackground(*this, m_session);
    adjustSize();
    Forms::CentreWindow(*this);
    if (m_session.euroMode == 1)
        Text1->setFormat(8, 2, true);
    Option1->setChecked(true);
    mese.at(today.month() - 1)->setChecked(true);
    trim.at(QuarterOfMonth(today.month()) - 1)->setChecked(true);
}

void varsi::command1_Click()
{
    if (Ui::dialogs().ask(QStringLiteral("Variare il saldo iva con il valore inserito?"),
                          QStringLiteral("Attenzione"), Ui::Buttons::YesNo, Ui::Answer::No,
                          Ui::Icon::Question)
        != Ui::Answer::Yes)
        return;

    const bool monthly = Option1->isChecked();
    int period = 0;
    const QList<QRadioButton *> &options = monthly ? mese : trim;
    for (int i = 0; i < options.size(); ++i) {
        if (options.at(i)->isChecked())
            period = i + 1;
    }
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
