#include "journal/printdates.h"

#include "core/dates.h"
#include "core/session.h"
#include "forms/datefield.h"
#include "platform/ui/dialogs.h"

namespace Journal {

void LeavePrintStartDate(Forms::DateField *start, const Session &session)
{
    QString text = start->text();
    if (Forms::IsUntouchedDate(text, session))
        text = session.today;
    const bool valid = ValidateDateInWorkingYear(text, session);
    start->setText(text);
    if (!valid)
        start->setFocus();
}

void LeavePrintEndDate(Forms::DateField *end, const Forms::DateField *start,
                       const Session &session)
{
    if (Forms::IsUntouchedDate(end->text(), session))
        end->setText(start->text());
}

std::optional<PrintDates> CheckedPrintDates(Forms::DateField *start, Forms::DateField *end,
                                            const Session &session)
{
    QString from = start->text();
    if (!IsValidDateText(from, StandardYears)) {
        if (Forms::IsUntouchedDate(from, session))
            from = session.today;
        const bool valid = ValidateDateInWorkingYear(from, session);
        start->setText(from);
        if (!valid) {
            start->setFocus();
            return std::nullopt;
        }
    }
    QString to = end->text();
    const bool endValid = ValidateDate(to);
    end->setText(to);
    if (!endValid) {
        end->setFocus();
        return std::nullopt;
    }
    if (DateTextToYmd(to) < DateTextToYmd(from)) {
        Ui::dialogs().beep();
        Ui::dialogs().message(QStringLiteral("La data finale è minore della data iniziale"),
                              QStringLiteral("Errore"), Ui::Icon::Exclamation);
        end->setFocus();
        return std::nullopt;
    }
    return PrintDates{DateTextToYmd(from), DateTextToYmd(to)};
}

} // namespace Journal
