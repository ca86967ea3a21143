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

int countFarOutside(const QStringList& numbers, const AxisRange& axis, bool includeZero)
{
    const Reach reach = axisReach(axis, includeZero);
    return static_cast<int>(std::count_if(numbers.cbegin(), numbers.cend(), [&reach](const QString& number) {
        const double value = readReal(number);
        return value < reach.lowest || value > reach.highest;
    }));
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

