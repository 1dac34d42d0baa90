#pragma once

#include "platform/print/printdocument.h"

#include <QDateTime>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace Print {

// The virtual printer that writes a PDF file; always present, so printing
// works on a machine without printers.
QString pdfPrinterName();

// The system's printers, then the PDF printer.
QStringList availablePrinters();
// The system's default printer, else the PDF printer.
QString defaultPrinter();
// The paper the printer takes by default; A4 for the PDF printer.
QPageSize paperOf(const QString &printerName);

// Where a PDF print is proposed: the settings' folder (made when missing; the
// user's home folder when there is none) and "<document name> <date and
// time>.pdf", with characters no file name may hold left out.
QString proposedPdfPath(const Settings &settings, const QDateTime &when);

// Writes the document to a PDF file at path, readable by its user only. The
// file is written beside path and put in its place only when whole: false,
// and path as it was, when any of it could not be written.
bool printToPdf(const PrintDocument &document, const QString &path);

// Tests: the print files written from now on fail as on a full disc once
// `bytes` have gone into them; nullopt puts writing back to normal.
void setPrintFileRoom(std::optional<qint64> bytes);
// Tests: `meanwhile(path)` runs each time a print file has been written whole,
// just before it is put in place at path (what another program may do there
// in between); an empty function puts printing back to normal.
void setBeforePrintFilePlaced(std::function<void(const QString &path)> meanwhile);

// Prints every sheet on the printer. The PDF printer asks where to save the
// file and tells where it went. False when the user cancelled or the printer
// failed; a failure is reported to the user.
bool printOn(const QString &printerName, const PrintDocument &document);

// The printer choice dialog; replaceable, so tests can answer it.
class PrinterChooser {
public:
    virtual ~PrinterChooser() = default;
    // The printer picked among printers, nothing when the user cancels.
    virtual std::optional<QString> choose(const QStringList &printers, const QString &current) = 0;
};

PrinterChooser &printerChooser();
// Installs chooser, returning the previous one (nullptr: the built-in one).
std::unique_ptr<PrinterChooser> installPrinterChooser(std::unique_ptr<PrinterChooser> chooser);

} // namespace Print
