/*
 * Builds the balance sheet's tables from either source. From the chart, it reads the three
 * reserved party balances, then walks the hierarchy index and takes each listed sub-account's
 * running balance. From the journal, it scans the lines once in storage order and folds them into
 * one movement per account. It then orders those movements by each account's first line on the
 * account-and-date index and reads each account through a cache to route its movement to a party
 * group, a sub-account entry or nowhere. Both paths end in addTotals, which sets the two side
 * totals from the entries' signs.
 */
#include "balancesheet/balancesheettables.h"

#include "accounts/chart.h"
#include "core/accounttotals.h"
#include "core/datafiles.h"
#include "core/errorreport.h"
#include "core/records/accountrecord.h"
#include "core/records/journalrecords.h"
#include "core/session.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace BalanceSheet {

namespace {

constexpr qint16 OperationRead = 5;
constexpr qint16 AccountFileNumber = 1;

// Where the reads of the fills are reported.
constexpr qint16 CustomersReadPosition = 1028;
constexpr qint16 SuppliersReadPosition = 1029;
constexpr qint16 AgentsReadPosition = 1030;
constexpr qint16 PatrimonialLineAccountPosition = 1034;
constexpr qint16 EconomicLineAccountPosition = 1037;

enum class Nature { Patrimonial, Economic };

QLatin1StringView natureCode(Nature nature)
{
    return nature == Nature::Patrimonial ? AccountNature::Patrimonial : AccountNature::Economic;
}

// Only sub-accounts whose nature matches the table are listed; any other kind, a party account
// included, is not.
bool isListedSubaccount(const AccountRecord &record, Nature nature)
{
    return record.kind == AccountKind::Subaccount && record.nature == natureCode(nature);
}

// An entry whose sign is 0 counts on neither side. The negative sum is kept by its size, so
// entries 100, -30, 0 and -20 give positiveTotal 100, negativeTotal 50 and a difference of 50.
void addTotals(Table &table)
{
    CurrencyTotal positive;
    CurrencyTotal negative;
    for (const Entry &entry : std::as_const(table.entries)) {
        if (entry.isPositive())
            positive += entry.amount;
        else if (entry.isNegative())
            negative += entry.amount;
    }
    table.positiveTotal = positive;
    table.negativeTotal = negative.abs();
}

// The chart's balance of a reserved account; a failed read is reported and counts 0.
CurrencyTotal reservedBalance(Session &session, QLatin1StringView code, qint16 position)
{
    const std::optional<ChartEntry> entry = ReadAccount(session, QString(code), position);
    return entry ? HeldBalance(entry->record) : CurrencyTotal();
}

Table fromChart(Session &session, Nature nature)
{
    Table table;
    // The reserved entries come first, in customers, suppliers, agents order; the economic table
    // has none.
    if (nature == Nature::Patrimonial) {
        table.entries.append({QString(CustomersAccount), QString(CustomersSortKey),
                              reservedBalance(session, CustomersAccount, CustomersReadPosition)});
        table.entries.append({QString(SuppliersAccount), QString(SuppliersSortKey),
                              reservedBalance(session, SuppliersAccount, SuppliersReadPosition)});
        table.entries.append({QString(AgentsAccount), QString(AgentsSortKey),
                              reservedBalance(session, AgentsAccount, AgentsReadPosition)});
    }
    ChartIndexCursor cursor(session, ChartKey::Hierarchy);
    // The table keeps the order the hierarchy index returns and is not sorted again, unlike the
    // journal variant.
    cursor.seek(QStringLiteral("0"));
    while (const std::optional<ChartEntry> entry = cursor.next()) {
        if (isListedSubaccount(entry->record, nature))
            table.entries.append({entry->code, entry->record.hierarchyCode,
                                  HeldBalance(entry->record)});
    }
    addTotals(table);
    return table;
}

// The accounts of the journal lines, each read once; nullopt for an account
// that cannot be read, reported the first time.
class AccountCache {
public:
    AccountCache(Session &session, qint16 position) : m_session(session), m_position(position) {}

    // A failed read is cached as nullopt too, so that account is neither read nor reported again.
    // The pointer points into the hash, and an insert may rehash it, so it is to be used before
    // the next find.
    const AccountRecord *find(const QString &code)
    {
        auto it = m_accounts.constFind(code);
        if (it == m_accounts.constEnd())
            it = m_accounts.insert(code, ReadAccount(m_session, code, m_position));
        return it->has_value() ? &it->value().record : nullptr;
    }

private:
    Session &m_session;
    qint16 m_position;
    QHash<QString, std::optional<ChartEntry>> m_accounts;
};

// The journal's movement on one account over a period.
struct AccountMovement {
    QString accountCode;      // as the lines hold it
    QString firstKey;         // the least account-and-date key of its lines
    qint64 firstSequence = 0; // where that line stands in the file
    CurrencyTotal movement;   // debit minus credit
};

// The journal line's fields read, by their place in the layout.
namespace JournalField {
constexpr int RegistrationDate = 1;
constexpr int AccountCode = 5;
constexpr int Debit = 6;
constexpr int Credit = 7;
constexpr int AccountDateKey = 11;
} // namespace JournalField

// Every account's movement in the working year's lines of the period, read in
// one run in the file's own order, the cheapest; in the order a walk of the
// account-and-date index would meet each account first.
class JournalMovements {
public:
    JournalMovements(Session &session, const Period &period)
    {
        Isam::File journal;
        OpenJournalFile(session, journal);
        qint64 sequence = 0;
        // The lambda takes the values by their place in this request list: at(0) date, at(1)
        // account, at(2) debit, at(3) credit, at(4) account-and-date key.
        journal.scan(Isam::ScanOrder::Storage, QString(),
                     {JournalField::RegistrationDate, JournalField::AccountCode,
                      JournalField::Debit, JournalField::Credit, JournalField::AccountDateKey},
                     [&](const Isam::Record &values) {
                         // Counted before the filter, so a line's sequence is its place among all
                         // records in storage order, not among the kept ones.
                         ++sequence;
                         const QString date = values.at(0).toString();
                         // Dates are "yyyymmdd" text, so plain comparison orders them; both ends
                         // are included, and a line of another year than the working year is
                         // dropped even inside the period.
                         if (date < period.firstYmd || date > period.lastYmd
                             || QStringView(date).left(4) != session.workingYear)
                             return true;
                         // A line of 100 debit and 0 credit adds +100; one of 0 debit and 40
                         // credit adds -40.
                         add(values.at(1).toString(), values.at(4).toString(), sequence,
                             CurrencyTotal::fromDouble(values.at(2).toDouble())
                                 - CurrencyTotal::fromDouble(values.at(3).toDouble()));
                         return true;
                     });
        for (const AccountMovement &movement : std::as_const(m_movements))
            m_ordered.append(&movement);
        // Accounts are ordered by the index form of their least key, and equal keys by storage
        // place, as an index walk would meet them; the pointers stay valid because no insert
        // follows.
        std::sort(m_ordered.begin(), m_ordered.end(),
                  [&](const AccountMovement *a, const AccountMovement *b) {
                      const QString keyA =
                          journal.keyText(JournalLineRecord::AccountDateIndex, a->firstKey);
                      const QString keyB =
                          journal.keyText(JournalLineRecord::AccountDateIndex, b->firstKey);
                      return keyA != keyB ? keyA < keyB : a->firstSequence < b->firstSequence;
                  });
        // Closed only after the sort, whose comparator still asks the open journal for key texts.
        CloseJournalFile(session, journal);
    }

    QList<const AccountMovement *>::const_iterator begin() const { return m_ordered.cbegin(); }
    QList<const AccountMovement *>::const_iterator end() const { return m_ordered.cend(); }

private:
    void add(const QString &accountCode, const QString &key, qint64 sequence,
             const CurrencyTotal &movement)
    {
        // Keyed on the code as the line holds it, so codes differing only in padding get separate
        // movements; fromJournal merges them after trimming.
        auto found = m_movements.find(accountCode);
        if (found == m_movements.end()) {
            m_movements.insert(accountCode, {accountCode, key, sequence, movement});
            return;
        }
        found->movement += movement;
        // Strict less keeps the earlier line on equal keys, which has the lower sequence because
        // lines arrive in storage order.
        if (key < found->firstKey) {
            found->firstKey = key;
            found->firstSequence = sequence;
        }
    }

    QHash<QString, AccountMovement> m_movements;
    QList<const AccountMovement *> m_ordered;
};

Table fromJournal(Session &session, Nature nature, const Period &period)
{
    Table table;
    // Indices of the reserved entries. They stay -1 in the economic table, where party accounts
    // fall through and are dropped by isListedSubaccount.
    int customers = -1;
    int suppliers = -1;
    int agents = -1;
    if (nature == Nature::Patrimonial) {
        table.entries.append({QString(CustomersAccount), QString(CustomersSortKey), {}});
        table.entries.append({QString(SuppliersAccount), QString(SuppliersSortKey), {}});
        table.entries.append({QString(AgentsAccount), QString(AgentsSortKey), {}});
        customers = 0;
        suppliers = 1;
        agents = 2;
    }
    // Maps a trimmed code to its entry's index, so raw codes that trim alike share one entry.
    QHash<QString, qsizetype> positions;
    AccountCache accounts(session, nature == Nature::Patrimonial ? PatrimonialLineAccountPosition
                                                                 : EconomicLineAccountPosition);

    // Accounts take their places in the order of their first line of the
    // period by account and date, as a walk of that index would meet them.
    const JournalMovements movements(session, period);
    for (const AccountMovement *found : movements) {
        const AccountRecord *account = accounts.find(found->accountCode);
        // An unreadable account's movement is dropped; the cache reports it only once.
        if (!account)
            continue;
        int reserved = -1;
        if (account->kind == AccountKind::Customer)
            reserved = customers;
        else if (account->kind == AccountKind::Supplier)
            reserved = suppliers;
        else if (account->kind == AccountKind::Agent)
            reserved = agents;
        // A party account adds to its group's reserved entry, whatever its own nature.
        if (reserved >= 0) {
            table.entries[reserved].amount += found->movement;
            continue;
        }
        if (!isListedSubaccount(*account, nature))
            continue;
        const QString code = found->accountCode.trimmed();
        const auto position = positions.constFind(code);
        if (position != positions.constEnd()) {
            table.entries[*position].amount += found->movement;
        } else {
            positions.insert(code, table.entries.size());
            table.entries.append({code, account->hierarchyCode, found->movement});
        }
    }

    // Reserved entries move to their fixed keys among the sub-accounts, and entries with equal
    // keys keep their first-line order.
    SortBalanceSheetEntries(table.entries);
    addTotals(table);
    return table;
}

Table fill(Session &session, Source source, Nature nature, const Period &period)
{
    return source == Source::ChartBalances ? fromChart(session, nature)
                                           : fromJournal(session, nature, period);
}

} // namespace

Table FillPatrimonialTable(Session &session, Source source, const Period &period)
{
    return fill(session, source, Nature::Patrimonial, period);
}

Table FillEconomicTable(Session &session, Source source, const Period &period)
{
    return fill(session, source, Nature::Economic, period);
}

void SortBalanceSheetEntries(QList<Entry> &entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        // Empty keys sort after every non-empty key and tie with each other. For example, keys
        // "0002", "", "0001", "00010" become "0001", "00010", "0002", "".
        if (a.sortKey.isEmpty() || b.sortKey.isEmpty())
            return !a.sortKey.isEmpty() && b.sortKey.isEmpty();
        return a.sortKey < b.sortKey;
    });
}

} // namespace BalanceSheet
