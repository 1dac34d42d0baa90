#pragma once

#include "core/counters.h"
#include "core/records/duerecords.h"
#include "platform/isam/isam.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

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

// The due records of one document for the party named `partyName` (its chart
// description), following the payment terms its account names, ready to be
// written: customer instalments into "sd" (direct remittance) or "st" (bank
// receipt), supplier and agent instalments into "sf", each numbered under the
// lock of its due-date counter. `documentDate` is "yyyymmdd".
// Needs the session's chart open. nullopt when nothing is to be written: a
// party without terms, description-only terms, any other kind of account; a
// party that is not found is reported, terms that are no longer registered are
// told to the user, and in both cases nothing is to be written. The
// registration scope, above this module, writes them.
struct DocumentDues {
    QString fileCode;
    NumberingScheme numbering;
    qint16 insertPosition = 0;
    QList<Isam::Record> records;
    QString partyCode;
    // Every file that may hold the party's due dates: "sd" and "st" for a
    // customer (its terms may have changed between two documents), "sf" for a
    // supplier or an agent.
    QStringList partyFiles;
};
std::optional<DocumentDues> DocumentDueRecords(Session &session, const QString &partyName,
                                               double amount, const QString &documentRef,
                                               const QString &documentDate);

// Whether a due record of the due file `fileCode` ("sd", "st" or "sf") belongs
// to the document `documentRef` of `documentDate` ("yyyymmdd"): the same
// reference and date. A supplier's reference compares as six digits, as
// the journal keeps document numbers: a due date entered by hand keeps the
// number as typed.
bool IsDueOfDocument(const QString &fileCode, const QString &dueRef, const QString &dueDocumentDate,
                     const QString &documentRef, const QString &documentDate);

// Whether `file`, the due file `fileCode`, holds a due date of the party's
// document (see IsDueOfDocument), open or not; `*found` answers. The status of
// a read that failed otherwise than by finding nothing comes back.
Isam::Status FindDocumentDue(Isam::File &file, const QString &fileCode, const QString &partyCode,
                             const QString &documentRef, const QString &documentDate,
                             bool *found);
