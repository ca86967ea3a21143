// Times the task dialogs' input data file check on 100 MB without a line
// break and on 100 MB in short lines, and prints the memory it takes.

#include "EditorBenchmark.h"
#include "MainWindow.h"
#include "Project.h"
#include "TaskManagerWidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

const int megabytes = 100;

// Values of five characters, in lines of the given number of values, or in
// one line when that number is 0.
void writeInputFile(const QString& path, int valuesPerLine)
{
    QByteArray block;
    for (int i = 0; block.size() < (1 << 20); ++i) {
        block += QByteArray::number(i % 100 / 10.0, 'f', 2);
        const bool lineEnd = valuesPerLine > 0 && (i + 1) % valuesPerLine == 0;
        block += lineEnd ? '\n' : ' ';
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    for (int i = 0; i < megabytes; ++i) file.write(block);
    if (valuesPerLine > 0) file.write("\n");
}

}

int main(int argc, char* argv[])
{
    prepareEditorBenchmark();
    QApplication application(argc, argv);
    MainWindow mainWindow;
    QTemporaryDir folder;
    std::unique_ptr<Project> project(newBenchmarkProject(&mainWindow, QDir(folder.path()), "bench"));

    const struct {
        const char* name;
        int valuesPerLine;
    } files[] = {{"one-line", 0}, {"short-lines", 4}};

    for (const auto& input : files) {
        const QString path = folder.filePath(QString(input.name) + ".dat");
        writeInputFile(path, input.valuesPerLine);
        const double size = QFile(path).size() / 1e6;

        const PeakMemory peak;
        QElapsedTimer timer;
        timer.start();
        bool passed = true;
        try {
            project->getTaskManagerWidget()->checkInputDataFile(path);
        } catch (const std::logic_error&) {
            passed = false;
        }
        const double seconds = timer.nsecsElapsed() / 1e9;
        std::printf("input-data-file-check file=%s mb=%.0f passed=%d seconds=%.2f peak_mb=%.1f\n", input.name, size,
                    passed ? 1 : 0, seconds, peak.megabytes());
        QFile::remove(path);
    }
    return 0;
}
