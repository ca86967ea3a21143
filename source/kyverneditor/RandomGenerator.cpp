/*
 * Holds one state shared by every caller: next() advances it, seed() resets it and state() reads
 * it without changing it.
 */
#include "RandomGenerator.h"

namespace {
unsigned current = 1;
const unsigned multiplierStep = 214013u;
const unsigned incrementStep = 2531011u;
}

unsigned RandomGenerator::next()
{
    // Unsigned overflow wraps modulo 2^32, so the step is defined; from seed 1 the state becomes
    // 2745024, and the first draw is 41.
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
