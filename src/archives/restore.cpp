#include "archives/restore.h"

#include "archives/backup.h"
#include "archives/datafilecopy.h"
#include "core/session.h"

#include <QDir>

namespace Archives {

RestoreResult RunRestore(Session &session, const RestoreChoice &choice,
                         const Archive::Events &events)
{
    const QString registry = session.programFolder + QStringLiteral("dataz");
    const QString registryCopy = session.programFolder + QStringLiteral("tmpdataz");
    if (!CopyDataFile(registry, registryCopy))
        return RestoreResult::RegistryNotSaved;

    const QString folder = QDir::fromNativeSeparators(session.programFolder);
    const QString root = DriveRoot(folder);
    Archive::ExtractRequest request;
    request.archivePath = choice.archivePath;
    request.selectPrefix = folder.mid(root.size());
    request.destination = choice.alternativeFolder ? choice.folder : root;
    request.flatten = choice.alternativeFolder;
    const Archive::ExtractOutcome outcome = Archive::ExtractArchive(request, events);

    if (!choice.restoreRegistry)
        CopyDataFile(registryCopy, registry);
    if (outcome.code != Archive::Ok)
        return RestoreResult::Failed;
    return outcome.filesRestored == 0 ? RestoreResult::NothingMatched : RestoreResult::Restored;
}

QString RestoreMessageText(int code, int subCode)
{
    if (code == Archive::Cancelled)
        return QStringLiteral("Il ripristino è stato annullato");
    if (code != Archive::RestoreRequest)
        return QString();
    switch (subCode) {
    case 2: return QStringLiteral("Inserire il primo disco ");
    case 3: return QStringLiteral("Inserire il disco %d. ");
    case 4: return QStringLiteral("Inserire il disco %d di %d. ");
    case 5: return QStringLiteral("Disco non leggibile");
    case 6: return QStringLiteral("Invalido primo disco");
    case 7: return QStringLiteral("Inserire l'ultimo disco del set di dischi");
    case 63: return QStringLiteral("L'operazione è stata annullata");
    default: return QString();
    }
}

QString RestoreLogMessage(const RestoreChoice &choice)
{
    return (choice.restoreRegistry ? QStringLiteral("Effettuato ripristino dati (con dataz) ")
                                   : QStringLiteral("Effettuato ripristino dati (senza dataz) "))
        + choice.archivePath;
}

} // namespace Archives
