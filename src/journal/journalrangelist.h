#pragma once

#include "journal/listdates.h"

#include <QFont>
#include <QString>

#include <array>

class QButtonGroup;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;
class Session;

namespace Journal {

// What the journal browser and the revision list share: a from and a to date
// and the kind options over a list of journal lines, refilled when the to date
// is left or a kind is chosen. Each window adds its list and its buttons.
class JournalRangeList : public KindOptionButtons {
public:
    virtual ~JournalRangeList();

    QLabel *Label1 = nullptr;          // "Dalla data:"
    QLineEdit *Text1 = nullptr;        // from date
    QLabel *Label2 = nullptr;          // "Alla data:"
    QLineEdit *text2 = nullptr;        // to date
    QLabel *Image1 = nullptr;

protected:
    JournalRangeList(Session &session, EndDateDefault endDefault);

    // The fixed font of the dates and of the list.
    static QFont listFont();

    // Creates the dates, the kind options (placed in `optionOrder`) and Image1
    // in `window`, on rows 0 and 1 of its six-column `layout`; the rows below
    // are the window's.
    void buildRangeControls(QWidget *window, QGridLayout *layout,
                            const std::array<int, 9> &optionOrder);
    // What both windows do on loading: background, and the from date, which
    // has the focus first, shows the template it gets on entry.
    void loadRangeControls(QWidget &window);
    // Rebuilds the list from the two dates and the chosen kind, under a wait
    // cursor; nothing changes when a date is at fault.
    void refillList();

    Session &m_session;

private:
    // The window's list; emptying it; filling the emptied list with the
    // lines of `dates` and `kind`.
    virtual QWidget *listWidget() const = 0;
    virtual void clearList() = 0;
    virtual void showLines(const ListDates &dates, const QString &kind) = 0;

    void Text1_GotFocus();
    void Text1_LostFocus();
    void text2_GotFocus();
    void text2_LostFocus();

    EndDateDefault m_endDefault;
    QButtonGroup *m_kinds = nullptr;
};

} // namespace Journal
