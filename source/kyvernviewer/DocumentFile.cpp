#include "DocumentFile.h"

#include "FileDoor.h"

DocumentFile::DocumentFile(const QString& fileName, const FileIdentity& identity, const QByteArray& digest,
                           qint64 taken)
    : known(FileSnapshot::known(fileName, identity, digest))
    // The clock was read before the file's identity: a change after that
    // gets a later change time once the tick of this one had passed.
    , settled(known.toldApartFrom() <= taken)
{
}

DocumentFile::Look DocumentFile::lookAgain(const std::function<bool()>& stop, const std::function<void()>& beforeBytes,
                                           QString* reason) const
{
    // A FIFO or a device at the name is refused, never opened for reading.
    FileDoor door(known.fileName());
    if (!door.isOpen()) {
        if (door.isMissing()) return Look::Changed;
        *reason = door.reason();
        return Look::Unreadable;
    }
    FileSnapshot now = FileSnapshot::ofOpen(known.fileName(), door.device().handle());
    if (now.sameFileAs(known) && !settled) {
        if (beforeBytes) beforeBytes();
        now.readDigest(stop);
    }
    switch (now.changeSince(known, settled)) {
    case FileSnapshot::Change::None:
        return Look::Same;
    case FileSnapshot::Change::Made:
        return Look::Changed;
    case FileSnapshot::Change::Untold:
        break;
    }
    if (stop && stop()) return Look::Stopped;
    // Changed while it was read, or its bytes could not be read.
    if (FileIdentity::ofOpen(door.device().handle()) != known.fileIdentity()) return Look::Changed;
    *reason = QStringLiteral("its bytes could not be read");
    return Look::Unreadable;
}
