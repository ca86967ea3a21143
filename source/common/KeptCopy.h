#ifndef KEPTCOPY_H
#define KEPTCOPY_H

#include <QByteArray>
#include <QString>

struct stat;

// A file written in place (see InPlaceWrite) keeps its old bytes beside it,
// under a name made from its own, until the new ones are whole and synced.
// A program ended at any step (a kill, a power loss) leaves the file whole,
// or this copy, which the next reader of the file finds and names.
//
// The copy belongs to the saver, who alone can make it; it is given the
// file's own read access, entry by entry, through an access list: the file's
// owner, each user and group the file's list names, the file's group and
// others read it exactly where they could read the file, and no one else
// (the saver read the file to copy it). A folder's setgid group, a sticky
// bit or default list changes none of this: the list is set whole on the
// copy before a byte of the file is written. Where the file system keeps no
// access lists, the mode alone must do it: the copy takes the file's group
// and its read bits where the saver can give it them and the owner can then
// read it; else nothing is written in place.
namespace KeptCopy {

// The name beside fileName (a name without folders): fileName with
// ".kept" after it, or, where that would be too long, cut and told apart by
// a digest of the whole name.
QByteArray nameFor(const QByteArray& fileName);

// The name a save by rename first writes the new bytes to: ".saving" after
// fileName, shortened as nameFor does. One left behind was never put in place.
QByteArray savingNameFor(const QByteArray& fileName);

// fileName with suffix after it, cut and told apart by a fixed digest of the
// whole name where that would pass the longest name a folder holds.
QByteArray besideName(const QByteArray& fileName, const QByteArray& suffix);

// Gives the copy open at fd the read access of the file whose status is
// file and which is open at fileFd; false with why when the file's owner
// could not read the copy.
bool giveAccess(int fd, int fileFd, const struct stat& file, QString* why);

// For a reader that opened fileName at fd: one line naming a copy that
// stands beside the file and saying whether the file matches it; empty when
// none stands.
QString lineFor(const QString& fileName, int fd);

}

#endif
