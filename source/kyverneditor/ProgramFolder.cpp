#include "ProgramFolder.h"

#include <QCoreApplication>

namespace {

QString& programFolderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

QString getProgramPath(const QString& programName)
{
    const QString& folder = programFolderOverride();
    return (folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder) + "/" + programName;
}

void setProgramFolder(const QString& folder)
{
    programFolderOverride() = folder;
}
