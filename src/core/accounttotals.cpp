#include "core/accounttotals.h"

#include "core/counters.h"
#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/session.h"

namespace {

constexpr qint16 OperationWrite = 4;
constexpr qint16 OperationRead = 5;
constexpr qint16 AccountFileNumber = 1;

struct LevelPositions {
    qint16 read;
    qint16 write;
};

constexpr LevelPositions EntryLevel{10, 11};
constexpr LevelPositions GroupLevel{13, 14};
constexpr LevelPositions AccountLevel{16, 17};

struct LevelOutcome {
    std::optional<AccountRecord> changed; // the record as changed; nullopt when not read
    bool rewritten = false;
};

// One level of a posting. When the record cannot be locked or read nothing is
// written: the record in hand would be stale, or another entry's.
LevelOutcome postToLevel(Session &session, const QString &code, double debit,
                                         double credit, LevelPositions positions)
{
    Isam::File &chart = session.accountFile;
    RecordLock lock(session, chart, code);
    AccountRecord read;
    // The read status, or why there was none (a code no record holds answers
    // the lock with 1, as the read would).
    const Isam::Status readStatus =
        lock.isHeld() ? ReadRecord(chart, Isam::PrimaryKey, Isam::GetOperation::Equal, code, read)
                      : lock.status();
    ReportFileError(session, readStatus, OperationRead, AccountFileNumber, positions.read);
    if (readStatus != Isam::StatusOk)
        return {};

    read.progressiveDebit = StoredSum({read.progressiveDebit, debit});
    read.progressiveCredit = StoredSum({read.progressiveCredit, credit});
    RecomputeAccountBalance(read);
    AccountRecord write;
    CopyAccountReadToWrite(read, write);

    session.lastIsamStatus = WriteRecord(chart, code, write, Isam::PutMode::Update);
    const bool rewritten = session.lastIsamStatus == Isam::StatusOk;
    ReportFileError(session, OperationWrite, AccountFileNumber, positions.write);
    session.lastIsamStatus = chart.flush();
    lock.release();
    return {write, rewritten};
}

} // namespace

void RecomputeAccountBalance(AccountRecord &account)
{
    account.balance =
        StoredSum({account.progressiveDebit, account.openingBalance, -account.progressiveCredit});
}

CurrencyTotal HeldBalance(const AccountRecord &account)
{
    CurrencyTotal balance = CurrencyTotal::fromRunningTotal(account.balance);
    for (const double part : {account.openingBalance, account.progressiveDebit, account.progressiveCredit}) {
        if (CurrencyTotal::fromRunningTotal(part).overflowed())
            balance += CurrencyTotal::overflow();
    }
    return balance;
}

HeldTotals HeldTotalsOf(const AccountRecord &account)
{
    return {CurrencyTotal::fromRunningTotal(account.openingBalance),
            CurrencyTotal::fromRunningTotal(account.progressiveDebit),
            CurrencyTotal::fromRunningTotal(account.progressiveCredit), HeldBalance(account)};
}

std::optional<AccountRecord> PostToAccountTotals(Session &session, const QString &accountCode,
                                                 double debit, double credit)
{
    const LevelOutcome entry = postToLevel(session, accountCode, debit, credit, EntryLevel);
    if (!entry.changed)
        return std::nullopt;
    // The levels above are named by the entry as read under its lock.
    postToLevel(session, entry.changed->groupNumber, debit, credit, GroupLevel);
    const LevelOutcome account =
        postToLevel(session, entry.changed->accountNumber, debit, credit, AccountLevel);
    if (!account.rewritten)
        return std::nullopt;
    return account.changed;
}
