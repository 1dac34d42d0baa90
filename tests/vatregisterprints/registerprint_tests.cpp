#include "vatregisters/registerfixture.h"

#include "support/printedfigures.h"

using namespace VatRegisters;

namespace {

// The sales register of March: an invoice with a 22% and an exempt code, a
// deferred-VAT invoice of two rows (its totals counted once), a numbering
// gap, a credit note, and records of another month and register that stay out.
TEST_F(RegisterTest, SalesRegisterOfAMonth)
{
    addSales(5, "04/03/2024", Alfa, 1000, "22", 22, 220);
    addSales(5, "04/03/2024", Alfa, 300, "ES", 0, 0);
    addSales(6, "11/03/2024", Beta, 500, "10", 10, 50);
    addSales(6, "11/03/2024", Beta, 200, "22", 22, 44);
    addDeferred(6, QDate(2024, 3, 11), 700, 94);
    addSales(9, "20/03/2024", Beta, 200, "22", 22, 44);
    addSales(10, "28/03/2024", Alfa, -100, "22", 22, -22);
    addSales(7, "28/02/2024", Alfa, 999, "22", 22, 219.78);           // February
    addSales(8, "15/03/2024", Beta, 888, "22", 22, 195.36, "2");      // register 2
    answerPdfFile();
    const RegisterPrintOutcome outcome = PrintVatRegister(session, RegisterKind::Sales,
                                                          march(RegisterKind::Sales));
    EXPECT_TRUE(outcome.printed);
    EXPECT_EQ(outcome.rowsPrinted, 6);
    EXPECT_FALSE(outcome.stateStored);
    EXPECT_PAGES(printedPages(), "vatregisterprints", "sales-march");
    // One gap, between 6 and 9; register 2's number 8 does not fill it.
    ASSERT_EQ(runBoxes().size(), 1) << boxTexts();
    EXPECT_EQ(runBoxes()[0].text, "Salto fattura dal numero: 6- 9");
    EXPECT_EQ(runBoxes()[0].icon, Ui::Icon::Information);
    EXPECT_EQ(printedMonth("regiv1"), "");
}

TEST_F(RegisterTest, EmptyMonthsPrintHeadingAndZeroTotals)
{
    const struct {
        RegisterKind kind;
        const char *page;
    } cases[] = {{RegisterKind::Sales, "sales-empty"},
                 {RegisterKind::Purchase, "purchase-empty"},
                 {RegisterKind::Receipts, "receipts-empty"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        RegisterPrintOptions options = march(c.kind);
        options.companyHeading = false;
        options.sheetNumbering = true;  // needs the company heading: ignored
        options.leadingBlankLines = 2;
        answerPdfFile();
        EXPECT_TRUE(PrintVatRegister(session, c.kind, options).printed);
        EXPECT_PAGES(printedPages(), "vatregisterprints", c.page);
    }
    EXPECT_TRUE(runBoxes().isEmpty());
}

// Protocol order over two pages with sheet numbers and the year (a page of
// 20 lines closes after the document that passes them: 9 heading lines, then
// 4 + 2 + 2 + 2 + 2 = 21), and the summary page of normal, non-deductible and
// exempt VAT on the next sheet.
TEST_F(RegisterTest, PurchaseRegisterBreaksPagesAndSummarises)
{
    session.print.linesPerPage = 20;
    addPurchase(4, "01/03/2024", Rossi, 101, 1000, "22", 22, 220);
    addPurchase(4, "01/03/2024", Rossi, 101, 200, "I2", 22, 44);
    addPurchase(4, "01/03/2024", Rossi, 101, 50, "ES", 0, 0);
    addPurchase(5, "05/03/2024", Bianchi, 7, 100, "10", 10, 10);
    addPurchase(8, "09/03/2024", Bianchi, 8, -40, "22", 22, -8.8);
    addPurchase(9, "12/03/2024", Rossi, 102, 300, "22", 22, 66);
    addPurchase(10, "13/03/2024", Bianchi, 9, 10, "22", 22, 2.2);
    addPurchase(11, "14/03/2024", Bianchi, 10, 20, "22", 22, 4.4);
    addPurchase(6, "28/02/2024", Rossi, 99, 1, "22", 22, 0.22);   // February: out
    RegisterPrintOptions options = march(RegisterKind::Purchase);
    options.sheetNumbering = true;
    options.sheetNumberWithYear = true;
    options.firstSheetNumber = 5;
    answerPdfFile();
    EXPECT_TRUE(PrintVatRegister(session, RegisterKind::Purchase, options).printed);
    EXPECT_PAGES(printedPages(), "vatregisterprints", "purchase-march");
    ASSERT_EQ(runBoxes().size(), 1) << boxTexts();
    EXPECT_EQ(runBoxes()[0].text, "Salto protocollo dal numero: 5- 8");
}

// Day by day, a VAT-only record and a zero-VAT one, and the totals with
// their "Totale" column; a code whose receipts carry VAT alone still totals.
TEST_F(RegisterTest, ReceiptsRegisterOfAMonth)
{
    addReceipts(QDate(2024, 3, 2), 1000, "22", 22, 220);
    addReceipts(QDate(2024, 3, 2), 500, "10", 10, 50);
    addReceipts(QDate(2024, 3, 1), 80, "4", 4, 3.2);
    addReceipts(QDate(2024, 3, 5), 0, "5", 5, 1.5);
    addReceipts(QDate(2024, 3, 6), 200, "ES", 0, 0);
    addReceipts(QDate(2024, 4, 1), 7, "22", 22, 1.54);     // April: out
    RegisterPrintOptions options = march(RegisterKind::Receipts);
    options.sheetNumbering = true;
    options.firstSheetNumber = 12;
    answerPdfFile();
    const RegisterPrintOutcome outcome =
        PrintVatRegister(session, RegisterKind::Receipts, options);
    EXPECT_TRUE(outcome.printed);
    EXPECT_EQ(outcome.rowsPrinted, 5);
    EXPECT_PAGES(printedPages(), "vatregisterprints", "receipts-march");
}

// Amounts wider than their columns are never cut and never touch the figure
// before them; one that just fills its column stays in it; sums are exact to
// the cent; long exempt descriptions are cut to their column in the totals;
// names lose their control characters; and the PDF shows every line whole.
TEST_F(RegisterTest, LongAmountsPrintWhole)
{
    const QString Gamma = QStringLiteral("00074");
    const QString Delta = QStringLiteral("00075");
    addParty(Gamma, QStringLiteral("Gamma\tS.r.l.\x1b\u202E"), AccountKind::Customer, QString());
    addParty(Delta, QStringLiteral("Delta\r\nforniture"), AccountKind::Supplier, QString());
    const double Largest = 9999999999999.99;
    addSales(1, "04/03/2024", Alfa, 12345678.90, "22", 22, 2716049.36);
    addSales(2, "05/03/2024", Beta, -1234567.89, "22", 22, -271604.94);
    addSales(3, "06/03/2024", Gamma, 9999999.99, "ES", 0, 0);        // fills its 10 columns
    addSales(4, "07/03/2024", Alfa, Largest, "22", 22, Largest);      // 19999999999999,98
    addSales(5, "08/03/2024", Gamma, 100, "22", 22, 22);
    addSales(5, "08/03/2024", Gamma, 99999999.99, "ES", 0, 0);
    addPurchase(1, "04/03/2024", Rossi, 1, 12345678.90, "22", 22, 2716049.36);
    addPurchase(2, "05/03/2024", Rossi, 2, -1234567.89, "22", 22, -271604.94);
    addPurchase(3, "06/03/2024", Delta, 3, 99999999.99, "ES", 0, 0); // fills its 11 columns
    addPurchase(4, "07/03/2024", Delta, 4, Largest, "22", 22, Largest);
    addPurchase(5, "08/03/2024", Rossi, 5, 40000000, "22", 22, 8800000); // VAT fills 10, total 11
    addReceipts(QDate(2024, 3, 4), 12345678.90, "22", 22, 2716049.36);
    addReceipts(QDate(2024, 3, 5), -1234567.89, "22", 22, -271604.94);
    addReceipts(QDate(2024, 3, 6), 99999999.99, "ES", 0, 0);
    addReceipts(QDate(2024, 3, 7), Largest, "22", 22, Largest);
    const struct {
        RegisterKind kind;
        const char *page;
    } cases[] = {{RegisterKind::Sales, "sales-long-amounts"},
                 {RegisterKind::Purchase, "purchase-long-amounts"},
                 {RegisterKind::Receipts, "receipts-long-amounts"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        const QString pdf = QString::fromLatin1(c.page) + QStringLiteral(".pdf");
        answerPdfFile(pdf);
        EXPECT_TRUE(PrintVatRegister(session, c.kind, march(c.kind)).printed);
        EXPECT_PAGES(printedPages(), "vatregisterprints", c.page);
        EXPECT_TRUE(PdfShowsLinesWhole(folder.filePath(pdf), printedPages()));
    }
}

// Records whose month is no month ("13", "") are in no month's register, not
// even in the last's or the first's, and those of the month without a date
// print without it: each print of the register names them once, at the end,
// with the missing codes.
TEST_F(RegisterTest, RecordsWithoutAMonthOrADateAreNamedOnce)
{
    addSales(1, "04/03/2024", Alfa, 100, "22", 22, 22);
    addSales(10, "10/12/2024", Alfa, 100, "22", 22, 22);
    addSales(11, "10/01/2024", Alfa, 100, "22", 22, 22);
    addPurchase(10, "10/12/2024", Rossi, 10, 100, "22", 22, 22);
    addPurchase(11, "10/01/2024", Rossi, 11, 100, "22", 22, 22);
    addReceipts(QDate(2024, 12, 10), 100, "22", 22, 22);
    addReceipts(QDate(2024, 1, 10), 100, "22", 22, 22);
    addSales(9, "04/13/2024", Alfa, 100, "22", 22, 22);
    addSales(9, "04/13/2024", Alfa, 50, "10", 10, 5);
    SalesVatRecord undatedSale;
    undatedSale.month = QStringLiteral("03");
    undatedSale.documentNumber = VatDocumentNumber(QStringLiteral("2"));
    undatedSale.documentDate = QStringLiteral("04/03/2024");
    undatedSale.customerCode = Beta;
    undatedSale.taxable = 100;
    undatedSale.vatCode = QStringLiteral("ZZ");
    undatedSale.rateText = rateText(22);
    undatedSale.vat = 22;
    undatedSale.registerNumber = QStringLiteral("1");
    write(QStringLiteral("iv"), undatedSale);
    addPurchase(1, "04/03/2024", Rossi, 1, 100, "22", 22, 22);
    addPurchase(9, "04/13/2024", Rossi, 9, 100, "22", 22, 22);
    PurchaseVatRecord undatedPurchase;
    undatedPurchase.month = QStringLiteral("03");
    undatedPurchase.protocolNumber = QStringLiteral("00002");
    undatedPurchase.documentNumber = QStringLiteral("000002");
    undatedPurchase.supplierCode = Rossi;
    undatedPurchase.taxable = 100;
    undatedPurchase.vatCode = QStringLiteral("22");
    undatedPurchase.rateText = rateText(22);
    undatedPurchase.vat = 22;
    undatedPurchase.registerNumber = QStringLiteral("1");
    write(QStringLiteral("ia"), undatedPurchase);
    addReceipts(QDate(2024, 3, 4), 100, "22", 22, 22);
    ReceiptsVatRecord monthless;
    monthless.documentNumber = VatDocumentNumber(QStringLiteral("90"));
    monthless.documentDate = QStringLiteral("20240309");
    monthless.taxable = 100;
    monthless.vatCode = QStringLiteral("22");
    monthless.rateText = rateText(22);
    monthless.vat = 22;
    monthless.registerNumber = QStringLiteral("1");
    write(QStringLiteral("ic"), monthless);
    const QString salesStray = "La registrazione iva (fattura n. 9 del 04/13/2024) ha il mese "
                               "\"13\": non compare nel registro di nessun mese.";
    const QString purchaseStray = "La registrazione iva (protocollo 9) ha il mese \"13\": non "
                                  "compare nel registro di nessun mese.";
    const QString receiptsStray = "La registrazione iva (corrispettivi del 09/03/2024) ha il "
                                  "mese \"\": non compare nel registro di nessun mese.";
    const QString wrong = "Il registro non sarà stampato correttamente.";
    const struct {
        RegisterKind kind;
        int month;
        int rows;
        QString told;
    } cases[] = {
        {RegisterKind::Sales, 3, 2,
         "La registrazione iva (fattura n. 2 del 04/03/2024) non ha la data.\r" + salesStray
             + "\rIl codice iva ZZ non risulta più registrato nella tabella iva (fattura n. 2 "
               "del 04/03/2024).\r"
             + wrong},
        // Without a missing code the register prints as it should: the notes
        // say what it leaves out.
        {RegisterKind::Sales, 12, 1, salesStray},
        {RegisterKind::Sales, 1, 1, salesStray},
        {RegisterKind::Purchase, 3, 2,
         "La registrazione iva (protocollo 2) non ha la data.\r" + purchaseStray},
        {RegisterKind::Purchase, 12, 1, purchaseStray},
        {RegisterKind::Purchase, 1, 1, purchaseStray},
        {RegisterKind::Receipts, 3, 1, receiptsStray},
        {RegisterKind::Receipts, 12, 1, receiptsStray},
        {RegisterKind::Receipts, 1, 1, receiptsStray},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " month " << c.month);
        boxesShown().clear();
        answerPdfFile();
        const RegisterPrintOutcome outcome =
            PrintVatRegister(session, c.kind, ofMonth(c.kind, c.month));
        EXPECT_TRUE(outcome.printed);
        EXPECT_EQ(outcome.rowsPrinted, c.rows);
        ASSERT_EQ(runBoxes().size(), 1) << boxTexts();
        EXPECT_EQ(runBoxes()[0].text, c.told);
    }
}

// A sum the currency type cannot hold is said, and stars stand in its place:
// never a clipped figure.
TEST_F(RegisterTest, SumsBeyondTheCurrencyRangeAreToldNotPrinted)
{
    for (int n = 1; n <= 100; ++n) {
        addSales(n, "04/03/2024", Alfa, 9999999999999.99, "ES", 0, 0);
        addPurchase(n, "04/03/2024", Rossi, n, 9999999999999.99, "ES", 0, 0);
        addReceipts(QDate(2024, 3, 4), 9999999999999.99, "ES", 0, 0);
    }
    for (const RegisterKind kind : {RegisterKind::Sales, RegisterKind::Purchase, RegisterKind::Receipts}) {
        SCOPED_TRACE(int(kind));
        boxesShown().clear();
        answerPdfFile();
        EXPECT_TRUE(PrintVatRegister(session, kind, march(kind)).printed);
        const QString text = PagesAsText(printedPages());
        EXPECT_FALSE(text.contains(QStringLiteral("922.337"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString(14, '*')));
        ASSERT_EQ(runBoxes().size(), 1) << boxTexts();
        EXPECT_TRUE(runBoxes()[0].text.startsWith(
            "Un totale supera 922.337.203.685.477,58, l'importo più alto che il programma "
            "gestisce: al suo posto sono stampati asterischi. Stampare un periodo più breve o "
            "controllare gli importi registrati."));
    }
}

// A VAT code no longer in the table: its lines still print, out of every
// total, and the run names the code and its first document once, at the end.
TEST_F(RegisterTest, MissingVatCodeIsToldOnceAtTheEnd)
{
    addSales(1, "04/03/2024", Alfa, 100, "ZZ", 20, 20);
    addSales(1, "04/03/2024", Alfa, 50, "22", 22, 11);
    addSales(2, "05/03/2024", Beta, 100, "ZZ", 20, 20);
    answerPdfFile();
    EXPECT_TRUE(PrintVatRegister(session, RegisterKind::Sales, march(RegisterKind::Sales)).printed);
    ASSERT_EQ(runBoxes().size(), 1) << boxTexts();
    EXPECT_EQ(runBoxes()[0].text,
              "Il codice iva ZZ non risulta più registrato nella tabella iva (fattura n. 1 del "
              "04/03/2024).\rIl registro non sarà stampato correttamente.");
    EXPECT_EQ(runBoxes()[0].title, "Errore");
    const QStringList page = printedPages().value(0);
    EXPECT_EQ(page.filter(QStringLiteral("100,00   20")).size(), 2);
    // Only the 22% code reaches the totals.
    EXPECT_TRUE(page.contains(QStringLiteral("22") + QString(15, ' ') + "         50,00         11,00"));
}

// A register's print read back: each row's total is its taxable plus its
// VAT, each total line after the rows ("T O T A L I", or the purchases' "IVA
// NORMALE") adds the rows above it, the codes' lines add up to the line under
// their rule, and that is the sum in integer cents.
void ExpectRegisterTotals(const QStringList &lines, qint64 taxable, qint64 vat)
{
    const qsizetype totals = std::max(lines.indexOf(QStringLiteral("T O T A L I")),
                                      lines.indexOf(QStringLiteral("IVA NORMALE")));
    ASSERT_GT(totals, 0);
    QList<PrintedFigure> rowTaxable;
    QList<PrintedFigure> rowVat;
    for (qsizetype i = 0; i < totals; ++i) {
        const QList<PrintedFigure> f = FiguresFrom(lines[i]);
        if (f.size() < 2)
            continue;
        const PrintedFigure rowVatFigure = f.size() == 3 ? f[1] : PrintedFigure::exact(0);
        EXPECT_EQ(f.last(), SumOf({f[0], rowVatFigure})) << lines[i].toStdString();
        rowTaxable << f[0];
        rowVat << rowVatFigure;
    }
    QList<PrintedFigure> codeTaxable;
    QList<PrintedFigure> codeVat;
    qsizetype k = totals + 1;
    for (; k < lines.size() && !lines[k].startsWith(QChar(0x00AF)); ++k) {
        const QList<PrintedFigure> f = FiguresFrom(lines[k]);
        if (f.size() >= 2) {
            codeTaxable << f[0];
            codeVat << f[1];
        }
    }
    ASSERT_LT(k + 1, lines.size());
    const QList<PrintedFigure> grand = FiguresFrom(lines[k + 1]);
    ASSERT_GE(grand.size(), 2) << lines[k + 1].toStdString();
    EXPECT_EQ(grand[0], SumOf(codeTaxable));
    EXPECT_EQ(grand[1], SumOf(codeVat));
    EXPECT_EQ(grand[0], SumOf(rowTaxable));
    EXPECT_EQ(grand[1], SumOf(rowVat));
    EXPECT_EQ(grand[0], PrintedFigure::exact(taxable));
    EXPECT_EQ(grand[1], PrintedFigure::exact(vat));
    if (grand.size() == 3)
        EXPECT_EQ(grand[2], PrintedFigure::exact(taxable + vat));
}

// The three registers of a month of 13-digit amounts, held as doubles with
// residues (7.777.777.777.777,77 as ...,76953125): every total is the sum of
// the rows printed above it and the sum in integer cents; nothing is said.
TEST_F(RegisterTest, EveryTotalOfThirteenDigitAmountsIsTheSumOfItsRows)
{
    const QList<QPair<qint64, qint64>> sevens(20, {777777777777777, 171111111111111});
    QList<QPair<qint64, qint64>> mixed;
    for (int k = 0; k < 20; ++k) {
        const qint64 taxable = 500000000000000 + (qint64(k) * 7919 * 1234567891 + 17) % 499999999999999;
        const qint64 sign = k % 3 == 1 ? -1 : 1;
        mixed << QPair<qint64, qint64>{sign * taxable, sign * (taxable / 5 + k)};
    }
    const struct {
        const char *name;
        int month;                             // each set a month of its own
        QList<QPair<qint64, qint64>> records;  // taxable and VAT in cents
    } sets[] = {{"twenty of 7.777.777.777.777,77", 3, sevens}, {"either sign", 4, mixed}};
    int number = 0;
    for (const auto &set : sets) {
        SCOPED_TRACE(set.name);
        qint64 taxable = 0;
        qint64 vat = 0;
        for (int day = 1; day <= set.records.size(); ++day) {
            const auto [t, v] = set.records[day - 1];
            const QDate date(2024, set.month, day);
            const QString typed = date.toString(QStringLiteral("dd/MM/yyyy"));
            ++number;
            addSales(number, typed, Alfa, double(t) / 100, "22", 22, double(v) / 100);
            addPurchase(number, typed, Rossi, number, double(t) / 100, "22", 22, double(v) / 100);
            addReceipts(date, double(t) / 100, "22", 22, double(v) / 100);
            taxable += t;
            vat += v;
        }
        for (const RegisterKind kind : {RegisterKind::Sales, RegisterKind::Purchase, RegisterKind::Receipts}) {
            SCOPED_TRACE(int(kind));
            boxesShown().clear();
            answerPdfFile();
            RegisterPrintOptions options;
            options.month = set.month;
            options.headingText = RegisterHeading(kind, set.month, QStringLiteral("2024"));
            ASSERT_TRUE(PrintVatRegister(session, kind, options).printed);
            QStringList lines;
            for (const QStringList &page : printedPages())
                lines << page;
            ExpectRegisterTotals(lines, taxable, vat);
            EXPECT_TRUE(runBoxes().isEmpty()) << boxTexts();
            if (::testing::Test::HasFailure())
                FAIL() << lines.join('\n').toStdString();
        }
    }
}

} // namespace
