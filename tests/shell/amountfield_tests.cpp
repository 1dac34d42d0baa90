#include "forms/amountfield.h"
#include "forms/fieldrules.h"

#include "support/fieldevents.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>

#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <regex>
#include <string>

namespace {

// The formats the rule is tried in: the widest amount, one of eight integer
// digits, one that takes no minus, a whole number without points.
const AmountFormat amount{};
const AmountFormat eightDigits{.integerDigits = 8};
const AmountFormat positive{.allowNegative = false};
const AmountFormat whole{.integerDigits = 5, .decimals = 0, .thousandsPoints = false};

// What may stand in an amount field while it is typed.
TEST(AmountField, TheFormAcceptsPointsOrNoneAndCountsDigitsOnly)
{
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
        EXPECT_EQ(FitsAmountFormat(QString::fromLatin1(c.text), *c.format), c.fits) << c.text;

    EXPECT_EQ(AmountFormatText(1234567.891, amount), "1.234.567,89");
    EXPECT_EQ(AmountFormatText(-0.0, amount), "0,00");
    EXPECT_EQ(AmountFormatText(12345, whole), "12345");
}

// The one reader of a typed amount: what it takes, and the value it reads.
TEST(AmountRule, ThePointIsAThousandsPointOnlyWhereItIsOne)
{
    const struct {
        const AmountFormat *format;
        const char *text;
        std::optional<double> value;  // nullopt: refused
    } cases[] = {
        // A point after more than three digits, or before other than three,
        // is a decimal point typed by mistake, never a thousand times more.
        {&amount, "1234.567", std::nullopt},
        {&amount, "123456.789", std::nullopt},
        {&amount, "0311.335", std::nullopt},
        {&amount, "1234.56", std::nullopt},
        {&amount, "7.5", std::nullopt},
        {&amount, "4.00", std::nullopt},
        {&amount, "1.2345", std::nullopt},
        {&amount, "1.234.56", std::nullopt},
        {&amount, "1.2.3", std::nullopt},
        {&amount, "0.123", std::nullopt},      // a zero leads no group of thousands
        {&amount, "012.345", std::nullopt},
        {&amount, ".5", std::nullopt},
        {&amount, "1.", std::nullopt},
        {&amount, "1.,5", std::nullopt},
        {&amount, "1..234", std::nullopt},
        // Groups of three after a first of one to three digits.
        {&amount, "1.234", 1234.0},
        {&amount, "12.345", 12345.0},
        {&amount, "123.456", 123456.0},
        {&amount, "1.234.567,89", 1234567.89},
        {&amount, "1.234,56", 1234.56},
        {&amount, "1234,56", 1234.56},
        {&amount, "0311", 311.0},
        {&amount, "-12,5", -12.5},
        {&amount, " 12 ", 12.0},
        {&amount, ",5", 0.5},
        {&amount, "12,", 12.0},
        {&amount, "", 0.0},
        {&amount, "   ", 0.0},
        // Two decimals, thirteen integer digits, a minus and nothing else.
        {&amount, "0,015", std::nullopt},
        {&amount, "1,234", std::nullopt},
        {&amount, "12345678901234", std::nullopt},
        {&amount, "12.345.678.901.234", std::nullopt},
        {&amount, "9999999999999,99", 9999999999999.99},
        {&amount, "9.999.999.999.999,99", 9999999999999.99},
        {&amount, "-9.999.999.999.999,99", -9999999999999.99},
        {&amount, "+5", std::nullopt},
        {&amount, "--5", std::nullopt},
        {&amount, "5-", std::nullopt},
        {&amount, "1 234", std::nullopt},
        {&amount, "1,2,3", std::nullopt},
        {&amount, "1e3", std::nullopt},
        {&amount, "inf", std::nullopt},
        {&amount, "abc", std::nullopt},
        {&amount, "-", std::nullopt},
        {&amount, ",", std::nullopt},
        {&amount, "-,", std::nullopt},
        // Each field's own limits.
        {&eightDigits, "99.999.999,99", 99999999.99},
        {&eightDigits, "100.000.000", std::nullopt},
        {&eightDigits, "-99999999", -99999999.0},
        {&positive, "-1", std::nullopt},
        {&positive, "1", 1.0},
        {&whole, "12345", 12345.0},
        {&whole, "1.234", std::nullopt},
        {&whole, "1,5", std::nullopt},
        {&whole, "123456", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AmountTextValue(QString::fromLatin1(c.text), *c.format), c.value) << c.text;

    // A negative zero is read as 0, never as -0.
    for (const char *zero : {"-0", "-0,00", "-,0", "-000"}) {
        const std::optional<double> value = AmountTextValue(QString::fromLatin1(zero));
        ASSERT_TRUE(value) << zero;
        EXPECT_FALSE(std::signbit(*value)) << zero;
    }
}

// The rule stated once more, apart from the reader and in other terms: blanks
// around; an optional minus; integer digits plain, or grouped as 1-3 digits
// (no leading zero) and groups of exactly three; an optional comma with at
// most two decimals; some digit; at most thirteen integer digits. The value is
// worked out in whole cents.
std::optional<double> ruleOracle(const std::string &typed)
{
    const size_t first = typed.find_first_not_of(' ');
    if (first == std::string::npos)
        return 0.0;
    const std::string text = typed.substr(first, typed.find_last_not_of(' ') - first + 1);
    static const std::regex form(
        R"((-?)([0-9]*|[1-9][0-9]?[0-9]?(\.[0-9][0-9][0-9])+)(,([0-9]?[0-9]?))?)");
    std::smatch m;
    if (!std::regex_match(text, m, form))
        return std::nullopt;
    std::string integerDigits;
    for (char c : m[2].str()) {
        if (c != '.')
            integerDigits += c;
    }
    const std::string decimals = m[5].str();
    if ((integerDigits.empty() && decimals.empty()) || integerDigits.size() > 13)
        return std::nullopt;
    const long long cents = std::stoll("0" + integerDigits) * 100 + std::stoll((decimals + "00").substr(0, 2));
    const double value = double(cents) / 100.0;
    return m[1].length() > 0 ? 0.0 - value : value;
}

// Texts drawn at random, with a fixed seed, from the characters a user may
// type into an amount: the reader and the rule's other statement agree on
// every one, both on whether it is an amount and on its value, and every
// amount read is one a field lets be typed. LEDRANO_AMOUNT_FUZZ_TEXTS sets
// how many texts (200.000 unless given).
TEST(AmountRule, TheReaderAgreesWithTheRuleOnRandomTexts)
{
    const char *given = std::getenv("LEDRANO_AMOUNT_FUZZ_TEXTS");
    const long count = given ? std::atol(given) : 200000;
    const std::string alphabet = "0123456789.,+- ";
    std::mt19937 random(49);
    std::uniform_int_distribution<int> length(0, 20);
    std::uniform_int_distribution<int> character(0, int(alphabet.size()) - 1);
    long disagreements = 0;
    long amounts = 0;
    for (long n = 0; n < count; ++n) {
        std::string text(size_t(length(random)), ' ');
        for (char &c : text)
            c = alphabet[size_t(character(random))];
        const std::optional<double> expected = ruleOracle(text);
        const QString typed = QString::fromLatin1(text);
        const std::optional<double> read = AmountTextValue(typed);
        const bool agree = expected == read
            && (!read || std::signbit(*read) == std::signbit(*expected));
        if (!agree && ++disagreements <= 10)
            ADD_FAILURE() << "\"" << text << "\" rule "
                          << (expected ? std::to_string(*expected) : "refused") << ", reader "
                          << (read ? std::to_string(*read) : "refused");
        if (read && !typed.trimmed().isEmpty()) {
            ++amounts;
            EXPECT_TRUE(FitsAmountFormat(typed.trimmed(), {})) << text;
        }
    }
    std::cout << "[ amount rule ] " << count << " texts, " << amounts << " amounts, "
              << disagreements << " disagreements\n";
    EXPECT_EQ(disagreements, 0);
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

    ScopedDialogs dialogs;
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
        // The fourteenth digit is refused as typed, and so is the comma
        // after it: the decimals typed would belong to another amount.
        {"12345678901234,567", "1.234.567.890.123,00"},
        {"1234567890123,567", "1.234.567.890.123,56"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(typedAndLeft(QString::fromLatin1(c.typed)), QString::fromLatin1(c.shown)) << c.typed;
    EXPECT_TRUE(Forms::IsAmountField(field));
    EXPECT_FALSE(Forms::IsAmountField(other));
}

// What is typed is what is shown and what the field is worth: an amount is
// regrouped, anything else is refused in words or by a beep, never kept.
TEST_F(AmountFieldTest, WhatIsNoAmountIsRefusedNeverKept)
{
    const AmountFormat positive{.integerDigits = 3, .allowNegative = false};
    const QString invalid = QStringLiteral("L'importo inserito non è valido");
    const struct {
        const char *typed;
        const char *shown;      // after leaving
        bool told;              // "L'importo inserito non è valido"
        int beeps;
        bool narrow = false;    // in a field of three digits taking no negative amount
    } cases[] = {
        // Points are thousands points only.
        {"1.234,5", "1.234,50", false, 0},
        {"1234.567", "1234.567", true, 0},
        {"1.234.567", "1.234.567,00", false, 0},
        {",5", "0,50", false, 0},
        {"7.5", "7.5", true, 0},
        {"22.", "22.", true, 0},
        {"4.00", "4.00", true, 0},
        {"1.2.3", "1.2.3", true, 0},
        {"12.345.678.901.23,56", "12.345.678.901.23,56", true, 0},
        {"-", "-", true, 0},
        {"1..2", "1.2", true, 1},
        // Letters beep.
        {"abc12,5x", "12,50", false, 4},
        // A minus where no negative amount is taken is said, not dropped.
        {"-5", "-5", true, 0, true},
        {"7.5", "7.5", true, 0, true},
        {"25.82", "25.8", true, 1, true},
        // Digits beyond the field's beep, and so do the point and comma after them.
        {"12.345,", "12.3", true, 3, true},
        {"1234,5", "123,00", false, 3, true},
        {"12,345", "12,34", false, 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Forms::MakeAmountField(field, c.narrow ? positive : AmountFormat{});
        dialogs->clear();
        field->clear();
        typeKeys(field, QString::fromUtf8(c.typed));
        leave(field);
        EXPECT_EQ(field->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(dialogs->beeps(), c.beeps);
        ASSERT_EQ(dialogs->boxes().size(), c.told ? 1 : 0);
        if (c.told) {
            EXPECT_EQ(dialogs->boxes().first().text, invalid);
            EXPECT_EQ(dialogs->boxes().first().title, "Errore");
            EXPECT_FALSE(Forms::AmountFieldAmount(field));
        } else {
            EXPECT_EQ(Forms::AmountFieldAmount(field),
                      AmountTextValue(field->text(), Forms::AmountFieldFormat(field)));
        }
    }
}

// A refused text keeps the focus in its field, and no handler of the window
// sees it.
TEST_F(AmountFieldTest, ARefusedTextKeepsTheFocusFromTheWindowsHandlers)
{
    window.activateWindow();
    QElapsedTimer clock;
    clock.start();
    while (QApplication::activeWindow() != &window && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(QApplication::activeWindow(), &window);
    int handled = 0;
    Forms::OnLeave(field, [&] { ++handled; });
    field->setFocus();
    QCoreApplication::processEvents();
    typeKeys(field, "1.5");
    other->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs->boxes().size(), 1);
    EXPECT_EQ(handled, 0);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->text(), "1.5");

    dialogs->clear();
    field->setText("1.500");
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs->boxes().isEmpty());
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(field->text(), "1.500,00");
}

// A pasted text goes in whole or is refused whole, in words.
TEST_F(AmountFieldTest, APastedTextThatDoesNotFitIsRefusedWhole)
{
    const struct {
        const char *pasted;
        const char *shown;
        bool told;
    } cases[] = {
        {"1.234,56", "1.234,56", false},
        {" 12,5\n", "12,5", false},
        {"12345678901234", "", true},
        {"12,345", "", true},
        {"1.234,56 EUR", "", true},
        {"abc", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted);
        dialogs->clear();
        field->clear();
        field->setFocus();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        QCoreApplication::sendEvent(field, &paste);
        EXPECT_EQ(field->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(dialogs->boxes().size(), c.told ? 1 : 0);
    }
}

// However a text is pasted, it goes in whole or is refused whole, in words,
// as with the paste keys.
struct PasteCase {
    const char *pasted;
    const char *shown;
    bool told;
};

const PasteCase PasteCases[] = {
    {"1.234,56", "1.234,56", false},
    {"12,345", "", true},
    {"1.234,56 EUR", "", true},
    // As when typed, refused only once the field is left.
    {"7.5", "7.5", false},
};

TEST_F(AmountFieldTest, TheEditMenuIsTheProgramsAndPastesByTheFieldsRule)
{
    for (const PasteCase &c : PasteCases) {
        SCOPED_TRACE(c.pasted);
        dialogs->clear();
        field->clear();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        EXPECT_EQ(chooseFromEditMenu(field, QStringLiteral("popc")),
                  QStringList({"Taglia", "Copia", "Incolla", "Seleziona tutto"}));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.shown));
        ASSERT_EQ(dialogs->boxes().size(), c.told ? 1 : 0);
        if (c.told) {
            EXPECT_EQ(dialogs->boxes().first().text, "L'importo inserito non è valido");
        }
    }
}

TEST_F(AmountFieldTest, TheMiddleButtonPastesTheSelectionByTheFieldsRule)
{
    if (!QGuiApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "this platform has no selection to paste with the middle button";
    for (const PasteCase &c : PasteCases) {
        SCOPED_TRACE(c.pasted);
        dialogs->clear();
        field->clear();
        ASSERT_TRUE(pasteByMiddleButton(field, QString::fromUtf8(c.pasted)));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.shown));
        ASSERT_EQ(dialogs->boxes().size(), c.told ? 1 : 0);
    }
}

// A save reads no text that is no amount: the first is refused, with the
// focus, on the tab that holds it.
TEST_F(AmountFieldTest, ASaveRefusesTheFirstTextThatIsNoAmount)
{
    EXPECT_TRUE(Forms::CommitAmountFields(window));
    field->setText("1234,5");
    EXPECT_TRUE(Forms::CommitAmountFields(window));
    EXPECT_EQ(field->text(), "1.234,50");
    field->setText("12.5");
    EXPECT_FALSE(Forms::CommitAmountFields(window));
    ASSERT_EQ(dialogs->boxes().size(), 1);
    EXPECT_EQ(dialogs->boxes().first().text, "L'importo inserito non è valido");
    EXPECT_EQ(field->text(), "12.5");
}

// The field keeps its format whole, every member as it was given, and a
// field made again takes the new one.
TEST_F(AmountFieldTest, TheFieldKeepsItsFormat)
{
    const AmountFormat format{.integerDigits = 11, .decimals = 3, .allowNegative = false,
                              .thousandsPoints = false, .negativeIntegerDigits = 9};
    Forms::MakeAmountField(field, format);
    EXPECT_EQ(Forms::AmountFieldFormat(field), format);
    Forms::MakeAmountField(field, {.integerDigits = 8});
    EXPECT_EQ(Forms::AmountFieldFormat(field), AmountFormat{.integerDigits = 8});
    EXPECT_FALSE(Forms::IsAmountField(other));
    EXPECT_EQ(Forms::AmountFieldFormat(other), AmountFormat{});
}

TEST_F(AmountFieldTest, TheLargestAmountFitsTheFieldsLength)
{
    const AmountFormat negative{};
    Forms::MakeAmountField(field, negative);
    field->setText(AmountFormatText(-9999999999999.99, negative));
    EXPECT_EQ(field->text(), "-9.999.999.999.999,99");
    Forms::MakeAmountField(field, {.integerDigits = 8});
    field->setText(AmountFormatText(-99999999.99, {.integerDigits = 8}));
    EXPECT_EQ(field->text(), "-99.999.999,99");
}

} // namespace

// A whole-number field (a sheet, line or counter number) keeps one rule for
// typed and pasted text: a point or comma stands as it came, and the text is
// refused in words when the field is left; its digits are never joined
// ("7.5" never becomes 75).
TEST_F(AmountFieldTest, AWholeNumberTypedOrPastedIsRefusedNeverJoined)
{
    const QString invalid = QStringLiteral("L'importo inserito non è valido");
    Forms::MakeWholeNumberField(field, 7);
    const struct {
        const char *text;
        const char *shown;  // after leaving
        bool told;
    } cases[] = {
        {"7.5", "7.5", true},
        {"0.123,00", "0.123,00", true},
        {"1234.567", "1234.567", true},
        {"12,5", "12,5", true},
        {"1.234", "1.234", true},  // no thousands points in a whole number either
        {"1234567", "1234567", false},
    };
    for (const auto &c : cases) {
        for (const bool pasted : {false, true}) {
            SCOPED_TRACE(std::string(c.text) + (pasted ? " pasted" : " typed"));
            dialogs->clear();
            field->clear();
            if (pasted) {
                QGuiApplication::clipboard()->setText(QString::fromUtf8(c.text));
                QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
                QCoreApplication::sendEvent(field, &paste);
            } else {
                typeKeys(field, QString::fromUtf8(c.text));
            }
            EXPECT_EQ(dialogs->beeps(), 0);
            EXPECT_TRUE(dialogs->boxes().isEmpty());
            EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
            leave(field);
            EXPECT_EQ(field->text(), QString::fromUtf8(c.shown));
            ASSERT_EQ(dialogs->boxes().size(), c.told ? 1 : 0);
            if (c.told) {
                EXPECT_EQ(dialogs->boxes().first().text, invalid);
                EXPECT_FALSE(Forms::AmountFieldAmount(field));
            }
        }
    }
    // Digits beyond the field's still beep, typed or pasted.
    dialogs->clear();
    field->clear();
    typeKeys(field, QStringLiteral("12345678"));
    EXPECT_EQ(field->text(), QStringLiteral("1234567"));
    EXPECT_EQ(dialogs->beeps(), 1);
}
