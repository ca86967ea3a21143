/*
 * Runs the neural network page of a project. The constructor builds the controls, hands the layer
 * sizes, activation functions, architecture and parameters to MultilayerPerceptronTables, and
 * hands the variable tables to VariablesTables. Edits mark the project unsaved; a change of layers
 * redraws the network through a check-then-draw-then-show path, so a refused or memory-starved
 * network leaves the page as it was. Task and save checks read the cells and stop at the first
 * fault, because writeError always throws std::logic_error after writing its line. Writing and
 * reading the project element go through NeuralNetworkXml, and each section read is checked whole
 * before it is applied.
 */
#include "NeuralNetworkWidget.h"
#include "ui_NeuralNetworkWidget.h"

#include "Helpers.h"
#include "LoadProgress.h"
#include "MainWindow.h"
#include "MultilayerPerceptronTables.h"
#include "NeuralNetworkCells.h"
#include "NeuralNetworkXml.h"
#include "OpenEdits.h"
#include "OutputWidget.h"
#include "Project.h"
#include "VariablesTables.h"
#include "WholeNumberSpinBox.h"
#include "XmlText.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>

#include <new>
#include <stdexcept>

namespace {

namespace Tag = NeuralNetworkTag;
using Cells = NeuralNetworkCells;
using Xml = NeuralNetworkXml;
using Tables = MultilayerPerceptronTables;

} // namespace

NeuralNetworkWidget::NeuralNetworkWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::NeuralNetworkWidget)
{
    // setupUi must run first: every later step, including the construction of the two helpers,
    // takes controls from ui.
    ui->setupUi(this);

    ui->scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui->scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui->scalingMethodComboBox->setCurrentIndex(0);
    ui->unscalingMethodComboBox->setCurrentIndex(0);

    // Both helpers are built only after setupUi, because they keep pointers to controls that exist
    // only from then on.
    variables = new VariablesTables(this);
    layers = new MultilayerPerceptronTables(this, ui->layersNumberSpinBox, ui->multilayerTableWidget,
                                            ui->architectureLineEdit, ui->parametersTableWidget,
                                            ui->parametersNumberLineEdit);

    // These four controls get the wheel filter, so eventFilter swallows their wheel events, and
    // get strong focus, so a wheel turn over them can neither change a value nor take the focus.
    for (QWidget* control : {static_cast<QWidget*>(ui->scalingMethodComboBox),
                             static_cast<QWidget*>(ui->unscalingMethodComboBox),
                             static_cast<QWidget*>(ui->layersNumberSpinBox),
                             static_cast<QWidget*>(ui->probabilisticMethodComboBox)}) {
        control->installEventFilter(this);
        Cells::refuseWheelFocus(control);
    }

    for (QTableWidget* table : {ui->inputsTableWidget, ui->scalingTableWidget, ui->multilayerTableWidget,
                                ui->parametersTableWidget, ui->unscalingTableWidget, ui->outputsTableWidget}) {
        // Each table starts capped at 24 pixels, and its columns stretch to share the table's
        // width.
        table->setMaximumHeight(24);
        for (int column = 0; column < table->columnCount(); ++column) {
            table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
        }
    }

    // Selecting another input row counts as an edit and marks the project unsaved.
    connect(ui->inputsTableWidget, &QTableWidget::currentItemChanged, this, &NeuralNetworkWidget::setDefaultInteraction);
    connect(ui->scalingMethodComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &NeuralNetworkWidget::setDefaultInteraction);
    // Each new value of the layers box redraws the whole network with the default architecture for
    // that many layers.
    connect(ui->layersNumberSpinBox, QOverload<int>::of(&QSpinBox::valueChanged),
            this, &NeuralNetworkWidget::setLayersInteraction);
    // Typing that gives no number yet ("2,5") is an edit too, which the save refuses.
    connect(ui->layersNumberSpinBox->findChild<QLineEdit*>(), &QLineEdit::textEdited, this, [this] {
        // Typing that yields no value emits no valueChanged, so the project is marked unsaved here
        // instead; the save then refuses the box's text.
        if (!ui->layersNumberSpinBox->showsValue()) markUnsaved();
    });
    connect(ui->unscalingMethodComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &NeuralNetworkWidget::setDefaultInteraction);
    connect(ui->probabilisticMethodComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &NeuralNetworkWidget::setProbabilisticInteraction);
    connect(ui->outputsTableWidget, &QTableWidget::currentItemChanged, this, &NeuralNetworkWidget::setDefaultInteraction);
    // A name typed into the cell that is current already changes no current item.
    for (QTableWidget* table : {ui->inputsTableWidget, ui->outputsTableWidget}) {
        // commitData fires when an edited cell is committed, which also covers a cell that was
        // current already.
        connect(table->itemDelegate(), &QAbstractItemDelegate::commitData, this, &NeuralNetworkWidget::setDefaultInteraction);
    }
}

NeuralNetworkWidget::~NeuralNetworkWidget()
{
    // OpenEdits is told of the page while the controls in ui still exist.
    OpenEdits::drop(this);
    delete ui;
}

// Swallows wheel events only, and only for the four filtered controls and the controls in columns
// 1 and 2 of the layers table. Returning true ends the event there; every other event and watched
// object passes on with false.
bool NeuralNetworkWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel) {
        return false;
    }
    if (watched == ui->scalingMethodComboBox || watched == ui->unscalingMethodComboBox
        || watched == ui->layersNumberSpinBox || watched == ui->probabilisticMethodComboBox) {
        return true;
    }
    // Column 1 holds each layer's size box, the one perceptronsSpinBox and checkNumberCells read;
    // column 2 holds that row's other cell widget.
    const int rows = ui->multilayerTableWidget->rowCount();
    for (int row = 0; row < rows; ++row) {
        if (watched == ui->multilayerTableWidget->cellWidget(row, 1)) {
            return true;
        }
    }
    for (int row = 0; row < rows; ++row) {
        if (watched == ui->multilayerTableWidget->cellWidget(row, 2)) {
            return true;
        }
    }
    return false;
}

void NeuralNetworkWidget::setProject(Project* newProject)
{
    // project may be null; every use below checks it, or runs only after a check has found an
    // output panel.
    project = newProject;
}

void NeuralNetworkWidget::setUnscalingLayerVisible(const bool& visible)
{
    ui->unscalingLabel->setVisible(visible);
    ui->unscalingLine->setVisible(visible);
    ui->unscalingMethodLabel->setVisible(visible);
    ui->unscalingMethodComboBox->setVisible(visible);
    ui->unscalingTableWidget->setVisible(visible);
}

void NeuralNetworkWidget::setProbabilisticLayerVisible(const bool& visible)
{
    ui->probabilisticLayerLabel->setVisible(visible);
    ui->probabilisticLayerLine->setVisible(visible);
    ui->probabilisticMethodLabel->setVisible(visible);
    ui->probabilisticMethodComboBox->setVisible(visible);
}

void NeuralNetworkWidget::clear()
{
}

unsigned NeuralNetworkWidget::getMaximumParametersNumber() const
{
    return Tables::maximumParametersNumber;
}

unsigned NeuralNetworkWidget::getParametersNumberLimit() const
{
    return static_cast<unsigned>(parametersNumberLimit);
}

// ---------------------------------------------------------------- getters

unsigned NeuralNetworkWidget::getInputsNumber() const
{
    // Text that is not a decimal unsigned reads as 0, so an empty field counts as no inputs.
    return Cells::toUnsigned(ui->inputsNumberLineEdit->text());
}

unsigned NeuralNetworkWidget::getOutputsNumber() const
{
    return Cells::toUnsigned(ui->outputsNumberLineEdit->text());
}

unsigned NeuralNetworkWidget::getParametersNumber() const
{
    return Cells::toUnsigned(ui->parametersNumberLineEdit->text());
}

QString NeuralNetworkWidget::getScalingMethod() const
{
    return ui->scalingMethodComboBox->currentText();
}

QString NeuralNetworkWidget::getUnscalingMethod() const
{
    return ui->unscalingMethodComboBox->currentText();
}

QString NeuralNetworkWidget::getProbabilisticMethod() const
{
    return ui->probabilisticMethodComboBox->currentText();
}

QStringList NeuralNetworkWidget::getInputsNames() const
{
    // Names come from column 0 of the first getInputsNumber rows; a row without an item gives an
    // empty name.
    return Cells::columnTexts(ui->inputsTableWidget, getInputsNumber());
}

QStringList NeuralNetworkWidget::getOutputsNames() const
{
    return Cells::columnTexts(ui->outputsTableWidget, getOutputsNumber());
}

QVector<double> NeuralNetworkWidget::getInputsMinimums() const
{
    // Minimums are column 0 of the scaling table; a cell that is missing or not a number reads as
    // 0.0.
    return Cells::columnReals(ui->scalingTableWidget, getInputsNumber(), 0);
}

QVector<double> NeuralNetworkWidget::getInputsMaximums() const
{
    // Maximums come from column 1, read the same way.
    return Cells::columnReals(ui->scalingTableWidget, getInputsNumber(), 1);
}

QLineEdit* NeuralNetworkWidget::getInputsNumberLineEdit() const { return ui->inputsNumberLineEdit; }
QLineEdit* NeuralNetworkWidget::getOutputsNumberLineEdit() const { return ui->outputsNumberLineEdit; }
QTableWidget* NeuralNetworkWidget::getInputsTableWidget() const { return ui->inputsTableWidget; }
QTableWidget* NeuralNetworkWidget::getScalingTableWidget() const { return ui->scalingTableWidget; }
QTableWidget* NeuralNetworkWidget::getMultilayerTableWidget() const { return ui->multilayerTableWidget; }
QTableWidget* NeuralNetworkWidget::getParametersTableWidget() const { return ui->parametersTableWidget; }
QTableWidget* NeuralNetworkWidget::getUnscalingTableWidget() const { return ui->unscalingTableWidget; }
QTableWidget* NeuralNetworkWidget::getOutputsTableWidget() const { return ui->outputsTableWidget; }

// ---------------------------------------------------------------- output panel

OutputWidget* NeuralNetworkWidget::getOutputWidget() const
{
    // Null when there is no project or no main window; errors then only throw, and warnings are
    // dropped.
    if (project && project->getMainWindow()) {
        return project->getMainWindow()->getOutputWidget();
    }
    return nullptr;
}

// Always throws, whether or not the line could be written, so no code after a call to writeError
// runs. The checks below rely on this to stop at the first fault.
void NeuralNetworkWidget::writeError(const QString& message)
{
    if (OutputWidget* output = getOutputWidget()) {
        output->writeErrorMessageException(message, project->getNeuralNetworkWidget());
    }
    throw std::logic_error(message.toStdString());
}

// Only writes the line; a check that warns carries on.
void NeuralNetworkWidget::writeWarning(const QString& message)
{
    if (OutputWidget* output = getOutputWidget()) {
        output->writeWarningMessage(message, project->getNeuralNetworkWidget());
    }
}

void NeuralNetworkWidget::markUnsaved()
{
    // With no project set, an edit marks nothing.
    if (project) {
        project->setSaved(false);
    }
}

// ---------------------------------------------------------------- slots

void NeuralNetworkWidget::setDefaultInteraction()
{
    markUnsaved();
}

void NeuralNetworkWidget::setLayersInteraction()
{
    markUnsaved();

    // A value below 1 only marks the project unsaved; the network shown stays.
    const int layersNumber = ui->layersNumberSpinBox->value();
    if (layersNumber < 1) {
        return;
    }
    // The box counts layers including the output layer, so the hidden layers are one fewer. For
    // example, 3 layers give the default architecture with 2 hidden layers and three activation
    // names.
    const QVector<unsigned int> architecture = getDefaultArchitecture(static_cast<unsigned>(layersNumber - 1));
    try {
        // A logic_error has already been reported by writeError, so it is only logged here and the
        // layers controls are put back; bad_alloc is reported through refuseForMemory with the
        // architecture that was asked for.
        setMultilayerSection(architecture, getDefaultActivationFunctions(static_cast<unsigned>(layersNumber)));
    } catch (const std::logic_error& e) {
        qDebug().noquote() << "void NeuralNetworkWidget::setLayersInteraction() exception:\n" + QString::fromStdString(e.what());
        layers->restoreLayersControls();
    } catch (const std::bad_alloc&) {
        refuseForMemory(architecture);
    }
}

// Editing ends at every Enter and focus change; only a new size draws new
// parameters, so a trained network survives a visit to a layer's size.
void NeuralNetworkWidget::setPerceptronsNumberInteraction()
{
    // Declared outside the try so that the catch can count the parameters of the sizes gathered so
    // far; applyPerceptronsNumbers fills it by reference.
    QVector<unsigned int> architecture;
    try {
        applyPerceptronsNumbers(architecture);
    } catch (const std::bad_alloc&) {
        refuseForMemory(architecture);
    }
}

// The sizes the layers' boxes show become the network; running out of memory
// on the way goes to the caller with the page as it was.
void NeuralNetworkWidget::applyPerceptronsNumbers(QVector<unsigned int>& architecture)
{
    // The first size is the inputs number, then one size per layer row. The rows read are capped
    // at the table's row count, so a layers value above it reads no missing rows. For example, 4
    // inputs and boxes showing 10 and 3 give {4, 10, 3}.
    architecture = {getInputsNumber()};
    const int layersNumber = qMin(getLayersNumber(), ui->multilayerTableWidget->rowCount());
    for (int row = 0; row < layersNumber; ++row) {
        const auto* spinBox = qobject_cast<const WholeNumberSpinBox*>(layers->perceptronsSpinBox(row));
        // "2,5" holds the 2 typed before the comma: no size, which the save refuses.
        if (spinBox && !spinBox->showsValue()) return;
        // A row with no size box counts as one perceptron.
        architecture << static_cast<unsigned>(spinBox ? spinBox->value() : 1);
    }
    // An unchanged architecture returns with nothing marked and nothing redrawn, which is how the
    // parameters drawn before survive.
    if (architecture == getArchitectureVector()) {
        return;
    }
    markUnsaved();
    try {
        // A logic_error is handled here; bad_alloc goes on to the caller, which reports it.
        // checkNumberCells does not catch it, so there it stops the save.
        setMultilayerSection(architecture, getActivationFunctions());
    } catch (const std::logic_error& e) {
        qDebug().noquote() << "void NeuralNetworkWidget::setPerceptronsNumberInteraction() exception:\n" + QString::fromStdString(e.what());
        layers->restoreLayersControls();
    }
}

void NeuralNetworkWidget::setProbabilisticInteraction()
{
    // Only warns and still marks the edit; checkProbabilisticLayer refuses the same cases for a
    // task.
    if (getOutputsNumber() == 1) {
        const QString method = getProbabilisticMethod();
        if (method == "Competitive") {
            writeWarning("Warning: Competitive probabilistic method does not work when the number of outputs is one.");
        } else if (method == "Softmax") {
            writeWarning("Warning: Softmax probabilistic method does not work when the number of outputs is one.");
        }
    }
    markUnsaved();
}

// A network the memory does not hold is refused with its line; the page
// keeps the network it showed.
void NeuralNetworkWidget::refuseForMemory(const QVector<unsigned int>& architecture)
{
    // The controls are put back before the line is written, so the page shows the network it kept.
    layers->restoreLayersControls();
    // The count comes from the architecture that was refused, not from the one still shown.
    const QString line = "Error: Not enough memory for the " + QString::number(calculateParametersNumber(architecture))
                         + " parameters of the architecture. The network is left as it was.";
    if (OutputWidget* output = getOutputWidget()) {
        // Written as a plain error line with no throw, because this is the end of the handling.
        output->writeErrorMessage(line, this);
    } else {
        qDebug().noquote() << line;
    }
}

NeuralNetworkWidget::MultilayerState NeuralNetworkWidget::multilayerState() const
{
    // The state and restore pair lets a caller put the multilayer perceptron back whole when a
    // change that went further cannot be completed.
    return layers->state();
}

void NeuralNetworkWidget::restoreMultilayer(const MultilayerState& state)
{
    layers->restore(state);
}

// ---------------------------------------------------------------- multilayer perceptron

quint64 NeuralNetworkWidget::calculateParametersNumber(const QVector<unsigned int>& architecture) const
{
    return Tables::calculateParametersNumber(architecture);
}

quint64 NeuralNetworkWidget::calculateParametersNumberFromArchitecture() const
{
    return calculateParametersNumber(getArchitectureVector());
}

int NeuralNetworkWidget::getLayersNumber() const
{
    return layers->getLayersNumber();
}

QVector<unsigned int> NeuralNetworkWidget::getArchitectureVector() const
{
    return layers->getArchitectureVector();
}

QString NeuralNetworkWidget::getArchitecture() const
{
    return layers->getArchitecture(getInputsNumber());
}

QStringList NeuralNetworkWidget::getActivationFunctions() const
{
    return layers->getActivationFunctions();
}

QString NeuralNetworkWidget::getLayersActivationFunction() const
{
    // Names are joined with single spaces, for example "HyperbolicTangent Linear", which is the
    // form multilayerFromXML splits back on ' '.
    return getActivationFunctions().join(' ');
}

QVector<unsigned int> NeuralNetworkWidget::getDefaultArchitecture(const unsigned& hiddenLayersNumber) const
{
    return calculateDefaultArchitecture(getInputsNumber(), getOutputsNumber(), hiddenLayersNumber);
}

QVector<unsigned int> NeuralNetworkWidget::calculateDefaultArchitecture(const unsigned& inputsNumber,
                                                                        const unsigned& outputsNumber,
                                                                        const unsigned& hiddenLayersNumber)
{
    return Tables::calculateDefaultArchitecture(inputsNumber, outputsNumber, hiddenLayersNumber);
}

QStringList NeuralNetworkWidget::getDefaultActivationFunctions(const unsigned& layersNumber) const
{
    QStringList names;
    // Empty with no project or no layers. Learning tasks other than the two below also give an
    // empty list, which checkMultilayerSection then refuses for any network with layers.
    if (!project || layersNumber == 0) {
        return names;
    }
    // Function regression uses HyperbolicTangent on every layer but the last, which is Linear. For
    // example, 3 layers give HyperbolicTangent, HyperbolicTangent, Linear.
    if (project->getLearningTask() == Project::FunctionRegression) {
        for (unsigned i = 0; i + 1 < layersNumber; ++i) {
            names << "HyperbolicTangent";
        }
        names << "Linear";
    } else if (project->getLearningTask() == Project::PatternRecognition) {
        // Pattern recognition puts Logistic on every layer.
        for (unsigned i = 0; i < layersNumber; ++i) {
            names << "Logistic";
        }
    }
    return names;
}

// Everything that setMultilayerSection refuses, refused before anything changes.
void NeuralNetworkWidget::checkMultilayerSection(const QVector<unsigned int>& architecture,
                                                 const QStringList& activationFunctions)
{
    // A single size is refused, since it would be inputs with no layer. An empty architecture
    // counts as zero layers and passes this step.
    const int sizesNumber = architecture.size();
    if (sizesNumber == 1) {
        writeError("Error: Size of architecture cannot be one.");
    }
    const int layersNumber = sizesNumber > 0 ? sizesNumber - 1 : 0;
    // The layers box's maximum is the upper bound on layers, here and when a project file is read.
    const int maximumLayersNumber = ui->layersNumberSpinBox->maximum();
    if (layersNumber > maximumLayersNumber) {
        writeError("Error: Number of layers (" + QString::number(layersNumber) + ") cannot be greater than "
                   + QString::number(maximumLayersNumber) + ".");
    }
    // A mismatch in either direction is logged, but only too few names is an error; extra names
    // pass on. For example, {4, 10, 3} has 2 layers and needs at least 2 names.
    if (activationFunctions.size() != layersNumber) {
        qDebug().noquote() << "Error: void NeuralNetworkWidget::setMultilayerSection() \nSize of activation functions ("
                                  + QString::number(activationFunctions.size())
                                  + ") is not equal to number of layers (" + QString::number(layersNumber) + ")";
    }
    if (activationFunctions.size() < layersNumber) {
        writeError("Error: Number of activation functions (" + QString::number(activationFunctions.size())
                   + ") is less than number of layers (" + QString::number(layersNumber) + ").");
    }
    // The parameter limit is checked last, after the cheaper shape checks.
    checkParametersNumberLimit(calculateParametersNumber(architecture), "Error");
}

// The one limit of a network's size: the page, the project file's reader and
// writer and the task checks all refuse past it.
void NeuralNetworkWidget::checkParametersNumberLimit(const quint64& parametersNumber, const QString& head)
{
    // head sets the start of the line, such as "Error" or a task's "... error", so one limit
    // serves every caller.
    if (parametersNumber > parametersNumberLimit) {
        writeError(head + ": Number of parameters (" + QString::number(parametersNumber) + ") cannot be greater than "
                   + QString::number(parametersNumberLimit) + ".");
    }
}

NeuralNetworkWidget::DrawnNetwork NeuralNetworkWidget::drawNetwork(const QVector<unsigned int>& architecture,
                                                                   const QStringList& activationFunctions)
{
    // The checks throw before anything is drawn, and draw does not change the page, so a refused
    // or memory-starved network leaves the page untouched.
    checkMultilayerSection(architecture, activationFunctions);
    return layers->draw(architecture, activationFunctions);
}

void NeuralNetworkWidget::setMultilayerSection(const QVector<unsigned int>& architecture, const QStringList& activationFunctions)
{
    // Drawing and showing are split so that only show, reached once the draw has succeeded,
    // changes the controls.
    setMultilayerSection(drawNetwork(architecture, activationFunctions));
}

void NeuralNetworkWidget::setMultilayerSection(const DrawnNetwork& network)
{
    layers->show(network);
}

// ---------------------------------------------------------------- inputs, scaling, unscaling, probabilistic, outputs

void NeuralNetworkWidget::setInputsSection(const unsigned& inputsNumber, const QVector<QStringList>& information)
{
    // The error text is passed on for VariablesTables to report when the information vector does
    // not match the count.
    variables->setInformationSection(ui->inputsNumberLineEdit, ui->inputsTableWidget, inputsNumber, information,
                                     "Error: void NeuralNetworkWidget::setInputsSection(const unsigned&, const QVector<QStringList>&) \n"
                                     "Error in inputs information vector size");
}

void NeuralNetworkWidget::newOutputsNumber(const unsigned& outputsNumber, const QVector<QStringList>& information)
{
    variables->setInformationSection(ui->outputsNumberLineEdit, ui->outputsTableWidget, outputsNumber, information,
                                     "Error: void NeuralNetworkWidget::newOutputsNumber(const unsigned&, const QVector<QStringList>&) \n"
                                     "Error in outputs information vector size");
}

void NeuralNetworkWidget::setScalingSection(const unsigned& inputsNumber, const QVector< QVector<double> >& statistics)
{
    variables->setStatisticsSection(ui->scalingTableWidget, inputsNumber, statistics,
                                    "Error: void NeuralNetworkWidget::setScalingSection(const unsigned&, const QVector< QVector<double> >&)\n"
                                    "Error in inputs statistics vector size");
}

void NeuralNetworkWidget::setUnscalingSection(const unsigned& outputsNumber, const QVector< QVector<double> >& statistics)
{
    variables->setStatisticsSection(ui->unscalingTableWidget, outputsNumber, statistics,
                                    "Error: void NeuralNetworkWidget::setUnscalingSection(const unsigned&, const QVector< QVector<double> >&)\n"
                                    "Error in outputs statistics vector size");
}

void NeuralNetworkWidget::setProbabilisticSection(const QString& method)
{
    // An unknown method is only logged; the combo box keeps its current method.
    if (Xml::probabilisticMethodNames.contains(method)) {
        ui->probabilisticMethodComboBox->setCurrentText(method);
    } else {
        qDebug().noquote() << "Error: void NeuralNetworkWidget::setProbabilisticSection() \nUnknown probabilistic method: " + method;
    }
}

// ---------------------------------------------------------------- task checks

void NeuralNetworkWidget::checkStatisticsTable(const QString& taskName, const QTableWidget* table, const unsigned& number,
                                               const QString& tableName, const QString& variableKind)
{
    // k counts from 1 so that messages name variables from 1, while row is k - 1.
    for (unsigned k = 1; k <= number; ++k) {
        const int row = static_cast<int>(k - 1);
        const QString minimumText = Cells::cellText(table, row, 0);
        const QString maximumText = Cells::cellText(table, row, 1);
        const QString meanText = Cells::cellText(table, row, 2);
        const QString deviationText = Cells::cellText(table, row, 3);

        // A row that the table lacks has no text either.
        if (minimumText.isEmpty() || maximumText.isEmpty() || meanText.isEmpty() || deviationText.isEmpty()) {
            // The empty-cell check comes first, then each text must be a number, then the minimum
            // and maximum are compared. Because writeError throws, only the first fault is
            // reported.
            writeError(taskName + " error: some value cell of " + tableName + " is empty");
        }
        const QStringList texts{minimumText, maximumText, meanText, deviationText};
        for (int column = 0; column < texts.size(); ++column) {
            if (!Cells::isWholeNumber(texts[column])) {
                // The column picks the column name in the message. For example, row 0, column 2 of
                // the scaling table is named "scaling table, row 1, column Mean".
                writeError(taskName + " error: " + Cells::typedCellRefusal(texts[column], Cells::statisticsCellName(tableName, row, column)));
            }
        }
        const double minimum = Cells::toReal(minimumText);
        const double maximum = Cells::toReal(maximumText);
        const QString variable = variableKind + " " + QString::number(k);
        if (minimum > maximum) {
            writeError(taskName + " error: Minimum of " + variable + " is greater than its maximum.");
        }
        // Equal bounds only warn and skip the deviation test. For example, a minimum of "2" and a
        // maximum of "2" give the equal warning whatever the deviation is.
        if (minimum == maximum) {
            writeWarning(taskName + " warning: Minimum of " + variable + " is equal than its maximum.");
        } else if (Cells::toReal(deviationText) == 0.0) {
            writeWarning(taskName + " warning: Standard deviation of " + variable + " is zero.");
        }
    }
}

void NeuralNetworkWidget::checkScalingTable(const QString& taskName)
{
    checkStatisticsTable(taskName, ui->scalingTableWidget, getInputsNumber(), "scaling table", "input variable");
}

void NeuralNetworkWidget::checkUnscalingTable(const QString& taskName)
{
    checkStatisticsTable(taskName, ui->unscalingTableWidget, getOutputsNumber(), "unscaling table", "output variable");
}

void NeuralNetworkWidget::checkArchitecture(const QString& taskName)
{
    // Only an empty architecture line is refused here; its content is not read.
    if (ui->architectureLineEdit->text().isEmpty()) {
        writeError(taskName + " error: Network architecture is empty.");
    }
}

void NeuralNetworkWidget::checkParametersTable(const QString& taskName)
{
    const unsigned parametersNumber = getParametersNumber();
    // The limit is checked before the cells, so an oversize count is refused even when no cells
    // exist.
    checkParametersNumberLimit(parametersNumber, taskName + " error");
    // From maximumParametersNumber on, the values are held without a table and there are no cells
    // to read; zero parameters leaves nothing to check.
    if (parametersNumber >= Tables::maximumParametersNumber || parametersNumber == 0) {
        return;
    }
    for (unsigned i = 0; i < parametersNumber; ++i) {
        // Parameters are laid out parametersPerRow to a row. For example, index 22 sits at row 2,
        // column 2 and is named "parameter 23".
        const int row = static_cast<int>(i) / Tables::parametersPerRow;
        const int column = static_cast<int>(i) % Tables::parametersPerRow;
        const QString text = Cells::cellText(ui->parametersTableWidget, row, column);
        // Unlike the save, a task refuses an empty parameter cell.
        if (text.isEmpty()) {
            writeError(taskName + " error: some value cell of parameters table is empty.");
        }
        if (!Cells::isWholeNumber(text)) {
            writeError(taskName + " error: " + Cells::typedCellRefusal(text, Cells::parameterCellName(static_cast<int>(i))));
        }
    }
}

// Empty cells may be saved, as the task checks name them; a text that is no
// number (typed half-way, or read so from a file) is refused before saving.
void NeuralNetworkWidget::checkNumberCells()
{
    // A size box left empty or holding "2,5" still holds its previous size.
    QVector<QPair<const WholeNumberSpinBox*, QString>> sizeBoxes;
    // The layers box is checked only while it is enabled; every layer row's size box is always
    // gathered.
    if (ui->layersNumberSpinBox->isEnabled()) {
        sizeBoxes.append(qMakePair<const WholeNumberSpinBox*, QString>(ui->layersNumberSpinBox, "Number of layers"));
    }
    for (int row = 0; row < ui->multilayerTableWidget->rowCount(); ++row) {
        const QTableWidgetItem* layer = ui->multilayerTableWidget->item(row, 0);
        // Each box is named by the layer text in column 0 of its row; a row with no item gives an
        // empty name.
        sizeBoxes.append(qMakePair(qobject_cast<const WholeNumberSpinBox*>(ui->multilayerTableWidget->cellWidget(row, 1)),
                                   "Perceptrons number of " + (layer ? layer->text() : QString())));
    }
    for (const auto& box : sizeBoxes) {
        // The first box whose text is not a value refuses the save; a missing box is skipped.
        if (box.first && !box.first->showsValue()) writeError(box.first->refusal("Neural network", box.second));
    }
    // A size typed without Enter is written as Enter would have set it; a
    // network the memory cannot hold refuses the save.
    QVector<unsigned int> typed;
    // All size boxes now show values, so no row stops early here. A size typed without Enter is
    // applied as Enter would have applied it, and bad_alloc goes on to stop the save.
    applyPerceptronsNumbers(typed);

    // The unscaling table is checked only for function regression, the only task whose save writes
    // it.
    QVector<QPair<const QTableWidget*, unsigned>> statisticsTables{{ui->scalingTableWidget, getInputsNumber()}};
    if (project && project->getLearningTask() == Project::FunctionRegression) {
        statisticsTables.append({ui->unscalingTableWidget, getOutputsNumber()});
    }
    for (const auto& table : statisticsTables) {
        const QString tableName = table.first == ui->scalingTableWidget ? "scaling table" : "unscaling table";
        // Rows are capped at the table's row count, so a count larger than the table reads no
        // missing rows.
        const int rows = qMin(static_cast<int>(table.second), table.first->rowCount());
        for (int row = 0; row < rows; ++row) {
            // Progress moves every 256 rows: rows 0, 256, 512 and so on.
            if (row % 256 == 0) LoadProgress::advance(row, rows);
            for (int column = 0; column < Cells::statisticsColumnNames.size(); ++column) {
                const QString text = Cells::cellText(table.first, row, column);
                // An empty cell may be saved; only text that is not a number is refused.
                if (!text.isEmpty() && !Cells::isWholeNumber(text)) {
                    writeError("Error: Project not saved. " + Cells::typedCellRefusal(text, Cells::statisticsCellName(tableName, row, column)));
                }
            }
        }
    }
    const unsigned parametersNumber = getParametersNumber();
    checkParametersNumberLimit(parametersNumber, "Error: Project not saved");
    // Parameter cells are read only below maximumParametersNumber, where the table exists.
    if (parametersNumber < Tables::maximumParametersNumber) {
        for (int i = 0; i < static_cast<int>(parametersNumber); ++i) {
            const QString text = Cells::cellText(ui->parametersTableWidget, i / Tables::parametersPerRow, i % Tables::parametersPerRow);
            if (!text.isEmpty() && !Cells::isWholeNumber(text)) {
                writeError("Error: Project not saved. " + Cells::typedCellRefusal(text, Cells::parameterCellName(i)));
            }
        }
    }
}

void NeuralNetworkWidget::checkProbabilisticLayer(const QString& taskName)
{
    // One output rules out Competitive and Softmax for a task, where the probabilistic slot only
    // warns.
    if (getOutputsNumber() == 1) {
        const QString method = getProbabilisticMethod();
        if (method == "Competitive") {
            writeError(taskName + " error: Competitive probabilistic method does not work when the number of outputs is one.");
        } else if (method == "Softmax") {
            writeError(taskName + " error: Softmax probabilistic method does not work when the number of outputs is one.");
        }
    } else if (taskName == "Calculate binary classification tests") {
        writeError(taskName + " error: this pattern recognition task cannot work with more than one output.");
    }
}

// ---------------------------------------------------------------- writing

QDomDocument NeuralNetworkWidget::toXML(bool withHeldParameters) const
{
    // Sections are written in a fixed order: inputs, scaling, multilayer perceptron, then
    // unscaling or probabilistic, then outputs.
    QDomDocument document;
    QDomElement root = document.createElement(Tag::neuralNetwork);
    document.appendChild(root);

    // The sections that grow with the variables share the bar of a long save.
    {
        // Each share sits in its own block, so it ends before the next begins. The progress ranges
        // run 0 to 400 and 400 to 900, and the multilayer section takes no share.
        const LoadProgress::Share inputs(0, 400);
        root.appendChild(document.importNode(inputsToXML().documentElement(), true));
    }
    {
        const LoadProgress::Share scaling(400, 900);
        root.appendChild(document.importNode(scalingToXML().documentElement(), true));
    }
    root.appendChild(document.importNode(multilayerToXML(withHeldParameters).documentElement(), true));

    // This share lasts to the end of the function and covers both the task section and the
    // outputs.
    const LoadProgress::Share outputs(900, 1000);
    // With no project the task is read as 0.
    const int learningTask = project ? static_cast<int>(project->getLearningTask()) : 0;
    // Only function regression writes unscaling, and only pattern recognition writes the
    // probabilistic layer; any other task writes neither.
    if (learningTask == Project::FunctionRegression) {
        root.appendChild(document.importNode(unscalingToXML().documentElement(), true));
    } else if (learningTask == Project::PatternRecognition) {
        root.appendChild(document.importNode(probabilisticToXML().documentElement(), true));
    }

    root.appendChild(document.importNode(outputsToXML().documentElement(), true));
    return document;
}

bool NeuralNetworkWidget::showSavedTexts()
{
    // Both results are computed before they are combined, so the outputs table is arranged even
    // when the inputs table already reported a change.
    const bool inputs = showArrangedTexts(ui->inputsTableWidget, static_cast<int>(getInputsNumber()), 3);
    const bool outputs = showArrangedTexts(ui->outputsTableWidget, static_cast<int>(getOutputsNumber()), 3);
    return inputs || outputs;
}

QDomDocument NeuralNetworkWidget::inputsToXML() const
{
    return Xml::inputsToXML(ui->inputsTableWidget, getInputsNumber());
}

QDomDocument NeuralNetworkWidget::outputsToXML() const
{
    return Xml::outputsToXML(ui->outputsTableWidget, getOutputsNumber());
}

QDomDocument NeuralNetworkWidget::scalingToXML() const
{
    return Xml::scalingToXML(ui->scalingTableWidget, getInputsNumber(), getScalingMethod());
}

QDomDocument NeuralNetworkWidget::unscalingToXML() const
{
    return Xml::unscalingToXML(ui->unscalingTableWidget, getOutputsNumber(), getUnscalingMethod());
}

QDomDocument NeuralNetworkWidget::probabilisticToXML() const
{
    return Xml::probabilisticToXML(getOutputsNumber(), getProbabilisticMethod());
}

QDomDocument NeuralNetworkWidget::multilayerToXML(bool withHeldParameters) const
{
    // The parameters text is the table's cells, or the held values when withHeldParameters asks
    // for them.
    return Xml::multilayerToXML(ui->architectureLineEdit->text(), getLayersActivationFunction(),
                                layers->parametersText(getParametersNumber(), withHeldParameters));
}

HeldParameters NeuralNetworkWidget::heldParametersToWrite() const
{
    // Held values are handed out only for a network without a table; smaller networks give an
    // empty HeldParameters, and their cells are written instead.
    return getParametersNumber() >= Tables::maximumParametersNumber ? layers->held() : HeldParameters();
}

void NeuralNetworkWidget::putHeldParameters(QDomDocument& project, const HeldParameters& held)
{
    Xml::putHeldParameters(project, held);
}

int NeuralNetworkWidget::heldParametersPlace(const QString& documentText)
{
    return Xml::heldParametersPlace(documentText);
}

// ---------------------------------------------------------------- reading

// Each section is checked whole before anything of it is applied: a failure
// leaves that section as it was, and the sections read before it complete.
void NeuralNetworkWidget::fromXML(const QDomNode& document)
{
    // The NeuralNetwork element is required; without it the reader error is thrown and nothing is
    // read.
    const QDomElement root = document.firstChildElement(Tag::neuralNetwork);
    if (root.isNull()) {
        Xml::throwReaderError("fromXML", "Missing tag 'NeuralNetwork'");
    }

    using Reader = void (NeuralNetworkWidget::*)(const QDomNode&);
    const QVector<QPair<QString, Reader>> sections{
        {Tag::inputs, &NeuralNetworkWidget::inputsFromXML},
        {Tag::scalingLayer, &NeuralNetworkWidget::scalingFromXML},
        {Tag::multilayerPerceptron, &NeuralNetworkWidget::multilayerFromXML},
        {Tag::unscalingLayer, &NeuralNetworkWidget::unscalingFromXML},
        {Tag::probabilisticLayer, &NeuralNetworkWidget::probabilisticFromXML},
        {Tag::outputs, &NeuralNetworkWidget::outputsFromXML}};

    // Sections are read in the table's order, and each reader is given the root and finds its own
    // child. A section missing from the file is skipped and keeps what the page shows.
    for (const auto& section : sections) {
        const QDomElement element = root.firstChildElement(section.first);
        if (element.isNull()) {
            continue;
        }
        (this->*section.second)(root);
    }
}

void NeuralNetworkWidget::inputsFromXML(const QDomNode& document)
{
    // The table's row count is passed as the bound for the stored count; the items are applied
    // only once reading has succeeded.
    const Xml::StoredItems stored = Xml::readInputs(document, ui->inputsTableWidget->rowCount());
    variables->setItemsTable(ui->inputsNumberLineEdit, ui->inputsTableWidget, stored.number, stored.rows);
}

void NeuralNetworkWidget::outputsFromXML(const QDomNode& document)
{
    const Xml::StoredItems stored = Xml::readOutputs(document, ui->outputsTableWidget->rowCount());
    variables->setItemsTable(ui->outputsNumberLineEdit, ui->outputsTableWidget, stored.number, stored.rows);
}

void NeuralNetworkWidget::scalingFromXML(const QDomNode& document)
{
    // Statistics and method are read whole before applyStatistics puts them into the table and the
    // combo box.
    const Xml::StoredStatistics stored = Xml::readScaling(document, ui->scalingTableWidget->rowCount());
    variables->applyStatistics(stored.rows, stored.method, ui->scalingTableWidget, ui->scalingMethodComboBox);
}

void NeuralNetworkWidget::unscalingFromXML(const QDomNode& document)
{
    const Xml::StoredStatistics stored = Xml::readUnscaling(document, ui->unscalingTableWidget->rowCount());
    variables->applyStatistics(stored.rows, stored.method, ui->unscalingTableWidget, ui->unscalingMethodComboBox);
}

void NeuralNetworkWidget::probabilisticFromXML(const QDomNode& document)
{
    // The stored method is read against the outputs table's row count and then shown in the combo
    // box.
    ui->probabilisticMethodComboBox->setCurrentText(
        Xml::readProbabilisticMethod(document, ui->outputsTableWidget->rowCount()));
}

void NeuralNetworkWidget::multilayerFromXML(const QDomNode& document)
{
    const QString reader = "multilayerFromXML";
    const QDomElement section = Xml::requiredChild(document, Tag::multilayerPerceptron, reader, "Missing tag 'MultilayerPerceptron' ");
    const QString architectureText = Xml::requiredChild(section, Tag::architecture, reader, "Missing tag 'Architecture' ").text();
    // An empty architecture returns with the multilayer section left as it was.
    if (architectureText.isEmpty()) {
        return;
    }

    // Sizes are split on single spaces. For example, "4 10 3" gives three pieces: 4 inputs and 2
    // layers.
    const QStringList sizes = architectureText.split(' ');
    if (sizes.size() == 1) {
        // A lone size is thrown straight as a logic_error, without a line from writeError.
        throw std::logic_error("void NeuralNetworkWidget::multilayerFromXML(const QDomDocument& document)"
                               "Size of multilayer perceptron architecture is 1.");
    }
    const int layersNumber = sizes.size() - 1;
    // The layers box's maximum bounds the stored layers, as it does in checkMultilayerSection.
    const int maximumLayersNumber = ui->layersNumberSpinBox->maximum();
    if (layersNumber > maximumLayersNumber) {
        Xml::throwReaderError(reader, "Number of layers (" + QString::number(layersNumber) + ") is greater than "
                                          + QString::number(maximumLayersNumber) + ".");
    }

    // Names beyond the layers are ignored; a missing one is no name.
    const QStringList names = Xml::requiredChild(section, Tag::layersActivationFunction, reader,
                                                 "Missing tag 'LayersActivationFunction' ").text().split(' ');

    // The first piece is the inputs number; the others are layer sizes, which
    // the size spin boxes must hold as they stand.
    QVector<unsigned int> architecture;
    // The bounds differ by position: the inputs piece runs from 0 to maximumStoredCount, a hidden
    // layer from minimumPerceptronsNumber to maximumPerceptronsNumber, and the last piece from 0
    // to maximumPerceptronsNumber.
    for (int i = 0; i < sizes.size(); ++i) {
        // The output layer has one perceptron per target, and a project may have none.
        const bool inputs = i == 0;
        const bool outputs = i == sizes.size() - 1;
        architecture << Xml::storedWhole(sizes.at(i), Tag::architecture, reader,
                                         inputs || outputs ? 0 : Tables::minimumPerceptronsNumber,
                                         inputs ? Xml::maximumStoredCount : Tables::maximumPerceptronsNumber);
    }
    // Its ends are the inputs and the outputs, which the data set counts.
    Xml::checkStoredCount(reader, "inputs of the architecture", architecture.first(), ui->inputsTableWidget->rowCount());
    // Both ends must match the rows the inputs and outputs tables hold when this section is read.
    Xml::checkStoredCount(reader, "outputs of the architecture", architecture.last(), ui->outputsTableWidget->rowCount());
    // The limit is checked before the Parameters text is counted, so an oversize network is
    // refused before its values are read.
    const quint64 architectureParametersNumber = calculateParametersNumber(architecture);
    checkParametersNumberLimit(architectureParametersNumber, "Error");
    const QString parameters = parametersFromXML(section, architectureParametersNumber);
    const quint64 parametersNumber = architectureParametersNumber;
    // Cells may be saved empty; values held without cells never are.
    Xml::checkStoredParameters(parameters, parametersNumber < Tables::maximumParametersNumber);

    // A name that is none of the five keeps what the layer shows now, or the
    // default for a network of another size.
    const QStringList current = layersNumber == getLayersNumber() && layersNumber == ui->multilayerTableWidget->rowCount()
                                    ? getActivationFunctions()
                                    : getDefaultActivationFunctions(static_cast<unsigned>(layersNumber));
    // A stored name that is not one of activationFunctionNames falls back to the current or
    // default name for that layer, or "Threshold" when that list is too short. For example,
    // "Logistic Foo" over two layers keeps Logistic and takes the fallback for the second layer.
    QStringList activationFunctions;
    for (int i = 0; i < layersNumber; ++i) {
        const QString name = names.value(i);
        activationFunctions << (Tables::activationFunctionNames.contains(name) ? name : current.value(i, "Threshold"));
    }

    // Nothing of the section is shown until every check above has passed.
    layers->showStored(architecture, architectureText, activationFunctions, parameters);
}

// Returns the stored Parameters text once its count matches the architecture.
QString NeuralNetworkWidget::parametersFromXML(const QDomElement& multilayer, const quint64& architectureParametersNumber)
{
    // The Parameters element is required even for a network with no parameters.
    const QDomElement element = multilayer.firstChildElement(Tag::parameters);
    if (element.isNull()) {
        Xml::throwReaderError("parametersFromXML", "Missing tag 'Parameters' ");
    }
    const QString parameters = XmlText::elementText(element);
    LoadProgress::stage("Counting the network's parameters...");
    // storedValuesNumber is given the expected count along with the text, and any other count
    // refuses the file through writeError.
    if (Xml::storedValuesNumber(parameters, architectureParametersNumber) != architectureParametersNumber) {
        writeError("Error: Number of parameters in project is wrong.");
    }
    return parameters;
}
