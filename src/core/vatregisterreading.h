#pragma once

#include "core/numbers.h"
#include "core/records/companyrecords.h"
#include "core/records/vatrecords.h"
#include "platform/isam/isam.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class Session;

// The one reader of the VAT registers, for the register prints and the VAT
// settlement alike: the records of the three registers of the working year,
// the deferred-VAT memory, the VAT code table and the rule that matches a
// record's code to its row. A read takes only the months it is asked for,
// chosen by the record manager, so its cost follows those months and not the
// rest of the year.
namespace VatRegisterReading {

// Which records a read keeps: register "1".."9" (empty: every register) and
// the months "01".."12" (empty: every month), each compared as stored. A
// register or month that names none keeps nothing.
struct Selection {
    QString registerNumber;
    QStringList months;
    bool otherMonths = false;  // keeps the months not listed instead
};

// The two-digit text of month 1..12 ("03").
QString MonthText(int month);

enum class Order {
    Register,  // the register print's: protocol, document number, receipts' date
    Key,       // the primary key's: the order of registration
    Any,       // whatever order the file reads cheapest, for a caller that only sums
};

// What a read fills of each record: every field, or only those a total of
// the register takes (month, code, amounts; a sale's invoice and date; the
// deferred VAT's invoice and collection date), the others left blank.
enum class Fields { Whole, Totals };

// How a read ended. A register file that did not open (reported by its open
// procedure) is never taken as an empty register: the read is not complete.
struct ReadEnd {
    bool opened = true;
    Isam::Status status = Isam::StatusOk;  // the failure that stopped the read
    bool complete() const { return opened && status == Isam::StatusOk; }
};

// A read's records, in the order asked; an incomplete read keeps what it met
// before it stopped, which the caller must not take for the whole register.
template <class R>
struct RegisterRead : ReadEnd {
    QList<R> records;
};

template <class R>
using Visit = std::function<void(const R &record)>;
// A sales record with the invoice key (register digit and number) of the
// record just before it in the read's order, whether kept or not: it tells
// whether the record starts an invoice. Empty before the first record.
using SalesVisit = std::function<void(const SalesVatRecord &record, const QString &invoiceBefore)>;

// Each record kept handed to `visit` (valid only during the call).
ReadEnd ScanPurchases(Session &session, const Selection &selection, Order order, Fields fields,
                      const Visit<PurchaseVatRecord> &visit);
ReadEnd ScanSales(Session &session, const Selection &selection, Order order, Fields fields,
                  const SalesVisit &visit);
ReadEnd ScanReceipts(Session &session, const Selection &selection, Order order, Fields fields,
                     const Visit<ReceiptsVatRecord> &visit);

RegisterRead<PurchaseVatRecord> ReadPurchases(Session &session, const Selection &selection,
                                              Order order = Order::Register,
                                              Fields fields = Fields::Whole);
RegisterRead<SalesVatRecord> ReadSales(Session &session, const Selection &selection,
                                       Order order = Order::Register, Fields fields = Fields::Whole);
RegisterRead<ReceiptsVatRecord> ReadReceipts(Session &session, const Selection &selection,
                                             Order order = Order::Register,
                                             Fields fields = Fields::Whole);
// The company's deferred-VAT memory "is" whole, in key order; created empty
// when missing, as its open procedure does.
ReadEnd ScanDeferredVat(Session &session, Fields fields, const Visit<DeferredVatRecord> &visit);
RegisterRead<DeferredVatRecord> ReadDeferredVat(Session &session, Fields fields = Fields::Whole);

// The deferred-VAT memory's key of the invoice a sales VAT record belongs to
// (its register, number and document date), written into `key` where its
// previous text was: the settlement keys every sale of the period.
void DeferredKeyOfSale(const SalesVatRecord &record, QString &key);

// The deferred-VAT memory looked up invoice by invoice, open for the lifetime
// of the object: for a read of a few records of a large memory.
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

// One row of the VAT code table "civa"; a free row has an empty code and
// description and rate 0.
struct VatCodeRow {
    QString code;
    double rate = 0;
    qint16 nonDeductiblePercent = 0;
    QString description;

    bool isEmpty() const { return code.isEmpty(); }
    bool isNormal() const { return rate != 0 && nonDeductiblePercent == 0; }
    bool isNonDeductible() const { return rate != 0 && nonDeductiblePercent > 0; }
    bool isExempt() const { return rate == 0; }
};
using VatCodeTable = std::array<VatCodeRow, VatCodeRowCount>;
using VatCodePositions = std::array<qint16, VatCodeRowCount>;

// The 25 rows "0", "01".."24" of the session's open "civa", as read: a row
// that cannot be read is reported at positions[row] (operation "lettura dati",
// file "codici iva") and given as nullopt, as is a key found only as the start
// of a longer one.
std::array<std::optional<VatCodeRecord>, VatCodeRowCount>
ReadVatCodeRows(Session &session, const VatCodePositions &positions);
// The rows as read: a row missing, or stored without a code, is a free row.
VatCodeTable MakeVatCodeTable(const std::array<std::optional<VatCodeRecord>, VatCodeRowCount> &rows);
VatCodeTable ReadVatCodeTable(Session &session, const VatCodePositions &positions);
// Row n reported at firstPosition + n.
VatCodeTable ReadVatCodeTable(Session &session, qint16 firstPosition);

// The one rule for a record's code and a row's: equal once the blanks around
// them are dropped, without regard to letter case; an empty code is no code.
bool SameVatCode(const QString &rowCode, const QString &recordCode);
// The rows whose code is `code` by that rule, in row order.
QList<int> RowsOfCode(const VatCodeTable &table, const QString &code);

// The rows of each VAT code a run meets, looked up once (RowsOfCode()).
class CodeRows {
public:
    explicit CodeRows(const VatCodeTable &table) : m_table(table) {}
    const QList<int> &operator()(const QString &code);

private:
    const VatCodeTable &m_table;
    QHash<QString, QList<int>> m_rows;
};

// The sums of one code row, in the currency type: a sum it cannot hold is
// known as such, never clipped.
struct CodeTotal {
    CurrencyTotal taxable;
    CurrencyTotal vat;
    bool isZero() const { return taxable.isZero() && vat.isZero(); }
};
using CodeTotals = std::array<CodeTotal, VatCodeRowCount>;

// Adds the amounts to every row whose code is `code`; a code no row holds is
// left out.
void AddToCodes(CodeTotals &totals, const VatCodeTable &table, const QString &code,
                double taxable, double vat);
// The same, to rows already looked up (RowsOfCode()).
void AddToRows(CodeTotals &totals, const QList<int> &rows, double taxable, double vat);

} // namespace VatRegisterReading
