#include "sales/salesdocument.h"

#include "accounts/chart.h"
#include "core/datafiles.h"
#include "core/dates.h"
#include "core/documentimage.h"
#include "core/errorreport.h"
#include "core/memories.h"
#include "core/numbers.h"
#include "core/printedjournal.h"
#include "core/printedregisters.h"
#include "core/records/counterrecord.h"
#include "core/records/duerecords.h"
#include "core/records/journalrecords.h"
#include "core/records/vatrecords.h"
#include "core/registration.h"
#include "core/records/exactlookup.h"
#include "core/session.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/dialogs.h"

#include <memory>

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

const QString ErrorTitle = QStringLiteral("Errore");
const QString AlreadyRegistered = QStringLiteral("Fattura già registrata");

constexpr qint16 OperationRead = 5;
constexpr qint16 AccountFileNumber = 1;

// Where each of the four saves and the two loads report their calls.
const Registration::Sites &saveSites(SalesKind kind, bool revision)
{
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

struct LoadSites {
    qint16 customerRead;
    qint16 firstLineRemove;
    qint16 lineRemove;
    qint16 firstVatRemove;
    qint16 vatRemove;
};
constexpr LoadSites InvoiceLoadSites{594, 596, 598, 599, 600};
constexpr LoadSites CreditNoteLoadSites{538, 540, 542, 543, 544};
constexpr qint16 CustomerDueRemovePosition = 601;
constexpr qint16 CustomerBankDueRemovePosition = 602;

CheckResult checkCustomer(Session &session, const DocumentHeader &header)
{
    if (CheckResult r =
            CheckPartyPresent(header, QStringLiteral("NON E' STATO INSERITO IL CLIENTE")))
        return r;
    const std::optional<ChartEntry> customer = FindAccountByDescription(session, header.party);
    if (!customer || customer->record.kind != AccountKind::Customer)
        return Refusal{QString(), QString(), {DocumentField::Party}};
    return std::nullopt;
}

CheckResult checkNumberPresent(const QString &number, const char *message, DocumentField field)
{
    if (Val(number) != 0)
        return std::nullopt;
    return Refusal{QString::fromUtf8(message), ErrorTitle, {field}};
}

CheckResult checkReference(const DocumentHeader &header)
{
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
    return kind == SalesKind::Invoice ? DocumentKinds::SalesInvoice
                                      : DocumentKinds::CustomerCreditNote;
}

bool DocumentNumberTaken(Session &session, const QString &registerNumber,
                         const QString &documentNumber)
{
    Isam::File salesVat;
    OpenSalesVatFile(session, salesVat);
    const QString key = RegisterDocumentKey(registerNumber, documentNumber);
    SalesVatRecord record;
    const bool taken = ReadExactByIndex(salesVat, SalesVatRecord::RegisterDocumentIndex, &SalesVatRecord::registerDocumentKey, key, record)
        == Isam::StatusOk;
    CloseSalesVatFile(session, salesVat);
    return taken;
}

CheckResult CheckDocumentNumberFree(Session &session, const QString &registerNumber,
                                    const QString &documentNumber)
{
    if (!DocumentNumberTaken(session, registerNumber, documentNumber))
        return std::nullopt;
    return Refusal{AlreadyRegistered, ErrorTitle, {DocumentField::DocumentNumber}};
}

CheckResult CheckSalesDocument(Session &session, SalesKind kind, const VatDocument &doc,
                               bool revision)
{
    const DocumentHeader &header = doc.header;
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
    if (kind == SalesKind::CreditNote) {
        if (CheckResult r = checkReference(header))
            return r;
    }
    if (CheckResult r = CheckBalance(header, doc.rows))
        return r;
    return CheckRows(doc.rows);
}

namespace {

SaveOutcome refusedAt(FieldRef focus)
{
    return {std::nullopt, focus};
}

SaveOutcome refused(const Refusal &refusal)
{
    ShowRefusal(refusal);
    return refusedAt(refusal.focus);
}

// The dates become keys and register fields: a text that is no date would
// corrupt them, whatever the fields let through.
std::optional<SaveOutcome> checkDatesValid(Session &session, SalesKind kind,
                                           const DocumentHeader &header)
{
    QString registrationDate = header.registrationDate;
    if (!ValidateDateInWorkingYear(registrationDate, session))
        return refusedAt({DocumentField::RegistrationDate});
    QString documentDate = header.documentDate;
    if (!ValidateDate(documentDate))
        return refusedAt({DocumentField::DocumentDate});
    // An untyped reference is refused by the checks with its own message.
    if (kind == SalesKind::CreditNote && Val(header.referenceDate) != 0) {
        QString referenceDate = header.referenceDate;
        if (!ValidateDate(referenceDate))
            return refusedAt({DocumentField::ReferenceDate});
    }
    return std::nullopt;
}

SaveOutcome save(Session &session, SalesKind kind, VatDocument &doc, bool revision,
                 bool dueDates)
{
    if (IsBlankDocumentDate(doc.header.documentDate))
        doc.header.documentDate = doc.header.registrationDate;
    if (std::optional<SaveOutcome> invalid = checkDatesValid(session, kind, doc.header))
        return *invalid;
    if (CheckResult printed = CheckJournalOpen(session, doc.header.registrationDate,
                                               JournalChange::Register))
        return refused(*printed);
    if (CheckResult printed =
            CheckRegisterOpen(session, VatRegisterBook::Sales, doc.header.registerNumber,
                              doc.header.registrationDate, JournalChange::Register))
        return refused(*printed);
    if (CheckResult refusal = CheckSalesDocument(session, kind, doc, revision))
        return refused(*refusal);

    const VatDocumentKind &documentKind = DocumentKindOf(kind);
    const auto resolved = ResolveDocument(session, documentKind, doc);
    if (const Refusal *refusal = std::get_if<Refusal>(&resolved))
        return refused(*refusal);
    const ResolvedDocument &final = std::get<ResolvedDocument>(resolved);
    DocumentRegistration records = BuildDocumentRegistration(documentKind, final, false);

    auto registration =
        std::make_unique<Registration>(session, QStringList{}, saveSites(kind, revision));
    if (!registration->isStarted())
        return refusedAt({});
    // Tested again under the journal's lock: another workstation may have
    // registered the number since the field was left. The lock is let go
    // before the box, so nobody waits on it.
    if (DocumentNumberTaken(session, doc.header.registerNumber, doc.header.documentNumber)) {
        registration.reset();
        if (revision)
            return refused({AlreadyRegistered, ErrorTitle, {DocumentField::DocumentNumber}});
        return refused({AlreadyRegistered, QString(), {}});
    }

    Ui::BusyCursor busy;
    for (const JournalLineRecord &line : records.lines)
        registration->addJournalLine(line);
    for (const SalesVatRecord &record : records.salesVat)
        registration->addSalesVat(record);
    for (const EntryRowRecord &row : records.entryRows)
        registration->addEntryRow(row);
    if (dueDates) {
        const DueDateRequest &due = records.dueDates;
        registration->addDueDates(due.partyName, due.amount, due.documentRef, due.documentDate);
    }
    if (!revision) {
        if (kind == SalesKind::Invoice) {
            EntryDefaultsRecord defaults;
            defaults.accountCode = final.accounts.value(doc.rows[0].account).code;
            defaults.vatCode = final.document.rows[0].vatCode;
            registration->storeEntryDefaults(EntryDefaultsKind::SalesInvoice, final.party.code,
                                             defaults);
        }
        registration->rememberDescription(doc.header.description);
    }
    if (!registration->commit(2016))
        return refusedAt({});
    busy.release();
    if (!revision)
        OfferDocumentImage(session, DocumentImageKind::Sales);
    return {registration->number(), {}};
}

} // namespace

SaveOutcome SaveSalesDocument(Session &session, SalesKind kind, VatDocument &doc)
{
    return save(session, kind, doc, false, true);
}

SaveOutcome SaveRevisedSalesDocument(Session &session, SalesKind kind, VatDocument &doc,
                                     bool writeDueDates)
{
    return save(session, kind, doc, true, writeDueDates);
}

namespace {

QString storedDateAsText(const QString &ymd)
{
    return DmyDigitsToDateText(YmdToDmyDigits(ymd));
}

void tellNotRevisable(const QString &why)
{
    Ui::dialogs().beep();
    Ui::dialogs().message(why + QStringLiteral(" Il documento non può essere revisionato: non è "
                                               "stato cancellato nulla."),
                          QStringLiteral("Attenzione"), Ui::Icon::Exclamation);
}

VatDocument documentOf(SalesKind kind, const JournalLineRecord &first, const QString &customer)
{
    VatDocument doc;
    DocumentHeader &h = doc.header;
    h.registrationDate = storedDateAsText(first.registrationDate);
    h.registerNumber = first.registerNumber;
    h.documentNumber = FormatNumber(Val(first.documentNumber), QStringLiteral("######"));
    h.documentDate = storedDateAsText(first.documentDate);
    h.description = first.description;
    h.party = customer;
    if (kind == SalesKind::Invoice) {
        h.total = first.debit;
    } else {
        // The customer line's open item: code (5), credited invoice's date
        // "yyyymmdd" (8) and number padded to 6.
        h.total = first.credit;
        h.referenceNumber = FormatNumber(Val(first.openItemKey.mid(13, 6)),
                                         QStringLiteral("######"));
        h.referenceDate = storedDateAsText(first.openItemKey.mid(5, 8));
    }
    return doc;
}

} // namespace

std::optional<LoadedSalesDocument> OpenSalesDocumentRevision(Session &session, SalesKind kind,
                                                             const QString &registrationNumber)
{
    const LoadSites &at = kind == SalesKind::Invoice ? InvoiceLoadSites : CreditNoteLoadSites;
    const VatDocumentKind &documentKind = DocumentKindOf(kind);

    // One registration takes the document out: it holds the journal counter's
    // lock while the document is read again and removed, so no other
    // workstation removes it twice, and it commits the removal whole.
    Registration::Sites sites = saveSites(kind, true);
    sites.lineRemove = at.lineRemove;
    Registration removal(session, {}, sites);
    if (!removal.isStarted())
        return std::nullopt;
    Isam::File *journal = removal.journal();
    Isam::File *entryRowsFile = removal.entryRows();
    Isam::File *salesVat = removal.open(QStringLiteral("iv"), 2017);
    Isam::File *customerDues = removal.open(QStringLiteral("sd"), 2018);
    Isam::File *bankDues = removal.open(QStringLiteral("st"), 2019);
    if (!journal || !entryRowsFile || !salesVat || !customerDues || !bankDues)
        return std::nullopt;

    const auto lines = RecordsWithKey(*journal, JournalLineRecord::RegistrationNumberIndex,
                                      &JournalLineRecord::registrationNumber, registrationNumber);
    if (lines.isEmpty() || lines.first().second.entryKind != documentKind.entryKind) {
        removal.fail();
        TellRegistrationGone(registrationNumber);
        return std::nullopt;
    }
    const JournalLineRecord &first = lines.first().second;
    if (CheckResult printed =
            CheckJournalOpen(session, storedDateAsText(first.registrationDate),
                             JournalChange::Revise)) {
        removal.fail();
        ShowRefusal(*printed);
        return std::nullopt;
    }
    if (CheckResult printed =
            CheckRegisterOpen(session, VatRegisterBook::Sales, first.registerNumber,
                              storedDateAsText(first.registrationDate), JournalChange::Revise)) {
        removal.fail();
        ShowRefusal(*printed);
        return std::nullopt;
    }
    const std::optional<ChartEntry> customer = ReadAccount(session, first.accountCode);
    if (!customer) {
        ReportFileError(session, OperationRead, AccountFileNumber, at.customerRead);
        removal.fail();
        tellNotRevisable(QStringLiteral("Il cliente della registrazione non risulta più nel "
                                        "piano dei conti."));
        return std::nullopt;
    }

    VatDocument doc = documentOf(kind, first, customer->record.description);
    doc.rows = RowsFromEntryRows(RecordsWithKey(*entryRowsFile, EntryRowRecord::RegistrationNumberIndex,
                                       &EntryRowRecord::registrationNumber,
                                       registrationNumber));

    // Whatever the save will need must still be there before anything goes.
    const auto resolved = ResolveDocument(session, documentKind, doc);
    if (const Refusal *refusal = std::get_if<Refusal>(&resolved)) {
        removal.fail();
        tellNotRevisable(refusal->text.isEmpty()
                             ? QStringLiteral("Il cliente non è più tra i clienti.")
                             : refusal->text.section(QLatin1Char(':'), 0, 0) + QLatin1Char('.'));
        return std::nullopt;
    }

    // The first line's removal is reported at a position of its own.
    const auto &[firstKey, firstRecord] = lines.first();
    if (removal.remove(*journal, firstKey, at.firstLineRemove))
        removal.postToTotals(firstRecord.accountCode, firstRecord.debit * -1,
                             firstRecord.credit * -1);
    for (qsizetype i = 1; i < lines.size(); ++i)
        removal.removeJournalLine(lines[i].first, lines[i].second);

    const QString documentRef = RegisterDocumentKey(first.registerNumber, first.documentNumber);
    bool firstVat = true;
    for (const auto &[key, record] :
         RecordsWithKey(*salesVat, SalesVatRecord::RegisterDocumentIndex,
                        &SalesVatRecord::registerDocumentKey, documentRef)) {
        removal.remove(*salesVat, key, firstVat ? at.firstVatRemove : at.vatRemove);
        firstVat = false;
    }
    // The customer's due dates of this document: same reference and same
    // date, so a due date of another document carrying the reference (one
    // carried from the previous year) stays. Once one of them is collected
    // they all stay: removed and written again they would be open once more.
    LoadedSalesDocument loaded{std::move(doc), false};
    QStringList dueKeys;
    for (const auto &[key, due] :
         RecordsWithKey(*customerDues, CustomerDueRecord::CustomerIndex,
                        &CustomerDueRecord::customerCode, first.accountCode)) {
        if (due.documentRef == documentRef && due.documentDate == first.documentDate) {
            dueKeys.append(key);
            loaded.dueDatesKept = loaded.dueDatesKept || !due.isOpen();
        }
    }
    QStringList bankDueKeys;
    for (const auto &[key, due] :
         RecordsWithKey(*bankDues, CustomerBankDueRecord::CustomerIndex,
                        &CustomerBankDueRecord::customerCode, first.accountCode)) {
        if (due.documentRef == documentRef && due.documentDate == first.documentDate)
            bankDueKeys.append(key);
    }
    if (!loaded.dueDatesKept) {
        for (const QString &key : dueKeys)
            removal.remove(*customerDues, key, CustomerDueRemovePosition);
        for (const QString &key : bankDueKeys)
            removal.remove(*bankDues, key, CustomerBankDueRemovePosition);
    }
    if (!removal.commit(2020))
        return std::nullopt;
    return loaded;
}

} // namespace Sales
