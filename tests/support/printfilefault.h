#pragma once

#include "platform/print/printers.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <ostream>

// The ways a PDF print file fails to reach its path: the disc fills while it
// is written, or a folder (not empty) comes to stand at its name before it is
// put in place, so that it cannot be renamed there.
enum class PrintFileFault { DiscFull, FolderAtItsName };

inline constexpr PrintFileFault PrintFileFaults[] = {PrintFileFault::DiscFull,
                                                     PrintFileFault::FolderAtItsName};

inline void PrintTo(PrintFileFault fault, std::ostream *os)
{
    *os << (fault == PrintFileFault::DiscFull ? "disc full" : "a folder at its name");
}

// The fault, on every print file written while the object lives; a folder it
// put in goes with it.
class ScopedPrintFileFault {
public:
    explicit ScopedPrintFileFault(PrintFileFault fault)
    {
        if (fault == PrintFileFault::DiscFull) {
            Print::setPrintFileRoom(300);
            return;
        }
        Print::setBeforePrintFilePlaced([this](const QString &path) {
            if (QDir().mkpath(path + QStringLiteral("/dentro")))
                m_folders.append(path);
        });
    }
    ~ScopedPrintFileFault()
    {
        Print::setPrintFileRoom(std::nullopt);
        Print::setBeforePrintFilePlaced({});
        for (const QString &folder : std::as_const(m_folders))
            QDir(folder).removeRecursively();
    }
    ScopedPrintFileFault(const ScopedPrintFileFault &) = delete;
    ScopedPrintFileFault &operator=(const ScopedPrintFileFault &) = delete;

private:
    QStringList m_folders;
};

// Whatever a print to `path` left in its folder: the file, or the temporary
// one written beside it.
inline QStringList PrintFilesLeft(const QString &path)
{
    const QFileInfo target(path);
    return target.dir().entryList({target.fileName() + QLatin1Char('*')},
                                  QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
