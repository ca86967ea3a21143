#ifndef SMALLDISK_H
#define SMALLDISK_H

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

// A small file system of the test's own, full to the last byte: a write on it
// fails as on a full disk. It is mounted in a mount namespace of this thread
// and the programs it starts (root only), so it goes with the test process
// whatever becomes of the test.
class SmallDisk
{
public:
    static const char* unavailable()
    {
        if (::geteuid() != 0) return "Only root can mount a small disk; the test runs as an ordinary one.";
        static const bool own = ::unshare(CLONE_NEWNS) == 0
            && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return own ? nullptr : "No mount namespace of its own could be made for the test.";
    }

    SmallDisk()
    {
        const QByteArray path = QFile::encodeName(folder.path());
        mounted = !unavailable() && ::mount("smalldisk", path.constData(), "tmpfs", 0, "size=256k,mode=0700") == 0;
        if (!mounted) return;
        // Filled until the system says it is full.
        const int fd = ::open((path + "/filler").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const QByteArray block(4096, 'f');
        while (fd >= 0 && ::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        full = errno == ENOSPC;
        if (fd >= 0) ::close(fd);
    }

    ~SmallDisk()
    {
        if (mounted) ::umount2(QFile::encodeName(folder.path()).constData(), MNT_DETACH);
    }

    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isFull() const { return mounted && full; }
    QString path() const { return folder.path(); }

private:
    QTemporaryDir folder;
    bool mounted = false;
    bool full = false;
};

#endif
