/*
 * Reads single records a VAT settlement needs: a row of the VAT code file, which stays open in the
 * session, and the VAT balances record, whose file is opened and closed around its one read. Each
 * read leaves its status in session.lastIsamStatus and has any failure reported at the caller's
 * position before returning nothing.
 */
#include "vatsettlement/vatrecordreading.h"

#include "core/datafiles.h"
#include "core/errorreport.h"
#include "core/records/exactlookup.h"
#include "core/session.h"

#include <optional>

namespace VatSettlement {

namespace {

constexpr qint16 OperationRead = 5;
constexpr qint16 VatCodesFileNumber = 9;
constexpr qint16 VatBalancesFileNumber = 11;
constexpr int VatCodeIndex = 1;

} // namespace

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
    if (OpenVatBalancesFile(session, file) != Isam::StatusOk)
        return std::nullopt;
    VatBalancesRecord record;
    session.lastIsamStatus = ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Equal,
                                        QString(VatBalancesKey), record);
    ReportFileError(session, OperationRead, VatBalancesFileNumber, position);
    // The outcome is captured before the close, so the file is closed on both paths and the result
    // rests on the read's status, whatever the close leaves in the session.
    const bool read = session.lastIsamStatus == Isam::StatusOk;
    CloseVatBalancesFile(session, file);
    if (!read)
        return std::nullopt;
    return record;
}

} // namespace VatSettlement
