#pragma once

#include "core/counters.h"
#include "core/folderaccess.h"
#include "core/refusal.h"
#include "platform/isam/folderlock.h"
#include "platform/isam/isam.h"

#include <QString>

class Session;

// The lock every registration holds from its start to its commit: that of the
// journal counter "mc". A definitive print of an official book holds it while
// it checks and reads its period, and again while it reads the period once
// more and stores it printed, so that no registration lands in between
// unseen. It is let go in between, while the document is shown or printed,
// which may take the user any time; the wait for it is a registration's at
// most.
class PostingLock : public CounterLock {
public:
    explicit PostingLock(Session &session);
};

// A revision takes its registration out of the journal and the VAT register
// when its window opens and posts it again when saved: in between the books
// lack it. An open revision holds the book state counter "giornale" shared
// (on a handle of its own, for as long as its window is open), and a
// definitive print of any official book takes it for itself, at once or not
// at all, while it checks and reads its period and while it stores it: a
// period is never printed for good with a registration out of it.
//
// It holds the program folder shared as well, as a registration does: no
// restore replaces the books under an open revision, and while a restore runs
// on another workstation no revision opens.
class RevisionHold {
public:
    // Waits while a definitive print stores its period (an instant).
    explicit RevisionHold(Session &session);
    bool isHeld() const { return m_held; }
    // Why the folder could not be held (another workstation restoring the
    // archives, its lock file unusable, ...), ending with `outcome`; nothing
    // when it is held.
    CheckResult folderRefusal(const QString &outcome) const;

private:
    QString m_programFolder;
    Isam::FolderLock m_folder;
    Isam::FolderLock::Result m_folderResult = Isam::FolderLock::Result::Held;
    Isam::File m_counters;
    bool m_held = false;
};

// Held by a definitive print while it checks, reads or stores its period: the
// posting lock, and the book state no revision then holds.
class DefinitivePrintLock {
public:
    explicit DefinitivePrintLock(Session &session);
    ~DefinitivePrintLock();
    DefinitivePrintLock(const DefinitivePrintLock &) = delete;
    DefinitivePrintLock &operator=(const DefinitivePrintLock &) = delete;

    // Nothing when both are held; otherwise what to tell, ending with
    // `outcome` (what was not done).
    CheckResult refusal(const QString &outcome) const;

private:
    Session &m_session;
    PostingLock m_posting;
    Isam::Status m_bookState = Isam::StatusNotOpen;
};

// The lock could not be had: "Non è stato possibile riservare il contatore
// della prima nota: " and `outcome` (what was not done).
Refusal PostingLockRefusal(const QString &outcome);

// The period's records differ from those printed: "Durante la stampa sono
// state effettuate, variate o annullate registrazioni " + `period` + ": " +
// `outcome`, then the advice to print again.
Refusal PeriodChangedRefusal(const QString &period, const QString &outcome);


// The book's state could not be stored after the document was printed (the
// failure was reported where it happened): the print was made but is not
// recorded, `outcome` says what was not, and the user prints again.
Refusal StateNotStoredRefusal(const QString &outcome);
