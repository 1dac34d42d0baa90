#include "accounts/STPC.h"

#include "accounts/chartprint.h"
#include "core/session.h"
#include "forms/windowroutines.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

STPC::STPC(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("STPC"));
    setWindowTitle(QStringLiteral("Stampa Piano dei Conti"));

    Option1 = named(new QRadioButton(QStringLiteral("Alfabetico"), this), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Per mastro"), this), "Option2");
    Check1 = named(new QCheckBox(QStringLiteral("Clienti"), this), "Check1");
    Check2 = named(new QCheckBox(QStringLiteral("Fornitori"), this), "Check2");
    Check3 = named(new QCheckBox(QStringLiteral("Anteprima di stampa"), this), "Check3");
    command1 = named(new QPushButton(QStringLiteral("OK"), this), "command1");
    Command2 = named(new QPushButton(QStringLiteral("&Annulla"), this), "Command2");

    auto *order = new QVBoxLayout;
    order->addWidget(Option1);
    order->addWidget(Option2);
    auto *parties = new QVBoxLayout;
    parties->addWidget(Check1);
    parties->addWidget(Check2);
    auto *choices = new QHBoxLayout;
    choices->addLayout(order);
    choices->addLayout(parties);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Check3);
    buttons->addStretch();
    buttons->addWidget(command1);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(buttons);
    resize(380, 140);

    connect(command1, &QPushButton::clicked, this, &STPC::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &STPC::Command2_Click);

    Form_Load();
}

void STPC::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    Option2->setChecked(true);
}

void STPC::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        Forms::PlaceWindow(*this);
    }
}

void STPC::command1_Click()
{
    ChartPrintOptions options;
    options.order = Option1->isChecked() ? ChartPrintOrder::Alphabetical : ChartPrintOrder::ByGroup;
    options.customers = Check1->isChecked();
    options.suppliers = Check2->isChecked();
    PrintChart(m_session, options, Check3->isChecked());
}

void STPC::Command2_Click()
{
    close();
}
