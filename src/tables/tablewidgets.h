#pragma once

#include <QLineEdit>

class QWidget;

namespace Tables {

// A number field with the decimal comma: at most `integerDigits` digits before
// it and `decimals` after, an optional minus sign. Leaving the field takes its
// whole text again as its value; an empty field is worth 0.
class NumberField : public QLineEdit {
    Q_OBJECT

public:
    explicit NumberField(QWidget *parent = nullptr);

    void setFormat(int integerDigits, int decimals, bool allowNegative = false);
    double value() const;
    // Shows the value with the field's decimals.
    void setValue(double value);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void commit();

};

} // namespace Tables
