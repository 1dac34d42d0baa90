/*
 * Builds the shared top of the journal browser and revision list: a from date, a to date and the
 * kind options. Leaving the to date or clicking a kind option calls refillList, which checks both
 * dates and asks the derived window, through its pure virtual methods, to empty and refill its
 * list. buildRangeControls must run before loadRangeControls and before any handler fires, since
 * they all use the fields it creates.
 */
#include "journal/journalrangelist.h"

#include "core/session.h"
#include "forms/fieldrules.h"
#include "forms/datefield.h"
#include "forms/windowroutines.h"
#include "platform/ui/busycursor.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace Journal {

JournalRangeList::JournalRangeList(Session &session, EndDateDefault endDefault)
    : m_session(session), m_endDefault(endDefault)
{
}

JournalRangeList::~JournalRangeList()
{
    // The date fields outlive this part of the window, and a field losing the
    // focus as it is deleted must not call back into it.
    for (QLineEdit *field : {Text1, text2}) {
        // The fields stay null when buildRangeControls was never called.
        if (!field)
            continue;
        for (QObject *child : field->children())
            field->removeEventFilter(child);
    }
}

QFont JournalRangeList::listFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(9);
    // Without Courier New, the style hint lets Qt pick another fixed-width font, so the columns of
    // the list still line up.
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

void JournalRangeList::buildRangeControls(QWidget *window, QGridLayout *layout,
                                          const std::array<int, 9> &optionOrder)
{
    Label1 = new QLabel(QStringLiteral("Dalla data:"), window);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(window);
    Text1->setObjectName(QStringLiteral("Text1"));
    Label2 = new QLabel(QStringLiteral("Alla data:"), window);
    Label2->setObjectName(QStringLiteral("Label2"));
    text2 = new QLineEdit(window);
    text2->setObjectName(QStringLiteral("text2"));
    MakeListDateField(Text1, listFont());
    MakeListDateField(text2, listFont());
    Image1 = new QLabel(window);
    Image1->setObjectName(QStringLiteral("Image1"));

    // The options get their own grid, which row 1 of the window's layout spans across all six
    // columns.
    auto *options = new QGridLayout;
    m_kinds = AddKindOptions(window, options, optionOrder, *this, KindOptionsFlow::FiveToARow);

    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Text1, 0, 1);
    layout->addWidget(Label2, 0, 2);
    layout->addWidget(text2, 0, 3);
    layout->addWidget(Image1, 0, 5);
    // Column 4 takes the spare width, which pushes Image1 to the right edge.
    layout->setColumnStretch(4, 1);
    layout->addLayout(options, 1, 0, 1, 6);

    Forms::OnEnter(Text1, [this] { Text1_GotFocus(); });
    Forms::OnLeave(Text1, [this] { Text1_LostFocus(); });
    Forms::OnEnter(text2, [this] { text2_GotFocus(); });
    Forms::OnLeave(text2, [this] { text2_LostFocus(); });
    // Clicking any kind option refills the list with the dates as they stand.
    QObject::connect(m_kinds, &QButtonGroup::buttonClicked, window, [this] { refillList(); });
}

void JournalRangeList::loadRangeControls(QWidget &window)
{
    Forms::ApplyFormBackground(window, m_session);
    Forms::ShowDateTemplate(Text1, m_session);
}

void JournalRangeList::refillList()
{
    // When a date is at fault this returns before clearing, so the old list stays on screen.
    const std::optional<ListDates> dates = CheckedListDates(Text1, text2, m_session, m_endDefault);
    if (!dates)
        return;

    Ui::BusyCursor busy;
    // Repainting is held off while the list is emptied and refilled, and turned back on once after
    // the last line.
    listWidget()->setUpdatesEnabled(false);
    clearList();
    showLines(*dates, ChosenKind(m_kinds));
    listWidget()->setUpdatesEnabled(true);
}

void JournalRangeList::Text1_GotFocus()
{
    Forms::ShowDateTemplate(Text1, m_session);
}

void JournalRangeList::Text1_LostFocus()
{
    LeaveListStartDate(Text1, m_session);
}

void JournalRangeList::text2_GotFocus()
{
    // The list is emptied while the to date is being edited, so it never shows lines for a range
    // that is about to change.
    clearList();
    Forms::ShowDateTemplate(text2, m_session);
}

void JournalRangeList::text2_LostFocus()
{
    LeaveListEndDate(text2, Text1, m_session, m_endDefault);
    // The refill comes after LeaveListEndDate, so it reads the to date as that call leaves it.
    refillList();
}

} // namespace Journal
