#include "ReportPage.h"

#include "ChartAxis.h"
#include "ChartReduction.h"
#include "ChartValueText.h"
#include "DojoInterface.h"
#include "OutputTags.h"
#include "ScriptText.h"
#include "ViewerLog.h"
#include "XmlText.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The division a chart is drawn in.
QString chartStyle(int height = chartHeight)
{
    return QStringLiteral("width:%1px; height:%2px;").arg(chartWidth).arg(height);
}

QString childText(const QDomElement& item, const QString& tag)
{
    return item.firstChildElement(tag).text();
}

// Why the bars chart or histogram does not draw its values and Maximum: the
// first text past what it draws, named; empty when it draws them all. A text
// that is no whole number from 0 up reads as 0, and its note says so; a
// Maximum that is no number at all reads as 0 too.
QString wholeNumbersRefusal(const QStringList& values, const QString& what, const QString& maximum)
{
    for (int k = 0; k < values.size(); ++k) {
        const QString why = whyNoWholeNumber(values.at(k));
        if (!why.isEmpty()) return entryRefusal(what, k, values.at(k), why);
    }
    const QString why = whyNoWholeNumber(maximum);
    if (why.isEmpty() || why == QLatin1String("is not a number") || why == QLatin1String("is not a finite number"))
        return QString();
    return QStringLiteral("its Maximum \"") + quotedInLine(maximum) + QStringLiteral("\" ") + why;
}

// Cuts each text longer than the length as drawnText does; returns how many were.
int cutTexts(QStringList* texts, int length)
{
    int cut = 0;
    for (QString& text : *texts) {
        if (text.size() <= length) continue;
        text = drawnText(text, length);
        ++cut;
    }
    return cut;
}

// The one log line for texts cut on their way to the page ("drawn" in SVG,
// "shown" as HTML).
void reportCutTexts(int cut, int count, int length, const QString& how, const QString& what, const QString& itemName)
{
    if (cut == 0) return;
    writeLogMessage(QStringLiteral("Warning: ") + what + QStringLiteral(" of the ") + itemName
                    + QStringLiteral(" longer than ") + QString::number(length) + QStringLiteral(" characters are ")
                    + how + QStringLiteral(" cut to that length: ") + QString::number(cut) + QStringLiteral(" of ")
                    + QString::number(count) + QLatin1Char('.'));
}

// Texts drawn as SVG, cut as drawnText cuts them; the log says how many were.
QStringList drawnTexts(const QStringList& texts, int length, const QString& what, const QString& itemName)
{
    QStringList drawn = texts;
    reportCutTexts(cutTexts(&drawn, length), texts.size(), length, QStringLiteral("drawn"), what, itemName);
    return drawn;
}

// Texts shown as HTML, cut to shownTextLength; the log says how many were.
QStringList shownTexts(const QStringList& texts, const QString& what, const QString& itemName)
{
    QStringList shown = texts;
    reportCutTexts(cutTexts(&shown, shownTextLength), texts.size(), shownTextLength, QStringLiteral("shown"), what,
                   itemName);
    return shown;
}

QString shownText(const QString& text, const QString& what, const QString& itemName)
{
    return shownTexts(QStringList(text), what, itemName).constFirst();
}

// Memory a page keeps free as it is built: its page text and the web
// engine's copy of it are yet to come.
constexpr double buildMemoryMargin = 100.0;

// What one page may take, as the log and the page name it: "36.0 s of work and 950 MB".
QString pageBudgetText()
{
    return PageBudget::describe(PageBudget::pageLimits()).mid(6);
}

// An item as the log names it: its tag and its title.
QString itemLabel(const QDomElement& item)
{
    return item.tagName() + QStringLiteral(" \"") + drawnText(item.attribute(OutputTags::title), drawnTitleLength)
        + QLatin1Char('"');
}

// A title as its heading shows it: cut as indexTitle cuts it, the cut logged.
QString shownTitle(const QDomElement& element)
{
    return shownText(element.attribute(OutputTags::title), QStringLiteral("titles"), itemLabel(element));
}

// A table's heading width as its grid can use it, in em: 0 (the grid's own
// width) for text that is no unsigned whole number, and for a width that would
// make the grid wider than the page can lay out, which would squeeze the
// following cells to nothing; the log says so for the latter.
quint64 headingsWidth(const QDomElement& item, const QString& tag, quint64 widthBefore, quint64 columns,
                      const QString& itemName)
{
    const QString text = childText(item, tag);
    static const QRegularExpression digits(QStringLiteral("^\\s*[+]?[0-9]+\\s*$"));
    if (!digits.match(text).hasMatch()) return 0;
    bool fits = false;
    const quint64 width = text.trimmed().toULongLong(&fits, 10);
    if (fits && width <= largestGridWidth && columns * width <= largestGridWidth - widthBefore) return width;
    writeLogMessage(QStringLiteral("Warning: the ") + tag + QStringLiteral(" \"") + quotedInLine(text.trimmed())
                    + QStringLiteral("\" of the ") + itemName + QStringLiteral(" makes the grid wider than ")
                    + QString::number(largestGridWidth) + QStringLiteral(" em; the default width is used."));
    return 0;
}

// Names that an axis shows as its labels, cut as drawnTexts cuts them.
QStringList drawnLabels(const QStringList& names, const QString& what, const QString& itemName)
{
    return names.size() > maximumAxisLabels ? names : drawnTexts(names, drawnLabelLength, what, itemName);
}

// Points beyond the ends an axis is drawn between, which the plot does not
// show: the sentence of the chart's note that says how many and how the line
// goes towards them (lines, when it has them), or empty.
QString beyondAxisNote(const QStringList& numbers, bool includeZero, const QString& axisName, const AxisRange& axis,
                       const QString& lines)
{
    const int count = countBeyondAxis(numbers, axis, includeZero);
    if (count == 0) return QString();
    double low = 0.0;
    double high = 0.0;
    axisEnds(axis, includeZero, &low, &high);
    const bool atReach = std::max(-low, high) >= largestAxisEnd();
    const bool one = count == 1;
    return QString::number(count) + QStringLiteral(" of the ") + QString::number(numbers.size())
        + (one ? QStringLiteral(" points lies beyond the ") : QStringLiteral(" points lie beyond the ")) + axisName
        + QStringLiteral(" axis, which is drawn from ") + formatReal(low) + QStringLiteral(" to ") + formatReal(high)
        + (atReach ? QStringLiteral(", as far as a chart's axis reaches") : QString())
        + (lines.isEmpty() ? (one ? QStringLiteral(", and is not shown.") : QStringLiteral(", and are not shown."))
                           : QStringLiteral("; ") + lines + QStringLiteral(" drawn on its true course towards ")
                + (one ? QStringLiteral("it") : QStringLiteral("them")) + QStringLiteral(" up to the plot's edge."));
}

} // namespace

ReportPage::ReportPage(const DojoInterface& dojoInterface, const QString& separator)
    : dojoInterface(dojoInterface)
    , separator(separator)
    , titleTag(QStringLiteral("h1"))
    , sectionTag(QStringLiteral("h2"))
    , subsectionTag(QStringLiteral("h3"))
{
}

QString ReportPage::indexTitle(const QDomElement& element)
{
    return drawnText(element.attribute(OutputTags::title), shownTextLength);
}

QString ReportPage::build(const QDomDocument& document, const QString& name, qint64 documentBytes,
                          const std::function<bool()>& stop)
{
    outputDocument = document;
    outputName = name;
    readBytes = documentBytes;
    stopRequested = stop;
    startPage();
    if (!outputName.isEmpty()) appendDocument();
    if (stopped()) {
        // What a stopped build made goes on the thread it ran on.
        outputDocument = QDomDocument();
        htmlDocument = QDomDocument();
        drawingQueue = QDomElement();
        return QString();
    }
    // One script makes every caption and text an edit box: a script of its
    // own for each makes the page's start grow with the square of its items.
    // The boxes are made in steps of a bounded size, so that the window
    // answers between them however many and long the texts are.
    for (int first = 0; first < inlineEditBoxIds.size() && !stopped();) {
        int last = first;
        quint64 weight = 0;
        while (last < inlineEditBoxIds.size() && last - first < editBoxesPerStep && weight < editBoxWeightPerStep) {
            weight += editBoxWeights.at(last++);
        }
        appendDrawing(dojoInterface.writeInlineEditBoxes(inlineEditBoxIds.mid(first, last - first)), QString(),
                      QStringLiteral("edit boxes"));
        first = last;
    }
    if (!tableGrids.isEmpty()) {
        appendScript(dojoInterface.writeTables(tableGrids));
        tableGrids.clear();
    }
    if (pageHasCharts) appendScript(dojoInterface.writeChartFitting());
    // The page holds no share of a document the window has since let go.
    outputDocument = QDomDocument();
    const QString text = stopped() ? QString() : writePage();
    rowScripts.clear();
    if (stopped()) {
        htmlDocument = QDomDocument();
        drawingQueue = QDomElement();
        pagePieces.clear();
        return QString();
    }
    return text;
}

QVector<PagePiece> ReportPage::takePagePieces()
{
    QVector<PagePiece> taken;
    taken.swap(pagePieces);
    return taken;
}

namespace {

QString nodeText(const QDomNode& node)
{
    QString text;
    QTextStream stream(&text);
    node.save(stream, 1);
    stream.flush();
    return text;
}

} // namespace

QString ReportPage::writePage()
{
    pagePieces.clear();
    // What the page's text leaves out is taken out of the page while it is
    // written, and put back after: each with where it goes back.
    struct Taken
    {
        QDomNode node;
        QDomNode parent;
        QDomNode before;
    };
    QVector<Taken> taken;
    const auto takeOut = [&taken](QDomNode node) {
        QDomNode parent = node.parentNode();
        taken.append({node, parent, node.nextSibling()});
        parent.removeChild(node);
    };
    // Consecutive parts for one place go in one piece, of about
    // pagePieceCharacters.
    QVector<PagePiece> bodyPieces;
    const auto add = [&bodyPieces](const QString& to, const QString& text) {
        if (bodyPieces.isEmpty() || bodyPieces.last().to != to
            || bodyPieces.last().text.size() + text.size() > pagePieceCharacters)
            bodyPieces.append({to, QString()});
        bodyPieces.last().text += text;
    };
    // The body's children, and a long one's own children, in order: the
    // first pagePieceCharacters of them stay in the page's text.
    QDomElement body = bodyElement();
    qint64 kept = 0;
    bool cut = false;
    for (QDomNode child = body.firstChild(); !child.isNull() && !stopped();) {
        const QDomNode next = child.nextSibling();
        const QString text = nodeText(child);
        if (!cut && kept + text.size() <= pagePieceCharacters) {
            kept += text.size();
        } else if (text.size() <= pagePieceCharacters || child.childNodes().size() < 2) {
            cut = true;
            takeOut(child);
            add(QStringLiteral("body"), text);
        } else {
            // A long section: its heading with what fits stays, or goes as a
            // piece of its own; its other children go into it piece by piece.
            QDomNode part = child.firstChild().nextSibling();
            if (!cut) {
                kept += nodeText(child.firstChild()).size();
                for (; !part.isNull(); part = part.nextSibling()) {
                    const int size = nodeText(part).size();
                    if (kept + size > pagePieceCharacters) break;
                    kept += size;
                }
            }
            QStringList parts;
            for (QDomNode rest = part; !rest.isNull() && !stopped();) {
                const QDomNode following = rest.nextSibling();
                parts << nodeText(rest);
                takeOut(rest);
                rest = following;
            }
            if (cut) {
                const QString shell = nodeText(child);
                takeOut(child);
                add(QStringLiteral("body"), shell);
            }
            for (const QString& partText : qAsConst(parts)) add(QStringLiteral("last"), partText);
            cut = true;
        }
        child = next;
    }
    for (const QDomElement& script : qAsConst(rowScripts)) {
        if (stopped()) break;
        pagePieces.append({QStringLiteral("script"), script.text()});
        takeOut(script);
    }
    // The web view parses the page's text and runs its head's scripts in one
    // step: the items' scripts past the first pagePieceCharacters of them
    // (a chart's holds its points) come as pieces, each whole and in their
    // order, before the body's. They only queue their drawing, which waits
    // for every piece.
    QVector<PagePiece> scriptPieces;
    qint64 scriptsKept = 0;
    for (QDomElement script = drawingQueue.nextSiblingElement(); !script.isNull() && !stopped();) {
        const QDomElement next = script.nextSiblingElement();
        const QString text = script.text();
        if (scriptPieces.isEmpty() && scriptsKept + text.size() <= pagePieceCharacters) {
            scriptsKept += text.size();
        } else {
            scriptPieces.append({QStringLiteral("script"), text});
            takeOut(script);
        }
        script = next;
    }
    // Written a node at a time: a stop is heard while a long page is.
    const QString text = stopped() ? QString() : XmlText::writtenText(htmlDocument, 1, stopRequested);
    for (auto back = taken.crbegin(); back != taken.crend(); ++back) {
        QDomNode parent = back->parent;
        if (back->before.isNull()) {
            parent.appendChild(back->node);
        } else {
            parent.insertBefore(back->node, back->before);
        }
    }
    pagePieces = scriptPieces + bodyPieces + pagePieces;
    return text;
}

void ReportPage::startPage()
{
    htmlDocument.clear();
    htmlDocument = QDomDocument();
    sectionCount = 0;
    subsectionCount = 0;
    inlineEditBoxIds.clear();
    editBoxWeights.clear();
    tableGrids.clear();
    rowsReadAtLoad = 0;
    elementIds.clear();
    pageBudget.reset();
    pageHasCharts = false;
    htmlDocument.appendChild(htmlDocument.createProcessingInstruction(QStringLiteral("xml"),
                                                                      QStringLiteral("version='1.0'")));
    QDomElement html = htmlDocument.createElement(QStringLiteral("html"));
    htmlDocument.appendChild(html);

    QDomElement head = htmlDocument.createElement(QStringLiteral("head"));
    html.appendChild(head);
    QDomElement style = htmlDocument.createElement(QStringLiteral("style"));
    style.setAttribute(QStringLiteral("type"), QStringLiteral("text/css"));
    head.appendChild(style);
    style.appendChild(htmlDocument.createTextNode(dojoInterface.writeStyle()));
    QDomElement loader = htmlDocument.createElement(QStringLiteral("script"));
    loader.setAttribute(QStringLiteral("src"), dojoInterface.writeDojoSource());
    loader.setAttribute(QStringLiteral("data-dojo-config"), dojoInterface.writeDojoConfig());
    head.appendChild(loader);
    loader.appendChild(htmlDocument.createTextNode(QString()));
    drawingQueue = htmlDocument.createElement(QStringLiteral("script"));
    head.appendChild(drawingQueue);
    drawingQueue.appendChild(htmlDocument.createTextNode(dojoInterface.writeDrawingQueue()));

    QDomElement body = htmlDocument.createElement(QStringLiteral("body"));
    html.appendChild(body);
    body.setAttribute(QStringLiteral("class"), QStringLiteral("claro"));
    body.setAttribute(QStringLiteral("style"), QStringLiteral("margin:0.2cm;"));
    QDomElement banner = htmlDocument.createElement(QStringLiteral("img"));
    banner.setAttribute(QStringLiteral("src"), QStringLiteral("dojo/kyvern_viewer_banner.svg"));
    banner.setAttribute(QStringLiteral("height"), QStringLiteral("100"));
    body.appendChild(banner);
    for (int i = 0; i < 3; ++i) body.appendChild(htmlDocument.createElement(QStringLiteral("br")));
}

QDomElement ReportPage::htmlElement() const
{
    return htmlDocument.firstChildElement(QStringLiteral("html"));
}

QDomElement ReportPage::headElement() const
{
    return htmlElement().firstChildElement(QStringLiteral("head"));
}

QDomElement ReportPage::bodyElement() const
{
    return htmlElement().firstChildElement(QStringLiteral("body"));
}

QDomElement ReportPage::lastSection() const
{
    return bodyElement().lastChildElement(QStringLiteral("section"));
}

QDomElement ReportPage::lastSubsection() const
{
    return lastSection().lastChildElement(QStringLiteral("section"));
}

QDomElement ReportPage::paragraphParent() const
{
    const QDomElement subsection = lastSubsection();
    return subsection.isNull() ? lastSection() : subsection;
}

QString ReportPage::newElementId()
{
    // Ids are random; two equal ones on a page would draw two items into one
    // division, or fail the second caption box.
    QString id;
    do {
        id = generateRandomId();
    } while (elementIds.contains(id));
    elementIds.insert(id);
    return id;
}

namespace {

// What a histogram is charged for its bins: its script holds a name for
// each bin beside its entries (merged past finePlotColumns, see mergeBins),
// so a list past the finest grid costs what one of that grid does, whatever
// the entries it merges into.
quint64 chargedEntries(int bins)
{
    return quint64(std::min(bins, finePlotColumns));
}

// The points a line or regression's script holds, where its list is not
// reduced first: a longer one holds at least none.
quint64 wholeSeriesLength(int points)
{
    return points <= wholeSeriesPoints ? quint64(points) : 0;
}

// A series too long for its script to hold whole costs its reading and
// reduction, by its length; a shorter one is charged as the chart's points.
DrawingCost longSeriesRead(int points)
{
    return points > wholeSeriesPoints ? pointsReadCost(quint64(points)) : DrawingCost();
}

// A text as the page shows it: cut to shownTextLength.
quint64 shownLength(const QString& text)
{
    return quint64(std::min(text.size(), shownTextLength));
}

// A row of a table's data as its grid holds it: its cells, each cut to the
// shown length.
DrawingCost rowCost(const QStringRef& line)
{
    quint64 characters = 0;
    const QVector<QStringRef> cells = line.split(QLatin1Char('\\'));
    for (const QStringRef& cell : cells) characters += quint64(std::min(cell.size(), shownTextLength));
    return tableRowCost(quint64(cells.size()), characters);
}

// The rows of a table's data that fit within what is left of a page.
int rowsWithin(const QString& data, const DrawingCost& left, const std::function<bool()>& stop)
{
    DrawingCost rows;
    int count = 0;
    for (const QStringRef& line : data.splitRef(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (stop && stop()) break;
        rows = rows + rowCost(line);
        if (rows.milliseconds > left.milliseconds || rows.megabytes > left.megabytes) break;
        ++count;
    }
    return count;
}

// What the page's texts, titles and tables cost, with the document it was
// read from, and what a layout of it costs: the page is built in the order
// appendDocument follows. They are shown while the page can hold them: at
// the first item that it could not, the page ends (see PageEnd).
DrawingCost shownContentCost(const QDomElement& root, qint64 documentBytes, DrawingCost* layout, PageEnd* end,
                             const std::function<bool()>& stop)
{
    // Stopped, what it returns is of no use: the build ends.
    const auto stopped = [&stop]() { return stop && stop(); };
    DrawingCost cost = documentCost(quint64(documentBytes));
    // The index holds every title, of the items past the page's end too.
    quint64 indexCharacters = 0;
    for (QDomElement task = root.firstChildElement(OutputTags::task); !task.isNull();
         task = task.nextSiblingElement()) {
        indexCharacters += shownLength(task.attribute(OutputTags::title));
        for (QDomElement item = task.firstChildElement(); !item.isNull(); item = item.nextSiblingElement())
            indexCharacters += shownLength(item.attribute(OutputTags::title));
    }
    cost = cost + indexCost(indexCharacters);
    quint64 headings = 0;
    quint64 tables = 0;
    quint64 characters = 0;
    const auto headingOf = [&](const QString& title) {
        const quint64 length = shownLength(title);
        ++headings;
        characters += length;
        return headingCost(length);
    };
    const auto textOf = [&](const QString& text, bool preformatted = false) {
        const quint64 length = shownLength(text);
        characters += length;
        const quint64 lines = preformatted ? quint64(text.leftRef(shownTextLength).count(QLatin1Char('\n'))) + 1 : 0;
        return textCost(length, lines);
    };
    const QDomElement description = root.firstChildElement(OutputTags::description);
    if (!description.isNull()) cost = cost + headingOf(QStringLiteral("Project description")) + textOf(description.text());
    int index = 0;
    for (QDomElement task = root.firstChildElement(OutputTags::task); !task.isNull() && end->items < 0 && !stopped();
         task = task.nextSiblingElement()) {
        DrawingCost taskHeading = headingOf(task.attribute(OutputTags::title));
        for (QDomElement item = task.firstChildElement(); !item.isNull() && !stopped();
             item = item.nextSiblingElement(), ++index) {
            DrawingCost itemCost = taskHeading + headingOf(item.attribute(OutputTags::title));
            const QString name = item.tagName();
            QString tableData;
            if (name == OutputTags::text) {
                itemCost = itemCost + textOf(item.text());
            } else {
                itemCost = itemCost + textOf(childText(item, OutputTags::caption));
            }
            if (name == OutputTags::preformattedText) {
                itemCost = itemCost + textOf(childText(item, OutputTags::text), true);
            } else if (name == OutputTags::table) {
                tableData = childText(item, OutputTags::data);
                // A wide table is shown as grids of gridColumnsPerStep columns.
                const quint64 columns = quint64(childText(item, OutputTags::columnsName).count(QLatin1Char('\\'))) + 1;
                const quint64 grids = (columns + gridColumnsPerStep - 1) / gridColumnsPerStep;
                const quint64 madeAtLoad =
                    tables < quint64(gridsMadeAtOnce) ? std::min(grids, quint64(gridsMadeAtOnce) - tables) : 0;
                itemCost = itemCost + tableCost(0, madeAtLoad, std::min(columns, madeAtLoad * gridColumnsPerStep));
                tables += grids;
            }
            DrawingCost cells;
            for (const QStringRef& line : tableData.splitRef(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                if (stopped()) break;
                cells = cells + rowCost(line);
            }
            if (!PageBudget::withinPage(cost + itemCost + cells)) {
                // A table shows the rows that fit; any other item is left out whole.
                end->items = index;
                const DrawingCost held = cost + itemCost;
                const DrawingCost limits = PageBudget::pageLimits();
                const DrawingCost left{limits.milliseconds - held.milliseconds, limits.megabytes - held.megabytes};
                if (!tableData.isEmpty() && PageBudget::withinPage(held)) end->tableRows = rowsWithin(tableData, left, stop);
                break;
            }
            cost = cost + itemCost + cells;
            taskHeading = DrawingCost();
        }
    }
    *layout = layoutCost(headings, characters);
    return cost;
}

} // namespace

PageBudget ReportPage::startingBudget(const QDomDocument& document, qint64 documentBytes)
{
    PageEnd end;
    return startingBudget(document, documentBytes, &end);
}

PageBudget ReportPage::startingBudget(const QDomDocument& document, qint64 documentBytes, PageEnd* end,
                                      const std::function<bool()>& stopRequested)
{
    PageBudget budget;
    const QDomElement root = document.firstChildElement(OutputTags::root);
    DrawingCost layout;
    const DrawingCost shown = shownContentCost(root, documentBytes, &layout, end, stopRequested);
    budget.reset(shown, layout);
    return budget;
}

void ReportPage::appendDocument()
{
    appendTitle();
    const QDomElement root = outputDocument.firstChildElement(OutputTags::root);
    if (root.isNull()) {
        writeOutputLine(QStringLiteral("void MainWindow::parseOutput() \nError: kyvern designer output element is NULL."));
        return;
    }
    pageEnd = PageEnd();
    pageBudget = startingBudget(outputDocument, readBytes, &pageEnd, stopRequested);
    const QDomElement description = root.firstChildElement(OutputTags::description);
    if (!description.isNull()) appendDescription(description);
    int index = 0;
    int items = 0;
    for (QDomElement task = root.firstChildElement(OutputTags::task); !task.isNull(); task = task.nextSiblingElement()) {
        for (QDomElement item = task.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) ++items;
    }
    for (QDomElement task = root.firstChildElement(OutputTags::task); !task.isNull() && !stopped();
         task = task.nextSiblingElement()) {
        if (index == pageEnd.items && pageEnd.tableRows <= 0) {
            appendPageEnd(items - index);
            return;
        }
        appendSection(shownTitle(task));
        for (QDomElement item = task.firstChildElement(); !item.isNull() && !stopped();
             item = item.nextSiblingElement(), ++index) {
            if (index != pageEnd.items) {
                appendItem(item);
                continue;
            }
            if (pageEnd.tableRows > 0) {
                tableRowsShown = pageEnd.tableRows;
                appendItem(item);
                tableRowsShown = -1;
                ++index;
            }
            appendPageEnd(items - index);
            return;
        }
    }
}

void ReportPage::appendPageEnd(int itemsLeft)
{
    if (itemsLeft <= 0) return;
    const QString why = QStringLiteral(" with them the page's texts, titles and tables would take more than the ") + pageBudgetText()
        + QStringLiteral(" that the viewer gives a page.");
    writeLogMessage(QStringLiteral("Error: the page ends before its last ") + QString::number(itemsLeft)
                    + QStringLiteral(" items:") + why);
    appendErrorMessage(QStringLiteral("The page ends here: the ") + QString::number(itemsLeft)
                           + QStringLiteral(" items after this point are not displayed:") + why,
                       bodyElement());
}

void ReportPage::appendTitle()
{
    QDomElement title = htmlDocument.createElement(titleTag);
    bodyElement().appendChild(title);
    title.appendChild(htmlDocument.createTextNode(outputName));
}

void ReportPage::appendDescription(const QDomElement& description)
{
    appendSection(QStringLiteral("Project description"));
    const QString text = shownText(description.text(), QStringLiteral("texts"), QStringLiteral("project description"));
    const QString id = newElementId();
    addEditBox(id, text);
    appendParagraph(id, text);
}

void ReportPage::appendSection(const QString& title)
{
    QDomElement section = htmlDocument.createElement(QStringLiteral("section"));
    section.setAttribute(QStringLiteral("title"), title);
    bodyElement().appendChild(section);
    ++sectionCount;
    subsectionCount = 0;
    QDomElement heading = htmlDocument.createElement(sectionTag);
    section.appendChild(heading);
    heading.appendChild(htmlDocument.createTextNode(QString::number(sectionCount) + QStringLiteral(". ") + title));
}

void ReportPage::appendItem(const QDomElement& item)
{
    appendSubsection(shownTitle(item));
    const QString name = item.tagName();
    if (name == OutputTags::text) {
        appendText(item);
    } else if (name == OutputTags::preformattedText) {
        appendPreformattedText(item);
    } else if (name == OutputTags::table) {
        appendTable(item);
    } else if (name == OutputTags::barsChart) {
        appendBarsChart(item);
    } else if (name == OutputTags::pieChart) {
        appendPieChart(item);
    } else if (name == OutputTags::histogramChart) {
        appendHistogramChart(item);
    } else if (name == OutputTags::lineChart) {
        appendLineChart(item);
    } else if (name == OutputTags::linearRegressionChart) {
        appendLinearRegressionChart(item);
    } else if (name == OutputTags::neuralNetworkGraph) {
        appendNeuralNetworkGraph(item);
    } else {
        writeOutputLine(QStringLiteral("void MainWindow::parseSubtask(const QDomElement&) \nUnknown subtask name: ")
                        + quotedInLine(name) + QLatin1Char('.'));
    }
}

void ReportPage::appendSubsection(const QString& title)
{
    QDomElement subsection = htmlDocument.createElement(QStringLiteral("section"));
    subsection.setAttribute(QStringLiteral("title"), title);
    lastSection().appendChild(subsection);
    ++subsectionCount;
    QDomElement heading = htmlDocument.createElement(subsectionTag);
    subsection.appendChild(heading);
    heading.appendChild(htmlDocument.createTextNode(QString::number(sectionCount) + QLatin1Char('.')
                                                    + QString::number(subsectionCount) + QStringLiteral(". ") + title));
}

void ReportPage::appendText(const QDomElement& item)
{
    const QString text = shownText(item.text(), QStringLiteral("texts"), itemLabel(item));
    const QString id = newElementId();
    addEditBox(id, text);
    appendParagraph(id, text);
}

void ReportPage::appendPreformattedText(const QDomElement& item)
{
    appendCaption(item);
    const QString text = shownText(childText(item, OutputTags::text), QStringLiteral("texts"), itemLabel(item));
    const QString textId = newElementId();
    addEditBox(textId, text);
    appendPreformattedParagraph(textId, text);
}

void ReportPage::appendScript(const QString& script)
{
    QDomElement element = htmlDocument.createElement(QStringLiteral("script"));
    headElement().appendChild(element);
    element.appendChild(htmlDocument.createTextNode(script));
}

void ReportPage::addEditBox(const QString& id, const QString& text)
{
    inlineEditBoxIds << id;
    // A box lays out each line of its text, and its characters.
    editBoxWeights << quint64(text.count(QLatin1Char('\n'))) + quint64(text.size()) / 100 + 1;
}

void ReportPage::appendDrawing(const QString& script, const QString& id, const QString& itemName,
                               const QString& itemId)
{
    appendScript(dojoInterface.writeDrawingName(id, itemName, itemId) + script);
}

void ReportPage::appendDivision(const QString& id, const QString& style)
{
    QDomElement center = htmlDocument.createElement(QStringLiteral("center"));
    QDomElement division = htmlDocument.createElement(QStringLiteral("div"));
    division.setAttribute(QStringLiteral("id"), id);
    if (!style.isEmpty()) division.setAttribute(QStringLiteral("style"), style);
    lastSubsection().appendChild(center);
    center.appendChild(division);
    division.appendChild(htmlDocument.createTextNode(QString()));
}

void ReportPage::appendParagraph(const QString& id, const QString& text)
{
    QDomElement paragraph = htmlDocument.createElement(QStringLiteral("p"));
    QDomElement division = htmlDocument.createElement(QStringLiteral("div"));
    division.setAttribute(QStringLiteral("id"), id);
    paragraphParent().appendChild(paragraph);
    paragraph.appendChild(division);
    division.appendChild(htmlDocument.createTextNode(text));
}

void ReportPage::appendPreformattedParagraph(const QString& id, const QString& text)
{
    QDomElement paragraph = htmlDocument.createElement(QStringLiteral("p"));
    QDomElement pre = htmlDocument.createElement(QStringLiteral("pre"));
    pre.setAttribute(QStringLiteral("id"), id);
    lastSubsection().appendChild(paragraph);
    paragraph.appendChild(pre);
    pre.appendChild(htmlDocument.createTextNode(text));
}

void ReportPage::appendPieChartDivisions(const QString& chartId, const QString& legendId)
{
    const QString cellStyle = QStringLiteral("display:table-cell; width:225px; height:225px;");
    QDomElement center = htmlDocument.createElement(QStringLiteral("center"));
    QDomElement table = htmlDocument.createElement(QStringLiteral("div"));
    table.setAttribute(QStringLiteral("style"), QStringLiteral("display:table;"));
    center.appendChild(table);
    for (const QString& id : {chartId, legendId}) {
        QDomElement cell = htmlDocument.createElement(QStringLiteral("div"));
        cell.setAttribute(QStringLiteral("id"), id);
        cell.setAttribute(QStringLiteral("style"), cellStyle);
        table.appendChild(cell);
        cell.appendChild(htmlDocument.createTextNode(QString()));
    }
    lastSection().appendChild(center);
}

void ReportPage::appendErrorMessage(const QString& message, QDomElement parent)
{
    QDomElement image = htmlDocument.createElement(QStringLiteral("img"));
    image.setAttribute(QStringLiteral("src"), QStringLiteral("dojo/error.svg"));
    image.setAttribute(QStringLiteral("height"), QStringLiteral("50"));
    image.setAttribute(QStringLiteral("align"), QStringLiteral("center"));
    QDomElement paragraph = htmlDocument.createElement(QStringLiteral("p"));
    QDomElement division = htmlDocument.createElement(QStringLiteral("div"));
    division.setAttribute(QStringLiteral("id"), newElementId());
    if (parent.isNull()) parent = paragraphParent();
    parent.appendChild(image);
    parent.appendChild(paragraph);
    paragraph.appendChild(division);
    division.appendChild(htmlDocument.createTextNode(message));
}

// ---------------------------------------------------------------- item writers

QStringList ReportPage::splitList(const QDomElement& item, const QString& tag) const
{
    return childText(item, tag).split(separator);
}

QStringList ReportPage::splitTableList(const QString& text) const
{
    QStringList list;
    for (int start = 0;;) {
        if (list.size() % 1024 == 0 && stopped()) return list;
        const int at = text.indexOf(separator, start);
        if (at < 0) {
            list.append(text.mid(start));
            return list;
        }
        list.append(text.mid(start, at - start));
        start = at + separator.size();
    }
}

void ReportPage::appendCaption(const QDomElement& item)
{
    const QString caption = shownText(childText(item, OutputTags::caption), QStringLiteral("captions"), itemLabel(item));
    const QString id = newElementId();
    addEditBox(id, caption);
    appendParagraph(id, caption);
}

void ReportPage::appendItemError(const QString& logMessage, const QString& itemName)
{
    writeLogMessage(logMessage);
    appendErrorMessage(QStringLiteral("There has been an error reading the file kvo. The ") + itemName
                       + QStringLiteral(" is not displayed."));
}

void ReportPage::refuseChart(const QString& itemName, const QString& reason)
{
    writeLogMessage(QStringLiteral("Error: the ") + itemName + QStringLiteral(" is not drawn: ") + reason
                    + QLatin1Char('.'));
    appendErrorMessage(QStringLiteral("The ") + itemName + QStringLiteral(" is not displayed: ") + reason
                       + QLatin1Char('.'));
}

bool ReportPage::listSizesMatch(const QStringList& first, const QStringList& second, const QString& logMessage,
                                const QString& itemName)
{
    if (first.size() == second.size()) return true;
    appendItemError(logMessage.arg(QString::number(first.size()), QString::number(second.size())), itemName);
    return false;
}

bool ReportPage::readScriptNumbers(const QStringList& texts, const QString& what, QStringList* numbers,
                                   const QString& itemName)
{
    QString refusal;
    if (readScriptEntries(texts, what, numbers, &refusal)) return true;
    refuseChart(itemName, refusal);
    return false;
}

void ReportPage::refuseOverLimit(const QString& itemName, const QString& count, quint64 maximum,
                                 const QString& where)
{
    writeLogMessage(QStringLiteral("Error: the ") + itemName + QStringLiteral(" has ") + count
                    + QStringLiteral("; at most ") + QString::number(maximum) + QStringLiteral(" are drawn") + where
                    + QLatin1Char('.'));
    appendErrorMessage(QStringLiteral("The ") + itemName + QStringLiteral(" is not displayed: it has ") + count
                       + QStringLiteral(", more than the ") + QString::number(maximum)
                       + QStringLiteral(" that the viewer draws") + where + QLatin1Char('.'));
}

bool ReportPage::chargePageDrawing(const QString& itemName, const DrawingCost& cost)
{
    if (pageBudget.charge(cost)) return true;
    const QString total = PageBudget::describe(pageBudget.with(cost));
    const QString budget = pageBudgetText();
    writeLogMessage(QStringLiteral("Error: the ") + itemName
                    + QStringLiteral(" is not drawn: with the page's texts and the charts and drawings before it the page"
                                     " would take ")
                    + total + QStringLiteral(" to draw; a page draws at most ") + budget + QLatin1Char('.'));
    appendErrorMessage(QStringLiteral("The ") + itemName
                       + QStringLiteral(" is not displayed: with the page's texts and the charts and drawings before it"
                                        " the page would take ")
                       + total + QStringLiteral(" to draw, more than the ") + budget
                       + QStringLiteral(" that the viewer gives a page."));
    return false;
}

bool ReportPage::roomForDrawing(const QString& itemName, const DrawingCost& least)
{
    if (measuredBy) {
        // Only the memory is weighed, and the far guard of the time: the
        // work is the budget's to count, the same on any machine.
        const QString why = PageDrawing::pastBounds(measuredBy->use(), measuredBy->currentBounds(),
                                                    buildMemoryMargin, QStringLiteral("read it"),
                                                    QStringLiteral("reading and drawing it"));
        if (!why.isEmpty()) {
            writeLogMessage(QStringLiteral("Error: the ") + itemName + QStringLiteral(" is not displayed: ") + why
                            + QLatin1Char('.'));
            appendErrorMessage(QStringLiteral("The ") + itemName + QStringLiteral(" is not displayed: ") + why
                               + QLatin1Char('.'));
            return false;
        }
    }
    return pageBudget.fits(least) || chargePageDrawing(itemName, least);
}

int ReportPage::listLength(const QDomElement& item, const QString& tag) const
{
    return childText(item, tag).count(separator) + 1;
}

int ReportPage::pointCount(const QDomElement& item, const QString& tag) const
{
    const QString text = childText(item, tag);
    return text.trimmed().isEmpty() ? 0 : text.count(separator) + 1;
}

namespace {

// A value axis runs from zero to the document's Maximum, or to the highest
// value where that lies above it, so that no bar or column is cut; with
// neither above zero it runs to 1. Returns the axis's end; note is what the
// page shows beside the chart (empty when the axis ends at the Maximum), and
// the log gets it too. Only values beyond any axis's reach are cut, and the
// note names them. A Maximum that is no whole number reads as 0: the note
// names its text.
double valueAxisEnd(const QString& maximumText, const QVector<double>& values, const QString& axisName,
                    const QString& what, const QString& unit, const QString& itemName, QString* note)
{
    note->clear();
    const double documentMaximum = readUnsigned(maximumText);
    const QString maximumShown = maximumText.trimmed() == formatReal(documentMaximum)
        ? formatReal(documentMaximum)
        : QLatin1Char('"') + quotedInLine(maximumText) + QStringLiteral("\" (read as ") + formatReal(documentMaximum)
            + QLatin1Char(')');
    const double highest = values.isEmpty() ? 0.0 : *std::max_element(values.cbegin(), values.cend());
    const double wanted = std::max(documentMaximum, highest);
    const double end = wanted > 0.0 ? std::min(wanted, largestAxisEnd()) : 1.0;
    if (end == documentMaximum) return end;
    QString reason = QStringLiteral(" runs to ") + formatReal(end);
    if (wanted <= 0.0) {
        reason += QStringLiteral(": neither the Maximum that the document gives nor any ") + what
            + QStringLiteral(" is above 0.");
    } else {
        reason += (end == highest ? QStringLiteral(", the highest ") + what
                                  : QStringLiteral(", as far as a chart's axis reaches"))
            + QStringLiteral(", above the Maximum of ") + maximumShown
            + QStringLiteral(" that the document gives");
        QStringList cut;
        for (int k = 0; k < values.size(); ++k) {
            if (values.at(k) > end) cut << QString::number(k + 1);
        }
        if (cut.size() == 1) {
            reason += QStringLiteral("; ") + unit + QLatin1Char(' ') + cut.first()
                + QStringLiteral(" goes beyond it and is drawn cut at its end");
        } else if (!cut.isEmpty()) {
            reason += QStringLiteral("; ") + QString::number(cut.size()) + QLatin1Char(' ') + unit
                + QStringLiteral("s go beyond it and are drawn cut at its end, the first ") + unit + QLatin1Char(' ')
                + cut.first();
        }
        reason += QLatin1Char('.');
    }
    *note = QStringLiteral("The ") + axisName + QStringLiteral(" axis") + reason;
    writeLogMessage(QStringLiteral("Warning: the ") + axisName + QStringLiteral(" axis of the ") + itemName + reason);
    return end;
}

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

// A chart of no points or bins has an empty list: no entry, rather than one empty one
// that reads as a value that is no number.
QStringList pointEntries(QStringList entries)
{
    if (entries.size() == 1 && entries.first().trimmed().isEmpty()) entries.clear();
    return entries;
}

} // namespace

void ReportPage::appendBarsChart(const QDomElement& item)
{
    appendCaption(item);
    if (!roomForDrawing(QStringLiteral("bars chart"), barsCost(quint64(listLength(item, OutputTags::data))))) return;
    const QStringList values = splitList(item, OutputTags::data);
    const QStringList names = splitList(item, OutputTags::names);
    if (!listSizesMatch(values, names,
                        QStringLiteral("Error: the number of bars = %1 is different that the number of values = %2"),
                        QStringLiteral("bars chart"))) {
        return;
    }
    const QString refusal = wholeNumbersRefusal(values, QStringLiteral("bar"), childText(item, OutputTags::maximum));
    if (!refusal.isEmpty()) {
        refuseChart(QStringLiteral("bars chart"), refusal);
        return;
    }
    if (!chargePageDrawing(QStringLiteral("bars chart"), barsCost(quint64(values.size())))) return;
    pageHasCharts = true;
    const QVector<unsigned> numbers = dojoInterface.toUnsignedVector(values);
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
        dojoInterface.writeLabels(drawnLabels(names, QStringLiteral("bar names"), QStringLiteral("bars chart")));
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
    // goes below the last of them.
    QString chartId;
    for (int first = 0; first == 0 || first < numbers.size(); first += barsPerStep) {
        const QVector<unsigned> part = numbers.mid(first, barsPerStep);
        const bool last = first + barsPerStep >= numbers.size();
        const QString id = newElementId();
        if (chartId.isEmpty()) chartId = id;
        appendDrawing(dojoInterface.writeBarsChart(dojoInterface.writeBarsChartData(part), labels, id, maximum,
                                                   last ? note : QString()),
                      id, QStringLiteral("bars chart"), chartId);
        appendDivision(id, chartStyle(barsChartHeight(part.size())));
    }
}

void ReportPage::appendPieChart(const QDomElement& item)
{
    appendCaption(item);
    if (!roomForDrawing(QStringLiteral("pie chart"), pieCost(quint64(listLength(item, OutputTags::data)), 0))) return;
    const QStringList values = splitList(item, OutputTags::data);
    const QStringList legends = splitList(item, OutputTags::names);
    const QString itemName = QStringLiteral("pie chart");
    if (!listSizesMatch(values, legends,
                        QStringLiteral("Error: the number of pie chart divisions = %1"
                                       " is different that the number of descriptions = %2"),
                        itemName)) {
        return;
    }
    // Shares too thin to see are not merged into one: that would show a
    // slice the document does not have.
    if (values.size() > maximumPieSlices) {
        refuseOverLimit(itemName, QString::number(values.size()) + QStringLiteral(" slices"), maximumPieSlices);
        return;
    }
    QStringList numbers;
    if (!readScriptNumbers(values, QStringLiteral("slice"), &numbers, itemName)) return;
    // The legend draws a name to a line beside the pie: a name is cut to a
    // drawn length, as a bar's or a network's is.
    const QStringList names = drawnTexts(legends, drawnTitleLength, QStringLiteral("names"), itemLabel(item));
    quint64 nameCharacters = 0;
    for (const QString& name : names) nameCharacters += quint64(name.size());
    if (!chargePageDrawing(itemName, pieCost(quint64(numbers.size()), nameCharacters))) return;
    const QString data = dojoInterface.writePieChartData(drawablePieValues(numbers), names);
    const QString chartId = newElementId();
    const QString legendId = newElementId();
    appendDrawing(dojoInterface.writePieChart(data, chartId, legendId), chartId, itemName);
    appendPieChartDivisions(chartId, legendId);
}

void ReportPage::appendHistogramChart(const QDomElement& item)
{
    appendCaption(item);
    if (!roomForDrawing(QStringLiteral("histogram chart"),
                        histogramCost(chargedEntries(pointCount(item, OutputTags::frequencies))))) {
        return;
    }
    const QStringList centers = pointEntries(splitList(item, OutputTags::centers));
    const QStringList frequencies = pointEntries(splitList(item, OutputTags::frequencies));
    const QString itemName = QStringLiteral("histogram chart");
    if (!listSizesMatch(centers, frequencies,
                        QStringLiteral("Error: the number of centers = %1 is different that the number of frecuencies = %2"),
                        itemName)) {
        return;
    }
    QStringList numbers;
    if (!readScriptNumbers(frequencies, QStringLiteral("the frequency of bin"), &numbers, itemName)) return;
    const QString refusal = wholeNumbersRefusal({}, QString(), childText(item, OutputTags::maximum));
    if (!refusal.isEmpty()) {
        refuseChart(itemName, refusal);
        return;
    }
    // The page draws more bins than its plot's pixel columns merged, each
    // column as high as the highest frequency among them, and says so beside
    // the chart; a very long list is merged first on a finer grid, so that
    // its script stays short.
    const int bins = numbers.size();
    int binsPerEntry = 1;
    const QStringList entries = mergeBins(numbers, finePlotColumns, &binsPerEntry);
    // Its script holds every entry, up to finePlotColumns, whatever its plot draws.
    if (!chargePageDrawing(itemName, histogramCost(chargedEntries(bins)))) return;
    pageHasCharts = true;
    const QString labels = dojoInterface.writeLabels(drawnLabels(centers, QStringLiteral("centers"), itemName));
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
    const AxisRange frequencyAxis = drawableAxis(0.0, maximum, true);
    const QStringList drawn = drawableValues(entries, frequencyAxis, true);
    const QString data = binsPerEntry == 1 ? dojoInterface.writeHistogramData(drawn)
                                           : dojoInterface.writeMergedHistogramData(drawn, binsPerEntry, bins);
    const QString id = newElementId();
    appendDrawing(dojoInterface.writeHistogramChart(frequencyAxis.maximum, data, labels, id, note), id, itemName);
    appendDivision(id, chartStyle());
}

namespace {

// The points and axis ends of a line or regression chart, read and checked.
struct ChartValues
{
    QStringList x;
    QStringList y;
    // The ends the document gives.
    double xMinimum = 0.0;
    double xMaximum = 0.0;
    double yMinimum = 0.0;
    double yMaximum = 0.0;
    // The ends that hold every point (see holdPoints), in order; the chart
    // library may yet widen them (drawableAxis).
    AxisRange xHeld;
    AxisRange yHeld;
    // For each end holdPoints moved: its axis's name, and why it runs where it does.
    QVector<QPair<QString, QString>> heldEnds;
    // The ends read as 0 because they are no finite real: each tag's text,
    // and the sentence of the note that says so.
    QHash<QString, QString> unreadEnds;
    QStringList unreadNotes;
    // The sentences of the note on points beyond the axes drawn.
    QStringList beyondNotes;
};

// An axis end, intercept or slope. Missing or empty it reads as 0, as stored
// files rely on; any other text must be a finite real written with a point:
// otherwise it reads as 0 too, and why says what it is (see whyNoFiniteReal).
double readChartReal(const QDomElement& item, const QString& tag, QString* why)
{
    const QString text = childText(item, tag);
    why->clear();
    double value = 0.0;
    if (text.trimmed().isEmpty()) return 0.0;
    *why = whyNoFiniteReal(text);
    if (why->isEmpty()) readRealText(text, &value);
    return value;
}

// A slope or intercept that is no finite real refuses the chart: read as 0 it
// would draw another line. Empty when it is one.
QString lineRealRefusal(const QDomElement& item, const QString& tag, double* value)
{
    QString why;
    *value = readChartReal(item, tag, &why);
    return why.isEmpty() ? QString()
                         : QStringLiteral("its ") + tag + QStringLiteral(" \"") + quotedInLine(childText(item, tag))
            + QStringLiteral("\" ") + why;
}

// The axis ends, each that is no finite real read as 0 and noted; and the
// points. False, with problem naming the first value of a point that is no
// finite real.
bool readChartNumbers(const QStringList& xTexts, const QStringList& yTexts, const QDomElement& item,
                      ChartValues* values, QString* problem)
{
    problem->clear();
    const struct
    {
        QString tag;
        double* end;
    } ends[] = {{OutputTags::xMinimum, &values->xMinimum},
                {OutputTags::xMaximum, &values->xMaximum},
                {OutputTags::yMinimum, &values->yMinimum},
                {OutputTags::yMaximum, &values->yMaximum}};
    for (const auto& end : ends) {
        QString why;
        *end.end = readChartReal(item, end.tag, &why);
        if (why.isEmpty()) continue;
        const QString text = QLatin1Char('"') + quotedInLine(childText(item, end.tag)) + QLatin1Char('"');
        values->unreadEnds.insert(end.tag, text);
        values->unreadNotes << QStringLiteral("The ") + end.tag + QLatin1Char(' ') + text + QLatin1Char(' ') + why
                + QStringLiteral(", so it reads as 0.");
    }
    return readScriptEntries(xTexts, QStringLiteral("the x value of point"), &values->x, problem)
        && readScriptEntries(yTexts, QStringLiteral("the y value of point"), &values->y, problem);
}

// The axis the chart library draws for held ends.
AxisRange drawnAxis(const AxisRange& held, bool includeZero)
{
    return drawableAxis(held.minimum, held.maximum, includeZero);
}

// Points as the axes draw them: the axes that the writers widen where the
// chart library could not divide them, and no point where a pixel overflows:
// a line is cut where it leaves what the axes reach, so what the plot shows
// of it lies on its true course, and markers are brought in. Every other value
// stays as it is, however close to zero, and a flat series stays on its axis
// however narrow that is.
void fitPointsToAxes(ChartValues* values, bool line)
{
    const AxisRange xAxis = drawnAxis(values->xHeld, false);
    const AxisRange yAxis = drawnAxis(values->yHeld, true);
    if (line) {
        clipLineToReach(&values->x, &values->y, xAxis, yAxis);
    } else {
        values->x = reachableValues(values->x, xAxis, false);
        values->y = reachableValues(values->y, yAxis, true);
    }
    values->y = keepFlatSeriesOnAxis(values->y, yAxis, true);
}

// One axis of a line or regression chart as holdPoints reads it.
struct HeldAxis
{
    QString name;
    QString minimumTag;
    QString maximumTag;
    double minimum;
    double maximum;
    bool includeZero;
    // Values the axis must hold, beside the points': where the regression line ends.
    QVector<double> lineEnds;
    // The texts of ends read as 0, by tag.
    QHash<QString, QString> unread;
};

// An axis runs out to the lowest and highest values beyond the ends it draws,
// as a bars chart's value axis runs to its highest bar, so that no point is
// cut; no further than a chart's axis reaches (a point beyond that is drawn
// at its edge, see reportFarPoints). Ends in the wrong order are put in order.
// heldEnds gets each end moved.
AxisRange holdPoints(const HeldAxis& axis, const QStringList& numbers, QVector<QPair<QString, QString>>* heldEnds)
{
    const bool reversed = axis.minimum > axis.maximum;
    AxisRange held{std::min(axis.minimum, axis.maximum), std::max(axis.minimum, axis.maximum)};
    const QString lowTag = reversed ? axis.maximumTag : axis.minimumTag;
    const QString highTag = reversed ? axis.minimumTag : axis.maximumTag;
    double low = 0.0;
    double high = 0.0;
    axisEnds(held, axis.includeZero, &low, &high);
    double lowest = low;
    double highest = high;
    QString lowestWhat;
    QString highestWhat;
    for (const QString& number : numbers) {
        const double value = readReal(number);
        if (value < lowest) {
            lowest = value;
            lowestWhat = QStringLiteral("the lowest ") + axis.name + QStringLiteral(" value");
        }
        if (value > highest) {
            highest = value;
            highestWhat = QStringLiteral("the highest ") + axis.name + QStringLiteral(" value");
        }
    }
    for (const double end : axis.lineEnds) {
        if (end < lowest) {
            lowest = end;
            lowestWhat = QStringLiteral("where the regression line ends");
        }
        if (end > highest) {
            highest = end;
            highestWhat = QStringLiteral("where the regression line ends");
        }
    }
    const double reach = largestAxisEnd();
    const struct
    {
        bool moved;
        double end;
        QString what;
        QString runs;
        QString beyond;
        QString tag;
        double given;
    } ends[] = {{std::max(lowest, -reach) < low, std::max(lowest, -reach), lowestWhat, QStringLiteral(" runs from "),
                 QStringLiteral(", below the "), lowTag, held.minimum},
                {std::min(highest, reach) > high, std::min(highest, reach), highestWhat, QStringLiteral(" runs to "),
                 QStringLiteral(", above the "), highTag, held.maximum}};
    for (const auto& end : ends) {
        if (!end.moved) continue;
        const QString what = end.end == lowest || end.end == highest ? end.what
                                                                     : QStringLiteral("as far as a chart's axis reaches");
        const QString reason = end.runs + formatReal(end.end) + QStringLiteral(", ") + what + end.beyond + end.tag
            + QStringLiteral(" of ")
            + (axis.unread.contains(end.tag) ? axis.unread.value(end.tag) + QStringLiteral(" (read as 0)")
                                             : formatReal(end.given))
            + QStringLiteral(" that the document gives.");
        heldEnds->append({axis.name, reason});
    }
    if (ends[0].moved) held.minimum = ends[0].end;
    if (ends[1].moved) held.maximum = ends[1].end;
    return held;
}

// Both axes through holdPoints.
void holdPointsOnAxes(ChartValues* values, const QVector<double>& regressionEnds = {})
{
    values->heldEnds.clear();
    values->xHeld = holdPoints({QStringLiteral("x"), QStringLiteral("XMinimum"), QStringLiteral("XMaximum"),
                                values->xMinimum, values->xMaximum, false, {}, values->unreadEnds},
                               values->x, &values->heldEnds);
    values->yHeld = holdPoints({QStringLiteral("y"), QStringLiteral("YMinimum"), QStringLiteral("YMaximum"),
                                values->yMinimum, values->yMaximum, true, regressionEnds, values->unreadEnds},
                               values->y, &values->heldEnds);
}

// What the page shows beside the chart of its axes run out to its points.
QString heldEndsNote(const ChartValues& values)
{
    QStringList sentences = values.unreadNotes;
    for (const auto& end : values.heldEnds) sentences << QStringLiteral("The ") + end.first + QStringLiteral(" axis") + end.second;
    sentences << values.beyondNotes;
    return sentences.join(QLatin1Char(' '));
}

// The chart shows other ends than the document gives, beyond running them
// out to its points: the log says so, naming the ends drawn (zero included
// on the y axis).
void reportRedrawnAxes(const ChartValues& values, const QString& itemName)
{
    const struct
    {
        const char* name;
        double minimum;
        double maximum;
        AxisRange held;
        bool includeZero;
    } axes[] = {{"x", values.xMinimum, values.xMaximum, values.xHeld, false},
                {"y", values.yMinimum, values.yMaximum, values.yHeld, true}};
    for (const auto& axis : axes) {
        const bool reversed = axis.minimum > axis.maximum;
        const AxisRange drawn = drawnAxis(axis.held, axis.includeZero);
        if (!reversed && drawn.minimum == axis.held.minimum && drawn.maximum == axis.held.maximum) continue;
        const double named[] = {reversed ? axis.minimum : axis.held.minimum,
                                reversed ? axis.maximum : axis.held.maximum};
        const bool pastReach = std::max(-axis.held.minimum, axis.held.maximum) > largestAxisEnd();
        const QString why = reversed              ? QStringLiteral(" has its ends in the wrong order")
            : axis.held.minimum == axis.held.maximum ? QStringLiteral(" has no length")
            : pastReach ? QStringLiteral(" reaches past ") + formatReal(largestAxisEnd())
                    + QStringLiteral(" from zero, as far as a chart's axis reaches")
                                                     : QStringLiteral(" cannot be divided into ticks");
        double low = 0.0;
        double high = 0.0;
        axisEnds(drawn, axis.includeZero, &low, &high);
        writeLogMessage(QStringLiteral("Warning: the ") + QLatin1String(axis.name) + QStringLiteral(" axis of the ")
                        + itemName + QStringLiteral(" from ") + formatReal(named[0]) + QStringLiteral(" to ")
                        + formatReal(named[1]) + why + QStringLiteral("; it is drawn from ") + formatReal(low)
                        + QStringLiteral(" to ") + formatReal(high) + QLatin1Char('.'));
    }
}

// An axis whose ends both lie past what the library divides, on one side of
// zero, cannot hold a point; empty when both axes can.
QString outOfReachAxis(const ChartValues& values)
{
    const struct
    {
        const char* name;
        double minimum;
        double maximum;
    } axes[] = {{"x", values.xMinimum, values.xMaximum}, {"y", values.yMinimum, values.yMaximum}};
    for (const auto& axis : axes) {
        if (!axisOutOfReach(axis.minimum, axis.maximum)) continue;
        return QStringLiteral("its ") + QLatin1String(axis.name) + QStringLiteral(" axis from ")
            + formatReal(axis.minimum) + QStringLiteral(" to ") + formatReal(axis.maximum)
            + QStringLiteral(" lies beyond ") + formatReal(largestAxisEnd())
            + QStringLiteral(" from zero, as far as a chart's axis reaches");
    }
    return QString();
}

// The note and the log on points beyond the axes drawn.
void noteBeyondAxes(ChartValues* values, const QString& itemName, const QString& lines)
{
    values->beyondNotes.clear();
    const QString notes[] = {
        beyondAxisNote(values->x, false, QStringLiteral("x"), drawnAxis(values->xHeld, false), lines),
        beyondAxisNote(values->y, true, QStringLiteral("y"), drawnAxis(values->yHeld, true), lines)};
    for (const QString& note : notes) {
        if (note.isEmpty()) continue;
        values->beyondNotes << note;
        writeLogMessage(QStringLiteral("Warning: in the ") + itemName + QStringLiteral(", ") + note);
    }
}

// Once the page has taken a line or regression chart: the notes on its axes
// run out to its points, redrawn axes and far points, and, when its plot draws fewer points than it
// has, the note on how; then the points its script holds are kept (all of
// them when kept is empty).
void noteAndKeep(ChartValues* values, const QVector<int>& kept, bool reduced, const QString& itemName,
                 const QString& reduction, const QString& lines)
{
    for (const QString& note : qAsConst(values->unreadNotes)) {
        writeLogMessage(QStringLiteral("Warning: in the ") + itemName + QStringLiteral(", t") + note.mid(1));
    }
    for (const auto& end : values->heldEnds) {
        writeLogMessage(QStringLiteral("Warning: the ") + end.first + QStringLiteral(" axis of the ") + itemName
                        + end.second);
    }
    reportRedrawnAxes(*values, itemName);
    noteBeyondAxes(values, itemName, lines);
    if (reduced) {
        writeLogMessage(QStringLiteral("Warning: the ") + itemName + QStringLiteral(" has ")
                        + QString::number(values->x.size()) + QStringLiteral(" points; ") + reduction
                        + QLatin1Char('.'));
    }
    if (kept.isEmpty()) return;
    values->x = pickEntries(values->x, kept);
    values->y = pickEntries(values->y, kept);
}

} // namespace

void ReportPage::appendLineChart(const QDomElement& item)
{
    appendCaption(item);
    const int listed = pointCount(item, OutputTags::yData);
    if (!roomForDrawing(QStringLiteral("line chart"), lineCost(wholeSeriesLength(listed)) + longSeriesRead(listed))) {
        return;
    }
    const QStringList xTexts = pointEntries(splitList(item, OutputTags::xData));
    const QStringList yTexts = pointEntries(splitList(item, OutputTags::yData));
    const QString itemName = QStringLiteral("line chart");
    if (!listSizesMatch(xTexts, yTexts,
                        QStringLiteral("Error: the number of x values = %1 is different that the number of y values = %2"),
                        itemName)) {
        return;
    }
    ChartValues values;
    QString problem;
    if (!readChartNumbers(xTexts, yTexts, item, &values, &problem)) {
        refuseChart(itemName, problem);
        return;
    }
    const QString axisFault = outOfReachAxis(values);
    if (!axisFault.isEmpty()) {
        refuseChart(itemName, axisFault);
        return;
    }
    holdPointsOnAxes(&values);
    // Of the points in one pixel column only the way in, the lowest, the
    // highest and the way out show: the page draws these of its own plot's
    // columns, at most what the widest plot would.
    const AxisRange xAxis = drawnAxis(values.xHeld, false);
    const int count = values.x.size();
    const bool reduced = lineColumnPoints(values.x, values.y, xAxis, chartWidth).size() < count;
    const QVector<int> kept =
        count > wholeSeriesPoints ? lineColumnPoints(values.x, values.y, xAxis, finePlotColumns) : QVector<int>();
    if (!chargePageDrawing(itemName, lineCost(quint64(kept.isEmpty() ? count : kept.size())) + longSeriesRead(count))) {
        return;
    }
    pageHasCharts = true;
    noteAndKeep(&values, kept, reduced, itemName,
                QStringLiteral("of each run of them in one pixel column of its plot the first, last, lowest and highest"
                               " are drawn, which show the same line"),
                QStringLiteral("the line is"));
    fitPointsToAxes(&values, true);
    const QString series = dojoInterface.writeSeries(QStringLiteral("data"), values.x, values.y);
    const QStringList titles = drawnTexts({childText(item, OutputTags::xLabel), childText(item, OutputTags::yLabel)},
                                          drawnTitleLength, QStringLiteral("axis titles"), itemName);
    const QString xOptions =
        dojoInterface.writeXAxisOptions(titles.first(), values.xHeld.minimum, values.xHeld.maximum);
    const QString yOptions =
        dojoInterface.writeYAxisOptions(titles.last(), values.yHeld.minimum, values.yHeld.maximum);
    const QString id = newElementId();
    appendDrawing(dojoInterface.writeLineChart(series, xOptions, yOptions, id, heldEndsNote(values)), id, itemName);
    appendDivision(id, chartStyle());
}

void ReportPage::appendLinearRegressionChart(const QDomElement& item)
{
    appendCaption(item);
    const int listed = pointCount(item, OutputTags::yData);
    if (!roomForDrawing(QStringLiteral("linear regression chart"),
                        regressionCost(wholeSeriesLength(listed)) + longSeriesRead(listed))) {
        return;
    }
    const QStringList xTexts = pointEntries(splitList(item, OutputTags::xData));
    const QStringList yTexts = pointEntries(splitList(item, OutputTags::yData));
    const QString itemName = QStringLiteral("linear regression chart");
    if (!listSizesMatch(xTexts, yTexts,
                        QStringLiteral("Error: the number of x values = %1 is different that the number of y values = %2"),
                        itemName)) {
        return;
    }
    double intercept = 0.0;
    double slope = 0.0;
    QString problem = lineRealRefusal(item, OutputTags::intercept, &intercept);
    const QString slopeProblem = lineRealRefusal(item, OutputTags::slope, &slope);
    if (problem.isEmpty()) problem = slopeProblem;
    ChartValues values;
    QString pointProblem;
    const bool numbersOk = problem.isEmpty() && readChartNumbers(xTexts, yTexts, item, &values, &pointProblem);
    if (problem.isEmpty()) problem = pointProblem;
    const double regressionStart = slope * values.xMinimum + intercept;
    const double regressionEnd = slope * values.xMaximum + intercept;
    if (!numbersOk) {
        refuseChart(itemName, problem);
        return;
    }
    if (!std::isfinite(regressionStart) || !std::isfinite(regressionEnd)) {
        refuseChart(itemName, QStringLiteral("its regression line, Slope times x plus Intercept, goes beyond the reals"
                                             " between the ends of its x axis"));
        return;
    }
    const QString axisFault = outOfReachAxis(values);
    if (!axisFault.isEmpty()) {
        refuseChart(itemName, axisFault);
        return;
    }
    holdPointsOnAxes(&values, {regressionStart, regressionEnd});
    // Markers on one pixel draw alike: the page draws one on each pixel of
    // its own plot, at most what the largest plot would; the identity and
    // regression lines are two points each.
    const AxisRange xAxis = drawnAxis(values.xHeld, false);
    const AxisRange yAxis = drawnAxis(values.yHeld, true);
    const int count = values.x.size();
    const bool reduced = scatterPixelPoints(values.x, values.y, xAxis, yAxis, chartWidth, chartHeight).size() < count;
    const QVector<int> kept = count > wholeSeriesPoints
        ? scatterPixelPoints(values.x, values.y, xAxis, yAxis, fineMarkerColumns, fineMarkerRows)
        : QVector<int>();
    if (!chargePageDrawing(itemName,
                           regressionCost(quint64(kept.isEmpty() ? count : kept.size())) + longSeriesRead(count))) {
        return;
    }
    pageHasCharts = true;
    noteAndKeep(&values, kept, reduced, itemName,
                QStringLiteral("markers on one pixel of its plot draw alike, so one is drawn on each pixel they fall on"),
                QString());
    ChartValues identity = values;
    identity.x = QStringList{formatReal(values.xMinimum), formatReal(values.xMaximum)};
    identity.y = QStringList{formatReal(values.yMinimum), formatReal(values.yMaximum)};
    ChartValues regression = values;
    regression.x = identity.x;
    regression.y = QStringList{formatReal(regressionStart), formatReal(regressionEnd)};
    fitPointsToAxes(&values, false);
    for (ChartValues* series : {&identity, &regression}) fitPointsToAxes(series, true);
    const QString identitySeries = dojoInterface.writeSeries(QStringLiteral("identity"), identity.x, identity.y);
    const QString data = dojoInterface.writeSeries(QStringLiteral("data"), values.x, values.y);
    const QString regressionSeries =
        dojoInterface.writeSeries(QStringLiteral("regression"), regression.x, regression.y);
    const QString labels = dojoInterface.writeLabels(xTexts);
    const QStringList titles = drawnTexts({childText(item, OutputTags::xLabel), childText(item, OutputTags::yLabel)},
                                          drawnTitleLength, QStringLiteral("axis titles"), itemName);
    const QString xOptions =
        dojoInterface.writeXAxisOptions(titles.first(), values.xHeld.minimum, values.xHeld.maximum);
    const QString yOptions =
        dojoInterface.writeYAxisOptions(titles.last(), values.yHeld.minimum, values.yHeld.maximum);
    const QString id = newElementId();
    appendDrawing(dojoInterface.writeLinearRegressionChart(labels, identitySeries, data, regressionSeries, xOptions,
                                                           yOptions, id, heldEndsNote(values)),
                  id, itemName);
    appendDivision(id, chartStyle());
}

void ReportPage::appendNeuralNetworkGraph(const QDomElement& item)
{
    appendCaption(item);
    if (!roomForDrawing(QStringLiteral("neural network graph"), networkCost(0, 0))) return;
    const QString learningTask = childText(item, OutputTags::learningTask);
    const QStringList inputsName = splitList(item, OutputTags::inputsName);
    const QStringList architectureTexts = splitList(item, OutputTags::architecture);
    const QStringList outputsName = splitList(item, OutputTags::outputsName);
    const QString itemName = QStringLiteral("neural network graph");

    QStringList architecture;
    if (!readArchitecture(architectureTexts, &architecture)) {
        appendItemError(QStringLiteral("Error: the architecture must be at least three whole numbers: ")
                            + quotedInLine(architectureTexts.join(separator)),
                        itemName);
        return;
    }
    // What costs time and memory is the number of shapes drawn, not the width
    // of one layer.
    const bool probabilistic = learningTask == QLatin1String("PatternRecognition");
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
        refuseOverLimit(itemName, QString::number(limit.count) + QLatin1Char(' ') + limit.what, limit.maximum,
                        limit.where);
        return;
    }
    // One unreadable item must not end the page, nor the viewer.
    try {
        dojoInterface.checkNetworkLearningTask(learningTask);
    } catch (const std::logic_error& error) {
        appendItemError(QString::fromStdString(error.what()), itemName);
        return;
    }
    // Its shapes and lines stay in memory until the page goes, and are
    // printed with it.
    if (!chargePageDrawing(itemName, networkCost(countNetworkElements(architecture),
                                                 countNetworkConnections(architecture, probabilistic)))) {
        return;
    }
    const QString id = newElementId();
    const QString script = dojoInterface.writeNeuralNetworkGraph(
        learningTask, drawnTexts(inputsName, drawnLabelLength, QStringLiteral("input names"), itemName), architecture,
        drawnTexts(outputsName, drawnLabelLength, QStringLiteral("output names"), itemName), id);
    appendDrawing(script, id, itemName);
    appendDivision(id, QStringLiteral("border:0px solid #ccc;"));
}

void ReportPage::appendTable(const QDomElement& item)
{
    appendCaption(item);
    QString dataText = childText(item, OutputTags::data);
    const unsigned separatorCount = static_cast<unsigned>(dataText.count(separator));
    QStringList rowsName = splitTableList(childText(item, OutputTags::rowsName));
    if (stopped()) return;
    const QStringList columnsName = splitList(item, OutputTags::columnsName);
    const unsigned expectedCount = static_cast<unsigned>(rowsName.size())
        * static_cast<unsigned>(columnsName.size() - 1);
    if (separatorCount != expectedCount) {
        appendItemError(QStringLiteral("Error: the number of table elements = ") + QString::number(expectedCount)
                            + QStringLiteral(" is different that the number of separators = ")
                            + QString::number(separatorCount),
                        QStringLiteral("table"));
        return;
    }
    // The separator count alone lets a long first row stand over many empty or
    // short lines, and the grid data would pad each of them to its width.
    QVector<QStringList> rows = dojoInterface.readTableData(dataText, stopRequested);
    const bool dataEndsALine = dataText.endsWith(QLatin1Char('\n'));
    // Without trimmed(), which would copy the whole text.
    const bool dataBlank = std::all_of(dataText.cbegin(), dataText.cend(), [](QChar c) { return c.isSpace(); });
    // The rows hold the text now: a long table's text is let go at once.
    dataText.clear();
    // A long table takes seconds to build: a stop is heard between its steps.
    if (stopped()) return;
    // In a one-column table a final line break ends an empty last cell, as a
    // line break between two rows ends an empty one. Data of line breaks only
    // reads as empty (the parser drops such text): every cell is empty. Only
    // a table with no row names at all keeps no rows.
    if (columnsName.size() == 1 && rowsName != QStringList(QString())) {
        if (dataBlank) {
            rows.fill(QStringList(QString()), rowsName.size());
        } else if (rows.size() + 1 == rowsName.size() && dataEndsALine) {
            rows.append(QStringList(QString()));
        }
    }
    // An empty RowsName may also name no rows, as an empty Data holds none.
    const auto namedRowCount = [&rowsName](const QVector<QStringList>& read) {
        return read.isEmpty() && rowsName == QStringList(QString()) ? 0 : rowsName.size();
    };
    if (rows.size() != namedRowCount(rows)) {
        // An empty line is an empty cell when every line is a row; otherwise,
        // as in any table of more columns, it holds no row.
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [](const QStringList& row) { return row.size() == 1 && row.first().isEmpty(); }),
                   rows.end());
    }
    const int namedRows = namedRowCount(rows);
    if (rows.size() != namedRows) {
        appendItemError(QStringLiteral("Error: the number of table rows = ") + QString::number(rows.size())
                            + QStringLiteral(" is different from the number of row names = ")
                            + QString::number(namedRows),
                        QStringLiteral("table"));
        return;
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).size() == columnsName.size()) continue;
        appendItemError(QStringLiteral("Error: row ") + QString::number(i + 1) + QStringLiteral(" of the table has ")
                            + QString::number(rows.at(i).size()) + QStringLiteral(" cells for ")
                            + QString::number(columnsName.size()) + QStringLiteral(" columns"),
                        QStringLiteral("table"));
        return;
    }
    // The last table of a page that ends with it shows the rows the page holds.
    const int rowCount = rows.size();
    const bool rowsCut = tableRowsShown >= 0 && tableRowsShown < rowCount;
    if (rowsCut) {
        rows.resize(tableRowsShown);
        rowsName = rowsName.mid(0, tableRowsShown);
    }
    const QString label = itemLabel(item);
    const auto rowHeadingsWidth = unsigned(headingsWidth(item, OutputTags::rowHeadingsWidth, 0, 1, label));
    const auto columnHeadingsWidth = unsigned(
        headingsWidth(item, OutputTags::columnHeadingsWidth, rowHeadingsWidth, quint64(columnsName.size()), label));
    const QString alignment = childText(item, OutputTags::alignment);
    if (stopped()) return;
    int cutCells = 0;
    int cellCount = 0;
    for (QStringList& row : rows) {
        if (stopped()) return;
        cutCells += cutTexts(&row, shownTextLength);
        cellCount += row.size();
    }
    reportCutTexts(cutCells, cellCount, shownTextLength, QStringLiteral("shown"), QStringLiteral("cells"), label);
    const QStringList shownRowsName = shownTexts(rowsName, QStringLiteral("row names"), label);
    const QStringList shownColumnsName = shownTexts(columnsName, QStringLiteral("column names"), label);
    if (stopped()) return;
    // A grid lays out all its columns in one step: a wide table is shown as
    // grids of gridColumnsPerStep columns, each a step of its own.
    const int columnCount = columnsName.size();
    const int grids = (columnCount + gridColumnsPerStep - 1) / gridColumnsPerStep;
    if (grids > 1) {
        writeLogMessage(QStringLiteral("Warning: the ") + label + QStringLiteral(" has ") + QString::number(columnCount)
                        + QStringLiteral(" columns; it is shown as ") + QString::number(grids)
                        + QStringLiteral(" grids of at most ") + QString::number(gridColumnsPerStep)
                        + QStringLiteral(" columns, one below the other."));
    }
    QString tableId;
    for (int grid = 0; grid < grids; ++grid) {
        if (stopped()) return;
        const int first = grid * gridColumnsPerStep;
        QVector<QStringList> gridRows;
        if (grids == 1) {
            gridRows.swap(rows);
        } else {
            gridRows.reserve(rows.size());
            for (const QStringList& row : qAsConst(rows)) gridRows << row.mid(first, gridColumnsPerStep);
        }
        const QString id = newElementId();
        if (tableId.isEmpty()) tableId = id;
        QString data = dojoInterface.writeTableData(gridRows, shownRowsName, false, stopRequested);
        if (stopped()) return;
        // The rows the page reads as it loads are one step's worth in all: past
        // that, a table reads all its rows in steps of the page's drawing.
        if (!data.contains(QLatin1String("\ndata.rest = ["))) {
            rowsReadAtLoad += quint64(data.size());
            if (rowsReadAtLoad > quint64(tableCharactersPerStep) && !gridRows.isEmpty())
                data = dojoInterface.writeTableData(gridRows, shownRowsName, true, stopRequested);
            if (stopped()) return;
        }
        // A long table's rows are let go as soon as their script holds them.
        gridRows.clear();
        for (const QString& piece : dojoInterface.takeTableRowPieces(&data, id)) {
            appendScript(piece);
            rowScripts << headElement().lastChildElement();
        }
        tableGrids << dojoInterface.writeTableEntry(
            data,
            dojoInterface.writeTableStructure(shownColumnsName.mid(first, gridColumnsPerStep), alignment,
                                               rowHeadingsWidth, columnHeadingsWidth),
            id, tableId);
        data.clear();
        appendDivision(id, QString());
    }
    rows.clear();
    if (!rowsCut) return;
    const QString why = QStringLiteral(" rows: with the rest the page's texts, titles and tables would take more than the ")
        + pageBudgetText() + QStringLiteral(" that the viewer gives a page.");
    writeLogMessage(QStringLiteral("Error: the ") + label + QStringLiteral(" shows its first ")
                    + QString::number(tableRowsShown) + QStringLiteral(" of ") + QString::number(rowCount) + why);
    appendErrorMessage(QStringLiteral("The table shows its first ") + QString::number(tableRowsShown)
                       + QStringLiteral(" of ") + QString::number(rowCount) + why);
}
