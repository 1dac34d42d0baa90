#pragma once

// A year's journal of many lines written in one transaction: committing each
// line with a full sync would take longer than the measurement itself.
#include "core/datafiles.h"
#include "core/records/journalrecords.h"
#include "core/session.h"
#include "platform/isam/isam.h"

#include <QDate>

#include <cstdio>
#include <functional>

namespace Bench {

// Two lines per registration, spread over the year from 2 January: debit on
// debitAccount(r), credit on creditAccount(r).
inline bool writeJournal(Session &session, int lines,
                         const std::function<QString(int registration)> &debitAccount,
                         const std::function<QString(int registration)> &creditAccount)
{
    Isam::File journal;
    if (OpenJournalFile(session, journal) != Isam::StatusOk)
        return false;
    Isam::Transaction transaction;
    bool ok = transaction.enlist(journal) == Isam::StatusOk;
    const QDate first(session.workingYear.toInt(), 1, 2);
    const int registrations = lines / 2;
    for (int r = 0; r < registrations && ok; ++r) {
        JournalRegistration registration;
        registration.kind = QString(EntryKind::GenericEntry);
        registration.registrationNumber = 2 * r + 1;
        registration.registrationDate = first.addDays(qint64(r) * 360 / registrations);
        registration.documentNumber = QString::number(r % 999 + 1);
        const double amount = 10 + (r % 5000) * 1.37;
        const QString text = QStringLiteral("Movimento di prova n. %1").arg(r + 1);
        ok = WriteRecord(journal, JournalLineKey(2 * r + 1),
                         JournalLine(registration, debitAccount(r), amount, 0, text),
                         Isam::PutMode::Insert)
                == Isam::StatusOk
            && WriteRecord(journal, JournalLineKey(2 * r + 2),
                           JournalLine(registration, creditAccount(r), 0, amount, text),
                           Isam::PutMode::Insert)
                == Isam::StatusOk;
    }
    ok = ok && transaction.commit() == Isam::StatusOk;
    CloseJournalFile(session, journal);
    if (!ok)
        std::fprintf(stderr, "the journal fixture could not be written\n");
    return ok;
}

} // namespace Bench
