/*
 * Builds the field tables of the VAT register, balances and deferred-VAT records, each once on
 * first use, with members in layout order. The balances record reaches its twelve period members
 * through an array of member pointers, so a period can be addressed by the numbers 1 to 12.
 * Document keys join a register digit, a padded number and, for deferred VAT, the document date.
 */
#include "core/records/vatrecords.h"

#include <array>

const RecordFields<PurchaseVatRecord> &PurchaseVatRecord::fields()
{
    using R = PurchaseVatRecord;
    // Member places match the index constants: protocolNumber is field 2, supplierCode 5 and
    // registerProtocolKey 11.
    static const RecordFields<R> f(QStringLiteral("$,x5$,$,$,x5$,#,$,$,#,$,x6$,$,$"),
        {&R::month, &R::protocolNumber, &R::documentNumber, &R::documentDate, &R::supplierCode,
         &R::taxable, &R::vatCode, &R::rateText, &R::vat, &R::registerNumber,
         &R::registerProtocolKey, &R::registrationDate, &R::reserved13});
    return f;
}

const RecordFields<SalesVatRecord> &SalesVatRecord::fields()
{
    using R = SalesVatRecord;
    // documentNumber is field 2, customerCode 4 and registerDocumentKey 10, as the index constants
    // say.
    static const RecordFields<R> f(QStringLiteral("$,x5$,$,x5$,#,$,$,#,$,x6$,$"),
        {&R::month, &R::documentNumber, &R::documentDate, &R::customerCode, &R::taxable,
         &R::vatCode, &R::rateText, &R::vat, &R::registerNumber, &R::registerDocumentKey,
         &R::registrationDate});
    return f;
}

const RecordFields<ReceiptsVatRecord> &ReceiptsVatRecord::fields()
{
    using R = ReceiptsVatRecord;
    static const RecordFields<R> f(QStringLiteral("$,x5$,x8$,#,$,$,#,$,$,x6$,$,#"),
        {&R::month, &R::documentNumber, &R::documentDate, &R::taxable, &R::vatCode,
         &R::rateText, &R::vat, &R::reserved8, &R::registerNumber, &R::registerDocumentKey,
         &R::reserved11, &R::reserved12});
    return f;
}

namespace {
using B = VatBalancesRecord;
// Array order is period order, so period p is element p - 1.
constexpr std::array<double B::*, 12> PeriodMembers = {
    &B::periodBalance1, &B::periodBalance2, &B::periodBalance3, &B::periodBalance4,
    &B::periodBalance5, &B::periodBalance6, &B::periodBalance7, &B::periodBalance8,
    &B::periodBalance9, &B::periodBalance10, &B::periodBalance11, &B::periodBalance12};

bool isPeriod(int period)
{
    return period >= 1 && period <= int(PeriodMembers.size());
}
} // namespace

double VatBalancesRecord::periodBalance(int period) const
{
    // periodBalance(3) reads periodBalance3, while periods 0 or 13 give 0.0, the same as a stored
    // zero.
    return isPeriod(period) ? this->*PeriodMembers[period - 1] : 0.0;
}

void VatBalancesRecord::setPeriodBalance(int period, double value)
{
    // A period out of range is ignored without any report.
    if (isPeriod(period))
        this->*PeriodMembers[period - 1] = value;
}

const RecordFields<VatBalancesRecord> &VatBalancesRecord::fields()
{
    using R = VatBalancesRecord;
    // Thirteen number fields: the twelve periods, then previousYearCredit.
    static const RecordFields<R> f(QStringLiteral("#############"),
        {&R::periodBalance1, &R::periodBalance2, &R::periodBalance3, &R::periodBalance4,
         &R::periodBalance5, &R::periodBalance6, &R::periodBalance7, &R::periodBalance8,
         &R::periodBalance9, &R::periodBalance10, &R::periodBalance11, &R::periodBalance12,
         &R::previousYearCredit});
    return f;
}

const RecordFields<DeferredVatRecord> &DeferredVatRecord::fields()
{
    using R = DeferredVatRecord;
    static const RecordFields<R> f(QStringLiteral("X20$,$,X8$,$,$,$,#,#,#,$,#,$,$,#,#"),
        {&R::documentKey, &R::documentNumber, &R::documentDate, &R::registerNumber,
         &R::reserved5, &R::collectionDate, &R::taxable, &R::vat, &R::reserved9,
         &R::reserved10, &R::reserved11, &R::reserved12, &R::reserved13, &R::reserved14,
         &R::reserved15});
    return f;
}

QString VatRecordKey(qint32 number)
{
    return BlankNumberKey(number);
}

QString VatMonth(const QDate &registrationDate)
{
    // Two digits with a leading zero, so a March date gives "03"; an invalid date gives an empty
    // month.
    return registrationDate.isValid() ? registrationDate.toString(QStringLiteral("MM")) : QString();
}

QString VatDocumentNumber(const QString &typed)
{
    // Pads to 6 and then keeps the last 5: "4567" becomes "004567" and then "04567".
    return ZeroPadded(typed, 6).right(5);
}

QString RegisterProtocolKey(const QString &registerNumber, const QString &protocolNumber)
{
    // Register "2" and protocol "31" give "200031", so all records of one register share their
    // first character.
    return registerNumber + ZeroPadded(protocolNumber, 5);
}

QString RegisterDocumentKey(const QString &registerNumber, const QString &documentNumber)
{
    // Using VatDocumentNumber() makes the key's tail equal to the stored documentNumber field.
    return registerNumber + VatDocumentNumber(documentNumber);
}

QString DeferredVatDocumentKey(const QString &registerNumber, const QString &documentNumber,
                               const QDate &documentDate)
{
    // With a one-character register number and a valid date this is 1 + 5 + 8 characters.
    return RegisterDocumentKey(registerNumber, documentNumber) + DateToYmd(documentDate);
}
