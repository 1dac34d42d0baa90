#pragma once

#include "balancesheet/balancesheettables.h"
#include "core/sumoverflow.h"

#include <QString>

class Session;

namespace Print {
class PagedReport;
}

// The balance sheet's pages: "SITUAZIONE PATRIMONIALE" with its assets and
// liabilities, then "PROFITTI E PERDITE" with its costs and revenues, each
// section on pages of its own, closed by the year's result where it falls
// and by the balancing total.
namespace BalanceSheet {

struct PrintOptions {
    Source source = Source::ChartBalances;
    QString firstDay;           // "dd/mm/yyyy" as typed; the journal variant's period and headings
    QString lastDay;
    QString printDate;          // "dd/mm/yyyy", after "Data: " on every page
    bool companyBlock = true;   // address, city and VAT number under the company's name
    bool sheetNumbering = false;
    qint64 firstSheet = 1;      // the first sheet's number, with sheet numbering
    bool yearAndNumber = false; // sheet numbers as "2007/5"
};

// The rules: 95 and 45 macrons.
QString WideRule();
QString ShortRule();
// The page heading line of page `page` of the patrimonial or the economic pages.
QString PageHeading(const PrintOptions &options, bool patrimonial, int page);
// The company's name, ending in the sheet number when sheets are numbered.
QString CompanyLine(const QString &companyName, const PrintOptions &options,
                    const QString &workingYear, qint64 sheet);
// A description in 30 columns and an amount ending in column 45; "" for no amount.
QString AmountLine(const QString &label, const QString &amountText);
// The amount as the balance sheet prints it: "####,###,##0.00" from its exact
// value, asterisks for one the currency type could not hold.
QString AmountText(const CurrencyTotal &amount);

// The four sections into `report`, which the caller has begun and finishes:
// fills each table from `options.source` as its sections come, and reads
// each listed account again for its description and its account heading.
// Returns what the caller tells of the sums it could not hold.
SumOverflowNotice PrintBalanceSheet(Session &session, const PrintOptions &options,
                                    Print::PagedReport &report);

// The field a run is refused on, in the order the checks are made.
enum class RunCheck { Passed, FirstDay, LastDay, PrintDate, FirstSheet };

// The checks before a run, on the texts of the period, the print date and the
// first sheet: each date valid ("La data inserita non è valida", the print date
// in the wide range of years), the period not ending before it starts (a beep
// only), and no sheet 0 when sheets are numbered (a beep and "Il numero di
// pagina iniziale non può essere zero"). The texts are the validators' copies.
// Both sources check the period, though the chart's balances do not use it.
RunCheck CheckBalanceSheetRun(QString &firstDay, QString &lastDay, QString &printDate,
                              bool sheetNumbering, qint64 firstSheet);

// A whole run: the document with the print settings, the four sections, then
// the printer or, when `preview`, the preview window. True when it was printed.
bool RunBalanceSheet(Session &session, const PrintOptions &options, bool preview);

} // namespace BalanceSheet
