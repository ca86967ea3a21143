#include "DataFileReader.h"

#include <QIODevice>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <charconv>
#include <cstring>
#include <vector>

namespace {

const qint64 blockSize = 1 << 20;

// Blanks that separate values inside a line; '\n' ends it.
struct ByteClasses
{
    bool blank[256] = {};
    ByteClasses()
    {
        for (const unsigned char c : {' ', '\t', '\r', '\v', '\f'}) {
            blank[c] = true;
        }
    }
};

const ByteClasses classes;

inline bool isBlank(const char c) { return classes.blank[static_cast<unsigned char>(c)]; }

inline bool isDigitOrPoint(const char c) { return (c >= '0' && c <= '9') || c == '.'; }

// Reads the number that starts at begin and returns where it ends, or null
// when the token there is not one whole real number in the C locale.
const char* parseToken(const char* begin, const char* end, double& value)
{
    // from_chars takes no plus sign, the C locale does; "+-5" stays refused.
    const char* start = (begin < end && *begin == '+') ? begin + 1 : begin;
    const char* first = (start == begin && start < end && *start == '-') ? start + 1 : start;
    // A digit or a point must follow, which keeps out "inf" and "nan".
    if (first >= end || !isDigitOrPoint(*first)) {
        return nullptr;
    }
    const std::from_chars_result result = std::from_chars(start, end, value, std::chars_format::fixed);
    if (result.ec != std::errc()) {
        return nullptr;
    }
    if (result.ptr != end && *result.ptr != '\n' && !isBlank(*result.ptr)) {
        return nullptr;
    }
    return result.ptr;
}

class LineParser
{
public:
    explicit LineParser(QVector< QVector<double> >& rows) : rows(rows) { values.reserve(64); }

    // Parses the lines of [begin, end), which ends at a line end or at the file's end.
    DataFileReader::Failure parse(const char* begin, const char* end)
    {
        const char* p = begin;
        while (p < end) {
            const char* lineBegin = p;
            values.clear();
            bool clean = true;
            for (;;) {
                while (p < end && isBlank(*p)) ++p;
                if (p == end || *p == '\n') break;
                double value;
                const char* next = clean ? parseToken(p, end, value) : nullptr;
                if (next) {
                    values.push_back(value);
                    p = next;
                } else {
                    clean = false;
                    while (p < end && *p != '\n' && !isBlank(*p)) ++p;
                }
            }
            const char* lineEnd = p;
            if (p < end) ++p;

            if (clean && values.empty()) continue;
            if (!clean || (variablesNumber != 0 && values.size() != variablesNumber)) {
                // Rare: work out the exact failure, or read a line that holds
                // non-ASCII white space.
                const DataFileReader::Failure failure = parseSlowly(lineBegin, lineEnd);
                if (failure != DataFileReader::NoFailure) return failure;
                if (values.empty()) continue;
            }
            if (variablesNumber == 0) variablesNumber = values.size();
            QVector<double> row(static_cast<int>(values.size()));
            std::memcpy(row.data(), values.data(), values.size() * sizeof(double));
            rows.append(std::move(row));
        }
        return DataFileReader::NoFailure;
    }

private:
    // The line as the text stream would give it, with the checks in their order.
    DataFileReader::Failure parseSlowly(const char* begin, const char* end)
    {
        values.clear();
        const QString line = QString::fromUtf8(begin, static_cast<int>(end - begin)).simplified();
        if (line.isEmpty()) return DataFileReader::NoFailure;

        bool letter = false, comma = false, single = false, quote = false;
        for (const QChar c : line) {
            const ushort u = c.unicode();
            letter = letter || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
            comma = comma || u == ',';
            single = single || u == '\'';
            quote = quote || u == '"';
        }
        if (letter) return DataFileReader::NonNumericData;
        if (comma) return DataFileReader::CommaCharacter;
        if (single) return DataFileReader::SingleQuotesCharacter;
        if (quote) return DataFileReader::DoubleQuotesCharacter;

        const QStringList tokens = line.split(QLatin1Char(' '));
        if (variablesNumber != 0 && static_cast<size_t>(tokens.size()) != variablesNumber) {
            return DataFileReader::ColumnsNumber;
        }
        const QLocale c = QLocale::c();
        for (const QString& token : tokens) {
            bool ok = false;
            const double value = c.toDouble(token, &ok);
            if (!ok) return DataFileReader::NonNumericData;
            values.push_back(value);
        }
        return DataFileReader::NoFailure;
    }

    QVector< QVector<double> >& rows;
    std::vector<double> values;
    size_t variablesNumber = 0;
};

} // namespace

bool DataFileReader::parseValue(const char* begin, const char* end, double& value)
{
    return parseToken(begin, end, value) == end;
}

DataFileReader::Failure DataFileReader::read(QIODevice& device, QVector< QVector<double> >& matrix)
{
    QVector< QVector<double> > rows;
    LineParser parser(rows);

    std::vector<char> buffer(static_cast<size_t>(blockSize));
    size_t kept = 0;
    bool first = true;
    for (;;) {
        if (buffer.size() - kept < static_cast<size_t>(blockSize) / 2) {
            buffer.resize(buffer.size() * 2);
        }
        const qint64 count = device.read(buffer.data() + kept, static_cast<qint64>(buffer.size() - kept));
        if (count < 0) return ReadError;
        const char* begin = buffer.data();
        const char* end = begin + kept + count;
        if (first) {
            first = false;
            if (end - begin >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0) {
                begin += 3;
            }
        }
        if (count == 0) {
            const Failure failure = parser.parse(begin, end);
            if (failure != NoFailure) return failure;
            break;
        }
        // Parse the whole lines, keep the unfinished one for the next block.
        const char* last = end;
        while (last > begin && last[-1] != '\n') --last;
        const Failure failure = parser.parse(begin, last);
        if (failure != NoFailure) return failure;
        kept = static_cast<size_t>(end - last);
        std::memmove(buffer.data(), last, kept);
    }

    if (rows.isEmpty()) return EmptyFile;
    matrix.swap(rows);
    return NoFailure;
}
