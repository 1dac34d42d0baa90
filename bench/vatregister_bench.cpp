// A year's sales VAT register printed to PDF, month after month, as a
// bookkeeper does from "Stampa registro iva vendite", at 1,000 and at 40,000
// records (two VAT codes an invoice). Its limit draws the same lines of the
// same twelve documents straight onto a QPdfWriter, in the same font at the
// same places, under the same allocator setting, into files written whole as
// the program writes its prints; each side runs in processes of its own,
// alternately, so neither inherits what the other did to the process. A last line times December's records read from the 40,000-record
// year against the same records read from a file holding December alone.
#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/records/accountrecord.h"
#include "core/records/vatrecords.h"
#include "core/registration.h"
#include "core/session.h"
#include "core/vatregisterreading.h"
#include "platform/os/heap.h"
#include "platform/print/pagelayout.h"
#include "platform/print/printengine.h"
#include "platform/print/printers.h"
#include "platform/ui/dialogs.h"
#include "vatregisters/registerprint.h"

#include "benchcompany.h"
#include "sidebyside.h"

#include <QApplication>
#include <QDataStream>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Customers = 200;
constexpr int Iterations = 3;

QString documentsFile(const QString &folder)
{
    return folder + QStringLiteral("documents.bin");
}

// The customers and `invoices` invoices spread over the year, each with a 22%
// and a 10% record, written in one transaction; `onlyMonth` (1..12) keeps
// only that month's invoices, numbered as in the whole year.
void writeYear(Session &session, int invoices, int onlyMonth = 0)
{
    FileTransaction fill(session);
    for (int c = 0; c < Customers; ++c) {
        AccountRecord account = AccountRecord::fields().blank();
        account.description = QStringLiteral("Cliente di prova n. %1").arg(c + 1);
        account.kind = QString(AccountKind::Customer);
        fill.insert(session.accountFile, QStringLiteral("%1").arg(1000 + c, 5, 10, QLatin1Char('0')),
                    account, 0);
    }
    Isam::File *sales = fill.open(QStringLiteral("iv"), 0);
    const QDate first(2024, 1, 1);
    qint32 key = 0;
    for (int n = 1; n <= invoices; ++n) {
        const QDate date = first.addDays((n - 1) * 366 / invoices);
        if (onlyMonth != 0 && date.month() != onlyMonth)
            continue;
        const double taxable = 100 + (n % 997) * 3.17;
        for (const auto &[code, rate] : {std::pair{"22", 22.0}, std::pair{"10", 10.0}}) {
            SalesVatRecord r;
            r.month = date.toString(QStringLiteral("MM"));
            r.documentNumber = VatDocumentNumber(QString::number(n));
            r.documentDate = date.toString(QStringLiteral("dd/MM/yyyy"));
            r.customerCode = QStringLiteral("%1").arg(1000 + n % Customers, 5, 10, QLatin1Char('0'));
            r.taxable = rate == 22 ? taxable : taxable / 2;
            r.vatCode = QLatin1String(code);
            r.rateText = QStringLiteral(" %1").arg(rate);
            r.vat = qRound(r.taxable * rate) / 100.0;
            r.registerNumber = QStringLiteral("1");
            r.registerDocumentKey = RegisterDocumentKey(QStringLiteral("1"), QString::number(n));
            r.registrationDate = r.documentDate;
            fill.insert(*sales, VatRecordKey(++key), r, 0);
        }
    }
    if (!fill.commit(0))
        std::fprintf(stderr, "fixture not written\n");
}

// The company of a folder set up by Bench::OpenCompany, opened as the program does.
void openCompany(Session &session, const QString &folder)
{
    Bench::OpenExistingCompany(session, folder);
    Bench::PrepareForPrinting(session);
    OpenDataFile(session, session.vatCodeFile, QStringLiteral("civa"), 0);
}

// The program: the twelve months of register 1 printed to PDF; the pages of
// each month's document kept in `documents` when asked.
void printYear(Session &session, Bench::QuietDialogs &dialogs,
               QList<QList<QStringList>> *documents = nullptr)
{
    for (int month = 1; month <= 12; ++month) {
        dialogs.pdfPath = session.programFolder + QStringLiteral("registro%1.pdf").arg(month);
        VatRegisters::RegisterPrintOptions options;
        options.month = month;
        options.headingText = VatRegisters::RegisterHeading(VatRegisters::RegisterKind::Sales,
                                                            month, session.workingYear);
        options.sheetNumbering = true;
        options.sheetNumberWithYear = true;
        options.firstSheetNumber = 1;
        if (!VatRegisters::PrintVatRegister(session, VatRegisters::RegisterKind::Sales, options).printed)
            std::fprintf(stderr, "month %d not printed\n", month);
        if (documents)
            documents->append(Print::engine().document().pages());
    }
}

// What the limit draws: each document's sheets, in the layout the program
// works out for it, prepared before the clock starts.
struct Drawing {
    Print::PrintDocument document;
    QList<Print::Sheet> sheets;
    QFont font;
    QRectF textRect;
    qreal linePitch = 0;
    qreal ascent = 0;
};

QList<Drawing> drawingsOf(const QList<QList<QStringList>> &documents, const Print::Settings &settings)
{
    QList<Drawing> drawings;
    for (const QList<QStringList> &pages : documents) {
        Drawing drawing;
        drawing.document.begin(settings, true);
        for (int p = 0; p < pages.size(); ++p) {
            if (p > 0)
                drawing.document.newPage();
            for (const QString &line : pages[p])
                drawing.document.addLine(line);
        }
        drawing.document.end();
        const Print::PageLayout layout(drawing.document, Print::defaultPaper());
        drawing.sheets = drawing.document.sheets(layout.linesPerSheet());
        drawing.font = layout.font();
        drawing.textRect = layout.textRect();
        drawing.linePitch = layout.linePitch();
        drawing.ascent = layout.ascent();
        drawings.append(std::move(drawing));
    }
    return drawings;
}

// The limit: the same lines at the same places in the same font, straight
// onto a QPdfWriter, under the allocator setting the program prints with,
// each file put in place only when whole.
void drawYear(const QList<Drawing> &drawings, const QString &folder)
{
    Os::SteadyHeap();
    int month = 0;
    for (const Drawing &drawing : drawings) {
        QSaveFile file(folder + QStringLiteral("limite%1.pdf").arg(++month));
        if (!file.open(QIODevice::WriteOnly))
            return;
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setTitle(drawing.document.settings().documentName);
        writer.setCreator(QStringLiteral("Ledrano"));
        writer.setPageLayout(QPageLayout(Print::defaultPaper(), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        painter.setFont(drawing.font);
        const qreal sx = writer.logicalDpiX() / 72.0;
        const qreal sy = writer.logicalDpiY() / 72.0;
        for (int s = 0; s < drawing.sheets.size(); ++s) {
            if (s > 0)
                writer.newPage();
            const Print::Sheet &sheet = drawing.sheets[s];
            const QStringList &lines = drawing.document.page(sheet.page);
            for (int i = 0; i < sheet.lineCount; ++i) {
                const QString &text = lines.at(sheet.firstLine + i);
                if (text.trimmed().isEmpty())
                    continue;
                const qreal baseline = drawing.textRect.top() + i * drawing.linePitch + drawing.ascent;
                painter.drawText(QPointF(drawing.textRect.left() * sx, baseline * sy), text);
            }
        }
        painter.end();
        file.commit();
    }
}

int runSide(const QByteArray &side, Bench::QuietDialogs &dialogs)
{
    const QString folder = qEnvironmentVariable("BENCH_FOLDER");
    Session session;
    openCompany(session, folder);
    const int iterations = qEnvironmentVariableIntValue("BENCH_ITERATIONS") > 0
                               ? qEnvironmentVariableIntValue("BENCH_ITERATIONS")
                               : Iterations;
    if (side == "program") {
        Bench::sideSamples(iterations, [&] { printYear(session, dialogs); });
        return 0;
    }
    QFile file(documentsFile(folder));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QDataStream in(&file);
    QList<QList<QStringList>> documents;
    in >> documents;
    const QList<Drawing> drawings =
        drawingsOf(documents, Print::normalized(StartPrint(session, QStringLiteral("Registro iva vendite"))));
    Bench::sideSamples(iterations, [&] { drawYear(drawings, folder); });
    return 0;
}

// The year's documents, printed once by this process, kept for the limit.
bool keepDocuments(Session &session, Bench::QuietDialogs &dialogs)
{
    QList<QList<QStringList>> documents;
    printYear(session, dialogs, &documents);
    QFile file(documentsFile(session.programFolder));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out << documents;
    return true;
}

// December of register 1 read from the year against from December alone.
bool decemberRead(Session &year)
{
    QTemporaryDir dir;
    Session alone;
    Bench::OpenCompany(alone, dir);
    writeYear(alone, 20000, 12);
    const VatRegisterReading::Selection december{QStringLiteral("1"), {QStringLiteral("12")}};
    const auto read = [](Session &session, const VatRegisterReading::Selection &selection) {
        if (VatRegisterReading::ReadSales(session, selection).records.isEmpty())
            std::fprintf(stderr, "December not read\n");
    };
    return Bench::run({"December of 40k / alone", 1.5, 31, [&] { read(year, december); },
                       [&] { read(alone, december); }});
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto quiet = std::make_unique<Bench::QuietDialogs>();
    Bench::QuietDialogs &dialogs = *quiet;
    auto previous = Ui::installDialogs(std::move(quiet));
    Print::engine().setCurrentPrinter(Print::pdfPrinterName());
    const QByteArray side = Bench::sideAsked();
    if (!side.isEmpty())
        return runSide(side, dialogs);

    constexpr double Aim = 1.3;
    struct Size {
        int invoices;
        const char *name;
    };
    const Size sizes[] = {{500, "sales VAT register PDF 1k"}, {20000, "sales VAT register PDF 40k"}};
    bool withinAims = true;
    for (const Size &size : sizes) {
        QTemporaryDir dir;
        // For a profiler: BENCH_SIDE=program BENCH_FOLDER=<the folder> runs one side on it.
        if (qEnvironmentVariableIsSet("BENCH_KEEP")) {
            dir.setAutoRemove(false);
            std::fprintf(stderr, "kept %s\n", qPrintable(dir.path()));
        }
        Session session;
        Bench::OpenCompany(session, dir);
        Bench::PrepareForPrinting(session);
        OpenDataFile(session, session.vatCodeFile, QStringLiteral("civa"), 0);
        writeYear(session, size.invoices);
        if (!keepDocuments(session, dialogs))
            return 2;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BENCH_FOLDER"), session.programFolder);
        const std::optional<Bench::Outcome> outcome = Bench::runApart({size.name, Aim, 4, environment});
        if (!outcome)
            return 2;
        withinAims = withinAims && outcome->ratio() <= Aim;
        if (size.invoices == 20000)
            withinAims = decemberRead(session) && withinAims;
    }
    Ui::installDialogs(std::move(previous));
    return withinAims ? 0 : 1;
}
