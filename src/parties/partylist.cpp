/*
 * Prints the customer or supplier list from a fixed column table and one tick per check box. Ticks
 * pick columns in print order; their counted widths give the width figure, floored at 70 for the
 * rules and heading. Each party line and the total line are built column by column. PrintPartyList
 * walks the chart file in name order, keeps entries of the wanted kind, sums their balances and
 * hands lines to the paged report, which repeats the heading on each page.
 */
#include "parties/partylist.h"

#include "accounts/chart.h"
#include "core/accounttotals.h"
#include "core/numbers.h"
#include "core/parameters.h"
#include "core/session.h"
#include "core/sumoverflow.h"
#include "platform/print/pagedreport.h"
#include "platform/ui/busycursor.h"

#include <QDate>

namespace Parties {

namespace {

// The rule and page heading never go narrower than this, even when few columns are ticked.
constexpr int MinimumWidth = 70;
constexpr int BalanceWidth = 15;
constexpr QChar RuleCharacter(0x00AF);  // the macron

QString blanks(int count)
{
    // A count below zero gives an empty string instead of a failing construction.
    return QString(qMax(0, count), QLatin1Char(' '));
}

// A balance or total from its exact value: right-aligned in 15, then a
// blank; asterisks filling the 15 for one the currency type cannot hold. A
// wider amount is kept whole and pushes the columns after it.
QString balanceColumn(const CurrencyTotal &value)
{
    // A normal balance takes 16 characters: 15 right-aligned plus the trailing blank.
    return RightAligned(FormatTotal(value, QString::fromLatin1(NumberMask::AmountShort), BalanceWidth),
                        BalanceWidth)
        + QLatin1Char(' ');
}

QString fieldOf(const AccountRecord &r, int box)
{
    // Box 11, the balance, has no case and falls to the empty string; PartyListLine takes it from
    // HeldBalance instead.
    switch (box) {
    case 0: return r.description;
    case 1: return r.nameLine2;
    case 2: return r.address;
    case 3: return r.postalCode;
    case 4: return r.city;
    case 5: return r.province;
    case 6: return r.vatNumber;
    case 7: return r.taxCode;
    case 8: return r.phone;
    case 9: return r.fax;
    case 10: return r.paymentTerms;
    case 12: return r.mobilePhone;
    case 13: return r.email;
    }
    return QString();
}

QList<const PartyListColumn *> tickedColumns(const ColumnTicks &ticks)
{
    QList<const PartyListColumn *> columns;
    for (const PartyListColumn &column : PartyListColumns()) {
        // Boxes past the end of the ticks list count as unticked. The result follows print order,
        // not box order.
        if (column.box < ticks.size() && ticks.at(column.box))
            columns.append(&column);
    }
    return columns;
}

} // namespace

const QList<PartyListColumn> &PartyListColumns()
{
    // Print order, so box 10 comes after 13. The fields are box index, caption, heading, printed
    // width and counted width.
    static const QList<PartyListColumn> columns{
        {0, QStringLiteral("Ragione sociale"), QStringLiteral("Ragione sociale"), 31, 31},
        {1, QStringLiteral("2° rigo ragione sociale"), QString(), 31, 31},
        {2, QStringLiteral("Indirizzo"), QStringLiteral("Indirizzo"), 31, 31},
        {3, QStringLiteral("CAP"), QStringLiteral("CAP"), 6, 6},
        {4, QStringLiteral("Città"), QStringLiteral("Città"), 26, 26},
        {5, QStringLiteral("Provincia"), QString(), 3, 3},
        {6, QStringLiteral("Partita iva"), QStringLiteral("P. iva"), 12, 12},
        {7, QStringLiteral("Codice fiscale"), QStringLiteral("Codice fiscale"), 17, 17},
        {8, QStringLiteral("Telefono"), QStringLiteral("Telefono"), 25, 25},
        {9, QStringLiteral("Fax"), QStringLiteral("Fax"), 25, 25},
        {12, QStringLiteral("Cellulare"), QStringLiteral("Cellulare"), 25, 25},
        {13, QStringLiteral("e-mail"), QStringLiteral("e-mail"), 25, 25},
        {10, QStringLiteral("Condizioni pagamento"), QStringLiteral("Pagamento"), 31, 31},
        // Counted two short of what it prints, as the width figure always was.
        {11, QStringLiteral("Saldo contabile"), QStringLiteral("          Saldo"), 16, 14},
    };
    return columns;
}

int SelectedWidth(const ColumnTicks &ticks)
{
    int width = 0;
    // Ticking only name and CAP gives 31 + 6 = 37, which PartyListWidth then raises to 70.
    for (const PartyListColumn *column : tickedColumns(ticks))
        width += column->countedWidth;
    return width;
}

int PartyListWidth(const ColumnTicks &ticks)
{
    return qMax(MinimumWidth, SelectedWidth(ticks));
}

QString PartyListRule(const ColumnTicks &ticks)
{
    return QString(PartyListWidth(ticks), RuleCharacter);
}

QString PartyListHeading(PartyKind kind, const ColumnTicks &ticks, const QString &printDate,
                         int page)
{
    // Page 1 puts 18 blanks after the date and later pages 20. At the minimum width of 70, 14
    // blanks come between the title and "Pag.".
    return QStringLiteral("Data: ") + printDate + blanks(page == 1 ? 18 : 20)
        + Traits(kind).listTitle + blanks(PartyListWidth(ticks) - 56) + QStringLiteral("Pag.")
        + Print::PageNumberText(Print::PageNumbering::Plain, QString(), page);
}

QString PartyListColumnHeading(const ColumnTicks &ticks)
{
    QString heading;
    for (const PartyListColumn *column : tickedColumns(ticks))
        heading += LeftAligned(column->heading, column->printedWidth);
    return heading;
}

QString PartyListLine(const AccountRecord &r, const ColumnTicks &ticks)
{
    QString line;
    for (const PartyListColumn *column : tickedColumns(ticks)) {
        // The balance is formatted the same way as the total, so the two line up.
        line += column->box == BalanceColumnBox
            ? balanceColumn(HeldBalance(r))
            : Print::TextColumn(fieldOf(r, column->box), column->printedWidth);
    }
    return line;
}

QString PartyListTotalLine(const CurrencyTotal &total, const ColumnTicks &ticks)
{
    QString line;
    for (const PartyListColumn *column : tickedColumns(ticks)) {
        // Only the balance column gets content, which puts the total under the balances.
        line += column->box == BalanceColumnBox ? balanceColumn(total)
                                                : blanks(column->printedWidth);
    }
    return line;
}

bool PrintPartyList(Session &session, PartyKind kind, const ColumnTicks &ticks, bool preview,
                    const QString &printDate)
{
    const Print::Settings settings =
        StartPrint(session, kind == PartyKind::Customer ? QStringLiteral("Elenco clienti")
                                                        : QStringLiteral("Elenco fornitori"));
    // An empty date takes the system's current date.
    const QString date = printDate.isEmpty()
        ? QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))
        : printDate;
    const QString rule = PartyListRule(ticks);
    const QString columns = PartyListColumnHeading(ticks);
    const QString company = session.company.name;
    Ui::BusyCursor busy;
    Print::PagedReport report(settings, preview);
    report.setFooter(rule);
    // The lambda captures locals by reference; these all outlive the report, which calls it for
    // every page.
    report.setHeading([&](int page) {
        return QStringList{rule, PartyListHeading(kind, ticks, date, page), company, rule, columns};
    });
    report.startPage();
    CurrencyTotal total;
    SumOverflowNotice notice;
    const QString wanted = Traits(kind).kind;
    // If positioning fails, the loop is skipped and only the closing rule and an empty total line
    // print.
    session.lastIsamStatus = session.accountFile.beforeFirst(ChartKey::Description);
    if (session.lastIsamStatus == Isam::StatusOk) {
        ChartIndexCursor cursor(session, ChartKey::Description);
        // The cursor yields entries in description order until it returns nothing. Entries of the
        // other kind, such as suppliers when listing customers, are skipped.
        while (const std::optional<ChartEntry> entry = cursor.next()) {
            if (entry->record.kind != wanted)
                continue;
            // A balance the record cannot hold to the cent leaves the total unknown too.
            const CurrencyTotal balance = HeldBalance(entry->record);
            total += balance;
            // The notice remembers any balance the record could not hold, so the warning below can
            // follow.
            notice.note(balance);
            report.line(PartyListLine(entry->record, ticks));
            // Checked after every line, so a page breaks only after the party that fills it.
            report.breakPageIfFull();
        }
    }
    report.uncountedLine(rule);
    report.uncountedLine(PartyListTotalLine(total, ticks));
    // The busy cursor is dropped before the notice can show a dialog.
    busy.release();
    // Only a ticked balance column shows the balances and their total.
    if (ticks.value(BalanceColumnBox)) {
        notice.note(total);
        notice.tell(QStringLiteral("L'elenco non sarà stampato correttamente."));
    }
    return report.finish();
}

} // namespace Parties
