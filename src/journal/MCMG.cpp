/*
 * Entry window for a new generic journal movement. The constructor builds a generic entry form in
 * entry mode through the shared entry-window builder, takes the three buttons back in the order
 * they were listed, and ends by loading a blank entry. The window places itself once, on its first
 * show. "&Registra" saves the shown entry and clears the form for the next one. "&Annulla" closes
 * the window, and closing clears the search hint.
 */
#include "journal/MCMG.h"

#include "accounts/accountentryopener.h"
#include "core/session.h"
#include "forms/fieldrules.h"
#include "forms/windowroutines.h"
#include "journal/genericentryform.h"
#include "journal/posting.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>

namespace Journal {

MCMG::MCMG(Session &session, QWidget *parent) : QWidget(parent), GenericEntryWindow(session)
{
    setObjectName(QStringLiteral("MCMG"));
    setWindowTitle(QStringLiteral("Registrazione movimento generico"));

    auto *entryForm = new GenericEntryForm(session, GenericEntryForm::Mode::Entry, this);
    const QList<QPushButton *> buttons =
        buildEntryWindow(this, entryForm,
                         {{QStringLiteral("command1"), QStringLiteral("&Registra")},
                          {QStringLiteral("command3"), QStringLiteral("Nuovo &sottoc.")},
                          {QStringLiteral("command4"), QStringLiteral("&Annulla")}});
    command1 = buttons[0];
    command3 = buttons[1];
    command4 = buttons[2];
    Forms::SetClosingButton(command4);

    connect(command1, &QPushButton::clicked, this, &MCMG::command1_Click);
    connect(command3, &QPushButton::clicked, this, &MCMG::command3_Click);
    connect(command4, &QPushButton::clicked, this, &MCMG::command4_Click);

    Form_Load();
}

void MCMG::Form_Load()
{
    Forms::ApplyFormBackground(*this, m_session);
    GenericEntry blank;
    // The blank entry's only preset is the registration date, taken from the session's date
    // template.
    blank.registrationDate = m_session.dateFieldTemplate;
    form->showEntry(blank);
    Text1->setCursorPosition(0);
}

void MCMG::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show places the window, so a window the user has moved stays where it was
    // when it is shown again.
    if (m_placed)
        return;
    m_placed = true;
    // Centred across, at the top of the child-window area.
    QWidget *moved = this;
    // With no screen the area falls back to 1024 by 768. For an area 1000 wide and a frame 600
    // wide, x is 200. A frame wider than the area gets x 0 through qMax.
    QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // Inside an MDI sub-window the sub-window frame is moved instead, measured against the MDI
    // viewport with its origin at 0,0.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && sub->mdiArea()) {
        moved = sub;
        area = QRect(QPoint(0, 0), sub->mdiArea()->viewport()->size());
    }
    moved->move(area.left() + qMax(0, (area.width() - moved->frameGeometry().width()) / 2),
                area.top() + 1);
    Text1->setFocus(Qt::OtherFocusReason);
}

void MCMG::closeEvent(QCloseEvent *event)
{
    Forms::ClearSearchHint();
    QWidget::closeEvent(event);
}

void MCMG::command1_Click()
{
    // A refused save leaves the entry as typed so it can be corrected; only an accepted one clears
    // the form.
    if (!form->saveShownEntry(SaveGenericEntry).refused())
        form->clearForNextEntry();
}

// The chart entry window opens beside the entry, which stays as typed.
void MCMG::command3_Click()
{
    AccountEntryOpener::open();
}

void MCMG::command4_Click()
{
    close();
}

} // namespace Journal
