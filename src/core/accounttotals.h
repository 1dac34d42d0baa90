#pragma once

#include "core/numbers.h"
#include "core/refusal.h"
#include "core/records/accountrecord.h"

#include <QString>

#include <array>

#include <optional>

// The running totals of the chart of accounts. Every journal line is added to
// its entry, to the entry's group and to its account level, each record changed
// under its own record lock, so that several machines can post at once: the
// registration scope does it (FileTransaction::postToTotals), with the rules
// below.

// balance := progressiveDebit + openingBalance - progressiveCredit, added as
// whole cents (StoredSum), for totals known to be held (StoreRunningTotals
// checks them first).
void RecomputeAccountBalance(AccountRecord &account);

// The balance as a sum in the currency type, for a print or a window: not
// known to the cent (overflowed) when it or a figure it is made of (opening
// balance, progressives) lies beyond MaxAmountHeldToTheCent, where the record
// no longer holds every cent of it.
CurrencyTotal HeldBalance(const AccountRecord &account);

// An entry's running totals, in the order its windows and prints show them:
// opening balance, progressive debit, progressive credit and balance. Read
// from a record (HeldTotalsOf), a figure beyond MaxAmountHeldToTheCent is
// marked as not held; worked out for a write (PostedTotals), each is exact.
struct HeldTotals {
    CurrencyTotal openingBalance;
    CurrencyTotal progressiveDebit;
    CurrencyTotal progressiveCredit;
    CurrencyTotal balance;

    std::array<CurrencyTotal, 4> inOrder() const
    {
        return {openingBalance, progressiveDebit, progressiveCredit, balance};
    }
};
HeldTotals HeldTotalsOf(const AccountRecord &account);

// A chart record holds its running totals to the cent only up to
// MaxAmountHeldToTheCent, so none beyond it is ever stored: every write of a
// running total (a posting at any of the three levels, a rebuild, an opening
// balance, a year's carry) first works the totals out exactly and is refused
// when one of them would lie beyond. A figure beyond it met in the chart (a
// file written before) is not known to the cent and is never carried on.

// The exact running totals of `account` with `debit` and `credit` added to its
// progressives, the balance worked out from them.
HeldTotals PostedTotals(const AccountRecord &account, double debit, double credit);
// The exact running totals of `account` with `opening` as its opening balance,
// its progressives as they are, the balance worked out from them.
HeldTotals TotalsWithOpening(const AccountRecord &account, const CurrencyTotal &opening);
// opening + debit − credit as the balance, each figure exact.
HeldTotals TotalsWithBalance(const CurrencyTotal &opening, const CurrencyTotal &debit,
                             const CurrencyTotal &credit);

// A running total that a chart record would not hold to the cent.
struct TotalBeyondRecord {
    enum class Field { OpeningBalance, ProgressiveDebit, ProgressiveCredit, Balance };
    QString code;
    QString description;
    Field field = Field::Balance;
    CurrencyTotal figure;  // overflowed when beyond the currency type itself
    bool stored = false;   // the record holds it already (a file written before)
};

// The first of `totals` (in their shown order) that the record of the entry
// `code` would not hold to the cent; nullopt when it holds them all.
std::optional<TotalBeyondRecord> FirstTotalBeyondRecord(const QString &code,
                                                        const QString &description,
                                                        const HeldTotals &totals);
// The first running total `account` holds that is not held to the cent, as a
// chart written before such totals were refused may hold one: a figure that
// must not be carried on (into the journal, the next year).
std::optional<TotalBeyondRecord> StoredTotalBeyondRecord(const QString &code,
                                                         const AccountRecord &account);
// Writes `totals` into `account` as the doubles nearest them when the record
// holds each to the cent; otherwise leaves `account` as it was and answers
// the first it would not hold.
std::optional<TotalBeyondRecord> StoreRunningTotals(AccountRecord &account, const QString &code,
                                                    const HeldTotals &totals);

// What the user is told of `beyond`: which total of which entry would pass
// the figure the chart holds to the cent, then `consequence` ("La
// registrazione non è stata effettuata.") and `advice`, what to do about it.
QString TotalBeyondRecordText(const TotalBeyondRecord &beyond, const QString &consequence,
                              const QString &advice);
// The same as a refusal ("Errore", exclamation).
Refusal TotalBeyondRecordRefusal(const TotalBeyondRecord &beyond, const QString &consequence,
                                 const QString &advice);
// What to do about a stored total not held to the cent: the rebuild takes the
// totals again from the journal, exact.
QString NotHeldAdvice();
// The refusal of a change of an entry's opening balance.
Refusal OpeningChangeBeyondRecordRefusal(const TotalBeyondRecord &beyond);
// The refusal of a posting of any kind: nothing of the registration written.
Refusal PostingBeyondRecordRefusal(const TotalBeyondRecord &beyond);
