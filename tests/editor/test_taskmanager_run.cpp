#include "TaskManagerRunSupport.h"

#include "../common/FileSizeLimit.h"
#include "../common/Waits.h"
#include "EngineHold.h"
#include "MemoryLimit.h"
#include "BinsNumberDialog.h"
#include "ProgramFolder.h"
#include "TrainingStrategyWidget.h"

#include <QListWidget>
#include <QSpinBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>

#include <memory>

namespace {

QTreeWidgetItem* taskItem(ProjectFixture& fixture, const QString& task)
{
    // The tree is found by its object name as spelled; the recursive match reaches task items
    // nested under group items.
    auto* tree = fixture.taskManager()->findChild<QTreeWidget*>("taksManagerWidget");
    // value(0) yields null when no item carries that exact text.
    return tree->findItems(task, Qt::MatchExactly | Qt::MatchRecursive).value(0);
}

// Chooses the task as a double click on its item does.
void choose(ProjectFixture& fixture, const QString& task)
{
    // selectAction is the slot a double click on the item reaches, so this starts the run without
    // any mouse event.
    fixture.taskManager()->selectAction(taskItem(fixture, task));
}

QWidget* currentOutputTab(ProjectFixture& fixture)
{
    return fixture.output()->findChild<QTabWidget*>("outputTabWidget")->currentWidget();
}

bool stopEnabled(ProjectFixture& fixture)
{
    // An enabled Stop button marks a run that still has an engine to stop.
    return fixture.output()->findChild<QPushButton*>("stopPushButton")->isEnabled();
}

} // namespace

class TestTaskManagerRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initEditorResourcesAndLog();
        // The engine stand-in lives in the programs' folder, not beside the tests.
        setProgramFolder(KYVERN_BIN_DIR);
    }

    void init()
    {
        // Cleared so that each test's filters see only the debug lines of its own run.
        debugLines().clear();
    }

    void startedRunLeavesTheManagerDisabled()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        QVERIFY(loadData(fixture));
        // Only the lines added by the run are compared.
        const int linesBefore = fixture.lines().size();
        choose(fixture, "Report data set");

        QCOMPARE(fixture.lines().mid(linesBefore), QStringList{"Running Data set task: Report data set..."});
        QCOMPARE(readFile(fixture.taskManager()->getTasksFileName()), readFixture("report_data_set.kvt"));
        // The task manager stays disabled while the engine runs, so no second run can start.
        QVERIFY(!fixture.taskManager()->isEnabled());
        QCOMPARE(fixture.taskManager()->getTaskName(), QString("Report data set"));
        QCOMPARE(currentOutputTab(fixture)->objectName(), QString("engineOutput"));
        QVERIFY(stopEnabled(fixture));
        // No debug line mentions runTask, because the run threw nothing.
        QVERIFY(debugLines().filter("runTask").isEmpty());
    }

    void runEndsOnTheEngineStandIn()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        QVERIFY(loadData(fixture));
        choose(fixture, "Report data set");
        // WAIT_UNTIL polls for the run's end, bounded against a hang.
        WAIT_UNTIL(fixture.lines().contains("Done!"), "the run's \"Done!\"");
        WAIT_UNTIL(fixture.taskManager()->isEnabled(), "the task manager enabled after the run");
        QVERIFY(QFile::exists(fixture.taskManager()->getOutputFileName()));
    }

    void returnStartsTheCurrentTask()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        QVERIFY(loadData(fixture));
        // Shown, so that key events reach the tree.
        fixture.window.show();
        auto* tree = fixture.taskManager()->findChild<QTreeWidget*>("taksManagerWidget");
        // Expanded, so that the nested item can become current.
        tree->expandAll();
        tree->setCurrentItem(taskItem(fixture, "Calculate data statistics"));
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Return);

        QCOMPARE(fixture.taskManager()->getTaskName(), QString("Calculate data statistics"));
        QCOMPARE(fixture.lines().last(), QString("Running Data set task: Calculate data statistics..."));
        QVERIFY(!fixture.taskManager()->isEnabled());
    }

    void failingCheckEndsTheRun()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        // The engine output is shown first, so that the switch back to editorOutput on failure can
        // be seen.
        fixture.output()->showEngineOutput();
        // No data has been loaded, so the task's check fails.
        choose(fixture, "Calculate data statistics");

        const QString error = "Calculate data statistics error: Data file has not been selected.";
        QCOMPARE(fixture.lines(), QStringList{error});
        QVERIFY(fixture.taskManager()->isEnabled());
        QVERIFY(!QFile::exists(fixture.taskManager()->getTasksFileName()));
        QCOMPARE(currentOutputTab(fixture)->objectName(), QString("editorOutput"));
        QVERIFY(!stopEnabled(fixture));
        // runTask logs the caught exception's text under its own signature.
        QCOMPARE(debugLines().filter("runTask"), QStringList{"void TaskManagerWidget::runTask() exception: \n" + error});
    }

    void cancelledDialogEndsTheRunSilently()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        QVERIFY(loadData(fixture));
        fixture.taskManager()->setTaskName("Report data set");
        // An earlier tasks document is written first, so the test can show that the cancelled run
        // does not replace it.
        fixture.taskManager()->writeKVT("Data set");
        const QStringList linesBefore = fixture.lines();
        // Cleared after writeKVT, so that only the cancelled run's debug lines are checked.
        debugLines().clear();

        answerModal([](QWidget* dialog) {
            // Rejecting the bins dialog throws an exception with no text, which is why no line is
            // logged.
            if (auto* input = qobject_cast<BinsNumberDialog*>(dialog)) input->reject();
        });
        choose(fixture, "Calculate data histograms");

        QCOMPARE(fixture.lines(), linesBefore);
        QVERIFY(fixture.taskManager()->isEnabled());
        QCOMPARE(readFile(fixture.taskManager()->getTasksFileName()), readFixture("report_data_set.kvt"));
        // The exception's text is empty, so only the signature line appears.
        QCOMPARE(debugLines().filter("runTask"), QStringList{"void TaskManagerWidget::runTask() exception: \n"});
    }

    void unsavedProjectIsWrittenFirst()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        const QString projectFile = fixture.project->getProjectFileName();
        // Removing the file and marking the project unsaved makes it possible to see whether the
        // run writes the project.
        QVERIFY(QFile::remove(projectFile));
        fixture.project->setSaved(false);

        // Written even though the checks then fail.
        choose(fixture, "Report data set");
        QVERIFY(QFile::exists(projectFile));
        // The save also marks the project as saved.
        QVERIFY(fixture.project->getSaved());
        QCOMPARE(fixture.lines(), QStringList{"Report data set error: Data file has not been selected."});
    }

    // A name still being typed into a cell is in the file the engine reads.
    void runTakesTheCellBeingEdited()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        QVERIFY(loadData(fixture));
        fixture.window.show();
        // The window must be active, so that focus and F2 reach the table and open its editor.
        QApplication::setActiveWindow(&fixture.window);
        QVERIFY(QTest::qWaitForWindowActive(&fixture.window, Waits::hangBound));
        fixture.window.getTabWidget()->setCurrentWidget(fixture.project->getDataSetWidget());
        auto* variables = fixture.project->getDataSetWidget()->findChild<QTableWidget*>("variablesTableWidget");
        variables->setCurrentCell(0, 0);
        // Saved before the edit, so that the flag can show whether typing alone marks the project
        // unsaved.
        QVERIFY(fixture.window.saveProjectFile());
        variables->setFocus();
        // F2 opens the current cell's editor, and the line edit then takes the focus.
        QTest::keyClick(variables, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // The focused editor must belong to the table, not to another widget.
        QVERIFY(editor && variables->viewport()->isAncestorOf(editor));
        editor->selectAll();
        QTest::keyClicks(editor, "typed name");
        // Text still in an open editor is not yet committed, so the project still counts as saved.
        QVERIFY(fixture.project->getSaved());

        // The run must take the open editor's text and save it, even though the project counted as
        // saved.
        choose(fixture, "Report data set");
        QVERIFY(fixture.project->getSaved());
        QVERIFY(readFile(fixture.project->getProjectFileName()).contains("<Name>typed name</Name>"));
        WAIT_UNTIL(fixture.lines().contains("Done!"), "the run's \"Done!\"");
        WAIT_UNTIL(fixture.taskManager()->isEnabled(), "the task manager enabled after the run");
    }

    void savedProjectIsNotWrittenAgain()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        const QString projectFile = fixture.project->getProjectFileName();
        QVERIFY(fixture.project->getSaved());
        QVERIFY(QFile::remove(projectFile));
        choose(fixture, "Report data set");
        // An already saved project is not written again, so the removed file stays absent.
        QVERIFY(!QFile::exists(projectFile));
    }

    // A failed save ends the run before the task document is written and the
    // engine starts: the engine would read the file as it was before the edits.
    void unwritableProjectFileEndsTheRun_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder in its place") << "folder" << " Is a directory.";
        QTest::newRow("folder removed") << "removed" << " No such file or directory.";
        // The write fails part-way, at the last buffered bytes.
        QTest::newRow("past a file-size limit") << "limit" << " File too large.";
    }
    void unwritableProjectFileEndsTheRun()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        ProjectFixture fixture(Project::FunctionRegression);
        QVERIFY(loadData(fixture));
        // loading data leaves the project unsaved, so the run will try to save it.
        QVERIFY(!fixture.project->getSaved());
        const QString projectFile = fixture.project->getProjectFileName();
        const QString tasksFile = fixture.taskManager()->getTasksFileName();
        const QByteArray before = readFile(projectFile);
        if (kind == "folder") {
            QVERIFY(QFile::remove(projectFile));
            // A folder now stands at the project file's path.
            QVERIFY(QDir().mkpath(projectFile));
        } else if (kind == "removed") {
            QVERIFY(QFile::remove(projectFile));
            // The location points into a missing "gone" folder, so writtenFile differs from
            // projectFile.
            fixture.project->setLocation(QDir(fixture.project->getLocation().absoluteFilePath("gone")));
        }
        const QString writtenFile = fixture.project->getProjectFileName();
        const int linesBefore = fixture.lines().size();

        {
            // The limit holds only while the run is chosen; for the other rows the pointer is null
            // and there is no limit.
            std::unique_ptr<FileSizeLimit> limit(kind == "limit" ? new FileSizeLimit(1000) : nullptr);
            choose(fixture, "Report data set");
        }
        // The line joins the path that was written with the system's reason.
        QCOMPARE(fixture.lines().mid(linesBefore),
                 QStringList({"Error: Cannot write project file " + writtenFile + " to disc." + reason}));
        // The write that failed part-way leaves the earlier file's bytes as they were.
        if (kind == "limit") QCOMPARE(readFile(projectFile), before);
        QVERIFY(!fixture.project->getSaved());
        // No tasks file exists at the earlier path or at the current one.
        QVERIFY(!QFile::exists(tasksFile));
        QVERIFY(!QFile::exists(fixture.taskManager()->getTasksFileName()));
        QVERIFY(fixture.taskManager()->isEnabled());
        QVERIFY(!stopEnabled(fixture));
        QVERIFY(!fixture.window.isEngineRunning());
    }

    // A task document that fails part-way keeps the previous run's document,
    // says so, and starts no engine.
    void tasksFilePastAFileSizeLimitEndsTheRun()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        QVERIFY(loadData(fixture));
        // The project is saved first, so that only the tasks document meets the limit.
        fixture.project->writeKVP();
        const QString tasksFile = fixture.taskManager()->getTasksFileName();
        // A recognisable earlier document, which the failed write must leave byte for byte.
        const QByteArray older = "<?xml version='1.0'?>\n<KyvernDesignerTasks>" + QByteArray(200, ' ')
                                 + "</KyvernDesignerTasks>\n";
        {
            QFile file(tasksFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(older);
        }
        const int linesBefore = fixture.lines().size();

        {
            // The limit holds only while the run is chosen.
            const FileSizeLimit limit(50);
            choose(fixture, "Report data set");
        }
        QCOMPARE(fixture.lines().mid(linesBefore),
                 QStringList{"Error: Cannot write tasks file " + tasksFile + " to disc. File too large."});
        QCOMPARE(readFile(tasksFile), older);
        // The project stays saved, since it was written before the limit was set.
        QVERIFY(fixture.project->getSaved());
        QVERIFY(fixture.taskManager()->isEnabled());
        QVERIFY(!stopEnabled(fixture));
        QVERIFY(!fixture.window.isEngineRunning());
        // filter matches substrings, so the folder must hold no other file whose name contains the
        // tasks file's name.
        QCOMPARE(QDir(QFileInfo(tasksFile).path()).entryList(QDir::Files).filter(QFileInfo(tasksFile).fileName()),
                 QStringList{QFileInfo(tasksFile).fileName()});
    }

    // The engine is told the project's name and reads name + ".kvp": a project
    // file named otherwise is not run, and nothing of the run is written.
    void projectFileNotNamedKvpIsNotRun_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::newRow("upper case") << ".KVP";
        QTest::newRow("other ending") << ".xml";
        QTest::newRow("no ending") << "";
    }
    void projectFileNotNamedKvpIsNotRun()
    {
        QFETCH(QString, extension);
        ProjectFixture fixture(Project::FunctionRegression);
        QVERIFY(loadData(fixture));
        fixture.project->writeKVP();
        // An older file under the name the engine reads, beside the project's own.
        const QString engineFile = fixture.project->getProjectFileName();
        const QByteArray older = readFile(engineFile);
        fixture.project->setFileExtension(extension);
        // The project is written again under its new extension, beside the older ".kvp" file.
        fixture.project->writeKVP();
        // Marked unsaved, so that the run would try to save the project.
        fixture.project->setSaved(false);
        const int linesBefore = fixture.lines().size();

        choose(fixture, "Report data set");
        // The refusal names both the project's own file and the one the engine would read.
        const QString refusal = fixture.taskManager()->getEngineProjectFileRefusal();
        QVERIFY(refusal.contains(fixture.project->getProjectFileName()));
        QVERIFY(refusal.contains(engineFile));
        QCOMPARE(fixture.lines().mid(linesBefore), QStringList{refusal});
        QVERIFY(!QFile::exists(fixture.taskManager()->getTasksFileName()));
        // The older ".kvp" file is neither rewritten nor removed.
        QCOMPARE(readFile(engineFile), older);
        QVERIFY(fixture.taskManager()->isEnabled());

        // Saved again under the name the engine reads, the project runs.
        fixture.project->setFileExtension(".kvp");
        // Only the extension decides the refusal, so ".kvp" clears it.
        QCOMPARE(fixture.taskManager()->getEngineProjectFileRefusal(), QString());
    }

    // A page that refuses to be written ends the run before the engine could
    // read an older file; the page's line is the one the user sees.
    void refusedProjectFileEndsTheRun()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        QVERIFY(loadData(fixture));
        const QString projectFile = fixture.project->getProjectFileName();
        const QByteArray before = readFile(projectFile);
        auto* strategy = fixture.project->getTrainingStrategyWidget();
        // Row 1 of the main training list makes the performance goal field count; "0,5" has a
        // decimal comma.
        strategy->findChild<QListWidget*>("mainTrainingListWidget")->setCurrentRow(1);
        strategy->findChild<QLineEdit*>("gdPerformanceGoalLineEdit")->setText("0,5");
        const int linesBefore = fixture.lines().size();

        choose(fixture, "Report data set");
        QCOMPARE(fixture.lines().mid(linesBefore),
                 QStringList{"Training strategy error: Performance goal holds \"0,5\". "
                             "Please, use a point as decimal separator."});
        // The page refuses before anything is written, so the project file keeps its earlier
        // bytes.
        QCOMPARE(readFile(projectFile), before);
        QVERIFY(!QFile::exists(fixture.taskManager()->getTasksFileName()));
        // The save is attempted exactly once.
        QCOMPARE(debugLines().filter("saveProjectFile").size(), 1);
    }

    // The run's check keeps a stored population that fits: the engine reads it,
    // and a later save writes it again. One drawn anew is saved before the run.
    void runKeepsTheStoredPopulation_data()
    {
        QTest::addColumn<bool>("fits");
        QTest::newRow("fits") << true;
        QTest::newRow("drawn anew") << false;
    }
    void runKeepsTheStoredPopulation()
    {
        QFETCH(bool, fits);
        ProjectFixture fixture(Project::FunctionRegression);
        QVERIFY(loadData(fixture));
        auto* strategy = fixture.project->getTrainingStrategyWidget();
        // Row 2 of the initial training list uses a stored population, which writeKVP puts into
        // the file.
        strategy->findChild<QListWidget*>("initTrainingListWidget")->setCurrentRow(2);
        fixture.project->writeKVP();
        const QString projectFile = fixture.project->getProjectFileName();
        const QByteArray stored = readFile(projectFile);
        // As a file whose population does not fit the network leaves the page.
        if (!fits) {
            // Four rows of two values, marked as saved, stand in for a population just loaded from
            // a file.
            strategy->setPopulation("1 2 \n3 4 \n5 6 \n7 8 \n");
            fixture.project->setSaved(true);
        }
        const QString population = strategy->getPopulationString();

        choose(fixture, "Report training strategy");
        // The run still starts in both rows.
        QCOMPARE(fixture.lines().last(), QString("Running Training strategy task: Report training strategy..."));
        QVERIFY(fixture.project->getSaved());
        if (fits) {
            // A population that fits is kept as it was and not rewritten, so the file keeps its
            // bytes.
            QCOMPARE(strategy->getPopulationString(), population);
            QCOMPARE(readFile(projectFile), stored);
        } else {
            QVERIFY(strategy->getPopulationString() != population);
            // A population drawn anew is saved before the run, so the file holds the new text.
            QVERIFY(readFile(projectFile).contains(strategy->getPopulationString().toUtf8()));
        }
        WAIT_UNTIL(fixture.taskManager()->isEnabled(), "the task manager enabled after the run");
        const QByteArray afterRun = readFile(projectFile);
        fixture.project->setSaved(false);
        fixture.project->writeKVP();
        // A later save writes the same bytes as those left after the run, so the population the
        // run kept is the one written again.
        QCOMPARE(readFile(projectFile), afterRun);
    }

    void unknownComponentEndsTheRunSilently()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        fixture.taskManager()->setTaskName("Report data set");
        // "Data Set", with a capital S, is not a component name the check knows, so only a debug
        // line appears.
        fixture.taskManager()->runTask("Data Set");
        QVERIFY(fixture.lines().isEmpty());
        QVERIFY(fixture.taskManager()->isEnabled());
        QCOMPARE(debugLines().filter("runTask"),
                 QStringList{"void TaskManagerWidget::runTask() exception: \n"
                             "Error: void TaskManagerWidget::checkTask(const QString&, const QString&)\n"
                             "Unknown component name: Data Set"});
    }

    void secondTargetHidesBinaryClassificationTests()
    {
        ProjectFixture fixture(Project::PatternRecognition);
        QVERIFY(loadData(fixture));
        QTreeWidgetItem* binary = taskItem(fixture, "Calculate binary classification tests");
        QVERIFY(!binary->isHidden());
        // Making variable 2 a target gives two targets.
        variableUseComboBox(fixture, 2)->setCurrentText("Target");
        QVERIFY(binary->isHidden());
        // The confusion task stays visible with two targets.
        QVERIFY(!taskItem(fixture, "Calculate confusion")->isHidden());
    }

    // A run whose population the memory cannot take ends with a line and
    // changes nothing; the task manager takes the next run.
    void populationRefusedForMemoryEndsTheRun()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        QVERIFY(loadData(fixture));
        auto* strategy = fixture.project->getTrainingStrategyWidget();
        strategy->findChild<QListWidget*>("initTrainingListWidget")->setCurrentRow(2);
        fixture.project->writeKVP();
        const QString population = strategy->getPopulationString();
        // The network's parameter count sets the population size below.
        const int parameters = static_cast<int>(fixture.project->getNeuralNetworkWidget()->getParametersNumber());
        auto* size = strategy->findChild<QSpinBox*>("eaPopulationSizeSB");
        // The size makes population times parameters about 4,000,000 values; for example, 100
        // parameters give 40,000 members.
        size->setValue(4000000 / parameters);
        // Confirms that the spin box range did not clamp the size.
        QCOMPARE(size->value(), 4000000 / parameters);
        fixture.taskManager()->setTaskName("Perform training");
        {
            // 20u << 20 = 20,971,520 is passed to MemoryLimit, and only for this run.
            MemoryLimit limit(20u << 20);
            fixture.taskManager()->runTask("Training strategy");
        }
        QCOMPARE(fixture.lines().last(), QString("Error: Not enough memory to run the task Perform training."));
        QVERIFY(fixture.taskManager()->isEnabled());
        // The refusal comes before the engine starts.
        QCOMPARE(fixture.window.getEngineProcess()->state(), QProcess::NotRunning);
        // The stored population is left unchanged.
        QCOMPARE(strategy->getPopulationString(), population);
    }

    void reloadKeepsTheTaskManager()
    {
        ProjectFixture fixture(Project::PatternRecognition);
        QVERIFY(loadData(fixture));
        variableUseComboBox(fixture, 2)->setCurrentText("Target");
        // The target is written, so that the reload reads it back.
        fixture.project->writeKVP();
        TaskManagerWidget* taskManager = fixture.taskManager();
        taskManager->setTaskName("Perform training");

        // Reloading the project must reuse the same task manager widget and its task name.
        fixture.project->readKVP();
        QCOMPARE(fixture.taskManager(), taskManager);
        QCOMPARE(taskManager->getTaskName(), QString("Perform training"));
        QVERIFY(taskItem(fixture, "Calculate binary classification tests")->isHidden());
        // The hidden states are applied again from the reloaded variables.
        QVERIFY(taskItem(fixture, "Calculate error data")->isHidden());
        QVERIFY(!taskItem(fixture, "Calculate confusion")->isHidden());
    }

    // Stop, then at once another task through the tree: the stopped engine's
    // end is handled first, so the new run is the one that ends.
    void stopThenANewTaskAtOnce()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        QVERIFY(loadData(fixture));
        fixture.window.show();
        // Held until Stop ends it.
        const EngineHold hold;
        qputenv("KYVERNENGINE_STANDIN_WAIT_FILE", hold.sign().toUtf8());
        choose(fixture, "Report data set");
        // The engine starts once the tick of the project file just saved has passed.
        WAIT_UNTIL(fixture.window.getEngineProcess()->state() == QProcess::Running, "the engine's start");
        // Unset once the engine runs, so that the second run's engine does not wait.
        qunsetenv("KYVERNENGINE_STANDIN_WAIT_FILE");

        // Stop, followed at once by Return on another task, with no wait between them.
        QTest::mouseClick(fixture.output()->findChild<QPushButton*>("stopPushButton"), Qt::LeftButton);
        auto* tree = fixture.taskManager()->findChild<QTreeWidget*>("taksManagerWidget");
        tree->expandAll();
        tree->setCurrentItem(taskItem(fixture, "Calculate data statistics"));
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Return);

        WAIT_UNTIL(fixture.lines().contains("Done!"), "the second run's \"Done!\"");
        // The lines from the first run's start must show the stop, then the second run and its
        // "Done!".
        QCOMPARE(fixture.lines().mid(fixture.lines().indexOf("Running Data set task: Report data set...")),
                 QStringList({"Running Data set task: Report data set...",
                              "The engine process has been closed by the user.",
                              "Running Data set task: Calculate data statistics...", "Done!"}));
        WAIT_UNTIL(fixture.taskManager()->isEnabled(), "the task manager enabled after the run");
        // The stopped engine must not be reported as crashed.
        QVERIFY(!fixture.lines().contains("Error: Kyvern Engine has crashed."));
    }

    void noSecondRunWhileOneRuns()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        QVERIFY(loadData(fixture));
        fixture.window.show();
        choose(fixture, "Report data set");
        // The manager is disabled while the first run is going.
        QVERIFY(!fixture.taskManager()->isEnabled());
        const QStringList lines = fixture.lines();

        auto* tree = fixture.taskManager()->findChild<QTreeWidget*>("taksManagerWidget");
        tree->expandAll();
        QTreeWidgetItem* other = taskItem(fixture, "Calculate data statistics");
        tree->setCurrentItem(other);
        // A click, a double click and Return all hit the other item while the manager is disabled.
        const QPoint position = tree->visualItemRect(other).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, position);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, position);
        QTest::keyClick(tree, Qt::Key_Return);

        // The task name and the logged lines stay as they were, so none of these inputs started a
        // run.
        QCOMPARE(fixture.taskManager()->getTaskName(), QString("Report data set"));
        QCOMPARE(fixture.lines(), lines);
    }
};

QTEST_MAIN(TestTaskManagerRun)
#include "test_taskmanager_run.moc"
