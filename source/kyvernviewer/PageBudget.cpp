#include "PageBudget.h"

#include <algorithm>

namespace {

DrawingCost operator*(double count, const DrawingCost& cost)
{
    return {count * cost.milliseconds, count * cost.megabytes};
}

// Measured with the page budget benchmark (bench_viewer_budget), fitted to
// each kind's pages, small, middling and at the budget, on this machine when
// quiet: the time drawn and the peak memory. The page's own start (the
// script modules, about 0.3 s and 20 MB) is left to the room between the
// budget and the page's measured bounds.
constexpr DrawingCost documentByte{0.00003, 0.000002};
constexpr DrawingCost heading{0.12, 0.0115};
constexpr DrawingCost titleCharacter{0.00005, 0.0000225};
// A character of an index entry: held by the entry and its row of the tree,
// and measured as the tree lays the row out.
constexpr DrawingCost indexCharacter{0.00002, 0.0000047};
constexpr DrawingCost textBox{0.12, 0.0145};
constexpr DrawingCost textCharacter{0.00012, 0.000007};
// Each line of a preformatted block is a line box of its own.
constexpr DrawingCost textLine{0.003, 0.00065};
constexpr DrawingCost table{2.0, 0.055};
constexpr DrawingCost gridMadeAtLoad{13.0, 0.0};
// A grid lays out each of its columns for each row in sight, within a box of
// its own: what the page holds besides does not add to it.
constexpr DrawingCost gridColumn{1.8, 0.02};
constexpr DrawingCost tableCell{0.0018, 0.0002};
constexpr DrawingCost cellCharacter{0.0001, 0.000025};
// Each chart or drawing lays the page out again as it draws: by its items
// (a heading each, with its caption, text, chart or the error box of a chart
// refused) and the characters of its titles and texts.
constexpr DrawingCost layoutPerHeading{0.0055, 0.0};
constexpr DrawingCost layoutPerCharacter{0.0000004, 0.0};

constexpr DrawingCost barsItself{5.7, 0.24};
constexpr DrawingCost bar{0.062, 0.0063};
constexpr DrawingCost pieItself{10.0, 0.5};
constexpr DrawingCost slice{0.32, 0.04};
constexpr DrawingCost legendCharacter{0.002, 0.00006};
constexpr DrawingCost histogramItself{8.0, 0.55};
// A histogram's memory grows with its entries up to about 2,000 of them, and
// far less past them, where its plot's bars are narrower than a pixel.
constexpr DrawingCost histogramEntry{0.011, 0.00125};
constexpr quint64 histogramEntriesHeldWhole = 2000;
constexpr DrawingCost histogramEntryPast{0.011, 0.0002};
constexpr DrawingCost lineItself{20.0, 0.4};
constexpr DrawingCost linePoint{0.005, 0.00025};
constexpr DrawingCost regressionItself{15.0, 1.1};
constexpr DrawingCost regressionPoint{0.013, 0.00033};
// A point of a long line or regression read, checked and reduced: its two
// numbers' texts are read and copied once before the plot's columns or
// pixels keep a few of them. The page holds only those: the memory of the
// read (about 0.0003 MB a point, 441 MB for 1,500,000) is let go with it,
// one series at a time and before the web engine holds the page.
constexpr DrawingCost pointRead{0.0022, 0.0};
constexpr DrawingCost networkItself{12.0, 0.45};
constexpr DrawingCost networkElement{0.045, 0.0068};
constexpr DrawingCost networkConnection{0.0012, 0.00023};

} // namespace

DrawingCost operator+(const DrawingCost& a, const DrawingCost& b)
{
    return {a.milliseconds + b.milliseconds, a.megabytes + b.megabytes};
}

DrawingCost documentCost(quint64 bytes)
{
    return double(bytes) * documentByte;
}

DrawingCost headingCost(quint64 titleCharacters)
{
    return heading + double(titleCharacters) * titleCharacter;
}

DrawingCost indexCost(quint64 titleCharacters)
{
    return double(titleCharacters) * indexCharacter;
}

DrawingCost textCost(quint64 characters, quint64 lines)
{
    return textBox + double(characters) * textCharacter + double(lines) * textLine;
}

DrawingCost tableCost(quint64 cells, quint64 gridsMade, quint64 columnsMade, quint64 characters)
{
    return table + double(gridsMade) * gridMadeAtLoad + double(columnsMade) * gridColumn
        + tableRowCost(cells, characters);
}

DrawingCost tableRowCost(quint64 cells, quint64 characters)
{
    return double(cells) * tableCell + double(characters) * cellCharacter;
}

DrawingCost layoutCost(quint64 headings, quint64 characters)
{
    return double(headings) * layoutPerHeading + double(characters) * layoutPerCharacter;
}

DrawingCost barsCost(quint64 bars)
{
    return barsItself + double(bars) * bar;
}

DrawingCost pieCost(quint64 slices, quint64 legendCharacters)
{
    return pieItself + double(slices) * slice + double(legendCharacters) * legendCharacter;
}

DrawingCost histogramCost(quint64 entries)
{
    const quint64 whole = std::min(entries, histogramEntriesHeldWhole);
    return histogramItself + double(whole) * histogramEntry + double(entries - whole) * histogramEntryPast;
}

DrawingCost lineCost(quint64 points)
{
    return lineItself + double(points) * linePoint;
}

DrawingCost regressionCost(quint64 points)
{
    return regressionItself + double(points) * regressionPoint;
}

DrawingCost pointsReadCost(quint64 points)
{
    return double(points) * pointRead;
}

DrawingCost networkCost(quint64 elements, quint64 connections)
{
    return networkItself + double(elements) * networkElement + double(connections) * networkConnection;
}

void PageBudget::reset(const DrawingCost& shown, const DrawingCost& layout)
{
    spent = shown;
    pageLayout = layout;
}

bool PageBudget::fits(const DrawingCost& cost) const
{
    const DrawingCost page = with(cost);
    const DrawingCost limits = pageLimits();
    return page.milliseconds <= limits.milliseconds && page.megabytes <= limits.megabytes;
}

bool PageBudget::withinPage(const DrawingCost& cost)
{
    const DrawingCost limits = pageLimits();
    return cost.milliseconds <= limits.milliseconds && cost.megabytes <= limits.megabytes;
}

namespace {

DrawingCost& limitsOfAPage()
{
    static DrawingCost limits{pageDrawingMilliseconds, pageDrawingMegabytes};
    return limits;
}

} // namespace

DrawingCost PageBudget::pageLimits()
{
    return limitsOfAPage();
}

void PageBudget::setPageLimits(const DrawingCost& limits)
{
    limitsOfAPage() = limits;
}

bool PageBudget::charge(const DrawingCost& cost)
{
    if (!fits(cost)) return false;
    spent = with(cost);
    return true;
}

DrawingCost PageBudget::with(const DrawingCost& cost) const
{
    return spent + cost + pageLayout;
}

QString PageBudget::describe(const DrawingCost& cost)
{
    return QStringLiteral("about ") + QString::number(cost.milliseconds / 1000.0, 'f', 1) + QStringLiteral(" s of work and ")
        + QString::number(cost.megabytes, 'f', 0) + QStringLiteral(" MB");
}
