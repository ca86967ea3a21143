#ifndef INPLACEWRITE_H
#define INPLACEWRITE_H

#include "TerminationSignals.h"

#include <QByteArray>
#include <QString>

#include <memory>

#include <sys/stat.h>

// A save that writes the new bytes over the file's own, where renaming a new
// file into place would change the file's owner: owner, group, mode, access
// list, attributes and hard links are the file's and stay as they were.
//
// Until the new bytes are written whole, synced and read back, the old ones
// are kept beside the file (see KeptCopy), synced with their name; then the
// copy goes. The new bytes go in with as few calls as the system takes,
// then the file is cut to their length and synced: the time the file is not
// whole is the time that write takes. From the copy's making to its going,
// no signal ends the program (see TerminationSignals::Hold); one that comes
// stops the save where the file is whole, its old bytes put back. A kill
// leaves the copy, which the next reader names.
//
// Another program that writes the file meanwhile is told from the bytes:
// before the first new byte goes in, the save gives up and says so; after,
// the file is left as that program left it, the copy of the old bytes stays
// and the line says both.
class InPlaceWrite
{
public:
    // The file at finalName in the folder (a handle that opened nothing),
    // which was replaced when the save looked at it.
    InPlaceWrite(int folder, const QByteArray& folderPath, const QByteArray& finalName, const struct stat& replaced);
    ~InPlaceWrite();
    InPlaceWrite(const InPlaceWrite&) = delete;
    InPlaceWrite& operator=(const InPlaceWrite&) = delete;

    // Writes the bytes of the file open at newBytes over the file's; on a
    // failure the old bytes go back, and the line says if they could not.
    bool write(int newBytes, QString* reason);
    // After write(): the old bytes back, for a set of files that could not
    // be put in place whole; false with what became of them.
    bool putBack(QString* notBack);
    // After write(): the new bytes stay and the copy goes.
    void finish();
    // The file written, open.
    int handle() const { return target; }

private:
    QString path() const;
    QString keptPath() const;
    bool fail(QString* reason, const QString& text);
    // The copy goes, unless another file came to its name; the end may come.
    void dropCopy();
    // The copy stays where the next reader finds it; the end may come.
    void leaveCopy();

    int folder;
    QByteArray folderPath;
    QByteArray finalName;
    QByteArray keptName;
    struct stat replaced {};
    int target = -1;
    int copy = -1;
    qint64 keptSize = 0;
    std::unique_ptr<TerminationSignals::Hold> hold;
};

#endif
