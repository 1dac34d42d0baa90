#pragma once

#include "core/records/vatrecords.h"

#include <QString>

// How the VAT register prints and the VAT settlement name a register's record
// to the user, and which records no month's register shows: both tell of
// such a record in the same words, and neither counts it.
namespace VatRecordNames {

// Whether `month` is a month of the registers, "01".."12". A record of any
// other month ("13", "", "1") is in no month's register.
bool IsMonthText(const QString &month);

// The record's document: "protocollo 12", "fattura n. 5 del 10/01/2024",
// "corrispettivi del 05/03/2024".
QString DocumentName(const PurchaseVatRecord &record);
QString DocumentName(const SalesVatRecord &record);
QString DocumentName(const ReceiptsVatRecord &record);

// The words for a record of no month: "La registrazione iva (protocollo 12)
// ha il mese "13": non compare nel registro di nessun mese."
QString NoMonthNote(const QString &month, const QString &document);

} // namespace VatRecordNames
