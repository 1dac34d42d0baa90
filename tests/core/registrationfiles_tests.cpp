#include "companyyearfixture.h"

#include "core/registration.h"
#include "core/session.h"

namespace {

// The registration scope keeps "mc", "tt" and "dx" open in the session from
// one registration to the next: every registration must still land in the
// working year's files as they are on disk now.
class RegistrationFilesTest : public CompanyYearTest {
protected:
    // One registration of a line (no running totals), an entry row and a
    // remembered description; its number, 0 when it failed.
    qint32 registerOne(const QString &text)
    {
        Registration registration(session);
        if (!registration.isStarted())
            return 0;
        JournalLineRecord line = JournalLineRecord::fields().blank();
        line.accountCode = QStringLiteral("00060");
        line.debit = 10;
        line.description = text;
        registration.addJournalLine(line, {224, 225, 227}, Registration::RunningTotals::Untouched);
        EntryRowRecord row = EntryRowRecord::fields().blank();
        row.cell1 = text;
        registration.addEntryRow(row);
        registration.rememberDescription(text);
        return registration.commit(2001) ? registration.number() : 0;
    }

    // The descriptions of the journal lines of `year`'s "mc", in key order.
    QStringList journalOf(const QString &year)
    {
        QStringList descriptions;
        Isam::File journal;
        if (journal.open(DataFileName(session, QStringLiteral("mc"), year)) != Isam::StatusOk)
            return {QStringLiteral("(not opened)")};
        journal.beforeFirst(Isam::PrimaryKey);
        JournalLineRecord line;
        while (ReadRecord(journal, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), line)
               == Isam::StatusOk)
            descriptions.append(line.description);
        return descriptions;
    }

    int entryRowCount()
    {
        Isam::File rows;
        EXPECT_EQ(rows.open(DataFileName(session, QStringLiteral("tt"))), Isam::StatusOk);
        rows.beforeFirst(Isam::PrimaryKey);
        int count = 0;
        EntryRowRecord row;
        while (ReadRecord(rows, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), row)
               == Isam::StatusOk)
            ++count;
        return count;
    }

    void recreate(const QString &code)
    {
        const QString name = DataFileName(session, code);
        ASSERT_EQ(DeleteDataFile(name), Isam::StatusOk);
        const DataFileInfo *info = FindDataFile(code);
        ASSERT_EQ(Isam::create(name, info->keyLength, info->createOption, info->layout,
                               info->caselessKeys),
                  Isam::StatusOk);
    }
};

TEST_F(RegistrationFilesTest, FilesKeptOpenFollowTheDiskAndTheWorkingYear)
{
    const QString firstYear = session.workingYear;
    ASSERT_NE(registerOne(QStringLiteral("prima")), 0);
    ASSERT_NE(registerOne(QStringLiteral("seconda")), 0);
    EXPECT_EQ(journalOf(firstYear), (QStringList{"prima", "seconda"}));
    EXPECT_EQ(entryRowCount(), 2);

    // Replaced on disk (a restore, a re-creation): the next registration
    // writes into the file now under that name.
    recreate(QStringLiteral("mc"));
    recreate(QStringLiteral("tt"));
    ASSERT_NE(registerOne(QStringLiteral("terza")), 0);
    EXPECT_EQ(journalOf(firstYear), QStringList{"terza"});
    EXPECT_EQ(entryRowCount(), 1);

    // Another working year: its own files, the first year's left alone.
    const QString nextYear = QString::number(firstYear.toInt() + 1);
    session.counterFile.close();
    session.accountFile.close();
    folder.chooseCompany(QStringLiteral("AB"), nextYear);
    ASSERT_TRUE(folder.createCompanyYearFiles());
    ASSERT_EQ(session.counterFile.open(DataFileName(session, QStringLiteral("pr"))),
              Isam::StatusOk);
    ASSERT_EQ(session.accountFile.open(DataFileName(session, QStringLiteral("pc"))),
              Isam::StatusOk);
    ASSERT_NE(registerOne(QStringLiteral("anno dopo")), 0);
    EXPECT_EQ(journalOf(nextYear), QStringList{"anno dopo"});
    EXPECT_EQ(journalOf(firstYear), QStringList{"terza"});
    EXPECT_TRUE(reportedPositions().isEmpty());
}

TEST_F(RegistrationFilesTest, ClosingTheKeptFilesLeavesNothingHalfWritten)
{
    ASSERT_NE(registerOne(QStringLiteral("prima")), 0);
    EXPECT_TRUE(session.registrationFiles.journal.isOpen());
    session.registrationFiles.close();
    EXPECT_FALSE(session.registrationFiles.journal.isOpen());
    ASSERT_NE(registerOne(QStringLiteral("seconda")), 0);
    EXPECT_EQ(journalOf(session.workingYear), (QStringList{"prima", "seconda"}));
}

} // namespace
