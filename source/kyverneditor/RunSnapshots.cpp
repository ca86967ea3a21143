#include "RunSnapshots.h"

#include "LoadProgress.h"

#include <QThread>

#include <utility>

namespace {

// The 'before' of a large file just written: once its identity alone tells
// any later change, nothing need be read. A file whose change time lies ahead
// of the clock never gets there; it is read.
void fixBefore(FileSnapshot& before, const FileSnapshot::Cancelled& stop)
{
    if (!before.isDigestPending() || before.settle(stop)) return;
    if (stop && stop()) return;
    // Another file at the name, or the same one changed: its end tells a
    // change by its identity, and its bytes of before are not needed.
    if (before.lookAgain().differsFrom(before)) return;
    before.completeDigest(stop);
}

}

RunSnapshots::RunSnapshots(QObject* parent)
    : QObject(parent)
{
}

RunSnapshots::~RunSnapshots()
{
    cancel();
}

void RunSnapshots::takeBefore(const QString& outputFileName, const QString& projectFileName)
{
    cancel();
    outputBefore = FileSnapshot::identityOf(outputFileName);
    projectFileBefore = FileSnapshot::identityOf(projectFileName);
    outputAfter = FileSnapshot();
    projectFileAfter = FileSnapshot();

    bool later = false;
    for (FileSnapshot* before : {&outputBefore, &projectFileBefore}) {
        if (before->pendingBytes() <= inlineDigestBytes)
            before->completeDigest();
        else
            later = true;
    }
    outputChanging = outputBefore.isDigestPending();
    if (!later) return;
    startWorker(
        [this](const FileSnapshot::Cancelled& stop) {
            for (FileSnapshot* before : {&outputBefore, &projectFileBefore}) fixBefore(*before, stop);
        },
        false);
}

bool RunSnapshots::lookAfter()
{
    // What the 'before' still had to do is done below only where the end needs it.
    cancel();
    outputAfter = outputBefore.lookAgain();
    projectFileAfter = projectFileBefore.lookAgain();

    // A file whose identity changed needs nothing more of either look.
    const auto needed = [](const FileSnapshot& before, const FileSnapshot& after) {
        return after.isDigestPending() ? before.pendingBytes() + after.pendingBytes() : 0;
    };
    const qint64 toRead = needed(outputBefore, outputAfter) + needed(projectFileBefore, projectFileAfter);
    if (toRead <= inlineDigestBytes) {
        for (auto pair : {std::make_pair(&outputBefore, &outputAfter),
                          std::make_pair(&projectFileBefore, &projectFileAfter)}) {
            if (!pair.second->isDigestPending()) continue;
            pair.first->completeDigest();
            pair.second->completeDigest();
        }
        return true;
    }

    startWorker(
        [this](const FileSnapshot::Cancelled& stop) {
            for (auto pair : {std::make_pair(&outputBefore, &outputAfter),
                              std::make_pair(&projectFileBefore, &projectFileAfter)}) {
                FileSnapshot& before = *pair.first;
                FileSnapshot& after = *pair.second;
                if (!after.isDigestPending()) continue;
                // The same file, still pending since the start: settled now, its
                // identity alone tells that nothing changed it.
                if (before.isDigestPending() && before.settle(stop)) continue;
                if (!before.completeDigest(stop) || !after.completeDigest(stop)) return;
            }
        },
        true);
    return false;
}

void RunSnapshots::startWorker(const std::function<void(const FileSnapshot::Cancelled&)>& work, bool judging)
{
    // The worker has the snapshots to itself until it has finished.
    cancelled = false;
    const quint64 thisJob = ++job;
    worker = QThread::create([this, work] { work([this] { return cancelled.load(); }); });
    // The end is heard from the event loop, never between a load's steps.
    connect(worker, &QThread::finished, this, [this, thisJob, judging] {
        LoadProgress::runWhenIdle(this, [this, thisJob, judging] {
            if (thisJob != job || !worker) return;
            worker->deleteLater();
            worker = nullptr;
            if (judging) emit judged();
        });
    });
    worker->start();
}

void RunSnapshots::cancel()
{
    if (!worker) return;
    ++job;
    cancelled = true;
    worker->disconnect(this);
    // A block at most is still being read, or one short pause waited.
    worker->wait();
    delete worker;
    worker = nullptr;
}
