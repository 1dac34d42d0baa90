#include "purchases/purchaseinvoice.h"
#include "purchases/purchaseposting.h"

#include "accounts/chart.h"
#include "core/counters.h"
#include "core/datafiles.h"
#include "core/dates.h"
#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/records/counterrecord.h"
#include "core/records/journalrecords.h"
#include "core/records/vatrecords.h"
#include "core/records/exactlookup.h"
#include "documents/registernumbering.h"
#include "core/session.h"
#include "core/duedates.h"
#include "core/memories.h"
#include "core/records/duerecords.h"
#include "core/printedjournal.h"
#include "core/printedregisters.h"
#include "core/registration.h"

#include "platform/ui/busycursor.h"
#include "platform/ui/dialogs.h"

namespace Purchases {

using namespace Documents;

namespace {

constexpr qint32 HighestProtocol = 99999;
const QString ErrorTitle = QStringLiteral("Errore");

bool isSupplierKind(const QString &kind)
{
    return kind == AccountKind::Supplier || kind == AccountKind::Agent;
}

} // namespace

QString ProtocolCounterKey(const QString &registerNumber)
{
    const int digit = registerNumber.toInt();
    return CounterName::PurchaseProtocol(registerNumber.size() == 1 && digit >= 1 && digit <= 9 ? digit : 1);
}

ProtocolProposal ProposeProtocol(Session &session, const QString &registerNumber,
                                 qint16 position)
{
    return ProposeNumber(session, ProtocolCounterKey(registerNumber), position);
}

bool ProtocolTaken(Session &session, const QString &registerNumber, const QString &protocol)
{
    Isam::File purchaseVat;
    OpenPurchaseVatFile(session, purchaseVat);
    const QString key = RegisterProtocolKey(registerNumber, protocol);
    PurchaseVatRecord record;
    const bool taken = ReadExactByIndex(purchaseVat, PurchaseVatRecord::RegisterProtocolIndex, &PurchaseVatRecord::registerProtocolKey, key, record)
        == Isam::StatusOk;
    ClosePurchaseVatFile(session, purchaseVat);
    return taken;
}

const RegisterNumbering &ProtocolNumbering()
{
    static const RegisterNumbering numbering{
        &ProtocolCounterKey, &ProtocolTaken, HighestProtocol,
        QStringLiteral("Un'altra registrazione è stata nel frattempo effettuata con il numero di "
                       "protocollo inserito. Si vuole effettuare la registrazione con il primo "
                       "numero successivo disponibile ?"),
        QStringLiteral("Non ci sono numeri di protocollo liberi dopo quello inserito."),
        DocumentField::Protocol};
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
    if (!ProtocolTaken(session, registerNumber, protocol))
        return std::nullopt;
    return Refusal{QStringLiteral("Protocollo già registrato"), ErrorTitle,
                   {DocumentField::Protocol}};
}

bool InvoiceAlreadyRegistered(Session &session, const QString &supplierCode,
                              const QString &documentDate, const QString &documentNumber)
{
    Isam::File journal;
    OpenJournalFile(session, journal);
    const QString key = supplierCode + documentDate + JournalDocumentNumber(documentNumber);
    JournalLineRecord line;
    bool found = false;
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
    if (!supplier || !isSupplierKind(supplier->record.kind))
        return Refusal{QString(), QString(), {DocumentField::Party}};
    return std::nullopt;
}

CheckResult checkProtocolPresent(const DocumentHeader &header)
{
    if (Val(header.protocolNumber) != 0)
        return std::nullopt;
    return Refusal{QStringLiteral("NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO"), ErrorTitle,
                   {DocumentField::Protocol}};
}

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
    if (CheckResult r = CheckDateOrder(doc.header))
        return r;
    return checkAfterDates(session, doc);
}

CheckResult CheckRevisedPurchaseInvoice(Session &session, const VatDocument &doc)
{
    if (CheckResult r = checkAfterDates(session, doc))
        return r;
    return CheckRows(doc.rows);
}

} // namespace Purchases

namespace Purchases::Posting {

SaveOutcome RefusedAt(FieldRef focus)
{
    return {std::nullopt, focus};
}

SaveOutcome Refused(const Refusal &refusal)
{
    ShowRefusal(refusal);
    return RefusedAt(refusal.focus);
}

void DefaultDocumentDate(DocumentHeader &header)
{
    if (IsBlankDocumentDate(header.documentDate))
        header.documentDate = header.registrationDate;
}

std::optional<SaveOutcome> CheckDatesValid(Session &session, const DocumentHeader &header)
{
    QString registrationDate = header.registrationDate;
    if (!ValidateDateInWorkingYear(registrationDate, session))
        return RefusedAt({DocumentField::RegistrationDate});
    QString documentDate = header.documentDate;
    if (!ValidateDate(documentDate))
        return RefusedAt({DocumentField::DocumentDate});
    return std::nullopt;
}

} // namespace Purchases::Posting

namespace Purchases {

using namespace Posting;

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

} // namespace

SaveOutcome SavePurchaseInvoice(Session &session, VatDocument &doc, bool paymentTermsSelected)
{
    DefaultDocumentDate(doc.header);
    if (std::optional<SaveOutcome> invalid = CheckDatesValid(session, doc.header))
        return *invalid;
    if (CheckResult printed = CheckJournalOpen(session, doc.header.registrationDate,
                                               JournalChange::Register))
        return Refused(*printed);
    if (CheckResult printed =
            CheckRegisterOpen(session, VatRegisterBook::Purchase, doc.header.registerNumber,
                              doc.header.registrationDate, JournalChange::Register))
        return Refused(*printed);
    if (CheckResult refusal = CheckPurchaseInvoice(session, doc))
        return Refused(*refusal);
    const std::optional<ChartEntry> supplier = FindAccountByDescription(session, doc.header.party);
    if (InvoiceAlreadyRegistered(session, supplier->code,
                                 DateTextToYmd(doc.header.documentDate),
                                 doc.header.documentNumber)) {
        Ui::dialogs().beep();
        if (Ui::dialogs().ask(QStringLiteral("Una fattura con lo stesso numero e data risulta già "
                                             "registrata. Procedere ugualmente con la "
                                             "registrazione ?"),
                              QString(), Ui::Buttons::YesNo, Ui::Answer::No, Ui::Icon::Question)
            != Ui::Answer::Yes)
            return RefusedAt({});
    }
    if (CheckResult refusal = CheckRows(doc.rows))
        return Refused(*refusal);
    Plan plan;
    plan.kind = &DocumentKinds::PurchaseInvoice;
    plan.sites = EntrySites;
    plan.protocolCounterWrite = ProtocolCounterWritePosition;
    plan.dueDates = paymentTermsSelected;
    plan.entryDefaults = true;
    plan.rememberDescription = true;
    return Write(session, doc, plan);
}

SaveOutcome SaveRevisedPurchaseInvoice(Session &session, VatDocument &doc, bool writeDueDates)
{
    DefaultDocumentDate(doc.header);
    if (std::optional<SaveOutcome> invalid = CheckDatesValid(session, doc.header))
        return *invalid;
    if (CheckResult printed = CheckJournalOpen(session, doc.header.registrationDate,
                                               JournalChange::Register))
        return Refused(*printed);
    if (CheckResult printed =
            CheckRegisterOpen(session, VatRegisterBook::Purchase, doc.header.registerNumber,
                              doc.header.registrationDate, JournalChange::Register))
        return Refused(*printed);
    if (CheckResult refusal = CheckRevisedPurchaseInvoice(session, doc))
        return Refused(*refusal);
    Plan plan;
    plan.kind = &DocumentKinds::PurchaseInvoice;
    plan.sites = RevisionSites;
    plan.dueDates = writeDueDates;
    return Write(session, doc, plan);
}

} // namespace Purchases

namespace Purchases {
namespace Posting {
namespace {

constexpr qint16 OperationRead = 5;
constexpr qint16 AccountFileNumber = 1;

} // namespace

SaveOutcome Write(Session &session, VatDocument &doc, const Plan &plan)
{
    // Every name resolved before any lock: nothing is posted under a stale code.
    const auto resolved = ResolveDocument(session, *plan.kind, doc);
    if (const Refusal *refusal = std::get_if<Refusal>(&resolved))
        return Refused(*refusal);

    std::unique_ptr<Registration> registration;
    if (!StartWithFreeNumber(session, ProtocolNumbering(), doc.header.registerNumber,
                             doc.header.protocolNumber, plan.sites, registration))
        return RefusedAt({DocumentField::Protocol});

    ResolvedDocument final = std::get<ResolvedDocument>(resolved);
    final.document.header.protocolNumber = doc.header.protocolNumber;
    DocumentRegistration records = BuildDocumentRegistration(
        *plan.kind, final, session.parameters.nonDeductibleVatAsCost == QLatin1String("s"));

    Ui::BusyCursor busy;
    for (const JournalLineRecord &line : records.lines)
        registration->addJournalLine(line);
    for (const PurchaseVatRecord &record : records.purchaseVat)
        registration->addPurchaseVat(record);
    for (const EntryRowRecord &row : records.entryRows)
        registration->addEntryRow(row);
    if (plan.protocolCounterWrite)
        RaiseCounter(*registration, ProtocolCounterKey(doc.header.registerNumber),
                     qint32(Val(doc.header.protocolNumber)), plan.protocolCounterWrite);
    if (plan.dueDates
        && (!plan.dueDatesNeedPaymentTerms || !final.party.account.paymentTerms.isEmpty())) {
        const DueDateRequest &due = records.dueDates;
        registration->addDueDates(due.partyName, due.amount, due.documentRef, due.documentDate);
    }
    if (plan.entryDefaults) {
        EntryDefaultsRecord defaults;
        defaults.accountCode = final.accounts.value(doc.rows[0].account).code;
        defaults.vatCode = final.document.rows[0].vatCode;
        registration->storeEntryDefaults(EntryDefaultsKind::PurchaseInvoice, final.party.code,
                                         defaults);
    }
    if (plan.rememberDescription)
        registration->rememberDescription(doc.header.description);
    if (!registration->commit(2021))
        return RefusedAt({});
    return {registration->number(), {}};
}

namespace {

void tellNotRevisable(const QString &why, const QString &documentWord)
{
    Ui::dialogs().beep();
    Ui::dialogs().message(why + QLatin1Char(' ') + documentWord
                              + QStringLiteral(" non può essere revisionata: non è "
                                               "stato cancellato nulla."),
                          QStringLiteral("Attenzione"), Ui::Icon::Exclamation);
}

QString storedDateAsText(const QString &ymd)
{
    return DmyDigitsToDateText(YmdToDmyDigits(ymd));
}

} // namespace

std::optional<LoadedInvoice> OpenRevision(Session &session, const QString &registrationNumber,
                                          const RevisionPlan &plan)
{
    // One registration takes the invoice out: it holds the journal counter's
    // lock while the invoice is read again and removed, so no other
    // workstation removes it twice, and it commits the removal whole.
    Registration::Sites sites = plan.sites;
    sites.lineRemove = plan.lineRemove;
    Registration removal(session, {}, sites);
    if (!removal.isStarted())
        return std::nullopt;
    Isam::File *journal = removal.journal();
    Isam::File *entryRowsFile = removal.entryRows();
    Isam::File *purchaseVat = removal.open(QStringLiteral("ia"), 2022);
    Isam::File *supplierDues = removal.open(QStringLiteral("sf"), 2023);
    if (!journal || !entryRowsFile || !purchaseVat || !supplierDues)
        return std::nullopt;

    const auto lines = RecordsWithKey(*journal, JournalLineRecord::RegistrationNumberIndex,
                                      &JournalLineRecord::registrationNumber, registrationNumber);
    if (lines.isEmpty() || lines.first().second.entryKind != plan.kind->entryKind) {
        removal.fail();
        TellRegistrationGone(registrationNumber);
        return std::nullopt;
    }
    const JournalLineRecord &first = lines.first().second;
    const QString registrationDate = storedDateAsText(first.registrationDate);
    if (CheckResult printed = CheckJournalOpen(session, registrationDate, JournalChange::Revise)) {
        removal.fail();
        ShowRefusal(*printed);
        return std::nullopt;
    }
    if (CheckResult printed = CheckRegisterOpen(session, VatRegisterBook::Purchase,
                                                first.registerNumber, registrationDate,
                                                JournalChange::Revise)) {
        removal.fail();
        ShowRefusal(*printed);
        return std::nullopt;
    }
    const std::optional<ChartEntry> supplier = ReadAccount(session, first.accountCode);
    if (!supplier) {
        ReportFileError(session, OperationRead, AccountFileNumber, plan.supplierRead);
        removal.fail();
        tellNotRevisable(QStringLiteral("Il fornitore della registrazione non risulta più nel "
                                        "piano dei conti."),
                         plan.documentWord);
        return std::nullopt;
    }

    LoadedInvoice loaded;
    loaded.supplierCode = first.accountCode;
    DocumentHeader &h = loaded.document.header;
    h.registrationDate = registrationDate;
    h.registerNumber = first.registerNumber;
    h.documentNumber = FormatNumber(Val(first.documentNumber), QStringLiteral("######"));
    h.documentDate = storedDateAsText(first.documentDate);
    h.description = first.description;
    h.protocolNumber = FormatNumber(Val(first.protocolNumber), QStringLiteral("#####"));
    h.party = supplier->record.description;
    h.total = plan.kind->partySide == PartySide::Credit ? first.credit : first.debit;
    // A credit note's supplier line keeps the invoice credited in its open
    // item: code (5), date "yyyymmdd" (8), number (6).
    if (plan.kind->entryKind == EntryKind::SupplierCreditNoteEntry) {
        h.referenceNumber = FormatNumber(Val(first.openItemKey.right(6)), QStringLiteral("######"));
        h.referenceDate = storedDateAsText(first.openItemKey.mid(first.openItemKey.size() - 14, 8));
    }
    loaded.document.rows = RowsFromEntryRows(RecordsWithKey(*entryRowsFile,
                                                   EntryRowRecord::RegistrationNumberIndex,
                                                   &EntryRowRecord::registrationNumber,
                                                   registrationNumber));

    // Whatever the save will need must still be there before anything goes.
    const auto resolved =
        ResolveDocument(session, *plan.kind, loaded.document);
    if (const Refusal *refusal = std::get_if<Refusal>(&resolved)) {
        removal.fail();
        tellNotRevisable(refusal->text.isEmpty()
                             ? QStringLiteral("Il fornitore non è più tra i fornitori.")
                             : refusal->text.section(QLatin1Char(':'), 0, 0) + QLatin1Char('.'),
                         plan.documentWord);
        return std::nullopt;
    }

    // The first line's removal is reported at a position of its own.
    const auto &[firstKey, firstRecord] = lines.first();
    if (removal.remove(*journal, firstKey, plan.firstLineRemove))
        removal.postToTotals(firstRecord.accountCode, firstRecord.debit * -1,
                             firstRecord.credit * -1);
    for (qsizetype i = 1; i < lines.size(); ++i)
        removal.removeJournalLine(lines[i].first, lines[i].second);
    bool firstVat = true;
    for (const auto &[key, record] :
         RecordsWithKey(*purchaseVat, PurchaseVatRecord::RegisterProtocolIndex,
                        &PurchaseVatRecord::registerProtocolKey,
                        first.registerNumber + first.protocolNumber)) {
        removal.remove(*purchaseVat, key, firstVat ? plan.firstVatRemove : plan.vatRemove);
        firstVat = false;
    }
    // The supplier's due dates of this document: same number and same date,
    // so a due date of another document that happens to carry the number (one
    // carried from the previous year) stays. Once one of them is paid they
    // all stay: removed and written again they would be open once more.
    QStringList dueKeys;
    for (const auto &[key, due] :
         RecordsWithKey(*supplierDues, SupplierDueRecord::SupplierIndex,
                        &SupplierDueRecord::supplierCode, first.accountCode)) {
        if (ZeroPadded(due.documentRef, 6) == first.documentNumber
            && due.documentDate == first.documentDate) {
            dueKeys.append(key);
            loaded.dueDatesKept = loaded.dueDatesKept || !due.isOpen();
        }
    }
    if (!loaded.dueDatesKept) {
        for (const QString &key : dueKeys)
            removal.remove(*supplierDues, key, plan.dueRemove);
    }
    if (!removal.commit(2024))
        return std::nullopt;
    return loaded;
}

} // namespace Posting

std::optional<LoadedInvoice> OpenPurchaseInvoiceRevision(Session &session,
                                                         const QString &registrationNumber)
{
    RevisionPlan plan;
    plan.kind = &DocumentKinds::PurchaseInvoice;
    plan.sites = RevisionSites;
    plan.supplierRead = 567;
    plan.firstLineRemove = 569;
    plan.lineRemove = 571;
    plan.firstVatRemove = 572;
    plan.vatRemove = 573;
    plan.dueRemove = 574;
    plan.documentWord = QStringLiteral("La fattura");
    return OpenRevision(session, registrationNumber, plan);
}

} // namespace Purchases
