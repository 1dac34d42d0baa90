/*
 * Turns the result of taking the program folder's lock, or a write's status, into the refusal the
 * user is shown, and works out from file permissions why a data file cannot be read or written.
 * HoldFolderForWork takes the lock in work mode and passes the result to FolderRefusal, which
 * gives nothing when the folder is held and a titled refusal otherwise. FolderResultOf maps a
 * write status onto the same lock results, so callers can show the same refusals.
 * FilePermissionText finds the data file by its report number in the catalogue. It then checks the
 * data file's disk files, then the folder, then the records file, and stops at the first failure.
 */
#include "core/folderaccess.h"

#include "core/catalogue.h"
#include "core/session.h"

#include <QDir>
#include <QFileInfo>

using Result = Isam::FolderLock::Result;

namespace {

// Whether `path` may be read, or written: the user's own right to, and a bit
// for someone at all, as the superuser reads and writes past the bits.
bool readable(const QString &path)
{
    // Both tests must pass. isReadable reflects the current user's access, and the bit test rules
    // out a file whose bits grant read to no one even where that access passes. For example, a
    // file with mode 000 fails here for the superuser.
    const QFileInfo info(path);
    const QFile::Permissions anyRead = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    return info.isReadable() && (info.permissions() & anyRead);
}

// Same double test for writing; FilePermissionText applies it both to the folder and to the
// records file.
bool writable(const QString &path)
{
    const QFileInfo info(path);
    const QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.isWritable() && (info.permissions() & anyWrite);
}

// The first of the data file's disk files (its description, its records, its
// record locks) that is there but may not be read; empty when none.
QString unreadableDiskFile(const QString &baseName)
{
    // Checked in this order, so when several fail the description file is named first; a disk file
    // that does not exist is skipped, not reported.
    for (const char *extension : {".ISM", ".ISD", ".ISF"}) {
        const QString path = Isam::diskFileName(baseName, QString::fromLatin1(extension));
        if (QFileInfo::exists(path) && !readable(path))
            return path;
    }
    return QString();
}

// Only catalogue entries with a positive key length count as data files, and the first entry with
// the number wins.
const DataFileInfo *dataFileOfNumber(qint16 fileNumber)
{
    for (const DataFileInfo &info : DataFileCatalogue()) {
        if (info.reportNumber == fileNumber && info.keyLength > 0)
            return &info;
    }
    return nullptr;
}

} // namespace

CheckResult FolderRefusal(const QString &folder, Result result, const QString &outcome)
{
    const QString title = QStringLiteral("ATTENZIONE");
    switch (result) {
    case Result::Held:
        return std::nullopt;
    case Result::RestoreRunning:
        // The holder read from the lock file is passed on; when it is empty the refusal simply
        // names no one.
        return RestoreElsewhereRefusal(outcome, Isam::FolderLock::holderOf(folder));
    // A folder held by another workstation and work running elsewhere get the same message.
    case Result::FolderHeld:
    case Result::WorkRunning:
        return Refusal{QStringLiteral("La cartella degli archivi è riservata da un'altra "
                                      "postazione: ")
                           + outcome + QStringLiteral(".\rRiprovare più tardi."),
                       title, {}};
    case Result::Unusable:
        // The message names the lock file and says what it has to be before the user tries again.
        return Refusal{QStringLiteral("Il file di blocco della cartella degli archivi (\"%1\") non "
                                      "è utilizzabile: ")
                               .arg(Isam::FolderLock::fileName())
                           + outcome
                           + QStringLiteral(".\rDeve essere un file ordinario a sé stante, non un "
                                            "collegamento ad altri file né un archivio dei dati, "
                                            "che possa leggere e scrivere chi scrive nella "
                                            "cartella: se è un archivio spostato per errore, "
                                            "ridargli il suo nome, altrimenti rimuoverlo o "
                                            "correggerne i permessi; poi riprovare."),
                       title, {}};
    case Result::Interrupted:
        return Refusal{QStringLiteral("Un ripristino degli archivi è stato interrotto e non è stato "
                                      "possibile completarlo né annullarlo: ")
                           + outcome
                           + QStringLiteral(".\rVerificare che la cartella degli archivi e i suoi "
                                            "file siano scrivibili, poi riavviare il programma: "
                                            "il ripristino interrotto sarà completato o "
                                            "annullato."),
                       title, {}};
    }
    // Reached only for a value outside the listed enumerators, which, like Held, gives no refusal.
    return std::nullopt;
}

CheckResult HoldFolderForWork(Isam::FolderLock &lock, const QString &folder,
                              const QString &outcome)
{
    // `folder` is passed on so that a restore running elsewhere can name its holder.
    return FolderRefusal(folder, lock.take(folder, Isam::FolderLock::Mode::Work), outcome);
}

std::optional<Result> FolderResultOf(Isam::Status status)
{
    // Only these four statuses map to a lock result; Held and WorkRunning never come from here,
    // and success or any other status gives nullopt.
    switch (status) {
    case Isam::StatusRestoreRunning: return Result::RestoreRunning;
    case Isam::StatusFolderHeld: return Result::FolderHeld;
    case Isam::StatusFolderUnusable: return Result::Unusable;
    case Isam::StatusRestoreInterrupted: return Result::Interrupted;
    default: return std::nullopt;
    }
}

Refusal RestoreElsewhereRefusal(const QString &outcome, const QString &holder)
{
    // A holder such as "PC2" is shown as " (PC2)" right after "postazione"; an empty holder adds
    // nothing.
    const QString who = holder.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder);
    return Refusal{QStringLiteral("È in corso un ripristino degli archivi da un'altra postazione")
                       + who + QStringLiteral(": ") + outcome
                       + QStringLiteral(".\rRiprovare al termine del ripristino."),
                   QStringLiteral("ATTENZIONE"), {}};
}

QString FilePermissionText(const Session &session, qint16 fileNumber)
{
    // A number the catalogue does not know gives empty text, so no permission advice is shown.
    const DataFileInfo *info = dataFileOfNumber(fileNumber);
    if (!info)
        return QString();
    const QString baseName = DataFileName(session, info->code);
    if (const QString unreadable = unreadableDiskFile(baseName); !unreadable.isEmpty())
        return QStringLiteral("il file \"%1\" non può essere letto.\rVerificare che l'utente "
                              "abbia il permesso di lettura e di scrittura sul file e sulla "
                              "cartella degli archivi.")
            .arg(QDir::toNativeSeparators(unreadable));
    // The records file; its absolute folder is the archive folder checked next.
    const QString data = Isam::diskFileName(baseName, QStringLiteral(".ISD"));
    const QString folder = QDir::toNativeSeparators(QFileInfo(data).absolutePath());
    // The folder is checked before the records file, because a read-only folder explains a failed
    // write even when the file itself is writable.
    if (!writable(folder))
        return QStringLiteral("la cartella degli archivi \"%1\" è di sola lettura e nessun dato "
                              "può esservi scritto.\rVerificare che l'utente abbia il permesso di "
                              "scrittura sulla cartella e sui suoi file.")
            .arg(folder);
    // A records file that does not exist yet is not treated as a permission problem.
    if (QFileInfo::exists(data) && !writable(data))
        return QStringLiteral("il file \"%1\" è di sola lettura e non può essere scritto.\r"
                              "Verificare che l'utente abbia il permesso di scrittura sul file e "
                              "sulla cartella degli archivi.")
            .arg(QDir::toNativeSeparators(data));
    return QString();
}
