#include "workdayfixture.h"

namespace {

// Whatever a posting adds beyond it, a chart record no longer holds its
// running totals to the cent.
constexpr double Largest = MaxAmountHeldToTheCent;

class RunningTotalRefusalTest : public WorkdayTest {
protected:
    // Every record of the chart with both progressives at `progressive`, its
    // balance its opening balance: any amount added on the side of its sign
    // carries a total beyond what the record holds.
    void setEveryProgressive(double progressive)
    {
        session.accountFile.beforeFirst(Isam::PrimaryKey);
        AccountRecord account;
        QString code;
        QList<QPair<QString, AccountRecord>> chart;
        while (ReadRecord(session.accountFile, Isam::PrimaryKey, Isam::GetOperation::Next,
                          QString(), account, &code)
               == Isam::StatusOk)
            chart.append({code, account});
        for (auto &[key, entry] : chart) {
            entry.progressiveDebit = progressive;
            entry.progressiveCredit = progressive;
            entry.balance = entry.openingBalance;
            ASSERT_EQ(WriteRecord(session.accountFile, key, entry, Isam::PutMode::Update),
                      Isam::StatusOk);
        }
    }

    // What the user is, or is to be, told of a refused piece of work: the one
    // box it showed, or else the refusal it returned for its window to show.
    QString told(const QString &returned)
    {
        EXPECT_LE(dialogs().boxes().size(), 1);
        return dialogs().boxes().isEmpty() ? returned : dialogs().boxes()[0].text;
    }

    // The journal as its stored fields, line by line.
    QList<Isam::Record> journal()
    {
        QList<Isam::Record> all;
        for (const auto &[key, line] : journalLines())
            all << (JournalLineRecord::fields().toIsam(line) << key);
        return all;
    }

    static void expectTheWords(const QString &told)
    {
        EXPECT_TRUE(told.contains(QStringLiteral(", oltre 70.368.744.177.664,00: il piano dei "
                                                 "conti non conserva al centesimo un totale più "
                                                 "alto. La registrazione non è stata effettuata.\r"
                                                 "Controllare gli importi della registrazione.")))
            << told.toStdString();
    }
};

// A registration that would carry a running total beyond what its record
// holds is refused whole, of every kind, new or taken out for revision: the
// save returns the refusal for its window to show and shows nothing itself;
// the opening of a document's revision, which shows its own refusals, shows
// this one, once.
TEST_F(RunningTotalRefusalTest, EveryKindTellsItOnceAndWritesNothing)
{
    for (int round = 0; round < 3; ++round) {
        for (const Kind kind : AllKinds)
            ASSERT_EQ(post(kind), QString());
    }
    for (const Kind kind : AllKinds)
        ASSERT_GT(registered(kind), 0) << "kind " << int(kind);
    const QList<Isam::Record> written = journal();

    setEveryProgressive(Largest);
    for (const Kind kind : AllKinds) {
        SCOPED_TRACE(int(kind));
        dialogs().clear();
        const QString returned = post(kind);
        EXPECT_TRUE(dialogs().boxes().isEmpty()) << dialogs().boxes().value(0).text.toStdString();
        expectTheWords(told(returned));
        EXPECT_EQ(journal(), written);
    }

    // A revision takes its lines' amounts back out of the totals.
    setEveryProgressive(-Largest);
    for (const Kind kind : AllKinds) {
        SCOPED_TRACE(int(kind));
        dialogs().clear();
        expectTheWords(told(revise(kind, true)));
        EXPECT_EQ(journal(), written);
    }
}

} // namespace
