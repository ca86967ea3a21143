// Times the opening of a project whose evolutionary population is stored in
// the file: one beyond the values limit, refused before it is built, and one
// just within it, read whole.

#include "DataSetWidget.h"
#include "EditorBenchmark.h"
#include "MainWindow.h"
#include "Project.h"
#include "TrainingStrategyWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

namespace {

// The saved project file with its population replaced by individuals of the given length.
bool storePopulation(const QString& path, int individuals, int values)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QByteArray content = file.readAll();
    file.close();
    const int start = content.indexOf("<Population>");
    const int end = content.indexOf("</Population>");
    if (start < 0 || end < 0) return false;
    const QByteArray individual = QByteArray("0.123 ").repeated(values) + '\n';
    QByteArray population;
    population.reserve(individual.size() * individuals);
    for (int i = 0; i < individuals; ++i) population += individual;
    content.replace(start + 12, end - start - 12, population);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(content) == content.size();
}

} // namespace

int main(int argc, char** argv)
{
    prepareEditorBenchmark();
    QApplication application(argc, argv);
    QTemporaryDir folder;
    MainWindow mainWindow;

    writePatternedDataFile(QDir(folder.path()).filePath("population.dat"), 10, 2);
    Project* saved = newBenchmarkProject(&mainWindow, QDir(folder.path()), "population");
    saved->getDataSetWidget()->setDataFile("population.dat");
    saved->getTrainingStrategyWidget()->findChild<QListWidget*>("initTrainingListWidget")->setCurrentRow(2);
    saved->writeKVP();
    const QString fileName = saved->getProjectFileName();
    delete saved;

    // The data file gives a network of 1 input, 2 hidden perceptrons and 1
    // output: 7 parameters per individual.
    const int parameters = 7;
    for (const int individuals : {2000000, 700000}) {
        if (!storePopulation(fileName, individuals, parameters)) {
            std::printf("population-open individuals=%d: cannot write the project file\n", individuals);
            continue;
        }
        const double fileMegabytes = QFileInfo(fileName).size() / 1048576.0;
        Project* project = newBenchmarkProject(&mainWindow, QDir(folder.path()), "population");
        const PeakMemory peak;
        QElapsedTimer timer;
        timer.start();
        QString outcome = "opened";
        try {
            project->readKVP();
        } catch (const std::logic_error& error) {
            outcome = "refused: " + QString::fromUtf8(error.what()).section('\n', -1);
        }
        std::printf("population-open individuals=%d values=%d file=%.1f MB seconds=%.3f peak=%.0f MB (%s)\n",
                    individuals, individuals * parameters, fileMegabytes, timer.nsecsElapsed() / 1e9,
                    peak.megabytes(), qPrintable(outcome));
        std::fflush(stdout);
        delete project;
    }
    return 0;
}
