#include "ChartScript.h"

#include "ScriptText.h"

namespace ChartScript {

// What writeLabels writes when an axis shows numbers instead of names.
const QString noLabels = QStringLiteral("var labels = [];\n");

QString writeChartOpening(const QString& theme)
{
    return QStringLiteral("require(\n[\n'dojox/charting/Chart',\n'dojox/charting/themes/") + theme;
}

QString writeChartNote(const QString& note)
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
QString writeLabelMeasurement()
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
QString writePlainFills()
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

// What every chart of the page shares: each fits what it draws to its own
// plot, whose pixels are known only once the chart has measured its axes.
// Like every script of the page, it holds no '<', '>' or '&'.
QString writeChartFitting()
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

} // namespace ChartScript
