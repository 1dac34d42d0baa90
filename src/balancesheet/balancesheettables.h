#pragma once

#include "core/numbers.h"

#include <QList>
#include <QString>

class Session;

// The balance sheet's amounts: for the patrimonial sections ("A T T I V I T A'",
// "P A S S I V I T A'") and the economic ones ("C O S T I", "R I C A V I"),
// one entry per sub-account, and one per group of parties (customers,
// suppliers, agents) under its reserved account.
namespace BalanceSheet {

enum class Source {
    ChartBalances,     // "Dal piano dei conti": each account's running balance
    JournalMovements,  // "Dai movimenti contabili": debit minus credit of a period's lines
};

struct Entry {
    QString accountCode;
    QString sortKey;       // the account's hierarchy code, or a reserved entry's fixed key
    CurrencyTotal amount;  // debit balances positive, credit balances negative

    bool operator==(const Entry &) const = default;
    // The side the entry is listed on, by the sign of its amount: one that
    // could not be held keeps its side, to print there as asterisks and to
    // leave that side's total unknown too.
    bool isPositive() const { return amount.sign() > 0; }
    bool isNegative() const { return amount.sign() < 0; }
};

struct Table {
    QList<Entry> entries;
    CurrencyTotal positiveTotal;  // the sum of the amounts above 0: assets, or costs
    CurrencyTotal negativeTotal;  // the size of the sum of those below 0: liabilities, or revenues

    // positiveTotal - negativeTotal, exact. For the patrimonial table above 0
    // is a profit, for the economic one a loss; 0 is neither.
    CurrencyTotal difference() const { return positiveTotal - negativeTotal; }
};

// The fixed sort keys of the reserved entries: customers and suppliers take
// their account's place among the sub-accounts, agents theirs.
inline constexpr char CustomersSortKey[] = "000010000500000";
inline constexpr char SuppliersSortKey[] = "000020000600000";
inline constexpr char AgentsSortKey[] = "000020000700000";

// The period of the journal variant, both days included, "yyyymmdd"; lines of
// another year than the working year are left out even inside it.
struct Period {
    QString firstYmd;
    QString lastYmd;
};

// The patrimonial table: the customers', suppliers' and agents' entries
// first, then every patrimonial sub-account. From the chart, the reserved
// entries hold the balances of "00005", "00006" and "00007" (a failed read is
// reported and counts 0) and the sub-accounts follow in hierarchy order,
// zero balances included; a balance the record cannot hold to the cent
// cannot be held. From the journal, every party's lines add to its
// group's entry, each sub-account with lines in the period has its entry, and
// the table is sorted by hierarchy. A journal line whose account cannot be
// read is left out and reported, once per account.
Table FillPatrimonialTable(Session &session, Source source, const Period &period);
// The economic table: every economic sub-account, as above, without reserved entries.
Table FillEconomicTable(Session &session, Source source, const Period &period);

// Orders entries by sort key in plain character order, a key that begins a
// longer one first; empty keys last; equal keys keep their order.
void SortBalanceSheetEntries(QList<Entry> &entries);

} // namespace BalanceSheet
