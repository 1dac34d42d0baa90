#pragma once

#include "core/records/recordfields.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>

// One entry of the chart of accounts "pc": group, account, sub-account,
// customer, supplier or agent, with the running totals of the working year.
// The primary key is the entry's chart code, five digits with leading zeros.
// Reserved fields are never read; a rewrite starting from a stored record keeps them.
struct AccountRecord {
    QString description;        // 1, index (30): entry description or party's company name
    QString address;            // 2
    QString city;               // 3
    QString vatNumber;          // 4, index (16)
    QString notes;              // 5, rich text (RTF)
    QString groupNumber;        // 6, chart code "00000" of the group; a group holds its own
    QString kind;               // 7, index (2): an AccountKind
    QString nature;             // 8: an AccountNature
    double openingBalance = 0;  // 9, debit positive
    double progressiveDebit = 0;  // 10
    double progressiveCredit = 0; // 11
    double balance = 0;         // 12: progressiveDebit + openingBalance - progressiveCredit
    QString nameLine2;          // 13
    QString reserved14;
    QString reserved15;         // index (10), never searched
    QString reserved16;         // index (5), never searched
    QString accountNumber;      // 17, chart code "00000" of the account level; empty for a group
    QString hierarchyCode;      // 18, index (15): group, account and own code, "00000" for a missing level
    QString postalCode;         // 19
    QString province;           // 20, index (2)
    QString reserved21;
    QString taxCode;            // 22
    QString paymentTerms;       // 23: a payment-terms description; empty for none
    QString reserved24;
    QString reserved25;
    QString reserved26;
    QString reserved27;
    QString reserved28;
    double reserved29 = 0;
    qint16 reserved30 = 0;
    qint16 reserved31 = 0;
    qint16 reserved32 = 0;
    qint16 reserved33 = 0;
    qint16 reserved34 = 0;
    qint16 reserved35 = 0;
    qint16 reserved36 = 0;
    QString reserved37;
    double reserved38 = 0;
    QString phone;              // 39
    QString fax;                // 40
    double reserved41 = 0;
    qint16 reserved42 = 0;
    QString reserved43;
    double reserved44 = 0;
    double reserved45 = 0;
    qint16 reserved46 = 0;
    QString reserved47;
    double reserved48 = 0;
    qint16 reserved49 = 0;
    QString mobilePhone;        // 50
    QString email;              // 51
    qint16 reserved52 = 0;
    QString birthDate;          // 53: a supplier's date of birth as typed, "dd/mm/yyyy"
    QString birthPlace;         // 54
    QString birthProvince;      // 55
    double reserved56 = 0;
    double reserved57 = 0;
    QString kindSearchKey;      // 58, index (31): see KindSearchKey()
    QString partySearchKey;     // 59, index (32): see PartySearchKey()
    QStringList reservedList1;  // 60, elements 0 to 30
    QStringList reservedList2;  // 61, elements 0 to 30
    QStringList reservedList3;  // 62, elements 0 to 30

    static const RecordFields<AccountRecord> &fields();
};

inline constexpr int AccountKeyLength = 5;

// The chart code counter "conto" numbers with: five digits with leading zeros
// ("00417"); a number past 99999 gives a longer text, which no code may be.
QString ChartCodeKey(qint32 number);

namespace AccountKind {
inline constexpr QLatin1StringView Group("m");
inline constexpr QLatin1StringView Account("cc");
inline constexpr QLatin1StringView Subaccount("s");
inline constexpr QLatin1StringView Customer("c");
inline constexpr QLatin1StringView Supplier("f");
inline constexpr QLatin1StringView Agent("ag");
} // namespace AccountKind

namespace AccountNature {
inline constexpr QLatin1StringView Patrimonial("p");
inline constexpr QLatin1StringView Economic("e");
} // namespace AccountNature

// The search keys written with every description: the kind letter ("x" for
// groups and accounts) and "ss" (chart entries) or "cf" (parties) before it.
// An agent takes the supplier's forms.
QString KindSearchKey(const QString &kind, const QString &description);
QString PartySearchKey(const QString &kind, const QString &description);

// Copies a stored entry into the record that will be rewritten, every field and
// every list element; the write record's previous content is not kept.
void CopyAccountReadToWrite(const AccountRecord &read, AccountRecord &write);

// Codes below this number (compared as the number the code spells) are
// predefined: they cannot be deleted.
inline constexpr int PredefinedAccountLimit = 50;
bool IsPredefinedAccount(const QString &chartCode);

// The predefined entries the postings and windows use by number.
inline constexpr QLatin1StringView ReceivablesAccount("00001");
inline constexpr QLatin1StringView PayablesAccount("00002");
inline constexpr QLatin1StringView RevenuesAccount("00003");
inline constexpr QLatin1StringView CostsAccount("00004");
inline constexpr QLatin1StringView CustomersAccount("00005");
inline constexpr QLatin1StringView SuppliersAccount("00006");
inline constexpr QLatin1StringView AgentsAccount("00007");
inline constexpr QLatin1StringView VatAccount("00008");
inline constexpr QLatin1StringView SundryRevenuesAccount("00009");
inline constexpr QLatin1StringView SundryCostsAccount("00010");
inline constexpr QLatin1StringView DeductibleVatAccount("00011");
inline constexpr QLatin1StringView SalesVatAccount("00012");
inline constexpr QLatin1StringView ReceiptsVatAccount("00013");
inline constexpr QLatin1StringView NonDeductibleVatAccount("00014");
inline constexpr QLatin1StringView PurchaseDiscountsAccount("00015");
inline constexpr QLatin1StringView TransportRechargeAccount("00016");
inline constexpr QLatin1StringView PackingRechargeAccount("00017");
inline constexpr QLatin1StringView SundryRechargeAccount("00018");
inline constexpr QLatin1StringView StampDutyRechargeAccount("00019");
inline constexpr QLatin1StringView SalesDiscountsAccount("00020");
inline constexpr QLatin1StringView BillsPortfolioAccount("00021");
inline constexpr QLatin1StringView CustomerBankReceiptsAccount("00022");
inline constexpr QLatin1StringView DeferredVatAccount("00025");

struct PredefinedAccountEntry {
    QString code;
    QString description;       // the description it has at first
    QString kind;
    QString nature;
    QString groupNumber;
    QString accountNumber;     // empty for a group
    QString hierarchyCode;
    // Re-inserted by the chart-file rebuild when missing ("00008" then with
    // its description written "Imposta Valore Aggiunto").
    bool restoredByRebuild = false;
};

// The predefined entries of a company's first chart, in code order.
const QList<PredefinedAccountEntry> &PredefinedAccounts();
// The entry for a code, or nullptr when the code is not predefined.
const PredefinedAccountEntry *FindPredefinedAccount(const QString &chartCode);

// A fresh chart record for a predefined entry: its identity fields and search
// keys set, every other field empty or 0, the lists at full length.
AccountRecord PredefinedAccountRecord(const PredefinedAccountEntry &entry);
