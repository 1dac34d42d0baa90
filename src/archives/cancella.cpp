/*
 * Deletes a working year of a registered company other than the one in use. Form_Load fills Combo1
 * with the registered companies minus the current one; choosing a company, or leaving Combo1,
 * refills Combo2 with the working years found for it in the program folder. DeleteCompanyYear
 * checks both entries against freshly refilled lists, asks twice, deletes the year's files and,
 * when that year was the only one listed, removes the company as well.
 */
#include "archives/cancella.h"

#include "archives/yeardeletion.h"
#include "core/companyregistry.h"
#include "core/session.h"
#include "forms/fieldrules.h"
#include "forms/formlayout.h"
#include "forms/windowroutines.h"
#include "platform/ui/dialogs.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace Archives {

namespace {

// The lists show their entries in a fixed-pitch font.
QComboBox *listCombo(QAnyStringView name, int length, QWidget *parent)
{
    QComboBox *combo = Forms::NamedCompletingCombo(name, length, parent);
    combo->setFont(QFont(QStringLiteral("Courier New")));
    return combo;
}

void refuse(const QString &text)
{
    Ui::dialogs().beep();
    Ui::dialogs().message(text, QStringLiteral("Errore"), Ui::Icon::Exclamation);
}

bool confirmed(const QString &question)
{
    return Ui::dialogs().ask(question, QStringLiteral("Attenzione"), Ui::Buttons::YesNo,
                             Ui::Answer::No, Ui::Icon::Question)
        == Ui::Answer::Yes;
}

} // namespace

cancella::cancella(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("cancella"));
    setWindowTitle(QStringLiteral("Cancellazione archivi"));

    Combo1 = listCombo("Combo1", 40, this);
    Combo2 = listCombo("Combo2", 4, this);
    command1 = Forms::NamedButton(QStringLiteral("OK"), "command1", this);
    Command2 = Forms::NamedButton(QStringLiteral("&Annulla"), "Command2", this);
    Forms::SetClosingButton(Command2);

    auto *grid = new QGridLayout;
    grid->addWidget(Forms::NamedControl<QLabel>(QStringLiteral("Azienda"), "Label1", this), 0, 0);
    grid->addWidget(Combo1, 0, 1);
    grid->addWidget(Forms::NamedControl<QLabel>(QStringLiteral("Anno di lavoro"), "Label2", this),
                    1, 0);
    grid->addWidget(Combo2, 1, 1);
    Forms::ContentAboveButtons(*this, grid, Forms::ButtonRow({command1, Command2}));

    connect(Combo1, &QComboBox::activated, this, &cancella::Combo1_Click);
    connect(command1, &QPushButton::clicked, this, &cancella::DeleteCompanyYear);
    connect(Command2, &QPushButton::clicked, this, &cancella::Command2_Click);
    // Leaving Combo1 also lists years, so a company name typed rather than picked gets its years
    // too.
    Forms::OnLeave(Combo1, [this] { ListCompanyYears(419); });
    Form_Load();
}

void cancella::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    resize(460, 160);
    Forms::CentreWindow(*this);
    m_companies = ListRegisteredCompanies(m_session);
    // The company in use is never offered.
    m_companies.removeAll(m_session.company.name);
    Combo1->addItems(m_companies);
    // No company starts selected, so Combo2 stays empty until one is chosen.
    Combo1->setCurrentIndex(-1);
}

void cancella::Combo1_Click()
{
    ListCompanyYears(418);
}

void cancella::ListCompanyYears(short position)
{
    // Without a company name Combo2 keeps whatever it listed before.
    if (Combo1->currentText().isEmpty())
        return;
    Combo2->clear();
    const auto company = FindCompanyByName(m_session, Combo1->currentText(), position);
    if (company)
        Combo2->addItems(ProbeWorkingYears(m_session.programFolder, company->first));
    // The first year is selected, or none when the company is not found or has no years.
    Combo2->setCurrentIndex(Combo2->count() > 0 ? 0 : -1);
}

void cancella::DeleteCompanyYear()
{
    const QString name = Combo1->currentText();
    const QString year = Combo2->currentText();
    if (name.isEmpty()) {
        refuse(QStringLiteral("Non è stata selezionata l'azienda"));
        return;
    }
    if (year.isEmpty()) {
        refuse(QStringLiteral("Non è stato selezionato l'anno"));
        return;
    }
    // Only what the lists offer may be deleted: a typed name or year could be
    // the company in use or a year of another company.
    ListCompanyYears(420);
    const auto company = FindCompanyByName(m_session, name, 0);
    if (!m_companies.contains(name) || !company) {
        refuse(QStringLiteral("L'azienda indicata non è nell'elenco"));
        return;
    }
    // Counted before the deletion: 1 means the year is the company's last, so the company goes
    // too; with years 2025 and 2026 listed, only the files of the chosen year are removed.
    const int listedYears = Combo2->count();
    if (Combo2->findText(year) < 0) {
        refuse(QStringLiteral("L'anno indicato non è nell'elenco"));
        // The refill replaced the edit text with the first year; this puts the entered year back
        // for the user to correct.
        Combo2->setEditText(year);
        return;
    }
    Combo2->setCurrentIndex(Combo2->findText(year));
    // Both questions default to No, and either No leaves every file in place.
    if (!confirmed(QStringLiteral("Confermare la cancellazione ?"))
        || !confirmed(QStringLiteral("Riconfermare la cancellazione. I dati saranno "
                                     "completamente persi.")))
        return;

    DeleteCompanyYearFiles(m_session, company->first, year);
    if (listedYears == 1)
        RemoveCompany(m_session, company->first, name);
    accept();
}

void cancella::Command2_Click()
{
    close();
}

} // namespace Archives
