/*
 * Lists every data file the program knows, each with its naming scope, record type, report number,
 * key length, creation layout and the keys read, and builds each file's base name.
 * catalogueEntries gives the fixed rows, and buildCatalogue marks the caseless indexes on some of
 * them. DataFileCatalogue keeps the result in one static list built on first use. FindDataFile
 * looks a code up in that list, and the DataFileName overloads join the program folder, the scope
 * part and the code.
 */
#include "core/catalogue.h"

#include "core/records/companyrecords.h"
#include "core/records/duerecords.h"
#include "core/records/parametersrecord.h"
#include "core/session.h"

namespace {

// The tables that come with the installation ("civa", "param", "cpag") take the
// layout and key length their record types give them.
template <class R>
QString layoutOf()
{
    // The layout text comes from the record type's own field list, so it matches the fields that
    // type declares.
    return R::fields().layout().text();
}

// Shared by "pc" and its scratch copy "temppc", which are created with the same layout and the
// same keys read.
const QString AccountLayout = QStringLiteral(
    "x30$,$,$,X16$,$,$,x2$,$,#,#,#,#,$,$,X10$,X5$,$,X15$,$,x2$,$,$,$,$,$,$,$,$,#,%,%,%,%,%,%,%,"
    "$,#,$,$,#,%,$,#,#,%,$,#,%,$,$,%,$,$,$,#,#,x31$,x32$,A31$,A31$,A31$");

QList<DataFileInfo> catalogueEntries()
{
    using S = FileScope;
    // Each row gives code, scope, record type, report number, key length, layout and keys read,
    // and only "temppc" also sets a create option. "ax" and "ce" have an empty record type and
    // layout and a key length of 0.
    return {
        {"dataz", S::Program, "CompanyRecord", 3, 2, "x40$,$,$,$,%,%,$", {0, 1}},
        {"civa", S::Program, "VatCodeRecord", 9, VatCodeKeyLength, layoutOf<VatCodeRecord>(), {0, 1}},
        {"param", S::Program, "ParametersRecord", 22, ParametersKeyLength,
         layoutOf<ParametersRecord>(), {0}},
        {"cpag", S::Program, "PaymentTermsRecord", 20, PaymentTermsKeyLength,
         layoutOf<PaymentTermsRecord>(), {0, 1}},
        {"dx", S::Program, "DescriptionRecord", 52, 50, "X50$,#", {1}},
        {"nx", S::Company, "EntryDefaultsRecord", 51, 10, "$,$,$,$,#,#", {0}},
        {"is", S::Company, "DeferredVatRecord", 49, 8, "X20$,$,X8$,$,$,$,#,#,#,$,#,$,$,#,#", {0, 1}},
        {"ba", S::Company, "AssetRecord", 34, 5,
         "X30$,$,$,#,$,$,#,#,#,%,$,%,%,%,$,$,A61%,A61#,A61#,A61#,A61#,A61#,A61#,A61#,A61#,A61$,"
         "A61%,$,$,$,#,#,#",
         {1}},
        {"ct", S::CompanyYear, "YearControlRecord", 2, 1, "$,$,$,$,$,$", {0}},
        {"pc", S::CompanyYear, "AccountRecord", 1, 5, AccountLayout, {0, 1, 7, 18, 58, 59}},
        {"pr", S::CompanyYear, "CounterRecord", 4, 10, "&,$", {0}},
        {"iv", S::CompanyYear, "SalesVatRecord", 5, 8, "$,x5$,$,x5$,#,$,$,#,$,x6$,$", {0, 2, 10}},
        {"ia", S::CompanyYear, "PurchaseVatRecord", 6, 8, "$,x5$,$,$,x5$,#,$,$,#,$,x6$,$,$", {0, 2, 11}},
        {"ic", S::CompanyYear, "ReceiptsVatRecord", 7, 8, "$,x5$,x8$,#,$,$,#,$,$,x6$,$,#", {0, 2, 3, 10}},
        {"mc", S::CompanyYear, "JournalLineRecord", 8, 8,
         "x8$,$,$,$,$,#,#,x8$,$,x19$,x13$,x14$,$,$,%,$", {1, 8, 10, 11, 12}},
        {"tt", S::CompanyYear, "EntryRowRecord", 25, 8, "x8$,$,$,$,$", {1}},
        {"si", S::CompanyYear, "VatBalancesRecord", 11, 1, "#############", {0}},
        {"sd", S::CompanyYear, "CustomerDueRecord", 17, 8, "$,$,x5$,#,x8$,$,x13$,$,$,$,$,#,#", {0, 3, 5, 7}},
        {"st", S::CompanyYear, "CustomerBankDueRecord", 18, 8, "$,$,x5$,#,x8$,$,$,$", {0, 3, 5}},
        {"sf", S::CompanyYear, "SupplierDueRecord", 19, 8, "$,$,x5$,#,x8$,$,x13$,$,$", {0, 3, 5, 7}},
        {"ff", S::CompanyYear, "QuickSearchRecord", 33, 5, "$,$,#", {0}},
        {"ra", S::CompanyYear, "WithholdingTaxRecord", 35, 8,
         "x8$,x5$,x13$,#,#,#,#,#,$,#,$,$,$,#,#,#,#", {}},
        {"bp", S::CompanyYear, "BudgetRecord", 36, 5, "$,A13#", {}},
        // The chart rebuild's scratch copy of the chart.
        {"temppc", S::Program, "AccountRecord", 1, 5, AccountLayout, {0, 1, 7, 18, 58, 59}, 8192},
        // Deleted with a company's year; nothing creates or reads them.
        {"ax", S::CompanyYear, QString(), 10, 0, QString(), {}},
        {"ce", S::CompanyYear, QString(), 27, 0, QString(), {}},
    };
}

// The indexes that type-ahead, search pop-ups and look-ups by name read: the
// chart by description and by kind or party and description, the company
// names, the payment terms, the remembered descriptions, the assets.
QList<DataFileInfo> buildCatalogue()
{
    QList<DataFileInfo> catalogue = catalogueEntries();
    // The caseless keys are picked from each file's keys read. For "pc" they are keys 1, 58 and 59
    // out of 0, 1, 7, 18, 58 and 59, so the other keys compare exactly.
    const QList<int> chartKeys{1, 58, 59};
    const QList<int> firstField{1};
    for (DataFileInfo &info : catalogue) {
        if (info.code == QLatin1String("pc") || info.code == QLatin1String("temppc"))
            info.caselessKeys = chartKeys;
        else if (info.code == QLatin1String("dataz") || info.code == QLatin1String("cpag")
                 || info.code == QLatin1String("dx") || info.code == QLatin1String("ba"))
            info.caselessKeys = firstField;
    }
    return catalogue;
}

QString scopePart(const DataFileInfo *info, const QString &year, const QString &company)
{
    // A code with no catalogue entry is named as a company-year file. With year y and company c,
    // "pc" becomes folder + y + c + "pc", "nx" becomes folder + c + "nx", and "civa" becomes
    // folder + "civa".
    const FileScope scope = info ? info->scope : FileScope::CompanyYear;
    switch (scope) {
    case FileScope::Program: return QString();
    case FileScope::Company: return company;
    case FileScope::CompanyYear: return year + company;
    }
    // Reached only for a value outside the enum.
    return QString();
}

} // namespace

const QList<DataFileInfo> &DataFileCatalogue()
{
    // The function-local static is initialised once, on the first call, and never changed
    // afterwards, so the pointers FindDataFile returns stay valid.
    static const QList<DataFileInfo> catalogue = buildCatalogue();
    return catalogue;
}

const DataFileInfo *FindDataFile(const QString &code)
{
    // A linear search. The codes are all distinct, so the first match is the only one.
    for (const DataFileInfo &info : DataFileCatalogue()) {
        if (info.code == code)
            return &info;
    }
    return nullptr;
}

QString DataFileName(const Session &session, const QString &code)
{
    return DataFileName(session, code, session.workingYear);
}

QString DataFileName(const Session &session, const QString &code, const QString &otherYear)
{
    return DataFileName(session.programFolder, otherYear, session.companyCode, code);
}

QString DataFileName(const QString &programFolder, const QString &year, const QString &company,
                     const QString &code)
{
    const DataFileInfo *info = FindDataFile(code);
    // Checked only in debug builds; otherwise an unknown code falls to scopePart's null case and
    // is named as a company-year file.
    Q_ASSERT_X(info, "DataFileName", qPrintable(code));
    return programFolder + scopePart(info, year, company) + code;
}
