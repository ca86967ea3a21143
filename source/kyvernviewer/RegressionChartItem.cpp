/*
 * Builds a linear regression chart item on the report page from its x and y point lists and its
 * intercept and slope values. append asks the page for room before reading the lists. It refuses
 * the chart through the page, with a logged and shown reason, when the lists differ in length, a
 * value fails to read, the line leaves the reals or an axis is out of reach. Otherwise it charges
 * the page budget and appends a drawing script together with the division it draws into. The
 * script draws three series on shared axes: a grey line between the corners of the data's range,
 * the data as scatter markers, and the fitted line.
 */
#include "RegressionChartItem.h"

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

void RegressionChartItem::append(const QDomElement& item)
{
    page->appendCaption(item);
    const int listed = page->pointCount(item, OutputTags::yData);
    // The least cost is weighed from the count of listed y points alone, before either list is
    // split, so an oversized item is refused without its points being read.
    if (!page->roomForDrawing(QStringLiteral("linear regression chart"),
                              regressionCost(wholeSeriesLength(listed)) + longSeriesRead(listed))) {
        return;
    }
    const QStringList xTexts = pointEntries(page->splitList(item, OutputTags::xData));
    const QStringList yTexts = pointEntries(page->splitList(item, OutputTags::yData));
    const QString itemName = QStringLiteral("linear regression chart");
    if (!page->listSizesMatch(xTexts, yTexts,
                              QStringLiteral("Error: the number of x values = %1 is different that the number of y values = %2"),
                              itemName)) {
        return;
    }
    double intercept = 0.0;
    double slope = 0.0;
    // Both values are read, and an intercept problem is reported ahead of a slope problem.
    QString problem = lineRealRefusal(item, OutputTags::intercept, &intercept);
    const QString slopeProblem = lineRealRefusal(item, OutputTags::slope, &slope);
    if (problem.isEmpty()) problem = slopeProblem;
    ChartValues values;
    QString pointProblem;
    // Points are read only when both line values were read, so problem keeps the first reason
    // found.
    const bool numbersOk = problem.isEmpty() && readChartNumbers(xTexts, yTexts, item, &values, &pointProblem);
    if (problem.isEmpty()) problem = pointProblem;
    // These are the line's values at the ends of the x range: slope 2, intercept 1 and x from 0 to
    // 10 give 1 and 21. They are computed before numbersOk is checked but used only after it
    // passes.
    const double regressionStart = slope * values.xMinimum + intercept;
    const double regressionEnd = slope * values.xMaximum + intercept;
    if (!numbersOk) {
        page->refuseChart(itemName, problem);
        return;
    }
    // A large slope times a large x can overflow to infinity, as slope 1e300 at x 1e10 does.
    if (!std::isfinite(regressionStart) || !std::isfinite(regressionEnd)) {
        page->refuseChart(itemName, QStringLiteral("its regression line, Slope times x plus Intercept, goes beyond the reals"
                                                   " between the ends of its x axis"));
        return;
    }
    const QString axisFault = outOfReachAxis(values);
    if (!axisFault.isEmpty()) {
        page->refuseChart(itemName, axisFault);
        return;
    }
    // The line's two end values are passed along with the points, so the held ranges take the line
    // into account.
    holdPointsOnAxes(&values, {regressionStart, regressionEnd});
    // Markers on one pixel draw alike: the page draws one on each pixel of
    // its own plot, at most what the largest plot would; the identity and
    // regression lines are two points each.
    const AxisRange xAxis = drawnAxis(values.xHeld, false);
    const AxisRange yAxis = drawnAxis(values.yHeld, true);
    const int count = values.x.size();
    // reduced tells whether the plot at chartWidth by chartHeight would merge markers on shared
    // pixels; it only feeds the note written by noteAndKeep.
    const bool reduced = scatterPixelPoints(values.x, values.y, xAxis, yAxis, chartWidth, chartHeight).size() < count;
    // Only a series longer than wholeSeriesPoints is thinned, to one point per pixel of the finer
    // grid. An empty kept means every point is drawn and charged.
    const QVector<int> kept = count > wholeSeriesPoints
        ? scatterPixelPoints(values.x, values.y, xAxis, yAxis, fineMarkerColumns, fineMarkerRows)
        : QVector<int>();
    // The same cost is charged here and passed to appendDrawing below as the drawing step's work.
    if (!page->chargePageDrawing(itemName,
                                 regressionCost(quint64(kept.isEmpty() ? count : kept.size())) + longSeriesRead(count))) {
        return;
    }
    page->pageHasCharts = true;
    noteAndKeep(&values, kept, reduced, itemName,
                QStringLiteral("markers on one pixel of its plot draw alike, so one is drawn on each pixel they fall on"),
                QString());
    // Both lines are copies of values with only their x and y replaced, so they share its axis
    // ranges. The identity line runs from (xMinimum, yMinimum) to (xMaximum, yMaximum).
    ChartValues identity = values;
    identity.x = QStringList{formatReal(values.xMinimum), formatReal(values.xMaximum)};
    identity.y = QStringList{formatReal(values.yMinimum), formatReal(values.yMaximum)};
    ChartValues regression = values;
    regression.x = identity.x;
    regression.y = QStringList{formatReal(regressionStart), formatReal(regressionEnd)};
    fitPointsToAxes(&values, false);
    // The two-point lines are fitted with true and the data with false.
    for (ChartValues* series : {&identity, &regression}) fitPointsToAxes(series, true);
    const QString identitySeries = dojo.writeSeries(QStringLiteral("identity"), identity.x, identity.y);
    const QString data = dojo.writeSeries(QStringLiteral("data"), values.x, values.y);
    const QString regressionSeries =
        dojo.writeSeries(QStringLiteral("regression"), regression.x, regression.y);
    const QString labels = dojo.writeLabels(xTexts);
    // Titles are cut to drawnTitleLength; the first is the x title and the last the y title.
    const QStringList titles = drawnTexts({childText(item, OutputTags::xLabel), childText(item, OutputTags::yLabel)},
                                          drawnTitleLength, QStringLiteral("axis titles"), itemName);
    const QString xOptions =
        dojo.writeXAxisOptions(titles.first(), values.xHeld.minimum, values.xHeld.maximum);
    const QString yOptions =
        dojo.writeYAxisOptions(titles.last(), values.yHeld.minimum, values.yHeld.maximum);
    const QString id = page->newElementId();
    page->appendDrawing(writeLinearRegressionChart(labels, identitySeries, data, regressionSeries, xOptions,
                                                   yOptions, id, heldEndsNote(values)),
                        id, itemName, regressionCost(quint64(kept.isEmpty() ? count : kept.size())));
    page->appendDivision(id, chartStyle());
}

QString RegressionChartItem::writeLinearRegressionChart(const QString& labels, const QString& identity,
                                                        const QString& data, const QString& regression,
                                                        const QString& xAxisOptions, const QString& yAxisOptions,
                                                        const QString& id, const QString& note) const
{
    // The data series is added with its first point only. After render, kyvernPlots.drawMarkers
    // draws every marker from the full data.
    return writeChartOpening(dojo.getTheme())
        + QStringLiteral("',\n'dojox/charting/plot2d/Lines',\n'dojox/charting/plot2d/Scatter',\n"
                         "'dojox/charting/plot2d/Markers',\n'dojox/charting/axis2d/Default',\n"
                         "'dojo/domReady!'\n],\nfunction(Chart, theme){\n")
        + labels + identity + data + regression + QStringLiteral("var chart = new Chart(") + quoted(id)
        + QStringLiteral(");\nchart.setTheme(theme);\n") + xAxisOptions
        + QStringLiteral("chart.addAxis('x', xAxisOptions);\n") + yAxisOptions
        + QStringLiteral(
            "chart.addAxis('y', yAxisOptions);\nchart.addPlot('IdentityPlot', {type:'Lines'});\n"
            "chart.addSeries('Identity', identity, {plot:'IdentityPlot', stroke:{color:'grey', width:1}});\n"
            "chart.addPlot('DataPlot', {type:'Scatter', markers:true});\n"
            "chart.addSeries('Data', data.slice(0, 1), {plot:'DataPlot'});\n"
            "chart.addPlot('RegressionPlot', {type:'Lines'});\n"
            "chart.addSeries('Regression', regression, {plot:'RegressionPlot', stroke:{width:2}});\n")
        + writeChartNote(note)
        + QStringLiteral("chart.render();\nkyvernPlots.drawMarkers(chart, 'Data', data);\n}\n);\n");
}
