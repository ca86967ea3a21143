/*
 * Runs the data set page. It reads a data file into dataMatrix, derives per-column statistics, and
 * lays out a preview, a variables table and an instances table. It then hands a default network to
 * the neural network page. A load checks and prepares everything first and only then swaps the
 * matrix in, filling the sections in the order that later steps read them. When there are more
 * variables than maximumShownVariablesNumber, hiddenVariablesLists holds them instead of table
 * rows, and variableUse and variableText pick the matching source. The line edits for counts serve
 * as the page's record, and failures go through throwError, which reports the failure and then
 * throws std::logic_error.
 */
#include "DataSetWidget.h"
#include "ui_DataSetWidget.h"

#include "FileDoor.h"

#include "BoundedXml.h"

#include "DataFileReader.h"
#include "DataPreviewTable.h"
#include "Helpers.h"
#include "InstancesUseTable.h"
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
#include "VariablesStatistics.h"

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

namespace Tag = DataSetTag;

const QString inputUse = QStringLiteral("Input");
const QString targetUse = QStringLiteral("Target");
const QString unusedVariableUse = QStringLiteral("Unused");
const QStringList variableUses{inputUse, targetUse, unusedVariableUse};

unsigned fieldNumber(const QLineEdit* field)
{
    // toUInt returns 0 for empty or non-numeric text, so a blank count field reads as zero.
    return field->text().toUInt(nullptr, 10);
}

} // namespace

DataSetWidget::DataSetWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::DataSetWidget)
{
    ui->setupUi(this);

    // Above these counts the variables table and the instances table give way to hidden lists; the
    // instances limit is also handed to InstancesUseTable.
    maximumShownVariablesNumber = 1000;
    maximumShownInstancesNumber = 1000;
    instancesTable = new InstancesUseTable(this, ui->instancesTableWidget,
                                           {ui->instancesNumberLineEdit, ui->trainingInstancesLineEdit,
                                            ui->generalizationInstancesLineEdit, ui->testingInstancesLineEdit,
                                            ui->unusedInstancesLineEdit},
                                           maximumShownInstancesNumber);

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
    // Editing a name, unit or description sends the new texts to the network page through
    // setVariablesInformationInteraction.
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
const QStringList& DataSetWidget::getHiddenInstancesUses() const { return instancesTable->hidden(); }

// Errors

OutputWidget* DataSetWidget::outputWidget() const
{
    // A page without a project or main window has no output, so throwError then only throws.
    if (project && project->getMainWindow()) {
        return project->getMainWindow()->getOutputWidget();
    }
    return nullptr;
}

void DataSetWidget::throwError(const QString& message) const
{
    // project is not null here, because outputWidget returns an output only when there is a
    // project.
    if (OutputWidget* output = outputWidget()) {
        output->writeErrorMessageException(message, project->getDataSetWidget());
    }
    // The throw is unconditional, so callers never continue past a failed check.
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
    // Only the first three columns of the shown table are blanked, and the hidden lists are left
    // alone. Rows are bounded by the table's row count as well as by the count field.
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
    // Data file names are kept relative to the project's location.
    return SystemPath::relative(project->getLocation().path(), path);
}

QString DataSetWidget::getApplicationRelativeFilePath(const QString& name) const
{
    // The name is resolved against the project location and then expressed relative to the
    // application directory; setDataFile joins it back onto that directory.
    const QString joined = project->getLocation().filePath(name);
    return SystemPath::relative(QCoreApplication::applicationDirPath(), joined);
}

// The mouse wheel never changes a use.
bool DataSetWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Every other event passes through unfiltered.
    if (event->type() != QEvent::Wheel) {
        return false;
    }
    // Use combo boxes exist only while the variables table is shown, so the rows are searched only
    // then.
    if (getVariablesNumber() <= maximumShownVariablesNumber) {
        const QTableWidget* table = ui->variablesTableWidget;
        const int rows = qMin(static_cast<int>(getVariablesNumber()), table->rowCount());
        for (int row = 0; row < rows; ++row) {
            if (table->cellWidget(row, 3) == watched) {
                // Returning true swallows the wheel event for a variable's use box; the instances
                // table answers for its own boxes.
                return true;
            }
        }
    }
    return instancesTable->isUseBox(watched);
}

// Loading

void DataSetWidget::browseDataFile()
{
    const QString fileName = QFileDialog::getOpenFileName(
        this, "Open data file", project->getLocation().absolutePath(),
        "All files (*);;Text files (*.txt);;Data files (*.dat)");
    // An empty name means the dialog was cancelled.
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
    // A missing file is reported by its own output call and thrown directly, so the message is not
    // written twice through throwError.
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
    // Passing the network's limit makes the reader give up on a line as soon as it holds more
    // values than the default network can take.
    const size_t variablesLimit = defaultNetworkVariablesLimit();
    const DataFileReader::Failure failure = DataFileReader::read(file, matrix, variablesLimit);

    // VariablesLimit names the network's limit only when that limit is tighter than the reader's
    // own maximum; otherwise the generic failure text below reports it.
    if (failure == DataFileReader::VariablesLimit && variablesLimit < DataFileReader::maximumVariablesNumber) {
        throwError("Error: Data file " + name + " has more than " + QString::number(variablesLimit)
                   + " variables: their default network is above the limit of "
                   + QString::number(project->getNeuralNetworkWidget()->getParametersNumberLimit())
                   + " parameters.");
    }
    if (failure != DataFileReader::NoFailure) throwError(DataFileReader::failureText(failure, name));

    // This requires at least two instances and two variables before anything is prepared from the
    // matrix.
    checkMatrix(matrix);

    // What draws random numbers and what can run out of memory comes before
    // the page changes, in the order the draws were always made: the
    // instances' uses, then the default network (every variable an input but
    // the last, the target).
    const QStringList shuffledUses = InstancesUseTable::shuffledDefaultUses(matrix.size());
    // Every column but the last is an input, and the last is the single target: 5 columns give 4
    // inputs and 1 output.
    const auto network = drawDefaultNetwork(static_cast<unsigned>(matrix.first().size() - 1), 1);

    // After the swap, matrix holds the previous data, and assigning an empty matrix releases it.
    dataMatrix.swap(matrix);
    matrix = QVector< QVector<double> >();

    // The name changes only after every check and allocation above has passed.
    ui->dataFileNameLineEdit->setText(name);

    // The order matters. Statistics come first because updateNeuralNetwork reads them, and the
    // variables section writes the count fields that variablesTableShown and the network's inputs
    // and targets depend on.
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
    // A binary search for the most variables whose default network stays within the network page's
    // parameter limit. Tasks other than regression and pattern recognition draw no network, so
    // they keep the reader's maximum.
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
    // When the reader's maximum already fits, no search is needed.
    if (fits(largest)) return largest;
    // The default network grows with the variables: the largest that fits lies in [smallest, largest).
    size_t smallest = 1;
    // smallest is treated as fitting and largest as not fitting, and the loop halves the gap. For
    // example, if up to 37 variables fit and the start is 1 to 100: 50 fails, then 25 fits, 37
    // fits, 43 fails, 40 fails and 38 fails, which leaves smallest at 37.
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
    // The checks run in this order: no instances, one instance, an empty first row, then one
    // variable. Only the first row's width is examined.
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

void DataSetWidget::calculateVariablesStatistics()
{
    // checkData throws on an unusable matrix before the statistics are computed.
    checkData();

    const VariablesStatistics statistics = VariablesStatistics::calculate(dataMatrix);
    minimums = statistics.minimums;
    maximums = statistics.maximums;
    means = statistics.means;
    standardDeviations = statistics.standardDeviations;
}

void DataSetWidget::setPreviewSection()
{
    checkData();
    DataPreviewTable::show(ui->filePreviewTableWidget, dataMatrix);
}

// Variables table

bool DataSetWidget::variablesTableShown() const
{
    // This relies on the variables count field that setVariablesSection writes.
    return getVariablesNumber() <= maximumShownVariablesNumber;
}

void DataSetWidget::setVariablesSection()
{
    checkData();

    const int variables = dataMatrix.first().size();
    QTableWidget* table = ui->variablesTableWidget;
    // Blocking the table's signals keeps the item changes below from triggering the interaction
    // slots.
    const QSignalBlocker blocker(table);

    ui->variablesNumberLineEdit->setText(QString::number(variables));
    hiddenVariablesLists.clear();
    // The defaults are all but the last variable as inputs and the last as the target: 5 variables
    // give counts of 4, 1 and 0.
    setVariablesCounts(static_cast<unsigned>(variables - 1), 1, 0);

    const QVector<QComboBox*> kept = reusableCellWidgets<QComboBox>(table, variables, variables, 4,
                                                      [](int i) { return QPoint(3, i); });
    // When no existing use boxes come back for reuse, every cell widget and row is removed so the
    // table is rebuilt from nothing.
    if (kept.isEmpty()) {
        removeCellWidgets(table);
        table->setRowCount(0);
        table->clear();
    }

    // Above the limit, the table only shows the information line. The defaults go into
    // hiddenVariablesLists in the order names, units, descriptions and uses, so a list's index
    // equals the table column that variableText and variableUse read.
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
        table->setItem(i, 0, createTextItem("variable_" + number, alignment));
        table->setItem(i, 1, createTextItem("unit_" + number, alignment));
        table->setItem(i, 2, createTextItem("description_" + number, alignment));

        if (!kept.isEmpty()) {
            // A kept box has its default use reset with its signals blocked, so no network update
            // fires per row, and it is not recreated.
            const QSignalBlocker boxBlocker(kept.at(i));
            kept.at(i)->setCurrentIndex(i == variables - 1 ? 1 : 0);
            continue;
        }
        LoadProgress::advance(i, variables);
        auto* comboBox = new QComboBox(table->viewport());
        comboBox->addItems(variableUses);
        // The filter lets eventFilter swallow wheel events on this box.
        comboBox->installEventFilter(this);
        comboBox->setFixedHeight(20);
        // Index 1 is Target and index 0 is Input in variableUses. The index is set before the
        // connect, so creating the box triggers no interaction.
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

unsigned DataSetWidget::countVariables(const QString& use) const
{
    // Only shown combo boxes are counted. With the table hidden every row gives a null box and the
    // count is 0, which is why the hidden path in applyVariables counts its use list instead.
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

    // The counts are refreshed before the network is drawn, because drawDefaultNetwork reads its
    // inputs and targets from these fields.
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

    // More than one target hides the binary classification tests.
    if (getTargetVariablesNumber() > 1 && project && project->getTaskManagerWidget()) {
        project->getTaskManagerWidget()->hideBinaryClassificationTests();
    }
}

// Instances table

void DataSetWidget::setInstancesSection(const QStringList& shuffledUses)
{
    checkData();
    instancesTable->setSection(shuffledUses, dataMatrix);
}

void DataSetWidget::setInstancesInteraction()
{
    setDefaultInteraction();

    // The counts are taken from the uses shown in the instances table.
    instancesTable->setCounts(instancesTable->shownUses());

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
    // QList::value returns an empty string for a missing list or index.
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
    // The result is pre-sized to number and filled with the first matching variables in order; any
    // slots left unfilled stay 0. For uses Input, Target, Input, Unused and number 2, the result
    // is {0, 2}.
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
    // Rows 0 to 3 hold the minimums, maximums, means and standard deviations of the given
    // variables, and value gives 0 for an index out of range.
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
    // No network page, or a task other than regression or pattern recognition, gives no network,
    // and updateNeuralNetwork then changes nothing.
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
    // project is set here, since drawDefaultNetwork returns a network only when there is a
    // project.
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
        // Pattern recognition uses no probabilistic layer for a single output and Softmax for
        // several.
        neuralNetworkWidget->setProbabilisticSection(outputsNumber == 1 ? "NoProbabilistic" : "Softmax");
    }

    // This records the uses that the network page now reflects, for setVariablesUseInteraction to
    // restore on a failed allocation; a row without a box records -1. It is skipped whenever no
    // network was applied.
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
    // Only the inputs' and outputs' texts change here, so no network is redrawn.
    project->getNeuralNetworkWidget()->setInputsSection(inputsNumber, inputsInformation);
    project->getNeuralNetworkWidget()->newOutputsNumber(outputsNumber, targetsInformation);
}

// The DataSet element

QDomDocument DataSetWidget::toXML(bool withInstanceItems) const
{
    return DataSetXml::toXML(ui->dataFileNameLineEdit->text(), variablesToXML(), instancesToXML(withInstanceItems));
}

bool DataSetWidget::showSavedTexts()
{
    const int variables = static_cast<int>(getVariablesNumber());
    // For a shown table the first three columns are arranged by the helper. For a hidden one, each
    // text in the three text lists is replaced by its arrangeText result, and the function returns
    // true if any text changed.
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
    return DataSetXml::variablesToXML(
        getVariablesNumber(), [this](int variable, int column) { return variableText(variable, column); },
        [this](int variable) { return variableUse(variable); });
}

bool DataSetWidget::writeWithInstanceItems(QIODevice& device, const QString& documentText,
                                           const std::function<bool()>& stopRequested) const
{
    return DataSetXml::writeWithInstanceItems(device, documentText, instancesTable->usesToWrite(), stopRequested);
}

XmlText::Fault DataSetWidget::instanceUsesFault() const
{
    return DataSetXml::instanceUsesFault(instancesTable->usesToWrite());
}

QDomDocument DataSetWidget::instancesToXML(bool withItems) const
{
    // Without items the use list is left empty.
    return DataSetXml::instancesToXML(getInstancesNumber(), withItems ? instancesTable->usesToWrite() : QStringList(), withItems);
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
    // An empty stored name leaves the page untouched.
    if (name.isEmpty()) {
        return;
    }

    // Loading the file first builds the default uses and texts that the stored values then
    // overwrite.
    setDataFile(name);

    // Both stored parts are checked against the loaded file before either is applied.
    const QDomElement variablesElement = dataSet.firstChildElement(Tag::variables);
    const QDomElement instancesElement = dataSet.firstChildElement(Tag::instances);
    DataSetXml::StoredVariables variables;
    DataSetXml::StoredInstances instances;
    if (!variablesElement.isNull()) {
        // Both parts are read, and so checked, before either is applied, so a mismatch in the
        // instances throws before the variables change.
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
    return DataSetXml::storedDataFileName(document);
}

void DataSetWidget::variablesFromXML(const QDomNode& document)
{
    applyVariables(readVariables(document), false);
}

void DataSetWidget::instancesFromXML(const QDomNode& document)
{
    applyInstances(readInstances(document));
}

// Rows are addressed by the stored count: it must fit the loaded file.
void DataSetWidget::checkStoredNumber(unsigned stored, unsigned available, unsigned shownMaximum,
                                      const QString& reader, const QString& kind) const
{
    // The stored count may be at most the file's count, and both must lie on the same side of the
    // shown maximum, because shown and hidden data are stored differently. With a maximum of 1000
    // and a file of 1500 variables, a stored 1200 passes but a stored 900 throws.
    if (stored > available || (stored > shownMaximum) != (available > shownMaximum)) {
        throwError(reader + "Number of " + kind + " (" + QString::number(stored)
                   + ") does not match the data file (" + QString::number(available) + ").");
    }
}

DataSetXml::StoredVariables DataSetWidget::readVariables(const QDomNode& document) const
{
    return DataSetXml::readVariables(document, [this](unsigned stored, const QString& reader) {
        // checkMatrix comes first because dataMatrix.first() needs a non-empty matrix.
        checkMatrix(dataMatrix);

        checkStoredNumber(stored, static_cast<unsigned>(dataMatrix.first().size()), maximumShownVariablesNumber,
                          reader, QStringLiteral("variables"));
    });
}

void DataSetWidget::streamInstanceUses(BoundedXml::Options& options, StreamedInstanceUses& target)
{
    DataSetXml::streamInstanceUses(options, target);
}

StreamedInstanceUses DataSetWidget::shownInstanceUses(const QDomDocument& projectDocument) const
{
    return DataSetXml::shownInstanceUses(projectDocument, instancesTable->usesToWrite());
}

DataSetXml::StoredInstances DataSetWidget::readInstances(const QDomNode& document,
                                                         const StreamedInstanceUses* streamed) const
{
    return DataSetXml::readInstances(document, streamed, [this](unsigned stored, const QString& reader) {
        checkStoredNumber(stored, static_cast<unsigned>(dataMatrix.size()), maximumShownInstancesNumber,
                          reader, QStringLiteral("instances"));
    });
}

void DataSetWidget::applyVariables(const DataSetXml::StoredVariables& stored, bool defaultsShown)
{
    if (!defaultsShown) {
        // Unless a load has just built them, the default rows or lists are rebuilt so the stored
        // values have somewhere to go.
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
            // A hidden use is taken only when it is one of the three known uses and differs from
            // the current one.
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
            table->setItem(i, 0, createTextItem(stored.names.at(i), alignment));
            table->setItem(i, 1, createTextItem(stored.units.at(i), alignment));
            table->setItem(i, 2, createTextItem(stored.descriptions.at(i), alignment));
            QComboBox* comboBox = variableUseComboBox(i);
            // A stored use the box does not list gives -1 and leaves the box unchanged.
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

    // Changed uses lead to one network update and, with several targets, hide the binary
    // classification tests, as a change made by hand does.
    if (usesChanged) {
        setDefaultInteraction();
        updateNeuralNetwork();
        if (getTargetVariablesNumber() > 1 && project && project->getTaskManagerWidget()) {
            project->getTaskManagerWidget()->hideBinaryClassificationTests();
        }
    }
}

void DataSetWidget::applyInstances(const DataSetXml::StoredInstances& stored)
{
    // apply reports whether any instance's use changed, and only such a change marks the project
    // unsaved.
    const bool usesChanged = instancesTable->apply(stored);

    if (usesChanged) {
        setDefaultInteraction();
        if (project && project->getTrainingStrategyWidget()) {
            project->getTrainingStrategyWidget()->checkGeneralizationInstancesWarning();
        }
    }
}
