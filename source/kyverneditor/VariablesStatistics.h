#ifndef VARIABLESSTATISTICS_H
#define VARIABLESSTATISTICS_H

#include <QVector>

// The minimum, maximum, mean and standard deviation of each variable (column)
// of a data matrix.
class VariablesStatistics
{
public:
    // The matrix has two instances or more, each with the same variables.
    static VariablesStatistics calculate(const QVector< QVector<double> >& matrix);

    QVector<double> minimums;
    QVector<double> maximums;
    QVector<double> means;
    QVector<double> standardDeviations;
};

#endif
