// The official journal book of a year's journal, printed to PDF: what a
// bookkeeper waits for after "OK" in "Stampa giornale di contabilità".
#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/parameters.h"
#include "core/records/journalrecords.h"
#include "core/session.h"
#include "core/setup.h"
#include "journal/journalbook.h"
#include "platform/print/printengine.h"
#include "platform/print/printers.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int JournalLines = 100000;

// Answers the PDF printer's file question and keeps every box quiet.
class BenchDialogs final : public Ui::Dialogs {
public:
    QString pdfPath;
    void message(const QString &, const QString &, Ui::Icon) override {}
    Ui::Answer ask(const QString &, const QString &, Ui::Buttons, Ui::Answer answer, Ui::Icon) override
    {
        return answer;
    }
    void beep() override {}
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &) override { return pdfPath; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    QColor chooseColor(const QColor &) override { return {}; }
    int execModal(QDialog &) override { return 0; }
};

// A program folder whose 2024 journal holds JournalLines lines, two per
// registration, spread over the working days of the year.
struct BookFixture {
    QTemporaryDir dir;
    Session session;

    BookFixture()
    {
        session.programFolder = dir.path() + QLatin1Char('/');
        SetUpProgramFolder(session.programFolder, 2024);
        // The book prints with the settings a fresh installation stores.
        ReadParameters(session);
        ApplyParametersAtStartup(session);
        session.companyCode = QStringLiteral("AB");
        session.workingYear = QStringLiteral("2024");
        session.company.name = QStringLiteral("Azienda di prova S.r.l.");
        session.company.address = QStringLiteral("Via Roma 1");
        session.company.city = QStringLiteral("37100 Verona");
        session.company.vatNumber = QStringLiteral("01234567897");
        session.accountFile.open(DataFileName(session, QStringLiteral("pc")));
        session.counterFile.open(DataFileName(session, QStringLiteral("pr")));

        Isam::File journal;
        OpenJournalFile(session, journal);
        const QDate first(2024, 1, 2);
        const int registrations = JournalLines / 2;
        for (int r = 0; r < registrations; ++r) {
            JournalRegistration registration;
            registration.kind = QString(EntryKind::GenericEntry);
            registration.registrationNumber = 2 * r + 1;
            registration.registrationDate = first.addDays(r * 360 / registrations);
            registration.documentNumber = QString::number(r % 999 + 1);
            const double amount = 10 + (r % 5000) * 1.37;
            const QString text = QStringLiteral("Movimento di prova n. %1").arg(r + 1);
            WriteRecord(journal, JournalLineKey(2 * r + 1),
                        JournalLine(registration, QStringLiteral("00010"), amount, 0, text),
                        Isam::PutMode::Insert);
            WriteRecord(journal, JournalLineKey(2 * r + 2),
                        JournalLine(registration, QStringLiteral("00009"), 0, amount, text),
                        Isam::PutMode::Insert);
        }
        journal.flush();
        CloseJournalFile(session, journal);
    }
};

void BM_JournalBookToPdf(benchmark::State &state)
{
    static BookFixture fixture;
    auto dialogs = std::make_unique<BenchDialogs>();
    dialogs->pdfPath = fixture.dir.filePath(QStringLiteral("giornale.pdf"));
    BenchDialogs *installed = dialogs.get();
    auto previous = Ui::installDialogs(std::move(dialogs));
    Print::engine().setCurrentPrinter(Print::pdfPrinterName());

    Journal::JournalBookOptions options;
    options.startYmd = QStringLiteral("20240101");
    options.endYmd = QStringLiteral("20241231");
    options.pageNumbering = Journal::PageNumbering::YearAndPage;
    Journal::JournalBookOutcome outcome;
    for (auto _ : state) {
        outcome = Journal::PrintJournalBook(fixture.session, options);
        if (!outcome.printed)
            state.SkipWithError("PDF not written");
    }
    state.counters["lines"] = outcome.linesPrinted;
    state.counters["pages"] = outcome.lastPageNumber;
    state.counters["MB"] = QFileInfo(installed->pdfPath).size() / 1e6;
    Ui::installDialogs(std::move(previous));
}
BENCHMARK(BM_JournalBookToPdf)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same book built for the preview only (the preview window is not shown):
// the journal scan and the lines, without the PDF.
void BM_JournalBookDocument(benchmark::State &state)
{
    static BookFixture fixture;
    auto previous = Ui::installDialogs(std::make_unique<BenchDialogs>());
    Journal::JournalBookOptions options;
    options.startYmd = QStringLiteral("20240101");
    options.endYmd = QStringLiteral("20241231");
    options.preview = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(Journal::PrintJournalBook(fixture.session, options));
    state.counters["pages"] = Print::engine().document().pageCount();
    Ui::installDialogs(std::move(previous));
}
BENCHMARK(BM_JournalBookDocument)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
