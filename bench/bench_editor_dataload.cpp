// Times the data set page's whole load of a data file (checks, values and
// statistics) against a plain single-threaded reader of the same file.

#include "DataSetWidget.h"
#include "EditorBenchmark.h"
#include "MainWindow.h"
#include "Project.h"
#include "RandomGenerator.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each data line holds this many values.
const int columns = 10;
// Each reader runs this many times, and the fastest time is kept to damp noise from the machine.
const int repeats = 5;

void writeDataFile(const QString& path, int rows)
{
    std::string text;
    // Twelve bytes per value covers the longest value written, such as "999.999999", plus its
    // separator.
    text.reserve(static_cast<size_t>(rows) * columns * 12);
    char value[32];
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const unsigned a = RandomGenerator::next();
            const unsigned b = RandomGenerator::next();
            // Values like "123.456789" and "-0.001234".
            const int length = (a & 1)
                ? std::snprintf(value, sizeof value, "%u.%06u", a % 1000, (b * 31u) % 1000000u)
                : std::snprintf(value, sizeof value, "-0.%06u", b % 10000u);
            // snprintf returns the length without the terminating zero, so only the value's
            // characters are appended.
            text.append(value, static_cast<size_t>(length));
            text.push_back(column + 1 < columns ? ' ' : '\n');
        }
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.data(), static_cast<qint64>(text.size()));
}

// The plain reader: large blocks, from_chars, one pass.
size_t referenceRead(const QString& path, std::vector<double>& values)
{
    FILE* file = std::fopen(path.toLocal8Bit().constData(), "rb");
    std::vector<char> buffer(1 << 20);
    size_t kept = 0;
    size_t lines = 0;
    for (;;) {
        // Each read fills the buffer after the tail of the previous block that was carried over.
        const size_t count = std::fread(buffer.data() + kept, 1, buffer.size() - kept, file);
        const char* p = buffer.data();
        const char* end = p + kept + count;
        const char* last = end;
        // On a non-empty read, parsing stops at the last newline so that no value is cut in two.
        // At end of file count is 0, last stays at end, and a final line without a newline is
        // still parsed before the loop breaks.
        if (count != 0) {
            while (last > p && last[-1] != '\n') --last;
        }
        while (p < last) {
            while (p < last && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
            if (p == last) break;
            // Only newlines are counted as lines; spaces, tabs and carriage returns are skipped as
            // separators.
            if (*p == '\n') { ++lines; ++p; continue; }
            double value;
            const std::from_chars_result result = std::from_chars(p, last, value);
            values.push_back(value);
            // When from_chars reads nothing, the pointer moves on by one character, so the loop
            // always advances.
            p = result.ptr == p ? p + 1 : result.ptr;
        }
        if (count == 0) break;
        // The unparsed partial line is moved to the front of the buffer and completed by the next
        // read.
        kept = static_cast<size_t>(end - last);
        std::memmove(buffer.data(), last, kept);
    }
    std::fclose(file);
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    prepareEditorBenchmark();
    QApplication application(argc, argv);
    QTemporaryDir folder;
    MainWindow mainWindow;

    for (const int rows : {10000, 100000, 1000000}) {
        const QString name = QString("data_%1.dat").arg(rows);
        const QString path = QDir(folder.path()).filePath(name);
        writeDataFile(path, rows);
        const double megabytes = QFile(path).size() / 1e6;

        // Starting at 1e9 seconds lets the first run's time become the minimum.
        double referenceSeconds = 1e9;
        for (int i = 0; i < repeats; ++i) {
            std::vector<double> values;
            QElapsedTimer timer;
            timer.start();
            referenceRead(path, values);
            referenceSeconds = qMin(referenceSeconds, timer.nsecsElapsed() / 1e9);
        }

        double pageSeconds = 1e9;
        double peakMegabytes = 0.0;
        for (int i = 0; i < repeats; ++i) {
            // A new project for each run makes every load start from an empty page.
            Project* project = newBenchmarkProject(&mainWindow, QDir(folder.path()));
            const PeakMemory peak;
            QElapsedTimer timer;
            timer.start();
            project->getDataSetWidget()->setDataFile(name);
            pageSeconds = qMin(pageSeconds, timer.nsecsElapsed() / 1e9);
            peakMegabytes = qMax(peakMegabytes, peak.megabytes());
            delete project;
            // Deleted objects are freed here, before the next run, so that the next PeakMemory
            // baseline no longer counts this project's memory.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }

        // Rates are megabytes per second: a 100 MB file read in 0.5 s by the page and 0.1 s by the
        // plain reader gives 200, 1000 and a ratio of 0.20.
        const double pageRate = megabytes / pageSeconds;
        const double referenceRate = megabytes / referenceSeconds;
        std::printf("data-load rows=%d cols=%d mb_per_s=%.0f reference_mb_per_s=%.0f ratio=%.2f peak_mb=%.0f\n",
                    rows, columns, pageRate, referenceRate, pageRate / referenceRate, peakMegabytes);
        std::fflush(stdout);
    }
    return 0;
}
