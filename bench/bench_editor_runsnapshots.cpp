// What judging a run by its files costs: the snapshot of an output document
// taken before a run, and the look after it when the file is another one
// (the usual end) or the same file (its digest read again), for documents of
// growing size. The editor takes both on its own thread, at a run's start and
// end. Arguments: the largest size in MB (512).

#include "FileSnapshot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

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

}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const qint64 largest = argc > 1 ? QByteArray(argv[1]).toLongLong() : 512;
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
    return 0;
}
