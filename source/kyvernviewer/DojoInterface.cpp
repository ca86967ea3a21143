#include "DojoInterface.h"

#include "BarsChartItem.h"
#include "ChartAxis.h"
#include "ChartScript.h"
#include "HistogramChartItem.h"
#include "LineChartItem.h"
#include "NetworkDrawingItem.h"
#include "PageDrawing.h"
#include "PieChartItem.h"
#include "PrintScript.h"
#include "RegressionChartItem.h"
#include "ScriptText.h"
#include "TableItem.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace {

// A heading shows runs of blanks, tabs and line breaks as one blank, and none
// at its ends: a search of the page's text for the entry's own text misses it,
// and a shorter heading's text can be found inside a longer one ("2. T" in
// "2.2. T"). Each heading carries an id made of its number (headingId), so the
// function finds the one heading an entry's number names at once, however
// long the page, and selects it when it shows the entry's text. It scrolls to
// it, marks it to be kept in sight as the page draws, and says whether there
// was one. Run in the page's drawing script as well, it holds no '<', '>' or
// '&'.
QString headingSelector()
{
    return QStringLiteral(
        "function(text){\n"
        "var shown = function(t){ return t.replace(/[ \\t\\n\\r\\f]+/g, ' ')"
        ".replace(/^ /, '').replace(/ $/, ''); };\n"
        "var wanted = shown(text);\n"
        "var number = /^([0-9]+)[.](?:([0-9]+)[.])?/.exec(wanted);\n"
        "if(!number){ return false; }\n"
        "var heading = document.getElementById('")
        + headingIdPrefix
        + QStringLiteral(
            "' + number[1] + (number[2] ? '.' + number[2] : ''));\n"
            "if(!heading){ return false; }\n"
            "if(shown(heading.textContent) != wanted){ return false; }\n"
            "var range = document.createRange();\n"
            "range.selectNodeContents(heading);\n"
            "var selection = window.getSelection();\n"
            "selection.removeAllRanges();\n"
            "selection.addRange(range);\n"
            "heading.scrollIntoView();\n"
            "window.kyvernHeadingInSight = {heading: heading, y: window.pageYOffset};\n"
            "return true;\n"
            "}");
}

} // namespace

QString headingId(int section, int subsection)
{
    return headingIdPrefix + QString::number(section)
        + (subsection > 0 ? QLatin1Char('.') + QString::number(subsection) : QString());
}

DojoInterface::DojoInterface()
{
    setDefault();
}

DojoInterface::~DojoInterface() = default;

void DojoInterface::setDefault()
{
    theme = QStringLiteral("Julie");
    font = QStringLiteral("normal normal normal 12px Arial");
    separator = QStringLiteral("\\");
}

QString DojoInterface::writeStyle() const
{
    // The printer scales the whole page down to its widest element: on paper
    // long lines and words wrap, and drawings are scaled down on their own
    // (writePrintScaling gives them the view box this needs).
    return QStringLiteral("\n@import 'dojo/dojo/resources/dojo.css';\n"
                          "@import 'dojo/dijit/themes/claro/claro.css';\n"
                          "@import 'dojo/dojox/grid/resources/claroGrid.css';\n"
                          "@media print{\n"
                          "body{overflow-wrap:break-word; word-wrap:break-word;}\n"
                          "pre{white-space:pre-wrap;}\n"
                          "td{word-break:break-all;}\n"
                          "svg, img{max-width:100%; height:auto;}\n"
                          "}\n");
}

QString DojoInterface::writeDojoSource() const
{
    return QStringLiteral("dojo/dojo/dojo.js");
}

QString DojoInterface::writeDojoConfig() const
{
    return QStringLiteral("isDebug:0, async:1, parseOnLoad:1");
}

// Every callback of a require call of the page is queued rather than run at
// once: the loader runs them all in one go as their modules come in, which
// holds the window for as long as the whole page takes to draw. The queue
// runs them in steps, in the order of the calls, each step taking parts until
// their work, counted at the build from what they draw (PageBudget's cost,
// drawingWorkPerStep), fills it; then the window's events come. So the steps,
// and which parts share one, are the document's, not the machine's: a clock
// would cut them at other parts on every run. The charts and drawings come
// first in the page's head, and each reads its size from the page, which lays
// the page out again; the edit boxes and grids that follow them would make
// each of those layouts dearer.
// It reports the parts done. The page is drawn once it has loaded, every
// part is done and the loader is idle (callbacks of dojo/ready run on its
// idle signal, before the report that follows it). After a loader error the
// parts that wait for the failed module never come: the others run as they
// come, and the page ends with what it has. Like every script of the page,
// it holds no '<', '>' or '&'.
QString DojoInterface::writeDrawingQueue() const
{
    return QStringLiteral(
               "\n(function(){\n"
               "var viewer = window.")
        + PageDrawing::scriptName()
        + QStringLiteral(
            ";\n"
            "var workPerStep = ") + QString::number(drawingWorkPerStep) + QStringLiteral(";\n"
            "var piecesPerStep = ") + QString::number(pieceCharactersPerStep) + QStringLiteral(";\n"
            "var pieceLeast = ") + QString::number(pieceLeastCharacters) + QStringLiteral(";\n"
            "var leftOutWork = ") + QString::number(leftOutStepWork) + QStringLiteral(";\n"
            "var loader = window.require;\n"
            "var parts = [];\n"
            "var next = 0, done = 0, loaded = false, broken = false, waiting = false;\n"
            // Why the page draws no more steps, once it does not.
            "var stopped = '', named = null;\n"
            // Its work, counted at the build (none given: a step of its own).
            "window.kyvernNextStep = function(id, name, item, work){\n"
            "named = {id: id, name: name, item: item, work: typeof work == 'number' ? work : workPerStep};\n"
            "};\n"
            // The page is being replaced: nothing more of it is drawn or held.
            "var halted = false;\n"
            "window.kyvernHaltDrawing = function(){ halted = true; window.kyvernDrawingHalted = true; viewer = null; parts = []; next = 0; piecesLeft = 0; };\n"
            // A step left out: its note where it would have been drawn.
            "var told = {};\n"
            "var leave = function(slot){\n"
            "if(!slot.name){ return; }\n"
            "var node = slot.id ? document.getElementById(slot.id) : null;\n"
            "var anchor = node;\n"
            "while(anchor ? anchor.tagName != 'CENTER' : false){ anchor = anchor.parentNode; }\n"
            "if(!anchor){ anchor = node; }\n"
            // Each item is named once, though it has steps left out (a long
            // table's pieces, the parts of a long chart or a wide table); steps
            // of no division of their own once, at the top.
            "var key = (slot.item ? slot.item : slot.id) + ' ' + slot.name;\n"
            "if(told[key]){ if(anchor){ anchor.style.display = 'none'; } return; }\n"
            "told[key] = true;\n"
            "var image = document.createElement('img');\n"
            "image.setAttribute('src', 'dojo/error.svg');\n"
            "image.setAttribute('height', '50');\n"
            "image.setAttribute('align', 'center');\n"
            "var paragraph = document.createElement('p');\n"
            "var text = document.createElement('div');\n"
            "text.textContent = 'The ' + slot.name + ' ' + (slot.id ? 'is' : 'are') + ' not displayed: ' + stopped + '.';\n"
            "paragraph.appendChild(text);\n"            "if(viewer){ viewer.leftOut(text.textContent); }\n"
            "var parent = anchor ? anchor.parentNode : document.body;\n"
            "var before = anchor ? anchor : document.body.firstChild;\n"
            "parent.insertBefore(image, before);\n"
            "parent.insertBefore(paragraph, before);\n"
            "if(anchor){ anchor.style.display = 'none'; }\n"
            "};\n"
            // The page's pieces (PageDrawing::setPieces) come in first, once
            // its first text is in, so many characters a step
            // (pieceCharactersPerStep): markup at the end of the body or of
            // its last element, or a script.
            "var piecesLeft = viewer ? viewer.piecesLeft() : 0, piecesIn = 0, into = null;\n"
            "var selectHeading = ")
        + headingSelector()
        + QStringLiteral(
            ";\n"
            "var put = function(piece){\n"
            "if(piece.to == 'script'){ (0, eval)(piece.text); return; }\n"
            "var parent = (piece.to == 'body' ? true : !into) ? document.body : into;\n"
            "parent.insertAdjacentHTML('beforeend', piece.text);\n"
            "if(parent == document.body){ into = document.body.lastElementChild; }\n"
            // An index entry chosen before its heading came in is selected as
            // the heading comes.
            "var wanted = viewer.wantedHeading();\n"
            "if(wanted ? selectHeading(wanted) : false){ viewer.headingShown(); }\n"
            "};\n"
            // A heading chosen in the index stays in sight as the steps above
            // it grow the page, until the user scrolls.
            "var keepHeading = function(){\n"
            "var kept = window.kyvernHeadingInSight;\n"
            "if(!kept){ return; }\n"
            "if(window.pageYOffset != kept.y){ window.kyvernHeadingInSight = null; return; }\n"
            "kept.heading.scrollIntoView();\n"
            "kept.y = window.pageYOffset;\n"
            "};\n"
            "var whenPiecesIn = function(){};\n"
            "var piecesWaiting = false;\n"
            "var takePieces = function(){\n"
            "if(halted ? true : !viewer){ return; }\n"
            "var taken = 0;\n"
            "if(!into){ into = document.body.lastElementChild; }\n"
            "while(piecesLeft != 0){\n"
            // Pieces a test holds back wait for kyvernResumeDrawing.
            "if(!viewer.piecesReady()){ piecesWaiting = true; break; }\n"
            "var piece = viewer.takePiece();\n"
            "piecesLeft = viewer.piecesLeft();\n"
            "piecesIn++;\n"
            "taken += Math.max(piece.text ? piece.text.length : 0, pieceLeast);\n"
            "try{ if(piece.to){ put(piece); } }catch(error){ if(window.console){ console.error(String(error)); } }\n"
            "if(Math.min(taken, piecesPerStep) == piecesPerStep){ break; }\n"
            "}\n"
            "if(piecesWaiting){}else if(piecesLeft != 0){ setTimeout(takePieces, 0); } else { whenPiecesIn(); }\n"
            "viewer.progress(piecesIn, piecesIn + piecesLeft + parts.length);\n"
            "};\n"
            "if(piecesLeft != 0){ document.addEventListener('DOMContentLoaded', function(){ into = document.body.lastElementChild; setTimeout(takePieces, 0); }); }\n"
            // An entry chosen before the page's text was in.
            "document.addEventListener('DOMContentLoaded', function(){\n"
            "var wanted = viewer ? viewer.wantedHeading() : '';\n"
            "if(wanted ? selectHeading(wanted) : false){ viewer.headingShown(); }\n"
            "});\n"
            "if(!loader){\n"
            "window.addEventListener('load', function(){ whenPiecesIn = function(){ if(viewer){ viewer.failed('the page could not load its script loader'); viewer.finished(); } }; if(piecesLeft == 0){ whenPiecesIn(); } });\n"
            "return;\n"
            "}\n"
            "var idle = function(){ return loader.idle ? loader.idle() : true; };\n"
            // The next part that may run, or -1: none before the pieces are in.
            "var runnable = function(){\n"
            "if(piecesLeft != 0){ return -1; }\n"
            "if(viewer ? viewer.stepsHeld() : false){ return -1; }\n"
            "for(var k = next; k != parts.length; k++){\n"
            "if(parts[k].run){ return k; }\n"
            "if(!broken){ return -1; }\n"
            "}\n"
            "return -1;\n"
            "};\n"
            "var report = function(){\n"
            "if(!viewer){ return; }\n"            "keepHeading();\n"
            "viewer.progress(piecesIn + done, piecesIn + piecesLeft + parts.length);\n"
            "if(loaded ? (piecesLeft == 0 ? runnable() == -1 : false) : false){\n"
            "if(broken ? true : (done == parts.length ? idle() : false)){ viewer.finished(); }\n"
            "}\n"
            "};\n"
            "whenPiecesIn = function(){ later(); report(); };\n"
            "var run = function(){\n"
            "waiting = false;\n"
            "if(halted){ return; }\n"
            "var work = 0;\n"
            "for(var k = runnable(); k != -1; k = runnable()){\n"
            "var slot = parts[k];\n"
            "var part = slot.run;\n"
            "slot.run = null;\n"
            "slot.done = true;\n"
            "while(next != parts.length ? parts[next].done : false){ next++; }\n"
            // Only the items' steps are bounded; the page's own glue runs.
            "if(stopped ? false : (slot.name ? viewer : false)){ stopped = viewer.nextStep(); }\n"
            "if(stopped ? slot.name : false){ leave(slot); work += leftOutWork; }\n"
            "else{ work += slot.work; try{ part(); }catch(error){ if(window.console){ console.error(String(error)); } } }\n"
            "done++;\n"
            "if(Math.min(work, workPerStep) == workPerStep){ break; }\n"
            "}\n"
            "if(runnable() != -1){ later(); }\n"
            "report();\n"
            "};\n"
            "var later = function(){\n"
            "if(waiting){ return; }\n"
            "waiting = true;\n"
            "setTimeout(run, 0);\n"
            "};\n"
            "window.kyvernResumeDrawing = function(){\n"
            "if(halted){ return; }\n"
            "if(piecesWaiting){ piecesWaiting = false; setTimeout(takePieces, 0); }\n"
            "later();\n"
            "};\n"
            "var queued = function(dependencies, callback){\n"
            "if(halted){ return; }\n"
            "if(typeof callback == 'function' ? Array.isArray(dependencies) : false){\n"
            // The first part lays the whole page out and makes what its kind
            // shares (a chart's theme): a step of its own.
            "var slot = {run: null, done: false, id: named ? named.id : '', name: named ? named.name : '',"
            " item: named ? named.item : '', work: (named ? parts.length : 0) ? named.work : workPerStep};\n"
            "named = null;\n"
            "parts.push(slot);\n"
            "return loader.call(this, dependencies, function(){\n"
            "var self = this, values = arguments;\n"
            "slot.run = function(){ callback.apply(self, values); };\n"
            "later();\n"
            "});\n"
            "}\n"
            "return loader.apply(this, arguments);\n"
            "};\n"
            "for(var key in loader){ queued[key] = loader[key]; }\n"
            "window.require = queued;\n"
            "if(loader.on){\n"
            "loader.on('idle', function(){ setTimeout(report, 0); });\n"
            "loader.on('error', function(error){\n"
            "broken = true;\n"
            "if(viewer){ viewer.failed(String(error ? (error.message || error) : 'a module of the page could not be loaded')); }\n"
            "later();\n"
            "setTimeout(report, 0);\n"
            "});\n"
            "}\n"
            "window.addEventListener('load', function(){ loaded = true; setTimeout(report, 0); });\n"
            "})();\n");
}

QString DojoInterface::writeDrawingHalt()
{
    return QStringLiteral("if(window.kyvernHaltDrawing){ kyvernHaltDrawing(); }");
}

QString DojoInterface::writeDrawingResume()
{
    return QStringLiteral("if(window.kyvernResumeDrawing){ kyvernResumeDrawing(); }");
}

QString DojoInterface::writeDrawingName(const QString& id, const QString& itemName, const QString& itemId,
                                        double work) const
{
    return QStringLiteral("\nif(window.kyvernNextStep){ kyvernNextStep(") + quoted(id) + QStringLiteral(", ")
        + quoted(itemName) + QStringLiteral(", ") + quoted(itemId.isEmpty() ? id : itemId) + QStringLiteral(", ")
        + formatReal(std::isfinite(work) ? std::max(work, 0.0) : drawingWorkPerStep) + QStringLiteral("); }");
}

QString generateRandomId()
{
    static const QString alphabet =
        QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    QString id;
    id.reserve(6);
    for (int i = 0; i < 6; ++i) id += alphabet.at(std::rand() % alphabet.size());
    return id;
}

QString DojoInterface::writeInlineEditBox(const QString& id) const
{
    return QStringLiteral("\nrequire(\n['dojo/ready',\n'dijit/InlineEditBox',\n'dijit/form/Textarea'],\n"
                          "function(ready, InlineEditBox, Textarea){\nready(\nfunction(){\n"
                          "var inlineEditBox = new InlineEditBox({editor: Textarea}, ")
        + quoted(id)
        + QStringLiteral(");\ninlineEditBox.disabled=true;\n});\n});\n");
}

// The box is given the text it shows, as it would read it from the page
// (white space collapsed outside a pre block): read there, through the laid-out
// text, every box would lay out the whole page again.
QString DojoInterface::writeInlineEditBoxes(const QStringList& ids) const
{
    QStringList quotedIds;
    quotedIds.reserve(ids.size());
    for (const QString& id : ids) quotedIds << quoted(id);
    return QStringLiteral("\nrequire(\n['dojo/ready',\n'dijit/InlineEditBox',\n'dijit/form/Textarea'],\n"
                          "function(ready, InlineEditBox, Textarea){\nready(\nfunction(){\n[")
        + quotedIds.join(QStringLiteral(", "))
        + QStringLiteral("].forEach(function(id){\n"
                         "var node = document.getElementById(id);\n"
                         "var text = node ? node.textContent : '';\n"
                         "if(node ? node.tagName != 'PRE' : false){ text = text.replace(/[ \\t\\n\\r\\f]+/g, ' '); }\n"
                         "var inlineEditBox = new InlineEditBox({editor: Textarea, value: text}, id);\n"
                         "inlineEditBox.disabled=true;\n});\n});\n});\n");
}

QString DojoInterface::writeLabels(const QStringList& names) const
{
    if (names.isEmpty() || names.size() > maximumAxisLabels) return ChartScript::noLabels;
    // The axes draw labels as text; only their measurement goes through
    // markup, and writeLabelMeasurement escapes them there.
    QString text = QStringLiteral("var labels = [\n");
    for (int k = 0; k < names.size(); ++k) {
        text += QStringLiteral("{value:") + QString::number(k + 1) + QStringLiteral(", text: ")
            + quoted(names.at(k)) + QLatin1Char('}');
        text += k + 1 < names.size() ? QStringLiteral(",\n") : QStringLiteral("\n];\n");
    }
    return text;
}

QVector<unsigned> DojoInterface::toUnsignedVector(const QStringList& texts) const
{
    QVector<unsigned> values;
    values.reserve(texts.size());
    for (const QString& text : texts) values.append(readUnsigned(text));
    return values;
}

// ---------------------------------------------------------------- bars, pie, histogram

QString DojoInterface::writeBarsChartData(const QVector<unsigned>& values, int firstNumber) const
{
    return BarsChartItem(*this).writeBarsChartData(values, firstNumber);
}

QString DojoInterface::writeBarsChart(const QString& data, const QString& labels, const QString& id,
                                      const unsigned& maximum, const QString& note) const
{
    return BarsChartItem(*this).writeBarsChart(data, labels, id, maximum, note);
}

QString DojoInterface::writePieChartData(const QStringList& values, const QStringList& legends) const
{
    return PieChartItem(*this).writePieChartData(values, legends);
}

QString DojoInterface::writePiePlotOptions() const
{
    return PieChartItem(*this).writePiePlotOptions();
}

QString DojoInterface::writePieChart(const QString& data, const QString& chartId,
                                     const QString& legendId) const
{
    return PieChartItem(*this).writePieChart(data, chartId, legendId);
}

QString DojoInterface::writeHistogramData(const QStringList& frequencies) const
{
    return HistogramChartItem(*this).writeHistogramData(frequencies);
}

QString DojoInterface::writeMergedHistogramData(const QStringList& highest, int binsPerEntry, int bins) const
{
    return HistogramChartItem(*this).writeMergedHistogramData(highest, binsPerEntry, bins);
}

QString DojoInterface::writeHistogramChart(const double& maximum, const QString& data,
                                           const QString& labels, const QString& id, const QString& note) const
{
    return HistogramChartItem(*this).writeHistogramChart(maximum, data, labels, id, note);
}

// ---------------------------------------------------------------- line, scatter, regression

namespace {

// Two values are the same when they read as the same number (5 and 5.0), or,
// when either is no number, when their texts are the same.
bool sameValue(const QString& first, const QString& second)
{
    bool firstRead = false;
    bool secondRead = false;
    const double a = QLocale::c().toDouble(first.trimmed(), &firstRead);
    const double b = QLocale::c().toDouble(second.trimmed(), &secondRead);
    return firstRead && secondRead ? a == b : first == second;
}

} // namespace

bool areValuesEqual(const QStringList& values)
{
    if (values.isEmpty()) return false;
    const QString& first = values.first();
    return std::all_of(values.cbegin(), values.cend(), [&first](const QString& v) { return sameValue(v, first); });
}

QStringList perturbFirstValue(const QStringList& values)
{
    QStringList result = values;
    if (result.isEmpty()) return result;
    // The perturbation goes into the mantissa, so a value in exponent form
    // stays a number (1e+06 becomes 1.001e+06).
    QString value = result.first();
    const int exponent = value.indexOf(QRegularExpression(QStringLiteral("[eE]")));
    QString mantissa = exponent < 0 ? value : value.left(exponent);
    const QString rest = exponent < 0 ? QString() : value.mid(exponent);
    mantissa += mantissa.contains(QLatin1Char('.')) ? QStringLiteral("001") : QStringLiteral(".001");
    result.first() = mantissa + rest;
    // Digits beyond a double's precision change nothing (0.30000000000000004):
    // the value then moves to the next number beside it.
    bool read = false;
    const double before = QLocale::c().toDouble(value.trimmed(), &read);
    if (read && std::isfinite(before) && sameValue(result.first(), value)) {
        const double limit = std::numeric_limits<double>::max();
        result.first() = formatReal(std::nextafter(before, before < limit ? limit : 0.0));
    }
    return result;
}

QString DojoInterface::writeXAxisOptions(const QString& title, const double& minimum,
                                         const double& maximum) const
{
    const AxisRange axis = drawableAxis(minimum, maximum, false);
    return QStringLiteral("var xAxisOptions = {\nhtmlLabels:false,\nmajorTick:{length:6},\nminorTick:{length:6},\nfont:'")
        + font + QStringLiteral("',\nmin:") + formatReal(axis.minimum) + QStringLiteral(",\nmax:")
        + formatReal(axis.maximum) + QStringLiteral(",\ntitle:") + quoted(title)
        + QStringLiteral(",\ntitleOrientation:'away',\ntitleFont:'") + font + QStringLiteral("'\n}\n");
}

QString DojoInterface::writeYAxisOptions(const QString& title, const double& minimum,
                                         const double& maximum) const
{
    const AxisRange axis = drawableAxis(minimum, maximum, true);
    return QStringLiteral("var yAxisOptions = {\nvertical:true,\nfont:'") + font + QStringLiteral("',\nmin:")
        + formatReal(axis.minimum) + QStringLiteral(",\nmax:") + formatReal(axis.maximum)
        + QStringLiteral(",\nincludeZero: true,\ntitleFont:'") + font + QStringLiteral("',\ntitle:")
        + quoted(title) + QStringLiteral("\n}\n");
}

QString DojoInterface::writeSeries(const QString& name, const QStringList& x, const QStringList& y) const
{
    // A flat series is perturbed once. A single point stays "flat" after any
    // number of perturbations, so this must not be repeated until it is not.
    const QStringList values = areValuesEqual(y) ? perturbFirstValue(y) : y;
    QStringList points;
    points.reserve(values.size());
    for (int k = 0; k < values.size(); ++k) {
        points << QStringLiteral("{\"x\":") + scriptNumber(k < x.size() ? x.at(k) : QString())
                + QStringLiteral(",\"y\":") + scriptNumber(values.at(k)) + QLatin1Char('}');
    }
    return jsonArray(name, points);
}

QString DojoInterface::writeLineChart(const QString& series, const QString& xAxisOptions,
                                      const QString& yAxisOptions, const QString& id, const QString& note) const
{
    return LineChartItem(*this).writeLineChart(series, xAxisOptions, yAxisOptions, id, note);
}

QString DojoInterface::writeScatterChart(const QString& first, const QString& second,
                                         const QString& xAxisOptions, const QString& yAxisOptions,
                                         const QString& id) const
{
    return LineChartItem(*this).writeScatterChart(first, second, xAxisOptions, yAxisOptions, id);
}

QString DojoInterface::writeLinearRegressionChart(const QString& labels, const QString& identity,
                                                  const QString& data, const QString& regression,
                                                  const QString& xAxisOptions, const QString& yAxisOptions,
                                                  const QString& id, const QString& note) const
{
    return RegressionChartItem(*this).writeLinearRegressionChart(labels, identity, data, regression, xAxisOptions, yAxisOptions, id, note);
}

// What every chart of the page shares: each fits what it draws to its own
// plot, whose pixels are known only once the chart has measured its axes.
// Like every script of the page, it holds no '<', '>' or '&'.
QString DojoInterface::writeChartFitting() const
{
    return ChartScript::writeChartFitting();
}

// ---------------------------------------------------------------- network graph

QString DojoInterface::writeStringArray(const QString& name, const QStringList& values) const
{
    return NetworkDrawingItem(*this).writeStringArray(name, values);
}

QString DojoInterface::writeUnsignedArray(const QString& name, const QVector<unsigned>& values) const
{
    return NetworkDrawingItem(*this).writeUnsignedArray(name, values);
}

QVector<unsigned> DojoInterface::textToUnsignedVector(const QString& text) const
{
    return NetworkDrawingItem(*this).textToUnsignedVector(text);
}

void DojoInterface::checkNetworkLearningTask(const QString& learningTask) const
{
    NetworkDrawingItem(*this).checkNetworkLearningTask(learningTask);
}

QString DojoInterface::writeNeuralNetworkGraph(const QString& learningTask, const QStringList& inputsName,
                                               const QStringList& architecture,
                                               const QStringList& outputsName, const QString& id) const
{
    return NetworkDrawingItem(*this).writeNeuralNetworkGraph(learningTask, inputsName, architecture, outputsName, id);
}

QString DojoInterface::writeNeuralNetworkLegend(const QString& learningTask) const
{
    return NetworkDrawingItem(*this).writeNeuralNetworkLegend(learningTask);
}

// ---------------------------------------------------------------- table

QVector<QStringList> DojoInterface::readTableData(const QString& text, const std::function<bool()>& stop) const
{
    return TableItem(*this).readTableData(text, stop);
}

QString DojoInterface::writeTableData(const QVector<QStringList>& rows, const QStringList& rowsName,
                                      bool allLater, const std::function<bool()>& stop) const
{
    return TableItem(*this).writeTableData(rows, rowsName, allLater, stop);
}

QStringList DojoInterface::takeTableRowPieces(QString* data, const QString& id) const
{
    return TableItem(*this).takeTableRowPieces(data, id);
}

QString DojoInterface::writeTableStructure(const QStringList& columnsName, const QString& alignment,
                                           const unsigned& rowHeadingsWidth,
                                           const unsigned& columnHeadingsWidth) const
{
    return TableItem(*this).writeTableStructure(columnsName, alignment, rowHeadingsWidth, columnHeadingsWidth);
}

QString DojoInterface::writeTable(const QString& data, const QString& structure, const QString& id) const
{
    return TableItem(*this).writeTable(data, structure, id);
}

QString DojoInterface::writeTableEntry(const QString& data, const QString& structure, const QString& id,
                                      const QString& itemId) const
{
    return TableItem(*this).writeTableEntry(data, structure, id, itemId);
}

QStringList DojoInterface::writeTables(const QStringList& entries) const
{
    return TableItem(*this).writeTables(entries);
}

// ---------------------------------------------------------------- printing

QString DojoInterface::writePrintTables() const
{
    return PrintScript::writePrintTables();
}

QString DojoInterface::writePrintScaling() const
{
    return PrintScript::writePrintScaling();
}

QString DojoInterface::writePrintScalingRemoval() const
{
    return PrintScript::writePrintScalingRemoval();
}

QString DojoInterface::writePrintKeeps() const
{
    return PrintScript::writePrintKeeps();
}

QString DojoInterface::writePrintKeepsRemoval() const
{
    return PrintScript::writePrintKeepsRemoval();
}

QString DojoInterface::writePrintGroups() const
{
    return PrintScript::writePrintGroups();
}

QString DojoInterface::writePrintGroupsRemoval() const
{
    return PrintScript::writePrintGroupsRemoval();
}

QString DojoInterface::writePrintViewKeep() const
{
    return PrintScript::writePrintViewKeep();
}

QString DojoInterface::writePrintViewReturn() const
{
    return PrintScript::writePrintViewReturn();
}

QString DojoInterface::writePrintTablesRemoval() const
{
    return PrintScript::writePrintTablesRemoval();
}


QString DojoInterface::writeHeadingSelection(const QString& headingText) const
{
    return QLatin1Char('(') + headingSelector() + QStringLiteral(")(") + quoted(headingText)
        + QStringLiteral(");\n");
}
