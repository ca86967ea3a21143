#include "DataSetWidget.h"
#include "ui_DataSetWidget.h"

#include "FileDoor.h"

#include "BoundedXml.h"

#include "DataFileReader.h"
#include "Helpers.h"
#include "LoadProgress.h"
#include "MainWindow.h"
#include "NeuralNetworkWidget.h"
#include "OpenEdits.h"
#include "OutputWidget.h"
#include "PointDecimalValidator.h"
#include "Project.h"
#include "SystemPath.h"
#include "TaskManagerWidget.h"
#include "TrainingStrategyWidget.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>

namespace {

// Element names of the DataSet element, shared by its writer and its reader.
namespace Tag {
const QString dataSet = QStringLiteral("DataSet");
const QString dataFileName = QStringLiteral("DataFileName");
const QString variables = QStringLiteral("Variables");
const QString variablesNumber = QStringLiteral("VariablesNumber");
const QString instances = QStringLiteral("Instances");
const QString instancesNumber = QStringLiteral("InstancesNumber");
const QString item = QStringLiteral("Item");
const QString index = QStringLiteral("Index");
const QString name = QStringLiteral("Name");
const QString units = QStringLiteral("Units");
const QString description = QStringLiteral("Description");
const QString use = QStringLiteral("Use");
} // namespace Tag

const QString inputUse = QStringLiteral("Input");
const QString targetUse = QStringLiteral("Target");
const QString unusedVariableUse = QStringLiteral("Unused");
const QStringList variableUses{inputUse, targetUse, unusedVariableUse};

const QStringList instanceUses{QStringLiteral("Training"), QStringLiteral("Generalization"),
                               QStringLiteral("Testing"), QStringLiteral("Unused")};

const QString ellipsis = QStringLiteral("...");

const QString variablesReader = QStringLiteral("Error: void DataSetWidget::variablesFromXML(const QDomDocument&)\n");
const QString instancesReader = QStringLiteral("Error: void DataSetWidget::instancesFromXML(const QDomDocument&))\n");
// Given by both readers of the instance items.
const QString missingInstanceItem = QStringLiteral(
    "Error: void DataSetWidget::instancesFromXML(const QDomDocument& document)\nMissing tag 'Item' with index ");
const QString missingInstanceUse = QStringLiteral("Error: void DataSetWidget::instancesFromXML(const QDomDocument&)\nMissing tag 'Use' ");

unsigned fieldNumber(const QLineEdit* field)
{
    return field->text().toUInt(nullptr, 10);
}

QTableWidgetItem* textItem(const QString& text, Qt::Alignment alignment)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(static_cast<int>(alignment));
    return item;
}

// Old use boxes go at once, while few events wait: left to deleteLater they
// would each search the queue that building the new boxes fills.
void removeCellWidgets(QTableWidget* table)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            if (QWidget* widget = table->cellWidget(row, column)) {
                table->removeCellWidget(row, column);
                delete widget;
            }
        }
    }
}

// The default uses of a data set's instances, three fifths for training and
// a fifth each for generalization and testing, in random order.
QStringList shuffledDefaultInstanceUses(int instances)
{
    const int generalization = instances / 5;
    const int training = instances - 2 * generalization;
    QStringList uses;
    uses.reserve(instances);
    for (int i = 0; i < training; ++i) uses << instanceUses.at(0);
    for (int i = 0; i < generalization; ++i) uses << instanceUses.at(1);
    for (int i = 0; i < generalization; ++i) uses << instanceUses.at(2);
    return shuffleStringList(uses);
}

// "Instance number: 1   \nVariable 1: 1.5\n..." for each instance; the
// labels are made once and each text is built in place.
QStringList instanceToolTips(const QVector< QVector<double> >& matrix)
{
    const int variables = matrix.isEmpty() ? 0 : matrix.first().size();
    QStringList variableLabels;
    variableLabels.reserve(variables);
    for (int m = 0; m < variables; ++m) {
        variableLabels << "Variable " + QString::number(m + 1) + ": ";
    }
    QStringList toolTips;
    toolTips.reserve(matrix.size());
    int size = 0;
    for (int l = 0; l < matrix.size(); ++l) {
        QString toolTip;
        toolTip.reserve(size + 64);
        toolTip += QLatin1String("Instance number: ");
        toolTip += QString::number(l + 1);
        toolTip += QLatin1String("   \n");
        const double* values = matrix.at(l).constData();
        for (int m = 0; m < variables; ++m) {
            toolTip += variableLabels.at(m);
            toolTip += QString::number(values[m], 'g', 6);
            toolTip += QLatin1Char('\n');
        }
        size = toolTip.size();
        toolTips << toolTip;
    }
    return toolTips;
}

void appendTextElement(QDomDocument& document, QDomElement& parent, const QString& name, const QString& text)
{
    // An empty value stays as an empty element, never left out.
    QDomElement element = document.createElement(name);
    if (!text.isEmpty()) {
        element.appendChild(document.createTextNode(text));
    }
    parent.appendChild(element);
}

// A variables or instances element that opens with its count.
QDomElement appendCountedSection(QDomDocument& document, const QString& sectionTag, const QString& numberTag,
                                 unsigned number)
{
    QDomElement section = document.createElement(sectionTag);
    document.appendChild(section);
    appendTextElement(document, section, numberTag, QString::number(number));
    return section;
}

QDomElement createIndexedItem(QDomDocument& document, unsigned index)
{
    QDomElement item = document.createElement(Tag::item);
    item.setAttribute(Tag::index, QString::number(index));
    return item;
}

} // namespace

DataSetWidget::DataSetWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::DataSetWidget)
{
    ui->setupUi(this);

    maximumShownVariablesNumber = 1000;
    maximumShownInstancesNumber = 1000;

    ui->scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui->scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    const int emptyHeight = static_cast<int>(calculateTableHeight(0));
    ui->filePreviewTableWidget->setMaximumHeight(emptyHeight);
    ui->variablesTableWidget->setMaximumHeight(emptyHeight);
    ui->instancesTableWidget->setMaximumHeight(emptyHeight);

    ui->variablesTableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->instancesTableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    ui->browsePushButton->setCursor(Qt::PointingHandCursor);

    connect(ui->browsePushButton, &QPushButton::clicked, this, &DataSetWidget::browseDataFile);
    connect(ui->variablesTableWidget, &QTableWidget::currentItemChanged,
            this, &DataSetWidget::setVariablesInformationInteraction);
    // Typing into the cell that is current already changes no current item.
    connect(ui->variablesTableWidget->itemDelegate(), &QAbstractItemDelegate::commitData,
            this, &DataSetWidget::setVariablesInformationInteraction);
}

DataSetWidget::~DataSetWidget()
{
    OpenEdits::drop(this);
    delete ui;
}

void DataSetWidget::setProject(Project* newProject)
{
    project = newProject;
}

// Getters: the count fields are the page's record of its counts.

QString DataSetWidget::getDataFileName() const { return ui->dataFileNameLineEdit->text(); }
unsigned DataSetWidget::getVariablesNumber() const { return fieldNumber(ui->variablesNumberLineEdit); }
unsigned DataSetWidget::getInstancesNumber() const { return fieldNumber(ui->instancesNumberLineEdit); }
unsigned DataSetWidget::getInputVariablesNumber() const { return fieldNumber(ui->inputVariablesNumberLineEdit); }
unsigned DataSetWidget::getTargetVariablesNumber() const { return fieldNumber(ui->targetVariablesNumberLineEdit); }
unsigned DataSetWidget::getUnusedVariablesNumber() const { return fieldNumber(ui->unusedVariablesNumberLineEdit); }
unsigned DataSetWidget::getTrainingInstancesNumber() const { return fieldNumber(ui->trainingInstancesLineEdit); }
unsigned DataSetWidget::getGeneralizationInstancesNumber() const { return fieldNumber(ui->generalizationInstancesLineEdit); }
unsigned DataSetWidget::getTestingInstancesNumber() const { return fieldNumber(ui->testingInstancesLineEdit); }
unsigned DataSetWidget::getUnusedInstancesNumber() const { return fieldNumber(ui->unusedInstancesLineEdit); }

unsigned DataSetWidget::getMaximumShownVariablesNumber() const { return maximumShownVariablesNumber; }
unsigned DataSetWidget::getMaximumShownInstancesNumber() const { return maximumShownInstancesNumber; }
const QVector< QVector<double> >& DataSetWidget::getDataMatrix() const { return dataMatrix; }
const QVector<double>& DataSetWidget::getMinimums() const { return minimums; }
const QVector<double>& DataSetWidget::getMaximums() const { return maximums; }
const QVector<double>& DataSetWidget::getMeans() const { return means; }
const QVector<double>& DataSetWidget::getStandardDeviations() const { return standardDeviations; }
const QList<QStringList>& DataSetWidget::getHiddenVariablesLists() const { return hiddenVariablesLists; }
const QStringList& DataSetWidget::getHiddenInstancesUses() const { return hiddenInstancesUses; }

// Errors

OutputWidget* DataSetWidget::outputWidget() const
{
    if (project && project->getMainWindow()) {
        return project->getMainWindow()->getOutputWidget();
    }
    return nullptr;
}

void DataSetWidget::throwError(const QString& message) const
{
    if (OutputWidget* output = outputWidget()) {
        output->writeErrorMessageException(message, project->getDataSetWidget());
    }
    throw std::logic_error(message.toStdString());
}

// Task checks

void DataSetWidget::checkDataFileName(const QString& taskName)
{
    if (ui->dataFileNameLineEdit->text().isEmpty()) {
        throwError(taskName + " error: Data file has not been selected.");
    }
}

void DataSetWidget::checkInputVariablesNumber(const QString& taskName)
{
    if (getInputVariablesNumber() == 0) {
        throwError(taskName + " error: The number of input variables in the data set is zero.");
    }
}

void DataSetWidget::checkTargetVariablesNumber(const QString& taskName)
{
    if (getTargetVariablesNumber() == 0) {
        throwError(taskName + " error: The number of target variables in the data set is zero.");
    }
}

void DataSetWidget::clearVariablesInformation()
{
    if (variablesTableShown()) {
        QTableWidget* table = ui->variablesTableWidget;
        const int rows = qMin(static_cast<int>(getVariablesNumber()), table->rowCount());
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < 3; ++column) {
                if (QTableWidgetItem* item = table->item(row, column)) {
                    item->setText(QString());
                }
            }
        }
    }
    setDefaultInteraction();
}

void DataSetWidget::clear()
{
    clearVariablesInformation();
}

// Paths

QString DataSetWidget::getRelativeFilePath(const QString& path) const
{
    return SystemPath::relative(project->getLocation().path(), path);
}

QString DataSetWidget::getApplicationRelativeFilePath(const QString& name) const
{
    const QString joined = project->getLocation().filePath(name);
    return SystemPath::relative(QCoreApplication::applicationDirPath(), joined);
}

// The mouse wheel never changes a use.
bool DataSetWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel) {
        return false;
    }
    if (getVariablesNumber() <= maximumShownVariablesNumber) {
        const QTableWidget* table = ui->variablesTableWidget;
        const int rows = qMin(static_cast<int>(getVariablesNumber()), table->rowCount());
        for (int row = 0; row < rows; ++row) {
            if (table->cellWidget(row, 3) == watched) {
                return true;
            }
        }
    }
    if (getInstancesNumber() <= maximumShownInstancesNumber) {
        const QTableWidget* table = ui->instancesTableWidget;
        const int instances = static_cast<int>(getInstancesNumber());
        for (int instance = 0; instance < instances; ++instance) {
            if (table->cellWidget(instance / 10, instance % 10) == watched) {
                return true;
            }
        }
    }
    return false;
}

// Loading

void DataSetWidget::browseDataFile()
{
    const QString fileName = QFileDialog::getOpenFileName(
        this, "Open data file", project->getLocation().absolutePath(),
        "All files (*);;Text files (*.txt);;Data files (*.dat)");
    if (fileName.isEmpty()) {
        return;
    }
    const QString name = getRelativeFilePath(fileName);
    try {
        setDataFile(name);
    } catch (const std::logic_error& error) {
        qDebug().noquote() << "void DataSetWidget::browseDataFile() exception: \n" + QString::fromStdString(error.what());
    } catch (const std::bad_alloc&) {
        // The data and its default network are read and drawn before the page changes.
        if (OutputWidget* output = outputWidget())
            output->writeErrorMessage("Error: Not enough memory to load data file " + name
                                          + ". The data set is left as it was.",
                                      this);
    }
}

void DataSetWidget::setDataFile(const QString& name)
{
    // Everything is checked before anything on the page changes, so a file
    // that fails leaves the page, its name and the saved flag as they were.
    const QString path = QDir(QCoreApplication::applicationDirPath())
                             .filePath(getApplicationRelativeFilePath(name));

    // A device or a pipe would never end: only a regular file is a data file,
    // and anything else is refused at once with what it is.
    FileDoor door(path);
    if (door.isMissing()) {
        if (OutputWidget* output = outputWidget()) {
            output->writeMissingDataFileException(name);
        }
        throw std::logic_error(("Error: Data file " + name + " does not exist.").toStdString());
    }
    if (!door.isOpen()) throwError(OutputWidget::unopenedFileLine("Data", name, door.reason(), path));
    QIODevice& file = door.device();

    const LoadProgress progress(window(), "Reading " + name + "...",
                                [this, &name] { throwError(DataFileReader::failureText(DataFileReader::Stopped, name)); });
    LoadProgress::stage("Reading " + name + "...");

    // A network the page would refuse stops the load before the first page
    // changes, and before more of a line is read than that network can take.
    QVector< QVector<double> > matrix;
    const size_t variablesLimit = defaultNetworkVariablesLimit();
    const DataFileReader::Failure failure = DataFileReader::read(file, matrix, variablesLimit);

    if (failure == DataFileReader::VariablesLimit && variablesLimit < DataFileReader::maximumVariablesNumber) {
        throwError("Error: Data file " + name + " has more than " + QString::number(variablesLimit)
                   + " variables: their default network is above the limit of "
                   + QString::number(project->getNeuralNetworkWidget()->getParametersNumberLimit())
                   + " parameters.");
    }
    if (failure != DataFileReader::NoFailure) throwError(DataFileReader::failureText(failure, name));

    checkMatrix(matrix);

    // What draws random numbers and what can run out of memory comes before
    // the page changes, in the order the draws were always made: the
    // instances' uses, then the default network (every variable an input but
    // the last, the target).
    const QStringList shuffledUses = shuffledDefaultInstanceUses(matrix.size());
    const auto network = drawDefaultNetwork(static_cast<unsigned>(matrix.first().size() - 1), 1);

    dataMatrix.swap(matrix);
    matrix = QVector< QVector<double> >();

    ui->dataFileNameLineEdit->setText(name);

    calculateVariablesStatistics();
    setPreviewSection();
    LoadProgress::stage("Laying out the variables of " + name + "...");
    setVariablesSection();
    LoadProgress::stage("Laying out the instances of " + name + "...");
    setInstancesSection(shuffledUses);
    LoadProgress::stage("Laying out the network of " + name + "...");
    updateNeuralNetwork(network);

    setDefaultInteraction();
}

// The most variables whose default network the network page takes.
size_t DataSetWidget::defaultNetworkVariablesLimit() const
{
    size_t largest = DataFileReader::maximumVariablesNumber;
    if (!project || !project->getNeuralNetworkWidget()) return largest;
    const Project::LearningTask learningTask = project->getLearningTask();
    if (learningTask != Project::FunctionRegression && learningTask != Project::PatternRecognition) return largest;

    const NeuralNetworkWidget* neuralNetworkWidget = project->getNeuralNetworkWidget();
    const quint64 limit = neuralNetworkWidget->getParametersNumberLimit();
    const auto fits = [&](size_t variablesNumber) {
        return neuralNetworkWidget->calculateParametersNumber(NeuralNetworkWidget::calculateDefaultArchitecture(
                   static_cast<unsigned>(variablesNumber - 1), 1, 1))
               <= limit;
    };
    if (fits(largest)) return largest;
    // The default network grows with the variables: the largest that fits lies in [smallest, largest).
    size_t smallest = 1;
    while (largest - smallest > 1) {
        const size_t middle = smallest + (largest - smallest) / 2;
        if (fits(middle))
            smallest = middle;
        else
            largest = middle;
    }
    return smallest;
}

void DataSetWidget::checkData()
{
    checkMatrix(dataMatrix);
}

void DataSetWidget::checkMatrix(const QVector< QVector<double> >& matrix) const
{
    if (matrix.isEmpty()) {
        throwError("Error: The data set is empty.");
    }
    if (matrix.size() == 1) {
        throwError("Error: Only one instance found in data file, more than one needed.");
    }
    if (matrix.first().isEmpty()) {
        throwError("Error: The data set is empty.");
    }
    if (matrix.first().size() == 1) {
        throwError("Error: Only one variable found in data file, more than one needed.");
    }
}

// Statistics: the extremes start from the first instance. The mean and the
// deviation come from Welford's running sums over values divided by a power
// of two near the column's largest magnitude: the division is exact, and no
// difference or square overflows. They stay exact for a constant column and
// never go negative.
void DataSetWidget::calculateVariablesStatistics()
{
    checkData();

    const int instances = dataMatrix.size();
    const int variables = dataMatrix.first().size();

    QVector<double> newMinimums = dataMatrix.first();
    QVector<double> newMaximums = dataMatrix.first();
    double* minimum = newMinimums.data();
    double* maximum = newMaximums.data();
    for (int i = 1; i < instances; ++i) {
        const double* row = dataMatrix.at(i).constData();
        for (int j = 0; j < variables; ++j) {
            const double x = row[j];
            if (x < minimum[j]) minimum[j] = x;
            if (x > maximum[j]) maximum[j] = x;
        }
    }

    QVector<double> scales(variables, 1.0);
    for (int j = 0; j < variables; ++j) {
        const double magnitude = qMax(std::fabs(minimum[j]), std::fabs(maximum[j]));
        if (magnitude > 0.0) scales[j] = std::ldexp(1.0, std::ilogb(magnitude));
    }

    QVector<double> newMeans(variables, 0.0);
    QVector<double> squares(variables, 0.0);
    double* mean = newMeans.data();
    double* square = squares.data();
    const double* scale = scales.constData();
    for (int i = 0; i < instances; ++i) {
        const double* row = dataMatrix.at(i).constData();
        const double count = static_cast<double>(i + 1);
        for (int j = 0; j < variables; ++j) {
            const double x = row[j] / scale[j];
            const double delta = x - mean[j];
            mean[j] += delta / count;
            square[j] += delta * (x - mean[j]);
        }
    }

    // Values of both signs near the largest double can spread wider than it:
    // such a deviation is held at the largest double.
    QVector<double> newStandardDeviations(variables, 0.0);
    for (int j = 0; j < variables; ++j) {
        newMeans[j] = qBound(minimum[j], mean[j] * scale[j], maximum[j]);
        const double deviation = std::sqrt(qMax(0.0, square[j] / (instances - 1))) * scale[j];
        newStandardDeviations[j] = qMin(deviation, std::numeric_limits<double>::max());
    }

    minimums = newMinimums;
    maximums = newMaximums;
    means = newMeans;
    standardDeviations = newStandardDeviations;
}

// Preview: the first two instances, an ellipsis row and the last; the first
// eight variables, an ellipsis column and the last.
void DataSetWidget::setPreviewSection()
{
    checkData();

    const int instances = dataMatrix.size();
    const int variables = dataMatrix.first().size();
    const int rows = instances <= 3 ? instances : 4;
    const int columns = variables <= 10 ? variables : 10;
    const bool ellipsisRow = instances > 3;
    const bool ellipsisColumn = variables > 10;

    QTableWidget* table = ui->filePreviewTableWidget;
    table->clear();
    table->setColumnCount(columns);
    table->setRowCount(rows);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    const int height = static_cast<int>(calculateTableHeight(static_cast<unsigned>(rows)));
    table->setMinimumHeight(height);
    table->setMaximumHeight(height);

    if (ellipsisRow) {
        table->setVerticalHeaderItem(2, new QTableWidgetItem(ellipsis));
        table->setVerticalHeaderItem(3, new QTableWidgetItem(QString::number(instances)));
    }
    if (ellipsisColumn) {
        table->setHorizontalHeaderItem(8, new QTableWidgetItem(ellipsis));
        table->setHorizontalHeaderItem(9, new QTableWidgetItem(QString::number(variables)));
    }

    const Qt::Alignment valueAlignment = Qt::AlignRight | Qt::AlignVCenter;
    for (int row = 0; row < rows; ++row) {
        const bool rowIsEllipsis = ellipsisRow && row == 2;
        const int instance = (ellipsisRow && row == 3) ? instances - 1 : row;
        for (int column = 0; column < columns; ++column) {
            const bool columnIsEllipsis = ellipsisColumn && column == 8;
            const int variable = (ellipsisColumn && column == 9) ? variables - 1 : column;
            QTableWidgetItem* item = nullptr;
            if (columnIsEllipsis) {
                item = new QTableWidgetItem(ellipsis);
            } else if (rowIsEllipsis) {
                item = textItem(ellipsis, valueAlignment);
            } else {
                item = textItem(QString::number(dataMatrix.at(instance).at(variable), 'g', 6), valueAlignment);
            }
            item->setFlags(Qt::NoItemFlags);
            table->setItem(row, column, item);
        }
    }
}

// Variables table

bool DataSetWidget::variablesTableShown() const
{
    return getVariablesNumber() <= maximumShownVariablesNumber;
}

bool DataSetWidget::instancesTableShown() const
{
    return getInstancesNumber() <= maximumShownInstancesNumber;
}

void DataSetWidget::showTableInformation(QTableWidget* table, const QString& text, bool asLabel)
{
    table->setColumnCount(1);
    table->setRowCount(1);
    table->setMinimumHeight(50);
    table->setMaximumHeight(50);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setHorizontalHeaderItem(0, new QTableWidgetItem(QString()));
    table->setVerticalHeaderItem(0, new QTableWidgetItem(QString()));
    if (asLabel) {
        table->setCellWidget(0, 0, new QLabel(text, table));
    } else {
        table->setItem(0, 0, new QTableWidgetItem(text));
    }
}

void DataSetWidget::setVariablesSection()
{
    checkData();

    const int variables = dataMatrix.first().size();
    QTableWidget* table = ui->variablesTableWidget;
    const QSignalBlocker blocker(table);

    ui->variablesNumberLineEdit->setText(QString::number(variables));
    hiddenVariablesLists.clear();
    setVariablesCounts(static_cast<unsigned>(variables - 1), 1, 0);

    const QVector<QComboBox*> kept = reusableCellWidgets<QComboBox>(table, variables, variables, 4,
                                                      [](int i) { return QPoint(3, i); });
    if (kept.isEmpty()) {
        removeCellWidgets(table);
        table->setRowCount(0);
        table->clear();
    }

    if (static_cast<unsigned>(variables) > maximumShownVariablesNumber) {
        showTableInformation(table, "Information: The number of variables is greater than "
                                        + QString::number(maximumShownVariablesNumber)
                                        + ". The variables table will not be shown.", false);
        QStringList names, units, descriptions, uses;
        for (int i = 1; i <= variables; ++i) {
            names << "variable_" + QString::number(i);
            units << "unit_" + QString::number(i);
            descriptions << "description_" + QString::number(i);
            uses << (i == variables ? targetUse : inputUse);
        }
        hiddenVariablesLists << names << units << descriptions << uses;
        return;
    }

    table->setColumnCount(4);
    table->setHorizontalHeaderLabels({"Name", "Units", "Description", "Use"});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setRowCount(variables);
    const int height = static_cast<int>(calculateTableHeight(static_cast<unsigned>(variables)));
    table->setMinimumHeight(height);
    table->setMaximumHeight(height);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    const Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    for (int i = 0; i < variables; ++i) {
        const QString number = QString::number(i + 1);
        table->setItem(i, 0, textItem("variable_" + number, alignment));
        table->setItem(i, 1, textItem("unit_" + number, alignment));
        table->setItem(i, 2, textItem("description_" + number, alignment));

        if (!kept.isEmpty()) {
            const QSignalBlocker boxBlocker(kept.at(i));
            kept.at(i)->setCurrentIndex(i == variables - 1 ? 1 : 0);
            continue;
        }
        LoadProgress::advance(i, variables);
        auto* comboBox = new QComboBox(table->viewport());
        comboBox->addItems(variableUses);
        comboBox->installEventFilter(this);
        comboBox->setFixedHeight(20);
        comboBox->setCurrentIndex(i == variables - 1 ? 1 : 0);
        table->setCellWidget(i, 3, comboBox);
        connect(comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
                this, &DataSetWidget::setVariablesUseInteraction);
    }
}

void DataSetWidget::setVariablesCounts(unsigned inputs, unsigned targets, unsigned unused)
{
    ui->inputVariablesNumberLineEdit->setText(QString::number(inputs));
    ui->targetVariablesNumberLineEdit->setText(QString::number(targets));
    ui->unusedVariablesNumberLineEdit->setText(QString::number(unused));
}

QComboBox* DataSetWidget::variableUseComboBox(int row) const
{
    return qobject_cast<QComboBox*>(ui->variablesTableWidget->cellWidget(row, 3));
}

QComboBox* DataSetWidget::instanceUseComboBox(int instance) const
{
    const QTableWidget* table = ui->instancesTableWidget;
    const int columns = table->columnCount();
    if (columns == 0) {
        return nullptr;
    }
    return qobject_cast<QComboBox*>(table->cellWidget(instance / columns, instance % columns));
}

unsigned DataSetWidget::countVariables(const QString& use) const
{
    unsigned count = 0;
    const int variables = static_cast<int>(getVariablesNumber());
    for (int row = 0; row < variables; ++row) {
        const QComboBox* comboBox = variableUseComboBox(row);
        if (comboBox && comboBox->currentText() == use) {
            ++count;
        }
    }
    return count;
}

unsigned DataSetWidget::countInputVariables() const { return countVariables(inputUse); }
unsigned DataSetWidget::countTargetVariables() const { return countVariables(targetUse); }
unsigned DataSetWidget::countUnusedVariables() const { return countVariables(unusedVariableUse); }

void DataSetWidget::setVariablesUseInteraction()
{
    setDefaultInteraction();

    setVariablesCounts(countInputVariables(), countTargetVariables(), countUnusedVariables());

    try {
        updateNeuralNetwork(drawDefaultNetwork(getInputVariablesNumber(), getTargetVariablesNumber()));
    } catch (const std::bad_alloc&) {
        // The network the new uses give does not fit in memory: the uses go
        // back to those the network page shows.
        for (int row = 0; row < appliedVariableUses.size(); ++row) {
            if (QComboBox* comboBox = variableUseComboBox(row)) {
                const QSignalBlocker blocker(comboBox);
                comboBox->setCurrentIndex(appliedVariableUses.at(row));
            }
        }
        setVariablesCounts(countInputVariables(), countTargetVariables(), countUnusedVariables());
        if (OutputWidget* output = outputWidget())
            output->writeErrorMessage("Error: Not enough memory for the network of these variables' uses. "
                                      "The uses are left as they were.",
                                      this);
        return;
    }

    if (getTargetVariablesNumber() > 1 && project && project->getTaskManagerWidget()) {
        project->getTaskManagerWidget()->hideBinaryClassificationTests();
    }
}

// Instances table

void DataSetWidget::setInstancesSection(const QStringList& shuffledUses)
{
    checkData();

    const int instances = dataMatrix.size();
    QTableWidget* table = ui->instancesTableWidget;

    ui->instancesNumberLineEdit->setText(QString::number(instances));

    const int rows = (instances + 9) / 10;
    const QVector<QComboBox*> kept = reusableCellWidgets<QComboBox>(table, instances, rows, 10,
                                                      [](int l) { return QPoint(l % 10, l / 10); });
    if (kept.isEmpty()) {
        removeCellWidgets(table);
        table->setRowCount(0);
        table->clear();
    }

    hiddenInstancesUses.clear();

    const int generalization = instances / 5;
    const int training = instances - 2 * generalization;

    ui->trainingInstancesLineEdit->setText(QString::number(training));
    ui->generalizationInstancesLineEdit->setText(QString::number(generalization));
    ui->testingInstancesLineEdit->setText(QString::number(generalization));
    ui->unusedInstancesLineEdit->setText(QString::number(0));

    if (static_cast<unsigned>(instances) > maximumShownInstancesNumber) {
        showTableInformation(table, "Information: The number of instances is greater than "
                                        + QString::number(maximumShownInstancesNumber)
                                        + ". The instances use table will not be shown.", true);
        hiddenInstancesUses = shuffledUses;
        return;
    }

    const QStringList& shuffled = shuffledUses;
    if (!kept.isEmpty()) {
        for (int l = 0; l < instances; ++l) {
            const QSignalBlocker boxBlocker(kept.at(l));
            kept.at(l)->setCurrentIndex(instanceUses.indexOf(shuffled.at(l)));
        }
        const QStringList texts = instanceToolTips(dataMatrix);
        for (int l = 0; l < instances; ++l) kept.at(l)->setToolTip(texts.at(l));
        return;
    }

    table->setColumnCount(10);
    table->setRowCount(rows);
    const int height = static_cast<int>(calculateTableHeight(static_cast<unsigned>(rows)));
    table->setMinimumHeight(height);
    table->setMaximumHeight(height);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int row = 0; row < rows; ++row) {
        table->setVerticalHeaderItem(row, new QTableWidgetItem(QString::number(row * 10)));
    }

    for (int l = 0; l < instances; ++l) {
        LoadProgress::advance(l, instances);
        auto* comboBox = new QComboBox(table->viewport());
        comboBox->addItems(instanceUses);
        comboBox->setCurrentIndex(instanceUses.indexOf(shuffled.at(l)));
        comboBox->installEventFilter(this);
        comboBox->setFixedHeight(20);

        table->setCellWidget(l / 10, l % 10, comboBox);
        connect(comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
                this, &DataSetWidget::setInstancesInteraction);
    }

    const QStringList texts = instanceToolTips(dataMatrix);
    for (int l = 0; l < instances; ++l) {
        table->cellWidget(l / 10, l % 10)->setToolTip(texts.at(l));
    }

    for (int position = instances; position < rows * 10; ++position) {
        auto* filler = new QTableWidgetItem(QString());
        filler->setFlags(Qt::NoItemFlags);
        filler->setBackground(QColor(205, 205, 205));
        table->setItem(position / 10, position % 10, filler);
    }
}

void DataSetWidget::setInstancesCounts(const QStringList& uses)
{
    unsigned counts[4] = {0, 0, 0, 0};
    for (const QString& use : uses) {
        const int index = instanceUses.indexOf(use);
        if (index >= 0) {
            ++counts[index];
        }
    }
    ui->trainingInstancesLineEdit->setText(QString::number(counts[0]));
    ui->generalizationInstancesLineEdit->setText(QString::number(counts[1]));
    ui->testingInstancesLineEdit->setText(QString::number(counts[2]));
    ui->unusedInstancesLineEdit->setText(QString::number(counts[3]));
}

void DataSetWidget::setInstancesInteraction()
{
    setDefaultInteraction();

    QStringList uses;
    const int instances = static_cast<int>(getInstancesNumber());
    for (int l = 0; l < instances; ++l) {
        if (const QComboBox* comboBox = instanceUseComboBox(l)) {
            uses << comboBox->currentText();
        }
    }
    setInstancesCounts(uses);

    if (project && project->getTrainingStrategyWidget()) {
        project->getTrainingStrategyWidget()->checkGeneralizationInstancesWarning();
    }
}

void DataSetWidget::setDefaultInteraction()
{
    if (project) {
        project->setSaved(false);
    }
}

// What the neural network page gets

QString DataSetWidget::variableUse(int variable) const
{
    if (variablesTableShown()) {
        const QComboBox* comboBox = variableUseComboBox(variable);
        return comboBox ? comboBox->currentText() : QString();
    }
    return hiddenVariablesLists.value(3).value(variable);
}

QString DataSetWidget::variableText(int variable, int column) const
{
    if (variablesTableShown()) {
        const QTableWidgetItem* item = ui->variablesTableWidget->item(variable, column);
        return item ? item->text() : QString();
    }
    return hiddenVariablesLists.value(column).value(variable);
}

QVector<unsigned> DataSetWidget::getIndices(const QString& use, unsigned number) const
{
    QVector<unsigned> indices(static_cast<int>(number), 0u);
    int next = 0;
    const unsigned variables = getVariablesNumber();
    for (unsigned i = 0; i < variables && next < indices.size(); ++i) {
        if (variableUse(static_cast<int>(i)) == use) {
            indices[next++] = i;
        }
    }
    return indices;
}

QVector<unsigned> DataSetWidget::getInputsIndices() const
{
    return getIndices(inputUse, getInputVariablesNumber());
}

QVector<unsigned> DataSetWidget::getTargetsIndices() const
{
    return getIndices(targetUse, getTargetVariablesNumber());
}

QVector<QStringList> DataSetWidget::getInformation(const QVector<unsigned>& indices) const
{
    QStringList names, units, descriptions;
    for (const unsigned index : indices) {
        names << variableText(static_cast<int>(index), 0);
        units << variableText(static_cast<int>(index), 1);
        descriptions << variableText(static_cast<int>(index), 2);
    }
    return {names, units, descriptions};
}

QVector<QStringList> DataSetWidget::getInputsInformation() const { return getInformation(getInputsIndices()); }
QVector<QStringList> DataSetWidget::getTargetsInformation() const { return getInformation(getTargetsIndices()); }

QVector< QVector<double> > DataSetWidget::getStatistics(const QVector<unsigned>& indices) const
{
    QVector< QVector<double> > statistics(4);
    for (const unsigned index : indices) {
        const int i = static_cast<int>(index);
        statistics[0] << minimums.value(i);
        statistics[1] << maximums.value(i);
        statistics[2] << means.value(i);
        statistics[3] << standardDeviations.value(i);
    }
    return statistics;
}

QVector< QVector<double> > DataSetWidget::getInputsStatistics() const { return getStatistics(getInputsIndices()); }
QVector< QVector<double> > DataSetWidget::getTargetsStatistics() const { return getStatistics(getTargetsIndices()); }

std::optional<NeuralNetworkWidget::DrawnNetwork> DataSetWidget::drawDefaultNetwork(unsigned inputsNumber,
                                                                                   unsigned outputsNumber)
{
    if (!project || !project->getNeuralNetworkWidget()) {
        return std::nullopt;
    }
    const Project::LearningTask learningTask = project->getLearningTask();
    // A page without a learning task has no network to set up.
    if (learningTask != Project::FunctionRegression && learningTask != Project::PatternRecognition) {
        return std::nullopt;
    }
    const QStringList activationFunctions = learningTask == Project::FunctionRegression
        ? QStringList{"HyperbolicTangent", "Linear"}
        : QStringList{"Logistic", "Logistic"};
    return project->getNeuralNetworkWidget()->drawNetwork(
        NeuralNetworkWidget::calculateDefaultArchitecture(inputsNumber, outputsNumber, 1), activationFunctions);
}

void DataSetWidget::updateNeuralNetwork()
{
    updateNeuralNetwork(drawDefaultNetwork(getInputVariablesNumber(), getTargetVariablesNumber()));
}

void DataSetWidget::updateNeuralNetwork(const std::optional<NeuralNetworkWidget::DrawnNetwork>& network)
{
    if (!network) {
        return;
    }
    NeuralNetworkWidget* neuralNetworkWidget = project->getNeuralNetworkWidget();

    const unsigned inputsNumber = getInputVariablesNumber();
    const unsigned outputsNumber = getTargetVariablesNumber();

    neuralNetworkWidget->setInputsSection(inputsNumber, getInputsInformation());
    neuralNetworkWidget->newOutputsNumber(outputsNumber, getTargetsInformation());
    neuralNetworkWidget->setMultilayerSection(*network);
    neuralNetworkWidget->setScalingSection(inputsNumber, getInputsStatistics());

    if (project->getLearningTask() == Project::FunctionRegression) {
        neuralNetworkWidget->setUnscalingSection(outputsNumber, getTargetsStatistics());
    } else {
        neuralNetworkWidget->setProbabilisticSection(outputsNumber == 1 ? "NoProbabilistic" : "Softmax");
    }

    appliedVariableUses.clear();
    for (int row = 0; row < ui->variablesTableWidget->rowCount(); ++row) {
        const QComboBox* comboBox = variableUseComboBox(row);
        appliedVariableUses << (comboBox ? comboBox->currentIndex() : -1);
    }
}

void DataSetWidget::setVariablesInformationInteraction()
{
    setDefaultInteraction();
    if (!project || !project->getNeuralNetworkWidget()) {
        return;
    }
    const unsigned inputsNumber = getInputVariablesNumber();
    const unsigned outputsNumber = getTargetVariablesNumber();
    const QVector<QStringList> inputsInformation = getInputsInformation();
    const QVector<QStringList> targetsInformation = getTargetsInformation();
    project->getNeuralNetworkWidget()->setInputsSection(inputsNumber, inputsInformation);
    project->getNeuralNetworkWidget()->newOutputsNumber(outputsNumber, targetsInformation);
}

// The DataSet element

QDomDocument DataSetWidget::toXML(bool withInstanceItems) const
{
    QDomDocument document;
    QDomElement dataSet = document.createElement(Tag::dataSet);
    document.appendChild(dataSet);

    appendTextElement(document, dataSet, Tag::dataFileName, ui->dataFileNameLineEdit->text());
    dataSet.appendChild(document.importNode(variablesToXML().documentElement(), true));
    dataSet.appendChild(document.importNode(instancesToXML(withInstanceItems).documentElement(), true));
    return document;
}

bool DataSetWidget::showSavedTexts()
{
    const int variables = static_cast<int>(getVariablesNumber());
    if (variablesTableShown()) return showArrangedTexts(ui->variablesTableWidget, variables, 3);
    bool changed = false;
    for (int column = 0; column < qMin(3, hiddenVariablesLists.size()); ++column) {
        QStringList& texts = hiddenVariablesLists[column];
        for (int variable = 0; variable < qMin(variables, texts.size()); ++variable) {
            const QString arranged = arrangeText(texts.at(variable));
            if (arranged == texts.at(variable)) continue;
            texts[variable] = arranged;
            changed = true;
        }
    }
    return changed;
}

QDomDocument DataSetWidget::variablesToXML() const
{
    QDomDocument document;
    const unsigned variables = getVariablesNumber();
    QDomElement variablesElement = appendCountedSection(document, Tag::variables, Tag::variablesNumber, variables);

    for (unsigned i = 0; i < variables; ++i) {
        if (i % 256 == 0) LoadProgress::advance(i, variables);
        const int variable = static_cast<int>(i);
        QDomElement item = createIndexedItem(document, i + 1);
        appendTextElement(document, item, Tag::name, arrangeText(variableText(variable, 0)));
        appendTextElement(document, item, Tag::units, arrangeText(variableText(variable, 1)));
        appendTextElement(document, item, Tag::description, arrangeText(variableText(variable, 2)));
        appendTextElement(document, item, Tag::use, variableUse(variable));
        variablesElement.appendChild(item);
    }
    return document;
}

QStringList DataSetWidget::instanceUsesToWrite() const
{
    const unsigned instances = getInstancesNumber();
    QStringList uses;
    if (instances > maximumShownInstancesNumber) {
        uses = hiddenInstancesUses;
    } else {
        for (int l = 0; l < static_cast<int>(instances); ++l) {
            const QComboBox* comboBox = instanceUseComboBox(l);
            uses << (comboBox ? comboBox->currentText() : QString());
        }
    }
    return uses;
}

namespace {

// The spelling the tree writer gives a Use element holding this text.
QString speltUse(const QString& use)
{
    QDomDocument document;
    QDomElement holder = document.createElement(Tag::item);
    document.appendChild(holder);
    appendTextElement(document, holder, Tag::use, use);
    QString text;
    QTextStream stream(&text);
    holder.firstChild().save(stream, -1);
    stream.flush();
    return text;
}

}

// Written as text, a block of items at a time: a tree of a million items
// costs gigabytes and seconds, and the whole file as one text a second copy of
// it. Each distinct use is spelt once by the tree writer, so the bytes are the
// ones the tree would give.
bool DataSetWidget::writeWithInstanceItems(QIODevice& device, const QString& documentText,
                                           const std::function<bool()>& stopRequested) const
{
    const QString numberEnd = "</" + Tag::instancesNumber + ">\n";
    const int at = documentText.indexOf(numberEnd);
    if (at < 0) return writeUtf8(device, QStringRef(&documentText));
    const int lineStart = documentText.lastIndexOf(QLatin1Char('\n'), at) + 1;
    int depth = 0;
    while (documentText.at(lineStart + depth) == QLatin1Char(' ')) ++depth;
    const QString itemIndent(depth, QLatin1Char(' '));
    const QString useIndent(depth + 1, QLatin1Char(' '));
    const QString itemStart = itemIndent + "<" + Tag::item + " " + Tag::index + "=\"";
    const QString itemEnd = itemIndent + "</" + Tag::item + ">\n";
    const int insertion = at + numberEnd.size();
    if (!writeUtf8(device, documentText.leftRef(insertion))) return false;

    QHash<QString, QString> spelt;
    const QStringList uses = instanceUsesToWrite();
    const int blockSize = 1 << 20;
    QString block;
    block.reserve(blockSize + 4096);
    for (int l = 0; l < uses.size(); ++l) {
        const QString& use = uses.at(l);
        auto known = spelt.constFind(use);
        if (known == spelt.constEnd()) known = spelt.insert(use, speltUse(use));
        block += itemStart;
        block += QString::number(l + 1);
        block += QLatin1String("\">\n");
        block += useIndent;
        block += known.value();
        block += QLatin1Char('\n');
        block += itemEnd;
        if (block.size() >= blockSize || l + 1 == uses.size()) {
            if (!writeUtf8(device, QStringRef(&block))) return false;
            if (stopRequested && stopRequested()) return false;
            block.truncate(0);
            LoadProgress::advance(l + 1, uses.size());
        }
    }
    return writeUtf8(device, documentText.midRef(insertion));
}

// The first instance use XML cannot hold, named as the tree's check names it.
XmlText::Fault DataSetWidget::instanceUsesFault() const
{
    XmlText::Fault fault;
    QHash<QString, int> checked;
    const QStringList uses = instanceUsesToWrite();
    for (int l = 0; l < uses.size(); ++l) {
        if (l % 65536 == 0) LoadProgress::advance(l, uses.size());
        const QString& use = uses.at(l);
        auto known = checked.constFind(use);
        if (known == checked.constEnd()) known = checked.insert(use, XmlText::firstForbiddenCharacter(use));
        if (known.value() < 0) continue;
        fault.field = Tag::dataSet + "/" + Tag::instances + "/" + Tag::item + " " + QString::number(l + 1) + "/" + Tag::use;
        fault.character = XmlText::characterCode(use, known.value());
        break;
    }
    return fault;
}

QDomDocument DataSetWidget::instancesToXML(bool withItems) const
{
    QDomDocument document;
    const unsigned instances = getInstancesNumber();
    QDomElement instancesElement = appendCountedSection(document, Tag::instances, Tag::instancesNumber, instances);
    if (!withItems) return document;

    const QStringList uses = instanceUsesToWrite();
    for (int l = 0; l < uses.size(); ++l) {
        QDomElement item = createIndexedItem(document, static_cast<unsigned>(l + 1));
        appendTextElement(document, item, Tag::use, uses.at(l));
        instancesElement.appendChild(item);
    }
    return document;
}

void DataSetWidget::fromXML(const QDomNode& document, const StreamedInstanceUses* streamed)
{
    const QDomElement dataSet = document.firstChildElement(Tag::dataSet);
    if (dataSet.isNull()) {
        throw std::logic_error("Error: void DataSetWidget::fromXML(const QDomDocument&)\nDataSet element is NULL");
    }
    const QDomElement dataFileName = dataSet.firstChildElement(Tag::dataFileName);
    if (dataFileName.isNull()) {
        throw std::logic_error("Error: void DataSetWidget::fromXML(const QDomDocument&)\nDataFileName element is null");
    }
    const QString name = dataFileName.text();
    if (name.isEmpty()) {
        return;
    }

    setDataFile(name);

    // Both stored parts are checked against the loaded file before either is applied.
    const QDomElement variablesElement = dataSet.firstChildElement(Tag::variables);
    const QDomElement instancesElement = dataSet.firstChildElement(Tag::instances);
    StoredVariables variables;
    StoredInstances instances;
    if (!variablesElement.isNull()) {
        variables = readVariables(dataSet);
    }
    if (!instancesElement.isNull()) {
        instances = readInstances(dataSet, streamed);
    }
    if (!variablesElement.isNull()) {
        // The load has just built the defaults.
        applyVariables(variables, true);
    }
    if (!instancesElement.isNull()) {
        applyInstances(instances);
    }
}

QString DataSetWidget::storedDataFileName(const QDomNode& document)
{
    return document.firstChildElement(Tag::dataSet).firstChildElement(Tag::dataFileName).text();
}

void DataSetWidget::variablesFromXML(const QDomNode& document)
{
    applyVariables(readVariables(document), false);
}

void DataSetWidget::instancesFromXML(const QDomNode& document)
{
    applyInstances(readInstances(document));
}

QDomElement DataSetWidget::storedNumberElement(const QDomNode& document, const QString& sectionTag,
                                               const QString& numberTag, const QString& reader) const
{
    const QDomElement section = document.firstChildElement(sectionTag);
    if (section.isNull()) {
        throw std::logic_error((reader + "Missing tag '" + sectionTag + "' ").toStdString());
    }
    const QDomElement numberElement = section.firstChildElement(numberTag);
    if (numberElement.isNull()) {
        throw std::logic_error((reader + "Missing tag '" + numberTag + "' ").toStdString());
    }
    return numberElement;
}

namespace {

// A count that is no whole number would read as 0 and drop every stored item.
unsigned storedCount(const QDomElement& numberElement, const QString& reader)
{
    qint64 value = 0;
    const QString reason = PointDecimalValidator::storedWholeRefusal(
        numberElement.text(), numberElement.tagName(), 0, std::numeric_limits<unsigned>::max(), &value);
    if (!reason.isEmpty()) {
        throw std::logic_error((reader + reason).toStdString());
    }
    return static_cast<unsigned>(value);
}

} // namespace

// Rows are addressed by the stored count: it must fit the loaded file.
void DataSetWidget::checkStoredNumber(unsigned stored, unsigned available, unsigned shownMaximum,
                                      const QString& reader, const QString& kind) const
{
    if (stored > available || (stored > shownMaximum) != (available > shownMaximum)) {
        throwError(reader + "Number of " + kind + " (" + QString::number(stored)
                   + ") does not match the data file (" + QString::number(available) + ").");
    }
}

DataSetWidget::StoredVariables DataSetWidget::readVariables(const QDomNode& document) const
{
    const QDomElement numberElement = storedNumberElement(document, Tag::variables, Tag::variablesNumber,
                                                          variablesReader);

    StoredVariables stored;
    stored.number = storedCount(numberElement, variablesReader);

    checkMatrix(dataMatrix);

    checkStoredNumber(stored.number, static_cast<unsigned>(dataMatrix.first().size()), maximumShownVariablesNumber,
                      variablesReader, QStringLiteral("variables"));

    QDomElement item = numberElement.nextSiblingElement(Tag::item);
    for (unsigned i = 0; i < stored.number; ++i) {
        if (item.isNull()) {
            throw std::logic_error((variablesReader + "Missing tag 'Item' with index " + QString::number(i + 1) + ".").toStdString());
        }
        for (const QString& tag : {Tag::name, Tag::units, Tag::description, Tag::use}) {
            if (item.firstChildElement(tag).isNull()) {
                throw std::logic_error((variablesReader + "Missing tag '" + tag + "' ").toStdString());
            }
        }
        stored.names << item.firstChildElement(Tag::name).text();
        stored.units << item.firstChildElement(Tag::units).text();
        stored.descriptions << item.firstChildElement(Tag::description).text();
        stored.uses << item.firstChildElement(Tag::use).text();
        item = item.nextSiblingElement(Tag::item);
    }
    return stored;
}

void DataSetWidget::streamInstanceUses(BoundedXml::Options& options, StreamedInstanceUses& target)
{
    options.streamedPath = QStringList{Tag::dataSet, Tag::instances};
    // What the tree reader would take: the first InstancesNumber, the Items
    // after it, the whole text of each Item's first Use.
    options.streamedToken = [&target](const QXmlStreamReader& reader, int depth, QDomElement& element) {
        if (target.element.isNull()) target.element = element;
        if (element != target.element) return;
        switch (reader.tokenType()) {
        case QXmlStreamReader::StartElement:
            if (depth == 1 && target.number.isNull() && reader.name() == Tag::instancesNumber) {
                target.number = element.ownerDocument().createElement(Tag::instancesNumber);
                element.appendChild(target.number);
                target.inNumber = true;
            } else if (depth == 1 && !target.number.isNull() && reader.name() == Tag::item) {
                target.uses.append(QString());
                target.inItem = true;
                target.useRead = false;
            } else if (depth == 2 && target.inItem && !target.useRead && reader.name() == Tag::use) {
                target.uses.last() = QStringLiteral("");
                target.inUse = true;
            }
            break;
        case QXmlStreamReader::Characters:
            if (target.inNumber) {
                target.numberText += reader.text();
            } else if (target.inUse) {
                QString& use = target.uses.last();
                // Shared texts: a million copies of "Training" cost more than the file.
                const QStringRef text = reader.text();
                const auto known = use.isEmpty() ? std::find(instanceUses.cbegin(), instanceUses.cend(), text)
                                                 : instanceUses.cend();
                if (known != instanceUses.cend()) {
                    use = *known;
                } else {
                    use += text;
                }
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 1 && target.inNumber) {
                if (!target.numberText.isEmpty())
                    target.number.appendChild(element.ownerDocument().createTextNode(target.numberText));
                target.inNumber = false;
            } else if (depth == 1) {
                target.inItem = false;
            } else if (depth == 2 && target.inUse) {
                target.inUse = false;
                target.useRead = true;
                // A text the reader handed over in pieces.
                const int known = instanceUses.indexOf(target.uses.last());
                if (known >= 0) target.uses.last() = instanceUses.at(known);
            }
            break;
        default:
            break;
        }
    };
}

StreamedInstanceUses DataSetWidget::shownInstanceUses(const QDomDocument& projectDocument) const
{
    StreamedInstanceUses shown;
    shown.element = projectDocument.documentElement().firstChildElement(Tag::dataSet).firstChildElement(Tag::instances);
    shown.number = shown.element.firstChildElement(Tag::instancesNumber);
    shown.uses = instanceUsesToWrite();
    return shown;
}

DataSetWidget::StoredInstances DataSetWidget::readInstances(const QDomNode& document,
                                                            const StreamedInstanceUses* streamed) const
{
    const QDomElement numberElement = storedNumberElement(document, Tag::instances, Tag::instancesNumber,
                                                          instancesReader);

    StoredInstances stored;
    stored.number = storedCount(numberElement, instancesReader);

    checkStoredNumber(stored.number, static_cast<unsigned>(dataMatrix.size()), maximumShownInstancesNumber,
                      instancesReader, QStringLiteral("instances"));

    if (streamed && numberElement.parentNode() == streamed->element) {
        for (unsigned i = 0; i < stored.number; ++i) {
            if (i >= static_cast<unsigned>(streamed->uses.size()))
                throw std::logic_error((missingInstanceItem + QString::number(i + 1) + ".").toStdString());
            if (streamed->uses.at(static_cast<int>(i)).isNull()) throw std::logic_error(missingInstanceUse.toStdString());
        }
        stored.uses = streamed->uses.mid(0, static_cast<int>(stored.number));
        return stored;
    }

    QDomElement item = numberElement.nextSiblingElement(Tag::item);
    for (unsigned i = 0; i < stored.number; ++i) {
        if (item.isNull()) {
            throw std::logic_error((missingInstanceItem + QString::number(i + 1) + ".").toStdString());
        }
        const QDomElement use = item.firstChildElement(Tag::use);
        if (use.isNull()) {
            throw std::logic_error(missingInstanceUse.toStdString());
        }
        stored.uses << use.text();
        item = item.nextSiblingElement(Tag::item);
    }
    return stored;
}

void DataSetWidget::applyVariables(const StoredVariables& stored, bool defaultsShown)
{
    if (!defaultsShown) {
        setVariablesSection();
    }

    QTableWidget* table = ui->variablesTableWidget;
    const QSignalBlocker blocker(table);
    const int count = static_cast<int>(stored.number);
    bool usesChanged = false;

    if (!variablesTableShown()) {
        for (int i = 0; i < count; ++i) {
            hiddenVariablesLists[0][i] = stored.names.at(i);
            hiddenVariablesLists[1][i] = stored.units.at(i);
            hiddenVariablesLists[2][i] = stored.descriptions.at(i);
            if (variableUses.contains(stored.uses.at(i)) && hiddenVariablesLists[3][i] != stored.uses.at(i)) {
                hiddenVariablesLists[3][i] = stored.uses.at(i);
                usesChanged = true;
            }
        }
        const QStringList& uses = hiddenVariablesLists.at(3);
        setVariablesCounts(static_cast<unsigned>(uses.count(inputUse)), static_cast<unsigned>(uses.count(targetUse)),
                           static_cast<unsigned>(uses.count(unusedVariableUse)));
    } else {
        const Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        for (int i = 0; i < count; ++i) {
            table->setItem(i, 0, textItem(stored.names.at(i), alignment));
            table->setItem(i, 1, textItem(stored.units.at(i), alignment));
            table->setItem(i, 2, textItem(stored.descriptions.at(i), alignment));
            QComboBox* comboBox = variableUseComboBox(i);
            const int index = comboBox->findText(stored.uses.at(i));
            if (index >= 0 && index != comboBox->currentIndex()) {
                // One update of the neural network page at the end, not one per variable.
                const QSignalBlocker comboBoxBlocker(comboBox);
                comboBox->setCurrentIndex(index);
                usesChanged = true;
            }
        }
        setVariablesCounts(countInputVariables(), countTargetVariables(), countUnusedVariables());
    }

    if (usesChanged) {
        setDefaultInteraction();
        updateNeuralNetwork();
        if (getTargetVariablesNumber() > 1 && project && project->getTaskManagerWidget()) {
            project->getTaskManagerWidget()->hideBinaryClassificationTests();
        }
    }
}

void DataSetWidget::applyInstances(const StoredInstances& stored)
{
    const int count = static_cast<int>(stored.number);
    bool usesChanged = false;
    QStringList uses;

    if (!instancesTableShown()) {
        QTableWidget* table = ui->instancesTableWidget;
        showTableInformation(table, "The number of instances is greater than "
                                        + QString::number(maximumShownInstancesNumber)
                                        + ". The instances use table will not be shown.", true);
        for (int i = 0; i < count; ++i) {
            if (instanceUses.contains(stored.uses.at(i))) {
                hiddenInstancesUses[i] = stored.uses.at(i);
            }
        }
        uses = hiddenInstancesUses;
    } else {
        const int instances = static_cast<int>(getInstancesNumber());
        for (int i = 0; i < instances; ++i) {
            QComboBox* comboBox = instanceUseComboBox(i);
            if (!comboBox) {
                continue;
            }
            if (i < count) {
                const int index = comboBox->findText(stored.uses.at(i));
                if (index >= 0 && index != comboBox->currentIndex()) {
                    const QSignalBlocker comboBoxBlocker(comboBox);
                    comboBox->setCurrentIndex(index);
                    usesChanged = true;
                }
            }
            uses << comboBox->currentText();
        }
    }

    // Counted from what the page now holds, so the counts add up to the instances.
    setInstancesCounts(uses);

    if (usesChanged) {
        setDefaultInteraction();
        if (project && project->getTrainingStrategyWidget()) {
            project->getTrainingStrategyWidget()->checkGeneralizationInstancesWarning();
        }
    }
}
