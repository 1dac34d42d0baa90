#include "journal/genericrevision.h"

#include "core/accounttotals.h"
#include "core/datafiles.h"
#include "core/dates.h"
#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/records/journalrecords.h"
#include "core/session.h"

namespace Journal {
namespace {

constexpr qint16 OperationRead = 5;
constexpr qint16 OperationDelete = 6;
constexpr qint16 AccountFileNumber = 1;
constexpr qint16 JournalFileNumber = 8;
constexpr qint16 HeaderReadPosition = 458;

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
        if (row.cell1.isEmpty())
            continue;
        if (++n >= EntryGridRowsUsed)
            break;
        rows[n] = element(row);
    }
}

} // namespace

int ReverseAndDeleteRegistration(Session &session, Isam::File &journal,
                                 const QString &registrationNumber,
                                 const ReversalPositions &positions)
{
    int deleted = 0;
    bool firstLine = true;
    JournalLineRecord line;
    QString lineKey;
    Isam::Status status = ReadRecord(journal, JournalLineRecord::RegistrationNumberIndex,
                                     Isam::GetOperation::Equal, registrationNumber, line, &lineKey);
    while (status == Isam::StatusOk) {
        if (line.registrationNumber == registrationNumber) {
            AccountRecord account;
            session.lastIsamStatus = ReadRecord(session.accountFile, Isam::PrimaryKey,
                                                Isam::GetOperation::Equal, line.accountCode,
                                                account);
            ReportFileError(session, OperationRead, AccountFileNumber,
                            firstLine ? positions.firstAccountRead : positions.laterAccountRead);
            PostToAccountTotals(session, line.accountCode, line.debit * -1, line.credit * -1);
            session.lastIsamStatus = journal.remove(lineKey);
            if (session.lastIsamStatus == Isam::StatusOk)
                ++deleted;
            ReportFileError(session, OperationDelete, JournalFileNumber,
                            firstLine ? positions.firstLineDelete : positions.laterLineDelete);
        }
        firstLine = false;
        status = ReadRecord(journal, JournalLineRecord::RegistrationNumberIndex,
                            Isam::GetOperation::Next, QString(), line, &lineKey);
        if (status == Isam::StatusOk && line.registrationNumber != registrationNumber)
            status = Isam::StatusNotFound;
    }
    journal.flush();
    return deleted;
}

GenericEntry OpenGenericEntryRevision(Session &session, const QString &registrationNumber)
{
    GenericEntry entry;
    entry.rows = EmptyEntryGrid(QStringLiteral(" "));

    Isam::File journal;
    Isam::File entryRows;
    OpenJournalFile(session, journal);
    OpenEntryRowsFile(session, entryRows);

    JournalLineRecord first;
    session.lastIsamStatus = ReadRecord(journal, JournalLineRecord::RegistrationNumberIndex,
                                        Isam::GetOperation::Equal, registrationNumber, first);
    // The index finds numbers that merely begin with the one asked for.
    const bool found = session.lastIsamStatus == Isam::StatusOk
        && first.registrationNumber == registrationNumber;
    if (session.lastIsamStatus == Isam::StatusOk && !found)
        session.lastIsamStatus = Isam::StatusNotFound;
    ReportFileError(session, OperationRead, JournalFileNumber, HeaderReadPosition);

    if (found) {
        entry.registrationDate = storedDateAsText(first.registrationDate);
        entry.documentNumber = FormatNumber(Val(first.documentNumber), QStringLiteral("######"));
        entry.documentDate = storedDateAsText(first.documentDate);
    }
    loadEntryRows(entryRows, registrationNumber, entry.rows);
    if (found) {
        // Each line's description is the movement's, a blank and the row's own.
        entry.description = first.description.left(
            qMax<qsizetype>(0, first.description.size() - entry.rows.at(0).extraDescription.size()));
        ReverseAndDeleteRegistration(session, journal, registrationNumber,
                                     ReversalSites::GenericEntryRevision);
    }

    CloseJournalFile(session, journal);
    CloseEntryRowsFile(session, entryRows);
    return entry;
}

} // namespace Journal
