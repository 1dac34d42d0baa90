#pragma once

#include "core/records/keys.h"
#include "core/records/recordfields.h"

#include <QDate>
#include <QString>

// Due dates of the open-items ledger and the payment terms they come from. Due
// records are keyed by their counter's value in eight digits (DueRecordKey());
// their dates are "yyyymmdd". An item is open while its closing date
// (collectionDate, paymentDate) is the empty text, and by nothing else.

inline constexpr int CustomerDueKeyLength = 8;
inline constexpr int CustomerBankDueKeyLength = 8;
inline constexpr int SupplierDueKeyLength = 8;
// Payment terms are keyed by PaymentTermsCode(), four digits.
inline constexpr int PaymentTermsKeyLength = 4;

// A customer due date collected by direct remittance, file "sd".
struct CustomerDueRecord {
    static constexpr int CustomerIndex = 3;
    static constexpr int DueDateIndex = 5;
    static constexpr int CustomerDueDateIndex = 7;

    QString documentRef;      // register digit and document number in 5 digits, or as typed
    QString documentDate;     // "yyyymmdd"
    QString customerCode;
    double amount = 0;        // negative for customer credit notes
    QString dueDate;          // "yyyymmdd"
    QString collectionDate;   // "yyyymmdd" of the closing collection; empty while open
    QString customerDueKey;   // customerCode and dueDate, see DueKey()
    QString reserved8;
    QString reserved9;
    QString reserved10;
    QString reserved11;
    double reserved12 = 0;
    double reserved13 = 0;

    bool isOpen() const { return collectionDate.isEmpty(); }

    static const RecordFields<CustomerDueRecord> &fields();
};

// A customer due date collected by bank receipt, file "st". It is never closed
// by a collection and stays until deleted.
struct CustomerBankDueRecord {
    static constexpr int CustomerIndex = 3;
    static constexpr int DueDateIndex = 5;

    QString documentRef;      // as in CustomerDueRecord
    QString documentDate;     // "yyyymmdd"
    QString customerCode;
    double amount = 0;
    QString dueDate;          // "yyyymmdd"
    QString reserved6;
    QString reserved7;
    QString reserved8;

    static const RecordFields<CustomerBankDueRecord> &fields();
};

// A supplier or agent due date, file "sf".
struct SupplierDueRecord {
    static constexpr int SupplierIndex = 3;
    static constexpr int DueDateIndex = 5;
    static constexpr int SupplierDueDateIndex = 7;

    QString documentRef;      // supplier's document number in 6 digits, or as typed
    QString documentDate;     // "yyyymmdd"
    QString supplierCode;
    double amount = 0;        // negative for supplier credit notes
    QString dueDate;          // "yyyymmdd"
    QString paymentDate;      // "yyyymmdd" of the closing payment; empty while open
    QString supplierDueKey;   // supplierCode and dueDate, see DueKey()
    QString collectionType;   // "rd" or "rb", from the payment terms
    QString reserved9;

    bool isOpen() const { return paymentDate.isEmpty(); }

    static const RecordFields<SupplierDueRecord> &fields();
};

// How a document's total splits into instalments and when they fall due,
// program-wide file "cpag". Accounts name their terms by description.
struct PaymentTermsRecord {
    static constexpr int DescriptionIndex = 1;

    QString description;      // unique, not empty
    QString collectionType;   // "rd", "rb", or empty for description-only terms
    qint16 instalmentCount = 0;  // 0 "a vista", 1..4
    qint16 firstDueMonths = 0;   // 1..5 months after the document's month
    qint16 dueDayRule = 0;       // 0 the document's day; 10, 15, 20 that day; 30 month end
    qint16 augustRule = 0;       // 0 none; 1 August to 31 August; 2 August and December to the 15th after
    qint16 skipAugust = 0;       // 1: a due date in August moves to September

    static const RecordFields<PaymentTermsRecord> &fields();
};

// Primary key of a due record: its counter's value in eight digits ("00000001").
QString DueRecordKey(qint32 number);
// Party code (5) and due date "yyyymmdd" (8): customerDueKey and supplierDueKey.
QString DueKey(const QString &partyCode, const QDate &dueDate);
// Primary key of payment terms: four digits with leading zeros ("0001").
QString PaymentTermsCode(int number);

// Copies what a rewrite of a read due record keeps, the fields up to the key
// (and the collection type); the reserved fields of `to` stay as they are.
void CopyCustomerDueReadToWrite(const CustomerDueRecord &from, CustomerDueRecord &to);
void CopySupplierDueReadToWrite(const SupplierDueRecord &from, SupplierDueRecord &to);
