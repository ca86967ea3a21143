/*
 * Builds the viewer's HTML report page as a DOM from the designer's output document, and writes it
 * out as text plus pieces for the web view to add later. build resets the page with startPage,
 * then appendDocument adds the title, an optional description and a numbered section per task with
 * a subsection per item. It hands each item to its item class, which calls back into the append,
 * refuse and charge methods here. Before any item is added, startingBudget costs the texts, titles
 * and tables in page order and sets where the page ends. build then adds the edit-box, table and
 * chart-fitting scripts, and writePage serializes the page, moving long body parts and scripts out
 * into PagePieces for takePagePieces. A stop callback is polled throughout; a stopped build
 * returns an empty string and drops what it built.
 */
#include "ReportPage.h"

#include "BarsChartItem.h"
#include "ChartAxis.h"
#include "ChartReduction.h"
#include "ChartValueText.h"
#include "DojoInterface.h"
#include "HistogramChartItem.h"
#include "LineChartItem.h"
#include "NetworkDrawingItem.h"
#include "OutputTags.h"
#include "PageItems.h"
#include "PieChartItem.h"
#include "RegressionChartItem.h"
#include "ScriptText.h"
#include "TableItem.h"
#include "TextItem.h"
#include "ViewerLog.h"
#include "XmlText.h"

#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace PageItems;

// The title, sections and subsections take h1, h2 and h3 headings, and separator splits every
// listed value.
ReportPage::ReportPage(const DojoInterface& dojoInterface, const QString& separator)
    : dojoInterface(dojoInterface)
    , separator(separator)
    , titleTag(QStringLiteral("h1"))
    , sectionTag(QStringLiteral("h2"))
    , subsectionTag(QStringLiteral("h3"))
{
}

// The task or item title, cut to shownTextLength as the index shows it.
QString ReportPage::indexTitle(const QDomElement& element)
{
    return drawnText(element.attribute(OutputTags::title), shownTextLength);
}

QString ReportPage::build(const QDomDocument& document, const QString& name, qint64 documentBytes,
                          const std::function<bool()>& stop)
{
    // These stay set for the append methods. startPage resets the rest of the page state, so the
    // same object can build again.
    outputDocument = document;
    outputName = name;
    readBytes = documentBytes;
    stopRequested = stop;
    startPage();
    // With no name, the page holds only the banner and no document content.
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
        // Each step takes at least one box, and stops taking them once it holds editBoxesPerStep
        // boxes or its weight reaches editBoxWeightPerStep. With weights 5, 5, 5 and a weight
        // limit of 8, the first step takes two boxes (weight 10) and the second takes the last
        // one.
        int last = first;
        quint64 weight = 0;
        while (last < inlineEditBoxIds.size() && last - first < editBoxesPerStep && weight < editBoxWeightPerStep) {
            weight += editBoxWeights.at(last++);
        }
        appendScript(dojoInterface.writeDrawingName(QString(), QStringLiteral("edit boxes"))
                     + dojoInterface.writeInlineEditBoxes(inlineEditBoxIds.mid(first, last - first)));
        first = last;
    }
    if (!tableGrids.isEmpty()) {
        // Written once from every grid collected during the build, then cleared.
        for (const QString& script : dojoInterface.writeTables(tableGrids)) appendScript(script);
        tableGrids.clear();
    }
    // One fitting script serves every chart on the page.
    if (pageHasCharts) appendScript(dojoInterface.writeChartFitting());
    // The page holds no share of a document the window has since let go.
    outputDocument = QDomDocument();
    // A stop heard before or during the write yields no text.
    const QString text = stopped() ? QString() : writePage();
    // rowScripts is only read by writePage, which has already put those scripts back into the
    // page.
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
    // Swapped out, so the page keeps no pieces and a second call returns none.
    QVector<PagePiece> taken;
    taken.swap(pagePieces);
    return taken;
}

namespace {

QString nodeText(const QDomNode& node)
{
    QString text;
    QTextStream stream(&text);
    // Serialized with the same indent of 1 that writePage passes to XmlText::writtenText, so sizes
    // are measured in the layout that is written.
    node.save(stream, 1);
    stream.flush();
    return text;
}

} // namespace

QString ReportPage::writePage()
{
    // Starts empty; it collects the row scripts below and is rebuilt from all pieces at the end.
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
    // Parent and next sibling are recorded before removal. A null next sibling means the node goes
    // back at the end of its parent.
    const auto takeOut = [&taken](QDomNode node) {
        QDomNode parent = node.parentNode();
        taken.append({node, parent, node.nextSibling()});
        parent.removeChild(node);
    };
    // Consecutive parts for one place go in one piece, of about
    // pagePieceCharacters.
    QVector<PagePiece> bodyPieces;
    // A new piece starts when the place changes or the text would pass pagePieceCharacters. With a
    // limit of 100, body texts of 60 and 30 share one piece, while 60 and 50 make two. A single
    // longer text still goes whole into one piece.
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
    // next is read first because child may be taken out of the body.
    for (QDomNode child = body.firstChild(); !child.isNull() && !stopped();) {
        const QDomNode next = child.nextSibling();
        const QString text = nodeText(child);
        // Children stay in the text while their total fits. After the first one that does not, cut
        // is set and every later child is moved out.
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
            // The first child is the section's heading, since appendSection adds it first. Before
            // the cut, the heading and as many following children as fit stay in the section in
            // the page's text; kept may pass the limit by the heading's size.
            if (!cut) {
                kept += nodeText(child.firstChild()).size();
                for (; !part.isNull(); part = part.nextSibling()) {
                    const int size = nodeText(part).size();
                    if (kept + size > pagePieceCharacters) break;
                    kept += size;
                }
            }
            QStringList parts;
            // The remaining children are taken out in order, each to become a "last" text.
            for (QDomNode rest = part; !rest.isNull() && !stopped();) {
                const QDomNode following = rest.nextSibling();
                parts << nodeText(rest);
                takeOut(rest);
                rest = following;
            }
            // Past the cut, the section itself, now holding only what was not taken, goes as a
            // body piece ahead of its parts.
            if (cut) {
                const QString shell = nodeText(child);
                takeOut(child);
                add(QStringLiteral("body"), shell);
            }
            for (const QString& partText : qAsConst(parts)) add(QStringLiteral("last"), partText);
            // After a long section, every later child of the body moves out.
            cut = true;
        }
        child = next;
    }
    // Each row script becomes a "script" piece of its own and leaves the text.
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
    // The scripts after the drawing queue are those appendScript added to the head. They stay in
    // the text until the first one that does not fit; from then on every later script becomes a
    // piece, so their order is kept.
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
    // Nodes are put back in reverse order, because a node's recorded next sibling may have been
    // taken out after it and must be back first. For parts A then B of one section, B goes back
    // first at the end of the section, then A before B.
    for (auto back = taken.crbegin(); back != taken.crend(); ++back) {
        QDomNode parent = back->parent;
        if (back->before.isNull()) {
            parent.appendChild(back->node);
        } else {
            parent.insertBefore(back->node, back->before);
        }
    }
    // Head scripts come first, then body parts, then the row scripts collected above.
    pagePieces = scriptPieces + bodyPieces + pagePieces;
    return text;
}

void ReportPage::startPage()
{
    // Clearing empties the old document before a new one replaces it. Counters, ids, collected
    // scripts and the budget all start again with the page.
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
    // The loader script takes its source and configuration from dojoInterface and gets an empty
    // text node.
    QDomElement loader = htmlDocument.createElement(QStringLiteral("script"));
    loader.setAttribute(QStringLiteral("src"), dojoInterface.writeDojoSource());
    loader.setAttribute(QStringLiteral("data-dojo-config"), dojoInterface.writeDojoConfig());
    head.appendChild(loader);
    loader.appendChild(htmlDocument.createTextNode(QString()));
    // The drawing queue is the head's last script at this point, and writePage treats every script
    // after it as an item's script.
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
    // A banner and three line breaks come before the title.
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
    // Null when the body has no section yet; lastSubsection is then null too.
    return bodyElement().lastChildElement(QStringLiteral("section"));
}

QDomElement ReportPage::lastSubsection() const
{
    return lastSection().lastChildElement(QStringLiteral("section"));
}

QDomElement ReportPage::paragraphParent() const
{
    const QDomElement subsection = lastSubsection();
    // Paragraphs go into the current subsection, or into the section itself before any subsection
    // exists, as for the project description.
    return subsection.isNull() ? lastSection() : subsection;
}

QString ReportPage::newElementId()
{
    // Ids are random; two equal ones on a page would draw two items into one
    // division, or fail the second caption box.
    QString id;
    // Ids are drawn again until one is unused on this page; startPage clears elementIds.
    do {
        id = generateRandomId();
    } while (elementIds.contains(id));
    elementIds.insert(id);
    return id;
}

namespace {


// A text as the page shows it: cut to shownTextLength.
quint64 shownLength(const QString& text)
{
    // Texts longer than shownTextLength count only up to that length.
    return quint64(std::min(text.size(), shownTextLength));
}

// A row of a table's data as its grid holds it: its cells, each cut to the
// shown length.
DrawingCost rowCost(const QStringRef& line)
{
    quint64 characters = 0;
    // Cells are separated by backslashes, and each is capped at shownTextLength: the line ab\cde
    // is two cells of 5 characters in all.
    const QVector<QStringRef> cells = line.split(QLatin1Char('\\'));
    for (const QStringRef& cell : cells) characters += quint64(std::min(cell.size(), shownTextLength));
    return tableRowCost(quint64(cells.size()), characters);
}

// The rows of a table's data that fit within what is left of a page.
int rowsWithin(const QString& data, const DrawingCost& left, const std::function<bool()>& stop)
{
    DrawingCost rows;
    int count = 0;
    // Row costs are added until either the milliseconds or the megabytes pass what is left, and
    // count is the number of rows before that one. A stop returns the rows counted so far.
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
    // The cost starts with reading the document itself.
    DrawingCost cost = documentCost(quint64(documentBytes));
    // The index holds every title, of the items past the page's end too.
    quint64 indexCharacters = 0;
    // Every task and item title is counted, since the index lists them all.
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
    // end->items stays negative until an item does not fit, which also ends this outer loop.
    for (QDomElement task = root.firstChildElement(OutputTags::task); !task.isNull() && end->items < 0 && !stopped();
         task = task.nextSiblingElement()) {
        // A task's heading is charged together with its first item only, and reset once that item
        // fits. If the first item does not fit, the page ends before the task's section, as
        // appendDocument also does.
        DrawingCost taskHeading = headingOf(task.attribute(OutputTags::title));
        for (QDomElement item = task.firstChildElement(); !item.isNull() && !stopped();
             item = item.nextSiblingElement(), ++index) {
            DrawingCost itemCost = taskHeading + headingOf(item.attribute(OutputTags::title));
            const QString name = item.tagName();
            QString tableData;
            // A text item's cost is its text; every other item's cost is its caption.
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
                // Columns number one more than the backslashes in the column names; 25 columns in
                // steps of 10 would make 3 grids.
                const quint64 grids = (columns + gridColumnsPerStep - 1) / gridColumnsPerStep;
                // Only the first gridsMadeAtOnce grids of the whole page are made at load, and
                // tables counts the grids so far. With a limit of 4, 3 grids before and 3 here, 1
                // grid is made at load.
                const quint64 madeAtLoad =
                    tables < quint64(gridsMadeAtOnce) ? std::min(grids, quint64(gridsMadeAtOnce) - tables) : 0;
                // Only the columns of the grids made at load are charged here.
                itemCost = itemCost + tableCost(0, madeAtLoad, std::min(columns, madeAtLoad * gridColumnsPerStep));
                tables += grids;
            }
            DrawingCost cells;
            for (const QStringRef& line : tableData.splitRef(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                if (stopped()) break;
                cells = cells + rowCost(line);
            }
            // The item is tried with its rows, and one that fails ends the page at this item.
            if (!PageBudget::withinPage(cost + itemCost + cells)) {
                // A table shows the rows that fit; any other item is left out whole.
                end->items = index;
                const DrawingCost held = cost + itemCost;
                const DrawingCost limits = PageBudget::pageLimits();
                const DrawingCost left{limits.milliseconds - held.milliseconds, limits.megabytes - held.megabytes};
                // When the item without its rows fits, the rows that fit in what is left are
                // counted; otherwise tableRows keeps its default.
                if (!tableData.isEmpty() && PageBudget::withinPage(held)) end->tableRows = rowsWithin(tableData, left, stop);
                break;
            }
            cost = cost + itemCost + cells;
            taskHeading = DrawingCost();
        }
    }
    *layout = layoutCost(headings, characters);
    // layout was set from every heading and shown character counted, including those of the item
    // that ended the page.
    return cost;
}

} // namespace

PageBudget ReportPage::startingBudget(const QDomDocument& document, qint64 documentBytes)
{
    // For callers that need only the budget.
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
    // The budget starts charged with the shown content and holds the layout cost, which
    // appendDrawing adds to each drawing step.
    budget.reset(shown, layout);
    return budget;
}

void ReportPage::appendDocument()
{
    appendTitle();
    const QDomElement root = outputDocument.firstChildElement(OutputTags::root);
    // Without the root element, the page holds just its title and this line.
    if (root.isNull()) {
        writeOutputLine(QStringLiteral("void MainWindow::parseOutput() \nError: kyvern designer output element is NULL."));
        return;
    }
    pageEnd = PageEnd();
    // Replaces the empty budget that startPage set, and sets the item at which the page ends.
    pageBudget = startingBudget(outputDocument, readBytes, &pageEnd, stopRequested);
    const QDomElement description = root.firstChildElement(OutputTags::description);
    if (!description.isNull()) appendDescription(description);
    int index = 0;
    int items = 0;
    // Every item is counted, so the page end can say how many are left out.
    for (QDomElement task = root.firstChildElement(OutputTags::task); !task.isNull(); task = task.nextSiblingElement()) {
        for (QDomElement item = task.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) ++items;
    }
    for (QDomElement task = root.firstChildElement(OutputTags::task); !task.isNull() && !stopped();
         task = task.nextSiblingElement()) {
        // The page ends at a task's start when the task's first item is the end and has no rows to
        // show, so no empty section is added.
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
            // A table that ends the page is shown with the rows that fit, and tableRowsShown is
            // set only while it is appended. It counts as shown: with 10 items and the end at item
            // 6 with rows, 3 items are reported as left.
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
    // Zero or fewer items left means the page holds everything, and no end is shown.
    if (itemsLeft <= 0) return;
    const QString why = QStringLiteral(" with them the page's texts, titles and tables would take more than the ") + pageBudgetText()
        + QStringLiteral(" that the viewer gives a page.");
    writeLogMessage(QStringLiteral("Error: the page ends before its last ") + QString::number(itemsLeft)
                    + QStringLiteral(" items:") + why);
    // Placed in the body itself, after the last section.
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
    // Sections are numbered from 1, and each one restarts the subsection count.
    ++sectionCount;
    subsectionCount = 0;
    QDomElement heading = htmlDocument.createElement(sectionTag);
    heading.setAttribute(QStringLiteral("id"), headingId(sectionCount));
    section.appendChild(heading);
    heading.appendChild(htmlDocument.createTextNode(QString::number(sectionCount) + QStringLiteral(". ") + title));
}

void ReportPage::appendItem(const QDomElement& item)
{
    // The subsection is added even for an unknown tag, which then gets only an output line.
    appendSubsection(shownTitle(item));
    const QString name = item.tagName();
    if (name == OutputTags::text) {
        // Each item class is built on the shared dojoInterface and this page, and appends itself
        // through the page's methods.
        TextItem(dojoInterface, this).appendText(item);
    } else if (name == OutputTags::preformattedText) {
        TextItem(dojoInterface, this).appendPreformattedText(item);
    } else if (name == OutputTags::table) {
        TableItem(dojoInterface, this).append(item);
    } else if (name == OutputTags::barsChart) {
        BarsChartItem(dojoInterface, this).append(item);
    } else if (name == OutputTags::pieChart) {
        PieChartItem(dojoInterface, this).append(item);
    } else if (name == OutputTags::histogramChart) {
        HistogramChartItem(dojoInterface, this).append(item);
    } else if (name == OutputTags::lineChart) {
        LineChartItem(dojoInterface, this).append(item);
    } else if (name == OutputTags::linearRegressionChart) {
        RegressionChartItem(dojoInterface, this).append(item);
    } else if (name == OutputTags::neuralNetworkGraph) {
        NetworkDrawingItem(dojoInterface, this).append(item);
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
    heading.setAttribute(QStringLiteral("id"), headingId(sectionCount, subsectionCount));
    subsection.appendChild(heading);
    heading.appendChild(htmlDocument.createTextNode(QString::number(sectionCount) + QLatin1Char('.')
                                                    + QString::number(subsectionCount) + QStringLiteral(". ") + title));
}


void ReportPage::appendScript(const QString& script)
{
    QDomElement element = htmlDocument.createElement(QStringLiteral("script"));
    // Added to the head after the drawing queue, where writePage finds the items' scripts.
    headElement().appendChild(element);
    element.appendChild(htmlDocument.createTextNode(script));
}

void ReportPage::addEditBox(const QString& id, const QString& text)
{
    // The weight is the newline count plus one per 100 characters plus one: 250 characters with 2
    // newlines weigh 2 + 2 + 1 = 5.
    inlineEditBoxIds << id;
    // A box lays out each line of its text, and its characters.
    editBoxWeights << quint64(text.count(QLatin1Char('\n'))) + quint64(text.size()) / 100 + 1;
}

void ReportPage::appendDrawing(const QString& script, const QString& id, const QString& itemName,
                               const DrawingCost& cost, const QString& itemId)
{
    // The step draws the item and lays the page out again.
    const double work = cost.milliseconds + pageBudget.layout().milliseconds;
    // The step's work is the item's own cost plus one layout of the whole page.
    appendScript(dojoInterface.writeDrawingName(id, itemName, itemId, work) + script);
}

void ReportPage::appendDivision(const QString& id, const QString& style)
{
    QDomElement center = htmlDocument.createElement(QStringLiteral("center"));
    QDomElement division = htmlDocument.createElement(QStringLiteral("div"));
    division.setAttribute(QStringLiteral("id"), id);
    if (!style.isEmpty()) division.setAttribute(QStringLiteral("style"), style);
    // Placed inside a center element in the current subsection.
    lastSubsection().appendChild(center);
    center.appendChild(division);
    division.appendChild(htmlDocument.createTextNode(QString()));
}

void ReportPage::appendParagraph(const QString& id, const QString& text)
{
    QDomElement paragraph = htmlDocument.createElement(QStringLiteral("p"));
    QDomElement division = htmlDocument.createElement(QStringLiteral("div"));
    division.setAttribute(QStringLiteral("id"), id);
    // Goes under paragraphParent, so a text before any subsection lands in the section.
    paragraphParent().appendChild(paragraph);
    paragraph.appendChild(division);
    division.appendChild(htmlDocument.createTextNode(text));
}

void ReportPage::appendPreformattedParagraph(const QString& id, const QString& text)
{
    QDomElement paragraph = htmlDocument.createElement(QStringLiteral("p"));
    QDomElement pre = htmlDocument.createElement(QStringLiteral("pre"));
    pre.setAttribute(QStringLiteral("id"), id);
    // Unlike appendParagraph, this always goes into the last subsection.
    lastSubsection().appendChild(paragraph);
    paragraph.appendChild(pre);
    pre.appendChild(htmlDocument.createTextNode(text));
}

void ReportPage::appendPieChartDivisions(const QString& chartId, const QString& legendId)
{
    // Chart and legend sit side by side in two 225-pixel cells of a CSS table, appended to the
    // current section rather than to a subsection.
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
    // With no parent given, the message goes where a paragraph would.
    if (parent.isNull()) parent = paragraphParent();
    parent.appendChild(image);
    parent.appendChild(paragraph);
    paragraph.appendChild(division);
    division.appendChild(htmlDocument.createTextNode(message));
}

// ---------------------------------------------------------------- item writers

QStringList ReportPage::splitList(const QDomElement& item, const QString& tag) const
{
    // Splits on separator with QString::split, so a blank text gives one empty entry.
    return childText(item, tag).split(separator);
}

QStringList ReportPage::splitTableList(const QString& text) const
{
    QStringList list;
    for (int start = 0;;) {
        // The stop is polled every 1024 entries, starting with the first, and a stop returns the
        // entries so far.
        if (list.size() % 1024 == 0 && stopped()) return list;
        const int at = text.indexOf(separator, start);
        // The text after the last separator is always the final entry: "a;b;" with separator ";"
        // gives "a", "b" and "".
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
    // The caption is cut to the shown length, and its id lets it become an edit box.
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
    // The message's %1 takes the first list's size and %2 the second's.
    appendItemError(logMessage.arg(QString::number(first.size()), QString::number(second.size())), itemName);
    return false;
}

bool ReportPage::readScriptNumbers(const QStringList& texts, const QString& what, QStringList* numbers,
                                   const QString& itemName)
{
    QString refusal;
    // On failure, the reason that readScriptEntries gives is shown as the chart's refusal.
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
    // A charge that fits is kept; one that does not is reported with the total the page would
    // reach with it.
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

// fits only weighs the cost. When it does not fit, chargePageDrawing is tried, and it reports the
// refusal if its charge fails.
bool ReportPage::roomForDrawing(const QString& itemName, const DrawingCost& least)
{
    // Counted only: the build may run while the page before is let go, and
    // what it held must not decide what this page shows.
    return pageBudget.fits(least) || chargePageDrawing(itemName, least);
}

int ReportPage::listLength(const QDomElement& item, const QString& tag) const
{
    // The count is the separators plus one, so an empty text counts as one entry.
    return childText(item, tag).count(separator) + 1;
}

int ReportPage::pointCount(const QDomElement& item, const QString& tag) const
{
    const QString text = childText(item, tag);
    // Blank text counts as no points, while "1;2;3" with separator ";" counts 3.
    return text.trimmed().isEmpty() ? 0 : text.count(separator) + 1;
}
