/*
 * Shows the splash picture in a frameless window centred on the screen; the window frees itself
 * when it is closed.
 */
#include "shell/Splash.h"

#include "shell/resources.h"
#include "forms/windowroutines.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace Shell {

Splash::Splash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    LoadResources();
    setObjectName(QStringLiteral("Splash"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(QPixmap(QStringLiteral(":/ledrano/pictures/splash.png")));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    adjustSize();
    Forms::CentreWindow(*this);
}

void Splash::keyPressEvent(QKeyEvent *event)
{
    // Only keys that produce text close the window; modifiers and other keys without text go on to
    // QWidget.
    if (!event->text().isEmpty())
        close();
    else
        QWidget::keyPressEvent(event);
}

} // namespace Shell
