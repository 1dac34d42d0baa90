#include "prints/printsfixture.h"

#include "accounts/chart.h"
#include "ledger/ledgercard.h"
#include "ledger/visched.h"
#include "parties/VISCLI.h"
#include "parties/partycard.h"
#include "support/printedfigures.h"
#include "support/shownsave.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtGlobal>

#include <optional>
#include <ostream>

namespace {

// The k-th of a run of 13-digit amounts, between 5·10^12 and 10^13, with
// every kind of cents: summed as doubles they lose them.
qint64 thirteenDigits(int k, qint64 salt)
{
    return 500000000000000 + (qint64(k) * 7919 * 1234567891 + salt) % 499999999999999;
}

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// What a data set posted, in integer cents.
struct Posted {
    qint64 journal = 0;        // every line's amount: the journal's debit and its credit
    qint64 cashDebit = 0;      // "Cassa"
    qint64 cashCredit = 0;
    QList<qint64> cashRunning; // Cassa's balance after each of its lines, by date
    qint64 customers = 0;      // the customers' balances
    qint64 suppliers = 0;      // the suppliers' balances, below 0 for a debt
    qint64 expenses = 0;       // "Spese varie", the only economic account: a loss above 0

    qint64 cashBalance() const { return cashDebit - cashCredit; }
};

using Figure = PrintedFigure;

Figure exact(qint64 cents)
{
    return Figure::exact(cents);
}

// Beyond 2^46 = 70.368.744.177.664,00 a double no longer holds every cent: a
// running total the chart keeps beyond it cannot be printed as a figure.
constexpr qint64 LargestHeldCents = 7036874417766400;

Figure chartFigure(qint64 cents)
{
    return std::llabs(cents) > LargestHeldCents ? Figure::asterisks() : exact(cents);
}

// One journal line's debit and credit in the journal's prints: the columns
// end where the heading's "Dare" ends and then one after the other; an
// amount too wide for its column widens it.
struct DebitCredit {
    std::optional<Figure> debit;
    std::optional<Figure> credit;
};

DebitCredit debitCreditOf(const QString &line, qsizetype debitEnd, int width)
{
    const qsizetype start = debitEnd - width;
    const QString debitColumn = line.mid(start, width);
    const QList<Figure> figures = FiguresFrom(line, start);
    if (debitColumn.trimmed().isEmpty())
        return {std::nullopt, figures.value(0)};
    DebitCredit dc{figures.value(0), std::nullopt};
    if (figures.size() > 1)
        dc.credit = figures[1];
    return dc;
}

// The journal's prints: every line's debit and credit against each block of
// totals after them ("Totali periodo", "Totali progressivi").
void ExpectJournalTotals(const QStringList &lines, const Figure &expected)
{
    const qsizetype heading = lines.indexOf(
        QRegularExpression(QStringLiteral("^  Descrizione movimento.*Avere$")));
    ASSERT_GE(heading, 0);
    const qsizetype debitEnd = lines[heading].indexOf(QStringLiteral("Dare")) + 4;
    QList<Figure> debits;
    QList<Figure> credits;
    qsizetype totals = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(QStringLiteral("Dare : "))) {
            totals = i;
            break;
        }
        if (!line.startsWith(QStringLiteral("  ")) || line.startsWith(QStringLiteral("  Descrizione")))
            continue;
        const DebitCredit dc = debitCreditOf(line, debitEnd, 15);
        if (dc.debit)
            debits << *dc.debit;
        if (dc.credit)
            credits << *dc.credit;
    }
    ASSERT_GE(totals, 0);
    EXPECT_EQ(SumOf(debits), expected);
    EXPECT_EQ(SumOf(credits), expected);
    // Every total block (period, progressive) shows the same sums.
    for (const QString &label : {QStringLiteral("Dare : "), QStringLiteral("Avere: ")}) {
        for (const QString &word : lines[label == QStringLiteral("Dare : ") ? totals : totals + 1]
                                       .split(label, Qt::SkipEmptyParts)) {
            const std::optional<Figure> total = FigureOf(word);
            ASSERT_TRUE(total) << word.toStdString();
            EXPECT_EQ(*total, expected);
        }
    }
}

// The ledger card: every line's debit and credit against the period's
// totals, every running balance the one before it plus the line, and the
// year's figures beside them.
void ExpectCardTotals(const QStringList &lines, const Posted &p)
{
    const qsizetype heading = lines.indexOf(
        QRegularExpression(QStringLiteral("^ +Descrizione movimento.*Saldo$")));
    ASSERT_GE(heading, 0);
    const qsizetype debitEnd = lines[heading].indexOf(QStringLiteral("Dare")) + 4;
    QList<Figure> debits;
    QList<Figure> credits;
    QList<qint64> running;
    qint64 balance = 0;
    for (qsizetype i = heading + 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (!line.startsWith(QString(11, QLatin1Char(' '))))
            continue;
        const QList<Figure> figures = FiguresFrom(line, debitEnd - 15);
        if (figures.size() < 2)
            continue;
        const bool hasDebit = !line.mid(debitEnd - 15, 15).trimmed().isEmpty();
        const Figure movement = figures[0];
        (hasDebit ? debits : credits) << movement;
        balance += hasDebit ? movement.cents : -movement.cents;
        EXPECT_EQ(figures.last(), exact(balance)) << line.toStdString();
        running << figures.last().cents;
    }
    EXPECT_EQ(running, p.cashRunning);
    EXPECT_EQ(SumOf(debits), exact(p.cashDebit));
    EXPECT_EQ(SumOf(credits), exact(p.cashCredit));
    EXPECT_EQ(FigureAfter(lines, QStringLiteral("Dare : ")), exact(p.cashDebit));
    EXPECT_EQ(FigureAfter(lines, QStringLiteral("Avere: ")), exact(p.cashCredit));
    EXPECT_EQ(FigureAfter(lines, QStringLiteral("Saldo: ")), exact(p.cashBalance()));
    // The year's figures are the sums of the same lines: no opening balance.
    EXPECT_EQ(FigureAfter(lines, QStringLiteral("Saldo iniz. : ")), exact(0));
    EXPECT_EQ(FigureAfter(lines, QStringLiteral("Prog. dare  : ")), exact(p.cashDebit));
    EXPECT_EQ(FigureAfter(lines, QStringLiteral("Prog. Avere : ")), exact(p.cashCredit));
    EXPECT_EQ(FigureAfter(lines, QStringLiteral("Saldo Finale: ")), exact(p.cashBalance()));
}

// A party list: the total under the last rule is the sum of the balances
// above it.
void ExpectListTotal(const QStringList &lines, const Figure &expected)
{
    QList<Figure> balances;
    std::optional<Figure> total;
    bool afterLastRule = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QList<Figure> figures = FiguresFrom(lines[i], 0);
        if (lines[i].startsWith(QChar(0x00AF)) || lines[i].startsWith(QLatin1Char('-')))
            afterLastRule = i > 4;
        if (figures.isEmpty())
            continue;
        if (afterLastRule)
            total = figures.last();
        else
            balances << figures.last();
    }
    ASSERT_TRUE(total);
    EXPECT_EQ(*total, SumOf(balances));
    EXPECT_EQ(*total, expected);
}

// The balance sheet: in each section the entries and the year's result add
// up to "Totale a pareggio", and the result is the one expected, under its
// label, on the patrimonial page and on the economic one.
using Result = QPair<QString, Figure>;

void ExpectBalanceSheetTotals(const QStringList &lines, const QList<Result> &expected)
{
    const QStringList titles{QStringLiteral("A T T I V I T A'"), QStringLiteral("P A S S I V I T A'"),
                             QStringLiteral("C O S T I"), QStringLiteral("R I C A V I")};
    const QStringList resultLabels{QStringLiteral("Perdita d'esercizio"),
                                   QStringLiteral("Utile d'esercizio")};
    int sections = 0;
    QList<Result> results;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!titles.contains(lines[i]))
            continue;
        ++sections;
        SCOPED_TRACE(lines[i].toStdString());
        QList<Figure> above;
        qsizetype k = i + 1;
        for (; k < lines.size() && !lines[k].startsWith(QStringLiteral("Totale a pareggio")); ++k) {
            const std::optional<Figure> figure = FigureOf(lines[k].mid(30));
            if (!figure)
                continue;
            above << *figure;
            const QString label = lines[k].left(30).trimmed();
            if (resultLabels.contains(label))
                results << Result{label, *figure};
        }
        ASSERT_LT(k, lines.size());
        const std::optional<Figure> total = FigureOf(lines[k].mid(30));
        EXPECT_EQ(total.value_or(Figure{}), SumOf(above)) << lines[k].toStdString();
    }
    EXPECT_EQ(sections, 4);
    EXPECT_EQ(results, expected);
}

class PrintSumsTest : public PrintsTest {
public:
    // What a data set posts with.
    QString date(int k) const
    {
        return QDate(2024, 1, 1).addDays(k * 5).toString(QStringLiteral("dd/MM/yyyy"));
    }

    void postCents(const QString &date, const QString &debitAccount, const QString &creditAccount,
                   qint64 cents)
    {
        if (asBefore)
            postAsBefore(date, debitAccount, creditAccount, double(cents) / 100);
        else
            post(date, debitAccount, creditAccount, double(cents) / 100);
    }

    // Posts as an earlier version did, before a running total beyond what its
    // record holds was refused: the lines go in, and every total they move
    // keeps the double nearest its sum, held to the cent or not.
    void postAsBefore(const QString &date, const QString &debitAccount,
                      const QString &creditAccount, double amount)
    {
        const std::optional<ChartEntry> debit = FindAccountByDescription(session, debitAccount);
        const std::optional<ChartEntry> credit = FindAccountByDescription(session, creditAccount);
        ASSERT_TRUE(debit && credit) << debitAccount.toStdString() << creditAccount.toStdString();
        writeRegistration(QString(EntryKind::GenericEntry),
                          QDate::fromString(date, QStringLiteral("dd/MM/yyyy")),
                          {{debit->code, amount, 0, false}, {credit->code, 0, amount, false}});
        addAsBefore(*debit, amount, 0);
        addAsBefore(*credit, 0, amount);
    }

    void addAsBefore(const ChartEntry &entry, double debit, double credit)
    {
        for (const QString &code :
             {entry.code, entry.record.groupNumber, entry.record.accountNumber}) {
            if (code.isEmpty())
                continue;
            AccountRecord account = read(code);
            account.progressiveDebit = StoredSum({account.progressiveDebit, debit});
            account.progressiveCredit = StoredSum({account.progressiveCredit, credit});
            RecomputeAccountBalance(account);
            ASSERT_EQ(WriteRecord(session.accountFile, code, account, Isam::PutMode::Update),
                      Isam::StatusOk);
        }
    }

    bool asBefore = false;  // post as an earlier version did

    // Cassa against the bank, Spese varie against Cassa, the parties against
    // the bank, each posting's amount in `p`.
    void cashFromBank(Posted &p, const QString &date, qint64 cents)
    {
        postCents(date, QStringLiteral("Cassa"), QStringLiteral("Banca & C."), cents);
        p.journal += cents;
        p.cashDebit += cents;
        p.cashRunning << p.cashBalance();
    }
    void expenseFromCash(Posted &p, const QString &date, qint64 cents)
    {
        postCents(date, QStringLiteral("Spese varie"), QStringLiteral("Cassa"), cents);
        p.journal += cents;
        p.cashCredit += cents;
        p.expenses += cents;
        p.cashRunning << p.cashBalance();
    }
    void party(Posted &p, QLatin1StringView kind, int n, qint64 cents)
    {
        const bool customer = kind == AccountKind::Customer;
        const QString name = (customer ? QStringLiteral("Cliente %1") : QStringLiteral("Fornitore %1"))
                                 .arg(n, 2, 10, QLatin1Char('0'));
        addParty(QStringLiteral("%1%2").arg(customer ? "003" : "004").arg(n, 2, 10, QLatin1Char('0')),
                 name, kind, QString());
        if (customer) {
            postCents(QStringLiteral("20/12/2024"), name, QStringLiteral("Banca & C."), cents);
            p.customers += cents;
        } else {
            postCents(QStringLiteral("21/12/2024"), QStringLiteral("Banca & C."), name, cents);
            p.suppliers -= cents;
        }
        p.journal += cents;
    }
};

// 7.777.777.777.777,77 in cents.
constexpr qint64 Sevens = 777777777777777;

// A data set of the prints: what it posts, in cents.
struct DataSet {
    const char *name;
    bool chartHeld;  // no running total of the chart beyond 70.368.744.177.664,00
    std::function<void(PrintSumsTest &, Posted &)> post;
};

void PrintTo(const DataSet &set, std::ostream *os)
{
    *os << set.name;
}

class PrintSumsOfDataSet : public PrintSumsTest, public ::testing::WithParamInterface<DataSet> {};

} // namespace

// Every sum of every print and window, from the journal's lines or from the
// chart's stored figures, against the integer sum of the cents posted, and
// every printed total against the lines printed above it: with 13-digit
// amounts (held as doubles with residues, 7.777.777.777.777,77 as
// ...,76953125) a sum of doubles or of their binary values loses cents. A
// running total the chart keeps beyond 70.368.744.177.664,00 is not known to
// the cent: where a print shows it, asterisks and the notice take its place.
TEST_P(PrintSumsOfDataSet, EverySumIsExactAndEveryTotalTheSumOfItsLines)
{
    Posted p;
    asBefore = !GetParam().chartHeld;
    GetParam().post(*this, p);
    // The journal holds what was posted, to the cent.
    qint64 stored = 0;
    for (const auto &[key, line] : journalLines())
        stored += qRound64(line.debit * 100);
    ASSERT_EQ(stored, p.journal);

    // Stored figures that a double holds to the cent, beyond 15 digits.
    addAccount(Fund, QStringLiteral("Fondo rischi"), AccountKind::Subaccount, Receivables,
               LiquidAssets);
    setTotals(Fund, 45678901234567.89, 12345678901234.56, 1.01, 58024580135801.44);
    // The balance sheet from the chart finds the accounts the journal moved.
    for (const QString &code : {Cash, Bank, Expenses})
        withHierarchy(code);
    qint64 dues = 0;
    for (int d = 0; d < 6; ++d) {
        const qint64 amount = thirteenDigits(d, 555);
        customerDue(QStringLiteral("00300"), double(amount) / 100, QStringLiteral("20240630"));
        dues += amount;
    }

    const QString told = QStringLiteral(
        "Un totale progressivo del piano dei conti supera 70.368.744.177.664,00, oltre il quale "
        "il piano dei conti non lo conserva al centesimo: al suo posto sono %1 asterischi. Le "
        "stampe fatte dal giornale ne mostrano la cifra esatta. Ricostruire i progressivi "
        "(\"Ricostruzione progressivi\"): se un totale resta oltre questo importo, la "
        "ricostruzione indica il conto da correggere.\r%2");
    // The chart's figures as they are kept, beyond the largest held or not.
    const QList<Figure> cashChart{chartFigure(0), chartFigure(p.cashDebit),
                                  chartFigure(p.cashCredit), chartFigure(p.cashBalance())};
    const bool cashBeyond = std::any_of(cashChart.cbegin(), cashChart.cend(),
                                        [](const Figure &f) { return f.stars; });
    const bool chartBeyond = !GetParam().chartHeld;

    const QString result = p.expenses > 0 ? QStringLiteral("Perdita d'esercizio")
                                          : QStringLiteral("Utile d'esercizio");
    const auto column = [](qint64 cents, int width) {
        return (QLatin1Char(' ') + EuroText(cents)).rightJustified(width);
    };
    const struct {
        const char *print;
        std::function<QStringList()> lines;
        std::function<void(const QStringList &)> check;
        QString told = {};  // "" when nothing is said
    } prints[] = {
        {"journal print", [&] { return journalPrint(); },
         [&](const QStringList &lines) { ExpectJournalTotals(lines, exact(p.journal)); }},
        {"journal book", [&] { return journalBook(); },
         [&](const QStringList &lines) { ExpectJournalTotals(lines, exact(p.journal)); }},
        {"ledger card", [&] { return ledgerCard("Cassa"); },
         [&](const QStringList &lines) { ExpectCardTotals(lines, p); }},
        {"ledger card window", [&] {
             Ledger::visched window(session);
             window.text2->setText(QStringLiteral("Cassa"));
             window.text2_LostFocus();
             return QStringList{window.Label8->text(), window.Label9->text(),
                                window.Label10->text(), window.Label11->text()};
         },
         [&](const QStringList &texts) {
             QList<Figure> shown;
             for (const QString &text : texts)
                 shown << FigureOf(text).value_or(Figure{});
             EXPECT_EQ(shown, cashChart);
         },
         cashBeyond ? told.arg("mostrati", "I totali del conto non possono essere mostrati.")
                    : QString()},
        {"customers list", [&] { return customerList(); },
         [&](const QStringList &lines) { ExpectListTotal(lines, exact(p.customers)); }},
        {"suppliers list", [&] { return supplierList(); },
         [&](const QStringList &lines) {
             if (p.suppliers != 0)
                 ExpectListTotal(lines, exact(p.suppliers));
         }},
        {"balance sheet from the journal",
         [&] { return balanceSheet(BalanceSheet::Source::JournalMovements); },
         [&](const QStringList &lines) {
             ExpectBalanceSheetTotals(lines, {Result{result, exact(std::llabs(p.expenses))},
                                              Result{result, exact(std::llabs(p.expenses))}});
         }},
        {"balance sheet from the chart",
         [&] { return balanceSheet(BalanceSheet::Source::ChartBalances); },
         [&](const QStringList &lines) {
             // A balance beyond the largest held is asterisks on its side, and
             // so is every total it enters: the patrimonial result too.
             ExpectBalanceSheetTotals(
                 lines, {Result{result, chartBeyond ? Figure::asterisks() : exact(std::llabs(p.expenses))},
                         Result{result, exact(std::llabs(p.expenses))}});
         },
         chartBeyond ? told.arg("stampati", "Il bilancio non sarà stampato correttamente.")
                     : QString()},
        {"chart print", [&] { return chartPrint(); },
         [&](const QStringList &lines) {
             EXPECT_TRUE(AnyLineHolds(
                 lines, " Fondo rischi" + blanks(18) + column(4567890123456789, 16)
                     + column(1234567890123456, 15) + column(101, 15)
                     + column(5802458013580144, 16)));
             EXPECT_EQ(AnyLineHolds(lines, QString(14, QLatin1Char('*'))), chartBeyond);
         },
         chartBeyond ? told.arg("stampati", "Il piano dei conti non sarà stampato correttamente.")
                     : QString()},
        {"ledger card window of figures held to the cent",
         [&] { return Ledger::CardTotalsTexts(read(Fund)); },
         [&](const QStringList &texts) {
             EXPECT_EQ(texts, QStringList({EuroText(4567890123456789), EuroText(1234567890123456),
                                           EuroText(101), EuroText(5802458013580144)}));
         }},
        {"customer card's due dates",
         [&] {
             return QStringList{Parties::CardAmount(
                 Parties::CustomerRemittanceDues(session, QStringLiteral("00300")).total)};
         },
         [&](const QStringList &texts) { EXPECT_EQ(texts, QStringList{EuroText(dues)}); }},
    };
    for (const auto &print : prints) {
        SCOPED_TRACE(print.print);
        dialogs().clear();
        const QStringList lines = print.lines();
        print.check(lines);
        if (::testing::Test::HasFailure())
            FAIL() << lines.join('\n').toStdString();
        if (print.told.isEmpty()) {
            EXPECT_TRUE(dialogs().boxes().isEmpty()) << dialogs().boxes().value(0).text.toStdString();
        } else {
            ASSERT_EQ(dialogs().boxes().size(), 1);
            EXPECT_EQ(dialogs().boxes()[0].text, print.told);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    ThirteenDigitAmounts, PrintSumsOfDataSet,
    ::testing::Values(
    DataSet{"every kind of cents", false,
     [](PrintSumsTest &t, Posted &p) {
         for (int k = 0; k < 40; ++k) {
             t.cashFromBank(p, t.date(k), thirteenDigits(k, 17));
             if (k % 5 == 4)
                 t.expenseFromCash(p, t.date(k), thirteenDigits(k, 4242));
         }
         for (int i = 0; i < 12; ++i)
             t.party(p, AccountKind::Customer, i, thirteenDigits(i, 99));
     }},
    DataSet{"twenty of 7.777.777.777.777,77", false,
     [](PrintSumsTest &t, Posted &p) {
         for (int k = 0; k < 20; ++k)
             t.cashFromBank(p, t.date(k), Sevens);
         t.expenseFromCash(p, t.date(30), Sevens);
         for (int i = 0; i < 20; ++i) {
             t.party(p, AccountKind::Customer, i, Sevens);
             t.party(p, AccountKind::Supplier, i, Sevens);
         }
     }},
    DataSet{"either sign, every running total held to the cent", true,
            [](PrintSumsTest &t, Posted &p) {
                const qint64 cash[] = {999999999999999, -123456789012345, 777777777777777,
                                       -333333333333333, 555555555555555};
                for (int k = 0; k < 5; ++k)
                    t.cashFromBank(p, t.date(k), cash[k]);
                t.expenseFromCash(p, t.date(5), 999999999999999);
                t.expenseFromCash(p, t.date(6), -222222222222222);
                const qint64 customers[] = {444444444444444, -111111111111111, 666666666666666};
                for (int i = 0; i < 3; ++i)
                    t.party(p, AccountKind::Customer, i, customers[i]);
                t.party(p, AccountKind::Supplier, 0, 246802468024680);
                t.party(p, AccountKind::Supplier, 1, -135791357913579);
            }}),
    [](const auto &info) {
        QString name = QString::fromLatin1(info.param.name);
        name.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
        return name.toStdString();
    });

// A sum the currency type cannot hold (beyond about 9,2·10^14) shows as
// asterisks in its place and the user is told once, whatever the number of
// such sums, with what it means for that print.
TEST_F(PrintSumsTest, ASumBeyondTheCurrencyTypeIsAsterisksToldOnce)
{
    const double half = 5e14;
    postAsBefore(QStringLiteral("10/01/2024"), QStringLiteral("Cassa"), QStringLiteral("Banca & C."), half);
    postAsBefore(QStringLiteral("10/02/2024"), QStringLiteral("Cassa"), QStringLiteral("Banca & C."), half);
    addParty(QStringLiteral("00301"), QStringLiteral("Alfa"), AccountKind::Customer, QString());
    addParty(QStringLiteral("00302"), QStringLiteral("Beta"), AccountKind::Customer, QString());
    for (const QString &name : {QStringLiteral("Alfa"), QStringLiteral("Beta")}) {
        postAsBefore(QStringLiteral("20/02/2024"), name, QStringLiteral("Spese varie"), half);
        customerDue(QStringLiteral("00301"), half, QStringLiteral("20240630"));
    }

    // A sum beyond the type, and stored running totals beyond what their
    // record holds: each cause in its words, with what to do.
    const QString type = "Un totale supera 922.337.203.685.477,58, l'importo più alto che il "
                         "programma gestisce: al suo posto sono %1 asterischi. Stampare un "
                         "periodo più breve o controllare gli importi registrati.";
    const QString record =
        "Un totale progressivo del piano dei conti supera 70.368.744.177.664,00, oltre il quale "
        "il piano dei conti non lo conserva al centesimo: al suo posto sono %1 asterischi. Le "
        "stampe fatte dal giornale ne mostrano la cifra esatta. Ricostruire i progressivi "
        "(\"Ricostruzione progressivi\"): se un totale resta oltre questo importo, la "
        "ricostruzione indica il conto da correggere.";
    const QString printed = type.arg("stampati");
    const QString printedBoth = printed + "\r" + record.arg("stampati");
    const QString shownBoth = type.arg("mostrati") + "\r" + record.arg("mostrati");
    const auto labels = [](std::initializer_list<const QLabel *> cells) {
        QStringList texts;
        for (const QLabel *label : cells)
            texts << label->text();
        return texts;
    };
    const auto stars = [](int n) { return QString(n, QLatin1Char('*')); };
    const struct {
        const char *print;
        std::function<QStringList()> lines;
        QString fragment;
        QString told;
    } prints[] = {
        {"journal print", [&] { return journalPrint(); }, "Dare : " + stars(15),
         printed + "\rLa prima nota non sarà stampata correttamente."},
        {"journal book", [&] { return journalBook(); }, "Dare : " + stars(15),
         printed + "\rIl giornale non sarà stampato correttamente."},
        {"ledger card", [&] { return ledgerCard("Cassa"); }, "Dare : " + stars(15),
         printedBoth + "\rLe schede contabili non saranno stampate correttamente."},
        {"customers list", [&] { return customerList(); }, stars(15) + " ",
         printedBoth + "\rL'elenco non sarà stampato correttamente."},
        {"balance sheet", [&] { return balanceSheet(BalanceSheet::Source::JournalMovements); },
         "Cassa" + blanks(25) + " " + stars(14),
         printed + "\rIl bilancio non sarà stampato correttamente."},
        // The bank's balance beyond the type is listed on its side, not left out.
        {"balance sheet from the chart",
         [&] {
             for (const QString &code : {Cash, Bank, Expenses})
                 withHierarchy(code);
             const QStringList lines = balanceSheet(BalanceSheet::Source::ChartBalances);
             const qsizetype liabilities = lines.indexOf("P A S S I V I T A'");
             return liabilities < 0 ? QStringList() : lines.mid(liabilities);
         },
         "Banca & C." + blanks(20) + " " + stars(14),
         printedBoth + "\rIl bilancio non sarà stampato correttamente."},
        {"chart print", [&] { return chartPrint(); }, " " + stars(14),
         printedBoth + "\rIl piano dei conti non sarà stampato correttamente."},
        {"ledger card window, its account typed",
         [&] {
             Ledger::visched window(session);
             window.text2->setText(QStringLiteral("Cassa"));
             window.text2_LostFocus();
             return labels({window.Label8, window.Label9, window.Label10, window.Label11});
         },
         stars(14), shownBoth + "\rI totali del conto non possono essere mostrati."},
        {"ledger card window, its account handed over",
         [&] {
             session.ledgerCardAccountCode = Cash;
             Ledger::visched1 window(session);
             return labels({window.Label8, window.Label9, window.Label10, window.Label11});
         },
         stars(14), shownBoth + "\rI totali del conto non possono essere mostrati."},
        {"customer card window",
         [&] {
             VISCLI window(session);
             window.Text1->setText(QStringLiteral("Alfa"));
             window.Text1_LostFocus();
             return labels({window.Label54, window.Label55, window.Label56, window.Label57,
                            window.Label83, window.Label85});
         },
         stars(14), shownBoth + "\rLa scheda non mostra tutti i totali."},
    };
    for (const auto &p : prints) {
        SCOPED_TRACE(p.print);
        dialogs().clear();
        const QStringList lines = p.lines();
        EXPECT_TRUE(AnyLineHolds(lines, p.fragment)) << lines.join('\n').toStdString();
        ASSERT_EQ(dialogs().boxes().size(), 1);
        EXPECT_EQ(dialogs().boxes()[0].text, p.told) << dialogs().boxes()[0].text.toStdString();
        EXPECT_EQ(dialogs().boxes()[0].title, QStringLiteral("Errore"));
        EXPECT_EQ(dialogs().beeps(), 1);
    }
}

// Amounts that bring the bank to the largest total its record holds, a cent
// beyond it, then back: the cent beyond is refused in words, nothing of it
// written, and every print and window shows the bank's figures to the cent.
TEST_F(PrintSumsTest, ATotalStraddlingTheLargestHeldIsRefusedInWordsAndShownExact)
{
    const QString bank = QStringLiteral("Banca & C.");
    const QString expenses = QStringLiteral("Spese varie");
    for (int i = 0; i < 7; ++i)
        post(date(i), bank, expenses, 9999999999999.99);
    post(date(7), bank, expenses, 368744177664.06);
    post(date(8), bank, expenses, 0.01);  // 70.368.744.177.664,00: held
    dialogs().clear();
    Journal::GenericEntry beyond = entry(date(9), {{bank, QString(), 0.01, 0},
                                                   {expenses, QString(), 0, 0.01}});
    EXPECT_FALSE(ShownSave(Journal::SaveGenericEntry(session, beyond)));
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes()[0].text,
              "Il progressivo dare del conto 00061 \"Banca & C.\" sarebbe 70.368.744.177.664,01, "
              "oltre 70.368.744.177.664,00: il piano dei conti non conserva al centesimo un "
              "totale più alto. La registrazione non è stata effettuata.\rControllare gli "
              "importi della registrazione.");
    post(date(10), bank, expenses, -0.05);
    post(date(11), expenses, bank, 1000);

    const qint64 debit = 7036874417766395;
    const qint64 credit = 100000;
    const AccountRecord stored = read(Bank);
    EXPECT_EQ(stored.progressiveDebit, double(debit) / 100);
    EXPECT_EQ(stored.progressiveCredit, double(credit) / 100);
    EXPECT_EQ(stored.balance, double(debit - credit) / 100);

    dialogs().clear();
    const QStringList card = ledgerCard(bank);
    EXPECT_EQ(FigureAfter(card, QStringLiteral("Prog. dare  : ")), exact(debit));
    EXPECT_EQ(FigureAfter(card, QStringLiteral("Saldo Finale: ")), exact(debit - credit));
    Ledger::visched window(session);
    window.text2->setText(bank);
    window.text2_LostFocus();
    EXPECT_EQ(FigureOf(window.Label9->text()), exact(debit));
    EXPECT_EQ(FigureOf(window.Label11->text()), exact(debit - credit));
    EXPECT_TRUE(AnyLineHolds(chartPrint(), EuroText(debit - credit)));
    withHierarchy(Bank);
    EXPECT_TRUE(AnyLineHolds(balanceSheet(BalanceSheet::Source::ChartBalances),
                             EuroText(debit - credit)));
    EXPECT_TRUE(AnyLineHolds(balanceSheet(BalanceSheet::Source::JournalMovements),
                             EuroText(debit - credit)));
    EXPECT_TRUE(dialogs().boxes().isEmpty()) << dialogs().boxes().value(0).text.toStdString();
}

// A result made with a figure not known to the cent is asterisks, and so is
// every total it enters: "Totale a pareggio" under it too, though the other
// side's sum is known. The notice names the limit of the chart's record.
TEST_F(PrintSumsTest, ATotalUnderAnUnknownResultIsAsterisksToo)
{
    addAccount(Fund, QStringLiteral("Fondo rischi"), AccountKind::Subaccount, Receivables,
               LiquidAssets);
    // The bank's debit beyond what the record holds, as an earlier version left it.
    setTotals(Bank, 0, 70368744177664.02, 1000, 70368744176664.02);
    setTotals(Cash, 0, 0, 40000000000000.0, -40000000000000.0);
    setTotals(Fund, 0, 0, 40000000000000.0, -40000000000000.0);
    for (const QString &code : {Cash, Bank, Fund})
        withHierarchy(code);
    dialogs().clear();
    const QStringList lines = balanceSheet(BalanceSheet::Source::ChartBalances);
    const qsizetype liabilities = lines.indexOf(QStringLiteral("P A S S I V I T A'"));
    ASSERT_GT(liabilities, 0);
    const QStringList assets = lines.mid(0, liabilities);
    const QString stars = QStringLiteral(" ") + QString(14, QLatin1Char('*'));
    EXPECT_TRUE(AnyLineHolds(assets, "Banca & C." + blanks(20) + stars));
    EXPECT_TRUE(AnyLineHolds(assets, "Perdita d'esercizio" + blanks(11) + stars));
    EXPECT_TRUE(AnyLineHolds(assets, "Totale a pareggio" + blanks(13) + stars))
        << assets.join('\n').toStdString();
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes()[0].text,
              "Un totale progressivo del piano dei conti supera 70.368.744.177.664,00, oltre il "
              "quale il piano dei conti non lo conserva al centesimo: al suo posto sono stampati "
              "asterischi. Le stampe fatte dal giornale ne mostrano la cifra esatta. Ricostruire "
              "i progressivi (\"Ricostruzione progressivi\"): se un totale resta oltre questo "
              "importo, la ricostruzione indica il conto da correggere.\rIl bilancio non sarà "
              "stampato correttamente.");
}
