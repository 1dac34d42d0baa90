#pragma once

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;
class Session;

// "Struttura piano dei conti": the chart as an expandable tree; a click puts
// the node's text on the clipboard.
class LISTAPC : public QWidget {
    Q_OBJECT

public:
    explicit LISTAPC(Session &session, QWidget *parent = nullptr);

    QTreeWidget *TreeView1 = nullptr;

    // The node with `key`, nullptr when there is none.
    QTreeWidgetItem *node(const QString &key) const;

    void TreeView1_Expand(QTreeWidgetItem *node);
    void TreeView1_NodeClick(QTreeWidgetItem *node);

private:
    void Form_Load();

    Session &m_session;
};
