/*
 * Builds the named controls and layouts the windows are made of. Entry buttons get an event filter
 * that turns Enter into a click, and completing combos send their line edit through LimitText.
 * ButtonRow and the option group's layout belong to no window until a window's layout takes them
 * in; ContentAboveButtons installs its column as the window's own layout.
 */
#include "forms/formlayout.h"

#include "forms/fieldrules.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Forms {
namespace {

// Enter on a focused entry button clicks it, as the space bar does.
class EnterClicks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        // Only a plain Enter or Return counts; with any modifier but the keypad's the key goes on
        // to the button untouched.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        // The cast holds because EntryButton installs this filter on push buttons only; returning
        // true keeps the key from reaching the button or its dialog.
        static_cast<QPushButton *>(watched)->click();
        return true;
    }
};

} // namespace

QComboBox *NamedCompletingCombo(QAnyStringView objectName, int length, QWidget *parent)
{
    auto *combo = Named(new QComboBox(parent), objectName);
    combo->setEditable(true);
    // Typed text never becomes a new entry; it only completes to entries already in the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
    // The line edit exists only once the combo is editable, so this call must follow
    // setEditable(true).
    LimitText(combo->lineEdit(), length);
    return combo;
}

QPushButton *NamedButton(const QString &text, QAnyStringView objectName, QWidget *parent)
{
    return NamedControl<QPushButton>(text, objectName, parent);
}

QPushButton *EntryButton(const QString &text, QAnyStringView objectName, QWidget *parent)
{
    QPushButton *button = NamedButton(text, objectName, parent);
    // With auto-default off the focused button never turns into the dialog's default, so Enter
    // pressed in a field does not click it.
    button->setAutoDefault(false);
    // The filter is a child of the button and is destroyed with it.
    button->installEventFilter(new EnterClicks(button));
    return button;
}

QHBoxLayout *ButtonRow(std::initializer_list<QWidget *> buttons)
{
    auto *row = new QHBoxLayout;
    // The stretch goes in before the buttons, pushing them to the right end.
    row->addStretch();
    for (QWidget *button : buttons)
        row->addWidget(button);
    return row;
}

QVBoxLayout *ContentAboveButtons(QWidget &window, QLayout *content, QLayout *buttons)
{
    auto *layout = new QVBoxLayout(&window);
    layout->addLayout(content);
    layout->addLayout(buttons);
    return layout;
}

QVBoxLayout *ContentAboveButtons(QWidget &window, QWidget *content, QLayout *buttons)
{
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(content);
    layout->addLayout(buttons);
    return layout;
}

QGroupBox *OptionGroup(const QString &title, const QList<QRadioButton *> &options,
                       QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    // The group, owned by the box, lets only one of its options be on at a time.
    auto *group = new QButtonGroup(box);
    for (QRadioButton *option : options) {
        option->setParent(box);
        layout->addWidget(option);
        group->addButton(option);
    }
    return box;
}

} // namespace Forms
