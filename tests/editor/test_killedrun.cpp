// A run whose editor is killed outright (SIGKILL) while its engine is at
// work: the real editor, driven by the preloaded driver, then the next
// editor on the same project.

#include "ProgramFolder.h"
#include "TaskManagerRunSupport.h"

#include "../common/ProgramOutput.h"
#include "../common/Waits.h"

#include <QAction>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QString binFolder = QStringLiteral(KYVERN_BIN_DIR);
const QByteArray earlierOutput = "<?xml version='1.0'?>\n<KyvernDesignerOutput><Description>good</Description>"
                                 "</KyvernDesignerOutput>\n";

QStringList namesIn(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void writeBytes(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

}

class TestKilledRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(editor);
        QVERIFY(QFileInfo(KYVERN_EDITOR_DRIVER).isFile());
        QApplication::setQuitOnLastWindowClosed(false);
        setProgramFolder(binFolder);
    }

    // The good document of an earlier run and a file of the user's beside it
    // stay as they were; the next editor shows the good document and its run
    // replaces it, still leaving the user's file alone.
    void killedEditorLeavesTheFilesAsTheyWere()
    {
        QTemporaryDir home;
        ProjectFixture fixture(Project::FunctionRegression, "ends");
        QVERIFY(loadData(fixture));
        fixture.project->writeKVP();
        const QString projectFile = fixture.project->getProjectFileName();
        const QString outputFile = fixture.path("ends.kvo");
        const QString notes = fixture.path(".earlier-ends.kvo");
        writeBytes(outputFile, earlierOutput);
        writeBytes(notes, "my notes");

        QProcess editor;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_PRELOAD", KYVERN_EDITOR_DRIVER);
        environment.insert("KYVERN_EDITOR_DRIVER", "run");
        environment.insert("HOME", home.path());
        // The engine is held before it writes anything, for as long as the editor lives.
        environment.insert("KYVERNENGINE_STANDIN_WAIT_FILE", home.filePath("never"));
        editor.setProcessEnvironment(environment);
        editor.start(binFolder + "/kyverneditor", {projectFile});
        QVERIFY(editor.waitForStarted(Waits::hangBound));
        const QString output = readOutputUntil(editor, "ready\n");
        QVERIFY2(output.contains("line: Running Data set task: Report data set...\nready\n"), qPrintable(output));
        editor.kill();
        QVERIFY2(editor.waitForFinished(Waits::hangBound), "the killed editor never ended");

        QCOMPARE(readFile(outputFile), earlierOutput);
        QCOMPARE(readFile(notes), QByteArray("my notes"));
        QCOMPARE(namesIn(fixture.folder.path()),
                 QStringList({".earlier-ends.kvo", "data.dat", "ends.kvo", "ends.kvp", "ends.kvt"}));

        MainWindow next;
        next.setExistingProject(projectFile);
        QVERIFY(next.getProject());
        next.findChild<QAction*>("actionKyvernViewer")->trigger();
        QCOMPARE(next.getViewerProcess()->arguments(), QStringList({outputFile}));
        // Each viewer writes its page file beside the document: the one the
        // run's end opens writes it anew, so the folder is looked at once it has.
        const QString pageFile = fixture.path("ends.html");
        const auto pageInode = [&pageFile]() -> ino_t {
            struct stat status {};
            return ::stat(QFile::encodeName(pageFile).constData(), &status) == 0 ? status.st_ino : 0;
        };
        WAIT_UNTIL(pageInode() != 0, "the page file of the viewer the button opened");
        const ino_t firstPage = pageInode();

        TaskManagerWidget* taskManager = next.getProject()->getTaskManagerWidget();
        taskManager->setTaskName("Report data set");
        taskManager->runTask("Data set");
        QTRY_VERIFY2_WITH_TIMEOUT(next.getEngineProcess()->state() == QProcess::NotRunning && taskManager->isEnabled(),
                                  "the next run never ended", Waits::hangBound);
        // The killed editor's engine had written the document just before.
        QVERIFY(outputLines(next.getOutputWidget()).contains("Done!"));
        QVERIFY(readFile(outputFile).contains("Stand-in engine"));
        QCOMPARE(readFile(notes), QByteArray("my notes"));
        WAIT_UNTIL(pageInode() != 0 && pageInode() != firstPage, "the page file of the viewer the run opened");
        QCOMPARE(namesIn(fixture.folder.path()),
                 QStringList({".earlier-ends.kvo", "data.dat", "ends.html", "ends.kvo", "ends.kvp", "ends.kvt"}));
    }
};

QTEST_MAIN(TestKilledRun)
#include "test_killedrun.moc"
