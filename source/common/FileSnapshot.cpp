#include "FileSnapshot.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An open file, closed on every way out.
class Handle
{
public:
    explicit Handle(int fd) : fd(fd) {}
    ~Handle()
    {
        if (fd >= 0) ::close(fd);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    const int fd;
};

QByteArray digestOf(int fd)
{
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return QByteArray();
    // It tells contents apart, against no forger: the fastest of the digests.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Read in blocks: an output document of any size is never held whole.
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(block.data(), block.size());
        if (read < 0) return QByteArray();
        if (read == 0) break;
        hash.addData(block.constData(), int(read));
    }
    return hash.result();
}

}

FileSnapshot::FileSnapshot(const QString& fileName, const FileIdentity& identity, const QByteArray& digest)
    : name(fileName), identity(identity), digest(digest)
{
}

FileSnapshot FileSnapshot::of(const QString& fileName)
{
    return take(fileName, nullptr);
}

bool FileSnapshot::exists() const
{
    return identity != FileIdentity();
}

bool FileSnapshot::isChanged() const
{
    const FileSnapshot now = take(name, this);
    return now.identity != identity || now.digest != digest;
}

// With a snapshot before given, the digest is read only when the identity
// alone cannot tell a change.
FileSnapshot FileSnapshot::take(const QString& fileName, const FileSnapshot* before)
{
    const QByteArray path = QFile::encodeName(fileName);
    struct stat status {};
    // A pipe or a device at the name is never opened: it might never end.
    if (::stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return FileSnapshot(fileName, FileIdentity::of(fileName), QByteArray());

    int fd = -1;
    do {
        fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return FileSnapshot(fileName, FileIdentity::of(fileName), QByteArray());
    const Handle handle(fd);

    // Identity and digest of the one file opened, whatever came to the name meanwhile.
    const FileIdentity identity = FileIdentity::ofOpen(fd);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return FileSnapshot(fileName, identity, QByteArray());
    if (before && before->identity != identity) return FileSnapshot(fileName, identity, QByteArray());
    return FileSnapshot(fileName, identity, digestOf(fd));
}
