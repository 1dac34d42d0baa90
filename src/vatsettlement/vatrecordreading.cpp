#include "vatsettlement/vatrecordreading.h"

#include "core/datafiles.h"
#include "core/errorreport.h"
#include "core/memories.h"
#include "core/records/exactlookup.h"
#include "core/session.h"

namespace VatSettlement {

namespace {

constexpr qint16 OperationRead = 5;
constexpr qint16 VatCodesFileNumber = 9;
constexpr qint16 VatBalancesFileNumber = 11;
constexpr int VatCodeIndex = 1;

// Every record of an open file in primary-key order, in one run of the
// record manager.
template <class R>
RegisterRead<R> readWhole(Isam::File &file)
{
    RegisterRead<R> read;
    if (!file.isOpen())
        return read;
    const RecordFields<R> &fields = R::fields();
    QList<int> all;
    for (int n = 1; n <= fields.layout().fieldCount(); ++n)
        all.append(n);
    read.status = file.scan(Isam::PrimaryKey, QString(), all, [&](const Isam::Record &values) {
        read.records.append(fields.fromIsam(values));
        return true;
    });
    return read;
}

} // namespace

RegisterRead<PurchaseVatRecord> ReadPurchaseVatRegister(Session &session)
{
    Isam::File file;
    OpenPurchaseVatFile(session, file);
    RegisterRead<PurchaseVatRecord> read = readWhole<PurchaseVatRecord>(file);
    ClosePurchaseVatFile(session, file);
    return read;
}

RegisterRead<SalesVatRecord> ReadSalesVatRegister(Session &session)
{
    Isam::File file;
    OpenSalesVatFile(session, file);
    RegisterRead<SalesVatRecord> read = readWhole<SalesVatRecord>(file);
    CloseSalesVatFile(session, file);
    return read;
}

RegisterRead<ReceiptsVatRecord> ReadReceiptsVatRegister(Session &session)
{
    Isam::File file;
    OpenReceiptsVatFile(session, file);
    RegisterRead<ReceiptsVatRecord> read = readWhole<ReceiptsVatRecord>(file);
    CloseReceiptsVatFile(session, file);
    return read;
}

RegisterRead<DeferredVatRecord> ReadDeferredVat(Session &session)
{
    Isam::File file;
    OpenDeferredVatFile(session, file);
    RegisterRead<DeferredVatRecord> read = readWhole<DeferredVatRecord>(file);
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
