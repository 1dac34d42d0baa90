#include "journal/journalbook.h"

#include "core/counters.h"
#include "core/datafiles.h"
#include "core/dates.h"
#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/parameters.h"
#include "core/postinglock.h"
#include "core/printedjournal.h"
#include "core/recorddigest.h"
#include "core/records/accountrecord.h"
#include "core/records/counterrecord.h"
#include "core/refusal.h"
#include "core/registration.h"
#include "core/session.h"
#include "core/sumoverflow.h"
#include "platform/print/pagedreport.h"
#include "platform/ui/dialogs.h"

#include <QDate>
#include <QHash>

namespace Journal {

namespace {

constexpr qint16 OperationWrite = 4;
constexpr qint16 OperationRead = 5;
constexpr qint16 AccountFileNumber = 1;
constexpr qint16 CounterFileNumber = 4;

constexpr int DescriptionWidth = 37;  // the column; the text takes one blank less
constexpr int AccountNameWidth = 30;
constexpr int AmountWidth = 15;

// A stored "yyyymmdd" as the prints show it, always ten columns wide.
QString printedDate(const QString &ymd)
{
    return LeftAligned(DmyDigitsToDateText(YmdToDmyDigits(ymd)), 10);
}

// The numeric value of a stored number text, after one blank, right-aligned.
QString printedNumber(const QString &text, int width)
{
    return RightAligned(Str(Val(text)), width);
}

QString printedAmount(double amount)
{
    if (amount == 0)
        return QString(AmountWidth, QLatin1Char(' '));
    // At least one blank before the amount, however large, so columns never
    // touch; from its whole cents, the figure the totals add.
    return RightAligned(QLatin1Char(' ') + FormatStoredAmount(amount, QLatin1String(NumberMask::AmountRow)),
                        AmountWidth);
}

// A total from its exact value; asterisks as wide as the mask for one the
// currency type could not hold.
QString totalAmount(const CurrencyTotal &sum)
{
    const QString mask = QLatin1String(NumberMask::Amount);
    return FormatTotal(sum, mask, int(mask.size()));
}

// An account's name as the books print it, and the status of its read.
struct AccountName {
    QString text;  // empty when the chart has no such code or could not be read
    Isam::Status status = Isam::StatusOk;
};

// The account's name, its read reported.
AccountName accountName(Session &session, const QString &accountCode, qint16 position)
{
    AccountRecord account;
    QString foundKey;
    Isam::Status status = ReadRecord(session.accountFile, Isam::PrimaryKey,
                                     Isam::GetOperation::Equal, accountCode, account, &foundKey);
    // Keys match as prefixes: an empty or short code must not find another account.
    if (status == Isam::StatusOk && foundKey.trimmed() != accountCode.trimmed())
        status = Isam::StatusNotFound;
    ReportFileError(session, status, OperationRead, AccountFileNumber, position);
    return {status == Isam::StatusOk ? account.description : QString(), status};
}

// The names of a print run's accounts, each read from the chart once: a book
// names the same few accounts on thousands of lines. A code that could not be
// read is read (and reported) again each time, as before.
class AccountNames {
public:
    AccountNames(Session &session, qint16 position) : m_session(session), m_position(position) {}

    AccountName find(const QString &accountCode)
    {
        const auto found = m_names.constFind(accountCode);
        if (found != m_names.constEnd())
            return {*found, Isam::StatusOk};
        const AccountName name = accountName(m_session, accountCode, m_position);
        if (name.status == Isam::StatusOk)
            m_names.insert(accountCode, name.text);
        return name;
    }

private:
    Session &m_session;
    qint16 m_position;
    QHash<QString, QString> m_names;
};

Print::Settings startPrint(Session &session, const QString &documentName)
{
    return Print::normalized(StartPrint(session, documentName));
}

// What the two prints' line loop reads: the journal in journal order from
// `fromKey`, up to `endYmd`, of the kinds `kindFilter` lets through.
struct LineRun {
    QString fromKey;
    QString startYmd;
    QString endYmd;
    QString kindFilter = QString(AllKinds);
    qint16 accountReadPosition = 0;
    // Line 1 of a journal line, given how many were printed before it.
    std::function<QString(const JournalLineRecord &line, int printedBefore)> firstText;
};

struct LineRunTotals {
    int printed = 0;
    CurrencyTotal progressiveDebit;  // every line read, from the run's start
    CurrencyTotal progressiveCredit;
    CurrencyTotal periodDebit;       // the lines printed
    CurrencyTotal periodCredit;
    bool readFailed = false;         // a line or an account could not be read

    SumOverflowNotice notice() const
    {
        SumOverflowNotice notice;
        notice.note({progressiveDebit, progressiveCredit, periodDebit, periodCredit});
        return notice;
    }
};

// Prints each line of the run from `startYmd` on in two lines, a rule before
// each registration; the lines before it only add to the progressive totals.
// The page is tested after each journal line, so a registration may go on
// over the next page, after its heading, without a rule of its own.
LineRunTotals printJournalLines(Session &session, Isam::File &journal, const LineRun &run,
                                Print::PagedReport &report)
{
    LineRunTotals totals;
    QString lastRegistration = QStringLiteral("0");
    AccountNames names(session, run.accountReadPosition);
    const Isam::Status ended =
        ScanJournalFrom(journal, JournalLineRecord::JournalOrderIndex, run.fromKey,
                    [&](const JournalLineRecord &line, const QString &) {
        if (line.registrationDate > run.endYmd)
            return false;
        if (!KindPassesFilter(line.entryKind, run.kindFilter))
            return true;
        totals.progressiveDebit += line.debit;
        totals.progressiveCredit += line.credit;
        if (line.registrationDate < run.startYmd)
            return true;
        if (line.registrationNumber != lastRegistration) {
            report.line(RuleLine());
            lastRegistration = line.registrationNumber;
        }
        const AccountName name = names.find(line.accountCode);
        if (name.status != Isam::StatusOk && name.status != Isam::StatusNotFound)
            totals.readFailed = true;
        report.line(run.firstText(line, totals.printed));
        report.line(JournalLineSecondText(line, name.text));
        ++totals.printed;
        totals.periodDebit += line.debit;
        totals.periodCredit += line.credit;
        report.breakPageIfFull();
        return true;
    });
    if (ended != Isam::StatusOk && ended != Isam::StatusNotFound)
        totals.readFailed = true;
    return totals;
}
} // namespace

QString RuleLine()
{
    return QString(99, QLatin1Char('-'));
}

QString JournalLineFirstText(const JournalLineRecord &line)
{
    const double protocol = Val(line.protocolNumber);
    return printedDate(line.registrationDate) + printedNumber(line.documentNumber, 7)
        + QLatin1Char(' ') + printedDate(line.documentDate)
        + (protocol == 0 ? QString(6, QLatin1Char(' ')) : RightAligned(Str(protocol), 6));
}

QString BookLineFirstText(qint32 lineNumber, const JournalLineRecord &line)
{
    return FormatNumber(lineNumber, QStringLiteral("0000000")) + QLatin1Char(' ')
        + JournalLineFirstText(line);
}

QString JournalLineSecondText(const JournalLineRecord &line, const QString &accountName)
{
    // A blank always separates the description from the account, however long.
    return QStringLiteral("  ")
        + Print::TextColumn(line.description, DescriptionWidth - 1, Print::Overflow::Cut)
        + QLatin1Char(' ') + Print::TextColumn(accountName, AccountNameWidth, Print::Overflow::Cut)
        + printedAmount(line.debit) + printedAmount(line.credit);
}

QString AmountsColumnHeader()
{
    return QStringLiteral("  Descrizione movimento") + QString(16, QLatin1Char(' '))
        + QStringLiteral("Conto") + QString(36, QLatin1Char(' ')) + QStringLiteral("Dare")
        + QString(10, QLatin1Char(' ')) + QStringLiteral("Avere");
}

JournalBookState ReadJournalBookState(Session &session)
{
    JournalBookState state;
    if (const auto book = ReadCounter(session, QString(CounterName::JournalBook), 775)) {
        state.lastLine = book->value;
        state.printedUpTo = book->text;
    }
    CounterRecord page;
    state.lastPageKnown = ReadRecord(session.counterFile, Isam::PrimaryKey,
                                     Isam::GetOperation::Equal,
                                     QString(CounterName::JournalBookPage), page)
        == Isam::StatusOk;
    if (state.lastPageKnown)
        state.lastPage = page.value;
    return state;
}

QString PrintedUpToText(const JournalBookState &state)
{
    if (state.printedUpTo.trimmed().isEmpty())
        return QStringLiteral("00/00/0000");
    return DmyDigitsToDateText(YmdToDmyDigits(state.printedUpTo));
}

QString BookCompanyLine(const QString &companyName, PageNumbering numbering,
                        const QString &workingYear, qint32 pageNumber)
{
    const QString number = Print::PageNumberText(numbering, workingYear, pageNumber);
    switch (numbering) {
    case PageNumbering::None:
        return companyName;
    case PageNumbering::Plain:
        return Print::LineEndingWith(companyName, 94, number);
    case PageNumbering::YearAndPage:
        return Print::LineEndingWith(companyName, 89, number);
    }
    return companyName;
}

QStringList JournalBookHeading(const Session &session, const JournalBookOptions &options,
                               qint32 pageNumber)
{
    QStringList lines;
    lines << RuleLine() << QString(37, QLatin1Char(' ')) + QStringLiteral("GIORNALE CONTABILITA'");
    if (options.companyHeading) {
        lines << BookCompanyLine(session.company.name, options.pageNumbering, session.workingYear,
                                 pageNumber)
              << session.company.address << session.company.city
              << QStringLiteral("P.IVA ") + session.company.vatNumber;
    } else {
        lines << QString() << QString() << QString() << QString();
    }
    lines << RuleLine() << QStringLiteral("Numero  Data reg.    N. e data doc.   Prot.")
          << AmountsColumnHeader();
    return lines;
}

Isam::Status ScanJournalFrom(Isam::File &journal, int keyNumber, const QString &fromKey,
                 const std::function<bool(const JournalLineRecord &, const QString &)> &visit)
{
    JournalLineRecord line;
    QString lineKey;
    // Get-equal finds the first line whose key starts with fromKey, or leaves the
    // position where that key would stand, so the next step yields the first greater.
    Isam::Status status = ReadRecord(journal, keyNumber, Isam::GetOperation::Equal, fromKey, line,
                                     &lineKey);
    if (status != Isam::StatusOk)
        status = ReadRecord(journal, keyNumber, Isam::GetOperation::Next, QString(), line, &lineKey);
    while (status == Isam::StatusOk) {
        if (!visit(line, lineKey))
            return Isam::StatusOk;
        status = ReadRecord(journal, keyNumber, Isam::GetOperation::Next, QString(), line, &lineKey);
    }
    return status;
}

namespace {

// nullopt when a definitive print may go on; else what to tell.
CheckResult DefinitivePrintRefusal(Session &session, const JournalBookOptions &options)
{
    const QString title = QStringLiteral("ATTENZIONE");
    const std::optional<QString> printed = ReadJournalPrintedUpTo(session, 775);
    if (!printed)
        return Refusal{QStringLiteral("La stampa definitiva non è stata eseguita: ")
                           + PrintedDayUnknownText(session),
                       title, {}};
    const QString &printedUpTo = *printed;
    if (printedUpTo.isEmpty() || options.startYmd > printedUpTo)
        return std::nullopt;
    return Refusal{
        QStringLiteral("Il giornale di contabilità è stato stampato in definitivo fino al ")
            + DmyDigitsToDateText(YmdToDmyDigits(printedUpTo))
            + QStringLiteral(": la stampa definitiva deve iniziare da una data successiva.\r"
                             "Per ristampare usare la stampa non definitiva."),
        title, {}};
}

const QString DefinitivePrintNotRun = QStringLiteral("la stampa definitiva non è stata eseguita.");
const QString StateNotStored = QStringLiteral(
    "la data di stampa e i numeri di riga e di pagina non sono stati aggiornati.");

// Every line a definitive print covers as one digest: those up to its end
// date, as those before its start make its progressive totals. nullopt when
// the journal could not be read whole.
std::optional<QByteArray> journalDigest(Session &session, const QString &endYmd)
{
    Isam::File journal;
    if (OpenJournalFile(session, journal) != Isam::StatusOk)
        return std::nullopt;
    RecordDigest digest;
    const Isam::Status ended =
        ScanJournalFrom(journal, JournalLineRecord::JournalOrderIndex, session.workingYear,
                        [&](const JournalLineRecord &line, const QString &) {
                            if (line.registrationDate > endYmd)
                                return false;
                            digest.add(line);
                            return true;
                        });
    CloseJournalFile(session, journal);
    if (ended != Isam::StatusOk && ended != Isam::StatusNotFound)
        return std::nullopt;
    return digest.result();
}

struct BookEnd {
    qint32 lastLine;
    qint32 lastPage;
};

// Stores the state of a definitive print under the lock registrations post
// under, after reading its period again: a registration posted, revised or
// cancelled in it since it was read (or another workstation's definitive
// print) leaves the state as it was, and the user prints again, as after a
// store that failed.
bool storeIfPeriodUnchanged(Session &session, const JournalBookOptions &options,
                            const QByteArray &readDigest, BookEnd end)
{
    CheckResult refusal;
    {
        DefinitivePrintLock posting(session);
        refusal = posting.refusal(StateNotStored);
        if (!refusal)
            refusal = DefinitivePrintRefusal(session, options);
        if (!refusal && journalDigest(session, options.endYmd) != readDigest)
            refusal = PeriodChangedRefusal(QStringLiteral("del periodo stampato"), StateNotStored);
        if (!refusal) {
            if (StoreJournalBookState(session, end.lastLine, options.endYmd,
                                      options.pageNumbering != PageNumbering::None, end.lastPage))
                return true;
            refusal = StateNotStoredRefusal(StateNotStored);
        }
    }
    ShowRefusal(*refusal);
    return false;
}

} // namespace

JournalBookOutcome PrintJournalBook(Session &session, const JournalBookOptions &requested)
{
    const Print::Settings settings = startPrint(session, QStringLiteral("Giornale contabilità"));
    JournalBookOptions options = requested;
    if (!options.companyHeading)
        options.pageNumbering = PageNumbering::None;
    const bool numbered = options.pageNumbering != PageNumbering::None;

    JournalBookOutcome outcome;
    // A definitive print checks and reads its period under the lock
    // registrations post under, and lets it go before the document is shown.
    std::optional<DefinitivePrintLock> posting;
    std::optional<QByteArray> readDigest;
    if (options.definitive) {
        posting.emplace(session);
        CheckResult refusal = posting->refusal(DefinitivePrintNotRun);
        if (!refusal)
            refusal = DefinitivePrintRefusal(session, options);
        if (refusal) {
            posting.reset();
            ShowRefusal(*refusal);
            return outcome;
        }
        readDigest = journalDigest(session, options.endYmd);
    }
    const auto pageNumber = [&](const Print::PagedReport &report) {
        return numbered ? qint32(report.pageNumber()) : options.firstPageNumber;
    };

    Isam::File journal;
    const bool journalOpen = OpenJournalFile(session, journal) == Isam::StatusOk;
    Print::PagedReport report(settings, options.preview);
    report.setFooter(RuleLine());
    report.setFirstPageNumber(options.firstPageNumber);
    // Unnumbered pages all carry the first number, so the state stored stays put.
    report.setHeading([&](int) {
        return JournalBookHeading(session, options, pageNumber(report));
    });
    report.startPage();

    // The totals run from the first day of the year, whatever the start date.
    const LineRunTotals totals = printJournalLines(session, journal, {
        .fromKey = session.workingYear,
        .startYmd = options.startYmd,
        .endYmd = options.endYmd,
        .accountReadPosition = 773,
        .firstText = [&](const JournalLineRecord &line, int printedBefore) {
            return BookLineFirstText(options.firstLineNumber + printedBefore, line);
        },
    }, report);
    const qint32 lineNumber = options.firstLineNumber - 1 + totals.printed;

    report.uncountedLines({RuleLine(), QStringLiteral("Totali progressivi "),
                           QStringLiteral("Dare : ") + totalAmount(totals.progressiveDebit),
                           QStringLiteral("Avere: ") + totalAmount(totals.progressiveCredit),
                           RuleLine()});
    CloseJournalFile(session, journal);
    posting.reset();
    const qint32 lastPage = pageNumber(report);

    outcome.linesPrinted = totals.printed;
    totals.notice().tell(QStringLiteral("Il giornale non sarà stampato correttamente."));
    outcome.printed = report.finish();
    outcome.lastLineNumber = lineNumber;
    outcome.lastPageNumber = lastPage;
    if (options.definitive && outcome.printed) {
        // A book printed from a journal that was not read whole is no book:
        // storing its state would mark lines never printed as printed.
        if (!journalOpen || totals.readFailed || !readDigest) {
            Ui::dialogs().beep();
            Ui::dialogs().message(
                QStringLiteral("La stampa definitiva del giornale non è riuscita: non è stato "
                               "possibile leggere tutte le registrazioni. La data di stampa e "
                               "i numeri di riga e di pagina non sono stati aggiornati."),
                QStringLiteral("Errore"), Ui::Icon::Critical);
        } else {
            outcome.stateStored =
                storeIfPeriodUnchanged(session, options, *readDigest, {lineNumber, lastPage});
        }
    }
    return outcome;
}

bool StoreJournalBookState(Session &session, qint32 lastLineNumber, const QString &endYmd,
                           bool pageNumbered, qint32 lastPageNumber)
{
    const QString bookName = QString(CounterName::JournalBook);
    const QString pageName = QString(CounterName::JournalBookPage);
    FileTransaction store(session);
    if (!store.lockCounter(bookName) || (pageNumbered && !store.lockCounter(pageName)))
        return false;
    CounterRecord book;
    book.value = lastLineNumber;
    book.text = endYmd;
    store.write(session.counterFile, bookName, book, 774);
    if (pageNumbered) {
        CounterRecord page;
        page.value = lastPageNumber;
        store.write(session.counterFile, pageName, page, 775);
    }
    return store.commit(774);
}

bool KindPassesFilter(const QString &kind, const QString &kindFilter)
{
    if (kindFilter == AllKinds || kind == kindFilter)
        return true;
    return kindFilter == EntryKind::SupplierCreditNoteEntry
        && kind == EntryKind::CreditNoteNonDeductibleVatLine;
}

QStringList JournalPrintHeading(const Session &session, const QString &printDate, int pageNumber)
{
    const QString title = QStringLiteral("Data: ") + printDate + QString(27, QLatin1Char(' '))
        + QStringLiteral("PRIMA NOTA") + QString(33, QLatin1Char(' ')) + QStringLiteral("Pag. ")
        + Str(pageNumber);
    return {RuleLine(), title, session.company.name, RuleLine(),
            QStringLiteral("Data reg.    N. e data doc.   Prot."), AmountsColumnHeader()};
}

QStringList JournalPrintTotals(const QString &kindFilter, const CurrencyTotal &periodDebit,
                               const CurrencyTotal &periodCredit,
                               const CurrencyTotal &progressiveDebit,
                               const CurrencyTotal &progressiveCredit)
{
    const QString debit = totalAmount(periodDebit);
    const QString credit = totalAmount(periodCredit);
    if (kindFilter != AllKinds) {
        return {QStringLiteral("Totali periodo     "), QStringLiteral("Dare : ") + debit,
                QStringLiteral("Avere: ") + credit};
    }
    const QString gap(12, QLatin1Char(' '));
    return {QStringLiteral("Totali periodo     ") + QString(debit.size(), QLatin1Char(' '))
                + QStringLiteral("Totali progressivi "),
            QStringLiteral("Dare : ") + debit + gap + QStringLiteral("Dare : ")
                + totalAmount(progressiveDebit),
            QStringLiteral("Avere: ") + credit + gap + QStringLiteral("Avere: ")
                + totalAmount(progressiveCredit)};
}

JournalPrintOutcome PrintJournal(Session &session, const JournalPrintOptions &options)
{
    const Print::Settings settings = startPrint(session, QStringLiteral("Prima nota"));
    const bool allKinds = options.kindFilter == AllKinds;
    const QString printDate = options.printDate.isEmpty()
        ? QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))
        : options.printDate;

    JournalPrintOutcome outcome;

    Isam::File journal;
    OpenJournalFile(session, journal);
    Print::PagedReport report(settings, options.preview);
    report.setFooter(RuleLine());
    report.setHeading([&](int page) { return JournalPrintHeading(session, printDate, page); });
    report.startPage();

    // Only "Tutti" needs the year from its first day, for the progressive totals.
    const LineRunTotals totals = printJournalLines(session, journal, {
        .fromKey = allKinds ? session.workingYear : options.startYmd,
        .startYmd = options.startYmd,
        .endYmd = options.endYmd,
        .kindFilter = options.kindFilter,
        .accountReadPosition = 653,
        .firstText = [](const JournalLineRecord &line, int) { return JournalLineFirstText(line); },
    }, report);

    report.uncountedLine(RuleLine());
    report.uncountedLines(JournalPrintTotals(options.kindFilter, totals.periodDebit,
                                             totals.periodCredit, totals.progressiveDebit,
                                             totals.progressiveCredit));
    report.uncountedLine(RuleLine());
    CloseJournalFile(session, journal);

    outcome.linesPrinted = totals.printed;
    outcome.pages = report.pageNumber();
    totals.notice().tell(QStringLiteral("La prima nota non sarà stampata correttamente."));
    outcome.printed = report.finish();
    return outcome;
}

} // namespace Journal
