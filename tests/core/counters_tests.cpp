/*
 * Tests counters and numbered inserts on the fixture's company-year. AdvanceCounter adds one to a
 * named counter in pr and returns the new number, or nothing when the counter is already at its
 * largest value. The numbered inserts take that number, build the file's key from it through a
 * NumberingScheme, and try later numbers while the key is taken, up to MaxNumberingAttempts. The
 * two trailing integer arguments are the positions reported on a failure. CounterLock holds a
 * counter's lock for its scope, and the last tests run a child process as a second workstation to
 * show that locks are waited for and that no number is handed out twice.
 */
#include "companyyearfixture.h"

#include "core/counters.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <limits>
#include <set>

namespace {

using CounterTest = CompanyYearTest;

TEST_F(CounterTest, AdvanceAddsOneAndKeepsTheText)
{
    struct Case {
        std::optional<qint32> stored;
        qint32 expected;
    };
    // Each stored value advances by one; a missing counter (nullopt) starts from zero and becomes
    // 1.
    const Case cases[] = {{0, 1}, {9, 10}, {41, 42}, {std::nullopt, 1}};
    for (const Case &c : cases) {
        const QString name = QStringLiteral("mc");
        // Removed first so each case starts with only what it stores itself.
        session.counterFile.remove(name);
        if (c.stored)
            setCounter(name, *c.stored, QStringLiteral("20240131"));
        EXPECT_EQ(AdvanceCounter(session, name, 1, 2), c.expected);
        ASSERT_TRUE(counter(name));
        EXPECT_EQ(counter(name)->value, c.expected);
        // The stored text survives the advance; a counter created by the advance has an empty
        // text.
        EXPECT_EQ(counter(name)->text, c.stored ? QStringLiteral("20240131") : QString());
    }
}

TEST_F(CounterTest, MissingCounterStartsFromZeroNotFromTheLastCounterRead)
{
    setCounter(QStringLiteral("dati"), 57);
    ASSERT_EQ(AdvanceCounter(session, QStringLiteral("dati"), 1, 2), 58);
    // ia has no record, so its advance must start from 0 instead of reusing the 58 just read for
    // dati, and yields 1.
    EXPECT_EQ(AdvanceCounter(session, QStringLiteral("ia"), 267, 268), 1);
    EXPECT_EQ(counter(QStringLiteral("ia"))->value, 1);
    // The damaged file is reported where the read failed.
    EXPECT_EQ(reportedPositions(), QList<int>{267});
}

TEST_F(CounterTest, FullCounterIsRefusedAndNeverWraps)
{
    const qint32 largest = std::numeric_limits<qint32>::max();
    setCounter(QStringLiteral("mc"), largest);
    // At the largest qint32 the advance returns nothing and leaves the value unchanged instead of
    // wrapping to a negative number.
    EXPECT_EQ(AdvanceCounter(session, QStringLiteral("mc"), 1, 2), std::nullopt);
    EXPECT_EQ(counter(QStringLiteral("mc"))->value, largest);
    ASSERT_EQ(folder.dialogs->boxes().size(), 1);
    EXPECT_TRUE(folder.dialogs->boxes().first().text.contains(QStringLiteral("valore massimo")));

    // A posting gets no number and is told the line was not written.
    Isam::File journal;
    ASSERT_EQ(OpenJournalFile(session, journal), Isam::StatusOk);
    // A refused number gives number 0 and a non-Ok status, and the read below shows that no line
    // was written.
    const NumberedInsert refused = InsertNumbered(session, journal, Numbering::JournalLines,
                                                  JournalLineRecord::fields().blank(), 1, 2);
    EXPECT_EQ(refused.number, 0);
    EXPECT_NE(refused.status, Isam::StatusOk);
    JournalLineRecord line;
    EXPECT_EQ(ReadRecord(journal, 1, Isam::GetOperation::Equal, QString(), line),
              Isam::StatusNotFound);
}

// Each numbered file: its counter, the file, and the key the number gives.
struct NumberedFile {
    const NumberingScheme *scheme;
    const char *code;
    // The key text the scheme builds for number 7: eight zero-padded digits for journal lines, and
    // a leading space before the digit for the others.
    const char *keyOf7;
};

const NumberedFile NumberedFiles[] = {
    {&Numbering::JournalLines, "mc", "00000007"},
    {&Numbering::EntryRows, "tt", " 7"},
    {&Numbering::PurchaseVat, "ia", " 7"},
    {&Numbering::SalesVat, "iv", " 7"},
    {&Numbering::ReceiptsVat, "ic", " 7"},
};

Isam::Record blankRecord(const Isam::File &file)
{
    // An empty record shaped by the file's own layout, so one helper serves every numbered file.
    return Isam::emptyRecord(*file.layout());
}

TEST_F(CounterTest, FirstAttemptTakesTheNextNumber)
{
    for (const NumberedFile &f : NumberedFiles) {
        SCOPED_TRACE(f.code);
        Isam::File file;
        ASSERT_EQ(OpenDataFile(session, file, QString::fromLatin1(f.code), 1), Isam::StatusOk);
        // A counter at 6 makes 7 the next number.
        setCounter(QString(f.scheme->counter), 6);
        const NumberedInsert inserted =
            InsertNumberedRecord(session, file, *f.scheme, blankRecord(file), 1, 2);
        EXPECT_EQ(inserted.number, 7);
        EXPECT_EQ(inserted.status, Isam::StatusOk);
        EXPECT_EQ(counter(QString(f.scheme->counter))->value, 7);
        Isam::Record record;
        EXPECT_EQ(file.get(0, Isam::GetOperation::Equal, QString::fromLatin1(f.keyOf7), record),
                  Isam::StatusOk);
    }
    EXPECT_TRUE(folder.dialogs->boxes().isEmpty());
}

TEST_F(CounterTest, CounterBehindTheFileTakesTheNextFreeNumber)
{
    for (const NumberedFile &f : NumberedFiles) {
        SCOPED_TRACE(f.code);
        Isam::File file;
        ASSERT_EQ(OpenDataFile(session, file, QString::fromLatin1(f.code), 1), Isam::StatusOk);
        // Numbers 4 to 6 are already in the file and the counter is at 3. The advance gives 4,
        // which collides, then 5 and 6 collide as well, so the insert settles on 7 and leaves the
        // counter at 7.
        for (qint32 taken = 4; taken <= 6; ++taken)
            ASSERT_EQ(file.put(f.scheme->key(taken), blankRecord(file), Isam::PutMode::Insert),
                      Isam::StatusOk);
        setCounter(QString(f.scheme->counter), 3);
        const NumberedInsert inserted =
            InsertNumberedRecord(session, file, *f.scheme, blankRecord(file), 1, 2);
        EXPECT_EQ(inserted.number, 7);
        EXPECT_EQ(inserted.status, Isam::StatusOk);
        EXPECT_EQ(counter(QString(f.scheme->counter))->value, 7);
        Isam::Record record;
        EXPECT_EQ(file.get(0, Isam::GetOperation::Equal, QString::fromLatin1(f.keyOf7), record),
                  Isam::StatusOk);
    }
    EXPECT_TRUE(folder.dialogs->boxes().isEmpty());
}

TEST_F(CounterTest, NumberingProcedureAfterTheWindowsOwnInsertFailed)
{
    Isam::File journal;
    ASSERT_EQ(OpenJournalFile(session, journal), Isam::StatusOk);
    JournalLineRecord line = JournalLineRecord::fields().blank();
    line.description = QStringLiteral("Affitto");
    for (qint32 taken = 1; taken <= 5; ++taken)
        ASSERT_EQ(WriteRecord(journal, JournalLineKey(taken), line, Isam::PutMode::Insert),
                  Isam::StatusOk);
    setCounter(QStringLiteral("mc"), 3);
    line.description = QStringLiteral("Nuova riga");
    EXPECT_EQ(AddJournalLine(session, journal, line).number, 6);
    EXPECT_EQ(counter(QStringLiteral("mc"))->value, 6);
    JournalLineRecord stored;
    ASSERT_EQ(ReadRecord(journal, 0, Isam::GetOperation::Equal, JournalLineKey(6), stored),
              Isam::StatusOk);
    EXPECT_EQ(stored.description, QStringLiteral("Nuova riga"));
}

TEST_F(CounterTest, EntryRowKeysSortAsText)
{
    Isam::File rows;
    ASSERT_EQ(OpenEntryRowsFile(session, rows), Isam::StatusOk);
    setCounter(QStringLiteral("dati"), 9);
    // Counter 9 gives number 10, stored under the key " 10"; reading Next from before the first
    // record returns it as the first key.
    EXPECT_EQ(InsertNumbered(session, rows, Numbering::EntryRows, EntryRowRecord::fields().blank(), 1, 2).number, 10);
    QString firstKey;
    ASSERT_EQ(rows.beforeFirst(0), Isam::StatusOk);
    Isam::Record record;
    ASSERT_EQ(rows.get(0, Isam::GetOperation::Next, QString(), record, nullptr, &firstKey),
              Isam::StatusOk);
    EXPECT_EQ(firstKey, QStringLiteral(" 10"));
}

TEST_F(CounterTest, RetryGoesOnWhenTheCounterCannotBeRead)
{
    Isam::File journal;
    ASSERT_EQ(OpenJournalFile(session, journal), Isam::StatusOk);
    for (qint32 taken = 1; taken <= 3; ++taken)
        ASSERT_EQ(journal.put(JournalLineKey(taken), blankRecord(journal), Isam::PutMode::Insert),
                  Isam::StatusOk);
    // With the counter file closed, every counter read fails. The insert still lands on 4, the
    // first number after the three written, and the failures are reported at positions 224 and
    // 225.
    session.counterFile.close();
    const NumberedInsert inserted =
        AddJournalLine(session, journal, JournalLineRecord::fields().blank());
    EXPECT_EQ(inserted.number, 4);
    EXPECT_EQ(inserted.status, Isam::StatusOk);
    EXPECT_TRUE(reportedPositions().contains(224));
    EXPECT_TRUE(reportedPositions().contains(225));
}

TEST_F(CounterTest, RetryStopsWithAMessageAfterItsBound)
{
    Isam::File rows;
    ASSERT_EQ(OpenEntryRowsFile(session, rows), Isam::StatusOk);
    // More taken numbers than the attempt bound, so the retry runs out. The status is a duplicate
    // key, the counter is left at MaxNumberingAttempts, and one box names the attempt count.
    for (qint32 taken = 1; taken <= MaxNumberingAttempts + 5; ++taken)
        ASSERT_EQ(rows.put(EntryRowKey(taken), blankRecord(rows), Isam::PutMode::Insert),
                  Isam::StatusOk);
    setCounter(QStringLiteral("dati"), 0);
    EXPECT_EQ(AddEntryRow(session, rows, EntryRowRecord::fields().blank()).status,
              Isam::StatusDuplicateKey);
    EXPECT_EQ(counter(QStringLiteral("dati"))->value, MaxNumberingAttempts);
    ASSERT_EQ(folder.dialogs->boxes().size(), 1);
    EXPECT_TRUE(folder.dialogs->boxes().first().text.contains(QStringLiteral("1000 tentativi")));
    // The next save carries on from there and finds the free number.
    EXPECT_EQ(AddEntryRow(session, rows, EntryRowRecord::fields().blank()).number,
              MaxNumberingAttempts + 6);
}

TEST_F(CounterTest, CounterLockCreatesAMissingCounterAndHoldsIt)
{
    Isam::File other;
    // A second handle on pr, standing for another user of the same file.
    ASSERT_EQ(other.open(DataFileName(session, QStringLiteral("pr"))), Isam::StatusOk);
    {
        // The lock creates the missing counter with value 0 and holds it, so the other handle is
        // refused while the holder can still advance it.
        CounterLock lock(session, QStringLiteral("scaclird"));
        ASSERT_TRUE(lock.isHeld());
        EXPECT_EQ(counter(QStringLiteral("scaclird"))->value, 0);
        EXPECT_EQ(other.lock(QStringLiteral("scaclird")), Isam::StatusLocked);
        EXPECT_EQ(AdvanceCounter(session, QStringLiteral("scaclird"), 1, 2), 1);
    }
    // Leaving the scope frees the lock, and no override cursor is left behind.
    EXPECT_EQ(other.lock(QStringLiteral("scaclird")), Isam::StatusOk);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(CounterTest, LockOnAKeyWithoutRecordAnswersAtOnce)
{
    QElapsedTimer timer;
    timer.start();
    // The chart has no record 00999, so the answer is not found at once, with no waiting.
    EXPECT_EQ(LockRecordWaiting(session, session.accountFile, QStringLiteral("00999")),
              Isam::StatusNotFound);
    EXPECT_LT(timer.elapsed(), 1000);
}

TEST_F(CounterTest, AllocationLocksOnlyAroundItself)
{
    setCounter(QStringLiteral("conto"), 357);
    // AllocateCounterNumber takes and frees the lock itself, so another handle can lock the
    // counter right after it returns.
    EXPECT_EQ(AllocateCounterNumber(session, QStringLiteral("conto"), 1, 2), 358);
    Isam::File other;
    ASSERT_EQ(other.open(DataFileName(session, QStringLiteral("pr"))), Isam::StatusOk);
    EXPECT_EQ(other.lock(QStringLiteral("conto")), Isam::StatusOk);
}

TEST_F(CounterTest, WaitsForAnotherWorkstationsLockAndThenTakesIt)
{
    setCounter(QStringLiteral("mc"), 10);
    // The child holds the mc lock for 400 ms; readLine returns once the child has taken it.
    OtherWorkstation other(session, {QStringLiteral("hold"), QStringLiteral("pr"),
                                     QStringLiteral("mc"), QStringLiteral("400")});
    ASSERT_EQ(other.readLine(), QByteArray("locked"));
    QElapsedTimer timer;
    timer.start();
    {
        CounterLock lock(session, QStringLiteral("mc"));
        EXPECT_TRUE(lock.isHeld());
        // At least 250 ms passed, so the lock was waited for rather than refused.
        EXPECT_GE(timer.elapsed(), 250);
        EXPECT_EQ(AdvanceCounter(session, QStringLiteral("mc"), 1, 2), 11);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    int exitCode = -1;
    other.finish(&exitCode);
    EXPECT_EQ(exitCode, 0);
}

TEST_F(CounterTest, TwoWorkstationsNeverGetTheSameNumber)
{
    // Two children and this process each take 150 numbers from mc, each one under the lock.
    constexpr int PerWorkstation = 150;
    setCounter(QStringLiteral("mc"), 0);
    const QStringList advance{QStringLiteral("advance"), QStringLiteral("mc"),
                              QString::number(PerWorkstation)};
    OtherWorkstation first(session, advance);
    OtherWorkstation second(session, advance);
    // And this one too, in between.
    QList<qint32> mine;
    for (int i = 0; i < PerWorkstation; ++i) {
        CounterLock lock(session, QStringLiteral("mc"));
        mine.append(*AdvanceCounter(session, QStringLiteral("mc"), 1, 2));
    }
    // Every child number must be new to the set. Together the 450 numbers must be exactly 1 to
    // 450, and the counter must stand at 450.
    std::set<qint32> numbers(mine.begin(), mine.end());
    for (OtherWorkstation *other : {&first, &second}) {
        int exitCode = -1;
        const QList<QByteArray> lines = other->finish(&exitCode);
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(lines.size(), PerWorkstation);
        for (const QByteArray &line : lines)
            EXPECT_TRUE(numbers.insert(line.toInt()).second) << "handed out twice: " << line.data();
    }
    EXPECT_EQ(numbers.size(), size_t(3 * PerWorkstation));
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 3 * PerWorkstation);
    EXPECT_EQ(counter(QStringLiteral("mc"))->value, 3 * PerWorkstation);
}

TEST(CounterCopy, CopiesTheValueOnly)
{
    CounterRecord write{5, QStringLiteral("testo")};
    // Only the value is copied; the target keeps its own text.
    CopyCounterValueReadToWrite(CounterRecord{12, QStringLiteral("altro")}, write);
    EXPECT_EQ(write.value, 12);
    EXPECT_EQ(write.text, QStringLiteral("testo"));
}

} // namespace
