/*
 * Numbers, checks, saves and reopens daily receipts by filling the generic Documents plans and
 * helpers with the receipts' counter key, VAT register lookup, messages and positions.
 * ReceiptsNumbering bundles the counter key, the taken test and the 5-digit ceiling, and the
 * number check, the next free number and the save all go through it. SaveDailyReceipts, in its
 * revision use, and OpenDailyReceiptsRevision share RevisionSites.
 */
#include "receipts/dailyreceipts.h"

#include "accounts/chart.h"
#include "core/datafiles.h"
#include "core/memories.h"
#include "core/numbers.h"
#include "core/records/memoryrecords.h"
#include "core/records/vatrecords.h"
#include "core/records/exactlookup.h"
#include "core/session.h"

namespace Receipts {

using namespace Documents;

namespace {

constexpr qint16 NumberProposalPosition = 274;
// 99999 is the largest 5-digit number, matching ReceiptsNumberLength, so a typed 99999 has no free
// number above it to offer.
constexpr qint32 HighestNumber = 99999;
const QString ErrorTitle = QStringLiteral("Errore");

// The message box is titled "Errore" unless another title is given, and the focus goes to the one
// field to correct.
Refusal errorAt(const QString &text, DocumentField field, const QString &title = ErrorTitle)
{
    return Refusal{text, title, {field}};
}

} // namespace

QString ReceiptsCounterKey(const QString &registerNumber)
{
    return RegisterCounterKey(&CounterName::DailyReceipts, registerNumber);
}

NumberProposal ProposeReceiptsNumber(Session &session, const QString &registerNumber)
{
    return ProposeNumber(session, ReceiptsCounterKey(registerNumber), NumberProposalPosition);
}

bool ReceiptsNumberTaken(Session &session, const QString &registerNumber, const QString &number)
{
    // RegisterHolds gets the receipts VAT file's open and close functions together with the index
    // and key to look up.
    return RegisterHolds(session, &OpenReceiptsVatFile, &CloseReceiptsVatFile,
                         ReceiptsVatRecord::RegisterDocumentIndex,
                         &ReceiptsVatRecord::registerDocumentKey,
                         RegisterDocumentKey(registerNumber, number));
}

const RegisterNumbering &ReceiptsNumbering()
{
    // Built on the first call and returned by reference afterwards, so every number check uses the
    // same counter key, taken test and ceiling.
    static const RegisterNumbering numbering = NumberingNamed(
        &ReceiptsCounterKey, &ReceiptsNumberTaken, HighestNumber, QStringLiteral("documento"),
        DocumentField::DocumentNumber);
    return numbering;
}

std::optional<qint32> NextFreeReceiptsNumber(Session &session, const QString &registerNumber,
                                             qint32 typed)
{
    return NextFreeNumber(session, ReceiptsNumbering(), registerNumber, typed);
}

CheckResult CheckReceiptsNumberFree(Session &session, const QString &registerNumber,
                                    const QString &number)
{
    return CheckNumberFree(session, ReceiptsNumbering(), registerNumber, number,
                           QStringLiteral("Documento già registrato"));
}

CheckResult CheckDailyReceipts(Session &session, const VatDocument &doc, SaveUse use)
{
    const DocumentHeader &h = doc.header;
    // Only new receipts check the date order, and that refusal loses its focus so that no field is
    // singled out.
    if (use == SaveUse::NewReceipts) {
        if (CheckResult r = CheckDateOrder(h)) {
            r->focus = {};
            return r;
        }
    }
    // The register is a key of the VAT register: no register, no receipts.
    const int registerDigit = int(Val(h.registerNumber));
    // Both tests are needed: "12" fails the range, and "3x" or " 34" fails the one-character test
    // after trimming; an accepted "3" keys the counter "co3".
    if (registerDigit < 1 || registerDigit > 9 || h.registerNumber.trimmed().size() != 1)
        return Refusal{QString(), QString(), {DocumentField::Register}};
    if (Val(h.documentNumber) == 0)
        return errorAt(QStringLiteral("NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO"),
                       DocumentField::DocumentNumber);
    // The number is tested before the sub-account and the total, so a taken number is reported
    // even on an otherwise empty form.
    if (CheckResult r = CheckReceiptsNumberFree(session, h.registerNumber, h.documentNumber))
        return r;
    if (h.party.isEmpty())
        return errorAt(QStringLiteral("NON E' STATO INSERITO IL CONTO"), DocumentField::Party);
    if (h.total == 0)
        return errorAt(QStringLiteral("NON E' STATO INSERITO L'IMPORTO "), DocumentField::Total);
    if (CheckResult r = CheckBalance(h, doc.rows))
        return r;
    return CheckRows(doc.rows);
}

namespace {

constexpr Registration::Sites EntrySites{.numberRead = 280, .lineCounterRead = 281,
                                         .lineCounterWrite = 282, .lineInsert = 283,
                                         .rowCounterRead = 228, .rowCounterWrite = 229,
                                         .rowInsert = 290, .vatInsert = 297};
constexpr Registration::Sites RevisionSites{.numberRead = 520, .lineCounterRead = 281,
                                            .lineCounterWrite = 282, .lineInsert = 521,
                                            .rowCounterRead = 228, .rowCounterWrite = 229,
                                            .rowInsert = 522, .vatInsert = 523};

constexpr qint16 ReceiptsCounterWritePosition = 291;

} // namespace

SaveOutcome SaveDailyReceipts(Session &session, VatDocument &doc, SaveUse use)
{
    const bool entry = use == SaveUse::NewReceipts;
    SavePlan plan;
    plan.kind = &DocumentKinds::DailyReceipts;
    // Entry and revision differ in the sites of the number read and of the line, row and VAT
    // inserts; the counter sites are the same.
    plan.sites = entry ? EntrySites : RevisionSites;
    plan.commitPosition = 2027;
    plan.documentDateRule = DocumentDateRule::InWorkingYear;
    plan.journalChange = entry ? JournalChange::Register : JournalChange::Revise;
    // The lambda captures `use`, so the generic save calls back these receipts checks with the
    // same choice of entry or revision.
    plan.checks = [use](Session &s, const VatDocument &d) { return CheckDailyReceipts(s, d, use); };
    plan.numbering = &ReceiptsNumbering();
    plan.numberField = &DocumentHeader::documentNumber;
    // A revision leaves the counter write, the defaults and the description memory as SavePlan
    // sets them.
    if (entry) {
        plan.counterWrite = ReceiptsCounterWritePosition;
        plan.defaults = DefaultsMemory::Receipts;
        plan.defaultsKind = EntryDefaultsKind::DailyReceipts;
        plan.rememberDescription = true;
    }
    return SaveDocument(session, plan, doc);
}

std::optional<ReceiptsDefaults> LoadReceiptsDefaults(Session &session)
{
    // The defaults are stored under the receipts kind and the fixed party
    // DailyReceiptsDefaultsParty; with nothing stored the window keeps its fields as they are.
    const std::optional<EntryDefaultsRecord> stored =
        ReadEntryDefaults(session, EntryDefaultsKind::DailyReceipts,
                          QString(DailyReceiptsDefaultsParty));
    if (!stored)
        return std::nullopt;
    // A code absent from the chart becomes an empty description, which loadDefaults then leaves
    // out of its field.
    auto description = [&](const QString &code) {
        const std::optional<ChartEntry> entry = ReadAccount(session, code);
        return entry ? entry->record.description : QString();
    };
    return ReceiptsDefaults{description(stored->partyCode), description(stored->accountCode),
                            stored->vatCode};
}

std::optional<VatDocument> OpenDailyReceiptsRevision(Session &session,
                                                     const QString &registrationNumber)
{
    RevisionPlan plan;
    plan.kind = &DocumentKinds::DailyReceipts;
    plan.sites = RevisionSites;
    plan.at = {511, 513, 515, 516, 517};
    plan.commitPosition = 2029;
    plan.vatFileOpen = 2028;
    plan.partyGone = QStringLiteral("Il sottoconto della registrazione non risulta più nel "
                                    "piano dei conti.");
    plan.notRevisable = QStringLiteral("Il corrispettivo non può essere revisionato: non è "
                                       "stato cancellato nulla.");
    // OpenRevision does the reading and the deleting; only its document goes back to the window.
    std::optional<LoadedDocument> loaded = OpenRevision(session, plan, registrationNumber);
    if (!loaded)
        return std::nullopt;
    return std::move(loaded->document);
}

} // namespace Receipts
