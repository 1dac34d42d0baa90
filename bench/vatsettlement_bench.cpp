// The fourth-quarter VAT settlement of a year of sales, half as many
// purchases and 366 days of receipts: what a bookkeeper waits for after "OK"
// in "Liquidazione Iva" (the quarter's records of the three registers and the
// deferred-VAT memory read, totalled by code, the lines of the print made).
// Beside it the limit: plain SQLite reading the same records - the VAT code
// table and the balances carried, the quarter's purchases and receipts, the
// quarter's sales in key order with the invoice of the record before each,
// the whole deferred-VAT memory - and summing them by code, its connections
// kept from one settlement to the next as the program keeps its own. Each side runs in processes of its own, alternately, at
// 2,000, 20,000 and 200,000 sales; the last line is how the ratio grows from
// the smallest year to the largest.
#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/memories.h"
#include "core/session.h"
#include "platform/os/heap.h"
#include "platform/ui/dialogs.h"
#include "vatsettlement/settlementrun.h"

#include "benchcompany.h"
#include "sidebyside.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <unordered_map>

namespace {

constexpr int ReceiptDays = 366;  // 2024 is a leap year: every day of it
const char *const Codes[] = {"22", "10", "4", "ES"};
const double Rates[] = {22, 10, 4, 0};

// A year of `sales` sales, sales / 2 purchases and the receipts, written in
// one transaction into the company of `session`.
void writeYear(Session &session, int sales)
{
    session.vatCodeFile.open(session.programFolder + QStringLiteral("civa"));
    Isam::File ia, iv, ic, is;
    OpenPurchaseVatFile(session, ia);
    OpenSalesVatFile(session, iv);
    OpenReceiptsVatFile(session, ic);
    OpenDeferredVatFile(session, is);
    Isam::Transaction filling;
    for (Isam::File *f : {&ia, &iv, &ic, &is})
        filling.enlist(*f);
    const QDate first(2024, 1, 1);
    const int purchases = sales / 2;
    for (int n = 0; n < purchases; ++n) {
        const QDate date = first.addDays(qint64(n) * 366 / purchases);
        PurchaseVatRecord r = PurchaseVatRecord::fields().blank();
        r.month = VatMonth(date);
        r.vatCode = QString::fromLatin1(Codes[n % 4]);
        r.taxable = 100 + n % 900;
        r.vat = r.taxable * Rates[n % 4] / 100;
        r.documentDate = date.toString(QStringLiteral("dd/MM/yyyy"));
        WriteRecord(ia, VatRecordKey(n + 1), r, Isam::PutMode::Insert);
    }
    int deferred = 0;
    for (int n = 0; n < sales; ++n) {
        const QDate date = first.addDays(qint64(n) * 366 / sales);
        SalesVatRecord r = SalesVatRecord::fields().blank();
        r.month = VatMonth(date);
        r.registerNumber = QStringLiteral("1");
        r.documentNumber = VatDocumentNumber(QString::number(n + 1));
        r.documentDate = date.toString(QStringLiteral("dd/MM/yyyy"));
        r.registerDocumentKey = RegisterDocumentKey(r.registerNumber, r.documentNumber);
        r.vatCode = QString::fromLatin1(Codes[n % 3]);
        r.taxable = 50 + n % 2000;
        r.vat = r.taxable * Rates[n % 3] / 100;
        WriteRecord(iv, VatRecordKey(n + 1), r, Isam::PutMode::Insert);
        if (n % 10 == 0) {  // one invoice in ten with deferred VAT
            DeferredVatRecord d = DeferredVatRecord::fields().blank();
            d.documentKey = DeferredVatDocumentKey(r.registerNumber, r.documentNumber, date);
            d.collectionDate = n % 20 == 0 ? date.addDays(60).toString(QStringLiteral("yyyyMMdd"))
                                           : QString();
            d.taxable = r.taxable;
            d.vat = r.vat;
            WriteRecord(is, VatRecordKey(++deferred), d, Isam::PutMode::Insert);
        }
    }
    for (int day = 0; day < ReceiptDays; ++day) {
        const QDate date = first.addDays(day);
        for (int c = 0; c < 2; ++c) {
            ReceiptsVatRecord r = ReceiptsVatRecord::fields().blank();
            r.month = VatMonth(date);
            r.documentDate = date.toString(QStringLiteral("yyyyMMdd"));
            r.vatCode = QString::fromLatin1(Codes[c]);
            r.taxable = 800 + day;
            r.vat = r.taxable * Rates[c] / 100;
            WriteRecord(ic, VatRecordKey(2 * day + c + 1), r, Isam::PutMode::Insert);
        }
    }
    if (filling.commit() != Isam::StatusOk)
        std::fprintf(stderr, "fixture not written\n");
}

// The company of a folder written by writeYear(), as the program opens it.
void openCompany(Session &session, const QString &folder)
{
    Bench::OpenExistingCompany(session, folder);
    session.vatCodeFile.open(session.programFolder + QStringLiteral("civa"));
    session.parameters.minimumVatPayable = 25.82;
}

void settle(Session &session)
{
    VatSettlement::SettlementOptions o;
    o.kind = VatSettlement::PeriodKind::Quarterly;
    o.quarter = 4;
    const VatSettlement::Computation c = VatSettlement::ComputeSettlement(session, o);
    if (!c.settlement)
        std::fprintf(stderr, "settlement failed\n");
    else
        (void)VatSettlement::SettlementLines(*c.settlement, {});
}

struct Sums {
    double taxable = 0;
    double vat = 0;
};
using CodeSums = std::unordered_map<std::string, Sums>;

std::string text(sqlite3_stmt *statement, int column)
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return bytes ? std::string(bytes, size_t(sqlite3_column_bytes(statement, column))) : std::string();
}

// Runs `sql` on the data file `baseName`, handing each row to `row`. Like
// the program, which keeps its connections and their statements for the
// next settlement, the limit opens each file and prepares each query once
// per process: both sides pay the same fixed cost.
template <class Row>
void query(const QString &baseName, const char *sql, Row row)
{
    struct Kept {
        sqlite3 *db = nullptr;
        std::unordered_map<std::string, sqlite3_stmt *> statements;
    };
    static std::unordered_map<std::string, Kept> files;
    const QByteArray path = Isam::diskFileName(baseName, QStringLiteral(".ISD")).toLocal8Bit();
    Kept &file = files[path.toStdString()];
    if (!file.db)
        sqlite3_open_v2(path.constData(), &file.db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *&statement = file.statements[sql];
    if (!statement && sqlite3_prepare_v2(file.db, sql, -1, &statement, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(file.db));
    while (sqlite3_step(statement) == SQLITE_ROW)
        row(statement);
    sqlite3_reset(statement);
}

// The same on the file `code` of the company.
template <class Row>
void query(const Session &session, const char *code, const char *sql, Row row)
{
    query(DataFileName(session, QString::fromLatin1(code)), sql, row);
}

void addRow(CodeSums &sums, sqlite3_stmt *statement)
{
    Sums &code = sums[text(statement, 0)];
    code.taxable += sqlite3_column_double(statement, 1);
    code.vat += sqlite3_column_double(statement, 2);
}

// The limit: the same records read and summed by code with plain SQLite.
void readSameRecords(const Session &session)
{
    // The 25 rows of the VAT code table and the balances carried, as the
    // program reads them before the registers.
    int codeRows = 0;
    query(session.programFolder + QStringLiteral("civa"),
          "SELECT * FROM records WHERE pk IN ('0','01','02','03','04','05','06','07','08','09','10',"
          "'11','12','13','14','15','16','17','18','19','20','21','22','23','24')",
          [&](sqlite3_stmt *) { ++codeRows; });
    query(session, "si", "SELECT * FROM records WHERE pk = '1'", [](sqlite3_stmt *) {});
    CodeSums purchases, sales, receipts;
    query(session, "ia", "SELECT f7, f6, f9 FROM records WHERE f1 IN ('10','11','12')",
          [&](sqlite3_stmt *s) { addRow(purchases, s); });
    std::unordered_map<std::string, Sums> deferred;
    query(session, "is", "SELECT f1, f7, f8, f6 FROM records ORDER BY pk", [&](sqlite3_stmt *s) {
        deferred.emplace(text(s, 0), Sums{sqlite3_column_double(s, 1), sqlite3_column_double(s, 2)});
    });
    Sums dueLater;
    query(session, "iv",
          "SELECT r.f6, r.f5, r.f8, r.f10, r.f3, b.f10 FROM records r LEFT JOIN records b ON "
          "b.seq = (SELECT q.seq FROM records q WHERE q.pk < r.pk ORDER BY q.pk DESC LIMIT 1) "
          "WHERE r.f1 IN ('10','11','12') ORDER BY +r.pk, r.seq",
          [&](sqlite3_stmt *s) {
              const std::string invoice = text(s, 3);
              const std::string date = text(s, 4);
              const auto found = deferred.find(invoice + date.substr(6, 4) + date.substr(3, 2)
                                               + date.substr(0, 2));
              if (found == deferred.end())
                  addRow(sales, s);
              else if (invoice != text(s, 5))
                  dueLater.vat += found->second.vat;
          });
    query(session, "ic", "SELECT f5, f4, f7 FROM records WHERE f1 IN ('10','11','12')",
          [&](sqlite3_stmt *s) { addRow(receipts, s); });
    if (codeRows == 0 || purchases.empty() || sales.empty() || receipts.empty())
        std::fprintf(stderr, "no rows read\n");
}

// A child process: one side over the year in BENCH_FOLDER.
int runSide(const QByteArray &side)
{
    // The allocator as the program's start-up sets it, for both sides alike.
    Os::SteadyHeap();
    Session session;
    openCompany(session, qEnvironmentVariable("BENCH_FOLDER"));
    const int iterations = qEnvironmentVariableIntValue("BENCH_ITERATIONS") > 0
                               ? qEnvironmentVariableIntValue("BENCH_ITERATIONS")
                               : 7;
    if (side == "limit")
        Bench::sideSamples(iterations, [&] { readSameRecords(session); });
    else
        Bench::sideSamples(iterations, [&] { settle(session); });
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto previous = Ui::installDialogs(std::make_unique<Bench::QuietDialogs>());
    const QByteArray side = Bench::sideAsked();
    if (!side.isEmpty())
        return runSide(side);

    struct Size {
        int sales;
        const char *name;
    };
    const Size sizes[] = {{2000, "VAT settlement Q4 2k"},
                          {20000, "VAT settlement Q4 20k"},
                          {200000, "VAT settlement Q4 200k"}};
    constexpr double Aim = 2.0;
    constexpr double GrowthAim = 1.2;
    std::vector<double> ratios;
    bool withinAims = true;
    for (const Size &size : sizes) {
        QTemporaryDir dir;
        // For a profiler: BENCH_SIDE=program BENCH_FOLDER=<the folder> runs one side on it.
        if (qEnvironmentVariableIsSet("BENCH_KEEP")) {
            dir.setAutoRemove(false);
            std::fprintf(stderr, "kept %s\n", qPrintable(dir.path()));
        }
        Session session;
        QElapsedTimer setUp;
        setUp.start();
        Bench::OpenCompany(session, dir);
        writeYear(session, size.sales);
        std::fprintf(stderr, "%d sales written in %.1f s\n", size.sales, setUp.elapsed() / 1000.0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BENCH_FOLDER"), session.programFolder);
        const std::optional<Bench::Outcome> outcome =
            Bench::runApart({size.name, Aim, size.sales > 20000 ? 4 : 8, environment}, size.sales == 20000);
        if (!outcome)
            return 2;
        if (size.sales != 20000)
            std::printf("%s: %.2f ms against %.2f ms, ratio %.2f\n", size.name, outcome->program,
                        outcome->limit, outcome->ratio());
        else
            withinAims = withinAims && outcome->ratio() <= Aim;
        ratios.push_back(outcome->ratio());
    }
    // How the ratio grows from 2,000 sales to 200,000.
    const double growth = ratios.front() > 0 ? ratios.back() / ratios.front() : 0;
    std::printf("%-28s %10s %10s  ratio %.2f  aim %.2f\n", "VAT settlement 200k/2k",
                QByteArray::number(ratios.back(), 'f', 2).constData(),
                QByteArray::number(ratios.front(), 'f', 2).constData(), growth, GrowthAim);
    Ui::installDialogs(std::move(previous));
    return withinAims && growth <= GrowthAim ? 0 : 1;
}
