/*
 * Defines the sales invoice and customer credit note document kinds, and checks, saves and reopens
 * them through the shared document saving and revision routines. For each kind and each use, a
 * SavePlan or RevisionPlan is built from DocumentKindOf and saveSites and handed to SaveDocument
 * or OpenRevision. The plan's checks call CheckSalesDocument, and its numbering uses
 * DocumentNumberTaken. Number clashes are looked up in the sales VAT register by register and
 * number. When one is found, the journal is scanned to tell the user whether a credit note or an
 * invoice holds the number.
 */
#include "sales/salesdocument.h"

#include "accounts/chart.h"
#include "core/datafiles.h"
#include "core/dates.h"
#include "core/memories.h"
#include "core/numbers.h"
#include "core/records/journalrecords.h"
#include "core/records/vatrecords.h"
#include "core/records/exactlookup.h"
#include "core/session.h"

namespace Sales {

using namespace Documents;

namespace DocumentKinds {
const VatDocumentKind SalesInvoice{
    EntryKind::SalesInvoiceEntry,
    PartySide::Debit,
    VatRegister::Sales,
    SalesVatAccount,
    QLatin1StringView(),
    EntryKind::SalesInvoiceEntry,
    {AccountKind::Customer},
    {AccountKind::Subaccount, AccountKind::Customer},
    false,
};
// Differs from the invoice only in its entry kinds, its credit party side and its final flag.
const VatDocumentKind CustomerCreditNote{
    EntryKind::CustomerCreditNoteEntry,
    PartySide::Credit,
    VatRegister::Sales,
    SalesVatAccount,
    QLatin1StringView(),
    EntryKind::CustomerCreditNoteEntry,
    {AccountKind::Customer},
    {AccountKind::Subaccount, AccountKind::Customer},
    true,
};
} // namespace DocumentKinds

namespace {

// Title of the refusals raised here that carry one.
const QString ErrorTitle = QStringLiteral("Errore");


// Where each of the four saves and the two loads report their calls.
const Registration::Sites &saveSites(SalesKind kind, bool revision)
{
    // Chosen by kind and use: for example, a credit note with revision true gets
    // CreditNoteRevision. The tables are static, so the returned reference stays valid.
    static constexpr Registration::Sites InvoiceEntry{
        .numberRead = 233, .lineCounterRead = 238, .lineCounterWrite = 239, .lineInsert = 241,
        .rowCounterRead = 247, .rowCounterWrite = 248, .rowInsert = 249, .vatInsert = 246};
    static constexpr Registration::Sites CreditNoteEntry{
        .numberRead = 303, .lineCounterRead = 307, .lineCounterWrite = 308, .lineInsert = 310,
        .rowCounterRead = 317, .rowCounterWrite = 318, .rowInsert = 319, .vatInsert = 316};
    static constexpr Registration::Sites InvoiceRevision{
        .numberRead = 575, .lineCounterRead = 579, .lineCounterWrite = 580, .lineInsert = 582,
        .rowCounterRead = 589, .rowCounterWrite = 590, .rowInsert = 591, .vatInsert = 588};
    static constexpr Registration::Sites CreditNoteRevision{
        .numberRead = 519, .lineCounterRead = 523, .lineCounterWrite = 524, .lineInsert = 526,
        .rowCounterRead = 533, .rowCounterWrite = 534, .rowInsert = 535, .vatInsert = 532};
    if (kind == SalesKind::Invoice)
        return revision ? InvoiceRevision : InvoiceEntry;
    return revision ? CreditNoteRevision : CreditNoteEntry;
}

CheckResult checkCustomer(Session &session, const DocumentHeader &header)
{
    // Presence is checked first, with its own message; only then is the name looked up.
    if (CheckResult r =
            CheckPartyPresent(header, QStringLiteral("NON E' STATO INSERITO IL CLIENTE")))
        return r;
    const std::optional<ChartEntry> customer = FindAccountByDescription(session, header.party);
    // A missing name, or one that is not a customer account, is refused with no text and no title,
    // marking only the party field.
    if (!customer || customer->record.kind != AccountKind::Customer)
        return Refusal{QString(), QString(), {DocumentField::Party}};
    return std::nullopt;
}

CheckResult checkNumberPresent(const QString &number, const char *message, DocumentField field)
{
    // Any number whose Val is not 0 passes; one whose Val is 0 is refused with the given message
    // under ErrorTitle, marking the given field.
    if (Val(number) != 0)
        return std::nullopt;
    return Refusal{QString::fromUtf8(message), ErrorTitle, {field}};
}

// Whether the register's document of that number was registered as a credit
// note: the journal's day of its VAT record holds a credit note's line of the
// same register and number. Invoices and credit notes share the numbers.
bool registeredAsCreditNote(Session &session, const QString &registerNumber,
                            const QString &documentNumber)
{
    Isam::File vat;
    OpenSalesVatFile(session, vat);
    SalesVatRecord record;
    const bool found =
        ReadExactByIndex(vat, SalesVatRecord::RegisterDocumentIndex,
                         &SalesVatRecord::registerDocumentKey,
                         RegisterDocumentKey(registerNumber, documentNumber), record)
        == Isam::StatusOk;
    // The VAT file is closed before the journal is opened. The short-circuit skips opening the
    // journal when no VAT record exists, so the later close is reached only after the journal
    // opened.
    CloseSalesVatFile(session, vat);
    Isam::File journal;
    if (!found || OpenJournalFile(session, journal) != Isam::StatusOk)
        return false;
    // The scan starts at the journal lines keyed by the record's registration day. It stops when
    // the keys leave that day, at the end of the file, or at the first matching credit note line.
    const QString day = DateTextToYmd(record.registrationDate);
    bool creditNote = false;
    JournalLineRecord line;
    Isam::Status status = ReadRecord(journal, JournalLineRecord::JournalOrderIndex,
                                     Isam::GetOperation::Equal, day, line);
    while (!creditNote && status == Isam::StatusOk && line.journalOrderKey.startsWith(day)) {
        // The line's number goes through VatDocumentNumber before the comparison, so it is
        // compared in the form the VAT record keeps.
        creditNote = line.entryKind == EntryKind::CustomerCreditNoteEntry
            && line.registerNumber == registerNumber
            && VatDocumentNumber(line.documentNumber) == record.documentNumber;
        status = ReadRecord(journal, JournalLineRecord::JournalOrderIndex,
                            Isam::GetOperation::Next, QString(), line);
    }
    CloseJournalFile(session, journal);
    return creditNote;
}

// What the user is told of a number the register holds: what holds it.
QString alreadyRegistered(Session &session, const QString &registerNumber,
                          const QString &documentNumber)
{
    // Whenever a credit note is not proven, including when a file cannot be read, the invoice
    // message is given.
    return registeredAsCreditNote(session, registerNumber, documentNumber)
        ? QStringLiteral("Nota di credito già registrata")
        : QStringLiteral("Fattura già registrata");
}

CheckResult checkReference(const DocumentHeader &header)
{
    // The number is checked first, then the date; only the first missing one is reported.
    if (CheckResult r = checkNumberPresent(
            header.referenceNumber,
            "NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (NUMERO FATTURA)",
            DocumentField::ReferenceNumber))
        return r;
    return checkNumberPresent(header.referenceDate,
                              "NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (DATA FATTURA)",
                              DocumentField::ReferenceDate);
}

} // namespace

const VatDocumentKind &DocumentKindOf(SalesKind kind)
{
    // Any kind other than Invoice maps to the credit note.
    return kind == SalesKind::Invoice ? DocumentKinds::SalesInvoice
                                      : DocumentKinds::CustomerCreditNote;
}

bool DocumentNumberTaken(Session &session, const QString &registerNumber,
                         const QString &documentNumber)
{
    // Looks up the sales VAT file by its register-and-document index with a key built from both
    // strings, opening and closing the file through the given routines.
    return RegisterHolds(session, &OpenSalesVatFile, &CloseSalesVatFile,
                         SalesVatRecord::RegisterDocumentIndex,
                         &SalesVatRecord::registerDocumentKey,
                         RegisterDocumentKey(registerNumber, documentNumber));
}

CheckResult CheckDocumentNumberFree(Session &session, const QString &registerNumber,
                                    const QString &documentNumber)
{
    // When the number is taken, alreadyRegistered reads the VAT record again to choose the
    // message.
    if (!DocumentNumberTaken(session, registerNumber, documentNumber))
        return std::nullopt;
    return Refusal{alreadyRegistered(session, registerNumber, documentNumber), ErrorTitle,
                   {DocumentField::DocumentNumber}};
}

CheckResult CheckSalesDocument(Session &session, SalesKind kind, const VatDocument &doc,
                               bool revision)
{
    const DocumentHeader &header = doc.header;
    // Revision skips only the date order test; every other check runs in both uses.
    if (!revision) {
        if (CheckResult r = CheckDateOrder(header))
            return r;
    }
    if (CheckResult r = checkCustomer(session, header))
        return r;
    if (CheckResult r = checkNumberPresent(header.documentNumber,
                                           "NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO",
                                           DocumentField::DocumentNumber))
        return r;
    if (CheckResult r = CheckTotalPresent(header))
        return r;
    // Only credit notes need the credited invoice's number and date.
    if (kind == SalesKind::CreditNote) {
        if (CheckResult r = checkReference(header))
            return r;
    }
    // Balance and rows come last, so faults in the header are reported before the amounts are
    // examined.
    if (CheckResult r = CheckBalance(header, doc.rows))
        return r;
    return CheckRows(doc.rows);
}

namespace {

SavePlan savePlan(SalesKind kind, bool revision)
{
    SavePlan plan;
    plan.kind = &DocumentKindOf(kind);
    plan.sites = saveSites(kind, revision);
    plan.commitPosition = 2016;
    plan.referenceDateValidated = kind == SalesKind::CreditNote;
    plan.registerBook = VatRegisterBook::Sales;
    // The check lambda captures kind and revision by value, so the plan keeps no reference to this
    // call's arguments.
    plan.checks = [kind, revision](Session &session, const VatDocument &doc) {
        return CheckSalesDocument(session, kind, doc, revision);
    };
    // Invoices and credit notes share one number space per register.
    static const RegisterNumbering numbering{nullptr, &DocumentNumberTaken, 0, {}, {},
                                             DocumentField::DocumentNumber};
    plan.numberingRule = NumberingRule::RefusedWhenTaken;
    plan.numbering = &numbering;
    // In revision the refusal carries ErrorTitle and marks the number field; a new document gets
    // the bare message with no title and no field.
    plan.takenRefusal = [revision](Session &session, const DocumentHeader &header) {
        const QString text =
            alreadyRegistered(session, header.registerNumber, header.documentNumber);
        return revision ? Refusal{text, ErrorTitle, {DocumentField::DocumentNumber}}
                        : Refusal{text, QString(), {}};
    };
    // Only new documents write memories: per-party entry defaults for invoices alone, and the
    // remembered description and the sales image offer for both kinds.
    if (!revision) {
        if (kind == SalesKind::Invoice) {
            plan.defaults = DefaultsMemory::PerParty;
            plan.defaultsKind = EntryDefaultsKind::SalesInvoice;
        }
        plan.rememberDescription = true;
        plan.offerImage = DocumentImageKind::Sales;
    }
    return plan;
}

} // namespace

SaveOutcome SaveSalesDocument(Session &session, SalesKind kind, VatDocument &doc)
{
    SavePlan plan = savePlan(kind, false);
    // A new document always writes due dates.
    plan.dueDates = true;
    return SaveDocument(session, plan, doc);
}

SaveOutcome SaveRevisedSalesDocument(Session &session, SalesKind kind, VatDocument &doc,
                                     bool writeDueDates)
{
    SavePlan plan = savePlan(kind, true);
    // The caller decides, so a revision can skip rewriting due dates.
    plan.dueDates = writeDueDates;
    return SaveDocument(session, plan, doc);
}

std::optional<LoadedSalesDocument> OpenSalesDocumentRevision(Session &session, SalesKind kind,
                                                             const QString &registrationNumber)
{
    const bool invoice = kind == SalesKind::Invoice;
    RevisionPlan plan;
    plan.kind = &DocumentKindOf(kind);
    // The sites are those of the revision save; the removal sites are chosen by kind.
    plan.sites = saveSites(kind, true);
    plan.at = invoice ? RemovalSites{594, 596, 598, 599, 600}
                      : RemovalSites{538, 540, 542, 543, 544};
    plan.commitPosition = 2020;
    plan.vatFileOpen = 2017;
    plan.dueFileOpen = 2018;
    plan.bankDueFileOpen = 2019;
    plan.dueRemove = 601;
    plan.bankDueRemove = 602;
    plan.registerBook = VatRegisterBook::Sales;
    // Messages for a registration whose customer no longer exists, is no longer a customer, or
    // whose document cannot be revised.
    plan.partyGone = QStringLiteral("Il cliente della registrazione non risulta più nel piano "
                                    "dei conti.");
    plan.partyNotOfKind = QStringLiteral("Il cliente non è più tra i clienti.");
    plan.notRevisable = QStringLiteral("Il documento non può essere revisionato: non è stato "
                                       "cancellato nulla.");
    return OpenRevision(session, plan, registrationNumber);
}

} // namespace Sales
