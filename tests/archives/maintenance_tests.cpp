/*
 * Tests of maintenance: rebuilding the chart and its indexes (VALL2, RebuildProgressLines,
 * RewriteChartFile), deleting a company's year (cancella), the write speed lists, and a disc
 * backup with no writer present. ChartRebuildTest breaks an index by writing bytes straight into
 * the database file, then checks that the rebuild mends it. DeletionTest gives company "YY" files
 * for the previous year as well, so there are two years to choose between. The window tests script
 * answers in advance and then click OK.
 */
#include "discbackupfixture.h"

#include "archives/BACK1.h"
#include "archives/VALL2.h"
#include "archives/cancella.h"
#include "archives/chartrebuild.h"
#include "core/datafiles.h"
#include "core/records/accountrecord.h"
#include "core/textfiles.h"
#include "platform/disc/discwriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

using namespace Archives;

namespace {

class ChartRebuildTest : public ArchiveTest {
protected:
    AccountRecord account(const QString &code)
    {
        // EXPECT rather than ASSERT, so a missing account is reported and a default record is
        // returned.
        AccountRecord record;
        EXPECT_EQ(ReadRecord(session().accountFile, Isam::PrimaryKey, Isam::GetOperation::Equal,
                             code, record),
                  Isam::StatusOk);
        return record;
    }

    // Overwrites the root page of the chart's description index, as a damaged
    // disk would: reads through that index fail, the records themselves are whole.
    void damageDescriptionIndex()
    {
        // Closed so the file can be changed underneath it; it is reopened at the end.
        session().accountFile.close();
        const QString path = Isam::diskFileName(yearFile("pc"), ".ISD");
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        sqlite3_stmt *query = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name='index1'", -1, &query,
                           nullptr);
        ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
        // Pages are numbered from 1, so the page begins at (rootPage − 1) × pageSize: root page 3
        // with 4096-byte pages starts at byte 8192.
        const int rootPage = sqlite3_column_int(query, 0);
        sqlite3_finalize(query);
        sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &query, nullptr);
        sqlite3_step(query);
        const int pageSize = sqlite3_column_int(query, 0);
        sqlite3_finalize(query);
        // Moves the write-ahead log into the main file and ends WAL mode, so the page overwritten
        // below is the copy SQLite reads, not a newer one still in the log.
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE", nullptr,
                     nullptr, nullptr);
        sqlite3_close(db);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(qint64(rootPage - 1) * pageSize);
        // The whole root page is filled with 0xff bytes, while the table pages stay whole.
        file.write(QByteArray(pageSize, '\xff'));
        file.close();
        ASSERT_EQ(session().accountFile.open(yearFile("pc")), Isam::StatusOk);
    }

    Isam::Status findByDescription(const QString &description)
    {
        AccountRecord record;
        // Reads through key 1, where the primary key reads stay unaffected.
        return ReadRecord(session().accountFile, 1, Isam::GetOperation::Equal, description, record);
    }
};

TEST_F(ChartRebuildTest, ProgressLinesNameTheTenFiles)
{
    const QStringList lines = RebuildProgressLines(session());
    // Ten lines, the year's chart first and the shared "cpag" file last.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.first(), "OK archivio " + yearFile("pc") + ".isd");
    EXPECT_EQ(lines.last(), "OK archivio " + folder.filePath("cpag") + ".isd");
}

TEST_F(ChartRebuildTest, RebuildRepairsTheIndexesAndPutsBackPredefinedEntries)
{
    AccountRecord cash = account(QStringLiteral("00025"));
    // The rebuild keeps four decimals of the opening balance (12.345678 becomes 12.3457) but
    // leaves the progressive debit exact.
    cash.openingBalance = 12.345678;
    cash.progressiveDebit = 1.234567;
    ASSERT_EQ(WriteRecord(session().accountFile, QStringLiteral("00025"), cash, Isam::PutMode::Update),
              Isam::StatusOk);
    ASSERT_EQ(session().accountFile.remove(QStringLiteral("00011")), Isam::StatusOk);
    // Of the two deleted accounts, 00011 comes back as "Iva acquisti" and 00007 stays gone.
    ASSERT_EQ(session().accountFile.remove(QStringLiteral("00007")), Isam::StatusOk);
    damageDescriptionIndex();
    EXPECT_NE(findByDescription(QStringLiteral("Iva vendite")), Isam::StatusOk);

    VALL2 window(session());
    // No pause before the first line, so the test does not wait.
    window.firstLinePause = 0;
    window.command1->click();

    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes().first().text, "La ricostruzione degli indici è stata effettuata");
    EXPECT_EQ(window.List1->count(), 10);
    ASSERT_TRUE(session().accountFile.isOpen());
    EXPECT_EQ(findByDescription(QStringLiteral("Iva vendite")), Isam::StatusOk);
    const AccountRecord rebuilt = account(QStringLiteral("00025"));
    EXPECT_EQ(rebuilt.openingBalance, 12.3457);
    EXPECT_EQ(rebuilt.progressiveDebit, 1.234567);
    EXPECT_EQ(account(QStringLiteral("00011")).description, "Iva acquisti");
    AccountRecord agents;
    EXPECT_EQ(ReadRecord(session().accountFile, Isam::PrimaryKey, Isam::GetOperation::Equal,
                         QStringLiteral("00007"), agents),
              Isam::StatusNotFound);
    // The rebuild leaves the session's other files open.
    EXPECT_TRUE(session().companyFile.isOpen());
    EXPECT_TRUE(session().yearControlFile.isOpen());
}

TEST_F(ChartRebuildTest, FailedCopyLeavesTheChartAsItWas)
{
    // A "temppc" that cannot be created: a folder stands in its way.
    session().accountFile.close();
    const QByteArray before = dumpDatabase(Isam::diskFileName(yearFile("pc"), ".ISD"));
    // A folder named "temppc.ISD" blocks the copy; the chart's dump must not change.
    QDir(folder.path()).mkdir(QStringLiteral("temppc.ISD"));
    const QStringList failures = RewriteChartFile(session());
    EXPECT_FALSE(failures.isEmpty());
    EXPECT_EQ(dumpDatabase(Isam::diskFileName(yearFile("pc"), ".ISD")), before);
}

class DeletionTest : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        const QString year = session().workingYear;
        // The year before the working one, e.g. "2026" gives "2025".
        previousYear = QString::number(year.toInt() - 1);
        ASSERT_TRUE(CreateCompanyYearFiles(session(), previousYear, QStringLiteral("YY")));
    }

    void choose(cancella &window, const QString &company, const QString &year)
    {
        const int row = window.Combo1->findText(company);
        ASSERT_GE(row, 0);
        window.Combo1->setCurrentIndex(row);
        // setCurrentIndex does not emit activated, so the signal is raised by hand, as a user's
        // choice would raise it.
        window.Combo1->activated(row);
        // The year is set after the company has been activated.
        window.Combo2->setCurrentText(year);
    }

    QString previousYear;
};

TEST_F(DeletionTest, CompanyInUseIsNotOffered)
{
    cancella window(session());
    // The company in use is not offered, so it cannot be deleted from here.
    EXPECT_EQ(window.Combo1->findText(session().company.name), -1);
    EXPECT_GE(window.Combo1->findText(QStringLiteral("Azienda di prova")), 0);
}

TEST_F(DeletionTest, OneOfTwoYearsGoesAndTheCompanyStays)
{
    cancella window(session());
    choose(window, QStringLiteral("Azienda di prova"), previousYear);
    // Two Yes answers, one for each confirmation the deletion asks for.
    dialogs().scriptAnswer(Ui::Answer::Yes);
    dialogs().scriptAnswer(Ui::Answer::Yes);
    window.command1->click();

    const QString thisYear = session().workingYear;
    EXPECT_FALSE(Isam::exists(DataFileName(folder.path(), previousYear, "YY", "mc")));
    EXPECT_FALSE(Isam::exists(DataFileName(folder.path(), previousYear, "YY", "ct")));
    EXPECT_TRUE(Isam::exists(DataFileName(folder.path(), thisYear, "YY", "mc")));
    CompanyRecord demo;
    ReadRecord(session().companyFile, Isam::PrimaryKey, Isam::GetOperation::Equal, "YY", demo);
    EXPECT_EQ(demo.name, "Azienda di prova");
}

TEST_F(DeletionTest, LastYearTakesTheCompanyWithIt)
{
    const QString thisYear = session().workingYear;
    // With the previous year's "ct" file gone, this year is YY's only year, and its "YYnx" company
    // file should go with it.
    ASSERT_EQ(Isam::kill(DataFileName(folder.path(), previousYear, "YY", "ct")), Isam::StatusOk);
    ASSERT_EQ(Isam::create(folder.filePath("YYnx"), 10, 0, "$,$,$,$,#,#"), Isam::StatusOk);
    cancella window(session());
    choose(window, QStringLiteral("Azienda di prova"), thisYear);
    dialogs().scriptAnswer(Ui::Answer::Yes);
    dialogs().scriptAnswer(Ui::Answer::Yes);
    window.command1->click();

    EXPECT_FALSE(Isam::exists(DataFileName(folder.path(), thisYear, "YY", "pc")));
    EXPECT_FALSE(Isam::exists(folder.filePath("YYnx")));
    CompanyRecord freed;
    ASSERT_EQ(ReadRecord(session().companyFile, Isam::PrimaryKey, Isam::GetOperation::Equal, "YY",
                         freed),
              Isam::StatusOk);
    // The company record stays but is emptied, with reserved5 at 1 and reserved6 at 0.
    EXPECT_TRUE(freed.name.isEmpty());
    EXPECT_EQ(freed.reserved5, 1);
    EXPECT_EQ(freed.reserved6, 0);
}

TEST_F(DeletionTest, RefusalsDeleteNothing)
{
    cancella window(session());
    // Nothing is chosen yet.
    window.command1->click();
    EXPECT_EQ(dialogs().boxes().last().text, "Non è stata selezionata l'azienda");

    choose(window, QStringLiteral("Azienda di prova"), previousYear);
    // Answering No to the confirmation keeps the files.
    dialogs().scriptAnswer(Ui::Answer::No);
    window.command1->click();
    EXPECT_TRUE(Isam::exists(DataFileName(folder.path(), previousYear, "YY", "mc")));

    // A typed year that is not listed for the company.
    window.Combo2->setEditText(QStringLiteral("1999"));
    window.command1->click();
    EXPECT_EQ(dialogs().boxes().last().text, "L'anno indicato non è nell'elenco");
    // Typing the company in use, which is not in the list, is refused as well.
    window.Combo1->setEditText(session().company.name);
    window.command1->click();
    EXPECT_EQ(dialogs().boxes().last().text, "L'azienda indicata non è nell'elenco");
    EXPECT_TRUE(Isam::exists(DataFileName(folder.path(), session().workingYear, "AB", "mc")));
}

TEST(WriteSpeeds, FollowTheFastestSpeed)
{
    EXPECT_EQ(WriteSpeedEntries(10), QStringList({"10x", "6x", "2x", "1x"}));
    EXPECT_EQ(WriteSpeedEntries(7), QStringList({"7x", "3x", "2x", "1x"}));
    EXPECT_EQ(WriteSpeedEntries(5), QStringList({"5x", "1x"}));
    EXPECT_EQ(WriteSpeedEntries(4), QStringList({"4x", "2x", "1x"}));
    EXPECT_EQ(WriteSpeedEntries(1), QStringList({"1x"}));
    // A top speed of 0 gives the single entry "Default"; 48 gives fourteen entries starting at
    // "48x".
    EXPECT_EQ(WriteSpeedEntries(0), QStringList({"Default"}));
    EXPECT_EQ(WriteSpeedEntries(48).first(), "48x");
    EXPECT_EQ(WriteSpeedEntries(48).size(), 14);
}

TEST_F(DiscBackupTest, NoWriterIsSaidBeforeAnythingIsWritten)
{
    BACK1 window(session());
    // `drives` is empty, so no device is listed and no writer index is chosen.
    EXPECT_EQ(window.cboDevices->count(), 0);
    EXPECT_EQ(window.SelectedWriterIndex, -1);
    // Ticking Check4 disables Check1.
    window.Check4->click();
    EXPECT_FALSE(window.Check1->isEnabled());
    window.command1->click();
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes().first().text,
              "Non esiste, o non è stato selezionato, un masterizzatore supportato");
    // No record of a last backup is written.
    EXPECT_FALSE(QFile::exists(LastBackupFileName(session())));
}

TEST(DiscWriter, MachineWithoutDrivesListsNone)
{
    // The machine's real writer: the test is skipped where a drive exists, and with none, choosing
    // and starting both fail.
    const std::unique_ptr<Disc::Writer> writer = Disc::createSystemWriter();
    ASSERT_TRUE(writer);
    if (!writer->writers().isEmpty())
        GTEST_SKIP() << "this machine has a disc writer";
    EXPECT_FALSE(writer->chooseWriter(0));
    EXPECT_FALSE(writer->startWrite());
}

} // namespace
