#include "RunSnapshots.h"

#include <QThread>

RunSnapshots::RunSnapshots(QObject* parent)
    : QObject(parent)
{
}

RunSnapshots::~RunSnapshots()
{
    cancel();
}

bool RunSnapshots::takeBefore(const QString& outputFileName, const QString& projectFileName)
{
    cancel();
    outputBefore = FileSnapshot::identityOf(outputFileName);
    projectFileBefore = FileSnapshot::identityOf(projectFileName);
    outputAfter = FileSnapshot();
    projectFileAfter = FileSnapshot();
    return completeDigests(outputBefore, projectFileBefore, &RunSnapshots::taken);
}

bool RunSnapshots::lookAfter()
{
    cancel();
    outputAfter = outputBefore.lookAgain();
    projectFileAfter = projectFileBefore.lookAgain();
    return completeDigests(outputAfter, projectFileAfter, &RunSnapshots::judged);
}

bool RunSnapshots::completeDigests(FileSnapshot& output, FileSnapshot& projectFile, void (RunSnapshots::*done)())
{
    if (output.pendingBytes() + projectFile.pendingBytes() <= inlineDigestBytes) {
        output.completeDigest();
        projectFile.completeDigest();
        return true;
    }

    // The worker has the two snapshots to itself until it has finished.
    cancelled = false;
    const quint64 thisJob = ++job;
    // Before a run the file need not be read at all: a few seconds after its
    // last change, any change by the engine gives it another identity.
    const bool mayWait = done == &RunSnapshots::taken;
    worker = QThread::create([this, &output, &projectFile, mayWait] {
        const FileSnapshot::Cancelled stop = [this] { return cancelled.load(); };
        for (FileSnapshot* snapshot : {&output, &projectFile}) {
            if (mayWait && snapshot->pendingBytes() > inlineDigestBytes && snapshot->settle(stop)) continue;
            if (!snapshot->completeDigest(stop)) return;
        }
    });
    connect(worker, &QThread::finished, this, [this, thisJob, done] {
        if (thisJob != job || !worker) return;
        worker->deleteLater();
        worker = nullptr;
        emit(this->*done)();
    });
    worker->start();
    return false;
}

void RunSnapshots::cancel()
{
    if (!worker) return;
    ++job;
    cancelled = true;
    worker->disconnect(this);
    // A block at most is still being read.
    worker->wait();
    delete worker;
    worker = nullptr;
}
