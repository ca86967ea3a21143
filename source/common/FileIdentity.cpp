#include "FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

template <typename Status>
FileIdentity FileIdentity::from(const Status& status)
{
    FileIdentity identity;
    identity.stands = true;
    identity.device = quint64(status.st_dev);
    identity.node = quint64(status.st_ino);
    identity.size = qint64(status.st_size);
    identity.changedSeconds = qint64(status.st_ctim.tv_sec);
    identity.changedNanoseconds = qint64(status.st_ctim.tv_nsec);
    return identity;
}

FileIdentity FileIdentity::of(const QString& fileName)
{
    struct stat status;
    // A link is followed, as the writer and reader follow it.
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0) return FileIdentity();
    return from(status);
}

FileIdentity FileIdentity::ofOpen(int handle)
{
    struct stat status;
    if (handle < 0 || ::fstat(handle, &status) != 0) return FileIdentity();
    return from(status);
}

bool FileIdentity::operator==(const FileIdentity& other) const
{
    return stands == other.stands && device == other.device && node == other.node && size == other.size
        && changedSeconds == other.changedSeconds && changedNanoseconds == other.changedNanoseconds;
}
