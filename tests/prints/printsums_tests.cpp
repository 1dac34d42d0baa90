#include "prints/printsfixture.h"

#include "ledger/ledgercard.h"
#include "ledger/visched.h"
#include "parties/VISCLI.h"
#include "parties/partycard.h"

#include <QLabel>
#include <QLineEdit>
#include <QtGlobal>

namespace {

// An amount in cents as the prints write it, "1.234.567,89", made here from
// the integer: nothing of the program's formatting takes part.
QString euro(qint64 cents)
{
    const quint64 magnitude = cents < 0 ? quint64(-cents) : quint64(cents);
    const QString digits = QString::number(magnitude / 100);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char('.');
        grouped += digits[i];
    }
    return (cents < 0 ? QStringLiteral("-") : QString()) + grouped + QLatin1Char(',')
        + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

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

class PrintSumsTest : public PrintsTest {
protected:
    QString date(int k) const
    {
        return QDate(2024, 1, 1).addDays(k * 5).toString(QStringLiteral("dd/MM/yyyy"));
    }

    void postCents(const QString &date, const QString &debitAccount, const QString &creditAccount,
                   qint64 cents)
    {
        post(date, debitAccount, creditAccount, double(cents) / 100);
    }
};

} // namespace

// Every sum of every print and window, from the journal's lines or from the
// chart's stored figures, against the integer sum of the cents posted: with
// 13-digit amounts a sum of doubles written to 15 digits loses its cents.
TEST_F(PrintSumsTest, EverySumOfThirteenDigitAmountsIsExactToTheCent)
{
    qint64 cashDebit = 0;
    qint64 cashCredit = 0;
    qint64 customers = 0;
    QList<qint64> running;  // Cash's balance after each of its lines, by date
    for (int k = 0; k < 40; ++k) {
        const qint64 amount = thirteenDigits(k, 17);
        postCents(date(k), QStringLiteral("Cassa"), QStringLiteral("Banca & C."), amount);
        cashDebit += amount;
        running << cashDebit - cashCredit;
        if (k % 5 == 4) {
            const qint64 expense = thirteenDigits(k, 4242);
            postCents(date(k), QStringLiteral("Spese varie"), QStringLiteral("Cassa"), expense);
            cashCredit += expense;
            running << cashDebit - cashCredit;
        }
    }
    for (int i = 0; i < 12; ++i) {
        const QString name = QStringLiteral("Cliente %1").arg(i, 2, 10, QLatin1Char('0'));
        addParty(QStringLiteral("003%1").arg(i, 2, 10, QLatin1Char('0')), name,
                 AccountKind::Customer, QString());
        const qint64 amount = thirteenDigits(i, 99);
        postCents(QStringLiteral("20/12/2024"), name, QStringLiteral("Banca & C."), amount);
        customers += amount;
    }
    const qint64 all = cashDebit + cashCredit + customers;
    // The journal holds what was posted, to the cent.
    qint64 stored = 0;
    for (const auto &[key, line] : journalLines())
        stored += qRound64(line.debit * 100);
    ASSERT_EQ(stored, all);

    // Stored figures that a double holds to the cent, beyond 15 digits.
    addAccount(Fund, QStringLiteral("Fondo rischi"), AccountKind::Subaccount, Receivables,
               LiquidAssets);
    setTotals(Fund, 45678901234567.89, 12345678901234.56, 1.01, 58024580135801.44);
    qint64 dues = 0;
    for (int d = 0; d < 6; ++d) {
        const qint64 amount = thirteenDigits(d, 555);
        customerDue(QStringLiteral("00300"), double(amount) / 100, QStringLiteral("20240630"));
        dues += amount;
    }

    const qint64 cashBalance = cashDebit - cashCredit;
    const qint64 assets = cashBalance + customers;
    const qint64 loss = cashCredit;  // the expenses, and no revenue
    const int w = int(std::max({euro(cashDebit).size(), euro(cashCredit).size(),
                                euro(cashBalance).size()}));
    const QString gap = blanks(12);
    const auto right = [](qint64 cents, int width) { return euro(cents).rightJustified(width); };
    // A chart print's column keeps a blank before its amount.
    const auto column = [](qint64 cents, int width) {
        return (QLatin1Char(' ') + euro(cents)).rightJustified(width);
    };
    QStringList cardBalances;
    for (const qint64 balance : running)
        cardBalances << right(balance, 16);

    const struct {
        const char *print;
        std::function<QStringList()> lines;
        QStringList fragments;
    } prints[] = {
        {"journal print", [&] { return journalPrint(); },
         {"Dare : " + euro(all) + gap + "Dare : " + euro(all),
          "Avere: " + euro(all) + gap + "Avere: " + euro(all)}},
        {"journal book", [&] { return journalBook(); },
         {"Dare : " + euro(all), "Avere: " + euro(all)}},
        {"ledger card: the period beside the year", [&] { return ledgerCard("Cassa"); },
         {"Dare : " + right(cashDebit, w) + gap + "Prog. dare  : " + right(cashDebit, 16),
          "Avere: " + right(cashCredit, w) + gap + "Prog. Avere : " + right(cashCredit, 16),
          "Saldo: " + right(cashBalance, w) + gap + "Saldo Finale: " + right(cashBalance, 16)}},
        {"ledger card: the running balance", [&] { return ledgerCard("Cassa"); }, cardBalances},
        {"customers list", [&] { return customerList(); }, {right(customers, 15) + " "}},
        {"balance sheet from the journal", [&] { return balanceSheet(BalanceSheet::Source::JournalMovements); },
         {BalanceSheet::AmountLine(QStringLiteral("Perdita d'esercizio"), euro(loss)),
          BalanceSheet::AmountLine(QStringLiteral("Totale a pareggio"), euro(assets + loss))}},
        {"chart print", [&] { return chartPrint(); },
         {" Fondo rischi" + blanks(18) + column(4567890123456789, 16)
          + column(1234567890123456, 15) + column(101, 15) + column(5802458013580144, 16)}},
        {"ledger card window", [&] { return Ledger::CardTotalsTexts(read(Fund)); },
         {euro(4567890123456789), euro(1234567890123456), euro(101), euro(5802458013580144)}},
        {"customer card's due dates",
         [&] {
             return QStringList{Parties::CardAmount(
                 Parties::CustomerRemittanceDues(session, QStringLiteral("00300")).total)};
         },
         {euro(dues)}},
    };
    for (const auto &p : prints) {
        SCOPED_TRACE(p.print);
        dialogs().clear();
        const QStringList lines = p.lines();
        for (const QString &fragment : p.fragments)
            EXPECT_TRUE(AnyLineHolds(lines, fragment)) << fragment.toStdString();
        EXPECT_TRUE(dialogs().boxes().isEmpty());
    }
}

// A sum the currency type cannot hold (beyond about 9,2·10^14) shows as
// asterisks in its place and the user is told once, whatever the number of
// such sums, with what it means for that print.
TEST_F(PrintSumsTest, ASumBeyondTheCurrencyTypeIsAsterisksToldOnce)
{
    const double half = 5e14;
    post(QStringLiteral("10/01/2024"), QStringLiteral("Cassa"), QStringLiteral("Banca & C."), half);
    post(QStringLiteral("10/02/2024"), QStringLiteral("Cassa"), QStringLiteral("Banca & C."), half);
    addParty(QStringLiteral("00301"), QStringLiteral("Alfa"), AccountKind::Customer, QString());
    addParty(QStringLiteral("00302"), QStringLiteral("Beta"), AccountKind::Customer, QString());
    for (const QString &name : {QStringLiteral("Alfa"), QStringLiteral("Beta")}) {
        post(QStringLiteral("20/02/2024"), name, QStringLiteral("Spese varie"), half);
        customerDue(QStringLiteral("00301"), half, QStringLiteral("20240630"));
    }

    const QString printed = "Un totale supera l'importo più alto che il programma gestisce: al "
                            "suo posto sono stampati asterischi.";
    const QString shown = "Un totale supera l'importo più alto che il programma gestisce: al "
                          "suo posto sono mostrati asterischi.";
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
         printed + "\rLe schede contabili non saranno stampate correttamente."},
        {"customers list", [&] { return customerList(); }, stars(15) + " ",
         printed + "\rL'elenco non sarà stampato correttamente."},
        {"balance sheet", [&] { return balanceSheet(BalanceSheet::Source::JournalMovements); },
         "Cassa" + blanks(25) + " " + stars(14),
         printed + "\rIl bilancio non sarà stampato correttamente."},
        {"chart print", [&] { return chartPrint(); }, " " + stars(14),
         printed + "\rIl piano dei conti non sarà stampato correttamente."},
        {"ledger card window, its account typed",
         [&] {
             Ledger::visched window(session);
             window.text2->setText(QStringLiteral("Cassa"));
             window.text2_LostFocus();
             return labels({window.Label8, window.Label9, window.Label10, window.Label11});
         },
         stars(14), shown + "\rI totali del conto non possono essere mostrati."},
        {"ledger card window, its account handed over",
         [&] {
             session.ledgerCardAccountCode = Cash;
             Ledger::visched1 window(session);
             return labels({window.Label8, window.Label9, window.Label10, window.Label11});
         },
         stars(14), shown + "\rI totali del conto non possono essere mostrati."},
        {"customer card window",
         [&] {
             VISCLI window(session);
             window.Text1->setText(QStringLiteral("Alfa"));
             window.Text1_LostFocus();
             return labels({window.Label54, window.Label55, window.Label56, window.Label57,
                            window.Label83, window.Label85});
         },
         stars(14), shown + "\rLa scheda non mostra tutti i totali."},
    };
    for (const auto &p : prints) {
        SCOPED_TRACE(p.print);
        dialogs().clear();
        const QStringList lines = p.lines();
        EXPECT_TRUE(AnyLineHolds(lines, p.fragment)) << lines.join('\n').toStdString();
        ASSERT_EQ(dialogs().boxes().size(), 1);
        EXPECT_EQ(dialogs().boxes()[0].text, p.told);
        EXPECT_EQ(dialogs().boxes()[0].title, QStringLiteral("Errore"));
        EXPECT_EQ(dialogs().beeps(), 1);
    }
}
