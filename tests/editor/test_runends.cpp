#include "FileIdentity.h"
#include "FileSnapshot.h"
#include "MainWindow.h"
#include "NeuralNetworkWidget.h"
#include "OutputWidget.h"
#include "ProcessWindow.h"
#include "ProgramFolder.h"
#include "Project.h"
#include "TaskManagerWidget.h"

#include "EngineHold.h"
#include "ModalAnswers.h"
#include "OutputPanelProbes.h"
#include "../common/Waits.h"

#include <QtTest>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>

#include <atomic>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

// What a run changed in the project file and the output document is told
// by one true end line and the matching action (a reload, a viewer),
// whatever the file's size and however coarse the file system's change
// times: a change the engine makes in place, keeping the size, the moment
// it starts; no change; another program writing through the run.
namespace {

const QString binFolder = QStringLiteral(KYVERN_BIN_DIR);
QList<qint64> raised;

// In the project file: what the engine or another program turns into a
// text of the same length.
const QByteArray marker = "engine:no";
const QByteArray engineMarker = "engine:ok";
const QByteArray otherMarker = "by:other!";

// Another program writing the same bytes at one place of the file, again
// and again, until it is destroyed.
class Writer
{
public:
    Writer(const QString& fileName, qint64 offset, const QByteArray& bytes)
        : fd(::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_CLOEXEC))
    {
        if (fd < 0) return;
        thread = std::thread([this, offset, bytes] {
            while (!stopped) {
                if (::pwrite(fd, bytes.constData(), size_t(bytes.size()), offset) == bytes.size()) ++writes;
                std::this_thread::yield();
            }
        });
    }
    ~Writer()
    {
        stopped = true;
        if (thread.joinable()) thread.join();
        if (fd >= 0) ::close(fd);
    }
    int written() const { return writes; }

private:
    const int fd;
    std::atomic_bool stopped {false};
    std::atomic_int writes {0};
    std::thread thread;
};

// An ext4 file system with 128-byte inodes, which keep whole-second times,
// in an image mounted through a loop device: root only.
class WholeSecondFileSystem
{
public:
    WholeSecondFileSystem()
    {
        if (::geteuid() != 0) {
            failure = "not root";
            return;
        }
        const QString mkfs = QStandardPaths::findExecutable("mkfs.ext4", {"/sbin", "/usr/sbin"});
        if (mkfs.isEmpty()) {
            failure = "no mkfs.ext4";
            return;
        }
        const QString image = folder.filePath("image");
        mountPoint = folder.filePath("mounted");
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(128) << 20) || !QDir().mkdir(mountPoint)) {
            failure = "no room for the image";
            return;
        }
        file.close();
        if (!run(mkfs, {"-q", "-F", "-I", "128", image}) || !run("mount", {"-o", "loop", image, mountPoint})) return;
        mounted = true;
    }
    ~WholeSecondFileSystem()
    {
        if (mounted) run("umount", {mountPoint});
    }
    bool isMounted() const { return mounted; }
    QString path() const { return mountPoint; }
    QString reason() const { return failure; }

private:
    bool run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (process.waitForFinished(Waits::hangBound) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0)
            return true;
        failure = program + " failed: " + QString::fromLocal8Bit(process.readAll()).trimmed();
        return false;
    }

    QTemporaryDir folder;
    QString mountPoint;
    QString failure;
    bool mounted = false;
};

}

class TestRunEnds : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<EngineHold> hold;
    std::unique_ptr<QTemporaryDir> programs;
    std::unique_ptr<WholeSecondFileSystem> wholeSeconds;
    QStringList environment;

    std::unique_ptr<MainWindow> windowWithProject()
    {
        auto window = std::make_unique<MainWindow>();
        window->setNewProject("work", folder->path(), "FunctionRegression");
        window->getOutputWidget()->cleanAllOutput();
        return window;
    }

    static void writeFile(const QString& fileName, const QByteArray& bytes)
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

    void setEngineMode(const char* variable, const QByteArray& value = "1")
    {
        qputenv(variable, value);
        environment << variable;
    }

    // The engine of the next runs is a shell script that runs the commands
    // ($1 the project name, $2 its folder) and then the stand-in.
    void useWrapperEngine(const QByteArray& commands)
    {
        programs = std::make_unique<QTemporaryDir>();
        QVERIFY(programs->isValid());
        const QString script = programs->filePath("kyvernengine");
        writeFile(script, "#!/bin/sh\n" + commands + "\nexec '" + QFile::encodeName(binFolder)
                              + "/kyvernengine' \"$@\"\n");
        QVERIFY(QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QFile::remove(programs->filePath("kyvernviewer"));
        QVERIFY(QFile::link(binFolder + "/kyvernviewer", programs->filePath("kyvernviewer")));
        setProgramFolder(programs->path());
    }

    // Shell commands that write the bytes into the file at the offset, in
    // place, keeping its size.
    static QByteArray overwriteAt(const QByteArray& file, const QByteArray& offset, const QByteArray& bytes)
    {
        return "printf '" + bytes + "' | dd of=\"" + file + "\" bs=1 seek=" + offset + " conv=notrunc 2>/dev/null";
    }

    // The same over the first `marker` in the file.
    static QByteArray overwriteMarker(const QByteArray& file, const QByteArray& bytes)
    {
        return "offset=$(grep -a -b -o '" + marker + "' \"" + file + "\" | head -n 1 | cut -d: -f1)\n"
               + overwriteAt(file, "\"$offset\"", bytes);
    }

    static void startRun(MainWindow& window)
    {
        Project* project = window.getProject();
        TaskManagerWidget* taskManager = project->getTaskManagerWidget();
        taskManager->setTaskName("Report data set");
        QFile file(taskManager->getTasksFileName());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version='1.0'?>\n<KyvernDesignerTasks>\n <DataSetTask>Report data set</DataSetTask>\n"
                   "</KyvernDesignerTasks>\n");
        file.close();
        taskManager->setEnabled(false);
        window.getOutputWidget()->writeRunningTaskMessage("Data set", "Report data set");
        window.executeEngine();
    }

    static void waitForEnd(MainWindow& window)
    {
        WAIT_UNTIL(!window.isEngineRunning(), "the run's end judged");
        WAIT_UNTIL(window.getProject()->getTaskManagerWidget()->isEnabled(), "the task manager enabled");
    }

    // The engine of the next run stops after its task line until let go.
    void holdEngine() { setEngineMode("KYVERNENGINE_STANDIN_WAIT_FILE", QFile::encodeName(hold->sign())); }
    void waitUntilHeld(MainWindow& window)
    {
        WAIT_UNTIL(engineText(window).contains(hold->waitingLine()), "the engine's line " + hold->waitingLine());
    }

    // Runs the engine held while the other program writes: it has written
    // after the engine started and before it ended.
    void runThroughWrites(MainWindow& window, const Writer& writer)
    {
        holdEngine();
        startRun(window);
        waitUntilHeld(window);
        const int writes = writer.written();
        WAIT_UNTIL(writer.written() > writes, "the other program's write during the run");
        QVERIFY(hold->release());
        waitForEnd(window);
    }

    // A folder on a file system of the given times: real, or read as coarse.
    bool useTimes(const QString& times)
    {
        if (times == "seconds") FileIdentity::setChangeTimeTickForTesting(1000000000);
        if (times == "two seconds") FileIdentity::setChangeTimeTickForTesting(2000000000);
        if (times != "ext4 image") return true;
        if (!wholeSeconds) wholeSeconds = std::make_unique<WholeSecondFileSystem>();
        if (!wholeSeconds->isMounted()) return false;
        folder = std::make_unique<QTemporaryDir>(wholeSeconds->path() + "/run-XXXXXX");
        return folder->isValid();
    }

    static QString changingLine(const QString& outputFileName)
    {
        return "Warning: Output file " + outputFileName
               + " changed just before the run began: whether this run wrote it cannot be told for certain.";
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(editor);
        QApplication::setQuitOnLastWindowClosed(false);
        setProgramFolder(binFolder);
        setProcessWindowRaiser([](qint64 pid) { raised << pid; });
    }

    void cleanupTestCase()
    {
        setProgramFolder(QString());
        resetProcessWindowRaiser();
        wholeSeconds.reset();
    }

    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        hold = std::make_unique<EngineHold>();
        raised.clear();
    }

    void cleanup()
    {
        FileIdentity::setChangeTimeTickForTesting(0);
        FileSnapshot::setClockForTesting({});
        for (const QString& variable : environment) qunsetenv(qPrintable(variable));
        environment.clear();
        setProgramFolder(binFolder);
        programs.reset();
        folder.reset();
    }

    void eachChangeIsTold_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("times");
        QTest::addColumn<QString>("writer");
        for (const char* file : {"project file", "output document"})
            for (const qint64 size : {qint64(2) << 10, qint64(8) << 20})
                for (const char* times : {"nanoseconds", "seconds", "two seconds", "ext4 image"})
                    for (const char* writer : {"engine", "nobody", "another program"})
                        QTest::addRow("%s, %lld KB, %s, %s", file, static_cast<long long>(size >> 10), times, writer)
                            << QString(file) << size << QString(times) << QString(writer);
    }

    // The project file: the run's own save writes it just before the engine
    // starts. Reloaded exactly when something changed it, so that the next
    // Save keeps that change.
    // The output document: left by a run just before. The next run's end
    // says it is unchanged, shows it, or shows it with the warning that
    // another program was writing it.
    void eachChangeIsTold()
    {
        QFETCH(QString, file);
        QFETCH(qint64, size);
        QFETCH(QString, times);
        QFETCH(QString, writer);
        if (!useTimes(times)) QSKIP(qPrintable("No ext4 image of whole-second times here: " + wholeSeconds->reason()));

        auto window = windowWithProject();
        Project* project = window->getProject();
        const QString projectFileName = project->getProjectFileName();
        const QString outputFileName = project->getTaskManagerWidget()->getOutputFileName();
        const bool projectFile = file == "project file";
        const QString running = "Running Data set task: Report data set...";
        std::unique_ptr<Writer> other;

        if (projectFile) {
            project->setDescription(QString::fromLatin1(marker) + QString(int(size), QLatin1Char('d')));
            project->setSaved(false);
            QVERIFY(window->saveProjectFile());
            QVERIFY(QFileInfo(projectFileName).size() >= size);
            // Only a reload brings the file's description in.
            project->setDescription("in memory");
            const qint64 offset = readAll(projectFileName).indexOf(marker);
            QVERIFY(offset > 0);
            if (writer == "engine") useWrapperEngine(overwriteMarker("$2/$1.kvp", engineMarker));
            if (writer == "another program") {
                other = std::make_unique<Writer>(projectFileName, offset, otherMarker);
                WAIT_UNTIL(other->written() > 0, "the other program's first write");
            }
        } else {
            // The run before leaves the document, and the viewer shows it.
            useWrapperEngine("head -c " + QByteArray::number(size) + " /dev/zero | tr '\\000' o > \"$2/$1.kvo\"");
            setEngineMode("KYVERNENGINE_STANDIN_NO_OUTPUT");
            startRun(*window);
            waitForEnd(*window);
            QCOMPARE(lineTexts(*window).join('\n'), QStringList({running, "Done!"}).join('\n'));
            QCOMPARE(QFileInfo(outputFileName).size(), size);
            WAIT_UNTIL(raised.size() == 1, "the viewer raised");
            window->getOutputWidget()->cleanAllOutput();
            raised.clear();

            useWrapperEngine(writer == "engine" ? overwriteAt("$2/$1.kvo", "100", engineMarker) : QByteArray("true"));
            if (writer == "another program") {
                // Its writes show on the file before the run begins.
                const FileIdentity left = FileIdentity::of(outputFileName);
                other = std::make_unique<Writer>(outputFileName, 200, otherMarker);
                WAIT_UNTIL(FileIdentity::of(outputFileName) != left, "the other program's write told");
            }
        }

        if (other)
            runThroughWrites(*window, *other);
        else {
            startRun(*window);
            waitForEnd(*window);
        }
        other.reset();

        if (projectFile) {
            const QString expected = writer == "engine" ? QString::fromLatin1(engineMarker)
                                     : writer == "nobody" ? QString("in memory")
                                                          : QString::fromLatin1(otherMarker);
            QCOMPARE(project->getDescription().left(expected.size()), expected);
            QVERIFY(project->getSaved());
            QCOMPARE(lineTexts(*window).join('\n'), QStringList({running, "Done!"}).join('\n'));
            WAIT_UNTIL(raised.size() == 1, "the viewer raised");
            return;
        }
        QStringList ended = {running, "Done!"};
        if (writer == "nobody") ended << "Error: Output file " + outputFileName + " is unchanged by this run.";
        if (writer == "another program") ended << changingLine(outputFileName);
        QCOMPARE(lineTexts(*window).join('\n'), ended.join('\n'));
        if (writer != "nobody") WAIT_UNTIL(raised.size() == 1, "the viewer raised");
        QVERIFY(Waits::postedEventsPassed());
        QCOMPARE(raised.size(), writer == "nobody" ? 0 : 1);
        QCOMPARE(QFileInfo(outputFileName).size(), size);
        if (writer == "engine") QCOMPARE(readAll(outputFileName).mid(100, engineMarker.size()), engineMarker);
    }

    // While the engine waits for the tick of a file just written, Stop,
    // closing the project and Exit end the run at once, before it started.
    void startWaitIsGivenUp_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("stop") << "stop";
        QTest::newRow("close project") << "close project";
        QTest::newRow("exit") << "exit";
    }

    void startWaitIsGivenUp()
    {
        QFETCH(QString, command);
        auto window = windowWithProject();
        Project* project = window->getProject();
        project->setSaved(false);
        QVERIFY(window->saveProjectFile());
        // The clock stands at the moment of the save: its tick never passes.
        const qint64 saved = FileIdentity::of(project->getProjectFileName()).changedAt();
        FileSnapshot::setClockForTesting([saved] { return saved; });

        startRun(*window);
        QProcess* engine = window->getEngineProcess();
        QVERIFY(stopButton(*window)->isEnabled());
        QVERIFY(window->isEngineRunning());
        QVERIFY(!project->getNeuralNetworkWidget()->isEnabled());
        QVERIFY(Waits::postedEventsPassed());
        QVERIFY(!engine->isOpen());

        if (command == "stop") {
            QTest::mouseClick(stopButton(*window), Qt::LeftButton);
            QCOMPARE(lineTexts(*window), QStringList({"Running Data set task: Report data set...",
                                                      "The engine process has been closed by the user."}));
            QVERIFY(project->getTaskManagerWidget()->isEnabled());
            QVERIFY(project->getNeuralNetworkWidget()->isEnabled());
        } else if (command == "close project") {
            ModalAnswers answers;
            answers.button(QMessageBox::Yes);
            window->on_actionCloseProject_triggered();
            QVERIFY(answers.unexpected.isEmpty());
            QVERIFY(!window->getProject());
        } else {
            window->closeProcesses();
        }
        QVERIFY(!window->isEngineRunning());
        QVERIFY(!stopButton(*window)->isEnabled());
        // The clock passing the tick now starts nothing.
        FileSnapshot::setClockForTesting({});
        QVERIFY(Waits::postedEventsPassed());
        QVERIFY(!engine->isOpen());
        QVERIFY(!lineTexts(*window).contains("Done!"));
    }

    // A change time ahead of the clock, which no wait of a tick passes: the
    // bytes of before are read before the engine starts, and compared with
    // those after where the identity cannot tell (every change time in one
    // tick here).
    void changeTimeAheadOfTheClock_data()
    {
        QTest::addColumn<bool>("written");
        QTest::newRow("engine writes in place") << true;
        QTest::newRow("engine writes nothing") << false;
    }

    void changeTimeAheadOfTheClock()
    {
        QFETCH(bool, written);
        auto window = windowWithProject();
        Project* project = window->getProject();
        project->setDescription(QString::fromLatin1(marker) + QString(8 << 20, QLatin1Char('d')));
        project->setSaved(false);
        QVERIFY(window->saveProjectFile());
        project->setDescription("in memory");
        // Every change time reads as 1970, and the clock stands an hour before.
        FileIdentity::setChangeTimeTickForTesting(qint64(1) << 62);
        FileSnapshot::setClockForTesting([] { return -qint64(3600) * 1000000000; });
        useWrapperEngine(written ? overwriteMarker("$2/$1.kvp", engineMarker) : QByteArray("true"));

        startRun(*window);
        waitForEnd(*window);
        QCOMPARE(lineTexts(*window).join('\n'), QString("Running Data set task: Report data set...\nDone!"));
        QCOMPARE(project->getDescription().left(engineMarker.size()),
                 written ? QString::fromLatin1(engineMarker) : QString("in memory"));
    }
};

QTEST_MAIN(TestRunEnds)
#include "test_runends.moc"
