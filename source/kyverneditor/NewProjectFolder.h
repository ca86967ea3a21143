#ifndef NEWPROJECTFOLDER_H
#define NEWPROJECTFOLDER_H

#include <QByteArray>
#include <QString>
#include <QVector>

#include <sys/types.h>

// The folders a new project, or an example's copy, goes into, made one
// level at a time from the top, each in the folder above it as opened (never
// by its full name again), so that the one that could not be made is named
// with the system's reason. What this command made, and only that, is taken
// away again when the project is not written: each folder if it is still the
// one made and still empty.
class NewProjectFolder
{
public:
    NewProjectFolder() = default;
    ~NewProjectFolder();
    NewProjectFolder(const NewProjectFolder&) = delete;
    NewProjectFolder& operator=(const NewProjectFolder&) = delete;

    // Makes the folder and every missing one above it. False when one could
    // not be made: failedFolder() and reason() say which and why.
    bool make(const QString& path);
    QString failedFolder() const { return failed; }
    QString reason() const { return why; }
    // "Error: Cannot make project folder F. Reason.", for a kind of folder.
    QString failureLine(const QString& folderKind) const;

    // Removes the folders made, the deepest first. A line for each that
    // stands but could not be removed; none for one that holds something now.
    QStringList removeMade();

private:
    struct Made
    {
        QString path;
        // The folder it was made in, held open, and its name there.
        int parent;
        QByteArray name;
        dev_t device;
        ino_t inode;
    };
    QVector<Made> made;
    QString failed;
    QString why;
};

#endif
