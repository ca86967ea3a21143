/*
 * Runs the task picked in a tree of components and their tasks, and feeds the engine its task
 * document. A double-click or Enter on a child item sets taskName, refuses while the engine runs
 * or the project file is misnamed, saves the project and calls runTask. runTask disables the
 * widget, runs the chained checks for the item's component, saves again, builds the XML task
 * document (asking for parameters in dialogs where a task needs them), writes it next to the
 * project and starts the engine through the main window. Checks, refused values and cancelled
 * dialogs end a run by throwing std::logic_error, which runTask catches to enable the widget
 * again. Top-level items only switch the main tab to that component's page.
 */
#include "TaskManagerWidget.h"
#include "XmlText.h"
#include "BinsNumberDialog.h"
#include "FileDoor.h"
#include "CheckedWrite.h"
#include "Helpers.h"
#include "ui_TaskManagerWidget.h"

#include "ContextMenuStyle.h"
#include "DataFileReader.h"
#include "DataSetWidget.h"
#include "DirectionalInputDialog.h"
#include "InputsDialog.h"
#include "InstancesSplittingDialog.h"
#include "MainWindow.h"
#include "NeuralNetworkWidget.h"
#include "OpenEdits.h"
#include "OutputWidget.h"
#include "PerformanceFunctionalWidget.h"
#include "Project.h"
#include "RealField.h"
#include "SystemPath.h"
#include "TrainingStrategyWidget.h"

#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>

#include <new>
#include <stdexcept>

namespace {

// How the task document's lines name the file.
const QString tasksFileKind = QStringLiteral("tasks file");

// Component names: the tree's top items and the key of a task's checks and writer.
const QString dataSetComponent = "Data set";
const QString neuralNetworkComponent = "Neural network";
const QString performanceFunctionalComponent = "Performance functional";
const QString trainingStrategyComponent = "Training strategy";
// Selecting this top item shows no page: showComponent returns without switching tabs.
const QString testingAnalysisComponent = "Testing analysis";

// The task document's elements, as the engine reads them.
const QString rootTag = "KyvernDesignerTasks";
// Exactly one of these five tags sits under rootTag in each document, chosen from the component
// name by toKVT.
const QString dataSetTaskTag = "DataSetTask";
const QString neuralNetworkTaskTag = "NeuralNetworkTask";
const QString performanceFunctionalTaskTag = "PerformanceFunctionalTask";
const QString trainingStrategyTaskTag = "TrainingStrategyTask";
const QString testingAnalysisTaskTag = "TestingAnalysisTask";
// Parameter elements follow the task's text node inside the task element; their text is what the
// engine is given.
const QString binsNumberTag = "BinsNumber";
const QString instancesSplittingMethodTag = "InstancesSplittingMethod";
const QString trainingInstancesRatioTag = "TrainingInstancesRatio";
const QString generalizationInstancesRatioTag = "GeneralizationInstancesRatio";
const QString testingInstancesRatioTag = "TestingInstancesRatio";
const QString inputsTag = "Inputs";
const QString inputDataFileNameTag = "InputDataFileName";
const QString directionIndexTag = "DirectionIndex";
const QString referenceInputsTag = "ReferenceInputs";
const QString pointsNumberTag = "PointsNumber";
// Holds the input names joined by single spaces.
const QString jacobianDialogNamesTag = "JacobianDialogNames";

// The leading spaces are part of the source text, so tr() looks up its translation with them, in
// the TaskManagerWidget context this macro marks.
const char* const histogramBinsLabel =
    QT_TRANSLATE_NOOP("TaskManagerWidget", "                                   Number of histogram bins:");

void debugLog(const QString& text)
{
    // noquote writes the text as given instead of quoting and escaping it, so its line breaks stay
    // line breaks.
    qDebug().noquote() << text;
}

// A parameter dialog left without OK ends the run without a message.
[[noreturn]] void throwCancel()
{
    // runTask catches this and logs only a debug line, so the empty message puts nothing in the
    // output widget.
    throw std::logic_error("");
}

// Joins each value's written text with single spaces; an empty vector gives an empty string.
QString writeReals(const QVector<double>& values)
{
    QStringList texts;
    for (double value : values) texts.append(RealField::writtenText(value));
    return texts.join(' ');
}

// The frame every writer starts from: the root holding one empty task element.
QDomElement createTaskDocument(QDomDocument& document, const QString& taskTag)
{
    // The root becomes the document's only top element; every writer calls this once, before
    // adding anything else.
    QDomElement root = document.createElement(rootTag);
    document.appendChild(root);
    QDomElement task = document.createElement(taskTag);
    root.appendChild(task);
    return task;
}

void appendTaskText(QDomDocument& document, QDomElement& task, const QString& text)
{
    // The task name goes in as a bare text node, so it precedes any parameter elements appended
    // after it.
    task.appendChild(document.createTextNode(text));
}

void appendParameter(QDomDocument& document, QDomElement& task, const QString& tag, const QString& text)
{
    // One child element per parameter, holding only its text; elements appear in the order of the
    // calls.
    QDomElement element = document.createElement(tag);
    element.appendChild(document.createTextNode(text));
    task.appendChild(element);
}

} // namespace

TaskManagerWidget::TaskManagerWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::TaskManagerWidget)
{
    // The form must exist before the tree is reached through ui below.
    ui->setupUi(this);

    QTreeWidget* tree = ui->taksManagerWidget;
    // Leaves 20 pixels above the tree's contents.
    tree->setContentsMargins(0, 20, 0, 0);
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter sees Enter and Return before the tree does; eventFilter turns them into a run of
    // the current item.
    tree->installEventFilter(this);

    // itemDoubleClicked also passes a column, which selectAction does not take.
    connect(tree, &QTreeWidget::itemDoubleClicked, this, &TaskManagerWidget::selectAction);
    // With CustomContextMenu set above, a right-click emits this signal instead of showing a
    // default menu.
    connect(tree, &QTreeWidget::customContextMenuRequested, this, &TaskManagerWidget::showContextMenu);
}

TaskManagerWidget::~TaskManagerWidget()
{
    OpenEdits::drop(this);
    delete ui;
}

void TaskManagerWidget::setProject(Project* newProject)
{
    // Not owned. Until it is set selectAction does nothing, while the file name and output methods
    // dereference it straight away.
    project = newProject;
}

QString TaskManagerWidget::getTaskName() const
{
    return taskName;
}

void TaskManagerWidget::setTaskName(const QString& name)
{
    taskName = name;
}

QString TaskManagerWidget::getTasksFileName() const
{
    // The task document lives beside the project, named after it: project "wine" in /p gives
    // /p/wine.kvt.
    return project->getLocation().absoluteFilePath(project->getName() + ".kvt");
}

QString TaskManagerWidget::getOutputFileName() const
{
    // Same folder and name as the task document, with ".kvo".
    return project->getLocation().absoluteFilePath(project->getName() + ".kvo");
}

OutputWidget* TaskManagerWidget::getOutputWidget() const
{
    // Goes through the project and its main window, so both must be set.
    return project->getMainWindow()->getOutputWidget();
}

// Tree

void TaskManagerWidget::setTasksHidden(const QStringList& tasks, bool hidden)
{
    // Items are collected first and hidden after, in the order of the names given.
    QList<QTreeWidgetItem*> items;
    for (const QString& task : tasks) {
        // Exact, case-sensitive text anywhere in the tree; value(0) gives the first match, or null
        // when no item has that text.
        items.append(ui->taksManagerWidget
                         ->findItems(task, Qt::MatchExactly | Qt::MatchCaseSensitive | Qt::MatchRecursive, 0)
                         .value(0));
    }
    for (QTreeWidgetItem* item : items) {
        // A name with no matching item is skipped without notice.
        if (item) item->setHidden(hidden);
    }
}

void TaskManagerWidget::setPatternRecognitionTasksHidden(const bool& hidden)
{
    // These are the tree's item texts as they stand; a text that differs by one character matches
    // nothing.
    setTasksHidden({"Calculate binary classification tests", "Calculate confusion",
                    "Calculate target class distribution"},
                   hidden);
}

void TaskManagerWidget::setFunctionRegressionTasksHidden(const bool& hidden)
{
    setTasksHidden({"Perform linear regression analysis", "Calculate error data", "Calculate error data statistics",
                    "Calculate error data histograms"},
                   hidden);
}

void TaskManagerWidget::hideBinaryClassificationTests()
{
    setTasksHidden({"Calculate binary classification tests"}, true);
}

void TaskManagerWidget::showComponent(const QString& componentName)
{
    // Stays null only in the two branches that return before the tab switch.
    QWidget* page = nullptr;
    if (componentName == dataSetComponent) {
        page = project->getDataSetWidget();
    } else if (componentName == neuralNetworkComponent) {
        page = project->getNeuralNetworkWidget();
    } else if (componentName == performanceFunctionalComponent) {
        page = project->getPerformanceFunctionalWidget();
    } else if (componentName == trainingStrategyComponent) {
        page = project->getTrainingStrategyWidget();
    } else if (componentName == testingAnalysisComponent) {
        return;
    } else {
        // An unknown name is only logged; the current tab stays as it is.
        debugLog("Error: void TaskManagerWidget::showComponents(const QString&)\nUnknown component name: " +
                 componentName);
        return;
    }
    // Switches the main window's tab widget to the component's page.
    project->getMainWindow()->getTabWidget()->setCurrentWidget(page);
}

// Estimates a width that shows every item's text unclipped: the widest top-level text or indented
// child text, plus the style's extras.
int TaskManagerWidget::preferredWidth() const
{
    const QTreeWidget* tree = ui->taksManagerWidget;
    // Polishing first makes the font and style the tree will use count in the measure.
    tree->ensurePolished();
    const QFontMetrics metrics(tree->font());
    int widest = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* component = tree->topLevelItem(i);
        widest = qMax(widest, metrics.horizontalAdvance(component->text(0)));
        for (int j = 0; j < component->childCount(); ++j)
            widest = qMax(widest, tree->indentation() + metrics.horizontalAdvance(component->child(j)->text(0)));
    }
    // The branch decoration, the icon, the item's margins and a vertical scroll bar.
    const QStyle* style = tree->style();
    const int icon = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree);
    // Four times the focus frame margin plus one: a margin of 2 gives 4 * 3 = 12 pixels.
    const int margins = 4 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
    // One more indentation for the top level's branch decoration and the frame on both sides;
    // widest 180, indentation 20, icon 16, margins 12, scroll bar 15 and frame 1 give 245.
    return widest + tree->indentation() + icon + margins + scrollBar + 2 * tree->frameWidth();
}

void TaskManagerWidget::selectAction(QTreeWidgetItem* item)
{
    // Enter on a tree with no current item arrives here with null.
    if (!item) {
        debugLog("void TaskManagerWidget::selectAction(treeWidgetItem)\nTree widget item is NULL");
        return;
    }
    // With no project yet, double-clicks and Enter do nothing.
    if (!project) return;

    QTreeWidgetItem* parentItem = item->parent();
    // Only top-level items have no parent: they name a component, so its page is shown and no task
    // runs.
    if (!parentItem) {
        showComponent(item->text(0));
        return;
    }

    // Refused before the task name, the project file or the task document change.
    if (refuseWhileEngineRuns() || refuseProjectFileName()) return;

    const QString componentName = parentItem->text(0);
    // Every check and writer below reads taskName; it is set only once both refusals have passed.
    taskName = item->text(0);
    // A failed save or an unfinished edit stops the run before the engine is involved.
    if (!saveProjectForRun()) return;
    runTask(componentName);
}

// The engine reads the project file, so it must hold what the pages show: a
// run after a failed save would run on the file as it was before the edits.
// Every failure of the save has given its line.
bool TaskManagerWidget::saveProjectForRun()
{
    MainWindow* mainWindow = project->getMainWindow();
    // Open edits are finished first, so their values reach the pages before getSaved decides
    // whether anything is unsaved.
    if (mainWindow && !mainWindow->finishOpenEdits()) return false;
    // An already saved project needs no write.
    if (project->getSaved()) return true;
    // Unsaved with no main window: nothing can save, so the run is refused.
    return mainWindow && mainWindow->saveProjectFile();
}

// A run of its own while another runs would replace the task document and
// the output of the running one.
bool TaskManagerWidget::refuseWhileEngineRuns()
{
    const MainWindow* mainWindow = project->getMainWindow();
    // No main window counts as no engine running, so nothing is refused.
    if (!mainWindow || !mainWindow->isEngineRunning()) return false;
    // The line is written without throwing; the callers return when this gives true.
    getOutputWidget()->writeErrorMessage(engineRunningRefusal());
    return true;
}

bool TaskManagerWidget::refuseProjectFileName()
{
    // Empty when the project file already has the name the engine will look for.
    const QString refusal = getEngineProjectFileRefusal();
    if (refusal.isEmpty()) return false;
    // Written without throwing: selectAction returns on true before any state changes.
    getOutputWidget()->writeErrorMessage(refusal);
    return true;
}

QString TaskManagerWidget::engineRunningRefusal()
{
    return "Error: Kyvern Engine is still running a task. Wait for its end, or stop it, before running another.";
}

// The engine is told the project's name and folder and reads name + ".kvp"
// there: a project file named otherwise would leave it another file, or none.
QString TaskManagerWidget::getEngineProjectFileRefusal() const
{
    // The path the engine reads: the project's folder, its name and ".kvp".
    const QString engineFileName = project->getLocation().absoluteFilePath(project->getName() + ".kvp");
    // QFileInfo equality compares the files the paths name rather than their text, so
    // /p/./wine.kvp and /p/wine.kvp count as the same.
    if (QFileInfo(project->getProjectFileName()) == QFileInfo(engineFileName)) return QString();
    return "Error: Kyvern Engine reads only project files named with the extension .kvp, not "
           + project->getProjectFileName() + ". Save the project as " + engineFileName
           + " (Save as) and run the task again.";
}

bool TaskManagerWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Filters see events before the tree does, also while it is disabled.
    if (watched == ui->taksManagerWidget && event->type() == QEvent::KeyPress && ui->taksManagerWidget->isEnabled()) {
        // Safe to cast: the event type was checked to be a key press above.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Enter || key == Qt::Key_Return) {
            // Enter and Return run the current item as a double-click does; returning true keeps
            // the tree from also handling the key.
            selectAction(ui->taksManagerWidget->currentItem());
            return true;
        }
    }
    // Every other event, and every key other than Enter and Return, goes on as usual.
    return QWidget::eventFilter(watched, event);
}

void TaskManagerWidget::showContextMenu(const QPoint& position)
{
    QTreeWidget* tree = ui->taksManagerWidget;
    // Right-clicking empty space shows no menu.
    if (!tree->itemAt(position)) return;

    QMenu menu(tree);
    // The menu is a local object, so it is destroyed when this method returns.
    menu.setStyleSheet(contextMenuStyleSheet());
    QAction* expandAction = menu.addAction(QIcon(":/icons/icons/expand_list.svg"), tr("Expand All"));
    QAction* collapseAction = menu.addAction(QIcon(":/icons/icons/collapse_list.svg"), tr("Collapse All"));

    // exec blocks until the menu closes; a menu dismissed without a choice gives null and takes
    // the last branch.
    QAction* chosen = menu.exec(tree->viewport()->mapToGlobal(position));
    if (chosen == expandAction) {
        tree->expandAll();
    } else if (chosen == collapseAction) {
        tree->collapseAll();
    } else {
        debugLog("void TaskManagerWidget::showContextMenu(const QPoint&) const \n"
                 "Error: no action has been implemented in the context menu.");
    }
}

// Run

void TaskManagerWidget::runTask(const QString& componentName)
{
    // Before the task manager is touched: the running engine's end enables it.
    if (refuseWhileEngineRuns()) return;
    // The whole run is one try, so a check, a cancel or a failed write all end it the same way.
    try {
        // Disabled for the whole run: eventFilter ignores Enter while it is disabled, so a second
        // run cannot start while dialogs are open.
        setEnabled(false);
        // The checks run before any dialog, so a project that fails one is never asked for
        // parameters.
        checkTask(componentName);
        // A check may have drawn a new population: the engine must read it. A
        // save that failed has given its line and ends the run here, before
        // the task document is written.
        if (!saveProjectForRun()) throw std::logic_error("The project file was not written.");
        // Parameter dialogs run inside this call; a cancel or a refused value throws from it
        // before the file is written.
        writeKVT(componentName);
        OutputWidget* outputWidget = getOutputWidget();
        // Announces the component and task before the engine starts.
        outputWidget->writeRunningTaskMessage(componentName, taskName);
        outputWidget->showEngineOutput();
        // The last step of a run; success leaves the widget disabled.
        project->getMainWindow()->executeEngine();
    } catch (const std::logic_error& error) {
        // A check's failure, a cancel and the failed save above all end here, with only a debug
        // line from this handler.
        debugLog("void TaskManagerWidget::runTask() exception: \n" + QString::fromUtf8(error.what()));
        setEnabled(true);
    } catch (const std::bad_alloc&) {
        // A check that draws (a population, say) changes nothing when the memory runs out.
        getOutputWidget()->writeErrorMessage("Error: Not enough memory to run the task " + taskName + ".");
        // The task document and the engine are untouched; the widget is enabled again for another
        // try.
        setEnabled(true);
    }
}

// Checks

void TaskManagerWidget::checkTask(const QString& componentName)
{
    // Component names are the tree's top item texts, matched exactly.
    if (componentName == dataSetComponent) {
        checkDataSetTask();
    } else if (componentName == neuralNetworkComponent) {
        checkNeuralNetworkTask();
    } else if (componentName == performanceFunctionalComponent) {
        checkPerformanceFunctionalTask();
    } else if (componentName == trainingStrategyComponent) {
        checkTrainingStrategyTask();
    } else if (componentName == testingAnalysisComponent) {
        checkTestingAnalysisTask();
    } else {
        const QString message = "Error: void TaskManagerWidget::checkTask(const QString&, const QString&)\n"
                                "Unknown component name: " + componentName;
        // Thrown as a logic_error, so runTask's handler ends the run and enables the widget.
        throw std::logic_error(message.toUtf8().toStdString());
    }
}

// Each component is checked with its own checks after those of every earlier component.

void TaskManagerWidget::checkDataSetTask()
{
    DataSetWidget* dataSet = project->getDataSetWidget();
    // Each data set check is given taskName; the data file comes first, then input and target
    // variable counts.
    dataSet->checkDataFileName(taskName);
    dataSet->checkInputVariablesNumber(taskName);
    dataSet->checkTargetVariablesNumber(taskName);
}

void TaskManagerWidget::checkNeuralNetworkTask()
{
    checkDataSetTask();
    // The data set checks run first, then the network's own.
    checkNeuralNetworkComponent();
}

void TaskManagerWidget::checkPerformanceFunctionalTask()
{
    checkNeuralNetworkTask();
    checkPerformanceFunctionalComponent();
}

void TaskManagerWidget::checkTrainingStrategyTask()
{
    // E.g. "Perform training" runs the data set, neural network, performance functional and
    // training strategy checks, in that order.
    checkPerformanceFunctionalTask();
    checkTrainingStrategyComponent();
}

void TaskManagerWidget::checkTestingAnalysisTask()
{
    checkTrainingStrategyTask();
    // Testing analysis adds one check of its own: at least one testing instance.
    if (project->getDataSetWidget()->getTestingInstancesNumber() == 0)
        getOutputWidget()->writeErrorMessageException(
            "Testing analysis task error: The number of testing instaces cannot be zero.");
}

void TaskManagerWidget::checkNeuralNetworkComponent()
{
    NeuralNetworkWidget* neuralNetwork = project->getNeuralNetworkWidget();
    // Only function regression and pattern recognition get the architecture and parameter checks;
    // any other learning task gets the scaling table check alone.
    const Project::LearningTask learningTask = project->getLearningTask();

    neuralNetwork->checkScalingTable(taskName);
    if (learningTask == Project::FunctionRegression) {
        // Unscaling is checked for function regression only.
        neuralNetwork->checkUnscalingTable(taskName);
        neuralNetwork->checkArchitecture(taskName);
        neuralNetwork->checkParametersTable(taskName);
    } else if (learningTask == Project::PatternRecognition) {
        neuralNetwork->checkArchitecture(taskName);
        neuralNetwork->checkParametersTable(taskName);
        // The probabilistic layer is checked for pattern recognition only, after the parameters.
        neuralNetwork->checkProbabilisticLayer(taskName);
    }

    // The Jacobian needs derivable activations and, for pattern recognition, a derivable
    // probabilistic method as well.
    if (taskName == "Calculate Jacobian") {
        checkActivationFunctions(Differentiability::Jacobian);
        // The method is compared with its literal name "Competitive".
        if (learningTask == Project::PatternRecognition && neuralNetwork->getProbabilisticMethod() == "Competitive")
            getOutputWidget()->writeErrorMessageException(
                "Error: the 'Competitive' probabilistic method is not derivable.");
    }
}

void TaskManagerWidget::checkPerformanceFunctionalComponent()
{
    PerformanceFunctionalWidget* performanceFunctional = project->getPerformanceFunctionalWidget();
    performanceFunctional->checkMinkowskiParameter(taskName);
    performanceFunctional->checkNeuralParametersNormWeight(taskName);
    // Takes no task name, unlike the two checks above.
    performanceFunctional->checkRootMinkowskiNeuralPagesError();

    // Each task adds the checks of the instances it uses: training instances for performance and
    // gradient, generalization instances for generalization performance.
    if (taskName == "Report performance functional") {
        performanceFunctional->checkObjectiveRegularization(taskName);
    } else if (taskName == "Calculate performance") {
        performanceFunctional->checkTrainingInstances(taskName);
    } else if (taskName == "Calculate gradient") {
        performanceFunctional->checkTrainingInstances(taskName);
        // The gradient also needs derivable activations, checked with the Jacobian's wording.
        checkActivationFunctions(Differentiability::Jacobian);
    } else if (taskName == "Calculate generalization performance") {
        performanceFunctional->checkGeneralizationInstances(taskName);
    }
}

void TaskManagerWidget::checkTrainingStrategyComponent()
{
    TrainingStrategyWidget* trainingStrategy = project->getTrainingStrategyWidget();
    trainingStrategy->checkTrainingAlgorithms(taskName);
    // Every algorithm page is checked, whichever algorithms are selected.
    trainingStrategy->checkRandomSearchParameters(taskName);
    trainingStrategy->checkEvolutionaryAlgorithmParameters(taskName);
    trainingStrategy->checkGradientDescentParameters(taskName);
    trainingStrategy->checkConjugateGradientParameters(taskName);
    trainingStrategy->checkQuasiNewtonMethodParameters(taskName);
    trainingStrategy->checkLevenbergMarquardtParameters(taskName);
    trainingStrategy->checkLevenbergMarquardtPageError();
    // Takes no task name, like the Levenberg-Marquardt page check above.
    trainingStrategy->checkPopulation();
    trainingStrategy->checkGeneralizationInstancesError(taskName);

    // Only training needs every layer's activation function to be derivable.
    if (taskName == "Perform training") checkActivationFunctions(Differentiability::Training);
}

void TaskManagerWidget::checkActivationFunctions(Differentiability variant)
{
    const bool training = variant == Differentiability::Training;
    // One activation name per layer, split on single spaces; empty parts are kept and match
    // neither name below.
    const QStringList functions =
        project->getNeuralNetworkWidget()->getLayersActivationFunction().split(' ', Qt::KeepEmptyParts);
    // Every layer's function is compared with both threshold names: "Logistic Threshold Linear"
    // trips the Threshold check at its second layer.
    for (const QString& function : functions) {
        if (function == "Threshold") {
            getOutputWidget()->writeErrorMessageException(
                training ? "Perform training error: The threshold activation function is not derivable."
                         : "Perform training error: the threshold activation function is not derivable.");
        }
        if (function == "SymmetricThreshold") {
            getOutputWidget()->writeErrorMessageException(
                training ? "Perform training error: The SymmetricThreshold activation function is not derivable."
                         : "Perform training error: the SymmetricThreshold activation function is not derivable.");
        }
    }
}

// Task document

void TaskManagerWidget::writeKVT(const QString& componentName)
{
    // Every dialog runs before the file is touched, so a cancelled run
    // leaves the document of the previous run as it was.
    const QString fileName = getTasksFileName();
    QDomDocument document;
    QString text;
    try {
        // Dialogs run inside this call; a cancel propagates out of writeKVT, since only bad_alloc
        // is caught here.
        document = toKVT(componentName);
        // The document is turned into text once, and this same text is what gets written.
        text = XmlText::documentText(document);
    } catch (const std::bad_alloc&) {
        // Running out of memory while building or writing out the document counts as a failed
        // write of the tasks file.
        getOutputWidget()->writeErrorMessageException(
            writeFailureLine(tasksFileKind, fileName, CheckedWrite::outOfMemoryReason()));
    }
    // A character that XML cannot hold, coming from a name or a path, stops the run before the
    // file is touched; the line comes from the document's first fault.
    if (XmlText::firstForbiddenCharacter(text) >= 0)
        getOutputWidget()->writeErrorMessageException(
            XmlText::faultLine(XmlText::firstFault(document), fileName, tasksFileKind));

    // Set only by the callback, so it tells a failed open from a failed write in the debug line
    // below.
    bool opened = false;
    QString reason;
    QString notice;
    // The name is made up here, not chosen: it never leads through a link
    // another user put in the project folder.
    const bool written = CheckedWrite::writeFile(
        fileName,
        [&text, &opened](QIODevice& device) {
            // Set as soon as the device is handed over, before any byte is written.
            opened = true;
            // The write's result is the callback's result, which writeFile is given back.
            return writeUtf8(device, QStringRef(&text));
        },
        &reason, CheckedWrite::Links::FollowOwn, &notice);
    // On failure reason holds the cause, for the debug line and the output line alike.
    if (!written) {
        debugLog("Error: void TaskManagerWidget::writeKVT(const QString&, const QString&)\n"
                 + (opened ? QStringLiteral("Failed to write file: ") : QStringLiteral("Failed to open file for writing: "))
                 + reason);
        // Starting the engine now would run the task document of an earlier run.
        getOutputWidget()->writeErrorMessageException(writeFailureLine(tasksFileKind, fileName, reason));
    }
    // A notice is shown as a warning even after a good write; it never stops the run.
    if (!notice.isEmpty()) getOutputWidget()->writeWarningMessage("Warning: " + notice);
}

QDomDocument TaskManagerWidget::toKVT(const QString& componentName)
{
    // Component names map one to one onto the five writers.
    if (componentName == dataSetComponent) return dataSetTaskToXML();
    if (componentName == neuralNetworkComponent) return neuralNetworkTaskToXML();
    if (componentName == performanceFunctionalComponent) return performanceFunctionalTaskToXML();
    if (componentName == trainingStrategyComponent) return trainingStrategyTaskToXML();
    if (componentName == testingAnalysisComponent) return testingAnalysisTaskToXML();

    debugLog("Error: QDomDocument TaskManagerWidget::toXML(const QString&, const QString&) const\n"
             "Unknown component name: " + componentName);
    // An unknown name gives an empty document and only a debug line.
    return QDomDocument();
}

int TaskManagerWidget::askBinsNumber(const QString& title, const QString& label)
{
    // Parented to this widget, so it opens over it.
    BinsNumberDialog dialog(title, label, this);
    // Refusals on OK are written to the output while the dialog stays open.
    connect(&dialog, &BinsNumberDialog::refused, this, &TaskManagerWidget::writeRefusal);
    // Anything but OK ends the run through throwCancel; the count is read only after OK.
    if (dialog.exec() != QDialog::Accepted) throwCancel();
    return dialog.getBinsNumber();
}

QDomDocument TaskManagerWidget::dataSetTaskToXML()
{
    QDomDocument document;
    QDomElement task = createTaskDocument(document, dataSetTaskTag);

    // Tasks without parameters: the task element holds just the name.
    if (taskName == "Report data set" || taskName == "Unuse repeated instances" ||
        taskName == "Calculate data statistics") {
        appendTaskText(document, task, taskName);
    } else if (taskName == "Calculate data histograms") {
        // Asks first, so a cancelled dialog leaves the document unbuilt.
        const int binsNumber = askBinsNumber(tr("Bins number"), tr("Number of bins:"));
        appendTaskText(document, task, "Calculate data histograms");
        appendParameter(document, task, binsNumberTag, QString::number(binsNumber));
    } else if (taskName == "Calculate target class distribution") {
        appendTaskText(document, task, "Calculate target class distribution");
    } else if (taskName == "Split instances") {
        // Built without a parent, unlike the bins dialog.
        InstancesSplittingDialog dialog;
        connect(&dialog, &InstancesSplittingDialog::refused, this, &TaskManagerWidget::writeRefusal);
        dialog.exec();
        // The ratios are read right after exec but used only once the result is checked below.
        const double trainingRatio = dialog.getTrainingInstancesRatio();
        const double generalizationRatio = dialog.getGeneralizationInstancesRatio();
        const double testingRatio = dialog.getTestingInstancesRatio();
        if (dialog.result() != QDialog::Accepted) throwCancel();
        // Even after OK, a ratio that is no finite number written with a point ends the run.
        refuseNumbers(dialog.getRefusal());
        appendTaskText(document, task, "Split instances");
        // The combo's text is written as the splitting method, as it stands.
        appendParameter(document, task, instancesSplittingMethodTag, dialog.getInstancesSplittingCombo());
        appendParameter(document, task, trainingInstancesRatioTag, RealField::writtenText(trainingRatio));
        appendParameter(document, task, generalizationInstancesRatioTag, RealField::writtenText(generalizationRatio));
        appendParameter(document, task, testingInstancesRatioTag, RealField::writtenText(testingRatio));
    } else {
        // An unknown name still returns the frame, with an empty task element.
        debugLog("Error: QDomDocument TaskManagerWidget::dataSetTaskToXML(const QString&)\nUnknown task name: " +
                 taskName);
    }
    return document;
}

// A dialog value that is no finite number written with a point ends the run:
// the engine would get 0, 5 or inf instead. The dialogs refuse it on OK
// already; this holds for a dialog closed by other means.
void TaskManagerWidget::refuseNumbers(const QString& refusal)
{
    // An empty refusal means every value may be sent.
    if (!refusal.isEmpty()) getOutputWidget()->writeErrorMessageException(refusal);
}

// A dialog that refuses its OK stays open: the line says why.
void TaskManagerWidget::writeRefusal(const QString& line)
{
    // Written without throwing, so the dialog stays open and the run goes on.
    getOutputWidget()->writeErrorMessage(line);
}

void TaskManagerWidget::writeRangeWarning(const QString& prefix, const QString& name, double value,
                                          double minimum, double maximum)
{
    // Out-of-range values are warned about but still sent: value 12 with maximum 10 warns "greater
    // than its maximum" and the task runs with 12.
    if (minimum > value) {
        getOutputWidget()->writeWarningMessage(prefix + name + " (" + RealField::writtenText(value) +
                                               ") is less than its minimum (" + RealField::writtenText(minimum) + ").");
    } else if (value > maximum) {
        getOutputWidget()->writeWarningMessage(prefix + name + " (" + RealField::writtenText(value) +
                                               ") is greater than its maximum (" + RealField::writtenText(maximum) + ").");
    }
}

QDomDocument TaskManagerWidget::neuralNetworkTaskToXML()
{
    QDomDocument document;
    QDomElement task = createTaskDocument(document, neuralNetworkTaskTag);
    NeuralNetworkWidget* neuralNetwork = project->getNeuralNetworkWidget();

    if (taskName == "Report neural network" || taskName == "Calculate parameters norm" ||
        taskName == "Calculate parameters statistics") {
        // Parameterless network tasks carry just their name.
        appendTaskText(document, task, taskName);
    } else if (taskName == "Calculate parameters histogram") {
        // The bins label is translated here from the text marked at its definition.
        const int binsNumber = askBinsNumber(tr("Calculate parameters histogram"), tr(histogramBinsLabel));
        appendTaskText(document, task, "Calculate parameters histogram");
        appendParameter(document, task, binsNumberTag, QString::number(binsNumber));
    } else if (taskName == "Randomize parameters") {
        appendTaskText(document, task, "Randomize parameters");
    } else if (taskName == "Calculate outputs") {
        // The network's names, count and bounds are read before the dialog opens.
        const QStringList names = neuralNetwork->getInputsNames();
        const unsigned inputsNumber = neuralNetwork->getInputsNumber();
        const QVector<double> minimums = neuralNetwork->getInputsMinimums();
        const QVector<double> maximums = neuralNetwork->getInputsMaximums();

        InputsDialog dialog;
        connect(&dialog, &InputsDialog::refused, this, &TaskManagerWidget::writeRefusal);
        dialog.setInputsNames(names);
        dialog.exec();
        // Values are read before the result check; a cancel discards them.
        const QVector<double> values = dialog.getInputsValues();
        if (dialog.result() != QDialog::Accepted) throwCancel();
        refuseNumbers(dialog.getInputsRefusal(dialog.getDialogName()));

        QVector<double> inputs;
        // The loop follows the network's input count: value(i) gives 0 and an empty name for an
        // index past the dialog's values, so a shorter list sends zeros.
        for (int i = 0; i < static_cast<int>(inputsNumber); ++i) {
            writeRangeWarning("Warning: input ", names.value(i), values.value(i), minimums.value(i),
                              maximums.value(i));
            inputs.append(values.value(i));
        }
        appendTaskText(document, task, "Calculate outputs");
        // Only the first inputsNumber values are written, as one space-separated line.
        appendParameter(document, task, inputsTag, writeReals(inputs));
    } else if (taskName == "Calculate output data") {
        // Browsing starts in the project folder; the filter lists all files first.
        const QString chosenName =
            QFileDialog::getOpenFileName(this, tr("Input data file"), project->getLocation().absolutePath(),
                                         tr("All Files (*);;Text Files (*.txt);;Data Files (*.dat)"));
        // An empty name means the file dialog was closed without a choice.
        if (chosenName.isEmpty()) throwCancel();
        // The engine gets the file the system names, whatever tidies the path after.
        const QString fileName = SystemPath::absolute(chosenName);
        // The file is checked before it goes in the document, so a bad file ends the run with its
        // own line.
        checkInputDataFile(fileName);
        appendTaskText(document, task, "Calculate output data");
        appendParameter(document, task, inputDataFileNameTag, fileName);
    } else if (taskName == "Plot directional output") {
        const QStringList names = neuralNetwork->getInputsNames();
        const unsigned inputsNumber = neuralNetwork->getInputsNumber();
        const QVector<double> minimums = neuralNetwork->getInputsMinimums();
        const QVector<double> maximums = neuralNetwork->getInputsMaximums();

        DirectionalInputDialog dialog;
        connect(&dialog, &DirectionalInputDialog::refused, this, &TaskManagerWidget::writeRefusal);
        dialog.setInputsNames(names);
        dialog.arrangeReferencePointTable();
        dialog.exec();
        // Direction, reference point and points number are read before the result check.
        const int directionIndex = dialog.getDirectionIndex();
        const QVector<double> referencePoint = dialog.getReferencePoint();
        const int pointsNumber = static_cast<int>(dialog.getPointsNumber());
        if (dialog.result() != QDialog::Accepted) throwCancel();
        // The reference point is refused first, so the points number is judged only when the point
        // passes.
        refuseNumbers(dialog.getReferencePointRefusal(DirectionalInputDialog::getDialogName()));
        refuseNumbers(dialog.getPointsNumberRefusal(DirectionalInputDialog::getDialogName()));

        QVector<double> referenceInputs;
        for (int i = 0; i < static_cast<int>(inputsNumber); ++i) {
            // The input at directionIndex gets no range warning; every input's value is still
            // written.
            if (i != directionIndex)
                writeRangeWarning("Warning: reference point ", names.value(i), referencePoint.value(i),
                                  minimums.value(i), maximums.value(i));
            referenceInputs.append(referencePoint.value(i));
        }
        // Unlike the other task names, this text node ends in a line break.
        appendTaskText(document, task, "Plot directional output\n");
        appendParameter(document, task, directionIndexTag, QString::number(directionIndex));
        appendParameter(document, task, referenceInputsTag, writeReals(referenceInputs));
        appendParameter(document, task, pointsNumberTag, QString::number(pointsNumber));
    } else if (taskName == "Calculate Jacobian") {
        InputsDialog dialog;
        dialog.setDialogName("Calculate Jacobian");
        connect(&dialog, &InputsDialog::refused, this, &TaskManagerWidget::writeRefusal);
        const QStringList dialogNames = neuralNetwork->getInputsNames();
        dialog.setInputsNames(dialogNames);
        dialog.exec();
        // Here the result is checked before any value is read.
        if (dialog.result() != QDialog::Accepted) throwCancel();
        refuseNumbers(dialog.getInputsRefusal(dialog.getDialogName()));

        const QVector<double> values = dialog.getInputsValues();
        const unsigned inputsNumber = neuralNetwork->getInputsNumber();
        const QStringList names = neuralNetwork->getInputsNames();
        const QVector<double> minimums = neuralNetwork->getInputsMinimums();
        const QVector<double> maximums = neuralNetwork->getInputsMaximums();
        // Range warnings use the network's names and bounds, read after the dialog closed.
        for (int i = 0; i < static_cast<int>(inputsNumber); ++i)
            writeRangeWarning("Warning: Input ", names.value(i), values.value(i), minimums.value(i),
                              maximums.value(i));

        appendTaskText(document, task, "Calculate Jacobian");
        // The names given to the dialog, joined by spaces; the values are written as the dialog
        // returned them, whatever their count.
        appendParameter(document, task, jacobianDialogNamesTag, dialogNames.join(' '));
        appendParameter(document, task, inputsTag, writeReals(values));
    } else if (taskName == "Write expression") {
        appendTaskText(document, task, "Write expression");
    } else {
        debugLog("Error: QDomDocument TaskManagerWidget::neuralNetworkTaskToXML(const QString&)\n"
                 "Unknown task name: " + taskName);
    }
    return document;
}

QDomDocument TaskManagerWidget::performanceFunctionalTaskToXML()
{
    // Performance functional tasks carry no parameters, so the shared plain writer handles them.
    return plainTaskToXML(performanceFunctionalTaskTag,
                          {"Report performance functional", "Calculate performance", "Calculate gradient",
                           "Calculate generalization performance"},
                          "Error: QDomDocument TaskManagerWidget::performanceFunctionalTaskToXML(const QString&)\n");
}

QDomDocument TaskManagerWidget::trainingStrategyTaskToXML()
{
    // The two training strategy tasks carry no parameters either.
    return plainTaskToXML(trainingStrategyTaskTag, {"Report training strategy", "Perform training"},
                          "Error: QDomDocument TaskManagerWidget::trainingStrategyTaskToXML(const QString&)\n");
}

// For sections whose tasks carry no parameters: the task element holds just the name.
QDomDocument TaskManagerWidget::plainTaskToXML(const QString& sectionTag, const QStringList& taskNames,
                                               const QString& errorHeader)
{
    QDomDocument document;
    QDomElement task = createTaskDocument(document, sectionTag);

    // An exact membership test; an unknown name logs the header with the name and leaves the task
    // element empty.
    if (taskNames.contains(taskName)) {
        appendTaskText(document, task, taskName);
    } else {
        debugLog(errorHeader + "Unknown task name: " + taskName);
    }
    return document;
}

QDomDocument TaskManagerWidget::testingAnalysisTaskToXML()
{
    QDomDocument document;
    QDomElement task = createTaskDocument(document, testingAnalysisTaskTag);

    if (taskName == "Perform linear regression analysis" || taskName == "Calculate error data" ||
        taskName == "Calculate error data statistics") {
        // Tasks without parameters: the element holds just the name.
        appendTaskText(document, task, taskName);
    } else if (taskName == "Calculate error data histograms") {
        // Uses the same padded label as the parameters histogram.
        const int binsNumber =
            askBinsNumber(tr("Calculate error data histograms"), tr(histogramBinsLabel));
        appendTaskText(document, task, "Calculate error data histograms");
        appendParameter(document, task, binsNumberTag, QString::number(binsNumber));
    } else if (taskName == "Calculate confusion" || taskName == "Calculate binary classification tests") {
        // Pattern recognition tasks, written by name like the first group.
        appendTaskText(document, task, taskName);
    } else {
        debugLog("Error: QDomDocument TaskManagerWidget::testingAnalysisTaskToXML(const QString&)\n"
                 "Unknown task name: " + taskName);
    }
    return document;
}

// Input data file of "Calculate output data"

void TaskManagerWidget::checkInputDataFile(const QString& fileName)
{
    OutputWidget* outputWidget = getOutputWidget();
    // The start line is written first; writeDoneMessage closes it only once every check has
    // passed.
    outputWidget->writeInformationMessage("Setting input data file " + fileName + "... ");

    // A pipe or a device would never end and would hang the editor: only a
    // regular file is read, and anything else is refused with what it is.
    FileDoor door(fileName);
    // A missing file gets its own message, before the name is judged.
    if (door.isMissing()) outputWidget->writeMissingDataFileException(fileName);

    // Looks for ".txt" or ".dat" anywhere in the path, not only at its end: "a.dat.csv" passes.
    if (!fileName.contains(".txt") && !fileName.contains(".dat"))
        outputWidget->writeErrorMessageException("Error: File " + fileName + " is not a valid input data file.");

    if (!door.isOpen()) {
        debugLog("Error: void TaskManagerWidget::checkInputDataFile(const QString&)\n"
                 "Failed to open data file for reading.");
        // The line names the data file and the reason the door gives.
        outputWidget->writeErrorMessageException(OutputWidget::unopenedFileLine("Data", fileName, door.reason()));
    }

    // Read in blocks: a file without line breaks is never held whole.
    const DataFileReader::Failure failure = DataFileReader::checkInputData(door.device());
    // Each failure kind becomes its own text naming the file.
    if (failure != DataFileReader::NoFailure)
        outputWidget->writeErrorMessageException(DataFileReader::inputDataFailureText(failure, fileName));

    // Reached only when no check above has ended the run.
    outputWidget->writeDoneMessage();
}
