#pragma once

#include "core/printedregisters.h"
#include "core/refusal.h"

#include <QString>
#include <QStringList>

#include <optional>

class Session;

// The three VAT register prints: sales (document-number order, with the
// deferred-VAT note and total), purchase (protocol order, with a summary page
// of normal, non-deductible and exempt VAT) and daily receipts (date order).
// Each prints one register and one month; the sales and purchase registers
// can be printed for good, month after month.
namespace VatRegisters {

enum class RegisterKind { Sales, Purchase, Receipts };

// The choices of the print windows.
struct RegisterPrintOptions {
    QString registerNumber = QStringLiteral("1");  // "1".."9"
    int month = 1;                                  // 1..12
    QString headingText;                            // the centred register heading
    int leadingBlankLines = 0;                      // 0..99, at the top of every page
    bool companyHeading = true;                     // name, address, city, VAT number
    bool sheetNumbering = false;                    // only with the company heading
    qint64 firstSheetNumber = 0;
    bool sheetNumberWithYear = false;               // "2024/7" instead of " 7"
    bool preview = false;
    bool definitive = false;                        // sales and purchase only
};

struct RegisterPrintOutcome {
    bool started = false;      // the checks let the print start
    bool printed = false;      // the document reached a printer, directly or from the preview
    bool stateStored = false;  // definitive and printed whole: the month is in the counter
    int rowsPrinted = 0;       // VAT records printed
};

// The register title of the window's heading ("REGISTRO IVA VENDITE ").
QString RegisterTitle(RegisterKind kind);
// The heading the window builds: title, "   Mese: ", month name, "  Anno: ", year.
QString RegisterHeading(RegisterKind kind, int month, const QString &workingYear);

// The purchase or sales register of a kind; the receipts register has no state.
VatRegisterBook BookOf(RegisterKind kind);

// Whether `text` names a register: one digit "1".."9".
bool IsRegisterNumber(const QString &text);

// What stops a print before anything is printed, with its title: a register
// that is not "1".."9", sheet numbering from 0, and for a definitive print a
// month at or before the one the register is already printed for good up to,
// or after a month not yet printed for good that holds records of the
// register (or a state or register that cannot be read). nullopt when the
// print may start.
CheckResult RegisterPrintRefusal(Session &session, RegisterKind kind,
                                 const RegisterPrintOptions &options);

// Prints the register through the paged-report writer, to the printer or to
// the preview (shown modally). Refusals and the run's messages (numbering
// gaps, VAT codes missing from the table, a definitive print not stored) go
// through the dialogs. A definitive print stores its month only when the
// document was printed, every record was read, and the month's records are
// still those printed when it stores (see PostingLock).
RegisterPrintOutcome PrintVatRegister(Session &session, RegisterKind kind,
                                      const RegisterPrintOptions &options);

// Stores `month` as the last month printed for good of the register, in one
// transaction (reported at `writePosition`); true when stored.
bool StorePrintedMonth(Session &session, VatRegisterBook book, const QString &registerNumber,
                       int month, qint16 writePosition);

} // namespace VatRegisters
