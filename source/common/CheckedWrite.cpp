#include "CheckedWrite.h"

#include "FileCalls.h"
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

using FileCalls::syncFile;

// A file system that keeps no modes of its own (a mount whose modes its
// options fix) refuses to set one: the file is written all the same.
bool setMode(int fd, mode_t mode)
{
    return ::fchmod(fd, mode) == 0 || errno == EPERM || errno == ENOSYS || errno == ENOTSUP;
}

int openAt(int folder, const QByteArray& name, int flags, mode_t mode = 0)
{
    return FileCalls::openAt(folder, name.constData(), flags, mode);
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

// Copies length bytes from one file to the other, both from their start;
// false with errno on failure. Stops, with ECANCELED, when the program is told
// to end, unless it must finish (the old bytes going back).
bool copyBytes(int from, int to, qint64 length, bool stoppable)
{
    QByteArray block(1 << 16, '\0');
    for (qint64 done = 0; done < length;) {
        if (stoppable && abandoned.load()) {
            errno = ECANCELED;
            return false;
        }
        const size_t want = size_t(std::min<qint64>(block.size(), length - done));
        const ssize_t got = ::pread(from, block.data(), want, off_t(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = EIO;
            return false;
        }
        for (ssize_t put = 0; put < got;) {
            const ssize_t wrote = ::pwrite(to, block.constData() + put, size_t(got - put), off_t(done + put));
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) {
                if (wrote == 0) errno = ENOSPC;
                return false;
            }
            put += wrote;
        }
        done += got;
    }
    return true;
}

// The two files hold the same length bytes; stops as copyBytes does.
bool sameBytes(int one, int other, qint64 length, bool stoppable)
{
    QByteArray a(1 << 16, '\0');
    QByteArray b(1 << 16, '\0');
    for (qint64 done = 0; done < length;) {
        if (stoppable && abandoned.load()) {
            errno = ECANCELED;
            return false;
        }
        const size_t want = size_t(std::min<qint64>(a.size(), length - done));
        const ssize_t gotA = FileCalls::retried([&] { return int(::pread(one, a.data(), want, off_t(done))); });
        const ssize_t gotB = FileCalls::retried([&] { return int(::pread(other, b.data(), want, off_t(done))); });
        if (gotA <= 0 || gotA != gotB || std::memcmp(a.constData(), b.constData(), size_t(gotA)) != 0) return false;
        done += gotA;
    }
    return true;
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
    endInPlace();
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
    found = false;
    if (abandoned.load()) return fail(reason, abandonedReason());
    if (links != Links::Replace) {
        const QByteArray named = folderPath + '/' + finalName;
        const bool followed = followLinks(folderPath, finalName, links, reason);
        // Each refusal of followLinks is of a link it found at the name.
        found = !followed || folderPath + '/' + finalName != named;
        if (!followed) return false;
    }
    if (finalName.isEmpty()) {
        // A folder's name: a file is never put there.
        struct stat named {};
        const bool other = ::stat(folderPath.constData(), &named) == 0 && !S_ISDIR(named.st_mode);
        return failWithErrno(reason, other ? ENOTDIR : EISDIR);
    }
    folder = ::open(folderPath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return failWithErrno(reason);

    struct stat status {};
    standing = false;
    if (::fstatat(folder, finalName.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        found = true;
        if (keepStanding) {
            standing = true;
            return true;
        }
        const QString refusal = refusalOf(status);
        if (!refusal.isEmpty()) return fail(reason, refusal);
        if (S_ISREG(status.st_mode) && ::faccessat(folder, finalName.constData(), W_OK, AT_EACCESS) != 0)
            return failWithErrno(reason);
    } else if (errno != ENOENT) {
        return failWithErrno(reason);
    }

    // Made the saver's alone; the access it is to have comes in sync().
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = freshName();
        const int fd = openAt(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOCTTY, S_IRUSR | S_IWUSR);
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
    if (standing) return true;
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
    if (!written && abandoned.load()) {
        // The writer heard the program's end and gave up.
        failure = abandonedReason();
    } else if (!written) {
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

// The ready file reaches the disk, with the owner, group, mode and access list
// of the file it replaces, all set through its own handle. It was made the
// saver's alone and is never given more than the old file gave: the access
// list, which brings its mode along in one step, comes before the mode's
// other bits. Where the saver cannot give it the old file's owner and group,
// renaming it into place would take the file from its owner (a group member's
// save would lock them out): it is then written in place at the commit.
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
    inPlace = false;
    // What stands at the name is looked at through a handle that opens nothing.
    const int place = openAt(folder, finalName, O_PATH);
    if (place >= 0 && ::fstat(place, &target) == 0) {
        // Something else may have been put at the name since create().
        refusal = refusalOf(target);
        if (refusal.isEmpty() && S_ISREG(target.st_mode)) {
            // An access list the folder's defaults gave the new file would
            // grant what the old file did not; the old file's own comes after.
            ::fremovexattr(fd, accessListAttribute);
            const bool ownerKept = ::fstat(fd, &made) == 0
                && ((made.st_uid == target.st_uid && made.st_gid == target.st_gid)
                    || ::fchown(fd, target.st_uid, target.st_gid) == 0);
            if (ownerKept) {
                ok = setMode(fd, keepAttributes(place, target));
            } else {
                inPlace = true;
                replacedDevice = quint64(target.st_dev);
                replacedNode = quint64(target.st_ino);
                replacedOwner = uint(target.st_uid);
                replacedGroup = uint(target.st_gid);
            }
        }
    } else {
        // A new file, or the file it was to replace has gone meanwhile.
        ok = giveNewFileAccess();
    }
    if (place >= 0) ::close(place);
    if (ok && refusal.isEmpty()) ok = syncFile(fd);
    if (!ok) code = errno;
    if (!refusal.isEmpty()) return fail(reason, refusal);
    return ok || failWithErrno(reason, code);
}

// The access any new file of the folder gets: the folder's default access list
// under the mode 0666, as the system gives it at creation, in one step; else
// the mode 0666 under the mask. A list the file system refuses leaves each
// class no more than the list gave it.
bool ReadyFile::giveNewFileAccess()
{
    const QByteArray folderHandle = "/proc/self/fd/" + QByteArray::number(folder);
    const char defaultsAttribute[] = "system.posix_acl_default";
    QByteArray list(1024, '\0');
    ssize_t size = ::getxattr(folderHandle.constData(), defaultsAttribute, list.data(), size_t(list.size()));
    if (size < 0 && errno == ERANGE) {
        size = ::getxattr(folderHandle.constData(), defaultsAttribute, nullptr, 0);
        if (size > 0) {
            list.resize(int(size));
            size = ::getxattr(folderHandle.constData(), defaultsAttribute, list.data(), size_t(list.size()));
        }
    }
    if (size <= 4) return setMode(temporary, 0666 & ~creationMask());
    list.truncate(int(size));
    // A version word, then entries of a tag, permissions and an id.
    const auto tagAt = [&list](int at) {
        return int(static_cast<unsigned char>(list[at])) | int(static_cast<unsigned char>(list[at + 1])) << 8;
    };
    bool hasMask = false;
    for (int at = 4; at + 8 <= list.size(); at += 8) hasMask = hasMask || tagAt(at) == 0x10;
    mode_t user = 0;
    mode_t groupClass = 0;
    mode_t groupOwn = 0;
    mode_t other = 0;
    for (int at = 4; at + 8 <= list.size(); at += 8) {
        const int tag = tagAt(at);
        // The mode 0666 the file is made with: no one may run it.
        if (tag == 0x01 || tag == 0x20 || tag == 0x10 || (tag == 0x04 && !hasMask)) list[at + 2] = char(list[at + 2] & 6);
        const mode_t permissions = mode_t(static_cast<unsigned char>(list[at + 2])) & 7;
        if (tag == 0x01) user = permissions;
        if (tag == 0x04) groupOwn = permissions;
        if (tag == 0x10 || (tag == 0x04 && !hasMask)) groupClass = permissions;
        if (tag == 0x20) other = permissions;
    }
    if (::fsetxattr(temporary, accessListAttribute, list.constData(), size_t(list.size()), 0) == 0) return true;
    ::fremovexattr(temporary, accessListAttribute);
    return setMode(temporary, user << 6 | (groupOwn & groupClass) << 3 | other);
}

QString ReadyFile::targetPath() const
{
    return QFile::decodeName(folderPath + '/' + finalName);
}

// The old bytes go to a copy beside the file, the saver's alone, and stay
// there until the new ones are written over them through the file's own
// handle, synced and read back. Owner, group, mode, access list, attributes
// and hard links are the file's own and stay as they were. Any failure puts
// the old bytes back.
bool ReadyFile::beginInPlace(QString* reason)
{
    if (abandoned.load()) return fail(reason, abandonedReason());
    const QString path = targetPath();
    const int place = openAt(folder, finalName, O_PATH);
    struct stat status {};
    if (place < 0 || ::fstat(place, &status) != 0) {
        const int code = errno;
        if (place >= 0) ::close(place);
        return failWithErrno(reason, code);
    }
    const auto same = [this](const struct stat& seen) {
        return S_ISREG(seen.st_mode) && quint64(seen.st_dev) == replacedDevice && quint64(seen.st_ino) == replacedNode;
    };
    if (!same(status)) {
        ::close(place);
        return fail(reason, path + QStringLiteral(" was replaced by another file while it was saved; nothing was saved"));
    }
    const int flags = O_RDWR | O_NOCTTY | O_NONBLOCK;
    inPlaceTarget = FileCalls::reopen(place, flags, [&] { return openAt(folder, finalName, flags); });
    const int openCode = errno;
    ::close(place);
    if (inPlaceTarget < 0 || ::fstat(inPlaceTarget, &status) != 0 || !same(status)) {
        const bool opened = inPlaceTarget >= 0;
        endInPlace();
        // Renamed into place, the new file would be the saver's: its owner
        // would lose it. Nothing is saved rather than that.
        return fail(reason, path + QStringLiteral(" belongs to user ") + userName(replacedOwner)
                                + QStringLiteral(" and group ") + groupName(replacedGroup)
                                + QStringLiteral(", which a new file of yours could not keep, and it could not be"
                                                 " written in place (")
                                + (opened ? QStringLiteral("it was replaced by another file")
                                          : qt_error_string(openCode))
                                + QStringLiteral("); nothing was saved"));
    }
    ::fcntl(inPlaceTarget, F_SETFL, ::fcntl(inPlaceTarget, F_GETFL) & ~O_NONBLOCK);
    keptSize = qint64(status.st_size);

    for (int attempt = 0; attempt < 100 && keptCopy < 0; ++attempt) {
        const QByteArray name = freshName();
        keptCopy = openAt(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOCTTY, S_IRUSR | S_IWUSR);
        if (keptCopy >= 0) {
            keptCopyName = name;
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (keptCopy >= 0) ::fremovexattr(keptCopy, accessListAttribute);
    if (keptCopy < 0 || !copyBytes(inPlaceTarget, keptCopy, keptSize, true) || !syncFile(keptCopy)) {
        const int code = errno;
        endInPlace();
        if (code == ECANCELED) return fail(reason, abandonedReason());
        return fail(reason, QStringLiteral("its old bytes could not be kept aside while it is written in place (")
                                + qt_error_string(code) + QStringLiteral("); nothing was saved"));
    }

    struct stat made {};
    const bool written = ::fstat(temporary, &made) == 0
        && copyBytes(temporary, inPlaceTarget, qint64(made.st_size), true)
        && FileCalls::retried([&] { return ::ftruncate(inPlaceTarget, made.st_size); }) == 0
        && syncFile(inPlaceTarget);
    int code = errno;
    struct stat now {};
    if (written
        && (::fstat(inPlaceTarget, &now) != 0 || now.st_size != made.st_size
            || !sameBytes(temporary, inPlaceTarget, qint64(made.st_size), true))) {
        code = errno == ECANCELED ? ECANCELED : EIO;
    } else if (written) {
        return true;
    }
    QString failure = code == ECANCELED ? abandonedReason() : qt_error_string(code);
    QString notBack;
    if (!undoInPlace(&notBack)) failure += notBack;
    return fail(reason, failure);
}

// The old bytes back in the file, whole; false, with what became of them, when
// they could not be put back: the copy then stays where the user finds it.
bool ReadyFile::undoInPlace(QString* notBack)
{
    if (inPlaceTarget < 0 || keptCopy < 0) return true;
    const bool back = copyBytes(keptCopy, inPlaceTarget, keptSize, false)
        && FileCalls::retried([&] { return ::ftruncate(inPlaceTarget, off_t(keptSize)); }) == 0
        && syncFile(inPlaceTarget) && sameBytes(keptCopy, inPlaceTarget, keptSize, false);
    if (back) {
        endInPlace();
        return true;
    }
    if (notBack) {
        *notBack = QStringLiteral(", and its old bytes could not be put back (") + qt_error_string(errno)
            + QStringLiteral("): they are kept in ") + QFile::decodeName(folderPath + '/' + keptCopyName);
    }
    keptCopyName.clear();
    endInPlace();
    return false;
}

// Done with writing in place: the copy of the old bytes goes (unless another
// file came to its name), and the file's handle is closed.
void ReadyFile::endInPlace()
{
    if (keptCopy >= 0) {
        struct stat copy {};
        struct stat named {};
        if (!keptCopyName.isEmpty() && ::fstat(keptCopy, &copy) == 0
            && ::fstatat(folder, keptCopyName.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && copy.st_dev == named.st_dev && copy.st_ino == named.st_ino)
            ::unlinkat(folder, keptCopyName.constData(), 0);
        ::close(keptCopy);
    }
    keptCopy = -1;
    keptCopyName.clear();
    if (inPlaceTarget >= 0) ::close(inPlaceTarget);
    inPlaceTarget = -1;
}

// The replaced file's access list and other extended attributes, read through
// a handle on it and set through the temporary file's; the mode the file is to
// have is given back. What cannot be kept is said in the notice; an access
// list that cannot be kept leaves the group no more than its own entry, under
// the list's mask, gave it.
mode_t ReadyFile::keepAttributes(int target, const struct stat& status)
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
    if (size <= 0) return status.st_mode & 07777;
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
    return (lostAccessList.isEmpty() ? status.st_mode : modeWithoutAccessList(status.st_mode, lostAccessList)) & 07777;
}

QString ReadyFile::growthFailure() const
{
    // A signal took the file away: that is why it is not whole.
    if (abandoned.load()) return abandonedReason();
    struct stat status {};
    if (temporary < 0 || ::fstat(temporary, &status) != 0) return qt_error_string(temporary < 0 ? EBADF : errno);
    return FileCalls::growthFailure(temporary, qint64(status.st_size));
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
    bool committed = sync(reason);
    if (committed && inPlace) {
        // The temporary file, whose bytes are now the file's, goes.
        committed = beginInPlace(reason);
        if (committed) writtenIdentity = FileIdentity::ofOpen(inPlaceTarget);
        endInPlace();
    } else if (committed) {
        committed = putInPlace(reason);
        if (committed) writtenIdentity = FileIdentity::ofOpen(temporary);
        if (committed) temporaryName.clear();
    }
    discard();
    return committed;
}

bool commitAll(const std::vector<std::unique_ptr<ReadyFile>>& files, QString* reason, QString* failedName)
{
    for (const auto& file : files) {
        if (file->standing) continue;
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
            ReadyFile& done = *files[j];
            if (done.standing)
                continue;
            if (done.inPlace)
                done.undoInPlace(nullptr);
            else if (!asides[j].isEmpty())
                ::renameat(done.folder, asides[j].constData(), done.folder, done.finalName.constData());
            else
                ::unlinkat(done.folder, done.finalName.constData(), 0);
        }
    };
    for (size_t i = 0; i < files.size(); ++i) {
        ReadyFile& file = *files[i];
        if (file.standing) continue;
        if (file.keepStanding) {
            // Only where nothing stands: what came to the name since stays.
            if (!file.holdsTemporary(file.temporaryName)) {
                stepBack(i);
                if (failedName) *failedName = file.fileName();
                return fail(reason, file.swappedReason());
            }
            if (::renameat2(file.folder, file.temporaryName.constData(), file.folder, file.finalName.constData(),
                            RENAME_NOREPLACE)
                == 0) {
                if (!file.holdsTemporary(file.finalName)) {
                    // Swapped at the last moment: what came is sent back.
                    ::renameat2(file.folder, file.finalName.constData(), file.folder,
                                file.temporaryName.constData(), RENAME_NOREPLACE);
                    stepBack(i);
                    if (failedName) *failedName = file.fileName();
                    return fail(reason, file.swappedReason());
                }
                file.temporaryName.clear();
            } else if (errno == EEXIST) {
                file.standing = true;
            } else {
                const int code = errno;
                stepBack(i);
                if (failedName) *failedName = file.fileName();
                return failWithErrno(reason, code);
            }
            continue;
        }
        if (file.inPlace) {
            // Its old bytes stay aside until the whole set is in place.
            if (file.beginInPlace(reason)) continue;
            stepBack(i);
            if (failedName) *failedName = file.fileName();
            return false;
        }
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
        files[i]->endInPlace();
        files[i]->discard();
    }
    return true;
}

bool writeFile(const QString& fileName, const Writer& writer, QString* reason, Links links, QString* notice,
               FileIdentity* written)
{
    ReadyFile file(fileName, links);
    const bool done = file.create(reason) && file.write(writer, reason) && file.commit(reason);
    if (notice) *notice = file.notice();
    if (written) *written = file.writtenFile();
    return done;
}

bool writeFile(const QString& fileName, const QByteArray& bytes, QString* reason, Links links, QString* notice,
               FileIdentity* written)
{
    return writeFile(
        fileName, [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); }, reason, links, notice,
        written);
}

bool removeFile(const QString& fileName, QString* reason)
{
    const QFileInfo info(fileName);
    const QByteArray name = QFile::encodeName(info.fileName());
    const int folder = FileCalls::retried(
        [&] { return ::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC); });
    if (folder < 0) return errno == ENOENT || failWithErrno(reason);
    struct stat status {};
    bool removed = true;
    if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        removed = errno == ENOENT || failWithErrno(reason);
    } else if (!S_ISREG(status.st_mode) && !(S_ISLNK(status.st_mode) && status.st_uid == ::geteuid())) {
        removed = fail(reason, fileName + QStringLiteral(" is ") + FileDoor::kindOf(status.st_mode)
                                   + QStringLiteral(" now; it is left as it is"));
    } else if (::unlinkat(folder, name.constData(), 0) != 0 && errno != ENOENT) {
        removed = failWithErrno(reason);
    }
    ::close(folder);
    return removed;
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
