#pragma once

#include <QList>
#include <QString>

// The fixed shape of the main window's menu bar, toolbar and command table.
// Keys and indexes are what the dispatch compares; they never change.
namespace Shell {

struct MenuDefinition {
    QString key;
    QString caption;
    bool onBar = true;
};

enum class ItemStyle { Item = 0, Separator = 1, Submenu = 2 };

struct MenuItemDefinition {
    QString menuKey;
    ItemStyle style = ItemStyle::Item;
    QString caption;
    QString key;  // a submenu opener carries the key of the menu it opens
};

struct ToolbarButtonDefinition {
    int index = 0;
    int leftTwips = 0;
    QString toolTip;
    QString themeIcon;     // freedesktop icon name
    QString fallbackIcon;  // bundled picture used when the theme has none
    bool visible = true;
};

enum class WindowKind { None, Child, Modal };
enum class Guard { None, Short, Long };

// One row of the menu command table: the key, the window it shows (by its
// class name) and how.
struct MenuCommand {
    QString key;
    QString windowName;
    WindowKind kind = WindowKind::Child;
    Guard guard = Guard::None;
};

// Menus in the order they are added; the two submenus stand off the bar.
const QList<MenuDefinition> &menuDefinitions();
// Items of every menu, top to bottom, menu after menu.
const QList<MenuItemDefinition> &menuItemDefinitions();
const QList<ToolbarButtonDefinition> &toolbarButtons();
// Every command key with its window, kind and guard, in dispatch order.
const QList<MenuCommand> &menuCommands();
const MenuCommand *findMenuCommand(const QString &key);
// The window a toolbar button shows; "" for the exit, cascade, calculator and
// unknown indexes.
QString toolbarWindow(int index);

QString guardMessage(Guard guard);

} // namespace Shell
