#include "NewProjectFolder.h"
#include "FileCalls.h"
#include "SystemPath.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What stands at a name in a folder where a folder is wanted and none could be made.
QString whatStands(int folder, const QByteArray& name, int error)
{
    struct stat link;
    if (error != EEXIST || ::fstatat(folder, name.constData(), &link, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISLNK(link.st_mode))
        return systemReason(error);
    QByteArray target(PATH_MAX, '\0');
    const ssize_t size = ::readlinkat(folder, name.constData(), target.data(), size_t(target.size()));
    target.resize(size < 0 ? 0 : int(size));
    struct stat followed;
    const int followError = ::fstatat(folder, name.constData(), &followed, 0) == 0 ? ENOTDIR : errno;
    return QStringLiteral("it is a link to %1 (%2)").arg(QFile::decodeName(target), systemReason(followError));
}

// A folder in the one opened, as the system follows a link to it on the way.
int openFolder(int folder, const QByteArray& name, int flags = 0)
{
    return FileCalls::retried([&] {
        return ::openat(folder, name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC | flags);
    });
}

}

NewProjectFolder::~NewProjectFolder()
{
    for (const Made& folder : made) ::close(folder.parent);
}

bool NewProjectFolder::make(const QString& path)
{
    // The folder the system names: "a/lnk/.." is the folder above wherever lnk leads.
    const QString absolute = SystemPath::absolute(path);
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    int at = FileCalls::retried([] { return ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC); });
    if (at < 0) {
        failed = QStringLiteral("/");
        why = systemReason(errno);
        return false;
    }
    QString prefix;
    const auto stop = [&](const QString& folder, const QString& reason) {
        ::close(at);
        failed = folder;
        why = reason;
        return false;
    };
    for (int i = 0; i < parts.size(); ++i) {
        prefix += QLatin1Char('/') + parts.at(i);
        const QByteArray name = QFile::encodeName(parts.at(i));
        // A folder, or a link the system follows to one, is used as it is.
        int next = openFolder(at, name);
        if (next < 0 && ::mkdirat(at, name.constData(), 0777) != 0) {
            const int error = errno;
            struct stat standing;
            if (error == EEXIST && ::fstatat(at, name.constData(), &standing, AT_SYMLINK_NOFOLLOW) == 0) {
                // Made by another meanwhile: used as it is.
                next = openFolder(at, name);
                const int openError = errno;
                // A file above the folder: the folder in it is the one that cannot be made.
                if (next < 0 && i + 1 < parts.size() && !S_ISLNK(standing.st_mode) && !S_ISDIR(standing.st_mode))
                    return stop(prefix + QLatin1Char('/') + parts.at(i + 1), systemReason(ENOTDIR));
                if (next < 0 && S_ISDIR(standing.st_mode)) return stop(prefix, systemReason(openError));
            }
            if (next < 0) return stop(prefix, whatStands(at, name, error));
        } else if (next < 0) {
            // Made here: held by the folder it is in, never reached again by a link.
            next = openFolder(at, name, O_NOFOLLOW);
            struct stat madeHere;
            if (next < 0 || ::fstat(next, &madeHere) != 0) return stop(prefix, systemReason(errno));
            const int parent = ::fcntl(at, F_DUPFD_CLOEXEC, 0);
            if (parent >= 0) made.append({prefix, parent, name, madeHere.st_dev, madeHere.st_ino});
        }
        ::close(at);
        at = next;
    }
    ::close(at);
    return true;
}

QString NewProjectFolder::failureLine(const QString& folderKind) const
{
    return QStringLiteral("Error: Cannot make %1 %2. %3.").arg(folderKind, failed, why.left(1).toUpper() + why.mid(1));
}

QStringList NewProjectFolder::removeMade()
{
    QStringList lines;
    while (!made.isEmpty()) {
        const Made folder = made.takeLast();
        struct stat now;
        // Another's folder put in its place is not ours to remove.
        const bool ours = ::fstatat(folder.parent, folder.name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISDIR(now.st_mode) && now.st_dev == folder.device && now.st_ino == folder.inode;
        const bool gone = !ours || ::unlinkat(folder.parent, folder.name.constData(), AT_REMOVEDIR) == 0
            || errno == ENOTEMPTY || errno == EEXIST;
        const int error = errno;
        ::close(folder.parent);
        if (gone) continue;
        lines.append(QStringLiteral("Warning: The folder %1 made for the new project could not be removed: %2.")
                         .arg(folder.path, systemReason(error)));
    }
    return lines;
}
