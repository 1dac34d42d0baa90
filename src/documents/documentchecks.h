#pragma once

#include "core/printedjournal.h"
#include "core/printedregisters.h"
#include "core/refusal.h"
#include "documents/vatdocument.h"
#include "platform/ui/dialogs.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The checks of a VAT document's save. Each returns what to tell the user, or
// nothing when the document passes; none shows a box itself. The window shows
// the refusal with ShowRefusal and puts the focus on the field it names.
namespace Documents {

// The fields a refusal can send the focus to (FieldRef::as<DocumentField>());
// the row cells carry their row.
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

// A question a save must ask before it goes on (the same invoice registered
// already, a number taken meanwhile): its text and whether Yes is the default.
struct Question {
    QString text;
    bool yesByDefault = false;
};

// Asks a save's question on the save's behalf; true for Yes. The window sets
// it, so the save itself shows nothing.
using Confirm = std::function<bool(const Question &question)>;

// Asks through the dialogs layer as every document window does: a beep, then
// the Yes/No box with the question icon and the application title.
bool AskThroughDialogs(const Question &question);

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

// Rows of one VAT code whose VAT was shown at a rate the table no longer
// gives it (the table was edited, or an archive restored, while the document
// was open or since it was registered), recomputed at the rate in force.
struct RateChange {
    QString code;
    double shownRate = 0;    // the rate the VAT shown was computed with
    double rateInForce = 0;  // the table's rate now
    QList<int> rows;         // 0..8
    bool operator==(const RateChange &) const = default;
};

// Nothing is registered over rows just recomputed: the user is told which
// codes changed, from which rate to which, and which rows now show another
// VAT, so that a second "Registra" stores what the screen shows. The focus
// goes to the first such row.
CheckResult CheckRatesUnchanged(const QList<RateChange> &changes);

} // namespace Documents
