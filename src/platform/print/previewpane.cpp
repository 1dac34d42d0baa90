/*
 * Shows one sheet of a print document as a picture in a scroll area. The picture is redrawn from
 * the document's layout whenever the document, the page or the zoom changes. setDocument must come
 * first, and the pane keeps only a pointer, so the document has to outlive it.
 */
#include "platform/print/previewpane.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

namespace Print {

namespace {

qreal screenDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96;
}

} // namespace

PreviewPane::PreviewPane(QWidget *parent)
    : QScrollArea(parent)
    , m_paper(new QLabel)
{
    m_paper->setFrameShape(QFrame::Box);
    setWidget(m_paper);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
}

void PreviewPane::setDocument(const PrintDocument &document, const PageLayout &layout)
{
    m_document = &document;
    m_layout = layout;
    m_sheets = document.sheets(layout.linesPerSheet());
    m_page = 1;
    redraw();
    Q_EMIT pagesChanged(pageCount());
}

void PreviewPane::setPreviewPage(int page)
{
    // Held within 1 to pageCount, and at 1 when there are no sheets.
    page = std::clamp(page, 1, std::max(1, pageCount()));
    if (page == m_page)
        return;
    m_page = page;
    redraw();
}

void PreviewPane::setZoom(double zoom)
{
    zoom = clampZoom(zoom);
    if (zoom != m_zoom) {
        m_zoom = zoom;
        redraw();
    }
    // Reported even when held at a bound, so the zoom label shows where it stopped.
    Q_EMIT zoomChanged(m_zoom);
}

void PreviewPane::redraw()
{
    if (!m_document || !m_layout || m_sheets.isEmpty())
        return;
    m_image = renderSheetImage(*m_document, *m_layout, m_sheets.at(m_page - 1),
                               screenDpi() * m_zoom / 100.0);
    m_paper->setPixmap(QPixmap::fromImage(m_image));
    m_paper->resize(m_paper->sizeHint());
}

} // namespace Print
