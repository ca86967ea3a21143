// What judging a run by its files costs: the snapshot of an output document
// taken before a run, and the look after it when the file is another one
// (the usual end) or the same file (its digest read again), for documents of
// growing size. The editor takes both on its own thread, at a run's start and
// end.
//
// Then a run's start and end as the window lives them while another program
// rewrites one byte of a large document at the output name every 0.1 s (a
// 200 MB file and a sparse 2 GB one): how long the start is held (the engine
// starts when takeBefore returns), how long the window is held at the end,
// and how long until the end is judged; once with the rewriting going on
// through the run, once with it stopped at the start (the same file at the
// end, judged once its identity alone tells).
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

double seconds(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e9;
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

// One run against the rewritten document; the engine's own work is left out.
void changingRun(const QString& fileName, const QString& projectFileName, const char* kind, qint64 megabytes,
                 bool rewrittenThrough)
{
    Rewriter rewriter(fileName);
    // The rewriting is under way, as it was when the run began.
    ::usleep(300000);
    RunSnapshots snapshots;
    QElapsedTimer timer;
    timer.start();
    snapshots.takeBefore(fileName, projectFileName);
    const double start = seconds(timer);
    if (!rewrittenThrough) rewriter.stop();
    // The engine's run.
    ::usleep(500000);

    timer.restart();
    bool judged = snapshots.lookAfter();
    const double held = seconds(timer);
    if (!judged) {
        QEventLoop loop;
        QObject::connect(&snapshots, &RunSnapshots::judged, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const double toJudged = seconds(timer);
    rewriter.stop();
    std::printf("changing %s size_mb=%lld rewritten_through_run=%d start_held_seconds=%.4f "
                "end_held_seconds=%.4f judged_seconds=%.3f output_changed=%d told_changing=%d\n",
                kind, static_cast<long long>(megabytes), rewrittenThrough ? 1 : 0, start, held, toJudged,
                snapshots.isOutputChanged() ? 1 : 0, snapshots.wasOutputChanging() ? 1 : 0);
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
        const FileSnapshot before = FileSnapshot::of(fileName);
        const double taken = seconds(timer);
        timer.restart();
        const bool sameChanged = before.isChanged();
        const double same = seconds(timer);
        // Another file at the name, as the engine's rename leaves it.
        QFile::remove(fileName);
        if (!writeDocument(fileName, megabytes)) return 1;
        timer.restart();
        const bool otherChanged = before.isChanged();
        const double other = seconds(timer);
        std::printf("size_mb=%lld snapshot_seconds=%.3f same_file_seconds=%.3f other_file_seconds=%.4f "
                    "same_changed=%d other_changed=%d\n",
                    static_cast<long long>(megabytes), taken, same, other, sameChanged ? 1 : 0,
                    otherChanged ? 1 : 0);
    }

    const QString projectFileName = folder.filePath("run.kvp");
    if (!writeDocument(projectFileName, 0)) return 1;
    for (const bool through : {true, false}) {
        QFile::remove(fileName);
        if (!writeDocument(fileName, dense)) return 1;
        changingRun(fileName, projectFileName, "dense", dense, through);
        QFile::remove(fileName);
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(sparse << 20)) return 1;
        file.close();
        changingRun(fileName, projectFileName, "sparse", sparse, through);
    }
    return 0;
}
