/*
 * Computes the VAT settlement figures from register records for a month, a quarter or the year. A
 * SettlementPeriod lists its months as two-digit texts and its bounds as yyyymmdd texts.
 * Purchases, sales and receipts are totalled per VAT-code slot, only for records in the period's
 * months, and SlotsTotal keeps the slots of one kind. Sales go through a SalesTotaller, which must
 * receive every deferred record before any sale. VentilateReceipts spreads the takings across the
 * purchase rates, and SettleBalance joins the VAT totals, the previous balance, optional rounding
 * and quarterly interest.
 */
#include "vatsettlement/settlementcomputation.h"

#include "core/dates.h"
#include "core/vatrecordnames.h"

#include <QHash>

#include <cmath>

namespace VatSettlement {

namespace {

// Pads to two digits with zeros, so 3 gives "03"; numbers of two or more digits are left as they
// are.
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Months first..last as two-digit texts. For the second quarter (4 to 6) of year text Y, the
// months are "04", "05" and "06", the start is Y + "0401" and the end is Y + "0631".
SettlementPeriod periodOfMonths(PeriodKind kind, int number, int first, int last,
                                const QString &year)
{
    SettlementPeriod period;
    period.kind = kind;
    period.number = number;
    for (int m = first; m <= last; ++m)
        period.months.append(twoDigits(m));
    period.start = year + twoDigits(first) + QStringLiteral("01");
    // Day 31 whatever the month: the dates are only compared as texts.
    period.end = year + twoDigits(last) + QStringLiteral("31");
    return period;
}

} // namespace

// Ventilation takes every valid month up to the period's last, the earlier ones too. For the
// second quarter, "01" to "06" all qualify. months is never empty for a period built here.
bool SettlementPeriod::ventilationHoldsMonth(const QString &month) const
{
    // Months are compared as months, never as texts: "" is before "01".
    if (!VatRecordNames::IsMonthText(month))
        return false;
    return months.constLast() >= month;
}

// Monthly: number is the month itself. Quarterly: quarter q covers 3q - 2 to 3q, so q = 3 gives
// July to September. Callers pass 1..12 or 1..4, since the number is not checked here. The year
// kind falls through to YearPeriod.
SettlementPeriod MakeSettlementPeriod(PeriodKind kind, int number, const QString &workingYear)
{
    switch (kind) {
    case PeriodKind::Monthly:
        return periodOfMonths(kind, number, number, number, workingYear);
    case PeriodKind::Quarterly:
        return periodOfMonths(kind, number, 3 * number - 2, 3 * number, workingYear);
    case PeriodKind::Year:
        break;
    }
    return YearPeriod(workingYear);
}

// The year period has number 0 and all twelve months.
SettlementPeriod YearPeriod(const QString &workingYear)
{
    return periodOfMonths(PeriodKind::Year, 0, 1, 12, workingYear);
}

// The year and the first period open on the previous year's credit. Any later period opens on the
// balance stored for the one before it, so quarter 3 reads periodBalance(2).
double PreviousBalance(const SettlementPeriod &period, const VatBalancesRecord &balances)
{
    if (period.kind == PeriodKind::Year || period.number <= 1)
        return balances.previousYearCredit;
    return balances.periodBalance(period.number - 1);
}

// The balance element a result is carried to: 0 for the year, otherwise the period's number.
int CarriedElement(const SettlementPeriod &period)
{
    return period.kind == PeriodKind::Year ? 0 : period.number;
}

// Exempt also requires a non-empty slot. Every takes all slots, empty ones included.
bool IsOfKind(const VatCodeSlot &slot, SlotKind kind)
{
    switch (kind) {
    case SlotKind::Normal: return slot.isNormal();
    case SlotKind::NonDeductible: return slot.isNonDeductible();
    case SlotKind::Exempt: return !slot.isEmpty() && slot.isExempt();
    case SlotKind::Every: return true;
    }
    return false;
}

// totals and table are indexed alike, slot n of one matching slot n of the other, over all
// SlotCount slots.
SlotTotal SlotsTotal(const CodeTotals &totals, const VatCodeTable &table, SlotKind kind)
{
    SlotTotal sum;
    for (int n = 0; n < SlotCount; ++n) {
        if (!IsOfKind(table[size_t(n)], kind))
            continue;
        sum.taxable += totals[size_t(n)].taxable;
        sum.vat += totals[size_t(n)].vat;
    }
    return sum;
}

CodeTotals TotalPurchases(const SettlementPeriod &period, const VatCodeTable &table,
                          const QList<PurchaseVatRecord> &purchases)
{
    CodeTotals totals;
    for (const PurchaseVatRecord &record : purchases)
        AddPurchase(totals, period, table, record);
    return totals;
}

void AddPurchase(CodeTotals &totals, const SettlementPeriod &period, const VatCodeTable &table,
                 const PurchaseVatRecord &record)
{
    if (period.holdsMonth(record.month))
        AddToCodes(totals, table, record.vatCode, record.taxable, record.vat);
}

// Only Normal slots count as purchase VAT. Non-deductible and exempt VAT are left out.
CurrencyTotal PurchaseVat(const CodeTotals &totals, const VatCodeTable &table)
{
    return SlotsTotal(totals, table, SlotKind::Normal).vat;
}

SalesTotaller::SalesTotaller(const SettlementPeriod &period, const VatCodeTable &table)
    : m_period(period), m_table(table)
{
}

// Collected VAT counts as due now as soon as its date is in the period. Only the first record of
// each trimmed key is kept for matching sales; later duplicates can still add to the due-now sums.
void SalesTotaller::addDeferred(const DeferredVatRecord &record)
{
    const bool collected = m_period.holdsDate(record.collectionDate);
    // Every deferred VAT collected within the period counts, whatever its invoice's year.
    if (collected) {
        m_totals.deferred.dueNowTaxable += record.taxable;
        m_totals.deferred.dueNowVat += record.vat;
    }
    const QString key = record.documentKey.trimmed();
    if (!m_byKey.contains(key))
        m_byKey.insert(key, {record.taxable, record.vat, collected});
}

namespace {

// `to` made equal to `from` in its own memory: the record `from` belongs to
// is read into again at once, which would otherwise copy it anew.
void CopyText(QString &to, const QString &from)
{
    // Resizing first gives `to` exactly from.size() characters, so the copy fills it completely.
    to.resize(from.size());
    std::copy(from.cbegin(), from.cend(), to.begin());
}

} // namespace

// The invoice's register and number, then its date as yyyymmdd, trimmed:
// built where the previous record's was, as every sale of a year is keyed.
const QString &SalesTotaller::deferredKeyOf(const SalesVatRecord &record)
{
    // The key is built into m_key and trimmed in place. The view gives the offset and length of
    // the kept text: truncating first leaves that offset valid for the removal. For "  AB  ",
    // start is 2 and size is 2: truncate(4) gives "  AB", and remove(0, 2) gives "AB". The
    // returned reference holds until the next call.
    VatRegisterReading::DeferredKeyOfSale(record, m_key);
    const QStringView kept = QStringView(m_key).trimmed();
    const qsizetype start = kept.data() - m_key.constData();
    m_key.truncate(start + kept.size());
    m_key.remove(0, start);
    return m_key;
}

void SalesTotaller::add(const SalesVatRecord &record)
{
    if (m_period.holdsMonth(record.month)) {
        // Most years defer nothing: no key to build then.
        const auto found = m_byKey.isEmpty() ? m_byKey.constEnd() : m_byKey.constFind(deferredKeyOf(record));
        if (found != m_byKey.constEnd()) {
            const DeferredInvoice &invoice = *found;
            // An uncollected invoice is added to dueLater once. Its further VAT lines repeat the
            // previous record's key and are skipped. A collected invoice adds nothing here, since
            // addDeferred already counted it.
            if (!invoice.collectedInPeriod && record.registerDocumentKey != m_lastInvoice) {
                m_totals.deferred.dueLaterTaxable += invoice.taxable;
                m_totals.deferred.dueLaterVat += invoice.vat;
            }
        } else {
            // The rows come from m_codeRows for the record's VAT code.
            AddToRows(m_totals.codes, m_codeRows(record.vatCode), record.taxable, record.vat);
        }
    }
    // The key is kept for every record, out-of-period ones included, so the next record always
    // compares with its predecessor.
    CopyText(m_lastInvoice, record.registerDocumentKey);
}

// Sets the previous invoice without adding a record, for a caller that skips some records.
void SalesTotaller::follows(const QString &invoice)
{
    CopyText(m_lastInvoice, invoice);
}

SalesTotals SalesTotaller::finish() const
{
    return m_totals;
}

SalesTotals TotalSales(const SettlementPeriod &period, const VatCodeTable &table,
                       const QList<SalesVatRecord> &sales, const QList<DeferredVatRecord> &deferred)
{
    SalesTotaller totaller(period, table);
    // Every deferred record goes in before the first sale, because add() matches sales against
    // m_byKey.
    for (const DeferredVatRecord &record : deferred)
        totaller.addDeferred(record);
    for (const SalesVatRecord &record : sales)
        totaller.add(record);
    return totaller.finish();
}

// Deferred VAT counts only as due now; dueLater stays out of the sales VAT.
CurrencyTotal SalesVat(const SalesTotals &sales, const VatCodeTable &table)
{
    return SlotsTotal(sales.codes, table, SlotKind::Normal).vat + sales.deferred.dueNowVat;
}

CodeTotals TotalReceipts(const SettlementPeriod &period, const VatCodeTable &table,
                         const QList<ReceiptsVatRecord> &receipts)
{
    CodeTotals totals;
    for (const ReceiptsVatRecord &record : receipts)
        AddReceipt(totals, period, table, record);
    return totals;
}

void AddReceipt(CodeTotals &totals, const SettlementPeriod &period, const VatCodeTable &table,
                const ReceiptsVatRecord &record)
{
    // A receipt without a VAT code is dropped before its month is even tested.
    if (record.vatCode.isEmpty())
        return;
    if (period.holdsMonth(record.month))
        AddToCodes(totals, table, record.vatCode, record.taxable, record.vat);
}

// Adds the VAT of every slot, whatever its kind.
CurrencyTotal TotalVat(const CodeTotals &totals)
{
    CurrencyTotal vat;
    for (const SlotTotal &slot : totals)
        vat += slot.vat;
    return vat;
}

// Purchases qualify up to the period's last month, with a known code that is fully deductible, has
// a rate above 0 and is not excluded. Each slot's share of the takings follows its weight in the
// gross. Slot gross 610 at rate 22, gross 1000 and takings 2000 give share 1220, base 1000 and VAT
// 220.
Ventilation VentilateReceipts(const SettlementPeriod &period, const VatCodeTable &table,
                              const QList<PurchaseVatRecord> &purchases,
                              const VatCodeLookUp &lookUp, double takings,
                              const QStringList &excludedCodes)
{
    Ventilation result;
    for (const PurchaseVatRecord &record : purchases) {
        if (!period.ventilationHoldsMonth(record.month))
            continue;
        const std::optional<VatCodeRecord> code = lookUp(record.vatCode);
        if (!code || code->nonDeductiblePercent != 0 || !(code->rate > 0))
            continue;
        if (excludedCodes.contains(record.vatCode))
            continue;
        AddToCodes(result.purchases, table, record.vatCode, record.taxable, record.vat);
    }

    // anyTaxable records whether some slot has a positive taxable. It sets grossNotPositive when
    // the gross is still 0 or below.
    bool anyTaxable = false;
    for (const SlotTotal &slot : result.purchases) {
        result.gross += slot.taxable + slot.vat;
        anyTaxable = anyTaxable || slot.taxable.value() > Currency();
    }
    if (result.gross.overflowed()) {
        // Without the gross no share is known: neither are the sums.
        result.vat = result.base = CurrencyTotal::overflow();
        return result;
    }
    const double gross = result.gross.value().toDouble();
    if (!(gross > 0)) {
        // A share of a gross of 0 or below means nothing: no rows.
        result.grossNotPositive = anyTaxable;
        return result;
    }

    for (int n = 0; n < SlotCount; ++n) {
        const SlotTotal &slot = result.purchases[size_t(n)];
        // A slot with taxable of 0 or below adds no row, though its amounts stay in the gross.
        if (!(slot.taxable.value() > Currency()))
            continue;
        const double rate = table[size_t(n)].rate;
        // Each slot's sum is part of the gross, which the type holds.
        const double share = (slot.taxable + slot.vat).value().toDouble() * takings / gross;
        // The base takes the VAT out of the share: rate 22 divides by 1.22.
        const double rowBase = share / ((rate + 100) / 100);
        // The VAT from the unrounded base, Int(100 × (p + 0.005)) / 100.
        const double rowVat = std::floor(100 * (rowBase * rate / 100 + 0.005)) / 100;
        // A share of a gross its other slots bring near 0 may be beyond the type.
        const VentilationRow row{CurrencyTotal::fromComputed(rowBase), rate,
                                 CurrencyTotal::fromComputed(rowVat)};
        result.rows.append(row);
        result.vat += row.vat;
        result.base += row.base;
    }
    return result;
}

CurrencyTotal RoundedToEuro(const CurrencyTotal &amount)
{
    CurrencyTotal rounded = amount;
    rounded += Currency::fromUnits(Currency::UnitsPerOne / 2);
    // Down to the whole euro below: the fraction taken away, toward minus infinity.
    const qint64 units = rounded.value().units();
    constexpr qint64 one = Currency::UnitsPerOne;
    const qint64 fraction = (units % one + one) % one;
    rounded -= Currency::fromUnits(fraction);
    return rounded;
}

// Each VAT total is rounded on its own when asked; the previous balance is not. The balance is
// previous + deductible - sales - receipts, so a negative balance is a debt. Interest applies only
// to a quarterly debt above minimumPayable with interest on and a positive rate: a debt of 1000 at
// rate 1 gives interest 10 and a total due of 1010.
SettlementResult SettleBalance(const CurrencyTotal &purchaseVat, const CurrencyTotal &salesVat,
                               const CurrencyTotal &receiptsVat, double previousBalance,
                               const SettlementPeriod &period, const BalanceOptions &options)
{
    const auto rounded = [&options](const CurrencyTotal &vat) {
        return options.roundToEuro ? RoundedToEuro(vat) : vat;
    };
    SettlementResult result;
    result.previousBalance = CurrencyTotal::fromDouble(previousBalance);
    result.purchaseVat = rounded(purchaseVat);
    result.salesVat = rounded(salesVat);
    result.receiptsVat = rounded(receiptsVat);
    result.deductibleVat = result.purchaseVat;

    result.balance = result.previousBalance;
    result.balance += result.deductibleVat;
    result.balance -= result.salesVat;
    result.balance -= result.receiptsVat;

    const bool quarterly = period.kind == PeriodKind::Quarterly;
    const CurrencyTotal &balance = result.balance;
    if (quarterly && options.interest && options.interestRate > 0 && !balance.overflowed()
        && balance.value() < Currency()) {
        const CurrencyTotal debt = balance.abs();
        // An overflowed debt still counts as above the minimum; its interest then carries the
        // overflow marker.
        if (debt.overflowed() || debt.value().toDouble() > options.minimumPayable) {
            result.hasInterest = true;
            result.interest = debt.overflowed()
                ? CurrencyTotal::overflow()
                : CurrencyTotal::fromComputed(options.interestRate * debt.value().toDouble() / 100);
            result.totalDue = result.interest + debt;
        }
    }
    return result;
}

// Credits always carry forward, and debts below minimumPayable in size carry as they are. Any
// other debt, taken as paid, carries 0. With a minimum of 25, -10 carries -10 and -100 carries 0.
double CarriedBalance(double balance, double minimumPayable)
{
    if (balance > 0 || std::fabs(balance) < minimumPayable)
        return balance;
    return 0;
}

} // namespace VatSettlement
