/*
 * Drives the purchase windows through their controls with fill, enter, leave and pressKey, and
 * checks both what the fields show and what reaches the books. MCFA is the entry window and MCFA2
 * the revision window; mcca and mcca2 are used through pointers to those types for credit notes.
 * Message boxes and beeps are recorded by dialogs() and counted instead of shown. The date
 * 20/03/2024 that untouched date fields take is the fixture's today.
 */
#include "purchasefixture.h"

#include "core/memories.h"
#include "documents/documentform.h"
#include "forms/datefield.h"
#include "purchases/MCFA.h"
#include "purchases/MCFA2.h"
#include "purchases/creditnote.h"
#include "purchases/purchaseinvoice.h"
#include "support/fieldevents.h"
#include "support/textroom.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <vector>

using namespace Documents;
using namespace Purchases;

namespace {

using PurchaseWindowTest = PurchaseTest;

TEST_F(PurchaseWindowTest, InvoiceTypedThroughTheControlsIsPostedAndTheWindowCleared)
{
    // With "prot1" at 8, the protocol field proposes 9; it is posted as "00009", and the counter
    // ends at 9.
    setCounter(QStringLiteral("prot1"), 8);
    EntryDefaultsRecord defaults;
    defaults.accountCode = Goods;
    defaults.vatCode = QStringLiteral("22");
    // The stored defaults for Supplier are what fill the first row with Goods and code 22 once the
    // supplier is typed.
    StoreEntryDefaults(session, EntryDefaultsKind::PurchaseInvoice, Supplier, defaults);

    MCFA window(session);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Registrazione fattura acquisto"));
    // The registration date starts as a template with only the year filled in.
    EXPECT_EQ(Forms::DateFieldText(window.Text1), QStringLiteral("__/__/2024"));
    EXPECT_EQ(window.text4->text(), QStringLiteral("Fattura acquisto"));
    EXPECT_GT(window.Combo1->count(), 5);
    EXPECT_EQ(window.Combo1->currentIndex(), -1);

    // Left untouched, the registration date takes today's.
    leave(window.Text1);
    EXPECT_EQ(Forms::DateFieldText(window.Text1), QStringLiteral("20/03/2024"));
    // text2 refuses "x" with one beep and keeps "7".
    pressKey(window.text2, 0, QStringLiteral("7"));
    pressKey(window.text2, 0, QStringLiteral("x"));
    EXPECT_EQ(window.text2->text(), QStringLiteral("7"));
    EXPECT_EQ(dialogs().beeps(), 1);
    enter(window.text3);
    EXPECT_EQ(Forms::DateFieldText(window.text3), QStringLiteral("__/__/2024"));
    leave(window.text3);
    EXPECT_EQ(Forms::DateFieldText(window.text3), QStringLiteral("20/03/2024"));

    enter(window.TEXT7);
    EXPECT_EQ(window.TEXT7->text(), QStringLiteral("9"));
    leave(window.TEXT7);

    // The supplier brings its terms and its last invoice's first row.
    fill(window.text5, QStringLiteral("Rossi Srl"));
    EXPECT_EQ(window.Combo1->currentText(), QStringLiteral("Rimessa diretta 30/60 gg. f.m."));
    EXPECT_EQ(window.grid->controp[0]->text(), QStringLiteral("Merci c/acquisti"));
    EXPECT_EQ(window.grid->codiva[0]->text(), QStringLiteral("22"));

    // 10,25 at 10% gives 1,025, shown as 1,03, and the total becomes 10,25+1,03 = 11,28. A VAT
    // computed from its row is read-only.
    fill(window.grid->imponibile[0], QStringLiteral("10,25"));
    fill(window.grid->codiva[0], QStringLiteral("10"));
    EXPECT_EQ(window.grid->importoiva[0]->text(), QStringLiteral("1,03"));
    EXPECT_EQ(window.text6->text(), QStringLiteral("11,28"));
    EXPECT_TRUE(window.grid->importoiva[0]->isReadOnly());

    // A zero-rate code shows its description and empties the VAT.
    fill(window.grid->controp[1], QStringLiteral("Servizi"));
    fill(window.grid->imponibile[1], QStringLiteral("5"));
    // "ES" shows one box titled "CODICE IVA" and empties the VAT, so the total grows by the
    // taxable alone: 11,28+5 = 16,28.
    fill(window.grid->codiva[1], QStringLiteral("ES"));
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes()[0].title, QStringLiteral("CODICE IVA"));
    EXPECT_EQ(window.grid->importoiva[1]->text(), QString());
    EXPECT_EQ(window.text6->text(), QStringLiteral("16,28"));

    // The two rows post four journal lines and the terms write two dues.
    window.command1->click();
    ASSERT_EQ(journalLines().size(), 4);
    EXPECT_EQ(journalLines()[0].second.protocolNumber, QStringLiteral("00009"));
    EXPECT_EQ(supplierDues().size(), 2);
    EXPECT_EQ(counterValue(QStringLiteral("prot1")), 9);

    // Cleared for the next invoice; date and description stay.
    EXPECT_EQ(window.text5->text(), QString());
    EXPECT_EQ(window.TEXT7->text(), QString());
    EXPECT_EQ(window.grid->controp[0]->text(), QString());
    EXPECT_EQ(window.text6->text(), QString());
    EXPECT_EQ(window.Combo1->currentIndex(), -1);
    EXPECT_EQ(Forms::DateFieldText(window.Text1), QStringLiteral("20/03/2024"));
    EXPECT_EQ(window.text4->text(), QStringLiteral("Fattura acquisto"));
}

TEST_F(PurchaseWindowTest, WrongInputBeepsAndKeepsTheFocusWithoutWriting)
{
    MCFA window(session);
    const int beeps = dialogs().beeps();
    // Three refusals with one beep each: "Neri cliente" in the supplier and account fields, and
    // "ZZ" as a code; no box is shown.
    fill(window.text5, QStringLiteral("Neri cliente"));
    fill(window.grid->controp[0], QStringLiteral("Neri cliente"));
    fill(window.grid->codiva[0], QStringLiteral("ZZ"));
    EXPECT_EQ(dialogs().beeps(), beeps + 3);
    EXPECT_TRUE(dialogs().boxes().isEmpty());

    // "Verdi agente" is refused in neither field, so the beep count does not change.
    fill(window.text5, QStringLiteral("Verdi agente"));
    fill(window.grid->controp[0], QStringLiteral("Verdi agente"));
    EXPECT_EQ(dialogs().beeps(), beeps + 3);

    // Saving the incomplete document shows a box and writes no journal line.
    window.command1->click();
    ASSERT_FALSE(dialogs().boxes().isEmpty());
    EXPECT_TRUE(journalLines().isEmpty());
}

TEST_F(PurchaseWindowTest, RevisionWindowShowsTheInvoiceAndItsCloseBoxAsksFirst)
{
    VatDocument doc = invoice({{"Merci c/acquisti", 100, "22", 22}}, 122);
    const qint32 number = *SavePurchaseInvoice(session, doc, true).registrationNumber;

    // Constructing MCFA2 with a registration number opens it for revision, so its journal lines
    // leave the books at once.
    MCFA2 window(session, QString::number(number));
    ASSERT_TRUE(window.isLoaded());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Revisione fattura acquisto"));
    EXPECT_EQ(window.text5->text(), QStringLiteral("Rossi Srl"));
    EXPECT_EQ(window.grid->imponibile[0]->text(), QStringLiteral("100,00"));
    EXPECT_EQ(window.text6->text(), QStringLiteral("122,00"));
    EXPECT_TRUE(window.Check1->isChecked());
    EXPECT_TRUE(journalLines().isEmpty());

    // The close box asks (default No) and keeps the window in use.
    window.show();
    // The close event is sent directly; it is left unaccepted and one box with No as the default
    // is recorded, so the window stays visible.
    QCloseEvent close;
    QCoreApplication::sendEvent(&window, &close);
    EXPECT_FALSE(close.isAccepted());
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes()[0].defaultAnswer, Ui::Answer::No);

    // 200 plus 22% gives 244; the save posts three lines and ends the dialog as Accepted.
    fill(window.grid->imponibile[0], QStringLiteral("200"));
    fill(window.grid->codiva[0], QStringLiteral("22"));
    EXPECT_EQ(window.text6->text(), QStringLiteral("244,00"));
    window.command1->click();
    ASSERT_EQ(journalLines().size(), 3);
    EXPECT_EQ(totals(Supplier).credit, 244);
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

// A registered VAT that is not what its row's taxable and code give was typed
// by hand: revised, it stands as registered (the taxable left again, the
// save) until the row's code is left again.
TEST_F(PurchaseWindowTest, ARevisionKeepsAVatTypedByHandUntilItsCodeIsLeft)
{
    // Row 0's 21,99 is not 22% of 100, while row 1's 11 is 22% of 50, so only row 0 counts as
    // typed by hand.
    VatDocument doc = invoice({{"Merci c/acquisti", 100, "22", 21.99}, {"Servizi", 50, "22", 11}},
                              182.99);
    const qint32 number = *SavePurchaseInvoice(session, doc, true).registrationNumber;

    MCFA2 window(session, QString::number(number));
    ASSERT_TRUE(window.isLoaded());
    EXPECT_FALSE(window.grid->importoiva[0]->isReadOnly());
    EXPECT_TRUE(window.grid->importoiva[1]->isReadOnly());
    // Refilled taxables recompute only row 1, to 60×22% = 13,20. Row 0 keeps 21,99, so VAT is
    // 21,99+13,20 = 35,19 in one record for code 22, and the supplier's credit is 100+60+35,19 =
    // 195,19.
    fill(window.grid->imponibile[0], QStringLiteral("100"));
    fill(window.grid->imponibile[1], QStringLiteral("60"));
    EXPECT_EQ(window.grid->importoiva[0]->text(), QStringLiteral("21,99"));
    EXPECT_EQ(window.grid->importoiva[1]->text(), QStringLiteral("13,20"));
    window.command1->click();
    ASSERT_EQ(vatRecords().size(), 1);
    EXPECT_DOUBLE_EQ(vatRecords()[0].vat, 35.19);
    EXPECT_DOUBLE_EQ(totals(Supplier).credit, 195.19);

    MCFA2 again(session, journalLines().first().second.registrationNumber);
    ASSERT_TRUE(again.isLoaded());
    // Leaving the code replaces the hand-typed VAT with 22% of 100.
    fill(again.grid->codiva[0], QStringLiteral("22"));
    EXPECT_EQ(again.grid->importoiva[0]->text(), QStringLiteral("22,00"));
}

// No handler runs on a window that is closing: a refused value in a field
// that has the focus neither beeps nor keeps the window.
TEST_F(PurchaseWindowTest, WindowsCloseWithARefusedValueInTheFocusedField)
{
    {
        // The window lives on the heap so it can be deleted while the focused field holds a
        // refused value. processEvents then delivers any queued focus events, and any beep from
        // them would show in the count.
        auto *window = new MCFA(session);
        window->show();
        window->grid->controp[0]->setFocus();
        window->grid->controp[0]->setText(QStringLiteral("Conto inesistente"));
        const int beeps = dialogs().beeps();
        window->command4->click();
        delete window;
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs().beeps(), beeps);
    }
    VatDocument doc = invoice({{"Merci c/acquisti", 100, "22", 22}}, 122);
    const qint32 number = *SavePurchaseInvoice(session, doc, true).registrationNumber;
    {
        auto *window = new MCFA2(session, QString::number(number));
        window->show();
        window->text5->setFocus();
        window->text5->setText(QStringLiteral("Neri cliente"));
        const int beeps = dialogs().beeps();
        window->command4->click();
        delete window;
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs().beeps(), beeps);
        EXPECT_TRUE(dialogs().boxes().isEmpty());
    }
}

// A date typed into a date field stays when the field is entered again and
// left: the template shows only in an empty field, and the document date is
// never replaced by the registration date behind the user's back.
TEST_F(PurchaseWindowTest, TypedDatesStayWhenTheirFieldsAreEnteredAgain)
{
    for (const bool creditNote : {false, true}) {
        SCOPED_TRACE(creditNote ? "mcca" : "MCFA");
        std::unique_ptr<MCFA> window;
        if (creditNote)
            window = std::make_unique<mcca>(session);
        else
            window = std::make_unique<MCFA>(session);
        // The registration date is filled here; an emptied document date takes it later.
        leave(window->Text1);
        fill(window->text2, QStringLiteral("12"));

        std::vector<std::pair<QLineEdit *, QString>> dates{
            {window->text3, QStringLiteral("05/03/2024")}};
        if (creditNote)
            dates.push_back({window->form->referenceDate, QStringLiteral("10/02/2024")});
        for (const auto &[field, date] : dates) {
            enter(field);
            EXPECT_EQ(Forms::DateFieldText(field), QStringLiteral("__/__/2024"));
            field->setText(date);
            leave(field);
            // Entering and leaving the field twice more shows that the typed date survives
            // repeated focus changes.
            for (int again = 0; again < 2; ++again) {
                enter(field);
                EXPECT_EQ(Forms::DateFieldText(field), date);
                leave(field);
                EXPECT_EQ(Forms::DateFieldText(field), date);
            }
        }
        // An emptied document date shows the template again and, left
        // untouched, takes the registration date.
        window->text3->clear();
        enter(window->text3);
        EXPECT_EQ(Forms::DateFieldText(window->text3), QStringLiteral("__/__/2024"));
        leave(window->text3);
        EXPECT_EQ(Forms::DateFieldText(window->text3), QStringLiteral("20/03/2024"));
        EXPECT_TRUE(dialogs().boxes().isEmpty());
    }
}

// Once a due date of the document is paid, the revision window keeps all of
// them: the box unticked and disabled, the user told when it opens, and a
// save writes none of them again.
TEST_F(PurchaseWindowTest, RevisionOfADocumentWithAPaidDueDateKeepsItsDueDates)
{
    for (const bool creditNote : {false, true}) {
        SCOPED_TRACE(creditNote ? "mcca2" : "MCFA2");
        // Boxes are cleared on each round, so the count of one below refers to this round only.
        dialogs().clear();
        VatDocument doc = invoice({{"Merci c/acquisti", 1000, "22", 220}}, 1220);
        std::optional<qint32> number;
        if (creditNote) {
            doc.header.documentNumber = QStringLiteral("12");
            doc.header.protocolNumber = QStringLiteral("2");
            doc.header.referenceNumber = QStringLiteral("77");
            doc.header.referenceDate = QStringLiteral("10/02/2024");
            number = SaveSupplierCreditNote(session, doc).registrationNumber;
        } else {
            number = SavePurchaseInvoice(session, doc, true).registrationNumber;
        }
        ASSERT_TRUE(number);
        {
            Isam::File file;
            ASSERT_EQ(OpenSupplierDueFile(session, file), Isam::StatusOk);
            file.beforeFirst(Isam::PrimaryKey);
            SupplierDueRecord due;
            QString key;
            // The document's first instalment (a credit note's is negative).
            do {
                ASSERT_EQ(ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next,
                                     QString(), due, &key),
                          Isam::StatusOk);
            } while (!due.isOpen() || (due.amount < 0) != creditNote);
            due.paymentDate = QStringLiteral("20240410");
            ASSERT_EQ(WriteRecord(file, key, due, Isam::PutMode::Update), Isam::StatusOk);
            CloseSupplierDueFile(session, file);
        }
        // The snapshot is taken before the window opens and is compared field by field after the
        // save.
        const QList<SupplierDueRecord> dues = supplierDues();

        std::unique_ptr<MCFA2> window;
        if (creditNote)
            window = std::make_unique<mcca2>(session, QString::number(*number));
        else
            window = std::make_unique<MCFA2>(session, QString::number(*number));
        ASSERT_TRUE(window->isLoaded());
        // A paid due leaves Check1 unticked and disabled, and opening deletes no due.
        EXPECT_FALSE(window->Check1->isChecked());
        EXPECT_FALSE(window->Check1->isEnabled());
        EXPECT_EQ(supplierDues().size(), dues.size());
        window->show();
        // The notice shows only once the window is shown and events are processed; its text names
        // the paid due and "Variazione scadenzario".
        QCoreApplication::processEvents();
        ASSERT_EQ(dialogs().boxes().size(), 1);
        EXPECT_TRUE(dialogs().boxes()[0].text.contains(QStringLiteral("già pagata")));
        EXPECT_TRUE(dialogs().boxes()[0].text.contains(QStringLiteral("Variazione scadenzario")));

        window->command1->click();
        EXPECT_EQ(window->result(), QDialog::Accepted);
        EXPECT_FALSE(journalLines().isEmpty());
        const QList<SupplierDueRecord> after = supplierDues();
        ASSERT_EQ(after.size(), dues.size());
        for (int i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].dueDate, dues[i].dueDate);
            EXPECT_EQ(after[i].paymentDate, dues[i].paymentDate);
            EXPECT_DOUBLE_EQ(after[i].amount, dues[i].amount);
        }
        // The save adds no box to the notice.
        EXPECT_EQ(dialogs().boxes().size(), 1);
    }
}

TEST_F(PurchaseWindowTest, FieldsKeepTheirLengthAndDropControlCharacters)
{
    MCFA window(session);
    window.text4->clear();
    // The tab and U+202E are dropped and the text is cut to its first 23 characters.
    window.text4->insert(QStringLiteral("Fattura\tmarzo\u202E 2024 con una descrizione lunga"));
    EXPECT_EQ(window.text4->text(), QStringLiteral("Fatturamarzo 2024 con u"));
    window.grid->controp[0]->insert(QStringLiteral("Merci\nc/acquisti"));
    EXPECT_EQ(window.grid->controp[0]->text(), QStringLiteral("Mercic/acquisti"));
    // These lengths cap what a user can type in each field, whatever the posting would accept.
    EXPECT_EQ(window.text2->maxLength(), 6);
    EXPECT_EQ(window.TEXT7->maxLength(), 5);
    EXPECT_EQ(window.text5->maxLength(), 30);
    EXPECT_EQ(window.grid->codiva[0]->maxLength(), 2);
}

// The date field warns as soon as it is left; the posting itself is refused,
// as nothing enters a month the register holds for good. The month after posts.
TEST_F(PurchaseWindowTest, AMonthPrintedInThePurchaseRegisterWarnsThenRefusesThePosting)
{
    // The "regia1" counter set to "03" marks the purchase register printed through March, as the
    // box text below states.
    ASSERT_EQ(WriteRecord(session.counterFile, QStringLiteral("regia1"),
                          CounterRecord{0, QStringLiteral("03")}, Isam::PutMode::Write),
              Isam::StatusOk);
    MCFA window(session);
    fill(window.Text1, QStringLiteral("15/03/2024"));
    // The warning is already recorded once the protocol field has been entered and left after the
    // date.
    enter(window.TEXT7);
    leave(window.TEXT7);
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes()[0].text,
              QStringLiteral("Il registro iva acquisti è stato stampato al mese di Marzo"));
    EXPECT_EQ(dialogs().boxes()[0].title, QStringLiteral("ATTENZIONE"));

    fill(window.text5, QStringLiteral("Bianchi Spa"));
    fill(window.grid->controp[0], QStringLiteral("Servizi"));
    fill(window.grid->imponibile[0], QStringLiteral("100"));
    fill(window.grid->codiva[0], QStringLiteral("22"));
    window.command1->click();
    EXPECT_TRUE(journalLines().isEmpty());
    // The refusal repeats the warning and adds, after "\r", that the registration was not made.
    EXPECT_TRUE(dialogs().boxes().last().text.startsWith(
        QStringLiteral("Il registro iva acquisti è stato stampato al mese di Marzo\r"
                       "La registrazione non è stata effettuata")))
        << dialogs().boxes().last().text.toStdString();

    // An April date posts three lines, and the VAT record takes month "04".
    fill(window.Text1, QStringLiteral("01/04/2024"));
    window.command1->click();
    EXPECT_EQ(journalLines().size(), 3);
    EXPECT_EQ(vatRecords().value(0).month, QStringLiteral("04"));
}

// The total is the rows' sum, shown whole in a field wide enough for it, and
// the posting takes that sum, never the shown text: a document of ten billion
// and more balances.
TEST_F(PurchaseWindowTest, ALargeTotalIsShownWholeAndPostedFromTheRows)
{
    MCFA window(session);
    fill(window.Text1, QStringLiteral("20/03/2024"));
    fill(window.text2, QStringLiteral("7"));
    fill(window.text3, QStringLiteral("20/03/2024"));
    fill(window.TEXT7, QStringLiteral("9"));
    fill(window.text5, QStringLiteral("Rossi Srl"));
    fill(window.grid->controp[0], QStringLiteral("Merci c/acquisti"));
    fill(window.grid->imponibile[0], QStringLiteral("9.999.999.999,99"));
    fill(window.grid->codiva[0], QStringLiteral("22"));
    EXPECT_EQ(window.grid->importoiva[0]->text(), QStringLiteral("2.200.000.000,00"));
    EXPECT_EQ(window.text6->text(), QStringLiteral("12.199.999.999,99"));
    // The header total equals the literal exactly, so the document keeps the sum of its rows
    // rather than a value parsed back from the shown text.
    EXPECT_EQ(window.form->document().header.total, 12199999999.99);
    // The total field is checked as wide enough for the widest total text.
    EXPECT_TRUE(ShowsWhole(window.text6, WidestTotalText()));

    window.command1->click();
    // No box titled "SBILANCIO" may appear while posting the large document.
    for (const ShownBox &box : dialogs().boxes())
        EXPECT_NE(box.title, QStringLiteral("SBILANCIO")) << box.text.toStdString();
    double supplierCredit = 0;
    // The largest credit on any line is the supplier's, and it must equal the whole total.
    for (const auto &[key, line] : journalLines())
        supplierCredit = std::max(supplierCredit, line.credit);
    EXPECT_EQ(supplierCredit, 12199999999.99);
}

} // namespace
