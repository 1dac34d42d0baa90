/*
 * Checks BuildChartTree, which turns the chart records written by put into a flat list of nodes,
 * each with a key, a text and its parent's key. It also checks the LISTAPC window that shows that
 * list as a tree, read back through TreeView1 and node(key).
 */
#include "chartfixture.h"

#include "accounts/LISTAPC.h"
#include "accounts/charttree.h"

#include <QApplication>
#include <QClipboard>
#include <QTreeWidget>

TEST_F(EmptyChartTest, TreeHoldsGroupsAccountsAndSubaccountsUnderTheirParents)
{
    // Seven entries: two of kind "m", three of kind "cc", one "s" and one "c"; the last "cc" names
    // group 00099, which is never written.
    put("00003", "m", "Ricavi", "e");
    put("00009", "cc", "Ricavi diversi", "e", "00003", "00009");
    put("00070", "s", "Vendite", "e", "00003", "00009");
    put("00001", "m", "Crediti", "p");
    put("00005", "cc", "Crediti clienti", "p", "00001", "00005");
    put("00060", "c", "Bianchi", "p", "00001", "00005");
    put("00061", "cc", "Senza mastro", "p", "00099", "00061");

    const QList<ChartTreeNode> nodes = BuildChartTree(session());
    // An account's key is "x" plus the group code, the account code and "00000", so 00003 and
    // 00009 give "x000030000900000"; the sub-account has no key. Neither the "c" entry nor the
    // account under the missing group gets a node.
    const QList<ChartTreeNode> expected = {
        {"piano", "Piano dei conti", ""},
        {"patrimoniale", "Mastri patrimoniali", "piano"},
        {"economico", "Mastri economici", "piano"},
        {"x00001", "Crediti", "patrimoniale"},
        {"x00003", "Ricavi", "economico"},
        // Equal kinds in the order written; the window sorts them.
        {"x000030000900000", "Ricavi diversi", "x00003"},
        {"x000010000500000", "Crediti clienti", "x00001"},
        {"", "Vendite", "x000030000900000"},
    };
    ASSERT_EQ(nodes.size(), expected.size());
    for (int i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes.at(i).key, expected.at(i).key) << i;
        EXPECT_EQ(nodes.at(i).text, expected.at(i).text) << i;
        EXPECT_EQ(nodes.at(i).parentKey, expected.at(i).parentKey) << i;
    }
}

TEST_F(EmptyChartTest, TreeWindowSortsBelowTheRootAndCopiesAClickedNode)
{
    put("00001", "m", "Crediti", "p");
    put("00005", "cc", "Zeta", "p", "00001", "00005");
    put("00006", "cc", "Alfa", "p", "00001", "00006");
    LISTAPC window(session());
    QTreeWidgetItem *root = window.TreeView1->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    // The two headings keep their order while the accounts under a group are sorted: Zeta was
    // written before Alfa.
    EXPECT_EQ(root->child(0)->text(0), "Mastri patrimoniali");
    EXPECT_EQ(root->child(1)->text(0), "Mastri economici");
    QTreeWidgetItem *group = window.node("x00001");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->child(0)->text(0), "Alfa");
    EXPECT_EQ(group->child(1)->text(0), "Zeta");

    // Clicking a node puts its text on the clipboard.
    window.TreeView1_NodeClick(group->child(1));
    EXPECT_EQ(QApplication::clipboard()->text(), "Zeta");
}
