#include "NeuralNetworkWidget.h"
#include "ui_NeuralNetworkWidget.h"

#include "Helpers.h"
#include "LoadProgress.h"
#include "MainWindow.h"
#include "OpenEdits.h"
#include "OutputWidget.h"
#include "PointDecimalValidator.h"
#include "Project.h"
#include "WholeNumberSpinBox.h"
#include "XmlText.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QDebug>
#include <QDoubleValidator>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>

namespace {

const QStringList activationFunctionNames{"Threshold", "SymmetricThreshold", "Logistic", "HyperbolicTangent", "Linear"};
const QStringList scalingMethodNames{"MinimumMaximum", "MeanStandardDeviation", "NoScaling"};
const QStringList unscalingMethodNames{"MinimumMaximum", "MeanStandardDeviation", "NoUnscaling"};
const QStringList probabilisticMethodNames{"Competitive", "Softmax", "NoProbabilistic"};

const QString greyBackground = "background-color: rgb(205, 205, 205);";
const QString whiteBackground = "background-color: rgb(255, 255, 255);";
const QColor inertCellColor(205, 205, 205);

const int minimumPerceptronsNumber = 1;
const int maximumPerceptronsNumber = 1000000;
const qint64 maximumStoredCount = std::numeric_limits<unsigned>::max();
const int parametersPerRow = 10;
const int parametersLabelHeight = 50;

// Element names shared by the writers and the readers.
namespace Tag {
const QString neuralNetwork = "NeuralNetwork";
const QString inputs = "Inputs";
const QString inputsNumber = "InputsNumber";
const QString outputs = "Outputs";
const QString outputsNumber = "OutputsNumber";
const QString item = "Item";
const QString index = "Index";
const QString name = "Name";
const QString units = "Units";
const QString description = "Description";
const QString scalingLayer = "ScalingLayer";
const QString scalingNeuronsNumber = "ScalingNeuronsNumber";
const QString scalingMethod = "ScalingMethod";
const QString unscalingLayer = "UnscalingLayer";
const QString unscalingNeuronsNumber = "UnscalingNeuronsNumber";
const QString unscalingMethod = "UnscalingMethod";
const QString statistics = "Statistics";
const QString minimum = "Minimum";
const QString maximum = "Maximum";
const QString mean = "Mean";
const QString standardDeviation = "StandardDeviation";
const QString probabilisticLayer = "ProbabilisticLayer";
const QString probabilisticNeuronsNumber = "ProbabilisticNeuronsNumber";
const QString probabilisticMethod = "ProbabilisticMethod";
const QString multilayerPerceptron = "MultilayerPerceptron";
const QString architecture = "Architecture";
const QString layersActivationFunction = "LayersActivationFunction";
const QString parameters = "Parameters";
}

unsigned toUnsigned(const QString& text)
{
    bool ok = false;
    const unsigned value = text.toUInt(&ok, 10);
    return ok ? value : 0u;
}

// A typed comma stays in the cell, so that saving refuses it rather than the
// validator dropping it ("0,5" would become 5).
QDoubleValidator* createCellValidator(const double& bottom, QObject* parent)
{
    return new PointDecimalValidator(bottom, 1e99, 10, parent);
}

// What a validator lets stand while typing ("-", "1e", "0,5", "1e999") is no number yet.
bool isWholeNumber(const QString& text)
{
    return PointDecimalValidator::read(text) == PointDecimalValidator::Number;
}

// The page swallows the wheel on these controls; it must not take the focus
// either, or leaving them afterwards would finish an edit nobody made.
void refuseWheelFocus(QWidget* control)
{
    control->setFocusPolicy(Qt::StrongFocus);
}

const QStringList statisticsColumnNames{"Minimum", "Maximum", "Mean", "Standard deviation"};

QString statisticsCellName(const QString& tableName, const int& row, const int& column)
{
    return tableName + ", row " + QString::number(row + 1) + ", column " + statisticsColumnNames.at(column);
}

// A cell named at the start of a sentence: "Scaling table, row 1, column Mean".
QString sentenceStart(const QString& cellName)
{
    return cellName.left(1).toUpper() + cellName.mid(1);
}

// Why a typed cell is refused, in the words of every field that takes a real.
QString typedCellRefusal(const QString& text, const QString& cellName)
{
    return PointDecimalValidator::typedRefusal(sentenceStart(cellName), text);
}

// "3 3 1": the sizes as the architecture field shows them.
QString architectureText(const QVector<unsigned int>& architecture)
{
    QStringList sizes;
    for (const unsigned size : architecture) sizes << QString::number(size);
    return sizes.join(' ');
}

// The values of a stored Parameters text, one blank between them. An empty
// text is what both a network without parameters and one emptied cell are
// written as: the architecture's count tells which.
// A stored text may be hundreds of megabytes: it is counted a piece at a
// time, and the bar moves between the pieces.
quint64 storedValuesNumber(const QString& text, const quint64& architectureNumber)
{
    if (text.isEmpty()) return architectureNumber == 1 ? 1 : 0;
    const int piece = 1 << 22;
    quint64 blanks = 0;
    for (int start = 0; start < text.size(); start += piece) {
        LoadProgress::advance(start, text.size());
        blanks += static_cast<quint64>(text.midRef(start, piece).count(QLatin1Char(' ')));
    }
    return blanks + 1;
}

QString parameterCellName(const int& index)
{
    return "parameters table, parameter " + QString::number(index + 1);
}

// A stored cell's text is read as it stands: one that is no number, or a
// number that would be kept as 0, is refused.
QString refusedNumberText(const QString& text, const QString& cellName)
{
    const bool outOfRange = PointDecimalValidator::read(text) == PointDecimalValidator::OutOfRange;
    return "Value \"" + text + "\" in " + cellName + " is "
           + (outOfRange ? PointDecimalValidator::outOfRangeReason() : QStringLiteral("not a number")) + ".";
}

double toReal(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? value : 0.0;
}

QString cellText(const QTableWidget* table, const int& row, const int& column)
{
    const auto* edit = qobject_cast<const QLineEdit*>(table->cellWidget(row, column));
    return edit ? edit->text() : QString();
}

QString itemText(const QTableWidget* table, const int& row, const int& column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

QStringList columnTexts(const QTableWidget* table, const unsigned& number)
{
    QStringList names;
    for (unsigned row = 0; row < number; ++row) {
        names << itemText(table, static_cast<int>(row), 0);
    }
    return names;
}

QVector<double> columnReals(const QTableWidget* table, const unsigned& number, const int& column)
{
    QVector<double> values;
    for (unsigned row = 0; row < number; ++row) {
        values << toReal(cellText(table, static_cast<int>(row), column));
    }
    return values;
}

QTableWidgetItem* createInformationItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

void fixTableHeight(QTableWidget* table, const int& rowsNumber)
{
    table->setFixedHeight(static_cast<int>(calculateTableHeight(static_cast<unsigned>(rowsNumber))));
}

// The reader's failures: signature line, then the reason.
[[noreturn]] void throwReaderError(const QString& reader, const QString& reason)
{
    const QString message = "Error: void NeuralNetworkWidget::" + reader + "(const QDomDocument&)\n" + reason;
    throw std::logic_error(message.toStdString());
}

// A stored count or size that is no whole number within its bounds would be
// read as 0 or as the nearest bound; the file is refused instead.
unsigned storedWhole(const QString& text, const QString& tag, const QString& reader, const qint64& bottom,
                     const qint64& top)
{
    qint64 value = 0;
    const QString reason = PointDecimalValidator::storedWholeRefusal(text, tag, bottom, top, &value);
    if (!reason.isEmpty()) {
        throwReaderError(reader, reason);
    }
    return static_cast<unsigned>(value);
}

unsigned storedCount(const QDomElement& element, const QString& reader)
{
    return storedWhole(element.text(), element.tagName(), reader, 0, maximumStoredCount);
}

QDomElement requiredChild(const QDomElement& parent, const QString& tag, const QString& reader, const QString& reason)
{
    const QDomElement child = parent.firstChildElement(tag);
    if (child.isNull()) {
        throwReaderError(reader, reason);
    }
    return child;
}

QDomElement requiredTop(const QDomNode& document, const QString& tag, const QString& reader, const QString& reason)
{
    const QDomElement top = document.firstChildElement(tag);
    if (top.isNull()) {
        throwReaderError(reader, reason);
    }
    return top;
}

// What the inputs and outputs readers say when a tag is missing; the texts
// differ between the two only in their trailing blanks.
struct ItemsReader
{
    QString method;
    QString sectionTag;
    QString numberTag;
    QString missingSection;
    QString missingNumber;
    QString missingName;
    QString missingUnits;
    QString missingDescription;
    QString countName;
};

const ItemsReader inputsReader{"inputsFromXML", Tag::inputs, Tag::inputsNumber,
                               "Missing tag 'Inputs'", "Missing tag 'InputsNumber' ",
                               "Missing tag 'Name'", "Missing tag 'Units' ", "Missing tag 'Description' ",
                               "inputs"};
const ItemsReader outputsReader{"outputsFromXML", Tag::outputs, Tag::outputsNumber,
                                "Missing tag 'Outputs' ", "Missing tag 'OutputsNumber' ",
                                "Missing tag 'Name' ", "Missing tag 'Units' ", "Missing tag 'Description' ",
                                "outputs"};

struct StatisticsReader
{
    QString method;
    QString sectionTag;
    QString numberTag;
    QString methodTag;
    QString missingSection;
    QString missingNumber;
    QString missingMethod;
    bool indexedMeanAndDeviation;
    QString countName;
    QString tableName;
};

const StatisticsReader scalingReader{"scalingFromXML", Tag::scalingLayer, Tag::scalingNeuronsNumber, Tag::scalingMethod,
                                     "Missing tag 'ScalingLayer'", "Missing tag 'ScalingNeuronsNumber'",
                                     "Missing tag 'ScalingMethod' ", true, "scaling neurons",
                                     "scaling table"};
const StatisticsReader unscalingReader{"unscalingFromXML", Tag::unscalingLayer, Tag::unscalingNeuronsNumber,
                                       Tag::unscalingMethod,
                                       "Missing tag 'UnscalingLayer'", "Missing tag 'UnscalingNeuronsNumber'",
                                       "Missing tag 'UnscalingMethod' ", false, "unscaling neurons",
                                       "unscaling table"};

struct StoredItems
{
    unsigned number = 0;
    QVector<QStringList> rows;
};

struct StoredStatistics
{
    QVector<QStringList> rows;
    QString method;
};

// A stored count must be the rows that the data set gave the table: fewer
// would drop the others at the next save.
void checkStoredCount(const QString& reader, const QString& countName, const unsigned& number, const int& rowsNumber)
{
    if (number != static_cast<unsigned>(rowsNumber)) {
        throwReaderError(reader, "Number of " + countName + " (" + QString::number(number) + ") is "
                                     + (number > static_cast<unsigned>(rowsNumber) ? "greater" : "less")
                                     + " than that of the data set (" + QString::number(rowsNumber) + ").");
    }
}

// Entries beyond the stated count would be dropped by the next save.
void checkNoSurplus(const QString& reader, QDomElement next, const QString& tag, const QString& numberTag,
                    const unsigned& number)
{
    if (next.isNull()) return;
    quint64 entries = number;
    for (; !next.isNull(); next = next.nextSiblingElement(tag)) ++entries;
    throwReaderError(reader, "Number of tags '" + tag + "' (" + QString::number(entries) + ") is greater than value '"
                                 + QString::number(number) + "' of tag '" + numberTag + "'.");
}

StoredItems readItems(const QDomNode& document, const ItemsReader& reader, const int& rowsNumber)
{
    const QDomElement section = requiredTop(document, reader.sectionTag, reader.method, reader.missingSection);
    const QDomElement numberElement = requiredChild(section, reader.numberTag, reader.method, reader.missingNumber);

    StoredItems stored;
    stored.number = storedCount(numberElement, reader.method);
    checkStoredCount(reader.method, reader.countName, stored.number, rowsNumber);

    QDomElement item = numberElement.nextSiblingElement(Tag::item);
    for (unsigned k = 0; k < stored.number; ++k) {
        if (item.isNull()) {
            throwReaderError(reader.method, "Missing tag 'Item' with index " + QString::number(k + 1) + ".");
        }
        const QString name = requiredChild(item, Tag::name, reader.method, reader.missingName).text();
        const QString units = requiredChild(item, Tag::units, reader.method, reader.missingUnits).text();
        const QString description = requiredChild(item, Tag::description, reader.method, reader.missingDescription).text();
        stored.rows.append({name, units, description});
        item = item.nextSiblingElement(Tag::item);
    }
    checkNoSurplus(reader.method, item, Tag::item, reader.numberTag, stored.number);
    return stored;
}

// A cell goes to the file and the engine as it stands: empty, as the task
// checks name it, or a finite number written with a point.
void checkStoredCell(const QString& reader, const QString& text, const QString& cellName)
{
    if (!text.isEmpty() && !isWholeNumber(text)) {
        throwReaderError(reader, refusedNumberText(text, cellName));
    }
}

StoredStatistics readStatistics(const QDomNode& document, const StatisticsReader& reader, const int& rowsNumber)
{
    const QDomElement section = requiredTop(document, reader.sectionTag, reader.method, reader.missingSection);
    const QDomElement numberElement = requiredChild(section, reader.numberTag, reader.method, reader.missingNumber);

    const unsigned number = storedCount(numberElement, reader.method);
    checkStoredCount(reader.method, reader.countName, number, rowsNumber);

    StoredStatistics stored;
    QDomElement statistics = numberElement.nextSiblingElement(Tag::statistics);
    for (unsigned k = 0; k < number; ++k) {
        const QString index = QString::number(k + 1);
        if (statistics.isNull()) {
            throwReaderError(reader.method, "Missing tag 'Statistics' with index " + index + ".");
        }
        const QString withIndex = reader.indexedMeanAndDeviation ? " with index " + index + "." : QString();
        const QString minimum = requiredChild(statistics, Tag::minimum, reader.method, "Missing tag 'Minimum' ").text();
        const QString maximum = requiredChild(statistics, Tag::maximum, reader.method, "Missing tag 'Maximum' ").text();
        const QString mean = requiredChild(statistics, Tag::mean, reader.method, "Missing tag 'Mean'" + withIndex).text();
        const QString deviation = requiredChild(statistics, Tag::standardDeviation, reader.method,
                                                "Missing tag 'StandardDeviation'" + withIndex).text();
        const QStringList row{minimum, maximum, mean, deviation};
        for (int column = 0; column < row.size(); ++column) {
            checkStoredCell(reader.method, row.at(column),
                            statisticsCellName(reader.tableName, static_cast<int>(k), column));
        }
        stored.rows.append(row);
        statistics = statistics.nextSiblingElement(Tag::statistics);
    }
    checkNoSurplus(reader.method, statistics, Tag::statistics, reader.numberTag, number);

    stored.method = requiredChild(section, reader.methodTag, reader.method, reader.missingMethod).text();
    return stored;
}

QDomElement appendTextElement(QDomDocument& document, QDomElement& parent, const QString& tag, const QString& text)
{
    QDomElement element = document.createElement(tag);
    element.appendChild(document.createTextNode(text));
    parent.appendChild(element);
    return element;
}

} // namespace

NeuralNetworkWidget::NeuralNetworkWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::NeuralNetworkWidget)
{
    ui->setupUi(this);

    ui->scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui->scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui->scalingMethodComboBox->setCurrentIndex(0);
    ui->unscalingMethodComboBox->setCurrentIndex(0);

    ui->layersNumberSpinBox->setEnabled(false);
    ui->layersNumberSpinBox->setStyleSheet(greyBackground);
    ui->layersNumberSpinBox->setSingleStep(1);

    for (QWidget* control : {static_cast<QWidget*>(ui->scalingMethodComboBox),
                             static_cast<QWidget*>(ui->unscalingMethodComboBox),
                             static_cast<QWidget*>(ui->layersNumberSpinBox),
                             static_cast<QWidget*>(ui->probabilisticMethodComboBox)}) {
        control->installEventFilter(this);
        refuseWheelFocus(control);
    }

    for (QTableWidget* table : {ui->inputsTableWidget, ui->scalingTableWidget, ui->multilayerTableWidget,
                                ui->parametersTableWidget, ui->unscalingTableWidget, ui->outputsTableWidget}) {
        table->setMaximumHeight(24);
        for (int column = 0; column < table->columnCount(); ++column) {
            table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
        }
    }

    connect(ui->inputsTableWidget, &QTableWidget::currentItemChanged, this, &NeuralNetworkWidget::setDefaultInteraction);
    connect(ui->scalingMethodComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &NeuralNetworkWidget::setDefaultInteraction);
    connect(ui->layersNumberSpinBox, QOverload<int>::of(&QSpinBox::valueChanged),
            this, &NeuralNetworkWidget::setLayersInteraction);
    // Typing that gives no number yet ("2,5") is an edit too, which the save refuses.
    connect(ui->layersNumberSpinBox->findChild<QLineEdit*>(), &QLineEdit::textEdited, this, [this] {
        if (!ui->layersNumberSpinBox->showsValue()) markUnsaved();
    });
    connect(ui->unscalingMethodComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &NeuralNetworkWidget::setDefaultInteraction);
    connect(ui->probabilisticMethodComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &NeuralNetworkWidget::setProbabilisticInteraction);
    connect(ui->outputsTableWidget, &QTableWidget::currentItemChanged, this, &NeuralNetworkWidget::setDefaultInteraction);
    // A name typed into the cell that is current already changes no current item.
    for (QTableWidget* table : {ui->inputsTableWidget, ui->outputsTableWidget}) {
        connect(table->itemDelegate(), &QAbstractItemDelegate::commitData, this, &NeuralNetworkWidget::setDefaultInteraction);
    }
}

NeuralNetworkWidget::~NeuralNetworkWidget()
{
    OpenEdits::drop(this);
    delete ui;
}

bool NeuralNetworkWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel) {
        return false;
    }
    if (watched == ui->scalingMethodComboBox || watched == ui->unscalingMethodComboBox
        || watched == ui->layersNumberSpinBox || watched == ui->probabilisticMethodComboBox) {
        return true;
    }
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
    return maximumParametersNumber;
}

unsigned NeuralNetworkWidget::getParametersNumberLimit() const
{
    return static_cast<unsigned>(parametersNumberLimit);
}

// ---------------------------------------------------------------- getters

unsigned NeuralNetworkWidget::getInputsNumber() const
{
    return toUnsigned(ui->inputsNumberLineEdit->text());
}

unsigned NeuralNetworkWidget::getOutputsNumber() const
{
    return toUnsigned(ui->outputsNumberLineEdit->text());
}

unsigned NeuralNetworkWidget::getParametersNumber() const
{
    return toUnsigned(ui->parametersNumberLineEdit->text());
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
    return columnTexts(ui->inputsTableWidget, getInputsNumber());
}

QStringList NeuralNetworkWidget::getOutputsNames() const
{
    return columnTexts(ui->outputsTableWidget, getOutputsNumber());
}

QVector<double> NeuralNetworkWidget::getInputsMinimums() const
{
    return columnReals(ui->scalingTableWidget, getInputsNumber(), 0);
}

QVector<double> NeuralNetworkWidget::getInputsMaximums() const
{
    return columnReals(ui->scalingTableWidget, getInputsNumber(), 1);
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
    if (project && project->getMainWindow()) {
        return project->getMainWindow()->getOutputWidget();
    }
    return nullptr;
}

void NeuralNetworkWidget::writeError(const QString& message)
{
    if (OutputWidget* output = getOutputWidget()) {
        output->writeErrorMessageException(message, project->getNeuralNetworkWidget());
    }
    throw std::logic_error(message.toStdString());
}

void NeuralNetworkWidget::writeWarning(const QString& message)
{
    if (OutputWidget* output = getOutputWidget()) {
        output->writeWarningMessage(message, project->getNeuralNetworkWidget());
    }
}

void NeuralNetworkWidget::markUnsaved()
{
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

    const int layersNumber = ui->layersNumberSpinBox->value();
    if (layersNumber < 1) {
        return;
    }
    const QVector<unsigned int> architecture = getDefaultArchitecture(static_cast<unsigned>(layersNumber - 1));
    try {
        setMultilayerSection(architecture, getDefaultActivationFunctions(static_cast<unsigned>(layersNumber)));
    } catch (const std::logic_error& e) {
        qDebug().noquote() << "void NeuralNetworkWidget::setLayersInteraction() exception:\n" + QString::fromStdString(e.what());
        restoreLayersControls();
    } catch (const std::bad_alloc&) {
        refuseForMemory(architecture);
    }
}

// Editing ends at every Enter and focus change; only a new size draws new
// parameters, so a trained network survives a visit to a layer's size.
void NeuralNetworkWidget::setPerceptronsNumberInteraction()
{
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
    architecture = {getInputsNumber()};
    const int layersNumber = qMin(getLayersNumber(), ui->multilayerTableWidget->rowCount());
    for (int row = 0; row < layersNumber; ++row) {
        const auto* spinBox = qobject_cast<const WholeNumberSpinBox*>(perceptronsSpinBox(row));
        // "2,5" holds the 2 typed before the comma: no size, which the save refuses.
        if (spinBox && !spinBox->showsValue()) return;
        architecture << static_cast<unsigned>(spinBox ? spinBox->value() : 1);
    }
    if (architecture == getArchitectureVector()) {
        return;
    }
    markUnsaved();
    try {
        setMultilayerSection(architecture, getActivationFunctions());
    } catch (const std::logic_error& e) {
        qDebug().noquote() << "void NeuralNetworkWidget::setPerceptronsNumberInteraction() exception:\n" + QString::fromStdString(e.what());
        restoreLayersControls();
    }
}

void NeuralNetworkWidget::setProbabilisticInteraction()
{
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
    restoreLayersControls();
    const QString line = "Error: Not enough memory for the " + QString::number(calculateParametersNumber(architecture))
                         + " parameters of the architecture. The network is left as it was.";
    if (OutputWidget* output = getOutputWidget()) {
        output->writeErrorMessage(line, this);
    } else {
        qDebug().noquote() << line;
    }
}

NeuralNetworkWidget::MultilayerState NeuralNetworkWidget::multilayerState() const
{
    MultilayerState state;
    state.architecture = getArchitectureVector();
    state.activationFunctions = getActivationFunctions();
    state.heldParameters = heldParameters;
    state.parametersNumber = ui->parametersNumberLineEdit->text();
    QTableWidget* table = ui->parametersTableWidget;
    if (const auto* label = qobject_cast<const QLabel*>(table->cellWidget(0, 0))) {
        state.label = label->text();
        const QTableWidgetItem* header = table->horizontalHeaderItem(0);
        state.labelHeader = header ? header->text() : QString();
    } else {
        const int count = ui->parametersNumberLineEdit->text().toInt();
        for (int p = 0; p < count; ++p) state.cells << cellText(table, p / parametersPerRow, p % parametersPerRow);
    }
    state.architectureText = ui->architectureLineEdit->text();
    for (int row = 0; row < ui->multilayerTableWidget->rowCount(); ++row) {
        const QSpinBox* spinBox = perceptronsSpinBox(row);
        state.sizeTexts << (spinBox ? spinBox->text() : QString());
    }
    return state;
}

void NeuralNetworkWidget::restoreMultilayer(const MultilayerState& state)
{
    if (state.architectureText == ui->architectureLineEdit->text() && state.heldParameters == heldParameters) return;
    const int layersNumber = state.architecture.size() > 0 ? state.architecture.size() - 1 : 0;
    setLayersNumberValue(layersNumber);
    setLayersRows(state.architecture, state.activationFunctions);
    ui->architectureLineEdit->setText(state.architectureText);
    heldParameters = state.heldParameters;
    if (state.label.isNull()) {
        setParametersCells(state.cells);
    } else {
        setParametersLabel(state.label, state.labelHeader);
    }
    ui->parametersNumberLineEdit->setText(state.parametersNumber);
    // A size typed and not yet applied is shown again as it was typed.
    for (int row = 0; row < state.sizeTexts.size(); ++row) {
        QSpinBox* spinBox = perceptronsSpinBox(row);
        if (!spinBox || spinBox->text() == state.sizeTexts.at(row)) continue;
        const QSignalBlocker blocker(spinBox);
        if (auto* edit = spinBox->findChild<QLineEdit*>()) edit->setText(state.sizeTexts.at(row));
    }
}

// A refused edit puts the layer controls back to the network that stays.
void NeuralNetworkWidget::restoreLayersControls()
{
    const int rows = ui->multilayerTableWidget->rowCount();
    if (rows > 0) {
        const QSignalBlocker blocker(ui->layersNumberSpinBox);
        ui->layersNumberSpinBox->setValue(rows);
    }
    const QVector<unsigned int> architecture = getArchitectureVector();
    for (int row = 0; row < rows && row + 1 < architecture.size(); ++row) {
        if (QSpinBox* spinBox = perceptronsSpinBox(row)) {
            const QSignalBlocker blocker(spinBox);
            spinBox->setValue(static_cast<int>(qMin(architecture[row + 1], static_cast<unsigned>(maximumPerceptronsNumber))));
        }
    }
}

// ---------------------------------------------------------------- multilayer perceptron

QSpinBox* NeuralNetworkWidget::perceptronsSpinBox(const int& row) const
{
    return qobject_cast<QSpinBox*>(ui->multilayerTableWidget->cellWidget(row, 1));
}

QComboBox* NeuralNetworkWidget::activationComboBox(const int& row) const
{
    return qobject_cast<QComboBox*>(ui->multilayerTableWidget->cellWidget(row, 2));
}

quint64 NeuralNetworkWidget::calculateParametersNumber(const QVector<unsigned int>& architecture) const
{
    // (a + 1) * b fits in 64 bits for any two 32-bit sizes; only the sum can
    // overflow, and then the count saturates.
    quint64 parametersNumber = 0;
    for (int i = 1; i < architecture.size(); ++i) {
        const quint64 layerParameters = (static_cast<quint64>(architecture[i - 1]) + 1) * architecture[i];
        if (parametersNumber > std::numeric_limits<quint64>::max() - layerParameters) {
            return std::numeric_limits<quint64>::max();
        }
        parametersNumber += layerParameters;
    }
    return parametersNumber;
}

quint64 NeuralNetworkWidget::calculateParametersNumberFromArchitecture() const
{
    return calculateParametersNumber(getArchitectureVector());
}

int NeuralNetworkWidget::getLayersNumber() const
{
    return ui->layersNumberSpinBox->value();
}

QVector<unsigned int> NeuralNetworkWidget::getArchitectureVector() const
{
    QVector<unsigned int> architecture;
    const QStringList pieces = ui->architectureLineEdit->text().split(' ');
    for (const QString& piece : pieces) {
        architecture << toUnsigned(piece);
    }
    return architecture;
}

QString NeuralNetworkWidget::getArchitecture() const
{
    QString architecture = QString::number(getInputsNumber());
    const int layersNumber = qMin(getLayersNumber(), ui->multilayerTableWidget->rowCount());
    for (int row = 0; row < layersNumber; ++row) {
        const QSpinBox* spinBox = perceptronsSpinBox(row);
        architecture += ' ' + (spinBox ? spinBox->text() : QString());
    }
    return architecture;
}

QStringList NeuralNetworkWidget::getActivationFunctions() const
{
    QStringList names;
    const int layersNumber = qMin(getLayersNumber(), ui->multilayerTableWidget->rowCount());
    for (int row = 0; row < layersNumber; ++row) {
        const QComboBox* comboBox = activationComboBox(row);
        names << (comboBox ? comboBox->currentText() : QString());
    }
    return names;
}

QString NeuralNetworkWidget::getLayersActivationFunction() const
{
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
    QVector<unsigned int> architecture{inputsNumber};
    if (hiddenLayersNumber > 0) {
        // Squares summed as reals: exact for any sizes a data file can give, and no wrap-around.
        const double root = std::floor(std::sqrt(static_cast<double>(inputsNumber) * inputsNumber
                                                 + static_cast<double>(outputsNumber) * outputsNumber));
        const quint64 size = static_cast<quint64>(root) / hiddenLayersNumber;
        const unsigned hiddenSize = size < 2 ? 2u : static_cast<unsigned>(qMin<quint64>(size, std::numeric_limits<unsigned>::max()));
        for (unsigned i = 0; i < hiddenLayersNumber; ++i) {
            architecture << hiddenSize;
        }
    }
    architecture << outputsNumber;
    return architecture;
}

QStringList NeuralNetworkWidget::getDefaultActivationFunctions(const unsigned& layersNumber) const
{
    QStringList names;
    if (!project || layersNumber == 0) {
        return names;
    }
    if (project->getLearningTask() == Project::FunctionRegression) {
        for (unsigned i = 0; i + 1 < layersNumber; ++i) {
            names << "HyperbolicTangent";
        }
        names << "Linear";
    } else if (project->getLearningTask() == Project::PatternRecognition) {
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
    const int sizesNumber = architecture.size();
    if (sizesNumber == 1) {
        writeError("Error: Size of architecture cannot be one.");
    }
    const int layersNumber = sizesNumber > 0 ? sizesNumber - 1 : 0;
    const int maximumLayersNumber = ui->layersNumberSpinBox->maximum();
    if (layersNumber > maximumLayersNumber) {
        writeError("Error: Number of layers (" + QString::number(layersNumber) + ") cannot be greater than "
                   + QString::number(maximumLayersNumber) + ".");
    }
    if (activationFunctions.size() != layersNumber) {
        qDebug().noquote() << "Error: void NeuralNetworkWidget::setMultilayerSection() \nSize of activation functions ("
                                  + QString::number(activationFunctions.size())
                                  + ") is not equal to number of layers (" + QString::number(layersNumber) + ")";
    }
    if (activationFunctions.size() < layersNumber) {
        writeError("Error: Number of activation functions (" + QString::number(activationFunctions.size())
                   + ") is less than number of layers (" + QString::number(layersNumber) + ").");
    }
    checkParametersNumberLimit(calculateParametersNumber(architecture), "Error");
}

// The one limit of a network's size: the page, the project file's reader and
// writer and the task checks all refuse past it.
void NeuralNetworkWidget::checkParametersNumberLimit(const quint64& parametersNumber, const QString& head)
{
    if (parametersNumber > parametersNumberLimit) {
        writeError(head + ": Number of parameters (" + QString::number(parametersNumber) + ") cannot be greater than "
                   + QString::number(parametersNumberLimit) + ".");
    }
}

NeuralNetworkWidget::DrawnNetwork NeuralNetworkWidget::drawNetwork(const QVector<unsigned int>& architecture,
                                                                   const QStringList& activationFunctions)
{
    checkMultilayerSection(architecture, activationFunctions);
    DrawnNetwork network{architecture, activationFunctions, {}, {}};
    const quint64 parametersNumber = calculateParametersNumber(architecture);
    if (parametersNumber < maximumParametersNumber) {
        if (parametersNumber > 0) network.cells = drawParameters(parametersNumber).split(' ');
    } else if (architectureText(architecture) == ui->architectureLineEdit->text() && !heldParameters.isEmpty()) {
        // Values that nobody can see are kept while the architecture stays, so a
        // trained network survives an Enter in a layer's spin box.
        network.heldParameters = heldParameters;
    } else {
        network.heldParameters = HeldParameters::draw(parametersNumber);
    }
    return network;
}

void NeuralNetworkWidget::setMultilayerSection(const QVector<unsigned int>& architecture, const QStringList& activationFunctions)
{
    setMultilayerSection(drawNetwork(architecture, activationFunctions));
}

void NeuralNetworkWidget::setMultilayerSection(const DrawnNetwork& network)
{
    const QVector<unsigned int>& architecture = network.architecture;
    const int layersNumber = architecture.size() > 0 ? architecture.size() - 1 : 0;
    const quint64 parametersNumber = calculateParametersNumber(architecture);

    setLayersNumberValue(layersNumber);
    setLayersRows(architecture, network.activationFunctions);
    ui->architectureLineEdit->setText(architectureText(architecture));

    if (parametersNumber < maximumParametersNumber) {
        heldParameters = HeldParameters();
        setParametersCells(network.cells);
    } else {
        heldParameters = network.heldParameters;
        setParametersLabel("Information: Number of parameters is greater than " + QString::number(maximumParametersNumber)
                               + ". The parameters table will not be shown.",
                           " ");
    }
    ui->parametersNumberLineEdit->setText(QString::number(parametersNumber));
}

QString NeuralNetworkWidget::drawParameters(const quint64& parametersNumber) const
{
    QString text;
    text.reserve(static_cast<int>(qMin<quint64>(parametersNumber * 10, std::numeric_limits<int>::max() / 2)));
    for (quint64 p = 0; p < parametersNumber; ++p) {
        if (p > 0) {
            text += ' ';
        }
        text += QString::number(calculateRandomNormal(0.0, 1.0), 'g', 6);
    }
    return text;
}

// The value is set without the spin box's signal, whose handler would build a
// default network only for this rebuild to replace it; the edit is still marked.
void NeuralNetworkWidget::setLayersNumberValue(const int& layersNumber)
{
    QSpinBox* spinBox = ui->layersNumberSpinBox;
    spinBox->setEnabled(true);
    spinBox->setStyleSheet(whiteBackground);
    const bool changed = spinBox->value() != layersNumber;
    {
        const QSignalBlocker blocker(spinBox);
        spinBox->setValue(layersNumber);
        spinBox->setMinimum(1);
    }
    if (changed) {
        markUnsaved();
    }
}

void NeuralNetworkWidget::setLayersRows(const QVector<unsigned int>& architecture, const QStringList& activationFunctions)
{
    QTableWidget* table = ui->multilayerTableWidget;
    const int layersNumber = architecture.size() > 0 ? architecture.size() - 1 : 0;

    // As many layers as shown: the rows take the new sizes and functions.
    const int columns = table->columnCount();
    const QVector<WholeNumberSpinBox*> sizeBoxes = reusableCellWidgets<WholeNumberSpinBox>(
        table, layersNumber, layersNumber, columns, [](int layer) { return QPoint(1, layer); });
    const QVector<QComboBox*> functionBoxes = reusableCellWidgets<QComboBox>(
        table, layersNumber, layersNumber, columns, [](int layer) { return QPoint(2, layer); });
    // A box that holds text typed and not taken ("2,5") is made anew, to show a size.
    const bool showSizes = std::all_of(sizeBoxes.begin(), sizeBoxes.end(),
                                       [](const WholeNumberSpinBox* box) { return box->showsValue(); });
    if (!sizeBoxes.isEmpty() && !functionBoxes.isEmpty() && showSizes) {
        for (int layer = 0; layer < layersNumber; ++layer) {
            const QSignalBlocker sizeBlocker(sizeBoxes.at(layer));
            sizeBoxes.at(layer)->setValue(
                static_cast<int>(qMin(architecture[layer + 1], static_cast<unsigned>(maximumPerceptronsNumber))));
            const int index = layer < activationFunctions.size() ? activationFunctionNames.indexOf(activationFunctions[layer]) : -1;
            const QSignalBlocker functionBlocker(functionBoxes.at(layer));
            functionBoxes.at(layer)->setCurrentIndex(qMax(index, 0));
        }
        return;
    }

    // The old controls are on their way out: a focus change while they go must
    // not start another rebuild.
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 1; column <= 2; ++column) {
            if (QWidget* widget = table->cellWidget(row, column)) {
                disconnect(widget, nullptr, this, nullptr);
            }
        }
    }

    table->setRowCount(layersNumber);
    fixTableHeight(table, layersNumber);

    for (int row = 0; row < layersNumber; ++row) {
        table->verticalHeader()->setSectionResizeMode(row, QHeaderView::Stretch);

        auto* spinBox = new WholeNumberSpinBox(table);
        // The output layer has as many perceptrons as there are targets, none included.
        spinBox->setRange(row == layersNumber - 1 ? 0 : minimumPerceptronsNumber, maximumPerceptronsNumber);
        spinBox->setFixedHeight(20);
        spinBox->installEventFilter(this);
        refuseWheelFocus(spinBox);
        spinBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        spinBox->setValue(static_cast<int>(qMin(architecture[row + 1], static_cast<unsigned>(maximumPerceptronsNumber))));
        spinBox->setToolTip("The number of output neurons must be equal to the number of target variables.");
        connect(spinBox, &QSpinBox::editingFinished, this, &NeuralNetworkWidget::setPerceptronsNumberInteraction);
        // A new size typed is an edit before Enter too; saving applies it, or
        // refuses what gives no size.
        connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, [this, row](int size) {
            const QVector<unsigned int> current = getArchitectureVector();
            if (row + 1 < current.size() && current.at(row + 1) != static_cast<unsigned>(size)) markUnsaved();
        });
        connect(spinBox->findChild<QLineEdit*>(), &QLineEdit::textEdited, this, [this, spinBox] {
            if (!spinBox->showsValue()) markUnsaved();
        });

        auto* comboBox = new QComboBox(table);
        comboBox->addItems(activationFunctionNames);
        comboBox->installEventFilter(this);
        refuseWheelFocus(comboBox);
        comboBox->setFixedHeight(20);
        connect(comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
                this, &NeuralNetworkWidget::setDefaultInteraction);
        const int index = row < activationFunctions.size() ? activationFunctionNames.indexOf(activationFunctions[row]) : -1;
        if (index >= 0) {
            comboBox->setCurrentIndex(index);
        }

        QString layerName;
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
        item->setFlags(Qt::NoItemFlags);
        table->setItem(row, 0, item);
        table->setCellWidget(row, 1, spinBox);
        table->setCellWidget(row, 2, comboBox);
    }
}

QLineEdit* NeuralNetworkWidget::createParameterCell(const QString& text, const int& index)
{
    // Made where the table keeps its cells: moving it there would restyle it.
    auto* edit = new QLineEdit(ui->parametersTableWidget->viewport());
    edit->setText(text);
    edit->setAlignment(Qt::AlignRight);
    edit->setValidator(createCellValidator(-1e99, edit));
    edit->setFrame(false);
    edit->setToolTip("Parameter number: " + QString::number(index + 1));
    return edit;
}

void NeuralNetworkWidget::setParametersCells(const QStringList& parameters)
{
    QTableWidget* table = ui->parametersTableWidget;
    const int parametersNumber = parameters.size();
    const int rowsNumber = parametersNumber / parametersPerRow + (parametersNumber % parametersPerRow != 0 ? 1 : 0);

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
    fixTableHeight(table, rowsNumber);

    QStringList rowLabels;
    for (int row = 0; row < rowsNumber; ++row) {
        table->verticalHeader()->setSectionResizeMode(row, QHeaderView::Stretch);
        rowLabels << QString::number(row * parametersPerRow);
    }
    table->setVerticalHeaderLabels(rowLabels);

    QStringList columnLabels;
    for (int column = 0; column < parametersPerRow; ++column) {
        table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
        columnLabels << QString::number(column);
    }
    table->setHorizontalHeaderLabels(columnLabels);

    LoadProgress::stage("Laying out the network's parameters...");
    for (int p = 0; p < parametersNumber; ++p) {
        LoadProgress::advance(p, parametersNumber);
        QLineEdit* edit = createParameterCell(parameters[p], p);
        table->setCellWidget(p / parametersPerRow, p % parametersPerRow, edit);
        connect(edit, &QLineEdit::textChanged, this, &NeuralNetworkWidget::setDefaultInteraction);
    }
    for (int cell = parametersNumber; cell < rowsNumber * parametersPerRow; ++cell) {
        auto* item = new QTableWidgetItem(QString());
        item->setFlags(Qt::NoItemFlags);
        item->setBackground(inertCellColor);
        table->setItem(cell / parametersPerRow, cell % parametersPerRow, item);
    }
}

void NeuralNetworkWidget::setParametersLabel(const QString& text, const QString& headerText)
{
    QTableWidget* table = ui->parametersTableWidget;
    table->clear();
    table->setRowCount(0);
    table->setColumnCount(1);
    table->setRowCount(1);
    table->setMinimumHeight(parametersLabelHeight);
    table->setMaximumHeight(parametersLabelHeight);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->setCellWidget(0, 0, new QLabel(text, table));
    table->setHorizontalHeaderLabels({headerText});
    table->setVerticalHeaderLabels({headerText});
}

// ---------------------------------------------------------------- inputs, scaling, unscaling, probabilistic, outputs

void NeuralNetworkWidget::setItemsTable(QLineEdit* numberLineEdit, QTableWidget* table, const unsigned& number,
                                        const QVector<QStringList>& rows)
{
    numberLineEdit->setText(QString::number(number, 10));

    // Filling the table is no edit: its current-item signal stays quiet.
    const QSignalBlocker blocker(table);
    const int rowsNumber = rows.size();
    if (table->rowCount() < rowsNumber) {
        table->setRowCount(rowsNumber);
    }
    // Every row stretches. Set row by row, each setting lays out all the rows
    // again: a table of a row per variable would cost the square of them.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int row = 0; row < rowsNumber; ++row) {
        for (int column = 0; column < 3; ++column) {
            table->setItem(row, column, createInformationItem(rows[row].value(column)));
        }
    }
}

void NeuralNetworkWidget::setInputsSection(const unsigned& inputsNumber, const QVector<QStringList>& information)
{
    setInformationSection(ui->inputsNumberLineEdit, ui->inputsTableWidget, inputsNumber, information,
                          "Error: void NeuralNetworkWidget::setInputsSection(const unsigned&, const QVector<QStringList>&) \n"
                          "Error in inputs information vector size");
}

void NeuralNetworkWidget::newOutputsNumber(const unsigned& outputsNumber, const QVector<QStringList>& information)
{
    setInformationSection(ui->outputsNumberLineEdit, ui->outputsTableWidget, outputsNumber, information,
                          "Error: void NeuralNetworkWidget::newOutputsNumber(const unsigned&, const QVector<QStringList>&) \n"
                          "Error in outputs information vector size");
}

void NeuralNetworkWidget::setInformationSection(QLineEdit* numberLineEdit, QTableWidget* table,
                                                const unsigned& variablesNumber,
                                                const QVector<QStringList>& information, const char* sizeError)
{
    if (information.size() != 3 || static_cast<unsigned>(information[0].size()) != variablesNumber
        || static_cast<unsigned>(information[1].size()) != variablesNumber
        || static_cast<unsigned>(information[2].size()) != variablesNumber) {
        throw std::logic_error(sizeError);
    }
    QVector<QStringList> rows;
    for (unsigned i = 0; i < variablesNumber; ++i) {
        rows.append({information[0][i], information[1][i], information[2][i]});
    }
    {
        const QSignalBlocker blocker(table);
        table->setRowCount(static_cast<int>(variablesNumber));
    }
    fixTableHeight(table, static_cast<int>(variablesNumber));
    setItemsTable(numberLineEdit, table, variablesNumber, rows);
}

// The text is laid out once, in the font the cell is shown with.
void NeuralNetworkWidget::setStatisticsCell(QTableWidget* table, const int& row, const int& column, const QString& text)
{
    // A cell of the same table and column is reused, as the other tables' cells are.
    if (auto* kept = qobject_cast<QLineEdit*>(table->cellWidget(row, column))) {
        const QSignalBlocker blocker(kept);
        kept->setText(text);
        return;
    }
    auto* edit = new QLineEdit(table->viewport());
    edit->setAlignment(Qt::AlignRight);
    edit->setFrame(false);
    edit->setValidator(createCellValidator(column == 3 ? 0.0 : -1e99, edit));
    table->setCellWidget(row, column, edit);
    edit->setText(text);
    connect(edit, &QLineEdit::textChanged, this, &NeuralNetworkWidget::setDefaultInteraction);
}

void NeuralNetworkWidget::setScalingSection(const unsigned& inputsNumber, const QVector< QVector<double> >& statistics)
{
    setStatisticsSection(ui->scalingTableWidget, inputsNumber, statistics,
                         "Error: void NeuralNetworkWidget::setScalingSection(const unsigned&, const QVector< QVector<double> >&)\n"
                         "Error in inputs statistics vector size");
}

void NeuralNetworkWidget::setUnscalingSection(const unsigned& outputsNumber, const QVector< QVector<double> >& statistics)
{
    setStatisticsSection(ui->unscalingTableWidget, outputsNumber, statistics,
                         "Error: void NeuralNetworkWidget::setUnscalingSection(const unsigned&, const QVector< QVector<double> >&)\n"
                         "Error in outputs statistics vector size");
}

void NeuralNetworkWidget::setStatisticsSection(QTableWidget* table, const unsigned& variablesNumber,
                                               const QVector< QVector<double> >& statistics, const char* sizeError)
{
    bool sizesMatch = statistics.size() == 4;
    for (int i = 0; sizesMatch && i < 4; ++i) {
        sizesMatch = static_cast<unsigned>(statistics[i].size()) == variablesNumber;
    }
    if (!sizesMatch) {
        throw std::logic_error(sizeError);
    }
    QVector<QStringList> rows;
    for (unsigned i = 0; i < variablesNumber; ++i) {
        QStringList row;
        for (int column = 0; column < 4; ++column) {
            row << QString::number(statistics[column][i], 'g', 6);
        }
        rows.append(row);
    }
    table->setRowCount(static_cast<int>(variablesNumber));
    fixTableHeight(table, static_cast<int>(variablesNumber));
    applyStatistics(rows, QString(), table, nullptr);
}

void NeuralNetworkWidget::applyStatistics(const QVector<QStringList>& rows, const QString& method,
                                          QTableWidget* table, QComboBox* methodComboBox)
{
    // Every row stretches, set once for the header as for the items tables.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int row = 0; row < rows.size(); ++row) {
        LoadProgress::advance(row, rows.size());
        for (int column = 0; column < 4; ++column) {
            setStatisticsCell(table, row, column, rows[row].value(column));
        }
    }
    if (methodComboBox) {
        const int index = methodComboBox->findText(method, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0) {
            methodComboBox->setCurrentIndex(index);
        }
    }
}

void NeuralNetworkWidget::setProbabilisticSection(const QString& method)
{
    if (probabilisticMethodNames.contains(method)) {
        ui->probabilisticMethodComboBox->setCurrentText(method);
    } else {
        qDebug().noquote() << "Error: void NeuralNetworkWidget::setProbabilisticSection() \nUnknown probabilistic method: " + method;
    }
}

// ---------------------------------------------------------------- task checks

void NeuralNetworkWidget::checkStatisticsTable(const QString& taskName, const QTableWidget* table, const unsigned& number,
                                               const QString& tableName, const QString& variableKind)
{
    for (unsigned k = 1; k <= number; ++k) {
        const int row = static_cast<int>(k - 1);
        const QString minimumText = cellText(table, row, 0);
        const QString maximumText = cellText(table, row, 1);
        const QString meanText = cellText(table, row, 2);
        const QString deviationText = cellText(table, row, 3);

        // A row that the table lacks has no text either.
        if (minimumText.isEmpty() || maximumText.isEmpty() || meanText.isEmpty() || deviationText.isEmpty()) {
            writeError(taskName + " error: some value cell of " + tableName + " is empty");
        }
        const QStringList texts{minimumText, maximumText, meanText, deviationText};
        for (int column = 0; column < texts.size(); ++column) {
            if (!isWholeNumber(texts[column])) {
                writeError(taskName + " error: " + typedCellRefusal(texts[column], statisticsCellName(tableName, row, column)));
            }
        }
        const double minimum = toReal(minimumText);
        const double maximum = toReal(maximumText);
        const QString variable = variableKind + " " + QString::number(k);
        if (minimum > maximum) {
            writeError(taskName + " error: Minimum of " + variable + " is greater than its maximum.");
        }
        if (minimum == maximum) {
            writeWarning(taskName + " warning: Minimum of " + variable + " is equal than its maximum.");
        } else if (toReal(deviationText) == 0.0) {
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
    if (ui->architectureLineEdit->text().isEmpty()) {
        writeError(taskName + " error: Network architecture is empty.");
    }
}

void NeuralNetworkWidget::checkParametersTable(const QString& taskName)
{
    const unsigned parametersNumber = getParametersNumber();
    checkParametersNumberLimit(parametersNumber, taskName + " error");
    if (parametersNumber >= maximumParametersNumber || parametersNumber == 0) {
        return;
    }
    for (unsigned i = 0; i < parametersNumber; ++i) {
        const int row = static_cast<int>(i) / parametersPerRow;
        const int column = static_cast<int>(i) % parametersPerRow;
        const QString text = cellText(ui->parametersTableWidget, row, column);
        if (text.isEmpty()) {
            writeError(taskName + " error: some value cell of parameters table is empty.");
        }
        if (!isWholeNumber(text)) {
            writeError(taskName + " error: " + typedCellRefusal(text, parameterCellName(static_cast<int>(i))));
        }
    }
}

// Empty cells may be saved, as the task checks name them; a text that is no
// number (typed half-way, or read so from a file) is refused before saving.
void NeuralNetworkWidget::checkNumberCells()
{
    // A size box left empty or holding "2,5" still holds its previous size.
    QVector<QPair<const WholeNumberSpinBox*, QString>> sizeBoxes;
    if (ui->layersNumberSpinBox->isEnabled()) {
        sizeBoxes.append(qMakePair<const WholeNumberSpinBox*, QString>(ui->layersNumberSpinBox, "Number of layers"));
    }
    for (int row = 0; row < ui->multilayerTableWidget->rowCount(); ++row) {
        const QTableWidgetItem* layer = ui->multilayerTableWidget->item(row, 0);
        sizeBoxes.append(qMakePair(qobject_cast<const WholeNumberSpinBox*>(ui->multilayerTableWidget->cellWidget(row, 1)),
                                   "Perceptrons number of " + (layer ? layer->text() : QString())));
    }
    for (const auto& box : sizeBoxes) {
        if (box.first && !box.first->showsValue()) writeError(box.first->refusal("Neural network", box.second));
    }
    // A size typed without Enter is written as Enter would have set it; a
    // network the memory cannot hold refuses the save.
    QVector<unsigned int> typed;
    applyPerceptronsNumbers(typed);

    QVector<QPair<const QTableWidget*, unsigned>> statisticsTables{{ui->scalingTableWidget, getInputsNumber()}};
    if (project && project->getLearningTask() == Project::FunctionRegression) {
        statisticsTables.append({ui->unscalingTableWidget, getOutputsNumber()});
    }
    for (const auto& table : statisticsTables) {
        const QString tableName = table.first == ui->scalingTableWidget ? "scaling table" : "unscaling table";
        const int rows = qMin(static_cast<int>(table.second), table.first->rowCount());
        for (int row = 0; row < rows; ++row) {
            if (row % 256 == 0) LoadProgress::advance(row, rows);
            for (int column = 0; column < statisticsColumnNames.size(); ++column) {
                const QString text = cellText(table.first, row, column);
                if (!text.isEmpty() && !isWholeNumber(text)) {
                    writeError("Error: Project not saved. " + typedCellRefusal(text, statisticsCellName(tableName, row, column)));
                }
            }
        }
    }
    const unsigned parametersNumber = getParametersNumber();
    checkParametersNumberLimit(parametersNumber, "Error: Project not saved");
    if (parametersNumber < maximumParametersNumber) {
        for (int i = 0; i < static_cast<int>(parametersNumber); ++i) {
            const QString text = cellText(ui->parametersTableWidget, i / parametersPerRow, i % parametersPerRow);
            if (!text.isEmpty() && !isWholeNumber(text)) {
                writeError("Error: Project not saved. " + typedCellRefusal(text, parameterCellName(i)));
            }
        }
    }
}

void NeuralNetworkWidget::checkProbabilisticLayer(const QString& taskName)
{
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
    QDomDocument document;
    QDomElement root = document.createElement(Tag::neuralNetwork);
    document.appendChild(root);

    // The sections that grow with the variables share the bar of a long save.
    {
        const LoadProgress::Share inputs(0, 400);
        root.appendChild(document.importNode(inputsToXML().documentElement(), true));
    }
    {
        const LoadProgress::Share scaling(400, 900);
        root.appendChild(document.importNode(scalingToXML().documentElement(), true));
    }
    root.appendChild(document.importNode(multilayerToXML(withHeldParameters).documentElement(), true));

    const LoadProgress::Share outputs(900, 1000);
    const int learningTask = project ? static_cast<int>(project->getLearningTask()) : 0;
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
    const bool inputs = showArrangedTexts(ui->inputsTableWidget, static_cast<int>(getInputsNumber()), 3);
    const bool outputs = showArrangedTexts(ui->outputsTableWidget, static_cast<int>(getOutputsNumber()), 3);
    return inputs || outputs;
}

QDomDocument NeuralNetworkWidget::itemsToXML(const QString& sectionTag, const QString& numberTag,
                                             const QTableWidget* table, const unsigned& number) const
{
    QDomDocument document;
    QDomElement section = document.createElement(sectionTag);
    document.appendChild(section);
    appendTextElement(document, section, numberTag, QString::number(number));

    for (unsigned i = 0; i < number; ++i) {
        if (i % 256 == 0) LoadProgress::advance(i, number);
        const int row = static_cast<int>(i);
        QDomElement item = document.createElement(Tag::item);
        item.setAttribute(Tag::index, QString::number(i + 1));
        appendTextElement(document, item, Tag::name, arrangeText(itemText(table, row, 0)));
        appendTextElement(document, item, Tag::units, arrangeText(itemText(table, row, 1)));
        appendTextElement(document, item, Tag::description, arrangeText(itemText(table, row, 2)));
        section.appendChild(item);
    }
    return document;
}

QDomDocument NeuralNetworkWidget::statisticsToXML(const QString& sectionTag, const QString& numberTag,
                                                  const QString& methodTag, const QTableWidget* table,
                                                  const unsigned& number, const QString& method) const
{
    QDomDocument document;
    QDomElement section = document.createElement(sectionTag);
    document.appendChild(section);
    appendTextElement(document, section, numberTag, QString::number(number));

    for (unsigned i = 0; i < number; ++i) {
        if (i % 256 == 0) LoadProgress::advance(i, number);
        const int row = static_cast<int>(i);
        QDomElement statistics = document.createElement(Tag::statistics);
        statistics.setAttribute(Tag::index, QString::number(i + 1));
        appendTextElement(document, statistics, Tag::minimum, cellText(table, row, 0));
        appendTextElement(document, statistics, Tag::maximum, cellText(table, row, 1));
        appendTextElement(document, statistics, Tag::mean, cellText(table, row, 2));
        appendTextElement(document, statistics, Tag::standardDeviation, cellText(table, row, 3));
        section.appendChild(statistics);
    }
    appendTextElement(document, section, methodTag, method);
    return document;
}

QDomDocument NeuralNetworkWidget::inputsToXML() const
{
    return itemsToXML(Tag::inputs, Tag::inputsNumber, ui->inputsTableWidget, getInputsNumber());
}

QDomDocument NeuralNetworkWidget::outputsToXML() const
{
    return itemsToXML(Tag::outputs, Tag::outputsNumber, ui->outputsTableWidget, getOutputsNumber());
}

QDomDocument NeuralNetworkWidget::scalingToXML() const
{
    return statisticsToXML(Tag::scalingLayer, Tag::scalingNeuronsNumber, Tag::scalingMethod,
                           ui->scalingTableWidget, getInputsNumber(), getScalingMethod());
}

QDomDocument NeuralNetworkWidget::unscalingToXML() const
{
    return statisticsToXML(Tag::unscalingLayer, Tag::unscalingNeuronsNumber, Tag::unscalingMethod,
                           ui->unscalingTableWidget, getOutputsNumber(), getUnscalingMethod());
}

QDomDocument NeuralNetworkWidget::probabilisticToXML() const
{
    QDomDocument document;
    QDomElement section = document.createElement(Tag::probabilisticLayer);
    document.appendChild(section);
    appendTextElement(document, section, Tag::probabilisticNeuronsNumber, QString::number(getOutputsNumber()));
    appendTextElement(document, section, Tag::probabilisticMethod, getProbabilisticMethod());
    return document;
}

QDomDocument NeuralNetworkWidget::multilayerToXML(bool withHeldParameters) const
{
    QDomDocument document;
    QDomElement section = document.createElement(Tag::multilayerPerceptron);
    document.appendChild(section);

    appendTextElement(document, section, Tag::architecture, ui->architectureLineEdit->text());
    appendTextElement(document, section, Tag::layersActivationFunction, getLayersActivationFunction());

    const unsigned parametersNumber = getParametersNumber();
    QString parameters;
    if (parametersNumber < maximumParametersNumber) {
        QStringList texts;
        for (unsigned k = 0; k < parametersNumber; ++k) {
            texts << cellText(ui->parametersTableWidget, static_cast<int>(k) / parametersPerRow,
                              static_cast<int>(k) % parametersPerRow);
        }
        parameters = texts.join(' ');
    } else if (withHeldParameters) {
        parameters = heldParameters.text();
    }
    appendTextElement(document, section, Tag::parameters, parameters);
    return document;
}

HeldParameters NeuralNetworkWidget::heldParametersToWrite() const
{
    return getParametersNumber() >= maximumParametersNumber ? heldParameters : HeldParameters();
}

void NeuralNetworkWidget::putHeldParameters(QDomDocument& project, const HeldParameters& held)
{
    QDomElement element = project.documentElement()
                              .firstChildElement(Tag::neuralNetwork)
                              .firstChildElement(Tag::multilayerPerceptron)
                              .firstChildElement(Tag::parameters);
    if (element.isNull()) return;
    while (element.hasChildNodes()) element.removeChild(element.firstChild());
    element.appendChild(project.createTextNode(held.text()));
}

// The element's text is written empty, as an opening and a closing tag; the
// document's other texts have their '<' escaped, so only markup matches.
int NeuralNetworkWidget::heldParametersPlace(const QString& documentText)
{
    const int section = documentText.indexOf("<" + Tag::multilayerPerceptron + ">");
    if (section < 0) return -1;
    const QString opening = "<" + Tag::parameters + ">";
    const int element = documentText.indexOf(opening + "</" + Tag::parameters + ">", section);
    return element < 0 ? -1 : element + opening.size();
}

// ---------------------------------------------------------------- reading

// Each section is checked whole before anything of it is applied: a failure
// leaves that section as it was, and the sections read before it complete.
void NeuralNetworkWidget::fromXML(const QDomNode& document)
{
    const QDomElement root = document.firstChildElement(Tag::neuralNetwork);
    if (root.isNull()) {
        throwReaderError("fromXML", "Missing tag 'NeuralNetwork'");
    }

    using Reader = void (NeuralNetworkWidget::*)(const QDomNode&);
    const QVector<QPair<QString, Reader>> sections{
        {Tag::inputs, &NeuralNetworkWidget::inputsFromXML},
        {Tag::scalingLayer, &NeuralNetworkWidget::scalingFromXML},
        {Tag::multilayerPerceptron, &NeuralNetworkWidget::multilayerFromXML},
        {Tag::unscalingLayer, &NeuralNetworkWidget::unscalingFromXML},
        {Tag::probabilisticLayer, &NeuralNetworkWidget::probabilisticFromXML},
        {Tag::outputs, &NeuralNetworkWidget::outputsFromXML}};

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
    const StoredItems stored = readItems(document, inputsReader, ui->inputsTableWidget->rowCount());
    setItemsTable(ui->inputsNumberLineEdit, ui->inputsTableWidget, stored.number, stored.rows);
}

void NeuralNetworkWidget::outputsFromXML(const QDomNode& document)
{
    const StoredItems stored = readItems(document, outputsReader, ui->outputsTableWidget->rowCount());
    setItemsTable(ui->outputsNumberLineEdit, ui->outputsTableWidget, stored.number, stored.rows);
}

void NeuralNetworkWidget::scalingFromXML(const QDomNode& document)
{
    const StoredStatistics stored = readStatistics(document, scalingReader, ui->scalingTableWidget->rowCount());
    applyStatistics(stored.rows, stored.method, ui->scalingTableWidget, ui->scalingMethodComboBox);
}

void NeuralNetworkWidget::unscalingFromXML(const QDomNode& document)
{
    const StoredStatistics stored = readStatistics(document, unscalingReader, ui->unscalingTableWidget->rowCount());
    applyStatistics(stored.rows, stored.method, ui->unscalingTableWidget, ui->unscalingMethodComboBox);
}

void NeuralNetworkWidget::probabilisticFromXML(const QDomNode& document)
{
    const QString reader = "probabilisticFromXML";
    const QDomElement section = requiredTop(document, Tag::probabilisticLayer, reader, "Missing tag 'ProbabilisticLayer' ");
    const QDomElement number = requiredChild(section, Tag::probabilisticNeuronsNumber, reader,
                                             "Missing tag 'ProbabilisticNeuronsNumber' ");
    checkStoredCount(reader, "probabilistic neurons", storedCount(number, reader), ui->outputsTableWidget->rowCount());
    const QString method = requiredChild(section, Tag::probabilisticMethod, reader, "Missing tag 'ProbabilisticMethod' ").text();
    if (!probabilisticMethodNames.contains(method)) {
        throwReaderError(reader, "Error: the probabilistic method does not exist.");
    }
    ui->probabilisticMethodComboBox->setCurrentText(method);
}

void NeuralNetworkWidget::multilayerFromXML(const QDomNode& document)
{
    const QString reader = "multilayerFromXML";
    const QDomElement section = requiredTop(document, Tag::multilayerPerceptron, reader, "Missing tag 'MultilayerPerceptron' ");
    const QString architectureText = requiredChild(section, Tag::architecture, reader, "Missing tag 'Architecture' ").text();
    if (architectureText.isEmpty()) {
        return;
    }

    const QStringList sizes = architectureText.split(' ');
    if (sizes.size() == 1) {
        throw std::logic_error("void NeuralNetworkWidget::multilayerFromXML(const QDomDocument& document)"
                               "Size of multilayer perceptron architecture is 1.");
    }
    const int layersNumber = sizes.size() - 1;
    const int maximumLayersNumber = ui->layersNumberSpinBox->maximum();
    if (layersNumber > maximumLayersNumber) {
        throwReaderError(reader, "Number of layers (" + QString::number(layersNumber) + ") is greater than "
                                     + QString::number(maximumLayersNumber) + ".");
    }

    // Names beyond the layers are ignored; a missing one is no name.
    const QStringList names = requiredChild(section, Tag::layersActivationFunction, reader,
                                            "Missing tag 'LayersActivationFunction' ").text().split(' ');

    // The first piece is the inputs number; the others are layer sizes, which
    // the size spin boxes must hold as they stand.
    QVector<unsigned int> architecture;
    for (int i = 0; i < sizes.size(); ++i) {
        // The output layer has one perceptron per target, and a project may have none.
        const bool inputs = i == 0;
        const bool outputs = i == sizes.size() - 1;
        architecture << storedWhole(sizes.at(i), Tag::architecture, reader,
                                    inputs || outputs ? 0 : minimumPerceptronsNumber,
                                    inputs ? maximumStoredCount : maximumPerceptronsNumber);
    }
    // Its ends are the inputs and the outputs, which the data set counts.
    checkStoredCount(reader, "inputs of the architecture", architecture.first(), ui->inputsTableWidget->rowCount());
    checkStoredCount(reader, "outputs of the architecture", architecture.last(), ui->outputsTableWidget->rowCount());
    const quint64 architectureParametersNumber = calculateParametersNumber(architecture);
    checkParametersNumberLimit(architectureParametersNumber, "Error");
    const QString parameters = parametersFromXML(section, architectureParametersNumber);
    const quint64 parametersNumber = architectureParametersNumber;
    // Cells may be saved empty; values held without cells never are.
    checkStoredParameters(parameters, parametersNumber < maximumParametersNumber);

    // A name that is none of the five keeps what the layer shows now, or the
    // default for a network of another size.
    const QStringList current = layersNumber == getLayersNumber() && layersNumber == ui->multilayerTableWidget->rowCount()
                                    ? getActivationFunctions()
                                    : getDefaultActivationFunctions(static_cast<unsigned>(layersNumber));
    QStringList activationFunctions;
    for (int i = 0; i < layersNumber; ++i) {
        const QString name = names.value(i);
        activationFunctions << (activationFunctionNames.contains(name) ? name : current.value(i, "Threshold"));
    }

    setLayersNumberValue(layersNumber);
    setLayersRows(architecture, activationFunctions);
    ui->architectureLineEdit->setText(architectureText);

    if (parametersNumber < maximumParametersNumber) {
        heldParameters = HeldParameters();
        setParametersCells(parametersNumber > 0 ? parameters.split(' ') : QStringList());
    } else {
        heldParameters = HeldParameters::stored(parameters);
        setParametersLabel("Number of parameters is greater than " + QString::number(maximumParametersNumber)
                               + ". The parameters table will not be shown.",
                           QString());
    }
    ui->parametersNumberLineEdit->setText(QString::number(parametersNumber));
}

// Returns the stored Parameters text once its count matches the architecture.
QString NeuralNetworkWidget::parametersFromXML(const QDomElement& multilayer, const quint64& architectureParametersNumber)
{
    const QDomElement element = multilayer.firstChildElement(Tag::parameters);
    if (element.isNull()) {
        throwReaderError("parametersFromXML", "Missing tag 'Parameters' ");
    }
    const QString parameters = XmlText::elementText(element);
    LoadProgress::stage("Counting the network's parameters...");
    if (storedValuesNumber(parameters, architectureParametersNumber) != architectureParametersNumber) {
        writeError("Error: Number of parameters in project is wrong.");
    }
    return parameters;
}

// Every value goes to the file and the engine as it stands, so each is checked
// here as a cell is checked before saving: a finite number with a point.
void NeuralNetworkWidget::checkStoredParameters(const QString& parameters, const bool& emptyAllowed) const
{
    if (parameters.isEmpty()) {
        return;
    }
    LoadProgress::stage("Checking the network's parameters...");
    int start = 0;
    for (int index = 0; start <= parameters.size(); ++index) {
        if (index % 4096 == 0) LoadProgress::advance(start, parameters.size());
        int end = parameters.indexOf(' ', start);
        if (end < 0) {
            end = parameters.size();
        }
        const QString value = parameters.mid(start, end - start);
        if (!(emptyAllowed && value.isEmpty()) && !isWholeNumber(value)) {
            throwReaderError("parametersFromXML", refusedNumberText(value, "parameter " + QString::number(index + 1)));
        }
        start = end + 1;
    }
}
