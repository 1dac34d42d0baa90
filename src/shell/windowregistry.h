#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QWidget;
class Session;

namespace Shell {

// Makes one window of the program by its class name. A child window is a
// QWidget that the main window puts in its child-window area; a modal window
// is a QDialog that the dispatch runs and then deletes.
using WindowFactory = std::function<QWidget *(Session &session, QWidget *parent)>;

// The windows the dispatch can open, by class name ("MCFA", "RPC", ...).
// A command whose window is not registered stays on the menu, disabled.
class WindowRegistry {
public:
    void add(const QString &windowName, WindowFactory factory);
    bool contains(const QString &windowName) const;
    // Before it is made, the files the session keeps open follow the disk (a
    // restore elsewhere may have replaced them). nullptr when no window of
    // that name is registered.
    QWidget *create(const QString &windowName, Session &session, QWidget *parent) const;

private:
    QHash<QString, WindowFactory> m_factories;
};

// The factory of a window class W constructed as W(Session &, QWidget *parent).
template <class W>
WindowFactory windowFactory()
{
    return [](Session &session, QWidget *parent) -> QWidget * { return new W(session, parent); };
}

// Every window of the program that the menus and the toolbar open. Each
// subsystem adds its windows here as it comes.
void RegisterProgramWindows(WindowRegistry &registry);

} // namespace Shell
