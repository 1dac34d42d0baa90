/*
 * Tests the ledger card: finding a postable account by its name, listing its journal rows from a
 * date, reading back a row's whole registration, and driving the visched window that ties these
 * together. LedgerCardTest posts four entries on top of a 250,00 opening on Cash, and every
 * expected figure follows from them: debits 100 + 1.234,50 = 1.334,50, credits 30 + 20 = 50,00,
 * balance 250 + 1.334,50 − 50 = 1.534,50. The window tests call the slots in the order a user
 * would: leave the account field first, then the date field, then pick a row and a registration
 * line.
 */
#include "ledgerfixture.h"

#include "ledger/ledgercard.h"
#include "ledger/visched.h"
#include "core/numbers.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QTreeWidget>

using namespace Ledger;

// "Cassa" opens the year at 250,00 and moves in January and March.
class LedgerCardTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        setOpening(Cash, 250);
        // The last argument is the document number. Only this entry has one, so the listing's "12"
        // can be told apart from the "0" of the others.
        post("15/01/2024", "Cassa", "Banca & C.", 100, "Prelievo", "12");
        post("20/01/2024", "Spese varie", "Cassa", 30, "Cancelleria");
        post("05/03/2024", "Cassa", "Banca & C.", 1234.5, "Prelievo & versamento");
        post("10/03/2024", "Spese varie", "Cassa", 20, "Francobolli");
    }
};

TEST_F(LedgerCardTest, AccountIsFoundByWholeNameInAnyCaseAndMustBePostable)
{
    const std::optional<ChartEntry> cash = FindCardAccount(session, QStringLiteral("cASSA"));
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->code, Cash);
    // The four texts are opening balance, progressive debit, progressive credit and balance,
    // written with thousands points and a decimal comma.
    EXPECT_EQ(CardTotalsTexts(cash->record),
              (QStringList{"250,00", "1.334,50", "50,00", "1.534,50"}));

    // A prefix does not match, because the name must be whole.
    EXPECT_FALSE(FindCardAccount(session, QStringLiteral("Cass")));
    EXPECT_FALSE(FindCardAccount(session, QStringLiteral("Disponibilità liquide")));  // account level
    EXPECT_FALSE(FindCardAccount(session, QString()));
}

TEST_F(LedgerCardTest, ListingFromADateShowsTheAccountsRowsAndTheirRegistration)
{
    // The from date is given as yyyyMMdd. The line on 20/01 itself is included, so three of Cash's
    // four lines come back and only the 15/01 one is left out.
    const LedgerListing listing = ListLedgerRows(session, Cash, QStringLiteral("20240120"));
    ASSERT_EQ(listing.rows.size(), 3);
    // (A generic entry stores its description followed by a blank and the row's text.)
    EXPECT_FALSE(listing.truncated);
    // Cash is credited 30 here, so the amount sits in the last cell and the debit cell stays
    // empty. With no document number, the second cell shows "0".
    EXPECT_EQ(listing.rows.at(0).cells,
              (QStringList{"20/01/2024", "0", "20/01/2024", "", "Cancelleria ", "", "30,00"}));
    EXPECT_EQ(listing.rows.at(1).cells, (QStringList{"05/03/2024", "0", "05/03/2024", "",
                                                     "Prelievo & versamento ", "1.234,50", ""}));
    EXPECT_EQ(listing.rows.at(2).cells.at(0), "10/03/2024");
    // A document number shows without its zeros.
    EXPECT_EQ(ListLedgerRows(session, Cash, QStringLiteral("20240101")).rows.at(0).cells.at(1), "12");

    // A listed row's lineKey leads to every line of its registration: Cash's debit and Bank's
    // credit for the 05/03 entry.
    const QStringList registration = RegistrationLines(session, listing.rows.at(1).lineKey);
    const QString blank14(14, ' ');
    // Each line is the account name padded to 30, then a debit field and a credit field of 14 each
    // (blank when zero), then 10 blanks and the account code. AccountCodeOfRegistrationLine reads
    // that code back from the end of the line.
    EXPECT_EQ(registration,
              (QStringList{"Cassa" + QString(25, ' ') + "      1.234,50" + blank14
                               + QString(10, ' ') + "00060",
                           "Banca & C." + QString(20, ' ') + blank14 + "      1.234,50"
                               + QString(10, ' ') + "00061"}));
    EXPECT_EQ(AccountCodeOfRegistrationLine(registration.at(1)), Bank);
    // A key with no registration gives an empty list rather than an error.
    EXPECT_TRUE(RegistrationLines(session, QStringLiteral("99999999")).isEmpty());
}

TEST_F(LedgerCardTest, ListingSaysWhenLinesWereLeftOut)
{
    // Lines are written straight into the journal file rather than posted, so there can be more
    // lines than the listing shows.
    Isam::File journal;
    ASSERT_EQ(OpenJournalFile(session, journal), Isam::StatusOk);
    JournalRegistration registration;
    registration.kind = QString(EntryKind::GenericEntry);
    registration.registrationDate = QDate(2024, 6, 1);
    // LedgerListingLimit + 2 lines, all on 01/06/2024, each with its own registration number and
    // key.
    for (int i = 0; i < LedgerListingLimit + 2; ++i) {
        registration.registrationNumber = 1000 + i;
        ASSERT_EQ(WriteRecord(journal, JournalLineKey(1000 + i),
                              JournalLine(registration, Cash, 1, 0, QStringLiteral("Incasso")),
                              Isam::PutMode::Insert),
                  Isam::StatusOk);
    }
    CloseJournalFile(session, journal);

    // The lines on the from date itself are taken before the count begins.
    const LedgerListing fromThatDay = ListLedgerRows(session, Cash, QStringLiteral("20240601"));
    EXPECT_EQ(fromThatDay.rows.size(), LedgerListingLimit + 1);
    EXPECT_TRUE(fromThatDay.truncated);
    // From 10/03 there are LedgerListingLimit + 3 lines: the March one and all the June ones. The
    // listing still stops at LedgerListingLimit + 1.
    const LedgerListing fromMarch = ListLedgerRows(session, Cash, QStringLiteral("20240310"));
    EXPECT_EQ(fromMarch.rows.size(), LedgerListingLimit + 1);
    EXPECT_TRUE(fromMarch.truncated);

    visched window(session);
    window.text2->setText(QStringLiteral("Cassa"));
    window.text2_LostFocus();
    window.Text1->setText(QStringLiteral("01/06/2024"));
    window.Text1_LostFocus();
    // The window shows the same capped count and makes Label12 visible, with a notice whose text
    // carries 5001.
    EXPECT_EQ(window.XPLV1->topLevelItemCount(), LedgerListingLimit + 1);
    EXPECT_FALSE(window.Label12->isHidden());
    EXPECT_TRUE(window.Label12->text().contains("5001"));
}

TEST_F(LedgerCardTest, WindowFollowsAMovementToItsCounterAccount)
{
    visched window(session);
    window.text2->setText(QStringLiteral("cassa"));
    window.text2_LostFocus();
    EXPECT_EQ(window.cardAccountCode(), Cash);
    EXPECT_EQ(window.Label8->text(), "250,00");
    EXPECT_EQ(window.Label11->text(), "1.534,50");

    // The template left as it was lists from the first day of the year.
    window.Text1_GotFocus();
    window.Text1_LostFocus();
    EXPECT_EQ(window.Text1->text(), "01/01/2024");
    // The four rows are Cash's four lines in date order, so item 2 is the 05/03 entry.
    ASSERT_EQ(window.XPLV1->topLevelItemCount(), 4);
    EXPECT_EQ(window.XPLV1->topLevelItem(2)->text(4), "Prelievo & versamento ");

    // Making a row current fills List1 with that row's registration lines. Row 1 of List1 is
    // Bank's credit line.
    window.XPLV1->setCurrentItem(window.XPLV1->topLevelItem(2));
    ASSERT_EQ(window.List1->count(), 2);
    window.List1->setCurrentRow(1);
    window.List1_DblClick();

    // The double click opens the counter account's card as a new top-level window. The test finds
    // it by type because it holds no pointer to it.
    visched1 *second = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *card = qobject_cast<visched1 *>(top))
            second = card;
    ASSERT_TRUE(second);
    EXPECT_EQ(second->objectName(), "visched1");
    EXPECT_EQ(second->Label2->text(), "Banca & C.");
    EXPECT_EQ(second->cardAccountCode(), Bank);
    // The second card's account is fixed, so it has no account field.
    EXPECT_EQ(second->text2, nullptr);
    second->Text1_LostFocus();
    // These are Bank's two lines, 15/01 and 05/03, listed from the default date.
    EXPECT_EQ(second->XPLV1->topLevelItemCount(), 2);

    // The first window still lists its own account.
    window.Text1_LostFocus();
    EXPECT_EQ(window.XPLV1->topLevelItemCount(), 4);
    // The second card is a separate top-level widget, so the test must delete it.
    delete second;
}

// The debit and credit columns show the largest amount a field takes whole,
// and the widest a journal line can hold (a document's total), sign and
// thousands points included: nothing is cut to "9.999.999.999…".
TEST_F(LedgerCardTest, WindowShowsTheLargestAmountsWhole)
{
    post("02/04/2024", "Cassa", "Banca & C.", 9999999999999.99, "Versamento");
    visched window(session);
    window.text2->setText(QStringLiteral("Cassa"));
    window.text2_LostFocus();
    window.Text1->setText(QStringLiteral("02/04/2024"));
    window.Text1_LostFocus();
    ASSERT_EQ(window.XPLV1->topLevelItemCount(), 1);
    const QTreeWidgetItem *row = window.XPLV1->topLevelItem(0);
    EXPECT_EQ(row->text(5), "9.999.999.999.999,99");

    const QFontMetrics metrics(window.XPLV1->font());
    // An item view keeps this much room on either side of a cell's text.
    const QStyle *style = window.XPLV1->style();
    const int margins =
        2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, window.XPLV1) + 1);
    // Column 5 (debit) and column 6 (credit) must each fit all three texts, including the signed
    // one.
    for (const int column : {5, 6}) {
        SCOPED_TRACE(column);
        const int width = window.XPLV1->header()->sectionSize(column);
        for (const QString &amount :
             {row->text(5), QStringLiteral("-9.999.999.999.999,99"), WidestTotalText()})
            EXPECT_LE(metrics.horizontalAdvance(amount) + margins, width) << amount.toStdString();
    }
}

TEST_F(LedgerCardTest, WindowRefusesWhatIsNoPostableAccountOrNoDateOfTheYear)
{
    visched window(session);
    window.text2->setText(QStringLiteral("Disponibilità liquide"));
    window.text2_LostFocus();
    // An account level is refused with one beep and no message box, and nothing of the card is
    // loaded.
    EXPECT_EQ(dialogs().beeps(), 1);
    EXPECT_TRUE(dialogs().boxes().isEmpty());
    EXPECT_TRUE(window.cardAccountCode().isEmpty());
    EXPECT_TRUE(window.Label8->text().isEmpty());

    window.text2->setText(QStringLiteral("Cassa"));
    window.text2_LostFocus();
    // A date in 2023 lies outside the year the entries belong to. It is refused with a message
    // box, and the list stays empty.
    window.Text1->setText(QStringLiteral("01/03/2023"));
    window.Text1_LostFocus();
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes().first().text, "La data inserita non è valida");
    EXPECT_EQ(window.XPLV1->topLevelItemCount(), 0);
}

