#ifndef WRITTENFILEQUESTION_H
#define WRITTENFILEQUESTION_H

#include "SystemPath.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QString>

// A save dialog asks before it replaces the name typed, but a program may write
// a name made from it (the base name with the program's extension). A file
// already under that name, which the dialog did not ask about, is asked about
// here; true when it may be written.
inline bool mayWriteFileMadeFrom(QWidget* parent, const QString& title, const QString& chosenName,
                                 const QString& writtenName)
{
    const QFileInfo written(writtenName);
    if (!written.exists() && !written.isSymLink()) return true;
    if (SystemPath::absolute(chosenName) == SystemPath::absolute(writtenName)) return true;
    return QMessageBox::question(parent, title,
                                 QStringLiteral("The file is written as ") + written.absoluteFilePath()
                                     + QStringLiteral(", which already exists.\nDo you want to replace it?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

#endif
