#pragma once

#include "core/numbers.h"
#include "core/records/accountrecord.h"

#include <QString>

#include <array>

#include <optional>

class Session;

// The running totals of the chart of accounts. Every journal line is added to
// its entry, to the entry's group and to its account level, each record changed
// under its own record lock, so that several machines can post at once.

// balance := progressiveDebit + openingBalance - progressiveCredit, added as
// whole cents (StoredSum) so that the balance keeps every cent.
void RecomputeAccountBalance(AccountRecord &account);

// The balance as a sum in the currency type, for a print or a window: not
// known to the cent (overflowed) when it or a figure it is made of (opening
// balance, progressives) lies beyond MaxAmountHeldToTheCent, where the record
// no longer holds every cent of it.
CurrencyTotal HeldBalance(const AccountRecord &account);

// The running totals an entry shows, in the order its windows and prints show
// them: opening balance, progressive debit, progressive credit (each
// overflowed beyond MaxAmountHeldToTheCent) and HeldBalance.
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

// Adds `debit` and `credit` (either may be 0 or negative: a revision posts a
// line's amounts negated to take them back out) to the progressive totals of
// the postable entry `accountCode`, of its group and of its account level, and
// recomputes their balances. Each level is locked, read, changed, rewritten,
// flushed and unlocked before the next is asked for; reads and rewrites are
// reported with file 1 at positions 10/11, 13/14 and 16/17. A level whose lock
// or read fails is reported at its read position and left alone; when the entry
// itself fails, its group and account level are unknown and left alone too.
// session.accountFile must be open. Returns the account level as rewritten,
// nullopt when it was not.
std::optional<AccountRecord> PostToAccountTotals(Session &session, const QString &accountCode,
                                                 double debit, double credit);
