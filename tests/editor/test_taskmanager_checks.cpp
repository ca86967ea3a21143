/*
 * Exercises the task manager's checkTask through ProjectFixture. Each test builds a project for
 * one learning task and usually loads data with loadData. It then changes one widget setting, runs
 * check, and compares the thrown text with the lines the fixture gained during that check. A
 * passing check returns an empty string and, in these tests, adds no line; a failing one is
 * expected to add its own message as the single new line, while a warning adds lines without
 * throwing. The _data methods declare columns and rows that the matching test methods read back
 * with QFETCH.
 */
#include "TaskManagerRunSupport.h"

#include "PerformanceFunctionalWidget.h"
#include "TrainingStrategyWidget.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

namespace {

// The thrown text of a check, empty when it passes.
QString check(ProjectFixture& fixture, const QString& component, const QString& task)
{
    // checkTask takes only the component, so the task name must be set first; it decides which
    // checks run for that component.
    fixture.taskManager()->setTaskName(task);
    // Only std::logic_error is caught here, so any other exception leaves the test function and
    // fails it.
    try {
        fixture.taskManager()->checkTask(component);
    } catch (const std::logic_error& error) {
        return QString::fromUtf8(error.what());
    }
    // Reached only when checkTask returned normally, which the tests read as a passing check.
    return QString();
}

// Rebuilds the multilayer section on the default architecture for argument 1, with the given
// activation functions; the rows below pass two names, and the error names the earliest
// non-derivable one.
void setActivationFunctions(ProjectFixture& fixture, const QStringList& functions)
{
    NeuralNetworkWidget* neuralNetwork = fixture.project->getNeuralNetworkWidget();
    neuralNetwork->setMultilayerSection(neuralNetwork->getDefaultArchitecture(1), functions);
}

} // namespace

class TestTaskManagerChecks : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests; init below runs before every test function and every data row.
    void initTestCase() { initEditorResourcesAndLog(); }
    // Clearing here keeps a row from seeing debug lines left by the row before it.
    void init() { debugLines().clear(); }

    // Five regression rows, one per component, plus two pattern recognition rows for the Jacobian
    // and the confusion tasks.
    void everyTaskPassesOnAFreshProject_data()
    {
        QTest::addColumn<int>("learningTask");
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("task");
        const QList<QPair<QString, QString>> regression = {
            {"Data set", "Split instances"}, {"Neural network", "Calculate Jacobian"},
            {"Performance functional", "Calculate gradient"}, {"Training strategy", "Perform training"},
            {"Testing analysis", "Calculate error data"}};
        for (const auto& task : regression)
            QTest::newRow(qPrintable("regression " + task.second)) << int(Project::FunctionRegression) << task.first
                                                                  << task.second;
        QTest::newRow("pattern recognition, Jacobian") << int(Project::PatternRecognition) << "Neural network"
                                                       << "Calculate Jacobian";
        QTest::newRow("pattern recognition, confusion") << int(Project::PatternRecognition) << "Testing analysis"
                                                        << "Calculate confusion";
    }
    void everyTaskPassesOnAFreshProject()
    {
        QFETCH(int, learningTask);
        QFETCH(QString, component);
        QFETCH(QString, task);
        ProjectFixture fixture(static_cast<Project::LearningTask>(learningTask));
        QVERIFY(loadData(fixture));
        // Counted after loading, so the lines loadData itself adds are not taken for output of the
        // check.
        const int linesBefore = fixture.lines().size();
        QCOMPARE(check(fixture, component, task), QString());
        // A passing check must also log nothing.
        QCOMPARE(fixture.lines().size(), linesBefore);
    }

    // No loadData call: the missing data file is reported before any component-specific check, and
    // it is the only line logged.
    void missingDataFileStopsAtTheFirstCheck()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        const QString text = "Calculate error data error: Data file has not been selected.";
        QCOMPARE(check(fixture, "Testing analysis", "Calculate error data"), text);
        QCOMPARE(fixture.lines(), QStringList{text});
    }

    void activationFunctions_data()
    {
        QTest::addColumn<QStringList>("functions");
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("error");
        // The derivative checks for the neural network and the performance functional write a
        // lowercase "the", while the training strategy writes "The"; the rows pin both spellings
        // exactly.
        const QString lowerThreshold = "Perform training error: the threshold activation function is not derivable.";
        const QString lowerSymmetric =
            "Perform training error: the SymmetricThreshold activation function is not derivable.";
        const QString upperThreshold = "Perform training error: The threshold activation function is not derivable.";
        const QString upperSymmetric =
            "Perform training error: The SymmetricThreshold activation function is not derivable.";
        const QStringList threshold = {"Threshold", "Linear"};

        // Computing outputs needs no derivatives, so a threshold layer passes here.
        QTest::newRow("outputs ignore them") << threshold << "Neural network" << "Calculate outputs" << "";
        QTest::newRow("jacobian") << threshold << "Neural network" << "Calculate Jacobian" << lowerThreshold;
        // With two non-derivable layers the message names the first one, SymmetricThreshold.
        QTest::newRow("layers in order") << QStringList{"SymmetricThreshold", "Threshold"} << "Neural network"
                                         << "Calculate Jacobian" << lowerSymmetric;
        // The non-derivable function is in the second layer, so later layers are checked too.
        QTest::newRow("gradient") << QStringList{"Linear", "SymmetricThreshold"} << "Performance functional"
                                  << "Calculate gradient" << lowerSymmetric;
        QTest::newRow("performance ignores them") << threshold << "Performance functional"
                                                  << "Calculate performance" << "";
        QTest::newRow("training") << QStringList{"HyperbolicTangent", "Threshold"} << "Training strategy"
                                  << "Perform training" << upperThreshold;
        QTest::newRow("training, symmetric") << QStringList{"SymmetricThreshold", "Linear"} << "Training strategy"
                                             << "Perform training" << upperSymmetric;
        // Only "Perform training" in the training strategy looks at derivability; its report
        // passes.
        QTest::newRow("training report ignores them") << threshold << "Training strategy"
                                                      << "Report training strategy" << "";
        QTest::newRow("testing ignores them") << threshold << "Testing analysis" << "Calculate error data" << "";
        QTest::newRow("differentiable") << QStringList{"Logistic", "Linear"} << "Training strategy"
                                        << "Perform training" << "";
    }
    void activationFunctions()
    {
        QFETCH(QStringList, functions);
        QFETCH(QString, component);
        QFETCH(QString, task);
        QFETCH(QString, error);
        ProjectFixture fixture(Project::FunctionRegression);
        QVERIFY(loadData(fixture));
        setActivationFunctions(fixture, functions);
        const int linesBefore = fixture.lines().size();
        QCOMPARE(check(fixture, component, task), error);
        // mid(linesBefore) keeps only the lines this check added, so a failure must add exactly
        // the thrown message and nothing more.
        if (error.isEmpty()) {
            QCOMPARE(fixture.lines().size(), linesBefore);
        } else {
            QCOMPARE(fixture.lines().mid(linesBefore), QStringList{error});
        }
    }

    void competitiveMethodIsNotDerivable()
    {
        ProjectFixture fixture(Project::PatternRecognition);
        QVERIFY(loadData(fixture));
        variableUseComboBox(fixture, 2)->setCurrentText("Target");
        NeuralNetworkWidget* neuralNetwork = fixture.project->getNeuralNetworkWidget();
        QCOMPARE(neuralNetwork->getOutputsNumber(), 2u);
        neuralNetwork->setProbabilisticSection("Competitive");

        // The Competitive method fails only the neural network Jacobian check; the gradient and
        // training checks below still pass with it set.
        QCOMPARE(check(fixture, "Neural network", "Calculate Jacobian"),
                 QString("Error: the 'Competitive' probabilistic method is not derivable."));
        QCOMPARE(check(fixture, "Performance functional", "Calculate gradient"), QString());
        QCOMPARE(check(fixture, "Training strategy", "Perform training"), QString());
    }

    void competitiveMethodWithOneOutput()
    {
        ProjectFixture fixture(Project::PatternRecognition);
        QVERIFY(loadData(fixture));
        // The variable uses are left as loaded, so this project takes the one-output branch named
        // in the message.
        fixture.project->getNeuralNetworkWidget()->setProbabilisticSection("Competitive");
        QCOMPARE(check(fixture, "Testing analysis", "Calculate confusion"),
                 QString("Calculate confusion error: Competitive probabilistic method does not work when the "
                         "number of outputs is one."));
    }

    void warningsLetTheRunGoOn()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        QByteArray constantInputs;
        // Builds ten rows such as "1 2 3 6" for i = 3, so columns 1 and 2 are constant and their
        // minimum equals their maximum.
        for (int i = 0; i < 10; ++i) constantInputs += "1 2 " + QByteArray::number(i) + " " + QByteArray::number(i * 2) + "\n";
        QVERIFY(loadData(fixture, constantInputs));
        const int linesBefore = fixture.lines().size();
        // Warnings do not throw: the check returns an empty string yet logs one warning line per
        // constant input.
        QCOMPARE(check(fixture, "Testing analysis", "Calculate error data"), QString());
        QCOMPARE(fixture.lines().mid(linesBefore),
                 QStringList({"Calculate error data warning: Minimum of input variable 1 is equal than its maximum.",
                              "Calculate error data warning: Minimum of input variable 2 is equal than its maximum."}));
    }

    // An odd size ends a run that uses the population, and only such a run.
    void oddPopulationSizeEndsTheRun()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        QVERIFY(loadData(fixture));
        TrainingStrategyWidget* trainingStrategy = fixture.project->getTrainingStrategyWidget();
        // The odd size stays set for both checks below; only the selected initialization row
        // changes between them.
        trainingStrategy->findChild<QSpinBox*>("eaPopulationSizeSB")->setValue(5);
        int linesBefore = fixture.lines().size();
        QCOMPARE(check(fixture, "Training strategy", "Perform training"), QString());
        QCOMPARE(fixture.lines().mid(linesBefore), QStringList());

        // Row 2 of the initialization list is taken as a choice whose run uses the population, so
        // the same size now makes the check throw.
        trainingStrategy->findChild<QListWidget*>("initTrainingListWidget")->setCurrentRow(2);
        linesBefore = fixture.lines().size();
        QCOMPARE(check(fixture, "Training strategy", "Perform training"), QString("The value of population size cannot be odd"));
        QCOMPARE(fixture.lines().mid(linesBefore), QStringList{"The value of population size cannot be odd"});
    }

    void everyAlgorithmPageIsChecked()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        QVERIFY(loadData(fixture));
        TrainingStrategyWidget* trainingStrategy = fixture.project->getTrainingStrategyWidget();
        // The main page is quasi-Newton, yet the gradient descent page is checked as well.
        QCOMPARE(trainingStrategy->getMainPage(), QString("QUASI_NEWTON_METHOD"));
        // 0.1 is above the allowed upper bound of 1.0e-3, so this field alone makes the training
        // check fail.
        trainingStrategy->findChild<QLineEdit*>("gdTrainingRateToleranceLineEdit")->setText("0.1");
        QCOMPARE(check(fixture, "Training strategy", "Perform training"),
                 QString("Perform training error: the gradient descent training rate tolerance must be comprised "
                         "between 1.0e-12 and 1.0e-3."));
        // A data set task does not look at the training strategy.
        QCOMPARE(check(fixture, "Data set", "Report data set"), QString());
    }

    void objectiveOrRegularizationNeededForTheReport()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        QVERIFY(loadData(fixture));
        PerformanceFunctionalWidget* performanceFunctional = fixture.project->getPerformanceFunctionalWidget();
        // Row 0 in both lists selects the "none" pages, which the two comparisons below confirm
        // before the checks run.
        performanceFunctional->findChild<QListWidget*>("objectiveListWidget")->setCurrentRow(0);
        performanceFunctional->findChild<QListWidget*>("regularizationListWidget")->setCurrentRow(0);
        QCOMPARE(performanceFunctional->getObjectivePage(), QString("NO_OBJECTIVE"));
        QCOMPARE(performanceFunctional->getRegularizationPage(), QString("NO_REGULARIZATION"));

        QCOMPARE(check(fixture, "Performance functional", "Report performance functional"),
                 QString("Report performance functional error: Neither objective nor regularization terms have "
                         "been selected."));
        // Calculating performance passes with no terms selected; only the report demands at least
        // one.
        QCOMPARE(check(fixture, "Performance functional", "Calculate performance"), QString());
    }

    void testingAnalysisNeedsTestingInstances()
    {
        ProjectFixture fixture(Project::PatternRecognition);
        QVERIFY(loadData(fixture));
        DataSetWidget* dataSet = fixture.project->getDataSetWidget();
        // Every instance marked Testing is switched to Training, which leaves zero testing
        // instances (asserted below).
        for (unsigned instance = 0; instance < dataSet->getInstancesNumber(); ++instance) {
            QComboBox* use = instanceUseComboBox(fixture, static_cast<int>(instance));
            if (use->currentText() == "Testing") use->setCurrentText("Training");
        }
        QCOMPARE(dataSet->getTestingInstancesNumber(), 0u);
        const int linesBefore = fixture.lines().size();
        const QString text = "Testing analysis task error: The number of testing instaces cannot be zero.";
        QCOMPARE(check(fixture, "Testing analysis", "Calculate confusion"), text);
        QCOMPARE(fixture.lines().mid(linesBefore), QStringList{text});
        // The training check does not need testing instances and still passes.
        QCOMPARE(check(fixture, "Training strategy", "Perform training"), QString());
    }

    // No data is loaded and the capital A makes the component name unknown; the error carries the
    // function signature and a newline, and the fixture's lines stay empty.
    void unknownComponentWritesNothing()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        QCOMPARE(check(fixture, "Testing Analysis", "Calculate error data"),
                 QString("Error: void TaskManagerWidget::checkTask(const QString&, const QString&)\n"
                         "Unknown component name: Testing Analysis"));
        QVERIFY(fixture.lines().isEmpty());
    }
};

QTEST_MAIN(TestTaskManagerChecks)
#include "test_taskmanager_checks.moc"
