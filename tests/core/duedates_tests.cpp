/*
 * Tests the due-date schedule built from payment terms and the generator that writes the schedule
 * as due records. The parameterised cases check the dates for each terms shape. Other tests check
 * how the total is split into cents and how a negative total is handled. The fixture sets up a
 * company-year whose files are open in the session. The generator tests read the due files and
 * counters back, and inspect the dialogs, to see which file was used, how keys are numbered, and
 * when nothing is written.
 */
#include "core/catalogue.h"
#include "core/dates.h"
#include "core/duedates.h"
#include "core/registration.h"
#include "core/records/accountrecord.h"
#include "core/records/counterrecord.h"
#include "support/programfolder.h"

#include <gtest/gtest.h>

namespace {

// The positional fields after the two texts are count, months, day rule, August rule and August
// skip. The last two default to zero.
PaymentTermsRecord terms(qint16 count, qint16 months, qint16 dayRule, qint16 augustRule = 0,
                         qint16 skipAugust = 0)
{
    return {QStringLiteral("t"), QStringLiteral("rd"), count, months, dayRule, augustRule, skipAugust};
}

// Due dates are shown as yyyymmdd, so comparisons read like the case lists below.
QStringList dueDates(const QList<DueInstalment> &schedule)
{
    QStringList out;
    for (const DueInstalment &i : schedule)
        out.append(DateToYmd(i.dueDate));
    return out;
}

QList<double> amounts(const QList<DueInstalment> &schedule)
{
    QList<double> out;
    for (const DueInstalment &i : schedule)
        out.append(i.amount);
    return out;
}

struct DateCase {
    const char *name;
    PaymentTermsRecord terms;
    const char *documentDate;
    QStringList expected;
};

// Google Test calls this to show a parameter in failure messages, naming the case and its start
// date.
void PrintTo(const DateCase &c, std::ostream *os)
{
    *os << c.name << " from " << c.documentDate;
}

class DueDateScheduleDates : public testing::TestWithParam<DateCase> {};

// The total is fixed at 100, so only the dates matter here.
TEST_P(DueDateScheduleDates, FallOnTheExpectedDays)
{
    const DateCase &c = GetParam();
    const auto schedule = DueDateSchedule(c.terms, 100.0, DateFromYmd(QString::fromLatin1(c.documentDate)));
    EXPECT_EQ(dueDates(schedule), c.expected);
}

// Each case names its test. Some worked examples: with a count of 0, the single due date is the
// document date. From 31 January, day 31 is kept where the month has it and shortened in February
// and April. Five months from 30 September lands on 28 February 2026. February 2100 has 28 days.
INSTANTIATE_TEST_SUITE_P(
    Terms, DueDateScheduleDates,
    testing::Values(
        DateCase{"AVista", terms(0, 3, 30), "20080131", {"20080131"}},
        DateCase{"DocumentDayFitsShortMonthsOnly", terms(3, 1, 0), "20080131",
                 {"20080229", "20080331", "20080430"}},
        DateCase{"DocumentDay2028", terms(1, 1, 0), "20280131", {"20280229"}},
        DateCase{"MonthEndLeap2016", terms(1, 1, 30), "20160131", {"20160229"}},
        DateCase{"MonthEndLeap2024", terms(1, 1, 30), "20240131", {"20240229"}},
        DateCase{"MonthEndLeap2028", terms(1, 1, 30), "20280115", {"20280229"}},
        DateCase{"MonthEndCommonYear", terms(1, 1, 30), "20250131", {"20250228"}},
        DateCase{"MonthEndCenturyNotLeap", terms(1, 1, 30), "21000131", {"21000228"}},
        DateCase{"MonthEndAcrossTheYear", terms(3, 1, 30), "20251115",
                 {"20251231", "20260131", "20260228"}},
        DateCase{"FiveMonthsAcrossTheYear", terms(1, 5, 0), "20250930", {"20260228"}},
        DateCase{"FixedDayPassedGoesToNextMonth", terms(2, 2, 10), "20080620",
                 {"20080910", "20081010"}},
        DateCase{"FixedDayNotPassed", terms(1, 1, 15), "20080612", {"20080715"}},
        DateCase{"AugustAndDecemberToThe15th", terms(2, 2, 0, 2), "20080610",
                 {"20080915", "20081015"}},
        DateCase{"DecemberToThe15thOfJanuary", terms(1, 2, 0, 2), "20081010", {"20090115"}},
        DateCase{"SkipAugust", terms(2, 2, 0, 0, 1), "20080610", {"20080910", "20081010"}},
        DateCase{"SkipAugustBeforeTheDayRule", terms(1, 2, 10, 0, 1), "20080520", {"20080810"}},
        DateCase{"AugustToMonthEndCarriesTheDay", terms(2, 2, 10, 1), "20080605",
                 {"20080831", "20081010"}}),
    [](const testing::TestParamInfo<DateCase> &info) { return std::string(info.param.name); });

TEST(DueDateSchedule, SharesAreTruncatedToCentsWithTheRemainderFirst)
{
    const struct {
        double amount;
        qint16 count;
        QList<double> expected;
    } cases[] = {
        {100.00, 3, {33.34, 33.33, 33.33}},
        {0.05, 4, {0.02, 0.01, 0.01, 0.01}},
        {0.00, 2, {0.0, 0.0}},
        {1000.00, 4, {250.0, 250.0, 250.0, 250.0}},
        {1234.57, 2, {617.29, 617.28}},
        // More instalments than the terms window offers still add up.
        {100.00, 6, {16.70, 16.66, 16.66, 16.66, 16.66, 16.66}},
    };
    for (const auto &c : cases) {
        // The terms and the date stay the same, so only the count and the total vary between
        // cases.
        const auto schedule = DueDateSchedule(terms(c.count, 1, 30), c.amount, QDate(2025, 3, 10));
        const QList<double> got = amounts(schedule);
        ASSERT_EQ(got.size(), c.expected.size()) << c.amount;
        for (int i = 0; i < got.size(); ++i)
            EXPECT_DOUBLE_EQ(got.at(i), c.expected.at(i)) << c.amount << " instalment " << i + 1;
    }
}

TEST(DueDateSchedule, NegativeTotalIsOneDueDateOnTheDocumentDate)
{
    // A negative total ignores the count and the terms: one instalment of the whole amount, due on
    // the document date.
    const auto schedule = DueDateSchedule(terms(3, 1, 30), -500.0, QDate(2008, 3, 20));
    EXPECT_EQ(schedule, (QList<DueInstalment>{{QDate(2008, 3, 20), -500.0}}));
}

// A company-year set up as `ledrano-admin init` leaves it, with the session's
// files open and a few parties in the chart.
class GenerateDueDatesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each step is asserted, so a company-year that fails to set up stops the test before any
        // party is added.
        ASSERT_TRUE(folder.setUpData(QStringLiteral("2008")));
        folder.chooseCompany(QStringLiteral("AB"), QStringLiteral("2008"));
        ASSERT_TRUE(folder.openCompanyFiles());
    }

    void addParty(const QString &code, const QString &name, QLatin1StringView kind,
                  const QString &termsDescription)
    {
        // A blank record from the field list, with only the name, the kind and the terms
        // description filled. Insert fails on a code already in the chart, and the ASSERT then
        // stops the helper.
        AccountRecord r = AccountRecord::fields().blank();
        r.description = name;
        r.kind = kind;
        r.paymentTerms = termsDescription;
        ASSERT_EQ(WriteRecord(folder.session.accountFile, code, r, Isam::PutMode::Insert), Isam::StatusOk);
    }

    // Opens the coded file on a handle of its own and walks the primary key from before the first
    // record. It collects each key with its record until a read no longer returns StatusOk.
    template <class R>
    QList<std::pair<QString, R>> records(const char *code)
    {
        Isam::File file;
        EXPECT_EQ(file.open(DataFileName(folder.session, QString::fromLatin1(code))), Isam::StatusOk);
        QList<std::pair<QString, R>> out;
        file.beforeFirst(Isam::PrimaryKey);
        R record;
        QString key;
        while (ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), record, &key)
               == Isam::StatusOk)
            out.append({key, record});
        return out;
    }

    // Reads the named counter from the session's counter file and returns its number, flagging a
    // failed read as a test failure.
    qint32 counter(QLatin1StringView name)
    {
        CounterRecord r;
        EXPECT_EQ(ReadRecord(folder.session.counterFile, Isam::PrimaryKey, Isam::GetOperation::Equal,
                             QString(name), r),
                  Isam::StatusOk);
        return r.value;
    }

    // All due records across the customer, customer bank and supplier due files, used where no
    // file should have been written.
    int dueRecordCount()
    {
        return int(records<CustomerDueRecord>("sd").size() + records<CustomerBankDueRecord>("st").size()
                   + records<SupplierDueRecord>("sf").size());
    }

    TestProgramFolder folder;
};

TEST_F(GenerateDueDatesTest, CustomerBankReceiptsGoToTheirFileNumberedByTheirCounter)
{
    addParty(QStringLiteral("00050"), QStringLiteral("Rossi Mario"), AccountKind::Customer,
             QStringLiteral("Ricevuta bancaria 30/60/90 gg. f.m."));
    // "30/60/90 gg. f.m." from 31 January gives three end-of-month dues. Each key is the counter's
    // number padded to eight digits, so the bank-due counter reaches 3 and the customer-due
    // counter stays at 0. The first amount takes the leftover cent, as in the split test.
    GenerateDueDates(folder.session, QStringLiteral("Rossi Mario"), 100.0, QStringLiteral("100012"),
                     QStringLiteral("20080131"));

    const auto st = records<CustomerBankDueRecord>("st");
    ASSERT_EQ(st.size(), 3);
    const QStringList keys = {st[0].first, st[1].first, st[2].first};
    EXPECT_EQ(keys, (QStringList{"00000001", "00000002", "00000003"}));
    EXPECT_EQ(st[0].second.dueDate, "20080229");
    EXPECT_EQ(st[2].second.dueDate, "20080430");
    EXPECT_DOUBLE_EQ(st[0].second.amount, 33.34);
    EXPECT_EQ(st[1].second.customerCode, "00050");
    EXPECT_EQ(st[1].second.documentRef, "100012");
    EXPECT_EQ(st[1].second.documentDate, "20080131");
    EXPECT_EQ(counter(CounterName::CustomerBankDues), 3);
    EXPECT_EQ(counter(CounterName::CustomerDues), 0);
    EXPECT_TRUE(folder.dialogs->boxes().isEmpty());
}

TEST_F(GenerateDueDatesTest, DirectRemittanceCarriesThePartyAndDateKey)
{
    addParty(QStringLiteral("00050"), QStringLiteral("Bianchi Srl"), AccountKind::Customer,
             QStringLiteral("Rimessa diretta 30 gg. f.m."));
    // "30 gg. f.m." from 15 February falls on 31 March. The party key is the party code followed
    // by the due date, here 00050 and 20080331.
    GenerateDueDates(folder.session, QStringLiteral("Bianchi Srl"), 250.0, QStringLiteral("100001"),
                     QStringLiteral("20080215"));

    const auto sd = records<CustomerDueRecord>("sd");
    ASSERT_EQ(sd.size(), 1);
    EXPECT_EQ(sd[0].second.dueDate, "20080331");
    EXPECT_EQ(sd[0].second.customerDueKey, "0005020080331");
    EXPECT_TRUE(sd[0].second.isOpen());
    EXPECT_EQ(counter(CounterName::CustomerDues), 1);
}

TEST_F(GenerateDueDatesTest, SupplierAndAgentDueDatesKeepTheCollectionType)
{
    addParty(QStringLiteral("00050"), QStringLiteral("Fornitore Spa"), AccountKind::Supplier,
             QStringLiteral("Ricevuta bancaria 30/60 gg. f.m."));
    addParty(QStringLiteral("00051"), QStringLiteral("Agente Verdi"), AccountKind::Agent,
             QStringLiteral("Rimessa diretta"));
    // The supplier's two instalments and the agent's one all go to the supplier due file, each
    // with its own collection type. The agent's direct remittance, having no days, falls on its
    // document date. The supplier's first key ends in 20080430, which is 30 days after 10 March,
    // taken to month end.
    GenerateDueDates(folder.session, QStringLiteral("Fornitore Spa"), 10.0, QStringLiteral("000077"),
                     QStringLiteral("20080310"));
    GenerateDueDates(folder.session, QStringLiteral("Agente Verdi"), 5.0, QStringLiteral("000078"),
                     QStringLiteral("20080311"));

    const auto sf = records<SupplierDueRecord>("sf");
    ASSERT_EQ(sf.size(), 3);
    EXPECT_EQ(sf[0].second.collectionType, "rb");
    EXPECT_EQ(sf[0].second.supplierDueKey, "0005020080430");
    EXPECT_EQ(sf[2].second.collectionType, "rd");
    EXPECT_EQ(sf[2].second.dueDate, "20080311");
    EXPECT_EQ(counter(CounterName::SupplierDues), 3);
    EXPECT_TRUE(records<CustomerBankDueRecord>("st").isEmpty());
}

TEST_F(GenerateDueDatesTest, CreditNoteIsOneDirectDueDateOnTheDocumentDate)
{
    addParty(QStringLiteral("00050"), QStringLiteral("Rossi Mario"), AccountKind::Customer,
             QStringLiteral("Ricevuta bancaria 30/60/90 gg. f.m."));
    // The terms are bank receipts, but the negative total still goes to the customer due file as
    // one due on the document date, and the bank file stays empty.
    GenerateDueDates(folder.session, QStringLiteral("Rossi Mario"), -500.0, QStringLiteral("200003"),
                     QStringLiteral("20080320"));

    const auto sd = records<CustomerDueRecord>("sd");
    ASSERT_EQ(sd.size(), 1);
    EXPECT_DOUBLE_EQ(sd[0].second.amount, -500.0);
    EXPECT_EQ(sd[0].second.dueDate, "20080320");
    EXPECT_TRUE(records<CustomerBankDueRecord>("st").isEmpty());
}

TEST_F(GenerateDueDatesTest, TakenKeyMovesToTheNextNumber)
{
    // Key 00000001 is written straight to the due file before the generator numbers its first due.
    // The generator then skips to 00000002, and its counter ends at 2.
    Isam::File sd;
    ASSERT_EQ(sd.open(DataFileName(folder.session, QStringLiteral("sd"))), Isam::StatusOk);
    ASSERT_EQ(WriteRecord(sd, QStringLiteral("00000001"), CustomerDueRecord::fields().blank(),
                          Isam::PutMode::Insert),
              Isam::StatusOk);
    sd.close();
    addParty(QStringLiteral("00050"), QStringLiteral("Rossi Mario"), AccountKind::Customer,
             QStringLiteral("Rimessa diretta"));
    GenerateDueDates(folder.session, QStringLiteral("Rossi Mario"), 10.0, QStringLiteral("1"),
                     QStringLiteral("20080320"));

    const auto written = records<CustomerDueRecord>("sd");
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[1].first, "00000002");
    EXPECT_EQ(written[1].second.customerCode, "00050");
    EXPECT_EQ(counter(CounterName::CustomerDues), 2);
}

// No terms, the terms "Da concordare", and a party of kind Subaccount each give no due records and
// no box.
TEST_F(GenerateDueDatesTest, NothingIsWrittenWhenTheTermsGiveNoDueDates)
{
    addParty(QStringLiteral("00050"), QStringLiteral("Senza termini"), AccountKind::Customer, QString());
    addParty(QStringLiteral("00051"), QStringLiteral("Solo descrizione"), AccountKind::Customer,
             QStringLiteral("Da concordare"));
    addParty(QStringLiteral("00052"), QStringLiteral("Sottoconto"), AccountKind::Subaccount,
             QStringLiteral("Rimessa diretta"));
    for (const char *name : {"Senza termini", "Solo descrizione", "Sottoconto"})
        GenerateDueDates(folder.session, QString::fromLatin1(name), 100.0, QStringLiteral("1"),
                         QStringLiteral("20080320"));

    EXPECT_EQ(dueRecordCount(), 0);
    EXPECT_TRUE(folder.dialogs->boxes().isEmpty());
}

TEST_F(GenerateDueDatesTest, UnknownPartyIsReportedAndWritesNothing)
{
    addParty(QStringLiteral("00050"), QStringLiteral("Rossi Mario"), AccountKind::Customer,
             QStringLiteral("Rimessa diretta"));
    // The chart read of an earlier call must not stand in for the missing party.
    GenerateDueDates(folder.session, QStringLiteral("Rossi Mario"), 10.0, QStringLiteral("1"),
                     QStringLiteral("20080320"));
    // The second party is not in the chart. The call writes nothing and leaves the counter at the
    // first call's 1. Its report is the last box, whose text carries the position shown.
    GenerateDueDates(folder.session, QStringLiteral("Nessuno"), 10.0, QStringLiteral("2"),
                     QStringLiteral("20080320"));

    EXPECT_EQ(dueRecordCount(), 1);
    EXPECT_EQ(counter(CounterName::CustomerDues), 1);
    ASSERT_FALSE(folder.dialogs->boxes().isEmpty());
    EXPECT_TRUE(folder.dialogs->boxes().last().text.contains(QLatin1String("Posizione:  64")));
}

TEST_F(GenerateDueDatesTest, TermsNoLongerRegisteredAreToldAndWriteNothing)
{
    addParty(QStringLiteral("00050"), QStringLiteral("Rossi Mario"), AccountKind::Customer,
             QStringLiteral("Cambiale 45 gg."));
    // Terms the party still names but that are no longer registered give one beep and one error
    // box that quotes the terms, and nothing is written.
    GenerateDueDates(folder.session, QStringLiteral("Rossi Mario"), 10.0, QStringLiteral("1"),
                     QStringLiteral("20080320"));

    EXPECT_EQ(dueRecordCount(), 0);
    EXPECT_EQ(folder.dialogs->beeps(), 1);
    ASSERT_EQ(folder.dialogs->boxes().size(), 1);
    const ShownBox &box = folder.dialogs->boxes().first();
    EXPECT_EQ(box.text, QString::fromUtf8("La condizione di pagamento Cambiale 45 gg. non risulta più registrata"));
    EXPECT_EQ(box.title, "Errore");
    EXPECT_EQ(box.icon, Ui::Icon::Exclamation);
}

TEST_F(GenerateDueDatesTest, NamesAreLookedUpWholeNotAsTheStartOfLongerOnes)
{
    // "Rimessa diretta 30 gg. d.f." exists; the party's shorter terms do not.
    addParty(QStringLiteral("00050"), QStringLiteral("Rossi Mario"), AccountKind::Customer,
             QStringLiteral("Rimessa diretta 30 gg."));
    GenerateDueDates(folder.session, QStringLiteral("Rossi Mario"), 10.0, QStringLiteral("1"),
                     QStringLiteral("20080320"));
    // Nor is "Rossi" the party "Rossi Mario".
    GenerateDueDates(folder.session, QStringLiteral("Rossi"), 10.0, QStringLiteral("2"),
                     QStringLiteral("20080320"));

    EXPECT_EQ(dueRecordCount(), 0);
    ASSERT_FALSE(folder.dialogs->boxes().isEmpty());
    // The first box quotes the party's own shorter terms, so the failure comes from the whole-name
    // lookup of the terms.
    EXPECT_EQ(folder.dialogs->boxes().first().text,
              QString::fromUtf8("La condizione di pagamento Rimessa diretta 30 gg. non risulta più registrata"));
}

} // namespace
