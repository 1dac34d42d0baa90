#pragma once

#include "core/records/companyrecords.h"
#include "vatsettlement/settlementcomputation.h"

#include <QString>
#include <QStringList>

// The printed VAT settlement, periodic or annual: one stream of fixed-pitch
// lines, section by section, made from a computed settlement. The page breaks
// are the print engine's.
namespace VatSettlement {

// Everything a settlement printed: the figures of each register and the result.
struct Settlement {
    SettlementPeriod period;
    VatCodeTable table;
    CodeTotals purchases;
    SalesTotals sales;
    bool ventilated = false;
    CodeTotals receipts;           // without ventilation
    Ventilation ventilation;       // with it
    SettlementResult result;
    // The carried balances could not be read: the previous balance is 0.
    bool previousBalanceUnread = false;
    // The records of the registers it counts that no month's register shows,
    // each document named once as the registers name it; counted in no period.
    QStringList recordsOfNoMonth;
};

struct PrintOptions {
    QString workingYear;
    bool companyHeading = true;
    CompanyRecord company;
    int emptyLinesBefore = 0;      // periodic only
    QString note1;                 // periodic only
    QString note2;
};

QString HeadingRule();
QString SectionRule();
QString SubtotalRule();
// A sum through "###,###,##0.00", or asterisks filling its column of `width`
// in place of a sum the currency type could not hold.
QString AmountText(const CurrencyTotal &amount, int width);
// `label`, then each amount right-aligned in 14 columns; an amount that fills
// its column or is wider keeps one blank from the figure before it.
QString AmountsLine(const QString &label, std::initializer_list<CurrencyTotal> amounts);
// The rate as a plain number ("20", "7.5").
QString RateText(double rate);

// The sections, in print order; the annual settlement's wording when the
// period is the year.
QStringList HeadingLines(const Settlement &s, const PrintOptions &options);
QStringList PurchaseLines(const Settlement &s);
QStringList SalesLines(const Settlement &s);
QStringList ReceiptsLines(const Settlement &s);
QStringList VentilationLines(const Settlement &s);
QStringList ResultLines(const Settlement &s);
QStringList DueLaterLines(const Settlement &s);
QStringList NoteLines(const Settlement &s, const PrintOptions &options);

// Whether a sum the settlement prints could not be held, so that asterisks
// stand in its place: the settlement is then no settlement to keep.
bool SumsOverflow(const Settlement &s);

// The whole settlement.
QStringList SettlementLines(const Settlement &s, const PrintOptions &options);

} // namespace VatSettlement
