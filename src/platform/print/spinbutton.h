#pragma once

#include <QWidget>

class QToolButton;

namespace Print {

// A pair of up and down arrows without a text field, the way the preview's
// spinners look: a press reports spinUp or spinDown and steps the value
// within its range.
class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(QWidget *parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    void setRange(int minimum, int maximum);
    void setMaximum(int maximum) { setRange(m_minimum, maximum); }

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

    void stepUp();
    void stepDown();

Q_SIGNALS:
    void spinUp();
    void spinDown();
    void valueChanged(int value);

private:
    QToolButton *m_up;
    QToolButton *m_down;
    int m_value = 0;
    int m_minimum = 0;
    int m_maximum = 0;
};

} // namespace Print
