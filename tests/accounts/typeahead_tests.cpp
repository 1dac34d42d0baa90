#include "chartfixture.h"

#include "accounts/searchpopup.h"
#include "accounts/typeahead.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

void type(QLineEdit &field, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&field, &press);
    }
}

} // namespace

TEST_F(ChartTest, TypeAheadProposesTheFirstDescriptionBeginningWithTheText)
{
    struct Case {
        const char *text;
        int caret;
        QChar key;
        bool consumed;
        const char *result;
        int resultCaret;
        int selection;
    };
    const Case cases[] = {
        {"C", 1, 'r', true, "Cr", 2, 0},                 // two letters: no lookup
        {"Cr", 2, 'e', true, "Crediti", 3, 4},            // the rest proposed, selected
        {"cr", 2, 'e', true, "Crediti", 3, 4},            // whatever the letter case
        {"iva ad esigibilit", 17, QChar(0xE0), true, "Iva ad esigibilità differita", 18, 10},
        {"CREDIT", 6, 'I', true, "CREDITI", 7, 0},        // an exact description: as typed
        {"Credit", 6, 'i', true, "Crediti", 7, 0},        // an exact description: as typed
        {"Cred", 4, '\b', true, "Cre", 3, 0},             // Backspace: no lookup
        {"Crediti", 3, 'x', false, "Crediti", 7, 0},      // caret inside: the field's own
        {"Zz", 2, 'z', true, "Zzz", 3, 0},                // nothing begins so
        {"Cre", 3, '\r', false, "Cre", 3, 0},
        {"", 0, '\b', false, "", 0, 0},
    };
    for (const Case &c : cases) {
        const TypeAheadEdit edit = AccountTypeAhead(session(), c.text, c.caret, c.key);
        EXPECT_EQ(edit.consumed, c.consumed) << c.text;
        if (!c.consumed)
            continue;
        EXPECT_EQ(edit.text, c.result) << c.text;
        EXPECT_EQ(edit.caret, c.resultCaret) << c.text;
        EXPECT_EQ(edit.selectionLength, c.selection) << c.text;
    }
}

TEST_F(ChartTest, TypeAheadInAFieldFollowsTheSetting)
{
    QLineEdit field;
    InstallAccountTypeAhead(session(), &field);

    session().parameters.autoCompleteDescriptions = 0;
    type(field, "Cre");
    EXPECT_EQ(field.text(), "Cre");
    EXPECT_FALSE(field.hasSelectedText());

    field.clear();
    session().parameters.autoCompleteDescriptions = 1;
    type(field, "Cre");
    EXPECT_EQ(field.text(), "Crediti");
    EXPECT_EQ(field.selectedText(), "diti");
    // Typed in small letters, the description is proposed as it is written.
    field.clear();
    type(field, "cre");
    EXPECT_EQ(field.text(), "Crediti");
    EXPECT_EQ(field.selectedText(), "diti");
    field.clear();
    type(field, "Cre");
    // The next key replaces the proposal; the one after is looked up again.
    type(field, "d");
    EXPECT_EQ(field.text(), "Cred");
    type(field, "i");
    EXPECT_EQ(field.text(), "Crediti");
    EXPECT_EQ(field.selectedText(), "ti");

    // Control characters never become part of a description.
    field.setText("Cre");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QCoreApplication::sendEvent(&field, &escape);
    EXPECT_EQ(field.text(), "Cre");
}
