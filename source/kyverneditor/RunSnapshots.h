#ifndef RUNSNAPSHOTS_H
#define RUNSNAPSHOTS_H

#include "FileSnapshot.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>

class QThread;

// A run's output document and project file, looked at before the engine
// starts and again after it ends, to tell what the run changed.
//
// A file changed within the tick of its file system's clock (up to two
// seconds where whole seconds are kept) would keep its identity through a
// change the engine made in the same tick. So the engine starts only once
// the clock has passed the tick of each file's last change: a wait of at
// most the tick, whatever the file's size, on a timer of the window's
// thread, never blocking it; afterwards the identity alone tells every
// change. A file whose change time lies so far ahead of the clock that the
// wait would be longer has its bytes read instead, on a thread of its own.
// A file that keeps changing while waited for is another program's at
// work: the run starts when the wait is over, and its end cannot be told for
// certain. Stop, close and quit give up any of this at once.
// The section "Threads" of README.md says which thread owns what in both
// programs.
class RunSnapshots : public QObject
{
    Q_OBJECT

public:
    explicit RunSnapshots(QObject* parent = nullptr);
    ~RunSnapshots() override;

    // True when the engine can start at once; otherwise ready() follows.
    bool takeBefore(const QString& outputFileName, const QString& projectFileName);
    // True when the run's end is judged at once; otherwise judged() follows.
    bool lookAfter();
    // Gives up what is being waited for or read; no signal follows.
    void cancel();
    bool isBusy() const { return worker != nullptr || timer.isActive(); }

    QString outputFileName() const { return output.before.fileName(); }
    FileSnapshot::Change outputChange() const { return output.change(); }
    FileSnapshot::Change projectFileChange() const { return projectFile.change(); }
    // The output document changed just before the run began, by another
    // program than a run of this editor: a change found at the end may be
    // that program's.
    bool wasOutputChanging() const { return outputChanging; }

signals:
    void ready();
    void judged();

private:
    enum class State { Waiting, Settled, Digest, GivenUp };
    struct Watch
    {
        FileSnapshot before;
        FileSnapshot after;
        State state = State::Waiting;
        bool seenChanging = false;
        FileSnapshot::Change change() const
        {
            return after.changeSince(before, state == State::Settled);
        }
    };

    bool settleBefore(bool lookAgain);
    void startWorker(const std::function<void(const FileSnapshot::Cancelled&)>& work, bool judging);

    Watch output;
    Watch projectFile;
    // What the last run judged left at the output name.
    FileSnapshot lastOutput;
    bool outputChanging = false;
    // The wait for the ticks to pass ends by then, never later.
    qint64 deadline = 0;
    QTimer timer;
    QThread* worker = nullptr;
    std::atomic_bool cancelled {false};
    // Tells a finished worker's report from one given up before it came.
    quint64 job = 0;
};

#endif
