#pragma once

#include <QDate>
#include <QString>

class Session;

// Dates are typed as "dd/mm/yyyy" in masked fields and stored as "yyyymmdd" in
// records and keys. Calendar facts come from QDate; the texts keep their forms.

// The masks of an untouched date field.
inline constexpr char EmptyShortDateMask[] = "__/__/__";
inline constexpr char EmptyDateMask[] = "__/__/____";

// Years a typed date may carry.
struct YearRange {
    int first = 0;
    int last = 0;
};
inline constexpr YearRange StandardYears{1950, 2050}; // documents, due dates, lists and prints
inline constexpr YearRange WideYears{1850, 2100};     // a supplier's birth date

// True for the texts a check treats as no date at all: the two untouched masks
// and any text whose numeric value read from the left is 0 (the field template
// "__/__/yyyy" among them).
bool IsEmptyDateText(const QString &text);
// True for a "dd/mm/yyyy" text of ten characters whose day, month and year are
// digits, form a calendar date, and whose year lies in years.
bool IsValidDateText(const QString &text, YearRange years);

// The checks the windows call. An empty form is first set to the empty text; an
// invalid date beeps and shows "La data inserita non è valida" (title "Errore",
// exclamation icon) and answers false.
bool ValidateDate(QString &dateText);
bool ValidateDateWideRange(QString &dateText);
// The date must lie in the session's working year.
bool ValidateDateInWorkingYear(QString &dateText, const Session &session);

// Conversions by position; they never fail and give the shorter pieces that
// exist for a short argument.
// "dd/mm/yyyy" to "yyyymmdd".
QString DateTextToYmd(const QString &dateText);
// The same appended to `text`, for a key built piece by piece.
void AppendDateTextYmd(QString &text, QStringView dateText);
// "yyyymmdd" to "ddmmyyyy".
QString YmdToDmyDigits(const QString &ymd);
// "ddmmyyyy" to "dd/mm/yyyy" ("" gives "//").
QString DmyDigitsToDateText(const QString &dmyDigits);

// Between QDate and the two text forms; an invalid QDate for a text that is
// not a calendar date.
QDate DateFromText(const QString &dateText);
QString DateToText(const QDate &date);
QDate DateFromYmd(const QString &ymd);
QString DateToYmd(const QDate &date);

// "Gennaio" .. "Dicembre" for 1 .. 12; the empty text for any other number.
QString MonthName(int month);

// Informs, never blocks: warns when the entry date falls on or before the day up
// to which the official journal book is printed for good (counter "giornale").
void WarnIfJournalPrinted(Session &session, const QString &entryDate);
// The same for the purchase VAT register of protocolCounterKey ("prot1" ..
// "prot9", read from counter "regia1" .. "regia9"), by the month of the date.
void WarnIfPurchaseRegisterPrinted(Session &session, const QString &registrationDate,
                                   const QString &protocolCounterKey);
