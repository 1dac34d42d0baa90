#pragma once

#include <QLineEdit>

namespace Journal {

// A date field of the print windows, as the masked field of the forms works:
// the text keeps the form "dd/mm/yyyy" with '_' for the digits not yet typed;
// digits overwrite from the cursor and skip the slashes, backspace blanks the
// digit before the cursor. Other characters are refused and reported, so a
// window can beep on them. The focus changes and Esc are signalled so the
// window's handlers can run.
class BookDateField : public QLineEdit {
    Q_OBJECT
public:
    explicit BookDateField(QWidget *parent = nullptr);

signals:
    void gotFocus();
    void lostFocus();
    void escapePressed();
    void characterRefused();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void typeDigit(QChar digit);
    void eraseBefore();
};

} // namespace Journal
