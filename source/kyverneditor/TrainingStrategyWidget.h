/*
 * Declares the training strategy page, a QWidget whose getters expose every algorithm's settings
 * and whose XML writers and readers move them to and from the project file. The XML code in
 * TrainingStrategyXml reads the page only through its const getters and getPopulationString, and
 * sets the form's controls directly through the generated Ui class. When a value fails its check,
 * that code reports a reason through a refusal callback. The evolutionary population, the project
 * pointer and acceptedPopulationSize are kept in members rather than in controls. The
 * population-size slots and the limit helpers use acceptedPopulationSize and
 * maximumPopulationValues to decide whether a size is taken.
 */
#ifndef TRAININGSTRATEGYWIDGET_H
#define TRAININGSTRATEGYWIDGET_H

#include "EvolutionaryPopulation.h"

#include <QDomDocument>
#include <QStringList>
#include <QVector>
#include <QWidget>

// These are used only through pointers here, so forward declarations are enough and their headers
// stay out of every file that includes this one.
class Project;
class OutputWidget;
class QListWidgetItem;

namespace Ui {
// The form class that uic generates from the designer file; the XML readers set its controls
// directly through this type.
class TrainingStrategyWidget;
}

// The training strategy page: the initialization and main training algorithms
// with their parameters, the evolutionary population, the page's element of the
// project file and its task checks. Apart from the population, the page's state
// lives in its form's controls.
class TrainingStrategyWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TrainingStrategyWidget(QWidget* parent = nullptr);
    ~TrainingStrategyWidget() override;

    void setProject(Project* project);

    QString getInitPage() const;
    QString getMainPage() const;

    // These feed randomSearchToXML. Reals are written through RealField::writtenText, counts
    // through integerText, and flags as "1" or "0".
    double getRsFirstTrainingRate() const;
    double getRsTrainingRateReductionFactor() const;
    // Returned as double though the reader loads it into a spin box. The writer casts it to int,
    // so a fractional part is dropped: 2.9 would be written as 2.
    double getRsTrainingRateReductionPeriod() const;
    double getRsPerformanceGoal() const;
    int getRsMaximumGeneralizationPerformanceDecreases() const;
    int getRsMaximumIterationsNumber() const;
    int getRsMaximumTime() const;
    bool getRsReserveParametersNormHistory() const;
    bool getRsReservePerformanceHistory() const;
    bool getRsReserveGeneralizationPerformanceHistory() const;
    // These feed evolutionaryAlgorithmToXML. The method getters return text that is written
    // unchanged as the element's content.
    int getEaPopulationSize() const;
    QString getEaFitnessAssignmentMethod() const;
    double getEaSelectivePressure() const;
    QString getEaSelectionMethod() const;
    int getEaElitismSize() const;
    QString getEaRecombinationMethod() const;
    double getEaRecombinationSize() const;
    QString getEaMutationMethod() const;
    double getEaMutationRate() const;
    double getEaMutationRange() const;
    double getEaMeanPerformanceGoal() const;
    double getEaStandardDeviationPerformanceGoal() const;
    double getEaBestPerformanceGoal() const;
    int getEaMaximumGeneralizationPerformanceDecreases() const;
    int getEaMaximumGenerationsNumber() const;
    int getEaMaximumTime() const;
    bool getEaReserveMeanNormHistory() const;
    bool getEaReserveStandardDeviationNormHistory() const;
    bool getEaReserveBestNormHistory() const;
    bool getEaReserveBestPerformanceHistory() const;
    bool getEaReserveMeanPerformanceHistory() const;
    bool getEaReserveStandardDeviationPerformanceHistory() const;
    bool getEaReserveGeneralizationPerformanceHistory() const;
    // The Gd, Cg and Qnm groups carry a line search method and tolerance, and the Lma group has a
    // damping factor instead. All four then end with the same eleven values, which one shared
    // block writes in the order declared here.
    QString getGdTrainingRateMethod() const;
    double getGdTrainingRateTolerance() const;
    double getGdMinimumParametersIncrementNorm() const;
    double getGdMinimumPerformanceIncrease() const;
    double getGdPerformanceGoal() const;
    double getGdGradientNormGoal() const;
    int getGdMaximumGeneralizationPerformanceDecreases() const;
    int getGdMaximumIterationsNumber() const;
    int getGdMaximumTime() const;
    bool getGdReserveParametersNormHistory() const;
    bool getGdReservePerformanceHistory() const;
    bool getGdReserveGeneralizationPerformanceHistory() const;
    bool getGdReserveGradientNormHistory() const;
    QString getCgTrainingDirectionMethod() const;
    QString getCgTrainingRateMethod() const;
    double getCgTrainingRateTolerance() const;
    double getCgMinimumParametersIncrementNorm() const;
    double getCgMinimumPerformanceIncrease() const;
    double getCgPerformanceGoal() const;
    double getCgGradientNormGoal() const;
    int getCgMaximumGeneralizationPerformanceDecreases() const;
    int getCgMaximumIterationsNumber() const;
    int getCgMaximumTime() const;
    bool getCgReserveParametersNormHistory() const;
    bool getCgReservePerformanceHistory() const;
    bool getCgReserveGeneralizationPerformanceHistory() const;
    bool getCgReserveGradientNormHistory() const;
    QString getQnmInverseHessianMethod() const;
    QString getQnmTrainingRateMethod() const;
    double getQnmTrainingRateTolerance() const;
    double getQnmMinimumParametersIncrementNorm() const;
    double getQnmMinimumPerformanceIncrease() const;
    double getQnmPerformanceGoal() const;
    double getQnmGradientNormGoal() const;
    int getQnmMaximumGeneralizationPerformanceDecreases() const;
    int getQnmMaximumIterationsNumber() const;
    int getQnmMaximumTime() const;
    bool getQnmReserveParametersNormHistory() const;
    bool getQnmReservePerformanceHistory() const;
    bool getQnmReserveGeneralizationPerformanceHistory() const;
    bool getQnmReserveGradientNormHistory() const;
    double getLmaDampingParameterFactor() const;
    double getLmaMinimumParametersIncrementNorm() const;
    double getLmaMinimumPerformanceIncrease() const;
    double getLmaPerformanceGoal() const;
    double getLmaGradientNormGoal() const;
    int getLmaMaximumGeneralizationPerformanceDecreases() const;
    int getLmaMaximumIterationsNumber() const;
    int getLmaMaximumTime() const;
    bool getLmaReserveParametersNormHistory() const;
    bool getLmaReservePerformanceHistory() const;
    bool getLmaReserveGeneralizationPerformanceHistory() const;
    bool getLmaReserveGradientNormHistory() const;

    // Written unchanged as the text of the evolutionary algorithm's population element, which is
    // that element's first child.
    QString getPopulationString() const;
    void setPopulation(const QString& text);

    void setTrainingParametersHidden(const bool& hidden);
    void clear();
    // After a save: a real field whose number was saved as another shows the one saved.
    void showSavedValues();

    bool eventFilter(QObject* watched, QEvent* event) override;

    void checkTrainingAlgorithms(const QString& taskName);
    void checkRandomSearchParameters(const QString& taskName);
    void checkEvolutionaryAlgorithmParameters(const QString& taskName);
    void checkGradientDescentParameters(const QString& taskName);
    void checkConjugateGradientParameters(const QString& taskName);
    void checkQuasiNewtonMethodParameters(const QString& taskName);
    void checkLevenbergMarquardtParameters(const QString& taskName);
    void checkGeneralizationInstancesError(const QString& taskName);

    // Writing may replace a population that does not fit the population size
    // or the network, so the writers are not const.
    QDomDocument toXML();
    QDomDocument randomSearchToXML() const;
    QDomDocument evolutionaryAlgorithmToXML();
    QDomDocument gradientDescentToXML() const;
    QDomDocument conjugateGradientToXML() const;
    QDomDocument quasiNewtonMethodToXML() const;
    QDomDocument levenbergMarquardtAlgorithmToXML() const;

    void fromXML(const QDomNode& document);
    void randomSearchFromXML(const QDomNode& document);
    void evolutionaryAlgorithmFromXML(const QDomNode& document);
    void gradientDescentFromXML(const QDomNode& document);
    void conjugateGradientFromXML(const QDomNode& document);
    void quasiNewtonMethodFromXML(const QDomNode& document);
    void levenbergMarquardtAlgorithmFromXML(const QDomNode& document);

    // Above this many values (population size times parameters) a population is
    // refused rather than drawn: the spin box allows sizes far beyond memory.
    static constexpr qint64 maximumPopulationValues = 5000000;

public slots:
    // The two-item signature matches QListWidget::currentItemChanged.
    void setInitPage(QListWidgetItem* current, QListWidgetItem* previous);
    void setMainPage(QListWidgetItem* current, QListWidgetItem* previous);
    void setDefaultInteraction();
    void setLineEdit();
    void setEaPopulationSize(int size);
    void checkLevenbergMarquardtPageWarning();
    void checkLevenbergMarquardtPageError();
    void checkPopulation();
    void checkGeneralizationInstancesWarning();
    void enterPopulationSize(int size);
    void finishPopulationSizeEntry();

private:
    OutputWidget* getOutputWidget() const;
    // Both are declared [[noreturn]]: they never return normally, so a caller needs no path after
    // the call.
    [[noreturn]] void writeCheckError(const QString& message);
    [[noreturn]] void refuse(const QString& message);
    void checkWrittenNumbers();
    // This tests a size against maximumPopulationValues using the rule stated there. For example,
    // 1000 individuals of 5001 parameters make 5,001,000 values and exceed it, while 100
    // individuals of 50,000 parameters make exactly 5,000,000.
    bool populationExceedsLimit(int size) const;
    QString populationSizeRefusal(int size) const;
    bool populationFits(int size) const;
    void writeLevenbergMarquardtWarning();
    QString getLevenbergMarquardtIncompatibility() const;
    void connectControls();

    Ui::TrainingStrategyWidget* ui;
    Project* project = nullptr;
    EvolutionaryPopulation population;
    // The population size last entered within the limit; while the user types,
    // the size from before the typing.
    int acceptedPopulationSize = 0;
};

#endif
