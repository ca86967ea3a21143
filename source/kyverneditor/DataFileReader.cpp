#include "DataFileReader.h"

#include "LoadProgress.h"
#include "TerminationSignals.h"

#include <QChar>
#include <QIODevice>
#include <QString>

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

namespace {

const qint64 blockSize = 1 << 20;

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

using Failure = DataFileReader::Failure;

inline bool isDigit(const char c) { return c >= '0' && c <= '9'; }

inline bool isLetter(const char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool holdsLetter(const char* begin, const char* end)
{
    for (const char* p = begin; p < end; ++p) {
        if (isLetter(*p)) return true;
    }
    return false;
}

// A token that runs over a block's end, of any length, kept as the shortest
// text that reads as the same real: leading zeros are counted, not kept, and
// digits beyond those that can change the nearest real leave a mark that
// keeps the rounding right.
class HeldNumber
{
public:
    void clear() { *this = HeldNumber(); }

    void append(const char* begin, const char* end)
    {
        for (const char* p = begin; p < end && !invalid; ++p) take(*p);
    }

    Token parse(double& value) const
    {
        if (invalid || !digits) return Token::NotANumber;
        std::string text = sign;
        text += integer.empty() ? std::string("0") : integer;
        if (point) {
            text += '.';
            text.append(fractionZeros, '0');
            text += fraction;
            if (sticky) text += '1';
        }
        return parseToken(text.data(), text.data() + text.size(), value);
    }

private:
    // A real has at most 309 digits before the point and none of its own
    // beyond 324 zeros after it; 767 significant digits decide any rounding.
    static constexpr size_t keptIntegerDigits = 400;
    static constexpr size_t keptFractionZeros = 400;
    static constexpr size_t keptFractionDigits = 800;

    void take(const char c)
    {
        if (!started) {
            started = true;
            if (c == '+' || c == '-') {
                sign = c;
                return;
            }
        }
        if (isDigit(c)) {
            digits = true;
            if (!point) {
                if ((integer.empty() && c == '0') || integer.size() >= keptIntegerDigits) return;
                integer += c;
            } else if (integer.empty() && fraction.empty() && c == '0') {
                if (fractionZeros < keptFractionZeros) ++fractionZeros;
            } else if (fraction.size() < keptFractionDigits) {
                fraction += c;
            } else if (c != '0') {
                sticky = true;
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            invalid = true;
        }
    }

    std::string sign;
    std::string integer;
    size_t fractionZeros = 0;
    std::string fraction;
    bool started = false;
    bool point = false;
    bool digits = false;
    bool sticky = false;
    bool invalid = false;
};

// The scan both rule sets share: blocks of any size, UTF-8 decoding, white
// space, fields and line ends. The rules see each field whole when it lies in
// one block, else in pieces, and may end the scan at any point.
template <class Rules>
class LineScanner
{
public:
    explicit LineScanner(Rules& rules) : rules(rules) {}

    Failure scan(const char* p, const char* end)
    {
        while (p < end) {
            const unsigned char c = static_cast<unsigned char>(*p);
            Failure failure = DataFileReader::NoFailure;
            if (sequenceLength > 0) {
                if ((c & 0xC0) != 0x80) {
                    // A broken sequence is one unknown character; the byte is read again.
                    sequenceLength = 0;
                    failure = addCharacter(QChar::ReplacementCharacter);
                } else {
                    codePoint = (codePoint << 6) | (c & 0x3F);
                    ++p;
                    if (++sequenceRead == sequenceLength) failure = addCharacter(decodedCodePoint());
                }
            } else if (c >= 0x80) {
                failure = startSequence(c);
                ++p;
            } else if (c == '\n') {
                failure = endLine();
                ++p;
            } else if (isBlank(*p)) {
                failure = endToken();
                ++p;
            } else {
                const char* q = p;
                while (q < end && isTokenByte(*q)) ++q;
                if (!inToken && q < end && (*q == '\n' || isBlank(*q))) {
                    // The common case: the whole field lies in this block.
                    failure = rules.takeToken(p, q);
                } else {
                    inToken = true;
                    failure = rules.holdBytes(p, q);
                }
                p = q;
            }
            if (failure != DataFileReader::NoFailure) return failure;
        }
        return DataFileReader::NoFailure;
    }

    Failure finish()
    {
        if (sequenceLength > 0) {
            sequenceLength = 0;
            const Failure failure = addCharacter(QChar::ReplacementCharacter);
            if (failure != DataFileReader::NoFailure) return failure;
        }
        const Failure failure = endLine();
        return failure != DataFileReader::NoFailure ? failure : rules.finish();
    }

private:
    Failure startSequence(const unsigned char lead)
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
            return addCharacter(QChar::ReplacementCharacter);
        }
        return DataFileReader::NoFailure;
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

    // A character beyond ASCII separates fields when it is white space;
    // otherwise it belongs to one.
    Failure addCharacter(const uint character)
    {
        if (QChar::isSpace(character)) return endToken();
        inToken = true;
        return rules.holdCharacter();
    }

    Failure endToken()
    {
        if (!inToken) return DataFileReader::NoFailure;
        inToken = false;
        return rules.endToken();
    }

    Failure endLine()
    {
        const Failure failure = endToken();
        return failure != DataFileReader::NoFailure ? failure : rules.endLine();
    }

    Rules& rules;
    bool inToken = false;

    // The character beyond ASCII being decoded.
    uint codePoint = 0;
    int sequenceLength = 0;
    int sequenceRead = 0;
};

// The data set page's rules: every field a real number, no comma or quote, as
// many values in every line as in the first.
class DataSetRules
{
public:
    // Without values kept, every rule still holds; only the rows are not stored.
    DataSetRules(QVector< QVector<double> >& rows, size_t maximumValues)
        : rows(rows), maximumValues(maximumValues)
    {
    }

    Failure takeToken(const char* begin, const char* end)
    {
        double value;
        const Token parsed = parseToken(begin, end, value);
        if (parsed == Token::Number) return addValue(value);
        markCharacters(begin, end);
        return refuseValue(parsed);
    }

    Failure holdBytes(const char* begin, const char* end)
    {
        markCharacters(begin, end);
        if (!tokenRefused) held.append(begin, end);
        return DataFileReader::NoFailure;
    }

    Failure holdCharacter()
    {
        tokenRefused = true;
        return DataFileReader::NoFailure;
    }

    Failure endToken()
    {
        double value;
        const Token parsed = tokenRefused ? Token::NotANumber : held.parse(value);
        held.clear();
        tokenRefused = false;
        return parsed == Token::Number ? addValue(value) : refuseValue(parsed);
    }

    Failure endLine()
    {
        const Failure failure = lineFailure();
        if (failure == DataFileReader::NoFailure && valuesNumber > 0) {
            if (variablesNumber == 0) variablesNumber = valuesNumber;
            rows.append(std::move(row));
            ++rowsNumber;
        }
        row = QVector<double>();
        valuesNumber = 0;
        letter = comma = singleQuote = doubleQuote = refused = tooLarge = false;
        return failure;
    }

    Failure finish() const { return rowsNumber == 0 ? DataFileReader::EmptyFile : DataFileReader::NoFailure; }

private:
    Failure refuseValue(const Token parsed)
    {
        if (parsed == Token::TooLarge) {
            tooLarge = true;
        } else {
            refused = true;
        }
        return countValue();
    }

    // Values of a line that fails are counted, not kept.
    Failure addValue(const double value)
    {
        const size_t index = valuesNumber;
        const Failure failure = countValue();
        if (failure != DataFileReader::NoFailure || lineFails()) return failure;
        if (variablesNumber == 0) {
            row.append(value);
        } else if (index < variablesNumber) {
            if (row.isEmpty()) row.resize(static_cast<int>(variablesNumber));
            row[static_cast<int>(index)] = value;
        }
        return DataFileReader::NoFailure;
    }

    // The first line sets how many values a line holds: once it shows more than
    // the caller takes, the file is refused, and no more of it is read.
    Failure countValue()
    {
        ++valuesNumber;
        if (variablesNumber != 0 || valuesNumber <= maximumValues) return DataFileReader::NoFailure;
        const Failure failure = characterFailure();
        return failure != DataFileReader::NoFailure ? failure : DataFileReader::VariablesLimit;
    }

    void markCharacters(const char* begin, const char* end)
    {
        for (const char* p = begin; p < end; ++p) {
            const char c = *p;
            letter = letter || isLetter(c);
            comma = comma || c == ',';
            singleQuote = singleQuote || c == '\'';
            doubleQuote = doubleQuote || c == '"';
        }
    }

    bool lineFails() const { return letter || comma || singleQuote || doubleQuote || refused || tooLarge; }

    Failure characterFailure() const
    {
        if (letter) return DataFileReader::NonNumericData;
        if (comma) return DataFileReader::CommaCharacter;
        if (singleQuote) return DataFileReader::SingleQuotesCharacter;
        if (doubleQuote) return DataFileReader::DoubleQuotesCharacter;
        return DataFileReader::NoFailure;
    }

    Failure lineFailure() const
    {
        const Failure failure = characterFailure();
        if (failure != DataFileReader::NoFailure) return failure;
        if (valuesNumber == 0) return DataFileReader::NoFailure;
        if (variablesNumber != 0 && valuesNumber != variablesNumber) return DataFileReader::ColumnsNumber;
        if (refused) return DataFileReader::NonNumericData;
        if (tooLarge) return DataFileReader::NumberTooLarge;
        if (valuesNumber > maximumValues) return DataFileReader::VariablesLimit;
        if (rowsNumber >= DataFileReader::maximumInstancesNumber) return DataFileReader::InstancesLimit;
        return DataFileReader::NoFailure;
    }

    QVector< QVector<double> >& rows;
    const size_t maximumValues;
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
    HeldNumber held;
    bool tokenRefused = false;
};

// The input data file check's rules: the engine reads the fields itself, so
// they are not parsed; a line with an ASCII letter (an exponent too) is
// refused, and every line with fields has as many as the first.
class InputDataRules
{
public:
    Failure takeToken(const char* begin, const char* end)
    {
        if (holdsLetter(begin, end)) return DataFileReader::NonNumericData;
        ++fieldsNumber;
        return DataFileReader::NoFailure;
    }

    Failure holdBytes(const char* begin, const char* end)
    {
        return holdsLetter(begin, end) ? DataFileReader::NonNumericData : DataFileReader::NoFailure;
    }

    Failure holdCharacter() const { return DataFileReader::NoFailure; }

    Failure endToken()
    {
        ++fieldsNumber;
        return DataFileReader::NoFailure;
    }

    Failure endLine()
    {
        if (fieldsNumber == 0) return DataFileReader::NoFailure;
        if (columnsNumber == 0) columnsNumber = fieldsNumber;
        if (fieldsNumber != columnsNumber) return DataFileReader::ColumnsNumber;
        fieldsNumber = 0;
        ++linesNumber;
        return DataFileReader::NoFailure;
    }

    Failure finish() const { return linesNumber == 0 ? DataFileReader::EmptyFile : DataFileReader::NoFailure; }

private:
    size_t fieldsNumber = 0;
    size_t columnsNumber = 0;
    size_t linesNumber = 0;
};

template <class Rules>
Failure scanDevice(QIODevice& device, Rules& rules)
{
    LineScanner<Rules> scanner(rules);
    std::vector<char> buffer(static_cast<size_t>(blockSize));
    bool first = true;
    for (;;) {
        // A logout or kill while a large file is read ends the read at the next block.
        if (TerminationSignals::pending()) return DataFileReader::Stopped;
        const qint64 count = device.read(buffer.data(), blockSize);
        if (count < 0) return DataFileReader::ReadError;
        if (count == 0) break;
        const char* begin = buffer.data();
        if (first) {
            first = false;
            if (count >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0) {
                begin += 3;
            }
        }
        const Failure failure = scanner.scan(begin, buffer.data() + count);
        if (failure != DataFileReader::NoFailure) return failure;
        LoadProgress::advance(device.pos(), device.size());
    }
    return scanner.finish();
}

} // namespace

bool DataFileReader::parseValue(const char* begin, const char* end, double& value, bool* tooLarge)
{
    const Token token = parseToken(begin, end, value);
    if (tooLarge) *tooLarge = token == Token::TooLarge;
    return token == Token::Number;
}

DataFileReader::Failure DataFileReader::read(QIODevice& device, QVector< QVector<double> >& matrix,
                                             size_t maximumValues)
{
    QVector< QVector<double> > rows;
    DataSetRules rules(rows, qMin(maximumValues, maximumVariablesNumber));
    const Failure failure = scanDevice(device, rules);
    if (failure != NoFailure) return failure;
    matrix.swap(rows);
    return NoFailure;
}

DataFileReader::Failure DataFileReader::checkInputData(QIODevice& device)
{
    InputDataRules rules;
    return scanDevice(device, rules);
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
    case Stopped:
        return "Error: Data file " + name + " was not read: the editor is ending.";
    }
    return QString();
}

// Its own words where they differ from the page's: no full stop after the
// column and empty-file texts.
QString DataFileReader::inputDataFailureText(Failure failure, const QString& name)
{
    switch (failure) {
    case ColumnsNumber:
        return "Error: File " + name + " has not the same number of columns";
    case EmptyFile:
        return "Error: File " + name + " is empty";
    default:
        return failureText(failure, name);
    }
}
