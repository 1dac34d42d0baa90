/*
 * Handles the from/to date pair of the journal print windows. The leave handlers fill untouched
 * fields with defaults; for the start date they also check the working year and take the focus
 * back on a fault. CheckedPrintDates repeats the start check only when the start text is not
 * already a valid date, then requires a valid end date not before the start, and returns both as
 * YMD texts. PrintDateRange creates the labels and fields and connects their signals to these
 * handlers. Text1 and text2 stay null until buildDateRange runs, so it must come before
 * checkedDates or placeOnFirstShow.
 */
#include "journal/printdates.h"

#include "core/dates.h"
#include "core/session.h"
#include "forms/datefield.h"
#include "forms/windowroutines.h"
#include "platform/ui/dialogs.h"

#include <QLabel>

namespace Journal {

void LeavePrintStartDate(Forms::DateField *start, const Session &session)
{
    QString text = start->text();
    if (Forms::IsUntouchedDate(text, session))
        text = session.today;
    // Validated before being written back: the field shows the default or the typed text, and only
    // a failure takes the focus back.
    const bool valid = ValidateDateInWorkingYear(text, session);
    start->setText(text);
    if (!valid)
        start->setFocus();
}

void LeavePrintEndDate(Forms::DateField *end, const Forms::DateField *start,
                       const Session &session)
{
    // An untouched end takes the start text as it stands, whether or not that text was valid.
    if (Forms::IsUntouchedDate(end->text(), session))
        end->setText(start->text());
}

std::optional<PrintDates> CheckedPrintDates(Forms::DateField *start, Forms::DateField *end,
                                            const Session &session)
{
    QString from = start->text();
    // A start that is already valid under StandardYears is taken as is, with no working-year test.
    // Only a text that is not yet a valid date gets the default and the working-year check that
    // leaving the field would have made.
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
    // Validated before being written back, so the field shows the text that was checked.
    const bool endValid = ValidateDate(to);
    end->setText(to);
    if (!endValid) {
        end->setFocus();
        return std::nullopt;
    }
    // Equal dates pass. Only an end strictly before the start beeps, shows the error and gives the
    // end field the focus.
    if (DateTextToYmd(to) < DateTextToYmd(from)) {
        Ui::dialogs().beep();
        Ui::dialogs().message(QStringLiteral("La data finale è minore della data iniziale"),
                              QStringLiteral("Errore"), Ui::Icon::Exclamation);
        end->setFocus();
        return std::nullopt;
    }
    return PrintDates{DateTextToYmd(from), DateTextToYmd(to)};
}

void PrintDateRange::buildDateRange(QWidget *window)
{
    Label1 = new QLabel(QStringLiteral("Dalla data:"), window);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new Forms::DateField(window);
    Text1->setObjectName(QStringLiteral("Text1"));
    Label2 = new QLabel(QStringLiteral("Alla data:"), window);
    Label2->setObjectName(QStringLiteral("Label2"));
    text2 = new Forms::DateField(window);
    text2->setObjectName(QStringLiteral("text2"));

    using Forms::DateField;
    // Focus-in shows the date template; focus-out runs the leave handler.
    QObject::connect(Text1, &DateField::gotFocus, window, [this] { Text1_GotFocus(); });
    // The checks of a field left run once the focus has settled, never inside the change.
    QObject::connect(Text1, &DateField::lostFocus, window, [this] { Text1_LostFocus(); },
                     Qt::QueuedConnection);
    // Esc closes the window from the start field only; the end field has no such connection.
    QObject::connect(Text1, &DateField::escapePressed, window, &QWidget::close);
    QObject::connect(text2, &DateField::gotFocus, window, [this] { text2_GotFocus(); });
    QObject::connect(text2, &DateField::lostFocus, window, [this] { text2_LostFocus(); },
                     Qt::QueuedConnection);
    // Only the end field beeps on a refused character.
    QObject::connect(text2, &DateField::characterRefused, window, [] { Ui::dialogs().beep(); });
}

std::optional<PrintDates> PrintDateRange::checkedDates()
{
    return CheckedPrintDates(Text1, text2, m_session);
}

void PrintDateRange::placeOnFirstShow(QWidget &window)
{
    // m_placed keeps later showings from moving the window or the focus again.
    if (m_placed)
        return;
    m_placed = true;
    Forms::PlaceWindow(window);
    Text1->setFocus();
}

void PrintDateRange::Text1_GotFocus()
{
    Forms::ShowDateTemplate(Text1, m_session);
}

void PrintDateRange::Text1_LostFocus()
{
    LeavePrintStartDate(Text1, m_session);
}

void PrintDateRange::text2_GotFocus()
{
    Forms::ShowDateTemplate(text2, m_session);
}

void PrintDateRange::text2_LostFocus()
{
    LeavePrintEndDate(text2, Text1, m_session);
}

} // namespace Journal
