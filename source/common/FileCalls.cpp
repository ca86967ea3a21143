#include "FileCalls.h"

#include <QByteArray>

#include <cerrno>

#include <fcntl.h>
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
    return retried([&] { return ::openat(folder, name, flags | O_CLOEXEC | O_NOFOLLOW, mode); });
}

int reopen(int place, int flags, const std::function<int()>& withoutProc)
{
    const QByteArray handlePath = "/proc/self/fd/" + QByteArray::number(place);
    const int fd = retried([&] { return ::open(handlePath.constData(), flags | O_CLOEXEC); });
    if (fd < 0 && errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0) return withoutProc();
    return fd;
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
    for (int i = 0; i < 16; ++i) {
        const off_t at = off_t(from + qint64(i) * block.size());
        if (retried([&] { return int(::pwrite(fd, block.constData(), size_t(block.size()), at)); }) < 0)
            return qt_error_string(errno);
    }
    return syncFile(fd) ? QString() : qt_error_string(errno);
}

}
