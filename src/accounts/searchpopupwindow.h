#pragma once

#include "accounts/searchpopup.h"

#include <QDialog>

class QListWidget;
class QListWidgetItem;

// The search pop-up: one list over an index of the chart, chosen from with
// Enter or a double-click, left with Esc. Its objectName is the member's
// name ("ricerca1", "ricerca2", ...).
class SearchPopupWindow : public QDialog {
    Q_OBJECT

public:
    SearchPopupWindow(Session &session, SearchPopupKind kind, const QString &searchText,
                      QWidget *parent = nullptr);

    // The choice; "" after Esc or when the window was closed otherwise.
    QString searchResult() const { return m_searchResult; }

    QListWidget *List1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load(const QString &searchText);
    void List1_DblClick();
    void choose();

    Session &m_session;
    SearchPopupKind m_kind;
    QString m_searchResult;
};
