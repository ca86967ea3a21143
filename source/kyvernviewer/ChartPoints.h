#ifndef CHARTPOINTS_H
#define CHARTPOINTS_H

#include "ChartAxis.h"
#include "PageBudget.h"

#include <QDomElement>
#include <QHash>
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
    // The ends read as 0 because they are no finite real: each tag's text,
    // and the sentence of the note that says so.
    QHash<QString, QString> unreadEnds;
    QStringList unreadNotes;
    // The sentences of the note on points beyond the axes drawn.
    QStringList beyondNotes;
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
    // The texts of ends read as 0, by tag.
    QHash<QString, QString> unread;
};

// The points a line or regression's script holds, where its list is not
// reduced first: a longer one holds at least none.
quint64 wholeSeriesLength(int points);
// A series too long for its script to hold whole costs its reading and
// reduction, by its length; a shorter one is charged as the chart's points.
DrawingCost longSeriesRead(int points);

// Points beyond the ends an axis is drawn between, which the plot does not
// show: the sentence of the chart's note that says how many and how the line
// goes towards them (lines, when it has them), or empty.
QString beyondAxisNote(const QStringList& numbers, bool includeZero, const QString& axisName, const AxisRange& axis,
                       const QString& lines);
// An axis end, intercept or slope: missing or empty it reads as 0; any text
// that is no finite real reads as 0 too, and why says what it is.
double readChartReal(const QDomElement& item, const QString& tag, QString* why);
// A slope or intercept that is no finite real refuses the chart; empty when it is one.
QString lineRealRefusal(const QDomElement& item, const QString& tag, double* value);
// The axis ends, each that is no finite real read as 0 and noted; and the
// points. False, with problem naming the first value of a point that is none.
bool readChartNumbers(const QStringList& xTexts, const QStringList& yTexts, const QDomElement& item,
                      ChartValues* values, QString* problem);
// The axis the chart library draws for held ends.
AxisRange drawnAxis(const AxisRange& held, bool includeZero);
// A line is cut where it leaves what the axes reach; markers are brought in.
void fitPointsToAxes(ChartValues* values, bool line);
AxisRange holdPoints(const HeldAxis& axis, const QStringList& numbers, QVector<QPair<QString, QString>>* heldEnds);
void holdPointsOnAxes(ChartValues* values, const QVector<double>& regressionEnds = {});
QString heldEndsNote(const ChartValues& values);
void reportRedrawnAxes(const ChartValues& values, const QString& itemName);
QString outOfReachAxis(const ChartValues& values);
void noteBeyondAxes(ChartValues* values, const QString& itemName, const QString& lines);
// lines names the chart's line ("the line is") where the beyond note speaks of it.
void noteAndKeep(ChartValues* values, const QVector<int>& kept, bool reduced, const QString& itemName,
                 const QString& reduction, const QString& lines);

} // namespace PageItems

#endif
