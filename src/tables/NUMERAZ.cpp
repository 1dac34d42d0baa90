/*
 * A form for printing blank sheets with up to four heading lines and a numbered range. The
 * constructor builds the fields and then calls Form_Load, and run gathers the field values into a
 * BlankSheetRun. The OK button commits the number fields, checks the run and hands it to
 * PrintBlankSheets; the Annulla button only closes the window.
 */
#include "tables/NUMERAZ.h"

#include "core/session.h"
#include "forms/amountfield.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/placeonshow.h"
#include "forms/windowroutines.h"
#include "platform/ui/dialogs.h"
#include "tables/blanksheets.h"
#include "tables/tablewidgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace Tables {

NUMERAZ::NUMERAZ(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("NUMERAZ"));
    setWindowTitle(QStringLiteral("Intestazione e numerazione fogli"));

    const QFont courier(QStringLiteral("Courier New"));
    // Each heading line takes at most 40 characters in Courier New. The minimum width of 42 'M's
    // leaves room for two characters beyond that limit.
    const auto text = [&](const char *name) {
        auto *edit = Forms::Named(new QLineEdit(this), name);
        Forms::LimitText(edit, 40);
        edit->setFont(courier);
        edit->setMinimumWidth(QFontMetrics(courier).horizontalAdvance(QString(42, 'M')));
        return edit;
    };
    const auto number = [&](const char *name, int digits) {
        auto *field = Forms::Named(new NumberField(this), name);
        field->setFormat(digits, 0);
        field->setFont(courier);
        // The fixed width is digits+3 nines: 10 for the seven-digit first and last numbers, and 5
        // for the two-digit line skip.
        field->setFixedWidth(QFontMetrics(courier).horizontalAdvance(QString(digits + 3, '9')));
        return field;
    };
    Text1 = text("Text1");
    text2 = text("text2");
    text3 = text("text3");
    text4 = text("text4");
    text10 = number("text10", 7);
    text11 = number("text11", 7);
    text20 = number("text20", 3);
    text21 = number("text21", 2);
    Check1 = Forms::Named(new QCheckBox(this), "Check1");
    command1 = Forms::NamedButton(QStringLiteral("OK"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("1° riga"), Text1);
    form->addRow(QStringLiteral("2° riga"), text2);
    form->addRow(QStringLiteral("3° riga"), text3);
    form->addRow(QStringLiteral("4° riga"), text4);
    form->addRow(QStringLiteral("Numero iniziale:"), text10);
    form->addRow(QStringLiteral("Numero finale:"), text11);
    form->addRow(QStringLiteral("Stampa numerazione alla colonna numero:"), text20);
    form->addRow(QStringLiteral("Salto righe prima della stampa della 1° riga:"), text21);
    form->addRow(Check1);
    Forms::ContentAboveButtons(*this, form, Forms::ButtonRow({command1, Command2}));

    connect(command1, &QPushButton::clicked, this, &NUMERAZ::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &NUMERAZ::Command2_Click);

    // Runs last, once Check1 exists, because it writes the check box caption.
    Form_Load();
}

void NUMERAZ::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    Forms::PlaceWindowOnShow(*this);
    // The caption is "Stampa: " followed by the session's working year and "/numero", set once
    // when the window is built.
    Check1->setText(QStringLiteral("Stampa: ") + m_session.workingYear
                    + QStringLiteral("/numero"));
}

BlankSheetRun NUMERAZ::run() const
{
    BlankSheetRun run;
    run.headings = {Text1->text(), text2->text(), text3->text(), text4->text()};
    // The number fields' values are converted to the integer types that BlankSheetRun holds.
    run.firstNumber = qint64(text10->value());
    run.lastNumber = qint64(text11->value());
    run.column = int(text20->value());
    run.blankLines = int(text21->value());
    run.withYear = Check1->isChecked();
    return run;
}

void NUMERAZ::command1_Click()
{
    // Fields are committed first so that run reads the values just typed. A failed commit ends the
    // click without printing.
    if (!Forms::CommitAmountFields(*this))
        return;
    const BlankSheetRun sheets = run();
    // A refused run is reported and nothing is printed.
    if (const CheckResult refusal = CheckBlankSheetRun(sheets)) {
        ShowRefusal(*refusal);
        return;
    }
    // The print engine shows the hourglass while it builds the document and
    // takes it away before the printer (or the PDF file dialog) is reached.
    PrintBlankSheets(m_session, sheets);
}

void NUMERAZ::Command2_Click()
{
    close();
}

} // namespace Tables
