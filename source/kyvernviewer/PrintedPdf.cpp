/*
 * Prints a page through a QPrinter into a PDF inside a folder made for that one print, then keeps
 * the result only as an open descriptor. print() makes the folder and points the printer's output
 * name at fileName() while the callback runs, then restores it. takeFile then opens and checks
 * what was written, and removeFiles deletes the file and the folder. The folder descriptor lets
 * the open, the status check and the unlink name the file relative to the folder already checked.
 * The file descriptor fd and its size in bytes let copyTo and reader go on reading the unlinked
 * file until the destructor closes it.
 */
#include "PrintedPdf.h"

#include "FileCalls.h"
#include "FileDoor.h"
#include "PrivateFolder.h"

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
    // O_NONBLOCK is added to every open made here, so that opening a FIFO or a similar special
    // file placed under the name does not wait.
    return FileCalls::openAt(folder, name, flags | O_NONBLOCK);
}

QString userName(uid_t uid)
{
    // With no password entry for the id, the number itself is shown.
    const passwd* entry = ::getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

// A PDF ends with its trailer: one cut short by a failed write has none.
bool endsWithTrailer(int fd, qint64 size)
{
    // Five bytes is the length of the "%%EOF" marker, so anything shorter cannot hold it.
    if (size < 5) return false;
    // At most the last 1024 bytes are searched: a 3000-byte file is read from offset 1976, and a
    // 700-byte one whole from offset 0. A short read counts as no trailer.
    QByteArray tail(int(std::min<qint64>(size, 1024)), '\0');
    const ssize_t got = ::pread(fd, tail.data(), size_t(tail.size()), size - tail.size());
    return got == tail.size() && tail.contains("%%EOF");
}

} // namespace

const QByteArray PrintedPdf::name = QByteArrayLiteral("page.pdf");

PrintedPdf::~PrintedPdf()
{
    // The reader was opened with DontCloseHandle, so closing it leaves fd open. removeFiles does
    // nothing if print already removed the files, and fd is closed here once.
    reader.close();
    removeFiles();
    if (fd >= 0) ::close(fd);
}

bool PrintedPdf::print(QPrinter* printer, const std::function<void(QPrinter*)>& print, QString* reason)
{
    if (!makeFolder(reason)) return false;
    // Kept so that the printer gets its own output name back whatever the print does.
    const QString outputFileName = printer->outputFileName();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(fileName());
    print(printer);
    // The printer keeps the system's reason for a failure to itself.
    const bool failed = printer->printerState() == QPrinter::Error;
    printer->setOutputFileName(outputFileName);
    const bool taken = takeFile(failed, reason);
    // The files go whether or not the take succeeded; on success, fd alone keeps the bytes.
    removeFiles();
    return taken;
}

bool PrintedPdf::makeFolder(QString* reason)
{
    // The runtime folder is the user's alone; the temporary one is shared,
    // and the folder made in it is checked.
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A non-empty answer means the runtime folder is not used, and the temporary one takes its
    // place.
    if (!PrivateFolder::whyNotPrivate(base).isEmpty()) {
        // Qt names no temporary folder when TMPDIR names one that does not exist.
        const QString temporary = QDir::tempPath();
        base = temporary.isEmpty() ? qEnvironmentVariable("TMPDIR") : temporary;
    }
    const QString noFolder = QStringLiteral("no folder of your own could be made for the printer in ") + base
        + QStringLiteral(": ");
    // The chosen base is checked in turn; any objection refuses the print, naming the folder.
    const QString unsafe = PrivateFolder::whyNotBase(base);
    if (!unsafe.isEmpty()) {
        if (reason) *reason = noFolder + unsafe;
        return false;
    }
    QByteArray made = QFile::encodeName(base) + "/kyvernviewer-print-XXXXXX";
    // mkdtemp replaces the six X's in place and creates the folder with mode 0700, so made then
    // holds the real path.
    if (!::mkdtemp(made.data())) {
        if (reason) *reason = noFolder + qt_error_string(errno);
        return false;
    }
    // Marked as made before it is opened, so that a failure below still removes it through
    // removeFiles.
    folderPath = made;
    folderMade = true;
    // O_NOFOLLOW refuses the open when the final component is a symbolic link.
    folder = ::open(made.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        if (reason) *reason = noFolder + QFile::decodeName(made) + QStringLiteral(": ") + qt_error_string(errno);
        removeFiles();
        return false;
    }
    // Made by mkdtemp, it is also no one else's to read.
    struct stat status {};
    // The owner test is PrivateFolder's; in addition, the group and other permission bits must all
    // be clear.
    if (::fstat(folder, &status) != 0 || !PrivateFolder::onlyUserWrites(status) || (status.st_mode & 077) != 0) {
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
        // errno is saved because fstatat may overwrite it. AT_SYMLINK_NOFOLLOW describes a link
        // itself rather than its target. When a regular file stands there, the open's own error
        // becomes the reason.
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
    // These checks are made on the opened descriptor, so they describe the very file that will be
    // read, whatever the name points to later.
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
    // copyTo reads exactly this many bytes, the size seen at open.
    bytes = status.st_size;
    if (printerFailed || !endsWithTrailer(fd, bytes)) {
        const QString failure = FileCalls::growthFailure(fd, bytes);
        // The growth failure text wins when there is one. Otherwise a printer error reads as
        // "failed to write", and a missing trailer alone reads as "unfinished".
        if (reason) {
            *reason = !failure.isEmpty() ? file + QStringLiteral(" could not be written whole: ") + failure
                : printerFailed      ? QStringLiteral("the printer failed to write ") + file
                                     : QStringLiteral("the printer left ") + file + QStringLiteral(" unfinished");
        }
        return false;
    }
    // The reader shares fd without owning it; the destructor closes fd itself.
    reader.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    return true;
}

bool PrintedPdf::copyTo(QIODevice& device, QString* readFailure) const
{
    // A one-MiB buffer: 2.5 MiB is copied in reads of 1, 1 and 0.5 MiB. pread at an explicit
    // offset leaves the descriptor's own offset, which the reader uses, untouched.
    QByteArray chunk(1 << 20, '\0');
    for (qint64 done = 0; done < bytes;) {
        const ssize_t got = ::pread(fd, chunk.data(), size_t(std::min<qint64>(chunk.size(), bytes - done)), done);
        // An interrupted read is simply retried.
        if (got < 0 && errno == EINTR) continue;
        // Zero bytes before all bytes are done means the file is now shorter than when it was
        // checked.
        if (got <= 0) {
            if (readFailure) {
                *readFailure = QStringLiteral("the printed file ") + fileName() + QStringLiteral(" could not be read: ")
                    + (got < 0 ? qt_error_string(errno) : QStringLiteral("it ended early"));
            }
            return false;
        }
        // A failed or short device write returns false without touching readFailure, since the
        // device holds the reason.
        if (device.write(chunk.constData(), got) != got) return false;
        done += got;
    }
    return true;
}

// The file and folder this print made; the descriptor keeps what it reads.
void PrintedPdf::removeFiles()
{
    // The file is unlinked relative to the folder descriptor, with failures ignored. folder is
    // reset and folderMade cleared, so a second call does nothing.
    if (folder >= 0) {
        ::unlinkat(folder, name.constData(), 0);
        ::close(folder);
        folder = -1;
    }
    if (folderMade) ::rmdir(folderPath.constData());
    folderMade = false;
}
