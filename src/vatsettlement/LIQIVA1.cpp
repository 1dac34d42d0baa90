/*
 * Builds the annual VAT settlement dialog and passes its choices, as AnnualOptions, to
 * RunAnnualSettlement. The constructor creates and lays out the controls, wires the three handlers
 * and calls Form_Load. Form_Load ticks the company heading, titles the dialog with the session's
 * working year, hides the ventilation rows, and sizes and centres the dialog. command1_Click runs
 * only once the amount fields commit.
 */
#include "vatsettlement/LIQIVA1.h"

#include "core/session.h"
#include "forms/amountfield.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"
#include "tables/tablewidgets.h"
#include "vatsettlement/settlementrun.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace VatSettlement {

LIQIVA1::LIQIVA1(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("LIQIVA1"));
    setWindowTitle(QStringLiteral("Liquidazione Iva annuale"));

    using Forms::NamedControl;
    Label1 = NamedControl<QLabel>(QString(), "Label1", this);
    Label1->setAlignment(Qt::AlignCenter);
    Check3 = NamedControl<QCheckBox>(QStringLiteral("Intestazione azienda"), "Check3", this);
    Check1 = NamedControl<QCheckBox>(QStringLiteral("Anteprima di stampa"), "Check1", this);
    Check6 = NamedControl<QCheckBox>(QStringLiteral("Totali arrotondati ad un Euro"), "Check6", this);
    Check2 = NamedControl<QCheckBox>(QStringLiteral("Ventilazione iva "), "Check2", this);
    Label3 = NamedControl<QLabel>(QStringLiteral("Importo corrispettivi:"), "Label3", this);
    text3 = Forms::Named(new Tables::NumberField(this), "text3");
    text3->setFormat(11, 2);
    // The takings start at 0, so an untouched field passes 0 to the run.
    text3->setValue(0);
    Label4 = NamedControl<QLabel>(
        QStringLiteral("Codici iva delle registrazioni da non inserire nel calcolo "
                       "dell'ammontare degli acquisti:"),
        "Label4", this);
    Label4->setWordWrap(true);
    auto *codes = new QHBoxLayout;
    // The five code fields are made in a loop under these object names. The members are then
    // filled by findChild, so each name below must match one here exactly, or its member stays
    // nullptr.
    for (const char *name : {"text4", "text5", "text6", "TEXT7", "Text8"}) {
        auto *code = Forms::Named(new QLineEdit(this), name);
        Forms::LimitText(code, 2);
        code->setMaximumWidth(40);
        codes->addWidget(code);
    }
    codes->addStretch();
    // findChild searches all descendants of the dialog and returns the first object with the name.
    // The names are unique here, so each lookup finds its own field.
    text4 = findChild<QLineEdit *>(QStringLiteral("text4"));
    text5 = findChild<QLineEdit *>(QStringLiteral("text5"));
    text6 = findChild<QLineEdit *>(QStringLiteral("text6"));
    TEXT7 = findChild<QLineEdit *>(QStringLiteral("TEXT7"));
    Text8 = findChild<QLineEdit *>(QStringLiteral("Text8"));
    command1 = Forms::NamedButton(QStringLiteral("OK"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);

    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(Check3, 1, 0);
    grid->addWidget(Check1, 1, 1);
    grid->addWidget(Check6, 2, 0, 1, 2);
    grid->addWidget(Check2, 3, 0);
    grid->addWidget(Label3, 4, 0);
    grid->addWidget(text3, 4, 1);
    grid->addWidget(Label4, 5, 0);
    grid->addLayout(codes, 5, 1);
    Forms::ContentAboveButtons(*this, grid, Forms::ButtonRow({command1, Command2}));

    connect(Check2, &QCheckBox::clicked, this, &LIQIVA1::Check2_Click);
    connect(command1, &QPushButton::clicked, this, &LIQIVA1::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &LIQIVA1::Command2_Click);
    Forms::MapNumpadDecimalToComma(*this);
    // Form_Load comes after the layout and connections, because it resizes and centres the
    // finished dialog.
    Form_Load();
}

void LIQIVA1::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    Check3->setChecked(true);
    // The heading is the fixed text followed by the session's working year.
    Label1->setText(QStringLiteral("Dati riepilogativi Iva ") + m_session.workingYear);
    // Check2 starts unticked, so this hides the ventilation rows. adjustSize then shrinks the
    // dialog to the rows left, before CentreWindow uses that size.
    Check2_Click();
    adjustSize();
    Forms::CentreWindow(*this);
}

void LIQIVA1::Check2_Click()
{
    const bool on = Check2->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{Label3, text3, Label4, text4, text5, text6,
                                                       TEXT7, Text8})
        w->setVisible(on);
    // Before the dialog is shown, Form_Load does the resizing itself. Once shown, the dialog grows
    // or shrinks with the rows.
    if (isVisible())
        adjustSize();
}

AnnualOptions LIQIVA1::options() const
{
    AnnualOptions o;
    o.companyHeading = Check3->isChecked();
    o.preview = Check1->isChecked();
    o.roundToEuro = Check6->isChecked();
    o.ventilate = Check2->isChecked();
    o.takings = text3->value();
    o.excludedCodes = {text4->text(), text5->text(), text6->text(), TEXT7->text(), Text8->text()};
    return o;
}

void LIQIVA1::command1_Click()
{
    if (!Forms::CommitAmountFields(*this))
        return;
    RunAnnualSettlement(m_session, options());
}

// reject() closes the modal dialog with the Rejected result.
void LIQIVA1::Command2_Click()
{
    reject();
}

} // namespace VatSettlement
