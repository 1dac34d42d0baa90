#pragma once

#include "core/records/recordfields.h"

#include <QLatin1StringView>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// A named counter of the company-year file "pr", keyed by its name (at most
// ten characters).
struct CounterRecord {
    qint32 value = 0;   // for a numbering counter, the last number handed out
    // Used only by the counters that store a state: "giornale" holds the
    // printed-up-to date "yyyymmdd", "regia<n>"/"regiv<n>" the last month printed
    // for good "01".."12", "versione" the version text.
    QString text;

    static const RecordFields<CounterRecord> &fields();
};

inline constexpr int CounterKeyLength = 10;

// The counter names every module numbers with.
namespace CounterName {
inline constexpr QLatin1StringView JournalLines("mc");
inline constexpr QLatin1StringView EntryRows("dati");
inline constexpr QLatin1StringView PurchaseVat("ia");
inline constexpr QLatin1StringView SalesVat("iv");
inline constexpr QLatin1StringView ReceiptsVat("ic");
inline constexpr QLatin1StringView ChartCode("conto");
inline constexpr QLatin1StringView CustomerDues("scaclird");
inline constexpr QLatin1StringView CustomerBankDues("scaclitr");
inline constexpr QLatin1StringView SupplierDues("scafornrd");
inline constexpr QLatin1StringView JournalBook("giornale");
inline constexpr QLatin1StringView JournalBookPage("paggiorn");
inline constexpr QLatin1StringView DeferredVat("is");
inline constexpr QLatin1StringView Assets("ba");
inline constexpr QLatin1StringView Version("versione");
inline constexpr QLatin1StringView CompanyChoices("msgpub");

// Per VAT register, register 1 to 9.
QString PurchaseProtocol(int vatRegister);       // "prot<n>"
QString DailyReceipts(int vatRegister);          // "co<n>"
QString PurchaseRegisterPrinted(int vatRegister); // "regia<n>"
QString SalesRegisterPrinted(int vatRegister);    // "regiv<n>"
} // namespace CounterName

// The text the company choice stores in the "versione" counter.
inline constexpr QLatin1StringView CounterVersionText("1.0.1");

// What the opening of the next working year writes for a counter.
enum class CounterOpening {
    Zero,              // value 0
    OldValuePlus200,   // the current year's value + 200
    OldValuePlus1000,  // the current year's value + 1000; a missing counter counts as 0
    CopiedFromOldYear, // the current year's value
    NotCreated,        // created later by the company choice
};

struct CounterDefinition {
    QString name;
    QString meaning;
    CounterOpening opening = CounterOpening::Zero;
};

// Every counter a company-year file may hold, one entry per name.
const QList<CounterDefinition> &CounterCatalogue();

// The record the next year's file receives for this counter, from the current
// year's record (nullopt when it is missing); nullopt when the opening does not
// create it. The text is always empty, and the value never passes the largest
// 32-bit number.
std::optional<CounterRecord> NewYearCounter(const CounterDefinition &definition,
                                            const std::optional<CounterRecord> &currentYear);

// The counters a company's first working year starts with, in catalogue order.
// Chart numbering starts right after the predefined entries, so the first code
// handed out is the first one that may be deleted.
QList<QPair<QString, CounterRecord>> FirstYearCounters();
