#ifndef PAGEBUDGET_H
#define PAGEBUDGET_H

#include <QString>
#include <QtGlobal>

// What a chart or drawing costs the page to make, draw and hold, as measured
// on the report page: time until it is drawn, and memory while it is shown.
struct DrawingCost
{
    double milliseconds = 0.0;
    double megabytes = 0.0;
};

// A chart's cost: its own (surface, axes, texts), and that of each thing in
// it: a bar or column drawn, a point of a line or of a regression's markers
// that its script holds, a pie slice with its legend entry.
DrawingCost chartCost(quint64 rectangles, quint64 linePoints, quint64 scatterPoints, quint64 slices);
// A network drawing's: its shapes of their own (circles, names, the paths)
// and the lines within its paths.
DrawingCost networkCost(quint64 elements, quint64 connections);

// What the charts and drawings of one page may take together: a page is to be
// drawn within 15 s and held within 1 GB, and the viewer itself, the page's
// texts and the web engine's own work take the rest.
inline constexpr double pageDrawingMilliseconds = 12000.0;
inline constexpr double pageDrawingMegabytes = 850.0;

// The cost of the charts and drawings of one page so far.
class PageBudget
{
public:
    // Counts the drawing in when the page can hold it as well; false, with
    // nothing counted, when it would pass the page's time or memory.
    bool charge(const DrawingCost& cost);
    // What the page would cost with the drawing.
    DrawingCost with(const DrawingCost& cost) const;
    void reset() { spent = DrawingCost(); }

    // "about 12.3 s and 640 MB": a cost as the log and the page name it.
    static QString describe(const DrawingCost& cost);

private:
    DrawingCost spent;
};

#endif
