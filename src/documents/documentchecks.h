#pragma once

#include "core/printedjournal.h"
#include "core/printedregisters.h"
#include "documents/vatdocument.h"
#include "platform/ui/dialogs.h"

#include <QString>

#include <optional>

// The checks of a VAT document's save. Each returns what to tell the user, or
// nothing when the document passes; none shows a box itself. The window shows
// the refusal with ShowRefusal and puts the focus on the field it names.
namespace Documents {

// The fields a refusal can send the focus to; the row cells carry their row.
enum class DocumentField {
    None,  // the focus stays where it is
    RegistrationDate,
    Register,
    DocumentNumber,
    DocumentDate,
    Description,
    Protocol,
    Party,
    Total,
    Account,
    Taxable,
    VatCode,
    Vat,
    ReferenceNumber,  // credit notes: the credited invoice's number
    ReferenceDate,    // and its date
};

struct FieldRef {
    DocumentField field = DocumentField::None;
    int row = -1;  // 0..8 for the row cells
    bool operator==(const FieldRef &) const = default;
};

struct Refusal {
    QString text;       // empty: a beep only, no box
    QString title;      // "" shows the application title
    FieldRef focus;
    Ui::Icon icon = Ui::Icon::Exclamation;
    bool operator==(const Refusal &) const = default;
};

using CheckResult = std::optional<Refusal>;

// Beeps and, unless the refusal is a beep only, shows its box.
void ShowRefusal(const Refusal &refusal);

// The registration date is not before the document date (an untyped document
// date counts as the registration date).
CheckResult CheckDateOrder(const DocumentHeader &header);

// A party was typed: `message` names it ("NON E' STATO INSERITO IL FORNITORE").
CheckResult CheckPartyPresent(const DocumentHeader &header, const QString &message);

// The total field holds an amount: "NON E' STATO INSERITO L'IMPORTO DELLA FATTURA".
CheckResult CheckTotalPresent(const DocumentHeader &header);

// The rows add up to the total to the cent: a box titled "SBILANCIO" whose
// whole text is the difference ("#0.00"); the focus stays.
CheckResult CheckBalance(const DocumentHeader &header, const DocumentRows &rows);

// Rows 0..8 in turn, five rules per row, the first that holds refuses:
// an account without taxable, a taxable without account, a taxable without
// VAT code, a VAT without account, a VAT without VAT code.
CheckResult CheckRows(const DocumentRows &rows);

// Nothing enters or leaves the journal on or before the day the official
// journal book is printed for good; the focus goes to the registration date.
CheckResult CheckJournalOpen(Session &session, const QString &registrationDate,
                             JournalChange change);

// Nor does a document of a VAT register in a month printed for good.
CheckResult CheckRegisterOpen(Session &session, VatRegisterBook book,
                              const QString &registerNumber, const QString &registrationDate,
                              JournalChange change);

} // namespace Documents
