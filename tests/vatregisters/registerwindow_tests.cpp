#include "registerfixture.h"

#include "vatregisters/STRIA.h"
#include "vatregisters/STRIC.h"
#include "vatregisters/STRIV.h"

#include "core/dates.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace VatRegisters;

namespace {

// The window opens on register 1, the month of the system clock and its
// heading, with the last month printed for good.
TEST_F(RegisterTest, WindowsOpenWithTheirDefaults)
{
    setPrintedMonth("regiv1", "02");
    setPrintedMonth("regia1", "");
    const int month = QDate::currentDate().month();
    STRIV sales(session);
    EXPECT_EQ(sales.windowTitle(), "Stampa registro iva vendite");
    EXPECT_EQ(sales.Text1->text(), "1");
    EXPECT_EQ(sales.Label2->text(), "Febbraio");
    EXPECT_TRUE(sales.mese[month - 1]->isChecked());
    EXPECT_EQ(sales.text50->text(), "REGISTRO IVA VENDITE    Mese: " + MonthName(month)
                                        + "  Anno: 2024");
    EXPECT_EQ(sales.Check5->text(), "Stampa: 2024/numero");
    EXPECT_TRUE(sales.Check3->isChecked());
    EXPECT_FALSE(sales.Check1->isChecked());
    EXPECT_EQ(sales.Check1->objectName(), "Check1");

    STRIA purchases(session);
    EXPECT_EQ(purchases.Label2->text(), "(nessuno)");
    EXPECT_EQ(purchases.text50->text().left(26), "REGISTRO IVA ACQUISTI    M");

    STRIC receipts(session);
    EXPECT_EQ(receipts.definitiveBox(), nullptr);
    EXPECT_EQ(receipts.lastPrintedLabel(), nullptr);
    EXPECT_EQ(receipts.Check1->text(), "Intestazione azienda ");
    EXPECT_EQ(receipts.findChildren<QCheckBox *>().size(), 4);
}

TEST_F(RegisterTest, RegisterFieldAndBoxesFollowTheirRules)
{
    setPrintedMonth("regia1", "05");
    setPrintedMonth("regia3", "");
    STRIA window(session);
    window.mese[2]->click();
    EXPECT_EQ(window.text50->text(), "REGISTRO IVA ACQUISTI    Mese: Marzo  Anno: 2024");
    // Register 3, never printed: the label is left empty.
    window.Text1->setText("3");
    window.Text1_LostFocus();
    EXPECT_EQ(window.Label2->text(), "");
    // Emptied, the field goes back to register 1 and its month.
    window.Text1->clear();
    window.Text1_LostFocus();
    EXPECT_EQ(window.Text1->text(), "1");
    EXPECT_EQ(window.Label2->text(), "Maggio");
    // A typed heading gives way to the built one.
    window.text50->setText("Mio registro");
    window.mese[3]->click();
    EXPECT_EQ(window.text50->text(), "REGISTRO IVA ACQUISTI    Mese: Aprile  Anno: 2024");
    // The field takes one digit 1..9.
    EXPECT_EQ(window.Text1->maxLength(), 1);

    // Numbering with the year, then no company heading: everything off.
    window.Check4->click();
    EXPECT_TRUE(window.text10->isEnabled());
    window.Check5->click();
    window.Check3->click();
    EXPECT_FALSE(window.Check3->isChecked());
    EXPECT_FALSE(window.Check4->isChecked());
    EXPECT_FALSE(window.Check4->isEnabled());
    EXPECT_FALSE(window.Check5->isChecked());
    EXPECT_FALSE(window.Check5->isEnabled());
    EXPECT_FALSE(window.text10->isEnabled());
}

} // namespace
