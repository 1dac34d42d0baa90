#pragma once

#include <QString>

#include <optional>

class QLabel;
class QWidget;
class Session;

namespace Forms {
class DateField;
}

namespace Journal {

// The "Dalla data:" / "Alla data:" pair of the journal print windows.

// Leaving the start date: nothing typed means today; the date must lie in
// the working year, else the field takes the focus back.
void LeavePrintStartDate(Forms::DateField *start, const Session &session);
// Leaving the end date: nothing typed means the start date.
void LeavePrintEndDate(Forms::DateField *end, const Forms::DateField *start,
                       const Session &session);

struct PrintDates {
    QString startYmd;
    QString endYmd;
};

// The two dates as "OK" takes them: a start date never left is checked here,
// the end date must be valid and not before the start. On a fault the field
// at fault takes the focus and nothing is returned.
std::optional<PrintDates> CheckedPrintDates(Forms::DateField *start, Forms::DateField *end,
                                            const Session &session);

// The date pair as the print windows (the journal and the journal book) hold
// it, with its handlers; each window adds its own options and buttons.
class PrintDateRange {
public:
    QLabel *Label1 = nullptr;   // "Dalla data:"
    Forms::DateField *Text1 = nullptr;
    QLabel *Label2 = nullptr;   // "Alla data:"
    Forms::DateField *text2 = nullptr;

    void Text1_GotFocus();
    void Text1_LostFocus();
    void text2_GotFocus();
    void text2_LostFocus();

protected:
    explicit PrintDateRange(Session &session) : m_session(session) {}
    ~PrintDateRange() = default;

    // Creates the labels and the fields in `window` and connects their
    // handlers; Esc in the start date closes the window.
    void buildDateRange(QWidget *window);
    // The dates as "OK" takes them (see CheckedPrintDates).
    std::optional<PrintDates> checkedDates();
    // The first showing places the window and gives the start date the focus.
    void placeOnFirstShow(QWidget &window);

    Session &m_session;

private:
    bool m_placed = false;
};

} // namespace Journal
