#include "receiptsfixture.h"

#include "receipts/dailyreceipts.h"

#include <QProcess>
#include <QSet>

using namespace Documents;
using namespace Receipts;

namespace {

// Two workstations register receipts in one register at once, each taking
// the number its field proposes: no number is used twice (the one that finds
// it taken under the lock moves on to the next free one), every receipts is
// posted whole, and the register's counter ends at the highest number.
TEST_F(ReceiptsTest, TwoWorkstationsRegisteringAtOnceNeverShareANumber)
{
    constexpr int Each = 8;
    QProcess other;
    other.start(QStringLiteral(RECEIPTS_CHILD_PATH),
                {QStringLiteral("post"), session.programFolder, session.companyCode,
                 session.workingYear, QString::number(Each)});
    ASSERT_TRUE(other.waitForStarted());

    // A number taken before "&Registra" is refused ("Documento già
    // registrato"): the user enters the number field again for a new one.
    QStringList mine;
    int refused = 0;
    while (mine.size() < Each && refused < 100) {
        const NumberProposal proposal = ProposeReceiptsNumber(session, QStringLiteral("1"));
        VatDocument doc = receipts({{"Vendite negozio", 100, "22", 22}}, 122,
                                   QString::number(proposal.inUse));
        const SaveOutcome outcome = SaveDailyReceipts(session, doc, SaveUse::NewReceipts);
        if (outcome.refused())
            ShowRefusal(outcome.refusal);
        if (outcome.refused()) {
            ASSERT_EQ(outcome.refusal.focus.as<DocumentField>(), DocumentField::DocumentNumber);
            ++refused;
            continue;
        }
        mine.append(doc.header.documentNumber);
    }
    ASSERT_TRUE(other.waitForFinished(120000));
    ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    const QStringList theirs =
        QString::fromLocal8Bit(other.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(theirs.size(), Each);

    const QSet<QString> used = QSet<QString>(mine.begin(), mine.end())
                                   .unite(QSet<QString>(theirs.begin(), theirs.end()));
    EXPECT_EQ(used.size(), 2 * Each);
    QSet<QString> keys;
    for (const ReceiptsVatRecord &record : vatRecords())
        keys.insert(record.registerDocumentKey);
    EXPECT_EQ(keys.size(), 2 * Each);
    EXPECT_EQ(counterValue(QStringLiteral("co1")), 2 * Each);
    EXPECT_EQ(journalLines().size(), 3 * 2 * Each);
    EXPECT_DOUBLE_EQ(totals(Cash).debit, 122.0 * 2 * Each);
}

} // namespace
