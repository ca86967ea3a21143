#ifndef RUNSNAPSHOTS_H
#define RUNSNAPSHOTS_H

#include "FileSnapshot.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class QThread;

// A run's output document and project file, looked at before the engine
// starts and again after it ends. Identities are taken at once and the
// engine never waits for more: what would take long (the wait until a large
// file just written is told by its identity alone, or its digest) goes on, on
// a thread of its own, while the engine runs, and is given up as soon as the
// end shows another file at the name. Stop, close and quit give it up at once.
// The section "Threads" of README.md says which thread owns what in both
// programs.
class RunSnapshots : public QObject
{
    Q_OBJECT

public:
    explicit RunSnapshots(QObject* parent = nullptr);
    ~RunSnapshots() override;

    // Takes the identities and what can be read at once; the rest goes on meanwhile.
    void takeBefore(const QString& outputFileName, const QString& projectFileName);
    // True when the run's end is judged at once; otherwise judged() follows.
    bool lookAfter();
    // Gives up what is being read or waited for; no signal follows.
    void cancel();
    bool isBusy() const { return worker != nullptr; }

    QString outputFileName() const { return outputBefore.fileName(); }
    bool isOutputChanged() const { return outputAfter.differsFrom(outputBefore); }
    bool isProjectFileChanged() const { return projectFileAfter.differsFrom(projectFileBefore); }
    // The output document had changed just before the run began, too large
    // to be read before the engine started: what changed it during the run,
    // the engine or another program, cannot be told for certain.
    bool wasOutputChanging() const { return outputChanging; }

signals:
    void judged();

private:
    // Digests up to this size are read at once: the window does not notice them.
    static constexpr qint64 inlineDigestBytes = 4 << 20;

    void startWorker(const std::function<void(const FileSnapshot::Cancelled&)>& work, bool judging);

    FileSnapshot outputBefore;
    FileSnapshot projectFileBefore;
    FileSnapshot outputAfter;
    FileSnapshot projectFileAfter;
    bool outputChanging = false;
    QThread* worker = nullptr;
    std::atomic_bool cancelled {false};
    // Tells a finished worker's report from one given up before it came.
    quint64 job = 0;
};

#endif
