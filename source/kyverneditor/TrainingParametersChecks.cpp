/*
 * Tests the training page's real-valued parameters against fixed ranges and returns, for the first
 * rule that fails, one error line led by the task name, or an empty text when every test passes.
 * Random search, the evolutionary algorithm and Levenberg-Marquardt test their fields one after
 * another. The three line-search algorithms share firstLineSearchFailure, whose result is an index
 * into a message list kept by each caller, so the order of its tests must match the order of those
 * messages. The bounds are the same as those in the line edits' validator table in
 * TrainingStrategyWidget.cpp, and that page writes any non-empty result as an error.
 */
#include "TrainingParametersChecks.h"

#include "TrainingStrategyWidget.h"

namespace {

// The five tests shared by the line-search main algorithms; the texts differ
// from page to page, the bounds do not.
struct LineSearchValues
{
    // The fields are listed in the order firstLineSearchFailure tests them, and the index it
    // returns names the first one that failed.
    double tolerance;
    double incrementNorm;
    double performanceIncrease;
    double performanceGoal;
    double gradientNormGoal;
};

// Returns 0 to 4 in field order for the first value out of range, or -1 when all pass. Example: a
// tolerance of 1.0e-6 passes and an incrementNorm of 0.002 is above 1.0e-3, so the result is 1,
// even if later values fail too.
int firstLineSearchFailure(const LineSearchValues& v)
{
    // The tolerance range starts at 1.0e-12 rather than 0, so a tolerance of 0 fails here. Both
    // ends count as inside: 1.0e-3 passes.
    if (v.tolerance < 1.0e-12 || v.tolerance > 1.0e-3) return 0;
    if (v.incrementNorm < 0.0 || v.incrementNorm > 1.0e-3) return 1;
    if (v.performanceIncrease < 0.0 || v.performanceIncrease > 1.0e-3) return 2;
    // The two goals have only a lower bound, so any non-negative value passes.
    if (v.performanceGoal < 0.0) return 3;
    if (v.gradientNormGoal < 0.0) return 4;
    return -1;
}

} // namespace

// Stops at the first failing test, so a call reports at most one problem. The page's getters read
// text that is no number as 0, and 0 passes each of these lower bounds.
QString TrainingParametersChecks::randomSearch(const TrainingStrategyWidget& page, const QString& taskName)
{
    if (page.getRsFirstTrainingRate() < 0.0) {
        return taskName + " error: the random search first training rate must be equal or greater than 0.";
    }
    const double factor = page.getRsTrainingRateReductionFactor();
    // Both ends count as inside: 0 and 1 pass, and 1.01 fails.
    if (factor < 0.0 || factor > 1.0) {
        return taskName + " error: the random search training rate reduction factor must be comprised between 0 and 1.";
    }
    if (page.getRsPerformanceGoal() < 0.0) {
        return taskName + " error: the random search performance goal must be equal or greater than 0.";
    }
    return QString();
}

QString TrainingParametersChecks::evolutionaryAlgorithm(const TrainingStrategyWidget& page, const QString& taskName)
{
    // The prefix shared by every message below; each return adds only the field and its rule.
    const QString head = taskName + " error: the evolutionary algorithm ";
    if (page.getEaSelectivePressure() < 0.0) {
        return head + "selective pressure must be equal or greater than 0.";
    }
    if (page.getEaRecombinationSize() < 0.0) {
        return head + "recombination size must be equal or greater than 0.";
    }
    const double mutationRate = page.getEaMutationRate();
    if (mutationRate < 0.0 || mutationRate > 1.0) {
        return head + "mutation rate must be comprised between 0 and 1.";
    }
    if (page.getEaMutationRange() < 0.0) {
        return head + "mutation range must be equal or greater than 0.";
    }
    if (page.getEaMeanPerformanceGoal() < 0.0) {
        return head + "mean performance goal must be equal or greater than 0.";
    }
    if (page.getEaStandardDeviationPerformanceGoal() < 0.0) {
        return head + "standard deviation performance goal must be equal or greater than 0.";
    }
    if (page.getEaBestPerformanceGoal() < 0.0) {
        return head + "best performance goal must be equal or greater than 0.";
    }
    return QString();
}

QString TrainingParametersChecks::gradientDescent(const TrainingStrategyWidget& page, const QString& taskName)
{
    // Indexed by firstLineSearchFailure's result, so the entries must keep the order of
    // LineSearchValues' fields.
    const QStringList messages = {
        " error: the gradient descent training rate tolerance must be comprised between 1.0e-12 and 1.0e-3.",
        " error: the gradient descent minimum parameters increment norm must be comprised between 0 and 1.0e-3.",
        " error: the gradient descent minimum performance increase must be comprised between 0 and 1.0e-3.",
        " error: the gradient descent peformance goal must equal or greater than 0.",
        " error: the gradient descent gradient norm goal must equal or greater than 0."};
    // The braces fill LineSearchValues by position, so the getters must come in field order:
    // tolerance, increment norm, performance increase, performance goal, gradient norm goal.
    const int failure = firstLineSearchFailure({page.getGdTrainingRateTolerance(),
                                                page.getGdMinimumParametersIncrementNorm(),
                                                page.getGdMinimumPerformanceIncrease(), page.getGdPerformanceGoal(),
                                                page.getGdGradientNormGoal()});
    // A failure of -1 means every test passed, which gives an empty text.
    return failure >= 0 ? taskName + messages.at(failure) : QString();
}

QString TrainingParametersChecks::conjugateGradient(const TrainingStrategyWidget& page, const QString& taskName)
{
    const QStringList messages = {
        " error: the conjugate gradient training rate tolerance must be comprised between 1.0e-12 and 1.0e-3.",
        " error: the conjugate gradient minimum parameters increment norm must be comprised between 0 and 1.0e-3.",
        " error: the conjugate gradient minimum performance increase must be comprised between 0 and 1.0e-3.",
        " error: the conjugate gradient performance goal must be equal or greater than 0",
        " error: the conjugate gradient gradient norm goal must be equal or greater than 0"};
    // Same five tests and order as gradient descent, read from the conjugate gradient fields.
    const int failure = firstLineSearchFailure({page.getCgTrainingRateTolerance(),
                                                page.getCgMinimumParametersIncrementNorm(),
                                                page.getCgMinimumPerformanceIncrease(), page.getCgPerformanceGoal(),
                                                page.getCgGradientNormGoal()});
    return failure >= 0 ? taskName + messages.at(failure) : QString();
}

QString TrainingParametersChecks::quasiNewtonMethod(const TrainingStrategyWidget& page, const QString& taskName)
{
    const QStringList messages = {
        " error: the Quasi-Newton method training rate tolerance must be comprised between 1.0e-12 and 1.0e-3.",
        " error: the Quasi-Newton method minimum parameters increment norm must be comprised between 0 and 1.0e-3.",
        " error: the Quasi-Newton method minimum performance increase must be comprised between 0 and 1.0e-3.",
        " error: the Quasi-Newton method performance goal must be equal or greater than 0.",
        " error: the Quasi-Newton method gradient norm goal must be equal or greater than 0."};
    // Same five tests and order again, read from the quasi-Newton fields.
    const int failure = firstLineSearchFailure({page.getQnmTrainingRateTolerance(),
                                                page.getQnmMinimumParametersIncrementNorm(),
                                                page.getQnmMinimumPerformanceIncrease(), page.getQnmPerformanceGoal(),
                                                page.getQnmGradientNormGoal()});
    return failure >= 0 ? taskName + messages.at(failure) : QString();
}

// Runs the increment-norm, performance-increase and goal tests of the line-search algorithms, but
// puts a damping factor test where they test the tolerance, so it does not use
// firstLineSearchFailure's indices.
QString TrainingParametersChecks::levenbergMarquardt(const TrainingStrategyWidget& page, const QString& taskName)
{
    const QString head = taskName + " error: the Levenberg-Marquardt algorithm ";
    const double damping = page.getLmaDampingParameterFactor();
    // This is the only range here that starts above 0: 2 and 20 pass, and 1.5 or 25 fail.
    if (damping < 2.0 || damping > 20.0) {
        return head + "damping parameter factor must be comprised between 2 and 20.";
    }
    const double incrementNorm = page.getLmaMinimumParametersIncrementNorm();
    if (incrementNorm < 0.0 || incrementNorm > 1.0e-3) {
        return head + "minimum parameters increment norm must be comprised between 0 and 1.0e-3.";
    }
    const double performanceIncrease = page.getLmaMinimumPerformanceIncrease();
    if (performanceIncrease < 0.0 || performanceIncrease > 1.0e-3) {
        return head + "minimum performance increase must be comprised between 0 and 1.0e-3.";
    }
    if (page.getLmaPerformanceGoal() < 0.0) {
        return head + "performance goal must be equal or greater than 0.";
    }
    if (page.getLmaGradientNormGoal() < 0.0) {
        return head + "gradient norm goal must be equal or greater than 0.";
    }
    return QString();
}
