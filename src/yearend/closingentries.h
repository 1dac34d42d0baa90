#pragma once

#include "core/accounttotals.h"

#include "core/printedjournal.h"
#include "core/records/companyrecords.h"
#include "core/records/journalrecords.h"
#include "core/refusal.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

class Session;

// The year-end registrations of the double-entry cycle: the closing of the
// economic accounts ("ce") and of the patrimonial accounts ("cp") in the year
// that ends, and the opening entries ("ap") of the new year. Each selects the
// entries of one nature with a non-zero amount and posts, per entry, a line on
// the entry and its opposite on the transitory account, all under one
// registration number; then the step is marked done in the year control record.
namespace YearEnd {

enum class YearEndStep { EconomicClosing, PatrimonialClosing, OpeningEntries };

// What tells the three steps apart.
struct YearEndStepTraits {
    QString windowName;              // "CHE", "CHP", "BAP"
    QString caption;
    QLatin1StringView entryKind;     // "ce", "cp", "ap"
    QLatin1StringView nature;        // the AccountNature selected
    QString transitoryAccount;       // the "Conto transitorio" field's first text
    QString accountLineDescription;
    bool amountIsOpeningBalance;     // the opening balance rather than the balance
    bool postsAccountLines;          // the entries' own lines reach the running totals
    bool untouchedDateIsToday;       // a date left untouched becomes today
};
const YearEndStepTraits &StepTraits(YearEndStep step);

// Whether the step is marked done in `control`, and the record marking it done
// (the opening entries also keep their registration date, "yyyymmdd").
bool IsStepDone(YearEndStep step, const YearControlRecord &control);
YearControlRecord MarkStepDone(YearEndStep step, const YearControlRecord &control,
                               const QString &registrationYmd);

// One entry taken by a step: its code, description and amount x (the balance,
// or the opening balance of the opening entries) as stored.
struct YearEndAccount {
    QString code;
    QString description;
    double amount = 0;
    // A running total of the entry that its record does not hold to the cent
    // (StoredTotalBeyondRecord): its amount must not go into the journal.
    std::optional<TotalBeyondRecord> notHeld;
};

// The postable entries (neither groups nor account levels) of the step's
// nature whose amount, taken to the currency type, is not 0, in description
// order. Every one is taken, however many.
QList<YearEndAccount> SelectYearEndAccounts(Session &session, YearEndStep step);

// The two lines of one entry: its own line, then the transitory account's.
// |x| through the currency type on both; the sign of x chooses the sides.
std::pair<JournalLineRecord, JournalLineRecord>
YearEndLinePair(YearEndStep step, const JournalRegistration &registration,
                const YearEndAccount &account, const QString &transitoryCode);

// What the window holds when "OK" is pressed.
struct YearEndEntry {
    QString registrationDate;       // "dd/mm/yyyy"
    QString documentNumber;         // digits, "" for none
    QString transitoryDescription;  // the sub-account's description
};

enum class YearEndOutcome {
    Posted,
    AlreadyDone,        // "Operazione già effettuata"
    TransitoryRefused,  // empty, unknown or not a sub-account
    DateRefused,        // not a date of the working year (BAP: no day)
    BookPrinted,        // on or before the journal book printed for good
    NothingToPost,      // no entry with an amount: nothing written
    AmountNotHeld,      // an entry's total is, or with the registration would be, beyond
                        // what its record holds to the cent: nothing was written
    Failed,             // a failure was reported; nothing was written
};

// The fields a year-end refusal sends the focus to.
enum class YearEndField { None, RegistrationDate, Transitory };

struct YearEndPosting {
    YearEndOutcome outcome = YearEndOutcome::Failed;
    // The registration written; for the refusing outcomes (AlreadyDone,
    // TransitoryRefused, DateRefused, BookPrinted, AmountNotHeld) what to tell.
    SaveOutcome saved;
    int accounts = 0;
};

// The transitory sub-account named by its description (letter case aside when
// no description matches exactly); nullopt when there is none.
std::optional<std::pair<QString, QString>> FindTransitoryAccount(Session &session,
                                                                 const QString &description);

// "OK": the checks, then the registration written whole or not at all, then
// the step marked done.
YearEndPosting PostYearEndEntries(Session &session, YearEndStep step, const YearEndEntry &entry);

// The texts the windows show.
QString PatrimonialClosingNotice();   // when CHP opens, title "CHIUSURA CONTI PATRIMONIALI"
QString EconomicClosingFollowUp();    // after CHE, information icon

} // namespace YearEnd
