#include "Project.h"
#include "BoundedXml.h"
#include "CheckedWrite.h"
#include "FileDoor.h"
#include "TerminationSignals.h"
#include "XmlText.h"

#include "DataSetWidget.h"
#include "Helpers.h"
#include "LoadProgress.h"
#include "MainWindow.h"
#include "NeuralNetworkWidget.h"
#include "OutputWidget.h"
#include "PerformanceFunctionalWidget.h"
#include "TaskManagerWidget.h"
#include "TrainingStrategyWidget.h"

#include <QDebug>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>

#include <new>
#include <stdexcept>

namespace {

// Names shared by the project file's writer and reader.
const QString rootTag = "KyvernDesignerProject";
const QString versionAttribute = "Version";
const QString learningTaskAttribute = "LearningTask";
const QString descriptionTag = "Description";
const QString dataSetTag = "DataSet";
const QString neuralNetworkTag = "NeuralNetwork";
const QString performanceFunctionalTag = "PerformanceFunctional";
const QString trainingStrategyTag = "TrainingStrategy";

// How the writer's lines name the file.
const QString projectFileKind = "project file";

const QString functionRegressionText = "FunctionRegression";
const QString patternRecognitionText = "PatternRecognition";


}

Project::Project() = default;

Project::Project(MainWindow* window)
    : mainWindow(window)
{
}

Project::~Project()
{
    deleteComponents();
}

void Project::deleteComponents()
{
    delete taskManagerWidget;
    taskManagerWidget = nullptr;
    delete dataSetWidget;
    dataSetWidget = nullptr;
    delete neuralNetworkWidget;
    neuralNetworkWidget = nullptr;
    delete performanceFunctionalWidget;
    performanceFunctionalWidget = nullptr;
    delete trainingStrategyWidget;
    trainingStrategyWidget = nullptr;
}

MainWindow* Project::getMainWindow() const { return mainWindow; }
TaskManagerWidget* Project::getTaskManagerWidget() const { return taskManagerWidget; }
DataSetWidget* Project::getDataSetWidget() const { return dataSetWidget; }
NeuralNetworkWidget* Project::getNeuralNetworkWidget() const { return neuralNetworkWidget; }
PerformanceFunctionalWidget* Project::getPerformanceFunctionalWidget() const { return performanceFunctionalWidget; }
TrainingStrategyWidget* Project::getTrainingStrategyWidget() const { return trainingStrategyWidget; }
QString Project::getName() const { return name; }
QDir Project::getLocation() const { return location; }
Project::LearningTask Project::getLearningTask() const { return learningTask; }
QString Project::getProjectFileName() const { return location.absoluteFilePath(name + fileExtension); }
bool Project::getSaved() const { return saved; }
QString Project::getDescription() const { return description; }

void Project::setMainWindow(MainWindow* window) { mainWindow = window; }
void Project::setTaskManagerWidget(TaskManagerWidget* widget) { taskManagerWidget = widget; }
void Project::setDataSetWidget(DataSetWidget* widget) { dataSetWidget = widget; }
void Project::setNeuralNetworkWidget(NeuralNetworkWidget* widget) { neuralNetworkWidget = widget; }
void Project::setPerformanceFunctionalWidget(PerformanceFunctionalWidget* widget) { performanceFunctionalWidget = widget; }
void Project::setTrainingStrategyWidget(TrainingStrategyWidget* widget) { trainingStrategyWidget = widget; }
void Project::setName(const QString& newName) { name = newName; }
void Project::setLocation(const QDir& newLocation) { location = newLocation; }
void Project::setFileExtension(const QString& extension) { fileExtension = extension; }
void Project::setDescription(const QString& newDescription) { description = newDescription; }

void Project::setLearningTask(const LearningTask& newLearningTask)
{
    // Pages built for the other task hold what that task shows and writes: a
    // file read after another program changed the task gets new pages, as
    // opening it would.
    const bool known = newLearningTask == FunctionRegression || newLearningTask == PatternRecognition;
    if (known && newLearningTask != learningTask) deleteComponents();
    learningTask = newLearningTask;
    if (learningTask == FunctionRegression) {
        setFunctionRegressionComponents();
    } else if (learningTask == PatternRecognition) {
        setPatternRecognitionComponents();
    } else {
        qDebug() << "Error: void Project::setLearningTask(const Project::LearningTask&)\nUnknown learning task";
    }
}

void Project::setLearningTask(const QString& text)
{
    if (text == functionRegressionText) {
        setLearningTask(FunctionRegression);
    } else if (text == patternRecognitionText) {
        setLearningTask(PatternRecognition);
    } else {
        qDebug() << "Error: void Project::setLearningTask(const QString&)\nUnknown learning task";
    }
}

QString Project::writeLearningTask() const
{
    if (learningTask == FunctionRegression) return functionRegressionText;
    if (learningTask == PatternRecognition) return patternRecognitionText;
    throw std::logic_error("Kyvern Editor Exception:\nQString Project::writeLearningTask()\nUnknown learning task\n");
}

void Project::setComponents()
{
    const bool functionRegression = learningTask == FunctionRegression;

    if (mainWindow) {
        mainWindow->closeTabs(0);
        mainWindow->getOutputDockWidget()->show();
    }

    if (!taskManagerWidget) taskManagerWidget = new TaskManagerWidget();
    taskManagerWidget->setProject(this);
    if (functionRegression)
        taskManagerWidget->setPatternRecognitionTasksHidden(true);
    else
        taskManagerWidget->setFunctionRegressionTasksHidden(true);

    if (mainWindow) {
        QDockWidget* dock = mainWindow->getTaskManagerDockWidget();
        dock->show();
        dock->setWidget(taskManagerWidget);
        // No task name is cut at the dock's first width.
        const int width = taskManagerWidget->preferredWidth();
        if (dock->width() < width) mainWindow->resizeDocks({dock}, {width}, Qt::Horizontal);
    }

    if (!dataSetWidget) {
        dataSetWidget = new DataSetWidget();
        dataSetWidget->setWindowIcon(QIcon(":/icons/icons/data_set.svg"));
    }
    dataSetWidget->setProject(this);
    if (!neuralNetworkWidget) {
        neuralNetworkWidget = new NeuralNetworkWidget();
        neuralNetworkWidget->setWindowIcon(QIcon(":/icons/icons/neural_network.svg"));
    }
    neuralNetworkWidget->setProject(this);
    neuralNetworkWidget->setUnscalingLayerVisible(functionRegression);
    neuralNetworkWidget->setProbabilisticLayerVisible(!functionRegression);
    if (!performanceFunctionalWidget) {
        performanceFunctionalWidget = new PerformanceFunctionalWidget();
        performanceFunctionalWidget->setWindowIcon(QIcon(":/icons/icons/performance_functional.svg"));
    }
    performanceFunctionalWidget->setProject(this);
    if (!trainingStrategyWidget) {
        trainingStrategyWidget = new TrainingStrategyWidget();
        trainingStrategyWidget->setWindowIcon(QIcon(":/icons/icons/training_strategy.svg"));
    }
    trainingStrategyWidget->setProject(this);

    if (mainWindow) {
        QTabWidget* tabs = mainWindow->getTabWidget();
        const QPair<QWidget*, const char*> pageTabs[] = {{dataSetWidget, "Data set"},
                                                         {neuralNetworkWidget, "Neural network"},
                                                         {performanceFunctionalWidget, "Performance functional"},
                                                         {trainingStrategyWidget, "Training strategy"}};
        // A page read again keeps its tab, and a tab put back keeps the
        // page's one icon: every new icon keeps pixmaps of its own for as
        // long as the editor runs.
        for (int i = 0; i < 4; ++i)
            if (tabs->indexOf(pageTabs[i].first) < 0)
                tabs->insertTab(i, pageTabs[i].first, pageTabs[i].first->windowIcon(), pageTabs[i].second);
    }
}

void Project::setFunctionRegressionComponents()
{
    setComponents();
}

void Project::setPatternRecognitionComponents()
{
    setComponents();
}

void Project::setSaved(const bool& newSaved)
{
    saved = newSaved;
    if (mainWindow) mainWindow->setWindowTitle(mainWindow->arrangeWindowTitle());
}

void Project::clear()
{
    if (dataSetWidget) dataSetWidget->clearVariablesInformation();
    if (neuralNetworkWidget) neuralNetworkWidget->clear();
    if (performanceFunctionalWidget) performanceFunctionalWidget->clear();
    if (trainingStrategyWidget) trainingStrategyWidget->clear();
    setSaved(false);
}

QDomDocument Project::toKVP(bool withInstanceItems, bool withHeldParameters) const
{
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction("xml", "version='1.0'"));

    QDomElement root = document.createElement(rootTag);
    document.appendChild(root);
    root.setAttribute(versionAttribute, 1.0);
    root.setAttribute(learningTaskAttribute, writeLearningTask());

    if (!description.isEmpty()) {
        QDomElement descriptionElement = document.createElement(descriptionTag);
        descriptionElement.appendChild(document.createTextNode(description));
        root.appendChild(descriptionElement);
    }

    // The pages that grow with the variables share the bar of a long save.
    if (dataSetWidget) {
        const LoadProgress::Share dataSet(0, 400);
        root.appendChild(document.importNode(dataSetWidget->toXML(withInstanceItems).documentElement(), true));
    }
    if (neuralNetworkWidget) {
        const LoadProgress::Share neuralNetwork(400, 1000);
        root.appendChild(
            document.importNode(neuralNetworkWidget->toXML(withHeldParameters).documentElement(), true));
    }
    if (performanceFunctionalWidget)
        root.appendChild(document.importNode(performanceFunctionalWidget->toXML().documentElement(), true));
    if (trainingStrategyWidget)
        root.appendChild(document.importNode(trainingStrategyWidget->toXML().documentElement(), true));

    return document;
}

void Project::writeKVP()
{
    const QString fileName = getProjectFileName();
    QString reason;
    QString notice;
    bool written = false;
    // What the network page shows before the save applies a size typed without Enter.
    NeuralNetworkWidget::MultilayerState shownNetwork;
    if (neuralNetworkWidget) shownNetwork = neuralNetworkWidget->multilayerState();
    // A long save shows its progress as a load does, and its events are heard
    // between the blocks of every part that grows with the project.
    const QString savingText = "Saving " + fileName + "...";
    const LoadProgress progress(mainWindow, savingText, {}, LoadProgress::Saving);
    LoadProgress::stage(savingText);
    try {
        // The whole document is built and checked before the file is touched: a
        // page that refuses to be written (a cell the engine could not read, say)
        // gives its line and throws, which leaves the old file as it was and the
        // project unsaved.
        {
            // The bar's first tenth: a share of the pages' below cannot be
            // heard more often than it moves.
            const LoadProgress::Share checking(0, 100);
            if (neuralNetworkWidget) neuralNetworkWidget->checkNumberCells();
        }
        // Values held without the table, drawn or read from the file, are
        // written straight into the file, a block at a time, never as one text
        // inside the document: a wide data file's network holds millions.
        const HeldParameters held =
            neuralNetworkWidget ? neuralNetworkWidget->heldParametersToWrite() : HeldParameters();

        // One bar for the rest of the save, shared by its parts as their bytes
        // roughly go: the pages, the instance items and the held parameters.
        // The pages take a third at least: the bar moves in thousandths, and
        // their events are heard only as often as it moves.
        const qint64 variables = dataSetWidget ? dataSetWidget->getVariablesNumber() : 0;
        const qint64 itemsBytes = dataSetWidget ? 60 * qint64(dataSetWidget->getInstancesNumber()) : 0;
        const qint64 heldBytes = held.writtenBytes();
        const qint64 pagesBytes = qMax(600 * variables + 10000, (itemsBytes + heldBytes) / 2);
        const qint64 totalBytes = pagesBytes + itemsBytes + heldBytes;
        const auto shareOf = [totalBytes](qint64 before, qint64 bytes) {
            return LoadProgress::Share(100 + int(before * 900 / totalBytes), 100 + int((before + bytes) * 900 / totalBytes));
        };

        // A logout or kill ends the save: the write then fails with its line.
        const std::function<bool()> stopRequested = [] { return TerminationSignals::pending(); };
        QString text;
        {
            const LoadProgress::Share pages = shareOf(0, pagesBytes);
            QDomDocument document;
            {
                const LoadProgress::Share building(0, 500);
                document = toKVP(false, false);
            }
            {
                // The writer asks once a thousand nodes or tags: about thirty
                // of each a variable, counted here twice over.
                const LoadProgress::Share writing(500, 950);
                qint64 asked = 0;
                const qint64 asks = 2 * (2 * (30 * variables + 200) / 1024 + 2);
                text = XmlText::documentText(document, 1, [&asked, asks] {
                    LoadProgress::advance(++asked, asks);
                    return TerminationSignals::pending();
                });
            }
            const LoadProgress::Share checking(950, 1000);
            if (XmlText::firstForbiddenCharacter(text) >= 0) {
                XmlText::Fault fault = XmlText::firstFault(document);
                if (fault.field.isEmpty()) fault = XmlText::firstFault(toKVP(true, false));
                throwError(XmlText::faultLine(fault, fileName, projectFileKind));
            }
            if (dataSetWidget) {
                const XmlText::Fault fault = dataSetWidget->instanceUsesFault();
                if (!fault.field.isEmpty()) throwError(XmlText::faultLine(fault, fileName, projectFileKind));
            }
        }
        const int heldPlace = held.isEmpty() ? text.size() : NeuralNetworkWidget::heldParametersPlace(text);

        // Written as a stream: the instance items and the held parameters
        // never stand in memory whole.
        if (text.isEmpty()) {
            reason = CheckedWrite::abandonedReason();
        } else if (heldPlace < 0) {
            reason = "the network's parameters have no place in the document";
        } else {
            written = CheckedWrite::writeFile(
                fileName,
                [&](QIODevice& device) {
                    const QString head = heldPlace == text.size() ? text : text.left(heldPlace);
                    {
                        const LoadProgress::Share items = shareOf(pagesBytes, itemsBytes);
                        const bool headWritten = dataSetWidget
                                                     ? dataSetWidget->writeWithInstanceItems(device, head, stopRequested)
                                                     : writeUtf8(device, QStringRef(&head));
                        if (!headWritten) return false;
                    }
                    if (heldPlace == text.size()) return true;
                    const LoadProgress::Share parameters = shareOf(pagesBytes + itemsBytes, heldBytes);
                    const qint64 heldStart = device.pos();
                    const std::function<bool()> blockWritten = [&device, heldStart, heldBytes, &stopRequested] {
                        LoadProgress::advance(device.pos() - heldStart, heldBytes);
                        return stopRequested();
                    };
                    return held.write(device, blockWritten) && writeUtf8(device, text.midRef(heldPlace));
                },
                &reason, CheckedWrite::Links::Follow, &notice);
        }
    } catch (const std::bad_alloc&) {
        reason = CheckedWrite::outOfMemoryReason();
    }

    if (!written) {
        // A save refused for memory leaves the page as it showed the network:
        // a change it took on the way is undone whole.
        if (neuralNetworkWidget && reason == CheckedWrite::outOfMemoryReason())
            neuralNetworkWidget->restoreMultilayer(shownNetwork);
        const QString message = writeFailureLine(projectFileKind, fileName, reason);
        try {
            if (mainWindow) mainWindow->getOutputWidget()->writeErrorMessageException(message);
            throw std::logic_error(message.toStdString());
        } catch (const std::logic_error& error) {
            qDebug() << "void Project::writeKVP() exception: \n" << error.what();
        }
        return;
    }

    // What the pages show is what was saved.
    if (performanceFunctionalWidget) performanceFunctionalWidget->showSavedValues();
    if (trainingStrategyWidget) trainingStrategyWidget->showSavedValues();
    const bool variablesArranged = dataSetWidget && dataSetWidget->showSavedTexts();
    const bool itemsArranged = neuralNetworkWidget && neuralNetworkWidget->showSavedTexts();
    setSaved(true);
    if (!notice.isEmpty() && mainWindow) mainWindow->getOutputWidget()->writeWarningMessage("Warning: " + notice);
    if ((variablesArranged || itemsArranged) && mainWindow)
        mainWindow->getOutputWidget()->writeWarningMessage(arrangedTextsWarning());
}

void Project::throwError(const QString& message) const
{
    if (mainWindow) mainWindow->getOutputWidget()->writeErrorMessageException(message);
    throw std::logic_error(message.toStdString());
}

void Project::readKVP()
{
    const QString fileName = getProjectFileName();
    readParsed = false;

    // Bytes as they are: the document's own encoding decides, and a text-mode
    // read would drop the 0x0D bytes of a UTF-16 file. A FIFO or a device at
    // the name is refused at once, never waited on.
    FileDoor door(fileName);
    if (door.isMissing()) {
        if (mainWindow) mainWindow->getOutputWidget()->writeMissingProjectFileException(fileName);
        throw std::logic_error(("Error: Project file " + fileName + " does not exist.").toStdString());
    }
    if (!door.isOpen())
        throwError(OutputWidget::unopenedFileLine("Project", fileName, door.reason()) + " Load process aborted.");
    QIODevice& file = door.device();
    // A save in place that did not finish left the old bytes beside it: said
    // before the read, which a torn file may fail.
    if (!door.keptCopyLine().isEmpty() && mainWindow)
        mainWindow->getOutputWidget()->writeWarningMessage("Warning: " + door.keptCopyLine());

    // One progress window for the whole read, the data file's included; a
    // logout or kill meanwhile ends it wherever it is.
    const QString endingLine = "Error: Project file " + fileName + " was not read: the editor is ending.";
    const LoadProgress progress(mainWindow, "Reading " + fileName + "...", [this, &endingLine] { throwError(endingLine); });

    QDomDocument document;
    QString reason;
    BoundedXml::Options options;
    options.keptRootChildren = QStringList{descriptionTag, dataSetTag, neuralNetworkTag, performanceFunctionalTag,
                                           trainingStrategyTag};
    // The document is read, never written back: no page reads a comment.
    options.keepsComments = false;
    StreamedInstanceUses instances;
    DataSetWidget::streamInstanceUses(options, instances);
    // A large file takes a while on the window's thread: a logout or kill
    // meanwhile ends the read, and the program ends as soon as it returns.
    options.stopRequested = [&file] {
        LoadProgress::advance(file.pos(), file.size());
        return TerminationSignals::pending();
    };
    const BoundedXml::Result parsed = BoundedXml::parse(file, document, &reason, options);
    if (parsed == BoundedXml::Result::Stopped) throwError(endingLine);
    if (parsed != BoundedXml::Result::Parsed)
        throwError("Error: " + fileName + " is not a valid project file: " + reason + ". Load process aborted.");

    readParsed = true;
    applyKeepingShown(document, &instances);
    setSaved(true);
}

// A page may refuse its element after others have taken theirs: the pages
// then go back to what they showed, so that a failed read loses nothing.
void Project::applyKeepingShown(const QDomDocument& document, const StreamedInstanceUses* streamedInstances)
{
    const bool shows = learningTask == FunctionRegression || learningTask == PatternRecognition;
    const QString shownDescription = description;
    // The instance uses are kept as the page holds them, beside a document
    // without their items: a tree of every instance would cost more than
    // reading the file does.
    QDomDocument shown;
    StreamedInstanceUses shownInstances;
    // A network's held values are left out of it too, put back only if the pages go back.
    HeldParameters shownHeld;
    try {
        if (shows) {
            if (neuralNetworkWidget) shownHeld = neuralNetworkWidget->heldParametersToWrite();
            shown = toKVP(false, false);
            if (dataSetWidget) shownInstances = dataSetWidget->shownInstanceUses(shown);
        }
    } catch (const std::exception&) {
        shown.clear();
    }
    try {
        fromKVP(document, streamedInstances);
    } catch (const std::exception&) {
        if (!shown.isNull()) {
            try {
                if (!shownHeld.isEmpty()) NeuralNetworkWidget::putHeldParameters(shown, shownHeld);
                fromKVP(shown, &shownInstances);
            } catch (const std::exception& error) {
                qDebug() << "void Project::applyKeepingShown() exception: \n" << error.what();
            }
        }
        description = shownDescription;
        throw;
    }
}

void Project::fromKVP(const QDomDocument& document, const StreamedInstanceUses* streamedInstances)
{
    const QDomElement root = document.firstChildElement(rootTag);
    if (root.isNull()) throwError("Error: Invalid contents in project document.");

    const QString learningTaskText = root.attribute(learningTaskAttribute);
    if (learningTaskText != functionRegressionText && learningTaskText != patternRecognitionText)
        throwError("Error: Invalid contents in project document.");
    // Pages read again keep what the file does not replace, where opening the
    // file would show new pages: they are read again only when the file
    // replaces each of them.
    bool replacesPages = true;
    for (const QString& tag : {dataSetTag, neuralNetworkTag, performanceFunctionalTag, trainingStrategyTag})
        replacesPages = replacesPages && !root.firstChildElement(tag).isNull();
    if (dataSetWidget && !dataSetWidget->getDataFileName().isEmpty()
        && DataSetWidget::storedDataFileName(root).isEmpty())
        replacesPages = false;
    if (!replacesPages) deleteComponents();
    setLearningTask(learningTaskText);

    const QDomElement descriptionElement = root.firstChildElement(descriptionTag);
    if (!descriptionElement.isNull()) description = XmlText::elementText(descriptionElement);

    const QDomElement dataSetElement = root.firstChildElement(dataSetTag);
    if (!dataSetElement.isNull()) dataSetWidget->fromXML(root, streamedInstances);

    const QDomElement neuralNetworkElement = root.firstChildElement(neuralNetworkTag);
    if (!neuralNetworkElement.isNull()) neuralNetworkWidget->fromXML(root);

    const QDomElement performanceFunctionalElement = root.firstChildElement(performanceFunctionalTag);
    if (!performanceFunctionalElement.isNull())
        performanceFunctionalWidget->fromXML(root);

    const QDomElement trainingStrategyElement = root.firstChildElement(trainingStrategyTag);
    if (!trainingStrategyElement.isNull())
        trainingStrategyWidget->fromXML(root);
}
