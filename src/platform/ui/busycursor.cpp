#include "platform/ui/busycursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace Ui {

BusyCursor::BusyCursor(Start start)
{
    if (start == Shown)
        show();
}

BusyCursor::~BusyCursor()
{
    release();
}

void BusyCursor::show()
{
    if (m_shown || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_shown = true;
}

void BusyCursor::release()
{
    if (!m_shown)
        return;
    QGuiApplication::restoreOverrideCursor();
    m_shown = false;
}

} // namespace Ui
