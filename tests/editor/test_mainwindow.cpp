/*
 * Checks the editor's main window as it is built: its single start-page tab, where its two docks
 * sit, the application stylesheet, the order and contents of its tool bars and menus, and the
 * text, tool tip and shortcut of every action. It then checks what the window does when the start
 * page is added or removed, when tabs are closed, when the project's saved flag changes, and when
 * commands run with no project. Each slot builds its own MainWindow, so nothing carries over from
 * one test to the next. initTestCase only registers the editor resources. The entries helper turns
 * a widget's action list into plain names, so a menu or tool bar can be compared as a string list.
 */
#include "MainWindow.h"
#include "OutputWidget.h"
#include "Project.h"
#include "StartPageWidget.h"

#include <QtTest>
#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>

// Each slot stands alone and shares no state. Only the resource registration in initTestCase has
// to run before the others.
class TestMainWindow : public QObject
{
    Q_OBJECT

    static QStringList entries(const QList<QAction*>& actions)
    {
        QStringList names;
        // A separator becomes "-", a submenu entry becomes the submenu's object name, and any
        // other action becomes its own object name. So a menu bar reads as, for example,
        // {"menuFile", "menuEdit", ...} and a menu with separators reads as {..., "-", ...}.
        for (QAction* action : actions)
            names << (action->isSeparator() ? QString("-") : action->menu() ? action->menu()->objectName()
                                                                              : action->objectName());
        return names;
    }

private slots:
    void initTestCase()
    {
        // This registers the editor's compiled resources. Without it, the stylesheet file under
        // ":/stylesheets" that freshWindow reads could not be opened.
        Q_INIT_RESOURCE(editor);
    }

    void freshWindow()
    {
        MainWindow window;
        QTabWidget* tabs = window.getTabWidget();
        // A new window has exactly one tab, the start page at index 0, and the tab holds the same
        // widget that getStartPageWidget returns.
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QString("Start page"));
        QCOMPARE(tabs->widget(0), static_cast<QWidget*>(window.getStartPageWidget()));
        // Both docks start hidden, and no project exists until one is created or opened.
        QVERIFY(window.getTaskManagerDockWidget()->isHidden());
        QVERIFY(window.getOutputDockWidget()->isHidden());
        QCOMPARE(window.getOutputDockWidget()->widget(), static_cast<QWidget*>(window.getOutputWidget()));
        QCOMPARE(window.windowTitle(), QString("Kyvern Designer - Editor"));
        QCOMPARE(window.objectName(), QString("MainWindow"));
        QCOMPARE(window.getProject(), static_cast<Project*>(nullptr));
        QCOMPARE(window.dockWidgetArea(window.getOutputDockWidget()), Qt::BottomDockWidgetArea);
        QCOMPARE(window.dockWidgetArea(window.getTaskManagerDockWidget()), Qt::RightDockWidgetArea);
        QCOMPARE(window.getTaskManagerDockWidget()->styleSheet(), QString("background-color: rgb(255, 255, 255);"));
        // The application-wide stylesheet must match the resource file text exactly, read as
        // Latin-1.
        QFile styleSheet(":/stylesheets/stylesheets/stylesheet.qss");
        QVERIFY(styleSheet.open(QIODevice::ReadOnly));
        QCOMPARE(qApp->styleSheet(), QString::fromLatin1(styleSheet.readAll()));
    }

    void toolBarsInOrder()
    {
        MainWindow window;
        // The window is shown so that the tool bars are laid out and have real positions to
        // compare.
        window.show();
        const QStringList expected = {"standardToolBar", "editToolBar", "navigationToolBar", "componentsToolBar"};
        QStringList names;
        // lastX starts at -1 so the first bar, at x 0 or more, passes. Each later bar must lie
        // strictly to the right of the one before and share the standard bar's y. This means all
        // four bars sit on one row in the listed order.
        int lastX = -1;
        for (const QString& name : expected) {
            auto* bar = window.findChild<QToolBar*>(name);
            QVERIFY2(bar, qPrintable(name));
            QVERIFY(bar->isVisible());
            QCOMPARE(window.toolBarArea(bar), Qt::TopToolBarArea);
            QVERIFY(bar->x() > lastX);
            QCOMPARE(bar->y(), window.findChild<QToolBar*>("standardToolBar")->y());
            lastX = bar->x();
        }
        auto* standard = window.findChild<QToolBar*>("standardToolBar");
        QCOMPARE(standard->windowTitle(), QString("Standard tool bar"));
        QCOMPARE(standard->iconSize(), QSize(24, 24));
        QCOMPARE(standard->toolButtonStyle(), Qt::ToolButtonIconOnly);
        // Tool bars hold no separators, so their entries are action names only.
        QCOMPARE(entries(standard->actions()),
                 QStringList({"actionNewProject", "actionOpenProject", "actionSaveProject", "actionSaveAs",
                              "actionCloseProject", "actionEditProjectDescription"}));
        QCOMPARE(entries(window.findChild<QToolBar*>("editToolBar")->actions()),
                 QStringList({"actionUndo", "actionRedo", "actionCut", "actionCopy", "actionPaste", "actionDelete"}));
        QCOMPARE(entries(window.findChild<QToolBar*>("navigationToolBar")->actions()),
                 QStringList({"actionPreviousPage", "actionNextPage"}));
        auto* components = window.findChild<QToolBar*>("componentsToolBar");
        QCOMPARE(components->windowTitle(), QString("toolBar"));
        QCOMPARE(entries(components->actions()),
                 QStringList({"actionStartPage", "actionTaskManager", "actionOutput", "actionKyvernViewer",
                              "actionKyvernAssistant"}));
    }

    void menus()
    {
        MainWindow window;
        auto* bar = window.findChild<QMenuBar*>("menuBar");
        QVERIFY(bar);
        // Every entry of the menu bar is a submenu, so entries() lists the menus' object names.
        QCOMPARE(entries(bar->actions()), QStringList({"menuFile", "menuEdit", "menuView", "menuHelp"}));
        QCOMPARE(entries(window.findChild<QMenu*>("menuFile")->actions()),
                 QStringList({"actionNewProject", "actionOpenProject", "actionSaveProject", "actionSaveAs",
                              "actionCloseProject", "-", "actionEditProjectDescription", "-", "actionExit"}));
        QCOMPARE(entries(window.findChild<QMenu*>("menuEdit")->actions()),
                 QStringList({"actionUndo", "actionRedo", "-", "actionCut", "actionCopy", "actionPaste",
                              "actionDelete"}));
        // The View menu nests the two submenus menuToolbars and menuComponents between separators,
        // and entries() names them by object name.
        QCOMPARE(entries(window.findChild<QMenu*>("menuView")->actions()),
                 QStringList({"actionStartPage", "actionTaskManager", "actionOutput", "actionKyvernViewer", "-",
                              "menuToolbars", "-", "menuComponents", "-", "actionPreviousPage",
                              "actionNextPage"}));
        QCOMPARE(entries(window.findChild<QMenu*>("menuToolbars")->actions()),
                 QStringList({"actionStandardBar", "actionComponentsBar", "actionEditBar", "actionNavigationBar"}));
        QCOMPARE(entries(window.findChild<QMenu*>("menuComponents")->actions()),
                 QStringList({"actionDataSet", "actionNeuralNetwork", "actionPerformanceFunctional",
                              "actionTrainingStrategy"}));
        QCOMPARE(entries(window.findChild<QMenu*>("menuHelp")->actions()),
                 QStringList({"actionKyvernAssistant", "actionWebPage", "actionAbout"}));
        QCOMPARE(window.findChild<QMenu*>("menuToolbars")->title(), QString("Toolbars"));
        QCOMPARE(window.findChild<QMenu*>("menuComponents")->title(), QString("Components"));
    }

    void actions_data()
    {
        // Each row gives an action's object name, text, tool tip and shortcut text. An empty
        // shortcut string stands for no shortcut at all.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("new") << "actionNewProject" << "New project" << "New project" << "Ctrl+N";
        QTest::newRow("about") << "actionAbout" << "About" << "About" << "";
        QTest::newRow("open") << "actionOpenProject" << "Open project" << "Open project" << "Ctrl+O";
        QTest::newRow("exit") << "actionExit" << "Exit" << "Exit" << "";
        QTest::newRow("task manager") << "actionTaskManager" << "Task manager" << "Task manager" << "";
        QTest::newRow("standard bar") << "actionStandardBar" << "Standard" << "Standard" << "";
        QTest::newRow("start page") << "actionStartPage" << "Start page" << "Start page" << "";
        QTest::newRow("undo") << "actionUndo" << "Undo" << "Undo" << "Ctrl+Z";
        QTest::newRow("redo") << "actionRedo" << "Redo" << "Redo" << "Ctrl+Y";
        QTest::newRow("cut") << "actionCut" << "Cut" << "Cut" << "Ctrl+X";
        QTest::newRow("copy") << "actionCopy" << "Copy" << "Copy" << "Ctrl+C";
        QTest::newRow("paste") << "actionPaste" << "Paste" << "Paste" << "Ctrl+V";
        QTest::newRow("delete") << "actionDelete" << "Delete" << "Delete" << "Del";
        QTest::newRow("edit bar") << "actionEditBar" << "Edit" << "Edit" << "";
        QTest::newRow("output") << "actionOutput" << "Output" << "Output" << "";
        QTest::newRow("save") << "actionSaveProject" << "Save project" << "Save project" << "Ctrl+S";
        QTest::newRow("close") << "actionCloseProject" << "Close project" << "Close project" << "";
        QTest::newRow("next") << "actionNextPage" << "Next page" << "Next page" << "";
        QTest::newRow("previous") << "actionPreviousPage" << "Previous page" << "Previous page" << "";
        QTest::newRow("navigation bar") << "actionNavigationBar" << "Navigation" << "Navigation" << "";
        QTest::newRow("viewer") << "actionKyvernViewer" << "Kyvern Viewer" << "Kyvern Viewer" << "";
        QTest::newRow("data set") << "actionDataSet" << "Data set" << "Data set" << "";
        QTest::newRow("neural network") << "actionNeuralNetwork" << "Neural network" << "Neural network" << "";
        QTest::newRow("performance") << "actionPerformanceFunctional" << "Performance functional"
                                     << "Performance functional" << "";
        QTest::newRow("training") << "actionTrainingStrategy" << "Training strategy" << "Training strategy" << "";
        QTest::newRow("assistant") << "actionKyvernAssistant" << "Kyvern Assistant" << "Kyvern Assistant" << "F1";
        QTest::newRow("web page") << "actionWebPage" << "Web page" << "Web page" << "";
        QTest::newRow("components bar") << "actionComponentsBar" << "Components" << "Components" << "";
        QTest::newRow("save as") << "actionSaveAs" << "Save as..." << "Save as..." << "";
        // actionClear is the only row whose tool tip differs from its text.
        QTest::newRow("clear") << "actionClear" << "Clear" << "Clear current widget" << "";
        QTest::newRow("description") << "actionEditProjectDescription" << "Edit project description"
                                     << "Edit project description" << "";
    }

    void actions()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        QFETCH(QString, shortcut);
        MainWindow window;
        auto* action = window.findChild<QAction*>(name);
        QVERIFY(action);
        QCOMPARE(action->text(), text);
        QCOMPARE(action->toolTip(), toolTip);
        // QKeySequence("") is empty, so a row with no shortcut requires the action to have none.
        QCOMPARE(action->shortcut(), QKeySequence(shortcut));
        // Every action starts enabled, not checkable and without a status tip.
        QVERIFY(action->isEnabled());
        QVERIFY(!action->isCheckable());
        QVERIFY(action->statusTip().isEmpty());
    }

    void clearStandsNowhere()
    {
        MainWindow window;
        auto* clear = window.findChild<QAction*>("actionClear");
        // associatedWidgets lists every widget the action was added to. actionClear must be in no
        // menu and no tool bar.
        for (QWidget* widget : clear->associatedWidgets()) QVERIFY(!qobject_cast<QMenu*>(widget) && !qobject_cast<QToolBar*>(widget));
        QCOMPARE(window.findChild<QAction*>("actionStandardBar")->iconText(), QString("Standard Bar"));
        // The data rows list 31 actions, and exactly 31 children have names starting with
        // "action". So every such action is covered by a row in actions_data.
        QCOMPARE(window.findChildren<QAction*>(QRegularExpression("^action")).size(), 31);
    }

    void startPageStaysOneTabAtZero()
    {
        MainWindow window;
        // Adding the start page twice still leaves one tab, and removing it twice leaves none.
        // Both directions are idempotent.
        window.setStartPage(true);
        window.setStartPage(true);
        QCOMPARE(window.getTabWidget()->count(), 1);
        window.setStartPage(false);
        QCOMPARE(window.getTabWidget()->count(), 0);
        window.setStartPage(false);
        QCOMPARE(window.getTabWidget()->count(), 0);
        window.setStartPage(true);
        // When the page is added back after being removed, it returns at index 0 and becomes the
        // current tab.
        QCOMPARE(window.getTabWidget()->indexOf(window.getStartPageWidget()), 0);
        QCOMPARE(window.getTabWidget()->currentIndex(), 0);
    }

    void closeTabsLeavesThePageAlive()
    {
        MainWindow window;
        QPointer<QWidget> page = window.getStartPageWidget();
        // Closing the tab removes it from the tab widget, but the QPointer stays non-null, so the
        // start page widget itself is not deleted. Index 3, where no tab exists, is accepted and
        // changes nothing.
        window.closeTabs(0);
        QCOMPARE(window.getTabWidget()->count(), 0);
        window.closeTabs(3);
        QVERIFY(page);
    }

    void titleFollowsTheProject()
    {
        MainWindow window;
        // A project is created even though its folder does not exist. The title is the project
        // name, then "*" while unsaved, then " - Kyvern Designer - Editor".
        window.setNewProject("iris", QDir::tempPath() + "/no/such/folder/anywhere", "PatternRecognition");
        QCOMPARE(window.arrangeWindowTitle(), QString("iris* - Kyvern Designer - Editor"));
        window.getProject()->setSaved(true);
        // setSaved alone updates the window title without a call to arrangeWindowTitle. The star
        // goes away when the project is saved and comes back when it is not.
        QCOMPARE(window.windowTitle(), QString("iris - Kyvern Designer - Editor"));
        window.getProject()->setSaved(false);
        QCOMPARE(window.windowTitle(), QString("iris* - Kyvern Designer - Editor"));
    }

    // No action is ever disabled; without a project the commands do nothing.
    void commandsWithoutProjectDoNothing()
    {
        MainWindow window;
        // Each of these actions is triggered with no project open.
        for (const char* name : {"actionSaveProject", "actionSaveAs", "actionCloseProject", "actionClear",
                                 "actionDataSet", "actionNeuralNetwork", "actionPerformanceFunctional",
                                 "actionTrainingStrategy"})
            window.findChild<QAction*>(name)->trigger();
        // Afterwards there is still no project, the start page is still the only tab, and the
        // title is the bare application title.
        QCOMPARE(window.getProject(), static_cast<Project*>(nullptr));
        QCOMPARE(window.getTabWidget()->count(), 1);
        QCOMPARE(window.windowTitle(), QString("Kyvern Designer - Editor"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
