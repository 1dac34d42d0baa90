#include "vatsettlement/vatrecordreading.h"

#include "core/datafiles.h"
#include "core/errorreport.h"
#include "core/memories.h"
#include "core/records/exactlookup.h"
#include "core/session.h"

#include <optional>

namespace VatSettlement {

namespace {

constexpr qint16 OperationRead = 5;
constexpr qint16 VatCodesFileNumber = 9;
constexpr qint16 VatBalancesFileNumber = 11;
constexpr int VatCodeIndex = 1;

// The records of an open file a settlement needs, in one run of the record
// manager in `order`, each handed to `visit`: a record whose month (the first
// field asked) `keep` refuses is never made; of the others only the fields a
// settlement reads are fetched, into a blank record.
template <class R, class Fill>
Isam::Status scanRecords(Isam::File &file, int order, const QList<int> &fieldNumbers,
                         const MonthFilter &keep, Fill fill,
                         const std::function<void(const R &)> &visit)
{
    if (!file.isOpen())
        return Isam::StatusOk;
    R record = R::fields().blank();
    return file.scan(order, QString(), fieldNumbers, [&](const Isam::Record &values) {
        if (keep && !keep(values[0].toString()))
            return true;
        fill(record, values);
        visit(record);
        return true;
    });
}

template <class R>
std::function<void(const R &)> appendTo(RegisterRead<R> &read)
{
    return [&read](const R &record) { read.records.append(record); };
}

// A storage-order run reads the table straight, without the index: the
// cheapest when nothing depends on the records' order.
int scanOrder(bool anyOrder)
{
    return anyOrder ? Isam::StorageOrder : Isam::PrimaryKey;
}

} // namespace

Isam::Status ScanPurchaseVatRegister(Session &session, const MonthFilter &keep, bool anyOrder,
                                     const std::function<void(const PurchaseVatRecord &)> &visit)
{
    Isam::File file;
    OpenPurchaseVatFile(session, file);
    const Isam::Status status = scanRecords<PurchaseVatRecord>(
        file, scanOrder(anyOrder), {1, 6, 7, 9}, keep,
        [](PurchaseVatRecord &r, const Isam::Record &v) {
            r.month = v[0].toString();
            r.taxable = v[1].toDouble();
            r.vatCode = v[2].toString();
            r.vat = v[3].toDouble();
        },
        visit);
    ClosePurchaseVatFile(session, file);
    return status;
}

RegisterRead<PurchaseVatRecord> ReadPurchaseVatRegister(Session &session, const MonthFilter &keep,
                                                        bool anyOrder)
{
    RegisterRead<PurchaseVatRecord> read;
    read.status = ScanPurchaseVatRegister(session, keep, anyOrder, appendTo(read));
    return read;
}

Isam::Status ScanSalesVatRegister(Session &session, const MonthFilter &keep,
                                  const std::function<void(const SalesVatRecord &)> &visit)
{
    Isam::File file;
    OpenSalesVatFile(session, file);
    Isam::Status status = Isam::StatusOk;
    if (file.isOpen()) {
        const SalesVatRecord blank = SalesVatRecord::fields().blank();
        // The invoice of the record just before a kept one tells whether that
        // one starts a new invoice: a record left out is kept back, month and
        // invoice only, until the next record shows whether it is needed.
        std::optional<SalesVatRecord> leftOut;
        SalesVatRecord r = blank;
        status = file.scan(
            Isam::PrimaryKey, QString(), {1, 3, 5, 6, 8, 10}, [&](const Isam::Record &v) {
                const QString month = v[0].toString();
                if (keep && !keep(month)) {
                    if (!leftOut)
                        leftOut = blank;
                    leftOut->month = month;
                    leftOut->registerDocumentKey = v[5].toString();
                    return true;
                }
                if (leftOut) {
                    visit(*leftOut);
                    leftOut.reset();
                }
                r.month = month;
                r.registerDocumentKey = v[5].toString();
                r.documentDate = v[1].toString();
                r.taxable = v[2].toDouble();
                r.vatCode = v[3].toString();
                r.vat = v[4].toDouble();
                visit(r);
                return true;
            });
    }
    CloseSalesVatFile(session, file);
    return status;
}

RegisterRead<SalesVatRecord> ReadSalesVatRegister(Session &session, const MonthFilter &keep)
{
    RegisterRead<SalesVatRecord> read;
    read.status = ScanSalesVatRegister(session, keep, [&read](const SalesVatRecord &record) {
        read.records.append(record);
    });
    return read;
}

Isam::Status ScanReceiptsVatRegister(Session &session, const MonthFilter &keep, bool anyOrder,
                                     const std::function<void(const ReceiptsVatRecord &)> &visit)
{
    Isam::File file;
    OpenReceiptsVatFile(session, file);
    const Isam::Status status = scanRecords<ReceiptsVatRecord>(
        file, scanOrder(anyOrder), {1, 4, 5, 7}, keep,
        [](ReceiptsVatRecord &r, const Isam::Record &v) {
            r.month = v[0].toString();
            r.taxable = v[1].toDouble();
            r.vatCode = v[2].toString();
            r.vat = v[3].toDouble();
        },
        visit);
    CloseReceiptsVatFile(session, file);
    return status;
}

RegisterRead<ReceiptsVatRecord> ReadReceiptsVatRegister(Session &session, const MonthFilter &keep,
                                                        bool anyOrder)
{
    RegisterRead<ReceiptsVatRecord> read;
    read.status = ScanReceiptsVatRegister(session, keep, anyOrder, appendTo(read));
    return read;
}

RegisterRead<DeferredVatRecord> ReadDeferredVat(Session &session)
{
    Isam::File file;
    OpenDeferredVatFile(session, file);
    RegisterRead<DeferredVatRecord> read;
    read.status = scanRecords<DeferredVatRecord>(
        file, Isam::PrimaryKey, {1, 6, 7, 8}, {},
        [](DeferredVatRecord &r, const Isam::Record &v) {
            r.documentKey = v[0].toString();
            r.collectionDate = v[1].toString();
            r.taxable = v[2].toDouble();
            r.vat = v[3].toDouble();
        },
        appendTo(read));
    CloseDeferredVatFile(session, file);
    return read;
}

std::array<std::optional<VatCodeRecord>, VatCodeRowCount>
ReadVatCodeRows(Session &session, const std::array<qint16, VatCodeRowCount> &positions)
{
    std::array<std::optional<VatCodeRecord>, VatCodeRowCount> rows;
    for (int row = 0; row < VatCodeRowCount; ++row) {
        VatCodeRecord record;
        session.lastIsamStatus = ReadRecord(session.vatCodeFile, Isam::PrimaryKey,
                                            Isam::GetOperation::Equal, VatCodeSlot(row), record);
        ReportFileError(session, OperationRead, VatCodesFileNumber, positions[size_t(row)]);
        if (session.lastIsamStatus == Isam::StatusOk)
            rows[size_t(row)] = record;
    }
    return rows;
}

std::optional<VatCodeRecord> LookUpVatCode(Session &session, const QString &code, qint16 position)
{
    VatCodeRecord record;
    session.lastIsamStatus =
        ReadExactByIndex(session.vatCodeFile, VatCodeIndex, &VatCodeRecord::code, code, record);
    ReportFileError(session, OperationRead, VatCodesFileNumber, position);
    if (session.lastIsamStatus != Isam::StatusOk)
        return std::nullopt;
    return record;
}

std::optional<VatBalancesRecord> ReadVatBalances(Session &session, qint16 position)
{
    Isam::File file;
    OpenVatBalancesFile(session, file);
    VatBalancesRecord record;
    session.lastIsamStatus = ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Equal,
                                        QString(VatBalancesKey), record);
    ReportFileError(session, OperationRead, VatBalancesFileNumber, position);
    const bool read = session.lastIsamStatus == Isam::StatusOk;
    CloseVatBalancesFile(session, file);
    if (!read)
        return std::nullopt;
    return record;
}

} // namespace VatSettlement
