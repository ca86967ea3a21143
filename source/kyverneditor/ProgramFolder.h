#ifndef PROGRAMFOLDER_H
#define PROGRAMFOLDER_H

#include <QString>

// Child programs are started by absolute path from the editor's own folder,
// never looked up in PATH.
QString getProgramPath(const QString& programName);

// Tests point the lookup at another folder; an empty folder restores the
// program's own.
void setProgramFolder(const QString& folder);

#endif
