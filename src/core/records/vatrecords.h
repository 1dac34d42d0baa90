#pragma once

#include "core/records/keys.h"
#include "core/records/recordfields.h"

#include <QDate>
#include <QString>

// The VAT register records: one record per VAT code of a registered document,
// with the taxable amount and the VAT of that code summed over the document's rows.
// Their keys are their counter's value after one blank (see VatRecordKey()).
// Rates are stored as the number-to-text conversion of the code's rate, with its
// leading blank (" 20"). Month fields are "01".."12", from the registration date.
//
// Dates differ between the registers: purchase and sales records keep both dates
// as typed, "dd/mm/yyyy"; the receipts record keeps "yyyymmdd" because it is indexed.

inline constexpr int PurchaseVatKeyLength = 8;
inline constexpr int SalesVatKeyLength = 8;
inline constexpr int ReceiptsVatKeyLength = 8;
inline constexpr int VatBalancesKeyLength = 1;
inline constexpr int DeferredVatKeyLength = 8;

// Purchase VAT register, file "ia".
struct PurchaseVatRecord {
    static constexpr int ProtocolIndex = 2;          // the register print's order
    static constexpr int SupplierIndex = 5;          // never searched
    static constexpr int RegisterProtocolIndex = 11; // a document's records

    QString month;                // "01".."12"
    QString protocolNumber;       // padded with "0" to 5
    QString documentNumber;       // supplier's number, padded with "0" to 6
    QString documentDate;         // "dd/mm/yyyy"
    QString supplierCode;         // chart code of the supplier or agent
    double taxable = 0;
    QString vatCode;
    QString rateText;             // " 20"
    double vat = 0;
    QString registerNumber;       // "1".."9"
    QString registerProtocolKey;  // register digit and protocol, see RegisterProtocolKey()
    QString registrationDate;     // "dd/mm/yyyy"
    QString reserved13;

    static const RecordFields<PurchaseVatRecord> &fields();
};
// Texts and numbers only: a list of them grows by moving its memory whole.
Q_DECLARE_TYPEINFO(PurchaseVatRecord, Q_RELOCATABLE_TYPE);

// Sales VAT register, file "iv".
struct SalesVatRecord {
    static constexpr int DocumentNumberIndex = 2;    // the register print's order
    static constexpr int CustomerIndex = 4;          // never searched
    static constexpr int RegisterDocumentIndex = 10; // a document's records

    QString month;                // "01".."12"
    QString documentNumber;       // 5 characters, see VatDocumentNumber()
    QString documentDate;         // "dd/mm/yyyy"
    QString customerCode;
    double taxable = 0;
    QString vatCode;
    QString rateText;
    double vat = 0;
    QString registerNumber;       // "1".."9"
    QString registerDocumentKey;  // register digit and documentNumber, see RegisterDocumentKey()
    QString registrationDate;     // "dd/mm/yyyy"

    static const RecordFields<SalesVatRecord> &fields();
};
// Texts and numbers only: a list of them grows by moving its memory whole.
Q_DECLARE_TYPEINFO(SalesVatRecord, Q_RELOCATABLE_TYPE);

// Daily receipts VAT register, file "ic".
struct ReceiptsVatRecord {
    static constexpr int DocumentNumberIndex = 2;
    static constexpr int DocumentDateIndex = 3;      // the register print's order
    static constexpr int RegisterDocumentIndex = 10;

    QString month;                // "01".."12"
    QString documentNumber;       // 5 characters, see VatDocumentNumber()
    QString documentDate;         // "yyyymmdd"
    double taxable = 0;
    QString vatCode;
    QString rateText;
    double vat = 0;
    QString reserved8;
    QString registerNumber;       // "1".."9"
    QString registerDocumentKey;  // register digit and documentNumber
    QString reserved11;
    double reserved12 = 0;

    static const RecordFields<ReceiptsVatRecord> &fields();
};
// Texts and numbers only: a list of them grows by moving its memory whole.
Q_DECLARE_TYPEINFO(ReceiptsVatRecord, Q_RELOCATABLE_TYPE);

// The settlement's carried balances, the single record of file "si" (key
// VatBalancesKey). A balance of 0 or more is a credit, a negative one a debt.
struct VatBalancesRecord {
    // Months 1..12 for the monthly settlement, quarters 1..4 for the quarterly one.
    double periodBalance1 = 0;
    double periodBalance2 = 0;
    double periodBalance3 = 0;
    double periodBalance4 = 0;
    double periodBalance5 = 0;
    double periodBalance6 = 0;
    double periodBalance7 = 0;
    double periodBalance8 = 0;
    double periodBalance9 = 0;
    double periodBalance10 = 0;
    double periodBalance11 = 0;
    double periodBalance12 = 0;
    double previousYearCredit = 0;

    // The balance carried out of period 1..12; 0 for any other period.
    double periodBalance(int period) const;
    // Sets period 1..12; any other period is left alone.
    void setPeriodBalance(int period, double value);

    static const RecordFields<VatBalancesRecord> &fields();
};
// Texts and numbers only: a list of them grows by moving its memory whole.
Q_DECLARE_TYPEINFO(VatBalancesRecord, Q_RELOCATABLE_TYPE);

inline constexpr QLatin1StringView VatBalancesKey("1");

// A sales invoice whose VAT falls due only when collected, file "is". Written by
// the document-issuing program; here only collectionDate is cleared, and a
// rewrite keeps every other field, the reserved ones included, as read.
struct DeferredVatRecord {
    static constexpr int DocumentKeyIndex = 1;
    static constexpr int DocumentDateIndex = 3;

    QString documentKey;          // 14 characters, see DeferredVatDocumentKey()
    QString documentNumber;       // 5 characters
    QString documentDate;         // "yyyymmdd"
    QString registerNumber;       // "1".."9"
    QString reserved5;
    QString collectionDate;       // "yyyymmdd"; empty while the VAT is not due
    double taxable = 0;
    double vat = 0;
    double reserved9 = 0;
    QString reserved10;
    double reserved11 = 0;
    QString reserved12;
    QString reserved13;
    double reserved14 = 0;
    double reserved15 = 0;

    static const RecordFields<DeferredVatRecord> &fields();
};
// Texts and numbers only: a list of them grows by moving its memory whole.
Q_DECLARE_TYPEINFO(DeferredVatRecord, Q_RELOCATABLE_TYPE);

// Primary key of a purchase, sales or receipts VAT record: its counter's value
// after one blank (" 417").
QString VatRecordKey(qint32 number);
// The month field: "01".."12".
QString VatMonth(const QDate &registrationDate);
// The 5-character document number of the sales and receipts registers: the last
// 5 characters of the number padded with "0" to 6 ("123" gives "00123").
QString VatDocumentNumber(const QString &typed);
// Register digit and protocol padded to 5 ("1" and "7" give "100007").
QString RegisterProtocolKey(const QString &registerNumber, const QString &protocolNumber);
// Register digit and VatDocumentNumber() of the typed number ("1" and "123" give "100123").
QString RegisterDocumentKey(const QString &registerNumber, const QString &documentNumber);
// Register digit, VatDocumentNumber() and document date "yyyymmdd", 14 characters.
QString DeferredVatDocumentKey(const QString &registerNumber, const QString &documentNumber,
                               const QDate &documentDate);
