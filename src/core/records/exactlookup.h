#pragma once

#include "core/records/recordfields.h"

#include <QString>

// How an index compares a text key: its first `indexLength` characters,
// trailing blanks ignored.
QString IndexKeyText(const QString &text, int indexLength);

// The record whose indexed text field equals `text` as the index compares it.
// The record manager's get-equal also finds longer keys that start with the
// text ("30 gg" finds "30 gg fine mese"); this steps past them, so a name is
// only taken when it is really there. Leaves `out` unchanged when not found.
template <class R>
Isam::Status ReadExactByIndex(Isam::File &file, int keyNumber, QString R::*field,
                              const QString &text, R &out, QString *foundPrimaryKey = nullptr)
{
    const int indexLength = R::fields().layout().fields().at(keyNumber - 1).indexLength;
    const QString wanted = IndexKeyText(text, indexLength);
    R record;
    QString primaryKey;
    Isam::Status status =
        ReadRecord(file, keyNumber, Isam::GetOperation::Equal, text, record, &primaryKey);
    while (status == Isam::StatusOk) {
        const QString found = IndexKeyText(record.*field, indexLength);
        if (found == wanted) {
            out = record;
            if (foundPrimaryKey)
                *foundPrimaryKey = primaryKey;
            return Isam::StatusOk;
        }
        if (!found.startsWith(wanted))
            break;
        status = ReadRecord(file, keyNumber, Isam::GetOperation::Next, QString(), record,
                            &primaryKey);
    }
    return status == Isam::StatusOk || status == Isam::StatusNotFound ? Isam::StatusNotFound
                                                                       : status;
}
