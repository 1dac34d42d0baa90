#include "companyyearfixture.h"

#include "core/counters.h"
#include "core/registration.h"
#include "core/session.h"
#include "support/journallines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
        return JournalLineDescriptions(DataFileName(session, QStringLiteral("mc"), year));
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

// Another workstation restores a backup (renaming copies over the files)
// while this one keeps its files open: from the next proposal and the next
// registration on, this one works on the restored files, and nothing more
// reaches the ones they replaced.
TEST_F(RegistrationFilesTest, KeptFilesFollowFilesAnotherWorkstationRenamedOverThem)
{
    // The company-year alone has no program-wide files: they start empty.
    ASSERT_EQ(OpenOrCreateDataFile(session, session.companyFile, QStringLiteral("dataz"), 0, 0),
              Isam::StatusOk);
    ASSERT_EQ(OpenOrCreateDataFile(session, session.vatCodeFile, QStringLiteral("civa"), 0, 0),
              Isam::StatusOk);
    ASSERT_EQ(OpenDataFile(session, session.yearControlFile, QStringLiteral("ct"), 0),
              Isam::StatusOk);
    Session::RegistrationFiles &registration = session.registrationFiles;
    // Every file the session keeps open, each renamed over by the restore.
    const struct {
        QString code;
        Isam::File &file;
    } kept[] = {
        {QStringLiteral("dataz"), session.companyFile},
        {QStringLiteral("civa"), session.vatCodeFile},
        {QStringLiteral("ct"), session.yearControlFile},
        {QStringLiteral("pc"), session.accountFile},
        {QStringLiteral("pr"), session.counterFile},
        {QStringLiteral("mc"), registration.journal},
        {QStringLiteral("tt"), registration.entryRows},
        {QStringLiteral("dx"), registration.descriptions},
    };
    QStringList codes;
    for (const auto &k : kept)
        codes.append(k.code);
    const QStringList extensions{QStringLiteral(".ISM"), QStringLiteral(".ISD"),
                                 QStringLiteral(".ISF")};
    const auto diskFile = [&](const QString &code, const QString &extension) {
        return Isam::diskFileName(DataFileName(session, code), extension);
    };
    setCounter(QStringLiteral("prot1"), 6);
    ASSERT_EQ(registerOne(QStringLiteral("prima")), 1);
    const QString aside = folder.filePath(QStringLiteral("copia/"));
    ASSERT_TRUE(QDir().mkpath(aside));
    for (const QString &code : codes) {
        for (const QString &extension : extensions) {
            const QString file = diskFile(code, extension);
            ASSERT_TRUE(QFile::copy(file, aside + QFileInfo(file).fileName())) << file.toStdString();
        }
    }
    // Work after the backup.
    setCounter(QStringLiteral("prot1"), 12);
    ASSERT_EQ(registerOne(QStringLiteral("seconda")), 2);
    EXPECT_EQ(ReadCounter(session, QStringLiteral("prot1"), 0)->value, 12);
    for (const auto &k : kept)
        ASSERT_TRUE(k.file.isOpen()) << k.code.toStdString();
    // The files about to be replaced stay readable through these.
    QFile oldCounters(diskFile(QStringLiteral("pr"), QStringLiteral(".ISD")));
    QFile oldJournal(diskFile(QStringLiteral("mc"), QStringLiteral(".ISD")));
    ASSERT_TRUE(oldCounters.open(QIODevice::ReadOnly) && oldJournal.open(QIODevice::ReadOnly));
    const QByteArray countersBefore = oldCounters.readAll();
    const QByteArray journalBefore = oldJournal.readAll();

    OtherWorkstation restore(session, QStringList{QStringLiteral("replace"), aside} + codes);
    int exitCode = -1;
    ASSERT_EQ(restore.finish(&exitCode), QList<QByteArray>{"replaced"});
    ASSERT_EQ(exitCode, 0);

    EXPECT_EQ(ReadCounter(session, QStringLiteral("prot1"), 0)->value, 6);
    EXPECT_TRUE(session.counterFile.isCurrent());
    EXPECT_TRUE(session.accountFile.isCurrent());
    EXPECT_EQ(registerOne(QStringLiteral("terza")), 2);
    EXPECT_EQ(journalOf(session.workingYear), (QStringList{"prima", "terza"}));
    EXPECT_EQ(ReadCounter(session, QString(CounterName::JournalLines), 0)->value, 2);
    for (const auto &k : kept)
        EXPECT_TRUE(k.file.isCurrent()) << k.code.toStdString();
    ASSERT_TRUE(oldCounters.seek(0) && oldJournal.seek(0));
    EXPECT_EQ(oldCounters.readAll(), countersBefore);
    EXPECT_EQ(oldJournal.readAll(), journalBefore);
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
