#include "vatsettlement/settlementrun.h"

#include "core/dates.h"
#include "core/errorreport.h"
#include "core/parameters.h"
#include "core/registration.h"
#include "core/session.h"
#include "core/sumoverflow.h"
#include "core/vatrecordnames.h"
#include "platform/print/pagedreport.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/dialogs.h"
#include "vatsettlement/vatrecordreading.h"

#include <QHash>
#include <QSet>

namespace VatSettlement {

using namespace VatRegisterReading;

namespace {

constexpr qint16 OperationWrite = 4;
constexpr qint16 OperationRead = 5;
constexpr qint16 VatBalancesFileNumber = 11;

// Where the periodic and the annual settlement report their reads.
constexpr std::array<qint16, SlotCount> PeriodicVatCodePositions{
    971, 972, 973, 974, 975, 976, 977, 978, 978, 979, 979, 980, 981,
    982, 983, 984, 985, 986, 987, 988, 989, 990, 991, 992, 993};
constexpr qint16 PeriodicBalancesReadPosition = 994;
constexpr qint16 MonthlyVentilationLookUpPosition = 995;
constexpr qint16 QuarterVentilationLookUpPosition = 995;  // + quarter: 996..999
constexpr qint16 StoreBalancePosition = 1000;
constexpr qint16 AnnualVatCodeFirstPosition = 1001;
constexpr qint16 AnnualVentilationLookUpPosition = 1026;
constexpr qint16 AnnualBalancesReadPosition = 1027;

// A register read that stopped on a failure, where its scan ended.
struct RegisterFile {
    qint16 fileNumber;
    qint16 position;
    const char *name;
};
constexpr RegisterFile PurchaseRegister{6, 9301, "iva acquisti"};
constexpr RegisterFile SalesRegister{5, 9302, "iva vendite"};
constexpr RegisterFile ReceiptsRegister{7, 9303, "iva corrispettivi"};
constexpr RegisterFile DeferredFile{49, 9304, "iva ad esigibilità differita"};

// A register read that did not reach its end, or whose file did not open,
// stops the run: a settlement over part of a register would be wrong.
bool readWhole(Session &session, const ReadEnd &read, const RegisterFile &file, QString &failure)
{
    if (read.complete())
        return true;
    // A file that did not open was reported by its open procedure.
    if (read.opened) {
        session.lastIsamStatus = read.status;
        ReportFileError(session, OperationRead, file.fileNumber, file.position);
    }
    failure = QStringLiteral("Non è stato possibile leggere per intero l'archivio ")
              + QString::fromUtf8(file.name)
              + QStringLiteral(": la liquidazione non è stata stampata e nulla è stato memorizzato.");
    return false;
}

// Each code of the purchases looked up once: the table does not change during a run.
VatCodeLookUp cachedLookUp(Session &session, qint16 position)
{
    auto cache = std::make_shared<QHash<QString, std::optional<VatCodeRecord>>>();
    return [&session, position, cache](const QString &code) {
        auto found = cache->constFind(code);
        if (found != cache->constEnd())
            return *found;
        const std::optional<VatCodeRecord> record = LookUpVatCode(session, code, position);
        cache->insert(code, record);
        return record;
    };
}

// The months of a register the totals of the period read: every one for the
// year, which asks the file for none (no index is made for it) and leaves out
// the records of no month itself.
Selection periodMonths(const SettlementPeriod &period)
{
    if (period.kind == PeriodKind::Year)
        return {};
    return {QString(), period.months};
}

// Which registers the totals' reads met records of no month in; a read of
// some months only meets none.
struct NoMonthMet {
    bool purchases = false;
    bool sales = false;
    bool receipts = false;
};

template <class R>
void noteMonth(bool &met, const R &record)
{
    met = met || !VatRecordNames::IsMonthText(record.month);
}

// Names the records of no month of the registers the settlement counts (the
// daily receipts only when not ventilated), in each register's order: no
// period counts them, as no month's register prints them. A periodic run
// reads them by their months; the annual run, which changes no file, reads
// again only a register its totals met them in.
bool nameRecordsOfNoMonth(Session &session, Settlement &s, const NoMonthMet &met, QString &failure)
{
    const bool year = s.period.kind == PeriodKind::Year;
    Selection noMonth;
    if (!year) {
        for (int month = 1; month <= 12; ++month)
            noMonth.months << MonthText(month);
        noMonth.otherMonths = true;
    }
    QSet<QString> named;
    const auto name = [&](const auto &read) {
        for (const auto &record : read.records) {
            const QString document = VatRecordNames::DocumentName(record);
            if (VatRecordNames::IsMonthText(record.month) || named.contains(record.registerNumber + document))
                continue;
            named.insert(record.registerNumber + document);
            s.recordsOfNoMonth << VatRecordNames::NoMonthNote(record.month, document);
        }
    };
    if (!year || met.purchases) {
        const RegisterRead<PurchaseVatRecord> purchases = ReadPurchases(session, noMonth);
        if (!readWhole(session, purchases, PurchaseRegister, failure))
            return false;
        name(purchases);
    }
    if (!year || met.sales) {
        const RegisterRead<SalesVatRecord> sales = ReadSales(session, noMonth);
        if (!readWhole(session, sales, SalesRegister, failure))
            return false;
        name(sales);
    }
    if (!s.ventilated && (!year || met.receipts)) {
        const RegisterRead<ReceiptsVatRecord> receipts = ReadReceipts(session, noMonth);
        if (!readWhole(session, receipts, ReceiptsRegister, failure))
            return false;
        name(receipts);
    }
    return true;
}

// The registers and their totals, the same for both settlements. What only
// sums is totalled as it is read, in the file's own order.
bool totalRegisters(Session &session, Settlement &s, bool ventilate, double takings,
                    const QStringList &excluded, qint16 lookUpPosition, QString &failure)
{
    NoMonthMet met;
    RegisterRead<PurchaseVatRecord> purchases;
    if (ventilate) {
        // The ventilation takes the year up to the period's end, in the
        // register's order, in which the codes are looked up: it decides
        // itself which months are its own.
        purchases = ReadPurchases(session, {}, Order::Key, Fields::Totals);
        if (!readWhole(session, purchases, PurchaseRegister, failure))
            return false;
        s.purchases = TotalPurchases(s.period, s.table, purchases.records);
        for (const PurchaseVatRecord &record : purchases.records)
            noteMonth(met.purchases, record);
    } else {
        const ReadEnd read = ScanPurchases(session, periodMonths(s.period), Order::Any, Fields::Totals,
                                           [&](const PurchaseVatRecord &record) {
                                               noteMonth(met.purchases, record);
                                               AddPurchase(s.purchases, s.period, s.table, record);
                                           });
        if (!readWhole(session, read, PurchaseRegister, failure))
            return false;
    }

    // The deferred VAT first, so that the sales are totalled as they are read.
    SalesTotaller salesTotals(s.period, s.table);
    const ReadEnd deferred = ScanDeferredVat(session, Fields::Totals, [&](const DeferredVatRecord &record) {
        salesTotals.addDeferred(record);
    });
    if (!readWhole(session, deferred, DeferredFile, failure))
        return false;
    const ReadEnd sales = ScanSales(session, periodMonths(s.period), Order::Key, Fields::Totals,
                                    [&](const SalesVatRecord &record, const QString &invoiceBefore) {
                                        if (!invoiceBefore.isNull())
                                            salesTotals.follows(invoiceBefore);
                                        noteMonth(met.sales, record);
                                        salesTotals.add(record);
                                    });
    if (!readWhole(session, sales, SalesRegister, failure))
        return false;
    s.sales = salesTotals.finish();

    s.ventilated = ventilate;
    if (ventilate) {
        s.ventilation = VentilateReceipts(s.period, s.table, purchases.records,
                                          cachedLookUp(session, lookUpPosition), takings, excluded);
    } else {
        const ReadEnd read = ScanReceipts(session, periodMonths(s.period), Order::Any, Fields::Totals,
                                          [&](const ReceiptsVatRecord &record) {
                                              noteMonth(met.receipts, record);
                                              AddReceipt(s.receipts, s.period, s.table, record);
                                          });
        if (!readWhole(session, read, ReceiptsRegister, failure))
            return false;
    }
    return nameRecordsOfNoMonth(session, s, met, failure);
}

CurrencyTotal receiptsVatOf(const Settlement &s)
{
    return s.ventilated ? s.ventilation.vat : TotalVat(s.receipts);
}

PrintOptions printOptionsOf(const Session &session, bool companyHeading)
{
    PrintOptions print;
    print.workingYear = session.workingYear;
    print.companyHeading = companyHeading;
    print.company = session.company;
    return print;
}

// Told as the registers tell it, once for the whole run.
void tellRecordsOfNoMonth(const Settlement &s)
{
    if (s.recordsOfNoMonth.isEmpty())
        return;
    Ui::dialogs().beep();
    Ui::dialogs().message(s.recordsOfNoMonth.join(QLatin1Char('\r'))
                              + (s.recordsOfNoMonth.size() == 1
                                     ? QStringLiteral("\rLa registrazione non è compresa nella "
                                                      "liquidazione.")
                                     : QStringLiteral("\rLe registrazioni non sono comprese nella "
                                                      "liquidazione.")),
                          QStringLiteral("Errore"), Ui::Icon::Exclamation);
}

void tellGrossNotPositive(const Settlement &s)
{
    if (!s.ventilated || !s.ventilation.grossNotPositive)
        return;
    Ui::dialogs().message(
        QStringLiteral("Ventilazione non eseguita: l'ammontare degli acquisti da ripartire "
                       "non è maggiore di zero."),
        QStringLiteral("Attenzione"), Ui::Icon::Exclamation);
}

// A sum too large for the currency type is printed as asterisks, told once,
// and leaves a definitive settlement unstored: its balance is not known.
void tellSumsOverflow(const Settlement &s, bool definitive)
{
    if (!SumsOverflow(s))
        return;
    Ui::dialogs().beep();
    Ui::dialogs().message(SumOverflowNotice::text(SumOverflowNotice::Cause::BeyondType)
                              + (definitive ? QStringLiteral("\rLa liquidazione non sarà stampata "
                                                             "correttamente e nulla sarà memorizzato.")
                                            : QStringLiteral("\rLa liquidazione non sarà stampata "
                                                             "correttamente.")),
                          QStringLiteral("Errore"), Ui::Icon::Exclamation);
}

// A definitive settlement whose balance could not be stored (the failure was
// reported where it happened) is no definitive settlement, whatever was
// printed: the next period would start from the wrong balance.
void tellNotStored(const SettlementPeriod &period)
{
    const QString which = period.kind == PeriodKind::Year ? QStringLiteral("annuale")
        : period.kind == PeriodKind::Quarterly
        ? QStringLiteral("del %1° trimestre").arg(period.number)
        : QStringLiteral("del mese di %1").arg(MonthName(period.number));
    Ui::dialogs().beep();
    Ui::dialogs().message(
        QStringLiteral("Non è stato possibile memorizzare la liquidazione %1: la liquidazione "
                       "non risulta eseguita in definitivo e il suo saldo non è stato riportato."
                       "\rRipetere la liquidazione definitiva.")
            .arg(which),
        QStringLiteral("ATTENZIONE"), Ui::Icon::Exclamation);
}

// What sets a run apart beside its computation: the takings it checks, how it
// prints, and whether it stores.
struct RunPlan {
    bool ventilate = false;
    double takings = 0;
    PrintOptions print;
    bool preview = false;
    bool definitive = false;
};

// Prints the lines; the definitive storage comes once the document is whole,
// before the preview when there is one, and only for a settlement whose every
// sum is known.
RunOutcome printAndStore(Session &session, Ui::BusyCursor &busy, const Settlement &s,
                         const RunPlan &plan, const Print::Settings &settings)
{
    RunOutcome outcome;
    outcome.ran = true;
    outcome.settlement = s;
    Print::PagedReport report(settings, plan.preview);
    report.startPage();
    report.uncountedLines(SettlementLines(s, plan.print));

    const auto store = [&] {
        if (plan.definitive && !SumsOverflow(s)) {
            const double carried = CarriedBalance(s.result.balance.value().toDouble(),
                                                  session.parameters.minimumVatPayable);
            outcome.stored = StoreCarriedBalance(session, s.period, carried);
            if (!outcome.stored)
                tellNotStored(s.period);
        }
    };
    if (plan.preview) {
        store();
        busy.release();
        report.finish();
    } else if (report.finish()) {
        // A print that did not reach its printer or file leaves nothing stored.
        store();
    }
    return outcome;
}

// Every run: the takings checked, the settlement computed under the busy
// cursor, what the user must know told, then the print and the storage.
template <class Compute>
RunOutcome run(Session &session, const RunPlan &plan, Compute compute)
{
    const QString refused = CheckTakings(plan.ventilate, plan.takings);
    if (!refused.isEmpty()) {
        Ui::dialogs().message(refused, QStringLiteral("Errore"), Ui::Icon::Exclamation);
        return {};
    }
    const Print::Settings settings = StartPrint(session, QStringLiteral("Liquidazione Iva"));
    Ui::BusyCursor busy;
    const Computation computation = compute();
    if (!computation.settlement) {
        busy.release();
        Ui::dialogs().message(computation.failure, QStringLiteral("Errore"), Ui::Icon::Exclamation);
        return {};
    }
    tellRecordsOfNoMonth(*computation.settlement);
    tellGrossNotPositive(*computation.settlement);
    tellSumsOverflow(*computation.settlement, plan.definitive);
    return printAndStore(session, busy, *computation.settlement, plan, settings);
}

} // namespace

QString CheckTakings(bool ventilate, double takings)
{
    if (ventilate && !(takings > 0))
        return QStringLiteral("Non è stato inserito l'importo");
    return {};
}

Computation ComputeSettlement(Session &session, const SettlementOptions &options)
{
    Computation computation;
    Settlement s;
    s.table = ReadVatCodeTable(session, PeriodicVatCodePositions);

    const std::optional<VatBalancesRecord> balances =
        ReadVatBalances(session, PeriodicBalancesReadPosition);
    // An unread record counts as zeros, and the print says so.
    s.previousBalanceUnread = !balances;
    const bool monthly = options.kind != PeriodKind::Quarterly;
    s.period = monthly ? MakeSettlementPeriod(PeriodKind::Monthly, options.month, session.workingYear)
                       : MakeSettlementPeriod(PeriodKind::Quarterly, options.quarter, session.workingYear);
    const double previous = PreviousBalance(s.period, balances.value_or(VatBalancesRecord{}));

    const qint16 lookUpPosition = monthly ? MonthlyVentilationLookUpPosition
                                          : qint16(QuarterVentilationLookUpPosition + options.quarter);
    if (!totalRegisters(session, s, options.ventilate, options.takings, options.excludedCodes,
                        lookUpPosition, computation.failure))
        return computation;

    BalanceOptions balance;
    balance.roundToEuro = options.roundToEuro;
    balance.interest = options.interest;
    balance.interestRate = options.interestRate;
    balance.minimumPayable = session.parameters.minimumVatPayable;
    s.result = SettleBalance(PurchaseVat(s.purchases, s.table), SalesVat(s.sales, s.table),
                             receiptsVatOf(s), previous, s.period, balance);
    computation.settlement = s;
    return computation;
}

Computation ComputeAnnualSettlement(Session &session, const AnnualOptions &options)
{
    Computation computation;
    Settlement s;
    s.table = ReadVatCodeTable(session, AnnualVatCodeFirstPosition);
    s.period = YearPeriod(session.workingYear);
    if (!totalRegisters(session, s, options.ventilate, options.takings, options.excludedCodes,
                        AnnualVentilationLookUpPosition, computation.failure))
        return computation;

    // Only the previous year's credit, read after the registers.
    const std::optional<VatBalancesRecord> balances =
        ReadVatBalances(session, AnnualBalancesReadPosition);
    s.previousBalanceUnread = !balances;
    const double previous = balances ? balances->previousYearCredit : 0.0;

    BalanceOptions balance;
    balance.roundToEuro = options.roundToEuro;
    s.result = SettleBalance(PurchaseVat(s.purchases, s.table), SalesVat(s.sales, s.table),
                             receiptsVatOf(s), previous, s.period, balance);
    computation.settlement = s;
    return computation;
}

bool StoreCarriedBalance(Session &session, const SettlementPeriod &period, double amount)
{
    const int element = CarriedElement(period);
    if (element < 1 || element > 12)
        return false;
    FileTransaction storing(session);
    Isam::File *file = storing.open(QStringLiteral("si"), StoreBalancePosition);
    if (!file)
        return false;
    // Read again under the lock, so that what another workstation stored in
    // the meantime in the other elements is kept.
    VatBalancesRecord record;
    if (storing.lock(*file, QString(VatBalancesKey))) {
        session.lastIsamStatus = ReadRecord(*file, Isam::PrimaryKey, Isam::GetOperation::Equal,
                                            QString(VatBalancesKey), record);
    } else {
        session.lastIsamStatus = Isam::StatusNotFound;
    }
    if (session.lastIsamStatus != Isam::StatusOk) {
        ReportFileError(session, OperationWrite, VatBalancesFileNumber, StoreBalancePosition);
        storing.fail();
        return false;
    }
    record.setPeriodBalance(element, amount);
    storing.rewrite(*file, QString(VatBalancesKey), record, StoreBalancePosition);
    return storing.commit(StoreBalancePosition);
}

RunOutcome RunSettlement(Session &session, const SettlementOptions &options)
{
    RunPlan plan{.ventilate = options.ventilate,
                 .takings = options.takings,
                 .print = printOptionsOf(session, options.companyHeading),
                 .preview = options.preview,
                 .definitive = options.definitive};
    plan.print.emptyLinesBefore = options.emptyLinesBefore;
    plan.print.note1 = options.note1;
    plan.print.note2 = options.note2;
    return run(session, plan, [&] { return ComputeSettlement(session, options); });
}

RunOutcome RunAnnualSettlement(Session &session, const AnnualOptions &options)
{
    const RunPlan plan{.ventilate = options.ventilate,
                       .takings = options.takings,
                       .print = printOptionsOf(session, options.companyHeading),
                       .preview = options.preview};
    return run(session, plan, [&] { return ComputeAnnualSettlement(session, options); });
}

} // namespace VatSettlement
