#include "sales/salesdocument.h"

#include "accounts/chart.h"
#include "core/counters.h"
#include "core/datafiles.h"
#include "core/dates.h"
#include "core/documentimage.h"
#include "core/duedates.h"
#include "core/errorreport.h"
#include "core/memories.h"
#include "core/numbers.h"
#include "core/records/counterrecord.h"
#include "core/records/duerecords.h"
#include "core/records/journalrecords.h"
#include "core/records/vatrecords.h"
#include "core/session.h"
#include "journal/genericrevision.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/dialogs.h"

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

constexpr qint16 OperationUnlock = 1;
constexpr qint16 OperationRead = 5;
constexpr qint16 OperationDelete = 6;
constexpr qint16 AccountFileNumber = 1;
constexpr qint16 JournalFileNumber = 8;
constexpr qint16 SalesVatFileNumber = 5;
constexpr qint16 CustomerDueFileNumber = 17;
constexpr qint16 CustomerBankDueFileNumber = 18;

// Where each of the four saves and the two loads report their calls.
struct SaveSites {
    WriteSites write;
    qint16 unlock;
};
constexpr SaveSites InvoiceEntrySites{{233, 238, 239, 241, 244, 245, 246, 247, 248, 249}, 251};
constexpr SaveSites CreditNoteEntrySites{{303, 307, 308, 310, 314, 315, 316, 317, 318, 319}, 320};
constexpr SaveSites InvoiceRevisionSites{{575, 579, 580, 582, 586, 587, 588, 589, 590, 591}, 592};
constexpr SaveSites CreditNoteRevisionSites{{519, 523, 524, 526, 530, 531, 532, 533, 534, 535},
                                            536};

struct LoadSites {
    qint16 headerRead;
    qint16 customerRead;
    Journal::ReversalPositions reversal;
    qint16 firstVatDelete;
    qint16 laterVatDelete;
};
constexpr LoadSites InvoiceLoadSites{593, 594, {0, 596, 0, 598}, 599, 600};
constexpr LoadSites CreditNoteLoadSites{537, 538, {0, 540, 0, 542}, 543, 544};
constexpr qint16 CustomerDueDeletePosition = 601;
constexpr qint16 CustomerBankDueDeletePosition = 602;

const SaveSites &saveSites(SalesKind kind, bool revision)
{
    if (kind == SalesKind::Invoice)
        return revision ? InvoiceRevisionSites : InvoiceEntrySites;
    return revision ? CreditNoteRevisionSites : CreditNoteEntrySites;
}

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
    const Isam::Status status = ReadRecord(salesVat, SalesVatRecord::RegisterDocumentIndex,
                                           Isam::GetOperation::Equal, key, record);
    // A get-equal also finds a longer key that begins with this one.
    const bool taken = status == Isam::StatusOk && record.registerDocumentKey == key;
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
    if (CheckResult printed = CheckJournalNotPrinted(session, doc.header.registrationDate))
        return refused(*printed);
    if (CheckResult refusal = CheckSalesDocument(session, kind, doc, revision))
        return refused(*refusal);

    const VatDocumentKind &documentKind = DocumentKindOf(kind);
    const auto resolved = ResolveDocument(session, documentKind, doc);
    if (const Refusal *refusal = std::get_if<Refusal>(&resolved))
        return refused(*refusal);
    const ResolvedDocument &final = std::get<ResolvedDocument>(resolved);
    DocumentRegistration registration = BuildDocumentRegistration(documentKind, final, false);

    const SaveSites &at = saveSites(kind, revision);
    Ui::BusyCursor busy;
    CounterLock lock(session, QString(CounterName::JournalLines));
    if (!lock.isHeld()) {
        busy.release();
        return refused({QStringLiteral("Non è stato possibile riservare il contatore della prima "
                                       "nota: la registrazione non è stata effettuata."),
                        ErrorTitle, {}});
    }
    // Tested again under the lock: another workstation may have registered
    // the number since the field was left. Nobody waits on the box.
    if (DocumentNumberTaken(session, doc.header.registerNumber, doc.header.documentNumber)) {
        lock.release();
        busy.release();
        if (revision)
            return refused({AlreadyRegistered, ErrorTitle, {DocumentField::DocumentNumber}});
        return refused({AlreadyRegistered, QString(), {}});
    }
    const qint32 number = WriteDocumentRegistration(session, registration, at.write);
    lock.release();
    ReportFileError(session, OperationUnlock, AccountFileNumber, at.unlock);

    if (dueDates) {
        const DueDateRequest &due = registration.dueDates;
        GenerateDueDates(session, due.partyName, due.amount, due.documentRef, due.documentDate);
    }
    if (!revision) {
        if (kind == SalesKind::Invoice) {
            EntryDefaultsRecord defaults;
            defaults.accountCode = final.accounts.value(doc.rows[0].account).code;
            defaults.vatCode = doc.rows[0].vatCode;
            StoreEntryDefaults(session, EntryDefaultsKind::SalesInvoice, final.party.code,
                               defaults);
        }
        RememberDescription(session, doc.header.description);
    }
    busy.release();
    if (!revision)
        OfferDocumentImage(session, DocumentImageKind::Sales);
    return {number, {}};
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

void deleteVatRecords(Session &session, const QString &registerDocumentKey,
                      const LoadSites &at)
{
    Isam::File file;
    OpenSalesVatFile(session, file);
    SalesVatRecord record;
    QString key;
    bool first = true;
    Isam::Status status = ReadRecord(file, SalesVatRecord::RegisterDocumentIndex,
                                     Isam::GetOperation::Equal, registerDocumentKey, record, &key);
    while (status == Isam::StatusOk && record.registerDocumentKey == registerDocumentKey) {
        session.lastIsamStatus = file.remove(key);
        ReportFileError(session, OperationDelete, SalesVatFileNumber,
                        first ? at.firstVatDelete : at.laterVatDelete);
        first = false;
        status = ReadRecord(file, SalesVatRecord::RegisterDocumentIndex,
                            Isam::GetOperation::Next, QString(), record, &key);
    }
    file.flush();
    CloseSalesVatFile(session, file);
}

// The customer's due dates of this document in "sd" or "st": same reference
// (register and number) and same document date, so a due date of another
// document carrying the reference (one carried from the previous year) stays.
using FileProcedure = Isam::Status (*)(Session &, Isam::File &);

template <class Due>
void deleteDueDates(Session &session, FileProcedure open, FileProcedure close,
                    const QString &customerCode, const QString &documentRef,
                    const QString &documentDate, qint16 fileNumber, qint16 position)
{
    Isam::File file;
    open(session, file);
    Due due;
    QString key;
    Isam::Status status = ReadRecord(file, Due::CustomerIndex, Isam::GetOperation::Equal,
                                     customerCode, due, &key);
    while (status == Isam::StatusOk && due.customerCode == customerCode) {
        if (due.documentRef == documentRef && due.documentDate == documentDate) {
            session.lastIsamStatus = file.remove(key);
            ReportFileError(session, OperationDelete, fileNumber, position);
        }
        status = ReadRecord(file, Due::CustomerIndex, Isam::GetOperation::Next, QString(), due,
                            &key);
    }
    file.flush();
    close(session, file);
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

std::optional<VatDocument> OpenSalesDocumentRevision(Session &session, SalesKind kind,
                                                     const QString &registrationNumber)
{
    const LoadSites &at = kind == SalesKind::Invoice ? InvoiceLoadSites : CreditNoteLoadSites;
    const VatDocumentKind &documentKind = DocumentKindOf(kind);

    // Under the journal counter's lock no other workstation revises or
    // numbers this registration while it is read and taken out.
    CounterLock lock(session, QString(CounterName::JournalLines));
    Isam::File journal;
    OpenJournalFile(session, journal);
    JournalLineRecord first;
    session.lastIsamStatus = ReadRecord(journal, JournalLineRecord::RegistrationNumberIndex,
                                        Isam::GetOperation::Equal, registrationNumber, first);
    const bool found = session.lastIsamStatus == Isam::StatusOk
        && first.registrationNumber == registrationNumber
        && first.entryKind == documentKind.entryKind;
    if (!found || !lock.isHeld()) {
        if (session.lastIsamStatus != Isam::StatusNotFound)
            ReportFileError(session, OperationRead, JournalFileNumber, at.headerRead);
        CloseJournalFile(session, journal);
        TellRegistrationGone(registrationNumber);
        return std::nullopt;
    }

    const std::optional<ChartEntry> customer = ReadAccount(session, first.accountCode);
    if (!customer) {
        ReportFileError(session, OperationRead, AccountFileNumber, at.customerRead);
        CloseJournalFile(session, journal);
        tellNotRevisable(QStringLiteral("Il cliente della registrazione non risulta più nel "
                                        "piano dei conti."));
        return std::nullopt;
    }
    if (CheckResult printed =
            CheckJournalNotPrinted(session, storedDateAsText(first.registrationDate))) {
        CloseJournalFile(session, journal);
        ShowRefusal(*printed);
        return std::nullopt;
    }

    VatDocument doc = documentOf(kind, first, customer->record.description);
    doc.rows = ReadEntryRows(session, registrationNumber);

    // Whatever the save will need must still be there before anything goes.
    const auto resolved = ResolveDocument(session, documentKind, doc);
    if (const Refusal *refusal = std::get_if<Refusal>(&resolved)) {
        CloseJournalFile(session, journal);
        tellNotRevisable(refusal->text.isEmpty()
                             ? QStringLiteral("Il cliente non è più tra i clienti.")
                             : refusal->text.section(QLatin1Char(':'), 0, 0) + QLatin1Char('.'));
        return std::nullopt;
    }

    Journal::ReverseAndDeleteRegistration(session, journal, registrationNumber, at.reversal);
    CloseJournalFile(session, journal);
    const QString documentRef = RegisterDocumentKey(first.registerNumber, first.documentNumber);
    deleteVatRecords(session, documentRef, at);
    deleteDueDates<CustomerDueRecord>(session, &OpenCustomerDueFile, &CloseCustomerDueFile,
                                      first.accountCode, documentRef, first.documentDate,
                                      CustomerDueFileNumber, CustomerDueDeletePosition);
    deleteDueDates<CustomerBankDueRecord>(session, &OpenCustomerBankDueFile,
                                          &CloseCustomerBankDueFile, first.accountCode,
                                          documentRef, first.documentDate,
                                          CustomerBankDueFileNumber,
                                          CustomerBankDueDeletePosition);
    return doc;
}

} // namespace Sales
