#ifndef CHARTREDUCTION_H
#define CHARTREDUCTION_H

#include "ChartAxis.h"

#include <QStringList>
#include <QVector>

// What a chart can show. Charts are drawn 500 by 300 pixels, and their plots
// within them somewhat less, by the room their axes take. The page fits each
// chart to its own plot's pixels as it draws it (DojoInterface's chart
// fitting); what the viewer reduces before that only keeps the page's script
// short, on a grid finer than any plot.
inline constexpr int chartWidth = 500;
inline constexpr int chartHeight = 300;
// The plot of a bars chart 300 pixels high has this many pixel rows, whatever
// its names. A bar needs at least one: a chart of more bars is as much taller.
inline constexpr int barsPlotRows = 223;
inline constexpr int barsChartHeight(int bars)
{
    return bars > barsPlotRows ? chartHeight - barsPlotRows + bars : chartHeight;
}
// The pie is 225 pixels across: its rim is about 700 pixels long, so past
// this many slices they average less than a pixel of it.
inline constexpr int maximumPieSlices = 700;
// No chart's plot has fewer pixel columns: its axes take less than the rest.
inline constexpr int narrowestPlotColumns = 300;
// The grid on which a long line is reduced before it goes to the page: eight
// times finer than the widest plot, so that what any plot of the chart shows
// moves by an eighth of a pixel at most.
inline constexpr int finePlotColumns = 8 * chartWidth;
// The grid on which a long regression's points are: twice as fine as the
// largest plot, so that a marker any plot draws moves by half a pixel at
// most, and the points kept are bounded by the plot's pixels.
inline constexpr int fineMarkerColumns = 2 * chartWidth;
inline constexpr int fineMarkerRows = 2 * chartHeight;
// A series of up to this many points goes to the page whole, and the page
// reduces it exactly.
inline constexpr int wholeSeriesPoints = 4 * finePlotColumns;

// Neighbouring bins, binsPerColumn to a column, so that there are at most the
// given columns: each column the highest frequency of its bins (the last one's
// of the bins left for it), so that no bin's peak is lost. Script numbers in
// and out.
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

#endif
