// Preloaded (LD_PRELOAD) into a real program by the tests that must catch it
// in the middle of a checked write: the write of a file whose first bytes hold
// KYVERN_HOLD_WRITE_MARK stops where the file is synced, after every byte is
// in the temporary file and before it is renamed into place. It prints
// "Holding " and the temporary file's path, then goes on once the file named
// by KYVERN_HOLD_WRITE_RELEASE exists.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <climits>
#include <ctime>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool marked(int fd)
{
    const char* mark = std::getenv("KYVERN_HOLD_WRITE_MARK");
    if (!mark || !*mark) return false;
    char head[4096];
    const ssize_t size = ::pread(fd, head, sizeof head - 1, 0);
    if (size <= 0) return false;
    head[size] = '\0';
    return ::memmem(head, size_t(size), mark, std::strlen(mark)) != nullptr;
}

void hold(int fd)
{
    char link[64];
    char path[PATH_MAX] = "?";
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t size = ::readlink(link, path, sizeof path - 1);
    if (size > 0) path[size] = '\0';
    std::printf("Holding %s\n", path);
    std::fflush(stdout);
    const char* release = std::getenv("KYVERN_HOLD_WRITE_RELEASE");
    struct stat status {};
    const timespec pause {0, 10 * 1000 * 1000};
    while (release && ::stat(release, &status) != 0) ::nanosleep(&pause, nullptr);
}

}

extern "C" int fsync(int fd)
{
    if (marked(fd)) hold(fd);
    return int(::syscall(SYS_fsync, fd));
}
