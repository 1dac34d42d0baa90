/*
 * Opens a registration for revision by deleting it. It reads the registration's journal lines with
 * their keys, takes each row's extra description from the typed entry rows, and resolves each
 * line's account through the chart into a GenericEntry. Only after all of that succeeds does one
 * FileTransaction reverse the lines out of the totals, remove them by the keys read, and commit.
 * Failures come back as a Refusal, most built by notRevisable, or as an already-told one after a
 * reported file error.
 */
#include "journal/genericrevision.h"

#include "core/accounttotals.h"
#include "core/bookchecks.h"
#include "core/registration.h"
#include "core/datafiles.h"
#include "core/dates.h"
#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/records/journalrecords.h"
#include "core/records/accountrecord.h"
#include "core/session.h"

namespace Journal {
namespace {

// These are the operation, file and position codes that ReportFileError receives for the journal
// read.
constexpr qint16 OperationRead = 5;
constexpr qint16 AccountFileNumber = 1;
constexpr qint16 JournalFileNumber = 8;
constexpr qint16 HeaderReadPosition = 458;

// Turns a stored year-month-day text into the form's date text by way of its day-month-year
// digits.
QString storedDateAsText(const QString &ymd)
{
    return DmyDigitsToDateText(YmdToDmyDigits(ymd));
}

// Rows in the order they were typed; at most the rows the grid holds.
void loadEntryRows(Isam::File &entryRows, const QString &number, EntryGrid &rows)
{
    auto element = [](const EntryRowRecord &row) {
        return EntryGridRow{row.cell1, row.cell2, Val(row.cell3), Val(row.cell4)};
    };
    EntryRowRecord row;
    Isam::Status status = ReadRecord(entryRows, EntryRowRecord::RegistrationNumberIndex,
                                     Isam::GetOperation::Equal, number, row);
    // The first row skips the empty check that later rows get, and is kept only when the read
    // really found this number.
    if (status == Isam::StatusOk && row.registrationNumber == number)
        rows[0] = element(row);
    int n = 0;
    while (status == Isam::StatusOk) {
        status = ReadRecord(entryRows, EntryRowRecord::RegistrationNumberIndex,
                            Isam::GetOperation::Next, QString(), row);
        if (status != Isam::StatusOk)
            break;
        if (row.registrationNumber != number)
            break;
        // A row whose first cell is empty takes no grid place, so the rows after it move up one
        // place each.
        if (row.cell1.isEmpty())
            continue;
        // n counts the rows kept after the first. Reading stops when n reaches EntryGridRowsUsed,
        // so grid places run from 0 to EntryGridRowsUsed - 1.
        if (++n >= EntryGridRowsUsed)
            break;
        rows[n] = element(row);
    }
}

// Holds a journal line with the key it was read under, so the deletion removes exactly that
// record.
struct StoredLine {
    QString key;
    JournalLineRecord line;
};

// The registration's lines in the order they were written; nullopt after a
// read error (reported).
std::optional<QList<StoredLine>> readLines(Session &session, Isam::File &journal,
                                           const QString &number)
{
    QList<StoredLine> lines;
    StoredLine stored;
    Isam::Status status = ReadRecord(journal, JournalLineRecord::RegistrationNumberIndex,
                                     Isam::GetOperation::Equal, number, stored.line, &stored.key);
    // The index finds numbers that merely begin with the one asked for.
    while (status == Isam::StatusOk && stored.line.registrationNumber == number) {
        lines.append(stored);
        status = ReadRecord(journal, JournalLineRecord::RegistrationNumberIndex,
                            Isam::GetOperation::Next, QString(), stored.line, &stored.key);
    }
    // The loop ends with Ok when it stops on another number and with NotFound at the file's end.
    // Either becomes Ok when lines were gathered and NotFound when none were, so the status passed
    // on tells only whether lines exist or a read failed.
    if (status == Isam::StatusOk || (status == Isam::StatusNotFound && !lines.isEmpty()))
        status = lines.isEmpty() ? Isam::StatusNotFound : Isam::StatusOk;
    session.lastIsamStatus = status;
    ReportFileError(session, OperationRead, JournalFileNumber, HeaderReadPosition);
    if (status != Isam::StatusOk && status != Isam::StatusNotFound)
        return std::nullopt;
    return lines;
}

Refusal notRevisable(const QString &number, const QString &why)
{
    return Refusal{QStringLiteral("La registrazione n. %1 non può essere revisionata: %2. "
                                  "La registrazione non è stata modificata.")
                       .arg(number, why),
                   QStringLiteral("Errore"), {}};
}

// Each line's row: the account under its current description, the line's
// amounts, the extra description its entry row kept. The refusal when an
// account can no longer be posted to.
CheckResult resolveRows(Session &session, const QString &number, const QList<StoredLine> &lines,
                        const EntryGrid &typed, GenericEntry &entry)
{
    // This check comes before any account read, so a registration the grid could not show whole is
    // refused at once.
    if (lines.size() > EntryGridRowsUsed)
        return notRevisable(number,
                            QStringLiteral("ha più righe di quante la finestra ne mostri"));
    for (int r = 0; r < lines.size(); ++r) {
        const JournalLineRecord &line = lines.at(r).line;
        AccountRecord account;
        const Isam::Status status = ReadRecord(session.accountFile, Isam::PrimaryKey,
                                               Isam::GetOperation::Equal, line.accountCode,
                                               account);
        session.lastIsamStatus = status;
        // A missing account is told below, with what it means for the revision.
        if (status != Isam::StatusNotFound)
            ReportFileError(session, OperationRead, AccountFileNumber,
                            r == 0 ? ReversalSites::GenericEntryRevision.firstAccountRead
                                   : ReversalSites::GenericEntryRevision.laterAccountRead);
        // A non-postable account is refused like a missing one, naming the account code and the
        // row counted from 1; for example, the third line gives riga 3.
        if (status != Isam::StatusOk || !IsPostableKind(account.kind)) {
            if (status == Isam::StatusOk || status == Isam::StatusNotFound)
                return notRevisable(number, QStringLiteral("il conto %1 della riga %2 non è più "
                                                           "tra i sottoconti del piano dei conti")
                                                .arg(line.accountCode)
                                                .arg(r + 1));
            // Any other status was already reported above, so this refusal adds no second message.
            return Refusal::alreadyTold();
        }
        // Line r is paired with typed row r, so both lists are taken in the order they were
        // written.
        entry.rows[r] = EntryGridRow{account.description, typed.at(r).extraDescription,
                                     line.debit, line.credit};
    }
    return std::nullopt;
}

} // namespace

std::variant<GenericEntry, Refusal> OpenGenericEntryRevision(Session &session,
                                                             const QString &registrationNumber)
{
    GenericEntry entry;
    // Cells start as a single blank, and an entry without lines comes back this way.
    entry.rows = EmptyEntryGrid(QStringLiteral(" "));

    FileTransaction deletion(session);
    Isam::File *journal = deletion.open(QStringLiteral("mc"), 2002);
    Isam::File *entryRows = deletion.open(QStringLiteral("tt"), 2003);
    if (!journal || !entryRows)
        return notRevisable(registrationNumber,
                            QStringLiteral("gli archivi non sono disponibili"));
    // Under the journal counter's lock, as a definitive print of the journal
    // book reads and stores: the book's date is read again below and holds
    // until the lines are gone.
    if (!deletion.lockCounter(QString(CounterName::JournalLines)))
        return notRevisable(registrationNumber,
                            QStringLiteral("il contatore della prima nota non è disponibile"));
    const std::optional<QList<StoredLine>> lines =
        readLines(session, *journal, registrationNumber);
    if (!lines)
        return notRevisable(registrationNumber, QStringLiteral("la prima nota non è leggibile"));
    // With no lines, an empty header and blank rows come back, and nothing is reversed or removed.
    if (lines->isEmpty())
        return entry;

    const JournalLineRecord &first = lines->first().line;
    if (CheckResult printed = JournalPrintedRefusal(session, DateFromYmd(first.registrationDate),
                                                    JournalChange::Revise))
        return *printed;
    entry.registrationDate = storedDateAsText(first.registrationDate);
    entry.documentNumber = FormatNumber(Val(first.documentNumber), QStringLiteral("######"));
    entry.documentDate = storedDateAsText(first.documentDate);
    EntryGrid typed = EmptyEntryGrid(QStringLiteral(" "));
    // Row 0's extra description is cut from the end of the first line's description below. For
    // example, a 25-character description with an 8-character extra keeps its first 17 characters,
    // and qMax keeps the length from going below zero.
    loadEntryRows(*entryRows, registrationNumber, typed);
    // Each line's description is the movement's, a blank and the row's own.
    entry.description = first.description.left(
        qMax<qsizetype>(0, first.description.size() - typed.at(0).extraDescription.size()));
    // Every account is resolved before the loop below changes anything, so a refusal here leaves
    // the registration whole.
    if (CheckResult refusal = resolveRows(session, registrationNumber, *lines, typed, entry))
        return *refusal;

    const ReversalPositions &positions = ReversalSites::GenericEntryRevision;
    // Each line's amounts are posted again with the opposite sign, which takes them out of the
    // totals. The line is then removed under the key read with it, with the first and later lines
    // reporting at different positions.
    for (int r = 0; r < lines->size(); ++r) {
        const StoredLine &stored = lines->at(r);
        deletion.postToTotals(stored.line.accountCode, stored.line.debit * -1,
                              stored.line.credit * -1);
        deletion.remove(*journal, stored.key,
                        r == 0 ? positions.firstLineDelete : positions.laterLineDelete);
    }
    // The reversals and removals are committed together here. If the commit fails, the
    // transaction's own refusal comes back.
    if (!deletion.commit(2004))
        return deletion.refusal();
    return entry;
}

} // namespace Journal
