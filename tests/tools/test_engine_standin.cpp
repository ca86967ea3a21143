#include "../common/FileSizeLimit.h"
#include "../common/OtherUser.h"
#include "FileCalls.h"
#include "FileNameCodec.h"
#include "../common/Waits.h"

#include <QDomDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

// The engine stand-in is what the editor's task runs talk to in tests and
// demos; these checks keep its contract (arguments, output document, exit
// code and test modes) honest.
class TestEngineStandIn : public QObject
{
    Q_OBJECT

private:
    // Lives for the whole test run and is shared by every test; its path is the project folder the
    // run overloads use when no other folder is given.
    QTemporaryDir folder;

    // Opening WriteOnly truncates, so afterwards the file holds exactly content; a failed open is
    // recorded as a test failure through QVERIFY.
    void writeFile(const QString& name, const QByteArray& content)
    {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Form for callers that need only a plain QProcess; the other overload takes the caller's
    // process object, as the tests below do with OtherUser::Process and FileSizeLimitedProcess.
    int run(const QStringList& environment, QByteArray* output = nullptr, const QString& name = "iris")
    {
        QProcess engine;
        return run(engine, environment, output, name);
    }

    int run(QProcess& engine, const QStringList& environment, QByteArray* output = nullptr,
            const QString& name = "iris", const QString& projectFolder = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Each entry is split at its first '=': the name is what comes before it and the value is
        // everything after, so "A=b=c" sets A to "b=c". Entries override whatever the inherited
        // environment held.
        for (const QString& pair : environment) env.insert(pair.section('=', 0, 0), pair.section('=', 1));
        engine.setProcessEnvironment(env);
        // The arguments are the project name and its folder; an empty projectFolder stands for the
        // shared temporary folder.
        engine.start(QString(KYVERN_BIN_DIR) + "/kyvernengine",
                     {name, projectFolder.isEmpty() ? folder.path() : projectFolder});
        const bool finished = engine.waitForFinished(Waits::hangBound);
        // Read after the wait whether or not the child ended, so a hung run still hands back what
        // it printed so far.
        if (output) *output = engine.readAllStandardOutput();
        // A stand-in still running has no exit code: -2 matches no expected one.
        if (!finished) {
            qWarning("%s", Waits::neverCame("the end of kyvernengine").constData());
            return -2;
        }
        // A crash maps to -1, which no normally ended process can report because exit codes run
        // from 0 to 255; testModes expects -1 for its crash row.
        return engine.exitStatus() == QProcess::CrashExit ? -1 : engine.exitCode();
    }

    // No signal waits for the process any more: each has reached its handler.
    static bool signalsDelivered(qint64 pid)
    {
        QDeadlineTimer deadline(Waits::hangBound);
        while (!deadline.hasExpired()) {
            // The file is reopened on each pass because /proc/<pid>/status is rebuilt at each
            // read. SigPnd holds the thread's pending signals and ShdPnd the whole process's, each
            // as a hexadecimal mask.
            QFile status(QStringLiteral("/proc/%1/status").arg(pid));
            // A status file that cannot be opened, for example because the process is gone, counts
            // as signals not delivered.
            if (!status.open(QIODevice::ReadOnly)) return false;
            bool pending = false;
            for (const QByteArray& line : status.readAll().split('\n')) {
                // mid(7) drops the seven characters of the field name and its colon; trimmed and
                // parsed in base 16, "0000000000000000" gives 0, and any other mask makes the
                // signal count as pending.
                if (line.startsWith("SigPnd:") || line.startsWith("ShdPnd:"))
                    pending = pending || line.mid(7).trimmed().toULongLong(nullptr, 16) != 0;
            }
            if (!pending) return true;
            // Polls about once a millisecond and returns false only after Waits::hangBound has
            // passed with something still pending.
            QThread::msleep(1);
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        // The folders this test makes reach the stand-in as the bytes they are.
        FileNameCodec::install();
    }

    // The description "Flowers" and the single training task written here are what
    // writesTheOutputDocument expects to find in the output.
    void init()
    {
        QFile::remove(folder.filePath("iris.kvo"));
        writeFile("iris.kvp", "<?xml version='1.0'?>\n<KyvernDesignerProject Version=\"1\" "
                              "LearningTask=\"PatternRecognition\"><Description>Flowers</Description>"
                              "</KyvernDesignerProject>\n");
        writeFile("iris.kvt", "<KyvernDesignerTasks>\n <TrainingStrategyTask>Perform training"
                              "</TrainingStrategyTask>\n</KyvernDesignerTasks>\n");
    }

    void writesTheOutputDocument()
    {
        QByteArray output;
        QCOMPARE(run({}, &output), 0);
        // The task's title must show on standard output as well as in the Title attribute of the
        // document.
        QVERIFY(output.contains("Perform training"));

        QFile file(folder.filePath("iris.kvo"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        QVERIFY(document.setContent(&file));
        const QDomElement root = document.documentElement();
        QCOMPARE(root.tagName(), QString("KyvernDesignerOutput"));
        QCOMPARE(root.firstChildElement("Description").text(), QString("Flowers"));
        const QDomElement task = root.firstChildElement("Task");
        QCOMPARE(task.attribute("Component"), QString("Training strategy"));
        QCOMPARE(task.attribute("Title"), QString("Perform training"));
    }

    void testModes_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("writesOutput");
        // One variable per row: the exit-code mode still writes iris.kvo, while the no-output and
        // crash modes must not leave it; run reports the crash as -1.
        QTest::newRow("exit code") << "KYVERNENGINE_STANDIN_EXIT_CODE=3" << 3 << true;
        QTest::newRow("no output") << "KYVERNENGINE_STANDIN_NO_OUTPUT=1" << 0 << false;
        QTest::newRow("crash") << "KYVERNENGINE_STANDIN_CRASH=1" << -1 << false;
    }
    void testModes()
    {
        QFETCH(QString, setting);
        QFETCH(int, exitCode);
        QFETCH(bool, writesOutput);
        QCOMPARE(run({setting}), exitCode);
        // init has removed iris.kvo beforehand, so the file exists here only if this run wrote it.
        QCOMPARE(QFile::exists(folder.filePath("iris.kvo")), writesOutput);
    }

    // As the engine saves the project after the tasks that change it: a new
    // file at the name, holding what the old one held.
    void projectFileWrittenAfterTasksThatChangeIt_data()
    {
        QTest::addColumn<QByteArray>("task");
        QTest::addColumn<bool>("written");
        // Training and splitting instances change the project, so the project is rewritten and
        // gets a new inode. Reporting the data set only reads it, so the inode stays the same and
        // no "Project file written" line appears.
        QTest::newRow("perform training") << QByteArray("<TrainingStrategyTask>Perform training</TrainingStrategyTask>")
                                          << true;
        QTest::newRow("split instances") << QByteArray("<DataSetTask>Split instances</DataSetTask>") << true;
        QTest::newRow("report data set") << QByteArray("<DataSetTask>Report data set</DataSetTask>") << false;
    }
    void projectFileWrittenAfterTasksThatChangeIt()
    {
        QFETCH(QByteArray, task);
        QFETCH(bool, written);
        // Replaces the task document from init with just this row's task.
        writeFile("iris.kvt", "<KyvernDesignerTasks>\n " + task + "\n</KyvernDesignerTasks>\n");
        const QString projectFile = folder.filePath("iris.kvp");
        QFile before(projectFile);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        // Held open, its number cannot pass to the new file.
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(projectFile).constData(), &status), 0);
        const ino_t oldNode = status.st_ino;

        QByteArray output;
        QCOMPARE(run({}, &output), 0);
        QCOMPARE(output.contains("Project file written: " + QFile::encodeName(projectFile)), written);
        QCOMPARE(::stat(QFile::encodeName(projectFile).constData(), &status), 0);
        // A new inode shows the file was replaced rather than written in place; either way the
        // bytes must equal the ones read before the run.
        QCOMPARE(status.st_ino != oldNode, written);
        QFile after(projectFile);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), bytes);
    }

    // The engine run by another user than the project's owner rewrites the
    // project without taking it from its owner: owner, group, mode and access
    // list stay. What it cannot keep (an attribute only the system may set)
    // it says in a warning line.
    void projectRewriteKeepsWhoCanReachIt_data()
    {
        QTest::addColumn<bool>("ownersProject");
        QTest::addColumn<QString>("warning");
        QTest::newRow("a group member runs the owner's project") << true << QString();
        QTest::newRow("the member's own project with an attribute only the system may set")
            << false << "Warning: The attributes security.kyvern of %1 could not be kept (Operation not permitted).\n";
    }
    void projectRewriteKeepsWhoCanReachIt()
    {
        QFETCH(bool, ownersProject);
        QFETCH(QString, warning);
        // unavailable() gives a reason text when users cannot be switched, and that text also
        // serves as the skip message.
        if (OtherUser::unavailable()) QSKIP(OtherUser::unavailable());
        QTemporaryDir top;
        // QTemporaryDir makes its folder private to its creator; 0755 lets the member's process
        // get through to the shared folder inside.
        QVERIFY(::chmod(QFile::encodeName(top.path()).constData(), 0755) == 0);
        const QString shared = top.filePath("shared");
        QVERIFY(QDir().mkdir(shared));
        const QString projectFile = shared + "/iris.kvp";
        for (const QString& name : {QString("iris.kvp"), QString("iris.kvt")}) {
            QVERIFY(QFile::copy(folder.filePath(name), shared + "/" + name));
            QVERIFY(::chmod(QFile::encodeName(shared + "/" + name).constData(), 0644) == 0);
        }
        const QByteArray project = QFile::encodeName(projectFile);
        // In the first row OtherUser::owner owns the project and the member runs it; in the second
        // the member owns the project it runs.
        const uid_t owner = ownersProject ? OtherUser::owner : OtherUser::member;
        QVERIFY(::chown(QFile::encodeName(shared).constData(), owner, OtherUser::sharedGroup) == 0);
        // Set-group-id, so files made here take the shared group; owner and group get full access
        // and others none.
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 02770) == 0);
        QVERIFY(::chown(project.constData(), owner, OtherUser::sharedGroup) == 0);
        if (ownersProject) {
            // Only the owner and the member the list names may write it.
            QProcess setfacl;
            // The list gives the member read-write as a named user but leaves the owning group
            // read-only, so the member can write the file only through that entry; mask rw keeps
            // the entry in effect.
            setfacl.start("setfacl", {"--set", QString("u::rw,u:%1:rw,g::r,m::rw,o::-").arg(OtherUser::member),
                                      projectFile});
            if (!setfacl.waitForFinished(-1) || setfacl.exitCode() != 0)
                QSKIP("setfacl is missing, or the file system of the temporary folder keeps no access lists.");
        } else if (::setxattr(project.constData(), "security.kyvern", "1", 1, 0) != 0) {
            QSKIP("The file system of the temporary folder keeps no attributes of the system's.");
        }
        struct stat before {};
        QCOMPARE(::stat(project.constData(), &before), 0);
        QFile old(projectFile);
        QVERIFY(old.open(QIODevice::ReadOnly));
        const QByteArray bytes = old.readAll();

        OtherUser::Process engine({OtherUser::member, OtherUser::memberGroup, {OtherUser::sharedGroup}});
        QByteArray output;
        QCOMPARE(run(engine, {}, &output, "iris", shared), 0);
        QVERIFY2(output.contains("Project file written: " + project), output.constData());
        // %1 in the expected warning is filled with the project path.
        if (warning.isEmpty())
            QVERIFY2(!output.contains("Warning"), output.constData());
        else
            QVERIFY2(output.contains(warning.arg(projectFile).toUtf8()), output.constData());
        struct stat after {};
        QCOMPARE(::stat(project.constData(), &after), 0);
        QCOMPARE(after.st_uid, owner);
        QCOMPARE(after.st_gid, gid_t(OtherUser::sharedGroup));
        // The mode word holds the type and permission bits; with an access list the group bits
        // show its mask, so an equal mode also shows the mask came through.
        QCOMPARE(after.st_mode, before.st_mode);
        // The owner's project is written in place; the member's own is replaced.
        QCOMPARE(after.st_ino == before.st_ino, ownersProject);
        QFile now(projectFile);
        QVERIFY(now.open(QIODevice::ReadOnly));
        QCOMPARE(now.readAll(), bytes);
    }

    // A group member's engine writes the owner's project in place (a rename
    // would make it the member's). Held at each step of that write, it is
    // killed, or sent SIGTERM and then SIGHUP as a logout does. Two signals
    // end it only once the project is whole again, old or new, and nothing
    // is left beside it. A kill leaves the project whole, or the copy of its
    // old bytes that the owner can read, no outsider can, and the owner's
    // next run names in one line, saying whether the project matches it.
    void endDuringAWriteInPlace_data()
    {
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("heldFile");
        QTest::addColumn<int>("nth");
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<bool>("kill");
        QTest::addColumn<QString>("expected");
        // Each step gives two rows, one killed with SIGKILL and expecting killed, one sent SIGTERM
        // then SIGHUP and expecting signalled. The expected text is "old", "new" or "torn" for the
        // project's bytes, plus ", kept" when iris.kvp.kept is still there.
        const struct
        {
            const char* name;
            const char* at;
            const char* file;
            int nth;
            bool fullDisk;
            const char* killed;
            const char* signalled;
        } steps[] = {
            {"the old bytes kept aside", "fsync", ".kept", 1, false, "old, kept", "old"},
            {"half the new bytes in", "pwrite", "iris.kvp", 1, false, "torn, kept", "new"},
            {"the new bytes synced", "fsync", "iris.kvp", 1, false, "new, kept", "new"},
            {"half the old bytes back after a full disk", "pwrite", "iris.kvp", 2, true, "torn, kept", "old"},
        };
        // For example, the step held at the first pwrite into iris.kvp is killed with half the new
        // bytes in, giving "torn, kept". Under two signals the same step lets the write finish and
        // gives "new".
        for (const auto& step : steps) {
            QTest::addRow("killed: %s", step.name) << step.at << step.file << step.nth << step.fullDisk << true
                                                   << step.killed;
            QTest::addRow("two signals: %s", step.name) << step.at << step.file << step.nth << step.fullDisk << false
                                                        << step.signalled;
        }
    }

    void endDuringAWriteInPlace()
    {
        QFETCH(QString, at);
        QFETCH(QString, heldFile);
        QFETCH(int, nth);
        QFETCH(bool, fullDisk);
        QFETCH(bool, kill);
        QFETCH(QString, expected);
        if (OtherUser::unavailable()) QSKIP(OtherUser::unavailable());
        QTemporaryDir top;
        QVERIFY(::chmod(QFile::encodeName(top.path()).constData(), 0755) == 0);
        const QString shared = top.filePath("shared");
        QVERIFY(QDir().mkdir(shared));
        const QString projectFile = shared + "/iris.kvp";
        // The copy of the old bytes that the in-place write keeps aside; the rows, the file
        // listing and the owner's warning all use this name.
        const QString keptFile = projectFile + ".kept";
        const QByteArray head = "<?xml version='1.0'?>\n<KyvernDesignerProject Version=\"1\" "
                                "LearningTask=\"PatternRecognition\"><Description>";
        // Large, distinct fillers, so a file caught part-way through a write matches neither text
        // and is classed as torn.
        const QByteArray old = head + "Flowers</Description></KyvernDesignerProject>\n<!--" + QByteArray(20000, 'o')
            + "-->\n";
        const QByteArray saved = head + "Saved by the member</Description></KyvernDesignerProject>\n<!--"
            + QByteArray(30000, 'n') + "-->\n";
        {
            QFile file(projectFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        QVERIFY(QFile::copy(folder.filePath("iris.kvt"), shared + "/iris.kvt"));
        // Everything belongs to the owner and the shared group. The member reaches the project
        // only through the group's write bit on 0660, so it must write it in place rather than
        // make a new file of its own.
        for (const QString& name : {shared, projectFile, shared + "/iris.kvt"})
            QVERIFY(::chown(QFile::encodeName(name).constData(), OtherUser::owner, OtherUser::sharedGroup) == 0);
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 02775) == 0);
        QVERIFY(::chmod(QFile::encodeName(projectFile).constData(), 0660) == 0);
        QVERIFY(::chmod(QFile::encodeName(shared + "/iris.kvt").constData(), 0664) == 0);
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(projectFile).constData(), &before), 0);

        const QString release = top.filePath("release");
        OtherUser::Process engine({OtherUser::member, OtherUser::memberGroup, {OtherUser::sharedGroup}});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The row picks the call to hold, the file, the occurrence and whether the disk counts as
        // full; the mark and the release path are the same for every row.
        env.insert("LD_PRELOAD", KYVERN_HOLD_WRITE);
        env.insert("KYVERN_HOLD_WRITE_AT", at);
        env.insert("KYVERN_HOLD_WRITE_FILE", heldFile);
        env.insert("KYVERN_HOLD_WRITE_MARK", "KyvernDesignerProject");
        env.insert("KYVERN_HOLD_WRITE_NTH", QString::number(nth));
        if (fullDisk) env.insert("KYVERN_HOLD_WRITE_FULL_DISK", "1");
        env.insert("KYVERN_HOLD_WRITE_RELEASE", release);
        env.insert("KYVERNENGINE_STANDIN_PROJECT_TEXT", QString::fromLatin1(saved));
        engine.setProcessEnvironment(env);
        engine.start(QString(KYVERN_BIN_DIR) + "/kyvernengine", {"iris", shared});
        QByteArray output;
        while (!output.contains("Holding ")) {
            if (!engine.waitForReadyRead(Waits::hangBound)) break;
            output += engine.readAllStandardOutput();
        }
        QVERIFY2(output.contains("Holding "), output.constData());
        if (kill) {
            ::kill(pid_t(engine.processId()), SIGKILL);
        } else {
            ::kill(pid_t(engine.processId()), SIGTERM);
            ::kill(pid_t(engine.processId()), SIGHUP);
            // Both heard while it is held.
            QVERIFY2(signalsDelivered(engine.processId()), Waits::neverCame("the signals' delivery").constData());
        }
        QFile(release).open(QIODevice::WriteOnly);
        QVERIFY2(engine.waitForFinished(Waits::hangBound), Waits::neverCame("the end of kyvernengine").constData());
        output += engine.readAllStandardOutput();

        const auto contents = [](const QString& name) {
            QFile file(name);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
        };
        const QByteArray now = contents(projectFile);
        // For example, a kill at the first pwrite leaves half of saved over old: now equals
        // neither text, holds is "torn", and with the copy present the compared string is "torn,
        // kept".
        const QString holds = now == old ? "old" : now == saved ? "new" : "torn";
        const bool kept = QFileInfo::exists(keptFile);
        QCOMPARE(holds + (kept ? ", kept" : ""), expected);
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(projectFile).constData(), &after), 0);
        // Same inode, owner and mode as before: the write went into the existing file.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_mode, before.st_mode);
        // Hidden files are listed too, so a dot-named temporary would show up; iris.kvo is left
        // out of the comparison.
        QStringList left = QDir(shared).entryList(QDir::Files | QDir::Hidden);
        left.removeAll("iris.kvo");
        if (!kill) {
            // Ended by the second signal once the file was whole, with nothing left.
            QCOMPARE(engine.exitStatus(), QProcess::CrashExit);
            QCOMPARE(left, (QStringList {"iris.kvp", "iris.kvt"}));
            return;
        }

        // A kill leaves no temporary file: only the copy, where the project is not the old one.
        QCOMPARE(left, (QStringList {"iris.kvp", "iris.kvp.kept", "iris.kvt"}));

        // The copy: the owner reads it, a user who could not read the project cannot.
        const QByteArray keptPath = QFile::encodeName(keptFile);
        // Returns only the outcome of the open, "read" or "none"; the descriptor is closed
        // straight away.
        const auto canRead = [&keptPath](const OtherUser::Ids& ids) {
            return OtherUser::runAs(ids, [&keptPath]() {
                const int fd = ::open(keptPath.constData(), O_RDONLY | O_CLOEXEC);
                if (fd >= 0) ::close(fd);
                return QByteArray(fd >= 0 ? "read" : "none");
            });
        };
        QCOMPARE(contents(keptFile), old);
        QCOMPARE(canRead({OtherUser::owner, OtherUser::ownerGroup, {}}), QByteArray("read"));
        QCOMPARE(canRead({65531, 65531, {}}), QByteArray("none"));

        // The owner's next run names it, and says whether the project matches.
        QFile tasks(shared + "/iris.kvt");
        QVERIFY(tasks.open(QIODevice::WriteOnly));
        tasks.write("<KyvernDesignerTasks>\n <NeuralNetworkTask>Calculate outputs</NeuralNetworkTask>\n"
                    "</KyvernDesignerTasks>\n");
        tasks.close();
        // Run as the owner with the shared group; its exit code is not checked, only its warning
        // lines.
        OtherUser::Process next({OtherUser::owner, OtherUser::ownerGroup, {OtherUser::sharedGroup}});
        QByteArray nextOutput;
        run(next, {}, &nextOutput, "iris", shared);
        const QByteArray line = "Warning: " + QFile::encodeName(projectFile)
            + ": a copy of its bytes from before a save that did not finish stands at " + keptPath;
        QVERIFY2(nextOutput.contains(line), nextOutput.constData());
        // If the killed run left the old bytes, the project equals the copy and the warning must
        // say so. Otherwise it must say the file holds what the interrupted save wrote.
        const QByteArray verdict = holds == "old" ? "; the file matches it, so that save changed nothing"
                                                  : "; the file does not match it: it holds what that save wrote";
        QVERIFY2(nextOutput.contains(verdict), nextOutput.constData());
        // Exactly one warning, the one naming the copy.
        QCOMPARE(nextOutput.count("Warning: "), 1);
    }

    // The engine replaces its own project by a rename, held with the new
    // bytes whole at their temporary name, and killed. The project still
    // stands at its name with its old bytes, whole; what is left beside it
    // is named by the next run in one line, which then saves.
    void killDuringARenameSave_data()
    {
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("heldFile");
        QTest::addColumn<QStringList>("leftover");
        QTest::addColumn<QStringList>("named");
        // %1 becomes the project path and %2 the name of this test's effective user, filled in
        // further down.
        const QString saving = "left the bytes it was writing, whole or torn, at %1.saving (%2's); the file was not"
                               " replaced by them.";
        const QString kept = "a copy of its bytes from before a save that did not finish stands at %1.kept (%2's);"
                             " the file matches it";
        // Held at the fsync of the temporary file, only iris.kvp.saving is left. Held at the
        // rename, the copy iris.kvp.kept has also been made, so both are left and the warning
        // names both.
        QTest::newRow("the temporary file synced")
            << "fsync" << "iris.kvp.saving" << QStringList {"iris.kvp.saving"} << QStringList {saving};
        QTest::newRow("the temporary file about to take the name")
            << "rename" << "iris.kvp" << QStringList {"iris.kvp.kept", "iris.kvp.saving"}
            << QStringList {kept, saving};
    }

    void killDuringARenameSave()
    {
        QFETCH(QString, at);
        QFETCH(QString, heldFile);
        QFETCH(QStringList, leftover);
        QFETCH(QStringList, named);
        QTemporaryDir top;
        const QString projectFile = top.filePath("iris.kvp");
        const QByteArray head = "<?xml version='1.0'?>\n<KyvernDesignerProject Version=\"1\" "
                                "LearningTask=\"PatternRecognition\"><Description>";
        const QByteArray old = head + "Flowers</Description></KyvernDesignerProject>\n";
        const QByteArray saved = head + "Saved</Description></KyvernDesignerProject>\n";
        {
            QFile file(projectFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        QVERIFY(QFile::copy(folder.filePath("iris.kvt"), top.filePath("iris.kvt")));
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(projectFile).constData(), &before), 0);

        QProcess engine;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LD_PRELOAD", KYVERN_HOLD_WRITE);
        env.insert("KYVERN_HOLD_WRITE_AT", at);
        env.insert("KYVERN_HOLD_WRITE_FILE", heldFile);
        env.insert("KYVERN_HOLD_WRITE_MARK", "KyvernDesignerProject");
        env.insert("KYVERN_HOLD_WRITE_RELEASE", top.filePath("release"));
        env.insert("KYVERNENGINE_STANDIN_PROJECT_TEXT", QString::fromLatin1(saved));
        engine.setProcessEnvironment(env);
        engine.start(QString(KYVERN_BIN_DIR) + "/kyvernengine", {"iris", top.path()});
        QByteArray output;
        while (!output.contains("Holding ")) {
            if (!engine.waitForReadyRead(Waits::hangBound)) break;
            output += engine.readAllStandardOutput();
        }
        QVERIFY2(output.contains("Holding "), output.constData());
        ::kill(pid_t(engine.processId()), SIGKILL);
        QVERIFY2(engine.waitForFinished(Waits::hangBound), Waits::neverCame("the end of kyvernengine").constData());

        // Never without its name: the old bytes, whole, as they stood.
        QFile now(projectFile);
        QVERIFY2(now.open(QIODevice::ReadOnly), "the project is missing from its name");
        QCOMPARE(now.readAll(), old);
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(projectFile).constData(), &after), 0);
        // Same inode: the rename never happened.
        QCOMPARE(after.st_ino, before.st_ino);
        QStringList left = QDir(top.path()).entryList(QDir::Files | QDir::Hidden);
        // With the known files removed, only leftovers remain, in name order as the row lists
        // them.
        for (const QString& name : {"iris.kvp", "iris.kvt", "iris.kvo"}) left.removeAll(name);
        QCOMPARE(left, leftover);

        // The next run names each in one line, leaves them, and saves.
        QProcess next;
        QByteArray nextOutput;
        // The next run is given the same saved text, so its own save must make the project equal
        // to saved.
        QCOMPARE(run(next, {"KYVERNENGINE_STANDIN_PROJECT_TEXT=" + QString::fromLatin1(saved)}, &nextOutput, "iris",
                     top.path()),
                 0);
        QCOMPARE(nextOutput.count("Warning: "), 1);
        // Just the warning's line, from "Warning: " up to the next newline.
        const QByteArray line = nextOutput.mid(nextOutput.indexOf("Warning: ")).split('\n').first();
        QVERIFY2(line.startsWith("Warning: " + QFile::encodeName(projectFile) + ": "), line.constData());
        for (const QString& part : named) {
            // The user name is looked up for the effective user id, the user who ran both runs and
            // so owns the leftovers.
            const QString wanted = part.arg(projectFile, FileCalls::userName(::geteuid()));
            QVERIFY2(line.contains(wanted.toUtf8()), (line + "\n lacks: " + wanted.toUtf8()).constData());
        }
        // The .saving leftover still holds the new bytes, because the next run leaves it in place;
        // the project holds them too, from that run's own save.
        QFile saving(projectFile + ".saving");
        QVERIFY(saving.open(QIODevice::ReadOnly));
        QCOMPARE(saving.readAll(), saved);
        QFile written(projectFile);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), saved);
        left = QDir(top.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : {"iris.kvp", "iris.kvt", "iris.kvo"}) left.removeAll(name);
        // The leftovers are exactly as the killed run left them.
        QCOMPARE(left, leftover);
    }

    // A line as long as asked, for the editor's tests and benchmarks.
    void longLine()
    {
        QByteArray output;
        // 70000 sevens must sit on a line of their own; the second check fails if that run of
        // sevens is even one longer.
        QCOMPARE(run({"KYVERNENGINE_STANDIN_LINE_CHARACTERS=70000"}, &output), 0);
        QVERIFY(output.contains('\n' + QByteArray(70000, '7') + '\n'));
        QVERIFY(!output.contains(QByteArray(70001, '7')));
    }

    // Past a file-size limit (as on a full disk) the old output stays whole and
    // the run fails with its error line instead of announcing the document.
    void failedWriteKeepsTheOldOutput()
    {
        // A 2000-byte description makes the new output document larger than the limit given below,
        // while the old output is well under it.
        writeFile("iris.kvp", "<KyvernDesignerProject><Description>" + QByteArray(2000, 'd')
                                  + "</Description></KyvernDesignerProject>\n");
        const QByteArray old = "<KyvernDesignerOutput><Description>before</Description></KyvernDesignerOutput>\n";
        writeFile("iris.kvo", old);
        QByteArray output;
        // The signal at its default: the stand-in must ignore it itself.
        FileSizeLimitedProcess engine(1000);
        // Exit code 1 with the error line, and the old iris.kvo must match its earlier bytes
        // exactly.
        QCOMPARE(run(engine, {}, &output), 1);
        QVERIFY2(output.contains("Error: cannot write the output document"), output.constData());
        QVERIFY(!output.contains("Output document written"));
        QFile file(folder.filePath("iris.kvo"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
    }

    // The temporary file beside the output document fits wherever its name
    // fits: a name of 255 bytes is written on every run, not only the first.
    void longestNameIsWrittenOnEveryRun()
    {
        // 251 characters plus ".kvo" make a 255-byte name. The second run finds the first run's
        // output already in place.
        const QString name(251, 'n');
        QFile::copy(folder.filePath("iris.kvp"), folder.filePath(name + ".kvp"));
        QFile::copy(folder.filePath("iris.kvt"), folder.filePath(name + ".kvt"));
        for (int runs = 0; runs < 2; ++runs) {
            QByteArray output;
            QCOMPARE(run({}, &output, name), 0);
            QVERIFY2(output.contains("Output document written"), output.constData());
        }
        // The document from the last run is there and not empty.
        QVERIFY(QFileInfo(folder.filePath(name + ".kvo")).size() > 0);
    }

    // The project is read as the editor reads it.
    void readsTheProjectAsTheEditor_data()
    {
        QTest::addColumn<QByteArray>("project");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("line");
        const QString document = "<?xml version='1.0' encoding='UTF-16'?>\n<!DOCTYPE KyvernDesignerProject>\n"
                                 "<KyvernDesignerProject Version=\"1\" LearningTask=\"PatternRecognition\">"
                                 "<Description>Flowers</Description></KyvernDesignerProject>\n";
        // mid(2) drops the first two bytes, the byte-order mark the codec puts in front, so the
        // row really has no mark, as its name says.
        QTest::newRow("UTF-16 big-endian without a mark, document type on its own line")
            << QTextCodec::codecForName("UTF-16BE")->fromUnicode(document).mid(2) << 0
            << QByteArray("Perform training");
        QTest::newRow("Big5") << QString(document).replace("UTF-16", "Big5").toLatin1() << 1
                              << QByteArray("its encoding Big5 is not supported");
        QTest::newRow("KOI8 byte the converter refuses")
            << QString(document).replace("UTF-16", "KOI8").replace("Flowers", "Flowers \u0080").toLatin1() << 1
            << QByteArray("its byte 0x80 at line 3, column 91 is not defined in its encoding KOI8");
        QTest::newRow("TURKISH8, as the converter reads it")
            << QString(document).replace("UTF-16", "TURKISH8").replace("Flowers", "Flowers \u00c6").toLatin1() << 0
            << QByteArray("Perform training");
        QTest::newRow("blank texts past the node limit")
            << "<KyvernDesignerProject LearningTask=\"PatternRecognition\"><Description>"
                   + QByteArray("<e> </e>").repeated(500000) + "</Description></KyvernDesignerProject>"
            << 1 << QByteArray("most of them in its Description element");
    }

    void readsTheProjectAsTheEditor()
    {
        QFETCH(QByteArray, project);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, line);
        writeFile("iris.kvp", project);
        QByteArray output;
        QCOMPARE(run({}, &output), exitCode);
        // Each row is checked for both its exit code and one expected line of output.
        QVERIFY2(output.contains(line), output.constData());
    }

    // The same output in every session, whatever order the hash keeps the
    // attributes in: a task's Component before its Title.
    void writesTheSameBytesInEverySession()
    {
        QByteArray first;
        // QT_HASH_SEED sets the seed of Qt's hashing in the child, which changes the order of a
        // QHash's entries; every seed must give the same bytes as the first.
        for (const QString& seed : {"0", "2", "4"}) {
            QFile::remove(folder.filePath("iris.kvo"));
            QCOMPARE(run({"QT_HASH_SEED=" + seed}), 0);
            QFile file(folder.filePath("iris.kvo"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray written = file.readAll();
            QVERIFY2(written.contains("<Task Component=\"Training strategy\" Title=\"Perform training\">"),
                     written.constData());
            if (first.isEmpty()) first = written;
            QCOMPARE(written, first);
        }
    }

    void readsTheFolderTheSystemNames_data()
    {
        QTest::addColumn<QByteArray>("projectFolder");
        QTest::addColumn<QByteArray>("argument");
        QTest::newRow("name that is not UTF-8") << QByteArray("d\xff") << QByteArray("d\xff");
        // a/lnk points at b/c, so the system resolves "a/lnk/.." to b, not to a as a plain text
        // cut would give.
        QTest::newRow("up from a link") << QByteArray("b") << QByteArray("a/lnk/..");
    }

    // The folder named on the command line is the one the system names: its
    // bytes as they are, and ".." up from wherever a link leads.
    void readsTheFolderTheSystemNames()
    {
        QFETCH(QByteArray, projectFolder);
        QFETCH(QByteArray, argument);
        const QString root = folder.filePath("system/");
        QVERIFY(QDir().mkpath(root + "a") && QDir().mkpath(root + "b/c"));
        // The link may already exist from an earlier row, because folder lives for the whole run.
        QVERIFY(QFile::link(root + "b/c", root + "a/lnk") || QFileInfo(root + "a/lnk").isSymLink());
        const QString target = root + QFile::decodeName(projectFolder);
        QVERIFY(QDir().mkpath(target));
        QFile::remove(target + "/iris.kvo");
        for (const QString& name : {"iris.kvp", "iris.kvt"}) {
            QFile::remove(target + "/" + name);
            QVERIFY(QFile::copy(folder.filePath(name), target + "/" + name));
        }
        QByteArray output;
        QProcess engine;
        QCOMPARE(run(engine, {}, &output, "iris", root + QFile::decodeName(argument)), 0);
        QVERIFY2(output.contains("Output document written"), output.constData());
        QVERIFY(QFileInfo(target + "/iris.kvo").size() > 0);
    }

    void missingTaskDocumentFails()
    {
        QFile::remove(folder.filePath("iris.kvt"));
        QByteArray output;
        // With no task document the run fails with exit code 1 and an error line, and writes no
        // output document.
        QCOMPARE(run({}, &output), 1);
        QVERIFY(output.contains("Error:"));
        QVERIFY(!QFile::exists(folder.filePath("iris.kvo")));
    }

    // The output document's name is made up from the project's: in a sticky
    // folder all users share, a link another user put there is not followed.
    void outputNotWrittenThroughAnotherUsersLink()
    {
        if (OtherUser::unavailable()) QSKIP(OtherUser::unavailable());
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath("victim.txt");
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the owner's own\n");
        file.close();
        const QByteArray shared = QFile::encodeName(folder.path());
        // Writable by all users with the sticky bit set, so another user can put a link in it.
        QVERIFY(::chmod(shared.constData(), 01777) == 0);
        const QString link = folder.filePath("iris.kvo");
        // OtherUser puts the link at the output document's name, pointing at victim.
        const bool planted = OtherUser::plantLink(victim, link);
        QByteArray output;
        const int exitCode = run({}, &output);
        ::chmod(shared.constData(), 0700);
        QVERIFY(planted);
        QCOMPARE(exitCode, 1);
        const QString line = "Error: cannot write the output document " + link + ": the link " + link
            + " was made by another user; it is not followed\n";
        QVERIFY2(output.contains(line.toUtf8()), output.constData());
        // The link is left where it is, and the file it points at keeps its bytes.
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("the owner's own\n"));
    }
};

QTEST_GUILESS_MAIN(TestEngineStandIn)
#include "test_engine_standin.moc"
