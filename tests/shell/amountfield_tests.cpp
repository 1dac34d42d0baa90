#include "forms/amountfield.h"

#include "support/fieldevents.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using Forms::AmountFormat;

namespace {

// What may stand in an amount field while it is typed.
TEST(AmountField, TheFormAcceptsPointsOrNoneAndCountsDigitsOnly)
{
    const AmountFormat amount{};
    const AmountFormat eightDigits{.integerDigits = 8};
    const AmountFormat positive{.allowNegative = false};
    const AmountFormat whole{.integerDigits = 5, .decimals = 0, .thousandsPoints = false};
    const struct {
        const AmountFormat *format;
        const char *text;
        bool fits;
    } cases[] = {
        {&amount, "", true},
        {&amount, "-", true},
        {&amount, "1234,56", true},
        {&amount, "1.234,56", true},
        {&amount, "1.2", true},                      // on its way to "1.234"
        {&amount, "9999999999999,99", true},          // 13 integer digits
        {&amount, "9.999.999.999.999,99", true},
        {&amount, "12.345.678.901.234,56", false},    // 14 integer digits
        {&amount, "12345678901234", false},
        {&amount, "1,234", false},                    // three decimals
        {&amount, "1,2,3", false},
        {&amount, ".5", false},
        {&amount, "1..2", false},
        {&amount, "1e3", false},
        {&eightDigits, "99.999.999,99", true},
        {&eightDigits, "999.999.999", false},
        {&positive, "-1", false},
        {&whole, "12345", true},
        {&whole, "1.234", false},
        {&whole, "1,5", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Forms::FitsAmountFormat(QString::fromLatin1(c.text), *c.format), c.fits) << c.text;

    EXPECT_EQ(Forms::AmountFormatText(1234567.891, amount), "1.234.567,89");
    EXPECT_EQ(Forms::AmountFormatText(-0.0, amount), "0,00");
    EXPECT_EQ(Forms::AmountFormatText(12345, whole), "12345");
}

class AmountFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        field = new QLineEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        Forms::MakeAmountField(field, {});
        window.show();
    }

    // Types `keys` into the emptied field and leaves it for the other one.
    QString typedAndLeft(const QString &keys)
    {
        field->setFocus();
        field->clear();
        enter(field);
        typeKeys(field, keys);
        other->setFocus();
        leave(field);
        return field->text();
    }

    QWidget window;
    QLineEdit *field = nullptr;
    QLineEdit *other = nullptr;
};

TEST_F(AmountFieldTest, LeavingShowsTheThousandsPointsWhateverWasTyped)
{
    const struct {
        const char *typed;
        const char *shown;
    } cases[] = {
        {"1234,56", "1.234,56"},
        {"1.234,56", "1.234,56"},
        {"122000033,84", "122.000.033,84"},
        {"-1234", "-1.234,00"},
        {"-0", "0,00"},
        {"12,", "12,00"},
        {"9999999999999,99", "9.999.999.999.999,99"},
        // The fourteenth digit and the third decimal are refused as typed.
        {"12345678901234,567", "1.234.567.890.123,56"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(typedAndLeft(QString::fromLatin1(c.typed)), QString::fromLatin1(c.shown)) << c.typed;
    EXPECT_TRUE(Forms::IsAmountField(field));
    EXPECT_FALSE(Forms::IsAmountField(other));
}

TEST_F(AmountFieldTest, TheLargestAmountFitsTheFieldsLength)
{
    const AmountFormat negative{};
    Forms::MakeAmountField(field, negative);
    field->setText(Forms::AmountFormatText(-9999999999999.99, negative));
    EXPECT_EQ(field->text(), "-9.999.999.999.999,99");
    Forms::MakeAmountField(field, {.integerDigits = 8});
    field->setText(Forms::AmountFormatText(-99999999.99, {.integerDigits = 8}));
    EXPECT_EQ(field->text(), "-99.999.999,99");
}

} // namespace
