/*
 * Checks and converts date texts written "dd/mm/yyyy" and moves them between that form,
 * eight-digit "yyyymmdd" keys and QDate. It also warns when a registration falls in a period whose
 * journal or purchase VAT register has already been printed. Those printed periods are read from
 * the texts of counters in the open counters file. Invalid input gives a beep and a message box.
 */
#include "core/dates.h"

#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/session.h"
#include "platform/ui/messages.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The operation, file number and position under which counterText reports its read through
// ReportFileError.
constexpr qint16 ReadOperation = 5;
constexpr qint16 CounterFileNumber = 4;
constexpr qint16 CounterReadPosition = 56;

// Index of the counter record's text field; a record with no field at this index reads as empty
// text.
constexpr int CounterTextField = 1;

// A piece of a date text as a number; -1 when it is not all digits, so that a
// date such as "1a/03/2008" is refused rather than read as the 1st.
int digitsValue(QStringView piece)
{
    if (piece.isEmpty())
        return -1;
    const bool allDigits = std::all_of(piece.begin(), piece.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    return allDigits ? piece.toInt() : -1;
}

// An empty mask is cleared first, so the caller gets back an empty text. That text then fails the
// ten-character check and is refused with the message like any other invalid date.
bool checkAndReport(QString &dateText, YearRange years)
{
    if (IsEmptyDateText(dateText))
        dateText.clear();
    if (IsValidDateText(dateText, years))
        return true;
    Ui::messages().beep();
    Ui::messages().message(QStringLiteral("La data inserita non è valida"),
                           QStringLiteral("Errore"), Ui::Icon::Exclamation);
    return false;
}

// The text of a counter of the open counters file, reported as the counter reads
// are; an unreadable counter gives the empty text, that is "never printed".
QString counterText(Session &session, const QString &counterName)
{
    Isam::Record record;
    session.lastIsamStatus = session.counterFile.get(Isam::PrimaryKey, Isam::GetOperation::Equal,
                                                     counterName, record);
    ReportFileError(session, ReadOperation, CounterFileNumber, CounterReadPosition);
    // A missing counter, a failed read or a record without a text field all give empty text.
    if (session.lastIsamStatus != Isam::StatusOk || record.size() <= CounterTextField)
        return QString();
    return record.at(CounterTextField).toString();
}

void warn(const QString &text)
{
    Ui::messages().beep();
    Ui::messages().message(text, QStringLiteral("ATTENZIONE"), Ui::Icon::Exclamation);
}

} // namespace

bool IsEmptyDateText(const QString &text)
{
    return text == QLatin1String(EmptyShortDateMask) || text == QLatin1String(EmptyDateMask)
        || Val(text) == 0.0;
}

bool IsValidDateText(const QString &text, YearRange years)
{
    // Only the exact masked form passes; an underscore means the mask still has unfilled places.
    if (text.size() != 10 || text.contains(QLatin1Char('_')) || text.at(2) != QLatin1Char('/')
        || text.at(5) != QLatin1Char('/'))
        return false;
    const int day = digitsValue(QStringView(text).mid(0, 2));
    const int month = digitsValue(QStringView(text).mid(3, 2));
    const int year = digitsValue(QStringView(text).mid(6, 4));
    // A piece that is not all digits gives -1. QDate::isValid then refuses it as a day or month,
    // so "31/04/2008" and "1a/03/2008" both fail.
    if (year < years.first || year > years.last)
        return false;
    return QDate::isValid(year, month, day);
}

bool ValidateDate(QString &dateText)
{
    return checkAndReport(dateText, StandardYears);
}

bool ValidateDateWideRange(QString &dateText)
{
    return checkAndReport(dateText, WideYears);
}

bool ValidateDateInWorkingYear(QString &dateText, const Session &session)
{
    // The range is one year, so only dates of the working year pass.
    const int year = int(Val(session.workingYear));
    return checkAndReport(dateText, YearRange{year, year});
}

QString DateTextToYmd(const QString &dateText)
{
    QString ymd;
    ymd.reserve(8);
    AppendDateTextYmd(ymd, dateText);
    return ymd;
}

// No check is made: dateText must already be in "dd/mm/yyyy" form, as in "07/03/2008" giving
// "20080307".
void AppendDateTextYmd(QString &text, QStringView dateText)
{
    text.append(dateText.mid(6, 4)).append(dateText.mid(3, 2)).append(dateText.mid(0, 2));
}

// "20080307" gives "07032008", which DmyDigitsToDateText turns into "07/03/2008".
QString YmdToDmyDigits(const QString &ymd)
{
    return ymd.right(2) + ymd.mid(4, 2) + ymd.left(4);
}

QString DmyDigitsToDateText(const QString &dmyDigits)
{
    return dmyDigits.left(2) + QLatin1Char('/') + dmyDigits.mid(2, 2) + QLatin1Char('/')
        + dmyDigits.right(4);
}

QDate DateFromText(const QString &dateText)
{
    // Goes through the full check, so an impossible date gives a null QDate and never a date
    // rolled over.
    if (!IsValidDateText(dateText, YearRange{1, 9999}))
        return QDate();
    return QDate(dateText.mid(6, 4).toInt(), dateText.mid(3, 2).toInt(),
                 dateText.mid(0, 2).toInt());
}

QString DateToText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate DateFromYmd(const QString &ymd)
{
    // Any other length gives a null QDate; eight characters go through the dd/mm/yyyy check after
    // conversion.
    if (ymd.size() != 8)
        return QDate();
    return DateFromText(DmyDigitsToDateText(YmdToDmyDigits(ymd)));
}

QString DateToYmd(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

QString MonthName(int month)
{
    static const char *const names[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",
                                        "Maggio",  "Giugno",   "Luglio",    "Agosto",
                                        "Settembre", "Ottobre", "Novembre", "Dicembre"};
    // Out-of-range months give empty text, so the warning just prints no month name.
    if (month < 1 || month > 12)
        return QString();
    return QString::fromLatin1(names[month - 1]);
}

void WarnIfJournalPrinted(Session &session, const QString &entryDate)
{
    // The counter text is a yyyymmdd date, and equal-width digit texts compare like dates. With
    // "20080331", an entry on 15/03/2008 ("20080315") is not later, so the warning says
    // "31/03/2008".
    const QString printedUpTo = counterText(session, QStringLiteral("giornale"));
    // Texts compare character by character; an empty text means never printed.
    if (printedUpTo.isEmpty() || DateTextToYmd(entryDate) > printedUpTo)
        return;
    warn(QStringLiteral("Il giornale di contabilità è stato stampato al ")
         + DmyDigitsToDateText(YmdToDmyDigits(printedUpTo)));
}

void WarnIfPurchaseRegisterPrinted(Session &session, const QString &registrationDate,
                                   const QString &protocolCounterKey)
{
    // "prot1" .. "prot9" name the register whose counter is "regia1" .. "regia9".
    static const QRegularExpression protocolKey(QStringLiteral("^prot([1-9])$"));
    // Any other protocol key has no register counter, so no warning is given.
    const QRegularExpressionMatch match = protocolKey.match(protocolCounterKey);
    if (!match.hasMatch())
        return;
    // The counter holds a month. The registration's month, characters 3 and 4 of its date, is
    // compared with it as text, and a month not after it warns.
    const QString printedMonth = counterText(session, QStringLiteral("regia") + match.captured(1));
    if (printedMonth.isEmpty() || registrationDate.mid(3, 2) > printedMonth)
        return;
    warn(QStringLiteral("Il registro iva acquisti è stato stampato al mese di ")
         + MonthName(int(Val(printedMonth))));
}
