#include "Project.h"

#include "DataSetWidget.h"
#include "MainWindow.h"
#include "NeuralNetworkWidget.h"
#include "PerformanceFunctionalWidget.h"
#include "TaskManagerWidget.h"
#include "TrainingStrategyWidget.h"

#include <QDockWidget>
#include <QTabWidget>
#include <QDebug>

#include <stdexcept>

// Placeholder: the project file reader and writer land with the project issue.

Project::Project() = default;

Project::Project(MainWindow* window) : mainWindow(window) {}

Project::~Project()
{
    delete taskManagerWidget;
    delete dataSetWidget;
    delete neuralNetworkWidget;
    delete performanceFunctionalWidget;
    delete trainingStrategyWidget;
}

MainWindow* Project::getMainWindow() const { return mainWindow; }
TaskManagerWidget* Project::getTaskManagerWidget() const { return taskManagerWidget; }
DataSetWidget* Project::getDataSetWidget() const { return dataSetWidget; }
NeuralNetworkWidget* Project::getNeuralNetworkWidget() const { return neuralNetworkWidget; }
PerformanceFunctionalWidget* Project::getPerformanceFunctionalWidget() const { return performanceFunctionalWidget; }
TrainingStrategyWidget* Project::getTrainingStrategyWidget() const { return trainingStrategyWidget; }
QString Project::getName() const { return name; }
QDir Project::getLocation() const { return location; }
Project::LearningTask Project::getLearningTask() const { return learningTask; }
QString Project::getProjectFileName() const { return location.absoluteFilePath(name + ".kvp"); }
bool Project::getSaved() const { return saved; }
QString Project::getDescription() const { return description; }

void Project::setMainWindow(MainWindow* w) { mainWindow = w; }
void Project::setTaskManagerWidget(TaskManagerWidget* w) { taskManagerWidget = w; }
void Project::setDataSetWidget(DataSetWidget* w) { dataSetWidget = w; }
void Project::setNeuralNetworkWidget(NeuralNetworkWidget* w) { neuralNetworkWidget = w; }
void Project::setPerformanceFunctionalWidget(PerformanceFunctionalWidget* w) { performanceFunctionalWidget = w; }
void Project::setTrainingStrategyWidget(TrainingStrategyWidget* w) { trainingStrategyWidget = w; }
void Project::setName(const QString& n) { name = n; }
void Project::setLocation(const QDir& l) { location = l; }
void Project::setDescription(const QString& d) { description = d; }

void Project::setLearningTask(const LearningTask& task)
{
    learningTask = task;
    if (task == FunctionRegression) {
        setFunctionRegressionComponents();
    } else if (task == PatternRecognition) {
        setPatternRecognitionComponents();
    } else {
        qDebug() << "Unknown learning task";
    }
}

void Project::setLearningTask(const QString& text)
{
    if (text == "FunctionRegression") {
        setLearningTask(FunctionRegression);
    } else if (text == "PatternRecognition") {
        setLearningTask(PatternRecognition);
    } else {
        qDebug() << "Error: void Project::setLearningTask(const QString&)\nUnknown learning task";
    }
}

QString Project::writeLearningTask() const
{
    if (learningTask == FunctionRegression) return "FunctionRegression";
    if (learningTask == PatternRecognition) return "PatternRecognition";
    throw std::logic_error("Kyvern Editor Exception:\nQString Project::writeLearningTask()\nUnknown learning task\n");
}

void Project::setComponents()
{
    if (!taskManagerWidget) taskManagerWidget = new TaskManagerWidget();
    taskManagerWidget->setProject(this);
    if (!dataSetWidget) dataSetWidget = new DataSetWidget();
    dataSetWidget->setProject(this);
    if (!neuralNetworkWidget) neuralNetworkWidget = new NeuralNetworkWidget();
    neuralNetworkWidget->setProject(this);
    if (!performanceFunctionalWidget) performanceFunctionalWidget = new PerformanceFunctionalWidget();
    performanceFunctionalWidget->setProject(this);
    if (!trainingStrategyWidget) trainingStrategyWidget = new TrainingStrategyWidget();
    trainingStrategyWidget->setProject(this);
    if (mainWindow) {
        QTabWidget* tabs = mainWindow->getTabWidget();
        tabs->insertTab(1, dataSetWidget, QIcon(":/icons/icons/data_set.svg"), "Data set");
        tabs->insertTab(2, neuralNetworkWidget, QIcon(":/icons/icons/neural_network.svg"), "Neural network");
        tabs->insertTab(3, performanceFunctionalWidget, QIcon(":/icons/icons/performance_functional.svg"), "Performance functional");
        tabs->insertTab(4, trainingStrategyWidget, QIcon(":/icons/icons/training_strategy.svg"), "Training strategy");
    }
}

void Project::setFunctionRegressionComponents() { setComponents(); }
void Project::setPatternRecognitionComponents() { setComponents(); }

void Project::setSaved(const bool& flag)
{
    saved = flag;
    if (mainWindow) mainWindow->setWindowTitle(mainWindow->arrangeWindowTitle());
}

void Project::clear() { setSaved(false); }

QDomDocument Project::toKVP() const { return QDomDocument(); }
void Project::writeKVP() {}
void Project::fromKVP(const QDomDocument&) {}
void Project::readKVP() {}
