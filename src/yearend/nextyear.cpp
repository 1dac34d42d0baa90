/*
 * Builds the next working year from the current one and has CreateCompanyYear write it.
 * OpenNextYear first makes sure the next year's control file does not open, then gathers three
 * parts: the counters (newYearCounters), the chart carried forward (carriedChart) and the
 * quick-search use counts (carriedQuickSearch). A failed chart or quick-search read, or a
 * patrimonial balance not held to the cent, stops it before anything is created. Each read leaves
 * its status in session.lastIsamStatus, where ReportFileError finds it.
 */
#include "yearend/nextyear.h"

#include "core/accounttotals.h"
#include "core/catalogue.h"
#include "core/counters.h"
#include "core/datafiles.h"
#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/session.h"
#include "core/setup.h"

#include <QHash>

namespace YearEnd {
namespace {

constexpr qint16 OperationRead = 5;
constexpr qint16 QuickSearchFileNumber = 33;
constexpr qint16 QuickSearchReadPosition = 3167;

// Where the write of each new counter is reported, and for the counters whose
// value comes from the working year, where that read is.
struct CounterPositions {
    qint16 write;
    qint16 read;  // 0: the read is not reported
};

// Consecutive names take consecutive write positions. "of" gets 887 and "co" 888, so "ic", the
// thirteenth, gets 899. Likewise "dati" gets 902 and "giornale" 909. A later insert under a name
// already present replaces the earlier entry.
QHash<QString, CounterPositions> counterPositions()
{
    QHash<QString, CounterPositions> positions;
    // Only "conto", "destinaz" and "magaz" get a non-zero read position, so only their failed
    // reads are reported.
    qint16 position = 887;
    for (const char *name : {"of", "co", "bp", "bv", "fp", "or", "bc", "rr", "mc", "mm", "ia", "iv", "ic"})
        positions.insert(QString::fromLatin1(name), {position++, 0});
    positions.insert(QStringLiteral("conto"), {901, 900});
    position = 902;
    for (const char *name : {"dati", "xx", "yy", "scaclird", "scaclitr", "agente", "scafornrd", "giornale"})
        positions.insert(QString::fromLatin1(name), {position++, 0});
    positions.insert(QStringLiteral("mp"), {3200, 0});
    positions.insert(QStringLiteral("destinaz"), {911, 910});
    positions.insert(QStringLiteral("magaz"), {913, 912});
    // For n = 1 this gives "fv1" 914, purchase protocol 923, daily receipts 2441, sales register
    // printed 932 and purchase register printed 941. For n = 9 it gives 922, 931, 2449, 940 and
    // 949, so the runs do not overlap.
    for (int n = 1; n <= 9; ++n) {
        positions.insert(QStringLiteral("fv%1").arg(n), {qint16(913 + n), 0});
        positions.insert(CounterName::PurchaseProtocol(n), {qint16(922 + n), 0});
        positions.insert(CounterName::DailyReceipts(n), {qint16(2440 + n), 0});
        positions.insert(CounterName::SalesRegisterPrinted(n), {qint16(931 + n), 0});
        positions.insert(CounterName::PurchaseRegisterPrinted(n), {qint16(940 + n), 0});
    }
    positions.insert(QString(CounterName::Assets), {9139, 0});
    positions.insert(QString(CounterName::DeferredVat), {9139, 0});
    positions.insert(QStringLiteral("mra"), {7690, 0});
    positions.insert(QString(CounterName::JournalBookPage), {909, 0});
    return positions;
}

// The next year's counters from the working year's. A missing counter counts
// as 0; the ones whose value is carried report a failed read.
QList<CompanyYearContents::Counter> newYearCounters(Session &session)
{
    // Built on the first call and shared by every later one.
    static const QHash<QString, CounterPositions> positions = counterPositions();
    QList<CompanyYearContents::Counter> counters;
    for (const CounterDefinition &definition : CounterCatalogue()) {
        // A name missing from the table gets a value-initialized entry, that is write and read
        // both 0.
        const CounterPositions at = positions.value(definition.name);
        std::optional<CounterRecord> current;
        // Counters that open at zero or are not created are never read, and their current value
        // stays nullopt. For the others, a failed read also leaves nullopt, and the failure is
        // reported but does not stop the opening.
        if (definition.opening != CounterOpening::Zero
            && definition.opening != CounterOpening::NotCreated) {
            CounterRecord read;
            session.lastIsamStatus = ReadRecord(session.counterFile, Isam::PrimaryKey,
                                                Isam::GetOperation::Equal, definition.name, read);
            if (session.lastIsamStatus == Isam::StatusOk)
                current = read;
            else if (at.read != 0)
                ReportFileError(session, OperationRead, 4, at.read);
        }
        // When NewYearCounter gives nullopt, the counter is left out of the new year.
        if (const std::optional<CounterRecord> record = NewYearCounter(definition, current))
            counters.append({definition.name, *record, at.write});
    }
    return counters;
}

// The whole working year's chart in code order, carried; false when a read
// failed (reported).
bool carriedChart(Session &session, QList<std::pair<QString, AccountRecord>> &chart)
{
    Isam::File &file = session.accountFile;
    // The walk starts before the first record. It ends on the first status that is not StatusOk,
    // and StatusNotFound is the normal end.
    session.lastIsamStatus = file.beforeFirst(Isam::PrimaryKey);
    AccountRecord account;
    QString code;
    while ((session.lastIsamStatus = ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next,
                                                QString(), account, &code))
           == Isam::StatusOk) {
        // A balance not held to the cent would open the next year wrong.
        if (account.nature == AccountNature::Patrimonial) {
            // Only patrimonial entries are checked, because CarriedAccount opens economic entries
            // at 0 whatever their balance.
            if (const std::optional<TotalBeyondRecord> notHeld =
                    StoredTotalBeyondRecord(code, account)) {
                ShowRefusal(TotalBeyondRecordRefusal(
                    *notHeld, QStringLiteral("Il saldo non può essere riportato nel nuovo anno."),
                    NotHeldAdvice()));
                // The refusal has already been shown, so no file error is reported. The partly
                // filled chart is dropped because OpenNextYear returns Failed.
                return false;
            }
        }
        chart.append({code, CarriedAccount(account)});
    }
    if (session.lastIsamStatus == Isam::StatusNotFound)
        return true;
    ReportFileError(session, OperationRead, 1, 952);
    return false;
}

// Opens the quick-search file itself and closes it whether or not every record was read.
bool carriedQuickSearch(Session &session, QList<std::pair<QString, QuickSearchRecord>> &records)
{
    Isam::File file;
    if (OpenQuickSearchFile(session, file) != Isam::StatusOk)
        return false;
    QuickSearchRecord record;
    QString code;
    while ((session.lastIsamStatus = ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next,
                                                QString(), record, &code))
           == Isam::StatusOk)
        records.append({code, CarriedQuickSearch(record)});
    const bool complete = session.lastIsamStatus == Isam::StatusNotFound;
    if (!complete)
        ReportFileError(session, OperationRead, QuickSearchFileNumber, QuickSearchReadPosition);
    CloseQuickSearchFile(session, file);
    return complete;
}

} // namespace

// "2023" gives "2024", and "0999" gives "1000".
QString FollowingYear(const QString &year)
{
    return QString::number(year.toInt() + 1).rightJustified(4, QLatin1Char('0'));
}

QString PrecedingYear(const QString &year)
{
    return QString::number(year.toInt() - 1).rightJustified(4, QLatin1Char('0'));
}

bool CompanyYearExists(const Session &session, const QString &year)
{
    // The year counts as existing once its control file opens. The file is closed at once.
    Isam::File control;
    if (control.open(DataFileName(session, QStringLiteral("ct"), year)) != Isam::StatusOk)
        return false;
    control.close();
    return true;
}

AccountRecord CarriedAccount(const AccountRecord &current)
{
    AccountRecord carried = current;
    carried.reserved36 = 0;
    carried.reserved44 = 0;
    carried.reserved45 = 0;
    for (QStringList *list : {&carried.reservedList1, &carried.reservedList2, &carried.reservedList3}) {
        // Only non-empty lists are touched, since element 0 of an empty list does not exist.
        if (!list->isEmpty())
            (*list)[0].clear();
    }
    const bool economic = current.nature == AccountNature::Economic;
    // A patrimonial entry with balance 150 starts the next year with opening balance 150, balance
    // 150 and both progressive totals 0. An economic entry with balance 150 starts with 0 in all
    // four.
    const double opening = economic ? 0.0 : RoundToCurrency(current.balance);
    carried.openingBalance = opening;
    carried.progressiveDebit = 0;
    carried.progressiveCredit = 0;
    carried.balance = opening;
    return carried;
}

QuickSearchRecord CarriedQuickSearch(const QuickSearchRecord &current)
{
    // Every field other than the use count keeps its default value.
    QuickSearchRecord carried;
    carried.useCount = current.useCount;
    return carried;
}

NextYearOutcome OpenNextYear(Session &session)
{
    const QString nextYear = FollowingYear(session.workingYear);
    if (CompanyYearExists(session, nextYear))
        return NextYearOutcome::AlreadyOpen;

    CompanyYearContents contents;
    contents.counters = newYearCounters(session);
    // The quick-search file is not read once the chart has failed.
    if (!carriedChart(session, contents.chart) || !carriedQuickSearch(session, contents.quickSearch))
        return NextYearOutcome::Failed;
    return CreateCompanyYear(session, nextYear, session.companyCode, contents)
        ? NextYearOutcome::Opened
        : NextYearOutcome::Failed;
}

} // namespace YearEnd
