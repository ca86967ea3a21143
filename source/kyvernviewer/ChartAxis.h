#ifndef CHARTAXIS_H
#define CHARTAXIS_H

#include <QStringList>
#include <QVector>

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
// With includeZero the axis reaches zero whatever its ends. Ends that are
// equal or in the wrong order are left as they are (the chart parsers refuse
// such an axis before it gets here).
AxisRange drawableAxis(double minimum, double maximum, bool includeZero);

// A value as the chart draws it on an axis written with drawableAxis: one far
// outside is brought in to a distance at which its line still leaves the
// chart in the same direction, and one too close to zero to show becomes zero.
double drawableValue(double value, const AxisRange& axis, bool includeZero);

// Script numbers (as toScriptNumbers writes them) through drawableValue.
QStringList drawableValues(const QStringList& numbers, const AxisRange& axis, bool includeZero);

// How many of the script numbers drawableValue brings in from far outside.
int countFarOutside(const QStringList& numbers, const AxisRange& axis, bool includeZero);

// What a chart can show. Charts are drawn 500 by 300 pixels: a chart cannot
// show more points apart than it has pixels, and each point it is given
// costs the page time and memory whether it shows or not.
inline constexpr int chartWidth = 500;
inline constexpr int chartHeight = 300;
// A bar needs at least a pixel row of the chart's height.
inline constexpr int maximumBars = chartHeight;
// The pie is 225 pixels across: its rim is about 700 pixels long, so past
// this many slices they average less than a pixel of it.
inline constexpr int maximumPieSlices = 700;
// A histogram column needs at least a pixel column.
inline constexpr int maximumHistogramColumns = chartWidth;
// Points a line or regression chart draws; a longer series is first reduced
// to the points its pixels show apart.
inline constexpr int maximumChartPoints = 10000;
// What one page draws together. Each chart or network drawing costs the page
// about 10 ms and 250 KB however little it shows, and each bar, slice,
// column or point it draws more; all of it stays in memory with the page and
// is printed with it. Items each within their own limit still add up.
inline constexpr int maximumPageDrawings = 500;
inline constexpr quint64 maximumPageChartValues = 100000;
// A slice draws with its legend entry, some thirty times the cost of a
// point: ten full pies take about 3 s and 250 MB.
inline constexpr int maximumPagePieSlices = 10 * maximumPieSlices;
// A regression chart's points are markers, shapes of their own: nine charts
// of 10000 take 10 s and 1.1 GB; this many about 2.5 s and 250 MB.
inline constexpr int maximumPageChartMarkers = 2 * maximumChartPoints;

// Frequencies of neighbouring bins added up, binsPerColumn bins to a column,
// so that there are at most the given columns; totals are kept (a sum beyond
// the reals stays at the largest real). Script numbers in and out.
QStringList mergeBins(const QStringList& frequencies, int columns, int* binsPerColumn);

// Positions of the points of a line drawn on the axis (x as drawableAxis
// writes it) that a chart of the given pixel columns shows apart: of each run
// of neighbouring points in one pixel column, the first, the lowest, the
// highest and the last, in their order. Script numbers in.
QVector<int> lineColumnPoints(const QStringList& x, const QStringList& y, const AxisRange& xAxis, int columns);

// Positions of the first point on each pixel of a chart of the given size,
// its axes as drawableAxis writes them (y including zero): markers on one
// pixel draw alike.
QVector<int> scatterPixelPoints(const QStringList& x, const QStringList& y, const AxisRange& xAxis,
                                const AxisRange& yAxis, int width, int height);

// The entries at the given positions.
QStringList pickEntries(const QStringList& entries, const QVector<int>& positions);

// Pie sizes whose sum stays finite. A pie shows shares only, so all sizes are
// divided alike when their sum would overflow.
QStringList drawablePieValues(const QStringList& numbers);

#endif
