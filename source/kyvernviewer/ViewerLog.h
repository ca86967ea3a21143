#ifndef VIEWERLOG_H
#define VIEWERLOG_H

#include <QString>

// The viewer's log file in the home folder and its standard output lines.

QString getLogFileName();

// Empties (or creates) the log file; called once per run.
void createLogFile();

// Appends one time-stamped entry; a file that cannot be opened loses it.
void writeLogMessage(const QString& message);

// One line on standard output, flushed at once so the editor sees it as it comes.
void writeOutputLine(const QString& line);

// A document text quoted in a log or output line: the line names it, it need
// not hold it whole.
QString quotedInLine(const QString& text);

#endif
