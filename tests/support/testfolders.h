#pragma once

#include <QString>

// Where the tests' program folders live, and the set-up folders they copy.
//
// The set-up writes and syncs a hundred data files, which was most of a test's
// time on a disc. Folders on a RAM disk make the syncs free; and a set-up
// folder made once and copied costs next to nothing. Every test process of a
// suite run in parallel finds the template its predecessors made: one is kept
// per user, per build of the test program and per year, and several processes
// may make it at once without harm.
namespace TestFolders {

// The RAM disk (/dev/shm) when it is one, writable and roomy; else empty.
QString RamDisk();

// A temporary folder on a real disc: the temporary folder, or /var/tmp where
// the temporary folder is itself in memory.
QString RealDisc();

// Where this user's templates live: on the RAM disk when there is one, else in
// the temporary folder. Empty when LEDRANO_TEST_TEMPLATES is "off", or when
// the folder cannot be made this user's alone.
QString TemplateRoot();

// The set-up folder of `year` of this build of the running program under
// `root`, made when missing; empty when it cannot be made. It is built in a
// private folder and published whole by a rename: whoever publishes first
// wins, the others use it. Templates older than an hour are removed when a new
// one is published; a copy under way from one of them then fails whole.
QString SetUpTemplate(const QString &root, int year);

// Copies the files of the template `from` into the empty folder `to`, each
// byte for byte and with its permission bits. False when any file the
// template lists could not be copied (the template removed meanwhile, say);
// `to` is then empty again.
bool CopySetUp(const QString &from, const QString &to);

} // namespace TestFolders
