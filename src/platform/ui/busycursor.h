#pragma once

namespace Ui {

// The hourglass over the whole program, from show() (or construction) to
// release() (or destruction), whichever way the work leaves. Nothing happens
// without a graphical application, as in the command-line tool, nor in a
// program without the dialogs layer, which is what shows it.
class BusyCursor {
public:
    enum Start { Shown, Hidden };

    explicit BusyCursor(Start start = Shown);
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    void show();
    void release();
    bool isShown() const { return m_shown; }

private:
    bool m_shown = false;
};

// How the hourglass is put up (true when it is shown) and taken away. The
// dialogs layer names its own when it is part of the program, so the core
// shows the hourglass without linking the graphical libraries.
using ShowBusyCursor = bool (*)();
using RestoreBusyCursor = void (*)();
void setBusyCursorFunctions(ShowBusyCursor show, RestoreBusyCursor restore);

} // namespace Ui
