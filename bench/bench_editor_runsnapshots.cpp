// What judging a run by its files costs, and whether a change is found.
//
// First, for documents of growing size: the look at a file (its identity,
// at once) and its digest (read only where the clock cannot tell a change,
// as for a change time ahead of it).
//
// Then a run's start and end as the editor lives them, for a document just
// written (a dense one and a sparse one), with the file system's change
// times read in whole nanoseconds, whole seconds and two seconds: how long
// the start waits (the engine starts on ready()), the change the "engine"
// makes in place the moment it starts (one byte, the size kept) and whether
// the end finds it; then the same with another program rewriting one byte
// every 0.1 s through the run and an engine that writes nothing.
//
// Arguments: the largest size in MB for the first part (512), the dense and
// the sparse size in MB for the second (200, 2048).

#include "FileSnapshot.h"
#include "RunSnapshots.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool writeDocument(const QString& fileName, qint64 megabytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray block(1 << 20, 'o');
    for (qint64 i = 0; i < megabytes; ++i)
        if (file.write(block) != block.size()) return false;
    return true;
}

bool writeSparse(const QString& fileName, qint64 megabytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.resize(megabytes << 20);
}

double seconds(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e9;
}

bool writeByte(const QString& fileName, char byte)
{
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::pwrite(fd, &byte, 1, 4096) == 1;
    ::close(fd);
    return written;
}

// Another program writing one byte of the file every 0.1 s until stopped.
class Rewriter
{
public:
    explicit Rewriter(const QString& fileName) : fd(::open(QFile::encodeName(fileName).constData(), O_WRONLY))
    {
        thread = std::thread([this] {
            for (char byte = 0; !stopped; ++byte) {
                if (::pwrite(fd, &byte, 1, 4096) != 1) return;
                for (int pause = 0; pause < 10 && !stopped; ++pause) ::usleep(10000);
            }
        });
    }
    ~Rewriter() { stop(); }
    void stop()
    {
        stopped = true;
        if (thread.joinable()) thread.join();
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

private:
    int fd;
    std::atomic_bool stopped {false};
    std::thread thread;
};

const char* changeName(FileSnapshot::Change change)
{
    switch (change) {
    case FileSnapshot::Change::None: return "none";
    case FileSnapshot::Change::Made: return "made";
    case FileSnapshot::Change::Untold: return "untold";
    }
    return "?";
}

void waitFor(RunSnapshots& snapshots, void (RunSnapshots::*signal)())
{
    QEventLoop loop;
    QObject::connect(&snapshots, signal, &loop, &QEventLoop::quit);
    loop.exec();
}

// One run against a document just written; the engine's own work is left out.
void run(const QString& fileName, const QString& projectFileName, const char* kind, qint64 megabytes,
         const char* times, bool rewritten)
{
    std::unique_ptr<Rewriter> rewriter(rewritten ? new Rewriter(fileName) : nullptr);
    // The rewriting is under way, as it was when the run began.
    if (rewriter) ::usleep(300000);
    RunSnapshots snapshots;
    QElapsedTimer timer;
    timer.start();
    if (!snapshots.takeBefore(fileName, projectFileName)) waitFor(snapshots, &RunSnapshots::ready);
    const double start = seconds(timer);
    // The engine changes the document in place the moment it starts.
    if (!rewriter && !writeByte(fileName, 'x')) std::printf("cannot write %s\n", qPrintable(fileName));
    if (rewriter) ::usleep(500000);

    timer.restart();
    if (!snapshots.lookAfter()) waitFor(snapshots, &RunSnapshots::judged);
    const double judged = seconds(timer);
    rewriter.reset();
    std::printf("run %s size_mb=%lld times=%s %s start_waited_seconds=%.3f judged_seconds=%.3f "
                "output_change=%s told_changing=%d\n",
                kind, static_cast<long long>(megabytes), times,
                rewritten ? "another_program_writing" : "engine_writes_in_place", start, judged,
                changeName(snapshots.outputChange()), snapshots.wasOutputChanging() ? 1 : 0);
}

}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const qint64 largest = argc > 1 ? QByteArray(argv[1]).toLongLong() : 512;
    const qint64 dense = argc > 2 ? QByteArray(argv[2]).toLongLong() : 200;
    const qint64 sparse = argc > 3 ? QByteArray(argv[3]).toLongLong() : 2048;
    QTemporaryDir folder;
    const QString fileName = folder.filePath("run.kvo");
    for (qint64 megabytes = 1; megabytes <= largest; megabytes *= 8) {
        if (!writeDocument(fileName, megabytes)) {
            std::printf("cannot write %lld MB\n", static_cast<long long>(megabytes));
            return 1;
        }
        QElapsedTimer timer;
        timer.start();
        FileSnapshot before = FileSnapshot::of(fileName);
        const double taken = seconds(timer);
        timer.restart();
        before.readDigest();
        const double digest = seconds(timer);
        // Another file at the name, as the engine's rename leaves it.
        QFile::remove(fileName);
        if (!writeDocument(fileName, megabytes)) return 1;
        timer.restart();
        const FileSnapshot after = FileSnapshot::of(fileName);
        const bool otherChanged = after.changeSince(before, false) == FileSnapshot::Change::Made;
        const double other = seconds(timer);
        std::printf("size_mb=%lld look_seconds=%.4f digest_seconds=%.3f other_file_seconds=%.4f other_changed=%d\n",
                    static_cast<long long>(megabytes), taken, digest, other, otherChanged ? 1 : 0);
    }

    const QString projectFileName = folder.filePath("run.kvp");
    if (!writeDocument(projectFileName, 0)) return 1;
    const struct {
        const char* name;
        qint64 tick;
    } ticks[] = {{"nanoseconds", 0}, {"seconds", 1000000000}, {"two_seconds", 2000000000}};
    for (const auto& tick : ticks) {
        FileIdentity::setChangeTimeTickForTesting(tick.tick);
        for (const bool rewritten : {false, true}) {
            QFile::remove(fileName);
            if (!writeDocument(fileName, dense)) return 1;
            run(fileName, projectFileName, "dense", dense, tick.name, rewritten);
            QFile::remove(fileName);
            if (!writeSparse(fileName, sparse)) return 1;
            run(fileName, projectFileName, "sparse", sparse, tick.name, rewritten);
        }
    }
    FileIdentity::setChangeTimeTickForTesting(0);
    return 0;
}
