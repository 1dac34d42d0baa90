// The program folder's lock seen by every writer: what stands at the lock
// file's name, who may hold it, and a restore holding it on another
// workstation.
#include "platform/isam/folderlock.h"
#include "platform/isam/folderswap.h"
#include "platform/isam/isam.h"
#include "support/filestate.h"
#include "support/workstation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace Isam;

namespace {

const QString Layout = QStringLiteral("x8$,$,#,X3$");

class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        base = dir.filePath(QStringLiteral("2026ABmc"));
        ASSERT_EQ(create(base, 8, 0, Layout), StatusOk);
        ASSERT_EQ(file.open(base), StatusOk);
    }

    QString lockPath() const { return dir.filePath(FolderLock::fileName()); }

    Status write(const QString &key)
    {
        return file.put(key, {key, QStringLiteral("riga"), 1.0, QString()}, PutMode::Insert);
    }

    bool written(const QString &key)
    {
        Record record;
        return file.get(PrimaryKey, GetOperation::Equal, key, record) == StatusOk;
    }

    static mode_t modeOf(const QString &path)
    {
        struct stat info = {};
        ::stat(QFile::encodeName(path).constData(), &info);
        return info.st_mode & 07777;
    }

    QTemporaryDir dir;
    QString base;
    File file;
};

// Another process of the machine, asked about a folder: the record manager's
// test child, run as "nobody" when the suite runs as the superuser (who may
// open anything: a pipe would open for writing, which never waits), else as
// this user. It has a few seconds to answer: an opening that waits fails the
// test rather than holding the suite up.
class AnotherProcess {
public:
    AnotherProcess()
    {
        if (!asAnotherUser()) {
            m_program = FolderHeldElsewhere::program();
            return;
        }
        // A copy where "nobody" may run it.
        m_place = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/folderlock-XXXXXX"));
        m_program = m_place->filePath(QStringLiteral("isam_child"));
        if (!reach(m_place->path()) || !QFile::copy(FolderHeldElsewhere::program(), m_program)
            || ::chmod(QFile::encodeName(m_program).constData(), 0755) != 0)
            m_program.clear();
    }

    static bool asAnotherUser() { return ::geteuid() == 0; }

    // Lets the other user reach `folder` (read it, not write into it).
    static bool reach(const QString &folder)
    {
        return !asAnotherUser() || ::chmod(QFile::encodeName(folder).constData(), 0755) == 0;
    }

    // Its first line, or "hung" when it gave none within a few seconds.
    QByteArray answer(QStringList arguments) const
    {
        if (asAnotherUser())
            arguments << QStringLiteral("65534");
        QProcess child;
        child.start(m_program, arguments);
        child.closeWriteChannel();
        if (!child.waitForFinished(5000)) {
            child.kill();
            child.waitForFinished();
            return "hung";
        }
        return child.readAllStandardOutput().split('\n').first();
    }

private:
    std::unique_ptr<QTemporaryDir> m_place;
    QString m_program;
};

// A data file made in `elsewhere`, its records or description moved to `path`
// with rights a lock file would not have.
bool movedThere(const QString &path, const QString &elsewhere, const char *suffix)
{
    const QString base = QDir(elsewhere).filePath(QStringLiteral("2026ABia"));
    const QString moved = base + QLatin1String(suffix);
    return create(base, 8, 0, Layout) == StatusOk
        && ::chmod(QFile::encodeName(moved).constData(), 0644) == 0
        && QFile::rename(moved, path);
}

struct Obstacle {
    const char *label;
    // Puts something that is no lock file at `path`: `journal` is the records
    // file of the fixture's data file, `elsewhere` a folder of the test's own.
    std::function<bool(const QString &path, const QString &journal, const QString &elsewhere)> put;
};

// A pipe, a link, a folder or a second name of a data file at the lock file's
// name holds nobody off: every writer and every restore is refused, at once,
// by this process and by another, and nothing is written, emptied or given
// other rights through it.
TEST_F(FolderLockTest, WhatIsNoRegularFileAtTheLocksNameRefusesEveryoneAtOnce)
{
    const QString journal = base + QStringLiteral(".ISD");
    // Rights the lock file would not have: a change of them shows.
    ASSERT_EQ(::chmod(QFile::encodeName(journal).constData(), 0644), 0);
    ASSERT_TRUE(AnotherProcess::reach(dir.path()));
    const AnotherProcess another;
    const Obstacle obstacles[] = {
        {"a pipe",
         [](const QString &path, const QString &, const QString &) {
             // Not writable even by its owner: it would be opened for reading.
             return ::mkfifo(QFile::encodeName(path).constData(), 0444) == 0;
         }},
        {"a link to a file",
         [](const QString &path, const QString &, const QString &elsewhere) {
             QFile target(QDir(elsewhere).filePath("target"));
             return target.open(QIODevice::WriteOnly) && target.write("x") == 1
                 && (target.close(), QFile::link(target.fileName(), path));
         }},
        {"a link to nothing",
         [](const QString &path, const QString &, const QString &elsewhere) {
             return QFile::link(QDir(elsewhere).filePath("none"), path);
         }},
        {"a folder",
         [](const QString &path, const QString &, const QString &) { return QDir().mkdir(path); }},
        {"a second name of the journal",
         [](const QString &path, const QString &journal, const QString &) {
             return ::link(QFile::encodeName(journal).constData(),
                           QFile::encodeName(path).constData())
                 == 0;
         }},
        // A data file renamed to the lock's name has a single name: what it
        // holds tells it from a lock file.
        {"a data file's records moved there",
         [](const QString &path, const QString &, const QString &elsewhere) {
             return movedThere(path, elsewhere, ".ISD");
         }},
        {"a data file's description moved there",
         [](const QString &path, const QString &, const QString &elsewhere) {
             return movedThere(path, elsewhere, ".ISM");
         }},
        {"more than a holder's note",
         [](const QString &path, const QString &, const QString &) {
             QFile file(path);
             return file.open(QIODevice::WriteOnly)
                 && file.write("utente " + QByteArray(2000, 'x')) == 2007
                 && ::fchmod(file.handle(), 0644) == 0;
         }},
    };
    // What a link may stand for, byte for byte and with its rights: the
    // journal, every file in `elsewhere` (none made there either), and a
    // file at the lock's name itself.
    const auto standing = [&journal, this](const QString &elsewhere) {
        QMap<QString, QByteArray> files{{journal, FileState(journal)}};
        for (const QString &name : QDir(elsewhere).entryList(QDir::Files | QDir::System))
            files.insert(name, FileState(QDir(elsewhere).filePath(name)));
        // A regular file there is read, never a pipe (the read would wait).
        struct stat atName = {};
        if (::lstat(QFile::encodeName(lockPath()).constData(), &atName) == 0
            && S_ISREG(atName.st_mode))
            files.insert(lockPath(), FileState(lockPath()));
        return files;
    };
    for (const Obstacle &obstacle : obstacles) {
        SCOPED_TRACE(obstacle.label);
        const QString key = QStringLiteral("K%1").arg(&obstacle - obstacles);
        QTemporaryDir elsewhere;
        ASSERT_TRUE(QFile::remove(lockPath()));
        ASSERT_TRUE(obstacle.put(lockPath(), journal, elsewhere.path()));
        const QMap<QString, QByteArray> before = standing(elsewhere.path());

        // Another process first: should it wait, this one would too.
        ASSERT_EQ(another.answer({QStringLiteral("folder"), dir.path(), QStringLiteral("restore")}),
                  "unusable");
        ASSERT_EQ(another.answer({QStringLiteral("open"), dir.filePath(QStringLiteral("2026ABia"))}),
                  QByteArray::number(StatusDosError))
            << "a data file found missing looks at the lock file";

        QElapsedTimer clock;
        clock.start();
        FolderLock lock;
        EXPECT_EQ(lock.take(dir.path(), FolderLock::Mode::Work), FolderLock::Result::Unusable);
        EXPECT_EQ(lock.take(dir.path(), FolderLock::Mode::Restore), FolderLock::Result::Unusable);
        EXPECT_EQ(lock.take(dir.path(), FolderLock::Mode::Tidying), FolderLock::Result::Unusable);
        EXPECT_EQ(write(key), StatusFolderUnusable);
        Transaction transaction;
        ASSERT_EQ(transaction.enlist(file), StatusOk);
        EXPECT_EQ(file.put(key, {key, QString(), 1.0, QString()}, PutMode::Insert),
                  StatusFolderUnusable);
        transaction.rollback();
        EXPECT_EQ(create(dir.filePath("2026ABtt"), 8, 0, Layout), StatusFolderUnusable);
        EXPECT_TRUE(FolderLock::holderOf(dir.path()).isEmpty());
        EXPECT_FALSE(FolderLock::restoreUnderWay(dir.path()));
        EXPECT_LT(clock.elapsed(), 2000) << "nothing waits on what stands there";
        EXPECT_FALSE(written(key));
        EXPECT_EQ(standing(elsewhere.path()), before);

        // A lock file put back in its place is taken again.
        if (QFileInfo(lockPath()).isDir())
            ASSERT_TRUE(QDir().rmdir(lockPath()));
        else
            ASSERT_TRUE(QFile::remove(lockPath()));
        EXPECT_EQ(write(key), StatusOk);
    }
}

// The lock file may be read and written by those who may write into the
// folder, and by nobody else: whoever cannot write the data cannot hold the
// office off. One made by an older version for everybody is set right by its
// owner at the next take, and a swap's staging folder takes the same rights.
TEST_F(FolderLockTest, TheLockFileAndTheStagingTakeTheFoldersWriteRights)
{
    const struct {
        mode_t folder;
        mode_t olderLockFile;   // 0: none
        mode_t lockFile;
        mode_t staging;
    } cases[] = {
        {0700, 0, 0600, 0700}, {0750, 0, 0600, 0700}, {0770, 0, 0660, 0770},
        {0777, 0, 0666, 0777}, {0755, 0666, 0600, 0700}, {0770, 0600, 0660, 0770},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << "folder " << row.folder << ", older "
                                        << row.olderLockFile);
        QTemporaryDir folder;
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), row.folder), 0);
        const QString lock = folder.filePath(FolderLock::fileName());
        if (row.olderLockFile) {
            QFile older(lock);
            ASSERT_TRUE(older.open(QIODevice::WriteOnly));
            ASSERT_EQ(::fchmod(older.handle(), row.olderLockFile), 0);
        }
        FolderLock held;
        ASSERT_EQ(held.take(folder.path(), FolderLock::Mode::Work), FolderLock::Result::Held);
        EXPECT_EQ(modeOf(lock), row.lockFile);
        held.release();

        FolderSwap swap(folder.path());
        ASSERT_TRUE(swap.isValid());
        EXPECT_EQ(modeOf(swap.stagingPath()), row.staging);
        EXPECT_EQ(modeOf(swap.newFolderPath()), row.staging);
    }
}

// Another user of the machine who may not write into the folder holds
// nothing of it, even where an older version made the lock file for
// everybody: the office's restore goes on.
TEST_F(FolderLockTest, AnotherUserWhoMayNotWriteTheFolderHoldsNothingOfIt)
{
    if (!AnotherProcess::asAnotherUser())
        GTEST_SKIP() << "needs a second user: the rights themselves are tested above";
    // The folder where "nobody" may reach it.
    QTemporaryDir place(QStringLiteral("/tmp/folderlock-XXXXXX"));
    ASSERT_TRUE(place.isValid());
    ASSERT_TRUE(AnotherProcess::reach(place.path()));
    const QString folder = place.filePath(QStringLiteral("archivi"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(AnotherProcess::reach(folder));
    QFile older(QDir(folder).filePath(FolderLock::fileName()));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    ASSERT_EQ(::fchmod(older.handle(), 0666), 0);
    older.close();
    FolderLock mine;
    ASSERT_EQ(mine.take(folder, FolderLock::Mode::Work), FolderLock::Result::Held);
    mine.release();

    const AnotherProcess another;
    const auto asNobody = [&](const char *mode) {
        return another.answer({QStringLiteral("folder"), folder, QString::fromLatin1(mode)});
    };
    EXPECT_EQ(asNobody("restore"), "unusable");
    EXPECT_EQ(asNobody("tidying"), "unusable");
    // Shared it is granted without a lock: nothing can be written there.
    EXPECT_EQ(asNobody("work"), "held");
    EXPECT_EQ(mine.take(folder, FolderLock::Mode::Restore), FolderLock::Result::Held);
}

// While a restore on another workstation holds the folder, every write is
// refused with what is going on and who runs it, and a file found missing
// says so rather than a disk error; once it is gone, all goes on.
TEST_F(FolderLockTest, ARestoreElsewhereRefusesEveryWriteAndSaysWhoRunsIt)
{
    const QString missing = dir.filePath(QStringLiteral("2026ABia"));
    File other;
    ASSERT_EQ(other.open(missing), StatusDosError);
    ASSERT_EQ(write(QStringLiteral("A0")), StatusOk);
    {
        FolderHeldElsewhere restore(dir.path());
        ASSERT_EQ(restore.answer(), "held");
        FolderLock lock;
        EXPECT_EQ(lock.take(dir.path(), FolderLock::Mode::Work),
                  FolderLock::Result::RestoreRunning);
        EXPECT_EQ(lock.take(dir.path(), FolderLock::Mode::Restore),
                  FolderLock::Result::RestoreRunning);
        EXPECT_TRUE(FolderLock::holderOf(dir.path()).startsWith(QStringLiteral("utente ")))
            << FolderLock::holderOf(dir.path()).toStdString();
        EXPECT_EQ(write(QStringLiteral("A1")), StatusRestoreRunning);
        EXPECT_EQ(file.remove(QStringLiteral("A0")), StatusRestoreRunning);
        EXPECT_EQ(file.rewriteFields(QStringLiteral("A0"), {3}, {2.0}), StatusRestoreRunning);
        EXPECT_EQ(create(dir.filePath("2026ABtt"), 8, 0, Layout), StatusRestoreRunning);
        EXPECT_EQ(kill(base), StatusRestoreRunning);
        EXPECT_EQ(other.open(missing), StatusRestoreRunning);
        EXPECT_TRUE(QFile::exists(base + ".ISD"));
    }
    EXPECT_EQ(write(QStringLiteral("A1")), StatusOk);
    EXPECT_EQ(other.open(missing), StatusDosError);
    EXPECT_TRUE(FolderLock::holderOf(dir.path()).isEmpty());
}

} // namespace
