#pragma once

#include "core/accounttotals.h"
#include "core/counters.h"
#include "core/duedates.h"
#include "core/records/duerecords.h"
#include "core/records/journalrecords.h"
#include "core/records/memoryrecords.h"
#include "core/records/vatrecords.h"
#include "core/refusal.h"
#include "platform/isam/folderlock.h"
#include "platform/isam/isam.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class Session;

// Writes that belong together: a registration of any kind, and the other
// multi-file writes (a party's code with its chart record, a year-end step, a
// carry of open items into another year's files, a rebuild of running totals).
//
// A FileTransaction gathers every write to every file it was given and commits
// them at once: after commit() all of them are on disk, after any failure none
// is, whatever file they were in, and no counter number is used up. A kill or a
// power loss at any moment leaves all or nothing: the files are attached to one
// SQLite connection with the rollback journal, whose commit over several files
// is atomic; whoever opens a file next finishes or undoes an interrupted one.
// Other workstations never see half of it: they read what was committed last.
//
// The rules for callers:
// - Run the checks that need no writing (the Parts' checks, with their boxes,
//   in their order) BEFORE constructing the scope, or at least before the first
//   write. Reads may come at any time, through the files the scope handed out.
// - Every file the transaction writes is opened through it (open(), or adopt()
//   for a file the caller already holds open). The session's chart
//   (session.accountFile) and counters (session.counterFile) join by themselves
//   at their first lock or write. From then on, reads through a member's handle
//   see the transaction's own writes. Do not write to a file of the transaction
//   through any other handle: the write would wait for the transaction to end.
// - At most 11 files take part in one transaction (the record manager attaches
//   ten files beside the first); one more answers "TROPPI FILE APERTI" (18).
// - Write only through the scope's calls (insert, write, rewrite, remove, the
//   numbered inserts, the running totals). Each call reports a failure as the
//   record manager's status through ReportFileError, at the call's own position
//   with the file's report number, exactly once; from then on every further
//   call does nothing and answers false/0/nullopt, and commit() rolls back and
//   answers false. So a caller may write a whole registration without testing
//   each step, and test commit() once. The user has been told already: the
//   caller only adds its own outcome (for example: nothing is cleared on screen).
// - A running total that the chart would not hold to the cent fails the
//   transaction too, but is not told: the caller returns refusal() (or words
//   of its own for beyondRecord()) to whoever shows its other refusals.
// - A reason of the caller's own to give up (a record that should be there is
//   not) goes through fail(): the caller tells the user, the scope rolls back.
// - Record and counter locks taken through the scope are held until the end
//   (commit or roll back), after the commit, so no other workstation reads what
//   is not yet committed.
// - Destroying the scope without commit() rolls everything back: an early
//   return or an exception leaves nothing half written.
//
// The scope holds the program folder shared from its construction to its end
// (Isam::FolderLock): no restore replaces the files under it. A restore that
// died halfway is finished or undone before the first read. While a restore
// runs on another workstation, or the folder cannot be held, the scope fails
// at once, the user told why (FolderRefusal), and every call does nothing.
class FileTransaction {
public:
    explicit FileTransaction(Session &session);
    virtual ~FileTransaction();
    FileTransaction(const FileTransaction &) = delete;
    FileTransaction &operator=(const FileTransaction &) = delete;

    Session &session() const { return m_session; }

    // --- Files ------------------------------------------------------------
    // Opens the working year's (or the company's, or the program's) file
    // `code` with its usual open procedure and report position, and closes it
    // at the end. The memory files "dx" and "nx" are created when missing.
    // Opening a code twice gives the same handle. nullptr when it could not be
    // opened (reported, and the transaction has failed). A file that opens but
    // cannot join the transaction is reported at the caller's `position`.
    Isam::File *open(const QString &code, qint16 position);
    // The same file of another working year (year-end steps, carries of open
    // items into the next year): `otherYear` is "yyyy".
    Isam::File *open(const QString &code, const QString &otherYear, qint16 position);
    // A file the caller keeps open (and closes itself after the end); `code`
    // names it in failure reports, `position` places a failure to join.
    // Answers &file, nullptr on failure.
    Isam::File *adopt(Isam::File &file, const QString &code, qint16 position);

    // --- Locks, held until the end -------------------------------------------
    // Waits for the record lock (busy cursor, short sleeps). Locking a key the
    // transaction already holds is harmless. False when the record does not
    // exist or the lock failed: then the transaction has failed (not reported:
    // the caller says why it gives up).
    bool lock(Isam::File &file, const QString &key);
    // The lock of a counter of session.counterFile, the counter created with 0
    // when missing. Take counters in the order the posting kind gives.
    bool lockCounter(const QString &name);

    // --- Writes ---------------------------------------------------------------
    // Each reports its failure at `position` (operation "registrazione dati",
    // or "cancellazione dati" for remove). insert fails on an existing key,
    // rewrite and remove on a missing one, write inserts or replaces.
    bool insert(Isam::File &file, const QString &key, const Isam::Record &record,
                qint16 position);
    bool write(Isam::File &file, const QString &key, const Isam::Record &record,
               qint16 position);
    bool rewrite(Isam::File &file, const QString &key, const Isam::Record &record,
                 qint16 position);
    bool remove(Isam::File &file, const QString &key, qint16 position);

    template <class R>
    bool insert(Isam::File &file, const QString &key, const R &record, qint16 position)
    {
        return insert(file, key, R::fields().toIsam(record), position);
    }
    template <class R>
    bool write(Isam::File &file, const QString &key, const R &record, qint16 position)
    {
        return write(file, key, R::fields().toIsam(record), position);
    }
    template <class R>
    bool rewrite(Isam::File &file, const QString &key, const R &record, qint16 position)
    {
        return rewrite(file, key, R::fields().toIsam(record), position);
    }

    // Adds 1 to a counter of session.counterFile (the caller holds its lock
    // through lockCounter) and answers the new value; nullopt on failure.
    std::optional<qint32> advanceCounter(const QString &name, qint16 readPosition,
                                         qint16 writePosition);
    // Sets a counter to `value` (the counters window, a year-end step).
    bool setCounter(const QString &name, qint32 value, qint16 writePosition);

    // Inserts `record` under the next number of the scheme's counter (whose
    // lock the caller holds, see lockCounter); a counter found behind its file
    // is set past the taken keys at once (FindNumberPastTakenKeys), however
    // many there are. Answers the number, 0 on failure. The counter's read and rewrite are
    // reported at the scheme's positions, a failed insert at `insertPosition`.
    // For due records: NumberingScheme{CounterName::CustomerDues, &DueRecordKey,
    // read, write, false} and the like.
    qint32 insertNumbered(Isam::File &file, const NumberingScheme &scheme,
                          const Isam::Record &record, qint16 insertPosition);
    template <class R>
    qint32 insertNumbered(Isam::File &file, const NumberingScheme &scheme, const R &record,
                          qint16 insertPosition)
    {
        return insertNumbered(file, scheme, R::fields().toIsam(record), insertPosition);
    }

    // Adds debit and credit (negative to take amounts back out) to the running
    // totals of the chart entry, its group and its account level, each under
    // its record lock. Every level must be read and rewritten, else the
    // transaction fails: a level missing from the chart is reported at its
    // read position; a total its record would not hold to the cent is kept
    // in beyondRecord(), not told.
    bool postToTotals(const QString &accountCode, double debit, double credit);
    // The same, reporting the reads and rewrites of the three levels at the
    // caller's own positions.
    struct TotalsPositions {
        qint16 entryRead = 10;
        qint16 entryWrite = 11;
        qint16 groupRead = 13;
        qint16 groupWrite = 14;
        qint16 levelRead = 16;
        qint16 levelWrite = 17;
    };
    bool postToTotals(const QString &accountCode, double debit, double credit,
                      const TotalsPositions &positions);

    // --- Outcome --------------------------------------------------------------
    bool ok() const { return !m_failed; }
    // Why the transaction failed, for the caller to return: a running total
    // beyond what its record holds in the words of a posting, or otherwise a
    // failure the user was told of where it happened.
    Refusal refusal() const;
    // The running total that failed the transaction; nullopt when none did.
    const std::optional<TotalBeyondRecord> &beyondRecord() const { return m_beyondRecord; }
    // The caller's own reason to give up; the caller tells the user.
    void fail();
    // Commits every write at once, then releases the locks and closes the files
    // the transaction opened. False when anything failed before or the commit
    // itself failed (reported once, at the caller's `position`): then nothing
    // was written.
    bool commit(qint16 position);
    // Undoes every write and releases everything; also what the destructor does.
    void rollback();

protected:
    // Joins `file` (named `code`) when it is open, then reserves every member
    // for writing, so that the reads from here on are part of the transaction
    // (a read outside it is a read transaction of its own). Neither is a
    // failure: a file that cannot join joins at its first use, and a
    // reservation refused is asked again, and reported, at the first write.
    void beginWriting(Isam::File &file, const QString &code);
    // Records a failed record-manager call: reports it (the first only) and
    // marks the transaction failed. Answers status == Ok.
    bool check(Isam::Status status, qint16 operation, Isam::File &file, qint16 position);
    qint16 reportNumberOf(const Isam::File &file) const;
    // The file whose failure stopped the transaction's writing or its commit,
    // when the record manager could tell; nullptr otherwise.
    const Isam::File *failedMember() const;
    void finish(bool committed);

private:
    struct OpenFile;
    struct HeldLock;

    Isam::File *openNamed(const QString &code, const QString &otherYear, qint16 position);
    bool holds(const Isam::File &file, const QString &key) const;
    // Whether `file` takes part, the session's chart and counters joining at
    // their first use: a failure to join is reported at `position`, or not at
    // all without one (a lock, whose caller says why it gives up).
    bool isMember(Isam::File &file, std::optional<qint16> position);
    // adopt(), or the join of a lock when `reportAt` is empty.
    Isam::File *join(Isam::File &file, const QString &code, std::optional<qint16> reportAt);
    // Sets the scheme's counter past the keys of `file` found taken from
    // `taken` on and answers its new value; nullopt when that failed.
    std::optional<qint32> numberPastTakenKeys(Isam::File &file, const NumberingScheme &scheme,
                                              qint32 taken);

    Session &m_session;
    Isam::FolderLock m_folder;
    Isam::Transaction m_transaction;
    std::vector<std::unique_ptr<OpenFile>> m_files;
    std::vector<HeldLock> m_locks;
    std::optional<TotalBeyondRecord> m_beyondRecord;
    bool m_failed = false;
    bool m_ended = false;
};

// One registration: the journal lines of one registration number with
// everything that goes with them. Built on FileTransaction (every write call
// above is available too, for revisions and due-date closing: rewrite/remove
// of existing records).
//
// Constructing it takes the lock of each document counter given, in order,
// then the lock of the journal counter "mc", and reads the registration
// number. When a lock cannot be had the user is told once and isStarted() is
// false: write nothing, just return.
//
// Usage (a purchase invoice; checks already passed):
//
//     Registration registration(session, {QStringLiteral("ia")});
//     if (!registration.isStarted())
//         return std::nullopt;
//     JournalRegistration header{EntryKind::PurchaseInvoiceEntry, 0, date, ...};
//     for (const Row &row : rows)   // numbered by the registration
//         registration.addJournalLine(JournalLine(header, row.code, row.debit, row.credit, text));
//     registration.addEntryRow(entryRow);
//     registration.addPurchaseVat(vatRecord);
//     registration.addDueDates(supplierName, total, documentRef, documentDate);
//     registration.rememberDescription(description);
//     if (!registration.commit(CommitPosition))
//         return std::nullopt;      // nothing written; the user was told once
//     return registration.number();
//
// A revision deletes the old registration in one Registration (its lines
// through removeJournalLine, its VAT, entry rows and due records through
// remove) and posts the new one in another, each committed whole.
class Registration : public FileTransaction {
public:
    // Where the registration reports the calls it makes for its lines and rows;
    // the defaults are those of the generic entry.
    struct Sites {
        qint16 numberRead = 223;        // reading "mc" for the registration number
        qint16 lineCounterRead = 224;
        qint16 lineCounterWrite = 225;
        qint16 lineInsert = 227;
        qint16 rowCounterRead = 228;
        qint16 rowCounterWrite = 229;
        qint16 rowInsert = 230;
        qint16 vatInsert = 0;           // a VAT record insert
        qint16 lineRemove = 0;          // deleting a journal line in a revision
    };

    explicit Registration(Session &session, const QStringList &documentCounters = {});
    Registration(Session &session, const QStringList &documentCounters, const Sites &sites);

    bool isStarted() const { return m_started; }
    // The registration number: the journal key its first line got. Until that
    // line is written, the key it is expected to get (counter "mc" + 1, read
    // under its lock). Every journal line and entry row the registration adds
    // carries it, whatever the caller put there: two registrations never
    // share a number, whatever state the counter is in. Add the journal lines
    // before the entry rows.
    qint32 number() const { return m_number; }

    // The journal file "mc" and the entry rows file "tt", opened on demand.
    Isam::File *journal();
    Isam::File *entryRows();

    // A journal line, numbered from "mc" and inserted under the registration
    // number, then posted to the running totals of its account's three levels.
    // Answers its "mc" number, 0 on failure. The first form reports at the
    // registration's sites; the second at the line's own, and leaves the
    // running totals alone when asked (the opening entries' account lines).
    enum class RunningTotals { Posted, Untouched };
    struct LineSites {
        qint16 counterRead;
        qint16 counterWrite;
        qint16 insert;
    };
    qint32 addJournalLine(const JournalLineRecord &line);
    qint32 addJournalLine(JournalLineRecord line, const LineSites &sites,
                          RunningTotals totals = RunningTotals::Posted);
    // Deletes a journal line of a revision and takes its amounts back out of
    // the running totals. `key` is its "mc" key, `line` the line as read.
    bool removeJournalLine(const QString &key, const JournalLineRecord &line);

    // An entry row, under the registration number.
    qint32 addEntryRow(EntryRowRecord row);
    qint32 addPurchaseVat(const PurchaseVatRecord &record);   // "ia"
    qint32 addSalesVat(const SalesVatRecord &record);         // "iv"
    qint32 addReceiptsVat(const ReceiptsVatRecord &record);   // "ic"

    // The due dates of one document, as DocumentDueRecords (core/duedates.h)
    // gives them, into "sd", "st" or "sf", each numbered under the lock of its
    // due-date counter (held to the end). A document is in the due-date
    // ledger once: when the party already has due dates of the same reference
    // and document date (IsDueOfDocument), in any of its due files, open or
    // settled, none is written (a revision that kept them, a document entered
    // again). A party without terms writes nothing and is no failure.
    enum class DueDates {
        Written,         // or nothing to write
        AlreadyThere,    // the document's due dates were there: none written
        Failed,          // the transaction failed
    };
    DueDates addDueDates(const QString &partyName, double amount, const QString &documentRef,
                         const QString &documentDate);
    // The descriptions memory "dx" and the entry-defaults memory "nx", as
    // RememberDescription and StoreEntryDefaults (core/memories.h) write them.
    bool rememberDescription(const QString &text);
    bool storeEntryDefaults(QLatin1StringView kind, const QString &partyCode,
                            const EntryDefaultsRecord &defaults);

private:
    void start(const QStringList &documentCounters);
    // Whether the party of `dues` has due dates of the document in any of its
    // due files, read through the registration; a failed read fails it.
    bool holdsDocumentDues(const DocumentDues &dues, const QString &documentRef,
                           const QString &documentDate);
    // The official books read again under the journal counter's lock, which a
    // definitive print takes too: a book printed for good on another
    // workstation since the posting's own checks ran refuses the registration
    // (told here, once) and it fails.
    bool booksAllow(const CheckResult &refusal);

    Sites m_sites;
    bool m_started = false;
    bool m_hasLines = false;
    qint32 m_number = 0;
};

// The due records of one document in a transaction of their own (see
// DocumentDueRecords for what is written and what is told); a failed write is
// reported once and leaves none of them.
void GenerateDueDates(Session &session, const QString &partyName, double amount,
                      const QString &documentRef, const QString &documentDate);
