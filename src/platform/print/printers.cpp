/*
 * Sends a finished PrintDocument to a printer chosen by name. The virtual PDF printer asks for a
 * path through the installed dialogs and writes the file with PrintFile, a QSaveFile that writes
 * beside the target and replaces it only on commit. Any other name goes to the matching system
 * printer through QPrinter. Both paths report their failures to the user, so callers only see a
 * bool. The test hooks (room left on the disc, a callback before the file is placed) and the
 * printer chooser live in function-local statics, read each time a print file is opened or a
 * choice is asked for.
 */
#include "platform/print/printers.h"

#include "platform/print/pagelayout.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace Print {

namespace {

// Any name equal to the PDF printer's, ignoring case, counts as the virtual printer, so a system
// printer with that name is neither listed nor printed on.
bool isPdf(const QString &printerName)
{
    return printerName.compare(pdfPrinterName(), Qt::CaseInsensitive) == 0;
}

// Keeps only the letters, digits, blanks, '-', '_' and '.' of the whitespace-simplified text, then
// drops leading dots so the name is not a hidden file, '.' or '..'. For example "Plan: A/B" gives
// "Plan AB". When nothing is left, the fixed fallback name is used.
QString fileNamePart(const QString &text)
{
    QString name;
    for (QChar c : text.simplified()) {
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-')
            || c == QLatin1Char('_') || c == QLatin1Char('.'))
            name.append(c);
    }
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Stampa") : name;
}

bool printOnPdf(const PrintDocument &document)
{
    QString path = Ui::dialogs().saveFile(QStringLiteral("Salva la stampa in PDF"),
                                          proposedPdfPath(document.settings(),
                                                          QDateTime::currentDateTime()),
                                          QStringLiteral("Documenti PDF (*.pdf)"));
    // An empty path means the user cancelled: false, with no message.
    if (path.isEmpty())
        return false;
    // A name typed without a suffix gets ".pdf"; one with another suffix, such as "report.txt", is
    // kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1String(".pdf");
    // printToPdf leaves the chosen path as it was on failure, so the message only names it.
    if (!printToPdf(document, path)) {
        Ui::dialogs().message(QStringLiteral("Impossibile scrivere il file %1: la stampa non è "
                                             "stata salvata.")
                                  .arg(QDir::toNativeSeparators(path)),
                              QString(), Ui::Icon::Exclamation);
        return false;
    }
    Ui::dialogs().message(QStringLiteral("La stampa è stata salvata nel file %1.")
                              .arg(QDir::toNativeSeparators(path)),
                          QString(), Ui::Icon::Information);
    return true;
}

bool printOnSystemPrinter(const QString &printerName, const PrintDocument &document)
{
    // An unknown name gives a null QPrinterInfo and then, like an invalid QPrinter or a failed
    // render, the single failure message below.
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    bool printed = false;
    if (!info.isNull()) {
        QPrinter printer(info, QPrinter::HighResolution);
        // The paper is the printer's own default size, found again by name.
        printed = printer.isValid() && renderDocument(printer, document, paperOf(printerName));
    }
    if (!printed)
        Ui::dialogs().message(QStringLiteral("Impossibile stampare sulla stampante %1.")
                                  .arg(printerName),
                              QString(), Ui::Icon::Exclamation);
    return printed;
}

// The built-in choice: a list of the printers, run through the installed
// Dialogs like every modal window.
class ListPrinterChooser final : public PrinterChooser {
public:
    // The current printer is preselected; when it is not in the list, indexOf gives -1 and the
    // first entry is taken. Running the dialog through execModal lets an installed Dialogs answer
    // it. An empty list leaves the index at -1, so nothing is returned, as on a cancel.
    std::optional<QString> choose(const QStringList &printers, const QString &current) override
    {
        QDialog dialog(QApplication::activeWindow());
        dialog.setObjectName(QStringLiteral("PrinterChoice"));
        dialog.setWindowTitle(QStringLiteral("Stampante"));
        auto *list = new QComboBox(&dialog);
        list->setObjectName(QStringLiteral("Printers"));
        list->addItems(printers);
        list->setCurrentIndex(std::max(0, int(printers.indexOf(current))));
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Annulla"));
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("Stampa su:"), &dialog));
        layout->addWidget(list);
        layout->addWidget(buttons);
        if (Ui::dialogs().execModal(dialog) != QDialog::Accepted || list->currentIndex() < 0)
            return std::nullopt;
        return list->currentText();
    }
};

// The print file being written: a temporary file beside the target, put in
// its place only when whole. The room left to it is the tests' full disc.
class PrintFile final : public QSaveFile {
public:
    // The room is copied when the file is made, so a later setPrintFileRoom does not change a file
    // already being written.
    explicit PrintFile(const QString &path, std::optional<qint64> room)
        : QSaveFile(path), m_room(room)
    {
    }
    bool failed() const { return m_failed; }

protected:
    // With a room set, a write larger than what is left fails whole, and so does every later one.
    // With 100 bytes of room, writing 60 leaves 40; then writing 50 returns -1 and marks the file
    // failed. Without a room, only a short real write marks it.
    qint64 writeData(const char *data, qint64 length) override
    {
        if (m_room && (m_failed || length > *m_room)) {
            m_failed = true;
            return -1;
        }
        const qint64 written = QSaveFile::writeData(data, length);
        if (written != length)
            m_failed = true;
        // Only the bytes really written use up room.
        if (m_room && written > 0)
            *m_room -= written;
        return written;
    }

private:
    std::optional<qint64> m_room;
    bool m_failed = false;
};

// Function-local statics: made on first use and shared by every print.
std::optional<qint64> &printFileRoom()
{
    static std::optional<qint64> room;
    return room;
}

std::function<void(const QString &)> &beforePrintFilePlaced()
{
    static std::function<void(const QString &)> meanwhile;
    return meanwhile;
}

// Starts as the built-in list chooser; installPrinterChooser never leaves it empty.
std::unique_ptr<PrinterChooser> &installedChooser()
{
    static std::unique_ptr<PrinterChooser> chooser = std::make_unique<ListPrinterChooser>();
    return chooser;
}

} // namespace

QString pdfPrinterName()
{
    return QStringLiteral("PDF");
}

// System printers come in the order QPrinterInfo gives them, with the PDF printer always last, so
// the list is never empty.
QStringList availablePrinters()
{
    QStringList names;
    for (const QString &name : QPrinterInfo::availablePrinterNames()) {
        // The virtual printer keeps its name even where a system printer has it.
        if (!isPdf(name))
            names.append(name);
    }
    names.append(pdfPrinterName());
    return names;
}

QString defaultPrinter()
{
    const QString name = QPrinterInfo::defaultPrinterName();
    // With no default printer (an empty name) the PDF printer is used, so a default always exists.
    return name.isEmpty() || isPdf(name) ? pdfPrinterName() : name;
}

QPageSize paperOf(const QString &printerName)
{
    if (isPdf(printerName))
        return defaultPaper();
    // An unknown printer, or one reporting no default size, gives an invalid page size, which is
    // replaced by the program's default paper.
    const QPageSize paper = QPrinterInfo::printerInfo(printerName).defaultPageSize();
    return paper.isValid() ? paper : defaultPaper();
}

QString proposedPdfPath(const Settings &settings, const QDateTime &when)
{
    // Never the temporary folder every user shares: a print holds names, VAT
    // numbers and balances.
    QString folder = settings.tempFolder;
    // mkpath also makes any missing parent folders; when it cannot, the home folder is used
    // instead.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::homePath();
    const QString name = fileNamePart(settings.documentName) + QLatin1Char(' ')
                         + when.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")) + QLatin1String(".pdf");
    return QDir(folder).filePath(name);
}

bool printToPdf(const PrintDocument &document, const QString &path)
{
    // The room is read once, when the file is made.
    PrintFile file(path, printFileRoom());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // For its user alone, whatever a file it replaces allowed.
    bool rendered = file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (rendered) {
        QPdfWriter writer(&file);
        // The PDF is written at 1200 dpi and always on the default paper, never on a printer's.
        writer.setResolution(1200);
        writer.setTitle(document.settings().documentName);
        writer.setCreator(QStringLiteral("Ledrano"));
        rendered = renderDocument(writer, document, defaultPaper());
    }
    // The last of the document is still buffered: a disc that fills now
    // fails the flush, which commit() alone would not report. Uncommitted,
    // the temporary file goes with the object and path stays as it was.
    if (!rendered || file.failed() || !file.flush())
        return false;
    // The test callback, when installed, runs only after everything was written and flushed, right
    // before the rename.
    if (const auto &meanwhile = beforePrintFilePlaced())
        meanwhile(path);
    // Put in place by a rename, which fails (the temporary file then removed)
    // when path has become something a file cannot replace, such as a folder.
    return file.commit();
}

void setPrintFileRoom(std::optional<qint64> bytes)
{
    printFileRoom() = bytes;
}

void setBeforePrintFilePlaced(std::function<void(const QString &path)> meanwhile)
{
    beforePrintFilePlaced() = std::move(meanwhile);
}

bool printOn(const QString &printerName, const PrintDocument &document)
{
    // The choice rests on the name alone; the PDF name is matched ignoring case.
    if (isPdf(printerName))
        return printOnPdf(document);
    return printOnSystemPrinter(printerName, document);
}

PrinterChooser &printerChooser()
{
    // Never null: installPrinterChooser replaces a null chooser with the built-in one.
    return *installedChooser();
}

std::unique_ptr<PrinterChooser> installPrinterChooser(std::unique_ptr<PrinterChooser> chooser)
{
    // The previous chooser is handed back so a test can reinstall it when done; passing nullptr
    // restores the built-in list.
    std::unique_ptr<PrinterChooser> previous = std::move(installedChooser());
    installedChooser() = chooser ? std::move(chooser) : std::make_unique<ListPrinterChooser>();
    return previous;
}

} // namespace Print
