/*
 * Tests for leaving the program. BackupReminderQuestion decides from the last-backup marker,
 * today's date and a day limit whether to ask for a backup. ExitProgram may ask about open
 * windows, then about a backup. It then either keeps running, or closes the session's files,
 * writes the company name to "www" and calls the quit callback. The fixture opens five session
 * files for AB 2024, sets today to 10/03/2024 and the reminder to 7 days, and registers only a
 * journal view window.
 */
#include "shellfixture.h"

#include "core/errorreport.h"
#include "shell/exitroutine.h"

#include <QFile>
#include <QMdiArea>

using namespace Shell;

namespace {

// The question is asked when the days elapsed from the marker to today are at least the limit. For
// example, 20/03 against 10/03 is -10 days: below a limit of 0, but not below -20. 2024 is a leap
// year, so 28/02 to 01/03 is 2 days.
TEST(BackupReminder, DecisionTable)
{
    struct Case {
        std::optional<QString> marker;
        const char *today;
        int days;
        bool asks;
    };
    const Case cases[] = {
        {"10/03/2024", "10/03/2024", 0, true},   // 0 days is at least 0
        {"04/03/2024", "10/03/2024", 7, false},  // 6 days
        {"03/03/2024", "10/03/2024", 7, true},   // 7 days
        {"20/03/2024", "10/03/2024", 0, false},  // a date after today
        {"20/03/2024", "10/03/2024", -20, true},
        {"28/02/2024", "01/03/2024", 2, true},   // across 29 February
    };
    for (const Case &c : cases) {
        const auto question = BackupReminderQuestion(c.marker, c.today, c.days);
        EXPECT_EQ(question.has_value(), c.asks) << c.marker->toStdString() << " " << c.days;
        if (question) {
            EXPECT_EQ(*question, "L'ultimo backup degli archivi è stato effettuato il " + *c.marker
                                     + ". Effettuarlo ora?");
        }
    }
    // A missing marker, a non-date and an impossible date all give the "never made" question,
    // whatever the limit.
    for (const std::optional<QString> &marker :
         {std::optional<QString>(), std::optional<QString>("ieri"), std::optional<QString>("31/02/2024")}) {
        EXPECT_EQ(BackupReminderQuestion(marker, "10/03/2024", 9999),
                  std::optional<QString>("Il backup degli archivi non è stato mai effettuato. "
                                         "Effettuarlo ora?"));
    }
}

// Fixture for the exit tests: one company year with its files open and a main window that shows
// its company.
class ExitTest : public ShellTest {
protected:
    void SetUp() override
    {
        createProgramFiles();
        createYear("AB", "2024");
        folder.chooseCompany("AB", "2024");
        Session &s = session();
        s.today = "10/03/2024";
        s.parameters.backupReminderDays = 7;
        ASSERT_EQ(s.companyFile.open(folder.filePath("dataz")), Isam::StatusOk);
        ASSERT_EQ(s.vatCodeFile.open(folder.filePath("civa")), Isam::StatusOk);
        ASSERT_EQ(s.yearControlFile.open(DataFileName(s, "ct")), Isam::StatusOk);
        ASSERT_EQ(s.accountFile.open(DataFileName(s, "pc")), Isam::StatusOk);
        ASSERT_EQ(s.counterFile.open(DataFileName(s, "pr")), Isam::StatusOk);
        // The archives windows are not there yet: only a journal view to leave open.
        WindowRegistry registry;
        registry.add("VMC", windowFactory<StandInWindow>());
        window = makeMainWindow(registry);
        CompanyRecord company;
        company.name = "Azienda xxx (inserire i propri dati)";
        // The company name shown here is the one later expected in "www".
        window->ShowCompanyChoice("2024", company);
        window->show();
    }

    // Writes the last-backup marker exactly as given, with or without a line ending.
    void writeMarker(const QByteArray &line)
    {
        QFile file(LastBackupFileName(session()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(line);
    }

    // The callback counts quits instead of ending the application.
    void exitProgram() { ExitProgram(*window, session(), [this] { ++quits; }); }

    // The activity log exists only after something has been logged.
    bool logged() { return QFile::exists(ActivityLogFileName(session())); }

    std::unique_ptr<MDIForm1> window;
    int quits = 0;
};

TEST_F(ExitTest, WithARecentBackupClosesTheFilesAndRemembersTheCompany)
{
    // 09/03 is 1 day before today, under the 7-day limit, so no question is asked. The five files
    // are closed, and the company name is saved with a CRLF ending.
    writeMarker("09/03/2024\r\n");
    exitProgram();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(folder.dialogs->boxes().isEmpty());
    EXPECT_FALSE(session().companyFile.isOpen());
    EXPECT_FALSE(session().vatCodeFile.isOpen());
    EXPECT_FALSE(session().yearControlFile.isOpen());
    EXPECT_FALSE(session().accountFile.isOpen());
    EXPECT_FALSE(session().counterFile.isOpen());
    QFile www(folder.filePath("www"));
    ASSERT_TRUE(www.open(QIODevice::ReadOnly));
    EXPECT_EQ(www.readAll(), QByteArray("Azienda xxx (inserire i propri dati)\r\n"));
}

TEST_F(ExitTest, OpenWindowsAskFirstAndNoKeepsEverything)
{
    // b1 leaves a child window open, so the first question concerns the open windows. It defaults
    // to No, and answering No leaves the files open and does not quit.
    window->RunMenuCommand("b1");
    folder.dialogs->scriptAnswer(Ui::Answer::No);
    exitProgram();
    EXPECT_EQ(quits, 0);
    ASSERT_EQ(folder.dialogs->boxes().size(), 1);
    const ShownBox &box = folder.dialogs->boxes().at(0);
    EXPECT_EQ(box.text, "Le finestre non risultano tutte chiuse. Terminare il programma.");
    EXPECT_EQ(box.defaultAnswer, Ui::Answer::No);
    EXPECT_EQ(box.beepsBefore, 1);
    EXPECT_TRUE(session().companyFile.isOpen());

    // Without a line ending, the marker 09/03 still reads as recent, so answering Yes quits with
    // no backup question.
    writeMarker("09/03/2024");
    folder.dialogs->scriptAnswer(Ui::Answer::Yes);
    exitProgram();
    EXPECT_EQ(quits, 1);
}

TEST_F(ExitTest, DecliningADueBackupIsLogged)
{
    // 01/03 is 9 days back, at least 7, so the question appears with the title "Attenzione" and
    // Yes as the default. Declining still quits and writes the log.
    writeMarker("01/03/2024");
    folder.dialogs->scriptAnswer(Ui::Answer::No);
    exitProgram();
    EXPECT_EQ(quits, 1);
    ASSERT_EQ(folder.dialogs->boxes().size(), 1);
    const ShownBox &box = folder.dialogs->boxes().at(0);
    EXPECT_EQ(box.text, "L'ultimo backup degli archivi è stato effettuato il 01/03/2024. "
                        "Effettuarlo ora?");
    EXPECT_EQ(box.title, "Attenzione");
    EXPECT_EQ(box.defaultAnswer, Ui::Answer::Yes);
    EXPECT_TRUE(logged());
}

TEST_F(ExitTest, DecliningABackupNeverMadeIsNotLogged)
{
    // With no marker the "never made" question appears; declining it quits without logging.
    folder.dialogs->scriptAnswer(Ui::Answer::No);
    exitProgram();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(logged());
}

TEST_F(ExitTest, ChoosingTheBackupKeepsTheProgramRunning)
{
    // Answering Yes with no backup window registered shows a second box saying it is not yet
    // available. The program keeps running, its files stay open, and "www" is not written.
    folder.dialogs->scriptAnswer(Ui::Answer::Yes);
    exitProgram();
    EXPECT_EQ(quits, 0);
    ASSERT_EQ(folder.dialogs->boxes().size(), 2);
    EXPECT_TRUE(folder.dialogs->boxes().at(1).text.contains("non è ancora disponibile"));
    EXPECT_TRUE(session().companyFile.isOpen());
    EXPECT_FALSE(QFile::exists(folder.filePath("www")));
}

TEST_F(ExitTest, ChoosingTheBackupOpensTheBackupWindowWhenThereIsOne)
{
    // With standInRegistry, answering Yes requests the BACK1 modal instead; it is rejected, and
    // the program still does not quit.
    window = makeMainWindow(standInRegistry());
    folder.dialogs->scriptAnswer(Ui::Answer::Yes);
    folder.dialogs->scriptModal([](QDialog &) { return int(QDialog::Rejected); });
    exitProgram();
    EXPECT_EQ(quits, 0);
    ASSERT_EQ(folder.dialogs->requests().size(), 1);
    EXPECT_EQ(folder.dialogs->requests().at(0).caption, "BACK1");
}

} // namespace
