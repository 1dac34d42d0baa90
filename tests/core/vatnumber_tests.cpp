/*
 * Tests the 11-digit VAT number routines: the check digit computed from the first ten digits,
 * acceptance of a whole number, and the warning. The warning must stay silent for an empty or
 * valid number and show one information box, preceded by a beep, for a refused one. ScopedDialogs
 * records boxes and beeps instead of showing them.
 */
#include "core/vatnumber.h"

#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

namespace {

// Builds the 11-character number from ten digits and the check character under test.
QString withCheckDigit(const char *first10, char check)
{
    return QString::fromLatin1(first10) + QLatin1Char(check);
}

TEST(VatNumber, CheckDigit)
{
    // T = odd-position digits + digit sums of the doubled even-position digits;
    // the check digit is 10 - (T mod 10), 0 for a multiple of ten.
    const struct {
        const char *first10;
        char check;
    } cases[] = {
        {"0123456789", '7'},  // 20 + (2 + 6 + 1+0 + 1+4 + 1+8) = 43
        {"1234567890", '3'},  // 25 + (4 + 8 + 1+2 + 1+6 + 0) = 47
        {"0000000001", '8'},  // 0 + 2
        {"0000000055", '4'},  // 5 + 1+0
        {"0000000037", '2'},  // 3 + 1+4
        {"0000000019", '0'},  // 1 + 1+8 = 10
    };
    for (const auto &c : cases)
        EXPECT_EQ(VatNumberCheckDigit(QString::fromLatin1(c.first10)), QLatin1Char(c.check)) << c.first10;
    // Fewer than ten characters, or any non-digit among them, gives a null character instead of a
    // digit.
    EXPECT_TRUE(VatNumberCheckDigit(QStringLiteral("012345678")).isNull());
    EXPECT_TRUE(VatNumberCheckDigit(QStringLiteral("01234a6789")).isNull());
}

TEST(VatNumber, AcceptedAndRefused)
{
    const struct {
        QString number;
        bool accepted;
    } cases[] = {
        {QString(), true},
        {withCheckDigit("0123456789", '7'), true},
        {withCheckDigit("1234567890", '3'), true},
        {withCheckDigit("0000000019", '0'), true},
        {withCheckDigit("0123456789", '8'), false},      // wrong 11th digit
        {withCheckDigit("0123456788", '7'), false},      // one of the first ten changed
        {withCheckDigit("1123456789", '7'), false},
        {QStringLiteral("00000000000"), false},          // its check digit computes to 0
        {QStringLiteral("0123456789"), false},           // 10 digits
        {QStringLiteral("012345678977"), false},         // 12 digits
        {withCheckDigit("0123456789", 'a'), false},      // a letter never matches
        {withCheckDigit("01234a6789", '7'), false},      // letters are not digits
        {QStringLiteral(" 0123456789"), false},
    };
    // An empty number counts as no number and is accepted. All zeros is refused even though its
    // check digit matches. A leading blank is refused, since nothing is trimmed.
    for (const auto &c : cases)
        EXPECT_EQ(IsAcceptableVatNumber(c.number), c.accepted) << qPrintable(c.number);
}

TEST(VatNumber, WarningInformsOnly)
{
    ScopedDialogs dialogs;
    // Neither an empty nor a valid number may beep or show a box.
    WarnIfInvalidVatNumber(QString());
    WarnIfInvalidVatNumber(withCheckDigit("0123456789", '7'));
    EXPECT_TRUE(dialogs->boxes().isEmpty());
    EXPECT_EQ(dialogs->beeps(), 0);

    WarnIfInvalidVatNumber(QStringLiteral("00000000000"));
    ASSERT_EQ(dialogs->boxes().size(), 1);
    const ShownBox &box = dialogs->boxes().first();
    EXPECT_EQ(box.text, QStringLiteral("La partita iva inserita non è corretta"));
    EXPECT_EQ(box.title, QString());
    EXPECT_EQ(box.icon, Ui::Icon::Information);
    // The box text is fixed, the title empty, and exactly one beep comes before the box.
    EXPECT_EQ(box.beepsBefore, 1);
}

} // namespace
