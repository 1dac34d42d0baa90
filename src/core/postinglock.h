#pragma once

#include "core/counters.h"
#include "core/refusal.h"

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

// The lock could not be had: "Non è stato possibile riservare il contatore
// della prima nota: " and `outcome` (what was not done).
Refusal PostingLockRefusal(const QString &outcome);

// The period's records differ from those printed: "Durante la stampa sono
// state effettuate, variate o annullate registrazioni " + `period` + ": " +
// `outcome`, then the advice to print again.
Refusal PeriodChangedRefusal(const QString &period, const QString &outcome);
