/*
 * Reads the records of the three VAT registers, the VAT code table and the deferred-VAT memory.
 * Each register read goes through readRegister, which opens the file with the procedure it is
 * given, lets scanFrom walk one index from a start key to the end while the RecordFilter picks
 * records, and then closes the file. `readWhole` turns false when the open fails or the scan stops
 * on any status but not-found. ReadVatCodeTable reads the session's code file slot by slot and
 * reports every read. DeferredVatMemory keeps its file open for its own lifetime and looks up one
 * invoice at a time.
 */
#include "vatregisters/registerrecords.h"

#include "core/datafiles.h"
#include "core/dates.h"
#include "core/errorreport.h"
#include "core/memories.h"
#include "core/records/recordfields.h"
#include "core/session.h"

namespace VatRegisters {

namespace {

// The operation and file numbers passed to ReportFileError for each VAT code read.
constexpr qint16 OperationRead = 5;
constexpr qint16 VatCodeFileNumber = 9;

// Scans `file` on `keyNumber` from `fromKey` (a record with that very key
// included) to the end, keeping what the filter keeps.
template <class R, class Keep>
bool scanFrom(Isam::File &file, int keyNumber, const QString &fromKey, Keep keep,
              QList<R> &records)
{
    R record;
    Isam::Status status =
        ReadRecord(file, keyNumber, Isam::GetOperation::Equal, fromKey, record);
    // When no record has exactly `fromKey`, the first record comes from a Next read instead.
    if (status != Isam::StatusOk)
        status = ReadRecord(file, keyNumber, Isam::GetOperation::Next, QString(), record);
    while (status == Isam::StatusOk) {
        if (keep(record))
            records.append(record);
        status = ReadRecord(file, keyNumber, Isam::GetOperation::Next, QString(), record);
    }
    // Only reaching the end (not-found) counts as a whole read; any other status ends the loop
    // early and makes the result false.
    return status == Isam::StatusNotFound;
}

// When the open fails, the result has no records and `readWhole` false, and `close` is not called;
// the close's own status never changes `readWhole`.
template <class R>
RegisterRecords<R> readRegister(Session &session, const RecordFilter &filter,
                                Isam::Status (*open)(Session &, Isam::File &),
                                Isam::Status (*close)(Session &, Isam::File &), int keyNumber,
                                const QString &fromKey)
{
    RegisterRecords<R> read;
    Isam::File file;
    if (open(session, file) != Isam::StatusOk) {
        read.readWhole = false;
        return read;
    }
    read.readWhole = scanFrom<R>(file, keyNumber, fromKey, [&](const R &record) {
        return filter.keeps(record.registerNumber, record.month);
    }, read.records);
    close(session, file);
    return read;
}

} // namespace

// Pads to two digits with zeros: 3 gives "03", 12 gives "12"; a value of three digits is not cut.
QString MonthText(int month)
{
    return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

RegisterRecords<SalesVatRecord> ReadSalesVatRecords(Session &session, const RecordFilter &filter)
{
    return readRegister<SalesVatRecord>(session, filter, OpenSalesVatFile, CloseSalesVatFile,
                                        SalesVatRecord::DocumentNumberIndex,
                                        QStringLiteral("00000"));
}

RegisterRecords<PurchaseVatRecord> ReadPurchaseVatRecords(Session &session,
                                                          const RecordFilter &filter)
{
    return readRegister<PurchaseVatRecord>(session, filter, OpenPurchaseVatFile,
                                           ClosePurchaseVatFile, PurchaseVatRecord::ProtocolIndex,
                                           QStringLiteral("00000"));
}

RegisterRecords<ReceiptsVatRecord> ReadReceiptsVatRecords(Session &session,
                                                          const RecordFilter &filter)
{
    return readRegister<ReceiptsVatRecord>(session, filter, OpenReceiptsVatFile,
                                           CloseReceiptsVatFile,
                                           ReceiptsVatRecord::DocumentDateIndex,
                                           QStringLiteral("0"));
}

// Each slot is read with an Equal read on its slot key, and a row stays free (empty code, rate 0)
// unless all three tests below pass.
VatCodeTable ReadVatCodeTable(Session &session, qint16 firstPosition)
{
    VatCodeTable table;
    for (int row = 0; row < VatCodeRowCount; ++row) {
        VatCodeRecord record;
        QString foundKey;
        session.lastIsamStatus = ReadRecord(session.vatCodeFile, Isam::PrimaryKey,
                                            Isam::GetOperation::Equal, VatCodeSlot(row), record,
                                            &foundKey);
        // Called for every row before the tests, so a skipped slot is reported as well; with
        // firstPosition 500, row 3 is reported at 503.
        ReportFileError(session, OperationRead, VatCodeFileNumber, qint16(firstPosition + row));
        // A found key that differs from the slot means a prefix match on another slot, and a blank
        // code means an unused slot.
        if (session.lastIsamStatus != Isam::StatusOk || foundKey.trimmed() != VatCodeSlot(row)
            || record.code.trimmed().isEmpty())
            continue;
        table[row] = {record.code, record.rate, record.nonDeductiblePercent, record.description};
    }
    return table;
}

// Compares trimmed codes without regard to case, so " iva " matches "IVA". Free rows never match,
// not even an empty `code`, and every row holding the code comes back.
QList<int> RowsOfCode(const VatCodeTable &table, const QString &code)
{
    QList<int> rows;
    for (int row = 0; row < VatCodeRowCount; ++row) {
        if (!table[row].code.isEmpty()
            && table[row].code.trimmed().compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            rows.append(row);
    }
    return rows;
}

// Reads the first record on the document-key index once; `m_empty` is true when the open fails or
// that read finds nothing, and `find` then answers nullopt without reading.
DeferredVatMemory::DeferredVatMemory(Session &session) : m_session(session)
{
    m_open = OpenDeferredVatFile(session, m_file) == Isam::StatusOk;
    // An empty memory (the usual case) needs no look-up per record.
    DeferredVatRecord first;
    // Places the file before its first record, so the Next read below returns the first record.
    if (m_open)
        m_file.beforeFirst(DeferredVatRecord::DocumentKeyIndex);
    m_empty = !m_open
        || ReadRecord(m_file, DeferredVatRecord::DocumentKeyIndex, Isam::GetOperation::Next,
                      QString(), first)
            != Isam::StatusOk;
}

DeferredVatMemory::~DeferredVatMemory()
{
    if (m_open)
        CloseDeferredVatFile(m_session, m_file);
}

std::optional<DeferredVatRecord> DeferredVatMemory::find(const SalesVatRecord &record)
{
    if (!m_open || m_empty)
        return std::nullopt;
    // The key is the record's register-and-document key followed by its document date in the
    // year-month-day form given by DateTextToYmd.
    const QString key = record.registerDocumentKey + DateTextToYmd(record.documentDate);
    DeferredVatRecord found;
    // Keys shorter than the index match as prefixes: only the invoice's own key counts.
    if (ReadRecord(m_file, DeferredVatRecord::DocumentKeyIndex, Isam::GetOperation::Equal, key,
                   found)
            != Isam::StatusOk
        || found.documentKey.trimmed() != key.trimmed())
        return std::nullopt;
    return found;
}

} // namespace VatRegisters
