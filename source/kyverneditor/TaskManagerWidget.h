#ifndef TASKMANAGERWIDGET_H
#define TASKMANAGERWIDGET_H

#include <QDomDocument>
#include <QStringList>
#include <QVector>
#include <QWidget>

class Project;
class OutputWidget;
class QTreeWidgetItem;

namespace Ui {
class TaskManagerWidget;
}

// The tree of components and their tasks. Choosing a task checks the pages,
// asks for the task's parameters, writes the task document beside the project
// file and has the main window start the engine. The widget stays disabled
// from the start of a run until the run fails or the main window is done
// with the engine, which keeps a second run from starting.
class TaskManagerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TaskManagerWidget(QWidget* parent = nullptr);
    ~TaskManagerWidget() override;

    void setProject(Project* project);

    QString getTaskName() const;
    void setTaskName(const QString& name);
    QString getTasksFileName() const;
    QString getOutputFileName() const;
    // Empty when the engine reads the project file the editor writes.
    QString getEngineProjectFileRefusal() const;
    static QString engineRunningRefusal();

    void setPatternRecognitionTasksHidden(const bool& hidden);
    void setFunctionRegressionTasksHidden(const bool& hidden);
    void hideBinaryClassificationTests();

    void showComponent(const QString& componentName);

    // Wide enough to show every task name whole with the tree expanded.
    int preferredWidth() const;

    void runTask(const QString& componentName);

    void checkTask(const QString& componentName);
    void checkDataSetTask();
    void checkNeuralNetworkTask();
    void checkPerformanceFunctionalTask();
    void checkTrainingStrategyTask();
    void checkTestingAnalysisTask();

    void writeKVT(const QString& componentName);
    QDomDocument toKVT(const QString& componentName);
    QDomDocument dataSetTaskToXML();
    QDomDocument neuralNetworkTaskToXML();
    QDomDocument performanceFunctionalTaskToXML();
    QDomDocument trainingStrategyTaskToXML();
    QDomDocument testingAnalysisTaskToXML();
    QDomDocument plainTaskToXML(const QString& sectionTag, const QStringList& taskNames, const QString& errorHeader);

    void checkInputDataFile(const QString& fileName);

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void selectAction(QTreeWidgetItem* item);
    void showContextMenu(const QPoint& position);

private:
    enum class Differentiability { Jacobian, Training };

    OutputWidget* getOutputWidget() const;
    bool saveProjectForRun();
    bool refuseWhileEngineRuns();
    bool refuseProjectFileName();
    void setTasksHidden(const QStringList& tasks, bool hidden);

    void checkNeuralNetworkComponent();
    void checkPerformanceFunctionalComponent();
    void checkTrainingStrategyComponent();
    void checkActivationFunctions(Differentiability variant);

    int askBinsNumber(const QString& title, const QString& label);
    void refuseNumbers(const QString& refusal);
    void writeRefusal(const QString& line);
    void writeRangeWarning(const QString& prefix, const QString& name, double value, double minimum,
                           double maximum);

    Project* project = nullptr;
    Ui::TaskManagerWidget* ui;
    QString taskName;
};

#endif
