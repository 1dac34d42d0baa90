/*
 * Shows a window of print choices for the chart of accounts. The constructor builds two radio
 * buttons for the order, two check boxes for customers and suppliers, and a preview check box.
 * Form_Load then applies the session background and preselects the by-group order. OK gathers the
 * choices into ChartPrintOptions and passes them, with the preview flag, to PrintChart. Annulla
 * closes the window.
 */
#include "accounts/STPC.h"

#include "accounts/chartprint.h"
#include "core/session.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/placeonshow.h"
#include "forms/windowroutines.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

STPC::STPC(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("STPC"));
    setWindowTitle(QStringLiteral("Stampa Piano dei Conti"));

    Option1 = Forms::Named(new QRadioButton(QStringLiteral("Alfabetico"), this), "Option1");
    Option2 = Forms::Named(new QRadioButton(QStringLiteral("Per mastro"), this), "Option2");
    Check1 = Forms::Named(new QCheckBox(QStringLiteral("Clienti"), this), "Check1");
    Check2 = Forms::Named(new QCheckBox(QStringLiteral("Fornitori"), this), "Check2");
    Check3 = Forms::Named(new QCheckBox(QStringLiteral("Anteprima di stampa"), this), "Check3");
    command1 = Forms::NamedButton(QStringLiteral("OK"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);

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

    Forms::PlaceWindowOnShow(*this);
    // Runs after the widgets exist, because it checks Option2. Both radio buttons have this window
    // as parent, so Qt's auto-exclusivity keeps exactly one of them checked.
    Form_Load();
}

void STPC::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    Option2->setChecked(true);
}

void STPC::command1_Click()
{
    ChartPrintOptions options;
    // Anything other than Option1 means by-group order, so the choice preset by Form_Load prints
    // by group.
    options.order = Option1->isChecked() ? ChartPrintOrder::Alphabetical : ChartPrintOrder::ByGroup;
    options.customers = Check1->isChecked();
    options.suppliers = Check2->isChecked();
    // The third argument is the preview flag. The window is not closed here, so the user can print
    // again with other choices.
    PrintChart(m_session, options, Check3->isChecked());
}

void STPC::Command2_Click()
{
    close();
}
