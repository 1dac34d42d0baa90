/*
 * Implements the shared logic behind the collection and payment windows. A KindTraits constant per
 * kind supplies entry kind, account, messages and report positions. The functions below read the
 * party's due-date file, turn open due dates into list lines and invoice rows, find the party and
 * counter-account in the chart, and pick out open credit notes for the removal window. Each
 * reading function opens the kind's due file, reads and closes it before returning, and
 * WithDueRecord chooses the record type for the kind.
 */
#include "settlements/settlement.h"

#include "accounts/chart.h"
#include "core/amounttext.h"
#include "core/datafiles.h"
#include "core/dates.h"
#include "core/memories.h"
#include "core/numbers.h"
#include "core/records/accountrecord.h"
#include "core/records/journalrecords.h"
#include "core/session.h"
#include "settlements/settlementkinds.h"

namespace Settlements {

namespace {

// Each kind's report positions: the entry window's posting, the revision
// window's posting (whose negative discounts report where the entry
// window's discounts do) and the deletion of the revised registration.
constexpr PostingSites entrySites(qint16 base)
{
    // Offsets from base, for example base 344: the first triple is 344, 345, 347 and the last
    // value is 363. The fifth and sixth triples repeat the third and fourth.
    return PostingSites{{qint16(base), qint16(base + 1), qint16(base + 3)},
                        {qint16(base + 4), qint16(base + 5), qint16(base + 7)},
                        {qint16(base + 8), qint16(base + 9), qint16(base + 11)},
                        {qint16(base + 12), qint16(base + 13), qint16(base + 14)},
                        {qint16(base + 8), qint16(base + 9), qint16(base + 11)},
                        {qint16(base + 12), qint16(base + 13), qint16(base + 14)},
                        qint16(base + 15),
                        qint16(base + 16),
                        qint16(base + 17),
                        qint16(base + 19)};
}

constexpr PostingSites revisionSites(qint16 base, qint16 entryBase)
{
    // Every position starts from the revision base. Only the two negative-discount positions are
    // recomputed from the entry base, e.g. revisionSites(603, 344) takes them from
    // entrySites(344).
    PostingSites sites = entrySites(base);
    sites.negativeDiscountPartyLine = entrySites(entryBase).negativeDiscountPartyLine;
    sites.negativeDiscountAccountLine = entrySites(entryBase).negativeDiscountAccountLine;
    sites.dueRewrite = 0;  // a revision closes no due date
    return sites;
}

// Positional initialisation: the order of the values must follow the field order of KindTraits.
const KindTraits CollectionTraits{
    EntryKind::InvoiceCollectionEntry,
    QLatin1StringView("sd"),
    17,
    SalesDiscountsAccount,
    EntryDefaultsKind::Collection,
    5,
    true,
    "cliente",
    "NON E' STATO INSERITO IL CLIENTE",
    "NON E' STATO INSERITO L'IMPORTO INCASSATO",
    "Incasso fattura",
    entrySites(344),
    revisionSites(603, 344),
    {625, 627}};

const KindTraits PaymentTraits{
    EntryKind::InvoicePaymentEntry,
    QLatin1StringView("sf"),
    19,
    PurchaseDiscountsAccount,
    EntryDefaultsKind::Payment,
    6,
    false,
    "fornitore",
    "NON E' STATO INSERITO IL FORNITORE",
    "NON E' STATO INSERITO L'IMPORTO PAGATO",
    "Pagamento fattura",
    entrySites(201),
    revisionSites(628, 201),
    {650, 652}};

QString storedDateAsText(const QString &ymd)
{
    // Converts the stored year-month-day digits to day-month-year digits first, then to the shown
    // date text.
    return DmyDigitsToDateText(YmdToDmyDigits(ymd));
}

// The party field is reached through the member pointer DueAccess<R>::party, so one template
// serves both due-record types.
template <class R>
OpenItem openItemOf(const QString &key, const R &record)
{
    return OpenItem{key,
                    record.documentRef,
                    record.documentDate,
                    record.*DueAccess<R>::party,
                    record.amount,
                    record.dueDate};
}

// The first columns both lists share: number, date and amount.
QString itemColumns(SettlementKind kind, const OpenItem &item)
{
    // The number is cut to six columns and the amount to fourteen, 33 characters in all;
    // OpenItemLine and CreditNoteLine append their tails to this.
    return LeftAligned(InvoiceNumberOf(kind, item.documentRef), 6) + QStringLiteral("  ")
        + storedDateAsText(item.documentDate) + QLatin1Char(' ')
        + RightAligned(FormatNumber(item.amount, QString::fromLatin1(NumberMask::AmountRow)), 14);
}

} // namespace

const KindTraits &Traits(SettlementKind kind)
{
    // Any kind other than Collection is answered with PaymentTraits.
    return kind == SettlementKind::Collection ? CollectionTraits : PaymentTraits;
}

QLatin1StringView EntryKindOf(SettlementKind kind)
{
    return Traits(kind).entryKind;
}

std::optional<SettlementKind> SettlementKindOfEntry(const QString &entryKind)
{
    // Compared as text, so only the two exact entry-kind strings map to a kind.
    if (entryKind == EntryKind::InvoiceCollectionEntry)
        return SettlementKind::Collection;
    if (entryKind == EntryKind::InvoicePaymentEntry)
        return SettlementKind::Payment;
    return std::nullopt;
}

QString DefaultDescription(SettlementKind kind)
{
    return QString::fromLatin1(Traits(kind).defaultDescription);
}

bool IsPartyKind(SettlementKind kind, const QString &accountKind)
{
    if (kind == SettlementKind::Collection)
        return accountKind == AccountKind::Customer;
    // Payments accept two account kinds, collections only one.
    return accountKind == AccountKind::Supplier || accountKind == AccountKind::Agent;
}

QString DateOrEmpty(const QString &text)
{
    return IsEmptyDateText(text) ? QString() : text;
}

double InvoiceRow::amount() const
{
    // Empty or unreadable amount text counts as 0; this rule is shared by RowsTotal and the
    // empty-row test of FillRowFromOpenItem.
    return AmountTextValue(amountText).value_or(0);
}

double InvoiceRow::discount() const
{
    return AmountTextValue(discountText).value_or(0);
}

double RowsTotal(const InvoiceRows &rows)
{
    Currency total;
    // Each amount is converted to Currency before it is added, so the sum builds up in Currency
    // rather than in double.
    for (const InvoiceRow &row : rows)
        total += Currency::fromDouble(row.amount());
    return total.toDouble();
}

// --- Open items ---

Isam::Status OpenDueFile(Session &session, SettlementKind kind, Isam::File &file)
{
    // The kind picks which due file is opened; Payment and any other value open the supplier file.
    return kind == SettlementKind::Collection ? OpenCustomerDueFile(session, file)
                                              : OpenSupplierDueFile(session, file);
}

void CloseDueFile(Session &session, SettlementKind kind, Isam::File &file)
{
    if (kind == SettlementKind::Collection)
        CloseCustomerDueFile(session, file);
    else
        CloseSupplierDueFile(session, file);
}

QList<OpenItem> ReadOpenItems(SettlementKind kind, Isam::File &file, const QString &partyCode,
                              Isam::Status *status)
{
    // WithDueRecord passes a blank record of the kind's type; its type gives R for the party scan
    // below.
    return WithDueRecord(kind, [&](auto blank) {
        using R = decltype(blank);
        QList<OpenItem> items;
        for (const auto &[key, record] : PartyDueRecords<R>(file, partyCode, status)) {
            // An empty paid date is what makes a due date open; paid ones are skipped.
            if ((record.*DueAccess<R>::paidDate).isEmpty())
                items.append(openItemOf(key, record));
        }
        return items;
    });
}

std::optional<OpenItem> ReadDueItem(SettlementKind kind, Isam::File &file, const QString &key)
{
    return WithDueRecord(kind, [&](auto record) -> std::optional<OpenItem> {
        // An exact primary-key read. Any status other than StatusOk, a missing key included, gives
        // nullopt.
        if (ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Equal, key, record)
            != Isam::StatusOk)
            return std::nullopt;
        return openItemOf(key, record);
    });
}

QString InvoiceNumberOf(SettlementKind kind, const QString &documentRef)
{
    // Example for a collection: with five digits taken, "100012" gives "00012", read as 12, shown
    // as "12".
    return PlainNumber(Val(documentRef.right(Traits(kind).referenceDigits)));
}

QList<OpenItem> OpenItemsOfParty(Session &session, SettlementKind kind, const QString &partyCode)
{
    Isam::File file;
    // A due file that does not open gives an empty list, the same result as a party without open
    // due dates.
    if (OpenDueFile(session, kind, file) != Isam::StatusOk)
        return {};
    const QList<OpenItem> items = ReadOpenItems(kind, file, partyCode);
    CloseDueFile(session, kind, file);
    return items;
}

QString OpenItemLine(SettlementKind kind, const OpenItem &item)
{
    // The key goes last so that KeyOfLine can take it back from the end of the line, however wide
    // the amount made it.
    return itemColumns(kind, item) + QStringLiteral("   ") + storedDateAsText(item.dueDate)
        + QString(10, QLatin1Char(' ')) + item.key;
}

QStringList OpenItemLines(Session &session, SettlementKind kind, const QString &partyCode)
{
    QStringList lines;
    for (const OpenItem &item : OpenItemsOfParty(session, kind, partyCode))
        lines.append(OpenItemLine(kind, item));
    return lines;
}

QString KeyOfLine(const QString &line)
{
    // The key width comes from formatting key 0, so it follows the key format rather than a fixed
    // count.
    return line.right(DueRecordKey(0).size());
}

std::optional<int> FillRowFromOpenItem(Session &session, SettlementKind kind,
                                       const QString &line, InvoiceRows &rows)
{
    Isam::File file;
    if (OpenDueFile(session, kind, file) != Isam::StatusOk)
        return std::nullopt;
    const std::optional<OpenItem> item = ReadDueItem(kind, file, KeyOfLine(line));
    // The file is closed before the item is checked, so every return below leaves it closed.
    CloseDueFile(session, kind, file);
    // Credit notes are not settled by a row: they are removed after the save.
    if (!item || item->amount <= 0)
        return std::nullopt;
    for (int i = 0; i < InvoiceRowCount; ++i) {
        InvoiceRow &row = rows[i];
        // A row counts as free when its amount reads as 0, so a row holding only a discount or a
        // number can be overwritten.
        if (row.amount() != 0)
            continue;
        row.invoiceNumber = InvoiceNumberOf(kind, item->documentRef);
        row.invoiceDate = storedDateAsText(item->documentDate);
        row.amountText = TypedAmountText(item->amount);
        row.dueDate = storedDateAsText(item->dueDate);
        // For example, with rows 0 and 1 holding amounts and row 2 empty, the item goes into row 2
        // and 2 is returned.
        return i;
    }
    return std::nullopt;
}

// --- Party and counter-account ---

std::optional<NamedAccount> FindParty(Session &session, SettlementKind kind, const QString &name)
{
    const std::optional<ChartEntry> entry = FindAccountByDescription(session, name);
    // The chart is searched by description; an entry of another account kind is refused just as a
    // missing one is.
    if (!entry || !IsPartyKind(kind, entry->record.kind))
        return std::nullopt;
    return NamedAccount{entry->code, entry->record.description, entry->record.kind};
}

std::optional<NamedAccount> FindCounterAccount(Session &session, const QString &name)
{
    const std::optional<ChartEntry> entry = FindAccountByDescription(session, name);
    // Only sub-accounts qualify as counter-accounts.
    if (!entry || entry->record.kind != AccountKind::Subaccount)
        return std::nullopt;
    return NamedAccount{entry->code, entry->record.description, entry->record.kind};
}

std::optional<QString> RememberedCounterAccount(Session &session, SettlementKind kind,
                                                const QString &partyCode)
{
    const std::optional<EntryDefaultsRecord> stored =
        ReadEntryDefaults(session, Traits(kind).defaultsKind, partyCode);
    if (!stored)
        return std::nullopt;
    // The stored code is looked up again, so the answer is the account's current description and
    // an account since removed gives nullopt.
    const std::optional<ChartEntry> account = ReadAccount(session, stored->accountCode);
    if (!account)
        return std::nullopt;
    return account->record.description;
}

// --- Credit notes ---

QList<OpenItem> OpenCreditNotes(Session &session, SettlementKind kind, const QString &partyCode)
{
    QList<OpenItem> notes;
    for (const OpenItem &item : OpenItemsOfParty(session, kind, partyCode)) {
        // Only amounts below 0 are taken, so a due date of exactly 0 is neither a credit note here
        // nor fillable into a row.
        if (item.amount < 0)
            notes.append(item);
    }
    return notes;
}

bool HasOpenCreditNote(Session &session, SettlementKind kind, const QString &partyCode)
{
    // Builds the whole credit-note list just to test whether it is empty.
    return !OpenCreditNotes(session, kind, partyCode).isEmpty();
}

QString CreditNoteLine(SettlementKind kind, const OpenItem &item)
{
    // Same columns as OpenItemLine but without the due date, so the key again ends the line.
    return itemColumns(kind, item) + QString(10, QLatin1Char(' ')) + item.key;
}

QStringList CreditNoteLines(Session &session, SettlementKind kind, const QString &partyCode)
{
    QStringList lines;
    for (const OpenItem &item : OpenCreditNotes(session, kind, partyCode))
        lines.append(CreditNoteLine(kind, item));
    return lines;
}

QString CreditNoteHeading()
{
    return QStringLiteral("  N.doc.  Data              Importo");
}

QString CreditNoteExplanation(SettlementKind kind)
{
    // %1 is the traits' party name for the kind.
    return QStringLiteral("Al %1 risultano registrate nello scadenzario le seguenti note di "
                          "credito. Selezionare quelle che devono essere eliminate e confermare.")
        .arg(QString::fromLatin1(Traits(kind).partyName));
}

QString RevisionNotice()
{
    return QStringLiteral("Lo scadenzario non viene aggiornato");
}

} // namespace Settlements
