#include "duedates/VISSCA.h"

#include "core/dates.h"
#include "core/session.h"
#include "forms/datefield.h"
#include "forms/placeonshow.h"
#include "forms/windowroutines.h"

#include <QListWidget>

namespace DueDates {

VISSCA::VISSCA(Session &session, QWidget *parent)
    : DueDateListWindow(session, parent, RowLayout::List)
{
    setObjectName(QStringLiteral("VISSCA"));
    setWindowTitle(QStringLiteral("Scadenzario"));
    buildListControls();
    resize(sizeHint().width(), 420);

    onEnter(Text1, [this] { Text1_GotFocus(); });
    onLeave(Text1, [this] { Text1_LostFocus(); });
    Forms::MapNumpadDecimalToComma(*this);

    Forms::PlaceWindowOnShow(*this);
    Form_Load();
}

void VISSCA::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    Text1->setText(m_session.dateFieldTemplate);
}

void VISSCA::Text1_GotFocus()
{
    Forms::ShowDateTemplate(Text1, m_session);
}

void VISSCA::Text1_LostFocus()
{
    QString date = startDateText();
    // A refused date is told and gets the focus back; the list is filled from
    // it all the same, as the user may read on from where it points.
    if (!ValidateDate(date))
        refocus(Text1);
    List1->clear();
    FillDueDateList();
}

void VISSCA::ClearDueDateWindow()
{
    List1->clear();
    Text1->clear();
}

} // namespace DueDates
