#include "accounts/chartprint.h"

#include "accounts/chart.h"
#include "core/numbers.h"
#include "core/parameters.h"
#include "core/session.h"
#include "platform/print/printengine.h"
#include "platform/ui/busycursor.h"

#include <QDate>

namespace {

constexpr int RuleLength = 95;
constexpr QChar RuleCharacter(0x00AF);  // the macron
constexpr int DescriptionWidth = 30;
constexpr int HeadingLines = 5;

// The order by group starts before the first hierarchy code.
const QString HierarchyStart = QStringLiteral("0");

QString amountColumn(double value, int width)
{
    return RightAligned(FormatNumber(value, QString::fromLatin1(NumberMask::Amount)), width);
}

QString blanks(int count)
{
    return QString(qMax(0, count), QLatin1Char(' '));
}

// The pages of one print as the print protocol would receive them.
class ChartPages {
public:
    ChartPages(const Session &session, const QString &printDate)
        : m_company(session.company.name), m_date(printDate),
          m_linesPerPage(session.print.linesPerPage)
    {
        m_pages.append(QStringList());
        headingBlock();
    }

    void line(const QString &text, bool counted = true)
    {
        m_pages.last().append(text);
        if (counted)
            ++m_count;
    }

    // Tested after each entry only, so a page may end a line or two past its length.
    void breakPageIfFull()
    {
        if (m_count <= m_linesPerPage)
            return;
        line(ChartPrintRule(), false);
        m_pages.append(QStringList());
        ++m_page;
        headingBlock();
    }

    QList<QStringList> finish()
    {
        line(ChartPrintRule(), false);
        return m_pages;
    }

private:
    void headingBlock()
    {
        line(ChartPrintRule(), false);
        line(ChartPrintHeading(m_date, m_page), false);
        line(m_company, false);
        line(ChartPrintRule(), false);
        line(ChartPrintColumnHeading(), false);
        m_count = HeadingLines;
    }

    QString m_company;
    QString m_date;
    int m_linesPerPage;
    int m_page = 1;
    int m_count = 0;
    QList<QStringList> m_pages;
};

void printAlphabetical(Session &session, const ChartPrintOptions &options, ChartPages &pages)
{
    session.lastIsamStatus = session.accountFile.beforeFirst(ChartKey::Description);
    ChartIndexCursor cursor(session, ChartKey::Description);
    while (const std::optional<ChartEntry> entry = cursor.next()) {
        if (IsPrintedInChart(entry->record.kind, options))
            pages.line(ChartPrintEntryLine(entry->record, ChartPrintOrder::Alphabetical));
        pages.breakPageIfFull();
    }
}

void printNature(Session &session, const ChartPrintOptions &options, const QString &nature,
                 ChartPages &pages)
{
    ChartIndexCursor cursor(session, ChartKey::Hierarchy);
    cursor.seek(HierarchyStart);
    QString lastGroup = HierarchyStart;
    while (const std::optional<ChartEntry> entry = cursor.next()) {
        const AccountRecord &r = entry->record;
        if (r.nature != nature)
            continue;
        if (r.groupNumber != lastGroup) {
            pages.line(QStringLiteral(" "));
            lastGroup = r.groupNumber;
        }
        if (IsPrintedInChart(r.kind, options))
            pages.line(ChartPrintEntryLine(r, ChartPrintOrder::ByGroup));
        pages.breakPageIfFull();
    }
}

} // namespace

QString ChartPrintRule()
{
    return QString(RuleLength, RuleCharacter);
}

QString ChartPrintHeading(const QString &printDate, int page)
{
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
    QString line;
    if (order == ChartPrintOrder::Alphabetical) {
        line = (r.kind == AccountKind::Group ? QStringLiteral("*") : QStringLiteral(" "))
            + r.description;
    } else if (r.kind == AccountKind::Group) {
        line = r.description + QStringLiteral("  ");
    } else if (r.kind == AccountKind::Account) {
        line = QLatin1Char(' ') + r.description + QLatin1Char(' ');
    } else {
        line = QStringLiteral("  ") + r.description;
    }
    line += blanks(DescriptionWidth - int(r.description.size()));
    return line + amountColumn(r.openingBalance, 16) + amountColumn(r.progressiveDebit, 15)
        + amountColumn(r.progressiveCredit, 15) + amountColumn(r.balance, 16);
}

QList<QStringList> BuildChartPrint(Session &session, const ChartPrintOptions &options,
                                   const QString &printDate)
{
    ChartPages pages(session, printDate);
    if (options.order == ChartPrintOrder::Alphabetical) {
        printAlphabetical(session, options, pages);
    } else {
        printNature(session, options, AccountNature::Patrimonial, pages);
        pages.line(QStringLiteral(" "), false);
        printNature(session, options, AccountNature::Economic, pages);
    }
    return pages.finish();
}

void PrintChart(Session &session, const ChartPrintOptions &options, bool preview)
{
    Ui::BusyCursor busy;
    Print::BeginPrintDocument(PrintEngineSettings(session), preview);
    const QList<QStringList> pages =
        BuildChartPrint(session, options, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0)
            Print::NewPrintPage();
        for (const QString &line : pages.at(i))
            Print::PrintLine(line);
    }
    Print::EndPrintDocument();
    busy.release();
    if (preview)
        Print::ShowPrintPreview();
}
