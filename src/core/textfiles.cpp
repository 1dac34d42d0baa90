/*
 * Reads and writes the program's one-line text files and builds the path of the company-year's
 * backup marker.
 */
#include "core/textfiles.h"

#include "core/session.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

std::optional<QString> ReadOneLineFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&file);
    const QString line = in.readLine();
    if (in.status() != QTextStream::Ok)
        return std::nullopt;
    // section() keeps the text before the first comma; a line with no comma is returned whole.
    return line.section(QLatin1Char(','), 0, 0);
}

bool WriteOneLineFile(const QString &path, const QString &line)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit().
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((line + QStringLiteral("\r\n")).toUtf8());
    return file.commit();
}

QString LastBackupFileName(const Session &session)
{
    // No separator is added, so programFolder has to end with one.
    return session.programFolder + session.workingYear + session.companyCode
        + QStringLiteral("BK.DAT");
}
