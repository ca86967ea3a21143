#include "ChartAxis.h"

#include "ScriptText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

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

// The library steps past the ends by a tick, and measures values from them:
// both must stay finite.
constexpr double largestEnd = std::numeric_limits<double>::max() / 16;
constexpr double largestValue = std::numeric_limits<double>::max() / 4;

double neededWidth(double low, double high)
{
    return std::max(smallestWidth, relativeWidth * std::max(std::abs(low), std::abs(high)));
}

void axisEnds(const AxisRange& axis, bool includeZero, double* low, double* high)
{
    *low = includeZero ? std::min(axis.minimum, 0.0) : axis.minimum;
    *high = includeZero ? std::max(axis.maximum, 0.0) : axis.maximum;
    if (*low > *high) std::swap(*low, *high);
}

} // namespace

AxisRange drawableAxis(double minimum, double maximum, bool includeZero)
{
    const double clampedMinimum = std::clamp(minimum, -largestEnd, largestEnd);
    const double clampedMaximum = std::clamp(maximum, -largestEnd, largestEnd);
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

QStringList mergeBins(const QStringList& frequencies, int columns, int* binsPerColumn)
{
    const int count = frequencies.size();
    const int perColumn = columns > 0 && count > columns ? (count + columns - 1) / columns : 1;
    *binsPerColumn = perColumn;
    if (perColumn == 1) return frequencies;
    const double largest = std::numeric_limits<double>::max();
    QStringList merged;
    merged.reserve((count + perColumn - 1) / perColumn);
    for (int first = 0; first < count; first += perColumn) {
        double sum = 0.0;
        const int end = std::min(count, first + perColumn);
        for (int k = first; k < end; ++k) sum += readReal(frequencies.at(k));
        merged << formatReal(std::isnan(sum) ? largest : std::clamp(sum, -largest, largest));
    }
    return merged;
}

namespace {

// The pixel of a value on an axis of the given pixels, far values kept apart
// from one another but within a whole number.
qint64 pixelOf(double value, double low, double high, int pixels)
{
    const double width = high > low ? high - low : 1.0;
    const double pixel = std::floor((value - low) / width * pixels);
    constexpr double farthest = 1e15;
    return static_cast<qint64>(std::isnan(pixel) ? 0.0 : std::clamp(pixel, -farthest, farthest));
}

} // namespace

QVector<int> lineColumnPoints(const QStringList& x, const QStringList& y, const AxisRange& xAxis, int columns)
{
    const int count = std::min(x.size(), y.size());
    QVector<int> kept;
    int runStart = 0;
    int lowest = 0;
    int highest = 0;
    double low = 0.0;
    double high = 0.0;
    qint64 runColumn = 0;
    const auto endRun = [&kept, &runStart, &lowest, &highest](int last) {
        int picked[] = {runStart, lowest, highest, last};
        std::sort(std::begin(picked), std::end(picked));
        for (int k = 0; k < 4; ++k) {
            if (k == 0 || picked[k] != picked[k - 1]) kept.append(picked[k]);
        }
    };
    for (int k = 0; k < count; ++k) {
        const qint64 column = pixelOf(readReal(x.at(k)), xAxis.minimum, xAxis.maximum, columns);
        const double value = readReal(y.at(k));
        if (k > 0 && column == runColumn) {
            if (value < low) {
                low = value;
                lowest = k;
            }
            if (value > high) {
                high = value;
                highest = k;
            }
            continue;
        }
        if (k > 0) endRun(k - 1);
        runStart = lowest = highest = k;
        low = high = value;
        runColumn = column;
    }
    if (count > 0) endRun(count - 1);
    return kept;
}

QVector<int> scatterPixelPoints(const QStringList& x, const QStringList& y, const AxisRange& xAxis,
                                const AxisRange& yAxis, int width, int height)
{
    double xLow = 0.0;
    double xHigh = 0.0;
    double yLow = 0.0;
    double yHigh = 0.0;
    axisEnds(xAxis, false, &xLow, &xHigh);
    axisEnds(yAxis, true, &yLow, &yHigh);
    struct PixelHash
    {
        size_t operator()(const std::pair<qint64, qint64>& pixel) const
        {
            return std::hash<quint64>()(quint64(pixel.first) * 1000003u + quint64(pixel.second));
        }
    };
    std::unordered_set<std::pair<qint64, qint64>, PixelHash> taken;
    QVector<int> kept;
    const int count = std::min(x.size(), y.size());
    for (int k = 0; k < count; ++k) {
        const std::pair<qint64, qint64> pixel(pixelOf(readReal(x.at(k)), xLow, xHigh, width),
                                              pixelOf(readReal(y.at(k)), yLow, yHigh, height));
        if (taken.insert(pixel).second) kept.append(k);
    }
    return kept;
}

QStringList pickEntries(const QStringList& entries, const QVector<int>& positions)
{
    QStringList picked;
    picked.reserve(positions.size());
    for (const int k : positions) picked << entries.at(k);
    return picked;
}
