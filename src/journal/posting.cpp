/*
 * Checks and writes a generic journal entry. SaveGenericEntry and SaveRevisedGenericEntry first
 * run checkEntry: the dates, the printed-journal-book check, then the row passes and balance test
 * of CheckEntryRows. Only when nothing is refused do they call WriteGenericRegistration. That
 * function starts a Registration with the caller's report positions, resolves every present row's
 * account before adding anything, adds one journal line and one entry row per present row, and
 * commits. Refusals travel back as values (CheckResult or SaveOutcome); one marked already told
 * means a message has already been shown.
 */
#include "journal/posting.h"

#include "accounts/chart.h"
#include "core/accounttotals.h"
#include "core/bookchecks.h"
#include "core/counters.h"
#include "core/datafiles.h"
#include "core/dates.h"
#include "core/errorreport.h"
#include "core/memories.h"
#include "core/registration.h"
#include "core/records/journalrecords.h"
#include "core/session.h"

#include <variant>

namespace Journal {
namespace {

// Operation and file codes passed to ReportFileError when an account read fails.
constexpr qint16 OperationRead = 5;
constexpr qint16 AccountFileNumber = 1;

// The title defaults to "Errore" and the third field is left empty.
Refusal errorRefusal(const QString &text, const QString &title = QStringLiteral("Errore"))
{
    return Refusal{text, title, {}};
}

// The first row of rows 0..99 that `fails`, or -1.
template <class Predicate>
int firstFailingRow(const EntryGrid &rows, Predicate fails)
{
    // Reads up to EntryGridRowsUsed or the grid's size, whichever is smaller, so a shorter grid is
    // read only as far as it goes.
    for (int r = 0; r < EntryGridRowsUsed && r < rows.size(); ++r) {
        if (fails(rows.at(r)))
            return r;
    }
    return -1;
}

// The chart entries of the present rows, looked up before anything is written.
// Each keeps its own description: the name typed matched it whatever its
// letter case, and the entry rows store the chart's text.
std::variant<QList<ChartEntry>, Refusal> accountsOfRows(Session &session, const EntryGrid &rows,
                                                         qint16 lookupPosition)
{
    // Sized to all EntryGridRowsUsed slots so that index r matches row r. Slots of absent rows
    // stay default-constructed, and the writer skips the same rows through IsPresentRow.
    QList<ChartEntry> accounts(EntryGridRowsUsed);
    for (int r = 0; r < EntryGridRowsUsed && r < rows.size(); ++r) {
        const EntryGridRow &row = rows.at(r);
        if (!IsPresentRow(row))
            continue;
        ChartEntry entry;
        const Isam::Status found = ReadAccountByDescription(session, row.accountText, entry);
        // Any status other than found or not-found is a file error. It is reported with this
        // call's lookup position and ends the lookup as already told.
        if (found != Isam::StatusOk && found != Isam::StatusNotFound) {
            ReportFileError(session, found, OperationRead, AccountFileNumber, lookupPosition);
            return Refusal::alreadyTold();
        }
        // An unknown account and one whose kind cannot take postings get the same message. The row
        // shown is one-based: index 3 appears as "riga 4".
        if (found != Isam::StatusOk || !IsPostableKind(entry.record.kind)) {
            return errorRefusal(
                QStringLiteral("Il conto \"%1\" della riga %2 non risulta registrato tra i "
                               "sottoconti: la registrazione non è stata effettuata.")
                    .arg(row.accountText.trimmed())
                    .arg(r + 1));
        }
        accounts[r] = entry;
    }
    return accounts;
}

CheckResult checkDates(GenericEntry &entry, bool documentDateMayFollow)
{
    // A blank or empty-mask document date takes the registration date. It is written into the
    // entry, so the caller sees the change.
    if (entry.documentDate.trimmed().isEmpty() || IsEmptyDateText(entry.documentDate))
        entry.documentDate = entry.registrationDate;
    // Stored dates and keys are built from these texts: a date that is not
    // one would corrupt them.
    // ValidateDate tells the user itself.
    QString registrationDate = entry.registrationDate;
    if (!ValidateDate(registrationDate))
        return Refusal::alreadyTold();
    QString documentDate = entry.documentDate;
    if (!ValidateDate(documentDate))
        return Refusal::alreadyTold();
    // With documentDateMayFollow false, a document date after the registration date is refused.
    // Equal dates pass, since the test is strictly less.
    if (!documentDateMayFollow && DateTextToYmd(registrationDate) < DateTextToYmd(documentDate))
        return Refusal{
            QStringLiteral("La data di registrazione è precedente alla data del documento"),
            QString(), {}};
    return std::nullopt;
}

// The checks of "&Registra" in their order: the dates, the journal book, the rows.
CheckResult checkEntry(Session &session, GenericEntry &entry, bool revision)
{
    // The revision flag doubles as documentDateMayFollow, so only a revision accepts a document
    // date later than the registration date.
    if (CheckResult refusal = checkDates(entry, revision))
        return refusal;
    // The journal-book check is made on the registration date, as a new registration or as a
    // revision.
    if (CheckResult refusal =
            JournalPrintedRefusal(session, DateFromText(entry.registrationDate),
                                  revision ? JournalChange::Revise : JournalChange::Register))
        return refusal;
    return CheckEntryRows(entry.rows);
}

} // namespace

bool IsPostableKind(const QString &kind)
{
    return kind == AccountKind::Subaccount || kind == AccountKind::Customer
        || kind == AccountKind::Supplier || kind == AccountKind::Agent;
}

Currency EntryImbalance(const EntryGrid &rows)
{
    Currency debits;
    Currency credits;
    for (int r = 0; r < EntryGridRowsUsed && r < rows.size(); ++r) {
        // Each double amount is taken to Currency before it is added, so the sums build up in the
        // currency type rather than in floating point.
        debits += Currency::fromDouble(rows.at(r).debit);
        credits += Currency::fromDouble(rows.at(r).credit);
    }
    const Currency difference = (debits - credits).abs();
    // The absolute difference goes back through double for half-up rounding to the cent; debits of
    // 150.00 against credits of 100.00 give 50.00.
    return Currency::fromDouble(RoundHalfUpToCents(difference.toDouble()));
}

CheckResult ImbalanceCheck(const EntryGrid &rows)
{
    const Currency cents = EntryImbalance(rows);
    // Any nonzero rounded difference is refused, and the refusal's text is the amount alone.
    if (cents.isZero())
        return std::nullopt;
    // The generic entry shows the difference as "0.00", unlike the typed entries.
    return errorRefusal(FormatNumber(cents.toDouble(), QStringLiteral("0.00")),
                        QStringLiteral("SBILANCIO"));
}

CheckResult CheckEntryRows(const EntryGrid &rows)
{
    // The passes run in a fixed order and each stops at its first failing row. With several kinds
    // of fault, only the first kind found is reported.
    if (firstFailingRow(rows, [](const EntryGridRow &row) {
            return !IsPresentRow(row) && (row.debit != 0 || row.credit != 0);
        }) >= 0) {
        return errorRefusal(QStringLiteral("E' STATO INSERITO UN IMPORTO MA NON IL CONTO"));
    }
    if (firstFailingRow(rows, [](const EntryGridRow &row) {
            return IsPresentRow(row) && row.debit == 0 && row.credit == 0;
        }) >= 0) {
        return errorRefusal(QStringLiteral("E' STATO INSERITO UN CONTO MA NON L'IMPORTO"));
    }
    // This pass looks at every row, present or not. A row without an account that has an amount
    // was already refused by the first pass.
    if (firstFailingRow(rows, [](const EntryGridRow &row) {
            return row.debit != 0 && row.credit != 0;
        }) >= 0) {
        return errorRefusal(
            QStringLiteral("E' STATO INSERITO UN IMPORTO SIA IN DARE CHE IN AVERE"));
    }
    // The balance is tested only once every row has passed on its own.
    return ImbalanceCheck(rows);
}

SaveOutcome WriteGenericRegistration(Session &session, const GenericEntry &entry,
                                     const PostingPositions &positions, bool rememberDescription)
{
    Registration::Sites sites;
    // The caller's positions become the Registration's report sites; accountLookup goes to the
    // account lookup below instead.
    sites.numberRead = positions.registrationNumberRead;
    sites.lineCounterRead = positions.lineCounterRead;
    sites.lineCounterWrite = positions.lineCounterWrite;
    sites.lineInsert = positions.lineInsert;
    sites.rowCounterRead = positions.rowCounterRead;
    sites.rowCounterWrite = positions.rowCounterWrite;
    sites.rowInsert = positions.rowInsert;
    Registration registration(session, {}, sites);
    // A registration that fails to start has already told the user, so the refusal carries no
    // text.
    if (!registration.isStarted())
        return SaveOutcome::refusedWith(Refusal::alreadyTold());
    // Every account is resolved before any line is added, so an unknown account refuses with
    // nothing added to the registration.
    const auto found = accountsOfRows(session, entry.rows, positions.accountLookup);
    if (const Refusal *refusal = std::get_if<Refusal>(&found))
        return SaveOutcome::refusedWith(*refusal);
    // Points into found, which stays alive for the rest of the function.
    const QList<ChartEntry> *accounts = &std::get<QList<ChartEntry>>(found);

    JournalRegistration header;
    header.kind = EntryKind::GenericEntry;
    header.registrationDate = DateFromText(entry.registrationDate);
    header.documentNumber = entry.documentNumber;
    header.documentDate = DateFromText(entry.documentDate);

    // Journal lines come first, in row order, and entry rows follow in a second pass. A line's
    // text is the entry description, a space, then the row's extra description.
    for (int r = 0; r < EntryGridRowsUsed && r < entry.rows.size(); ++r) {
        const EntryGridRow &row = entry.rows.at(r);
        if (IsPresentRow(row))
            registration.addJournalLine(
                JournalLine(header, accounts->at(r).code, row.debit, row.credit,
                            entry.description + QLatin1Char(' ') + row.extraDescription));
    }
    for (int r = 0; r < EntryGridRowsUsed && r < entry.rows.size(); ++r) {
        const EntryGridRow &row = entry.rows.at(r);
        if (!IsPresentRow(row))
            continue;
        EntryRowRecord entryRow;
        // The entry row keeps the chart's own description rather than the text typed, and the
        // amounts as text.
        entryRow.cell1 = accounts->at(r).record.description;
        entryRow.cell2 = row.extraDescription;
        entryRow.cell3 = Str(row.debit);
        entryRow.cell4 = Str(row.credit);
        registration.addEntryRow(entryRow);
    }
    // Only a first registration passes true here; the revision path leaves the description
    // unremembered.
    if (rememberDescription)
        registration.rememberDescription(entry.description);
    // Nothing added takes effect unless commit succeeds. On failure the registration's own refusal
    // goes back.
    if (!registration.commit(2001))
        return SaveOutcome::refusedWith(registration.refusal());
    return SaveOutcome::written(registration.number());
}

SaveOutcome SaveGenericEntry(Session &session, GenericEntry &entry)
{
    if (CheckResult refusal = checkEntry(session, entry, false))
        return SaveOutcome::refusedWith(*refusal);
    // A first registration remembers its description.
    return WriteGenericRegistration(session, entry, PostingSites::GenericEntry, true);
}

SaveOutcome SaveRevisedGenericEntry(Session &session, GenericEntry &entry)
{
    if (CheckResult refusal = checkEntry(session, entry, true))
        return SaveOutcome::refusedWith(*refusal);
    // The revision uses its own report positions and leaves rememberDescription at its default,
    // false.
    return WriteGenericRegistration(session, entry, PostingSites::GenericEntryRevision);
}

} // namespace Journal
