// Times the data file reader on a file of one line without a line break,
// about 200 MB of values that a letter ends, and prints the memory it takes.

#include "DataFileReader.h"
#include "EditorBenchmark.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("line.dat");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QByteArray block;
        for (int i = 0; i < 100000; ++i) block += QByteArray::number(i % 1000) + ".125 ";
        while (file.size() < 200000000) file.write(block);
        file.write("x");
    }
    const double megabytes = QFile(path).size() / 1e6;

    const PeakMemory peak;
    QFile file(path);
    file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QVector< QVector<double> > matrix;
    QElapsedTimer timer;
    timer.start();
    const DataFileReader::Failure failure = DataFileReader::read(file, matrix);
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("long-line mb=%.0f failure=%d seconds=%.2f peak_mb=%.0f\n", megabytes, static_cast<int>(failure),
                seconds, peak.megabytes());
    return 0;
}
