#ifndef FILESNAPSHOT_H
#define FILESNAPSHOT_H

#include "FileIdentity.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// What stands at a name at one moment: whether a file is there, which file it
// is, and, where its identity alone could miss a later change, a digest of
// what it holds. Taken before a program runs and looked at again after it, it
// tells whether the program changed the file, however coarse the file
// system's times are; nothing at the name is moved for it.
//
// The identity is taken at once and never blocks; the digest, which grows with
// the file, can be read apart (on another thread) and given up at any block.
// The section "Threads" of README.md says which thread owns what in both
// programs.
class FileSnapshot
{
public:
    // Asked between blocks of a digest: true gives it up.
    using Cancelled = std::function<bool()>;

    FileSnapshot() = default;
    // Whole, digest and all. Follows a link, as a program writing to or
    // reading from the name does.
    static FileSnapshot of(const QString& fileName);
    // The identity now; the digest, where one is needed, is left to completeDigest().
    static FileSnapshot identityOf(const QString& fileName);

    QString fileName() const { return name; }
    bool exists() const;
    // A digest is still to be read before the snapshot can be compared.
    bool isDigestPending() const { return bool(pending); }
    // What the pending digest has to read.
    qint64 pendingBytes() const { return pending ? pendingSize : 0; }
    // Reads the pending digest from the file that was opened for the identity;
    // false when cancelled, which leaves it pending.
    bool completeDigest(const Cancelled& cancelled = {});
    // Waits, reading nothing, until any later change would give the file
    // another identity: then no digest is needed. False when cancelled, or
    // when the file changed meanwhile or its change time lies ahead of the
    // clock; the digest is then still pending.
    bool settle(const Cancelled& cancelled = {});

    // What stands at the name now, with a digest pending only where the
    // identity cannot tell this snapshot's file from it.
    FileSnapshot lookAgain() const;
    // The file at the name now is another one, or holds other bytes, than when
    // this was taken; a file that came or went is a change too. Both must be whole.
    bool differsFrom(const FileSnapshot& before) const;
    // lookAgain(), its digest and differsFrom() in one step.
    bool isChanged() const;

private:
    class Handle;
    static FileSnapshot take(const QString& fileName, const FileSnapshot* before);

    QString name;
    FileIdentity identity;
    // Changed long enough ago that any later change gives it another identity:
    // no digest is needed to tell one.
    bool settled = false;
    // Of a regular file that could be read; empty otherwise.
    QByteArray digest;
    // The file opened for the identity, kept until its digest is read.
    std::shared_ptr<Handle> pending;
    qint64 pendingSize = 0;
};

#endif
