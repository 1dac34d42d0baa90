#pragma once

#include "core/records/recordfields.h"

#include <QString>

#include <optional>
#include <utility>

// How an index compares a text key: its first `indexLength` characters,
// trailing blanks ignored.
QString IndexKeyText(const QString &text, int indexLength);

// The record whose indexed text field equals `text` as the index compares it
// (on an index of names, without regard to letter case). The record manager's
// get-equal also finds longer keys that start with the text ("30 gg" finds
// "30 gg fine mese"); this steps past them, so a name is only taken when it is
// really there. Among names that differ in letter case alone, the one written
// as `text` is taken when there is one. Leaves `out` unchanged when not found.
template <class R>
Isam::Status ReadExactByIndex(Isam::File &file, int keyNumber, QString R::*field,
                              const QString &text, R &out, QString *foundPrimaryKey = nullptr)
{
    const int indexLength = R::fields().layout().fields().at(keyNumber - 1).indexLength;
    const QString wanted = file.keyText(keyNumber, text);
    const QString asWritten = IndexKeyText(text, indexLength);
    R record;
    QString primaryKey;
    std::optional<std::pair<R, QString>> sameKey;
    Isam::Status status =
        ReadRecord(file, keyNumber, Isam::GetOperation::Equal, text, record, &primaryKey);
    while (status == Isam::StatusOk) {
        const QString found = file.keyText(keyNumber, record.*field);
        if (found == wanted) {
            if (IndexKeyText(record.*field, indexLength) == asWritten) {
                sameKey.emplace(record, primaryKey);
                break;
            }
            if (!sameKey)
                sameKey.emplace(record, primaryKey);
        } else if (sameKey || !found.startsWith(wanted)) {
            // Equal keys stand together: past them nothing more can match.
            break;
        }
        status = ReadRecord(file, keyNumber, Isam::GetOperation::Next, QString(), record,
                            &primaryKey);
    }
    if (sameKey) {
        out = sameKey->first;
        if (foundPrimaryKey)
            *foundPrimaryKey = sameKey->second;
        return Isam::StatusOk;
    }
    return status == Isam::StatusOk || status == Isam::StatusNotFound ? Isam::StatusNotFound
                                                                       : status;
}
