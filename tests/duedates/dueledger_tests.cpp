/*
 * Tests the due-date ledger. Manual entries are checked, then written under numbered keys to the
 * customer ("sd"), customer bank ("st") or supplier ("sf") file. Parties are found by name and
 * completed while typed, and the number counters stay consistent under a lock, a taken key, or a
 * failing or missing file. Open due dates are listed in fixed-width rows and can be changed or
 * deleted. LedgerTest supplies the session, the files, the counters and the recorded dialogs.
 * DueLedgerTest adds four accounts, and DueListTest also seeds records in all three files.
 * CheckManualDueDate resolves the party code, which is then passed to RegisterManualDueDate.
 */
#include "duedates/dueledger.h"
#include "duedates/partylookup.h"
#include "ledgerfixture.h"

#include "core/catalogue.h"
#include "core/session.h"

#include <QElapsedTimer>
#include <QProcess>

using namespace DueDates;

namespace {

// Alfa and Beta are created as customers ("c"), Gamma as a supplier ("f") and Agent as an agent
// ("ag").
const QString Alfa = QStringLiteral("00101");
const QString Beta = QStringLiteral("00102");
const QString Gamma = QStringLiteral("00103");
const QString Agent = QStringLiteral("00104");

class DueLedgerTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        addAccount(Alfa, QStringLiteral("ALFA SRL"), QStringLiteral("c"));
        addAccount(Beta, QStringLiteral("BETA & FIGLI"), QStringLiteral("c"));
        addAccount(Gamma, QStringLiteral("GAMMA SPA"), QStringLiteral("f"));
        addAccount(Agent, QStringLiteral("ROSSI AGENTE"), QStringLiteral("ag"));
    }

    // A complete entry that passes the checks. The amount uses a decimal comma and is negative.
    // With customers set, bank chooses "st" over "sd". For suppliers, bank gives collection type
    // "rb".
    ManualDueDate entry(bool customers, bool bank, const QString &name)
    {
        ManualDueDate e;
        e.customers = customers;
        e.bankReceipts = bank;
        e.partyName = name;
        e.registerDigit = QStringLiteral("2");
        e.invoiceNumber = QStringLiteral("45");
        e.invoiceDate = QStringLiteral("10/01/2026");
        e.amountText = QStringLiteral("-1234,5");
        e.dueDate = QStringLiteral("28/02/2026");
        return e;
    }
};

// --- Manual entry ---

TEST_F(DueLedgerTest, ManualEntryWritesEachFileUnderItsCounter)
{
    // Each file draws from its own counter, and registering returns the counter plus one. The
    // supplier counter starts one short of 99999999, so the largest eight-digit key is still
    // taken.
    setCounter(QStringLiteral("scaclird"), 41);
    setCounter(QStringLiteral("scaclitr"), 7);
    setCounter(QStringLiteral("scafornrd"), 99999999 - 1);

    QString code;
    ManualDueDate sd = entry(true, false, QStringLiteral("ALFA SRL"));
    // An empty result means no refusal. The party code found for the name is written through the
    // pointer.
    ASSERT_FALSE(CheckManualDueDate(session, sd, &code));
    EXPECT_EQ(code, Alfa);
    EXPECT_EQ(RegisterManualDueDate(session, sd, code), 42);

    ManualDueDate st = entry(true, true, QStringLiteral("ALFA SRL"));
    EXPECT_EQ(RegisterManualDueDate(session, st, Alfa), 8);

    ManualDueDate sf = entry(false, true, QStringLiteral("GAMMA SPA"));
    ASSERT_FALSE(CheckManualDueDate(session, sf, &code));
    EXPECT_EQ(RegisterManualDueDate(session, sf, code), 99999999);

    const auto customer = records<CustomerDueRecord>(QStringLiteral("sd"));
    ASSERT_EQ(customer.size(), 1);
    // The returned number becomes the record key, padded to eight digits.
    EXPECT_EQ(customer[0].first, QStringLiteral("00000042"));
    const CustomerDueRecord &c = customer[0].second;
    // For customers the reference is the register digit "2" followed by the invoice number padded
    // to five, giving "200045". The supplier file keeps "45" as typed.
    EXPECT_EQ(c.documentRef, QStringLiteral("200045"));
    EXPECT_EQ(c.documentDate, QStringLiteral("20260110"));
    EXPECT_EQ(c.customerCode, Alfa);
    EXPECT_DOUBLE_EQ(c.amount, -1234.5);
    EXPECT_EQ(c.dueDate, QStringLiteral("20260228"));
    EXPECT_TRUE(c.collectionDate.isEmpty());
    // The combined key is the party code followed by the due date in yyyyMMdd.
    EXPECT_EQ(c.customerDueKey, Alfa + QStringLiteral("20260228"));

    const auto bank = records<CustomerBankDueRecord>(QStringLiteral("st"));
    ASSERT_EQ(bank.size(), 1);
    EXPECT_EQ(bank[0].first, QStringLiteral("00000008"));
    EXPECT_EQ(bank[0].second.documentRef, QStringLiteral("200045"));
    EXPECT_TRUE(bank[0].second.reserved7.isEmpty());

    const auto supplier = records<SupplierDueRecord>(QStringLiteral("sf"));
    ASSERT_EQ(supplier.size(), 1);
    EXPECT_EQ(supplier[0].first, QStringLiteral("99999999"));
    EXPECT_EQ(supplier[0].second.documentRef, QStringLiteral("45"));
    EXPECT_EQ(supplier[0].second.collectionType, QStringLiteral("rb"));
    EXPECT_EQ(supplier[0].second.supplierDueKey, Gamma + QStringLiteral("20260228"));

    // The counter now holds the number just used, not the next free one.
    EXPECT_EQ(counter(QStringLiteral("scaclird")), 42);
    EXPECT_TRUE(dialogs.boxes().isEmpty());
}

// change breaks one rule of a valid entry, and message is the text of the expected box. field is
// where the focus must go.
struct CheckCase {
    const char *name;
    std::function<void(ManualDueDate &)> change;
    const char *message;  // "" for a beep without a box
    EntryField field;
};

void PrintTo(const CheckCase &c, std::ostream *os) { *os << c.name; }

class ManualEntryChecks : public DueLedgerTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(ManualEntryChecks, RefuseInTheirOrder)
{
    ManualDueDate e = entry(true, false, QStringLiteral("ALFA SRL"));
    GetParam().change(e);
    // The code out-parameter may be null when only the refusal is wanted.
    const auto refusal = CheckManualDueDate(session, e, nullptr);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(refusal->focus, FieldRef(GetParam().field));
}

// The first case sets two faults, and the over-long number wins with only a beep. The second shows
// the customer message also on the suppliers' side. An invoice number of "0", a date still holding
// "__" or an amount of "0,00" counts as missing. The last three cases refuse a party that is
// unknown, or of the wrong side for the entry, with a beep.
INSTANTIATE_TEST_SUITE_P(
    Save, ManualEntryChecks,
    testing::Values(
        CheckCase{"NumberTooLargeBeforeEverything",
                  [](ManualDueDate &e) { e.invoiceNumber = "100000"; e.partyName.clear(); },
                  "", EntryField::InvoiceNumber},
        CheckCase{"NoPartySuppliersToo",
                  [](ManualDueDate &e) { e.customers = false; e.partyName.clear(); },
                  "NON E' STATO INSERITO IL CLIENTE", EntryField::PartyName},
        CheckCase{"NoNumber", [](ManualDueDate &e) { e.invoiceNumber = "0"; },
                  "NON E' STATO INSERITO IL NUMERO DELLA FATTURA", EntryField::InvoiceNumber},
        CheckCase{"InvoiceDateLeftOnTemplate",
                  [](ManualDueDate &e) { e.invoiceDate = "__/__/2026"; },
                  "NON E' STATA INSERITA LA DATA DELLA FATTURA", EntryField::InvoiceDate},
        CheckCase{"NoAmount", [](ManualDueDate &e) { e.amountText = "0,00"; },
                  "NON E' STATO INSERITO L'IMPORTO", EntryField::Amount},
        CheckCase{"AmountWithAMisplacedPoint", [](ManualDueDate &e) { e.amountText = "1.2.3"; },
                  "L'importo inserito non è valido", EntryField::Amount},
        CheckCase{"DueDateEmptyMask", [](ManualDueDate &e) { e.dueDate = "__/__/____"; },
                  "NON E' STATA INSERITA LA DATA DELLA SCADENZA", EntryField::DueDate},
        CheckCase{"DueDateNotACalendarDate", [](ManualDueDate &e) { e.dueDate = "30/02/2026"; },
                  "La data inserita non è valida", EntryField::DueDate},
        CheckCase{"UnknownParty", [](ManualDueDate &e) { e.partyName = "ZETA"; }, "",
                  EntryField::PartyName},
        CheckCase{"CustomerWithSuppliers", [](ManualDueDate &e) { e.customers = false; }, "",
                  EntryField::PartyName},
        CheckCase{"AgentWithCustomers", [](ManualDueDate &e) { e.partyName = "ROSSI AGENTE"; },
                  "", EntryField::PartyName}),
    [](const testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

TEST_F(DueLedgerTest, PartiesAreFoundWhateverTheLetterCase)
{
    // The name is matched ignoring letter case. The flag chooses the side: true for customers,
    // false for suppliers.
    EXPECT_EQ(FindParty(session, QStringLiteral("alfa srl"), true).code, Alfa);
    const PartyLookup agent = FindParty(session, QStringLiteral("Rossi Agente"), false);
    EXPECT_TRUE(agent.found && agent.rightKind);
    EXPECT_EQ(agent.code, Agent);
    // Gamma is found, but as a supplier it is the wrong kind for the customers' side.
    EXPECT_FALSE(FindParty(session, QStringLiteral("gamma spa"), true).rightKind);
}

TEST_F(DueLedgerTest, TypeAheadCompletesPartiesOfTheChosenSideOnly)
{
    addAccount(QStringLiteral("00105"), QStringLiteral("ALFATEC"), QStringLiteral("c"));
    // With two letters nothing is proposed; ALFA SRL and ALFATEC both start with "AL".
    EXPECT_EQ(PartyTypeAhead(session, true, QStringLiteral("A"), 1, 'L').text, QStringLiteral("AL"));
    // The third letter brings a proposal, and the key is consumed. The caret stays after "ALF",
    // and the rest, "A SRL", is selected (five characters) so that further typing replaces it.
    const PartyTypeAheadEdit third = PartyTypeAhead(session, true, QStringLiteral("AL"), 2, 'F');
    EXPECT_TRUE(third.consumed);
    EXPECT_EQ(third.text, QStringLiteral("ALFA SRL"));
    EXPECT_EQ(third.caret, 3);
    EXPECT_EQ(third.selectionLength, 5);
    // Typing over the proposal is ordinary editing.
    EXPECT_FALSE(PartyTypeAhead(session, true, QStringLiteral("ALFA SRL"), 3, 'A').consumed);
    // A whole name is left as typed.
    EXPECT_EQ(PartyTypeAhead(session, true, QStringLiteral("ALFATE"), 6, 'C').text,
              QStringLiteral("ALFATEC"));
    // Suppliers are offered with "Fornitori", agents never; customers never there.
    EXPECT_EQ(PartyTypeAhead(session, false, QStringLiteral("GA"), 2, 'M').text,
              QStringLiteral("GAMMA SPA"));
    // ROSSI AGENTE is an agent, so it is not offered, and the letter is simply added.
    EXPECT_EQ(PartyTypeAhead(session, false, QStringLiteral("RO"), 2, 'S').text,
              QStringLiteral("ROS"));
    // ALFA SRL is a customer, so the suppliers' side adds the letter without completing.
    EXPECT_EQ(PartyTypeAhead(session, false, QStringLiteral("AL"), 2, 'F').text,
              QStringLiteral("ALF"));
}

TEST_F(DueLedgerTest, ATakenKeyIsPassedOverUnderTheLock)
{
    // Counter 4 would give key 5, but 5 is already taken in "sd" by another record.
    setCounter(QStringLiteral("scaclird"), 4);
    putRecord(QStringLiteral("sd"), DueRecordKey(5),
              customerDue(QStringLiteral("100001"), Beta, 10, QStringLiteral("20260101")));

    const ManualDueDate e = entry(true, false, QStringLiteral("ALFA SRL"));
    // The taken key is passed over: 6 is used and stored in the counter, and no box is shown.
    EXPECT_EQ(RegisterManualDueDate(session, e, Alfa), 6);
    const auto stored = records<CustomerDueRecord>(QStringLiteral("sd"));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].first, QStringLiteral("00000006"));
    EXPECT_EQ(stored[1].second.customerCode, Alfa);
    EXPECT_EQ(counter(QStringLiteral("scaclird")), 6);
    EXPECT_TRUE(dialogs.boxes().isEmpty());
}

TEST_F(DueLedgerTest, NumberIsTakenOnlyOnceAnotherWorkstationReleasesTheCounter)
{
    setCounter(QStringLiteral("scafornrd"), 20);
    QProcess other;
    // A child process locks the supplier counter for the time given as its last argument and
    // prints "locked" once it holds it.
    other.start(QStringLiteral(CORE_CHILD_PATH),
                {QStringLiteral("hold"), session.programFolder, session.companyCode,
                 session.workingYear, QStringLiteral("pr"), QStringLiteral("scafornrd"),
                 QStringLiteral("400")});
    ASSERT_TRUE(other.waitForReadyRead(20000));
    ASSERT_EQ(other.readLine().trimmed(), QByteArray("locked"));

    QElapsedTimer timer;
    timer.start();
    // The registration waits for the child to release the counter, so at least 250 ms pass. It
    // then takes 21 from the counter of 20.
    EXPECT_EQ(RegisterManualDueDate(session, entry(false, false, QStringLiteral("GAMMA SPA")),
                                    Gamma),
              21);
    EXPECT_GE(timer.elapsed(), 250);
    other.waitForFinished(20000);
    EXPECT_EQ(records<SupplierDueRecord>(QStringLiteral("sf")).size(), 1);
}

TEST_F(DueLedgerTest, ARefusedInsertIsReportedAndUsesNoNumber)
{
    setCounter(QStringLiteral("scaclird"), 3);
    // The next insert into the named data file fails with a disk error.
    Isam::FaultInjection::failNext(QStringLiteral("2026ABsd"),
                                   Isam::FaultInjection::Operation::Insert, Isam::StatusDiskError);
    EXPECT_FALSE(RegisterManualDueDate(session, entry(true, false, QStringLiteral("ALFA SRL")), Alfa));
    // Cleared at once, so the reads below and the following tests run without the fault.
    Isam::FaultInjection::clear();
    // One error position is reported. The counter stays at 3 and nothing is written, so no number
    // is used.
    EXPECT_EQ(reportedPositions(), QList<int>{1139});
    EXPECT_EQ(counter(QStringLiteral("scaclird")), 3);
    EXPECT_TRUE(records<CustomerDueRecord>(QStringLiteral("sd")).isEmpty());
}

TEST_F(DueLedgerTest, AMissingFileIsReportedAndUsesNoNumber)
{
    setCounter(QStringLiteral("scaclitr"), 3);
    // The "st" data file is removed, so the bank registration cannot open it.
    ASSERT_EQ(DeleteDataFile(DataFileName(session, QStringLiteral("st"))), Isam::StatusOk);
    EXPECT_FALSE(RegisterManualDueDate(session, entry(true, true, QStringLiteral("ALFA SRL")), Alfa));
    EXPECT_EQ(reportedPositions(), QList<int>{35});
    EXPECT_EQ(counter(QStringLiteral("scaclitr")), 3);
}

// --- Lists ---

class DueListTest : public DueLedgerTest {
protected:
    void SetUp() override
    {
        DueLedgerTest::SetUp();
        // Seeds records 1 to 4 in "sd". Record 1 has the million amount that needs thousands
        // separators. Record 2 falls on 01/03 and record 3 is already collected. Record 4's code
        // 00999 has no account. "st" gets one Alfa record, and "sf" gets three: the Gamma one with
        // type "rb", one already paid and one due 31/12.
        putRecord(QStringLiteral("sd"), DueRecordKey(1),
                  customerDue(QStringLiteral("100012"), Alfa, 1234567.5, QStringLiteral("20260315")));
        putRecord(QStringLiteral("sd"), DueRecordKey(2),
                  customerDue(QStringLiteral("200007"), Beta, -50, QStringLiteral("20260301")));
        putRecord(QStringLiteral("sd"), DueRecordKey(3),
                  customerDue(QStringLiteral("100013"), Beta, 80, QStringLiteral("20260320"),
                              QStringLiteral("20260321")));
        putRecord(QStringLiteral("sd"), DueRecordKey(4),
                  customerDue(QStringLiteral("100014"), QStringLiteral("00999"), 10,
                              QStringLiteral("20260401")));
        CustomerBankDueRecord bank = CustomerBankDueRecord::fields().blank();
        bank.documentRef = QStringLiteral("100020");
        bank.documentDate = QStringLiteral("20260105");
        bank.customerCode = Alfa;
        bank.amount = 99.99;
        bank.dueDate = QStringLiteral("20260430");
        putRecord(QStringLiteral("st"), DueRecordKey(1), bank);
        putRecord(QStringLiteral("sf"), DueRecordKey(1),
                  supplierDue(QStringLiteral("A/77"), Gamma, 300, QStringLiteral("20260316"),
                              QStringLiteral("rb")));
        putRecord(QStringLiteral("sf"), DueRecordKey(2),
                  supplierDue(QStringLiteral("45"), Agent, 20, QStringLiteral("20260317"),
                              QStringLiteral("rd"), QStringLiteral("20260318")));
        putRecord(QStringLiteral("sf"), DueRecordKey(3),
                  supplierDue(QStringLiteral("000046"), Agent, 21, QStringLiteral("20261231"),
                              QStringLiteral("rd")));
    }
};

QString name(const char *text)
{
    // A party name padded with spaces to the 30-character column.
    return QString::fromUtf8(text).leftJustified(30);
}

QString amount(const char *text)
{
    // An amount right-aligned in its 14-character column.
    return QString::fromUtf8(text).rightJustified(14);
}

TEST_F(DueListTest, EachListShowsItsOpenDueDatesFromTheStartDate)
{
    // The start date counts, so the 15/03 record is listed. Records 2 (01/03, before the start)
    // and 3 (collected) are not. Record 4 shows a blank name. References lose the register digit
    // and leading zeros: "100012" is shown as "12".
    EXPECT_EQ(FillDueDateList(session, DueDateListKind::CustomerRemittance, RowLayout::List,
                              QStringLiteral("20260315")),
              (QStringList{QStringLiteral("12     10/01/2026 ") + name("ALFA SRL")
                               + amount("1.234.567,50") + QStringLiteral(" 15/03/2026"),
                           QStringLiteral("14     10/01/2026 ") + name("") + amount("10,00")
                               + QStringLiteral(" 01/04/2026")}));
    EXPECT_EQ(FillDueDateList(session, DueDateListKind::CustomerBankReceipt, RowLayout::List,
                              QStringLiteral("20260101")),
              QStringList{QStringLiteral("20     05/01/2026 ") + name("ALFA SRL") + amount("99,99")
                          + QStringLiteral(" 30/04/2026")});
    // Supplier rows end with the collection type. The paid record is left out, "A/77" is kept as
    // written and "000046" is shown as "46".
    EXPECT_EQ(FillDueDateList(session, DueDateListKind::Supplier, RowLayout::List,
                              QStringLiteral("20260301")),
              (QStringList{QStringLiteral("A/77   10/01/2026 ") + name("GAMMA SPA")
                               + amount("300,00") + QStringLiteral(" 16/03/2026 rb"),
                           QStringLiteral("46     10/01/2026 ") + name("ROSSI AGENTE")
                               + amount("21,00") + QStringLiteral(" 31/12/2026 rd")}));
}

TEST_F(DueListTest, ChangeLayoutEndsEveryRowWithItsKey)
{
    // From 01/01 the three open customer records come in due-date order, so Beta's 01/03 row is
    // first.
    const QStringList customers = FillDueDateList(
        session, DueDateListKind::CustomerRemittance, RowLayout::Change, QStringLiteral("20260101"));
    ASSERT_EQ(customers.size(), 3);
    // In this layout the reference column is wider, and the row ends with the record's eight-digit
    // key.
    EXPECT_EQ(customers[0], QStringLiteral("7        10/01/2026 BETA && FIGLI") + QString(18, ' ')
                                + amount("-50,00") + QStringLiteral(" 01/03/2026")
                                + QString(9, ' ') + QStringLiteral("00000002"));
    EXPECT_EQ(customers[0].size() - 1, 92);  // "&&" stands for one "&"
    // ReadChangeRow reads the key, the amount text and the due date back from the row's fixed
    // columns.
    const ChangeRowValues values = ReadChangeRow(customers[0]);
    EXPECT_EQ(values.key, QStringLiteral("00000002"));
    EXPECT_EQ(values.amountText.trimmed(), QStringLiteral("-50,00"));
    EXPECT_EQ(values.dueDateText, QStringLiteral("01/03/2026"));

    const QStringList suppliers = FillDueDateList(session, DueDateListKind::Supplier,
                                                  RowLayout::Change, QStringLiteral("20260101"));
    ASSERT_EQ(suppliers.size(), 2);
    // A supplier row is 93 characters, with the key from column 85.
    EXPECT_EQ(suppliers[0].size(), 93);
    EXPECT_EQ(suppliers[0].mid(85), QStringLiteral("00000001"));
    EXPECT_EQ(ReadChangeRow(suppliers[0]).dueDateText, QStringLiteral("16/03/2026"));
}

TEST_F(DueListTest, HeadingsLineUpWithTheColumns)
{
    for (RowLayout layout : {RowLayout::List, RowLayout::Change}) {
        const QString heading = ListHeading(DueDateListKind::CustomerRemittance, layout);
        const QString row = FillDueDateList(session, DueDateListKind::CustomerRemittance, layout,
                                            QStringLiteral("20260315"))
                                .first();
        // amountEnd is the column just past the amount: 62 in the list layout, 64 in the change
        // layout.
        const int amountEnd = layout == RowLayout::List ? 62 : 64;
        EXPECT_EQ(heading.size(), layout == RowLayout::List ? 73 : 75);
        // "Importo" ends where the amount does. "Scadenza" starts two columns later, while the
        // row's date starts one column after the amount.
        EXPECT_EQ(heading.indexOf(QStringLiteral("Importo")) + 7, amountEnd);
        EXPECT_EQ(heading.indexOf(QStringLiteral("Scadenza")), amountEnd + 2);
        EXPECT_EQ(row.mid(amountEnd + 1, 10), QStringLiteral("15/03/2026"));
        // The supplier heading has the same width, so the two lists line up alike.
        EXPECT_EQ(ListHeading(DueDateListKind::Supplier, layout).size(), heading.size());
    }
}

TEST_F(DueListTest, ListsStopAfterTheirLimitNotCountingSettledOnes)
{
    Isam::File sd;
    ASSERT_EQ(sd.open(DataFileName(session, QStringLiteral("sd"))), Isam::StatusOk);
    // 700 more Alfa records, all due 01/06. The first 150 are collected, which leaves 550 open.
    for (int i = 0; i < 700; ++i) {
        const bool settled = i < 150;
        WriteRecord(sd, DueRecordKey(100 + i),
                    customerDue(QStringLiteral("100001"), Alfa, 1, QStringLiteral("20260601"),
                                settled ? QStringLiteral("20260602") : QString()),
                    Isam::PutMode::Insert);
    }
    sd.close();
    // None on the start date: 500 rows; one on it (from 01/04): that one and 500 more.
    EXPECT_EQ(FillDueDateList(session, DueDateListKind::CustomerRemittance, RowLayout::List,
                              QStringLiteral("20260501"))
                  .size(),
              500);
    EXPECT_EQ(FillDueDateList(session, DueDateListKind::CustomerRemittance, RowLayout::List,
                              QStringLiteral("20260401"))
                  .size(),
              501);
    // The change layout returns all 551 open rows from 01/04, so the 500-row stop does not bind it
    // here.
    EXPECT_EQ(FillDueDateList(session, DueDateListKind::CustomerRemittance, RowLayout::Change,
                              QStringLiteral("20260401"))
                  .size(),
              551);
}

// --- Change and deletion ---

TEST_F(DueListTest, ChangeRewritesAmountDueDateAndCombinedKey)
{
    // The date is given as dd/MM/yyyy and stored as yyyyMMdd. The combined key is rebuilt from the
    // party code and the new date, and the reference is kept.
    EXPECT_EQ(ChangeDueDate(session, DueDateListKind::CustomerRemittance, DueRecordKey(1), 99.5,
                            QStringLiteral("05/05/2026")),
              ChangeOutcome::Changed);
    // A supplier change keeps the collection type. A negative amount is accepted.
    EXPECT_EQ(ChangeDueDate(session, DueDateListKind::Supplier, DueRecordKey(1), -3,
                            QStringLiteral("01/02/2026")),
              ChangeOutcome::Changed);

    const CustomerDueRecord c = records<CustomerDueRecord>(QStringLiteral("sd"))[0].second;
    EXPECT_DOUBLE_EQ(c.amount, 99.5);
    EXPECT_EQ(c.dueDate, QStringLiteral("20260505"));
    EXPECT_EQ(c.customerDueKey, Alfa + QStringLiteral("20260505"));
    EXPECT_EQ(c.documentRef, QStringLiteral("100012"));
    const SupplierDueRecord s = records<SupplierDueRecord>(QStringLiteral("sf"))[0].second;
    EXPECT_EQ(s.supplierDueKey, Gamma + QStringLiteral("20260201"));
    EXPECT_EQ(s.collectionType, QStringLiteral("rb"));
    EXPECT_DOUBLE_EQ(s.amount, -3);
    EXPECT_TRUE(dialogs.boxes().isEmpty());

    // A due date deleted meanwhile is reported and nothing is written.
    EXPECT_EQ(ChangeDueDate(session, DueDateListKind::CustomerBankReceipt, DueRecordKey(9), 1,
                            QStringLiteral("05/05/2026")),
              ChangeOutcome::NotFound);
    EXPECT_EQ(reportedPositions(), QList<int>{1803});
    EXPECT_EQ(records<CustomerBankDueRecord>(QStringLiteral("st")).size(), 1);
}

TEST_F(DueListTest, ChangeIsCheckedBeforeItIsWritten)
{
    // Each refusal also says which field takes the focus. An amount of "0,00" sends it to the
    // amount.
    EXPECT_EQ(CheckDueDateChange(QStringLiteral("0,00"), QStringLiteral("01/01/2026"))->focus,
              FieldRef(ChangeField::Amount));
    EXPECT_EQ(CheckDueDateChange(QStringLiteral("-5"), QStringLiteral("__/__/____"))->text,
              QStringLiteral("Non è stata inserita la data"));
    EXPECT_EQ(CheckDueDateChange(QStringLiteral("5"), QStringLiteral("31/04/2026"))->text,
              QStringLiteral("La data inserita non è valida"));
    // 29/02/2028 falls in a leap year, so the date is accepted.
    EXPECT_FALSE(CheckDueDateChange(QStringLiteral("-5"), QStringLiteral("29/02/2028")));
    // A text with no value is no missing amount: it is said to be invalid.
    for (const char *empty : {"", "0,00"})
        EXPECT_EQ(CheckDueDateChange(QString::fromLatin1(empty), QStringLiteral("01/01/2026"))->text,
                  QStringLiteral("Non è stato inserito l'importo"));
    // A point used as the decimal separator ("12.5"), repeated points, or a sign alone are all
    // refused as invalid.
    for (const char *invalid : {"1.2.3", "12.5", "-"}) {
        const auto refusal = CheckDueDateChange(QString::fromLatin1(invalid),
                                                QStringLiteral("01/01/2026"));
        ASSERT_TRUE(refusal) << invalid;
        EXPECT_EQ(refusal->text, QStringLiteral("L'importo inserito non è valido")) << invalid;
        EXPECT_EQ(refusal->focus, FieldRef(ChangeField::Amount));
    }
}

TEST_F(DueListTest, DeletionRemovesOnlyThatRecord)
{
    // The second deletion of the same key finds nothing and answers false.
    EXPECT_TRUE(DeleteDueDate(session, DueDateListKind::Supplier, DueRecordKey(3)));
    EXPECT_FALSE(DeleteDueDate(session, DueDateListKind::Supplier, DueRecordKey(3)));
    const auto left = records<SupplierDueRecord>(QStringLiteral("sf"));
    // Only record 3 is gone, and records 1 and 2 remain in key order.
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[1].first, DueRecordKey(2));
}

} // namespace
