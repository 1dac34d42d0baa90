#include "core/counters.h"

#include "core/datafiles.h"
#include "core/errorreport.h"
#include "core/session.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/messages.h"

#include <QThread>

#include <limits>

namespace {

constexpr qint16 OperationWrite = 4;
constexpr qint16 OperationRead = 5;
constexpr qint16 CounterFileNumber = 4;
constexpr qint32 LargestNumber = std::numeric_limits<qint32>::max();

// Between two lock tries: long enough to leave the processor to others, short
// enough that a lock released by a save is taken up at once.
constexpr unsigned long LockRetryMs = 3;

} // namespace

void TellCounterFull(const QString &name)
{
    Ui::messages().message(
        QStringLiteral("Il contatore \"%1\" ha raggiunto il valore massimo (%2): non è possibile "
                       "assegnare altri numeri.")
            .arg(name)
            .arg(LargestNumber),
        QStringLiteral("Errore"), Ui::Icon::Critical);
}

void TellNoFreeNumber(const QString &name)
{
    Ui::messages().message(
        QStringLiteral("Non è stato trovato un numero libero dal contatore \"%1\" dopo %2 "
                       "tentativi: il dato non è stato registrato.")
            .arg(name)
            .arg(MaxNumberingAttempts),
        QStringLiteral("Errore"), Ui::Icon::Critical);
}

namespace {

// Steps 1 and 2 of every numbering: the counter's value, or `floor` when that
// is higher, plus 1, written back.
std::optional<qint32> advance(Session &session, const QString &name, qint32 floor,
                              qint16 readPosition, qint16 writePosition)
{
    // A missing counter starts from 0 rather than from whatever was read last.
    CounterRecord counter = ReadCounter(session, name, readPosition).value_or(CounterRecord{});
    const qint32 current = std::max(counter.value, floor);
    if (current >= LargestNumber) {
        TellCounterFull(name);
        return std::nullopt;
    }
    counter.value = current + 1;
    WriteCounter(session, name, counter, writePosition);
    return counter.value;
}

NumberedInsert retryNumbering(Session &session, Isam::File &file, const NumberingScheme &scheme,
                              const Isam::Record &record, qint32 lastTried)
{
    const QString counterName(scheme.counter);
    for (int attempt = 0; attempt < MaxNumberingAttempts; ++attempt) {
        const std::optional<qint32> number =
            advance(session, counterName, lastTried, scheme.readPosition, scheme.writePosition);
        if (!number)
            return {0, Isam::StatusBadArgument};
        if (scheme.flushCounterFile)
            session.counterFile.flush();
        lastTried = *number;
        const Isam::Status status = file.put(scheme.key(lastTried), record, Isam::PutMode::Insert);
        if (status != Isam::StatusDuplicateKey)
            return {lastTried, status};
    }
    TellNoFreeNumber(counterName);
    return {lastTried, Isam::StatusDuplicateKey};
}

} // namespace

Isam::Status LockRecordWaiting(Session &session, Isam::File &file, const QString &key)
{
    // The hourglass while a lock is awaited.
    Ui::BusyCursor cursor(Ui::BusyCursor::Hidden);
    Isam::Status status;
    for (;;) {
        while ((status = file.lock(key)) == Isam::StatusLocked) {
            cursor.show();
            QThread::msleep(LockRetryMs);
        }
        // A restore on another workstation replaced the file during the wait:
        // a lock on the file it replaced holds nobody off. Taken again on the
        // file now there, or refused when the handle cannot move to it.
        if (status != Isam::StatusOk || file.isCurrent())
            break;
        file.unlock(key);
        if (file.followDisk() != Isam::StatusOk || !file.isOpen()) {
            status = Isam::StatusLocked;
            break;
        }
    }
    return status;
}

RecordLock::RecordLock(Session &session, Isam::File &file, const QString &key)
    : m_file(file), m_key(key)
{
    m_status = LockRecordWaiting(session, file, key);
    m_held = m_status == Isam::StatusOk;
}

RecordLock::~RecordLock()
{
    release();
}

Isam::Status RecordLock::release()
{
    if (!m_held)
        return Isam::StatusOk;
    m_held = false;
    if (m_flushBeforeRelease)
        m_file.flush();
    return m_file.unlock(m_key);
}

CounterLock::CounterLock(Session &session, const QString &counterName)
    : RecordLock(session, session.counterFile, counterName)
{
    m_flushBeforeRelease = true;
    // A counter that does not exist yet cannot be locked: create it, then lock.
    // Another machine creating it at the same moment makes the insert answer 2,
    // which is as good.
    for (int attempt = 0; attempt < 2 && m_status == Isam::StatusNotFound; ++attempt) {
        WriteRecord(m_file, counterName, CounterRecord{}, Isam::PutMode::Insert);
        m_status = LockRecordWaiting(session, m_file, counterName);
    }
    m_held = m_status == Isam::StatusOk;
}

void CopyCounterValueReadToWrite(const CounterRecord &read, CounterRecord &write)
{
    write.value = read.value;
}

std::optional<CounterRecord> ReadCounter(Session &session, const QString &name,
                                         qint16 readPosition)
{
    // What a counter holds is proposed to the user: read from the file now
    // under its name, not from one a restore replaced.
    FollowKeptFiles(session);
    CounterRecord counter;
    const Isam::Status status = ReadRecord(session.counterFile, Isam::PrimaryKey,
                                           Isam::GetOperation::Equal, name, counter);
    ReportFileError(session, status, OperationRead, CounterFileNumber, readPosition);
    if (status != Isam::StatusOk)
        return std::nullopt;
    return counter;
}

Isam::Status WriteCounter(Session &session, const QString &name, const CounterRecord &counter,
                          qint16 writePosition)
{
    const Isam::Status status =
        WriteRecord(session.counterFile, name, counter, Isam::PutMode::Write);
    ReportFileError(session, status, OperationWrite, CounterFileNumber, writePosition);
    return status;
}

std::optional<qint32> AdvanceCounter(Session &session, const QString &name,
                                     qint16 readPosition, qint16 writePosition)
{
    return advance(session, name, 0, readPosition, writePosition);
}

std::optional<qint32> AdvanceCounterPast(Session &session, const QString &name, qint32 floor,
                                         qint16 readPosition, qint16 writePosition)
{
    return advance(session, name, floor, readPosition, writePosition);
}

namespace {

// Whether a record has exactly the key `text` (a get-equal also finds longer
// keys that start with it).
Isam::Status keyTaken(Isam::File &file, const QString &text, bool &taken)
{
    Isam::Record record;
    QString found;
    const Isam::Status status =
        file.get(Isam::PrimaryKey, Isam::GetOperation::Equal, text, record, nullptr, &found);
    taken = status == Isam::StatusOk
        && file.keyText(Isam::PrimaryKey, found) == file.keyText(Isam::PrimaryKey, text);
    return status == Isam::StatusNotFound ? Isam::StatusOk : status;
}

// The highest key of a file whose keys all have the width of key(1) and sort
// as their numbers; nothing when the file is empty or its last key holds no
// number of that form (then the caller falls back on the run search).
Isam::Status highestKey(Isam::File &file, QString (*key)(qint32), std::optional<qint64> &highest)
{
    const QString highestPossible(key(1).size(), QLatin1Char('9'));
    Isam::Record record;
    QString found;
    Isam::Status status = file.get(Isam::PrimaryKey, Isam::GetOperation::Equal, highestPossible,
                                   record, nullptr, &found);
    if (status == Isam::StatusNotFound)
        status = file.get(Isam::PrimaryKey, Isam::GetOperation::Previous, QString(), record,
                          nullptr, &found);
    if (status == Isam::StatusNotFound)
        return Isam::StatusOk;
    if (status != Isam::StatusOk)
        return status;
    bool isNumber = false;
    const qint64 number = found.toLongLong(&isNumber);
    if (isNumber && number > 0 && number <= LargestNumber && key(qint32(number)) == found)
        highest = number;
    return Isam::StatusOk;
}

} // namespace

Isam::Status FindNumberPastTakenKeys(Isam::File &file, QString (*key)(qint32), qint32 taken,
                                     qint32 &next, PastTakenKeys how)
{
    // Zero-padded keys hold no number wider than themselves.
    const QString first = key(1);
    const bool sortsAsNumbers = first.startsWith(QLatin1Char('0'));
    const qint64 largest = sortsAsNumbers
        ? std::min<qint64>(QString(first.size(), QLatin1Char('9')).toLongLong(), LargestNumber)
        : LargestNumber;
    if (taken >= largest)
        return Isam::StatusBadArgument;
    if (sortsAsNumbers && how == PastTakenKeys::AfterHighest) {
        std::optional<qint64> highest;
        if (const Isam::Status status = highestKey(file, key, highest); status != Isam::StatusOk)
            return status;
        // A stray key at the very end leaves the run search to find room.
        if (highest && *highest >= taken && *highest < largest) {
            next = qint32(*highest + 1);
            return Isam::StatusOk;
        }
    }
    // `low` is taken, `high` is free once found: double the step until a free
    // key, then halve the gap back to a taken key followed by a free one.
    qint64 low = taken;
    qint64 high = 0;
    for (qint64 step = 1;; step *= 2) {
        const qint64 probe = std::min<qint64>(low + step, largest);
        bool isTaken = false;
        if (const Isam::Status status = keyTaken(file, key(qint32(probe)), isTaken);
            status != Isam::StatusOk)
            return status;
        if (!isTaken) {
            high = probe;
            break;
        }
        if (probe >= largest)
            return Isam::StatusBadArgument;
        low = probe;
    }
    while (high - low > 1) {
        const qint64 middle = low + (high - low) / 2;
        bool isTaken = false;
        if (const Isam::Status status = keyTaken(file, key(qint32(middle)), isTaken);
            status != Isam::StatusOk)
            return status;
        (isTaken ? low : high) = middle;
    }
    next = qint32(high);
    return Isam::StatusOk;
}

std::optional<qint32> AllocateCounterNumber(Session &session, const QString &name,
                                            qint16 readPosition, qint16 writePosition)
{
    CounterLock lock(session, name);
    return AdvanceCounter(session, name, readPosition, writePosition);
}

namespace Numbering {
const NumberingScheme JournalLines{CounterName::JournalLines, &JournalLineKey, 224, 225, false};
const NumberingScheme EntryRows{CounterName::EntryRows, &EntryRowKey, 228, 229, false};
const NumberingScheme PurchaseVat{CounterName::PurchaseVat, &VatRecordKey, 267, 268, false};
const NumberingScheme SalesVat{CounterName::SalesVat, &VatRecordKey, 244, 245, false};
const NumberingScheme ReceiptsVat{CounterName::ReceiptsVat, &VatRecordKey, 295, 296, true};
} // namespace Numbering

NumberedInsert InsertNumberedRecord(Session &session, Isam::File &file,
                                    const NumberingScheme &scheme, const Isam::Record &record,
                                    qint16 readPosition, qint16 writePosition)
{
    const std::optional<qint32> number =
        AdvanceCounter(session, QString(scheme.counter), readPosition, writePosition);
    if (!number)
        return {0, Isam::StatusBadArgument};
    const Isam::Status status = file.put(scheme.key(*number), record, Isam::PutMode::Insert);
    if (status != Isam::StatusDuplicateKey)
        return {*number, status};
    return retryNumbering(session, file, scheme, record, *number);
}

NumberedInsert AddNumberedRecord(Session &session, Isam::File &file,
                                 const NumberingScheme &scheme, const Isam::Record &record)
{
    return retryNumbering(session, file, scheme, record, 0);
}

namespace {

template <class R>
NumberedInsert addRecord(Session &session, Isam::File &file, const NumberingScheme &scheme,
                         const R &record)
{
    return AddNumberedRecord(session, file, scheme, R::fields().toIsam(record));
}

} // namespace

NumberedInsert AddJournalLine(Session &session, Isam::File &journalFile,
                              const JournalLineRecord &line)
{
    return addRecord(session, journalFile, Numbering::JournalLines, line);
}

NumberedInsert AddEntryRow(Session &session, Isam::File &entryRowsFile,
                           const EntryRowRecord &row)
{
    return addRecord(session, entryRowsFile, Numbering::EntryRows, row);
}

NumberedInsert AddPurchaseVatRecord(Session &session, Isam::File &purchaseVatFile,
                                    const PurchaseVatRecord &record)
{
    return addRecord(session, purchaseVatFile, Numbering::PurchaseVat, record);
}

NumberedInsert AddSalesVatRecord(Session &session, Isam::File &salesVatFile,
                                 const SalesVatRecord &record)
{
    return addRecord(session, salesVatFile, Numbering::SalesVat, record);
}

NumberedInsert AddReceiptsVatRecord(Session &session, Isam::File &receiptsVatFile,
                                    const ReceiptsVatRecord &record)
{
    return addRecord(session, receiptsVatFile, Numbering::ReceiptsVat, record);
}
