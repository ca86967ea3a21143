#include "RandomGenerator.h"

namespace {
unsigned state = 1;
}

unsigned RandomGenerator::next()
{
    state = state * 214013u + 2531011u;
    return (state >> 16) & maximum;
}

void RandomGenerator::seed(unsigned value)
{
    state = value;
}
