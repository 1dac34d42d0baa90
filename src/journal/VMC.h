#pragma once

#include "journal/journalrangelist.h"

#include <QWidget>

class QTreeWidget;

namespace Journal {

// "Prima Nota": the journal lines of a date range, read only, optionally of one
// entry kind, a blank row before each registration.
class VMC : public QWidget, public JournalRangeList {
    Q_OBJECT

public:
    explicit VMC(Session &session, QWidget *parent = nullptr);

    QTreeWidget *XPLV1 = nullptr;      // the journal list

    // Rebuilds the list from the two dates and the chosen kind.
    void FillJournalList();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *listWidget() const override;
    void clearList() override;
    void showLines(const ListDates &dates, const QString &kind) override;

    void Form_Load();
    void SetUpJournalColumns();

    bool m_placed = false;
};

} // namespace Journal
