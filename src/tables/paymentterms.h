#pragma once

#include "core/records/duerecords.h"

#include <QString>
#include <QStringList>

#include <optional>

class Session;

// The payment terms of "cpag", known everywhere by their description: listed,
// added under the lowest free code and deleted, never changed in place.
namespace Tables {

// At most this many terms, coded "0001" to "2000".
inline constexpr int PaymentTermsCapacity = 2000;

// The terms as the entry window's controls choose them.
struct PaymentTermsChoice {
    QString description;
    QString collectionType = QStringLiteral("rd"); // "rd" or "rb"
    int instalments = 1;        // 0 "a vista", 1..4
    int firstDueMonths = 1;     // 1..5 (30 to 150 days)
    int dueDay = 0;             // 0 document day, 10, 15, 20, 30 month end
    bool augustToMonthEnd = false;      // "Agosto a fine mese"
    bool augustDecemberTo15th = false;  // "Agosto e Dicembre al 15 successivo"
    bool skipAugust = false;            // "Salta mese Agosto"
    bool descriptionOnly = false;       // "Solo descrizione senza registrazione"
};

// The record a choice stores: description-only terms carry no type and no
// rule; "a vista" has no first due month.
PaymentTermsRecord PaymentTermsFromChoice(const PaymentTermsChoice &choice);

// The descriptions in the order of the description index.
QStringList ListPaymentTerms(Session &session);

// The terms of that description (the list's choice), the read reported at
// `position`; nullopt when they are not there.
std::optional<PaymentTermsRecord> ReadPaymentTerms(Session &session, const QString &description,
                                                   qint16 position);

enum class AddTermsResult {
    Added,
    NoDescription,         // "Non è stata inserita la descrizione"
    DescriptionTaken,      // "Descrizione già registrata"
    SeveralAugustRules,    // "Per il mese di Agosto può essere selezionata solo una condizione"
    TableFull,             // every code from "0001" to "2000" is taken
    NotWritten,            // the insert failed; reported to the user already
};

struct AddTermsOutcome {
    AddTermsResult result = AddTermsResult::NotWritten;
    QString code;          // the new PaymentTermsCode when added
};

// Checks and inserts the terms under the lowest free code.
AddTermsOutcome AddPaymentTerms(Session &session, const PaymentTermsChoice &choice);
// The message shown for a refusal; empty for Added and NotWritten.
QString AddTermsMessage(AddTermsResult result);

// Deletes the terms of that description. True when a record was deleted.
bool DeletePaymentTerms(Session &session, const QString &description);

} // namespace Tables
