/*
 * Prints the balance sheet as four sections: assets and liabilities from the patrimonial table
 * under one page heading, then costs and revenues from the economic table under another. Each
 * section starts a new page and lists the table's entries of one sign through SectionPrinter,
 * grouped under their account headings. Each section then closes with endSection, which prints the
 * result label on the side the difference's sign picks, followed by the balancing total. One
 * SumOverflowNotice notes every printed amount across all four sections; RunBalanceSheet tells the
 * user about it once printing is done.
 */
#include "balancesheet/balancesheetprint.h"

#include "accounts/chart.h"
#include "core/dates.h"
#include "core/parameters.h"
#include "core/records/accountrecord.h"
#include "core/session.h"
#include "core/sumoverflow.h"
#include "platform/print/pagedreport.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/dialogs.h"

namespace BalanceSheet {

namespace {

// The character repeated to draw rules: 95 wide across the page, 45 under a section.
constexpr QChar Macron(0x00AF);
constexpr int LabelWidth = 30;
// AmountText formats into one column less (14), so the amount always keeps a leading blank inside
// this width.
constexpr int AmountWidth = 15;

// Where a listed account's failed read is reported, by section.
struct SectionPositions {
    qint16 journal;
    qint16 chart;
};
constexpr SectionPositions AssetsPositions{1036, 1031};
constexpr SectionPositions LiabilitiesPositions{1038, 1032};
constexpr SectionPositions CostsPositions{1039, 1033};
constexpr SectionPositions RevenuesPositions{1040, 1035};

const QString ProfitLabel = QStringLiteral("Utile d'esercizio");
const QString LossLabel = QStringLiteral("Perdita d'esercizio");
const QString TotalLabel = QStringLiteral("Totale a pareggio");

// A negative count gives an empty string, not a failure.
QString blanks(int count)
{
    return QString(qMax(0, count), QLatin1Char(' '));
}

// These accounts are grouped under their own code instead of under the account number read from
// the chart.
bool isReservedAccount(const QString &code)
{
    return code == CustomersAccount || code == SuppliersAccount || code == AgentsAccount;
}

// One section's listing: the entries of its sign, each under its account's
// heading, the page broken after the line that passes the page length.
class SectionPrinter {
public:
    SectionPrinter(Session &session, Print::PagedReport &report, qint16 readPosition,
                   SumOverflowNotice &notice)
        : m_session(session), m_report(report), m_readPosition(readPosition), m_notice(notice)
    {
    }

    // The positive side lists positive entries as they are; the other side lists negative entries
    // as absolute values.
    void list(const Table &table, bool positiveSide)
    {
        for (const Entry &entry : table.entries) {
            if (positiveSide ? entry.isPositive() : entry.isNegative())
                listEntry(entry, positiveSide ? entry.amount : entry.amount.abs());
        }
    }

private:
    void listEntry(const Entry &entry, const CurrencyTotal &amount)
    {
        // The amount is noted before the read, so it counts toward the overflow check even when
        // the account cannot be read.
        m_notice.note(amount);
        const std::optional<ChartEntry> account = ReadAccount(m_session, entry.accountCode, m_readPosition);
        // An account that cannot be read still prints its amount, under its code,
        // so that the section adds up to its total.
        const QString description = account ? account->record.description : entry.accountCode;
        // An unreadable ordinary account stays under the current heading instead of starting a new
        // group.
        const QString conto = isReservedAccount(entry.accountCode)
            ? entry.accountCode
            : (account ? account->record.accountNumber : m_currentConto);
        // Headings go only where the group changes. For example, entries under groups 10, 10 and
        // 20 get a heading before the first and before the third. A reserved account that opens
        // the listing gets no heading.
        if (m_currentConto.isEmpty()) {
            m_currentConto = conto;
            if (!isReservedAccount(conto))
                printContoHeading(conto);
        } else if (conto != m_currentConto) {
            printContoHeading(conto);
            m_currentConto = conto;
        }
        m_report.line(AmountLine(description, AmountText(amount)));
        // The page is checked after every entry line, so a page breaks right after the line that
        // passes its length.
        m_report.breakPageIfFull();
    }

    // A heading whose account cannot be read is left out.
    void printContoHeading(const QString &code)
    {
        if (const std::optional<ChartEntry> conto = ReadAccount(m_session, code))
            m_report.line(conto->record.description);
    }

    Session &m_session;
    Print::PagedReport &m_report;
    qint16 m_readPosition;
    SumOverflowNotice &m_notice;
    QString m_currentConto;  // empty before the first listed entry
};

// The lines that close a section: never counted, never breaking a page.
// `difference` is printed only under a result label; the total under it is
// the section's entries and that result, so a result not known leaves the
// total unknown too, whatever the other side's figure.
void endSection(Print::PagedReport &report, const QString &resultLabel,
                const CurrencyTotal &difference, CurrencyTotal total, SumOverflowNotice &notice)
{
    report.uncountedLine(ShortRule());
    if (!resultLabel.isEmpty()) {
        notice.note(difference);
        report.uncountedLine(AmountLine(resultLabel, AmountText(difference.abs())));
        report.uncountedLine(ShortRule());
        if (difference.overflowed())
            total += difference;
    }
    notice.note(total);
    // A zero total leaves the amount column blank, padded to its width.
    report.uncountedLine(AmountLine(TotalLabel, total.isZero() ? QString() : AmountText(total)));
}

void startSection(Print::PagedReport &report, const QString &title)
{
    report.startPage();
    report.line(title);
}

} // namespace

QString WideRule()
{
    return QString(95, Macron);
}

QString ShortRule()
{
    return QString(45, Macron);
}

// With sheet numbering on, the heading carries no page number, because the sheet number goes on
// the company line instead. Otherwise, for the chart source's patrimonial page, the result is
// "Data: " + date, 20 blanks, the title, 29 blanks, then "Pag. " + page. The journal source also
// inserts the period and uses different spacing.
QString PageHeading(const PrintOptions &options, bool patrimonial, int page)
{
    const QString date = QStringLiteral("Data: ") + options.printDate;
    const QString title = patrimonial ? QStringLiteral("SITUAZIONE PATRIMONIALE")
                                      : QStringLiteral("PROFITTI E PERDITE");
    if (options.sheetNumbering)
        return date + blanks(20) + title;
    const QString pageText = QStringLiteral("Pag. ") + QString::number(page);
    if (options.source == Source::JournalMovements) {
        const QString period =
            QStringLiteral(" (") + options.firstDay + QLatin1Char('-') + options.lastDay + QLatin1Char(')');
        return patrimonial ? date + blanks(10) + title + period + blanks(15) + pageText
                           : date + blanks(14) + title + period + blanks(16) + pageText;
    }
    return date + blanks(patrimonial ? 20 : 24) + title + blanks(29) + pageText;
}

QString CompanyLine(const QString &companyName, const PrintOptions &options,
                    const QString &workingYear, qint64 sheet)
{
    // With numbering off, the name stands alone and the page heading carries the page number.
    if (!options.sheetNumbering)
        return companyName;
    if (options.yearAndNumber) {
        return Print::LineEndingWith(
            companyName, 87, Print::PageNumberText(Print::PageNumbering::YearAndPage, workingYear, sheet));
    }
    return Print::LineEndingWith(
        companyName, 91, Print::PageNumberText(Print::PageNumbering::Plain, workingYear, sheet));
}

QString AmountLine(const QString &label, const QString &amountText)
{
    // A blank always parts the label from the amount, however long either is.
    return Print::TextColumn(label, LabelWidth)
        + (amountText.isEmpty() ? blanks(AmountWidth)
                                : (QLatin1Char(' ') + amountText).rightJustified(AmountWidth, QLatin1Char(' ')));
}

QString AmountText(const CurrencyTotal &amount)
{
    // The asterisks leave the amount's column its blank in front.
    return FormatTotal(amount, QString::fromLatin1(NumberMask::Amount), AmountWidth - 1);
}

SumOverflowNotice PrintBalanceSheet(Session &session, const PrintOptions &options,
                                    Print::PagedReport &report)
{
    SumOverflowNotice notice;
    const bool journal = options.source == Source::JournalMovements;
    // The period is built even for the chart source; the tables are given the source and the
    // period together.
    const Period period{DateTextToYmd(options.firstDay), DateTextToYmd(options.lastDay)};
    const auto position = [journal](const SectionPositions &p) { return journal ? p.journal : p.chart; };
    // Each page's sheet is firstSheet plus the report's page index; for example, 5 + 2 prints
    // sheet 7.
    const auto headingOf = [&](bool patrimonial) {
        return [&session, &options, &report, patrimonial](int page) {
            QStringList lines{WideRule(), PageHeading(options, patrimonial, page),
                              CompanyLine(session.company.name, options, session.workingYear,
                                          options.firstSheet + report.pageIndex())};
            if (options.companyBlock) {
                lines << session.company.address << session.company.city
                      << QStringLiteral("P.IVA ") + session.company.vatNumber;
            }
            // The heading ends with a rule and a line holding one blank.
            return lines << WideRule() << QStringLiteral(" ");
        };
    };
    report.setFooter(WideRule());

    // Set before the first startSection so the assets page gets it, and replaced before the costs
    // page starts.
    report.setHeading(headingOf(true));
    startSection(report, QStringLiteral("A T T I V I T A'"));
    const Table patrimonial = FillPatrimonialTable(session, options.source, period);
    // Computed once and shared by both sides. With a zero difference, neither side prints a result
    // and each side prints its own total.
    const CurrencyTotal patrimonialDifference = patrimonial.difference();
    SectionPrinter(session, report, position(AssetsPositions), notice).list(patrimonial, true);
    if (patrimonialDifference.sign() < 0)
        endSection(report, LossLabel, patrimonialDifference, patrimonial.negativeTotal, notice);
    else
        endSection(report, QString(), {}, patrimonial.positiveTotal, notice);

    startSection(report, QStringLiteral("P A S S I V I T A'"));
    SectionPrinter(session, report, position(LiabilitiesPositions), notice).list(patrimonial, false);
    if (patrimonialDifference.sign() > 0)
        endSection(report, ProfitLabel, patrimonialDifference, patrimonial.positiveTotal, notice);
    else
        endSection(report, QString(), {}, patrimonial.negativeTotal, notice);

    report.setHeading(headingOf(false));
    startSection(report, QStringLiteral("C O S T I"));
    const Table economic = FillEconomicTable(session, options.source, period);
    const CurrencyTotal economicDifference = economic.difference();
    SectionPrinter(session, report, position(CostsPositions), notice).list(economic, true);
    // On the economic table, the sign that puts a loss on the assets side puts a profit on the
    // costs side.
    if (economicDifference.sign() < 0)
        endSection(report, ProfitLabel, economicDifference, economic.negativeTotal, notice);
    else
        endSection(report, QString(), {}, economic.positiveTotal, notice);

    startSection(report, QStringLiteral("R I C A V I"));
    SectionPrinter(session, report, position(RevenuesPositions), notice).list(economic, false);
    if (economicDifference.sign() > 0)
        endSection(report, LossLabel, economicDifference, economic.positiveTotal, notice);
    else
        endSection(report, QString(), {}, economic.negativeTotal, notice);
    return notice;
}

// The checks run in order and the first failure is returned. A last day before the first day is
// refused as LastDay, with a beep. A first sheet of 0 is refused only when sheet numbering is on.
RunCheck CheckBalanceSheetRun(QString &firstDay, QString &lastDay, QString &printDate,
                              bool sheetNumbering, qint64 firstSheet)
{
    if (!ValidateDate(firstDay))
        return RunCheck::FirstDay;
    if (!ValidateDate(lastDay))
        return RunCheck::LastDay;
    if (DateTextToYmd(lastDay) < DateTextToYmd(firstDay)) {
        Ui::dialogs().beep();
        return RunCheck::LastDay;
    }
    if (!ValidateDateWideRange(printDate))
        return RunCheck::PrintDate;
    if (sheetNumbering && firstSheet == 0) {
        Ui::dialogs().beep();
        Ui::dialogs().message(QStringLiteral("Il numero di pagina iniziale non può essere zero"),
                              QStringLiteral("Errore"), Ui::Icon::Exclamation);
        return RunCheck::FirstSheet;
    }
    return RunCheck::Passed;
}

bool RunBalanceSheet(Session &session, const PrintOptions &options, bool preview)
{
    Ui::BusyCursor busy;
    Print::PagedReport report(StartPrint(session, QStringLiteral("Bilancio")), preview);
    SumOverflowNotice notice = PrintBalanceSheet(session, options, report);
    // The busy cursor is released before the overflow message, so that message appears with the
    // normal cursor.
    busy.release();
    notice.tell(QStringLiteral("Il bilancio non sarà stampato correttamente."));
    // The run's answer is whatever the report's finish returns.
    return report.finish();
}

} // namespace BalanceSheet
