#pragma once

#include "core/numbers.h"
#include "core/records/accountrecord.h"
#include "parties/partykind.h"

#include <QList>
#include <QString>
#include <QStringList>

class Session;

// The customer and supplier lists with the columns the user ticks.
namespace Parties {

// The fourteen column boxes, by their index.
inline constexpr int PartyListColumnCount = 14;
inline constexpr int BalanceColumnBox = 11;

struct PartyListColumn {
    int box;            // the index of its check box
    QString caption;    // the box's caption
    QString heading;    // the print's column heading, "" for none
    int printedWidth;
    int countedWidth;   // what it adds to the width figure
};

// The columns in print order: the left column of boxes top to bottom, then
// the right column.
const QList<PartyListColumn> &PartyListColumns();

// Ticks by box index, PartyListColumnCount of them.
using ColumnTicks = QList<bool>;

// The width figure: the counted widths of the ticked columns.
int SelectedWidth(const ColumnTicks &ticks);

// The pieces of one list, for the ticked columns. Width W is the width
// figure, at least 70.
int PartyListWidth(const ColumnTicks &ticks);
// W macrons: above and below the heading, closing each page.
QString PartyListRule(const ColumnTicks &ticks);
// "Data: ", the date, the title and "Pag." with the page number; two blanks
// more before the title after the first page.
QString PartyListHeading(PartyKind kind, const ColumnTicks &ticks, const QString &printDate,
                         int page);
QString PartyListColumnHeading(const ColumnTicks &ticks);
// One party: each ticked field filled to its column, the balance right-aligned
// in 15 and a blank.
QString PartyListLine(const AccountRecord &record, const ColumnTicks &ticks);
// Blanks under every column but the balance, which takes the total.
QString PartyListTotalLine(const CurrencyTotal &total, const ColumnTicks &ticks);

// Prints every party of `kind` in the order of the names through the
// paged-report writer, dated `printDate` ("dd/mm/yyyy"; "" takes today's date
// from the system clock), to the printer or to the preview when `preview`.
// Each page opens with the rule, the page heading, the company, the rule and
// the column heading; a page breaks after the party that takes it past the
// print settings' lines per page, closed by the rule; the list ends with the
// rule and the total line. True when it reached a printer.
bool PrintPartyList(Session &session, PartyKind kind, const ColumnTicks &ticks, bool preview,
                    const QString &printDate = QString());

} // namespace Parties
