#ifndef REALSPELLING_H
#define REALSPELLING_H

#include <QByteArray>

// Reals as the project file holds them, QString::number(value, 'g', 6), spelt
// straight into bytes: a network of millions of values is written without a
// string per value. Every value comes out exactly as QString::number spells it.
namespace RealSpelling {

// "-1.23457e-100": the longest text spellSixDigits writes.
constexpr int longestSpelling = 13;

// Writes the spelling into text and returns its length, or 0 for a value it
// leaves to QString::number (zero, infinities, NaN, the rare value too near a
// rounding half or too far from 1 for one exact scaling to decide it).
int spellSixDigits(double value, char* text);
void appendSixDigits(QByteArray& bytes, double value);

}

#endif
