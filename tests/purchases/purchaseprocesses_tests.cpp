/*
 * Runs a second process that posts invoices into register 1 while this process posts as many of
 * its own, each taking the protocol proposed just before its save, then checks the shared files
 * afterwards: distinct protocol keys, complete postings, and the protocol counter at the total.
 */
#include "purchasefixture.h"

#include "purchases/purchaseinvoice.h"

#include <QProcess>
#include <QSet>

using namespace Documents;
using namespace Purchases;

namespace {

// Two workstations post invoices into register 1 at the same time, each with
// the protocol its field proposed: no protocol is used twice, every invoice
// is posted whole, and the protocol counter ends at the highest protocol.
TEST_F(PurchaseTest, TwoWorkstationsPostingAtOnceNeverShareAProtocol)
{
    constexpr int Each = 8;
    QProcess other;
    other.start(QStringLiteral(PURCHASES_CHILD_PATH),
                {QStringLiteral("post"), session.programFolder, session.companyCode,
                 session.workingYear, QStringLiteral("1001"), QString::number(Each)});
    ASSERT_TRUE(other.waitForStarted());

    QStringList mine;
    for (int n = 1; n <= Each; ++n) {
        // The proposal is read right before the save, so both processes can be offered the same
        // protocol, and the test expects the save to keep the two sides' protocols distinct.
        const ProtocolProposal proposal = ProposeProtocol(session, QStringLiteral("1"));
        VatDocument doc = invoice({{"Merci c/acquisti", 100, "22", 22}}, 122, "Rossi Srl",
                                  QString::number(proposal.inUse));
        doc.header.documentNumber = QString::number(n);
        ASSERT_TRUE(SavePurchaseInvoice(session, doc, true).registrationNumber);
        mine.append(doc.header.protocolNumber);
    }
    ASSERT_TRUE(other.waitForFinished(120000));
    ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    // The child process prints one protocol per line on standard output, and these lines are
    // compared with this side's protocols.
    const QStringList theirs =
        QString::fromLocal8Bit(other.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(theirs.size(), Each);

    QSet<QString> keys;
    for (const PurchaseVatRecord &record : vatRecords())
        keys.insert(record.registerProtocolKey);
    EXPECT_EQ(keys.size(), 2 * Each);
    const QSet<QString> used = QSet<QString>(mine.begin(), mine.end())
                                   .unite(QSet<QString>(theirs.begin(), theirs.end()));
    EXPECT_EQ(used.size(), 2 * Each);
    EXPECT_EQ(counterValue(QStringLiteral("prot1")), 2 * Each);
    // Each invoice is expected to write three journal lines and two supplier dues, so eight
    // invoices per side give 48 lines and 32 dues.
    EXPECT_EQ(journalLines().size(), 3 * 2 * Each);
    EXPECT_DOUBLE_EQ(totals(Supplier).credit, 122.0 * 2 * Each);
    EXPECT_EQ(supplierDues().size(), 2 * 2 * Each);
}

} // namespace
