/*
 * Keeps a neural network page's multilayer perceptron controls in step with one architecture: the
 * layers-number spin box, the layers table with a size spin box and an activation combo box per
 * layer, the architecture field, and the parameters table with its count field. draw builds a
 * DrawnNetwork without touching any widget, and show puts it on screen; showStored shows a network
 * read back from a project with its stored text. state and restore copy the widget contents out
 * and back. The architecture field is what getArchitectureVector reads as the current network.
 * When a network has at least maximumParametersNumber parameters, its values live in
 * heldParameters and the table shows a single label instead of cells. Changes made from code run
 * with signals blocked, and user edits reach the page through markUnsaved or the page's slots.
 */
#include "MultilayerPerceptronTables.h"

#include "Helpers.h"
#include "LoadProgress.h"
#include "NeuralNetworkCells.h"
#include "NeuralNetworkWidget.h"
#include "WholeNumberSpinBox.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Cells = NeuralNetworkCells;

// Grey marks a control that cannot be edited, such as the layers-number box before a network is
// shown or the output layer's size box.
const QString greyBackground = "background-color: rgb(205, 205, 205);";
const QString whiteBackground = "background-color: rgb(255, 255, 255);";
// Fills the unused cells at the end of the last parameters row.
const QColor inertCellColor(205, 205, 205);
// Fixed table height while the table shows the one-cell label.
const int parametersLabelHeight = 50;

} // namespace

// The order here sets the combo box indices, and names are matched with indexOf; a name not in the
// list falls back to index 0, "Threshold".
const QStringList MultilayerPerceptronTables::activationFunctionNames{"Threshold", "SymmetricThreshold", "Logistic",
                                                                      "HyperbolicTangent", "Linear"};

// Parented to the page, so these tables are destroyed with it.
MultilayerPerceptronTables::MultilayerPerceptronTables(NeuralNetworkWidget* page, WholeNumberSpinBox* layersNumberSpinBox,
                                                       QTableWidget* layersTable, QLineEdit* architectureLineEdit,
                                                       QTableWidget* parametersTable, QLineEdit* parametersNumberLineEdit)
    : QObject(page), page(page), layersNumberSpinBox(layersNumberSpinBox), layersTable(layersTable),
      architectureLineEdit(architectureLineEdit), parametersTable(parametersTable),
      parametersNumberLineEdit(parametersNumberLineEdit)
{
    // The box stays disabled and grey until setLayersNumberValue enables it for a shown network.
    layersNumberSpinBox->setEnabled(false);
    layersNumberSpinBox->setStyleSheet(greyBackground);
    layersNumberSpinBox->setSingleStep(1);
}

// Every "edit made" mark goes through the page's setDefaultInteraction, the same slot the combo
// boxes and parameter cells connect to directly.
void MultilayerPerceptronTables::markUnsaved()
{
    page->setDefaultInteraction();
}

// "3 3 1": the sizes as the architecture field shows them.
QString MultilayerPerceptronTables::architectureText(const QVector<unsigned int>& architecture)
{
    QStringList sizes;
    for (const unsigned size : architecture) sizes << QString::number(size);
    return sizes.join(' ');
}

QSpinBox* MultilayerPerceptronTables::perceptronsSpinBox(const int& row) const
{
    // Column 1 holds the size box. The result is null if the row has no widget there or one of
    // another type.
    return qobject_cast<QSpinBox*>(layersTable->cellWidget(row, 1));
}

QComboBox* MultilayerPerceptronTables::activationComboBox(const int& row) const
{
    // Column 2 holds the activation combo box, and the result is null in the same cases.
    return qobject_cast<QComboBox*>(layersTable->cellWidget(row, 2));
}

quint64 MultilayerPerceptronTables::calculateParametersNumber(const QVector<unsigned int>& architecture)
{
    // (a + 1) * b fits in 64 bits for any two 32-bit sizes; only the sum can
    // overflow, and then the count saturates.
    quint64 parametersNumber = 0;
    // Each pair of adjacent layers adds (inputs + 1) * outputs. For "3 3 1" that is (3+1)*3 +
    // (3+1)*1 = 16. Fewer than two sizes give 0.
    for (int i = 1; i < architecture.size(); ++i) {
        const quint64 layerParameters = (static_cast<quint64>(architecture[i - 1]) + 1) * architecture[i];
        if (parametersNumber > std::numeric_limits<quint64>::max() - layerParameters) {
            return std::numeric_limits<quint64>::max();
        }
        parametersNumber += layerParameters;
    }
    return parametersNumber;
}

int MultilayerPerceptronTables::getLayersNumber() const
{
    return layersNumberSpinBox->value();
}

QVector<unsigned int> MultilayerPerceptronTables::getArchitectureVector() const
{
    QVector<unsigned int> architecture;
    // Every space-separated piece adds one entry through Cells::toUnsigned, so doubled spaces add
    // entries from empty pieces.
    const QStringList pieces = architectureLineEdit->text().split(' ');
    for (const QString& piece : pieces) {
        architecture << Cells::toUnsigned(piece);
    }
    return architecture;
}

QString MultilayerPerceptronTables::getArchitecture(const unsigned& inputsNumber) const
{
    // Reads the spin boxes rather than the architecture field, so a size typed but not yet applied
    // is included. With 4 inputs and rows showing 3 and 1, the result is "4 3 1".
    QString architecture = QString::number(inputsNumber);
    // Capped at the smaller of the spin box value and the real row count. A row without a size box
    // still adds its space.
    const int layersNumber = qMin(getLayersNumber(), layersTable->rowCount());
    for (int row = 0; row < layersNumber; ++row) {
        const QSpinBox* spinBox = perceptronsSpinBox(row);
        architecture += ' ' + (spinBox ? spinBox->text() : QString());
    }
    return architecture;
}

QStringList MultilayerPerceptronTables::getActivationFunctions() const
{
    QStringList names;
    // Same cap as getArchitecture. A row without a combo box gives an empty name, so the list
    // keeps one entry per layer.
    const int layersNumber = qMin(getLayersNumber(), layersTable->rowCount());
    for (int row = 0; row < layersNumber; ++row) {
        const QComboBox* comboBox = activationComboBox(row);
        names << (comboBox ? comboBox->currentText() : QString());
    }
    return names;
}

QVector<unsigned int> MultilayerPerceptronTables::calculateDefaultArchitecture(const unsigned& inputsNumber,
                                                                               const unsigned& outputsNumber,
                                                                               const unsigned& hiddenLayersNumber)
{
    // Example: 4 inputs, 3 outputs, 1 hidden layer gives sqrt(16+9) = 5, so the result is {4, 5,
    // 3}. With 3 hidden layers, 5/3 = 1 is raised to the floor of 2. With 0 hidden layers the
    // result is just {inputs, outputs}.
    QVector<unsigned int> architecture{inputsNumber};
    if (hiddenLayersNumber > 0) {
        // Squares summed as reals: exact for any sizes a data file can give, and no wrap-around.
        const double root = std::floor(std::sqrt(static_cast<double>(inputsNumber) * inputsNumber
                                                 + static_cast<double>(outputsNumber) * outputsNumber));
        const quint64 size = static_cast<quint64>(root) / hiddenLayersNumber;
        // The floor of 2 holds for every hidden layer, and values too large are clamped to the
        // unsigned range.
        const unsigned hiddenSize = size < 2 ? 2u : static_cast<unsigned>(qMin<quint64>(size, std::numeric_limits<unsigned>::max()));
        for (unsigned i = 0; i < hiddenLayersNumber; ++i) {
            architecture << hiddenSize;
        }
    }
    architecture << outputsNumber;
    return architecture;
}

// Below the limit the text is rebuilt from the cells, read row by row with parametersPerRow cells
// per row. At or above it, the held text is given only when withHeldParameters is set, and
// otherwise the result is empty.
QString MultilayerPerceptronTables::parametersText(const unsigned& parametersNumber, bool withHeldParameters) const
{
    QString parameters;
    if (parametersNumber < maximumParametersNumber) {
        QStringList texts;
        for (unsigned k = 0; k < parametersNumber; ++k) {
            texts << Cells::cellText(parametersTable, static_cast<int>(k) / parametersPerRow,
                                     static_cast<int>(k) % parametersPerRow);
        }
        parameters = texts.join(' ');
    } else if (withHeldParameters) {
        parameters = heldParameters.text();
    }
    return parameters;
}

MultilayerPerceptronTables::DrawnNetwork MultilayerPerceptronTables::draw(const QVector<unsigned int>& architecture,
                                                                          const QStringList& activationFunctions) const
{
    // Only the returned value is built here, so a caller can check or drop the network before show
    // changes any widget.
    DrawnNetwork network{architecture, activationFunctions, {}, {}};
    const quint64 parametersNumber = calculateParametersNumber(architecture);
    if (parametersNumber < maximumParametersNumber) {
        // Zero parameters leave cells empty rather than holding one empty string.
        if (parametersNumber > 0) network.cells = drawParameters(parametersNumber).split(' ');
    } else if (architectureText(architecture) == architectureLineEdit->text() && !heldParameters.isEmpty()) {
        // Values that nobody can see are kept while the architecture stays, so a
        // trained network survives an Enter in a layer's spin box.
        network.heldParameters = heldParameters;
    } else {
        // A large network with a new architecture, or with nothing held, gets freshly drawn held
        // values.
        network.heldParameters = HeldParameters::draw(parametersNumber);
    }
    return network;
}

void MultilayerPerceptronTables::show(const DrawnNetwork& network)
{
    const QVector<unsigned int>& architecture = network.architecture;
    // An empty architecture means no layers, rather than -1.
    const int layersNumber = architecture.size() > 0 ? architecture.size() - 1 : 0;
    const quint64 parametersNumber = calculateParametersNumber(architecture);

    // Layer count, rows and field come first; the parameters part that follows depends only on the
    // architecture's count.
    setLayersNumberValue(layersNumber);
    setLayersRows(architecture, network.activationFunctions);
    architectureLineEdit->setText(architectureText(architecture));

    if (parametersNumber < maximumParametersNumber) {
        // Cleared so that neither parametersText nor state carries the values of an earlier large
        // network.
        heldParameters = HeldParameters();
        setParametersCells(network.cells);
    } else {
        // The label mode takes the held values from the drawn network, whether they were kept or
        // drawn anew.
        heldParameters = network.heldParameters;
        setParametersLabel("Information: Number of parameters is greater than " + QString::number(maximumParametersNumber)
                               + ". The parameters table will not be shown.",
                           " ");
    }
    parametersNumberLineEdit->setText(QString::number(parametersNumber));
}

QString MultilayerPerceptronTables::drawParameters(const quint64& parametersNumber)
{
    QString text;
    // Room for about ten characters per value, capped so that the int size cannot overflow for
    // huge counts.
    text.reserve(static_cast<int>(qMin<quint64>(parametersNumber * 10, std::numeric_limits<int>::max() / 2)));
    for (quint64 p = 0; p < parametersNumber; ++p) {
        if (p > 0) {
            text += ' ';
        }
        // Standard normal draws in 'g' format with 6 significant digits, joined by single spaces;
        // draw splits them back into cells.
        text += QString::number(calculateRandomNormal(0.0, 1.0), 'g', 6);
    }
    return text;
}

// Like show, but the field takes storedArchitecture exactly as stored, and the parameters come as
// one space-separated text.
void MultilayerPerceptronTables::showStored(const QVector<unsigned int>& architecture, const QString& storedArchitecture,
                                            const QStringList& activationFunctions, const QString& parameters)
{
    // The architecture must hold at least the input size here, since no guard for an empty vector
    // exists.
    const int layersNumber = architecture.size() - 1;
    const quint64 parametersNumber = calculateParametersNumber(architecture);
    setLayersNumberValue(layersNumber);
    setLayersRows(architecture, activationFunctions);
    architectureLineEdit->setText(storedArchitecture);

    if (parametersNumber < maximumParametersNumber) {
        heldParameters = HeldParameters();
        // Zero parameters give an empty list, because splitting an empty text would give one empty
        // cell.
        setParametersCells(parametersNumber > 0 ? parameters.split(' ') : QStringList());
    } else {
        // The label mode keeps the stored text as the held values.
        heldParameters = HeldParameters::stored(parameters);
        setParametersLabel("Number of parameters is greater than " + QString::number(maximumParametersNumber)
                               + ". The parameters table will not be shown.",
                           QString());
    }
    parametersNumberLineEdit->setText(QString::number(parametersNumber));
}

MultilayerPerceptronTables::MultilayerState MultilayerPerceptronTables::state() const
{
    MultilayerState state;
    state.architecture = getArchitectureVector();
    state.activationFunctions = getActivationFunctions();
    state.heldParameters = heldParameters;
    state.parametersNumber = parametersNumberLineEdit->text();
    QTableWidget* table = parametersTable;
    // A QLabel in cell (0,0) means the table is in label mode, so its text and header are kept
    // instead of cells.
    if (const auto* label = qobject_cast<const QLabel*>(table->cellWidget(0, 0))) {
        state.label = label->text();
        const QTableWidgetItem* header = table->horizontalHeaderItem(0);
        state.labelHeader = header ? header->text() : QString();
    } else {
        // The number of cells read comes from the count field, which show and showStored keep
        // equal to the cells laid out.
        const int count = parametersNumberLineEdit->text().toInt();
        for (int p = 0; p < count; ++p) state.cells << Cells::cellText(table, p / parametersPerRow, p % parametersPerRow);
    }
    state.architectureText = architectureLineEdit->text();
    // The text shown in each size box is kept, including text typed but not applied, for restore
    // to put back.
    for (int row = 0; row < layersTable->rowCount(); ++row) {
        const QSpinBox* spinBox = perceptronsSpinBox(row);
        state.sizeTexts << (spinBox ? spinBox->text() : QString());
    }
    return state;
}

void MultilayerPerceptronTables::restore(const MultilayerState& state)
{
    // Nothing is redone when the field text and held values already match the snapshot. Cell or
    // layer edits made since are then left as they are.
    if (state.architectureText == architectureLineEdit->text() && state.heldParameters == heldParameters) return;
    const int layersNumber = state.architecture.size() > 0 ? state.architecture.size() - 1 : 0;
    setLayersNumberValue(layersNumber);
    setLayersRows(state.architecture, state.activationFunctions);
    architectureLineEdit->setText(state.architectureText);
    heldParameters = state.heldParameters;
    // A null label means state() read cells rather than a label.
    if (state.label.isNull()) {
        setParametersCells(state.cells);
    } else {
        setParametersLabel(state.label, state.labelHeader);
    }
    parametersNumberLineEdit->setText(state.parametersNumber);
    // A size typed and not yet applied is shown again as it was typed.
    for (int row = 0; row < state.sizeTexts.size(); ++row) {
        QSpinBox* spinBox = perceptronsSpinBox(row);
        if (!spinBox || spinBox->text() == state.sizeTexts.at(row)) continue;
        const QSignalBlocker blocker(spinBox);
        if (auto* edit = spinBox->findChild<QLineEdit*>()) edit->setText(state.sizeTexts.at(row));
    }
}

// A refused edit puts the layer controls back to the network that stays.
void MultilayerPerceptronTables::restoreLayersControls()
{
    const int rows = layersTable->rowCount();
    // With no rows there is no count to go back to, and the spin box is left as it is.
    if (rows > 0) {
        const QSignalBlocker blocker(layersNumberSpinBox);
        layersNumberSpinBox->setValue(rows);
    }
    const QVector<unsigned int> architecture = getArchitectureVector();
    // Sizes start at index 1 of the architecture, since index 0 is the inputs. The loop stops at
    // whichever runs out first, rows or sizes.
    for (int row = 0; row < rows && row + 1 < architecture.size(); ++row) {
        if (QSpinBox* spinBox = perceptronsSpinBox(row)) {
            const QSignalBlocker blocker(spinBox);
            spinBox->setValue(static_cast<int>(qMin(architecture[row + 1], static_cast<unsigned>(maximumPerceptronsNumber))));
        }
    }
}

// The value is set without the spin box's signal, whose handler would build a
// default network only for this rebuild to replace it; the edit is still marked.
void MultilayerPerceptronTables::setLayersNumberValue(const int& layersNumber)
{
    QSpinBox* spinBox = layersNumberSpinBox;
    spinBox->setEnabled(true);
    spinBox->setStyleSheet(whiteBackground);
    // Compared before the set, so an unchanged count marks nothing.
    const bool changed = spinBox->value() != layersNumber;
    {
        const QSignalBlocker blocker(spinBox);
        spinBox->setValue(layersNumber);
        // Set inside the block as well, so clamping to the new minimum sends no signal either.
        spinBox->setMinimum(1);
    }
    if (changed) {
        markUnsaved();
    }
}

void MultilayerPerceptronTables::setLayersRows(const QVector<unsigned int>& architecture, const QStringList& activationFunctions)
{
    QTableWidget* table = layersTable;
    const int layersNumber = architecture.size() > 0 ? architecture.size() - 1 : 0;

    // As many layers as shown: the rows take the new sizes and functions.
    const int columns = table->columnCount();
    // Existing boxes come back only when reusableCellWidgets finds them reusable; an empty list
    // means the rows must be rebuilt.
    const QVector<WholeNumberSpinBox*> sizeBoxes = reusableCellWidgets<WholeNumberSpinBox>(
        table, layersNumber, layersNumber, columns, [](int layer) { return QPoint(1, layer); });
    const QVector<QComboBox*> functionBoxes = reusableCellWidgets<QComboBox>(
        table, layersNumber, layersNumber, columns, [](int layer) { return QPoint(2, layer); });
    // A box that holds text typed and not taken ("2,5") is made anew, to show a size.
    const bool showSizes = std::all_of(sizeBoxes.begin(), sizeBoxes.end(),
                                       [](const WholeNumberSpinBox* box) { return box->showsValue(); });
    // When both sets of boxes are reused and each one shows a value, only values and selections
    // change, with signals blocked. No edit is marked and focus stays in place.
    if (!sizeBoxes.isEmpty() && !functionBoxes.isEmpty() && showSizes) {
        for (int layer = 0; layer < layersNumber; ++layer) {
            const QSignalBlocker sizeBlocker(sizeBoxes.at(layer));
            sizeBoxes.at(layer)->setValue(
                static_cast<int>(qMin(architecture[layer + 1], static_cast<unsigned>(maximumPerceptronsNumber))));
            const int index = layer < activationFunctions.size() ? activationFunctionNames.indexOf(activationFunctions[layer]) : -1;
            const QSignalBlocker functionBlocker(functionBoxes.at(layer));
            // A missing or unknown name selects index 0.
            functionBoxes.at(layer)->setCurrentIndex(qMax(index, 0));
        }
        return;
    }

    // The old controls are on their way out: a focus change while they go must
    // not start another rebuild.
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 1; column <= 2; ++column) {
            if (QWidget* widget = table->cellWidget(row, column)) {
                // Only connections to the page are dropped, which covers the editingFinished,
                // valueChanged, textEdited and currentIndexChanged handlers made below.
                disconnect(widget, nullptr, page, nullptr);
            }
        }
    }

    // Shrinking deletes the dropped rows' cell widgets. The setCellWidget calls below delete the
    // widgets they replace in the rows that stay.
    table->setRowCount(layersNumber);
    Cells::fixTableHeight(table, layersNumber);

    for (int row = 0; row < layersNumber; ++row) {
        table->verticalHeader()->setSectionResizeMode(row, QHeaderView::Stretch);

        auto* spinBox = new WholeNumberSpinBox(table);
        // The output layer has as many perceptrons as there are targets, none included.
        spinBox->setRange(row == layersNumber - 1 ? 0 : minimumPerceptronsNumber, maximumPerceptronsNumber);
        spinBox->setFixedHeight(20);
        spinBox->installEventFilter(page);
        Cells::refuseWheelFocus(spinBox);
        spinBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        spinBox->setValue(static_cast<int>(qMin(architecture[row + 1], static_cast<unsigned>(maximumPerceptronsNumber))));
        spinBox->setToolTip("The number of output neurons must be equal to the number of target variables.");
        // Enter or leaving the box asks the page to apply the size.
        connect(spinBox, &QSpinBox::editingFinished, page, &NeuralNetworkWidget::setPerceptronsNumberInteraction);
        // A new size typed is an edit before Enter too; saving applies it, or
        // refuses what gives no size.
        connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), page, [this, row](int size) {
            const QVector<unsigned int> current = getArchitectureVector();
            // Marks only when the value differs from the architecture field, so putting back the
            // current size marks nothing.
            if (row + 1 < current.size() && current.at(row + 1) != static_cast<unsigned>(size)) markUnsaved();
        });
        // textEdited comes only from typing, so text that gives no value, which valueChanged never
        // reports, is still marked.
        connect(spinBox->findChild<QLineEdit*>(), &QLineEdit::textEdited, page, [this, spinBox] {
            if (!spinBox->showsValue()) markUnsaved();
        });

        auto* comboBox = new QComboBox(table);
        comboBox->addItems(activationFunctionNames);
        comboBox->installEventFilter(page);
        Cells::refuseWheelFocus(comboBox);
        comboBox->setFixedHeight(20);
        connect(comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
                page, &NeuralNetworkWidget::setDefaultInteraction);
        const int index = row < activationFunctions.size() ? activationFunctionNames.indexOf(activationFunctions[row]) : -1;
        // With no matching name the box keeps its first item, the same fallback the reuse path
        // gives.
        if (index >= 0) {
            comboBox->setCurrentIndex(index);
        }

        QString layerName;
        // The output size is read-only and grey and keeps the targets tooltip; hidden layers get
        // the Enter hint instead.
        if (row == layersNumber - 1) {
            layerName = "Output layer";
            spinBox->setReadOnly(true);
            spinBox->setStyleSheet(greyBackground);
        } else {
            layerName = "Hidden layer " + QString::number(row + 1);
            spinBox->setToolTip("Press enter to set parameters.");
        }

        auto* item = new QTableWidgetItem(layerName);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The layer name cannot be selected or edited.
        item->setFlags(Qt::NoItemFlags);
        table->setItem(row, 0, item);
        table->setCellWidget(row, 1, spinBox);
        table->setCellWidget(row, 2, comboBox);
    }
}

QLineEdit* MultilayerPerceptronTables::createParameterCell(const QString& text, const int& index)
{
    // Made where the table keeps its cells: moving it there would restyle it.
    auto* edit = new QLineEdit(parametersTable->viewport());
    edit->setText(text);
    edit->setAlignment(Qt::AlignRight);
    edit->setValidator(Cells::createCellValidator(-1e99, edit));
    edit->setFrame(false);
    // Numbered from 1, while the table headers count from 0.
    edit->setToolTip("Parameter number: " + QString::number(index + 1));
    return edit;
}

void MultilayerPerceptronTables::setParametersCells(const QStringList& parameters)
{
    QTableWidget* table = parametersTable;
    const int parametersNumber = parameters.size();
    // Rounded up. Were parametersPerRow 10, 25 parameters would give 2 + 1 = 3 rows, with 5 grey
    // cells at the end.
    const int rowsNumber = parametersNumber / parametersPerRow + (parametersNumber % parametersPerRow != 0 ? 1 : 0);

    // Parameter p sits at column p % parametersPerRow and row p / parametersPerRow. Reused cells
    // only get new text, with signals blocked, so textChanged marks no edit.
    const QVector<QLineEdit*> cells = reusableCellWidgets<QLineEdit>(
        table, parametersNumber, rowsNumber, parametersPerRow,
        [](int p) { return QPoint(p % parametersPerRow, p / parametersPerRow); });
    if (!cells.isEmpty()) {
        for (int p = 0; p < parametersNumber; ++p) {
            const QSignalBlocker blocker(cells.at(p));
            cells.at(p)->setText(parameters[p]);
        }
        return;
    }

    // Dropping every row first also drops the cell widgets, which clear() keeps.
    table->clear();
    table->setRowCount(0);
    table->setColumnCount(parametersPerRow);
    table->setRowCount(rowsNumber);
    Cells::fixTableHeight(table, rowsNumber);

    QStringList rowLabels;
    for (int row = 0; row < rowsNumber; ++row) {
        table->verticalHeader()->setSectionResizeMode(row, QHeaderView::Stretch);
        // Each row is labelled with the index of its first parameter and each column with its
        // offset, so a cell is row label plus column label.
        rowLabels << QString::number(row * parametersPerRow);
    }
    table->setVerticalHeaderLabels(rowLabels);

    QStringList columnLabels;
    for (int column = 0; column < parametersPerRow; ++column) {
        table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
        columnLabels << QString::number(column);
    }
    table->setHorizontalHeaderLabels(columnLabels);

    // Reports progress once per cell, since a large table takes time to build.
    LoadProgress::stage("Laying out the network's parameters...");
    for (int p = 0; p < parametersNumber; ++p) {
        LoadProgress::advance(p, parametersNumber);
        QLineEdit* edit = createParameterCell(parameters[p], p);
        table->setCellWidget(p / parametersPerRow, p % parametersPerRow, edit);
        connect(edit, &QLineEdit::textChanged, page, &NeuralNetworkWidget::setDefaultInteraction);
    }
    // The rest of the last row is filled with inert grey items, so no cell there can be edited.
    for (int cell = parametersNumber; cell < rowsNumber * parametersPerRow; ++cell) {
        auto* item = new QTableWidgetItem(QString());
        item->setFlags(Qt::NoItemFlags);
        item->setBackground(inertCellColor);
        table->setItem(cell / parametersPerRow, cell % parametersPerRow, item);
    }
}

// Switches the table to label mode: one stretched cell holding a QLabel, which state() recognises
// by its type.
void MultilayerPerceptronTables::setParametersLabel(const QString& text, const QString& headerText)
{
    QTableWidget* table = parametersTable;
    // clear() keeps cell widgets, so the row count goes to 0 first to drop them, as in
    // setParametersCells.
    table->clear();
    table->setRowCount(0);
    table->setColumnCount(1);
    table->setRowCount(1);
    table->setMinimumHeight(parametersLabelHeight);
    table->setMaximumHeight(parametersLabelHeight);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->setCellWidget(0, 0, new QLabel(text, table));
    // Both headers show headerText; state() reads the horizontal one back as labelHeader.
    table->setHorizontalHeaderLabels({headerText});
    table->setVerticalHeaderLabels({headerText});
}

