/*
 * Wraps the POSIX calls the file code uses. Each call is repeated while a signal interrupts it,
 * and opens never follow a final link nor pass to started programs. A handle that grants no access
 * is reopened through /proc/self/fd. Temporary files are created exclusively under random hidden
 * names, and user and group ids are turned into names.
 */
#include "FileCalls.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace FileCalls {

int retried(const std::function<int()>& call)
{
    int result = -1;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

int openAt(int folder, const char* name, int flags, mode_t mode)
{
    // O_NOFOLLOW applies only to the name's last step, so links in the folder part are still
    // followed.
    return retried([&] { return ::openat(folder, name, flags | O_CLOEXEC | O_NOFOLLOW, mode); });
}

int reopen(int place, int flags, const std::function<int()>& withoutProc)
{
    const QByteArray handlePath = "/proc/self/fd/" + QByteArray::number(place);
    const int fd = retried([&] { return ::open(handlePath.constData(), flags | O_CLOEXEC); });
    // Falls back only when the /proc entry is missing and /proc/self/fd itself is absent; any
    // other failure returns -1 with the open's errno.
    if (fd < 0 && errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0) return withoutProc();
    return fd;
}

int createExclusive(int folder, const QByteArray& name)
{
    return openAt(folder, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY, S_IRUSR | S_IWUSR);
}

QByteArray freshName()
{
    // 62 characters; bounded(62) picks an index from 0 to 61, never the terminating null.
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name(".kv");
    for (int i = 0; i < 6; ++i) name += letters[QRandomGenerator::global()->bounded(62)];
    return name;
}

int createFresh(int folder, QByteArray* name)
{
    // Only a collision (EEXIST) tries again; any other error is returned at once, with its errno.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray fresh = freshName();
        const int fd = createExclusive(folder, fresh);
        if (fd >= 0) *name = fresh;
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    // After 100 collisions in a row the caller gets EEXIST, as a single collision would give.
    errno = EEXIST;
    return -1;
}

void syncFolder(int folder)
{
    const int fd = reopen(folder, O_RDONLY | O_DIRECTORY, [] { return -1; });
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

QString userName(uid_t uid)
{
    const passwd* entry = ::getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

QString groupName(gid_t gid)
{
    const group* entry = ::getgrgid(gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(gid);
}

bool syncFile(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
}

QString growthFailure(int fd, qint64 from)
{
    if (fd < 0) return qt_error_string(EBADF);
    // A few blocks: a write that fits in the last block's free room may
    // succeed on a full disk.
    const QByteArray block(65536, '\0');
    // Sixteen 64 KiB blocks, 1 MiB in all, written at explicit offsets from from onwards: for
    // example, from = 100 writes bytes 100 to 1048675.
    for (int i = 0; i < 16; ++i) {
        const off_t at = off_t(from + qint64(i) * block.size());
        if (retried([&] { return int(::pwrite(fd, block.constData(), size_t(block.size()), at)); }) < 0)
            return qt_error_string(errno);
    }
    // The sync runs too, so a failure that only the sync reports is also given.
    return syncFile(fd) ? QString() : qt_error_string(errno);
}

}
