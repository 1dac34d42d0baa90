/*
 * Builds the due dates of a registered document and finds existing ones. DocumentDueRecords looks
 * up the party by its chart description and reads its payment terms. DueDateSchedule then splits
 * the total into dated instalments, dueFileFor picks the due file and counter positions, and each
 * instalment becomes a record of that file for the caller to write. FindDocumentDue walks a
 * party's records on its party index and uses IsDueOfDocument to match a document's reference and
 * date.
 */
#include "core/duedates.h"
#include "core/records/exactlookup.h"

#include "core/counters.h"
#include "core/datafiles.h"
#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/records/accountrecord.h"
#include "core/records/counterrecord.h"
#include "core/records/keys.h"
#include "core/session.h"
#include "platform/ui/messages.h"

namespace {

constexpr qint16 OperationRead = 5;
constexpr qint16 AccountsFileNumber = 1;
constexpr qint16 PartyLookupPosition = 64;

constexpr int AccountDescriptionIndex = 1;

int daysInMonth(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}

// Moves a (year, month) pair by any number of months.
void addMonths(int &year, int &month, int months)
{
    // Counts months from year 0 so one division carries over the years: 2023, 11 plus 3 gives
    // 24289, that is 2024, 2.
    const int total = year * 12 + (month - 1) + months;
    year = total / 12;
    month = total % 12 + 1;
}

// The total split into `count` shares truncated to cents, the first one also
// carrying what the truncation left over, so that the shares add up to the total.
QList<double> splitIntoInstalments(double amount, int count)
{
    const Currency share = Currency::fromDouble(amount / count).flooredToCents();
    const Currency shares = share * count;
    QList<double> amounts(count, share.toDouble());
    // For 100.00 in 3 instalments: share 33.33, shares 99.99, so the first amount becomes 33.34,
    // giving 33.34, 33.33, 33.33.
    amounts[0] = Currency::fromDouble(share.toDouble() + (amount - shares.toDouble())).toDouble();
    return amounts;
}

bool isFixedDayRule(int rule)
{
    // The rules that move a due day to the 10th, 15th or 20th of its month.
    return rule == 10 || rule == 15 || rule == 20;
}

// Where one kind of due record goes: its file, counter and report positions.
struct DueFile {
    QString code;
    QLatin1StringView counter;
    qint16 readCounterPosition = 0;
    qint16 writeCounterPosition = 0;
    qint16 insertPosition = 0;
};

DueFile dueFileFor(const QString &kind, const QString &collectionType, bool instalments)
{
    // Instalment terms use the three report positions after the single-payment ones: a customer
    // "rd" reads its counter at 66 for one payment, but at 69 with instalments, writing at 70 and
    // inserting at 71.
    const int shift = instalments ? 3 : 0;
    auto file = [shift](const char *code, QLatin1StringView counter, qint16 first) {
        return DueFile{QString::fromLatin1(code), counter, qint16(first + shift),
                       qint16(first + shift + 1), qint16(first + shift + 2)};
    };
    if (kind == AccountKind::Customer && collectionType == QLatin1String("rd"))
        return file("sd", CounterName::CustomerDues, 66);
    if (kind == AccountKind::Customer && collectionType == QLatin1String("rb"))
        return file("st", CounterName::CustomerBankDues, 72);
    if (kind == AccountKind::Supplier || kind == AccountKind::Agent)
        return file("sf", CounterName::SupplierDues, 78);
    // Any other kind or collection type gives an empty code, which DocumentDueRecords takes as
    // nothing to write.
    return {};
}

// A blank due record of kind R holding what every due file keeps of one instalment.
template <class R>
R dueOfDocument(const QString &documentRef, const QString &documentDate,
                const DueInstalment &instalment, const QString &dueDate)
{
    // Starts from the file's blank record, so fields not set here keep their blank values.
    R r = R::fields().blank();
    r.documentRef = documentRef;
    r.documentDate = documentDate;
    r.amount = instalment.amount;
    r.dueDate = dueDate;
    return r;
}

// The record-manager form of one due record for the file `code`.
Isam::Record dueRecord(const QString &code, const QString &documentRef, const QString &documentDate,
                       const QString &partyCode, const DueInstalment &instalment,
                       const QString &collectionType)
{
    const QString dueDate = DateToYmd(instalment.dueDate);
    if (code == QLatin1String("st")) {
        auto r = dueOfDocument<CustomerBankDueRecord>(documentRef, documentDate, instalment,
                                                      dueDate);
        r.customerCode = partyCode;
        return CustomerBankDueRecord::fields().toIsam(r);
    }
    if (code == QLatin1String("sd")) {
        auto r = dueOfDocument<CustomerDueRecord>(documentRef, documentDate, instalment, dueDate);
        r.customerCode = partyCode;
        // The key joins the party code and the due date, e.g. C001 and 20240415 give C00120240415.
        r.customerDueKey = partyCode + dueDate;
        return CustomerDueRecord::fields().toIsam(r);
    }
    auto r = dueOfDocument<SupplierDueRecord>(documentRef, documentDate, instalment, dueDate);
    r.supplierCode = partyCode;
    r.supplierDueKey = partyCode + dueDate;
    // Only the supplier file records the collection type.
    r.collectionType = collectionType;
    return SupplierDueRecord::fields().toIsam(r);
}

// Reads the party's due records of type R on their party index for one of
// the document, the way FindDocumentDue describes.
template <class R>
Isam::Status findDocumentDue(Isam::File &file, const QString &fileCode, int partyIndex,
                             QString R::*party, const QString &partyCode, const QString &documentRef,
                             const QString &documentDate, bool *found)
{
    *found = false;
    R record;
    // Positions on the first record whose party field equals partyCode; Next then walks the index
    // until the party changes.
    Isam::Status status =
        ReadRecord(file, partyIndex, Isam::GetOperation::Equal, partyCode, record);
    while (status == Isam::StatusOk && record.*party == partyCode) {
        if (IsDueOfDocument(fileCode, record.documentRef, record.documentDate, documentRef,
                            documentDate)) {
            *found = true;
            return Isam::StatusOk;
        }
        status = ReadRecord(file, partyIndex, Isam::GetOperation::Next, QString(), record);
    }
    // Running past the party's last record or the end of the file gives not-found, which here
    // means no match rather than a failure.
    return status == Isam::StatusNotFound ? Isam::StatusOk : status;
}

void showTermsNoLongerRegistered(const QString &description)
{
    Ui::messages().beep();
    Ui::messages().message(QStringLiteral("La condizione di pagamento ") + description
                               + QStringLiteral(" non risulta più registrata"),
                           QStringLiteral("Errore"), Ui::Icon::Exclamation);
}

} // namespace

QList<DueInstalment> DueDateSchedule(const PaymentTermsRecord &terms, double amount,
                                     const QDate &documentDate)
{
    if (!documentDate.isValid())
        return {};
    // A negative total is never split, whatever the terms say.
    const int count = amount < 0 ? 0 : terms.instalmentCount;
    if (count <= 0)
        return {{documentDate, amount}};

    const QList<double> amounts = splitIntoInstalments(amount, count);
    const int rule = terms.dueDayRule;
    int year = documentDate.year();
    int month = documentDate.month();
    int day = documentDate.day();
    addMonths(year, month, terms.firstDueMonths);

    // The day carries over from one instalment to the next as the rules left it;
    // only the last step, which fits it into a short month, works on a copy.
    QList<DueInstalment> schedule;
    for (int t = 0; t < count; ++t) {
        if (terms.skipAugust == 1 && month == 8)
            month = 9;
        if (rule == 30)
            day = daysInMonth(year, month);
        // Rule 15 on day 12 gives the 15th of the same month, and on day 20 the next branch gives
        // the 15th of the next month; the day then stays 15, so later instalments also fall on the
        // 15th.
        if (isFixedDayRule(rule) && day <= rule)
            day = rule;
        if (isFixedDayRule(rule) && day > rule) {
            day = rule;
            addMonths(year, month, 1);
        }
        // August rule 1 puts an August due on the 31st; rule 2 moves August to 15 September and
        // December to 15 January of the next year.
        if (terms.augustRule == 1 && month == 8)
            day = 31;
        if (terms.augustRule == 2) {
            if (month == 8) {
                month = 9;
                day = 15;
            }
            if (month == 12) {
                month = 1;
                day = 15;
                ++year;
            }
        }
        // With no day rule, a document of 31 January 2024 due one month later falls on 29
        // February, and the next instalment falls on 31 March because day itself stays 31.
        const int dueDay = qMin(day, daysInMonth(year, month));
        schedule.append({QDate(year, month, dueDay), amounts.at(t)});
        // Moves to the next instalment's month, on top of any month the fixed-day rule already
        // added.
        addMonths(year, month, 1);
    }
    return schedule;
}

std::optional<DocumentDues> DocumentDueRecords(Session &session, const QString &partyName,
                                               double amount, const QString &documentRef,
                                               const QString &documentDate)
{
    AccountRecord party;
    QString partyCode;
    session.lastIsamStatus = ReadExactByIndex(session.accountFile, AccountDescriptionIndex,
                                              &AccountRecord::description, partyName, party,
                                              &partyCode);
    // Shows a report only when the read failed; a zero status shows nothing.
    ReportFileError(session, OperationRead, AccountsFileNumber, PartyLookupPosition);
    // Going on would write the due dates of whatever the chart read left behind.
    if (session.lastIsamStatus != Isam::StatusOk || party.paymentTerms.isEmpty())
        return std::nullopt;

    PaymentTermsRecord terms;
    Isam::File termsFile;
    // The terms file is opened only for this read and is closed before either return below,
    // whether the terms were found or not.
    OpenPaymentTermsFile(session, termsFile);
    session.lastIsamStatus = ReadExactByIndex(termsFile, PaymentTermsRecord::DescriptionIndex,
                                              &PaymentTermsRecord::description,
                                              party.paymentTerms, terms);
    const bool termsFound = session.lastIsamStatus == Isam::StatusOk;
    // A terms description on the account that no longer matches a terms record is told to the
    // user, and then nothing is written.
    if (!termsFound)
        showTermsNoLongerRegistered(party.paymentTerms);
    ClosePaymentTermsFile(session, termsFile);
    // An empty collection type marks description-only terms, which make no due dates.
    if (!termsFound || terms.collectionType.isEmpty())
        return std::nullopt;

    if (amount < 0) {
        // A credit note: one due date on the document date, collected directly.
        terms.collectionType = QStringLiteral("rd");
        // With count 0 the schedule is a single due date and dueFileFor takes the single-payment
        // positions, so a customer's credit note goes to "sd".
        terms.instalmentCount = 0;
    }
    const QList<DueInstalment> schedule = DueDateSchedule(terms, amount, DateFromYmd(documentDate));
    const DueFile target = dueFileFor(party.kind, terms.collectionType, terms.instalmentCount > 0);
    // An invalid documentDate gives an empty schedule, which also ends here.
    if (target.code.isEmpty() || schedule.isEmpty())
        return std::nullopt;

    DocumentDues dues{target.code,
                      {target.counter, &DueRecordKey, target.readCounterPosition,
                       target.writeCounterPosition, false},
                      target.insertPosition,
                      {},
                      partyCode,
                      party.kind == AccountKind::Customer
                          ? QStringList{QStringLiteral("sd"), QStringLiteral("st")}
                          : QStringList{QStringLiteral("sf")}};
    for (const DueInstalment &instalment : schedule)
        dues.records.append(dueRecord(target.code, documentRef, documentDate, partyCode,
                                      instalment, terms.collectionType));
    return dues;
}

bool IsDueOfDocument(const QString &fileCode, const QString &dueRef, const QString &dueDocumentDate,
                     const QString &documentRef, const QString &documentDate)
{
    // The dates are compared first, as exact text.
    if (dueDocumentDate != documentDate)
        return false;
    if (fileCode == QLatin1String("sf"))
        return ZeroPadded(dueRef, 6) == ZeroPadded(documentRef, 6);
    return dueRef == documentRef;
}

Isam::Status FindDocumentDue(Isam::File &file, const QString &fileCode, const QString &partyCode,
                             const QString &documentRef, const QString &documentDate, bool *found)
{
    // The file code picks the record type, the index and the party field; any code other than "sd"
    // and "st" is read as the supplier file.
    if (fileCode == QLatin1String("sd"))
        return findDocumentDue(file, fileCode, CustomerDueRecord::CustomerIndex,
                               &CustomerDueRecord::customerCode, partyCode,
                               documentRef, documentDate, found);
    if (fileCode == QLatin1String("st"))
        return findDocumentDue(file, fileCode, CustomerBankDueRecord::CustomerIndex,
                               &CustomerBankDueRecord::customerCode, partyCode,
                               documentRef, documentDate, found);
    return findDocumentDue(file, fileCode, SupplierDueRecord::SupplierIndex,
                           &SupplierDueRecord::supplierCode, partyCode, documentRef, documentDate,
                           found);
}
