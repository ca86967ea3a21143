#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "AssistantArguments.h"
#include "EngineRun.h"
#include "DataSetWidget.h"
#include "EditKeys.h"
#include "Helpers.h"
#include "LoadProgress.h"
#include "NeuralNetworkWidget.h"
#include "NewProjectDialog.h"
#include "NewProjectFolder.h"
#include "OpenEdits.h"
#include "OutputWidget.h"
#include "PerformanceFunctionalWidget.h"
#include "ProcessWindow.h"
#include "ProgramFolder.h"
#include "Project.h"
#include "StartPageWidget.h"
#include "SystemPath.h"
#include "TaskManagerWidget.h"
#include "TerminationSignals.h"
#include "TrainingStrategyWidget.h"
#include "ViewerLauncher.h"
#include "WebPage.h"
#include "WrittenFileQuestion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QSignalBlocker>

#include <csignal>
#include <stdexcept>

namespace {

const char* const whiteBackground = "background-color: rgb(255, 255, 255);";
const QString projectFileExtension = ".kvp";
const QString engineRunningQuestion = "Kyvern Engine is running. Force quit?";

// The project name of a project file path: its file name without the
// ".kvp" extension in any letter case, so that "a.b.kvp" stays "a.b".
QString projectNameOf(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    if (name.endsWith(projectFileExtension, Qt::CaseInsensitive) && name.size() > projectFileExtension.size())
        return name.left(name.size() - projectFileExtension.size());
    return info.completeBaseName();
}

// The rest of the file name after the project name, as it was given.
QString fileExtensionOf(const QString& fileName)
{
    return QFileInfo(fileName).fileName().mid(projectNameOf(fileName).size());
}

// The line for a failed read that its reader did not write itself.
QString readFailureLine(const QString& fileName, const QString& reason)
{
    if (reason.isEmpty()) return "Error: Cannot read project file " + fileName + ".";
    return reason.startsWith("Error") ? reason : "Error: " + reason;
}

// The question of opening a project over an unsaved one.
QString closeBeforeOpenQuestion(const QString& projectName)
{
    return "Project " + projectName + " will be closed. Save changes?";
}

// One debug line, written as it stands.
void logDebug(const QString& text)
{
    qDebug().noquote() << text;
}

}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), ui(new Ui::MainWindow),
      run({[this] { return project; }, [this] { return outputWidget; },
           [this](bool locked) { setProjectLocked(locked); }, [this] { enableTaskManager(); },
           [this] { reloadProject(); },
           [this](const QString& outputFileName) { viewer.request({outputFileName}, true); }}),
      viewer(this)
{
    ui->setupUi(this);

    majorVersion = 1;
    minorVersion = 0;
    patchVersion = 2;

    QFile styleSheet(":/stylesheets/stylesheets/stylesheet.qss");
    if (styleSheet.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromLatin1(styleSheet.readAll()));

    startPageWidget = new StartPageWidget(ui->tabWidget);
    startPageWidget->setMainWindow(this);
    // One icon for every time the tab is put back: each new one would keep pixmaps of its own.
    startPageWidget->setWindowIcon(QIcon(":/icons/icons/home.svg"));
    setStartPage(true);

    outputWidget = new OutputWidget();
    outputWidget->setMainWindow(this);

    ui->taskManagerDockWidget->setAllowedAreas(Qt::AllDockWidgetAreas);
    addDockWidget(Qt::RightDockWidgetArea, ui->taskManagerDockWidget);
    ui->taskManagerDockWidget->setStyleSheet(whiteBackground);
    ui->taskManagerDockWidget->hide();

    ui->outputDockWidget->setAllowedAreas(Qt::AllDockWidgetAreas);
    addDockWidget(Qt::BottomDockWidgetArea, ui->outputDockWidget);
    ui->outputDockWidget->setWidget(outputWidget);
    ui->outputDockWidget->hide();

    setWindowTitle(arrangeWindowTitle());
    raise();
}

MainWindow::~MainWindow()
{
    // Exit and the close have taken an open edit already; after a signal it
    // goes unwritten, as everything else does.
    OpenEdits::drop(this);
    // The process objects end their programs when they are destroyed, after
    // this body; their last signals must not reach a half-destroyed window.
    run.disconnectProcess();
    viewer.disconnectProcess();
    assistantProcess.disconnect(this);
    closeProcesses();

    delete project;
    project = nullptr;
    delete startPageWidget;
    startPageWidget = nullptr;
    delete outputWidget;
    outputWidget = nullptr;
    delete ui;
}

void MainWindow::setStartPage(const bool& show)
{
    QTabWidget* tabs = ui->tabWidget;
    const int index = tabs->indexOf(startPageWidget);
    if (show) {
        // Every output line comes here: a start page already in front is not
        // taken out and put back, only what that would change is done.
        if (index == 0) {
            if (tabs->currentIndex() == 0 && tabs->count() > 1) tabs->setCurrentIndex(1);
            return;
        }
        if (index >= 0) tabs->removeTab(index);
        tabs->insertTab(0, startPageWidget, startPageWidget->windowIcon(), "Start page");
    } else if (index >= 0) {
        tabs->removeTab(index);
    }
}

QString MainWindow::arrangeWindowTitle() const
{
    const QString title = "Kyvern Designer - Editor";
    if (!project) return title;
    return project->getName() + (project->getSaved() ? " - " : "* - ") + title;
}

Project* MainWindow::getProject() const { return project; }
StartPageWidget* MainWindow::getStartPageWidget() const { return startPageWidget; }
OutputWidget* MainWindow::getOutputWidget() const { return outputWidget; }
QProcess* MainWindow::getAssistantProcess() { return &assistantProcess; }
QProcess* MainWindow::getEngineProcess() { return run.process(); }
QProcess* MainWindow::getViewerProcess() { return viewer.process(); }
QDockWidget* MainWindow::getTaskManagerDockWidget() const { return ui->taskManagerDockWidget; }
QTabWidget* MainWindow::getTabWidget() const { return ui->tabWidget; }
QDockWidget* MainWindow::getOutputDockWidget() const { return ui->outputDockWidget; }

void MainWindow::closeTabs(const unsigned& index)
{
    ui->tabWidget->removeTab(static_cast<int>(index));
}

// Project commands

QMessageBox::StandardButton MainWindow::askQuestion(const QString& title, const QString& text)
{
    return QMessageBox::question(this, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                 QMessageBox::Cancel);
}

// Writes the open project; a page that cannot describe itself is reported
// rather than let through the event loop. True when the file holds every edit.
bool MainWindow::saveProjectFile()
{
    if (!project || !finishOpenEdits()) return false;
    const int errorLinesBefore = outputWidget->getErrorLinesNumber();
    try {
        project->writeKVP();
    } catch (const std::exception& error) {
        qDebug() << "void MainWindow::saveProjectFile() exception: \n" << error.what();
        // A page that refuses to be written has given its own line already.
        if (outputWidget->getErrorLinesNumber() == errorLinesBefore)
            outputWidget->writeErrorMessage("Error: Cannot write project file " + project->getProjectFileName()
                                            + " to disc.");
    }
    // A write that failed leaves the title as it was: it must show the unsaved project.
    setWindowTitle(arrangeWindowTitle());
    return project && project->getSaved();
}

bool MainWindow::finishOpenEdits()
{
    if (!project) return true;
    const QString refusal = OpenEdits::finish(this);
    if (refusal.isEmpty()) return true;
    project->setSaved(false);
    setWindowTitle(arrangeWindowTitle());
    outputWidget->writeErrorMessage(refusal);
    return false;
}

// Asks before the open project is discarded. Yes saves first; a save that
// fails counts as Cancel so the unsaved work is never thrown away. Saved
// tells whether the answer wrote the project file.
bool MainWindow::closeProjectAfterQuestion(const QString& title, const QString& text, bool* saved)
{
    if (saved) *saved = false;
    if (!finishOpenEdits()) return false;
    const QMessageBox::StandardButton answer = askQuestion(title, text);
    // The engine's end can close the project while the question is shown.
    if (!project) return answer != QMessageBox::Cancel;
    if (answer == QMessageBox::Cancel) return false;
    if (answer == QMessageBox::Yes) {
        on_actionSaveProject_triggered();
        if (project && !project->getSaved()) return false;
        if (saved) *saved = project != nullptr;
    }
    deleteProject();
    return true;
}

void MainWindow::deleteProject()
{
    Project* closing = project;
    project = nullptr;
    run.forget(closing);
    delete closing;
}

void MainWindow::showNoProject()
{
    setWindowTitle(arrangeWindowTitle());
    ui->taskManagerDockWidget->setStyleSheet(whiteBackground);
    ui->taskManagerDockWidget->hide();
}

void MainWindow::on_actionNewProject_triggered()
{
    if (!endEngineAfterQuestion("New project")) return;
    if (project && !closeProjectAfterQuestion("New project", "The current project will be closed. Save changes?"))
        return;

    NewProjectDialog dialog;
    if (dialog.exec() != QDialog::Accepted) {
        setStartPage(true);
        if (!project) showNoProject();
        return;
    }

    const QString name = dialog.getName();
    outputWidget->writeInformationMessage("Setting project file " + name + "...");

    const QString location = dialog.getLocation();
    const QString folder = dialog.getCreateProjectDirectory() ? QDir(location).filePath(name) : location;

    // A new project never silently replaces the file of another one.
    // A link to no file is there too: the project would be written where it points.
    const QString fileName = QDir(SystemPath::absolute(folder)).absoluteFilePath(name + projectFileExtension);
    if ((QFileInfo::exists(fileName) || QFileInfo(fileName).isSymLink())
        && QMessageBox::question(this, "New project", "Project file " + fileName + " already exists. Replace it?",
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
        setStartPage(true);
        showNoProject();
        return;
    }

    // The folders asked for are made, parents and all: a fresh home may have
    // no Documents folder yet. A project that could not be written, or had
    // no folder to go into, has given its line and stays open, unsaved; the
    // folders made for it are taken away again.
    NewProjectFolder madeFolders;
    if (!madeFolders.make(folder)) {
        outputWidget->writeErrorMessage(madeFolders.failureLine("project folder"));
        openNewProject(name, folder, dialog.getLearningTask());
        return;
    }
    setNewProject(name, folder, dialog.getLearningTask());
    if (project && project->getSaved()) {
        outputWidget->writeDoneMessage();
        return;
    }
    for (const QString& line : madeFolders.removeMade()) outputWidget->writeWarningMessage(line);
}

void MainWindow::setNewProject(const QString& name, const QString& folder, const QString& learningTask)
{
    openNewProject(name, folder, learningTask);
    saveProjectFile();
}

void MainWindow::openNewProject(const QString& name, const QString& folder, const QString& learningTask)
{
    project = new Project(this);
    project->setName(name);
    // The folder the system names: "a/lnk/.." is the folder above wherever lnk leads.
    project->setLocation(QDir(SystemPath::absolute(folder)));
    project->setLearningTask(learningTask);
    setWindowTitle(arrangeWindowTitle());
}

void MainWindow::on_actionOpenProject_triggered()
{
    if (!endEngineAfterQuestion("Open project")) return;
    if (project && !closeProjectAfterQuestion("Open project", "The current project will be closed. Save changes?"))
        return;

    const QString fileName = QFileDialog::getOpenFileName(this, "Open project", getDocumentsPath(),
                                                          "Kyvern Designer Project Files (*.kvp)");
    if (fileName.isEmpty()) {
        setStartPage(true);
        if (!project) showNoProject();
        return;
    }
    setExistingProject(fileName);
}

void MainWindow::setExistingProject(const QString& fileName)
{
    const QString name = projectNameOf(fileName);
    outputWidget->writeInformationMessage("Setting project file " + QFileInfo(fileName).fileName() + "...");

    // A path that names no file leaves the open project as it is.
    if (!QFileInfo(fileName).isFile()) {
        try {
            outputWidget->writeMissingProjectFileException(fileName);
        } catch (const std::logic_error& error) {
            qDebug() << "void MainWindow::setExistingProject(const QString&) exception: \n" << error.what();
        }
        return;
    }

    if (!finishOpenEdits()) return;
    const int errorLinesBefore = outputWidget->getErrorLinesNumber();
    try {
        if (project && project->getSaved()) {
            deleteProject();
            setWindowTitle(arrangeWindowTitle());
        } else if (project) {
            if (!closeProjectAfterQuestion("Open project", closeBeforeOpenQuestion(project->getName())))
                return;
        }

        project = new Project(this);
        project->setName(name);
        project->setFileExtension(fileExtensionOf(fileName));
        // The folder the system names, not the path's text tidied: "a/lnk/.."
        // is the folder above wherever lnk leads.
        project->setLocation(QDir(QFileInfo(SystemPath::absolute(fileName)).path()));
        project->readKVP();
        outputWidget->writeDoneMessage();
    } catch (const std::exception& error) {
        qDebug() << "void MainWindow::setExistingProject(const QString&) exception: \n" << error.what();
        closeUnreadableProject(project ? project->getProjectFileName() : fileName, error, errorLinesBefore);
    }
}

// A project file that does not read leaves no half-open project behind and
// always says why.
void MainWindow::closeUnreadableProject(const QString& fileName, const std::exception& error, int errorLinesBefore)
{
    deleteProject();
    showNoProject();
    setStartPage(true);
    // Most readers write their own line; the others are reported here.
    if (outputWidget->getErrorLinesNumber() == errorLinesBefore)
        outputWidget->writeErrorMessage(readFailureLine(fileName, QString::fromUtf8(error.what())));
}

void MainWindow::on_actionSaveProject_triggered()
{
    if (project && finishOpenEdits() && !project->getSaved()) saveProjectFile();
}

void MainWindow::on_actionSaveAs_triggered()
{
    if (!project || !finishOpenEdits()) return;

    const QString fileName = QFileDialog::getSaveFileName(this, "Save data file", getDocumentsPath(),
                                                          "KVP Files (*.kvp);;");
    if (fileName.isEmpty() || !project) return;

    const QString name = projectNameOf(fileName);
    const QString location = QFileInfo(SystemPath::absolute(fileName)).path();
    QString extension = fileExtensionOf(fileName);
    if (extension.compare(projectFileExtension, Qt::CaseInsensitive) != 0) extension = projectFileExtension;
    if (!mayWriteFileMadeFrom(this, "Save data file", fileName, QDir(location).absoluteFilePath(name + extension)))
        return;
    qDebug() << "name: " << name;
    qDebug() << "location: " << location;

    rebaseDataFileName(QDir(location));
    project->setLocation(QDir(location));
    project->setName(name);
    project->setFileExtension(extension);
    // The new file does not hold the project until it has been written.
    project->setSaved(false);
    saveProjectFile();
}

// The data file name is kept relative to the project folder; a project saved
// into another folder must still reach the same data file.
void MainWindow::rebaseDataFileName(const QDir& newLocation)
{
    DataSetWidget* dataSet = project->getDataSetWidget();
    if (!dataSet) return;
    const QString dataFileName = dataSet->getDataFileName();
    if (dataFileName.isEmpty()) return;

    const QString absoluteName = SystemPath::absolute(project->getLocation().filePath(dataFileName));
    const QString rebasedName = SystemPath::relative(newLocation.path(), absoluteName);
    if (rebasedName == dataFileName) return;

    auto* field = dataSet->findChild<QLineEdit*>("dataFileNameLineEdit");
    if (!field) return;
    const QSignalBlocker blocker(field);
    field->setText(rebasedName);
}

void MainWindow::on_actionEditProjectDescription_triggered()
{
    if (!project) {
        QMessageBox::information(this, "Information message",
                                 "There is no project to assing description. Please create a project.",
                                 QMessageBox::Ok);
        return;
    }

    const QString blanks(20, ' ');
    bool accepted = false;
    const QString description = QInputDialog::getText(this, "Edition of project description",
                                                      blanks + "Enter description for current project:" + blanks,
                                                      QLineEdit::Normal, project->getDescription(), &accepted);
    if (accepted && !description.isEmpty() && project) {
        project->setDescription(description);
        project->setSaved(false);
    }
}

void MainWindow::on_actionCloseProject_triggered()
{
    if (!project) return;

    if (run.openOrStarting()) {
        viewer.close();
        // The engine keeps running while the question is shown; No and Cancel leave it alone.
        if (askQuestion("Close project", engineRunningQuestion) != QMessageBox::Yes) return;
        run.end();
        viewer.close();
        outputWidget->cleanAllOutput();
        ui->taskManagerDockWidget->hide();
        ui->outputDockWidget->hide();
        if (!project) return;
    }

    if (!finishOpenEdits()) return;
    if (project->getSaved()) {
        deleteProject();
    } else if (!closeProjectAfterQuestion("Close project", "The current project will be closed. Save changes?")) {
        return;
    }

    setStartPage(true);
    setWindowTitle(arrangeWindowTitle());
    ui->taskManagerDockWidget->setStyleSheet(whiteBackground);
    ui->taskManagerDockWidget->hide();
    ui->outputDockWidget->hide();
    outputWidget->cleanOutput();
}

void MainWindow::on_actionExit_triggered()
{
    if (!finishOpenEdits()) return;
    if (project && !project->getSaved()
        && !closeProjectAfterQuestion("Exit Kyvern Designer - Editor", "Save actual project before exit?"))
        return;

    closeProcesses();
    close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!finishOpenEdits()) {
        event->ignore();
        return;
    }
    if (project && !project->getSaved()
        && !closeProjectAfterQuestion("Exit Kyvern Designer - Editor", "Save actual project before exit?")) {
        event->ignore();
        return;
    }

    closeProcesses();
    event->accept();
}

// Edit, view and help commands

// The menus and tool bar buttons take the focus only for a moment: the keys
// reach the control being edited once they have closed.
void MainWindow::postControlKey(int key)
{
    postControlKeyTo(QApplication::focusWidget(), key);
}

void MainWindow::on_actionUndo_triggered() { postControlKey(Qt::Key_Z); }
void MainWindow::on_actionRedo_triggered() { postControlKey(Qt::Key_Y); }
void MainWindow::on_actionCut_triggered() { postControlKey(Qt::Key_X); }
void MainWindow::on_actionCopy_triggered() { postControlKey(Qt::Key_C); }
void MainWindow::on_actionPaste_triggered() { postControlKey(Qt::Key_V); }
void MainWindow::on_actionDelete_triggered() { postControlKey(Qt::Key_Delete); }

void MainWindow::on_actionClear_triggered()
{
    if (!project) return;

    QWidget* current = ui->tabWidget->currentWidget();
    if (!current) return;
    DataSetWidget* dataSet = project->getDataSetWidget();
    NeuralNetworkWidget* neuralNetwork = project->getNeuralNetworkWidget();
    PerformanceFunctionalWidget* performanceFunctional = project->getPerformanceFunctionalWidget();
    TrainingStrategyWidget* trainingStrategy = project->getTrainingStrategyWidget();

    if (current == dataSet)
        dataSet->clearVariablesInformation();
    else if (current == neuralNetwork)
        neuralNetwork->clear();
    else if (current == performanceFunctional)
        performanceFunctional->clear();
    else if (current == trainingStrategy)
        trainingStrategy->clear();
}

void MainWindow::on_actionStartPage_triggered()
{
    QTabWidget* tabs = ui->tabWidget;
    const bool shown = tabs->currentWidget() == startPageWidget;

    if (tabs->count() == 1) {
        if (!shown) setStartPage(true);
    } else if (shown) {
        setStartPage(false);
    } else {
        setStartPage(true);
        tabs->setCurrentWidget(startPageWidget);
    }
}

void MainWindow::on_actionTaskManager_triggered() { ui->taskManagerDockWidget->show(); }
void MainWindow::on_actionOutput_triggered() { ui->outputDockWidget->show(); }

// The action's icon is the tick in the Toolbars menu; it follows the bar.
void MainWindow::toggleToolBar(QToolBar* toolBar, QAction* action)
{
    const bool show = toolBar->isHidden();
    toolBar->setVisible(show);
    action->setIconVisibleInMenu(show);
}

void MainWindow::on_actionStandardBar_triggered() { toggleToolBar(ui->standardToolBar, ui->actionStandardBar); }
void MainWindow::on_actionComponentsBar_triggered()
{
    toggleToolBar(ui->componentsToolBar, ui->actionComponentsBar);
}
void MainWindow::on_actionEditBar_triggered() { toggleToolBar(ui->editToolBar, ui->actionEditBar); }
void MainWindow::on_actionNavigationBar_triggered()
{
    toggleToolBar(ui->navigationToolBar, ui->actionNavigationBar);
}

// Pages are found by widget: their tab index shifts with the start page tab.
void MainWindow::showPage(QWidget* page)
{
    if (page && ui->tabWidget->indexOf(page) >= 0) ui->tabWidget->setCurrentWidget(page);
}

void MainWindow::on_actionDataSet_triggered()
{
    if (project) showPage(project->getDataSetWidget());
}

void MainWindow::on_actionNeuralNetwork_triggered()
{
    if (project) showPage(project->getNeuralNetworkWidget());
}

void MainWindow::on_actionPerformanceFunctional_triggered()
{
    if (project) showPage(project->getPerformanceFunctionalWidget());
}

void MainWindow::on_actionTrainingStrategy_triggered()
{
    if (project) showPage(project->getTrainingStrategyWidget());
}

void MainWindow::on_actionPreviousPage_triggered()
{
    const int index = ui->tabWidget->currentIndex();
    if (index > 0) ui->tabWidget->setCurrentIndex(index - 1);
}

void MainWindow::on_actionNextPage_triggered()
{
    const int index = ui->tabWidget->currentIndex();
    if (index >= 0 && index + 1 < ui->tabWidget->count()) ui->tabWidget->setCurrentIndex(index + 1);
}

void MainWindow::on_actionWebPage_triggered()
{
    openUrl(getWebPageUrl());
}

void MainWindow::on_actionAbout_triggered()
{
    const QStringList paragraphs = {
        "Kyvern Designer - Editor",
        QString("Version %1.%2.%3.").arg(majorVersion).arg(minorVersion).arg(patchVersion),
        "",
        "Kyvern Designer builds neural network models from tabular data; "
        "the computing engine does the training and the viewer shows its results.",
    };
    QMessageBox::about(this, "About Kyvern Designer - Editor", paragraphs.join("\n\n"));
}

// Child processes

void MainWindow::on_actionKyvernViewer_triggered()
{
    executeViewerByButton();
}

void MainWindow::on_actionKyvernAssistant_triggered()
{
    try {
        // A help program that still runs is reused.
        const bool running = assistantProcess.state() != QProcess::NotRunning;
        if (!running && !startChildProcess(assistantProcess, "kyvernassistant", getAssistantArguments()))
            outputWidget->writeErrorMessageException("Error: Cannot start Kyvern Assistant.");
    } catch (const std::logic_error& error) {
        logDebug("void MainWindow::on_actionKyvernAssistant_triggered() exception:\n" + QString::fromUtf8(error.what()));
        return;
    }

    postControlKey(Qt::Key_F1);
    assistantProcess.write(helpPageCommand().toUtf8());
    raiseProcessWindow(assistantProcess.processId());
}

// The help page that belongs to the tab in front.
QString MainWindow::helpPageCommand() const
{
    QString page = "index";
    if (project) {
        const QWidget* current = ui->tabWidget->currentWidget();
        if (current && current == project->getDataSetWidget())
            page = "dataset";
        else if (current && current == project->getNeuralNetworkWidget())
            page = "neuralnetwork";
        else if (current && current == project->getPerformanceFunctionalWidget())
            page = "performancefunctional";
        else if (current && current == project->getTrainingStrategyWidget())
            page = "trainingstrategy";
    }
    return "setSource ./" + page + ".html\n";
}

void MainWindow::executeEngine()
{
    run.execute();
}

void MainWindow::readEngineOutput()
{
    run.readOutput();
}

void MainWindow::readViewerOutput()
{
    viewer.readOutput();
}

void MainWindow::executeViewerByButton()
{
    QStringList arguments;
    if (project) {
        const TaskManagerWidget* taskManager = project->getTaskManagerWidget();
        const QString outputFileName = taskManager ? taskManager->getOutputFileName() : QString();
        // The name is only handed on: the viewer opens it through its own
        // door and says what it found there, so nothing here relies on it.
        if (QFileInfo::exists(outputFileName)) arguments << outputFileName;
    }
    viewer.request(arguments, false);
}

void MainWindow::executeViewer(int exitCode, QProcess::ExitStatus exitStatus)
{
    run.finished(exitCode, exitStatus);
}

// Re-reads the project file into the same pages and keeps the tab in front.
// A file that no longer reads leaves the project as the pages show it.
void MainWindow::reloadProject()
{
    QTabWidget* tabs = ui->tabWidget;
    const bool startPageShown = tabs->indexOf(startPageWidget) >= 0;
    QWidget* current = tabs->currentWidget();
    const int currentIndex = tabs->currentIndex();

    const int errorLinesBefore = outputWidget->getErrorLinesNumber();
    bool reading = false;
    try {
        // A pipe or a folder put at the name is never read: it might never end.
        const QString fileName = project->getProjectFileName();
        const QFileInfo file(fileName);
        if (file.exists() && !file.isFile())
            outputWidget->writeErrorMessageException("Error: Project file " + fileName + " is not a regular file.");
        reading = true;
        project->readKVP();
    } catch (const std::exception& error) {
        keepUnreadableProject(error, errorLinesBefore, reading && project->lastReadParsed());
    }

    if (startPageShown) setStartPage(true);
    if (current && tabs->indexOf(current) >= 0)
        tabs->setCurrentWidget(current);
    else if (currentIndex >= 0 && currentIndex < tabs->count())
        tabs->setCurrentIndex(currentIndex);
}

// The pages are then the one whole copy of the project: it stays open,
// unsaved, so that Save or Save As writes the file again.
void MainWindow::keepUnreadableProject(const std::exception& error, int errorLinesBefore, bool parsed)
{
    const QString fileName = project->getProjectFileName();
    if (outputWidget->getErrorLinesNumber() == errorLinesBefore)
        outputWidget->writeErrorMessage(readFailureLine(fileName, QString::fromUtf8(error.what())));
    project->setSaved(false);
    // A read ended by the program's end says so; the file was never judged.
    if (TerminationSignals::pending()) return;
    // A file that parses and is refused by the project is no unreadable one.
    const QString left = parsed ? " readable, but with contents the editor refuses" : " unreadable";
    outputWidget->writeWarningMessage("Warning: The run left project file " + fileName + left
                                      + ". The project stays open as it was before, unsaved: "
                                        "Save or Save As writes it again.");
}

void MainWindow::enableTaskManager()
{
    if (!project) return;
    if (TaskManagerWidget* taskManager = project->getTaskManagerWidget()) taskManager->setEnabled(true);
}

// While the engine runs the project file is its own: the pages and the
// commands that change the project wait, so the re-read after the run
// overwrites no edit.
void MainWindow::setProjectLocked(bool locked)
{
    for (QAction* action : {ui->actionSaveProject, ui->actionSaveAs, ui->actionEditProjectDescription, ui->actionClear})
        action->setEnabled(!locked);
    if (!project) return;
    const QList<QWidget*> pages = {project->getDataSetWidget(), project->getNeuralNetworkWidget(),
                                   project->getPerformanceFunctionalWidget(), project->getTrainingStrategyWidget()};
    for (QWidget* page : pages)
        if (page) page->setEnabled(!locked);
}

// Stop in the output panel.
bool MainWindow::stopEngine()
{
    return run.stop();
}

bool MainWindow::isEngineRunning() const
{
    return run.isRunning();
}

// Another project must not inherit a run: the engine ends first, or nothing changes.
bool MainWindow::endEngineAfterQuestion(const QString& title)
{
    if (!run.startingOrRunning()) return true;
    if (askQuestion(title, engineRunningQuestion) != QMessageBox::Yes) return false;
    // The engine may have finished by itself while the question was shown;
    // its end gives the line either way.
    run.end();
    return true;
}

// What opening an example must ask before its files are refreshed: a running
// engine and an unsaved project. False leaves everything as it was; saved
// tells whether the answer wrote the project file.
bool MainWindow::askToReplaceProject(bool* saved)
{
    if (saved) *saved = false;
    if (!endEngineAfterQuestion("Open project")) return false;
    if (!finishOpenEdits()) return false;
    if (!project || project->getSaved()) return true;
    return closeProjectAfterQuestion("Open project", closeBeforeOpenQuestion(project->getName()), saved);
}

void MainWindow::closeProcesses()
{
    run.close();
    // Each is asked to end without a wait; what is left of their time to end
    // is waited for once, for all, when the window goes at the program's end.
    viewer.close();
    if (assistantProcess.isOpen()) assistantProcess.close();
}
