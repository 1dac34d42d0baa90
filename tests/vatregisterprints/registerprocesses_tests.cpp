#include "vatregisters/registerfixture.h"

#include "core/counters.h"
#include "support/shownboxes.h"
#include "support/workstation.h"

#include <QThread>

using namespace VatRegisters;

namespace {

// Two workstations on one company: this one prints a register for good while
// the other registers invoices of it.
class RegisterProcessTest : public RegisterTest {
protected:
    struct Book {
        RegisterKind kind;
        const char *counter;
        const char *command;  // the other workstation's
        const char *name;     // as its messages say it
    };
    static inline const Book Books[] = {
        {RegisterKind::Sales, "regiv1", "sales", "vendite"},
        {RegisterKind::Purchase, "regia1", "purchase", "acquisti"},
    };

    void SetUp() override
    {
        RegisterTest::SetUp();
        addAccount(QStringLiteral("00080"), QStringLiteral("Merci c/vendite"),
                   AccountKind::Subaccount, QString(RevenuesAccount),
                   QString(SundryRevenuesAccount));
        addAccount(QStringLiteral("00081"), QStringLiteral("Merci c/acquisti"),
                   AccountKind::Subaccount, QString(CostsAccount), QString(SundryCostsAccount));
        // One document of March in each register before the print.
        addSales(1, "04/03/2024", Alfa, 1000, "22", 22, 220);
        addPurchase(1, "04/03/2024", Rossi, 7, 500, "22", 22, 110);
    }

    static QByteArray command(const Book &book, const char *date, int number)
    {
        return QByteArray(book.command) + ' ' + date + ' ' + QByteArray::number(number);
    }
};

// An invoice the other workstation registers in the month while it is printed
// for good (here while the preview is open) leaves the month unstored, and
// the user is told to print again. Printed again, the register holds it and
// the month is stored; from then on the other workstation's invoices of that
// month are refused.
TEST_F(RegisterProcessTest, InvoiceRegisteredDuringADefinitivePrintLeavesTheMonthUnstored)
{
    ChildWorkstation other(QStringLiteral(VATREGISTERPRINTS_CHILD_PATH), session, {"serve"});
    ASSERT_EQ(other.readLine(), "ready");
    int number = 50;
    for (const Book &book : Books) {
        SCOPED_TRACE(book.counter);
        boxesShown().clear();
        setPrintedMonth(book.counter, "02");
        QByteArray answer;
        folder.dialogs->scriptModal([&](QDialog &dialog) {
            other.send(command(book, "15/03/2024", ++number));
            answer = other.readLine();
            static_cast<Print::ANTEP &>(dialog).command1_Click();
            return int(QDialog::Accepted);
        });
        answerPdfFile();
        RegisterPrintOptions options = march(book.kind);
        options.preview = true;
        options.definitive = true;
        const RegisterPrintOutcome during = PrintVatRegister(session, book.kind, options);
        EXPECT_TRUE(answer.startsWith("ok ")) << answer.toStdString();
        EXPECT_TRUE(during.printed);
        EXPECT_EQ(during.rowsPrinted, 1);
        EXPECT_FALSE(during.stateStored);
        EXPECT_EQ(printedMonth(book.counter), "02");
        const QString changed =
            QStringLiteral("Durante la stampa sono state effettuate, variate o annullate "
                           "registrazioni nel mese di Marzo del registro iva %1 n. 1: il mese "
                           "stampato non è stato aggiornato.\rRipetere la stampa definitiva.")
                .arg(QString::fromLatin1(book.name));
        EXPECT_TRUE(AnyBoxHolds(boxesShown(), changed)) << boxTexts();

        answerPdfFile();
        options.preview = false;
        const RegisterPrintOutcome again = PrintVatRegister(session, book.kind, options);
        EXPECT_EQ(again.rowsPrinted, 2);
        EXPECT_TRUE(again.stateStored);
        EXPECT_EQ(printedMonth(book.counter), "03");

        other.send(command(book, "20/03/2024", ++number));
        const QByteArray refused = other.readLine();
        EXPECT_TRUE(refused.startsWith(QStringLiteral("refused Il registro iva %1 è stato "
                                                      "stampato al mese di Marzo")
                                           .arg(QString::fromLatin1(book.name))
                                           .toUtf8()))
            << refused.toStdString();
    }
}

// An invoice that passed its checks before the month was stored and waits for
// the lock a definitive print stores under is checked again under it, and
// refused: nothing lands in a month printed for good.
TEST_F(RegisterProcessTest, InvoiceWaitingOnTheLockIsCheckedAgainUnderIt)
{
    ChildWorkstation other(QStringLiteral(VATREGISTERPRINTS_CHILD_PATH), session, {"serve"});
    ASSERT_EQ(other.readLine(), "ready");
    int number = 70;
    for (const Book &book : Books) {
        SCOPED_TRACE(book.counter);
        setPrintedMonth(book.counter, "02");
        {
            CounterLock posting(session, QString(CounterName::JournalLines));
            ASSERT_TRUE(posting.isHeld());
            other.send(command(book, "20/03/2024", ++number));
            // Its checks pass meanwhile; then it waits for the lock.
            QThread::msleep(500);
            setPrintedMonth(book.counter, "03");
        }
        const QByteArray answer = other.readLine();
        EXPECT_TRUE(answer.startsWith(QStringLiteral("refused Il registro iva %1 è stato "
                                                     "stampato al mese di Marzo")
                                          .arg(QString::fromLatin1(book.name))
                                          .toUtf8()))
            << answer.toStdString();
    }
    // Nothing of the refused invoices was written.
    for (const auto &[key, line] : journalLines())
        EXPECT_NE(line.registrationDate, "20240320") << key.toStdString();
}

// A revision takes its invoice out of the register when its window opens and
// registers it again when saved. While it is open on another workstation the
// register's month is not printed for good: the register would never hold
// that invoice, and its month would refuse it for good. Once the window is
// closed the month is printed and stored.
TEST_F(RegisterProcessTest, ARevisionOpenElsewhereKeepsTheMonthFromBeingPrintedForGood)
{
    ChildWorkstation poster(QStringLiteral(VATREGISTERPRINTS_CHILD_PATH), session, {"serve"});
    ASSERT_EQ(poster.readLine(), "ready");
    int number = 70;
    for (const Book &book : Books) {
        SCOPED_TRACE(book.counter);
        boxesShown().clear();
        setPrintedMonth(book.counter, "02");
        poster.send(command(book, "15/03/2024", ++number));
        const QByteArray posted = poster.readLine();
        ASSERT_TRUE(posted.startsWith("ok ")) << posted.toStdString();

        RegisterPrintOptions options = march(book.kind);
        options.definitive = true;
        answerPdfFile();
        {
            ChildWorkstation reviser(QStringLiteral(VATREGISTERPRINTS_CHILD_PATH), session,
                                     {"revise", QString::fromLatin1(posted.mid(3))});
            ASSERT_EQ(reviser.readLine(), "open");
            const RegisterPrintOutcome refused = PrintVatRegister(session, book.kind, options);
            EXPECT_FALSE(refused.printed);
            EXPECT_EQ(folder.dialogs->pending(), 1) << "no file is asked for";
            EXPECT_FALSE(refused.stateStored);
            EXPECT_EQ(printedMonth(book.counter), "02");
            EXPECT_TRUE(AnyBoxHolds(boxesShown(), QStringLiteral(
                "È aperta la revisione di una registrazione, che resta fuori dalla prima nota e "
                "dai registri iva finché non viene registrata di nuovo: la stampa definitiva non "
                "è stata eseguita.\rTerminata la revisione, ripetere la stampa definitiva.")))
                << boxTexts();
            reviser.send("chiudi");
            EXPECT_EQ(reviser.readLine(), "closed");
        }
        const RegisterPrintOutcome printed = PrintVatRegister(session, book.kind, options);
        EXPECT_TRUE(printed.stateStored);
        EXPECT_EQ(printed.rowsPrinted, 1);
        EXPECT_EQ(printedMonth(book.counter), "03");
    }
}

} // namespace
