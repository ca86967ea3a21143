#include "CheckedWrite.h"

#include "AccessList.h"
#include "FileCalls.h"
#include "FileDoor.h"
#include "InPlaceWrite.h"
#include "KeptCopy.h"
#include "SavedAccess.h"
#include "TerminationSignals.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <iterator>
#include <new>

#include <fcntl.h>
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


using FileCalls::syncFile;


int openAt(int folder, const QByteArray& name, int flags, mode_t mode = 0)
{
    return FileCalls::openAt(folder, name.constData(), flags, mode);
}

// Renames a file to a fresh name beside it, never over another file; the
// fresh name, or an empty one on failure (errno says why).
QByteArray stepAside(int folder, const QByteArray& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray aside = FileCalls::freshName();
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

// A second name for the file at name, so that its bytes stay reachable once
// another file takes the name: the name the next open names as a kept copy
// where it is free, else a fresh one. It is the same file, so it grants no
// one more than the file does. Empty where the file system or the system's
// guards allow no such link (errno says why).
QByteArray linkAside(int folder, const QByteArray& name)
{
    const QByteArray kept = KeptCopy::nameFor(name);
    if (::linkat(folder, name.constData(), folder, kept.constData(), 0) == 0) return kept;
    for (int attempt = 0; attempt < 100 && errno == EEXIST; ++attempt) {
        const QByteArray aside = FileCalls::freshName();
        if (::linkat(folder, name.constData(), folder, aside.constData(), 0) == 0) return aside;
    }
    return QByteArray();
}

// The temporary files being written, where a signal handler can reach them:
// a folder handle (-1 for a free slot, -2 while one is taken) and a name.
struct LiveTemporary
{
    std::atomic<int> folder {-1};
    char name[NAME_MAX + 1] {};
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


} // namespace

bool isAbandoned()
{
    return abandoned.load();
}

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
    inPlaceWrite.reset();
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

    // Made the saver's alone; the access it is to have comes in sync(). Under
    // a name the next open of the file finds, where that is free: one that
    // stands is another save's, or one left behind, and stays as it is.
    QByteArray name = KeptCopy::savingNameFor(finalName);
    int fd = FileCalls::createExclusive(folder, name);
    if (fd < 0 && errno == EEXIST) fd = FileCalls::createFresh(folder, &name);
    if (fd < 0) {
        // A file the saver may write in a folder the saver may not: the
        // system's "Permission denied" would name neither.
        if (errno == EACCES || errno == EPERM || errno == EROFS) return fail(reason, unwritableFolder(errno));
        return failWithErrno(reason);
    }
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

QString ReadyFile::targetPath() const
{
    return QFile::decodeName(folderPath + '/' + finalName);
}

QString ReadyFile::unwritableFolder(int code) const
{
    return QStringLiteral("its folder ") + QFile::decodeName(folderPath) + QStringLiteral(" cannot be written (")
        + qt_error_string(code) + QStringLiteral("), and a save writes a new file there first");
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
    inPlaceWrite.reset();
    // What stands at the name is looked at through a handle that opens nothing.
    const int place = openAt(folder, finalName, O_PATH);
    if (replacesOnly && (place >= 0 ? FileIdentity::ofOpen(place) != onlyReplaced : onlyReplaced.exists())) {
        if (place >= 0) ::close(place);
        return fail(reason, onlyReplacedRefusal);
    }
    if (place >= 0 && ::fstat(place, &target) == 0) {
        // Something else may have been put at the name since create().
        refusal = refusalOf(target);
        if (refusal.isEmpty() && S_ISREG(target.st_mode)) {
            // An access list the folder's defaults gave the new file would
            // grant what the old file did not; the old file's own comes after.
            ::fremovexattr(fd, AccessList::accessAttribute);
            const bool ownerKept = ::fstat(fd, &made) == 0
                && ((made.st_uid == target.st_uid && made.st_gid == target.st_gid)
                    || ::fchown(fd, target.st_uid, target.st_gid) == 0);
            if (ownerKept) {
                ok = SavedAccess::setMode(fd, SavedAccess::keepAttributes(place, fd, target, targetPath(), &keptNotice));
            } else if (!keepStanding) {
                // (A file kept where one stands is never put over one.)
                inPlaceWrite = std::make_unique<InPlaceWrite>(folder, folderPath, finalName, target);
                // Written in place, the new bytes are read through the handle:
                // their name goes now, so that no end, a kill included, leaves
                // them behind.
                if (holdsTemporary(temporaryName)) ::unlinkat(folder, temporaryName.constData(), 0);
                unregisterTemporary(liveSlot);
                liveSlot = -1;
                temporaryName.clear();
            }
        }
    } else {
        // A new file, or the file it was to replace has gone meanwhile.
        ok = SavedAccess::giveNewFileAccess(folder, fd);
    }
    if (place >= 0) ::close(place);
    if (ok && refusal.isEmpty()) ok = syncFile(fd);
    if (!ok) code = errno;
    if (!refusal.isEmpty()) return fail(reason, refusal);
    return ok || failWithErrno(reason, code);
}



QString ReadyFile::growthFailure() const
{
    // A signal took the file away: that is why it is not whole.
    if (abandoned.load()) return abandonedReason();
    struct stat status {};
    if (temporary < 0 || ::fstat(temporary, &status) != 0) return qt_error_string(temporary < 0 ? EBADF : errno);
    return FileCalls::growthFailure(temporary, qint64(status.st_size));
}

// The temporary file takes the final name, in one step where a file stands
// there: the name is never without a file, whatever ends the program. The old
// file stays reachable at *aside (a second name of it, or, where the file
// system makes none, the name it was exchanged or stepped to) until the caller
// lets it go or puts it back. When another user swapped the temporary file at
// the last moment, the old file is put back and what came is sent back. On
// failure nothing is left aside and the old file stands at its name.
bool ReadyFile::replaceTarget(QString* reason)
{
    asideName.clear();
    QByteArray* const aside = &asideName;
    const auto failure = [this, reason](int code) {
        return abandoned.load() ? fail(reason, abandonedReason()) : failWithErrno(reason, code);
    };
    if (!holdsTemporary(temporaryName)) return fail(reason, swappedReason());
    const char* const temp = temporaryName.constData();
    const char* const final = finalName.constData();
    struct stat old {};
    if (::fstatat(folder, final, &old, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) return failWithErrno(reason);
        // Nothing stands: the name is taken only while it is free.
        if (::renameat2(folder, temp, folder, final, RENAME_NOREPLACE) != 0
            && ((errno != EINVAL && errno != ENOSYS) || ::renameat(folder, temp, folder, final) != 0))
            return failure(errno);
        if (!holdsTemporary(finalName)) {
            ::renameat2(folder, final, folder, temp, RENAME_NOREPLACE);
            struct stat now {};
            const bool back = ::fstatat(folder, final, &now, AT_SYMLINK_NOFOLLOW) != 0;
            return fail(reason, swappedReason() + (back ? QString() : anotherFileStands()));
        }
        placed();
        return true;
    }
    asideDevice = old.st_dev;
    asideInode = old.st_ino;
    if (S_ISDIR(old.st_mode)) return failWithErrno(reason, EISDIR);
    // A link of the user's at the name (a name whose links are replaced) is
    // never kept under the name of a kept copy of a file.
    const QByteArray linked = S_ISREG(old.st_mode) ? linkAside(folder, finalName) : QByteArray();
    if (!linked.isEmpty()) {
        *aside = linked;
        const bool swapped = !holdsTemporary(temporaryName);
        if (swapped || ::renameat(folder, temp, folder, final) != 0) {
            const int code = errno;
            // The old file never left its name: its second name goes.
            const bool stands = standsAgain(folder, finalName, old);
            if (stands && standsAgain(folder, linked, old)) ::unlinkat(folder, linked.constData(), 0);
            aside->clear();
            const QString kept = stands ? QString()
                                        : anotherFileStands() + QStringLiteral("; the earlier file stands at ")
                    + QFile::decodeName(folderPath + '/' + linked);
            if (swapped) return fail(reason, swappedReason() + kept);
            return fail(reason, (abandoned.load() ? abandonedReason() : qt_error_string(code)) + kept);
        }
        if (holdsTemporary(finalName)) return placed();
        // Swapped at the last moment: the old file returns in one step and
        // what came goes back to the temporary name.
        if (::renameat2(folder, linked.constData(), folder, final, RENAME_EXCHANGE) == 0) {
            ::renameat2(folder, linked.constData(), folder, temp, RENAME_NOREPLACE);
        } else {
            ::renameat2(folder, final, folder, temp, RENAME_NOREPLACE);
            ::renameat(folder, linked.constData(), folder, final);
        }
        aside->clear();
        return fail(reason, swappedReason() + (standsAgain(folder, finalName, old) ? QString() : anotherFileStands()));
    }
    // No second name can be made here: the temporary file is exchanged with
    // the old one, first moved off the name an open reads as an unfinished
    // save's, which is never to hold the old bytes.
    QByteArray fresh = stepAside(folder, temporaryName);
    if (!fresh.isEmpty()) {
        unregisterTemporary(liveSlot);
        temporaryName = fresh;
        liveSlot = registerTemporary(folder, fresh);
        if (abandoned.load()) return fail(reason, abandonedReason());
        if (!holdsTemporary(fresh)) return fail(reason, swappedReason());
        if (::renameat2(folder, fresh.constData(), folder, final, RENAME_EXCHANGE) == 0) {
            if (holdsTemporary(finalName)) {
                *aside = fresh;
                return placed();
            }
            ::renameat2(folder, fresh.constData(), folder, final, RENAME_EXCHANGE);
            return fail(reason, swappedReason() + (standsAgain(folder, finalName, old) ? QString() : anotherFileStands()));
        }
        if (errno != EINVAL && errno != ENOSYS) return failure(errno);
    }
    // Nor an exchange: the old file steps aside first, and a kill between the
    // two renames leaves it there, as on any such file system.
    if (abandoned.load()) return fail(reason, abandonedReason());
    const QByteArray stepped = stepAside(folder, finalName);
    if (stepped.isEmpty()) return failure(errno);
    const bool swapped = !holdsTemporary(temporaryName);
    if (swapped || ::renameat(folder, temporaryName.constData(), folder, final) != 0) {
        const int code = errno;
        ::renameat(folder, stepped.constData(), folder, final);
        if (swapped) return fail(reason, swappedReason());
        return failure(code);
    }
    if (holdsTemporary(finalName)) {
        *aside = stepped;
        return placed();
    }
    // Swapped at the last moment: what came is sent back, the old file returns.
    ::renameat2(folder, final, folder, temporaryName.constData(), RENAME_NOREPLACE);
    ::renameat(folder, stepped.constData(), folder, final);
    return fail(reason, swappedReason() + (standsAgain(folder, finalName, old) ? QString() : anotherFileStands()));
}

// The temporary file stands at the final name: its name is free now, and no
// signal is to remove what may come to it.
bool ReadyFile::placed()
{
    unregisterTemporary(liveSlot);
    liveSlot = -1;
    temporaryName.clear();
    return true;
}

// The file that stood at the final name, now at asideName only, goes, unless
// another file came to that name meanwhile.
void ReadyFile::dropAside()
{
    if (!asideName.isEmpty() && asideStands()) ::unlinkat(folder, asideName.constData(), 0);
    asideName.clear();
}

bool ReadyFile::asideStands() const
{
    struct stat now {};
    return ::fstatat(folder, asideName.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == asideDevice
        && now.st_ino == asideInode;
}

bool ReadyFile::commit(QString* reason)
{
    bool committed = sync(reason);
    if (committed && inPlaceWrite) {
        // The temporary file, whose bytes are now the file's, goes.
        committed = inPlaceWrite->write(temporary, reason);
        if (committed) writtenIdentity = FileIdentity::ofOpen(inPlaceWrite->handle());
        if (committed) inPlaceWrite->finish();
        inPlaceWrite.reset();
    } else if (committed) {
        // Until the old file's second name is gone, no signal ends the program.
        const TerminationSignals::Hold hold;
        committed = replaceTarget(reason);
        if (committed) writtenIdentity = FileIdentity::ofOpen(temporary);
        dropAside();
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
    // Until the whole set stands, or the earlier files stand again, no
    // signal ends the program: a file put aside would be left there.
    const TerminationSignals::Hold hold;
    // Each earlier file stays aside (a second name of it, see replaceTarget)
    // until the whole set is in place; renames take no room on the disk, so
    // putting it back cannot fail for want of it.
    // The files before the one that failed get their earlier files back; the
    // line says which could not, and where their earlier bytes are.
    const auto failAt = [&](size_t failed, const QString& text) {
        QString notBack;
        for (size_t j = failed; j-- > 0;) {
            ReadyFile& done = *files[j];
            if (done.standing) continue;
            QString line;
            if (done.inPlaceWrite) {
                if (!done.inPlaceWrite->putBack(&line)) notBack += QStringLiteral("; ") + done.fileName() + QStringLiteral(": ") + line;
            } else if (!done.asideName.isEmpty()) {
                // The new file stands at the name, the old one only aside.
                if (::renameat(done.folder, done.asideName.constData(), done.folder, done.finalName.constData()) != 0) {
                    notBack += QStringLiteral("; the earlier ") + done.fileName() + QStringLiteral(" could not be put back (")
                        + qt_error_string(errno) + QStringLiteral("): it stands at ")
                        + QFile::decodeName(done.folderPath + '/' + done.asideName);
                }
                done.asideName.clear();
            } else {
                ::unlinkat(done.folder, done.finalName.constData(), 0);
            }
        }
        if (failedName) *failedName = files[failed]->fileName();
        return fail(reason, text + notBack);
    };
    for (size_t i = 0; i < files.size(); ++i) {
        ReadyFile& file = *files[i];
        if (file.standing) continue;
        if (file.keepStanding) {
            // Only where nothing stands: what came to the name since stays.
            if (!file.holdsTemporary(file.temporaryName)) return failAt(i, file.swappedReason());
            if (::renameat2(file.folder, file.temporaryName.constData(), file.folder, file.finalName.constData(),
                            RENAME_NOREPLACE)
                == 0) {
                if (!file.holdsTemporary(file.finalName)) {
                    // Swapped at the last moment: what came is sent back.
                    ::renameat2(file.folder, file.finalName.constData(), file.folder,
                                file.temporaryName.constData(), RENAME_NOREPLACE);
                    return failAt(i, file.swappedReason());
                }
                file.placed();
            } else if (errno == EEXIST) {
                file.standing = true;
            } else {
                return failAt(i, qt_error_string(errno));
            }
            continue;
        }
        if (file.inPlaceWrite) {
            // Its old bytes stay aside until the whole set is in place.
            QString failure;
            if (file.inPlaceWrite->write(file.temporary, &failure)) continue;
            return failAt(i, failure);
        }
        QString failure;
        if (!file.replaceTarget(&failure)) return failAt(i, failure);
    }
    for (size_t i = 0; i < files.size(); ++i) {
        files[i]->dropAside();
        if (files[i]->inPlaceWrite) files[i]->inPlaceWrite->finish();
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
