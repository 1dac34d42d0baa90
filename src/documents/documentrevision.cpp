#include "documents/documentrevision.h"

#include "accounts/chart.h"
#include "core/dates.h"
#include "core/duedates.h"
#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/printedjournal.h"
#include "core/records/duerecords.h"
#include "core/records/journalrecords.h"
#include "core/records/vatrecords.h"
#include "core/refusal.h"
#include "core/session.h"
#include "documents/documentchecks.h"
#include "platform/ui/dialogs.h"

namespace Documents {
namespace {

constexpr qint16 OperationRead = 5;
constexpr qint16 AccountFileNumber = 1;

QString storedDateAsText(const QString &ymd)
{
    return DmyDigitsToDateText(YmdToDmyDigits(ymd));
}

void tellNotRevisable(const RevisionPlan &plan, const QString &why)
{
    Ui::dialogs().beep();
    Ui::dialogs().message(why + QLatin1Char(' ') + plan.notRevisable, QStringLiteral("Attenzione"),
                          Ui::Icon::Exclamation);
}

// The header as the save wrote it, from the registration's first line.
DocumentHeader headerOf(const RevisionPlan &plan, const JournalLineRecord &first,
                        const QString &partyName)
{
    DocumentHeader h;
    h.registrationDate = storedDateAsText(first.registrationDate);
    h.registerNumber = first.registerNumber;
    h.documentNumber = FormatNumber(Val(first.documentNumber), QStringLiteral("######"));
    h.documentDate = storedDateAsText(first.documentDate);
    h.description = first.description;
    if (plan.protocolShown)
        h.protocolNumber = FormatNumber(Val(first.protocolNumber), QStringLiteral("#####"));
    h.party = partyName;
    h.total = plan.kind->partySide == PartySide::Credit ? first.credit : first.debit;
    // A credit note's party line keeps the invoice credited in its open item:
    // the party's code (5), the invoice's date "yyyymmdd" (8) and number (6).
    if (plan.kind->creditNote) {
        h.referenceNumber = FormatNumber(Val(first.openItemKey.mid(13, 6)),
                                         QStringLiteral("######"));
        h.referenceDate = storedDateAsText(first.openItemKey.mid(5, 8));
    }
    return h;
}

// The files a removal of the kind's register opens beside the journal and
// the entry rows.
struct RevisionFiles {
    Isam::File *vat = nullptr;
    Isam::File *dues = nullptr;
    Isam::File *bankDues = nullptr;
};

RevisionFiles openFiles(Registration &removal, const RevisionPlan &plan)
{
    RevisionFiles files;
    switch (plan.kind->vatRegister) {
    case VatRegister::Purchases:
        files.vat = removal.open(QStringLiteral("ia"), plan.vatFileOpen);
        files.dues = removal.open(QStringLiteral("sf"), plan.dueFileOpen);
        break;
    case VatRegister::Sales:
        files.vat = removal.open(QStringLiteral("iv"), plan.vatFileOpen);
        files.dues = removal.open(QStringLiteral("sd"), plan.dueFileOpen);
        files.bankDues = removal.open(QStringLiteral("st"), plan.bankDueFileOpen);
        break;
    case VatRegister::Receipts:
        files.vat = removal.open(QStringLiteral("ic"), plan.vatFileOpen);
        break;
    }
    return files;
}

bool allOpen(const RevisionFiles &files, const RevisionPlan &plan)
{
    switch (plan.kind->vatRegister) {
    case VatRegister::Purchases: return files.vat && files.dues;
    case VatRegister::Sales: return files.vat && files.dues && files.bankDues;
    case VatRegister::Receipts: break;
    }
    return files.vat;
}

// Removes the records and answers the rate each code was registered with.
template <class R>
QHash<QString, double> removeVatRecords(Registration &removal, const RevisionPlan &plan,
                                        Isam::File &file, int index, QString R::*field,
                                        const QString &key)
{
    QHash<QString, double> rates;
    bool firstVat = true;
    for (const auto &[recordKey, record] : RecordsWithKey(file, index, field, key)) {
        rates.insert(record.vatCode, Val(record.rateText));
        removal.remove(file, recordKey, firstVat ? plan.at.firstVatRemove : plan.at.vatRemove);
        firstVat = false;
    }
    return rates;
}

// Every VAT record of the document, one per VAT code, whatever its month; the
// rates they hold are those its rows were registered with.
QHash<QString, double> removeVat(Registration &removal, const RevisionPlan &plan,
                                 Isam::File &file, const JournalLineRecord &first)
{
    switch (plan.kind->vatRegister) {
    case VatRegister::Purchases:
        return removeVatRecords(removal, plan, file, PurchaseVatRecord::RegisterProtocolIndex,
                                &PurchaseVatRecord::registerProtocolKey,
                                first.registerNumber + first.protocolNumber);
    case VatRegister::Sales:
        return removeVatRecords(removal, plan, file, SalesVatRecord::RegisterDocumentIndex,
                                &SalesVatRecord::registerDocumentKey,
                                RegisterDocumentKey(first.registerNumber, first.documentNumber));
    case VatRegister::Receipts:
        break;
    }
    return removeVatRecords(removal, plan, file, ReceiptsVatRecord::RegisterDocumentIndex,
                            &ReceiptsVatRecord::registerDocumentKey,
                            first.registerNumber + first.documentNumber.right(5));
}

// The keys of the party's due dates of this document.
struct FoundDues {
    QStringList keys;
    bool settled = false;  // one of them paid or collected
};

template <class R, class Same>
FoundDues duesOf(Isam::File &file, int index, QString R::*partyField,
                    const QString &partyCode, Same sameDocument)
{
    FoundDues dues;
    for (const auto &[key, due] : RecordsWithKey(file, index, partyField, partyCode)) {
        if (!sameDocument(due))
            continue;
        dues.keys.append(key);
        if constexpr (requires { due.isOpen(); })
            dues.settled = dues.settled || !due.isOpen();
    }
    return dues;
}

// The party's due dates of this document: same reference and same date, so
// a due date of another document carrying the reference (one carried from the
// previous year) stays. Once one of them is settled they all stay: removed
// and written again they would be open once more. Answers whether they stay.
bool removeDues(Registration &removal, const RevisionPlan &plan, const RevisionFiles &files,
                const JournalLineRecord &first)
{
    if (!files.dues)
        return false;
    const QString &code = first.accountCode;
    if (plan.kind->vatRegister == VatRegister::Purchases) {
        const FoundDues dues = duesOf(
            *files.dues, SupplierDueRecord::SupplierIndex, &SupplierDueRecord::supplierCode,
            code, [&](const SupplierDueRecord &due) {
                return IsDueOfDocument(QStringLiteral("sf"), due.documentRef, due.documentDate,
                                       first.documentNumber, first.documentDate);
            });
        if (!dues.settled) {
            for (const QString &key : dues.keys)
                removal.remove(*files.dues, key, plan.dueRemove);
        }
        return dues.settled;
    }
    const QString documentRef = RegisterDocumentKey(first.registerNumber, first.documentNumber);
    auto sameDocument = [&](const auto &due) {
        return IsDueOfDocument(QStringLiteral("sd"), due.documentRef, due.documentDate,
                               documentRef, first.documentDate);
    };
    const FoundDues dues = duesOf(*files.dues, CustomerDueRecord::CustomerIndex,
                                     &CustomerDueRecord::customerCode, code, sameDocument);
    const FoundDues bankDues =
        duesOf(*files.bankDues, CustomerBankDueRecord::CustomerIndex,
               &CustomerBankDueRecord::customerCode, code, sameDocument);
    if (!dues.settled) {
        for (const QString &key : dues.keys)
            removal.remove(*files.dues, key, plan.dueRemove);
        for (const QString &key : bankDues.keys)
            removal.remove(*files.bankDues, key, plan.bankDueRemove);
    }
    return dues.settled;
}

} // namespace

std::optional<LoadedDocument> OpenRevision(Session &session, const RevisionPlan &plan,
                                           const QString &registrationNumber)
{
    // One registration takes the document out: it holds the journal counter's
    // lock while the document is read again and removed, so no other
    // workstation removes it twice or posts in between, and it commits the
    // removal whole.
    Registration::Sites sites = plan.sites;
    sites.lineRemove = plan.at.lineRemove;
    Registration removal(session, {}, sites);
    if (!removal.isStarted())
        return std::nullopt;
    Isam::File *journal = removal.journal();
    Isam::File *entryRowsFile = removal.entryRows();
    const RevisionFiles files = openFiles(removal, plan);
    if (!journal || !entryRowsFile || !allOpen(files, plan))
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
    CheckResult printed = CheckJournalOpen(session, registrationDate, JournalChange::Revise);
    if (!printed && plan.registerBook)
        printed = CheckRegisterOpen(session, *plan.registerBook, first.registerNumber,
                                    registrationDate, JournalChange::Revise);
    if (printed) {
        removal.fail();
        ShowRefusal(*printed);
        return std::nullopt;
    }
    ChartIndexCursor chart(session, Isam::PrimaryKey);
    const std::optional<ChartEntry> party = chart.seek(first.accountCode);
    if (!party) {
        ReportFileError(session, chart.status(), OperationRead, AccountFileNumber,
                        plan.at.partyRead);
        removal.fail();
        tellNotRevisable(plan, plan.partyGone);
        return std::nullopt;
    }

    LoadedDocument loaded;
    loaded.partyCode = first.accountCode;
    loaded.document.header = headerOf(plan, first, party->record.description);
    loaded.document.rows = RowsFromEntryRows(RecordsWithKey(
        *entryRowsFile, EntryRowRecord::RegistrationNumberIndex,
        &EntryRowRecord::registrationNumber, registrationNumber));

    // Whatever the save will need must still be there before anything goes.
    const auto resolved = ResolveDocument(session, *plan.kind, loaded.document);
    if (const Refusal *refusal = std::get_if<Refusal>(&resolved)) {
        removal.fail();
        tellNotRevisable(plan, refusal->text.isEmpty()
                                   ? plan.partyNotOfKind
                                   : refusal->text.section(QLatin1Char(':'), 0, 0)
                                         + QLatin1Char('.'));
        return std::nullopt;
    }

    // The first line's removal is reported at a position of its own.
    const auto &[firstKey, firstRecord] = lines.first();
    if (removal.remove(*journal, firstKey, plan.at.firstLineRemove))
        removal.postToTotals(firstRecord.accountCode, firstRecord.debit * -1,
                             firstRecord.credit * -1);
    for (qsizetype i = 1; i < lines.size(); ++i)
        removal.removeJournalLine(lines[i].first, lines[i].second);
    loaded.document.rates = removeVat(removal, plan, *files.vat, first);
    loaded.dueDatesKept = removeDues(removal, plan, files, first);
    if (!removal.commit(plan.commitPosition)) {
        ShowRefusal(removal.refusal());
        return std::nullopt;
    }
    return loaded;
}

} // namespace Documents
