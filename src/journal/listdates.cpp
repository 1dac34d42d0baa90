/*
 * Builds and checks the from and to date fields and the entry-kind options of the journal's list
 * windows. The leave handlers fill an untouched field with its default. CheckedListDates applies
 * the same defaults again, checks the from date against the working year and the to date on its
 * own, and raises a to date that is earlier than the from date up to it. AddKindOptions makes
 * radio buttons from the KindOptions table, stores each one in its KindOptionButtons member and
 * puts its kind code in a property, which ChosenKind reads back.
 */
#include "journal/listdates.h"

#include "core/dates.h"
#include "core/session.h"
#include "forms/datefield.h"
#include "journal/journalscan.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

namespace Journal {

namespace {

// One option's caption and the kind code kept on its button. The table below is indexed by option
// number minus one.
struct KindOption {
    const char *caption;
    const char *kind;
};

// Option1 to Option9.
constexpr KindOption KindOptions[] = {
    {"Tutti", "tt"},
    {"Fattura vendita", "fv"},
    {"Fattura acquisto", "fa"},
    {"Nota credito forn.", "ca"},
    {"Nota cred. cliente", "cv"},
    {"Incasso fattura", "if"},
    {"Pagamento fattura", "pf"},
    {"Corrispettivo", "co"},
    {"Mov. generico", "mg"},
};

// The focus is still moving: it is taken back once the move is over.
void refocus(QLineEdit *field)
{
    // The zero-delay single shot runs after the pending focus change is over. With the field as
    // context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
}

} // namespace

void MakeListDateField(QLineEdit *field, const QFont &font)
{
    Forms::MakeDateField(field);
    field->setFont(font);
    // The width follows the font: the width of "00/00/00000" in it, plus a 12-pixel margin.
    field->setFixedWidth(QFontMetrics(font).horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
}

void LeaveListStartDate(QLineEdit *from, const Session &session)
{
    // Only an untouched field is replaced. A typed date, valid or not, is kept for the later
    // check.
    if (Forms::IsUntouchedDate(Forms::DateFieldText(from), session))
        from->setText(session.today);
}

void LeaveListEndDate(QLineEdit *to, const QLineEdit *from, const Session &session,
                      EndDateDefault endDefault)
{
    if (Forms::IsUntouchedDate(Forms::DateFieldText(to), session))
        to->setText(endDefault == EndDateDefault::Today ? session.today
                                                        : Forms::DateFieldText(from));
}

std::optional<ListDates> CheckedListDates(QLineEdit *from, QLineEdit *to, const Session &session,
                                          EndDateDefault endDefault)
{
    // The start default always applies here, but the end default only when it is today. A
    // StartDate default is applied below, once the from date has passed its check.
    LeaveListStartDate(from, session);
    if (endDefault == EndDateDefault::Today)
        LeaveListEndDate(to, from, session, endDefault);
    QString start = Forms::DateFieldText(from);
    if (!ValidateDateInWorkingYear(start, session)) {
        refocus(from);
        return std::nullopt;
    }
    if (Forms::IsUntouchedDate(Forms::DateFieldText(to), session))
        to->setText(start);
    // The comparison relies on the YMD texts ordering as dates do. A to date earlier than the
    // start becomes the start, and an equal one stays as typed.
    if (DateTextToYmd(Forms::DateFieldText(to)) < DateTextToYmd(start))
        to->setText(start);
    QString end = Forms::DateFieldText(to);
    // The to date need only be a valid date. Unlike the from date, it is not held to the working
    // year.
    if (!ValidateDate(end)) {
        refocus(to);
        return std::nullopt;
    }
    return ListDates{DateTextToYmd(start), DateTextToYmd(end)};
}

QButtonGroup *AddKindOptions(QWidget *parent, QGridLayout *layout, const std::array<int, 9> &numbers,
                             KindOptionButtons &buttons, KindOptionsFlow flow)
{
    // Member slots in option order, so option number n is stored through members[n - 1] whatever
    // grid cell it takes.
    const std::array<QRadioButton **, 9> members = {
        &buttons.Option1, &buttons.Option2, &buttons.Option3, &buttons.Option4, &buttons.Option5,
        &buttons.Option6, &buttons.Option7, &buttons.Option8, &buttons.Option9};
    auto *group = new QButtonGroup(parent);
    for (int i = 0; i < int(numbers.size()); ++i) {
        const int number = numbers[i];
        // Each entry of numbers must be 1 to 9, because it indexes KindOptions and members
        // directly.
        const KindOption &kind = KindOptions[number - 1];
        auto *option = new QRadioButton(QString::fromUtf8(kind.caption), parent);
        option->setObjectName(QStringLiteral("Option%1").arg(number));
        option->setProperty("entryKind", QString::fromLatin1(kind.kind));
        group->addButton(option);
        // The cell comes from the placing index i. With i = 2, FiveToARow gives row 0, column 2
        // and FiveToAColumn gives row 2, column 0; with i = 6, both give row 1, column 1.
        if (flow == KindOptionsFlow::FiveToARow)
            layout->addWidget(option, i / 5, i % 5);
        else
            layout->addWidget(option, i % 5, i / 5);
        *members[number - 1] = option;
    }
    // The default choice is Option1, the "tt" option. Because the group is exclusive, the others
    // stay unchecked.
    buttons.Option1->setChecked(true);
    return group;
}

QString ChosenKind(const QButtonGroup *options)
{
    const QAbstractButton *chosen = options->checkedButton();
    // With no checked button, the answer falls back to AllKinds.
    return chosen ? chosen->property("entryKind").toString() : QString(AllKinds);
}

} // namespace Journal
