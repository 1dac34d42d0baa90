// A second workstation for the counter and lock tests, on the company-year
// files of FOLDER, COMPANY and YEAR:
//   core_child advance FOLDER COMPANY YEAR COUNTER TIMES
//       takes TIMES numbers from COUNTER, each under its lock, printing each;
//   core_child hold FOLDER COMPANY YEAR CODE KEY MS
//       locks KEY of the file CODE ("pr" or "pc"), prints "locked", keeps the
//       lock MS milliseconds, unlocks and prints "released";
//   core_child replace FOLDER COMPANY YEAR ASIDE CODE...
//       replaces the disk files of each CODE by the same-named ones of the
//       folder ASIDE as a restore does: each copied beside its target, then
//       renamed over it. Prints "replaced".
//   core_child open FOLDER COMPANY YEAR CODE [UID]
//       opens and closes the data file CODE as every window does, as the user
//       UID when given (the superuser's tests meet the rights of another),
//       and prints each box shown, its line breaks as "|", then "end".
#include "core/counters.h"
#include "core/catalogue.h"
#include "core/session.h"
#include "support/scripteddialogs.h"
#include "support/workstationchild.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

int advance(Session &session, const QString &counter, int times)
{
    for (int i = 0; i < times; ++i) {
        CounterLock lock(session, counter);
        const std::optional<qint32> number = AdvanceCounter(session, counter, 1, 2);
        if (!lock.isHeld() || !number)
            return 2;
        SayLine(QByteArray::number(*number));
    }
    return 0;
}

int hold(Session &session, const QString &code, const QString &key, int milliseconds)
{
    Isam::File &file = code == QLatin1String("pr") ? session.counterFile : session.accountFile;
    if (file.lock(key) != Isam::StatusOk)
        return 2;
    SayLine("locked");
    QThread::msleep(milliseconds);
    file.unlock(key);
    SayLine("released");
    return 0;
}

int replace(Session &session, const QString &aside, const QStringList &codes)
{
    for (const QString &code : codes) {
        const QString base = DataFileName(session, code);
        for (const char *extension : {".ISM", ".ISD", ".ISF"}) {
            const QString target = base + QLatin1String(extension);
            const QString copy = target + QStringLiteral(".new");
            const QString from = QDir(aside).filePath(QFileInfo(target).fileName());
            QFile::remove(copy);
            if (!QFile::copy(from, copy) || std::rename(QFile::encodeName(copy).constData(),
                                                        QFile::encodeName(target).constData())
                    != 0)
                return 2;
        }
    }
    SayLine("replaced");
    return 0;
}

int openAndClose(Session &session, const QString &code)
{
    ScopedDialogs dialogs;
    Isam::File file;
    OpenDataFile(session, file, code, 25);
    CloseDataFile(session, file, code, 44);
    for (const ShownBox &box : dialogs->boxes())
        SayLine(QString(box.text).replace(QLatin1Char('\r'), QLatin1Char('|')).toUtf8());
    SayLine("end");
    return 0;
}

bool becomeUser(const QString &uid)
{
    const int id = uid.toInt();
    return ::setgid(gid_t(id)) == 0 && ::setuid(uid_t(id)) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    Session session;
    if (arguments.size() == 7 && arguments.at(1) == QLatin1String("advance")
        && OpenCompanyYear(session, arguments))
        return advance(session, arguments.at(5), arguments.at(6).toInt());
    if (arguments.size() == 8 && arguments.at(1) == QLatin1String("hold")
        && OpenCompanyYear(session, arguments))
        return hold(session, arguments.at(5), arguments.at(6), arguments.at(7).toInt());
    if (arguments.size() >= 7 && arguments.at(1) == QLatin1String("replace")) {
        session.programFolder = arguments.at(2);
        session.companyCode = arguments.at(3);
        session.workingYear = arguments.at(4);
        return replace(session, arguments.at(5), arguments.mid(6));
    }
    if ((arguments.size() == 6 || arguments.size() == 7) && arguments.at(1) == QLatin1String("open")) {
        if (arguments.size() == 7 && !becomeUser(arguments.at(6)))
            return 3;
        session.programFolder = arguments.at(2);
        session.companyCode = arguments.at(3);
        session.workingYear = arguments.at(4);
        return openAndClose(session, arguments.at(5));
    }
    std::fprintf(stderr, "usage: core_child advance FOLDER COMPANY YEAR COUNTER TIMES | "
                         "hold FOLDER COMPANY YEAR CODE KEY MS | "
                         "replace FOLDER COMPANY YEAR ASIDE CODE... | "
                         "open FOLDER COMPANY YEAR CODE [UID]\n");
    return 64;
}
