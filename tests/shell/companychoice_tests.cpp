/*
 * Tests for choosing the company and working year: listing the companies held in the company file,
 * finding a company's year folders, the SCELTA window with its company and year combo boxes, and
 * applying a choice so the session holds that year's files. Before each test, the fixture creates
 * the program files and opens the session's company file. Each test makes the years it needs with
 * createYear. Message boxes and modal requests go through dialogs(), and the tests read back the
 * recorded texts and captions.
 */
#include "shellfixture.h"

#include "shell/SCELTA.h"
#include "shell/companychoice.h"

#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QPushButton>

using namespace Shell;

namespace {

// Fixture for the company-choice tests, with helpers to prepare the last-company file and to read
// results back.
class CompanyChoiceTest : public ShellTest {
protected:
    void SetUp() override
    {
        createProgramFiles();
        // ASSERT stops the test here if the company file cannot be opened, so no check runs
        // against a closed file.
        ASSERT_EQ(session().companyFile.open(folder.filePath("dataz")), Isam::StatusOk);
    }

    // Writes the bytes exactly as given to "www", the file read as the company of the last exit,
    // so a test controls the line ending and whatever follows a comma.
    void writeLastCompany(const QByteArray &content)
    {
        // QFile closes and flushes when it leaves scope, so the content is on disk when the helper
        // returns.
        QFile file(folder.filePath("www"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Counts the recorded boxes whose text equals text exactly; each comparison adds 0 or 1.
    int boxesWith(const QString &text)
    {
        int count = 0;
        for (const ShownBox &box : dialogs().boxes())
            count += box.text == text;
        return count;
    }

    qint32 counter(const QString &name)
    {
        CounterRecord record;
        // Exact-key lookup of the counter named name in the session's counter file.
        ReadRecord(session().counterFile, Isam::PrimaryKey, Isam::GetOperation::Equal, name, record);
        return record.value;
    }

    // The two company names in the created program files; the OK tests show that own belongs to
    // code AB and demo to code YY.
    const QString demo = QStringLiteral("Azienda di prova");
    const QString own = QStringLiteral("Azienda xxx (inserire i propri dati)");
};

TEST_F(CompanyChoiceTest, OffersOnlyTheTwoCompaniesInNameOrder)
{
    EXPECT_EQ(ListCompanies(session()), QStringList({demo, own}));
}

// Of the five AB years, 1989 and 2031 fall outside 1990 to 2030. The 2025 year belongs to YY, not
// AB. So only three years come back, in ascending order.
TEST_F(CompanyChoiceTest, ListsTheYearsWhoseControlFileExistsFrom1990To2030)
{
    for (const char *year : {"1989", "1990", "2024", "2030", "2031"})
        createYear("AB", year);
    createYear("YY", "2025");
    EXPECT_EQ(ProbeWorkingYears(folder.path(), "AB"), QStringList({"1990", "2024", "2030"}));
}

TEST_F(CompanyChoiceTest, PreselectsTheCompanyOfTheLastExit)
{
    // Only the text before the comma is compared with the company names, so "anything" is ignored
    // and demo is matched.
    writeLastCompany("Azienda di prova,anything\r\n");
    SCELTA window(session(), nullptr);
    EXPECT_EQ(window.Combo1->currentText(), demo);
    EXPECT_TRUE(dialogs().boxes().isEmpty());
}

TEST_F(CompanyChoiceTest, AMissingLastCompanyFileIsToldOnce)
{
    SCELTA window(session(), nullptr);
    // Without the file, no company is preselected (index -1), and one box reports the missing
    // file.
    EXPECT_EQ(window.Combo1->currentIndex(), -1);
    EXPECT_EQ(boxesWith("Non è stato trovato il file www"), 1);
}

TEST_F(CompanyChoiceTest, ChoosingACompanyListsItsYearsWithTheCalendarYearSelected)
{
    const QString thisYear = TestProgramFolder::currentYear();
    createYear("AB", "2020");
    createYear("AB", thisYear);
    createYear("AB", "2029");
    SCELTA window(session(), nullptr);
    window.Combo1->setCurrentIndex(window.Combo1->findText(own));
    // setCurrentIndex does not emit QComboBox::activated, so the signal is emitted by hand, as a
    // user's choice would be.
    emit window.Combo1->activated(window.Combo1->currentIndex());
    EXPECT_EQ(window.Combo2->count(), 3);
    EXPECT_EQ(window.Combo2->currentText(), thisYear);
}

// Unless the calendar year is 2001 or 2003, activation selects the latest year, 2003. Losing the
// focus keeps both entries but leaves no year selected.
TEST_F(CompanyChoiceTest, WithoutTheCalendarYearTheClickSelectsTheLatestAndTheFocusLossNone)
{
    createYear("AB", "2001");
    createYear("AB", "2003");
    SCELTA window(session(), nullptr);
    window.Combo1->setCurrentIndex(window.Combo1->findText(own));

    emit window.Combo1->activated(window.Combo1->currentIndex());
    EXPECT_EQ(window.Combo2->count(), 2);
    EXPECT_EQ(window.Combo2->currentText(), "2003");

    QFocusEvent focusLost(QEvent::FocusOut);
    QCoreApplication::sendEvent(window.Combo1, &focusLost);
    EXPECT_EQ(window.Combo2->count(), 2);
    EXPECT_EQ(window.Combo2->currentIndex(), -1);
}

TEST_F(CompanyChoiceTest, OkOpensTheYearFilesAndCountsTheChoices)
{
    createYear("AB", "2024");
    auto mainWindow = makeMainWindow();
    SCELTA window(session(), mainWindow.get());
    // setEditText puts text in the editable combos without choosing an item, so OK works from the
    // typed text alone.
    window.Combo1->setEditText(own);
    window.Combo2->setEditText("2024");
    window.command1->click();

    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(session().companyCode, "AB");
    EXPECT_EQ(session().workingYear, "2024");
    EXPECT_EQ(session().dateFieldTemplate, "__/__/2024");
    EXPECT_EQ(session().yearFirstDay, "01/01/2024");
    EXPECT_TRUE(session().counterFile.isOpen());
    EXPECT_TRUE(session().yearControlFile.isOpen());
    EXPECT_TRUE(session().accountFile.isOpen());
    EXPECT_EQ(mainWindow->Label4->text(), own);
    EXPECT_EQ(mainWindow->Label3->text(), "2024");
    // The first choice leaves the msgpub counter at 0; the second one below raises it to 1, so
    // each accepted choice adds one.
    EXPECT_EQ(counter("msgpub"), 0);

    // The year files are closed first, so the second choice starts from the same state as the
    // first.
    CloseCompanyYearFiles(session());
    EXPECT_EQ(ApplyCompanyChoice(session(), own, "2024").choiceCount, 1);
    EXPECT_EQ(counter("msgpub"), 1);
}

TEST_F(CompanyChoiceTest, TheInformationMessageComesWithTheCount150)
{
    createYear("YY", "2024");
    {
        Isam::File counters;
        ASSERT_EQ(counters.open(DataFileName(folder.path(), "2024", "YY", "pr")), Isam::StatusOk);
        // The counter starts at 149, so this choice takes it to 150; at that count the one MESSPUB
        // modal appears, is accepted, and the window still closes as accepted.
        WriteRecord(counters, QStringLiteral("msgpub"), CounterRecord{149, "1.0.1"},
                    Isam::PutMode::Write);
    }
    dialogs().scriptModal([](QDialog &d) { d.accept(); return int(QDialog::Accepted); });
    SCELTA window(session(), nullptr);
    window.Combo1->setEditText(demo);
    window.Combo2->setEditText("2024");
    window.command1->click();
    ASSERT_EQ(dialogs().requests().size(), 1);
    EXPECT_EQ(dialogs().requests().at(0).caption, "MESSPUB");
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(CompanyChoiceTest, AYearWithAFileMissingKeepsTheWindowAndOpensNothing)
{
    createYear("AB", "2024");
    // Removing only the account file of AB 2024 is enough to make the choice fail. The counter and
    // control files are also left closed afterwards, so no file stays open from a failed choice.
    ASSERT_EQ(DeleteDataFile(DataFileName(folder.path(), "2024", "AB", "pc")), Isam::StatusOk);
    SCELTA window(session(), nullptr);
    window.Combo1->setEditText(own);
    window.Combo2->setEditText("2024");
    window.command1->click();

    EXPECT_NE(window.result(), QDialog::Accepted);
    EXPECT_EQ(boxesWith("Archivi azienda non aperti"), 1);
    EXPECT_TRUE(session().companyCode.isEmpty());
    EXPECT_FALSE(session().counterFile.isOpen());
    EXPECT_FALSE(session().yearControlFile.isOpen());
    EXPECT_FALSE(session().accountFile.isOpen());
}

TEST_F(CompanyChoiceTest, RefusedChoices)
{
    createYear("AB", "2024");
    // An empty company name or an empty year is reported as nothing chosen, before any file is
    // tried.
    EXPECT_EQ(ApplyCompanyChoice(session(), QString(), "2024").result, ChoiceResult::NothingChosen);
    EXPECT_EQ(ApplyCompanyChoice(session(), own, QString()).result, ChoiceResult::NothingChosen);
    EXPECT_EQ(ApplyCompanyChoice(session(), "Azienda", "2024").result,
              ChoiceResult::ArchivesNotOpened);  // a prefix is not the name
    // AB has no 2023 folder, so that year's archives cannot be opened.
    EXPECT_EQ(ApplyCompanyChoice(session(), own, "2023").result, ChoiceResult::ArchivesNotOpened);
    EXPECT_TRUE(session().companyCode.isEmpty());
}

TEST_F(CompanyChoiceTest, TheLastCompanyIsReadUpToTheComma)
{
    // The written line gains a CRLF ending, but reading stops at the first comma, so a name that
    // contains a comma comes back cut short.
    ASSERT_TRUE(WriteLastCompany(folder.path(), "Rossi, Bianchi & C."));
    EXPECT_EQ(ReadLastCompany(folder.path()), std::optional<QString>("Rossi"));
    QFile file(folder.filePath("www"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Rossi, Bianchi & C.\r\n"));
}

} // namespace
