/*
 * Drives three due-date windows through their widgets on a ledger fixture, then checks the records
 * they leave in its data files and the messages they show. REGSCA is used as an entry window that
 * saves a customer bank due into file st. VISSCA lists dues from a start date typed in Text1.
 * VARSCA lists dues the same way, then changes or deletes the clicked one. Each test builds its
 * window on the fixture's session, so the stored records and the dialogs checked afterwards are
 * the ones that session wrote or showed.
 */
#include "duedates/REGSCA.h"
#include "duedates/VARSCA.h"
#include "duedates/VISSCA.h"
#include "duedates/dueledger.h"
#include "ledgerfixture.h"

#include "core/session.h"
#include "forms/datefield.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace DueDates;

namespace {

const QString Alfa = QStringLiteral("00101");
const QString Gamma = QStringLiteral("00103");

// Adds two accounts to the base fixture, Alfa of kind c and Gamma of kind f, which the windows
// look up by name. SetUp calls the base SetUp before adding them.
class DueWindowsTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        addAccount(Alfa, QStringLiteral("ALFA & C. SRL"), QStringLiteral("c"));
        addAccount(Gamma, QStringLiteral("GAMMA SPA"), QStringLiteral("f"));
    }

    // Stores two customer dues of Alfa in sd under keys 1 and 2, due 20/03 and 10/04/2026, and one
    // supplier due of Gamma in sf, due 16/03/2026 and ending in rb. The list tests count rows
    // against these three.
    void putListedDues()
    {
        putRecord(QStringLiteral("sd"), DueRecordKey(1),
                  customerDue(QStringLiteral("100012"), Alfa, 150, QStringLiteral("20260320")));
        putRecord(QStringLiteral("sd"), DueRecordKey(2),
                  customerDue(QStringLiteral("100013"), Alfa, 75.25, QStringLiteral("20260410")));
        putRecord(QStringLiteral("sf"), DueRecordKey(1),
                  supplierDue(QStringLiteral("9"), Gamma, 300, QStringLiteral("20260316"),
                              QStringLiteral("rb")));
    }

    // Types the name in lower case, which the save is expected to match to Alfa's upper-case name.
    // It also types choice 3 in text10, number 12, two dates and an amount with a decimal comma.
    static void fill(REGSCA &w)
    {
        w.Text1->setText(QStringLiteral("alfa & c. srl"));
        w.text10->setText(QStringLiteral("3"));
        w.text2->setText(QStringLiteral("12"));
        w.text3->setText(QStringLiteral("10/03/2026"));
        w.text4->setText(QStringLiteral("250,5"));
        w.text5->setText(QStringLiteral("30/04/2026"));
    }
};

TEST_F(DueWindowsTest, EntryWindowSavesAndKeepsTheChoicesForTheNextDueDate)
{
    REGSCA w(session);
    // When the window opens, Option1 and Option3 are checked and text10 holds 1; the test then
    // switches to Option4.
    EXPECT_TRUE(w.Option1->isChecked() && w.Option3->isChecked());
    EXPECT_EQ(w.text10->text(), QStringLiteral("1"));
    w.Option4->click();
    fill(w);
    w.command1->click();

    // Number 12 under choice 3 is expected as reference 300012, and 250,5 as 250.5.
    const auto stored = records<CustomerBankDueRecord>(QStringLiteral("st"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].second.documentRef, QStringLiteral("300012"));
    EXPECT_EQ(stored[0].second.customerCode, Alfa);
    EXPECT_DOUBLE_EQ(stored[0].second.amount, 250.5);
    // After a successful save, the name, number, dates and amount are emptied. Option4 and the 3
    // in text10 stay for the next due, and no box is shown.
    for (QLineEdit *field : {w.Text1, w.text2, static_cast<QLineEdit *>(w.text3), w.text4,
                             static_cast<QLineEdit *>(w.text5)})
        EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();
    EXPECT_TRUE(w.Option4->isChecked());
    EXPECT_EQ(w.text10->text(), QStringLiteral("3"));
    EXPECT_TRUE(dialogs.boxes().isEmpty());

    // Control characters and direction overrides do not get into the name.
    w.Text1->insert(QStringLiteral("AL\tF\u202EA"));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("ALFA"));
    w.Text1->clear();

    // Option2 switches the window to suppliers. With the name left empty, the save stops with the
    // customer message.
    w.Option2->click();
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Fornitore:"));
    w.command1->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("NON E' STATO INSERITO IL CLIENTE")});
}

// Entering a date field shows the template only while it is empty: a date
// typed there stays when the field is entered again.
TEST_F(DueWindowsTest, EntryWindowKeepsATypedDateWhenItsFieldIsEnteredAgain)
{
    REGSCA w(session);
    for (Forms::DateField *field : {w.text3, w.text5}) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(field, &in);
        EXPECT_EQ(field->text(), session.dateFieldTemplate);
        field->setText(QStringLiteral("30/04/2026"));
        QCoreApplication::sendEvent(field, &in);
        EXPECT_EQ(field->text(), QStringLiteral("30/04/2026"));
    }
}

TEST_F(DueWindowsTest, EntryWindowKeepsTheFieldsWhenNothingWasWritten)
{
    // Deleting sd beforehand makes the save fail. The fixture records one report, at position 32,
    // and the typed fields stay for another try.
    ASSERT_EQ(DeleteDataFile(DataFileName(session, QStringLiteral("sd"))), Isam::StatusOk);
    REGSCA w(session);
    fill(w);
    w.command1->click();
    EXPECT_EQ(reportedPositions(), QList<int>{32});
    EXPECT_EQ(w.Text1->text(), QStringLiteral("alfa & c. srl"));
    // The amount stays, shown in its form as the save read it.
    EXPECT_EQ(w.text4->text(), QStringLiteral("250,50"));
    EXPECT_EQ(w.text5->text(), QStringLiteral("30/04/2026"));
}

TEST_F(DueWindowsTest, ListWindowFillsFromTheStartDateAndClearsOnAnotherChoice)
{
    putListedDues();
    VISSCA w(session);
    // The start date opens showing the session's date template.
    EXPECT_EQ(w.Text1->text(), session.dateFieldTemplate);
    w.Text1->setText(QStringLiteral("01/04/2026"));
    w.Text1_LostFocus();
    // From 01/04 only Alfa's 10/04 due qualifies. The list item holds the name with one ampersand,
    // while rowText holds it doubled.
    ASSERT_EQ(w.List1->count(), 1);
    EXPECT_TRUE(w.List1->item(0)->text().contains(QStringLiteral("ALFA & C. SRL ")));
    EXPECT_TRUE(w.rowText(0).contains(QStringLiteral("ALFA && C. SRL")));

    // Left untouched, the start date is today (15/03/2026).
    w.Text1->setText(session.dateFieldTemplate);
    w.Text1_LostFocus();
    // A template left as it is becomes today, 15/03, so both Alfa dues are listed; the supplier
    // due in sf is not.
    EXPECT_EQ(w.Text1->text(), session.today);
    EXPECT_EQ(w.List1->count(), 2);

    // Choosing Option3 empties the list and the start date and relabels the window for suppliers.
    // From 01/01, Gamma's single due shows its date and rb at the end of the row.
    w.Option3->click();
    EXPECT_EQ(w.List1->count(), 0);
    EXPECT_TRUE(w.Text1->text().isEmpty());
    EXPECT_TRUE(w.Label2->text().contains(QStringLiteral("Fornitore")));
    w.Text1->setText(QStringLiteral("01/01/2026"));
    w.Text1_LostFocus();
    ASSERT_EQ(w.List1->count(), 1);
    EXPECT_TRUE(w.List1->item(0)->text().endsWith(QStringLiteral("16/03/2026 rb")));
}

TEST_F(DueWindowsTest, ListWindowListsFromARefusedDateAllTheSame)
{
    putListedDues();
    VISSCA w(session);
    // 32/03 is refused with a message, yet the list still fills, holding only the 10/04 due.
    w.Text1->setText(QStringLiteral("32/03/2026"));
    w.Text1_LostFocus();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("La data inserita non è valida")});
    ASSERT_EQ(w.List1->count(), 1);
    EXPECT_TRUE(w.List1->item(0)->text().contains(QStringLiteral("10/04/2026")));
}

TEST_F(DueWindowsTest, ChangeWindowChangesTheClickedDueDateAndListsItAgain)
{
    putListedDues();
    VARSCA w(session);
    // From 01/03 both Alfa dues are listed. Clicking row 1 loads the 75,25 due of 10/04 into the
    // edit fields.
    w.Text1->setText(QStringLiteral("01/03/2026"));
    w.Text1_LostFocus();
    ASSERT_EQ(w.List1->count(), 2);
    w.List1->setCurrentRow(1);
    w.List1_Click();
    EXPECT_EQ(w.text2->text(), QStringLiteral("75,25"));
    EXPECT_EQ(w.text3->text(), QStringLiteral("10/04/2026"));

    // Moved before the start date, it leaves the list.
    w.text2->setText(QStringLiteral("-80"));
    w.text3->setText(QStringLiteral("28/02/2026"));
    // Saving writes the negative amount and a key made of the account code plus 20260228. Since
    // that date falls before 01/03, the row drops out, leaving one row and empty fields.
    w.command1_Click();
    EXPECT_EQ(w.List1->count(), 1);
    EXPECT_TRUE(w.text2->text().isEmpty());
    const CustomerDueRecord changed = records<CustomerDueRecord>(QStringLiteral("sd"))[1].second;
    EXPECT_DOUBLE_EQ(changed.amount, -80);
    EXPECT_EQ(changed.customerDueKey, Alfa + QStringLiteral("20260228"));
    EXPECT_TRUE(dialogs.boxes().isEmpty());
}

TEST_F(DueWindowsTest, ChangeWindowRefusesAnImpossibleDateAndDeletesWithoutAsking)
{
    putListedDues();
    VARSCA w(session);
    w.command1_Click();
    EXPECT_EQ(dialogs.beeps(), 1);  // no row selected
    w.Text1->setText(QStringLiteral("01/03/2026"));
    w.Text1_LostFocus();
    w.List1->setCurrentRow(0);
    w.List1_Click();
    // 31/06 does not exist, so the change is refused with a message and the stored due keeps
    // 20260320.
    w.text3->setText(QStringLiteral("31/06/2026"));
    w.command1_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("La data inserita non è valida")});
    EXPECT_EQ(records<CustomerDueRecord>(QStringLiteral("sd"))[0].second.dueDate,
              QStringLiteral("20260320"));

    // Command2 removes the selected record, key 1, leaving key 2. The one box counted is the
    // earlier date message, so the deletion asked nothing.
    w.Command2_Click();
    EXPECT_EQ(w.List1->count(), 1);
    EXPECT_TRUE(w.text3->text().isEmpty());
    const auto left = records<CustomerDueRecord>(QStringLiteral("sd"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].first, DueRecordKey(2));
    EXPECT_EQ(dialogs.boxes().size(), 1);
}

} // namespace

namespace {

// The window must be shown and active so that focus changes send real focus events. Moving from
// the bad date in text5 to Command2 shows nothing, and moving to text4 shows the date message.
// Closing with a bad date adds no box to that one.
TEST_F(DueWindowsTest, LeavingForAnnullaOrClosingChecksNothing)
{
    REGSCA w(session);
    w.show();
    QApplication::setActiveWindow(&w);
    w.text5->setFocus();
    w.text5->setText(QStringLiteral("31/02/2026"));
    w.Command2->setFocus();
    EXPECT_TRUE(dialogs.boxes().isEmpty());

    // Leaving the date for another field checks it.
    w.text5->setFocus();
    w.text5->setText(QStringLiteral("31/02/2026"));
    w.text4->setFocus();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("La data inserita non è valida")});

    w.text5->setFocus();
    w.text5->setText(QStringLiteral("31/02/2026"));
    w.close();
    EXPECT_EQ(dialogs.boxes().size(), 1);
}

} // namespace
