#pragma once

namespace Ui {

// The hourglass over the whole program, from show() (or construction) to
// release() (or destruction), whichever way the work leaves. Nothing happens
// without a graphical application, as in the command-line tool.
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

} // namespace Ui
