// The record manager seen from two processes: record locks held by another
// process, and a process killed while it writes.
#include "platform/isam/isam.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Isam;

namespace {

// The helper program, with its standard output read line by line.
class Child {
public:
    explicit Child(const QStringList &arguments)
    {
        int output[2];
        if (::pipe2(output, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        QList<QByteArray> words{QByteArrayLiteral(ISAM_CHILD_PATH)};
        for (const QString &argument : arguments)
            words.append(QFile::encodeName(argument));
        std::vector<char *> argv;
        for (QByteArray &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(output[1]);
        m_output = output[0];
    }

    ~Child()
    {
        kill();
        if (m_output >= 0)
            ::close(m_output);
    }

    bool started() const { return m_pid > 0; }

    // The next whole line, or nothing when none comes within the timeout or the
    // child's output ends.
    std::optional<QByteArray> readLine(std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        for (;;) {
            const qsizetype end = m_buffer.indexOf('\n');
            if (end >= 0) {
                const QByteArray line = m_buffer.left(end);
                m_buffer.remove(0, end + 1);
                return line;
            }
            pollfd ready{m_output, POLLIN, 0};
            if (::poll(&ready, 1, int(timeout.count())) <= 0)
                return std::nullopt;
            char chunk[4096];
            const ssize_t count = ::read(m_output, chunk, sizeof chunk);
            if (count <= 0)
                return std::nullopt;
            m_buffer.append(chunk, count);
        }
    }

    // SIGKILL: no chance to clean up, as when a process dies.
    void kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_output = -1;
    QByteArray m_buffer;
};

// A call of a reader beside a writer that never pauses. Each of the writer's
// commits locks the file for a moment, and under load the commits can follow
// one another so closely that a call waits out its whole time without finding
// a gap: locked says "not now", never "not there", so the call is made again.
template <class Call>
Status untilNotLocked(Call call)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    Status status = call();
    while (status == StatusLocked && std::chrono::steady_clock::now() < giveUp)
        status = call();
    return status;
}

class IsamProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        base = dir.filePath(QStringLiteral("2007ABmc"));
        ASSERT_EQ(create(base, 8, 0, QStringLiteral("x8$,$,#,X3$")), StatusOk);
    }

    QTemporaryDir dir;
    QString base;
};

TEST_F(IsamProcessTest, ALockHeldByAnotherProcessIsRefusedUntilThatProcessDies)
{
    File file;
    ASSERT_EQ(file.open(base), StatusOk);
    for (const char *key : {"C1", "C2"})
        ASSERT_EQ(file.put(QString::fromLatin1(key),
                           {QStringLiteral("x"), QString(), 0.0, QString()}, PutMode::Write), 0);

    Child holder({QStringLiteral("hold"), base, QStringLiteral("C1")});
    ASSERT_TRUE(holder.started());
    ASSERT_EQ(holder.readLine(), QByteArray("locked"));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(file.lock(QStringLiteral("C1")), StatusLocked);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100))
        << "lock() must answer at once";
    EXPECT_EQ(file.lock(QStringLiteral("C2")), StatusOk);

    holder.kill();
    EXPECT_EQ(file.lock(QStringLiteral("C1")), StatusOk);
}

TEST_F(IsamProcessTest, AProcessKilledWhileWritingLosesNothingItHadWritten)
{
    QStringList written;
    {
        Child writer({QStringLiteral("write"), base});
        ASSERT_TRUE(writer.started());
        // Let it get well into its stream, then kill it in the middle of a put.
        while (written.size() < 3000) {
            const auto line = writer.readLine();
            ASSERT_TRUE(line) << "the writer stopped after " << written.size() << " records";
            written.append(QString::fromLatin1(*line));
        }
        // What the writer has put is there for others while it goes on.
        File reader;
        ASSERT_EQ(untilNotLocked([&] { return reader.open(base); }), StatusOk);
        Record record;
        ASSERT_EQ(untilNotLocked([&] {
                      return reader.get(0, GetOperation::Equal, written.last(), record);
                  }),
                  StatusOk);
        writer.kill();
        while (const auto line = writer.readLine(std::chrono::milliseconds(0)))
            written.append(QString::fromLatin1(*line));
    }

    File file;
    ASSERT_EQ(file.open(base), StatusOk);
    for (const QString &key : std::as_const(written)) {
        Record record;
        ASSERT_EQ(file.get(0, GetOperation::Equal, key, record), StatusOk) << qPrintable(key);
        ASSERT_EQ(record.at(0).toString(), key);
        ASSERT_EQ(record.at(2).toDouble(), key.toDouble() / 100);
    }
    // Every record, including one the writer may have committed without telling,
    // reads back whole in both orders.
    int count = 0;
    Record record;
    for (file.beforeFirst(4); file.get(4, GetOperation::Next, {}, record) == StatusOk; ++count)
        ASSERT_EQ(record.at(3).toString(), record.at(0).toString().right(3));
    EXPECT_GE(count, written.size());
    EXPECT_LE(count, written.size() + 1);
    // And the file still takes writes.
    EXPECT_EQ(file.put(QStringLiteral("99999999"), {QString(), QString(), 0.0, QString()},
                       PutMode::Insert), StatusOk);
}

} // namespace
