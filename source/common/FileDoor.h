#ifndef FILEDOOR_H
#define FILEDOOR_H

#include <QFile>
#include <QString>

#include <sys/stat.h>

// Every file the programs read comes in here: its name is opened once, without
// blocking and without opening a FIFO or a device for reading at all, the one
// file opened is checked on its descriptor, and every byte is then read
// through that descriptor. What is not a regular file is refused with a line
// that names what stands at the name. A file appended to (a log) comes in the
// same way.
class FileDoor
{
public:
    enum class Mode { Read, Append };

    // Links are followed as the system follows them for a reader; a file
    // appended to is made when none stands, never through another user's link
    // in a folder others may write to (see CheckedWrite::Links::Follow).
    explicit FileDoor(const QString& fileName, Mode mode = Mode::Read);
    ~FileDoor();
    FileDoor(const FileDoor&) = delete;
    FileDoor& operator=(const FileDoor&) = delete;

    bool isOpen() const { return file.isOpen(); }
    // The one file opened, for reading (or appending) through its descriptor.
    QFile& device() { return file; }
    const struct stat& status() const { return opened; }
    // Nothing at all stands at the name, not even a link.
    bool isMissing() const { return missing; }
    // Why the file is not open: what stands at the name, or the system's reason.
    QString reason() const { return why; }
    // Read: the line naming a copy of the file's old bytes that a save in
    // place left beside it, saying whether the file matches it (see
    // KeptCopy); empty when none stands. A reader of a document shows it.
    QString keptCopyLine() const { return keptLine; }

    // What stands at a name, as a reader of it meets it: "a FIFO (named pipe)",
    // "a folder", "a link to /dev/zero, a character device", ... Empty when
    // nothing stands there.
    static QString whatStands(const QString& fileName);
    // The line for a name that holds no regular file: the name and what stands
    // there. Empty when nothing stands there, or a regular file does. The
    // name is shown as shownName when one is given.
    static QString standingLine(const QString& fileName, const QString& shownName = QString());
    // "a regular file", "a folder", "a FIFO (named pipe)", ...
    static QString kindOf(mode_t mode);

private:
    QFile file;
    struct stat opened {};
    bool missing = false;
    QString why;
    QString keptLine;
};

#endif
