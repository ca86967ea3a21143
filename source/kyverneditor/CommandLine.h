#ifndef COMMANDLINE_H
#define COMMANDLINE_H

#include <QString>

class MainWindow;
class QTextStream;

// The editor's command line: at most one argument, a project file.

// Writes the usage text to out and returns false when more than one
// argument follows the program name.
bool checkCommandLine(int argc, QTextStream& out);

// Opens the project file named on the command line, or reports it missing
// in the output panel. Relative paths are taken against the current folder.
void openCommandLineProject(MainWindow& mainWindow, const QString& fileName);

#endif
