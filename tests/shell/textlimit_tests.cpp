/*
 * Tests Forms::LimitText on a standalone line edit limited to five characters. Typed keys, pastes
 * by keys or by the popup "popc" command, and input method commits must each keep at most five
 * characters and beep once for whatever they leave out. A read-only field must stay silent.
 * ScopedDialogs counts the beeps and the boxes that would have been shown.
 */
#include "forms/editpopup.h"
#include "forms/fieldrules.h"

#include "support/fieldevents.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// A text field of five characters: what goes past its length beeps, typed or
// pasted, and is never cut without a word.
class TextLimitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The field is shown and focused after the limit is set, so key events reach it with the
        // rule in force.
        Forms::LimitText(&field, 5);
        field.show();
        field.setFocus();
    }

    // Declared before the field, so it is built first and outlives the field.
    ScopedDialogs dialogs;
    QLineEdit field;
};

TEST_F(TextLimitTest, AKeyPastTheLengthBeeps)
{
    // "abcde" fills the five places; "f" and "g" each beep, giving 2.
    typeKeys(&field, "abcdefg");
    EXPECT_EQ(field.text(), "abcde");
    EXPECT_EQ(dialogs->beeps(), 2);

    // A key in place of a selection has room.
    dialogs->clear();
    // Selects "bc"; "X" replaces both, leaving four characters, so "Y" fits as the fifth.
    field.setSelection(1, 2);
    typeKeys(&field, "X");
    EXPECT_EQ(field.text(), "aXde");
    typeKeys(&field, "Y");
    EXPECT_EQ(field.text(), "aXYde");
    EXPECT_EQ(dialogs->beeps(), 0);
    EXPECT_TRUE(dialogs->boxes().isEmpty());
}

TEST_F(TextLimitTest, APastePastTheLengthBeepsForWhatItLeavesOut)
{
    // A paste beeps once, however much it leaves out. For example, "ab" with the cursor at 1 has
    // three free places, so "123456789" gives "a123b" and one beep. Replacing a selection of 3 in
    // a full field frees three places, so "1234" gives "a123e".
    const struct {
        const char *before;
        int selectionStart;
        int selectionLength;
        const char *pasted;
        const char *after;
        int beeps;
    } cases[] = {
        {"", 0, 0, "123456789", "12345", 1},
        {"ab", 1, 0, "123456789", "a123b", 1},
        {"ab", 2, 0, "123", "ab123", 0},
        {"abcde", 1, 3, "1234", "a123e", 1},
        {"abcde", 0, 5, "12345", "12345", 0},
        // The characters a field drops take no room.
        {"ab", 2, 0, "1\t2\u202E3", "ab123", 0},
        {"abcde", 5, 0, "x", "abcde", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted);
        // Each case runs twice: pasted by keys, then through the clipboard and the popup menu's
        // paste command.
        for (int way = 0; way < 2; ++way) {
            dialogs->clear();
            field.setText(QString::fromUtf8(c.before));
            field.setSelection(c.selectionStart, c.selectionLength);
            // With no selection, the cursor is placed explicitly where the paste goes.
            if (c.selectionLength == 0)
                field.setCursorPosition(c.selectionStart);
            if (way == 0) {
                pasteByKeys(&field, QString::fromUtf8(c.pasted));
            } else {
                QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
                Forms::RunPopupCommand(QStringLiteral("popc"), &field);  // "Incolla"
            }
            EXPECT_EQ(field.text(), QString::fromUtf8(c.after)) << way;
            EXPECT_EQ(dialogs->beeps(), c.beeps) << way;
        }
    }
}

TEST_F(TextLimitTest, AnInputMethodPastTheLengthBeeps)
{
    field.setText("abc");
    QInputMethodEvent fits;
    fits.setCommitString("de");
    QCoreApplication::sendEvent(&field, &fits);
    EXPECT_EQ(field.text(), "abcde");
    EXPECT_EQ(dialogs->beeps(), 0);

    field.setText("abc");
    QInputMethodEvent beyond;
    // Only "de" fits after "abc"; the "f" left out gives one beep.
    beyond.setCommitString("def");
    QCoreApplication::sendEvent(&field, &beyond);
    EXPECT_EQ(field.text(), "abcde");
    EXPECT_EQ(dialogs->beeps(), 1);
}

// A field that takes nothing typed beeps for nothing.
TEST_F(TextLimitTest, AReadOnlyFieldStaysSilent)
{
    // A read-only field refuses keys and pastes before the length rule applies, so neither beeps.
    field.setText("abcde");
    field.setReadOnly(true);
    typeKeys(&field, "x");
    pasteByKeys(&field, "123");
    EXPECT_EQ(field.text(), "abcde");
    EXPECT_EQ(dialogs->beeps(), 0);
}

} // namespace
