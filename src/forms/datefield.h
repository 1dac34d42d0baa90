#pragma once

#include <QLineEdit>

class Session;

// The "dd/mm/yyyy" date fields of the windows: blank digits show as '_' and
// typed digits overwrite them, so that a field holding "__/__/2024" needs
// only day and month.
namespace Forms {

// A date field holding its blanks in its text: digits overwrite from the
// cursor and skip the slashes, backspace blanks the digit before the cursor.
// Other characters are refused and reported, so a window can beep on them.
// The focus changes and Esc are signalled so the window's handlers can run.
class DateField : public QLineEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);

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

// Turns a plain field into a date field by an input mask; taking the focus
// puts the caret on the first blank digit. Once is enough: later calls keep it.
void MakeDateField(QLineEdit *field);
// What a date field shows, blanks included ("__/__/2024"); the plain text for
// a field that is no date field (yet).
QString DateFieldText(const QLineEdit *field);

// A date field entered shows the working year's template, caret on the day.
void ShowDateTemplate(QLineEdit *field, const Session &session);
// Entering a date field of an entry window: a field holding a date (typed,
// proposed or loaded, whole or in part) keeps it; only an untouched one (see
// IsUntouchedDate) shows the template. A plain field becomes a masked one.
// Every entry window's date fields take the focus through this rule, so a
// date is never wiped by coming back to it.
void EnterDateField(QLineEdit *field, const Session &session);
// Nothing typed: empty, the working year's template or the empty mask.
bool IsUntouchedDate(const QString &text, const Session &session);

// Leaving a registration date: an untouched field takes today's date, a date
// outside the working year is refused (said, and false is answered: the
// caller gives the field the focus back), and a date within the journal book
// printed for good is warned about.
bool CommitRegistrationDate(QLineEdit *field, Session &session);

} // namespace Forms
