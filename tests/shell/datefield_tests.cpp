#include "forms/datefield.h"

#include "support/fieldevents.h"
#include "support/scripteddialogs.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window with a masked date field beside another field, active.
class DateFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        date = new QLineEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(date);
        layout->addWidget(other);
        Forms::MakeDateField(date);
        ASSERT_TRUE(ShowActive(window));
    }

    // The focus comes to the date field for `reason`, as it shows `text`.
    void enterDate(const QString &text, Qt::FocusReason reason)
    {
        other->setFocus();
        date->setText(text);
        date->setCursorPosition(10);
        date->setFocus(reason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(date->hasFocus());
    }

    ScopedDialogs dialogs;
    QWidget window;
    QLineEdit *date = nullptr;
    QLineEdit *other = nullptr;
};

// A whole date entered by Tab or by the program (as after a save) is
// selected, so the next date typed replaces it; a date still to be typed
// takes the day first and keeps its year; a click places the caret itself.
TEST_F(DateFieldTest, AWholeDateIsSelectedWhenTheFocusEntersAndTypingReplacesIt)
{
    for (Qt::FocusReason reason : {Qt::TabFocusReason, Qt::OtherFocusReason}) {
        enterDate(QStringLiteral("15/03/2024"), reason);
        EXPECT_EQ(date->selectedText(), QStringLiteral("15/03/2024"));
        typeKeys(date, QStringLiteral("16042024"));
        EXPECT_EQ(Forms::DateFieldText(date), QStringLiteral("16/04/2024"));
    }

    enterDate(QStringLiteral("__/__/2024"), Qt::OtherFocusReason);
    EXPECT_FALSE(date->hasSelectedText());
    EXPECT_EQ(date->cursorPosition(), 0);
    typeKeys(date, QStringLiteral("1604"));
    EXPECT_EQ(Forms::DateFieldText(date), QStringLiteral("16/04/2024"));

    enterDate(QStringLiteral("15/03/2024"), Qt::MouseFocusReason);
    EXPECT_FALSE(date->hasSelectedText());
}

} // namespace
