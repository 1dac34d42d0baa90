// What a bookkeeper waits for after "&Registra": a five-row purchase invoice
// with two VAT codes posted whole, with its supplier's due dates.
#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/session.h"
#include "core/setup.h"
#include "purchases/purchaseinvoice.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct PurchaseCompany {
    // Creates a 2024 program folder and fixes today and the date template to that year. It opens
    // the VAT codes, chart and counters, then adds supplier 00100 with payment terms and two cost
    // subaccounts, 00101 and 00102.
    PurchaseCompany()
    {
        SetUpProgramFolder(dir.path(), 2024);
        session.programFolder = dir.path() + QLatin1Char('/');
        session.companyCode = QStringLiteral("AB");
        session.workingYear = QStringLiteral("2024");
        session.today = QStringLiteral("20/03/2024");
        session.dateFieldTemplate = QStringLiteral("__/__/2024");
        // The VAT code file is opened straight from the program folder, unlike the chart and
        // counters, which go through DataFileName.
        session.vatCodeFile.open(session.programFolder + QStringLiteral("civa"));
        session.accountFile.open(DataFileName(session, QStringLiteral("pc")));
        session.counterFile.open(DataFileName(session, QStringLiteral("pr")));
        add(QStringLiteral("00100"), QStringLiteral("Rossi Srl"), AccountKind::Supplier,
            PayablesAccount, SuppliersAccount, QStringLiteral("Rimessa diretta 30/60 gg. f.m."));
        add(QStringLiteral("00101"), QStringLiteral("Merci c/acquisti"), AccountKind::Subaccount,
            CostsAccount, SundryCostsAccount, QString());
        add(QStringLiteral("00102"), QStringLiteral("Servizi"), AccountKind::Subaccount,
            CostsAccount, SundryCostsAccount, QString());
    }

    // Starts from blank fields and sets only description, kind, group, account and payment terms;
    // Write mode stores the record under code.
    void add(const QString &code, const QString &name, QLatin1StringView kind,
             QLatin1StringView group, QLatin1StringView account, const QString &terms)
    {
        AccountRecord record = AccountRecord::fields().blank();
        record.description = name;
        record.kind = kind;
        record.groupNumber = group;
        record.accountNumber = account;
        record.paymentTerms = terms;
        WriteRecord(session.accountFile, code, record, Isam::PutMode::Write);
    }

    QTemporaryDir dir;
    Session session;
};

void PostFiveRowPurchaseInvoice(benchmark::State &state)
{
    PurchaseCompany company;
    // Each iteration gets the next document and protocol number, 1, 2, 3 and so on, so no invoice
    // repeats an earlier one's numbers.
    int protocol = 0;
    for (auto _ : state) {
        Documents::VatDocument doc;
        doc.header.registrationDate = QStringLiteral("15/03/2024");
        doc.header.documentNumber = QString::number(++protocol);
        doc.header.documentDate = QStringLiteral("10/03/2024");
        doc.header.description = QStringLiteral("Fattura acquisto");
        doc.header.protocolNumber = QString::number(protocol);
        doc.header.party = QStringLiteral("Rossi Srl");
        // Rows name their accounts by description, as the party names the supplier. Taxable plus
        // VAT per row is 122, 55, 22, 12.2 and 6.1, which adds up to the header total of 217.3,
        // under VAT codes "22" and "10".
        doc.rows[0] = {QStringLiteral("Merci c/acquisti"), 100, QStringLiteral("22"), 22};
        doc.rows[1] = {QStringLiteral("Servizi"), 50, QStringLiteral("10"), 5};
        doc.rows[2] = {QStringLiteral("Merci c/acquisti"), 20, QStringLiteral("10"), 2};
        doc.rows[3] = {QStringLiteral("Servizi"), 10, QStringLiteral("22"), 2.2};
        doc.rows[4] = {QStringLiteral("Merci c/acquisti"), 5, QStringLiteral("22"), 1.1};
        doc.header.total = 217.3;
        const SaveOutcome outcome = Purchases::SavePurchaseInvoice(company.session, doc, true);
        // A zero registration number means the invoice was not posted, and the benchmark is marked
        // as failed.
        if (!outcome.registrationNumber)
            state.SkipWithError("the invoice was refused");
    }
    state.SetItemsProcessed(state.iterations());
}
// Fifty postings per repetition, five repetitions, and only the aggregates across repetitions are
// reported.
BENCHMARK(PostFiveRowPurchaseInvoice)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is forced even if one is set, so the widgets the application object
    // needs never need a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
