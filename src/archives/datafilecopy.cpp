/*
 * Copies a data file's ".ISM", ".ISD" and ".ISF" in two passes: each is first staged beside its
 * target with ".new", the records through a database snapshot; then, only when all are staged,
 * each target and its companion files are removed and the stage renamed into place. Stages are
 * deleted in every case.
 */
#include "archives/datafilecopy.h"

#include "platform/archive/ziparchive.h"
#include "platform/isam/isam.h"

#include <QFile>
#include <QList>

namespace Archives {

namespace {

const QString StagedSuffix = QStringLiteral(".new");

} // namespace

bool CopyDataFile(const QString &fromBase, const QString &toBase)
{
    QList<std::pair<QString, QString>> staged;  // copy, target
    bool ok = true;
    for (const QString &extension :
         {QStringLiteral(".ISM"), QStringLiteral(".ISD"), QStringLiteral(".ISF")}) {
        const QString from = Isam::diskFileName(fromBase, extension);
        const QString to = Isam::diskFileName(toBase, extension);
        const QString copy = to + StagedSuffix;
        QFile::remove(copy);
        ok = extension == QLatin1String(".ISD") ? Archive::SnapshotDatabase(from, copy)
                                                : QFile::copy(from, copy);
        staged.append({copy, to});
        // A failed stage is still listed, so the loop below deletes it.
        if (!ok)
            break;
    }
    for (const auto &[copy, target] : std::as_const(staged)) {
        if (ok) {
            QFile::remove(target);
            Archive::RemoveDatabaseCompanions(target);
            ok = QFile::rename(copy, target);
        }
        QFile::remove(copy);
    }
    return ok;
}

} // namespace Archives
