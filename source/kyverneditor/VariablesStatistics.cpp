#include "VariablesStatistics.h"

#include <cmath>
#include <limits>

// Statistics: the extremes start from the first instance. The mean and the
// deviation come from Welford's running sums over values divided by a power
// of two near the column's largest magnitude: the division is exact, and no
// difference or square overflows. They stay exact for a constant column and
// never go negative.
VariablesStatistics VariablesStatistics::calculate(const QVector< QVector<double> >& matrix)
{
    const int instances = matrix.size();
    const int variables = matrix.first().size();

    QVector<double> newMinimums = matrix.first();
    QVector<double> newMaximums = matrix.first();
    double* minimum = newMinimums.data();
    double* maximum = newMaximums.data();
    for (int i = 1; i < instances; ++i) {
        const double* row = matrix.at(i).constData();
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
        const double* row = matrix.at(i).constData();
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

    VariablesStatistics statistics;
    statistics.minimums = newMinimums;
    statistics.maximums = newMaximums;
    statistics.means = newMeans;
    statistics.standardDeviations = newStandardDeviations;
    return statistics;
}
