#pragma once

#include <QString>

class QMenu;
class QPoint;
class QWidget;

// The edit pop-up menu ("Taglia", "Copia", "Incolla", "Seleziona tutto") that a
// right mouse button press opens in every editable field of the program.
namespace Forms {

// Installs the menu once for the whole application: every line edit, text edit,
// spin box and editable combo box shows it instead of its own context menu.
// Part of the start-up (forms/applicationrules.h).
void InstallEditPopupMenu();

// The menu "PopMenu1"; its actions carry the keys "popa" .. "popd" as object names.
QMenu *BuildEditPopupMenu(QWidget *parent);
// Opens the edit menu for `control` at the screen position `at`.
void ShowEditPopupMenu(QWidget *control, const QPoint &at);
// Runs one command of the edit menu on `control`; an unknown key does nothing.
void RunPopupCommand(const QString &key, QWidget *control);

} // namespace Forms
