#ifndef CHARTAXIS_H
#define CHARTAXIS_H

#include <QStringList>

// The chart library divides an axis into ticks by stepping from one end to
// the other, and labels the ticks with at most 20 decimals. An axis narrower
// than its ends' precision never reaches the far end; one too small cannot be
// labelled. Points far outside an axis land beyond the largest real in pixels.
// These functions keep both within what the library draws.
struct AxisRange
{
    double minimum = 0.0;
    double maximum = 0.0;
};

// The ends to write for an axis: the given ones, or, where the library could
// not divide them, the nearest range it can (grown from the end nearer zero).
// With includeZero the axis reaches zero whatever its ends. Ends in the wrong
// order are swapped; equal ends (a series that never changes) are spread
// around their value, by half of it, or by 1 around zero, so that the value
// lies inside the axis.
AxisRange drawableAxis(double minimum, double maximum, bool includeZero);

// True when no axis the library can divide reaches the ends: both lie
// beyond largestAxisEnd on the same side of zero.
bool axisOutOfReach(double minimum, double maximum);
double largestAxisEnd();

// The ends the chart draws an axis between, zero included where asked.
void axisEnds(const AxisRange& axis, bool includeZero, double* low, double* high);

// A value as the chart draws it on an axis written with drawableAxis: one far
// outside is brought in to a distance at which its line still leaves the
// chart in the same direction, and one too close to zero to show becomes zero.
double drawableValue(double value, const AxisRange& axis, bool includeZero);

// Script numbers (as toScriptNumbers writes them) through drawableValue.
QStringList drawableValues(const QStringList& numbers, const AxisRange& axis, bool includeZero);

// Script numbers as a line or its markers draw them: one far outside brought
// in as drawableValue brings it, every other kept as it is, however close to
// zero (a point is placed from the axis's end, never drawn as a size).
QStringList reachableValues(const QStringList& numbers, const AxisRange& axis, bool includeZero);

// A line (script numbers, x and y of each point) as the chart draws it on its
// axes (written with drawableAxis, y including zero). Where it runs past what
// drawableValue reaches it is cut where it leaves that reach, and goes on
// along the reach's edge, far outside the plot, to where it comes back: the
// part the plot shows lies on the true line however far its points lie. A
// line of one point is a marker: it is brought in as reachableValues does.
void clipLineToReach(QStringList* x, QStringList* y, const AxisRange& xAxis, const AxisRange& yAxis);

// How many of the script numbers lie beyond the ends the chart draws the axis
// between (zero included where asked).
int countBeyondAxis(const QStringList& numbers, const AxisRange& axis, bool includeZero);

// A flat series is drawn with its first value moved a little, as
// perturbFirstValue moves it. Where that step would show on the axis drawn
// (0 becomes 0.001 on an axis of a billionth), the value moves to the next
// real beside it instead, towards the axis's inside; the list is then no
// longer flat. Other lists are returned as they are.
QStringList keepFlatSeriesOnAxis(const QStringList& numbers, const AxisRange& axis, bool includeZero);


// Pie sizes whose sum stays finite. A pie shows shares only, so all sizes are
// divided alike when their sum would overflow.
QStringList drawablePieValues(const QStringList& numbers);

#endif
