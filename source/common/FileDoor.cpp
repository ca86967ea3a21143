/*
 * Opens a named file for reading or appending only when it is a regular file, and otherwise says
 * in words what stands at the name. The constructor first takes a handle on the name that opens
 * nothing: for reading, on the path as given; for appending, on the final name inside its folder's
 * handle, after CheckedWrite::followLinks has resolved links. It then checks that handle's status
 * and reopens that same handle through FileCalls::reopen, so the file checked is the file used. A
 * missing file for appending is made exclusively instead. lineFor, standing and kindOf build the
 * reason lines, describing a link by its text and by what it leads to.
 */
#include "FileDoor.h"

#include "CheckedWrite.h"
#include "FileCalls.h"
#include "KeptCopy.h"

#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

namespace {

using FileCalls::retried;

// A name without the slashes that end it: the name of a link itself.
QByteArray withoutEndingSlashes(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/')) path.chop(1);
    // A lone "/" is kept: for example, "a/b//" gives "a/b", but "/" stays "/".
    return path;
}

QString linkText(const QByteArray& path)
{
    // readlink does not end the text with a null, so only the size bytes it reports are taken; a
    // failure gives an empty text.
    QByteArray target(PATH_MAX, '\0');
    const ssize_t size = ::readlink(path.constData(), target.data(), size_t(target.size()));
    return size < 0 ? QString() : QFile::decodeName(target.left(int(size)));
}

// What a reader meets at a name whose own status (not following a link) is own.
QString standing(const QByteArray& path, const QByteArray& bare, const struct stat& own, const struct stat* met,
                 int metError)
{
    // The link is described from bare, since a trailing slash on path would make readlink follow
    // the link instead of reading it.
    if (!S_ISLNK(own.st_mode)) return FileDoor::kindOf(met ? met->st_mode : own.st_mode);
    const QString link = QStringLiteral("a link to ") + linkText(bare);
    if (met) return link + QStringLiteral(", ") + FileDoor::kindOf(met->st_mode);
    if (metError == ENOENT) return link + QStringLiteral(", where nothing stands");
    // For example, "x/" where x links to a regular file: stat fails with ENOTDIR, giving "a link
    // to …, which is not a folder".
    if (metError == ENOTDIR && path.endsWith('/')) return link + QStringLiteral(", which is not a folder");
    return link + QStringLiteral(" (") + qt_error_string(metError) + QLatin1Char(')');
}

// The line for a name that a reader met as met (or could not follow, for metError).
QString lineFor(const QString& fileName, const struct stat* met, int metError, const QString& shownName = QString())
{
    const QByteArray path = QFile::encodeName(fileName);
    const QByteArray bare = withoutEndingSlashes(path);
    struct stat own {};
    // An empty line means nothing stands at the name, or a regular file was met; callers then fall
    // back to the system's reason.
    if (::lstat(bare.constData(), &own) != 0) return QString();
    if (met && S_ISREG(met->st_mode)) return QString();
    const QString what = standing(path, bare, own, met, metError);
    // ", not a regular file" is added only when the thing met is known.
    return (shownName.isEmpty() ? fileName : shownName) + QStringLiteral(" is ") + what + (met ? QStringLiteral(", not a regular file") : QString());
}

} // namespace

QString FileDoor::kindOf(mode_t mode)
{
    if (S_ISREG(mode)) return QStringLiteral("a regular file");
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(mode)) return QStringLiteral("a FIFO (named pipe)");
    if (S_ISCHR(mode)) return QStringLiteral("a character device");
    if (S_ISBLK(mode)) return QStringLiteral("a block device");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    // Only reached with a status taken without following, from lstat or an fstat on a handle that
    // did not follow.
    if (S_ISLNK(mode)) return QStringLiteral("a symbolic link");
    return QStringLiteral("not a regular file");
}

QString FileDoor::whatStands(const QString& fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    const QByteArray bare = withoutEndingSlashes(path);
    struct stat own {};
    if (::lstat(bare.constData(), &own) != 0) return QString();
    struct stat met {};
    // stat uses path with its slashes, so "name/" on a regular file fails with ENOTDIR and is
    // reported as such.
    const bool followed = ::stat(path.constData(), &met) == 0;
    return standing(path, bare, own, followed ? &met : nullptr, followed ? 0 : errno);
}

QString FileDoor::standingLine(const QString& fileName, const QString& shownName)
{
    struct stat met {};
    const bool followed = ::stat(QFile::encodeName(fileName).constData(), &met) == 0;
    return lineFor(fileName, followed ? &met : nullptr, followed ? 0 : errno, shownName);
}

FileDoor::FileDoor(const QString& fileName, Mode mode)
{
    const QByteArray path = QFile::encodeName(fileName);
    int folder = -1;
    int place = -1;
    if (mode == Mode::Read) {
        // A handle on the name that opens nothing for reading: a FIFO or a
        // device is looked at, never opened.
        place = retried([&] { return ::open(path.constData(), O_PATH | O_CLOEXEC); });
    } else {
        QByteArray folderPath = QFile::encodeName(QFileInfo(fileName).absolutePath());
        QByteArray name = QFile::encodeName(QFileInfo(fileName).fileName());
        // followLinks may rewrite both folderPath and name to where the links lead, as
        // Links::Follow allows.
        if (!CheckedWrite::followLinks(folderPath, name, CheckedWrite::Links::Follow, &why)) return;
        if (name.isEmpty()) {
            why = qt_error_string(EISDIR);
            return;
        }
        folder = retried([&] { return ::open(folderPath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC); });
        if (folder < 0) {
            why = qt_error_string(errno);
            return;
        }
        // O_NOFOLLOW here means a link that appeared after followLinks ran is met as a link, which
        // is refused below with ELOOP.
        place = retried([&] { return ::openat(folder, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC); });
        if (place < 0 && errno == ENOENT) {
            // A new file, made here and so the one appended to.
            const int fd = retried([&] {
                // O_EXCL: a file that came to the name meanwhile makes this fail with EEXIST
                // rather than be appended to. The mode 0666 is then cut by the umask.
                return ::openat(folder, name.constData(),
                                O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
            });
            ::close(folder);
            if (fd < 0 || ::fstat(fd, &opened) != 0) {
                why = qt_error_string(errno);
                if (fd >= 0) ::close(fd);
                return;
            }
            file.open(fd, QIODevice::Append, QFileDevice::AutoCloseHandle);
            return;
        }
    }
    if (folder >= 0) ::close(folder);
    if (place < 0) {
        // errno is saved before lstat can overwrite it. missing is set only when the name itself
        // is absent or a folder part is not a folder.
        const int code = errno;
        struct stat own {};
        missing = ::lstat(withoutEndingSlashes(path).constData(), &own) != 0 && (errno == ENOENT || errno == ENOTDIR);
        why = lineFor(fileName, nullptr, code);
        if (why.isEmpty()) why = qt_error_string(code);
        return;
    }
    if (::fstat(place, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        const int code = errno;
        ::close(place);
        // Only the append path, whose handle did not follow, can meet a link here.
        if (S_ISLNK(opened.st_mode)) {
            why = qt_error_string(ELOOP);
        } else if (opened.st_mode != 0) {
            why = lineFor(fileName, &opened, 0);
            if (why.isEmpty()) why = fileName + QStringLiteral(" is ") + kindOf(opened.st_mode)
                + QStringLiteral(", not a regular file");
        } else {
            why = qt_error_string(code);
        }
        return;
    }

    // The regular file checked, opened through its own handle: whatever comes
    // to the name meanwhile, this is the file read.
    const int flags = (mode == Mode::Read ? O_RDONLY : O_WRONLY | O_APPEND) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // No /proc: the name, checked below to be the same file.
    const int fd = FileCalls::reopen(place, flags, [&] {
        // The name is opened again only for appending with O_NOFOLLOW; reading follows links, as
        // the first open did.
        return retried([&] { return ::open(path.constData(), flags | (mode == Mode::Read ? 0 : O_NOFOLLOW)); });
    });
    const int code = errno;
    ::close(place);
    struct stat reached {};
    // The device and inode must match the file checked above; otherwise the name was replaced
    // between the two opens.
    if (fd < 0 || ::fstat(fd, &reached) != 0 || reached.st_dev != opened.st_dev || reached.st_ino != opened.st_ino) {
        why = fd < 0 ? qt_error_string(code) : fileName + QStringLiteral(" was replaced while it was opened");
        if (fd >= 0) ::close(fd);
        return;
    }
    opened = reached;
    // A regular file: reads wait for the disk as they should.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // AutoCloseHandle hands fd to file, which closes it when file is closed.
    file.open(fd, mode == Mode::Read ? QIODevice::ReadOnly : QIODevice::Append, QFileDevice::AutoCloseHandle);
    if (mode == Mode::Read) keptLine = KeptCopy::lineFor(fileName, fd);
}

FileDoor::~FileDoor()
{
    // Closing file also closes the handle it took over.
    file.close();
}
