/*
 * Gives the help program's arguments: its collection file and remote control.
 */
#include "AssistantArguments.h"

QStringList getAssistantArguments()
{
    return {"-collectionFile", "kyvernassistant.qhc", "-enableRemoteControl"};
}
