#include "TaskManagerWidget.h"

#include "Project.h"

TaskManagerWidget::TaskManagerWidget(QWidget* parent)
    : QWidget(parent)
{
}

TaskManagerWidget::~TaskManagerWidget() = default;

void TaskManagerWidget::setProject(Project* p) { project = p; }

void TaskManagerWidget::setPatternRecognitionTasksHidden(const bool&) {}
void TaskManagerWidget::setFunctionRegressionTasksHidden(const bool&) {}
void TaskManagerWidget::hideBinaryClassificationTests() {}
QString TaskManagerWidget::getTasksFileName() const
{
    return project->getLocation().absoluteFilePath(project->getName() + ".kvt");
}

QString TaskManagerWidget::getOutputFileName() const
{
    return project->getLocation().absoluteFilePath(project->getName() + ".kvo");
}

QString TaskManagerWidget::getTaskName() const { return taskName; }
void TaskManagerWidget::setTaskName(const QString& name) { taskName = name; }
void TaskManagerWidget::runTask(const QString&) {}
void TaskManagerWidget::checkDataSetTask() {}
