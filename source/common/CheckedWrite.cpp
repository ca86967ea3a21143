#include "CheckedWrite.h"

#include "FileDoor.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <iterator>
#include <new>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace CheckedWrite {

namespace {

bool fail(QString* reason, const QString& text)
{
    if (reason) *reason = text;
    return false;
}

// The file that stood at a name before stands there again.
bool standsAgain(int folder, const QByteArray& name, const struct stat& before)
{
    struct stat now {};
    return ::fstatat(folder, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == before.st_dev
        && now.st_ino == before.st_ino;
}

bool failWithErrno(QString* reason, int code = errno)
{
    return fail(reason, qt_error_string(code));
}

// A write the system cuts short (a full disc, a file-size limit) first writes
// part of a block, so Qt keeps no reason for the failure: the system's own is
// still in errno.
QString writeFailure(const QString& qtReason)
{
    const int code = errno;
    if (code == EFBIG || code == ENOSPC || code == EDQUOT || code == EIO) return qt_error_string(code);
    return qtReason;
}

// Short, so that it fits in any folder where the target's name fits; hidden,
// so that it does not show among the user's files while it is written.
QByteArray freshName()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name(".kv");
    for (int i = 0; i < 6; ++i) name += letters[QRandomGenerator::global()->bounded(62)];
    return name;
}

// The mask new files get; read, not set, since setting it would also change
// the mode of any file another thread makes meanwhile.
mode_t creationMask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:")) return static_cast<mode_t>(line.mid(6).trimmed().toUInt(nullptr, 8));
        }
    }
    return S_IWGRP | S_IWOTH;
}

// A file system that cannot sync a file (EINVAL, ENOTSUP) has written it all
// the same; any other failure may have lost what was written.
bool syncFile(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
}

// A file system that keeps no modes of its own (a mount whose modes its
// options fix) refuses to set one: the file is written all the same.
bool setMode(int fd, mode_t mode)
{
    return ::fchmod(fd, mode) == 0 || errno == EPERM || errno == ENOSYS || errno == ENOTSUP;
}

int openAt(int folder, const QByteArray& name, int flags, mode_t mode = 0)
{
    int fd = -1;
    do {
        fd = ::openat(folder, name.constData(), flags | O_CLOEXEC | O_NOFOLLOW, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Renames a file to a fresh name beside it, never over another file; the
// fresh name, or an empty one on failure (errno says why).
QByteArray stepAside(int folder, const QByteArray& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray aside = freshName();
        if (::renameat2(folder, name.constData(), folder, aside.constData(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return QByteArray();
        // A file system without the no-replace rename: a name no file has.
        struct stat taken {};
        if (::fstatat(folder, aside.constData(), &taken, AT_SYMLINK_NOFOLLOW) == 0) continue;
        if (::renameat(folder, name.constData(), folder, aside.constData()) == 0) return aside;
        return QByteArray();
    }
    errno = EEXIST;
    return QByteArray();
}

// The temporary files being written, where a signal handler can reach them:
// a folder handle (-1 for a free slot, -2 while one is taken) and a name.
struct LiveTemporary
{
    std::atomic<int> folder {-1};
    char name[16] {};
};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the slots");
LiveTemporary liveTemporaries[64];
std::atomic<bool> abandoned {false};

int registerTemporary(int folder, const QByteArray& name)
{
    for (int slot = 0; slot < int(std::size(liveTemporaries)); ++slot) {
        int free = -1;
        if (!liveTemporaries[slot].folder.compare_exchange_strong(free, -2)) continue;
        std::strncpy(liveTemporaries[slot].name, name.constData(), sizeof(liveTemporaries[slot].name) - 1);
        liveTemporaries[slot].folder.store(folder);
        return slot;
    }
    return -1;
}

void unregisterTemporary(int slot)
{
    if (slot >= 0) liveTemporaries[slot].folder.store(-1);
}

const char accessListAttribute[] = "system.posix_acl_access";

// The mode a file keeps when its access list is lost: the group bits, which
// held the list's mask, give the group no more than its own entry did.
mode_t modeWithoutAccessList(mode_t mode, const QByteArray& list)
{
    // A version word, then entries of a tag, permissions and an id.
    int groupOwn = -1;
    for (int at = 4; at + 8 <= list.size(); at += 8) {
        const auto byte = [&](int i) { return static_cast<unsigned char>(list[at + i]); };
        const int tag = byte(0) | byte(1) << 8;
        if (tag == 0x04) groupOwn = (byte(2) | byte(3) << 8) & 7;
    }
    const mode_t mask = (mode >> 3) & 7;
    const mode_t group = groupOwn < 0 ? 0 : mode_t(groupOwn) & mask;
    return (mode & 07707) | (group << 3);
}

QString userName(uid_t uid)
{
    const passwd* entry = ::getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

QString groupName(gid_t gid)
{
    const group* entry = ::getgrgid(gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(gid);
}

} // namespace

QString abandonedReason()
{
    return QStringLiteral("the program is ending");
}

ReadyFile::ReadyFile(const QString& fileName, Links links)
    : targetName(fileName)
    , links(links)
{
    const QFileInfo info(fileName);
    folderPath = QFile::encodeName(info.absolutePath());
    finalName = QFile::encodeName(info.fileName());
    // "name/" is the folder name, however many slashes end it.
    if (finalName.isEmpty() && fileName.endsWith(QLatin1Char('/'))) {
        QString bare = fileName;
        while (bare.size() > 1 && bare.endsWith(QLatin1Char('/'))) bare.chop(1);
        folderPath = QFile::encodeName(QFileInfo(bare).absoluteFilePath());
    }
}

// The link's own text, joined to the folder it lies in as the system joins
// it: a ".." after a linked folder leads out of the folder the link points to,
// where a tidied path would lead out of the link's. A link is followed only
// where the system would follow it (see Links): following links here, the
// program would otherwise bypass the system's own guard.
bool followLinks(QByteArray& folderPath, QByteArray& finalName, Links links, QString* reason)
{
    for (int depth = 0; depth < 40; ++depth) {
        if (finalName.isEmpty()) return true;
        const QByteArray path = folderPath + '/' + finalName;
        struct stat link {};
        if (::lstat(path.constData(), &link) != 0 || !S_ISLNK(link.st_mode)) return true;
        struct stat linkFolder {};
        if (::stat(folderPath.constData(), &linkFolder) != 0) return failWithErrno(reason);
        const bool shared = (linkFolder.st_mode & S_ISVTX) && (linkFolder.st_mode & S_IWOTH);
        const bool own = link.st_uid == ::geteuid();
        if (!own && (links == Links::FollowOwn || (shared && link.st_uid != linkFolder.st_uid))) {
            return fail(reason, QStringLiteral("the link ") + QFile::decodeName(path)
                                    + (links == Links::FollowOwn
                                           ? QStringLiteral(" was made by another user; it is not followed")
                                           : QStringLiteral(" was made by another user in a folder others may write"
                                                            " to; it is not followed")));
        }
        QByteArray target(PATH_MAX, '\0');
        const ssize_t size = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (size < 0) return failWithErrno(reason);
        if (size == 0 || size >= target.size()) return failWithErrno(reason, size == 0 ? ENOENT : ENAMETOOLONG);
        target.truncate(int(size));
        if (!target.startsWith('/')) target = folderPath + '/' + target;
        // "sub/" names the folder sub, as the system reads it: the folder
        // stays in the path and the name left is empty.
        const bool namesFolder = target.endsWith('/');
        while (target.size() > 1 && target.endsWith('/')) target.chop(1);
        if (namesFolder) {
            folderPath = target;
            finalName.clear();
            return true;
        }
        const int slash = target.lastIndexOf('/');
        folderPath = slash > 0 ? target.left(slash) : QByteArray("/");
        finalName = target.mid(slash + 1);
    }
    return failWithErrno(reason, ELOOP);
}

ReadyFile::~ReadyFile()
{
    discard();
}

void ReadyFile::discard()
{
    if (folder < 0) return;
    unregisterTemporary(liveSlot);
    liveSlot = -1;
    // Only the file made here is removed, never one put at its name by another.
    if (!temporaryName.isEmpty() && holdsTemporary(temporaryName)) ::unlinkat(folder, temporaryName.constData(), 0);
    temporaryName.clear();
    if (temporary >= 0) ::close(temporary);
    temporary = -1;
    ::close(folder);
    folder = -1;
}

bool ReadyFile::create(QString* reason)
{
    discard();
    keptNotice.clear();
    if (abandoned.load()) return fail(reason, abandonedReason());
    if (links != Links::Replace && !followLinks(folderPath, finalName, links, reason)) return false;
    if (finalName.isEmpty()) {
        // A folder's name: a file is never put there.
        struct stat named {};
        const bool other = ::stat(folderPath.constData(), &named) == 0 && !S_ISDIR(named.st_mode);
        return failWithErrno(reason, other ? ENOTDIR : EISDIR);
    }
    folder = ::open(folderPath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return failWithErrno(reason);

    struct stat status {};
    bool replacesFile = false;
    if (::fstatat(folder, finalName.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        const QString refusal = refusalOf(status);
        if (!refusal.isEmpty()) return fail(reason, refusal);
        if (S_ISREG(status.st_mode) && ::faccessat(folder, finalName.constData(), W_OK, AT_EACCESS) != 0)
            return failWithErrno(reason);
        replacesFile = S_ISREG(status.st_mode);
    } else if (errno != ENOENT) {
        return failWithErrno(reason);
    }

    // A new file is made as any new file of the folder is (its mask, or its
    // default access list); one that replaces a file gets that file's mode.
    madeAsNewFile = !replacesFile;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = freshName();
        const int fd = openAt(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOCTTY,
                              madeAsNewFile ? 0666 : S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            temporaryName = name;
            temporary = fd;
            liveSlot = registerTemporary(folder, name);
            // A signal that came before the file was registered did not see it.
            if (abandoned.load()) {
                discard();
                return fail(reason, abandonedReason());
            }
            return true;
        }
        if (errno != EEXIST) return failWithErrno(reason);
    }
    return failWithErrno(reason, EEXIST);
}

// Why what stands at the final name may not be replaced; empty when it may.
QString ReadyFile::refusalOf(const struct stat& status) const
{
    if (S_ISREG(status.st_mode)) return QString();
    if (S_ISDIR(status.st_mode)) return qt_error_string(EISDIR);
    const QString path = QFile::decodeName(folderPath + '/' + finalName);
    if (S_ISLNK(status.st_mode)) {
        // Only a name whose links are replaced still has one here.
        if (links != Links::Replace) return qt_error_string(ELOOP);
        if (status.st_uid == ::geteuid()) return QString();
        return QStringLiteral("the link ") + path
            + QStringLiteral(" was made by another user; it is neither followed nor replaced");
    }
    return path + QStringLiteral(" is ") + FileDoor::kindOf(status.st_mode)
        + QStringLiteral(", not a regular file; only a regular file is replaced");
}

bool ReadyFile::write(const Writer& writer, QString* reason)
{
    if (abandoned.load()) return fail(reason, abandonedReason());
    if (temporary < 0) return failWithErrno(reason, EBADF);
    const int fd = temporary;
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) return failWithErrno(reason);
    QFile file;
    file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);

    bool written = false;
    errno = 0;
    try {
        written = writer(file);
    } catch (const std::bad_alloc&) {
        file.close();
        return fail(reason, outOfMemoryReason());
    }
    QString failure;
    if (!written) {
        failure = writeFailure(file.error() != QFileDevice::NoError ? file.errorString()
                                                                    : QStringLiteral("the writer gave up"));
    } else if (!file.flush() || file.error() != QFileDevice::NoError) {
        // The last buffered bytes are written here.
        failure = writeFailure(file.errorString());
    }
    file.close();
    if (failure.isEmpty() && !syncFile(fd)) failure = qt_error_string(errno);
    return failure.isEmpty() || fail(reason, failure);
}

bool ReadyFile::write(const QByteArray& bytes, QString* reason)
{
    return write([&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); }, reason);
}

QString ReadyFile::path() const
{
    return QStringLiteral("/proc/self/fd/") + QString::number(temporary);
}

// The temporary name still names the file made here: in a folder others may
// write to, another user could have put something else at it.
bool ReadyFile::holdsTemporary(const QByteArray& name) const
{
    struct stat made {};
    struct stat named {};
    return temporary >= 0 && ::fstat(temporary, &made) == 0
        && ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && made.st_dev == named.st_dev
        && made.st_ino == named.st_ino;
}

QString ReadyFile::anotherFileStands() const
{
    return QStringLiteral(", and another file now stands at ") + QFile::decodeName(folderPath + '/' + finalName);
}

QString ReadyFile::swappedReason() const
{
    return QStringLiteral("the temporary file ") + QFile::decodeName(folderPath + '/' + temporaryName)
        + QStringLiteral(" was replaced by another file while it was written; nothing was saved");
}

// The ready file reaches the disk, with the mode and, where the system
// allows, the owner of the file it replaces, else its group: a member of a
// shared group who saves must not lock the file's owner out. Everything is
// done through the file's own handle.
bool ReadyFile::sync(QString* reason)
{
    if (folder < 0 || temporary < 0 || temporaryName.isEmpty()) return fail(reason, qt_error_string(EBADF));
    if (abandoned.load()) return fail(reason, abandonedReason());
    if (!holdsTemporary(temporaryName)) return fail(reason, swappedReason());
    const int fd = temporary;
    struct stat target {};
    struct stat made {};
    bool ok = true;
    int code = 0;
    QString refusal;
    keptNotice.clear();
    // What stands at the name is looked at through a handle that opens nothing.
    const int place = openAt(folder, finalName, O_PATH);
    if (place >= 0 && ::fstat(place, &target) == 0) {
        // Something else may have been put at the name since create().
        refusal = refusalOf(target);
        if (refusal.isEmpty() && S_ISREG(target.st_mode)) {
            if (::fstat(fd, &made) == 0 && (made.st_uid != target.st_uid || made.st_gid != target.st_gid)
                && ::fchown(fd, target.st_uid, target.st_gid) != 0) {
                const int refused = errno;
                if (made.st_gid != target.st_gid && ::fchown(fd, uid_t(-1), target.st_gid) != 0) {
                    keptNotice = (made.st_uid == target.st_uid ? QStringLiteral("The group of ")
                                                               : QStringLiteral("The owner and group of "))
                        + QFile::decodeName(folderPath + '/' + finalName) + QStringLiteral(" could not be kept (")
                        + qt_error_string(refused) + QStringLiteral("): it now belongs to user ")
                        + userName(made.st_uid) + QStringLiteral(" and group ") + groupName(made.st_gid)
                        + QStringLiteral(" instead of user ") + userName(target.st_uid)
                        + QStringLiteral(" and group ") + groupName(target.st_gid) + QLatin1Char('.');
                }
            }
            // An access list the folder's defaults gave the new file would
            // grant what the old file did not; the old file's own comes after.
            ::fremovexattr(fd, accessListAttribute);
            ok = setMode(fd, target.st_mode & 07777);
            if (ok) keepAttributes(place, target);
        }
    } else if (!madeAsNewFile) {
        // The file it was to replace has gone meanwhile.
        ok = setMode(fd, 0666 & ~creationMask());
    }
    if (place >= 0) ::close(place);
    if (ok && refusal.isEmpty()) ok = syncFile(fd);
    if (!ok) code = errno;
    if (!refusal.isEmpty()) return fail(reason, refusal);
    return ok || failWithErrno(reason, code);
}

// The replaced file's access list and other extended attributes, read through
// a handle on it and set through the temporary file's. What cannot be kept is
// said in the notice; an access list that cannot be kept leaves the group no
// more than its own entry, under the list's mask, gave it.
void ReadyFile::keepAttributes(int target, const struct stat& status)
{
    const QByteArray source = "/proc/self/fd/" + QByteArray::number(target);
    QByteArray names(4096, '\0');
    ssize_t size = ::listxattr(source.constData(), names.data(), size_t(names.size()));
    if (size < 0 && errno == ERANGE) {
        size = ::listxattr(source.constData(), nullptr, 0);
        if (size > 0) {
            names.resize(int(size));
            size = ::listxattr(source.constData(), names.data(), size_t(names.size()));
        }
    }
    if (size <= 0) return;
    names.truncate(int(size));

    QStringList lost;
    int lostCode = 0;
    QByteArray lostAccessList;
    for (const QByteArray& name : names.split('\0')) {
        if (name.isEmpty()) continue;
        const ssize_t length = ::getxattr(source.constData(), name.constData(), nullptr, 0);
        QByteArray value(int(std::max<ssize_t>(length, 0)), '\0');
        const bool read = length >= 0
            && ::getxattr(source.constData(), name.constData(), value.data(), size_t(value.size())) == length;
        if (read && ::fsetxattr(temporary, name.constData(), value.constData(), size_t(value.size()), 0) == 0)
            continue;
        if (!lostCode) lostCode = errno;
        if (name == accessListAttribute) {
            lostAccessList = read ? value : QByteArray(" ");
        } else {
            lost << QString::fromLocal8Bit(name);
        }
    }
    const QString path = QFile::decodeName(folderPath + '/' + finalName);
    QStringList lines;
    if (!lostAccessList.isEmpty()) {
        setMode(temporary, modeWithoutAccessList(status.st_mode, lostAccessList));
        lines << QStringLiteral("The access list of ") + path + QStringLiteral(" could not be kept (")
                + qt_error_string(lostCode)
                + QStringLiteral("): the users and groups it named lose their access, and its group keeps only"
                                 " the group's own.");
    }
    if (!lost.isEmpty()) {
        lines << QStringLiteral("The attributes ") + lost.join(QStringLiteral(", ")) + QStringLiteral(" of ") + path
                + QStringLiteral(" could not be kept (") + qt_error_string(lostCode) + QStringLiteral(").");
    }
    if (!lines.isEmpty()) {
        if (!keptNotice.isEmpty()) lines.prepend(keptNotice);
        keptNotice = lines.join(QLatin1Char(' '));
    }
}

QString ReadyFile::growthFailure() const
{
    // A signal took the file away: that is why it is not whole.
    if (abandoned.load()) return abandonedReason();
    if (temporary < 0) return qt_error_string(EBADF);
    const int fd = temporary;
    if (::lseek(fd, 0, SEEK_END) < 0) return qt_error_string(errno);
    // A few blocks: a write that fits in the last block's free room may
    // succeed on a full disk.
    const QByteArray block(65536, '\0');
    QString failure;
    for (int i = 0; i < 16 && failure.isEmpty(); ++i) {
        if (::write(fd, block.constData(), size_t(block.size())) < 0 && errno != EINTR) failure = qt_error_string(errno);
    }
    if (failure.isEmpty() && !syncFile(fd)) failure = qt_error_string(errno);
    return failure;
}

// The temporary file takes the final name. The two names are exchanged, so
// that when another user swapped the temporary file at the last moment, the
// old file is put back and nothing else is left at the name.
bool ReadyFile::putInPlace(QString* reason)
{
    if (!holdsTemporary(temporaryName)) return fail(reason, swappedReason());
    struct stat old {};
    const bool replaces = ::fstatat(folder, finalName.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    const unsigned int how = replaces ? RENAME_EXCHANGE : RENAME_NOREPLACE;
    bool exchanged = ::renameat2(folder, temporaryName.constData(), folder, finalName.constData(), how) == 0;
    if (!exchanged && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without those renames: a plain one, looked at after.
        if (::renameat(folder, temporaryName.constData(), folder, finalName.constData()) != 0)
            return abandoned.load() ? fail(reason, abandonedReason()) : failWithErrno(reason);
        if (holdsTemporary(finalName)) return true;
        return fail(reason, swappedReason() + QStringLiteral(", and it now stands at ")
                                + QFile::decodeName(folderPath + '/' + finalName));
    }
    if (!exchanged) return abandoned.load() ? fail(reason, abandonedReason()) : failWithErrno(reason);
    if (!holdsTemporary(finalName)) {
        // Back as it was: the old file at its name, the swapped one at the other.
        if (replaces) {
            ::renameat2(folder, temporaryName.constData(), folder, finalName.constData(), RENAME_EXCHANGE);
        } else {
            ::renameat2(folder, finalName.constData(), folder, temporaryName.constData(), RENAME_NOREPLACE);
        }
        // The other user may have touched the old file too while it stood
        // at the temporary name: the line says what stands now.
        struct stat now {};
        const bool back = replaces ? standsAgain(folder, finalName, old)
                                   : ::fstatat(folder, finalName.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0;
        if (back) return fail(reason, swappedReason());
        return fail(reason, swappedReason() + anotherFileStands());
    }
    // The old file now stands at the temporary name; it goes, unless another
    // file came to that name meanwhile.
    struct stat left {};
    if (replaces && ::fstatat(folder, temporaryName.constData(), &left, AT_SYMLINK_NOFOLLOW) == 0
        && left.st_dev == old.st_dev && left.st_ino == old.st_ino)
        ::unlinkat(folder, temporaryName.constData(), 0);
    return true;
}

bool ReadyFile::commit(QString* reason)
{
    const bool committed = sync(reason) && putInPlace(reason);
    if (committed) temporaryName.clear();
    discard();
    return committed;
}

bool commitAll(const std::vector<std::unique_ptr<ReadyFile>>& files, QString* reason, QString* failedName)
{
    for (const auto& file : files) {
        if (!file->sync(reason)) {
            if (failedName) *failedName = file->fileName();
            return false;
        }
    }
    // Each earlier file steps aside under a name of its own until the whole set
    // is in place; renames take no room on the disk, so stepping back cannot fail
    // for want of it.
    std::vector<QByteArray> asides(files.size());
    auto stepBack = [&](size_t count) {
        for (size_t j = count; j-- > 0;) {
            const ReadyFile& done = *files[j];
            if (!asides[j].isEmpty())
                ::renameat(done.folder, asides[j].constData(), done.folder, done.finalName.constData());
            else
                ::unlinkat(done.folder, done.finalName.constData(), 0);
        }
    };
    for (size_t i = 0; i < files.size(); ++i) {
        ReadyFile& file = *files[i];
        struct stat status {};
        bool moved = true;
        if (::fstatat(file.folder, file.finalName.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISDIR(status.st_mode)) {
                moved = false;
                errno = EISDIR;
            } else {
                const QByteArray aside = stepAside(file.folder, file.finalName);
                moved = !aside.isEmpty();
                if (moved) asides[i] = aside;
            }
        }
        const bool swapped = moved && !file.holdsTemporary(file.temporaryName);
        if (swapped) errno = 0;
        if (!moved || swapped
            || ::renameat(file.folder, file.temporaryName.constData(), file.folder, file.finalName.constData()) != 0) {
            const int code = abandoned.load() ? 0 : errno;
            if (swapped) {
                if (!asides[i].isEmpty())
                    ::renameat(file.folder, asides[i].constData(), file.folder, file.finalName.constData());
                stepBack(i);
                if (failedName) *failedName = file.fileName();
                return fail(reason, file.swappedReason());
            }
            if (moved && !asides[i].isEmpty())
                ::renameat(file.folder, asides[i].constData(), file.folder, file.finalName.constData());
            stepBack(i);
            if (failedName) *failedName = file.fileName();
            return code == 0 ? fail(reason, abandonedReason()) : failWithErrno(reason, code);
        }
        if (!file.holdsTemporary(file.finalName)) {
            // Swapped at the last moment: what came is sent back, the old file returns.
            ::renameat2(file.folder, file.finalName.constData(), file.folder, file.temporaryName.constData(),
                        RENAME_NOREPLACE);
            if (!asides[i].isEmpty())
                ::renameat(file.folder, asides[i].constData(), file.folder, file.finalName.constData());
            const bool back = asides[i].isEmpty() ? ::fstatat(file.folder, file.finalName.constData(), &status,
                                                              AT_SYMLINK_NOFOLLOW) != 0
                                                  : standsAgain(file.folder, file.finalName, status);
            stepBack(i);
            if (failedName) *failedName = file.fileName();
            return fail(reason, file.swappedReason() + (back ? QString() : file.anotherFileStands()));
        }
        file.temporaryName.clear();
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (!asides[i].isEmpty()) ::unlinkat(files[i]->folder, asides[i].constData(), 0);
        files[i]->discard();
    }
    return true;
}

bool writeFile(const QString& fileName, const Writer& writer, QString* reason, Links links, QString* notice)
{
    ReadyFile file(fileName, links);
    const bool written = file.create(reason) && file.write(writer, reason) && file.commit(reason);
    if (notice) *notice = file.notice();
    return written;
}

bool writeFile(const QString& fileName, const QByteArray& bytes, QString* reason, Links links, QString* notice)
{
    return writeFile(
        fileName, [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); }, reason, links, notice);
}

QString outOfMemoryReason()
{
    return QStringLiteral("not enough memory to write it");
}

void abandonTemporaryFiles()
{
    abandoned.store(true);
    for (LiveTemporary& live : liveTemporaries) {
        const int folder = live.folder.load();
        if (folder >= 0) ::unlinkat(folder, live.name, 0);
    }
}

void ignoreFileSizeSignal()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}
