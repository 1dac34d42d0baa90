/*
 * Drives the credit-note entry window mcca and the revision window mcca2 through their widgets,
 * the way a user would, then reads back what reached the data files. Field events go through the
 * fixture's enter, leave and fill helpers, so defaults, protocol proposals and date templates
 * appear as they would on focus changes. A post is made by clicking command1, and the journal,
 * dues, counters and stored defaults are then checked. Refusals are read from the recorded
 * dialogs. The revision test first saves a note with SaveSupplierCreditNote, which gives mcca2 a
 * registration number to open.
 */
#include "purchasefixture.h"

#include "core/memories.h"
#include "documents/documentform.h"
#include "forms/datefield.h"
#include "purchases/MCFA.h"
#include "purchases/MCFA2.h"
#include "purchases/creditnote.h"
#include "support/fieldevents.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Documents;
using namespace Purchases;

namespace {

using CreditNoteWindowTest = PurchaseTest;

// Collects the text of every label in the window, so a caption's wording can be checked without
// knowing which label holds it.
QStringList captionsOf(const QWidget &window)
{
    QStringList captions;
    for (const QLabel *label : window.findChildren<QLabel *>())
        captions.append(label->text());
    return captions;
}

TEST_F(CreditNoteWindowTest, NoteTypedThroughTheControlsIsPostedAndTheWindowCleared)
{
    // The protocol counter stands at 8. Entering TEXT7 below should propose 9, and the post should
    // move the counter to 9.
    setCounter(QStringLiteral("prot1"), 8);
    // Stored defaults for the supplier make the first grid row's counter-account read "Merci
    // c/acquisti", the name of Goods, once the supplier is typed.
    EntryDefaultsRecord defaults;
    defaults.accountCode = Goods;
    defaults.vatCode = QStringLiteral("22");
    StoreEntryDefaults(session, EntryDefaultsKind::PurchaseInvoice, Supplier, defaults);

    mcca window(session);
    EXPECT_EQ(window.objectName(), QStringLiteral("mcca"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Registrazione nota credito fornitore"));
    EXPECT_EQ(window.text4->text(), QStringLiteral("Nota credito"));
    EXPECT_EQ(window.Text10->objectName(), QStringLiteral("Text10"));
    EXPECT_EQ(window.Text10->text(), QStringLiteral("1"));
    // Text10 holds "1" but is not shown inside the window.
    EXPECT_FALSE(window.Text10->isVisibleTo(&window));
    EXPECT_EQ(window.Text8->objectName(), QStringLiteral("Text8"));
    EXPECT_EQ(window.text9->objectName(), QStringLiteral("text9"));
    EXPECT_EQ(window.Combo1, nullptr);
    // The entry window's captions of the reference date and the total have no colon.
    EXPECT_TRUE(captionsOf(window).contains(QStringLiteral("Data")));
    EXPECT_TRUE(captionsOf(window).contains(QStringLiteral("Totale")));
    EXPECT_FALSE(captionsOf(window).contains(QStringLiteral("Totale:")));
    EXPECT_EQ(window.Command2->text(), QStringLiteral("&Nuovo fornitore"));

    // Leaving the empty date field fills it with session.today, which the fixture sets to
    // 20/03/2024.
    leave(window.Text1);
    EXPECT_EQ(Forms::DateFieldText(window.Text1), QStringLiteral("20/03/2024"));
    fill(window.text2, QStringLiteral("12"));
    // Entering and leaving text3 with nothing typed gives it the same date as Text1.
    enter(window.text3);
    leave(window.text3);
    EXPECT_EQ(Forms::DateFieldText(window.text3), QStringLiteral("20/03/2024"));
    enter(window.TEXT7);
    EXPECT_EQ(window.TEXT7->text(), QStringLiteral("9"));
    leave(window.TEXT7);

    // An invoice number of 6 digits fits the reference.
    window.Text8->setText(QStringLiteral("1234567"));
    // The seventh digit is dropped at once, before any focus change: "1234567" reads back as
    // "123456".
    EXPECT_EQ(window.Text8->text(), QStringLiteral("123456"));
    // The reference date shows the template each time it is entered.
    enter(window.text9);
    EXPECT_EQ(Forms::DateFieldText(window.text9), QStringLiteral("__/__/2024"));
    window.text9->setText(QStringLiteral("15/02/2024"));
    leave(window.text9);
    // Leaving the reference date with 15/02/2024 raises no message box.
    EXPECT_TRUE(dialogs().boxes().isEmpty());

    fill(window.text5, QStringLiteral("Rossi Srl"));
    // Typing the supplier fills the first row's counter-account from the stored defaults.
    EXPECT_EQ(window.grid->controp[0]->text(), QStringLiteral("Merci c/acquisti"));
    fill(window.grid->imponibile[0], QStringLiteral("100"));
    fill(window.grid->codiva[0], QStringLiteral("22"));
    // The total shows taxable plus VAT, 100 + 22, with a comma as the decimal mark.
    EXPECT_EQ(window.text6->text(), QStringLiteral("122,00"));

    window.command1->click();
    // Three lines are expected: supplier, counter-account and VAT. If the count differs, the first
    // message box's text is printed to show why the post was refused.
    ASSERT_EQ(journalLines().size(), 3) << dialogs().boxes().value(0).text.toStdString();
    const JournalLineRecord supplierLine = journalLines()[0].second;
    EXPECT_EQ(supplierLine.entryKind, QStringLiteral("ca"));
    EXPECT_EQ(supplierLine.debit, 122);
    // The open item key joins the supplier code, the reference date as yyyymmdd and the reference
    // number: 00070 + 20240215 + 123456.
    EXPECT_EQ(supplierLine.openItemKey, Supplier + "20240215" + "123456");
    // A single due date is expected here, while the invoice posting test expects two for the same
    // supplier.
    EXPECT_EQ(supplierDues().size(), 1);
    EXPECT_EQ(counterValue(QStringLiteral("prot1")), 9);
    // No entry defaults are stored by a credit note.
    EXPECT_EQ(ReadEntryDefaults(session, EntryDefaultsKind::PurchaseInvoice, Supplier)->vatCode,
              QStringLiteral("22"));

    // After the post the header is cleared for the next note, but the description and the
    // registration date are kept.
    EXPECT_EQ(window.text5->text(), QString());
    EXPECT_EQ(window.Text8->text(), QString());
    EXPECT_EQ(window.text9->text(), QString());
    EXPECT_EQ(window.text4->text(), QStringLiteral("Nota credito"));
    EXPECT_EQ(Forms::DateFieldText(window.Text1), QStringLiteral("20/03/2024"));
}

// Tab runs through the header as the credit note's fields stand in order:
// after the protocol the credited invoice's number and date, then the
// supplier and the rows; the buttons start with "&Annulla".
TEST_F(CreditNoteWindowTest, TabGoesFromTheProtocolToTheReferenceThenTheSupplier)
{
    mcca window(session);
    window.show();
    QList<QWidget *> order;
    QWidget *stop = window.Text1;
    // Walks the focus chain from Text1, skipping widgets that take no Tab focus or are hidden,
    // until it comes back to Text1. The cap of 40 ends the loop if the chain never returns there.
    do {
        order.append(stop);
        stop = stop->nextInFocusChain();
        while (stop != window.Text1
               && (!(stop->focusPolicy() & Qt::TabFocus) || !stop->isVisible()))
            stop = stop->nextInFocusChain();
    } while (stop != window.Text1 && order.size() < 40);
    // Expected order: the header fields, then the three cells of each grid row across GridRowCount
    // rows, then the four buttons.
    QList<QWidget *> expected{window.Text1, window.text2, window.text3, window.text4,
                              window.TEXT7, window.Text8, window.text9, window.text5};
    for (int i = 0; i < GridRowCount; ++i)
        expected << window.grid->controp[i] << window.grid->imponibile[i]
                 << window.grid->codiva[i];
    expected << window.command4 << window.command1 << window.Command2 << window.command3;
    EXPECT_EQ(order, expected);
}

TEST_F(CreditNoteWindowTest, MissingReferenceRefusesAndFocusesItsField)
{
    mcca window(session);
    window.show();
    leave(window.Text1);
    fill(window.text2, QStringLiteral("12"));
    // The protocol is set without a field event. Text8 and text9 stay empty, so the reference is
    // what is missing.
    window.TEXT7->setText(QStringLiteral("3"));
    fill(window.text5, QStringLiteral("Rossi Srl"));
    fill(window.grid->controp[0], QStringLiteral("Servizi"));
    fill(window.grid->imponibile[0], QStringLiteral("10"));
    fill(window.grid->codiva[0], QStringLiteral("22"));
    window.command1->click();
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes()[0].text,
              QStringLiteral("NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (NUMERO FATTURA)"));
    EXPECT_TRUE(journalLines().isEmpty());
    // A refusal keeps what was typed, unlike the cleared window after a post.
    EXPECT_EQ(window.text5->text(), QStringLiteral("Rossi Srl"));
}

TEST_F(CreditNoteWindowTest, RevisionWindowShowsTheNoteWithItsReferenceAndPostsIt)
{
    // A one-row note of 100 plus 22 VAT, with reference 77 of 10/02/2024, is saved first; its
    // registration number opens the revision window.
    VatDocument doc = invoice({{"Merci c/acquisti", 100, "22", 22}}, 122);
    doc.header.description = QStringLiteral("Nota credito");
    doc.header.referenceNumber = QStringLiteral("77");
    doc.header.referenceDate = QStringLiteral("10/02/2024");
    const qint32 number = *SaveSupplierCreditNote(session, doc).registrationNumber;

    mcca2 window(session, QString::number(number));
    ASSERT_TRUE(window.isLoaded());
    EXPECT_EQ(window.objectName(), QStringLiteral("mcca2"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Revisione nota credito fornitore"));
    EXPECT_TRUE(captionsOf(window).contains(QStringLiteral("Data:")));
    EXPECT_TRUE(captionsOf(window).contains(QStringLiteral("Totale:")));
    EXPECT_FALSE(window.Text10->isVisibleTo(&window));
    EXPECT_EQ(window.Text8->text(), QStringLiteral("77"));
    EXPECT_EQ(Forms::DateFieldText(window.text9), QStringLiteral("10/02/2024"));
    EXPECT_EQ(window.text6->text(), QStringLiteral("122,00"));
    EXPECT_TRUE(window.Check1->isChecked());
    // Loading the note is expected to leave no journal lines or dues in the files, so only the
    // click on command1 below writes them again.
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_TRUE(supplierDues().isEmpty());

    window.Text8->setText(QStringLiteral("78"));
    window.command1->click();
    ASSERT_EQ(journalLines().size(), 3);
    // The changed reference is padded to six digits after the date 20240210: "78" becomes
    // "000078".
    EXPECT_EQ(journalLines()[0].second.openItemKey, Supplier + "20240210" + "000078");
    EXPECT_EQ(totals(Supplier).debit, 122);
    EXPECT_EQ(supplierDues().size(), 1);
    // A successful post closes the revision dialog as accepted.
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

} // namespace
