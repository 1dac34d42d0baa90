#include "platform/ui/dialogs.h"

#include "platform/ui/busycursor.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace Ui {

namespace {

// Widgets need a QApplication; the command-line tool has only a core application.
bool haveWidgets()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

QWidget *boxParent()
{
    return QApplication::activeWindow();
}

// The program's texts break lines with a lone carriage return, which a label
// does not show as a line break.
QString displayText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString displayTitle(const QString &title)
{
    return title.isEmpty() ? applicationTitle() : title;
}

// Every label of the program shows its text as plain text, so a name, a
// description or a note read from the files is shown as typed, whatever
// markup it holds. Labels are made all over the windows; each takes the rule
// as it is polished, before it is first shown. One that asks for rich text
// itself keeps it.
class PlainTextLabels final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto *label = qobject_cast<QLabel *>(watched);
                label && label->textFormat() == Qt::AutoText)
                label->setTextFormat(Qt::PlainText);
        }
        return false;
    }
};

// The font dialog of the notes editor: font, size, style and effects from
// Qt's font dialog, and the text colour through the colour dialog.
std::optional<FontChoice> runFontDialog(const FontChoice &initial, QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Font e colore"));
    auto *fonts = new QFontDialog(initial.font, &dialog);
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    QColor colour = initial.colour.isValid() ? initial.colour : QColor(Qt::black);
    auto *colourButton = new QPushButton(QStringLiteral("&Colore..."), &dialog);
    auto *swatch = new QWidget(&dialog);
    swatch->setFixedSize(48, 20);
    swatch->setAutoFillBackground(true);
    const auto showColour = [swatch, &colour] {
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, colour);
        swatch->setPalette(palette);
    };
    showColour();
    QObject::connect(colourButton, &QPushButton::clicked, &dialog, [&] {
        const QColor chosen = QColorDialog::getColor(colour, &dialog);
        if (chosen.isValid()) {
            colour = chosen;
            showColour();
        }
    });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *colourRow = new QHBoxLayout;
    colourRow->addWidget(colourButton);
    colourRow->addWidget(swatch);
    colourRow->addStretch();
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(fonts);
    layout->addLayout(colourRow);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return FontChoice{fonts->currentFont(), colour};
}

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton toQt(Answer answer)
{
    switch (answer) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// While a box or modal window is up, the window it came from is inactive; when
// it goes, that window is made active again. A window manager usually does so,
// but not every desktop has one, and without it the fields of the window below
// would take keys without seeing their focus move (so no field check runs).
class ActiveWindowKeeper {
public:
    ActiveWindowKeeper() : m_window(QApplication::activeWindow()) {}
    ~ActiveWindowKeeper()
    {
        const QWidget *active = QApplication::activeWindow();
        if (m_window && m_window->isVisible() && (!active || !active->isVisible()))
            m_window->activateWindow();
    }
    ActiveWindowKeeper(const ActiveWindowKeeper &) = delete;
    ActiveWindowKeeper &operator=(const ActiveWindowKeeper &) = delete;

private:
    QPointer<QWidget> m_window;
};

// A box shows its text as typed, a party's name or a holder's note holding
// markup ("<b>", "<a href=...>") included, and is as wide as its title.
void prepareBox(QMessageBox &box)
{
    box.setTextFormat(Qt::PlainText);
    FitBoxToTitle(box);
}

// How long a beep's flash stays on the window.
constexpr int FlashMilliseconds = 150;

class QtDialogs final : public Dialogs {
public:
    void message(const QString &text, const QString &title, Icon icon) override
    {
        if (!haveWidgets()) {
            writeToConsole(text, title);
            return;
        }
        QMessageBox box(toQt(icon), displayTitle(title), displayText(text), QMessageBox::Ok,
                        boxParent());
        prepareBox(box);
        const ActiveWindowKeeper keeper;
        box.exec();
    }

    Answer ask(const QString &text, const QString &title, Buttons buttons,
               Answer defaultAnswer, Icon icon) override
    {
        if (!haveWidgets()) {
            writeToConsole(text, title);
            return defaultAnswer;
        }
        QMessageBox box(toQt(icon), displayTitle(title), displayText(text), toQt(buttons),
                        boxParent());
        prepareBox(box);
        box.setDefaultButton(toQt(defaultAnswer));
        const ActiveWindowKeeper keeper;
        switch (box.exec()) {
        case QMessageBox::Ok: return Answer::Ok;
        case QMessageBox::Cancel: return Answer::Cancel;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        default: return defaultAnswer;
        }
    }

    void beep() override
    {
        if (!haveWidgets())
            return;
        QApplication::beep();
        FlashWindow(QApplication::activeWindow());
    }

    QString openFile(const QString &caption, const QString &folder, const QString &filter) override
    {
        if (!haveWidgets())
            return QString();
        return QFileDialog::getOpenFileName(boxParent(), caption, folder, filter);
    }

    QString saveFile(const QString &caption, const QString &proposed, const QString &filter) override
    {
        if (!haveWidgets())
            return QString();
        return QFileDialog::getSaveFileName(boxParent(), caption, proposed, filter);
    }

    QString chooseFolder(const QString &caption, const QString &folder) override
    {
        if (!haveWidgets())
            return QString();
        return QFileDialog::getExistingDirectory(boxParent(), caption, folder);
    }

    QColor chooseColor(const QColor &initial) override
    {
        if (!haveWidgets())
            return QColor();
        return QColorDialog::getColor(initial, boxParent());
    }

    std::optional<FontChoice> chooseFont(const FontChoice &initial) override
    {
        if (!haveWidgets())
            return std::nullopt;
        return runFontDialog(initial, boxParent());
    }

    int execModal(QDialog &dialog) override
    {
        const ActiveWindowKeeper keeper;
        return dialog.exec();
    }
};

std::unique_ptr<Messages> makeQtDialogs()
{
    return std::make_unique<QtDialogs>();
}

// Nothing without a graphical application, as in the command-line tool.
bool showWaitCursor()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    return true;
}

void restoreWaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace

void InstallProgramDialogs()
{
    setDefaultMessages(&makeQtDialogs);
    setBusyCursorFunctions(&showWaitCursor, &restoreWaitCursor);
    static QPointer<PlainTextLabels> labels;
    if (!labels && haveWidgets()) {
        labels = new PlainTextLabels(qApp);
        qApp->installEventFilter(labels);
    }
}

void FitBoxToTitle(QMessageBox &box)
{
    // The title bar's font is the desktop's; the application's bold font is a
    // fair measure of it. The frame's buttons take about three title heights.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const int buttons = 3 * (box.style()->pixelMetric(QStyle::PM_TitleBarHeight) + metrics.height());
    const int wanted = metrics.horizontalAdvance(box.windowTitle()) + buttons;
    // A message box sizes itself from its layout, so the width goes in as a spacer.
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

QWidget *FlashWindow(QWidget *window)
{
    if (!window)
        return nullptr;
    auto *flash = new QWidget(window);
    flash->setObjectName(QStringLiteral("beepFlash"));
    flash->setAttribute(Qt::WA_TransparentForMouseEvents);
    flash->setAttribute(Qt::WA_NoSystemBackground, false);
    flash->setAutoFillBackground(true);
    QPalette palette = flash->palette();
    QColor light = palette.color(QPalette::Highlight);
    light.setAlpha(90);
    palette.setColor(QPalette::Window, light);
    flash->setPalette(palette);
    flash->setGeometry(window->rect());
    flash->show();
    flash->raise();
    QTimer::singleShot(FlashMilliseconds, flash, &QObject::deleteLater);
    return flash;
}

Dialogs &dialogs()
{
    if (auto *installed = dynamic_cast<Dialogs *>(&messages()))
        return *installed;
    // Messages without dialogs make way for the program's own.
    installMessages(makeQtDialogs());
    return static_cast<Dialogs &>(messages());
}

std::unique_ptr<Dialogs> installDialogs(std::unique_ptr<Dialogs> d)
{
    std::unique_ptr<Messages> previous = installMessages(std::move(d));
    if (!dynamic_cast<Dialogs *>(previous.get()))
        return nullptr;
    return std::unique_ptr<Dialogs>(static_cast<Dialogs *>(previous.release()));
}

} // namespace Ui
