#include "FileSnapshot.h"

#include "FileDoor.h"

#include <QCryptographicHash>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The coarsest change time a file system in use keeps (whole seconds, or two
// on some): a file changed longer ago than this gets a change time of its own
// from any later change.
const qint64 changeTimeGrain = 2;

// Opened through the door, to be looked at, never to wait: a pipe or a
// device at the name is never opened at all. A handle of its own, since the
// snapshot may keep it past the door.
int openWithoutBlocking(const QString& fileName)
{
    FileDoor door(fileName);
    if (!door.isOpen()) return -1;
    return ::fcntl(door.device().handle(), F_DUPFD_CLOEXEC, 0);
}

qint64 nowSeconds()
{
    struct timespec now {};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return 0;
    return qint64(now.tv_sec);
}

// A change time ahead of the clock tells nothing.
bool changedLongAgo(const struct stat& status)
{
    return qint64(status.st_ctim.tv_sec) + changeTimeGrain < nowSeconds();
}

}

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
    QByteArray digest(const Cancelled& cancelled, bool* wasCancelled) const
    {
        *wasCancelled = false;
        // It tells contents apart, against no forger: the fastest of the digests.
        QCryptographicHash hash(QCryptographicHash::Sha1);
        QByteArray block(1 << 16, Qt::Uninitialized);
        for (off_t offset = 0;;) {
            if (cancelled && cancelled()) {
                *wasCancelled = true;
                return QByteArray();
            }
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
    FileSnapshot snapshot = identityOf(fileName);
    snapshot.completeDigest();
    return snapshot;
}

FileSnapshot FileSnapshot::identityOf(const QString& fileName)
{
    return take(fileName, nullptr);
}

bool FileSnapshot::exists() const
{
    return identity != FileIdentity();
}

bool FileSnapshot::completeDigest(const Cancelled& cancelled)
{
    if (!pending) return true;
    bool wasCancelled = false;
    const QByteArray read = pending->digest(cancelled, &wasCancelled);
    if (wasCancelled) return false;
    digest = read;
    pending.reset();
    return true;
}

bool FileSnapshot::settle(const Cancelled& cancelled)
{
    if (!pending) return true;
    for (;;) {
        if (cancelled && cancelled()) return false;
        struct stat status {};
        if (::fstat(pending->fd, &status) != 0 || FileIdentity::ofOpen(pending->fd) != identity) return false;
        if (changedLongAgo(status)) break;
        if (qint64(status.st_ctim.tv_sec) > nowSeconds() + changeTimeGrain) return false;
        QThread::msleep(20);
    }
    settled = true;
    pending.reset();
    return true;
}

FileSnapshot FileSnapshot::lookAgain() const
{
    return take(name, this);
}

bool FileSnapshot::differsFrom(const FileSnapshot& before) const
{
    if (identity != before.identity) return true;
    return !before.settled && digest != before.digest;
}

bool FileSnapshot::isChanged() const
{
    FileSnapshot now = lookAgain();
    now.completeDigest();
    return now.differsFrom(*this);
}

// With a snapshot before given, the digest is read only when the identity
// alone cannot tell a change.
FileSnapshot FileSnapshot::take(const QString& fileName, const FileSnapshot* before)
{
    FileSnapshot snapshot;
    snapshot.name = fileName;
    const int fd = openWithoutBlocking(fileName);
    if (fd < 0) {
        // Unreadable or gone: what stands there is still told apart.
        snapshot.identity = FileIdentity::of(fileName);
        return snapshot;
    }
    auto handle = std::make_shared<Handle>(fd);

    // Identity and digest of the one file opened, whatever comes to the name meanwhile.
    snapshot.identity = FileIdentity::ofOpen(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return snapshot;
    snapshot.settled = changedLongAgo(status);
    const bool needed = before ? !before->settled && before->identity == snapshot.identity : !snapshot.settled;
    if (needed) {
        snapshot.pending = handle;
        snapshot.pendingSize = qint64(status.st_size);
    }
    return snapshot;
}
