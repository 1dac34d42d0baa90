#pragma once

#include "core/amounttext.h"
#include "core/records/companyrecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Session;

// The VAT code table: the 25 rows of "civa", keyed VatCodeSlot(0..24), read
// and written in row order through the file the start-up keeps open.
namespace Tables {

// Where the reads and writes of row n are reported (file 9): first position + n.
inline constexpr qint16 VatCodeViewReadPosition = 114;
inline constexpr qint16 VatCodeEditWritePosition = 139;
inline constexpr qint16 VatCodeEditReadPosition = 164;

// Reads the 25 rows, each read reported at firstPosition + row. A row whose
// record is missing or unreadable comes back blank.
QList<VatCodeRecord> ReadVatCodeTable(Session &session, qint16 firstPosition);

// The first row whose code is typed on more than one row, codes compared in
// upper case and untrimmed: the row, its code as typed there and how many rows
// carry it.
struct DuplicateVatCode {
    int row = -1;
    QString code;
    int count = 0;
};
std::optional<DuplicateVatCode> FindDuplicateVatCode(const QStringList &codes);
// "Il codice X è stato inserito  2 volte"
QString DuplicateVatCodeMessage(const DuplicateVatCode &duplicate);

// Writes the 25 rows as given, free rows included (insert or replace), each
// write reported and the next one made whatever its status, then flushes.
// Nothing is written, and the duplicate is returned, when a code is typed
// on more than one row.
std::optional<DuplicateVatCode> SaveVatCodeTable(Session &session,
                                                 const QList<VatCodeRecord> &rows);

// The rate as the view shows it (see core/amounttext).
using ::VatRateText;

} // namespace Tables
