#include "receipts/dailyreceipts.h"

#include "accounts/chart.h"
#include "core/counters.h"
#include "core/datafiles.h"
#include "core/dates.h"
#include "core/errorreport.h"
#include "core/memories.h"
#include "core/numbers.h"
#include "core/printedjournal.h"
#include "core/records/counterrecord.h"
#include "core/records/journalrecords.h"
#include "core/records/memoryrecords.h"
#include "core/records/vatrecords.h"
#include "core/registration.h"
#include "core/records/exactlookup.h"
#include "core/session.h"
#include "documents/documentposting.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/dialogs.h"

#include <memory>

namespace Receipts {

using namespace Documents;

namespace {

constexpr qint16 NumberProposalPosition = 274;
constexpr qint32 HighestNumber = 99999;
const QString ErrorTitle = QStringLiteral("Errore");

Refusal errorAt(const QString &text, DocumentField field, const QString &title = ErrorTitle)
{
    return Refusal{text, title, {field}};
}

} // namespace

QString ReceiptsCounterKey(const QString &registerNumber)
{
    const int digit = registerNumber.toInt();
    return CounterName::DailyReceipts(registerNumber.size() == 1 && digit >= 1 && digit <= 9
                                          ? digit
                                          : 1);
}

NumberProposal ProposeReceiptsNumber(Session &session, const QString &registerNumber)
{
    return ProposeNumber(session, ReceiptsCounterKey(registerNumber), NumberProposalPosition);
}

bool ReceiptsNumberTaken(Session &session, const QString &registerNumber, const QString &number)
{
    Isam::File receiptsVat;
    OpenReceiptsVatFile(session, receiptsVat);
    const QString key = RegisterDocumentKey(registerNumber, number);
    ReceiptsVatRecord record;
    const bool taken = ReadExactByIndex(receiptsVat, ReceiptsVatRecord::RegisterDocumentIndex, &ReceiptsVatRecord::registerDocumentKey, key, record)
        == Isam::StatusOk;
    CloseReceiptsVatFile(session, receiptsVat);
    return taken;
}

const RegisterNumbering &ReceiptsNumbering()
{
    static const RegisterNumbering numbering{
        &ReceiptsCounterKey, &ReceiptsNumberTaken, HighestNumber,
        QStringLiteral("Un'altra registrazione è stata nel frattempo effettuata con il numero di "
                       "documento inserito. Si vuole effettuare la registrazione con il primo "
                       "numero successivo disponibile ?"),
        QStringLiteral("Non ci sono numeri di documento liberi dopo quello inserito."),
        DocumentField::DocumentNumber};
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
    if (!ReceiptsNumberTaken(session, registerNumber, number))
        return std::nullopt;
    return errorAt(QStringLiteral("Documento già registrato"), DocumentField::DocumentNumber);
}

CheckResult CheckDailyReceipts(Session &session, const VatDocument &doc, SaveUse use)
{
    const DocumentHeader &h = doc.header;
    if (use == SaveUse::NewReceipts) {
        if (CheckResult r = CheckDateOrder(h)) {
            r->focus = {};
            return r;
        }
    }
    // The register is a key of the VAT register: no register, no receipts.
    const int registerDigit = int(Val(h.registerNumber));
    if (registerDigit < 1 || registerDigit > 9 || h.registerNumber.trimmed().size() != 1)
        return Refusal{QString(), QString(), {DocumentField::Register}};
    if (Val(h.documentNumber) == 0)
        return errorAt(QStringLiteral("NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO"),
                       DocumentField::DocumentNumber);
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
std::optional<SaveOutcome> checkDatesValid(Session &session, const DocumentHeader &header)
{
    QString registrationDate = header.registrationDate;
    if (!ValidateDateInWorkingYear(registrationDate, session))
        return refusedAt({DocumentField::RegistrationDate});
    QString documentDate = header.documentDate;
    if (!ValidateDateInWorkingYear(documentDate, session))
        return refusedAt({DocumentField::DocumentDate});
    return std::nullopt;
}

// The sub-account and every counter-account and VAT code, found before any
// lock: nothing is posted under a stale or missing code.
std::variant<ResolvedDocument, Refusal> resolve(Session &session, const VatDocument &doc)
{
    auto resolved = ResolveDocument(session, DocumentKinds::DailyReceipts, doc);
    if (Refusal *refusal = std::get_if<Refusal>(&resolved); refusal && refusal->text.isEmpty()) {
        *refusal = errorAt(QStringLiteral("Il sottoconto \"%1\" non risulta registrato: la "
                                          "registrazione non è stata effettuata.")
                               .arg(doc.header.party.trimmed()),
                           DocumentField::Party);
    }
    return resolved;
}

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
    if (IsBlankDocumentDate(doc.header.documentDate))
        doc.header.documentDate = doc.header.registrationDate;
    if (std::optional<SaveOutcome> invalid = checkDatesValid(session, doc.header))
        return *invalid;
    if (CheckResult printed = CheckJournalOpen(session, doc.header.registrationDate,
                                                 entry ? JournalChange::Register
                                                     : JournalChange::Revise))
        return refused(*printed);
    if (CheckResult refusal = CheckDailyReceipts(session, doc, use))
        return refused(*refusal);
    const auto resolved = resolve(session, doc);
    if (const Refusal *refusal = std::get_if<Refusal>(&resolved))
        return refused(*refusal);

    std::unique_ptr<Registration> registration;
    if (!StartWithFreeNumber(session, ReceiptsNumbering(), doc.header.registerNumber,
                             doc.header.documentNumber, entry ? EntrySites : RevisionSites,
                             registration))
        return refusedAt({DocumentField::DocumentNumber});

    ResolvedDocument final = std::get<ResolvedDocument>(resolved);
    final.document.header.documentNumber = doc.header.documentNumber;
    DocumentRegistration records = BuildDocumentRegistration(DocumentKinds::DailyReceipts, final,
                                                             false);

    Ui::BusyCursor busy;
    for (const JournalLineRecord &line : std::as_const(records.lines))
        registration->addJournalLine(line);
    for (const ReceiptsVatRecord &record : std::as_const(records.receiptsVat))
        registration->addReceiptsVat(record);
    for (const EntryRowRecord &row : std::as_const(records.entryRows))
        registration->addEntryRow(row);
    if (entry) {
        RaiseCounter(*registration, ReceiptsCounterKey(doc.header.registerNumber),
                     qint32(Val(doc.header.documentNumber)), ReceiptsCounterWritePosition);
        EntryDefaultsRecord defaults;
        defaults.accountCode = final.accounts.value(doc.rows[0].account).code;
        defaults.vatCode = final.document.rows[0].vatCode;
        defaults.partyCode = final.party.code;
        registration->storeEntryDefaults(EntryDefaultsKind::DailyReceipts,
                                         QString(DailyReceiptsDefaultsParty), defaults);
        registration->rememberDescription(doc.header.description);
    }
    if (!registration->commit(2027))
        return refusedAt({});
    return {registration->number(), {}};
}

std::optional<ReceiptsDefaults> LoadReceiptsDefaults(Session &session)
{
    const std::optional<EntryDefaultsRecord> stored =
        ReadEntryDefaults(session, EntryDefaultsKind::DailyReceipts,
                          QString(DailyReceiptsDefaultsParty));
    if (!stored)
        return std::nullopt;
    auto description = [&](const QString &code) {
        const std::optional<ChartEntry> entry = ReadAccount(session, code);
        return entry ? entry->record.description : QString();
    };
    return ReceiptsDefaults{description(stored->partyCode), description(stored->accountCode),
                            stored->vatCode};
}

namespace {

constexpr qint16 FirstLineRemovePosition = 513;
constexpr qint16 LineRemovePosition = 515;
constexpr qint16 FirstVatRemovePosition = 516;
constexpr qint16 VatRemovePosition = 517;
constexpr qint16 AccountReadPosition = 511;
constexpr qint16 OperationRead = 5;
constexpr qint16 AccountFileNumber = 1;

void tellNotRevisable(const QString &why)
{
    Ui::dialogs().beep();
    Ui::dialogs().message(why + QStringLiteral(" Il corrispettivo non può essere revisionato: "
                                               "non è stato cancellato nulla."),
                          QStringLiteral("Attenzione"), Ui::Icon::Exclamation);
}

QString storedDateAsText(const QString &ymd)
{
    return DmyDigitsToDateText(YmdToDmyDigits(ymd));
}

} // namespace

std::optional<VatDocument> OpenDailyReceiptsRevision(Session &session,
                                                     const QString &registrationNumber)
{
    // One registration takes the receipts out: it holds the journal counter's
    // lock while they are read again and removed, so no other workstation
    // removes them twice or posts in between, and it commits the removal whole.
    Registration::Sites sites = RevisionSites;
    sites.lineRemove = LineRemovePosition;
    Registration removal(session, {}, sites);
    if (!removal.isStarted())
        return std::nullopt;
    Isam::File *journal = removal.journal();
    Isam::File *entryRowsFile = removal.entryRows();
    Isam::File *receiptsVat = removal.open(QStringLiteral("ic"), 2028);
    if (!journal || !entryRowsFile || !receiptsVat)
        return std::nullopt;

    const auto lines = RecordsWithKey(*journal, JournalLineRecord::RegistrationNumberIndex,
                                      &JournalLineRecord::registrationNumber, registrationNumber);
    if (lines.isEmpty() || lines.first().second.entryKind != EntryKind::DailyReceiptsEntry) {
        removal.fail();
        Ui::dialogs().beep();
        Ui::dialogs().message(QStringLiteral("La registrazione n. %1 non risulta più in prima "
                                             "nota: non è stato cancellato nulla.")
                                  .arg(registrationNumber),
                              QStringLiteral("Attenzione"), Ui::Icon::Exclamation);
        return std::nullopt;
    }
    const JournalLineRecord &first = lines.first().second;
    const QString registrationDate = storedDateAsText(first.registrationDate);
    if (CheckResult printed = CheckJournalOpen(session, registrationDate, JournalChange::Revise)) {
        removal.fail();
        ShowRefusal(*printed);
        return std::nullopt;
    }
    const std::optional<ChartEntry> account = ReadAccount(session, first.accountCode);
    if (!account) {
        ReportFileError(session, OperationRead, AccountFileNumber, AccountReadPosition);
        removal.fail();
        tellNotRevisable(QStringLiteral("Il sottoconto della registrazione non risulta più nel "
                                        "piano dei conti."));
        return std::nullopt;
    }

    VatDocument doc;
    DocumentHeader &h = doc.header;
    h.registrationDate = registrationDate;
    h.registerNumber = first.registerNumber;
    h.documentNumber = FormatNumber(Val(first.documentNumber), QStringLiteral("######"));
    h.documentDate = storedDateAsText(first.documentDate);
    h.description = first.description;
    h.party = account->record.description;
    h.total = first.debit;
    doc.rows = RowsFromEntryRows(RecordsWithKey(*entryRowsFile,
                                                EntryRowRecord::RegistrationNumberIndex,
                                                &EntryRowRecord::registrationNumber,
                                                registrationNumber));

    // Whatever the save will need must still be there before anything goes.
    const auto resolved = resolve(session, doc);
    if (const Refusal *refusal = std::get_if<Refusal>(&resolved)) {
        removal.fail();
        tellNotRevisable(refusal->text.section(QLatin1Char(':'), 0, 0) + QLatin1Char('.'));
        return std::nullopt;
    }

    // The first line's removal is reported at a position of its own.
    const auto &[firstKey, firstRecord] = lines.first();
    if (removal.remove(*journal, firstKey, FirstLineRemovePosition))
        removal.postToTotals(firstRecord.accountCode, firstRecord.debit * -1,
                             firstRecord.credit * -1);
    for (qsizetype i = 1; i < lines.size(); ++i)
        removal.removeJournalLine(lines[i].first, lines[i].second);
    // Every VAT record of the receipts, one per VAT code, whatever its month.
    bool firstVat = true;
    const QString vatKey = first.registerNumber + first.documentNumber.right(5);
    for (const auto &[key, record] :
         RecordsWithKey(*receiptsVat, ReceiptsVatRecord::RegisterDocumentIndex,
                        &ReceiptsVatRecord::registerDocumentKey, vatKey)) {
        removal.remove(*receiptsVat, key, firstVat ? FirstVatRemovePosition : VatRemovePosition);
        firstVat = false;
    }
    if (!removal.commit(2029))
        return std::nullopt;
    return doc;
}

} // namespace Receipts
