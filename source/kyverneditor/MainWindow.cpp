#include "MainWindow.h"

#include "OutputWidget.h"
#include "Project.h"
#include "StartPageWidget.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QTabWidget>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    tabWidget = new QTabWidget(this);
    setCentralWidget(tabWidget);
    outputDockWidget = new QDockWidget("Output", this);
    outputDockWidget->setObjectName("outputDockWidget");
    taskManagerDockWidget = new QDockWidget("Task manager", this);
    taskManagerDockWidget->setObjectName("taskManagerDockWidget");
    addDockWidget(Qt::BottomDockWidgetArea, outputDockWidget);
    addDockWidget(Qt::RightDockWidgetArea, taskManagerDockWidget);

    startPageWidget = new StartPageWidget(tabWidget);
    startPageWidget->setMainWindow(this);
    setStartPage(true);

    outputWidget = new OutputWidget();
    outputWidget->setMainWindow(this);
    outputDockWidget->setWidget(outputWidget);
    outputDockWidget->hide();
    taskManagerDockWidget->hide();
    setWindowTitle(arrangeWindowTitle());
}

MainWindow::~MainWindow()
{
    delete project;
    delete startPageWidget;
}

void MainWindow::setStartPage(const bool& show)
{
    const int index = tabWidget->indexOf(startPageWidget);
    if (show) {
        if (index >= 0) tabWidget->removeTab(index);
        tabWidget->insertTab(0, startPageWidget, QIcon(":/icons/icons/home.svg"), "Start page");
    } else if (index >= 0) {
        tabWidget->removeTab(index);
    }
}

QString MainWindow::arrangeWindowTitle() const
{
    return "Kyvern Designer - Editor";
}

void MainWindow::setNewProject(const QString&, const QString&, const QString&) {}
void MainWindow::setExistingProject(const QString&) {}

Project* MainWindow::getProject() const { return project; }
StartPageWidget* MainWindow::getStartPageWidget() const { return startPageWidget; }
OutputWidget* MainWindow::getOutputWidget() const { return outputWidget; }
QProcess* MainWindow::getAssistantProcess() { return &assistantProcess; }
QProcess* MainWindow::getEngineProcess() { return &engineProcess; }
QProcess* MainWindow::getViewerProcess() { return &viewerProcess; }
QDockWidget* MainWindow::getTaskManagerDockWidget() const { return taskManagerDockWidget; }
QTabWidget* MainWindow::getTabWidget() const { return tabWidget; }
QDockWidget* MainWindow::getOutputDockWidget() const { return outputDockWidget; }

void MainWindow::closeTabs(const unsigned& index) { tabWidget->removeTab(static_cast<int>(index)); }
void MainWindow::executeEngine() {}

void MainWindow::closeEvent(QCloseEvent* event) { event->accept(); }
