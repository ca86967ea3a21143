#ifndef TASKMANAGERWIDGET_H
#define TASKMANAGERWIDGET_H

#include <QDomDocument>
#include <QStringList>
#include <QVector>
#include <QWidget>

class Project;

// Placeholder: the members that the rest of the editor calls.
class TaskManagerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TaskManagerWidget(QWidget* parent = nullptr);
    ~TaskManagerWidget() override;

    void setProject(Project* project);

    void setPatternRecognitionTasksHidden(const bool& hidden);
    void setFunctionRegressionTasksHidden(const bool& hidden);
    void hideBinaryClassificationTests();
    QString getTasksFileName() const;
    QString getOutputFileName() const;
    QString getTaskName() const;
    void setTaskName(const QString& name);
    void runTask(const QString& componentName);
    void checkDataSetTask();

private:
    Project* project = nullptr;
    QString taskName;
};

#endif
