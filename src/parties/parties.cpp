/*
 * Registers new customers and suppliers and saves changes to existing ones, working on plain
 * values taken from the windows. Registration checks the typed data, then, inside one file
 * transaction, locks counter "conto", takes the next code free in the chart and inserts the record
 * built from the data, so the counter and the record are committed together. A change checks the
 * data, locks the party's record, reads it again under that lock and rewrites it from the typed
 * data. The rewrite keeps the stored group, account, kind and hierarchy code and recomputes the
 * totals against the new opening balance. A refusal carries the message, its title and the field
 * to focus; failures already reported come back as Refusal::alreadyTold().
 */
#include "parties/parties.h"

#include "core/accounttotals.h"
#include "core/counters.h"
#include "core/dates.h"
#include "core/errorreport.h"
#include "core/registration.h"
#include "core/numbers.h"
#include "core/records/counterrecord.h"
#include "core/session.h"

namespace Parties {

namespace {

// Where the registration and the change report their record-manager calls.
constexpr qint16 CounterReadPosition = 1150;
constexpr qint16 CounterWritePosition = 1151;
constexpr qint16 InsertPosition = 1152;
// The operation and file number under which nextFreeCode reports a chart scan that failed.
constexpr qint16 ChartReadOperation = 5;
constexpr qint16 ChartFileNumber = 1;
constexpr qint16 RewritePosition = 1158;

Refusal refusal(const QString &text, const QString &title, PartyField focus)
{
    return Refusal{text, title, focus};
}

PartyOutcome refused(Refusal refusal, const QString &code = QString())
{
    return PartyOutcome{false, code, std::move(refusal)};
}

// An opening balance as the field lets it be typed; empty is 0.
std::optional<double> openingBalanceValue(const QString &text)
{
    return AmountTextValue(text, OpeningBalanceFormat);
}

// The checks a party's typed values get at every save.
CheckResult checkValues(const PartyData &data, PartyKind kind)
{
    // The opening balance is checked first: text that does not parse under OpeningBalanceFormat is
    // refused before the birth date is looked at.
    if (!openingBalanceValue(data.openingBalance))
        return refusal(QStringLiteral("Il saldo iniziale non è valido"), QStringLiteral("Errore"),
                       PartyField::OpeningBalance);
    // Only kinds with birth data check the date. An empty date text passes, and any other text
    // must be a valid date under WideYears.
    if (Traits(kind).hasBirthData && !IsEmptyDateText(data.birthDate)
        && !IsValidDateText(data.birthDate, WideYears))
        return refusal(QStringLiteral("La data inserita non è valida"), QStringLiteral("Errore"),
                       PartyField::BirthDate);
    return std::nullopt;
}

// The next code of counter "conto" whose key is free in the chart: a counter
// set back below the codes in use is set past the highest code at once.
// nullopt when the transaction failed (reported) or no five-digit code is left.
std::optional<QString> nextFreeCode(FileTransaction &transaction)
{
    Session &session = transaction.session();
    const QString counter(CounterName::ChartCode);
    std::optional<qint32> number =
        transaction.advanceCounter(counter, CounterReadPosition, CounterWritePosition);
    // Example: the counter gives 120. If the code of 120 is not in the chart, it is returned. If
    // it is taken, FindNumberPastTakenKeys gives a later number, say 125, which is written to the
    // counter and tried next. The loop stops after MaxNumberingAttempts tries, or once the key is
    // longer than AccountKeyLength, and returns nullopt with the transaction still ok.
    for (int attempt = 0; number && attempt < MaxNumberingAttempts; ++attempt) {
        const QString code = ChartCodeKey(*number);
        if (code.size() > AccountKeyLength)
            break;
        if (!ReadAccount(session, code))
            return code;
        qint32 next = 0;
        const Isam::Status status =
            FindNumberPastTakenKeys(session.accountFile, &ChartCodeKey, *number, next,
                                    PastTakenKeys::AfterRun);
        // A bad-argument status ends the search as if no code were left, with the transaction
        // still ok, so RegisterParty reports the numbering as used up.
        if (status == Isam::StatusBadArgument)
            break;
        if (status != Isam::StatusOk) {
            // The chart could not be read: reported as the read of the code.
            session.lastIsamStatus = status;
            ReportFileError(session, ChartReadOperation, ChartFileNumber, InsertPosition);
            transaction.fail();
            return std::nullopt;
        }
        // The counter is set inside the transaction, so it ends up past the skipped codes only if
        // the insert is committed.
        if (!transaction.setCounter(counter, next, CounterWritePosition))
            return std::nullopt;
        number = next;
    }
    return std::nullopt;
}

} // namespace

// An empty name counts as not registered, without any look-up.
bool IsNameRegistered(Session &session, const QString &name)
{
    return !name.isEmpty() && FindAccountByDescription(session, name).has_value();
}

// Birth fields are copied only for kinds that have birth data and otherwise stay blank. The group,
// account number and kind come from the kind's traits, and the nature is always patrimonial. The
// balance starts equal to the opening balance, which is 0 when the text does not parse. The
// hierarchy code is the kind's prefix followed by the code.
AccountRecord BuildPartyRecord(PartyKind kind, const PartyData &data, const QString &code)
{
    const PartyTraits &traits = Traits(kind);
    AccountRecord r = AccountRecord::fields().blank();
    r.description = data.description;
    r.nameLine2 = data.nameLine2;
    r.address = data.address;
    r.city = data.city;
    r.province = data.province;
    r.postalCode = data.postalCode;
    r.vatNumber = data.vatNumber;
    r.taxCode = data.taxCode;
    r.phone = data.phone;
    r.fax = data.fax;
    r.mobilePhone = data.mobilePhone;
    r.email = data.email;
    r.paymentTerms = data.paymentTerms;
    r.notes = data.notes;
    if (traits.hasBirthData) {
        r.birthDate = data.birthDate;
        r.birthPlace = data.birthPlace;
        r.birthProvince = data.birthProvince;
    }
    r.groupNumber = traits.groupNumber;
    r.accountNumber = traits.accountNumber;
    r.kind = traits.kind;
    r.nature = AccountNature::Patrimonial;
    r.openingBalance = openingBalanceValue(data.openingBalance).value_or(0.0);
    r.balance = r.openingBalance;
    r.hierarchyCode = HierarchyPrefix(kind) + code;
    r.kindSearchKey = KindSearchKey(r.kind, r.description);
    r.partySearchKey = PartySearchKey(r.kind, r.description);
    return r;
}

// Checks run in this order: blank name, a name any chart entry already carries (of any kind), then
// the typed values.
CheckResult CheckNewParty(Session &session, PartyKind kind, const PartyData &data)
{
    if (data.description.trimmed().isEmpty())
        return refusal(QStringLiteral("Non è stata inserita la ragione sociale"), QString(),
                       PartyField::Name);
    // Checked again here, not only when the field is left: a second party of
    // one name would make every look-up by name find the wrong one.
    if (IsNameRegistered(session, data.description))
        return refusal(QStringLiteral("Già registrato"), QStringLiteral("Errore"),
                       PartyField::Name);
    return checkValues(data, kind);
}

PartyOutcome RegisterParty(Session &session, PartyKind kind, const PartyData &data)
{
    if (CheckResult refusal = CheckNewParty(session, kind, data))
        return refused(*refusal);
    // The code and the chart record are one write: a failed insert leaves
    // the counter as it was.
    FileTransaction transaction(session);
    // A counter lock that fails is reported as already told.
    if (!transaction.lockCounter(CounterName::ChartCode))
        return refused(Refusal::alreadyTold());
    const std::optional<QString> code = nextFreeCode(transaction);
    // After a failure, nextFreeCode leaves the transaction ok only when no code was left, so only
    // that case gets its own message.
    if (!code) {
        if (transaction.ok()) {
            transaction.fail();
            return refused(refusal(QStringLiteral("La numerazione del piano dei conti è esaurita"),
                                   QStringLiteral("Errore"), PartyField::None));
        }
        return refused(Refusal::alreadyTold());
    }
    // The record's hierarchy code is built from the same code as the key it is inserted under.
    transaction.insert(session.accountFile, *code, BuildPartyRecord(kind, data, *code),
                       InsertPosition);
    if (!transaction.commit(2025))
        return refused(Refusal::alreadyTold());
    return PartyOutcome{true, *code, {}};
}

// --- Change ---

std::optional<ChartEntry> FindParty(Session &session, PartyKind kind, const QString &name)
{
    // An entry of that name but of another kind, such as a supplier looked up as a customer,
    // counts as not found.
    if (name.isEmpty())
        return std::nullopt;
    std::optional<ChartEntry> entry = FindAccountByDescription(session, name);
    if (!entry || entry->record.kind != Traits(kind).kind)
        return std::nullopt;
    return entry;
}

// Every field is copied whatever the kind, birth data included, and the opening balance is turned
// back into typed text.
PartyData PartyDataFromRecord(const AccountRecord &r)
{
    PartyData data;
    data.description = r.description;
    data.nameLine2 = r.nameLine2;
    data.address = r.address;
    data.city = r.city;
    data.province = r.province;
    data.postalCode = r.postalCode;
    data.vatNumber = r.vatNumber;
    data.taxCode = r.taxCode;
    data.phone = r.phone;
    data.fax = r.fax;
    data.mobilePhone = r.mobilePhone;
    data.email = r.email;
    data.paymentTerms = r.paymentTerms;
    data.openingBalance = TypedAmountText(r.openingBalance);
    data.notes = r.notes;
    data.birthDate = r.birthDate;
    data.birthPlace = r.birthPlace;
    data.birthProvince = r.birthProvince;
    return data;
}

bool ChangesName(const PartyChange &change)
{
    // The comparison ignores letter case, so "Rossi Srl" against a loaded "ROSSI SRL" is not a
    // change.
    return change.data.description.toUpper() != change.loadedName.toUpper();
}

// Checks run in this order: no party loaded, blank name, a new name held by another entry, then
// the typed values. An entry found under the party's own code is not a clash.
CheckResult CheckPartyChange(Session &session, PartyKind kind, const PartyChange &change)
{
    // Without a party loaded there is no record the typed fields belong to.
    if (change.code.isEmpty())
        return refusal(Traits(kind).noPartyLoaded, QStringLiteral("Errore"),
                       PartyField::PartyName);
    if (change.data.description.trimmed().isEmpty())
        return refusal(QStringLiteral("Non è stata inserita la ragione sociale"),
                       QStringLiteral("Errore"), PartyField::None);
    if (ChangesName(change)) {
        const std::optional<ChartEntry> other =
            FindAccountByDescription(session, change.data.description);
        if (other && other->code != change.code)
            return refusal(QStringLiteral("Descrizione già registrata"), QStringLiteral("Errore"),
                           PartyField::Name);
    }
    return checkValues(change.data, kind);
}

PartyOutcome SavePartyChange(Session &session, PartyKind kind, const PartyChange &change)
{
    if (CheckResult refusal = CheckPartyChange(session, kind, change))
        return refused(*refusal);
    // The party's lock is held from the reading to the rewrite: a posting from
    // another machine waits for it, so its totals are neither lost nor
    // written over.
    FileTransaction transaction(session);
    const std::optional<ChartEntry> stored =
        transaction.lock(session.accountFile, change.code) ? ReadAccount(session, change.code)
                                                           : std::nullopt;
    // A failed lock, a party no longer there, or a code that now holds another kind all fail the
    // transaction and give the partyGone refusal.
    if (!stored || stored->record.kind != Traits(kind).kind) {
        transaction.fail();
        return refused(refusal(Traits(kind).partyGone, QStringLiteral("Errore"),
                               PartyField::PartyName),
                       change.code);
    }
    const AccountRecord &s = stored->record;
    AccountRecord write = BuildPartyRecord(kind, change.data, change.code);
    // The identity fields come from the stored record rather than from the kind's traits, so a
    // rewrite never moves the party within the chart.
    write.groupNumber = s.groupNumber;
    write.kind = s.kind;
    write.accountNumber = s.accountNumber;
    write.hierarchyCode = s.hierarchyCode;
    // The totals are recomputed from the stored record against the new opening balance. When
    // StoreRunningTotals reports a total beyond what the record holds, the transaction fails and
    // nothing is written.
    const HeldTotals totals =
        TotalsWithOpening(s, CurrencyTotal::fromDouble(write.openingBalance));
    if (const std::optional<TotalBeyondRecord> beyond =
            StoreRunningTotals(write, change.code, totals)) {
        transaction.fail();
        return refused(OpeningChangeBeyondRecordRefusal(*beyond), change.code);
    }
    transaction.rewrite(session.accountFile, change.code, write, RewritePosition);
    if (!transaction.commit(2026))
        return refused(Refusal::alreadyTold(), change.code);
    return PartyOutcome{true, change.code, {}};
}

} // namespace Parties
