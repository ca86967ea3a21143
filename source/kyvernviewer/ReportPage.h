#ifndef REPORTPAGE_H
#define REPORTPAGE_H

#include "PageBudget.h"
#include "PageDrawing.h"

#include <QDomDocument>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class DojoInterface;

// The edit boxes made in one step of the page's drawing: at most so many, and
// at most so much text (a line, or a hundred characters, weighs one).
inline constexpr int editBoxesPerStep = 100;
inline constexpr quint64 editBoxWeightPerStep = 20000;
// The bars of one chart drawn in one step: each bar is a shape of its own,
// made, styled and laid out in the step, about 0.1 ms of the window's work
// on a quiet machine and several times that on a busy one; the first chart
// of a page costs more than the rest.
inline constexpr int barsPerStep = 1000;

// Characters of the page's body that the web view takes in one step: the
// page's first text holds that much of it, and the rest comes in pieces of
// about that size as the page draws (see PageDrawing::setPieces).
inline constexpr int pagePieceCharacters = 262144;

// Where a page ends when its texts, titles and tables would take more than a
// page may: the index of the first item, counted over the tasks, that it does
// not show whole (none when negative), and, when that item is a table, the
// rows of it that it shows.
struct PageEnd
{
    int items = -1;
    int tableRows = -1;
};

// The report page built from an output document: its skeleton, one numbered
// section per task with one numbered subsection per item (each item kind
// written by a class of its own: TextItem, TableItem, the chart items,
// NetworkDrawingItem, which reach the helpers here),
// and what the page's charts and drawings cost against its budget, counted
// from what the document holds.
class ReportPage
{
public:
    // The page's scripts come from the writer, which outlives the page; lists
    // of the document are split on the separator.
    ReportPage(const DojoInterface& dojoInterface, const QString& separator);

    // Builds the page anew: the skeleton only when name is empty, otherwise
    // the document's title, description and tasks. Returns the page's text.
    // The document was read from a file of the given size, which the page's
    // budget counts in. The build may run on another thread: asked between
    // items, stopRequested ends it early, with no page text. The text holds
    // the first pagePieceCharacters of the items' scripts and of the body;
    // the rest of them, and a long table's rows, wait in the page's pieces.
    QString build(const QDomDocument& outputDocument, const QString& outputName, qint64 documentBytes = 0,
                  const std::function<bool()>& stopRequested = {});

    // The whole page, as its file holds it.
    const QDomDocument& getHtmlDocument() const { return htmlDocument; }
    // What the last build left for the page to take in after its text.
    QVector<PagePiece> takePagePieces();
    // Ids of the captions and texts that the page makes into edit boxes.
    const QStringList& getInlineEditBoxIds() const { return inlineEditBoxIds; }
    // The budget of a page of the document, read from a file of the given
    // size, before its charts and drawings: the texts, titles and tables it
    // always shows take their share first.
    static PageBudget startingBudget(const QDomDocument& document, qint64 documentBytes);
    static PageBudget startingBudget(const QDomDocument& document, qint64 documentBytes, PageEnd* end,
                                     const std::function<bool()>& stopRequested = {});
    // What the page is estimated to cost to draw and hold.
    DrawingCost estimatedCost() const { return pageBudget.total(); }

    // A task's or an item's title as its heading and its index entry show it:
    // the two are cut alike, so that the entry still finds its heading.
    static QString indexTitle(const QDomElement& element);

private:
    // The item writers, one a kind, write into the page through its helpers.
    friend class BarsChartItem;
    friend class HistogramChartItem;
    friend class LineChartItem;
    friend class NetworkDrawingItem;
    friend class PieChartItem;
    friend class RegressionChartItem;
    friend class TableItem;
    friend class TextItem;

    // The page's skeleton: head, styles, loader and banner, no sections.
    void startPage();
    void appendDocument();
    void appendTitle();
    void appendDescription(const QDomElement& description);
    // The note where the page ends before the items left.
    void appendPageEnd(int itemsLeft);
    void appendSection(const QString& title);
    void appendItem(const QDomElement& item);
    void appendSubsection(const QString& title);
    void appendScript(const QString& script);
    // The page's text, and its pieces: what follows its body's first
    // characters, and the long tables' rows.
    QString writePage();
    // A script that draws an item into the division of the id as a step of
    // the page's drawing: a step left out is named on the page (at its
    // division, or at the page's top without one) and in the log.
    // The parts of one item share its first part's id as itemId. The cost is
    // what the step draws, of the item's budget cost: with a layout of the
    // page, it is the step's work (DojoInterface::writeDrawingName).
    void appendDrawing(const QString& script, const QString& id, const QString& itemName, const DrawingCost& cost,
                       const QString& itemId = QString());
    // The text of the id becomes an edit box once the page has loaded.
    void addEditBox(const QString& id, const QString& text);
    void appendDivision(const QString& id, const QString& style);
    void appendParagraph(const QString& id, const QString& text);
    void appendPreformattedParagraph(const QString& id, const QString& text);
    void appendPieChartDivisions(const QString& chartId, const QString& legendId);
    // In the last subsection, or the last section, unless a parent is given.
    void appendErrorMessage(const QString& message, QDomElement parent = QDomElement());

    bool stopped() const { return stopRequested && stopRequested(); }
    QString newElementId();
    QDomElement htmlElement() const;
    QDomElement headElement() const;
    QDomElement bodyElement() const;
    QDomElement lastSection() const;
    QDomElement lastSubsection() const;
    QDomElement paragraphParent() const;
    void appendCaption(const QDomElement& item);
    void appendItemError(const QString& logMessage, const QString& itemName);
    // A chart that cannot be drawn: a log line and an error box that both
    // say why.
    void refuseChart(const QString& itemName, const QString& reason);
    // An item past one of the viewer's limits: a log line and an error box
    // that name its count and the limit ("in a layer", "on a page": where).
    void refuseOverLimit(const QString& itemName, const QString& count, quint64 maximum,
                         const QString& where = QString());
    // Counts a chart or drawing into the page's budget; false, with the item
    // refused, when the page could not draw it within its goals as well.
    bool chargePageDrawing(const QString& itemName, const DrawingCost& cost);
    // Before its lists are read: false, with the item refused as
    // chargePageDrawing refuses it, when the page could not hold even the
    // least the chart can cost (what its lists' lengths tell). A page past
    // its budget reads no more of the numbers it would not draw.
    bool roomForDrawing(const QString& itemName, const DrawingCost& least);
    // Log messages carry %1 and %2 for the two list sizes.
    bool listSizesMatch(const QStringList& first, const QStringList& second, const QString& logMessage,
                        const QString& itemName);
    // A refusal names the first entry that is no number, as what and its place.
    bool readScriptNumbers(const QStringList& texts, const QString& what, QStringList* numbers,
                           const QString& itemName);
    QStringList splitList(const QDomElement& item, const QString& tag) const;
    // A list split as splitList splits it, a stop heard between its entries
    // (a table names a million rows); stopped, it holds the entries so far.
    QStringList splitTableList(const QString& text) const;
    // The entries splitList gives, counted without splitting; pointCount
    // counts none in an empty list, as a chart of no points has.
    int listLength(const QDomElement& item, const QString& tag) const;
    int pointCount(const QDomElement& item, const QString& tag) const;

    const DojoInterface& dojoInterface;
    const QString separator;
    // The document and its name while the page is built from them.
    QDomDocument outputDocument;
    QString outputName;
    qint64 readBytes = 0;
    std::function<bool()> stopRequested;
    QDomDocument htmlDocument;
    const QString titleTag;
    const QString sectionTag;
    const QString subsectionTag;
    unsigned sectionCount = 0;
    unsigned subsectionCount = 0;
    QStringList inlineEditBoxIds;
    // What making each box costs, by its text's lines and characters.
    QVector<quint64> editBoxWeights;
    // The programs of the page's grids, made by one script.
    QStringList tableGrids;
    // The page's script that queues its drawing: the items' scripts follow it.
    QDomElement drawingQueue;
    // The scripts of long tables' rows, which the page takes in as pieces.
    QList<QDomElement> rowScripts;
    QVector<PagePiece> pagePieces;
    // The characters of the tables' rows that the page reads as it loads.
    quint64 rowsReadAtLoad = 0;
    QSet<QString> elementIds;
    // What the page's charts and drawings cost so far.
    PageBudget pageBudget;
    PageEnd pageEnd;
    // The rows that the table being written shows, when the page ends with it.
    int tableRowsShown = -1;
    // The page holds charts, which its chart fitting script draws.
    bool pageHasCharts = false;
};

#endif
