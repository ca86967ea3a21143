// The real editor program, run as a child process and driven by a preloaded
// library as a user would drive it: a save past a file-size limit with
// SIGXFSZ at its default, the signals that end a session during a run or a
// save, and a project folder shared with other users.

#include "ChildFamily.h"
#include "FileDoor.h"
#include "TaskManagerRunSupport.h"

#include "../common/FileSizeLimit.h"
#include "../common/OtherUser.h"
#include "../common/ProgramOutput.h"
#include "../common/Waits.h"

#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QtTest>

#include <csignal>

#include <sys/stat.h>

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
    // Where the editor run is: a copy stands beside launchers for its children.
    QString editorFolder;
    std::unique_ptr<QTemporaryDir> launchers;

    void startEditor(QProcess& editor, const QByteArray& driver, const QList<QPair<QString, QString>>& settings = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_PRELOAD", KYVERN_EDITOR_DRIVER);
        environment.insert("KYVERN_EDITOR_DRIVER", driver);
        environment.insert("HOME", home->path());
        for (const auto& setting : settings) environment.insert(setting.first, setting.second);
        editor.setProcessEnvironment(environment);
        editor.start(editorFolder + "/kyverneditor", {projectFile});
        QVERIFY2(editor.waitForStarted(Waits::hangBound), qPrintable(editor.errorString()));
    }

    // A saved project wide enough that its opening shows its progress on any
    // machine: a thousand variables and a million parameters.
    void makeWideProject()
    {
        QByteArray content;
        for (int l = 0; l < 5; ++l) {
            for (int v = 0; v < 1000; ++v) content += QByteArray::number((l * 7 + v * 3) % 11 * 0.5) + ' ';
            content += '\n';
        }
        fixture = std::make_unique<ProjectFixture>(Project::FunctionRegression, "wide");
        QVERIFY(loadData(*fixture, content));
        fixture->project->writeKVP();
        projectFile = fixture->project->getProjectFileName();
        projectBytes = readFile(projectFile);
        QVERIFY(!projectBytes.isEmpty());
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
        editorFolder = binFolder;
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
        QTest::addColumn<int>("ignored");
        QTest::newRow("SIGTERM, engine") << int(SIGTERM) << "kyvernengine" << "KYVERNENGINE_STANDIN_WAIT_FILE"
                                         << QString() << 0;
        QTest::newRow("SIGHUP, engine") << int(SIGHUP) << "kyvernengine" << "KYVERNENGINE_STANDIN_WAIT_FILE"
                                        << QString() << 0;
        QTest::newRow("SIGINT, engine") << int(SIGINT) << "kyvernengine" << "KYVERNENGINE_STANDIN_WAIT_FILE"
                                        << QString() << 0;
        QTest::newRow("SIGTERM, engine printing without pause")
            << int(SIGTERM) << "kyvernengine" << "KYVERNENGINE_STANDIN_FLOOD_SECONDS" << "3600" << 0;
        QTest::newRow("SIGTERM, viewer") << int(SIGTERM) << "kyvernviewer" << QString() << QString() << 0;
        // Started under nohup for SIGTERM, the children ignore it too: asked to
        // end, they go on until the editor's end kills them.
        QTest::newRow("SIGHUP, viewer ignoring SIGTERM")
            << int(SIGHUP) << "kyvernviewer" << QString() << QString() << int(SIGTERM);
    }

    // Ended from outside during a run: as Exit, without its questions; the
    // children end with it and nothing is written.
    void signalEndsTheEditorAndItsChildren()
    {
        QFETCH(int, signal);
        QFETCH(QString, child);
        QFETCH(QString, mode);
        QFETCH(QString, value);
        QFETCH(int, ignored);
        SessionProcess editor(ignored);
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

    // A cell or field in edit, on each page and in the task dialogs, when the
    // program ends: Exit and the window's close take the typed text into the
    // save they ask about (answered Yes); a signal ends with its code and
    // writes nothing. No edit reaches a page being destroyed: freed memory is
    // filled at once, so that a late read of it crashes every time.
    void endWithAnEditOpen_data()
    {
        QTest::addColumn<QString>("show");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("end");
        struct Edit
        {
            const char* name;
            const char* show;
            const char* row;
            const char* field;
            const char* text;
            bool inDialog;
        };
        const Edit edits[] = {
            {"variables cell", "actionDataSet", "", "variablesTableWidget", "typedname", false},
            {"network inputs cell", "actionNeuralNetwork", "", "inputsTableWidget", "typedinput", false},
            {"Minkowski parameter", "actionPerformanceFunctional", "objectiveListWidget=5",
             "minkowskiParameterLineEdit", "1.75", false},
            {"training performance goal", "actionTrainingStrategy", "", "qnmPerformanceGoalLineEdit", "0.125", false},
            {"splitting dialog", "task:Split instances", "", "trainingDoubleSpinBox", "0.5", true},
            {"outputs dialog cell", "task:Calculate outputs", "", "inputsTableWidget", "0.25", true},
        };
        // A modal dialog holds the menu and the window's close.
        const char* ends[] = {"exit", "close", "SIGTERM", "SIGINT", "SIGHUP"};
        for (const Edit& edit : edits) {
            for (const char* end : ends) {
                if (edit.inDialog && !QByteArray(end).startsWith("SIG")) continue;
                QTest::addRow("%s, %s", edit.name, end)
                    << edit.show << edit.row << edit.field << edit.text << QString(end);
            }
        }
    }

    void endWithAnEditOpen()
    {
        QFETCH(QString, show);
        QFETCH(QString, row);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, end);
        const QMap<QString, int> signalNumbers = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
        const int signal = signalNumbers.value(end);
        SessionProcess editor;
        startEditor(editor, "edit",
                    {qMakePair(QString("KYVERN_EDITOR_DRIVER_SHOW"), show),
                     qMakePair(QString("KYVERN_EDITOR_DRIVER_ROW"), row),
                     qMakePair(QString("KYVERN_EDITOR_DRIVER_FIELD"), field),
                     qMakePair(QString("KYVERN_EDITOR_DRIVER_TEXT"), text),
                     qMakePair(QString("GLIBC_TUNABLES"), QString("glibc.malloc.tcache_count=0:glibc.malloc.perturb=165"))});
        QString output = readOutputUntil(editor, "editing: ");
        QVERIFY2(output.contains("editing: " + text + "\n"), qPrintable(output));

        if (signal) QCOMPARE(::kill(static_cast<pid_t>(editor.processId()), signal), 0);
        else editor.write(end.toUtf8() + '\n');
        WAIT_FOR_FINISHED(editor);
        output += QString::fromUtf8(editor.readAllStandardOutput());
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), signal ? 128 + signal : 0);
        if (signal) {
            QCOMPARE(readFile(projectFile), projectBytes);
        } else {
            QVERIFY2(output.contains("question: Save actual project before exit?"), qPrintable(output));
            QVERIFY2(readFile(projectFile).contains(">" + text.toUtf8() + "<"), readFile(projectFile).constData());
        }
    }

    void cleanup()
    {
        ChildFamily::killLeft(home->filePath("pids"));
    }

    // Each child starts through a launcher that leaves a child of its own
    // ignoring SIGTERM: however the editor ends, those go with it.
    void childFamiliesEndWithTheEditor_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("signal");
        QTest::newRow("Exit") << "exit" << 0;
        QTest::newRow("window closed") << "close" << 0;
        QTest::newRow("SIGTERM") << QString() << int(SIGTERM);
        QTest::newRow("SIGINT") << QString() << int(SIGINT);
        QTest::newRow("SIGHUP") << QString() << int(SIGHUP);
    }

    void childFamiliesEndWithTheEditor()
    {
        QFETCH(QString, end);
        QFETCH(int, signal);
        if (!launchers) {
            launchers = std::make_unique<QTemporaryDir>();
            QVERIFY(QFile::copy(binFolder + "/kyverneditor", launchers->filePath("kyverneditor")));
        }
        const QString pids = home->filePath("pids");
        QVERIFY(QDir().mkdir(pids));
        const QStringList children = {"kyvernengine", "kyvernviewer", "kyvernassistant"};
        for (const QString& child : children)
            QVERIFY(ChildFamily::writeLauncher(launchers->path(), child, binFolder, pids));
        editorFolder = launchers->path();

        SessionProcess editor;
        startEditor(editor, "children",
                    {qMakePair(QString("KYVERNENGINE_STANDIN_WAIT_FILE"), neverMade)});
        QList<qint64> family;
        for (const QString& child : children) {
            qint64 pid = 0;
            WAIT_UNTIL((pid = childRunning(editor.processId(), child)) > 0, child + " running");
            family << pid;
            WAIT_UNTIL((pid = ChildFamily::grandchild(pids + "/" + child)) > 0, "the child of " + child);
            QVERIFY(!Waits::processEnded(pid));
            family << pid;
        }

        if (signal) QCOMPARE(::kill(static_cast<pid_t>(editor.processId()), signal), 0);
        else editor.write(end.toUtf8() + '\n');
        WAIT_FOR_FINISHED(editor);
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), signal ? 128 + signal : 0);
        for (const qint64 pid : family) WAIT_UNTIL(Waits::processEnded(pid), QString("the end of %1").arg(pid));
    }

    // A command-line open long enough to show its progress: what was asked
    // of the window before it (the driver's first look) waits for its end,
    // and the edit and save then act on the whole project.
    void longOpenIsActedOnOnceLoaded()
    {
        makeWideProject();
        SessionProcess editor;
        startEditor(editor, "save");
        QString output = readOutputUntil(editor, "loading: ");
        QVERIFY2(output.contains("loading: "), qPrintable(output));
        output += readOutputUntil(editor, "ready\n");
        QVERIFY2(output.contains("ready\n") && !output.contains("line: Error"), qPrintable(output));
        WAIT_FOR_FINISHED(editor);
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), 0);
        QVERIFY(readFile(projectFile) != projectBytes);
    }

    // Ended during a long open: the open runs out without hearing more
    // events and the editor ends with the signal's code, writing nothing.
    void signalDuringALongOpen()
    {
        makeWideProject();
        SessionProcess editor;
        startEditor(editor, "watch");
        const QString output = readOutputUntil(editor, "loading: ");
        QVERIFY2(output.contains("loading: "), qPrintable(output));
        QCOMPARE(::kill(static_cast<pid_t>(editor.processId()), SIGTERM), 0);
        WAIT_FOR_FINISHED(editor);
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), 128 + SIGTERM);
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

    // Ended in the middle of a save: the temporary file goes at once, even
    // while the editor is busy, and the project file stays as it was.
    void signalDuringASaveLeavesNoTemporaryFile()
    {
        const QString release = home->path() + "/release";
        SessionProcess editor;
        startEditor(editor, "save",
                    {qMakePair(QString("LD_PRELOAD"), QString(KYVERN_EDITOR_DRIVER " " KYVERN_HOLD_WRITE)),
                     qMakePair(QString("KYVERN_HOLD_WRITE_MARK"), QString("KyvernDesignerProject")),
                     qMakePair(QString("KYVERN_HOLD_WRITE_RELEASE"), release)});
        const QString temporaryFile = heldWriteOf(editor);
        QVERIFY2(!temporaryFile.isEmpty(), "the save was never held at its write");
        QVERIFY(QFileInfo::exists(temporaryFile));

        QCOMPARE(::kill(static_cast<pid_t>(editor.processId()), SIGTERM), 0);
        QTRY_VERIFY2_WITH_TIMEOUT(!QFileInfo::exists(temporaryFile), "the temporary file was never removed", Waits::hangBound);
        QFile sign(release);
        QVERIFY(sign.open(QIODevice::WriteOnly));
        sign.close();
        const QString output = readOutputUntil(editor, "ready\n");
        QVERIFY2(output.contains("line: Error: Cannot write project file " + projectFile
                                 + " to disc. The program is ending.\n"),
                 qPrintable(output));
        QVERIFY(editor.waitForFinished(Waits::hangBound));
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(readFile(projectFile), projectBytes);
        QCOMPARE(QDir(fixture->folder.path()).entryList({".kv*", "*.saving"}, QDir::AllEntries | QDir::Hidden), QStringList());
    }

    // The project lies in a sticky folder all users share; another user has
    // put a link at the task document's name, to a file of the project's
    // owner. The run writes nothing through it and says so.
    void taskDocumentNotThroughAnotherUsersLink()
    {
        if (OtherUser::unavailable()) QSKIP(OtherUser::unavailable());
        const QString folder = fixture->folder.path();
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 01777) == 0);
        const QString victim = home->path() + "/victim.txt";
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the owner's own\n");
        file.close();
        const QString link = fixture->path("ends.kvt");
        QVERIFY(OtherUser::plantLink(victim, link));

        QProcess editor;
        startEditor(editor, "run");
        const QString output = readOutputUntil(editor, "ready\n");
        QVERIFY2(output.contains("line: Error: Cannot write tasks file " + link + " to disc. The link " + link
                                 + " was made by another user; it is not followed.\n"),
                 qPrintable(output));
        QVERIFY(!output.contains("line: Running"));
        editor.kill();
        QVERIFY(editor.waitForFinished(Waits::hangBound));
        QCOMPARE(readFile(victim), QByteArray("the owner's own\n"));
        QVERIFY(QFileInfo(link).isSymLink());
    }

    // The project and its folder belong to another user and a group they
    // share, or the saver is named in the project's access list. The saver's
    // project is written in place: it stays the owner's, with its group, mode
    // and access list, so the owner keeps reading and writing it and no one
    // gains access; the save says nothing more than that it is done.
    void sharedProjectSavedByAnotherUser_data()
    {
        QTest::addColumn<bool>("inGroup");
        QTest::addColumn<QString>("accessList");
        QTest::newRow("a member of the group") << true << QString();
        QTest::newRow("outside the group") << false << QString();
        QTest::newRow("a member named in the access list the group is shut out of")
            << true << QString("u::rw,u:%1:rw,g::-,m::rw,o::-").arg(OtherUser::member);
        QTest::newRow("named in the access list, outside the group")
            << false << QString("u::rw,u:%1:rw,g::r,m::rw,o::-").arg(OtherUser::member);
    }
    void sharedProjectSavedByAnotherUser()
    {
        QFETCH(bool, inGroup);
        QFETCH(QString, accessList);
        if (OtherUser::unavailable()) QSKIP(OtherUser::unavailable());
        const int mode = inGroup ? 0660 : 0666;
        const QString folder = fixture->folder.path();
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            const QByteArray path = QFile::encodeName(folder + "/" + name);
            QVERIFY(::chown(path.constData(), OtherUser::owner, OtherUser::sharedGroup) == 0);
            QVERIFY(::chmod(path.constData(), mode_t(mode)) == 0);
        }
        if (!accessList.isEmpty()) {
            QProcess setfacl;
            setfacl.start("setfacl", {"--set", accessList, projectFile});
            if (!setfacl.waitForFinished(-1) || setfacl.exitCode() != 0)
                QSKIP("setfacl is missing, or the file system of the temporary folder keeps no access lists.");
        }
        const auto accessListOf = [this]() {
            QProcess getfacl;
            getfacl.start("getfacl", {"--omit-header", "--numeric", "--absolute-names", projectFile});
            return getfacl.waitForFinished(-1) ? getfacl.readAllStandardOutput() : QByteArray();
        };
        const QByteArray listBefore = accessListOf();
        struct stat before {};
        QVERIFY(::stat(QFile::encodeName(projectFile).constData(), &before) == 0);
        QVERIFY(::chown(QFile::encodeName(folder).constData(), OtherUser::owner, OtherUser::sharedGroup) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), inGroup ? 02770 : 0777) == 0);
        const QString runtime = home->path() + "/runtime";
        QVERIFY(QDir().mkdir(runtime));
        for (const QString& path : {home->path(), runtime})
            QVERIFY(::chown(QFile::encodeName(path).constData(), OtherUser::member, OtherUser::memberGroup) == 0);

        OtherUser::Process editor({OtherUser::member, OtherUser::memberGroup,
                                   inGroup ? std::vector<gid_t> {OtherUser::sharedGroup} : std::vector<gid_t> {}});
        startEditor(editor, "save", {qMakePair(QString("XDG_RUNTIME_DIR"), runtime)});
        const QString output = readOutputUntil(editor, "ready\n");
        QVERIFY(editor.waitForFinished(Waits::hangBound));
        QVERIFY2(readFile(projectFile) != projectBytes, qPrintable(output));
        struct stat status {};
        QVERIFY(::stat(QFile::encodeName(projectFile).constData(), &status) == 0);
        QCOMPARE(status.st_ino, before.st_ino);
        QCOMPARE(status.st_uid, OtherUser::owner);
        QCOMPARE(status.st_gid, OtherUser::sharedGroup);
        QCOMPARE(status.st_mode, before.st_mode);
        QCOMPARE(accessListOf(), listBefore);
        QVERIFY2(!output.contains("Warning"), qPrintable(output));
        QCOMPARE(QDir(folder).entryList({".kv*", "*.saving"}, QDir::AllEntries | QDir::Hidden), QStringList());
    }

    // The start page's copy of an example replaces an earlier copy's files
    // together, by renames. Killed as one is about to take its name, the
    // project still stands at its name, whole, and what the copy left beside
    // it is named on the next open.
    void killDuringAnExampleCopy()
    {
        const QString copy = home->path() + "/Documents/KyvernDesignerProjects/irisflowers";
        QVERIFY(QDir().mkpath(copy));
        const QString copyProject = copy + "/irisflowers.kvp";
        QByteArray earlier = readFile(binFolder + "/examples/irisflowers/irisflowers.kvp");
        earlier.replace("</KyvernDesignerProject>", "<!-- the user's work --></KyvernDesignerProject>");
        {
            QFile file(copyProject);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }
        QProcess editor;
        editor.setWorkingDirectory(binFolder);
        const QString release = home->filePath("release");
        startEditor(editor, "example",
                    {qMakePair(QString("LD_PRELOAD"), QString(KYVERN_EDITOR_DRIVER) + ":" + KYVERN_HOLD_WRITE),
                     qMakePair(QString("KYVERN_EDITOR_DRIVER_SHOW"), QString("irisflowers")),
                     qMakePair(QString("KYVERN_HOLD_WRITE_AT"), QString("rename")),
                     qMakePair(QString("KYVERN_HOLD_WRITE_FILE"), QString("/irisflowers.kvp")),
                     qMakePair(QString("KYVERN_HOLD_WRITE_MARK"), QString("KyvernDesignerProject")),
                     qMakePair(QString("KYVERN_HOLD_WRITE_RELEASE"), release)});
        const QString output = readOutputUntil(editor, "Holding ");
        QVERIFY2(output.contains("Holding " + copyProject), qPrintable(output));
        ::kill(pid_t(editor.processId()), SIGKILL);
        WAIT_FOR_FINISHED(editor);

        QCOMPARE(readFile(copyProject), earlier);
        QCOMPARE(QDir(copy).entryList({".kv*"}, QDir::AllEntries | QDir::Hidden), QStringList());
        const QString line = FileDoor(copyProject).keptCopyLine();
        QVERIFY2(line.contains(" stands at " + copyProject + ".kept ("), qPrintable(line));
        QVERIFY2(line.contains("; the file matches it"), qPrintable(line));
        QVERIFY2(line.contains("left the bytes it was writing, whole or torn, at " + copyProject + ".saving ("),
                 qPrintable(line));
    }

    // A group member's save of the owner's project, written in place, is
    // ended by two signals (a logout's pair, or two kills) while the project
    // is not whole or its old bytes are kept aside: the editor ends only once
    // the project is whole again, and leaves nothing beside it.
    void twoSignalsDuringASaveInPlace_data()
    {
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("heldFile");
        QTest::addColumn<int>("second");
        QTest::newRow("SIGTERM, SIGHUP, half the new bytes in") << "pwrite" << "ends.kvp" << int(SIGHUP);
        QTest::newRow("two SIGTERMs, half the new bytes in") << "pwrite" << "ends.kvp" << int(SIGTERM);
        QTest::newRow("SIGTERM, SIGHUP, the old bytes kept aside") << "fsync" << ".kept" << int(SIGHUP);
        QTest::newRow("two SIGTERMs, the old bytes kept aside") << "fsync" << ".kept" << int(SIGTERM);
    }

    void twoSignalsDuringASaveInPlace()
    {
        QFETCH(QString, at);
        QFETCH(QString, heldFile);
        QFETCH(int, second);
        if (OtherUser::unavailable()) QSKIP(OtherUser::unavailable());
        const QString folder = fixture->folder.path();
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            const QByteArray path = QFile::encodeName(folder + "/" + name);
            QVERIFY(::chown(path.constData(), OtherUser::owner, OtherUser::sharedGroup) == 0);
            QVERIFY(::chmod(path.constData(), 0660) == 0);
        }
        struct stat before {};
        QVERIFY(::stat(QFile::encodeName(projectFile).constData(), &before) == 0);
        QVERIFY(::chown(QFile::encodeName(folder).constData(), OtherUser::owner, OtherUser::sharedGroup) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 02770) == 0);
        const QString runtime = home->path() + "/runtime";
        QVERIFY(QDir().mkdir(runtime));
        for (const QString& path : {home->path(), runtime})
            QVERIFY(::chown(QFile::encodeName(path).constData(), OtherUser::member, OtherUser::memberGroup) == 0);

        const QString release = home->path() + "/release";
        OtherUser::Process editor({OtherUser::member, OtherUser::memberGroup, {OtherUser::sharedGroup}});
        startEditor(editor, "save",
                    {qMakePair(QString("XDG_RUNTIME_DIR"), runtime),
                     qMakePair(QString("LD_PRELOAD"), QString(KYVERN_EDITOR_DRIVER " " KYVERN_HOLD_WRITE)),
                     qMakePair(QString("KYVERN_HOLD_WRITE_AT"), at),
                     qMakePair(QString("KYVERN_HOLD_WRITE_FILE"), heldFile),
                     qMakePair(QString("KYVERN_HOLD_WRITE_MARK"), QString("KyvernDesignerProject")),
                     qMakePair(QString("KYVERN_HOLD_WRITE_RELEASE"), release)});
        const QString held = heldWriteOf(editor);
        QVERIFY2(held.endsWith(heldFile), qPrintable(held));
        QCOMPARE(::kill(static_cast<pid_t>(editor.processId()), SIGTERM), 0);
        QCOMPARE(::kill(static_cast<pid_t>(editor.processId()), second), 0);
        QFile sign(release);
        QVERIFY(sign.open(QIODevice::WriteOnly));
        sign.close();
        WAIT_FOR_FINISHED(editor);
        const QByteArray now = readFile(projectFile);
        // Whole: the old bytes put back, or the new ones written whole.
        if (now != projectBytes) {
            QVERIFY2(now.endsWith("</KyvernDesignerProject>\n") && now.count("<KyvernDesignerProject") == 1,
                     now.right(200).constData());
        }
        struct stat after {};
        QVERIFY(::stat(QFile::encodeName(projectFile).constData(), &after) == 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_uid, OtherUser::owner);
        QCOMPARE(QDir(folder).entryList({".kv*", "*.saving", "*.kept"}, QDir::AllEntries | QDir::Hidden), QStringList());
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
