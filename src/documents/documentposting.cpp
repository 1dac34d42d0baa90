/*
 * Defines the three VAT document kinds and the first two steps of saving a VAT document.
 * ResolveDocument looks the typed party, counter-accounts and VAT codes up through the session and
 * refuses the save on the first one that is missing or of a kind the document does not accept.
 * Otherwise it returns a copy of the document rewritten with the stored texts.
 * BuildDocumentRegistration then turns that resolved copy into journal lines, VAT register records
 * (through one filler per register), entry rows and a due-date request, so resolving must come
 * first. The remaining functions serve revisions: they rebuild grid rows from stored entry rows
 * and word the messages about registrations and due dates.
 */
#include "documents/documentposting.h"

#include "core/amounttext.h"
#include "core/dates.h"
#include "core/numbers.h"
#include "core/records/journalrecords.h"
#include "core/session.h"
#include "accounts/chart.h"
#include "platform/ui/dialogs.h"

namespace Documents {

namespace DocumentKinds {
// Purchase invoices put the supplier or agent in credit and split VAT between the deductible and
// non-deductible accounts; a counter-account may be a supplier or agent as well as a sub-accounts
// entry.
const VatDocumentKind PurchaseInvoice{
    EntryKind::PurchaseInvoiceEntry,
    PartySide::Credit,
    VatRegister::Purchases,
    DeductibleVatAccount,
    NonDeductibleVatAccount,
    EntryKind::PurchaseInvoiceEntry,
    {AccountKind::Supplier, AccountKind::Agent},
    {AccountKind::Subaccount, AccountKind::Supplier, AccountKind::Agent},
    false,
};
// Daily receipts have no non-deductible account, so BuildDocumentRegistration counts all their VAT
// as deductible. They are the only one of the three kinds with an unknown-party text, so an
// unknown party gets a message here instead of a bare refusal.
const VatDocumentKind DailyReceipts{
    EntryKind::DailyReceiptsEntry,
    PartySide::Debit,
    VatRegister::Receipts,
    ReceiptsVatAccount,
    {},
    EntryKind::DailyReceiptsEntry,
    {AccountKind::Subaccount},
    {AccountKind::Subaccount},
    false,
    QStringLiteral("Il sottoconto \"%1\" non risulta registrato: la registrazione non è "
                   "stata effettuata."),
};

// A supplier credit note puts the party in debit. creditNote negates its VAT records and due-date
// amount, and its VAT-as-cost lines take their own entry kind instead of the note's.
const VatDocumentKind SupplierCreditNote{
    EntryKind::SupplierCreditNoteEntry,
    PartySide::Debit,
    VatRegister::Purchases,
    DeductibleVatAccount,
    NonDeductibleVatAccount,
    EntryKind::CreditNoteNonDeductibleVatLine,
    {AccountKind::Supplier, AccountKind::Agent},
    {AccountKind::Subaccount, AccountKind::Supplier, AccountKind::Agent},
    true,
};
} // namespace DocumentKinds

namespace {

// Appended to the header description of each line that books non-deductible VAT on a row's own
// account.
const QString VatAsCostSuffix = QStringLiteral(" (Iva ind.)");

// What the user can do about due dates a save or a revision left as they are.
const QString DueWindowsAdvice =
    QStringLiteral("Se il documento cambia, adeguare le scadenze con le finestre dello "
                   "scadenzario (Registrazione scadenzario, Variazione scadenzario).");

// Exact, letter-case-sensitive match of a chart kind against the accepted list; an empty list
// accepts nothing.
bool kindAccepted(const QList<QLatin1StringView> &kinds, const QString &kind)
{
    return std::any_of(kinds.begin(), kinds.end(),
                       [&](QLatin1StringView accepted) { return kind == accepted; });
}

// Any percentage of 1 or more counts the code as non-deductible, and BuildDocumentRegistration
// then moves the row's whole VAT, not a share of it, off the deductible sum.
bool isNonDeductible(const VatCodeRecord &code)
{
    return code.nonDeductiblePercent >= 1;
}

// Debit and credit of an amount on the rows' side: a positive amount on the
// side opposite to the party, a negative one as its absolute value on the
// party's side.
std::pair<double, double> rowSides(PartySide partySide, double amount)
{
    // With the party in credit, 100 gives debit 100 and credit 0, while -30 gives debit 0 and
    // credit 30. With the party in debit the pair is swapped, so 100 gives credit 100. Zero gives
    // 0 on both sides.
    const double onRowSide = amount > 0 ? amount : 0;
    const double onPartySide = amount < 0 ? -amount : 0;
    if (partySide == PartySide::Credit)
        return {onRowSide, onPartySide};
    return {onPartySide, onRowSide};
}

// What a VAT register record takes from its document, whatever the register.
struct VatRecordSource {
    // Held by reference, so a source must not outlive the header it was built from;
    // BuildDocumentRegistration keeps it local.
    const DocumentHeader &header;
    QString documentDate;  // the effective document date
    QString partyCode;
    double sign;           // -1 for credit notes
};

// One filler per register: the record of one VAT code group.
using VatFiller = void (*)(DocumentRegistration &out, const VatRecordSource &source,
                           const VatCodeGroup &group, double rate);

// The fields every register's record takes alike.
template <class R>
R vatRecord(const VatRecordSource &s, const VatCodeGroup &group, double rate)
{
    // The month is characters 3 and 4 of the registration date text. The amounts are multiplied by
    // sign, so a credit note's taxable 200 is stored as -200.
    R record;
    record.month = s.header.registrationDate.mid(3, 2);
    record.documentDate = s.documentDate;
    record.taxable = s.sign * group.taxable;
    record.vatCode = group.code;
    record.rateText = Str(rate);
    record.vat = s.sign * group.vat;
    record.registerNumber = s.header.registerNumber;
    return record;
}

// Purchase records are keyed by register and protocol number, while the sales and receipts ones
// are keyed by register and document number.
void fillPurchaseVat(DocumentRegistration &out, const VatRecordSource &s,
                     const VatCodeGroup &group, double rate)
{
    auto record = vatRecord<PurchaseVatRecord>(s, group, rate);
    record.protocolNumber = JournalProtocolNumber(s.header.protocolNumber);
    record.documentNumber = JournalDocumentNumber(s.header.documentNumber);
    record.supplierCode = s.partyCode;
    record.registerProtocolKey =
        RegisterProtocolKey(s.header.registerNumber, s.header.protocolNumber);
    record.registrationDate = s.header.registrationDate;
    out.purchaseVat.append(record);
}

// A day's receipts are registered by their document date, and carry no party.
void fillReceiptsVat(DocumentRegistration &out, const VatRecordSource &s,
                     const VatCodeGroup &group, double rate)
{
    auto record = vatRecord<ReceiptsVatRecord>(s, group, rate);
    // Overrides the generic month and date: both come from the document date instead of the
    // registration date, and the date is converted to year-month-day text.
    record.month = s.documentDate.mid(3, 2);
    record.documentDate = DateTextToYmd(s.documentDate);
    record.documentNumber = VatDocumentNumber(s.header.documentNumber);
    record.registerDocumentKey =
        RegisterDocumentKey(s.header.registerNumber, s.header.documentNumber);
    out.receiptsVat.append(record);
}

void fillSalesVat(DocumentRegistration &out, const VatRecordSource &s,
                  const VatCodeGroup &group, double rate)
{
    auto record = vatRecord<SalesVatRecord>(s, group, rate);
    record.documentNumber = VatDocumentNumber(s.header.documentNumber);
    record.customerCode = s.partyCode;
    record.registerDocumentKey =
        RegisterDocumentKey(s.header.registerNumber, s.header.documentNumber);
    record.registrationDate = s.header.registrationDate;
    out.salesVat.append(record);
}

// The Sales case breaks out to the same return used after the switch.
VatFiller fillerOf(VatRegister vatRegister)
{
    switch (vatRegister) {
    case VatRegister::Purchases: return &fillPurchaseVat;
    case VatRegister::Receipts: return &fillReceiptsVat;
    case VatRegister::Sales: break;
    }
    return &fillSalesVat;
}

} // namespace

// Zero amounts give a blank cell rather than a zero text.
QString AmountCellText(double value)
{
    return TypedAmountText(value, ZeroShown::Blank);
}

// Works on a copy: the caller's document is untouched, and the returned one holds the chart's
// descriptions and the table's codes in place of the typed texts.
std::variant<ResolvedDocument, Refusal> ResolveDocument(Session &session,
                                                        const VatDocumentKind &kind,
                                                        const VatDocument &document)
{
    ResolvedDocument resolved;
    resolved.document = document;

    const std::optional<ChartEntry> party =
        FindAccountByDescription(session, document.header.party);
    // A party missing from the chart and a party of a kind this document does not accept are
    // refused alike.
    if (!party || !kindAccepted(kind.partyKinds, party->record.kind)) {
        // Without the kind's own text, the refusal carries no message or title, only the party
        // field to focus.
        if (kind.unknownPartyText.isEmpty())
            return Refusal{QString(), QString(), {DocumentField::Party}};
        return Refusal{kind.unknownPartyText.arg(document.header.party.trimmed()),
                       QStringLiteral("Errore"), {DocumentField::Party}};
    }
    resolved.party = {party->code, party->record};
    // Names and codes are found without regard to letter case; what is stored
    // is the chart's and the table's own text, never the text as typed.
    resolved.document.header.party = party->record.description;

    // Every grid row is scanned, blank ones included, and the first failing row stops the whole
    // resolution.
    for (int r = 0; r < GridRowCount; ++r) {
        const DocumentRow &row = document.rows[r];
        // Lookups are cached per typed text, so a counter-account repeated on several rows is
        // searched only once.
        if (!row.account.isEmpty() && !resolved.accounts.contains(row.account)) {
            const std::optional<ChartEntry> account =
                FindAccountByDescription(session, row.account);
            if (!account || !kindAccepted(kind.accountKinds, account->record.kind)) {
                return Refusal{QStringLiteral("La contropartita \"%1\" della riga %2 non risulta "
                                              "registrata: la registrazione non è stata "
                                              "effettuata.")
                                   .arg(row.account.trimmed())
                                   .arg(r + 1),
                               QStringLiteral("Errore"),
                               {DocumentField::Account, r}};
            }
            // Cached under both the typed text and the chart's description. Later rows typed
            // either way, and BuildDocumentRegistration reading the rewritten rows, therefore find
            // the same entry.
            resolved.accounts.insert(row.account, {account->code, account->record});
            resolved.accounts.insert(account->record.description,
                                     {account->code, account->record});
        }
        // Runs on a cache hit too, so every row naming this account gets the same stored
        // description.
        if (!row.account.isEmpty())
            resolved.document.rows[r].account =
                resolved.accounts.value(row.account).account.description;
        if (!row.vatCode.isEmpty() && !resolved.vatCodes.contains(row.vatCode)) {
            const std::optional<VatCodeRecord> code = FindVatCode(session, row.vatCode);
            if (!code) {
                return Refusal{QStringLiteral("Il codice iva \"%1\" della riga %2 non risulta "
                                              "registrato: la registrazione non è stata "
                                              "effettuata.")
                                   .arg(row.vatCode)
                                   .arg(r + 1),
                               QStringLiteral("Errore"),
                               {DocumentField::VatCode, r}};
            }
            // Same double key as the accounts: the typed code and the table's code.
            resolved.vatCodes.insert(row.vatCode, *code);
            resolved.vatCodes.insert(code->code, *code);
        }
        if (!row.vatCode.isEmpty())
            resolved.document.rows[r].vatCode = resolved.vatCodes.value(row.vatCode).code;
    }
    // The rates follow their codes to the table's text.
    resolved.document.rates.clear();
    // Rates whose codes no row uses are absent from vatCodes and are dropped here.
    for (auto it = document.rates.cbegin(); it != document.rates.cend(); ++it) {
        if (resolved.vatCodes.contains(it.key()))
            resolved.document.rates.insert(resolved.vatCodes.value(it.key()).code, it.value());
    }
    return resolved;
}

DocumentRegistration BuildDocumentRegistration(const VatDocumentKind &kind,
                                               const ResolvedDocument &resolved,
                                               bool nonDeductibleVatAsCost)
{
    // Reads the resolved copy, whose rows carry chart descriptions and table codes. Each lookup
    // into resolved.accounts and resolved.vatCodes below therefore hits a key set by
    // ResolveDocument.
    const DocumentHeader &header = resolved.document.header;
    const DocumentRows &rows = resolved.document.rows;
    // The same effective date feeds the journal header, the VAT records and the due-date request.
    const QString documentDate = EffectiveDocumentDate(header);

    DocumentRegistration out;
    JournalRegistration &registration = out.header;
    registration.kind = kind.entryKind;
    registration.registrationDate = DateFromText(header.registrationDate);
    registration.documentNumber = header.documentNumber;
    registration.documentDate = DateFromText(documentDate);
    registration.protocolNumber = header.protocolNumber;
    registration.registerNumber = header.registerNumber;

    auto addLine = [&](const QString &account, double debit, double credit,
                       const QString &description, QLatin1StringView entryKind) {
        JournalLineRecord line = JournalLine(registration, account, debit, credit, description);
        line.entryKind = entryKind;
        // Left empty for the registration scope to fill when it hands out the number.
        line.registrationNumber.clear();
        out.lines.append(line);
    };
    auto addRowSideLine = [&](const QString &account, double amount, const QString &description,
                              QLatin1StringView entryKind) {
        const auto [debit, credit] = rowSides(kind.partySide, amount);
        addLine(account, debit, credit, description, entryKind);
    };

    // The party line carries the total as typed, whatever its sign.
    if (kind.partySide == PartySide::Credit)
        addLine(resolved.party.code, 0, header.total, header.description, kind.entryKind);
    else
        addLine(resolved.party.code, header.total, 0, header.description, kind.entryKind);
    // The party line is the first one appended, so last() is that line. The open item it settles
    // is the credited invoice's, built from the reference number and date.
    if (kind.creditNote) {
        out.lines.last().openItemKey =
            OpenItemKey(resolved.party.code, DateFromText(header.referenceDate),
                        header.referenceNumber);
    }
    // Applies only to the VAT records and the due-date amount; journal lines keep their signs and
    // take their sides from partySide.
    const double sign = kind.creditNote ? -1 : 1;

    // A day's receipts name every counter-account typed, even one whose rows
    // cancel out (a line of 0); the other documents leave such a group out.
    const bool zeroGroupsPosted = kind.vatRegister == VatRegister::Receipts;
    for (const AccountGroup &group : GroupByAccount(rows)) {
        // Rows without an account are never posted. For example, a group of +50 and -50 rows is
        // skipped on an invoice but posted as a 0 line on receipts.
        if (group.account.isEmpty() || (group.amount == 0 && !zeroGroupsPosted))
            continue;
        addRowSideLine(resolved.accounts.value(group.account).code, group.amount,
                       header.description, kind.entryKind);
    }

    // VAT is summed as Currency values and converted to double once per side.
    Currency deductibleSum;
    Currency nonDeductibleSum;
    for (const DocumentRow &row : rows) {
        const VatCodeRecord code = resolved.vatCodes.value(row.vatCode);
        // Kinds without a non-deductible account put all VAT on the deductible sum, whatever the
        // code's percentage.
        if (!kind.nonDeductibleVatAccount.isEmpty() && isNonDeductible(code))
            nonDeductibleSum += Currency::fromDouble(row.vat);
        else
            deductibleSum += Currency::fromDouble(row.vat);
    }
    const double deductible = deductibleSum.toDouble();
    const double nonDeductible = nonDeductibleSum.toDouble();
    // Each VAT line goes through rowSides, so a positive sum lands on the rows' side and a
    // negative one on the party's side.
    if (deductible != 0)
        addRowSideLine(QString(kind.vatAccount), deductible, header.description, kind.entryKind);
    if (nonDeductible != 0 && !nonDeductibleVatAsCost) {
        addRowSideLine(QString(kind.nonDeductibleVatAccount), nonDeductible, header.description,
                       kind.entryKind);
    } else if (nonDeductible != 0) {
        // When booked as cost, the VAT is posted row by row on each row's own counter-account,
        // skipping rows with no VAT or with a percentage of 0 or less. Each such line carries the
        // suffixed description and the kind's VAT-as-cost entry kind.
        for (const DocumentRow &row : rows) {
            if (row.vat == 0 || resolved.vatCodes.value(row.vatCode).nonDeductiblePercent <= 0)
                continue;
            addRowSideLine(resolved.accounts.value(row.account).code, row.vat,
                           header.description + VatAsCostSuffix, kind.vatAsCostEntryKind);
        }
    }

    // The party code goes into every source, though fillReceiptsVat does not store it.
    const VatRecordSource source{header, documentDate, resolved.party.code, sign};
    const VatFiller fill = fillerOf(kind.vatRegister);
    // Each record names the rate its VAT was computed with: the one the rows
    // were shown or registered with, else the table's.
    for (const VatCodeGroup &group : GroupByVatCode(rows)) {
        // One record per VAT code group. The rate is the one the document carries for that code,
        // falling back to the table's rate when the document has none.
        if (GroupHasVatRecord(group))
            fill(out, source, group,
                 resolved.document.rates.value(group.code,
                                               resolved.vatCodes.value(group.code).rate));
    }

    // Entry rows keep the resolved rows in grid order, with amounts as blank-for-zero text. The
    // first field is the registration number, left empty until the scope assigns it.
    for (const DocumentRow &row : rows) {
        if (row.account.isEmpty())
            continue;
        out.entryRows.append({QString(), row.account, AmountCellText(row.taxable), row.vatCode,
                              AmountCellText(row.vat)});
    }

    // Sales refer to the document by register and number; purchases and receipts by the padded
    // document number alone.
    const QString documentRef = kind.vatRegister == VatRegister::Sales
        ? RegisterDocumentKey(header.registerNumber, header.documentNumber)
        : JournalDocumentNumber(header.documentNumber);
    // The party name is the chart's description set by ResolveDocument. The amount is negated for
    // credit notes, and the date is converted to year-month-day text.
    out.dueDates = {header.party, sign * header.total, documentRef, DateTextToYmd(documentDate)};
    return out;
}

DocumentRows RowsFromEntryRows(const QList<std::pair<QString, EntryRowRecord>> &stored)
{
    DocumentRows rows;
    // An amount cell is read as formatted amount text first, falling back to Val on the raw text
    // when that fails.
    auto element = [](const EntryRowRecord &r) {
        return DocumentRow{r.cell1, AmountTextValue(r.cell2).value_or(Val(r.cell2)), r.cell3,
                           AmountTextValue(r.cell4).value_or(Val(r.cell4))};
    };
    // Starting at -1 makes the first stored row always taken, even without an account; only later
    // rows without one are skipped, which closes the gaps. Example: stored A, blank, B become rows
    // 0 and 1.
    int index = -1;
    for (const auto &[key, row] : stored) {
        if (index >= 0 && row.cell1.isEmpty())
            continue;
        // Stops once the grid is full; any further stored rows are ignored.
        if (++index >= GridRowCount)
            break;
        rows[index] = element(row);
    }
    return rows;
}

void TellRegistrationGone(const QString &registrationNumber)
{
    // Beeps before the warning is shown.
    Ui::dialogs().beep();
    Ui::dialogs().message(QStringLiteral("La registrazione n. %1 non risulta più in prima nota: "
                                         "non è stato cancellato nulla.")
                              .arg(registrationNumber),
                          QStringLiteral("Attenzione"), Ui::Icon::Exclamation);
}

DueParty DuePartyOf(const VatDocumentKind &kind)
{
    // Only the sales register means a customer; purchases and receipts both give Supplier.
    return kind.vatRegister == VatRegister::Sales ? DueParty::Customer : DueParty::Supplier;
}

QString DueDatesKeptMessage(DueParty party)
{
    // Picks the word for collected or paid to match the party, then appends the shared advice
    // about the due-date windows.
    const QString settled = party == DueParty::Customer ? QStringLiteral("incassata")
                                                        : QStringLiteral("pagata");
    return QStringLiteral("Una scadenza di questo documento risulta già %1: le sue scadenze "
                          "restano come sono, la revisione non le cancella e non le registra "
                          "di nuovo. ")
               .arg(settled)
        + DueWindowsAdvice;
}

QString DueDatesAlreadyThereMessage(DueParty party)
{
    // Same shape as DueDatesKeptMessage, naming customer or supplier instead.
    const QString who = party == DueParty::Customer ? QStringLiteral("cliente")
                                                    : QStringLiteral("fornitore");
    return QStringLiteral("Lo scadenzario ha già le scadenze di un documento del %1 con questo "
                          "numero e questa data: restano come sono e il documento è stato "
                          "registrato senza scriverle di nuovo. ")
               .arg(who)
        + DueWindowsAdvice;
}

} // namespace Documents
