#ifndef FILEIDENTITY_H
#define FILEIDENTITY_H

#include <QString>
#include <QtGlobal>

// Tells a file at a name from another put there later (by a rename, say), or
// the same file changed since: the file system's own number for it, its size
// and its change time, which (unlike the modification time an archiver or a
// sync tool restores) no program can set back.
class FileIdentity
{
public:
    // Of the file that stands at fileName now; none when nothing stands there.
    static FileIdentity of(const QString& fileName);
    // Of a file open for reading.
    static FileIdentity ofOpen(int handle);

    bool operator==(const FileIdentity& other) const;
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }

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
