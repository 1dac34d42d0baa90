/*
 * Builds the chart's tree as a flat list of nodes, each naming its parent by key. A root node and
 * two section nodes come first. Groups of each nature, then accounts, then sub-accounts follow, so
 * that parents are added before their children.
 */
#include "accounts/charttree.h"

#include "accounts/chart.h"
#include "core/records/accountrecord.h"
#include "core/session.h"

#include <QSet>

namespace {

const QString RootKey = QStringLiteral("piano");
const QString PatrimonialKey = QStringLiteral("patrimoniale");
const QString EconomicKey = QStringLiteral("economico");
const QString NoLevelCode = QStringLiteral("00000");

class TreeBuilder {
public:
    void add(const QString &key, const QString &text, const QString &parentKey)
    {
        // A node is dropped when its parent key is unknown or its nonempty key repeats; keyless
        // nodes are always kept but cannot be parents.
        if (!parentKey.isEmpty() && !m_keys.contains(parentKey))
            return;
        if (!key.isEmpty()) {
            if (m_keys.contains(key))
                return;
            m_keys.insert(key);
        }
        m_nodes.append({key, text, parentKey});
    }

    QList<ChartTreeNode> nodes() const { return m_nodes; }

private:
    QSet<QString> m_keys;
    QList<ChartTreeNode> m_nodes;
};

// Every entry of one kind, in the order the kind index gives them.
template <class F>
void forEachOfKind(Session &session, const QString &kind, F visit)
{
    ChartIndexCursor cursor(session, ChartKey::Kind);
    // Seek answers only an exact hit; otherwise next() gives the first entry after where kind
    // would stand. Reading stops at the first entry of another kind.
    std::optional<ChartEntry> entry = cursor.seek(kind);
    if (!entry)
        entry = cursor.next();
    for (; entry && entry->record.kind == kind; entry = cursor.next())
        visit(entry->record);
}

} // namespace

QList<ChartTreeNode> BuildChartTree(Session &session)
{
    TreeBuilder tree;
    tree.add(RootKey, QString::fromLatin1(ChartTreeRootText), QString());
    tree.add(PatrimonialKey, QStringLiteral("Mastri patrimoniali"), RootKey);
    tree.add(EconomicKey, QStringLiteral("Mastri economici"), RootKey);

    const QString x = QStringLiteral("x");
    for (const auto &[nature, section] :
         {std::pair(QString(AccountNature::Patrimonial), PatrimonialKey),
          std::pair(QString(AccountNature::Economic), EconomicKey)}) {
        forEachOfKind(session, AccountKind::Group, [&](const AccountRecord &r) {
            if (r.nature == nature)
                tree.add(x + r.groupNumber, r.description, section);
        });
    }
    forEachOfKind(session, AccountKind::Account, [&](const AccountRecord &r) {
        tree.add(x + r.hierarchyCode, r.description, x + r.groupNumber);
    });
    forEachOfKind(session, AccountKind::Subaccount, [&](const AccountRecord &r) {
        // A sub-account hangs under the key made from its hierarchy code's first ten characters
        // plus 00000; with no account added under that key, it is dropped.
        tree.add(QString(), r.description, x + r.hierarchyCode.left(10) + NoLevelCode);
    });
    return tree.nodes();
}
