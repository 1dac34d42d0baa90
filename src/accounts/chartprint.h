#pragma once

#include "core/records/accountrecord.h"

#include <QString>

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

// Prints the chart through the paged-report writer, dated `printDate`
// ("dd/mm/yyyy"; "" takes today's date from the system clock), to the printer
// or to the preview when `preview`. Every page opens with the heading block
// and closes with a rule; a page breaks after the entry that takes it past
// the print settings' lines per page. True when it reached a printer.
bool PrintChart(Session &session, const ChartPrintOptions &options, bool preview,
                const QString &printDate = QString());
