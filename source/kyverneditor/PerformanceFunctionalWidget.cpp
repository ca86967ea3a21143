/*
 * Holds the choice of the objective and regularization terms and their two parameters, writes them
 * as a PerformanceFunctional element and reads them back, and checks them before a task runs. Each
 * list row, the stacked page at the same index and the name at that position in the name arrays
 * stand for the same term, so the page index alone says which term is chosen. Edits and page
 * changes mark the project unsaved. Any page change re-checks the choice against the
 * Levenberg-Marquardt training algorithm. The task checks report through the output panel and end
 * in std::logic_error. Several of them read the project without testing it, so setProject comes
 * before them.
 */
#include "PerformanceFunctionalWidget.h"
#include "ui_PerformanceFunctionalWidget.h"

#include "DataSetWidget.h"
#include "MainWindow.h"
#include "OpenEdits.h"
#include "OutputWidget.h"
#include "PointDecimalValidator.h"
#include "RealField.h"
#include "Project.h"
#include "TrainingStrategyWidget.h"


#include <cmath>
#include <stdexcept>

namespace {

// Term names in list-row order; the engine reads them from the project file.
const char* const objectiveNames[] = {
    "NO_OBJECTIVE",
    "SUM_SQUARED_ERROR_OBJECTIVE",
    "MEAN_SQUARED_ERROR_OBJECTIVE",
    "ROOT_MEAN_SQUARED_ERROR_OBJECTIVE",
    "NORMALIZED_SQUARED_ERROR_OBJECTIVE",
    "MINKOWSKI_ERROR_OBJECTIVE",
};
// Regularization names in list-row order. As with the objectives, the index of a name is the index
// of its list row and stacked page.
const char* const regularizationNames[] = {
    "NO_REGULARIZATION",
    "NEURAL_PARAMETERS_NORM_REGULARIZATION",
};

// The counts must equal the array lengths: the getters compare the page index against them before
// indexing the arrays. Each row constant is the position of its name, for example
// objectiveNames[5] is the Minkowski error term and regularizationNames[1] is the norm term.
constexpr int objectiveNumber = 6;
constexpr int regularizationNumber = 2;
constexpr int rootMeanSquaredErrorRow = 3;
constexpr int minkowskiErrorRow = 5;
constexpr int neuralParametersNormRow = 1;

// toXML writes these names and fromXML looks for the same ones, so a written element reads back.
const QString performanceFunctionalTag = QStringLiteral("PerformanceFunctional");
const QString objectiveTag = QStringLiteral("Objective");
const QString minkowskiParameterTag = QStringLiteral("MinkowskiParameter");
const QString regularizationTag = QStringLiteral("Regularization");
const QString neuralParametersNormWeightTag = QStringLiteral("NeuralParametersNormWeight");
const QString typeAttribute = QStringLiteral("Type");

// The training strategy page's main page is compared with this name in levenbergMarquardtConflict.
const QString levenbergMarquardtName = QStringLiteral("LEVENBERG_MARQUARDT_ALGORITHM");

// Exact, case-sensitive lookup that returns the name's row, or -1 when it is absent. For example,
// "MEAN_SQUARED_ERROR_OBJECTIVE" gives 2.
int findName(const char* const* names, int count, const QString& name)
{
    for (int row = 0; row < count; ++row) {
        if (name == QLatin1String(names[row])) return row;
    }
    return -1;
}

// Locale-independent; anything that is not a finite number reads as 0, so
// that "nan" cannot slip through the range checks.
double readReal(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// A stored parameter in the file's real form, or the file is refused: "nan",
// "1e999" or "abc" would otherwise reach the engine, or come back as 0.
template <class Refusal>
QString storedReal(const QDomElement& element, const Refusal& refuse)
{
    // refuse is expected to throw, as failRead does. The return is therefore reached only for an
    // accepted value, and the caller gets the value rewritten in the file's form, not the raw
    // element text.
    double value = 0.0;
    const QString reason = PointDecimalValidator::storedRefusal(element.text(), element.tagName(), &value);
    if (!reason.isEmpty()) refuse(reason);
    return RealField::writtenText(value);
}

// The validator is parented to the field and bounds typed values to [bottom, top] with up to 10
// decimals.
void setParameterField(QLineEdit* field, const QString& text, double bottom, double top,
                       const QString& toolTip)
{
    field->setText(text);
    field->setAlignment(Qt::AlignRight);
    // A typed comma stays in view, so that saving can refuse it rather than store 0.
    field->setValidator(new PointDecimalValidator(bottom, top, 10, field));
    field->setToolTip(toolTip);
}

} // namespace

PerformanceFunctionalWidget::PerformanceFunctionalWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::PerformanceFunctionalWidget)
{
    ui->setupUi(this);
    // The defaults are set before the textChanged connections below exist, so filling the fields
    // here does not mark a project unsaved.
    setDefault();

    connect(ui->objectiveListWidget, &QListWidget::currentItemChanged,
            this, &PerformanceFunctionalWidget::setObjectivePage);
    connect(ui->regularizationListWidget, &QListWidget::currentItemChanged,
            this, &PerformanceFunctionalWidget::setRegularizationPage);
    connect(ui->minkowskiParameterLineEdit, &QLineEdit::textChanged,
            this, &PerformanceFunctionalWidget::setDefaultInteraction);
    connect(ui->neuralParametersNormWeightLineEdit, &QLineEdit::textChanged,
            this, &PerformanceFunctionalWidget::setDefaultInteraction);
    RealField::showSavedOnEdit(ui->minkowskiParameterLineEdit);
    RealField::showSavedOnEdit(ui->neuralParametersNormWeightLineEdit);
    // Either stacked page changing re-runs the Levenberg-Marquardt check, so a clashing term is
    // warned about as soon as it is shown.
    connect(ui->objectiveStackedWidget, &QStackedWidget::currentChanged,
            this, &PerformanceFunctionalWidget::checkRootMinkowskiNeuralPagesWarning);
    connect(ui->regularizationStackedWidget, &QStackedWidget::currentChanged,
            this, &PerformanceFunctionalWidget::checkRootMinkowskiNeuralPagesWarning);
}

PerformanceFunctionalWidget::~PerformanceFunctionalWidget()
{
    OpenEdits::drop(this);
    delete ui;
}

void PerformanceFunctionalWidget::setProject(Project* newProject)
{
    project = newProject;
}

QString PerformanceFunctionalWidget::getObjectivePage() const
{
    // The index is -1 when the stacked widget has no pages; that case and any index past the array
    // are thrown on rather than used to index it.
    const int index = ui->objectiveStackedWidget->currentIndex();
    if (index < 0 || index >= objectiveNumber) {
        throw std::logic_error("Error: QString PerformanceFunctionalWidget::getObjectivePage() const method\n"
                               "Unknown objective method");
    }
    return QLatin1String(objectiveNames[index]);
}

QString PerformanceFunctionalWidget::getRegularizationPage() const
{
    const int index = ui->regularizationStackedWidget->currentIndex();
    if (index < 0 || index >= regularizationNumber) {
        throw std::logic_error("Error: QString PerformanceFunctionalWidget::getRegularizationPage() const method\n"
                               "Unknown regularization method");
    }
    return QLatin1String(regularizationNames[index]);
}

double PerformanceFunctionalWidget::getMinkowskiParameter() const
{
    // Text that is not a finite number reads as 0 here.
    return readReal(ui->minkowskiParameterLineEdit->text());
}

double PerformanceFunctionalWidget::getNeuralParametersNormWeight() const
{
    return readReal(ui->neuralParametersNormWeightLineEdit->text());
}

void PerformanceFunctionalWidget::setDefault()
{
    // The ranges given here bound only what can be typed; the task checks test the values again.
    setParameterField(ui->minkowskiParameterLineEdit, "1.5", 1, 2,
                      "The Minkowski parameter must be comprised between 1 and 2.");
    setParameterField(ui->neuralParametersNormWeightLineEdit, "0.001", 0, 1e99,
                      "The neural parameters norm weight must be equal or greater than 0.");
}

void PerformanceFunctionalWidget::clear()
{
    // Only the parameter fields return to their defaults; the selected terms stay as they are.
    setDefault();
    if (project) project->setSaved(false);
}

// Slots

void PerformanceFunctionalWidget::setObjectivePage(QListWidgetItem* current, QListWidgetItem* previous)
{
    // current is null when the list loses its current item, so the page follows the previous one
    // instead.
    QListWidgetItem* item = current ? current : previous;
    ui->objectiveStackedWidget->setCurrentIndex(ui->objectiveListWidget->row(item));
    setDefaultInteraction();
}

void PerformanceFunctionalWidget::setRegularizationPage(QListWidgetItem* current, QListWidgetItem* previous)
{
    QListWidgetItem* item = current ? current : previous;
    ui->regularizationStackedWidget->setCurrentIndex(ui->regularizationListWidget->row(item));
    setDefaultInteraction();
}

void PerformanceFunctionalWidget::setDefaultInteraction()
{
    if (project) project->setSaved(false);
}

// The first clash with the Levenberg-Marquardt algorithm, or an empty text.
QString PerformanceFunctionalWidget::levenbergMarquardtConflict() const
{
    // There is no clash without a project or a training strategy page, or when another algorithm
    // is chosen.
    if (!project || !project->getTrainingStrategyWidget()) return QString();
    if (project->getTrainingStrategyWidget()->getMainPage() != levenbergMarquardtName) return QString();

    const int objective = ui->objectiveStackedWidget->currentIndex();
    const int regularization = ui->regularizationStackedWidget->currentIndex();
    // The checks run in a fixed order and only the first clash is reported. For example, Minkowski
    // error with the norm regularization gives only the Minkowski line.
    if (objective == rootMeanSquaredErrorRow) {
        return "Perform training error: Root-mean squared error objective cannot work with Levenberg-Marquardt algorithm.";
    }
    if (objective == minkowskiErrorRow) {
        return "Perform training error: Minkowski error objective cannot work with Levenberg-Marquardt algorithm.";
    }
    if (regularization == neuralParametersNormRow) {
        return "Perform training error: Neural parameters norm weight regularization cannot work with Levenberg-Marquardt algorithm.";
    }
    return QString();
}

void PerformanceFunctionalWidget::checkRootMinkowskiNeuralPagesWarning()
{
    const QString message = levenbergMarquardtConflict();
    // A non-empty message implies a project, because levenbergMarquardtConflict returns empty
    // without one. Passing this page lets a click on the warning line bring the page forward.
    if (message.isEmpty() || !project->getMainWindow()) return;
    project->getMainWindow()->getOutputWidget()->writeWarningMessage(
        message, project->getPerformanceFunctionalWidget());
}

void PerformanceFunctionalWidget::checkRootMinkowskiNeuralPagesError()
{
    const QString message = levenbergMarquardtConflict();
    // This is the task-time form of the check above: the same clash becomes an error that throws.
    if (!message.isEmpty()) fail(message);
}

// Task checks

void PerformanceFunctionalWidget::fail(const QString& message) const
{
    // writeErrorMessageException writes the error line and throws on its own. The throw below is
    // reached only when no main window is set, so the caller gets std::logic_error either way.
    if (project && project->getMainWindow()) {
        project->getMainWindow()->getOutputWidget()->writeErrorMessageException(
            message, project->getPerformanceFunctionalWidget());
    }
    throw std::logic_error(message.toStdString());
}

void PerformanceFunctionalWidget::checkTrainingInstances(const QString& taskName) const
{
    // The instance counts come from the data set page; project must already be set.
    if (project->getDataSetWidget()->getTrainingInstancesNumber() == 0) {
        fail(taskName + " error: The number of training instances in the data set is zero.");
    }
}

void PerformanceFunctionalWidget::checkGeneralizationInstances(const QString& taskName) const
{
    if (project->getDataSetWidget()->getGeneralizationInstancesNumber() == 0) {
        fail(taskName + " error: The number of generalization instances in the data set is zero.");
    }
}

void PerformanceFunctionalWidget::checkTestingInstances(const QString& taskName) const
{
    if (project->getDataSetWidget()->getTestingInstancesNumber() == 0) {
        fail(taskName + " error: The number of testing instances in the data set is zero.");
    }
}

void PerformanceFunctionalWidget::checkObjectiveRegularization(const QString& taskName) const
{
    // At least one of the two terms must be chosen for a task to run.
    if (getObjectivePage() == QLatin1String("NO_OBJECTIVE")
        && getRegularizationPage() == QLatin1String("NO_REGULARIZATION")) {
        fail(taskName + " error: Neither objective nor regularization terms have been selected.");
    }
}

void PerformanceFunctionalWidget::checkMinkowskiParameter(const QString& taskName) const
{
    const double minkowskiParameter = getMinkowskiParameter();
    // An unreadable field reads as 0 and so fails this range check too.
    if (minkowskiParameter < 1 || minkowskiParameter > 2) {
        fail(taskName + " error: the Minkowski parameter must be comprised between 1 and 2.");
    }
}

void PerformanceFunctionalWidget::checkNeuralParametersNormWeight(const QString& taskName) const
{
    // Only a negative weight is refused here.
    if (getNeuralParametersNormWeight() < 0) {
        fail(taskName + " error: the neural parameters norm weight must be equal or greater than 0.");
    }
}

// Element

// A field that is written must hold a finite number with a point: "0,5",
// "abc" or an empty field would be stored as 0, "1e999" as inf.
void PerformanceFunctionalWidget::checkWrittenNumber(const QLineEdit* field, const QString& fieldName) const
{
    // An empty refusal means the text is accepted; the message names the page and the field.
    const QString refusal = PointDecimalValidator::refusal("Performance functional", fieldName, field->text());
    if (!refusal.isEmpty()) fail(refusal);
}

void PerformanceFunctionalWidget::showSavedValues()
{
    RealField::showSaved(ui->minkowskiParameterLineEdit);
    RealField::showSaved(ui->neuralParametersNormWeightLineEdit);
}

QDomDocument PerformanceFunctionalWidget::toXML() const
{
    QDomDocument document;
    QDomElement root = document.createElement(performanceFunctionalTag);
    document.appendChild(root);

    const QString objective = getObjectivePage();
    QDomElement objectiveElement = document.createElement(objectiveTag);
    root.appendChild(objectiveElement);
    objectiveElement.setAttribute(typeAttribute, objective);
    // The parameter is checked and written only for its own term. A failing check throws while the
    // document is still being built, so no partial element is returned.
    if (objective == QLatin1String(objectiveNames[minkowskiErrorRow])) {
        checkWrittenNumber(ui->minkowskiParameterLineEdit, "Minkowski parameter");
        QDomElement parameter = document.createElement(minkowskiParameterTag);
        objectiveElement.appendChild(parameter);
        // The number is written through readReal and writtenText, not as the typed text.
        parameter.appendChild(document.createTextNode(RealField::writtenText(getMinkowskiParameter())));
    } else if (findName(objectiveNames, objectiveNumber, objective) < 0) {
        throw std::logic_error("QDomDocument PerformanceFunctionalWidget::toXML()\nUnknown objective term.");
    }

    const QString regularization = getRegularizationPage();
    QDomElement regularizationElement = document.createElement(regularizationTag);
    root.appendChild(regularizationElement);
    regularizationElement.setAttribute(typeAttribute, regularization);
    if (regularization == QLatin1String(regularizationNames[neuralParametersNormRow])) {
        checkWrittenNumber(ui->neuralParametersNormWeightLineEdit, "Neural parameters norm weight");
        QDomElement weight = document.createElement(neuralParametersNormWeightTag);
        regularizationElement.appendChild(weight);
        weight.appendChild(document.createTextNode(RealField::writtenText(getNeuralParametersNormWeight())));
    } else if (findName(regularizationNames, regularizationNumber, regularization) < 0) {
        throw std::logic_error("QDomDocument PerformanceFunctionalWidget::toXML()\nUnknown regularization term.");
    }

    return document;
}

// The whole element is checked before any control changes, so a file that
// fails to read leaves the page as it was.
void PerformanceFunctionalWidget::fromXML(const QDomNode& document)
{
    // failRead never returns, so each failed check below ends the read before any control is
    // touched.
    const auto failRead = [](const QString& reason) {
        throw std::logic_error(
            ("Error: void PerformanceFunctionalWidget::fromXML(const QDomDocument&)\n" + reason).toStdString());
    };

    // The element is looked up as a child of the given node, not as the node itself.
    const QDomElement root = document.firstChildElement(performanceFunctionalTag);
    if (root.isNull()) failRead("Missing tag 'PerformanceFunctional'");

    const QDomElement objectiveElement = root.firstChildElement(objectiveTag);
    if (objectiveElement.isNull()) failRead("Missing tag 'Objective'");
    const int objective = findName(objectiveNames, objectiveNumber, objectiveElement.attribute(typeAttribute));
    if (objective < 0) failRead("Unknown objetive tag");
    QString minkowskiParameter;
    if (objective == minkowskiErrorRow) {
        const QDomElement parameter = objectiveElement.firstChildElement(minkowskiParameterTag);
        if (parameter.isNull()) failRead("Missing tag 'MinkowskiParameter'");
        // The Minkowski parameter is read only when its term is chosen. Otherwise any
        // MinkowskiParameter element is ignored and the field keeps its text.
        minkowskiParameter = storedReal(parameter, failRead);
    }

    const QDomElement regularizationElement = root.firstChildElement(regularizationTag);
    if (regularizationElement.isNull()) failRead("Missing tag 'Regularization'");
    // A name that is not found gives -1. It is not the norm row, so the else branch refuses it.
    const int regularization = findName(regularizationNames, regularizationNumber,
                                        regularizationElement.attribute(typeAttribute));
    QString neuralParametersNormWeight;
    if (regularization == neuralParametersNormRow) {
        const QDomElement weight = regularizationElement.firstChildElement(neuralParametersNormWeightTag);
        if (weight.isNull()) failRead("Missing tag 'NeuralParametersNormWeight'");
        neuralParametersNormWeight = storedReal(weight, failRead);
    } else if (regularization < 0) {
        failRead("Unknown regularization tag.");
    }

    // Applied through the controls, so the page's slots run as for a user's edit.
    ui->objectiveListWidget->setCurrentRow(objective);
    ui->objectiveStackedWidget->setCurrentIndex(objective);
    // setText emits textChanged, so reading a stored parameter marks the project unsaved just as
    // typing would.
    if (objective == minkowskiErrorRow) ui->minkowskiParameterLineEdit->setText(minkowskiParameter);

    ui->regularizationListWidget->setCurrentRow(regularization);
    ui->regularizationStackedWidget->setCurrentIndex(regularization);
    if (regularization == neuralParametersNormRow) {
        ui->neuralParametersNormWeightLineEdit->setText(neuralParametersNormWeight);
    }
}
