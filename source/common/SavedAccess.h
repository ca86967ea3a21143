#ifndef SAVEDACCESS_H
#define SAVEDACCESS_H

#include <QString>

#include <sys/types.h>

struct stat;

// The access a file saved by rename gets, set through its own handle before
// it takes the final name: what the file it replaces had, or what any new
// file of its folder gets. It never grants more than that.
namespace SavedAccess {

// A file system that keeps no modes of its own (a mount whose modes its
// options fix) refuses to set one: true all the same.
bool setMode(int fd, mode_t mode);

// The access any new file of the folder (a handle) gets, given to the file
// at fd: the folder's default access list under the mode 0666, as the system
// gives it at creation, in one step; else the mode 0666 under the mask.
bool giveNewFileAccess(int folder, int fd);

// The access list and other extended attributes of the replaced file
// (target, whose status is status and name path) set on the file at fd; the
// mode it is to have is given back. What cannot be kept is added to notice.
mode_t keepAttributes(int target, int fd, const struct stat& status, const QString& path, QString* notice);

}

#endif
