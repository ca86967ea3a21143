#include "DataFileReader.h"

#include <QChar>
#include <QIODevice>
#include <QString>

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

namespace {

const qint64 blockSize = 1 << 20;

// No real number is written with this many characters; a longer token is
// refused without being held.
const size_t longestToken = 1 << 20;

// Blanks that separate values inside a line; '\n' ends it.
struct ByteClasses
{
    bool blank[256] = {};
    bool tokenByte[256] = {};
    ByteClasses()
    {
        for (const unsigned char c : {' ', '\t', '\r', '\v', '\f'}) {
            blank[c] = true;
        }
        for (int c = 0; c < 0x80; ++c) {
            tokenByte[c] = !blank[c] && c != '\n';
        }
    }
};

const ByteClasses classes;

inline bool isBlank(const char c) { return classes.blank[static_cast<unsigned char>(c)]; }

// An ASCII byte that belongs to a token; bytes of other characters are decoded first.
inline bool isTokenByte(const char c) { return classes.tokenByte[static_cast<unsigned char>(c)]; }

inline bool isDigitOrPoint(const char c) { return (c >= '0' && c <= '9') || c == '.'; }

enum class Token { Number, NotANumber, TooLarge };

// Number when [begin, end) is one whole real number in the C locale.
Token parseToken(const char* begin, const char* end, double& value)
{
    // from_chars takes no plus sign, the C locale does; "+-5" stays refused.
    const char* start = (begin < end && *begin == '+') ? begin + 1 : begin;
    const char* first = (start == begin && start < end && *start == '-') ? start + 1 : start;
    // A digit or a point must follow, which keeps out "inf" and "nan".
    if (first >= end || !isDigitOrPoint(*first)) {
        return Token::NotANumber;
    }
    const std::from_chars_result result = std::from_chars(start, end, value, std::chars_format::fixed);
    if (result.ptr != end) return Token::NotANumber;
    if (result.ec == std::errc()) return Token::Number;
    if (result.ec != std::errc::result_out_of_range) return Token::NotANumber;
    // Out of range: beyond the largest real when a digit before the point is
    // not 0, otherwise too small for one, which reads as zero.
    for (const char* p = first; p < end && *p != '.'; ++p) {
        if (*p != '0') return Token::TooLarge;
    }
    value = start != first ? -0.0 : 0.0;
    return Token::Number;
}

// Reads the lines as they come, in blocks of any size: a line is never held
// whole, only its values and the token that runs over a block's end.
class LineScanner
{
public:
    // Without values kept, every rule still holds; only the rows are not stored.
    LineScanner(QVector< QVector<double> >& rows, bool keepValues) : rows(rows), keepValues(keepValues) {}

    DataFileReader::Failure scan(const char* p, const char* end)
    {
        while (p < end) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (sequenceLength > 0) {
                if ((c & 0xC0) != 0x80) {
                    // A broken sequence is one unknown character; the byte is read again.
                    sequenceLength = 0;
                    addCharacter(QChar::ReplacementCharacter);
                    continue;
                }
                codePoint = (codePoint << 6) | (c & 0x3F);
                ++p;
                if (++sequenceRead == sequenceLength) {
                    addCharacter(decodedCodePoint());
                }
                continue;
            }
            if (c >= 0x80) {
                startSequence(c);
                ++p;
                continue;
            }
            if (c == '\n') {
                const DataFileReader::Failure failure = endLine();
                if (failure != DataFileReader::NoFailure) return failure;
                ++p;
                continue;
            }
            if (isBlank(*p)) {
                endToken();
                ++p;
                continue;
            }
            const char* q = p;
            while (q < end && isTokenByte(*q)) ++q;
            if (!inToken && q < end && (*q == '\n' || isBlank(*q))) {
                // The common case: the whole token lies in this block.
                takeToken(p, q);
            } else {
                holdToken(p, q);
            }
            p = q;
        }
        return DataFileReader::NoFailure;
    }

    DataFileReader::Failure finish()
    {
        if (sequenceLength > 0) {
            sequenceLength = 0;
            addCharacter(QChar::ReplacementCharacter);
        }
        return endLine();
    }

    size_t getRowsNumber() const { return rowsNumber; }

private:
    void startSequence(const unsigned char lead)
    {
        sequenceRead = 1;
        if ((lead & 0xE0) == 0xC0) {
            sequenceLength = 2;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            sequenceLength = 3;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            sequenceLength = 4;
            codePoint = lead & 0x07;
        } else {
            sequenceLength = 0;
            addCharacter(QChar::ReplacementCharacter);
        }
    }

    // Overlong forms and surrogates read as unknown characters, as in a QString.
    uint decodedCodePoint()
    {
        static const uint smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        const uint value = codePoint;
        const int length = sequenceLength;
        sequenceLength = 0;
        if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return QChar::ReplacementCharacter;
        }
        return value;
    }

    // A character beyond ASCII separates values when it is white space;
    // otherwise no token that holds it is a number.
    void addCharacter(const uint character)
    {
        if (QChar::isSpace(character)) {
            endToken();
            return;
        }
        inToken = true;
        tokenRefused = true;
    }

    void takeToken(const char* begin, const char* end)
    {
        double value;
        const Token parsed = parseToken(begin, end, value);
        if (parsed == Token::Number) {
            addValue(value);
        } else {
            markCharacters(begin, end);
            refuseValue(parsed);
        }
    }

    void refuseValue(const Token parsed)
    {
        ++valuesNumber;
        if (parsed == Token::TooLarge) {
            tooLarge = true;
        } else {
            refused = true;
        }
    }

    void holdToken(const char* begin, const char* end)
    {
        inToken = true;
        markCharacters(begin, end);
        const size_t length = static_cast<size_t>(end - begin);
        if (tokenRefused || token.size() + length > longestToken) {
            tokenRefused = true;
            token.clear();
        } else {
            token.append(begin, length);
        }
    }

    void endToken()
    {
        if (!inToken) return;
        double value;
        const Token parsed =
            tokenRefused ? Token::NotANumber : parseToken(token.data(), token.data() + token.size(), value);
        if (parsed == Token::Number) {
            addValue(value);
        } else {
            refuseValue(parsed);
        }
        token.clear();
        inToken = false;
        tokenRefused = false;
    }

    void markCharacters(const char* begin, const char* end)
    {
        for (const char* p = begin; p < end; ++p) {
            const char c = *p;
            letter = letter || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            comma = comma || c == ',';
            singleQuote = singleQuote || c == '\'';
            doubleQuote = doubleQuote || c == '"';
        }
    }

    bool lineFails() const { return letter || comma || singleQuote || doubleQuote || refused || tooLarge; }

    // Values of a line that fails are counted, not kept.
    void addValue(const double value)
    {
        const size_t index = valuesNumber++;
        if (!keepValues || lineFails()) return;
        if (variablesNumber == 0) {
            if (index < DataFileReader::maximumVariablesNumber) {
                row.append(value);
            }
        } else if (index < variablesNumber) {
            if (row.isEmpty()) row.resize(static_cast<int>(variablesNumber));
            row[static_cast<int>(index)] = value;
        }
    }

    DataFileReader::Failure endLine()
    {
        endToken();
        const DataFileReader::Failure failure = lineFailure();
        if (failure == DataFileReader::NoFailure && valuesNumber > 0) {
            if (variablesNumber == 0) variablesNumber = valuesNumber;
            if (keepValues) rows.append(std::move(row));
            ++rowsNumber;
        }
        row = QVector<double>();
        valuesNumber = 0;
        letter = comma = singleQuote = doubleQuote = refused = tooLarge = false;
        return failure;
    }

    DataFileReader::Failure lineFailure() const
    {
        if (letter) return DataFileReader::NonNumericData;
        if (comma) return DataFileReader::CommaCharacter;
        if (singleQuote) return DataFileReader::SingleQuotesCharacter;
        if (doubleQuote) return DataFileReader::DoubleQuotesCharacter;
        if (valuesNumber == 0) return DataFileReader::NoFailure;
        if (variablesNumber != 0 && valuesNumber != variablesNumber) return DataFileReader::ColumnsNumber;
        if (refused) return DataFileReader::NonNumericData;
        if (tooLarge) return DataFileReader::NumberTooLarge;
        return limitFailure();
    }

    DataFileReader::Failure limitFailure() const
    {
        if (valuesNumber > DataFileReader::maximumVariablesNumber) return DataFileReader::VariablesLimit;
        if (rowsNumber >= DataFileReader::maximumInstancesNumber) return DataFileReader::InstancesLimit;
        return DataFileReader::NoFailure;
    }

    QVector< QVector<double> >& rows;
    const bool keepValues;
    size_t rowsNumber = 0;
    size_t variablesNumber = 0;

    // The line being read.
    QVector<double> row;
    size_t valuesNumber = 0;
    bool letter = false;
    bool comma = false;
    bool singleQuote = false;
    bool doubleQuote = false;
    bool refused = false;
    bool tooLarge = false;

    // The token that runs over a block's end.
    std::string token;
    bool inToken = false;
    bool tokenRefused = false;

    // The character beyond ASCII being decoded.
    uint codePoint = 0;
    int sequenceLength = 0;
    int sequenceRead = 0;
};

} // namespace

bool DataFileReader::parseValue(const char* begin, const char* end, double& value, bool* tooLarge)
{
    const Token token = parseToken(begin, end, value);
    if (tooLarge) *tooLarge = token == Token::TooLarge;
    return token == Token::Number;
}

DataFileReader::Failure DataFileReader::read(QIODevice& device, QVector< QVector<double> >& matrix)
{
    QVector< QVector<double> > rows;
    const Failure failure = scan(device, rows, true);
    if (failure != NoFailure) return failure;
    matrix.swap(rows);
    return NoFailure;
}

DataFileReader::Failure DataFileReader::check(QIODevice& device)
{
    QVector< QVector<double> > rows;
    return scan(device, rows, false);
}

QString DataFileReader::failureText(Failure failure, const QString& name)
{
    switch (failure) {
    case NoFailure:
        break;
    case NonNumericData:
        return "Error: File " + name + " contains non numeric data.";
    case CommaCharacter:
        return "Error: File " + name + " contains the comma character which is not allowed.";
    case SingleQuotesCharacter:
        return "Error: File " + name + " contains the single quotes character which is not allowed.";
    case DoubleQuotesCharacter:
        return "Error: File " + name + " contains the double quotes character which is not allowed.";
    case ColumnsNumber:
        return "Error: Data file " + name + " has not the same number of columns";
    case EmptyFile:
        return "Error: File " + name + " is empty.";
    case ReadError:
        return "Error: Cannot open data file " + name + " for reading.";
    case VariablesLimit:
        return "Error: Data file " + name + " has more than " + QString::number(maximumVariablesNumber)
               + " values in a line.";
    case InstancesLimit:
        return "Error: Data file " + name + " has more than " + QString::number(maximumInstancesNumber)
               + " instances.";
    case NumberTooLarge:
        return "Error: File " + name + " contains a number beyond the largest real number.";
    }
    return QString();
}

DataFileReader::Failure DataFileReader::scan(QIODevice& device, QVector< QVector<double> >& rows, bool keepValues)
{
    LineScanner scanner(rows, keepValues);

    std::vector<char> buffer(static_cast<size_t>(blockSize));
    bool first = true;
    for (;;) {
        const qint64 count = device.read(buffer.data(), blockSize);
        if (count < 0) return ReadError;
        if (count == 0) break;
        const char* begin = buffer.data();
        if (first) {
            first = false;
            if (count >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0) {
                begin += 3;
            }
        }
        const Failure failure = scanner.scan(begin, buffer.data() + count);
        if (failure != NoFailure) return failure;
    }
    const Failure failure = scanner.finish();
    if (failure != NoFailure) return failure;

    return scanner.getRowsNumber() == 0 ? EmptyFile : NoFailure;
}
