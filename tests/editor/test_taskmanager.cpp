/*
 * Tests the task manager's tree. It checks the tree's layout, which tasks each learning task
 * hides, the file names taken from the project, double-click and Enter handling, and the context
 * menu. components and tasks give the expected top-level items and their children in order, index
 * by index. The helpers find the tree by object name and drive it through its viewport with
 * synthetic mouse and context-menu events. init clears debugLines so each test compares only the
 * messages it caused.
 */
#include "TaskManagerTestSupport.h"

#include "DataSetWidget.h"
#include "NeuralNetworkWidget.h"
#include "PerformanceFunctionalWidget.h"
#include "TrainingStrategyWidget.h"

#include <QHeaderView>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Order must match the tree's top-level items; entry i names the parent of tasks.at(i).
const QStringList components = {"Data set", "Neural network", "Performance functional", "Training strategy",
                                "Testing analysis"};

// One list per component, in tree order: 6, 10, 4, 2 and 6 tasks.
const QList<QStringList> tasks = {
    {"Report data set", "Unuse repeated instances", "Calculate data statistics", "Calculate data histograms",
     "Calculate target class distribution", "Split instances"},
    {"Report neural network", "Calculate parameters norm", "Calculate parameters statistics",
     "Calculate parameters histogram", "Randomize parameters", "Calculate outputs", "Calculate output data",
     "Plot directional output", "Calculate Jacobian", "Write expression"},
    {"Report performance functional", "Calculate performance", "Calculate gradient",
     "Calculate generalization performance"},
    {"Report training strategy", "Perform training"},
    {"Perform linear regression analysis", "Calculate error data", "Calculate error data statistics",
     "Calculate error data histograms", "Calculate confusion", "Calculate binary classification tests"},
};

QTreeWidget* treeOf(TaskManagerWidget* taskManager)
{
    // Found by this object name as it stands; null if no such tree exists.
    return taskManager->findChild<QTreeWidget*>("taksManagerWidget");
}

QTreeWidgetItem* itemOf(TaskManagerWidget* taskManager, const QString& text)
{
    // MatchRecursive also searches task items; value(0) gives the first match, or null when
    // nothing matches.
    return treeOf(taskManager)->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).value(0);
}

QStringList hiddenTasks(TaskManagerWidget* taskManager)
{
    // Only task items, children of top-level items, are checked; the result keeps tree order,
    // which callers compare exactly.
    QStringList hidden;
    QTreeWidget* tree = treeOf(taskManager);
    for (int c = 0; c < tree->topLevelItemCount(); ++c) {
        for (int t = 0; t < tree->topLevelItem(c)->childCount(); ++t) {
            if (tree->topLevelItem(c)->child(t)->isHidden()) hidden.append(tree->topLevelItem(c)->child(t)->text(0));
        }
    }
    return hidden;
}

void doubleClick(TaskManagerWidget* taskManager, QTreeWidgetItem* item)
{
    QTreeWidget* tree = treeOf(taskManager);
    // Scrolling first keeps the item's rectangle inside the viewport so the click lands on it.
    tree->scrollToItem(item);
    // A double click is a press and release followed by the double click itself.
    const QPoint position = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, position);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, position);
}

void requestContextMenu(QTreeWidget* tree, const QPoint& position)
{
    // Sent synchronously to the viewport with both local and global positions, as a real right
    // click would be.
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, tree->viewport()->mapToGlobal(position));
    QApplication::sendEvent(tree->viewport(), &event);
}

} // namespace

class TestTaskManager : public QObject
{
    Q_OBJECT

private slots:
    // Shared resources and logging are set up once for all test functions.
    void initTestCase() { initEditorResourcesAndLog(); }
    void init() { debugLines().clear(); }

    void treeHoldsEveryComponentAndTask()
    {
        // Built without a project, so the tree shows its initial state: no task chosen, all
        // collapsed, nothing hidden.
        TaskManagerWidget taskManager;
        QCOMPARE(taskManager.objectName(), QString("TaskManagerWidget"));
        QVERIFY(!taskManager.windowIcon().isNull());
        QCOMPARE(taskManager.getTaskName(), QString());
        QTreeWidget* tree = treeOf(&taskManager);
        QVERIFY(tree);
        // The header is hidden but keeps the title "Task list".
        QVERIFY(tree->isHeaderHidden());
        QCOMPARE(tree->headerItem()->text(0), QString("Task list"));
        // Custom policy means the tree's own handler builds the menu tested further down.
        QCOMPARE(tree->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(tree->topLevelItemCount(), components.size());
        for (int c = 0; c < components.size(); ++c) {
            QTreeWidgetItem* component = tree->topLevelItem(c);
            QCOMPARE(component->text(0), components.at(c));
            QVERIFY(!component->icon(0).isNull());
            QVERIFY(!component->isExpanded());
            QCOMPARE(component->childCount(), tasks.at(c).size());
            for (int t = 0; t < tasks.at(c).size(); ++t) {
                QCOMPARE(component->child(t)->text(0), tasks.at(c).at(t));
                QVERIFY(!component->child(t)->icon(0).isNull());
                QVERIFY(!component->child(t)->isHidden());
            }
        }
    }

    // The dock opens wide enough for every task name, the longest included.
    void taskNamesAreNotCut_data()
    {
        QTest::addColumn<int>("learningTask");
        QTest::newRow("function regression") << int(Project::FunctionRegression);
        QTest::newRow("pattern recognition") << int(Project::PatternRecognition);
    }

    void taskNamesAreNotCut()
    {
        QFETCH(int, learningTask);
        ProjectFixture fixture{Project::LearningTask(learningTask)};
        fixture.window.resize(1280, 800);
        fixture.window.show();
        // The window must be exposed and laid out before widths mean anything; hangBound caps the
        // wait.
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window, Waits::hangBound));
        QTreeWidget* tree = treeOf(fixture.taskManager());
        tree->expandAll();
        // Posted events are processed too, so pending layout changes have settled before widths
        // are read.
        WAIT_UNTIL(tree->viewport()->width() > 0, "the task tree laid out");
        WAIT_FOR_POSTED_EVENTS();

        // What the view itself needs to show every item whole.
        tree->header()->setStretchLastSection(false);
        // Sets the column to what its widest item needs; if that exceeds the viewport width, some
        // task name would be cut.
        tree->resizeColumnToContents(0);
        QVERIFY2(tree->columnWidth(0) <= tree->viewport()->width(),
                 qPrintable(QString("%1 > %2").arg(tree->columnWidth(0)).arg(tree->viewport()->width())));
    }

    void learningTaskHidesTasks()
    {
        ProjectFixture regression(Project::FunctionRegression);
        // Function regression hides the three classification tasks.
        QCOMPARE(hiddenTasks(regression.taskManager()),
                 QStringList({"Calculate target class distribution", "Calculate confusion",
                              "Calculate binary classification tests"}));

        ProjectFixture recognition(Project::PatternRecognition);
        TaskManagerWidget* taskManager = recognition.taskManager();
        // Pattern recognition instead hides the four regression-analysis tasks.
        QCOMPARE(hiddenTasks(taskManager),
                 QStringList({"Perform linear regression analysis", "Calculate error data",
                              "Calculate error data statistics", "Calculate error data histograms"}));

        taskManager->hideBinaryClassificationTests();
        // Hiding binary classification tests adds one task, making five.
        QCOMPARE(hiddenTasks(taskManager).size(), 5);
        QVERIFY(itemOf(taskManager, "Calculate binary classification tests")->isHidden());

        taskManager->setFunctionRegressionTasksHidden(false);
        // Showing regression tasks again brings back only those four, so the two calls act on
        // separate sets of tasks.
        QCOMPARE(hiddenTasks(taskManager), QStringList{"Calculate binary classification tests"});
    }

    void fileNamesFollowTheProject()
    {
        ProjectFixture fixture(Project::FunctionRegression, "iris");
        TaskManagerWidget* taskManager = fixture.taskManager();
        // Names come from the project's name and folder: project "iris" gives iris.kvt and
        // iris.kvo, as absolute paths.
        QCOMPARE(taskManager->getTasksFileName(), fixture.path("iris.kvt"));
        QCOMPARE(taskManager->getOutputFileName(), fixture.path("iris.kvo"));
        QVERIFY(QFileInfo(taskManager->getTasksFileName()).isAbsolute());

        QTemporaryDir other;
        fixture.project->setName("yacht");
        fixture.project->setLocation(QDir(other.path()));
        // After renaming and moving the project, both names follow with no call on the task
        // manager in between.
        QCOMPARE(taskManager->getTasksFileName(), QDir(other.path()).absoluteFilePath("yacht.kvt"));
        QCOMPARE(taskManager->getOutputFileName(), QDir(other.path()).absoluteFilePath("yacht.kvo"));
    }

    void componentItemBringsItsPageForward_data()
    {
        QTest::addColumn<QString>("component");
        QTest::newRow("data set") << "Data set";
        QTest::newRow("neural network") << "Neural network";
        QTest::newRow("performance functional") << "Performance functional";
        QTest::newRow("training strategy") << "Training strategy";
        QTest::newRow("testing analysis") << "Testing analysis";
    }
    void componentItemBringsItsPageForward()
    {
        QFETCH(QString, component);
        ProjectFixture fixture(Project::FunctionRegression);
        Project* project = fixture.project;
        // "Testing analysis" has no entry, so value falls back to the tab shown before and the
        // double click must leave it current.
        const QMap<QString, QWidget*> pages = {
            {"Data set", project->getDataSetWidget()},
            {"Neural network", project->getNeuralNetworkWidget()},
            {"Performance functional", project->getPerformanceFunctionalWidget()},
            {"Training strategy", project->getTrainingStrategyWidget()},
        };
        QTabWidget* tabs = fixture.window.getTabWidget();
        fixture.window.show();
        fixture.taskManager()->show();
        // Start from a page that none of the component items shows.
        tabs->setCurrentIndex(0);
        QWidget* before = tabs->currentWidget();

        // The click goes to the component item itself, not to a task under it.
        doubleClick(fixture.taskManager(), itemOf(fixture.taskManager(), component));

        QCOMPARE(tabs->currentWidget(), pages.value(component, before));
        // Showing a page runs no task and writes nothing to the output widget, and the manager
        // stays enabled.
        QVERIFY(fixture.lines().isEmpty());
        QVERIFY(fixture.taskManager()->isEnabled());
    }

    void unknownComponentChangesNothing()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        QTabWidget* tabs = fixture.window.getTabWidget();
        const int current = tabs->currentIndex();
        // Lower case "data set" matches no component, so the current tab stays and one error is
        // logged.
        fixture.taskManager()->showComponent("data set");
        QCOMPARE(tabs->currentIndex(), current);
        QCOMPARE(debugLines(), QStringList{"Error: void TaskManagerWidget::showComponents(const QString&)\n"
                                           "Unknown component name: data set"});
    }

    void enterWithoutCurrentItemRunsNothing()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        TaskManagerWidget* taskManager = fixture.taskManager();
        fixture.window.show();
        taskManager->show();
        QTreeWidget* tree = treeOf(taskManager);
        // With no current item, Enter must only log the null-item message.
        tree->setCurrentItem(nullptr);
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Enter);
        QCOMPARE(debugLines(),
                 QStringList{"void TaskManagerWidget::selectAction(treeWidgetItem)\nTree widget item is NULL"});
        // Nothing is run, nothing is written, and the manager stays enabled.
        QVERIFY(fixture.lines().isEmpty());
        QVERIFY(taskManager->isEnabled());
    }

    void disabledManagerTakesNoChoice()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        TaskManagerWidget* taskManager = fixture.taskManager();
        fixture.window.show();
        taskManager->show();
        treeOf(taskManager)->expandAll();
        // A task name is chosen first so any change to it would show in the check below.
        taskManager->setTaskName("Report training strategy");
        taskManager->setEnabled(false);

        // Both ways of choosing a task are tried on the disabled manager: double click and Return.
        doubleClick(taskManager, itemOf(taskManager, "Report data set"));
        treeOf(taskManager)->setCurrentItem(itemOf(taskManager, "Report data set"));
        QTest::keyClick(treeOf(taskManager), Qt::Key_Return);

        QCOMPARE(taskManager->getTaskName(), QString("Report training strategy"));
        QVERIFY(fixture.lines().isEmpty());
        // No tasks file appeared, so no choice was saved.
        QVERIFY(!QFile::exists(taskManager->getTasksFileName()));
    }

    void contextMenuExpandsAndCollapses()
    {
        TaskManagerWidget taskManager;
        taskManager.show();
        QTreeWidget* tree = treeOf(&taskManager);
        // The centre of the first component item, so the request lands on an item and a menu is
        // expected.
        const QPoint overItem = tree->visualItemRect(tree->topLevelItem(0)).center();

        QStringList seen;
        auto choose = [&seen](int index) {
            // Registered before each request, since the menu appears during the synchronous event;
            // it records the menu's entries and picks by index, or dismisses with Escape when the
            // index is negative.
            answerWhenShown(shownPopup, [&seen, index](QWidget* popup) {
                auto* menu = qobject_cast<QMenu*>(popup);
                QVERIFY(menu);
                for (QAction* action : menu->actions()) seen.append(action->text());
                if (index < 0) {
                    QTest::keyClick(menu, Qt::Key_Escape);
                } else {
                    menu->setActiveAction(menu->actions().at(index));
                    QTest::keyClick(menu, Qt::Key_Return);
                }
            });
        };

        // Index 0 is "Expand All", so every component must end up expanded.
        choose(0);
        requestContextMenu(tree, overItem);
        QCOMPARE(seen, QStringList({"Expand All", "Collapse All"}));
        for (int c = 0; c < tree->topLevelItemCount(); ++c) QVERIFY(tree->topLevelItem(c)->isExpanded());

        // Index 1 is "Collapse All".
        choose(1);
        requestContextMenu(tree, overItem);
        for (int c = 0; c < tree->topLevelItemCount(); ++c) QVERIFY(!tree->topLevelItem(c)->isExpanded());
        // Choosing either action logs nothing.
        QVERIFY(debugLines().isEmpty());

        // Dismissing the menu changes nothing but logs that no action was chosen.
        choose(-1);
        requestContextMenu(tree, overItem);
        for (int c = 0; c < tree->topLevelItemCount(); ++c) QVERIFY(!tree->topLevelItem(c)->isExpanded());
        QCOMPARE(debugLines(), QStringList{"void TaskManagerWidget::showContextMenu(const QPoint&) const \n"
                                           "Error: no action has been implemented in the context menu."});
    }

    void noContextMenuOverEmptySpace()
    {
        TaskManagerWidget taskManager;
        taskManager.resize(300, 400);
        taskManager.show();
        QTreeWidget* tree = treeOf(&taskManager);
        // Five pixels above the bottom of a 400 pixel tall manager lies below the five collapsed
        // items, as the null itemAt confirms.
        const QPoint belowItems(10, tree->viewport()->height() - 5);
        QVERIFY(!tree->itemAt(belowItems));

        bool menuShown = false;
        answerWhenShown(shownPopup, [&menuShown](QWidget* popup) {
            menuShown = true;
            popup->close();
        });
        requestContextMenu(tree, belowItems);
        // A menu that runs its own loop was closed above; one that does not is still up.
        QVERIFY(!QApplication::activePopupWidget());
        // No menu may be shown and nothing may be logged when no item is under the pointer.
        QVERIFY(!menuShown);
        QVERIFY(debugLines().isEmpty());
    }
};

QTEST_MAIN(TestTaskManager)
#include "test_taskmanager.moc"
