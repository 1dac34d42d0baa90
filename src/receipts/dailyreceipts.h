#pragma once

#include "documents/documentchecks.h"
#include "documents/documentrevision.h"
#include "documents/documentsave.h"
#include "documents/registernumbering.h"
#include "documents/vatdocument.h"

#include <QString>

#include <optional>

class Session;

// Daily receipts ("co"): one day's takings of one VAT register, numbered per
// register by the counters "co1".."co9"; the checks of "&Registra", the
// posting of new and revised receipts, the remembered defaults, and the
// revision's loading and removal of registered receipts.
namespace Receipts {

// Receipts numbers have at most 5 digits.
inline constexpr int ReceiptsNumberLength = 5;

// --- Receipts numbers ---

// "co1".."co9" for the register digit; "co1" for anything else.
QString ReceiptsCounterKey(const QString &registerNumber);

// The number the number field proposes when it gets the focus: the
// register's counter + 1, read without a lock (a failed read is reported at
// position 274 and proposes 1). Reserves nothing.
using NumberProposal = Documents::CounterProposal;
NumberProposal ProposeReceiptsNumber(Session &session, const QString &registerNumber);

// True when the receipts VAT register holds a record of that register and
// number (index 10; the number padded with "0" to 5).
bool ReceiptsNumberTaken(Session &session, const QString &registerNumber, const QString &number);

// Leaving the number field: "Documento già registrato" when taken.
CheckResult CheckReceiptsNumberFree(Session &session, const QString &registerNumber,
                                    const QString &number);

// The first number above `typed` that the register does not hold; nullopt
// when none fits 5 digits.
std::optional<qint32> NextFreeReceiptsNumber(Session &session, const QString &registerNumber,
                                             qint32 typed);

// The receipts numbers as numbers of their register.
const Documents::RegisterNumbering &ReceiptsNumbering();

// --- Checks and saving ---

enum class SaveUse { NewReceipts, Revision };

// The checks of "&Registra" in their order, on a document whose document date
// has been defaulted: date order (new receipts only), register, number
// present and free, sub-account present, total present, balance, rows.
// A missing register refuses without a box.
CheckResult CheckDailyReceipts(Session &session, const Documents::VatDocument &doc, SaveUse use);

// "&Registra": the document date defaults to the registration date (in `doc`
// too, for the window to show); the dates, the journal book's printed date,
// the checks; every name resolved before any lock; then the registration under
// the register's counter lock, offering the next free number when the typed
// one was taken meanwhile (`doc` then holds it). New receipts raise the
// register's counter to the number used and remember the defaults and the
// description; a revision does neither. The refusal comes back for the
// window to show.
SaveOutcome SaveDailyReceipts(Session &session, Documents::VatDocument &doc, SaveUse use);

// --- Remembered defaults ---

// What the last saved receipts leave for the next: the sub-account's and the
// first row's counter-account's descriptions and the first row's VAT code.
// An account no longer in the chart gives an empty description.
struct ReceiptsDefaults {
    QString account;
    QString counterAccount;
    QString vatCode;
};
std::optional<ReceiptsDefaults> LoadReceiptsDefaults(Session &session);

// --- Revision ---

// Opens a registration for revision: reads it whole (header from its first
// line, the sub-account's name, rows from its entry rows) under the journal
// counter's lock and checks that it could be posted again, then takes its
// lines out of the running totals and deletes them with its receipts VAT
// records, all in one registration. When the registration is gone, or cannot
// be posted again, the user is told, nothing is deleted and nullopt comes back.
std::optional<Documents::VatDocument> OpenDailyReceiptsRevision(Session &session,
                                                                const QString &registrationNumber);

} // namespace Receipts
