#ifndef ENGINEHOLD_H
#define ENGINEHOLD_H

#include <QFile>
#include <QTemporaryDir>

// Holds the engine stand-in at a known point until the test lets it go on:
// given sign() in KYVERNENGINE_STANDIN_WAIT_FILE, it prints waitingLine()
// there and waits until the file exists. An engine never let go runs until
// the editor ends it.
class EngineHold
{
public:
    QString sign() const { return folder.filePath(QStringLiteral("go-on")); }
    QString waitingLine() const { return QStringLiteral("Waiting for ") + sign(); }
    bool release() const
    {
        QFile file(sign());
        return file.open(QIODevice::WriteOnly);
    }

private:
    QTemporaryDir folder;
};

#endif
