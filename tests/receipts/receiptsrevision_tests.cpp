/*
 * Tests that reopening posted daily receipts for revision takes their journal lines and VAT
 * records out but keeps their entry rows, hands back the document with its typed rows closed up,
 * and that saving it again as a revision posts it under a new registration number without moving
 * the register's counter. The fixture subclass posts one receipts document whose typed rows have
 * blank rows between them. Two refusals are covered, a registration number with nothing behind it
 * and receipts whose counter-account has changed kind, and both must leave the books as they were.
 * The last test goes through the mcco2 window instead of the functions.
 */
#include "receiptsfixture.h"

#include "receipts/dailyreceipts.h"
#include "receipts/mcco2.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Documents;
using namespace Receipts;

namespace {

class ReceiptsRevisionTest : public ReceiptsTest {
protected:
    // Receipts with rows typed in rows 1, 3 and 4 (0 and 2 blank), posted.
    QString postReceipts()
    {
        // Rows 0 and 2 are default rows, so the reopened document must come back with the three
        // typed rows in rows 0 to 2. The total is 122 + 33 + 100,05 = 255,05.
        VatDocument doc = receipts({{},
                                    {"Vendite negozio", 100, "22", 22},
                                    {},
                                    {"Vendite bar", 30, "10", 3},
                                    {"Vendite negozio", 83.37, "22", 16.68}},
                                   255.05);
        const auto outcome = SaveDailyReceipts(session, doc, SaveUse::NewReceipts);
        // A failed save yields an empty string instead of a number, so the caller still gets a
        // value after this check fails.
        EXPECT_TRUE(outcome.registrationNumber);
        return outcome.registrationNumber ? QString::number(*outcome.registrationNumber)
                                          : QString();
    }
};

// Counter "mc" set back behind registrations already written: the receipts
// take a number no other registration has, and their revision takes out
// their own lines alone.
TEST_F(ReceiptsRevisionTest, ACounterBehindTheJournalGivesTheReceiptsANumberOfTheirOwn)
{
    // `before` is the journal state as the fixture set it up, and expectOwnRegistration and
    // expectJournal both compare against it.
    const auto before = journalAheadOfItsCounter();
    VatDocument doc = receipts({{"Vendite negozio", 100, "22", 22}}, 122);
    ASSERT_EQ(SaveDailyReceipts(session, doc, SaveUse::NewReceipts).registrationNumber, 5);
    expectOwnRegistration(5, before);

    // Opening for revision removes the receipts' own lines at once, so after this call the journal
    // must match `before` again.
    const std::optional<VatDocument> loaded = OpenDailyReceiptsRevision(session, QStringLiteral("5"));
    ASSERT_TRUE(loaded);
    expectJournal(before);
    VatDocument again = *loaded;
    // The revision does not reuse 5, which opening has just freed, but gets a registration number
    // of its own.
    ASSERT_EQ(SaveDailyReceipts(session, again, SaveUse::Revision).registrationNumber, 8);
    expectOwnRegistration(8, before);
    // Only the reposted receipts' VAT record exists, and no dialog was raised along the way.
    EXPECT_EQ(vatRecords().size(), 1);
    EXPECT_TRUE(dialogs().boxes().isEmpty());
}

TEST_F(ReceiptsRevisionTest, OpeningTakesTheReceiptsOutAndPostingThemAgainRestoresTheBooks)
{
    // These totals are taken before anything is posted, so opening the revision must bring every
    // account back to exactly these values.
    const QList<Totals> before = receiptsTotals();
    const QString number = postReceipts();
    const QList<Totals> posted = receiptsTotals();
    // Taken after posting: opening and reposting must both leave counter "co1" at this value.
    const qint32 counter = counterValue(QStringLiteral("co1"));
    const qsizetype rows = entryRows().size();

    const std::optional<VatDocument> loaded = OpenDailyReceiptsRevision(session, number);
    ASSERT_TRUE(loaded);
    // Everything is gone but the entry rows; the totals are as before.
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_TRUE(vatRecords().isEmpty());
    // The entry rows stay where they are, so the count still equals the one after posting.
    EXPECT_EQ(entryRows().size(), rows);
    EXPECT_EQ(receiptsTotals(), before);
    EXPECT_EQ(counterValue(QStringLiteral("co1")), counter);

    // The header as registered, the rows closed up in their order.
    const DocumentHeader &h = loaded->header;
    EXPECT_EQ(h.registrationDate, QStringLiteral("15/03/2024"));
    EXPECT_EQ(h.documentNumber, QStringLiteral("15"));
    EXPECT_EQ(h.documentDate, QStringLiteral("15/03/2024"));
    EXPECT_EQ(h.party, QStringLiteral("Cassa"));
    EXPECT_EQ(h.registerNumber, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(h.total, 255.05);
    EXPECT_EQ(loaded->rows[0], (DocumentRow{"Vendite negozio", 100, "22", 22}));
    EXPECT_EQ(loaded->rows[1], (DocumentRow{"Vendite bar", 30, "10", 3}));
    EXPECT_EQ(loaded->rows[2], (DocumentRow{"Vendite negozio", 83.37, "22", 16.68}));
    // Row 3 is empty because the rows typed at 1, 3 and 4 moved up to 0, 1 and 2.
    EXPECT_EQ(loaded->rows[3], DocumentRow{});

    // Its own number is free again; posting gives a new registration number
    // and leaves the register's counter alone.
    VatDocument again = *loaded;
    const auto outcome = SaveDailyReceipts(session, again, SaveUse::Revision);
    ASSERT_TRUE(outcome.registrationNumber);
    // The reposted document gets a registration number different from the one it was opened under.
    EXPECT_NE(QString::number(*outcome.registrationNumber), number);
    EXPECT_EQ(receiptsTotals(), posted);
    EXPECT_EQ(vatRecords().size(), 2);
    // The journal holds only the reposted registration's lines, the same count the faults test
    // below sees after a single posting.
    EXPECT_EQ(journalLines().size(), 4);
    EXPECT_EQ(counterValue(QStringLiteral("co1")), counter);
    // The old entry rows are still there and the three typed rows are written again, so the count
    // grows by three.
    EXPECT_EQ(entryRows().size(), rows + 3);
}

TEST_F(ReceiptsRevisionTest, ReceiptsGoneMeanwhileAreSaidSoAndNothingIsDeleted)
{
    postReceipts();
    const auto lines = journalLines();
    // A number with no registration behind it: opening returns nothing, warns under "Attenzione"
    // and deletes nothing.
    EXPECT_FALSE(OpenDailyReceiptsRevision(session, QStringLiteral("424242")));
    EXPECT_EQ(dialogs().boxes().last().title, QStringLiteral("Attenzione"));
    EXPECT_EQ(journalLines().size(), lines.size());
}

// A counter-account that left the chart would make the receipts impossible
// to post again: they stay as they are.
TEST_F(ReceiptsRevisionTest, ReceiptsThatCouldNotBePostedAgainStayInTheBooks)
{
    const QString number = postReceipts();
    const QList<Totals> posted = receiptsTotals();
    AccountRecord bar;
    // Bar is the "Vendite bar" account on row 1. Turning it into a customer makes it unfit as a
    // receipts counter-account, so the receipts could not be posted again.
    ASSERT_EQ(ReadRecord(session.accountFile, Isam::PrimaryKey, Isam::GetOperation::Equal, Bar,
                         bar),
              Isam::StatusOk);
    bar.kind = QString(AccountKind::Customer);
    ASSERT_EQ(WriteRecord(session.accountFile, Bar, bar, Isam::PutMode::Update), Isam::StatusOk);

    // Opening is refused before anything is deleted, and the message says the receipts were not
    // cancelled.
    EXPECT_FALSE(OpenDailyReceiptsRevision(session, number));
    EXPECT_TRUE(dialogs().boxes().last().text.contains(QStringLiteral("non è stato cancellato")));
    EXPECT_EQ(journalLines().size(), 4);
    EXPECT_EQ(vatRecords().size(), 2);
    EXPECT_EQ(receiptsTotals(), posted);
}

TEST_F(ReceiptsRevisionTest, TheWindowLoadsTheReceiptsAndEliminaLeavesThemDeleted)
{
    const QString number = postReceipts();
    {
        // The window gets its own scope so that it is destroyed before the journal is checked.
        // Built with a number, it loads that registration for revision.
        mcco2 window(session, number);
        ASSERT_TRUE(window.isLoaded());
        EXPECT_EQ(window.text2->text(), QStringLiteral("15"));
        EXPECT_EQ(window.TEXT7->text(), QStringLiteral("1"));
        EXPECT_EQ(window.text5->text(), QStringLiteral("Cassa"));
        EXPECT_TRUE(window.Check1->isChecked());
        // Opening the window already took the receipts out, and command4 leaves them deleted
        // without posting them again.
        window.command4->click();
    }
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_TRUE(vatRecords().isEmpty());
}

} // namespace
