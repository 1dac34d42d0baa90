#pragma once

#include <QList>
#include <QString>

class Session;

// The chart's structure as a tree: the chart, its two sections, the groups,
// their accounts and the accounts' sub-accounts. Customers, suppliers and
// agents are left out.

struct ChartTreeNode {
    QString key;        // "" for a sub-account, which has none
    QString text;
    QString parentKey;  // "" for the root
};

inline constexpr char ChartTreeRootText[] = "Piano dei conti";

// The nodes in the order they are added, each after its parent. An entry whose
// parent is not in the tree, or whose key already is, is left out.
QList<ChartTreeNode> BuildChartTree(Session &session);
