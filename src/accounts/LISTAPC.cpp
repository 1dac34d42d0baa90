/*
 * Shows the nodes from BuildChartTree as a one-column tree. Each node's children are sorted
 * case-insensitively by text, except under nodes with an empty parent key, whose children keep the
 * order they came in. The load links every node to its parent through a key-to-item hash and sorts
 * only once all items exist. Expanding a still-unsorted node sorts it then and marks it, so each
 * node is sorted at most once. A click copies the node's text to the clipboard.
 */
#include "accounts/LISTAPC.h"

#include "accounts/charttree.h"
#include "core/session.h"
#include "forms/formlayout.h"
#include "forms/placeonshow.h"
#include "forms/windowroutines.h"

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QHeaderView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// KeyRole stores each node's key on its item; SortedRole marks items whose children are, or are to
// be, kept in sorted order.
constexpr int KeyRole = Qt::UserRole;
constexpr int SortedRole = Qt::UserRole + 1;

// Shows a node's children in alphabetical order of their text.
void sortChildren(QTreeWidgetItem *node)
{
    QList<QTreeWidgetItem *> children = node->takeChildren();
    // A stable sort keeps children whose texts differ only by case, such as "Cassa" and "cassa",
    // in the order they were built.
    std::stable_sort(children.begin(), children.end(), [](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        return QString::compare(a->text(0), b->text(0), Qt::CaseInsensitive) < 0;
    });
    node->addChildren(children);
}

} // namespace

LISTAPC::LISTAPC(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("LISTAPC"));
    setWindowTitle(QStringLiteral("Struttura piano dei conti"));

    TreeView1 = Forms::Named(new QTreeWidget(this), "TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setMinimumSize(360, 420);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TreeView1);
    resize(420, 480);

    connect(TreeView1, &QTreeWidget::itemExpanded, this, &LISTAPC::TreeView1_Expand);
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { TreeView1_NodeClick(item); });

    Forms::PlaceWindowOnShow(*this);
    Form_Load();
}

void LISTAPC::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    QHash<QString, QTreeWidgetItem *> byKey;
    for (const ChartTreeNode &n : BuildChartTree(m_session)) {
        // A parent is looked up only among items already made, so each node must come after its
        // parent in the list BuildChartTree returns.
        QTreeWidgetItem *item = n.parentKey.isEmpty()
            ? new QTreeWidgetItem(TreeView1)
            : new QTreeWidgetItem(byKey.value(n.parentKey));
        item->setText(0, n.text);
        item->setData(0, KeyRole, n.key);
        // Every node but the root lists its children alphabetically.
        item->setData(0, SortedRole, !n.parentKey.isEmpty());
        // Nodes with an empty key are left out of the hash, so they can neither parent other nodes
        // nor be sorted by the loop below.
        if (!n.key.isEmpty())
            byKey.insert(n.key, item);
    }
    for (QTreeWidgetItem *item : std::as_const(byKey)) {
        if (item->data(0, SortedRole).toBool())
            sortChildren(item);
    }
}

QTreeWidgetItem *LISTAPC::node(const QString &key) const
{
    QTreeWidgetItemIterator it(TreeView1);
    for (; *it; ++it) {
        if ((*it)->data(0, KeyRole).toString() == key)
            return *it;
    }
    return nullptr;
}

void LISTAPC::TreeView1_Expand(QTreeWidgetItem *node)
{
    // The root keeps its sections in their order; every other node is shown
    // sorted, which the load has already done.
    if (node->text(0) == QLatin1String(ChartTreeRootText) || node->data(0, SortedRole).toBool())
        return;
    node->setData(0, SortedRole, true);
    sortChildren(node);
}

void LISTAPC::TreeView1_NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(node->text(0));
}
