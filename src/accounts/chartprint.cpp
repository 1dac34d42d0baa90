/*
 * Lays out and prints the chart of accounts as a paged report. PrintChart sets up the date, the
 * heading block and the footer rule. It then walks either the description index or, by group, the
 * hierarchy index twice: once for patrimonial entries and once for economic ones. Each listed
 * entry's line comes from ChartPrintEntryLine. Its totals are noted in a SumOverflowNotice, whose
 * warning is shown after the report is written.
 */
#include "accounts/chartprint.h"

#include "accounts/chart.h"
#include "core/accounttotals.h"
#include "core/numbers.h"
#include "core/parameters.h"
#include "core/session.h"
#include "core/sumoverflow.h"
#include "platform/print/pagedreport.h"
#include "platform/ui/busycursor.h"

#include <QDate>

namespace {

// Width of every rule; the heading and entry lines stay within it.
constexpr int RuleLength = 95;
constexpr QChar RuleCharacter(0x00AF);  // the macron
constexpr int DescriptionWidth = 30;

// The order by group starts before the first hierarchy code.
const QString HierarchyStart = QStringLiteral("0");

// A running total as the whole cents the chart stores, asterisks for one the
// record cannot hold to the cent; at least one blank before it, however
// large, so columns never touch.
QString amountColumn(const CurrencyTotal &total, int width)
{
    // The total gets one column less than the field so the leading blank still fits: a 16-wide
    // column holds a 15-wide total plus the blank.
    return RightAligned(QLatin1Char(' ')
                            + FormatTotal(total, QString::fromLatin1(NumberMask::Amount), width - 1),
                        width);
}

// Notes the entry's running totals a line shows.
void noteTotals(SumOverflowNotice &notice, const AccountRecord &r)
{
    // Every held total goes to the notice, which gathers those that overflow for the warning at
    // the end.
    for (const CurrencyTotal &total : HeldTotalsOf(r).inOrder())
        notice.note(total);
}

QString blanks(int count)
{
    return QString(qMax(0, count), QLatin1Char(' '));
}

void printAlphabetical(Session &session, const ChartPrintOptions &options,
                       Print::PagedReport &report, SumOverflowNotice &notice)
{
    // Placing the description index before its first entry makes the cursor's first next() return
    // the alphabetically first entry; the status is kept in session.lastIsamStatus.
    session.lastIsamStatus = session.accountFile.beforeFirst(ChartKey::Description);
    ChartIndexCursor cursor(session, ChartKey::Description);
    while (const std::optional<ChartEntry> entry = cursor.next()) {
        if (IsPrintedInChart(entry->record.kind, options)) {
            report.line(ChartPrintEntryLine(entry->record, ChartPrintOrder::Alphabetical));
            noteTotals(notice, entry->record);
        }
        // The page check runs for every entry read, including entries whose kind is not listed.
        report.breakPageIfFull();
    }
}

void printNature(Session &session, const ChartPrintOptions &options, const QString &nature,
                 Print::PagedReport &report, SumOverflowNotice &notice)
{
    ChartIndexCursor cursor(session, ChartKey::Hierarchy);
    // The seek only positions the reading, and its result is not used; next() then walks the
    // hierarchy from its start.
    cursor.seek(HierarchyStart);
    QString lastGroup = HierarchyStart;
    while (const std::optional<ChartEntry> entry = cursor.next()) {
        const AccountRecord &r = entry->record;
        // Entries of the other nature are skipped before the group check, so they neither add a
        // blank line nor reach the page check.
        if (r.nature != nature)
            continue;
        if (r.groupNumber != lastGroup) {
            // A blank line is written on each change of group number, even when the entry itself
            // is not listed.
            report.line(QStringLiteral(" "));
            lastGroup = r.groupNumber;
        }
        if (IsPrintedInChart(r.kind, options)) {
            report.line(ChartPrintEntryLine(r, ChartPrintOrder::ByGroup));
            noteTotals(notice, r);
        }
        report.breakPageIfFull();
    }
}

} // namespace

QString ChartPrintRule()
{
    return QString(RuleLength, RuleCharacter);
}

QString ChartPrintHeading(const QString &printDate, int page)
{
    // With a ten-character date the text runs to 91 characters before the page number: 6 + 10 + 24
    // + 15 + 31 + 5.
    return QStringLiteral("Data: ") + printDate + blanks(24) + QStringLiteral("PIANO DEI CONTI")
        + blanks(31) + QStringLiteral("Pag. ") + Str(page);
}

QString ChartPrintColumnHeading()
{
    return QStringLiteral("Descrizione                          Saldo iniz.    Progr. dare   "
                          "Progr. avere    Saldo finale");
}

bool IsPrintedInChart(const QString &kind, const ChartPrintOptions &options)
{
    // Groups, accounts, sub-accounts and agents are always listed; customers and suppliers only
    // when their option is set; any other kind never.
    if (kind == AccountKind::Group || kind == AccountKind::Account
        || kind == AccountKind::Subaccount || kind == AccountKind::Agent)
        return true;
    if (kind == AccountKind::Customer)
        return options.customers;
    if (kind == AccountKind::Supplier)
        return options.suppliers;
    return false;
}

QString ChartPrintEntryLine(const AccountRecord &r, ChartPrintOrder order)
{
    const QString description = Print::TextColumn(r.description, DescriptionWidth);
    QString line;
    if (order == ChartPrintOrder::Alphabetical) {
        // Alphabetical lines mark groups with a leading asterisk and give every other kind a
        // blank.
        line = (r.kind == AccountKind::Group ? QStringLiteral("*") : QStringLiteral(" "))
            + description;
    } else if (r.kind == AccountKind::Group) {
        line = description + QStringLiteral("  ");
    } else if (r.kind == AccountKind::Account) {
        line = QLatin1Char(' ') + description + QLatin1Char(' ');
    } else {
        line = QStringLiteral("  ") + description;
    }
    const HeldTotals totals = HeldTotalsOf(r);
    return line + amountColumn(totals.openingBalance, 16)
        + amountColumn(totals.progressiveDebit, 15) + amountColumn(totals.progressiveCredit, 15)
        + amountColumn(totals.balance, 16);
}

bool PrintChart(Session &session, const ChartPrintOptions &options, bool preview,
                const QString &printDate)
{
    const Print::Settings settings = StartPrint(session, QStringLiteral("Piano dei conti"));
    const QString date = printDate.isEmpty()
        ? QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))
        : printDate;
    const QString company = session.company.name;
    Ui::BusyCursor busy;
    Print::PagedReport report(settings, preview);
    report.setFooter(ChartPrintRule());
    // The heading callback captures date and company by reference; both are declared before report
    // and so outlive it.
    report.setHeading([&](int page) {
        return QStringList{ChartPrintRule(), ChartPrintHeading(date, page), company,
                           ChartPrintRule(), ChartPrintColumnHeading()};
    });
    report.startPage();
    SumOverflowNotice notice;
    if (options.order == ChartPrintOrder::Alphabetical) {
        printAlphabetical(session, options, report, notice);
    } else {
        printNature(session, options, AccountNature::Patrimonial, report, notice);
        report.uncountedLine(QStringLiteral(" "));
        printNature(session, options, AccountNature::Economic, report, notice);
    }
    report.uncountedLine(ChartPrintRule());
    // The busy cursor is released before the notice speaks, so any warning appears with the normal
    // cursor.
    busy.release();
    notice.tell(QStringLiteral("Il piano dei conti non sarà stampato correttamente."));
    return report.finish();
}
