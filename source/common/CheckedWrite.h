#ifndef CHECKEDWRITE_H
#define CHECKEDWRITE_H

#include "FileIdentity.h"

#include <QString>

#include <functional>

#include <sys/types.h>
#include <memory>
#include <vector>

class InPlaceWrite;
class QIODevice;
struct stat;

// Every file the programs write goes through here. The new bytes go to a
// temporary file beside the old one, made exclusively and the saver's alone,
// and from then on reached only through its own handle, never by its name;
// one swapped for another file is never put in place. The old file is
// replaced, by a rename, only when every byte has reached the disk. Only a
// regular file is replaced, and it keeps its owner, group, mode, access list
// and other attributes. Where the saver cannot give the new file the old
// one's owner and group, the file is written in place instead, from a copy of
// its old bytes kept until the new ones are checked, so that no save changes
// who can reach it (see InPlaceWrite). Every failure leaves the old file
// exactly as it was and says why; a save in place that cannot put the old
// bytes back says where they are kept.
namespace CheckedWrite {

using Writer = std::function<bool(QIODevice& device)>;

// A final name that is a symbolic link. A file the user named is written where
// the link points, where the system itself would follow it: in a sticky folder
// others may write to, only a link of the user's or of the folder's owner. A
// name the program makes up itself (a task document, an output document)
// follows only the user's own links. A file the program places itself (a page
// file) replaces the user's own link and never writes through one. Another
// user's link is never replaced.
enum class Links { Follow, FollowOwn, Replace };

// Follows the links at finalName in folderPath as Links allows, leaving the
// folder and name of what they lead to. A name that ends in a slash (or a link
// whose text does) leaves an empty finalName: it names a folder.
bool followLinks(QByteArray& folderPath, QByteArray& finalName, Links links, QString* reason);

// A file made whole beside its target and put in its place by commit(). Its
// temporary name is short, and the file is reached through its folder, so it
// fits wherever the target's name fits. Dropped uncommitted, it is removed.
class ReadyFile
{
public:
    explicit ReadyFile(const QString& fileName, Links links = Links::Follow);
    ~ReadyFile();
    ReadyFile(const ReadyFile&) = delete;
    ReadyFile& operator=(const ReadyFile&) = delete;

    // Makes the empty temporary file; fails when the target cannot be replaced.
    bool create(QString* reason = nullptr);
    // Fills the temporary file through a device.
    bool write(const Writer& writer, QString* reason = nullptr);
    bool write(const QByteArray& bytes, QString* reason = nullptr);
    // A path by which another writer (a printer) can fill the temporary file:
    // the file's own handle, which no one can swap for another file.
    QString path() const;
    // Renames the temporary file over the target once it is on the disk.
    bool commit(QString* reason = nullptr);
    // After a commit: a line saying what of the replaced file's access list
    // and other attributes could not be kept, and who can now reach the file,
    // or nothing when all were kept.
    QString notice() const { return keptNotice; }
    // Why the temporary file cannot grow now, in the system's words, found by
    // trying: a printer that fails keeps its reason to itself. Empty if it can.
    QString growthFailure() const;

    QString fileName() const { return targetName; }

    // Before create(): a file that stands at the name is left as it is, and
    // this one is then never written or put in place. isStanding() says so
    // after create(), or after a commitAll() where a file came to the name
    // meanwhile.
    void keepStandingFile() { keepStanding = true; }
    bool isStanding() const { return standing; }
    // After create(), whether it succeeded or not: something stood at the
    // name when create() looked (a file, or a link, followed or not). Until
    // a commit it stays as it was.
    bool foundAtName() const { return found; }

    // After a commit: the file written, as it stood then.
    FileIdentity writtenFile() const { return writtenIdentity; }

    // Before commit(): only this file is replaced, or, when it does not
    // exist, only nothing. Where something else stands at the name when the
    // write puts its bytes in place, nothing is written and the reason is
    // refusal.
    void replaceOnly(const FileIdentity& file, const QString& refusal)
    {
        onlyReplaced = file;
        onlyReplacedRefusal = refusal;
        replacesOnly = true;
    }

private:
    friend bool commitAll(const std::vector<std::unique_ptr<ReadyFile>>&, QString*, QString*);
    QString refusalOf(const struct stat& status) const;
    QString unwritableFolder(int code) const;
    bool sync(QString* reason);
    QString targetPath() const;
    bool holdsTemporary(const QByteArray& name) const;
    QString swappedReason() const;
    // Said after swappedReason when the old file could not be put back.
    QString anotherFileStands() const;
    bool replaceTarget(QString* reason);
    bool placed();
    void dropAside();
    bool asideStands() const;
    void discard();

    QString targetName;
    QByteArray folderPath;
    QByteArray finalName;
    QByteArray temporaryName;
    Links links;
    int folder = -1;
    // The temporary file, made here and written, synced and given its owner,
    // group, mode and access list through this handle only.
    int temporary = -1;
    int liveSlot = -1;
    QString keptNotice;
    bool keepStanding = false;
    bool standing = false;
    bool found = false;
    FileIdentity writtenIdentity;
    // Where the file that stood at the name stays, and which it is, while
    // the new one takes its place (see replaceTarget).
    QByteArray asideName;
    dev_t asideDevice = 0;
    ino_t asideInode = 0;
    FileIdentity onlyReplaced;
    QString onlyReplacedRefusal;
    bool replacesOnly = false;
    // Where sync() found that the file is to be written in place.
    std::unique_ptr<InPlaceWrite> inPlaceWrite;
};

// The writer fills the device and returns false to give up (its own reason
// then goes to the caller as it sees fit). notice, when given, gets the line
// of a file saved without all it had (see ReadyFile::notice); written, the
// identity of the file written (see ReadyFile::writtenFile).
bool writeFile(const QString& fileName, const Writer& writer, QString* reason = nullptr, Links links = Links::Follow,
               QString* notice = nullptr, FileIdentity* written = nullptr);

bool writeFile(const QString& fileName, const QByteArray& bytes, QString* reason = nullptr,
               Links links = Links::Follow, QString* notice = nullptr, FileIdentity* written = nullptr);

// Removes a file this program wrote at the name: a regular file, or a link of
// the user's (never what it leads to), reached through its folder's handle.
// Anything else stays, with a reason. True when nothing stands there now.
bool removeFile(const QString& fileName, QString* reason = nullptr);

// Puts a set of ready files in place together: when one cannot be put in place,
// those already replaced get their earlier files back. failedName, when given,
// names the file that failed.
bool commitAll(const std::vector<std::unique_ptr<ReadyFile>>& files, QString* reason = nullptr,
               QString* failedName = nullptr);

// Called first thing by every program: a write past a file-size limit then
// fails with its reason instead of ending the program with SIGXFSZ.
void ignoreFileSizeSignal();

// The reason given when the memory ran out on the way to a file.
QString outOfMemoryReason();

// For a signal handler (async-signal-safe): removes every temporary file now
// being written, and no ready file is put in place after it. The program is
// ending; the files it was replacing stay as they were.
void abandonTemporaryFiles();

// The reason a write gives once abandonTemporaryFiles has run.
QString abandonedReason();
// abandonTemporaryFiles has run: the program is ending.
bool isAbandoned();

}

#endif
