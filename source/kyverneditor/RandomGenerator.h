#ifndef RANDOMGENERATOR_H
#define RANDOMGENERATOR_H

#include <QtGlobal>

// A 15-bit linear congruential generator (x = x * 214013 + 2531011,
// result bits 16..30). The platform rand() may be 31 bits wide, which
// breaks draws that divide by 32768; all draws go through this instead.
class RandomGenerator
{
public:
    static constexpr unsigned maximum = 0x7FFF;

    static unsigned next();
    static void seed(unsigned value = 1);
    static unsigned state();
};

#endif
