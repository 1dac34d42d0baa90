#include "duedates/openitemscarry.h"

#include "core/catalogue.h"
#include "core/counters.h"
#include "core/datafiles.h"
#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/records/accountrecord.h"
#include "core/records/companyrecords.h"
#include "core/records/counterrecord.h"
#include "core/session.h"

#include <QHash>

namespace DueDates {

namespace {

constexpr qint16 OperationOpen = 2;
constexpr qint16 OperationClose = 3;
constexpr qint16 OperationWrite = 4;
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
        session.lastIsamStatus = handle.open(DataFileName(session, code, otherYear));
        ReportFileError(session, OperationOpen, fileNumber, openPosition);
    }
    ~PreviousYearFile()
    {
        if (!handle.isOpen())
            return;
        const Isam::Status kept = m_session.lastIsamStatus;
        m_session.lastIsamStatus = handle.close();
        ReportFileError(m_session, OperationClose, m_fileNumber, m_closePosition);
        m_session.lastIsamStatus = kept;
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
        m_session.lastIsamStatus = ReadRecord(m_session.accountFile, Isam::PrimaryKey,
                                              Isam::GetOperation::Equal, code, account);
        if (m_session.lastIsamStatus > Isam::StatusNotFound) {
            ReportFileError(m_session, OperationRead, AccountsFileNumber, 1079);
            return std::nullopt;
        }
        const bool party = m_session.lastIsamStatus == Isam::StatusOk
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

    session.lastIsamStatus = journal.beforeFirst(JournalLineRecord::OpenItemIndex);
    JournalLineRecord line;
    for (;;) {
        session.lastIsamStatus = ReadRecord(journal, JournalLineRecord::OpenItemIndex,
                                            Isam::GetOperation::Next, QString(), line);
        if (session.lastIsamStatus != Isam::StatusOk)
            break;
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
    if (session.lastIsamStatus != Isam::StatusNotFound) {
        ReportFileError(session, OperationRead, JournalFileNumber, 1080);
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
    session.lastIsamStatus = file.beforeFirst(Isam::PrimaryKey);
    R record;
    for (;;) {
        session.lastIsamStatus =
            ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), record);
        if (session.lastIsamStatus != Isam::StatusOk)
            break;
        if (record.isOpen())
            out.append(record);
    }
    if (session.lastIsamStatus == Isam::StatusNotFound)
        return true;
    ReportFileError(session, OperationRead, fileNumber, readPosition);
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

// Inserts one record under the next number of `counter`, the caller holding
// its lock; a number whose key is taken is passed over. `make` builds the
// record for a number. False when the counter or the insert failed (reported).
template <class Make>
bool insertNumbered(Session &session, Isam::File &file, QLatin1StringView counter,
                    qint16 fileNumber, qint16 readPosition, qint16 writePosition,
                    qint16 insertPosition, Make make)
{
    std::optional<qint32> lastTried;
    for (int attempt = 0; attempt < MaxNumberingAttempts; ++attempt) {
        const std::optional<qint32> number =
            AdvanceCounter(session, QString(counter), readPosition, writePosition);
        if (!number || session.lastIsamStatus != Isam::StatusOk)
            return false;
        // A counter that did not move would hand out the taken key forever.
        if (lastTried && *number <= *lastTried)
            break;
        lastTried = number;
        session.lastIsamStatus = file.put(EightDigitKey(*number), make(*number),
                                          Isam::PutMode::Insert);
        if (session.lastIsamStatus != Isam::StatusDuplicateKey)
            break;
    }
    ReportFileError(session, OperationWrite, fileNumber, insertPosition);
    return session.lastIsamStatus == Isam::StatusOk;
}

bool writeLines(Session &session, Isam::File &journal, const QList<JournalLineRecord> &lines)
{
    CounterLock lock(session, QString(CounterName::JournalLines));
    if (!lock.isHeld())
        return false;
    for (const JournalLineRecord &line : lines) {
        if (!insertNumbered(session, journal, CounterName::JournalLines, JournalFileNumber, 1081,
                            1082, 1083, [&line](qint32 number) {
                                return JournalLineRecord::fields().toIsam(carriedLine(line, number));
                            }))
            return false;
    }
    return true;
}

template <class R>
bool writeDues(Session &session, Isam::File &file, const QList<R> &dues, QLatin1StringView counter,
               qint16 fileNumber, qint16 firstPosition)
{
    CounterLock lock(session, QString(counter));
    if (!lock.isHeld())
        return false;
    for (const R &due : dues) {
        if (!insertNumbered(session, file, counter, fileNumber, firstPosition, firstPosition + 1,
                            firstPosition + 2,
                            [&due](qint32) { return R::fields().toIsam(due); }))
            return false;
    }
    return true;
}

bool markCarried(Session &session)
{
    YearControlRecord control;
    session.lastIsamStatus = ReadRecord(session.yearControlFile, Isam::PrimaryKey,
                                        Isam::GetOperation::Equal, QString(YearControlKey), control);
    ReportFileError(session, OperationRead, YearControlFileNumber, 1077);
    if (session.lastIsamStatus != Isam::StatusOk)
        return false;
    control.openItemsCarriedOver = QStringLiteral("n");
    session.lastIsamStatus = WriteRecord(session.yearControlFile, QString(YearControlKey), control,
                                         Isam::PutMode::Update);
    ReportFileError(session, OperationWrite, YearControlFileNumber, 1085);
    return session.lastIsamStatus == Isam::StatusOk;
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

    YearControlRecord control;
    session.lastIsamStatus = ReadRecord(session.yearControlFile, Isam::PrimaryKey,
                                        Isam::GetOperation::Equal, QString(YearControlKey), control);
    ReportFileError(session, OperationRead, YearControlFileNumber, 1077);
    if (session.lastIsamStatus != Isam::StatusOk)
        return CarryCheck::ControlNotRead;
    if (control.openItemsCarriedOver == QLatin1String("n"))
        return CarryCheck::AlreadyCarried;
    return CarryCheck::Ready;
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

bool WriteOpenItems(Session &session, const OpenItems &items)
{
    Isam::File journal;
    Isam::File customerDues;
    Isam::File supplierDues;
    OpenJournalFile(session, journal);
    OpenCustomerDueFile(session, customerDues);
    OpenSupplierDueFile(session, supplierDues);
    bool done = journal.isOpen() && customerDues.isOpen() && supplierDues.isOpen();
    done = done && writeLines(session, journal, items.lines)
        && writeDues(session, customerDues, items.customerDues, CounterName::CustomerDues,
                     CustomerDueFileNumber, 2222)
        && writeDues(session, supplierDues, items.supplierDues, CounterName::SupplierDues,
                     SupplierDueFileNumber, 2227)
        && markCarried(session);
    if (journal.isOpen())
        CloseJournalFile(session, journal);
    if (customerDues.isOpen())
        CloseCustomerDueFile(session, customerDues);
    if (supplierDues.isOpen())
        CloseSupplierDueFile(session, supplierDues);
    return done;
}

CarryOutcome CarryOpenItems(Session &session)
{
    const std::optional<OpenItems> items = LoadOpenItems(session, PreviousYear(session));
    if (!items || !WriteOpenItems(session, *items))
        return CarryOutcome::Incomplete;
    return CarryOutcome::Carried;
}

} // namespace DueDates
