#pragma once

#include "core/records/accountrecord.h"

#include <QList>
#include <QString>
#include <QStringList>

class Session;

// The chart print: every entry with its four running totals, in description
// order or in the order of the chart's hierarchy.

enum class ChartPrintOrder { Alphabetical, ByGroup };

struct ChartPrintOptions {
    ChartPrintOrder order = ChartPrintOrder::ByGroup;
    bool customers = false;  // "Clienti"
    bool suppliers = false;  // "Fornitori"
};

// The rule above and below the heading and at each page's end.
QString ChartPrintRule();
// "Data: ... PIANO DEI CONTI ... Pag.  1".
QString ChartPrintHeading(const QString &printDate, int page);
QString ChartPrintColumnHeading();

// Whether an entry of `kind` is listed with these options.
bool IsPrintedInChart(const QString &kind, const ChartPrintOptions &options);
// One entry's line in the given order.
QString ChartPrintEntryLine(const AccountRecord &record, ChartPrintOrder order);

// The document's pages as printed on `printDate` ("dd/mm/yyyy"), each page
// with its heading block and closing rule, breaking after the entry that
// takes the page past session.print.linesPerPage lines.
QList<QStringList> BuildChartPrint(Session &session, const ChartPrintOptions &options,
                                   const QString &printDate);

// Builds the print with today's date from the system clock and sends it to
// the printer, or to the preview when `preview`.
void PrintChart(Session &session, const ChartPrintOptions &options, bool preview);
