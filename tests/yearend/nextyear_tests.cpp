/*
 * Checks the opening of the next year and the helpers it relies on: the year arithmetic and the
 * way an account record is carried into the new year. The fixture tests set up counters, a used
 * quick-search entry and chart entries in the ending year, call OpenNextYear, and then read the
 * new year's files back through readFrom. The test then checks what each record became: kept,
 * reset, or bumped by a fixed step. Further tests show that opening again does not rewrite an
 * existing year. A run that created files but no control record still counts as unopened and can
 * be repeated.
 */
#include "yearendfixture.h"

#include "yearend/nextyear.h"

#include <QDateTime>
#include <QFileInfo>

using namespace YearEnd;

namespace {

// Reads one record by exact primary key from a file opened by base name. It returns nothing if the
// file cannot be opened or the key is not found, and closes the file once opened.
template <class R>
std::optional<R> readFrom(const QString &baseName, const QString &key)
{
    Isam::File file;
    if (file.open(baseName) != Isam::StatusOk)
        return std::nullopt;
    R record;
    const Isam::Status status =
        ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Equal, key, record);
    file.close();
    if (status != Isam::StatusOk)
        return std::nullopt;
    return record;
}

} // namespace

TEST(AdjacentYears, AreFourDigitsEitherSide)
{
    EXPECT_EQ(FollowingYear(QStringLiteral("2007")), QStringLiteral("2008"));
    EXPECT_EQ(PrecedingYear(QStringLiteral("2008")), QStringLiteral("2007"));
    // The carry from 1999 to 2000 shows the year is handled as a number, not by its last digit
    // alone.
    EXPECT_EQ(FollowingYear(QStringLiteral("1999")), QStringLiteral("2000"));
}

TEST(CarriedAccount, TakesTheBalanceAsOpeningAndClearsTheTotals)
{
    AccountRecord patrimonial = AccountRecord::fields().blank();
    patrimonial.description = QStringLiteral("Cassa");
    patrimonial.nature = QString(AccountNature::Patrimonial);
    patrimonial.openingBalance = 1000;
    patrimonial.progressiveDebit = 500;
    patrimonial.progressiveCredit = 200;
    patrimonial.balance = 1300.00004;
    patrimonial.reserved36 = 7;
    patrimonial.reserved44 = 1.5;
    patrimonial.reserved45 = 2.5;
    patrimonial.phone = QStringLiteral("0123");
    patrimonial.reservedList1[0] = QStringLiteral("zero");
    patrimonial.reservedList1[30] = QStringLiteral("thirty");

    // A patrimonial account opens the new year at its rounded balance: 1300.00004 becomes 1300.
    // Both progressive totals and the reserved amounts are cleared. Of the reserved list, entry 0
    // is cleared while entry 30 is kept, and the phone is kept.
    const AccountRecord carried = CarriedAccount(patrimonial);
    EXPECT_EQ(carried.openingBalance, 1300);
    EXPECT_EQ(carried.balance, 1300);
    EXPECT_EQ(carried.progressiveDebit, 0);
    EXPECT_EQ(carried.progressiveCredit, 0);
    EXPECT_EQ(carried.reserved36, 0);
    EXPECT_EQ(carried.reserved44, 0);
    EXPECT_EQ(carried.reserved45, 0);
    EXPECT_EQ(carried.phone, QStringLiteral("0123"));
    EXPECT_EQ(carried.reservedList1[0], QString());
    EXPECT_EQ(carried.reservedList1[30], QStringLiteral("thirty"));

    AccountRecord economic = patrimonial;
    economic.nature = QString(AccountNature::Economic);
    economic.balance = 800;
    // An economic account starts the new year at zero but keeps its description.
    EXPECT_EQ(CarriedAccount(economic).openingBalance, 0);
    EXPECT_EQ(CarriedAccount(economic).balance, 0);
    EXPECT_EQ(CarriedAccount(economic).description, QStringLiteral("Cassa"));
}

TEST_F(YearEndTest, OpeningTheNextYearCreatesItsFilesCountersAndChart)
{
    post("15/03/2024", "Cassa", "Vendite", 500);
    setCounter(QStringLiteral("conto"), 1234);
    setCounter(QStringLiteral("mc"), 5000);
    setCounter(QStringLiteral("giornale"), 77, QStringLiteral("20240630"));
    setCounter(QStringLiteral("destinaz"), 12);
    // Deleting these two counters from the ending year makes the opening meet them as missing.
    ASSERT_EQ(session.counterFile.remove(QStringLiteral("magaz")), Isam::StatusOk);
    ASSERT_EQ(session.counterFile.remove(QStringLiteral("ba")), Isam::StatusOk);
    {
        Isam::File quickSearch;
        ASSERT_EQ(OpenQuickSearchFile(session, quickSearch), Isam::StatusOk);
        QuickSearchRecord used{QStringLiteral("a"), QStringLiteral("b"), 7};
        ASSERT_EQ(WriteRecord(quickSearch, QStringLiteral("00042"), used, Isam::PutMode::Insert),
                  Isam::StatusOk);
        CloseQuickSearchFile(session, quickSearch);
    }

    ASSERT_EQ(OpenNextYear(session), NextYearOutcome::Opened);
    // Opening the next year does not switch the session to it.
    EXPECT_EQ(session.workingYear, Year);  // the program stays in the ending year

    const auto next = [&](const char *code) {
        return DataFileName(session, QString::fromLatin1(code), NextYear);
    };
    for (const char *code : {"ct", "pc", "iv", "ia", "ic", "tt", "mc", "si", "sd", "st", "sf", "ff", "ra", "bp", "pr"})
        EXPECT_TRUE(Isam::exists(next(code))) << code;

    const auto control = readFrom<YearControlRecord>(next("ct"), QString(YearControlKey));
    ASSERT_TRUE(control);
    // The new control record is blank, so no year-end step is marked done in the new year.
    EXPECT_EQ(YearControlRecord::fields().toIsam(*control),
              YearControlRecord::fields().toIsam(YearControlRecord::fields().blank()));
    const auto vat = readFrom<VatBalancesRecord>(next("si"), QString(VatBalancesKey));
    ASSERT_TRUE(vat);
    for (const QVariant &amount : VatBalancesRecord::fields().toIsam(*vat))
        EXPECT_EQ(amount.toDouble(), 0);

    const auto counter = [&](const QString &name) {
        return readFrom<CounterRecord>(next("pr"), name);
    };
    // Counters are treated by name: "conto" goes from 1234 to 1434, "mc" and "giornale" restart at
    // zero with the printed mark cleared, and "destinaz" keeps 12. The two deleted counters come
    // out as 0 and 1000. "versione" is not written at all.
    EXPECT_EQ(counter(QStringLiteral("conto"))->value, 1434);
    EXPECT_EQ(counter(QStringLiteral("mc"))->value, 0);
    EXPECT_EQ(counter(QStringLiteral("giornale"))->value, 0);
    EXPECT_EQ(counter(QStringLiteral("giornale"))->text, QString());
    EXPECT_EQ(counter(QStringLiteral("destinaz"))->value, 12);
    EXPECT_EQ(counter(QStringLiteral("magaz"))->value, 0);  // missing: counted as 0
    EXPECT_EQ(counter(QStringLiteral("ba"))->value, 1000);  // missing: silently 0 + 1000
    EXPECT_EQ(counter(QStringLiteral("is"))->value, 1000);
    EXPECT_EQ(counter(QStringLiteral("regia3"))->value, 0);
    EXPECT_FALSE(counter(QStringLiteral("versione")));
    int written = 0;
    {
        Isam::File counters;
        ASSERT_EQ(counters.open(next("pr")), Isam::StatusOk);
        CounterRecord record;
        while (ReadRecord(counters, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), record)
               == Isam::StatusOk)
            ++written;
    }
    // The new counter file holds exactly 74 records.
    EXPECT_EQ(written, 74);
    // The missing "magaz" is reported, as a failed read of the ending year.
    ASSERT_FALSE(dialogs().boxes().isEmpty());
    const QString report = dialogs().boxes().last().text;
    // Only the wording and the trailing code of the report are checked.
    EXPECT_TRUE(report.contains(QStringLiteral("lettura dati")) && report.endsWith(QStringLiteral(" 912")))
        << report.toStdString();

    const auto carried = [&](const QString &code) {
        return readFrom<AccountRecord>(next("pc"), code);
    };
    // Cash opens at its ending balance of 1000 + 500 = 1500 with its totals cleared. Sales, being
    // economic, opens at zero.
    EXPECT_EQ(carried(Cash)->openingBalance, 1500);
    EXPECT_EQ(carried(Cash)->progressiveDebit, 0);
    EXPECT_EQ(carried(Sales)->openingBalance, 0);
    EXPECT_EQ(carried(Sales)->description, QStringLiteral("Vendite"));
    EXPECT_EQ(carried(QString(ReceivablesAccount))->openingBalance, 500);  // groups carry too
    EXPECT_TRUE(carried(QString(DeductibleVatAccount)));

    const auto used = readFrom<QuickSearchRecord>(next("ff"), QStringLiteral("00042"));
    ASSERT_TRUE(used);
    // A quick-search entry keeps its use count, but its other two fields are cleared.
    EXPECT_EQ(used->useCount, 7);
    EXPECT_EQ(used->reserved1, QString());
    EXPECT_EQ(used->reserved2, QString());
}

TEST_F(YearEndTest, OpeningAYearThatExistsChangesNothing)
{
    ASSERT_EQ(OpenNextYear(session), NextYearOutcome::Opened);
    const QString chart = Isam::diskFileName(DataFileName(session, QStringLiteral("pc"), NextYear),
                                             QStringLiteral(".ISD"));
    // The modification time of the chart's disk file shows whether the second opening rewrote it.
    const QDateTime modified = QFileInfo(chart).lastModified();
    post("15/03/2024", "Cassa", "Vendite", 500);

    EXPECT_EQ(OpenNextYear(session), NextYearOutcome::AlreadyOpen);
    EXPECT_EQ(QFileInfo(chart).lastModified(), modified);
    switchYear(NextYear);
    // The post made after the first opening does not reach the existing next year, so Cash still
    // opens at 1000.
    EXPECT_EQ(amounts(Cash), (Amounts{1000, 0, 0, 1000}));
}

TEST_F(YearEndTest, AnOpeningLeftHalfDoneIsNoYearAndCanBeRunAgain)
{
    // What a run killed half-way leaves: some of the new year's files, no "ct".
    ASSERT_TRUE(CreateCompanyYearDataFiles(session, NextYear, session.companyCode));
    EXPECT_FALSE(CompanyYearExists(session, NextYear));

    ASSERT_EQ(OpenNextYear(session), NextYearOutcome::Opened);
    switchYear(NextYear);
    EXPECT_EQ(amounts(Cash), (Amounts{1000, 0, 0, 1000}));
}

TEST_F(YearEndTest, AWholeChartOfAnyLengthIsCarried)
{
    constexpr int Entries = 600;
    for (int i = 0; i < Entries; ++i) {
        const QByteArray description = QStringLiteral("Cliente %1").arg(i, 4, 10, QLatin1Char('0')).toUtf8();
        addAccount(QString::number(10000 + i), description.constData(), AccountKind::Customer,
                   QString(AccountNature::Patrimonial), QString(ReceivablesAccount),
                   QString(CustomersAccount), i);
    }
    ASSERT_EQ(OpenNextYear(session), NextYearOutcome::Opened);
    switchYear(NextYear);
    // The last of the 600 customers, code 10599, carries its opening of 599 into the new year, so
    // the chart is copied in full.
    EXPECT_EQ(amounts(QString::number(10000 + Entries - 1)),
              (Amounts{Entries - 1, 0, 0, Entries - 1}));
}
