/*
 * Drives the editor's main window through its named actions and checks what each command does.
 * Edit commands act on the focused control. Clear resets only the page in front. The start page,
 * dock and toolbar commands show or hide their widgets, and page commands select tabs by widget.
 * The help entries open a link or an about box. Most cases build a window holding a function
 * regression project named work, trigger actions by object name and inspect the widgets
 * afterwards. Edit commands post their keys, so cases that check them run the event loop before
 * comparing.
 */
#include "DataSetWidget.h"
#include "MainWindow.h"
#include "NeuralNetworkWidget.h"
#include "OutputWidget.h"
#include "PerformanceFunctionalWidget.h"
#include "Project.h"
#include "StartPageWidget.h"
#include "TrainingStrategyWidget.h"
#include "WebPage.h"

#include "ModalAnswers.h"

#include <QtTest>
#include <QAction>
#include <QClipboard>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>

#include <memory>

// The temporary folder lives for the whole run, so every project windowWithProject makes is placed
// in the same folder.
class TestEditCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    // The project is named work, which is why the window titles checked below begin with "work".
    std::unique_ptr<MainWindow> windowWithProject()
    {
        auto window = std::make_unique<MainWindow>();
        window->setNewProject("work", folder.path(), "FunctionRegression");
        window->getOutputWidget()->writeInformationMessage("Done!");
        return window;
    }

    // Fails the check with the action's name as its message when no action has that object name.
    // QAction::trigger emits triggered at once, so any effect that is not posted has happened when
    // this returns.
    static void trigger(MainWindow& window, const char* actionName)
    {
        auto* action = window.findChild<QAction*>(actionName);
        QVERIFY2(action, actionName);
        action->trigger();
    }

    // Returns null when the tab widget holds no tabs.
    static QWidget* current(MainWindow& window) { return window.getTabWidget()->currentWidget(); }

    // A line edit on the data set page, focused in the shown, active window;
    // a caller checks that the focus came.
    static QLineEdit* focusedLineEdit(MainWindow& window)
    {
        // The window must be shown and active before setFocus can give the field the application
        // focus.
        window.show();
        window.on_actionDataSet_triggered();
        // The field is a child of the data set page, so it shows once that page is in front, and
        // it is deleted with the window.
        auto* edit = new QLineEdit(window.getProject()->getDataSetWidget());
        edit->show();
        QApplication::setActiveWindow(&window);
        edit->setFocus();
        // Without the focus the commands under test act on nothing: say so.
        if (!QTest::qWaitFor([edit] { return QApplication::focusWidget() == edit; }, Waits::hangBound))
            qWarning("%s", Waits::neverCame(QStringLiteral("the focus of the field")).constData());
        return edit;
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(editor);
        QVERIFY(folder.isValid());
        // Each case destroys its window; with the default left on, the last window closing could
        // quit the application in the middle of the run.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    // Each command acts as its key combination typed in the focused control.
    void editKeys_data()
    {
        // Before the command, cursor and selected give the selection start and length in "hello
        // world". Afterwards, text and clipboard are what the field and the clipboard must hold.
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");

        // Five characters from column 0 are "hello": cutting leaves " world" and puts "hello" on
        // the clipboard in place of ",".
        QTest::newRow("cut a selection") << QByteArray("actionCut") << 0 << 5 << " world" << "hello";
        // Five characters from column 6 are "world": copying leaves the text as it was and
        // replaces the "," on the clipboard.
        QTest::newRow("copy a selection") << QByteArray("actionCopy") << 6 << 5 << "hello world" << "world";
        // With no selection, the clipboard's "," goes in at column 5: "hello" + "," + " world"
        // gives "hello, world".
        QTest::newRow("paste at the cursor") << QByteArray("actionPaste") << 5 << 0 << "hello, world" << ",";
        // Control+Delete in a line edit deletes up to the next word.
        QTest::newRow("delete the rest of the word") << QByteArray("actionDelete") << 1 << 0 << "hworld" << ",";
        // With the cursor at the end, undo takes back all the typing and leaves an empty field;
        // the clipboard keeps ",".
        QTest::newRow("undo the typing") << QByteArray("actionUndo") << 11 << 0 << "" << ",";
    }

    void editKeys()
    {
        QFETCH(QByteArray, action);
        QFETCH(int, cursor);
        QFETCH(int, selected);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);

        auto window = windowWithProject();
        QLineEdit* edit = focusedLineEdit(*window);
        // Without the focus every row would fail for that reason alone, so the case stops here.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
        QTest::keyClicks(edit, "hello world");
        // Set after the typing and before the command, so rows that neither copy nor cut expect
        // this same "," afterwards.
        QApplication::clipboard()->setText(",");
        edit->setSelection(cursor, selected);
        // Rows without a selection place the cursor at the given column explicitly, for the paste,
        // delete and undo rows.
        if (!selected) edit->setCursorPosition(cursor);

        trigger(*window, action.constData());
        // Posted, not sent: the menu that triggered the command closes first.
        QCOMPARE(edit->text(), QString("hello world"));
        // Delivers the posted key to the field; only then do the text and the clipboard change.
        QCoreApplication::processEvents();
        QCOMPARE(edit->text(), text);
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
    }

    // A control that does not take the key itself must not hand it back to
    // the action that sent it.
    void editCommandsTriggerOnce_data()
    {
        // Each row names a widget by its object name. In every row that widget lies on one of the
        // window's pages and does not handle the edit keys itself.
        QTest::addColumn<QString>("control");
        QTest::newRow("task tree") << "taksManagerWidget";
        QTest::newRow("variables table") << "variablesTableWidget";
        QTest::newRow("combo box") << "scalingMethodComboBox";
        QTest::newRow("push button") << "browsePushButton";
    }

    void editCommandsTriggerOnce()
    {
        QFETCH(QString, control);
        auto window = windowWithProject();
        window->show();
        QWidget* target = window->findChild<QWidget*>(control);
        QVERIFY(target);
        // Walks up from the control to the tab page that holds it and brings that page to the
        // front; a control on a hidden page could not take the focus.
        for (QWidget* page = target; page; page = page->parentWidget()) {
            if (window->getTabWidget()->indexOf(page) >= 0) window->getTabWidget()->setCurrentWidget(page);
        }
        QApplication::setActiveWindow(window.get());
        target->setFocus();
        WAIT_UNTIL(QApplication::focusWidget() == target, "the focus in " + control);

        const QByteArrayList names = {"actionUndo", "actionRedo", "actionCut", "actionCopy", "actionPaste",
                                      "actionDelete"};
        // One counter per action, raised by its triggered signal. A key handed back by the control
        // to its action would trigger that action again and make its count 2.
        QVector<int> counts(names.size(), 0);
        for (int i = 0; i < names.size(); ++i) {
            auto* action = window->findChild<QAction*>(names.at(i));
            QVERIFY(action);
            connect(action, &QAction::triggered, window.get(), [&counts, i] { ++counts[i]; });
        }
        // Triggers the six commands once each, in the order of names.
        for (const QByteArray& name : names) trigger(*window, name.constData());

        // The keys posted have been delivered, and any they led to.
        WAIT_FOR_POSTED_EVENTS();
        // Each action fired exactly once, and the focus stayed on the control.
        QCOMPARE(counts, QVector<int>(names.size(), 1));
        QCOMPARE(QApplication::focusWidget(), target);
    }

    // A cell being edited takes the key as a line edit does.
    void pasteIntoACellBeingEdited()
    {
        auto window = windowWithProject();
        window->show();
        window->on_actionDataSet_triggered();
        auto* variables = window->findChild<QTableWidget*>("variablesTableWidget");
        QVERIFY(variables);
        // A row with an item in column 0 gives a cell to edit, whatever the page held before.
        variables->setRowCount(1);
        variables->setItem(0, 0, new QTableWidgetItem("old"));
        QApplication::setActiveWindow(window.get());
        variables->setFocus();
        variables->setCurrentCell(0, 0);
        // Opening the cell editor moves the focus to the cell's line edit, which is what the
        // posted paste key must reach.
        variables->editItem(variables->item(0, 0));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        // Selecting "old" makes the paste replace it, so the cell's text is exactly "pasted".
        editor->selectAll();
        QApplication::clipboard()->setText("pasted");

        trigger(*window, "actionPaste");
        QCoreApplication::processEvents();
        QCOMPARE(editor->text(), QString("pasted"));
    }

    void redoAfterUndo()
    {
        auto window = windowWithProject();
        QLineEdit* edit = focusedLineEdit(*window);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
        QTest::keyClicks(edit, "abc");
        // Undo is typed as its key, so only the redo goes through the action.
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString());
        trigger(*window, "actionRedo");
        QCoreApplication::processEvents();
        QCOMPARE(edit->text(), QString("abc"));
    }

    void clearLeavesStartAndNetworkPageAlone_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::newRow("start page") << QByteArray("actionStartPage");
        QTest::newRow("neural network") << QByteArray("actionNeuralNetwork");
    }

    void clearLeavesStartAndNetworkPageAlone()
    {
        QFETCH(QByteArray, page);
        auto window = windowWithProject();
        // Tab 1 is put in front first, so that in the start page row the command brings the start
        // page forward before Clear is triggered.
        window->getTabWidget()->setCurrentIndex(1);
        trigger(*window, page.constData());
        trigger(*window, "actionClear");
        // The title has no star after work, so the project is still marked saved and Clear changed
        // nothing on these pages.
        QCOMPARE(window->windowTitle(), QString("work - Kyvern Designer - Editor"));
    }

    // The page in front is reset and the project marked unsaved.
    void clearResetsThePageInFront_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::newRow("data set") << QByteArray("actionDataSet");
        QTest::newRow("performance functional") << QByteArray("actionPerformanceFunctional");
        QTest::newRow("training strategy") << QByteArray("actionTrainingStrategy");
    }

    void clearResetsThePageInFront()
    {
        QFETCH(QByteArray, page);
        auto window = windowWithProject();
        Project* project = window->getProject();
        // Loading a 3-by-3 data file gives the variables table three rows and three columns to
        // fill.
        QFile data(folder.filePath("clear.dat"));
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write("1 2 3\n4 5 6\n7 8 9\n");
        data.close();
        project->getDataSetWidget()->setDataFile(data.fileName());
        auto* variables = project->getDataSetWidget()->findChild<QTableWidget*>("variablesTableWidget");
        QVERIFY(variables);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) variables->item(row, column)->setText("text");
        auto* minkowski = project->getPerformanceFunctionalWidget()->findChild<QLineEdit*>("minkowskiParameterLineEdit");
        QVERIFY(minkowski);
        minkowski->setText("1.9");
        // Saving clears the unsaved mark, so a star seen after Clear can only come from Clear.
        project->writeKVP();
        QCOMPARE(window->windowTitle(), QString("work - Kyvern Designer - Editor"));

        trigger(*window, page.constData());
        trigger(*window, "actionClear");
        QCOMPARE(window->windowTitle(), QString("work* - Kyvern Designer - Editor"));
        // Only Clear on the performance functional page puts the Minkowski parameter back to 1.5;
        // with the other pages in front it keeps 1.9.
        QCOMPARE(minkowski->text(), QString(page == "actionPerformanceFunctional" ? "1.5" : "1.9"));
        // Only Clear on the data set page empties the nine cells; with the training strategy page
        // in front, for example, they keep "text".
        const QString kept = page == "actionDataSet" ? QString() : QString("text");
        QCOMPARE(variables->rowCount(), 3);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) QCOMPARE(variables->item(row, column)->text(), kept);
    }

    void startPageToggles()
    {
        auto window = windowWithProject();
        QTabWidget* tabs = window->getTabWidget();
        QWidget* startPage = window->getStartPageWidget();
        QWidget* dataSet = window->getProject()->getDataSetWidget();
        // With the data set page in front, the start page tab is present but behind it.
        tabs->setCurrentWidget(dataSet);

        // The first trigger only brings the present start page to the front.
        trigger(*window, "actionStartPage");
        QCOMPARE(tabs->indexOf(startPage), 0);
        QCOMPARE(current(*window), startPage);

        // Triggered while the start page is in front, the command removes it; the data set page is
        // in front again and the four project pages remain.
        trigger(*window, "actionStartPage");
        QCOMPARE(tabs->indexOf(startPage), -1);
        QCOMPARE(current(*window), dataSet);
        QCOMPARE(tabs->count(), 4);

        // From a later page the start page comes back as tab 0, in front.
        tabs->setCurrentIndex(3);
        trigger(*window, "actionStartPage");
        QCOMPARE(tabs->indexOf(startPage), 0);
        QCOMPARE(current(*window), startPage);
    }

    void startPageAloneStays()
    {
        // A window without a project holds only the start page, and the command neither removes it
        // nor adds a second one.
        MainWindow window;
        window.on_actionStartPage_triggered();
        QCOMPARE(window.getTabWidget()->count(), 1);
        QCOMPARE(current(window), static_cast<QWidget*>(window.getStartPageWidget()));

        // Without any tab the command brings the start page back.
        window.setStartPage(false);
        window.on_actionStartPage_triggered();
        QCOMPARE(window.getTabWidget()->count(), 1);
        QCOMPARE(current(window), static_cast<QWidget*>(window.getStartPageWidget()));
    }

    void docksOnlyShow_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<bool>("taskManager");
        QTest::newRow("task manager") << QByteArray("actionTaskManager") << true;
        QTest::newRow("output") << QByteArray("actionOutput") << false;
    }

    void docksOnlyShow()
    {
        QFETCH(QByteArray, action);
        QFETCH(bool, taskManager);
        MainWindow window;
        window.show();
        // dock is the one the row's command belongs to; other is the dock that command must leave
        // alone.
        QDockWidget* dock = taskManager ? window.getTaskManagerDockWidget() : window.getOutputDockWidget();
        QDockWidget* other = taskManager ? window.getOutputDockWidget() : window.getTaskManagerDockWidget();
        // On a shown window the command shows its dock, and the other dock stays hidden.
        trigger(window, action.constData());
        QVERIFY(dock->isVisible());
        QVERIFY(other->isHidden());
        // A second trigger keeps the dock shown: the command only shows it and never hides it.
        trigger(window, action.constData());
        QVERIFY(dock->isVisible());
    }

    void toolBarsToggleWithTheirTick_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QByteArray>("toolBar");
        QTest::newRow("standard") << QByteArray("actionStandardBar") << QByteArray("standardToolBar");
        QTest::newRow("components") << QByteArray("actionComponentsBar") << QByteArray("componentsToolBar");
        QTest::newRow("edit") << QByteArray("actionEditBar") << QByteArray("editToolBar");
        QTest::newRow("navigation") << QByteArray("actionNavigationBar") << QByteArray("navigationToolBar");
    }

    void toolBarsToggleWithTheirTick()
    {
        QFETCH(QByteArray, action);
        QFETCH(QByteArray, toolBar);
        MainWindow window;
        window.show();
        auto* bar = window.findChild<QToolBar*>(toolBar);
        auto* command = window.findChild<QAction*>(action);
        QVERIFY(bar && command);
        // The command is not checkable; the icon shown in the menu stands for the tick, so it must
        // follow the bar's visibility.
        QVERIFY(!command->isCheckable());
        QVERIFY(command->isIconVisibleInMenu());

        // Each trigger flips the bar between hidden and shown, and the icon flips with it.
        command->trigger();
        QVERIFY(bar->isHidden());
        QVERIFY(!command->isIconVisibleInMenu());
        command->trigger();
        QVERIFY(bar->isVisible());
        QVERIFY(command->isIconVisibleInMenu());

        // A bar closed another way is shown again by its command.
        bar->hide();
        command->trigger();
        QVERIFY(bar->isVisible());
        QVERIFY(command->isIconVisibleInMenu());

        // The other bars stay as they were.
        for (QToolBar* each : window.findChildren<QToolBar*>()) QVERIFY(each->isVisible());
    }

    void pageCommandsFindPagesByWidget_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<int>("position");
        QTest::newRow("data set") << QByteArray("actionDataSet") << 0;
        QTest::newRow("neural network") << QByteArray("actionNeuralNetwork") << 1;
        QTest::newRow("performance functional") << QByteArray("actionPerformanceFunctional") << 2;
        QTest::newRow("training strategy") << QByteArray("actionTrainingStrategy") << 3;
    }

    void pageCommandsFindPagesByWidget()
    {
        QFETCH(QByteArray, action);
        QFETCH(int, position);
        auto window = windowWithProject();
        Project* project = window->getProject();
        // The pages in the order of their positions; the start page tab comes before all of them.
        const QList<QWidget*> pages = {project->getDataSetWidget(), project->getNeuralNetworkWidget(),
                                       project->getPerformanceFunctionalWidget(),
                                       project->getTrainingStrategyWidget()};

        trigger(*window, action.constData());
        QCOMPARE(current(*window), pages.at(position));
        // With the start page at tab 0, the page at position p is tab p + 1; for example, training
        // strategy at position 3 is tab 4.
        QCOMPARE(window->getTabWidget()->currentIndex(), position + 1);

        // Without the start page tab every page sits one tab further left.
        window->getTabWidget()->setCurrentWidget(window->getStartPageWidget());
        window->on_actionStartPage_triggered();
        QCOMPARE(window->getTabWidget()->count(), 4);
        trigger(*window, action.constData());
        QCOMPARE(current(*window), pages.at(position));
        QCOMPARE(window->getTabWidget()->currentIndex(), position);
    }

    void previousAndNextStopAtTheEnds()
    {
        auto window = windowWithProject();
        QTabWidget* tabs = window->getTabWidget();
        // Tabs 0 to 4 are the start page and the four project pages; Previous at tab 0 stays at 0.
        tabs->setCurrentIndex(0);
        trigger(*window, "actionPreviousPage");
        QCOMPARE(tabs->currentIndex(), 0);
        trigger(*window, "actionNextPage");
        QCOMPARE(tabs->currentIndex(), 1);

        tabs->setCurrentIndex(4);
        trigger(*window, "actionNextPage");
        QCOMPARE(tabs->currentIndex(), 4);
        trigger(*window, "actionPreviousPage");
        QCOMPARE(tabs->currentIndex(), 3);

        // With no start page and no tabs there is nothing to move to, and currentIndex stays -1.
        window->setStartPage(false);
        tabs->clear();
        trigger(*window, "actionNextPage");
        trigger(*window, "actionPreviousPage");
        QCOMPARE(tabs->currentIndex(), -1);
    }

    void webPageOpensTheMakersSite()
    {
        QList<QUrl> opened;
        // The opener is replaced by one that records each URL instead of opening it.
        setUrlOpener([&opened](const QUrl& url) { opened << url; });
        MainWindow window;
        trigger(window, "actionWebPage");
        // Restored before the checks, because a failing QCOMPARE returns from the case and would
        // leave the recorder in place for later cases.
        setUrlOpener(UrlOpener());
        QCOMPARE(opened, QList<QUrl>({getWebPageUrl()}));
        QVERIFY(opened.first().isValid());
        QCOMPARE(opened.first().scheme(), QString("https"));
    }

    void aboutBox()
    {
        MainWindow window;
        window.show();
        ModalAnswers answers;
        QWidget* parent = nullptr;
        // Answers the about box when it appears. It records the box's parent, title and text,
        // requires a single button and clicks Ok, so that the modal call returns.
        answers.handle([&answers, &parent](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            QVERIFY(box);
            parent = box->parentWidget();
            answers.titles << box->windowTitle();
            answers.texts << box->text();
            QCOMPARE(box->buttons().size(), 1);
            box->button(QMessageBox::Ok)->click();
        });
        trigger(window, "actionAbout");
        QCOMPARE(answers.pending(), 0);
        QVERIFY(answers.unexpected.isEmpty());
        // The box is parented to the main window, so it shows over it.
        QCOMPARE(parent, static_cast<QWidget*>(&window));
        QCOMPARE(answers.titles, QStringList({"About Kyvern Designer - Editor"}));
        // The text is paragraphs separated by blank lines: the name, the version, an empty third
        // paragraph and a non-empty last one.
        const QStringList paragraphs = answers.texts.value(0).split("\n\n");
        QCOMPARE(paragraphs.size(), 4);
        QCOMPARE(paragraphs.at(0), QString("Kyvern Designer - Editor"));
        QCOMPARE(paragraphs.at(1), QString("Version 1.0.2."));
        QCOMPARE(paragraphs.at(2), QString());
        QVERIFY(!paragraphs.at(3).isEmpty());
    }
};

QTEST_MAIN(TestEditCommands)
#include "test_editcommands.moc"
