/*
 * Declares how each record type of the company's tables is stored. Each type's RecordFields is
 * built on the first call to its fields() and shared after that, with the member pointers in
 * declaration order. VatCodeSlot gives the text that names a row of the VAT code table.
 */
#include "core/records/companyrecords.h"

const RecordFields<CompanyRecord> &CompanyRecord::fields()
{
    using R = CompanyRecord;
    // The seven member pointers follow CompanyRecord's declaration order, name first.
    static const RecordFields<R> f(QStringLiteral("x40$,$,$,$,%,%,$"),
                                   {&R::name, &R::address, &R::city, &R::vatNumber, &R::reserved5,
                                    &R::reserved6, &R::reserved7});
    return f;
}

const RecordFields<VatCodeRecord> &VatCodeRecord::fields()
{
    using R = VatCodeRecord;
    // The entry windows type at most two characters; the table window takes any
    // length, so the index holds more than that.
    static const RecordFields<R> f(QStringLiteral("x10$,#,%,$"),
                                   {&R::code, &R::rate, &R::nonDeductiblePercent, &R::description});
    return f;
}

// Row 0 is "0" alone, and every other row has at least two digits with a leading zero: row 5 gives
// "05" and row 12 gives "12". A row of 100 or more keeps all its digits.
QString VatCodeSlot(int row)
{
    return row == 0 ? QStringLiteral("0") : QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
}

const RecordFields<YearControlRecord> &YearControlRecord::fields()
{
    using R = YearControlRecord;
    static const RecordFields<R> f(QStringLiteral("$,$,$,$,$,$"),
                                   {&R::economicClosingDone, &R::patrimonialClosingDone,
                                    &R::openingEntriesDone, &R::openItemsCarriedOver, &R::reserved5,
                                    &R::openingEntriesDate});
    return f;
}

const RecordFields<QuickSearchRecord> &QuickSearchRecord::fields()
{
    using R = QuickSearchRecord;
    static const RecordFields<R> f(QStringLiteral("$,$,#"),
                                   {&R::reserved1, &R::reserved2, &R::useCount});
    return f;
}

const RecordFields<WithholdingTaxRecord> &WithholdingTaxRecord::fields()
{
    using R = WithholdingTaxRecord;
    // All 17 fields are reserved, yet each still has its place here, in declaration order.
    static const RecordFields<R> f(
        QStringLiteral("x8$,x5$,x13$,#,#,#,#,#,$,#,$,$,$,#,#,#,#"),
        {&R::reserved1, &R::reserved2, &R::reserved3, &R::reserved4, &R::reserved5, &R::reserved6,
         &R::reserved7, &R::reserved8, &R::reserved9, &R::reserved10, &R::reserved11,
         &R::reserved12, &R::reserved13, &R::reserved14, &R::reserved15, &R::reserved16,
         &R::reserved17});
    return f;
}

const RecordFields<BudgetRecord> &BudgetRecord::fields()
{
    using R = BudgetRecord;
    static const RecordFields<R> f(QStringLiteral("$,A13#"), {&R::reserved1, &R::reserved2});
    return f;
}

const RecordFields<AssetRecord> &AssetRecord::fields()
{
    using R = AssetRecord;
    // The 33 member pointers go in declaration order, description first, then reserved2 to
    // reserved33.
    static const RecordFields<R> f(
        QStringLiteral("X30$,$,$,#,$,$,#,#,#,%,$,%,%,%,$,$,A61%,A61#,A61#,A61#,A61#,A61#,A61#,A61#,"
                       "A61#,A61$,A61%,$,$,$,#,#,#"),
        {&R::description, &R::reserved2, &R::reserved3, &R::reserved4, &R::reserved5,
         &R::reserved6, &R::reserved7, &R::reserved8, &R::reserved9, &R::reserved10,
         &R::reserved11, &R::reserved12, &R::reserved13, &R::reserved14, &R::reserved15,
         &R::reserved16, &R::reserved17, &R::reserved18, &R::reserved19, &R::reserved20,
         &R::reserved21, &R::reserved22, &R::reserved23, &R::reserved24, &R::reserved25,
         &R::reserved26, &R::reserved27, &R::reserved28, &R::reserved29, &R::reserved30,
         &R::reserved31, &R::reserved32, &R::reserved33});
    return f;
}
