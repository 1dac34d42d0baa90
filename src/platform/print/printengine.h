#pragma once

#include "platform/print/pagelayout.h"
#include "platform/print/printdocument.h"
#include "platform/ui/busycursor.h"

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace Print {

// The engine every print of the program goes through: the one document being
// built, the printer it goes to and the preview window's remembered zoom.
class PrintEngine {
public:
    PrintEngine();
    ~PrintEngine();

    // Starts a new document in place of the previous one. With preview off the
    // document goes to the current printer as it ends.
    void beginDocument(const Settings &settings, bool preview);
    void printLine(const QString &text);
    void newPage();
    // Ends the document; with preview off prints it. True when it was printed.
    bool endDocument();
    // Ends the document without printing or showing it (an abandoned print).
    void closeDocument();
    // Shows the ended document in the preview window, modally. True when the
    // user printed it from there.
    bool showPreview();
    // Prints every sheet of the document on the current printer, or on printerName.
    bool printWholeDocument();
    bool printWholeDocumentOn(const QString &printerName);

    const PrintDocument &document() const { return m_document; }
    // The layout of the document on the current printer's paper, and its sheets.
    const PageLayout &layout();
    int sheetCount();

    QString currentPrinter() const { return m_printer; }
    void setCurrentPrinter(const QString &printerName);

    // The zoom the preview window opens with: read from the settings by the first
    // print after the window was last closed, kept until it closes again.
    double windowZoom() const { return m_windowZoom.value_or(DefaultZoom); }
    // The preview window is discarded; the next print reads the zoom afresh.
    void windowClosed() { m_windowZoom.reset(); }

private:
    void setBusy(bool busy);

    PrintDocument m_document;
    QString m_printer;
    std::optional<PageLayout> m_layout;
    std::optional<double> m_windowZoom;
    Ui::BusyCursor m_busyCursor{Ui::BusyCursor::Hidden};
};

// The program's one engine.
PrintEngine &engine();

// The print protocol, on engine(), in the order a print calls it.
void BeginPrintDocument(const Settings &settings, bool preview);
void PrintLine(const QString &text);
void NewPrintPage();
bool EndPrintDocument();
bool ShowPrintPreview();
bool PrintWholeDocument();

} // namespace Print
