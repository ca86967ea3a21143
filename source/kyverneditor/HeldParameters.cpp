#include "HeldParameters.h"

#include "Helpers.h"
#include "RandomGenerator.h"

#include <limits>

namespace {

// Each value takes two numbers of the generator (a third, rarely, when the first is 0).
const quint64 drawsPerValue = 2;

}

HeldParameters HeldParameters::stored(const QString& text)
{
    HeldParameters held;
    held.storedText = text;
    return held;
}

HeldParameters HeldParameters::draw(quint64 count)
{
    HeldParameters held;
    held.drawnCount = count;
    held.drawnState = RandomGenerator::state();
    RandomGenerator::skip(count * drawsPerValue);
    return held;
}

bool HeldParameters::isEmpty() const
{
    return drawnCount == 0 && storedText.isEmpty();
}

// The values as the generator gives them from the held state; the generator
// is left where it stood.
QString HeldParameters::text() const
{
    if (drawnCount == 0) return storedText;
    const unsigned current = RandomGenerator::state();
    RandomGenerator::seed(drawnState);
    QString text;
    text.reserve(static_cast<int>(qMin<quint64>(drawnCount * 10, std::numeric_limits<int>::max() / 2)));
    for (quint64 p = 0; p < drawnCount; ++p) {
        if (p > 0) text += QLatin1Char(' ');
        text += QString::number(calculateRandomNormal(0.0, 1.0), 'g', 6);
    }
    RandomGenerator::seed(current);
    return text;
}

bool HeldParameters::operator==(const HeldParameters& other) const
{
    return drawnCount == other.drawnCount && drawnState == other.drawnState && storedText == other.storedText;
}
