#pragma once

#include "core/records/duerecords.h"

#include <QDate>
#include <QList>
#include <QString>

class FileTransaction;
class Session;

// One instalment of a document: when it falls due and how much.
struct DueInstalment {
    QDate dueDate;
    double amount = 0;

    bool operator==(const DueInstalment &) const = default;
};

// The instalments `terms` make of a document total: a single one on the
// document date for terms "a vista" and for a negative total (credit notes);
// otherwise one per instalment, the first `firstDueMonths` after the document's
// month and each further one a month later, placed by the day and August rules.
// Every instalment gets the total's share truncated to cents; the first one
// also carries the cents left over.
QList<DueInstalment> DueDateSchedule(const PaymentTermsRecord &terms, double amount,
                                     const QDate &documentDate);

// Writes the due records of one document for the party named `partyName` (its
// chart description), following the payment terms its account names: customer
// instalments into "sd" (direct remittance) or "st" (bank receipt), supplier and
// agent instalments into "sf". Each record is numbered under the lock of its
// due-date counter. `documentDate` is "yyyymmdd".
// Needs the session's chart and counters files open. Writes nothing for a party
// without terms, for description-only terms and for any other kind of account;
// a party that is not found is reported, terms that are no longer registered
// are told to the user, and in both cases nothing is written.
void GenerateDueDates(Session &session, const QString &partyName, double amount,
                      const QString &documentRef, const QString &documentDate);
// The same inside a registration or another transaction: the due records are
// written through it and the counters' locks are held to its end; a failed
// write fails the transaction (reported once). The lookups' outcomes are as
// above and do not fail it.
void GenerateDueDates(FileTransaction &transaction, const QString &partyName, double amount,
                      const QString &documentRef, const QString &documentDate);
