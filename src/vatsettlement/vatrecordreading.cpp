#include "vatsettlement/vatrecordreading.h"

#include "core/datafiles.h"
#include "core/errorreport.h"
#include "core/memories.h"
#include "core/records/exactlookup.h"
#include "core/session.h"

#include <functional>

namespace VatSettlement {

namespace {

constexpr qint16 OperationRead = 5;
constexpr qint16 VatCodesFileNumber = 9;
constexpr qint16 VatBalancesFileNumber = 11;
constexpr int VatCodeIndex = 1;

// Every record of an open file in primary-key order, in one run of the
// record manager; only the fields a settlement reads are fetched, into a
// blank record.
template <class R>
RegisterRead<R> readWhole(Isam::File &file, const QList<int> &fieldNumbers,
                          const std::function<void(R &, const Isam::Record &)> &fill)
{
    RegisterRead<R> read;
    if (!file.isOpen())
        return read;
    const R blank = R::fields().blank();
    read.status = file.scan(Isam::PrimaryKey, QString(), fieldNumbers, [&](const Isam::Record &values) {
        R record = blank;
        fill(record, values);
        read.records.append(std::move(record));
        return true;
    });
    return read;
}

} // namespace

RegisterRead<PurchaseVatRecord> ReadPurchaseVatRegister(Session &session)
{
    Isam::File file;
    OpenPurchaseVatFile(session, file);
    RegisterRead<PurchaseVatRecord> read = readWhole<PurchaseVatRecord>(
        file, {1, 6, 7, 9}, [](PurchaseVatRecord &r, const Isam::Record &v) {
            r.month = v[0].toString();
            r.taxable = v[1].toDouble();
            r.vatCode = v[2].toString();
            r.vat = v[3].toDouble();
        });
    ClosePurchaseVatFile(session, file);
    return read;
}

RegisterRead<SalesVatRecord> ReadSalesVatRegister(Session &session)
{
    Isam::File file;
    OpenSalesVatFile(session, file);
    RegisterRead<SalesVatRecord> read = readWhole<SalesVatRecord>(
        file, {1, 2, 3, 5, 6, 8, 10}, [](SalesVatRecord &r, const Isam::Record &v) {
            r.month = v[0].toString();
            r.documentNumber = v[1].toString();
            r.documentDate = v[2].toString();
            r.taxable = v[3].toDouble();
            r.vatCode = v[4].toString();
            r.vat = v[5].toDouble();
            r.registerDocumentKey = v[6].toString();
        });
    CloseSalesVatFile(session, file);
    return read;
}

RegisterRead<ReceiptsVatRecord> ReadReceiptsVatRegister(Session &session)
{
    Isam::File file;
    OpenReceiptsVatFile(session, file);
    RegisterRead<ReceiptsVatRecord> read = readWhole<ReceiptsVatRecord>(
        file, {1, 4, 5, 7}, [](ReceiptsVatRecord &r, const Isam::Record &v) {
            r.month = v[0].toString();
            r.taxable = v[1].toDouble();
            r.vatCode = v[2].toString();
            r.vat = v[3].toDouble();
        });
    CloseReceiptsVatFile(session, file);
    return read;
}

RegisterRead<DeferredVatRecord> ReadDeferredVat(Session &session)
{
    Isam::File file;
    OpenDeferredVatFile(session, file);
    RegisterRead<DeferredVatRecord> read = readWhole<DeferredVatRecord>(
        file, {1, 6, 7, 8}, [](DeferredVatRecord &r, const Isam::Record &v) {
            r.documentKey = v[0].toString();
            r.collectionDate = v[1].toString();
            r.taxable = v[2].toDouble();
            r.vat = v[3].toDouble();
        });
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
