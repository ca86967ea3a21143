// Runs the engine stand-in in its flood modes under a shown editor window and
// prints, per case: how long Stop or closing the window takes while the
// engine prints without pause and whether the engine has ended when it
// returns; for a run that ends by itself (one 100 MB line, 10^6 short lines)
// the CPU time of the GUI thread and the longest time the window answered no
// event. An engine still running after the watchdog's limit (an argument, in
// seconds, 30 by default) is killed from outside, and the case says so.

#include "ChildOutputTab.h"
#include "EditorBenchmark.h"
#include "OutputWidget.h"
#include "ProgramFolder.h"
#include "TaskManagerWidget.h"

#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <thread>

namespace {

double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

bool processGone(qint64 pid)
{
    return pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

// Lets the event loop run until the condition holds or the time is over.
template <typename Condition>
bool runUntil(Condition condition, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// The longest gap between two ticks of a 10 ms timer while it lives.
class AnswerWatch
{
public:
    AnswerWatch()
    {
        last.start();
        QObject::connect(&tick, &QTimer::timeout, [this]() {
            longest = qMax(longest, last.restart());
        });
        tick.start(10);
    }
    qint64 longestMilliseconds() const { return qMax(longest, last.elapsed()); }

private:
    QTimer tick;
    QElapsedTimer last;
    qint64 longest = 0;
};

// Kills the engine from outside if the editor has not ended it in time.
class Watchdog
{
public:
    Watchdog(qint64 pid, int seconds)
        : thread([this, pid, seconds]() {
              for (int i = 0; i < seconds * 100 && !cancelled; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
              if (!cancelled && !processGone(pid)) {
                  ::kill(static_cast<pid_t>(pid), SIGKILL);
                  fired = true;
              }
          })
    {
    }
    ~Watchdog()
    {
        cancelled = true;
        thread.join();
    }
    std::atomic<bool> fired {false};

private:
    std::atomic<bool> cancelled {false};
    std::thread thread;
};

struct Run
{
    QTemporaryDir folder;
    MainWindow window;
    qint64 pid = 0;

    Run()
    {
        window.resize(1200, 800);
        window.setNewProject("flood", folder.path(), "FunctionRegression");
        window.getOutputDockWidget()->show();
        window.show();
        QFile tasks(folder.filePath("flood.kvt"));
        tasks.open(QIODevice::WriteOnly);
        tasks.write("<?xml version='1.0'?>\n<KyvernDesignerTasks>\n <DataSetTask>Report data set</DataSetTask>\n"
                    "</KyvernDesignerTasks>\n");
    }

    // What the task manager does for a run.
    void start()
    {
        TaskManagerWidget* taskManager = window.getProject()->getTaskManagerWidget();
        taskManager->setTaskName("Report data set");
        taskManager->setEnabled(false);
        window.getOutputWidget()->writeRunningTaskMessage("Data set", "Report data set");
        window.getOutputWidget()->showEngineOutput();
        window.executeEngine();
        pid = window.getEngineProcess()->processId();
    }

    bool ended() const
    {
        const Project* project = window.getProject();
        return const_cast<MainWindow&>(window).getEngineProcess()->state() == QProcess::NotRunning
               && (!project || project->getTaskManagerWidget()->isEnabled());
    }

    bool doneLine()
    {
        for (QPushButton* line : window.getOutputWidget()->findChildren<QPushButton*>())
            if (line->text() == "Done!") return true;
        return false;
    }
};

void setMode(const char* variable, const QByteArray& value)
{
    for (const char* name : {"KYVERNENGINE_STANDIN_FLOOD_SECONDS", "KYVERNENGINE_STANDIN_LINE_CHARACTERS",
                             "KYVERNENGINE_STANDIN_OUTPUT_LINES", "KYVERNENGINE_STANDIN_CARRIAGE_RETURNS"})
        qunsetenv(name);
    qputenv(variable, value);
}

// Stop or window close one second into a flood.
void interruptFlood(const char* name, const char* variable, const QByteArray& value, bool close, int limit)
{
    setMode(variable, value);
    Run run;
    run.start();
    Watchdog watchdog(run.pid, limit);
    runUntil([]() { return false; }, 1000);

    QElapsedTimer timer;
    timer.start();
    if (close)
        run.window.close();
    else
        run.window.getOutputWidget()->findChild<QPushButton*>("stopPushButton")->click();
    const double seconds = timer.nsecsElapsed() / 1e9;
    const bool endedOnReturn = processGone(run.pid) || run.window.getEngineProcess()->state() == QProcess::NotRunning;
    runUntil([&run]() { return run.ended(); }, limit * 1000);
    const double settled = timer.nsecsElapsed() / 1e9;
    runUntil([]() { return false; }, 500);
    std::printf("%s seconds=%.3f engine_ended_on_return=%d settled_seconds=%.3f done_line=%d killed_from_outside=%d\n",
                name, seconds, endedOnReturn ? 1 : 0, settled, run.doneLine() ? 1 : 0, watchdog.fired ? 1 : 0);
    std::fflush(stdout);
}

// A run that ends by itself after a flood: what it costs the GUI thread.
void floodToTheEnd(const char* name, const char* variable, const QByteArray& value, int limit,
                   const char* alsoSet = nullptr)
{
    setMode(variable, value);
    if (alsoSet) qputenv(alsoSet, "1");
    Run run;
    const double cpuBefore = threadSeconds();
    QElapsedTimer timer;
    timer.start();
    AnswerWatch watch;
    run.start();
    Watchdog watchdog(run.pid, limit);
    runUntil([&run]() { return run.ended(); }, limit * 1000);
    const double wall = timer.nsecsElapsed() / 1e9;
    // Counted until the tabs have shown all they keep.
    const QList<ChildOutputTab*> tabs = run.window.getOutputWidget()->findChildren<ChildOutputTab*>();
    runUntil([&tabs]() { return std::none_of(tabs.begin(), tabs.end(), [](ChildOutputTab* tab) { return tab->hasPendingOutput(); }); },
             limit * 1000);
    runUntil([]() { return false; }, 100);
    std::printf("%s gui_cpu_seconds=%.3f wall_seconds=%.3f longest_unanswered_ms=%lld done_line=%d "
                "killed_from_outside=%d rss_mb=%.0f\n",
                name, threadSeconds() - cpuBefore, wall, static_cast<long long>(watch.longestMilliseconds()),
                run.doneLine() ? 1 : 0, watchdog.fired ? 1 : 0, statusKilobytes("VmRSS:") / 1024.0);
    std::fflush(stdout);
}

}

int main(int argc, char** argv)
{
    prepareEditorBenchmark();
    QApplication application(argc, argv);
    setProgramFolder(QCoreApplication::applicationDirPath() + "/../bin");
    const int limit = argc > 1 ? QByteArray(argv[1]).toInt() : 30;

    interruptFlood("stop-during-line-flood", "KYVERNENGINE_STANDIN_FLOOD_SECONDS", "20", false, limit);
    interruptFlood("close-during-line-flood", "KYVERNENGINE_STANDIN_FLOOD_SECONDS", "20", true, limit);
    interruptFlood("stop-during-endless-line", "KYVERNENGINE_STANDIN_LINE_CHARACTERS", "1000000000000", false, limit);
    floodToTheEnd("one-100mb-line", "KYVERNENGINE_STANDIN_LINE_CHARACTERS", "100000000", limit * 10);
    floodToTheEnd("million-short-lines", "KYVERNENGINE_STANDIN_OUTPUT_LINES", "1000000", limit * 10);
    // A progress bar's lines: each carriage return starts a line of the tab.
    floodToTheEnd("million-carriage-return-lines", "KYVERNENGINE_STANDIN_OUTPUT_LINES", "1000000", limit * 10,
                  "KYVERNENGINE_STANDIN_CARRIAGE_RETURNS");
    return 0;
}
