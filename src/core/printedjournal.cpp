/*
 * Reads from counter "giornale" the day up to which the official journal is printed for good, and
 * refuses to register, revise or cancel a registration dated on or before that day.
 * JournalPrintedRefusal reads the day through ReadJournalPrintedUpTo, which sets
 * session.lastIsamStatus and reports a failed read itself. When the day is unknown, the refusal
 * explains why with PrintedDayUnknownText.
 */
#include "core/bookchecks.h"

#include "core/dates.h"
#include "core/errorreport.h"
#include "core/folderaccess.h"
#include "core/records/counterrecord.h"
#include "core/session.h"

namespace {

// Operation code and file number given to ReportFileError and FilePermissionText for a read of the
// counters file.
constexpr qint16 OperationRead = 5;
constexpr qint16 CounterFileNumber = 4;
// The read of "giornale" is the one the entry windows' warning makes, and is
// reported at the same place.
constexpr qint16 JournalBookReadPosition = 56;

} // namespace

QString JournalChangeReason(JournalChange change)
{
    switch (change) {
    case JournalChange::Register:
        return QStringLiteral("La registrazione non è stata effettuata");
    case JournalChange::Revise:
        return QStringLiteral("La registrazione non può essere variata");
    case JournalChange::Cancel:
        return QStringLiteral("La registrazione non può essere annullata");
    }
    // Reached only for a value outside the three enumerators, since every case returns.
    return QString();
}

std::optional<QString> ReadJournalPrintedUpTo(Session &session, qint16 readPosition)
{
    CounterRecord book;
    session.lastIsamStatus = ReadRecord(session.counterFile, Isam::PrimaryKey,
                                        Isam::GetOperation::Equal,
                                        QString(CounterName::JournalBook), book);
    // A missing "giornale" is a book never printed.
    if (session.lastIsamStatus == Isam::StatusNotFound)
        return QString();
    // Any other status is a failure, reported here at `readPosition`. Nullopt tells the caller
    // that the day is unknown, not that the book is unprinted.
    if (session.lastIsamStatus != Isam::StatusOk) {
        ReportFileError(session, OperationRead, CounterFileNumber, readPosition);
        return std::nullopt;
    }
    // The text is trimmed, so a counter holding only blanks reads as empty, like a book never
    // printed.
    return book.text.trimmed();
}

QString PrintedDayUnknownText(const Session &session)
{
    // When FilePermissionText has words for the counters file, they replace the generic text
    // below.
    const QString permission = FilePermissionText(session, CounterFileNumber);
    if (!permission.isEmpty())
        return permission;
    return QStringLiteral("non è stato possibile leggere fino a quale data il giornale di "
                          "contabilità è stato stampato in definitivo.");
}

CheckResult JournalPrintedRefusal(Session &session, const QDate &registrationDate,
                                  JournalChange change)
{
    const QString title = QStringLiteral("ATTENZIONE");
    const std::optional<QString> printed = ReadJournalPrintedUpTo(session, JournalBookReadPosition);
    if (!printed)
        return Refusal{JournalChangeReason(change) + QStringLiteral(": ")
                           + PrintedDayUnknownText(session),
                       title, {}};
    const QDate printedUpTo = DateFromYmd(*printed);
    // An unreadable or empty day counts as never printed, and only a registration strictly after
    // the printed day passes. With the book printed up to the 31st of a month, a registration on
    // the 31st is refused and one on the next day passes.
    if (!printedUpTo.isValid() || registrationDate > printedUpTo)
        return std::nullopt;
    // '\r' separates the line naming the printed day from the line saying what is not done and
    // why.
    return Refusal{
        QStringLiteral("Il giornale di contabilità è stato stampato al ") + DateToText(printedUpTo)
            + QLatin1Char('\r') + JournalChangeReason(change)
            + QStringLiteral(": la sua data non è successiva a quella della stampa definitiva "
                             "del giornale."),
        title, {}};
}
