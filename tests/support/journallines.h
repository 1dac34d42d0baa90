#pragma once

#include "core/datafiles.h"
#include "core/records/journalrecords.h"
#include "platform/isam/isam.h"

#include <QStringList>

// The descriptions of the journal lines of the journal file `baseName`, in key
// order; "(not opened)" alone when it does not open.
inline QStringList JournalLineDescriptions(const QString &baseName)
{
    QStringList descriptions;
    Isam::File journal;
    if (journal.open(baseName) != Isam::StatusOk)
        return {QStringLiteral("(not opened)")};
    journal.beforeFirst(Isam::PrimaryKey);
    JournalLineRecord line;
    while (ReadRecord(journal, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), line)
           == Isam::StatusOk)
        descriptions.append(line.description);
    return descriptions;
}
