#pragma once

#include <QAnyStringView>
#include <QBoxLayout>
#include <QGroupBox>
#include <QList>
#include <QString>

#include <initializer_list>

class QComboBox;
class QPushButton;
class QRadioButton;
class QWidget;

// The building blocks the windows are laid out with. Every control carries the
// name of its window member as objectName, which the windows' tests find it by.
namespace Forms {

// Gives a new control its member's name and hands it back.
template <class W>
W *Named(W *control, QAnyStringView objectName)
{
    control->setObjectName(objectName);
    return control;
}

// A control with a caption (check box, option, label, button), named.
template <class W>
W *NamedControl(const QString &caption, QAnyStringView objectName, QWidget *parent)
{
    return Named(new W(caption, parent), objectName);
}

// An auto-completing combo box, named: typed text completes to an entry of
// its list and is held to `length` characters under the field rules.
QComboBox *NamedCompletingCombo(QAnyStringView objectName, int length, QWidget *parent);

QPushButton *NamedButton(const QString &text, QAnyStringView objectName, QWidget *parent);

// A button of an entry window: Enter belongs to the fields, so the button never
// becomes the default one; Enter on the button itself, once it has the focus,
// clicks it.
QPushButton *EntryButton(const QString &text, QAnyStringView objectName, QWidget *parent);

// The buttons at the right end of a row, in the given order.
QHBoxLayout *ButtonRow(std::initializer_list<QWidget *> buttons);

// A window's own layout: its content above, its button row below.
QVBoxLayout *ContentAboveButtons(QWidget &window, QLayout *content, QLayout *buttons);
QVBoxLayout *ContentAboveButtons(QWidget &window, QWidget *content, QLayout *buttons);

// A framed column of options of which one only can be on; the options move
// into the frame.
QGroupBox *OptionGroup(const QString &title, const QList<QRadioButton *> &options,
                       QWidget *parent);

} // namespace Forms
