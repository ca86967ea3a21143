#include "ChartAxis.h"

#include "DojoInterface.h"
#include "ScriptText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Ticks of a hundredth of the width must step well above the precision of
// the ends, and the labels of the smallest width need at most 17 decimals.
constexpr double relativeWidth = 1e-10;
constexpr double smallestWidth = 1e-15;
// Drawn at this many widths from the axis, a line leaves a 500-pixel chart in
// a direction less than a tenth of a pixel from the true one.
constexpr double outsideReach = 1e4;
// Below this share of the width a value is drawn as zero; a column of a height
// that small is no number the page's graphics can read.
constexpr double invisibleShare = 1e-9;
// A step of this share of the width moves a point a third of a pixel on the
// tallest plot: it shows no change in the line.
constexpr double unseenStep = 1e-3;

// The library steps past the ends by a tick, and measures values from them:
// both must stay finite.
constexpr double largestEnd = std::numeric_limits<double>::max() / 16;
constexpr double largestValue = std::numeric_limits<double>::max() / 4;

double neededWidth(double low, double high)
{
    return std::max(smallestWidth, relativeWidth * std::max(std::abs(low), std::abs(high)));
}

} // namespace

void axisEnds(const AxisRange& axis, bool includeZero, double* low, double* high)
{
    *low = includeZero ? std::min(axis.minimum, 0.0) : axis.minimum;
    *high = includeZero ? std::max(axis.maximum, 0.0) : axis.maximum;
    if (*low > *high) std::swap(*low, *high);
}

AxisRange drawableAxis(double minimum, double maximum, bool includeZero)
{
    if (minimum > maximum) std::swap(minimum, maximum);
    double clampedMinimum = std::clamp(minimum, -largestEnd, largestEnd);
    double clampedMaximum = std::clamp(maximum, -largestEnd, largestEnd);
    if (clampedMinimum == clampedMaximum) {
        const double value = clampedMinimum;
        const double spread = value == 0.0 ? 1.0 : std::max(std::abs(value) / 2, smallestWidth);
        clampedMinimum = std::max(value - spread, -largestEnd);
        clampedMaximum = std::min(value + spread, largestEnd);
    }
    double low = includeZero ? std::min(clampedMinimum, 0.0) : clampedMinimum;
    double high = includeZero ? std::max(clampedMaximum, 0.0) : clampedMaximum;
    const double needed = neededWidth(low, high);
    if (!(high > low) || high - low >= needed) return {clampedMinimum, clampedMaximum};
    if (std::abs(low) <= std::abs(high)) {
        high = low + needed;
    } else {
        low = high - needed;
    }
    return {low, high};
}

bool axisOutOfReach(double minimum, double maximum)
{
    return (minimum > largestEnd && maximum > largestEnd) || (minimum < -largestEnd && maximum < -largestEnd);
}

double largestAxisEnd()
{
    return largestEnd;
}

namespace {

struct Reach
{
    double lowest;
    double highest;
    double width;
};

Reach axisReach(const AxisRange& axis, bool includeZero)
{
    double low = 0.0;
    double high = 0.0;
    axisEnds(axis, includeZero, &low, &high);
    // With equal ends the library draws one unit to the pixel.
    const double width = high > low ? high - low : 1.0;
    const double reach = outsideReach * width;
    return {std::max(low - reach, -largestValue), std::min(high + reach, largestValue), width};
}

} // namespace

double drawableValue(double value, const AxisRange& axis, bool includeZero)
{
    const Reach reach = axisReach(axis, includeZero);
    const double drawn = std::clamp(value, reach.lowest, reach.highest);
    return std::abs(drawn) < invisibleShare * reach.width ? 0.0 : drawn;
}

QStringList drawableValues(const QStringList& numbers, const AxisRange& axis, bool includeZero)
{
    QStringList drawn;
    drawn.reserve(numbers.size());
    for (const QString& number : numbers) drawn << formatReal(drawableValue(readReal(number), axis, includeZero));
    return drawn;
}

QStringList reachableValues(const QStringList& numbers, const AxisRange& axis, bool includeZero)
{
    const Reach reach = axisReach(axis, includeZero);
    QStringList drawn;
    drawn.reserve(numbers.size());
    for (const QString& number : numbers) {
        const double value = readReal(number);
        const double reached = std::clamp(value, reach.lowest, reach.highest);
        drawn << (reached == value ? number : formatReal(reached));
    }
    return drawn;
}

QStringList keepFlatSeriesOnAxis(const QStringList& numbers, const AxisRange& axis, bool includeZero)
{
    if (numbers.isEmpty() || !areValuesEqual(numbers)) return numbers;
    const Reach reach = axisReach(axis, includeZero);
    const double value = readReal(numbers.first());
    const double moved = readReal(perturbFirstValue(numbers).first());
    if (std::abs(moved - value) <= unseenStep * reach.width) return numbers;
    double low = 0.0;
    double high = 0.0;
    axisEnds(axis, includeZero, &low, &high);
    QStringList kept = numbers;
    kept.first() = formatReal(std::nextafter(value, value < (low + high) / 2 ? high : low));
    return kept;
}

QStringList drawablePieValues(const QStringList& numbers)
{
    double sum = 0.0;
    double largest = 0.0;
    for (const QString& number : numbers) {
        const double value = std::abs(readReal(number));
        sum += value;
        largest = std::max(largest, value);
    }
    if (std::isfinite(sum)) return numbers;
    QStringList drawn;
    drawn.reserve(numbers.size());
    for (const QString& number : numbers) drawn << formatReal(readReal(number) / largest);
    return drawn;
}


namespace {

// Extended precision: the differences of reals near the largest overflow a double.
using Wide = long double;

struct Box
{
    Wide left;
    Wide right;
    Wide bottom;
    Wide top;
};

// Where a point of the box's edge lies along it, counted round from the
// bottom left corner: 0 to 1 along the bottom, 1 to 2 up the right side, 2
// to 3 back along the top, 3 to 4 down the left side.
Wide roundTheEdge(const Box& box, Wide x, Wide y)
{
    const Wide width = box.right - box.left;
    const Wide height = box.top - box.bottom;
    if (y == box.bottom && x < box.right) return width > 0 ? (x - box.left) / width : 0;
    if (x == box.right && y < box.top) return 1 + (height > 0 ? (y - box.bottom) / height : 0);
    if (y == box.top && x > box.left) return 2 + (width > 0 ? (box.right - x) / width : 0);
    return 3 + (height > 0 ? (box.top - y) / height : 0);
}

// The part of the segment within the box, as the parameters of its ends
// (0 at its start, 1 at its end), and which side cut each: false when none
// of it is within.
struct Cut
{
    Wide from = 0;
    Wide to = 1;
    int fromSide = -1;
    int toSide = -1;
};

bool cutToBox(const Box& box, Wide x0, Wide y0, Wide x1, Wide y1, Cut* cut)
{
    const Wide dx = x1 - x0;
    const Wide dy = y1 - y0;
    // Sides: 0 left, 1 right, 2 bottom, 3 top; p the step out across it, q the room inside it.
    const Wide p[] = {-dx, dx, -dy, dy};
    const Wide q[] = {x0 - box.left, box.right - x0, y0 - box.bottom, box.top - y0};
    *cut = Cut();
    for (int side = 0; side < 4; ++side) {
        if (p[side] == 0) {
            if (q[side] < 0) return false;
            continue;
        }
        const Wide t = q[side] / p[side];
        if (p[side] < 0) {
            if (t > cut->from) {
                cut->from = t;
                cut->fromSide = side;
            }
        } else if (t < cut->to) {
            cut->to = t;
            cut->toSide = side;
        }
    }
    return cut->from <= cut->to;
}

struct Point
{
    Wide x;
    Wide y;
    // The point's own texts, where it is one of the line's points.
    QString xText;
    QString yText;
};

// The point at the parameter of the segment, on the side that cut it exactly.
Point pointAt(const Box& box, const Point& start, const Point& end, Wide t, int side)
{
    if (side < 0) return t == 0 ? start : end;
    Point point{start.x + t * (end.x - start.x), start.y + t * (end.y - start.y), QString(), QString()};
    switch (side) {
    case 0: point.x = box.left; break;
    case 1: point.x = box.right; break;
    case 2: point.y = box.bottom; break;
    default: point.y = box.top; break;
    }
    point.x = std::clamp(point.x, box.left, box.right);
    point.y = std::clamp(point.y, box.bottom, box.top);
    return point;
}

// From one point of the box's edge to another, along the edge: the corners
// passed, in order.
QVector<Point> cornersBetween(const Box& box, const Point& from, const Point& to)
{
    const Point corners[] = {{box.left, box.bottom, {}, {}},
                             {box.right, box.bottom, {}, {}},
                             {box.right, box.top, {}, {}},
                             {box.left, box.top, {}, {}}};
    const Wide start = roundTheEdge(box, from.x, from.y);
    Wide stop = roundTheEdge(box, to.x, to.y);
    if (stop < start) stop += 4;
    QVector<Point> passed;
    for (int corner = int(std::floor(start)) + 1; corner < stop; ++corner) passed << corners[corner % 4];
    return passed;
}

QString pointText(Wide value, const QString& text)
{
    return text.isEmpty() ? formatReal(double(value)) : text;
}

} // namespace

void clipLineToReach(QStringList* x, QStringList* y, const AxisRange& xAxis, const AxisRange& yAxis)
{
    const int count = std::min(x->size(), y->size());
    if (count < 2) {
        *x = reachableValues(*x, xAxis, false);
        *y = reachableValues(*y, yAxis, true);
        return;
    }
    const Reach across = axisReach(xAxis, false);
    const Reach up = axisReach(yAxis, true);
    const Box box{across.lowest, across.highest, up.lowest, up.highest};
    QVector<Point> points;
    points.reserve(count);
    bool within = true;
    for (int k = 0; k < count; ++k) {
        const Point point{readReal(x->at(k)), readReal(y->at(k)), x->at(k), y->at(k)};
        within = within && point.x >= box.left && point.x <= box.right && point.y >= box.bottom && point.y <= box.top;
        points << point;
    }
    if (within) return;
    QVector<Point> drawn;
    const auto append = [&drawn](const Point& point) {
        if (drawn.isEmpty() || drawn.last().x != point.x || drawn.last().y != point.y) drawn << point;
    };
    for (int k = 0; k + 1 < count; ++k) {
        Cut cut;
        if (!cutToBox(box, points.at(k).x, points.at(k).y, points.at(k + 1).x, points.at(k + 1).y, &cut)) continue;
        const Point from = pointAt(box, points.at(k), points.at(k + 1), cut.from, cut.fromSide);
        const Point to = pointAt(box, points.at(k), points.at(k + 1), cut.to, cut.toSide);
        // Back into the reach after leaving it: along its edge, out of sight.
        if (!drawn.isEmpty() && (drawn.last().x != from.x || drawn.last().y != from.y)) {
            for (const Point& corner : cornersBetween(box, drawn.last(), from)) append(corner);
        }
        append(from);
        append(to);
    }
    // None of it within reach: it runs along the edge, from where its first
    // point is brought in to where its last one is.
    if (drawn.isEmpty()) {
        const auto brought = [&box](const Point& point) {
            return Point{std::clamp(point.x, box.left, box.right), std::clamp(point.y, box.bottom, box.top), {}, {}};
        };
        // Brought in from outside, each lies on the edge.
        const Point first = brought(points.first());
        append(first);
        for (const Point& corner : cornersBetween(box, first, brought(points.last()))) append(corner);
        append(brought(points.last()));
    }
    x->clear();
    y->clear();
    for (const Point& point : qAsConst(drawn)) {
        *x << pointText(point.x, point.xText);
        *y << pointText(point.y, point.yText);
    }
}

int countBeyondAxis(const QStringList& numbers, const AxisRange& axis, bool includeZero)
{
    double low = 0.0;
    double high = 0.0;
    axisEnds(axis, includeZero, &low, &high);
    return static_cast<int>(std::count_if(numbers.cbegin(), numbers.cend(), [low, high](const QString& number) {
        const double value = readReal(number);
        return value < low || value > high;
    }));
}
