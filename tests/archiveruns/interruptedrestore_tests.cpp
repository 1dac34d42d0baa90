// A restore that stops halfway while another workstation goes on working, and
// the folder's lock file taken away or replaced under a restore: nothing a
// workstation is told it saved is ever missing, and the books it saves into
// are one whole set.
#include "archives/archivefixture.h"
#include "archiveruns/otherworkstation.h"
#include "support/filestate.h"

#include "archives/backup.h"
#include "archives/restore.h"
#include "core/numbers.h"
#include "core/datafiles.h"
#include "core/records/accountrecord.h"
#include "core/records/counterrecord.h"
#include "core/records/journalrecords.h"
#include "core/records/vatrecords.h"
#include "platform/isam/folderlock.h"
#include "platform/isam/folderswap.h"

#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QSet>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace Archives;

namespace {

const QByteArray RestoreElsewhere = "refused È in corso un ripristino degli archivi da un'altra "
                                    "postazione";

// What the books of the company-year in `folder` hold, read from its files.
struct Books {
    QMap<int, JournalLineRecord> lines;   // by line key
    QMap<int, ReceiptsVatRecord> receiptsVat;
    QMap<QString, AccountRecord> chart;
    QMap<QString, qint32> counters;
    int lastEntryRow = 0;
    bool opened = true;

    static Books of(const QString &folder, const QString &year)
    {
        Books books;
        const QString programFolder = QDir(folder).path() + QLatin1Char('/');
        const auto name = [&](const char *code) {
            return DataFileName(programFolder, year, QStringLiteral("AB"),
                                QString::fromLatin1(code));
        };
        const auto read = [&](const char *code, auto record, auto keep) {
            Isam::File file;
            if (const Isam::Status status = file.open(name(code)); status != Isam::StatusOk) {
                ADD_FAILURE() << code << " not opened: " << status;
                books.opened = false;
                return;
            }
            file.beforeFirst(Isam::PrimaryKey);
            QString key;
            while (ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), record,
                              &key)
                   == Isam::StatusOk)
                keep(key, record);
        };
        read("mc", JournalLineRecord{},
             [&](const QString &key, const JournalLineRecord &line) { books.lines[key.toInt()] = line; });
        read("ic", ReceiptsVatRecord{},
             [&](const QString &key, const ReceiptsVatRecord &vat) {
                 books.receiptsVat[key.trimmed().toInt()] = vat;
             });
        read("pc", AccountRecord{},
             [&](const QString &key, const AccountRecord &account) { books.chart[key] = account; });
        read("pr", CounterRecord{},
             [&](const QString &key, const CounterRecord &counter) {
                 books.counters[key.trimmed()] = counter.value;
             });
        read("tt", EntryRowRecord{}, [&](const QString &key, const EntryRowRecord &) {
            books.lastEntryRow = std::max(books.lastEntryRow, key.trimmed().toInt());
        });
        return books;
    }

    QSet<int> registrations() const
    {
        QSet<int> numbers;
        for (const JournalLineRecord &line : lines)
            numbers.insert(line.registrationNumber.toInt());
        return numbers;
    }
};

// One whole set: every registration `saved` is there and balances, each
// running total is the sum of the lines posted to it, every VAT record has
// the journal lines of its document, and each counter stands at its file's
// last key.
void ExpectWhole(const QString &folder, const QString &year, const QSet<int> &saved)
{
    const Books books = Books::of(folder, year);
    ASSERT_TRUE(books.opened);
    QMap<int, std::pair<Currency, Currency>> byRegistration;
    QMap<QString, std::pair<Currency, Currency>> byAccount;
    for (const JournalLineRecord &line : books.lines) {
        auto &[debit, credit] = byRegistration[line.registrationNumber.toInt()];
        debit += Currency::fromDouble(line.debit);
        credit += Currency::fromDouble(line.credit);
        const AccountRecord account = books.chart.value(line.accountCode);
        for (const QString &code : {line.accountCode, account.groupNumber, account.accountNumber}) {
            byAccount[code].first += Currency::fromDouble(line.debit);
            byAccount[code].second += Currency::fromDouble(line.credit);
        }
    }
    for (int number : saved)
        EXPECT_TRUE(byRegistration.contains(number)) << "registration " << number << " is missing";
    for (auto it = byRegistration.cbegin(); it != byRegistration.cend(); ++it)
        EXPECT_EQ(it->first, it->second) << "registration " << it.key();
    for (auto it = books.chart.cbegin(); it != books.chart.cend(); ++it) {
        const auto [debit, credit] = byAccount.value(it.key());
        EXPECT_EQ(Currency::fromDouble(it->progressiveDebit), debit) << it.key().toStdString();
        EXPECT_EQ(Currency::fromDouble(it->progressiveCredit), credit) << it.key().toStdString();
    }
    for (auto it = books.receiptsVat.cbegin(); it != books.receiptsVat.cend(); ++it) {
        const bool posted = std::any_of(books.lines.begin(), books.lines.end(),
                                        [&](const JournalLineRecord &line) {
                                            return line.entryKind == QLatin1String("co")
                                                && line.registerNumber == it->registerNumber
                                                && line.documentNumber.toInt()
                                                == it->documentNumber.toInt();
                                        });
        EXPECT_TRUE(posted) << "VAT record " << it.key() << " has no journal lines";
    }
    EXPECT_EQ(books.counters.value(QString(CounterName::JournalLines)),
              books.lines.isEmpty() ? 0 : books.lines.lastKey());
    EXPECT_EQ(books.counters.value(QString(CounterName::EntryRows)), books.lastEntryRow);
    if (!books.receiptsVat.isEmpty()) {
        EXPECT_EQ(books.counters.value(QString(CounterName::ReceiptsVat)),
                  books.receiptsVat.lastKey());
    }
}

// The folder of company "AB" with a shop's takings to post, on a real disc as
// at a desk; the test process is the harness, with no file of its own open.
class InterruptedRestoreTest : public ArchiveTest {
protected:
    InterruptedRestoreTest() : ArchiveTest(TestProgramFolder::OnRealDisc) {}

    void SetUp() override
    {
        ArchiveTest::SetUp();
        const auto add = [this](const char *code, const char *description,
                                QLatin1StringView kind, QLatin1StringView group,
                                const QString &level) {
            AccountRecord account = AccountRecord::fields().blank();
            account.description = QString::fromUtf8(description);
            account.kind = kind;
            account.groupNumber = QString(group);
            account.accountNumber = level;
            return WriteRecord(session().accountFile, QString::fromLatin1(code), account,
                               Isam::PutMode::Insert);
        };
        ASSERT_EQ(add("00059", "Disponibilità liquide", AccountKind::Account, ReceivablesAccount,
                      QString()),
                  Isam::StatusOk);
        ASSERT_EQ(add("00060", "Cassa", AccountKind::Subaccount, ReceivablesAccount,
                      QStringLiteral("00059")),
                  Isam::StatusOk);
        ASSERT_EQ(add("00090", "Vendite negozio", AccountKind::Subaccount, RevenuesAccount,
                      QString(SundryRevenuesAccount)),
                  Isam::StatusOk);
        for (Isam::File *file : {&session().companyFile, &session().vatCodeFile,
                                 &session().yearControlFile, &session().accountFile,
                                 &session().counterFile})
            file->close();
    }

    void TearDown() override
    {
        SetOtherWorkWait(10000);
        ArchiveTest::TearDown();
    }

    const QString &year() { return session().workingYear; }

    // A backup of the company-year as it stands, made as the program makes it.
    QString backUp(const QString &name)
    {
        const QString path = archives.filePath(name + QStringLiteral(".zip"));
        BackupChoice choice;
        choice.companyCode = QStringLiteral("AB");
        choice.year = year();
        EXPECT_EQ(RunBackup(session(), choice, path, false, Archive::Events()), Archive::Ok);
        return path;
    }

    // Posts on `workstation` and answers the registration number, 0 when refused.
    static int post(OtherWorkstation &workstation)
    {
        workstation.writeLine("post");
        const QByteArray answer = workstation.readLine();
        EXPECT_TRUE(answer.startsWith("saved ")) << answer.constData();
        return answer.startsWith("saved ") ? answer.mid(6).toInt() : 0;
    }

    QString lockPath() const { return folder.filePath(Isam::FolderLock::fileName()); }

    QTemporaryDir archives;
};

// The steps of the swap of `archive` into the folder where a restore is
// killed: before the first move, just after the journal moved in, with a file
// set aside and its new one not in yet, after the last move, and once the
// swap is recorded as done. Read from the record of a swap paused at its
// first step, which then goes on to its end.
QList<std::pair<const char *, int>> killSteps(const Session &session, const QString &archive)
{
    OtherWorkstation restorer(session, {"restore", archive, "0"});
    EXPECT_EQ(restorer.readLine(), "paused");
    QFile record(QDir(session.programFolder).filePath(Isam::SwapRecordName()));
    EXPECT_TRUE(record.open(QIODevice::ReadOnly));
    int step = 0;
    int journalIn = -1;
    int chartAside = -1;
    for (const QByteArray &line : record.readAll().split('\n')) {
        if (!line.startsWith("move="))
            continue;
        const QByteArray name = line.mid(8);
        step += line.at(5) == 'o' ? 1 : 0;
        if (name.endsWith("ABpc.ISD"))
            chartAside = step;   // the old one aside, the new one about to come in
        step += line.at(6) == 'n' ? 1 : 0;
        if (name.endsWith("ABmc.ISD"))
            journalIn = step;
    }
    restorer.writeLine("go");
    EXPECT_EQ(restorer.readLine(), "Ripristino effettuato");
    EXPECT_GT(journalIn, 0);
    EXPECT_GT(chartAside, 0);
    return {{"before the first move", 0},
            {"after the journal moved in", journalIn},
            {"with the chart set aside", chartAside},
            {"after the last move", step},
            {"recorded as done", step + 1}};
}

// A workstation left running posts, revises and backs up after a restore on
// another one died at each step of its swap: whatever it is told it saved is
// in the books after its next action and after the next start-up, the books
// are one whole set, and its backup archives one whole set.
TEST_F(InterruptedRestoreTest, AWorkstationGoesOnAfterARestoreDiesAtEachStepOfItsSwap)
{
    const QString archive = backUp(QStringLiteral("Backup AB"));
    OtherWorkstation office(session(), {"work"});
    ASSERT_EQ(office.readLine(), "ready");
    QSet<int> saved;
    for (const auto &[when, step] : killSteps(session(), archive)) {
        SCOPED_TRACE(when);
        // The day's work before the restore; a finished restore replaces it,
        // as the user asked.
        post(office);
        post(office);
        saved.clear();

        OtherWorkstation restorer(session(), {"restore", archive, QString::number(step)});
        ASSERT_EQ(restorer.readLine(), "paused");
        restorer.writeLine("kill");
        int exitCode = 0;
        restorer.finish(&exitCode);
        ASSERT_TRUE(Isam::SwapRecordStands(folder.path()));

        const int posted = post(office);
        ASSERT_GT(posted, 0);
        saved.insert(posted);
        EXPECT_FALSE(Isam::SwapRecordStands(folder.path()));
        EXPECT_TRUE(Isam::FolderLock::holderOf(folder.path()).isEmpty())
            << "the dead restore is no longer named";
        ExpectWhole(folder.path(), year(), saved);

        office.writeLine("revise " + QByteArray::number(posted));
        const QByteArray revised = office.readLine();
        ASSERT_TRUE(revised.startsWith("saved ")) << revised.constData();
        saved.remove(posted);
        saved.insert(revised.mid(6).toInt());
        saved.insert(post(office));
        ExpectWhole(folder.path(), year(), saved);

        // The backup holds one whole set: restored elsewhere, it is whole.
        const QString copy = archives.filePath(QStringLiteral("copia.zip"));
        office.writeLine("backup " + QFile::encodeName(copy));
        ASSERT_EQ(office.readLine(), "ok");
        QTemporaryDir elsewhere;
        RestoreChoice choice;
        choice.archivePath = copy;
        choice.alternativeFolder = true;
        choice.folder = elsewhere.path();
        ASSERT_EQ(RunRestore(session(), choice, Archive::Events()), RestoreResult::Restored);
        ExpectWhole(elsewhere.path(), year(), saved);

        OtherWorkstation next(session(), {"start"});
        EXPECT_EQ(next.readLine(), "started");
        ExpectWhole(folder.path(), year(), saved);
        if (HasFatalFailure())
            return;
    }
}

// The lock file removed, or another put in its place, while a restore stages
// or swaps its files: the restore still holds every other workstation off,
// the one left running and one starting its work alike, and ends whole.
TEST_F(InterruptedRestoreTest, ALockFileRemovedOrReplacedUnderARestoreStillHoldsTheOthersOff)
{
    const QString archive = backUp(QStringLiteral("Backup AB"));
    OtherWorkstation office(session(), {"work"});
    ASSERT_EQ(office.readLine(), "ready");
    const struct {
        const char *label;
        const char *pause;   // staging its files, or swapping them
        bool replaced;
    } cases[] = {
        {"removed while staging", "p50", false},
        {"replaced while staging", "p50", true},
        {"removed while swapping", "3", false},
        {"replaced while swapping", "3", true},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.label);
        post(office);
        OtherWorkstation restorer(session(), {"restore", archive, row.pause});
        ASSERT_EQ(restorer.readLine(), "paused");
        ASSERT_TRUE(QFile::remove(lockPath()));
        if (row.replaced) {
            QSaveFile other(lockPath());
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
            ASSERT_TRUE(other.commit());
        }

        office.writeLine("post");
        const QByteArray refused = office.readLine();
        EXPECT_TRUE(refused.startsWith(RestoreElsewhere)) << refused.constData();
        OtherWorkstation poster(session(), {"hold", "durante il ripristino"});
        EXPECT_TRUE(poster.readLine().startsWith(RestoreElsewhere));
        OtherWorkstation starting(session(), {"start"});
        EXPECT_TRUE(starting.readLine().startsWith(RestoreElsewhere));

        restorer.writeLine("go");
        EXPECT_EQ(restorer.readLine(), "Ripristino effettuato");
        const int after = post(office);
        ExpectWhole(folder.path(), year(), {after});
    }
}

// A revision open elsewhere keeps its registration out of the books until it
// is saved again: a restore waits for it, and is refused if it stays open,
// however the lock file was replaced meanwhile. The restore runs in a process
// of its own, which never had the lock file that stood there before: only the
// revision's own hold on the book keeps it off.
TEST_F(InterruptedRestoreTest, ARevisionOpenElsewhereHoldsARestoreOffThoughTheLockFileWasReplaced)
{
    const QString archive = backUp(QStringLiteral("Backup AB"));
    OtherWorkstation revising(session(), {"revise"});
    ASSERT_EQ(revising.readLine(), "open");
    ASSERT_TRUE(QFile::remove(lockPath()));
    OtherWorkstation restorer(session(), {"restore", archive, "-", "300"});
    EXPECT_EQ(restorer.readLine(),
              "Su un'altra postazione è in corso una registrazione o è aperta la revisione di una "
              "registrazione, che non è terminata nell'attesa. Il ripristino non è stato "
              "effettuato. Riprovare al termine della registrazione o della revisione.");
    revising.writeLine("closed");
    int exitCode = 0;
    revising.finish(&exitCode);
    OtherWorkstation after(session(), {"restore", archive, "-", "300"});
    EXPECT_EQ(after.readLine(), "Ripristino effettuato");
}

// A second name of the journal, or a link to it, put at the lock file's name
// (whoever may write into the folder can make one): a restore of a file that
// is no archive, a restore of a backup (killed should it get as far as its
// swap), a registration and a start-up are each refused with the lock file
// named, and the journal stays as it was, byte for byte and with its rights.
TEST_F(InterruptedRestoreTest, AJournalPutAtTheLockFilesNameIsLeftAsItWas)
{
    const QString archive = backUp(QStringLiteral("Backup AB"));
    const QString letter = archives.filePath(QStringLiteral("lettera.zip"));
    {
        QFile file(letter);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Questo non è un archivio\n");
    }
    const QString journalPath = DataFileName(session(), QStringLiteral("mc")) + ".ISD";
    const QByteArray journal = QFile::encodeName(journalPath);
    // Rights the lock file would not have: a change of them shows.
    ASSERT_EQ(::chmod(journal.constData(), 0644), 0);
    const QByteArray unusable = "Il file di blocco della cartella degli archivi "
                                "(\".ripristino-blocco\") non è utilizzabile: ";
    const QByteArray lock = QFile::encodeName(lockPath());
    const struct {
        const char *label;
        std::function<int()> put;
    } cases[] = {
        {"a second name", [&] { return ::link(journal.constData(), lock.constData()); }},
        {"a link", [&] { return ::symlink(journal.constData(), lock.constData()); }},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.label);
        ::unlink(lock.constData());
        ASSERT_EQ(row.put(), 0);
        const QByteArray before = FileState(journalPath);

        OtherWorkstation refused(session(), {"restore", letter, "-"});
        EXPECT_EQ(refused.readLine(),
                  RestoreResultText(RestoreResult::LockFileUnusable, QString()).toUtf8());
        OtherWorkstation restorer(session(), {"restore", archive, "0"});
        const QByteArray answer = restorer.readLine();
        if (answer == "paused")
            restorer.writeLine("kill");
        int exitCode = 0;
        restorer.finish(&exitCode);
        EXPECT_EQ(answer, RestoreResultText(RestoreResult::LockFileUnusable, QString()).toUtf8());
        OtherWorkstation poster(session(), {"hold", "con il blocco sbagliato"});
        const QByteArray posted = poster.readLine();
        EXPECT_TRUE(posted.startsWith("refused " + unusable)) << posted.constData();
        OtherWorkstation starting(session(), {"start"});
        const QByteArray started = starting.readLine();
        EXPECT_TRUE(started.startsWith("refused " + unusable)) << started.constData();

        EXPECT_EQ(FileState(journalPath), before);
        EXPECT_EQ(RestoreWorkNames(folder.path()), QStringList{Isam::FolderLock::fileName()});
    }
    ASSERT_EQ(::unlink(lock.constData()), 0);
    OtherWorkstation next(session(), {"start"});
    EXPECT_EQ(next.readLine(), "started");
}

} // namespace
