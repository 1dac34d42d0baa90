/*
 * Tests the shell's window routines: the edit popup commands and their menu, the numeric-pad
 * decimal key, the search hint that follows the focus, the temporary folder and the SCANN2 folder
 * picker. Each test runs on the ShellTest fixture and uses its session, its temporary folder and
 * its scripted dialogs. A dialog is scripted with scriptModal before the routine that opens it,
 * and the script's return value becomes the dialog's result. The edit tests chain their steps, so
 * each command starts from the text and clipboard that the step before it left.
 */
#include "shellfixture.h"

#include "forms/SCANN2.h"
#include "forms/editpopup.h"
#include "forms/windowroutines.h"

#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Shell;
using namespace Forms;

namespace {

class WindowRoutinesTest : public ShellTest {};

TEST_F(WindowRoutinesTest, EditMenuCommands)
{
    QLineEdit field("1234,56");
    QClipboard *clipboard = QGuiApplication::clipboard();

    // Selecting 0 to 4 covers "1234". The copy command puts only that text on the clipboard and
    // leaves the field as it was.
    field.setSelection(0, 4);
    RunPopupCommand("popb", &field);
    EXPECT_EQ(clipboard->text(), "1234");
    EXPECT_EQ(field.text(), "1234,56");

    RunPopupCommand("popa", &field);
    EXPECT_EQ(field.text(), ",56");

    // With the caret at 0 and nothing selected, the paste inserts the "1234" left by the cut in
    // front of ",56", which rebuilds "1234,56".
    field.setCursorPosition(0);
    RunPopupCommand("popc", &field);
    EXPECT_EQ(field.text(), "1234,56");

    RunPopupCommand("popd", &field);
    EXPECT_EQ(field.selectedText(), "1234,56");
}

TEST_F(WindowRoutinesTest, PastingAnEmptyClipboardKeepsTheSelection)
{
    // Clearing the clipboard leaves the paste with nothing to insert. The selected "Rossi" must
    // then stay, not be replaced by an empty text.
    QGuiApplication::clipboard()->clear();
    QLineEdit field("Rossi");
    field.selectAll();
    RunPopupCommand("popc", &field);
    EXPECT_EQ(field.text(), "Rossi");
}

TEST_F(WindowRoutinesTest, CutWithNothingSelectedLeavesTheFieldAndEmptiesTheClipboard)
{
    // The clipboard is seeded with "old" so the test can see that a cut with no selection still
    // empties it.
    QGuiApplication::clipboard()->setText("old");
    QLineEdit field("Rossi");
    RunPopupCommand("popa", &field);
    EXPECT_EQ(field.text(), "Rossi");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(WindowRoutinesTest, TheEditMenuHasItsFourItems)
{
    QWidget parent;
    QMenu *menu = BuildEditPopupMenu(&parent);
    QStringList keys;
    // A separator is written as "-", so the expected list also checks where the separator sits:
    // between the paste item and the select-all item.
    for (QAction *action : menu->actions())
        keys << (action->isSeparator() ? "-" : action->objectName() + "=" + action->text());
    EXPECT_EQ(keys, QStringList({"popa=Taglia", "popb=Copia", "popc=Incolla", "-",
                                 "popd=Seleziona tutto"}));
}

TEST_F(WindowRoutinesTest, TheNumericPadDecimalKeyTypesAComma)
{
    QWidget window;
    auto *field = new QLineEdit(&window);
    MapNumpadDecimalToComma(window);
    field->setText("12");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Period, Qt::KeypadModifier, ".");
    QCoreApplication::sendEvent(field, &press);
    EXPECT_EQ(field->text(), "12,");
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier, ".");
    QCoreApplication::sendEvent(field, &plain);
    EXPECT_EQ(field->text(), "12,.");
}

TEST_F(WindowRoutinesTest, TheSearchHintFollowsTheFocus)
{
    // The main window is made first because the hint is written into its Label1 and cleared from
    // it.
    auto mainWindow = makeMainWindow();
    QWidget window;
    auto *field = new QLineEdit(&window);
    InstallSearchHint(field);
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(field, &in);
    EXPECT_EQ(mainWindow->Label1->text(), "F5 ricerca facilitata");
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(field, &out);
    EXPECT_TRUE(mainWindow->Label1->text().isEmpty());
}

TEST_F(WindowRoutinesTest, TheTempFolderIsCreatedQuietlyEvenWhenItExists)
{
    // The second call finds the folder already there, and neither call may raise a message box.
    EnsureTempFolder(session());
    EnsureTempFolder(session());
    EXPECT_TRUE(QDir(folder.filePath("Temp")).exists());
    EXPECT_TRUE(dialogs().boxes().isEmpty());
}

TEST_F(WindowRoutinesTest, TheFolderPickerStartsAtTheImageFolderAndCancelChangesNothing)
{
    QDir(folder.path()).mkpath("immagini");
    session().parameters.documentImageFolder = folder.filePath("immagini");

    const QString start = folder.filePath("immagini");
    dialogs().scriptModal([start](QDialog &d) {
        auto &picker = static_cast<SCANN2 &>(d);
        EXPECT_EQ(QDir(picker.openFolder()), QDir(start));
        picker.command1->click();
        return picker.result();
    });
    const std::optional<QString> chosen = PickFolder(session(), nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(QDir(*chosen), QDir(folder.filePath("immagini")));

    dialogs().scriptModal([](QDialog &d) {
        static_cast<SCANN2 &>(d).Command2->click();
        return d.result();
    });
    EXPECT_FALSE(PickFolder(session(), nullptr));
}

TEST_F(WindowRoutinesTest, AFolderPickerWithAMissingStartFolderOpensElsewhereQuietly)
{
    // "gone" is never created, so the picker's start folder is missing.
    session().parameters.documentImageFolder = folder.filePath("gone");
    SCANN2 picker(session());
    EXPECT_FALSE(picker.openFolder().isEmpty());
    EXPECT_TRUE(dialogs().boxes().isEmpty());
}

} // namespace
