#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "ChildProcess.h"
#include "EngineRun.h"
#include "ViewerLauncher.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QStringList>

class Project;
class StartPageWidget;
class OutputWidget;
class QDir;
class QDockWidget;
class QTabWidget;
class QToolBar;
class QAction;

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
    // Ends the engine; the viewer and the help program are asked to end and
    // never waited for here (the window's end waits what is left, once).
    void closeProcesses();
    // Stop: ends the run at whatever step it is. False when no run was there to stop.
    bool stopEngine();
    bool isEngineRunning() const;
    bool askToReplaceProject(bool* saved = nullptr);
    // Writes the open project; true when the file holds every edit. A failure
    // has given its line.
    bool saveProjectFile();
    // Takes into the project the edit still open in a cell or field, before
    // anything takes the project from the pages. False, with its line and the
    // project unsaved, when the text typed is refused.
    bool finishOpenEdits();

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

    void on_actionNewProject_triggered();
    void on_actionOpenProject_triggered();
    void on_actionSaveProject_triggered();
    void on_actionSaveAs_triggered();
    void on_actionCloseProject_triggered();
    void on_actionEditProjectDescription_triggered();
    void on_actionExit_triggered();

    void on_actionUndo_triggered();
    void on_actionRedo_triggered();
    void on_actionCut_triggered();
    void on_actionCopy_triggered();
    void on_actionPaste_triggered();
    void on_actionDelete_triggered();
    void on_actionClear_triggered();
    void on_actionStartPage_triggered();
    void on_actionTaskManager_triggered();
    void on_actionOutput_triggered();

    void on_actionKyvernViewer_triggered();

    void on_actionStandardBar_triggered();
    void on_actionComponentsBar_triggered();
    void on_actionEditBar_triggered();
    void on_actionNavigationBar_triggered();
    void on_actionDataSet_triggered();
    void on_actionNeuralNetwork_triggered();
    void on_actionPerformanceFunctional_triggered();
    void on_actionTrainingStrategy_triggered();
    void on_actionPreviousPage_triggered();
    void on_actionNextPage_triggered();

    void on_actionKyvernAssistant_triggered();

    void on_actionWebPage_triggered();
    void on_actionAbout_triggered();

    void executeEngine();
    void readEngineOutput();
    void executeViewerByButton();
    void executeViewer(int exitCode, QProcess::ExitStatus exitStatus);
    void readViewerOutput();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A new project made, named and placed, not yet written.
    void openNewProject(const QString& name, const QString& folder, const QString& learningTask);
    QMessageBox::StandardButton askQuestion(const QString& title, const QString& text);
    bool closeProjectAfterQuestion(const QString& title, const QString& text, bool* saved = nullptr);
    void deleteProject();
    void showNoProject();
    void closeUnreadableProject(const QString& fileName, const std::exception& error, int errorLinesBefore);
    // parsed: the file parsed and its contents were refused.
    void keepUnreadableProject(const std::exception& error, int errorLinesBefore, bool parsed);
    void rebaseDataFileName(const QDir& newLocation);

    static void postControlKey(int key);
    static void toggleToolBar(QToolBar* toolBar, QAction* action);
    void showPage(QWidget* page);
    QString helpPageCommand() const;
    void reloadProject();
    void enableTaskManager();
    bool endEngineAfterQuestion(const QString& title);
    void setProjectLocked(bool locked);

    Ui::MainWindow* ui;
    StartPageWidget* startPageWidget = nullptr;
    OutputWidget* outputWidget = nullptr;
    Project* project = nullptr;
    unsigned majorVersion = 0;
    unsigned minorVersion = 0;
    unsigned patchVersion = 0;
    ChildProcess assistantProcess;
    EngineRun run;
    ViewerLauncher viewer;
};

#endif
