#pragma once

#include "core/records/vatrecords.h"
#include "core/setup.h"
#include "vatsettlement/settlementcomputation.h"

#include <QList>

#include <ostream>

// The year 2024 of a small shop, used by every settlement test. The VAT codes
// are those of a fresh installation: slot 0 "22" (22%), 1 "10", 2 "5", 3 "4",
// 4 "I2" (22% non-deductible), ..., 8 "ES" (exempt), 9 "N8" (non-taxable).
//
// Purchases ("ia")                    Sales ("iv")
//  01  22  1.000,00  220,00            01  reg 1 n. 00001 10/01  22  3.000,00  660,00
//  01  I2    200,00   44,00            02  reg 1 n. 00002 15/02  22  1.000,00  220,00  deferred,
//  02  10    500,00   50,00            02  reg 1 n. 00002 15/02  10    500,00   50,00  collected 10/04
//  02  ES    300,00    0,00            02  reg 1 n. 00003 20/02  N8    400,00    0,00
//  03  es    100,00    0,00 (lower)    04  reg 1 n. 00004 05/04  22  1.500,00  330,00
//  04  4     250,00   10,00            05  reg 1 n. 00005 10/05  22    800,00  176,00  deferred, open
//  05  22  2.000,00  440,00            05  reg 2 n. 00005 12/05  10  1.000,00  100,00  deferred, open
//
// Daily receipts ("ic")               Deferred VAT ("is")
//  01  22    819,67  180,33            100002 20240215  collected 20240410  1.500,00  270,00
//  01  10     90,91    9,09            100005 20240510  open                  800,00  176,00
//  02  --     50,00    0,00 (no code)  200005 20240512  open                1.000,00  100,00
//  02  ES     60,00    0,00            100099 20231120  collected 20240115    100,00   22,00
//  04  22    409,84   90,16                              (an invoice of 2023)
namespace SettlementData {

inline CurrencyTotal Money(double amount)
{
    return CurrencyTotal::fromDouble(amount);
}

// Amounts near the top of the currency type (922.337.203.685.477,5807), as
// crafted files could hold them: two of Half fit in a sum, three do not;
// Largest plus 101,57 is the largest sum of cents the tests print.
inline constexpr double Half = 461168601842738.75;
inline constexpr double Largest = 922337203685376.0;

inline PurchaseVatRecord Purchase(const char *month, const char *code, double taxable, double vat)
{
    PurchaseVatRecord r = PurchaseVatRecord::fields().blank();
    r.month = QString::fromLatin1(month);
    r.vatCode = QString::fromLatin1(code);
    r.taxable = taxable;
    r.vat = vat;
    r.registerNumber = QStringLiteral("1");
    return r;
}

inline SalesVatRecord Sale(const char *month, const char *reg, const char *number,
                           const char *date, const char *code, double taxable, double vat)
{
    SalesVatRecord r = SalesVatRecord::fields().blank();
    r.month = QString::fromLatin1(month);
    r.documentNumber = QString::fromLatin1(number);
    r.documentDate = QString::fromLatin1(date);
    r.vatCode = QString::fromLatin1(code);
    r.taxable = taxable;
    r.vat = vat;
    r.registerNumber = QString::fromLatin1(reg);
    r.registerDocumentKey = r.registerNumber + r.documentNumber;
    return r;
}

inline ReceiptsVatRecord Receipt(const char *month, const char *code, double taxable, double vat)
{
    ReceiptsVatRecord r = ReceiptsVatRecord::fields().blank();
    r.month = QString::fromLatin1(month);
    r.vatCode = QString::fromLatin1(code);
    r.taxable = taxable;
    r.vat = vat;
    return r;
}

inline DeferredVatRecord Deferred(const char *key, const char *collected, double taxable, double vat)
{
    DeferredVatRecord r = DeferredVatRecord::fields().blank();
    r.documentKey = QString::fromLatin1(key);
    r.collectionDate = QString::fromLatin1(collected);
    r.taxable = taxable;
    r.vat = vat;
    return r;
}

inline QList<PurchaseVatRecord> Purchases()
{
    return {Purchase("01", "22", 1000, 220), Purchase("01", "I2", 200, 44),
            Purchase("02", "10", 500, 50),   Purchase("02", "ES", 300, 0),
            Purchase("03", "es", 100, 0),    Purchase("04", "4", 250, 10),
            Purchase("05", "22", 2000, 440)};
}

// A purchase after every period the ventilations of the tables cover (up to
// June): a ventilation that took one month too many would count it.
inline QList<PurchaseVatRecord> LaterPurchases()
{
    return {Purchase("07", "22", 5000, 1100)};
}

inline QList<SalesVatRecord> Sales()
{
    return {Sale("01", "1", "00001", "10/01/2024", "22", 3000, 660),
            Sale("02", "1", "00002", "15/02/2024", "22", 1000, 220),
            Sale("02", "1", "00002", "15/02/2024", "10", 500, 50),
            Sale("02", "1", "00003", "20/02/2024", "N8", 400, 0),
            Sale("04", "1", "00004", "05/04/2024", "22", 1500, 330),
            Sale("05", "1", "00005", "10/05/2024", "22", 800, 176),
            Sale("05", "2", "00005", "12/05/2024", "10", 1000, 100)};
}

inline QList<ReceiptsVatRecord> Receipts()
{
    return {Receipt("01", "22", 819.67, 180.33), Receipt("01", "10", 90.91, 9.09),
            Receipt("02", "", 50, 0), Receipt("02", "ES", 60, 0),
            Receipt("04", "22", 409.84, 90.16)};
}

inline QList<DeferredVatRecord> DeferredInvoices()
{
    return {Deferred("10000220240215", "20240410", 1500, 270),
            Deferred("10000520240510", "", 800, 176),
            Deferred("20000520240512", "", 1000, 100),
            Deferred("10009920231120", "20240115", 100, 22)};
}

inline VatSettlement::VatCodeTable Codes()
{
    std::array<std::optional<VatCodeRecord>, VatSettlement::SlotCount> rows;
    const QList<VatCodeRecord> initial = InitialVatCodes();
    for (int n = 0; n < VatSettlement::SlotCount; ++n)
        rows[size_t(n)] = initial.at(n);
    return VatSettlement::MakeVatCodeTable(rows);
}

} // namespace SettlementData

// A failed comparison shows the sum, or that it could not be held.
inline void PrintTo(const CurrencyTotal &sum, std::ostream *out)
{
    *out << (sum.overflowed() ? std::string("overflowed")
                              : FormatNumber(sum.value(), QStringLiteral("0.0000")).toStdString());
}
