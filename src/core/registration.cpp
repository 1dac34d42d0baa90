#include "core/registration.h"

#include "core/accounttotals.h"
#include "core/bookchecks.h"
#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/dates.h"
#include "core/errorreport.h"
#include "core/folderaccess.h"
#include "core/memories.h"
#include "core/numbers.h"
#include "core/postinglock.h"
#include "core/records/accountrecord.h"
#include "core/records/counterrecord.h"
#include "core/session.h"
#include "platform/ui/messages.h"

#include <limits>

namespace {

constexpr qint16 OperationOpen = 2;
constexpr qint16 OperationWrite = 4;
constexpr qint16 OperationRead = 5;
constexpr qint16 OperationDelete = 6;

// A memory write has no position of its own.
constexpr qint16 MemoryWritePosition = 0;

constexpr qint32 LargestNumber = std::numeric_limits<qint32>::max();

struct LevelPositions {
    qint16 read;
    qint16 write;
};

// The usual open and close procedure of each file a transaction opens.
struct FileProcedures {
    const char *code;
    Isam::Status (*open)(Session &, Isam::File &);
    Isam::Status (*close)(Session &, Isam::File &);
    qint16 openPosition;  // for the same file of another year
};

constexpr FileProcedures Procedures[] = {
    {"param", OpenParametersFile, CloseParametersFile, 1310},
    {"cpag", OpenPaymentTermsFile, ClosePaymentTermsFile, 21},
    {"ia", OpenPurchaseVatFile, ClosePurchaseVatFile, 23},
    {"ic", OpenReceiptsVatFile, CloseReceiptsVatFile, 24},
    {"iv", OpenSalesVatFile, CloseSalesVatFile, 25},
    {"mc", OpenJournalFile, CloseJournalFile, 27},
    {"sd", OpenCustomerDueFile, CloseCustomerDueFile, 32},
    {"sf", OpenSupplierDueFile, CloseSupplierDueFile, 33},
    {"si", OpenVatBalancesFile, CloseVatBalancesFile, 34},
    {"st", OpenCustomerBankDueFile, CloseCustomerBankDueFile, 35},
    {"tt", OpenEntryRowsFile, CloseEntryRowsFile, 36},
    {"ff", OpenQuickSearchFile, CloseQuickSearchFile, 19},
    {"dx", OpenDescriptionsFile, CloseDescriptionsFile, 0},
    {"nx", OpenEntryDefaultsFile, CloseEntryDefaultsFile, 0},
    {"is", OpenDeferredVatFile, CloseDeferredVatFile, 0},
    {"ba", OpenAssetsFile, CloseAssetsFile, 0},
};

const FileProcedures *proceduresOf(const QString &code)
{
    for (const FileProcedures &procedures : Procedures) {
        if (code == QLatin1String(procedures.code))
            return &procedures;
    }
    return nullptr;
}

// The session's own handle on `code` when it is one the session keeps for the
// registrations; nullptr for any other.
Isam::File *keptFileOf(Session &session, const QString &code)
{
    Session::RegistrationFiles &kept = session.registrationFiles;
    if (code == QLatin1String("mc"))
        return &kept.journal;
    if (code == QLatin1String("tt"))
        return &kept.entryRows;
    if (code == QLatin1String("dx"))
        return &kept.descriptions;
    return nullptr;
}

qint16 reportNumberOfCode(const QString &code)
{
    const DataFileInfo *info = FindDataFile(code);
    return info ? info->reportNumber : 0;
}

// Due records go in under the lock of their counter, held to the end.
void writeDues(FileTransaction &transaction, const DocumentDues &dues)
{
    Isam::File *file = transaction.open(dues.fileCode, dues.insertPosition);
    if (!file || !transaction.lockCounter(QString(dues.numbering.counter)))
        return;
    for (const Isam::Record &record : dues.records)
        transaction.insertNumbered(*file, dues.numbering, record, dues.insertPosition);
}

void tellLockRefused(const QString &counter)
{
    const QString what = counter == QLatin1String(CounterName::JournalLines)
        ? QStringLiteral("il contatore della prima nota")
        : QStringLiteral("il contatore \"%1\"").arg(counter);
    Ui::messages().beep();
    Ui::messages().message(QStringLiteral("Non è stato possibile riservare %1: la registrazione "
                                          "non è stata effettuata.")
                               .arg(what),
                           QStringLiteral("Errore"), Ui::Icon::Exclamation);
}

} // namespace

struct FileTransaction::OpenFile {
    QString code;
    QString otherYear;
    Isam::File *file = nullptr;
    std::unique_ptr<Isam::File> owned;  // null for an adopted or a kept file
    bool kept = false;                  // the session's, open past the end
};

struct FileTransaction::HeldLock {
    Isam::File *file;
    QString key;
};

FileTransaction::FileTransaction(Session &session) : m_session(session)
{
    // Taking the folder finishes or undoes a restore that died halfway first:
    // the registration goes into one whole set of files, never into a mix.
    if (const CheckResult refused =
            HoldFolderForWork(m_folder, session.programFolder,
                              QStringLiteral("i dati non sono stati registrati"))) {
        ShowRefusal(*refused);
        m_failed = true;
        return;
    }
    // Everything the transaction reads and locks through the session's files
    // comes from the files now on disk, not from ones a restore replaced; with
    // the folder held, none is replaced until the end.
    FollowKeptFiles(session);
}

FileTransaction::~FileTransaction()
{
    if (!m_ended)
        rollback();
}

Isam::File *FileTransaction::open(const QString &code, qint16 position)
{
    return openNamed(code, QString(), position);
}

Isam::File *FileTransaction::open(const QString &code, const QString &otherYear, qint16 position)
{
    return openNamed(code, otherYear == m_session.workingYear ? QString() : otherYear, position);
}

Isam::File *FileTransaction::openNamed(const QString &code, const QString &otherYear,
                                       qint16 position)
{
    for (const auto &open : m_files) {
        if (open->code == code && open->otherYear == otherYear)
            return open->file;
    }
    if (m_failed || m_ended)
        return nullptr;
    auto entry = std::make_unique<OpenFile>();
    entry->code = code;
    entry->otherYear = otherYear;
    const FileProcedures *procedures = proceduresOf(code);
    Isam::File *kept = otherYear.isEmpty() ? keptFileOf(m_session, code) : nullptr;
    if (kept) {
        // Opened once for the company-year, and again only when the year
        // changed or the file was replaced on disk meanwhile.
        if (kept->isOpen()
            && (kept->baseName() != DataFileName(m_session, code) || !kept->isCurrent()))
            kept->close();
        if (!kept->isOpen() && procedures->open(m_session, *kept) != Isam::StatusOk) {
            m_failed = true;  // reported by the open procedure
            return nullptr;
        }
        const Isam::Status joined = m_transaction.enlist(*kept);
        // Part of another transaction still open: this one opens its own.
        if (joined != Isam::StatusBadArgument) {
            entry->file = kept;
            entry->kept = true;
            m_files.push_back(std::move(entry));
            return check(joined, OperationOpen, *kept, position) ? kept : nullptr;
        }
    }
    entry->owned = std::make_unique<Isam::File>();
    entry->file = entry->owned.get();

    Isam::Status status;
    if (!otherYear.isEmpty()) {
        status = entry->file->open(DataFileName(m_session, code, otherYear));
        m_session.lastIsamStatus = status;
        if (status != Isam::StatusOk) {
            ReportFileError(m_session, OperationOpen, reportNumberOfCode(code),
                            procedures ? procedures->openPosition : 0);
            m_failed = true;
            return nullptr;
        }
    } else {
        status = procedures ? procedures->open(m_session, *entry->file)
                            : OpenDataFile(m_session, *entry->file, code, 0);
        if (status != Isam::StatusOk) {
            m_failed = true;  // reported by the open procedure
            return nullptr;
        }
    }
    Isam::File *file = entry->file;
    m_files.push_back(std::move(entry));
    if (!check(m_transaction.enlist(*file), OperationOpen, *file, position))
        return nullptr;
    return file;
}

Isam::File *FileTransaction::adopt(Isam::File &file, const QString &code, qint16 position)
{
    return join(file, code, position);
}

Isam::File *FileTransaction::join(Isam::File &file, const QString &code,
                                  std::optional<qint16> reportAt)
{
    for (const auto &open : m_files) {
        if (open->file == &file)
            return &file;
    }
    auto entry = std::make_unique<OpenFile>();
    entry->code = code;
    entry->file = &file;
    m_files.push_back(std::move(entry));
    const Isam::Status joined = m_transaction.enlist(file);
    if (joined != Isam::StatusOk && !reportAt) {
        // A lock's caller says why it gives up: nothing is reported here.
        m_session.lastIsamStatus = joined;
        m_failed = true;
        return nullptr;
    }
    if (!check(joined, OperationOpen, file, reportAt.value_or(0)))
        return nullptr;
    return &file;
}

bool FileTransaction::isMember(Isam::File &file, std::optional<qint16> position)
{
    for (const auto &open : m_files) {
        if (open->file == &file)
            return true;
    }
    // The session's chart and counters join at their first use.
    if (&file == &m_session.accountFile)
        return join(file, QStringLiteral("pc"), position) != nullptr;
    if (&file == &m_session.counterFile)
        return join(file, QStringLiteral("pr"), position) != nullptr;
    // A file the transaction does not know: its writes would not be part of it.
    Q_ASSERT_X(false, "FileTransaction", "write to a file not opened through the transaction");
    return check(Isam::StatusBadArgument, OperationWrite, file, position.value_or(0));
}

qint16 FileTransaction::reportNumberOf(const Isam::File &file) const
{
    for (const auto &open : m_files) {
        if (open->file == &file)
            return reportNumberOfCode(open->code);
    }
    return 0;
}

const Isam::File *FileTransaction::failedMember() const
{
    for (const auto &open : m_files) {
        if (m_transaction.failedIn(*open->file))
            return open->file;
    }
    return nullptr;
}

bool FileTransaction::check(Isam::Status status, qint16 operation, Isam::File &file,
                            qint16 position)
{
    if (status == Isam::StatusOk)
        return true;
    if (!m_failed) {
        m_failed = true;
        m_session.lastIsamStatus = status;
        // A write fails when another file of the transaction cannot be
        // written (a read-only counters file): that file is the one named.
        const Isam::File *failed = failedMember();
        ReportFileError(m_session, operation, reportNumberOf(failed ? *failed : file), position);
    }
    return false;
}

void FileTransaction::beginWriting(Isam::File &file, const QString &code)
{
    if (m_failed || m_ended)
        return;
    if (file.isOpen() && !m_transaction.isEnlisted(file)
        && m_transaction.enlist(file) == Isam::StatusOk) {
        auto entry = std::make_unique<OpenFile>();
        entry->code = code;
        entry->file = &file;
        m_files.push_back(std::move(entry));
    }
    m_transaction.begin();
}

void FileTransaction::fail()
{
    m_failed = true;
}

bool FileTransaction::lock(Isam::File &file, const QString &key)
{
    if (m_failed || m_ended || !isMember(file, std::nullopt))
        return false;
    if (holds(file, key))
        return true;
    if (LockRecordWaiting(m_session, file, key) != Isam::StatusOk) {
        m_failed = true;
        return false;
    }
    m_locks.push_back({&file, key});
    return true;
}

bool FileTransaction::holds(const Isam::File &file, const QString &key) const
{
    for (const HeldLock &held : m_locks) {
        if (held.file == &file && held.key == key)
            return true;
    }
    return false;
}

bool FileTransaction::lockCounter(const QString &name)
{
    Isam::File &counters = m_session.counterFile;
    if (m_failed || m_ended || !isMember(counters, std::nullopt))
        return false;
    if (holds(counters, name))
        return true;
    // A counter that does not exist yet cannot be locked: create it, then lock.
    // Another machine creating it at the same moment makes the insert answer 2,
    // which is as good.
    // Before the transaction writes, it is created on its own, so that no
    // write lock is held while the record lock is awaited.
    Isam::Status status = LockRecordWaiting(m_session, counters, name);
    for (int attempt = 0; attempt < 2 && status == Isam::StatusNotFound; ++attempt) {
        Isam::File aside;
        Isam::File &target = m_transaction.isWriting()
                || aside.open(counters.baseName()) != Isam::StatusOk
            ? counters
            : aside;
        WriteRecord(target, name, CounterRecord{}, Isam::PutMode::Insert);
        aside.close();
        status = LockRecordWaiting(m_session, counters, name);
    }
    if (status != Isam::StatusOk) {
        m_failed = true;
        return false;
    }
    m_locks.push_back({&counters, name});
    return true;
}

bool FileTransaction::insert(Isam::File &file, const QString &key, const Isam::Record &record,
                             qint16 position)
{
    if (m_failed || m_ended || !isMember(file, position))
        return false;
    return check(file.put(key, record, Isam::PutMode::Insert), OperationWrite, file, position);
}

bool FileTransaction::write(Isam::File &file, const QString &key, const Isam::Record &record,
                            qint16 position)
{
    if (m_failed || m_ended || !isMember(file, position))
        return false;
    return check(file.put(key, record, Isam::PutMode::Write), OperationWrite, file, position);
}

bool FileTransaction::rewrite(Isam::File &file, const QString &key, const Isam::Record &record,
                              qint16 position)
{
    if (m_failed || m_ended || !isMember(file, position))
        return false;
    return check(file.put(key, record, Isam::PutMode::Update), OperationWrite, file, position);
}

bool FileTransaction::remove(Isam::File &file, const QString &key, qint16 position)
{
    if (m_failed || m_ended || !isMember(file, position))
        return false;
    return check(file.remove(key), OperationDelete, file, position);
}

std::optional<qint32> FileTransaction::advanceCounter(const QString &name, qint16 readPosition,
                                                      qint16 writePosition)
{
    Isam::File &counters = m_session.counterFile;
    if (m_failed || m_ended || !isMember(counters, readPosition))
        return std::nullopt;
    CounterRecord counter;
    const Isam::Status read =
        ReadRecord(counters, Isam::PrimaryKey, Isam::GetOperation::Equal, name, counter);
    if (read == Isam::StatusNotFound)
        counter = CounterRecord{};  // a missing counter starts from 0
    else if (!check(read, OperationRead, counters, readPosition))
        return std::nullopt;
    if (counter.value >= LargestNumber) {
        TellCounterFull(name);
        m_session.lastIsamStatus = Isam::StatusBadArgument;
        m_failed = true;
        return std::nullopt;
    }
    counter.value += 1;
    if (!write(counters, name, counter, writePosition))
        return std::nullopt;
    return counter.value;
}

bool FileTransaction::setCounter(const QString &name, qint32 value, qint16 writePosition)
{
    Isam::File &counters = m_session.counterFile;
    if (m_failed || m_ended || !isMember(counters, writePosition))
        return false;
    CounterRecord counter;
    if (ReadRecord(counters, Isam::PrimaryKey, Isam::GetOperation::Equal, name, counter)
        != Isam::StatusOk)
        counter = CounterRecord{};
    counter.value = value;
    return write(counters, name, counter, writePosition);
}

qint32 FileTransaction::insertNumbered(Isam::File &file, const NumberingScheme &scheme,
                                       const Isam::Record &record, qint16 insertPosition)
{
    const QString name(scheme.counter);
    std::optional<qint32> number = advanceCounter(name, scheme.readPosition, scheme.writePosition);
    // A counter behind its file jumps past the taken keys at once; only keys
    // taken again meanwhile, by a workstation numbering without the lock, make
    // it try once more.
    for (int attempt = 0; number; ++attempt) {
        if (!isMember(file, insertPosition))
            return 0;
        const Isam::Status status = file.put(scheme.key(*number), record, Isam::PutMode::Insert);
        if (status != Isam::StatusDuplicateKey)
            return check(status, OperationWrite, file, insertPosition) ? *number : 0;
        if (attempt == MaxNumberingAttempts)
            break;
        number = numberPastTakenKeys(file, scheme, *number);
    }
    if (number) {
        TellNoFreeNumber(name);
        m_session.lastIsamStatus = Isam::StatusDuplicateKey;
        m_failed = true;
    }
    return 0;
}

std::optional<qint32> FileTransaction::numberPastTakenKeys(Isam::File &file,
                                                           const NumberingScheme &scheme,
                                                           qint32 taken)
{
    qint32 next = 0;
    const Isam::Status status = FindNumberPastTakenKeys(file, scheme.key, taken, next);
    if (status == Isam::StatusBadArgument) {
        TellCounterFull(QString(scheme.counter));
        m_session.lastIsamStatus = status;
        m_failed = true;
        return std::nullopt;
    }
    if (!check(status, OperationRead, file, scheme.readPosition)
        || !setCounter(QString(scheme.counter), next, scheme.writePosition))
        return std::nullopt;
    return next;
}

bool FileTransaction::postToTotals(const QString &accountCode, double debit, double credit)
{
    return postToTotals(accountCode, debit, credit, TotalsPositions{});
}

bool FileTransaction::postToTotals(const QString &accountCode, double debit, double credit,
                                   const TotalsPositions &sites)
{
    const LevelPositions levels[] = {{sites.entryRead, sites.entryWrite},
                                     {sites.groupRead, sites.groupWrite},
                                     {sites.levelRead, sites.levelWrite}};
    Isam::File &chart = m_session.accountFile;
    if (m_failed || m_ended || !isMember(chart, sites.entryRead))
        return false;
    QString code = accountCode;
    QString accountLevel;
    for (int level = 0; level < 3; ++level) {
        if (m_failed || m_ended)
            return false;
        const LevelPositions positions = levels[level];
        // A code no record holds answers the lock with 1, as the read would.
        Isam::Status status = Isam::StatusOk;
        if (!holds(chart, code)) {
            status = LockRecordWaiting(m_session, chart, code);
            if (status == Isam::StatusOk)
                m_locks.push_back({&chart, code});
        }
        // Only the totals and the levels above are read and rewritten: a
        // posting changes nothing else of the entry.
        static const QList<int> readFields = AccountRecord::fields().fieldNumbers(
            {&AccountRecord::openingBalance, &AccountRecord::progressiveDebit,
             &AccountRecord::progressiveCredit, &AccountRecord::groupNumber,
             &AccountRecord::accountNumber, &AccountRecord::description});
        static const QList<int> totalFields = AccountRecord::fields().fieldNumbers(
            {&AccountRecord::progressiveDebit, &AccountRecord::progressiveCredit,
             &AccountRecord::balance});
        Isam::Record values;
        if (status == Isam::StatusOk)
            status = chart.getFields(code, readFields, values);
        if (!check(status, OperationRead, chart, positions.read))
            return false;
        AccountRecord account;
        AccountRecord::fields().assign(account, values, readFields);

        // Checked in this same step: a total the record would not hold to the
        // cent fails the whole registration, nothing of it written; the
        // caller tells why.
        if (std::optional<TotalBeyondRecord> beyond =
                StoreRunningTotals(account, code, PostedTotals(account, debit, credit))) {
            m_beyondRecord = std::move(beyond);
            m_failed = true;
            return false;
        }
        const Isam::Record totals{account.progressiveDebit, account.progressiveCredit,
                                  account.balance};
        if (!check(chart.rewriteFields(code, totalFields, totals), OperationWrite, chart,
                   positions.write))
            return false;
        // The levels above are named by the entry as read under its lock.
        if (level == 0)
            accountLevel = account.accountNumber;
        code = level == 0 ? account.groupNumber : accountLevel;
    }
    return true;
}

Refusal FileTransaction::refusal() const
{
    return m_beyondRecord ? PostingBeyondRecordRefusal(*m_beyondRecord) : Refusal::alreadyTold();
}

bool FileTransaction::commit(qint16 position)
{
    if (m_ended)
        return false;
    if (m_failed) {
        rollback();
        return false;
    }
    const Isam::Status status = m_transaction.commit();
    if (status != Isam::StatusOk) {
        m_session.lastIsamStatus = status;
        // The commit is one write to all files; it is named after the file
        // that failed it when that is known, else after the first file the
        // transaction opened itself (the journal, for a registration).
        const Isam::File *failed = failedMember();
        qint16 fileNumber = 0;
        for (const auto &open : m_files) {
            const bool openedHere = open->owned || open->kept;
            if (openedHere || fileNumber == 0)
                fileNumber = reportNumberOfCode(open->code);
            if (openedHere)
                break;
        }
        ReportFileError(m_session, OperationWrite, failed ? reportNumberOf(*failed) : fileNumber,
                        position);
        m_failed = true;
    }
    finish(status == Isam::StatusOk);
    return status == Isam::StatusOk;
}

void FileTransaction::rollback()
{
    if (m_ended)
        return;
    m_transaction.rollback();
    m_failed = true;
    finish(false);
}

void FileTransaction::finish(bool committed)
{
    Q_UNUSED(committed);
    m_ended = true;
    // Locks go only now, so that nobody reads what was not yet committed.
    for (auto held = m_locks.rbegin(); held != m_locks.rend(); ++held)
        held->file->unlock(held->key);
    m_locks.clear();
    for (auto open = m_files.rbegin(); open != m_files.rend(); ++open) {
        // A kept file stays open, as if closed and opened again: the status
        // its close would have left.
        if ((*open)->kept)
            m_session.lastIsamStatus = Isam::StatusOk;
        if (!(*open)->owned)
            continue;
        const FileProcedures *procedures = proceduresOf((*open)->code);
        if (procedures && (*open)->otherYear.isEmpty())
            procedures->close(m_session, *(*open)->file);
        else
            (*open)->file->close();
    }
    m_files.clear();
    m_folder.release();
}

Registration::Registration(Session &session, const QStringList &documentCounters)
    : Registration(session, documentCounters, Sites{})
{
}

Registration::Registration(Session &session, const QStringList &documentCounters,
                           const Sites &sites)
    : FileTransaction(session), m_sites(sites)
{
    start(documentCounters);
}

void Registration::start(const QStringList &documentCounters)
{
    if (!ok())   // a restore runs elsewhere: the user was told
        return;
    QStringList counters = documentCounters;
    counters.append(QString(CounterName::JournalLines));
    for (const QString &counter : std::as_const(counters)) {
        if (!lockCounter(counter)) {
            tellLockRefused(counter);
            rollback();
            return;
        }
    }
    // With its counters locked the registration writes: the chart it posts to
    // joins now and everything is reserved, so that its reads (its number,
    // the chart lookups, the counters) are part of it.
    beginWriting(session().accountFile, QStringLiteral("pc"));
    CounterRecord counter;
    const Isam::Status read = ReadRecord(session().counterFile, Isam::PrimaryKey,
                                         Isam::GetOperation::Equal,
                                         QString(CounterName::JournalLines), counter);
    if (!check(read, OperationRead, session().counterFile, m_sites.numberRead)) {
        rollback();
        return;
    }
    m_number = counter.value + 1;
    m_started = true;
}

Isam::File *Registration::journal()
{
    return open(QStringLiteral("mc"), m_sites.lineInsert);
}

Isam::File *Registration::entryRows()
{
    return open(QStringLiteral("tt"), m_sites.rowInsert);
}

qint32 Registration::addJournalLine(const JournalLineRecord &line)
{
    return addJournalLine(line, {m_sites.lineCounterRead, m_sites.lineCounterWrite,
                                 m_sites.lineInsert});
}

qint32 Registration::addJournalLine(JournalLineRecord line, const LineSites &sites,
                                    RunningTotals totals)
{
    Isam::File *file = journal();
    if (!file
        || !booksAllow(JournalPrintedRefusal(session(), DateFromYmd(line.registrationDate),
                                             JournalChange::Register)))
        return 0;
    NumberingScheme scheme = Numbering::JournalLines;
    scheme.readPosition = sites.counterRead;
    scheme.writePosition = sites.counterWrite;
    line.registrationNumber = RegistrationNumberText(m_number);
    const qint32 key = insertNumbered(*file, scheme, line, sites.insert);
    if (key == 0)
        return 0;
    // The registration's number is the key its first line got: when the key
    // the counter named was taken, the line went further on, and so does the
    // number, never shared with the registration owning the taken key.
    if (!m_hasLines) {
        m_hasLines = true;
        if (key != m_number) {
            m_number = key;
            line.registrationNumber = RegistrationNumberText(key);
            if (!rewrite(*file, JournalLineKey(key), line, sites.insert))
                return 0;
        }
    }
    if (totals == RunningTotals::Posted
        && !postToTotals(line.accountCode, line.debit, line.credit))
        return 0;
    return key;
}

bool Registration::removeJournalLine(const QString &key, const JournalLineRecord &line)
{
    Isam::File *file = journal();
    return file && remove(*file, key, m_sites.lineRemove)
        && postToTotals(line.accountCode, line.debit * -1, line.credit * -1);
}

qint32 Registration::addEntryRow(EntryRowRecord row)
{
    row.registrationNumber = RegistrationNumberText(m_number);
    Isam::File *file = entryRows();
    if (!file)
        return 0;
    NumberingScheme scheme = Numbering::EntryRows;
    scheme.readPosition = m_sites.rowCounterRead;
    scheme.writePosition = m_sites.rowCounterWrite;
    return insertNumbered(*file, scheme, row, m_sites.rowInsert);
}

qint32 Registration::addPurchaseVat(const PurchaseVatRecord &record)
{
    Isam::File *file = open(QStringLiteral("ia"), m_sites.vatInsert);
    if (!file
        || !booksAllow(VatRegisterPrintedRefusal(session(), VatRegisterBook::Purchase,
                                                 record.registerNumber,
                                                 DateFromText(record.registrationDate),
                                                 JournalChange::Register)))
        return 0;
    return insertNumbered(*file, Numbering::PurchaseVat, record, m_sites.vatInsert);
}

qint32 Registration::addSalesVat(const SalesVatRecord &record)
{
    Isam::File *file = open(QStringLiteral("iv"), m_sites.vatInsert);
    if (!file
        || !booksAllow(VatRegisterPrintedRefusal(session(), VatRegisterBook::Sales,
                                                 record.registerNumber,
                                                 DateFromText(record.registrationDate),
                                                 JournalChange::Register)))
        return 0;
    return insertNumbered(*file, Numbering::SalesVat, record, m_sites.vatInsert);
}

bool Registration::booksAllow(const CheckResult &refusal)
{
    if (!ok())
        return false;
    if (!refusal)
        return true;
    fail();
    ShowRefusal(*refusal);
    return false;
}

qint32 Registration::addReceiptsVat(const ReceiptsVatRecord &record)
{
    Isam::File *file = open(QStringLiteral("ic"), m_sites.vatInsert);
    return file ? insertNumbered(*file, Numbering::ReceiptsVat, record, m_sites.vatInsert) : 0;
}

Registration::DueDates Registration::addDueDates(const QString &partyName, double amount,
                                                const QString &documentRef,
                                                const QString &documentDate)
{
    if (!ok())
        return DueDates::Failed;
    const auto dues = DocumentDueRecords(session(), partyName, amount, documentRef, documentDate);
    if (dues && holdsDocumentDues(*dues, documentRef, documentDate))
        return ok() ? DueDates::AlreadyThere : DueDates::Failed;
    if (dues)
        writeDues(*this, *dues);
    return ok() ? DueDates::Written : DueDates::Failed;
}

bool Registration::holdsDocumentDues(const DocumentDues &dues, const QString &documentRef,
                                     const QString &documentDate)
{
    // Read under the journal counter's lock, which every registration and
    // every revision's removal holds: no other one writes or removes the
    // document's due dates meanwhile.
    for (const QString &code : dues.partyFiles) {
        Isam::File *file = open(code, dues.insertPosition);
        if (!file)
            return false;
        bool found = false;
        const Isam::Status status =
            FindDocumentDue(*file, code, dues.partyCode, documentRef, documentDate, &found);
        if (!check(status, OperationRead, *file, dues.insertPosition) || found)
            return found;
    }
    return false;
}

void GenerateDueDates(Session &session, const QString &partyName, double amount,
                      const QString &documentRef, const QString &documentDate)
{
    FileTransaction transaction(session);
    if (const auto dues = DocumentDueRecords(session, partyName, amount, documentRef, documentDate))
        writeDues(transaction, *dues);
    transaction.commit(2034);
}

bool Registration::rememberDescription(const QString &text)
{
    if (text.trimmed().isEmpty())
        return ok();
    Isam::File *file = open(QStringLiteral("dx"), MemoryWritePosition);
    DescriptionRecord record;
    record.text = text;
    return file && write(*file, text, record, MemoryWritePosition);
}

bool Registration::storeEntryDefaults(QLatin1StringView kind, const QString &partyCode,
                                      const EntryDefaultsRecord &defaults)
{
    Isam::File *file = open(QStringLiteral("nx"), MemoryWritePosition);
    return file && write(*file, EntryDefaultsKey(kind, partyCode), defaults, MemoryWritePosition);
}
