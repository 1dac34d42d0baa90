/*
 * Checks that every registration date in the journal balances. It reads the highest line counter
 * to size the progress, then walks the registration-date index from the working year onward. It
 * adds each line's debit and subtracts its credit, and records any day whose total is not zero.
 * Each progress callback is optional and is called only when set.
 */
#include "journal/journalverification.h"

#include "core/datafiles.h"
#include "core/dates.h"
#include "core/records/counterrecord.h"
#include "core/records/journalrecords.h"
#include "core/session.h"
#include "journal/journalbook.h"

namespace Journal {

QString UnbalancedDayMessage(const UnbalancedDay &day)
{
    return QStringLiteral("Sbilancio di ") + FormatNumber(day.balance.toDouble(), QStringLiteral("0.00"))
        + QStringLiteral(" il giorno ") + day.date;
}

QList<UnbalancedDay> VerifyJournal(Session &session, const VerificationProgress &progress)
{
    CounterRecord highest;
    Isam::Status status = ReadRecord(session.counterFile, Isam::PrimaryKey,
                                     Isam::GetOperation::Equal,
                                     QString(CounterName::JournalLines), highest);
    if (progress.started)
        progress.started(status == Isam::StatusOk && highest.value > 0 ? highest.value : 0);

    Isam::File journal;
    OpenJournalFile(session, journal);

    QList<UnbalancedDay> unbalanced;
    QString previousDate;
    QString shownDate;  // the date of the line last read, as the window shows it
    Currency balance;
    // This is called before shownDate moves to the new day, so a recorded day carries the date of
    // its own last line.
    const auto closeDay = [&] {
        if (balance.isZero())
            return;
        unbalanced.append({shownDate, balance});
        if (progress.unbalanced)
            progress.unbalanced(unbalanced.last());
    };

    // A key made of the year alone sorts before every date of that year, so the scan begins at
    // that year's first line.
    ScanJournalFrom(journal, JournalLineRecord::RegistrationDateIndex, session.workingYear,
                [&](const JournalLineRecord &line, const QString &lineKey) {
        if (line.registrationDate != previousDate) {
            closeDay();
            previousDate = line.registrationDate;
            balance = Currency();
        }
        // Each amount becomes a Currency before it is added, so the day's total is summed in
        // Currency and not in double.
        balance += Currency::fromDouble(line.debit);
        balance -= Currency::fromDouble(line.credit);
        shownDate = DmyDigitsToDateText(YmdToDmyDigits(line.registrationDate));
        if (progress.lineRead)
            progress.lineRead(lineKey.toInt(), shownDate);
        return true;
    });
    CloseJournalFile(session, journal);
    // The last day has no following date to close it. With no lines at all, the balance is zero
    // and nothing is added.
    closeDay();
    return unbalanced;
}

} // namespace Journal
