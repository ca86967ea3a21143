/*
 * Drives the task manager's writeKVT and toKVT, which write the chosen component's task to the
 * project's iris.kvt task document. Tasks that need input open a modal dialog; answerModal is
 * given a callback before writeKVT, since the dialog opens inside that call. Results are checked
 * against stored .kvt files with readFixture or read back through taskElement. The tests also
 * inspect the fixture's lines and debugLines. Refusing, cancelling or failing to write is expected
 * to end the run with a std::logic_error and, in the tests that check it, leaves any earlier
 * document unchanged.
 */
#include "TaskManagerTestSupport.h"

#include "BinsNumberDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QPushButton>

namespace {

// Clicks the first button of the requested kind found in any of the dialog's button boxes, and
// does nothing when none has it. A real mouse click runs the dialog's own handling of OK, so its
// input checks run as they would for a user.
void pressButton(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>()) {
        if (QPushButton* button = box->button(which)) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
}

// Answers the bins number dialog with a value, or cancels it when the value is 0.
void answerBinsNumber(int value, QString* title = nullptr, QString* label = nullptr, QList<int>* limits = nullptr)
{
    // The callback captures by value, so the pointers are copied; what they point to must outlive
    // the writeKVT call that shows the dialog.
    answerModal([=](QWidget* modal) {
        auto* dialog = qobject_cast<BinsNumberDialog*>(modal);
        // Any other modal widget is left unanswered.
        if (!dialog) return;
        auto* spinBox = dialog->findChild<QSpinBox*>("binsNumberSpinBox");
        if (title) *title = dialog->windowTitle();
        if (label) *label = dialog->findChild<QLabel*>("binsNumberLabel")->text();
        // Limits hold value, minimum, maximum and step, read before setValue. The first entry is
        // therefore what the dialog showed, which binsNumber expects to be 10.
        if (limits) *limits = {spinBox->value(), spinBox->minimum(), spinBox->maximum(), spinBox->singleStep()};
        // A value of 0 cancels rather than answering, because 0 is below the spin box minimum of
        // 2.
        if (value == 0) {
            dialog->reject();
        } else {
            spinBox->setValue(value);
            dialog->accept();
        }
    });
}

// Ratios as entered in the dialog, in the order training, generalization, testing; they need not
// add up to anything.
struct Splitting
{
    QString method;
    double training, generalization, testing;
};

void answerSplitting(const Splitting& splitting)
{
    // Unlike answerBinsNumber, this does not check the dialog type; it assumes the splitting
    // dialog's children are present.
    answerModal([=](QWidget* dialog) {
        dialog->findChild<QComboBox*>("instancesSplittingComboBox")->setCurrentText(splitting.method);
        dialog->findChild<QDoubleSpinBox*>("trainingDoubleSpinBox")->setValue(splitting.training);
        dialog->findChild<QDoubleSpinBox*>("generalizationDoubleSpinBox")->setValue(splitting.generalization);
        dialog->findChild<QDoubleSpinBox*>("testingDoubleSpinBox")->setValue(splitting.testing);
        // Presses OK instead of calling accept, so the dialog's own validation can refuse the
        // values.
        pressButton(dialog, QDialogButtonBox::Ok);
    });
}

// Returns the first element under the document root, which is the component's task element, such
// as DataSetTask.
QDomElement taskElement(const QString& path)
{
    QDomDocument document;
    QFile file(path);
    // A missing or unparsable file yields a null element, so later comparisons fail instead of
    // crashing.
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file)) return QDomElement();
    return document.documentElement().firstChildElement();
}

} // namespace

class TestTaskManagerDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initEditorResourcesAndLog(); }
    void init() { debugLines().clear(); }

    // Tasks that open no dialog; each row names the stored document the output must match byte for
    // byte.
    void tasksWithoutParameters_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("fixture");
        QTest::newRow("data set") << "Data set" << "Report data set" << "report_data_set.kvt";
        QTest::newRow("target class distribution")
            << "Data set" << "Calculate target class distribution" << "calculate_target_class_distribution.kvt";
        QTest::newRow("neural network") << "Neural network" << "Randomize parameters" << "randomize_parameters.kvt";
        QTest::newRow("performance functional")
            << "Performance functional" << "Calculate generalization performance"
            << "calculate_generalization_performance.kvt";
        QTest::newRow("training strategy") << "Training strategy" << "Perform training" << "perform_training.kvt";
        QTest::newRow("testing analysis")
            << "Testing analysis" << "Calculate binary classification tests"
            << "calculate_binary_classification_tests.kvt";
    }
    void tasksWithoutParameters()
    {
        QFETCH(QString, component);
        QFETCH(QString, task);
        QFETCH(QString, fixture);
        // Named project because "fixture" is the column name holding the stored file.
        ProjectFixture project(Project::PatternRecognition);
        project.taskManager()->setTaskName(task);
        project.taskManager()->writeKVT(component);
        QCOMPARE(readFile(project.path("iris.kvt")), readFixture(fixture));
        // These tasks neither log lines nor write debug output.
        QVERIFY(project.lines().isEmpty());
        QVERIFY(debugLines().isEmpty());
    }

    void binsNumber_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        // The two histogram dialogs pad their label with 35 spaces; the data set dialog does not.
        const QString histogramLabel = QString(35, ' ') + "Number of histogram bins:";
        QTest::newRow("data histograms") << "Data set" << "Calculate data histograms" << "Bins number"
                                         << "Number of bins:";
        QTest::newRow("parameters histogram") << "Neural network" << "Calculate parameters histogram"
                                              << "Calculate parameters histogram" << histogramLabel;
        QTest::newRow("error data histograms") << "Testing analysis" << "Calculate error data histograms"
                                               << "Calculate error data histograms" << histogramLabel;
    }
    void binsNumber()
    {
        QFETCH(QString, component);
        QFETCH(QString, task);
        QFETCH(QString, title);
        QFETCH(QString, label);
        ProjectFixture project(Project::FunctionRegression);
        project.taskManager()->setTaskName(task);

        QString shownTitle, shownLabel;
        QList<int> limits;
        // The first write answers 10 and records what the dialog showed.
        answerBinsNumber(10, &shownTitle, &shownLabel, &limits);
        project.taskManager()->writeKVT(component);
        QCOMPARE(shownTitle, title);
        QCOMPARE(shownLabel, label);
        QCOMPARE(limits, QList<int>({10, 2, 100, 1}));
        const QDomElement element = taskElement(project.path("iris.kvt"));
        // The task element's first child is the text node holding the task name; BinsNumber is a
        // child element after it.
        QCOMPARE(element.firstChild().nodeValue(), task);
        QCOMPARE(element.firstChildElement("BinsNumber").text(), QString("10"));

        // A second write with 100, the maximum, replaces the earlier value in the document.
        answerBinsNumber(100);
        project.taskManager()->writeKVT(component);
        QCOMPARE(taskElement(project.path("iris.kvt")).firstChildElement("BinsNumber").text(), QString("100"));
    }

    // A count typed with a separator of some locale, or outside 2 to 100, is
    // no number of bins: OK keeps the dialog open with what was typed and one
    // line says why, rather than "2,5" running the task with 25 bins.
    void binsNumberTypedIsRefusedOrTaken_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");  // empty: the typed count is written
        const QString notWhole = "Bins number dialog error: Number of bins holds \"%1\". Please, type a whole number.";
        const QString outside = "Bins number dialog error: Number of bins holds \"%1\", which is outside the range 2 to 100.";
        // "2,5" under C and "2.5" under German both carry a character that is not the locale's
        // decimal point, while "1" and "0" are whole but below 2.
        QTest::newRow("comma, C") << "C" << "2,5" << notWhole.arg("2,5");
        QTest::newRow("point, German") << "de_DE" << "2.5" << notWhole.arg("2.5");
        QTest::newRow("below the range") << "C" << "1" << outside.arg("1");
        QTest::newRow("zero") << "C" << "0" << outside.arg("0");
        // A whole number under German is taken as typed and written as "25".
        QTest::newRow("whole number, German") << "de_DE" << "25" << QString();
    }
    void binsNumberTypedIsRefusedOrTaken()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QLocale::setDefault(QLocale(locale));
        ProjectFixture project(Project::FunctionRegression);
        project.taskManager()->setTaskName("Calculate data histograms");
        bool stayedOpen = false;
        QStringList linesWhileOpen;
        answerModal([&](QWidget* modal) {
            auto* spinBox = modal->findChild<QSpinBox*>("binsNumberSpinBox");
            // Selecting all and pressing Backspace empties the field, so the spin box then holds
            // only the typed text.
            spinBox->setFocus();
            spinBox->selectAll();
            QTest::keyClick(spinBox, Qt::Key_Backspace);
            QTest::keyClicks(spinBox, typed);
            pressButton(modal, QDialogButtonBox::Ok);
            // A dialog still visible after OK means OK was refused.
            stayedOpen = modal->isVisible();
            if (!stayedOpen) return;
            QCOMPARE(spinBox->text(), typed);
            // Read while the dialog is open, so the refusal line has to be logged at OK rather
            // than at Cancel.
            linesWhileOpen = project.lines();
            pressButton(modal, QDialogButtonBox::Cancel);
        });
        // "none" tells a run that did not throw apart from one that threw an empty message.
        QString thrown = "none";
        try {
            project.taskManager()->writeKVT("Data set");
        } catch (const std::logic_error& error) {
            thrown = QString::fromUtf8(error.what());
        }
        QLocale::setDefault(QLocale::c());

        // The dialog stays open exactly when a refusal is expected.
        QCOMPARE(stayedOpen, !refusal.isEmpty());
        if (refusal.isEmpty()) {
            QCOMPARE(thrown, QString("none"));
            QCOMPARE(taskElement(project.path("iris.kvt")).firstChildElement("BinsNumber").text(), typed);
            QVERIFY(project.lines().isEmpty());
        } else {
            // Cancel then ends the run, as it ends it before any typing.
            QCOMPARE(linesWhileOpen, QStringList{refusal});
            // Cancelling throws an empty message and no document is written.
            QCOMPARE(thrown, QString());
            QVERIFY(!QFile::exists(project.path("iris.kvt")));
        }
    }

    void binsNumberKnownGood()
    {
        ProjectFixture project(Project::FunctionRegression);
        project.taskManager()->setTaskName("Calculate data histograms");
        // 37 bins, compared against the stored document byte for byte.
        answerBinsNumber(37);
        project.taskManager()->writeKVT("Data set");
        QCOMPARE(readFile(project.path("iris.kvt")), readFixture("calculate_data_histograms.kvt"));
    }

    void splitInstances()
    {
        ProjectFixture project(Project::FunctionRegression);
        project.taskManager()->setTaskName("Split instances");
        // OK with the dialog's default method and ratios.
        answerModal([](QWidget* dialog) { pressButton(dialog, QDialogButtonBox::Ok); });
        project.taskManager()->writeKVT("Data set");
        QCOMPARE(readFile(project.path("iris.kvt")), readFixture("split_instances.kvt"));
        QVERIFY(project.lines().isEmpty());
    }

    void splitInstancesRatiosAsEntered_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<double>("training");
        QTest::addColumn<double>("generalization");
        QTest::addColumn<double>("testing");
        QTest::addColumn<QStringList>("texts");
        // Ratios are written as entered and are not normalised: 100, 0, 0 stays as is, and 0.5
        // three times sums to 1.5. Hundredths keep their text form, such as "12.34".
        QTest::newRow("sequential, all training") << "Sequential" << 100.0 << 0.0 << 0.0
                                                   << QStringList({"Sequential", "100", "0", "0"});
        QTest::newRow("halves") << "Random" << 0.5 << 0.5 << 0.5 << QStringList({"Random", "0.5", "0.5", "0.5"});
        QTest::newRow("hundredths") << "Random" << 0.07 << 12.34 << 0.01
                                    << QStringList({"Random", "0.07", "12.34", "0.01"});
    }
    void splitInstancesRatiosAsEntered()
    {
        QFETCH(QString, method);
        QFETCH(double, training);
        QFETCH(double, generalization);
        QFETCH(double, testing);
        QFETCH(QStringList, texts);
        ProjectFixture project(Project::FunctionRegression);
        project.taskManager()->setTaskName("Split instances");
        answerSplitting({method, training, generalization, testing});
        project.taskManager()->writeKVT("Data set");
        const QDomElement element = taskElement(project.path("iris.kvt"));
        QCOMPARE(element.firstChild().nodeValue(), QString("Split instances"));
        QStringList written;
        // firstChildElement skips the task name text node, so the loop sees only the parameter
        // elements, in document order.
        for (QDomElement parameter = element.firstChildElement(); !parameter.isNull();
             parameter = parameter.nextSiblingElement())
            written.append(parameter.tagName() + "=" + parameter.text());
        QCOMPARE(written, QStringList({"InstancesSplittingMethod=" + texts.at(0),
                                       "TrainingInstancesRatio=" + texts.at(1),
                                       "GeneralizationInstancesRatio=" + texts.at(2),
                                       "TestingInstancesRatio=" + texts.at(3)}));
    }

    // A comma typed into a ratio is neither dropped nor read as a group
    // separator (which gave 5): it stays in view and stops the run.
    void splitInstancesCommaIsRefused()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ProjectFixture project(Project::FunctionRegression);
        project.taskManager()->setTaskName("Split instances");
        QString shown;
        bool stayedOpen = false;
        answerModal([&](QWidget* dialog) {
            auto* training = dialog->findChild<QDoubleSpinBox*>("trainingDoubleSpinBox");
            training->setFocus();
            training->selectAll();
            // No Backspace here: the keys replace the selected text.
            QTest::keyClicks(training, "0,5");
            pressButton(dialog, QDialogButtonBox::Ok);
            // Read after the refused OK, showing that the comma was neither dropped nor
            // reformatted.
            shown = training->text();
            stayedOpen = dialog->isVisible();
            pressButton(dialog, QDialogButtonBox::Cancel);
        });
        const QString thrown = thrownBy([&project] { project.taskManager()->writeKVT("Data set"); });
        QLocale::setDefault(QLocale::c());
        const QString line = "Instances splitting dialog error: Training instances ratio holds \"0,5\". "
                             "Please, use a point as decimal separator.";
        // OK is refused with the line and the dialog keeps what was typed; Cancel then ends the run.
        QCOMPARE(shown, QString("0,5"));
        QVERIFY(stayedOpen);
        QCOMPARE(thrown, QString());
        QCOMPARE(project.lines(), QStringList{line});
        QVERIFY(!QFile::exists(project.path("iris.kvt")));
    }

    void splitInstancesAllZero()
    {
        ProjectFixture project(Project::FunctionRegression);
        project.taskManager()->setTaskName("Split instances");
        // All ratios zero; the OK pressed by this answer is refused.
        answerSplitting({"Random", 0, 0, 0});
        bool stayedOpen = false;
        // This second callback finds the dialog still showing after the refused OK and cancels it.
        answerModal([&](QWidget* dialog) {
            stayedOpen = dialog->isVisible();
            pressButton(dialog, QDialogButtonBox::Cancel);
        });
        QCOMPARE(thrownBy([&project] { project.taskManager()->writeKVT("Data set"); }), QString());
        QVERIFY(stayedOpen);
        QCOMPARE(project.lines(), QStringList{"Instances splitting dialog error: all training, generalization "
                                              "and instances ratios are zero."});
        QVERIFY(!QFile::exists(project.path("iris.kvt")));
    }

    // Every row is a task whose run opens a dialog before anything is written.
    void cancelledDialogLeavesTheDocument_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("task");
        QTest::newRow("bins number") << "Data set" << "Calculate data histograms";
        QTest::newRow("instances splitting") << "Data set" << "Split instances";
        QTest::newRow("inputs") << "Neural network" << "Calculate outputs";
        QTest::newRow("jacobian inputs") << "Neural network" << "Calculate Jacobian";
        QTest::newRow("directional input") << "Neural network" << "Plot directional output";
        QTest::newRow("input data file") << "Neural network" << "Calculate output data";
        QTest::newRow("error data bins") << "Testing analysis" << "Calculate error data histograms";
    }
    void cancelledDialogLeavesTheDocument()
    {
        QFETCH(QString, component);
        QFETCH(QString, task);
        ProjectFixture project(Project::FunctionRegression);
        TaskManagerWidget* taskManager = project.taskManager();
        // A document is written first, so the test can show that the cancelled run leaves it
        // unchanged.
        taskManager->setTaskName("Report data set");
        taskManager->writeKVT("Data set");
        const QByteArray before = readFile(project.path("iris.kvt"));

        taskManager->setTaskName(task);
        answerModal([](QWidget* dialog) {
            // Rejects any QDialog; a modal that is not a QDialog is left alone.
            if (auto* plain = qobject_cast<QDialog*>(dialog)) plain->reject();
        });
        try {
            taskManager->writeKVT(component);
            // Reached only if writeKVT returned, which a cancelled dialog must not allow.
            QFAIL("a cancelled dialog must end the run");
        } catch (const std::logic_error& error) {
            // A cancel ends the run with an empty message, unlike the check failures, which carry
            // text.
            QCOMPARE(QString(error.what()), QString());
        }
        // Compared byte for byte with the document written before the cancelled run.
        QCOMPARE(readFile(project.path("iris.kvt")), before);
        QVERIFY(project.lines().isEmpty());
    }

    void onlyTheLastTaskStays()
    {
        ProjectFixture project(Project::FunctionRegression);
        TaskManagerWidget* taskManager = project.taskManager();
        taskManager->setTaskName("Split instances");
        answerModal([](QWidget* dialog) { pressButton(dialog, QDialogButtonBox::Ok); });
        taskManager->writeKVT("Data set");
        taskManager->setTaskName("Report data set");
        taskManager->writeKVT("Data set");
        // The second write replaces the file, so only the report task remains and it matches the
        // stored report document.
        QCOMPARE(readFile(project.path("iris.kvt")), readFixture("report_data_set.kvt"));
    }

    void unknownTaskNameLeavesAnEmptyTaskElement_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("writer");
        // Names that differ in case, end in a space, or belong to another component are each
        // unknown to that component's writer.
        QTest::newRow("case differs") << "Data set" << "report data set" << "DataSetTask" << "dataSetTaskToXML";
        QTest::newRow("neural network") << "Neural network" << "Report data set" << "NeuralNetworkTask"
                                        << "neuralNetworkTaskToXML";
        QTest::newRow("performance functional") << "Performance functional" << "Perform training"
                                                << "PerformanceFunctionalTask"
                                                << "performanceFunctionalTaskToXML";
        QTest::newRow("training strategy") << "Training strategy" << "Perform Training" << "TrainingStrategyTask"
                                           << "trainingStrategyTaskToXML";
        QTest::newRow("testing analysis") << "Testing analysis" << "Calculate error data " << "TestingAnalysisTask"
                                          << "testingAnalysisTaskToXML";
    }
    void unknownTaskNameLeavesAnEmptyTaskElement()
    {
        QFETCH(QString, component);
        QFETCH(QString, task);
        QFETCH(QString, element);
        QFETCH(QString, writer);
        ProjectFixture project(Project::FunctionRegression);
        project.taskManager()->setTaskName(task);
        project.taskManager()->writeKVT(component);
        // The root and the empty component element are still written, with no task inside.
        QCOMPARE(QString::fromUtf8(readFile(project.path("iris.kvt"))),
                 "<KyvernDesignerTasks>\n <" + element + "/>\n</KyvernDesignerTasks>\n");
        // Exactly one debug line names the writer function and the rejected task name.
        QCOMPARE(debugLines(), QStringList{"Error: QDomDocument TaskManagerWidget::" + writer +
                                           "(const QString&)\nUnknown task name: " + task});
    }

    void unknownComponentGivesAnEmptyDocument()
    {
        ProjectFixture project(Project::FunctionRegression);
        project.taskManager()->setTaskName("Report data set");
        // Lowercase "data set" is not a known component: toKVT returns a null document and reports
        // the error only through debugLines.
        QVERIFY(project.taskManager()->toKVT("data set").isNull());
        QCOMPARE(debugLines(),
                 QStringList{"Error: QDomDocument TaskManagerWidget::toXML(const QString&, const QString&) const\n"
                             "Unknown component name: data set"});
    }

    void unwritableDocumentEndsTheRun()
    {
        ProjectFixture project(Project::FunctionRegression);
        // The location points at a folder that is never created, so opening iris.kvt there fails.
        const QString missingFolder = project.path("missing");
        project.project->setLocation(QDir(missingFolder));
        project.taskManager()->setTaskName("Report data set");
        // The message ends with the system's error text for a missing directory.
        const QString message = "Error: Cannot write tasks file " + missingFolder + "/iris.kvt to disc. No such file or directory.";
        try {
            project.taskManager()->writeKVT("Data set");
            QFAIL("a task document that cannot be written must end the run");
        } catch (const std::logic_error& error) {
            QCOMPARE(QString(error.what()), message);
        }
        // The same text appears both as the thrown message and as the fixture's single line, while
        // the debug line carries the open failure with the writer's signature.
        QCOMPARE(project.lines(), QStringList{message});
        QCOMPARE(debugLines(), QStringList{"Error: void TaskManagerWidget::writeKVT(const QString&, const QString&)\n"
                                           "Failed to open file for writing: No such file or directory"});
    }
};

QTEST_MAIN(TestTaskManagerDocument)
#include "test_taskmanager_document.moc"
