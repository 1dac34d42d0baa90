/*
 * Gives the field layouts of the three due-date files and of the payment terms, and builds the
 * keys their records are stored under. The order of each member list matches the header's index
 * constants, for example dueDate fifth for DueDateIndex 5. The two copy helpers move the fields a
 * rewrite keeps from a freshly read record onto the one being written.
 */
#include "core/records/duerecords.h"

const RecordFields<CustomerDueRecord> &CustomerDueRecord::fields()
{
    using R = CustomerDueRecord;
    static const RecordFields<R> f(QStringLiteral("$,$,x5$,#,x8$,$,x13$,$,$,$,$,#,#"),
        {&R::documentRef, &R::documentDate, &R::customerCode, &R::amount, &R::dueDate,
         &R::collectionDate, &R::customerDueKey, &R::reserved8, &R::reserved9, &R::reserved10,
         &R::reserved11, &R::reserved12, &R::reserved13});
    return f;
}

const RecordFields<CustomerBankDueRecord> &CustomerBankDueRecord::fields()
{
    using R = CustomerBankDueRecord;
    static const RecordFields<R> f(QStringLiteral("$,$,x5$,#,x8$,$,$,$"),
        {&R::documentRef, &R::documentDate, &R::customerCode, &R::amount, &R::dueDate,
         &R::reserved6, &R::reserved7, &R::reserved8});
    return f;
}

const RecordFields<SupplierDueRecord> &SupplierDueRecord::fields()
{
    using R = SupplierDueRecord;
    static const RecordFields<R> f(QStringLiteral("$,$,x5$,#,x8$,$,x13$,$,$"),
        {&R::documentRef, &R::documentDate, &R::supplierCode, &R::amount, &R::dueDate,
         &R::paymentDate, &R::supplierDueKey, &R::collectionType, &R::reserved9});
    return f;
}

// The file comes with the program, so its layout is ours: the description index
// is long enough for the names the terms window lists from it.
const RecordFields<PaymentTermsRecord> &PaymentTermsRecord::fields()
{
    using R = PaymentTermsRecord;
    static const RecordFields<R> f(QStringLiteral("x50$,$,%,%,%,%,%"),
        {&R::description, &R::collectionType, &R::instalmentCount, &R::firstDueMonths,
         &R::dueDayRule, &R::augustRule, &R::skipAugust});
    return f;
}

QString DueRecordKey(qint32 number)
{
    return EightDigitKey(number);
}

// Joins a party code and a due date with no separator. For example, "00123" and a due date give
// "00123" followed by its "yyyymmdd", 13 characters in all.
QString DueKey(const QString &partyCode, const QDate &dueDate)
{
    return partyCode + DateToYmd(dueDate);
}

QString PaymentTermsCode(int number)
{
    // Pads to at least four digits, so 7 gives "0007". A number of five or more digits is not cut.
    return QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

// Copies only the first seven fields; reserved8 to reserved13 of `to` are left as they were.
void CopyCustomerDueReadToWrite(const CustomerDueRecord &from, CustomerDueRecord &to)
{
    to.documentRef = from.documentRef;
    to.documentDate = from.documentDate;
    to.customerCode = from.customerCode;
    to.amount = from.amount;
    to.dueDate = from.dueDate;
    to.collectionDate = from.collectionDate;
    to.customerDueKey = from.customerDueKey;
}

void CopySupplierDueReadToWrite(const SupplierDueRecord &from, SupplierDueRecord &to)
{
    to.documentRef = from.documentRef;
    to.documentDate = from.documentDate;
    to.supplierCode = from.supplierCode;
    to.amount = from.amount;
    to.dueDate = from.dueDate;
    to.paymentDate = from.paymentDate;
    to.supplierDueKey = from.supplierDueKey;
    // Unlike the customer copy, this one also carries the eighth field, the collection type.
    to.collectionType = from.collectionType;
}
