// What a large file at the output document's name costs the window: a sparse
// file of several GB (no disk) stands there, and a run of "Report data set"
// goes through the stand-in engine. Prints, for a file just written (the
// engine starts once the tick of its change time has passed, the window
// answering meanwhile; nothing of the file is read) and one changed long ago
// (told by its identity at once), the longest event-loop gap and the time
// until the engine runs at the start, the same at the end for an engine that
// leaves the file alone, and how long Stop takes.
// Arguments: the file's size in GB (4).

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
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// The longest time the event loop went without running a zero timer.
class GapMeter
{
public:
    GapMeter()
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        longest = 0;
        clock.start();
        last = 0;
        timer.start();
    }
    qint64 stop()
    {
        tick();
        timer.stop();
        return longest;
    }

private:
    void tick()
    {
        const qint64 now = clock.elapsed();
        longest = qMax(longest, now - last);
        last = now;
    }
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
};

// Runs the event loop until the condition holds; false after the bound.
bool runUntil(const std::function<bool()>& condition, qint64 boundMs = 600000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > boundMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

bool makeSparse(const QString& fileName, qint64 bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.resize(bytes);
}

struct Figures
{
    qint64 startGapMs = -1;
    qint64 startMs = -1;
    qint64 endGapMs = -1;
    qint64 endMs = -1;
};

// One run; the engine writes no document, so the file at the name is looked at again at the end.
bool measureRun(MainWindow& window, Figures& figures)
{
    TaskManagerWidget* taskManager = window.getProject()->getTaskManagerWidget();
    QProcess* engine = window.getEngineProcess();
    GapMeter meter;
    QElapsedTimer timer;

    meter.start();
    timer.start();
    taskManager->setTaskName("Report data set");
    taskManager->runTask("Data set");
    if (!runUntil([engine] { return engine->state() == QProcess::Running; })) return false;
    figures.startMs = timer.elapsed();
    figures.startGapMs = meter.stop();

    if (!runUntil([engine] { return engine->state() == QProcess::NotRunning; })) return false;
    meter.start();
    timer.start();
    if (!runUntil([taskManager] { return taskManager->isEnabled(); })) return false;
    figures.endMs = timer.elapsed();
    figures.endGapMs = meter.stop();
    return true;
}

}

int main(int argc, char** argv)
{
    prepareEditorBenchmark();
    QApplication application(argc, argv);
    setProgramFolder(QCoreApplication::applicationDirPath() + "/../bin");
    const qint64 gigabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 4;
    const qint64 bytes = gigabytes << 30;
    qputenv("KYVERNENGINE_STANDIN_NO_OUTPUT", "1");

    QTemporaryDir folder;
    MainWindow window;
    window.resize(1200, 800);
    window.show();
    writePatternedDataFile(folder.filePath("data.dat"), 20, 3);
    window.setNewProject("digest", folder.path(), "FunctionRegression");
    window.getProject()->getDataSetWidget()->setDataFile("data.dat");
    window.saveProjectFile();
    const QString outputFileName = window.getProject()->getTaskManagerWidget()->getOutputFileName();

    for (const bool fresh : {true, false}) {
        if (!makeSparse(outputFileName, bytes)) {
            std::printf("cannot make a sparse file of %lld GB\n", static_cast<long long>(gigabytes));
            return 1;
        }
        // Long enough ago that any later change gives the file another identity.
        if (!fresh) QThread::sleep(3);
        Figures figures;
        if (!measureRun(window, figures)) {
            std::printf("the run did not end\n");
            return 1;
        }
        std::printf("file=%s size_gb=%lld start_longest_gap_ms=%lld engine_running_after_ms=%lld "
                    "end_longest_gap_ms=%lld judged_after_ms=%lld\n",
                    fresh ? "just_written" : "changed_long_ago", static_cast<long long>(gigabytes),
                    static_cast<long long>(figures.startGapMs), static_cast<long long>(figures.startMs),
                    static_cast<long long>(figures.endGapMs), static_cast<long long>(figures.endMs));
        std::fflush(stdout);
        window.getOutputWidget()->cleanAllOutput();
    }

    // Stop while the look at a file just written goes on.
    if (!makeSparse(outputFileName, bytes)) return 1;
    TaskManagerWidget* taskManager = window.getProject()->getTaskManagerWidget();
    taskManager->setTaskName("Report data set");
    taskManager->runTask("Data set");
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    window.getOutputWidget()->stopEngine();
    const qint64 stopMs = timer.elapsed();
    std::printf("stop_during_look_ms=%lld engine_left_open=%d\n", static_cast<long long>(stopMs),
                window.getEngineProcess()->isOpen() ? 1 : 0);
    return 0;
}
