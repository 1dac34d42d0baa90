#pragma once

#include "core/records/companyrecords.h"
#include "core/records/vatrecords.h"
#include "platform/isam/isam.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

class Session;

// Reading the VAT records of the three registers as the register prints and
// the VAT settlement need them: the records of one register and one month in
// the register's own order, the VAT code table, and the deferred-VAT memory.
namespace VatRegisters {

// Which records a read keeps: register "1".."9" (empty: every register) and
// month "01".."12" (empty: every month). A register or month that names none
// keeps nothing.
struct RecordFilter {
    QString registerNumber;
    QString month;

    bool keeps(const QString &recordRegister, const QString &recordMonth) const
    {
        return (registerNumber.isEmpty() || recordRegister == registerNumber)
            && (month.isEmpty() || recordMonth == month);
    }
};

// The two-digit text of month 1..12 ("03").
QString MonthText(int month);

// The records a read kept, and whether the register's file was read whole: a
// file that did not open or a read that failed before the end leaves
// `readWhole` false (the open is reported by its own procedure; the failed
// read of a scan is not, as a scan's end is normal).
template <class R>
struct RegisterRecords {
    QList<R> records;
    bool readWhole = true;
};

// The sales register "iv" in ascending document number (index 2); a
// document's records one after another.
RegisterRecords<SalesVatRecord> ReadSalesVatRecords(Session &session, const RecordFilter &filter);
// The purchase register "ia" in ascending protocol (index 2).
RegisterRecords<PurchaseVatRecord> ReadPurchaseVatRecords(Session &session,
                                                          const RecordFilter &filter);
// The daily-receipts register "ic" in ascending date (index 3).
RegisterRecords<ReceiptsVatRecord> ReadReceiptsVatRecords(Session &session,
                                                          const RecordFilter &filter);

// One row of the VAT code table "civa" as the prints hold it; a free row has
// an empty code and description and rate 0.
struct VatCodeRow {
    QString code;
    double rate = 0;
    qint16 nonDeductiblePercent = 0;
    QString description;
};
using VatCodeTable = std::array<VatCodeRow, VatCodeRowCount>;

// Reads the 25 rows of "civa" (session.vatCodeFile) by slot; each read is
// reported (operation 5, file 9) at `firstPosition` + the row number.
VatCodeTable ReadVatCodeTable(Session &session, qint16 firstPosition);
// The rows whose code is `code` without regard to letter case, in row order.
QList<int> RowsOfCode(const VatCodeTable &table, const QString &code);

// The deferred-VAT memory "is" of the company: the sales invoices whose VAT
// falls due only when collected. Open for the lifetime of the object (created
// when missing, as its open procedure does).
class DeferredVatMemory {
public:
    explicit DeferredVatMemory(Session &session);
    ~DeferredVatMemory();
    DeferredVatMemory(const DeferredVatMemory &) = delete;
    DeferredVatMemory &operator=(const DeferredVatMemory &) = delete;

    // The memory's record of the invoice a sales VAT record belongs to (its
    // register, number and document date); nullopt when it has none.
    std::optional<DeferredVatRecord> find(const SalesVatRecord &record);

private:
    Session &m_session;
    Isam::File m_file;
    bool m_open = false;
    bool m_empty = true;
};

} // namespace VatRegisters
