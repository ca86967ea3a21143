#include "TableItem.h"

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

namespace {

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

} // namespace

void TableItem::append(const QDomElement& item)
{
    page->appendCaption(item);
    QString dataText = childText(item, OutputTags::data);
    const unsigned separatorCount = static_cast<unsigned>(dataText.count(page->separator));
    QStringList rowsName = page->splitTableList(childText(item, OutputTags::rowsName));
    if (page->stopped()) return;
    const QStringList columnsName = page->splitList(item, OutputTags::columnsName);
    const unsigned expectedCount = static_cast<unsigned>(rowsName.size())
        * static_cast<unsigned>(columnsName.size() - 1);
    if (separatorCount != expectedCount) {
        page->appendItemError(QStringLiteral("Error: the number of table elements = ") + QString::number(expectedCount)
                            + QStringLiteral(" is different that the number of separators = ")
                            + QString::number(separatorCount),
                              QStringLiteral("table"));
        return;
    }
    // The separator count alone lets a long first row stand over many empty or
    // short lines, and the grid data would pad each of them to its width.
    QVector<QStringList> rows = readTableData(dataText, page->stopRequested);
    const bool dataEndsALine = dataText.endsWith(QLatin1Char('\n'));
    // Without trimmed(), which would copy the whole text.
    const bool dataBlank = std::all_of(dataText.cbegin(), dataText.cend(), [](QChar c) { return c.isSpace(); });
    // The rows hold the text now: a long table's text is let go at once.
    dataText.clear();
    // A long table takes seconds to build: a stop is heard between its steps.
    if (page->stopped()) return;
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
        page->appendItemError(QStringLiteral("Error: the number of table rows = ") + QString::number(rows.size())
                            + QStringLiteral(" is different from the number of row names = ")
                            + QString::number(namedRows),
                              QStringLiteral("table"));
        return;
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).size() == columnsName.size()) continue;
        page->appendItemError(QStringLiteral("Error: row ") + QString::number(i + 1) + QStringLiteral(" of the table has ")
                            + QString::number(rows.at(i).size()) + QStringLiteral(" cells for ")
                            + QString::number(columnsName.size()) + QStringLiteral(" columns"),
                              QStringLiteral("table"));
        return;
    }
    // The last table of a page that ends with it shows the rows the page holds.
    const int rowCount = rows.size();
    const bool rowsCut = page->tableRowsShown >= 0 && page->tableRowsShown < rowCount;
    if (rowsCut) {
        rows.resize(page->tableRowsShown);
        rowsName = rowsName.mid(0, page->tableRowsShown);
    }
    const QString label = itemLabel(item);
    const auto rowHeadingsWidth = unsigned(headingsWidth(item, OutputTags::rowHeadingsWidth, 0, 1, label));
    const auto columnHeadingsWidth = unsigned(
        headingsWidth(item, OutputTags::columnHeadingsWidth, rowHeadingsWidth, quint64(columnsName.size()), label));
    const QString alignment = childText(item, OutputTags::alignment);
    if (page->stopped()) return;
    int cutCells = 0;
    int cellCount = 0;
    for (QStringList& row : rows) {
        if (page->stopped()) return;
        cutCells += cutTexts(&row, shownTextLength);
        cellCount += row.size();
    }
    reportCutTexts(cutCells, cellCount, shownTextLength, QStringLiteral("shown"), QStringLiteral("cells"), label);
    const QStringList shownRowsName = shownTexts(rowsName, QStringLiteral("row names"), label);
    const QStringList shownColumnsName = shownTexts(columnsName, QStringLiteral("column names"), label);
    if (page->stopped()) return;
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
        if (page->stopped()) return;
        const int first = grid * gridColumnsPerStep;
        QVector<QStringList> gridRows;
        if (grids == 1) {
            gridRows.swap(rows);
        } else {
            gridRows.reserve(rows.size());
            for (const QStringList& row : qAsConst(rows)) gridRows << row.mid(first, gridColumnsPerStep);
        }
        const QString id = page->newElementId();
        if (tableId.isEmpty()) tableId = id;
        QString data = writeTableData(gridRows, shownRowsName, false, page->stopRequested);
        if (page->stopped()) return;
        // The rows the page reads as it loads are one step's worth in all: past
        // that, a table reads all its rows in steps of the page's drawing.
        if (!data.contains(QLatin1String("\ndata.rest = ["))) {
            page->rowsReadAtLoad += quint64(data.size());
            if (page->rowsReadAtLoad > quint64(tableCharactersPerStep) && !gridRows.isEmpty())
                data = writeTableData(gridRows, shownRowsName, true, page->stopRequested);
            if (page->stopped()) return;
        }
        const int rowsShown = std::min(int(gridRows.size()), gridRowsShown);
        // A long table's rows are let go as soon as their script holds them.
        gridRows.clear();
        for (const QString& piece : takeTableRowPieces(&data, id)) {
            page->appendScript(piece);
            page->rowScripts << page->headElement().lastChildElement();
        }
        page->tableGrids << writeTableEntry(
            data,
            writeTableStructure(shownColumnsName.mid(first, gridColumnsPerStep), alignment,
                                               rowHeadingsWidth, columnHeadingsWidth),
            id, tableId);
        data.clear();
        // The grid's box, in which writeTables makes it, comes with the page:
        // empty, and past the grids made at load holding about the room the
        // grid will take. Set by the page's script, the boxes of thousands of
        // tables would be laid out again in one step.
        const bool waits = page->tableGrids.size() > gridsMadeAtOnce;
        page->appendDivision(id, QStringLiteral("overflow:hidden;width:0px;height:0px")
                                     + (waits ? QStringLiteral(";min-height:") + QString::number(32 + 24 * rowsShown)
                                                    + QStringLiteral("px")
                                              : QString()));
        QDomElement center = page->lastSubsection().lastChildElement(QStringLiteral("center"));
        QDomElement box = center.firstChildElement();
        box.setAttribute(QStringLiteral("data-grid-box"), QString());
        if (waits) box.setAttribute(QStringLiteral("data-grid-pending"), QString());
        // Each grid of a wide table says which columns it shows, below its
        // box, on screen and on paper: past its first grid the columns' names
        // alone tell where a grid stands in the table.
        if (grids > 1) {
            const int shown = std::min(gridColumnsPerStep, columnCount - first);
            QDomElement note = center.ownerDocument().createElement(QStringLiteral("div"));
            note.setAttribute(QStringLiteral("class"), QStringLiteral("kyvernTableNote"));
            note.appendChild(center.ownerDocument().createTextNode(
                QStringLiteral("Columns ") + QString::number(first + 1) + QStringLiteral(" to ")
                + QString::number(first + shown) + QStringLiteral(" of ") + QString::number(columnCount)
                + QStringLiteral(": the table is shown as ") + QString::number(grids)
                + QStringLiteral(" tables of at most ") + QString::number(gridColumnsPerStep)
                + QStringLiteral(" columns, one below the other.")));
            center.appendChild(note);
        }
    }
    rows.clear();
    if (!rowsCut) return;
    const QString why = QStringLiteral(" rows: with the rest the page's texts, titles and tables would take more than the ")
        + pageBudgetText() + QStringLiteral(" that the viewer gives a page.");
    writeLogMessage(QStringLiteral("Error: the ") + label + QStringLiteral(" shows its first ")
                    + QString::number(page->tableRowsShown) + QStringLiteral(" of ") + QString::number(rowCount) + why);
    page->appendErrorMessage(QStringLiteral("The table shows its first ") + QString::number(page->tableRowsShown)
                             + QStringLiteral(" of ") + QString::number(rowCount) + why);
}

QVector<QStringList> TableItem::readTableData(const QString& text, const std::function<bool()>& stop) const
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
        rows.append(text.mid(start, end - start).simplified().split(dojo.getSeparator()));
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
QString TableItem::writeTableData(const QVector<QStringList>& rows, const QStringList& rowsName,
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

QStringList TableItem::takeTableRowPieces(QString* data, const QString& id) const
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

QString TableItem::writeTableStructure(const QStringList& columnsName, const QString& alignment,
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

QString TableItem::writeTable(const QString& data, const QString& structure, const QString& id) const
{
    return gridRequire + tableRowsReading + data
        + QStringLiteral("readAll(data);\nstore = new ObjectStore({objectStore:new Memory({data:data})});\n")
        + structure + gridMaking(quoted(id)) + QStringLiteral("}\n);\n");
}

QString TableItem::writeTableEntry(const QString& data, const QString& structure, const QString& id,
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
// kyvernTables for the printer, which does not need the grids.
// The script engine takes a table's entry (its rows read at load, its
// columns) in a fraction of a millisecond, but thousands of them held the
// window for seconds: the program holds those of the grids made at load and
// as many more as fit a step, and the others come in scripts of their own,
// tablesPerStep entries or tableEntryCharactersPerStep characters a script,
// each taken in by a step of the page's drawing, in order, with the boxes of
// its grids. Like every script of the page, they hold no '<', '>' or '&'.
QStringList TableItem::writeTables(const QStringList& entries) const
{
    // The entries of each script: the first holds those of the grids made at load.
    QVector<QStringList> chunks;
    qsizetype characters = 0;
    for (int k = 0; k < entries.size(); ++k) {
        const qsizetype size = entries.at(k).size();
        const bool made = chunks.size() == 1 && k < gridsMadeAtOnce;
        if (chunks.isEmpty()
            || (!made && (chunks.last().size() >= tablesPerStep || characters + size > tableEntryCharactersPerStep))) {
            chunks.append(QStringList());
            characters = 0;
        }
        chunks.last() << entries.at(k);
        characters += size;
    }
    QStringList scripts;
    for (int chunk = 1; chunk < chunks.size(); ++chunk) {
        scripts << QStringLiteral("\n(window.kyvernTableEntries = window.kyvernTableEntries || []).push(function(){\n"
                                  "return [\n")
                + chunks.at(chunk).join(QStringLiteral(",\n")) + QStringLiteral("\n];\n});\n");
    }
    const QStringList first = chunks.value(0);
    QString text = gridRequire + QStringLiteral("var tables = [\n");
    qsizetype length = text.size();
    for (const QString& entry : first) length += entry.size() + 2;
    text.reserve(length + 4096);
    for (int k = 0; k < first.size(); ++k) {
        if (k > 0) text += QStringLiteral(",\n");
        text += first.at(k);
    }
    text += QStringLiteral("\n];\nwindow.kyvernTables = tables;\n") + tableRowsReading
        + QStringLiteral(
            // A page being replaced makes no more grids.
            "var halted = function(){ return window.kyvernDrawingHalted ? true : false; };\n"
            // A grid not made yet reads its rows a piece at a time, then is made.
            "var fill = function(table){\n"
            "if(halted()){ return; }\n"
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
            "var resize = function(node, size){\n"
            "node.style.width = size.width;\n"
            "node.style.height = size.height;\n"
            "node.style.minHeight = '';\n"
            "};\n"
            // The printer reads every row, of a grid not made yet as well.
            "var prepare = function(table){\n"
            "table.readAll = function(){ readAll(table.data); };\n"
            "var shape = table.item + ' ' + table.structure.length;\n"
            "(shapes[shape] = shapes[shape] || {size: null, tables: []}).tables.push(table);\n"
            "table.shape = shapes[shape];\n"
            "var node = document.getElementById(table.id);\n"
            "if(!node){ return null; }\n"
            "if(table.shape.size){ resize(node, table.shape.size); }\n"
            "return node;\n"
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
            // The others wait, each box holding about the room its grid will
            // take from the start; they are listed a step of the page's
            // drawing for the rest of the program's entries, and one for
            // each script of later entries, which that step takes in.
            "var pending = [];\n"
            "var later = window.kyvernTableEntries || [];\n"
            "window.kyvernTableEntries = null;\n"
            "var preparePending = function(chunk){\n"
            "require(['dojo/domReady!'], function(){\n"
            "if(halted()){ return; }\n"
            "var from = ")
        + QString::number(gridsMadeAtOnce)
        + QStringLiteral(
            ";\n"
            "if(chunk){ from = tables.length; tables.push.apply(tables, later[chunk - 1]()); later[chunk - 1] = null; }\n"
            "tables.slice(from).forEach(function(table){\n"
            "if(prepare(table)){ pending.push(table); }\n"
            "});\n"
            "if(chunk == later.length){ startInSight(); }\n"
            "});\n"
            "};\n"
            // The grids in sight, or within a window's height above it or two
            // below, when the page looks are made one a step: each grid made
            // lays the page out again, and may move the others out of reach.
            // Then the page looks again. The waiting ones stand in the page's
            // order, one below the other, so those in reach are found by
            // halving their list, whatever its length: no step looks at them all.
            "var outOfReach = function(table, reach){\n"
            "var node = document.getElementById(table.id);\n"
            "if(!node){ return -1; }\n"
            "var box = node.getBoundingClientRect();\n"
            "if(Math.max(-reach - box.bottom, 0)){ return -1; }\n"
            "return Math.max(box.top - 2*reach, 0) ? 1 : 0;\n"
            "};\n"
            // The first waiting grid at or past the place: -1 above, 0 in reach, 1 below.
            "var firstAt = function(place, reach){\n"
            "var low = 0, high = pending.length;\n"
            "while(low != high){\n"
            "var middle = Math.floor((low + high) / 2);\n"
            "if(Math.max(place - outOfReach(pending[middle], reach), 0)){ low = middle + 1; } else { high = middle; }\n"
            "}\n"
            "return low;\n"
            "};\n"
            "var inReach = [];\n"
            "var stepping = false;\n"
            "var makeNext = function(){\n"
            "if(halted()){ stepping = false; return; }\n"
            "var table = inReach.shift();\n"
            "var node = document.getElementById(table.id);\n"
            "if(node){ node.removeAttribute('data-grid-pending'); }\n"
            "fill(table);\n"
            "setTimeout(inReach.length ? makeNext : makeInSight, 0);\n"
            "};\n"
            "var makeInSight = function(){\n"
            "stepping = false;\n"
            "if(halted() ? true : !pending.length){ return; }\n"
            "var reach = window.innerHeight;\n"
            "var first = firstAt(0, reach);\n"
            "inReach = pending.splice(first, firstAt(1, reach) - first);\n"
            "if(!pending.length){ window.removeEventListener('scroll', onMove); window.removeEventListener('resize', onMove); }\n"
            "if(!inReach.length){ return; }\n"
            "stepping = true;\n"
            "makeNext();\n"
            "};\n"
            "var waiting = false;\n"
            "var onMove = function(){\n"
            "if(waiting ? true : stepping){ return; }\n"
            "waiting = true;\n"
            "setTimeout(function(){ waiting = false; if(!stepping){ makeInSight(); } }, 20);\n"
            "};\n"
            "var startInSight = function(){\n"
            "if(!pending.length){ return; }\n"
            "window.addEventListener('scroll', onMove);\n"
            "window.addEventListener('resize', onMove);\n"
            "makeInSight();\n"
            "};\n"
            // The boxes are prepared before the first grids are made, as
            // the page around those grids is laid out.
            "for(var chunk = Math.max(tables.length - ")
        + QString::number(gridsMadeAtOnce)
        + QStringLiteral(
            ", 0) ? 0 : 1; chunk != later.length + 1; chunk++){ preparePending(chunk); }\n"
            "tables.slice(0, ")
        + QString::number(gridsMadeAtOnce)
        + QStringLiteral(
            ").forEach(function(table){\n"
            "prepare(table);\n"
            // A step for each piece of its rows that waits, the last with the grid.
            "var pieces = table.data.rest ? table.data.rest.length : 0;\n"
            "for(var k = 1; k != Math.max(pieces, 1); k++){\n"
            "if(window.kyvernNextStep){ kyvernNextStep(table.id, 'table', table.item); }\n"
            "require(['dojo/domReady!'], function(){ readMore(table.data); });\n"
            "}\n"
            "if(window.kyvernNextStep){ kyvernNextStep(table.id, 'table', table.item); }\n"
            "require(['dojo/domReady!'], function(){ readAll(table.data); makeGrid(table); });\n"
            "});\n"
            "}\n);\n");
    scripts << text;
    return scripts;
}
