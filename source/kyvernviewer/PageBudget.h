#ifndef PAGEBUDGET_H
#define PAGEBUDGET_H

#include <QString>
#include <QtGlobal>

// What a part of the report page costs to make, draw and hold, as measured on
// the page: time until it is drawn, and memory while it is shown.
struct DrawingCost
{
    double milliseconds = 0.0;
    double megabytes = 0.0;
    // The shapes a chart or drawing adds to the page: each grid made on the
    // page lays them out again as it is made.
    double shapes = 0.0;
};

DrawingCost operator+(const DrawingCost& a, const DrawingCost& b);

// What each kind of item costs, measured with the page budget benchmark
// (bench_viewer_budget) for every kind, small, middling and at the budget;
// bench/viewer_budget.md keeps its figures and how to refit them. Texts,
// titles and tables are shown in order while the page can hold them; the
// charts and drawings are drawn while it can hold them as well. This is the
// estimate that refuses early; what the page measures as it draws
// (PageDrawing::nextStep) bounds it in the end.
//
// The output document: reading it, and holding it while it is open.
DrawingCost documentCost(quint64 bytes);
// A heading of a task or item with its index entry, by its title's length.
DrawingCost headingCost(quint64 titleCharacters);
// A text, caption or preformatted block, shown in an edit box, by its
// characters and the lines a preformatted block lays out.
DrawingCost textCost(quint64 characters, quint64 lines = 0);
// A table: its grid, made as the page loads or as it comes in sight (see
// gridsMadeAtOnce), and the cells its script holds with their characters.
DrawingCost tableCost(quint64 cells, bool gridMade, quint64 characters = 0);
// One row of a table's cells with their characters.
DrawingCost tableRowCost(quint64 cells, quint64 characters);
// A layout of the page, by its headings and the characters of its titles
// and texts: each chart or drawing costs one as it is drawn (it reads its
// size from the page).
DrawingCost layoutCost(quint64 headings, quint64 characters);
// The charts and drawings, by what their scripts hold: the bars; the slices
// with their legend names; the histogram's entries (its bins, merged first
// where they are many); the points of a line or of a regression's markers;
// a network drawing's shapes of their own (circles, names, paths) and the
// lines within its paths.
DrawingCost barsCost(quint64 bars);
DrawingCost pieCost(quint64 slices, quint64 legendCharacters);
DrawingCost histogramCost(quint64 entries);
DrawingCost lineCost(quint64 points);
DrawingCost regressionCost(quint64 points);
DrawingCost networkCost(quint64 elements, quint64 connections);

// What one page may take: it is to be drawn within 15 s and held within
// 1 GB; the viewer itself, the document it read, what a paint of the window
// costs and the web engine's own work take the rest.
inline constexpr double pageDrawingMilliseconds = 12000.0;
inline constexpr double pageDrawingMegabytes = 850.0;

// Charts and drawings are refused before they are drawn only where the
// estimate puts the page this far past its limits: the estimate is within
// about 30 % on the shapes it was fitted to, so a page it refuses would surely
// pass them, and what the page measures as it draws stops the rest in time.
inline constexpr double surelyPastFactor = 1.6;

// The cost of one page so far.
class PageBudget
{
public:
    // A new page: its texts, titles and tables cost what is shown; each
    // chart or drawing adds a layout of the page to its own cost, and the
    // layouts of its shapes by the grids made as the page loads.
    void reset(const DrawingCost& shown = DrawingCost(), const DrawingCost& layout = DrawingCost(),
               quint64 gridsMade = 0);
    // Whether the page may try the chart or drawing as well: false only
    // where the estimate puts it surely past the page's limits.
    bool fits(const DrawingCost& cost) const;
    // Whether a cost is within what one page may take.
    static bool withinPage(const DrawingCost& cost);
    // What one page may take: pageDrawingMilliseconds and
    // pageDrawingMegabytes, unless a test sets smaller limits.
    static DrawingCost pageLimits();
    static void setPageLimits(const DrawingCost& limits);
    // Counts a chart or drawing in when the page can hold it as well; false,
    // with nothing counted, when it would pass the page's time or memory.
    bool charge(const DrawingCost& cost);
    // What the page would cost with the chart or drawing.
    DrawingCost with(const DrawingCost& cost) const;
    // What the page costs so far.
    DrawingCost total() const { return spent; }

    // "about 12.3 s and 640 MB": a cost as the log and the page name it.
    static QString describe(const DrawingCost& cost);

private:
    DrawingCost spent;
    DrawingCost pageLayout;
    quint64 pageGridsMade = 0;
};

#endif
