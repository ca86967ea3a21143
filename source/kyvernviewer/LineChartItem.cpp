/*
 * Turns a line-chart element into a Dojo chart script on the report page, and also writes the
 * scatter chart script of the same shape. append checks the page's room using the listed point
 * count before any point is parsed. It then reads and checks the x and y values, keeps the points
 * that show in each pixel column, charges the page for the points drawn, and appends the script
 * and its division under one id. Each write function joins the module list, the series, the axis
 * options and the render call into one script.
 */
#include "LineChartItem.h"

#include "ChartAxis.h"
#include "ChartPoints.h"
#include "ChartReduction.h"
#include "ChartScript.h"
#include "DojoInterface.h"
#include "OutputTags.h"
#include "PageItems.h"
#include "ReportPage.h"
#include "ScriptText.h"
#include "ViewerLog.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace PageItems;
using namespace ChartScript;

void LineChartItem::append(const QDomElement& item)
{
    page->appendCaption(item);
    const int listed = page->pointCount(item, OutputTags::yData);
    // The cost is charged on the count of listed points before any text is split or parsed, so a
    // chart refused here costs no parse.
    if (!page->roomForDrawing(QStringLiteral("line chart"), lineCost(wholeSeriesLength(listed)) + longSeriesRead(listed))) {
        return;
    }
    const QStringList xTexts = pointEntries(page->splitList(item, OutputTags::xData));
    const QStringList yTexts = pointEntries(page->splitList(item, OutputTags::yData));
    const QString itemName = QStringLiteral("line chart");
    if (!page->listSizesMatch(xTexts, yTexts,
                              QStringLiteral("Error: the number of x values = %1 is different that the number of y values = %2"),
                              itemName)) {
        return;
    }
    ChartValues values;
    QString problem;
    // On failure, readChartNumbers leaves its reason in problem, and the page shows that reason in
    // place of the chart.
    if (!readChartNumbers(xTexts, yTexts, item, &values, &problem)) {
        page->refuseChart(itemName, problem);
        return;
    }
    // An empty text means the values fit on an axis the chart can draw.
    const QString axisFault = outOfReachAxis(values);
    if (!axisFault.isEmpty()) {
        page->refuseChart(itemName, axisFault);
        return;
    }
    holdPointsOnAxes(&values);
    // Of the points in one pixel column only the way in, the lowest, the
    // highest and the way out show: the page draws these of its own plot's
    // columns, at most what the widest plot would.
    const AxisRange xAxis = drawnAxis(values.xHeld, false);
    const int count = values.x.size();
    // reduced only records whether the chart-width columns would drop any point; it decides
    // whether noteAndKeep says so.
    const bool reduced = lineColumnPoints(values.x, values.y, xAxis, chartWidth).size() < count;
    // Up to wholeSeriesPoints points, kept stays empty and means every point is drawn. For
    // example, 500 points under that limit are charged and drawn as 500.
    const QVector<int> kept =
        count > wholeSeriesPoints ? lineColumnPoints(values.x, values.y, xAxis, finePlotColumns) : QVector<int>();
    // This second charge is for the points actually drawn, plus the read of every listed point.
    if (!page->chargePageDrawing(itemName, lineCost(quint64(kept.isEmpty() ? count : kept.size())) + longSeriesRead(count))) {
        return;
    }
    // This is set only after the charge succeeds, so a refused chart leaves the flag as it was.
    page->pageHasCharts = true;
    noteAndKeep(&values, kept, reduced, itemName,
                QStringLiteral("of each run of them in one pixel column of its plot the first, last, lowest and highest"
                               " are drawn, which show the same line"),
                QStringLiteral("the line is"));
    fitPointsToAxes(&values, true);
    const QString series = dojo.writeSeries(QStringLiteral("data"), values.x, values.y);
    // The two titles go in as a pair, so first() is the x title and last() is the y title.
    const QStringList titles = drawnTexts({childText(item, OutputTags::xLabel), childText(item, OutputTags::yLabel)},
                                          drawnTitleLength, QStringLiteral("axis titles"), itemName);
    const QString xOptions =
        dojo.writeXAxisOptions(titles.first(), values.xHeld.minimum, values.xHeld.maximum);
    const QString yOptions =
        dojo.writeYAxisOptions(titles.last(), values.yHeld.minimum, values.yHeld.maximum);
    const QString id = page->newElementId();
    // The points were read at the build; the step draws those kept.
    page->appendDrawing(writeLineChart(series, xOptions, yOptions, id, heldEndsNote(values)), id, itemName,
                        lineCost(quint64(kept.isEmpty() ? count : kept.size())));
    page->appendDivision(id, chartStyle());
}

QString LineChartItem::writeLineChart(const QString& series, const QString& xAxisOptions,
                                      const QString& yAxisOptions, const QString& id, const QString& note) const
{
    // A line of one point is no line: its point is drawn as a marker.
    return writeChartOpening(dojo.getTheme())
        + QStringLiteral("',\n'dojox/charting/plot2d/Lines',\n'dojox/charting/plot2d/Markers',\n"
                         "'dojox/charting/axis2d/Default',\n'dojo/domReady!'\n],\nfunction(Chart, theme){\n")
        + series + QStringLiteral("var chart = new Chart(") + quoted(id)
        + QStringLiteral(");\nchart.setTheme(theme);\nchart.addPlot('default', {type: 'Lines', markers: data.length == 1});\n")
        + xAxisOptions + QStringLiteral("chart.addAxis('x', xAxisOptions);\n") + yAxisOptions
        + QStringLiteral("chart.addAxis('y', yAxisOptions);\nchart.addSeries('default', data);\n"
                         "kyvernPlots.fitLine(chart, 'default');\n")
        + writeChartNote(note) + QStringLiteral("chart.render();\n}\n);\n");
}

QString LineChartItem::writeScatterChart(const QString& first, const QString& second,
                                         const QString& xAxisOptions, const QString& yAxisOptions,
                                         const QString& id) const
{
    // Both series fragments are written before the chart is made; the series added is the one
    // named data. Unlike the line chart, there is no note and no fitLine call.
    return writeChartOpening(dojo.getTheme())
        + QStringLiteral("',\n'dojox/charting/plot2d/Scatter',\n'dojox/charting/plot2d/Markers',\n"
                         "'dojox/charting/axis2d/Default',\n'dojo/domReady!'\n],\nfunction(Chart, theme){\n")
        + first + second + QStringLiteral("var chart = new Chart(") + quoted(id)
        + QStringLiteral(");\nchart.setTheme(theme);\nchart.addPlot('default', {type: 'Scatter'});\n")
        + xAxisOptions + QStringLiteral("chart.addAxis('x', xAxisOptions);\n") + yAxisOptions
        + QStringLiteral("chart.addAxis('y', yAxisOptions);\nchart.addSeries('default', data);\n"
                         "chart.render();\n}\n);\n");
}
