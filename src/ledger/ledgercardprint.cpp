#include "ledger/ledgercardprint.h"

#include "accounts/chart.h"
#include "core/accounttotals.h"
#include "core/datafiles.h"
#include "core/dates.h"
#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/records/companyrecords.h"
#include "core/session.h"
#include "core/sumoverflow.h"
#include "ledger/ledgercard.h"
#include "core/parameters.h"
#include "platform/print/pagedreport.h"
#include "platform/ui/busycursor.h"

#include <QDate>

#include <cmath>

namespace Ledger {
namespace {

constexpr int RuleLength = 96;
constexpr QChar RuleCharacter(0x00AF);  // the macron
constexpr int CompanyNameWidth = 40;
constexpr int DescriptionWidth = 36;
constexpr int DetailAmountWidth = 15;
constexpr int BalanceWidth = 16;
constexpr int DocumentNumberWidth = 7;
constexpr int ProtocolWidth = 6;

constexpr qint16 OperationRead = 5;
constexpr qint16 YearControlFileNumber = 2;
constexpr qint16 YearControlReadPosition = 1041;

QString blanks(int count)
{
    return QString(qMax(0, count), QLatin1Char(' '));
}

// A stored amount from its whole cents, the figure the sums add.
QString amount(double value, const char *mask)
{
    return FormatStoredAmount(value, QString::fromLatin1(mask));
}

// A sum in a column of `width`: from its exact value, or asterisks filling
// the column when it could not be held.
QString sumText(const CurrencyTotal &sum, int width)
{
    return FormatTotal(sum, QString::fromLatin1(NumberMask::Amount), width);
}

QString storedDateAsText(const QString &ymd)
{
    return DmyDigitsToDateText(YmdToDmyDigits(ymd));
}

// A movement's amount in its column, blanks for 0; a wide one keeps a blank
// from what is before it.
void appendDetailAmount(QString &line, double value)
{
    Print::AppendRightAligned(line, value == 0 ? QString() : amount(value, NumberMask::AmountRow),
                              DetailAmountWidth);
}

// What every card of one print shares.
struct CardRun {
    Session &session;
    const CardPrintOptions &options;
    QString printDate;
    QString fromYmd;
    QString toYmd;
    QString yearStartYmd;
    YearControlRecord yearControl;
    Isam::File &journal;
    SumOverflowNotice notice;
};

// The sum of the account's lines that one of the chart's running totals
// counts, and what a double summing the same amounts may have lost on the way.
class YearSum {
public:
    void add(double amount)
    {
        m_exact += amount;
        m_magnitude += std::fabs(amount);
        ++m_terms;
    }
    // Another sum added (or taken away) as a double would be.
    void add(const YearSum &other, bool subtract = false)
    {
        m_exact = subtract ? m_exact - other.m_exact : m_exact + other.m_exact;
        m_magnitude += other.m_magnitude;
        m_terms += other.m_terms;
    }

    // The chart's figure `stored` to the cent: a double beyond 2^46 no longer
    // holds every cent, and one summed by double additions (as older postings
    // did) may have lost some, so a figure that is this sum as far as the
    // double's additions can tell (each may round by half a unit of its last
    // place) prints as the exact sum; any other prints as stored, or as
    // asterisks where the record cannot hold it to the cent.
    CurrencyTotal chartFigure(double stored, const CurrencyTotal &chart) const
    {
        if (m_exact.overflowed() || !std::isfinite(stored))
            return chart;
        const double lost = double(m_terms + 1) * std::ldexp(m_magnitude + std::fabs(stored), -52);
        return std::fabs(stored - m_exact.value().toDouble()) <= lost ? m_exact : chart;
    }

private:
    CurrencyTotal m_exact;
    double m_magnitude = 0;
    qint64 m_terms = 0;
};

// One account's card on pages of its own, numbered from 1: the heading, a
// pair of lines per journal line in the date range (the page breaks after the
// pair that takes it past its length), and the totals block.
void printCard(CardRun &run, const QString &code, const AccountRecord &account,
               Print::PagedReport &report)
{
    const CardHeading heading{run.printDate, run.options.fromDate, run.options.toDate,
                              run.session.company.name, account.description};
    int page = 0;
    report.setHeading([&heading, &page](int) { return CardHeadingBlock(heading, ++page); });
    report.startPage();

    const bool openingEntriesDone = run.yearControl.openingEntriesDone == QLatin1String("n");
    CurrencyTotal running = CurrencyTotal::fromRunningTotal(account.openingBalance);
    CurrencyTotal periodDebit;
    CurrencyTotal periodCredit;
    // The year's lines the chart's totals count: the opening entry's are
    // posted without touching them.
    YearSum yearDebit;
    YearSum yearCredit;
    bool openingCorrected = false;
    JournalLineRecord line;
    Isam::Status status = ReadRecord(run.journal, JournalLineRecord::AccountDateIndex,
                                     Isam::GetOperation::Equal, code, line);
    while (status == Isam::StatusOk && line.accountCode == code) {
        // Lines of earlier years are listed but leave the balance alone.
        if (line.registrationDate >= run.yearStartYmd) {
            running += line.debit;
            running -= CurrencyTotal::fromDouble(line.credit);
        }
        const bool openingEntry = openingEntriesDone
            && line.registrationDate == run.yearControl.openingEntriesDate
            && line.entryKind == EntryKind::OpeningBalanceEntry;
        // The opening entry brings the opening balance in once more.
        if (openingEntry && !openingCorrected) {
            openingCorrected = true;
            running -= CurrencyTotal::fromRunningTotal(account.openingBalance);
        }
        if (!openingEntry && line.registrationDate.startsWith(run.session.workingYear)) {
            yearDebit.add(line.debit);
            yearCredit.add(line.credit);
        }
        if (line.registrationDate >= run.fromYmd && line.registrationDate <= run.toYmd) {
            report.lines(CardDetailLines(line, running));
            report.breakPageIfFull();
            periodDebit += line.debit;
            periodCredit += line.credit;
            run.notice.note(running);
        }
        status = ReadRecord(run.journal, JournalLineRecord::AccountDateIndex,
                            Isam::GetOperation::Next, QString(), line);
    }
    YearSum yearBalance;
    yearBalance.add(account.openingBalance);
    yearBalance.add(yearDebit);
    yearBalance.add(yearCredit, true);
    const CardYearTotals chart = ChartYearTotals(account);
    const CardYearTotals year{chart.opening,
                              yearDebit.chartFigure(account.progressiveDebit, chart.progressiveDebit),
                              yearCredit.chartFigure(account.progressiveCredit, chart.progressiveCredit),
                              yearBalance.chartFigure(account.balance, chart.balance)};
    run.notice.note({periodDebit, periodCredit, periodDebit - periodCredit, year.opening,
                     year.progressiveDebit, year.progressiveCredit, year.balance});
    report.uncountedLines(CardTotalsBlock(periodDebit, periodCredit, year));
    report.setHeading({});
}

} // namespace

QString CardRule()
{
    return QString(RuleLength, RuleCharacter);
}

QStringList CardHeadingBlock(const CardHeading &heading, int page)
{
    return {CardRule(),
            QStringLiteral("Data: ") + heading.printDate + blanks(22)
                + QStringLiteral("SCHEDA CONTABILE") + blanks(6) + QStringLiteral("Dalla data: ")
                + heading.fromDate + blanks(6) + QStringLiteral("Pag.") + Str(page),
            Print::TextColumn(heading.companyName, CompanyNameWidth) + blanks(20)
                + QStringLiteral("Alla  data: ") + heading.toDate,
            QStringLiteral("Conto: ") + heading.accountDescription,
            CardRule(),
            QStringLiteral("Data reg.    N. e data doc.   Prot."),
            QStringLiteral("           Descrizione movimento                          Dare"
                           "          Avere           Saldo"),
            QStringLiteral(" ")};
}

QStringList CardDetailLines(const JournalLineRecord &line, const CurrencyTotal &runningBalance)
{
    const double protocol = Val(line.protocolNumber);
    const QString first = storedDateAsText(line.registrationDate)
        + RightAligned(Str(Val(line.documentNumber)), DocumentNumberWidth) + QLatin1Char(' ')
        + storedDateAsText(line.documentDate) + QLatin1Char(' ')
        + (protocol == 0 ? blanks(ProtocolWidth) : LeftAligned(Str(protocol), ProtocolWidth));
    // A generic entry's description runs to 50 characters: cut to its column,
    // so the amounts after it stay in theirs.
    QString second = blanks(11)
        + Print::TextColumn(line.description, DescriptionWidth, Print::Overflow::Cut);
    appendDetailAmount(second, line.debit);
    appendDetailAmount(second, line.credit);
    Print::AppendRightAligned(second, sumText(runningBalance, BalanceWidth), BalanceWidth);
    return {first, second};
}

CardYearTotals ChartYearTotals(const AccountRecord &account)
{
    return {CurrencyTotal::fromRunningTotal(account.openingBalance),
            CurrencyTotal::fromRunningTotal(account.progressiveDebit),
            CurrencyTotal::fromRunningTotal(account.progressiveCredit),
            HeldBalance(account)};
}

QStringList CardTotalsBlock(const CurrencyTotal &periodDebit, const CurrencyTotal &periodCredit,
                            const CardYearTotals &year)
{
    constexpr int AsteriskWidth = 15;
    const QString debit = sumText(periodDebit, AsteriskWidth);
    const QString credit = sumText(periodCredit, AsteriskWidth);
    const QString balance = sumText(periodDebit - periodCredit, AsteriskWidth);
    const int w = int(qMax(debit.size(), qMax(credit.size(), balance.size())));
    const auto right = [](const CurrencyTotal &sum) {
        return RightAligned(sumText(sum, BalanceWidth), BalanceWidth);
    };
    const QString gap = blanks(12);
    return {CardRule(),
            QStringLiteral("Totali periodo     ") + blanks(w) + QStringLiteral("Saldo iniz. : ")
                + right(year.opening),
            QStringLiteral("Dare : ") + RightAligned(debit, w) + gap
                + QStringLiteral("Prog. dare  : ") + right(year.progressiveDebit),
            QStringLiteral("Avere: ") + RightAligned(credit, w) + gap
                + QStringLiteral("Prog. Avere : ") + right(year.progressiveCredit),
            QStringLiteral("Saldo: ") + RightAligned(balance, w) + gap
                + QStringLiteral("Saldo Finale: ") + right(year.balance),
            CardRule()};
}

bool IsCardPrinted(const AccountRecord &account, const CardPrintOptions &options)
{
    if (options.onlyNonZeroBalance && account.balance == 0)
        return false;
    const QString &kind = account.kind;
    switch (options.selection) {
    case CardSelection::OneAccount:
        return false;
    case CardSelection::AllSubaccounts:
        if (kind != AccountKind::Subaccount)
            return false;
        break;
    case CardSelection::AllCustomers:
        if (kind != AccountKind::Customer)
            return false;
        break;
    case CardSelection::AllSuppliers:
        if (kind != AccountKind::Supplier && kind != AccountKind::Agent)
            return false;
        break;
    }
    return !options.onlyWithMovements || account.progressiveDebit != 0
        || account.progressiveCredit != 0;
}

bool PrintLedgerCards(Session &session, const CardPrintOptions &options, bool preview,
                      const QString &printDate)
{
    const Print::Settings settings = StartPrint(session, QStringLiteral("Schede contabili"));
    Ui::BusyCursor busy;
    YearControlRecord yearControl;
    session.lastIsamStatus = ReadRecord(session.yearControlFile, Isam::PrimaryKey,
                                        Isam::GetOperation::Equal, QString(YearControlKey),
                                        yearControl);
    ReportFileError(session, OperationRead, YearControlFileNumber, YearControlReadPosition);

    Print::PagedReport report(settings, preview);
    report.setFooter(CardRule());
    Isam::File journal;
    OpenJournalFile(session, journal);
    CardRun run{session,
                options,
                printDate.isEmpty() ? QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))
                                    : printDate,
                DateTextToYmd(options.fromDate),
                DateTextToYmd(options.toDate),
                session.workingYear + QStringLiteral("0101"),
                yearControl,
                journal,
                {}};

    if (options.selection == CardSelection::OneAccount) {
        if (const std::optional<ChartEntry> entry = FindCardAccount(session, options.accountText))
            printCard(run, entry->code, entry->record, report);
    } else {
        session.lastIsamStatus = session.accountFile.beforeFirst(ChartKey::Description);
        ChartIndexCursor chart(session, ChartKey::Description);
        while (const std::optional<ChartEntry> entry = chart.next()) {
            if (IsCardPrinted(entry->record, options))
                printCard(run, entry->code, entry->record, report);
        }
    }
    CloseJournalFile(session, journal);
    busy.release();
    run.notice.tell(QStringLiteral("Le schede contabili non saranno stampate correttamente."));
    return report.finish();
}

} // namespace Ledger
