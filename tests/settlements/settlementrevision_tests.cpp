#include "settlementfixture.h"

#include "core/records/counterrecord.h"

#include <QElapsedTimer>
#include <QProcess>

using namespace Settlements;
using Kind = SettlementKind;
namespace Fault = Isam::FaultInjection;

namespace {

class SettlementRevision : public SettlementTest {
protected:
    void TearDown() override { Fault::clear(); }

    // A collection of two invoices, one with a discount, the second row with
    // no invoice number; the first due date closed by it.
    qint32 postCollection()
    {
        addDues(Kind::Collection, {{1, "100012", "20240110", Rossi, 100, "20240210"},
                                   {2, "100020", "20240110", Rossi, 30, "20240210"}});
        Settlement s = collection();
        return *SaveSettlement(session, s, SaveUse::NewSettlement).registrationNumber;
    }

    static Settlement collection()
    {
        Settlement s = settlement(Kind::Collection, "Rossi Spa", 128,
                                  {{"12", "10/01/2024", "98", "2", "10/02/2024"},
                                   {"", "", "30", "", ""}});
        s.header.documentNumber = QStringLiteral("000123");
        return s;
    }
};

// The revision reads back what was saved (every entry row, the one without an
// invoice number included), takes the lines out of the totals and deletes
// them; the entry rows and due dates stay. Saving posts it again under a new
// number without touching a due date or offering the credit notes.
TEST_F(SettlementRevision, ARoundTripPostsTheSameSettlementUnderANewNumber)
{
    const QList<Totals> before = settlementTotals();
    const qint32 number = postCollection();
    addDues(Kind::Collection, {{3, "100013", "20240111", Rossi, -5, "20240211"}});
    const auto duesPosted = paidDates(Kind::Collection);
    const auto linesPosted = journalLines();

    auto opened = OpenSettlementRevision(session, Kind::Collection, QString::number(number));
    ASSERT_TRUE(std::holds_alternative<Settlement>(opened));
    Settlement revised = std::get<Settlement>(opened);
    Settlement expected = collection();
    expected.header.documentNumber = QStringLiteral("123");
    expected.header.documentDate = QStringLiteral("15/03/2024");
    expected.rows[0].dueDate.clear();
    EXPECT_EQ(revised, expected);
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_EQ(settlementTotals(), before);
    EXPECT_EQ(entryRows().size(), 2);
    EXPECT_EQ(paidDates(Kind::Collection), duesPosted);
    EXPECT_EQ(RevisionNotice(), QStringLiteral("Lo scadenzario non viene aggiornato"));

    // The date template of a revised invoice date is no date either.
    revised.rows[0].invoiceDate = QStringLiteral("__/__/2024");
    const auto saved = SaveSettlement(session, revised, SaveUse::Revision);
    ASSERT_TRUE(saved.registrationNumber);
    EXPECT_NE(*saved.registrationNumber, number);
    EXPECT_TRUE(PartyToOfferCreditNotes(session, revised, SaveUse::Revision).isEmpty());
    const auto lines = journalLines();
    ASSERT_EQ(lines.size(), linesPosted.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].second.accountCode, linesPosted[i].second.accountCode);
        EXPECT_EQ(lines[i].second.debit, linesPosted[i].second.debit);
        EXPECT_EQ(lines[i].second.credit, linesPosted[i].second.credit);
        EXPECT_EQ(lines[i].second.registrationNumber, QString::number(*saved.registrationNumber));
    }
    EXPECT_EQ(lines[1].second.openItemKey, Rossi + "000012");
    EXPECT_EQ(entryRows().size(), 4);
    EXPECT_EQ(paidDates(Kind::Collection), duesPosted);
}

// Counter "mc" set back behind registrations already written: a collection
// and a payment each take a number no other registration has, and a revision
// takes out its own lines alone.
TEST_F(SettlementRevision, ACounterBehindTheJournalGivesEachSettlementANumberOfItsOwn)
{
    const auto before = journalAheadOfItsCounter();
    Settlement s = settlement(Kind::Collection, "Rossi Spa", 100, {{"1", "01/03/2024", "100"}});
    ASSERT_EQ(SaveSettlement(session, s, SaveUse::NewSettlement).registrationNumber, 5);
    expectOwnRegistration(5, before);

    const auto withCollection = journalLines();
    setCounter(QStringLiteral("mc"), 2);
    Settlement p = settlement(Kind::Payment, "Gialli agente", 40, {{"9", "01/02/2024", "40"}});
    ASSERT_EQ(SaveSettlement(session, p, SaveUse::NewSettlement).registrationNumber, 7);
    expectOwnRegistration(7, withCollection);

    const auto withPayment = journalLines();
    auto opened = OpenSettlementRevision(session, Kind::Collection, QStringLiteral("5"));
    ASSERT_TRUE(std::holds_alternative<Settlement>(opened));
    const auto withoutCollection = journalLines();
    ASSERT_EQ(withoutCollection.size(), withPayment.size() - 2);
    for (const auto &[key, line] : withoutCollection)
        EXPECT_NE(line.registrationNumber, QStringLiteral("5"));
    Settlement revised = std::get<Settlement>(opened);
    ASSERT_EQ(SaveSettlement(session, revised, SaveUse::Revision).registrationNumber, 9);
    expectOwnRegistration(9, withoutCollection);
    EXPECT_TRUE(dialogs().boxes().isEmpty());
}

// A revision saves what a new settlement would refuse for the date order.
TEST_F(SettlementRevision, ARevisionAcceptsARegistrationDateBeforeTheDocumentDate)
{
    Settlement s = collection();
    s.header.documentDate = QStringLiteral("20/03/2024");
    EXPECT_TRUE(SaveSettlement(session, s, SaveUse::Revision).registrationNumber);
    EXPECT_TRUE(ReadEntryDefaults(session, EntryDefaultsKind::Collection, Rossi) == std::nullopt);
}

// A payment revision reads the amount from the bank line's credit.
TEST_F(SettlementRevision, APaymentIsReadBackFromItsCredit)
{
    Settlement s = settlement(Kind::Payment, "Gialli agente", 40, {{"9", "01/02/2024", "40"}});
    const qint32 number = *SaveSettlement(session, s, SaveUse::NewSettlement).registrationNumber;
    auto opened = OpenSettlementRevision(session, Kind::Payment, QString::number(number));
    ASSERT_TRUE(std::holds_alternative<Settlement>(opened));
    EXPECT_EQ(std::get<Settlement>(opened).header.amount, 40);
    EXPECT_EQ(std::get<Settlement>(opened).header.party, QStringLiteral("Gialli agente"));
}

void changeKind(Session &session, const char *code, QLatin1StringView kind)
{
    AccountRecord account;
    ASSERT_EQ(ReadRecord(session.accountFile, Isam::PrimaryKey, Isam::GetOperation::Equal,
                         QString::fromLatin1(code), account),
              Isam::StatusOk);
    account.kind = kind;
    ASSERT_EQ(WriteRecord(session.accountFile, QString::fromLatin1(code), account,
                          Isam::PutMode::Update),
              Isam::StatusOk);
}

struct GoneCase {
    const char *name;
    std::function<void(Session &, qint32 &)> change;
    const char *text;
};

class RevisionRefused : public SettlementRevision,
                        public ::testing::WithParamInterface<GoneCase> {};

// When the registration cannot be revised the window is told why, and
// nothing at all is deleted.
TEST_P(RevisionRefused, NothingIsDeleted)
{
    const GoneCase &c = GetParam();
    qint32 number = postCollection();
    const auto lines = journalLines();
    c.change(session, number);
    const QList<Totals> posted = settlementTotals();
    auto opened = OpenSettlementRevision(session, Kind::Collection, QString::number(number));
    ASSERT_TRUE(std::holds_alternative<Refusal>(opened));
    if (c.text)
        EXPECT_EQ(std::get<Refusal>(opened).text, QString::fromUtf8(c.text));
    else
        EXPECT_FALSE(std::get<Refusal>(opened).text.isEmpty());
    EXPECT_EQ(journalLines().size(), lines.size());
    EXPECT_EQ(settlementTotals(), posted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RevisionRefused,
    ::testing::Values(
        GoneCase{"Gone", [](Session &, qint32 &n) { n += 100; },
                 "La registrazione n. 101 non risulta più in prima nota: non è stato cancellato "
                 "nulla."},
        // The party the save would need is no longer a customer.
        // What the save would need is no longer there: the party is no
        // longer a customer, the bank no longer a sub-account.
        GoneCase{"PartyChanged",
                 [](Session &s, qint32 &) { changeKind(s, "00070", AccountKind::Supplier); },
                 "La registrazione n. 1 non può essere revisionata: il conto 00070 non è più un "
                 "cliente del piano dei conti. Non è stato cancellato nulla."},
        GoneCase{"CounterAccountChanged",
                 [](Session &s, qint32 &) { changeKind(s, "00061", AccountKind::Customer); },
                 "La registrazione n. 1 non può essere revisionata: il conto 00061 non è più un "
                 "sottoconto del piano dei conti. Non è stato cancellato nulla."},
        GoneCase{"JournalBookPrinted",
                 [](Session &s, qint32 &) {
                     ASSERT_EQ(WriteRecord(s.counterFile,
                                           QString(CounterName::JournalBook),
                                           CounterRecord{0, QStringLiteral("20240315")},
                                           Isam::PutMode::Write),
                               Isam::StatusOk);
                 },
                 nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

// The opening waits for the journal counter's lock that every posting takes,
// so no other workstation posts or removes the same lines meanwhile.
TEST_F(SettlementRevision, TheOpeningWaitsForTheJournalCounterLock)
{
    const qint32 number = postCollection();
    QProcess other;
    other.start(QStringLiteral(CORE_CHILD_PATH),
                {QStringLiteral("hold"), session.programFolder, session.companyCode,
                 session.workingYear, QStringLiteral("pr"), QStringLiteral("mc"),
                 QStringLiteral("400")});
    ASSERT_TRUE(other.waitForReadyRead(20000));
    ASSERT_EQ(other.readLine().trimmed(), QByteArray("locked"));
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(std::holds_alternative<Settlement>(
        OpenSettlementRevision(session, Kind::Collection, QString::number(number))));
    EXPECT_GE(timer.elapsed(), 250);
    other.waitForFinished(20000);
    EXPECT_TRUE(journalLines().isEmpty());
}

TEST_F(SettlementRevision, OnlyItsOwnKindIsRevised)
{
    const qint32 number = postCollection();
    auto opened = OpenSettlementRevision(session, Kind::Payment, QString::number(number));
    ASSERT_TRUE(std::holds_alternative<Refusal>(opened));
    EXPECT_EQ(journalLines().size(), 5);
}

TEST_F(SettlementRevision, AFailedDeletionDeletesNothing)
{
    const qint32 number = postCollection();
    const QList<Totals> posted = settlementTotals();
    Fault::failNext("mc", Fault::Operation::Delete, Isam::StatusDiskError, 2);
    auto opened = OpenSettlementRevision(session, Kind::Collection, QString::number(number));
    ASSERT_TRUE(std::holds_alternative<Refusal>(opened));
    EXPECT_TRUE(std::get<Refusal>(opened).text.isEmpty());  // reported where it failed
    EXPECT_FALSE(dialogs().boxes().isEmpty());
    EXPECT_EQ(journalLines().size(), 5);
    EXPECT_EQ(settlementTotals(), posted);
}

} // namespace
