/*
 * Reads from its counter the last month a sales or purchase VAT register is printed for good, and
 * refuses a registration change whose month is not after it. VatRegisterPrintedRefusal picks the
 * read position by book and reads through ReadPrintedMonth, which sets session.lastIsamStatus and
 * reports a failed read itself. A register number that is not a single digit, a missing counter or
 * an unreadable month all read as never printed, so no refusal follows.
 */
#include "core/bookchecks.h"

#include "core/counters.h"
#include "core/dates.h"
#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/records/counterrecord.h"
#include "core/session.h"

namespace {

constexpr qint16 OperationRead = 5;
constexpr qint16 CounterFileNumber = 4;
// The reads are those of the register print windows, reported at the same places.
constexpr qint16 PurchaseReadPosition = 835;
constexpr qint16 SalesReadPosition = 805;

// Only one character from '1' to '9' passes: "0", "10" or an empty text give false, and no counter
// name is built for them.
bool isRegisterDigit(const QString &registerNumber)
{
    return registerNumber.size() == 1 && registerNumber.at(0) >= QLatin1Char('1')
        && registerNumber.at(0) <= QLatin1Char('9');
}

} // namespace

QString PrintedMonthCounter(VatRegisterBook book, const QString &registerNumber)
{
    if (!isRegisterDigit(registerNumber))
        return QString();
    // The digit check guarantees that toInt gives 1 to 9 here.
    const int n = registerNumber.toInt();
    return book == VatRegisterBook::Purchase ? CounterName::PurchaseRegisterPrinted(n)
                                             : CounterName::SalesRegisterPrinted(n);
}

QString VatRegisterName(VatRegisterBook book)
{
    return book == VatRegisterBook::Purchase ? QStringLiteral("acquisti")
                                             : QStringLiteral("vendite");
}

std::optional<int> ReadPrintedMonth(Session &session, VatRegisterBook book,
                                    const QString &registerNumber, qint16 readPosition)
{
    const QString name = PrintedMonthCounter(book, registerNumber);
    // No counter exists for this register number, so the file is not read and the register counts
    // as never printed.
    if (name.isEmpty())
        return 0;
    CounterRecord counter;
    session.lastIsamStatus = ReadRecord(session.counterFile, Isam::PrimaryKey,
                                        Isam::GetOperation::Equal, name, counter);
    // A register never printed for good has no counter.
    if (session.lastIsamStatus == Isam::StatusNotFound)
        return 0;
    if (session.lastIsamStatus != Isam::StatusOk) {
        ReportFileError(session, OperationRead, CounterFileNumber, readPosition);
        return std::nullopt;
    }
    // Val reads the counter text as a number, and anything outside 1 to 12 becomes 0, meaning no
    // month printed.
    const int month = int(Val(counter.text));
    return month >= 1 && month <= 12 ? month : 0;
}

CheckResult VatRegisterPrintedRefusal(Session &session, VatRegisterBook book,
                                      const QString &registerNumber,
                                      const QDate &registrationDate, JournalChange change)
{
    const QString title = QStringLiteral("ATTENZIONE");
    const std::optional<int> printed = ReadPrintedMonth(
        session, book, registerNumber,
        book == VatRegisterBook::Purchase ? PurchaseReadPosition : SalesReadPosition);
    if (!printed) {
        return Refusal{
            JournalChangeReason(change)
                + QStringLiteral(": non è stato possibile leggere fino a quale mese il registro "
                                 "iva %1 è stato stampato in definitivo.")
                      .arg(VatRegisterName(book)),
            title, {}};
    }
    // Only the month is compared. With months printed up to 3, a registration in month 3 is
    // refused and one in month 4 passes. A date that is not valid is let through.
    if (*printed == 0 || !registrationDate.isValid() || registrationDate.month() > *printed)
        return std::nullopt;
    // The message names the register by book and number, and the last month printed through
    // MonthName.
    return Refusal{
        QStringLiteral("Il registro iva %1 è stato stampato al mese di ").arg(VatRegisterName(book))
            + MonthName(*printed) + QLatin1Char('\r') + JournalChangeReason(change)
            + QStringLiteral(": il suo mese non è successivo a quello della stampa definitiva "
                             "del registro %1.")
                  .arg(registerNumber),
        title, {}};
}
