#include "TaskManagerWidget.h"

TaskManagerWidget::TaskManagerWidget(QWidget* parent)
    : QWidget(parent)
{
}

TaskManagerWidget::~TaskManagerWidget() = default;

void TaskManagerWidget::setProject(Project* p) { project = p; }

void TaskManagerWidget::setPatternRecognitionTasksHidden(const bool&) {}
void TaskManagerWidget::setFunctionRegressionTasksHidden(const bool&) {}
void TaskManagerWidget::hideBinaryClassificationTests() {}
QString TaskManagerWidget::getTasksFileName() const { return QString(); }
QString TaskManagerWidget::getOutputFileName() const { return QString(); }
QString TaskManagerWidget::getTaskName() const { return QString(); }
void TaskManagerWidget::runTask(const QString&) {}
void TaskManagerWidget::checkDataSetTask() {}
