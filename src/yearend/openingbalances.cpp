/*
 * Replaces the working year's opening balances with the previous year's balances of its
 * patrimonial entries. UpdateOpeningBalances requires the previous year's control file to open. It
 * then reads the working year's control record and refuses when the opening entries are already
 * done, or when the previous year's patrimonial closing is. Only then does it read the previous
 * chart and rewrite the matching entries of the working year inside one FileTransaction.
 * OpeningBalancesRefusal and MissingAccountMessage turn the outcome into the texts shown.
 */
#include "yearend/openingbalances.h"

#include "core/accounttotals.h"
#include "core/catalogue.h"
#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/registration.h"
#include "core/records/accountrecord.h"
#include "core/records/companyrecords.h"
#include "core/session.h"
#include "yearend/nextyear.h"

#include <optional>

namespace YearEnd {
namespace {

constexpr qint16 OperationOpen = 2;
constexpr qint16 OperationClose = 3;
constexpr qint16 OperationRead = 5;
constexpr qint16 AccountFileNumber = 1;
constexpr qint16 YearControlFileNumber = 2;
// The previous chart is walked along this index, which gives description order.
constexpr int DescriptionIndex = 1;

constexpr qint16 ControlReadPosition = 968;
constexpr qint16 PreviousChartOpenPosition = 969;
constexpr qint16 PreviousChartClosePosition = 970;
constexpr qint16 RewritePosition = 971;

struct PreviousBalance {
    QString code;
    QString description;
    CurrencyTotal balance;  // overflowed when the record does not hold it to the cent
};

void report(Session &session, Isam::Status status, qint16 operation, qint16 file, qint16 position)
{
    // Stored first because ReportFileError takes the status from the session. Every call passes
    // its status, including StatusOk.
    session.lastIsamStatus = status;
    ReportFileError(session, operation, file, position);
}

// The previous year's year control record; nullopt when that year does not exist.
std::optional<YearControlRecord> previousYearControl(const Session &session,
                                                     const QString &previousYear)
{
    Isam::File control;
    if (control.open(DataFileName(session, QStringLiteral("ct"), previousYear)) != Isam::StatusOk)
        return std::nullopt;
    // The record starts blank. The read's status is not checked, so the record is returned as the
    // read leaves it.
    YearControlRecord record = YearControlRecord::fields().blank();
    ReadRecord(control, Isam::PrimaryKey, Isam::GetOperation::Equal, QString(YearControlKey),
               record);
    control.close();
    return record;
}

// Every patrimonial entry of the previous year's chart, in description order
// from the very first; nullopt when the chart could not be read whole.
std::optional<QList<PreviousBalance>> previousBalances(Session &session,
                                                       const QString &previousYear)
{
    Isam::File chart;
    report(session, chart.open(DataFileName(session, QStringLiteral("pc"), previousYear)),
           OperationOpen, AccountFileNumber, PreviousChartOpenPosition);
    // The open status has been reported above; the open state of the file decides whether to go
    // on.
    if (!chart.isOpen())
        return std::nullopt;
    QList<PreviousBalance> balances;
    chart.beforeFirst(DescriptionIndex);
    AccountRecord account;
    QString code;
    Isam::Status status;
    while ((status = ReadRecord(chart, DescriptionIndex, Isam::GetOperation::Next, QString(),
                                account, &code))
           == Isam::StatusOk) {
        if (account.nature == AccountNature::Patrimonial)
            balances.append({code, account.description, HeldBalance(account)});
    }
    if (status != Isam::StatusNotFound)
        report(session, status, OperationRead, AccountFileNumber, PreviousChartOpenPosition);
    // The chart is closed, and the close reported, even after a failed read. Only then does the
    // failure return nullopt.
    report(session, chart.close(), OperationClose, AccountFileNumber, PreviousChartClosePosition);
    if (status != Isam::StatusNotFound)
        return std::nullopt;
    return balances;
}

// What the user is told when `previous`, the balance of `previousYear`, would
// carry an entry of the working year beyond what its record holds: that
// balance, and the rebuild, which takes the totals of each year again from
// its journal.
QString beyondRecordText(const TotalBeyondRecord &beyond, const PreviousBalance &previous,
                         const QString &previousYear)
{
    // The figure reads either "non è conservato al centesimo" or "è " followed by the formatted
    // amount.
    const QString figure = previous.balance.overflowed()
        ? QStringLiteral("non è conservato al centesimo")
        : QStringLiteral("è ")
            + FormatNumber(previous.balance.value(), QString::fromLatin1(NumberMask::Amount));
    return TotalBeyondRecordText(
        beyond, QStringLiteral("I saldi iniziali non sono stati aggiornati."),
        QStringLiteral("Il saldo del conto alla fine del %1 %2. ").arg(previousYear, figure)
            + NotHeldAdvice());
}

// Rewrites the working year's entries, all of them or, after a failure
// (reported), none. Entries missing from the working year are listed in `missing`.
bool rewriteOpeningBalances(Session &session, const QList<PreviousBalance> &balances,
                            const QString &previousYear, QStringList &missing, QString &refusal)
{
    FileTransaction transaction(session);
    Isam::File &chart = session.accountFile;
    for (const PreviousBalance &previous : balances) {
        AccountRecord read;
        const Isam::Status found = ReadRecord(chart, Isam::PrimaryKey, Isam::GetOperation::Equal,
                                              previous.code, read);
        // An entry missing from the working year is only listed; it does not fail the transaction.
        if (found == Isam::StatusNotFound) {
            missing.append(previous.description);
            continue;
        }
        if (found != Isam::StatusOk) {
            report(session, found, OperationRead, AccountFileNumber, RewritePosition);
            transaction.fail();
            break;
        }
        // StoreRunningTotals puts the totals into `read`, rebuilt on the previous balance as
        // opening balance. A total the record cannot hold fails the whole transaction and keeps
        // the text to show.
        if (std::optional<TotalBeyondRecord> beyond = StoreRunningTotals(
                read, previous.code, TotalsWithOpening(read, previous.balance))) {
            refusal = beyondRecordText(*beyond, previous, previousYear);
            transaction.fail();
            break;
        }
        AccountRecord write;
        CopyAccountReadToWrite(read, write);
        // After a failed rewrite the loop stops, and the commit below then returns false.
        if (!transaction.rewrite(chart, previous.code, write, RewritePosition))
            break;
    }
    // The commit gives false after any failure, and then nothing of the loop stays written.
    return transaction.commit(2033);
}

} // namespace

OpeningBalancesUpdate UpdateOpeningBalances(Session &session)
{
    using enum OpeningBalancesOutcome;
    const QString previousYear = PrecedingYear(session.workingYear);
    const std::optional<YearControlRecord> previousControl =
        previousYearControl(session, previousYear);
    if (!previousControl)
        return {PreviousYearMissing, {}, {}};

    YearControlRecord control;
    const Isam::Status read = ReadRecord(session.yearControlFile, Isam::PrimaryKey,
                                         Isam::GetOperation::Equal, QString(YearControlKey), control);
    // The status is reported whatever it is, before being checked.
    report(session, read, OperationRead, YearControlFileNumber, ControlReadPosition);
    if (read != Isam::StatusOk)
        return {Failed, {}, {}};
    // In these control records "n" is what marks a step done.
    if (control.openingEntriesDone == QLatin1String("n"))
        return {OpeningEntriesDone, {}, {}};
    // Once closed, the previous year's patrimonial balances are all 0: taking
    // them would wipe every opening balance.
    if (previousControl->patrimonialClosingDone == QLatin1String("n"))
        return {PreviousYearClosed, {}, {}};

    const std::optional<QList<PreviousBalance>> balances = previousBalances(session, previousYear);
    if (!balances)
        return {Failed, {}, {}};
    OpeningBalancesUpdate update;
    update.outcome =
        rewriteOpeningBalances(session, *balances, previousYear, update.missingAccounts,
                               update.refusal)
        ? Updated
        : Failed;
    // Nothing was written, so no entry needs a manual update.
    if (update.outcome == Failed)
        update.missingAccounts.clear();
    // A refusal also made the transaction fail. The outcome moves from Failed to
    // BalanceBeyondRecord so that its text is shown.
    if (!update.refusal.isEmpty())
        update.outcome = BalanceBeyondRecord;
    return update;
}

QString OpeningBalancesRefusal(const OpeningBalancesUpdate &update)
{
    switch (update.outcome) {
    case OpeningBalancesOutcome::BalanceBeyondRecord:
        return update.refusal;
    case OpeningBalancesOutcome::PreviousYearMissing:
        return QStringLiteral("Archivi anno precedente non presenti");
    case OpeningBalancesOutcome::OpeningEntriesDone:
        return QStringLiteral("Operazione non effettuabile. Bilancio apertura già effettuato.");
    case OpeningBalancesOutcome::PreviousYearClosed:
        return QStringLiteral("Operazione non effettuabile. La chiusura dei conti patrimoniali "
                              "dell'anno precedente è già stata effettuata e i loro saldi sono a "
                              "zero: annullarla prima di aggiornare i saldi iniziali.");
    case OpeningBalancesOutcome::Updated:
    // Updated needs no text, and Failed has already been reported as a file error.
    case OpeningBalancesOutcome::Failed:
        break;
    }
    return QString();
}

// Called once for each description in missingAccounts.
QString MissingAccountMessage(const QString &description)
{
    return QStringLiteral("Il conto ") + description
        + QStringLiteral(" non è registrato. Il saldo dovrà essere aggiornato manualmente.");
}

} // namespace YearEnd
