#pragma once

class QPoint;
class QWidget;

namespace Forms {

// A window places itself when it first shows, inside the child-window area
// that holds it by then (PlaceWindow); `at`, when given, is a fixed position
// instead. Later shows leave it where the user put it.
void PlaceWindowOnShow(QWidget &window, const QPoint *at = nullptr);

} // namespace Forms
