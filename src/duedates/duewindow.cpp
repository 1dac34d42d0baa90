/*
 * Base of the due-date child windows. Field leave/enter handlers are wrapped so they are skipped
 * once the window is closing, and leave handlers also while it is hidden or moving focus itself.
 * refocus defers a focus change until the current one ends, and closeEvent sets the closing flag.
 */
#include "duedates/duewindow.h"

#include "core/numbers.h"
#include "duedates/dueledger.h"
#include "forms/amountfield.h"
#include "forms/fieldrules.h"
#include "forms/windowroutines.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace DueDates {

DueWindow::DueWindow(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
}

void DueWindow::onLeave(QWidget *field, std::function<void()> handler)
{
    Forms::OnLeave(field, [this, handler = std::move(handler)] {
        if (!m_closing && !m_movingFocus && isVisible())
            handler();
    });
}

void DueWindow::onEnter(QWidget *field, std::function<void()> handler)
{
    Forms::OnEnter(field, [this, handler = std::move(handler)] {
        if (!m_closing)
            handler();
    });
}

void DueWindow::refocus(QWidget *field)
{
    // Zero delay with `field` as context: runs after the current focus change ends, and is dropped
    // if the field is destroyed.
    QTimer::singleShot(0, field, [this, field] {
        if (!m_closing && isVisible())
            field->setFocus(Qt::OtherFocusReason);
    });
}

void DueWindow::moveFocus(QWidget *field)
{
    // Leave handlers that fire while this setFocus runs see the flag and skip their checks.
    m_movingFocus = true;
    field->setFocus(Qt::OtherFocusReason);
    m_movingFocus = false;
}

void DueWindow::makeAmountField(QLineEdit *field)
{
    Forms::MakeAmountField(field, DueAmountFormat);
}

void DueWindow::commitAmount(QLineEdit *field)
{
    // An empty field stays empty instead of becoming zero.
    if (field->text().trimmed().isEmpty())
        return;
    // Text that does not parse is left unchanged.
    if (const std::optional<double> value = Forms::AmountFieldAmount(field))
        field->setText(TypedAmountText(*value));
    field->deselect();
}

QFont DueWindow::listFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(9);
    return font;
}

void DueWindow::closeEvent(QCloseEvent *event)
{
    // Set before the base close, so focus leaving fields during closing runs no handlers.
    m_closing = true;
    Forms::ClearSearchHint();
    QWidget::closeEvent(event);
}

} // namespace DueDates
