#ifndef PAGEBUDGET_H
#define PAGEBUDGET_H

#include <QString>
#include <QtGlobal>

// What a part of the report page costs to make, draw and hold, counted from
// what the document holds (cells, points, characters, shapes), never
// measured: the same document costs the same on any machine and under any
// load. The counts are weighed in the units of this machine's fit: the
// milliseconds a quiet machine takes for them, and the megabytes they hold.
struct DrawingCost
{
    double milliseconds = 0.0;
    double megabytes = 0.0;
};

DrawingCost operator+(const DrawingCost& a, const DrawingCost& b);

// What each kind of item costs, measured with the page budget benchmark
// (bench_viewer_budget) for every kind, small, middling and at the budget;
// bench/viewer_budget.md keeps its figures and how to refit them. Texts,
// titles and tables are shown in order while the page can hold them; the
// charts and drawings are drawn while it can hold them as well. The page
// charges each before it reads its numbers, by what its lists' lengths tell,
// and again once read, by what it draws. Nothing measured decides what a
// page shows: the program's memory and CPU time are only far guards that no
// page within the budget meets (PageDrawing::pageBounds).
//
// The output document: reading it, and holding it while it is open.
DrawingCost documentCost(quint64 bytes);
// A heading of a task or item, by its title's length.
DrawingCost headingCost(quint64 titleCharacters);
// The index beside the page: an entry for every task and item of the
// document, shown or not, by the characters of their titles.
DrawingCost indexCost(quint64 titleCharacters);
// A text, caption or preformatted block, shown in an edit box, by its
// characters and the lines a preformatted block lays out.
DrawingCost textCost(quint64 characters, quint64 lines = 0);
// A table: its grids, made as the page loads or as it comes in sight (see
// gridsMadeAtOnce), by the columns of those made as it loads (a grid lays out
// each of its columns for each row in sight), and the cells its script
// holds with their characters.
DrawingCost tableCost(quint64 cells, quint64 gridsMade, quint64 columnsMade, quint64 characters = 0);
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
// The points of a line or regression read and reduced to what its plot
// draws (see ChartReduction): reading a long list takes time by its length,
// whatever the chart draws of it.
DrawingCost pointsReadCost(quint64 points);
DrawingCost networkCost(quint64 elements, quint64 connections);

// What one page may take, in the fit's units: its counted work is what a
// quiet machine like this one draws in about 36 s (a report of 600
// histograms of 4,000 bins, or of 60 training histories of 16,000 epochs,
// with room to spare), its memory held within 1 GB (the viewer itself, a
// paint of the window and the web engine's own work take the rest). The
// budget is one and fixed: a page of a document is cut at the same item on
// any machine, however busy.
inline constexpr double pageDrawingMilliseconds = 36000.0;
inline constexpr double pageDrawingMegabytes = 950.0;

// The cost of one page so far.
class PageBudget
{
public:
    // A new page: its texts, titles and tables cost what is shown; each
    // chart or drawing adds a layout of the page to its own cost.
    void reset(const DrawingCost& shown = DrawingCost(), const DrawingCost& layout = DrawingCost());
    // Whether the page can hold the chart or drawing as well.
    bool fits(const DrawingCost& cost) const;
    // Whether a cost is within what one page may take.
    static bool withinPage(const DrawingCost& cost);
    // What one page may take: pageDrawingMilliseconds and
    // pageDrawingMegabytes, unless a test sets other limits.
    static DrawingCost pageLimits();
    static void setPageLimits(const DrawingCost& limits);
    // Counts a chart or drawing in when the page can hold it as well; false,
    // with nothing counted, when it would pass the page's time or memory.
    bool charge(const DrawingCost& cost);
    // What the page would cost with the chart or drawing.
    DrawingCost with(const DrawingCost& cost) const;
    // What the page costs so far.
    DrawingCost total() const { return spent; }
    // The layout of the page that each chart or drawing adds.
    DrawingCost layout() const { return pageLayout; }

    // "about 12.3 s of work and 640 MB": a cost as the log and the page
    // name it, its work in the seconds this machine takes for it when quiet.
    static QString describe(const DrawingCost& cost);

private:
    DrawingCost spent;
    DrawingCost pageLayout;
};

#endif
