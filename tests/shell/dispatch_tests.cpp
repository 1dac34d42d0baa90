/*
 * Tests for the main window's dispatch. The menu bar is built from menuItemDefinitions, and
 * menuCommands maps each item key to a modal dialog or an MDI child window named in that table.
 * Toolbar buttons run commands by index. RunMenuCommand and RunToolbarCommand either request a
 * modal (recorded by caption) or open a child by name. Some commands are refused while any child
 * window is visible, and some disable their counterparts while their window is open. The fixture
 * builds and shows the main window before each test, so visibility checks on buttons and children
 * are meaningful.
 */
#include "shellfixture.h"

#include "accounts/accountentryopener.h"
#include "core/settingsapplied.h"
#include "documents/windowopener.h"
#include "platform/print/ANTEP.h"
#include "shell/startup.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

using namespace Shell;

namespace {

// Fixture that owns one shown main window for each test.
class DispatchTest : public ShellTest {
protected:
    void SetUp() override
    {
        window = makeMainWindow();
        // A Qt child widget reports isVisible false while its top-level window is hidden, so the
        // window must be shown for the hidden-button checks to mean anything.
        window->show();
    }

    // Modal windows answer at once and say who they were.
    void acceptModals(int count)
    {
        // Queues count scripted answers; each one accepts the next modal in order without looking
        // at it.
        for (int i = 0; i < count; ++i)
            dialogs().scriptModal([](QDialog &d) { return int(QDialog::Accepted); });
    }

    // Captions of every modal requested since the last clear, in the order asked.
    QStringList modalsShown()
    {
        QStringList names;
        for (const DialogRequest &request : folder.dialogs->requests())
            names << request.caption;
        return names;
    }

    std::unique_ptr<MDIForm1> window;
};

TEST_F(DispatchTest, TheMenuBarShowsTheTenMenusWithTheirAccessKeys)
{
    QStringList captions;
    for (QAction *action : window->menuBar()->actions())
        captions << action->text();
    // The ampersand marks each menu's access key; "Iva" and "?" have none.
    EXPECT_EQ(captions, QStringList({"A&zienda", "Pri&ma nota", "Conta&bilità", "Pian&o conti",
                                     "Iva", "Sca&denzari", "C&lienti", "&Fornitori", "Var&ie",
                                     "?"}));
    EXPECT_EQ(window->menu("mbs1")->menuAction()->text(), "&Registrazione");
    EXPECT_EQ(window->menuAction("v18")->text(), "Ricos&truzione indici");
    // An item's action carries its key as data, which is how the key strings used below find
    // actions.
    EXPECT_EQ(window->menuAction("sb6")->data().toString(), "sb6");
}

// A two-way check. Each Item-style definition must have both a command and a menu action, and
// every command key must belong to some item. Definitions of other styles are skipped.
TEST_F(DispatchTest, EveryItemKeyHasACommandAndEveryCommandAnItem)
{
    QStringList itemKeys;
    for (const MenuItemDefinition &item : menuItemDefinitions()) {
        if (item.style != ItemStyle::Item)
            continue;
        itemKeys << item.key;
        EXPECT_NE(findMenuCommand(item.key), nullptr) << item.key.toStdString();
        EXPECT_NE(window->menuAction(item.key), nullptr) << item.key.toStdString();
    }
    for (const MenuCommand &command : menuCommands())
        EXPECT_TRUE(itemKeys.contains(command.key)) << command.key.toStdString();

    // The journal verification is reachable from the journal menu.
    QStringList journalMenu;
    for (QAction *action : window->menu("mb")->actions())
        journalMenu << action->text();
    EXPECT_EQ(journalMenu, QStringList({"&Visualizzazione", "&Registrazione", "R&evisione",
                                        "&Stampa", "Veri&fica"}));
}

TEST_F(DispatchTest, EachCommandOpensItsWindowAsTheTableSays)
{
    // A code other than YY avoids the refusal that the demonstration company gets for a3.
    session().companyCode = "AB";
    for (const MenuCommand &command : menuCommands()) {
        // a1 is left out because it runs companyChangeHandler rather than opening a window, as the
        // company-change test below shows.
        if (command.key == "a1")
            continue;
        // Clearing before each command means modalsShown lists only this command's requests.
        folder.dialogs->clear();
        // One scripted accept serves a modal command; a child-window command leaves it unused.
        acceptModals(1);
        window->RunMenuCommand(command.key);
        const std::string key = command.key.toStdString();
        if (command.kind == WindowKind::Modal) {
            EXPECT_EQ(modalsShown(), QStringList{command.windowName}) << key;
        } else {
            EXPECT_TRUE(modalsShown().isEmpty()) << key;
            EXPECT_NE(window->childWindow(command.windowName), nullptr) << key;
            window->mdiArea()->closeAllSubWindows();
            // Closed subwindows are deleted through deferred deletion, so posted deletes are
            // flushed before the next command looks for its own window.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(DispatchTest, GuardedCommandsAreRefusedWhileAChildWindowIsVisible)
{
    window->RunMenuCommand("b1");
    // A minimized child still counts as visible, so the guard applies to it.
    window->mdiArea()->activeSubWindow()->showMinimized();
    // Each guarded key gives exactly one exclamation box after one beep, and no modal.
    for (const char *key : {"b2", "d4", "d6", "e1", "e17", "v16", "v17", "v18", "sv1", "sv6"}) {
        folder.dialogs->clear();
        window->RunMenuCommand(key);
        EXPECT_TRUE(modalsShown().isEmpty()) << key;
        ASSERT_EQ(folder.dialogs->boxes().size(), 1) << key;
        EXPECT_EQ(folder.dialogs->boxes().at(0).text,
                  "Tutte le finestre devono essere chiuse prima di effettuare l'operazione "
                  "richiesta");
        EXPECT_EQ(folder.dialogs->boxes().at(0).beepsBefore, 1);
        EXPECT_EQ(folder.dialogs->boxes().at(0).icon, Ui::Icon::Exclamation);
    }
}

TEST_F(DispatchTest, TheCompanyChangeIsRefusedWithTheShortMessage)
{
    bool changed = false;
    window->companyChangeHandler = [&] { changed = true; };
    window->RunMenuCommand("b1");
    // While b1's window is open, a1 gives the short message and does not call the handler; after
    // all windows are closed it does call the handler.
    window->RunMenuCommand("a1");
    EXPECT_FALSE(changed);
    ASSERT_EQ(folder.dialogs->boxes().size(), 1);
    EXPECT_EQ(folder.dialogs->boxes().at(0).text, "Tutte le finestre devono essere chiuse.");

    window->mdiArea()->closeAllSubWindows();
    window->RunMenuCommand("a1");
    EXPECT_TRUE(changed);
}

TEST_F(DispatchTest, AnnualSettlementAndAboutOpenWithoutTheGuard)
{
    window->RunMenuCommand("b1");
    // Two accepts, consumed in order by e7 and then z1; both open even with b1's child window
    // visible, and no refusal box appears.
    acceptModals(2);
    window->RunMenuCommand("e7");
    window->RunMenuCommand("z1");
    EXPECT_EQ(modalsShown(), QStringList({"LIQIVA1", "ABOUT"}));
    EXPECT_TRUE(folder.dialogs->boxes().isEmpty());
}

TEST_F(DispatchTest, TheDemonstrationCompanyDataCannotBeChanged)
{
    session().companyCode = "YY";
    // For code YY, a3 shows a box without a beep and REGDATI is not opened.
    window->RunMenuCommand("a3");
    EXPECT_EQ(window->childWindow("REGDATI"), nullptr);
    ASSERT_EQ(folder.dialogs->boxes().size(), 1);
    EXPECT_EQ(folder.dialogs->boxes().at(0).text,
              "Non si possono variare i dati dell'azienda di prova");
    EXPECT_EQ(folder.dialogs->beeps(), 0);
}

TEST_F(DispatchTest, AChildWindowOpensOnceAndComesToTheFront)
{
    window->RunMenuCommand("d1");
    window->RunMenuCommand("d3");
    // Toolbar index 9 opens visched, according to the table further down.
    window->RunToolbarCommand(9);
    window->RunMenuCommand("d1");
    // Three windows, not four: the second d1 reuses its window, and the active child RPC shows
    // that it was brought to the front.
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 3);
    EXPECT_EQ(window->mdiArea()->activeSubWindow()->widget()->objectName(), "RPC");
}

TEST_F(DispatchTest, ThePurchaseInvoiceAndTheSupplierCreditNoteExcludeEachOther)
{
    // Toolbar index 14 opens MCFA. While MCFA is open, sb6 and toolbar button 16 are disabled.
    window->RunToolbarCommand(14);
    EXPECT_FALSE(window->menuAction("sb6")->isEnabled());
    EXPECT_FALSE(window->toolbarButton(16)->isEnabled());
    EXPECT_TRUE(window->menuAction("sb3")->isEnabled());

    window->childWindow("MCFA")->close();
    // After MCFA closes and its deferred delete runs, the sb6 commands are enabled again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->menuAction("sb6")->isEnabled());
    EXPECT_TRUE(window->toolbarButton(16)->isEnabled());

    window->RunMenuCommand("sb6");
    // With sb6's window open, sb3 and toolbar button 14 are disabled until the windows close.
    EXPECT_FALSE(window->menuAction("sb3")->isEnabled());
    EXPECT_FALSE(window->toolbarButton(14)->isEnabled());
    window->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->menuAction("sb3")->isEnabled());
}

TEST_F(DispatchTest, CommandsWithoutTheirWindowStayVisibleAndDisabled)
{
    // A registry that holds only VMC, so commands whose window is not registered can be checked.
    WindowRegistry partial;
    partial.add("VMC", windowFactory<StandInWindow>());
    auto other = makeMainWindow(partial);
    // b1 stays enabled because VMC is registered, and a1 because it opens no window. b2 and
    // toolbar button 14 are disabled but stay in the menu.
    EXPECT_TRUE(other->menuAction("b1")->isEnabled());
    EXPECT_FALSE(other->menuAction("b2")->isEnabled());
    EXPECT_TRUE(other->menuAction("b2")->isVisible());
    EXPECT_TRUE(other->menuAction("a1")->isEnabled());
    EXPECT_FALSE(other->toolbarButton(14)->isEnabled());
    other->EnableSupplierCreditNoteCommands();
    // Enabling the supplier credit note commands still leaves sb6 disabled, because its window is
    // not registered.
    EXPECT_FALSE(other->menuAction("sb6")->isEnabled());
}

TEST_F(DispatchTest, UnknownKeysAndIndexes)
{
    window->RunMenuCommand("zz");
    window->RunToolbarCommand(20);
    ASSERT_EQ(folder.dialogs->boxes().size(), 2);
    EXPECT_EQ(folder.dialogs->boxes().at(0).text, "non identificato zz");
    // An unknown toolbar index gives an empty suffix after the text, unlike the menu message,
    // which names the key.
    EXPECT_EQ(folder.dialogs->boxes().at(1).text, "Non identificato ");
    EXPECT_FALSE(window->toolbarButton(20)->isVisible());
    // Toolbar indexes have gaps: button 20 exists but is hidden, and index 5 has no button.
    EXPECT_EQ(window->toolbarButton(5), nullptr);
}

TEST_F(DispatchTest, EveryToolbarClickEmptiesTheHintLine)
{
    bool exitRun = false;
    window->exitHandler = [&] { exitRun = true; };
    window->Label1->setText("F5 ricerca facilitata");
    // Button 0 runs the exit handler and empties the hint line.
    window->toolbarButton(0)->click();
    EXPECT_TRUE(exitRun);
    EXPECT_TRUE(window->Label1->text().isEmpty());
}

TEST_F(DispatchTest, TheCloseBoxRunsTheExitRoutine)
{
    int exits = 0;
    window->exitHandler = [&] { ++exits; };
    window->close();
    EXPECT_EQ(exits, 1);
    // The close box only runs the exit routine once. The window stays visible because the stub
    // handler does not quit.
    EXPECT_TRUE(window->isVisible());
}

TEST_F(DispatchTest, ToolbarButtonsOpenTheirWindows)
{
    // Toolbar index paired with the name of the child window it opens; each button must also have
    // a tooltip.
    const QList<std::pair<int, const char *>> buttons = {
        {8, "LISTAPC"}, {9, "visched"}, {12, "MCMG"}, {13, "mcfv"}, {14, "MCFA"},
        {15, "mccv"},   {17, "MCIF"},   {18, "MCPF"}, {19, "mcco"},
    };
    for (const auto &[index, name] : buttons) {
        window->toolbarButton(index)->click();
        EXPECT_NE(window->childWindow(name), nullptr) << name;
        EXPECT_FALSE(window->toolbarButton(index)->toolTip().isEmpty());
    }
    // Index 1 is not in that list, but running it shows no box, unlike the unknown index 20.
    window->RunToolbarCommand(1);
    EXPECT_TRUE(folder.dialogs->boxes().isEmpty());
}

TEST_F(DispatchTest, TheCompanyNameShowsItsCodeOnADoubleClick)
{
    session().companyCode = "YY";
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A double-click on the company-name label shows the session's company code, not the name.
    QCoreApplication::sendEvent(window->Label4, &doubleClick);
    ASSERT_EQ(folder.dialogs->boxes().size(), 1);
    EXPECT_EQ(folder.dialogs->boxes().at(0).text, "Codice azienda: YY");
}

TEST_F(DispatchTest, TheYearIsRedWhenItIsNotTheCalendarYear)
{
    CompanyRecord company;
    company.name = "Azienda di prova";
    window->ShowCompanyChoice("1999", company);
    // 1999 is never the calendar year, so the year label turns red; the current year is shown in
    // black.
    EXPECT_EQ(window->Label3->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    window->ShowCompanyChoice(TestProgramFolder::currentYear(), company);
    EXPECT_EQ(window->Label3->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(window->Label4->text(), "Azienda di prova");
}

} // namespace

// The entry windows' "&Nuovo cliente" and "Nuovo &fornitore" open the
// registration windows as the menu does, one instance each.
TEST_F(DispatchTest, TheNewPartyButtonsOpenTheRegistrationWindows)
{
    // Connects the shared document and entry openers to this main window and session, so
    // DocumentWindows::open reaches it.
    ConnectShellCommands(*window, session(), [] {});
    DocumentWindows::open(QStringLiteral("RCLIENTE"));
    DocumentWindows::open(QStringLiteral("regforn"));
    // Opening RCLIENTE a second time reuses its window and brings it to the front, so there are
    // two subwindows and RCLIENTE is active.
    DocumentWindows::open(QStringLiteral("RCLIENTE"));
    EXPECT_NE(window->childWindow("RCLIENTE"), nullptr);
    EXPECT_NE(window->childWindow("regforn"), nullptr);
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(window->mdiArea()->activeSubWindow()->widget()->objectName(), "RCLIENTE");
    window->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The hooks outlive this main window and session: no later test may reach them.
    DocumentWindows::setOpener({});
    AccountEntryOpener::setOpener({});
    Print::setFormDecorator({});
    SettingsApplied::setHandler({});
}
