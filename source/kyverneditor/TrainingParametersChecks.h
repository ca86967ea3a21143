#ifndef TRAININGPARAMETERSCHECKS_H
#define TRAININGPARAMETERSCHECKS_H

#include <QString>

class TrainingStrategyWidget;

// The range checks of each training algorithm's parameters, as the page
// shows them: the line of the first that fails, or an empty text.
class TrainingParametersChecks
{
public:
    static QString randomSearch(const TrainingStrategyWidget& page, const QString& taskName);
    static QString evolutionaryAlgorithm(const TrainingStrategyWidget& page, const QString& taskName);
    static QString gradientDescent(const TrainingStrategyWidget& page, const QString& taskName);
    static QString conjugateGradient(const TrainingStrategyWidget& page, const QString& taskName);
    static QString quasiNewtonMethod(const TrainingStrategyWidget& page, const QString& taskName);
    static QString levenbergMarquardt(const TrainingStrategyWidget& page, const QString& taskName);
};

#endif
