#include "core/setup.h"
#include "platform/isam/folderlock.h"
#include "support/programfolder.h"
#include "support/testfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Entry {
    QByteArray bytes;
    QFile::Permissions permissions;
    bool operator==(const Entry &) const = default;
};

// Every entry of a folder, hidden ones and folders included, by name; all
// but the folder's lock file, which holds nothing and which every folder
// makes at its first write.
QMap<QString, Entry> contents(const QString &folder)
{
    QMap<QString, Entry> out;
    const QDir dir(folder);
    for (const QString &name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (name == Isam::FolderLock::fileName())
            continue;
        QFile file(dir.filePath(name));
        Entry entry{QByteArray("(not a readable file)"), file.permissions()};
        if (file.open(QIODevice::ReadOnly))
            entry.bytes = file.readAll();
        out.insert(name, entry);
    }
    return out;
}

} // namespace

// The fixture's set-up is a copy of a folder made once; it must be the very
// folder the set-up makes, and nothing a writer leaves beside its files.
TEST(TestProgramFolderSetUp, ACopyIsWhatTheSetUpMakes)
{
    TestProgramFolder copied;
    ASSERT_TRUE(copied.setUpData(QStringLiteral("2024")));
    TestProgramFolder made;
    ASSERT_EQ(SetUpProgramFolder(made.path(), 2024).outcome, SetupOutcome::Created);

    const QMap<QString, Entry> copy = contents(copied.path());
    EXPECT_GT(copy.size(), 100);
    EXPECT_EQ(copy.keys(), contents(made.path()).keys());
    EXPECT_TRUE(copy == contents(made.path()));
    for (const QString &name : copy.keys()) {
        EXPECT_FALSE(name.endsWith(QLatin1String("-journal")) || name.endsWith(QLatin1String("-wal"))
                     || name.endsWith(QLatin1String("-shm")))
            << qPrintable(name);
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(copied.path()).filePath(Isam::FolderLock::fileName())));
    if (!TestFolders::TemplateRoot().isEmpty()) {
        EXPECT_FALSE(TestFolders::SetUpTemplate(TestFolders::TemplateRoot(), 2024).isEmpty())
            << "no template was made";
    }
}

// Under a parallel run several processes of one test program find no template
// at once: each makes one, one of them is kept, and every copy is whole.
TEST(TestProgramFolderSetUp, ProcessesMakingTheTemplateAtOnceEachCopyItWhole)
{
    TestProgramFolder root;
    TestProgramFolder targets;
    TestProgramFolder reference;
    ASSERT_EQ(SetUpProgramFolder(reference.path(), 2023).outcome, SetupOutcome::Created);
    const QMap<QString, Entry> expected = contents(reference.path());

    int go[2];
    ASSERT_EQ(pipe(go), 0);
    QList<pid_t> children;
    for (int i = 0; i < 6; ++i) {
        const QString target = targets.filePath(QString::number(i));
        ASSERT_TRUE(QDir().mkpath(target));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(go[1]);
            char start = 0;
            (void)!::read(go[0], &start, 1);   // every one starts when the pipe closes
            const QString made = TestFolders::SetUpTemplate(root.path(), 2023);
            const bool whole = !made.isEmpty() && TestFolders::CopySetUp(made, target)
                && contents(target) == expected;
            _exit(whole ? 0 : 1);
        }
        children.append(child);
    }
    ::close(go[0]);
    ::close(go[1]);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy was not whole";
    }
    EXPECT_EQ(QDir(root.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .size(),
              1)
        << "more than the published template left";
}

// A template that lost a file (removed while a copy was under way) gives no
// half folder: the copy fails and leaves the folder empty.
TEST(TestProgramFolderSetUp, ACopyFromATemplateMissingAFileFailsWhole)
{
    TestProgramFolder root;
    const QString made = TestFolders::SetUpTemplate(root.path(), 2023);
    ASSERT_FALSE(made.isEmpty());
    const QStringList files = QDir(made).entryList(QDir::Files, QDir::Name);
    ASSERT_GT(files.size(), 2);
    ASSERT_TRUE(QFile::remove(QDir(made).filePath(files.at(files.size() / 2))));

    TestProgramFolder target;
    EXPECT_FALSE(TestFolders::CopySetUp(made, target.path()));
    EXPECT_TRUE(QDir(target.path())
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}
