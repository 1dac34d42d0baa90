#pragma once

#include <QString>

#include <optional>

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

} // namespace Journal
