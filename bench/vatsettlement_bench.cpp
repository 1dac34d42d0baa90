// The fourth-quarter VAT settlement of a year of 20,000 sales, 10,000
// purchases and 365 days of receipts: what a bookkeeper waits for after "OK"
// in "Liquidazione Iva" (every register read whole, totalled by code, the
// lines of the print made). Beside it the limit: a plain SQLite GROUP BY of
// the same VAT records by code, one query per register. The two are timed in
// turn, round after round, and the medians and their ratio printed.
//
//   vatsettlement_bench [rounds]      default 15 rounds
#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/memories.h"
#include "core/session.h"
#include "core/setup.h"
#include "platform/ui/dialogs.h"
#include "vatsettlement/settlementrun.h"
#include "vatsettlement/vatrecordreading.h"

#include "benchcompany.h"
#include "sidebyside.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Sales = 20000;
constexpr int Purchases = 10000;
constexpr int ReceiptDays = 366;  // 2024 is a leap year: every day of it
const char *const Codes[] = {"22", "10", "4", "ES"};
const double Rates[] = {22, 10, 4, 0};

struct Fixture {
    QTemporaryDir dir;
    Session session;

    Fixture()
    {
        Bench::OpenCompany(session, dir);
        session.vatCodeFile.open(session.programFolder + QStringLiteral("civa"));
        session.parameters.minimumVatPayable = 25.82;

        Isam::File ia, iv, ic, is;
        OpenPurchaseVatFile(session, ia);
        OpenSalesVatFile(session, iv);
        OpenReceiptsVatFile(session, ic);
        OpenDeferredVatFile(session, is);
        // The whole year in one transaction, one commit.
        Isam::Transaction filling;
        for (Isam::File *f : {&ia, &iv, &ic, &is})
            filling.enlist(*f);
        const QDate first(2024, 1, 1);
        for (int n = 0; n < Purchases; ++n) {
            const QDate date = first.addDays(n * 366 / Purchases);
            PurchaseVatRecord r = PurchaseVatRecord::fields().blank();
            r.month = VatMonth(date);
            r.vatCode = QString::fromLatin1(Codes[n % 4]);
            r.taxable = 100 + n % 900;
            r.vat = r.taxable * Rates[n % 4] / 100;
            r.documentDate = date.toString(QStringLiteral("dd/MM/yyyy"));
            WriteRecord(ia, VatRecordKey(n + 1), r, Isam::PutMode::Insert);
        }
        int deferred = 0;
        for (int n = 0; n < Sales; ++n) {
            const QDate date = first.addDays(n * 366 / Sales);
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
};

double settle(Session &session)
{
    QElapsedTimer timer;
    timer.start();
    VatSettlement::SettlementOptions o;
    o.kind = VatSettlement::PeriodKind::Quarterly;
    o.quarter = 4;
    const VatSettlement::Computation c = VatSettlement::ComputeSettlement(session, o);
    if (!c.settlement)
        std::fprintf(stderr, "settlement failed\n");
    else
        (void)VatSettlement::SettlementLines(*c.settlement, {});
    return timer.nsecsElapsed() / 1e6;
}

// One GROUP BY per register, on its database, by VAT code, of the quarter.
double groupBy(const Session &session)
{
    struct Query {
        const char *code;
        const char *sql;
    } queries[] = {
        {"ia", "SELECT f7, total(f6), total(f9) FROM records WHERE f1 IN ('10','11','12') GROUP BY f7"},
        {"iv", "SELECT f6, total(f5), total(f8) FROM records WHERE f1 IN ('10','11','12') GROUP BY f6"},
        {"ic", "SELECT f5, total(f4), total(f7) FROM records WHERE f1 IN ('10','11','12') GROUP BY f5"},
    };
    QElapsedTimer timer;
    timer.start();
    for (const Query &q : queries) {
        const QByteArray path =
            Isam::diskFileName(DataFileName(session, QString::fromLatin1(q.code)), QStringLiteral(".ISD"))
                .toLocal8Bit();
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, q.sql, -1, &statement, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        int rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW)
            ++rows;
        sqlite3_finalize(statement);
        sqlite3_close(db);
        if (rows == 0)
            std::fprintf(stderr, "no rows in %s\n", q.code);
    }
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    auto previous = Ui::installDialogs(std::make_unique<Bench::QuietDialogs>());
    QElapsedTimer setUp;
    setUp.start();
    Fixture fixture;
    std::fprintf(stderr, "fixture written in %.1f s\n", setUp.elapsed() / 1000.0);
    std::vector<double> settlement, limit;
    settle(fixture.session);  // warm both once
    groupBy(fixture.session);
    // Alternately, each side first every other round, so neither always runs warm.
    for (int r = 0; r < rounds; ++r) {
        if (r % 2 == 0) {
            settlement.push_back(settle(fixture.session));
            limit.push_back(groupBy(fixture.session));
        } else {
            limit.push_back(groupBy(fixture.session));
            settlement.push_back(settle(fixture.session));
        }
    }
    const double s = Bench::median(settlement), l = Bench::median(limit);
    std::printf("Q4 settlement (%d sales, %d purchases, %d receipt days), %d rounds\n", Sales,
                Purchases, ReceiptDays, rounds);
    std::printf("  settlement      median %8.2f ms\n", s);
    std::printf("  SQL GROUP BY    median %8.2f ms\n", l);
    std::printf("  ratio           %8.2f\n", s / l);
    // The line of bench/run-all.sh's table.
    constexpr double Aim = 3.0;
    std::printf("%-28s %10s %10s  ratio %.2f  aim %.2f\n", "VAT settlement Q4",
                Bench::formatted(s).constData(), Bench::formatted(l).constData(), s / l, Aim);
    Ui::installDialogs(std::move(previous));
    return s / l <= Aim ? 0 : 1;
}
