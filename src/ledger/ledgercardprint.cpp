#include "ledger/ledgercardprint.h"

#include "accounts/chart.h"
#include "core/datafiles.h"
#include "core/dates.h"
#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/records/companyrecords.h"
#include "core/session.h"
#include "ledger/ledgercard.h"
#include "core/parameters.h"
#include "platform/print/printengine.h"
#include "platform/ui/busycursor.h"

#include <QDate>

namespace Ledger {
namespace {

constexpr int RuleLength = 96;
constexpr QChar RuleCharacter(0x00AF);  // the macron
constexpr int HeadingLines = 8;
constexpr int LinesPerJournalLine = 2;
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

QString amount(double value, const char *mask)
{
    return FormatNumber(value, QString::fromLatin1(mask));
}

QString storedDateAsText(const QString &ymd)
{
    return DmyDigitsToDateText(YmdToDmyDigits(ymd));
}

// A detail line's debit or credit: blank when 0.
QString detailAmount(double value)
{
    return value == 0 ? blanks(DetailAmountWidth)
                      : RightAligned(amount(value, NumberMask::AmountRow), DetailAmountWidth);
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
};

// The pages of the print as the print protocol receives them.
class CardPages {
public:
    explicit CardPages(int linesPerPage) : m_linesPerPage(linesPerPage) {}

    void line(const QString &text) { current().append(text); }
    // Starts the next page, unless nothing was printed yet.
    void breakPage()
    {
        if (!m_pages.isEmpty())
            m_pages.append(QStringList());
    }
    QStringList &current()
    {
        if (m_pages.isEmpty())
            m_pages.append(QStringList());
        return m_pages.last();
    }
    int linesPerPage() const { return m_linesPerPage; }
    QList<QStringList> finish()
    {
        current();
        return m_pages;
    }

private:
    int m_linesPerPage;
    QList<QStringList> m_pages;
};

// One account's card: heading, a pair of lines per journal line in the
// date range, a new page (with the heading again) after the pair that takes
// the page past its length, and the totals block.
void printCard(CardRun &run, const QString &code, const AccountRecord &account, CardPages &pages)
{
    const CardHeading heading{run.printDate, run.options.fromDate, run.options.toDate,
                              run.session.company.name, account.description};
    const bool openingEntriesDone = run.yearControl.openingEntriesDone == QLatin1String("n");
    double running = account.openingBalance;
    double periodDebit = 0;
    double periodCredit = 0;
    bool openingCorrected = false;
    int page = 1;

    pages.current().append(CardHeadingBlock(heading, page));
    int count = HeadingLines;

    JournalLineRecord line;
    Isam::Status status = ReadRecord(run.journal, JournalLineRecord::AccountDateIndex,
                                     Isam::GetOperation::Equal, code, line);
    while (status == Isam::StatusOk && line.accountCode == code) {
        // Lines of earlier years are listed but leave the balance alone.
        if (line.registrationDate >= run.yearStartYmd)
            running = running + line.debit - line.credit;
        // The opening entry brings the opening balance in once more.
        if (openingEntriesDone && !openingCorrected
            && line.registrationDate == run.yearControl.openingEntriesDate
            && line.entryKind == EntryKind::OpeningBalanceEntry) {
            openingCorrected = true;
            running -= account.openingBalance;
        }
        if (line.registrationDate >= run.fromYmd && line.registrationDate <= run.toYmd) {
            pages.current().append(CardDetailLines(line, running));
            count += LinesPerJournalLine;
            if (count > pages.linesPerPage()) {
                pages.line(CardRule());
                pages.breakPage();
                pages.current().append(CardHeadingBlock(heading, ++page));
                count = HeadingLines;
            }
            periodDebit += line.debit;
            periodCredit += line.credit;
        }
        status = ReadRecord(run.journal, JournalLineRecord::AccountDateIndex,
                            Isam::GetOperation::Next, QString(), line);
    }
    pages.current().append(CardTotalsBlock(periodDebit, periodCredit, account));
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
            LeftAligned(heading.companyName, CompanyNameWidth) + blanks(20)
                + QStringLiteral("Alla  data: ") + heading.toDate,
            QStringLiteral("Conto: ") + heading.accountDescription,
            CardRule(),
            QStringLiteral("Data reg.    N. e data doc.   Prot."),
            QStringLiteral("           Descrizione movimento                          Dare"
                           "          Avere           Saldo"),
            QStringLiteral(" ")};
}

QStringList CardDetailLines(const JournalLineRecord &line, double runningBalance)
{
    const double protocol = Val(line.protocolNumber);
    const QString first = storedDateAsText(line.registrationDate)
        + RightAligned(Str(Val(line.documentNumber)), DocumentNumberWidth) + QLatin1Char(' ')
        + storedDateAsText(line.documentDate) + QLatin1Char(' ')
        + (protocol == 0 ? blanks(ProtocolWidth) : LeftAligned(Str(protocol), ProtocolWidth));
    const QString second = blanks(11) + LeftAligned(line.description, DescriptionWidth)
        + detailAmount(line.debit) + detailAmount(line.credit)
        + RightAligned(amount(runningBalance, NumberMask::Amount), BalanceWidth);
    return {first, second};
}

QStringList CardTotalsBlock(double periodDebit, double periodCredit, const AccountRecord &account)
{
    const QString debit = amount(periodDebit, NumberMask::Amount);
    const QString credit = amount(periodCredit, NumberMask::Amount);
    const QString balance = amount(periodDebit - periodCredit, NumberMask::Amount);
    const int w = int(qMax(debit.size(), qMax(credit.size(), balance.size())));
    const auto right = [](double value) {
        return RightAligned(amount(value, NumberMask::Amount), BalanceWidth);
    };
    const QString gap = blanks(12);
    return {CardRule(),
            QStringLiteral("Totali periodo     ") + blanks(w) + QStringLiteral("Saldo iniz. : ")
                + right(account.openingBalance),
            QStringLiteral("Dare : ") + RightAligned(debit, w) + gap
                + QStringLiteral("Prog. dare  : ") + right(account.progressiveDebit),
            QStringLiteral("Avere: ") + RightAligned(credit, w) + gap
                + QStringLiteral("Prog. Avere : ") + right(account.progressiveCredit),
            QStringLiteral("Saldo: ") + RightAligned(balance, w) + gap
                + QStringLiteral("Saldo Finale: ") + right(account.balance),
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

QList<QStringList> BuildLedgerCards(Session &session, const CardPrintOptions &options,
                                    const QString &printDate)
{
    YearControlRecord yearControl;
    session.lastIsamStatus = ReadRecord(session.yearControlFile, Isam::PrimaryKey,
                                        Isam::GetOperation::Equal, QString(YearControlKey),
                                        yearControl);
    ReportFileError(session, OperationRead, YearControlFileNumber, YearControlReadPosition);

    Isam::File journal;
    OpenJournalFile(session, journal);
    CardRun run{session,
                options,
                printDate,
                DateTextToYmd(options.fromDate),
                DateTextToYmd(options.toDate),
                session.workingYear + QStringLiteral("0101"),
                yearControl,
                journal};
    CardPages pages(session.print.linesPerPage);

    if (options.selection == CardSelection::OneAccount) {
        if (const std::optional<ChartEntry> entry = FindCardAccount(session, options.accountText))
            printCard(run, entry->code, entry->record, pages);
    } else {
        session.lastIsamStatus = session.accountFile.beforeFirst(ChartKey::Description);
        ChartIndexCursor chart(session, ChartKey::Description);
        while (const std::optional<ChartEntry> entry = chart.next()) {
            if (!IsCardPrinted(entry->record, options))
                continue;
            pages.breakPage();
            printCard(run, entry->code, entry->record, pages);
        }
    }
    CloseJournalFile(session, journal);
    return pages.finish();
}

void PrintLedgerCards(Session &session, const CardPrintOptions &options, bool preview)
{
    Ui::BusyCursor busy;
    Print::BeginPrintDocument(PrintEngineSettings(session), preview);
    const QList<QStringList> pages = BuildLedgerCards(
        session, options, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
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

} // namespace Ledger
