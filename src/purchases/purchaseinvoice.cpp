/*
 * Provides the purchase invoice's protocol numbering, duplicate detection, checks, and save and
 * revision plans, along with the shared pieces the supplier credit note builds on. Protocols are
 * counted per register under a counter key and tested as free against the purchase VAT file's
 * register-and-protocol index. One static RegisterNumbering, capped at HighestProtocol, is shared
 * by the save plans and the field checks. PurchaseSavePlan and PurchaseRevisionPlan fill the
 * settings common to both purchase kinds. The invoice entry and revision saves add their own
 * checks and due-date choice; entry alone adds the duplicate question, per-supplier defaults and
 * description memory.
 */
#include "purchases/purchaseinvoice.h"

#include "accounts/chart.h"
#include "core/datafiles.h"
#include "core/dates.h"
#include "core/numbers.h"
#include "core/records/journalrecords.h"
#include "core/records/vatrecords.h"
#include "core/records/exactlookup.h"
#include "core/session.h"
#include "core/memories.h"

namespace Purchases {

using namespace Documents;

namespace {

// The five-digit cap given to the protocol numbering.
constexpr qint32 HighestProtocol = 99999;
const QString ErrorTitle = QStringLiteral("Errore");

bool isSupplierKind(const QString &kind)
{
    // Agent accounts count as suppliers, here as in the supplier field handler.
    return kind == AccountKind::Supplier || kind == AccountKind::Agent;
}

} // namespace

QString ProtocolCounterKey(const QString &registerNumber)
{
    // Each register has its own counter, so registers "1" and "2" number their protocols
    // separately.
    return RegisterCounterKey(&CounterName::PurchaseProtocol, registerNumber);
}

ProtocolProposal ProposeProtocol(Session &session, const QString &registerNumber,
                                 qint16 position)
{
    // position only says where a failed counter read is reported; entry invoice and credit note
    // windows pass different ones.
    return ProposeNumber(session, ProtocolCounterKey(registerNumber), position);
}

bool ProtocolTaken(Session &session, const QString &registerNumber, const QString &protocol)
{
    // True when the purchase VAT file holds a record with exactly this register and protocol pair.
    return RegisterHolds(session, &OpenPurchaseVatFile, &ClosePurchaseVatFile,
                         PurchaseVatRecord::RegisterProtocolIndex,
                         &PurchaseVatRecord::registerProtocolKey,
                         RegisterProtocolKey(registerNumber, protocol));
}

const RegisterNumbering &ProtocolNumbering()
{
    // A function-local static, built once on first call, so every caller and every plan's
    // numbering pointer refers to the same object for the life of the program.
    static const RegisterNumbering numbering = NumberingNamed(
        &ProtocolCounterKey, &ProtocolTaken, HighestProtocol, QStringLiteral("protocollo"),
        DocumentField::Protocol);
    return numbering;
}

std::optional<qint32> NextFreeProtocol(Session &session, const QString &registerNumber,
                                       qint32 typed)
{
    return NextFreeNumber(session, ProtocolNumbering(), registerNumber, typed);
}

CheckResult CheckProtocolFree(Session &session, const QString &registerNumber,
                              const QString &protocol)
{
    return CheckNumberFree(session, ProtocolNumbering(), registerNumber, protocol,
                           QStringLiteral("Protocollo già registrato"));
}

bool InvoiceAlreadyRegistered(Session &session, const QString &supplierCode,
                              const QString &documentDate, const QString &documentNumber)
{
    Isam::File journal;
    OpenJournalFile(session, journal);
    // The open-item key joins the supplier code, the date in the form the caller gives
    // (alreadyRegistered passes it year-month-day) and the number as the journal formats it.
    const QString key = supplierCode + documentDate + JournalDocumentNumber(documentNumber);
    JournalLineRecord line;
    bool found = false;
    // Equal positions on the first line with this key; the loop walks forward while the key still
    // matches, because lines of other entry kinds can share the open item and only a purchase
    // invoice line counts.
    Isam::Status status = ReadRecord(journal, JournalLineRecord::OpenItemIndex,
                                     Isam::GetOperation::Equal, key, line);
    while (status == Isam::StatusOk && line.openItemKey == key) {
        if (line.entryKind == EntryKind::PurchaseInvoiceEntry) {
            found = true;
            break;
        }
        status = ReadRecord(journal, JournalLineRecord::OpenItemIndex, Isam::GetOperation::Next,
                            QString(), line);
    }
    // The file is closed on every path, whether or not a match broke the loop.
    CloseJournalFile(session, journal);
    return found;
}

namespace {

CheckResult checkSupplier(Session &session, const DocumentHeader &header)
{
    if (CheckResult refusal =
            CheckPartyPresent(header, QStringLiteral("NON E' STATO INSERITO IL FORNITORE")))
        return refusal;
    const std::optional<ChartEntry> supplier = FindAccountByDescription(session, header.party);
    // An account that is missing or of another kind yields a refusal with no text or title, only
    // the Party field to focus.
    if (!supplier || !isSupplierKind(supplier->record.kind))
        return Refusal{QString(), QString(), {DocumentField::Party}};
    return std::nullopt;
}

CheckResult checkProtocolPresent(const DocumentHeader &header)
{
    // A value that reads as zero counts as missing, so "" or "00000" are both refused.
    if (Val(header.protocolNumber) != 0)
        return std::nullopt;
    return Refusal{QStringLiteral("NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO"), ErrorTitle,
                   {DocumentField::Protocol}};
}

// Shared by both invoice checks; the first failing check is returned and the later ones are not
// run.
CheckResult checkAfterDates(Session &session, const VatDocument &doc)
{
    if (CheckResult r = checkSupplier(session, doc.header))
        return r;
    if (CheckResult r = checkProtocolPresent(doc.header))
        return r;
    if (CheckResult r = CheckTotalPresent(doc.header))
        return r;
    return CheckBalance(doc.header, doc.rows);
}

} // namespace

CheckResult CheckPurchaseInvoice(Session &session, const VatDocument &doc)
{
    // Entry checks date order first; its row check comes later, as checksAfterQuestion, after the
    // duplicate question is answered.
    if (CheckResult r = CheckDateOrder(doc.header))
        return r;
    return checkAfterDates(session, doc);
}

CheckResult CheckRevisedPurchaseInvoice(Session &session, const VatDocument &doc)
{
    // The revision has no date order check and no duplicate question, so rows are checked right
    // after the shared checks.
    if (CheckResult r = checkAfterDates(session, doc))
        return r;
    return CheckRows(doc.rows);
}

namespace {

// Where the entry window's and the revision's registrations report their calls.
constexpr Registration::Sites EntrySites{.numberRead = 252, .lineCounterRead = 257,
                                         .lineCounterWrite = 258, .lineInsert = 260,
                                         .rowCounterRead = 269, .rowCounterWrite = 270,
                                         .rowInsert = 271, .vatInsert = 268};
constexpr Registration::Sites RevisionSites{.numberRead = 545, .lineCounterRead = 549,
                                            .lineCounterWrite = 550, .lineInsert = 552,
                                            .rowCounterRead = 562, .rowCounterWrite = 563,
                                            .rowInsert = 564, .vatInsert = 561};
constexpr qint16 ProtocolCounterWritePosition = 273;
// Shared by every purchase save built from PurchaseSavePlan, for invoices and credit notes alike.
constexpr qint16 SaveCommitPosition = 2021;

bool alreadyRegistered(Session &session, const VatDocument &doc)
{
    // The checks before found the supplier.
    const std::optional<ChartEntry> supplier = FindAccountByDescription(session, doc.header.party);
    // DateTextToYmd puts the typed date into the order used by the journal's open-item key.
    return InvoiceAlreadyRegistered(session, supplier->code, DateTextToYmd(doc.header.documentDate),
                                    doc.header.documentNumber);
}

} // namespace

SavePlan PurchaseSavePlan(const VatDocumentKind &kind, const Registration::Sites &sites)
{
    SavePlan plan;
    plan.kind = &kind;
    plan.sites = sites;
    plan.commitPosition = SaveCommitPosition;
    plan.registerBook = VatRegisterBook::Purchase;
    // The numbering is the shared static, so the stored pointer stays valid for as long as the
    // plan is used.
    plan.numbering = &ProtocolNumbering();
    // The header's protocol is the number this numbering checks and allocates.
    plan.numberField = &DocumentHeader::protocolNumber;
    plan.vatAsCostFromParameters = true;
    return plan;
}

RevisionPlan PurchaseRevisionPlan(const VatDocumentKind &kind, const Registration::Sites &sites,
                                  const RemovalSites &at, const QString &notRevisable)
{
    RevisionPlan plan;
    plan.kind = &kind;
    plan.sites = sites;
    plan.at = at;
    plan.notRevisable = notRevisable;
    // These positions and messages are the same for both purchase kinds; only the kind, sites,
    // removal positions and the not-revisable message vary per caller.
    plan.commitPosition = 2024;
    plan.vatFileOpen = 2022;
    plan.dueFileOpen = 2023;
    plan.dueRemove = 574;
    plan.registerBook = VatRegisterBook::Purchase;
    plan.protocolShown = true;
    plan.partyGone = QStringLiteral("Il fornitore della registrazione non risulta più nel piano "
                                    "dei conti.");
    plan.partyNotOfKind = QStringLiteral("Il fornitore non è più tra i fornitori.");
    return plan;
}

SaveOutcome SavePurchaseInvoice(Session &session, VatDocument &doc, bool paymentTermsSelected)
{
    SavePlan plan = PurchaseSavePlan(DocumentKinds::PurchaseInvoice, EntrySites);
    plan.checks = &CheckPurchaseInvoice;
    plan.alreadyRegistered = &alreadyRegistered;
    plan.alreadyRegisteredQuestion =
        QStringLiteral("Una fattura con lo stesso numero e data risulta già registrata. "
                       "Procedere ugualmente con la registrazione ?");
    // Rows are checked only once the user has let the duplicate go ahead, or when no duplicate was
    // found.
    plan.checksAfterQuestion = [](Session &, const VatDocument &d) { return CheckRows(d.rows); };
    plan.counterWrite = ProtocolCounterWritePosition;
    // Due dates follow the hidden payment-terms selection that MCFA passes in.
    plan.dueDates = paymentTermsSelected;
    // Remembered per supplier code: these are what text5_LostFocus reads back into the first grid
    // row on the next invoice from the same supplier.
    plan.defaults = DefaultsMemory::PerParty;
    plan.defaultsKind = EntryDefaultsKind::PurchaseInvoice;
    plan.rememberDescription = true;
    return SaveDocument(session, plan, doc);
}

SaveOutcome SaveRevisedPurchaseInvoice(Session &session, VatDocument &doc, bool writeDueDates)
{
    // Unlike the entry save and both credit note saves, this plan sets no counterWrite, no
    // defaults and no description memory.
    SavePlan plan = PurchaseSavePlan(DocumentKinds::PurchaseInvoice, RevisionSites);
    plan.checks = &CheckRevisedPurchaseInvoice;
    plan.dueDates = writeDueDates;
    return SaveDocument(session, plan, doc);
}

std::optional<LoadedInvoice> OpenPurchaseInvoiceRevision(Session &session,
                                                         const QString &registrationNumber)
{
    // The five removal positions and the message shown when the invoice cannot be revised and
    // nothing was deleted.
    return OpenRevision(session,
                        PurchaseRevisionPlan(DocumentKinds::PurchaseInvoice, RevisionSites,
                                             {567, 569, 571, 572, 573},
                                             QStringLiteral("La fattura non può essere "
                                                            "revisionata: non è stato "
                                                            "cancellato nulla.")),
                        registrationNumber);
}

} // namespace Purchases
