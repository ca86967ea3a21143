#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QMainWindow>
#include <QProcess>

class Project;
class StartPageWidget;
class OutputWidget;
class QDockWidget;
class QTabWidget;

namespace Ui {
class MainWindow;
}

// The editor's one top-level window: owns the project, the start page,
// the output panel and the child processes.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void setStartPage(const bool& show);
    QString arrangeWindowTitle() const;

    void setNewProject(const QString& name, const QString& folder, const QString& learningTask);
    void setExistingProject(const QString& fileName);

    Project* getProject() const;
    StartPageWidget* getStartPageWidget() const;
    OutputWidget* getOutputWidget() const;
    QProcess* getAssistantProcess();
    QProcess* getEngineProcess();
    QProcess* getViewerProcess();
    QDockWidget* getTaskManagerDockWidget() const;
    QTabWidget* getTabWidget() const;
    QDockWidget* getOutputDockWidget() const;

public slots:
    void closeTabs(const unsigned& index);
    void executeEngine();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Ui::MainWindow* ui = nullptr;
    StartPageWidget* startPageWidget = nullptr;
    OutputWidget* outputWidget = nullptr;
    Project* project = nullptr;
    unsigned majorVersion = 1;
    unsigned minorVersion = 0;
    unsigned patchVersion = 2;
    QProcess assistantProcess;
    QProcess engineProcess;
    QProcess viewerProcess;

    // Placeholders until the window's form lands.
    QTabWidget* tabWidget = nullptr;
    QDockWidget* outputDockWidget = nullptr;
    QDockWidget* taskManagerDockWidget = nullptr;
};

#endif
