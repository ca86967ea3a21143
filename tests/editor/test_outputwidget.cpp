/*
 * Tests the main window's output panel: the editor's message lines, the engine and viewer tabs fed
 * by direct writes or by real child processes, the clean, stop, previous and next buttons, and the
 * links from message lines to project pages. Message lines are the panel's push buttons that carry
 * text. Child-tab text is shown asynchronously in pieces, so tests call waitUntilShown before
 * reading it, and they flush deferred deletes before counting lines after a clean. Several tests
 * check the bounds: 2000 message lines, and 100000 lines or 8000000 characters per child tab, each
 * with a note at the top once output was dropped.
 */
#include "ChildOutputTab.h"
#include "MainWindow.h"
#include "OutputWidget.h"
#include "Project.h"
#include "StartPageWidget.h"
#include "DataSetWidget.h"
#include "NeuralNetworkWidget.h"
#include "PerformanceFunctionalWidget.h"
#include "TaskManagerWidget.h"
#include "TrainingStrategyWidget.h"

#include "../common/Waits.h"

#include <QtTest>
#include <QDockWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTabWidget>

#include <memory>
#include <stdexcept>

class TestOutputWidget : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    // The message lines: buttons with text (the panel's own buttons have none).
    static QList<QPushButton*> lines(OutputWidget* output)
    {
        // Buttons are filtered by text because the clean, stop, previous and next buttons sit in
        // the same panel with empty text; a message written with empty text would also be skipped.
        QList<QPushButton*> result;
        for (QPushButton* button : output->findChildren<QPushButton*>())
            if (!button->text().isEmpty()) result << button;
        return result;
    }

    static QStringList lineTexts(OutputWidget* output)
    {
        QStringList texts;
        for (QPushButton* line : lines(output)) texts << line->text();
        return texts;
    }

    // Written output is shown a moment later, in pieces.
    static void waitUntilShown(OutputWidget* output)
    {
        // Waits on each child tab in turn; a tab with nothing pending passes at once.
        for (ChildOutputTab* tab : output->findChildren<ChildOutputTab*>())
            WAIT_UNTIL(!tab->hasPendingOutput(), "the written output shown");
    }

    static void flushDeletes()
    {
        // Delivers pending deferred deletions so that buttons removed with deleteLater no longer
        // turn up in findChildren.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A window with an open project; the tabs are start page and the four pages.
    std::unique_ptr<MainWindow> windowWithProject()
    {
        auto window = std::make_unique<MainWindow>();
        // Building a project removes the start page, and the Done line written next brings it
        // back. These windows therefore have five tabs, the start page at index 0, and one message
        // line.
        window->setNewProject("panel", folder.path(), "FunctionRegression");
        window->getOutputWidget()->writeDoneMessage();
        return window;
    }

    static QTabWidget* outputTabs(MainWindow& window)
    {
        return window.getOutputWidget()->findChild<QTabWidget*>("outputTabWidget");
    }

    static QPushButton* stopButton(MainWindow& window)
    {
        return window.getOutputWidget()->findChild<QPushButton*>("stopPushButton");
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(editor);
        QVERIFY(folder.isValid());
    }

    void form()
    {
        MainWindow window;
        OutputWidget* output = window.getOutputWidget();
        QCOMPARE(output->objectName(), QString("OutputWidget"));
        QTabWidget* tabs = outputTabs(window);
        // There are three output tabs along the bottom, with editor output in front.
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QString("Editor output"));
        QCOMPARE(tabs->tabText(1), QString("Engine output"));
        QCOMPARE(tabs->tabText(2), QString("Viewer output"));
        QCOMPARE(tabs->tabPosition(), QTabWidget::South);
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(!stopButton(window)->isEnabled());
        const QStringList tips = {"Clear output", "Stop engine", "Back to previous output", "Forward to next output"};
        const QStringList names = {"cleanPushButton", "stopPushButton", "previousPushButton", "nextPushButton"};
        for (int i = 0; i < names.size(); ++i) {
            auto* button = output->findChild<QPushButton*>(names[i]);
            QVERIFY(button);
            QCOMPARE(button->toolTip(), tips[i]);
            QVERIFY(button->text().isEmpty());
            // Each panel button is a fixed 40 by 20 button with no text, which is also why lines()
            // leaves them out.
            QCOMPARE(button->size(), QSize(40, 20));
        }
        QVERIFY(lines(output).isEmpty());
    }

    void linesAreWrittenAsGiven()
    {
        MainWindow window;
        OutputWidget* output = window.getOutputWidget();
        output->writeInformationMessage("Setting project file x...");
        output->writeWarningMessage("Warning: careful");
        output->writeErrorMessage("Error: first line\nsecond line");
        output->writeRunningTaskMessage("Data set", "Report data set");
        output->writeDoneMessage();
        // Texts are kept as given, line feeds included; only the running-task and done lines are
        // built by the panel, the first from its two arguments. Plain lines are not checkable and
        // keep the arrow cursor, unlike the linked lines in pageLinks.
        QCOMPARE(lineTexts(output), QStringList({"Setting project file x...", "Warning: careful",
                                                 "Error: first line\nsecond line",
                                                 "Running Data set task: Report data set...", "Done!"}));
        for (QPushButton* line : lines(output)) {
            QVERIFY(!line->isCheckable());
            QCOMPARE(line->cursor().shape(), Qt::ArrowCursor);
            // The look comes from the list, not from a style sheet of each line's own.
            QVERIFY(line->styleSheet().isEmpty());
            // Polishing applies the list's style before the palette is read.
            line->ensurePolished();
            QCOMPARE(line->palette().color(QPalette::ButtonText), QColor(Qt::black));
        }
    }

    void exceptionWritersThrowTheLine_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("error") << 0 << "Error: something \u00e9";
        QTest::newRow("data") << 1 << "Error: Data file d.dat does not exist.";
        QTest::newRow("output") << 2 << "Error: Output file o.kvo does not exist.";
        QTest::newRow("tasks") << 3 << "Error: Tasks file t.kvt does not exist.";
        QTest::newRow("project") << 4 << "Error: Project file p.kvp does not exist.";
    }

    void exceptionWritersThrowTheLine()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        MainWindow window;
        OutputWidget* output = window.getOutputWidget();
        try {
            // No case breaks, so the writer reached must throw; the single line checked in the
            // handler shows that no later case ran. Each writer adds its text as a line before
            // throwing, and what() carries the same text, non-ASCII included, as UTF-8.
            switch (kind) {
            case 0: output->writeErrorMessageException(text);
            case 1: output->writeMissingDataFileException("d.dat");
            case 2: output->writeMissingOutputFileException("o.kvo");
            case 3: output->writeMissingTasksFileException("t.kvt");
            default: output->writeMissingProjectFileException("p.kvp");
            }
        } catch (const std::logic_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()), text);
            QCOMPARE(lineTexts(output), QStringList({text}));
            return;
        }
        // Reached only if no writer threw.
        QFAIL("no exception");
    }

    // Building the pages takes the start page out; the next line puts it back.
    void lineBringsBackTheStartPage()
    {
        MainWindow window;
        window.setNewProject("panel", folder.path(), "FunctionRegression");
        QTabWidget* tabs = window.getTabWidget();
        // Right after the project is built there are four page tabs and no start page.
        QCOMPARE(tabs->count(), 4);
        QCOMPARE(tabs->indexOf(window.getStartPageWidget()), -1);
        QCOMPARE(tabs->currentIndex(), 0);

        // The viewer tab is selected and then the engine tab is shown, so the later check proves
        // that a new line switches the panel back to the editor tab.
        outputTabs(window)->setCurrentIndex(2);
        window.getOutputWidget()->showEngineOutput();
        // Stop follows the engine, not the tab: no engine runs here.
        QVERIFY(!stopButton(window)->isEnabled());

        // The new line re-inserts the start page at index 0, making five tabs, and brings the data
        // set page to the front.
        window.getOutputWidget()->writeWarningMessage("Warning: x");
        QCOMPARE(tabs->count(), 5);
        QCOMPARE(tabs->indexOf(window.getStartPageWidget()), 0);
        QCOMPARE(tabs->currentWidget(), static_cast<QWidget*>(window.getProject()->getDataSetWidget()));
        QCOMPARE(outputTabs(window)->currentIndex(), 0);
        QVERIFY(!stopButton(window)->isEnabled());
    }

    void startPageInFrontStaysTabZero()
    {
        auto window = windowWithProject();
        QTabWidget* tabs = window->getTabWidget();
        // When the start page is already present and in front, a new line does not add it a second
        // time but still brings the data set page forward.
        tabs->setCurrentIndex(0);
        window->getOutputWidget()->writeInformationMessage("again");
        QCOMPARE(tabs->indexOf(window->getStartPageWidget()), 0);
        QCOMPARE(tabs->count(), 5);
        QCOMPARE(tabs->currentWidget(), static_cast<QWidget*>(window->getProject()->getDataSetWidget()));
    }

    void pageLinks_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("startPage");
        const char* names[] = {"data set", "neural network", "performance functional", "training strategy"};
        // Eight rows: each of the four pages, once with the start page in front and once with the
        // start page hidden and another page in front.
        for (int page = 0; page < 4; ++page) {
            QTest::newRow(QByteArray(names[page]) + " with start page") << page << true;
            QTest::newRow(QByteArray(names[page]) + " without start page") << page << false;
        }
    }

    void pageLinks()
    {
        QFETCH(int, page);
        QFETCH(bool, startPage);
        auto window = windowWithProject();
        Project* project = window->getProject();
        QWidget* pages[] = {project->getDataSetWidget(), project->getNeuralNetworkWidget(),
                            project->getPerformanceFunctionalWidget(), project->getTrainingStrategyWidget()};
        OutputWidget* output = window->getOutputWidget();
        // Linking a line to a page makes it checkable and gives it a pointing-hand cursor.
        output->writeErrorMessage("Error: linked", pages[page]);
        QPushButton* line = lines(output).last();
        QVERIFY(line->isCheckable());
        QCOMPARE(line->cursor().shape(), Qt::PointingHandCursor);

        QTabWidget* tabs = window->getTabWidget();
        // (page + 1) % 4 picks a different page, so a working click must move the tabs; for page
        // 3, the data set page is in front.
        if (!startPage) window->setStartPage(false);
        tabs->setCurrentWidget(startPage ? static_cast<QWidget*>(window->getStartPageWidget())
                                         : pages[(page + 1) % 4]);
        QTest::mouseClick(line, Qt::LeftButton);
        QCOMPARE(tabs->currentWidget(), pages[page]);
        // A click both shows the page and toggles the check state, so a second click unchecks it.
        QVERIFY(line->isChecked());
        QTest::mouseClick(line, Qt::LeftButton);
        QVERIFY(!line->isChecked());
    }

    void plainLineShowsDataSet()
    {
        auto window = windowWithProject();
        QTabWidget* tabs = window->getTabWidget();
        tabs->setCurrentIndex(3);
        // The last line is the Done line from windowWithProject, which is linked to no page, yet
        // clicking it shows the data set page. In a window with no project, the same click leaves
        // its single tab alone.
        QTest::mouseClick(lines(window->getOutputWidget()).last(), Qt::LeftButton);
        QCOMPARE(tabs->currentWidget(), static_cast<QWidget*>(window->getProject()->getDataSetWidget()));

        MainWindow empty;
        empty.getOutputWidget()->writeDoneMessage();
        QTest::mouseClick(lines(empty.getOutputWidget()).last(), Qt::LeftButton);
        QCOMPARE(empty.getTabWidget()->currentIndex(), 0);
        QCOMPARE(empty.getTabWidget()->count(), 1);
    }

    void lineForAnotherWidgetHasNoLink()
    {
        auto window = windowWithProject();
        QTabWidget* tabs = window->getTabWidget();
        tabs->setCurrentIndex(3);
        QWidget stranger;
        // A widget that is not one of the project's pages gives the line no link, so the click
        // leaves tab 3 in front.
        window->getOutputWidget()->writeWarningMessage("Warning: stray", &stranger);
        QTest::mouseClick(lines(window->getOutputWidget()).last(), Qt::LeftButton);
        QCOMPARE(tabs->currentIndex(), 3);
    }

    void processOutput()
    {
        MainWindow window;
        OutputWidget* output = window.getOutputWidget();
        auto* engine = output->findChild<QPlainTextEdit*>("enginePlainTextEdit");
        auto* viewer = output->findChild<QPlainTextEdit*>("viewerPlainTextEdit");
        output->writeEngineOutput("first");
        // Each write starts a new line, so two writes carrying three texts give three lines, and
        // writing does not move the panel away from the editor tab.
        output->writeEngineOutput("second\nthird");
        output->writeViewerOutput("viewer");
        // Shown a moment later, in the order written.
        waitUntilShown(output);
        QCOMPARE(engine->toPlainText(), QString("first\nsecond\nthird"));
        QCOMPARE(viewer->toPlainText(), QString("viewer"));
        QVERIFY(engine->textCursor().atEnd());
        QCOMPARE(outputTabs(window)->currentIndex(), 0);
    }

    void engineOutputStopsAtAZeroByte()
    {
        MainWindow window;
        QProcess* engine = window.getEngineProcess();
        // printf turns \000 into a zero byte. Waiting first for "shown" and then for the pending
        // pieces means a missing "dropped" was really dropped, not merely late.
        engine->start("/usr/bin/printf", {"shown\\000dropped"});
        WAIT_FOR_FINISHED(*engine);
        auto* text = window.getOutputWidget()->findChild<QPlainTextEdit*>("enginePlainTextEdit");
        WAIT_UNTIL(text->toPlainText().startsWith("shown"), "the engine's output before the zero byte");
        waitUntilShown(window.getOutputWidget());
        QVERIFY(!text->toPlainText().contains("dropped"));
        QCOMPARE(outputTabs(window)->currentIndex(), 0);
    }

    // The pipe may deliver a character in two reads: it still shows whole.
    void engineOutputKeepsASplitCharacter()
    {
        MainWindow window;
        QProcess* engine = window.getEngineProcess();
        // "café €" with the é and the € cut across reads: each piece waits
        // until the one before it is shown.
        engine->start("/bin/sh", {"-c", "printf 'caf\\303'; read go; printf '\\251 \\342\\202'; read go;"
                                        "printf '\\254\\n'"});
        QVERIFY(engine->waitForStarted(Waits::hangBound));
        auto* text = window.getOutputWidget()->findChild<QPlainTextEdit*>("enginePlainTextEdit");
        WAIT_UNTIL(text->toPlainText().contains("caf"), "the first piece shown");
        engine->write("\n");
        // Each wait looks for a whole character, and the final comparison fails if a piece was
        // decoded on its own instead of joined with the next.
        WAIT_UNTIL(text->toPlainText().contains(QString::fromUtf8("\xc3\xa9")), "the second piece shown");
        engine->write("\n");
        WAIT_UNTIL(text->toPlainText().contains(QString::fromUtf8("\xe2\x82\xac")), "the last piece shown");
        // Line feeds are removed before comparing because the pieces may be shown on separate
        // lines; only the characters and their order are checked.
        QVERIFY2(QString(text->toPlainText()).remove('\n') == QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac"),
                 qPrintable(text->toPlainText()));
    }

    // Standard error never piles up: the engine's is shown with its output,
    // the viewer's (its web view's diagnostics) goes nowhere.
    void childErrorOutput_data()
    {
        QTest::addColumn<bool>("engine");
        QTest::newRow("engine") << true;
        QTest::newRow("viewer") << false;
    }

    void childErrorOutput()
    {
        QFETCH(bool, engine);
        MainWindow window;
        QProcess* process = engine ? window.getEngineProcess() : window.getViewerProcess();
        auto* text = window.getOutputWidget()->findChild<QPlainTextEdit*>(engine ? "enginePlainTextEdit"
                                                                                  : "viewerPlainTextEdit");
        // Twice: a second start keeps the same handling.
        for (int run = 0; run < 2; ++run) {
            // The child writes "complaint" to standard error and "said" to standard output. The
            // engine tab shows both, the viewer tab shows only "said", and in both cases nothing
            // is left to read from standard error.
            process->start("/bin/sh", {"-c", "echo complaint >&2; echo said"});
            WAIT_FOR_FINISHED(*process);
            WAIT_UNTIL(text->toPlainText().count("said") == run + 1, "the child's output shown");
            waitUntilShown(window.getOutputWidget());
            QCOMPARE(text->toPlainText().count("complaint"), engine ? run + 1 : 0);
            QVERIFY(process->readAllStandardError().isEmpty());
        }
    }

    void cleanActsOnTheCurrentTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("editor") << 0;
        QTest::newRow("engine") << 1;
        QTest::newRow("viewer") << 2;
    }

    void cleanActsOnTheCurrentTab()
    {
        QFETCH(int, tab);
        MainWindow window;
        OutputWidget* output = window.getOutputWidget();
        output->writeInformationMessage("line");
        output->writeEngineOutput("engine");
        output->writeViewerOutput("viewer");
        auto* engine = output->findChild<QPlainTextEdit*>("enginePlainTextEdit");
        auto* viewer = output->findChild<QPlainTextEdit*>("viewerPlainTextEdit");
        waitUntilShown(output);
        QVERIFY(!engine->toPlainText().isEmpty() && !viewer->toPlainText().isEmpty());
        outputTabs(window)->setCurrentIndex(tab);
        QTest::mouseClick(output->findChild<QPushButton*>("cleanPushButton"), Qt::LeftButton);
        // Flushed before counting so that cleaned lines no longer show up as children. Only the
        // current tab is emptied, the panel stays on it, and the editor list still takes new lines
        // afterwards.
        flushDeletes();
        QCOMPARE(lines(output).isEmpty(), tab == 0);
        QCOMPARE(engine->toPlainText().isEmpty(), tab == 1);
        QCOMPARE(viewer->toPlainText().isEmpty(), tab == 2);
        QCOMPARE(outputTabs(window)->currentIndex(), tab);

        output->writeInformationMessage("after");
        QCOMPARE(lineTexts(output).last(), QString("after"));
    }

    void cleanAllEmptiesEverything()
    {
        MainWindow window;
        OutputWidget* output = window.getOutputWidget();
        output->writeInformationMessage("a");
        output->writeErrorMessage("b");
        output->writeEngineOutput("engine");
        output->writeViewerOutput("viewer");
        // The engine tab is put in front to check that cleaning everything leaves the current tab
        // where it is.
        output->showEngineOutput();
        // Output still waiting to be shown goes with the rest.
        output->cleanAllOutput();
        flushDeletes();
        // Waiting after the clean shows that output written before it but not yet shown never
        // appears.
        waitUntilShown(output);
        QVERIFY(lines(output).isEmpty());
        QVERIFY(output->findChild<QPlainTextEdit*>("enginePlainTextEdit")->toPlainText().isEmpty());
        QVERIFY(output->findChild<QPlainTextEdit*>("viewerPlainTextEdit")->toPlainText().isEmpty());
        QCOMPARE(outputTabs(window)->currentIndex(), 1);
        QVERIFY(!stopButton(window)->isEnabled());
    }

    void previousAndNextDoNotWrap()
    {
        MainWindow window;
        OutputWidget* output = window.getOutputWidget();
        auto* previous = output->findChild<QPushButton*>("previousPushButton");
        auto* next = output->findChild<QPushButton*>("nextPushButton");
        // With three tabs, numbered 0 to 2, previous at 0 and next at 2 leave the index unchanged.
        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(outputTabs(window)->currentIndex(), 0);
        QTest::mouseClick(next, Qt::LeftButton);
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(outputTabs(window)->currentIndex(), 2);
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(outputTabs(window)->currentIndex(), 2);
        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(outputTabs(window)->currentIndex(), 1);
    }

    // After enough lines to scroll, the newest is still the one in view;
    // only a user who scrolled up to read keeps the place, and an error
    // line is never left out of view.
    void newestLineStaysInView()
    {
        MainWindow window;
        // A sized, shown window with the dock visible gives the scroll area real geometry, so
        // inView can tell what is actually visible.
        window.resize(800, 600);
        window.getOutputDockWidget()->show();
        window.show();
        OutputWidget* output = window.getOutputWidget();
        auto* area = output->findChild<QScrollArea*>("scrollArea");
        auto inView = [area](QPushButton* line) {
            // A line counts as in view only when its whole rectangle lies inside the viewport.
            const QRect rect(line->mapTo(area->viewport(), QPoint(0, 0)), line->size());
            return area->viewport()->rect().contains(rect);
        };

        // 200 lines are more than the viewport holds, so the first line scrolls out while the last
        // stays in view.
        for (int i = 1; i <= 200; ++i) output->writeInformationMessage("line " + QString::number(i));
        WAIT_UNTIL(!inView(lines(output).first()) && inView(lines(output).last()), "the newest line in view");

        QScrollBar* bar = area->verticalScrollBar();
        bar->setValue(0);
        // With the view scrolled to the top, a warning must not pull it down. Waiting for the
        // maximum to grow proves the layout with the new line is done before the test checks that
        // the bar stayed at 0.
        const int reach = bar->maximum();
        output->writeWarningMessage("not read yet");
        // Laid out with the new line: the moment to follow it has passed.
        WAIT_UNTIL(bar->maximum() > reach, "the list laid out with the new line");
        QCOMPARE(bar->value(), 0);
        QVERIFY(!inView(lines(output).last()));

        // An error line is scrolled into view even while the reader sits at the top.
        output->writeErrorMessage("Error: seen");
        WAIT_UNTIL(bar->value() > 0 && inView(lines(output).last()), "the error line in view");
        QCOMPARE(lines(output).last()->text(), QString("Error: seen"));
    }

    // The children's tabs follow the newest line only while the view is at
    // the bottom: a user who scrolled up to read keeps the place.
    void childTabKeepsTheReadersPlace_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::newRow("engine") << "enginePlainTextEdit";
        QTest::newRow("viewer") << "viewerPlainTextEdit";
    }
    void childTabKeepsTheReadersPlace()
    {
        QFETCH(QString, tab);
        MainWindow window;
        window.resize(800, 600);
        window.getOutputDockWidget()->show();
        window.show();
        OutputWidget* output = window.getOutputWidget();
        auto* tabs = output->findChild<QTabWidget*>("outputTabWidget");
        auto* edit = output->findChild<QPlainTextEdit*>(tab);
        // The tab page holding the edit is made current so its scroll bar gets real geometry.
        tabs->setCurrentWidget(edit->parentWidget());
        auto write = [output, tab](const QString& text) {
            if (tab == "enginePlainTextEdit")
                output->writeEngineOutput(text);
            else
                output->writeViewerOutput(text);
        };
        QScrollBar* bar = edit->verticalScrollBar();
        for (int i = 1; i <= 300; ++i) write("line " + QString::number(i));
        // 300 lines overflow the view, and following the newest means the bar sits at its maximum.
        WAIT_UNTIL(bar->maximum() > 20, "the tab scrolling");
        QCOMPARE(bar->value(), bar->maximum());

        // At position 10, away from the bottom, 20 more lines leave the place unchanged. Once back
        // at the bottom, one more line keeps the bar at the new maximum.
        bar->setValue(10);
        for (int i = 301; i <= 320; ++i) write("line " + QString::number(i));
        waitUntilShown(output);
        QCOMPARE(bar->value(), 10);

        bar->setValue(bar->maximum());
        write("newest");
        waitUntilShown(output);
        QCOMPARE(bar->value(), bar->maximum());
    }

    // Every character that ends a paragraph of the tab is a line, shown as
    // before and counted against the bound as one.
    void paragraphEndsAreLines_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("carriage return") << "\r";
        QTest::newRow("carriage return and line feed") << "\r\n";
        QTest::newRow("paragraph separator") << QString(QChar::ParagraphSeparator);
    }

    void paragraphEndsAreLines()
    {
        QFETCH(QString, end);
        MainWindow window;
        OutputWidget* output = window.getOutputWidget();
        auto* edit = output->findChild<QPlainTextEdit*>("enginePlainTextEdit");
        // "\r", "\r\n" and the paragraph separator each end exactly one line, with "\r\n" counted
        // once. Two ends in a row give an empty line, and a trailing end gives a final empty line.
        output->writeEngineOutput("a" + end + "b" + end + end + "c" + end);
        waitUntilShown(output);
        QCOMPARE(edit->toPlainText(), QString("a\nb\n\nc\n"));

        output->cleanAllOutput();
        QStringList chunk;
        for (int i = 1; i <= 60000; ++i) chunk << "line " + QString::number(i);
        output->writeEngineOutput(chunk.join(end));
        output->writeEngineOutput(chunk.join(end));
        waitUntilShown(output);
        QCOMPARE(edit->blockCount(), 100001);
        QCOMPARE(edit->document()->firstBlock().next().text(), QString("line 20001"));
        QCOMPARE(edit->document()->lastBlock().text(), QString("line 60000"));
    }

    // Both children's tabs keep only their most recent output and say so at
    // their top; a chunk longer than the bound keeps its end.
    void childOutputIsBounded_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::newRow("engine") << "enginePlainTextEdit";
        QTest::newRow("viewer") << "viewerPlainTextEdit";
    }

    void childOutputIsBounded()
    {
        QFETCH(QString, tab);
        MainWindow window;
        OutputWidget* output = window.getOutputWidget();
        auto* edit = output->findChild<QPlainTextEdit*>(tab);
        auto write = [output, tab](const QString& text) {
            if (tab == "enginePlainTextEdit")
                output->writeEngineOutput(text);
            else
                output->writeViewerOutput(text);
        };
        const QString note = "[Earlier output was dropped: this tab keeps the most recent 100000 lines.]";
        const QString charactersNote =
            "[Earlier output was dropped: this tab keeps the most recent 8000000 characters.]";

        QStringList chunk;
        for (int i = 1; i <= 60000; ++i) chunk << "line " + QString::number(i);
        // 60000 lines stay under the line bound, so nothing is dropped and no note is added.
        write(chunk.join('\n'));
        waitUntilShown(output);
        QCOMPARE(edit->blockCount(), 60000);
        QCOMPARE(edit->document()->firstBlock().text(), QString("line 1"));

        write(chunk.join('\n'));
        waitUntilShown(output);
        // Together the two chunks make 120000 lines: the oldest 20000 go, and the note takes the
        // first block, giving the 100000 kept lines plus one.
        QCOMPARE(edit->blockCount(), 100001);
        QCOMPARE(edit->document()->firstBlock().text(), note);
        QCOMPARE(edit->document()->firstBlock().next().text(), QString("line 20001"));
        QCOMPARE(edit->document()->lastBlock().text(), QString("line 60000"));

        // A single chunk of 9000003 characters passes the character bound on its own. Only its end
        // is kept, shown in lines of at most 10000 characters, so the last line is 9997 sevens
        // followed by "end", and the line before it is 10000 sevens.
        const QString wide(9000000, QLatin1Char('7'));
        write(wide + "end");
        waitUntilShown(output);
        QVERIFY(edit->document()->characterCount() <= 8000000 + charactersNote.size() + 2);
        QCOMPARE(edit->document()->firstBlock().text(), charactersNote);
        // Shown in lines short enough to lay out.
        QCOMPARE(edit->document()->lastBlock().text(), QString(9997, QLatin1Char('7')) + "end");
        QCOMPARE(edit->document()->lastBlock().previous().text(), QString(10000, QLatin1Char('7')));

        // The note names the bound that dropped output last.
        write(chunk.join('\n'));
        write(chunk.join('\n'));
        waitUntilShown(output);
        QCOMPARE(edit->blockCount(), 100001);
        QCOMPARE(edit->document()->firstBlock().text(), note);

        // Cleaning everything also removes the note, so the next write appears alone.
        output->cleanAllOutput();
        write("after");
        waitUntilShown(output);
        QCOMPARE(edit->toPlainText(), QString("after"));

        // Long lines meet the character bound long before the line bound.
        QString longLines = QString(9000, QLatin1Char('5'));
        for (int i = 1; i < 500; ++i) longLines += '\n' + QString(9000, QLatin1Char('5'));
        write(longLines);
        write(longLines);
        waitUntilShown(output);
        QCOMPARE(edit->document()->firstBlock().text(), charactersNote);
        QVERIFY(edit->blockCount() < 1000);
        QVERIFY(edit->document()->characterCount() <= 8000000 + charactersNote.size() + 2);
    }

    // The message list keeps the most recent lines below one note, so that a
    // run's cost does not grow with the lines written before it.
    void messageListIsBounded()
    {
        auto window = windowWithProject();
        OutputWidget* output = window->getOutputWidget();
        const QString note = "[Earlier lines were dropped: this tab keeps the most recent 2000 lines.]";
        output->cleanAllOutput();
        flushDeletes();
        // Exactly 2000 lines fill the list without dropping any line or adding the note.
        for (int i = 1; i <= 2000; ++i) output->writeWarningMessage("Warning: " + QString::number(i));
        QCOMPARE(lineTexts(output).size(), 2000);
        QCOMPARE(lineTexts(output).first(), QString("Warning: 1"));

        for (int i = 2001; i <= 4500; ++i) output->writeWarningMessage("Warning: " + QString::number(i));
        // That makes 4501 lines in all: the oldest 2501 are dropped, leaving "Warning: 2502" to
        // "Warning: 4500" and the error, 2000 lines, with the note above them for 2001. The error
        // count is 1 because only one error line was written and it was kept.
        output->writeErrorMessage("Error: last", window->getProject()->getNeuralNetworkWidget());
        flushDeletes();
        QStringList texts = lineTexts(output);
        QCOMPARE(texts.size(), 2001);
        QCOMPARE(texts.count(note), 1);
        QCOMPARE(texts.first(), note);
        QCOMPARE(texts.at(1), QString("Warning: 2502"));
        QCOMPARE(texts.last(), QString("Error: last"));
        QCOMPARE(output->getErrorLinesNumber(), 1);

        // A kept line still links to its page.
        window->getTabWidget()->setCurrentIndex(0);
        // Tab 0 is the start page, and clicking the kept error line still switches to its neural
        // network page.
        QTest::mouseClick(lines(output).last(), Qt::LeftButton);
        QCOMPARE(window->getTabWidget()->currentWidget(),
                 static_cast<QWidget*>(window->getProject()->getNeuralNetworkWidget()));

        // Cleaning removes the note along with the lines, so the Done line written next is the
        // only one.
        output->cleanOutput();
        flushDeletes();
        QVERIFY(lines(output).isEmpty());
        output->writeDoneMessage();
        QCOMPARE(lineTexts(output), QStringList{"Done!"});
    }

    void stopKillsARunningEngine()
    {
        auto window = windowWithProject();
        TaskManagerWidget* taskManager = window->getProject()->getTaskManagerWidget();
        // The task manager is disabled first so that the check at the end shows Stop re-enables
        // it.
        taskManager->setEnabled(false);
        OutputWidget* output = window->getOutputWidget();
        output->showEngineOutput();

        QProcess* engine = window->getEngineProcess();
        // Reads its input until this test ends it.
        engine->start("/bin/cat", QStringList());
        QVERIFY(engine->waitForStarted(Waits::hangBound));
        QTest::mouseClick(stopButton(*window), Qt::LeftButton);
        // The end is handled before Stop returns: a new run never meets it.
        QCOMPARE(engine->state(), QProcess::NotRunning);
        QVERIFY(!engine->isOpen());
        QCOMPARE(engine->exitStatus(), QProcess::CrashExit);
        QCOMPARE(lineTexts(output).last(), QString("The engine process has been closed by the user."));
        QCOMPARE(outputTabs(*window)->currentIndex(), 0);
        QVERIFY(!stopButton(*window)->isEnabled());
        QVERIFY(taskManager->isEnabled());
    }

    void stopWithoutEngineOnlyEnablesTheTaskManager()
    {
        auto window = windowWithProject();
        TaskManagerWidget* taskManager = window->getProject()->getTaskManagerWidget();
        taskManager->setEnabled(false);
        OutputWidget* output = window->getOutputWidget();
        const int before = lines(output).size();
        output->showEngineOutput();
        // With no engine running, Stop only re-enables the task manager: no line is written and
        // the engine tab stays in front.
        output->stopEngine();
        QVERIFY(taskManager->isEnabled());
        QVERIFY(!stopButton(*window)->isEnabled());
        QCOMPARE(lines(output).size(), before);
        QCOMPARE(outputTabs(*window)->currentIndex(), 1);

        MainWindow empty;
        // A window with no project also accepts Stop without an engine and keeps the button
        // disabled.
        empty.getOutputWidget()->showEngineOutput();
        empty.getOutputWidget()->stopEngine();
        QVERIFY(!stopButton(empty)->isEnabled());
    }
};

QTEST_MAIN(TestOutputWidget)
#include "test_outputwidget.moc"
