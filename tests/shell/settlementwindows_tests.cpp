/*
 * Checks that menu keys "sb7" and "sb8", and toolbar buttons 17 and 18, open the MCIF and MCPF
 * child windows. Running the menu command after the toolbar click must return the same window
 * rather than a second one. The revision registry must also hold an opener for kinds "if" and
 * "pf".
 */
#include "shellfixture.h"

#include "journal/revisionregistry.h"
#include "shell/windowregistry.h"

#include <QAction>
#include <QMdiArea>
#include <QToolButton>

using namespace Shell;

namespace {

class SettlementShellTest : public ProgramShellTest {};

// "&Incasso fattura" and "&Pagamento fattura" open the collection and payment
// windows from the menu and the toolbar, and the journal browser revises both.
TEST_F(SettlementShellTest, TheCollectionAndPaymentCommandsOpenTheirWindows)
{
    const struct {
        const char *key;
        int button;
        const char *name;
        const char *kind;
    } commands[] = {{"sb7", 17, "MCIF", "if"}, {"sb8", 18, "MCPF", "pf"}};
    for (const auto &c : commands) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(window->menuAction(c.key)->isEnabled());
        ASSERT_TRUE(window->toolbarButton(c.button)->isEnabled());
        window->toolbarButton(c.button)->click();
        QWidget *opened = window->childWindow(c.name);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->objectName(), c.name);
        // The menu command runs while the window is already open, and the next line checks it
        // reused that window.
        window->RunMenuCommand(c.key);
        EXPECT_EQ(window->childWindow(c.name), opened);
        EXPECT_TRUE(bool(RevisionRegistry::opener(c.kind)));
    }
    // Deferred deletes are flushed so the closed windows are destroyed before the fixture tears
    // down the session they use.
    window->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
