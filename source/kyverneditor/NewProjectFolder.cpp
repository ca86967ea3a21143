#include "NewProjectFolder.h"
#include "SystemPath.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What stands at a path where a folder is wanted and none could be made.
QString whatStands(const QByteArray& path, int error)
{
    struct stat link;
    if (error != EEXIST || lstat(path.constData(), &link) != 0 || !S_ISLNK(link.st_mode)) return systemReason(error);
    QByteArray target(PATH_MAX, '\0');
    const ssize_t size = readlink(path.constData(), target.data(), size_t(target.size()));
    target.resize(size < 0 ? 0 : int(size));
    struct stat followed;
    const int followError = stat(path.constData(), &followed) == 0 ? ENOTDIR : errno;
    return QStringLiteral("it is a link to %1 (%2)").arg(QFile::decodeName(target), systemReason(followError));
}

}

bool NewProjectFolder::make(const QString& path)
{
    // The folder the system names: "a/lnk/.." is the folder above wherever lnk leads.
    const QString absolute = SystemPath::absolute(path);
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString prefix;
    for (int i = 0; i < parts.size(); ++i) {
        prefix += QLatin1Char('/') + parts.at(i);
        const QByteArray name = QFile::encodeName(prefix);
        struct stat existing;
        // A folder, or a link the system follows to one, is used as it is.
        if (stat(name.constData(), &existing) == 0 && S_ISDIR(existing.st_mode)) continue;
        if (mkdir(name.constData(), 0777) != 0) {
            const int error = errno;
            // A file above the folder: the folder in it is the one that cannot be made.
            struct stat standing;
            if (error == EEXIST && i + 1 < parts.size() && lstat(name.constData(), &standing) == 0
                && !S_ISLNK(standing.st_mode))
                continue;
            failed = prefix;
            why = whatStands(name, error);
            return false;
        }
        struct stat madeHere;
        if (lstat(name.constData(), &madeHere) == 0) made.append({prefix, madeHere.st_dev, madeHere.st_ino});
    }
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
        const QByteArray name = QFile::encodeName(folder.path);
        struct stat now;
        // Another's folder put in its place is not ours to remove.
        if (lstat(name.constData(), &now) != 0 || !S_ISDIR(now.st_mode) || now.st_dev != folder.device
            || now.st_ino != folder.inode)
            continue;
        if (rmdir(name.constData()) == 0 || errno == ENOTEMPTY || errno == EEXIST) continue;
        lines.append(QStringLiteral("Warning: The folder %1 made for the new project could not be removed: %2.")
                         .arg(folder.path, systemReason(errno)));
    }
    return lines;
}
