#include "genericentryfixture.h"
#include "journal/posting.h"
#include "support/shownsave.h"

#include "core/memories.h"
#include "core/registration.h"
#include "journal/genericrevision.h"
#include "support/faultcase.h"

#include <QRegularExpression>

using namespace Journal;
using Isam::FaultInjection::Operation;

namespace {

// Every record of a data file, key and fields, in key order.
using FileContents = QList<QPair<QString, Isam::Record>>;

FileContents contentsOf(const QString &baseName)
{
    FileContents contents;
    Isam::File file;
    if (file.open(baseName) != Isam::StatusOk)
        return contents;
    file.beforeFirst(Isam::PrimaryKey);
    Isam::Record record;
    QString key;
    while (file.get(Isam::PrimaryKey, Isam::GetOperation::Next, QString(), record, nullptr, &key)
           == Isam::StatusOk)
        contents.append({key, record});
    return contents;
}

// A three-line generic entry with a remembered description writes, in order:
// per line the "mc" counter, the line, and the totals of its entry, group and
// account level; then per row the "dati" counter and the row; then the memory.
const FaultCase FaultCases[] = {
    {"first line counter", "pr", Operation::Insert, 0},
    {"first line", "mc", Operation::Insert, 0},
    {"third line", "mc", Operation::Insert, 2},
    {"entry totals", "pc", Operation::Rewrite, 0},
    {"group totals", "pc", Operation::Rewrite, 1},
    {"account level totals", "pc", Operation::Rewrite, 2},
    {"last line's account level", "pc", Operation::Rewrite, 8},
    {"entry row counter", "pr", Operation::Insert, 3},
    {"second entry row", "tt", Operation::Insert, 1},
    {"description memory", "dx", Operation::Insert, 0},
    {"commit of the journal", "mc", Operation::Commit, 0},
    {"commit of the chart", "pc", Operation::Commit, 0},
};

class RegistrationFaultTest : public GenericEntryTest,
                              public ::testing::WithParamInterface<FaultCase> {
protected:
    void TearDown() override
    {
        Isam::FaultInjection::clear();
        GenericEntryTest::TearDown();
    }

    // How many record-manager failures the user was shown.
    int fileReports()
    {
        int reports = 0;
        for (const ShownBox &box : dialogs().boxes())
            reports += box.text.contains(QStringLiteral("Posizione:")) ? 1 : 0;
        return reports;
    }

    QList<FileContents> everyFile()
    {
        QList<FileContents> all;
        for (const char *code : {"mc", "tt", "pc", "pr", "dx"})
            all.append(contentsOf(DataFileName(session, QString::fromLatin1(code))));
        return all;
    }

    GenericEntry threeLines()
    {
        GenericEntry e = entry(QStringLiteral("15/03/2024"),
                               {{QStringLiteral("Spese varie"), QStringLiteral("marzo"), 150, 0},
                                {QStringLiteral("Cassa"), QString(), 0, 50},
                                {QStringLiteral("Banca & C."), QString(), 0, 100}});
        e.description = QStringLiteral("Spese di marzo");
        return e;
    }
};

} // namespace

TEST_P(RegistrationFaultTest, FailureAtAnyStepLeavesEveryFileAsItWasAndIsToldOnce)
{
    const FaultCase &c = GetParam();
    setCounter(QStringLiteral("mc"), 20);
    // A registration already there, so that "as before" is not just "empty".
    GenericEntry first = threeLines();
    first.description = QStringLiteral("Prima");
    ASSERT_EQ(ShownSave(SaveGenericEntry(session, first)), 21);
    const QList<FileContents> before = everyFile();
    dialogs().clear();

    Isam::FaultInjection::failNext(QString::fromLatin1(c.file), c.operation, Isam::StatusDiskFull,
                                   c.skip);
    GenericEntry e = threeLines();
    EXPECT_EQ(ShownSave(SaveGenericEntry(session, e)), std::nullopt);
    EXPECT_EQ(Isam::FaultInjection::pending(), 0) << "the fault was never reached";
    // One report: the status's own box, then the failed call's.
    EXPECT_EQ(fileReports(), 1);
    EXPECT_TRUE(dialogs().boxes()[0].text.contains(QStringLiteral("DISCO PIENO")));
    EXPECT_EQ(everyFile(), before);

    // Nothing is left half done: the next registration takes the next number.
    dialogs().clear();
    GenericEntry again = threeLines();
    EXPECT_EQ(ShownSave(SaveGenericEntry(session, again)), 24);
    EXPECT_TRUE(dialogs().boxes().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Steps, RegistrationFaultTest, ::testing::ValuesIn(FaultCases),
                         [](const auto &info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z]")), QString());
                             return name.toStdString();
                         });

// A registration abandoned halfway (an early return, an exception) is undone.
TEST_F(GenericEntryTest, RegistrationNotCommittedLeavesNothing)
{
    const qint32 before = counterValue(QStringLiteral("mc"));
    {
        Registration registration(session);
        ASSERT_TRUE(registration.isStarted());
        JournalRegistration header{QString(EntryKind::GenericEntry), registration.number(),
                                   QDate(2024, 3, 15), QString(), QDate(), QString(), QString()};
        EXPECT_NE(registration.addJournalLine(JournalLine(header, Cash, 10, 0, QString())), 0);
    }
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_EQ(totals(Cash), Totals{});
    EXPECT_EQ(counterValue(QStringLiteral("mc")), before);
    // The counter lock went with it.
    Registration next(session);
    EXPECT_TRUE(next.isStarted());
}

namespace {

class RevisionLoadTest : public RegistrationFaultTest {};

} // namespace

// The accounts are found again by their codes, under their current names.
TEST_F(RevisionLoadTest, RenamedAccountIsShownUnderItsCurrentName)
{
    GenericEntry e = threeLines();
    ASSERT_EQ(ShownSave(SaveGenericEntry(session, e)), 1);
    AccountRecord cash;
    ASSERT_EQ(ReadRecord(session.accountFile, Isam::PrimaryKey, Isam::GetOperation::Equal, Cash,
                         cash),
              Isam::StatusOk);
    cash.description = QStringLiteral("Cassa contanti");
    ASSERT_EQ(WriteRecord(session.accountFile, Cash, cash, Isam::PutMode::Update), Isam::StatusOk);

    const std::optional<GenericEntry> opened =
        ShownOpen(OpenGenericEntryRevision(session, QStringLiteral("1")));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->rows[1],
              (EntryGridRow{QStringLiteral("Cassa contanti"), QString(), 0, 50}));
    EXPECT_TRUE(journalLines().isEmpty());
    // And it can be posted again as it was loaded.
    GenericEntry revised = *opened;
    EXPECT_EQ(ShownSave(SaveRevisedGenericEntry(session, revised)), 4);
    EXPECT_EQ(totals(Cash), (Totals{0, 50, -50}));
}

// An account that can no longer be posted to: the registration stays whole.
TEST_F(RevisionLoadTest, UnresolvableAccountDeletesNothing)
{
    GenericEntry e = threeLines();
    ASSERT_EQ(ShownSave(SaveGenericEntry(session, e)), 1);
    ASSERT_EQ(session.accountFile.remove(Bank), Isam::StatusOk);
    const QList<FileContents> withoutBank = everyFile();
    dialogs().clear();

    EXPECT_EQ(ShownOpen(OpenGenericEntryRevision(session, QStringLiteral("1"))), std::nullopt);
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_TRUE(dialogs().boxes()[0].text.contains(QStringLiteral("non può essere revisionata")));
    EXPECT_EQ(everyFile(), withoutBank);
    EXPECT_EQ(journalLines().size(), 3);
}

// A deletion that fails halfway leaves the registration as it was.
TEST_F(RevisionLoadTest, FailedDeletionLeavesTheRegistration)
{
    GenericEntry e = threeLines();
    ASSERT_EQ(ShownSave(SaveGenericEntry(session, e)), 1);
    const QList<FileContents> before = everyFile();
    dialogs().clear();
    Isam::FaultInjection::failNext(QStringLiteral("mc"), Operation::Delete, Isam::StatusDiskError,
                                   2);
    EXPECT_EQ(ShownOpen(OpenGenericEntryRevision(session, QStringLiteral("1"))), std::nullopt);
    EXPECT_EQ(fileReports(), 1);
    EXPECT_EQ(everyFile(), before);
}

// A failed commit, and a file that cannot join a transaction, are reported at
// the position of the call that met them, never at 0.
TEST_F(GenericEntryTest, FailuresOfTheCommitAndOfAJoinTellTheirOwnPosition)
{
    Isam::FaultInjection::failNext(QStringLiteral("mc"), Isam::FaultInjection::Operation::Commit,
                                   Isam::StatusDiskFull, 0);
    GenericEntry e = entry(QStringLiteral("15/03/2024"),
                           {{QStringLiteral("Spese varie"), QString(), 150, 0},
                            {QStringLiteral("Cassa"), QString(), 0, 150}});
    EXPECT_EQ(ShownSave(SaveGenericEntry(session, e)), std::nullopt);
    Isam::FaultInjection::clear();
    ASSERT_FALSE(dialogs().boxes().isEmpty());
    EXPECT_TRUE(dialogs().boxes().last().text.contains(QRegularExpression(QStringLiteral("Posizione: +2001$"))))
        << dialogs().boxes().last().text.toStdString();
    dialogs().clear();

    // One file more than a transaction takes: its join is what fails.
    FileTransaction transaction(session);
    const char *codes[] = {"mc", "tt", "ia", "iv", "ic", "sd", "sf", "st", "dx", "nx", "is"};
    for (const char *code : codes)
        ASSERT_NE(transaction.open(QString::fromLatin1(code), 1), nullptr) << code;
    EXPECT_EQ(transaction.open(QStringLiteral("si"), 4321), nullptr);
    ASSERT_FALSE(dialogs().boxes().isEmpty());
    EXPECT_TRUE(dialogs().boxes().last().text.contains(QRegularExpression(QStringLiteral("Posizione: +4321$"))))
        << dialogs().boxes().last().text.toStdString();
    EXPECT_FALSE(transaction.commit(1));
}
