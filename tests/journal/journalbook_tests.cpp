#include "journalbookfixture.h"

#include "core/catalogue.h"

#include "core/records/accountrecord.h"
#include "forms/datefield.h"
#include "journal/STGC.h"
#include "journal/STMC.h"
#include "journal/journalbook.h"
#include "platform/print/ANTEP.h"
#include "platform/print/printers.h"
#include "support/printfilefault.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Journal;

namespace {

JournalLineRecord sampleLine()
{
    JournalRegistration registration;
    registration.kind = QString(EntryKind::PurchaseInvoiceEntry);
    registration.registrationNumber = 12;
    registration.registrationDate = QDate(2024, 3, 5);
    registration.documentNumber = QStringLiteral("123");
    registration.documentDate = QDate(2024, 3, 1);
    registration.protocolNumber = QStringLiteral("17");
    return JournalLine(registration, QStringLiteral("00004"), 1234.5, 0, QStringLiteral("Fattura"));
}

} // namespace

TEST(JournalBookLayout, LinesOfAJournalLine)
{
    JournalLineRecord line = sampleLine();
    EXPECT_EQ(BookLineFirstText(1, line), "0000001 05/03/2024    123 01/03/2024    17");
    EXPECT_EQ(JournalLineFirstText(line), "05/03/2024    123 01/03/2024    17");

    const QString second = JournalLineSecondText(line, QStringLiteral("Costi"));
    EXPECT_EQ(second.size(), 99);
    EXPECT_EQ(second.mid(2, 37).trimmed(), "Fattura");
    EXPECT_EQ(second.mid(39, 30).trimmed(), "Costi");
    EXPECT_EQ(second.mid(69, 15), "       1.234,50");
    EXPECT_EQ(second.mid(84, 15), QString(15, ' '));

    // No document or protocol: 0 and six blanks; long texts keep the amounts in place.
    line.documentNumber = QStringLiteral("000000");
    line.protocolNumber.clear();
    line.description = QString(50, 'd');
    line.credit = 2;
    EXPECT_EQ(JournalLineFirstText(line), "05/03/2024      0 01/03/2024      ");
    const QString cut = JournalLineSecondText(line, QString(40, 'a'));
    EXPECT_EQ(cut.size(), 99);
    EXPECT_EQ(cut.mid(84, 15), "           2,00");
    // A description cut to its column still leaves a blank before the account.
    EXPECT_EQ(cut.mid(2, 37), QString(36, 'd') + ' ');
    EXPECT_EQ(cut.mid(39, 30), QString(30, 'a'));

    // An amount as wide as its column still leaves a blank before it.
    line.debit = 123456789.5;
    line.credit = 987654321.25;
    EXPECT_EQ(JournalLineSecondText(line, QString(30, 'a')).split(' ', Qt::SkipEmptyParts),
              QStringList({QString(36, 'd'), QString(30, 'a'), "123.456.789,50", "987.654.321,25"}));
}

TEST(JournalBookLayout, CompanyLineWithPageNumbers)
{
    const QString plain = BookCompanyLine(QStringLiteral("Rossi"), PageNumbering::Plain, "2007", 1);
    EXPECT_EQ(plain.size(), 96);
    EXPECT_EQ(plain.mid(94), " 1");
    const QString withYear = BookCompanyLine(QStringLiteral("Rossi"), PageNumbering::YearAndPage, "2007", 1);
    EXPECT_EQ(withYear.mid(89), "2007/1");
    EXPECT_EQ(withYear.size(), 95);
    EXPECT_EQ(BookCompanyLine(QStringLiteral("Rossi"), PageNumbering::None, "2007", 3), "Rossi");
    EXPECT_EQ(AmountsColumnHeader().size(), 99);
    EXPECT_EQ(AmountsColumnHeader().indexOf("Avere"), 94);
}

TEST_F(JournalBookTest, PageBreakNumbersAndTotals)
{
    session.print.linesPerPage = 20;
    addBalanced(day(1, 10), 1);     // before the start date: in the totals only
    for (int i = 0; i < 4; ++i)
        addBalanced(day(2, 1 + i), 100);
    addBalanced(day(3, 1), 7);      // after the end date: nowhere

    JournalBookOptions options;
    options.startYmd = "20240201";
    options.endYmd = "20240229";
    options.firstLineNumber = 41;
    options.pageNumbering = PageNumbering::Plain;
    options.firstPageNumber = 5;
    answerPdfFile();
    const JournalBookOutcome outcome = PrintJournalBook(session, options);

    EXPECT_TRUE(outcome.printed);
    EXPECT_EQ(outcome.linesPrinted, 8);
    EXPECT_EQ(outcome.lastLineNumber, 48);
    EXPECT_EQ(outcome.lastPageNumber, 6);
    // Heading 9, two registrations of 5, separator and first line of the third:
    // 22 lines, then the foot rule; the split registration goes on after the
    // next heading without a separator.
    EXPECT_PAGES(printedPages(), "journal", "book-page-break");
    EXPECT_EQ(counter("giornale").value, 0);  // not definitive: nothing stored
}

TEST_F(JournalBookTest, EmptyRangePrintsHeadingAndTotals)
{
    addBalanced(day(1, 10), 3);
    JournalBookOptions options;
    options.startYmd = "20240501";
    options.endYmd = "20240531";
    options.firstLineNumber = 10;
    options.companyHeading = false;
    options.pageNumbering = PageNumbering::Plain;  // needs the company heading
    options.definitive = true;
    answerPdfFile();
    const JournalBookOutcome outcome = PrintJournalBook(session, options);
    EXPECT_PAGES(printedPages(), "journal", "book-empty-range");
    EXPECT_EQ(outcome.lastLineNumber, 9);
    EXPECT_EQ(counter("giornale").value, 9);
    EXPECT_EQ(counter("giornale").text, "20240531");
    EXPECT_EQ(counter("paggiorn").value, 0);  // no page numbering, no page stored
}

// The book state is stored by a definitive print only when the document reached
// a printer, directly or from the preview.
TEST_F(JournalBookTest, StateStoredOnlyWhenPrinted)
{
    addBalanced(day(1, 10), 5);
    struct Case {
        const char *name;
        bool preview;
        bool printFromPreview;  // the preview's "&Stampa"
        bool answerSave;        // the PDF printer's file chosen
        bool stored;
    };
    const Case cases[] = {
        {"direct, printed", false, false, true, true},
        {"direct, save cancelled", false, false, false, false},
        {"preview cancelled", true, false, false, false},
        {"preview printed", true, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteRecord(session.counterFile, QStringLiteral("giornale"), CounterRecord{}, Isam::PutMode::Write);
        WriteRecord(session.counterFile, QStringLiteral("paggiorn"), CounterRecord{}, Isam::PutMode::Write);
        if (c.answerSave)
            answerPdfFile();
        if (c.printFromPreview) {
            folder.dialogs->scriptModal([](QDialog &dialog) {
                static_cast<Print::ANTEP &>(dialog).command1_Click();
                return int(QDialog::Accepted);
            });
        }
        JournalBookOptions options;
        options.startYmd = "20240101";
        options.endYmd = "20240131";
        options.pageNumbering = PageNumbering::YearAndPage;
        options.preview = c.preview;
        options.definitive = true;
        const JournalBookOutcome outcome = PrintJournalBook(session, options);
        EXPECT_EQ(outcome.printed, c.stored);
        EXPECT_EQ(outcome.stateStored, c.stored);
        EXPECT_EQ(counter("giornale").value, c.stored ? 2 : 0);
        EXPECT_EQ(counter("giornale").text, c.stored ? "20240131" : "");
        EXPECT_EQ(counter("paggiorn").value, c.stored ? 1 : 0);
        EXPECT_EQ(folder.dialogs->pending(), 0);
    }
}

// A book whose file could not be written whole (a full disc) or not put in
// its place (a folder at its name), printed at once or from the preview,
// stores nothing, leaves no file and is said once with the file's name.
TEST_F(JournalBookTest, StateNotStoredWhenThePrintFileFails)
{
    addBalanced(day(1, 10), 5);
    for (const PrintFileFault fault : PrintFileFaults) {
        for (const bool preview : {false, true}) {
            SCOPED_TRACE(testing::Message() << testing::PrintToString(fault)
                                            << (preview ? ", from the preview" : ", direct"));
            folder.dialogs->clear();
            const QString path = folder.filePath(QStringLiteral("pieno.pdf"));
            folder.dialogs->scriptSaveFile(path);
            if (preview) {
                // "&Stampa" fails and the preview stays open: the user then leaves it.
                folder.dialogs->scriptModal([](QDialog &dialog) {
                    static_cast<Print::ANTEP &>(dialog).command1_Click();
                    return int(QDialog::Rejected);
                });
            }
            JournalBookOptions options;
            options.startYmd = "20240101";
            options.endYmd = "20240131";
            options.preview = preview;
            options.definitive = true;
            JournalBookOutcome outcome;
            {
                const ScopedPrintFileFault failing(fault);
                outcome = PrintJournalBook(session, options);
            }
            EXPECT_FALSE(outcome.printed);
            EXPECT_FALSE(outcome.stateStored);
            EXPECT_EQ(counter("giornale").text, "");
            EXPECT_EQ(PrintFilesLeft(path), QStringList());
            ASSERT_EQ(folder.dialogs->boxes().size(), 1);
            EXPECT_EQ(folder.dialogs->boxes()[0].text,
                      "Impossibile scrivere il file " + QDir::toNativeSeparators(path)
                          + ": la stampa non è stata salvata.");
        }
    }
}

// Two definitive prints from one window: the second goes on with the numbers
// the first left, and the next opening proposes them too.
TEST_F(JournalBookTest, SecondDefinitivePrintContinuesTheFirst)
{
    session.print.linesPerPage = 20;
    for (int i = 0; i < 4; ++i)
        addBalanced(day(1, 2 + i), 10);
    for (int i = 0; i < 2; ++i)
        addBalanced(day(2, 2 + i), 20);

    STGC window(session);
    EXPECT_EQ(window.Label4->text(), "00/00/0000");
    EXPECT_EQ(window.text3->text(), "1");
    EXPECT_EQ(window.text10->text(), "1");
    EXPECT_EQ(window.Check5->text(), "Stampa: 2024/numero");
    window.Check4->click();
    window.Check1->setChecked(true);

    window.Text1->setText("01/01/2024");
    window.text2->setText("31/01/2024");
    answerPdfFile("gennaio.pdf");
    window.command1->click();
    EXPECT_EQ(printedPages().size(), 2);
    EXPECT_EQ(counter("giornale").value, 8);
    EXPECT_EQ(counter("giornale").text, "20240131");
    EXPECT_EQ(counter("paggiorn").value, 2);
    EXPECT_EQ(window.text3->text(), "9");
    EXPECT_EQ(window.text10->text(), "3");
    EXPECT_EQ(window.Label4->text(), "31/01/2024");

    window.Text1->setText("01/02/2024");
    window.text2->setText("29/02/2024");
    answerPdfFile("febbraio.pdf");
    window.command1->click();
    const QList<QStringList> pages = printedPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0][2].mid(94), " 3");
    EXPECT_TRUE(pages[0][10].startsWith("0000009 02/02/2024"));
    EXPECT_TRUE(pages[0].contains("Dare : 80,00"));
    EXPECT_EQ(counter("giornale").value, 12);
    EXPECT_EQ(counter("paggiorn").value, 3);

    STGC reopened(session);
    EXPECT_EQ(reopened.text3->text(), "13");
    EXPECT_EQ(reopened.text10->text(), "4");
    EXPECT_EQ(reopened.Label4->text(), "29/02/2024");
}

// The book printed for good is never printed again over the same days: a
// definitive print starting on or before the date printed up to is refused
// and stores nothing; the next day on goes ahead.
TEST_F(JournalBookTest, DefinitivePrintOverDaysAlreadyPrintedIsRefused)
{
    for (int i = 0; i < 3; ++i)
        addBalanced(day(1, 10 + 10 * i), 10);
    addBalanced(day(2, 5), 20);
    STGC window(session);
    window.Check1->setChecked(true);
    window.Text1->setText("01/01/2024");
    window.text2->setText("31/01/2024");
    answerPdfFile("gennaio.pdf");
    window.command1->click();
    ASSERT_EQ(counter("giornale").text, "20240131");
    ASSERT_EQ(counter("giornale").value, 6);

    for (const char *start : {"01/01/2024", "31/01/2024"}) {
        SCOPED_TRACE(start);
        folder.dialogs->clear();
        window.Text1->setText(QString::fromLatin1(start));
        window.text2->setText("29/02/2024");
        window.command1->click();
        ASSERT_EQ(folder.dialogs->boxes().size(), 1);
        // No advice the program cannot follow: the date is not corrected anywhere.
        EXPECT_EQ(folder.dialogs->boxes()[0].text,
                  "Il giornale di contabilità è stato stampato in definitivo fino al 31/01/2024: "
                  "la stampa definitiva deve iniziare da una data successiva.\rPer ristampare "
                  "usare la stampa non definitiva.");
        EXPECT_TRUE(folder.dialogs->requests().isEmpty());  // nothing went to the printer
        EXPECT_EQ(counter("giornale").text, "20240131");
        EXPECT_EQ(counter("giornale").value, 6);
    }

    // A print that is not definitive may go over them.
    folder.dialogs->clear();
    window.Check1->setChecked(false);
    window.Text1->setText("01/01/2024");
    answerPdfFile("copia.pdf");
    window.command1->click();
    for (const ShownBox &box : folder.dialogs->boxes())
        EXPECT_FALSE(box.text.contains("stampato in definitivo")) << box.text.toStdString();
    EXPECT_EQ(counter("giornale").text, "20240131");

    window.Check1->setChecked(true);
    window.Text1->setText("01/02/2024");
    answerPdfFile("febbraio.pdf");
    window.command1->click();
    EXPECT_EQ(counter("giornale").text, "20240229");
    EXPECT_EQ(counter("giornale").value, 8);
}

// A definitive print whose journal could not be read is no book: nothing is
// stored and the user is told the print failed.
TEST_F(JournalBookTest, DefinitivePrintThatCouldNotReadTheJournalStoresNothing)
{
    addBalanced(day(1, 10), 10);
    for (const char *suffix : {".ISD", ".ISM", ".ISF"})
        QFile::remove(DataFileName(session, QStringLiteral("mc")) + QString::fromLatin1(suffix));
    answerPdfFile();
    JournalBookOptions options;
    options.startYmd = "20240101";
    options.endYmd = "20240131";
    options.definitive = true;
    const JournalBookOutcome outcome = PrintJournalBook(session, options);
    EXPECT_FALSE(outcome.stateStored);
    CounterRecord book;
    const Isam::Status status = ReadRecord(session.counterFile, Isam::PrimaryKey,
                                           Isam::GetOperation::Equal, QStringLiteral("giornale"), book);
    EXPECT_TRUE(status == Isam::StatusNotFound || (book.value == 0 && book.text.isEmpty()));
    ASSERT_FALSE(folder.dialogs->boxes().isEmpty());
    EXPECT_TRUE(folder.dialogs->boxes().last().text.startsWith(
        "La stampa definitiva del giornale non è riuscita"));
}

// Counters that cannot be written once the book is printed (a read-only or
// failing file): the book state is stored whole or not at all, so that no
// line is taken as printed without its pages, and after the file's error the
// user is told that the state is not recorded and to print again.
TEST_F(JournalBookTest, StateNotStoredWhenTheCountersCannotBeWritten)
{
    addBalanced(day(1, 10), 5);
    using Isam::FaultInjection::Operation;
    const struct {
        const char *name;
        Operation operation;
        int skip;
    } cases[] = {
        {"giornale written", Operation::Insert, 0},
        {"paggiorn written", Operation::Insert, 1},
        {"committed", Operation::Commit, 0},
    };
    JournalBookOptions options;
    options.startYmd = "20240101";
    options.endYmd = "20240131";
    options.pageNumbering = PageNumbering::Plain;
    options.firstPageNumber = 4;
    options.definitive = true;
    CounterRecord page;
    page.value = 3;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteRecord(session.counterFile, QStringLiteral("giornale"), CounterRecord{}, Isam::PutMode::Write);
        WriteRecord(session.counterFile, QStringLiteral("paggiorn"), page, Isam::PutMode::Write);
        folder.dialogs->clear();
        answerPdfFile();
        Isam::FaultInjection::failNext(QStringLiteral("pr"), c.operation, Isam::StatusDiskError,
                                       c.skip);
        const JournalBookOutcome outcome = PrintJournalBook(session, options);
        EXPECT_EQ(Isam::FaultInjection::pending(), 0) << "the fault was never reached";
        Isam::FaultInjection::clear();
        EXPECT_TRUE(outcome.printed);
        EXPECT_FALSE(outcome.stateStored);
        EXPECT_EQ(counter("giornale").value, 0);
        EXPECT_EQ(counter("giornale").text, "");
        EXPECT_EQ(counter("paggiorn").value, 3);
        const QList<ShownBox> boxes = folder.dialogs->boxes();
        ASSERT_GE(boxes.size(), 3);
        EXPECT_TRUE(boxes.first().text.startsWith("La stampa è stata salvata nel file"));
        EXPECT_TRUE(boxes.at(boxes.size() - 2).text.contains("Archivio: progressivi"));
        EXPECT_EQ(boxes.last().text,
                  "La stampa definitiva è stata eseguita, ma non è stato possibile memorizzarla: "
                  "la data di stampa e i numeri di riga e di pagina non sono stati aggiornati.\r"
                  "Ripetere la stampa definitiva.");
        EXPECT_EQ(boxes.last().title, "ATTENZIONE");
    }
    // Printed again once the counters can be written, the book is stored whole.
    answerPdfFile();
    EXPECT_TRUE(PrintJournalBook(session, options).stateStored);
    EXPECT_EQ(counter("giornale").value, 2);
    EXPECT_EQ(counter("giornale").text, "20240131");
    EXPECT_EQ(counter("paggiorn").value, 4);
}

TEST_F(JournalBookTest, BookWindowChecksAndBoxes)
{
    STGC window(session);
    window.Check3->click();  // unticked: no page numbering possible
    EXPECT_FALSE(window.Check4->isEnabled());
    EXPECT_FALSE(window.Check4->isChecked());
    window.Check3->click();
    window.Check4->click();
    EXPECT_TRUE(window.text10->isEnabled());
    window.Check5->setChecked(true);
    window.Check4->click();
    EXPECT_FALSE(window.Check5->isChecked());
    EXPECT_FALSE(window.Check5->isEnabled());
    EXPECT_FALSE(window.text10->isEnabled());

    window.Text1->setText("10/03/2024");
    window.text2->setText("01/03/2024");
    window.command1->click();
    window.Check4->click();
    window.text10->setText("0");
    window.text2->setText("31/03/2024");
    window.command1->click();
    ASSERT_EQ(folder.dialogs->boxes().size(), 2);
    EXPECT_EQ(folder.dialogs->boxes()[0].text, "La data finale è minore della data iniziale");
    EXPECT_EQ(folder.dialogs->boxes()[0].title, "Errore");
    EXPECT_EQ(folder.dialogs->boxes()[1].text, "Il numero di pagina iniziale non può essere zero");
    EXPECT_EQ(folder.dialogs->beeps(), 2);

    // The end date left untouched copies the start date.
    window.text2_GotFocus();
    EXPECT_EQ(window.text2->text(), "__/__/2024");
    window.text2_LostFocus();
    EXPECT_EQ(window.text2->text(), "10/03/2024");
}

TEST_F(JournalBookTest, JournalPrintOfOneKind)
{
    addRegistration(day(3, 1), {{"00004", 50, 0}, {"00006", 0, 50}}, "fa", "7", "1");
    addRegistration(day(3, 2), {{"00010", 9, 0}, {"00009", 0, 9}});
    addRegistration(day(3, 3), {{"00004", 30, 0}, {"00006", 0, 30}}, "fa", "8", "2");
    // A credit note's non-deductible VAT line goes with the note.
    addRegistration(day(3, 4), {{"00006", 12, 0}, {"00004", 0, 10}}, "ca", "9", "3");
    addRegistration(day(3, 4), {{"00004", 0, 2}}, "nc", "9", "3");

    JournalPrintOptions options;
    options.startYmd = "20240301";
    options.endYmd = "20240331";
    options.kindFilter = "fa";
    options.printDate = "15/04/2024";
    answerPdfFile();
    const JournalPrintOutcome outcome = PrintJournal(session, options);
    EXPECT_TRUE(outcome.printed);
    // Two "fa" registrations, one separator each, the "mg" between passed over.
    EXPECT_PAGES(printedPages(), "journal", "print-purchase-invoices");

    options.kindFilter = "ca";
    answerPdfFile();
    PrintJournal(session, options);
    EXPECT_TRUE(printedLines().contains("Avere: 12,00"));
}

TEST_F(JournalBookTest, JournalPrintOfAllKindsWithProgressiveTotals)
{
    addRegistration(day(1, 5), {{"00010", 0.5, 0}, {"00009", 0, 0.5}});
    addRegistration(day(2, 1), {{"00010", 1234.5, 0}, {"00009", 0, 1234.5}}, "ce");
    STMC window(session);
    EXPECT_EQ(window.kindFilter(), "tt");
    JournalPrintOptions options;
    options.startYmd = "20240201";
    options.endYmd = "20240229";
    options.kindFilter = window.kindFilter();
    options.printDate = "15/04/2024";
    answerPdfFile();
    EXPECT_TRUE(PrintJournal(session, options).printed);
    // The line of January counts in the progressive totals only.
    EXPECT_PAGES(printedPages(), "journal", "print-all-kinds");

    window.Option3->setChecked(true);
    EXPECT_EQ(window.kindFilter(), "fa");
}

// The book reaches paper whole: at 10 points without margins (a fresh
// installation's settings) its 99 columns do not fit A4 at that size, nor at
// 12 points, and the PDF must still show every amount and "Avere" whole. The
// long description ends one blank before the account.
TEST_F(JournalBookTest, PdfShowsEveryLineWhole)
{
    addRegistration(day(1, 10), {{"00010", 1452.98, 0}, {"00009", 0, 1452.98}}, "mg", "1234",
                    QString(), "Acquisto merci come da fattura n. 1234 del fornitore");
    addRegistration(day(1, 11), {{"00010", 98765432.1, 0}, {"00009", 0, 98765432.1}});
    JournalBookOptions options;
    options.startYmd = "20240101";
    options.endYmd = "20241231";
    options.pageNumbering = PageNumbering::YearAndPage;
    for (const int size : {10, 12}) {
        SCOPED_TRACE(size);
        session.print.fontSize = size;
        session.print.leftMargin = "0mm";
        session.print.topMargin = "0mm";
        const QString name = QStringLiteral("giornale%1.pdf").arg(size);
        answerPdfFile(name);
        EXPECT_TRUE(PrintJournalBook(session, options).printed);
        EXPECT_PAGES(printedPages(), "journal", "book-long-lines");
        EXPECT_TRUE(PdfShowsLinesWhole(folder.filePath(name), printedPages()));
    }
}

// The journal print on paper, whole, at 12 points.
TEST_F(JournalBookTest, JournalPrintPdfShowsEveryLineWhole)
{
    addRegistration(day(3, 1), {{"00010", 1452.98, 0}, {"00009", 0, 1452.98}});
    session.print.fontSize = 12;
    JournalPrintOptions options;
    options.startYmd = "20240301";
    options.endYmd = "20240331";
    options.printDate = "15/04/2024";
    answerPdfFile("primanota.pdf");
    EXPECT_TRUE(PrintJournal(session, options).printed);
    EXPECT_TRUE(PdfShowsLinesWhole(folder.filePath("primanota.pdf"), printedPages()));
}
