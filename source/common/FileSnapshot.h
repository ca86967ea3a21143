#ifndef FILESNAPSHOT_H
#define FILESNAPSHOT_H

#include "FileIdentity.h"

#include <QByteArray>
#include <QString>

// What stands at a name at one moment: whether a file is there, which file it
// is, and a digest of what it holds. Taken before a program runs and looked
// at again after it, it tells whether the program changed the file, however
// coarse the file system's times are; nothing at the name is moved for it.
class FileSnapshot
{
public:
    FileSnapshot() = default;
    // Follows a link, as a program writing to or reading from the name does.
    static FileSnapshot of(const QString& fileName);

    QString fileName() const { return name; }
    bool exists() const;
    // The file at the name now is another one, or holds other bytes, than when
    // this was taken; a file that came or went is a change too.
    bool isChanged() const;

private:
    FileSnapshot(const QString& fileName, const FileIdentity& identity, const QByteArray& digest);
    static FileSnapshot take(const QString& fileName, const FileSnapshot* before);

    QString name;
    FileIdentity identity;
    // Of a regular file that could be read; empty otherwise.
    QByteArray digest;
};

#endif
