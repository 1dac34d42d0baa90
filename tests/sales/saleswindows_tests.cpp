/*
 * Drives the sales entry and revision windows through their own controls on top of the SalesTest
 * fixture, whose session, scripted dialogs and journal and due readers are the state every test
 * reads back. The entry tests type with the fill, enter, leave and pressKey helpers and save with
 * command1. They then check the posted journal lines and which fields the window cleared or kept
 * for the next document. The revision tests first store a document with SaveSalesDocument and open
 * it by its registration number as text. Some of them mark a due date collected straight in the
 * customer due file, and then check what loading, saving or closing writes. One test checks that
 * no visible caption or field lies over another.
 */
#include "salesfixture.h"

#include "core/memories.h"
#include "documents/documentform.h"
#include "forms/datefield.h"
#include "sales/salesentrywindow.h"
#include "sales/salesrevisionwindow.h"
#include "support/fieldevents.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <vector>

using namespace Documents;
using namespace Sales;

namespace {

using SalesWindowTest = SalesTest;

TEST_F(SalesWindowTest, InvoiceTypedThroughTheControlsIsPostedAndTheWindowCleared)
{
    // The account and VAT code stored here for Alfa are what row 0 is expected to be proposed with
    // once the customer field is left.
    EntryDefaultsRecord defaults;
    defaults.accountCode = Goods;
    defaults.vatCode = QStringLiteral("22");
    StoreEntryDefaults(session, EntryDefaultsKind::SalesInvoice, Alfa, defaults);

    mcfv window(session);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Registrazione fattura vendita"));
    EXPECT_EQ(window.findChild<QLineEdit *>(QStringLiteral("TEXT7")), window.TEXT7);
    EXPECT_EQ(window.TEXT7->text(), QStringLiteral("1"));
    EXPECT_EQ(window.text4->text(), QStringLiteral("Fattura vendita"));
    // An untouched date field shows a template with only the year filled in; leaving it completes
    // the whole date.
    EXPECT_EQ(Forms::DateFieldText(window.Text1), QStringLiteral("__/__/2024"));

    leave(window.Text1);
    EXPECT_EQ(Forms::DateFieldText(window.Text1), QStringLiteral("20/03/2024"));
    // One register digit, 1 to 9; an emptied register becomes "1".
    EXPECT_EQ(window.TEXT7->maxLength(), 1);
    window.TEXT7->clear();
    // A zero and a letter are each refused key by key, so the field stays empty and the beep count
    // reaches two.
    pressKey(window.TEXT7, 0, QStringLiteral("0"));
    pressKey(window.TEXT7, 0, QStringLiteral("a"));
    EXPECT_EQ(window.TEXT7->text(), QString());
    EXPECT_EQ(dialogs().beeps(), 2);
    // Leaving the register field empty puts the default "1" back.
    leave(window.TEXT7);
    EXPECT_EQ(window.TEXT7->text(), QStringLiteral("1"));
    EXPECT_EQ(window.text2->maxLength(), 5);
    fill(window.text2, QStringLiteral("12"));
    // Leaving the number copies the registration date into the document date.
    EXPECT_EQ(Forms::DateFieldText(window.text3), QStringLiteral("20/03/2024"));

    // Leaving the customer proposes row 0 and computes its VAT and the total.
    window.grid->imponibile[0]->setText(QStringLiteral("100,00"));
    // With a taxable amount of 100,00 at code 22, the VAT comes to 22,00 and the total to 100 + 22
    // = 122,00.
    fill(window.text5, QStringLiteral("Alfa Srl"));
    EXPECT_EQ(window.grid->controp[0]->text(), QStringLiteral("Merci c/vendite"));
    EXPECT_EQ(window.grid->codiva[0]->text(), QStringLiteral("22"));
    EXPECT_EQ(window.grid->importoiva[0]->text(), QStringLiteral("22,00"));
    EXPECT_EQ(window.text6->text(), QStringLiteral("122,00"));

    window.command1->click();
    // The streamed text is printed only when the assertion fails; value(0) yields an empty box
    // when none was shown, so a refused save still reports its reason.
    ASSERT_EQ(journalLines().size(), 3) << dialogs().boxes().value(0).text.toStdString();
    // The document date is stored as yyyymmdd, so 20/03/2024 copied from the registration date
    // becomes 20240320.
    EXPECT_EQ(journalLines()[0].second.documentDate, QStringLiteral("20240320"));
    EXPECT_EQ(window.text2->text(), QString());
    EXPECT_EQ(window.text5->text(), QString());
    EXPECT_EQ(window.grid->controp[0]->text(), QString());
    // After a post the document fields and rows are emptied and the VAT amount stays read-only,
    // while the description and the register are kept for the next invoice.
    EXPECT_TRUE(window.grid->importoiva[0]->isReadOnly());
    EXPECT_EQ(window.text4->text(), QStringLiteral("Fattura vendita"));
    EXPECT_EQ(window.TEXT7->text(), QStringLiteral("1"));

    // The number is now taken in register 1.
    fill(window.text2, QStringLiteral("12"));
    // The duplicate is refused as soon as the number is filled in, before any save, with an error
    // box.
    ASSERT_FALSE(dialogs().boxes().isEmpty());
    EXPECT_EQ(dialogs().boxes().last().text, QStringLiteral("Fattura già registrata"));
    EXPECT_EQ(dialogs().boxes().last().title, QStringLiteral("Errore"));
}

TEST_F(SalesWindowTest, CreditNoteNeedsItsReferenceAndIsClearedWithIt)
{
    // In this window TEXT7 holds the credited invoice's number and Text8 its date, while text9 is
    // the one-digit field that goes back to "1" after a save.
    mccv window(session);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Registrazione nota credito cliente"));
    EXPECT_EQ(window.findChild<QLineEdit *>(QStringLiteral("text9")), window.text9);
    EXPECT_EQ(window.findChild<QLineEdit *>(QStringLiteral("TEXT7")), window.TEXT7);
    EXPECT_EQ(window.findChild<QLineEdit *>(QStringLiteral("Text8")), window.Text8);
    EXPECT_EQ(window.text9->maxLength(), 1);
    EXPECT_EQ(window.text4->text(), QStringLiteral("Nota credito"));

    fill(window.Text1, QStringLiteral("15/03/2024"));
    fill(window.text2, QStringLiteral("20"));
    // A minus sign is refused like any other non-digit key, with one beep.
    pressKey(window.TEXT7, 0, QStringLiteral("-"));
    EXPECT_EQ(dialogs().beeps(), 1);
    fill(window.TEXT7, QStringLiteral("5"));
    // Untouched, the reference date is refused and keeps the focus.
    enter(window.Text8);
    EXPECT_EQ(Forms::DateFieldText(window.Text8), QStringLiteral("__/__/2024"));
    leave(window.Text8);
    EXPECT_EQ(dialogs().boxes().last().text, QStringLiteral("La data inserita non è valida"));
    window.Text8->setText(QStringLiteral("01/03/2024"));
    fill(window.text5, QStringLiteral("Alfa Srl"));
    window.grid->controp[0]->setText(QStringLiteral("Merci c/vendite"));
    window.grid->imponibile[0]->setText(QStringLiteral("100,00"));
    // VAT and total are computed when the VAT code is filled: 100 + 22 = 122,00.
    fill(window.grid->codiva[0], QStringLiteral("22"));
    EXPECT_EQ(window.text6->text(), QStringLiteral("122,00"));

    window.command1->click();
    const auto lines = journalLines();
    ASSERT_EQ(lines.size(), 3) << dialogs().boxes().value(0).text.toStdString();
    // The open-item key joins the customer code, the reference date as yyyymmdd and the reference
    // number padded to six digits: Alfa + 20240301 + 000005.
    EXPECT_EQ(lines[0].second.openItemKey, Alfa + QStringLiteral("20240301000005"));
    // The note's whole total, 100 taxable plus 22 VAT, lands as a credit on the first line.
    EXPECT_DOUBLE_EQ(lines[0].second.credit, 122);
    // The reference to the credited invoice is cleared together with the rest of the document.
    EXPECT_EQ(window.TEXT7->text(), QString());
    EXPECT_EQ(window.Text8->text(), QString());
    EXPECT_EQ(window.text9->text(), QStringLiteral("1"));
}

TEST_F(SalesWindowTest, CreditNoteRevisionShowsTheCreditedInvoice)
{
    // The loaded values checked below are the ones the fixture's creditNote builds, read back from
    // the stored document.
    VatDocument note = creditNote({{"Merci c/vendite", 100, "22", 22}}, 122);
    const auto number = SaveSalesDocument(session, SalesKind::CreditNote, note).registrationNumber;
    ASSERT_TRUE(number);

    mccv2 window(session, QString::number(*number));
    ASSERT_TRUE(window.isLoaded());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Revisione nota credito cliente"));
    // With every due date still open, the due-date box comes up ticked.
    EXPECT_TRUE(window.Check1->isChecked());
    EXPECT_EQ(window.TEXT7->text(), QStringLiteral("5"));
    EXPECT_EQ(Forms::DateFieldText(window.Text8), QStringLiteral("01/03/2024"));
    EXPECT_EQ(window.text2->text(), QStringLiteral("20"));
    EXPECT_EQ(window.text6->text(), QStringLiteral("122,00"));
    EXPECT_EQ(window.grid->importoiva[0]->text(), QStringLiteral("22,00"));
    // Entering the dates keeps what was loaded.
    enter(window.text3);
    EXPECT_EQ(Forms::DateFieldText(window.text3), QStringLiteral("10/03/2024"));
    // Loading the note and moving through its fields post nothing; journal lines appear only when
    // the note is saved.
    EXPECT_TRUE(journalLines().isEmpty());

    window.command1->click();
    EXPECT_EQ(journalLines().size(), 3);
    // After the save, one customer due date is expected for the note.
    EXPECT_EQ(customerDues().size(), 1);
}

} // namespace

namespace {

// No caption or field of a window lies over another one.
// A date typed into a date field stays when the field is entered again and
// left: the template shows only in an empty field, and the document date is
// never replaced by the registration date behind the user's back.
TEST_F(SalesWindowTest, TypedDatesStayWhenTheirFieldsAreEnteredAgain)
{
    // Both entry windows derive from SalesEntryWindow, so the same steps run on each; SCOPED_TRACE
    // names the window in any failure.
    for (const SalesKind kind : {SalesKind::Invoice, SalesKind::CreditNote}) {
        SCOPED_TRACE(kind == SalesKind::Invoice ? "mcfv" : "mccv");
        std::unique_ptr<SalesEntryWindow> window;
        if (kind == SalesKind::Invoice)
            window = std::make_unique<mcfv>(session);
        else
            window = std::make_unique<mccv>(session);
        // The registration date is completed first, because it is what the emptied document date
        // takes at the end.
        leave(window->Text1);
        fill(window->text2, QStringLiteral("12"));

        std::vector<std::pair<QLineEdit *, QString>> dates{
            {window->text3, QStringLiteral("05/03/2024")}};
        // Only the credit note also has a reference date, reached through its form.
        if (kind == SalesKind::CreditNote)
            dates.push_back({window->form->referenceDate, QStringLiteral("01/03/2024")});
        for (const auto &[field, date] : dates) {
            enter(field);
            field->setText(date);
            leave(field);
            // Two further rounds of entering and leaving show that the typed date survives
            // repeated visits, not just the first one.
            for (int again = 0; again < 2; ++again) {
                enter(field);
                EXPECT_EQ(Forms::DateFieldText(field), date);
                leave(field);
                EXPECT_EQ(Forms::DateFieldText(field), date);
            }
        }
        // An emptied field shows the template again; the document date left
        // untouched takes the registration date.
        window->text3->clear();
        enter(window->text3);
        EXPECT_EQ(Forms::DateFieldText(window->text3), QStringLiteral("__/__/2024"));
        leave(window->text3);
        EXPECT_EQ(Forms::DateFieldText(window->text3), QStringLiteral("20/03/2024"));
        // No message box is expected in any of these steps.
        EXPECT_TRUE(dialogs().boxes().isEmpty());
    }
}

// Once a due date of the document is collected, the revision window keeps all
// of them: the box unticked and disabled, the user told when it opens, and a
// save writes none of them again.
TEST_F(SalesWindowTest, RevisionOfADocumentWithACollectedDueDateKeepsItsDueDates)
{
    for (const SalesKind kind : {SalesKind::Invoice, SalesKind::CreditNote}) {
        SCOPED_TRACE(kind == SalesKind::Invoice ? "mcfv2" : "mccv2");
        // Boxes are cleared on each pass so that the single box expected is the one from this
        // document.
        dialogs().clear();
        VatDocument doc = kind == SalesKind::Invoice
            ? document({{"Merci c/vendite", 1245.94, "22", 274.11}}, 1520.05)
            : creditNote({{"Merci c/vendite", 100, "22", 22}}, 122);
        const auto number = SaveSalesDocument(session, kind, doc).registrationNumber;
        ASSERT_TRUE(number);
        QList<CustomerDueRecord> dues = customerDues();
        ASSERT_FALSE(dues.isEmpty());
        {
            // The due file is opened in its own scope and closed before the window reads the dues.
            Isam::File file;
            ASSERT_EQ(OpenCustomerDueFile(session, file), Isam::StatusOk);
            file.beforeFirst(Isam::PrimaryKey);
            CustomerDueRecord due;
            QString key;
            // The document's first instalment (a credit note's is negative).
            do {
                ASSERT_EQ(ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next,
                                     QString(), due, &key),
                          Isam::StatusOk);
            } while (!due.isOpen() || (due.amount < 0) != (kind == SalesKind::CreditNote));
            // Giving the instalment a collection date is the change the revision window is
            // expected to detect.
            due.collectionDate = QStringLiteral("20240410");
            ASSERT_EQ(WriteRecord(file, key, due, Isam::PutMode::Update), Isam::StatusOk);
            CloseCustomerDueFile(session, file);
        }
        dues = customerDues();

        std::unique_ptr<SalesRevisionWindow> window;
        if (kind == SalesKind::Invoice)
            window = std::make_unique<mcfv2>(session, QString::number(*number));
        else
            window = std::make_unique<mccv2>(session, QString::number(*number));
        ASSERT_TRUE(window->isLoaded());
        EXPECT_FALSE(window->Check1->isChecked());
        EXPECT_FALSE(window->Check1->isEnabled());
        // Opening the revision writes no due date: the count is unchanged.
        EXPECT_EQ(customerDues().size(), dues.size());
        window->show();
        // Processing events after show lets whatever the window posts on showing run before the
        // boxes are counted.
        QCoreApplication::processEvents();
        ASSERT_EQ(dialogs().boxes().size(), 1);
        EXPECT_TRUE(dialogs().boxes()[0].text.contains(QStringLiteral("già incassata")));
        EXPECT_TRUE(dialogs().boxes()[0].text.contains(QStringLiteral("Variazione scadenzario")));

        window->command1->click();
        EXPECT_EQ(window->result(), QDialog::Accepted);
        EXPECT_FALSE(journalLines().isEmpty());
        const QList<CustomerDueRecord> after = customerDues();
        ASSERT_EQ(after.size(), dues.size());
        // The dues are compared record by record in order, so the save rewrote no due date,
        // collection date or amount.
        for (int i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].dueDate, dues[i].dueDate);
            EXPECT_EQ(after[i].collectionDate, dues[i].collectionDate);
            EXPECT_DOUBLE_EQ(after[i].amount, dues[i].amount);
        }
        // Still a single box: the save itself showed none.
        EXPECT_EQ(dialogs().boxes().size(), 1);
    }

    // All open: the box stays ticked and in use, and nothing is said.
    dialogs().clear();
    // Unlike the loop's documents, this one passes its own customer and number, so it is stored as
    // a separate invoice.
    VatDocument open = document({{"Merci c/vendite", 100, "22", 22}}, 122, "Alfa Srl", "13");
    const auto number = SaveSalesDocument(session, SalesKind::Invoice, open).registrationNumber;
    ASSERT_TRUE(number);
    mcfv2 window(session, QString::number(*number));
    EXPECT_TRUE(window.Check1->isChecked());
    EXPECT_TRUE(window.Check1->isEnabled());
    window.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs().boxes().isEmpty());
}

// The invoice of 1.520,05 in two instalments, the first collected, revised and
// the revision closed with "Sì": its due dates stay. Typed again in the entry
// window it is registered without new due dates, and the user is told once:
// the ledger keeps 760,02 open, as the customer's account says.
TEST_F(SalesWindowTest, AnInvoiceTypedAgainAfterARevisionClosedUnsavedKeepsItsDueDates)
{
    // Taxable 1245,94 plus VAT 274,11 gives the total 1520,05.
    VatDocument doc = document({{"Merci c/vendite", 1245.94, "22", 274.11}}, 1520.05);
    const auto number = SaveSalesDocument(session, SalesKind::Invoice, doc).registrationNumber;
    ASSERT_TRUE(number);
    {
        Isam::File file;
        ASSERT_EQ(OpenCustomerDueFile(session, file), Isam::StatusOk);
        CustomerDueRecord due;
        ASSERT_EQ(ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Equal,
                             DueRecordKey(1), due),
                  Isam::StatusOk);
        // The first instalment is 760,03, so the second is 1520,05 - 760,03 = 760,02, the amount
        // expected to stay open at the end.
        ASSERT_DOUBLE_EQ(due.amount, 760.03);
        due.collectionDate = QStringLiteral("20240318");
        ASSERT_EQ(WriteRecord(file, DueRecordKey(1), due, Isam::PutMode::Update),
                  Isam::StatusOk);
        CloseCustomerDueFile(session, file);
    }
    {
        mcfv2 revision(session, QString::number(*number));
        ASSERT_TRUE(revision.isLoaded());
        revision.show();
        QCoreApplication::processEvents();
        // The answer is scripted before close so that the question asked on closing is answered
        // "Sì".
        dialogs().scriptAnswer(Ui::Answer::Yes);
        revision.close();
    }
    // Two boxes are expected: the collected-instalment notice on showing and the one shown on
    // closing.
    ASSERT_EQ(dialogs().boxes().size(), 2);
    EXPECT_TRUE(dialogs().boxes()[1].text.startsWith(QStringLiteral("Il documento è stato tolto")));
    // The document's journal lines are gone, yet both of its due dates remain.
    EXPECT_TRUE(journalLines().isEmpty());
    const QList<CustomerDueRecord> kept = customerDues();
    ASSERT_EQ(kept.size(), 2);
    dialogs().clear();

    mcfv window(session);
    window.show();
    fill(window.Text1, QStringLiteral("15/03/2024"));
    fill(window.text2, QStringLiteral("12"));
    fill(window.text3, QStringLiteral("10/03/2024"));
    fill(window.text5, QStringLiteral("Alfa Srl"));
    fill(window.grid->controp[0], QStringLiteral("Merci c/vendite"));
    fill(window.grid->imponibile[0], QStringLiteral("1245,94"));
    fill(window.grid->codiva[0], QStringLiteral("22"));
    // The total shows a dot as thousands separator: 1245,94 + 274,11 = 1.520,05.
    ASSERT_EQ(window.text6->text(), QStringLiteral("1.520,05"));
    window.command1->click();
    ASSERT_EQ(journalLines().size(), 3) << dialogs().boxes().value(0).text.toStdString();
    ASSERT_EQ(dialogs().boxes().size(), 1);
    // The only box is an Information notice that due dates already exist; the save is not refused.
    EXPECT_EQ(dialogs().boxes()[0].text, DueDatesAlreadyThereMessage(DueParty::Customer));
    EXPECT_EQ(dialogs().boxes()[0].icon, Ui::Icon::Information);
    const QList<CustomerDueRecord> after = customerDues();
    ASSERT_EQ(after.size(), 2);
    // Only open dues are summed. The first instalment is collected, so only the 760,02 of the
    // second counts.
    double open = 0;
    for (const CustomerDueRecord &due : after)
        open += due.isOpen() ? due.amount : 0;
    EXPECT_DOUBLE_EQ(open, 760.02);
    EXPECT_EQ(window.text2->text(), QString());
}

TEST_F(SalesWindowTest, FieldsAndCaptionsDoNotOverlap)
{
    mccv note(session);
    mcfv invoice(session);
    // Both windows go through one loop as plain widgets.
    for (QWidget *window : {static_cast<QWidget *>(&note), static_cast<QWidget *>(&invoice)}) {
        window->show();
        QCoreApplication::processEvents();
        QList<QWidget *> controls;
        for (QWidget *w : window->findChildren<QWidget *>()) {
            // Only visible line edits and labels take part; hidden ones and other widget types are
            // passed over.
            if (w->isVisible() && (qobject_cast<QLineEdit *>(w) || qobject_cast<QLabel *>(w)))
                controls.append(w);
        }
        for (int i = 0; i < controls.size(); ++i) {
            for (int j = i + 1; j < controls.size(); ++j) {
                // Each rectangle is mapped into the window's coordinates, so controls under
                // different parents are compared in one space.
                const QRect a(controls[i]->mapTo(window, QPoint()), controls[i]->size());
                const QRect b(controls[j]->mapTo(window, QPoint()), controls[j]->size());
                // Each pair is checked once, since j starts after i, and the message names both
                // overlapping controls.
                EXPECT_FALSE(a.intersects(b))
                    << window->objectName().toStdString() << ": "
                    << controls[i]->objectName().toStdString() << " over "
                    << controls[j]->objectName().toStdString();
            }
        }
    }
}

} // namespace
