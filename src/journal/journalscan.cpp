#include "journal/journalscan.h"

#include "journal/journalbook.h"

#include "core/datafiles.h"
#include "core/dates.h"
#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/records/accountrecord.h"
#include "core/session.h"

namespace Journal {
namespace {

constexpr qint16 OperationRead = 5;
constexpr qint16 AccountFileNumber = 1;
constexpr qint16 BrowserAccountReadPosition = 364;
constexpr int BrowserColumns = 8;

QString storedDateAsText(const QString &ymd)
{
    return DmyDigitsToDateText(YmdToDmyDigits(ymd));
}

// A stored zero-padded number written plainly ("000123" gives "123").
QString plainStoredNumber(const QString &stored)
{
    return PlainNumber(Val(stored));
}

// Exactly `width` characters: filled with blanks, or cut.
QString fitted(const QString &text, int width, bool right = false)
{
    const QString cut = text.left(width);
    return right ? RightAligned(cut, width) : LeftAligned(cut, width);
}

// An amount of the revision list, with its thousands points as every window
// shows it: blank when 0; a value too wide for its column (none the program
// can post) shows as a run of '#' rather than as a cut, wrong number.
QString revisionAmount(double value)
{
    constexpr int Width = RevisionAmountWidth;
    if (value == 0)
        return QString(Width, QLatin1Char(' '));
    const QString text = TypedAmountText(value);
    return text.size() >= Width ? QString(Width, QLatin1Char('#')) : RightAligned(text, Width);
}

QString browserAmount(double value)
{
    return value == 0 ? QString() : FormatNumber(value, QString::fromLatin1(NumberMask::AmountRow));
}

// The account's description; "" when missing. The read status is left in
// session.lastIsamStatus.
QString accountDescription(Session &session, const QString &code)
{
    AccountRecord account;
    session.lastIsamStatus = ReadRecord(session.accountFile, Isam::PrimaryKey,
                                        Isam::GetOperation::Equal, code, account);
    return session.lastIsamStatus == Isam::StatusOk ? account.description : QString();
}

} // namespace

QList<JournalLineRecord> ScanJournal(Session &session, const QString &fromYmd,
                                     const QString &toYmd, const QString &kindFilter, int limit)
{
    QList<JournalLineRecord> lines;
    Isam::File journal;
    if (OpenJournalFile(session, journal) != Isam::StatusOk)
        return lines;

    // The from date alone is a prefix of the journal order keys: the read finds
    // the first line of that day or stands where it would be.
    JournalLineRecord line;
    Isam::Status status = ReadRecord(journal, JournalLineRecord::JournalOrderIndex,
                                     Isam::GetOperation::Equal, fromYmd, line);
    bool haveLine = status == Isam::StatusOk;
    session.lastIsamStatus = status;
    if (status == Isam::StatusOk || status == Isam::StatusNotFound) {
        while (lines.size() < limit) {
            if (!haveLine) {
                status = ReadRecord(journal, JournalLineRecord::JournalOrderIndex,
                                    Isam::GetOperation::Next, QString(), line);
                session.lastIsamStatus = status;
                // Any failure ends the scan: the line in hand would be the previous one.
                if (status != Isam::StatusOk)
                    break;
            }
            haveLine = false;
            if (line.registrationDate > toYmd)
                break;
            // A credit note's "nc" lines list with the note, as in the prints.
            if (!KindPassesFilter(line.entryKind, kindFilter))
                continue;
            lines.append(line);
        }
    }
    CloseJournalFile(session, journal);
    return lines;
}

QStringList JournalBrowserRow(const JournalLineRecord &line, const QString &accountDescription)
{
    const double protocol = Val(line.protocolNumber);
    return {storedDateAsText(line.registrationDate),
            plainStoredNumber(line.documentNumber),
            storedDateAsText(line.documentDate),
            protocol == 0 ? QString() : PlainNumber(protocol),
            line.description,
            accountDescription,
            browserAmount(line.debit),
            browserAmount(line.credit)};
}

QList<QStringList> JournalBrowserRows(Session &session, const QString &fromYmd,
                                      const QString &toYmd, const QString &kindFilter)
{
    QList<QStringList> rows;
    QString lastRegistration = QStringLiteral("0");
    for (const JournalLineRecord &line : ScanJournal(session, fromYmd, toYmd, kindFilter)) {
        if (line.registrationNumber != lastRegistration) {
            rows.append(QStringList(BrowserColumns, QString()));
            lastRegistration = line.registrationNumber;
        }
        const QString description = accountDescription(session, line.accountCode);
        ReportFileError(session, OperationRead, AccountFileNumber, BrowserAccountReadPosition);
        rows.append(JournalBrowserRow(line, description));
    }
    return rows;
}

QString RevisionListRow(const JournalLineRecord &line, const QString &accountDescription)
{
    const QString dmy = YmdToDmyDigits(line.registrationDate);
    QString row = fitted(dmy.left(2) + QLatin1Char('/') + dmy.mid(2, 2), 5)
        + fitted(plainStoredNumber(line.documentNumber).trimmed(), 6, true)
        + QLatin1Char(' ')
        + fitted(storedDateAsText(line.documentDate), 10)
        + QLatin1Char(' ')
        + fitted(line.description, 27)
        + QLatin1Char(' ')
        + fitted(accountDescription, 30)
        + revisionAmount(line.debit)
        + revisionAmount(line.credit)
        + QString(13, QLatin1Char(' '));
    Q_ASSERT(row.size() == RevisionRowNumberOffset);
    return row + line.registrationNumber;
}

QStringList RevisionListRows(Session &session, const QString &fromYmd, const QString &toYmd,
                             const QString &kindFilter)
{
    QStringList rows;
    QString lastRegistration = QStringLiteral("0");
    for (const JournalLineRecord &line : ScanJournal(session, fromYmd, toYmd, kindFilter)) {
        if (line.registrationNumber != lastRegistration) {
            rows.append(QStringLiteral(" "));
            lastRegistration = line.registrationNumber;
        }
        rows.append(RevisionListRow(line, accountDescription(session, line.accountCode)));
    }
    return rows;
}

QString RegistrationNumberOfRow(const QString &rowText)
{
    if (rowText.size() < 10)
        return QString();
    return rowText.mid(RevisionRowNumberOffset);
}

} // namespace Journal
