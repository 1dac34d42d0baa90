/*
 * Builds the wording that names a purchase, sales or receipts VAT record to the user, and the note
 * for a record whose month is outside 01–12. Both come from here so every caller uses the same
 * words.
 */
#include "core/vatrecordnames.h"

#include "core/dates.h"
#include "core/numbers.h"

namespace VatRecordNames {

namespace {

// A stored number as the user knows it: "00012" is 12.
QString plainNumber(const QString &text)
{
    return PlainNumber(Val(text));
}

} // namespace

bool IsMonthText(const QString &month)
{
    // Both characters must be digits before toInt is called, so "1", " 1" and "+1" are refused
    // although toInt would read them.
    if (month.size() != 2 || !month.at(0).isDigit() || !month.at(1).isDigit())
        return false;
    const int number = month.toInt();
    // Two digits pass only from 01 to 12; "00" and "13" fail.
    return number >= 1 && number <= 12;
}

QString DocumentName(const PurchaseVatRecord &record)
{
    return QStringLiteral("protocollo ") + plainNumber(record.protocolNumber);
}

QString DocumentName(const SalesVatRecord &record)
{
    // The sales date is appended as stored. Only the receipts name converts its date, from
    // year-month-day digits to the day-first text.
    return QStringLiteral("fattura n. ") + plainNumber(record.documentNumber)
        + QStringLiteral(" del ") + record.documentDate;
}

QString DocumentName(const ReceiptsVatRecord &record)
{
    return QStringLiteral("corrispettivi del ")
        + DmyDigitsToDateText(YmdToDmyDigits(record.documentDate));
}

QString NoMonthNote(const QString &month, const QString &document)
{
    return QStringLiteral("La registrazione iva (") + document + QStringLiteral(") ha il mese \"")
        + month + QStringLiteral("\": non compare nel registro di nessun mese.");
}

} // namespace VatRecordNames
