#include "RandomGenerator.h"

namespace {
unsigned current = 1;
const unsigned multiplierStep = 214013u;
const unsigned incrementStep = 2531011u;
}

unsigned RandomGenerator::next()
{
    current = current * multiplierStep + incrementStep;
    return (current >> 16) & maximum;
}

void RandomGenerator::seed(unsigned value)
{
    current = value;
}

unsigned RandomGenerator::state()
{
    return current;
}

// x -> a x + c applied n times is x -> A x + C: A and C are built from the
// powers of the step by squaring.
void RandomGenerator::skip(quint64 count)
{
    unsigned multiplier = multiplierStep;
    unsigned increment = incrementStep;
    unsigned totalMultiplier = 1u;
    unsigned totalIncrement = 0u;
    for (quint64 n = count; n > 0; n >>= 1) {
        if (n & 1u) {
            totalMultiplier *= multiplier;
            totalIncrement = totalIncrement * multiplier + increment;
        }
        increment = (multiplier + 1u) * increment;
        multiplier *= multiplier;
    }
    current = totalMultiplier * current + totalIncrement;
}
