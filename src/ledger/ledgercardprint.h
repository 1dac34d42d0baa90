#pragma once

#include "core/numbers.h"
#include "core/records/accountrecord.h"
#include "core/records/journalrecords.h"

#include <QList>
#include <QString>
#include <QStringList>

class Session;

// The ledger card print: for one account or for every sub-account, customer
// or supplier, the account's journal lines of a date range with their running
// balance, then the period's totals beside the chart's year totals. Every
// card starts on its own page, numbered from 1.
namespace Ledger {

enum class CardSelection {
    OneAccount,      // "Solo un sottoconto"
    AllSubaccounts,  // "Tutti i sottoconti"
    AllCustomers,    // "Tutti i clienti"
    AllSuppliers,    // "Tutti i fornitori", agents included
};

struct CardPrintOptions {
    CardSelection selection = CardSelection::OneAccount;
    QString accountText;             // the account's description (one account)
    QString fromDate;                // "dd/mm/yyyy", printed as typed
    QString toDate;
    bool onlyWithMovements = false;  // "Solo se movimentati"
    bool onlyNonZeroBalance = false; // "Solo se con saldo finale diverso da zero"
};

// What stays the same in every heading of a card.
struct CardHeading {
    QString printDate;          // "dd/mm/yyyy"
    QString fromDate;
    QString toDate;
    QString companyName;
    QString accountDescription;
};

// The rule line: 96 macrons.
QString CardRule();
// The eight heading lines of a card's page.
QStringList CardHeadingBlock(const CardHeading &heading, int page);
// The two lines of one journal line, with the running balance after it
// (asterisks when it could not be held).
QStringList CardDetailLines(const JournalLineRecord &line, const CurrencyTotal &runningBalance);

// The account's figures for the whole year, as the chart holds them; one the
// record cannot hold to the cent (beyond MaxAmountHeldToTheCent) is not known.
struct CardYearTotals {
    CurrencyTotal opening;
    CurrencyTotal progressiveDebit;
    CurrencyTotal progressiveCredit;
    CurrencyTotal balance;
};
// The chart's figures of `account`, each as the whole cents it stores.
CardYearTotals ChartYearTotals(const AccountRecord &account);

// The six lines closing a card: the period's debit, credit and balance on the
// left, the account's opening balance and year totals on the right; each sum
// from its exact value, asterisks for one that could not be held.
QStringList CardTotalsBlock(const CurrencyTotal &periodDebit, const CurrencyTotal &periodCredit,
                            const CardYearTotals &year);

// Whether an account of the chart gets a card in the all-accounts modes.
bool IsCardPrinted(const AccountRecord &account, const CardPrintOptions &options);

// Prints the cards of `options`, each starting on a new page numbered 1, as
// on `printDate` ("dd/mm/yyyy"; "" for today by the system clock), to the
// printer or to the preview. In the one-account mode the caller has checked
// that `options.accountText` names a postable account. True when the document
// reached a printer.
bool PrintLedgerCards(Session &session, const CardPrintOptions &options, bool preview,
                      const QString &printDate = QString());

} // namespace Ledger
