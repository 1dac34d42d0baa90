/*
 * Runs a stress test that starts a separate workstation process posting registrations in a loop,
 * kills it at a random moment and then checks the files it left behind. After each kill,
 * expectConsistent checks several things. It runs SQLite's integrity check on each data file. It
 * checks that the journal line keys run without gaps up to the "mc" counter and that the entry
 * rows reach the "dati" counter with one row per line. It checks that each registration has
 * exactly three balanced lines and three rows, and that the stored totals match the sums of the
 * lines. A fixed seed makes the kill timings repeat from run to run.
 */
#include "genericentryfixture.h"

#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <sqlite3.h>

using namespace Journal;

namespace {

// How many times the posting workstation is killed; bench/kill_registrations.sh
// asks for more through LEDRANO_KILLS.
int killCount()
{
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so anything
    // not positive falls back to 20 kills.
    const int asked = qEnvironmentVariableIntValue("LEDRANO_KILLS");
    return asked > 0 ? asked : 20;
}

// The kills hit the workstation while it writes to a real disc, as they would
// at a desk.
class KillTest : public GenericEntryTest {
protected:
    KillTest() : GenericEntryTest(TestProgramFolder::OnRealDisc) {}

    // Starts a workstation posting in a loop and kills it (SIGKILL) at a
    // random moment once it is posting. Answers how many registrations it
    // said were committed.
    int postAndKill(QRandomGenerator &random)
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The child gets the fixture's program folder, company code and working year, so it posts
        // into the same files this test then reads.
        child.start(QStringLiteral(JOURNAL_CHILD_PATH),
                    {QStringLiteral("post"), session.programFolder, session.companyCode,
                     session.workingYear});
        // Once it has committed its first registration, a kill at any moment.
        QByteArray output;
        // The loop waits for two newline-ended lines. If 30 s pass with no output,
        // waitForReadyRead returns false and the loop ends, and the expectation below then reports
        // it.
        while (output.count('\n') < 2 && child.waitForReadyRead(30000))
            output += child.readAllStandardOutput();
        EXPECT_GE(output.count('\n'), 2) << "the workstation did not start posting";
        // QRandomGenerator::bounded excludes its upper bound, so the delay is 0 to 39999
        // microseconds.
        QThread::usleep(random.bounded(0, 40000));
        child.kill();
        // The wait lets the exit status be read and the rest of the output be drained.
        child.waitForFinished(20000);
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "the workstation stopped by itself";
        int committed = 0;
        // Output written before the kill is still buffered and is read here. Each line that parses
        // as a positive integer counts as one committed registration; empty or non-numeric lines
        // count zero.
        output += child.readAllStandardOutput();
        for (const QByteArray &line : output.split('\n'))
            committed += line.trimmed().toInt() > 0 ? 1 : 0;
        return committed;
    }

    QString integrity(const QString &code)
    {
        const QByteArray path = QFile::encodeName(Isam::diskFileName(DataFileName(session, code),
                                                                     QStringLiteral(".ISD")));
        sqlite3 *db = nullptr;
        QString result = QStringLiteral("not opened");
        if (!QFile::exists(QString::fromLocal8Bit(path)))
            return QStringLiteral("ok");  // not created yet
        // Without SQLITE_OPEN_CREATE a missing file is not created, which is why its absence is
        // handled first.
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt *statement = nullptr;
            sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
            if (sqlite3_step(statement) == SQLITE_ROW)
                result = QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
            sqlite3_finalize(statement);
        }
        // Runs on both paths: sqlite3_close accepts a null handle and also frees one left by a
        // failed open.
        sqlite3_close(db);
        return result;
    }

    // Every registration whole, the counters where the records end, the running
    // totals the sums of the lines, every file sound.
    void expectConsistent(int round)
    {
        SCOPED_TRACE(testing::Message() << "after kill " << round);
        for (const char *code : {"mc", "tt", "pc", "pr", "dx"})
            EXPECT_EQ(integrity(QString::fromLatin1(code)).toStdString(), "ok") << code;

        const auto lines = journalLines();
        QHash<QString, QList<JournalLineRecord>> registrations;
        qint32 lastLine = 0;
        for (const auto &[key, line] : lines) {
            registrations[line.registrationNumber].append(line);
            // If the line keys are 1..N with no repeats, the largest key equals the count. One
            // missing key makes it larger, which the next check catches.
            lastLine = std::max(lastLine, key.toInt());
        }
        EXPECT_EQ(lastLine, lines.size()) << "a gap in the line numbers";
        // "mc" must equal the last line key. If it is behind, the next key handed out would
        // already be taken; if it is ahead, a gap would appear.
        EXPECT_EQ(counterValue(QStringLiteral("mc")), lastLine);

        QHash<QString, int> rowsOf;
        qint32 lastRow = 0;
        const auto rows = entryRows();
        for (const auto &[key, row] : rows) {
            ++rowsOf[row.registrationNumber];
            // Row keys carry leading blanks (e.g. " 8"), so they are trimmed before toInt.
            lastRow = std::max(lastRow, key.trimmed().toInt());
        }
        EXPECT_EQ(counterValue(QStringLiteral("dati")), lastRow);
        EXPECT_EQ(rows.size(), lines.size());

        QHash<QString, Totals> expected;
        for (auto it = registrations.cbegin(); it != registrations.cend(); ++it) {
            // A registration cut short by the kill would have fewer than three lines. ASSERT
            // leaves only this helper, so the round loop checks HasFatalFailure.
            ASSERT_EQ(it.value().size(), 3) << "registration " << it.key().toStdString();
            EXPECT_EQ(rowsOf.value(it.key()), 3) << "registration " << it.key().toStdString();
            // Currency sums avoid the rounding drift of doubles, so the debit and credit of a
            // registration can be compared exactly.
            Currency debit, credit;
            for (const JournalLineRecord &line : it.value()) {
                debit += Currency::fromDouble(line.debit);
                credit += Currency::fromDouble(line.credit);
                AccountRecord account;
                ReadRecord(session.accountFile, Isam::PrimaryKey, Isam::GetOperation::Equal,
                           line.accountCode, account);
                // Each line counts toward three totals: its own account, the account's group and
                // its account level.
                for (const QString &code :
                     {line.accountCode, account.groupNumber, account.accountNumber}) {
                    Totals &sum = expected[code];
                    sum.debit += line.debit;
                    sum.credit += line.credit;
                    sum.balance = sum.debit - sum.credit;
                }
            }
            EXPECT_EQ(debit, credit) << "registration " << it.key().toStdString();
        }
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const Totals stored = totals(it.key());
            // The stored totals are doubles built up over many postings, so half a cent of
            // difference is allowed.
            EXPECT_NEAR(stored.debit, it.value().debit, 0.005) << it.key().toStdString();
            EXPECT_NEAR(stored.credit, it.value().credit, 0.005) << it.key().toStdString();
        }
    }
};

} // namespace

TEST_F(KillTest, RegistrationsAreWholeAfterEveryKill)
{
    // A fixed seed draws the same sequence of delays on every run.
    QRandomGenerator random(20240315);
    int committed = 0;
    const int kills = killCount();
    for (int round = 1; round <= kills; ++round) {
        committed += postAndKill(random);
        expectConsistent(round);
        // A failed ASSERT inside expectConsistent returns only from that helper, so this stops the
        // remaining kills.
        if (HasFatalFailure())
            return;
    }
    // Every registration the workstation reported is in the journal.
    EXPECT_GE(int(journalLines().size()), committed * 3);
    std::printf("%d kills, %d registrations reported committed, %d in the journal\n", kills,
                committed, int(journalLines().size() / 3));
}
