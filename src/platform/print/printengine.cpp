/*
 * Holds the document being printed, the chosen printer and a layout cached for that printer's
 * paper, and routes each print through them. A print runs beginDocument, then lines and page
 * breaks, then either endDocument to print or showPreview to open the preview window. The free
 * functions forward to one engine created on first use. A busy cursor shows from beginDocument
 * until the document is ended or closed.
 */
#include "platform/print/printengine.h"

#include "platform/print/ANTEP.h"
#include "platform/print/printers.h"
#include "platform/ui/dialogs.h"

#include <QApplication>

namespace Print {

PrintEngine::PrintEngine()
    : m_printer(defaultPrinter())
{
}

PrintEngine::~PrintEngine()
{
    setBusy(false);
}

void PrintEngine::beginDocument(const Settings &settings, bool preview)
{
    setBusy(true);
    m_document.begin(settings, preview);
    m_layout.reset();
    if (!m_windowZoom)
        m_windowZoom = zoomFromText(m_document.settings().previewZoom);
}

void PrintEngine::printLine(const QString &text)
{
    m_document.addLine(text);
}

void PrintEngine::newPage()
{
    m_document.newPage();
}

bool PrintEngine::endDocument()
{
    const bool wasOpen = m_document.isOpen();
    m_document.end();
    setBusy(false);
    // A preview document is kept for the window, and an already ended one is not sent, so both
    // return false.
    if (!wasOpen || m_document.preview())
        return false;
    return printWholeDocument();
}

void PrintEngine::closeDocument()
{
    m_document.end();
    setBusy(false);
}

bool PrintEngine::showPreview()
{
    // A document that was not ended is shown as it stands, not printed.
    m_document.end();
    setBusy(false);
    bool printed = false;
    {
        ANTEP window(*this, QApplication::activeWindow());
        Ui::dialogs().execModal(window);
        printed = window.printed();
    }
    windowClosed();
    return printed;
}

bool PrintEngine::printWholeDocument()
{
    return printWholeDocumentOn(m_printer);
}

bool PrintEngine::printWholeDocumentOn(const QString &printerName)
{
    // A document never begun has no pages and goes to no printer.
    if (m_document.pageCount() == 0)
        return false;
    return printOn(printerName, m_document);
}

const PageLayout &PrintEngine::layout()
{
    // Built on first use and dropped when a document begins or the printer changes, since both can
    // change the font and the lines per sheet.
    if (!m_layout)
        m_layout.emplace(m_document, paperOf(m_printer));
    return *m_layout;
}

int PrintEngine::sheetCount()
{
    return int(m_document.sheets(layout().linesPerSheet()).size());
}

void PrintEngine::setCurrentPrinter(const QString &printerName)
{
    m_printer = printerName;
    m_layout.reset();
}

void PrintEngine::setBusy(bool busy)
{
    if (busy)
        m_busyCursor.show();
    else
        m_busyCursor.release();
}

PrintEngine &engine()
{
    static PrintEngine instance;
    return instance;
}

void BeginPrintDocument(const Settings &settings, bool preview)
{
    engine().beginDocument(settings, preview);
}

void PrintLine(const QString &text)
{
    engine().printLine(text);
}

void NewPrintPage()
{
    engine().newPage();
}

bool EndPrintDocument()
{
    return engine().endDocument();
}

bool ShowPrintPreview()
{
    return engine().showPreview();
}

bool PrintWholeDocument()
{
    return engine().printWholeDocument();
}

} // namespace Print
