#include "platform/print/pagelayout.h"

#include "platform/os/fonts.h"

#include <QPageLayout>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QPrinter>

#include <algorithm>
#include <cmath>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

// Qt's PDF writer builds every page in a fresh buffer of a few hundred
// kilobytes and frees it again. glibc hands that memory back to the system at
// once and faults it in anew for the next page, which more than halves the
// speed of a long book; a generous heap pad while printing keeps it.
class HeapPad {
public:
#ifdef __GLIBC__
    HeapPad() { mallopt(M_TOP_PAD, 64 << 20); }
    ~HeapPad() { mallopt(M_TOP_PAD, 128 << 10); }   // glibc's own default
#else
    HeapPad() = default;
#endif
    HeapPad(const HeapPad &) = delete;
    HeapPad &operator=(const HeapPad &) = delete;
};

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

    const qreal left = settings.leftMarginMm * PointsPerMm;
    const qreal top = settings.topMarginMm * PointsPerMm;
    const qreal width = std::max<qreal>(0, size.width() - left - RightMarginMm * PointsPerMm);
    const qreal height = std::max<qreal>(0, size.height() - top - BottomMarginMm * PointsPerMm);
    m_textRect = QRectF(left, top, width, height);

    const qreal toPoints = 72.0 / ReferenceDpi;
    m_linePitch = m_metrics.lineSpacing() * toPoints;
    m_ascent = m_metrics.ascent() * toPoints;
    if (QFontInfo(m_font).fixedPitch())
        m_charWidth = m_metrics.horizontalAdvance(QLatin1Char('M')) * toPoints;
    // A hair of tolerance so that a page sized for exactly n lines holds them.
    m_linesPerSheet = std::max(1, int(std::floor(height / m_linePitch + 1e-6)));
}

qreal PageLayout::advance(const QString &text) const
{
    return m_metrics.horizontalAdvance(text) * 72.0 / ReferenceDpi;
}

QString PageLayout::fitLine(const QString &text) const
{
    const qreal room = m_textRect.width() + 1e-6;
    // Plain fixed-pitch text that is short enough needs no measuring; this
    // keeps long documents fast.
    if (m_charWidth > 0 && text.size() * m_charWidth <= room) {
        bool plain = true;
        for (QChar c : text) {
            if (c.unicode() >= 0x0300) {
                plain = false;
                break;
            }
        }
        if (plain)
            return text;
    }
    if (advance(text) <= room)
        return text;
    // The longest prefix that fits; surrogate pairs stay whole.
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (advance(text.left(mid)) <= room)
            low = mid;
        else
            high = mid - 1;
    }
    if (low > 0 && text.at(low - 1).isHighSurrogate())
        --low;
    return text.left(low);
}

void PageLayout::paintSheet(QPainter &painter, const PrintDocument &document,
                            const Sheet &sheet) const
{
    const QPaintDevice *device = painter.device();
    const qreal sx = device->logicalDpiX() / 72.0;
    const qreal sy = device->logicalDpiY() / 72.0;

    painter.save();
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    const QStringList &lines = document.page(sheet.page);
    for (int i = 0; i < sheet.lineCount; ++i) {
        const QString text = fitLine(lines.at(sheet.firstLine + i));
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
    const PageLayout layout(document.settings(), paper);
    if (auto *printer = dynamic_cast<QPrinter *>(&device)) {
        printer->setFullPage(true);
        printer->setDocName(document.settings().documentName);
    }
    device.setPageLayout(QPageLayout(paper, toQt(document.settings().orientation),
                                     QMarginsF(0, 0, 0, 0)));

    const HeapPad pad;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QList<Sheet> sheets = document.sheets(layout.linesPerSheet());
    for (int i = 0; i < sheets.size(); ++i) {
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
