/*
 * Cancels a year-end registration or a deferred-VAT collection registration, all within one
 * FileTransaction. The user must first answer Yes to the kind's question. The registration's lines
 * are then read by number under the journal counter's lock, their amounts are posted back with the
 * opposite sign (every line, or every second one), and the lines are removed. After that, either
 * the step's mark in the year-control record or the collected invoice's deferred-VAT collection
 * date is cleared. Nothing lands until the final commit, and a refused first line or a failed
 * commit is shown to the user. The numeric positions are passed to the transaction and to
 * ReportFileError along with each file operation.
 */
#include "journal/yearendcancel.h"

#include "core/bookchecks.h"
#include "core/counters.h"
#include "core/datafiles.h"
#include "core/dates.h"
#include "core/errorreport.h"
#include "core/memories.h"
#include "core/records/accountrecord.h"
#include "core/records/companyrecords.h"
#include "core/records/journalrecords.h"
#include "core/records/vatrecords.h"
#include "core/accounttotals.h"
#include "core/registration.h"
#include "core/session.h"
#include "platform/ui/dialogs.h"

#include <optional>

namespace Journal {
namespace {

// The operation and file numbers that ReportFileError receives when an account read or a
// year-control read is checked.
constexpr qint16 OperationRead = 5;
constexpr qint16 AccountFileNumber = 1;
constexpr qint16 YearControlFileNumber = 2;
constexpr qint16 DeferredVatWritePosition = 29767;
constexpr qint16 NoPosition = 0;

// The positions handed to the transaction for one journal line: six for posting its totals
// (account, group and level, each with a read and a write) and one for removing it.
struct LinePositions {
    qint16 accountRead;
    qint16 accountWrite;
    qint16 groupRead;
    qint16 groupWrite;
    qint16 levelRead;
    qint16 levelWrite;
    qint16 lineDelete;
};

// `first` serves only the registration's first line and `later` serves every line after it; the
// control pair goes with the year-control read and its rewrite.
struct CancellationPositions {
    LinePositions first;  // the line the registration is found by
    LinePositions later;
    qint16 controlRead;
    qint16 controlWrite;
};

constexpr CancellationPositions EconomicClosingSites{
    {366, 367, 368, 369, 370, 371, 372}, {373, 374, 375, 376, 377, 378, 379}, 380, 381};
constexpr CancellationPositions PatrimonialClosingSites{
    {382, 383, 384, 385, 386, 387, 388}, {389, 390, 391, 400, 401, 402, 403}, 404, 405};
// The first opening-entries line needs only its account-read and delete positions: under
// EverySecondLine, position 0 is never taken out, so only the plain account read and the removal
// use its positions.
constexpr CancellationPositions OpeningEntriesSites{
    {406, NoPosition, NoPosition, NoPosition, NoPosition, NoPosition, 407},
    {408, 409, 410, 411, 412, 413, 414}, 415, 416};
// The deferred-VAT collection shares the positions of the economic closing.
constexpr CancellationPositions DeferredVatCollectionSites = EconomicClosingSites;

// Chooses which lines leave the running totals: each line, or only the odd positions (1, 3, 5,
// ...) counted from the first line at 0.
enum class TakenOut { EveryLine, EverySecondLine };

// The default answer is No, so pressing Enter without choosing declines the cancellation.
bool confirmed(const QString &question)
{
    return Ui::dialogs().ask(question, QStringLiteral("ATTENZIONE"), Ui::Buttons::YesNo,
                             Ui::Answer::No, Ui::Icon::Question)
        == Ui::Answer::Yes;
}

// Keeps the six totals positions and leaves out lineDelete, which goes to remove() instead.
FileTransaction::TotalsPositions totalsPositions(const LinePositions &at)
{
    return {at.accountRead, at.accountWrite, at.groupRead,
            at.groupWrite,  at.levelRead,    at.levelWrite};
}

// Deletes every line of the registration, taking out of the running totals
// the lines `takenOut` names. Returns the registration's first line on index
// 8, nullopt when it has none.
std::optional<JournalLineRecord> deleteRegistration(FileTransaction &cancellation,
                                                    const QString &registrationNumber,
                                                    TakenOut takenOut,
                                                    const CancellationPositions &sites)
{
    Session &session = cancellation.session();
    // A null file means the open failed inside the transaction; nothing is read and nullopt is
    // returned.
    Isam::File *journal = cancellation.open(QStringLiteral("mc"), 2005);
    // Under the journal counter's lock, as a definitive print of the journal
    // book reads and stores: the book's date is read again below and holds
    // until the lines are gone.
    if (!journal || !cancellation.lockCounter(QString(CounterName::JournalLines)))
        return std::nullopt;
    std::optional<JournalLineRecord> firstLine;
    JournalLineRecord line;
    QString lineKey;
    // The index read can find a number that merely begins with the wanted one, so an exact
    // comparison turns any other number into the end of the lines.
    Isam::Status status = ReadRecord(*journal, JournalLineRecord::RegistrationNumberIndex,
                                     Isam::GetOperation::Equal, registrationNumber, line, &lineKey);
    if (status == Isam::StatusOk && line.registrationNumber != registrationNumber)
        status = Isam::StatusNotFound;
    // The loop also stops as soon as the transaction is no longer ok, for instance after a failed
    // posting or removal.
    for (int position = 0; status == Isam::StatusOk && cancellation.ok(); ++position) {
        const LinePositions &at = position == 0 ? sites.first : sites.later;
        // Only the first line's date is checked against the printed journal book; a refusal fails
        // the whole transaction, so none of the removals made in the loop are meant to land.
        if (position == 0) {
            if (CheckResult printed = JournalPrintedRefusal(
                    session, DateFromYmd(line.registrationDate), JournalChange::Cancel)) {
                cancellation.fail();
                ShowRefusal(*printed);
                return std::nullopt;
            }
            firstLine = line;
        }
        const bool takeOut = takenOut == TakenOut::EveryLine || position % 2 == 1;
        if (takeOut) {
            // Posting the negated debit and credit undoes the line's effect on the account's
            // running totals.
            cancellation.postToTotals(line.accountCode, line.debit * -1, line.credit * -1,
                                      totalsPositions(at));
        } else {
            // The line's account is read all the same, its totals untouched.
            AccountRecord account;
            // The status is stored in the session so that ReportFileError can check it.
            session.lastIsamStatus = ReadRecord(session.accountFile, Isam::PrimaryKey,
                                                Isam::GetOperation::Equal, line.accountCode,
                                                account);
            ReportFileError(session, OperationRead, AccountFileNumber, at.accountRead);
        }
        // The removal uses the key that the last read returned, so the Next read below continues
        // from this line in index order.
        cancellation.remove(*journal, lineKey, at.lineDelete);

        status = ReadRecord(*journal, JournalLineRecord::RegistrationNumberIndex,
                            Isam::GetOperation::Next, QString(), line, &lineKey);
        if (status == Isam::StatusOk && line.registrationNumber != registrationNumber)
            status = Isam::StatusNotFound;
    }
    // nullopt when no line carries the exact number, when the open or the lock failed, or when the
    // book refusal was shown.
    return firstLine;
}

void clearYearControlMarks(FileTransaction &cancellation, const QString &kind,
                           const CancellationPositions &sites)
{
    Session &session = cancellation.session();
    // The session's already-open year-control file is taken into the transaction instead of being
    // opened again.
    Isam::File *controlFile = cancellation.adopt(session.yearControlFile, QStringLiteral("ct"), 2006);
    if (!controlFile)
        return;
    const QString key(YearControlKey);
    YearControlRecord control;
    session.lastIsamStatus =
        ReadRecord(*controlFile, Isam::PrimaryKey, Isam::GetOperation::Equal, key, control);
    // When the single control record is missing, the read is reported and no mark is touched.
    const bool found = session.lastIsamStatus == Isam::StatusOk;
    ReportFileError(session, OperationRead, YearControlFileNumber, sites.controlRead);
    if (!found)
        return;
    if (kind == EntryKind::EconomicAccountsClosingEntry) {
        control.economicClosingDone.clear();
    } else if (kind == EntryKind::PatrimonialAccountsClosingEntry) {
        control.patrimonialClosingDone.clear();
    } else {
        control.openingEntriesDone.clear();
        control.openingEntriesDate.clear();
    }
    // Rewriting with the same key replaces the record inside the transaction, so the cleared marks
    // land only with the commit.
    cancellation.rewrite(*controlFile, key, control, sites.controlWrite);
}

// The first deferred-VAT record, in key order, of the collected invoice the
// line names gets an empty collection date.
void clearDeferredVatCollection(FileTransaction &cancellation, const JournalLineRecord &firstLine)
{
    Session &session = cancellation.session();
    Isam::File *deferredVat = cancellation.open(QStringLiteral("is"), 2007);
    if (!deferredVat)
        return;
    // The scan starts before the first record and reads the whole file in key order, because the
    // invoice is matched on fields rather than looked up by key.
    deferredVat->beforeFirst(Isam::PrimaryKey);
    DeferredVatRecord record;
    QString key;
    for (;;) {
        session.lastIsamStatus = ReadRecord(*deferredVat, Isam::PrimaryKey,
                                            Isam::GetOperation::Next, QString(), record, &key);
        if (session.lastIsamStatus != Isam::StatusOk)
            break;
        // The record's collection date must equal the date of the collection registration, and
        // only the last five characters of the line's document number take part in the comparison.
        if (record.collectionDate == firstLine.registrationDate
            && record.documentNumber == firstLine.documentNumber.right(5)
            && record.documentDate == firstLine.documentDate
            && record.registerNumber == firstLine.registerNumber) {
            record.collectionDate.clear();
            cancellation.rewrite(*deferredVat, key, record, DeferredVatWritePosition);
            // Only the first matching record is cleared; when none matches, the file is left as it
            // was.
            break;
        }
    }
}

// Commits the cancellation; why it failed is shown here, where the other
// refusals of a cancellation are.
bool committed(FileTransaction &cancellation, qint16 position)
{
    // On failure, the transaction's own refusal text is shown, so the caller only learns the
    // outcome through the return value.
    if (cancellation.commit(position))
        return true;
    ShowRefusal(cancellation.refusal());
    return false;
}

} // namespace

bool CancelYearEndRegistrations(Session &session, const QString &kind,
                                const QString &registrationNumber)
{
    QString question;
    const CancellationPositions *sites = nullptr;
    TakenOut takenOut = TakenOut::EveryLine;
    // The kind chooses the question, the positions and which lines leave the totals; any other
    // kind returns false before the user is asked anything.
    if (kind == EntryKind::EconomicAccountsClosingEntry) {
        question = QStringLiteral(
            "Si vogliono annullare le registrazioni della chiusura conti economici ?");
        sites = &EconomicClosingSites;
    } else if (kind == EntryKind::PatrimonialAccountsClosingEntry) {
        question = QStringLiteral(
            "Si vogliono annullare le registrazioni della chiusura conti patrimoniali ?");
        sites = &PatrimonialClosingSites;
    } else if (kind == EntryKind::OpeningBalanceEntry) {
        question =
            QStringLiteral("Si vogliono annullare le registrazioni del bilancio d'apertura ?");
        sites = &OpeningEntriesSites;
        // Each account's own line is not in the totals; its counter-line on
        // the transitory account, written right after it, is.
        takenOut = TakenOut::EverySecondLine;
    } else {
        return false;
    }
    if (!confirmed(question))
        return false;
    // The lines, their totals and the year's marks go together or not at all.
    FileTransaction cancellation(session);
    // The returned first line is not needed here: the year-control marks do not depend on what the
    // lines contained.
    deleteRegistration(cancellation, registrationNumber, takenOut, *sites);
    clearYearControlMarks(cancellation, kind, *sites);
    // 2008 is the position given to the commit of a year-end cancellation.
    return committed(cancellation, 2008);
}

bool CancelDeferredVatCollection(Session &session, const QString &registrationNumber)
{
    if (!confirmed(QStringLiteral(
            "Si vuole annullare la registrazione dell'incasso fattura con Iva ad esigibilità "
            "differita? Si informa che lo scadenzario clienti non verrà aggiornato.")))
        return false;
    FileTransaction cancellation(session);
    const std::optional<JournalLineRecord> firstLine = deleteRegistration(
        cancellation, registrationNumber, TakenOut::EveryLine, DeferredVatCollectionSites);
    // The deferred-VAT record is searched only when lines were found and the date check passed,
    // since its match needs the first line's fields.
    if (firstLine)
        clearDeferredVatCollection(cancellation, *firstLine);
    return committed(cancellation, 2009);
}

} // namespace Journal
