#pragma once

#include "core/printedjournal.h"
#include "core/printedregisters.h"
#include "core/refusal.h"

#include <QDate>
#include <QString>

class Session;

// The checks of the official books that every posting kind makes before it
// writes, revises or cancels a registration: nullopt when the change may go
// on, else the refusal (the entry windows' warning, then the reason, titled
// "ATTENZIONE"; no field: the caller names the one to focus).

// The journal book, for a registration dated `registrationDate`. A
// "giornale" that cannot be read (other than missing: a book never printed)
// refuses too, as the date printed up to is then unknown.
CheckResult JournalPrintedRefusal(Session &session, const QDate &registrationDate,
                                  JournalChange change);

// The purchase or sales VAT register `registerNumber`, for a document of it
// registered on `registrationDate`, checked beside the journal book. The text
// starts with the entry windows' warning ("Il registro iva acquisti è stato
// stampato al mese di ...") and says why.
CheckResult VatRegisterPrintedRefusal(Session &session, VatRegisterBook book,
                                      const QString &registerNumber,
                                      const QDate &registrationDate, JournalChange change);
