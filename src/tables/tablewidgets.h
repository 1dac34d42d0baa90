#pragma once

#include <QLineEdit>

class QWidget;

namespace Tables {

// A number field with the decimal comma: at most `integerDigits` digits before
// it and `decimals` after, an optional minus sign. It keeps the rule of every
// amount field (forms/amountfield.h); an empty field is worth 0.
class NumberField : public QLineEdit {
    Q_OBJECT

public:
    explicit NumberField(QWidget *parent = nullptr);

    void setFormat(int integerDigits, int decimals, bool allowNegative = false);
    // The amount shown. A window's save first has the fields' texts checked
    // (Forms::CommitAmountFields), so no text that is no amount is read.
    double value() const;
    // Shows the value with the field's decimals.
    void setValue(double value);
};

} // namespace Tables
