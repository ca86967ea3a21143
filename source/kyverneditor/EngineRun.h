#ifndef ENGINERUN_H
#define ENGINERUN_H

#include "ChildOutputDecoder.h"
#include "ChildProcess.h"
#include "RunSnapshots.h"

#include <QObject>
#include <QString>

#include <functional>

class OutputWidget;
class Project;

// A run of the engine on the open project, from its start to its end judged:
// whose it is, which step it is at, whether the editor ended it, and what its
// output document and project file held when it started. What the run does
// to the window goes through the window's steps.
class EngineRun : public QObject
{
    Q_OBJECT

public:
    struct WindowSteps
    {
        std::function<Project*()> project;
        std::function<OutputWidget*()> outputWidget;
        // While the engine runs the project file is its own.
        std::function<void(bool)> lockProject;
        std::function<void()> freeTaskManager;
        // Re-reads the project file into the same pages.
        std::function<void()> reloadProject;
        // Shows the document the run wrote.
        std::function<void(const QString&)> showOutput;
    };

    explicit EngineRun(const WindowSteps& steps);

    QProcess* process();
    void disconnectProcess();

    void execute();
    void readOutput();
    void finished(int exitCode, QProcess::ExitStatus exitStatus);
    // Stop: ends the run at whatever step it is. False when no run was there to stop.
    bool stop();
    // Ends a running engine at once; its end is handled, with its line, before this returns.
    void end();
    bool isRunning() const;
    // An engine started or about to start, which a question must end first.
    bool startingOrRunning() const;
    bool openOrStarting() const;
    // The project is closing: a run of its own ends with it.
    void forget(const Project* closing);
    // The program is ending: nothing more of the run is read.
    void close();

private:
    Project* project() const;
    OutputWidget* output() const;
    void startAfterSnapshots();
    void abandonStart();
    void start();
    void readErrors();
    void finish();
    void reloadChangedProject();
    void openOutput();
    bool kill();
    bool isKilledByEditor(int exitCode, QProcess::ExitStatus exitStatus) const;

    WindowSteps steps;
    ChildProcess engineProcess;
    ChildOutputDecoder engineOutputDecoder;
    ChildOutputDecoder engineErrorDecoder;
    Project* engineProject = nullptr;
    bool engineStartPending = false;
    bool runJudgementPending = false;
    bool runEndedNormally = false;
    bool engineStopRequested = false;
    RunSnapshots runSnapshots;
};

#endif
