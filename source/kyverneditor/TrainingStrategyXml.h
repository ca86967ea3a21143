/*
 * Declares the tag names and the static helpers that turn the training strategy page into the
 * project file's TrainingStrategy element and load that element back into the page. Each writer
 * reads one algorithm's settings from the page and returns a new document. Each reader takes a
 * node, the page's generated form and a Refusal callback, and fills the form's controls. The
 * shared helpers turn flags and integers into text, append text child elements, find required
 * children, and move an element's text into a line edit, spin box, check box or combo box. Every
 * member is static, so no state is kept between calls.
 */
#ifndef TRAININGSTRATEGYXML_H
#define TRAININGSTRATEGYXML_H

#include <QDomDocument>
#include <QString>
#include <QStringList>

#include <functional>

// These are only forward declarations, because the members below use these types through pointers
// or references, so including this header does not pull in the widget headers.
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class TrainingStrategyWidget;

namespace Ui {
// The generated form class has the page's name but lives in Ui; the readers set its controls
// directly instead of going through the page.
class TrainingStrategyWidget;
}

// Tags shared by the element writers and readers.
namespace TrainingStrategyTag {
// An inline const variable has one definition across every file that includes this header, so the
// writers and readers use the same string; renaming a tag here changes both the files written and
// the files read.
inline const QString trainingStrategy = "TrainingStrategy";
inline const QString initialization = "Initialization";
inline const QString main = "Main";
inline const QString type = "Type";
inline const QString firstTrainingRate = "FirstTrainingRate";
inline const QString trainingRateReductionFactor = "TrainingRateReductionFactor";
inline const QString trainingRateReductionPeriod = "TrainingRateReductionPeriod";
inline const QString population = "Population";
inline const QString fitnessAssignmentMethod = "FitnessAssignmentMethod";
inline const QString selectivePressure = "SelectivePressure";
inline const QString selectionMethod = "SelectionMethod";
inline const QString elitismSize = "ElitismSize";
inline const QString recombinationMethod = "RecombinationMethod";
inline const QString recombinationSize = "RecombinationSize";
inline const QString mutationMethod = "MutationMethod";
inline const QString mutationRate = "MutationRate";
inline const QString mutationRange = "MutationRange";
inline const QString meanPerformanceGoal = "MeanPerformanceGoal";
inline const QString standardDeviationPerformanceGoal = "StandardDeviationPerformanceGoal";
inline const QString bestPerformanceGoal = "BestPerformanceGoal";
inline const QString maximumGenerationsNumber = "MaximumGenerationsNumber";
inline const QString reserveMeanNormHistory = "ReserveMeanNormHistory";
inline const QString reserveStandardDeviationNormHistory = "ReserveStandardDeviationNormHistory";
inline const QString reserveBestNormHistory = "ReserveBestNormHistory";
inline const QString reserveBestPerformanceHistory = "ReserveBestPerformanceHistory";
inline const QString reserveMeanPerformanceHistory = "ReserveMeanPerformanceHistory";
inline const QString reserveStandardDeviationPerformanceHistory = "ReserveStandardDeviationPerformanceHistory";
inline const QString trainingDirectionMethod = "TrainingDirectionMethod";
inline const QString inverseHessianApproximationMethod = "InverseHessianApproximationMethod";
inline const QString dampingParameterFactor = "DampingParameterFactor";
inline const QString trainingRateAlgorithm = "TrainingRateAlgorithm";
inline const QString trainingRateMethod = "TrainingRateMethod";
inline const QString trainingRateTolerance = "TrainingRateTolerance";
inline const QString minimumParametersIncrementNorm = "MinimumParametersIncrementNorm";
inline const QString minimumPerformanceIncrease = "MinimumPerformanceIncrease";
inline const QString performanceGoal = "PerformanceGoal";
inline const QString gradientNormGoal = "GradientNormGoal";
inline const QString maximumGeneralizationPerformanceDecreases = "MaximumGeneralizationPerformanceDecreases";
inline const QString maximumIterationsNumber = "MaximumIterationsNumber";
inline const QString maximumTime = "MaximumTime";
inline const QString reserveParametersNormHistory = "ReserveParametersNormHistory";
inline const QString reservePerformanceHistory = "ReservePerformanceHistory";
inline const QString reserveGeneralizationPerformanceHistory = "ReserveGeneralizationPerformanceHistory";
inline const QString reserveGradientNormHistory = "ReserveGradientNormHistory";
}

// The project file's TrainingStrategy element: each algorithm's element
// written from what the training strategy page shows, and read into its
// form's controls, a stored value checked before it is shown.
class TrainingStrategyXml
{
public:
    // These are static const lists shared by every caller and defined outside this header.
    static const QStringList initializationNames;
    static const QStringList mainNames;

    // Refuses the file with a reason; the reader's first line goes before it.
    using Refusal = std::function<void(const QString&)>;

    // The page is passed by const reference, so a writer only reads from it, and each call builds
    // and returns a document of its own.
    static QDomDocument randomSearchToXML(const TrainingStrategyWidget& page);
    // The population written is the page's: it fits the size shown.
    static QDomDocument evolutionaryAlgorithmToXML(const TrainingStrategyWidget& page);
    static QDomDocument gradientDescentToXML(const TrainingStrategyWidget& page);
    static QDomDocument conjugateGradientToXML(const TrainingStrategyWidget& page);
    static QDomDocument quasiNewtonMethodToXML(const TrainingStrategyWidget& page);
    static QDomDocument levenbergMarquardtAlgorithmToXML(const TrainingStrategyWidget& page);

    // Each reader gives its refusals, its first line before them, to refuse.
    static void randomSearchFromXML(const QDomNode& document, Ui::TrainingStrategyWidget* ui, const Refusal& refuse);
    // A reader writes into the form's controls rather than the page, and calls refuse with a
    // reason when a stored value is turned down.
    static void gradientDescentFromXML(const QDomNode& document, Ui::TrainingStrategyWidget* ui, const Refusal& refuse);
    static void conjugateGradientFromXML(const QDomNode& document, Ui::TrainingStrategyWidget* ui,
                                         const Refusal& refuse);
    static void quasiNewtonMethodFromXML(const QDomNode& document, Ui::TrainingStrategyWidget* ui,
                                         const Refusal& refuse);
    static void levenbergMarquardtAlgorithmFromXML(const QDomNode& document, Ui::TrainingStrategyWidget* ui,
                                                   const Refusal& refuse);

    static QString flagText(const bool& flag);
    static QString integerText(const int& value);
    // The owning document is needed because a DOM element and its text are created by a document
    // before they can be appended under parent.
    static void appendTextElement(QDomDocument& document, QDomElement& parent, const QString& tag, const QString& text);
    // The first child element of that name, or a logic_error naming the tag.
    static QDomElement requiredElement(const QDomNode& parent, const QString& tag, const QString& header,
                                       const QString& ending = "' ");
    // These three setters take the element and a refusal, so a stored value that a control cannot
    // take is reported instead of being shown.
    static void setRealText(QLineEdit* lineEdit, const QDomElement& element, const Refusal& refusal);
    static void setCount(QSpinBox* spinBox, const QDomElement& element, const Refusal& refusal);
    static void setFlag(QCheckBox* checkBox, const QDomElement& element, const Refusal& refusal);
    // This setter takes no refusal: it receives a defaultIndex instead.
    static void setChoice(QComboBox* comboBox, const int& defaultIndex, const QDomElement& element);
};

#endif
