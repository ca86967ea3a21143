#include "SavedAccess.h"

#include "AccessList.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <sys/xattr.h>

namespace SavedAccess {

namespace {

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

// The mode a file keeps when its access list is lost: the group bits, which
// held the list's mask, give the group no more than its own entry did.
mode_t modeWithoutAccessList(mode_t mode, const AccessList& list)
{
    const int groupOwn = list.permissionsOf(AccessList::OwningGroup);
    const mode_t mask = (mode >> 3) & 7;
    const mode_t group = groupOwn < 0 ? 0 : mode_t(groupOwn) & mask;
    return (mode & 07707) | (group << 3);
}

} // namespace

// A file system that keeps no modes of its own (a mount whose modes its
// options fix) refuses to set one: the file is written all the same.
bool setMode(int fd, mode_t mode)
{
    return ::fchmod(fd, mode) == 0 || errno == EPERM || errno == ENOSYS || errno == ENOTSUP;
}

// The access any new file of the folder gets: the folder's default access list
// under the mode 0666, as the system gives it at creation, in one step; else
// the mode 0666 under the mask. A list the file system refuses leaves each
// class no more than the list gave it.
bool giveNewFileAccess(int folder, int temporary)
{
    AccessList list = AccessList::read(folder, AccessList::defaultAttribute);
    if (list.isEmpty()) return setMode(temporary, 0666 & ~creationMask());
    const bool hasMask = list.has(AccessList::Mask);
    mode_t user = 0;
    mode_t groupClass = 0;
    mode_t groupOwn = 0;
    mode_t other = 0;
    for (AccessList::Entry& entry : list.entries) {
        const bool groupClassEntry = entry.tag == AccessList::Mask || (entry.tag == AccessList::OwningGroup && !hasMask);
        // The mode 0666 the file is made with: no one may run it.
        if (entry.tag == AccessList::Owner || entry.tag == AccessList::Others || groupClassEntry)
            entry.permissions &= 6;
        const mode_t permissions = entry.permissions & 7;
        if (entry.tag == AccessList::Owner) user = permissions;
        if (entry.tag == AccessList::OwningGroup) groupOwn = permissions;
        if (groupClassEntry) groupClass = permissions;
        if (entry.tag == AccessList::Others) other = permissions;
    }
    if (list.write(temporary)) return true;
    ::fremovexattr(temporary, AccessList::accessAttribute);
    return setMode(temporary, user << 6 | (groupOwn & groupClass) << 3 | other);
}

// The replaced file's access list and other extended attributes, read through
// a handle on it and set through the temporary file's; the mode the file is to
// have is given back. What cannot be kept is said in the notice; an access
// list that cannot be kept leaves the group no more than its own entry, under
// the list's mask, gave it.
mode_t keepAttributes(int target, int temporary, const struct stat& status, const QString& path, QString* notice)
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
        if (name == AccessList::accessAttribute) {
            lostAccessList = read ? value : QByteArray(" ");
        } else {
            lost << QString::fromLocal8Bit(name);
        }
    }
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
        if (!notice->isEmpty()) lines.prepend(*notice);
        *notice = lines.join(QLatin1Char(' '));
    }
    return (lostAccessList.isEmpty() ? status.st_mode : modeWithoutAccessList(status.st_mode, AccessList::parse(lostAccessList))) & 07777;
}

}
