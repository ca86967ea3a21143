#ifndef RUNSNAPSHOTS_H
#define RUNSNAPSHOTS_H

#include "FileSnapshot.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class QThread;

// A run's output document and project file, looked at before the engine
// starts and again after it ends. Identities are taken at once; what would
// hold the window (a large file's digest, or the wait until a file just
// written is told by its identity alone) runs on a thread of its own and can
// be given up at once (Stop, close, quit).
class RunSnapshots : public QObject
{
    Q_OBJECT

public:
    explicit RunSnapshots(QObject* parent = nullptr);
    ~RunSnapshots() override;

    // True when the snapshots are whole at once; otherwise taken() follows.
    bool takeBefore(const QString& outputFileName, const QString& projectFileName);
    // True when the run's end is judged at once; otherwise judged() follows.
    bool lookAfter();
    // Gives up what is being read; no signal follows.
    void cancel();
    bool isBusy() const { return worker != nullptr; }

    QString outputFileName() const { return outputBefore.fileName(); }
    bool isOutputChanged() const { return outputAfter.differsFrom(outputBefore); }
    bool isProjectFileChanged() const { return projectFileAfter.differsFrom(projectFileBefore); }

signals:
    void taken();
    void judged();

private:
    // Digests up to this size are read at once: the window does not notice them.
    static constexpr qint64 inlineDigestBytes = 4 << 20;

    bool completeDigests(FileSnapshot& output, FileSnapshot& projectFile, void (RunSnapshots::*done)());

    FileSnapshot outputBefore;
    FileSnapshot projectFileBefore;
    FileSnapshot outputAfter;
    FileSnapshot projectFileAfter;
    QThread* worker = nullptr;
    std::atomic_bool cancelled {false};
    // Tells a finished worker's report from one given up before it came.
    quint64 job = 0;
};

#endif
