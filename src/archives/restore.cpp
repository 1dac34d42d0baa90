#include "archives/restore.h"

#include "archives/backup.h"
#include "archives/datafilecopy.h"
#include "core/catalogue.h"
#include "core/session.h"
#include "platform/isam/isam.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace Archives {

namespace {

const QString NotDone = QStringLiteral(". Il ripristino non è stato effettuato");
const QString RegistryCopyName = QStringLiteral("tmpdataz");

// The catalogue entry of a data file named by its base name: a program-wide
// code, a company's ("AB" and the code) or a company-year's ("2026AB" and the
// code); nullptr for names the program does not create.
const DataFileInfo *catalogued(const QString &baseName)
{
    const auto match = [](const QString &code, FileScope scope) -> const DataFileInfo * {
        const DataFileInfo *info = FindDataFile(code);
        return info && info->scope == scope ? info : nullptr;
    };
    if (const DataFileInfo *info = match(baseName, FileScope::Program))
        return info;
    if (const DataFileInfo *info = match(baseName.mid(2), FileScope::Company))
        return info;
    bool year = false;
    baseName.left(4).toInt(&year);
    return year ? match(baseName.mid(6), FileScope::CompanyYear) : nullptr;
}

RestoreResult resultOf(Archive::ExtractProblem problem)
{
    using P = Archive::ExtractProblem;
    switch (problem) {
    case P::None: return RestoreResult::Restored;
    case P::NotAnArchive: return RestoreResult::NotAnArchive;
    case P::Damaged: return RestoreResult::Damaged;
    case P::UnsafeNames: return RestoreResult::UnsafeNames;
    case P::NoRoom: return RestoreResult::NoRoom;
    case P::LinkInFolder: return RestoreResult::LinkInFolder;
    case P::BadDataFile: return RestoreResult::BadDataFile;
    case P::Cancelled:
    case P::CannotWrite: return RestoreResult::Failed;
    }
    return RestoreResult::Failed;
}

} // namespace

QString RefusedDataFile(const QString &folder, const QStringList &names)
{
    const QDir dir(folder);
    for (const QString &name : names) {
        const QString suffix = name.right(4).toUpper();
        if (suffix != QLatin1String(".ISD") && suffix != QLatin1String(".ISM"))
            continue;
        // The records and their description come as a pair: one alone would be
        // matched with the other half of a different file.
        const QString base = name.chopped(4);
        const QString other = suffix == QLatin1String(".ISD") ? QStringLiteral(".ISM")
                                                              : QStringLiteral(".ISD");
        bool paired = false;
        for (const QString &candidate : names)
            paired = paired || candidate.compare(base + other, Qt::CaseInsensitive) == 0;
        if (!paired)
            return name;
        if (suffix != QLatin1String(".ISD"))
            continue;
        if (!Archive::DatabaseIntact(dir.filePath(name)))
            return name;
        Isam::File file;
        if (file.open(dir.filePath(base)) != Isam::StatusOk)
            return name;
        const QString described = file.layout()->text();
        file.close();
        // The layout the program reads the file with: the catalogue's for a file
        // it knows. Both halves must have it: a description can come with the
        // records of another file.
        const DataFileInfo *info = catalogued(QFileInfo(base).fileName());
        const QString expected = info && !info->layout.isEmpty() ? info->layout : described;
        if (described != expected || !Isam::recordsHaveLayout(dir.filePath(base), expected))
            return name;
    }
    return QString();
}

RestoreResult RunRestore(Session &session, const RestoreChoice &choice,
                         const Archive::Events &events, const Archive::VolumeDrive &drive,
                         QString *refusedFile)
{
    const QString registry = session.programFolder + QStringLiteral("dataz");
    const QString registryCopy = session.programFolder + RegistryCopyName;
    // The copy is the restore's own: whatever the outcome, it goes with it.
    const auto removeCopy = qScopeGuard([&registryCopy] { Isam::kill(registryCopy); });
    if (!CopyDataFile(registry, registryCopy))
        return RestoreResult::RegistryNotSaved;

    // The drive root only chooses which stored paths are ours: the files land
    // in the program folder itself, or in the other folder.
    const QString folder = QDir::fromNativeSeparators(session.programFolder);
    Archive::ExtractRequest request;
    request.archivePath = choice.archivePath;
    request.selectPrefix = folder.mid(DriveRoot(folder).size());
    if (!request.selectPrefix.isEmpty() && !request.selectPrefix.endsWith(QLatin1Char('/')))
        request.selectPrefix += QLatin1Char('/');
    request.destination = choice.alternativeFolder ? choice.folder : folder;
    request.flatten = choice.alternativeFolder;
    // The registry in use stays: the archive's is not brought in at all.
    if (!choice.restoreRegistry && !choice.alternativeFolder)
        request.leaveOut = {QStringLiteral("dataz.ISM"), QStringLiteral("dataz.ISD"),
                            QStringLiteral("dataz.ISF")};
    request.checkStaged = &RefusedDataFile;
    const Archive::ExtractOutcome outcome = Archive::ExtractArchive(request, events, drive);

    if (refusedFile)
        *refusedFile = outcome.refusedFile;
    if (outcome.problem != Archive::ExtractProblem::None)
        return resultOf(outcome.problem);
    return outcome.filesRestored == 0 ? RestoreResult::NothingMatched : RestoreResult::Restored;
}

QString RestoreResultText(RestoreResult result, const QString &refusedFile)
{
    switch (result) {
    case RestoreResult::Restored:
        return QStringLiteral("Ripristino effettuato");
    case RestoreResult::NothingMatched:
        return QStringLiteral("Il file di backup non contiene archivi di questa cartella del "
                              "programma")
            + NotDone;
    case RestoreResult::RegistryNotSaved:
        return QStringLiteral("Non è stato possibile salvare una copia dell'elenco aziende")
            + NotDone;
    case RestoreResult::NotAnArchive:
        return QStringLiteral("Il file indicato non è un archivio di backup") + NotDone;
    case RestoreResult::Damaged:
        return QStringLiteral("Il file di backup è danneggiato, incompleto o non leggibile")
            + NotDone;
    case RestoreResult::UnsafeNames:
        return QStringLiteral("Il file di backup contiene nomi di file non validi") + NotDone;
    case RestoreResult::NoRoom:
        return QStringLiteral("Lo spazio libero sul disco non è sufficiente per il ripristino")
            + NotDone;
    case RestoreResult::LinkInFolder:
        return QStringLiteral("La cartella di destinazione contiene un collegamento simbolico "
                              "(\"%1\"): nessun file viene ripristinato attraverso un "
                              "collegamento")
                   .arg(refusedFile)
            + NotDone;
    case RestoreResult::BadDataFile:
        return QStringLiteral("Il file di backup contiene un archivio non utilizzabile dal "
                              "programma: %1")
                   .arg(QFileInfo(refusedFile).fileName())
            + NotDone;
    case RestoreResult::Failed:
        break;
    }
    return QStringLiteral("Il ripristino non è stato effettuato");
}

void FinishInterruptedRestore(const QString &programFolder)
{
    Archive::RecoverInterruptedRestore(programFolder);
    Isam::kill(QDir(programFolder).filePath(RegistryCopyName));
    Archive::RemoveStaleSuperJournals(programFolder);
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
    case Archive::SameDiskAgain:
        return QStringLiteral("Il disco inserito è già stato letto: inserire il disco %d. ");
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
