#ifndef FILECALLS_H
#define FILECALLS_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

#include <sys/types.h>

// The few system calls every file of the programs goes through, each in one
// place: an open that a signal cut short is tried again, a handle opened only
// to look at a file is the one opened for use, and a failed write gets the
// system's own reason.
namespace FileCalls {

// Calls again while a signal cuts the call short (EINTR).
int retried(const std::function<int()>& call);

// openat that never follows a link at the name's last step and is not
// inherited by a program started later; retried as above.
int openAt(int folder, const char* name, int flags, mode_t mode = 0);

// Opens, for use with flags, the file that place (an O_PATH handle, which
// opened nothing) holds: whatever comes to its name meanwhile, this is the
// file opened. Where the system has no /proc, withoutProc opens it another way
// (the caller checks that what it opened is the same file). -1 and errno on failure.
int reopen(int place, int flags, const std::function<int()>& withoutProc);

// Makes the file at name, which must not stand yet, the saver's alone (0600);
// -1 and errno (EEXIST where something stands) on failure.
int createExclusive(int folder, const QByteArray& name);

// Makes a file of a fresh short hidden name in the folder as createExclusive
// does, and gives its name.
int createFresh(int folder, QByteArray* name);

// A short hidden name no file is likely to have: it fits in any folder where
// a file's own name fits.
QByteArray freshName();

// Syncs the folder's list of names (a handle that opened nothing will do);
// a folder that cannot be read or synced is left as it is.
void syncFolder(int folder);

// The name of a user or group, or its number where it has none.
QString userName(uid_t uid);
QString groupName(gid_t gid);

// A file system that cannot sync a file (EINVAL, ENOTSUP) has written it all
// the same; any other failure may have lost what was written.
bool syncFile(int fd);

// Why the file cannot grow past from now, in the system's words, found by
// trying (a printer that fails keeps its reason to itself); empty if it can.
// What it writes past from is left for the caller to cut off or drop.
QString growthFailure(int fd, qint64 from);

}

#endif
