// Runs "Perform training" through the engine stand-in again and again, each
// run ending with the reload of the project file, and prints the editor's
// memory after the first run and after every tenth: it should stay where the
// first run left it. Then reads the project file into the open project as
// often, without the engine. Arguments set the number of runs (100) and of
// reads (as many as runs).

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

    QTemporaryDir folder;
    writePatternedDataFile(folder.filePath("data.dat"), 200, 5);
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
    for (int read = 1; read <= reads; ++read) {
        project->readKVP();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const double after = residentMegabytes();
    std::printf("project reads=%d kept_kb_per_read=%.1f\n", reads, (after - before) * 1024.0 / qMax(reads, 1));
    return 0;
}
