#ifndef CHILDPROCESS_H
#define CHILDPROCESS_H

#include <QProcess>

// A program started by one of ours. It starts with the signals as a shell
// would give them (a file-size limit ends it as it ends any program), and it
// ends with the program that started it, however that one ends.
class ChildProcess : public QProcess
{
    Q_OBJECT

public:
    explicit ChildProcess(QObject* parent = nullptr);

    // Asks the program to end as a logout does, so that it takes away the
    // files it was writing; one still running a moment later is killed.
    void close() override;

protected:
    // Runs in the child, between fork and exec.
    void setupChildProcess() override;

private:
    qint64 parentId = 0;
};

#endif
