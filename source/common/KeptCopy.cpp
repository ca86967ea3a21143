/*
 * Names and checks the files a save leaves beside the file it writes. besideName builds the kept
 * and saving names, shortened with a digest when they would pass NAME_MAX. giveAccess sets on an
 * open copy an access list, or failing that a mode, that lets only those read it who could read
 * the file. lineFor works from the reader's side: it finds the file's real path through its open
 * handle, looks beside it for a saving file and a kept copy, and compares the copy with the file
 * to say what that leftover means.
 */
#include "KeptCopy.h"

#include "AccessList.h"
#include "FileCalls.h"
#include "TerminationSignals.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KeptCopy {

namespace {

const char keptSuffix[] = ".kept";
const char savingSuffix[] = ".saving";

// Whether the user is in the group, by the user's own and listed groups.
bool inGroup(uid_t uid, gid_t gid)
{
    // A user with no passwd entry has no known groups, so membership is answered no rather than
    // guessed.
    const passwd* user = ::getpwuid(uid);
    if (!user) return false;
    if (user->pw_gid == gid) return true;
    // When 64 slots are too few, getgrouplist sets count to the number it needs, so a second call
    // with the grown buffer gets them all; a second failure answers no.
    int count = 64;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    if (::getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) {
        groups.resize(size_t(count));
        if (::getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) return false;
    }
    for (int i = 0; i < count; ++i)
        if (groups[size_t(i)] == gid) return true;
    return false;
}

// Stops, with stopped set, when the program is told to end.
bool sameBytes(int one, int other, qint64 length, bool* stopped)
{
    // Two 1 MiB buffers read both files at the same offsets; pread leaves the handles' own
    // positions alone, so the reader's offset on fd is unchanged.
    QByteArray a(1 << 20, '\0');
    QByteArray b(1 << 20, '\0');
    for (qint64 done = 0; done < length;) {
        // Checked before each block, so even a large file lets a termination request through
        // within one block's reads.
        if (TerminationSignals::pending()) {
            *stopped = true;
            return false;
        }
        const size_t want = size_t(qMin<qint64>(a.size(), length - done));
        const ssize_t gotA = FileCalls::retried([&] { return int(::pread(one, a.data(), want, off_t(done))); });
        const ssize_t gotB = FileCalls::retried([&] { return int(::pread(other, b.data(), want, off_t(done))); });
        // A failed or empty read (the file shrank meanwhile), reads of unequal length, or any
        // differing byte all count as not the same.
        if (gotA <= 0 || gotA != gotB || std::memcmp(a.constData(), b.constData(), size_t(gotA)) != 0) return false;
        done += gotA;
    }
    return true;
}

}

QByteArray nameFor(const QByteArray& fileName)
{
    return besideName(fileName, keptSuffix);
}

QByteArray savingNameFor(const QByteArray& fileName)
{
    return besideName(fileName, savingSuffix);
}

QByteArray besideName(const QByteArray& fileName, const QByteArray& suffix)
{
    // Example: with NAME_MAX 255 and ".kept" (5 bytes), room is 250, so a 250-byte name just gets
    // the suffix and a 251-byte one is cut.
    const int room = NAME_MAX - suffix.size();
    if (fileName.size() <= room) return fileName + suffix;
    // FNV-1a: the same on every machine and run.
    quint32 digest = 2166136261u;
    for (const char c : fileName) digest = (digest ^ quint32(static_cast<unsigned char>(c))) * 16777619u;
    // The tag is '~' and eight hex digits, nine bytes, so a long name becomes its first room minus
    // 9 bytes, the tag and the suffix: exactly NAME_MAX unless bytes are dropped below.
    const QByteArray tag = '~' + QByteArray::number(digest, 16).rightJustified(8, '0');
    QByteArray cut = fileName.left(room - tag.size());
    // Not in the middle of a character.
    while (!cut.isEmpty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.chop(1);
    // The loop above dropped trailing continuation bytes (10xxxxxx); this drops the lead byte
    // (11xxxxxx) that began them, so a multibyte character at the cut goes whole and the name may
    // end up to a few bytes short of the limit.
    if (!cut.isEmpty() && static_cast<unsigned char>(cut.back()) >= 0xC0) cut.chop(1);
    return cut + tag + suffix;
}

bool giveAccess(int fd, int fileFd, const struct stat& file, QString* why)
{
    struct stat copy {};
    // The copy's status gives its owner, the saver, and the group the folder gave it; both decide
    // which of the file's entries must be carried over and how.
    if (::fstat(fd, &copy) != 0) {
        if (why) *why = qt_error_string(errno);
        return false;
    }
    // The copy takes the file's group where the saver may give it.
    if (copy.st_gid != file.st_gid && ::fchown(fd, uid_t(-1), file.st_gid) == 0) copy.st_gid = file.st_gid;
    // sameGroup decides below whether the copy's owning-group entry can stand for the file's
    // group, or that group must be named instead.
    const bool sameGroup = copy.st_gid == file.st_gid;

    AccessList fileList = AccessList::read(fileFd, AccessList::accessAttribute);
    // A file without an access list is treated as the list its mode implies, so one path serves
    // both.
    if (fileList.isEmpty()) fileList = AccessList::ofMode(file.st_mode);
    // Only the read bit of what fileList.effective gives an entry is kept, so no one but the
    // copy's owner can write or run the copy.
    const auto readOf = [&fileList](const AccessList::Entry& entry) { return quint16(fileList.effective(entry) & 4); };

    // Each entry of the file's list, with what it lets read: someone an
    // entry of the file matches meets the same entry on the copy.
    AccessList list;
    // The copy's owner, the saver, reads and writes it: 6 is read plus write.
    list.entries.push_back({AccessList::Owner, 6, 0});
    bool ownerNamed = false;
    for (const AccessList::Entry& entry : fileList.entries) {
        switch (entry.tag) {
        case AccessList::Owner:
            // The file's owner reads the copy of their own file.
            if (file.st_uid != copy.st_uid) list.entries.push_back({AccessList::NamedUser, 4, quint32(file.st_uid)});
            ownerNamed = true;
            break;
        case AccessList::NamedUser:
            // The saver has the owner entry and the file's owner gets a named entry of their own,
            // so a named entry for either is skipped here.
            if (entry.id != copy.st_uid && entry.id != file.st_uid)
                list.entries.push_back({AccessList::NamedUser, readOf(entry), entry.id});
            break;
        case AccessList::OwningGroup:
            // When the copy's group differs, its owning-group entry reads nothing and the file's
            // group is named instead, so the folder's group gets nothing the file withheld.
            list.entries.push_back({AccessList::OwningGroup, quint16(sameGroup ? readOf(entry) : 0), 0});
            if (!sameGroup) list.entries.push_back({AccessList::NamedGroup, readOf(entry), quint32(file.st_gid)});
            break;
        case AccessList::NamedGroup:
            list.entries.push_back({AccessList::NamedGroup, readOf(entry), entry.id});
            break;
        case AccessList::Others:
            // Others keep only their read bit; the file's mask never limited them.
            list.entries.push_back({AccessList::Others, quint16(entry.permissions & 4), 0});
            break;
        case AccessList::Mask:
            // The file's mask is already applied through readOf; the copy gets a mask of its own
            // below.
            break;
        }
    }
    // A list with no owner entry must still let the file's owner read the copy.
    if (!ownerNamed && file.st_uid != copy.st_uid)
        list.entries.push_back({AccessList::NamedUser, 4, quint32(file.st_uid)});
    bool named = false;
    for (const AccessList::Entry& entry : list.entries)
        named = named || entry.tag == AccessList::NamedUser || entry.tag == AccessList::NamedGroup;
    // Named entries need a mask; 4 caps them at read, which is the most any of them holds.
    if (named) list.entries.push_back({AccessList::Mask, 4, 0});
    // The system wants them in the order of their tags, then their ids.
    std::stable_sort(list.entries.begin(), list.entries.end(), [](const AccessList::Entry& a, const AccessList::Entry& b) {
        return a.tag != b.tag ? a.tag < b.tag : a.id < b.id;
    });
    // One entry for each user or group: whoever either matches may read.
    for (size_t i = 1; i < list.entries.size();) {
        AccessList::Entry& before = list.entries[i - 1];
        if (before.tag == list.entries[i].tag && before.id == list.entries[i].id) {
            before.permissions |= list.entries[i].permissions;
            // Example: the file's group 100, not the copy's, is added as a named group with 4, and
            // the file's list also names group 100 with 0; sorted side by side, they merge into
            // one entry with 4.
            list.entries.erase(list.entries.begin() + long(i));
        } else {
            ++i;
        }
    }
    if (list.write(fd)) return true;
    // errno is kept at once, before the mode fallback's calls can change it, for the reason given
    // on failure.
    const int listCode = errno;

    // No access lists here: the mode alone, where it gives no one more.
    const int groupRead = sameGroup ? (fileList.permissionsOf(AccessList::OwningGroup) & 4) : 0;
    int otherRead = fileList.permissionsOf(AccessList::Others) & 4;
    // Others of the copy include those of another group the file shut out.
    if (!sameGroup && !(fileList.permissionsOf(AccessList::OwningGroup) & 4)) otherRead = 0;
    // Example: a file of mode 0640 whose group the copy took gives groupRead 4 and otherRead 0, so
    // 0640; with another group, 0600.
    const mode_t mode = S_IRUSR | S_IWUSR | mode_t(groupRead) << 3 | mode_t(otherRead);
    // Without a list, a file owner who is not the saver reads the copy only through its group or
    // others bits; where those would shut them out, the mode is not set and false comes back.
    const bool ownerReads = file.st_uid == copy.st_uid
        || (inGroup(file.st_uid, copy.st_gid) ? groupRead != 0 : otherRead != 0);
    if (ownerReads && ::fchmod(fd, mode) == 0) return true;
    if (why) {
        *why = QStringLiteral("a copy of its old bytes could not be made that its owner ") + FileCalls::userName(file.st_uid)
            + QStringLiteral(" can read (") + qt_error_string(listCode) + QLatin1Char(')');
    }
    return false;
}

// A temporary file a save by rename left unfinished: its new bytes, whole or
// torn, which never took the file's place. Empty when none stands.
static QString savingLine(const QString& fileName, int folder, const QByteArray& folderPath, const QByteArray& baseName)
{
    const QByteArray name = savingNameFor(baseName);
    struct stat saving {};
    // Only a regular file counts; AT_SYMLINK_NOFOLLOW makes a link under that name count as none.
    if (::fstatat(folder, name.constData(), &saving, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(saving.st_mode))
        return QString();
    return fileName + QStringLiteral(": a save that did not finish left the bytes it was writing, whole or torn, at ")
        + QFile::decodeName(folderPath + '/' + name) + QStringLiteral(" (") + FileCalls::userName(saving.st_uid)
        + QStringLiteral("'s); the file was not replaced by them.");
}

QString lineFor(const QString& fileName, int fd)
{
    // The folder searched comes from the link the kernel keeps for the handle, not from fileName,
    // so it is where the opened file is now.
    QByteArray real(PATH_MAX, '\0');
    const QByteArray handle = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t size = ::readlink(handle.constData(), real.data(), size_t(real.size()));
    // A handle whose link is not an absolute path, such as a pipe or socket, has no folder to look
    // in.
    if (size <= 0 || !real.startsWith('/')) return QString();
    real.truncate(int(size));
    struct stat file {};
    // A file no longer linked has no name for a copy to stand beside.
    if (::fstat(fd, &file) != 0 || file.st_nlink == 0) return QString();
    const int slash = real.lastIndexOf('/');
    // Example: /home/a/notes.txt gives folder /home/a and copy name notes.txt.kept; /notes gives
    // folder /.
    const QByteArray folderPath = slash > 0 ? real.left(slash) : QByteArray("/");
    const QByteArray name = nameFor(real.mid(slash + 1));
    // A folder handle makes both lookups below happen in the same folder, even if its path changes
    // between them.
    const int folder = FileCalls::retried([&] { return ::open(folderPath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC); });
    if (folder < 0) return QString();
    const QString saving = savingLine(fileName, folder, folderPath, real.mid(slash + 1));
    const auto withSaving = [&saving](const QString& kept) {
        return kept.isEmpty() || saving.isEmpty() ? kept + saving : kept + QLatin1Char(' ') + saving;
    };
    struct stat kept {};
    const bool stands = ::fstatat(folder, name.constData(), &kept, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(kept.st_mode);
    // O_NONBLOCK and O_NOCTTY keep the open from waiting or taking a terminal if something else
    // than a regular file stands there by then; errno is read next, before close can change it.
    const int copy = stands ? FileCalls::openAt(folder, name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY) : -1;
    const int openCode = errno;
    ::close(folder);
    // With no copy, the line is the saving file's alone, or empty.
    if (!stands) return saving;
    const QString keptPath = QFile::decodeName(folderPath + '/' + name);
    const QString head = fileName + QStringLiteral(": a copy of its bytes from before a save that did not finish stands at ")
        + keptPath + QStringLiteral(" (") + FileCalls::userName(kept.st_uid) + QStringLiteral("'s)");
    if (copy < 0) {
        return withSaving(head + QStringLiteral(", which cannot be read (") + qt_error_string(openCode)
                          + QStringLiteral(") to tell whether the file matches it."));
    }
    struct stat opened {};
    bool stopped = false;
    // A save by rename keeps the old file aside as a second name of it.
    const bool same = ::fstat(copy, &opened) == 0 && opened.st_size == file.st_size
        && ((opened.st_dev == file.st_dev && opened.st_ino == file.st_ino)
            || sameBytes(fd, copy, qint64(file.st_size), &stopped));
    ::close(copy);
    // A stop during the comparison leaves the answer open, and the line says so.
    if (stopped)
        return withSaving(head + QStringLiteral("; the program is ending before it could tell whether the file matches it."));
    if (same)
        return withSaving(head + QStringLiteral("; the file matches it, so that save changed nothing and the copy can be removed."));
    return withSaving(head + QStringLiteral("; the file does not match it: it holds what that save wrote, whole or torn, and the"
                                            " copy holds its bytes from before."));
}

}
