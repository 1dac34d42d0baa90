/*
 * Tests saving company data. SaveCompanyData checks a typed name against the company in use and
 * the other companies, writes the record and updates the session's copy; REGDATI shows the record
 * and calls that save. The fixture reads the company in use and keeps its name, and each save
 * passes that name back as the one the window opened with. Because of this, saving the same name
 * again does not clash with the company itself.
 */
#include "tablesfixture.h"

#include "core/companyregistry.h"
#include "tables/REGDATI.h"
#include "tables/companydata.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Tables;

namespace {

class CompanyDataTest : public TablesTest {
protected:
    void SetUp() override
    {
        TablesTest::SetUp();
        ASSERT_TRUE(ReadCompanyInUse(session));
        openingName = session.company.name;
    }

    // Reads a company record straight from the company file by its code, failing the test if the
    // read does not succeed.
    CompanyRecord stored(const QString &code)
    {
        CompanyRecord record;
        EXPECT_EQ(ReadRecord(session.companyFile, Isam::PrimaryKey, Isam::GetOperation::Equal,
                             code, record),
                  Isam::StatusOk);
        return record;
    }

    QString openingName;
};

TEST_F(CompanyDataTest, RefusalsLeaveTheRegistryAndTheCompanyInUseAsTheyWere)
{
    // The company in use is the one stored under "AB"; its address must stay unchanged after every
    // refused save.
    const CompanyRecord before = stored("AB");
    struct Case {
        const char *name;
        QString typedName;
        CompanySaveResult result;
        const char *message;
    };
    // Names are compared without regard to case, so the lower-case name of "YY" is refused as
    // taken, just like the exact one.
    const QList<Case> cases{
        {"blanks only", QStringLiteral("   "), CompanySaveResult::NoName,
         "La ragione sociale non è stata inserita"},
        {"another company's name", stored("YY").name, CompanySaveResult::NameTaken,
         "Ragione sociale già registrata"},
        {"the same in other letters", stored("YY").name.toLower(), CompanySaveResult::NameTaken,
         "Ragione sociale già registrata"},
    };
    for (const Case &c : cases) {
        const CompanySaveResult result =
            SaveCompanyData(session, {c.typedName, "Via Roma 1", "Padova", "01234567890"},
                            openingName);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(CompanySaveRefusal(result).value_or(Refusal()).text, QString::fromUtf8(c.message))
            << c.name;
        EXPECT_EQ(session.company.name, openingName) << c.name;
        EXPECT_EQ(stored("AB").address, before.address) << c.name;
    }
}

TEST_F(CompanyDataTest, TheDemonstrationCompanyCannotBeChanged)
{
    // "YY" is the demonstration company. Once it is in use, even a save that keeps its own name is
    // refused, and its stored name stays.
    chooseCompany(QStringLiteral("YY"));
    ASSERT_TRUE(ReadCompanyInUse(session));
    const CompanySaveResult result =
        SaveCompanyData(session, {"Nuovo nome", "", "", ""}, session.company.name);
    EXPECT_EQ(result, CompanySaveResult::DemonstrationCompany);
    EXPECT_EQ(CompanySaveRefusal(result).value_or(Refusal()).text,
              "Non si possono variare i dati dell'azienda di prova");
    EXPECT_EQ(stored("YY").name, "Azienda di prova");
}

TEST_F(CompanyDataTest, SavesTheTextsAsTypedKeepingTheReservedFields)
{
    const CompanyRecord before = stored("AB");
    // A name that only starts another company's is not that company's.
    const QString name = QStringLiteral("  Azienda");
    // Name, address and VAT number are stored as typed, leading blanks included, and an empty city
    // stays empty.
    ASSERT_EQ(SaveCompanyData(session, {name, "Via Roma 1", QString(), "123"}, openingName),
              CompanySaveResult::Saved);
    const CompanyRecord after = stored("AB");
    EXPECT_EQ(after.name, name);
    EXPECT_EQ(after.address, "Via Roma 1");
    EXPECT_TRUE(after.city.isEmpty());
    EXPECT_EQ(after.vatNumber, "123");
    // The save keeps reserved5 and reserved6 from the stored record but leaves reserved7 empty.
    EXPECT_EQ(after.reserved5, before.reserved5);
    EXPECT_EQ(after.reserved6, before.reserved6);
    EXPECT_TRUE(after.reserved7.isEmpty());
    EXPECT_EQ(session.company.name, name);
    EXPECT_TRUE(reportedPositions().isEmpty());
}

TEST_F(CompanyDataTest, TheOpeningNameSavedAgainIsNoClash)
{
    EXPECT_EQ(SaveCompanyData(session, {openingName, "Via Po 2", "Torino", ""}, openingName),
              CompanySaveResult::Saved);
    EXPECT_EQ(stored("AB").city, "Torino");
}

TEST_F(CompanyDataTest, WindowShowsTheCompanyAndSavesIt)
{
    // Made on the heap with delete-on-close, so closing the window also disposes of it.
    auto *window = new REGDATI(session);
    window->setAttribute(Qt::WA_DeleteOnClose);
    EXPECT_EQ(window->Text1->text(), openingName);
    window->text3->setText("Vicenza");
    window->show();
    window->command1->click();
    EXPECT_EQ(stored("AB").city, "Vicenza");
    EXPECT_EQ(session.company.city, "Vicenza");
}

TEST_F(CompanyDataTest, WindowRefusalKeepsItOpenWithWhatWasTyped)
{
    REGDATI window(session);
    window.show();
    // The demonstration company's name is already registered, so the save is refused: a box titled
    // "Errore" appears, a beep sounds, and the window stays open with the typed text.
    window.Text1->setText("Azienda di prova");
    window.command1->click();
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes().first().title, "Errore");
    EXPECT_EQ(dialogs().beeps(), 1);
    EXPECT_EQ(window.Text1->text(), "Azienda di prova");
}

} // namespace
