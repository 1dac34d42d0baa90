#include "duedates/openitemscarry.h"

#include "core/catalogue.h"
#include "core/counters.h"
#include "core/datafiles.h"
#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/records/accountrecord.h"
#include "core/records/companyrecords.h"
#include "core/records/counterrecord.h"
#include "core/registration.h"
#include "core/session.h"

#include <QHash>

namespace DueDates {

namespace {

constexpr qint16 OperationOpen = 2;
constexpr qint16 OperationClose = 3;
constexpr qint16 OperationRead = 5;
constexpr qint16 AccountsFileNumber = 1;
constexpr qint16 YearControlFileNumber = 2;
constexpr qint16 JournalFileNumber = 8;
constexpr qint16 CustomerDueFileNumber = 17;
constexpr qint16 SupplierDueFileNumber = 19;

// A previous-year file opened by name for the carry, closed and reported on
// leaving; its open is reported when it fails.
class PreviousYearFile {
public:
    PreviousYearFile(Session &session, const QString &code, const QString &otherYear,
                     qint16 fileNumber, qint16 openPosition, qint16 closePosition)
        : m_session(session), m_fileNumber(fileNumber), m_closePosition(closePosition)
    {
        ReportFileError(session, handle.open(DataFileName(session, code, otherYear)),
                        OperationOpen, fileNumber, openPosition);
    }
    ~PreviousYearFile()
    {
        if (handle.isOpen())
            ReportFileError(m_session, handle.close(), OperationClose, m_fileNumber,
                            m_closePosition);
    }
    PreviousYearFile(const PreviousYearFile &) = delete;
    PreviousYearFile &operator=(const PreviousYearFile &) = delete;

    Isam::File handle;

private:
    Session &m_session;
    qint16 m_fileNumber;
    qint16 m_closePosition;
};

// Whether the lines of an account count for their open item: a customer,
// supplier or agent of the working year's chart. Each account is read once.
class PartyAccounts {
public:
    explicit PartyAccounts(Session &session) : m_session(session) {}

    // nullopt when the chart could not be read (reported).
    std::optional<bool> isParty(const QString &code)
    {
        auto known = m_known.constFind(code);
        if (known != m_known.constEnd())
            return *known;
        AccountRecord account;
        const Isam::Status status = ReadRecord(m_session.accountFile, Isam::PrimaryKey,
                                               Isam::GetOperation::Equal, code, account);
        if (status > Isam::StatusNotFound) {
            ReportFileError(m_session, status, OperationRead, AccountsFileNumber, 1079);
            return std::nullopt;
        }
        const bool party = status == Isam::StatusOk
            && (account.kind == AccountKind::Customer || account.kind == AccountKind::Supplier
                || account.kind == AccountKind::Agent);
        m_known.insert(code, party);
        return party;
    }

private:
    Session &m_session;
    QHash<QString, bool> m_known;
};

// The lines of the open groups of the previous year's journal, read along the
// open-item index. Lines without an open item (year-end account lines) are
// passed over; a group is the run of lines sharing one open-item key.
bool loadOpenGroups(Session &session, Isam::File &journal, QList<JournalLineRecord> &out)
{
    PartyAccounts accounts(session);
    QString groupKey;
    Currency balance;
    QList<JournalLineRecord> group;
    auto endGroup = [&] {
        if (!balance.isZero())
            out.append(group);
        group.clear();
        balance = Currency();
    };

    journal.beforeFirst(JournalLineRecord::OpenItemIndex);
    JournalLineRecord line;
    Isam::Status status;
    while ((status = ReadRecord(journal, JournalLineRecord::OpenItemIndex,
                                Isam::GetOperation::Next, QString(), line))
           == Isam::StatusOk) {
        if (line.openItemKey.trimmed().isEmpty())
            continue;
        if (line.openItemKey != groupKey) {
            endGroup();
            groupKey = line.openItemKey;
        }
        const std::optional<bool> party = accounts.isParty(line.accountCode);
        if (!party)
            return false;
        if (!*party)
            continue;
        balance += Currency::fromDouble(line.debit);
        balance -= Currency::fromDouble(line.credit);
        group.append(line);
    }
    if (status != Isam::StatusNotFound) {
        ReportFileError(session, status, OperationRead, JournalFileNumber, 1080);
        return false;
    }
    endGroup();
    return true;
}

// The open records of a previous-year due file, in key order.
template <class R>
bool loadOpenDues(Session &session, Isam::File &file, qint16 fileNumber, qint16 readPosition,
                  QList<R> &out)
{
    file.beforeFirst(Isam::PrimaryKey);
    R record;
    Isam::Status status;
    while ((status = ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next, QString(),
                                record))
           == Isam::StatusOk) {
        if (record.isOpen())
            out.append(record);
    }
    if (status == Isam::StatusNotFound)
        return true;
    ReportFileError(session, status, OperationRead, fileNumber, readPosition);
    return false;
}

// A carried due date of "sd": what the previous year held up to the eighth
// field; the fields nothing uses start empty.
CustomerDueRecord carriedCustomerDue(const CustomerDueRecord &previous)
{
    CustomerDueRecord r = CustomerDueRecord::fields().blank();
    CopyCustomerDueReadToWrite(previous, r);
    r.reserved8 = previous.reserved8;
    return r;
}

// A carried journal line: the previous year's line under its new number, a
// registration of its own.
JournalLineRecord carriedLine(const JournalLineRecord &previous, qint32 number)
{
    JournalLineRecord r = previous;
    r.registrationNumber = RegistrationNumberText(number);
    r.origin = EntryOrigin::OrdinaryOrigin;
    r.reserved16.clear();
    return r;
}

// The next number of "mc" whose key is free in the journal: a counter that
// lags behind the journal is set past its taken keys at once.
std::optional<qint32> nextFreeLineNumber(FileTransaction &transaction, Isam::File &journal)
{
    const QString counter(CounterName::JournalLines);
    std::optional<qint32> number = transaction.advanceCounter(counter, 1081, 1082);
    for (int attempt = 0; number && attempt < MaxNumberingAttempts; ++attempt) {
        Isam::Record taken;
        if (journal.get(Isam::PrimaryKey, Isam::GetOperation::Equal, JournalLineKey(*number),
                        taken)
            != Isam::StatusOk)
            return number;
        qint32 next = 0;
        if (FindNumberPastTakenKeys(journal, &JournalLineKey, *number, next) != Isam::StatusOk
            || !transaction.setCounter(counter, next, 1082))
            break;
        number = next;
    }
    transaction.fail();
    return std::nullopt;
}

void writeLines(FileTransaction &transaction, Isam::File &journal,
                const QList<JournalLineRecord> &lines)
{
    for (const JournalLineRecord &line : lines) {
        const std::optional<qint32> number = nextFreeLineNumber(transaction, journal);
        if (!number)
            return;
        transaction.insert(journal, JournalLineKey(*number), carriedLine(line, *number), 1083);
    }
}

template <class R>
void writeDues(FileTransaction &transaction, Isam::File &file, const QList<R> &dues,
               QLatin1StringView counter, qint16 firstPosition)
{
    const NumberingScheme scheme{counter, &DueRecordKey, firstPosition, qint16(firstPosition + 1),
                                 false};
    for (const R &due : dues) {
        if (!transaction.insertNumbered(file, scheme, due, qint16(firstPosition + 2)))
            return;
    }
}

// The year's control record as it stands now, read inside the transaction.
std::optional<YearControlRecord> readYearControl(Session &session, Isam::File &yearControl)
{
    YearControlRecord control;
    const Isam::Status status = ReadRecord(yearControl, Isam::PrimaryKey,
                                           Isam::GetOperation::Equal, QString(YearControlKey),
                                           control);
    ReportFileError(session, status, OperationRead, YearControlFileNumber, 1077);
    if (status != Isam::StatusOk)
        return std::nullopt;
    return control;
}

bool isCarried(const YearControlRecord &control)
{
    return control.openItemsCarriedOver == QLatin1String("n");
}

} // namespace

QString PreviousYear(const Session &session)
{
    return QString::number(session.workingYear.toInt() - 1).right(4);
}

CarryCheck CheckOpenItemsCarry(Session &session)
{
    Isam::File previous;
    if (previous.open(DataFileName(session, QStringLiteral("ct"), PreviousYear(session)))
        != Isam::StatusOk)
        return CarryCheck::PreviousYearMissing;
    previous.close();

    const std::optional<YearControlRecord> control =
        readYearControl(session, session.yearControlFile);
    if (!control)
        return CarryCheck::ControlNotRead;
    return isCarried(*control) ? CarryCheck::AlreadyCarried : CarryCheck::Ready;
}

std::optional<OpenItems> LoadOpenItems(Session &session, const QString &otherYear)
{
    // Every file is opened before anything is read, so that a missing one
    // stops the carry before it starts.
    PreviousYearFile journal(session, QStringLiteral("mc"), otherYear, JournalFileNumber, 1078,
                             1084);
    PreviousYearFile customerDues(session, QStringLiteral("sd"), otherYear,
                                  CustomerDueFileNumber, 2221, 2225);
    PreviousYearFile supplierDues(session, QStringLiteral("sf"), otherYear,
                                  SupplierDueFileNumber, 2226, 2230);
    if (!journal.handle.isOpen() || !customerDues.handle.isOpen()
        || !supplierDues.handle.isOpen())
        return std::nullopt;

    OpenItems items;
    if (!loadOpenGroups(session, journal.handle, items.lines)
        || !loadOpenDues(session, customerDues.handle, CustomerDueFileNumber, 2221,
                         items.customerDues)
        || !loadOpenDues(session, supplierDues.handle, SupplierDueFileNumber, 2226,
                         items.supplierDues))
        return std::nullopt;
    for (CustomerDueRecord &due : items.customerDues)
        due = carriedCustomerDue(due);
    return items;
}

CarryOutcome WriteOpenItems(Session &session, const OpenItems &items)
{
    FileTransaction transaction(session);
    Isam::File *journal = transaction.open(QStringLiteral("mc"), 2036);
    Isam::File *customerDues = transaction.open(QStringLiteral("sd"), 2037);
    Isam::File *supplierDues = transaction.open(QStringLiteral("sf"), 2038);
    Isam::File *yearControl = transaction.adopt(session.yearControlFile, QStringLiteral("ct"), 2039);
    if (!journal || !customerDues || !supplierDues || !yearControl)
        return CarryOutcome::Incomplete;
    // The counters in the order a posting takes them, the journal's before the
    // due dates': no deadlock with a workstation posting meanwhile.
    for (QLatin1StringView counter :
         {CounterName::JournalLines, CounterName::CustomerDues, CounterName::SupplierDues}) {
        if (!transaction.lockCounter(QString(counter)))
            return CarryOutcome::Incomplete;
    }
    // Under the journal counter's lock no other carry runs: one that ended
    // meanwhile on another workstation is seen here.
    std::optional<YearControlRecord> control = readYearControl(session, *yearControl);
    if (!control)
        return CarryOutcome::Incomplete;
    if (isCarried(*control))
        return CarryOutcome::AlreadyCarried;

    writeLines(transaction, *journal, items.lines);
    writeDues(transaction, *customerDues, items.customerDues, CounterName::CustomerDues, 2222);
    writeDues(transaction, *supplierDues, items.supplierDues, CounterName::SupplierDues, 2227);
    control->openItemsCarriedOver = QStringLiteral("n");
    transaction.rewrite(*yearControl, QString(YearControlKey), *control, 1085);
    return transaction.commit(2040) ? CarryOutcome::Carried : CarryOutcome::Incomplete;
}

CarryOutcome CarryOpenItems(Session &session)
{
    const std::optional<OpenItems> items = LoadOpenItems(session, PreviousYear(session));
    if (!items)
        return CarryOutcome::Incomplete;
    return WriteOpenItems(session, *items);
}

} // namespace DueDates
