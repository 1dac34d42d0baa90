#include "genericentryfixture.h"

#include "core/counters.h"
#include "journal/journalbook.h"
#include "journal/posting.h"
#include "platform/print/ANTEP.h"
#include "platform/print/printengine.h"
#include "platform/print/printers.h"
#include "support/shownboxes.h"
#include "support/shownsave.h"
#include "support/workstation.h"

#include <QDialog>
#include <QThread>

using namespace Journal;

namespace {

// Two workstations on one company: this one prints the journal book for good
// while the other posts generic entries.
class BookProcessTest : public GenericEntryTest {
protected:
    void SetUp() override
    {
        GenericEntryTest::SetUp();
        Print::engine().setCurrentPrinter(Print::pdfPrinterName());
        for (const char *date : {"10/01/2024", "15/03/2024", "10/04/2024"}) {
            GenericEntry entry;
            entry.registrationDate = QString::fromLatin1(date);
            entry.description = QStringLiteral("Questa postazione");
            entry.rows[0] = {QStringLiteral("Spese varie"), QString(), 25, 0};
            entry.rows[1] = {QStringLiteral("Banca & C."), QString(), 0, 25};
            const std::optional<qint32> number = ShownSave(SaveGenericEntry(session, entry));
            ASSERT_TRUE(number);
            numbers.append(*number);
        }
    }

    static JournalBookOptions firstQuarter()
    {
        JournalBookOptions options;
        options.startYmd = QStringLiteral("20240101");
        options.endYmd = QStringLiteral("20240331");
        options.definitive = true;
        return options;
    }

    void answerPdfFile() { folder.dialogs->scriptSaveFile(folder.filePath("giornale.pdf")); }

    int linesUpTo(const QString &endYmd)
    {
        int count = 0;
        for (const auto &[key, line] : journalLines())
            count += line.registrationDate <= endYmd ? 1 : 0;
        return count;
    }

    // This workstation's registrations of 10 January, 15 March and 10 April.
    QList<qint32> numbers;

    QString printedUpTo()
    {
        CounterRecord book;
        ReadRecord(session.counterFile, Isam::PrimaryKey, Isam::GetOperation::Equal,
                   QString(CounterName::JournalBook), book);
        return book.text.trimmed();
    }
};

// A registration the other workstation posts in the period while the book is
// printed for good (here while the preview is open) leaves the book's state
// as it was, and the user is told to print again. Printed again, the book
// holds every line of the period and its state is stored; from then on the
// other workstation's registrations in the period are refused.
TEST_F(BookProcessTest, PostingDuringADefinitivePrintLeavesTheBookUnstored)
{
    ChildWorkstation other(QStringLiteral(JOURNAL_CHILD_PATH), session, {"serve"});
    ASSERT_EQ(other.readLine(), "ready");
    QByteArray answer;
    folder.dialogs->scriptModal([&](QDialog &dialog) {
        other.send("20/03/2024");
        answer = other.readLine();
        static_cast<Print::ANTEP &>(dialog).command1_Click();
        return int(QDialog::Accepted);
    });
    answerPdfFile();
    JournalBookOptions options = firstQuarter();
    options.preview = true;
    const JournalBookOutcome during = PrintJournalBook(session, options);
    EXPECT_TRUE(answer.startsWith("ok ")) << answer.toStdString();
    EXPECT_TRUE(during.printed);
    EXPECT_EQ(during.linesPrinted, 4);
    EXPECT_FALSE(during.stateStored);
    EXPECT_EQ(printedUpTo(), "");
    EXPECT_TRUE(AnyBoxHolds(dialogs(), QStringLiteral(
        "Durante la stampa sono state effettuate, variate o annullate registrazioni del periodo "
        "stampato: la data di stampa e i numeri di riga e di pagina non sono stati aggiornati."
        "\rRipetere la stampa definitiva.")));

    answerPdfFile();
    options.preview = false;
    const JournalBookOutcome again = PrintJournalBook(session, options);
    EXPECT_TRUE(again.stateStored);
    EXPECT_EQ(again.linesPrinted, linesUpTo(QStringLiteral("20240331")));
    EXPECT_EQ(again.linesPrinted, 6);
    EXPECT_EQ(printedUpTo(), "20240331");

    other.send("25/03/2024");
    const QByteArray refused = other.readLine();
    EXPECT_TRUE(refused.startsWith(
        "refused Il giornale di contabilità è stato stampato al 31/03/2024"))
        << refused.toStdString();
    other.send("02/04/2024");
    EXPECT_TRUE(other.readLine().startsWith("ok "));
}

// A registration that passed its checks before the book was stored and waits
// for the lock a definitive print stores under is checked again under it, and
// refused: nothing lands in a period printed for good.
TEST_F(BookProcessTest, RegistrationWaitingOnTheLockIsCheckedAgainUnderIt)
{
    ChildWorkstation other(QStringLiteral(JOURNAL_CHILD_PATH), session, {"serve"});
    ASSERT_EQ(other.readLine(), "ready");
    {
        CounterLock posting(session, QString(CounterName::JournalLines));
        ASSERT_TRUE(posting.isHeld());
        other.send("20/03/2024");
        // Its checks pass meanwhile; then it waits for the lock.
        QThread::msleep(500);
        StoreJournalBookState(session, 4, QStringLiteral("20240331"), false, 0);
    }
    const QByteArray answer = other.readLine();
    EXPECT_TRUE(answer.startsWith(
        "refused Il giornale di contabilità è stato stampato al 31/03/2024"))
        << answer.toStdString();
    EXPECT_EQ(linesUpTo(QStringLiteral("20240331")), 4);
}

// A revision takes its registration out of the journal when its window opens
// and posts it again when saved. While it is open on another workstation no
// definitive print of the book runs: the book would never hold that
// registration, and its period would refuse it for good. Once the window is
// closed the book is printed and stored.
TEST_F(BookProcessTest, ARevisionOpenElsewhereKeepsTheBookFromBeingPrintedForGood)
{
    ChildWorkstation other(QStringLiteral(JOURNAL_CHILD_PATH), session,
                           {"revise", QString::number(numbers.at(1))});
    ASSERT_EQ(other.readLine(), "open");
    ASSERT_EQ(linesUpTo(QStringLiteral("20240331")), 2);

    answerPdfFile();
    const JournalBookOutcome refused = PrintJournalBook(session, firstQuarter());
    EXPECT_FALSE(refused.printed);
    EXPECT_EQ(folder.dialogs->pending(), 1) << "no file is asked for";
    EXPECT_FALSE(refused.stateStored);
    EXPECT_EQ(printedUpTo(), "");
    EXPECT_TRUE(AnyBoxHolds(dialogs(), QStringLiteral(
        "È aperta la revisione di una registrazione, che resta fuori dalla prima nota e dai "
        "registri iva finché non viene registrata di nuovo: la stampa definitiva non è stata "
        "eseguita.\rTerminata la revisione, ripetere la stampa definitiva.")));

    other.send("chiudi");
    EXPECT_EQ(other.readLine(), "closed");
    const JournalBookOutcome printed = PrintJournalBook(session, firstQuarter());
    EXPECT_TRUE(printed.stateStored);
    EXPECT_EQ(printed.linesPrinted, 2);
    EXPECT_EQ(printedUpTo(), "20240331");
}

} // namespace
