#pragma once

#include "core/records/duerecords.h"
#include "settlements/settlement.h"

#include <QLatin1StringView>

class Session;

namespace Isam {
class File;
}

// What sets a collection apart from a payment, for the modules of this folder.
namespace Settlements {

// Where one journal line's counter step and insert are reported.
struct LineSites {
    qint16 counterRead;
    qint16 counterWrite;
    qint16 insert;
};

// Where a posting reports its record-manager calls.
struct PostingSites {
    LineSites cashLine;
    LineSites partyLine;
    LineSites positiveDiscountPartyLine;
    LineSites positiveDiscountAccountLine;
    LineSites negativeDiscountPartyLine;
    LineSites negativeDiscountAccountLine;
    qint16 rowCounterRead;
    qint16 rowCounterWrite;
    qint16 rowInsert;
    qint16 dueRewrite;
};

// Where the opening of a revision reports the deletion of the lines.
struct RevisionSites {
    qint16 firstLineDelete;
    qint16 laterLineDelete;
};

struct KindTraits {
    QLatin1StringView entryKind;        // "if", "pf"
    QLatin1StringView dueFile;          // "sd", "sf"
    qint16 dueFileNumber;               // 17, 19 in failure reports
    QLatin1StringView discountAccount;  // "00020", "00015"
    QLatin1StringView defaultsKind;     // "IF", "PF"
    int referenceDigits;                // digits of a due date's reference that are the invoice number
    bool cashInDebit;                   // the cash or bank line's side
    const char *partyName;              // "cliente", "fornitore"
    const char *partyMissing;
    const char *amountMissing;
    const char *defaultDescription;
    PostingSites entrySites;
    PostingSites revisionSites;
    RevisionSites revisionLoad;
};

const KindTraits &Traits(SettlementKind kind);

// A date cell's text, or "" when it holds no date (empty, the bare masks, the
// date template, a day typed as 00).
QString DateOrEmpty(const QString &text);

// The fields the settlements use of the two due-date records.
template <class R>
struct DueAccess;
template <>
struct DueAccess<CustomerDueRecord> {
    static constexpr QString CustomerDueRecord::*party = &CustomerDueRecord::customerCode;
    static constexpr QString CustomerDueRecord::*paidDate = &CustomerDueRecord::collectionDate;
    static constexpr int partyDueIndex = CustomerDueRecord::CustomerDueDateIndex;
};
template <>
struct DueAccess<SupplierDueRecord> {
    static constexpr QString SupplierDueRecord::*party = &SupplierDueRecord::supplierCode;
    static constexpr QString SupplierDueRecord::*paidDate = &SupplierDueRecord::paymentDate;
    static constexpr int partyDueIndex = SupplierDueRecord::SupplierDueDateIndex;
};

// Calls f with a blank record of the kind's due-date file.
template <class F>
decltype(auto) WithDueRecord(SettlementKind kind, F &&f)
{
    if (kind == SettlementKind::Collection)
        return f(CustomerDueRecord::fields().blank());
    return f(SupplierDueRecord::fields().blank());
}

// Every due record of the party read from `file` on the party and due-date
// index, in due-date order, each with its key, open or not; the scan ends at
// another party or at any read that does not return a record, whose status
// goes to `status`.
template <class R>
QList<std::pair<QString, R>> PartyDueRecords(Isam::File &file, const QString &partyCode,
                                             Isam::Status *status = nullptr)
{
    using A = DueAccess<R>;
    QList<std::pair<QString, R>> found;
    R record;
    QString key;
    // A party code is shorter than the index values: the read finds the
    // party's first due date, or stands where it would be.
    Isam::Status read =
        ReadRecord(file, A::partyDueIndex, Isam::GetOperation::Equal, partyCode, record, &key);
    if (read == Isam::StatusNotFound)
        read = ReadRecord(file, A::partyDueIndex, Isam::GetOperation::Next, QString(), record,
                          &key);
    while (read == Isam::StatusOk && record.*A::party == partyCode) {
        found.append({key, record});
        read = ReadRecord(file, A::partyDueIndex, Isam::GetOperation::Next, QString(), record,
                          &key);
    }
    if (status)
        *status = read;
    return found;
}

// Opens and closes the kind's due-date file with its own procedures.
Isam::Status OpenDueFile(Session &session, SettlementKind kind, Isam::File &file);
void CloseDueFile(Session &session, SettlementKind kind, Isam::File &file);

// The party's due dates read from `file` on the party index, in due-date
// order, open ones only; the scan ends at another party or at any read that
// does not return a record. `status` receives the status that ended it.
QList<OpenItem> ReadOpenItems(SettlementKind kind, Isam::File &file, const QString &partyCode,
                              Isam::Status *status = nullptr);

// The due date under `key`; nullopt when it cannot be read.
std::optional<OpenItem> ReadDueItem(SettlementKind kind, Isam::File &file, const QString &key);

} // namespace Settlements
