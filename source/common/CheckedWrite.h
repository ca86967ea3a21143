#ifndef CHECKEDWRITE_H
#define CHECKEDWRITE_H

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;

// Every file the programs write goes through here. The new bytes go to a
// temporary file beside the old one; the old file is replaced, by a rename,
// only when every byte has reached the disk. The replaced file keeps its mode.
// Every failure leaves the old file exactly as it was and says why.
namespace CheckedWrite {

using Writer = std::function<bool(QIODevice& device)>;

// A final name that is a symbolic link: the user's own files are written where
// the link points; a file the program places itself (a page file) replaces the
// link and never writes through it.
enum class Links { Follow, Replace };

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
    // A path by which another writer (a printer) can fill the temporary file.
    QString path() const;
    // Renames the temporary file over the target once it is on the disk.
    bool commit(QString* reason = nullptr);

    QString fileName() const { return targetName; }

private:
    friend bool commitAll(const std::vector<std::unique_ptr<ReadyFile>>&, QString*, QString*);
    void followLinks();
    bool sync(QString* reason);
    void discard();

    QString targetName;
    QByteArray folderPath;
    QByteArray finalName;
    QByteArray temporaryName;
    Links links;
    bool madeAsNewFile = false;
    int folder = -1;
};

// The writer fills the device and returns false to give up (its own reason
// then goes to the caller as it sees fit).
bool writeFile(const QString& fileName, const Writer& writer, QString* reason = nullptr, Links links = Links::Follow);

bool writeFile(const QString& fileName, const QByteArray& bytes, QString* reason = nullptr,
               Links links = Links::Follow);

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

}

#endif
