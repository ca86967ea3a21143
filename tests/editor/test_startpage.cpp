/*
 * Drives a real main window and checks the start page's entries through the object names of their
 * buttons. HOME points at a temporary folder, and the program folder points at the build's binary
 * folder. Each test function and data row gets a fresh window in init. cleanup shuts the help
 * process, destroys the window and clears the program folder, in that order. Tutorial links are
 * checked by polling what the help process writes to standard output, collected in
 * assistantOutput. Session links are checked by answering the dialog they open through
 * ModalAnswers.
 */
#include "ModalAnswers.h"

#include "MainWindow.h"
#include "OutputWidget.h"
#include "ProgramFolder.h"
#include "StartPageWidget.h"

#include <QtTest>

#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

// Registers the editor's compiled resource bundle so icons the window loads can be found;
// Q_INIT_RESOURCE cannot be used inside a namespace, hence the free function at file scope.
static void initEditorResources()
{
    Q_INIT_RESOURCE(editor);
}

// The start page's links: every entry's two buttons, the tutorial pages sent
// to the help program, and the page's place among the tabs.
class TestStartPage : public QObject
{
    Q_OBJECT

private:
    // Serves as HOME for the whole run, so anything the program reads or writes under the home
    // folder stays in a folder removed when the test object is destroyed.
    QTemporaryDir home;
    // Never receives files; it is used as a program folder in which no help program can be found.
    QTemporaryDir emptyFolder;
    // Owned here so cleanup can destroy it before the program folder is reset; init replaces it
    // for every test function and data row.
    std::unique_ptr<MainWindow> window;
    StartPageWidget* page = nullptr;
    // Accumulates every byte read from the help process during one test and is cleared only in
    // init, so a later wait also matches lines that arrived for an earlier click.
    QByteArray assistantOutput;

    QPushButton* button(const QString& name) const
    {
        // Searches all descendants of the page by object name; on a miss it logs the name and
        // returns null, so the log shows which button a later check lacked.
        auto* found = page->findChild<QPushButton*>(name);
        if (!found) qWarning() << "no button" << name;
        return found;
    }

    // Lines the help program stand-in echoed for the page commands it got.
    bool waitForAssistantLine(const QByteArray& line)
    {
        QProcess* assistant = window->getAssistantProcess();
        QElapsedTimer timer;
        timer.start();
        // Polls in steps of at most 100 ms for up to 15 seconds; returns false only when the line
        // never arrived, and callers print the collected output on failure.
        while (!assistantOutput.contains(line) && timer.elapsed() < 15000) {
            // Whether this returns on data or on timeout, the next read takes whatever is
            // buffered, so nothing is lost between iterations.
            assistant->waitForReadyRead(100);
            assistantOutput += assistant->readAllStandardOutput();
        }
        return assistantOutput.contains(line);
    }

    QStringList outputLines() const
    {
        QStringList lines;
        // Reads messages in the output widget as the texts of its push buttons; buttons without
        // text are skipped, so an empty list means no message was shown.
        for (QPushButton* line : window->getOutputWidget()->findChildren<QPushButton*>()) {
            if (!line->text().isEmpty()) lines << line->text();
        }
        return lines;
    }

private slots:
    void initTestCase()
    {
        initEditorResources();
        QVERIFY(home.isValid());
        // Set before any window exists, since init builds the first window only after this.
        qputenv("HOME", home.path().toUtf8());
    }

    void init()
    {
        // Must precede the window's construction so the window finds the help program in the
        // build's binary folder.
        setProgramFolder(KYVERN_BIN_DIR);
        assistantOutput.clear();
        window = std::make_unique<MainWindow>();
        page = window->getStartPageWidget();
        // A missing start page aborts only this test function or row.
        QVERIFY(page);
    }

    void cleanup()
    {
        QProcess* assistant = window->getAssistantProcess();
        // The process is closed while the window that owns it still exists; QProcess::close also
        // kills a running process, so no help program outlives its test.
        if (assistant->isOpen()) assistant->close();
        window.reset();
        // Reset after the window is gone so a test that changes the folder cannot affect the next
        // one.
        setProgramFolder(QString());
    }

    void entriesArePairsOfButtons_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("imageSize");
        QTest::addColumn<QString>("toolTip");

        // Session and example entries use 48 by 48 icons and tutorial entries 75 by 60 pictures;
        // only the six example rows expect a tooltip, the rest expect an empty one.
        const QSize icon(48, 48);
        const QSize picture(75, 60);
        QTest::newRow("new project") << "newProjectPushButton" << "newProjectLabelPushButton"
                                     << "New project" << icon << "";
        QTest::newRow("open project") << "openProjectPushButton" << "openProjectLabelPushButton"
                                      << "Open project" << icon << "";
        QTest::newRow("introduction") << "introductionPushButton" << "introductionLabelPushButton"
                                      << "Introduction to neural networks" << picture << "";
        QTest::newRow("applications") << "applicationsPushButton" << "applicationsLabelPushButton"
                                      << "Applications of neural networks" << picture << "";
        QTest::newRow("getting started")
            << "gettingStartedPushButton" << "gettingStartedLabelPushButton"
            << "Getting started with Kyvern Designer" << picture << "";
        QTest::newRow("task reference") << "taskReferencePushButton" << "taskReferenceLabelPushButton"
                                        << "Tasks reference" << picture << "";
        QTest::newRow("simple function regression")
            << "simpleFunctionRegressionPushButton" << "simpleFunctionRegressionLabelPushButton"
            << "Simple function regression" << icon
            << "Academic example which illustrates the function regression learning task.";
        QTest::newRow("simple pattern recognition")
            << "simplePatternRecognitionPushButton" << "simplePatternRecognitionLabelPushButton"
            << "Simple pattern recognition" << icon
            << "Academic example which illustrates the pattern recognition learning task.";
        QTest::newRow("yacht hydrodynamics")
            << "yachtHydrodynamicsPushButton" << "yachtHydrodynamicsLabelPushButton"
            << "Yacht hydrodynamics modeling" << icon
            << "Predict the hydroynamic performance of sailing yachts, from dimensions and velocity.";
        QTest::newRow("iris flowers")
            << "irisFlowersPushButton" << "irisFlowersLabelPushButton" << "Iris flowers classification"
            << icon
            << "Classify iris plants among three species (setosa, versicolour or virginica), "
               "according to lengths and widths of sepals and petals.";
        QTest::newRow("airfoil self noise")
            << "airfoilSelfNoisePushButton" << "airfoilSelfNoiseLabelPushButton"
            << "Airfoil self noise prediction" << icon
            << "Predict the noise generated by an airfoil, from dimensions, speed and angle of attack.";
        QTest::newRow("breast cancer")
            << "breastCancerPushButton" << "breastCancerLabelPushButton" << "Breast cancer diagnosis"
            << icon << "Diagnose the presence of breast cancer, from digitized images of cell nuclei.";
    }

    void entriesArePairsOfButtons()
    {
        QFETCH(QString, image);
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(QSize, imageSize);
        QFETCH(QString, toolTip);

        // Each entry is a picture button plus a separate text button, both looked up by name from
        // the row.
        QPushButton* imageButton = button(image);
        QPushButton* labelButton = button(label);
        QVERIFY(imageButton && labelButton);

        QCOMPARE(labelButton->text(), text);
        QVERIFY(imageButton->text().isEmpty());
        // Equal minimum, maximum and icon sizes mean a fixed button its picture fills exactly,
        // e.g. 75 by 60 for the introduction row.
        QCOMPARE(imageButton->minimumSize(), imageSize);
        QCOMPARE(imageButton->maximumSize(), imageSize);
        QCOMPARE(imageButton->iconSize(), imageSize);
        QVERIFY(!imageButton->icon().isNull());
        // Text buttons are fixed at 48 pixels high whatever the picture size of their entry.
        QCOMPARE(labelButton->minimumHeight(), 48);
        QCOMPARE(labelButton->maximumHeight(), 48);
        // Both buttons of an entry must look and behave alike: hand cursor, the same tooltip, and
        // plain push-button behaviour.
        for (QPushButton* entry : {imageButton, labelButton}) {
            QCOMPARE(entry->cursor().shape(), Qt::PointingHandCursor);
            QCOMPARE(entry->toolTip(), toolTip);
            QVERIFY(!entry->isDefault() && !entry->isCheckable() && !entry->isFlat());
        }
    }

    // Both buttons of a session entry run the window's own command, which
    // opens its dialog; cancelling it leaves the editor without a project.
    void sessionLinkRunsTheCommand_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("dialogTitle");
        QTest::newRow("new project image") << "newProjectPushButton" << "New project";
        QTest::newRow("new project text") << "newProjectLabelPushButton" << "New project";
        QTest::newRow("open project image") << "openProjectPushButton" << "Open project";
        QTest::newRow("open project text") << "openProjectLabelPushButton" << "Open project";
    }

    void sessionLinkRunsTheCommand()
    {
        QFETCH(QString, buttonName);
        QFETCH(QString, dialogTitle);

        QString shownTitle;
        ModalAnswers answers;
        // Records the title of the modal dialog the click opens and cancels it, so the click
        // returns with the dialog handled.
        answers.handle([&](QWidget* dialog) {
            shownTitle = dialog->windowTitle();
            qobject_cast<QDialog*>(dialog)->reject();
        });
        QTest::mouseClick(button(buttonName), Qt::LeftButton);

        // No handler left pending means the dialog was shown and answered; an empty unexpected
        // list means no other modal window appeared.
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(shownTitle, dialogTitle);
        QVERIFY(answers.unexpected.isEmpty());
        // Cancelling must leave no project and keep the start page as the first tab.
        QVERIFY(!window->getProject());
        QCOMPARE(window->getTabWidget()->widget(0), page);
    }

    void tutorialLinkShowsItsPage_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QByteArray>("echo");

        // Each tutorial entry maps to the page name its command must carry.
        const QList<QPair<QString, QByteArray>> entries = {
            {"introduction", "introduction_to_neural_networks.html"},
            {"applications", "applications_of_neural_networks.html"},
            {"gettingStarted", "getting_started_with_kyvern_designer.html"},
            {"taskReference", "tasks_reference.html"},
        };
        for (const auto& entry : entries) {
            // Both buttons of an entry get a row, e.g. introductionPushButton and
            // introductionLabelPushButton, each expecting "setSource
            // ./introduction_to_neural_networks.html" plus a newline.
            for (const QString& kind : {"PushButton", "LabelPushButton"}) {
                const QString name = entry.first + kind;
                QTest::newRow(qPrintable(name)) << name << ("setSource ./" + entry.second + "\n");
            }
        }
    }

    void tutorialLinkShowsItsPage()
    {
        QFETCH(QString, buttonName);
        QFETCH(QByteArray, echo);

        QTest::mouseClick(button(buttonName), Qt::LeftButton);
        // The process must already be Running when the click returns, before any output is
        // awaited.
        QCOMPARE(window->getAssistantProcess()->state(), QProcess::Running);
        QVERIFY2(waitForAssistantLine(echo), assistantOutput.constData());
        // The help program runs in remote control mode, in which commands such as setSource arrive
        // on its standard input.
        QCOMPARE(window->getAssistantProcess()->arguments(),
                 QStringList({"-collectionFile", "kyvernassistant.qhc", "-enableRemoteControl"}));
        // A successful link shows no message in the output widget.
        QVERIFY(outputLines().isEmpty());
    }

    void runningHelpProgramIsReused()
    {
        QProcess* assistant = window->getAssistantProcess();
        QTest::mouseClick(button("introductionLabelPushButton"), Qt::LeftButton);
        QVERIFY(waitForAssistantLine("introduction_to_neural_networks.html"));
        // Taken only after the first page is confirmed, so the process has surely started.
        const qint64 firstProcess = assistant->processId();

        QTest::mouseClick(button("taskReferencePushButton"), Qt::LeftButton);
        QVERIFY(waitForAssistantLine("tasks_reference.html"));
        // The second link must reuse the same process, not start another.
        QCOMPARE(assistant->processId(), firstProcess);
        QCOMPARE(assistant->state(), QProcess::Running);
    }

    void closedHelpProgramIsStartedAgain()
    {
        QProcess* assistant = window->getAssistantProcess();
        QTest::mouseClick(button("applicationsPushButton"), Qt::LeftButton);
        QVERIFY(waitForAssistantLine("applications_of_neural_networks.html"));
        // The process is killed abruptly, so the window itself must notice it is gone and start it
        // again on the next click.
        assistant->kill();
        QVERIFY(assistant->waitForFinished(5000));

        QTest::mouseClick(button("gettingStartedPushButton"), Qt::LeftButton);
        // Running right after the click shows the same QProcess object was restarted.
        QCOMPARE(assistant->state(), QProcess::Running);
        QVERIFY(waitForAssistantLine("getting_started_with_kyvern_designer.html"));
    }

    void pageCommandIsWrittenExactly()
    {
        QProcess* assistant = window->getAssistantProcess();
        qint64 written = 0;
        // Sums every bytesWritten signal, since one write may be reported in several parts.
        connect(assistant, &QProcess::bytesWritten, this, [&](qint64 count) { written += count; });
        QTest::mouseClick(button("taskReferenceLabelPushButton"), Qt::LeftButton);
        // QTRY_COMPARE keeps the event loop running until the count matches or its timeout passes.
        QTRY_COMPARE(written, qint64(34));
        QVERIFY(waitForAssistantLine("setSource ./tasks_reference.html\n"));
        // Nothing beyond the one command reaches the help program.
        QTest::qWait(100);
        QCOMPARE(written, qint64(34));
    }

    void missingHelpProgramChangesNothing()
    {
        // Changed after the window was built, so the help program is looked for at click time; an
        // empty folder leaves nothing to start.
        setProgramFolder(emptyFolder.path());
        QTabWidget* tabs = window->getTabWidget();
        const int tabCount = tabs->count();

        QTest::mouseClick(button("gettingStartedLabelPushButton"), Qt::LeftButton);

        // Without a help program the click must leave the process not running, show no message and
        // open no tab or project.
        QCOMPARE(window->getAssistantProcess()->state(), QProcess::NotRunning);
        QVERIFY(outputLines().isEmpty());
        QCOMPARE(tabs->count(), tabCount);
        QVERIFY(!window->getProject());
    }

    void hiddenPageComesBackAtTheFront()
    {
        QTabWidget* tabs = window->getTabWidget();
        QCOMPARE(tabs->widget(0), page);
        QCOMPARE(tabs->tabText(0), QString("Start page"));

        // Hiding takes the page out of the tabs without deleting it; the window still returns the
        // same widget.
        window->setStartPage(false);
        QCOMPARE(tabs->indexOf(page), -1);
        QCOMPARE(window->getStartPageWidget(), page);

        // Showing it again puts it back at index 0 with its title.
        window->setStartPage(true);
        QCOMPARE(tabs->widget(0), page);
        QCOMPARE(tabs->tabText(0), QString("Start page"));
        // A child button still reads correctly, so the page and its children survived being
        // hidden.
        QCOMPARE(button("breastCancerLabelPushButton")->text(), QString("Breast cancer diagnosis"));
    }
};

QTEST_MAIN(TestStartPage)
#include "test_startpage.moc"
