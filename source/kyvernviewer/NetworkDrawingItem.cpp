/*
 * Turns a network item of the output document into a script for the dojox/gfx drawing library and
 * adds it to the report page. append reads the item's learning task, input and output names and
 * architecture. It stops when the architecture is unreadable, a count passes its limit, the task
 * is unknown or the page budget cannot take the cost; otherwise it charges the page and appends
 * the script under a new element id. The free counting functions work out from the layer sizes
 * alone what the script will draw, so the cost is known before any script is written.
 * writeNeuralNetworkGraph emits the drawing, and writeNeuralNetworkLegend and writeLegendFit
 * append a legend that relies on the graph script's variables.
 */
#include "NetworkDrawingItem.h"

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

void NetworkDrawingItem::append(const QDomElement& item)
{
    // The caption is appended before any check, so it is on the page even when the graph is
    // refused further down.
    page->appendCaption(item);
    // A first check with the cost of an empty network, networkCost(0, 0), which is the fixed part
    // alone, stops before the item is read when the page has no room even for that.
    if (!page->roomForDrawing(QStringLiteral("neural network graph"), networkCost(0, 0))) return;
    const QString learningTask = childText(item, OutputTags::learningTask);
    const QStringList inputsName = page->splitList(item, OutputTags::inputsName);
    const QStringList architectureTexts = page->splitList(item, OutputTags::architecture);
    const QStringList outputsName = page->splitList(item, OutputTags::outputsName);
    const QString itemName = QStringLiteral("neural network graph");

    QStringList architecture;
    // readArchitecture both checks and normalizes the sizes; on failure the raw texts are quoted
    // back, joined with the page's separator.
    if (!readArchitecture(architectureTexts, &architecture)) {
        page->appendItemError(QStringLiteral("Error: the architecture must be at least three whole numbers: ")
                            + quotedInLine(architectureTexts.join(page->separator)),
                              itemName);
        return;
    }
    // What costs time and memory is the number of shapes drawn, not the width
    // of one layer.
    const bool probabilistic = learningTask == QLatin1String("PatternRecognition");
    // The limits are tried in order, and the first one passed is reported and ends the item. For
    // example, [3,3,5,2] for regression gives 40 shapes and a largest layer of 5.
    const struct
    {
        quint64 count;
        QString what;
        quint64 maximum;
        QString where;
    } limits[] = {{countNetworkShapes(architecture, probabilistic), QStringLiteral("shapes"), maximumNetworkShapes,
                   QString()},
                  {calculateMaximumValue(architecture), QStringLiteral("neurons in a layer"), maximumNetworkLayer,
                   QStringLiteral(" in a layer")}};
    for (const auto& limit : limits) {
        if (limit.count <= limit.maximum) continue;
        page->refuseOverLimit(itemName, QString::number(limit.count) + QLatin1Char(' ') + limit.what, limit.maximum,
                              limit.where);
        return;
    }
    // One unreadable item must not end the page, nor the viewer.
    try {
        // The task is checked after the limits, so an oversized item with an unknown task is
        // reported as over its limit.
        checkNetworkLearningTask(learningTask);
    } catch (const std::logic_error& error) {
        page->appendItemError(QString::fromStdString(error.what()), itemName);
        return;
    }
    // Its shapes and lines stay in memory until the page goes, and are
    // printed with it.
    const DrawingCost drawn =
        networkCost(countNetworkElements(architecture), countNetworkConnections(architecture, probabilistic));
    if (!page->chargePageDrawing(itemName, drawn)) return;
    // The id is written into the script as the surface's element and is then given to the
    // division, so the script draws into that division.
    const QString id = page->newElementId();
    const QString script = writeNeuralNetworkGraph(
        learningTask, drawnTexts(inputsName, drawnLabelLength, QStringLiteral("input names"), itemName), architecture,
        drawnTexts(outputsName, drawnLabelLength, QStringLiteral("output names"), itemName), id);
    page->appendDrawing(script, id, itemName, drawn);
    page->appendDivision(id, QStringLiteral("border:0px solid #ccc;"));
}

// Takes the largest size as read by readUnsigned, or 0 for an empty list; [3,3,5,2] gives 5. This
// sets the drawing's height and the per-layer limit in append.
unsigned calculateMaximumValue(const QStringList& values)
{
    unsigned maximum = 0;
    for (const QString& value : values) maximum = std::max(maximum, readUnsigned(value));
    return maximum;
}

// The width is the longest name's length times 7, capped at 400: a 10-character name gives 70, and
// an 80-character one gives 560, capped to 400.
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

// The list must have at least three entries, and each trimmed entry must be a whole number that
// fits an unsigned. On failure sizes is left empty and false is returned; on success sizes holds
// the numbers rewritten by QString::number.
bool readArchitecture(const QStringList& texts, QStringList* sizes)
{
    sizes->clear();
    if (texts.size() < 3) return false;
    // The pattern admits only ASCII digits, so a sign or an inner space is refused, and toUInt's
    // ok refuses a number too large for unsigned.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    for (const QString& text : texts) {
        const QString trimmed = text.trimmed();
        bool ok = false;
        const unsigned size = trimmed.toUInt(&ok, 10);
        if (!digits.match(trimmed).hasMatch() || !ok) {
            sizes->clear();
            return false;
        }
        // Rewriting the number normalizes the text, so " 007" is stored as "7".
        sizes->append(QString::number(size));
    }
    return true;
}

namespace {

// Sums that stop at the largest count, so no architecture wraps around to a
// small one. A product of two 32-bit sizes always fits.
quint64 addCounts(quint64 a, quint64 b)
{
    // If a + b would pass the largest quint64, the result is the largest quint64 instead.
    return a > std::numeric_limits<quint64>::max() - b ? std::numeric_limits<quint64>::max() : a + b;
}

} // namespace

// Adds up the layer sizes, stopping at the largest count; [3,3,5,2] gives 13.
quint64 countNetworkNeurons(const QStringList& sizes)
{
    quint64 neurons = 0;
    for (const QString& size : sizes) neurons = addCounts(neurons, readUnsigned(size));
    return neurons;
}

quint64 countNetworkConnections(const QStringList& sizes, bool probabilistic)
{
    // Fewer than three sizes give 0, a list that readArchitecture refuses anyway.
    if (sizes.size() < 3) return 0;
    const int last = sizes.size() - 1;
    // One line from each input to its scaling neuron, all to all between
    // perceptron layers, then the last layer.
    quint64 connections = std::min(readUnsigned(sizes.at(0)), readUnsigned(sizes.at(1)));
    // Each middle layer is joined to every neuron of the layer before it. For [3,3,5,2] this
    // starts from min(3,3) = 3 and adds 5*3 = 15, giving 18.
    for (int i = 2; i < last; ++i) {
        connections = addCounts(connections, quint64(readUnsigned(sizes.at(i))) * readUnsigned(sizes.at(i - 1)));
    }
    // The last layer is joined by min(2,5) = 2 lines for regression, giving 20 in all, or by 2*2 =
    // 4 lines when probabilistic, giving 22, matching the two loops the script draws.
    const quint64 lastSize = readUnsigned(sizes.at(last));
    const quint64 joined = std::min<quint64>(lastSize, readUnsigned(sizes.at(last - 1)));
    return addCounts(connections, probabilistic ? joined * lastSize : joined);
}

quint64 countNetworkShapes(const QStringList& sizes, bool probabilistic)
{
    if (sizes.size() < 3) return 0;
    // Each input and each output has its name; each output its line out.
    const quint64 named = addCounts(readUnsigned(sizes.first()), 2 * quint64(readUnsigned(sizes.last())));
    // For [3,3,5,2] the total is 13 neurons, plus 20 or 22 connections, plus 3 + 2*2 = 7 named
    // shapes: 40 for regression and 42 when probabilistic.
    return addCounts(addCounts(countNetworkNeurons(sizes), countNetworkConnections(sizes, probabilistic)), named);
}

// The element count is neurons plus input and output names plus one per layer. For [3,3,5,2] that
// is 13 + 5 + 4 = 22. Fewer than three sizes give 0.
quint64 countNetworkElements(const QStringList& sizes)
{
    if (sizes.size() < 3) return 0;
    const quint64 names = addCounts(readUnsigned(sizes.first()), readUnsigned(sizes.last()));
    // A path between each two layers, and one of the output lines.
    return addCounts(addCounts(countNetworkNeurons(sizes), names), quint64(sizes.size()));
}

// Emits "var name = [a, b];" with each value passed through quoted; an empty list gives "var name
// = [];".
QString NetworkDrawingItem::writeStringArray(const QString& name, const QStringList& values) const
{
    QString text = QStringLiteral("var ") + name + QStringLiteral(" = [");
    for (int k = 0; k < values.size(); ++k) {
        if (k > 0) text += QStringLiteral(", ");
        text += quoted(values.at(k));
    }
    return text + QStringLiteral("];\n");
}

// Emits the same form as writeStringArray, with the numbers left unquoted.
QString NetworkDrawingItem::writeUnsignedArray(const QString& name, const QVector<unsigned>& values) const
{
    QStringList numbers;
    for (const unsigned value : values) numbers.append(QString::number(value));
    return QStringLiteral("var ") + name + QStringLiteral(" = [") + numbers.join(QStringLiteral(", "))
        + QStringLiteral("];\n");
}

// Splits the text on the dojo member's separator and converts the pieces with its
// toUnsignedVector.
QVector<unsigned> NetworkDrawingItem::textToUnsignedVector(const QString& text) const
{
    return dojo.toUnsignedVector(text.split(dojo.getSeparator()));
}

// Accepts exactly the two tasks the graph can draw. Any other text throws std::logic_error, with
// the task cut by drawnText to drawnTitleLength; append catches it and shows the message as the
// item's error.
void NetworkDrawingItem::checkNetworkLearningTask(const QString& learningTask) const
{
    if (learningTask == QLatin1String("FunctionRegression") || learningTask == QLatin1String("PatternRecognition")) {
        return;
    }
    throw std::logic_error(("Kyvern Viewer Exception:\nQString DojoInterface::writeNeuralNetworkGraph() method\n"
                            "Unknown learning task: "
                            + drawnText(learningTask, drawnTitleLength))
                               .toStdString());
}

QString NetworkDrawingItem::writeNeuralNetworkGraph(const QString& learningTask, const QStringList& inputsName,
                                                    const QStringList& architecture,
                                                    const QStringList& outputsName, const QString& id) const
{
    // append has already checked the task and the architecture, and readArchitecture accepts its
    // own normalized output, so these throws are not reached from append.
    checkNetworkLearningTask(learningTask);
    const bool regression = learningTask == QLatin1String("FunctionRegression");
    QStringList sizes;
    if (!readArchitecture(architecture, &sizes)) {
        throw std::logic_error("Kyvern Viewer Exception:\nQString DojoInterface::writeNeuralNetworkGraph() method\n"
                               "Invalid architecture.");
    }

    // The first width allows 300 pixels per layer plus both name widths: for 4 layers and
    // 10-character names that is 1200 + 70 + 70 = 1340. The script then widens it to fit what it
    // measures.
    const unsigned width = 300u * static_cast<unsigned>(sizes.size()) + calculateNamesWidth(inputsName)
        + calculateNamesWidth(outputsName);
    // The height allows 60 pixels per neuron of the largest layer plus 100: a largest layer of 5
    // gives 400.
    const unsigned height = 60u * calculateMaximumValue(sizes) + 100u;

    // All of the script runs in the require callback once the page's DOM is ready; the callback is
    // closed at the end of this method.
    QString text = QStringLiteral("\nrequire(\n['dojox/gfx',\n'dojo/domReady!'],\nfunction(gfx){\n");
    text += writeStringArray(QStringLiteral("inputsName"), inputsName);
    // The sizes are written as quoted texts and turned back into numbers by the script's
    // architecture.map(Number).
    text += writeStringArray(QStringLiteral("architecture"), sizes);
    text += writeStringArray(QStringLiteral("outputsName"), outputsName);
    // inputRadius and neuronRadius are read both by the graph and by the legend appended after it.
    text += QStringLiteral("var length = architecture.length;\nvar inputRadius = 3;\nvar neuronRadius = 15");
    text += QStringLiteral(";\nvar cx = new Array(length);\nvar cy = new Array(length);\n"
                           "for(var i = 0; i != length; i++){\ncx[i] = new Array(architecture[i]);\n"
                           "cy[i] = new Array(architecture[i]);\n}\nvar x, y;\nvar width = ")
        + QString::number(width) + QStringLiteral(";\nvar height = ") + QString::number(height);
    // In place(), neuron j of a layer of n sits at height/2 - 30*(n-1) + 60*j. With height 400 and
    // n = 5 this runs from 80 to 320, and columns after the first are 45 and then 120 pixels
    // apart.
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
    // For regression, each of the min(sizes) last neurons takes one line from the perceptron at
    // its own index.
    if (regression) {
        // An unscaling neuron takes the one perceptron at its height.
        text += QStringLiteral(
            "segments = [];\nfor(var j = 0; j != joined; j++){\n"
            "segments.push(segment(cx[last-1][j] + neuronRadius, cy[last-1][j], cx[last][j] - neuronRadius, cy[last][j]));\n}\n"
            "join(segments);\n");
    } else {
        // For pattern recognition, each of the first joined perceptrons is joined to every last
        // neuron, which is the joined * lastSize that countNetworkConnections counts.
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
    // The legend goes inside the same callback because it uses surface, height, width,
    // inputRadius, x and y declared above.
    text += writeNeuralNetworkLegend(learningTask);
    // Closes the callback and the require call opened at the start of the script.
    text += QStringLiteral("}\n);\n");
    return text;
}

// Places the legend box at x = 800 and half the surface height, with circles of radius 10 at x =
// 820 and 20, 50 and 80 pixels down: scaling, perceptron, then a last row named by the task. Any
// other task throws as checkNetworkLearningTask does.
QString NetworkDrawingItem::writeNeuralNetworkLegend(const QString& learningTask) const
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
    // The legend's fixed rows come first, since they declare legendNeuronRadius, rectangleWidth,
    // legendBox and legendTexts, which the last row and writeLegendFit then use.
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
QString NetworkDrawingItem::writeLegendFit() const
{
    // Each text starts at x = 820 + 10 + 10 = 840. With a text 120 pixels long, legendWidth is
    // max(150, 840 - 800 + 120 + 10) = 170, and the surface becomes at least ceil(800 + 170) + 1 =
    // 971 wide.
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
