#pragma once

#include <QString>
#include <QStringList>

class Session;

// Updating the working year's opening balances from the previous year: every
// patrimonial entry of the previous year's chart gives its final balance as
// the opening balance of the entry with the same code; the working year's own
// postings stay and the balances are recomputed around them.
namespace YearEnd {

enum class OpeningBalancesOutcome {
    Updated,
    PreviousYearMissing,   // no previous year: nothing read or written
    OpeningEntriesDone,    // the working year's opening entries are posted
    PreviousYearClosed,    // the previous year's patrimonial accounts are closed
    BalanceBeyondRecord,   // an entry would hold a total beyond what its record holds
    Failed,                // a failure was reported; the chart is as it was
};

struct OpeningBalancesUpdate {
    OpeningBalancesOutcome outcome = OpeningBalancesOutcome::Failed;
    // Previous-year entries with no entry under their code in the working
    // year, by description, in the order met; their balance is set by hand.
    QStringList missingAccounts;
    // For BalanceBeyondRecord: which entry and total, and what to do.
    QString refusal;
};

// The update, every rewrite of the working year's chart in one transaction.
OpeningBalancesUpdate UpdateOpeningBalances(Session &session);

// The refusal of an outcome other than Updated ("Errore", exclamation); empty
// for Updated and Failed, which the error report has told.
QString OpeningBalancesRefusal(const OpeningBalancesUpdate &update);
// The information on an entry missing from the working year ("ATTENZIONE").
QString MissingAccountMessage(const QString &description);

} // namespace YearEnd
