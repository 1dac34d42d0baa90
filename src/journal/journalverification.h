#pragma once

#include "core/numbers.h"

#include <QList>
#include <QString>

#include <functional>

class Session;

// The day-by-day balance check of the journal: the debits less the credits of
// all lines of one registration date must come to zero.
namespace Journal {

struct UnbalancedDay {
    QString date;      // "dd/mm/yyyy"
    Currency balance;  // debits less credits of the day
};

// "Sbilancio di -0,50 il giorno 05/03/2024": the warning for a day.
QString UnbalancedDayMessage(const UnbalancedDay &day);

struct VerificationProgress {
    // Told once, before the scan: the highest journal line number (counter "mc"),
    // 0 when it is missing or 0.
    std::function<void(qint32 highestLine)> started;
    // Told after each line: the line's number and registration date "dd/mm/yyyy".
    std::function<void(qint32 lineNumber, const QString &date)> lineRead;
    // Told as soon as a day is found unbalanced, the last day after the scan.
    std::function<void(const UnbalancedDay &day)> unbalanced;
};

// Scans the journal on its registration-date index from the first line of the
// working year (later years included) and returns the unbalanced days in date
// order. Reads only; statuses end the scan without a report.
QList<UnbalancedDay> VerifyJournal(Session &session, const VerificationProgress &progress = {});

} // namespace Journal
