#include "DataSetWidget.h"
#include "MainWindow.h"
#include "NeuralNetworkWidget.h"
#include "OutputWidget.h"
#include "PerformanceFunctionalWidget.h"
#include "Project.h"
#include "StartPageWidget.h"
#include "TaskManagerWidget.h"
#include "TrainingStrategyWidget.h"

#include "EditorTestSupport.h"

#include <QtTest>
#include <QDockWidget>
#include <QPushButton>
#include <QTabWidget>

#include <stdexcept>

class TestProject : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    static void writeFile(const QString& fileName, const QByteArray& bytes)
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static QStringList tabTexts(QTabWidget* tabs)
    {
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
        return texts;
    }

private slots:
    void initTestCase()
    {
        initEditorResources();
        QVERIFY(folder.isValid());
    }

    void defaults()
    {
        Project project;
        QCOMPARE(project.getName(), QString("default_name"));
        QCOMPARE(project.getLocation().path(), QString("default_location"));
        QCOMPARE(static_cast<int>(project.getLearningTask()), 0);
        QVERIFY(!project.getSaved());
        QVERIFY(project.getDescription().isEmpty());
        QCOMPARE(project.getMainWindow(), static_cast<MainWindow*>(nullptr));
        QCOMPARE(project.getTaskManagerWidget(), static_cast<TaskManagerWidget*>(nullptr));
        QCOMPARE(project.getProjectFileName(), QDir::current().absoluteFilePath("default_location/default_name.kvp"));
        QVERIFY_EXCEPTION_THROWN(project.writeLearningTask(), std::logic_error);
    }

    void learningTaskText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("learningTask");
        QTest::newRow("function regression") << "FunctionRegression" << 1;
        QTest::newRow("pattern recognition") << "PatternRecognition" << 2;
        QTest::newRow("other case") << "functionregression" << 0;
        QTest::newRow("display text") << "Function regression" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void learningTaskText()
    {
        QFETCH(QString, text);
        QFETCH(int, learningTask);
        MainWindow window;
        Project project(&window);
        project.setLearningTask(text);
        QCOMPARE(static_cast<int>(project.getLearningTask()), learningTask);
        QCOMPARE(project.getDataSetWidget() != nullptr, learningTask != 0);
        QCOMPARE(project.getTaskManagerWidget() != nullptr, learningTask != 0);
        QCOMPARE(window.getTabWidget()->count(), learningTask != 0 ? 4 : 1);
        if (learningTask) QCOMPARE(project.writeLearningTask(), text);
    }

    void buildingTwiceReusesThePages()
    {
        MainWindow window;
        {
            Project project(&window);
            project.setLearningTask(Project::FunctionRegression);
            QTabWidget* tabs = window.getTabWidget();
            QCOMPARE(tabTexts(tabs), QStringList({"Data set", "Neural network", "Performance functional",
                                                  "Training strategy"}));
            QVERIFY(window.getOutputDockWidget()->isVisibleTo(&window));
            QVERIFY(window.getTaskManagerDockWidget()->isVisibleTo(&window));
            QCOMPARE(window.getTaskManagerDockWidget()->widget(),
                     static_cast<QWidget*>(project.getTaskManagerWidget()));

            DataSetWidget* dataSet = project.getDataSetWidget();
            TaskManagerWidget* taskManager = project.getTaskManagerWidget();
            window.setStartPage(true);
            tabs->setCurrentIndex(3);
            project.setLearningTask(Project::FunctionRegression);
            QCOMPARE(project.getDataSetWidget(), dataSet);
            QCOMPARE(project.getTaskManagerWidget(), taskManager);
            QCOMPARE(tabTexts(tabs), QStringList({"Data set", "Neural network", "Performance functional",
                                                  "Training strategy"}));
            QCOMPARE(tabs->indexOf(window.getStartPageWidget()), -1);
        }
        // Deleting the project takes its tabs with it.
        QCOMPARE(window.getTabWidget()->count(), 0);
    }

    void deletingAnUnbuiltProject()
    {
        MainWindow window;
        auto* project = new Project(&window);
        delete project;
        QCOMPARE(window.getTabWidget()->count(), 1);
    }

    void roundTripIsByteForByte_data()
    {
        QTest::addColumn<QString>("learningTask");
        QTest::addColumn<QString>("description");
        QTest::newRow("function regression") << "FunctionRegression" << "";
        QTest::newRow("pattern recognition") << "PatternRecognition" << "Iris <flowers> & \"petals\" \u00e9t\u00e9";
    }

    void roundTripIsByteForByte()
    {
        QFETCH(QString, learningTask);
        QFETCH(QString, description);
        const QString first = folder.filePath("first");
        const QString second = folder.filePath("second");
        QVERIFY(QDir().mkpath(first) && QDir().mkpath(second));

        MainWindow window;
        Project written(&window);
        written.setName("round.trip");
        written.setLocation(QDir(first));
        written.setLearningTask(learningTask);
        written.setDescription(description);
        written.writeKVP();
        QVERIFY(written.getSaved());

        const QByteArray bytes = readFile(first + "/round.trip.kvp");
        QVERIFY(bytes.startsWith("<?xml version='1.0'?>\n<KyvernDesignerProject "));
        QVERIFY(bytes.contains("LearningTask=\"" + learningTask.toUtf8() + "\""));
        QVERIFY(bytes.contains("Version=\"1\""));
        QCOMPARE(bytes.contains("<Description>"), !description.isEmpty());
        QVERIFY(bytes.contains("\n <DataSet"));

        QDomDocument document;
        QVERIFY(document.setContent(bytes));
        QStringList children;
        for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            children << e.tagName();
        QStringList expected = {"DataSet", "NeuralNetwork", "PerformanceFunctional", "TrainingStrategy"};
        if (!description.isEmpty()) expected.prepend("Description");
        QCOMPARE(children, expected);

        MainWindow otherWindow;
        Project read(&otherWindow);
        read.setName("round.trip");
        read.setLocation(QDir(first));
        read.readKVP();
        QVERIFY(read.getSaved());
        QCOMPARE(read.writeLearningTask(), learningTask);
        QCOMPARE(read.getDescription(), description);
        QCOMPARE(otherWindow.windowTitle(), QString("Kyvern Designer - Editor"));

        read.setLocation(QDir(second));
        read.writeKVP();
        QCOMPARE(readFile(second + "/round.trip.kvp"), bytes);
    }

    // Reading a project file and writing it again gives a file that the next
    // read and write reproduce exactly, with every page involved.
    void shippedExamplesReachAFixedPoint()
    {
        const QDir examples(KYVERN_SOURCE_DIR "/examples");
        const QStringList names = examples.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (names.isEmpty()) QSKIP("no example projects in this tree");
        for (const QString& name : names) {
            const QString copy = folder.filePath("example-" + name);
            QVERIFY(QDir().mkpath(copy));
            for (const QString& file : QDir(examples.filePath(name)).entryList(QDir::Files)) {
                QFile::remove(copy + "/" + file);
                QVERIFY(QFile::copy(examples.filePath(name + "/" + file), copy + "/" + file));
            }
            QByteArray written[2];
            for (QByteArray& bytes : written) {
                MainWindow window;
                window.setExistingProject(copy + "/" + name + ".kvp");
                QVERIFY2(window.getProject(), qPrintable(outputLines(window).join("\n")));
                window.getProject()->setSaved(false);
                window.on_actionSaveProject_triggered();
                QVERIFY(window.getProject()->getSaved());
                bytes = readFile(copy + "/" + name + ".kvp");
            }
            QCOMPARE(written[1], written[0]);
        }
    }

    void blankDescriptionComesBackEmpty()
    {
        MainWindow window;
        Project project(&window);
        project.setName("blank");
        project.setLocation(QDir(folder.path()));
        project.setLearningTask(Project::FunctionRegression);
        project.setDescription("   ");
        project.writeKVP();
        QVERIFY(readFile(folder.filePath("blank.kvp")).contains("<Description>   </Description>"));
        Project read(&window);
        read.setName("blank");
        read.setLocation(QDir(folder.path()));
        read.setDescription("kept?");
        read.readKVP();
        QVERIFY(read.getDescription().isEmpty());
    }

    void rootWithoutChildrenReads()
    {
        writeFile(folder.filePath("bare.kvp"), "<KyvernDesignerProject LearningTask=\"PatternRecognition\"/>");
        MainWindow window;
        Project project(&window);
        project.setName("bare");
        project.setLocation(QDir(folder.path()));
        project.setDescription("stays");
        project.readKVP();
        QVERIFY(project.getSaved());
        QCOMPARE(project.getLearningTask(), Project::PatternRecognition);
        QVERIFY(project.getTrainingStrategyWidget());
        QCOMPARE(project.getDescription(), QString("stays"));
        QVERIFY(outputLines(window).isEmpty());
    }

    void readErrors_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("built");
        const QString invalid = "Error: Invalid contents in project document.";
        QTest::newRow("missing file") << QByteArray() << "Error: Project file %1 does not exist." << false;
        QTest::newRow("not xml") << QByteArray("<KyvernDesignerProject") << "Error: %1 is not a valid project file. Load process aborted." << false;
        QTest::newRow("empty file") << QByteArray(" ") << "Error: %1 is not a valid project file. Load process aborted." << false;
        QTest::newRow("other root") << QByteArray("<Project LearningTask=\"FunctionRegression\"/>") << invalid << false;
        QTest::newRow("no learning task") << QByteArray("<KyvernDesignerProject Version=\"1\"/>") << invalid << false;
        QTest::newRow("empty learning task") << QByteArray("<KyvernDesignerProject LearningTask=\"\"/>") << invalid << false;
        QTest::newRow("other case") << QByteArray("<KyvernDesignerProject LearningTask=\"patternrecognition\"/>") << invalid << false;
    }

    void readErrors()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, line);
        QFETCH(bool, built);
        const QString fileName = folder.filePath("broken.kvp");
        if (line.contains("%1")) line = line.arg(fileName);
        QFile::remove(fileName);
        if (!bytes.isEmpty()) writeFile(fileName, bytes);

        MainWindow window;
        Project project(&window);
        project.setName("broken");
        project.setLocation(QDir(folder.path()));
        try {
            project.readKVP();
            QFAIL("no exception");
        } catch (const std::logic_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()), line);
        }
        QCOMPARE(outputLines(window), QStringList({line}));
        QVERIFY(!project.getSaved());
        QCOMPARE(project.getDataSetWidget() != nullptr, built);
    }

    void writingIntoAMissingFolder()
    {
        MainWindow window;
        auto* project = new Project(&window);
        project->setName("lost");
        project->setLocation(QDir(folder.filePath("no/such/folder")));
        project->setLearningTask(Project::FunctionRegression);
        const QString title = window.windowTitle();
        project->writeKVP();
        QVERIFY(!project->getSaved());
        QCOMPARE(window.windowTitle(), title);
        QCOMPARE(outputLines(window), QStringList({"Error: Cannot write project file "
                                                 + folder.filePath("no/such/folder/lost.kvp") + " to disc."}));
        delete project;
    }

    // A document that cannot be built must not cost the file on disc.
    void failedBuildLeavesTheOldFile()
    {
        MainWindow window;
        Project project(&window);
        project.setName("kept");
        project.setLocation(QDir(folder.path()));
        project.setLearningTask(Project::FunctionRegression);
        project.writeKVP();
        const QByteArray before = readFile(folder.filePath("kept.kvp"));
        QVERIFY(!before.isEmpty());

        project.setLearningTask(static_cast<Project::LearningTask>(7));
        project.setSaved(false);
        QVERIFY_EXCEPTION_THROWN(project.writeKVP(), std::logic_error);
        QCOMPARE(readFile(folder.filePath("kept.kvp")), before);
        QVERIFY(!project.getSaved());
        QCOMPARE(QDir(folder.path()).entryList({"kept*"}, QDir::Files), QStringList({"kept.kvp"}));
    }

    void clearMarksUnsaved()
    {
        MainWindow window;
        window.setNewProject("clear", folder.path(), "PatternRecognition");
        Project* project = window.getProject();
        QVERIFY(project->getSaved());
        project->clear();
        QVERIFY(!project->getSaved());
        QCOMPARE(window.windowTitle(), QString("clear* - Kyvern Designer - Editor"));
    }
};

QTEST_MAIN(TestProject)
#include "test_project.moc"
