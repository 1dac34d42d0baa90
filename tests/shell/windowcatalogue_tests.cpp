#include "shellfixture.h"

#include "forms/amountfield.h"
#include "forms/captionwidth.h"
#include "forms/datefield.h"
#include "forms/fieldrules.h"
#include "shell/menutable.h"
#include "support/fieldevents.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionTitleBar>

#include <algorithm>
#include <optional>

using namespace Shell;

namespace {

// How a window is closed.
enum class Way { CancelButton, CloseBox, Escape };

const char *wayName(Way way)
{
    switch (way) {
    case Way::CancelButton: return "cancel button";
    case Way::CloseBox: return "close box";
    case Way::Escape: return "Esc";
    }
    return "";
}

// The program's windows as the menus open them, each once, with its kind.
QList<MenuCommand> windowCatalogue(const WindowRegistry &registry)
{
    QList<MenuCommand> windows;
    QStringList seen;
    for (const MenuCommand &command : menuCommands()) {
        if (command.windowName.isEmpty() || seen.contains(command.windowName)
            || !registry.contains(command.windowName))
            continue;
        seen.append(command.windowName);
        windows.append(command);
    }
    return windows;
}

// The text fields a user types into: line edits of their own, not the
// insides of spin boxes and combo boxes.
QList<QLineEdit *> textFields(QWidget *window)
{
    QList<QLineEdit *> fields;
    for (QLineEdit *field : window->findChildren<QLineEdit *>()) {
        if (qobject_cast<QAbstractSpinBox *>(field->parentWidget())
            || qobject_cast<QComboBox *>(field->parentWidget()))
            continue;
        fields.append(field);
    }
    return fields;
}

QList<QLineEdit *> typableFields(QWidget *window)
{
    QList<QLineEdit *> fields;
    for (QLineEdit *field : textFields(window)) {
        if (field->isVisible() && field->isEnabled() && !field->isReadOnly())
            fields.append(field);
    }
    return fields;
}

QPushButton *cancelButton(QWidget *window)
{
    static const QStringList captions{"Annulla", "Esci", "Chiudi", "Fine"};
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (captions.contains(button->text().remove(QLatin1Char('&'))) && button->isVisible())
            return button;
    }
    return nullptr;
}

// Closes `window` as a user does: by its cancel button, or its close box.
void closeWindow(QWidget *window)
{
    if (QPushButton *cancel = cancelButton(window))
        cancel->click();
    else
        window->close();
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void pressAndRelease(QWidget *target, int key, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

// The focus moves as a user's would only in the active window.
bool activate(QWidget *window)
{
    window->activateWindow();
    QElapsedTimer clock;
    clock.start();
    while (QApplication::activeWindow() != window && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return QApplication::activeWindow() == window;
}

class WindowCatalogueTest : public ShellTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.setUpData(QStringLiteral("2024")));
        folder.chooseCompany(QStringLiteral("AB"), QStringLiteral("2024"));
        ASSERT_TRUE(folder.openCompanyFiles());
        session().today = QStringLiteral("20/03/2024");
        ASSERT_EQ(session().companyFile.open(folder.filePath("dataz")), Isam::StatusOk);
        WindowRegistry registry;
        RegisterProgramWindows(registry);
        catalogue = windowCatalogue(registry);
        main = makeMainWindow(std::move(registry));
        main->show();
        ASSERT_TRUE(activate(main.get()));
    }

    // Shows the window of `command`, runs `drive` on it while it is up, and
    // tells whether it is gone afterwards.
    bool withWindow(const MenuCommand &command, const std::function<void(QWidget *)> &drive)
    {
        if (command.kind == WindowKind::Modal) {
            bool hidden = false;
            dialogs().scriptModal([&](QDialog &dialog) {
                dialog.show();
                EXPECT_TRUE(activate(&dialog));
                settle();
                drive(&dialog);
                settle();
                hidden = !dialog.isVisible();
                return dialog.result();
            });
            main->ShowWindow(command.windowName, WindowKind::Modal);
            settle();
            return hidden;
        }
        EXPECT_TRUE(activate(main.get()));
        QPointer<QWidget> window = main->ShowWindow(command.windowName, WindowKind::Child);
        settle();
        if (!window)
            return false;
        drive(window);
        settle();
        return window.isNull();
    }

    QList<MenuCommand> catalogue;
    std::unique_ptr<MDIForm1> main;
};

// A window closes by each of its ways while a field holds a value its
// lost-focus handler refuses, and no handler of it runs once it is closing.
TEST_F(WindowCatalogueTest, EveryWindowClosesByEachWayWhileAFieldIsRefused)
{
    ASSERT_GE(catalogue.size(), 20);
    const Way ways[] = {Way::CancelButton, Way::CloseBox, Way::Escape};
    for (const MenuCommand &command : catalogue) {
        // The fields to leave refused: the first few in the window's order.
        int fieldCount = 0;
        withWindow(command, [&](QWidget *window) {
            fieldCount = int(qMin<qsizetype>(typableFields(window).size(), 6));
            closeWindow(window);
        });
        dialogs().clear();
        // Each field left refused, each way of closing; a window without
        // fields is still closed each way.
        const int cases = qMax(fieldCount, 1) * 3;
        for (int k = 0; k < cases; ++k) {
            const int c = k / 3;
            const Way way = ways[k % 3];
            SCOPED_TRACE(command.windowName.toStdString() + ", field " + std::to_string(c) + ", "
                         + wayName(way));
            int boxesWhenClosing = -1;
            const bool gone = withWindow(command, [&](QWidget *window) {
                const QPointer<QWidget> alive(window);
                const QList<QLineEdit *> fields = typableFields(window);
                if (c < fields.size()) {
                    QLineEdit *field = fields[c];
                    field->setFocus(Qt::TabFocusReason);
                    settle();
                    field->selectAll();
                    field->insert(QStringLiteral("Zz inesistente 99/99"));
                    pressAndRelease(field, Qt::Key_Tab);  // refused: it says so and keeps the focus
                    settle();
                }
                // From here on nothing may check a field: neither the click
                // that takes the focus to the way of closing nor the close.
                boxesWhenClosing = int(dialogs().boxes().size());
                QWidget *sub = window->parentWidget();
                switch (way) {
                case Way::CancelButton:
                    if (QPushButton *cancel = cancelButton(window)) {
                        // A click takes the focus to the button first.
                        cancel->setFocus(Qt::MouseFocusReason);
                        settle();
                        cancel->click();
                    } else {
                        // A window without one closes by the close box only.
                        window->close();
                    }
                    break;
                case Way::CloseBox:
                    if (auto *frame = qobject_cast<QMdiSubWindow *>(sub)) {
                        // A click on the frame's close box takes the focus to the frame.
                        frame->setFocus(Qt::MouseFocusReason);
                        settle();
                        frame->close();
                    }
                    else
                        window->close();
                    break;
                case Way::Escape: {
                    QWidget *focused = QApplication::focusWidget();
                    pressAndRelease(focused ? focused : window, Qt::Key_Escape);
                    settle();
                    // Where Esc does not close, the close box does.
                    if (alive && alive->isVisible()) {
                        if (auto *frame = qobject_cast<QMdiSubWindow *>(sub))
                            frame->close();
                        else
                            alive->close();
                    }
                    break;
                }
                }
                settle();
                EXPECT_EQ(int(dialogs().boxes().size()), boxesWhenClosing)
                    << "a handler ran while the window was closing";
            });
            EXPECT_TRUE(gone);
            dialogs().clear();
        }
    }
}

// Every text field of every window takes at most its length and drops the
// control characters and bidirectional overrides, typed or pasted.
TEST_F(WindowCatalogueTest, EveryTextFieldKeepsItsLengthAndRefusesControlCharacters)
{
    const QString pasted = QStringLiteral("A\u202EB\tC\u0001D\u2066E\u007F") + QString(40000, u'x');
    for (const MenuCommand &command : catalogue) {
        withWindow(command, [&](QWidget *window) {
            for (QLineEdit *field : textFields(window)) {
                SCOPED_TRACE(command.windowName.toStdString() + ": "
                             + field->objectName().toStdString());
                EXPECT_TRUE(Forms::IsLimitedTextField(field)) << "no length";
                if (!field->isEnabled() || field->isReadOnly() || !field->isVisible())
                    continue;
                field->setFocus(Qt::OtherFocusReason);
                field->clear();
                QGuiApplication::clipboard()->setText(pasted);
                field->paste();
                QCoreApplication::processEvents();
                for (QChar c : field->text())
                    EXPECT_FALSE(Forms::IsRefusedCharacter(c)) << "pasted U+" << int(c.unicode());
                EXPECT_LT(field->text().size(), 32767);

                // Typed through an input method, which hands over whole strings.
                field->clear();
                QInputMethodEvent typed;
                typed.setCommitString(QStringLiteral("1\u202E2\u00073"));
                QCoreApplication::sendEvent(field, &typed);
                for (QChar c : field->text())
                    EXPECT_FALSE(Forms::IsRefusedCharacter(c)) << "typed U+" << int(c.unicode());
            }
            closeWindow(window);
        });
        dialogs().clear();
    }
}

// Nothing typed or pasted into a text field of any window is cut without a
// word: a paste by the keys that goes past the field's length beeps and
// leaves the field full, and a key typed then beeps too.
TEST_F(WindowCatalogueTest, EveryTextFieldBeepsForWhatGoesPastItsLength)
{
    int fieldsTried = 0;
    for (const MenuCommand &command : catalogue) {
        withWindow(command, [&](QWidget *window) {
            for (QLineEdit *field : typableFields(window)) {
                if (!field->inputMask().isEmpty() || qobject_cast<Forms::DateField *>(field)
                    || Forms::IsAmountField(field))
                    continue;
                SCOPED_TRACE(command.windowName.toStdString() + ": "
                             + field->objectName().toStdString());
                field->setFocus(Qt::OtherFocusReason);
                field->clear();
                dialogs().clear();
                QGuiApplication::clipboard()->setText(QString(field->maxLength() + 1, u'1'));
                QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
                QCoreApplication::sendEvent(field, &paste);
                // A date takes what its mask lets in, or has its blanks typed
                // over (a document date takes its mask when first typed
                // into); an amount keeps its own rule.
                if (!field->inputMask().isEmpty()) {
                    field->clear();
                    continue;
                }
                ++fieldsTried;
                EXPECT_EQ(dialogs().beeps(), 1);
                EXPECT_LE(field->text().size(), field->maxLength());
                if (field->text().size() == field->maxLength()) {
                    pressAndRelease(field, Qt::Key_1, QStringLiteral("1"));
                    EXPECT_EQ(dialogs().beeps(), 2);
                }
                field->clear();
            }
            closeWindow(window);
        });
        dialogs().clear();
    }
    EXPECT_GT(fieldsTried, 100);
}

// The digits fields of the windows, by window and field, as the windows are
// specified: document numbers ("text2", the year-end entries' "text3"),
// protocols, registers, credit notes' references, the settled invoices'
// numbers, and the customers' and suppliers' "CAP" and "Partita iva" in their
// registration and change windows. A VAT number pasted with its country code
// "IT" goes in without it.
struct DigitsField {
    const char *window;
    const char *field;
    const char *pastedPrefix = "";
};

const DigitsField DigitsFields[] = {
    {"MCMG", "text2"},     {"mcfv", "TEXT7"},     {"mcfv", "text2"},     {"MCFA", "text2"},
    {"MCFA", "TEXT7"},     {"mcco", "TEXT7"},     {"mcco", "text2"},     {"mccv", "text9"},
    {"mccv", "text2"},     {"mccv", "TEXT7"},     {"mcca", "text2"},     {"mcca", "TEXT7"},
    {"mcca", "Text8"},     {"MCIF", "text2"},     {"MCIF", "nfatt(0)"},  {"MCIF", "nfatt(1)"},
    {"MCIF", "nfatt(2)"},  {"MCIF", "nfatt(3)"},  {"MCIF", "nfatt(4)"},  {"MCIF", "nfatt(5)"},
    {"MCIF", "nfatt(6)"},  {"MCIF", "nfatt(7)"},  {"MCIF", "nfatt(8)"},  {"MCIF", "nfatt(9)"},
    {"MCPF", "text2"},     {"MCPF", "nfatt(0)"},  {"MCPF", "nfatt(1)"},  {"MCPF", "nfatt(2)"},
    {"MCPF", "nfatt(3)"},  {"MCPF", "nfatt(4)"},  {"MCPF", "nfatt(5)"},  {"MCPF", "nfatt(6)"},
    {"MCPF", "nfatt(7)"},  {"MCPF", "nfatt(8)"},  {"MCPF", "nfatt(9)"},  {"STRIV", "Text1"},
    {"STRIA", "Text1"},    {"STRIC", "Text1"},    {"REGSCA", "text2"},   {"CHE", "text3"},
    {"CHP", "text3"},      {"BAP", "text3"},
    {"RCLIENTE", "text4"}, {"RCLIENTE", "TEXT7", "IT"},
    {"VARCLI", "text4"},   {"VARCLI", "TEXT7", "IT"},
    {"regforn", "text4"},  {"regforn", "TEXT7", "IT"},
    {"VARFORN", "text4"},  {"VARFORN", "TEXT7", "IT"},
};

QString digitsFieldName(const QString &window, const QString &field)
{
    return window + QStringLiteral(": ") + field;
}

// How a text is pasted into a field.
enum class PasteWay { CtrlV, ShiftInsert, EditMenu, MiddleButton };

const char *pasteWayName(PasteWay way)
{
    switch (way) {
    case PasteWay::CtrlV: return "Ctrl+V";
    case PasteWay::ShiftInsert: return "Shift+Insert";
    case PasteWay::EditMenu: return "\"Incolla\"";
    case PasteWay::MiddleButton: return "middle button";
    }
    return "";
}

// Pastes `text` into `field` by `way`; false where the platform cannot.
bool pasteBy(PasteWay way, QLineEdit *field, const QString &text)
{
    switch (way) {
    case PasteWay::CtrlV:
        pasteByKeys(field, text);
        return true;
    case PasteWay::ShiftInsert: {
        QGuiApplication::clipboard()->setText(text);
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
        QCoreApplication::sendEvent(field, &paste);
        return true;
    }
    case PasteWay::EditMenu:
        QGuiApplication::clipboard()->setText(text);
        return chooseFromEditMenu(field, QStringLiteral("popc"))
            .contains(QStringLiteral("Incolla"));
    case PasteWay::MiddleButton:
        return pasteByMiddleButton(field, text);
    }
    return false;
}

// What a digits field holds after `pasted` went in whole in place of its
// text; std::nullopt when the paste is refused: not all digits once the
// field's prefix is dropped, or more than the field takes.
std::optional<QString> landed(const QLineEdit *field, const QString &prefix, QString pasted)
{
    if (!prefix.isEmpty() && pasted.startsWith(prefix, Qt::CaseInsensitive))
        pasted.remove(0, prefix.size());
    const bool digits = std::all_of(pasted.cbegin(), pasted.cend(),
                                    [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (pasted.isEmpty() || !digits || pasted.size() > field->maxLength())
        return std::nullopt;
    return pasted;
}

// Every digits field of every window (a document, protocol, reference or
// register number, a party's postal code or VAT number) takes a pasted text
// as it takes typing: by the paste keys, "Incolla" of the edit menu or the
// middle button, a text that is not all digits within the field's length
// leaves the field as it was with a beep, and digits that fit land whole. A
// VAT number's "IT" is dropped, nothing else. The fields are the test's own
// list; any other field the windows make a digits field is missing from it.
TEST_F(WindowCatalogueTest, EveryDigitsFieldTakesAPasteWholeOrLeavesItAsItWas)
{
    const auto same = [](const char *text) {
        return [text](const QLineEdit *) { return QString::fromUtf8(text); };
    };
    const struct {
        const char *name;
        std::function<QString(const QLineEdit *)> text;
    } cases[] = {
        {"FT-7.5", same("FT-7.5")},
        {"12/2026", same("12/2026")},
        {"12/202", same("12/202")},
        {"I-20121", same("I-20121")},
        {"7.5", same("7.5")},
        {"abc", same("abc")},
        {"IT alone", same("IT")},
        {"IT and a blank", same("IT 123")},
        {"ITA123", same("ITA123")},
        {"it123", same("it123")},
        {"one digit too many", [](const QLineEdit *f) { return QString(f->maxLength() + 1, u'7'); }},
        {"123", same("123")},
        {"as many digits as the field takes",
         [](const QLineEdit *f) { return QString(f->maxLength(), u'7'); }},
        {"IT and as many digits as the field takes",
         [](const QLineEdit *f) { return QStringLiteral("IT") + QString(f->maxLength(), u'7'); }},
    };
    const PasteWay ways[] = {PasteWay::CtrlV, PasteWay::ShiftInsert, PasteWay::EditMenu,
                             PasteWay::MiddleButton};
    const bool selection = QGuiApplication::clipboard()->supportsSelection();
    QStringList listed;
    for (const DigitsField &listedField : DigitsFields)
        listed.append(digitsFieldName(listedField.window, listedField.field));
    QStringList tried;
    QStringList unlisted;
    for (const MenuCommand &command : catalogue) {
        withWindow(command, [&](QWidget *window) {
            // The dates filled in first: moving on from a date field left
            // empty is refused in words.
            for (QLineEdit *date : typableFields(window)) {
                if (!date->inputMask().isEmpty() || qobject_cast<Forms::DateField *>(date))
                    date->setText(session().today);
            }
            for (QLineEdit *field : typableFields(window)) {
                if (Forms::IsDigitsField(field)
                    && !listed.contains(digitsFieldName(command.windowName, field->objectName())))
                    unlisted.append(digitsFieldName(command.windowName, field->objectName()));
            }
            for (const DigitsField &listedField : DigitsFields) {
                if (command.windowName != QLatin1String(listedField.window))
                    continue;
                const QString name = digitsFieldName(listedField.window, listedField.field);
                auto *field = window->findChild<QLineEdit *>(QLatin1String(listedField.field));
                if (!field || !typableFields(window).contains(field)) {
                    ADD_FAILURE() << name.toStdString() << " is no field that takes typing";
                    continue;
                }
                tried.append(name);
                for (const PasteWay way : ways) {
                    for (const auto &c : cases) {
                        const QString pasted = c.text(field);
                        SCOPED_TRACE(name.toStdString() + ", " + pasteWayName(way) + ", " + c.name);
                        field->setFocus(Qt::OtherFocusReason);
                        settle();
                        // The field holds a digit, selected: a paste takes its place.
                        // The middle button pastes where it is clicked, into an
                        // empty field here.
                        const QString before = way == PasteWay::MiddleButton
                            ? QString()
                            : QStringLiteral("9");
                        field->setText(before);
                        field->selectAll();
                        dialogs().clear();
                        if (!pasteBy(way, field, pasted)) {
                            EXPECT_EQ(way, PasteWay::MiddleButton);
                            EXPECT_FALSE(selection);
                            continue;
                        }
                        settle();
                        const std::optional<QString> lands =
                            landed(field, QLatin1String(listedField.pastedPrefix), pasted);
                        EXPECT_EQ(field->text(), lands.value_or(before));
                        EXPECT_EQ(dialogs().beeps(), lands ? 0 : 1);
                        QStringList shown;
                        for (const ShownBox &box : dialogs().boxes())
                            shown.append(box.text);
                        EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
                    }
                }
                field->clear();
            }
            dialogs().clear();
            closeWindow(window);
        });
        dialogs().clear();
    }
    tried.sort();
    listed.sort();
    EXPECT_EQ(tried.join(u'\n').toStdString(), listed.join(u'\n').toStdString());
    EXPECT_TRUE(unlisted.isEmpty()) << unlisted.join(u'\n').toStdString();
}

// No window's caption is cut in its title bar: a child window's frame leaves
// its caption the room the caption's text takes, a top-level window is as
// wide as its caption needs.
TEST_F(WindowCatalogueTest, EveryWindowIsAsWideAsItsCaptionNeeds)
{
    for (const MenuCommand &command : catalogue) {
        withWindow(command, [&](QWidget *window) {
            SCOPED_TRACE(command.windowName.toStdString() + ": "
                         + window->windowTitle().toStdString());
            EXPECT_FALSE(window->windowTitle().isEmpty());
            auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
            const QWidget *frame = sub ? static_cast<QWidget *>(sub) : window;
            EXPECT_GE(frame->width(), Forms::CaptionFrameWidth(*window));
            if (sub) {
                // What the frame's own style leaves for the caption.
                QStyleOptionTitleBar option;
                option.initFrom(sub);
                option.text = window->windowTitle();
                option.titleBarFlags = sub->windowFlags();
                option.subControls = QStyle::SC_All;
                option.rect = QRect(0, 0, sub->width(),
                                    sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub));
                const QRect label = sub->style()->subControlRect(
                    QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, sub);
                QFont bold = QApplication::font("QMdiSubWindowTitleBar");
                bold.setBold(true);
                EXPECT_GE(label.width(), QFontMetrics(bold).horizontalAdvance(window->windowTitle()));
            }
            closeWindow(window);
        });
        dialogs().clear();
    }
}

// A field that takes no typing is never a Tab stop: what is typed after Tab
// lands in the next field that takes it.
TEST_F(WindowCatalogueTest, NoReadOnlyFieldIsATabStop)
{
    int readOnlyFields = 0;
    for (const MenuCommand &command : catalogue) {
        withWindow(command, [&](QWidget *window) {
            SCOPED_TRACE(command.windowName.toStdString());
            for (QLineEdit *field : textFields(window)) {
                if (!field->isReadOnly() || !field->isVisible() || !field->isEnabled())
                    continue;
                ++readOnlyFields;
                EXPECT_FALSE(field->focusPolicy() & Qt::TabFocus)
                    << field->objectName().toStdString();
            }
            if (QPushButton *cancel = cancelButton(window))
                cancel->click();
            else
                window->close();
        });
        dialogs().clear();
    }
    EXPECT_GT(readOnlyFields, 0);
}

// Every amount field of every window shows the thousands points however the
// amount was typed, takes no more integer digits than its form allows and
// never shows an amount other than the one typed.
TEST_F(WindowCatalogueTest, EveryAmountFieldShowsTheThousandsPoints)
{
    int amountFields = 0;
    for (const MenuCommand &command : catalogue) {
        withWindow(command, [&](QWidget *window) {
            for (QLineEdit *field : typableFields(window)) {
                if (!Forms::IsAmountField(field))
                    continue;
                SCOPED_TRACE(command.windowName.toStdString() + ": "
                             + field->objectName().toStdString());
                const AmountFormat format = Forms::AmountFieldFormat(field);
                if (format.decimals == 0 || !format.thousandsPoints)
                    continue;
                ++amountFields;
                // The largest amount of the field, typed without points.
                const QString digits(format.integerDigits, u'9');
                const QString typed = digits + QStringLiteral(",99");
                const QString shown = AmountFormatText(std::stod(digits.toStdString()) + 0.99,
                                                              format);
                // Typed without points, with them, and with one digit too many.
                for (const QString &keys : {typed, shown, digits + QStringLiteral("9,5")}) {
                    field->setFocus(Qt::TabFocusReason);
                    field->clear();
                    for (QChar c : keys)
                        pressAndRelease(field, 0, QString(c));
                    EXPECT_LE(std::count_if(field->text().cbegin(), field->text().cend(),
                                            [](QChar c) { return c.isDigit(); }),
                              format.integerDigits + format.decimals)
                        << "typed " << keys.toStdString();
                    if (!FitsAmountFormat(field->text(), format))
                        ADD_FAILURE() << "holds " << field->text().toStdString();
                }
                // What the field shows when it is left by Tab (the window's own
                // handler and the field's both run).
                if (format.integerDigits < 4)
                    continue;
                field->setFocus(Qt::TabFocusReason);
                field->clear();
                for (QChar c : QStringLiteral("1234,5"))
                    pressAndRelease(field, 0, QString(c));
                pressAndRelease(field, Qt::Key_Tab);
                settle();
                if (!field->text().isEmpty()) {
                    EXPECT_EQ(field->text(), QStringLiteral("1.234,50"));
                }
                dialogs().clear();
            }
            closeWindow(window);
        });
        dialogs().clear();
    }
    EXPECT_GT(amountFields, 5);
}

// One case of the table below: keys typed (or a text pasted) into an emptied
// amount field, and what the field must make of them once it is left.
struct AmountCase {
    QString keys;
    bool pasted = false;
    std::optional<double> worth;  // std::nullopt: refused in words
    int beeps = 0;
};

// The cases for a field of `format`: misplaced points, too many digits typed
// and pasted, a minus, letters.
QList<AmountCase> amountCases(const AmountFormat &format)
{
    const QString nines(format.integerDigits, u'9');
    const double largest = std::stod(nines.toStdString());
    const QString decimals = format.decimals > 0 ? QStringLiteral(",5") : QString();
    QList<AmountCase> cases;
    if (format.thousandsPoints) {
        for (const char *misplaced : {"1.5", "4.00", "1.2.3", "22."})
            cases.append({QString::fromLatin1(misplaced), false, std::nullopt, 0});
        // A point after more than three digits is no thousands point.
        if (format.integerDigits >= 4)
            cases.append({QStringLiteral("1234.5"), false, std::nullopt, 0});
        if (format.integerDigits >= 7) {
            cases.append({QStringLiteral("1234.567"), false, std::nullopt, 0});
            cases.append({QStringLiteral("1.234.567"), false, 1234567.0, 0});
        }
    } else if (format.integerDigits >= 2) {
        // No point in a whole number: "1.5" stands as typed and is refused,
        // never read as 15.
        cases.append({QStringLiteral("1.5"), false, std::nullopt, 0});
    }
    // The digit beyond the field's beeps, and so do the comma and decimal after it.
    cases.append({nines + QStringLiteral("9") + decimals, false, largest,
                  1 + int(decimals.size())});
    cases.append({nines + QStringLiteral("9"), true, std::nullopt, 0});
    cases.append({QStringLiteral("-5"), false,
                  format.allowNegative ? std::optional<double>(-5.0) : std::nullopt, 0});
    cases.append({QStringLiteral("a1b"), false, 1.0, 2});
    return cases;
}

// Every amount field of every window keeps one rule: what is typed or pasted
// and is no amount of the field is refused (a key by a beep, a pasted text or
// a text left behind by "L'importo inserito non è valido" and the focus back)
// or shown as the amount it reads as: never a text worth another value. A
// setting's whole number stands as typed until its save's check.
// The settings' whole numbers, whose save names the setting and its range
// for every value the record cannot hold: leaving one says nothing.
const QStringList CheckedOnSave{"Parges: text100", "Parges: text800", "Parges: text50",
                                "Parges: text51",  "Parges: text801", "Parges: text802"};

TEST_F(WindowCatalogueTest, EveryAmountFieldRefusesOrRegroupsWhatIsNoAmount)
{
    const QString invalid = QStringLiteral("L'importo inserito non è valido");
    int fieldsTried = 0;
    for (const MenuCommand &command : catalogue) {
        withWindow(command, [&](QWidget *window) {
            for (QLineEdit *field : typableFields(window)) {
                if (!Forms::IsAmountField(field) || !field->isVisible() || !field->isEnabled())
                    continue;
                const AmountFormat format = Forms::AmountFieldFormat(field);
                ++fieldsTried;
                for (const AmountCase &c : amountCases(format)) {
                    SCOPED_TRACE(command.windowName.toStdString() + ": "
                                 + field->objectName().toStdString() + ", "
                                 + (c.pasted ? "pasted " : "typed ") + c.keys.toStdString());
                    field->setFocus(Qt::TabFocusReason);
                    settle();
                    field->clear();
                    dialogs().clear();
                    if (c.pasted) {
                        QGuiApplication::clipboard()->setText(c.keys);
                        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
                        QCoreApplication::sendEvent(field, &paste);
                    } else {
                        for (QChar key : c.keys)
                            pressAndRelease(field, 0, QString(key));
                    }
                    const QString shown = field->text();
                    EXPECT_EQ(dialogs().beeps(), c.beeps) << "holds " << shown.toStdString();
                    // Left by Tab; where Tab reaches a button that closes the
                    // window, the save's own check stands in.
                    pressAndRelease(field, Qt::Key_Tab);
                    settle();
                    if (!Forms::FocusStaysInForm(field))
                        Forms::CommitAmountFields(*window);
                    settle();
                    QStringList texts;
                    for (const ShownBox &box : dialogs().boxes())
                        texts.append(box.text);
                    if (!c.worth && !c.pasted
                        && CheckedOnSave.contains(command.windowName + QStringLiteral(": ")
                                                  + field->objectName())) {
                        EXPECT_TRUE(texts.isEmpty()) << texts.join(u'|').toStdString();
                        EXPECT_EQ(field->text(), shown);
                    } else if (!c.worth) {
                        EXPECT_TRUE(texts.contains(invalid)) << "holds " << shown.toStdString();
                        EXPECT_EQ(field->text(), c.pasted ? QString() : shown);
                        if (!c.pasted) {
                            EXPECT_EQ(QApplication::focusWidget(), field);
                        }
                    } else {
                        EXPECT_FALSE(texts.contains(invalid)) << texts.join(u'|').toStdString();
                        EXPECT_EQ(Forms::AmountFieldAmount(field), c.worth)
                            << "shows " << field->text().toStdString();
                    }
                    field->clear();
                    settle();
                }
            }
            dialogs().clear();
            closeWindow(window);
        });
        dialogs().clear();
    }
    EXPECT_GT(fieldsTried, 10);
}

// The windows that save or print from what amount fields hold, each with the
// first such field the user types into and its button, in the menus' order.
struct SavingWindow {
    const char *window;
    const char *field;
    const char *button;
    // The save's words for it: the settings name the setting and its range.
    const char *refusal = "L'importo inserito non è valido";
};

const SavingWindow SavingWindows[] = {
    {"MCMG", "dare(0)", "command1"},
    {"mcfv", "imponibile(0)", "command1"},
    {"MCFA", "imponibile(0)", "command1"},
    {"mcco", "imponibile(0)", "command1"},
    {"mccv", "imponibile(0)", "command1"},
    {"mcca", "imponibile(0)", "command1"},
    {"MCIF", "impfatt(0)", "command1"},
    {"MCPF", "impfatt(0)", "command1"},
    {"STGC", "text3", "command1"},
    {"RPC", "Text2", "Command1"},
    {"VARPC", "Text2", "Command1"},
    {"rtiva", "text2", "command1"},
    {"STRIV", "text40", "command1"},
    {"STRIA", "text40", "command1"},
    {"STRIC", "text40", "command1"},
    {"LIQIVA", "text40", "command1"},
    {"REGCRED", "Text1", "command1"},
    {"varsi", "Text1", "command1"},
    {"REGSCA", "text4", "command1"},
    {"VARSCA", "text2", "command1"},
    {"RCLIENTE", "saldoiniz", "command1"},
    {"VARCLI", "saldoiniz", "command1"},
    {"regforn", "saldoiniz", "command1"},
    {"VARFORN", "saldoiniz", "command1"},
    {"NUMERAZ", "text10", "command1"},
    {"Parges", "text100", "command1",
     "\"Numero massimo descrizioni nelle finestre di ricerca\": il valore deve essere un "
     "numero intero da 0 a 32767. I parametri non sono stati registrati."},
};

// Every file of the folder with what it holds.
QMap<QString, QByteArray> folderContents(const QString &path)
{
    QMap<QString, QByteArray> contents;
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            contents.insert(file.fileName(), QCryptographicHash::hash(file.readAll(),
                                                                      QCryptographicHash::Sha1));
    }
    return contents;
}

// A text the field lets be typed that is no amount of it: a point that is no
// thousands point; where points are none, a minus where no negative amount
// is taken, or a minus alone.
QString noAmountTyped(const AmountFormat &format)
{
    if (format.thousandsPoints)
        return QStringLiteral("7.5");
    return format.allowNegative ? QStringLiteral("-") : QStringLiteral("-5");
}

// Sets off `button` as the keyboard does, with no focus change: its
// accelerator, or where its caption has none, its click.
void startByAccelerator(QPushButton *button)
{
    const QString caption = button->text();
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    if (amp < 0 || amp + 1 >= caption.size()) {
        button->click();
        return;
    }
    const QChar letter = caption.at(amp + 1).toLower();
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_A + (letter.unicode() - u'a'), Qt::AltModifier,
                  QString(letter));
    QCoreApplication::sendEvent(QApplication::focusWidget(), &alt);
}

// A text that is no amount ("7.5"), typed and never left, is refused by every
// save: set off by its accelerator, the save says "L'importo inserito non è
// valido" before anything else, leaves the focus in the field and stores
// nothing.
TEST_F(WindowCatalogueTest, EverySaveRefusesAnAmountFieldNeverLeft)
{
    QStringList tried;
    for (const MenuCommand &command : catalogue) {
        const auto row = std::find_if(std::begin(SavingWindows), std::end(SavingWindows),
                                      [&](const SavingWindow &w) {
                                          return command.windowName == QLatin1String(w.window);
                                      });
        withWindow(command, [&](QWidget *window) {
            SCOPED_TRACE(command.windowName.toStdString());
            QLineEdit *field = nullptr;
            for (QLineEdit *candidate : typableFields(window)) {
                if (Forms::IsAmountField(candidate)
                    && (row == std::end(SavingWindows)
                        || candidate->objectName() == QLatin1String(row->field))) {
                    field = candidate;
                    break;
                }
            }
            // Every window with an amount field to type into is one that saves.
            if (row == std::end(SavingWindows)) {
                EXPECT_EQ(field, nullptr) << field->objectName().toStdString();
                closeWindow(window);
                return;
            }
            auto *button = window->findChild<QPushButton *>(QLatin1String(row->button));
            ASSERT_TRUE(field);
            ASSERT_TRUE(button);
            tried.append(command.windowName);
            field->setFocus(Qt::MouseFocusReason);
            settle();
            ASSERT_EQ(QApplication::focusWidget(), field);
            field->clear();
            const QString typed = noAmountTyped(Forms::AmountFieldFormat(field));
            for (QChar key : typed)
                pressAndRelease(field, 0, QString(key));
            ASSERT_EQ(field->text(), typed);
            dialogs().clear();
            const QMap<QString, QByteArray> before = folderContents(folder.path());
            startByAccelerator(button);
            QElapsedTimer clock;
            clock.start();
            while (dialogs().boxes().isEmpty() && clock.elapsed() < 2000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            settle();
            ASSERT_FALSE(dialogs().boxes().isEmpty());
            EXPECT_EQ(dialogs().boxes().first().text, QString::fromUtf8(row->refusal));
            EXPECT_EQ(field->text(), typed);
            EXPECT_EQ(QApplication::focusWidget(), field);
            EXPECT_EQ(folderContents(folder.path()), before);
            dialogs().clear();
            closeWindow(window);
        });
        dialogs().clear();
    }
    QStringList all;
    for (const SavingWindow &w : SavingWindows)
        all.append(QString::fromLatin1(w.window));
    EXPECT_EQ(tried, all);
}

} // namespace
