/*
 * Opens and closes the data files the program creates the first time they are needed, and keeps
 * two memories in them: typed descriptions, which are offered as completions, and the defaults
 * last used for each party and kind of entry. Each memory helper opens its file, does its reads or
 * one write, and closes the file again, so nothing stays open between calls. The deferred-VAT and
 * assets opens check whether the file existed before the open created it. Only for a file that was
 * missing do they add the counter or chart entry that goes with it, then put the open's status
 * back into session.lastIsamStatus.
 */
#include "core/memories.h"

#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/errorreport.h"
#include "core/records/accountrecord.h"
#include "core/records/counterrecord.h"
#include "core/session.h"

namespace {

// The operation and file numbers as the error report knows them, and the positions each failing
// call is reported at.
constexpr qint16 OperationWrite = 4;
constexpr qint16 AccountFileNumber = 1;
constexpr qint16 CounterFileNumber = 4;
constexpr qint16 MemoryClosePosition = 3008;
constexpr qint16 DeferredVatAccountWritePosition = 22694;
constexpr qint16 AssetsCounterWritePosition = 7689;
// DescriptionCompletion returns text shorter than this unchanged.
constexpr int CompletionMinimumLength = 3;

const QString DescriptionsCode = QStringLiteral("dx");
const QString EntryDefaultsCode = QStringLiteral("nx");
const QString DeferredVatCode = QStringLiteral("is");
const QString AssetsCode = QStringLiteral("ba");

// Reads the counter by its name as primary key in the counter file. Any status other than
// StatusOk, a read error included, counts as missing, so a failed read leads the callers to write
// the counter.
bool counterExists(Session &session, QLatin1StringView name)
{
    CounterRecord counter;
    return ReadRecord(session.counterFile, Isam::PrimaryKey, Isam::GetOperation::Equal,
                      QString(name), counter)
        == Isam::StatusOk;
}

bool startsWithIgnoringCase(const QString &text, const QString &prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

} // namespace

Isam::Status OpenDescriptionsFile(Session &session, Isam::File &file)
{
    return OpenOrCreateDataFile(session, file, DescriptionsCode, 9721, 4339);
}

Isam::Status CloseDescriptionsFile(Session &session, Isam::File &file)
{
    return CloseDataFile(session, file, DescriptionsCode, MemoryClosePosition);
}

Isam::Status OpenEntryDefaultsFile(Session &session, Isam::File &file)
{
    return OpenOrCreateDataFile(session, file, EntryDefaultsCode, 9721, 4338);
}

Isam::Status CloseEntryDefaultsFile(Session &session, Isam::File &file)
{
    return CloseDataFile(session, file, EntryDefaultsCode, MemoryClosePosition);
}

Isam::Status OpenDeferredVatFile(Session &session, Isam::File &file)
{
    // Existence is tested before the open because the open creates the file; tested afterwards it
    // would always exist.
    const bool existed = Isam::exists(DataFileName(session, DeferredVatCode));
    const Isam::Status status = OpenOrCreateDataFile(session, file, DeferredVatCode, 9720, 4339);
    // Setup runs only for a file that was absent and whose open succeeded.
    if (!existed && status == Isam::StatusOk) {
        EnsureDeferredVatSetup(session);
        // EnsureDeferredVatSetup leaves its own write statuses in the session; putting the open's
        // status back makes the session agree with the return value.
        session.lastIsamStatus = status;
    }
    return status;
}

Isam::Status CloseDeferredVatFile(Session &session, Isam::File &file)
{
    return CloseDataFile(session, file, DeferredVatCode, MemoryClosePosition);
}

Isam::Status OpenAssetsFile(Session &session, Isam::File &file)
{
    const bool existed = Isam::exists(DataFileName(session, AssetsCode));
    const Isam::Status status = OpenOrCreateDataFile(session, file, AssetsCode, 9720, 2339);
    // Unlike the deferred-VAT open, this does not look at the open's status: a file that was
    // absent is enough to add the missing counter.
    if (!existed && !counterExists(session, CounterName::Assets)) {
        // Written with PutMode::Write, where EnsureDeferredVatSetup inserts its counter with
        // PutMode::Insert.
        session.lastIsamStatus = WriteRecord(session.counterFile, QString(CounterName::Assets),
                                             CounterRecord{}, Isam::PutMode::Write);
        // The counter write is reported before the open's status replaces it in the session.
        ReportFileError(session, OperationWrite, CounterFileNumber, AssetsCounterWritePosition);
        session.lastIsamStatus = status;
    }
    return status;
}

Isam::Status CloseAssetsFile(Session &session, Isam::File &file)
{
    return CloseDataFile(session, file, AssetsCode, MemoryClosePosition);
}

void EnsureDeferredVatSetup(Session &session)
{
    // The counter write's status is kept in the session but not reported; only the chart-entry
    // write below is reported.
    if (!counterExists(session, CounterName::DeferredVat))
        session.lastIsamStatus = WriteRecord(session.counterFile, QString(CounterName::DeferredVat),
                                             CounterRecord{}, Isam::PutMode::Insert);

    const QString code(DeferredVatAccount);
    AccountRecord existing;
    // An existing chart entry is left untouched and nothing is reported.
    if (ReadRecord(session.accountFile, Isam::PrimaryKey, Isam::GetOperation::Equal, code, existing)
        == Isam::StatusOk)
        return;
    // The predefined table must know DeferredVatAccount; the assertion checks this only where
    // Q_ASSERT is active.
    const PredefinedAccountEntry *entry = FindPredefinedAccount(code);
    Q_ASSERT(entry);
    session.lastIsamStatus = WriteRecord(session.accountFile, code,
                                         PredefinedAccountRecord(*entry), Isam::PutMode::Write);
    ReportFileError(session, OperationWrite, AccountFileNumber, DeferredVatAccountWritePosition);
}

void RememberDescription(Session &session, const QString &text)
{
    // Blank text returns before the file is opened, so the file is neither created nor touched.
    if (text.trimmed().isEmpty())
        return;
    Isam::File file;
    OpenDescriptionsFile(session, file);
    DescriptionRecord record;
    record.text = text;
    // The text is also the key, so writing the same text again replaces its own record; the
    // statuses of the open and the close are not looked at.
    session.lastIsamStatus = WriteRecord(file, text, record, Isam::PutMode::Write);
    CloseDescriptionsFile(session, file);
}

QString DescriptionCompletion(Session &session, const QString &typed)
{
    // Short input returns before the file is opened.
    if (typed.size() < CompletionMinimumLength)
        return typed;
    Isam::File file;
    OpenDescriptionsFile(session, file);
    constexpr int TextIndex = 1;
    DescriptionRecord found;
    QString completion = typed;
    // Reads go by index 1, the text. The get-equal places the walk where `typed` would stand, and
    // each Next read moves on in index order.
    Isam::Status status = ReadRecord(file, TextIndex, Isam::GetOperation::Equal, typed, found);
    if (status == Isam::StatusOk && found.text == typed) {
        // Remembered as typed: nothing to complete.
    } else {
        // A get-equal that found a longer description is already a candidate;
        // one that found nothing stands where the typed text would.
        while (status == Isam::StatusOk || status == Isam::StatusNotFound) {
            // The walk does not stop at the first record past the prefix. It keeps reading until a
            // record begins with `typed`, ignoring case, or until a read fails. For example, "aff"
            // is completed by a later "AFFITTO".
            if (status == Isam::StatusOk && startsWithIgnoringCase(found.text, typed)) {
                completion = found.text;
                break;
            }
            status = ReadRecord(file, TextIndex, Isam::GetOperation::Next, QString(), found);
            // Any status other than StatusOk, the end of the index included, ends the walk with
            // the completion still `typed`.
            if (status != Isam::StatusOk)
                break;
        }
    }
    CloseDescriptionsFile(session, file);
    return completion;
}

QString EntryDefaultsKey(QLatin1StringView kind, const QString &partyCode)
{
    // Kind and party code are joined with no separator: "FA" and "00123" give "FA00123".
    return QString(kind) + partyCode;
}

std::optional<EntryDefaultsRecord> ReadEntryDefaults(Session &session, QLatin1StringView kind,
                                                     const QString &partyCode)
{
    Isam::File file;
    OpenEntryDefaultsFile(session, file);
    const QString key = EntryDefaultsKey(kind, partyCode);
    EntryDefaultsRecord defaults;
    QString foundKey;
    // foundKey receives the key of the record actually read, which the comparison below needs.
    session.lastIsamStatus = ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Equal, key,
                                        defaults, &foundKey);
    // A shorter key would match another party's record as a prefix.
    const bool found = session.lastIsamStatus == Isam::StatusOk && foundKey.trimmed() == key;
    CloseEntryDefaultsFile(session, file);
    if (!found)
        return std::nullopt;
    return defaults;
}

void StoreEntryDefaults(Session &session, QLatin1StringView kind, const QString &partyCode,
                        const EntryDefaultsRecord &defaults)
{
    Isam::File file;
    OpenEntryDefaultsFile(session, file);
    // The write's status is held while the file is closed and stored afterwards, so the close
    // cannot leave its own status in its place.
    const Isam::Status status = WriteRecord(file, EntryDefaultsKey(kind, partyCode), defaults,
                                            Isam::PutMode::Write);
    CloseEntryDefaultsFile(session, file);
    session.lastIsamStatus = status;
}
