#ifndef PROGRAMFOLDER_H
#define PROGRAMFOLDER_H

#include <QString>
#include <QStringList>

class QProcess;

// Child programs are started by absolute path from the editor's own folder,
// never looked up in PATH.
QString getProgramPath(const QString& programName);

// Starts the program with an argument list, never through a shell; true once
// it has started. A process object that still runs is refused.
bool startChildProcess(QProcess& process, const QString& programName, const QStringList& arguments);

// Tests point the lookup at another folder; an empty folder restores the
// program's own.
void setProgramFolder(const QString& folder);

#endif
