/*
 * Lays a GenericEntryForm over a row of buttons, pushed to the right by a leading stretch, inside
 * the window. It copies the form's header fields and page spinner into the shared pointers, so
 * both entry windows reach them under their own names.
 */
#include "journal/genericentrywindow.h"

#include "forms/windowroutines.h"
#include "forms/formlayout.h"
#include "journal/genericentryform.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace Journal {

QList<QPushButton *> GenericEntryWindow::buildEntryWindow(
    QWidget *window, GenericEntryForm *entryForm, const QList<std::pair<QString, QString>> &buttons)
{
    form = entryForm;
    Text1 = form->Text1;
    text2 = form->text2;
    text3 = form->text3;
    text4 = form->text4;
    Spin1 = form->Spin1;

    QList<QPushButton *> made;
    auto *row = new QHBoxLayout;
    row->addStretch();
    // Buttons are made, added and returned in the order given, each a child of the window.
    for (const auto &[name, caption] : buttons) {
        QPushButton *button = Forms::EntryButton(caption, name, window);
        row->addWidget(button);
        made.append(button);
    }
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(form);
    layout->addLayout(row);
    Forms::MapNumpadDecimalToComma(*window);
    return made;
}

} // namespace Journal
