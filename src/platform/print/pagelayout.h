#pragma once

#include "platform/print/printdocument.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>

class QPainter;
class QPagedPaintDevice;

namespace Print {

// Room kept free at the right and bottom edge, where most printers cannot print.
inline constexpr double RightMarginMm = 5;
inline constexpr double BottomMarginMm = 5;

// Where a document's lines go on a sheet of paper, in points. Worked out once
// from device-independent font metrics, so the preview and every printer put
// the same lines on the same sheet.
//
// A line is never cut: when the widest line of a document does not fit
// between the margins, the whole document is set in a smaller size of its
// font, so that every line fits whole and the columns stay aligned.
class PageLayout {
public:
    // The layout of a document: its settings, in the font size its widest line allows.
    PageLayout(const PrintDocument &document, const QPageSize &paper);
    // The layout of the settings as they are, for a document not yet written.
    PageLayout(const Settings &settings, const QPageSize &paper);

    QSizeF paperSize() const { return m_paperSize; }
    QRectF textRect() const { return m_textRect; }
    qreal linePitch() const { return m_linePitch; }
    // From a line's top to its baseline.
    qreal ascent() const { return m_ascent; }
    int linesPerSheet() const { return m_linesPerSheet; }
    QFont font() const { return m_font; }
    // The width of text in this layout's font, in points.
    qreal advance(const QString &text) const;
    // Whether text fits between the margins whole.
    bool fits(const QString &text) const;

    // Paints one sheet onto a painter whose device is that sheet of paper,
    // at the device's own resolution. The one place that draws a page.
    void paintSheet(QPainter &painter, const PrintDocument &document, const Sheet &sheet) const;

private:
    void setFontSize(qreal points);
    qreal widestLine(const PrintDocument &document) const;

    QSizeF m_paperSize;
    QRectF m_textRect;
    QFont m_font;
    QFontMetricsF m_metrics;   // at ReferenceDpi
    qreal m_linePitch = 0;
    qreal m_ascent = 0;
    qreal m_charWidth = 0;     // fixed-pitch fonts only, else 0
    int m_linesPerSheet = 1;
};

// The paper a document is printed on when its printer has no say: A4.
QPageSize defaultPaper();

// Paints doc's sheets onto a paper device (a QPrinter or a QPdfWriter), from
// the paper's edge. False when the device cannot be opened.
bool renderDocument(QPagedPaintDevice &device, const PrintDocument &document,
                    const QPageSize &paper);

// One sheet as a white picture at dpi dots per inch.
QImage renderSheetImage(const PrintDocument &document, const PageLayout &layout,
                        const Sheet &sheet, qreal dpi);

} // namespace Print
