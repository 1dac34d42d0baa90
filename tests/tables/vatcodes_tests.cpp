/*
 * Tests the VAT code table: finding a code typed in more than one row, the message and the rate
 * text built from it, saving the table under its row slots, and the edit window rtiva and view
 * window vistiva that write and read it. A save that finds a duplicate returns it and writes
 * nothing. Otherwise every row is stored under its slot key, such as "0", "01" or "09", whether or
 * not it has a code.
 */
#include "tablesfixture.h"

#include "tables/rtiva.h"
#include "tables/tablewidgets.h"
#include "tables/vatcodes.h"
#include "tables/vistiva.h"
#include "support/textroom.h"

#include "support/fieldevents.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Tables;

namespace {

QStringList codesWith(std::initializer_list<std::pair<int, const char *>> typed)
{
    // Builds a full table of empty codes with only the given rows filled.
    QStringList codes(VatCodeRowCount);
    for (const auto &[row, code] : typed)
        codes[row] = QString::fromUtf8(code);
    return codes;
}

TEST(DuplicateVatCode, IsTheFirstRowWhoseCodeOtherRowsRepeatIgnoringCase)
{
    struct Case {
        const char *name;
        QStringList codes;
        std::optional<int> row;
        QString code;
        int count;
    };
    // Codes are compared ignoring case but not blanks. The reported row is the first of the
    // repeated ones, and count is how many rows hold that code: rows 1, 5 and 9 holding "22" give
    // row 1 and count 3. Empty codes never count as duplicates.
    const QList<Case> cases{
        {"case differs", codesWith({{3, "a2"}, {7, "A2"}}), 3, "a2", 2},
        {"three rows", codesWith({{1, "22"}, {2, "10"}, {5, "22"}, {9, "22"}}), 1, "22", 3},
        {"blanks make codes differ", codesWith({{1, "22"}, {2, " 22"}, {3, "22 "}}), {}, {}, 0},
        {"all rows free", QStringList(VatCodeRowCount), {}, {}, 0},
    };
    for (const Case &c : cases) {
        const std::optional<DuplicateVatCode> found = FindDuplicateVatCode(c.codes);
        // A case with no expected row expects no duplicate at all.
        ASSERT_EQ(found.has_value(), c.row.has_value()) << c.name;
        if (!found)
            continue;
        EXPECT_EQ(found->row, *c.row) << c.name;
        EXPECT_EQ(found->code, c.code) << c.name;
        EXPECT_EQ(found->count, c.count) << c.name;
    }
}

TEST(DuplicateVatCode, MessageHasTwoBlanksBeforeTheCount)
{
    EXPECT_EQ(DuplicateVatCodeMessage({3, QStringLiteral("a2"), 2}),
              QStringLiteral("Il codice a2 è stato inserito  2 volte"));
}

TEST(VatRateText, HasNoFixedDecimalsAndTheDecimalComma)
{
    EXPECT_EQ(VatRateText(20), "20");
    // The rate is written with a decimal comma and no trailing zeros, so 20 gives "20".
    EXPECT_EQ(VatRateText(10.5), "10,5");
    EXPECT_EQ(VatRateText(0), "0");
}

class VatCodeTableTest : public TablesTest {
protected:
    QList<VatCodeRecord> blankTable()
    {
        // Every row starts from the record layout's blank values.
        return QList<VatCodeRecord>(VatCodeRowCount, VatCodeRecord::fields().blank());
    }
};

TEST_F(VatCodeTableTest, SavesAllRowsUnderTheirSlotsFreeRowsIncluded)
{
    QList<VatCodeRecord> rows = blankTable();
    rows[0] = {QStringLiteral("20"), 20, 100, QStringLiteral("Aliquota 20%")};
    // A row with a description but no code is still stored under its slot.
    rows[1] = {QString(), 4, 100, QStringLiteral("riga libera")};
    rows[9] = {QStringLiteral("E1"), 0, 50, QString()};
    // An empty result means no duplicate was found and the table was saved.
    ASSERT_FALSE(SaveVatCodeTable(session, rows));

    const auto stored = records<VatCodeRecord>(QStringLiteral("civa"));
    ASSERT_EQ(stored.size(), VatCodeRowCount);
    QHash<QString, VatCodeRecord> byKey;
    for (const auto &[key, record] : stored)
        byKey.insert(key, record);
    // Row 0 is stored under key "0", row 1 under "01" and row 9 under "09".
    EXPECT_EQ(byKey.value("0").code, "20");
    EXPECT_EQ(byKey.value("0").nonDeductiblePercent, 100);
    EXPECT_EQ(byKey.value("01").description, "riga libera");
    EXPECT_DOUBLE_EQ(byKey.value("01").rate, 4);
    // Only 100 marks a row non-deductible.
    EXPECT_EQ(byKey.value("09").nonDeductiblePercent, 0);
    EXPECT_EQ(byKey.value("09").code, "E1");
    // A successful save shows no box.
    EXPECT_TRUE(dialogs().boxes().isEmpty());
}

TEST_F(VatCodeTableTest, ADuplicateCodeWritesNothing)
{
    const auto before = records<VatCodeRecord>(QStringLiteral("civa"));
    QList<VatCodeRecord> rows = blankTable();
    // "x" and "X" differ only in case, so row 2 is reported as the first duplicate.
    rows[2].code = QStringLiteral("x");
    rows[4].code = QStringLiteral("X");
    const auto duplicate = SaveVatCodeTable(session, rows);
    ASSERT_TRUE(duplicate);
    EXPECT_EQ(duplicate->row, 2);
    const auto after = records<VatCodeRecord>(QStringLiteral("civa"));
    ASSERT_EQ(after.size(), before.size());
    // Records come back in key order, so comparing index by index checks each slot.
    for (int i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].second.code, before[i].second.code);
}

TEST_F(VatCodeTableTest, EditWindowRefusesATwiceTypedCodeAndStaysOpen)
{
    rtiva window(session);
    ASSERT_FALSE(window.Text1.at(0)->text().isEmpty());  // the delivered table
    const QString code = window.Text1.at(0)->text();
    // Row 24 gets row 0's code in the other case; a code without letters is typed as it stands.
    // Either way the only match is found by comparing without case.
    window.Text1.at(24)->setText(code.toLower() == code ? code.toUpper() : code.toLower());
    window.command1->click();

    ASSERT_EQ(dialogs().boxes().size(), 1);
    const ShownBox &box = dialogs().boxes().first();
    // The message names the code as it stands in row 0, with a count of 2.
    EXPECT_EQ(box.text, QStringLiteral("Il codice ") + code + " è stato inserito  2 volte");
    EXPECT_EQ(box.title, "Errore");
    EXPECT_EQ(box.icon, Ui::Icon::Exclamation);
    // The refusal shows a box but does not beep.
    EXPECT_EQ(dialogs().beeps(), 0);
    // A result of 0 means the window stayed open and was not accepted.
    EXPECT_EQ(window.result(), 0);
}

TEST_F(VatCodeTableTest, EditWindowSavesWhatWasTypedAndTheViewShowsIt)
{
    {
        rtiva window(session);
        for (int row = 0; row < VatCodeRowCount; ++row) {
            // Rates are left in place, but a row with no code is shown empty by the view, as
            // checked on row 0 below.
            window.Text1.at(row)->clear();
            window.text4.at(row)->clear();
            window.Check1.at(row)->setChecked(false);
        }
        window.Text1.at(3)->setText("N1");
        window.text2.at(3)->setText("10,5");
        // The tick shows in the view as a visible Label3, while row 4, left unticked, has it
        // hidden.
        window.Check1.at(3)->setChecked(true);
        window.text4.at(3)->setText("Indetraibile");
        window.Text1.at(4)->setText("N2");
        window.text2.at(4)->setText("22");
        window.command1->click();
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }
    vistiva view(session);
    EXPECT_EQ(view.Label1.at(3)->text(), "N1");
    // The rate comes back from the save with a decimal comma and only the decimals it needs.
    EXPECT_EQ(view.Label2.at(3)->text(), "10,5");
    EXPECT_FALSE(view.Label3.at(3)->isHidden());
    EXPECT_EQ(view.Label4.at(3)->text(), "Indetraibile");
    EXPECT_EQ(view.Label2.at(4)->text(), "22");
    EXPECT_TRUE(view.Label3.at(4)->isHidden());
    EXPECT_TRUE(view.Label1.at(0)->text().isEmpty());
}

// A rate typed with a point ("7.5") is no rate: leaving it says so and the
// save stores nothing, so the code never becomes exempt with a rate of 0.
TEST_F(VatCodeTableTest, EditWindowRefusesARateThatIsNoAmount)
{
    const QStringList invalid{QStringLiteral("L'importo inserito non è valido")};
    // The stored rate is read before editing, so the refused save can be checked to leave it
    // unchanged.
    const double before = ReadVatCodeTable(session, 0).at(3).rate;
    rtiva window(session);
    window.show();
    NumberField *rate = window.text2.at(3);
    rate->clear();
    typeKeys(rate, "7.5");
    // Leaving the field is what checks the amount and shows the message.
    leave(rate);
    EXPECT_EQ(messages(), invalid);
    // The invalid text is kept as typed, not cleared or replaced by 0.
    EXPECT_EQ(rate->text(), "7.5");
    EXPECT_EQ(dialogs().beeps(), 0);

    dialogs().clear();
    window.command1->click();
    // The save checks the rate again, shows the same message, stores nothing, and keeps the window
    // open.
    EXPECT_EQ(messages(), invalid);
    EXPECT_EQ(window.result(), 0);
    EXPECT_EQ(ReadVatCodeTable(session, 0).at(3).rate, before);

    dialogs().clear();
    rate->clear();
    typeKeys(rate, "7,5");
    leave(rate);
    // A valid entry is reformatted on leaving to two decimals, yet 7.5 is what gets stored.
    EXPECT_EQ(rate->text(), "7,50");
    window.command1->click();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(ReadVatCodeTable(session, 0).at(3).rate, 7.5);
}

// The delivered table holds descriptions of more than 40 characters, and a
// row may hold what the window cannot show. The window shows every
// description whole, and a save after changing one row writes every other
// row as it was read.
TEST_F(VatCodeTableTest, SavingOneRowKeepsEveryOtherRowAsStored)
{
    // The table is read as the view reads it, so that the rows saved below can then be compared
    // with the window's fields.
    QList<VatCodeRecord> table = ReadVatCodeTable(session, VatCodeViewReadPosition);
    // Row 21 gets a three-decimal rate and a 50 percent, and row 23 gets a description but no
    // code.
    table[21] = {QStringLiteral("X5"), 7.125, 50, QStringLiteral("Aliquota speciale")};
    table[23] = {QString(), 4, 100, QStringLiteral("riga libera")};
    ASSERT_FALSE(SaveVatCodeTable(session, table));
    const auto before = records<VatCodeRecord>(QStringLiteral("civa"));

    {
        rtiva window(session);
        window.show();
        for (int row = 0; row < VatCodeRowCount; ++row) {
            // The window shows a description only on a row that has a code.
            const QString stored = table.at(row).code.isEmpty() ? QString()
                                                                : table.at(row).description;
            EXPECT_EQ(window.text4.at(row)->text(), stored) << row;
            // ShowsWhole checks that the field's width displays the whole description and not just
            // its start.
            EXPECT_TRUE(ShowsWhole(window.text4.at(row), stored)) << row;
        }
        window.text4.at(0)->setText(QStringLiteral("Aliquota ordinaria"));
        window.command1->click();
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }

    const auto after = records<VatCodeRecord>(QStringLiteral("civa"));
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        VatCodeRecord expected = before[i].second;
        // Only row 0's slot should differ, and only in its description.
        if (before[i].first == VatCodeSlot(0))
            expected.description = QStringLiteral("Aliquota ordinaria");
        const VatCodeRecord &stored = after[i].second;
        EXPECT_EQ(after[i].first, before[i].first);
        EXPECT_EQ(stored.code, expected.code) << i;
        // Exact equality checks that 7.125 and the 50 percent survive a save made through the
        // window.
        EXPECT_EQ(stored.rate, expected.rate) << i;
        EXPECT_EQ(stored.nonDeductiblePercent, expected.nonDeductiblePercent) << i;
        EXPECT_EQ(stored.description, expected.description) << i;
    }
}

} // namespace
