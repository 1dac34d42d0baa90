/*
 * Edits the company's name, address, city and VAT number. Form_Load reads the company in use into
 * the session, copies its fields into the edits and remembers the name it opened with.
 * command1_Click passes the typed values and that name to SaveCompanyData and shows any refusal.
 * On success it notifies SettingsApplied and then closes the window.
 */
#include "tables/REGDATI.h"

#include "core/companyregistry.h"
#include "core/session.h"
#include "core/settingsapplied.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/placeonshow.h"
#include "forms/windowroutines.h"
#include "platform/ui/dialogs.h"
#include "tables/companydata.h"
#include "tables/tablewidgets.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Tables {

namespace {
constexpr int CompanyTextLength = 40;
constexpr int VatNumberLength = 16;
} // namespace

REGDATI::REGDATI(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("REGDATI"));
    setWindowTitle(QStringLiteral("Variazione dati aziendali"));

    // Each edit is at least 320 pixels wide and is cut to its length by LimitText.
    const auto field = [this](const char *name, int length) {
        auto *edit = Forms::Named(new QLineEdit(this), name);
        edit->setMinimumWidth(320);
        Forms::LimitText(edit, length);
        return edit;
    };
    // The name is printed in every heading in 40 characters; the VAT number
    // may be a tax code of 16.
    Text1 = field("Text1", CompanyTextLength);
    text2 = field("text2", CompanyTextLength);
    text3 = field("text3", CompanyTextLength);
    text4 = field("text4", VatNumberLength);
    command1 = Forms::NamedButton(QStringLiteral("OK"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Ragione sociale:"), Text1);
    form->addRow(QStringLiteral("Indirizzo:"), text2);
    form->addRow(QStringLiteral("Città:"), text3);
    form->addRow(QStringLiteral("Partita iva:"), text4);
    Forms::ContentAboveButtons(*this, form, Forms::ButtonRow({command1, Command2}));

    connect(command1, &QPushButton::clicked, this, &REGDATI::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &REGDATI::Command2_Click);

    Form_Load();
}

void REGDATI::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    Forms::PlaceWindowOnShow(*this);

    // Reloads m_session.company from the company in use before the fields are filled from it.
    ReadCompanyInUse(m_session);
    const CompanyRecord &company = m_session.company;
    // An empty stored value leaves its edit untouched, so the edit keeps its empty starting text.
    if (!company.name.isEmpty())
        Text1->setText(company.name);
    if (!company.address.isEmpty())
        text2->setText(company.address);
    if (!company.city.isEmpty())
        text3->setText(company.city);
    if (!company.vatNumber.isEmpty())
        text4->setText(company.vatNumber);
    // Kept for SaveCompanyData, which receives both the typed data and the name as it stood when
    // the window opened.
    m_openingName = company.name;
}

void REGDATI::command1_Click()
{
    const CompanyData typed{Text1->text(), text2->text(), text3->text(), text4->text()};
    const CompanySaveResult result = SaveCompanyData(m_session, typed, m_openingName);
    if (const CheckResult refusal = CompanySaveRefusal(result)) {
        ShowRefusal(*refusal);
        // Only a refusal about the name moves the focus to its field; other refusals are just
        // shown.
        if (refusal->focus == FieldRef(CompanyField::Name))
            Text1->setFocus();
        return;
    }
    // Reached only after a save with no refusal: the rest of the program is notified with the
    // session before the window closes.
    SettingsApplied::notify(m_session);
    close();
}

void REGDATI::Command2_Click()
{
    close();
}

} // namespace Tables
