/*
 * Tests for numbered blank sheets. They cover the checks a run must pass, the lines each sheet
 * carries, printing one page per number, and the NUMERAZ window, which reads its fields into a
 * run. The line tests fix where the number goes: the column is counted on the first heading with
 * its blanks trimmed, while the printed text keeps those blanks. The print tests read back the
 * document the print engine last received, so each expectation holds only for the print call just
 * before it.
 */
#include "tablesfixture.h"

#include "platform/print/printengine.h"
#include "tables/NUMERAZ.h"
#include "tables/blanksheets.h"
#include "tables/tablewidgets.h"

#include "support/fieldevents.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Tables;

namespace {

// Builds a run with four headings, the third of them empty, so a test can see that an empty
// heading still takes its line.
BlankSheetRun run(qint64 first, qint64 last, int column, const QString &heading = "Libro giornale")
{
    BlankSheetRun r;
    r.headings = {heading, QStringLiteral("Ditta"), QString(), QStringLiteral("Padova")};
    r.firstNumber = first;
    r.lastNumber = last;
    r.column = column;
    return r;
}

TEST(BlankSheetChecks, TheFirstFailingCheckIsShown)
{
    struct Case {
        BlankSheetRun run;
        const char *message;
    };
    // The cases run from most to least broken. run(0, 0, 0) fails every check, so only the first
    // message, for the missing first number, may come back. A column of 13 is one short of the 14
    // letters of "Libro giornale".
    const QList<Case> cases{
        {run(0, 0, 0), "Non è stato inserito il numero iniziale"},
        {run(5, 0, 60), "Non è stato inserito il numero finale"},
        {run(5, 3, 60), "Il numero finale è minore del numero iniziale"},
        {run(1, 3, 0), "Non è stato inserito il numero della colonna di stampa della numerazione "},
        {run(1, 3, 13), "il numero della colonna di stampa della numerazione è errato. Deve essere "
                        "maggiore della lunghezza della prima riga."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckBlankSheetRun(c.run).value_or(Refusal()).text, QString::fromUtf8(c.message))
            << c.message;
    // A column equal to the trimmed length of the first line is accepted.
    EXPECT_FALSE(CheckBlankSheetRun(run(1, 1, 14, "  Libro giornale ")));
}

TEST(BlankSheetLines, TheNumberFollowsTheColumnCountedOnTheTrimmedFirstLine)
{
    struct Case {
        const char *name;
        BlankSheetRun run;
        qint64 number;
        QString line;
    };
    // A 20-letter heading with column 20 leaves no padding, so "2008/61" follows the last x
    // directly.
    BlankSheetRun withYear = run(1, 9, 20, QString(20, 'x'));
    withYear.withYear = true;
    // Padding is the column minus the trimmed length, added after the untrimmed text. " Libro
    // giornale " has 16 letters but trims to 14, so column 16 adds 2 blanks after its own trailing
    // one, and the 3 lands at letter 19.
    const QList<Case> cases{
        {"plain digits", run(1, 9, 16), 7, "Libro giornale  7"},
        {"column equal to the length", run(1, 9, 14), 1234, "Libro giornale1234"},
        {"empty first line", run(1, 9, 5, QString()), 12, "     12"},
        {"blanks around the text print", run(1, 9, 16, " Libro giornale "), 3,
         " Libro giornale   3"},
        {"working year", withYear, 61, QString(20, 'x') + "2008/61"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BlankSheetFirstLine(c.run, "2008", c.number), c.line) << c.name;
}

TEST(BlankSheetLines, BlankLinesComeBeforeTheFourHeadings)
{
    BlankSheetRun r = run(1, 1, 16);
    r.blankLines = 2;
    EXPECT_EQ(BlankSheetLines(r, "2008", 1),
              QStringList({"", "", "Libro giornale  1", "Ditta", "", "Padova"}));
}

class BlankSheetPrintTest : public TablesTest {};

TEST_F(BlankSheetPrintTest, OnePagePerNumberStraightToThePrinter)
{
    // Numbers 3 to 5 inclusive give three pages, each opening with the one blank line.
    BlankSheetRun r = run(3, 5, 16);
    r.blankLines = 1;
    PrintBlankSheets(session, r);
    const Print::PrintDocument &document = Print::engine().document();
    EXPECT_FALSE(document.preview());
    ASSERT_EQ(document.pageCount(), 3);
    EXPECT_EQ(document.page(0), QStringList({"", "Libro giornale  3", "Ditta", "", "Padova"}));
    EXPECT_EQ(document.page(2).at(1), "Libro giornale  5");
    EXPECT_EQ(document.settings().fontName, session.print.fontName);
}

TEST_F(BlankSheetPrintTest, EqualNumbersPrintExactlyOnePage)
{
    PrintBlankSheets(session, run(8, 8, 16));
    EXPECT_EQ(Print::engine().document().pageCount(), 1);
}

TEST_F(BlankSheetPrintTest, WindowChecksBeforePrintingAndKeepsItsFields)
{
    NUMERAZ window(session);
    // The year in the option's text is the session's working year.
    EXPECT_EQ(window.Check1->text(), "Stampa: 2008/numero");
    window.Text1->setText("Registro");
    window.text10->setText("1");
    window.text11->setText("2");
    // With no column typed, the window refuses before printing: one message box with no title, and
    // one beep.
    window.command1->click();
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes().first().text,
              "Non è stato inserito il numero della colonna di stampa della numerazione ");
    EXPECT_EQ(dialogs().boxes().first().title, QString());
    EXPECT_EQ(dialogs().beeps(), 1);

    window.text20->setText("10");
    window.Check1->setChecked(true);
    window.command1->click();
    const Print::PrintDocument &document = Print::engine().document();
    ASSERT_EQ(document.pageCount(), 2);
    // "Registro" has 8 letters, so column 10 puts two blanks before "2008/2" on the second sheet.
    EXPECT_EQ(document.page(1).first(), "Registro  2008/2");
    EXPECT_EQ(window.text11->text(), "2");
}

// "Numero iniziale" as typed: "7.5" is no sheet number, refused in words and
// never printed from as 75; the window prints once it holds a number.
TEST_F(BlankSheetPrintTest, ASheetNumberWithAPointIsRefusedNotJoined)
{
    NUMERAZ window(session);
    window.Text1->setText("Registro");
    window.text20->setText("10");
    window.text11->setText("80");
    // "7.5" is taken as text without a beep; the refusal only comes on printing.
    typeKeys(window.text10, QStringLiteral("7.5"));
    EXPECT_EQ(window.text10->text(), "7.5");
    EXPECT_EQ(dialogs().beeps(), 0);
    window.command1->click();
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes().first().text, "L'importo inserito non è valido");
    const Print::PrintDocument &refused = Print::engine().document();
    for (int page = 0; page < refused.pageCount(); ++page)
        EXPECT_FALSE(refused.page(page).value(0).startsWith("Registro  7"));

    dialogs().clear();
    window.text10->setText("75");
    window.command1->click();
    EXPECT_TRUE(dialogs().boxes().isEmpty());
    const Print::PrintDocument &printed = Print::engine().document();
    // Sheets 75 to 80 inclusive make six pages.
    ASSERT_EQ(printed.pageCount(), 6);
    EXPECT_EQ(printed.page(0).value(0), "Registro  75");
}

} // namespace
