/*
 * Reads the purchase, sales and receipts VAT registers and the deferred VAT file, and builds the
 * VAT code table and the per-code totals. A RegisterFile constant describes each register: the
 * functions that open and close it, its register-order index, its register-number field, and the
 * fields a Totals read needs. filterOf, scanOrderOf and fieldNumbersOf turn a Selection, an Order
 * and a Fields into scan arguments, and scanRegister opens, scans and closes the file around them.
 * The Read* functions collect the matching Scan* visits into a list. DeferredVatMemory holds the
 * deferred file open for keyed look-ups by sale.
 */
#include "core/vatregisterreading.h"

#include "core/datafiles.h"
#include "core/dates.h"
#include "core/errorreport.h"
#include "core/memories.h"
#include "core/session.h"

#include <numeric>

namespace VatRegisterReading {

namespace {

// These are the operation and file numbers handed to ReportFileError when a read of a VAT code row
// fails.
constexpr qint16 OperationRead = 5;
constexpr qint16 VatCodeFileNumber = 9;

// What tells one register's file from another's, its fields named by its
// record's own members.
template <class R>
struct RegisterFile {
    // Called by scanRegister around every scan of the register.
    Isam::Status (*open)(Session &, Isam::File &);
    Isam::Status (*close)(Session &, Isam::File &);
    // The index the scan uses for Order::Register.
    int registerOrderIndex;
    // The member holding the register number; filterOf turns it into a field number for
    // Selection::registerNumber.
    QString R::*registerField;
    QList<FieldMember<R>> totalFields;  // what Fields::Totals fills
};

using Purchase = PurchaseVatRecord;
using Sale = SalesVatRecord;
using Receipts = ReceiptsVatRecord;
using Deferred = DeferredVatRecord;

const RegisterFile<Purchase> PurchaseFile{
    OpenPurchaseVatFile, ClosePurchaseVatFile, Purchase::ProtocolIndex, &Purchase::registerNumber,
    {&Purchase::month, &Purchase::taxable, &Purchase::vatCode, &Purchase::vat}};
// A sales Totals read also fetches documentDate and registerDocumentKey. DeferredKeyOfSale builds
// its key from both fields, and ScanSales carries registerDocumentKey forward as the previous key.
const RegisterFile<Sale> SalesFile{
    OpenSalesVatFile, CloseSalesVatFile, Sale::DocumentNumberIndex, &Sale::registerNumber,
    {&Sale::month, &Sale::documentDate, &Sale::taxable, &Sale::vatCode, &Sale::vat,
     &Sale::registerDocumentKey}};
const RegisterFile<Receipts> ReceiptsFile{
    OpenReceiptsVatFile, CloseReceiptsVatFile, Receipts::DocumentDateIndex,
    &Receipts::registerNumber,
    {&Receipts::month, &Receipts::taxable, &Receipts::vatCode, &Receipts::vat}};
// The deferred file has no RegisterFile: it is always scanned whole in primary-key order, so only
// its Totals fields are listed.
const QList<FieldMember<Deferred>> DeferredTotalFields{
    &Deferred::documentKey, &Deferred::collectionDate, &Deferred::taxable, &Deferred::vat};

template <class R>
Isam::ScanOrder scanOrderOf(const RegisterFile<R> &registerFile, Order order)
{
    switch (order) {
    case Order::Register: return Isam::ScanOrder(registerFile.registerOrderIndex);
    case Order::Key: return Isam::ScanOrder(Isam::PrimaryKey);
    case Order::Any: return Isam::ScanOrder::Any;
    }
    // Reached only by an Order value outside the enumeration, which then falls back to key order.
    return Isam::ScanOrder(Isam::PrimaryKey);
}

template <class R>
Isam::ScanFilter filterOf(const RegisterFile<R> &registerFile, const Selection &selection)
{
    const RecordFields<R> &fields = R::fields();
    Isam::ScanFilter filter;
    // An empty register number or an empty month list adds no condition, so an empty Selection
    // reads every record.
    if (!selection.registerNumber.isEmpty()) {
        filter.conditions.append({.fieldNumber = fields.fieldNumber(registerFile.registerField),
                                  .values = {selection.registerNumber}});
    }
    if (!selection.months.isEmpty()) {
        filter.conditions.append({.fieldNumber = fields.fieldNumber(&R::month),
                                  .values = selection.months,
                                  .noneOf = selection.otherMonths,
                                  .indexed = true});
    }
    return filter;
}

template <class R>
QList<int> fieldNumbersOf(Fields fields, const QList<FieldMember<R>> &totalFields)
{
    if (fields == Fields::Totals)
        return R::fields().fieldNumbers(totalFields);
    // Any Fields other than Totals reads every field, numbered from 1 to fieldCount: for a
    // four-field layout that is 1, 2, 3, 4.
    QList<int> whole(R::fields().layout().fieldCount());
    std::iota(whole.begin(), whole.end(), 1);
    return whole;
}

// Runs `filter` over an open file in `order`; each record kept goes to
// `visit` (filled with fieldNumbers, the others blank) with the values read,
// those asked of the record before it included.
template <class R>
Isam::Status scanFile(Isam::File &file, Isam::ScanOrder order, const QList<int> &fieldNumbers,
                      const Isam::ScanFilter &filter,
                      const std::function<void(const R &, const Isam::ScanRow &)> &visit)
{
    const RecordFields<R> &layout = R::fields();
    // The same record object is reused for every row and only the fields read are assigned. visit
    // must therefore copy what it keeps, as readAll does by appending.
    R record = layout.blank();
    return file.scanRows(order, QString(), fieldNumbers, filter, [&](const Isam::ScanRow &row) {
        layout.assign(record, row, fieldNumbers);
        visit(record, row);
        return true;
    });
}

// Opens the register's file, reads it and closes it.
template <class R>
ReadEnd scanRegister(Session &session, const RegisterFile<R> &registerFile, Order order,
                     Fields fields, const Isam::ScanFilter &filter,
                     const std::function<void(const R &, const Isam::ScanRow &)> &visit)
{
    Isam::File file;
    // When the file does not open, the result is opened = false with the open status, and no scan
    // is made.
    if (const Isam::Status opened = registerFile.open(session, file); opened != Isam::StatusOk)
        return {.opened = false, .status = opened};
    const Isam::Status ended =
        scanFile<R>(file, scanOrderOf(registerFile, order),
                    fieldNumbersOf<R>(fields, registerFile.totalFields), filter, visit);
    registerFile.close(session, file);
    return {.status = ended};
}

template <class R>
ReadEnd scanWhole(Session &session, const RegisterFile<R> &registerFile,
                  const Selection &selection, Order order, Fields fields, const Visit<R> &visit)
{
    // The row is dropped here, because only ScanSales reads from it.
    return scanRegister<R>(session, registerFile, order, fields, filterOf(registerFile, selection),
                           [&visit](const R &record, const Isam::ScanRow &) { visit(record); });
}

template <class R, class Scan>
RegisterRead<R> readAll(Scan scan)
{
    RegisterRead<R> read;
    // ReadEnd is a base of RegisterRead. The scan's opened and status values are assigned to that
    // base part only, so the records the lambda collected stay in place.
    static_cast<ReadEnd &>(read) = scan([&read](const R &record) { read.records.append(record); });
    return read;
}

} // namespace

QString MonthText(int month)
{
    // The month is zero-padded to two digits: 3 gives "03" and 12 gives "12", the form IsMonthText
    // accepts.
    return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

ReadEnd ScanPurchases(Session &session, const Selection &selection, Order order, Fields fields,
                      const Visit<PurchaseVatRecord> &visit)
{
    return scanWhole(session, PurchaseFile, selection, order, fields, visit);
}

ReadEnd ScanSales(Session &session, const Selection &selection, Order order, Fields fields,
                  const SalesVisit &visit)
{
    Isam::ScanFilter filter = filterOf(SalesFile, selection);
    // With nothing left out the record before is the one handed before; only
    // a read that leaves records out asks the file for it.
    const bool leavesOut = !filter.conditions.isEmpty();
    // The scan then adds the registerDocumentKey of the record before as an extra last column of
    // each row.
    if (leavesOut)
        filter.fieldsOfRecordBefore = {Sale::fields().fieldNumber(&Sale::registerDocumentKey)};
    QString previous;
    return scanRegister<SalesVatRecord>(
        session, SalesFile, order, fields, filter,
        [&](const SalesVatRecord &record, const Isam::ScanRow &row) {
            if (leavesOut) {
                // That extra column is the last one in the row; a null value in it gives an empty
                // previous key.
                const int before = row.size() - 1;
                if (row.isNull(before))
                    previous = QString();
                else
                    row.readText(before, previous);
                visit(record, previous);
            } else {
                // Without a filter, previous holds the key of the record handed just before, and
                // is empty for the first record. It is updated after visit, so visit always sees
                // the earlier key.
                visit(record, previous);
                previous = record.registerDocumentKey;
            }
        });
}

ReadEnd ScanReceipts(Session &session, const Selection &selection, Order order, Fields fields,
                     const Visit<ReceiptsVatRecord> &visit)
{
    return scanWhole(session, ReceiptsFile, selection, order, fields, visit);
}

RegisterRead<PurchaseVatRecord> ReadPurchases(Session &session, const Selection &selection,
                                              Order order, Fields fields)
{
    return readAll<PurchaseVatRecord>([&](const Visit<PurchaseVatRecord> &visit) {
        return ScanPurchases(session, selection, order, fields, visit);
    });
}

RegisterRead<SalesVatRecord> ReadSales(Session &session, const Selection &selection, Order order,
                                       Fields fields)
{
    return readAll<SalesVatRecord>([&](const Visit<SalesVatRecord> &visit) {
        // The previous key is dropped here; only the record is collected.
        return ScanSales(session, selection, order, fields,
                         [&visit](const SalesVatRecord &record, const QString &) { visit(record); });
    });
}

RegisterRead<ReceiptsVatRecord> ReadReceipts(Session &session, const Selection &selection,
                                             Order order, Fields fields)
{
    return readAll<ReceiptsVatRecord>([&](const Visit<ReceiptsVatRecord> &visit) {
        return ScanReceipts(session, selection, order, fields, visit);
    });
}

ReadEnd ScanDeferredVat(Session &session, Fields fields, const Visit<DeferredVatRecord> &visit)
{
    // Unlike the registers, this file is read with an empty filter in primary-key order.
    Isam::File file;
    if (const Isam::Status opened = OpenDeferredVatFile(session, file); opened != Isam::StatusOk)
        return {.opened = false, .status = opened};
    const Isam::Status ended = scanFile<DeferredVatRecord>(
        file, Isam::ScanOrder(Isam::PrimaryKey),
        fieldNumbersOf<DeferredVatRecord>(fields, DeferredTotalFields), {},
        [&visit](const DeferredVatRecord &record, const Isam::ScanRow &) { visit(record); });
    CloseDeferredVatFile(session, file);
    return {.status = ended};
}

RegisterRead<DeferredVatRecord> ReadDeferredVat(Session &session, Fields fields)
{
    return readAll<DeferredVatRecord>([&](const Visit<DeferredVatRecord> &visit) {
        return ScanDeferredVat(session, fields, visit);
    });
}

void DeferredKeyOfSale(const SalesVatRecord &record, QString &key)
{
    // The key is replaced with the sale's registerDocumentKey followed by its document date, as
    // appended by AppendDateTextYmd.
    key.resize(0);
    key.append(record.registerDocumentKey);
    AppendDateTextYmd(key, record.documentDate);
}

DeferredVatMemory::DeferredVatMemory(Session &session) : m_session(session)
{
    // The file stays open for the object's lifetime; the destructor closes it only if it opened.
    m_open = OpenDeferredVatFile(session, m_file) == Isam::StatusOk;
    // An empty memory (the usual case) needs no look-up per record.
    DeferredVatRecord first;
    // Positioning before the first record of the document-key index lets the Next read fetch the
    // first record. A read that finds nothing marks the memory as empty.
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
    // When the file did not open or holds no record, every look-up misses without reading.
    if (!m_open || m_empty)
        return std::nullopt;
    QString key;
    DeferredKeyOfSale(record, key);
    DeferredVatRecord found;
    // Keys shorter than the index match as prefixes: only the invoice's own key counts.
    if (ReadRecord(m_file, DeferredVatRecord::DocumentKeyIndex, Isam::GetOperation::Equal, key,
                   found)
            != Isam::StatusOk
        || found.documentKey.trimmed() != key.trimmed())
        return std::nullopt;
    return found;
}

// The rows the table holds are read in one run; a row it lacks, or every row
// when that run fails, is read on its own, which reports what went wrong.
std::array<std::optional<VatCodeRecord>, VatCodeRowCount>
ReadVatCodeRows(Session &session, const VatCodePositions &positions)
{
    // Each row starts as nullopt and stays that way when neither the batch read nor the single
    // read finds it.
    std::array<std::optional<VatCodeRecord>, VatCodeRowCount> rows;
    QStringList keys;
    for (int row = 0; row < VatCodeRowCount; ++row)
        keys.append(VatCodeSlot(row));
    // One batched read for every slot key; nullopt when that read fails.
    const std::optional<QHash<QString, VatCodeRecord>> held =
        ReadRecordsByKey<VatCodeRecord>(session.vatCodeFile, keys);
    for (int row = 0; row < VatCodeRowCount; ++row) {
        // Rows found by the batch are taken as they are. A failed batch sends every row to the
        // single read below.
        if (held) {
            const auto found = held->constFind(keys.at(row));
            if (found != held->constEnd()) {
                rows[size_t(row)] = *found;
                continue;
            }
        }
        VatCodeRecord record;
        QString foundKey;
        const Isam::Status read = ReadRecord(session.vatCodeFile, Isam::PrimaryKey,
                                             Isam::GetOperation::Equal, VatCodeSlot(row), record,
                                             &foundKey);
        // ReportFileError is called for every single read, at that row's own position.
        ReportFileError(session, read, OperationRead, VatCodeFileNumber, positions[size_t(row)]);
        // Row "0" missing, get-equal would find row "01" by its first character.
        if (read == Isam::StatusOk && foundKey.trimmed() == VatCodeSlot(row))
            rows[size_t(row)] = record;
    }
    return rows;
}

VatCodeTable MakeVatCodeTable(const std::array<std::optional<VatCodeRecord>, VatCodeRowCount> &rows)
{
    VatCodeTable table;
    for (int row = 0; row < VatCodeRowCount; ++row) {
        const std::optional<VatCodeRecord> &record = rows[size_t(row)];
        // A row that is missing, or whose code is blank, keeps the table's default entry.
        if (!record || record->code.trimmed().isEmpty())
            continue;
        table[size_t(row)] = {record->code, record->rate, record->nonDeductiblePercent,
                              record->description};
    }
    return table;
}

VatCodeTable ReadVatCodeTable(Session &session, const VatCodePositions &positions)
{
    return MakeVatCodeTable(ReadVatCodeRows(session, positions));
}

VatCodeTable ReadVatCodeTable(Session &session, qint16 firstPosition)
{
    VatCodePositions positions;
    // Rows get consecutive positions: a firstPosition of 40 gives 40 for row 0, 41 for row 1, and
    // so on.
    for (int row = 0; row < VatCodeRowCount; ++row)
        positions[size_t(row)] = qint16(firstPosition + row);
    return ReadVatCodeTable(session, positions);
}

namespace {

// SameVatCode() of a record's code already trimmed, as a run over every row
// trims it once.
bool sameTrimmedCode(const QString &rowCode, QStringView trimmedCode)
{
    // An empty record code matches no row, not even a row whose code is blank.
    return !trimmedCode.isEmpty()
        && QStringView(rowCode).trimmed().compare(trimmedCode, Qt::CaseInsensitive) == 0;
}

} // namespace

bool SameVatCode(const QString &rowCode, const QString &recordCode)
{
    return sameTrimmedCode(rowCode, QStringView(recordCode).trimmed());
}

QList<int> RowsOfCode(const VatCodeTable &table, const QString &code)
{
    // The code is trimmed once for the whole pass over the table.
    const QStringView wanted = QStringView(code).trimmed();
    QList<int> rows;
    for (int row = 0; row < VatCodeRowCount; ++row) {
        if (sameTrimmedCode(table[size_t(row)].code, wanted))
            rows.append(row);
    }
    return rows;
}

const QList<int> &CodeRows::operator()(const QString &code)
{
    // Rows are cached under the code exactly as given, untrimmed. " A" and "A" therefore get
    // separate entries holding the same rows.
    auto found = m_rows.constFind(code);
    if (found == m_rows.constEnd())
        found = m_rows.insert(code, RowsOfCode(m_table, code));
    return *found;
}

void AddToRows(CodeTotals &totals, const QList<int> &rows, double taxable, double vat)
{
    // A code that matches several rows adds both amounts to each of them; an empty list of rows
    // adds nothing.
    for (const int row : rows) {
        totals[size_t(row)].taxable += taxable;
        totals[size_t(row)].vat += vat;
    }
}

void AddToCodes(CodeTotals &totals, const VatCodeTable &table, const QString &code,
                double taxable, double vat)
{
    // This gives the same result as RowsOfCode followed by AddToRows, without building the list of
    // rows.
    const QStringView wanted = QStringView(code).trimmed();
    for (int row = 0; row < VatCodeRowCount; ++row) {
        if (!sameTrimmedCode(table[size_t(row)].code, wanted))
            continue;
        totals[size_t(row)].taxable += taxable;
        totals[size_t(row)].vat += vat;
    }
}

} // namespace VatRegisterReading
