/*
 * Posts the three year-end steps, each as one journal registration that pairs every selected
 * account with a transitory account and marks the step done in the year-control record.
 * PostYearEndEntries makes the checks and picks the focus for a refusal. It then hands over to
 * writeYearEndRegistration, which opens a registration, reads the control record and the accounts
 * again under it, and commits lines and mark together. StepTraits supplies each step's texts and
 * flags, sitesOf its error-report positions.
 */
#include "yearend/closingentries.h"

#include "accounts/chart.h"
#include "core/bookchecks.h"
#include "core/counters.h"
#include "core/registration.h"
#include "core/dates.h"
#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/records/accountrecord.h"
#include "core/session.h"

namespace YearEnd {
namespace {

constexpr qint16 OperationRead = 5;
constexpr qint16 YearControlFileNumber = 2;

// The value a step's field in the year-control record holds once the step is done: IsStepDone
// compares against it and MarkStepDone writes it.
const QLatin1StringView Done("n");

// Entries of kind Group or Account are never selected for posting; FindTransitoryAccount
// separately requires Subaccount.
bool isPostable(const AccountRecord &account)
{
    return account.kind != AccountKind::Group && account.kind != AccountKind::Account;
}

// Only the step's amountIsOpeningBalance flag decides, so a step posts either every account's
// opening balance or every account's current balance, never a mix.
double amountOf(YearEndStep step, const AccountRecord &account)
{
    return StepTraits(step).amountIsOpeningBalance ? account.openingBalance : account.balance;
}




// Where each step reports its calls: the first of its twelve positions.
struct YearEndSites {
    // Example for PatrimonialClosing, whose block starts at 1053: number read 1054, line counter
    // read 1056 and write 1057, line insert 1058, control write 1064.
    qint16 controlRead;
    qint16 registrationNumberRead() const { return controlRead + 1; }
    qint16 lineCounterRead() const { return controlRead + 3; }
    qint16 lineCounterWrite() const { return controlRead + 4; }
    qint16 lineInsert() const { return controlRead + 5; }
    qint16 controlWrite() const { return controlRead + 11; }
};

YearEndSites sitesOf(YearEndStep step)
{
    switch (step) {
    case YearEndStep::EconomicClosing: return {1041};
    case YearEndStep::PatrimonialClosing: return {1053};
    case YearEndStep::OpeningEntries: return {1065};
    }
    return {1041};
}

// The zero is the count of posted accounts; only the Posted result in writeYearEndRegistration
// carries a real count.
YearEndPosting posting(YearEndOutcome outcome, Refusal refusal = Refusal::alreadyTold())
{
    return {outcome, SaveOutcome::refusedWith(std::move(refusal)), 0};
}

YearEndPosting alreadyDone()
{
    return posting(YearEndOutcome::AlreadyDone, Refusal{QStringLiteral("Operazione già effettuata"),
                                                        QStringLiteral("Errore"), {}});
}

// For an account whose stored totals already exceed what its record holds, found before anything
// is written; ClosingBeyondRecordRefusal covers totals the step's own lines would push past at
// commit.
Refusal AmountNotHeldRefusal(const TotalBeyondRecord &notHeld)
{
    return TotalBeyondRecordRefusal(
        notHeld, QStringLiteral("La registrazione non è stata effettuata."),
        NotHeldAdvice());
}

// A total the step's own lines would carry beyond what its record holds: its
// amounts are the balances the chart holds, not typed ones, so the advice is
// to take the totals again from the journal.
Refusal ClosingBeyondRecordRefusal(const TotalBeyondRecord &beyond)
{
    return TotalBeyondRecordRefusal(
        beyond, QStringLiteral("La registrazione non è stata effettuata."),
        QStringLiteral("Gli importi della registrazione sono i saldi che il piano dei conti "
                       "tiene. ")
            + NotHeldAdvice());
}

// A beep, and the focus on `field`.
YearEndPosting refusedAt(YearEndOutcome outcome, YearEndField field)
{
    Refusal beep;
    beep.focus = field;
    return posting(outcome, beep);
}

// The day typed in a "dd/mm/yyyy" text: its leading digits, 0 for none.
int typedDayOf(const QString &date)
{
    return int(Val(date));
}

std::optional<YearControlRecord> readYearControl(Session &session, qint16 position)
{
    YearControlRecord control;
    session.lastIsamStatus = ReadRecord(session.yearControlFile, Isam::PrimaryKey,
                                        Isam::GetOperation::Equal, QString(YearControlKey), control);
    ReportFileError(session, OperationRead, YearControlFileNumber, position);
    if (session.lastIsamStatus != Isam::StatusOk)
        return std::nullopt;
    return control;
}

// The registration and the step's mark, committed together or not at all.
YearEndPosting writeYearEndRegistration(Session &session, YearEndStep step,
                                        const YearEndEntry &entry, const QString &transitoryCode,
                                        YearEndSites sites)
{
    using enum YearEndOutcome;
    Registration::Sites registrationSites;
    registrationSites.numberRead = sites.registrationNumberRead();
    registrationSites.lineCounterRead = sites.lineCounterRead();
    registrationSites.lineCounterWrite = sites.lineCounterWrite();
    registrationSites.lineInsert = sites.lineInsert();
    Registration registration(session, {}, registrationSites);
    if (!registration.isStarted())
        return posting(Failed);
    // Adopting the session's control file lets the mark's rewrite go through the registration
    // rather than a separate write.
    Isam::File *controlFile = registration.adopt(session.yearControlFile, QStringLiteral("ct"), 2031);
    // Read again under the journal lock: another workstation may have posted meanwhile.
    const std::optional<YearControlRecord> control = readYearControl(session, sites.controlRead);
    // Both the adoption and the fresh read must succeed; either failing returns Failed before any
    // line is added.
    if (!controlFile || !control)
        return posting(Failed);
    // Checked again on the fresh record, so two workstations confirming the same step post it only
    // once.
    if (IsStepDone(step, *control))
        return alreadyDone();
    // Selected again under the lock: this list, not the one PostYearEndEntries checked, is what
    // gets posted.
    const QList<YearEndAccount> accounts = SelectYearEndAccounts(session, step);
    if (accounts.isEmpty())
        return posting(NothingToPost);

    JournalRegistration header;
    header.kind = StepTraits(step).entryKind;
    header.registrationDate = DateFromText(entry.registrationDate);
    header.documentNumber = entry.documentNumber;
    const bool postsAccountLines = StepTraits(step).postsAccountLines;
    // Each account yields two lines, its own and the mirror line on the transitory account with
    // debit and credit swapped, so every pair balances.
    for (const YearEndAccount &account : accounts) {
        const auto [own, transitory] = YearEndLinePair(step, header, account, transitoryCode);
        // The opening entries' own lines stay out of the running totals: the
        // accounts' opening balances already hold their amounts.
        if (postsAccountLines)
            registration.addJournalLine(own);
        else
            registration.addJournalLine(own,
                                        {Numbering::JournalLines.readPosition,
                                         Numbering::JournalLines.writePosition, sites.lineInsert()},
                                        Registration::RunningTotals::Untouched);
        registration.addJournalLine(transitory);
    }
    // The mark is staged after the lines; for the opening entries MarkStepDone also stores the
    // registration date converted by DateTextToYmd.
    registration.rewrite(*controlFile, QString(YearControlKey),
                         MarkStepDone(step, *control, DateTextToYmd(entry.registrationDate)),
                         sites.controlWrite());
    // On a failed commit, a total that the step's lines would carry beyond what a record holds
    // gets its own refusal; any other failure returns Failed.
    if (!registration.commit(2032)) {
        if (const std::optional<TotalBeyondRecord> &beyond = registration.beyondRecord())
            return posting(AmountNotHeld, ClosingBeyondRecordRefusal(*beyond));
        return posting(Failed);
    }
    return {Posted, SaveOutcome::written(registration.number()), int(accounts.size())};
}

} // namespace

// Three static trait sets built once and returned by reference. The two closings differ only in
// codes, texts, entry kind and nature, while the opening entries share the patrimonial nature and
// flip all three flags; a value outside the enum gets the economic traits.
const YearEndStepTraits &StepTraits(YearEndStep step)
{
    static const YearEndStepTraits economic{
        QStringLiteral("CHE"), QStringLiteral("Chiusura conti economici"),
        EntryKind::EconomicAccountsClosingEntry, AccountNature::Economic,
        QStringLiteral("Profitti e perdite"), QStringLiteral("Chiusura a profitti e perdite"),
        false, true, true};
    static const YearEndStepTraits patrimonial{
        QStringLiteral("CHP"), QStringLiteral("Chiusura conti patrimoniali"),
        EntryKind::PatrimonialAccountsClosingEntry, AccountNature::Patrimonial,
        QStringLiteral("Bilancio di chiusura"), QStringLiteral("Chiusura conto"),
        false, true, true};
    static const YearEndStepTraits opening{
        QStringLiteral("BAP"), QStringLiteral("Bilancio apertura conti patrimoniali"),
        EntryKind::OpeningBalanceEntry, AccountNature::Patrimonial,
        QStringLiteral("Bilancio apertura"), QStringLiteral("Bilancio apertura"),
        true, false, false};
    switch (step) {
    case YearEndStep::EconomicClosing: return economic;
    case YearEndStep::PatrimonialClosing: return patrimonial;
    case YearEndStep::OpeningEntries: return opening;
    }
    return economic;
}

bool IsStepDone(YearEndStep step, const YearControlRecord &control)
{
    switch (step) {
    case YearEndStep::EconomicClosing: return control.economicClosingDone == Done;
    case YearEndStep::PatrimonialClosing: return control.patrimonialClosingDone == Done;
    case YearEndStep::OpeningEntries: return control.openingEntriesDone == Done;
    }
    return false;
}

// Works on a copy, so the caller's record stays as read; only the opening entries also store a
// date.
YearControlRecord MarkStepDone(YearEndStep step, const YearControlRecord &control,
                               const QString &registrationYmd)
{
    YearControlRecord marked = control;
    switch (step) {
    case YearEndStep::EconomicClosing:
        marked.economicClosingDone = Done;
        break;
    case YearEndStep::PatrimonialClosing:
        marked.patrimonialClosingDone = Done;
        break;
    case YearEndStep::OpeningEntries:
        marked.openingEntriesDone = Done;
        marked.openingEntriesDate = registrationYmd;
        break;
    }
    return marked;
}

// Walks the whole chart in description order, which is the order the lines are posted in. An
// account is taken when postable, of the step's nature and with an amount that is not zero once
// converted to Currency; each also carries any stored total already beyond its record.
QList<YearEndAccount> SelectYearEndAccounts(Session &session, YearEndStep step)
{
    const YearEndStepTraits &traits = StepTraits(step);
    QList<YearEndAccount> selected;
    session.accountFile.beforeFirst(ChartKey::Description);
    ChartIndexCursor cursor(session, ChartKey::Description);
    while (const std::optional<ChartEntry> entry = cursor.next()) {
        const AccountRecord &account = entry->record;
        const double amount = amountOf(step, account);
        if (isPostable(account) && account.nature == traits.nature
            && !Currency::fromDouble(amount).isZero())
            selected.append({entry->code, account.description, amount,
                             StoredTotalBeyondRecord(entry->code, account)});
    }
    return selected;
}

std::pair<JournalLineRecord, JournalLineRecord>
YearEndLinePair(YearEndStep step, const JournalRegistration &registration,
                const YearEndAccount &account, const QString &transitoryCode)
{
    const YearEndStepTraits &traits = StepTraits(step);
    // Example: a closing step with balance -250 debits the account 250 and credits the transitory
    // 250; with +250 it credits the account; an opening step with opening balance +250 debits the
    // account 250.
    const Currency x = Currency::fromDouble(account.amount);
    const double amount = x.abs().toDouble();
    // Closing a debit balance credits the entry; opening one debits it.
    const bool accountOnDebit = traits.amountIsOpeningBalance ? x > Currency() : x < Currency();
    const double debit = accountOnDebit ? amount : 0.0;
    const double credit = accountOnDebit ? 0.0 : amount;

    JournalLineRecord own =
        JournalLine(registration, account.code, debit, credit, traits.accountLineDescription);
    own.openItemKey.clear();
    const JournalLineRecord transitory =
        JournalLine(registration, transitoryCode, credit, debit, account.description);
    return {own, transitory};
}

std::optional<std::pair<QString, QString>> FindTransitoryAccount(Session &session,
                                                                 const QString &description)
{
    // An empty description finds nothing; an exact match counts only if it is a sub-account,
    // otherwise a trimmed, case-insensitive scan decides. Returns the code and the stored
    // description.
    if (description.isEmpty())
        return std::nullopt;
    if (const std::optional<ChartEntry> exact = FindAccountByDescription(session, description)) {
        if (exact->record.kind == AccountKind::Subaccount)
            return std::pair{exact->code, exact->record.description};
    }
    // Names are found whatever their capitals: the sub-accounts are gone
    // through once in the kind index, where they all stand together.
    const QString wanted = description.trimmed().toUpper();
    ChartIndexCursor cursor(session, ChartKey::KindSearch);
    std::optional<ChartEntry> entry = cursor.seek(QString(AccountKind::Subaccount));
    // When the seek lands on nothing, the following entry is tried; the loop's prefix test stops
    // at the first entry outside the sub-account keys either way.
    if (!entry)
        entry = cursor.next();
    for (; entry && entry->record.kindSearchKey.startsWith(AccountKind::Subaccount);
         entry = cursor.next()) {
        if (entry->record.kind == AccountKind::Subaccount
            && entry->record.description.trimmed().toUpper() == wanted)
            return std::pair{entry->code, entry->record.description};
    }
    return std::nullopt;
}

QString PatrimonialClosingNotice()
{
    return QStringLiteral("Solo dopo essere sicuri di avere i saldi iniziali del nuovo anno "
                          "contabile aggiornati, confermare l'operazione. ");
}

QString EconomicClosingFollowUp()
{
    return QStringLiteral("L'operazione successiva è la registrazione dell'articolo: Profitti e "
                          "perdite a utile/perdita d'esercizio");
}

YearEndPosting PostYearEndEntries(Session &session, YearEndStep step, const YearEndEntry &entry)
{
    using enum YearEndOutcome;
    // The checks run in this order, the first to fail deciding outcome and focus: step done,
    // missing day, unknown transitory account, bad date or one outside the working year, printed
    // journal, nothing to post, an account beyond its record.
    const YearEndSites sites = sitesOf(step);
    const std::optional<YearControlRecord> control = readYearControl(session, sites.controlRead);
    if (!control)
        return posting(Failed);
    if (IsStepDone(step, *control))
        return alreadyDone();
    // A date without its day sends the focus on to the transitory account.
    if (typedDayOf(entry.registrationDate) == 0)
        return refusedAt(DateRefused, YearEndField::Transitory);
    const std::optional<std::pair<QString, QString>> transitory =
        FindTransitoryAccount(session, entry.transitoryDescription);
    if (!transitory)
        return refusedAt(TransitoryRefused, YearEndField::Transitory);
    // The year is the text's last four characters and must equal the session's working year
    // exactly.
    if (!IsValidDateText(entry.registrationDate, StandardYears)
        || entry.registrationDate.right(4) != session.workingYear)
        return refusedAt(DateRefused, YearEndField::RegistrationDate);
    // The journal refusal keeps its own message; only the focus moves to the date field.
    if (CheckResult refusal = JournalPrintedRefusal(session, DateFromText(entry.registrationDate),
                                                    JournalChange::Register)) {
        refusal->focus = YearEndField::RegistrationDate;
        return posting(BookPrinted, *refusal);
    }

    const QList<YearEndAccount> selected = SelectYearEndAccounts(session, step);
    if (selected.isEmpty())
        return posting(NothingToPost);
    // The first account whose stored totals already exceed its record stops the whole step;
    // nothing is written for any account.
    for (const YearEndAccount &account : selected) {
        if (account.notHeld)
            return posting(AmountNotHeld, AmountNotHeldRefusal(*account.notHeld));
    }
    return writeYearEndRegistration(session, step, entry, transitory->first, sites);
}

} // namespace YearEnd
