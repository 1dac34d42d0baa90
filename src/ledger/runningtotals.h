#pragma once

#include "core/accounttotals.h"
#include "core/numbers.h"
#include "core/records/accountrecord.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <variant>

class Session;

// Rebuilding the running totals of the whole chart of accounts from the
// journal of the working year, at the three levels at which posting adds a
// line: the line's own account, its group and its account level.
namespace Ledger {

// What the window's progress bar is told while the journal is read.
struct RebuildProgress {
    // The bar's end, once: 1.5 × the journal counter "mc"; not called when
    // that is 0, which leaves the bar as it stands.
    std::function<void(qint64 maximum)> setMaximum;
    // The journal lines read so far, every year's included.
    std::function<void(qint64 lines)> setValue;
};

// One chart entry and the totals it is rebuilt with.
struct RebuiltAccount {
    QString code;
    AccountRecord account;
};

// The journal's sums for one chart entry, each line added as its whole cents
// so that the order of the lines does not change a total.
struct JournalSums {
    CurrencyTotal debit;
    CurrencyTotal credit;
    bool ownLines = false;    // lines posted to the entry itself
    bool levelLines = false;  // lines posted below it (as their group or account level)
};

// The chart with its totals recomputed from `sums`: progressives from zero plus
// the sums; the balance as posting leaves it (opening + debit − credit). Once
// the opening entries are posted (`openingEntriesDone`) the journal already
// holds every opening balance: a postable entry's balance is then its debit −
// credit, and each patrimonial entry's opening balance comes back out of its
// progressives. When a total would lie beyond what a chart record holds to
// the cent, the first such total instead.
std::variant<QList<RebuiltAccount>, TotalBeyondRecord>
RecomputeChartTotals(const QList<RebuiltAccount> &chart, const QHash<QString, JournalSums> &sums,
                     bool openingEntriesDone);

// The whole rebuild, holding the journal counter's lock so that no machine
// posts meanwhile, and writing every chart entry in one transaction: when any
// step fails (reported through ReportFileError), or a total would lie beyond
// what a record holds to the cent (told), the totals stay as they were. True
// when the new totals were written.
bool RebuildRunningTotals(Session &session, const RebuildProgress &progress = {});

} // namespace Ledger
