#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

// A child that has not started by then is taken as one that cannot start.
const int processStartTimeout = 30000;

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

// Children are started by absolute path from the program folder, with an
// argument list: never looked up in PATH, never through a shell.
bool startChildProcess(QProcess& process, const QString& programName, const QStringList& arguments)
{
    // A process object that still runs its last program would refuse the
    // start and yet report the old program as started.
    if (process.state() != QProcess::NotRunning) return false;
    process.start(getProgramPath(programName), arguments, QIODevice::ReadWrite);
    return process.waitForStarted(processStartTimeout);
}
