#include "RealSpelling.h"

#include <QString>

#include <cmath>
#include <cstring>

namespace RealSpelling {

namespace {

// The powers of ten a double holds exactly: one product or quotient by them
// is rounded once.
const double exactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
const int exactPowersCount = int(sizeof(exactPowers) / sizeof(exactPowers[0]));

// magnitude scaled by 10^shift, in one rounding.
double scaled(double magnitude, int shift)
{
    return shift >= 0 ? magnitude * exactPowers[shift] : magnitude / exactPowers[-shift];
}

// The six digits of magnitude (100000..999999), rounded half up as
// QString::number rounds, and its decimal exponent after the rounding; false
// where one scaled product cannot decide the rounding: out of the exact
// powers' reach, or too near a half for the product's one rounding error (a
// relative 2^-53, under 2e-9 for a product below 10^7) to be ruled out.
bool sixDigits(double magnitude, int& digits, int& exponent)
{
    // From the binary exponent: the decimal one or one below it. The bits are
    // read directly (a subnormal's reads far out of the powers' reach).
    quint64 bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int binaryExponent = int((bits >> 52) & 0x7FF) - 1023;
    // floor(binaryExponent * log10(2)), exact over the doubles' exponents.
    exponent = (binaryExponent * 78913) >> 18;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int shift = 5 - exponent;
        if (shift >= exactPowersCount || -shift >= exactPowersCount) return false;
        const double product = scaled(magnitude, shift);
        if (product >= 1e6) {
            ++exponent;
            continue;
        }
        // Positive and below 10^6: truncation is the floor.
        const int whole = int(product);
        const double fraction = product - whole;
        if (std::fabs(fraction - 0.5) < 1e-7) return false;
        const int rounded = whole + (fraction > 0.5 ? 1 : 0);
        if (rounded < 100000) {
            --exponent;
            continue;
        }
        // 9.999995 and above carry into the next power of ten.
        if (rounded == 1000000) {
            digits = 100000;
            ++exponent;
        } else {
            digits = rounded;
        }
        return true;
    }
    return false;
}

// Writes the exponent as the 'g' form does: a sign and at least two digits.
char* writeExponent(char* at, int exponent)
{
    *at++ = 'e';
    *at++ = exponent < 0 ? '-' : '+';
    int size = exponent < 0 ? -exponent : exponent;
    if (size >= 100) {
        *at++ = char('0' + size / 100);
        size %= 100;
    }
    *at++ = char('0' + size / 10);
    *at++ = char('0' + size % 10);
    return at;
}

}

int spellSixDigits(double value, char* text)
{
    int digits = 0;
    int exponent = 0;
    if (!std::isfinite(value) || value == 0.0 || !sixDigits(std::fabs(value), digits, exponent)) return 0;
    char figures[6];
    for (int i = 5; i >= 0; --i) {
        figures[i] = char('0' + digits % 10);
        digits /= 10;
    }
    int significant = 6;
    while (significant > 1 && figures[significant - 1] == '0') --significant;

    char* at = text;
    if (value < 0) *at++ = '-';
    if (exponent < -4 || exponent >= 6) {
        *at++ = figures[0];
        if (significant > 1) {
            *at++ = '.';
            for (int i = 1; i < significant; ++i) *at++ = figures[i];
        }
        at = writeExponent(at, exponent);
    } else if (exponent < 0) {
        *at++ = '0';
        *at++ = '.';
        for (int i = -exponent - 1; i > 0; --i) *at++ = '0';
        for (int i = 0; i < significant; ++i) *at++ = figures[i];
    } else {
        const int whole = exponent + 1;
        for (int i = 0; i < whole; ++i) *at++ = figures[i];
        if (significant > whole) {
            *at++ = '.';
            for (int i = whole; i < significant; ++i) *at++ = figures[i];
        }
    }
    return int(at - text);
}

void appendSixDigits(QByteArray& bytes, double value)
{
    char text[longestSpelling];
    const int length = spellSixDigits(value, text);
    if (length > 0) {
        bytes.append(text, length);
    } else {
        bytes += QString::number(value, 'g', 6).toLatin1();
    }
}

}
