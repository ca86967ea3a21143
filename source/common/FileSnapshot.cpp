#include "FileSnapshot.h"

#include "FileDoor.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// An open file, closed on every way out.
class FileSnapshot::Handle
{
public:
    explicit Handle(int fd) : fd(fd) {}
    ~Handle()
    {
        if (fd >= 0) ::close(fd);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    // Read in blocks from the start: a file of any size is never held whole,
    // and a cancel is heard within one block.
    QByteArray digest(const Cancelled& cancelled) const
    {
        QCryptographicHash hash(digestAlgorithm);
        QByteArray block(1 << 16, Qt::Uninitialized);
        for (off_t offset = 0;;) {
            if (cancelled && cancelled()) return QByteArray();
            const ssize_t read = ::pread(fd, block.data(), size_t(block.size()), offset);
            if (read < 0 && errno == EINTR) continue;
            if (read < 0) return QByteArray();
            if (read == 0) break;
            hash.addData(block.constData(), int(read));
            offset += read;
        }
        return hash.result();
    }

    const int fd;
};

FileSnapshot FileSnapshot::of(const QString& fileName)
{
    // Opened through the door, to be looked at, never to wait: a pipe or a
    // device at the name is never opened at all.
    FileDoor door(fileName);
    if (door.isOpen()) return ofOpen(fileName, door.device().handle());
    FileSnapshot snapshot;
    snapshot.name = fileName;
    // Unreadable or gone: what stands there is still told apart.
    snapshot.identity = FileIdentity::of(fileName);
    return snapshot;
}

FileSnapshot FileSnapshot::ofOpen(const QString& fileName, int handle)
{
    FileSnapshot snapshot;
    snapshot.name = fileName;
    // A handle of its own, since the snapshot may keep it past the door.
    const int fd = ::fcntl(handle, F_DUPFD_CLOEXEC, 0);
    if (fd >= 0) snapshot.handle = std::make_shared<Handle>(fd);
    // The identity of the one file opened, whatever comes to the name meanwhile.
    snapshot.identity = FileIdentity::ofOpen(handle);
    return snapshot;
}

FileSnapshot FileSnapshot::known(const QString& fileName, const FileIdentity& identity, const QByteArray& digest)
{
    FileSnapshot snapshot;
    snapshot.name = fileName;
    snapshot.identity = identity;
    snapshot.digest = digest;
    return snapshot;
}

namespace {

std::function<qint64()>& testClock()
{
    static std::function<qint64()> clock;
    return clock;
}

}

void FileSnapshot::setClockForTesting(const std::function<qint64()>& clock)
{
    testClock() = clock;
}

qint64 FileSnapshot::clockNow()
{
    if (testClock()) return testClock()();
    struct timespec now {};
    if (::clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0) return 0;
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

qint64 FileSnapshot::clockTick()
{
    static const qint64 tick = [] {
        struct timespec resolution {};
        if (::clock_getres(CLOCK_REALTIME_COARSE, &resolution) != 0) return qint64(10000000);
        return qMax<qint64>(1, qint64(resolution.tv_sec) * 1000000000 + resolution.tv_nsec);
    }();
    return tick;
}

qint64 FileSnapshot::clockLag()
{
    return qMax<qint64>(clockTick(), 250000000);
}

qint64 FileSnapshot::changeTimeTick() const
{
    return identity.exists() ? qMax(identity.changeTimeTick(), clockTick()) : 0;
}

qint64 FileSnapshot::toldApartFrom() const
{
    return identity.exists() ? identity.changedAt() + changeTimeTick() : 0;
}

bool FileSnapshot::changedWithin(qint64 nanoseconds, qint64 time) const
{
    return identity.exists() && toldApartFrom() + nanoseconds > time;
}

bool FileSnapshot::readDigest(const Cancelled& cancelled)
{
    digest.clear();
    if (!handle) return false;
    struct stat status {};
    if (::fstat(handle->fd, &status) != 0 || !S_ISREG(status.st_mode)) return false;
    const QByteArray read = handle->digest(cancelled);
    // Bytes that changed while they were read tell nothing.
    if (read.isEmpty() || FileIdentity::ofOpen(handle->fd) != identity) return false;
    digest = read;
    return true;
}

FileSnapshot::Change FileSnapshot::changeSince(const FileSnapshot& before, bool beforeSettled) const
{
    if (identity != before.identity) return Change::Made;
    if (beforeSettled || !before.exists()) return Change::None;
    if (before.hasDigest() && hasDigest()) return digest == before.digest ? Change::None : Change::Made;
    return Change::Untold;
}
