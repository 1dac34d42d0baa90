/*
 * Tests the printed ledger card line by line. PrintLedgerCards writes into the print engine's
 * document, and the tests compare its pages with headings and detail lines built here.
 * CardPrintTest posts the same four entries as the card window tests and adds a company name, so
 * every figure follows from Cash's 250,00 opening. Each movement prints as a pair of lines. Each
 * card takes an 8-line heading, its pairs and a 6-line totals block of two rules around four
 * lines. CardPrintWindowTest drives the STSCHED window's print button, and CardDetailLines is
 * checked on its own.
 */
#include "ledgerfixture.h"

#include "ledger/STSCHED.h"
#include "ledger/ledgercardprint.h"
#include "platform/print/printengine.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Ledger;

namespace {

// The rule: 96 copies of one character. It opens and closes every heading and frames each card's
// totals.
const QString Rule(96, QChar(0x00AF));

QString blanks(int n)
{
    return QString(n, ' ');
}

} // namespace

// "Cassa" opens the year at 250,00 and moves in January and March.
class CardPrintTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        session.company.name = QStringLiteral("Rossi Costruzioni S.r.l.");
        setOpening(Cash, 250);
        post("15/01/2024", "Cassa", "Banca & C.", 100, "Prelievo", "12");
        post("20/01/2024", "Spese varie", "Cassa", 30, "Cancelleria");
        post("05/03/2024", "Cassa", "Banca & C.", 1234.5, "Prelievo");
        post("10/03/2024", "Spese varie", "Cassa", 20, "Francobolli");
    }

    // The pages of the print as the preview would show them.
    QList<QStringList> print(const CardPrintOptions &options)
    {
        // The print date is passed in, so the heading's "Data:" line is fixed. The call is
        // expected to return false here, and the pages are then read from the engine's document.
        EXPECT_FALSE(PrintLedgerCards(session, options, true, QStringLiteral("20/03/2024")));
        return Print::engine().document().pages();
    }

    static CardPrintOptions oneAccount(const QString &from, const QString &to)
    {
        CardPrintOptions options;
        options.accountText = QStringLiteral("Cassa");
        options.fromDate = from;
        options.toDate = to;
        return options;
    }

    // The eight heading lines as printed for one card: a rule; print date, title, from date and
    // page; company name and end date; account; a rule; two lines of column titles; and a line
    // holding one blank.
    QStringList heading(const QString &from, const QString &to, int page,
                        const QString &account = QStringLiteral("Cassa"))
    {
        return {Rule,
                "Data: 20/03/2024" + blanks(22) + "SCHEDA CONTABILE" + blanks(6) + "Dalla data: "
                    + from + blanks(6) + "Pag. " + QString::number(page),
                "Rossi Costruzioni S.r.l." + blanks(16 + 20) + "Alla  data: " + to,
                "Conto: " + account,
                Rule,
                "Data reg.    N. e data doc.   Prot.",
                "           Descrizione movimento                          Dare          Avere"
                "           Saldo",
                " "};
    }
};

TEST_F(CardPrintTest, MarchCardCarriesTheOpeningBalanceAndJanuaryIntoItsRunningBalance)
{
    // Only March lines print, but the running balance starts from 250 + 100 − 30 = 320,00. Adding
    // 1.234,50 gives 1.554,50, and taking off 20 gives 1.534,50.
    const QList<QStringList> pages =
        print(oneAccount("01/03/2024", "31/03/2024"));
    ASSERT_EQ(pages.size(), 1);

    QStringList expected = heading("01/03/2024", "31/03/2024", 1);
    // A pair's first line holds the registration date, the document number right-aligned and the
    // document date. The second line indents the description by 11, pads it to 36, then adds the
    // debit, credit and balance fields.
    expected << "05/03/2024      0 05/03/2024       "
             << blanks(11) + "Prelievo" + blanks(28) + "       1.234,50" + blanks(15)
                    + "        1.554,50"
             << "10/03/2024      0 10/03/2024       "
             << blanks(11) + "Francobolli" + blanks(25) + blanks(15) + "          20,00"
                    + "        1.534,50"
             << Rule
             << "Totali periodo             Saldo iniz. :           250,00"
             << "Dare : 1.234,50            Prog. dare  :         1.334,50"
             << "Avere:    20,00            Prog. Avere :            50,00"
             << "Saldo: 1.214,50            Saldo Finale:         1.534,50"
             << Rule;
    // The period totals cover only the range (1.234,50 − 20 = 1.214,50). The progressives and the
    // final balance are the chart's figures.
    EXPECT_EQ(pages.first(), expected);
}

TEST_F(CardPrintTest, PageClosesAfterThePairThatTakesItPastItsLength)
{
    // A page closes only when its count goes past linesPerPage, not when it reaches it. After two
    // pairs the count is exactly 12, and printing goes on.
    session.print.linesPerPage = 12;
    const QList<QStringList> pages =
        print(oneAccount("01/01/2024", "31/12/2024"));
    ASSERT_EQ(pages.size(), 2);
    // Heading (8) and three pairs: the third takes the count to 14.
    EXPECT_EQ(pages.at(0).mid(0, 8), heading("01/01/2024", "31/12/2024", 1));
    // Eight heading lines, three pairs and a closing rule.
    EXPECT_EQ(pages.at(0).size(), 8 + 6 + 1);
    EXPECT_EQ(pages.at(0).at(8), "15/01/2024     12 15/01/2024       ");
    EXPECT_EQ(pages.at(0).last(), Rule);
    EXPECT_EQ(pages.at(1).mid(0, 8), heading("01/01/2024", "31/12/2024", 2));
    // The second page repeats the heading with page number 2, then holds the last pair and the six
    // lines of totals.
    EXPECT_EQ(pages.at(1).size(), 8 + 2 + 6);
    EXPECT_EQ(pages.at(1).at(8), "10/03/2024      0 10/03/2024       ");
}

TEST_F(CardPrintTest, RangeWithoutLinesPrintsHeadingAndZeroTotals)
{
    // February has no Cash lines, so the heading is followed only by the totals block. The period
    // figures are 0,00, and the progressives are still the chart's.
    const QList<QStringList> pages =
        print(oneAccount("01/02/2024", "29/02/2024"));
    ASSERT_EQ(pages.size(), 1);
    ASSERT_EQ(pages.first().size(), 8 + 6);
    // The totals' left column is as wide as its widest amount. With "0,00" it is four characters
    // narrower than in the March print, and the right column moves left by the same four.
    EXPECT_EQ(pages.first().at(9), "Totali periodo         Saldo iniz. :           250,00");
    EXPECT_EQ(pages.first().at(10), "Dare : 0,00            Prog. dare  :         1.334,50");
}

TEST_F(CardPrintTest, OpeningEntryTakesTheOpeningBalanceOutOnce)
{
    // Sets the year-control flag to "n" and the opening-entries date to 01/01/2024, the day of the
    // opening registration written next.
    setYearControl(QStringLiteral("n"), QStringLiteral("20240101"));
    // Cash gets two opening lines, 250 and 10 on the debit, balanced by Bank's 260 credit.
    writeRegistration(QString(EntryKind::OpeningBalanceEntry), QDate(2024, 1, 1),
                      {{Cash, 250, 0}, {Cash, 10, 0}, {Bank, 0, 260}});
    const QList<QStringList> pages =
        print(oneAccount("01/01/2024", "01/01/2024"));
    const QStringList &page = pages.first();
    // 250 + 250 - 250 on the first "ap" line, + 10 on the second.
    EXPECT_EQ(page.at(9).right(16), "          250,00");
    EXPECT_EQ(page.at(11).right(16), "          260,00");
}

TEST_F(CardPrintTest, AllAccountModesPrintOneCardPerPageInDescriptionOrder)
{
    CardPrintOptions options = oneAccount("01/01/2024", "31/12/2024");
    // AllSubaccounts takes every sub-account, but onlyWithMovements drops those with no line in
    // the range. That leaves the three accounts the fixture posted to, ordered by description.
    options.selection = CardSelection::AllSubaccounts;
    options.onlyWithMovements = true;
    const QList<QStringList> pages = print(options);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages.at(0).at(3), "Conto: Banca & C.");
    EXPECT_EQ(pages.at(1).at(3), "Conto: Cassa");
    EXPECT_EQ(pages.at(2).at(3), "Conto: Spese varie");
    // Page numbering restarts at 1 for each card.
    for (const QStringList &page : pages)
        EXPECT_TRUE(page.at(1).endsWith("Pag. 1"));

    // The balance filter looks at the chart's figures, not the range.
    options.onlyNonZeroBalance = true;
    // Expenses moved in the range, yet its recomputed chart balance is zero, so onlyNonZeroBalance
    // leaves it out.
    setOpening(Expenses, -50, AccountNature::Economic);  // 50 of costs: balance 0
    EXPECT_EQ(print(options).size(), 2);

    // No customer has a line, so the print is either no page at all or one empty page.
    options.selection = CardSelection::AllCustomers;
    const QList<QStringList> none = print(options);
    ASSERT_LE(none.size(), 1);
    EXPECT_TRUE(none.isEmpty() || none.first().isEmpty());
}

class CardPrintWindowTest : public CardPrintTest {
protected:
    void fill(STSCHED &window, const QString &account, const QString &from, const QString &to)
    {
        window.Text1->setText(account);
        window.text2->setText(from);
        window.text3->setText(to);
        window.Check2->setChecked(true);
    }

    // Counts the modal dialog requests, which is how a preview being shown is seen here.
    int previews()
    {
        int count = 0;
        for (const DialogRequest &request : dialogs().requests())
            count += request.kind == DialogRequest::Kind::Modal;
        return count;
    }
};

TEST_F(CardPrintWindowTest, PrintsTheCardIntoThePreview)
{
    STSCHED window(session);
    fill(window, "Cassa", "01/03/2024", "31/03/2024");
    // With a valid account and range, the button opens one preview holding the card.
    window.command1_Click();
    EXPECT_EQ(previews(), 1);
    const Print::PrintDocument &document = Print::engine().document();
    ASSERT_EQ(document.pageCount(), 1);
    EXPECT_EQ(document.page(0).at(3), "Conto: Cassa");
}

TEST_F(CardPrintWindowTest, RefusesWrongDatesAndAnAccountThatIsGone)
{
    STSCHED window(session);
    fill(window, "Cassa", "31/03/2024", "01/03/2024");
    window.command1_Click();
    ASSERT_EQ(dialogs().boxes().size(), 1);
    // A range that ends before it begins is refused with an "Errore" box, and nothing is printed.
    EXPECT_EQ(dialogs().boxes().first().text, "La data finale è minore della data iniziale");
    EXPECT_EQ(dialogs().boxes().first().title, "Errore");

    fill(window, "Cassa", "01/03/2024", "");
    window.command1_Click();
    EXPECT_EQ(dialogs().boxes().last().text, "La data inserita non è valida");

    // Deleted on another workstation after the field was left.
    ASSERT_EQ(session.accountFile.remove(Cash), Isam::StatusOk);
    fill(window, "Cassa", "01/03/2024", "31/03/2024");
    const int beeps = dialogs().beeps();
    window.command1_Click();
    EXPECT_EQ(dialogs().beeps(), beeps + 1);
    // The removed account costs only a beep: the box count stays at the two earlier date errors.
    EXPECT_EQ(dialogs().boxes().size(), 2);
    EXPECT_EQ(previews(), 0);

    // One account with no name: a beep, nothing printed.
    fill(window, "", "01/03/2024", "31/03/2024");
    window.command1_Click();
    // An empty account name also costs one more beep and gives no preview.
    EXPECT_EQ(dialogs().beeps(), beeps + 2);
    EXPECT_EQ(previews(), 0);
}

// The description is cut to its 36 columns (a generic entry stores up to 50)
// and loses its control characters; no amount touches it or another amount.
TEST(CardDetailLines, DescriptionStaysInItsColumnAndAmountsApart)
{
    // Fifty characters, the most a generic entry stores, so the cut to 36 shows.
    const QString fifty = QStringLiteral("Fattura 1 del 05/03/2024 Rossi forniture srl  n. 1");
    // Each case gives the expected second line of a detail pair. The first line is not checked
    // here.
    const struct {
        const char *name;
        QString description;
        double debit;
        double credit;
        double balance;
        QString second;
    } cases[] = {
        {"short", "Prelievo", 100, 0, 350,
         blanks(11) + "Prelievo" + blanks(28) + "         100,00" + blanks(15) + "          350,00"},
        {"fifty characters", fifty, 100, 0, 350,
         blanks(11) + fifty.left(36) + "         100,00" + blanks(15) + "          350,00"},
        {"fifty characters, wide amount", fifty, 1234567890123.45, 0, 1234567890123.45,
         blanks(11) + fifty.left(36) + " 1.234.567.890.123,45" + blanks(15)
             + "1.234.567.890.123,45"},
        {"wide credit", "Giroconto", 0, -1234567890123.45, 0,
         blanks(11) + "Giroconto" + blanks(27) + blanks(15) + "-1.234.567.890.123,45"
             + "            0,00"},
        {"control characters", QStringLiteral("Prel\tievo\x1b\u202E"), 100, 0, 350,
         blanks(11) + "Prelievo" + blanks(28) + "         100,00" + blanks(15) + "          350,00"},
    };
    // In the wide case the debit takes 21 columns with a blank in front, so it never touches the
    // 36-column description. The 21-character credit follows the padded description directly.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        JournalLineRecord line;
        line.registrationDate = QStringLiteral("20240305");
        line.documentDate = QStringLiteral("20240305");
        line.description = c.description;
        line.debit = c.debit;
        line.credit = c.credit;
        // The running balance is passed in, not worked out, so each case prints its balance as
        // given: 0,00 after the wide credit.
        const QStringList lines = CardDetailLines(line, CurrencyTotal::fromDouble(c.balance));
        ASSERT_EQ(lines.size(), 2);
        // Compared as std::string so that a mismatch prints both texts in full.
        EXPECT_EQ(lines[1].toStdString(), c.second.toStdString());
    }
}
