// Times the data file reader on a file of one line without a line break,
// about 200 MB of values that a letter ends, and on two lines of 25 million
// values each read under the default network's limit of 5000 values a line,
// and prints the memory each takes.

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
    file.close();
    QFile::remove(path);

    const QString widePath = folder.filePath("wide.dat");
    {
        QFile wide(widePath);
        wide.open(QIODevice::WriteOnly);
        const QByteArray values = QByteArray("1 ").repeated(1 << 20);
        for (int line = 0; line < 2; ++line) {
            for (int i = 0; i < 25000000 / (1 << 20); ++i) wide.write(values);
            wide.write("\n");
        }
    }
    const PeakMemory widePeak;
    QFile wide(widePath);
    wide.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    timer.restart();
    const DataFileReader::Failure wideFailure = DataFileReader::read(wide, matrix, 5000);
    std::printf("wide-first-line mb=%.0f limit=5000 failure=%d seconds=%.3f peak_mb=%.1f\n",
                QFile(widePath).size() / 1e6, static_cast<int>(wideFailure), timer.nsecsElapsed() / 1e9,
                widePeak.megabytes());
    return 0;
}
