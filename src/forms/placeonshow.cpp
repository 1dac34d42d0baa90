/*
 * Puts off a window's placement until its first Show event, through a filter the window owns. The
 * filter uninstalls and deletes itself after that event, so later shows leave the position alone.
 */
#include "forms/placeonshow.h"

#include "forms/windowroutines.h"

#include <QEvent>
#include <QMdiSubWindow>

#include <optional>

namespace Forms {

namespace {

class PlaceOnShow : public QObject {
public:
    PlaceOnShow(QWidget &window, std::optional<QPoint> at)
        : QObject(&window), m_window(window), m_at(at)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show) {
            // The filter comes off before the move, so the events the move causes don't come back
            // here; deleteLater is used because the object is still inside its own handler.
            m_window.removeEventFilter(this);
            place();
            deleteLater();
        }
        // Always false, so the Show event still reaches the window.
        return false;
    }

private:
    void place()
    {
        auto *sub = qobject_cast<QMdiSubWindow *>(m_window.parentWidget());
        if (m_at) {
            (sub ? static_cast<QWidget *>(sub) : &m_window)->move(*m_at);
            return;
        }
        PlaceWindow(m_window);
    }

    QWidget &m_window;
    std::optional<QPoint> m_at;
};

} // namespace

void PlaceWindowOnShow(QWidget &window, const QPoint *at)
{
    new PlaceOnShow(window, at ? std::optional<QPoint>(*at) : std::nullopt);
}

} // namespace Forms
