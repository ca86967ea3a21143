// Runs "Perform training" through the engine stand-in again and again, each
// run ending with the reload of the project file, and prints the editor's
// memory after the first run and after every tenth: it should stay where the
// first run left it. Then reads the project file into the open project as
// often, without the engine, and once into a new project as an open does, with
// the seconds each takes. Arguments set the number of runs (100), of reads (as
// many as runs) and of the data file's instances (200).

#include "DataSetWidget.h"
#include "EditorBenchmark.h"
#include "MainWindow.h"
#include "OutputWidget.h"
#include "ProgramFolder.h"
#include "Project.h"
#include "TaskManagerWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>

namespace {

// Resident memory once what the event loop would delete is gone and freed
// heap has gone back, in MB.
double residentMegabytes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
    return statusKilobytes("VmRSS:") / 1024.0;
}

bool runToItsEnd(MainWindow& window)
{
    TaskManagerWidget* taskManager = window.getProject()->getTaskManagerWidget();
    taskManager->setTaskName("Perform training");
    taskManager->runTask("Training strategy");
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Project* project = window.getProject();
        if (window.getEngineProcess()->state() == QProcess::NotRunning && project
            && project->getTaskManagerWidget()->isEnabled())
            return true;
    }
    return false;
}

}

int main(int argc, char** argv)
{
    prepareEditorBenchmark();
    QApplication application(argc, argv);
    setProgramFolder(QCoreApplication::applicationDirPath() + "/../bin");
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 100;
    const int reads = argc > 2 ? QByteArray(argv[2]).toInt() : runs;
    const int instances = argc > 3 ? QByteArray(argv[3]).toInt() : 200;

    QTemporaryDir folder;
    writePatternedDataFile(folder.filePath("data.dat"), instances, 5);
    MainWindow window;
    window.resize(1200, 800);
    window.show();
    window.setNewProject("reload", folder.path(), "FunctionRegression");
    window.getProject()->getDataSetWidget()->setDataFile("data.dat");
    window.saveProjectFile();

    double first = 0;
    QElapsedTimer timer;
    timer.start();
    for (int run = 1; run <= runs; ++run) {
        if (!runToItsEnd(window) || !window.getOutputWidget()) {
            std::printf("run %d did not end\n", run);
            return 1;
        }
        window.getOutputWidget()->cleanAllOutput();
        if (run == 1) first = residentMegabytes();
        if (run == 1 || run % 10 == 0)
            std::printf("reload runs=%d rss_mb=%.1f above_first_mb=%.2f seconds=%.1f\n", run, residentMegabytes(),
                        residentMegabytes() - first, timer.elapsed() / 1000.0);
        std::fflush(stdout);
    }
    window.getViewerProcess()->close();

    Project* project = window.getProject();
    project->readKVP();
    const double before = residentMegabytes();
    QElapsedTimer readTimer;
    qint64 readNanoseconds = 0;
    for (int read = 1; read <= reads; ++read) {
        readTimer.start();
        project->readKVP();
        readNanoseconds += readTimer.nsecsElapsed();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const double after = residentMegabytes();

    // The same file read into a project with no pages yet, as opening it does.
    auto* opened = new Project();
    opened->setLocation(QDir(folder.path()));
    opened->setName("reload");
    readTimer.start();
    opened->readKVP();
    const double openSeconds = readTimer.nsecsElapsed() / 1e9;
    delete opened;
    std::printf("project instances=%d reads=%d kept_kb_per_read=%.1f read_s=%.3f open_s=%.3f\n", instances, reads,
                (after - before) * 1024.0 / qMax(reads, 1), readNanoseconds / 1e9 / qMax(reads, 1), openSeconds);
    return 0;
}
