/*
 * Rebuilds the company-year's chart-of-accounts file through a temporary copy. RewriteChartFile
 * removes any old "temppc", creates it with the chart's catalogued key length, layout and key
 * case, opens both files, copies the records, closes both and, only with no failure, copies
 * "temppc" over "pc". Every file step passes through report, which keeps the status in the session
 * and reports it with an operation and a position. RestorePredefinedAccounts then writes
 * predefined entries into the open account file.
 */
#include "archives/chartrebuild.h"

#include "archives/datafilecopy.h"
#include "core/catalogue.h"
#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/records/accountrecord.h"
#include "core/session.h"

namespace Archives {

namespace {

constexpr qint16 OperationCreate = 1;
constexpr qint16 OperationOpen = 2;
constexpr qint16 OperationClose = 3;
constexpr qint16 OperationWrite = 4;
constexpr qint16 ChartFileNumber = 1;
constexpr int TempChartOption = 8192;

// Returns the status it was given, so a caller can test the step inline.
Isam::Status report(Session &session, Isam::Status status, qint16 operation, qint16 position)
{
    session.lastIsamStatus = status;
    ReportFileError(session, operation, ChartFileNumber, position);
    return status;
}

QString tempChartName(const Session &session)
{
    return session.programFolder + QStringLiteral("temppc");
}

// An amount passed through the currency type, or left as it is when it lies
// outside the type's range.
double roundedToCurrency(double value)
{
    // An empty result means the value is outside the currency range; keeping the value lets the
    // record still be copied.
    const auto currency = Currency::tryFromDouble(value);
    return currency ? currency->toDouble() : value;
}

// Copies every chart record into the open temporary file; the lines of what failed.
QStringList copyRecords(Session &session, Isam::File &chart, Isam::File &copy)
{
    QStringList failures;
    // Positioned before the first key, the first Next read returns the first record in primary key
    // order.
    chart.beforeFirst(Isam::PrimaryKey);
    AccountRecord account;
    QString code;
    for (;;) {
        const Isam::Status read =
            ReadRecord(chart, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), account, &code);
        // Not found after Next marks the end of the file, the normal way out of the loop.
        if (read == Isam::StatusNotFound)
            break;
        if (read != Isam::StatusOk) {
            // A record that cannot be read would be missing from the rebuilt chart.
            failures.append(QStringLiteral("Lettura del piano dei conti non riuscita (errore %1)")
                                .arg(read));
            break;
        }
        account.openingBalance = roundedToCurrency(account.openingBalance);
        account.balance = roundedToCurrency(account.balance);
        if (report(session, WriteRecord(copy, code, account, Isam::PutMode::Insert),
                   OperationWrite, 952)
            != Isam::StatusOk) {
            failures.append(QStringLiteral("Scrittura del conto %1 non riuscita").arg(code));
            // Each failure stops the copy, so at most one line comes back.
            break;
        }
    }
    return failures;
}

} // namespace

QStringList RebuildProgressLines(const Session &session)
{
    // programFolder is joined without a separator, so with year "2026" and code "AB" the first
    // line reads "OK archivio " followed by the folder, "2026ABpc" and ".isd"; seven company-year
    // files and three program-wide ones make ten lines.
    const QString prefix = session.programFolder + session.workingYear + session.companyCode;
    QStringList lines;
    auto add = [&lines](const QString &file) {
        lines.append(QStringLiteral("OK archivio ") + file + QStringLiteral(".isd"));
    };
    for (const char *code : {"pc", "iv", "mc", "si", "sd", "st", "sf"})
        add(prefix + QLatin1String(code));
    for (const char *name : {"param", "gg", "cpag"})
        add(session.programFolder + QLatin1String(name));
    return lines;
}

QStringList RewriteChartFile(Session &session)
{
    const QString temp = tempChartName(session);
    const DataFileInfo *chartInfo = FindDataFile(QStringLiteral("pc"));
    // The status of removing a leftover copy is kept but not tested, so a missing "temppc" does
    // not stop the rebuild.
    session.lastIsamStatus = Isam::kill(temp);

    QStringList failures;
    if (report(session, Isam::create(temp, chartInfo->keyLength, TempChartOption, chartInfo->layout,
                                         chartInfo->caselessKeys),
               OperationCreate, 867)
        != Isam::StatusOk)
        failures.append(QStringLiteral("Creazione del file temppc non riuscita"));

    Isam::File copy;
    Isam::File chart;
    // Each later step runs only while failures is empty, so the first failure skips the rest.
    if (failures.isEmpty()
        && report(session, copy.open(temp), OperationOpen, 951) != Isam::StatusOk)
        failures.append(QStringLiteral("Apertura del file temppc non riuscita"));
    if (failures.isEmpty()
        && report(session, chart.open(DataFileName(session, QStringLiteral("pc"))), OperationOpen,
                  3710)
               != Isam::StatusOk)
        failures.append(QStringLiteral("Apertura del piano dei conti non riuscita"));
    if (failures.isEmpty())
        failures = copyRecords(session, chart, copy);
    // Only files that opened are closed; a failed close is reported but adds no failure line.
    if (copy.isOpen())
        report(session, copy.close(), OperationClose, 954);
    if (chart.isOpen())
        report(session, chart.close(), OperationClose, 955);

    // The chart's own files stay until the whole copy stands.
    if (failures.isEmpty() && !CopyDataFile(temp, DataFileName(session, QStringLiteral("pc"))))
        failures.append(QStringLiteral("Sostituzione del piano dei conti non riuscita: il piano "
                                       "dei conti è rimasto com'era"));
    return failures;
}

void RestorePredefinedAccounts(Session &session)
{
    // Only the last insert's status remains in lastIsamStatus.
    for (const PredefinedAccountEntry &entry : PredefinedAccounts()) {
        if (!entry.restoredByRebuild)
            continue;
        PredefinedAccountEntry restored = entry;
        // The VAT account's description is changed on the copy written, not on the catalogue
        // entry.
        if (restored.code == VatAccount)
            restored.description = QStringLiteral("Imposta Valore Aggiunto");
        session.lastIsamStatus = WriteRecord(session.accountFile, restored.code,
                                             PredefinedAccountRecord(restored),
                                             Isam::PutMode::Insert);
    }
}

} // namespace Archives
