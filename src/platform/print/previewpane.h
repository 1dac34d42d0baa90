#pragma once

#include "platform/print/pagelayout.h"
#include "platform/print/printdocument.h"

#include <QList>
#include <QScrollArea>

#include <optional>

class QLabel;

namespace Print {

// Shows one sheet of a document at a zoom, laid out exactly as it prints.
class PreviewPane : public QScrollArea {
    Q_OBJECT
public:
    explicit PreviewPane(QWidget *parent = nullptr);

    void setDocument(const PrintDocument &document, const PageLayout &layout);

    int pageCount() const { return int(m_sheets.size()); }
    // The sheet shown, from 1.
    int previewPage() const { return m_page; }
    void setPreviewPage(int page);

    double zoom() const { return m_zoom; }
    // Any zoom is accepted; it is held within MinimumZoom-MaximumZoom.
    void setZoom(double zoom);

    // The picture of the sheet shown, as last drawn.
    QImage shownImage() const { return m_image; }

Q_SIGNALS:
    void pagesChanged(int count);
    void zoomChanged(double zoom);

private:
    void redraw();

    const PrintDocument *m_document = nullptr;
    std::optional<PageLayout> m_layout;
    QList<Sheet> m_sheets;
    QLabel *m_paper;
    QImage m_image;
    double m_zoom = DefaultZoom;
    int m_page = 1;
};

} // namespace Print
