/*
 * Saves new bytes over an existing file instead of renaming a new one in, so its node and owner
 * stay. write() checks that the name still holds the file recorded as replaced and opens it
 * read-write. It copies the old bytes into a copy created exclusively beside it and synced, checks
 * that no one wrote the file meanwhile, then writes the new bytes, cuts to length, syncs and
 * compares. A failed write calls putBack(); finish() or the destructor removes the copy, which
 * stays on disk only where the file's bytes could not be confirmed. A termination-signal hold
 * lasts as long as the copy is open.
 */
#include "InPlaceWrite.h"

#include "CheckedWrite.h"
#include "FileCalls.h"
#include "KeptCopy.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// pwrite may write less than asked, so it loops; a zero return is reported as ENOSPC so callers
// always find errno set.
bool putAll(int to, const char* bytes, size_t length, off_t at)
{
    for (size_t put = 0; put < length;) {
        const ssize_t wrote = ::pwrite(to, bytes + put, length - put, at + off_t(put));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            if (wrote == 0) errno = ENOSPC;
            return false;
        }
        put += size_t(wrote);
    }
    return true;
}

// Copies length bytes from the start of one file to the start of the other
// in blocks; false with errno.
bool copyBlocks(int from, int to, qint64 length)
{
    QByteArray block(1 << 20, '\0');
    for (qint64 done = 0; done < length;) {
        const size_t want = size_t(std::min<qint64>(block.size(), length - done));
        const ssize_t got = ::pread(from, block.data(), want, off_t(done));
        if (got < 0 && errno == EINTR) continue;
        // A file shorter than length reads 0 early; that is reported as EIO.
        if (got <= 0) {
            if (got == 0) errno = EIO;
            return false;
        }
        if (!putAll(to, block.constData(), size_t(got), off_t(done))) return false;
        done += got;
    }
    return true;
}

// The same, from a file no one else writes (the saver's own), in as few
// writes as the system takes: mapped, it goes in one call.
bool copyWhole(int from, int to, qint64 length)
{
    // A mapping of zero length fails, so an empty source is done at once.
    if (length == 0) return true;
    void* mapped = ::mmap(nullptr, size_t(length), PROT_READ, MAP_SHARED, from, 0);
    if (mapped == MAP_FAILED) return copyBlocks(from, to, length);
    const bool done = putAll(to, static_cast<const char*>(mapped), size_t(length), 0);
    // munmap may change errno; putAll's is kept for the caller.
    const int code = errno;
    ::munmap(mapped, size_t(length));
    errno = code;
    return done;
}

bool sameBytes(int one, int other, qint64 length)
{
    QByteArray a(1 << 20, '\0');
    QByteArray b(1 << 20, '\0');
    for (qint64 done = 0; done < length;) {
        const size_t want = size_t(std::min<qint64>(a.size(), length - done));
        const ssize_t gotA = FileCalls::retried([&] { return int(::pread(one, a.data(), want, off_t(done))); });
        const ssize_t gotB = FileCalls::retried([&] { return int(::pread(other, b.data(), want, off_t(done))); });
        // A short or failed read on either side, a different count or any differing byte means not
        // the same.
        if (gotA <= 0 || gotA != gotB || std::memcmp(a.constData(), b.constData(), size_t(gotA)) != 0) return false;
        done += gotA;
    }
    return true;
}

bool cutTo(int fd, qint64 length)
{
    return FileCalls::retried([&] { return ::ftruncate(fd, off_t(length)); }) == 0;
}

// Written by someone since it was looked at: another length, or another
// modification or change time.
bool changedSince(const struct stat& before, const struct stat& now)
{
    return now.st_size != before.st_size || now.st_mtim.tv_sec != before.st_mtim.tv_sec
        || now.st_mtim.tv_nsec != before.st_mtim.tv_nsec || now.st_ctim.tv_sec != before.st_ctim.tv_sec
        || now.st_ctim.tv_nsec != before.st_ctim.tv_nsec;
}

}

InPlaceWrite::InPlaceWrite(int folder, const QByteArray& folderPath, const QByteArray& finalName,
                           const struct stat& replaced)
    : folder(folder)
    , folderPath(folderPath)
    , finalName(finalName)
    , keptName(KeptCopy::nameFor(finalName))
    , replaced(replaced)
{
}

InPlaceWrite::~InPlaceWrite()
{
    // Dropped before finish() or putBack(): whatever stands was checked whole.
    if (copy >= 0) dropCopy();
    if (target >= 0) ::close(target);
}

QString InPlaceWrite::path() const
{
    return QFile::decodeName(folderPath + '/' + finalName);
}

QString InPlaceWrite::keptPath() const
{
    return QFile::decodeName(folderPath + '/' + keptName);
}

bool InPlaceWrite::fail(QString* reason, const QString& text)
{
    if (reason) *reason = text;
    return false;
}

// The copy's name is removed only while it still names the file made here (same device and node,
// the link itself not followed), so a file someone put at that name stays. The hold is released
// too.
void InPlaceWrite::dropCopy()
{
    if (copy >= 0) {
        struct stat made {};
        struct stat named {};
        if (::fstat(copy, &made) == 0 && ::fstatat(folder, keptName.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && made.st_dev == named.st_dev && made.st_ino == named.st_ino)
            ::unlinkat(folder, keptName.constData(), 0);
        ::close(copy);
    }
    copy = -1;
    hold.reset();
}

// Closes without removing: the old bytes stay on disk under keptPath(), which the failure message
// names.
void InPlaceWrite::leaveCopy()
{
    if (copy >= 0) ::close(copy);
    copy = -1;
    hold.reset();
}

bool InPlaceWrite::write(int newBytes, QString* reason)
{
    const QString path = this->path();
    if (CheckedWrite::isAbandoned()) return fail(reason, CheckedWrite::abandonedReason());
    // An O_PATH handle names whatever stands there without reading it, so it is checked before
    // being opened for writing.
    const int place = FileCalls::openAt(folder, finalName.constData(), O_PATH);
    struct stat status {};
    if (place < 0 || ::fstat(place, &status) != 0) {
        const int code = errno;
        if (place >= 0) ::close(place);
        return fail(reason, qt_error_string(code));
    }
    // The same file: a regular file with the device and node recorded before the save.
    const auto same = [this](const struct stat& seen) {
        return S_ISREG(seen.st_mode) && seen.st_dev == replaced.st_dev && seen.st_ino == replaced.st_ino;
    };
    if (!same(status)) {
        ::close(place);
        return fail(reason, path + QStringLiteral(" was replaced by another file while it was saved; nothing was saved"));
    }
    const int flags = O_RDWR | O_NOCTTY | O_NONBLOCK;
    // Reopened from the checked handle, or by name as a fallback, and checked again below;
    // O_NONBLOCK keeps a FIFO put there meanwhile from blocking the open.
    target = FileCalls::reopen(place, flags, [&] { return FileCalls::openAt(folder, finalName.constData(), flags); });
    const int openCode = errno;
    ::close(place);
    if (target < 0 || ::fstat(target, &status) != 0 || !same(status)) {
        const bool opened = target >= 0;
        if (opened) ::close(target);
        target = -1;
        // Renamed into place, the new file would be the saver's: its owner
        // would lose it. Nothing is saved rather than that.
        return fail(reason, path + QStringLiteral(" belongs to user ") + FileCalls::userName(replaced.st_uid)
                                + QStringLiteral(" and group ") + FileCalls::groupName(replaced.st_gid)
                                + QStringLiteral(", which a new file of yours could not keep, and it could not be"
                                                 " written in place (")
                                + (opened ? QStringLiteral("it was replaced by another file") : qt_error_string(openCode))
                                + QStringLiteral("); nothing was saved"));
    }
    ::fcntl(target, F_SETFL, ::fcntl(target, F_GETFL) & ~O_NONBLOCK);
    // Kept to tell, once the copy is made, whether another program wrote the file meanwhile.
    const struct stat before = status;
    // The length copied aside, and the length putBack() restores.
    keptSize = qint64(before.st_size);

    // From here until the copy goes, the program ends only with the file whole.
    hold = std::make_unique<TerminationSignals::Hold>();
    // Exclusive creation fails with EEXIST when anything stands at the kept name, so an earlier
    // copy is never overwritten.
    copy = FileCalls::createExclusive(folder, keptName);
    if (copy < 0) {
        const int code = errno;
        hold.reset();
        if (code == EEXIST) {
            return fail(reason, keptPath() + QStringLiteral(" stands where its old bytes are kept while it is written in"
                                                            " place (a copy an earlier save left, or another file):"
                                                            " move it away first; nothing was saved"));
        }
        return fail(reason, QStringLiteral("its old bytes could not be kept in ") + keptPath() + QStringLiteral(" (")
                                + qt_error_string(code) + QStringLiteral("); nothing was saved"));
    }
    QString why;
    if (!KeptCopy::giveAccess(copy, target, before, &why)) {
        dropCopy();
        return fail(reason, why + QStringLiteral("; nothing was saved"));
    }
    // copyBlocks, not copyWhole: the target may be written by others while it is read.
    if (!copyBlocks(target, copy, keptSize) || !FileCalls::syncFile(copy)) {
        const int code = errno;
        dropCopy();
        return fail(reason, QStringLiteral("its old bytes could not be kept in ") + keptPath() + QStringLiteral(" (")
                                + qt_error_string(code) + QStringLiteral("); nothing was saved"));
    }
    // The copy's name reaches the disk before the file is touched.
    FileCalls::syncFolder(folder);
    struct stat now {};
    // Size, modification or change time moved since the open: the copy may not match, so the file
    // is left untouched.
    if (::fstat(target, &now) != 0 || changedSince(before, now)) {
        dropCopy();
        return fail(reason, QStringLiteral("another program changed ") + path
                                + QStringLiteral(" while it was saved; nothing was saved, and it holds what that program"
                                                 " wrote"));
    }
    // Checked once more, just before the file's bytes are first overwritten.
    if (CheckedWrite::isAbandoned()) {
        dropCopy();
        return fail(reason, CheckedWrite::abandonedReason());
    }

    struct stat made {};
    // Cut to the new length after writing: old 100 bytes and new 60 drops bytes 60 to 99.
    const bool written = ::fstat(newBytes, &made) == 0 && copyWhole(newBytes, target, qint64(made.st_size))
        && cutTo(target, qint64(made.st_size)) && FileCalls::syncFile(target);
    // errno of the failed step, read before the calls below can change it.
    const int code = errno;
    if (written) {
        // Success leaves the copy open until finish() or putBack().
        if (::fstat(target, &now) == 0 && now.st_size == made.st_size && sameBytes(newBytes, target, qint64(made.st_size)))
            return true;
        // Not what was written: another program wrote it meanwhile. Its bytes
        // stay, and so do the old ones.
        const qint64 size = ::fstat(target, &now) == 0 ? qint64(now.st_size) : -1;
        leaveCopy();
        return fail(reason, QStringLiteral("another program changed ") + path
                                + QStringLiteral(" while it was saved: it holds what that program left there")
                                + (size >= 0 ? QStringLiteral(" (%1 bytes)").arg(size) : QString())
                                + QStringLiteral(", not the bytes saved, and its bytes from before the save are kept in ")
                                + keptPath());
    }
    QString notBack;
    QString failure = qt_error_string(code);
    // The write's error first, then why the old bytes are not back.
    if (!putBack(&notBack)) failure += QStringLiteral(", and ") + notBack;
    return fail(reason, failure);
}

bool InPlaceWrite::putBack(QString* notBack)
{
    // With no target or no copy there is nothing to restore.
    if (target < 0 || copy < 0) return true;
    // The write run in reverse: copy over target, cut to the old length, sync, then compare byte
    // for byte.
    const bool back = copyWhole(copy, target, keptSize) && cutTo(target, keptSize) && FileCalls::syncFile(target)
        && sameBytes(copy, target, keptSize);
    const int code = errno;
    if (back) {
        dropCopy();
        return true;
    }
    if (notBack) {
        *notBack = QStringLiteral("its old bytes could not be put back (") + qt_error_string(code)
            + QStringLiteral("): they are kept in ") + keptPath();
    }
    // The copy is then the only whole record of the old bytes, so it stays.
    leaveCopy();
    return false;
}

void InPlaceWrite::finish()
{
    // The new bytes were confirmed by write(): only the copy goes; the target is closed by the
    // destructor.
    dropCopy();
}
