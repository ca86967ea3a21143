#include "EngineRun.h"

#include "OutputWidget.h"
#include "ProgramFolder.h"
#include "Project.h"
#include "TaskManagerWidget.h"
#include "TerminationSignals.h"

#include <QDebug>
#include <QFileInfo>

#include <csignal>
#include <stdexcept>

namespace {

// A killed engine ends at once; this only bounds the wait for a stuck one.
const int engineEndTimeout = 5000;

// One debug line, written as it stands.
void logDebug(const QString& text)
{
    qDebug().noquote() << text;
}

} // namespace

EngineRun::EngineRun(const WindowSteps& steps)
    : steps(steps)
{
    engineProcess.setProcessChannelMode(QProcess::SeparateChannels);

    connect(&engineProcess, &QProcess::readyRead, this, &EngineRun::readOutput);
    connect(&engineProcess, &QProcess::readyReadStandardError, this, &EngineRun::readErrors);
    connect(&engineProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
            this, &EngineRun::finished);
    // Stop is there exactly while an engine runs, whatever else the panel shows.
    connect(&engineProcess, &QProcess::stateChanged, this, [this](QProcess::ProcessState state) {
        if (OutputWidget* outputWidget = output()) outputWidget->setStopEnabled(state != QProcess::NotRunning);
    });
    connect(&runSnapshots, &RunSnapshots::ready, this, &EngineRun::startAfterSnapshots);
    connect(&runSnapshots, &RunSnapshots::judged, this, &EngineRun::finish);
}

QProcess* EngineRun::process()
{
    return &engineProcess;
}

// The process ends its program when it is destroyed, after the window that
// holds this: its last signals must not reach a half-destroyed window.
void EngineRun::disconnectProcess()
{
    engineProcess.disconnect(this);
}

Project* EngineRun::project() const
{
    return steps.project();
}

OutputWidget* EngineRun::output() const
{
    return steps.outputWidget();
}

bool EngineRun::startingOrRunning() const
{
    return engineStartPending || engineProcess.state() != QProcess::NotRunning;
}

bool EngineRun::openOrStarting() const
{
    return engineProcess.isOpen() || engineStartPending;
}

// A run not yet started or not yet judged ends with its project.
void EngineRun::forget(const Project* closing)
{
    if (closing != engineProject) return;
    if (engineStartPending) abandonStart();
    runSnapshots.cancel();
    runJudgementPending = false;
    engineProject = nullptr;
}

void EngineRun::close()
{
    if (engineStartPending) abandonStart();
    end();
    // Nothing more of the run is read: the program is ending.
    runSnapshots.cancel();
    runJudgementPending = false;
}

void EngineRun::execute()
{
    if (!project()) throw std::logic_error("Error: void MainWindow::executeEngine()\nNo project is open.");

    const QString projectFileName = project()->getProjectFileName();
    // The engine reads both: a FIFO or a folder at either name is named here.
    if (!QFileInfo(projectFileName).isFile())
        output()->writeMissingProjectFileException(QFileInfo(projectFileName).absoluteFilePath());

    TaskManagerWidget* taskManager = project()->getTaskManagerWidget();
    const QString tasksFileName = taskManager ? taskManager->getTasksFileName() : QString();
    if (!QFileInfo(tasksFileName).isFile()) output()->writeMissingTasksFileException(tasksFileName);

    // The engine reads the file its arguments name: it must be the one just saved.
    const QString projectFileRefusal = taskManager->getEngineProjectFileRefusal();
    if (!projectFileRefusal.isEmpty()) output()->writeErrorMessageException(projectFileRefusal);

    // The end of an engine still running belongs to its own run: it is
    // neither taken for this one's nor cut short by it.
    if (isRunning()) output()->writeErrorMessageException(TaskManagerWidget::engineRunningRefusal());

    engineStopRequested = false;
    engineOutputDecoder.reset();
    engineErrorDecoder.reset();
    engineProject = project();
    steps.lockProject(true);

    // A run is judged by what its files hold before and after it, never by
    // moving them: the engine writes where it would without the editor. It
    // starts once any change it makes gives its files another identity (a
    // short wait after a file just written, the window answering); Stop
    // gives the wait up.
    if (!runSnapshots.takeBefore(taskManager->getOutputFileName(), projectFileName)) {
        engineStartPending = true;
        output()->setStopEnabled(true);
        return;
    }
    start();
}

void EngineRun::startAfterSnapshots()
{
    engineStartPending = false;
    if (!project() || project() != engineProject) return;
    try {
        start();
    } catch (const std::logic_error& error) {
        logDebug("void MainWindow::executeEngine() exception:\n" + QString::fromUtf8(error.what()));
        output()->setStopEnabled(false);
        steps.freeTaskManager();
    }
}

// A run stopped, or its project closed, before its engine started.
void EngineRun::abandonStart()
{
    engineStartPending = false;
    runSnapshots.cancel();
    engineProject = nullptr;
    steps.lockProject(false);
    if (output()) output()->setStopEnabled(false);
}

void EngineRun::start()
{
    const QStringList arguments = {project()->getName(), project()->getLocation().absolutePath()};
    if (!startChildProcess(engineProcess, "kyvernengine", arguments)) {
        // Left open, the object would pass for a running engine.
        engineProcess.close();
        runSnapshots.cancel();
        engineProject = nullptr;
        steps.lockProject(false);
        output()->writeErrorMessageException("Error: Cannot start Kyvern Engine process.");
    }
    readOutput();
}

void EngineRun::readOutput()
{
    if (!output()) return;
    const QString text = engineOutputDecoder.decode(engineProcess.readAllStandardOutput());
    if (!text.isEmpty()) output()->writeEngineOutput(text);
}

void EngineRun::readErrors()
{
    if (!output()) return;
    const QString text = engineErrorDecoder.decode(engineProcess.readAllStandardError());
    if (!text.isEmpty()) output()->writeEngineOutput(text);
}

void EngineRun::finished(int exitCode, QProcess::ExitStatus exitStatus)
{
    readOutput();
    readErrors();
    // Nothing is left to stop, whoever ended the engine.
    if (output()) output()->setStopEnabled(false);

    // Closing or exiting deletes the project before the engine is closed,
    // and closing the engine lands here at once. The end of an engine that
    // ran for another project never acts on this one.
    const bool ownRun = project() && project() == engineProject;
    if (!ownRun) {
        if (output() && exitStatus == QProcess::CrashExit && isKilledByEditor(exitCode, exitStatus))
            output()->writeEngineStoppedMessage();
        engineProject = nullptr;
        steps.lockProject(false);
        if (engineProcess.isOpen()) engineProcess.close();
        steps.freeTaskManager();
        return;
    }

    if (exitCode != 0 || exitStatus == QProcess::CrashExit) {
        engineProcess.close();
        steps.freeTaskManager();
        logDebug("Error: void MainWindow::executeViewer() exception: \nKyvern Engine exited with code: "
                 + QString::number(exitCode));
    }
    if (exitStatus == QProcess::CrashExit) {
        logDebug("Error: void MainWindow::executeViewer() \nKyvern Engine has crashed.");
        if (isKilledByEditor(exitCode, exitStatus))
            output()->writeEngineStoppedMessage();
        else
            output()->writeErrorMessage("Error: Kyvern Engine has crashed.");
    } else if (exitCode != 0) {
        output()->writeErrorMessage("Error: Kyvern Engine exited with code " + QString::number(exitCode) + ".");
    } else {
        if (engineProcess.isOpen()) engineProcess.close();
        output()->writeDoneMessage();
    }

    // What the run left is looked at once its end has its line; a long look
    // runs on another thread, and the project stays locked until then.
    runEndedNormally = exitStatus == QProcess::NormalExit;
    runJudgementPending = true;
    if (runSnapshots.lookAfter()) finish();
}

void EngineRun::finish()
{
    runJudgementPending = false;
    engineProject = nullptr;
    if (!project()) return;
    steps.lockProject(false);
    try {
        // However the run ended, what it wrote into the project file is taken
        // in: a later Save must not write the pages of before over it.
        reloadChangedProject();
        // A stopped or crashed engine leaves no result to show, and a program
        // told to end starts no viewer.
        if (runEndedNormally && !TerminationSignals::pending()) openOutput();
    } catch (const std::logic_error& error) {
        logDebug("void MainWindow::executeViewer() exception:\n" + QString::fromUtf8(error.what()));
    }
    steps.freeTaskManager();
}

void EngineRun::reloadChangedProject()
{
    // A change that cannot be told is taken in too: a reload of the same
    // bytes costs an open, a change left out is lost at the next Save.
    if (runSnapshots.projectFileChange() == FileSnapshot::Change::None) return;
    // Re-reading would drop changes that never reached the file and call them saved.
    if (!project()->getSaved()) {
        output()->writeWarningMessage("Warning: Project file " + project()->getProjectFileName()
                                      + " was not reloaded: the project has unsaved changes.");
        return;
    }
    steps.reloadProject();
}

// The viewer shows the document the run wrote, whatever its exit code; never
// an earlier run's as this one's.
void EngineRun::openOutput()
{
    const QString outputFileName = runSnapshots.outputFileName();
    const QFileInfo outputFile(outputFileName);
    if (outputFile.exists() && !outputFile.isFile())
        output()->writeErrorMessageException("Error: Output file " + outputFileName + " is not a regular file.");
    if (!outputFile.isFile()) output()->writeMissingOutputFileException(outputFileName);
    // One line, the one that is true: unchanged; changed, where another
    // program may have changed it too; or not to be told.
    const FileSnapshot::Change change = runSnapshots.outputChange();
    if (change == FileSnapshot::Change::None)
        output()->writeErrorMessageException("Error: Output file " + outputFileName
                                             + " is unchanged by this run.");
    if (change == FileSnapshot::Change::Untold || runSnapshots.wasOutputChanging())
        output()->writeWarningMessage("Warning: Output file " + outputFileName
                                      + " changed just before the run began: whether this run wrote it"
                                        " cannot be told for certain.");

    steps.showOutput(outputFileName);
}

// Stop in the output panel. Each step says what became of the run in its
// place among the run's lines: an engine killed or ended by itself, at its end.
bool EngineRun::stop()
{
    if (engineStartPending) {
        abandonStart();
        steps.freeTaskManager();
        output()->writeEngineStoppedMessage();
        return true;
    }
    if (engineProcess.state() != QProcess::NotRunning) {
        kill();
        return true;
    }
    // What is left is judging the run's end, which ends of itself.
    return runJudgementPending;
}

// Ends a running engine at once; its end is handled, with its line, before this returns.
void EngineRun::end()
{
    // An engine not yet started ends as a stopped one would.
    if (engineStartPending) stop();
    if (!engineProcess.isOpen()) return;
    if (engineProcess.state() != QProcess::NotRunning) kill();
    engineProcess.close();
}

// From the start of a run until its end has been judged.
bool EngineRun::isRunning() const
{
    return engineStartPending || runJudgementPending || engineProcess.state() != QProcess::NotRunning;
}

// The engine is ended first, whatever it is writing: only then is what it had
// written taken in, a pipe's worth at most, and its end handled, so that a new
// run never meets it. An engine that had already ended keeps its own end.
bool EngineRun::kill()
{
    engineStopRequested = true;
    engineProcess.kill();
    return engineProcess.waitForFinished(engineEndTimeout);
}

// An engine that ended by itself in the moment before the editor's kill, a
// crash among them, keeps its own end: a crashed process's exit code is the
// signal that ended it.
bool EngineRun::isKilledByEditor(int exitCode, QProcess::ExitStatus exitStatus) const
{
#ifdef SIGKILL
    const bool killSignal = exitCode == SIGKILL;
#else
    const bool killSignal = true;
    Q_UNUSED(exitCode)
#endif
    return engineStopRequested && exitStatus == QProcess::CrashExit && killSignal;
}
