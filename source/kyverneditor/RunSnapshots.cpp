#include "RunSnapshots.h"

#include "LoadProgress.h"

#include <QThread>

namespace {

// A file changed this long before a run began had just changed: whatever
// changed it may still be at work.
const qint64 justBefore = qint64(2) * 1000000000;

}

RunSnapshots::RunSnapshots(QObject* parent)
    : QObject(parent)
{
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, [this] {
        if (settleBefore(true)) emit ready();
    });
}

RunSnapshots::~RunSnapshots()
{
    cancel();
}

bool RunSnapshots::takeBefore(const QString& outputFileName, const QString& projectFileName)
{
    cancel();
    output = Watch();
    projectFile = Watch();
    output.before = FileSnapshot::of(outputFileName);
    projectFile.before = FileSnapshot::of(projectFileName);

    // Each file changed before now: its tick has passed within one tick from
    // now (and the clock's lag, for a change time a little ahead of it).
    const qint64 now = FileSnapshot::clockNow();
    deadline = now + qMax(output.before.changeTimeTick(), projectFile.before.changeTimeTick())
               + FileSnapshot::clockLag();
    // What the last run left is no other program's change. (Within the tick
    // of its change time, another program may have written it since: one
    // still writing shows while the start waits for the tick.)
    const bool leftByLastRun = lastOutput.fileName() == outputFileName && output.before.sameFileAs(lastOutput);
    outputChanging = !leftByLastRun && output.before.changedWithin(justBefore, now);
    return settleBefore(false);
}

// True once every file is settled, given up or read; otherwise the timer or
// the worker goes on with it.
bool RunSnapshots::settleBefore(bool lookAgain)
{
    const qint64 now = FileSnapshot::clockNow();
    qint64 next = 0;
    bool digests = false;
    for (Watch* watch : {&output, &projectFile}) {
        if (watch->state == State::Digest || watch->state == State::GivenUp) continue;
        if (lookAgain) {
            // Changed while waited for: by another program, the engine not
            // having started. Its new change time is waited for.
            FileSnapshot look = FileSnapshot::of(watch->before.fileName());
            if (!look.sameFileAs(watch->before)) {
                watch->before = look;
                watch->seenChanging = true;
            }
        }
        const qint64 toldApart = watch->before.toldApartFrom();
        // Nothing there: whatever comes is told.
        if (!watch->before.exists() || toldApart <= now) {
            watch->state = State::Settled;
        } else if (toldApart <= deadline) {
            watch->state = State::Waiting;
            next = next ? qMin(next, toldApart) : toldApart;
        } else if (watch->seenChanging) {
            watch->state = State::GivenUp;
        } else {
            // A change time ahead of the clock: no wait of a tick passes it.
            watch->state = State::Digest;
            digests = true;
        }
    }
    if (output.seenChanging) outputChanging = true;
    if (next) {
        // Rounded up: the timer never fires before the tick has passed. A
        // clock set meanwhile is heard within a tenth of a second.
        timer.start(int(qMin<qint64>((next - now + 999999) / 1000000, 100)));
        return false;
    }
    if (!digests) return true;
    startWorker(
        [this](const FileSnapshot::Cancelled& stop) {
            for (Watch* watch : {&output, &projectFile}) {
                if (watch->state != State::Digest) continue;
                if (watch->before.readDigest(stop) || (stop && stop())) continue;
                // Changed while read: another program writes it. Unread
                // otherwise (no regular file, say): its end is not told.
                watch->state = State::GivenUp;
                if (!FileSnapshot::of(watch->before.fileName()).sameFileAs(watch->before)) watch->seenChanging = true;
            }
        },
        false);
    return false;
}

bool RunSnapshots::lookAfter()
{
    cancel();
    output.after = FileSnapshot::of(output.before.fileName());
    projectFile.after = FileSnapshot::of(projectFile.before.fileName());
    lastOutput = output.after;

    // Only a file whose identity cannot tell, and whose bytes of before
    // were read, is read again.
    const auto needsDigest = [](const Watch& watch) {
        return watch.before.hasDigest() && watch.after.sameFileAs(watch.before);
    };
    if (!needsDigest(output) && !needsDigest(projectFile)) return true;
    startWorker(
        [this, needsDigest](const FileSnapshot::Cancelled& stop) {
            for (Watch* watch : {&output, &projectFile})
                if (needsDigest(*watch)) watch->after.readDigest(stop);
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
            if (judging) {
                emit judged();
            } else {
                if (output.seenChanging) outputChanging = true;
                emit ready();
            }
        });
    });
    worker->start();
}

void RunSnapshots::cancel()
{
    timer.stop();
    if (!worker) return;
    ++job;
    cancelled = true;
    worker->disconnect(this);
    // A block at most is still being read.
    worker->wait();
    delete worker;
    worker = nullptr;
}
