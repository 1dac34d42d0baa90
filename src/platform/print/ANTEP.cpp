/*
 * Builds a print-preview dialog over a PrintEngine: fixed-position labels, spin buttons and push
 * buttons in a left column, and a PreviewPane to their right that fills the rest. The constructor
 * wires each widget's signal to a handler and calls Form_Load, which sizes and centres the window,
 * takes the zoom and document from the engine and bounds the page spinner. Spin2 steps the zoom,
 * Spin picks a page, and Spin3 jumps to the first or last page. Printing through either print
 * button marks the dialog printed and accepts it, while Annulla rejects it.
 */
#include "platform/print/ANTEP.h"

#include "platform/print/previewpane.h"
#include "platform/print/printengine.h"
#include "platform/print/printers.h"
#include "platform/print/spinbutton.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace Print {

namespace {

// A function-local static, shared by every ANTEP and built before its first use.
FormDecorator &formDecorator()
{
    static FormDecorator decorator;
    return decorator;
}

constexpr int ColumnLeft = 8;
constexpr int ColumnWidth = 100;
// The pane starts 8 px right of the 100 px column at x 8: 8 + 100 + 8 = 116.
constexpr int PaneLeft = ColumnLeft + ColumnWidth + 8;
constexpr int PaneTop = 8;

QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent, QRect geometry)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

SpinButton *makeSpin(const QString &name, QWidget *parent, QRect geometry)
{
    auto *spin = new SpinButton(parent);
    spin->setObjectName(name);
    spin->setGeometry(geometry);
    return spin;
}

QPushButton *makeButton(const QString &name, const QString &text, QWidget *parent, QRect geometry)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    // Enter must not print by accident: the window answers no key but the access keys.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

// Replaces the decorator for dialogs loaded afterwards; one already loaded is not run again.
void setFormDecorator(FormDecorator decorator)
{
    formDecorator() = std::move(decorator);
}

ANTEP::ANTEP(PrintEngine &engine, QWidget *parent)
    : QDialog(parent)
    , Label2(makeLabel(QStringLiteral("Label2"), QStringLiteral("Zoom"), this, {ColumnLeft, 8, ColumnWidth, 20}))
    , Spin2(makeSpin(QStringLiteral("Spin2"), this, {ColumnLeft, 30, 22, 36}))
    , Label3(makeLabel(QStringLiteral("Label3"), QString(), this, {ColumnLeft + 30, 38, 60, 20}))
    , Label4(makeLabel(QStringLiteral("Label4"), QStringLiteral("Pagina"), this, {ColumnLeft, 80, ColumnWidth, 20}))
    , Spin(makeSpin(QStringLiteral("Spin"), this, {ColumnLeft, 102, 22, 36}))
    , Label1(makeLabel(QStringLiteral("Label1"), QStringLiteral("1"), this, {ColumnLeft + 30, 110, 60, 20}))
    , Spin3(makeSpin(QStringLiteral("Spin3"), this, {ColumnLeft, 146, 22, 36}))
    , Label5(makeLabel(QStringLiteral("Label5"), QStringLiteral("1/1"), this, {ColumnLeft + 30, 154, 60, 20}))
    , command1(makeButton(QStringLiteral("command1"), QStringLiteral("&Stampa"), this, {ColumnLeft, 200, ColumnWidth, 30}))
    , Command2(makeButton(QStringLiteral("Command2"), QStringLiteral("S&tampante"), this, {ColumnLeft, 238, ColumnWidth, 30}))
    , command3(makeButton(QStringLiteral("command3"), QStringLiteral("&Annulla"), this, {ColumnLeft, 276, ColumnWidth, 30}))
    , VSPrinter(new PreviewPane(this))
    , m_engine(engine)
{
    setObjectName(QStringLiteral("ANTEP"));
    setWindowTitle(QStringLiteral("Anteprima di stampa"));
    VSPrinter->setObjectName(QStringLiteral("VSPrinter"));
    VSPrinter->move(PaneLeft, PaneTop);

    connect(Spin2, &SpinButton::spinUp, this, &ANTEP::Spin2_SpinUp);
    connect(Spin2, &SpinButton::spinDown, this, &ANTEP::Spin2_SpinDown);
    connect(Spin, &SpinButton::valueChanged, this, &ANTEP::Spin_Change);
    connect(Spin3, &SpinButton::spinUp, this, &ANTEP::Spin3_SpinUp);
    connect(Spin3, &SpinButton::spinDown, this, &ANTEP::Spin3_SpinDown);
    connect(VSPrinter, &PreviewPane::pagesChanged, this, &ANTEP::VSPrinter_PagesChanged);
    connect(VSPrinter, &PreviewPane::zoomChanged, this, &ANTEP::VSPrinter_ZoomChanged);
    connect(command1, &QPushButton::clicked, this, &ANTEP::command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ANTEP::Command2_Click);
    connect(command3, &QPushButton::clicked, this, &ANTEP::command3_Click);

    Form_Load();
}

void ANTEP::Form_Load()
{
    // An empty decorator is skipped; it runs before the window is sized and centred, so the lines
    // below override any size it sets.
    if (formDecorator())
        formDecorator()(*this);

    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen a 1024×768 area is assumed.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // An available area of 1920×1040 gives a 1536×832 window; below 800×600 the 640×480 floor
    // applies.
    resize(std::max(640, available.width() * 4 / 5), std::max(480, available.height() * 4 / 5));
    move(available.x() + (available.width() - width()) / 2,
         available.y() + (available.height() - height()) / 2);
    // A hidden window gets its resize event only when shown; the pane is sized now.
    Form_Resize();

    VSPrinter->setZoom(m_engine.windowZoom());
    Label3->setText(formatHashes(VSPrinter->zoom()));

    // The range is pinned to page 1 before the document loads, and its real upper bound is set
    // once the pane knows its page count.
    Spin->setRange(1, 1);
    Spin->setValue(1);
    VSPrinter->setDocument(m_engine.document(), m_engine.layout());
    Spin->setRange(1, VSPrinter->pageCount());
}

void ANTEP::Form_Resize()
{
    // The pane keeps 8 px above and below and runs from x 116 to 8 px short of the right edge: a
    // 1000×700 contents area gives 876×684. A non-positive result leaves that dimension unchanged.
    const QRect inner = contentsRect();
    const int height = inner.height() - 2 * PaneTop;
    const int width = inner.width() - PaneLeft - PaneTop;
    if (height > 0)
        VSPrinter->resize(VSPrinter->width(), height);
    if (width > 0)
        VSPrinter->resize(width, VSPrinter->height());
}

void ANTEP::Spin2_SpinUp()
{
    // Each step moves the zoom by 5, and the label shows the zoom the pane reports afterwards, not
    // the value asked for.
    VSPrinter->setZoom(VSPrinter->zoom() + 5);
    Label3->setText(formatHashes(VSPrinter->zoom()));
}

void ANTEP::Spin2_SpinDown()
{
    VSPrinter->setZoom(VSPrinter->zoom() - 5);
    Label3->setText(formatHashes(VSPrinter->zoom()));
}

void ANTEP::Spin_Change()
{
    // The maximum is refreshed from the pane before the page is shown, as the count may have
    // changed since Form_Load.
    Spin->setMaximum(VSPrinter->pageCount());
    VSPrinter->setPreviewPage(Spin->value());
    Label1->setText(formatHashes(Spin->value()));
}

void ANTEP::Spin3_SpinUp()
{
    // The pane is moved before the spinner, so the spinner lands on the page already shown.
    VSPrinter->setPreviewPage(VSPrinter->pageCount());
    Spin->setValue(VSPrinter->pageCount());
}

void ANTEP::Spin3_SpinDown()
{
    VSPrinter->setPreviewPage(1);
    Spin->setValue(1);
}

void ANTEP::VSPrinter_PagesChanged()
{
    // The label always reads 1 over the total, whichever page is shown.
    Label5->setText(QStringLiteral("1/") + QString::number(VSPrinter->pageCount()));
}

void ANTEP::VSPrinter_ZoomChanged()
{
    Label3->setText(formatHashes(VSPrinter->zoom()));
}

void ANTEP::command1_Click()
{
    // A cancelled or failed print keeps the preview open, so the document is not lost.
    if (m_engine.printWholeDocument())
        printedAndClose();
}

void ANTEP::Command2_Click()
{
    // A dismissed chooser leaves the dialog open, as does a failed print on the chosen printer.
    const std::optional<QString> chosen =
        printerChooser().choose(availablePrinters(), m_engine.currentPrinter());
    if (!chosen)
        return;
    if (m_engine.printWholeDocumentOn(*chosen))
        printedAndClose();
}

void ANTEP::command3_Click()
{
    reject();
}

void ANTEP::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The pane is re-fitted after QDialog has handled the resize.
    Form_Resize();
}

void ANTEP::keyPressEvent(QKeyEvent *event)
{
    // No key of its own: not even Esc or Enter, as the buttons' access keys suffice.
    event->ignore();
}

void ANTEP::printedAndClose()
{
    // m_printed is set before accept(), so it already holds when the dialog's result is handled.
    m_printed = true;
    accept();
}

} // namespace Print
