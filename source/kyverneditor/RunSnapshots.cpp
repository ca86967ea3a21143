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
    worker = QThread::create([this, &output, &projectFile] {
        const FileSnapshot::Cancelled stop = [this] { return cancelled.load(); };
        if (output.completeDigest(stop)) projectFile.completeDigest(stop);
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
