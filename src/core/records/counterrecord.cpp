/*
 * Lists every counter a company-year file may hold, with the rule that sets it when the next
 * working year opens, and builds from that list the records a new year starts with.
 * CounterCatalogue() builds the list on its first call and returns the same list afterwards.
 * NewYearCounter() applies one entry's rule to the current year's record. FirstYearCounters()
 * walks the whole list for a company's first year, when there is no earlier year to carry values
 * from.
 */
#include "core/records/counterrecord.h"

#include "core/records/accountrecord.h"

#include <limits>

const RecordFields<CounterRecord> &CounterRecord::fields()
{
    static const RecordFields<CounterRecord> f(QStringLiteral("&,$"),
                                               {&CounterRecord::value, &CounterRecord::text});
    return f;
}

namespace CounterName {
// Per-register names are built, not stored. Register 3 gives "prot3", and the same pattern holds
// for "co", "regia" and "regiv" below.
QString PurchaseProtocol(int vatRegister)
{
    return QStringLiteral("prot%1").arg(vatRegister);
}

QString DailyReceipts(int vatRegister)
{
    return QStringLiteral("co%1").arg(vatRegister);
}

QString PurchaseRegisterPrinted(int vatRegister)
{
    return QStringLiteral("regia%1").arg(vatRegister);
}

QString SalesRegisterPrinted(int vatRegister)
{
    return QStringLiteral("regiv%1").arg(vatRegister);
}
} // namespace CounterName

namespace {

// Builds 76 entries in a fixed order: the eleven single counters, the four per-register groups of
// nine, deferred VAT and assets, the two counters only the company choice creates, and the unused
// names. FirstYearCounters() keeps this order.
QList<CounterDefinition> buildCatalogue()
{
    using enum CounterOpening;
    QList<CounterDefinition> list = {
        {CounterName::JournalLines, QStringLiteral("last journal line key"), Zero},
        {CounterName::EntryRows, QStringLiteral("last entry row key"), Zero},
        {CounterName::PurchaseVat, QStringLiteral("last purchase VAT record key"), Zero},
        {CounterName::SalesVat, QStringLiteral("last sales VAT record key"), Zero},
        {CounterName::ReceiptsVat, QStringLiteral("last daily-receipts VAT record key"), Zero},
        {CounterName::ChartCode, QStringLiteral("last chart code"), OldValuePlus200},
        {CounterName::CustomerDues, QStringLiteral("last customer due-date key"), Zero},
        {CounterName::CustomerBankDues, QStringLiteral("last customer bank-receipt due-date key"), Zero},
        {CounterName::SupplierDues, QStringLiteral("last supplier due-date key"), Zero},
        {CounterName::JournalBook,
         QStringLiteral("last line of the official journal book; text: printed up to yyyymmdd"), Zero},
        {CounterName::JournalBookPage, QStringLiteral("last page of the official journal book"), Zero},
    };
    for (int n = 1; n <= 9; ++n)
        list.append({CounterName::PurchaseProtocol(n),
                     QStringLiteral("last purchase protocol of VAT register %1").arg(n), Zero});
    for (int n = 1; n <= 9; ++n)
        list.append({CounterName::DailyReceipts(n),
                     QStringLiteral("last daily-receipts number of register %1").arg(n), Zero});
    for (int n = 1; n <= 9; ++n)
        list.append({CounterName::PurchaseRegisterPrinted(n),
                     QStringLiteral("text: last month printed for good of purchase register %1").arg(n),
                     Zero});
    for (int n = 1; n <= 9; ++n)
        list.append({CounterName::SalesRegisterPrinted(n),
                     QStringLiteral("text: last month printed for good of sales register %1").arg(n),
                     Zero});
    list.append({CounterName::DeferredVat, QStringLiteral("last deferred-VAT record key"),
                 OldValuePlus1000});
    list.append({CounterName::Assets, QStringLiteral("last asset record key"), OldValuePlus1000});
    list.append({CounterName::Version, QStringLiteral("text: data version"), NotCreated});
    list.append({CounterName::CompanyChoices, QStringLiteral("number of company choices"), NotCreated});
    // Only these two carry the old year's value across unchanged.
    for (const char *name : {"destinaz", "magaz"})
        list.append({QString::fromLatin1(name), QStringLiteral("not used; carried over"), CopiedFromOldYear});
    for (const char *name : {"of", "co", "bp", "bv", "fp", "or", "bc", "rr", "mm", "xx", "yy", "agente",
                             "mp"})
        list.append({QString::fromLatin1(name), QStringLiteral("not used"), Zero});
    for (int n = 1; n <= 9; ++n)
        list.append({QStringLiteral("fv%1").arg(n), QStringLiteral("not used"), Zero});
    list.append({QStringLiteral("mra"), QStringLiteral("not used"), Zero});
    return list;
}

// Adds in 64 bits and caps the result at the largest 32-bit value instead of wrapping. For
// example, 2147483000 + 1000 gives 2147484000, which is returned as 2147483647.
qint32 addWithoutWrap(qint32 value, qint32 increment)
{
    const qint64 sum = qint64(value) + increment;
    return qint32(qMin<qint64>(sum, std::numeric_limits<qint32>::max()));
}

} // namespace

const QList<CounterDefinition> &CounterCatalogue()
{
    // This is a function-local static, so the list is built once, on the first call, and every
    // later call returns the same list.
    static const QList<CounterDefinition> catalogue = buildCatalogue();
    return catalogue;
}

std::optional<CounterRecord> NewYearCounter(const CounterDefinition &definition,
                                            const std::optional<CounterRecord> &currentYear)
{
    // A counter missing from the current year counts as 0, so an OldValuePlus200 counter then
    // opens at 200.
    const qint32 old = currentYear ? currentYear->value : 0;
    // This is a fresh record, so the text never carries over; only the value follows the rule.
    CounterRecord record;
    switch (definition.opening) {
    case CounterOpening::Zero:
        break;
    case CounterOpening::OldValuePlus200:
        // For example, a chart code counter at 1500 opens the next year at 1700.
        record.value = addWithoutWrap(old, 200);
        break;
    case CounterOpening::OldValuePlus1000:
        record.value = addWithoutWrap(old, 1000);
        break;
    case CounterOpening::CopiedFromOldYear:
        record.value = old;
        break;
    case CounterOpening::NotCreated:
        // These counters are left for the company choice to create, so the caller writes nothing
        // for them.
        return std::nullopt;
    }
    return record;
}

QList<QPair<QString, CounterRecord>> FirstYearCounters()
{
    QList<QPair<QString, CounterRecord>> counters;
    for (const CounterDefinition &definition : CounterCatalogue()) {
        // Skips "versione" and "msgpub", which leaves 74 counters.
        if (definition.opening == CounterOpening::NotCreated)
            continue;
        CounterRecord record;
        // Every other counter starts at 0, including those normally copied from the old year,
        // since there is none. The chart counter sits one below PredefinedAccountLimit, so the
        // first code handed out is PredefinedAccountLimit itself.
        if (definition.name == CounterName::ChartCode)
            record.value = PredefinedAccountLimit - 1;
        counters.append({definition.name, record});
    }
    return counters;
}
