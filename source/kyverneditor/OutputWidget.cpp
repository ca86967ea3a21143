#include "OutputWidget.h"
#include "ui_OutputWidget.h"

#include "FileDoor.h"
#include "OpenEdits.h"

#include "ChildOutputTab.h"
#include "MainWindow.h"
#include "Project.h"
#include "StartPageWidget.h"
#include "TaskManagerWidget.h"

#include <QDebug>
#include <QDockWidget>
#include <QIcon>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// One style sheet on the list serves every line: a sheet of each line's own
// would be parsed and polished again for every line written.
const char* const messageListStyleSheet = "QPushButton { color:black; border: 0; text-align: left; }";

// The message list keeps the most recent lines, so that a run writing
// thousands of warnings costs the same however many came before.
const int keptMessageLines = 2000;
const QString droppedMessagesText =
    "[Earlier lines were dropped: this tab keeps the most recent " + QString::number(keptMessageLines) + " lines.]";

enum PagePosition { DataSetPage = 0, NeuralNetworkPage, PerformanceFunctionalPage, TrainingStrategyPage };

}

OutputWidget::OutputWidget(QWidget* parent)
    : QWidget(parent),
      ui(new Ui::OutputWidget),
      informationIcon(":/icons/icons/information.svg"),
      warningIcon(":/icons/icons/warning.svg"),
      errorIcon(":/icons/icons/error.svg")
{
    ui->setupUi(this);
    ui->scrollArea->setStyleSheet("background-color: rgb(255, 255, 255);");
    ui->scrollAreaWidgetContents->setStyleSheet(messageListStyleSheet);
    // A grid's rows never shrink, so the lines live in one box in its cell:
    // dropping the oldest then leaves the list as long as it holds.
    messageLayout = new QVBoxLayout;
    messageLayout->setObjectName("messageLayout");
    messageLayout->setSpacing(0);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    ui->gridLayout->addLayout(messageLayout, 0, 0);
    ui->gridLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui->outputTabWidget->setCurrentIndex(0);
    ui->stopPushButton->setEnabled(false);

    engineOutput = new ChildOutputTab(ui->enginePlainTextEdit, this);
    viewerOutput = new ChildOutputTab(ui->viewerPlainTextEdit, this);

    // The newest line stays in view unless the user has scrolled up to read.
    QScrollBar* bar = ui->scrollArea->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (followNewestLine) bar->setValue(maximum);
    });
    connect(bar, &QScrollBar::valueChanged, this,
            [this, bar](int value) { followNewestLine = value == bar->maximum(); });

    connect(ui->cleanPushButton, &QPushButton::clicked, this, &OutputWidget::cleanOutput);
    connect(ui->stopPushButton, &QPushButton::clicked, this, &OutputWidget::stopEngine);
    connect(ui->previousPushButton, &QPushButton::clicked, this, &OutputWidget::goToPreviousOutput);
    connect(ui->nextPushButton, &QPushButton::clicked, this, &OutputWidget::goToNextOutput);
}

OutputWidget::~OutputWidget()
{
    OpenEdits::drop(this);
    delete ui;
}

void OutputWidget::setMainWindow(MainWindow* window)
{
    mainWindow = window;
}

void OutputWidget::writeMessage(const QString& message, const QIcon& icon, QWidget* page)
{
    if (mainWindow) mainWindow->setStartPage(true);
    showEditorOutput();

    auto* line = new QPushButton(icon, message, ui->scrollAreaWidgetContents);

    int position = DataSetPage;
    if (page) {
        line->setCheckable(true);
        line->setCursor(Qt::PointingHandCursor);
        position = mainWindow ? mainWindow->getTabWidget()->indexOf(page) : -1;
        if (position >= 0 && isStartPageShown()) --position;
    }

    messageLayout->addWidget(line);
    showLine(line);
    dropEarliestMessages();

    switch (position) {
    case DataSetPage:
        connect(line, &QPushButton::clicked, this, &OutputWidget::setDataSet);
        break;
    case NeuralNetworkPage:
        connect(line, &QPushButton::clicked, this, &OutputWidget::setNeuralNetwork);
        break;
    case PerformanceFunctionalPage:
        connect(line, &QPushButton::clicked, this, &OutputWidget::setPerformanceFunctional);
        break;
    case TrainingStrategyPage:
        connect(line, &QPushButton::clicked, this, &OutputWidget::setTrainingStrategy);
        break;
    default:
        qDebug() << "Error: void OutputWidget::writeMessage(const QString&, const QString&, QWidget*)\n"
                    "The index of tabwidget does not exist.";
        break;
    }
}

// Showing a widget lays out its parent at once, at a cost that grows with the
// lines in the list: the list is laid out once, by the event loop, instead.
void OutputWidget::showLine(QWidget* line)
{
    QLayout* list = ui->scrollAreaWidgetContents->layout();
    list->setEnabled(false);
    line->show();
    list->setEnabled(true);
}

void OutputWidget::dropEarliestMessages()
{
    const int noted = droppedMessagesNote ? 1 : 0;
    if (messageLayout->count() - noted <= keptMessageLines) return;
    if (!droppedMessagesNote) {
        droppedMessagesNote =
            new QPushButton(informationIcon, droppedMessagesText, ui->scrollAreaWidgetContents);
        messageLayout->insertWidget(0, droppedMessagesNote);
        showLine(droppedMessagesNote);
    }
    while (messageLayout->count() - 1 > keptMessageLines) {
        QLayoutItem* item = messageLayout->takeAt(1);
        if (QWidget* line = item->widget()) {
            // Deleted later: a clicked line may still be in its own signal.
            line->hide();
            line->deleteLater();
        }
        delete item;
    }
}

void OutputWidget::writeInformationMessage(const QString& message, QWidget* page)
{
    writeMessage(message, informationIcon, page);
}

void OutputWidget::writeWarningMessage(const QString& message, QWidget* page)
{
    writeMessage(message, warningIcon, page);
}

void OutputWidget::writeErrorMessage(const QString& message, QWidget* page)
{
    // An error is never left out of view.
    followNewestLine = true;
    writeMessage(message, errorIcon, page);
    ++errorLinesNumber;

    // An error is never left in a hidden panel.
    if (mainWindow) {
        QDockWidget* dock = mainWindow->getOutputDockWidget();
        if (dock->isHidden()) dock->show();
    }
}

int OutputWidget::getErrorLinesNumber() const
{
    return errorLinesNumber;
}

void OutputWidget::writeErrorMessageException(const QString& message, QWidget* page)
{
    writeErrorMessage(message, page);
    throw std::logic_error(message.toUtf8().toStdString());
}

QString OutputWidget::missingFileLine(const QString& kind, const QString& name, const QString& path)
{
    const QString standing = FileDoor::standingLine(path.isEmpty() ? name : path, name);
    if (standing.isEmpty()) return "Error: " + kind + " file " + name + " does not exist.";
    return "Error: " + kind + " file " + standing + ".";
}

QString OutputWidget::unopenedFileLine(const QString& kind, const QString& name, const QString& reason,
                                       const QString& path)
{
    const QString standing = FileDoor::standingLine(path.isEmpty() ? name : path, name);
    if (!standing.isEmpty()) return "Error: " + kind + " file " + standing + ".";
    return "Error: Cannot open " + kind.toLower() + " file " + name + " for reading: " + reason + ".";
}

void OutputWidget::writeMissingDataFileException(const QString& name)
{
    writeErrorMessageException(missingFileLine("Data", name));
}

void OutputWidget::writeMissingOutputFileException(const QString& name)
{
    writeErrorMessageException(missingFileLine("Output", name));
}

void OutputWidget::writeMissingTasksFileException(const QString& name)
{
    writeErrorMessageException(missingFileLine("Tasks", name));
}

void OutputWidget::writeMissingProjectFileException(const QString& name)
{
    writeErrorMessageException(missingFileLine("Project", name));
}

void OutputWidget::writeDoneMessage()
{
    writeInformationMessage("Done!");
}

void OutputWidget::writeRunningTaskMessage(const QString& component, const QString& task)
{
    writeInformationMessage("Running " + component + " task: " + task + "...");
}

void OutputWidget::writeEngineStoppedMessage()
{
    writeInformationMessage("The engine process has been closed by the user.");
}

// Stop follows the engine, not the tab: the main window sets it.
void OutputWidget::showEditorOutput()
{
    ui->outputTabWidget->setCurrentWidget(ui->editorOutput);
}

void OutputWidget::showEngineOutput()
{
    ui->outputTabWidget->setCurrentWidget(ui->engineOutput);
}

void OutputWidget::setStopEnabled(bool enabled)
{
    ui->stopPushButton->setEnabled(enabled);
}

void OutputWidget::writeEngineOutput(const QString& text)
{
    engineOutput->append(text);
}

void OutputWidget::writeViewerOutput(const QString& text)
{
    viewerOutput->append(text);
}

void OutputWidget::cleanMessages()
{
    while (QLayoutItem* item = messageLayout->takeAt(0)) {
        if (QWidget* line = item->widget()) line->deleteLater();
        delete item;
    }
    droppedMessagesNote = nullptr;
}

void OutputWidget::cleanOutput()
{
    QWidget* current = ui->outputTabWidget->currentWidget();
    if (current == ui->editorOutput) {
        cleanMessages();
    } else if (current == ui->engineOutput) {
        engineOutput->clear();
    } else if (current == ui->viewerOutput) {
        viewerOutput->clear();
    }
}

void OutputWidget::cleanAllOutput()
{
    cleanMessages();
    engineOutput->clear();
    viewerOutput->clear();
}

void OutputWidget::stopEngine()
{
    // The task manager takes a new run only once the stopped run's end has
    // been handled, and that handling enables it and writes the line.
    if (mainWindow && mainWindow->stopEngine()) return;

    // Closing a project during a run can leave no project.
    Project* project = mainWindow ? mainWindow->getProject() : nullptr;
    if (project && project->getTaskManagerWidget()) project->getTaskManagerWidget()->setEnabled(true);
}

void OutputWidget::goToPreviousOutput()
{
    const int index = ui->outputTabWidget->currentIndex();
    if (index > 0) ui->outputTabWidget->setCurrentIndex(index - 1);
}

void OutputWidget::goToNextOutput()
{
    const int index = ui->outputTabWidget->currentIndex();
    if (index < ui->outputTabWidget->count() - 1) ui->outputTabWidget->setCurrentIndex(index + 1);
}

bool OutputWidget::isStartPageShown() const
{
    return mainWindow && mainWindow->getTabWidget()->indexOf(mainWindow->getStartPageWidget()) >= 0;
}

void OutputWidget::showPage(int pagePosition)
{
    if (!mainWindow) return;
    const int index = isStartPageShown() ? pagePosition + 1 : pagePosition;
    QTabWidget* tabs = mainWindow->getTabWidget();
    if (index < tabs->count()) tabs->setCurrentIndex(index);
}

void OutputWidget::setDataSet()
{
    showPage(DataSetPage);
}

void OutputWidget::setNeuralNetwork()
{
    showPage(NeuralNetworkPage);
}

void OutputWidget::setPerformanceFunctional()
{
    showPage(PerformanceFunctionalPage);
}

void OutputWidget::setTrainingStrategy()
{
    showPage(TrainingStrategyPage);
}
