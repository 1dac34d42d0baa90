/*
 * Tests the party list printout and its parametric print window: the width figure for a choice of
 * columns, page breaks, headings, rules and the total under the balances, the widest line sent to
 * a PDF, and the window's refusal of an empty choice. ListTest registers customers with set
 * balances through the fixture, prints the list to the scripted preview and reads each page back
 * from the print engine as lines of text. The list asserts compare against expected pages stored
 * under the "parties" set.
 */
#include "partiesfixture.h"

#include "parties/partylist.h"
#include "parties/sps.h"
#include "platform/print/printengine.h"
#include "platform/print/printers.h"
#include "support/expectedpages.h"

#include <QCheckBox>
#include <QLabel>

using namespace Parties;

namespace {

// The print date passed to every list, so it shows up in each heading at a known place.
const QString Date = QStringLiteral("10/06/2024");
// The macron character that the printed rules are drawn with; rules are compared as runs of it.
const QChar Macron(0x00AF);

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Builds a column choice with every box clear except the given indexes; an index outside the
// column count is not checked here.
ColumnTicks ticked(std::initializer_list<int> boxes)
{
    ColumnTicks ticks(PartyListColumnCount, false);
    for (int box : boxes)
        ticks[box] = true;
    return ticks;
}

class ListTest : public PartiesTest {
protected:
    // The company name is set after the base SetUp because that step opens the company files it
    // belongs to.
    void SetUp() override
    {
        PartiesTest::SetUp();
        session().company.name = QStringLiteral("Ditta Prova srl");
    }

    // The list as the preview received it (the scripted preview closes unprinted).
    QList<QStringList> printed(PartyKind kind, const ColumnTicks &ticks)
    {
        // The false result is expected because the scripted preview closes without printing; the
        // pages are still in the engine's document.
        EXPECT_FALSE(PrintPartyList(session(), kind, ticks, true, Date));
        return Print::engine().document().pages();
    }

    // Registers a customer and sets its opening balance with no debit or credit, so the stored
    // balance equals `balance`.
    void customer(const QString &name, double balance)
    {
        const QString code = registered(PartyKind::Customer, name);
        setTotals(code, balance, 0, 0);
    }
};

} // namespace

// The width is the sum of the ticked columns: column 0 adds 31 and column 11 adds 14, so ticking
// both gives 45, and ticking all 14 gives 302.
TEST_F(ListTest, WidthFigureCountsTheTickedColumns)
{
    EXPECT_EQ(SelectedWidth(ticked({})), 0);
    EXPECT_EQ(SelectedWidth(ticked({3})), 6);
    EXPECT_EQ(SelectedWidth(ticked({11})), 14);
    EXPECT_EQ(SelectedWidth(ticked({0, 11})), 45);
    EXPECT_EQ(SelectedWidth(ticked({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})), 302);
}

TEST_F(ListTest, CustomerListPrintsWholePagesWithTheirHeadingsAndTheTotal)
{
    customer(QStringLiteral("Delta"), 1234567.89);
    customer(QStringLiteral("Alfa"), 100);
    customer(QStringLiteral("Gamma"), 0);
    customer(QStringLiteral("Beta"), -20.5);
    // A supplier is registered so the test shows that the customer list leaves other kinds out.
    registered(PartyKind::Supplier, QStringLiteral("Fornitore escluso"));
    // Seven lines per page with four customers forces a page break.
    session().print.linesPerPage = 7;

    // Checked by hand: the break after the party that passes 7 lines, the
    // rule closing the page, two more blanks before the title on page 2, the
    // total under the balances after the closing rule.
    const QList<QStringList> pages = printed(PartyKind::Customer, ticked({0, 11}));
    EXPECT_PAGES(pages, "parties", "customers-name-balance-7-lines");
    // For these two columns the heading is 68 characters long, wider than the 45 the columns take.
    EXPECT_EQ(PartyListHeading(PartyKind::Customer, ticked({0, 11}), Date, 1).size(), 68);
}

TEST_F(ListTest, APageFilledByItsLastPartyLeavesTheTotalToTheNextPage)
{
    customer(QStringLiteral("Uno"), 1);
    customer(QStringLiteral("Due"), 2);
    customer(QStringLiteral("Tre"), 3);
    session().print.linesPerPage = 7;
    // With only column 3 ticked, each line is 6 characters wide.
    const QList<QStringList> pages = printed(PartyKind::Customer, ticked({3}));
    ASSERT_EQ(pages.size(), 2);
    // The first page holds 9 lines even though the page length is set to 7.
    EXPECT_EQ(pages.at(0).size(), 9);
    ASSERT_EQ(pages.at(1).size(), 7);
    // The closing rule is 70 macrons, which is much wider than the 6-character column.
    EXPECT_EQ(pages.at(1).at(5), QString(70, Macron));
    // Without the balance the total line is blanks only.
    EXPECT_EQ(pages.at(1).at(6), blanks(6));
}

TEST_F(ListTest, EveryColumnTickedLaysOutTheWidestLine)
{
    PartyData data = named(QStringLiteral("Fornitore Pieno"));
    data.city = QStringLiteral("Ancona");
    data.vatNumber = QStringLiteral("01234567897");
    data.email = QStringLiteral("info@pieno.it");
    registered(PartyKind::Supplier, data);
    const QList<QStringList> pages =
        printed(PartyKind::Supplier, ticked({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    ASSERT_EQ(pages.size(), 1);
    const QStringList &page = pages.first();
    ASSERT_EQ(page.size(), 8);
    EXPECT_EQ(page.at(0), QString(302, Macron));
    // The heading fills the full 302 width: 6 + 10 + 18 + 16 + 246 + 6.
    EXPECT_EQ(page.at(1), QStringLiteral("Data: ") + Date + blanks(18)
                              + QStringLiteral("STAMPA FORNITORI") + blanks(246) + QStringLiteral("Pag. 1"));
    // The data lines run 2 characters past the 302 of the rule.
    EXPECT_EQ(page.at(4).size(), 304);
    const QString &line = page.at(5);
    EXPECT_EQ(line.size(), 304);
    EXPECT_EQ(line.mid(0, 31), QStringLiteral("Fornitore Pieno") + blanks(16));
    EXPECT_EQ(line.mid(99, 26), QStringLiteral("Ancona") + blanks(20));
    EXPECT_EQ(line.mid(128, 12), QStringLiteral("01234567897 "));
    EXPECT_EQ(line.mid(232, 25), QStringLiteral("info@pieno.it") + blanks(12));
    // The balance takes the last 16 characters, right-aligned with a trailing blank.
    EXPECT_EQ(line.right(16), blanks(11) + QStringLiteral("0,00 "));
    // The total stands under the balances.
    EXPECT_EQ(page.at(7), blanks(288) + blanks(11) + QStringLiteral("0,00 "));
}

// The widest list reaches paper whole: every line of the PDF reads as printed.
TEST_F(ListTest, PdfShowsEveryLineWhole)
{
    PartyData data = named(QStringLiteral("Fornitore Pieno"));
    data.city = QStringLiteral("Ancona");
    data.email = QStringLiteral("info@pieno.it");
    // A balance with eight whole digits makes the balance column as wide as it gets.
    data.openingBalance = QStringLiteral("-12.345.678,90");
    registered(PartyKind::Supplier, data);
    // The PDF printer makes the print ask for a file name, and the scripted save dialog answers
    // with `path`.
    Print::engine().setCurrentPrinter(Print::pdfPrinterName());
    const QString path = folder.filePath(QStringLiteral("fornitori.pdf"));
    dialogs().scriptSaveFile(path);
    EXPECT_TRUE(PrintPartyList(session(), PartyKind::Supplier,
                               ticked({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}), false, Date));
    EXPECT_TRUE(PdfShowsLinesWhole(path, Print::engine().document().pages()));
    // The save dialog opens in a folder under the program's Temp folder whose name begins with the
    // list's title.
    EXPECT_TRUE(dialogs().requests().last().folder.startsWith(
        session().programFolder + QStringLiteral("Temp/Elenco fornitori ")))
        << dialogs().requests().last().folder.toStdString();
}

TEST_F(ListTest, ListWindowShowsTheWidthAndRefusesAnEmptyChoice)
{
    // The window deletes itself when closed, so the test never deletes it.
    auto *window = new sps(session());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Stampa parametrica clienti"));
    EXPECT_TRUE(window->Label13->text().isEmpty());
    // With no box ticked, printing is refused with one message and one beep.
    window->command1_Click();
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes().at(0).text, QStringLiteral("Non è stato selezionato nessun dato da stampare"));
    EXPECT_EQ(dialogs().beeps(), 1);

    window->Check2.at(0)->click();
    window->Check2.at(11)->click();
    EXPECT_EQ(window->Label13->text(), QStringLiteral("45"));
    window->Check2.at(0)->click();
    window->Check2.at(11)->click();
    // Once a box has been ticked, clearing every box shows "0" rather than the empty label of the
    // start.
    EXPECT_EQ(window->Label13->text(), QStringLiteral("0"));
    window->command1_Click();
    // The refusal happens again, which gives a second box.
    EXPECT_EQ(dialogs().boxes().size(), 2);
    window->close();
}
