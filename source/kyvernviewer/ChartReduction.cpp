/*
 * Reduces chart data before it goes into the page's script. mergeBins groups neighbouring
 * histogram bins into at most a given number of columns, each keeping its highest frequency.
 * lineColumnPoints and scatterPixelPoints both place values on a pixel grid through pixelOf and
 * return ascending positions into the input lists. pickEntries then takes those positions out of
 * the x and y lists alike.
 */
#include "ChartReduction.h"

#include "ScriptText.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

QStringList mergeBins(const QStringList& frequencies, int columns, int* binsPerColumn)
{
    const int count = frequencies.size();
    // Ceiling division, e.g. 10 bins in 4 columns gives 3 per column: columns of 3, 3, 3 and 1.
    // With no column limit, or no more bins than columns, the list comes back as it is.
    const int perColumn = columns > 0 && count > columns ? (count + columns - 1) / columns : 1;
    *binsPerColumn = perColumn;
    if (perColumn == 1) return frequencies;
    QStringList merged;
    merged.reserve((count + perColumn - 1) / perColumn);
    for (int first = 0; first < count; first += perColumn) {
        // The entries are script numbers, so the highest is one of them as written.
        const int end = std::min(count, first + perColumn);
        int highest = first;
        double highestValue = readReal(frequencies.at(first));
        for (int k = first + 1; k < end; ++k) {
            const double value = readReal(frequencies.at(k));
            // Only a strictly higher value replaces, so among equal peaks the first one's text is
            // kept.
            if (value <= highestValue) continue;
            highest = k;
            highestValue = value;
        }
        merged << frequencies.at(highest);
    }
    return merged;
}

namespace {

// The pixel of a value on an axis of the given pixels, far values kept apart
// from one another but within a whole number.
qint64 pixelOf(double value, double low, double high, int pixels)
{
    // An empty or reversed axis is treated as one unit wide rather than dividing by zero or a
    // negative width.
    const double width = high > low ? high - low : 1.0;
    const double pixel = std::floor((value - low) / width * pixels);
    constexpr double farthest = 1e15;
    // NaN maps to pixel 0. Infinite or huge values are clamped so that the cast to qint64 stays in
    // range.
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
    // Sorting and skipping repeats means a one-point run adds its index once. Because runs end in
    // order, kept stays ascending.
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
        // A run lasts only while consecutive points share a column. A point that returns to an
        // earlier column starts a new run. On equal values the earlier lowest or highest stays.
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
    // An empty series adds nothing, so the result is empty.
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
    // Only the y ends are read with the flag set, matching the y axis that includes zero.
    axisEnds(xAxis, false, &xLow, &xHigh);
    axisEnds(yAxis, true, &yLow, &yHigh);
    struct PixelHash
    {
        size_t operator()(const std::pair<qint64, qint64>& pixel) const
        {
            // Equality still compares both coordinates, so a hash collision costs time but never
            // merges two pixels.
            return std::hash<quint64>()(quint64(pixel.first) * 1000003u + quint64(pixel.second));
        }
    };
    std::unordered_set<std::pair<qint64, qint64>, PixelHash> taken;
    QVector<int> kept;
    const int count = std::min(x.size(), y.size());
    for (int k = 0; k < count; ++k) {
        const std::pair<qint64, qint64> pixel(pixelOf(readReal(x.at(k)), xLow, xHigh, width),
                                              pixelOf(readReal(y.at(k)), yLow, yHigh, height));
        // insert succeeds only for the first point to land on a pixel. Later points there are
        // dropped.
        if (taken.insert(pixel).second) kept.append(k);
    }
    return kept;
}

QStringList pickEntries(const QStringList& entries, const QVector<int>& positions)
{
    QStringList picked;
    picked.reserve(positions.size());
    // The order of positions is kept, and so is any repeat among them.
    for (const int k : positions) picked << entries.at(k);
    return picked;
}
