#pragma once

#include "platform/archive/ziparchive.h"

#include <QString>

class Session;

// Restoring the data files of a backup archive.
namespace Archives {

struct RestoreChoice {
    QString archivePath;
    bool alternativeFolder = false;   // "Directory alternativa"
    QString folder;                   // the other folder
    bool restoreRegistry = true;      // "Ripristina dati elenco aziende..."
};

enum class RestoreResult {
    Restored,
    Failed,             // extraction failed or was cancelled: nothing was replaced
    NothingMatched,     // the archive holds no file of this program folder
    RegistryNotSaved,   // the registry could not be put aside: nothing was touched
};

// Extracts the entries stored under the program folder's path into the program
// folder (or, flattened, into the other folder). The registry "dataz" is put
// aside as "tmpdataz" first and, when the choice keeps the registry in use,
// put back afterwards. The caller has closed the files kept open.
RestoreResult RunRestore(Session &session, const RestoreChoice &choice,
                         const Archive::Events &events);

// The text of a message request of the restore; empty for those it has none for.
QString RestoreMessageText(int code, int subCode);

// The log line of a successful restore.
QString RestoreLogMessage(const RestoreChoice &choice);

} // namespace Archives
