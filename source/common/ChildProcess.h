#ifndef CHILDPROCESS_H
#define CHILDPROCESS_H

#include <QElapsedTimer>
#include <QProcess>

class QTimer;

// A program started by one of ours. It starts with the signals as a shell
// would give them (a file-size limit ends it as it ends any program), and it
// ends with the program that started it, however that one ends.
class ChildProcess : public QProcess
{
    Q_OBJECT

public:
    explicit ChildProcess(QObject* parent = nullptr);
    // The last moment to end the program: what is left of its time to end
    // after close() is waited for, then it is killed and waited for.
    ~ChildProcess() override;

    // Asks the program to end as a logout does, so that it takes away the
    // files it was writing, and returns at once: one still running a moment
    // later is killed. The object closes once the program has ended
    // (finished() comes first); until then it cannot be started again.
    void close() override;

    // How long a program asked to end may take before it is killed.
    static constexpr int endMilliseconds = 300;

protected:
    // Runs in the child, between fork and exec.
    void setupChildProcess() override;

private:
    void closeEnded();

    qint64 parentId = 0;
    bool ending = false;
    QElapsedTimer endAsked;
    QTimer* killTimer = nullptr;
};

#endif
