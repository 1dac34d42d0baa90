#pragma once

#include "core/records/counterrecord.h"
#include "core/records/journalrecords.h"
#include "core/records/vatrecords.h"
#include "platform/isam/isam.h"

#include <QString>

#include <optional>

class Session;

// Record locks and the numbers handed out from the counters file "pr".
//
// Several machines post into one company at once: a number is taken under the
// record lock of its counter, and a record whose key turns out to be taken is
// inserted again under the next number. A lock wait sleeps between tries and
// shows the busy cursor, so a slow holder never makes this machine spin.

// Waits until the record lock on `key` of `file` is granted and answers Ok, or
// answers at once any other status: NotFound when no record has the key (there
// is nothing to wait for), NotOpen, a disk error. The status is not reported.
Isam::Status LockRecordWaiting(Session &session, Isam::File &file, const QString &key);

// A record lock taken on construction (waiting as above) and released on
// destruction unless released before. Locks are per handle and not counted:
// never take a second lock on a key the same handle already holds, its release
// would drop the first one too.
class RecordLock {
public:
    RecordLock(Session &session, Isam::File &file, const QString &key);
    ~RecordLock();
    RecordLock(const RecordLock &) = delete;
    RecordLock &operator=(const RecordLock &) = delete;

    bool isHeld() const { return m_held; }
    Isam::Status status() const { return m_status; }
    // Unlocks now and answers the unlock's status; Ok, doing nothing, when not held.
    Isam::Status release();

protected:
    Isam::File &m_file;
    QString m_key;
    Isam::Status m_status = Isam::StatusOk;
    bool m_held = false;
    bool m_flushBeforeRelease = false;
};

// The lock of one counter of session.counterFile, held for the save of one
// registration or for one allocation. A missing counter is created with 0
// first, so that there is a record to lock. The release flushes the counters
// file before unlocking, so the next holder reads the new value.
class CounterLock : public RecordLock {
public:
    CounterLock(Session &session, const QString &counterName);
};

// The most tries a numbering procedure makes before it gives up on a counter
// that lags far behind its file.
inline constexpr int MaxNumberingAttempts = 1000;

// The boxes of a counter at its largest value and of a numbering that found no
// free key after MaxNumberingAttempts tries.
void TellCounterFull(const QString &name);
void TellNoFreeNumber(const QString &name);

// A counter behind its file (set back, or restored from an older copy): where
// numbering goes on once the key of `taken` turned out to be in use, so that a
// posting never gives up however many keys lie ahead.
// - AfterHighest: for keys of one width that sort as their numbers
//   ("00000417"), one past the highest key of the file, read through the
//   primary index in two steps, so numbers keep growing with the file.
// - AfterRun, and for keys that sort as text (" 417") or a highest key with no
//   room after it: the first free number after the run of taken keys that
//   starts at `taken`, found by doubling steps and halving back (a few dozen
//   reads, never one per key). The chart takes this: its predefined codes
//   leave gaps that new codes fill.
// Answers Ok with `next`, or the status of a failed read; StatusBadArgument
// when no number is left.
enum class PastTakenKeys { AfterHighest, AfterRun };
Isam::Status FindNumberPastTakenKeys(Isam::File &file, QString (*key)(qint32), qint32 taken,
                                     qint32 &next,
                                     PastTakenKeys how = PastTakenKeys::AfterHighest);

// Reads the counter, raises it to `floor` when it stands lower, adds 1 and
// rewrites it, as AdvanceCounter does: the number after keys found taken.
std::optional<qint32> AdvanceCounterPast(Session &session, const QString &name, qint32 floor,
                                         qint16 readPosition, qint16 writePosition);

// Plain copy of a counter's value; the text of `write` is left as it was.
void CopyCounterValueReadToWrite(const CounterRecord &read, CounterRecord &write);

// Reads a counter of session.counterFile, reporting the read (operation 5,
// file 4) at `readPosition`. nullopt when the counter is missing.
std::optional<CounterRecord> ReadCounter(Session &session, const QString &name,
                                         qint16 readPosition);
// Writes a counter whole (insert or replace), reporting the write (operation 4,
// file 4) at `writePosition`.
Isam::Status WriteCounter(Session &session, const QString &name, const CounterRecord &counter,
                          qint16 writePosition);

// Reads the counter, adds 1 and rewrites it, keeping its text; the caller holds
// its lock. A missing counter counts as 0 and is created. Returns the new value;
// nullopt when the counter already holds 2147483647: then the user is told and
// the counter is not rewritten.
std::optional<qint32> AdvanceCounter(Session &session, const QString &name,
                                     qint16 readPosition, qint16 writePosition);

// Lock, advance, flush and unlock in one: the chart codes ("conto") and the
// due-date keys, which are locked only around their own allocation. Must not be
// called while a CounterLock on the same counter is held.
std::optional<qint32> AllocateCounterNumber(Session &session, const QString &name,
                                            qint16 readPosition, qint16 writePosition);

// How records of one file are numbered: their counter, the key a number gives,
// and the positions at which the numbering procedure reports its counter calls.
struct NumberingScheme {
    QLatin1StringView counter;
    QString (*key)(qint32 number);
    qint16 readPosition;
    qint16 writePosition;
    bool flushCounterFile;  // "ic" alone flushes "pr" after each rewrite
};

namespace Numbering {
extern const NumberingScheme JournalLines;  // "mc" into "mc", key "00000417", 224 / 225
extern const NumberingScheme EntryRows;     // "dati" into "tt", key " 417", 228 / 229
extern const NumberingScheme PurchaseVat;   // "ia" into "ia", key " 417", 267 / 268
extern const NumberingScheme SalesVat;      // "iv" into "iv", key " 417", 244 / 245
extern const NumberingScheme ReceiptsVat;   // "ic" into "ic", key " 417", 295 / 296
} // namespace Numbering

// What a numbered insert ends with: the number the record was last tried under
// (0 when no number could be taken) and the insert's final status
// (StatusBadArgument when the counter is full), for the caller to report at its
// own position.
struct NumberedInsert {
    qint32 number = 0;
    Isam::Status status = Isam::StatusOk;
};

// Numbering a new record as a posting window does it, the caller holding the
// lock of "mc": takes the next number of the scheme's counter (reporting the
// counter's read and rewrite at the caller's own positions) and inserts
// `record` into `file` under its key. When that key is taken, the scheme's
// numbering procedure takes over.
NumberedInsert InsertNumberedRecord(Session &session, Isam::File &file,
                                    const NumberingScheme &scheme, const Isam::Record &record,
                                    qint16 readPosition, qint16 writePosition);

template <class R>
NumberedInsert InsertNumbered(Session &session, Isam::File &file, const NumberingScheme &scheme,
                              const R &record, qint16 readPosition, qint16 writePosition)
{
    return InsertNumberedRecord(session, file, scheme, R::fields().toIsam(record), readPosition,
                                writePosition);
}

// The numbering procedures a posting window calls when its own insert met an
// existing key: each takes the counter's next number and tries the insert again
// until it meets anything but a taken key, at most MaxNumberingAttempts times
// (then the user is told and the status is StatusDuplicateKey). Every try
// goes past the previous one even when the counter does not move. They take no
// lock: the caller holds that of "mc". They end as InsertNumberedRecord does.
NumberedInsert AddNumberedRecord(Session &session, Isam::File &file,
                                 const NumberingScheme &scheme, const Isam::Record &record);
NumberedInsert AddJournalLine(Session &session, Isam::File &journalFile,
                              const JournalLineRecord &line);
NumberedInsert AddEntryRow(Session &session, Isam::File &entryRowsFile,
                           const EntryRowRecord &row);
NumberedInsert AddPurchaseVatRecord(Session &session, Isam::File &purchaseVatFile,
                                    const PurchaseVatRecord &record);
NumberedInsert AddSalesVatRecord(Session &session, Isam::File &salesVatFile,
                                 const SalesVatRecord &record);
NumberedInsert AddReceiptsVatRecord(Session &session, Isam::File &receiptsVatFile,
                                    const ReceiptsVatRecord &record);
