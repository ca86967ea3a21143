#ifndef CHILDPROCESS_H
#define CHILDPROCESS_H

#include <QElapsedTimer>
#include <QProcess>
#include <QVector>

#include <sys/types.h>

// A program started by one of ours. It starts with the signals as a shell
// would give them (a file-size limit ends it as it ends any program), in a
// process group of its own, and it ends with the program that started it,
// however that one ends. Ending it ends its whole group: what it started in
// turn (a launcher's program, a helper ignoring SIGTERM) goes with it.
class ChildProcess : public QProcess
{
    Q_OBJECT

public:
    explicit ChildProcess(QObject* parent = nullptr);
    // The last moment to end the program and its group: what is left of
    // their time to end after close() is waited for, then they are killed
    // and the program is waited for.
    ~ChildProcess() override;

    // Asks the program and its group to end as a logout does, so that they
    // take away the files they were writing, and returns at once: what still
    // runs a moment later is killed. The object closes once the program has
    // ended (finished() comes first); until then it cannot be started again.
    // Closing a program that ended by itself ends what it left running.
    void close() override;

    // Kills the program and its group at once. Hides QProcess::kill(), which
    // would reach the program alone.
    void kill();

    // How long a program asked to end may take before it is killed.
    static constexpr int endMilliseconds = 300;

protected:
    // Runs in the child, between fork and exec.
    void setupChildProcess() override;

private:
    // A group asked to end, until it is killed.
    struct EndingGroup
    {
        pid_t id;
        QElapsedTimer asked;
    };

    pid_t currentGroup();
    bool signalGroup(pid_t id, int signal);
    void askGroupToEnd(pid_t id);
    void killGroup(pid_t id);
    void closeEnded();

    qint64 parentId = 0;
    // The group of the last program started, while it may have members.
    pid_t group = 0;
    bool ending = false;
    QVector<EndingGroup> endingGroups;
};

#endif
