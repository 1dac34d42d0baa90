/*
 * Closes a revision window in one of two ways. leave skips the question, while the close box
 * closes only after a Yes. Both stop the field handlers and clear the search hint first, and Esc
 * is swallowed.
 */
#include "journal/revisiondialog.h"

#include "forms/windowroutines.h"
#include "platform/ui/dialogs.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace Journal {

void RevisionDialog::leave(int result)
{
    // Set first, so a closeEvent arriving from here on closes without asking.
    m_leaving = true;
    stopFieldHandlers();
    Forms::ClearSearchHint();
    done(result);
}

void RevisionDialog::closeEvent(QCloseEvent *event)
{
    if (!m_leaving
        && Ui::dialogs().ask(m_closeQuestion, QStringLiteral("ATTENZIONE"), Ui::Buttons::YesNo,
                             Ui::Answer::No, Ui::Icon::Question)
            != Ui::Answer::Yes) {
        event->ignore();
        return;
    }
    stopFieldHandlers();
    Forms::ClearSearchHint();
    QDialog::closeEvent(event);
}

void RevisionDialog::keyPressEvent(QKeyEvent *event)
{
    // Accepting Esc keeps QDialog from rejecting the window.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace Journal
