/*
 * Judges folders by their stat status. whyNotPrivate asks that the user own the folder, that no
 * one else can write to it, and that the user can. whyNotBase also takes a folder owned by the
 * user or root that is sticky or that others cannot write.
 */
#include "PrivateFolder.h"

#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFolder {

namespace {

bool othersWrite(const struct stat& status)
{
    return (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// The folder's status, or why there is no folder at path.
QString folderStatus(const QString& path, struct stat* status)
{
    if (path.isEmpty()) return qt_error_string(ENOENT);
    // stat follows links, so the folder judged is the one a link at path leads to.
    if (::stat(QFile::encodeName(path).constData(), status) != 0) return qt_error_string(errno);
    if (!S_ISDIR(status->st_mode)) return qt_error_string(ENOTDIR);
    return QString();
}

} // namespace

bool onlyUserWrites(const struct stat& status)
{
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && !othersWrite(status);
}

QString whyNotPrivate(const QString& path)
{
    struct stat status {};
    const QString missing = folderStatus(path, &status);
    if (!missing.isEmpty()) return missing;
    if (!onlyUserWrites(status)) return QStringLiteral("others may write to it");
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0) return qt_error_string(errno);
    return QString();
}

QString whyNotBase(const QString& path)
{
    struct stat status {};
    const QString missing = folderStatus(path, &status);
    if (!missing.isEmpty()) return missing;
    if (onlyUserWrites(status)) return QString();
    // A sticky folder of the user or root, such as /tmp, lets others add entries but not rename or
    // remove anyone else's.
    if ((status.st_uid == ::geteuid() || status.st_uid == 0) && (!othersWrite(status) || (status.st_mode & S_ISVTX)))
        return QString();
    return QStringLiteral("others may move or replace what is in it");
}

}
