/*
 * Takes one amount, the VAT credit carried over from the previous year, and stores it through
 * StorePreviousYearCredit when "OK" is pressed. The constructor lays out the field and buttons and
 * then runs Form_Load, which applies the background and sets the field's format in euro mode 1.
 * command1_Click commits the field before reading its value.
 */
#include "tables/REGCRED.h"

#include "core/session.h"
#include "forms/amountfield.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/placeonshow.h"
#include "forms/windowroutines.h"
#include "tables/tablewidgets.h"
#include "tables/vatbalances.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace Tables {

REGCRED::REGCRED(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("REGCRED"));
    setWindowTitle(QStringLiteral("Registrazione credito Iva anno precedente"));
    // Wide enough for its caption.
    setMinimumWidth(380);

    Text1 = Forms::Named(new NumberField(this), "Text1");
    command1 = Forms::NamedButton(QStringLiteral("OK"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Importo:"), this), 0, 0);
    layout->addWidget(Text1, 0, 1);
    layout->addWidget(command1, 0, 2);
    layout->addWidget(Command2, 1, 2);

    connect(command1, &QPushButton::clicked, this, &REGCRED::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &REGCRED::Command2_Click);
    Forms::MapNumpadDecimalToComma(*this);

    Form_Load();
}

void REGCRED::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    Forms::PlaceWindowOnShow(*this);
    // Only euroMode 1 changes the format; any other mode keeps the field's default.
    if (m_session.euroMode == 1)
        Text1->setFormat(8, 2, true);
}

void REGCRED::command1_Click()
{
    if (!Forms::CommitAmountFields(*this))
        return;
    // The window stays open when the store reports failure, so the amount can be corrected and
    // confirmed again.
    if (StorePreviousYearCredit(m_session, Text1->value()))
        close();
}

void REGCRED::Command2_Click()
{
    close();
}

} // namespace Tables
