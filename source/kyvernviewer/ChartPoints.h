#ifndef CHARTPOINTS_H
#define CHARTPOINTS_H

#include "ChartAxis.h"
#include "PageBudget.h"

#include <QDomElement>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// What the line and regression charts share: their points and axis ends read
// and checked, the axes held around the points, and the notes on them.
namespace PageItems {

// The points and axis ends of a line or regression chart, read and checked.
struct ChartValues
{
    QStringList x;
    QStringList y;
    // The ends the document gives.
    double xMinimum = 0.0;
    double xMaximum = 0.0;
    double yMinimum = 0.0;
    double yMaximum = 0.0;
    // The ends that hold every point (see holdPoints), in order; the chart
    // library may yet widen them (drawableAxis).
    AxisRange xHeld;
    AxisRange yHeld;
    // For each end holdPoints moved: its axis's name, and why it runs where it does.
    QVector<QPair<QString, QString>> heldEnds;
};


// One axis of a line or regression chart as holdPoints reads it.
struct HeldAxis
{
    QString name;
    QString minimumTag;
    QString maximumTag;
    double minimum;
    double maximum;
    bool includeZero;
    // Values the axis must hold, beside the points': where the regression line ends.
    QVector<double> lineEnds;
};

// The points a line or regression's script holds, where its list is not
// reduced first: a longer one holds at least none.
quint64 wholeSeriesLength(int points);
// A series too long for its script to hold whole costs its reading and
// reduction, by its length; a shorter one is charged as the chart's points.
DrawingCost longSeriesRead(int points);

// Values brought in to the chart's edge: the log says how many.
void reportFarOutside(const QStringList& numbers, bool includeZero, const QString& what, const QString& itemName,
                      const AxisRange& axis);
double readChartReal(const QDomElement& item, const QString& tag, QString* problem, bool* finite);
// False with problem naming the first bad axis end, or empty when a point is.
bool readChartNumbers(const QStringList& xTexts, const QStringList& yTexts, const QDomElement& item,
                      ChartValues* values, QString* problem);
// The axis the chart library draws for held ends.
AxisRange drawnAxis(const AxisRange& held, bool includeZero);
void fitPointsToAxes(ChartValues* values);
AxisRange holdPoints(const HeldAxis& axis, const QStringList& numbers, QVector<QPair<QString, QString>>* heldEnds);
void holdPointsOnAxes(ChartValues* values, const QVector<double>& regressionEnds = {});
QString heldEndsNote(const ChartValues& values);
void reportRedrawnAxes(const ChartValues& values, const QString& itemName);
QString outOfReachAxis(const ChartValues& values);
void reportFarPoints(const ChartValues& values, const QString& itemName);
void noteAndKeep(ChartValues* values, const QVector<int>& kept, bool reduced, const QString& itemName,
                 const QString& reduction);

} // namespace PageItems

#endif
