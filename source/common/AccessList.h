#ifndef ACCESSLIST_H
#define ACCESSLIST_H

#include <QByteArray>
#include <QtGlobal>

#include <vector>

#include <sys/types.h>

// A file's or folder's access list, read and written here only: as the
// system keeps it in the attributes below, a version word and then entries
// of a tag, permissions (read 4, write 2, run 1) and an id.
class AccessList
{
public:
    enum Tag : quint16 {
        Owner = 0x01,
        NamedUser = 0x02,
        OwningGroup = 0x04,
        NamedGroup = 0x08,
        Mask = 0x10,
        Others = 0x20,
    };
    struct Entry
    {
        Tag tag;
        quint16 permissions;
        quint32 id;
    };

    static const char accessAttribute[];
    static const char defaultAttribute[];

    // The list in attribute of the file or folder at fd (a handle that
    // opened nothing will do); empty when it has none or it cannot be read.
    static AccessList read(int fd, const char* attribute);
    static AccessList parse(const QByteArray& bytes);
    // The list a plain mode stands for.
    static AccessList ofMode(mode_t mode);

    bool isEmpty() const { return entries.empty(); }
    QByteArray bytes() const;
    // Sets it on the file open at fd; false with errno on failure.
    bool write(int fd, const char* attribute = accessAttribute) const;

    bool has(Tag tag) const;
    // The permissions of the first entry with the tag; -1 when there is none.
    int permissionsOf(Tag tag) const;
    // What an entry really grants: a named entry and the owning group's are
    // held under the mask.
    quint16 effective(const Entry& entry) const;

    std::vector<Entry> entries;
};

#endif
