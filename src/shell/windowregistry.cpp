#include "shell/windowregistry.h"

#include "core/datafiles.h"

#include <QWidget>

namespace Shell {

void WindowRegistry::add(const QString &windowName, WindowFactory factory)
{
    m_factories.insert(windowName, std::move(factory));
}

bool WindowRegistry::contains(const QString &windowName) const
{
    return m_factories.contains(windowName);
}

QWidget *WindowRegistry::create(const QString &windowName, Session &session, QWidget *parent) const
{
    const auto it = m_factories.constFind(windowName);
    if (it == m_factories.constEnd())
        return nullptr;
    // What the new window reads and shows comes from the files now on disk.
    FollowKeptFiles(session);
    QWidget *window = it.value()(session, parent);
    if (window && window->objectName().isEmpty())
        window->setObjectName(windowName);
    return window;
}

} // namespace Shell
