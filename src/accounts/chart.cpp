/*
 * Holds the chart-of-accounts logic behind the chart windows. It looks entries up by description
 * or code in the session's account file, checks and inserts new groups, accounts and subaccounts,
 * and builds the view of one entry. It also checks and rewrites entries for the change window and
 * applies the deletion rules. An entry is a ChartEntry: the primary-key code paired with its
 * AccountRecord. Each record carries its place in the hierarchy as groupNumber, accountNumber and
 * a hierarchyCode that joins the three level codes, with a filler for each unused level.
 * Numbering, changes and deletion run under counter or record locks, and record-manager failures
 * go through report, each with its own position number.
 */
#include "accounts/chart.h"

#include "core/accounttotals.h"
#include "core/counters.h"
#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/records/counterrecord.h"
#include "core/records/exactlookup.h"
#include "core/session.h"

namespace {

// Operation codes passed to the error report along with each failing status.
constexpr qint16 OperationCreate = 1;
constexpr qint16 OperationWrite = 4;
constexpr qint16 OperationRead = 5;
constexpr qint16 OperationDelete = 6;
constexpr qint16 AccountFileNumber = 1;

// Where the chart windows report their record-manager calls.
constexpr qint16 CounterReadPosition = 189;
constexpr qint16 CounterWritePosition = 190;
constexpr qint16 CounterReleasePosition = 191;
constexpr qint16 ChosenAccountReadPosition = 192;
constexpr qint16 ChosenGroupReadPosition = 193;
constexpr qint16 InsertPosition = 194;
constexpr qint16 InsertFlushPosition = 195;
constexpr qint16 ViewAccountGroupPosition = 196;
constexpr qint16 ViewGroupPosition = 197;
constexpr qint16 ViewAccountPosition = 198;
constexpr qint16 ChangeWritePosition = 199;
constexpr qint16 ChangeFlushPosition = 200;
constexpr qint16 DeletePosition = 221;
constexpr qint16 DeleteFlushPosition = 222;

// The predefined entries whose first description the change warning names.
constexpr int LastNamedPredefinedCode = 22;

// Filler for a level the hierarchy code does not use: groups end with two of them and accounts
// with one.
const QString NoLevelCode = QStringLiteral("00000");

// Every chart failure is reported against the same file number, so only the operation and the
// position tell the calls apart.
void report(const Session &session, Isam::Status status, qint16 operation, qint16 position)
{
    ReportFileError(session, status, operation, AccountFileNumber, position);
}

// Scans the whole chart in description order.
template <class F>
void forEachEntry(Session &session, F visit)
{
    // If the file cannot be placed before the first description, nothing is visited. Callers then
    // get an empty list or a count of 0.
    if (session.accountFile.beforeFirst(ChartKey::Description) != Isam::StatusOk)
        return;
    // The cursor has nothing pending, so its first next() reads on from where beforeFirst left the
    // file, and the walk starts at the first description.
    ChartIndexCursor cursor(session, ChartKey::Description);
    while (const std::optional<ChartEntry> entry = cursor.next())
        visit(*entry);
}

QString trimmedDescription(const QString &text)
{
    // One helper decides how descriptions are normalised, so the duplicate checks, the stored text
    // and the change comparison all agree.
    return text.trimmed();
}

} // namespace

ChartIndexCursor::ChartIndexCursor(Session &session, int keyNumber)
    : m_session(session), m_keyNumber(keyNumber)
{
}

std::optional<ChartEntry> ChartIndexCursor::seek(const QString &key)
{
    // Without this reset, a pending entry from an earlier seek would be returned by the next call
    // to next().
    m_pending.reset();
    Isam::Record record;
    QString foundKey;
    QString primaryKey;
    Isam::File &file = m_session.accountFile;
    m_status =
        file.get(m_keyNumber, Isam::GetOperation::Equal, key, record, &foundKey, &primaryKey);
    if (m_status != Isam::StatusOk)
        return std::nullopt;
    ChartEntry entry{primaryKey, AccountRecord::fields().fromIsam(record)};
    // As the index compares: on the description indexes letter case aside.
    if (file.keyText(m_keyNumber, foundKey) == file.keyText(m_keyNumber, key))
        return entry;
    // Only a longer key begins with the one asked for: it is the first entry
    // after where the key would stand.
    m_pending = std::move(entry);
    m_status = Isam::StatusNotFound;
    return std::nullopt;
}

std::optional<ChartEntry> ChartIndexCursor::next()
{
    // A pending entry from seek is returned before the file is advanced, because the file already
    // stands on it.
    if (m_pending) {
        std::optional<ChartEntry> entry = std::move(m_pending);
        m_pending.reset();
        m_status = Isam::StatusOk;
        return entry;
    }
    Isam::Record record;
    QString primaryKey;
    m_status = m_session.accountFile.get(m_keyNumber, Isam::GetOperation::Next, QString(), record,
                                         nullptr, &primaryKey);
    if (m_status != Isam::StatusOk)
        return std::nullopt;
    return ChartEntry{primaryKey, AccountRecord::fields().fromIsam(record)};
}

Isam::Status ReadAccountByDescription(Session &session, const QString &description,
                                      ChartEntry &entry)
{
    return ReadExactByIndex(session.accountFile, ChartKey::Description,
                            &AccountRecord::description, description, entry.record, &entry.code);
}

std::optional<ChartEntry> FindAccountByDescription(Session &session, const QString &description)
{
    ChartEntry entry;
    if (ReadAccountByDescription(session, description, entry) != Isam::StatusOk)
        return std::nullopt;
    return entry;
}

std::optional<ChartEntry> ReadAccount(Session &session, const QString &code, qint16 position)
{
    // Reads by primary key through a cursor, so the status of a failed seek is available for the
    // report.
    ChartIndexCursor cursor(session, Isam::PrimaryKey);
    std::optional<ChartEntry> entry = cursor.seek(code);
    // A position of 0 suppresses the report. A seek that lands only on a longer key also returns
    // nothing, so a prefix is never taken for the code.
    if (!entry && position != 0)
        report(session, cursor.status(), OperationRead, position);
    return entry;
}

QStringList DescriptionsOfKind(Session &session, const QString &kind)
{
    QStringList descriptions;
    forEachEntry(session, [&](const ChartEntry &entry) {
        // The kind must match exactly. The list comes out in description order because
        // forEachEntry walks that index.
        if (entry.record.kind == kind)
            descriptions.append(entry.record.description);
    });
    return descriptions;
}

std::optional<double> ChartAmountValue(const QString &text)
{
    // A comma typed alone still leaves the balance at zero.
    const QString t = text.trimmed();
    // For example, "," or "-," gives 0.0. Anything else goes to AmountTextValue with the chart
    // format, and nullopt means the text is not a valid amount.
    if (t == QLatin1String(",") || t == QLatin1String("-,"))
        return 0.0;
    return AmountTextValue(t, ChartAmountFormat);
}

// --- Registration ---

QString CheckNewChartEntry(Session &session, const NewChartEntry &entry)
{
    // Returns the first refusal text, or an empty string when the entry can be registered. The
    // order of the tests picks the message: a duplicate description wins over a missing parent,
    // and a missing parent over an empty description.
    const QString description = trimmedDescription(entry.description);
    // The description is stored trimmed, so it is the trimmed text that must
    // not be there yet.
    if (!description.isEmpty() && FindAccountByDescription(session, description))
        return QStringLiteral("Descrizione già registrata");
    if (entry.level == ChartLevel::Account && entry.parentDescription.isEmpty())
        return QStringLiteral("Non è stato associato nessun mastro");
    if (entry.level == ChartLevel::Subaccount && entry.parentDescription.isEmpty())
        return QStringLiteral("Non è stato associato nessun conto");
    if (description.isEmpty())
        return QStringLiteral("Non è stata inserita nessuna descrizione");
    // Measured after trimming, so surrounding spaces do not count toward the limit.
    if (description.size() > ChartDescriptionLength)
        return QStringLiteral("La descrizione non può superare 30 caratteri");
    // Checked here so that BuildChartEntryRecord can fall back to 0.0 without hiding a bad amount.
    if (!ChartAmountValue(entry.openingBalance))
        return QStringLiteral("Il saldo iniziale non è valido");
    return QString();
}

AccountRecord BuildChartEntryRecord(const NewChartEntry &entry, const QString &code,
                                    const ChartEntry &parent)
{
    // Starts from the blank record, so fields not set below keep their blank values. The balance
    // is then seeded with the opening balance.
    AccountRecord r = AccountRecord::fields().blank();
    r.description = trimmedDescription(entry.description);
    r.openingBalance = ChartAmountValue(entry.openingBalance).value_or(0.0);
    r.balance = r.openingBalance;
    switch (entry.level) {
    case ChartLevel::Group:
        r.kind = AccountKind::Group;
        r.nature = entry.economic ? AccountNature::Economic : AccountNature::Patrimonial;
        r.groupNumber = code;
        // For a group code G the hierarchy code is G followed by the filler twice.
        r.hierarchyCode = code + NoLevelCode + NoLevelCode;
        break;
    case ChartLevel::Account:
        r.kind = AccountKind::Account;
        // An account inherits its group's nature. Here parent is the group that was read by its
        // description.
        r.nature = parent.record.nature;
        r.groupNumber = parent.code;
        r.accountNumber = code;
        r.hierarchyCode = parent.code + code + NoLevelCode;
        break;
    case ChartLevel::Subaccount:
        r.kind = AccountKind::Subaccount;
        // A subaccount takes its group from the parent account's record and its account number
        // from the parent's code, giving group + account + own code.
        r.nature = parent.record.nature;
        r.groupNumber = parent.record.groupNumber;
        r.accountNumber = parent.code;
        r.hierarchyCode = parent.record.groupNumber + parent.code + code;
        break;
    }
    // Both search keys are derived from kind and description, so they must be rebuilt whenever the
    // description changes, as SaveAccountChange does.
    r.kindSearchKey = KindSearchKey(r.kind, r.description);
    r.partySearchKey = PartySearchKey(r.kind, r.description);
    return r;
}

namespace {

Refusal chartRefusal(const QString &text)
{
    return Refusal{text, QStringLiteral("Errore"), {}, Ui::Icon::Exclamation};
}

Refusal numberingExhausted()
{
    return chartRefusal(QStringLiteral("La numerazione del piano dei conti è esaurita"));
}

QString reservedAccountMessage(const QString &code)
{
    // Only the customers, suppliers and agents accounts are reserved. An empty result lets a
    // subaccount go under the chosen account.
    if (code == CustomersAccount)
        return QStringLiteral("Il conto selezionato è riservato ai clienti");
    if (code == SuppliersAccount)
        return QStringLiteral("Il conto selezionato è riservato ai fornitori");
    if (code == AgentsAccount)
        return QStringLiteral("Il conto selezionato è riservato agli agenti");
    return QString();
}

// The next chart code, past `floor` when the counter stands lower.
std::optional<QString> takeChartCode(Session &session, qint32 floor = 0)
{
    // The read and the advance of the counter happen while this lock is held. The lock is
    // released, and its release status reported, before the result is examined.
    CounterLock lock(session, CounterName::ChartCode);
    const std::optional<qint32> number = AdvanceCounterPast(
        session, CounterName::ChartCode, floor, CounterReadPosition, CounterWritePosition);
    // Released explicitly so that the release status can be reported. A lock that was never held
    // needs no release.
    if (lock.isHeld())
        report(session, lock.release(), OperationCreate, CounterReleasePosition);
    if (!number)
        return std::nullopt;
    // The caller checks the length of this key against AccountKeyLength.
    return ChartCodeKey(*number);
}

} // namespace

ChartRegistration RegisterChartEntry(Session &session, const NewChartEntry &entry)
{
    ChartRegistration outcome;
    // Starts as an already-told refusal. Every early return after a reported file error keeps it,
    // so the caller shows nothing more.
    outcome.refusal = Refusal::alreadyTold();
    if (const QString refused = CheckNewChartEntry(session, entry); !refused.isEmpty()) {
        outcome.refusal = chartRefusal(refused);
        return outcome;
    }

    ChartEntry parent;
    if (entry.level != ChartLevel::Group) {
        const bool underAccount = entry.level == ChartLevel::Subaccount;
        const Isam::Status found =
            ReadAccountByDescription(session, entry.parentDescription, parent);
        if (found != Isam::StatusOk) {
            // Deleted meanwhile on another machine: an entry without its
            // parent would break every posting to it.
            report(session, found, OperationRead,
                   underAccount ? ChosenAccountReadPosition : ChosenGroupReadPosition);
            // The failure has been reported, and the outcome keeps its already-told refusal.
            return outcome;
        }
        // Only a subaccount's parent can be reserved.
        if (underAccount) {
            if (const QString reserved = reservedAccountMessage(parent.code);
                !reserved.isEmpty()) {
                outcome.refusal = chartRefusal(reserved);
                return outcome;
            }
        }
    }

    // The code is taken only once the entry is sure to be written: a refused
    // entry uses up no number.
    std::optional<QString> code = takeChartCode(session);
    if (!code)
        return outcome;
    outcome.code = *code;

    // Loops only on a duplicate key. Each retry moves the counter past the run of taken codes, for
    // at most MaxNumberingAttempts attempts. Any other status ends the loop.
    for (int attempt = 1;; ++attempt) {
        // A code longer than the key field can hold means the numbering has run out.
        if (outcome.code.size() > AccountKeyLength) {
            outcome.refusal = numberingExhausted();
            return outcome;
        }
        const AccountRecord record = BuildChartEntryRecord(entry, outcome.code, parent);
        const Isam::Status status =
            WriteRecord(session.accountFile, outcome.code, record, Isam::PutMode::Insert);
        // A counter behind the file (set back, or missing and made again)
        // would refuse every new entry: it goes past the highest code.
        if (status == Isam::StatusDuplicateKey && attempt < MaxNumberingAttempts) {
            qint32 past = 0;
            // For example, if the search sets past to 44, the counter is moved past 43. The retry
            // then takes 44, unless the counter already stands higher.
            const Isam::Status found = FindNumberPastTakenKeys(
                session.accountFile, &ChartCodeKey, outcome.code.toInt(), past,
                PastTakenKeys::AfterRun);
            // A bad-argument status from the search is taken to mean no free number is left.
            if (found == Isam::StatusBadArgument) {
                outcome.refusal = numberingExhausted();
                return outcome;
            }
            if (found != Isam::StatusOk) {
                report(session, found, OperationRead, InsertPosition);
                return outcome;
            }
            code = takeChartCode(session, past - 1);
            if (!code)
                return outcome;
            outcome.code = *code;
            continue;
        }
        // Reached with Ok, with any other failure, or with a duplicate on the last allowed
        // attempt. The status is passed to report in each case, and only Ok goes on.
        report(session, status, OperationWrite, InsertPosition);
        if (status != Isam::StatusOk)
            return outcome;
        break;
    }
    // Flushed once after the insert. The flush status is reported, and the entry counts as
    // registered either way.
    report(session, session.accountFile.flush(), OperationWrite, InsertFlushPosition);
    outcome.registered = true;
    // Clearing the refusal is how the caller sees success.
    outcome.refusal = {};
    return outcome;
}

// --- View ---

std::optional<AccountView> LookUpAccountView(Session &session, const QString &description)
{
    std::optional<ChartEntry> entry = FindAccountByDescription(session, description);
    if (!entry)
        return std::nullopt;
    AccountView view;
    view.entry = *entry;
    const AccountRecord &r = entry->record;
    // A group shows its nature as text. A nature other than these two leaves groupLine empty.
    if (r.kind == AccountKind::Group) {
        if (r.nature == AccountNature::Patrimonial)
            view.groupLine = QStringLiteral("patrimoniale");
        else if (r.nature == AccountNature::Economic)
            view.groupLine = QStringLiteral("economico");
    } else if (r.kind == AccountKind::Account) {
        // A missing parent is reported at its own position and leaves its line empty; the view is
        // still returned.
        if (const auto group = ReadAccount(session, r.groupNumber, ViewAccountGroupPosition))
            view.groupLine = group->record.description;
    } else {
        if (const auto group = ReadAccount(session, r.groupNumber, ViewGroupPosition))
            view.groupLine = group->record.description;
        if (const auto account = ReadAccount(session, r.accountNumber, ViewAccountPosition))
            view.accountLine = account->record.description;
        // Any kind other than group or account is treated as a subaccount and shows the Conto
        // line, even when its reads failed.
        view.showsAccountLine = true;
    }
    return view;
}

// --- Change ---

QString PredefinedChangeWarning(const QString &code)
{
    if (!IsPredefinedAccount(code))
        return QString();
    QString text = QStringLiteral(
        "Si sta variando un mastro o conto o sottoconto predefinito impostato dal programma. "
        "L'operazione è vivamente sconsigliata. In ogni caso se si cambia la descrizione si "
        "deve tenere presente che la voce del piano dei conti manterrà sempre la stessa "
        "funzione predefinita. L'impostazione originaria è: ");
    // Only predefined codes up to the named limit get their first description appended. For the
    // others, the text ends at the colon.
    if (code.toInt() <= LastNamedPredefinedCode) {
        if (const PredefinedAccountEntry *entry = FindPredefinedAccount(code))
            text += entry->description;
    }
    return text;
}

bool ChangesDescription(const AccountChange &change)
{
    // Compared trimmed and upper-cased: " cassa" against "CASSA" is not a change.
    return trimmedDescription(change.description).toUpper()
        != trimmedDescription(change.loadedDescription).toUpper();
}

QString CheckAccountChange(Session &session, const AccountChange &change)
{
    // The tests run in this order: no entry, empty description, duplicate, length, balance. The
    // first failure is returned.
    if (change.code.isEmpty())
        return QStringLiteral("Non è stata selezionata nessuna voce del piano dei conti");
    const QString description = trimmedDescription(change.description);
    if (description.isEmpty())
        return QStringLiteral("Non è stata inserita la descrizione");
    if (ChangesDescription(change)) {
        const std::optional<ChartEntry> other = FindAccountByDescription(session, description);
        // The code comparison keeps the entry from being refused as a duplicate of itself when the
        // lookup finds it.
        if (other && other->code != change.code)
            return QStringLiteral("Descrizione già registrata");
    }
    if (description.size() > ChartDescriptionLength)
        return QStringLiteral("La descrizione non può superare 30 caratteri");
    if (!ChartAmountValue(change.openingBalance))
        return QStringLiteral("Il saldo iniziale non è valido");
    return QString();
}

QString AccountChangeLogMessage(const AccountChange &change)
{
    // For example, code C, field text "Cassa" and new description "Cassa contanti" give "Variata
    // voce del piano dei conti C Cassa / Cassa contanti". The untrimmed texts are logged.
    return QStringLiteral("Variata voce del piano dei conti ") + change.code + QLatin1Char(' ')
        + change.accountFieldText + QStringLiteral(" / ") + change.description;
}

namespace {

QString entryGoneText()
{
    return QStringLiteral("La voce del piano dei conti non è più presente");
}

} // namespace

QString SaveAccountChange(Session &session, const AccountChange &change)
{
    {
        // Held from the reading to the rewrite, so totals posted meanwhile
        // from another machine are not written over.
        RecordLock lock(session, session.accountFile, change.code);
        // A lock that could not be taken is shown to the user as a missing entry.
        if (!lock.isHeld())
            return entryGoneText();
        std::optional<ChartEntry> stored = ReadAccount(session, change.code);
        if (!stored)
            return entryGoneText();
        AccountRecord write;
        // The stored record, not the copy loaded by the window, is the base, so only the
        // description and the totals differ from what is on file now.
        CopyAccountReadToWrite(stored->record, write);
        write.description = trimmedDescription(change.description);
        // The running totals are derived from the stored record and the new opening balance. If
        // StoreRunningTotals reports one beyond what the record can hold, its refusal text is
        // returned and nothing is written.
        const HeldTotals totals = TotalsWithOpening(
            write, CurrencyTotal::fromDouble(ChartAmountValue(change.openingBalance).value_or(0.0)));
        if (const std::optional<TotalBeyondRecord> beyond =
                StoreRunningTotals(write, change.code, totals))
            return OpeningChangeBeyondRecordRefusal(*beyond).text;
        write.kindSearchKey = KindSearchKey(write.kind, write.description);
        write.partySearchKey = PartySearchKey(write.kind, write.description);
        report(session,
               WriteRecord(session.accountFile, change.code, write, Isam::PutMode::Update),
               OperationWrite, ChangeWritePosition);
        report(session, session.accountFile.flush(), OperationWrite, ChangeFlushPosition);
    }
    // Logged after the inner block ends, so the record lock has already been released.
    WriteActivityLog(session, AccountChangeLogMessage(change));
    return QString();
}

// --- Deletion ---

QString DeletionRefusalMessage(DeletionCheck check)
{
    switch (check) {
    case DeletionCheck::Predefined:
        return QStringLiteral("Un conto predefinito non può essere annullato");
    case DeletionCheck::HasTotals:
        return QStringLiteral("Non può essere annullato - Valori contabili già registrati");
    case DeletionCheck::HasAssociatedEntries:
        return QStringLiteral(
            "Non può essere annullato - Risultano registrati conti o sottoconti associati");
    // Allowed and NotFound have no message. The windows report NotFound with a beep.
    case DeletionCheck::Allowed:
    case DeletionCheck::NotFound:
        break;
    }
    return QString();
}

bool HasRunningTotals(const AccountRecord &record)
{
    // The opening balance is not tested on its own. The balance starts equal to it, so a non-zero
    // opening balance already counts here.
    return record.balance != 0 || record.progressiveDebit != 0 || record.progressiveCredit != 0;
}

DeletionCheck CheckEntryDeletable(const ChartEntry &entry)
{
    // Predefined is tested first, so a predefined entry that also has totals gets the predefined
    // message.
    if (IsPredefinedAccount(entry.code))
        return DeletionCheck::Predefined;
    if (HasRunningTotals(entry.record))
        return DeletionCheck::HasTotals;
    return DeletionCheck::Allowed;
}

int CountAssociatedEntries(Session &session, const ChartEntry &entry)
{
    // Each entry under a group carries the group's code in groupNumber, and each entry under an
    // account carries the account's code in accountNumber. The entry's own record also holds its
    // code there, so it counts itself. Subaccounts have nothing under them and give 0.
    QString AccountRecord::*compared = nullptr;
    if (entry.record.kind == AccountKind::Group)
        compared = &AccountRecord::groupNumber;
    else if (entry.record.kind == AccountKind::Account)
        compared = &AccountRecord::accountNumber;
    else
        return 0;
    int count = 0;
    forEachEntry(session, [&](const ChartEntry &other) {
        // Scans the whole chart, in description order.
        if (other.record.*compared == entry.code)
            ++count;
    });
    return count;
}

namespace {

DeletionCheck checkStoredEntry(Session &session, const ChartEntry &entry)
{
    const DeletionCheck check = CheckEntryDeletable(entry);
    if (check != DeletionCheck::Allowed)
        return check;
    // The entry itself is always among its associated entries.
    if (CountAssociatedEntries(session, entry) >= 2)
        return DeletionCheck::HasAssociatedEntries;
    return DeletionCheck::Allowed;
}

} // namespace

DeletionCheck CheckAccountDeletion(Session &session, const QString &description, ChartEntry *found)
{
    const std::optional<ChartEntry> entry = FindAccountByDescription(session, description);
    if (!entry)
        return DeletionCheck::NotFound;
    // found is filled even when the deletion is refused, so the caller always has the entry that
    // was checked.
    if (found)
        *found = *entry;
    return checkStoredEntry(session, *entry);
}

DeletionCheck DeleteAccount(Session &session, const QString &code)
{
    // Under the lock postings take, no line can be posted to the entry
    // between the last check and its removal.
    RecordLock lock(session, session.accountFile, code);
    // A lock that cannot be taken comes back as NotFound, the same result as an entry that is
    // gone.
    if (!lock.isHeld())
        return DeletionCheck::NotFound;
    const std::optional<ChartEntry> stored = ReadAccount(session, code);
    if (!stored)
        return DeletionCheck::NotFound;
    // All the checks, including the full scan for associated entries, run again on the stored copy
    // while the lock is held.
    const DeletionCheck check = checkStoredEntry(session, *stored);
    if (check != DeletionCheck::Allowed)
        return check;
    report(session, session.accountFile.remove(code), OperationDelete, DeletePosition);
    report(session, session.accountFile.flush(), OperationWrite, DeleteFlushPosition);
    return DeletionCheck::Allowed;
}
