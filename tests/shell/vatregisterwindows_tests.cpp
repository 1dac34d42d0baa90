#include "shellfixture.h"

#include "shell/windowregistry.h"

#include <QAction>
#include <QMdiArea>

using namespace Shell;

namespace {

class VatRegisterShellTest : public ProgramShellTest {};

// The "Iva" menu's register items open their print windows as children, one
// instance each, with no all-windows-closed guard.
TEST_F(VatRegisterShellTest, TheRegisterItemsOpenTheirWindowsOnce)
{
    const struct {
        const char *key;
        const char *name;
        const char *caption;
    } commands[] = {{"e3", "STRIV", "Stampa registro iva vendite"},
                    {"e4", "STRIA", "Stampa registro iva acquisti"},
                    {"e5", "STRIC", "Stampa registro iva corrispettivi"}};
    for (const auto &c : commands) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(window->menuAction(c.key)->isEnabled());
        window->RunMenuCommand(c.key);
        QWidget *opened = window->childWindow(c.name);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->windowTitle(), c.caption);
        window->RunMenuCommand(c.key);
        EXPECT_EQ(window->childWindow(c.name), opened);
    }
    // All three stay open side by side.
    EXPECT_NE(window->childWindow("STRIV"), nullptr);
    EXPECT_NE(window->childWindow("STRIA"), nullptr);
    window->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
