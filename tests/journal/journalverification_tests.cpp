/*
 * Checks the journal verification run from the VERPN window. Clicking command1 reads the journal
 * from the working year on, shows one warning box with a beep for each day whose debits and
 * credits differ, then a closing information box. A journal with nothing from that year produces
 * only the closing box.
 */
#include "journalbookfixture.h"

#include "journal/VERPN.h"
#include "journal/journalverification.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace Journal;

TEST_F(JournalBookTest, VerificationFindsUnbalancedDays)
{
    addRegistration(QDate(2023, 12, 30), {{"00010", 5, 0}});  // before the year: not read
    addBalanced(day(1, 2), 10);
    // 10 debit against 9.5 credit leaves the day 0.50 out, which gives the first warning.
    addRegistration(day(1, 3), {{"00010", 10, 0}, {"00009", 0, 9.5}});
    // Two unbalanced registrations of one day that cancel out.
    addRegistration(day(1, 4), {{"00010", 3, 0}});
    // The sums are taken per day, not per registration, so these two cancel and 4 January gives no
    // box.
    addRegistration(day(1, 4), {{"00009", 0, 3}});
    // Below half a cent still counts.
    addRegistration(day(1, 5), {{"00010", 1.004, 0}, {"00009", 0, 1}});
    addBalanced(day(2, 1), 1);
    // Only a credit of 2, so the shown difference is debit minus credit: -2,00.
    addRegistration(QDate(2025, 1, 7), {{"00009", 0, 2}});  // a later year is read

    VERPN window(session);
    window.command1->click();

    const QList<ShownBox> &boxes = folder.dialogs->boxes();
    ASSERT_EQ(boxes.size(), 4);
    EXPECT_EQ(boxes[0].text, "Sbilancio di 0,50 il giorno 03/01/2024");
    EXPECT_EQ(boxes[0].title, "ATTENZIONE");
    EXPECT_EQ(boxes[0].icon, Ui::Icon::Exclamation);
    EXPECT_EQ(boxes[1].text, "Sbilancio di 0,00 il giorno 05/01/2024");
    EXPECT_EQ(boxes[2].text, "Sbilancio di -2,00 il giorno 07/01/2025");
    EXPECT_EQ(boxes[3].text, "Operazione effettuata");
    EXPECT_EQ(boxes[3].icon, Ui::Icon::Information);
    // One beep for each warning and none for the closing box.
    EXPECT_EQ(folder.dialogs->beeps(), 3);
    EXPECT_EQ(window.ProgressBar1->maximum(), 12);
    EXPECT_EQ(window.ProgressBar1->value(), 12);
    // The label is left on the date of the last line read.
    EXPECT_EQ(window.Label1->text(), "07/01/2025");
}

TEST_F(JournalBookTest, VerificationOfAnEmptyJournal)
{
    addRegistration(QDate(2023, 5, 1), {{"00010", 5, 0}});
    EXPECT_TRUE(VerifyJournal(session).isEmpty());
    VERPN window(session);
    window.command1->click();
    ASSERT_EQ(folder.dialogs->boxes().size(), 1);
    EXPECT_EQ(folder.dialogs->boxes()[0].text, "Operazione effettuata");
}
