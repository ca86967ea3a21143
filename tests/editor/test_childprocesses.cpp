/*
 * Drives a MainWindow through runs of the engine, the viewer and the help program as real child
 * processes taken from a program folder, and checks the output panel's lines, the files in the
 * project folder and the processes' states. Each test gets a new temporary folder and engine hold
 * in init(), and cleanup() puts back what tests change: the message handler, FileSnapshot's clock,
 * environment variables set through setEngineMode, and the program folder. How the engine ends is
 * chosen by environment variables it inherits; holdEngine makes it stop until hold->release().
 * Debug messages are gathered in debugLines so tests can check what was logged, and every raise
 * the editor asks for is recorded in raised.
 */
#include "AssistantArguments.h"
#include "FileSnapshot.h"
#include "DataSetWidget.h"
#include "MainWindow.h"
#include "NeuralNetworkWidget.h"
#include "OutputWidget.h"
#include "Project.h"
#include "ProcessWindow.h"
#include "ProgramFolder.h"
#include "StartPageWidget.h"
#include "TaskManagerWidget.h"
#include "TrainingStrategyWidget.h"

#include "ChildFamily.h"
#include "EngineHold.h"
#include "ModalAnswers.h"
#include "OutputPanelProbes.h"
#include "../common/Waits.h"

#include <QtTest>
#include <QComboBox>
#include <QFileDialog>
#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QThread>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QListWidget>
#include <QDomDocument>

#include <atomic>
#include <csignal>
#include <ctime>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Debug messages collected since the last init(); collectDebugLine appends each one, and logged()
// searches them for a text.
QStringList debugLines;
// The handler that was in place before init() installed collectDebugLine; cleanup() reinstalls it,
// and messages of other types are passed on to it meanwhile.
QtMessageHandler previousHandler = nullptr;

// Debug messages are kept and not forwarded; every other type goes on to the earlier handler, when
// there is one, so warnings and failures still show as usual.
void collectDebugLine(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg) debugLines << message;
    if (previousHandler && type != QtDebugMsg) previousHandler(type, context, message);
}

// Process ids the editor asked to raise, in order; filled by the raiser set in initTestCase and
// emptied in init(). An empty list means no window was raised.
QList<qint64> raised;

// The folder of the built engine, viewer and help program, from KYVERN_BIN_DIR; initTestCase fails
// early if any of the three is not executable there.
const QString binFolder = QStringLiteral(KYVERN_BIN_DIR);

// The component element of the task document and the component's name.
struct Task
{
    // The element name of the task in the tasks document, as writeTasks writes it, e.g.
    // DataSetTask.
    QString element;
    // The component as the running line names it: "Running Data set task: Report data set..." and
    // the engine's "Task: Data set: Report data set".
    QString component;
    QString name;
};

// The tasks the tests run; the name is also the text of the task's item in the task manager's
// tree.
const Task performTraining = {"TrainingStrategyTask", "Training strategy", "Perform training"};
const Task reportDataSet = {"DataSetTask", "Data set", "Report data set"};
const Task splitInstances = {"DataSetTask", "Data set", "Split instances"};
const Task calculateStatistics = {"DataSetTask", "Data set", "Calculate data statistics"};

}

// At global scope, where this macro must stand, so that engineEnds_data can hold a Task in a QTest
// column.
Q_DECLARE_METATYPE(Task)

namespace {

// While it lives, the programs started inherit SIGTERM ignored, as under
// nohup: asked to end, they go on.
class TermIgnored
{
public:
    // Sets SIGTERM to be ignored in this process and keeps the earlier action in previous; an
    // ignored disposition survives exec, so every child started meanwhile goes on when asked to
    // end.
    TermIgnored()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGTERM, &ignore, &previous);
    }
    // Restores the earlier action; children already started keep ignoring SIGTERM.
    ~TermIgnored() { ::sigaction(SIGTERM, &previous, nullptr); }
    // Not copyable: a copy would restore the earlier action a second time, at its own destruction.
    TermIgnored(const TermIgnored&) = delete;
    TermIgnored& operator=(const TermIgnored&) = delete;

private:
    // The action that was in place before the constructor, restored by the destructor.
    struct sigaction previous {};
};

// Another program that keeps rewriting a byte of the file, the same file,
// until it is destroyed: the file's identity never settles.
class Rewriter
{
public:
    // Opens the existing file for writing only, without creating or truncating it, and with
    // close-on-exec so children do not inherit it; if the open fails, no thread starts and
    // isWriting() stays false.
    explicit Rewriter(const QString& fileName)
        : fd(::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_CLOEXEC))
    {
        if (fd < 0) return;
        // Writes a byte that changes each time at offset 0 as fast as it can, yielding between
        // writes: the file's time and contents keep moving while its size stays the same.
        thread = std::thread([this] {
            for (char byte = 0; !stopped; ++byte) {
                // Only completed one-byte writes count; changingOutputJudgesTheRun waits for the
                // first before it starts the run.
                if (::pwrite(fd, &byte, 1, 0) == 1) ++writes;
                std::this_thread::yield();
            }
        });
    }
    // stopped is set before the join so the loop ends; the descriptor is closed only once the
    // thread can no longer write to it.
    ~Rewriter()
    {
        stopped = true;
        if (thread.joinable()) thread.join();
        if (fd >= 0) ::close(fd);
    }
    bool isWriting() const { return writes > 0; }

private:
    const int fd;
    // Atomic because the writing thread reads it while the test's thread sets it.
    std::atomic_bool stopped {false};
    std::atomic_int writes {0};
    std::thread thread;
};

}

// Each test slot starts with init() and ends with cleanup(); the helpers before the slots do what
// the task manager and the user would do to a window, one step at a time.
class TestChildProcesses : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    // New in each init(); its sign file name is what holdEngine gives the engine, and release()
    // lets a held engine go on.
    std::unique_ptr<EngineHold> hold;
    // Names of the variables setEngineMode set in this test, all unset in cleanup() so the next
    // test's engine starts without them.
    QStringList environment;
    // The program folder of a wrapper engine, when a test uses one.
    std::unique_ptr<QTemporaryDir> programs;

    // A new function regression project named name in the test folder. One line is written and the
    // whole output cleared, and the deferred deletions posted by then are handled, so that
    // lineTexts, which reads the panel's child buttons, starts from none.
    std::unique_ptr<MainWindow> windowWithProject(const QString& name = "work")
    {
        auto window = std::make_unique<MainWindow>();
        window->setNewProject(name, folder->path(), "FunctionRegression");
        window->getOutputWidget()->writeInformationMessage("Done!");
        window->getOutputWidget()->cleanAllOutput();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window;
    }

    // True when any debug line collected since init() contains text; tests pass the start of a
    // logged message, e.g. "void MainWindow::executeViewer() exception:".
    static bool logged(const QString& text)
    {
        for (const QString& line : debugLines)
            if (line.contains(text)) return true;
        return false;
    }

    // The variable is inherited by every child started afterwards, so it must be set before the
    // run it is meant for; it is recorded so cleanup() unsets it.
    void setEngineMode(const char* variable, const QByteArray& value = "1")
    {
        qputenv(variable, value);
        environment << variable;
    }

    // The engine of the next run stops after its task line (or after its
    // output, with KYVERNENGINE_STANDIN_WAIT_FILE_AFTER_OUTPUT) until
    // hold->release(); one never released runs until something ends it.
    void holdEngine(const char* variable = "KYVERNENGINE_STANDIN_WAIT_FILE")
    {
        // The value is the hold's sign file name, encoded for the file system, in the variable
        // that chooses where the engine stops.
        setEngineMode(variable, QFile::encodeName(hold->sign()));
    }

    // The held engine has reached its stop: it runs and goes no further.
    void waitUntilHeld(MainWindow& window)
    {
        // Waits for the engine's waiting line in the engine tab, so the test acts only once the
        // engine has reached its stop and goes no further.
        WAIT_UNTIL(engineText(window).contains(hold->waitingLine()), "the engine's line " + hold->waitingLine());
    }

    // Replaces the task manager's tasks document with one naming only this task; reportDataSet,
    // for one, gives a DataSetTask element holding "Report data set". A failed open fails the test
    // and writes nothing.
    static void writeTasks(Project* project, const Task& task)
    {
        QFile file(project->getTaskManagerWidget()->getTasksFileName());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version='1.0'?>\n<KyvernDesignerTasks>\n <" + task.element.toUtf8() + ">"
                   + task.name.toUtf8() + "</" + task.element.toUtf8() + ">\n</KyvernDesignerTasks>\n");
    }

    // What the task manager does for a run, up to the start of the engine.
    static void startRun(MainWindow& window, const Task& task)
    {
        Project* project = window.getProject();
        TaskManagerWidget* taskManager = project->getTaskManagerWidget();
        // Name and document come before the engine starts, and the task manager is disabled so
        // that only the run's end enables it again, which waitForEnd waits for.
        taskManager->setTaskName(task.name);
        writeTasks(project, task);
        taskManager->setEnabled(false);
        // Writes the running line every expected list begins with, e.g. "Running Data set task:
        // Report data set...".
        window.getOutputWidget()->writeRunningTaskMessage(task.component, task.name);
        window.getOutputWidget()->showEngineOutput();
        // executeEngine may throw std::logic_error, which startRun lets through;
        // startWhileAnEngineRunsIsRefused checks for it.
        window.executeEngine();
    }

    static void waitForEnd(MainWindow& window)
    {
        // Both waits are needed: the process can be NotRunning before the window has handled its
        // end and enabled the task manager. A window left with no project counts as ended.
        QProcess* engine = window.getEngineProcess();
        WAIT_UNTIL(engine->state() == QProcess::NotRunning, "the engine's end");
        WAIT_UNTIL(!window.getProject() || window.getProject()->getTaskManagerWidget()->isEnabled(),
                   "the task manager enabled after the run");
    }

    // The project in memory says "before", its file on disc "after": only a
    // reload brings "after" in.
    static void divergeFromTheFile(Project* project)
    {
        // The file gets "after", then the project in memory goes back to "before", so the
        // description after a run tells whether the file was read back in.
        project->setDescription("after");
        project->writeKVP();
        project->setDescription("before");
    }

    // The files there now were changed long ago, as far as a run can tell:
    // none had just changed when it began.
    static void clockAnHourOn()
    {
        // FileSnapshot's clock is replaced by one an hour ahead, in nanoseconds since the epoch;
        // at second 1000 it reads (1000 + 3600) * 10^9 plus the nanoseconds, so files written just
        // now look an hour old.
        FileSnapshot::setClockForTesting([] {
            struct timespec now {};
            ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
            return (qint64(now.tv_sec) + 3600) * 1000000000 + now.tv_nsec;
        });
    }

private slots:
    void initTestCase()
    {
        // The editor's resources are registered as in the program; windows the tests close must
        // not end the application.
        Q_INIT_RESOURCE(editor);
        QApplication::setQuitOnLastWindowClosed(false);
        // Fails at once when one of the three programs the tests start is not built.
        for (const char* program : {"kyvernengine", "kyvernviewer", "kyvernassistant"})
            QVERIFY2(QFileInfo(binFolder + "/" + program).isExecutable(), program);
        setProgramFolder(binFolder);
        // The raiser set here only records the process id, which tests compare with the ids of the
        // processes started.
        setProcessWindowRaiser([](qint64 pid) { raised << pid; });
    }

    void cleanupTestCase()
    {
        // The program folder and the raiser go back to the editor's own.
        setProgramFolder(QString());
        resetProcessWindowRaiser();
    }

    void init()
    {
        // A new folder and hold for each test, so no file or sign is left from the one before.
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        hold = std::make_unique<EngineHold>();
        debugLines.clear();
        raised.clear();
        // Installed per test; previousHandler is what cleanup() reinstalls.
        previousHandler = qInstallMessageHandler(collectDebugLine);
    }

    void cleanup()
    {
        // Processes started for this test's folder that are still there are ended before the
        // folder goes away.
        ChildFamily::killLeft(folder->path());
        qInstallMessageHandler(previousHandler);
        // An empty function puts FileSnapshot back on its own clock after clockAnHourOn or a fixed
        // clock.
        FileSnapshot::setClockForTesting({});
        for (const QString& variable : environment) qunsetenv(qPrintable(variable));
        environment.clear();
        // Tests point the program folder at empty or wrapper folders; it goes back to binFolder
        // before programs, which it may name, is removed.
        setProgramFolder(binFolder);
        programs.reset();
    }

    void assistantArguments()
    {
        // The help program gets its collection file and remote control, and nothing else.
        QCOMPARE(getAssistantArguments(),
                 QStringList({"-collectionFile", "kyvernassistant.qhc", "-enableRemoteControl"}));
    }

    // Each tab index is paired with the page command the help program echoes; without a project,
    // tab 0 gives the index page too.
    void helpPageFollowsTheTab_data()
    {
        QTest::addColumn<bool>("withProject");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("no project") << false << 0 << QByteArray("setSource ./index.html\n");
        QTest::newRow("start page") << true << 0 << QByteArray("setSource ./index.html\n");
        QTest::newRow("data set") << true << 1 << QByteArray("setSource ./dataset.html\n");
        QTest::newRow("neural network") << true << 2 << QByteArray("setSource ./neuralnetwork.html\n");
        QTest::newRow("performance functional") << true << 3 << QByteArray("setSource ./performancefunctional.html\n");
        QTest::newRow("training strategy") << true << 4 << QByteArray("setSource ./trainingstrategy.html\n");
    }

    void helpPageFollowsTheTab()
    {
        QFETCH(bool, withProject);
        QFETCH(int, tab);
        QFETCH(QByteArray, command);
        auto window = withProject ? windowWithProject() : std::make_unique<MainWindow>();
        window->getTabWidget()->setCurrentIndex(tab);

        // The action starts the help program from the program folder and asks once for its window
        // to be raised.
        window->findChild<QAction*>("actionKyvernAssistant")->trigger();
        QProcess* assistant = window->getAssistantProcess();
        QCOMPARE(assistant->state(), QProcess::Running);
        QCOMPARE(assistant->program(), binFolder + "/kyvernassistant");
        QCOMPARE(assistant->arguments(), getAssistantArguments());
        QCOMPARE(raised, QList<qint64>({assistant->processId()}));

        // The stand-in echoes each page command it understood.
        WAIT_UNTIL(assistant->canReadLine(), "the help program's line");
        // readLine keeps the newline, and so do the expected commands.
        QCOMPARE(assistant->readLine(), command);
    }

    // A second press reuses the running help program: the same pid, raised twice, and one page
    // command for each tab shown.
    void helpProgramIsReused()
    {
        auto window = windowWithProject();
        QProcess* assistant = window->getAssistantProcess();
        window->getTabWidget()->setCurrentIndex(0);
        window->on_actionKyvernAssistant_triggered();
        const qint64 pid = assistant->processId();
        window->getTabWidget()->setCurrentIndex(2);
        window->on_actionKyvernAssistant_triggered();
        QCOMPARE(assistant->processId(), pid);
        QCOMPARE(raised, QList<qint64>({pid, pid}));

        QByteArray echoed;
        // Reads until two lines have come, since they may arrive in separate chunks.
        WAIT_UNTIL((echoed += assistant->readAllStandardOutput()).count('\n') == 2, "the help program's two lines");
        QCOMPARE(echoed, QByteArray("setSource ./index.html\nsetSource ./neuralnetwork.html\n"));
    }

    // Programs are taken from the program folder only, never from PATH.
    void startFailures_data()
    {
        // program selects which start is tried: 0 the help program, 1 the viewer, 2 the engine;
        // debug is the start of the message logged before the line, empty where none is checked.
        QTest::addColumn<int>("program");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("debug");
        QTest::newRow("help program") << 0 << "Error: Cannot start Kyvern Assistant."
                                      << "void MainWindow::on_actionKyvernAssistant_triggered() exception:\n";
        QTest::newRow("viewer by button") << 1 << "Error: Cannot start Kyvern Viewer process."
                                          << "void MainWindow::executeViewerByButton() exception:\n";
        QTest::newRow("engine") << 2 << "Error: Cannot start Kyvern Engine process." << QString();
    }

    void startFailures()
    {
        QFETCH(int, program);
        QFETCH(QString, line);
        QFETCH(QString, debug);
        auto window = windowWithProject();
        QTemporaryDir empty;
        // An empty program folder while binFolder is first in PATH: a start that looked in PATH
        // would find the program, so the error line shows PATH is not used.
        setProgramFolder(empty.path());
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", binFolder.toUtf8() + ":" + path);

        if (program == 0) {
            window->on_actionKyvernAssistant_triggered();
        } else if (program == 1) {
            window->on_actionKyvernViewer_triggered();
        } else {
            writeTasks(window->getProject(), reportDataSet);
            // The project was just written: past its tick, the start is tried at once.
            clockAnHourOn();
            // The engine's failed start comes back as a std::logic_error from executeEngine, with
            // no log line checked.
            QVERIFY_EXCEPTION_THROWN(window->executeEngine(), std::logic_error);
        }
        // PATH goes back before any check, so a failing check cannot leave it changed.
        qputenv("PATH", path);

        QCOMPARE(lineTexts(*window), QStringList({line}));
        if (!debug.isEmpty()) QVERIFY(logged(debug + line));
        // A program that could not start asks for no raise.
        QVERIFY(raised.isEmpty());
    }

    void missingFilesStopTheEngineStart_data()
    {
        QTest::addColumn<bool>("projectFile");
        QTest::addColumn<QString>("kind");
        QTest::newRow("project file") << false << "Project";
        QTest::newRow("task document") << true << "Tasks";
    }

    void missingFilesStopTheEngineStart()
    {
        QFETCH(bool, projectFile);
        QFETCH(QString, kind);
        auto window = windowWithProject();
        Project* project = window->getProject();
        // With the project file kept, the tasks document is the one missing, since
        // windowWithProject writes none; otherwise the project file is removed.
        if (projectFile) QVERIFY(QFile::exists(project->getProjectFileName()));
        else QVERIFY(QFile::remove(project->getProjectFileName()));

        QVERIFY_EXCEPTION_THROWN(window->executeEngine(), std::logic_error);
        const QString path = projectFile ? project->getTaskManagerWidget()->getTasksFileName()
                                         : project->getProjectFileName();
        QCOMPARE(lineTexts(*window), QStringList({"Error: " + kind + " file " + path + " does not exist."}));
        // A start refused for a missing file never opens the engine process.
        QVERIFY(!window->getEngineProcess()->isOpen());
    }

    // Name and folder go to the engine as two arguments, blanks and all.
    void engineArguments()
    {
        // A project name and a folder that both hold a blank.
        QVERIFY(QDir(folder->path()).mkdir("my projects"));
        auto window = std::make_unique<MainWindow>();
        window->setNewProject("two words", folder->path() + "/my projects", "FunctionRegression");
        startRun(*window, reportDataSet);
        QProcess* engine = window->getEngineProcess();
        // Any state but NotRunning counts, so a process still starting is accepted.
        WAIT_UNTIL(engine->state() != QProcess::NotRunning, "the engine's start");
        QCOMPARE(engine->program(), binFolder + "/kyvernengine");
        // Two arguments, neither split at the blank, and the folder as an absolute path.
        QCOMPARE(engine->arguments(), QStringList({"two words", QDir(folder->path()).absoluteFilePath("my projects")}));
        waitForEnd(*window);
        QVERIFY(lineTexts(*window).contains("Done!"));
    }

    // A minimal output document standing for an earlier run's; tests compare files with these
    // exact bytes.
    static const QByteArray& earlierOutput()
    {
        static const QByteArray bytes("<?xml version='1.0'?>\n<KyvernDesignerOutput/>\n");
        return bytes;
    }

    // Truncates and writes all bytes; a short write fails the test.
    static void writeFile(const QString& fileName, const QByteArray& bytes)
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

    // An output document from an earlier run.
    static void leaveStaleOutput(Project* project)
    {
        // The clock moves an hour on afterwards, so the document counts as changed long before the
        // run begins.
        writeFile(project->getTaskManagerWidget()->getOutputFileName(), earlierOutput());
        clockAnHourOn();
    }

    // The names in a folder, hidden ones and links among them.
    static QStringList namesIn(const QString& path)
    {
        // Every entry, hidden files, links and special files included, sorted by name so two
        // listings compare.
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                    QDir::Name);
    }

    // Makes the engine of the next runs a shell script that runs the given
    // commands ($1 the project name, $2 its folder) and then the stand-in;
    // the real viewer stands beside it.
    void useWrapperEngine(const QByteArray& commands)
    {
        // The folder is kept in programs until cleanup(), which points the program folder back at
        // binFolder first.
        programs = std::make_unique<QTemporaryDir>();
        QVERIFY(programs->isValid());
        const QString script = programs->filePath("kyvernengine");
        // The script runs the given commands, then exec replaces the shell with the built engine,
        // so the editor's process becomes the engine with the same arguments.
        writeFile(script, "#!/bin/sh\n" + commands + "\nexec '" + QFile::encodeName(binFolder)
                              + "/kyvernengine' \"$@\"\n");
        // Owner-only read, write and execute: the program folder needs an executable named
        // kyvernengine.
        QVERIFY(QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // A link to the built viewer, so runs through this folder still start a viewer.
        QVERIFY(QFile::link(binFolder + "/kyvernviewer", programs->filePath("kyvernviewer")));
        setProgramFolder(programs->path());
    }

    // A file of the user's beside the output document, under the name an
    // earlier build of the editor set documents aside with, is never moved,
    // removed or taken for a document, however a run ends; what stands at
    // the output's name is what the engine left there.
    void userFileBesideTheOutputIsLeftAlone_data()
    {
        // end: how the run ends, or which start of the viewer is checked; earlier: whether an
        // earlier output document stands there first.
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("earlier");
        for (const char* end : {"run", "stop", "viewer", "viewer during a run"}) {
            QTest::addRow("%s, earlier document", end) << QString(end) << true;
            QTest::addRow("%s, no document", end) << QString(end) << false;
        }
    }

    void userFileBesideTheOutputIsLeftAlone()
    {
        QFETCH(QString, end);
        QFETCH(bool, earlier);
        auto window = windowWithProject();
        Project* project = window->getProject();
        const QString outputFileName = project->getTaskManagerWidget()->getOutputFileName();
        // A hidden file with the output suffix beside the project; its bytes must still be "my
        // notes" at the end.
        const QString notes = folder->filePath(".earlier-work.kvo");
        writeFile(notes, "my notes");
        if (earlier) leaveStaleOutput(project);
        // The listing before anything runs; the names a run adds are appended, and the whole is
        // compared with the folder at the end.
        QStringList names = namesIn(folder->path());
        QStringList lines;

        if (end == "viewer") {
            window->on_actionKyvernViewer_triggered();
            // The viewer is given the document only when one exists; with none it starts with no
            // argument.
            QCOMPARE(window->getViewerProcess()->arguments(), earlier ? QStringList({outputFileName}) : QStringList());
        } else {
            // Every end but "run" needs the engine held, so it can be stopped or a viewer started
            // during the run.
            if (end != "run") holdEngine();
            startRun(*window, reportDataSet);
            lines << "Running Data set task: Report data set...";
            if (end != "run") waitUntilHeld(*window);
            if (end == "viewer during a run") {
                window->on_actionKyvernViewer_triggered();
                QCOMPARE(window->getViewerProcess()->arguments(),
                         earlier ? QStringList({outputFileName}) : QStringList());
            }
            if (end == "run") {
                lines << "Done!";
            } else {
                QTest::mouseClick(stopButton(*window), Qt::LeftButton);
                lines << "The engine process has been closed by the user.";
            }
            waitForEnd(*window);
            // Any run writes the tasks document, work.kvt, however it ends.
            names << "work.kvt";
        }

        QCOMPARE(lineTexts(*window), lines);
        QCOMPARE(readAll(notes), QByteArray("my notes"));
        if (end == "run") {
            QVERIFY(readAll(outputFileName).contains("Stand-in engine"));
            names << "work.kvo";
        } else {
            // A stopped run leaves the earlier document as it was, or none at all.
            QCOMPARE(QFileInfo::exists(outputFileName), earlier);
            if (earlier) QCOMPARE(readAll(outputFileName), earlierOutput());
        }
        // The earlier document already put work.kvo in the listing, and a run adds it again.
        names.removeDuplicates();
        names.sort();
        QCOMPARE(namesIn(folder->path()), names);
    }

    // Two editors on one project: the first one's engine has written its
    // document and goes on, the second one's run ends, then the first is
    // stopped. The document at the name is the last one written, and no line
    // names a file that does not exist.
    void twoEditorsOnOneProject()
    {
        auto first = windowWithProject();
        const QString outputFileName = first->getProject()->getTaskManagerWidget()->getOutputFileName();
        leaveStaleOutput(first->getProject());
        const QString notes = folder->filePath(".earlier-work.kvo");
        writeFile(notes, "my notes");
        MainWindow second;
        // The second window opens the same project file, so both share the folder and the output
        // document's name.
        second.setExistingProject(first->getProject()->getProjectFileName());
        QVERIFY(second.getProject());
        second.getOutputWidget()->cleanAllOutput();

        // The first engine stops only after writing its document; the variable is unset before the
        // second run, so that engine runs to its end.
        holdEngine("KYVERNENGINE_STANDIN_WAIT_FILE_AFTER_OUTPUT");
        startRun(*first, reportDataSet);
        waitUntilHeld(*first);
        QVERIFY(readAll(outputFileName).contains("Title=\"Report data set\""));
        qunsetenv("KYVERNENGINE_STANDIN_WAIT_FILE_AFTER_OUTPUT");

        startRun(second, calculateStatistics);
        waitForEnd(second);
        QCOMPARE(lineTexts(second), QStringList({"Running Data set task: Calculate data statistics...", "Done!"}));
        // The second run's viewer is given the shared document's name.
        QCOMPARE(second.getViewerProcess()->arguments(), QStringList({outputFileName}));

        QTest::mouseClick(stopButton(*first), Qt::LeftButton);
        waitForEnd(*first);
        QCOMPARE(lineTexts(*first), QStringList({"Running Data set task: Report data set...",
                                                 "The engine process has been closed by the user."}));
        // Stopping the first run neither restores nor removes what the second wrote.
        QVERIFY(readAll(outputFileName).contains("Title=\"Calculate data statistics\""));
        QCOMPARE(readAll(notes), QByteArray("my notes"));
        // Only the notes and the project's three files are left in the folder: nothing set aside
        // or temporary.
        QCOMPARE(namesIn(folder->path()), QStringList({".earlier-work.kvo", "work.kvo", "work.kvp", "work.kvt"}));
    }

    // The engine writes its document where it would without the editor:
    // through a link to its target, and over a private document keeping its mode.
    void outputWrittenWhereItStands_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::newRow("linked to a shared document") << true;
        QTest::newRow("private document") << false;
    }

    void outputWrittenWhereItStands()
    {
        QFETCH(bool, linked);
        auto window = windowWithProject();
        const QString outputFileName = window->getProject()->getTaskManagerWidget()->getOutputFileName();
        QTemporaryDir shared;
        // The linked row writes the earlier document in another folder, and the output name
        // becomes a link to it.
        const QString target = linked ? shared.filePath("out.kvo") : outputFileName;
        writeFile(target, earlierOutput());
        clockAnHourOn();
        // The link holds a relative path, as a user might make it; QFile::symLinkTarget gives it
        // back absolute, which is what target is.
        const QByteArray relativeTarget = QFile::encodeName(QDir(folder->path()).relativeFilePath(target));
        if (linked) QCOMPARE(::symlink(relativeTarget.constData(), QFile::encodeName(outputFileName).constData()), 0);
        else QCOMPARE(::chmod(QFile::encodeName(outputFileName).constData(), 0600), 0);

        startRun(*window, reportDataSet);
        waitForEnd(*window);

        QCOMPARE(lineTexts(*window), QStringList({"Running Data set task: Report data set...", "Done!"}));
        QCOMPARE(window->getViewerProcess()->arguments(), QStringList({outputFileName}));
        QVERIFY(readAll(target).contains("Stand-in engine"));
        struct stat status {};
        // lstat looks at the name itself, not through a link: a link must still be one, and a
        // regular file must keep mode 0600.
        QCOMPARE(::lstat(QFile::encodeName(outputFileName).constData(), &status), 0);
        if (linked) {
            QVERIFY(S_ISLNK(status.st_mode));
            QCOMPARE(QFile::encodeName(QFile::symLinkTarget(outputFileName)), QFile::encodeName(target));
        } else {
            QVERIFY(S_ISREG(status.st_mode));
            QCOMPARE(int(status.st_mode & 07777), 0600);
        }
    }

    // A document rewritten in place with as many bytes and the same whole
    // second, as on a file system of coarse times, is still the run's.
    void outputRewrittenInPlaceIsTheRuns()
    {
        auto window = windowWithProject();
        const QString outputFileName = window->getProject()->getTaskManagerWidget()->getOutputFileName();
        leaveStaleOutput(window->getProject());
        // A whole second an hour back, matching the clock clockAnHourOn sets.
        const qint64 second = QDateTime::currentSecsSinceEpoch() - 3600;
        {
            QFile file(outputFileName);
            // Append mode, so nothing is truncated: only the modification time is set back to that
            // second.
            QVERIFY(file.open(QIODevice::Append));
            QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(second), QFileDevice::FileModificationTime));
        }
        // Single quotes swapped for double quotes: the same length with different bytes, so size
        // and time cannot tell the two apart.
        QByteArray rewritten = earlierOutput();
        rewritten.replace("'1.0'", "\"1.0\"");
        QCOMPARE(rewritten.size(), earlierOutput().size());
        const QString replacement = folder->filePath("replacement");
        writeFile(replacement, rewritten);
        // The wrapper writes the new bytes over the document at "$2/$1.kvo" and sets its
        // modification time back to the same second with touch; the engine itself then writes no
        // document.
        useWrapperEngine("cat '" + QFile::encodeName(replacement) + "' > \"$2/$1.kvo\" && touch -m -d @"
                         + QByteArray::number(second) + " \"$2/$1.kvo\"");
        setEngineMode("KYVERNENGINE_STANDIN_NO_OUTPUT");

        startRun(*window, reportDataSet);
        waitForEnd(*window);
        QCOMPARE(lineTexts(*window), QStringList({"Running Data set task: Report data set...", "Done!"}));
        QCOMPARE(readAll(outputFileName), rewritten);
        // The document's time is still the whole second set before the run.
        QCOMPARE(QFileInfo(outputFileName).lastModified().toSecsSinceEpoch(), second);
        QCOMPARE(window->getViewerProcess()->arguments(), QStringList({outputFileName}));
    }

    // However a run ends, a project file the engine changed is read back
    // in, so that the next edit and Save keep the engine's change.
    void engineChangeOfTheProjectIsKept_data()
    {
        // mode: the variable that chooses the engine's end, empty for a stop by the user; viewer:
        // whether a viewer runs after it.
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("viewer");
        QTest::newRow("exit code 3") << QByteArray("KYVERNENGINE_STANDIN_EXIT_CODE")
                                     << "Error: Kyvern Engine exited with code 3." << true;
        QTest::newRow("crash") << QByteArray("KYVERNENGINE_STANDIN_CRASH") << "Error: Kyvern Engine has crashed."
                               << false;
        QTest::newRow("stop") << QByteArray() << "The engine process has been closed by the user." << false;
        QTest::newRow("success") << QByteArray("KYVERNENGINE_STANDIN_EXIT_CODE") << "Done!" << true;
    }

    void engineChangeOfTheProjectIsKept()
    {
        QFETCH(QByteArray, mode);
        QFETCH(QString, line);
        QFETCH(bool, viewer);
        // The engine's version of the project is made in another folder: the same name, saved with
        // the description "by the engine".
        QTemporaryDir other;
        {
            MainWindow writer;
            writer.setNewProject("work", other.path(), "FunctionRegression");
            writer.getProject()->setDescription("by the engine");
            writer.getProject()->setSaved(false);
            QVERIFY(writer.saveProjectFile());
        }
        // Before the engine itself starts, the wrapper copies that file over the run's project
        // file.
        useWrapperEngine("cp '" + QFile::encodeName(other.filePath("work.kvp")) + "' \"$2/$1.kvp\"");
        if (mode.isEmpty()) holdEngine();
        else setEngineMode(mode, line == "Done!" ? "0" : "3");
        auto window = windowWithProject();
        Project* project = window->getProject();
        const QString fileName = project->getProjectFileName();

        startRun(*window, reportDataSet);
        if (mode.isEmpty()) {
            waitUntilHeld(*window);
            QTest::mouseClick(stopButton(*window), Qt::LeftButton);
        }
        waitForEnd(*window);

        QCOMPARE(lineTexts(*window), QStringList({"Running Data set task: Report data set...", line}));
        QCOMPARE(window->getViewerProcess()->state() == QProcess::Running, viewer);
        // Read back in: the engine's description, marked saved, and the title without the unsaved
        // mark.
        QCOMPARE(project->getDescription(), QString("by the engine"));
        QVERIFY(project->getSaved());
        QCOMPARE(window->windowTitle(), QString("work - Kyvern Designer - Editor"));

        // A later edit and Save must keep the engine's description as well: the reopened file has
        // both.
        auto* scaling = project->getNeuralNetworkWidget()->findChild<QComboBox*>("scalingMethodComboBox");
        window->on_actionNeuralNetwork_triggered();
        // Index 0 first, so one Down key gives index 1, what the reopened page must show.
        scaling->setCurrentIndex(0);
        QTest::keyClick(scaling, Qt::Key_Down);
        QVERIFY(!project->getSaved());
        window->findChild<QAction*>("actionSaveProject")->trigger();
        QVERIFY(project->getSaved());

        MainWindow opened;
        opened.setExistingProject(fileName);
        QVERIFY(opened.getProject());
        QCOMPARE(opened.getProject()->getDescription(), QString("by the engine"));
        QCOMPARE(opened.getProject()->getNeuralNetworkWidget()->findChild<QComboBox*>("scalingMethodComboBox")
                     ->currentIndex(),
                 1);
    }

    // Lines after the running line; %1 stands for the output document's path.
    void engineEnds_data()
    {
        // lines: those after the running line, %1 for the output path; reloaded: whether the
        // project shows the file's "after"; viewer: whether a viewer runs; debug: a logged text
        // that must appear.
        QTest::addColumn<Task>("task");
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("reloaded");
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<QString>("debug");

        const QStringList done = {"Done!"};
        const QStringList missing = {"Done!", "Error: Output file %1 does not exist."};
        // The logged prefix, completed by the exit code in the rows that use it.
        const QString exited = "Error: void MainWindow::executeViewer() exception: \nKyvern Engine exited with code: ";
        QTest::newRow("training reloads") << performTraining << QByteArray() << false << done << true << true
                                          << QString();
        QTest::newRow("report keeps the pages") << reportDataSet << QByteArray() << false << done << false << true
                                                << QString();
        QTest::newRow("new document replaces a stale one")
            << reportDataSet << QByteArray() << true << done << false << true << QString();
        // The engine's own document is shown whatever its exit code, and the
        // project file it wrote is read back in.
        QTest::newRow("exit code 3 with a stale document")
            << splitInstances << QByteArray("KYVERNENGINE_STANDIN_EXIT_CODE") << true
            << QStringList({"Error: Kyvern Engine exited with code 3."}) << true << true << exited + "3";
        // mode may join two variables with a comma; engineEnds splits it.
        QTest::newRow("exit code 3 without an output document")
            << reportDataSet << QByteArray("KYVERNENGINE_STANDIN_EXIT_CODE,KYVERNENGINE_STANDIN_NO_OUTPUT") << false
            << QStringList({"Error: Kyvern Engine exited with code 3.", "Error: Output file %1 does not exist."})
            << false << false << exited + "3";
        QTest::newRow("no output document")
            << reportDataSet << QByteArray("KYVERNENGINE_STANDIN_NO_OUTPUT") << false << missing << false << false
            << "void MainWindow::executeViewer() exception:\nError: Output file ";
        // The file there is the earlier run's: no viewer shows it as this one's.
        QTest::newRow("only a stale output document")
            << reportDataSet << QByteArray("KYVERNENGINE_STANDIN_NO_OUTPUT") << true
            << QStringList({"Done!", "Error: Output file %1 is unchanged by this run."}) << false << false
            << "void MainWindow::executeViewer() exception:\nError: Output file ";
        QTest::newRow("crash") << performTraining << QByteArray("KYVERNENGINE_STANDIN_CRASH") << false
                               << QStringList({"Error: Kyvern Engine has crashed."}) << false << false
                               << "Error: void MainWindow::executeViewer() \nKyvern Engine has crashed.";
    }

    void engineEnds()
    {
        QFETCH(Task, task);
        QFETCH(QByteArray, mode);
        QFETCH(bool, stale);
        QFETCH(QStringList, lines);
        QFETCH(bool, reloaded);
        QFETCH(bool, viewer);
        QFETCH(QString, debug);
        for (const QByteArray& variable : mode.split(','))
            if (!variable.isEmpty()) setEngineMode(variable, variable.endsWith("EXIT_CODE") ? "3" : "1");

        auto window = windowWithProject();
        Project* project = window->getProject();
        divergeFromTheFile(project);
        if (stale) leaveStaleOutput(project);
        // The neural network page is shown, so the run can be checked to leave the current tab
        // alone.
        window->on_actionNeuralNetwork_triggered();
        QWidget* shown = window->getTabWidget()->currentWidget();

        startRun(*window, task);
        waitForEnd(*window);

        // The engine tab's task line shows the engine ran the task given.
        WAIT_UNTIL(engineText(*window).contains("Task: " + task.component + ": " + task.name), "the engine's task line");
        const QString outputFileName = project->getTaskManagerWidget()->getOutputFileName();
        lines.replaceInStrings("%1", outputFileName);
        lines.prepend("Running " + task.component + " task: " + task.name + "...");
        QCOMPARE(lineTexts(*window), lines);
        // Rows that reload show the file's "after"; the others keep the "before" that
        // divergeFromTheFile left in memory.
        QCOMPARE(project->getDescription(), QString(reloaded ? "after" : "before"));
        QCOMPARE(window->getTabWidget()->currentWidget(), shown);
        // The tabs stay as they were: start page first, five in all, the data set page second.
        QCOMPARE(window->getTabWidget()->indexOf(window->getStartPageWidget()), 0);
        QCOMPARE(window->getTabWidget()->count(), 5);
        QCOMPARE(window->getTabWidget()->widget(1), static_cast<QWidget*>(project->getDataSetWidget()));
        QVERIFY(project->getTaskManagerWidget()->isEnabled());
        QVERIFY(project->getNeuralNetworkWidget()->isEnabled());
        // Stop is disabled once the run is over.
        QVERIFY(!window->getOutputWidget()->findChild<QPushButton*>("stopPushButton")->isEnabled());
        QVERIFY(!window->getEngineProcess()->isOpen());
        if (!debug.isEmpty()) QVERIFY2(logged(debug), qPrintable(debugLines.join('|')));

        QProcess* viewerProcess = window->getViewerProcess();
        QCOMPARE(viewerProcess->state() == QProcess::Running, viewer);
        if (viewer) {
            QCOMPARE(viewerProcess->program(), binFolder + "/kyvernviewer");
            QCOMPARE(viewerProcess->arguments(), QStringList({outputFileName}));
            // The viewer, and only it, was raised, once.
            QCOMPARE(raised, QList<qint64>({viewerProcess->processId()}));
            QFile output(outputFileName);
            QVERIFY(output.open(QIODevice::ReadOnly) && output.readAll().contains("Stand-in engine"));
        } else {
            QVERIFY(raised.isEmpty());
        }
    }

    // While the engine runs, the pages and the commands that change the
    // project take no edit; afterwards the project is what its file holds.
    void runLocksTheProject()
    {
        holdEngine();
        auto window = windowWithProject();
        Project* project = window->getProject();
        auto* scaling = project->getNeuralNetworkWidget()->findChild<QComboBox*>("scalingMethodComboBox");
        QVERIFY(scaling->count() > 1);
        scaling->setCurrentIndex(0);
        // The file holds index 0 too, so the project read back after the run keeps 0.
        project->writeKVP();
        const QStringList commands = {"actionSaveProject", "actionSaveAs", "actionEditProjectDescription",
                                      "actionClear"};

        startRun(*window, performTraining);
        QVERIFY(!project->getNeuralNetworkWidget()->isEnabled());
        for (const QString& command : commands)
            QVERIFY2(!window->findChild<QAction*>(command)->isEnabled(), qPrintable(command));
        window->on_actionNeuralNetwork_triggered();
        // A key on the locked page changes nothing and marks nothing unsaved.
        QTest::keyClick(scaling, Qt::Key_Down);
        QCOMPARE(scaling->currentIndex(), 0);
        QVERIFY(project->getSaved());

        QVERIFY(hold->release());
        waitForEnd(*window);
        QVERIFY(lineTexts(*window).contains("Done!"));
        QVERIFY(project->getSaved());
        QCOMPARE(scaling->currentIndex(), 0);
        for (const QString& command : commands) QVERIFY(window->findChild<QAction*>(command)->isEnabled());

        // The same key edits the page once the run is over.
        QVERIFY(project->getNeuralNetworkWidget()->isEnabled());
        QTest::keyClick(scaling, Qt::Key_Down);
        // After the run, one Down moves the index from 0 to 1.
        QCOMPARE(scaling->currentIndex(), 1);
    }

    // Changes that never reached the file (its save before the run failed)
    // are not replaced by the file and not called saved.
    void unsavedProjectIsNotReloaded()
    {
        // The file holds "after"; marked unsaved, the project must not be replaced by it after the
        // run.
        auto window = windowWithProject();
        Project* project = window->getProject();
        divergeFromTheFile(project);
        project->setSaved(false);

        startRun(*window, performTraining);
        waitForEnd(*window);
        QCOMPARE(lineTexts(*window),
                 QStringList({"Running Training strategy task: Perform training...", "Done!",
                              "Warning: Project file " + project->getProjectFileName()
                                  + " was not reloaded: the project has unsaved changes."}));
        QCOMPARE(project->getDescription(), QString("before"));
        QVERIFY(!project->getSaved());
        // The viewer still starts for the run's document.
        QCOMPARE(window->getViewerProcess()->state(), QProcess::Running);
    }

    // Another project never inherits a run: the engine is force-quit first,
    // or the command changes nothing and the run goes on for its project.
    void projectCommandsDuringARun_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("forceQuit");
        for (const char* command : {"new", "open", "example"}) {
            QTest::addRow("%s, force quit", command) << QString(command) << true;
            QTest::addRow("%s, keep running", command) << QString(command) << false;
        }
    }

    void projectCommandsDuringARun()
    {
        QFETCH(QString, command);
        QFETCH(bool, forceQuit);
        holdEngine();
        // Examples are copied under the home folder from the program folder.
        struct Restore
        {
            // HOME and the working folder are restored when the test returns, a failed check
            // included.
            QByteArray home = qgetenv("HOME");
            QString folder = QDir::currentPath();
            ~Restore()
            {
                qputenv("HOME", home);
                QDir::setCurrent(folder);
            }
        } restore;
        QTemporaryDir home;
        // An empty home: the keep-running rows check that no project folder was made under it.
        qputenv("HOME", home.path().toUtf8());
        QVERIFY(QDir::setCurrent(binFolder));
        {
            MainWindow writer;
            // A second project, other.kvp, for the open rows; its window is gone before the test's
            // window is made.
            writer.setNewProject("other", folder->path(), "PatternRecognition");
        }
        auto window = windowWithProject();
        Project* running = window->getProject();
        startRun(*window, reportDataSet);

        // Answers in the order the dialogs come: the force-quit question first; then, with a force
        // quit, No to the next question for new and open, a file choice for open, and a rejected
        // dialog for new.
        ModalAnswers answers;
        answers.button(forceQuit ? QMessageBox::Yes : QMessageBox::No);
        if (forceQuit && command != "example") answers.button(QMessageBox::No);
        if (forceQuit && command == "open") {
            answers.chooseFile(folder->path() + "/other.kvp");
        }
        if (forceQuit && command == "new")
            answers.handle([](QWidget* widget) { qobject_cast<QDialog*>(widget)->reject(); });

        if (command == "new") window->on_actionNewProject_triggered();
        else if (command == "open") window->on_actionOpenProject_triggered();
        else window->getStartPageWidget()->openIrisFlowerExample();
        // Every queued answer was used, and no dialog came that was not planned.
        QCOMPARE(answers.pending(), 0);
        QVERIFY(answers.unexpected.isEmpty());
        // The first question's title names the command, and its text asks about the running
        // engine.
        QCOMPARE(answers.titles.first(), QString(command == "new" ? "New project" : "Open project"));
        QCOMPARE(answers.texts.first(), QString("Kyvern Engine is running. Force quit?"));

        if (forceQuit) {
            QCOMPARE(window->getEngineProcess()->state(), QProcess::NotRunning);
            // Whatever the ended engine left queued has had its turn.
            WAIT_FOR_POSTED_EVENTS();
            QStringList lines = {"Running Data set task: Report data set...",
                                 "The engine process has been closed by the user."};
            // After the stop line, open and example each set their project file and end with
            // Done!.
            if (command == "open") lines << "Setting project file other.kvp..." << "Done!";
            if (command == "example") lines << "Setting project file irisflowers.kvp..." << "Done!";
            QCOMPARE(lineTexts(*window), lines);
            if (command == "new") QVERIFY(!window->getProject());
            if (command == "open") QCOMPARE(window->getProject()->getName(), QString("other"));
            if (command == "example") QCOMPARE(window->getProject()->getName(), QString("irisflowers"));
            if (window->getProject()) QVERIFY(window->getProject()->getTaskManagerWidget()->isEnabled());
            QCOMPARE(window->getViewerProcess()->state(), QProcess::NotRunning);
        } else {
            // Keeping the engine leaves the same project, and nothing is copied for the example.
            QCOMPARE(window->getProject(), running);
            QVERIFY(!QDir(home.path() + "/Documents/KyvernDesignerProjects").exists());
            QVERIFY(hold->release());
            waitForEnd(*window);
            QCOMPARE(lineTexts(*window), QStringList({"Running Data set task: Report data set...", "Done!"}));
        }
    }

    // A failed start leaves no process object that passes for a running
    // engine, whether it comes at once or after the wait for the tick of the
    // project file just written.
    void failedEngineStartThenClose_data()
    {
        QTest::addColumn<bool>("waited");
        QTest::newRow("at once") << false;
        QTest::newRow("after the wait") << true;
    }

    void failedEngineStartThenClose()
    {
        QFETCH(bool, waited);
        auto window = windowWithProject();
        QTemporaryDir empty;
        setProgramFolder(empty.path());
        writeTasks(window->getProject(), reportDataSet);
        // An hour on, the start is tried and fails inside executeEngine, which throws.
        if (!waited) {
            clockAnHourOn();
            QVERIFY_EXCEPTION_THROWN(window->executeEngine(), std::logic_error);
        } else {
            // The clock stands at the save until the test lets it go on.
            const qint64 saved = FileIdentity::of(window->getProject()->getProjectFileName()).changedAt();
            FileSnapshot::setClockForTesting([saved] { return saved; });
            window->executeEngine();
            QVERIFY(window->isEngineRunning());
            FileSnapshot::setClockForTesting({});
            WAIT_UNTIL(!window->isEngineRunning(), "the start after the wait");
            QVERIFY(lineTexts(*window).contains("Error: Cannot start Kyvern Engine process."));
            QVERIFY(!stopButton(*window)->isEnabled());
            QVERIFY(window->getProject()->getNeuralNetworkWidget()->isEnabled());
        }
        // Either way the failed start leaves the engine process closed.
        QVERIFY(!window->getEngineProcess()->isOpen());

        ModalAnswers answers;
        // Closing asks nothing: a failed start is not taken for a running engine.
        window->on_actionCloseProject_triggered();
        QVERIFY(answers.titles.isEmpty());
        QVERIFY(answers.unexpected.isEmpty());
        QVERIFY(!window->getProject());
    }

    void viewerThatCannotStartAfterARun()
    {
        // A folder with only the engine, so the run ends well but the viewer cannot start.
        QTemporaryDir engineOnly;
        QVERIFY(QFile::link(binFolder + "/kyvernengine", engineOnly.filePath("kyvernengine")));
        setProgramFolder(engineOnly.path());
        auto window = windowWithProject();
        startRun(*window, reportDataSet);
        waitForEnd(*window);
        QCOMPARE(lineTexts(*window), QStringList({"Running Data set task: Report data set...", "Done!",
                                                  "Error: Cannot start Kyvern Viewer process."}));
        QVERIFY(logged("void MainWindow::executeViewer() exception:\nError: Cannot start Kyvern Viewer process."));
        QVERIFY(window->getProject()->getTaskManagerWidget()->isEnabled());
        QVERIFY(raised.isEmpty());
    }

    void stopDuringARun()
    {
        holdEngine();
        auto window = windowWithProject();
        startRun(*window, performTraining);
        waitUntilHeld(*window);

        QTest::mouseClick(window->getOutputWidget()->findChild<QPushButton*>("stopPushButton"), Qt::LeftButton);
        waitForEnd(*window);
        WAIT_FOR_POSTED_EVENTS();
        QCOMPARE(lineTexts(*window), QStringList({"Running Training strategy task: Perform training...",
                                                  "The engine process has been closed by the user."}));
        QVERIFY(window->getProject()->getTaskManagerWidget()->isEnabled());
        QCOMPARE(window->getViewerProcess()->state(), QProcess::NotRunning);
        // The panel says the user closed the engine, while the debug log says it crashed.
        QVERIFY(logged("Kyvern Engine has crashed."));
    }

    // An engine started through a launcher that leaves a child ignoring
    // SIGTERM: however the run ends, by Stop or by the engine itself, that
    // child goes with the engine.
    void engineFamilyEndsWithTheRun_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("Stop") << QByteArray() << QByteArray();
        QTest::newRow("crash") << QByteArray("KYVERNENGINE_STANDIN_CRASH") << QByteArray("1");
        QTest::newRow("exit code 3") << QByteArray("KYVERNENGINE_STANDIN_EXIT_CODE") << QByteArray("3");
        QTest::newRow("done") << QByteArray("KYVERNENGINE_STANDIN_EXIT_CODE") << QByteArray("0");
    }

    void engineFamilyEndsWithTheRun()
    {
        QFETCH(QByteArray, mode);
        QFETCH(QByteArray, value);
        // The file through which the wrapper's extra process gives its pid.
        const QString pidFile = folder->filePath("engine's child");
        // The wrapper's commands leave a further process before exec runs the engine;
        // ChildFamily::grandchild reads its pid from pidFile.
        useWrapperEngine(ChildFamily::grandchildCommands(pidFile));
        if (mode.isEmpty()) holdEngine();
        else setEngineMode(mode.constData(), value);
        auto window = windowWithProject();
        startRun(*window, performTraining);
        qint64 pid = 0;
        // Waits until that process's pid has been read.
        WAIT_UNTIL((pid = ChildFamily::grandchild(pidFile)) > 0, "the engine's child");
        if (mode.isEmpty()) {
            waitUntilHeld(*window);
            // While the engine is held, that process is still there.
            QVERIFY(!Waits::processEnded(pid));
            QTest::mouseClick(stopButton(*window), Qt::LeftButton);
        }
        waitForEnd(*window);
        // However the run ended, that process ends too.
        WAIT_UNTIL(Waits::processEnded(pid), "the end of the engine's child");
    }

    // The engine is ended first, whatever it is writing: each command that
    // ends a run returns with the engine gone, and no "Done!" follows.
    void commandsEndAnEngineThatFloods_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QByteArray>("value");
        // Two floods: lines without pause for an hour, or one line of 10^12 characters.
        const QByteArray lines = "KYVERNENGINE_STANDIN_FLOOD_SECONDS";
        const QByteArray endlessLine = "KYVERNENGINE_STANDIN_LINE_CHARACTERS";
        // Close project and new project rows use only the lines flood.
        for (const char* command : {"stop", "close window", "close project", "new project"})
            QTest::addRow("%s, lines without pause", command) << QString(command) << lines << QByteArray("3600");
        for (const char* command : {"stop", "close window"})
            QTest::addRow("%s, one endless line", command) << QString(command) << endlessLine
                                                           << QByteArray("1000000000000");
    }

    void commandsEndAnEngineThatFloods()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, mode);
        QFETCH(QByteArray, value);
        setEngineMode(mode, value);
        auto window = windowWithProject();
        // Shown, so that close acts on a visible window as a user's close would.
        window->show();
        startRun(*window, reportDataSet);
        // Its first lines may have been dropped already.
        WAIT_UNTIL(!engineText(*window).isEmpty(), "the engine's flood in its tab");
        // Taken now, to check in /proc that the process is gone when the command returns.
        const qint64 pid = window->getEngineProcess()->processId();

        ModalAnswers answers;
        if (command == "stop") {
            QTest::mouseClick(stopButton(*window), Qt::LeftButton);
        } else if (command == "close window") {
            window->close();
        } else {
            // Yes to the force-quit question; for a new project, also No to the next question and
            // a rejected project dialog.
            answers.button(QMessageBox::Yes);
            if (command == "close project") {
                window->on_actionCloseProject_triggered();
            } else {
                answers.button(QMessageBox::No);
                answers.handle([](QWidget* widget) { qobject_cast<QDialog*>(widget)->reject(); });
                window->on_actionNewProject_triggered();
            }
            QCOMPARE(answers.pending(), 0);
        }
        // No wait: the command has ended the engine by the time it returns.
        QCOMPARE(window->getEngineProcess()->state(), QProcess::NotRunning);
        // On Linux /proc keeps an entry until the process is reaped, so its absence means ended
        // and reaped.
        QVERIFY(!QFileInfo::exists("/proc/" + QString::number(pid)));

        WAIT_FOR_POSTED_EVENTS();
        const QStringList lines = lineTexts(*window);
        QVERIFY2(!lines.contains("Done!"), qPrintable(lines.join('|')));
        // Only stop and new project must say the user closed the engine; the other commands are
        // checked for no Done! alone.
        if (command == "stop" || command == "new project")
            QVERIFY2(lines.contains("The engine process has been closed by the user."), qPrintable(lines.join('|')));
        QCOMPARE(window->getViewerProcess()->state(), QProcess::NotRunning);
        if (window->getProject()) QVERIFY(window->getProject()->getTaskManagerWidget()->isEnabled());
    }

    // A start while the last engine still runs is refused; the running
    // engine's end stays its own.
    void startWhileAnEngineRunsIsRefused()
    {
        holdEngine();
        auto window = windowWithProject();
        startRun(*window, reportDataSet);
        waitUntilHeld(*window);
        const qint64 running = window->getEngineProcess()->processId();

        // The second startRun writes its running line before executeEngine refuses with an
        // exception; the first engine keeps its pid.
        QVERIFY_EXCEPTION_THROWN(startRun(*window, reportDataSet), std::logic_error);
        QCOMPARE(window->getEngineProcess()->processId(), running);
        QVERIFY(hold->release());
        waitForEnd(*window);
        WAIT_FOR_POSTED_EVENTS();
        // Both running lines, the refusal, then the first engine's Done!.
        QCOMPARE(lineTexts(*window), QStringList({"Running Data set task: Report data set...",
                                                  "Running Data set task: Report data set...",
                                                  TaskManagerWidget::engineRunningRefusal(), "Done!"}));
        // The refused start did not end the running engine.
        QVERIFY(!logged("Kyvern Engine has crashed."));
    }

    // A task chosen while an engine runs is refused before its name, the
    // project file, the task document or a running line change.
    void taskChosenWhileAnEngineRunsChangesNothing_data()
    {
        QTest::addColumn<bool>("unsaved");
        QTest::newRow("saved project") << false;
        QTest::newRow("unsaved project") << true;
    }
    void taskChosenWhileAnEngineRunsChangesNothing()
    {
        QFETCH(bool, unsaved);
        holdEngine();
        auto window = windowWithProject();
        Project* project = window->getProject();
        // Written now, so its bytes can be compared after the refused choice.
        project->writeKVP();
        startRun(*window, reportDataSet);
        TaskManagerWidget* taskManager = project->getTaskManagerWidget();
        const QByteArray tasks = readAll(taskManager->getTasksFileName());
        const QByteArray projectFile = readAll(project->getProjectFileName());
        // The unsaved row checks that the refusal keeps the saved flag as it was, too.
        if (unsaved) project->setSaved(false);

        auto* tree = taskManager->findChild<QTreeWidget*>("taksManagerWidget");
        QTreeWidgetItem* item = tree->findItems("Calculate data statistics", Qt::MatchExactly | Qt::MatchRecursive).value(0);
        QVERIFY(item);
        // selectAction and runTask act as a choice in the tree does; the expected lines hold a
        // refusal for each of the two calls.
        taskManager->selectAction(item);
        taskManager->runTask("Data set");

        // The task name is still the running task's.
        QCOMPARE(taskManager->getTaskName(), QString("Report data set"));
        QCOMPARE(readAll(taskManager->getTasksFileName()), tasks);
        QCOMPARE(readAll(project->getProjectFileName()), projectFile);
        QCOMPARE(project->getSaved(), !unsaved);
        QVERIFY(!taskManager->isEnabled());
        QCOMPARE(lineTexts(*window), QStringList({"Running Data set task: Report data set...",
                                                  TaskManagerWidget::engineRunningRefusal(),
                                                  TaskManagerWidget::engineRunningRefusal()}));
        QVERIFY(stopButton(*window)->isEnabled());
        QVERIFY(hold->release());
        waitForEnd(*window);
        QVERIFY(lineTexts(*window).contains("Done!"));
    }

    // An end that is pending while the window is busy is handled as what it
    // was when Stop or Yes to the force-quit question acts on it.
    void endPendingWhenStopped_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QString>("line");
        const QString crashed = "Error: Kyvern Engine has crashed.";
        for (const char* command : {"stop", "new", "open"}) {
            QTest::addRow("%s, crash", command) << command << QByteArray("KYVERNENGINE_STANDIN_CRASH") << crashed;
        }
        QTest::newRow("stop, exit code 3") << "stop" << QByteArray("KYVERNENGINE_STANDIN_EXIT_CODE")
                                           << "Error: Kyvern Engine exited with code 3.";
    }
    void endPendingWhenStopped()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, mode);
        QFETCH(QString, line);
        holdEngine();
        setEngineMode(mode.constData(), mode.endsWith("EXIT_CODE") ? "3" : "1");
        auto window = windowWithProject();
        window->getProject()->writeKVP();
        startRun(*window, performTraining);
        waitUntilHeld(*window);
        const qint64 pid = window->getEngineProcess()->processId();
        // Captured by the lambdas below in place of this.
        const EngineHold* engineHold = hold.get();
        // The engine ends while no event is handled: its end is pending.
        const auto endUnhandled = [engineHold, pid] {
            QVERIFY(engineHold->release());
            QVERIFY2(Waits::processEndedWithoutEvents(pid), Waits::neverCame("the engine's end").constData());
        };

        ModalAnswers answers;
        if (command == "stop") {
            endUnhandled();
            QVERIFY(stopButton(*window)->isEnabled());
            stopButton(*window)->click();
        } else {
            // The first dialog is the force-quit question: the engine ends while it is open, then
            // Yes is clicked.
            answers.handle([endUnhandled](QWidget* widget) {
                endUnhandled();
                qobject_cast<QMessageBox*>(widget)->button(QMessageBox::Yes)->click();
            });
            answers.button(QMessageBox::No);
            answers.handle([](QWidget* widget) { qobject_cast<QDialog*>(widget)->reject(); });
            if (command == "new")
                window->on_actionNewProject_triggered();
            else
                window->on_actionOpenProject_triggered();
            QCOMPARE(answers.pending(), 0);
        }
        WAIT_UNTIL(window->getEngineProcess()->state() == QProcess::NotRunning, "the engine's end");
        WAIT_FOR_POSTED_EVENTS();
        const QStringList lines = lineTexts(*window);
        // The line is the engine's own end, crash or exit code, and no stop by the user is
        // reported.
        QVERIFY2(lines.contains(line), qPrintable(lines.join('|')));
        QVERIFY2(!lines.contains("The engine process has been closed by the user."), qPrintable(lines.join('|')));
        QVERIFY(!stopButton(*window)->isEnabled());
    }

    // Stop is there exactly while the engine runs, whatever lines are written meanwhile.
    void stopStaysWhileTheEngineRuns()
    {
        holdEngine();
        auto window = windowWithProject();
        QVERIFY(!stopButton(*window)->isEnabled());
        startRun(*window, reportDataSet);
        QVERIFY(stopButton(*window)->isEnabled());

        // The lines of a help program or an example that cannot be found.
        window->getOutputWidget()->writeErrorMessage("Error: Cannot start Kyvern Assistant.");
        QVERIFY(stopButton(*window)->isEnabled());
        // The call may throw std::logic_error, which is ignored: only the Stop button matters
        // here.
        try {
            window->getOutputWidget()->writeMissingProjectFileException("/nowhere/example.kvp");
        } catch (const std::logic_error&) {
        }
        // Switching the panel to the editor's output leaves Stop enabled as well.
        window->getOutputWidget()->showEditorOutput();
        QVERIFY(stopButton(*window)->isEnabled());

        QVERIFY(hold->release());
        waitForEnd(*window);
        QVERIFY(!stopButton(*window)->isEnabled());
        QVERIFY(lineTexts(*window).contains("Done!"));
    }

    // The engine finishes by itself while the force-quit question is shown:
    // Yes then stops nothing and says nothing about a stop.
    void engineEndsWhileTheQuestionIsOpen_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("new") << "new";
        QTest::newRow("open") << "open";
    }

    void engineEndsWhileTheQuestionIsOpen()
    {
        QFETCH(QString, command);
        holdEngine();
        auto window = windowWithProject();
        startRun(*window, reportDataSet);

        ModalAnswers answers;
        MainWindow* shown = window.get();
        const EngineHold* engineHold = hold.get();
        // With the question open, the engine is freed and its Done! waited for; only then is Yes
        // clicked.
        answers.handle([shown, engineHold](QWidget* widget) {
            QVERIFY(engineHold->release());
            WAIT_UNTIL(lineTexts(*shown).contains("Done!"), "the run's \"Done!\" while the question is open");
            qobject_cast<QMessageBox*>(widget)->button(QMessageBox::Yes)->click();
        });
        answers.button(QMessageBox::No);
        answers.handle([](QWidget* widget) { qobject_cast<QDialog*>(widget)->reject(); });
        if (command == "new")
            window->on_actionNewProject_triggered();
        else
            window->on_actionOpenProject_triggered();
        QCOMPARE(answers.pending(), 0);
        QVERIFY(answers.unexpected.isEmpty());

        // No stop line: Yes acted on an engine that had already ended.
        QCOMPARE(lineTexts(*window), QStringList({"Running Data set task: Report data set...", "Done!"}));
        QVERIFY(!logged("Kyvern Engine has crashed."));
    }

    // However much the engine writes, its tab keeps a bounded tail.
    void engineOutputFloodIsBounded()
    {
        // 150000 lines, more than the engine tab keeps.
        setEngineMode("KYVERNENGINE_STANDIN_OUTPUT_LINES", "150000");
        auto window = windowWithProject();
        startRun(*window, reportDataSet);
        waitForEnd(*window);

        auto* edit = window->getOutputWidget()->findChild<QPlainTextEdit*>("enginePlainTextEdit");
        WAIT_UNTIL(engineText(*window).contains("Output document written: "), "the engine's last line in its tab");
        // At most 100000 kept lines, plus the notice that leads as the first block.
        QVERIFY(edit->blockCount() <= 100001);
        QCOMPARE(edit->document()->firstBlock().text(),
                 QString("[Earlier output was dropped: this tab keeps the most recent 100000 lines.]"));
        const QString text = edit->toPlainText();
        // The tail is kept and the head dropped: the task line, written first, is gone, while the
        // last lines and the document line remain.
        QVERIFY(text.contains("150000\n"));
        QVERIFY(!text.contains("Task: Data set: Report data set"));
        QVERIFY(text.contains("Output document written: "));
        QVERIFY(lineTexts(*window).contains("Done!"));
    }

    // The texts of the tasks the task manager shows.
    static QStringList shownTasks(Project* project)
    {
        // Visible items only, in tree order, group items included.
        QStringList texts;
        auto* tree = project->getTaskManagerWidget()->findChild<QTreeWidget*>();
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (!(*it)->isHidden()) texts << (*it)->text(0);
        return texts;
    }

    // Another program changes the project file during a run: its learning
    // task, or a page's element it leaves out. The reload builds the project
    // as opening the file does, or refuses it as opening does, and what it
    // saves opens again.
    void reloadOfAChangedProjectFile_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("dropped");
        QTest::newRow("to pattern recognition") << "FunctionRegression" << "PatternRecognition" << QString();
        QTest::newRow("to function regression") << "PatternRecognition" << "FunctionRegression" << QString();
        QTest::newRow("no data set") << "FunctionRegression" << "FunctionRegression" << "DataSet";
        QTest::newRow("no training strategy") << "FunctionRegression" << "FunctionRegression" << "TrainingStrategy";
    }

    void reloadOfAChangedProjectFile()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, dropped);
        // Five instances of two inputs and a target, written in both folders so either project
        // file finds data.dat.
        const QByteArray data = "0.1 0.5 0\n0.2 0.4 1\n0.3 0.3 0\n0.4 0.2 1\n0.5 0.1 1\n";
        QTemporaryDir other;
        for (const QString& path : {folder->path(), other.path()}) {
            QFile file(path + "/data.dat");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(data);
        }
        {
            // The file another program puts in place, made for the after learning task.
            MainWindow writer;
            writer.setNewProject("work", other.path(), after);
            writer.getProject()->getDataSetWidget()->setDataFile("data.dat");
            QVERIFY(writer.saveProjectFile());
        }
        // For the dropped rows the page's element is removed from the root and the file written
        // again, indented by 1.
        if (!dropped.isEmpty()) {
            QFile file(other.filePath("work.kvp"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QDomDocument document;
            QVERIFY(document.setContent(&file));
            file.close();
            document.documentElement().removeChild(document.documentElement().firstChildElement(dropped));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(document.toByteArray(1));
        }
        holdEngine();
        auto window = std::make_unique<MainWindow>();
        window->setNewProject("work", folder->path(), before);
        window->getProject()->getDataSetWidget()->setDataFile("data.dat");
        // Not what a new page shows: a page the file leaves out must not keep it.
        window->getProject()->getTrainingStrategyWidget()->findChild<QListWidget*>("initTrainingListWidget")
            ->setCurrentRow(2);
        QVERIFY(window->saveProjectFile());
        const QString fileName = window->getProject()->getProjectFileName();

        startRun(*window, performTraining);
        waitUntilHeld(*window);
        // Removed and copied rather than written in place: a new file at the project file's name.
        QFile::remove(fileName);
        QVERIFY(QFile::copy(other.filePath("work.kvp"), fileName));
        QVERIFY(hold->release());
        waitForEnd(*window);
        QVERIFY2(lineTexts(*window).contains("Done!"), qPrintable(lineTexts(*window).join('\n')));

        // The same file opened in a new window is the measure: the reload must match it, or be
        // refused as it is.
        MainWindow opened;
        opened.setExistingProject(fileName);
        Project* reloaded = window->getProject();
        if (!opened.getProject()) {
            // Refused as opening refuses it, and the pages are kept.
            QVERIFY(reloaded);
            QVERIFY(!reloaded->getSaved());
            // The window's line before its last must equal the opened window's last line: the same
            // refusal in both.
            QCOMPARE(lineTexts(*window).mid(lineTexts(*window).size() - 2, 1), lineTexts(opened).mid(lineTexts(opened).size() - 1));
            return;
        }
        QVERIFY2(reloaded, qPrintable(lineTexts(*window).join('\n')));
        QCOMPARE(reloaded->writeLearningTask(), after);
        QCOMPARE(reloaded->toKVP().toString(1), opened.getProject()->toKVP().toString(1));
        QCOMPARE(shownTasks(reloaded), shownTasks(opened.getProject()));
        QCOMPARE(window->getTabWidget()->count(), 5);

        // Marked unsaved so the save writes the file, which must then open again.
        reloaded->setSaved(false);
        QVERIFY(window->saveProjectFile());
        MainWindow reopened;
        reopened.setExistingProject(fileName);
        QVERIFY2(reopened.getProject(), qPrintable(lineTexts(reopened).join('\n')));
    }

    // The viewer replaced is asked to end and never waited for; the next one
    // starts once it has ended, killed if it ignores the asking.
    void nextRunReplacesTheViewer_data()
    {
        QTest::addColumn<bool>("ignoresTerm");
        QTest::newRow("viewer that ends when asked") << false;
        QTest::newRow("viewer that ignores SIGTERM") << true;
    }

    void nextRunReplacesTheViewer()
    {
        QFETCH(bool, ignoresTerm);
        auto window = windowWithProject();
        startRun(*window, reportDataSet);
        {
            // The first viewer starts while SIGTERM is ignored and inherits that; the disposition
            // is restored before the next run.
            std::unique_ptr<TermIgnored> ignored(ignoresTerm ? new TermIgnored : nullptr);
            waitForEnd(*window);
        }
        QProcess* viewer = window->getViewerProcess();
        QCOMPARE(viewer->state(), QProcess::Running);
        const qint64 first = viewer->processId();

        // The next run ends the first viewer and starts another only once the first has ended,
        // killed in the ignoring row.
        startRun(*window, reportDataSet);
        WAIT_UNTIL(window->getEngineProcess()->state() == QProcess::NotRunning, "the engine's end");
        WAIT_UNTIL(viewer->processId() != first, "the first viewer's end");
        waitForEnd(*window);
        WAIT_UNTIL(viewer->state() == QProcess::Running, "the next viewer's start");
        QCOMPARE(raised, QList<qint64>({first, viewer->processId()}));
        // The first viewer's process is gone and reaped.
        QVERIFY(!QFileInfo::exists("/proc/" + QString::number(first)));
    }

    // The line after a project file the run left unreadable, or readable
    // with contents refused.
    static QString keptLine(const QString& fileName, bool parsed = false)
    {
        return "Warning: The run left project file " + fileName
               + (parsed ? " readable, but with contents the editor refuses" : " unreadable")
               + ". The project stays open as it was before, unsaved: Save or Save As writes it again.";
    }

    // Save As a new file that opens again as the pages showed the project.
    void saveAsReopens(MainWindow& window, const QString& expected)
    {
        // kept.kvp is chosen in the Save As dialog; the project opened from it must serialise to
        // expected.
        const QString copy = folder->filePath("kept.kvp");
        ModalAnswers answers;
        answers.chooseFile(copy);
        window.on_actionSaveAs_triggered();
        QCOMPARE(answers.pending(), 0);
        QVERIFY2(window.getProject()->getSaved(), qPrintable(lineTexts(window).join('\n')));
        MainWindow opened;
        opened.setExistingProject(copy);
        QVERIFY2(opened.getProject(), qPrintable(lineTexts(opened).join('\n')));
        QCOMPARE(opened.getProject()->toKVP().toString(1), expected);
    }

    // A project file that no longer reads after a run leaves the project open
    // as the pages showed it, unsaved, with a line that says why; a page that
    // refuses its element after others took theirs gives them back.
    void failedReloadKeepsTheProject_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("parsed");
        // The error holds %1 for the file's name; parsed tells which warning follows.
        QTest::newRow("not a project") << QByteArray("not a project")
                                       << "Error: %1 is not a valid project file: Start tag expected at line 1, column 1. "
                                          "Load process aborted."
                                       << false;
        QTest::newRow("page element refused")
            << QByteArray("<?xml version='1.0'?>\n<KyvernDesignerProject Version=\"1\" LearningTask=\"FunctionRegression\">"
                          "<Description>by the engine</Description>"
                          "<PerformanceFunctional><Regularization Type=\"NONE\"/></PerformanceFunctional>"
                          "</KyvernDesignerProject>")
            << "Error: void PerformanceFunctionalWidget::fromXML(const QDomDocument&)\nMissing tag 'Objective'" << true;
        QTest::newRow("other root") << QByteArray("<?xml version='1.0'?>\n<Project/>")
                                    << "Error: Invalid contents in project document." << true;
    }

    void failedReloadKeepsTheProject()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, error);
        QFETCH(bool, parsed);
        holdEngine();
        auto window = windowWithProject();
        Project* project = window->getProject();
        // A state different from a new project, saved, so shown is both the file before the run
        // and what the pages hold.
        project->setDescription("shown");
        auto* scaling = project->getNeuralNetworkWidget()->findChild<QComboBox*>("scalingMethodComboBox");
        scaling->setCurrentIndex(1);
        QVERIFY(window->saveProjectFile());
        const QString shown = project->toKVP().toString(1);
        const QString fileName = project->getProjectFileName();
        startRun(*window, performTraining);
        waitUntilHeld(*window);
        QFile file(fileName);
        // Overwritten while the engine is held, as the engine itself might do.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        file.close();
        QVERIFY(hold->release());
        waitForEnd(*window);

        QCOMPARE(window->getProject(), project);
        // After the running line: Done!, the load error with the file's name, and the warning that
        // the project is kept.
        QCOMPARE(lineTexts(*window).mid(1),
                 QStringList({"Done!", error.replace("%1", fileName), keptLine(fileName, parsed)}));
        QCOMPARE(project->toKVP().toString(1), shown);
        QCOMPARE(project->getNeuralNetworkWidget()->findChild<QComboBox*>("scalingMethodComboBox")->currentIndex(), 1);
        QVERIFY(!project->getSaved());
        // The title marks the project unsaved with an asterisk.
        QCOMPARE(window->windowTitle(), QString("work* - Kyvern Designer - Editor"));
        QCOMPARE(window->getTabWidget()->count(), 5);
        // The run's own document is still shown.
        QCOMPARE(window->getViewerProcess()->state(), QProcess::Running);

        // Save writes the pages' state again, and the file opens as shown.
        window->findChild<QAction*>("actionSaveProject")->trigger();
        QVERIFY(project->getSaved());
        MainWindow opened;
        opened.setExistingProject(fileName);
        QVERIFY(opened.getProject());
        QCOMPARE(opened.getProject()->toKVP().toString(1), shown);
    }

    // An engine that spoils the project file and ends any way: the project
    // stays open and unsaved, the lines come in the order things happened,
    // Save As writes a file that opens again, and a document the run wrote is shown.
    void spoiledProjectFileIsKept_data()
    {
        QTest::addColumn<QByteArray>("spoil");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("end");
        const QString invalid = "Error: %1 is not a valid project file: ";
        // Each spoil is a shell command on $P, the project file, paired with the start of the
        // expected error; cut keeps the first 200 bytes.
        const QList<QPair<const char*, QPair<QByteArray, QString>>> spoils = {
            {"cut", {"head -c 200 \"$P\" > \"$P.cut\" && cat \"$P.cut\" > \"$P\" && rm \"$P.cut\"", invalid}},
            {"not XML", {"echo 'engine trouble' > \"$P\"", invalid}},
            {"deleted", {"rm \"$P\"", "Error: Project file %1 does not exist."}},
            {"folder", {"rm \"$P\" && mkdir \"$P\"", "Error: Project file %1 is not a regular file."}},
            {"pipe", {"rm \"$P\" && mkfifo \"$P\"", "Error: Project file %1 is not a regular file."}},
        };
        // Five spoils by four ends: twenty rows.
        for (const auto& spoil : spoils)
            for (const char* end : {"normal", "exit code", "crash", "stop"})
                QTest::addRow("%s, %s", spoil.first, end) << spoil.second.first << spoil.second.second << QString(end);
    }

    void spoiledProjectFileIsKept()
    {
        QFETCH(QByteArray, spoil);
        QFETCH(QString, error);
        QFETCH(QString, end);
        // Held after its output document is written, or before it for the ends that write none.
        QString endLine = "Done!";
        if (end == "normal") {
            holdEngine("KYVERNENGINE_STANDIN_WAIT_FILE_AFTER_OUTPUT");
        } else if (end == "exit code") {
            holdEngine("KYVERNENGINE_STANDIN_WAIT_FILE_AFTER_OUTPUT");
            setEngineMode("KYVERNENGINE_STANDIN_EXIT_CODE", "3");
            endLine = "Error: Kyvern Engine exited with code 3.";
        } else if (end == "crash") {
            holdEngine();
            setEngineMode("KYVERNENGINE_STANDIN_CRASH");
            endLine = "Error: Kyvern Engine has crashed.";
        } else {
            holdEngine();
            endLine = "The engine process has been closed by the user.";
        }
        auto window = windowWithProject();
        Project* project = window->getProject();
        project->setDescription("typed before the run");
        QVERIFY(window->saveProjectFile());
        const QString shown = project->toKVP().toString(1);
        const QString fileName = project->getProjectFileName();

        startRun(*window, reportDataSet);
        waitUntilHeld(*window);
        // What the engine does to the file before it ends, as a shell would.
        QProcess spoiler;
        spoiler.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        // sh -c with "spoiler" as $0 and the project file as $1, copied into P before the spoil
        // runs.
        spoiler.start("/bin/sh", {"-c", "P=\"$1\"; " + QString::fromUtf8(spoil), "spoiler", fileName});
        WAIT_FOR_FINISHED(spoiler);
        // A spoil that failed would leave the file as it was and test nothing.
        QCOMPARE(spoiler.exitCode(), 0);
        if (end == "stop")
            QTest::mouseClick(stopButton(*window), Qt::LeftButton);
        else
            QVERIFY(hold->release());
        waitForEnd(*window);

        QCOMPARE(window->getProject(), project);
        const QStringList lines = lineTexts(*window);
        // Exactly four lines: running, the end, the error, the warning.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.mid(0, 2), QStringList({"Running Data set task: Report data set...", endLine}));
        // Only the start is compared, since for the invalid rows the parser's message follows.
        QVERIFY2(lines[2].startsWith(error.arg(fileName)), qPrintable(lines[2]));
        QCOMPARE(lines[3], keptLine(fileName));
        QVERIFY(!project->getSaved());
        QCOMPARE(project->toKVP().toString(1), shown);
        // Only the ends held after writing their document have one for the viewer.
        const bool written = end == "normal" || end == "exit code";
        QCOMPARE(window->getViewerProcess()->state() == QProcess::Running, written);
        QVERIFY(project->getTaskManagerWidget()->isEnabled());

        saveAsReopens(*window, shown);
    }

    // What stands at the output document's name is looked at without waiting
    // on it: a pipe is never read, and the run starts and ends with its lines.
    void pipeAtTheOutputName_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("engine ends") << false;
        QTest::newRow("stop") << true;
    }

    void pipeAtTheOutputName()
    {
        QFETCH(bool, stop);
        if (stop) holdEngine();
        auto window = windowWithProject();
        const QString outputFileName = window->getProject()->getTaskManagerWidget()->getOutputFileName();
        // A named pipe at the output name; opening it for reading would block until a writer came.
        QCOMPARE(::mkfifo(QFile::encodeName(outputFileName).constData(), 0600), 0);

        startRun(*window, reportDataSet);
        if (stop) {
            waitUntilHeld(*window);
            QTest::mouseClick(stopButton(*window), Qt::LeftButton);
        }
        waitForEnd(*window);

        // With the pipe there, the engine exits with code 1, and the pipe is reported as not a
        // regular file.
        const QStringList ended = stop ? QStringList{"The engine process has been closed by the user."}
                                       : QStringList{"Error: Kyvern Engine exited with code 1.",
                                                     "Error: Output file " + outputFileName + " is not a regular file."};
        QCOMPARE(lineTexts(*window), QStringList{"Running Data set task: Report data set..."} + ended);
        // The pipe is still there, not replaced by a file.
        QVERIFY(QFileInfo(outputFileName).exists() && !QFileInfo(outputFileName).isFile());
        QCOMPARE(window->getViewerProcess()->state(), QProcess::NotRunning);
    }

    // Grows the new, empty file to size with resize, writing none of its bytes.
    static void makeSparse(const QString& fileName, qint64 size)
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size));
    }

    static QString changingLine(const QString& outputFileName)
    {
        return "Warning: Output file " + outputFileName
               + " changed just before the run began: whether this run wrote it cannot be told for certain.";
    }

    // A large output document just written: the engine starts within the
    // tick of the document's change time, never after a read of it, and
    // every command that ends the run ends it at once.
    void largeOutputHoldsNoStart_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("stop") << "stop";
        QTest::newRow("close project") << "close project";
        QTest::newRow("exit") << "exit";
    }

    void largeOutputHoldsNoStart()
    {
        QFETCH(QString, command);
        holdEngine();
        auto window = windowWithProject();
        Project* project = window->getProject();
        // 1 << 40 bytes, 1 TiB: a read of it before the start would hold the run a long time.
        makeSparse(project->getTaskManagerWidget()->getOutputFileName(), qint64(1) << 40);

        startRun(*window, reportDataSet);
        QProcess* engine = window->getEngineProcess();
        // Stop is enabled at once, before the engine has reached its hold.
        QVERIFY(stopButton(*window)->isEnabled());
        waitUntilHeld(*window);
        QCOMPARE(engine->state(), QProcess::Running);

        if (command == "stop") {
            QTest::mouseClick(stopButton(*window), Qt::LeftButton);
            // The run's end is judged before the test checks the lines.
            WAIT_UNTIL(!window->isEngineRunning(), "the run's end judged");
            QCOMPARE(lineTexts(*window), QStringList({"Running Data set task: Report data set...",
                                                      "The engine process has been closed by the user."}));
            QVERIFY(project->getNeuralNetworkWidget()->isEnabled());
        } else if (command == "close project") {
            ModalAnswers answers;
            answers.button(QMessageBox::Yes);
            window->on_actionCloseProject_triggered();
            QVERIFY(answers.unexpected.isEmpty());
            QVERIFY(!window->getProject());
        } else {
            // Exit's way of ending the children, called directly.
            window->closeProcesses();
        }
        QVERIFY(!window->isEngineRunning());
        QVERIFY(!stopButton(*window)->isEnabled());
        WAIT_FOR_POSTED_EVENTS();
        // Once posted events have run, the engine process is closed.
        QVERIFY(!engine->isOpen());
        QVERIFY(!lineTexts(*window).contains("Done!"));
    }

    // A large document that had just changed when the run began: the run is
    // judged by what stands there at its end. One line tells it: unchanged
    // when nothing wrote it (the engine started once any change would show),
    // and otherwise that the program that changed it just before may have
    // written it, whether it kept writing through the run or not.
    void changingOutputJudgesTheRun_data()
    {
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("new document") << true << false;
        QTest::newRow("document left alone") << false << false;
        QTest::newRow("new document, another program writing") << true << true;
        QTest::newRow("left to another program writing") << false << true;
    }

    void changingOutputJudgesTheRun()
    {
        QFETCH(bool, written);
        QFETCH(bool, rewritten);
        // Without output the engine leaves the document alone.
        if (!written) setEngineMode("KYVERNENGINE_STANDIN_NO_OUTPUT");
        auto window = windowWithProject();
        const QString outputFileName = window->getProject()->getTaskManagerWidget()->getOutputFileName();
        // 64 MiB (64 << 20) just written, so the run begins within the tick of its change.
        makeSparse(outputFileName, qint64(64) << 20);
        // For the rewritten rows another thread keeps writing its first byte throughout the run;
        // the test waits for its first write before the start.
        std::unique_ptr<Rewriter> rewriter(rewritten ? new Rewriter(outputFileName) : nullptr);
        if (rewriter) WAIT_UNTIL(rewriter->isWriting(), "the other program's first write");

        startRun(*window, reportDataSet);
        waitForEnd(*window);
        // The rewriting stops before the size check.
        rewriter.reset();

        // A file someone else kept writing has changed, whoever wrote it last.
        const bool changed = written || rewritten;
        const QStringList ended = {"Done!", changed ? changingLine(outputFileName)
                                                    : "Error: Output file " + outputFileName
                                                          + " is unchanged by this run."};
        QCOMPARE(lineTexts(*window), QStringList{"Running Data set task: Report data set..."} + ended);
        WAIT_UNTIL(engineText(*window).contains("Task: Data set: Report data set"), "the engine's task line");
        if (changed) WAIT_UNTIL(window->getViewerProcess()->state() == QProcess::Running, "the viewer's start");
        QCOMPARE(window->getViewerProcess()->state() == QProcess::Running, changed);
        // The size is still 64 MiB only when the engine wrote no document.
        QCOMPARE(QFileInfo(outputFileName).size() == (qint64(64) << 20), !written);
    }

    void viewerButton_data()
    {
        QTest::addColumn<bool>("withProject");
        QTest::addColumn<bool>("outputDocument");
        QTest::newRow("no project") << false << false;
        QTest::newRow("no output document") << true << false;
        QTest::newRow("output document") << true << true;
    }

    void viewerButton()
    {
        QFETCH(bool, withProject);
        QFETCH(bool, outputDocument);
        auto window = withProject ? windowWithProject() : std::make_unique<MainWindow>();
        QString outputFileName;
        if (withProject) {
            outputFileName = window->getProject()->getTaskManagerWidget()->getOutputFileName();
            // Disabled, to check that the viewer button leaves the task manager as it is.
            window->getProject()->getTaskManagerWidget()->setEnabled(false);
        }
        if (outputDocument) {
            QFile file(outputFileName);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<?xml version='1.0'?>\n<KyvernDesignerOutput/>\n");
        }
        QProcess* viewer = window->getViewerProcess();
        window->findChild<QAction*>("actionKyvernViewer")->trigger();
        QCOMPARE(viewer->state(), QProcess::Running);
        const qint64 first = viewer->processId();
        QCOMPARE(viewer->program(), binFolder + "/kyvernviewer");
        QCOMPARE(viewer->arguments(), outputDocument ? QStringList({outputFileName}) : QStringList());

        // A second press ends the first viewer; neither is raised and the
        // task manager is left alone.
        window->on_actionKyvernViewer_triggered();
        // The second viewer is a new process.
        WAIT_UNTIL(viewer->state() == QProcess::Running && viewer->processId() != first, "the second viewer");
        QVERIFY(raised.isEmpty());
        if (withProject) QVERIFY(!window->getProject()->getTaskManagerWidget()->isEnabled());
        QVERIFY(lineTexts(*window).isEmpty());
    }

    // The editor ends a viewer as a logout does: one caught in the middle of
    // writing its page file takes its temporary file away as it ends.
    void closedViewerLeavesNoTemporaryFile()
    {
        auto window = windowWithProject();
        const QString outputFileName = window->getProject()->getTaskManagerWidget()->getOutputFileName();
        writeFile(outputFileName, "<?xml version='1.0'?>\n<KyvernDesignerOutput/>\n");
        const QStringList before = namesIn(folder->path());
        // LD_PRELOAD and its two settings are inherited by the viewer and recorded for cleanup();
        // the release file, "never", is not created by the test.
        qputenv("LD_PRELOAD", KYVERN_HOLD_WRITE);
        qputenv("KYVERN_HOLD_WRITE_MARK", "<html");
        qputenv("KYVERN_HOLD_WRITE_RELEASE", QFile::encodeName(folder->filePath("never")));
        environment << "LD_PRELOAD" << "KYVERN_HOLD_WRITE_MARK" << "KYVERN_HOLD_WRITE_RELEASE";
        window->findChild<QAction*>("actionKyvernViewer")->trigger();
        QPlainTextEdit* viewerText = window->getOutputWidget()->findChild<QPlainTextEdit*>("viewerPlainTextEdit");
        // The viewer's tab shows "Holding " once its write is held; the folder then has one entry
        // more.
        WAIT_UNTIL(viewerText->toPlainText().contains("Holding "), "the viewer held at its page file's write");
        QCOMPARE(namesIn(folder->path()).size(), before.size() + 1);

        window->closeProcesses();
        WAIT_UNTIL(window->getViewerProcess()->state() == QProcess::NotRunning, "the viewer's end");
        // After closeProcesses ends the viewer, the folder lists as it did before.
        QCOMPARE(namesIn(folder->path()), before);
    }

    void exitEndsAllThree()
    {
        holdEngine();
        auto window = windowWithProject();
        window->show();
        window->on_actionKyvernAssistant_triggered();
        window->on_actionKyvernViewer_triggered();
        startRun(*window, performTraining);
        QList<QProcess*> processes = {window->getEngineProcess(), window->getViewerProcess(),
                                      window->getAssistantProcess()};
        for (QProcess* process : processes) QCOMPARE(process->state(), QProcess::Running);

        window->on_actionExit_triggered();
        // Exit hides the window at once.
        QVERIFY(!window->isVisible());
        for (QProcess* process : processes) {
            WAIT_UNTIL(process->state() == QProcess::NotRunning, "the end of " + process->program());
            QVERIFY(!process->isOpen());
        }
        QVERIFY(!lineTexts(*window).contains("Done!"));
        // The ended engine is logged as a crash, and no Done! is written.
        QVERIFY(logged("Kyvern Engine has crashed."));
    }

    // Children that ignore the asking hold neither Exit nor the window: they
    // are still there when Exit returns, and gone once the window is, at the
    // program's end, or once they are killed a moment later.
    void exitWaitsForNoChild_data()
    {
        QTest::addColumn<bool>("windowDestroyed");
        QTest::newRow("program ends") << true;
        QTest::newRow("program goes on") << false;
    }

    void exitWaitsForNoChild()
    {
        QFETCH(bool, windowDestroyed);
        auto window = windowWithProject();
        {
            // Both children start while SIGTERM is ignored, so they go on when asked to end.
            TermIgnored ignored;
            window->on_actionKyvernAssistant_triggered();
            window->on_actionKyvernViewer_triggered();
        }
        const QList<qint64> pids = {window->getAssistantProcess()->processId(),
                                    window->getViewerProcess()->processId()};
        for (const qint64 pid : pids) QVERIFY(pid > 0);

        window->on_actionExit_triggered();
        // Exit returns without waiting: both are still alive.
        for (const qint64 pid : pids) QVERIFY(!Waits::processEnded(pid));
        if (windowDestroyed) {
            // Destroying the window ends both at once.
            window.reset();
            for (const qint64 pid : pids) QVERIFY(!QFileInfo::exists("/proc/" + QString::number(pid)));
            return;
        }
        // Left alone, each is killed a moment later and its process closed.
        for (QProcess* process : {window->getAssistantProcess(), window->getViewerProcess()}) {
            WAIT_UNTIL(process->state() == QProcess::NotRunning, "the kill of " + process->program());
            QVERIFY(!process->isOpen());
        }
        for (const qint64 pid : pids) QVERIFY(!QFileInfo::exists("/proc/" + QString::number(pid)));
    }
};

// A QApplication main that runs every private slot of the class in order, with init() and
// cleanup() around each test.
QTEST_MAIN(TestChildProcesses)
#include "test_childprocesses.moc"
