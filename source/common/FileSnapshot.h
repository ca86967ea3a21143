#ifndef FILESNAPSHOT_H
#define FILESNAPSHOT_H

#include "FileIdentity.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <functional>
#include <memory>

// What stands at a name at one moment: whether a file is there and which
// file it is, and on demand a digest of what it holds. Taken before a program
// runs and again after it, it tells whether the file changed meanwhile;
// nothing at the name is moved for it, and a pipe or a device there is never
// opened.
//
// A change time keeps its value through the whole tick of the file system's
// clock (a second or two on some file systems): the identity tells apart only
// the changes made once the clock has passed the tick of the one before
// (toldApartFrom()). Where that cannot be waited for, the digest tells; it
// grows with the file, so it is read apart (on another thread) and given up
// at any block.
// The section "Threads" of README.md says which thread owns what in both
// programs.
class FileSnapshot
{
public:
    // Asked between blocks of a digest: true gives it up.
    using Cancelled = std::function<bool()>;
    enum class Change { None, Made, Untold };

    // It tells contents apart, against no forger: the fastest of the digests.
    static constexpr QCryptographicHash::Algorithm digestAlgorithm = QCryptographicHash::Sha1;

    FileSnapshot() = default;
    // What stands at fileName now, its file kept open for a digest. Follows
    // a link, as a program writing to or reading from the name does.
    static FileSnapshot of(const QString& fileName);
    // The file open at handle (opened through the door as of() opens it),
    // a descriptor of its own kept for a digest.
    static FileSnapshot ofOpen(const QString& fileName, int handle);
    // What a reader or writer learnt of a file as it went: the identity of
    // the one file it used, from its handle, and the digest of every byte it
    // read or wrote (see DigestedDevice). Nothing is kept open.
    static FileSnapshot known(const QString& fileName, const FileIdentity& identity, const QByteArray& digest);
    // The clock file systems stamp change times with, in nanoseconds since
    // 1970, and its tick: two changes within it may get the same time even
    // where nanoseconds are kept.
    static qint64 clockNow();
    static qint64 clockTick();
    // How far ahead of clockNow() a change time just stamped may lie: the
    // kernel stamps some with a finer clock, and the coarse one is moved on
    // late on a busy machine.
    static qint64 clockLag();
    // For tests: the clock read instead of the system's; none restores it.
    static void setClockForTesting(const std::function<qint64()>& clock);

    QString fileName() const { return name; }
    bool exists() const { return identity.exists(); }
    FileIdentity fileIdentity() const { return identity; }
    // How long a change time may stand for changes made after it: the
    // longer of the file system's tick, as the change time shows it, and the
    // clock's. 0 when nothing stands at the name.
    qint64 changeTimeTick() const;
    // On clockNow()'s clock: from then on, any change to this file gives it
    // another identity. 0 when nothing stands at the name.
    qint64 toldApartFrom() const;
    // The file changed at most this long before the given time, as far as
    // its change time tells.
    bool changedWithin(qint64 nanoseconds, qint64 time) const;
    bool sameFileAs(const FileSnapshot& other) const { return identity == other.identity; }

    // Reads the digest of the file opened for the identity, in blocks; false
    // when cancelled, when it cannot be read or when it changed meanwhile:
    // then there is none.
    bool readDigest(const Cancelled& cancelled = {});
    bool hasDigest() const { return !digest.isEmpty(); }

    // What the file at the name now (this) is to the one taken before: a
    // file with another identity is a change; the same identity is none
    // where before was settled (taken once its tick had passed, before the
    // change looked for began), and otherwise as the digests of both tell,
    // or untold without them.
    Change changeSince(const FileSnapshot& before, bool beforeSettled) const;

private:
    class Handle;

    QString name;
    FileIdentity identity;
    // Of a regular file that could be read, once read.
    QByteArray digest;
    // The file opened for the identity; none where it could not be opened.
    std::shared_ptr<Handle> handle;
};

#endif
