/*
 * Turns a histogram item of the document into a Dojo Columns chart script on the page. append
 * reads the bins' centers and frequencies and checks them. It checks and charges the page's
 * drawing budget, merges a long list of bins onto a finer grid, and fits the frequencies to a
 * drawable axis. It then hands the chart's script, its division and its cost to the page. The
 * write methods build the script's pieces: a JSON array of columns, plain or merged, and the
 * require call that draws it.
 */
#include "HistogramChartItem.h"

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

namespace {

// What a histogram is charged for its bins: its script holds a name for
// each bin beside its entries (merged past finePlotColumns, see mergeBins),
// so a list past the finest grid costs what one of that grid does, whatever
// the entries it merges into.
quint64 chargedEntries(int bins)
{
    // Fewer bins than finePlotColumns are charged one each; any longer list is charged
    // finePlotColumns, the most entries its script holds after mergeBins.
    return quint64(std::min(bins, finePlotColumns));
}

} // namespace

void HistogramChartItem::append(const QDomElement& item)
{
    // The caption goes in first, so it stays on the page even when the chart is refused below.
    page->appendCaption(item);
    // Asked before the lists are split and read, so a page out of room does no more work on this
    // item.
    if (!page->roomForDrawing(QStringLiteral("histogram chart"),
                              histogramCost(chargedEntries(page->pointCount(item, OutputTags::frequencies))))) {
        return;
    }
    const QStringList centers = pointEntries(page->splitList(item, OutputTags::centers));
    const QStringList frequencies = pointEntries(page->splitList(item, OutputTags::frequencies));
    const QString itemName = QStringLiteral("histogram chart");
    // The centers name the bins on the axis, so both lists must be one entry per bin.
    if (!page->listSizesMatch(centers, frequencies,
                              QStringLiteral("Error: the number of centers = %1 is different that the number of frecuencies = %2"),
                              itemName)) {
        return;
    }
    QStringList numbers;
    if (!page->readScriptNumbers(frequencies, QStringLiteral("the frequency of bin"), &numbers, itemName)) return;
    // Only the maximum is checked here; the frequencies were read above.
    const QString refusal = wholeNumbersRefusal({}, QString(), childText(item, OutputTags::maximum));
    if (!refusal.isEmpty()) {
        page->refuseChart(itemName, refusal);
        return;
    }
    // The page draws more bins than its plot's pixel columns merged, each
    // column as high as the highest frequency among them, and says so beside
    // the chart; a very long list is merged first on a finer grid, so that
    // its script stays short.
    const int bins = numbers.size();
    // mergeBins sets binsPerEntry; it stays 1 when the list already fits finePlotColumns, and the
    // plain data is written.
    int binsPerEntry = 1;
    const QStringList entries = mergeBins(numbers, finePlotColumns, &binsPerEntry);
    // Its script holds every entry, up to finePlotColumns, whatever its plot draws.
    if (!page->chargePageDrawing(itemName, histogramCost(chargedEntries(bins)))) return;
    page->pageHasCharts = true;
    const QString labels = dojo.writeLabels(drawnLabels(centers, QStringLiteral("centers"), itemName));
    if (bins > narrowestPlotColumns) {
        writeLogMessage(QStringLiteral("Warning: the histogram chart has ") + QString::number(bins)
                        + QStringLiteral(" bins; where they are more than its plot's pixel columns, neighbouring bins"
                                         " are drawn as one column, as high as the highest frequency among them, the"
                                         " last column holding the bins left over."));
    }
    QVector<double> values;
    values.reserve(numbers.size());
    for (const QString& number : numbers) values << readReal(number);
    QString note;
    const double maximum = valueAxisEnd(childText(item, OutputTags::maximum), values,
                                        QStringLiteral("frequency"), QStringLiteral("frequency"), QStringLiteral("bin"),
                                        itemName, &note);
    // The axis starts at zero, as a frequency axis must, and ends at the maximum given or found;
    // the drawn values are fitted to that range.
    const AxisRange frequencyAxis = drawableAxis(0.0, maximum, true);
    const QStringList drawn = drawableValues(entries, frequencyAxis, true);
    // Merged columns carry how many bins each holds, which a plain list does not need.
    const QString data = binsPerEntry == 1 ? writeHistogramData(drawn)
                                           : writeMergedHistogramData(drawn, binsPerEntry, bins);
    const QString id = page->newElementId();
    page->appendDrawing(writeHistogramChart(frequencyAxis.maximum, data, labels, id, note), id, itemName,
                        histogramCost(chargedEntries(bins)));
    page->appendDivision(id, chartStyle());
}

QString HistogramChartItem::writeHistogramData(const QStringList& frequencies) const
{
    QStringList bins;
    bins.reserve(frequencies.size());
    for (int k = 0; k < frequencies.size(); ++k) {
        // Bins are numbered from 1 in order; the axis names them by the labels, not by x.
        bins << QStringLiteral("{\"x\":") + QString::number(k + 1) + QStringLiteral(",\"y\":")
                + scriptNumber(frequencies.at(k)) + QLatin1Char('}');
    }
    return jsonArray(QStringLiteral("data"), bins);
}

QString HistogramChartItem::writeMergedHistogramData(const QStringList& highest, int binsPerEntry, int bins) const
{
    QStringList columns;
    columns.reserve(highest.size());
    for (int k = 0; k < highest.size(); ++k) {
        // n is the bins in column k: with 10 bins at 4 to an entry, the columns hold min(4, 10) =
        // 4, min(4, 6) = 4 and min(4, 2) = 2, the last holding those left over.
        columns << QStringLiteral("{\"x\":") + QString::number(k + 1) + QStringLiteral(",\"y\":")
                + scriptNumber(highest.at(k)) + QStringLiteral(",\"n\":")
                + QString::number(std::min(binsPerEntry, bins - k * binsPerEntry)) + QLatin1Char('}');
    }
    return jsonArray(QStringLiteral("data"), columns);
}

QString HistogramChartItem::writeHistogramChart(const double& maximum, const QString& data,
                                                const QString& labels, const QString& id, const QString& note) const
{
    // Without center names the axis is titled by bin numbers and keeps its minor ticks; with them
    // each named bin gets a major tick of its own.
    const QString axisTitle = labels == noLabels ? QStringLiteral("Bin") : QStringLiteral("Center");
    // The script's order matters: data and labels declare the variables that chart.addSeries and
    // xAxisOptions use, so they come before them. The label measurement comes before fitColumns,
    // and render is called last, after the note.
    return QStringLiteral("\nrequire(\n['dojox/charting/Chart',\n'dojox/charting/themes/") + dojo.getTheme()
        + QStringLiteral("',\n'dojox/charting/plot2d/Columns',\n'dojox/charting/axis2d/Default',\n"
                         "'dojo/domReady!'\n],\nfunction(Chart, theme){\n")
        + data + QStringLiteral("var chart = new Chart(") + quoted(id)
        + QStringLiteral(");\nchart.setTheme(theme);\n") + writePlainFills()
        + QStringLiteral("chart.addPlot('default', {type:'Columns', gap:0});\n")
        + labels + QStringLiteral("var xAxisOptions = {labels:labels, htmlLabels:false, title:'") + axisTitle
        + QStringLiteral("', titleOrientation:'away', titleFont:'") + dojo.getFont()
        + QStringLiteral("', majorTick:{length:3}, ")
        // Each named bin has a tick of its own, and needs no others.
        + (labels == noLabels ? QStringLiteral("minorTicks:true") : QStringLiteral("minorTicks:false, majorTickStep:1"))
        + QStringLiteral(", font:'") + dojo.getFont()
        + QStringLiteral("'};\nchart.addAxis('x', xAxisOptions);\nchart.addAxis('y', {vertical:true, titleFont:'") + dojo.getFont()
        + QStringLiteral("', font:'") + dojo.getFont() + QStringLiteral("', includeZero: true, max:")
        + formatReal(maximum)
        + QStringLiteral(", minorTicks:false, title:'Frequency'});\nchart.addSeries('default', data);\n")
        + writeLabelMeasurement()
        + QStringLiteral("kyvernPlots.fitColumns(chart, 'default', xAxisOptions);\n") + writeChartNote(note)
        + QStringLiteral("chart.render();\n}\n);\n");
}
