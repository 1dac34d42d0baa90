#pragma once

#include "core/numbers.h"
#include "core/vatregisterreading.h"
#include "core/records/companyrecords.h"
#include "core/records/vatrecords.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// The VAT settlement's arithmetic, as pure functions over the records read:
// the period, the VAT code slots, the totals of each register by code, the
// deferred VAT, the ventilation of the takings, the balance with its interest,
// and the amount carried to the next period. Every sum is made in the 4-decimal
// currency type and knows when the type could not hold it (CurrencyTotal): such
// a sum is never printed nor stored as a figure.
namespace VatSettlement {

inline constexpr int SlotCount = VatCodeRowCount;

// The code table, the rule matching a record's code to its rows and the sums
// by code are those of the one VAT register reader.
using VatCodeSlot = VatRegisterReading::VatCodeRow;
using VatRegisterReading::VatCodeTable;
using VatRegisterReading::MakeVatCodeTable;
using SlotTotal = VatRegisterReading::CodeTotal;
using VatRegisterReading::CodeTotals;
using VatRegisterReading::AddToCodes;
using VatRegisterReading::AddToRows;
using VatRegisterReading::CodeRows;

enum class PeriodKind { Monthly, Quarterly, Year };

// Month m (1..12), quarter q (1..4), or the whole working year.
struct SettlementPeriod {
    PeriodKind kind = PeriodKind::Monthly;
    int number = 1;          // m or q; 0 for the year
    QStringList months;      // "01".."12" of the period; all twelve for the year
    QString start;           // "yyyymmdd"
    QString end;             // "yyyymmdd", always day 31 of the last month

    // A record of this month counts in the period. The settlement counts what
    // the registers print: a record of no month ("13", "") is in no period,
    // the year's included.
    bool holdsMonth(const QString &month) const { return months.contains(month); }
    bool holdsDate(const QString &ymd) const { return !ymd.isEmpty() && ymd >= start && ymd <= end; }
    // A purchase of this month counts in the ventilation: the year up to the
    // period's end (the whole year for the annual settlement), no record of
    // no month among them.
    bool ventilationHoldsMonth(const QString &month) const;
};

SettlementPeriod MakeSettlementPeriod(PeriodKind kind, int number, const QString &workingYear);
SettlementPeriod YearPeriod(const QString &workingYear);

// The balance carried into the period: the previous month's or quarter's
// element, or the previous year's credit for January and the first quarter.
double PreviousBalance(const SettlementPeriod &period, const VatBalancesRecord &balances);

// The element of "si" a definitive settlement of the period stores into: m or q.
int CarriedElement(const SettlementPeriod &period);

// The slots a part of the settlement takes: the normal VAT (a rate, wholly
// deductible), the non-deductible VAT, the exempt (no rate), or every slot.
enum class SlotKind { Normal, NonDeductible, Exempt, Every };
bool IsOfKind(const VatCodeSlot &slot, SlotKind kind);
// The sums of the slots of a kind.
SlotTotal SlotsTotal(const CodeTotals &totals, const VatCodeTable &table, SlotKind kind);

// Purchases of the period by code. purchaseVat: the VAT of the normal slots.
CodeTotals TotalPurchases(const SettlementPeriod &period, const VatCodeTable &table,
                          const QList<PurchaseVatRecord> &purchases);
// Adds one purchase as TotalPurchases() does, for a read that keeps none.
void AddPurchase(CodeTotals &totals, const SettlementPeriod &period, const VatCodeTable &table,
                 const PurchaseVatRecord &record);
CurrencyTotal PurchaseVat(const CodeTotals &totals, const VatCodeTable &table);

struct DeferredVatTotals {
    CurrencyTotal dueNowTaxable;
    CurrencyTotal dueNowVat;
    CurrencyTotal dueLaterTaxable;
    CurrencyTotal dueLaterVat;
};

// Sales of the period by code, leaving out invoices with deferred VAT, whose
// totals go once each to the due-later sums when not collected in the period.
// Deferred records are looked up by their document key; the first record of
// a key is the one taken.
struct SalesTotals {
    CodeTotals codes;
    DeferredVatTotals deferred;
};
SalesTotals TotalSales(const SettlementPeriod &period, const VatCodeTable &table,
                       const QList<SalesVatRecord> &sales, const QList<DeferredVatRecord> &deferred);
// The same totals taken one record at a time, so that a read need not keep
// the records: first the deferred-VAT memory in key order, then the sales in
// the register's order.
class SalesTotaller {
public:
    SalesTotaller(const SettlementPeriod &period, const VatCodeTable &table);
    // The row look-ups refer to the totaller's own table.
    SalesTotaller(const SalesTotaller &) = delete;
    SalesTotaller &operator=(const SalesTotaller &) = delete;
    void addDeferred(const DeferredVatRecord &record);
    void add(const SalesVatRecord &record);
    // The next record added follows a record of `invoice` that was not read:
    // whether it starts an invoice is told by that record.
    void follows(const QString &invoice);
    // The totals with the deferred VAT collected within the period.
    SalesTotals finish() const;

private:
    // What a sale of an invoice with deferred VAT takes of its memory record.
    struct DeferredInvoice {
        double taxable = 0;
        double vat = 0;
        bool collectedInPeriod = false;
    };
    const QString &deferredKeyOf(const SalesVatRecord &record);

    SettlementPeriod m_period;
    VatCodeTable m_table;
    CodeRows m_codeRows{m_table};
    QHash<QString, DeferredInvoice> m_byKey;
    SalesTotals m_totals;  // the deferred VAT collected within the period as it is read
    // The rows of one invoice follow each other: its deferred totals count
    // once. The invoice is told by its register and number together, so two
    // registers' invoices of the same number both count.
    QString m_lastInvoice = QStringLiteral("0");
    QString m_key;  // the deferred memory's key of the record being added
};
// The VAT of the normal sales slots plus the deferred VAT collected now.
CurrencyTotal SalesVat(const SalesTotals &sales, const VatCodeTable &table);

// Daily receipts of the period with a VAT code, by code; receiptsVat: all slots.
CodeTotals TotalReceipts(const SettlementPeriod &period, const VatCodeTable &table,
                         const QList<ReceiptsVatRecord> &receipts);
// Adds one day's receipt as TotalReceipts() does, for a read that keeps none.
void AddReceipt(CodeTotals &totals, const SettlementPeriod &period, const VatCodeTable &table,
                const ReceiptsVatRecord &record);
CurrencyTotal TotalVat(const CodeTotals &totals);

// The ventilation of the takings over the rates of the purchases.
struct VentilationRow {
    CurrencyTotal base;
    double rate = 0;
    CurrencyTotal vat;
};
struct Ventilation {
    CodeTotals purchases;          // the purchases taken, by code
    CurrencyTotal gross;
    // No row when the gross could not be held: the shares are unknown, and
    // so are the sums below.
    QList<VentilationRow> rows;
    CurrencyTotal vat;
    CurrencyTotal base;
    // Some slot has purchases but their gross is 0 or below: no share can be
    // worked out, so no row is made (the run tells the user why).
    bool grossNotPositive = false;
};
// The code row of a purchase's code, as looked up in the VAT code file.
using VatCodeLookUp = std::function<std::optional<VatCodeRecord>(const QString &code)>;
// Purchases of the year up to the period's end whose code is deductible and
// taxed and is none of the five excluded codes (compared as typed).
Ventilation VentilateReceipts(const SettlementPeriod &period, const VatCodeTable &table,
                              const QList<PurchaseVatRecord> &purchases,
                              const VatCodeLookUp &lookUp, double takings,
                              const QStringList &excludedCodes);

struct BalanceOptions {
    bool roundToEuro = false;
    bool interest = false;        // quarterly only
    double interestRate = 0;      // percent
    double minimumPayable = 0;
};

struct SettlementResult {
    CurrencyTotal purchaseVat;
    CurrencyTotal salesVat;
    CurrencyTotal receiptsVat;
    CurrencyTotal deductibleVat;
    CurrencyTotal previousBalance;
    CurrencyTotal balance;
    bool hasInterest = false;
    // The interest is the product rate × debt / 100 taken to the currency
    // type, so that the amount to pay is a sum in it.
    CurrencyTotal interest;
    CurrencyTotal totalDue;
};

// Int(x + 0.5) in the currency type: 12,50 gives 13, -2,50 gives -2.
CurrencyTotal RoundedToEuro(const CurrencyTotal &amount);

// Rounding to the euro, deductible VAT, balance and interest on a quarterly
// debt. A balance that could not be held has no sign, so no interest.
SettlementResult SettleBalance(const CurrencyTotal &purchaseVat, const CurrencyTotal &salesVat,
                               const CurrencyTotal &receiptsVat, double previousBalance,
                               const SettlementPeriod &period, const BalanceOptions &options);

// What a definitive settlement stores as the period's carried balance: the
// balance when it is a credit or a debt below the minimum payment; 0 when the
// debt is to be paid (a stale credit must never be carried on).
double CarriedBalance(double balance, double minimumPayable);

} // namespace VatSettlement
