/*
 * Turns a pie chart element of the report into a Dojo charting script on the report page. append
 * checks the page's room and budget, the list sizes, the slice limit and the numbers in turn, and
 * gives up at the first refusal. It then builds the data with writePieChartData and wraps it with
 * writePieChart, which also uses writePiePlotOptions. The chart and its legend get two new element
 * ids, which are passed both to the script and to the page's divisions.
 */
#include "PieChartItem.h"

#include "ChartAxis.h"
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

void PieChartItem::append(const QDomElement& item)
{
    page->appendCaption(item);
    // A first check using the item count alone, before the lists are split and before any name
    // characters are counted.
    if (!page->roomForDrawing(QStringLiteral("pie chart"), pieCost(quint64(page->listLength(item, OutputTags::data)), 0))) return;
    const QStringList values = page->splitList(item, OutputTags::data);
    const QStringList legends = page->splitList(item, OutputTags::names);
    const QString itemName = QStringLiteral("pie chart");
    if (!page->listSizesMatch(values, legends,
                              QStringLiteral("Error: the number of pie chart divisions = %1"
                                             " is different that the number of descriptions = %2"),
                              itemName)) {
        return;
    }
    // Shares too thin to see are not merged into one: that would show a
    // slice the document does not have.
    if (values.size() > maximumPieSlices) {
        // The item is refused as a whole: no slice is drawn.
        page->refuseOverLimit(itemName, QString::number(values.size()) + QStringLiteral(" slices"), maximumPieSlices);
        return;
    }
    QStringList numbers;
    if (!page->readScriptNumbers(values, QStringLiteral("slice"), &numbers, itemName)) return;
    // The legend draws a name to a line beside the pie: a name is cut to a
    // drawn length, as a bar's or a network's is.
    const QStringList names = drawnTexts(legends, drawnTitleLength, QStringLiteral("names"), itemLabel(item));
    quint64 nameCharacters = 0;
    for (const QString& name : names) nameCharacters += quint64(name.size());
    // Charged only now, with the names as cut, so the cost counts the characters that are actually
    // drawn. The same cost goes to appendDrawing below.
    if (!page->chargePageDrawing(itemName, pieCost(quint64(numbers.size()), nameCharacters))) return;
    const QString data = writePieChartData(drawablePieValues(numbers), names);
    const QString chartId = page->newElementId();
    const QString legendId = page->newElementId();
    page->appendDrawing(writePieChart(data, chartId, legendId), chartId, itemName,
                        pieCost(quint64(numbers.size()), nameCharacters));
    page->appendPieChartDivisions(chartId, legendId);
}

QString PieChartItem::writePieChartData(const QStringList& values, const QStringList& legends) const
{
    QStringList entries;
    for (int k = 0; k < values.size(); ++k) {
        // The legend widget puts its texts into innerHTML.
        const QString legend = k < legends.size() ? escapeHtml(legends.at(k)) : QString();
        // Each value becomes an object such as y:<number>, legend:'<escaped name>', in the list's
        // order.
        entries << QStringLiteral("y:") + scriptNumber(values.at(k)) + QStringLiteral(", legend:") + quoted(legend);
    }
    return scriptArray(QStringLiteral("data"), entries);
}

QString PieChartItem::writePiePlotOptions() const
{
    return QStringLiteral("var plotOptions = {\ntype:PiePlot,\nhtmlLabels:false,\nfont:'") + dojo.getFont()
        + QStringLiteral("',\nfontColor:'black'};\n");
}

QString PieChartItem::writePieChart(const QString& data, const QString& chartId,
                                    const QString& legendId) const
{
    // The callback's parameters follow the order of the module list. PiePlot, used by the plot
    // options, and data, the name writePieChartData hands to scriptArray, are both used inside the
    // callback.
    return QStringLiteral("require(\n[\n'dojox/charting/Chart',\n'dojox/charting/themes/") + dojo.getTheme()
        + QStringLiteral("',\n'dojox/charting/plot2d/Pie',\n'dojox/charting/widget/Legend',\n"
                         "'dojo/domReady!'\n],\nfunction(Chart, theme, PiePlot, Legend){\n")
        + data + QStringLiteral("var chart = new Chart(") + quoted(chartId)
        + QStringLiteral(");\nchart.setTheme(theme);\n") + writePlainFills() + writePiePlotOptions()
        + QStringLiteral("chart.addPlot('default', plotOptions);\nchart.addSeries('default', data);\n"
                         "chart.render();\nvar legend = new Legend({chart:chart, horizontal:false}, ")
        + quoted(legendId) + QStringLiteral(");\n}\n);\n");
}
