/*
 * Turns an account record's stored doubles into currency totals and back. On reading,
 * fromRunningTotal marks a figure the record does not hold to the cent, and HeldBalance carries
 * that mark from any part into the balance. On writing, the totals are worked out exactly with
 * fromDouble, FirstTotalBeyondRecord finds the first one beyond the record in display order, and
 * StoreRunningTotals writes all four or none. The text functions turn such a finding into the
 * user's message and refusal.
 */
#include "core/accounttotals.h"

#include "core/numbers.h"

namespace {

QString fieldName(TotalBeyondRecord::Field field)
{
    switch (field) {
    case TotalBeyondRecord::Field::OpeningBalance: return QStringLiteral("Il saldo iniziale");
    case TotalBeyondRecord::Field::ProgressiveDebit: return QStringLiteral("Il progressivo dare");
    case TotalBeyondRecord::Field::ProgressiveCredit: return QStringLiteral("Il progressivo avere");
    case TotalBeyondRecord::Field::Balance: return QStringLiteral("Il saldo");
    }
    // Reached only for a value outside the four listed fields, which gets an empty name.
    return QString();
}

QString limitText()
{
    // The limit, formatted with the same amount mask as the figures in the messages.
    return FormatNumber(Currency::fromDouble(MaxAmountHeldToTheCent),
                        QString::fromLatin1(NumberMask::Amount));
}

} // namespace

void RecomputeAccountBalance(AccountRecord &account)
{
    account.balance =
        StoredSum({account.progressiveDebit, account.openingBalance, -account.progressiveCredit});
}

HeldTotals TotalsWithBalance(const CurrencyTotal &opening, const CurrencyTotal &debit,
                             const CurrencyTotal &credit)
{
    // The balance is worked out from the other three, never taken from the record.
    return {opening, debit, credit, opening + debit - credit};
}

HeldTotals PostedTotals(const AccountRecord &account, double debit, double credit)
{
    // Each stored double is taken with fromDouble, not fromRunningTotal, so no figure here is
    // marked not held; FirstTotalBeyondRecord checks the sums afterwards. For example, a
    // progressive debit of 100.00 with a debit of 25.50 gives 125.50.
    return TotalsWithBalance(CurrencyTotal::fromDouble(account.openingBalance),
                             CurrencyTotal::fromDouble(account.progressiveDebit)
                                 + CurrencyTotal::fromDouble(debit),
                             CurrencyTotal::fromDouble(account.progressiveCredit)
                                 + CurrencyTotal::fromDouble(credit));
}

HeldTotals TotalsWithOpening(const AccountRecord &account, const CurrencyTotal &opening)
{
    return TotalsWithBalance(opening, CurrencyTotal::fromDouble(account.progressiveDebit),
                             CurrencyTotal::fromDouble(account.progressiveCredit));
}

std::optional<TotalBeyondRecord> FirstTotalBeyondRecord(const QString &code,
                                                        const QString &description,
                                                        const HeldTotals &totals)
{
    using enum TotalBeyondRecord::Field;
    const auto inOrder = totals.inOrder();
    constexpr TotalBeyondRecord::Field fields[] = {OpeningBalance, ProgressiveDebit,
                                                   ProgressiveCredit, Balance};
    // inOrder and fields match index by index, so the first figure not held names its field. With
    // the debit held and the credit not, the answer is ProgressiveCredit, and the balance is not
    // looked at.
    for (std::size_t i = 0; i < inOrder.size(); ++i) {
        if (!inOrder[i].heldByRecord())
            return TotalBeyondRecord{code, description.trimmed(), fields[i], inOrder[i]};
    }
    return std::nullopt;
}

std::optional<TotalBeyondRecord> StoredTotalBeyondRecord(const QString &code,
                                                         const AccountRecord &account)
{
    std::optional<TotalBeyondRecord> beyond =
        FirstTotalBeyondRecord(code, account.description, HeldTotalsOf(account));
    // Read through HeldTotalsOf, figures already beyond the record come marked, and the finding is
    // flagged as stored so that its text tells of a total held rather than one that would be.
    if (beyond)
        beyond->stored = true;
    return beyond;
}

std::optional<TotalBeyondRecord> StoreRunningTotals(AccountRecord &account, const QString &code,
                                                    const HeldTotals &totals)
{
    // All four are checked before any is written, so a refused write leaves the record as it was.
    if (std::optional<TotalBeyondRecord> beyond =
            FirstTotalBeyondRecord(code, account.description, totals))
        return beyond;
    account.openingBalance = totals.openingBalance.value().toDouble();
    account.progressiveDebit = totals.progressiveDebit.value().toDouble();
    account.progressiveCredit = totals.progressiveCredit.value().toDouble();
    account.balance = totals.balance.value().toDouble();
    return std::nullopt;
}

QString TotalBeyondRecordText(const TotalBeyondRecord &beyond, const QString &consequence,
                              const QString &advice)
{
    const QString entry = beyond.description.isEmpty()
        ? QStringLiteral("del conto %1").arg(beyond.code)
        : QStringLiteral("del conto %1 \"%2\"").arg(beyond.code, beyond.description);
    // A stored figure gets the "supera" wording without its digits, while one that would be
    // reached says "sarebbe", with digits only when the currency type holds it; \r separates the
    // consequence from the advice.
    if (beyond.stored)
        return QStringLiteral("%1 %2 supera %3: il piano dei conti non lo conserva al centesimo. "
                              "%4\r%5")
            .arg(fieldName(beyond.field), entry, limitText(), consequence, advice);
    // A figure beyond the currency type itself has no digits to show.
    const QString figure = beyond.figure.overflowed()
        ? QString()
        : QLatin1Char(' ')
            + FormatNumber(beyond.figure.value(), QString::fromLatin1(NumberMask::Amount))
            + QLatin1Char(',');
    return QStringLiteral("%1 %2 sarebbe%3 oltre %4: il piano dei conti non conserva al "
                          "centesimo un totale più alto. %5\r%6")
        .arg(fieldName(beyond.field), entry, figure, limitText(), consequence, advice);
}

Refusal TotalBeyondRecordRefusal(const TotalBeyondRecord &beyond, const QString &consequence,
                                 const QString &advice)
{
    Refusal refusal;
    refusal.text = TotalBeyondRecordText(beyond, consequence, advice);
    refusal.title = QStringLiteral("Errore");
    return refusal;
}

QString NotHeldAdvice()
{
    return QStringLiteral("Ricostruire i progressivi (\"Ricostruzione progressivi\"), che li "
                          "riprendono al centesimo dal giornale, e ripetere l'operazione.");
}

Refusal OpeningChangeBeyondRecordRefusal(const TotalBeyondRecord &beyond)
{
    return TotalBeyondRecordRefusal(beyond, QStringLiteral("La variazione non è stata registrata."),
                                    QStringLiteral("Controllare il saldo iniziale."));
}

Refusal PostingBeyondRecordRefusal(const TotalBeyondRecord &beyond)
{
    return TotalBeyondRecordRefusal(beyond,
                                    QStringLiteral("La registrazione non è stata effettuata."),
                                    QStringLiteral("Controllare gli importi della registrazione."));
}

CurrencyTotal HeldBalance(const AccountRecord &account)
{
    CurrencyTotal balance = CurrencyTotal::fromRunningTotal(account.balance);
    // A balance made from a part not held is not known either, even when its own figure fits. For
    // example, an opening balance beyond the limit, nearly cancelled by the credit, still gives a
    // not-held balance.
    for (const double part : {account.openingBalance, account.progressiveDebit, account.progressiveCredit}) {
        if (CurrencyTotal::fromRunningTotal(part).overflowed())
            balance += CurrencyTotal::notHeldByRecord();
    }
    return balance;
}

HeldTotals HeldTotalsOf(const AccountRecord &account)
{
    // The balance goes through HeldBalance, so it carries the mark of any part.
    return {CurrencyTotal::fromRunningTotal(account.openingBalance),
            CurrencyTotal::fromRunningTotal(account.progressiveDebit),
            CurrencyTotal::fromRunningTotal(account.progressiveCredit), HeldBalance(account)};
}
