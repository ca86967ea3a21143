#include "ChartPoints.h"

#include "ChartReduction.h"
#include "OutputTags.h"
#include "PageItems.h"
#include "ScriptText.h"
#include "ViewerLog.h"

#include <algorithm>
#include <cmath>

namespace PageItems {

// The points a line or regression's script holds, where its list is not
// reduced first: a longer one holds at least none.
quint64 wholeSeriesLength(int points)
{
    return points <= wholeSeriesPoints ? quint64(points) : 0;
}

// A series too long for its script to hold whole costs its reading and
// reduction, by its length; a shorter one is charged as the chart's points.
DrawingCost longSeriesRead(int points)
{
    return points > wholeSeriesPoints ? pointsReadCost(quint64(points)) : DrawingCost();
}

// Values brought in to the chart's edge: the log says how many.
void reportFarOutside(const QStringList& numbers, bool includeZero, const QString& what, const QString& itemName,
                      const AxisRange& axis)
{
    const int count = countFarOutside(numbers, axis, includeZero);
    if (count == 0) return;
    double low = 0.0;
    double high = 0.0;
    axisEnds(axis, includeZero, &low, &high);
    writeLogMessage(QStringLiteral("Warning: ") + what + QStringLiteral(" of the ") + itemName
                    + QStringLiteral(" far outside its axis from ") + formatReal(low) + QStringLiteral(" to ")
                    + formatReal(high) + QStringLiteral(" are drawn at its edge: ") + QString::number(count)
                    + QStringLiteral(" of ") + QString::number(numbers.size()) + QLatin1Char('.'));
}

// An axis end, intercept or slope. Missing or empty it reads as 0, as stored
// files rely on; any other text must be a finite real written with a point,
// or problem names it; finite goes false at a number beyond the reals.
double readChartReal(const QDomElement& item, const QString& tag, QString* problem, bool* finite)
{
    const QString text = childText(item, tag);
    double value = 0.0;
    if (text.trimmed().isEmpty()) return 0.0;
    const RealText read = readRealText(text, &value);
    if (read == RealText::Finite) return value;
    // A number beyond the reals is named by the callers' own line.
    if (read == RealText::NotFinite) {
        *finite = false;
    } else if (problem->isEmpty()) {
        *problem = QStringLiteral("its ") + tag + QStringLiteral(" \"") + quotedInLine(text)
            + QStringLiteral("\" is not a finite real written with a point");
    }
    return 0.0;
}

// False with problem naming the first bad axis end, or empty when a point is.
bool readChartNumbers(const QStringList& xTexts, const QStringList& yTexts, const QDomElement& item,
                      ChartValues* values, QString* problem)
{
    problem->clear();
    bool finite = true;
    values->xMinimum = readChartReal(item, OutputTags::xMinimum, problem, &finite);
    values->xMaximum = readChartReal(item, OutputTags::xMaximum, problem, &finite);
    values->yMinimum = readChartReal(item, OutputTags::yMinimum, problem, &finite);
    values->yMaximum = readChartReal(item, OutputTags::yMaximum, problem, &finite);
    if (!problem->isEmpty() || !finite) return false;
    return toScriptNumbers(xTexts, &values->x) && toScriptNumbers(yTexts, &values->y);
}

// The axis the chart library draws for held ends.
AxisRange drawnAxis(const AxisRange& held, bool includeZero)
{
    return drawableAxis(held.minimum, held.maximum, includeZero);
}

// Points as the axes draw them: the axes that the writers widen where the
// chart library could not divide them, and no point where a pixel overflows.
// Every other value stays as it is, however close to zero, and a flat series
// stays on its axis however narrow that is.
void fitPointsToAxes(ChartValues* values)
{
    const AxisRange xAxis = drawnAxis(values->xHeld, false);
    const AxisRange yAxis = drawnAxis(values->yHeld, true);
    values->x = reachableValues(values->x, xAxis, false);
    values->y = keepFlatSeriesOnAxis(reachableValues(values->y, yAxis, true), yAxis, true);
}


// An axis runs out to the lowest and highest values beyond the ends it draws,
// as a bars chart's value axis runs to its highest bar, so that no point is
// cut; no further than a chart's axis reaches (a point beyond that is drawn
// at its edge, see reportFarPoints). Ends in the wrong order are put in order.
// heldEnds gets each end moved.
AxisRange holdPoints(const HeldAxis& axis, const QStringList& numbers, QVector<QPair<QString, QString>>* heldEnds)
{
    const bool reversed = axis.minimum > axis.maximum;
    AxisRange held{std::min(axis.minimum, axis.maximum), std::max(axis.minimum, axis.maximum)};
    const QString lowTag = reversed ? axis.maximumTag : axis.minimumTag;
    const QString highTag = reversed ? axis.minimumTag : axis.maximumTag;
    double low = 0.0;
    double high = 0.0;
    axisEnds(held, axis.includeZero, &low, &high);
    double lowest = low;
    double highest = high;
    QString lowestWhat;
    QString highestWhat;
    for (const QString& number : numbers) {
        const double value = readReal(number);
        if (value < lowest) {
            lowest = value;
            lowestWhat = QStringLiteral("the lowest ") + axis.name + QStringLiteral(" value");
        }
        if (value > highest) {
            highest = value;
            highestWhat = QStringLiteral("the highest ") + axis.name + QStringLiteral(" value");
        }
    }
    for (const double end : axis.lineEnds) {
        if (end < lowest) {
            lowest = end;
            lowestWhat = QStringLiteral("where the regression line ends");
        }
        if (end > highest) {
            highest = end;
            highestWhat = QStringLiteral("where the regression line ends");
        }
    }
    const double reach = largestAxisEnd();
    const struct
    {
        bool moved;
        double end;
        QString what;
        QString runs;
        QString beyond;
        QString tag;
        double given;
    } ends[] = {{std::max(lowest, -reach) < low, std::max(lowest, -reach), lowestWhat, QStringLiteral(" runs from "),
                 QStringLiteral(", below the "), lowTag, held.minimum},
                {std::min(highest, reach) > high, std::min(highest, reach), highestWhat, QStringLiteral(" runs to "),
                 QStringLiteral(", above the "), highTag, held.maximum}};
    for (const auto& end : ends) {
        if (!end.moved) continue;
        const QString what = end.end == lowest || end.end == highest ? end.what
                                                                     : QStringLiteral("as far as a chart's axis reaches");
        const QString reason = end.runs + formatReal(end.end) + QStringLiteral(", ") + what + end.beyond + end.tag
            + QStringLiteral(" of ") + formatReal(end.given) + QStringLiteral(" that the document gives.");
        heldEnds->append({axis.name, reason});
    }
    if (ends[0].moved) held.minimum = ends[0].end;
    if (ends[1].moved) held.maximum = ends[1].end;
    return held;
}

// Both axes through holdPoints.
void holdPointsOnAxes(ChartValues* values, const QVector<double>& regressionEnds)
{
    values->heldEnds.clear();
    values->xHeld = holdPoints({QStringLiteral("x"), QStringLiteral("XMinimum"), QStringLiteral("XMaximum"),
                                values->xMinimum, values->xMaximum, false, {}},
                               values->x, &values->heldEnds);
    values->yHeld = holdPoints({QStringLiteral("y"), QStringLiteral("YMinimum"), QStringLiteral("YMaximum"),
                                values->yMinimum, values->yMaximum, true, regressionEnds},
                               values->y, &values->heldEnds);
}

// What the page shows beside the chart of its axes run out to its points.
QString heldEndsNote(const ChartValues& values)
{
    QStringList sentences;
    for (const auto& end : values.heldEnds) sentences << QStringLiteral("The ") + end.first + QStringLiteral(" axis") + end.second;
    return sentences.join(QLatin1Char(' '));
}

// The chart shows other ends than the document gives, beyond running them
// out to its points: the log says so, naming the ends drawn (zero included
// on the y axis).
void reportRedrawnAxes(const ChartValues& values, const QString& itemName)
{
    const struct
    {
        const char* name;
        double minimum;
        double maximum;
        AxisRange held;
        bool includeZero;
    } axes[] = {{"x", values.xMinimum, values.xMaximum, values.xHeld, false},
                {"y", values.yMinimum, values.yMaximum, values.yHeld, true}};
    for (const auto& axis : axes) {
        const bool reversed = axis.minimum > axis.maximum;
        const AxisRange drawn = drawnAxis(axis.held, axis.includeZero);
        if (!reversed && drawn.minimum == axis.held.minimum && drawn.maximum == axis.held.maximum) continue;
        const double named[] = {reversed ? axis.minimum : axis.held.minimum,
                                reversed ? axis.maximum : axis.held.maximum};
        const QString why = reversed              ? QStringLiteral(" has its ends in the wrong order")
            : axis.held.minimum == axis.held.maximum ? QStringLiteral(" has no length")
                                                     : QStringLiteral(" cannot be divided into ticks");
        double low = 0.0;
        double high = 0.0;
        axisEnds(drawn, axis.includeZero, &low, &high);
        writeLogMessage(QStringLiteral("Warning: the ") + QLatin1String(axis.name) + QStringLiteral(" axis of the ")
                        + itemName + QStringLiteral(" from ") + formatReal(named[0]) + QStringLiteral(" to ")
                        + formatReal(named[1]) + why + QStringLiteral("; it is drawn from ") + formatReal(low)
                        + QStringLiteral(" to ") + formatReal(high) + QLatin1Char('.'));
    }
}

// An axis whose ends both lie past what the library divides, on one side of
// zero, cannot hold a point; empty when both axes can.
QString outOfReachAxis(const ChartValues& values)
{
    const struct
    {
        const char* name;
        double minimum;
        double maximum;
    } axes[] = {{"x", values.xMinimum, values.xMaximum}, {"y", values.yMinimum, values.yMaximum}};
    for (const auto& axis : axes) {
        if (!axisOutOfReach(axis.minimum, axis.maximum)) continue;
        return QStringLiteral("its ") + QLatin1String(axis.name) + QStringLiteral(" axis from ")
            + formatReal(axis.minimum) + QStringLiteral(" to ") + formatReal(axis.maximum)
            + QStringLiteral(" lies beyond ") + formatReal(largestAxisEnd())
            + QStringLiteral(" from zero, as far as a chart's axis reaches");
    }
    return QString();
}

void reportFarPoints(const ChartValues& values, const QString& itemName)
{
    const AxisRange xAxis = drawnAxis(values.xHeld, false);
    const AxisRange yAxis = drawnAxis(values.yHeld, true);
    reportFarOutside(values.x, false, QStringLiteral("x values"), itemName, xAxis);
    reportFarOutside(values.y, true, QStringLiteral("y values"), itemName, yAxis);
}

// Once the page has taken a line or regression chart: the notes on its axes
// run out to its points, redrawn axes and far points, and, when its plot draws fewer points than it
// has, the note on how; then the points its script holds are kept (all of
// them when kept is empty).
void noteAndKeep(ChartValues* values, const QVector<int>& kept, bool reduced, const QString& itemName,
                 const QString& reduction)
{
    for (const auto& end : values->heldEnds) {
        writeLogMessage(QStringLiteral("Warning: the ") + end.first + QStringLiteral(" axis of the ") + itemName
                        + end.second);
    }
    reportRedrawnAxes(*values, itemName);
    reportFarPoints(*values, itemName);
    if (reduced) {
        writeLogMessage(QStringLiteral("Warning: the ") + itemName + QStringLiteral(" has ")
                        + QString::number(values->x.size()) + QStringLiteral(" points; ") + reduction
                        + QLatin1Char('.'));
    }
    if (kept.isEmpty()) return;
    values->x = pickEntries(values->x, kept);
    values->y = pickEntries(values->y, kept);
}


} // namespace PageItems
