/*
 * Tests the editor's start-up: the argument-count rule, both through checkCommandLine and through
 * the built executable, and openCommandLineProject on missing, malformed, relative and valid
 * project files. Results are read from the output dock, the tab widget, the window's project and
 * its title. Project files for the later tests are made by a separate MainWindow through
 * setNewProject. That window is destroyed before the window under test opens the file. The
 * temporary folder is shared by all test functions.
 */
#include "CommandLine.h"
#include "MainWindow.h"
#include "OutputWidget.h"
#include "Project.h"
#include "StartPageWidget.h"

#include "EditorTestSupport.h"

#include <QtTest>
#include <QDockWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>

class TestStartUp : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    void initTestCase()
    {
        initEditorResources();
        QVERIFY(folder.isValid());
    }

    void commandLine_data()
    {
        // argc counts the program name, so 1 means no argument and 2 one project file; 3 and 5,
        // two and four arguments, must be refused.
        QTest::addColumn<int>("argc");
        QTest::addColumn<bool>("valid");
        QTest::newRow("no argument") << 1 << true;
        QTest::newRow("one argument") << 2 << true;
        QTest::newRow("two arguments") << 3 << false;
        QTest::newRow("four arguments") << 5 << false;
    }

    void commandLine()
    {
        QFETCH(int, argc);
        QFETCH(bool, valid);
        QString text;
        QTextStream out(&text);
        // On success nothing may be written; on failure the exact error and usage lines are
        // expected.
        QCOMPARE(checkCommandLine(argc, out), valid);
        QCOMPARE(text, valid ? QString() : QString("Kyvern Editor error: Invalid number of arguments\n"
                                                   "Usage: kyverneditor.exe [projectfilename.kvp]\n"));
    }

    void programRefusesTwoArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("two") << QStringList({"a", "b"});
        QTest::newRow("three") << QStringList({"a", "b", "c"});
    }

    void programRefusesTwoArguments()
    {
        QFETCH(QStringList, arguments);
        QProcess editor;
        // The folder macro is joined to the literal at compile time, so it must expand to a string
        // literal.
        editor.start(KYVERN_BIN_DIR "/kyverneditor", arguments);
        WAIT_FOR_FINISHED(editor);
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        // Too many arguments end the real program normally with exit code 1 and the usage text on
        // standard output.
        QCOMPARE(editor.exitCode(), 1);
        QCOMPARE(editor.readAllStandardOutput(),
                 QByteArray("Kyvern Editor error: Invalid number of arguments\n"
                            "Usage: kyverneditor.exe [projectfilename.kvp]\n"));
    }

    void missingProjectFile()
    {
        MainWindow window;
        window.show();
        // A path that does not exist yields one error line naming it exactly as given, with no
        // loading line before it.
        openCommandLineProject(window, "/no/such.kvp");
        // The output dock is shown so the error is visible, and it holds the window's output
        // widget.
        QVERIFY(window.getOutputDockWidget()->isVisible());
        QCOMPARE(window.getOutputDockWidget()->widget(), static_cast<QWidget*>(window.getOutputWidget()));
        QCOMPARE(outputLines(window), QStringList({"Error: Project file /no/such.kvp does not exist."}));
        QCOMPARE(window.getProject(), static_cast<Project*>(nullptr));
        // The failed open leaves the start page as the only tab and the title without a project
        // name.
        QCOMPARE(window.getTabWidget()->count(), 1);
        QCOMPARE(window.getTabWidget()->widget(0), static_cast<QWidget*>(window.getStartPageWidget()));
        QCOMPARE(window.windowTitle(), QString("Kyvern Designer - Editor"));
    }

    // A file that is there but no project file is reported in view as well.
    void malformedProjectFile()
    {
        QFile broken(folder.path() + "/broken.kvp");
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // Well-formed XML with the wrong content, so loading starts and the loading line names the
        // file before the content is refused.
        broken.write("<NotAProject/>");
        broken.close();
        MainWindow window;
        window.show();
        openCommandLineProject(window, broken.fileName());
        QVERIFY(window.getOutputDockWidget()->isVisible());
        // The loading line shows only the file name, while the error comes from the document's
        // contents.
        QCOMPARE(outputLines(window), QStringList({"Setting project file broken.kvp...",
                                                 "Error: Invalid contents in project document."}));
        QCOMPARE(window.getProject(), static_cast<Project*>(nullptr));
        QCOMPARE(window.getTabWidget()->count(), 1);
        QCOMPARE(window.getTabWidget()->widget(0), static_cast<QWidget*>(window.getStartPageWidget()));
    }

    // Relative paths are taken against the program's folder, the current one.
    void relativePathCountsFromTheCurrentFolder()
    {
        // Two sibling folders, so "../user/rel.kvp" taken from program reaches the file saved in
        // user.
        QVERIFY(QDir(folder.path()).mkpath("program") && QDir(folder.path()).mkpath("user"));
        {
            // Scoped so the window that writes rel.kvp is gone before the file is opened by
            // another window.
            MainWindow writer;
            writer.setNewProject("rel", folder.path() + "/user", "FunctionRegression");
        }
        const QString saved = QDir::currentPath();
        // The current folder is changed for both opens below and restored before the later
        // comparisons.
        QDir::setCurrent(folder.path() + "/program");
        MainWindow window;
        openCommandLineProject(window, "../user/rel.kvp");
        QVERIFY(window.getProject());
        QCOMPARE(window.getProject()->getName(), QString("rel"));

        MainWindow other;
        // "rel.kvp" resolves inside program, where no file exists, so the error repeats the path
        // as given.
        openCommandLineProject(other, "rel.kvp");
        QDir::setCurrent(saved);
        QCOMPARE(other.getProject(), static_cast<Project*>(nullptr));
        QCOMPARE(outputLines(other), QStringList({"Error: Project file rel.kvp does not exist."}));
    }

    void existingProjectFileOpens()
    {
        {
            MainWindow writer;
            // Writes start.kvp in the shared temporary folder for the window below to open.
            writer.setNewProject("start", folder.path(), "PatternRecognition");
        }
        MainWindow window;
        openCommandLineProject(window, folder.path() + "/start.kvp");
        QVERIFY(window.getProject());
        // A project just opened from disk counts as saved, and the title starts with its name.
        QVERIFY(window.getProject()->getSaved());
        QCOMPARE(window.windowTitle(), QString("start - Kyvern Designer - Editor"));
        QCOMPARE(outputLines(window), QStringList({"Setting project file start.kvp...", "Done!"}));
    }
};

QTEST_MAIN(TestStartUp)
#include "test_startup.moc"
