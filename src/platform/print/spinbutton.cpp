/*
 * Two stacked, auto-repeating arrow buttons drive an integer kept within a range. Each click emits
 * spinUp or spinDown first, then steps the value through setValue, which clamps it and emits
 * valueChanged only when it really changes.
 */
#include "platform/print/spinbutton.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Print {

SpinButton::SpinButton(QWidget *parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    // Auto-repeat makes a held arrow click again and again; NoFocus leaves the keyboard focus
    // where it was.
    for (QToolButton *button : {m_up, m_down}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, &SpinButton::stepUp);
    connect(m_down, &QToolButton::clicked, this, &SpinButton::stepDown);
}

void SpinButton::setValue(int value)
{
    value = std::clamp(value, m_minimum, m_maximum);
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueChanged(m_value);
}

void SpinButton::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    // A maximum below the minimum is raised to it, so setRange(5, 2) gives the range 5-5. The
    // current value is then clamped again and may emit valueChanged.
    m_maximum = std::max(minimum, maximum);
    setValue(m_value);
}

void SpinButton::stepUp()
{
    // spinUp goes out even at the maximum, where the value stays and no valueChanged follows.
    Q_EMIT spinUp();
    setValue(m_value + 1);
}

void SpinButton::stepDown()
{
    Q_EMIT spinDown();
    setValue(m_value - 1);
}

} // namespace Print
