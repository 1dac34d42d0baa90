#pragma once

#include "core/printedjournal.h"

#include <QDate>
#include <QString>

#include <optional>

class Session;

// The sales and purchase VAT registers are printed for good month by month:
// counter "regiv<n>" (sales) or "regia<n>" (purchase) of register n holds the
// last month printed ("01".."12", empty before the first definitive print).
// A register printed for good is a fiscal document, so no document of that
// register may enter, change or leave a month it already holds.

enum class VatRegisterBook { Purchase, Sales };

// "regia1".."regia9" or "regiv1".."regiv9"; empty when `registerNumber` is not
// one digit "1".."9".
QString PrintedMonthCounter(VatRegisterBook book, const QString &registerNumber);

// The register's name as its messages say it: "acquisti" or "vendite".
QString VatRegisterName(VatRegisterBook book);

// The last month printed for good, 1..12, or 0 when none; nullopt when the
// counter exists but could not be read (reported at `readPosition`, operation
// 5 on the counters file). A missing counter is a register never printed.
std::optional<int> ReadPrintedMonth(Session &session, VatRegisterBook book,
                                    const QString &registerNumber, qint16 readPosition);

// Every posting kind of the purchase and sales documents calls this beside the
// journal book's check, before it writes, revises or cancels a document of
// register `registerNumber` registered on `registrationDate`: nullopt when the
// change may go on. The text starts with the entry windows' warning ("Il
// registro iva acquisti è stato stampato al mese di ...") and says why.
std::optional<JournalChangeRefusal> VatRegisterPrintedRefusal(Session &session,
                                                              VatRegisterBook book,
                                                              const QString &registerNumber,
                                                              const QDate &registrationDate,
                                                              JournalChange change);

// The same, telling the user (a beep and the box) when refused; true when the
// change may go on.
bool CheckVatRegisterNotPrinted(Session &session, VatRegisterBook book,
                                const QString &registerNumber, const QDate &registrationDate,
                                JournalChange change);
