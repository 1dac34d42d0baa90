/*
 * Turns a document's settings and a paper size into point positions for each line, and paints
 * sheets from them. Metrics come from a one-pixel image set to a fixed high resolution, so one
 * layout gives the same sheets on screen and on paper. The document constructor shrinks the font
 * until the widest line fits. renderDocument and renderSheetImage both draw through paintSheet,
 * which scales points to the device's resolution.
 */
#include "platform/print/pagelayout.h"

#include "platform/os/fonts.h"
#include "platform/os/heap.h"

#include <QPageLayout>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace Print {

namespace {

// Metrics are taken at a printer's resolution, where hinting no longer bends
// the widths, and scaled to points.
constexpr qreal ReferenceDpi = 1200;
constexpr qreal PointsPerMm = 72.0 / 25.4;

const QImage &referenceDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 1200 dpi divided by 0.0254 metres per inch gives 47244 dots per metre, the unit QImage
        // stores resolution in.
        const int dotsPerMeter = qRound(ReferenceDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

QFont printFont(const Settings &settings)
{
    Os::registerWindowsFontSubstitutes();
    QFont font(settings.fontName);
    font.setPointSizeF(settings.fontSize);
    // With no hinting and no kerning, a line's width is the plain sum of its characters' advances,
    // which widestLine relies on.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

QPageLayout::Orientation toQt(Orientation orientation)
{
    return orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

} // namespace

PageLayout::PageLayout(const Settings &settings, const QPageSize &paper)
    : m_font(printFont(settings))
    , m_metrics(m_font, &referenceDevice())
{
    QSizeF size = paper.size(QPageSize::Point);
    if (settings.orientation == Orientation::Landscape)
        size.transpose();
    m_paperSize = size;

    // Example: A4 is about 595 x 842 points. A 10 mm left margin (28.3 pt) and the 5 mm right
    // margin (14.2 pt) leave about 552.8 pt of width. Margins wider than the paper give 0, never a
    // negative size.
    const qreal left = settings.leftMarginMm * PointsPerMm;
    const qreal top = settings.topMarginMm * PointsPerMm;
    const qreal width = std::max<qreal>(0, size.width() - left - RightMarginMm * PointsPerMm);
    const qreal height = std::max<qreal>(0, size.height() - top - BottomMarginMm * PointsPerMm);
    m_textRect = QRectF(left, top, width, height);
    setFontSize(m_font.pointSizeF());
}

PageLayout::PageLayout(const PrintDocument &document, const QPageSize &paper)
    : PageLayout(document.settings(), paper)
{
    const qreal room = m_textRect.width();
    qreal widest = widestLine(document);
    if (widest <= room + 1e-6 || room <= 0)
        return;
    // Widths grow with the size almost in proportion; a few smaller steps
    // absorb what rounding in the font's metrics leaves over.
    qreal size = m_font.pointSizeF() * room / widest;
    for (int attempt = 0; attempt < 50; ++attempt) {
        setFontSize(size);
        widest = widestLine(document);
        if (widest <= room + 1e-6)
            return;
        size *= 0.995;
    }
}

void PageLayout::setFontSize(qreal points)
{
    m_font.setPointSizeF(points);
    m_metrics = QFontMetricsF(m_font, &referenceDevice());
    const qreal toPoints = 72.0 / ReferenceDpi;
    // 72/1200 turns reference pixels into points. For example, 800 pt of text height at a 12 pt
    // pitch holds floor(66.67) = 66 lines, and never fewer than 1.
    m_linePitch = m_metrics.lineSpacing() * toPoints;
    m_ascent = m_metrics.ascent() * toPoints;
    // Only in a fixed-pitch font does the width of "M" stand for every character; 0 makes
    // widestLine measure each line itself.
    m_charWidth = QFontInfo(m_font).fixedPitch()
        ? m_metrics.horizontalAdvance(QLatin1Char('M')) * toPoints
        : 0;
    // A hair of tolerance so that a page sized for exactly n lines holds them.
    m_linesPerSheet = std::max(1, int(std::floor(m_textRect.height() / m_linePitch + 1e-6)));
}

// Plain text in a fixed-pitch font is as wide as its length says: measuring
// only the lines that need it keeps long documents fast.
qreal PageLayout::widestLine(const PrintDocument &document) const
{
    qsizetype longestPlain = 0;
    qreal widest = 0;
    for (const QStringList &page : document.pages()) {
        for (const QString &text : page) {
            // A line stays plain while each character is below 0x0300. Any other character sends
            // the whole line to a real measurement.
            bool plain = m_charWidth > 0;
            for (QChar c : text) {
                if (!plain)
                    break;
                plain = c.unicode() < 0x0300;
            }
            if (plain)
                longestPlain = std::max(longestPlain, text.size());
            else
                widest = std::max(widest, advance(text));
        }
    }
    if (longestPlain > 0)
        widest = std::max(widest, advance(QString(longestPlain, QLatin1Char('M'))));
    return widest;
}

qreal PageLayout::advance(const QString &text) const
{
    return m_metrics.horizontalAdvance(text) * 72.0 / ReferenceDpi;
}

bool PageLayout::fits(const QString &text) const
{
    return advance(text) <= m_textRect.width() + 1e-6;
}

void PageLayout::paintSheet(QPainter &painter, const PrintDocument &document,
                            const Sheet &sheet) const
{
    const QPaintDevice *device = painter.device();
    // Points times logical dpi over 72 gives device pixels: 1.333 per point at 96 dpi.
    const qreal sx = device->logicalDpiX() / 72.0;
    const qreal sy = device->logicalDpiY() / 72.0;

    painter.save();
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    const QStringList &lines = document.page(sheet.page);
    for (int i = 0; i < sheet.lineCount; ++i) {
        const QString &text = lines.at(sheet.firstLine + i);
        // A blank line paints nothing but keeps its slot, because the baseline uses the index i.
        if (text.trimmed().isEmpty())
            continue;
        const qreal baseline = m_textRect.top() + i * m_linePitch + m_ascent;
        painter.drawText(QPointF(m_textRect.left() * sx, baseline * sy), text);
    }
    painter.restore();
}

QPageSize defaultPaper()
{
    return QPageSize(QPageSize::A4);
}

bool renderDocument(QPagedPaintDevice &device, const PrintDocument &document,
                    const QPageSize &paper)
{
    const PageLayout layout(document, paper);
    if (auto *printer = dynamic_cast<QPrinter *>(&device)) {
        // Full-page mode and zero margins put the device origin at the paper's edge, where the
        // text rectangle is measured from.
        printer->setFullPage(true);
        printer->setDocName(document.settings().documentName);
    }
    device.setPageLayout(QPageLayout(paper, toQt(document.settings().orientation),
                                     QMarginsF(0, 0, 0, 0)));

    Os::SteadyHeap();
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QList<Sheet> sheets = document.sheets(layout.linesPerSheet());
    for (int i = 0; i < sheets.size(); ++i) {
        // Each sheet after the first needs a new device page; if that fails, printing stops with
        // false.
        if (i > 0 && !device.newPage())
            return false;
        layout.paintSheet(painter, document, sheets.at(i));
    }
    return painter.end();
}

QImage renderSheetImage(const PrintDocument &document, const PageLayout &layout,
                        const Sheet &sheet, qreal dpi)
{
    const QSize pixels = (layout.paperSize() * dpi / 72.0).toSize();
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // The image's resolution is set to dpi so that paintSheet, which scales by the device's
    // logical dpi, draws at the requested size; A4 at 96 dpi is about 794 x 1123 pixels.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    layout.paintSheet(painter, document, sheet);
    return image;
}

} // namespace Print
