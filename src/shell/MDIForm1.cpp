/*
 * Builds and runs the main window: a menu bar and a toolbar made from definition tables, an MDI
 * area for child windows and a status panel beneath it. Menu items and toolbar buttons lead to
 * RunMenuCommand or RunToolbarCommand. Both run inside runCommandSafely and mostly end in
 * ShowWindow, which creates windows through the WindowRegistry passed to the constructor. A
 * command whose window the registry cannot create starts disabled. setCommandEnabled keeps that
 * rule while the purchase-invoice and supplier-credit-note windows disable each other's commands
 * for as long as they are open.
 */
#include "shell/MDIForm1.h"

#include "core/session.h"
#include "platform/ui/dialogs.h"
#include "shell/desktopservices.h"
#include "shell/resources.h"
#include "forms/windowroutines.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>
#include <system_error>

namespace Shell {

namespace {

// Positions and sizes of the window's layout are kept in twips, 15 to a pixel.
constexpr int twips(int value) { return value / 15; }

// Window names are compared exactly, case included, against the names passed to ShowWindow.
const QString PurchaseInvoiceWindow = QStringLiteral("MCFA");
const QString SupplierCreditNoteWindow = QStringLiteral("mcca");

// Only the three low bytes are read: a stored 255 gives pure red (255, 0, 0), and any high byte is
// ignored.
QColor colourFromStored(qint32 value)
{
    // Stored as the colour dialog gives it: red in the low byte, then green, then blue.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QIcon toolbarIcon(const ToolbarButtonDefinition &button)
{
    // A definition with no theme name always uses the bundled picture; otherwise the theme icon is
    // preferred and the bundled one stands in when the theme lacks it.
    const QIcon bundled(QStringLiteral(":/ledrano/icons/%1.png").arg(button.fallbackIcon));
    if (button.themeIcon.isEmpty())
        return bundled;
    return QIcon::fromTheme(button.themeIcon, bundled);
}

} // namespace

// The child-window area: the background colour with the main picture centred on it.
class MdiArea : public QMdiArea {
public:
    using QMdiArea::QMdiArea;

    void setPicture(const QPixmap &picture)
    {
        m_picture = picture;
        // Only the viewport is repainted, since the picture is drawn there; the colour change
        // needs no call because setBackground repaints by itself.
        viewport()->update();
    }

    void setColour(const QColor &colour)
    {
        setBackground(colour);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The base paint fills the background colour first, so the picture lands on top of it.
        QMdiArea::paintEvent(event);
        if (m_picture.isNull())
            return;
        QPainter painter(viewport());
        const QRect area = viewport()->rect();
        QPixmap shown = m_picture;
        // Only a picture larger than the viewport is scaled, down and keeping its proportions; a
        // smaller one is drawn at its own size and never enlarged.
        if (shown.width() > area.width() || shown.height() > area.height())
            shown = shown.scaled(area.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // For example, an 800×600 viewport has its centre at (399,299) and a 200×100 picture has
        // its centre at (99,49), so the picture is drawn at (300,250).
        painter.drawPixmap(area.center() - shown.rect().center(), shown);
    }

private:
    QPixmap m_picture;
};

MDIForm1::MDIForm1(Session &session, WindowRegistry registry, QWidget *parent)
    : QMainWindow(parent), m_session(session), m_registry(std::move(registry))
{
    LoadResources();
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral(" Ledrano"));
    setWindowIcon(QIcon(QStringLiteral(":/ledrano/icons/ledrano.png")));

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_mdiArea = new MdiArea(central);
    m_mdiArea->setObjectName(QStringLiteral("MDIClient"));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(m_mdiArea, 1);
    setCentralWidget(central);

    BuildMainMenu();
    buildToolbar();
    buildStatusPanel();
    // The status panel sits in the central layout below the MDI area, whose stretch of 1 gives it
    // all the remaining height.
    layout->addWidget(XPPanel3);
    // Label1 becomes the hint line here, so buildStatusPanel has to run first to create it.
    Forms::SetHintLine(Label1);

    resize(1024, 720);
}

MDIForm1::~MDIForm1()
{
    // Child windows go first, while the commands they re-enable on closing still exist.
    qDeleteAll(m_mdiArea->subWindowList());
}

void MDIForm1::BuildMainMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("Menu1"));
    // All menus are created and stored by key before any item is added, so an item or submenu can
    // name any menu whatever its order in the table; onBar only decides whether a menu also
    // appears on the bar.
    for (const MenuDefinition &definition : menuDefinitions()) {
        auto *menu = new QMenu(definition.caption, this);
        menu->setObjectName(definition.key);
        m_menus.insert(definition.key, menu);
        if (definition.onBar)
            bar->addMenu(menu);
    }
    for (const MenuItemDefinition &item : menuItemDefinitions()) {
        // m_menus.value answers nullptr for an unknown key, so every item's menuKey, and every
        // submenu's key, must name a defined menu.
        QMenu *menu = m_menus.value(item.menuKey);
        switch (item.style) {
        case ItemStyle::Separator:
            menu->addSeparator();
            break;
        case ItemStyle::Submenu: {
            QMenu *submenu = m_menus.value(item.key);
            submenu->setTitle(item.caption);
            menu->addMenu(submenu);
            break;
        }
        case ItemStyle::Item: {
            QAction *action = menu->addAction(item.caption);
            action->setObjectName(item.key);
            action->setData(item.key);
            const MenuCommand *command = findMenuCommand(item.key);
            // An item with no MenuCommand, or whose window isAvailable rejects, starts disabled.
            action->setEnabled(command && isAvailable(command->windowName));
            const QString key = item.key;
            // The key is captured by value, so each action runs its own command after the loop has
            // moved on.
            connect(action, &QAction::triggered, this, [this, key] { RunMenuCommand(key); });
            m_actions.insert(item.key, action);
            break;
        }
        }
    }
}

void MDIForm1::buildToolbar()
{
    Picture5 = new QToolBar(this);
    Picture5->setObjectName(QStringLiteral("Picture5"));
    Picture5->setMovable(false);
    Picture5->setFloatable(false);
    // Disabling the view action stops the bar's context menu from hiding the toolbar.
    Picture5->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, Picture5);

    // The buttons keep their places, gaps included, as the strip's own layout.
    auto *strip = new QWidget(Picture5);
    strip->setFixedHeight(twips(560));
    int right = 0;
    for (const ToolbarButtonDefinition &definition : toolbarButtons()) {
        auto *button = new QToolButton(strip);
        button->setObjectName(QStringLiteral("Button%1").arg(definition.index));
        button->setProperty("index", definition.index);
        button->setToolTip(definition.toolTip);
        button->setIcon(toolbarIcon(definition));
        button->setIconSize(QSize(24, 24));
        button->setAutoRaise(true);
        // Geometry is in twips: for example, leftTwips 1005 puts a button at x 67, y 2, and 495
        // twips make it 33 pixels square.
        button->setGeometry(twips(definition.leftTwips), twips(30), twips(495), twips(495));
        button->setVisible(definition.visible);
        const QString window = toolbarWindow(definition.index);
        // A button with no window name always starts enabled; a button with a window is enabled
        // only when isAvailable accepts it.
        button->setEnabled(window.isEmpty() || isAvailable(window));
        const int index = definition.index;
        connect(button, &QToolButton::clicked, this, [this, index] { RunToolbarCommand(index); });
        m_buttons.insert(definition.index, button);
        // For example, a last button at 7005 twips gives right = 7500/15 = 500, so the strip is at
        // least 516 pixels wide.
        right = qMax(right, twips(definition.leftTwips + 495));
    }
    strip->setMinimumWidth(right + twips(240));
    Picture5->addWidget(strip);
}

void MDIForm1::buildStatusPanel()
{
    XPPanel3 = new QFrame(this);
    XPPanel3->setObjectName(QStringLiteral("XPPanel3"));
    XPPanel3->setFrameShape(QFrame::StyledPanel);
    // 270 twips are 18 pixels, and 2 more are added for the panel frame, giving 20.
    XPPanel3->setFixedHeight(twips(270) + 2);
    XPPanel3->installEventFilter(this);

    // Each label starts at y 1 with a height of 17 pixels; layoutStatusPanel sets the horizontal
    // place of every label except Label1, which is moved once to x 16 below.
    const auto label = [this](const char *name, int width) {
        auto *l = new QLabel(XPPanel3);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(0, twips(15), twips(width), twips(255));
        return l;
    };
    Label1 = label("Label1", 4455);
    Label1->move(twips(240), twips(15));
    Label2 = label("Label2", 735);
    Label2->setAlignment(Qt::AlignCenter);
    Label3 = label("Label3", 735);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setToolTip(QStringLiteral("Anno di lavoro"));
    Label4 = label("Label4", 7000);
    Label4->installEventFilter(this);

    for (int i = 1; i <= 6; ++i) {
        auto *line = new QFrame(XPPanel3);
        line->setObjectName(QStringLiteral("Line%1").arg(i));
        line->setAutoFillBackground(true);
        QPalette palette = line->palette();
        // Each separator is a dark line with a light one beside it.
        const bool dark = i == 1 || i == 5 || i == 6;
        palette.setColor(QPalette::Window, dark ? QColor(128, 128, 128) : QColor(224, 224, 224));
        line->setPalette(palette);
        line->setGeometry(0, twips(30), 1, twips(200));
        m_lines.append(line);
    }
    // The panel stays hidden until ApplyParameters finds showStatusBar equal to 1.
    XPPanel3->setVisible(false);
}

void MDIForm1::layoutStatusPanel()
{
    // Positions follow half the main window's width, not the panel's. With a width of 1024: h is
    // 512 and the gap is 64, so Line5 and Line3 sit at 512 and 513, Line1 and Line2 at 448 and
    // 449, Line6 and Line4 at 576 and 577, and Label2, Label3 and Label4 at 456, 520 and 592.
    const float h = float(width()) / 2;
    const auto place = [](QWidget *widget, float left) { widget->move(int(left), widget->y()); };
    const float gap = float(twips(960));
    const float light = 1;  // the light line stands 9 twips, one pixel, to the right
    place(m_lines.at(4), h);
    place(m_lines.at(2), h + light);
    place(m_lines.at(0), h - gap);
    place(m_lines.at(1), h - gap + light);
    place(m_lines.at(5), h + gap);
    place(m_lines.at(3), h + gap + light);
    place(Label2, h - float(twips(840)));
    place(Label3, h + float(twips(120)));
    place(Label4, h + float(twips(1200)));
}

bool MDIForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == XPPanel3 && event->type() == QEvent::Resize)
        layoutStatusPanel();
    else if (watched == Label4 && event->type() == QEvent::MouseButtonDblClick)
        Label4_DblClick();
    // The filter only reacts and never consumes, so the panel and Label4 still receive these
    // events.
    return QMainWindow::eventFilter(watched, event);
}

void MDIForm1::Label4_DblClick()
{
    Ui::dialogs().message(QStringLiteral("Codice azienda: ") + m_session.companyCode, QString(),
                          Ui::Icon::Information);
}

QAction *MDIForm1::menuAction(const QString &key) const
{
    return m_actions.value(key);
}

QMenu *MDIForm1::menu(const QString &menuKey) const
{
    return m_menus.value(menuKey);
}

QToolButton *MDIForm1::toolbarButton(int index) const
{
    return m_buttons.value(index);
}

QMdiArea *MDIForm1::mdiArea() const
{
    return m_mdiArea;
}

bool MDIForm1::isAvailable(const QString &windowName) const
{
    // "SCELTA" always counts as available, whether or not the registry holds it.
    return windowName == QLatin1String("SCELTA") || m_registry.contains(windowName);
}

int MDIForm1::VisibleWindowCount() const
{
    // Child windows are not top-level, so none is counted twice. For example, the main window, one
    // visible child and one open dialog give 3.
    int count = isVisible() ? 1 : 0;
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList()) {
        if (sub->isVisible())
            ++count;
    }
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top == this || !top->isVisible() || !top->isWindow())
            continue;
        const Qt::WindowType type = top->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen
            || type == Qt::Desktop)
            continue;
        ++count;
    }
    return count;
}

bool MDIForm1::CloseAllWindowsGuard(Guard guard)
{
    // The guard passes on a count of 1, or of 0 while the main window itself is hidden.
    if (VisibleWindowCount() <= 1)
        return true;
    Ui::dialogs().beep();
    Ui::dialogs().message(guardMessage(guard), QString(), Ui::Icon::Exclamation);
    return false;
}

QWidget *MDIForm1::childWindow(const QString &windowName) const
{
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList()) {
        if (sub->widget() && sub->widget()->objectName() == windowName)
            return sub->widget();
    }
    return nullptr;
}

QWidget *MDIForm1::ShowWindow(const QString &windowName, WindowKind kind)
{
    // A name the registry does not hold returns nullptr with no message.
    if (!m_registry.contains(windowName))
        return nullptr;

    if (kind == WindowKind::Child) {
        if (QWidget *open = childWindow(windowName)) {
            // A window found by childWindow has as its parent the QMdiSubWindow that addSubWindow
            // gave it; a minimized one is restored before it is brought to the front.
            auto *sub = qobject_cast<QMdiSubWindow *>(open->parentWidget());
            if (sub->isMinimized())
                sub->showNormal();
            sub->show();
            m_mdiArea->setActiveSubWindow(sub);
            sub->raise();
            return open;
        }
        QWidget *window = m_registry.create(windowName, m_session, nullptr);
        if (!window)
            throw std::runtime_error("finestra non disponibile");
        // Both the window and its frame delete on close, so closing either one frees them both.
        window->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow *sub = m_mdiArea->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // A window that closes itself takes its frame along.
        connect(window, &QObject::destroyed, sub, &QObject::deleteLater);
        // The exclusion is tied to the window's destruction, so the other command comes back
        // however the window closes.
        watchPurchaseExclusion(windowName, window);
        sub->show();
        m_mdiArea->setActiveSubWindow(sub);
        return window;
    }

    // A window that is not a QDialog is deleted and reported as a failure through the exception,
    // which runCommandSafely turns into a message; a dialog is deleted once it closes and nothing
    // is returned.
    QWidget *window = m_registry.create(windowName, m_session, this);
    auto *dialog = qobject_cast<QDialog *>(window);
    if (!dialog) {
        delete window;
        throw std::runtime_error("finestra non disponibile");
    }
    Ui::dialogs().execModal(*dialog);
    delete dialog;
    return nullptr;
}

void MDIForm1::watchPurchaseExclusion(const QString &windowName, QWidget *window)
{
    if (windowName == PurchaseInvoiceWindow) {
        DisableSupplierCreditNoteCommands();
        connect(window, &QObject::destroyed, this, &MDIForm1::EnableSupplierCreditNoteCommands);
    } else if (windowName == SupplierCreditNoteWindow) {
        DisablePurchaseInvoiceCommands();
        connect(window, &QObject::destroyed, this, &MDIForm1::EnablePurchaseInvoiceCommands);
    }
}

void MDIForm1::setCommandEnabled(const QString &key, int buttonIndex, bool enabled)
{
    const MenuCommand *command = findMenuCommand(key);
    // Enabling never turns on a command whose window is unavailable, keeping the rule that
    // BuildMainMenu and buildToolbar set.
    const bool available = command && isAvailable(command->windowName);
    if (QAction *action = menuAction(key))
        action->setEnabled(enabled && available);
    if (QToolButton *button = toolbarButton(buttonIndex))
        button->setEnabled(enabled && available);
}

void MDIForm1::EnableSupplierCreditNoteCommands()
{
    setCommandEnabled(QStringLiteral("sb6"), 16, true);
}

void MDIForm1::DisableSupplierCreditNoteCommands()
{
    setCommandEnabled(QStringLiteral("sb6"), 16, false);
}

void MDIForm1::EnablePurchaseInvoiceCommands()
{
    setCommandEnabled(QStringLiteral("sb3"), 14, true);
}

void MDIForm1::DisablePurchaseInvoiceCommands()
{
    setCommandEnabled(QStringLiteral("sb3"), 14, false);
}

void MDIForm1::runCommandSafely(const std::function<void()> &command, bool fromToolbar)
{
    try {
        command();
    } catch (const std::exception &error) {
        // The override cursor is restored, so a command that set a busy cursor before failing does
        // not leave it in place.
        QGuiApplication::restoreOverrideCursor();
        QString detail = QString::fromLocal8Bit(error.what()).trimmed();
        if (fromToolbar) {
            // From the toolbar, a std::system_error is reported by its numeric code; from the
            // menu, the exception's text is shown.
            if (const auto *system = dynamic_cast<const std::system_error *>(&error))
                detail = QString::number(system->code().value());
        }
        Ui::dialogs().message(QStringLiteral("Impossibile caricare il modulo. Chiudere le finestre "
                                             "aperte e ritentare. (")
                                  + detail + QLatin1Char(')'),
                              QString(), Ui::Icon::Critical);
    }
}

void MDIForm1::RunMenuCommand(const QString &key)
{
    const MenuCommand *command = findMenuCommand(key);
    if (!command) {
        Ui::dialogs().message(QStringLiteral("non identificato ") + key, QString(),
                              Ui::Icon::Information);
        return;
    }
    runCommandSafely([this, command] {
        // The company change runs only when the guard passes and companyChangeHandler is set;
        // otherwise nothing further happens.
        if (command->key == QLatin1String("a1")) {
            if (CloseAllWindowsGuard(command->guard) && companyChangeHandler)
                companyChangeHandler();
            return;
        }
        // The message names the company coded "YY" as the trial company, whose data cannot be
        // changed.
        if (command->key == QLatin1String("a3") && m_session.companyCode == QLatin1String("YY")) {
            Ui::dialogs().message(
                QStringLiteral("Non si possono variare i dati dell'azienda di prova"), QString(),
                Ui::Icon::Exclamation);
            return;
        }
        // g1 and g3 clear the preset party code before their window opens.
        if (command->key == QLatin1String("g1") || command->key == QLatin1String("g3"))
            m_session.presetPartyCode.clear();
        // Guard::None skips the check; any other guard opens the window only when the main window
        // is the only one visible.
        if (command->guard != Guard::None && !CloseAllWindowsGuard(command->guard))
            return;
        ShowWindow(command->windowName, command->kind);
    }, false);
}

void MDIForm1::RunToolbarCommand(int index)
{
    // The search hint and the hint line are cleared before every toolbar command, including exit.
    Forms::ClearSearchHint();
    Label1->clear();
    runCommandSafely([this, index] {
        // Indices 0 to 2 are fixed actions; every other index opens its toolbar window as a child.
        switch (index) {
        case 0:
            if (exitHandler)
                exitHandler();
            return;
        case 1:
            m_mdiArea->cascadeSubWindows();
            return;
        case 2:
            if (!StartCalculator())
                Ui::dialogs().message(
                    QStringLiteral("Nessuna calcolatrice trovata su questo computer."), QString(),
                    Ui::Icon::Information);
            return;
        default:
            break;
        }
        const QString window = toolbarWindow(index);
        if (window.isEmpty()) {
            Ui::dialogs().message(QStringLiteral("Non identificato "), QString(),
                                  Ui::Icon::Information);
            return;
        }
        ShowWindow(window, WindowKind::Child);
    }, true);
}

void MDIForm1::ApplyParameters()
{
    const ParametersRecord &parameters = m_session.parameters;
    // Only the exact values 1 and 1.0 count as on; any other stored value hides the panel or the
    // picture.
    XPPanel3->setVisible(parameters.showStatusBar == 1);
    m_mdiArea->setPicture(parameters.showBackgroundPicture == 1.0
                              ? QPixmap(QStringLiteral(":/ledrano/pictures/main.png"))
                              : QPixmap());
    m_mdiArea->setColour(colourFromStored(parameters.backgroundColor));
    // The picture every window takes when it loads.
    const double style = parameters.backgroundStyle;
    // Styles 1, 2 and 3 pick style1.png to style3.png; any other value gives an empty picture.
    Forms::SetFormBackgroundPicture(
        style == 1.0 || style == 2.0 || style == 3.0
            ? QPixmap(QStringLiteral(":/ledrano/pictures/style%1.png").arg(int(style)))
            : QPixmap());
}

const CompanyRecord &MDIForm1::company() const
{
    return m_session.company;
}

void MDIForm1::ShowCompanyChoice(const QString &workingYear, const CompanyRecord &company)
{
    // The record goes into the session before the labels change, so company() returns the new
    // choice at once.
    m_session.company = company;
    Label3->setText(workingYear);
    // The year text is compared exactly with the calendar year's digits, so any padding or other
    // form of the same year also shows red.
    const bool currentYear = workingYear == QString::number(QDate::currentDate().year());
    QPalette palette = Label3->palette();
    palette.setColor(QPalette::WindowText, currentYear ? Qt::black : QColor(255, 0, 0));
    Label3->setPalette(palette);
    Label4->setText(company.name);
}

void MDIForm1::closeEvent(QCloseEvent *event)
{
    // The window never closes by itself: the exit routine decides.
    event->ignore();
    // The close box runs toolbar command 0, that is exitHandler inside runCommandSafely; without a
    // handler, closing does nothing.
    RunToolbarCommand(0);
}

} // namespace Shell
