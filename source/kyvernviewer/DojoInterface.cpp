#include "DojoInterface.h"

#include "ChartAxis.h"
#include "PageDrawing.h"
#include "ScriptText.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace {

QString quoted(const QString& text)
{
    return QLatin1Char('\'') + escapeScriptString(text) + QLatin1Char('\'');
}

// A number that a writer puts into a script without quotes. The parsers have
// already refused items whose numbers do not read; this keeps the writers safe
// on their own.
QString scriptNumber(const QString& text)
{
    QString number;
    return toScriptNumber(text, &number) ? number : QStringLiteral("0");
}

// A heading shows runs of blanks, tabs and line breaks as one blank, and none
// at its ends: a search of the page's text for the entry's own text misses it,
// and a shorter heading's text can be found inside a longer one ("2. T" in
// "2.2. T"). No-break spaces are text and stay. The function selects the first
// heading of that text among the nodes given and their own, scrolls to it,
// marks it to be kept in sight as the page draws, and says whether there was
// one. Run in the page's drawing script as well, it holds no '<', '>' or '&'.
QString headingSelector()
{
    return QStringLiteral(
        "function(text, roots){\n"
        "var shown = function(t){ return t.replace(/[ \\t\\n\\r\\f]+/g, ' ')"
        ".replace(/^ /, '').replace(/ $/, ''); };\n"
        "var wanted = shown(text);\n"
        "var select = function(heading){\n"
        "if(shown(heading.textContent) != wanted){ return false; }\n"
        "var range = document.createRange();\n"
        "range.selectNodeContents(heading);\n"
        "var selection = window.getSelection();\n"
        "selection.removeAllRanges();\n"
        "selection.addRange(range);\n"
        "heading.scrollIntoView();\n"
        "window.kyvernHeadingInSight = {heading: heading, y: window.pageYOffset};\n"
        "return true;\n"
        "};\n"
        "for(var r = 0; r != roots.length; r++){\n"
        "var root = roots[r];\n"
        "if(root.nodeType != 1){ continue; }\n"
        "if(root.tagName == 'H2' ? true : root.tagName == 'H3'){ if(select(root)){ return true; } continue; }\n"
        "var headings = root.querySelectorAll('h2, h3');\n"
        "for(var i = 0; i != headings.length; i++){ if(select(headings[i])){ return true; } }\n"
        "}\n"
        "return false;\n"
        "}");
}

// What writeLabels writes when an axis shows numbers instead of names.
const QString noLabels = QStringLiteral("var labels = [];\n");

// An array of objects of script numbers ({"x":1,"y":4}), which the page
// reads as JSON: the script engine runs an array of object literals at a
// cost that outgrows its length (0.1-0.2 s for 16,000 points, 1.7 s for
// 50,000, in one step of the page's drawing), and reads the same objects as
// JSON ten to forty times as fast. Script numbers are JSON numbers.
QString jsonArray(const QString& name, const QStringList& objects)
{
    qsizetype length = name.size() + 32;
    for (const QString& object : objects) length += object.size() + 1;
    QString text;
    text.reserve(length);
    text += QStringLiteral("var ") + name + QStringLiteral(" = JSON.parse('[");
    for (int k = 0; k < objects.size(); ++k) {
        if (k > 0) text += QLatin1Char(',');
        text += objects.at(k);
    }
    return text + QStringLiteral("]');\n");
}

// An array of objects, one to a line; each entry is what goes between its braces.
QString scriptArray(const QString& name, const QStringList& entries)
{
    QString text = QStringLiteral("var ") + name + QStringLiteral(" = [\n");
    for (int k = 0; k < entries.size(); ++k) {
        text += QLatin1Char('{') + entries.at(k);
        text += k + 1 < entries.size() ? QStringLiteral("},\n") : QStringLiteral("}\n");
    }
    return text + QStringLiteral("];\n");
}

} // namespace

namespace {

// Milliseconds of the page's scripts between two turns of the window's
// events, while the page draws.
constexpr int drawingSlice = 50;

} // namespace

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
// runs them a slice of drawingSlice milliseconds at a time, in the order of
// the calls: the charts and drawings come first in the page's head, and each
// reads its size from the page, which lays the page out again; the edit
// boxes and grids that follow them would make each of those layouts dearer.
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
            "var loader = window.require;\n"
            "var parts = [];\n"
            "var next = 0, done = 0, loaded = false, broken = false, waiting = false;\n"
            // Why the page draws no more steps, once it does not.
            "var stopped = '', named = null;\n"
            "window.kyvernNextStep = function(id, name, item){ named = {id: id, name: name, item: item}; };\n"
            // The page is being replaced: nothing more of it is drawn or held.
            "var halted = false;\n"
            "window.kyvernHaltDrawing = function(){ halted = true; viewer = null; parts = []; next = 0; piecesLeft = 0; };\n"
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
            // its first text is in, a slice at a time: markup at the end of
            // the body or of its last element, or a script.
            "var piecesLeft = viewer ? viewer.piecesLeft() : 0, piecesIn = 0, into = null;\n"
            "var selectHeading = ")
        + headingSelector()
        + QStringLiteral(
            ";\n"
            "var put = function(piece){\n"
            "if(piece.to == 'script'){ (0, eval)(piece.text); return; }\n"
            "var parent = (piece.to == 'body' ? true : !into) ? document.body : into;\n"
            "var last = parent.lastChild;\n"
            "parent.insertAdjacentHTML('beforeend', piece.text);\n"
            "if(parent == document.body){ into = document.body.lastElementChild; }\n"
            // An index entry chosen before its heading came in is selected as
            // the heading comes: only what this piece added is looked at.
            "var wanted = viewer.wantedHeading();\n"
            "if(!wanted){ return; }\n"
            "var added = [];\n"
            "for(var node = last ? last.nextSibling : parent.firstChild; node; node = node.nextSibling){ added.push(node); }\n"
            "if(selectHeading(wanted, added)){ viewer.headingShown(); }\n"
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
            "var takePieces = function(){\n"
            "if(halted ? true : !viewer){ return; }\n"
            "var start = Date.now();\n"
            "if(!into){ into = document.body.lastElementChild; }\n"
            "while(piecesLeft != 0){\n"
            "var piece = viewer.takePiece();\n"
            "piecesLeft = viewer.piecesLeft();\n"
            "piecesIn++;\n"
            "try{ if(piece.to){ put(piece); } }catch(error){ if(window.console){ console.error(String(error)); } }\n"
            "if(Math.min(Date.now() - start, ")
        + QString::number(drawingSlice) + QStringLiteral(") == ") + QString::number(drawingSlice)
        + QStringLiteral(
            "){ break; }\n"
            "}\n"
            "if(piecesLeft != 0){ setTimeout(takePieces, 0); } else { whenPiecesIn(); }\n"
            "viewer.progress(piecesIn, piecesIn + piecesLeft + parts.length);\n"
            "};\n"
            "if(piecesLeft != 0){ document.addEventListener('DOMContentLoaded', function(){ into = document.body.lastElementChild; setTimeout(takePieces, 0); }); }\n"
            // An entry chosen before the page's text was in.
            "document.addEventListener('DOMContentLoaded', function(){\n"
            "var wanted = viewer ? viewer.wantedHeading() : '';\n"
            "if(wanted ? selectHeading(wanted, [document.body]) : false){ viewer.headingShown(); }\n"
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
            "var start = Date.now();\n"
            "for(var k = runnable(); k != -1; k = runnable()){\n"
            "var slot = parts[k];\n"
            "var part = slot.run;\n"
            "slot.run = null;\n"
            "slot.done = true;\n"
            "while(next != parts.length ? parts[next].done : false){ next++; }\n"
            // Only the items' steps are bounded; the page's own glue runs.
            "if(stopped ? false : (slot.name ? viewer : false)){ stopped = viewer.nextStep(); }\n"
            "if(stopped ? slot.name : false){ leave(slot); }\n"
            "else{ try{ part(); }catch(error){ if(window.console){ console.error(String(error)); } } }\n"
            "done++;\n"
            "if(Math.min(Date.now() - start, ")
        + QString::number(drawingSlice) + QStringLiteral(") == ") + QString::number(drawingSlice)
        + QStringLiteral(
            "){ break; }\n"
            "}\n"
            "if(runnable() != -1){ later(); }\n"
            "report();\n"
            "};\n"
            "var later = function(){\n"
            "if(waiting){ return; }\n"
            "waiting = true;\n"
            "setTimeout(run, 0);\n"
            "};\n"
            "window.kyvernResumeDrawing = function(){ if(!halted){ later(); } };\n"
            "var queued = function(dependencies, callback){\n"
            "if(halted){ return; }\n"
            "if(typeof callback == 'function' ? Array.isArray(dependencies) : false){\n"
            "var slot = {run: null, done: false, id: named ? named.id : '', name: named ? named.name : '',"
            " item: named ? named.item : ''};\n"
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

QString DojoInterface::writeDrawingName(const QString& id, const QString& itemName, const QString& itemId) const
{
    return QStringLiteral("\nif(window.kyvernNextStep){ kyvernNextStep(") + quoted(id) + QStringLiteral(", ")
        + quoted(itemName) + QStringLiteral(", ") + quoted(itemId.isEmpty() ? id : itemId) + QStringLiteral("); }");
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
    if (names.isEmpty() || names.size() > maximumAxisLabels) return noLabels;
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

QString DojoInterface::writeBarsChartData(const QVector<unsigned>& values) const
{
    QStringList bars;
    bars.reserve(values.size());
    for (int k = 0; k < values.size(); ++k) {
        bars << QStringLiteral("{\"x\":") + QString::number(k + 1) + QStringLiteral(",\"y\":")
                + QString::number(values.at(k)) + QLatin1Char('}');
    }
    return jsonArray(QStringLiteral("data"), bars);
}

QString DojoInterface::writeBarsChart(const QString& data, const QString& labels, const QString& id,
                                      const unsigned& maximum, const QString& note) const
{
    return QStringLiteral("\nrequire(\n['dojox/charting/Chart',\n'dojox/charting/themes/") + theme
        + QStringLiteral("',\n'dojox/charting/plot2d/Bars',\n'dojox/charting/axis2d/Default',\n"
                         "'dojo/domReady!'\n],\nfunction(Chart, theme){\n")
        + data + QStringLiteral("var chart = new Chart(") + quoted(id)
        + QStringLiteral(");\nchart.setTheme(theme);\n") + writePlainFills()
        + QStringLiteral("chart.addPlot('default', {type:'Bars', gap:15});\n")
        + labels
        + QStringLiteral("chart.addAxis('x', {htmlLabels:false, title:'Number', titleOrientation:'away', titleFont:'")
        + font + QStringLiteral("', includeZero:true, max: ") + QString::number(maximum)
        + QStringLiteral(", minorTicks:false, font:'") + font
        + QStringLiteral("'});\nchart.addAxis('y', {htmlLabels:false, labels:labels, vertical:true, titleFont:'")
        + font + QStringLiteral("', font:'") + font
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

QString DojoInterface::writeChartNote(const QString& note) const
{
    return note.isEmpty() ? QString() : QStringLiteral("kyvernPlots.note(chart, ") + quoted(note) + QStringLiteral(");\n");
}

// The axis measures its labels by joining them with <br> into innerHTML
// (_groupLabelWidth), while it draws them as SVG text. Escaping each label for
// that measurement alone lets the drawn label show its text as written, and no
// label is ever read as markup. The script element's text holds no '<', '>' or
// '&', so the page's serialization leaves it as it is.
//
// As it draws them, the axis measures each label, and its first letter with
// the trailing symbol, one at a time (getTextWithLimitLength): each measure
// lays the page out again, the chart's new bars and labels with it, which cost
// a long bars chart more than its bars. The first measure an axis asks for
// measures every label of its ticks with it, in one layout, each in a node
// styled and filled as the axis's own measuring node (_getTextBox), so that
// each is cut where it was; the widths are kept for the page.
QString DojoInterface::writeLabelMeasurement() const
{
    return QStringLiteral(
        "var axis = require('dojox/charting/axis2d/Default').prototype;\n"
        "if(!axis.labelsMeasuredAsText){\n"
        "axis.labelsMeasuredAsText = true;\n"
        "var groupLabelWidth = axis._groupLabelWidth;\n"
        "axis._groupLabelWidth = function(labels, font, wcLimit){\n"
        "var texts = labels.map(function(label){\n"
        "var text = String(typeof label == 'object' ? label.text : label);\n"
        "return text.replace(/\\x26/g, '\\x26amp;').replace(/\\x3C/g, '\\x26lt;').replace(/\\x3E/g, '\\x26gt;');\n"
        "});\n"
        "return groupLabelWidth.call(this, texts, font, wcLimit);\n"
        "};\n"
        "var widths = Object.create(null);\n"
        "var measureTogether = function(texts, font){\n"
        "var nodes = texts.map(function(text){\n"
        "var node = document.createElement('div');\n"
        "var style = node.style;\n"
        "style.position = 'absolute';\n"
        "style.top = '-10000px';\n"
        "style.left = '0';\n"
        "style.visibility = 'hidden';\n"
        "style.borderWidth = '0';\n"
        "style.margin = '0';\n"
        "style.padding = '0';\n"
        "style.outline = '0';\n"
        "style.font = font;\n"
        "node.innerHTML = text;\n"
        "document.body.appendChild(node);\n"
        "return node;\n"
        "});\n"
        "nodes.forEach(function(node, k){\n"
        "var box = node.getBoundingClientRect();\n"
        "widths[font + '\\n' + texts[k]] = box.width || (box.right - box.left) || 0;\n"
        "});\n"
        "nodes.forEach(function(node){ node.parentNode.removeChild(node); });\n"
        "};\n"
        "axis.getTextWidth = function(text, font){\n"
        "var key = font + '\\n' + text;\n"
        "if(!(key in widths)){\n"
        "var texts = [], asked = Object.create(null);\n"
        "var ask = function(one){\n"
        "var k = font + '\\n' + one;\n"
        "if(!(k in widths) ? !(k in asked) : false){ asked[k] = true; texts.push(one); }\n"
        "};\n"
        "ask(String(text));\n"
        "var ticks = this.ticks, symbol = this.trailingSymbol;\n"
        "['major', 'minor'].forEach(function(kind){\n"
        "(ticks ? ticks[kind] || [] : []).forEach(function(tick){\n"
        "if(!tick.label){ return; }\n"
        "var label = String(tick.label);\n"
        "ask(label);\n"
        "ask(label.substring(0, 1) + symbol);\n"
        "});\n"
        "});\n"
        "measureTogether(texts, font);\n"
        "}\n"
        "return widths[key];\n"
        "};\n"
        "}\n");
}

// The theme gives every bar, column and slice a gradient of its own, and the
// web engine's cost of tearing a page down grows with the square of the
// gradients on it. Each shape is filled with the colour halfway along its
// gradient instead, so the theme's palette stays.
QString DojoInterface::writePlainFills() const
{
    return QStringLiteral(
        "var themePost = chart.theme.post;\n"
        "chart.theme.post = function(shapeTheme, elementType){\n"
        "var posted = themePost.apply(this, arguments);\n"
        "var fill = posted.series.fill;\n"
        "if(!fill || !fill.colors || !fill.colors.length){ return posted; }\n"
        "var Color = require('dojo/_base/Color');\n"
        "var plain = {};\n"
        "for(var key in posted){ plain[key] = posted[key]; }\n"
        "plain.series = Object.create(posted.series);\n"
        "plain.series.fill = Color.blendColors(new Color(fill.colors[0].color),"
        " new Color(fill.colors[fill.colors.length - 1].color), 0.5);\n"
        "return plain;\n"
        "};\n");
}

QString DojoInterface::writePieChartData(const QStringList& values, const QStringList& legends) const
{
    QStringList entries;
    for (int k = 0; k < values.size(); ++k) {
        // The legend widget puts its texts into innerHTML.
        const QString legend = k < legends.size() ? escapeHtml(legends.at(k)) : QString();
        entries << QStringLiteral("y:") + scriptNumber(values.at(k)) + QStringLiteral(", legend:") + quoted(legend);
    }
    return scriptArray(QStringLiteral("data"), entries);
}

QString DojoInterface::writePiePlotOptions() const
{
    return QStringLiteral("var plotOptions = {\ntype:PiePlot,\nhtmlLabels:false,\nfont:'") + font
        + QStringLiteral("',\nfontColor:'black'};\n");
}

QString DojoInterface::writePieChart(const QString& data, const QString& chartId,
                                     const QString& legendId) const
{
    return QStringLiteral("require(\n[\n'dojox/charting/Chart',\n'dojox/charting/themes/") + theme
        + QStringLiteral("',\n'dojox/charting/plot2d/Pie',\n'dojox/charting/widget/Legend',\n"
                         "'dojo/domReady!'\n],\nfunction(Chart, theme, PiePlot, Legend){\n")
        + data + QStringLiteral("var chart = new Chart(") + quoted(chartId)
        + QStringLiteral(");\nchart.setTheme(theme);\n") + writePlainFills() + writePiePlotOptions()
        + QStringLiteral("chart.addPlot('default', plotOptions);\nchart.addSeries('default', data);\n"
                         "chart.render();\nvar legend = new Legend({chart:chart, horizontal:false}, ")
        + quoted(legendId) + QStringLiteral(");\n}\n);\n");
}

QString DojoInterface::writeHistogramData(const QStringList& frequencies) const
{
    QStringList bins;
    bins.reserve(frequencies.size());
    for (int k = 0; k < frequencies.size(); ++k) {
        bins << QStringLiteral("{\"x\":") + QString::number(k + 1) + QStringLiteral(",\"y\":")
                + scriptNumber(frequencies.at(k)) + QLatin1Char('}');
    }
    return jsonArray(QStringLiteral("data"), bins);
}

QString DojoInterface::writeMergedHistogramData(const QStringList& highest, int binsPerEntry, int bins) const
{
    QStringList columns;
    columns.reserve(highest.size());
    for (int k = 0; k < highest.size(); ++k) {
        columns << QStringLiteral("{\"x\":") + QString::number(k + 1) + QStringLiteral(",\"y\":")
                + scriptNumber(highest.at(k)) + QStringLiteral(",\"n\":")
                + QString::number(std::min(binsPerEntry, bins - k * binsPerEntry)) + QLatin1Char('}');
    }
    return jsonArray(QStringLiteral("data"), columns);
}

QString DojoInterface::writeHistogramChart(const double& maximum, const QString& data,
                                           const QString& labels, const QString& id, const QString& note) const
{
    const QString axisTitle = labels == noLabels ? QStringLiteral("Bin") : QStringLiteral("Center");
    return QStringLiteral("\nrequire(\n['dojox/charting/Chart',\n'dojox/charting/themes/") + theme
        + QStringLiteral("',\n'dojox/charting/plot2d/Columns',\n'dojox/charting/axis2d/Default',\n"
                         "'dojo/domReady!'\n],\nfunction(Chart, theme){\n")
        + data + QStringLiteral("var chart = new Chart(") + quoted(id)
        + QStringLiteral(");\nchart.setTheme(theme);\n") + writePlainFills()
        + QStringLiteral("chart.addPlot('default', {type:'Columns', gap:0});\n")
        + labels + QStringLiteral("var xAxisOptions = {labels:labels, htmlLabels:false, title:'") + axisTitle
        + QStringLiteral("', titleOrientation:'away', titleFont:'") + font
        + QStringLiteral("', majorTick:{length:3}, ")
        // Each named bin has a tick of its own, and needs no others.
        + (labels == noLabels ? QStringLiteral("minorTicks:true") : QStringLiteral("minorTicks:false, majorTickStep:1"))
        + QStringLiteral(", font:'") + font
        + QStringLiteral("'};\nchart.addAxis('x', xAxisOptions);\nchart.addAxis('y', {vertical:true, titleFont:'") + font
        + QStringLiteral("', font:'") + font + QStringLiteral("', includeZero: true, max:")
        + formatReal(maximum)
        + QStringLiteral(", minorTicks:false, title:'Frequency'});\nchart.addSeries('default', data);\n")
        + writeLabelMeasurement()
        + QStringLiteral("kyvernPlots.fitColumns(chart, 'default', xAxisOptions);\n") + writeChartNote(note)
        + QStringLiteral("chart.render();\n}\n);\n");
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

QString DojoInterface::writeChartOpening() const
{
    return QStringLiteral("require(\n[\n'dojox/charting/Chart',\n'dojox/charting/themes/") + theme;
}

QString DojoInterface::writeLineChart(const QString& series, const QString& xAxisOptions,
                                      const QString& yAxisOptions, const QString& id, const QString& note) const
{
    // A line of one point is no line: its point is drawn as a marker.
    return writeChartOpening()
        + QStringLiteral("',\n'dojox/charting/plot2d/Lines',\n'dojox/charting/plot2d/Markers',\n"
                         "'dojox/charting/axis2d/Default',\n'dojo/domReady!'\n],\nfunction(Chart, theme){\n")
        + series + QStringLiteral("var chart = new Chart(") + quoted(id)
        + QStringLiteral(");\nchart.setTheme(theme);\nchart.addPlot('default', {type: 'Lines', markers: data.length == 1});\n")
        + xAxisOptions + QStringLiteral("chart.addAxis('x', xAxisOptions);\n") + yAxisOptions
        + QStringLiteral("chart.addAxis('y', yAxisOptions);\nchart.addSeries('default', data);\n"
                         "kyvernPlots.fitLine(chart, 'default');\n")
        + writeChartNote(note) + QStringLiteral("chart.render();\n}\n);\n");
}

QString DojoInterface::writeLinearRegressionChart(const QString& labels, const QString& identity,
                                                  const QString& data, const QString& regression,
                                                  const QString& xAxisOptions, const QString& yAxisOptions,
                                                  const QString& id, const QString& note) const
{
    return writeChartOpening()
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

QString DojoInterface::writeScatterChart(const QString& first, const QString& second,
                                         const QString& xAxisOptions, const QString& yAxisOptions,
                                         const QString& id) const
{
    return writeChartOpening()
        + QStringLiteral("',\n'dojox/charting/plot2d/Scatter',\n'dojox/charting/plot2d/Markers',\n"
                         "'dojox/charting/axis2d/Default',\n'dojo/domReady!'\n],\nfunction(Chart, theme){\n")
        + first + second + QStringLiteral("var chart = new Chart(") + quoted(id)
        + QStringLiteral(");\nchart.setTheme(theme);\nchart.addPlot('default', {type: 'Scatter'});\n")
        + xAxisOptions + QStringLiteral("chart.addAxis('x', xAxisOptions);\n") + yAxisOptions
        + QStringLiteral("chart.addAxis('y', yAxisOptions);\nchart.addSeries('default', data);\n"
                         "chart.render();\n}\n);\n");
}

// What every chart of the page shares: each fits what it draws to its own
// plot, whose pixels are known only once the chart has measured its axes.
// Like every script of the page, it holds no '<', '>' or '&'.
QString DojoInterface::writeChartFitting() const
{
    return QStringLiteral(
               "window.kyvernPlots = (function(){\n"
               // Where the chart draws a value of an axis, in pixels from the plot's edge.
               "var transformOf = function(chart, name){\n"
               "var scaler = chart.getAxis(name).getScaler();\n"
               "return scaler.scaler.getTransformerFromModel(scaler);\n"
               "};\n"
               "var byNumber = function(a, b){ return a - b; };\n"
               // A round step of at least the given size: 1, 2 or 5 times a power of ten.
               "var roundStep = function(size){\n"
               "var step = Math.pow(10, Math.floor(Math.log(Math.max(size, 1)) / Math.LN10));\n"
               "[1, 2, 5, 10].some(function(factor){ if(Math.max(step*factor, size) == step*factor){ step *= factor; return true; } return false; });\n"
               "return step;\n"
               "};\n"
               // The axis draws ticks up to a pixel past its end, where they
               // would name bins or bars the chart does not hold: it keeps
               // those within.
               "var ticksWithin = function(axis){\n"
               "var calculate = axis.calculate;\n"
               "axis.calculate = function(){\n"
               "calculate.apply(axis, arguments);\n"
               "var end = axis.scaler.bounds.to;\n"
               "var within = function(tick){ return Math.min(tick.value, end) == tick.value; };\n"
               "if(axis.ticks){ ['major', 'minor', 'micro'].forEach(function(kind){ axis.ticks[kind] = axis.ticks[kind].filter(within); }); }\n"
               "return axis;\n"
               "};\n"
               "};\n"
               // A line of text below the chart, after the notes before it.
               "var addNote = function(chart, text){\n"
               "var note = document.createElement('div');\n"
               "note.className = 'kyvernChartNote';\n"
               "note.textContent = text;\n"
               "var after = chart.node;\n"
               "while(after.nextElementSibling ? after.nextElementSibling.className == 'kyvernChartNote' : false){ after = after.nextElementSibling; }\n"
               "after.parentNode.insertBefore(note, after.nextSibling);\n"
               "};\n"
               "return {\n"
               "note: addNote,\n"
               // Bars keep their gap while it leaves them half of their pitch.
               "fitBars: function(chart){\n"
               "chart.fullGeometry();\n"
               "var pitch = chart.getAxis('y').getScaler().bounds.scale;\n"
               "var plot = chart.getPlot('default');\n"
               "plot.opt.gap = Math.min(plot.opt.gap, pitch / 4);\n"
               "ticksWithin(chart.getAxis('y'));\n"
               "},\n"
               // More columns than the plot has pixel columns are drawn merged:
               // each column as high as the highest frequency of its bins, the
               // last holding the bins that are left and as wide as they are,
               // the axis ending at the last bin, the ticks at the centres of
               // the bins they name, and a line below the chart that says so.
               // Names that do not fit side by side are turned, so that every
               // one shows, and cut where they would take more than half the
               // chart's height.
               "fitColumns: function(chart, name, xOptions){\n"
               "var series = chart.getSeries(name);\n"
               "var entries = series.data;\n"
               "var perEntry = entries.length ? entries[0].n || 1 : 1;\n"
               "var bins = 0;\n"
               "entries.forEach(function(entry){ bins += entry.n || 1; });\n"
               "chart.fullGeometry();\n"
               "var options = xOptions;\n"
               "var merged = null;\n"
               "for(var pass = 0; pass != 3; pass++){\n"
               "var width = Math.max(1, Math.floor(chart.plotArea.width));\n"
               "var group = Math.ceil(entries.length / width);\n"
               "if(group == 1 ? perEntry == 1 : false){ break; }\n"
               "var perColumn = group * perEntry;\n"
               "var columns = [];\n"
               "var lastCount = perColumn;\n"
               "for(var first = 0; first != entries.length; first = Math.min(first + group, entries.length)){\n"
               "var highest = -Infinity, count = 0;\n"
               "entries.slice(first, first + group).forEach(function(entry){ highest = Math.max(highest, entry.y); count += entry.n || 1; });\n"
               "var column = {};\n"
               "column.x = columns.length + 0.5 + 0.5 / perColumn;\n"
               "column.y = highest;\n"
               "columns.push(column);\n"
               "lastCount = count;\n"
               "}\n"
               "var step = roundStep(bins * 70 / width);\n"
               "options = {};\n"
               "for(var key in xOptions){ options[key] = xOptions[key]; }\n"
               "options.labels = [];\n"
               "options.minorTicks = false;\n"
               "options.majorTickStep = step / perColumn;\n"
               "options.labelFunc = function(text, value){ return String(Math.round(value * perColumn)); };\n"
               "options.min = 0.5 / perColumn;\n"
               "options.max = (bins + 0.5) / perColumn;\n"
               "var lastShare = lastCount / perColumn, last = columns.length - 1;\n"
               "chart.getPlot(series.plot).overrideShape = function(shape, drawn){\n"
               "if(drawn.index == last){ shape.setShape({width: shape.getShape().width * lastShare}); }\n"
               "};\n"
               "chart.addAxis('x', options);\n"
               "series.data = columns;\n"
               "chart.fullGeometry();\n"
               "merged = {columns: columns.length, perColumn: perColumn, last: lastCount};\n"
               "if(Math.ceil(entries.length / Math.max(1, Math.floor(chart.plotArea.width))) == group){ break; }\n"
               "}\n"
               "if(merged){\n"
               "addNote(chart, bins + ' bins are shown in ' + merged.columns + ' columns of ' + merged.perColumn"
               " + ' bins each' + (merged.last == merged.perColumn ? '' : ', the last of ' + merged.last)"
               " + '; a column is as high as the highest frequency of its bins.');\n"
               "}\n"
               "if(options.labels.length ? chart.getAxis('x')._skipInterval : false){\n"
               "var turned = {};\n"
               "for(var key in options){ turned[key] = options[key]; }\n"
               "turned.rotation = -45;\n"
               "chart.addAxis('x', turned);\n"
               "chart.fullGeometry();\n"
               // A turned name takes the height of its width across the
               // diagonal: names cut by the height they take past half the
               // chart leave the plot that half.
               "for(var cut = 0; cut != 3; cut++){\n"
               "var over = chart.dim.height / 2 - chart.plotArea.height;\n"
               "var names = chart.getAxis('x')._getMaxLabelSize();\n"
               "if(names ? Math.max(over, 0) == 0 : true){ break; }\n"
               "turned.maxLabelSize = Math.max(1, Math.floor(names.majLabelW - over * Math.SQRT2) - 1);\n"
               "turned.trailingSymbol = '\\u2026';\n"
               "chart.addAxis('x', turned);\n"
               "chart.fullGeometry();\n"
               "}\n"
               "}\n"
               "ticksWithin(chart.getAxis('x'));\n"
               "},\n"
               // Of each run of neighbouring points in one pixel column of the
               // plot the line shows the first, the lowest, the highest and the
               // last: only these are drawn, in their order.
               "fitLine: function(chart, name){\n"
               "var series = chart.getSeries(name);\n"
               "var points = series.data;\n"
               "chart.fullGeometry();\n"
               "var transform = transformOf(chart, 'x');\n"
               "var left = chart.offsets.l;\n"
               "var kept = [];\n"
               "var start = 0, low = 0, high = 0, column = NaN, columns = 0;\n"
               "var endRun = function(last){\n"
               "var picked = [start, low, high, last].sort(byNumber);\n"
               "picked.forEach(function(k, i){ if(i == 0 || k != picked[i - 1]){ kept.push(points[k]); } });\n"
               "};\n"
               "for(var k = 0; k != points.length; k++){\n"
               "var pixel = Math.floor(left + transform(points[k].x));\n"
               "if(pixel === column){\n"
               "var y = points[k].y;\n"
               "if(Math.min(y, points[low].y) != points[low].y){ low = k; }\n"
               "if(Math.max(y, points[high].y) != points[high].y){ high = k; }\n"
               "continue;\n"
               "}\n"
               "if(k){ endRun(k - 1); }\n"
               "start = low = high = k;\n"
               "column = pixel;\n"
               "columns++;\n"
               "}\n"
               "if(points.length){ endRun(points.length - 1); }\n"
               "series.data = kept;\n"
               // A line that runs up and down within its pixel columns is
               // drawn a pixel wide: a wider stroke of such a path is filled as
               // an outline of every overlap, which takes a second a paint.
               "if(Math.max(kept.length, columns + 1) == kept.length){ series.stroke = {width: 1}; series.outline = {width: 0}; }\n"
               "},\n"
               // The plot drew the first point with the theme's marker shapes;
               // these become one path each, holding the marker of every pixel
               // that a point falls on. A shape for each marker would cost the
               // page time and memory by the thousand.
               "drawMarkers: function(chart, name, points){\n"
               "var series = chart.getSeries(name);\n"
               "if(!points.length || !series.group){ return; }\n"
               "var plot = chart.getPlot(series.plot);\n"
               "var horizontal = plot._hScaler.scaler.getTransformerFromModel(plot._hScaler);\n"
               "var vertical = plot._vScaler.scaler.getTransformerFromModel(plot._vScaler);\n"
               "var left = chart.offsets.l, bottom = chart.dim.height - chart.offsets.b;\n"
               "var taken = {};\n"
               "var places = [];\n"
               "points.forEach(function(point){\n"
               "var x = left + horizontal(point.x), y = bottom - vertical(point.y);\n"
               "var key = Math.floor(x) + ' ' + Math.floor(y);\n"
               "if(taken[key]){ return; }\n"
               "taken[key] = true;\n"
               "places.push([x, y]);\n"
               "});\n"
               "var first = places[0];\n"
               // Markers that overlap more than the plot is wide are drawn with
               // a stroke a pixel wide, as a dense line is (see fitLine).
               "var thin = Math.max(places.length, chart.dim.width - chart.offsets.l - chart.offsets.r + 1) == places.length;\n"
               "Array.prototype.forEach.call(series.group.rawNode.querySelectorAll('path'), function(node){\n"
               "var shape = /^M\\s*([-+.0-9eE]+)[\\s,]+([-+.0-9eE]+)(.*)$/.exec(node.getAttribute('d') || '');\n"
               "if(!shape){ return; }\n"
               "var dx = Number(shape[1]) - first[0], dy = Number(shape[2]) - first[1];\n"
               "node.setAttribute('d', places.map(function(place){ return 'M' + (place[0] + dx) + ' ' + (place[1] + dy) + shape[3]; }).join(''));\n"
               "if(thin){ node.setAttribute('stroke-width', 1); }\n"
               "});\n"
               "}\n"
               "};\n"
               "})();\n");
}

// ---------------------------------------------------------------- network graph

unsigned calculateMaximumValue(const QStringList& values)
{
    unsigned maximum = 0;
    for (const QString& value : values) maximum = std::max(maximum, readUnsigned(value));
    return maximum;
}

unsigned calculateNamesWidth(const QStringList& names)
{
    // About 7 pixels per character of the drawing's default font, capped so a
    // long name cannot make the surface absurdly wide.
    constexpr int pixelsPerCharacter = 7;
    constexpr int maximumWidth = 400;
    int longest = 0;
    for (const QString& name : names) longest = std::max(longest, name.size());
    return static_cast<unsigned>(std::min(longest * pixelsPerCharacter, maximumWidth));
}

bool readArchitecture(const QStringList& texts, QStringList* sizes)
{
    sizes->clear();
    if (texts.size() < 3) return false;
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    for (const QString& text : texts) {
        const QString trimmed = text.trimmed();
        bool ok = false;
        const unsigned size = trimmed.toUInt(&ok, 10);
        if (!digits.match(trimmed).hasMatch() || !ok) {
            sizes->clear();
            return false;
        }
        sizes->append(QString::number(size));
    }
    return true;
}

namespace {

// Sums that stop at the largest count, so no architecture wraps around to a
// small one. A product of two 32-bit sizes always fits.
quint64 addCounts(quint64 a, quint64 b)
{
    return a > std::numeric_limits<quint64>::max() - b ? std::numeric_limits<quint64>::max() : a + b;
}

} // namespace

quint64 countNetworkNeurons(const QStringList& sizes)
{
    quint64 neurons = 0;
    for (const QString& size : sizes) neurons = addCounts(neurons, readUnsigned(size));
    return neurons;
}

quint64 countNetworkConnections(const QStringList& sizes, bool probabilistic)
{
    if (sizes.size() < 3) return 0;
    const int last = sizes.size() - 1;
    // One line from each input to its scaling neuron, all to all between
    // perceptron layers, then the last layer.
    quint64 connections = std::min(readUnsigned(sizes.at(0)), readUnsigned(sizes.at(1)));
    for (int i = 2; i < last; ++i) {
        connections = addCounts(connections, quint64(readUnsigned(sizes.at(i))) * readUnsigned(sizes.at(i - 1)));
    }
    const quint64 lastSize = readUnsigned(sizes.at(last));
    const quint64 joined = std::min<quint64>(lastSize, readUnsigned(sizes.at(last - 1)));
    return addCounts(connections, probabilistic ? joined * lastSize : joined);
}

quint64 countNetworkShapes(const QStringList& sizes, bool probabilistic)
{
    if (sizes.size() < 3) return 0;
    // Each input and each output has its name; each output its line out.
    const quint64 named = addCounts(readUnsigned(sizes.first()), 2 * quint64(readUnsigned(sizes.last())));
    return addCounts(addCounts(countNetworkNeurons(sizes), countNetworkConnections(sizes, probabilistic)), named);
}

quint64 countNetworkElements(const QStringList& sizes)
{
    if (sizes.size() < 3) return 0;
    const quint64 names = addCounts(readUnsigned(sizes.first()), readUnsigned(sizes.last()));
    // A path between each two layers, and one of the output lines.
    return addCounts(addCounts(countNetworkNeurons(sizes), names), quint64(sizes.size()));
}

QString DojoInterface::writeStringArray(const QString& name, const QStringList& values) const
{
    QString text = QStringLiteral("var ") + name + QStringLiteral(" = [");
    for (int k = 0; k < values.size(); ++k) {
        if (k > 0) text += QStringLiteral(", ");
        text += quoted(values.at(k));
    }
    return text + QStringLiteral("];\n");
}

QString DojoInterface::writeUnsignedArray(const QString& name, const QVector<unsigned>& values) const
{
    QStringList numbers;
    for (const unsigned value : values) numbers.append(QString::number(value));
    return QStringLiteral("var ") + name + QStringLiteral(" = [") + numbers.join(QStringLiteral(", "))
        + QStringLiteral("];\n");
}

QVector<unsigned> DojoInterface::textToUnsignedVector(const QString& text) const
{
    return toUnsignedVector(text.split(separator));
}

void DojoInterface::checkNetworkLearningTask(const QString& learningTask) const
{
    if (learningTask == QLatin1String("FunctionRegression") || learningTask == QLatin1String("PatternRecognition")) {
        return;
    }
    throw std::logic_error(("Kyvern Viewer Exception:\nQString DojoInterface::writeNeuralNetworkGraph() method\n"
                            "Unknown learning task: "
                            + drawnText(learningTask, drawnTitleLength))
                               .toStdString());
}

QString DojoInterface::writeNeuralNetworkGraph(const QString& learningTask, const QStringList& inputsName,
                                               const QStringList& architecture,
                                               const QStringList& outputsName, const QString& id) const
{
    checkNetworkLearningTask(learningTask);
    const bool regression = learningTask == QLatin1String("FunctionRegression");
    QStringList sizes;
    if (!readArchitecture(architecture, &sizes)) {
        throw std::logic_error("Kyvern Viewer Exception:\nQString DojoInterface::writeNeuralNetworkGraph() method\n"
                               "Invalid architecture.");
    }

    const unsigned width = 300u * static_cast<unsigned>(sizes.size()) + calculateNamesWidth(inputsName)
        + calculateNamesWidth(outputsName);
    const unsigned height = 60u * calculateMaximumValue(sizes) + 100u;

    QString text = QStringLiteral("\nrequire(\n['dojox/gfx',\n'dojo/domReady!'],\nfunction(gfx){\n");
    text += writeStringArray(QStringLiteral("inputsName"), inputsName);
    text += writeStringArray(QStringLiteral("architecture"), sizes);
    text += writeStringArray(QStringLiteral("outputsName"), outputsName);
    text += QStringLiteral("var length = architecture.length;\nvar inputRadius = 3;\nvar neuronRadius = 15");
    text += QStringLiteral(";\nvar cx = new Array(length);\nvar cy = new Array(length);\n"
                           "for(var i = 0; i != length; i++){\ncx[i] = new Array(architecture[i]);\n"
                           "cy[i] = new Array(architecture[i]);\n}\nvar x, y;\nvar width = ")
        + QString::number(width) + QStringLiteral(";\nvar height = ") + QString::number(height);
    text += QStringLiteral(";\nsurface = gfx.createSurface(") + quoted(id) + QStringLiteral(", width, height);\n");
    // Every layer is a column centred on the surface, placed from the column
    // before it, so layers of any sizes (an empty one, a last layer larger
    // than the one before) get finite places. Lines join neurons that exist.
    // The input names are drawn first and measured, and the drawing starts
    // right of the longest, so no name loses its start at the left edge.
    text += QStringLiteral(
        "var sizes = architecture.map(Number);\n"
        "var columnX = new Array(length);\n"
        "function place(i){\nfor(var j = 0; j != sizes[i]; j++){\ncx[i][j] = columnX[i];\n"
        "cy[i][j] = height/2 - 2*neuronRadius*(sizes[i]-1) + 4*neuronRadius*j;\n}\n}\n"
        "function nodeOf(shape){\nreturn shape.getNode ? shape.getNode() : shape.rawNode;\n}\n"
        "function boxOf(shape){\nvar node = nodeOf(shape);\n"
        "return node ? (node.getBBox ? node.getBBox() : null) : null;\n}\n"
        "columnX[0] = 0;\nplace(0);\nvar inputNames = surface.createGroup();\n"
        "for(var j = 0; j != sizes[0]; j++){\n"
        "inputNames.createText({x:0, y:cy[0][j] + inputRadius, text:inputsName[j] || '', align:'end'}).setFill('black');\n}\n"
        "var namesBox = boxOf(inputNames);\n"
        "var namesWidth = namesBox ? Math.max(0, -namesBox.x) : 0;\n"
        "columnX[0] = Math.max(12*neuronRadius, Math.ceil(namesWidth) + inputRadius + 20);\n"
        "inputNames.setTransform({dx:columnX[0] - inputRadius - 10, dy:0});\n"
        "width += columnX[0] - 12*neuronRadius;\n"
        "columnX[1] = columnX[0] + 3*neuronRadius;\n"
        "for(var i = 2; i != length; i++){\ncolumnX[i] = columnX[i-1] + 8*neuronRadius;\n}\n"
        "for(var i = 0; i != length; i++){\nplace(i);\n}\n"
        // The lines between two layers are one path: a shape each would cost
        // the page time and memory by the thousand. The path's text goes to
        // its node as it stands: read into the library's segments it would
        // cost an object for each line.
        "function join(segments){\nif(!segments.length){ return; }\n"
        "var path = surface.createPath('').setStroke('black');\nvar node = nodeOf(path);\n"
        "if(node){ node.setAttribute('d', segments.join('')); } else { path.setShape(segments.join('')); }\n}\n"
        "function segment(x1, y1, x2, y2){\nreturn 'M' + x1 + ' ' + y1 + 'L' + x2 + ' ' + y2;\n}\n"
        "for(var j = 0; j != sizes[0]; j++){\n"
        "surface.createCircle({cx:cx[0][j], cy:cy[0][j], r:inputRadius}).setFill('black').setStroke('black');\n}\n"
        "for(var j = 0; j != sizes[1]; j++){\n"
        "surface.createCircle({cx:cx[1][j], cy:cy[1][j], r:neuronRadius}).setFill('yellow').setStroke('black');\n}\n"
        "var segments = [];\n"
        "for(var j = 0; j != Math.min(sizes[0], sizes[1]); j++){\n"
        "segments.push(segment(cx[0][j], cy[0][j], cx[1][j] - neuronRadius, cy[1][j]));\n}\n"
        "join(segments);\n"
        "for(var i = 2; i != length-1; i++){\nsegments = [];\nfor(var j = 0; j != sizes[i]; j++){\n"
        "surface.createCircle({cx:cx[i][j], cy:cy[i][j], r:neuronRadius}).setFill('green').setStroke('black');\n"
        "for(var k = 0; k != sizes[i-1]; k++){\n"
        "segments.push(segment(cx[i-1][k] + neuronRadius, cy[i-1][k], cx[i][j] - neuronRadius, cy[i][j]));\n"
        "}\n}\njoin(segments);\n}\n"
        "var last = length-1;\nvar joined = Math.min(sizes[last-1], sizes[last]);\n"
        "for(var j = 0; j != sizes[last]; j++){\n"
        "surface.createCircle({cx:cx[last][j], cy:cy[last][j], r:neuronRadius}).setFill('blue').setStroke('black');\n}\n");
    if (regression) {
        // An unscaling neuron takes the one perceptron at its height.
        text += QStringLiteral(
            "segments = [];\nfor(var j = 0; j != joined; j++){\n"
            "segments.push(segment(cx[last-1][j] + neuronRadius, cy[last-1][j], cx[last][j] - neuronRadius, cy[last][j]));\n}\n"
            "join(segments);\n");
    } else {
        text += QStringLiteral(
            "segments = [];\nfor(var j = 0; j != joined; j++){\nfor(var k = 0; k != sizes[last]; k++){\n"
            "segments.push(segment(cx[last-1][j] + neuronRadius, cy[last-1][j], cx[last][k] - neuronRadius, cy[last][k]));\n"
            "}\n}\njoin(segments);\n");
    }
    // The surface grows to the longest output name, measured as drawn.
    text += QStringLiteral(
        "var outputNames = surface.createGroup();\nsegments = [];\n"
        "for(var j = 0; j != sizes[last]; j++){\n"
        "segments.push(segment(cx[last][j] + neuronRadius, cy[last][j], cx[last][j] + 2*neuronRadius, cy[last][j]));\n"
        "outputNames.createText({x:cx[last][j] + 2*neuronRadius + 10, y:cy[last][j] + inputRadius, text:outputsName[j] || '', align:'start'}).setFill('black');\n}\n"
        "join(segments);\nvar outputsBox = boxOf(outputNames);\n"
        "if(outputsBox){ width = Math.max(width, Math.ceil(outputsBox.x + outputsBox.width) + 10); }\n"
        "surface.setDimensions(width, height);\n");
    text += writeNeuralNetworkLegend(learningTask);
    text += QStringLiteral("}\n);\n");
    return text;
}

QString DojoInterface::writeNeuralNetworkLegend(const QString& learningTask) const
{
    QString last;
    if (learningTask == QLatin1String("FunctionRegression")) {
        last = QStringLiteral(
            "var cxUnscaling = 82*legendNeuronRadius;\nvar cyUnscaling = height-[height*0.5] + 8*legendNeuronRadius;\n"
            "x = cxUnscaling + legendNeuronRadius + 10;\ny = cyUnscaling + inputRadius;\n"
            "legendTexts.push(surface.createText({x:x, y:y, text:'Unscaling neuron', align:'start'}).setFill('black'));\n"
            "surface.createCircle({cx:cxUnscaling, cy:cyUnscaling, r:legendNeuronRadius}).setFill('blue').setStroke('black');\n");
    } else if (learningTask == QLatin1String("PatternRecognition")) {
        last = QStringLiteral(
            "var cxProbabilistic = 82*legendNeuronRadius;\n"
            "var cyProbabilistic = height-[height*0.5] + 8*legendNeuronRadius;\n"
            "x = cxProbabilistic + legendNeuronRadius + 10;\ny = cyProbabilistic + inputRadius;\n"
            "legendTexts.push(surface.createText({x:x, y:y, text:'Probabilistic neuron', align:'start'}).setFill('black'));\n"
            "surface.createCircle({cx:cxProbabilistic, cy:cyProbabilistic, r:legendNeuronRadius}).setFill('blue').setStroke('black');\n");
    } else {
        throw std::logic_error(("Kyvern Viewer Exception:\nQString DojoInterface::writeNeuralNetworkLegend() method\n"
                                "Unknown learning task: "
                                + drawnText(learningTask, drawnTitleLength))
                                   .toStdString());
    }
    return QStringLiteral(
               "var legendNeuronRadius = 10.0;\nx = 80*legendNeuronRadius;\ny = height-[height*0.5];\n"
               "var rectangleWidth = 15*legendNeuronRadius;\nvar rectangleHeight = 10* legendNeuronRadius;\n"
               "var legendBox = surface.createRect({x:x, y:y, width:rectangleWidth, height:rectangleHeight}).setStroke('black');\n"
               "var legendTexts = [];\n"
               "var cxScaling = 82*legendNeuronRadius;\nvar cyScaling = height-[height*0.5] + 2*legendNeuronRadius;\n"
               "surface.createCircle({cx:cxScaling, cy:cyScaling, r:legendNeuronRadius}).setFill('yellow').setStroke('black');\n"
               "x = cxScaling + legendNeuronRadius + 10;\ny = cyScaling + inputRadius;\n"
               "legendTexts.push(surface.createText({x:x, y:y, text:'Scaling neuron', align:'start'}).setFill('black'));\n"
               "var cxPerceptron = 82*legendNeuronRadius;\n"
               "var cyPerceptron = height-[height*0.5] + 5*legendNeuronRadius;\n"
               "surface.createCircle({cx:cxPerceptron, cy:cyPerceptron, r:legendNeuronRadius}).setFill('green').setStroke('black');\n"
               "x = cxPerceptron + legendNeuronRadius + 10;\ny = cyPerceptron + inputRadius;\n"
               "legendTexts.push(surface.createText({x:x, y:y, text:'Perceptron neuron', align:'start'}).setFill('black'));\n")
        + last + writeLegendFit();
}

// The box grows to its widest text, measured as drawn, and the surface to the
// box: the texts' font is the drawing library's, not one the script sets.
QString DojoInterface::writeLegendFit() const
{
    return QStringLiteral(
        "var legendLeft = 80*legendNeuronRadius;\n"
        "var legendWidth = rectangleWidth;\n"
        "legendTexts.forEach(function(text){\n"
        "var node = text.getNode ? text.getNode() : text.rawNode;\n"
        "var textWidth = node ? (node.getComputedTextLength ? node.getComputedTextLength() : 0) : 0;\n"
        "legendWidth = Math.max(legendWidth, text.getShape().x - legendLeft + textWidth + legendNeuronRadius);\n"
        "});\n"
        "legendBox.setShape({x:legendLeft, y:height-[height*0.5], width:legendWidth, height:rectangleHeight});\n"
        "surface.setDimensions(Math.max(width, Math.ceil(legendLeft + legendWidth) + 1), height);\n");
}

// ---------------------------------------------------------------- table

QVector<QStringList> DojoInterface::readTableData(const QString& text, const std::function<bool()>& stop) const
{
    QVector<QStringList> rows;
    rows.reserve(text.count(QLatin1Char('\n')) + 1);
    // A line at a time, not split first: a stop is heard between two rows.
    // Nothing follows a final line break, and an empty text has no lines; an
    // empty line is a row of one empty cell, as in a one-column table.
    for (int start = 0; start < text.size();) {
        if (stop && stop()) return {};
        int end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0) end = text.size();
        rows.append(text.mid(start, end - start).simplified().split(separator));
        start = end + 1;
    }
    return rows;
}

QString checkedAlignment(const QString& alignment)
{
    static const QStringList accepted = {QStringLiteral("left"),    QStringLiteral("right"),
                                         QStringLiteral("center"),  QStringLiteral("justify"),
                                         QStringLiteral("start"),   QStringLiteral("end")};
    const QString keyword = alignment.trimmed().toLower();
    return accepted.contains(keyword) ? keyword : QString();
}

namespace {

// A table's row as the grid reads it, from its list of cells.
const QString tableRowFunction = QStringLiteral(
    "function(cells){\nvar row = {};\ncells.forEach(function(cell, k){ row['c' + k] = cell; });\nreturn row;\n}");

// Appends the text as a JSON string, itself within a script's quoted string:
// escaped for JSON, and the JSON escaped for the script, in one pass.
void appendJsonInScript(QString* script, const QString& text)
{
    script->append(QLatin1String("\\\""));
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': script->append(QLatin1String("\\\\\\\"")); break;
        case '\\': script->append(QLatin1String("\\\\\\\\")); break;
        case '\'': script->append(QLatin1String("\\'")); break;
        case '<': script->append(QLatin1String("\\u003C")); break;
        case '>': script->append(QLatin1String("\\u003E")); break;
        case '&': script->append(QLatin1String("\\u0026")); break;
        case 0x2028: script->append(QLatin1String("\\u2028")); break;
        case 0x2029: script->append(QLatin1String("\\u2029")); break;
        default:
            if (c.unicode() < 0x20) {
                script->append(QStringLiteral("\\\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
            } else {
                script->append(c);
            }
        }
    }
    script->append(QLatin1String("\\\""));
}

} // namespace

// The rows go to the page as JSON texts of a list of cells to a row, which
// the page parses and names c0 (the row's name), c1, ...: as a literal of an
// object to a row, the script engine takes seconds to compile a long table,
// and holds the window as long. A long table's rows go in pieces of a step's
// worth: the first is read as the page loads, the rest (data.rest) one step
// at a time (see writeTables), so that the window answers between them.
QString DojoInterface::writeTableData(const QVector<QStringList>& rows, const QStringList& rowsName,
                                      bool allLater, const std::function<bool()>& stop) const
{
    const int columns = rows.isEmpty() ? 0 : rows.first().size();
    // The pieces are written one after another into one text: a long table's
    // text is the most of the page's memory while it is built.
    QString pieces = QStringLiteral("'[");
    int pieceCount = 1;
    int pieceRows = 0;
    int pieceStart = 0;
    // Short rows and a short name list are padded with empty cells.
    for (int i = 0; i < rows.size(); ++i) {
        if (stop && stop()) return QString();
        if (pieceRows == tableRowsPerStep || pieces.size() - pieceStart >= tableCharactersPerStep) {
            pieceStart = pieces.size() + 2;
            pieces += QStringLiteral("]',\n'[");
            ++pieceCount;
            pieceRows = 0;
        }
        const QStringList& row = rows.at(i);
        pieces += pieceRows > 0 ? QLatin1String(",[") : QLatin1String("[");
        appendJsonInScript(&pieces, i < rowsName.size() ? rowsName.at(i) : QString());
        for (int j = 0; j < columns; ++j) {
            pieces += QLatin1Char(',');
            appendJsonInScript(&pieces, j < row.size() ? row.at(j) : QString());
        }
        pieces += QLatin1Char(']');
        ++pieceRows;
    }
    pieces += QStringLiteral("]'");
    const QString reading = QStringLiteral(").map(") + tableRowFunction + QStringLiteral(");\n");
    const bool whole = pieceCount == 1 && !allLater;
    QString text = QStringLiteral("var data = JSON.parse(");
    text.reserve(text.size() + pieces.size() + reading.size() + 32);
    if (whole) {
        text += pieces;
        text += reading;
    } else {
        text += QStringLiteral("'[]'") + reading + QStringLiteral("data.rest = [");
        text += pieces;
        text += QStringLiteral("];\n");
    }
    return text;
}

QStringList DojoInterface::takeTableRowPieces(QString* data, const QString& id) const
{
    const QString restStart = QStringLiteral("\ndata.rest = [");
    const QString restEnd = QStringLiteral("];\n");
    const int start = data->indexOf(restStart);
    if (start < 0 || !data->endsWith(restEnd)) return QStringList();
    const int first = start + restStart.size();
    // A piece is a quoted text whose line breaks are escaped: ",\n" only
    // ever parts two of them.
    const QVector<QStringRef> pieces =
        data->midRef(first, data->size() - first - restEnd.size()).split(QStringLiteral(",\n"));
    const QString rows = QStringLiteral("kyvernRows[") + quoted(id) + QLatin1Char(']');
    QStringList scripts;
    scripts.reserve(pieces.size());
    for (const QStringRef& piece : pieces) {
        QString script = QStringLiteral("\nwindow.kyvernRows = window.kyvernRows || {};\n(") + rows + QStringLiteral(" = ")
            + rows + QStringLiteral(" || []).push(");
        script.reserve(script.size() + piece.size() + 4);
        script += piece;
        script += QStringLiteral(");\n");
        scripts << script;
    }
    data->truncate(start);
    *data += QStringLiteral("\ndata.rest = window.") + rows + QStringLiteral(";\n");
    return scripts;
}

QString DojoInterface::writeTableStructure(const QStringList& columnsName, const QString& alignment,
                                           const unsigned& rowHeadingsWidth,
                                           const unsigned& columnHeadingsWidth) const
{
    QString text = QStringLiteral("var structure = [\n");
    if (!columnsName.isEmpty()) {
        text += QStringLiteral("{name:' ', field:'c0', cellStyles:'text-align:center;', width:")
            + QString::number(rowHeadingsWidth) + QStringLiteral("},\n");
        const QString align = checkedAlignment(alignment);
        for (int k = 0; k < columnsName.size(); ++k) {
            // The grid writes header names into innerHTML.
            text += QStringLiteral("{name:") + quoted(escapeHtml(columnsName.at(k))) + QStringLiteral(", field:'c")
                + QString::number(k + 1)
                + QStringLiteral("' , headerStyles:'text-align:center;', cellStyles:'text-align:") + align
                + QStringLiteral(";', width:") + QString::number(columnHeadingsWidth) + QLatin1Char('}');
            if (k + 1 < columnsName.size()) text += QStringLiteral(",\n");
        }
    }
    return text + QStringLiteral("];\n");
}

namespace {

// Reads the next piece of a table's rows that wait in data.rest, or all of
// them.
const QString tableRowsReading = QStringLiteral(
    "var readMore = function(data){\n"
    "JSON.parse(data.rest.shift()).forEach(function(cells){ data.push((") + tableRowFunction + QStringLiteral(
    ")(cells)); });\n"
    "if(!data.rest.length){ delete data.rest; }\n"
    "};\n"
    "var readAll = function(data){ while(data.rest){ readMore(data); } };\n");

const QString gridRequire = QStringLiteral(
    "\nrequire(\n['dojox/grid/DataGrid',\n'dojo/store/Memory',\n'dojo/data/ObjectStore',\n'dojo/aspect',\n"
    "'dojo/domReady!'\n],\nfunction(DataGrid, Memory, ObjectStore, aspect){\n");

// The grid sizes itself to its rows up to gridRowsShown, and scrolls the rest:
// it renders only the rows in sight, so a long table draws as fast as a short
// one. Printing does not use the grid (see writePrintTables).
QString gridMaking(const QString& idExpression)
{
    return QStringLiteral("var grid = new DataGrid({\nstore: store,\nstructure:structure,\nautoHeight:")
        + QString::number(gridRowsShown) + QStringLiteral(",\nautoWidth:true\n});\ngrid.placeAt(") + idExpression
        + QStringLiteral(");\ngrid.startup();\ngrid.canSort=function(){return false};\n");
}

} // namespace

QString DojoInterface::writeTable(const QString& data, const QString& structure, const QString& id) const
{
    return gridRequire + tableRowsReading + data
        + QStringLiteral("readAll(data);\nstore = new ObjectStore({objectStore:new Memory({data:data})});\n")
        + structure + gridMaking(quoted(id)) + QStringLiteral("}\n);\n");
}

QString DojoInterface::writeTableEntry(const QString& data, const QString& structure, const QString& id,
                                      const QString& itemId) const
{
    // Appended in place: each + of a long table's text would hold a copy of it.
    QString text = QStringLiteral("(function(){\n");
    text.reserve(text.size() + data.size() + structure.size() + id.size() + 64);
    text += data;
    text += structure;
    text += QStringLiteral("return {id:") + quoted(id) + QStringLiteral(", item:")
        + quoted(itemId.isEmpty() ? id : itemId) + QStringLiteral(", data:data, structure:structure};\n})()");
    return text;
}

// Every grid of the page comes from this one program: a program of its own for
// each makes the page's start grow with the square of its tables. Even so a
// grid costs the web engine its rows and columns in sight, and a grid whose
// size no grid before it gave a layout of the whole page, so past the first
// gridsMadeAtOnce a grid is made when its division comes near the window, and
// until then holds about the height it will have. Each of the first is a part
// of the page's drawing of its own, so that the window answers between them.
// A grid that fails leaves the others to be made. The tables stay in
// kyvernTables for the printer, which does not need the grids. Like every
// script of the page, it holds no '<', '>' or '&'.
QString DojoInterface::writeTables(const QStringList& entries) const
{
    QString text = gridRequire + QStringLiteral("var tables = [\n");
    qsizetype length = text.size();
    for (const QString& entry : entries) length += entry.size() + 2;
    text.reserve(length + 4096);
    for (int k = 0; k < entries.size(); ++k) {
        if (k > 0) text += QStringLiteral(",\n");
        text += entries.at(k);
    }
    text += QStringLiteral("\n];\nwindow.kyvernTables = tables;\n") + tableRowsReading
        + QStringLiteral(
            // The printer reads every row, of a grid not made yet as well.
            "tables.forEach(function(table){ table.readAll = function(){ readAll(table.data); }; });\n"
            // A grid not made yet reads its rows a piece at a time, then is made.
            "var fill = function(table){\n"
            "if(!table.data.rest){ makeGrid(table); return; }\n"
            "readMore(table.data);\n"
            "setTimeout(function(){ fill(table); }, 0);\n"
            "};\n"
            // Each grid is made in a box of a fixed size that hides what
            // passes it, its division: the web engine then lays out the box
            // alone as the grid's startup changes it, ten times or so, not
            // the page with the cells of every grid made before. Once made,
            // the box takes the grid's size, and takes it again as the grid
            // changes (a column resized); the boxes of the other grids of its
            // table with as many columns take it at once, so that they are
            // made in a box of their own size and the page around them is not
            // laid out again. Until then a box is empty, or holds the room of
            // a grid made in sight. The printer frees the boxes
            // (writePrintTables).
            "var shapes = {};\n"
            "tables.forEach(function(table){\n"
            "var shape = table.item + ' ' + table.structure.length;\n"
            "(shapes[shape] = shapes[shape] || {size: null, tables: []}).tables.push(table);\n"
            "table.shape = shapes[shape];\n"
            "var node = document.getElementById(table.id);\n"
            "if(!node){ return; }\n"
            "node.setAttribute('data-grid-box', '');\n"
            "node.style.overflow = 'hidden';\n"
            "node.style.width = '0px';\n"
            "node.style.height = '0px';\n"
            "});\n"
            "var resize = function(node, size){\n"
            "node.style.width = size.width;\n"
            "node.style.height = size.height;\n"
            "node.style.minHeight = '';\n"
            "};\n"
            "var makeGrid = function(table){\n"
            "var node = document.getElementById(table.id);\n"
            "try{\nvar data = table.data;\nvar structure = table.structure;\n"
            "table.made = true;\n"
            "store = new ObjectStore({objectStore:new Memory({data:data})});\n")
        + gridMaking(QStringLiteral("table.id"))
        + QStringLiteral(
            "if(!node){ return; }\n"
            "var fit = function(){\n"
            "var size = grid.domNode.getBoundingClientRect();\n"
            "resize(node, {width: size.width + 'px', height: size.height + 'px'});\n"
            "};\n"
            "fit();\n"
            "if(!table.shape.size){\n"
            "var shared = table.shape.size = {width: node.style.width, height: node.style.height};\n"
            "table.shape.tables.forEach(function(other){\n"
            "var otherNode = other.made ? null : document.getElementById(other.id);\n"
            "if(otherNode){ resize(otherNode, shared); }\n"
            "});\n"
            "}\n"
            "aspect.after(grid, 'postresize', fit);\n"
            // A grid that fails leaves its division as it was.
            "}catch(error){\n"
            "console.error(String(error));\n"
            "if(node){ node.removeAttribute('data-grid-box'); node.style.overflow = ''; resize(node, {width: '', height: ''}); }\n"
            "}\n"
            "};\n"
            "tables.slice(0, ")
        + QString::number(gridsMadeAtOnce)
        + QStringLiteral(
            ").forEach(function(table){\n"
            // A step for each piece of its rows that waits, the last with the grid.
            "var pieces = table.data.rest ? table.data.rest.length : 0;\n"
            "for(var k = 1; k != Math.max(pieces, 1); k++){\n"
            "if(window.kyvernNextStep){ kyvernNextStep(table.id, 'table', table.item); }\n"
            "require(['dojo/domReady!'], function(){ readMore(table.data); });\n"
            "}\n"
            "if(window.kyvernNextStep){ kyvernNextStep(table.id, 'table', table.item); }\n"
            "require(['dojo/domReady!'], function(){ readAll(table.data); makeGrid(table); });\n"
            "});\n"
            "var pending = tables.slice(")
        + QString::number(gridsMadeAtOnce)
        + QStringLiteral(
            ");\n"
            "pending.forEach(function(table){\n"
            "var node = document.getElementById(table.id);\n"
            "if(node){ node.setAttribute('data-grid-pending', ''); node.style.minHeight = (32 + 24*Math.min(table.data.length + (table.data.rest ? table.data.rest.length * ")
        + QString::number(tableRowsPerStep) + QStringLiteral(" : 0), ")
        + QString::number(gridRowsShown)
        + QStringLiteral(
            ")) + 'px'; }\n"
            "});\n"
            "var makeInSight = function(){\n"
            "var reach = window.innerHeight;\n"
            "pending = pending.filter(function(table){\n"
            "var node = document.getElementById(table.id);\n"
            "if(!node){ return false; }\n"
            "var box = node.getBoundingClientRect();\n"
            "if(Math.max(-reach - box.bottom, box.top - 2*reach, 0)){ return true; }\n"
            // The room it holds goes as the grid takes its box.
            "node.removeAttribute('data-grid-pending');\n"
            "fill(table);\n"
            "return false;\n"
            "});\n"
            "if(!pending.length){ window.removeEventListener('scroll', onMove); window.removeEventListener('resize', onMove); }\n"
            "};\n"
            "var waiting = false;\n"
            "var onMove = function(){\n"
            "if(waiting){ return; }\n"
            "waiting = true;\n"
            "setTimeout(function(){ waiting = false; makeInSight(); }, 20);\n"
            "};\n"
            "if(pending.length){\n"
            "window.addEventListener('scroll', onMove);\n"
            "window.addEventListener('resize', onMove);\n"
            "makeInSight();\n"
            "}\n"
            "}\n);\n");
    return text;
}

// For the printer every table gets a plain table in front of its division,
// with every row and every column, whether its grid is made or not: the
// columns in blocks that share the page's width, each block led by the row
// names, the texts wrapped within their cells; the data columns share one
// alignment, set once per block rather than on every cell. The grids are not
// printed: a grid holds only the rows in sight and is as wide as its columns.
QString DojoInterface::writePrintTables() const
{
    return QStringLiteral(
        "(function(){\n"
        "var tables = window.kyvernTables;\n"
        "if(!tables || !tables.length){ return; }\n"
        "if(!document.getElementById('kyvernPrintStyle')){\n"
        "var style = document.createElement('style');\n"
        "style.id = 'kyvernPrintStyle';\n"
        "style.textContent = '.kyvernPrintTable{display:none;}'\n"
        " + '@media print{.dojoxGrid{display:none !important;} [data-grid-pending]{min-height:0 !important;}'\n"
        " + '[data-grid-box]{width:auto !important; height:auto !important; min-height:0 !important;"
        " overflow:visible !important;}'\n"
        " + '.kyvernPrintTable{display:block;}'\n"
        " + '.kyvernPrintTable table{width:100%; table-layout:fixed; border-collapse:separate; border-spacing:0;"
        " border-top:1px solid #bbb; border-left:1px solid #bbb; margin:0 0 8px 0; font:10px Arial;}'\n"
        " + '.kyvernPrintTable th, .kyvernPrintTable td{border-right:1px solid #bbb; border-bottom:1px solid #bbb;"
        " padding:1px 3px;"
        " overflow-wrap:break-word; word-wrap:break-word; word-break:break-all;}'\n"
        " + '.kyvernPrintTable th, .kyvernPrintTable td.kyvernRowName{text-align:center;}'\n"
        " + '.kyvernPrintTable table.kyvernPrintStart{margin-bottom:0;} .kyvernPrintTable table.kyvernPrintRest{border-top:0;}'\n"
        " + '.kyvernPrintTable thead{display:table-header-group;} .kyvernPrintTable tr{page-break-inside:avoid;}}';\n"
        "document.head.appendChild(style);\n"
        "}\n"
        // The grid reads its column names as markup: the names were escaped for it.
        "var decoder = document.createElement('textarea');\n"
        "var nameText = function(name){ decoder.innerHTML = String(name); return decoder.value; };\n"
        "var escape = function(text){ return text.replace(/&/g, '&amp;').replace(/</g, '&lt;'); };\n"
        "tables.forEach(function(spec){\n"
        "var division = document.getElementById(spec.id);\n"
        "if(!division){ return; }\n"
        // A table the page left out is not printed either.
        "for(var node = division; node; node = node.parentNode){ if(node.style ? node.style.display == 'none' : false){ return; } }\n"
        "if(spec.readAll){ spec.readAll(); }\n"
        "var rows = spec.data;\n"
        "var cells = spec.structure;\n"
        // Markup parsed in one go: an element made by the script for every
        // cell also makes an object of the script for every cell, and keeps
        // the whole printed table until the script's garbage is collected.
        "var markup = ['<div class=\"kyvernPrintTable\">'];\n"
        // The column names and first rows of the first block go before the
        // division's centre, where writePrintKeeps keeps them with the
        // table's heading and caption.
        "var start = [];\n"
        "for(var first = 1; first == 1 || first < cells.length; first += ")
        + QString::number(printColumnsPerBlock)
        + QStringLiteral(
            "){\n"
            "var block = [0];\n"
            "for(var k = first; k < cells.length && k < first + ")
        + QString::number(printColumnsPerBlock)
        + QStringLiteral(
            "; k++){ block.push(k); }\n"
            "var head = ['<thead><tr>'];\n"
            "block.forEach(function(k){\n"
            "head.push('<th>' + escape(cells[k] ? nameText(cells[k].name) : '') + '</th>');\n"
            "});\n"
            "head.push('</tr></thead>');\n"
            "var bodyStyle = block.length > 1 && cells[block[1]] && typeof cells[block[1]].cellStyles == 'string'"
            " ? cells[block[1]].cellStyles : '';\n"
            "var body = function(markup, from, to){\n"
            "markup.push('<tbody style=\"' + escape(bodyStyle).replace(/\"/g, '&quot;') + '\">');\n"
            "rows.slice(from, to).forEach(function(row){\n"
            "markup.push('<tr>');\n"
            "block.forEach(function(k){\n"
            "var value = cells[k] ? row[cells[k].field] : undefined;\n"
            "var text = value === undefined ? '' : String(value);\n"
            "markup.push(k == 0 ? '<td class=\"kyvernRowName\">' : '<td>');\n"
            "if(text.length <= ")
        + QString::number(printTextPiece)
        + QStringLiteral(
            "){ markup.push(escape(text)); }\n"
            "else { for(var start = 0; start < text.length; start += ")
        + QString::number(printTextPiece)
        + QStringLiteral(
            "){ markup.push('<div>' + escape(text.substr(start, ")
        + QString::number(printTextPiece)
        + QStringLiteral(
            ")) + '</div>'); } }\n"
            "markup.push('</td>');\n"
            "});\n"
            "markup.push('</tr>');\n"
            "});\n"
            "markup.push('</tbody>');\n"
            "};\n"
            "if(first == 1){\n"
            "start.push('<div class=\"kyvernPrintTable\"><table class=\"kyvernPrintStart\">' + head.join(''));\n"
            "body(start, 0, ")
        + QString::number(printRowsWithHeading)
        + QStringLiteral(
            ");\n"
            "start.push('</table></div>');\n"
            "if(rows.length > ")
        + QString::number(printRowsWithHeading)
        + QStringLiteral(
            "){\n"
            "markup.push('<table class=\"kyvernPrintRest\">');\n"
            "body(markup, ")
        + QString::number(printRowsWithHeading)
        + QStringLiteral(
            ", rows.length);\n"
            "markup.push('</table>');\n"
            "}\n"
            "} else {\n"
            "markup.push('<table>' + head.join(''));\n"
            "body(markup, 0, rows.length);\n"
            "markup.push('</table>');\n"
            "}\n"
            "}\n"
            "markup.push('</div>');\n"
            "division.insertAdjacentHTML('beforebegin', markup.join(''));\n"
            "division.parentNode.insertAdjacentHTML('beforebegin', start.join(''));\n"
            "});\n"
            "})();\n");
}

// A drawing keeps its size in pixels and has no view box, so a narrower box
// would cut it rather than scale it. Scaled to the paper's width, its box
// must shrink in height as well, or it leaves blank sheets below the drawing:
// the box is as wide as the drawing at most, and its height is the drawing's
// share of that width (a padding in percent is one of the width). The blank
// above and below what is drawn is left out: printed on a sheet of its own it
// would leave that sheet blank, and before it a heading would end a sheet.
QString DojoInterface::writePrintScaling() const
{
    return QStringLiteral(
        "(function(){\n"
        "var drawings = Array.prototype.slice.call(document.querySelectorAll('svg:not([viewBox])'));\n"
        // Measured before the page changes: each change would lay it out again.
        "var drawn = drawings.map(function(svg){\n"
        "try{ return svg.getBBox(); }catch(error){ return null; }\n"
        "});\n"
        "drawings.forEach(function(svg, index){\n"
        "var size = /^[0-9.]+(px)?$/;\n"
        "var width = svg.getAttribute('width');\n"
        "var height = svg.getAttribute('height');\n"
        "if(!size.test(width) || !size.test(height) || !parseFloat(width) || !parseFloat(height)){ return; }\n"
        "width = parseFloat(width);\n"
        "height = parseFloat(height);\n"
        // Two pixels more each way hold the strokes, which the box leaves out.
        "var box = drawn[index];\n"
        "var top = 0;\n"
        "if(box ? box.height > 0 : false){\n"
        "top = Math.max(0, Math.floor(box.y) - 2);\n"
        "height = Math.min(height, Math.ceil(box.y + box.height) + 2) - top;\n"
        "if(Math.max(height, 1) == 1){ top = 0; height = parseFloat(svg.getAttribute('height')); }\n"
        "}\n"
        "svg.setAttribute('viewBox', '0 ' + top + ' ' + width + ' ' + height);\n"
        "svg.setAttribute('data-print-view-box', svg.getAttribute('style') || '');\n"
        "var frame = document.createElement('div');\n"
        "frame.className = 'kyvernPrintDrawing';\n"
        "frame.style.maxWidth = width + 'px';\n"
        "var shape = document.createElement('div');\n"
        "shape.style.cssText = 'position:relative; height:0; padding-bottom:' + (100*height/width) + '%;';\n"
        "svg.parentNode.insertBefore(frame, svg);\n"
        "frame.appendChild(shape);\n"
        "shape.appendChild(svg);\n"
        // Through the attribute: a style set through svg.style and taken
        // away leaves an empty style attribute behind.
        "svg.setAttribute('style', 'position:absolute; left:0; top:0; width:100%; height:100%;');\n"
        "});\n"
        "})();\n");
}

QString DojoInterface::writePrintScalingRemoval() const
{
    return QStringLiteral(
        "Array.prototype.forEach.call(document.querySelectorAll('.kyvernPrintDrawing'), function(box){\n"
        "var svg = box.querySelector('svg[data-print-view-box]');\n"
        "if(svg){\n"
        "var style = svg.getAttribute('data-print-view-box');\n"
        "if(style){ svg.setAttribute('style', style); } else { svg.removeAttribute('style'); }\n"
        "svg.removeAttribute('viewBox');\n"
        "svg.removeAttribute('data-print-view-box');\n"
        "box.parentNode.insertBefore(svg, box);\n"
        "}\n"
        "box.parentNode.removeChild(box);\n"
        "});\n");
}

// A sheet break inside a block that does not fit on the rest of the sheet
// moves the whole block to the next one, where it fits. A chart, drawing or
// grid lies in a centre; its block begins with its subsection's heading and
// caption (a pie's centre follows its subsection). Where that block is taller
// than a sheet the printer cuts it anywhere: a block within it keeps the
// heading and caption with room for the centre's top (printLeadHeight), which
// the centre then fills, so they move on together. A table's centre holds
// the rest of its rows, which may run over many sheets: its block holds the
// heading, caption and first rows before it (writePrintTables).
// Every other heading (title, section, subsection) gets a block with what
// follows it, the deepest first; a heading followed by a block goes into that
// block, at the start of the innermost block it begins with: a block within
// a block moves on alone where the two are taller than what is left of the
// sheet, and would leave the heading behind.
// A heading with nothing after it in its section (an empty task) goes with
// the heading that follows. The moves are undone after the print. A text that
// follows may run over many sheets: the block holds, instead of the text,
// room for the text's first two lines, which the text then fills, so it
// starts where it would without the block. The page's paragraphs are empty:
// each text box follows the paragraph it was written into.
QString DojoInterface::writePrintKeeps() const
{
    return QStringLiteral(
        "(function(){\n"
        "var makeKeep = function(){\n"
        "var keep = document.createElement('div');\n"
        "keep.className = 'kyvernPrintKeep';\n"
        "keep.style.pageBreakInside = 'avoid';\n"
        "return keep;\n"
        "};\n"
        "var isKeep = function(node){ return node.className == 'kyvernPrintKeep'; };\n"
        // Measured before the page changes: each change would lay it out again.
        "var centers = Array.prototype.slice.call(document.querySelectorAll('center'));\n"
        "var heights = centers.map(function(center){ return center.getBoundingClientRect().height; });\n"
        "centers.forEach(function(center, index){\n"
        "var parent = center.parentNode;\n"
        "var before = center.previousElementSibling;\n"
        "var kept = [];\n"
        "if(before ? before.tagName == 'SECTION' : false){\n"
        // With the blanks between them: the page's nodes come back in the
        // order they had, and a selection's places in them hold.
        "for(var node = before; node != center; node = node.nextSibling){ kept.push(node); }\n"
        "kept.push(center);\n"
        "} else {\n"
        "for(var node = parent.firstChild; node != center; node = node.nextSibling){ kept.push(node); }\n"
        "if(!center.querySelector('.kyvernPrintTable')){ kept.push(center); }\n"
        "}\n"
        "if(!kept.length){ return; }\n"
        "var keep = makeKeep();\n"
        "parent.insertBefore(keep, kept[0]);\n"
        "kept.forEach(function(node){ keep.appendChild(node); });\n"
        // The lead: what goes before the centre (the heading and caption, not
        // the blocks of a centre before it), with room for the centre's top.
        "var leading = kept.indexOf(center) < 0 ? [] : kept.slice(0, kept.indexOf(center));\n"
        "if(!leading.length || leading.some(function(node){ return node.nodeType == 1 && isKeep(node); })){ return; }\n"
        "var lead = makeKeep();\n"
        "keep.insertBefore(lead, leading[0]);\n"
        "leading.forEach(function(node){ lead.appendChild(node); });\n"
        "var top = Math.min(Math.ceil(heights[index]), ")
        + QString::number(printLeadHeight)
        + QStringLiteral(");\n"
        "var room = document.createElement('div');\n"
        "room.className = 'kyvernPrintRoom';\n"
        "room.style.cssText = 'height:' + top + 'px; margin:0 0 ' + (-top) + 'px 0;';\n"
        "lead.appendChild(room);\n"
        "});\n"
        "var moves = window.kyvernPrintMoves = [];\n"
        "var px = function(value){ return parseFloat(value) || 0; };\n"
        // Read once for each kind of element: reading styles between changes
        // of the page would lay it out again each time.
        "var styles = {};\n"
        "var styleOf = function(node){\n"
        "var key = node.tagName + ' ' + node.className;\n"
        "if(!styles[key]){\n"
        "var style = getComputedStyle(node);\n"
        "var line = px(style.lineHeight) || 1.2*px(style.fontSize);\n"
        "styles[key] = {top: px(style.marginTop), bottom: px(style.marginBottom),"
        " lines: px(style.borderTopWidth) + px(style.paddingTop) + 2*line};\n"
        "}\n"
        "return styles[key];\n"
        "};\n"
        "var blank = function(node){ return node.tagName == 'P' && !node.firstElementChild && !/\\S/.test(node.textContent); };\n"
        "var after = function(node){ do { node = node.nextSibling; } while(node && node.nodeType != 1); return node; };\n"
        "var following = function(node){ do { node = after(node); } while(node && blank(node)); return node; };\n"
        "var firstIn = function(node){ node = node.firstElementChild; return node && blank(node) ? following(node) : node; };\n"
        // What is read after the node: into sections, out of them at their
        // end, past sections whose headings went ahead.
        "var ahead = function(node){\n"
        "var next = following(node);\n"
        "for(var up = node.parentNode; !next && up && up.tagName == 'SECTION'; up = up.parentNode){ next = following(up); }\n"
        "while(next && next.tagName == 'SECTION'){ next = firstIn(next) || ahead(next); }\n"
        "return next;\n"
        "};\n"
        "var keptWithNext = function(heading){\n"
        "var follows = false;\n"
        "for(var node = heading; node && node.nodeType == 1; node = node.parentNode){\n"
        "if(isKeep(node)){ return follows; }\n"
        "if(following(node)){ follows = true; }\n"
        "}\n"
        "return false;\n"
        "};\n"
        "var headings = document.querySelectorAll('h1, h2, h3');\n"
        "for(var i = headings.length - 1; i >= 0; i--){\n"
        "var heading = headings[i];\n"
        "if(keptWithNext(heading)){ continue; }\n"
        "var next = ahead(heading);\n"
        "if(!next){ continue; }\n"
        "moves.push([heading, heading.parentNode, heading.nextSibling]);\n"
        "if(isKeep(next)){\n"
        "while(next.firstElementChild ? isKeep(next.firstElementChild) : false){ next = next.firstElementChild; }\n"
        "next.insertBefore(heading, next.firstChild);\n"
        "continue;\n"
        "}\n"
        // Captions and other short elements go whole; a text box or
        // preformatted text that ends the run is a text.
        "var lead = [];\n"
        "var text = null;\n"
        "for(var node = next; node; node = following(node)){\n"
        "if(!following(node) && (node.tagName == 'DIV' || node.tagName == 'PRE') && !isKeep(node)){ text = node; break; }\n"
        "lead.push(node);\n"
        "}\n"
        "var keep = makeKeep();\n"
        "var sameParent = heading.parentNode == next.parentNode;\n"
        "next.parentNode.insertBefore(keep, sameParent ? heading : next);\n"
        "keep.appendChild(heading);\n"
        "if(lead.length){\n"
        "var last = lead[lead.length - 1];\n"
        "for(var node = sameParent ? keep.nextSibling : next; node;){\n"
        "var moved = node;\n"
        "node = node.nextSibling;\n"
        "keep.appendChild(moved);\n"
        "if(moved == last){ break; }\n"
        "}\n"
        "}\n"
        "if(!text){ continue; }\n"
        // The room begins where the last kept element ends and holds the
        // gap to the text and its first lines; its margin below takes the
        // room back, so the text starts the gap below that element. The
        // margins between (of the empty paragraphs and the text) collapse
        // with the room's.
        "var above = styleOf(lead.length ? lead[lead.length - 1] : heading).bottom;\n"
        "var below = styleOf(text);\n"
        "var between = below.top;\n"
        "for(var node = after(keep); node && node != text; node = after(node)){\n"
        "between = Math.max(between, styleOf(node).top, styleOf(node).bottom);\n"
        "}\n"
        "var gap = Math.max(above, between);\n"
        "var room = document.createElement('div');\n"
        "room.className = 'kyvernPrintRoom';\n"
        "room.style.cssText = 'height:' + (gap + below.lines) + 'px; margin:' + (-above) + 'px 0 '"
        " + (-below.lines - between) + 'px 0;';\n"
        "keep.appendChild(room);\n"
        "}\n"
        // The page ends where its last line does: the margins after it (the
        // body's, an empty paragraph's, collapsed into one) would print a
        // blank last sheet when that line ends near a sheet's end. From the
        // body down to the last thing drawn, each box's bottom margin goes,
        // and both of an empty paragraph's after it.
        "var trailing = window.kyvernPrintTrailing = [];\n"
        // Through the attribute: a style changed and given back through
        // node.style leaves an empty style attribute behind.
        "var noMargin = function(node, side){\n"
        "var style = node.getAttribute('style');\n"
        "trailing.push([node, style]);\n"
        "node.setAttribute('style', (style ? style + '; ' : '') + side + ':0px');\n"
        "};\n"
        "var drawn = function(node){\n"
        "var style = getComputedStyle(node);\n"
        "return style.display != 'none' && style.position != 'absolute' && style.position != 'fixed';\n"
        "};\n"
        "for(var node = document.body; node;){\n"
        "noMargin(node, 'margin-bottom');\n"
        "var last = node.lastElementChild;\n"
        "while(last && (!drawn(last) || blank(last))){\n"
        "if(blank(last) && drawn(last)){ noMargin(last, 'margin-top'); noMargin(last, 'margin-bottom'); }\n"
        "last = last.previousElementSibling;\n"
        "}\n"
        "node = last;\n"
        "}\n"
        "})();\n");
}

QString DojoInterface::writePrintKeepsRemoval() const
{
    return QStringLiteral("(window.kyvernPrintTrailing || []).reverse().forEach(function(margin){\n"
                          "if(margin[1] === null){ margin[0].removeAttribute('style'); }"
                          " else { margin[0].setAttribute('style', margin[1]); }\n"
                          "});\n"
                          "window.kyvernPrintTrailing = [];\n"
                          "Array.prototype.forEach.call(document.querySelectorAll('.kyvernPrintRoom'), function(room){\n"
                          "room.parentNode.removeChild(room);\n"
                          "});\n"
                          "Array.prototype.forEach.call(document.querySelectorAll('.kyvernPrintKeep'), function(keep){\n"
                          "var parent = keep.parentNode;\n"
                          "while(keep.firstChild){ parent.insertBefore(keep.firstChild, keep); }\n"
                          "parent.removeChild(keep);\n"
                          "});\n"
                          "(window.kyvernPrintMoves || []).reverse().forEach(function(move){\n"
                          "move[1].insertBefore(move[0], move[2]);\n"
                          "});\n"
                          "window.kyvernPrintMoves = [];\n");
}

// The printer paints the page once for every sheet, and a block paints by
// asking each of its children whether it reaches the sheet: a section of
// 100,000 items costs the export the square of its items. For the printer the
// children of every crowded body or section are put into nested groups of
// printGroupSize, so a sheet asks a few groups and the children of the ones
// it reaches. The groups are plain blocks: the page lays out as before.
QString DojoInterface::writePrintGroups() const
{
    return QStringLiteral(
               "(function(){\n"
               "var size = ")
        + QString::number(printGroupSize)
        + QStringLiteral(
            ";\n"
            "Array.prototype.forEach.call(document.querySelectorAll('body, section'), function(parent){\n"
            "while(parent.childNodes.length > size){\n"
            "var children = Array.prototype.slice.call(parent.childNodes);\n"
            "for(var first = 0; first < children.length; first += size){\n"
            "var group = document.createElement('div');\n"
            "group.className = 'kyvernPrintGroup';\n"
            "parent.insertBefore(group, children[first]);\n"
            "for(var k = first; k < first + size && k < children.length; k++){ group.appendChild(children[k]); }\n"
            "}\n"
            "}\n"
            "});\n"
            "})();\n");
}

// The outer groups come first: their inner groups are moved up and opened in turn.
QString DojoInterface::writePrintGroupsRemoval() const
{
    return QStringLiteral("Array.prototype.forEach.call(document.querySelectorAll('.kyvernPrintGroup'), function(group){\n"
                          "var parent = group.parentNode;\n"
                          "while(group.firstChild){ parent.insertBefore(group.firstChild, group); }\n"
                          "parent.removeChild(group);\n"
                          "});\n");
}

QString DojoInterface::writePrintViewKeep() const
{
    return QStringLiteral("(function(){\n"
                          "var selection = window.getSelection();\n"
                          "window.kyvernPrintView = {x: window.scrollX, y: window.scrollY, selection: selection.rangeCount"
                          " ? [selection.anchorNode, selection.anchorOffset, selection.focusNode, selection.focusOffset]"
                          " : null};\n"
                          "})();\n");
}

// The selection first: set, it may move the page to itself.
QString DojoInterface::writePrintViewReturn() const
{
    return QStringLiteral("(function(){\n"
                          "var view = window.kyvernPrintView;\n"
                          "window.kyvernPrintView = null;\n"
                          "if(!view){ return; }\n"
                          "var selection = window.getSelection();\n"
                          "try{\n"
                          "if(view.selection){ selection.setBaseAndExtent.apply(selection, view.selection); }"
                          " else { selection.removeAllRanges(); }\n"
                          "}catch(error){ if(window.console){ console.error(String(error)); } }\n"
                          "window.scrollTo(view.x, view.y);\n"
                          "})();\n");
}

// Emptied once out of the page, the printed table goes at once: only its
// outer division waits for the script's garbage to be collected.
QString DojoInterface::writePrintTablesRemoval() const
{
    return QStringLiteral("Array.prototype.forEach.call(document.querySelectorAll('.kyvernPrintTable'),"
                          " function(node){ node.parentNode.removeChild(node); node.textContent = ''; });\n");
}

QString DojoInterface::writeHeadingSelection(const QString& headingText) const
{
    return QLatin1Char('(') + headingSelector() + QStringLiteral(")(") + quoted(headingText)
        + QStringLiteral(", [document.body]);\n");
}
