/*
 * Checks the date helpers: whether a dd/mm/yyyy text is a real calendar date inside the standard
 * or wide year range, when a masked text counts as empty, how the validating calls report a bad
 * date with a beep and a message box, the working-year check, the conversions between text, digit
 * and QDate forms, the month names, and the warnings for dates that fall in a period the journal
 * or a purchase VAT register is already printed for. The dialog tests run under ScopedDialogs so
 * shown boxes and beeps can be counted. The printed-book tests read counters from a file that the
 * fixture creates and opens in the session.
 */
#include "core/dates.h"

#include "core/catalogue.h"
#include "core/session.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

namespace {

// One date text with its expected validity under each of the two year ranges.
struct DateCase {
    const char *text;
    bool standard;   // 1950-2050
    bool wide;       // 1850-2100
};

TEST(DateChecks, ValidityByCalendarAndRange)
{
    // Calendar and range are both checked. For example, 28/02/2100 is a real date, so it passes
    // only the wide range, which reaches 2100. Malformed texts fail both ranges whatever their
    // digits say, and so does the empty text.
    const DateCase cases[] = {
        {"05/03/2008", true, true},
        {"29/02/2008", true, true},
        {"29/02/2024", true, true},    // leap years after 2016 are leap years too
        {"29/02/2028", true, true},
        {"29/02/2000", true, true},
        {"29/02/1996", true, true},
        {"29/02/2023", false, false},
        {"29/02/2100", false, false},  // not beyond the range only: 2100 is no leap year
        {"28/02/2100", false, true},
        {"29/02/1900", false, false},
        {"30/02/2008", false, false},
        {"31/04/2008", false, false},
        {"31/05/2008", true, true},
        {"31/06/2008", false, false},
        {"31/09/2008", false, false},
        {"31/11/2008", false, false},
        {"31/12/1949", false, true},
        {"01/01/1950", true, true},
        {"31/12/2050", true, true},
        {"01/01/2051", false, true},
        {"01/01/2101", false, false},
        {"01/01/1850", false, true},
        {"31/12/1849", false, false},
        {"00/03/2008", false, false},
        {"32/03/2008", false, false},
        {"05/13/2008", false, false},
        {"05/00/2008", false, false},
        {"1a/03/2008", false, false},  // letters are not read as digits
        {"05/0x/2008", false, false},
        {"05/03/20o8", false, false},
        {" 5/03/2008", false, false},
        {"05/__/2008", false, false},
        {"5/3/2008", false, false},
        {"05/03/08", false, false},
        {"01-03-2026", false, false},  // the separators are the two slashes
        {"20305/2026", false, false},
        {"01/03.2026", false, false},
        {"", false, false},
    };
    // Each text is checked against both ranges, and the text is streamed into the failure so a
    // broken case names itself.
    for (const DateCase &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(IsValidDateText(text, StandardYears), c.standard) << c.text;
        EXPECT_EQ(IsValidDateText(text, WideYears), c.wide) << c.text;
    }
}

// As these cases show, a year alone does not make a masked date non-empty, and neither do zeros or
// a day part that starts with a letter. A day such as 05, even with the rest unfilled, or a digit
// followed by a letter, does make it non-empty.
TEST(DateChecks, EmptyForms)
{
    for (const char *text : {"__/__/____", "__/__/__", "__/__/2008", "", "00/00/0000", "ab/03/2008"})
        EXPECT_TRUE(IsEmptyDateText(QString::fromLatin1(text))) << text;
    for (const char *text : {"05/03/2008", "05/__/____", "1a/03/2008"})
        EXPECT_FALSE(IsEmptyDateText(QString::fromLatin1(text))) << text;
}

// The two validating calls differ in what they leave behind. ValidateDate empties a wholly
// unfilled mask, while the wide-range check leaves a partly filled text as it was. Each failure
// beeps once and then shows the same error box. That gives two boxes, two beeps in total, and one
// beep recorded before the first box.
TEST(DateChecks, FailureShowsTheMessageAndEmptiesAnUntouchedMask)
{
    ScopedDialogs dialogs;

    QString untouched = QStringLiteral("__/__/____");
    EXPECT_FALSE(ValidateDate(untouched));
    EXPECT_TRUE(untouched.isEmpty());

    QString monthMissing = QStringLiteral("05/__/2008");
    EXPECT_FALSE(ValidateDateWideRange(monthMissing));
    EXPECT_EQ(monthMissing, QStringLiteral("05/__/2008"));

    ASSERT_EQ(dialogs->boxes().size(), 2);
    for (const ShownBox &box : dialogs->boxes()) {
        EXPECT_EQ(box.text, QStringLiteral("La data inserita non è valida"));
        EXPECT_EQ(box.title, QStringLiteral("Errore"));
        EXPECT_EQ(box.icon, Ui::Icon::Exclamation);
    }
    EXPECT_EQ(dialogs->boxes().at(0).beepsBefore, 1);
    EXPECT_EQ(dialogs->beeps(), 2);

    // A valid date shows nothing more, so the box count stays at the two from the failures, and
    // the text is not changed.
    QString good = QStringLiteral("05/03/2008");
    EXPECT_TRUE(ValidateDate(good));
    EXPECT_EQ(good, QStringLiteral("05/03/2008"));
    EXPECT_EQ(dialogs->boxes().size(), 2);
}

// Only dates inside session.workingYear pass. The last day before the year and the first day after
// it both fail. A malformed text fails, and so does an unfilled day and month, even though its
// year matches.
TEST(DateChecks, WorkingYear)
{
    ScopedDialogs dialogs;
    Session session;
    session.workingYear = QStringLiteral("2008");

    const struct {
        const char *text;
        bool valid;
    } cases[] = {
        {"05/03/2008", true},
        {"29/02/2008", true},
        {"31/12/2007", false},
        {"01/01/2009", false},
        {"1a/03/2008", false},
        {"__/__/2008", false},
    };
    for (const auto &c : cases) {
        QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(ValidateDateInWorkingYear(text, session), c.valid) << c.text;
    }

    // The same session is reused with a new year, so the check follows the session's current
    // value. Here it accepts the 2024 leap day.
    session.workingYear = QStringLiteral("2024");
    QString leapDay = QStringLiteral("29/02/2024");
    EXPECT_TRUE(ValidateDateInWorkingYear(leapDay, session));
}

// These conversions move characters by position. For example, "05/03/2008" becomes "20080305" and
// then "05032008". An empty input gives an empty result, except that DmyDigitsToDateText still
// puts in its two slashes.
TEST(DateConversions, ByPosition)
{
    EXPECT_EQ(DateTextToYmd(QStringLiteral("05/03/2008")), QStringLiteral("20080305"));
    EXPECT_EQ(YmdToDmyDigits(QStringLiteral("20080305")), QStringLiteral("05032008"));
    EXPECT_EQ(DmyDigitsToDateText(QStringLiteral("05032008")), QStringLiteral("05/03/2008"));

    EXPECT_EQ(DateTextToYmd(QString()), QString());
    EXPECT_EQ(YmdToDmyDigits(QString()), QString());
    EXPECT_EQ(DmyDigitsToDateText(QString()), QStringLiteral("//"));
    // A never printed journal shows 00/00/0000 after "000000" is put in its place.
    EXPECT_EQ(DmyDigitsToDateText(YmdToDmyDigits(QStringLiteral("000000"))),
              QStringLiteral("00/00/0000"));
    // A text with no year part still has its month and day placed, giving "0305".
    EXPECT_EQ(DateTextToYmd(QStringLiteral("05/03")), QStringLiteral("0305"));
}

// DateFromText gives an invalid QDate for a day the calendar lacks. DateFromYmd needs all eight
// digits, so the seven-digit text is invalid. A null QDate turns into an empty text.
TEST(DateConversions, QDateForms)
{
    EXPECT_EQ(DateFromText(QStringLiteral("29/02/2024")), QDate(2024, 2, 29));
    EXPECT_FALSE(DateFromText(QStringLiteral("29/02/2023")).isValid());
    EXPECT_EQ(DateToText(QDate(2008, 3, 5)), QStringLiteral("05/03/2008"));
    EXPECT_EQ(DateFromYmd(QStringLiteral("20080305")), QDate(2008, 3, 5));
    EXPECT_FALSE(DateFromYmd(QStringLiteral("2008035")).isValid());
    EXPECT_EQ(DateToYmd(QDate(2008, 3, 5)), QStringLiteral("20080305"));
    EXPECT_EQ(DateToYmd(QDate()), QString());
}

// Months 1 to 12 give their Italian names, and any other number gives an empty string.
TEST(DateConversions, MonthNames)
{
    EXPECT_EQ(MonthName(1), QStringLiteral("Gennaio"));
    EXPECT_EQ(MonthName(3), QStringLiteral("Marzo"));
    EXPECT_EQ(MonthName(12), QStringLiteral("Dicembre"));
    EXPECT_EQ(MonthName(0), QString());
    EXPECT_EQ(MonthName(13), QString());
    EXPECT_EQ(MonthName(-1), QString());
}

// A counters file of its own with the given counter texts.
class PrintedBooks : public ::testing::Test {
protected:
    // Picks company AB for 2008 and creates the counter file under the session's name for code
    // "pr". It then opens that file as the session's counterFile, which the warning calls read. A
    // failed ASSERT here stops the test before its body runs.
    void SetUp() override
    {
        folder.chooseCompany(QStringLiteral("AB"), QStringLiteral("2008"));
        const QString base = DataFileName(folder.session, QStringLiteral("pr"));
        ASSERT_EQ(Isam::create(base, 10, 0, QStringLiteral("&,$")), Isam::StatusOk);
        ASSERT_EQ(folder.session.counterFile.open(base), Isam::StatusOk);
    }

    void setCounter(const QString &name, const QString &text)
    {
        // Each counter is written with a zero number and the given text. The warnings tested here
        // rely only on the text.
        const Isam::Record record{QVariant::fromValue(qint32(0)), text};
        ASSERT_EQ(folder.session.counterFile.put(name, record, Isam::PutMode::Write), Isam::StatusOk);
    }

    TestProgramFolder folder;
};

// The journal counter holds the last printed day as yyyymmdd. A later date passes silently, while
// the printed day itself warns after one beep.
TEST_F(PrintedBooks, JournalWarnsUpToThePrintedDay)
{
    setCounter(QStringLiteral("giornale"), QStringLiteral("20080331"));
    ScriptedDialogs &dialogs = folder.dialogs.get();

    WarnIfJournalPrinted(folder.session, QStringLiteral("01/04/2008"));
    EXPECT_TRUE(dialogs.boxes().isEmpty());

    WarnIfJournalPrinted(folder.session, QStringLiteral("31/03/2008"));
    ASSERT_EQ(dialogs.boxes().size(), 1);
    const ShownBox &box = dialogs.boxes().first();
    EXPECT_EQ(box.text, QStringLiteral("Il giornale di contabilità è stato stampato al 31/03/2008"));
    EXPECT_EQ(box.title, QStringLiteral("ATTENZIONE"));
    EXPECT_EQ(box.icon, Ui::Icon::Exclamation);
    EXPECT_EQ(box.beepsBefore, 1);
}

// An empty counter text counts as never printed, so neither book warns or beeps.
TEST_F(PrintedBooks, NeverPrintedGivesNoWarning)
{
    setCounter(QStringLiteral("giornale"), QString());
    setCounter(QStringLiteral("regia1"), QString());
    WarnIfJournalPrinted(folder.session, QStringLiteral("01/01/2008"));
    WarnIfPurchaseRegisterPrinted(folder.session, QStringLiteral("01/01/2008"),
                                  QStringLiteral("prot1"));
    EXPECT_TRUE(folder.dialogs->boxes().isEmpty());
    EXPECT_EQ(folder.dialogs->beeps(), 0);
}

// No journal counter is written, so the read fails. The only box is the report of that failed
// read, and the session keeps StatusNotFound as its last status.
TEST_F(PrintedBooks, MissingCounterIsReportedAndGivesNoWarning)
{
    setCounter(QStringLiteral("regia1"), QStringLiteral("12"));
    WarnIfJournalPrinted(folder.session, QStringLiteral("01/01/2008"));
    // The failed read's report only; the text of another counter is never used.
    ASSERT_EQ(folder.dialogs->boxes().size(), 1);
    EXPECT_NE(folder.dialogs->boxes().first().title, QStringLiteral("ATTENZIONE"));
    EXPECT_EQ(folder.session.lastIsamStatus, Isam::StatusNotFound);
}

// The counter holds a two-digit month, and the protocol name picks the counter: prot1 reads regia1
// and prot2 reads regia2. With 03 stored, an April date passes, while a March date warns and names
// Marzo through the month name.
TEST_F(PrintedBooks, PurchaseRegisterWarnsUpToThePrintedMonth)
{
    setCounter(QStringLiteral("regia1"), QStringLiteral("03"));
    setCounter(QStringLiteral("regia2"), QStringLiteral("12"));
    ScriptedDialogs &dialogs = folder.dialogs.get();

    WarnIfPurchaseRegisterPrinted(folder.session, QStringLiteral("01/04/2008"),
                                  QStringLiteral("prot1"));
    EXPECT_TRUE(dialogs.boxes().isEmpty());

    WarnIfPurchaseRegisterPrinted(folder.session, QStringLiteral("15/03/2008"),
                                  QStringLiteral("prot1"));
    ASSERT_EQ(dialogs.boxes().size(), 1);
    EXPECT_EQ(dialogs.boxes().first().text,
              QStringLiteral("Il registro iva acquisti è stato stampato al mese di Marzo"));
    EXPECT_EQ(dialogs.boxes().first().title, QStringLiteral("ATTENZIONE"));
    EXPECT_EQ(dialogs.boxes().first().icon, Ui::Icon::Exclamation);

    // Register 2 is printed for the whole year.
    WarnIfPurchaseRegisterPrinted(folder.session, QStringLiteral("01/04/2008"),
                                  QStringLiteral("prot2"));
    ASSERT_EQ(dialogs.boxes().size(), 2);
    EXPECT_TRUE(dialogs.boxes().last().text.endsWith(QStringLiteral("Dicembre")));
}

// The stored month 99 is out of range, so the month name is empty and the warning text ends right
// after "di ".
TEST_F(PrintedBooks, OddMonthTextNamesNoMonth)
{
    setCounter(QStringLiteral("regia3"), QStringLiteral("99"));
    WarnIfPurchaseRegisterPrinted(folder.session, QStringLiteral("15/03/2008"),
                                  QStringLiteral("prot3"));
    ASSERT_EQ(folder.dialogs->boxes().size(), 1);
    EXPECT_EQ(folder.dialogs->boxes().first().text,
              QStringLiteral("Il registro iva acquisti è stato stampato al mese di "));
}

} // namespace
