/*
 * Keeps a modal dialog open while it works: setBusy enables or disables the buttons given to
 * setBusyButtons, and closing or Esc is ignored until busy is cleared.
 */
#include "archives/busydialog.h"

#include <QCloseEvent>
#include <QPushButton>

namespace Archives {

void BusyDialog::setBusyButtons(std::initializer_list<QPushButton *> buttons)
{
    m_buttons = buttons;
}

void BusyDialog::setBusy(bool busy)
{
    m_busy = busy;
    for (QPushButton *button : std::as_const(m_buttons))
        button->setEnabled(!busy);
}

void BusyDialog::closeEvent(QCloseEvent *event)
{
    if (m_busy)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void BusyDialog::reject()
{
    if (!m_busy)
        QDialog::reject();
}

} // namespace Archives
