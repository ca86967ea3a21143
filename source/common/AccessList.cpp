/*
 * Reads, builds and writes a file's access list as the little-endian bytes kept in an extended
 * attribute: a four-byte version word, then eight-byte entries of a two-byte tag, two-byte
 * permissions and a four-byte id. read fetches the attribute through the handle's /proc path and
 * hands the bytes to parse; bytes turns the entries back into that form and write sets it on the
 * handle. permissionsOf, has and effective answer from the entries in memory.
 */
#include "AccessList.h"

#include <cerrno>

#include <sys/xattr.h>
#include <unistd.h>

const char AccessList::accessAttribute[] = "system.posix_acl_access";
const char AccessList::defaultAttribute[] = "system.posix_acl_default";

namespace {

constexpr quint32 version = 2;
constexpr quint32 noId = 0xFFFFFFFFu;

// Reads size bytes from at, the last one most significant: bytes 01 02 give 0x0201.
quint32 little(const QByteArray& bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = size; i-- > 0;) value = value << 8 | quint32(static_cast<unsigned char>(bytes[at + i]));
    return value;
}

void putLittle(QByteArray& bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i) bytes += char((value >> (8 * i)) & 0xFF);
}

}

AccessList AccessList::read(int fd, const char* attribute)
{
    // By the handle's path: a handle that opened nothing (a folder one may
    // only pass through) has its lists read too.
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd);
    // A first try with 1024 bytes; on ERANGE the size is asked for and the read repeated at that
    // size. A list that grows between the two calls fails the second read and gives an empty list.
    QByteArray bytes(1024, '\0');
    ssize_t size = ::getxattr(path.constData(), attribute, bytes.data(), size_t(bytes.size()));
    if (size < 0 && errno == ERANGE) {
        size = ::getxattr(path.constData(), attribute, nullptr, 0);
        if (size > 0) {
            bytes.resize(int(size));
            size = ::getxattr(path.constData(), attribute, bytes.data(), size_t(bytes.size()));
        }
    }
    if (size <= 0) return AccessList();
    bytes.truncate(int(size));
    return parse(bytes);
}

AccessList AccessList::parse(const QByteArray& bytes)
{
    AccessList list;
    // A wrong version or fewer than four bytes gives an empty list; trailing bytes short of a
    // whole entry are dropped, so 17 bytes give one entry.
    if (bytes.size() < 4 || little(bytes, 0, 4) != version) return list;
    for (int at = 4; at + 8 <= bytes.size(); at += 8)
        list.entries.push_back({Tag(little(bytes, at, 2)), quint16(little(bytes, at + 2, 2)), little(bytes, at + 4, 4)});
    return list;
}

AccessList AccessList::ofMode(mode_t mode)
{
    AccessList list;
    // Mode 0754 gives owner 7, owning group 5, others 4.
    list.entries = {{Owner, quint16((mode >> 6) & 7), noId},
                    {OwningGroup, quint16((mode >> 3) & 7), noId},
                    {Others, quint16(mode & 7), noId}};
    return list;
}

QByteArray AccessList::bytes() const
{
    QByteArray bytes;
    putLittle(bytes, version, 4);
    for (const Entry& entry : entries) {
        putLittle(bytes, entry.tag, 2);
        putLittle(bytes, entry.permissions, 2);
        // Only named entries keep their id; every other tag is written with noId, whatever
        // entry.id holds.
        putLittle(bytes, entry.tag == NamedUser || entry.tag == NamedGroup ? entry.id : noId, 4);
    }
    return bytes;
}

bool AccessList::write(int fd, const char* attribute) const
{
    const QByteArray list = bytes();
    return ::fsetxattr(fd, attribute, list.constData(), size_t(list.size()), 0) == 0;
}

bool AccessList::has(Tag tag) const
{
    return permissionsOf(tag) >= 0;
}

int AccessList::permissionsOf(Tag tag) const
{
    for (const Entry& entry : entries)
        if (entry.tag == tag) return entry.permissions & 7;
    return -1;
}

quint16 AccessList::effective(const Entry& entry) const
{
    const bool masked = entry.tag == NamedUser || entry.tag == NamedGroup || entry.tag == OwningGroup;
    const int mask = permissionsOf(Mask);
    // With a mask of 5, a named user's 7 grants 5 while the owner's 7 stays 7; the mask is left
    // out when there is none.
    return quint16(entry.permissions & 7 & (masked && mask >= 0 ? mask : 7));
}
