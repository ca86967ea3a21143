#include "PageBudget.h"

namespace {

// Measured with the page benchmark (bench_viewer_page) at low load, rounded
// up: a chart with its caption and heading; each bar or column it draws; each
// point of a line or regression that its script holds (the script reduces
// them to its plot's pixels); each pie slice with its legend entry. A network
// drawing; each of its shapes of their own; each line within its paths.
constexpr DrawingCost chartItself{6.0, 0.4};
constexpr DrawingCost rectangle{0.05, 0.004};
constexpr DrawingCost linePoint{0.02, 0.0008};
constexpr DrawingCost scatterPoint{0.05, 0.0025};
constexpr DrawingCost slice{0.25, 0.04};
constexpr DrawingCost networkItself{25.0, 0.5};
constexpr DrawingCost networkElement{0.04, 0.006};
constexpr DrawingCost networkConnection{0.0005, 0.0002};

DrawingCost operator+(const DrawingCost& a, const DrawingCost& b)
{
    return {a.milliseconds + b.milliseconds, a.megabytes + b.megabytes};
}

DrawingCost operator*(double count, const DrawingCost& cost)
{
    return {count * cost.milliseconds, count * cost.megabytes};
}

} // namespace

DrawingCost chartCost(quint64 rectangles, quint64 linePoints, quint64 scatterPoints, quint64 slices)
{
    return chartItself + double(rectangles) * rectangle + double(linePoints) * linePoint
        + double(scatterPoints) * scatterPoint + double(slices) * slice;
}

DrawingCost networkCost(quint64 elements, quint64 connections)
{
    return networkItself + double(elements) * networkElement + double(connections) * networkConnection;
}

bool PageBudget::charge(const DrawingCost& cost)
{
    const DrawingCost total = with(cost);
    if (total.milliseconds > pageDrawingMilliseconds || total.megabytes > pageDrawingMegabytes) return false;
    spent = total;
    return true;
}

DrawingCost PageBudget::with(const DrawingCost& cost) const
{
    return spent + cost;
}

QString PageBudget::describe(const DrawingCost& cost)
{
    return QStringLiteral("about ") + QString::number(cost.milliseconds / 1000.0, 'f', 1) + QStringLiteral(" s and ")
        + QString::number(cost.megabytes, 'f', 0) + QStringLiteral(" MB");
}
