#include "PrintedPdf.h"

#include "FileDoor.h"

#include <QDir>
#include <QPrinter>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int openAt(int folder, const char* name, int flags)
{
    int fd = -1;
    do {
        fd = ::openat(folder, name, flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A folder in which no one but the user can take away or put in place
// another's folder: the user's own, or one where only owners may rename
// (sticky). Empty when it may be used; else why not.
QString unsafeBase(const QByteArray& path)
{
    struct stat status {};
    if (::stat(path.constData(), &status) != 0) return qt_error_string(errno);
    if (!S_ISDIR(status.st_mode)) return qt_error_string(ENOTDIR);
    const bool othersWrite = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if ((status.st_uid == ::geteuid() || status.st_uid == 0) && (!othersWrite || (status.st_mode & S_ISVTX)))
        return QString();
    return QStringLiteral("others may move or replace what is in it");
}

QString userName(uid_t uid)
{
    const passwd* entry = ::getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

// A PDF ends with its trailer: one cut short by a failed write has none.
bool endsWithTrailer(int fd, qint64 size)
{
    if (size < 5) return false;
    QByteArray tail(int(std::min<qint64>(size, 1024)), '\0');
    const ssize_t got = ::pread(fd, tail.data(), size_t(tail.size()), size - tail.size());
    return got == tail.size() && tail.contains("%%EOF");
}

} // namespace

const QByteArray PrintedPdf::name = QByteArrayLiteral("page.pdf");

PrintedPdf::~PrintedPdf()
{
    reader.close();
    removeFiles();
    if (fd >= 0) ::close(fd);
}

bool PrintedPdf::print(QPrinter* printer, const std::function<void(QPrinter*)>& print, QString* reason)
{
    if (!makeFolder(reason)) return false;
    const QString outputFileName = printer->outputFileName();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(fileName());
    print(printer);
    // The printer keeps the system's reason for a failure to itself.
    const bool failed = printer->printerState() == QPrinter::Error;
    printer->setOutputFileName(outputFileName);
    const bool taken = takeFile(failed, reason);
    removeFiles();
    return taken;
}

bool PrintedPdf::makeFolder(QString* reason)
{
    // The runtime folder is the user's alone; the temporary one is shared,
    // and the folder made in it is checked.
    QByteArray base = QFile::encodeName(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    struct stat status {};
    if (base.isEmpty() || ::lstat(base.constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_uid != ::geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        // Qt names no temporary folder when TMPDIR names one that does not exist.
        const QString temporary = QDir::tempPath();
        base = QFile::encodeName(temporary.isEmpty() ? qEnvironmentVariable("TMPDIR") : temporary);
    }
    const QString noFolder = QStringLiteral("no folder of your own could be made for the printer in ")
        + QFile::decodeName(base) + QStringLiteral(": ");
    const QString unsafe = unsafeBase(base);
    if (!unsafe.isEmpty()) {
        if (reason) *reason = noFolder + unsafe;
        return false;
    }
    QByteArray made = base + "/kyvernviewer-print-XXXXXX";
    if (!::mkdtemp(made.data())) {
        if (reason) *reason = noFolder + qt_error_string(errno);
        return false;
    }
    folderPath = made;
    folderMade = true;
    folder = ::open(made.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        if (reason) *reason = noFolder + QFile::decodeName(made) + QStringLiteral(": ") + qt_error_string(errno);
        removeFiles();
        return false;
    }
    if (::fstat(folder, &status) != 0 || status.st_uid != ::geteuid() || (status.st_mode & 077) != 0) {
        if (reason) *reason = noFolder + QFile::decodeName(made) + QStringLiteral(" is not yours alone");
        removeFiles();
        return false;
    }
    return true;
}

bool PrintedPdf::takeFile(bool printerFailed, QString* reason)
{
    const QString file = QStringLiteral("the printed file ") + fileName();
    fd = openAt(folder, name.constData(), O_RDWR);
    if (fd < 0) {
        const int code = errno;
        struct stat status {};
        // What stands there, when it is not what the printer makes.
        if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(status.st_mode)) {
            if (reason) *reason = file + QStringLiteral(" is ") + FileDoor::kindOf(status.st_mode) + QStringLiteral(", not a PDF");
        } else if (reason) {
            *reason = file + QStringLiteral(" could not be opened: ") + qt_error_string(code);
        }
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        if (reason) *reason = file + QStringLiteral(" could not be read: ") + qt_error_string(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        if (reason) *reason = file + QStringLiteral(" is ") + FileDoor::kindOf(status.st_mode) + QStringLiteral(", not a PDF");
        return false;
    }
    if (status.st_uid != ::geteuid()) {
        if (reason) {
            *reason = file + QStringLiteral(" belongs to user ") + userName(status.st_uid)
                + QStringLiteral(", not to you");
        }
        return false;
    }
    bytes = status.st_size;
    if (printerFailed || !endsWithTrailer(fd, bytes)) {
        const QString failure = growthFailure();
        if (reason) {
            *reason = !failure.isEmpty() ? file + QStringLiteral(" could not be written whole: ") + failure
                : printerFailed      ? QStringLiteral("the printer failed to write ") + file
                                     : QStringLiteral("the printer left ") + file + QStringLiteral(" unfinished");
        }
        return false;
    }
    reader.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    return true;
}

// Why the printed file cannot grow now, found by trying: a printer that fails
// keeps its reason to itself. Empty if it can.
QString PrintedPdf::growthFailure() const
{
    // A few blocks: a write that fits in the last block's free room may
    // succeed on a full disk.
    const QByteArray block(65536, '\0');
    for (int i = 0; i < 16; ++i) {
        if (::pwrite(fd, block.constData(), size_t(block.size()), bytes + i * block.size()) < 0 && errno != EINTR)
            return qt_error_string(errno);
    }
    return ::fsync(fd) == 0 || errno == EINVAL ? QString() : qt_error_string(errno);
}

bool PrintedPdf::copyTo(QIODevice& device, QString* readFailure) const
{
    QByteArray chunk(1 << 20, '\0');
    for (qint64 done = 0; done < bytes;) {
        const ssize_t got = ::pread(fd, chunk.data(), size_t(std::min<qint64>(chunk.size(), bytes - done)), done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (readFailure) {
                *readFailure = QStringLiteral("the printed file ") + fileName() + QStringLiteral(" could not be read: ")
                    + (got < 0 ? qt_error_string(errno) : QStringLiteral("it ended early"));
            }
            return false;
        }
        if (device.write(chunk.constData(), got) != got) return false;
        done += got;
    }
    return true;
}

// The file and folder this print made; the descriptor keeps what it reads.
void PrintedPdf::removeFiles()
{
    if (folder >= 0) {
        ::unlinkat(folder, name.constData(), 0);
        ::close(folder);
        folder = -1;
    }
    if (folderMade) ::rmdir(folderPath.constData());
    folderMade = false;
}
