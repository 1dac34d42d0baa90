#pragma once

#include "core/records/accountrecord.h"
#include "core/records/journalrecords.h"
#include "core/records/recordfields.h"
#include "core/records/vatrecords.h"
#include "documents/documentchecks.h"
#include "documents/vatdocument.h"

#include <QHash>
#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <variant>

class Session;

// Posting a VAT document: what every kind of VAT document (purchase and sales
// invoices, credit notes, daily receipts) writes as one registration, and
// what sets the kinds apart.
//
// A save runs in three steps, each a plain function:
//  1. ResolveDocument looks every chart description of the document up (the
//     party and each counter-account) and every VAT code, before any lock is
//     taken; a description that has gone or changed kind refuses the save
//     with what to tell the user, so nothing is ever posted under a stale code.
//  2. BuildDocumentRegistration turns the resolved document into the records
//     of the registration: journal lines, VAT register records, entry rows and
//     the due-date request. It reads and writes nothing, so a test can check a
//     table of documents against their records without any file.
//  3. SaveDocument (documents/documentsave.h) writes those records through
//     one Registration (core/registration.h), which commits them whole or not
//     at all, with the kind's own numbering inside the same scope; the kind
//     files (purchases/, sales/, receipts/) hold their checks and the plan.
//     OpenRevision (documents/documentrevision.h) reads a registration back
//     and removes it in one Registration before the window shows it.
//
// Adding a kind: a VatDocumentKind constant (its entry kind, the party's side,
// VAT accounts, accepted chart kinds) and its SavePlan and RevisionPlan; a new
// register also needs its filler of VAT records in BuildDocumentRegistration.
namespace Documents {

// Which side of the journal the party line takes for the document total; the
// counter-account and VAT lines take the other side for positive amounts.
enum class PartySide { Debit, Credit };

// The VAT register a kind writes.
enum class VatRegister { Purchases, Sales, Receipts };

// What tells one kind of VAT document from another.
struct VatDocumentKind {
    QLatin1StringView entryKind;           // EntryKind of every line ("fa")
    PartySide partySide;                   // purchases: Credit; sales invoices: Debit
    VatRegister vatRegister;
    QLatin1StringView vatAccount;          // "00011" purchases, "00012" sales
    // Where non-deductible VAT goes when it is not booked as cost ("00014");
    // empty for kinds without non-deductible VAT.
    QLatin1StringView nonDeductibleVatAccount;
    // The kind of the " (Iva ind.)" lines that book non-deductible VAT on the
    // row's own account ("fa" for invoices, "nc" on supplier credit notes).
    QLatin1StringView vatAsCostEntryKind;
    QList<QLatin1StringView> partyKinds;   // chart kinds the party may have
    QList<QLatin1StringView> accountKinds; // chart kinds a counter-account may have
    // A credit note: its VAT register records and its due date carry the
    // amounts negated, and the party line's open item is the credited
    // invoice's (DocumentHeader::referenceNumber and referenceDate).
    bool creditNote = false;
    // What a save says when the party is not in the chart ("%1" its name as
    // typed); empty: a beep only, the focus on the party field.
    QString unknownPartyText{};
};

namespace DocumentKinds {
// "fa": supplier (or agent) in credit for the total, deductible VAT on
// "00011", non-deductible on "00014" or booked as cost.
extern const VatDocumentKind PurchaseInvoice;
// "co": a day's receipts; the cash or bank sub-account ("party") in debit for
// the total, the receipts' VAT on "00013", sub-accounts only.
extern const VatDocumentKind DailyReceipts;
// "ca": the supplier debited with the total, counter-accounts and VAT
// credited; VAT booked as cost on "nc" lines.
extern const VatDocumentKind SupplierCreditNote;
} // namespace DocumentKinds

// A chart description found with its code.
struct ResolvedAccount {
    QString code;
    AccountRecord account;
};

// The document with every name it uses resolved.
struct ResolvedDocument {
    VatDocument document;
    ResolvedAccount party;
    // `document` holds the chart's descriptions and the table's codes in place
    // of the texts typed; the hashes find them by either.
    QHash<QString, ResolvedAccount> accounts;  // by counter-account text
    QHash<QString, VatCodeRecord> vatCodes;    // by VAT code text
};

// Step 1. The party must be of one of the kind's party kinds (refused with the
// kind's unknownPartyText, or a beep, focus on the party field), each counter-account of one of its account
// kinds and each VAT code in the table (refused with a message naming the
// row). session.accountFile and session.vatCodeFile must be open.
std::variant<ResolvedDocument, Refusal> ResolveDocument(Session &session,
                                                        const VatDocumentKind &kind,
                                                        const VatDocument &document);

// The texts the entry rows keep of the amount cells.
QString AmountCellText(double value);

// What a registration asks of the due-date ledger once written.
struct DueDateRequest {
    QString partyName;       // the party's chart description
    double amount = 0;       // the document total, negated for credit notes
    // Purchases: the document number padded to 6; sales: the register digit
    // and the number in 5 digits (RegisterDocumentKey).
    QString documentRef;
    QString documentDate;    // "yyyymmdd"
};

// Step 2's result. Lines, VAT records and entry rows carry every field but
// the numbers the registration scope hands out: JournalLineRecord::
// registrationNumber and EntryRowRecord::registrationNumber are empty until
// then.
struct DocumentRegistration {
    JournalRegistration header;  // kind, dates, numbers; registrationNumber 0
    QList<JournalLineRecord> lines;
    QList<PurchaseVatRecord> purchaseVat;
    QList<ReceiptsVatRecord> receiptsVat;
    QList<SalesVatRecord> salesVat;
    QList<EntryRowRecord> entryRows;
    DueDateRequest dueDates;
};

// Step 2, in the order the lines are written:
//  - the party line, on the kind's party side for the total whatever its sign;
//  - one line per counter-account group whose amount is not 0;
//  - the deductible VAT line when that sum is not 0;
//  - non-deductible VAT: one line on the kind's non-deductible account, or,
//    with `nonDeductibleVatAsCost`, one " (Iva ind.)" line per row with such
//    VAT on the row's own account;
// then one VAT register record per VAT code group with a non-zero sum and one
// entry row per row that names an account. A VAT code with a non-deductible
// percentage of 1 or more puts the row's whole VAT on the non-deductible side.
DocumentRegistration BuildDocumentRegistration(const VatDocumentKind &kind,
                                               const ResolvedDocument &resolved,
                                               bool nonDeductibleVatAsCost);

// --- Revisions ---

// The records of one index whose key field equals `key`, each with its
// primary key, in index order (for equal values, the order written).
template <class R>
QList<std::pair<QString, R>> RecordsWithKey(Isam::File &file, int index, QString R::*field,
                                            const QString &key)
{
    QList<std::pair<QString, R>> found;
    R record;
    QString primaryKey;
    Isam::Status status =
        ReadRecord(file, index, Isam::GetOperation::Equal, key, record, &primaryKey);
    while (status == Isam::StatusOk && record.*field == key) {
        found.append({primaryKey, record});
        status = ReadRecord(file, index, Isam::GetOperation::Next, QString(), record,
                            &primaryKey);
    }
    return found;
}

// The grid rows of a registration from its entry rows, in the order they were
// typed, blank rows closed up; a stored row without an account after the
// first is skipped, and no more rows than the grid holds are read.
DocumentRows RowsFromEntryRows(const QList<std::pair<QString, EntryRowRecord>> &stored);

// Tells the user that a registration to revise is no longer in the journal
// and that nothing was deleted.
void TellRegistrationGone(const QString &registrationNumber);

// Whose due dates a document has: a customer's are collected, a supplier's paid.
enum class DueParty { Customer, Supplier };

// Sales documents have a customer's due dates, purchase documents a supplier's.
DueParty DuePartyOf(const VatDocumentKind &kind);

// A revision leaves every due date of its document as it is (none deleted,
// none written again) once any of them carries a collection or payment date:
// deleting and writing them again would reopen what was settled, and the due
// dates would no longer agree with the accounts. What the revision window
// tells the user then.
QString DueDatesKeptMessage(DueParty party);

// A new document whose party already has due dates of the same reference and
// document date (a revision closed without saving kept them, or the document
// is entered twice) is registered without writing them again: a document is
// in the due-date ledger once. What the window tells the user then.
QString DueDatesAlreadyThereMessage(DueParty party);

} // namespace Documents
