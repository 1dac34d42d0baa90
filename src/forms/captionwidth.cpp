/*
 * Keeps a window's caption from being cut by widening its frame to fit the title.
 * CaptionFrameWidth works out the needed width: from the style's title-bar geometry for a window
 * inside a QMdiSubWindow, or from a fixed allowance for a top-level window. KeepCaptionWhole
 * attaches one CaptionKeeper per window. The keeper recomputes and widens on each show and, while
 * the window is visible, on each title or parent change.
 */
#include "forms/captionwidth.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>

namespace Forms {
namespace {

// The caption as a title bar draws it: bold in some styles, so measured bold.
int captionTextWidth(const QString &caption)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(caption) + 8;
}

// A window manager's title bar: the caption, its margins and the buttons.
constexpr int TopLevelTitleExtra = 140;

int subWindowWidth(const QMdiSubWindow &sub, const QString &caption)
{
    QStyleOptionTitleBar option;
    option.initFrom(&sub);
    option.text = caption;
    option.titleBarFlags = sub.windowFlags();
    option.titleBarState = int(sub.windowState());
    option.subControls = QStyle::SC_All;
    // The title bar is measured at no less than 200 pixels so the label rectangle keeps a real
    // width. The chrome is that width minus the label: width 200 with a 120-pixel label leaves 80,
    // and a 100-pixel caption then gives 180.
    const int width = qMax(sub.width(), 200);
    const int height = sub.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &sub);
    option.rect = QRect(0, 0, width, height);
    const QRect label =
        sub.style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, &sub);
    return width - label.width() + captionTextWidth(caption);
}

class CaptionKeeper : public QObject {
public:
    explicit CaptionKeeper(QWidget &window) : QObject(&window), m_window(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only a shown window knows its frame: a child window gets its
        // workspace frame after it is built.
        if (watched == &m_window
            && (event->type() == QEvent::Show
                || (m_window.isVisible()
                    && (event->type() == QEvent::WindowTitleChange
                        || event->type() == QEvent::ParentChange))))
            widen();
        return false;
    }

private:
    void widen()
    {
        auto *sub = qobject_cast<QMdiSubWindow *>(m_window.parentWidget());
        QWidget *frame = sub ? static_cast<QWidget *>(sub) : &m_window;
        // A widget that is neither in a sub-window nor a window of its own has no title bar to
        // widen.
        if (!sub && !m_window.isWindow())
            return;
        const int need = CaptionFrameWidth(m_window);
        // The maximum is raised first so that the minimum and the resize can reach the needed
        // width.
        if (frame->maximumWidth() < need)
            frame->setMaximumWidth(need);
        if (frame->minimumWidth() < need)
            frame->setMinimumWidth(need);
        if (frame->width() < need)
            frame->resize(need, frame->height());
    }

    QWidget &m_window;
};

} // namespace

int CaptionFrameWidth(const QWidget &window)
{
    const QString caption = window.windowTitle();
    if (const auto *sub = qobject_cast<const QMdiSubWindow *>(window.parentWidget()))
        return caption.isEmpty() ? 0 : subWindowWidth(*sub, caption);
    return caption.isEmpty() ? 0 : captionTextWidth(caption) + TopLevelTitleExtra;
}

void KeepCaptionWhole(QWidget &window)
{
    constexpr char Kept[] = "ledranoCaptionKept";
    if (window.property(Kept).toBool())
        return;
    window.setProperty(Kept, true);
    new CaptionKeeper(window);
}

} // namespace Forms
