/*
 * Locks that keep journal posting, the revision of a registration and the definitive journal print
 * apart, and the refusal texts shown when one cannot be had. PostingLock holds the journal-lines
 * counter. RevisionHold takes the program folder in work mode, then a shared lock on the
 * book-state counter. DefinitivePrintLock takes the posting lock and, under it, an exclusive lock
 * on that same counter. The shared locks of open revisions therefore block the definitive print,
 * and refusal explains why. The book-state counter record is created when it is missing.
 */
#include "core/postinglock.h"

#include "core/datafiles.h"
#include "core/records/counterrecord.h"
#include "core/session.h"
#include "platform/ui/busycursor.h"

#include <QThread>

namespace {

constexpr qint16 RevisionHoldOpenPosition = 2050;
// The pause between attempts while the book state is locked by someone else.
constexpr unsigned long HoldRetryMs = 3;

const QString BookState = QString(CounterName::JournalBook);

// Locks the book state on `counters`, creating the counter first when a
// company-year never had it, so that there is a record to lock.
Isam::Status lockBookState(Isam::File &counters, bool shared)
{
    const auto lock = [&] {
        return shared ? counters.lockShared(BookState) : counters.lock(BookState);
    };
    Isam::Status status = lock();
    // StatusNotFound means the company-year lacks the counter. An empty record is inserted and
    // flushed, then the lock is tried again, at most twice. The insert's status is not checked:
    // the retried lock decides.
    for (int attempt = 0; attempt < 2 && status == Isam::StatusNotFound; ++attempt) {
        WriteRecord(counters, BookState, CounterRecord{}, Isam::PutMode::Insert);
        counters.flush();
        status = lock();
    }
    return status;
}

} // namespace

PostingLock::PostingLock(Session &session)
    : CounterLock(session, QString(CounterName::JournalLines))
{
}

RevisionHold::RevisionHold(Session &session) : m_programFolder(session.programFolder)
{
    m_folderResult = m_folder.take(session.programFolder, Isam::FolderLock::Mode::Work);
    // Returns early when the folder is not held or "pr" cannot be opened, before m_held is
    // assigned; folderRefusal explains a folder that was not held.
    if (m_folderResult != Isam::FolderLock::Result::Held)
        return;
    if (OpenDataFile(session, m_counters, QStringLiteral("pr"), RevisionHoldOpenPosition)
        != Isam::StatusOk)
        return;
    // The cursor starts hidden and shows only once an attempt finds the book state locked, so an
    // immediate success shows nothing.
    Ui::BusyCursor cursor(Ui::BusyCursor::Hidden);
    Isam::Status status;
    // Waits with no limit for as long as the answer is StatusLocked; any other status ends the
    // loop.
    while ((status = lockBookState(m_counters, true)) == Isam::StatusLocked) {
        cursor.show();
        QThread::msleep(HoldRetryMs);
    }
    session.lastIsamStatus = status;
    m_held = status == Isam::StatusOk;
}

CheckResult RevisionHold::folderRefusal(const QString &outcome) const
{
    return FolderRefusal(m_programFolder, m_folderResult, outcome);
}

DefinitivePrintLock::DefinitivePrintLock(Session &session)
    : m_session(session), m_posting(session)
{
    // Under the posting lock, as a revision takes its registration out under
    // it: once this is held no revision is open, and none opens until it goes.
    if (m_posting.isHeld())
        m_bookState = lockBookState(session.counterFile, false);
}

DefinitivePrintLock::~DefinitivePrintLock()
{
    // Unlocks only a lock that was obtained. m_posting is destroyed after this body runs, so the
    // book state is released before the posting counter.
    if (m_bookState == Isam::StatusOk)
        m_session.counterFile.unlock(BookState);
}

CheckResult DefinitivePrintLock::refusal(const QString &outcome) const
{
    // Checked in order: a missing posting lock, then success, which gives no refusal, then
    // StatusLocked, meaning an open revision holds it shared, then any other failure.
    if (!m_posting.isHeld())
        return PostingLockRefusal(outcome);
    if (m_bookState == Isam::StatusOk)
        return std::nullopt;
    if (m_bookState == Isam::StatusLocked) {
        return Refusal{QStringLiteral("È aperta la revisione di una registrazione, che resta fuori "
                                      "dalla prima nota e dai registri iva finché non viene "
                                      "registrata di nuovo: ")
                           + outcome
                           + QStringLiteral("\rTerminata la revisione, ripetere la stampa "
                                            "definitiva."),
                       QStringLiteral("ATTENZIONE"), {}};
    }
    return Refusal{QStringLiteral("Non è stato possibile riservare il contatore della stampa "
                                  "del giornale: ")
                       + outcome,
                   QStringLiteral("ATTENZIONE"), {}};
}

Refusal PostingLockRefusal(const QString &outcome)
{
    return Refusal{
        QStringLiteral("Non è stato possibile riservare il contatore della prima nota: ") + outcome,
        QStringLiteral("ATTENZIONE"), {}};
}

Refusal StateNotStoredRefusal(const QString &outcome)
{
    return Refusal{QStringLiteral("La stampa definitiva è stata eseguita, ma non è stato possibile "
                                  "memorizzarla: ")
                       + outcome + QStringLiteral("\rRipetere la stampa definitiva."),
                   QStringLiteral("ATTENZIONE"), {}};
}

Refusal PeriodChangedRefusal(const QString &period, const QString &outcome)
{
    return Refusal{QStringLiteral("Durante la stampa sono state effettuate, variate o annullate "
                                  "registrazioni ")
                       + period + QStringLiteral(": ") + outcome
                       + QStringLiteral("\rRipetere la stampa definitiva."),
                   QStringLiteral("ATTENZIONE"), {}};
}
