#ifndef ASSISTANTARGUMENTS_H
#define ASSISTANTARGUMENTS_H

#include <QStringList>

// The help program's command line: its collection and remote control, so
// that page commands can be written to its standard input.
QStringList getAssistantArguments();

#endif
