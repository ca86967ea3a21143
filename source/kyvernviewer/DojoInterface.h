#ifndef DOJOINTERFACE_H
#define DOJOINTERFACE_H

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// What one step of the page's drawing takes before the window's events come
// again, counted from what the page holds and never clocked, so that the
// steps, and which parts share one, are the same on every run, machine and
// load. The items' steps add their work in the page budget's units (the
// milliseconds a quiet machine takes; PageBudget); a step of no counted work,
// and the page's first (it lays the whole page out and makes what its kind
// shares), take a turn of their own; a step left out adds its note. The
// pieces the page takes in add their characters, each at least
// pieceLeastCharacters (an item's script, however short, queues its drawing
// with the loader, a few milliseconds). A step ends with the part that fills
// its allowance: one part larger than it is a step of its own. The
// allowances keep a step of small parts at about 25 ms of a quiet machine's
// CPU, and within a tenth of a second on a busy one (bench/viewer_budget.md).
inline constexpr double drawingWorkPerStep = 25.0;
inline constexpr double leftOutStepWork = 0.5;
inline constexpr int pieceCharactersPerStep = 262144;
inline constexpr int pieceLeastCharacters = 16384;

// Headings carry ids of their numbers ("heading-2", "heading-2.3"), which no
// other id of the page takes: the index finds its heading by them.
constexpr char headingIdPrefix[] = "heading-";
QString headingId(int section, int subsection = 0);

// Writes the page's script texts: the head's style and loader, caption boxes,
// charts, the network drawing and the table grid. Every document text goes in
// through escapeScriptString (and escapeHtml where Dojo uses innerHTML), every
// number through toScriptNumber, so no document can add code to the page.
// Each item kind's scripts live with the kind (TextItem, TableItem,
// BarsChartItem, PieChartItem, HistogramChartItem, LineChartItem,
// RegressionChartItem, NetworkDrawingItem), what the charts share in
// ChartScript, and the printing scripts in PrintScript; the calls here pass
// on to them.
class DojoInterface
{
public:
    DojoInterface();
    virtual ~DojoInterface();

    void setDefault();

    const QString& getTheme() const { return theme; }
    const QString& getFont() const { return font; }
    const QString& getSeparator() const { return separator; }

    QString writeStyle() const;
    QString writeDojoSource() const;
    QString writeDojoConfig() const;
    // Follows the loader: the page's scripts draw one after another once
    // their modules are in, in steps counted from what they draw
    // (drawingWorkPerStep), and the page tells the viewer's PageDrawing how
    // far it is.
    // Before each step it asks PageDrawing whether the page may take
    // another; once it may not, each step left is named on the page and in
    // the log instead of drawn.
    QString writeDrawingQueue() const;
    // Names the next step queued: the item it draws and its division's id
    // (none: its note goes at the page's top). The steps of one item drawn
    // in parts (a long bars chart, a wide table) share its first part's id
    // as itemId: left out, the item is named once. Its work, in the page
    // budget's milliseconds, decides which steps share a turn of the
    // window's events; by default it has a turn of its own.
    QString writeDrawingName(const QString& id, const QString& itemName, const QString& itemId = QString(),
                             double work = drawingWorkPerStep) const;
    // Ends the drawing of a page another one is about to replace: no step
    // runs any more, and the steps queued (with the data they hold) go.
    static QString writeDrawingHalt();
    // Steps held for the pages before to go, or pieces a test held back, may
    // be taken again.
    static QString writeDrawingResume();

    QString writeInlineEditBox(const QString& id) const;
    QString writeInlineEditBoxes(const QStringList& ids) const;
    QString writeLabels(const QStringList& names) const;
    QVector<unsigned> toUnsignedVector(const QStringList& texts) const;

    // Bars, pie and histogram charts.
    // The bars are numbered from firstNumber: a part of a long chart shows
    // the numbers its bars have in the whole.
    QString writeBarsChartData(const QVector<unsigned>& values, int firstNumber = 1) const;
    // A note, when given, is shown beside the chart, each of its lines a note of its own.
    QString writeBarsChart(const QString& data, const QString& labels, const QString& id,
                           const unsigned& maximum, const QString& note = QString()) const;
    QString writePieChartData(const QStringList& values, const QStringList& legends) const;
    QString writePiePlotOptions() const;
    QString writePieChart(const QString& data, const QString& chartId, const QString& legendId) const;
    QString writeHistogramData(const QStringList& frequencies) const;
    // Bins merged binsPerEntry to an entry (the last holding those left of
    // bins), each entry the highest frequency of its bins.
    QString writeMergedHistogramData(const QStringList& highest, int binsPerEntry, int bins) const;
    QString writeHistogramChart(const double& maximum, const QString& data, const QString& labels,
                                const QString& id, const QString& note = QString()) const;

    // Line, scatter and linear regression charts.
    QString writeXAxisOptions(const QString& title, const double& minimum, const double& maximum) const;
    QString writeYAxisOptions(const QString& title, const double& minimum, const double& maximum) const;
    QString writeSeries(const QString& name, const QStringList& x, const QStringList& y) const;
    // A note, when given, is shown below the chart.
    QString writeLineChart(const QString& series, const QString& xAxisOptions,
                           const QString& yAxisOptions, const QString& id, const QString& note = QString()) const;
    QString writeLinearRegressionChart(const QString& labels, const QString& identity,
                                       const QString& data, const QString& regression,
                                       const QString& xAxisOptions, const QString& yAxisOptions,
                                       const QString& id, const QString& note = QString()) const;
    QString writeScatterChart(const QString& first, const QString& second, const QString& xAxisOptions,
                              const QString& yAxisOptions, const QString& id) const;

    // The page's one script that fits each chart's drawing to its plot's
    // pixels; the chart programs call it.
    QString writeChartFitting() const;

    // Neural network graph (see NetworkDrawingItem).
    QString writeStringArray(const QString& name, const QStringList& values) const;
    QString writeUnsignedArray(const QString& name, const QVector<unsigned>& values) const;
    QVector<unsigned> textToUnsignedVector(const QString& text) const;
    void checkNetworkLearningTask(const QString& learningTask) const;
    QString writeNeuralNetworkGraph(const QString& learningTask, const QStringList& inputsName,
                                    const QStringList& architecture, const QStringList& outputsName,
                                    const QString& id) const;
    QString writeNeuralNetworkLegend(const QString& learningTask) const;

    // Table (see TableItem).
    QVector<QStringList> readTableData(const QString& text, const std::function<bool()>& stop = {}) const;
    QString writeTableData(const QVector<QStringList>& rows, const QStringList& rowsName, bool allLater = false,
                           const std::function<bool()>& stop = {}) const;
    QStringList takeTableRowPieces(QString* data, const QString& id) const;
    QString writeTableStructure(const QStringList& columnsName, const QString& alignment,
                                const unsigned& rowHeadingsWidth, const unsigned& columnHeadingsWidth) const;
    QString writeTable(const QString& data, const QString& structure, const QString& id) const;
    QString writeTableEntry(const QString& data, const QString& structure, const QString& id,
                            const QString& itemId = QString()) const;
    QStringList writeTables(const QStringList& entries) const;

    // Scripts run on the page around printing it: plain tables of every row
    // and column of each grid, shown only on paper, and their removal.
    QString writePrintTables() const;
    QString writePrintTablesRemoval() const;
    // Around printing: drawings get a view box, so that they scale down to
    // the paper's width on their own, and lose it again.
    QString writePrintScaling() const;
    QString writePrintScalingRemoval() const;
    // Around printing: each chart or drawing with its heading and caption,
    // and each table's heading and caption with its first rows, in a block
    // that no sheet cuts where it fits on one.
    QString writePrintKeeps() const;
    QString writePrintKeepsRemoval() const;
    // Around printing: the children of crowded blocks in nested groups, so
    // that each sheet costs what is on it.
    QString writePrintGroups() const;
    QString writePrintGroupsRemoval() const;
    // Around printing, first and last: the selection and the place in the
    // page that the user sees, kept before the page is changed for the
    // printer and given back once it is as it was. A node moved takes the
    // selection out of it, and the page, shorter for a while, scrolls.
    QString writePrintViewKeep() const;
    QString writePrintViewReturn() const;
    // Selects the heading that shows the text, blanks compared as the page
    // shows them, and moves the page to it; the script's value is whether
    // there was one. The heading is found by the id its number gives it
    // (headingId), at once on a page of any length.
    QString writeHeadingSelection(const QString& headingText) const;

private:
    QString theme;
    QString font;
    QString separator;
};

QString generateRandomId();

bool areValuesEqual(const QStringList& values);
QStringList perturbFirstValue(const QStringList& values);
unsigned calculateMaximumValue(const QStringList& values);

// Width in pixels that the longest of the names needs beside the drawing.
unsigned calculateNamesWidth(const QStringList& names);

// Layer sizes of a network drawing: at least three unsigned 32-bit whole
// numbers. Returns false for anything else.
bool readArchitecture(const QStringList& texts, QStringList* sizes);

// What a drawing of these layer sizes costs: its circles, the lines that join
// them (each neuron of the layer before the last that has a neuron at its
// height is joined to that one, or in a probabilistic network to all of the
// last layer), and all its shapes with the names and the output lines. The
// shapes may not exceed maximumNetworkShapes, so the largest drawing takes
// seconds, not minutes.
quint64 countNetworkNeurons(const QStringList& sizes);
quint64 countNetworkConnections(const QStringList& sizes, bool probabilistic);
quint64 countNetworkShapes(const QStringList& sizes, bool probabilistic);
inline constexpr quint64 maximumNetworkShapes = 50000;
// The lines between two layers, and the output lines, are drawn as one path
// each; circles and names are shapes of their own, each of which costs the
// page far more than a line in a path (networkCost). This counts the shapes
// of their own: circles, names, paths.
quint64 countNetworkElements(const QStringList& sizes);
// A layer is a column 60 pixels a neuron: a wider one makes a drawing that no
// screen shows and that prints on thousands of pages.
inline constexpr unsigned maximumNetworkLayer = 2000;

// Names beyond this count are not drawn as axis labels: the axis shows
// numbers instead.
inline constexpr int maximumAxisLabels = 10;

// Pixels of the 500-pixel bars chart that its bar names may take.
inline constexpr int maximumBarNamesWidth = 160;

// Rows a grid shows on screen before it scrolls, and data columns that a
// printed table holds side by side.
inline constexpr int gridRowsShown = 30;
inline constexpr int printColumnsPerBlock = 8;
// Rows of a printed table kept on one sheet with its heading, caption and
// column names.
inline constexpr int printRowsWithHeading = 3;
// Characters of a printed cell laid out as one block: the printer paints a
// block's lines again for every page, so a longer text goes in blocks of this
// size and costs what its length does.
inline constexpr int printTextPiece = 1024;
// Children of one block as the printer sees them (see writePrintGroups).
inline constexpr int printGroupSize = 32;
// Pixels of the top of a chart or drawing that its heading and caption keep
// with them on one sheet, where the whole would not fit on one.
inline constexpr int printLeadHeight = 150;
// The rows of a table the page reads in one step of its drawing: at most so
// many, and at most so many characters of their JSON text.
inline constexpr int tableRowsPerStep = 1000;
inline constexpr int tableCharactersPerStep = 262144;
// Grids made as the page loads; the others are made as they come in sight.
inline constexpr int gridsMadeAtOnce = 40;
// The waiting grids whose entries and boxes one step of the page's drawing
// takes in and prepares: at most so many, and at most so many characters of
// their entries' script (past the grids made at load).
inline constexpr int tablesPerStep = 500;
inline constexpr int tableEntryCharactersPerStep = 262144;
// The data columns of one grid: a grid lays out each column for every row in
// sight in one step, so a wider table is shown as grids of this many
// columns, one below the other.
inline constexpr int gridColumnsPerStep = 100;
// The widest grid, in em of its 12 px font: the web engine lays out 2^25 px at
// most, and cells past that are squeezed to nothing.
inline constexpr quint64 largestGridWidth = 1000000;

// The CSS text-align keywords in lower case; anything else is empty, which
// leaves the cells their own alignment.
QString checkedAlignment(const QString& alignment);

#endif
