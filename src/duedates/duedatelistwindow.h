#pragma once

#include "duedates/dueledger.h"
#include "duedates/duewindow.h"

class QGridLayout;
class QLabel;
class QListWidget;
class QRadioButton;

namespace Forms {
class DateField;
}

namespace DueDates {

// What the list window and the change window share: the start date, the three
// lists to choose from, the heading and the fixed-width list, filled from the
// start date on. Each window adds its own handling of the start date.
class DueDateListWindow : public DueWindow {
    Q_OBJECT

public:
    QLabel *Label1 = nullptr;           // "Dalla scadenza:"
    Forms::DateField *Text1 = nullptr;  // start date
    QRadioButton *Option1 = nullptr;    // "Clienti rimesse dirette"
    QRadioButton *Option2 = nullptr;    // "Clienti ricevute bancarie"
    QRadioButton *Option3 = nullptr;    // "Fornitori"
    QLabel *Label2 = nullptr;           // column heading
    QListWidget *List1 = nullptr;       // one row per due date

    // The list the chosen option names.
    DueDateListKind chosenKind() const;
    // The stored text of a row, every "&" doubled; the list shows it plain.
    QString rowText(int row) const;

protected:
    DueDateListWindow(Session &session, QWidget *parent, RowLayout layout);

    // Lays the shared controls out on the first rows of the returned grid.
    QGridLayout *buildListControls();
    // Appends the rows of the chosen list from the date in Text1.
    void FillDueDateList();
    // Empties what a new choice or a new start date makes stale.
    virtual void ClearDueDateWindow() = 0;
    // After an option was chosen and the window cleared.
    virtual void afterOptionChosen() {}
    // The start date as typed: an untouched field becomes today.
    QString startDateText();

    void keyPressEvent(QKeyEvent *event) override;

private:
    void Option_Click();

    RowLayout m_layout;
};

} // namespace DueDates
