#pragma once

#include <QFont>
#include <QString>

#include <array>
#include <optional>

class QButtonGroup;
class QGridLayout;
class QLineEdit;
class QRadioButton;
class Session;

namespace Journal {

// The controls the journal's list and print windows share: a from and a to
// date, and the options of the entry kinds.

// What a to date left untouched becomes.
enum class EndDateDefault { StartDate, Today };

// A masked date field of the list windows, in the list's fixed font.
void MakeListDateField(QLineEdit *field, const QFont &font);

// Leaving the from date: nothing typed means today.
void LeaveListStartDate(QLineEdit *from, const Session &session);
// Leaving the to date: nothing typed means the from date or today.
void LeaveListEndDate(QLineEdit *to, const QLineEdit *from, const Session &session,
                      EndDateDefault endDefault);

struct ListDates {
    QString startYmd;
    QString endYmd;
};

// The dates the list is filled for: untouched ones take their defaults, the
// from date must lie in the working year, a to date before it becomes it. On
// a fault the field at fault takes the focus and nothing is returned.
std::optional<ListDates> CheckedListDates(QLineEdit *from, QLineEdit *to, const Session &session,
                                          EndDateDefault endDefault);

// How the kind options stand in their grid.
enum class KindOptionsFlow { FiveToARow, FiveToAColumn };

// The nine options as the windows name them.
struct KindOptionButtons {
    QRadioButton *Option1 = nullptr;   // "Tutti"
    QRadioButton *Option2 = nullptr;   // "Fattura vendita"
    QRadioButton *Option3 = nullptr;   // "Fattura acquisto"
    QRadioButton *Option4 = nullptr;   // "Nota credito forn."
    QRadioButton *Option5 = nullptr;   // "Nota cred. cliente"
    QRadioButton *Option6 = nullptr;   // "Incasso fattura"
    QRadioButton *Option7 = nullptr;   // "Pagamento fattura"
    QRadioButton *Option8 = nullptr;   // "Corrispettivo"
    QRadioButton *Option9 = nullptr;   // "Mov. generico"
};

// Creates the nine options into `buttons`, placed in `layout` in the order of
// `numbers`, in one exclusive group; each one's "entryKind" property holds its
// kind ("tt" for all). "Tutti" is checked.
QButtonGroup *AddKindOptions(QWidget *parent, QGridLayout *layout, const std::array<int, 9> &numbers,
                             KindOptionButtons &buttons, KindOptionsFlow flow);
// The kind of the checked option, all kinds when none is.
QString ChosenKind(const QButtonGroup *options);

} // namespace Journal
