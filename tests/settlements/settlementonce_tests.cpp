#include "settlementfixture.h"

#include "settlements/settlementkinds.h"
#include "support/workstation.h"

#include <QThread>

using namespace Settlements;
using Kind = SettlementKind;

namespace {

class SettlementOnce : public SettlementTest {
protected:
    // The party's open due date `key` loaded into a settlement as the
    // window's double-click loads it.
    Settlement loaded(Kind kind, const QString &party, const QString &partyCode,
                      const QString &key)
    {
        Settlement s = settlement(kind, party, 0, {});
        for (const QString &line : OpenItemLines(session, kind, partyCode)) {
            if (KeyOfLine(line) == key)
                FillRowFromOpenItem(session, kind, line, s.rows);
        }
        s.header.amount = RowsTotal(s.rows);
        return s;
    }

    void closeDue(Kind kind, int key, const QString &paidDate)
    {
        Isam::File file;
        const QString code = dueFile(kind);
        ASSERT_EQ(OpenDataFile(session, file, code, 0), Isam::StatusOk);
        WithDueRecord(kind, [&](auto record) {
            using A = DueAccess<decltype(record)>;
            ASSERT_EQ(ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Equal,
                                 DueRecordKey(key), record),
                      Isam::StatusOk);
            record.*A::paidDate = paidDate;
            ASSERT_EQ(WriteRecord(file, DueRecordKey(key), record, Isam::PutMode::Update),
                      Isam::StatusOk);
        });
        CloseDataFile(session, file, code, 0);
    }
};

struct OnceCase {
    const char *name;
    Kind kind;
    const char *party;
    const char *ref;
    const char *text;
};

void PrintTo(const OnceCase &c, std::ostream *os)
{
    *os << c.name;
}

class DueDateClosedMeanwhile : public SettlementOnce,
                               public ::testing::WithParamInterface<OnceCase> {};

// The due date was open when the window loaded it and was closed before
// "&Registra" (another workstation settled it): the save is refused naming it,
// with the focus on the row's due date, and nothing is written; the due date
// keeps the other settlement's date.
TEST_P(DueDateClosedMeanwhile, IsRefusedNamingItAndNothingIsWritten)
{
    const OnceCase &c = GetParam();
    const QString partyCode = c.kind == Kind::Collection ? Rossi : Bianchi;
    addDues(c.kind, {{1, c.ref, "20240110", partyCode, 760.02, "20240229"},
                     {2, c.ref, "20240110", partyCode, 760.03, "20240331"}});
    Settlement s = loaded(c.kind, c.party, partyCode, DueRecordKey(2));
    ASSERT_EQ(s.header.amount, 760.03);
    const QList<Totals> before = settlementTotals();
    closeDue(c.kind, 2, "20240312");

    const SaveOutcome outcome = SaveSettlement(session, s, SaveUse::NewSettlement);
    ASSERT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.refusal.text, QString::fromUtf8(c.text));
    EXPECT_EQ(outcome.refusal.title, QStringLiteral("Attenzione"));
    EXPECT_EQ(outcome.refusal.focus, (FieldRef{SettlementField::DueDate, 0}));
    EXPECT_TRUE(dialogs().boxes().isEmpty());
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_TRUE(entryRows().isEmpty());
    EXPECT_EQ(settlementTotals(), before);
    EXPECT_EQ(counterValue("mc"), 0);
    EXPECT_EQ(paidDates(c.kind),
              (QList<QPair<QString, QString>>{{"00000001", ""}, {"00000002", "20240312"}}));

    // The other instalment, still open, is collected or paid as usual.
    s = loaded(c.kind, c.party, partyCode, DueRecordKey(1));
    ASSERT_TRUE(SaveSettlement(session, s, SaveUse::NewSettlement).registrationNumber);
    EXPECT_EQ(paidDates(c.kind)[0].second, QStringLiteral("20240315"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DueDateClosedMeanwhile,
    ::testing::Values(OnceCase{"Collection", Kind::Collection, "Rossi Spa", "100012",
                               "La scadenza del 31/03/2024 della fattura n. 12 del 10/01/2024, "
                               "di 760,03, risulta già incassata il 12/03/2024: la "
                               "registrazione non è stata effettuata."},
                      OnceCase{"Payment", Kind::Payment, "Bianchi Srl", "000345",
                               "La scadenza del 31/03/2024 della fattura n. 345 del 10/01/2024, "
                               "di 760,03, risulta già pagata il 12/03/2024: la registrazione "
                               "non è stata effettuata."}),
    [](const auto &info) { return std::string(info.param.name); });

// Two rows settling one due date in two parts close it once; a row whose due
// date has an open twin (the same number and dates) closes the open one.
TEST_F(SettlementOnce, RowsNamingAnOpenDueDateStillPass)
{
    addDues(Kind::Collection, {{1, "100012", "20240110", Rossi, 100, "20240210", "20240301"},
                               {2, "100012", "20240110", Rossi, 100, "20240210"}});
    Settlement s = settlement(Kind::Collection, "Rossi Spa", 100,
                              {{"12", "10/01/2024", "60", "", "10/02/2024"},
                               {"12", "10/01/2024", "40", "", "10/02/2024"}});
    ASSERT_TRUE(SaveSettlement(session, s, SaveUse::NewSettlement).registrationNumber);
    EXPECT_EQ(paidDates(Kind::Collection),
              (QList<QPair<QString, QString>>{{"00000001", "20240301"},
                                              {"00000002", "20240315"}}));
}

// Two workstations collect the same open due date at the same moment, each
// from the list it loaded: one collection is written and closes it, the other
// is refused naming it. The customer is credited once per due date.
TEST_F(SettlementOnce, TwoWorkstationsCollectingOneDueDateCollectItOnce)
{
    constexpr int Rounds = 5;
    double collected = 0;
    for (int round = 1; round <= Rounds; ++round) {
        SCOPED_TRACE(round);
        const double amount = 100 + round;
        addDue(Kind::Collection, {round, QStringLiteral("1000%1").arg(round, 2, 10, QChar('0')),
                                  "20240110", Rossi, amount, "20240210"});
        ChildWorkstation other(QStringLiteral(SETTLEMENTS_CHILD_PATH), session,
                               {QStringLiteral("collect"), QStringLiteral("Rossi Spa"),
                                DueRecordKey(round)});
        ASSERT_EQ(other.readLine(), QByteArray("ready"));
        Settlement mine = loaded(Kind::Collection, "Rossi Spa", Rossi, DueRecordKey(round));
        ASSERT_EQ(mine.header.amount, amount);

        other.writeLine("go");
        // Now one, now the other reaches the journal counter's lock first.
        QThread::msleep(round % 2 ? 0 : 20);
        const SaveOutcome outcome = SaveSettlement(session, mine, SaveUse::NewSettlement);
        const QByteArray theirs = other.readLine();
        ASSERT_FALSE(theirs.isEmpty());
        const bool theirsWritten = theirs.startsWith("written ");
        EXPECT_NE(theirsWritten, !outcome.refused()) << theirs.constData();
        const QString refusal = theirsWritten ? outcome.refusal.text
                                              : QString::fromUtf8(theirs.mid(8));
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("La scadenza del 10/02/2024 della fattura "
                                                      "n. %1 del 10/01/2024")
                                           .arg(round)))
            << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QStringLiteral("risulta già incassata")));
        collected += amount;
    }

    int collections = 0;
    for (const auto &[key, line] : journalLines()) {
        if (line.accountCode == Rossi)
            ++collections;
    }
    EXPECT_EQ(collections, Rounds);
    EXPECT_DOUBLE_EQ(totals(Rossi).credit, collected);
    for (const auto &[key, paid] : paidDates(Kind::Collection))
        EXPECT_FALSE(paid.isEmpty()) << key.toStdString();
}

} // namespace
