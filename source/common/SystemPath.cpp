#include "SystemPath.h"

#include <QDir>
#include <QFileInfo>

namespace SystemPath {

namespace {

// The folder's path with every link and ".." resolved by the system, or empty.
QString realFolder(const QString& folder)
{
    return QFileInfo(folder).canonicalFilePath();
}

}

QString absolute(const QString& path)
{
    const QString given = QDir::isRelativePath(path) ? QDir::currentPath() + QLatin1Char('/') + path : path;
    const QStringList parts = given.split(QLatin1Char('/'));
    const int lastUp = parts.lastIndexOf(QStringLiteral(".."));
    // "." and repeated separators mean the same before a link and after it.
    if (lastUp < 0) return QDir::cleanPath(given);
    const QString resolved = realFolder(parts.mid(0, lastUp + 1).join(QLatin1Char('/')));
    if (resolved.isEmpty()) return given;
    return QDir::cleanPath(resolved + QLatin1Char('/') + parts.mid(lastUp + 1).join(QLatin1Char('/')));
}

QString relative(const QString& folder, const QString& path)
{
    const QString from = absolute(folder);
    const QString realFrom = realFolder(from);
    const QFileInfo file(absolute(path));
    const QString realFileFolder = realFolder(file.path());
    const QString to = realFileFolder.isEmpty() ? file.filePath() : realFileFolder + QLatin1Char('/') + file.fileName();
    return QDir(realFrom.isEmpty() ? from : realFrom).relativeFilePath(to);
}

}
