/*
 * Builds the training strategy page: one list and stacked widget choose the initialization
 * algorithm, another pair chooses the main algorithm, and each algorithm's page holds parameters
 * that one-control getters read back. The lineEditDefaults table sets up the real-valued line
 * edits, giving each its default text, validator bounds and tool tip; changes to the page's
 * controls mark the project unsaved. Task checks hand range tests to TrainingParametersChecks and
 * write failures through writeCheckError. toXML first refuses numbers that could not be read back,
 * then writes only the two selected algorithms through TrainingStrategyXml. fromXML selects pages
 * from the file before reading their values, and the evolutionary population's size is limited
 * both when typed and when read.
 */
#include "TrainingStrategyWidget.h"
#include "ui_TrainingStrategyWidget.h"

#include "DataSetWidget.h"
#include "EvolutionaryPopulation.h"
#include "Helpers.h"
#include "MainWindow.h"
#include "NeuralNetworkWidget.h"
#include "OpenEdits.h"
#include "OutputWidget.h"
#include "PerformanceFunctionalWidget.h"
#include "PointDecimalValidator.h"
#include "RealField.h"
#include "TrainingParametersChecks.h"
#include "TrainingStrategyXml.h"
#include "Project.h"
#include "WholeNumberSpinBox.h"

#include <QDebug>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTextStream>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <functional>
#include <cmath>
#include <stdexcept>

namespace {

namespace Tag = TrainingStrategyTag;
using Xml = TrainingStrategyXml;

// The message for a population whose size times the network's parameter count is above
// maximumPopulationValues. It is used both while a size is typed and when a stored population is
// read.
QString populationLimitText()
{
    return "The population size times the number of parameters cannot exceed "
           + QString::number(TrainingStrategyWidget::maximumPopulationValues);
}

// QString::toDouble reads the C locale whatever the user's locale is; text that
// is no number gives 0.
double lineEditValue(const QLineEdit* lineEdit)
{
    return lineEdit->text().toDouble();
}

// One row for each real-valued parameter field. It holds a pointer to a member of the generated Ui
// class, so the table reaches the QLineEdit of any ui instance through ui->*lineEdit, plus the
// field's default text, validator range, decimals and tool tip.
struct LineEditDefault
{
    QLineEdit* Ui::TrainingStrategyWidget::*lineEdit;
    const char* text;
    double bottom;
    double top;
    int decimals;
    const char* toolTip;
};

// Tool tips shared by the fields that the four gradient-based pages have in common; the ranges
// they state match the bottom and top of those rows.
const char* const performanceGoalZero = "The performance goal must be equal or greater than zero.";
const char* const gradientNormGoalZero = "The gradient norm goal must be equal or greater than zero.";
const char* const toleranceRange = "The training rate tolerance must be comprised between 1.0e-12 and 1.0e-3.";
const char* const incrementNormRange = "The minimum parameters increment norm must be comprised between 0 and 1.0e-3.";
const char* const performanceIncreaseRange = "The minimum performance increase must be comprised between 0 and 1.0e-3.";

using U = Ui::TrainingStrategyWidget;

// Drives setLineEdit, showSavedValues, checkWrittenNumbers and the constructor's RealField set-up.
// Row order decides only which refused field checkWrittenNumbers reports first. The line-search
// and damping rows have the bounds that TrainingParametersChecks tests.
const LineEditDefault lineEditDefaults[] = {
    {&U::rsFirstTraningRateLineEdit, "0.01", 0, 1e+99, 2, "The first training rate must be greater than zero."},
    {&U::rsTrainingRateReductionFactorLineEdit, "0.9", 0, 1, 2, "The training rate reduction factor must be comprised between 0 and 1."},
    {&U::rsPerformanceGoalLineEdit, "1.0e-3", 0, 1e+99, 12, "The performance goal must be equal or greater than 0."},
    {&U::eaSelectivePressureLineEdit, "1.5", 0, 1e+99, 2, "The selective pressure must be equal or greater than 0."},
    {&U::eaRecombinationSizeLineEdit, "0.25", 0, 1e+99, 2, "The recombination size must be equal or greater than 0."},
    {&U::eaMutationRateLineEdit, "0.1", 0, 1, 2, "The mutation rate must be comprised between 0 and 1."},
    {&U::eaMutationRangeLineEdit, "0.1", 0, 1e+99, 2, "The mutation range must be equal or greater than 0."},
    {&U::eaMeanPerformanceGoalLineEdit, "1.0e-3", 0, 1e+99, 12, "The mean performance goal must be equal or greater than 0."},
    {&U::eaStandardDeviationPerformanceGoalLineEdit, "1.0e-3", 0, 1e+99, 12, "The standard deviation performance goal must be equal or greater than 0."},
    {&U::eaBestPerformanceGoalLineEdit, "1.0e-3", 0, 1e+99, 12, "The best performance goal must be equal or greater than 0."},
    {&U::gdTrainingRateToleranceLineEdit, "1.0e-6", 1.0e-12, 1.0e-3, 12, toleranceRange},
    {&U::gdMinimumParametersIncrementNormLineEdit, "0.001", 0, 1.0e-3, 12, incrementNormRange},
    {&U::gdMinimumPerformanceIncreaseLineEdit, "1.0e-12", 0, 1.0e-3, 12, performanceIncreaseRange},
    {&U::gdPerformanceGoalLineEdit, "1.0e-12", 0, 1e+99, 12, performanceGoalZero},
    {&U::gdGradientNormGoalLineEdit, "0.001", 0, 1e+99, 12, gradientNormGoalZero},
    {&U::cgTrainingRateToleranceLineEdit, "1.0e-6", 1.0e-12, 1.0e-3, 12, toleranceRange},
    {&U::cgMinimumParametersIncrementNormLineEdit, "0.001", 0, 1.0e-3, 12, incrementNormRange},
    {&U::cgMinimumPerformanceIncreaseLineEdit, "1.0e-12", 0, 1.0e-3, 12, performanceIncreaseRange},
    {&U::cgPerformanceGoalLineEdit, "1.0e-12", 0, 1e+99, 12, performanceGoalZero},
    {&U::cgGradientNormGoalLineEdit, "0.001", 0, 1e+99, 12, gradientNormGoalZero},
    {&U::qnmTrainingRateToleranceLineEdit, "1.0e-6", 1.0e-12, 1.0e-3, 12, toleranceRange},
    {&U::qnmMinimumParametersIncrementNormLineEdit, "0.001", 0, 1.0e-3, 12, incrementNormRange},
    {&U::qnmMinimumPerformanceIncreaseLineEdit, "1.0e-12", 0, 1.0e-3, 12, performanceIncreaseRange},
    {&U::qnmPerformanceGoalLineEdit, "1.0e-12", 0, 1e+99, 12, performanceGoalZero},
    {&U::qnmGradientNormGoalLineEdit, "0.001", 0, 1e+99, 12, gradientNormGoalZero},
    {&U::lmaDampingParameterFactorLineEdit, "10.0", 2, 20, 6, "The damping parameter factor must be comprised between 2 and 20."},
    {&U::lmaMinimumParametersIncrementNormLineEdit, "0.001", 0, 1.0e-3, 12, incrementNormRange},
    {&U::lmaMinimumPerformanceIncreaseLineEdit, "1.0e-12", 0, 1.0e-3, 12, performanceIncreaseRange},
    {&U::lmaPerformanceGoalLineEdit, "1.0e-12", 0, 1e+99, 12, performanceGoalZero},
    {&U::lmaGradientNormGoalLineEdit, "0.001", 0, 1e+99, 12, gradientNormGoalZero},
};

} // namespace

// Order matters: the default texts and the first list rows are set before connectControls. Because
// of that, these start-up changes neither reach setDefaultInteraction, setInitPage or setMainPage
// nor mark the project unsaved, which would need the project that setProject has not given yet.
TrainingStrategyWidget::TrainingStrategyWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::TrainingStrategyWidget)
{
    ui->setupUi(this);

    for (QListWidget* list : {ui->initTrainingListWidget, ui->mainTrainingListWidget}) {
        list->setViewMode(QListView::ListMode);
        list->setIconSize(QSize(50, 15));
        list->setMovement(QListView::Static);
        list->setSpacing(4);
    }
    ui->initTrainingListWidget->setFixedHeight(725);
    ui->mainTrainingListWidget->setFixedHeight(500);

    // Page indices equal list rows, and setInitPage and setMainPage rely on that. Main starts on
    // row 3, which fromXML's switch reads as the quasi-Newton method.
    ui->initTrainingListWidget->setCurrentRow(0);
    ui->initTrainingStackedWidget->setCurrentIndex(0);
    ui->mainTrainingListWidget->setCurrentRow(3);
    ui->mainTrainingStackedWidget->setCurrentIndex(3);

    // The wheel is swallowed on these, so it must not take the focus either.
    for (QStackedWidget* stack : {ui->initTrainingStackedWidget, ui->mainTrainingStackedWidget}) {
        for (QSpinBox* spinBox : stack->findChildren<QSpinBox*>()) {
            // Routes these boxes' events through eventFilter below.
            spinBox->installEventFilter(this);
            spinBox->setFocusPolicy(Qt::StrongFocus);
        }
        for (QComboBox* comboBox : stack->findChildren<QComboBox*>()) {
            comboBox->installEventFilter(this);
            comboBox->setFocusPolicy(Qt::StrongFocus);
        }
    }

    // Shows the algorithms' labelled settings. setLineEdit then fills each real field with its
    // default before any signal is connected.
    setTrainingParametersHidden(false);
    setLineEdit();
    // The size that a refused entry returns to, taken from the designed value of the spin box.
    acceptedPopulationSize = ui->eaPopulationSizeSB->value();

    connectControls();
    for (const LineEditDefault& entry : lineEditDefaults) RealField::showSavedOnEdit(ui->*entry.lineEdit);
}

TrainingStrategyWidget::~TrainingStrategyWidget()
{
    OpenEdits::drop(this);
    delete ui;
}

// Any edit on the six algorithm pages marks the project unsaved through setDefaultInteraction. The
// population size box is the exception: its value goes to enterPopulationSize, which can refuse
// it.
void TrainingStrategyWidget::connectControls()
{
    connect(ui->initTrainingListWidget, &QListWidget::currentItemChanged, this, &TrainingStrategyWidget::setInitPage);
    connect(ui->mainTrainingListWidget, &QListWidget::currentItemChanged, this, &TrainingStrategyWidget::setMainPage);

    const QList<QWidget*> pages = {ui->randomSearchPage, ui->evolutionaryAlgorithmPage, ui->gradientDescentPage,
                                   ui->conjugateGradientPage, ui->quasiNewtonMethodPage,
                                   ui->levenbergMarquardtAlgorithmPage};
    for (QWidget* page : pages) {
        for (QLineEdit* lineEdit : page->findChildren<QLineEdit*>()) {
            // Spin boxes hold line edits of their own; those are not parameters.
            if (!lineEdit->objectName().endsWith("LineEdit")) continue;
            connect(lineEdit, &QLineEdit::textChanged, this, &TrainingStrategyWidget::setDefaultInteraction);
        }
        for (QSpinBox* spinBox : page->findChildren<QSpinBox*>()) {
            // Typing that gives no value yet (emptied, "2,5") is an edit too.
            connect(spinBox->findChild<QLineEdit*>(), &QLineEdit::textEdited,
                    this, &TrainingStrategyWidget::setDefaultInteraction);
            // Its valueChanged goes to enterPopulationSize, which restores a refused value under a
            // signal blocker. Its editor's textEdited is still connected above.
            if (spinBox == ui->eaPopulationSizeSB) continue;
            connect(spinBox, qOverload<int>(&QSpinBox::valueChanged), this, &TrainingStrategyWidget::setDefaultInteraction);
        }
        for (QCheckBox* checkBox : page->findChildren<QCheckBox*>()) {
            // Uses clicked rather than toggled, so only a click counts; setChecked from code does
            // not mark the project unsaved.
            connect(checkBox, &QCheckBox::clicked, this, &TrainingStrategyWidget::setDefaultInteraction);
        }
        for (QComboBox* comboBox : page->findChildren<QComboBox*>()) {
            // currentTextChanged also fires when code calls setCurrentIndex, as clear does.
            connect(comboBox, &QComboBox::currentTextChanged, this, &TrainingStrategyWidget::setDefaultInteraction);
        }
    }

    connect(ui->eaPopulationSizeSB, qOverload<int>(&QSpinBox::valueChanged),
            this, &TrainingStrategyWidget::enterPopulationSize);
    // editingFinished comes on Enter or on focus loss, and it sets the size that the next refusal
    // returns to.
    connect(ui->eaPopulationSizeSB, &QSpinBox::editingFinished,
            this, &TrainingStrategyWidget::finishPopulationSizeEntry);

    // Every main page switch, whether by the list or by code, checks Levenberg-Marquardt
    // compatibility; fromXML blocks this signal while it switches.
    connect(ui->mainTrainingStackedWidget, &QStackedWidget::currentChanged,
            this, &TrainingStrategyWidget::checkLevenbergMarquardtPageWarning);

    for (QCheckBox* checkBox : {ui->rsReserveGeneralizationPerformanceHistoryCB,
                                ui->eaReserveGeneralizationPerformanceHistoryCB,
                                ui->gdReserveGeneralizationPerformanceHistoryCB,
                                ui->cgReserveGeneralizationPerformanceHistoryCB,
                                ui->qnmReserveGeneralizationPerformanceHistoryCB,
                                ui->lmaReserveGeneralizationPerformanceHistoryCB}) {
        // Checking a generalization-history box warns at once when the data set has no
        // generalization instances; a task check later turns the same state into an error.
        connect(checkBox, &QCheckBox::clicked, this, &TrainingStrategyWidget::checkGeneralizationInstancesWarning);
    }
}

// Needed before any connected control changes or any check runs, since nearly every slot
// dereferences project.
void TrainingStrategyWidget::setProject(Project* newProject)
{
    project = newProject;
}

OutputWidget* TrainingStrategyWidget::getOutputWidget() const
{
    // Reaches the output pane through the project and its main window, so both must be set.
    return project->getMainWindow()->getOutputWidget();
}

void TrainingStrategyWidget::writeCheckError(const QString& message)
{
    getOutputWidget()->writeErrorMessageException(message, this);
}

// Also for the page's writer: the error line is in view before the throw.
void TrainingStrategyWidget::refuse(const QString& message)
{
    // Writes only when a project with a main window is there, so a file read before setProject
    // still throws with the message.
    if (project && project->getMainWindow()) getOutputWidget()->writeErrorMessageException(message, this);
    // The throw happens whether or not the message was written, so callers of the readers and of
    // toXML see every refusal as a std::logic_error.
    throw std::logic_error(message.toStdString());
}

// Page selection

void TrainingStrategyWidget::setInitPage(QListWidgetItem* current, QListWidgetItem* previous)
{
    // When the list reports no current item, the page follows the previous one, keeping list and
    // page at the same index.
    QListWidgetItem* item = current ? current : previous;
    ui->initTrainingStackedWidget->setCurrentIndex(ui->initTrainingListWidget->row(item));
    // A page switch changes the chosen algorithm, so the project needs saving again.
    project->setSaved(false);
}

void TrainingStrategyWidget::setMainPage(QListWidgetItem* current, QListWidgetItem* previous)
{
    QListWidgetItem* item = current ? current : previous;
    ui->mainTrainingStackedWidget->setCurrentIndex(ui->mainTrainingListWidget->row(item));
    project->setSaved(false);
}

void TrainingStrategyWidget::setDefaultInteraction()
{
    project->setSaved(false);
}

// Turns the stacked page index into the algorithm term by its position in initializationNames. An
// index of -1 on an empty stack, or a page beyond that list, throws; toXML and fromXML rely on
// stack order matching the list.
QString TrainingStrategyWidget::getInitPage() const
{
    const int index = ui->initTrainingStackedWidget->currentIndex();
    if (index < 0 || index >= Xml::initializationNames.size()) {
        throw std::logic_error("Error: QString TrainingStrategyWidget::getInitPage() const method.\n"
                               "Unknown initialization training algorithm.");
    }
    return Xml::initializationNames.at(index);
}

// Same mapping for the main stack through mainNames.
QString TrainingStrategyWidget::getMainPage() const
{
    const int index = ui->mainTrainingStackedWidget->currentIndex();
    if (index < 0 || index >= Xml::mainNames.size()) {
        throw std::logic_error("Error: QString TrainingStrategyWidget::getMainPage() const method.\n"
                               "Unknown main training algorithm.");
    }
    return Xml::mainNames.at(index);
}

// One-control getters

double TrainingStrategyWidget::getRsFirstTrainingRate() const { return lineEditValue(ui->rsFirstTraningRateLineEdit); }
// Real fields go through lineEditValue, so an empty or unparsable field reads as 0 here; the range
// checks see that 0, and checkWrittenNumbers refuses such text before a save.
double TrainingStrategyWidget::getRsTrainingRateReductionFactor() const { return lineEditValue(ui->rsTrainingRateReductionFactorLineEdit); }
double TrainingStrategyWidget::getRsTrainingRateReductionPeriod() const { return ui->rsTrainingRateReductionPeriodSB->value(); }
double TrainingStrategyWidget::getRsPerformanceGoal() const { return lineEditValue(ui->rsPerformanceGoalLineEdit); }
int TrainingStrategyWidget::getRsMaximumGeneralizationPerformanceDecreases() const { return ui->rsMaximumGeneralizationPerformanceDecreasesSB->value(); }
int TrainingStrategyWidget::getRsMaximumIterationsNumber() const { return ui->rsMaximumIterationsNumberSB->value(); }
int TrainingStrategyWidget::getRsMaximumTime() const { return ui->rsMaximumTimeSB->value(); }
bool TrainingStrategyWidget::getRsReserveParametersNormHistory() const { return ui->rsReserveParametersNormHistoryCB->isChecked(); }
bool TrainingStrategyWidget::getRsReservePerformanceHistory() const { return ui->rsReservePerformanceHistoryCB->isChecked(); }
bool TrainingStrategyWidget::getRsReserveGeneralizationPerformanceHistory() const { return ui->rsReserveGeneralizationPerformanceHistoryCB->isChecked(); }
// The box's current value, which can differ from the stored population until checkPopulation or
// the writer draws a new one.
int TrainingStrategyWidget::getEaPopulationSize() const { return ui->eaPopulationSizeSB->value(); }
QString TrainingStrategyWidget::getEaFitnessAssignmentMethod() const { return ui->eaFitnessAssignmentMethodCBB->currentText(); }
double TrainingStrategyWidget::getEaSelectivePressure() const { return lineEditValue(ui->eaSelectivePressureLineEdit); }
QString TrainingStrategyWidget::getEaSelectionMethod() const { return ui->eaSelectionMethodCBB->currentText(); }
int TrainingStrategyWidget::getEaElitismSize() const { return ui->eaElitismSizeSB->value(); }
QString TrainingStrategyWidget::getEaRecombinationMethod() const { return ui->eaRecombinationMethodCBB->currentText(); }
double TrainingStrategyWidget::getEaRecombinationSize() const { return lineEditValue(ui->eaRecombinationSizeLineEdit); }
QString TrainingStrategyWidget::getEaMutationMethod() const { return ui->eaMutationMethodCBB->currentText(); }
double TrainingStrategyWidget::getEaMutationRate() const { return lineEditValue(ui->eaMutationRateLineEdit); }
double TrainingStrategyWidget::getEaMutationRange() const { return lineEditValue(ui->eaMutationRangeLineEdit); }
double TrainingStrategyWidget::getEaMeanPerformanceGoal() const { return lineEditValue(ui->eaMeanPerformanceGoalLineEdit); }
double TrainingStrategyWidget::getEaStandardDeviationPerformanceGoal() const { return lineEditValue(ui->eaStandardDeviationPerformanceGoalLineEdit); }
double TrainingStrategyWidget::getEaBestPerformanceGoal() const { return lineEditValue(ui->eaBestPerformanceGoalLineEdit); }
int TrainingStrategyWidget::getEaMaximumGeneralizationPerformanceDecreases() const { return ui->eaMaximumGeneralizationPerformanceDecreasesSB->value(); }
int TrainingStrategyWidget::getEaMaximumGenerationsNumber() const { return ui->eaMaximumGenerationsNumberSB->value(); }
int TrainingStrategyWidget::getEaMaximumTime() const { return ui->eaMaximumTimeSB->value(); }
bool TrainingStrategyWidget::getEaReserveMeanNormHistory() const { return ui->eaReserveMeanNormHistoryCB->isChecked(); }
bool TrainingStrategyWidget::getEaReserveStandardDeviationNormHistory() const { return ui->eaReserveStandardDeviationNormHistoryCB->isChecked(); }
bool TrainingStrategyWidget::getEaReserveBestNormHistory() const { return ui->eaReserveBestNormHistoryCB->isChecked(); }
bool TrainingStrategyWidget::getEaReserveBestPerformanceHistory() const { return ui->eaReserveBestPerformanceHistoryCB->isChecked(); }
bool TrainingStrategyWidget::getEaReserveMeanPerformanceHistory() const { return ui->eaReserveMeanPerformanceHistoryCB->isChecked(); }
bool TrainingStrategyWidget::getEaReserveStandardDeviationPerformanceHistory() const { return ui->eaReserveStandardDeviationPerformanceHistoryCB->isChecked(); }
bool TrainingStrategyWidget::getEaReserveGeneralizationPerformanceHistory() const { return ui->eaReserveGeneralizationPerformanceHistoryCB->isChecked(); }
QString TrainingStrategyWidget::getGdTrainingRateMethod() const { return ui->gdTrainingRateMethodCBB->currentText(); }
double TrainingStrategyWidget::getGdTrainingRateTolerance() const { return lineEditValue(ui->gdTrainingRateToleranceLineEdit); }
double TrainingStrategyWidget::getGdMinimumParametersIncrementNorm() const { return lineEditValue(ui->gdMinimumParametersIncrementNormLineEdit); }
double TrainingStrategyWidget::getGdMinimumPerformanceIncrease() const { return lineEditValue(ui->gdMinimumPerformanceIncreaseLineEdit); }
double TrainingStrategyWidget::getGdPerformanceGoal() const { return lineEditValue(ui->gdPerformanceGoalLineEdit); }
double TrainingStrategyWidget::getGdGradientNormGoal() const { return lineEditValue(ui->gdGradientNormGoalLineEdit); }
int TrainingStrategyWidget::getGdMaximumGeneralizationPerformanceDecreases() const { return ui->gdMaximumGeneralizationPerformanceDecreasesSB->value(); }
int TrainingStrategyWidget::getGdMaximumIterationsNumber() const { return ui->gdMaximumIterationsNumberSB->value(); }
int TrainingStrategyWidget::getGdMaximumTime() const { return ui->gdMaximumTimeSB->value(); }
bool TrainingStrategyWidget::getGdReserveParametersNormHistory() const { return ui->gdReserveParametersNormHistoryCB->isChecked(); }
bool TrainingStrategyWidget::getGdReservePerformanceHistory() const { return ui->gdReservePerformanceHistoryCB->isChecked(); }
bool TrainingStrategyWidget::getGdReserveGeneralizationPerformanceHistory() const { return ui->gdReserveGeneralizationPerformanceHistoryCB->isChecked(); }
bool TrainingStrategyWidget::getGdReserveGradientNormHistory() const { return ui->gdReserveGradientNormHistoryCB->isChecked(); }
QString TrainingStrategyWidget::getCgTrainingDirectionMethod() const { return ui->cgTrainingDirectionMethodCBB->currentText(); }
QString TrainingStrategyWidget::getCgTrainingRateMethod() const { return ui->cgTrainingRateMethodCBB->currentText(); }
double TrainingStrategyWidget::getCgTrainingRateTolerance() const { return lineEditValue(ui->cgTrainingRateToleranceLineEdit); }
double TrainingStrategyWidget::getCgMinimumParametersIncrementNorm() const { return lineEditValue(ui->cgMinimumParametersIncrementNormLineEdit); }
double TrainingStrategyWidget::getCgMinimumPerformanceIncrease() const { return lineEditValue(ui->cgMinimumPerformanceIncreaseLineEdit); }
double TrainingStrategyWidget::getCgPerformanceGoal() const { return lineEditValue(ui->cgPerformanceGoalLineEdit); }
double TrainingStrategyWidget::getCgGradientNormGoal() const { return lineEditValue(ui->cgGradientNormGoalLineEdit); }
int TrainingStrategyWidget::getCgMaximumGeneralizationPerformanceDecreases() const { return ui->cgMaximumGeneralizationPerformanceDecreasesSB->value(); }
int TrainingStrategyWidget::getCgMaximumIterationsNumber() const { return ui->cgMaximumIterationsNumberSB->value(); }
int TrainingStrategyWidget::getCgMaximumTime() const { return ui->cgMaximumTimeSB->value(); }
bool TrainingStrategyWidget::getCgReserveParametersNormHistory() const { return ui->cgReserveParametersNormHistoryCB->isChecked(); }
bool TrainingStrategyWidget::getCgReservePerformanceHistory() const { return ui->cgReservePerformanceHistoryCB->isChecked(); }
bool TrainingStrategyWidget::getCgReserveGeneralizationPerformanceHistory() const { return ui->cgReserveGeneralizationPerformanceHistoryCB->isChecked(); }
bool TrainingStrategyWidget::getCgReserveGradientNormHistory() const { return ui->cgReserveGradientNormHistoryCB->isChecked(); }
QString TrainingStrategyWidget::getQnmInverseHessianMethod() const { return ui->qnmInverseHessianMethodCBB->currentText(); }
QString TrainingStrategyWidget::getQnmTrainingRateMethod() const { return ui->qnmTrainingRateMethodCBB->currentText(); }
double TrainingStrategyWidget::getQnmTrainingRateTolerance() const { return lineEditValue(ui->qnmTrainingRateToleranceLineEdit); }
double TrainingStrategyWidget::getQnmMinimumParametersIncrementNorm() const { return lineEditValue(ui->qnmMinimumParametersIncrementNormLineEdit); }
double TrainingStrategyWidget::getQnmMinimumPerformanceIncrease() const { return lineEditValue(ui->qnmMinimumPerformanceIncreaseLineEdit); }
double TrainingStrategyWidget::getQnmPerformanceGoal() const { return lineEditValue(ui->qnmPerformanceGoalLineEdit); }
double TrainingStrategyWidget::getQnmGradientNormGoal() const { return lineEditValue(ui->qnmGradientNormGoalLineEdit); }
int TrainingStrategyWidget::getQnmMaximumGeneralizationPerformanceDecreases() const { return ui->qnmMaximumGeneralizationPerformanceDecreasesSB->value(); }
int TrainingStrategyWidget::getQnmMaximumIterationsNumber() const { return ui->qnmMaximumIterationsNumberSB->value(); }
int TrainingStrategyWidget::getQnmMaximumTime() const { return ui->qnmMaximumTimeSB->value(); }
bool TrainingStrategyWidget::getQnmReserveParametersNormHistory() const { return ui->qnmReserveParametersNormHistoryCB->isChecked(); }
bool TrainingStrategyWidget::getQnmReservePerformanceHistory() const { return ui->qnmReservePerformanceHistoryCB->isChecked(); }
bool TrainingStrategyWidget::getQnmReserveGeneralizationPerformanceHistory() const { return ui->qnmReserveGeneralizationPerformanceHistoryCB->isChecked(); }
bool TrainingStrategyWidget::getQnmReserveGradientNormHistory() const { return ui->qnmReserveGradientNormHistoryCB->isChecked(); }
double TrainingStrategyWidget::getLmaDampingParameterFactor() const { return lineEditValue(ui->lmaDampingParameterFactorLineEdit); }
double TrainingStrategyWidget::getLmaMinimumParametersIncrementNorm() const { return lineEditValue(ui->lmaMinimumParametersIncrementNormLineEdit); }
double TrainingStrategyWidget::getLmaMinimumPerformanceIncrease() const { return lineEditValue(ui->lmaMinimumPerformanceIncreaseLineEdit); }
double TrainingStrategyWidget::getLmaPerformanceGoal() const { return lineEditValue(ui->lmaPerformanceGoalLineEdit); }
double TrainingStrategyWidget::getLmaGradientNormGoal() const { return lineEditValue(ui->lmaGradientNormGoalLineEdit); }
int TrainingStrategyWidget::getLmaMaximumGeneralizationPerformanceDecreases() const { return ui->lmaMaximumGeneralizationPerformanceDecreasesSB->value(); }
int TrainingStrategyWidget::getLmaMaximumIterationsNumber() const { return ui->lmaMaximumIterationsNumberSB->value(); }
int TrainingStrategyWidget::getLmaMaximumTime() const { return ui->lmaMaximumTimeSB->value(); }
bool TrainingStrategyWidget::getLmaReserveParametersNormHistory() const { return ui->lmaReserveParametersNormHistoryCB->isChecked(); }
bool TrainingStrategyWidget::getLmaReservePerformanceHistory() const { return ui->lmaReservePerformanceHistoryCB->isChecked(); }
bool TrainingStrategyWidget::getLmaReserveGeneralizationPerformanceHistory() const { return ui->lmaReserveGeneralizationPerformanceHistoryCB->isChecked(); }
bool TrainingStrategyWidget::getLmaReserveGradientNormHistory() const { return ui->lmaReserveGradientNormHistoryCB->isChecked(); }

// Page state

void TrainingStrategyWidget::setLineEdit()
{
    // Puts every real field back to its default text and gives it a validator built from the row.
    for (const LineEditDefault& entry : lineEditDefaults) {
        QLineEdit* lineEdit = ui->*entry.lineEdit;
        lineEdit->setText(entry.text);
        lineEdit->setAlignment(Qt::AlignRight);
        // The validator is parented to its line edit, which owns it.
        lineEdit->setValidator(new PointDecimalValidator(entry.bottom, entry.top, entry.decimals, lineEdit));
        lineEdit->setToolTip(entry.toolTip);
    }
}

void TrainingStrategyWidget::showSavedValues()
{
    for (const LineEditDefault& entry : lineEditDefaults) RealField::showSaved(ui->*entry.lineEdit);
}

// Hides or shows the labelled algorithm settings only; goals, increment norms, iteration and time
// limits and the history boxes stay visible either way.
void TrainingStrategyWidget::setTrainingParametersHidden(const bool& hidden)
{
    const QList<QWidget*> widgets = {
        ui->rsTrainingParametersLabel,
        ui->rsFirstTrainingRateLabel, ui->rsFirstTraningRateLineEdit,
        ui->rsTrainingRateReductionFactorLabel, ui->rsTrainingRateReductionFactorLineEdit,
        ui->rsTrainingRateReductionPeriodLabel, ui->rsTrainingRateReductionPeriodSB,
        ui->eaTrainingParametersLabel,
        ui->eaPopulationSizeLabel, ui->eaPopulationSizeSB,
        ui->eaFitnessAssignmentMethodLabel, ui->eaFitnessAssignmentMethodCBB,
        ui->eaSelectivePressureLabel, ui->eaSelectivePressureLineEdit,
        ui->eaSelectionMethodLabel, ui->eaSelectionMethodCBB,
        ui->eaElitismSizeLabel, ui->eaElitismSizeSB,
        ui->eaRecombinationMethodLabel, ui->eaRecombinationMethodCBB,
        ui->eaRecombinationSizeLabel, ui->eaRecombinationSizeLineEdit,
        ui->eaMutationMethodLabel, ui->eaMutationMethodCBB,
        ui->eaMutationRateLabel, ui->eaMutationRateLineEdit,
        ui->eaMutationRangeLabel, ui->eaMutationRangeLineEdit,
        ui->gdTrainingParametersLabel,
        ui->gdTrainingRateMethodLabel, ui->gdTrainingRateMethodCBB,
        ui->gdTrainingRateToleranceLabel, ui->gdTrainingRateToleranceLineEdit,
        ui->cgTrainingParametersLabel,
        ui->cgTrainingDirectionMethodLabel, ui->cgTrainingDirectionMethodCBB,
        ui->cgTrainingRateMethodLabel, ui->cgTrainingRateMethodCBB,
        ui->cgTrainingRateToleranceLabel, ui->cgTrainingRateToleranceLineEdit,
        ui->qnmTrainingParametersLabel,
        ui->qnmInverseHessianMethodLabel, ui->qnmInverseHessianMethodCBB,
        ui->qnmTrainingRateMethodLabel, ui->qnmTrainingRateMethodCBB,
        ui->qnmTrainingRateToleranceLabel, ui->qnmTrainingRateToleranceLineEdit,
        ui->lmaTrainingParametersLabel,
        ui->lmaDampingParameterFactorLabel, ui->lmaDampingParameterFactorLineEdit,
    };
    for (QWidget* widget : widgets) widget->setHidden(hidden);
}

// Puts every field back to its default but leaves the selected algorithms and the stored
// population as they are.
void TrainingStrategyWidget::clear()
{
    setLineEdit();

    // A spin box holds its minimum, so 0 gives 4 or 1 where the range starts there.
    ui->rsTrainingRateReductionPeriodSB->setValue(0);
    ui->rsMaximumGeneralizationPerformanceDecreasesSB->setValue(0);
    ui->rsMaximumIterationsNumberSB->setValue(0);
    ui->rsMaximumTimeSB->setValue(0);

    // Set to the minimum first, so that the valueChanged from setValue(0), clamped to that
    // minimum, equals it and enterPopulationSize skips the limit test.
    acceptedPopulationSize = ui->eaPopulationSizeSB->minimum();
    ui->eaPopulationSizeSB->setValue(0);
    ui->eaFitnessAssignmentMethodCBB->setCurrentIndex(0);
    ui->eaSelectionMethodCBB->setCurrentIndex(0);
    ui->eaElitismSizeSB->setValue(0);
    ui->eaRecombinationMethodCBB->setCurrentIndex(0);
    ui->eaMutationMethodCBB->setCurrentIndex(0);
    ui->eaMaximumGeneralizationPerformanceDecreasesSB->setValue(0);
    ui->eaMaximumGenerationsNumberSB->setValue(0);
    ui->eaMaximumTimeSB->setValue(0);

    ui->gdTrainingRateMethodCBB->setCurrentIndex(0);
    ui->gdMaximumGeneralizationPerformanceDecreasesSB->setValue(0);
    ui->gdMaximumIterationsNumberSB->setValue(0);
    ui->gdMaximumTimeSB->setValue(0);

    ui->cgTrainingDirectionMethodCBB->setCurrentIndex(0);
    ui->cgTrainingRateMethodCBB->setCurrentIndex(0);
    ui->cgMaximumGeneralizationPerformanceDecreasesSB->setValue(0);
    ui->cgMaximumIterationsNumberSB->setValue(0);
    ui->cgMaximumTimeSB->setValue(0);

    // This combo resets to its second entry, unlike the others.
    ui->qnmInverseHessianMethodCBB->setCurrentIndex(1);
    ui->qnmTrainingRateMethodCBB->setCurrentIndex(0);
    ui->qnmMaximumGeneralizationPerformanceDecreasesSB->setValue(0);
    ui->qnmMaximumIterationsNumberSB->setValue(0);
    ui->qnmMaximumTimeSB->setValue(0);

    ui->lmaMaximumGeneralizationPerformanceDecreasesSB->setValue(0);
    ui->lmaMaximumIterationsNumberSB->setValue(0);
    ui->lmaMaximumTimeSB->setValue(0);

    // The setText, setValue and setCurrentIndex calls above also reach setDefaultInteraction
    // through their signals; this line covers a clear that changes nothing.
    project->setSaved(false);
}

// The filter sits on the page's spin boxes and combo boxes only: scrolling the
// page must never change a value.
bool TrainingStrategyWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the wheel event from the box; every other event, and wheels on other
    // objects, go on to their target.
    if (event->type() == QEvent::Wheel
        && (qobject_cast<QSpinBox*>(watched) || qobject_cast<QComboBox*>(watched))) {
        return true;
    }
    return false;
}

// Evolutionary population

// Why no population of this size can be drawn, or an empty text.
QString TrainingStrategyWidget::populationSizeRefusal(int size) const
{
    // Tests in this order: odd size, then below the box's minimum, then over the value limit.
    // Example: 7 is refused as odd before the minimum is looked at.
    if (size % 2 != 0) return "The value of population size cannot be odd";
    if (size < ui->eaPopulationSizeSB->minimum()) {
        return "The value of population size cannot be less than " + QString::number(ui->eaPopulationSizeSB->minimum());
    }
    if (populationExceedsLimit(size)) return populationLimitText();
    return QString();
}

// Writes a refusal for a size that cannot be drawn. If that write throws a std::logic_error, the
// exception is only logged and no population is drawn; otherwise the draw below uses the size and
// the network's parameter count.
void TrainingStrategyWidget::setEaPopulationSize(int size)
{
    try {
        const QString refusal = populationSizeRefusal(size);
        if (!refusal.isEmpty()) getOutputWidget()->writeErrorMessageException(refusal);
    } catch (const std::logic_error& e) {
        qDebug().noquote() << "void TrainingStrategyWidget::setEaPopulationSize() exception:\n" + QString(e.what());
        return;
    }

    population.draw(size, project->getNeuralNetworkWidget()->getParametersNumber());
}

bool TrainingStrategyWidget::populationFits(int size) const
{
    // Whether the stored population can be kept for this size and the network's current parameter
    // count, as EvolutionaryPopulation::fits decides.
    return population.fits(size, static_cast<int>(project->getNeuralNetworkWidget()->getParametersNumber()));
}

bool TrainingStrategyWidget::populationExceedsLimit(int size) const
{
    // Example: size 100 with 50 parameters gives 5000 values to compare with
    // maximumPopulationValues. Size 100 with no parameters counts as 100, and a negative size
    // counts as 0. The product is taken in qint64, so a large size times a large count does not
    // overflow int.
    const unsigned parametersNumber = project->getNeuralNetworkWidget()->getParametersNumber();
    // An individual without values still costs a list entry.
    const qint64 values = static_cast<qint64>(std::max(size, 0)) * std::max(parametersNumber, 1u);
    return values > maximumPopulationValues;
}

// A size that could never be drawn is refused as it is entered. The value
// changes at every digit typed, so a refusal goes back to the size accepted
// before the typing began, not to the digits typed so far.
void TrainingStrategyWidget::enterPopulationSize(int size)
{
    // A size equal to the accepted one skips the limit test, so the values restored by clear and
    // setPopulation are let through.
    if (size != acceptedPopulationSize && populationExceedsLimit(size)) {
        {
            // Blocked so that the restoring setValue does not reach this slot again or any other
            // valueChanged receiver.
            const QSignalBlocker blocker(ui->eaPopulationSizeSB);
            ui->eaPopulationSizeSB->setValue(acceptedPopulationSize);
        }
        // Uses writeErrorMessage rather than the exception variant, so only the typed digits are
        // refused and nothing else stops.
        getOutputWidget()->writeErrorMessage(populationLimitText(), this);
        return;
    }
    const auto* editor = ui->eaPopulationSizeSB->findChild<QLineEdit*>();
    // While the editor's modified flag is set the user is still typing, and the accepted size
    // stays what it was before; a value set while the editor is not modified is accepted at once.
    // finishPopulationSizeEntry takes the typed value once editing ends.
    if (!editor || !editor->isModified()) acceptedPopulationSize = size;
    project->setSaved(false);
}

void TrainingStrategyWidget::finishPopulationSizeEntry()
{
    // Editing has ended, so the shown value, which passed enterPopulationSize, becomes the one a
    // later refusal returns to.
    acceptedPopulationSize = ui->eaPopulationSizeSB->value();
}

// Only the evolutionary initialization writes and uses the population. There a
// size that cannot be drawn ends the run; a population that fits is kept, so
// the run works on the stored one; one drawn anew makes the project unsaved,
// and the run saves it before the engine starts.
void TrainingStrategyWidget::checkPopulation()
{
    // The choice of main algorithm plays no part here.
    if (getInitPage() != "EVOLUTIONARY_ALGORITHM") return;
    const int size = getEaPopulationSize();
    const QString refusal = populationSizeRefusal(size);
    if (!refusal.isEmpty()) writeCheckError(refusal);
    if (populationFits(size)) return;
    setEaPopulationSize(size);
    project->setSaved(false);
}

QString TrainingStrategyWidget::getPopulationString() const
{
    return population.text();
}

void TrainingStrategyWidget::setPopulation(const QString& text)
{
    // The box's maximum is passed as the largest size the read may take.
    population.read(text, ui->eaPopulationSizeSB->maximum());

    // Read, not entered: the individuals are there already.
    acceptedPopulationSize = std::clamp(population.size(), ui->eaPopulationSizeSB->minimum(),
                                        ui->eaPopulationSizeSB->maximum());
    ui->eaPopulationSizeSB->setValue(population.size());
}

// Task checks

void TrainingStrategyWidget::checkTrainingAlgorithms(const QString& taskName)
{
    // Only both pages at their 'none' entries leave nothing to run; either algorithm on its own is
    // enough.
    if (getInitPage() == "NO_INITIALIZATION" && getMainPage() == "NO_MAIN") {
        writeCheckError(taskName + " error: Neither initialization nor main algorithms have been selected.");
    }
}

void TrainingStrategyWidget::checkRandomSearchParameters(const QString& taskName)
{
    // TrainingParametersChecks does the range tests; this and the five methods below only write
    // the first failure.
    const QString failure = TrainingParametersChecks::randomSearch(*this, taskName);
    if (!failure.isEmpty()) writeCheckError(failure);
}

void TrainingStrategyWidget::checkEvolutionaryAlgorithmParameters(const QString& taskName)
{
    const QString failure = TrainingParametersChecks::evolutionaryAlgorithm(*this, taskName);
    if (!failure.isEmpty()) writeCheckError(failure);
}

void TrainingStrategyWidget::checkGradientDescentParameters(const QString& taskName)
{
    const QString failure = TrainingParametersChecks::gradientDescent(*this, taskName);
    if (!failure.isEmpty()) writeCheckError(failure);
}

void TrainingStrategyWidget::checkConjugateGradientParameters(const QString& taskName)
{
    const QString failure = TrainingParametersChecks::conjugateGradient(*this, taskName);
    if (!failure.isEmpty()) writeCheckError(failure);
}

void TrainingStrategyWidget::checkQuasiNewtonMethodParameters(const QString& taskName)
{
    const QString failure = TrainingParametersChecks::quasiNewtonMethod(*this, taskName);
    if (!failure.isEmpty()) writeCheckError(failure);
}

void TrainingStrategyWidget::checkLevenbergMarquardtParameters(const QString& taskName)
{
    const QString failure = TrainingParametersChecks::levenbergMarquardt(*this, taskName);
    if (!failure.isEmpty()) writeCheckError(failure);
}

QString TrainingStrategyWidget::getLevenbergMarquardtIncompatibility() const
{
    // Index 4 is the Levenberg-Marquardt page in fromXML's numbering; every other main page gives
    // an empty text.
    if (ui->mainTrainingStackedWidget->currentIndex() != 4) return QString();
    const PerformanceFunctionalWidget* performanceFunctional = project->getPerformanceFunctionalWidget();
    const QString objective = performanceFunctional->getObjectivePage();
    const QString regularization = performanceFunctional->getRegularizationPage();
    // The objective is tested before the regularization, so only the first conflict is reported.
    if (objective == "ROOT_MEAN_SQUARED_ERROR_OBJECTIVE") {
        return "Perform training error: Levenberg-Marquardt algorithm cannot work with root-mean squared error objective.";
    }
    if (objective == "MINKOWSKI_ERROR_OBJECTIVE") {
        return "Perform training error: Levenberg-Marquardt algorithm cannot work with Minkowski error objective.";
    }
    if (regularization == "NEURAL_PARAMETERS_NORM_REGULARIZATION") {
        return "Perform training error: Levenberg-Marquardt algorithm cannot work with neural parameters norm regularization.";
    }
    return QString();
}

void TrainingStrategyWidget::checkLevenbergMarquardtPageError()
{
    // The same test as the warning below, written as a task-check error.
    const QString message = getLevenbergMarquardtIncompatibility();
    if (!message.isEmpty()) writeCheckError(message);
}

void TrainingStrategyWidget::writeLevenbergMarquardtWarning()
{
    const QString message = getLevenbergMarquardtIncompatibility();
    if (!message.isEmpty()) getOutputWidget()->writeWarningMessage(message, this);
}

// Runs on each main page change. After the warning, only a root-mean-squared-error objective moves
// the list to row 3, which switches the page through setMainPage and marks the project unsaved.
// That second switch passes this check because index 3 is not 4. The Minkowski and regularization
// conflicts leave the page selected.
void TrainingStrategyWidget::checkLevenbergMarquardtPageWarning()
{
    if (getLevenbergMarquardtIncompatibility().isEmpty()) return;
    writeLevenbergMarquardtWarning();
    if (project->getPerformanceFunctionalWidget()->getObjectivePage() == "ROOT_MEAN_SQUARED_ERROR_OBJECTIVE") {
        ui->mainTrainingListWidget->setCurrentRow(3);
    }
}

namespace {

// The first checked generalization-history box, by page order, or an empty name.
QString firstGeneralizationHistoryAlgorithm(const Ui::TrainingStrategyWidget* ui)
{
    // The list follows page order, so the message names the earliest algorithm whose box is
    // checked, even when that algorithm is not selected.
    const QList<QPair<QCheckBox*, QString>> boxes = {
        {ui->rsReserveGeneralizationPerformanceHistoryCB, "Random search"},
        {ui->eaReserveGeneralizationPerformanceHistoryCB, "Evolutionary algorithm"},
        {ui->gdReserveGeneralizationPerformanceHistoryCB, "Gradient descent"},
        {ui->cgReserveGeneralizationPerformanceHistoryCB, "Conjugate gradient"},
        {ui->qnmReserveGeneralizationPerformanceHistoryCB, "Quasi-Newton method"},
        {ui->lmaReserveGeneralizationPerformanceHistoryCB, "Levenberg-Marquardt algorithm"},
    };
    for (const auto& box : boxes) {
        if (box.first->isChecked()) return box.second;
    }
    return QString();
}

const QString generalizationHistoryText =
    "the number of generalization instances is zero so Reserve generalization performance history check box of ";

} // namespace

// Refuses the task while any algorithm's generalization-history box is checked and the data set
// has no generalization instances, whichever algorithms are selected.
void TrainingStrategyWidget::checkGeneralizationInstancesError(const QString& taskName)
{
    if (project->getDataSetWidget()->getGeneralizationInstancesNumber() != 0) return;
    const QString algorithm = firstGeneralizationHistoryAlgorithm(ui);
    if (!algorithm.isEmpty()) {
        writeCheckError(taskName + " error: " + generalizationHistoryText + algorithm + " cannot be checked.");
    }
}

// The same test as a warning. A click that unchecks one box still warns if another box stays
// checked.
void TrainingStrategyWidget::checkGeneralizationInstancesWarning()
{
    if (project->getDataSetWidget()->getGeneralizationInstancesNumber() != 0) return;
    const QString algorithm = firstGeneralizationHistoryAlgorithm(ui);
    if (!algorithm.isEmpty()) {
        getOutputWidget()->writeWarningMessage("Warning: " + generalizationHistoryText + algorithm + " cannot be checked.", this);
    }
}

// TrainingStrategy element: writing

// A written field must hold a finite number with a point: "0,5" would be
// stored as 0 and "1e999" as inf, which no reader takes back.
void TrainingStrategyWidget::checkWrittenNumbers()
{
    // Only the two selected pages are written, so fields on the other pages may hold anything.
    const QList<QWidget*> writtenPages = {ui->initTrainingStackedWidget->currentWidget(),
                                          ui->mainTrainingStackedWidget->currentWidget()};
    for (const LineEditDefault& entry : lineEditDefaults) {
        const QLineEdit* lineEdit = ui->*entry.lineEdit;
        // isAncestorOf finds the field at any depth under the page; a null current widget matches
        // nothing.
        if (std::none_of(writtenPages.begin(), writtenPages.end(),
                         [lineEdit](const QWidget* page) { return page && page->isAncestorOf(lineEdit); })) {
            continue;
        }
        QString labelName = lineEdit->objectName();
        // The label name comes from the edit's object name. Example: rsFirstTraningRateLineEdit is
        // matched to rsFirstTrainingRateLabel.
        labelName.replace("LineEdit", "Label").replace("Traning", "Training");
        const QLabel* label = findChild<QLabel*>(labelName);
        // The label's text without its colon names the field in the message; with no label, the
        // object name is used.
        const QString name = label ? label->text().remove(':') : lineEdit->objectName();
        const QString refusal = PointDecimalValidator::refusal("Training strategy", name, lineEdit->text());
        // refuse throws, so the first refused field in table order ends the check.
        if (!refusal.isEmpty()) refuse(refusal);
    }
    // A count box left empty, holding "2,5" or a number outside its range still
    // holds its previous value, which must not be saved as if typed.
    for (const QWidget* page : writtenPages) {
        if (!page) continue;
        for (const WholeNumberSpinBox* spinBox : page->findChildren<WholeNumberSpinBox*>()) {
            if (spinBox->showsValue()) continue;
            QString labelName = spinBox->objectName();
            // Example: eaElitismSizeSB is matched to eaElitismSizeLabel.
            labelName.replace(QRegularExpression("SB$"), "Label");
            const QLabel* label = findChild<QLabel*>(labelName);
            const QString name = label ? label->text().remove(':') : spinBox->objectName();
            // Throws at the first box that shows no value, so findChildren order decides which box
            // is named.
            refuse(spinBox->refusal("Training strategy", name));
        }
    }
}

QDomDocument TrainingStrategyWidget::toXML()
{
    // Runs before anything is built, so no element is made from a field that could not be read
    // back.
    checkWrittenNumbers();

    QDomDocument document;
    QDomElement root = document.createElement(Tag::trainingStrategy);
    document.appendChild(root);

    const QString initialization = getInitPage();
    // No initialization is written as a bare element holding only its type; the other two choices
    // write their parameters.
    if (initialization == "NO_INITIALIZATION") {
        QDomElement element = document.createElement(Tag::initialization);
        root.appendChild(element);
        element.setAttribute(Tag::type, initialization);
    } else if (initialization == "RANDOM_SEARCH") {
        root.appendChild(randomSearchToXML().documentElement());
    } else if (initialization == "EVOLUTIONARY_ALGORITHM") {
        root.appendChild(evolutionaryAlgorithmToXML().documentElement());
    } else {
        // Reached only for a name in initializationNames that has no branch above, so a new name
        // there needs a branch here.
        throw std::logic_error("Unknown initialization training algorithm term.");
    }

    const QString main = getMainPage();
    if (main == "NO_MAIN") {
        QDomElement element = document.createElement(Tag::main);
        root.appendChild(element);
        element.setAttribute(Tag::type, main);
    } else if (main == "GRADIENT_DESCENT") {
        root.appendChild(gradientDescentToXML().documentElement());
    } else if (main == "CONJUGATE_GRADIENT") {
        root.appendChild(conjugateGradientToXML().documentElement());
    } else if (main == "QUASI_NEWTON_METHOD") {
        root.appendChild(quasiNewtonMethodToXML().documentElement());
    } else if (main == "LEVENBERG_MARQUARDT_ALGORITHM") {
        root.appendChild(levenbergMarquardtAlgorithmToXML().documentElement());
    } else {
        throw std::logic_error("Unknown main training algorithm term.");
    }

    return document;
}

QDomDocument TrainingStrategyWidget::randomSearchToXML() const
{
    return Xml::randomSearchToXML(*this);
}

QDomDocument TrainingStrategyWidget::evolutionaryAlgorithmToXML()
{
    // The file must hold a population of the size shown and of the network's
    // length: one that cannot be drawn refuses the save, the size stays.
    const int populationSize = getEaPopulationSize();
    // A population that fits is written as stored. Otherwise a size the rules refuse stops the
    // save, because refuse throws, and an allowed size draws a new population before writing.
    if (!populationFits(populationSize)) {
        const QString reason = populationSizeRefusal(populationSize);
        if (!reason.isEmpty()) refuse("Training strategy error: " + reason + ".");
        setEaPopulationSize(populationSize);
    }

    return Xml::evolutionaryAlgorithmToXML(*this);
}

QDomDocument TrainingStrategyWidget::gradientDescentToXML() const
{
    return Xml::gradientDescentToXML(*this);
}

QDomDocument TrainingStrategyWidget::conjugateGradientToXML() const
{
    return Xml::conjugateGradientToXML(*this);
}

QDomDocument TrainingStrategyWidget::quasiNewtonMethodToXML() const
{
    return Xml::quasiNewtonMethodToXML(*this);
}

QDomDocument TrainingStrategyWidget::levenbergMarquardtAlgorithmToXML() const
{
    return Xml::levenbergMarquardtAlgorithmToXML(*this);
}

// TrainingStrategy element: reading

void TrainingStrategyWidget::fromXML(const QDomNode& document)
{
    const QString header = "Error: void TrainingStrategyWidget::fromXML(const QDomDocument&)\n";

    // Looks for TrainingStrategy among the children of the node given, so document may be a
    // document or an element that holds it.
    const QDomElement root = document.firstChildElement(Tag::trainingStrategy);
    if (root.isNull()) throw std::logic_error((header + "Missing tag 'TrainingStrategy' ").toStdString());

    const QDomElement initialization = root.firstChildElement(Tag::initialization);
    if (initialization.isNull()) throw std::logic_error((header + "Missing tag 'Initialization'").toStdString());

    // indexOf gives -1 for a missing or unknown type attribute, and the file is refused.
    const int initializationIndex = Xml::initializationNames.indexOf(initialization.attribute(Tag::type));
    if (initializationIndex < 0) {
        throw std::logic_error((header + "Unknown initialization training algorithm tag").toStdString());
    }
    // The init list's signals are live here, so when the row changes setInitPage also runs and
    // marks the project unsaved.
    ui->initTrainingListWidget->setCurrentRow(initializationIndex);
    ui->initTrainingStackedWidget->setCurrentIndex(initializationIndex);
    // Index 0 is no initialization and has no values to read.
    if (initializationIndex == 1) {
        randomSearchFromXML(root);
    } else if (initializationIndex == 2) {
        evolutionaryAlgorithmFromXML(root);
    }

    const QDomElement main = root.firstChildElement(Tag::main);
    if (main.isNull()) throw std::logic_error((header + "Missing tag 'Main'").toStdString());

    const int mainIndex = Xml::mainNames.indexOf(main.attribute(Tag::type));
    if (mainIndex < 0) throw std::logic_error((header + "Unknown main training algorithm tag ").toStdString());

    // List and page change together with their signals held back: the
    // Levenberg-Marquardt warning of a user's change would move the list away
    // from the page the file names. The page change still writes the warning,
    // once, before the algorithm's values are read.
    const bool pageChanges = ui->mainTrainingStackedWidget->currentIndex() != mainIndex;
    // Also runs when only the list row differs from the page, so both end at mainIndex.
    if (ui->mainTrainingListWidget->currentRow() != mainIndex || pageChanges) {
        {
            const QSignalBlocker listBlocker(ui->mainTrainingListWidget);
            const QSignalBlocker stackBlocker(ui->mainTrainingStackedWidget);
            ui->mainTrainingListWidget->setCurrentRow(mainIndex);
            ui->mainTrainingStackedWidget->setCurrentIndex(mainIndex);
        }
        // Marked here by hand, since the blocked signals would have done it through setMainPage.
        project->setSaved(false);
        if (pageChanges) writeLevenbergMarquardtWarning();
    }

    // Case 0 is no main algorithm, with nothing to read.
    switch (mainIndex) {
    case 1: gradientDescentFromXML(root); break;
    case 2: conjugateGradientFromXML(root); break;
    case 3: quasiNewtonMethodFromXML(root); break;
    case 4: levenbergMarquardtAlgorithmFromXML(root); break;
    default: break;
    }
}

void TrainingStrategyWidget::randomSearchFromXML(const QDomNode& document)
{
    // The lambda sends the reader's refusals through refuse, which writes them when a main window
    // is there and always throws.
    Xml::randomSearchFromXML(document, ui, [this](const QString& message) { refuse(message); });
}

void TrainingStrategyWidget::evolutionaryAlgorithmFromXML(const QDomNode& document)
{
    const QString header = "Error: void TrainingStrategyWidget::evolutionaryAlgorithmFromXML(const QDomDocument&)";
    const Xml::Refusal refusal = [this, &header](const QString& reason) { refuse(header + "\n" + reason); };
    // Every value below is read from this Initialization element.
    const QDomElement element = Xml::requiredElement(document, Tag::initialization, header);

    const QDomElement populationElement = Xml::requiredElement(element, Tag::population, header);
    // A stored size obeys the rules of a typed one, and is refused before
    // anything of it is built. No individual at all is what a network without
    // parameters leaves: one is drawn when the page is written.
    const QString populationValues = populationElement.text();
    // The first count is used as the number of individuals, the second as the number of values.
    const QPair<qint64, qint64> counts = EvolutionaryPopulation::counts(populationValues);
    // The limit test comes before checkValues, so a text over the limit is refused before its
    // values are checked.
    if (counts.second > maximumPopulationValues) refusal(populationLimitText());
    EvolutionaryPopulation::checkValues(populationValues, populationElement.tagName(), refusal);
    if (counts.first > 0) {
        // Capped at INT_MAX before the narrowing cast. Example: a file holding 3 individuals is
        // refused as odd.
        const QString sizeRefusal = populationSizeRefusal(static_cast<int>(qMin<qint64>(counts.first, INT_MAX)));
        if (!sizeRefusal.isEmpty()) refusal(sizeRefusal);
    }
    // Reached only after every refusal above, so a refused file leaves the stored population as it
    // was.
    setPopulation(populationValues);
    // From here on, a refused value stops the read through refusal's throw, with the fields before
    // it already changed.
    Xml::setChoice(ui->eaFitnessAssignmentMethodCBB, 0, Xml::requiredElement(element, Tag::fitnessAssignmentMethod, header));
    Xml::setRealText(ui->eaSelectivePressureLineEdit, Xml::requiredElement(element, Tag::selectivePressure, header), refusal);
    Xml::setChoice(ui->eaSelectionMethodCBB, 0, Xml::requiredElement(element, Tag::selectionMethod, header));
    Xml::setCount(ui->eaElitismSizeSB, Xml::requiredElement(element, Tag::elitismSize, header), refusal);
    Xml::setChoice(ui->eaRecombinationMethodCBB, 0, Xml::requiredElement(element, Tag::recombinationMethod, header));
    Xml::setRealText(ui->eaRecombinationSizeLineEdit, Xml::requiredElement(element, Tag::recombinationSize, header), refusal);
    Xml::setChoice(ui->eaMutationMethodCBB, 0, Xml::requiredElement(element, Tag::mutationMethod, header));
    Xml::setRealText(ui->eaMutationRateLineEdit, Xml::requiredElement(element, Tag::mutationRate, header), refusal);
    Xml::setRealText(ui->eaMutationRangeLineEdit, Xml::requiredElement(element, Tag::mutationRange, header, "'"), refusal);
    Xml::setRealText(ui->eaMeanPerformanceGoalLineEdit, Xml::requiredElement(element, Tag::meanPerformanceGoal, header), refusal);
    Xml::setRealText(ui->eaStandardDeviationPerformanceGoalLineEdit,
                     Xml::requiredElement(element, Tag::standardDeviationPerformanceGoal, header), refusal);
    Xml::setRealText(ui->eaBestPerformanceGoalLineEdit, Xml::requiredElement(element, Tag::bestPerformanceGoal, header), refusal);
    Xml::setCount(ui->eaMaximumGeneralizationPerformanceDecreasesSB,
                  Xml::requiredElement(element, Tag::maximumGeneralizationPerformanceDecreases, header), refusal);
    Xml::setCount(ui->eaMaximumGenerationsNumberSB,
                  Xml::requiredElement(element, Tag::maximumGenerationsNumber, header), refusal);
    Xml::setCount(ui->eaMaximumTimeSB, Xml::requiredElement(element, Tag::maximumTime, header), refusal);
    Xml::setFlag(ui->eaReserveMeanNormHistoryCB, Xml::requiredElement(element, Tag::reserveMeanNormHistory, header), refusal);
    Xml::setFlag(ui->eaReserveStandardDeviationNormHistoryCB,
                 Xml::requiredElement(element, Tag::reserveStandardDeviationNormHistory, header), refusal);
    Xml::setFlag(ui->eaReserveBestNormHistoryCB, Xml::requiredElement(element, Tag::reserveBestNormHistory, header), refusal);
    Xml::setFlag(ui->eaReserveBestPerformanceHistoryCB,
                 Xml::requiredElement(element, Tag::reserveBestPerformanceHistory, header), refusal);
    Xml::setFlag(ui->eaReserveMeanPerformanceHistoryCB,
                 Xml::requiredElement(element, Tag::reserveMeanPerformanceHistory, header), refusal);
    Xml::setFlag(ui->eaReserveStandardDeviationPerformanceHistoryCB,
                 Xml::requiredElement(element, Tag::reserveStandardDeviationPerformanceHistory, header), refusal);
    Xml::setFlag(ui->eaReserveGeneralizationPerformanceHistoryCB,
                 Xml::requiredElement(element, Tag::reserveGeneralizationPerformanceHistory, header), refusal);
}

void TrainingStrategyWidget::gradientDescentFromXML(const QDomNode& document)
{
    Xml::gradientDescentFromXML(document, ui, [this](const QString& message) { refuse(message); });
}

void TrainingStrategyWidget::conjugateGradientFromXML(const QDomNode& document)
{
    Xml::conjugateGradientFromXML(document, ui, [this](const QString& message) { refuse(message); });
}

void TrainingStrategyWidget::quasiNewtonMethodFromXML(const QDomNode& document)
{
    Xml::quasiNewtonMethodFromXML(document, ui, [this](const QString& message) { refuse(message); });
}

void TrainingStrategyWidget::levenbergMarquardtAlgorithmFromXML(const QDomNode& document)
{
    Xml::levenbergMarquardtAlgorithmFromXML(document, ui, [this](const QString& message) { refuse(message); });
}
