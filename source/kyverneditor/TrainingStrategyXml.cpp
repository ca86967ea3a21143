/*
 * Moves the training strategy page's settings to and from XML. Each writer builds a fresh
 * QDomDocument with one root: an initialization or main element carrying the algorithm's type
 * attribute. It reads the values through the page's const getters and appends one text child per
 * value in a fixed order. Each reader finds the root and then every child with requiredElement,
 * which throws std::logic_error naming a missing tag. Reals, counts and flags are checked by
 * PointDecimalValidator, and any refusal reason goes to the caller's callback prefixed with a
 * header naming the reader; choices fall back to a default item. The four main algorithms share a
 * trailing block of eleven values, written and read by the helpers in the anonymous namespace.
 */
#include "TrainingStrategyXml.h"
#include "ui_TrainingStrategyWidget.h"

#include "PointDecimalValidator.h"
#include "RealField.h"
#include "TrainingStrategyWidget.h"

#include <climits>
#include <stdexcept>

namespace {

namespace Tag = TrainingStrategyTag;
using Xml = TrainingStrategyXml;

// What the four main elements share after their algorithm-specific elements.
struct MainCommonValues
{
    // The writers fill this by aggregate initialization in brace order, so the field order must
    // match the order of the getters in each writer. appendMainCommonBlock then writes the fields
    // in this same order.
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

// Appends a main element with the given type attribute as the document's root and returns it. A
// QDomElement refers to the node inside the document, so children the caller appends to the
// returned handle land in the document.
QDomElement createMainElement(QDomDocument& document, const QString& type)
{
    QDomElement element = document.createElement(Tag::main);
    element.setAttribute(Tag::type, type);
    document.appendChild(element);
    return element;
}

// Writes the line search settings as a nested group with two text children: the method text as
// given and the tolerance through RealField::writtenText.
void appendTrainingRateAlgorithm(QDomDocument& document, QDomElement& main, const QString& method,
                                 const double& tolerance)
{
    QDomElement group = document.createElement(Tag::trainingRateAlgorithm);
    main.appendChild(group);
    Xml::appendTextElement(document, group, Tag::trainingRateMethod, method);
    Xml::appendTextElement(document, group, Tag::trainingRateTolerance, RealField::writtenText(tolerance));
}

// Appends eleven text children after whatever the caller has already put in main: reals via
// RealField::writtenText, counts via integerText, flags as "1" or "0".
void appendMainCommonBlock(QDomDocument& document, QDomElement& main, const MainCommonValues& v)
{
    Xml::appendTextElement(document, main, Tag::minimumParametersIncrementNorm, RealField::writtenText(v.minimumParametersIncrementNorm));
    Xml::appendTextElement(document, main, Tag::minimumPerformanceIncrease, RealField::writtenText(v.minimumPerformanceIncrease));
    Xml::appendTextElement(document, main, Tag::performanceGoal, RealField::writtenText(v.performanceGoal));
    Xml::appendTextElement(document, main, Tag::gradientNormGoal, RealField::writtenText(v.gradientNormGoal));
    Xml::appendTextElement(document, main, Tag::maximumGeneralizationPerformanceDecreases,
                           Xml::integerText(v.maximumGeneralizationPerformanceDecreases));
    Xml::appendTextElement(document, main, Tag::maximumIterationsNumber, Xml::integerText(v.maximumIterationsNumber));
    Xml::appendTextElement(document, main, Tag::maximumTime, Xml::integerText(v.maximumTime));
    Xml::appendTextElement(document, main, Tag::reserveParametersNormHistory, Xml::flagText(v.reserveParametersNormHistory));
    Xml::appendTextElement(document, main, Tag::reservePerformanceHistory, Xml::flagText(v.reservePerformanceHistory));
    Xml::appendTextElement(document, main, Tag::reserveGeneralizationPerformanceHistory,
                           Xml::flagText(v.reserveGeneralizationPerformanceHistory));
    Xml::appendTextElement(document, main, Tag::reserveGradientNormHistory, Xml::flagText(v.reserveGradientNormHistory));
}

// Mirror of MainCommonValues for reading. The readers fill it by aggregate initialization, so each
// control must sit at the position of the value it shows.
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

// A missing group, method or tolerance throws through requiredElement. A method text matching no
// combo item leaves trainingRateMethodDefault selected, while a bad tolerance goes to refusal.
void readTrainingRateAlgorithm(const QDomElement& main, const QString& header, const Xml::Refusal& refusal,
                               QComboBox* method, QLineEdit* tolerance)
{
    const QDomElement group = Xml::requiredElement(main, Tag::trainingRateAlgorithm, header);
    Xml::setChoice(method, trainingRateMethodDefault, Xml::requiredElement(group, Tag::trainingRateMethod, header));
    Xml::setRealText(tolerance, Xml::requiredElement(group, Tag::trainingRateTolerance, header), refusal);
}

// Each statement looks up its element and sets its control before the next lookup. If a later tag
// is missing, the controls already set keep their new values.
void readMainCommonBlock(const QDomElement& main, const QString& header, const Xml::Refusal& refusal,
                         const MainCommonControls& c)
{
    Xml::setRealText(c.minimumParametersIncrementNorm,
                     Xml::requiredElement(main, Tag::minimumParametersIncrementNorm, header), refusal);
    Xml::setRealText(c.minimumPerformanceIncrease, Xml::requiredElement(main, Tag::minimumPerformanceIncrease, header), refusal);
    Xml::setRealText(c.performanceGoal, Xml::requiredElement(main, Tag::performanceGoal, header), refusal);
    Xml::setRealText(c.gradientNormGoal, Xml::requiredElement(main, Tag::gradientNormGoal, header), refusal);
    Xml::setCount(c.maximumGeneralizationPerformanceDecreases,
                  Xml::requiredElement(main, Tag::maximumGeneralizationPerformanceDecreases, header), refusal);
    Xml::setCount(c.maximumIterationsNumber, Xml::requiredElement(main, Tag::maximumIterationsNumber, header), refusal);
    Xml::setCount(c.maximumTime, Xml::requiredElement(main, Tag::maximumTime, header), refusal);
    Xml::setFlag(c.reserveParametersNormHistory, Xml::requiredElement(main, Tag::reserveParametersNormHistory, header), refusal);
    Xml::setFlag(c.reservePerformanceHistory, Xml::requiredElement(main, Tag::reservePerformanceHistory, header), refusal);
    Xml::setFlag(c.reserveGeneralizationPerformanceHistory,
                 Xml::requiredElement(main, Tag::reserveGeneralizationPerformanceHistory, header), refusal);
    Xml::setFlag(c.reserveGradientNormHistory, Xml::requiredElement(main, Tag::reserveGradientNormHistory, header), refusal);
}

} // namespace

// Algorithm names: the stack page index is the position in these lists.
const QStringList TrainingStrategyXml::initializationNames = {
    "NO_INITIALIZATION", "RANDOM_SEARCH", "EVOLUTIONARY_ALGORITHM"};
// For example, RANDOM_SEARCH sits at position 1, so it names initialization page 1, and
// CONJUGATE_GRADIENT names main page 2.
const QStringList TrainingStrategyXml::mainNames = {
    "NO_MAIN", "GRADIENT_DESCENT", "CONJUGATE_GRADIENT", "QUASI_NEWTON_METHOD",
    "LEVENBERG_MARQUARDT_ALGORITHM"};

// Flags are written as "1" or "0", and setFlag reads them back: "1" checks the box and "0" clears
// it.
QString TrainingStrategyXml::flagText(const bool& flag)
{
    return flag ? "1" : "0";
}

QString TrainingStrategyXml::integerText(const int& value)
{
    // The value is converted to unsigned before formatting. For 0 up to INT_MAX the digits are
    // unchanged, so 250 gives "250".
    return QString::number(static_cast<unsigned>(value));
}

// Creates the tag with one text node holding text and appends it as the last child of parent, so
// repeated calls keep the call order in the file.
void TrainingStrategyXml::appendTextElement(QDomDocument& document, QDomElement& parent, const QString& tag,
                                            const QString& text)
{
    QDomElement element = document.createElement(tag);
    parent.appendChild(element);
    element.appendChild(document.createTextNode(text));
}

// The first child element of that name, or a logic_error naming the tag.
QDomElement TrainingStrategyXml::requiredElement(const QDomNode& parent, const QString& tag, const QString& header,
                                                 const QString& ending)
{
    // firstChildElement searches direct children only and returns the first match. A nested
    // element of that name is not found, later duplicates are ignored, and sibling order in the
    // file does not matter when reading.
    const QDomElement element = parent.firstChildElement(tag);
    if (element.isNull()) {
        // The message is the header, a line break, then "Missing tag '" followed by the tag and
        // the ending. With the ending "'", the tag comes out quoted, as in Missing tag 'X'.
        throw std::logic_error((header + "\nMissing tag '" + tag + ending).toStdString());
    }
    return element;
}

// "nan", "1e999" or "abc" would pass no range check or come back as 0, so the
// file is refused instead.
void TrainingStrategyXml::setRealText(QLineEdit* lineEdit, const QDomElement& element, const Refusal& refusal)
{
    double value = 0.0;
    // storedRefusal checks the element's text, naming the tag in its reason, and hands back the
    // number through value. An empty reason means the text was accepted.
    const QString reason = PointDecimalValidator::storedRefusal(element.text(), element.tagName(), &value);
    if (!reason.isEmpty()) refusal(reason);
    // The box gets the number rewritten by RealField::writtenText, not the file's own text.
    lineEdit->setText(RealField::writtenText(value));
}

// A count the spin box cannot hold would come back as its nearest bound, and
// a text that is no number as 0 or 1.
void TrainingStrategyXml::setCount(QSpinBox* spinBox, const QDomElement& element, const Refusal& refusal)
{
    qint64 value = 0;
    // The range comes from the spin box itself, so changing a box's minimum or maximum in the form
    // changes which counts a file may hold.
    const QString reason = PointDecimalValidator::storedWholeRefusal(element.text(), element.tagName(),
                                                                     spinBox->minimum(), spinBox->maximum(), &value);
    if (!reason.isEmpty()) refusal(reason);
    spinBox->setValue(static_cast<int>(value));
}

// Any whole number: 0 clears the box, any other checks it.
void TrainingStrategyXml::setFlag(QCheckBox* checkBox, const QDomElement& element, const Refusal& refusal)
{
    qint64 value = 0;
    // INT_MIN and INT_MAX are the bounds, so "3000000000" is refused even though it is a whole
    // number.
    const QString reason = PointDecimalValidator::storedWholeRefusal(element.text(), element.tagName(),
                                                                     INT_MIN, INT_MAX, &value);
    if (!reason.isEmpty()) refusal(reason);
    checkBox->setChecked(value != 0);
}

// Back to the default item first, so a text that matches no item leaves it.
void TrainingStrategyXml::setChoice(QComboBox* comboBox, const int& defaultIndex, const QDomElement& element)
{
    comboBox->setCurrentIndex(defaultIndex);
    const QString text = element.text();
    // Items are matched on their exact text, case included, and the first matching item wins.
    for (int i = 0; i < comboBox->count(); ++i) {
        if (comboBox->itemText(i) == text) {
            comboBox->setCurrentIndex(i);
            return;
        }
    }
}

// Writing

QDomDocument TrainingStrategyXml::randomSearchToXML(const TrainingStrategyWidget& page)
{
    // A new document is built on each call. The initialization element is its only root, and all
    // values become its direct children in the order below.
    QDomDocument document;
    QDomElement element = document.createElement(Tag::initialization);
    element.setAttribute(Tag::type, "RANDOM_SEARCH");
    document.appendChild(element);

    appendTextElement(document, element, Tag::firstTrainingRate, RealField::writtenText(page.getRsFirstTrainingRate()));
    appendTextElement(document, element, Tag::trainingRateReductionFactor, RealField::writtenText(page.getRsTrainingRateReductionFactor()));
    // The getter returns double, so the value is cast to int first, truncating toward zero. The
    // reader loads it back into a spin box with setCount.
    appendTextElement(document, element, Tag::trainingRateReductionPeriod,
                      integerText(static_cast<int>(page.getRsTrainingRateReductionPeriod())));
    appendTextElement(document, element, Tag::performanceGoal, RealField::writtenText(page.getRsPerformanceGoal()));
    appendTextElement(document, element, Tag::maximumGeneralizationPerformanceDecreases,
                      integerText(page.getRsMaximumGeneralizationPerformanceDecreases()));
    appendTextElement(document, element, Tag::maximumIterationsNumber, integerText(page.getRsMaximumIterationsNumber()));
    appendTextElement(document, element, Tag::maximumTime, integerText(page.getRsMaximumTime()));
    appendTextElement(document, element, Tag::reserveParametersNormHistory, flagText(page.getRsReserveParametersNormHistory()));
    appendTextElement(document, element, Tag::reservePerformanceHistory, flagText(page.getRsReservePerformanceHistory()));
    appendTextElement(document, element, Tag::reserveGeneralizationPerformanceHistory,
                      flagText(page.getRsReserveGeneralizationPerformanceHistory()));
    return document;
}

QDomDocument TrainingStrategyXml::evolutionaryAlgorithmToXML(const TrainingStrategyWidget& page)
{
    QDomDocument document;
    QDomElement element = document.createElement(Tag::initialization);
    element.setAttribute(Tag::type, "EVOLUTIONARY_ALGORITHM");
    document.appendChild(element);

    // The population comes first, taken whole from getPopulationString. The fitness, selection,
    // recombination and mutation methods follow as the text their getters return.
    appendTextElement(document, element, Tag::population, page.getPopulationString());
    appendTextElement(document, element, Tag::fitnessAssignmentMethod, page.getEaFitnessAssignmentMethod());
    appendTextElement(document, element, Tag::selectivePressure, RealField::writtenText(page.getEaSelectivePressure()));
    appendTextElement(document, element, Tag::selectionMethod, page.getEaSelectionMethod());
    appendTextElement(document, element, Tag::elitismSize, integerText(page.getEaElitismSize()));
    appendTextElement(document, element, Tag::recombinationMethod, page.getEaRecombinationMethod());
    appendTextElement(document, element, Tag::recombinationSize, RealField::writtenText(page.getEaRecombinationSize()));
    appendTextElement(document, element, Tag::mutationMethod, page.getEaMutationMethod());
    appendTextElement(document, element, Tag::mutationRate, RealField::writtenText(page.getEaMutationRate()));
    appendTextElement(document, element, Tag::mutationRange, RealField::writtenText(page.getEaMutationRange()));
    appendTextElement(document, element, Tag::meanPerformanceGoal, RealField::writtenText(page.getEaMeanPerformanceGoal()));
    appendTextElement(document, element, Tag::standardDeviationPerformanceGoal,
                      RealField::writtenText(page.getEaStandardDeviationPerformanceGoal()));
    appendTextElement(document, element, Tag::bestPerformanceGoal, RealField::writtenText(page.getEaBestPerformanceGoal()));
    appendTextElement(document, element, Tag::maximumGeneralizationPerformanceDecreases,
                      integerText(page.getEaMaximumGeneralizationPerformanceDecreases()));
    appendTextElement(document, element, Tag::maximumGenerationsNumber, integerText(page.getEaMaximumGenerationsNumber()));
    appendTextElement(document, element, Tag::maximumTime, integerText(page.getEaMaximumTime()));
    appendTextElement(document, element, Tag::reserveMeanNormHistory, flagText(page.getEaReserveMeanNormHistory()));
    appendTextElement(document, element, Tag::reserveStandardDeviationNormHistory,
                      flagText(page.getEaReserveStandardDeviationNormHistory()));
    appendTextElement(document, element, Tag::reserveBestNormHistory, flagText(page.getEaReserveBestNormHistory()));
    appendTextElement(document, element, Tag::reserveBestPerformanceHistory, flagText(page.getEaReserveBestPerformanceHistory()));
    appendTextElement(document, element, Tag::reserveMeanPerformanceHistory, flagText(page.getEaReserveMeanPerformanceHistory()));
    appendTextElement(document, element, Tag::reserveStandardDeviationPerformanceHistory,
                      flagText(page.getEaReserveStandardDeviationPerformanceHistory()));
    appendTextElement(document, element, Tag::reserveGeneralizationPerformanceHistory,
                      flagText(page.getEaReserveGeneralizationPerformanceHistory()));
    return document;
}

QDomDocument TrainingStrategyXml::gradientDescentToXML(const TrainingStrategyWidget& page)
{
    QDomDocument document;
    // Child order is the training rate algorithm group, then the eleven common values.
    QDomElement main = createMainElement(document, "GRADIENT_DESCENT");
    appendTrainingRateAlgorithm(document, main, page.getGdTrainingRateMethod(), page.getGdTrainingRateTolerance());
    appendMainCommonBlock(document, main, {
        page.getGdMinimumParametersIncrementNorm(), page.getGdMinimumPerformanceIncrease(), page.getGdPerformanceGoal(),
        page.getGdGradientNormGoal(), page.getGdMaximumGeneralizationPerformanceDecreases(), page.getGdMaximumIterationsNumber(),
        page.getGdMaximumTime(), page.getGdReserveParametersNormHistory(), page.getGdReservePerformanceHistory(),
        page.getGdReserveGeneralizationPerformanceHistory(), page.getGdReserveGradientNormHistory()});
    return document;
}

QDomDocument TrainingStrategyXml::conjugateGradientToXML(const TrainingStrategyWidget& page)
{
    QDomDocument document;
    QDomElement main = createMainElement(document, "CONJUGATE_GRADIENT");
    // Conjugate gradient writes its direction method before the training rate group.
    appendTextElement(document, main, Tag::trainingDirectionMethod, page.getCgTrainingDirectionMethod());
    appendTrainingRateAlgorithm(document, main, page.getCgTrainingRateMethod(), page.getCgTrainingRateTolerance());
    appendMainCommonBlock(document, main, {
        page.getCgMinimumParametersIncrementNorm(), page.getCgMinimumPerformanceIncrease(), page.getCgPerformanceGoal(),
        page.getCgGradientNormGoal(), page.getCgMaximumGeneralizationPerformanceDecreases(), page.getCgMaximumIterationsNumber(),
        page.getCgMaximumTime(), page.getCgReserveParametersNormHistory(), page.getCgReservePerformanceHistory(),
        page.getCgReserveGeneralizationPerformanceHistory(), page.getCgReserveGradientNormHistory()});
    return document;
}

QDomDocument TrainingStrategyXml::quasiNewtonMethodToXML(const TrainingStrategyWidget& page)
{
    QDomDocument document;
    QDomElement main = createMainElement(document, "QUASI_NEWTON_METHOD");
    // Quasi-Newton writes its inverse Hessian method before the training rate group.
    appendTextElement(document, main, Tag::inverseHessianApproximationMethod, page.getQnmInverseHessianMethod());
    appendTrainingRateAlgorithm(document, main, page.getQnmTrainingRateMethod(), page.getQnmTrainingRateTolerance());
    appendMainCommonBlock(document, main, {
        page.getQnmMinimumParametersIncrementNorm(), page.getQnmMinimumPerformanceIncrease(), page.getQnmPerformanceGoal(),
        page.getQnmGradientNormGoal(), page.getQnmMaximumGeneralizationPerformanceDecreases(), page.getQnmMaximumIterationsNumber(),
        page.getQnmMaximumTime(), page.getQnmReserveParametersNormHistory(), page.getQnmReservePerformanceHistory(),
        page.getQnmReserveGeneralizationPerformanceHistory(), page.getQnmReserveGradientNormHistory()});
    return document;
}

QDomDocument TrainingStrategyXml::levenbergMarquardtAlgorithmToXML(const TrainingStrategyWidget& page)
{
    QDomDocument document;
    QDomElement main = createMainElement(document, "LEVENBERG_MARQUARDT_ALGORITHM");
    // Levenberg-Marquardt has no training rate group: only the damping factor comes before the
    // common values.
    appendTextElement(document, main, Tag::dampingParameterFactor, RealField::writtenText(page.getLmaDampingParameterFactor()));
    appendMainCommonBlock(document, main, {
        page.getLmaMinimumParametersIncrementNorm(), page.getLmaMinimumPerformanceIncrease(), page.getLmaPerformanceGoal(),
        page.getLmaGradientNormGoal(), page.getLmaMaximumGeneralizationPerformanceDecreases(), page.getLmaMaximumIterationsNumber(),
        page.getLmaMaximumTime(), page.getLmaReserveParametersNormHistory(), page.getLmaReservePerformanceHistory(),
        page.getLmaReserveGeneralizationPerformanceHistory(), page.getLmaReserveGradientNormHistory()});
    return document;
}

// Reading

void TrainingStrategyXml::randomSearchFromXML(const QDomNode& document, Ui::TrainingStrategyWidget* ui,
                                              const Refusal& refuse)
{
    // Prefixed to every refusal and missing-tag message this reader raises.
    const QString header = "Error: void TrainingStrategyWidget::randomSearchFromXML(const QDomDocument&)";
    // Wraps the caller's refuse so each reason arrives as the header, a line break and the reason.
    // It captures both by reference and is used only during this call.
    const Refusal refusal = [&refuse, &header](const QString& reason) { refuse(header + "\n" + reason); };
    // The initialization element is looked up as a direct child of the node given. The "'" ending
    // closes the quote around the tag name in the message.
    const QDomElement element = requiredElement(document, Tag::initialization, header, "'");

    setRealText(ui->rsFirstTraningRateLineEdit, requiredElement(element, Tag::firstTrainingRate, header), refusal);
    setRealText(ui->rsTrainingRateReductionFactorLineEdit,
                requiredElement(element, Tag::trainingRateReductionFactor, header), refusal);
    // The reduction period is read as a count into a spin box, matching the integer text the
    // writer produces.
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

void TrainingStrategyXml::gradientDescentFromXML(const QDomNode& document, Ui::TrainingStrategyWidget* ui,
                                                 const Refusal& refuse)
{
    const QString header = "Error: void TrainingStrategyWidget::gradientDescentFromXML(const QDomDocument&)";
    const Refusal refusal = [&refuse, &header](const QString& reason) { refuse(header + "\n" + reason); };
    // The main element must be a direct child of the node given. Its type attribute is not read
    // here.
    const QDomElement main = requiredElement(document, Tag::main, header);
    readTrainingRateAlgorithm(main, header, refusal, ui->gdTrainingRateMethodCBB, ui->gdTrainingRateToleranceLineEdit);
    readMainCommonBlock(main, header, refusal, {
        ui->gdMinimumParametersIncrementNormLineEdit, ui->gdMinimumPerformanceIncreaseLineEdit,
        ui->gdPerformanceGoalLineEdit, ui->gdGradientNormGoalLineEdit,
        ui->gdMaximumGeneralizationPerformanceDecreasesSB, ui->gdMaximumIterationsNumberSB, ui->gdMaximumTimeSB,
        ui->gdReserveParametersNormHistoryCB, ui->gdReservePerformanceHistoryCB,
        ui->gdReserveGeneralizationPerformanceHistoryCB, ui->gdReserveGradientNormHistoryCB});
}

void TrainingStrategyXml::conjugateGradientFromXML(const QDomNode& document, Ui::TrainingStrategyWidget* ui,
                                                   const Refusal& refuse)
{
    const QString header = "Error: void TrainingStrategyWidget::conjugateGradientFromXML(const QDomDocument&)";
    const Refusal refusal = [&refuse, &header](const QString& reason) { refuse(header + "\n" + reason); };
    const QDomElement main = requiredElement(document, Tag::main, header);
    // An unknown direction method leaves default item 1 selected. Unlike the numeric values, a
    // name that matches no item is not refused.
    setChoice(ui->cgTrainingDirectionMethodCBB, 1, requiredElement(main, Tag::trainingDirectionMethod, header));
    readTrainingRateAlgorithm(main, header, refusal, ui->cgTrainingRateMethodCBB, ui->cgTrainingRateToleranceLineEdit);
    readMainCommonBlock(main, header, refusal, {
        ui->cgMinimumParametersIncrementNormLineEdit, ui->cgMinimumPerformanceIncreaseLineEdit,
        ui->cgPerformanceGoalLineEdit, ui->cgGradientNormGoalLineEdit,
        ui->cgMaximumGeneralizationPerformanceDecreasesSB, ui->cgMaximumIterationsNumberSB, ui->cgMaximumTimeSB,
        ui->cgReserveParametersNormHistoryCB, ui->cgReservePerformanceHistoryCB,
        ui->cgReserveGeneralizationPerformanceHistoryCB, ui->cgReserveGradientNormHistoryCB});
}

void TrainingStrategyXml::quasiNewtonMethodFromXML(const QDomNode& document, Ui::TrainingStrategyWidget* ui,
                                                   const Refusal& refuse)
{
    const QString header = "Error: void TrainingStrategyWidget::quasiNewtonMethodFromXML(const QDomDocument&)";
    const Refusal refusal = [&refuse, &header](const QString& reason) { refuse(header + "\n" + reason); };
    const QDomElement main = requiredElement(document, Tag::main, header);
    // An unknown inverse Hessian method also leaves default item 1 selected, again without a
    // refusal.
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

void TrainingStrategyXml::levenbergMarquardtAlgorithmFromXML(const QDomNode& document, Ui::TrainingStrategyWidget* ui,
                                                             const Refusal& refuse)
{
    // The missing blank after "Error:" is the text callers already match.
    const QString header = "Error:void TrainingStrategyWidget::levenbergMarquardtAlgorithmFromXML(const QDomDocument&)";
    const Refusal refusal = [&refuse, &header](const QString& reason) { refuse(header + "\n" + reason); };
    const QDomElement main = requiredElement(document, Tag::main, header);
    // The damping factor is the only value before the common block, in the same order
    // levenbergMarquardtAlgorithmToXML writes it.
    setRealText(ui->lmaDampingParameterFactorLineEdit,
                requiredElement(main, Tag::dampingParameterFactor, header), refusal);
    readMainCommonBlock(main, header, refusal, {
        ui->lmaMinimumParametersIncrementNormLineEdit, ui->lmaMinimumPerformanceIncreaseLineEdit,
        ui->lmaPerformanceGoalLineEdit, ui->lmaGradientNormGoalLineEdit,
        ui->lmaMaximumGeneralizationPerformanceDecreasesSB, ui->lmaMaximumIterationsNumberSB, ui->lmaMaximumTimeSB,
        ui->lmaReserveParametersNormHistoryCB, ui->lmaReservePerformanceHistoryCB,
        ui->lmaReserveGeneralizationPerformanceHistoryCB, ui->lmaReserveGradientNormHistoryCB});
}
