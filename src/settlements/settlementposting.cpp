#include "settlements/settlement.h"

#include "accounts/chart.h"
#include "core/amounttext.h"
#include "core/bookchecks.h"
#include "core/counters.h"
#include "core/dates.h"
#include "core/errorreport.h"
#include "core/memories.h"
#include "core/numbers.h"
#include "core/records/accountrecord.h"
#include "core/records/journalrecords.h"
#include "core/records/memoryrecords.h"
#include "core/registration.h"
#include "core/session.h"
#include "platform/ui/busycursor.h"
#include "settlements/settlementkinds.h"

#include <algorithm>
#include <cmath>

namespace Settlements {

namespace {

const QString ErrorTitle = QStringLiteral("Errore");
constexpr qint16 OperationRead = 5;

Refusal errorAt(const QString &text, SettlementField field, int row = -1)
{
    return Refusal{text, ErrorTitle, {field, row}};
}

SaveOutcome refused(Refusal refusal)
{
    return SaveOutcome::refusedWith(std::move(refusal));
}

Refusal invalidDate(FieldRef focus)
{
    return Refusal{QStringLiteral("La data inserita non è valida"), ErrorTitle, focus};
}

// Every date becomes a key or a stored field: a text that is no calendar date
// would corrupt them, whatever the fields let through. Row dates that hold no
// date are left out of the rows' keys.
std::optional<Refusal> checkDates(Session &session, const Settlement &settlement)
{
    QString registrationDate = settlement.header.registrationDate;
    if (!IsValidDateText(registrationDate, StandardYears)
        || registrationDate.right(4) != session.workingYear)
        return invalidDate({SettlementField::RegistrationDate});
    if (!IsValidDateText(settlement.header.documentDate, StandardYears))
        return invalidDate({SettlementField::DocumentDate});
    for (int i = 0; i < InvoiceRowCount; ++i) {
        const InvoiceRow &row = settlement.rows[i];
        const QString invoiceDate = DateOrEmpty(row.invoiceDate);
        if (!invoiceDate.isEmpty() && !IsValidDateText(invoiceDate, StandardYears))
            return invalidDate({SettlementField::InvoiceDate, i});
        const QString dueDate = DateOrEmpty(row.dueDate);
        if (!dueDate.isEmpty() && !IsValidDateText(dueDate, StandardYears))
            return invalidDate({SettlementField::DueDate, i});
    }
    return std::nullopt;
}

// The checks of "&Registra" in their order.
std::optional<Refusal> checkSettlement(const Settlement &settlement, SaveUse use)
{
    const KindTraits &traits = Traits(settlement.kind);
    const SettlementHeader &h = settlement.header;
    if (use == SaveUse::NewSettlement
        && DateTextToYmd(h.registrationDate) < DateTextToYmd(h.documentDate))
        return Refusal{QStringLiteral("La data di registrazione è precedente alla data del "
                                      "documento"),
                       QString(),
                       {}};
    if (h.party.isEmpty())
        return errorAt(QString::fromLatin1(traits.partyMissing), SettlementField::Party);
    if (h.amount == 0)
        return errorAt(QString::fromLatin1(traits.amountMissing), SettlementField::None);
    if (h.counterAccount.isEmpty())
        return errorAt(QStringLiteral("NON E' STATA INSERITA LA CONTROPARTITA"),
                       SettlementField::CounterAccount);
    for (int i = 0; i < InvoiceRowCount; ++i) {
        const InvoiceRow &row = settlement.rows[i];
        // A text that is no amount is refused, never read as 0.
        if (!AmountTextValue(row.amountText))
            return errorAt(QStringLiteral("L'importo inserito non è valido"),
                           SettlementField::InvoiceAmount, i);
        if (!AmountTextValue(row.discountText))
            return errorAt(QStringLiteral("L'importo inserito non è valido"),
                           SettlementField::Discount, i);
        // A row below 0 would balance the total yet post no party line: the
        // journal would not balance.
        if (row.amount() < 0)
            return errorAt(QStringLiteral("L'importo inserito non è valido"),
                           SettlementField::InvoiceAmount, i);
        if (row.discount() != 0 && row.amount() == 0)
            return errorAt(QStringLiteral("E' STATO INSERITO UN ABBUONO MA NON L'IMPORTO"),
                           SettlementField::InvoiceAmount, i);
    }
    // The balance, to the thousandth: every difference from 0.0009995 up.
    const double difference = std::abs(
        (Currency::fromDouble(RowsTotal(settlement.rows)) - Currency::fromDouble(h.amount))
            .toDouble());
    const double shown = ScaledFloor(difference, 3, 0.0005);
    if (shown != 0)
        return Refusal{Str(shown), QStringLiteral("SBILANCIO"), {}};
    return std::nullopt;
}

struct ResolvedNames {
    QString partyCode;
    QString counterAccountCode;
};

// The party and the cash or bank account, found before any lock: nothing is
// posted under a name that is not (or no longer) in the chart.
std::variant<ResolvedNames, Refusal> resolveNames(Session &session, const Settlement &settlement)
{
    const KindTraits &traits = Traits(settlement.kind);
    const QString partyName = settlement.header.party.trimmed();
    const std::optional<NamedAccount> party =
        FindParty(session, settlement.kind, settlement.header.party);
    if (!party) {
        const bool inChart = FindAccountByDescription(session, settlement.header.party).has_value();
        return errorAt((inChart ? QStringLiteral("Il conto \"%2\" non è un %1: la registrazione "
                                                 "non è stata effettuata.")
                                : QStringLiteral("Il %1 \"%2\" non risulta registrato: la "
                                                 "registrazione non è stata effettuata."))
                           .arg(QString::fromLatin1(traits.partyName), partyName),
                       SettlementField::Party);
    }
    const std::optional<NamedAccount> account =
        FindCounterAccount(session, settlement.header.counterAccount);
    if (!account)
        return errorAt(QStringLiteral("Il sottoconto \"%1\" non risulta registrato: la "
                                      "registrazione non è stata effettuata.")
                           .arg(settlement.header.counterAccount.trimmed()),
                       SettlementField::CounterAccount);
    return ResolvedNames{party->code, account->code};
}

// One line of the registration, and where its writing is reported.
struct PlannedLine {
    JournalLineRecord line;
    LineSites sites;
};

struct Sides {
    double debit = 0;
    double credit = 0;
};

// The journal lines of a settlement in the order they are written: the cash
// or bank line; a party line per row with an amount above 0; then, for each
// row with a discount above 0, the party's discount line and the discount
// account's line; then the same pairs for discounts below 0, sides swapped.
// The registration numbers them.
QList<PlannedLine> planLines(const Settlement &settlement, const ResolvedNames &names,
                             const PostingSites &sites)
{
    const KindTraits &traits = Traits(settlement.kind);
    const SettlementHeader &h = settlement.header;
    JournalRegistration registration;
    registration.kind = traits.entryKind;
    registration.registrationDate = DateFromText(h.registrationDate);
    registration.documentNumber = h.documentNumber;
    registration.documentDate = DateFromText(h.documentDate);
    auto cashSide = [&](double amount) {
        return traits.cashInDebit ? Sides{amount, 0} : Sides{0, amount};
    };
    auto partySide = [&](double amount) {
        return traits.cashInDebit ? Sides{0, amount} : Sides{amount, 0};
    };
    auto line = [&](const QString &account, Sides sides, const QString &description) {
        return JournalLine(registration, account, sides.debit, sides.credit, description);
    };
    // A party line belongs to the open item of the invoice it settles.
    auto partyLine = [&](const InvoiceRow &row, Sides sides, const QString &description) {
        JournalLineRecord l = line(names.partyCode, sides, description);
        l.openItemKey = names.partyCode + DateTextToYmd(DateOrEmpty(row.invoiceDate))
            + JournalDocumentNumber(row.invoiceNumber);
        return l;
    };
    const QString discountText = h.description + QStringLiteral(" (abbuono)");
    const QString discountAccount = QString(traits.discountAccount);

    QList<PlannedLine> lines;
    lines.append({line(names.counterAccountCode, cashSide(h.amount), h.description),
                  sites.cashLine});
    for (const InvoiceRow &row : settlement.rows) {
        if (row.amount() > 0)
            lines.append({partyLine(row, partySide(row.amount()), h.description),
                          sites.partyLine});
    }
    for (const InvoiceRow &row : settlement.rows) {
        const double discount = row.discount();
        if (discount > 0) {
            lines.append({partyLine(row, partySide(discount), discountText),
                          sites.positiveDiscountPartyLine});
            lines.append({line(discountAccount, cashSide(discount), h.description),
                          sites.positiveDiscountAccountLine});
        }
    }
    for (const InvoiceRow &row : settlement.rows) {
        const double discount = row.discount();
        if (discount < 0) {
            lines.append({partyLine(row, cashSide(-discount), discountText),
                          sites.negativeDiscountPartyLine});
            lines.append({line(discountAccount, partySide(-discount), h.description),
                          sites.negativeDiscountAccountLine});
        }
    }
    return lines;
}

QList<EntryRowRecord> planEntryRows(const Settlement &settlement)
{
    QList<EntryRowRecord> rows;
    for (const InvoiceRow &row : settlement.rows) {
        if (row.amountText.trimmed().isEmpty())
            continue;
        rows.append({QString(), row.invoiceNumber,
                     DateOrEmpty(row.invoiceDate), row.amountText, row.discountText});
    }
    return rows;
}

// A journal line of the registration, reported at its own positions; its
// "mc" number, 0 on failure.
qint32 addLine(Registration &registration, const PlannedLine &planned)
{
    return registration.addJournalLine(
        planned.line,
        {planned.sites.counterRead, planned.sites.counterWrite, planned.sites.insert});
}

// Whether `row` names the due date `record`: the last five (payments: six)
// characters of its reference as a number, its invoice date and its due date.
template <class R>
bool rowNames(const KindTraits &traits, const InvoiceRow &row, const R &record)
{
    return Val(record.documentRef.right(traits.referenceDigits)) == Val(row.invoiceNumber)
        && record.documentDate == DateTextToYmd(DateOrEmpty(row.invoiceDate))
        && record.dueDate == DateTextToYmd(DateOrEmpty(row.dueDate));
}

// A row naming a due date that is closed, and none of its name still open:
// another workstation collected or paid it since the list was read, or it was
// settled long ago. Posting the row would credit the party twice for it.
template <class R>
Refusal alreadySettled(SettlementKind kind, const R &record, int row)
{
    const QString settled = kind == SettlementKind::Collection ? QStringLiteral("incassata")
                                                               : QStringLiteral("pagata");
    return Refusal{QStringLiteral("La scadenza del %1 della fattura n. %2 del %3, di %4, risulta "
                                  "già %5 il %6: la registrazione non è stata effettuata.")
                       .arg(DateToText(DateFromYmd(record.dueDate)),
                            InvoiceNumberOf(kind, record.documentRef),
                            DateToText(DateFromYmd(record.documentDate)),
                            FormatNumber(record.amount, QString::fromLatin1(NumberMask::AmountRow)),
                            settled, DateToText(DateFromYmd(record.*DueAccess<R>::paidDate))),
                   QStringLiteral("Attenzione"),
                   {SettlementField::DueDate, row}};
}

// Closes the party's open due dates that a row names (see rowNames) with the
// registration date as paid date; the record keeps all else. Read under the
// registration's lock on the journal counter, which every collection and
// payment takes: a row naming only closed due dates refuses the registration
// (nothing closed twice), while a row naming none closes nothing.
template <class R>
CheckResult closeDueDates(Registration &registration, const Settlement &settlement,
                          const QString &partyCode, qint16 rewritePosition)
{
    using A = DueAccess<R>;
    const KindTraits &traits = Traits(settlement.kind);
    Isam::File *file = registration.open(QString(traits.dueFile), 2011);
    if (!file)
        return Refusal::alreadyTold();
    Isam::Status status = Isam::StatusOk;
    const auto records = PartyDueRecords<R>(*file, partyCode, &status);
    if (status != Isam::StatusOk && status != Isam::StatusNotFound) {
        // Due dates that cannot be read cannot be closed: nothing is written.
        registration.session().lastIsamStatus = status;
        ReportFileError(registration.session(), OperationRead, traits.dueFileNumber,
                        rewritePosition);
        registration.fail();
        return Refusal::alreadyTold();
    }
    for (int i = 0; i < InvoiceRowCount; ++i) {
        const R *closed = nullptr;
        bool open = false;
        for (const auto &[key, record] : records) {
            if (!rowNames(traits, settlement.rows[i], record))
                continue;
            open = open || (record.*A::paidDate).isEmpty();
            if (!(record.*A::paidDate).isEmpty())
                closed = &record;
        }
        if (closed && !open)
            return alreadySettled(settlement.kind, *closed, i);
    }
    const QString paidDate = DateTextToYmd(settlement.header.registrationDate);
    for (auto [key, record] : records) {
        if (!(record.*A::paidDate).isEmpty())
            continue;
        const auto named = [&](const InvoiceRow &row) { return rowNames(traits, row, record); };
        if (std::any_of(settlement.rows.begin(), settlement.rows.end(), named)) {
            record.*A::paidDate = paidDate;
            registration.rewrite(*file, key, record, rewritePosition);
        }
    }
    return std::nullopt;
}

} // namespace

SaveOutcome SaveSettlement(Session &session, Settlement &settlement, SaveUse use)
{
    const bool entry = use == SaveUse::NewSettlement;
    const KindTraits &traits = Traits(settlement.kind);
    SettlementHeader &h = settlement.header;
    if (DateOrEmpty(h.documentDate).isEmpty())
        h.documentDate = h.registrationDate;
    if (std::optional<Refusal> invalid = checkDates(session, settlement))
        return refused(*invalid);
    if (CheckResult printed =
            JournalPrintedRefusal(session, DateFromText(h.registrationDate),
                                  entry ? JournalChange::Register : JournalChange::Revise)) {
        printed->focus = {SettlementField::RegistrationDate};
        return refused(*printed);
    }
    if (std::optional<Refusal> refusal = checkSettlement(settlement, use))
        return refused(*refusal);
    const auto resolved = resolveNames(session, settlement);
    if (const Refusal *refusal = std::get_if<Refusal>(&resolved))
        return refused(*refusal);
    const ResolvedNames &names = std::get<ResolvedNames>(resolved);

    const PostingSites &sites = entry ? traits.entrySites : traits.revisionSites;
    Registration::Sites registrationSites;
    registrationSites.numberRead = sites.cashLine.counterRead;
    registrationSites.lineCounterRead = sites.cashLine.counterRead;
    registrationSites.lineCounterWrite = sites.cashLine.counterWrite;
    registrationSites.lineInsert = sites.cashLine.insert;
    registrationSites.rowCounterRead = sites.rowCounterRead;
    registrationSites.rowCounterWrite = sites.rowCounterWrite;
    registrationSites.rowInsert = sites.rowInsert;
    Registration registration(session, {}, registrationSites);
    if (!registration.isStarted())
        return refused(Refusal::alreadyTold());

    Ui::BusyCursor busy;
    if (entry) {
        const CheckResult unsettled = WithDueRecord(settlement.kind, [&](auto blank) {
            return closeDueDates<decltype(blank)>(registration, settlement, names.partyCode,
                                                  sites.dueRewrite);
        });
        if (unsettled)
            return refused(*unsettled);
    }
    for (const PlannedLine &line : planLines(settlement, names, sites))
        addLine(registration, line);
    for (const EntryRowRecord &row : planEntryRows(settlement))
        registration.addEntryRow(row);
    if (entry) {
        EntryDefaultsRecord defaults;
        defaults.accountCode = names.counterAccountCode;
        registration.storeEntryDefaults(traits.defaultsKind, names.partyCode, defaults);
        registration.rememberDescription(h.description);
    }
    if (!registration.commit(2012))
        return refused(registration.refusal());
    return SaveOutcome::written(registration.number());
}

QString PartyToOfferCreditNotes(Session &session, const Settlement &settlement, SaveUse use)
{
    if (use != SaveUse::NewSettlement)
        return QString();
    const std::optional<NamedAccount> party =
        FindParty(session, settlement.kind, settlement.header.party);
    if (!party || !HasOpenCreditNote(session, settlement.kind, party->code))
        return QString();
    return party->code;
}

bool RemoveCreditNotes(Session &session, SettlementKind kind, const QString &partyCode,
                       const QStringList &keys)
{
    if (keys.isEmpty())
        return true;
    const KindTraits &traits = Traits(kind);
    FileTransaction removal(session);
    Isam::File *file = removal.open(QString(traits.dueFile), 2013);
    if (!file)
        return false;
    for (const QString &key : keys) {
        // Another workstation may have removed or closed it meanwhile.
        const bool stillOpenCreditNote = WithDueRecord(kind, [&](auto record) {
            using A = DueAccess<decltype(record)>;
            return ReadRecord(*file, Isam::PrimaryKey, Isam::GetOperation::Equal, key, record)
                    == Isam::StatusOk
                && record.*A::party == partyCode && (record.*A::paidDate).isEmpty()
                && record.amount < 0;
        });
        // Reported where the settlement's own writes to the file are.
        if (stillOpenCreditNote)
            removal.remove(*file, key, traits.entrySites.dueRewrite);
    }
    return removal.commit(2014);
}

} // namespace Settlements
