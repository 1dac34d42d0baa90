#include "ledger/runningtotals.h"

#include "core/accounttotals.h"
#include "core/registration.h"
#include "core/datafiles.h"
#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/records/companyrecords.h"
#include "core/records/counterrecord.h"
#include "core/records/journalrecords.h"
#include "core/session.h"
#include "platform/ui/dialogs.h"

#include <QSet>

#include <optional>

namespace Ledger {
namespace {

constexpr qint16 OperationRead = 5;
constexpr qint16 AccountFileNumber = 1;
constexpr qint16 YearControlFileNumber = 2;
constexpr qint16 JournalFileNumber = 8;

constexpr qint16 YearControlReadPosition = 1086;
constexpr qint16 ChartRewritePosition = 1087;
constexpr qint16 AccountReadPosition = 1089;
constexpr qint16 GroupReadPosition = 1091;
constexpr qint16 AccountLevelReadPosition = 1093;
constexpr qint16 JournalReadPosition = 1089;

// The progress bar is told every this many lines and at the end: often
// enough to move smoothly, rarely enough to cost nothing.
constexpr qint64 ProgressStep = 2048;

void report(Session &session, Isam::Status status, qint16 operation, qint16 file, qint16 position)
{
    session.lastIsamStatus = status;
    ReportFileError(session, operation, file, position);
}

// The chart in code order; nullopt when it could not be read to its end.
std::optional<QList<RebuiltAccount>> readChart(Session &session)
{
    QList<RebuiltAccount> chart;
    session.lastIsamStatus = session.accountFile.beforeFirst(Isam::PrimaryKey);
    RebuiltAccount entry;
    Isam::Status status;
    while ((status = ReadRecord(session.accountFile, Isam::PrimaryKey, Isam::GetOperation::Next,
                                QString(), entry.account, &entry.code))
           == Isam::StatusOk)
        chart.append(entry);
    if (status != Isam::StatusNotFound) {
        report(session, status, OperationRead, AccountFileNumber, AccountReadPosition);
        return std::nullopt;
    }
    return chart;
}

// Adds every line of the working year to its account, group and account
// level. A code the chart does not hold is reported once at the position of
// its level; the lines on an unknown account change no totals.
class JournalTotals {
public:
    JournalTotals(Session &session, const QList<RebuiltAccount> &chart) : m_session(session)
    {
        m_levels.reserve(chart.size());
        for (const RebuiltAccount &entry : chart)
            m_levels.insert(entry.code, {entry.account.groupNumber, entry.account.accountNumber});
    }

    void add(const JournalLineRecord &line)
    {
        const Target &target = targetOf(line.accountCode);
        if (target.own < 0)
            return;
        const CurrencyTotal debit = CurrencyTotal::fromDouble(line.debit);
        const CurrencyTotal credit = CurrencyTotal::fromDouble(line.credit);
        addTo(target.own, debit, credit, true);
        if (target.group >= 0)
            addTo(target.group, debit, credit, false);
        if (target.account >= 0)
            addTo(target.account, debit, credit, false);
    }

    const QHash<QString, JournalSums> &sums()
    {
        m_sums.clear();
        m_sums.reserve(m_codes.size());
        for (qsizetype i = 0; i < m_codes.size(); ++i)
            m_sums.insert(m_codes.at(i), m_sumList.at(i));
        return m_sums;
    }

private:
    struct Levels {
        QString group;
        QString account;
    };

    // Where a line on an account adds: its own sums and its two levels'; -1
    // where the chart has no such entry (reported when first met).
    struct Target {
        qsizetype own = -1;
        qsizetype group = -1;
        qsizetype account = -1;
    };

    // Found once per account code: a journal names the same accounts on many
    // lines. Codes missing from the chart are reported as each line meets them.
    const Target &targetOf(const QString &code)
    {
        const auto known = m_targets.constFind(code);
        if (known != m_targets.cend()) {
            if (known->own < 0)
                missing(code, AccountReadPosition);
            return *known;
        }
        Target target;
        const auto levels = m_levels.constFind(code);
        if (levels == m_levels.cend()) {
            missing(code, AccountReadPosition);
        } else {
            target.own = sumIndex(code);
            target.group = levelIndex(levels->group, GroupReadPosition);
            target.account = levelIndex(levels->account, AccountLevelReadPosition);
        }
        return *m_targets.insert(code, target);
    }

    qsizetype levelIndex(const QString &code, qint16 position)
    {
        if (m_levels.contains(code))
            return sumIndex(code);
        missing(code, position);
        return -1;
    }

    qsizetype sumIndex(const QString &code)
    {
        const auto found = m_indexes.constFind(code);
        if (found != m_indexes.cend())
            return *found;
        m_codes.append(code);
        m_sumList.append(JournalSums());
        return *m_indexes.insert(code, m_codes.size() - 1);
    }

    void addTo(qsizetype index, const CurrencyTotal &debit, const CurrencyTotal &credit, bool own)
    {
        JournalSums &sums = m_sumList[index];
        sums.debit += debit;
        sums.credit += credit;
        (own ? sums.ownLines : sums.levelLines) = true;
    }

    void missing(const QString &code, qint16 position)
    {
        if (m_reported.contains({code, position}))
            return;
        m_reported.insert({code, position});
        report(m_session, Isam::StatusNotFound, OperationRead, AccountFileNumber, position);
    }

    Session &m_session;
    QHash<QString, Levels> m_levels;
    QHash<QString, Target> m_targets;
    QHash<QString, qsizetype> m_indexes;
    QStringList m_codes;
    QList<JournalSums> m_sumList;
    QHash<QString, JournalSums> m_sums;
    QSet<QPair<QString, qint16>> m_reported;
};

// The journal line's fields the rebuild reads, by their place in the layout.
namespace JournalField {
constexpr int RegistrationDate = 1;
constexpr int AccountCode = 5;
constexpr int Debit = 6;
constexpr int Credit = 7;
} // namespace JournalField

// Reads the journal in journal order from the working year's first line, in
// one run; false when the read failed before its end (reported), as the sums
// would then be short.
bool addJournal(Session &session, JournalTotals &totals, const RebuildProgress &progress)
{
    Isam::File journal;
    if (OpenJournalFile(session, journal) != Isam::StatusOk)
        return false;
    const QString year = session.workingYear;
    qint64 count = 0;
    JournalLineRecord line;
    const Isam::Status status = journal.scan(
        Isam::ScanOrder(JournalLineRecord::JournalOrderIndex), year,
        {JournalField::RegistrationDate, JournalField::AccountCode, JournalField::Debit,
         JournalField::Credit},
        [&](const Isam::Record &values) {
            line.registrationDate = values.at(0).toString();
            // Lines of a later year are counted on the bar but add nothing.
            if (line.registrationDate.startsWith(year)) {
                line.accountCode = values.at(1).toString();
                line.debit = values.at(2).toDouble();
                line.credit = values.at(3).toDouble();
                totals.add(line);
            }
            if (++count % ProgressStep == 0 && progress.setValue)
                progress.setValue(count);
            return true;
        });
    if (progress.setValue)
        progress.setValue(count);
    session.lastIsamStatus = status;
    if (status != Isam::StatusOk)
        ReportFileError(session, OperationRead, JournalFileNumber, JournalReadPosition);
    CloseJournalFile(session, journal);
    return status == Isam::StatusOk;
}

bool sameTotals(const AccountRecord &a, const AccountRecord &b)
{
    return a.progressiveDebit == b.progressiveDebit && a.progressiveCredit == b.progressiveCredit
        && a.balance == b.balance;
}

} // namespace

std::variant<QList<RebuiltAccount>, TotalBeyondRecord>
RecomputeChartTotals(const QList<RebuiltAccount> &chart, const QHash<QString, JournalSums> &sums,
                     bool openingEntriesDone)
{
    QList<RebuiltAccount> rebuilt;
    rebuilt.reserve(chart.size());
    for (const RebuiltAccount &entry : chart) {
        const JournalSums found = sums.value(entry.code);
        RebuiltAccount out;
        out.code = entry.code;
        CopyAccountReadToWrite(entry.account, out.account);
        const CurrencyTotal opening = CurrencyTotal::fromDouble(entry.account.openingBalance);
        CurrencyTotal debit = found.debit;
        CurrencyTotal credit = found.credit;
        HeldTotals totals = TotalsWithBalance(opening, debit, credit);
        if (openingEntriesDone && found.ownLines && !found.levelLines)
            totals.balance = debit - credit;
        if (openingEntriesDone && entry.account.nature == AccountNature::Patrimonial) {
            if (opening.sign() > 0)
                debit -= opening;
            else if (opening.sign() < 0)
                credit += opening;
            totals = TotalsWithBalance(opening, debit, credit);
        }
        if (std::optional<TotalBeyondRecord> beyond =
                StoreRunningTotals(out.account, entry.code, totals))
            return *beyond;
        rebuilt.append(out);
    }
    return rebuilt;
}

bool RebuildRunningTotals(Session &session, const RebuildProgress &progress)
{
    // Every chart entry is rewritten in this one transaction: a failure, or a
    // kill half-way, leaves the totals as they were.
    FileTransaction transaction(session);
    // A folder that could not be held (a restore elsewhere, an unusable lock
    // file) has been told in its own words: the counter was never tried.
    if (!transaction.ok())
        return false;
    // Postings from any machine take this lock first: they wait for the rebuild.
    if (!transaction.lockCounter(QStringLiteral("mc"))) {
        Ui::dialogs().message(QStringLiteral("Non è stato possibile bloccare il contatore dei "
                                             "movimenti: i progressivi non sono stati ricostruiti."),
                              QStringLiteral("Errore"), Ui::Icon::Exclamation);
        return false;
    }

    CounterRecord counter;
    session.lastIsamStatus = ReadRecord(session.counterFile, Isam::PrimaryKey,
                                        Isam::GetOperation::Equal, QStringLiteral("mc"), counter);
    const qint64 maximum = qint64(double(counter.value) * 1.5);
    if (session.lastIsamStatus == Isam::StatusOk && maximum != 0 && progress.setMaximum)
        progress.setMaximum(maximum);

    YearControlRecord yearControl;
    session.lastIsamStatus = ReadRecord(session.yearControlFile, Isam::PrimaryKey,
                                        Isam::GetOperation::Equal, QString(YearControlKey),
                                        yearControl);
    ReportFileError(session, OperationRead, YearControlFileNumber, YearControlReadPosition);
    const bool openingEntriesDone = session.lastIsamStatus == Isam::StatusOk
        && yearControl.openingEntriesDone == QLatin1String("n");

    const std::optional<QList<RebuiltAccount>> chart = readChart(session);
    if (!chart)
        return false;
    JournalTotals totals(session, *chart);
    if (!addJournal(session, totals, progress))
        return false;
    const auto recomputed = RecomputeChartTotals(*chart, totals.sums(), openingEntriesDone);
    if (const auto *beyond = std::get_if<TotalBeyondRecord>(&recomputed)) {
        transaction.fail();
        ShowRefusal(TotalBeyondRecordRefusal(
            *beyond, QStringLiteral("I progressivi non sono stati ricostruiti."),
            QStringLiteral("Le registrazioni dell'anno portano il conto oltre questo totale: "
                           "controllarne gli importi nella scheda contabile e correggere quelle "
                           "errate.")));
        return false;
    }
    const QList<RebuiltAccount> &rebuilt = std::get<QList<RebuiltAccount>>(recomputed);

    // Entries whose totals are already right are left as they are.
    for (int i = 0; i < rebuilt.size() && transaction.ok(); ++i) {
        if (!sameTotals(rebuilt.at(i).account, chart->at(i).account))
            transaction.rewrite(session.accountFile, rebuilt.at(i).code, rebuilt.at(i).account,
                                ChartRewritePosition);
    }
    return transaction.commit(2030);
}

} // namespace Ledger
