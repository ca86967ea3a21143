// The real editor program, run as a child process and driven by a preloaded
// library as a user would drive it: a save past a file-size limit with
// SIGXFSZ at its default, and the signals that end a session during a run.

#include "TaskManagerRunSupport.h"

#include "../common/FileSizeLimit.h"
#include "../common/ProgramOutput.h"
#include "../common/Waits.h"

#include <QDirIterator>
#include <QProcess>
#include <QtTest>

#include <csignal>

namespace {

const QString binFolder = QStringLiteral(KYVERN_BIN_DIR);

// The editor as a session starts it: the ending signals at their defaults,
// whatever this test process was given, but one ignored as nohup ignores it.
class SessionProcess : public QProcess
{
public:
    explicit SessionProcess(int ignored = 0) : ignored(ignored) {}

protected:
    void setupChildProcess() override
    {
        for (const int signal : {SIGTERM, SIGHUP, SIGINT}) std::signal(signal, signal == ignored ? SIG_IGN : SIG_DFL);
    }

private:
    int ignored;
};

// The child of the given process that runs the named program, or 0.
qint64 childRunning(qint64 parent, const QString& program)
{
    QDirIterator processes("/proc", QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        const QString folder = processes.next();
        QFile stat(folder + "/stat");
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        const int nameEnd = line.lastIndexOf(')');
        const QByteArray name = line.mid(line.indexOf('(') + 1, nameEnd - line.indexOf('(') - 1);
        const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
        if (fields.size() > 1 && fields.at(0) != "Z" && name == program.toUtf8()
            && fields.at(1).toLongLong() == parent)
            return QFileInfo(folder).fileName().toLongLong();
    }
    return 0;
}

}

class TestProgramEnds : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProjectFixture> fixture;
    std::unique_ptr<QTemporaryDir> home;
    // Given to the engine as the file to wait for and never made: the engine
    // runs until something ends it.
    QString neverMade;
    QString projectFile;
    QByteArray projectBytes;

    void startEditor(QProcess& editor, const QByteArray& driver, const QList<QPair<QString, QString>>& settings = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_PRELOAD", KYVERN_EDITOR_DRIVER);
        environment.insert("KYVERN_EDITOR_DRIVER", driver);
        environment.insert("HOME", home->path());
        for (const auto& setting : settings) environment.insert(setting.first, setting.second);
        editor.setProcessEnvironment(environment);
        editor.start(binFolder + "/kyverneditor", {projectFile});
        QVERIFY2(editor.waitForStarted(Waits::hangBound), qPrintable(editor.errorString()));
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(editor);
        QVERIFY(QFileInfo(KYVERN_EDITOR_DRIVER).isFile());
    }

    // A saved project whose data set passes the task checks.
    void init()
    {
        home = std::make_unique<QTemporaryDir>();
        neverMade = home->filePath("never made");
        fixture = std::make_unique<ProjectFixture>(Project::FunctionRegression, "ends");
        QVERIFY(loadData(*fixture));
        fixture->project->writeKVP();
        projectFile = fixture->project->getProjectFileName();
        projectBytes = readFile(projectFile);
        QVERIFY(!projectBytes.isEmpty());
    }

    // With the signal at its default, a save past the limit is an error line
    // and the file on disc stays as it was.
    void saveOverAFileSizeLimit()
    {
        FileSizeLimitedProcess editor(1024);
        QVERIFY(projectBytes.size() > 1024);
        startEditor(editor, "save");
        const QString output = readOutputUntil(editor, "ready\n");
        QVERIFY2(output.contains("line: Error: Cannot write project file " + projectFile + " to disc. File too large.\n"),
                 qPrintable(output));
        WAIT_FOR_FINISHED(editor);
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), 0);
        QCOMPARE(readFile(projectFile), projectBytes);
    }

    void signalEndsTheEditorAndItsChildren_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("child");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("value");
        QTest::newRow("SIGTERM, engine") << int(SIGTERM) << "kyvernengine" << "KYVERNENGINE_STANDIN_WAIT_FILE"
                                         << QString();
        QTest::newRow("SIGHUP, engine") << int(SIGHUP) << "kyvernengine" << "KYVERNENGINE_STANDIN_WAIT_FILE"
                                        << QString();
        QTest::newRow("SIGINT, engine") << int(SIGINT) << "kyvernengine" << "KYVERNENGINE_STANDIN_WAIT_FILE"
                                        << QString();
        QTest::newRow("SIGTERM, engine printing without pause")
            << int(SIGTERM) << "kyvernengine" << "KYVERNENGINE_STANDIN_FLOOD_SECONDS" << "3600";
        QTest::newRow("SIGTERM, viewer") << int(SIGTERM) << "kyvernviewer" << QString() << QString();
    }

    // Ended from outside during a run: as Exit, without its questions; the
    // children end with it and nothing is written.
    void signalEndsTheEditorAndItsChildren()
    {
        QFETCH(int, signal);
        QFETCH(QString, child);
        QFETCH(QString, mode);
        QFETCH(QString, value);
        SessionProcess editor;
        QList<QPair<QString, QString>> settings;
        if (!mode.isEmpty()) settings << qMakePair(mode, value.isEmpty() ? neverMade : value);
        startEditor(editor, "run", settings);
        const QString output = readOutputUntil(editor, "ready\n");
        QVERIFY2(output.contains("line: Running Data set task: Report data set..."), qPrintable(output));

        qint64 pid = 0;
        WAIT_UNTIL((pid = childRunning(editor.processId(), child)) > 0, child + " running");
        QCOMPARE(::kill(static_cast<pid_t>(editor.processId()), signal), 0);
        WAIT_FOR_FINISHED(editor);
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), 128 + signal);
        WAIT_UNTIL(Waits::processEnded(pid), "the end of " + child);
        QCOMPARE(readFile(projectFile), projectBytes);
    }

    // Ended while it asks whether to save an edit: nothing is written.
    void signalDuringAQuestionWritesNothing()
    {
        SessionProcess editor;
        startEditor(editor, "exit");
        const QString output = readOutputUntil(editor, "question: ");
        QVERIFY2(output.contains("question: Save actual project before exit?"), qPrintable(output));
        QCOMPARE(editor.state(), QProcess::Running);
        QCOMPARE(::kill(static_cast<pid_t>(editor.processId()), SIGTERM), 0);
        WAIT_FOR_FINISHED(editor);
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), 128 + SIGTERM);
        QCOMPARE(readFile(projectFile), projectBytes);
    }

    // Even an editor killed outright, with no chance to end them, leaves no child running.
    void killedEditorLeavesNoChild()
    {
        SessionProcess editor;
        startEditor(editor, "run", {qMakePair(QString("KYVERNENGINE_STANDIN_WAIT_FILE"), neverMade)});
        readOutputUntil(editor, "ready\n");
        qint64 pid = 0;
        WAIT_UNTIL((pid = childRunning(editor.processId(), "kyvernengine")) > 0, "kyvernengine running");
        editor.kill();
        WAIT_FOR_FINISHED(editor);
        WAIT_UNTIL(Waits::processEnded(pid), "the end of kyvernengine");
    }

    // Started under nohup, the editor outlives a hangup as its user asked.
    void hangupIgnoredFromTheStartStaysIgnored()
    {
        SessionProcess editor(SIGHUP);
        startEditor(editor, "run", {qMakePair(QString("KYVERNENGINE_STANDIN_WAIT_FILE"), neverMade)});
        readOutputUntil(editor, "ready\n");
        qint64 pid = 0;
        WAIT_UNTIL((pid = childRunning(editor.processId(), "kyvernengine")) > 0, "kyvernengine running");
        // A hangup the editor caught would end it first: the lower signal is
        // taken first, and a second one while the first is handled kills it.
        QCOMPARE(::kill(static_cast<pid_t>(editor.processId()), SIGHUP), 0);
        QCOMPARE(::kill(static_cast<pid_t>(editor.processId()), SIGTERM), 0);
        WAIT_FOR_FINISHED(editor);
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), 128 + SIGTERM);
        WAIT_UNTIL(Waits::processEnded(pid), "the end of kyvernengine");
    }
};

QTEST_MAIN(TestProgramEnds)
#include "test_programends.moc"
