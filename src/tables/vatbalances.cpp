/*
 * Changes one value of the VAT balances record and writes the record back whole. Each store opens
 * the file, reads the record under VatBalancesKey, sets one value and rewrites it in update mode,
 * so every other value keeps what was read. Each read and write leaves its status in
 * session.lastIsamStatus and reports it with a position number naming that step.
 */
#include "tables/vatbalances.h"

#include "core/datafiles.h"
#include "core/errorreport.h"
#include "core/records/vatrecords.h"
#include "core/session.h"

namespace Tables {

namespace {
constexpr qint16 OperationWrite = 4;
constexpr qint16 OperationRead = 5;
constexpr qint16 VatBalancesFileNumber = 11;
constexpr qint16 CreditReadPosition = 447;
constexpr qint16 CreditWritePosition = 448;
constexpr qint16 PeriodReadPosition = 994;
constexpr qint16 PeriodWritePosition = 1000;

// An equal-key read on the primary key; true only for StatusOk.
bool readBalances(Session &session, Isam::File &file, VatBalancesRecord &record, qint16 position)
{
    session.lastIsamStatus = ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Equal,
                                        QString(VatBalancesKey), record);
    ReportFileError(session, OperationRead, VatBalancesFileNumber, position);
    return session.lastIsamStatus == Isam::StatusOk;
}

// Update mode rewrites the record already under the key.
bool rewriteBalances(Session &session, Isam::File &file, const VatBalancesRecord &record,
                     qint16 position)
{
    session.lastIsamStatus =
        WriteRecord(file, QString(VatBalancesKey), record, Isam::PutMode::Update);
    ReportFileError(session, OperationWrite, VatBalancesFileNumber, position);
    return session.lastIsamStatus == Isam::StatusOk;
}

} // namespace

bool StorePreviousYearCredit(Session &session, double amount)
{
    Isam::File file;
    if (OpenVatBalancesFile(session, file) != Isam::StatusOk)
        return false;
    VatBalancesRecord record;
    bool stored = false;
    if (readBalances(session, file, record, CreditReadPosition)) {
        record.previousYearCredit = amount;
        stored = rewriteBalances(session, file, record, CreditWritePosition);
        // The flush status replaces the rewrite's in lastIsamStatus, but the result still follows
        // the rewrite.
        session.lastIsamStatus = file.flush();
    }
    CloseVatBalancesFile(session, file);
    return stored;
}

bool StorePeriodBalance(Session &session, SettlementKind kind, int period, double amount)
{
    // The range is checked before any file is opened. For example, quarter 5 returns false at
    // once.
    const int last = kind == SettlementKind::Monthly ? 12 : 4;
    if (period < 1 || period > last)
        return false;

    Isam::File file;
    if (OpenVatBalancesFile(session, file) != Isam::StatusOk)
        return false;
    VatBalancesRecord record;
    const bool read = readBalances(session, file, record, PeriodReadPosition);
    // The file is closed after the read and opened again for the write; if that reopen fails,
    // nothing is written.
    CloseVatBalancesFile(session, file);
    if (!read)
        return false;

    record.setPeriodBalance(period, amount);
    if (OpenVatBalancesFile(session, file) != Isam::StatusOk)
        return false;
    const bool stored = rewriteBalances(session, file, record, PeriodWritePosition);
    CloseVatBalancesFile(session, file);
    return stored;
}

int QuarterOfMonth(int month)
{
    // For example, months 1 to 3 give 1, month 4 gives 2 and month 12 gives (12 - 1) / 3 + 1 = 4.
    return (month - 1) / 3 + 1;
}

} // namespace Tables
