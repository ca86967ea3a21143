#include "HeldParameters.h"

#include "Helpers.h"
#include "LoadProgress.h"
#include "RandomGenerator.h"
#include "RealSpelling.h"
#include "XmlText.h"

#include <QIODevice>

#include <algorithm>

#include <limits>

namespace {

// Bytes of spelt values handed on at a time.
const int blockSize = 1 << 20;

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
    // Walked, not skipped: a value takes two numbers of the generator, and
    // one more for each 0 drawn first, so only the numbers themselves tell
    // where a draw of count values leaves the generator.
    for (quint64 p = 0; p < count; ++p) {
        if (p % (1 << 16) == 0) LoadProgress::advance(static_cast<qint64>(p), static_cast<qint64>(count));
        while (RandomGenerator::next() == 0) {
        }
        RandomGenerator::next();
    }
    return held;
}

bool HeldParameters::isEmpty() const
{
    return drawnCount == 0 && storedText.isEmpty();
}

// The values as the generator gives them from the held state, in blocks of
// bytes; the generator is left where it stood. A block ends the last value
// that starts before its size; consume returns false to stop.
bool HeldParameters::spell(const std::function<bool(const QByteArray&)>& consume) const
{
    if (drawnCount == 0) return true;
    const unsigned current = RandomGenerator::state();
    RandomGenerator::seed(drawnState);
    QByteArray block(blockSize + RealSpelling::longestSpelling + 1, Qt::Uninitialized);
    char* const start = block.data();
    char* at = start;
    bool going = true;
    for (quint64 p = 0; p < drawnCount && going; ++p) {
        if (p > 0) *at++ = ' ';
        const double value = calculateRandomNormal(0.0, 1.0);
        const int length = RealSpelling::spellSixDigits(value, at);
        if (length > 0) {
            at += length;
        } else {
            const QByteArray text = QString::number(value, 'g', 6).toLatin1();
            at = std::copy(text.constBegin(), text.constEnd(), at);
        }
        if (at - start >= blockSize || p + 1 == drawnCount) {
            block.resize(int(at - start));
            going = consume(block);
            block.resize(blockSize + RealSpelling::longestSpelling + 1);
            at = block.data();
        }
    }
    RandomGenerator::seed(current);
    return going;
}

QString HeldParameters::text() const
{
    if (drawnCount == 0) return storedText;
    QString text;
    text.reserve(static_cast<int>(qMin<quint64>(drawnCount * 10, std::numeric_limits<int>::max() / 2)));
    spell([&text](const QByteArray& block) {
        text += QLatin1String(block);
        return true;
    });
    return text;
}

qint64 HeldParameters::writtenBytes() const
{
    if (drawnCount == 0) return storedText.size();
    return static_cast<qint64>(qMin<quint64>(drawnCount, 1ull << 40) * 10);
}

bool HeldParameters::write(QIODevice& device, const std::function<bool()>& stopRequested) const
{
    const auto writeBlock = [&device, &stopRequested](const QByteArray& block) {
        if (device.write(block) != block.size()) return false;
        return !(stopRequested && stopRequested());
    };
    if (drawnCount == 0)
        return XmlText::writeElementText(storedText, blockSize, [&writeBlock](const QString& written) {
            return writeBlock(written.toUtf8());
        });
    return spell(writeBlock);
}

bool HeldParameters::operator==(const HeldParameters& other) const
{
    return drawnCount == other.drawnCount && drawnState == other.drawnState && storedText == other.storedText;
}
