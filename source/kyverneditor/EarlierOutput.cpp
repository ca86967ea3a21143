#include "EarlierOutput.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString asidePrefix = QStringLiteral(".earlier-");
// The longest file name the file systems take, in bytes.
const int nameBytesLimit = 255;

// A file reached through its folder, so that the name beside a path of the
// longest length still fits.
class InFolder
{
public:
    explicit InFolder(const QString& fileName)
        : folder(::open(QFile::encodeName(QFileInfo(fileName).absolutePath()).constData(),
                        O_PATH | O_DIRECTORY | O_CLOEXEC)),
          name(QFile::encodeName(QFileInfo(fileName).fileName()))
    {
    }
    ~InFolder()
    {
        if (folder >= 0) ::close(folder);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

    // A link that leads nowhere is still a file that stands at its name.
    bool stands() const
    {
        struct stat status;
        return folder >= 0 && ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    }
    bool isFolder() const
    {
        struct stat status;
        return folder >= 0 && ::fstatat(folder, name.constData(), &status, 0) == 0 && S_ISDIR(status.st_mode);
    }
    bool remove() const { return folder >= 0 && ::unlinkat(folder, name.constData(), 0) == 0; }
    // Moves the file over another of the same folder in one step; the
    // system's reason on failure.
    bool moveOver(const InFolder& to, QString* reason) const
    {
        if (folder >= 0 && ::renameat(folder, name.constData(), to.folder, to.name.constData()) == 0) return true;
        if (reason) *reason = qt_error_string(folder >= 0 ? errno : ENOENT);
        return false;
    }

private:
    const int folder;
    const QByteArray name;
};

bool stands(const QString& fileName)
{
    return InFolder(fileName).stands();
}

bool isFolder(const QString& fileName)
{
    return InFolder(fileName).isFolder();
}

bool moveOver(const QString& from, const QString& to, QString* reason)
{
    return InFolder(from).moveOver(InFolder(to), reason);
}

}

QString EarlierOutput::asideFileName(const QString& fileName)
{
    const QFileInfo info(fileName);
    QString name = asidePrefix + info.fileName();
    // A name that fits the file system only just still gets a name beside it.
    if (QFile::encodeName(name).size() > nameBytesLimit)
        name = asidePrefix
               + QString::fromLatin1(QCryptographicHash::hash(info.fileName().toUtf8(), QCryptographicHash::Sha1).toHex());
    return info.absoluteDir().filePath(name);
}

bool EarlierOutput::setAside(const QString& fileName, QString* reason)
{
    settle(false);
    const QString aside = asideFileName(fileName);
    // Left by an editor that ended during a run: back to its name, unless a
    // later document stands there, which the run's end would have kept.
    // A folder at that name is none of ours: it stays where it is.
    if (stands(aside) && !isFolder(aside) && stands(fileName) && !InFolder(aside).remove()) {
        if (reason) *reason = "cannot remove " + aside + ", left from an earlier run";
        return false;
    }
    if (!putBack(fileName, reason)) return false;
    // A folder in the document's place is no document: it stays, and the run
    // that cannot write over it has no document of its own.
    const bool document = stands(fileName) && !isFolder(fileName);
    if (document && isFolder(aside)) {
        if (reason) *reason = "a folder stands at " + aside;
        return false;
    }
    if (document && !moveOver(fileName, aside, reason)) return false;
    outputFileName = fileName;
    earlierAside = document;
    return true;
}

bool EarlierOutput::putBack(const QString& fileName, QString* reason)
{
    const QString aside = asideFileName(fileName);
    if (stands(fileName) || !stands(aside) || isFolder(aside)) return true;
    return moveOver(aside, fileName, reason);
}

QString EarlierOutput::putBackFailure(const QString& fileName, const QString& reason)
{
    return "Error: The earlier output file " + fileName + " could not be put back: " + reason + ". It is kept as "
           + asideFileName(fileName) + ".";
}

bool EarlierOutput::settle(bool ranWell, QString* failure)
{
    if (outputFileName.isEmpty()) return false;
    const QString fileName = outputFileName;
    outputFileName.clear();
    const bool written = ranWell && stands(fileName);
    if (!earlierAside) return written;
    earlierAside = false;
    const QString aside = asideFileName(fileName);
    if (written) {
        InFolder(aside).remove();
    } else {
        // Failing, it stays beside the output, where the next run finds it.
        QString reason;
        if (!moveOver(aside, fileName, &reason) && failure) *failure = putBackFailure(fileName, reason);
    }
    return written;
}
