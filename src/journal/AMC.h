#pragma once

#include "journal/journalrangelist.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace Journal {

// "Revisione prima nota": the journal lines of a date range as text rows; "&Varia"
// opens the revision of the chosen row's registration, or offers to cancel
// one that has no revision window.
class AMC : public QDialog, public JournalRangeList {
    Q_OBJECT

public:
    explicit AMC(Session &session, QWidget *parent = nullptr);

    QLabel *Label3 = nullptr;          // the column header
    QListWidget *List1 = nullptr;      // the revision list
    QPushButton *Command2 = nullptr;   // "&Varia"
    QPushButton *command1 = nullptr;   // "&Annulla"

    void FillRevisionList();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *listWidget() const override;
    void clearList() override;
    void showLines(const ListDates &dates, const QString &kind) override;

    void Form_Load();
    void Command2_Click();
    void command1_Click();

    bool m_placed = false;
};

} // namespace Journal
