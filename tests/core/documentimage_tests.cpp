/*
 * Checks how OfferDocumentImage turns the session's document image mode and the document kind into
 * a yes or no. Some modes decide without asking; others ask a Yes/No question and take the
 * scripted answer.
 */
#include "core/documentimage.h"

#include "core/session.h"
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

namespace {

using Kind = DocumentImageKind;

TEST(DocumentImage, ModesWithoutQuestion)
{
    // Mode 1 covers purchases, 2 covers sales, 3 covers both and 0 covers neither, all without a
    // box. The asking modes also give no with no question when the kind does not match. Modes 10
    // and 23 give no as well.
    const struct {
        qint16 mode;
        Kind kind;
        bool requested;
    } cases[] = {
        {0, Kind::Purchase, false}, {0, Kind::Sales, false},
        {1, Kind::Purchase, true},  {1, Kind::Sales, false},
        {2, Kind::Purchase, false}, {2, Kind::Sales, true},
        {3, Kind::Purchase, true},  {3, Kind::Sales, true},
        {11, Kind::Sales, false},   {12, Kind::Purchase, false},
        {10, Kind::Purchase, false}, {13 + 10, Kind::Sales, false},
    };
    for (const auto &c : cases) {
        // Fresh dialogs and a fresh session for each case, so boxes from one case never count in
        // the next.
        ScopedDialogs dialogs;
        Session session;
        session.parameters.documentImageMode = c.mode;
        EXPECT_EQ(OfferDocumentImage(session, c.kind), c.requested) << c.mode;
        EXPECT_TRUE(dialogs->boxes().isEmpty()) << c.mode;
    }
}

TEST(DocumentImage, AskingModesTakeTheAnswer)
{
    // Mode 11 asks for purchases, 12 asks for sales, and 13 asks for both. The answer given to the
    // single box decides the result.
    const struct {
        qint16 mode;
        Kind kind;
        Ui::Answer answer;
        bool requested;
    } cases[] = {
        {11, Kind::Purchase, Ui::Answer::Yes, true},
        {13, Kind::Purchase, Ui::Answer::No, false},
        {12, Kind::Sales, Ui::Answer::Yes, true},
        {13, Kind::Sales, Ui::Answer::No, false},
    };
    for (const auto &c : cases) {
        ScopedDialogs dialogs;
        // Sets the reply that the next question box returns.
        dialogs->scriptAnswer(c.answer);
        Session session;
        session.parameters.documentImageMode = c.mode;
        EXPECT_EQ(OfferDocumentImage(session, c.kind), c.requested) << c.mode;
        ASSERT_EQ(dialogs->boxes().size(), 1);
        const ShownBox &box = dialogs->boxes().first();
        EXPECT_EQ(box.text, QStringLiteral("Registrare l'immagine del documento?"));
        EXPECT_EQ(box.title, QString());
        EXPECT_EQ(box.icon, Ui::Icon::Question);
        EXPECT_EQ(box.buttons, Ui::Buttons::YesNo);
        EXPECT_EQ(box.defaultAnswer, Ui::Answer::Yes);
    }
}

} // namespace
