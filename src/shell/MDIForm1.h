#pragma once

#include "core/records/companyrecords.h"
#include "shell/menutable.h"
#include "shell/windowregistry.h"

#include <QHash>
#include <QMainWindow>
#include <QPixmap>

#include <functional>

class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class QToolButton;
class Session;

namespace Shell {

class MdiArea;

// The frame of the program: menu bar, toolbar, the child-window area and the
// status panel. Every command starts here.
class MDIForm1 : public QMainWindow {
    Q_OBJECT

public:
    MDIForm1(Session &session, WindowRegistry registry, QWidget *parent = nullptr);
    ~MDIForm1() override;

    Session &session() { return m_session; }
    const WindowRegistry &registry() const { return m_registry; }

    // The menu item of a command key ("d1"), the toolbar button of an index.
    QAction *menuAction(const QString &key) const;
    QMenu *menu(const QString &menuKey) const;
    QToolButton *toolbarButton(int index) const;

    void RunMenuCommand(const QString &key);
    void RunToolbarCommand(int index);

    // True when only the main window is visible; otherwise beeps, shows the
    // guard's message and answers false.
    bool CloseAllWindowsGuard(Guard guard);
    // Visible windows of the program, the main window included.
    int VisibleWindowCount() const;

    // Shows a child window, making it on first use and bringing it to the
    // front afterwards; runs a modal one until it closes. nullptr when the
    // window is not available or, for a modal window, once it has closed.
    QWidget *ShowWindow(const QString &windowName, WindowKind kind);
    // The open child window of that class, if any.
    QWidget *childWindow(const QString &windowName) const;
    QMdiArea *mdiArea() const;

    void EnableSupplierCreditNoteCommands();
    void DisableSupplierCreditNoteCommands();
    void EnablePurchaseInvoiceCommands();
    void DisablePurchaseInvoiceCommands();

    // Applies the settings of the live parameters: status panel, the picture
    // behind the child windows, the background colour and the picture every
    // window takes when it loads.
    void ApplyParameters();
    // The working year (red when it is not the calendar year) and company name.
    void ShowCompanyChoice(const QString &workingYear, const CompanyRecord &company);
    // The registry record of the company in use; its name is remembered at exit.
    const CompanyRecord &company() const;

    // What the exit button, the close box and the company change run; the
    // application sets them, tests may replace them.
    std::function<void()> exitHandler;
    std::function<void()> companyChangeHandler;

    QLabel *Label1 = nullptr;  // the hint line
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;  // the working year
    QLabel *Label4 = nullptr;  // the company name
    QFrame *XPPanel3 = nullptr;
    QToolBar *Picture5 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildMainMenu();
    void buildToolbar();
    void buildStatusPanel();
    void layoutStatusPanel();
    void Label4_DblClick();
    bool isAvailable(const QString &windowName) const;
    void setCommandEnabled(const QString &key, int buttonIndex, bool enabled);
    void runCommandSafely(const std::function<void()> &command, bool fromToolbar);
    void watchPurchaseExclusion(const QString &windowName, QWidget *window);

    Session &m_session;
    WindowRegistry m_registry;
    MdiArea *m_mdiArea = nullptr;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QHash<int, QToolButton *> m_buttons;
    QList<QFrame *> m_lines;  // Line1 .. Line6
};

} // namespace Shell
