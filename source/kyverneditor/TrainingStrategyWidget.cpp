#include "TrainingStrategyWidget.h"
#include "ui_TrainingStrategyWidget.h"

#include "DataSetWidget.h"
#include "Helpers.h"
#include "MainWindow.h"
#include "NeuralNetworkWidget.h"
#include "OpenEdits.h"
#include "OutputWidget.h"
#include "PerformanceFunctionalWidget.h"
#include "PointDecimalValidator.h"
#include "RealField.h"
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

QString populationLimitText()
{
    return "The population size times the number of parameters cannot exceed "
           + QString::number(TrainingStrategyWidget::maximumPopulationValues);
}

// Algorithm names: the stack page index is the position in these lists.
const QStringList initializationNames = {
    "NO_INITIALIZATION", "RANDOM_SEARCH", "EVOLUTIONARY_ALGORITHM"};
const QStringList mainNames = {
    "NO_MAIN", "GRADIENT_DESCENT", "CONJUGATE_GRADIENT", "QUASI_NEWTON_METHOD",
    "LEVENBERG_MARQUARDT_ALGORITHM"};

// Tags shared by the element writers and readers.
namespace Tag {
const QString trainingStrategy = "TrainingStrategy";
const QString initialization = "Initialization";
const QString main = "Main";
const QString type = "Type";
const QString firstTrainingRate = "FirstTrainingRate";
const QString trainingRateReductionFactor = "TrainingRateReductionFactor";
const QString trainingRateReductionPeriod = "TrainingRateReductionPeriod";
const QString population = "Population";
const QString fitnessAssignmentMethod = "FitnessAssignmentMethod";
const QString selectivePressure = "SelectivePressure";
const QString selectionMethod = "SelectionMethod";
const QString elitismSize = "ElitismSize";
const QString recombinationMethod = "RecombinationMethod";
const QString recombinationSize = "RecombinationSize";
const QString mutationMethod = "MutationMethod";
const QString mutationRate = "MutationRate";
const QString mutationRange = "MutationRange";
const QString meanPerformanceGoal = "MeanPerformanceGoal";
const QString standardDeviationPerformanceGoal = "StandardDeviationPerformanceGoal";
const QString bestPerformanceGoal = "BestPerformanceGoal";
const QString maximumGenerationsNumber = "MaximumGenerationsNumber";
const QString reserveMeanNormHistory = "ReserveMeanNormHistory";
const QString reserveStandardDeviationNormHistory = "ReserveStandardDeviationNormHistory";
const QString reserveBestNormHistory = "ReserveBestNormHistory";
const QString reserveBestPerformanceHistory = "ReserveBestPerformanceHistory";
const QString reserveMeanPerformanceHistory = "ReserveMeanPerformanceHistory";
const QString reserveStandardDeviationPerformanceHistory = "ReserveStandardDeviationPerformanceHistory";
const QString trainingDirectionMethod = "TrainingDirectionMethod";
const QString inverseHessianApproximationMethod = "InverseHessianApproximationMethod";
const QString dampingParameterFactor = "DampingParameterFactor";
const QString trainingRateAlgorithm = "TrainingRateAlgorithm";
const QString trainingRateMethod = "TrainingRateMethod";
const QString trainingRateTolerance = "TrainingRateTolerance";
const QString minimumParametersIncrementNorm = "MinimumParametersIncrementNorm";
const QString minimumPerformanceIncrease = "MinimumPerformanceIncrease";
const QString performanceGoal = "PerformanceGoal";
const QString gradientNormGoal = "GradientNormGoal";
const QString maximumGeneralizationPerformanceDecreases = "MaximumGeneralizationPerformanceDecreases";
const QString maximumIterationsNumber = "MaximumIterationsNumber";
const QString maximumTime = "MaximumTime";
const QString reserveParametersNormHistory = "ReserveParametersNormHistory";
const QString reservePerformanceHistory = "ReservePerformanceHistory";
const QString reserveGeneralizationPerformanceHistory = "ReserveGeneralizationPerformanceHistory";
const QString reserveGradientNormHistory = "ReserveGradientNormHistory";
}

// QString::toDouble reads the C locale whatever the user's locale is; text that
// is no number gives 0.
double lineEditValue(const QLineEdit* lineEdit)
{
    return lineEdit->text().toDouble();
}

QString flagText(const bool& flag)
{
    return flag ? "1" : "0";
}

QString integerText(const int& value)
{
    return QString::number(static_cast<unsigned>(value));
}

void appendTextElement(QDomDocument& document, QDomElement& parent, const QString& tag, const QString& text)
{
    QDomElement element = document.createElement(tag);
    parent.appendChild(element);
    element.appendChild(document.createTextNode(text));
}

// The first child element of that name, or a logic_error naming the tag.
QDomElement requiredElement(const QDomNode& parent, const QString& tag, const QString& header,
                            const QString& ending = "' ")
{
    const QDomElement element = parent.firstChildElement(tag);
    if (element.isNull()) {
        throw std::logic_error((header + "\nMissing tag '" + tag + ending).toStdString());
    }
    return element;
}

// Refuses the file with a reason; the reader's first line goes before it.
using Refusal = std::function<void(const QString&)>;

// "nan", "1e999" or "abc" would pass no range check or come back as 0, so the
// file is refused instead.
void setRealText(QLineEdit* lineEdit, const QDomElement& element, const Refusal& refusal)
{
    double value = 0.0;
    const QString reason = PointDecimalValidator::storedRefusal(element.text(), element.tagName(), &value);
    if (!reason.isEmpty()) refusal(reason);
    lineEdit->setText(RealField::writtenText(value));
}

// Individuals (lines holding a value) and values of a population text, counted
// as setPopulation splits them, without building anything. A network without
// parameters has individuals without values: each is written as an empty line.
QPair<qint64, qint64> populationCounts(const QString& text)
{
    qint64 individuals = 0;
    qint64 values = 0;
    bool lineHoldsValue = false;
    bool inValue = false;
    for (const QChar character : text) {
        if (character == '\n') {
            if (lineHoldsValue) ++individuals;
            lineHoldsValue = false;
            inValue = false;
        } else if (character.isSpace()) {
            inValue = false;
        } else if (!inValue) {
            inValue = true;
            lineHoldsValue = true;
            ++values;
        }
    }
    if (lineHoldsValue) ++individuals;
    if (values == 0) individuals = text.count('\n');
    return {individuals, values};
}

// Every value of a population goes to the engine as it stands, so each must
// be a finite number written with a point.
void checkPopulationValues(const QString& text, const QString& tag, const Refusal& refusal)
{
    // Values are separated as setPopulation separates them: by any white space.
    int start = 0;
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text.at(i).isSpace()) continue;
        if (i > start) {
            const QString reason = PointDecimalValidator::storedRefusal(text.mid(start, i - start), tag);
            if (!reason.isEmpty()) refusal(reason);
        }
        start = i + 1;
    }
}

// A count the spin box cannot hold would come back as its nearest bound, and
// a text that is no number as 0 or 1.
void setCount(QSpinBox* spinBox, const QDomElement& element, const Refusal& refusal)
{
    qint64 value = 0;
    const QString reason = PointDecimalValidator::storedWholeRefusal(element.text(), element.tagName(),
                                                                     spinBox->minimum(), spinBox->maximum(), &value);
    if (!reason.isEmpty()) refusal(reason);
    spinBox->setValue(static_cast<int>(value));
}

// Any whole number: 0 clears the box, any other checks it.
void setFlag(QCheckBox* checkBox, const QDomElement& element, const Refusal& refusal)
{
    qint64 value = 0;
    const QString reason = PointDecimalValidator::storedWholeRefusal(element.text(), element.tagName(),
                                                                     INT_MIN, INT_MAX, &value);
    if (!reason.isEmpty()) refusal(reason);
    checkBox->setChecked(value != 0);
}

// Back to the default item first, so a text that matches no item leaves it.
void setChoice(QComboBox* comboBox, const int& defaultIndex, const QDomElement& element)
{
    comboBox->setCurrentIndex(defaultIndex);
    const QString text = element.text();
    for (int i = 0; i < comboBox->count(); ++i) {
        if (comboBox->itemText(i) == text) {
            comboBox->setCurrentIndex(i);
            return;
        }
    }
}

struct LineEditDefault
{
    QLineEdit* Ui::TrainingStrategyWidget::*lineEdit;
    const char* text;
    double bottom;
    double top;
    int decimals;
    const char* toolTip;
};

const char* const performanceGoalZero = "The performance goal must be equal or greater than zero.";
const char* const gradientNormGoalZero = "The gradient norm goal must be equal or greater than zero.";
const char* const toleranceRange = "The training rate tolerance must be comprised between 1.0e-12 and 1.0e-3.";
const char* const incrementNormRange = "The minimum parameters increment norm must be comprised between 0 and 1.0e-3.";
const char* const performanceIncreaseRange = "The minimum performance increase must be comprised between 0 and 1.0e-3.";

using U = Ui::TrainingStrategyWidget;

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

    ui->initTrainingListWidget->setCurrentRow(0);
    ui->initTrainingStackedWidget->setCurrentIndex(0);
    ui->mainTrainingListWidget->setCurrentRow(3);
    ui->mainTrainingStackedWidget->setCurrentIndex(3);

    // The wheel is swallowed on these, so it must not take the focus either.
    for (QStackedWidget* stack : {ui->initTrainingStackedWidget, ui->mainTrainingStackedWidget}) {
        for (QSpinBox* spinBox : stack->findChildren<QSpinBox*>()) {
            spinBox->installEventFilter(this);
            spinBox->setFocusPolicy(Qt::StrongFocus);
        }
        for (QComboBox* comboBox : stack->findChildren<QComboBox*>()) {
            comboBox->installEventFilter(this);
            comboBox->setFocusPolicy(Qt::StrongFocus);
        }
    }

    setTrainingParametersHidden(false);
    setLineEdit();
    acceptedPopulationSize = ui->eaPopulationSizeSB->value();

    connectControls();
    for (const LineEditDefault& entry : lineEditDefaults) RealField::showSavedOnEdit(ui->*entry.lineEdit);
}

TrainingStrategyWidget::~TrainingStrategyWidget()
{
    OpenEdits::drop(this);
    delete ui;
}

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
            if (spinBox == ui->eaPopulationSizeSB) continue;
            connect(spinBox, qOverload<int>(&QSpinBox::valueChanged), this, &TrainingStrategyWidget::setDefaultInteraction);
        }
        for (QCheckBox* checkBox : page->findChildren<QCheckBox*>()) {
            connect(checkBox, &QCheckBox::clicked, this, &TrainingStrategyWidget::setDefaultInteraction);
        }
        for (QComboBox* comboBox : page->findChildren<QComboBox*>()) {
            connect(comboBox, &QComboBox::currentTextChanged, this, &TrainingStrategyWidget::setDefaultInteraction);
        }
    }

    connect(ui->eaPopulationSizeSB, qOverload<int>(&QSpinBox::valueChanged),
            this, &TrainingStrategyWidget::enterPopulationSize);
    connect(ui->eaPopulationSizeSB, &QSpinBox::editingFinished,
            this, &TrainingStrategyWidget::finishPopulationSizeEntry);

    connect(ui->mainTrainingStackedWidget, &QStackedWidget::currentChanged,
            this, &TrainingStrategyWidget::checkLevenbergMarquardtPageWarning);

    for (QCheckBox* checkBox : {ui->rsReserveGeneralizationPerformanceHistoryCB,
                                ui->eaReserveGeneralizationPerformanceHistoryCB,
                                ui->gdReserveGeneralizationPerformanceHistoryCB,
                                ui->cgReserveGeneralizationPerformanceHistoryCB,
                                ui->qnmReserveGeneralizationPerformanceHistoryCB,
                                ui->lmaReserveGeneralizationPerformanceHistoryCB}) {
        connect(checkBox, &QCheckBox::clicked, this, &TrainingStrategyWidget::checkGeneralizationInstancesWarning);
    }
}

void TrainingStrategyWidget::setProject(Project* newProject)
{
    project = newProject;
}

OutputWidget* TrainingStrategyWidget::getOutputWidget() const
{
    return project->getMainWindow()->getOutputWidget();
}

void TrainingStrategyWidget::writeCheckError(const QString& message)
{
    getOutputWidget()->writeErrorMessageException(message, this);
}

// Also for the page's writer: the error line is in view before the throw.
void TrainingStrategyWidget::refuse(const QString& message)
{
    if (project && project->getMainWindow()) getOutputWidget()->writeErrorMessageException(message, this);
    throw std::logic_error(message.toStdString());
}

// Page selection

void TrainingStrategyWidget::setInitPage(QListWidgetItem* current, QListWidgetItem* previous)
{
    QListWidgetItem* item = current ? current : previous;
    ui->initTrainingStackedWidget->setCurrentIndex(ui->initTrainingListWidget->row(item));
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

QString TrainingStrategyWidget::getInitPage() const
{
    const int index = ui->initTrainingStackedWidget->currentIndex();
    if (index < 0 || index >= initializationNames.size()) {
        throw std::logic_error("Error: QString TrainingStrategyWidget::getInitPage() const method.\n"
                               "Unknown initialization training algorithm.");
    }
    return initializationNames.at(index);
}

QString TrainingStrategyWidget::getMainPage() const
{
    const int index = ui->mainTrainingStackedWidget->currentIndex();
    if (index < 0 || index >= mainNames.size()) {
        throw std::logic_error("Error: QString TrainingStrategyWidget::getMainPage() const method.\n"
                               "Unknown main training algorithm.");
    }
    return mainNames.at(index);
}

// One-control getters

double TrainingStrategyWidget::getRsFirstTrainingRate() const { return lineEditValue(ui->rsFirstTraningRateLineEdit); }
double TrainingStrategyWidget::getRsTrainingRateReductionFactor() const { return lineEditValue(ui->rsTrainingRateReductionFactorLineEdit); }
double TrainingStrategyWidget::getRsTrainingRateReductionPeriod() const { return ui->rsTrainingRateReductionPeriodSB->value(); }
double TrainingStrategyWidget::getRsPerformanceGoal() const { return lineEditValue(ui->rsPerformanceGoalLineEdit); }
int TrainingStrategyWidget::getRsMaximumGeneralizationPerformanceDecreases() const { return ui->rsMaximumGeneralizationPerformanceDecreasesSB->value(); }
int TrainingStrategyWidget::getRsMaximumIterationsNumber() const { return ui->rsMaximumIterationsNumberSB->value(); }
int TrainingStrategyWidget::getRsMaximumTime() const { return ui->rsMaximumTimeSB->value(); }
bool TrainingStrategyWidget::getRsReserveParametersNormHistory() const { return ui->rsReserveParametersNormHistoryCB->isChecked(); }
bool TrainingStrategyWidget::getRsReservePerformanceHistory() const { return ui->rsReservePerformanceHistoryCB->isChecked(); }
bool TrainingStrategyWidget::getRsReserveGeneralizationPerformanceHistory() const { return ui->rsReserveGeneralizationPerformanceHistoryCB->isChecked(); }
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
    for (const LineEditDefault& entry : lineEditDefaults) {
        QLineEdit* lineEdit = ui->*entry.lineEdit;
        lineEdit->setText(entry.text);
        lineEdit->setAlignment(Qt::AlignRight);
        lineEdit->setValidator(new PointDecimalValidator(entry.bottom, entry.top, entry.decimals, lineEdit));
        lineEdit->setToolTip(entry.toolTip);
    }
}

void TrainingStrategyWidget::showSavedValues()
{
    for (const LineEditDefault& entry : lineEditDefaults) RealField::showSaved(ui->*entry.lineEdit);
}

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

void TrainingStrategyWidget::clear()
{
    setLineEdit();

    // A spin box holds its minimum, so 0 gives 4 or 1 where the range starts there.
    ui->rsTrainingRateReductionPeriodSB->setValue(0);
    ui->rsMaximumGeneralizationPerformanceDecreasesSB->setValue(0);
    ui->rsMaximumIterationsNumberSB->setValue(0);
    ui->rsMaximumTimeSB->setValue(0);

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

    ui->qnmInverseHessianMethodCBB->setCurrentIndex(1);
    ui->qnmTrainingRateMethodCBB->setCurrentIndex(0);
    ui->qnmMaximumGeneralizationPerformanceDecreasesSB->setValue(0);
    ui->qnmMaximumIterationsNumberSB->setValue(0);
    ui->qnmMaximumTimeSB->setValue(0);

    ui->lmaMaximumGeneralizationPerformanceDecreasesSB->setValue(0);
    ui->lmaMaximumIterationsNumberSB->setValue(0);
    ui->lmaMaximumTimeSB->setValue(0);

    project->setSaved(false);
}

// The filter sits on the page's spin boxes and combo boxes only: scrolling the
// page must never change a value.
bool TrainingStrategyWidget::eventFilter(QObject* watched, QEvent* event)
{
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
    if (size % 2 != 0) return "The value of population size cannot be odd";
    if (size < ui->eaPopulationSizeSB->minimum()) {
        return "The value of population size cannot be less than " + QString::number(ui->eaPopulationSizeSB->minimum());
    }
    if (populationExceedsLimit(size)) return populationLimitText();
    return QString();
}

void TrainingStrategyWidget::setEaPopulationSize(int size)
{
    try {
        const QString refusal = populationSizeRefusal(size);
        if (!refusal.isEmpty()) getOutputWidget()->writeErrorMessageException(refusal);
    } catch (const std::logic_error& e) {
        qDebug().noquote() << "void TrainingStrategyWidget::setEaPopulationSize() exception:\n" + QString(e.what());
        return;
    }

    // Drawn whole before it replaces the population: running out of memory
    // on the way leaves the one there was.
    const unsigned parametersNumber = project->getNeuralNetworkWidget()->getParametersNumber();
    QVector<QStringList> drawn;
    drawn.reserve(std::max(size, 0));
    for (int i = 0; i < size; ++i) {
        QStringList individual;
        individual.reserve(static_cast<int>(parametersNumber));
        for (unsigned j = 0; j < parametersNumber; ++j) {
            individual.append(QString::number(calculateRandomNormal(0.0, 1.0), 'g', 6));
        }
        drawn.append(individual);
    }
    population.swap(drawn);
}

bool TrainingStrategyWidget::populationFits(int size) const
{
    if (population.size() != size) return false;
    const int parametersNumber = static_cast<int>(project->getNeuralNetworkWidget()->getParametersNumber());
    return std::all_of(population.begin(), population.end(),
                       [parametersNumber](const QStringList& individual) { return individual.size() == parametersNumber; });
}

bool TrainingStrategyWidget::populationExceedsLimit(int size) const
{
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
    if (size != acceptedPopulationSize && populationExceedsLimit(size)) {
        {
            const QSignalBlocker blocker(ui->eaPopulationSizeSB);
            ui->eaPopulationSizeSB->setValue(acceptedPopulationSize);
        }
        getOutputWidget()->writeErrorMessage(populationLimitText(), this);
        return;
    }
    const auto* editor = ui->eaPopulationSizeSB->findChild<QLineEdit*>();
    if (!editor || !editor->isModified()) acceptedPopulationSize = size;
    project->setSaved(false);
}

void TrainingStrategyWidget::finishPopulationSizeEntry()
{
    acceptedPopulationSize = ui->eaPopulationSizeSB->value();
}

// Only the evolutionary initialization writes and uses the population. There a
// size that cannot be drawn ends the run; a population that fits is kept, so
// the run works on the stored one; one drawn anew makes the project unsaved,
// and the run saves it before the engine starts.
void TrainingStrategyWidget::checkPopulation()
{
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
    QString text;
    for (const QStringList& individual : population) {
        for (const QString& value : individual) {
            text += value;
            text += ' ';
        }
        text += '\n';
    }
    return text;
}

void TrainingStrategyWidget::setPopulation(const QString& text)
{
    population.clear();

    const QPair<qint64, qint64> counts = populationCounts(text);
    if (counts.second == 0) {
        population.resize(static_cast<int>(qMin<qint64>(counts.first, ui->eaPopulationSizeSB->maximum())));
    } else {
        QString copy(text);
        QTextStream stream(&copy, QIODevice::ReadOnly);
        while (!stream.atEnd()) {
            const QString line = stream.readLine().simplified();
            if (line.isEmpty()) continue;
            population.append(line.split(' '));
        }
    }

    // Read, not entered: the individuals are there already.
    acceptedPopulationSize = std::clamp(population.size(), ui->eaPopulationSizeSB->minimum(),
                                        ui->eaPopulationSizeSB->maximum());
    ui->eaPopulationSizeSB->setValue(population.size());
}

// Task checks

void TrainingStrategyWidget::checkTrainingAlgorithms(const QString& taskName)
{
    if (getInitPage() == "NO_INITIALIZATION" && getMainPage() == "NO_MAIN") {
        writeCheckError(taskName + " error: Neither initialization nor main algorithms have been selected.");
    }
}

void TrainingStrategyWidget::checkRandomSearchParameters(const QString& taskName)
{
    if (getRsFirstTrainingRate() < 0.0) {
        writeCheckError(taskName + " error: the random search first training rate must be equal or greater than 0.");
    }
    const double factor = getRsTrainingRateReductionFactor();
    if (factor < 0.0 || factor > 1.0) {
        writeCheckError(taskName + " error: the random search training rate reduction factor must be comprised between 0 and 1.");
    }
    if (getRsPerformanceGoal() < 0.0) {
        writeCheckError(taskName + " error: the random search performance goal must be equal or greater than 0.");
    }
}

void TrainingStrategyWidget::checkEvolutionaryAlgorithmParameters(const QString& taskName)
{
    const QString head = taskName + " error: the evolutionary algorithm ";
    if (getEaSelectivePressure() < 0.0) {
        writeCheckError(head + "selective pressure must be equal or greater than 0.");
    }
    if (getEaRecombinationSize() < 0.0) {
        writeCheckError(head + "recombination size must be equal or greater than 0.");
    }
    const double mutationRate = getEaMutationRate();
    if (mutationRate < 0.0 || mutationRate > 1.0) {
        writeCheckError(head + "mutation rate must be comprised between 0 and 1.");
    }
    if (getEaMutationRange() < 0.0) {
        writeCheckError(head + "mutation range must be equal or greater than 0.");
    }
    if (getEaMeanPerformanceGoal() < 0.0) {
        writeCheckError(head + "mean performance goal must be equal or greater than 0.");
    }
    if (getEaStandardDeviationPerformanceGoal() < 0.0) {
        writeCheckError(head + "standard deviation performance goal must be equal or greater than 0.");
    }
    if (getEaBestPerformanceGoal() < 0.0) {
        writeCheckError(head + "best performance goal must be equal or greater than 0.");
    }
}

namespace {

// The five tests shared by the line-search main algorithms; the texts differ
// from page to page, the bounds do not.
struct LineSearchValues
{
    double tolerance;
    double incrementNorm;
    double performanceIncrease;
    double performanceGoal;
    double gradientNormGoal;
};

int firstLineSearchFailure(const LineSearchValues& v)
{
    if (v.tolerance < 1.0e-12 || v.tolerance > 1.0e-3) return 0;
    if (v.incrementNorm < 0.0 || v.incrementNorm > 1.0e-3) return 1;
    if (v.performanceIncrease < 0.0 || v.performanceIncrease > 1.0e-3) return 2;
    if (v.performanceGoal < 0.0) return 3;
    if (v.gradientNormGoal < 0.0) return 4;
    return -1;
}

} // namespace

void TrainingStrategyWidget::checkGradientDescentParameters(const QString& taskName)
{
    const QStringList messages = {
        " error: the gradient descent training rate tolerance must be comprised between 1.0e-12 and 1.0e-3.",
        " error: the gradient descent minimum parameters increment norm must be comprised between 0 and 1.0e-3.",
        " error: the gradient descent minimum performance increase must be comprised between 0 and 1.0e-3.",
        " error: the gradient descent peformance goal must equal or greater than 0.",
        " error: the gradient descent gradient norm goal must equal or greater than 0."};
    const int failure = firstLineSearchFailure({getGdTrainingRateTolerance(), getGdMinimumParametersIncrementNorm(),
                                                getGdMinimumPerformanceIncrease(), getGdPerformanceGoal(),
                                                getGdGradientNormGoal()});
    if (failure >= 0) writeCheckError(taskName + messages.at(failure));
}

void TrainingStrategyWidget::checkConjugateGradientParameters(const QString& taskName)
{
    const QStringList messages = {
        " error: the conjugate gradient training rate tolerance must be comprised between 1.0e-12 and 1.0e-3.",
        " error: the conjugate gradient minimum parameters increment norm must be comprised between 0 and 1.0e-3.",
        " error: the conjugate gradient minimum performance increase must be comprised between 0 and 1.0e-3.",
        " error: the conjugate gradient performance goal must be equal or greater than 0",
        " error: the conjugate gradient gradient norm goal must be equal or greater than 0"};
    const int failure = firstLineSearchFailure({getCgTrainingRateTolerance(), getCgMinimumParametersIncrementNorm(),
                                                getCgMinimumPerformanceIncrease(), getCgPerformanceGoal(),
                                                getCgGradientNormGoal()});
    if (failure >= 0) writeCheckError(taskName + messages.at(failure));
}

void TrainingStrategyWidget::checkQuasiNewtonMethodParameters(const QString& taskName)
{
    const QStringList messages = {
        " error: the Quasi-Newton method training rate tolerance must be comprised between 1.0e-12 and 1.0e-3.",
        " error: the Quasi-Newton method minimum parameters increment norm must be comprised between 0 and 1.0e-3.",
        " error: the Quasi-Newton method minimum performance increase must be comprised between 0 and 1.0e-3.",
        " error: the Quasi-Newton method performance goal must be equal or greater than 0.",
        " error: the Quasi-Newton method gradient norm goal must be equal or greater than 0."};
    const int failure = firstLineSearchFailure({getQnmTrainingRateTolerance(), getQnmMinimumParametersIncrementNorm(),
                                                getQnmMinimumPerformanceIncrease(), getQnmPerformanceGoal(),
                                                getQnmGradientNormGoal()});
    if (failure >= 0) writeCheckError(taskName + messages.at(failure));
}

void TrainingStrategyWidget::checkLevenbergMarquardtParameters(const QString& taskName)
{
    const QString head = taskName + " error: the Levenberg-Marquardt algorithm ";
    const double damping = getLmaDampingParameterFactor();
    if (damping < 2.0 || damping > 20.0) {
        writeCheckError(head + "damping parameter factor must be comprised between 2 and 20.");
    }
    const double incrementNorm = getLmaMinimumParametersIncrementNorm();
    if (incrementNorm < 0.0 || incrementNorm > 1.0e-3) {
        writeCheckError(head + "minimum parameters increment norm must be comprised between 0 and 1.0e-3.");
    }
    const double performanceIncrease = getLmaMinimumPerformanceIncrease();
    if (performanceIncrease < 0.0 || performanceIncrease > 1.0e-3) {
        writeCheckError(head + "minimum performance increase must be comprised between 0 and 1.0e-3.");
    }
    if (getLmaPerformanceGoal() < 0.0) {
        writeCheckError(head + "performance goal must be equal or greater than 0.");
    }
    if (getLmaGradientNormGoal() < 0.0) {
        writeCheckError(head + "gradient norm goal must be equal or greater than 0.");
    }
}

QString TrainingStrategyWidget::getLevenbergMarquardtIncompatibility() const
{
    if (ui->mainTrainingStackedWidget->currentIndex() != 4) return QString();
    const PerformanceFunctionalWidget* performanceFunctional = project->getPerformanceFunctionalWidget();
    const QString objective = performanceFunctional->getObjectivePage();
    const QString regularization = performanceFunctional->getRegularizationPage();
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
    const QString message = getLevenbergMarquardtIncompatibility();
    if (!message.isEmpty()) writeCheckError(message);
}

void TrainingStrategyWidget::writeLevenbergMarquardtWarning()
{
    const QString message = getLevenbergMarquardtIncompatibility();
    if (!message.isEmpty()) getOutputWidget()->writeWarningMessage(message, this);
}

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

void TrainingStrategyWidget::checkGeneralizationInstancesError(const QString& taskName)
{
    if (project->getDataSetWidget()->getGeneralizationInstancesNumber() != 0) return;
    const QString algorithm = firstGeneralizationHistoryAlgorithm(ui);
    if (!algorithm.isEmpty()) {
        writeCheckError(taskName + " error: " + generalizationHistoryText + algorithm + " cannot be checked.");
    }
}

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
    const QList<QWidget*> writtenPages = {ui->initTrainingStackedWidget->currentWidget(),
                                          ui->mainTrainingStackedWidget->currentWidget()};
    for (const LineEditDefault& entry : lineEditDefaults) {
        const QLineEdit* lineEdit = ui->*entry.lineEdit;
        if (std::none_of(writtenPages.begin(), writtenPages.end(),
                         [lineEdit](const QWidget* page) { return page && page->isAncestorOf(lineEdit); })) {
            continue;
        }
        QString labelName = lineEdit->objectName();
        labelName.replace("LineEdit", "Label").replace("Traning", "Training");
        const QLabel* label = findChild<QLabel*>(labelName);
        const QString name = label ? label->text().remove(':') : lineEdit->objectName();
        const QString refusal = PointDecimalValidator::refusal("Training strategy", name, lineEdit->text());
        if (!refusal.isEmpty()) refuse(refusal);
    }
    // A count box left empty, holding "2,5" or a number outside its range still
    // holds its previous value, which must not be saved as if typed.
    for (const QWidget* page : writtenPages) {
        if (!page) continue;
        for (const WholeNumberSpinBox* spinBox : page->findChildren<WholeNumberSpinBox*>()) {
            if (spinBox->showsValue()) continue;
            QString labelName = spinBox->objectName();
            labelName.replace(QRegularExpression("SB$"), "Label");
            const QLabel* label = findChild<QLabel*>(labelName);
            const QString name = label ? label->text().remove(':') : spinBox->objectName();
            refuse(spinBox->refusal("Training strategy", name));
        }
    }
}

QDomDocument TrainingStrategyWidget::toXML()
{
    checkWrittenNumbers();

    QDomDocument document;
    QDomElement root = document.createElement(Tag::trainingStrategy);
    document.appendChild(root);

    const QString initialization = getInitPage();
    if (initialization == "NO_INITIALIZATION") {
        QDomElement element = document.createElement(Tag::initialization);
        root.appendChild(element);
        element.setAttribute(Tag::type, initialization);
    } else if (initialization == "RANDOM_SEARCH") {
        root.appendChild(randomSearchToXML().documentElement());
    } else if (initialization == "EVOLUTIONARY_ALGORITHM") {
        root.appendChild(evolutionaryAlgorithmToXML().documentElement());
    } else {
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
    QDomDocument document;
    QDomElement element = document.createElement(Tag::initialization);
    element.setAttribute(Tag::type, "RANDOM_SEARCH");
    document.appendChild(element);

    appendTextElement(document, element, Tag::firstTrainingRate, RealField::writtenText(getRsFirstTrainingRate()));
    appendTextElement(document, element, Tag::trainingRateReductionFactor, RealField::writtenText(getRsTrainingRateReductionFactor()));
    appendTextElement(document, element, Tag::trainingRateReductionPeriod,
                      integerText(static_cast<int>(getRsTrainingRateReductionPeriod())));
    appendTextElement(document, element, Tag::performanceGoal, RealField::writtenText(getRsPerformanceGoal()));
    appendTextElement(document, element, Tag::maximumGeneralizationPerformanceDecreases,
                      integerText(getRsMaximumGeneralizationPerformanceDecreases()));
    appendTextElement(document, element, Tag::maximumIterationsNumber, integerText(getRsMaximumIterationsNumber()));
    appendTextElement(document, element, Tag::maximumTime, integerText(getRsMaximumTime()));
    appendTextElement(document, element, Tag::reserveParametersNormHistory, flagText(getRsReserveParametersNormHistory()));
    appendTextElement(document, element, Tag::reservePerformanceHistory, flagText(getRsReservePerformanceHistory()));
    appendTextElement(document, element, Tag::reserveGeneralizationPerformanceHistory,
                      flagText(getRsReserveGeneralizationPerformanceHistory()));
    return document;
}

QDomDocument TrainingStrategyWidget::evolutionaryAlgorithmToXML()
{
    QDomDocument document;
    QDomElement element = document.createElement(Tag::initialization);
    element.setAttribute(Tag::type, "EVOLUTIONARY_ALGORITHM");
    document.appendChild(element);

    // The file must hold a population of the size shown and of the network's
    // length: one that cannot be drawn refuses the save, the size stays.
    const int populationSize = getEaPopulationSize();
    if (!populationFits(populationSize)) {
        const QString reason = populationSizeRefusal(populationSize);
        if (!reason.isEmpty()) refuse("Training strategy error: " + reason + ".");
        setEaPopulationSize(populationSize);
    }

    appendTextElement(document, element, Tag::population, getPopulationString());
    appendTextElement(document, element, Tag::fitnessAssignmentMethod, getEaFitnessAssignmentMethod());
    appendTextElement(document, element, Tag::selectivePressure, RealField::writtenText(getEaSelectivePressure()));
    appendTextElement(document, element, Tag::selectionMethod, getEaSelectionMethod());
    appendTextElement(document, element, Tag::elitismSize, integerText(getEaElitismSize()));
    appendTextElement(document, element, Tag::recombinationMethod, getEaRecombinationMethod());
    appendTextElement(document, element, Tag::recombinationSize, RealField::writtenText(getEaRecombinationSize()));
    appendTextElement(document, element, Tag::mutationMethod, getEaMutationMethod());
    appendTextElement(document, element, Tag::mutationRate, RealField::writtenText(getEaMutationRate()));
    appendTextElement(document, element, Tag::mutationRange, RealField::writtenText(getEaMutationRange()));
    appendTextElement(document, element, Tag::meanPerformanceGoal, RealField::writtenText(getEaMeanPerformanceGoal()));
    appendTextElement(document, element, Tag::standardDeviationPerformanceGoal,
                      RealField::writtenText(getEaStandardDeviationPerformanceGoal()));
    appendTextElement(document, element, Tag::bestPerformanceGoal, RealField::writtenText(getEaBestPerformanceGoal()));
    appendTextElement(document, element, Tag::maximumGeneralizationPerformanceDecreases,
                      integerText(getEaMaximumGeneralizationPerformanceDecreases()));
    appendTextElement(document, element, Tag::maximumGenerationsNumber, integerText(getEaMaximumGenerationsNumber()));
    appendTextElement(document, element, Tag::maximumTime, integerText(getEaMaximumTime()));
    appendTextElement(document, element, Tag::reserveMeanNormHistory, flagText(getEaReserveMeanNormHistory()));
    appendTextElement(document, element, Tag::reserveStandardDeviationNormHistory,
                      flagText(getEaReserveStandardDeviationNormHistory()));
    appendTextElement(document, element, Tag::reserveBestNormHistory, flagText(getEaReserveBestNormHistory()));
    appendTextElement(document, element, Tag::reserveBestPerformanceHistory, flagText(getEaReserveBestPerformanceHistory()));
    appendTextElement(document, element, Tag::reserveMeanPerformanceHistory, flagText(getEaReserveMeanPerformanceHistory()));
    appendTextElement(document, element, Tag::reserveStandardDeviationPerformanceHistory,
                      flagText(getEaReserveStandardDeviationPerformanceHistory()));
    appendTextElement(document, element, Tag::reserveGeneralizationPerformanceHistory,
                      flagText(getEaReserveGeneralizationPerformanceHistory()));
    return document;
}

namespace {

// What the four main elements share after their algorithm-specific elements.
struct MainCommonValues
{
    double minimumParametersIncrementNorm;
    double minimumPerformanceIncrease;
    double performanceGoal;
    double gradientNormGoal;
    int maximumGeneralizationPerformanceDecreases;
    int maximumIterationsNumber;
    int maximumTime;
    bool reserveParametersNormHistory;
    bool reservePerformanceHistory;
    bool reserveGeneralizationPerformanceHistory;
    bool reserveGradientNormHistory;
};

QDomElement createMainElement(QDomDocument& document, const QString& type)
{
    QDomElement element = document.createElement(Tag::main);
    element.setAttribute(Tag::type, type);
    document.appendChild(element);
    return element;
}

void appendTrainingRateAlgorithm(QDomDocument& document, QDomElement& main, const QString& method,
                                 const double& tolerance)
{
    QDomElement group = document.createElement(Tag::trainingRateAlgorithm);
    main.appendChild(group);
    appendTextElement(document, group, Tag::trainingRateMethod, method);
    appendTextElement(document, group, Tag::trainingRateTolerance, RealField::writtenText(tolerance));
}

void appendMainCommonBlock(QDomDocument& document, QDomElement& main, const MainCommonValues& v)
{
    appendTextElement(document, main, Tag::minimumParametersIncrementNorm, RealField::writtenText(v.minimumParametersIncrementNorm));
    appendTextElement(document, main, Tag::minimumPerformanceIncrease, RealField::writtenText(v.minimumPerformanceIncrease));
    appendTextElement(document, main, Tag::performanceGoal, RealField::writtenText(v.performanceGoal));
    appendTextElement(document, main, Tag::gradientNormGoal, RealField::writtenText(v.gradientNormGoal));
    appendTextElement(document, main, Tag::maximumGeneralizationPerformanceDecreases,
                      integerText(v.maximumGeneralizationPerformanceDecreases));
    appendTextElement(document, main, Tag::maximumIterationsNumber, integerText(v.maximumIterationsNumber));
    appendTextElement(document, main, Tag::maximumTime, integerText(v.maximumTime));
    appendTextElement(document, main, Tag::reserveParametersNormHistory, flagText(v.reserveParametersNormHistory));
    appendTextElement(document, main, Tag::reservePerformanceHistory, flagText(v.reservePerformanceHistory));
    appendTextElement(document, main, Tag::reserveGeneralizationPerformanceHistory,
                      flagText(v.reserveGeneralizationPerformanceHistory));
    appendTextElement(document, main, Tag::reserveGradientNormHistory, flagText(v.reserveGradientNormHistory));
}

} // namespace

QDomDocument TrainingStrategyWidget::gradientDescentToXML() const
{
    QDomDocument document;
    QDomElement main = createMainElement(document, "GRADIENT_DESCENT");
    appendTrainingRateAlgorithm(document, main, getGdTrainingRateMethod(), getGdTrainingRateTolerance());
    appendMainCommonBlock(document, main, {
        getGdMinimumParametersIncrementNorm(), getGdMinimumPerformanceIncrease(), getGdPerformanceGoal(),
        getGdGradientNormGoal(), getGdMaximumGeneralizationPerformanceDecreases(), getGdMaximumIterationsNumber(),
        getGdMaximumTime(), getGdReserveParametersNormHistory(), getGdReservePerformanceHistory(),
        getGdReserveGeneralizationPerformanceHistory(), getGdReserveGradientNormHistory()});
    return document;
}

QDomDocument TrainingStrategyWidget::conjugateGradientToXML() const
{
    QDomDocument document;
    QDomElement main = createMainElement(document, "CONJUGATE_GRADIENT");
    appendTextElement(document, main, Tag::trainingDirectionMethod, getCgTrainingDirectionMethod());
    appendTrainingRateAlgorithm(document, main, getCgTrainingRateMethod(), getCgTrainingRateTolerance());
    appendMainCommonBlock(document, main, {
        getCgMinimumParametersIncrementNorm(), getCgMinimumPerformanceIncrease(), getCgPerformanceGoal(),
        getCgGradientNormGoal(), getCgMaximumGeneralizationPerformanceDecreases(), getCgMaximumIterationsNumber(),
        getCgMaximumTime(), getCgReserveParametersNormHistory(), getCgReservePerformanceHistory(),
        getCgReserveGeneralizationPerformanceHistory(), getCgReserveGradientNormHistory()});
    return document;
}

QDomDocument TrainingStrategyWidget::quasiNewtonMethodToXML() const
{
    QDomDocument document;
    QDomElement main = createMainElement(document, "QUASI_NEWTON_METHOD");
    appendTextElement(document, main, Tag::inverseHessianApproximationMethod, getQnmInverseHessianMethod());
    appendTrainingRateAlgorithm(document, main, getQnmTrainingRateMethod(), getQnmTrainingRateTolerance());
    appendMainCommonBlock(document, main, {
        getQnmMinimumParametersIncrementNorm(), getQnmMinimumPerformanceIncrease(), getQnmPerformanceGoal(),
        getQnmGradientNormGoal(), getQnmMaximumGeneralizationPerformanceDecreases(), getQnmMaximumIterationsNumber(),
        getQnmMaximumTime(), getQnmReserveParametersNormHistory(), getQnmReservePerformanceHistory(),
        getQnmReserveGeneralizationPerformanceHistory(), getQnmReserveGradientNormHistory()});
    return document;
}

QDomDocument TrainingStrategyWidget::levenbergMarquardtAlgorithmToXML() const
{
    QDomDocument document;
    QDomElement main = createMainElement(document, "LEVENBERG_MARQUARDT_ALGORITHM");
    appendTextElement(document, main, Tag::dampingParameterFactor, RealField::writtenText(getLmaDampingParameterFactor()));
    appendMainCommonBlock(document, main, {
        getLmaMinimumParametersIncrementNorm(), getLmaMinimumPerformanceIncrease(), getLmaPerformanceGoal(),
        getLmaGradientNormGoal(), getLmaMaximumGeneralizationPerformanceDecreases(), getLmaMaximumIterationsNumber(),
        getLmaMaximumTime(), getLmaReserveParametersNormHistory(), getLmaReservePerformanceHistory(),
        getLmaReserveGeneralizationPerformanceHistory(), getLmaReserveGradientNormHistory()});
    return document;
}

// TrainingStrategy element: reading

void TrainingStrategyWidget::fromXML(const QDomNode& document)
{
    const QString header = "Error: void TrainingStrategyWidget::fromXML(const QDomDocument&)\n";

    const QDomElement root = document.firstChildElement(Tag::trainingStrategy);
    if (root.isNull()) throw std::logic_error((header + "Missing tag 'TrainingStrategy' ").toStdString());

    const QDomElement initialization = root.firstChildElement(Tag::initialization);
    if (initialization.isNull()) throw std::logic_error((header + "Missing tag 'Initialization'").toStdString());

    const int initializationIndex = initializationNames.indexOf(initialization.attribute(Tag::type));
    if (initializationIndex < 0) {
        throw std::logic_error((header + "Unknown initialization training algorithm tag").toStdString());
    }
    ui->initTrainingListWidget->setCurrentRow(initializationIndex);
    ui->initTrainingStackedWidget->setCurrentIndex(initializationIndex);
    if (initializationIndex == 1) {
        randomSearchFromXML(root);
    } else if (initializationIndex == 2) {
        evolutionaryAlgorithmFromXML(root);
    }

    const QDomElement main = root.firstChildElement(Tag::main);
    if (main.isNull()) throw std::logic_error((header + "Missing tag 'Main'").toStdString());

    const int mainIndex = mainNames.indexOf(main.attribute(Tag::type));
    if (mainIndex < 0) throw std::logic_error((header + "Unknown main training algorithm tag ").toStdString());

    // List and page change together with their signals held back: the
    // Levenberg-Marquardt warning of a user's change would move the list away
    // from the page the file names. The page change still writes the warning,
    // once, before the algorithm's values are read.
    const bool pageChanges = ui->mainTrainingStackedWidget->currentIndex() != mainIndex;
    if (ui->mainTrainingListWidget->currentRow() != mainIndex || pageChanges) {
        {
            const QSignalBlocker listBlocker(ui->mainTrainingListWidget);
            const QSignalBlocker stackBlocker(ui->mainTrainingStackedWidget);
            ui->mainTrainingListWidget->setCurrentRow(mainIndex);
            ui->mainTrainingStackedWidget->setCurrentIndex(mainIndex);
        }
        project->setSaved(false);
        if (pageChanges) writeLevenbergMarquardtWarning();
    }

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
    const QString header = "Error: void TrainingStrategyWidget::randomSearchFromXML(const QDomDocument&)";
    const Refusal refusal = [this, &header](const QString& reason) { refuse(header + "\n" + reason); };
    const QDomElement element = requiredElement(document, Tag::initialization, header, "'");

    setRealText(ui->rsFirstTraningRateLineEdit, requiredElement(element, Tag::firstTrainingRate, header), refusal);
    setRealText(ui->rsTrainingRateReductionFactorLineEdit,
                requiredElement(element, Tag::trainingRateReductionFactor, header), refusal);
    setCount(ui->rsTrainingRateReductionPeriodSB,
             requiredElement(element, Tag::trainingRateReductionPeriod, header), refusal);
    setRealText(ui->rsPerformanceGoalLineEdit, requiredElement(element, Tag::performanceGoal, header), refusal);
    setCount(ui->rsMaximumGeneralizationPerformanceDecreasesSB,
             requiredElement(element, Tag::maximumGeneralizationPerformanceDecreases, header), refusal);
    setCount(ui->rsMaximumIterationsNumberSB, requiredElement(element, Tag::maximumIterationsNumber, header), refusal);
    setCount(ui->rsMaximumTimeSB, requiredElement(element, Tag::maximumTime, header), refusal);
    setFlag(ui->rsReserveParametersNormHistoryCB,
            requiredElement(element, Tag::reserveParametersNormHistory, header), refusal);
    setFlag(ui->rsReservePerformanceHistoryCB,
            requiredElement(element, Tag::reservePerformanceHistory, header), refusal);
    setFlag(ui->rsReserveGeneralizationPerformanceHistoryCB,
            requiredElement(element, Tag::reserveGeneralizationPerformanceHistory, header), refusal);
}

void TrainingStrategyWidget::evolutionaryAlgorithmFromXML(const QDomNode& document)
{
    const QString header = "Error: void TrainingStrategyWidget::evolutionaryAlgorithmFromXML(const QDomDocument&)";
    const Refusal refusal = [this, &header](const QString& reason) { refuse(header + "\n" + reason); };
    const QDomElement element = requiredElement(document, Tag::initialization, header);

    const QDomElement populationElement = requiredElement(element, Tag::population, header);
    // A stored size obeys the rules of a typed one, and is refused before
    // anything of it is built. No individual at all is what a network without
    // parameters leaves: one is drawn when the page is written.
    const QString populationValues = populationElement.text();
    const QPair<qint64, qint64> counts = populationCounts(populationValues);
    if (counts.second > maximumPopulationValues) refusal(populationLimitText());
    checkPopulationValues(populationValues, populationElement.tagName(), refusal);
    if (counts.first > 0) {
        const QString sizeRefusal = populationSizeRefusal(static_cast<int>(qMin<qint64>(counts.first, INT_MAX)));
        if (!sizeRefusal.isEmpty()) refusal(sizeRefusal);
    }
    setPopulation(populationValues);
    setChoice(ui->eaFitnessAssignmentMethodCBB, 0, requiredElement(element, Tag::fitnessAssignmentMethod, header));
    setRealText(ui->eaSelectivePressureLineEdit, requiredElement(element, Tag::selectivePressure, header), refusal);
    setChoice(ui->eaSelectionMethodCBB, 0, requiredElement(element, Tag::selectionMethod, header));
    setCount(ui->eaElitismSizeSB, requiredElement(element, Tag::elitismSize, header), refusal);
    setChoice(ui->eaRecombinationMethodCBB, 0, requiredElement(element, Tag::recombinationMethod, header));
    setRealText(ui->eaRecombinationSizeLineEdit, requiredElement(element, Tag::recombinationSize, header), refusal);
    setChoice(ui->eaMutationMethodCBB, 0, requiredElement(element, Tag::mutationMethod, header));
    setRealText(ui->eaMutationRateLineEdit, requiredElement(element, Tag::mutationRate, header), refusal);
    setRealText(ui->eaMutationRangeLineEdit, requiredElement(element, Tag::mutationRange, header, "'"), refusal);
    setRealText(ui->eaMeanPerformanceGoalLineEdit, requiredElement(element, Tag::meanPerformanceGoal, header), refusal);
    setRealText(ui->eaStandardDeviationPerformanceGoalLineEdit,
                requiredElement(element, Tag::standardDeviationPerformanceGoal, header), refusal);
    setRealText(ui->eaBestPerformanceGoalLineEdit, requiredElement(element, Tag::bestPerformanceGoal, header), refusal);
    setCount(ui->eaMaximumGeneralizationPerformanceDecreasesSB,
             requiredElement(element, Tag::maximumGeneralizationPerformanceDecreases, header), refusal);
    setCount(ui->eaMaximumGenerationsNumberSB,
             requiredElement(element, Tag::maximumGenerationsNumber, header), refusal);
    setCount(ui->eaMaximumTimeSB, requiredElement(element, Tag::maximumTime, header), refusal);
    setFlag(ui->eaReserveMeanNormHistoryCB, requiredElement(element, Tag::reserveMeanNormHistory, header), refusal);
    setFlag(ui->eaReserveStandardDeviationNormHistoryCB,
            requiredElement(element, Tag::reserveStandardDeviationNormHistory, header), refusal);
    setFlag(ui->eaReserveBestNormHistoryCB, requiredElement(element, Tag::reserveBestNormHistory, header), refusal);
    setFlag(ui->eaReserveBestPerformanceHistoryCB,
            requiredElement(element, Tag::reserveBestPerformanceHistory, header), refusal);
    setFlag(ui->eaReserveMeanPerformanceHistoryCB,
            requiredElement(element, Tag::reserveMeanPerformanceHistory, header), refusal);
    setFlag(ui->eaReserveStandardDeviationPerformanceHistoryCB,
            requiredElement(element, Tag::reserveStandardDeviationPerformanceHistory, header), refusal);
    setFlag(ui->eaReserveGeneralizationPerformanceHistoryCB,
            requiredElement(element, Tag::reserveGeneralizationPerformanceHistory, header), refusal);
}

namespace {

struct MainCommonControls
{
    QLineEdit* minimumParametersIncrementNorm;
    QLineEdit* minimumPerformanceIncrease;
    QLineEdit* performanceGoal;
    QLineEdit* gradientNormGoal;
    QSpinBox* maximumGeneralizationPerformanceDecreases;
    QSpinBox* maximumIterationsNumber;
    QSpinBox* maximumTime;
    QCheckBox* reserveParametersNormHistory;
    QCheckBox* reservePerformanceHistory;
    QCheckBox* reserveGeneralizationPerformanceHistory;
    QCheckBox* reserveGradientNormHistory;
};

// Form defaults of the line search combo boxes: "BrentMethod".
const int trainingRateMethodDefault = 2;

void readTrainingRateAlgorithm(const QDomElement& main, const QString& header, const Refusal& refusal,
                               QComboBox* method, QLineEdit* tolerance)
{
    const QDomElement group = requiredElement(main, Tag::trainingRateAlgorithm, header);
    setChoice(method, trainingRateMethodDefault, requiredElement(group, Tag::trainingRateMethod, header));
    setRealText(tolerance, requiredElement(group, Tag::trainingRateTolerance, header), refusal);
}

void readMainCommonBlock(const QDomElement& main, const QString& header, const Refusal& refusal,
                         const MainCommonControls& c)
{
    setRealText(c.minimumParametersIncrementNorm,
                requiredElement(main, Tag::minimumParametersIncrementNorm, header), refusal);
    setRealText(c.minimumPerformanceIncrease, requiredElement(main, Tag::minimumPerformanceIncrease, header), refusal);
    setRealText(c.performanceGoal, requiredElement(main, Tag::performanceGoal, header), refusal);
    setRealText(c.gradientNormGoal, requiredElement(main, Tag::gradientNormGoal, header), refusal);
    setCount(c.maximumGeneralizationPerformanceDecreases,
             requiredElement(main, Tag::maximumGeneralizationPerformanceDecreases, header), refusal);
    setCount(c.maximumIterationsNumber, requiredElement(main, Tag::maximumIterationsNumber, header), refusal);
    setCount(c.maximumTime, requiredElement(main, Tag::maximumTime, header), refusal);
    setFlag(c.reserveParametersNormHistory, requiredElement(main, Tag::reserveParametersNormHistory, header), refusal);
    setFlag(c.reservePerformanceHistory, requiredElement(main, Tag::reservePerformanceHistory, header), refusal);
    setFlag(c.reserveGeneralizationPerformanceHistory,
            requiredElement(main, Tag::reserveGeneralizationPerformanceHistory, header), refusal);
    setFlag(c.reserveGradientNormHistory, requiredElement(main, Tag::reserveGradientNormHistory, header), refusal);
}

} // namespace

void TrainingStrategyWidget::gradientDescentFromXML(const QDomNode& document)
{
    const QString header = "Error: void TrainingStrategyWidget::gradientDescentFromXML(const QDomDocument&)";
    const Refusal refusal = [this, &header](const QString& reason) { refuse(header + "\n" + reason); };
    const QDomElement main = requiredElement(document, Tag::main, header);
    readTrainingRateAlgorithm(main, header, refusal, ui->gdTrainingRateMethodCBB, ui->gdTrainingRateToleranceLineEdit);
    readMainCommonBlock(main, header, refusal, {
        ui->gdMinimumParametersIncrementNormLineEdit, ui->gdMinimumPerformanceIncreaseLineEdit,
        ui->gdPerformanceGoalLineEdit, ui->gdGradientNormGoalLineEdit,
        ui->gdMaximumGeneralizationPerformanceDecreasesSB, ui->gdMaximumIterationsNumberSB, ui->gdMaximumTimeSB,
        ui->gdReserveParametersNormHistoryCB, ui->gdReservePerformanceHistoryCB,
        ui->gdReserveGeneralizationPerformanceHistoryCB, ui->gdReserveGradientNormHistoryCB});
}

void TrainingStrategyWidget::conjugateGradientFromXML(const QDomNode& document)
{
    const QString header = "Error: void TrainingStrategyWidget::conjugateGradientFromXML(const QDomDocument&)";
    const Refusal refusal = [this, &header](const QString& reason) { refuse(header + "\n" + reason); };
    const QDomElement main = requiredElement(document, Tag::main, header);
    setChoice(ui->cgTrainingDirectionMethodCBB, 1, requiredElement(main, Tag::trainingDirectionMethod, header));
    readTrainingRateAlgorithm(main, header, refusal, ui->cgTrainingRateMethodCBB, ui->cgTrainingRateToleranceLineEdit);
    readMainCommonBlock(main, header, refusal, {
        ui->cgMinimumParametersIncrementNormLineEdit, ui->cgMinimumPerformanceIncreaseLineEdit,
        ui->cgPerformanceGoalLineEdit, ui->cgGradientNormGoalLineEdit,
        ui->cgMaximumGeneralizationPerformanceDecreasesSB, ui->cgMaximumIterationsNumberSB, ui->cgMaximumTimeSB,
        ui->cgReserveParametersNormHistoryCB, ui->cgReservePerformanceHistoryCB,
        ui->cgReserveGeneralizationPerformanceHistoryCB, ui->cgReserveGradientNormHistoryCB});
}

void TrainingStrategyWidget::quasiNewtonMethodFromXML(const QDomNode& document)
{
    const QString header = "Error: void TrainingStrategyWidget::quasiNewtonMethodFromXML(const QDomDocument&)";
    const Refusal refusal = [this, &header](const QString& reason) { refuse(header + "\n" + reason); };
    const QDomElement main = requiredElement(document, Tag::main, header);
    setChoice(ui->qnmInverseHessianMethodCBB, 1, requiredElement(main, Tag::inverseHessianApproximationMethod, header));
    readTrainingRateAlgorithm(main, header, refusal, ui->qnmTrainingRateMethodCBB,
                              ui->qnmTrainingRateToleranceLineEdit);
    readMainCommonBlock(main, header, refusal, {
        ui->qnmMinimumParametersIncrementNormLineEdit, ui->qnmMinimumPerformanceIncreaseLineEdit,
        ui->qnmPerformanceGoalLineEdit, ui->qnmGradientNormGoalLineEdit,
        ui->qnmMaximumGeneralizationPerformanceDecreasesSB, ui->qnmMaximumIterationsNumberSB, ui->qnmMaximumTimeSB,
        ui->qnmReserveParametersNormHistoryCB, ui->qnmReservePerformanceHistoryCB,
        ui->qnmReserveGeneralizationPerformanceHistoryCB, ui->qnmReserveGradientNormHistoryCB});
}

void TrainingStrategyWidget::levenbergMarquardtAlgorithmFromXML(const QDomNode& document)
{
    // The missing blank after "Error:" is the text callers already match.
    const QString header = "Error:void TrainingStrategyWidget::levenbergMarquardtAlgorithmFromXML(const QDomDocument&)";
    const Refusal refusal = [this, &header](const QString& reason) { refuse(header + "\n" + reason); };
    const QDomElement main = requiredElement(document, Tag::main, header);
    setRealText(ui->lmaDampingParameterFactorLineEdit,
                requiredElement(main, Tag::dampingParameterFactor, header), refusal);
    readMainCommonBlock(main, header, refusal, {
        ui->lmaMinimumParametersIncrementNormLineEdit, ui->lmaMinimumPerformanceIncreaseLineEdit,
        ui->lmaPerformanceGoalLineEdit, ui->lmaGradientNormGoalLineEdit,
        ui->lmaMaximumGeneralizationPerformanceDecreasesSB, ui->lmaMaximumIterationsNumberSB, ui->lmaMaximumTimeSB,
        ui->lmaReserveParametersNormHistoryCB, ui->lmaReservePerformanceHistoryCB,
        ui->lmaReserveGeneralizationPerformanceHistoryCB, ui->lmaReserveGradientNormHistoryCB});
}
