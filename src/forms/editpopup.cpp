/*
 * One application-wide event filter catches every context-menu event and finds the editable text
 * control behind the widget that received it. It then shows a small cut, copy, paste and
 * select-all menu there instead of Qt's own. The chosen action carries its key in its data, and
 * RunPopupCommand runs that key on the control, branching on the control's type. Cut removes text
 * only after the clipboard is seen to hold it. A paste into a line edit goes through
 * PasteIntoField, so the field's length, digits and amount rules apply.
 */
#include "forms/editpopup.h"

#include "forms/fieldrules.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace Forms {

namespace {

// The text field behind a widget that received the right button: spin boxes
// and combo boxes hold a line edit, text edits receive it on their viewport.
QWidget *editableField(QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit;
    // A spin box edits through a line edit among its children.
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
        return spin->findChild<QLineEdit *>();
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    // A text edit receives mouse events on its viewport, so the viewport's parent is the control;
    // this is checked before the widget's own type.
    QWidget *parent = widget->parentWidget();
    if (qobject_cast<QTextEdit *>(parent) || qobject_cast<QPlainTextEdit *>(parent))
        return parent;
    if (qobject_cast<QTextEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget))
        return widget;
    return nullptr;
}

QString selectedText(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->selectedText();
    if (auto *text = qobject_cast<QTextEdit *>(control))
        return text->textCursor().selection().toPlainText();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        return plain->textCursor().selection().toPlainText();
    return QString();
}

bool isReadOnly(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->isReadOnly();
    if (auto *text = qobject_cast<QTextEdit *>(control))
        return text->isReadOnly();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        return plain->isReadOnly();
    // Any other control counts as read-only, so replaceSelection leaves it untouched.
    return true;
}

void replaceSelection(QWidget *control, const QString &text)
{
    if (isReadOnly(control))
        return;
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->insert(text);
    else if (auto *rich = qobject_cast<QTextEdit *>(control))
        rich->textCursor().insertText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        plain->textCursor().insertText(text);
}

void selectAll(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->selectAll();
    else if (auto *rich = qobject_cast<QTextEdit *>(control))
        rich->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        plain->selectAll();
}

// Puts the selection on the clipboard; true when the clipboard now holds it.
bool copySelection(QWidget *control)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Clearing first means an empty selection leaves the clipboard empty rather than holding older
    // text. Reading the text back tells whether the clipboard took it.
    clipboard->clear();
    const QString text = selectedText(control);
    if (text.isEmpty())
        return false;
    clipboard->setText(text);
    return clipboard->text() == text;
}

class EditPopupFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ContextMenu)
            return false;
        QWidget *field = editableField(watched);
        if (!field)
            return false;
        ShowEditPopupMenu(field, static_cast<QContextMenuEvent *>(event)->globalPos());
        // Consuming the event keeps the widget's own context menu from opening.
        return true;
    }
};

} // namespace

void InstallEditPopupMenu()
{
    static QPointer<EditPopupFilter> filter;
    // The QPointer turns null if the filter is deleted, so a later call installs a new one;
    // otherwise repeated calls install it once.
    if (!filter) {
        filter = new EditPopupFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

QMenu *BuildEditPopupMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopMenu1"));
    // The key is read back from the action's data when the action is chosen.
    const auto add = [menu](const char *key, const char *caption) {
        QAction *action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(key));
        action->setData(QString::fromLatin1(key));
    };
    add("popa", "Taglia");
    add("popb", "Copia");
    add("popc", "Incolla");
    menu->addSeparator();
    add("popd", "Seleziona tutto");
    return menu;
}

void ShowEditPopupMenu(QWidget *control, const QPoint &at)
{
    if (!control)
        return;
    // Focus is given with the mouse reason, so a date field treats it as a click and does not
    // select its whole date.
    control->setFocus(Qt::MouseFocusReason);
    // exec runs a nested event loop in which the control may be deleted; the guarded pointer is
    // null then, and the command is skipped.
    QPointer<QWidget> guarded(control);
    QMenu *menu = BuildEditPopupMenu(control);
    QAction *chosen = menu->exec(at);
    if (chosen && guarded)
        RunPopupCommand(chosen->data().toString(), guarded);
    // Deleted here, not left to its parent, so each opening does not leave a menu behind until the
    // control itself goes.
    delete menu;
}

void RunPopupCommand(const QString &key, QWidget *control)
{
    if (!control)
        return;
    if (key == QLatin1String("popa")) {
        // Removing the text only once it is safe on the clipboard loses nothing.
        if (copySelection(control))
            replaceSelection(control, QString());
    } else if (key == QLatin1String("popb")) {
        copySelection(control);
    } else if (key == QLatin1String("popc")) {
        // An empty clipboard would only delete the selection.
        const QString text = QGuiApplication::clipboard()->text();
        if (text.isEmpty())
            return;
        // A line edit goes through the field rules; a text edit takes the clipboard text as it is.
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            PasteIntoField(edit, text);
        else
            replaceSelection(control, text);
    } else if (key == QLatin1String("popd")) {
        selectAll(control);
    }
}

} // namespace Forms
