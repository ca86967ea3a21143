// Preloaded (LD_PRELOAD) into a real program by the tests that must catch it
// in the middle of a checked write, at a step of it:
//   KYVERN_HOLD_WRITE_AT=fsync (or unset): the write of a file whose first
//     bytes hold KYVERN_HOLD_WRITE_MARK stops where the file is synced, after
//     every byte is in it (the temporary file before it is renamed into place,
//     the copy of a file's old bytes, the file written in place);
//   KYVERN_HOLD_WRITE_AT=pwrite: the KYVERN_HOLD_WRITE_NTH (1 when unset)
//     pwrite into the file stops half way, the file torn, until released;
//     then it writes the rest. With KYVERN_HOLD_WRITE_FULL_DISK set, the
//     first one writes half and fails as on a full disk;
//   KYVERN_HOLD_WRITE_AT=rename: a rename (rename, renameat, renameat2) of a
//     file holding the mark stops before it is made, the file whole at its
//     temporary name and its target as it was.
// KYVERN_HOLD_WRITE_FILE, when set, holds only a file whose path ends with it
// (at a rename, the path it is renamed to).
// It prints "Holding " and the file's path, then goes on once the file named
// by KYVERN_HOLD_WRITE_RELEASE exists.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <climits>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const char* mark()
{
    const char* text = std::getenv("KYVERN_HOLD_WRITE_MARK");
    return text && *text ? text : nullptr;
}

bool holdsAt(const char* step)
{
    const char* at = std::getenv("KYVERN_HOLD_WRITE_AT");
    return std::strcmp(at && *at ? at : "fsync", step) == 0;
}

void pathOf(int fd, char* path, size_t size)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, path, size - 1);
    path[length > 0 ? length : 0] = '\0';
}

bool fileMatches(int fd)
{
    const char* ending = std::getenv("KYVERN_HOLD_WRITE_FILE");
    if (!ending || !*ending) return true;
    char path[PATH_MAX];
    pathOf(fd, path, sizeof path);
    const size_t length = std::strlen(path);
    const size_t endingLength = std::strlen(ending);
    return length >= endingLength && std::strcmp(path + length - endingLength, ending) == 0;
}

bool endsWith(const char* path, const char* ending)
{
    const size_t length = std::strlen(path);
    const size_t endingLength = std::strlen(ending);
    return length >= endingLength && std::strcmp(path + length - endingLength, ending) == 0;
}

bool holdsMark(int fd)
{
    char head[4096];
    const ssize_t size = ::pread(fd, head, sizeof head - 1, 0);
    if (size <= 0) return false;
    head[size] = '\0';
    return ::memmem(head, size_t(size), mark(), std::strlen(mark())) != nullptr;
}

bool marked(int fd)
{
    return mark() && holdsAt("fsync") && fileMatches(fd) && holdsMark(fd);
}

void holdPath(const char* path)
{
    std::printf("Holding %s\n", path);
    std::fflush(stdout);
    const char* release = std::getenv("KYVERN_HOLD_WRITE_RELEASE");
    struct stat status {};
    const timespec pause {0, 10 * 1000 * 1000};
    while (release && ::stat(release, &status) != 0) ::nanosleep(&pause, nullptr);
}

void hold(int fd)
{
    char path[PATH_MAX] = "?";
    pathOf(fd, path, sizeof path);
    holdPath(path);
}

// A rename of a marked file to a path that ends as asked is held.
void holdRename(int oldFolder, const char* oldPath, int newFolder, const char* newPath)
{
    if (!mark() || !holdsAt("rename")) return;
    char target[PATH_MAX * 2] = "";
    if (newPath[0] == '/' || newFolder == AT_FDCWD) {
        std::snprintf(target, sizeof target, "%s", newPath);
    } else {
        char folder[PATH_MAX];
        pathOf(newFolder, folder, sizeof folder);
        std::snprintf(target, sizeof target, "%s/%s", folder, newPath);
    }
    const char* ending = std::getenv("KYVERN_HOLD_WRITE_FILE");
    if (ending && *ending && !endsWith(target, ending)) return;
    const int fd = int(::syscall(SYS_openat, oldFolder, oldPath, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd < 0) return;
    const bool held = holdsMark(fd);
    ::close(fd);
    if (held) holdPath(target);
}

}

extern "C" int renameat2(int oldFolder, const char* oldPath, int newFolder, const char* newPath, unsigned int flags)
{
    holdRename(oldFolder, oldPath, newFolder, newPath);
    return int(::syscall(SYS_renameat2, oldFolder, oldPath, newFolder, newPath, flags));
}

extern "C" int renameat(int oldFolder, const char* oldPath, int newFolder, const char* newPath)
{
    return renameat2(oldFolder, oldPath, newFolder, newPath, 0);
}

extern "C" int rename(const char* oldPath, const char* newPath)
{
    return renameat2(AT_FDCWD, oldPath, AT_FDCWD, newPath, 0);
}

extern "C" int fsync(int fd)
{
    if (marked(fd)) hold(fd);
    return int(::syscall(SYS_fsync, fd));
}

extern "C" ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    static int calls = 0;
    if (count > 1 && holdsAt("pwrite") && fileMatches(fd)) {
        const char* nth = std::getenv("KYVERN_HOLD_WRITE_NTH");
        const int call = ++calls;
        const bool full = call == 1 && std::getenv("KYVERN_HOLD_WRITE_FULL_DISK");
        const bool held = call == (nth && *nth ? std::atoi(nth) : 1);
        if (full || held) {
            const ssize_t first = ssize_t(::syscall(SYS_pwrite64, fd, buffer, count / 2, offset));
            if (held) hold(fd);
            if (!full || first < 0) return first;
            errno = ENOSPC;
            return -1;
        }
    }
    return ssize_t(::syscall(SYS_pwrite64, fd, buffer, count, offset));
}
