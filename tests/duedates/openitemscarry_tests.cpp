/*
 * Tests that open items are carried from the 2025 company-year into working year 2026. CarryTest
 * writes a previous-year journal with open and settled groups, plus customer, supplier and bank
 * due records. Each test then drives CheckOpenItemsCarry, CarryOpenItems, LoadOpenItems with
 * WriteOpenItems, or the TRAPA window. A Snapshot of working-year record counts, three counters
 * and the year mark, taken before and after, shows that refused, failed or repeated carries leave
 * the year unchanged. A parameterized suite arms one failure per case, expects an incomplete
 * carry, clears the fault and then expects a full carry.
 */
#include "duedates/TRAPA.h"
#include "duedates/openitemscarry.h"
#include "ledgerfixture.h"

#include "core/session.h"

#include <QLabel>

using namespace DueDates;

namespace {

// SetUp adds five of these codes to the chart with kinds c, f, ag, s and f; Gone is never added.
const QString Alfa = QStringLiteral("00101");
const QString Gamma = QStringLiteral("00103");
const QString Agent = QStringLiteral("00104");
const QString Revenue = QStringLiteral("00110");
const QString Delta = QStringLiteral("00120");
const QString Gone = QStringLiteral("00099");  // in the previous year's journal only

const QString PreviousYearText = QStringLiteral("2025");

// One previous-year journal line, where key is its primary key. With openItem false the line gets
// an empty open-item key.
struct PreviousLine {
    const char *key;
    QString account;
    const char *documentNumber;
    double debit;
    double credit;
    const char *registration;
    const char *registerNumber;
    bool openItem = true;  // false: a year-end line without an open item
};

// The previous year's journal: open and settled items of customers,
// suppliers and agents, with lines of other accounts among them.
const QList<PreviousLine> &previousJournal()
{
    // Group 000012 of Alfa nets 1000 - 400 = 600, matching the 600 of due record 100012. Group
    // 000013 nets 500 - 500 = 0.
    static const QList<PreviousLine> lines{
        {"00000001", Alfa, "000012", 1000, 0, "1", "2"},       // invoice, partly collected: open
        {"00000002", Revenue, "000012", 0, 1000, "1", "2"},    // its revenue: never carried
        {"00000003", Alfa, "000012", 0, 400, "7", ""},         // the partial collection
        {"00000004", Alfa, "000013", 500, 0, "2", "1"},        // invoice fully collected
        {"00000005", Alfa, "000013", 0, 500, "8", ""},
        {"00000006", Gamma, "000077", 0, 300, "3", "1"},       // purchase invoice: open
        {"00000007", Gone, "000005", 70, 0, "4", ""},          // account no longer in the chart
        {"00000008", Agent, "000009", 10, 0, "5", ""},         // agent: settled
        {"00000009", Agent, "000009", 0, 10, "9", ""},
        {"00000010", Delta, "000003", 25.5, 0, "6", "3"},      // last group of the index: open
        {"00000011", Alfa, "000000", 0, 9999, "10", "", false},  // opening balance line
    };
    return lines;
}

// Dates are fixed (document 2025-11-10, registration 2025-11-15), so the tests can rebuild a line
// and compare it field by field with what was carried.
JournalLineRecord journalLine(const PreviousLine &p)
{
    JournalLineRecord r = JournalLineRecord::fields().blank();
    const QDate documentDate(2025, 11, 10);
    r.registrationDate = QStringLiteral("20251115");
    r.documentNumber = QString::fromLatin1(p.documentNumber);
    r.documentDate = DateToYmd(documentDate);
    r.accountCode = p.account;
    r.debit = p.debit;
    r.credit = p.credit;
    r.registrationNumber = QString::fromLatin1(p.registration);
    r.description = QStringLiteral("riga ") + QString::fromLatin1(p.key);
    // The open-item key joins account, document date and document number, so lines sharing all
    // three form one group.
    r.openItemKey = p.openItem ? OpenItemKey(p.account, documentDate, r.documentNumber) : QString();
    r.accountDateKey = AccountDateKey(p.account, QDate(2025, 11, 15));
    r.journalOrderKey = QStringLiteral("20251115") + r.documentNumber;
    r.entryKind = QStringLiteral("fv");
    r.registerNumber = QString::fromLatin1(p.registerNumber);
    // origin and reserved16 are set so the carry test can expect origin 0 and an empty reserved16
    // on the copies.
    r.origin = 1;
    r.reserved16 = QStringLiteral("x");
    return r;
}

class CarryTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        addAccount(Alfa, QStringLiteral("ALFA SRL"), QStringLiteral("c"));
        addAccount(Gamma, QStringLiteral("GAMMA SPA"), QStringLiteral("f"));
        addAccount(Agent, QStringLiteral("ROSSI AGENTE"), QStringLiteral("ag"));
        addAccount(Revenue, QStringLiteral("Ricavi vendite"), QStringLiteral("s"));
        addAccount(Delta, QStringLiteral("DELTA SNC"), QStringLiteral("f"));
        // The mc counter at 100 puts carried lines at 101 onward; scaclird 10 and scafornrd 20 put
        // carried customer dues at 11 onward and supplier dues at 21 onward.
        setCounter(QStringLiteral("mc"), 100);
        setCounter(QStringLiteral("scaclird"), 10);
        setCounter(QStringLiteral("scafornrd"), 20);
        setUpPreviousYear();
    }

    void setUpPreviousYear()
    {
        // The previous year gets a control record "1" of its own next to its journal.
        ASSERT_TRUE(CreateCompanyYearFiles(session, PreviousYearText, session.companyCode));
        putRecord(QStringLiteral("ct"), QStringLiteral("1"), YearControlRecord{}, PreviousYearText);
        for (const PreviousLine &line : previousJournal())
            putRecord(QStringLiteral("mc"), QString::fromLatin1(line.key), journalLine(line),
                      PreviousYearText);
        CustomerDueRecord open = customerDue(QStringLiteral("100012"), Alfa, 600,
                                             QStringLiteral("20260131"));
        // The test expects reserved8 kept and reserved9 cleared on the carried copy.
        open.reserved8 = QStringLiteral("r8");
        open.reserved9 = QStringLiteral("r9");
        putRecord(QStringLiteral("sd"), DueRecordKey(1), open, PreviousYearText);
        // This due record is collected and record 3 holds a negative amount; the test expects only
        // record 3 to be carried alongside record 1.
        putRecord(QStringLiteral("sd"), DueRecordKey(2),
                  customerDue(QStringLiteral("100013"), Alfa, 500, QStringLiteral("20251210"),
                              QStringLiteral("20251211")),
                  PreviousYearText);
        putRecord(QStringLiteral("sd"), DueRecordKey(3),
                  customerDue(QStringLiteral("100014"), Alfa, -20, QStringLiteral("20260228")),
                  PreviousYearText);
        SupplierDueRecord supplier = supplierDue(QStringLiteral("77"), Gamma, 300,
                                                 QStringLiteral("20260115"), QStringLiteral("rb"));
        supplier.reserved9 = QStringLiteral("r9");
        putRecord(QStringLiteral("sf"), DueRecordKey(1), supplier, PreviousYearText);
        // A paid supplier due record; only record 1 is expected in the working year.
        putRecord(QStringLiteral("sf"), DueRecordKey(2),
                  supplierDue(QStringLiteral("78"), Gamma, 40, QStringLiteral("20251201"),
                              QStringLiteral("rd"), QStringLiteral("20251201")),
                  PreviousYearText);
        // A bank due record; the test expects the working year's st file to stay empty after the
        // carry.
        CustomerBankDueRecord bank = CustomerBankDueRecord::fields().blank();
        bank.customerCode = Alfa;
        bank.amount = 5;
        bank.dueDate = QStringLiteral("20260301");
        putRecord(QStringLiteral("st"), DueRecordKey(1), bank, PreviousYearText);
    }

    YearControlRecord yearControl()
    {
        YearControlRecord control;
        // The read status is unchecked, so a missing record returns a default-constructed control.
        ReadRecord(session.yearControlFile, Isam::PrimaryKey, Isam::GetOperation::Equal,
                   QStringLiteral("1"), control);
        return control;
    }

    // What the working year holds of the carry's files.
    struct Snapshot {
        int lines, customerDues, bankDues, supplierDues;
        qint32 mc, scaclird, scafornrd;
        QString mark;
        // A defaulted comparison lets EXPECT_EQ compare every field, and PrintTo makes gtest print
        // a readable difference.
        bool operator==(const Snapshot &) const = default;
        friend void PrintTo(const Snapshot &s, std::ostream *os)
        {
            *os << "lines " << s.lines << ", sd " << s.customerDues << ", st " << s.bankDues
                << ", sf " << s.supplierDues << ", mc " << s.mc << ", scaclird " << s.scaclird
                << ", scafornrd " << s.scafornrd << ", mark '" << s.mark.toStdString() << "'";
        }
    };
    Snapshot snapshot()
    {
        return {int(records<JournalLineRecord>(QStringLiteral("mc")).size()),
                int(records<CustomerDueRecord>(QStringLiteral("sd")).size()),
                int(records<CustomerBankDueRecord>(QStringLiteral("st")).size()),
                int(records<SupplierDueRecord>(QStringLiteral("sf")).size()),
                counter(QStringLiteral("mc")), counter(QStringLiteral("scaclird")),
                counter(QStringLiteral("scafornrd")), yearControl().openItemsCarriedOver};
    }
};

TEST_F(CarryTest, CarriesTheOpenItemsOnce)
{
    ASSERT_EQ(CheckOpenItemsCarry(session), CarryCheck::Ready);
    ASSERT_EQ(CarryOpenItems(session), CarryOutcome::Carried);

    // Journal: the lines of the open groups only, in open-item order, each a
    // registration of its own under a new number.
    struct Carried { const char *key; const char *previousKey; };
    const QList<Carried> expected{{"00000101", "00000001"}, {"00000102", "00000003"},
                                  {"00000103", "00000006"}, {"00000104", "00000010"}};
    const auto lines = records<JournalLineRecord>(QStringLiteral("mc"));
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        const auto &[key, line] = lines[i];
        const PreviousLine *previous = nullptr;
        for (const PreviousLine &p : previousJournal())
            if (QLatin1String(p.key) == QLatin1String(expected[i].previousKey))
                previous = &p;
        // The expected copy is the previous line with registration number 101 + i, origin 0 and
        // reserved16 cleared. It is compared in its stored form, so any other changed field fails.
        JournalLineRecord wanted = journalLine(*previous);
        wanted.registrationNumber = QString::number(101 + i);
        wanted.origin = 0;
        wanted.reserved16.clear();
        EXPECT_EQ(key, QString::fromLatin1(expected[i].key));
        EXPECT_EQ(JournalLineRecord::fields().toIsam(line), JournalLineRecord::fields().toIsam(wanted));
    }
    EXPECT_EQ(lines[0].second.registerNumber, QStringLiteral("2"));

    // Due dates: the open ones under new keys, with all they held.
    const auto customers = records<CustomerDueRecord>(QStringLiteral("sd"));
    ASSERT_EQ(customers.size(), 2);
    // Customer keys 11 and 12 follow scaclird 10; the collected record 2 is absent.
    EXPECT_EQ(customers[0].first, QStringLiteral("00000011"));
    EXPECT_EQ(customers[0].second.documentRef, QStringLiteral("100012"));
    EXPECT_EQ(customers[0].second.customerDueKey, Alfa + QStringLiteral("20260131"));
    EXPECT_EQ(customers[0].second.reserved8, QStringLiteral("r8"));
    EXPECT_TRUE(customers[0].second.reserved9.isEmpty());
    EXPECT_EQ(customers[1].first, QStringLiteral("00000012"));
    EXPECT_DOUBLE_EQ(customers[1].second.amount, -20);
    const auto suppliers = records<SupplierDueRecord>(QStringLiteral("sf"));
    ASSERT_EQ(suppliers.size(), 1);
    // Key 21 follows scafornrd 20, and the record equals previous-year record 1 in stored form,
    // reserved9 included.
    EXPECT_EQ(suppliers[0].first, QStringLiteral("00000021"));
    EXPECT_EQ(SupplierDueRecord::fields().toIsam(suppliers[0].second),
              SupplierDueRecord::fields().toIsam(
                  records<SupplierDueRecord>(QStringLiteral("sf"), PreviousYearText)[0].second));
    EXPECT_TRUE(records<CustomerBankDueRecord>(QStringLiteral("st")).isEmpty());

    EXPECT_EQ(yearControl().openItemsCarriedOver, QStringLiteral("n"));
    // 100 plus the four carried lines.
    EXPECT_EQ(counter(QStringLiteral("mc")), 104);
    EXPECT_TRUE(dialogs.boxes().isEmpty());
    // The running totals stay as they were.
    AccountRecord alfa;
    ReadRecord(session.accountFile, Isam::PrimaryKey, Isam::GetOperation::Equal, Alfa, alfa);
    EXPECT_EQ(alfa.progressiveDebit, 0);
    EXPECT_EQ(alfa.progressiveCredit, 0);

    // A second run is refused and changes nothing.
    const Snapshot after = snapshot();
    // After the mark "n" the check refuses, and the window shows one message and writes nothing.
    EXPECT_EQ(CheckOpenItemsCarry(session), CarryCheck::AlreadyCarried);
    TRAPA window(session);
    window.command1_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Operazione già effettuata")});
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(snapshot(), after);
}

TEST_F(CarryTest, ACarryFinishedMeanwhileElsewhereIsNotMadeTwice)
{
    ASSERT_EQ(CheckOpenItemsCarry(session), CarryCheck::Ready);
    const std::optional<OpenItems> items = LoadOpenItems(session, PreviousYearText);
    ASSERT_TRUE(items);
    // Another workstation carries and marks the year between the check and the writing.
    YearControlRecord control = yearControl();
    control.openItemsCarriedOver = QStringLiteral("n");
    ASSERT_EQ(WriteRecord(session.yearControlFile, QStringLiteral("1"), control,
                          Isam::PutMode::Update),
              Isam::StatusOk);
    const Snapshot before = snapshot();
    EXPECT_EQ(WriteOpenItems(session, *items), CarryOutcome::AlreadyCarried);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CarryTest, JournalKeysAlreadyTakenArePassedOver)
{
    // A line another workstation wrote under a number the counter lags behind.
    putRecord(QStringLiteral("mc"), JournalLineKey(101), journalLine(previousJournal()[1]));
    ASSERT_EQ(CarryOpenItems(session), CarryOutcome::Carried);
    const auto lines = records<JournalLineRecord>(QStringLiteral("mc"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1].first, QStringLiteral("00000102"));
    EXPECT_EQ(lines[1].second.registrationNumber, QStringLiteral("102"));
    EXPECT_EQ(lines[1].second.accountCode, Alfa);
    EXPECT_EQ(counter(QStringLiteral("mc")), 105);
}

TEST_F(CarryTest, AMissingPreviousYearFileCarriesNothingAndLeavesTheYearOpenToIt)
{
    // With the previous-year journal gone, the window is answered Yes. It reports position 1078,
    // says the carry was not completed, leaves the snapshot unchanged, and the check still returns
    // Ready.
    ASSERT_EQ(DeleteDataFile(DataFileName(session, QStringLiteral("mc"), PreviousYearText)),
              Isam::StatusOk);
    const Snapshot before = snapshot();
    TRAPA window(session);
    dialogs.scriptAnswer(Ui::Answer::Yes);
    window.command1_Click();

    EXPECT_EQ(reportedPositions(), QList<int>{1078});
    ASSERT_FALSE(dialogs.boxes().isEmpty());
    EXPECT_TRUE(dialogs.boxes().last().text.contains(QStringLiteral("non è stato completato")));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(CheckOpenItemsCarry(session), CarryCheck::Ready);
}

// name appears in printed parameters and as the test-name suffix; arm prepares the failure before
// the carry runs.
struct FailureCase {
    const char *name;
    std::function<void(CarryTest &)> arm;
};

void PrintTo(const FailureCase &c, std::ostream *os) { *os << c.name; }

// The using declaration makes setCounter public, so the case lambdas, given a CarryTest&, can call
// it after a cast.
class CarryFailures : public CarryTest, public testing::WithParamInterface<FailureCase> {
public:
    using CarryTest::setCounter;
};

TEST_P(CarryFailures, LeaveTheWorkingYearAsItWasAndCanBeRunAgain)
{
    GetParam().arm(*this);
    const Snapshot before = snapshot();
    EXPECT_EQ(CarryOpenItems(session), CarryOutcome::Incomplete);
    Isam::FaultInjection::clear();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(CheckOpenItemsCarry(session), CarryCheck::Ready);

    // The counter-at-its-end case left scafornrd at its maximum, so it is put back to 20 before
    // the second run; for the other cases it is already 20.
    setCounter(QStringLiteral("scafornrd"), 20);
    // Clearing the boxes leaves only those of the second run for the final check.
    dialogs.clear();
    EXPECT_EQ(CarryOpenItems(session), CarryOutcome::Carried);
    EXPECT_EQ(records<JournalLineRecord>(QStringLiteral("mc")).size(), 4);
    EXPECT_EQ(records<CustomerDueRecord>(QStringLiteral("sd")).size(), 2);
    EXPECT_EQ(records<SupplierDueRecord>(QStringLiteral("sf")).size(), 1);
    EXPECT_TRUE(dialogs.boxes().isEmpty());
}

using Isam::FaultInjection::Operation;

INSTANTIATE_TEST_SUITE_P(
    Carry, CarryFailures,
    testing::Values(
        FailureCase{"SecondJournalLineRefused",
                    [](CarryTest &) {
                        Isam::FaultInjection::failNext(QStringLiteral("2026ABmc"),
                                                       Operation::Insert, Isam::StatusDiskFull, 1);
                    }},
        FailureCase{"SupplierDueDateRefused",
                    [](CarryTest &) {
                        Isam::FaultInjection::failNext(QStringLiteral("2026ABsf"),
                                                       Operation::Insert, Isam::StatusDiskError);
                    }},
        FailureCase{"SupplierCounterAtItsEnd",
                    [](CarryTest &t) {
                        // The largest qint32, so no next supplier number is left.
                        static_cast<CarryFailures &>(t).setCounter(QStringLiteral("scafornrd"),
                                                                   2147483647);
                    }},
        FailureCase{"MarkNotWritten",
                    [](CarryTest &) {
                        Isam::FaultInjection::failNext(QStringLiteral("2026ABct"),
                                                       Operation::Rewrite, Isam::StatusDiskError);
                    }},
        FailureCase{"CommitFails",
                    [](CarryTest &) {
                        Isam::FaultInjection::failNext(QStringLiteral("2026ABmc"),
                                                       Operation::Commit, Isam::StatusDiskError);
                    }}),
    [](const testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

TEST_F(CarryTest, NoPreviousYearIsToldAndNothingIsAsked)
{
    ASSERT_EQ(DeleteDataFile(DataFileName(session, QStringLiteral("ct"), PreviousYearText)),
              Isam::StatusOk);
    TRAPA window(session);
    // The labels show the previous year and the working year.
    EXPECT_EQ(window.Label4->text(), PreviousYearText);
    EXPECT_EQ(window.Label6->text(), QStringLiteral("2026"));
    window.command1_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Archivi anno precedente non presenti")});
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

TEST_F(CarryTest, AnswerNoWritesNothing)
{
    const Snapshot before = snapshot();
    TRAPA window(session);
    dialogs.scriptAnswer(Ui::Answer::No);
    window.command1_Click();
    ASSERT_EQ(dialogs.boxes().size(), 1);
    // The question's default answer is No.
    EXPECT_EQ(dialogs.boxes()[0].defaultAnswer, Ui::Answer::No);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CarryTest, AGroupOfMoreThanTwoThousandLinesIsCarriedWhole)
{
    Isam::File journal;
    ASSERT_EQ(journal.open(DataFileName(session, QStringLiteral("mc"), PreviousYearText)),
              Isam::StatusOk);
    // 2001 credit lines of 1 share Gamma, document 000500 and its dates, so they form one
    // open-item group. They are written under keys 1000 to 3000 of the previous journal.
    PreviousLine big{"", Gamma, "000500", 0, 1, "20", ""};
    for (int i = 0; i < 2001; ++i)
        ASSERT_EQ(WriteRecord(journal, JournalLineKey(1000 + i), journalLine(big),
                              Isam::PutMode::Insert),
                  Isam::StatusOk);
    // The handle is closed before the carry, which opens the previous-year journal itself.
    journal.close();
    ASSERT_EQ(CarryOpenItems(session), CarryOutcome::Carried) << messages().join('|').toStdString();
    EXPECT_EQ(records<JournalLineRecord>(QStringLiteral("mc")).size(), 4 + 2001);
}

} // namespace
