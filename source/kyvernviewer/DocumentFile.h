#ifndef DOCUMENTFILE_H
#define DOCUMENTFILE_H

#include "FileSnapshot.h"

#include <QString>

#include <functional>

// The file the open document was read from or last saved to, as the viewer
// knew it then: Save writes over that file only, never over another put at
// its name since, nor over the same file changed since by another program
// (the engine rewrites its output in place). Its identity tells every
// change made once the clock had passed the tick of its change time; a
// change within that tick (on a file system of whole seconds, the same
// second) can keep it, and then the bytes tell.
class DocumentFile
{
public:
    enum class Look { Same, Changed, Unreadable, Stopped };

    DocumentFile() = default;
    // The file as a reader or writer knew it (see FileSnapshot::known);
    // taken is FileSnapshot::clockNow() before that file was opened.
    DocumentFile(const QString& fileName, const FileIdentity& identity, const QByteArray& digest, qint64 taken);

    QString fileName() const { return known.fileName(); }
    FileIdentity identity() const { return known.fileIdentity(); }

    // Looks at what stands at the name now, through one door: the file is
    // opened once, never blocking, and checked on its descriptor; its bytes
    // are read through it, only where the identity cannot tell, after
    // beforeBytes (a seam for tests). Reading grows with the file: from
    // any thread but the window's, stop ends it. reason says why on
    // Unreadable.
    Look lookAgain(const std::function<bool()>& stop, const std::function<void()>& beforeBytes,
                   QString* reason) const;

private:
    FileSnapshot known;
    // The identity alone tells every later change.
    bool settled = false;
};

#endif
