#include "vatregisters/registerfixture.h"

#include "vatregisters/STRIA.h"
#include "vatregisters/STRIV.h"
#include "core/vatregisterreading.h"
#include "support/printfilefault.h"

#include <QCheckBox>
#include <QLabel>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

using namespace VatRegisters;

namespace {

struct Book {
    RegisterKind kind;
    const char *counter;
};
const Book Books[] = {{RegisterKind::Sales, "regiv1"}, {RegisterKind::Purchase, "regia1"}};

// A definitive print stores its month only when the document reached a
// printer, directly or from the preview.
TEST_F(RegisterTest, MonthStoredOnlyWhenPrinted)
{
    struct Case {
        const char *name;
        bool preview;
        bool printFromPreview;
        bool answerSave;
        bool stored;
    };
    const Case cases[] = {
        {"direct, printed", false, false, true, true},
        {"direct, save cancelled", false, false, false, false},
        {"preview cancelled", true, false, false, false},
        {"preview printed", true, true, true, true},
    };
    for (const Book &book : Books) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(book.counter) + " " + c.name);
            setPrintedMonth(book.counter, "02");
            if (c.answerSave)
                answerPdfFile();
            if (c.preview)
                answerPreview(c.printFromPreview);
            RegisterPrintOptions options = march(book.kind);
            options.preview = c.preview;
            options.definitive = true;
            const RegisterPrintOutcome outcome = PrintVatRegister(session, book.kind, options);
            EXPECT_EQ(outcome.printed, c.stored);
            EXPECT_EQ(outcome.stateStored, c.stored);
            EXPECT_EQ(printedMonth(book.counter), c.stored ? "03" : "02");
            EXPECT_EQ(boxesShown().pending(), 0);
        }
    }
}

// A print file that could not be written whole (a full disc) or not put in
// its place (a folder at its name) is said once, with its name; no file is
// left and the month stays as it was.
TEST_F(RegisterTest, MonthNotStoredWhenThePrintFileFails)
{
    addSales(1, "04/03/2024", Alfa, 100, "22", 22, 22);
    addPurchase(1, "04/03/2024", Rossi, 1, 100, "22", 22, 22);
    for (const PrintFileFault fault : PrintFileFaults) {
        for (const Book &book : Books) {
            SCOPED_TRACE(testing::Message() << testing::PrintToString(fault) << ", "
                                            << book.counter);
            setPrintedMonth(book.counter, "02");
            boxesShown().clear();
            const QString path = folder.filePath(QStringLiteral("pieno.pdf"));
            answerPdfFile(QStringLiteral("pieno.pdf"));
            RegisterPrintOptions options = march(book.kind);
            options.definitive = true;
            RegisterPrintOutcome outcome;
            {
                const ScopedPrintFileFault failing(fault);
                outcome = PrintVatRegister(session, book.kind, options);
            }
            EXPECT_FALSE(outcome.printed);
            EXPECT_FALSE(outcome.stateStored);
            EXPECT_EQ(printedMonth(book.counter), "02");
            EXPECT_EQ(PrintFilesLeft(path), QStringList());
            ASSERT_EQ(boxesShown().boxes().size(), 1) << boxTexts();
            EXPECT_EQ(boxesShown().boxes()[0].text,
                      "Impossibile scrivere il file " + QDir::toNativeSeparators(path)
                          + ": la stampa non è stata salvata.");
        }
    }
}

// A month printed for good is not printed for good again, nor one before it;
// the month after is.
TEST_F(RegisterTest, DefinitivePrintOfAPrintedMonthIsRefused)
{
    for (const Book &book : Books) {
        SCOPED_TRACE(book.counter);
        setPrintedMonth(book.counter, "03");
        for (const int month : {3, 1}) {
            boxesShown().clear();
            RegisterPrintOptions options = march(book.kind);
            options.month = month;
            options.definitive = true;
            const RegisterPrintOutcome outcome = PrintVatRegister(session, book.kind, options);
            EXPECT_FALSE(outcome.started);
            ASSERT_EQ(runBoxes().size(), 1) << boxTexts();
            EXPECT_TRUE(runBoxes()[0].text.contains(
                "stampato in definitivo fino al mese di Marzo"))
                << runBoxes()[0].text.toStdString();
            EXPECT_EQ(runBoxes()[0].title, "ATTENZIONE");
            EXPECT_EQ(printedMonth(book.counter), "03");
        }
        // Not definitive, the same month prints again as often as asked.
        RegisterPrintOptions reprint = march(book.kind);
        answerPdfFile();
        EXPECT_TRUE(PrintVatRegister(session, book.kind, reprint).printed);

        RegisterPrintOptions april = march(book.kind);
        april.month = 4;
        april.definitive = true;
        answerPdfFile();
        EXPECT_TRUE(PrintVatRegister(session, book.kind, april).stateStored);
        EXPECT_EQ(printedMonth(book.counter), "04");
    }
}

void removeEveryRecord(Session &session, const QString &code)
{
    Isam::File file;
    ASSERT_EQ(OpenDataFile(session, file, code, 0), Isam::StatusOk);
    file.beforeFirst(Isam::PrimaryKey);
    Isam::Record record;
    QString key;
    while (file.get(Isam::PrimaryKey, Isam::GetOperation::Next, QString(), record, &key)
           == Isam::StatusOk)
        ASSERT_EQ(file.remove(key), Isam::StatusOk);
    CloseDataFile(session, file, code, 0);
}

// No month holding documents of the register is passed over: a definitive
// print after such a month not yet printed for good is refused, naming it.
// Months without documents of the register (other registers' do not count)
// may be passed over.
TEST_F(RegisterTest, DefinitivePrintSkipsNoMonthHoldingDocuments)
{
    struct Case {
        const char *name;
        const char *printed;   // the last month printed for good
        const char *documents; // months holding documents of register 1
        int month;             // asked for good
        const char *first;     // the month named, nullptr: the print is stored
    };
    const Case cases[] = {
        {"February skipped", "01", "02 03", 3, "Febbraio"},
        {"two skipped, the first named", "01", "02 03 04", 5, "Febbraio"},
        {"never printed, January skipped", "", "01 03", 3, "Gennaio"},
        {"only March after January", "01", "03", 3, nullptr},
        {"empty months passed over", "01", "04", 4, nullptr},
        {"the next month", "02", "02 03", 3, nullptr},
    };
    for (const Book &book : Books) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(book.counter) + " " + c.name);
            boxesShown().clear();
            for (const char *code : {"iv", "ia"})
                removeEveryRecord(session, QString::fromLatin1(code));
            int number = 0;
            for (const QString &month : QString::fromLatin1(c.documents).split(' ')) {
                const QString date = QStringLiteral("10/%1/2024").arg(month);
                ++number;
                if (book.kind == RegisterKind::Sales)
                    addSales(number, date, Alfa, 100, "22", 22, 22);
                else
                    addPurchase(number, date, Rossi, number, 100, "22", 22, 22);
            }
            // Another register's February document never holds register 1 back.
            if (book.kind == RegisterKind::Sales)
                addSales(90, "10/02/2024", Beta, 100, "22", 22, 22, "2");
            else
                addPurchase(90, "10/02/2024", Bianchi, 90, 100, "22", 22, 22, "2");
            setPrintedMonth(book.counter, c.printed);

            RegisterPrintOptions options = march(book.kind);
            options.month = c.month;
            options.definitive = true;
            if (!c.first)
                answerPdfFile();
            const RegisterPrintOutcome outcome = PrintVatRegister(session, book.kind, options);
            if (!c.first) {
                EXPECT_TRUE(outcome.stateStored) << boxTexts();
                EXPECT_EQ(printedMonth(book.counter), VatRegisterReading::MonthText(c.month));
                continue;
            }
            EXPECT_FALSE(outcome.started);
            EXPECT_EQ(printedMonth(book.counter), c.printed);
            ASSERT_EQ(runBoxes().size(), 1) << boxTexts();
            const QString name = book.kind == RegisterKind::Sales ? QStringLiteral("vendite")
                                                                  : QStringLiteral("acquisti");
            EXPECT_EQ(runBoxes()[0].text,
                      QStringLiteral("Il registro iva %1 n. 1 ha registrazioni nel mese di %2, "
                                     "non ancora stampato in definitivo: stampare in definitivo "
                                     "prima il mese di %2.")
                          .arg(name, QString::fromLatin1(c.first)));
            EXPECT_EQ(runBoxes()[0].title, "ATTENZIONE");
        }
    }
}

// The daily-receipts register keeps no state: asked for good, it prints and
// stores nothing, and the sales and purchase counters stay as they were.
TEST_F(RegisterTest, ReceiptsRegisterStoresNoMonth)
{
    RegisterPrintOptions options = march(RegisterKind::Receipts);
    options.definitive = true;
    answerPdfFile();
    const RegisterPrintOutcome outcome = PrintVatRegister(session, RegisterKind::Receipts, options);
    EXPECT_TRUE(outcome.printed);
    EXPECT_FALSE(outcome.stateStored);
    EXPECT_EQ(printedMonth("regiv1"), "");
    EXPECT_EQ(printedMonth("regia1"), "");
}

TEST_F(RegisterTest, PrintsRefusedBeforeStarting)
{
    struct Case {
        const char *name;
        QString registerNumber;
        bool numbering;
        qint64 firstSheet;
        const char *message;
    };
    const Case cases[] = {
        {"register 0", "0", false, 0, "Il registro deve essere un numero da 1 a 9."},
        {"register letter", "a", false, 0, "Il registro deve essere un numero da 1 a 9."},
        {"two digits", "12", false, 0, "Il registro deve essere un numero da 1 a 9."},
        {"sheet 0", "1", true, 0, "Il numero di pagina iniziale non può essere zero"},
    };
    for (const RegisterKind kind :
         {RegisterKind::Sales, RegisterKind::Purchase, RegisterKind::Receipts}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            boxesShown().clear();
            RegisterPrintOptions options = march(kind);
            options.registerNumber = c.registerNumber;
            options.sheetNumbering = c.numbering;
            options.firstSheetNumber = c.firstSheet;
            options.definitive = true;
            EXPECT_FALSE(PrintVatRegister(session, kind, options).started);
            ASSERT_EQ(runBoxes().size(), 1) << boxTexts();
            EXPECT_EQ(runBoxes()[0].text, c.message);
            EXPECT_EQ(runBoxes()[0].title, "Errore");
        }
    }
    // Without numbering a sheet number 0 is no matter.
    RegisterPrintOptions plain = march(RegisterKind::Receipts);
    answerPdfFile();
    EXPECT_TRUE(PrintVatRegister(session, RegisterKind::Receipts, plain).printed);
}

// "OK" prints the month ticked for good, and a second definitive print of it
// is refused with the reason.
TEST_F(RegisterTest, WindowPrintsForGoodOnce)
{
    addSales(1, "04/03/2024", Alfa, 100, "22", 22, 22);
    STRIV window(session);
    window.mese[2]->click();
    window.Check1->setChecked(true);
    answerPdfFile();
    window.command1->click();
    EXPECT_EQ(printedMonth("regiv1"), "03");
    window.command1->click();
    ASSERT_EQ(runBoxes().size(), 1) << boxTexts();
    EXPECT_EQ(runBoxes()[0].title, "ATTENZIONE");
    EXPECT_EQ(printedMonth("regiv1"), "03");
}

// Counters that cannot be written once the register is printed (a read-only
// or failing file): the month stays as it was, and after the file's error the
// user is told that the month is not recorded as printed and to print again.
TEST_F(RegisterTest, MonthNotStoredWhenTheCounterCannotBeWritten)
{
    addSales(1, "04/03/2024", Alfa, 100, "22", 22, 22);
    addPurchase(1, "04/03/2024", Rossi, 1, 100, "22", 22, 22);
    using Isam::FaultInjection::Operation;
    const struct {
        RegisterKind kind;
        const char *counter;
        const char *told;
    } cases[] = {
        {RegisterKind::Sales, "regiv1", "il mese di Marzo del registro iva vendite n. 1"},
        {RegisterKind::Purchase, "regia1", "il mese di Marzo del registro iva acquisti n. 1"},
    };
    for (const auto &c : cases) {
        for (const Operation operation : {Operation::Insert, Operation::Commit}) {
            SCOPED_TRACE(std::string(c.counter) + (operation == Operation::Insert ? " write" : " commit"));
            setPrintedMonth(c.counter, "02");
            boxesShown().clear();
            answerPdfFile();
            Isam::FaultInjection::failNext(QStringLiteral("pr"), operation, Isam::StatusDiskError);
            RegisterPrintOptions options = march(c.kind);
            options.definitive = true;
            const RegisterPrintOutcome outcome = PrintVatRegister(session, c.kind, options);
            EXPECT_EQ(Isam::FaultInjection::pending(), 0) << "the fault was never reached";
            Isam::FaultInjection::clear();
            EXPECT_TRUE(outcome.printed);
            EXPECT_FALSE(outcome.stateStored);
            EXPECT_EQ(printedMonth(c.counter), "02");
            const QList<ShownBox> boxes = boxesShown().boxes();
            ASSERT_GE(boxes.size(), 3) << boxTexts();
            EXPECT_TRUE(boxes.first().text.startsWith("La stampa è stata salvata nel file"));
            EXPECT_TRUE(boxes.at(boxes.size() - 2).text.contains("Archivio: progressivi"))
                << boxTexts();
            EXPECT_EQ(boxes.last().text,
                      "La stampa definitiva è stata eseguita, ma non è stato possibile "
                      "memorizzarla: "
                          + QString::fromUtf8(c.told)
                          + " non risulta stampato in definitivo.\rRipetere la stampa "
                            "definitiva.");
            EXPECT_EQ(boxes.last().title, "ATTENZIONE");
        }
    }
}

// "Ultimo mese stampato:" follows a definitive print that stored its month,
// and only such a print: one not for good, or one whose month could not be
// stored, leaves it as it was.
TEST_F(RegisterTest, WindowShowsTheMonthJustPrintedForGood)
{
    addSales(1, "04/03/2024", Alfa, 100, "22", 22, 22);
    addPurchase(1, "04/03/2024", Rossi, 1, 100, "22", 22, 22);
    const struct {
        RegisterKind kind;
        const char *counter;
    } cases[] = {{RegisterKind::Sales, "regiv1"}, {RegisterKind::Purchase, "regia1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.counter);
        setPrintedMonth(c.counter, "02");
        std::unique_ptr<RegisterPrintWindow> window;
        if (c.kind == RegisterKind::Sales)
            window = std::make_unique<STRIV>(session);
        else
            window = std::make_unique<STRIA>(session);
        QLabel *lastPrinted = window->lastPrintedLabel();
        EXPECT_EQ(lastPrinted->text(), "Febbraio");
        window->mese[2]->click();

        answerPdfFile();
        window->command1->click();
        EXPECT_EQ(lastPrinted->text(), "Febbraio");

        window->definitiveBox()->setChecked(true);
        answerPdfFile();
        Isam::FaultInjection::failNext(QStringLiteral("pr"), Isam::FaultInjection::Operation::Commit,
                                       Isam::StatusDiskError);
        window->command1->click();
        Isam::FaultInjection::clear();
        EXPECT_EQ(printedMonth(c.counter), "02");
        EXPECT_EQ(lastPrinted->text(), "Febbraio");

        answerPdfFile();
        window->command1->click();
        EXPECT_EQ(printedMonth(c.counter), "03");
        EXPECT_EQ(lastPrinted->text(), "Marzo");
        EXPECT_EQ(boxesShown().pending(), 0);
    }
}

} // namespace
