#include "BarsChartItem.h"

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

// Bar values drawn as 0 because they are no whole number from 0 up (-3,
// 2.5): what the note below the chart says of them, starting with the first,
// empty when there are none. A value left empty is no value at all.
QString valuesReadAsZero(const QStringList& values)
{
    int first = -1;
    int count = 0;
    for (int k = 0; k < values.size(); ++k) {
        bool read = false;
        values.at(k).toUInt(&read, 10);
        if (read || values.at(k).trimmed().isEmpty()) continue;
        if (first < 0) first = k;
        ++count;
    }
    if (count == 0) return QString();
    const QString bar = QStringLiteral("bar ") + QString::number(first + 1) + QStringLiteral(", \"")
        + quotedInLine(values.at(first)) + QLatin1Char('"');
    return (count == 1 ? bar + QStringLiteral(", is drawn as 0")
                       : QString::number(count) + QStringLiteral(" bars are drawn as 0, the first ") + bar)
        + QStringLiteral(": a value that is no whole number from 0 up reads as 0.");
}

} // namespace

void BarsChartItem::append(const QDomElement& item)
{
    page->appendCaption(item);
    if (!page->roomForDrawing(QStringLiteral("bars chart"), barsCost(quint64(page->listLength(item, OutputTags::data))))) return;
    const QStringList values = page->splitList(item, OutputTags::data);
    const QStringList names = page->splitList(item, OutputTags::names);
    if (!page->listSizesMatch(values, names,
                              QStringLiteral("Error: the number of bars = %1 is different that the number of values = %2"),
                              QStringLiteral("bars chart"))) {
        return;
    }
    const QString refusal = wholeNumbersRefusal(values, QStringLiteral("bar"), childText(item, OutputTags::maximum));
    if (!refusal.isEmpty()) {
        page->refuseChart(QStringLiteral("bars chart"), refusal);
        return;
    }
    if (!page->chargePageDrawing(QStringLiteral("bars chart"), barsCost(quint64(values.size())))) return;
    page->pageHasCharts = true;
    const QVector<unsigned> numbers = dojo.toUnsignedVector(values);
    QString note;
    const unsigned maximum = unsigned(valueAxisEnd(childText(item, OutputTags::maximum),
                                                   QVector<double>(numbers.cbegin(), numbers.cend()),
                                                   QStringLiteral("value"), QStringLiteral("value"),
                                                   QStringLiteral("bar"), QStringLiteral("bars chart"), &note));
    const QString readAsZero = valuesReadAsZero(values);
    if (!readAsZero.isEmpty()) {
        writeLogMessage(QStringLiteral("Warning: in the bars chart, ") + readAsZero);
        if (!note.isEmpty()) note += QLatin1Char(' ');
        note += readAsZero.at(0).toUpper() + readAsZero.mid(1);
    }
    const QString labels =
        dojo.writeLabels(drawnLabels(names, QStringLiteral("bar names"), QStringLiteral("bars chart")));
    // A long chart is drawn as charts of barsPerStep bars, one below the
    // other, each a step of the page's drawing: one chart of them all would
    // hold the window for seconds.
    if (values.size() > barsPerStep) {
        writeLogMessage(QStringLiteral("Warning: the bars chart has ") + QString::number(values.size())
                        + QStringLiteral(" bars; it is drawn as ")
                        + QString::number((values.size() + barsPerStep - 1) / barsPerStep)
                        + QStringLiteral(" charts of at most ") + QString::number(barsPerStep)
                        + QStringLiteral(" bars, one below the other."));
    }
    // A chart of no bars is drawn too, as one empty chart; the axis's note
    // goes below the last of them. Each part numbers its bars as the whole
    // chart does, and says which they are: past ten bars no names show, and
    // the number is all that tells them apart.
    const int parts = (numbers.size() + barsPerStep - 1) / barsPerStep;
    QString chartId;
    for (int first = 0; first == 0 || first < numbers.size(); first += barsPerStep) {
        const QVector<unsigned> part = numbers.mid(first, barsPerStep);
        const bool last = first + barsPerStep >= numbers.size();
        const QString id = page->newElementId();
        if (chartId.isEmpty()) chartId = id;
        QString partNote;
        if (parts > 1) {
            partNote = QStringLiteral("Bars ") + QString::number(first + 1) + QStringLiteral(" to ")
                + QString::number(first + part.size()) + QStringLiteral(" of ") + QString::number(numbers.size())
                + QStringLiteral(": the chart is drawn as ") + QString::number(parts)
                + QStringLiteral(" charts of at most ") + QString::number(barsPerStep)
                + QStringLiteral(" bars, one below the other.");
        }
        if (last && !note.isEmpty()) partNote += (partNote.isEmpty() ? QString() : QStringLiteral("\n")) + note;
        page->appendDrawing(writeBarsChart(writeBarsChartData(part, first + 1), labels, id, maximum, partNote),
                            id, QStringLiteral("bars chart"), barsCost(quint64(part.size())), chartId);
        page->appendDivision(id, chartStyle(barsChartHeight(part.size())));
    }
}

QString BarsChartItem::writeBarsChartData(const QVector<unsigned>& values, int firstNumber) const
{
    QStringList bars;
    bars.reserve(values.size());
    for (int k = 0; k < values.size(); ++k) {
        bars << QStringLiteral("{\"x\":") + QString::number(qint64(firstNumber) + k) + QStringLiteral(",\"y\":")
                + QString::number(values.at(k)) + QLatin1Char('}');
    }
    return jsonArray(QStringLiteral("data"), bars);
}

QString BarsChartItem::writeBarsChart(const QString& data, const QString& labels, const QString& id,
                                      const unsigned& maximum, const QString& note) const
{
    return QStringLiteral("\nrequire(\n['dojox/charting/Chart',\n'dojox/charting/themes/") + dojo.getTheme()
        + QStringLiteral("',\n'dojox/charting/plot2d/Bars',\n'dojox/charting/axis2d/Default',\n"
                         "'dojo/domReady!'\n],\nfunction(Chart, theme){\n")
        + data + QStringLiteral("var chart = new Chart(") + quoted(id)
        + QStringLiteral(");\nchart.setTheme(theme);\n") + writePlainFills()
        + QStringLiteral("chart.addPlot('default', {type:'Bars', gap:15});\n")
        + labels
        + QStringLiteral("chart.addAxis('x', {htmlLabels:false, title:'Number', titleOrientation:'away', titleFont:'")
        + dojo.getFont() + QStringLiteral("', includeZero:true, max: ") + QString::number(maximum)
        + QStringLiteral(", minorTicks:false, font:'") + dojo.getFont()
        + QStringLiteral("'});\nchart.addAxis('y', {htmlLabels:false, labels:labels, vertical:true, titleFont:'")
        + dojo.getFont() + QStringLiteral("', font:'") + dojo.getFont()
        // The names take at most a share of the chart's width; the plot keeps
        // the rest. Each name has a tick of its own.
        + QStringLiteral("', maxLabelSize:") + QString::number(maximumBarNamesWidth)
        + QStringLiteral(", trailingSymbol:'\\u2026', minorTicks:false")
        + (labels == noLabels ? QString() : QStringLiteral(", majorTickStep:1"))
        + QStringLiteral("});\nchart.addSeries('default', data);\n")
        + writeLabelMeasurement()
        + QStringLiteral("kyvernPlots.fitBars(chart);\n") + writeChartNote(note)
        + QStringLiteral("chart.render();\n}\n);\n");
}
