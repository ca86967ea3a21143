#ifndef FILEIDENTITY_H
#define FILEIDENTITY_H

#include <QString>
#include <QtGlobal>

// Tells a file at a name from another put there later (by a rename, say), or
// the same file changed since: the file system's own number for it, its size
// and its change time, which (unlike the modification time an archiver or a
// sync tool restores) no program can set back.
//
// A change made within the same tick of the file system's clock as the one
// before keeps the change time: only once the clock has passed the tick
// (changeTimeTick()) does every later change give the file another identity.
class FileIdentity
{
public:
    // Of the file that stands at fileName now; none when nothing stands there.
    static FileIdentity of(const QString& fileName);
    // Of a file open for reading.
    static FileIdentity ofOpen(int handle);

    bool operator==(const FileIdentity& other) const;
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }

    bool exists() const { return stands; }
    // Nanoseconds since 1970.
    qint64 changedAt() const { return changedSeconds * 1000000000 + changedNanoseconds; }
    // The longest tick of change times that this one's value allows: the
    // file system keeps no digit the tick does not. Times of whole seconds
    // may be kept in twos (a memory stick's file system does): an even
    // second could be either, and is taken for two.
    qint64 changeTimeTick() const;

    // For tests: change times are read as a file system keeping only
    // multiples of the given nanoseconds (1 s, 2 s) would keep them; 0 reads
    // them as they are.
    static void setChangeTimeTickForTesting(qint64 nanoseconds);

private:
    template <typename Status>
    static FileIdentity from(const Status& status);

    bool stands = false;
    quint64 device = 0;
    quint64 node = 0;
    qint64 size = 0;
    qint64 changedSeconds = 0;
    qint64 changedNanoseconds = 0;
};

#endif
