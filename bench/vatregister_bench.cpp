// A full year's sales VAT register printed to PDF, month after month, as a
// bookkeeper does from "Stampa registro iva vendite": 20,000 invoices of two
// VAT codes each. Timed alternately with its limit, the same lines drawn
// straight onto a QPdfWriter, and reported as the two medians and their ratio.
#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/parameters.h"
#include "core/records/accountrecord.h"
#include "core/records/vatrecords.h"
#include "core/registration.h"
#include "core/session.h"
#include "core/setup.h"
#include "platform/print/printengine.h"
#include "platform/print/printers.h"
#include "platform/ui/dialogs.h"
#include "vatregisters/registerprint.h"

#include "benchcompany.h"
#include "sidebyside.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Invoices = 20000;
constexpr int Customers = 200;
constexpr int Rounds = 5;

// A 2024 company whose sales register holds Invoices invoices spread over the
// year, each with a 22% and a 10% record, written in one transaction.
struct RegisterFixture {
    QTemporaryDir dir;
    Session session;

    RegisterFixture()
    {
        Bench::OpenCompany(session, dir);
        Bench::PrepareForPrinting(session);
        OpenDataFile(session, session.vatCodeFile, QStringLiteral("civa"), 0);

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
        for (int n = 1; n <= Invoices; ++n) {
            const QDate date = first.addDays((n - 1) * 366 / Invoices);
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
};

// The program: the twelve months of register 1 printed to PDF.
double printYear(RegisterFixture &fixture, Bench::QuietDialogs &dialogs,
                 QList<QList<QStringList>> &pagesOut, int &rows)
{
    QElapsedTimer clock;
    clock.start();
    pagesOut.clear();
    rows = 0;
    for (int month = 1; month <= 12; ++month) {
        dialogs.pdfPath = fixture.dir.filePath(QStringLiteral("registro%1.pdf").arg(month));
        VatRegisters::RegisterPrintOptions options;
        options.month = month;
        options.headingText = VatRegisters::RegisterHeading(VatRegisters::RegisterKind::Sales,
                                                            month, fixture.session.workingYear);
        options.sheetNumbering = true;
        options.sheetNumberWithYear = true;
        options.firstSheetNumber = 1;
        const VatRegisters::RegisterPrintOutcome outcome = VatRegisters::PrintVatRegister(
            fixture.session, VatRegisters::RegisterKind::Sales, options);
        if (!outcome.printed)
            std::fprintf(stderr, "month %d not printed\n", month);
        rows += outcome.rowsPrinted;
        pagesOut.append(Print::engine().document().pages());
    }
    return clock.nsecsElapsed() / 1e6;
}

// The limit: the same lines of the same twelve documents drawn straight onto
// a QPdfWriter in the same font, one page after another.
double drawYear(RegisterFixture &fixture, const QList<QList<QStringList>> &documents,
                const Print::Settings &settings)
{
    QElapsedTimer clock;
    clock.start();
    int month = 0;
    for (const QList<QStringList> &pages : documents) {
        QPdfWriter writer(fixture.dir.filePath(QStringLiteral("limite%1.pdf").arg(++month)));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(settings.leftMarginMm, settings.topMarginMm, 0, 0),
                                         QPageLayout::Millimeter));
        QPainter painter(&writer);
        QFont font(settings.fontName);
        font.setPointSizeF(settings.fontSize);
        painter.setFont(font);
        const QFontMetricsF metrics(font, &writer);
        bool firstPage = true;
        for (const QStringList &page : pages) {
            if (!firstPage)
                writer.newPage();
            firstPage = false;
            double y = metrics.ascent();
            for (const QString &line : page) {
                painter.drawText(QPointF(0, y), line);
                y += metrics.lineSpacing();
            }
        }
    }
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto dialogs = std::make_unique<Bench::QuietDialogs>();
    Bench::QuietDialogs *installed = dialogs.get();
    auto previous = Ui::installDialogs(std::move(dialogs));
    Print::engine().setCurrentPrinter(Print::pdfPrinterName());

    QElapsedTimer setUp;
    setUp.start();
    RegisterFixture fixture;
    std::printf("fixture: %d invoices, %d records, %.0f ms\n", Invoices, 2 * Invoices,
                setUp.nsecsElapsed() / 1e6);
    const Print::Settings settings = Print::normalized(PrintEngineSettings(fixture.session, QString()));

    std::vector<double> program;
    std::vector<double> limit;
    QList<QList<QStringList>> documents;
    int rows = 0;
    for (int round = 0; round < Rounds; ++round) {
        program.push_back(printYear(fixture, *installed, documents, rows));
        limit.push_back(drawYear(fixture, documents, settings));
        std::printf("round %d: register %.0f ms, QPdfWriter %.0f ms\n", round + 1,
                    program.back(), limit.back());
    }
    int pages = 0;
    for (const auto &document : documents)
        pages += document.size();
    const double p = Bench::median(program);
    const double l = Bench::median(limit);
    std::printf("sales register, 12 months, %d rows, %d pages\n", rows, pages);
    std::printf("median register to PDF: %.0f ms\nmedian QPdfWriter limit: %.0f ms\nratio: %.2f\n",
                p, l, p / l);
    // The line of bench/run-all.sh's table.
    constexpr double Aim = 1.5;
    std::printf("%-28s %10s %10s  ratio %.2f  aim %.2f\n", "sales VAT register PDF",
                Bench::formatted(p).constData(), Bench::formatted(l).constData(), p / l, Aim);
    Ui::installDialogs(std::move(previous));
    return p / l <= Aim ? 0 : 1;
}
