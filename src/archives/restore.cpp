#include "archives/restore.h"

#include "archives/backup.h"
#include "archives/datafilecopy.h"
#include "core/catalogue.h"
#include "core/folderaccess.h"
#include "core/records/counterrecord.h"
#include "core/session.h"
#include "platform/isam/isam.h"
#include "platform/isam/schemacheck.h"
#include "platform/isam/superjournals.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>

#include <memory>
#include <vector>

namespace Archives {

namespace {

const QString NotDone = QStringLiteral(". Il ripristino non è stato effettuato");
// The same, as what was not done of a refusal of the folder (core/folderaccess).
const QString NotDoneOutcome = QStringLiteral("il ripristino non è stato effettuato");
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

// How long a restore waits for what other workstations have begun (a
// registration, an open revision, a definitive print, a backup) to end.
int &otherWorkWaitMs()
{
    static int milliseconds = 10000;
    return milliseconds;
}

// Between two tries of a posting lock that another workstation holds.
constexpr unsigned long PostingRetryMs = 20;

// The folder taken for a restore: the folder lock, which no write,
// registration or revision holds any more and none takes until it goes, then
// of every company-year in the folder the posting lock (the journal counter
// "mc"), which definitive prints, backups and the year-end runs hold, and the
// book state ("giornale"), which every open revision holds: should the folder
// lock have been replaced under them, these still hold the restore off.
class FolderTaken {
public:
    // Answers Restored when taken; `refused` receives who restores elsewhere,
    // or the year and company whose posting lock is held.
    RestoreResult take(const QString &folder, QString *refused)
    {
        const QDeadlineTimer deadline(otherWorkWaitMs());
        using Lock = Isam::FolderLock;
        switch (m_folder.take(folder, Lock::Mode::Restore, otherWorkWaitMs())) {
        case Lock::Result::Held: break;
        case Lock::Result::RestoreRunning:
        case Lock::Result::FolderHeld:
            if (refused)
                *refused = Lock::holderOf(folder);
            return RestoreResult::RestoreElsewhere;
        case Lock::Result::WorkRunning: return RestoreResult::WorkElsewhere;
        case Lock::Result::Unusable: return RestoreResult::LockFileUnusable;
        case Lock::Result::Interrupted: return RestoreResult::FolderNotReserved;
        }
        static const QRegularExpression counters(QStringLiteral("^([0-9]{4})(..)pr\\.ISD$"),
                                                 QRegularExpression::CaseInsensitiveOption);
        const QDir dir(folder);
        for (const QString &name : dir.entryList({QStringLiteral("??????pr.ISD")}, QDir::Files)) {
            const QRegularExpressionMatch match = counters.match(name);
            if (!match.hasMatch())
                continue;
            auto file = std::make_unique<Isam::File>();
            if (file->open(dir.filePath(name.chopped(4))) != Isam::StatusOk)
                continue;   // nobody posts into it either
            if (!hold(*file, CounterName::JournalLines, deadline)) {
                if (refused)
                    *refused = match.captured(1) + QLatin1Char(' ') + match.captured(2);
                return RestoreResult::PostingsElsewhere;
            }
            if (!hold(*file, CounterName::JournalBook, deadline))
                return RestoreResult::WorkElsewhere;
            m_counters.push_back(std::move(file));
        }
        return RestoreResult::Restored;
    }

    // Whether the folder is still the restore's alone (see
    // Isam::FolderLock::stillHeld).
    bool stillHeld() { return m_folder.stillHeld(otherWorkWaitMs()); }

private:
    static bool hold(Isam::File &counters, QLatin1StringView name, const QDeadlineTimer &deadline)
    {
        const QString counter(name);
        Isam::Status status;
        while ((status = counters.lock(counter)) == Isam::StatusLocked && !deadline.hasExpired())
            QThread::msleep(PostingRetryMs);
        // No such counter yet: nobody ever took it there.
        return status == Isam::StatusOk || status == Isam::StatusNotFound;
    }

    Isam::FolderLock m_folder;
    // Closing them lets the posting locks go, with the folder lock after them.
    std::vector<std::unique_ptr<Isam::File>> m_counters;
};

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
    case P::FolderLost: return RestoreResult::FolderNotReserved;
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
        if (described != expected || !Isam::conformsToLayout(dir.filePath(base), expected))
            return name;
    }
    return QString();
}

RestoreResult RunRestore(Session &session, const RestoreChoice &choice,
                         const Archive::Events &events, const Archive::VolumeDrive &drive,
                         QString *refusedFile)
{
    const QString folder = QDir::fromNativeSeparators(session.programFolder);
    const QString destination = choice.alternativeFolder ? choice.folder : folder;
    // The folder whose files are replaced is the restore's alone for its whole
    // run: what another workstation has begun there ends first, or the
    // restore does not start.
    FolderTaken taken;
    if (const RestoreResult result = taken.take(destination, refusedFile);
        result != RestoreResult::Restored)
        return result;

    const QString registry = session.programFolder + QStringLiteral("dataz");
    const QString registryCopy = session.programFolder + RegistryCopyName;
    // The copy is the restore's own: whatever the outcome, it goes with it.
    const auto removeCopy = qScopeGuard([&registryCopy] { Isam::kill(registryCopy); });
    if (!CopyDataFile(registry, registryCopy))
        return RestoreResult::RegistryNotSaved;

    // The drive root only chooses which stored paths are ours: the files land
    // in the program folder itself, or in the other folder.
    Archive::ExtractRequest request;
    request.archivePath = choice.archivePath;
    request.selectPrefix = folder.mid(DriveRoot(folder).size());
    if (!request.selectPrefix.isEmpty() && !request.selectPrefix.endsWith(QLatin1Char('/')))
        request.selectPrefix += QLatin1Char('/');
    request.destination = destination;
    request.flatten = choice.alternativeFolder;
    // The registry in use stays: the archive's is not brought in at all.
    if (!choice.restoreRegistry && !choice.alternativeFolder)
        request.leaveOut = {QStringLiteral("dataz.ISM"), QStringLiteral("dataz.ISD"),
                            QStringLiteral("dataz.ISF")};
    request.checkStaged = &RefusedDataFile;
    request.stillHeld = [&taken] { return taken.stillHeld(); };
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
    case RestoreResult::RestoreElsewhere:
        return RestoreElsewhereRefusal(NotDoneOutcome, refusedFile).text;
    case RestoreResult::WorkElsewhere:
        return QStringLiteral("Su un'altra postazione è in corso una registrazione o è aperta "
                              "la revisione di una registrazione, che non è terminata "
                              "nell'attesa")
            + NotDone
            + QStringLiteral(". Riprovare al termine della registrazione o della revisione.");
    case RestoreResult::PostingsElsewhere:
        return QStringLiteral("Su un'altra postazione è riservato il contatore della prima nota "
                              "(anno e azienda %1) per una stampa definitiva, un backup o una "
                              "chiusura in corso")
                   .arg(refusedFile)
            + NotDone
            + QStringLiteral(". Riprovare al termine della stampa, del backup o della "
                             "chiusura.");
    case RestoreResult::LockFileUnusable:
        return FolderRefusal(QString(), Isam::FolderLock::Result::Unusable, NotDoneOutcome)
            ->text;
    case RestoreResult::FolderNotReserved:
        return QStringLiteral("Durante il ripristino il file di blocco della cartella degli "
                              "archivi (\"%1\") è stato rimosso o sostituito, e la cartella non è "
                              "più riservata al ripristino: gli archivi sono rimasti quelli di "
                              "prima")
                   .arg(Isam::FolderLock::fileName())
            + NotDone
            + QStringLiteral(". Verificare che nessun altro programma o utente tocchi quel file, "
                             "poi riprovare.");
    case RestoreResult::Failed:
        break;
    }
    return QStringLiteral("Il ripristino non è stato effettuato");
}

Isam::FolderLock::Result EnterProgramFolder(const QString &programFolder, Isam::FolderLock &held)
{
    // Taking the folder finishes or undoes a restore that died halfway.
    const Isam::FolderLock::Result result =
        held.take(programFolder, Isam::FolderLock::Mode::Work);
    if (result != Isam::FolderLock::Result::Held)
        return result;
    // What dead restores left besides is tidied by one start-up at a time.
    Isam::FolderLock tidying;
    if (tidying.take(programFolder, Isam::FolderLock::Mode::Tidying, otherWorkWaitMs())
        == Isam::FolderLock::Result::Held) {
        Archive::RecoverInterruptedRestore(programFolder);
        Isam::kill(QDir(programFolder).filePath(RegistryCopyName));
        Isam::RemoveStaleSuperJournals(programFolder);
    }
    return result;
}

bool FinishInterruptedRestore(const QString &programFolder)
{
    Isam::FolderLock held;
    return EnterProgramFolder(programFolder, held) == Isam::FolderLock::Result::Held;
}

void SetOtherWorkWait(int milliseconds)
{
    otherWorkWaitMs() = milliseconds;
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
