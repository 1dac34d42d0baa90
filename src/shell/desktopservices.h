#pragma once

#include <QString>
#include <memory>

class QLockFile;

// What the shell asks of the desktop: one running instance per machine, the
// calculator, mail links and the help file.
namespace Shell {

// Held for the life of the program; a second instance on the same machine
// cannot take it. The lock lives in the machine's own runtime or temporary
// folder, never in the program folder, which several machines may share.
class InstanceLock {
public:
    // `folder` empty: the machine's runtime folder, else its temporary folder.
    explicit InstanceLock(const QString &folder = QString());
    ~InstanceLock();
    // False when another running instance holds the lock.
    bool tryLock();

private:
    std::unique_ptr<QLockFile> m_lock;
};

// Starts the desktop's calculator without waiting; false when none is found.
bool StartCalculator();
// Opens a mail link in the user's mail program; failures are ignored.
void OpenMailLink(const QString &address, const QString &subject);
// Opens the help file with the desktop's viewer; false when it does not exist.
bool OpenHelpFile(const QString &path);

} // namespace Shell
