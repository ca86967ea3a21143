#ifndef PROJECT_H
#define PROJECT_H

#include <QDir>
#include <QDomDocument>
#include <QString>

class MainWindow;
class TaskManagerWidget;
class DataSetWidget;
class NeuralNetworkWidget;
class PerformanceFunctionalWidget;
class TrainingStrategyWidget;
struct StreamedInstanceUses;

// The open project: its properties, its file and its five components.
class Project
{
public:
    enum LearningTask { FunctionRegression = 1, PatternRecognition = 2 };

    Project();
    explicit Project(MainWindow* mainWindow);
    virtual ~Project();

    MainWindow* getMainWindow() const;
    TaskManagerWidget* getTaskManagerWidget() const;
    DataSetWidget* getDataSetWidget() const;
    NeuralNetworkWidget* getNeuralNetworkWidget() const;
    PerformanceFunctionalWidget* getPerformanceFunctionalWidget() const;
    TrainingStrategyWidget* getTrainingStrategyWidget() const;
    QString getName() const;
    QDir getLocation() const;
    LearningTask getLearningTask() const;
    QString getProjectFileName() const;
    bool getSaved() const;
    QString getDescription() const;

    void setMainWindow(MainWindow* mainWindow);
    void setTaskManagerWidget(TaskManagerWidget* widget);
    void setDataSetWidget(DataSetWidget* widget);
    void setNeuralNetworkWidget(NeuralNetworkWidget* widget);
    void setPerformanceFunctionalWidget(PerformanceFunctionalWidget* widget);
    void setTrainingStrategyWidget(TrainingStrategyWidget* widget);
    void setName(const QString& name);
    void setLocation(const QDir& location);
    void setFileExtension(const QString& extension);
    void setDescription(const QString& description);

    void setLearningTask(const LearningTask& learningTask);
    void setLearningTask(const QString& learningTask);
    QString writeLearningTask() const;

    void setFunctionRegressionComponents();
    void setPatternRecognitionComponents();

    void setSaved(const bool& saved);
    void clear();

    // Without the held parameters, a network's values held without the table
    // are left out (see NeuralNetworkWidget::toXML).
    QDomDocument toKVP(bool withInstanceItems = true, bool withHeldParameters = true) const;
    void writeKVP();
    void fromKVP(const QDomDocument& document, const StreamedInstanceUses* streamedInstances = nullptr);
    void readKVP();
    // After a readKVP that threw: true when the file parsed and its contents
    // were refused, false when it could not be opened or parsed.
    bool lastReadParsed() const { return readParsed; }

private:
    void applyKeepingShown(const QDomDocument& document, const StreamedInstanceUses* streamedInstances);
    void setComponents();
    void deleteComponents();
    [[noreturn]] void throwError(const QString& message) const;

    MainWindow* mainWindow = nullptr;
    TaskManagerWidget* taskManagerWidget = nullptr;
    DataSetWidget* dataSetWidget = nullptr;
    NeuralNetworkWidget* neuralNetworkWidget = nullptr;
    PerformanceFunctionalWidget* performanceFunctionalWidget = nullptr;
    TrainingStrategyWidget* trainingStrategyWidget = nullptr;
    QString name = "default_name";
    QDir location = QDir("default_location");
    // Kept as the file was named, so that "Upper.KVP" is read and written as such.
    QString fileExtension = ".kvp";
    LearningTask learningTask = static_cast<LearningTask>(0);
    bool saved = false;
    bool readParsed = false;
    QString description;
};

#endif
