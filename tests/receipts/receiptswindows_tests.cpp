#include "receiptsfixture.h"

#include "core/memories.h"
#include "documents/documentform.h"
#include "documents/documentgrid.h"
#include "forms/datefield.h"
#include "receipts/dailyreceipts.h"
#include "receipts/mcco.h"
#include "support/fieldevents.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace Documents;
using namespace Receipts;

namespace {

// What a user types into an amount cell.
void typeAmount(QLineEdit *cell, const QString &text)
{
    enter(cell);
    cell->setText(text);
    emit cell->textEdited(text);
    leave(cell);
}

using ReceiptsWindowTest = ReceiptsTest;

TEST_F(ReceiptsWindowTest, ReceiptsTypedWithExtractionArePostedAndTheWindowCleared)
{
    setCounter(QStringLiteral("co1"), 14);
    mcco window(session);
    mcco &p = window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Registrazione corrispettivo"));
    EXPECT_EQ(Forms::DateFieldText(p.Text1), QStringLiteral("__/__/2024"));
    EXPECT_EQ(p.text4->text(), QStringLiteral("Corrispettivo"));
    EXPECT_EQ(p.TEXT7->text(), QStringLiteral("1"));
    EXPECT_TRUE(p.Check1->isChecked());

    leave(p.Text1);
    EXPECT_EQ(Forms::DateFieldText(p.Text1), QStringLiteral("20/03/2024"));
    enter(p.text2);
    EXPECT_EQ(p.text2->text(), QStringLiteral("15"));
    leave(p.text2);
    EXPECT_EQ(Forms::DateFieldText(p.text3), QStringLiteral("20/03/2024"));
    // Entering the document date keeps the date it holds.
    enter(p.text3);
    EXPECT_EQ(Forms::DateFieldText(p.text3), QStringLiteral("20/03/2024"));
    leave(p.text3);
    fill(p.text5, QStringLiteral("Cassa"));
    fill(p.grid->controp[0], QStringLiteral("Vendite negozio"));

    // 120 gross at 22 %: 98,36 and 21,64. Leaving the code again splits the
    // same gross, not the net the cell now shows.
    typeAmount(p.grid->imponibile[0], QStringLiteral("120"));
    fill(p.grid->codiva[0], QStringLiteral("22"));
    EXPECT_EQ(p.grid->imponibile[0]->text(), QStringLiteral("98,36"));
    EXPECT_EQ(p.grid->importoiva[0]->text(), QStringLiteral("21,64"));
    fill(p.grid->codiva[0], QStringLiteral("22"));
    EXPECT_EQ(p.grid->imponibile[0]->text(), QStringLiteral("98,36"));
    // Another code splits the same gross at its rate.
    fill(p.grid->codiva[0], QStringLiteral("10"));
    EXPECT_EQ(p.grid->imponibile[0]->text(), QStringLiteral("109,09"));
    EXPECT_EQ(p.grid->importoiva[0]->text(), QStringLiteral("10,91"));
    EXPECT_EQ(p.text6->text(), QStringLiteral("120,00"));

    // Without extraction the VAT is computed on the taxable.
    p.Check1->click();
    fill(p.grid->controp[1], QStringLiteral("Vendite bar"));
    typeAmount(p.grid->imponibile[1], QStringLiteral("2,85"));
    fill(p.grid->codiva[1], QStringLiteral("10"));
    EXPECT_EQ(p.grid->importoiva[1]->text(), QStringLiteral("0,29"));
    EXPECT_EQ(p.text6->text(), QStringLiteral("123,14"));

    p.command1->click();
    EXPECT_EQ(journalLines().size(), 4);
    EXPECT_EQ(counterValue(QStringLiteral("co1")), 15);
    EXPECT_TRUE(p.text2->text().isEmpty());
    EXPECT_TRUE(p.grid->controp[0]->text().isEmpty());
    EXPECT_EQ(Forms::DateFieldText(p.Text1), QStringLiteral("20/03/2024"));
    EXPECT_FALSE(p.Check1->isChecked());
}

// The save brings every row in line the way its VAT was last computed: a row
// computed on its taxable is not split as a gross because the option was
// ticked for the next row, and a split row is split from the same gross.
TEST_F(ReceiptsWindowTest, EachRowIsSavedAsItsVatWasComputedWhateverTheOptionSaysNow)
{
    mcco window(session);
    mcco &p = window;
    leave(p.Text1);
    enter(p.text2);
    leave(p.text2);
    fill(p.text5, QStringLiteral("Cassa"));
    p.Check1->click();  // no extraction
    fill(p.grid->controp[0], QStringLiteral("Vendite negozio"));
    typeAmount(p.grid->imponibile[0], QStringLiteral("100"));
    fill(p.grid->codiva[0], QStringLiteral("22"));
    p.Check1->click();  // extraction again
    fill(p.grid->controp[1], QStringLiteral("Vendite bar"));
    typeAmount(p.grid->imponibile[1], QStringLiteral("122"));
    fill(p.grid->codiva[1], QStringLiteral("22"));
    EXPECT_EQ(p.text6->text(), QStringLiteral("244,00"));

    p.command1->click();
    ASSERT_EQ(vatRecords().size(), 1);
    EXPECT_DOUBLE_EQ(vatRecords()[0].taxable, 200);
    EXPECT_DOUBLE_EQ(vatRecords()[0].vat, 44);
}

// Leaving the registration date puts the remembered sub-account, first
// counter-account and VAT code back, and the first row's VAT follows that code.
TEST_F(ReceiptsWindowTest, TheRememberedDefaultsComeBackWithTheirVat)
{
    EntryDefaultsRecord defaults;
    defaults.accountCode = Bar;
    defaults.vatCode = QStringLiteral("10");
    defaults.partyCode = Cash;
    StoreEntryDefaults(session, EntryDefaultsKind::DailyReceipts,
                       QString(DailyReceiptsDefaultsParty), defaults);

    mcco window(session);
    mcco &p = window;
    p.Check1->click();  // no extraction
    fill(p.grid->controp[0], QStringLiteral("Vendite negozio"));
    typeAmount(p.grid->imponibile[0], QStringLiteral("100"));
    fill(p.grid->codiva[0], QStringLiteral("22"));
    EXPECT_EQ(p.grid->importoiva[0]->text(), QStringLiteral("22,00"));

    leave(p.Text1);
    EXPECT_EQ(p.text5->text(), QStringLiteral("Cassa"));
    EXPECT_EQ(p.grid->controp[0]->text(), QStringLiteral("Vendite bar"));
    EXPECT_EQ(p.grid->codiva[0]->text(), QStringLiteral("10"));
    EXPECT_EQ(p.grid->importoiva[0]->text(), QStringLiteral("10,00"));
    EXPECT_EQ(p.text6->text(), QStringLiteral("110,00"));
}

TEST_F(ReceiptsWindowTest, ANumberTakenInTheRegisterIsRefusedOnLeavingTheField)
{
    VatDocument doc = receipts({{"Vendite negozio", 100, "22", 22}}, 122, "7");
    ASSERT_TRUE(SaveDailyReceipts(session, doc, SaveUse::NewReceipts).registrationNumber);
    mcco window(session);
    mcco &p = window;
    leave(p.Text1);
    enter(p.text2);
    p.text2->setText(QStringLiteral("7"));
    leave(p.text2);
    EXPECT_EQ(dialogs().boxes().last().text, QStringLiteral("Documento già registrato"));
    fill(p.TEXT7, QString());
    EXPECT_EQ(p.TEXT7->text(), QStringLiteral("1"));
}

} // namespace
