#include "purchasefixture.h"

#include "core/memories.h"
#include "documents/documentform.h"
#include "forms/datefield.h"
#include "purchases/MCFA.h"
#include "purchases/MCFA2.h"
#include "purchases/purchaseinvoice.h"
#include "support/fieldevents.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace Documents;
using namespace Purchases;

namespace {

using PurchaseWindowTest = PurchaseTest;

TEST_F(PurchaseWindowTest, InvoiceTypedThroughTheControlsIsPostedAndTheWindowCleared)
{
    setCounter(QStringLiteral("prot1"), 8);
    EntryDefaultsRecord defaults;
    defaults.accountCode = Goods;
    defaults.vatCode = QStringLiteral("22");
    StoreEntryDefaults(session, EntryDefaultsKind::PurchaseInvoice, Supplier, defaults);

    MCFA window(session);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Registrazione fattura acquisto"));
    EXPECT_EQ(Forms::DateFieldText(window.Text1), QStringLiteral("__/__/2024"));
    EXPECT_EQ(window.text4->text(), QStringLiteral("Fattura acquisto"));
    EXPECT_GT(window.Combo1->count(), 5);
    EXPECT_EQ(window.Combo1->currentIndex(), -1);

    // Left untouched, the registration date takes today's.
    leave(window.Text1);
    EXPECT_EQ(Forms::DateFieldText(window.Text1), QStringLiteral("20/03/2024"));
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

    fill(window.grid->imponibile[0], QStringLiteral("10,25"));
    fill(window.grid->codiva[0], QStringLiteral("10"));
    EXPECT_EQ(window.grid->importoiva[0]->text(), QStringLiteral("1,03"));
    EXPECT_EQ(window.text6->text(), QStringLiteral("11,28"));
    EXPECT_TRUE(window.grid->importoiva[0]->isReadOnly());

    // A zero-rate code shows its description and empties the VAT.
    fill(window.grid->controp[1], QStringLiteral("Servizi"));
    fill(window.grid->imponibile[1], QStringLiteral("5"));
    fill(window.grid->codiva[1], QStringLiteral("ES"));
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes()[0].title, QStringLiteral("CODICE IVA"));
    EXPECT_EQ(window.grid->importoiva[1]->text(), QString());
    EXPECT_EQ(window.text6->text(), QStringLiteral("16,28"));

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
    fill(window.text5, QStringLiteral("Neri cliente"));
    fill(window.grid->controp[0], QStringLiteral("Neri cliente"));
    fill(window.grid->codiva[0], QStringLiteral("ZZ"));
    EXPECT_EQ(dialogs().beeps(), beeps + 3);
    EXPECT_TRUE(dialogs().boxes().isEmpty());

    fill(window.text5, QStringLiteral("Verdi agente"));
    fill(window.grid->controp[0], QStringLiteral("Verdi agente"));
    EXPECT_EQ(dialogs().beeps(), beeps + 3);

    window.command1->click();
    ASSERT_FALSE(dialogs().boxes().isEmpty());
    EXPECT_TRUE(journalLines().isEmpty());
}

TEST_F(PurchaseWindowTest, RevisionWindowShowsTheInvoiceAndItsCloseBoxAsksFirst)
{
    VatDocument doc = invoice({{"Merci c/acquisti", 100, "22", 22}}, 122);
    const qint32 number = *SavePurchaseInvoice(session, doc, true).registrationNumber;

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
    QCloseEvent close;
    QCoreApplication::sendEvent(&window, &close);
    EXPECT_FALSE(close.isAccepted());
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes()[0].defaultAnswer, Ui::Answer::No);

    fill(window.grid->imponibile[0], QStringLiteral("200"));
    fill(window.grid->codiva[0], QStringLiteral("22"));
    EXPECT_EQ(window.text6->text(), QStringLiteral("244,00"));
    window.command1->click();
    ASSERT_EQ(journalLines().size(), 3);
    EXPECT_EQ(totals(Supplier).credit, 244);
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

// No handler runs on a window that is closing: a refused value in a field
// that has the focus neither beeps nor keeps the window.
TEST_F(PurchaseWindowTest, WindowsCloseWithARefusedValueInTheFocusedField)
{
    {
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

TEST_F(PurchaseWindowTest, FieldsKeepTheirLengthAndDropControlCharacters)
{
    MCFA window(session);
    window.text4->clear();
    window.text4->insert(QStringLiteral("Fattura\tmarzo\u202E 2024 con una descrizione lunga"));
    EXPECT_EQ(window.text4->text(), QStringLiteral("Fatturamarzo 2024 con u"));
    window.grid->controp[0]->insert(QStringLiteral("Merci\nc/acquisti"));
    EXPECT_EQ(window.grid->controp[0]->text(), QStringLiteral("Mercic/acquisti"));
    EXPECT_EQ(window.text2->maxLength(), 6);
    EXPECT_EQ(window.TEXT7->maxLength(), 5);
    EXPECT_EQ(window.text5->maxLength(), 30);
    EXPECT_EQ(window.grid->codiva[0]->maxLength(), 2);
}

// The date field warns as soon as it is left; the posting itself is refused,
// as nothing enters a month the register holds for good. The month after posts.
TEST_F(PurchaseWindowTest, AMonthPrintedInThePurchaseRegisterWarnsThenRefusesThePosting)
{
    ASSERT_EQ(WriteRecord(session.counterFile, QStringLiteral("regia1"),
                          CounterRecord{0, QStringLiteral("03")}, Isam::PutMode::Write),
              Isam::StatusOk);
    MCFA window(session);
    fill(window.Text1, QStringLiteral("15/03/2024"));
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
    EXPECT_TRUE(dialogs().boxes().last().text.startsWith(
        QStringLiteral("Il registro iva acquisti è stato stampato al mese di Marzo\r"
                       "La registrazione non è stata effettuata")))
        << dialogs().boxes().last().text.toStdString();

    fill(window.Text1, QStringLiteral("01/04/2024"));
    window.command1->click();
    EXPECT_EQ(journalLines().size(), 3);
    EXPECT_EQ(vatRecords().value(0).month, QStringLiteral("04"));
}

} // namespace
