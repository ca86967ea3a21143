#include "StartPageWidget.h"

#include "MainWindow.h"

StartPageWidget::StartPageWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("StartPageWidget");
}

StartPageWidget::~StartPageWidget() = default;

void StartPageWidget::setMainWindow(MainWindow* window)
{
    mainWindow = window;
}

void StartPageWidget::createProjectMethod()
{
    if (mainWindow) mainWindow->on_actionNewProject_triggered();
}

void StartPageWidget::openProjectMethod()
{
    if (mainWindow) mainWindow->on_actionOpenProject_triggered();
}
