#include "XmlInputGuard.h"
#include "SingleByteEncoding.h"

#include <QRegularExpression>
#include <QTextCodec>

#include <cstring>

namespace {

// A stretch of bytes the reader takes well under a millisecond to read.
constexpr qint64 bytesPerStopCheck = 64 * 1024;

}

XmlInputGuard::XmlInputGuard(QIODevice* device, int limit) : source(device), attributeLimit(limit) {}

XmlInputGuard::~XmlInputGuard() = default;

bool XmlInputGuard::atEnd() const
{
    if (decoding) return decoded.isEmpty() && (decodingEnded || unitsAtEnd());
    return unitsAtEnd();
}

bool XmlInputGuard::unitsAtEnd() const
{
    return stoppedEarly || (started && held.isEmpty() && source->atEnd());
}

qint64 XmlInputGuard::bytesAvailable() const
{
    return QIODevice::bytesAvailable() + decoded.size() + (stoppedEarly ? 0 : held.size() + source->bytesAvailable());
}

qint64 XmlInputGuard::badByteLine() const
{
    return utf8 ? badLine : 0;
}

qint64 XmlInputGuard::badByteColumn() const
{
    return utf8 ? badColumn : 0;
}

QString XmlInputGuard::decodedEncoding() const
{
    return decoding ? declaredEncoding : QString();
}

qint64 XmlInputGuard::readData(char* data, qint64 maxSize)
{
    if (maxSize <= 0) return 0;
    if (stopCheck && !stoppedEarly && fed >= nextStopCheck) {
        nextStopCheck = fed + bytesPerStopCheck;
        if (stopCheck()) {
            heardStop = true;
            stoppedEarly = true;
            decoded.clear();
            return 0;
        }
    }
    if (!started) start();
    if (!decoding) {
        const qint64 passed = readUnits(data, maxSize);
        if (passed > 0) fed += passed;
        return passed;
    }
    // The reader gets what the converter made of the bytes looked at.
    while (decoded.isEmpty() && !decodingEnded) {
        QByteArray bytes(int(qMin<qint64>(maxSize, 16384)), Qt::Uninitialized);
        const qint64 passed = readUnits(bytes.data(), bytes.size());
        decodingEnded = passed <= 0 || unitsAtEnd();
        decoded = encoding->decode(bytes.constData(), qMax<qint64>(passed, 0), decodingEnded);
    }
    const qint64 size = qMin<qint64>(decoded.size(), maxSize);
    std::memcpy(data, decoded.constData(), size_t(size));
    decoded.remove(0, int(size));
    fed += size;
    return size;
}

qint64 XmlInputGuard::readUnits(char* data, qint64 maxSize)
{
    if (stoppedEarly) return 0;
    qint64 size = qMin<qint64>(held.size(), maxSize);
    std::memcpy(data, held.constData(), size_t(size));
    held.remove(0, int(size));
    if (size < maxSize) {
        const qint64 read = source->read(data + size, maxSize - size);
        if (read < 0 && size == 0) return read;
        if (read > 0) size += read;
    }
    // Units are looked at whole: the first bytes of one wait for the rest.
    while (size % unitWidth != 0 && size < maxSize && !source->atEnd()) {
        const qint64 more = source->read(data + size, qMin<qint64>(maxSize - size, unitWidth - size % unitWidth));
        if (more <= 0) break;
        size += more;
    }
    const qint64 part = size % unitWidth;
    if (part > 0 && !source->atEnd()) {
        held.prepend(data + size - part, int(part));
        size -= part;
    }
    uchar* bytes = reinterpret_cast<uchar*>(data);
    switch (unitWidth) {
    case 2: return bigEndian ? scanUnits<2, true>(bytes, size) : scanUnits<2, false>(bytes, size);
    case 4: return bigEndian ? scanUnits<4, true>(bytes, size) : scanUnits<4, false>(bytes, size);
    default: return scanBytes(bytes, size);
    }
}

qint64 XmlInputGuard::writeData(const char*, qint64)
{
    return -1;
}

namespace {

// What the lexer tells apart in the markup.
enum Class : uchar { Less, Greater, Double, Single, Equals, Dash, Question, Open, Close, Bang, Slash, Other, Classes };

// Where the markup stands; a quote, and each step towards the end of a
// comment, section or instruction, is a state of its own.
enum State : uchar {
    Text,
    Markup,
    MarkupBang,
    CommentOpen,
    Comment,
    CommentDash,
    CommentDashes,
    CDataOpen,
    CData,
    CDataClose,
    CDataCloses,
    Instruction,
    InstructionQuestion,
    EndTag,
    StartTag,
    SingleValue,
    DoubleValue,
    Doctype,
    DoctypeSingle,
    DoctypeDouble,
    Subset,
    SubsetSingle,
    SubsetDouble,
    SubsetMarkup,
    SubsetBang,
    SubsetCommentOpen,
    SubsetComment,
    SubsetCommentDash,
    SubsetCommentDashes,
    SubsetInstruction,
    SubsetInstructionQuestion,
    States
};

struct Lexer
{
    uchar classOf[256];
    uchar next[States][Classes];
    // ASCII bytes of no class but a line's, and the states they leave as
    // they are: most of a document, passed over in one go.
    bool plain[256];
    bool steady[States];
    // The states where a document type's keyword or literal may start or go on.
    bool doctype[States];

    Lexer()
    {
        for (int byte = 0; byte < 256; ++byte) classOf[byte] = Other;
        const char specials[] = "<>\"'=-?[]!/";
        for (int k = 0; k < Classes - 1; ++k) classOf[uchar(specials[k])] = uchar(k);
        for (int state = 0; state < States; ++state)
            for (int unit = 0; unit < Classes; ++unit) next[state][unit] = uchar(state);

        auto all = [this](State from, State to) {
            for (int unit = 0; unit < Classes; ++unit) next[from][unit] = to;
        };
        auto on = [this](State from, Class unit, State to) { next[from][unit] = to; };
        // Ends after two dashes, two brackets or a question mark: a third
        // dash or bracket, or a second question mark, keeps the count.
        auto closing = [&](State body, Class mark, State once, State twice, State after) {
            on(body, mark, once);
            all(once, body);
            on(once, mark, twice == once ? once : twice);
            if (twice != once) {
                all(twice, body);
                on(twice, mark, twice);
            }
            on(twice, Greater, after);
        };

        on(Text, Less, Markup);
        all(Markup, StartTag);
        on(Markup, Bang, MarkupBang);
        on(Markup, Question, Instruction);
        on(Markup, Slash, EndTag);
        all(MarkupBang, Doctype);
        on(MarkupBang, Dash, CommentOpen);
        on(MarkupBang, Open, CDataOpen);
        all(CommentOpen, Comment);
        closing(Comment, Dash, CommentDash, CommentDashes, Text);
        on(CDataOpen, Open, CData);
        closing(CData, Close, CDataClose, CDataCloses, Text);
        closing(Instruction, Question, InstructionQuestion, InstructionQuestion, Text);
        on(EndTag, Greater, Text);
        on(StartTag, Single, SingleValue);
        on(StartTag, Double, DoubleValue);
        on(StartTag, Greater, Text);
        on(SingleValue, Single, StartTag);
        on(DoubleValue, Double, StartTag);
        on(Doctype, Single, DoctypeSingle);
        on(Doctype, Double, DoctypeDouble);
        on(Doctype, Open, Subset);
        on(Doctype, Greater, Text);
        on(DoctypeSingle, Single, Doctype);
        on(DoctypeDouble, Double, Doctype);
        on(Subset, Single, SubsetSingle);
        on(Subset, Double, SubsetDouble);
        on(Subset, Less, SubsetMarkup);
        on(Subset, Close, Doctype);
        on(SubsetSingle, Single, Subset);
        on(SubsetDouble, Double, Subset);
        all(SubsetMarkup, Subset);
        on(SubsetMarkup, Bang, SubsetBang);
        on(SubsetMarkup, Question, SubsetInstruction);
        all(SubsetBang, Subset);
        on(SubsetBang, Dash, SubsetCommentOpen);
        all(SubsetCommentOpen, SubsetComment);
        closing(SubsetComment, Dash, SubsetCommentDash, SubsetCommentDashes, Subset);
        closing(SubsetInstruction, Question, SubsetInstructionQuestion, SubsetInstructionQuestion, Subset);

        for (int byte = 0; byte < 256; ++byte)
            plain[byte] = ((byte >= 0x20 && byte < 0x7F) || byte == '\t') && classOf[byte] == Other;
        for (int state = 0; state < States; ++state) steady[state] = next[state][Other] == state;
        // A document type's keywords and literals are read unit by unit.
        steady[Doctype] = steady[DoctypeSingle] = steady[DoctypeDouble] = false;
        for (int state = 0; state < States; ++state)
            doctype[state] =
                state == MarkupBang || state == Doctype || state == DoctypeSingle || state == DoctypeDouble;
    }
};

const Lexer lexer;

}

inline XmlInputGuard::Step XmlInputGuard::lex(uint unit, int unitClass)
{
    // Qualified: QIODevice has a Text of its own.
    const uchar before = state;
    state = lexer.next[before][unitClass];
    if (before == State::Text && state == State::Markup) {
        tagLine = line;
        attributes = 0;
    } else if (before == State::StartTag && unitClass == Class::Equals && ++attributes > attributeLimit) {
        stoppedEarly = true;
        refusedLine = tagLine;
        return Stop;
    } else if (lexer.doctype[before]) {
        return doctypeUnit(before, unit);
    }
    return Pass;
}

// Tells a system literal from a public identifier, by the keyword before it.
XmlInputGuard::Step XmlInputGuard::doctypeUnit(uchar before, uint unit)
{
    if (before == State::MarkupBang) {
        doctypeWord = QByteArray(1, char(unit));
        doctypeLiterals = 0;
        publicId = false;
    } else if (before == State::Doctype) {
        if ((unit | 0x20) >= 'a' && (unit | 0x20) <= 'z') {
            if (doctypeWord.size() < 8) doctypeWord += char(unit);
        } else if (!doctypeWord.isEmpty()) {
            if (doctypeWord == "PUBLIC") publicId = true;
            if (doctypeWord == "SYSTEM") publicId = false;
            doctypeWord.clear();
        }
        if (state == State::DoctypeSingle || state == State::DoctypeDouble)
            systemLiteral = !publicId || ++doctypeLiterals > 1;
    } else if (state == before && systemLiteral && (unit == '<' || unit == '&')) {
        // A system literal may hold them, but the reader takes them for
        // markup. No one reads the identifier: the reader gets another character.
        return Replace;
    }
    return Pass;
}

inline void XmlInputGuard::countLine(uint unit)
{
    if (unit == '\n') {
        if (!afterCarriageReturn) ++line;
        afterCarriageReturn = false;
    } else {
        ++line;
        afterCarriageReturn = true;
    }
}

void XmlInputGuard::start()
{
    started = true;
    while (held.size() < 4) {
        const QByteArray more = source->read(4 - held.size());
        if (more.isEmpty()) break;
        held += more;
    }
    detectUnits(held);
    if (unitWidth == 1) readDeclaration();
}

// A byte a unit: UTF-8 and the single-byte encodings, which hold all but a
// few documents. Kept tight, as it passes every byte of them.
qint64 XmlInputGuard::scanBytes(uchar* data, qint64 size)
{
    qint64 i = 0;
    for (; i < size; ++i) {
        if (lexer.steady[state] && continuationBytes == 0) {
            const qint64 start = i;
            while (i < size && lexer.plain[data[i]]) ++i;
            if (i > start) {
                column += i - start;
                afterCarriageReturn = false;
                if (i == size) break;
            }
        }
        const uchar byte = data[i];
        if (byte >= 0x80 || continuationBytes > 0) {
            if (singleByte) {
                checkDefined(byte);
                if (stoppedEarly) break;
            } else if (badLine == 0) {
                checkUtf8(byte);
            }
        } else if (!lexer.plain[byte] && byte != '\n' && byte != '\r' && lexer.classOf[byte] == Class::Other) {
            // A control, which a single-byte encoding may read as another.
            const uint character = singleByte ? encoding->character(byte) : byte;
            if (!SingleByteEncoding::isAllowedInXml(character)) noteForbidden(character, column + 1);
        }
        if (byte == '\n' || byte == '\r') {
            countLine(byte);
            column = 0;
        } else {
            afterCarriageReturn = false;
            // Characters as the reader counts them: a UTF-8 sequence is one,
            // or two where UTF-16 needs a pair; in a single-byte encoding each byte.
            column += singleByte ? 1 : int((byte & 0xC0) != 0x80) + int(byte >= 0xF0);
        }
        const Step step = lex(byte, lexer.classOf[byte]);
        if (step == Stop) break;
        if (step == Replace) data[i] = '_';
    }
    return i;
}

// UTF-16 and UTF-32: a unit below 0x80 is that character, every other one
// (surrogates too) is none of the markup.
template <int width, bool big>
qint64 XmlInputGuard::scanUnits(uchar* data, qint64 size)
{
    const qint64 end = size - size % width;
    for (qint64 i = 0; i < end; i += width) {
        const uchar* at = data + i;
        uint unit = 0;
        for (int k = 0; k < width; ++k) unit = unit << 8 | at[big ? k : width - 1 - k];
        if (width == 4 && unit > 0xFFFF) {
            stoppedEarly = true;
            wide = unit;
            wideLine = line;
            return i;
        }
        const int unitClass = unit < 0x80 ? lexer.classOf[unit] : int(Class::Other);
        if (unit == '\n' || unit == '\r') {
            countLine(unit);
            column = 0;
        } else {
            afterCarriageReturn = false;
            ++column;
        }
        if (forbiddenLine == 0) checkUnit(unit);
        if (unitClass == Class::Other && lexer.steady[state]) continue;
        const Step step = lex(unit, unitClass);
        if (step == Stop) return i;
        if (step == Replace) data[i + (big ? width - 1 : 0)] = '_';
    }
    return size;
}

// A unit of UTF-16 or UTF-32, counted already.
void XmlInputGuard::checkUnit(uint unit)
{
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (highSurrogate != 0 && !low) noteForbidden(highSurrogate, highSurrogateColumn);
    if (high && unitWidth == 2) {
        highSurrogate = unit;
        highSurrogateLine = line;
        highSurrogateColumn = column;
        return;
    }
    if (low && highSurrogate != 0 && unitWidth == 2) {
        highSurrogate = 0;
        return;
    }
    if (forbiddenLine != 0) return;
    if (!SingleByteEncoding::isAllowedInXml(unit)) noteForbidden(unit, column);
}

void XmlInputGuard::noteForbidden(uint code, qint64 at)
{
    if (forbiddenLine != 0) return;
    forbiddenCode = code;
    // A lone high surrogate stands where it was met, maybe a line before.
    forbiddenLine = code == highSurrogate && highSurrogate != 0 ? highSurrogateLine : line;
    forbiddenColumn = at;
    highSurrogate = 0;
}

void XmlInputGuard::detectUnits(const QByteArray& head)
{
    auto at = [&head](int index) { return index < head.size() ? uchar(head.at(index)) : uchar(0xAA); };
    bool marked = false;
    if (at(0) == 0 && at(1) == 0 && ((at(2) == 0xFE && at(3) == 0xFF) || (at(2) == 0 && at(3) == '<'))) {
        unitWidth = 4;
        bigEndian = true;
        marked = at(2) == 0xFE;
    } else if (at(2) == 0 && at(3) == 0 && ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == '<' && at(1) == 0))) {
        unitWidth = 4;
        marked = at(0) == 0xFF;
    } else if ((at(0) == 0xFE && at(1) == 0xFF) || (at(0) == 0 && at(1) == '<')) {
        unitWidth = 2;
        bigEndian = true;
        marked = at(0) == 0xFE;
    } else if ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == '<' && at(1) == 0)) {
        unitWidth = 2;
        marked = at(0) == 0xFF;
    }
    // Without a mark, the reader takes a document declared plain UTF-16 or
    // UTF-32 to be in the host's byte order, whatever the first bytes show:
    // given a mark, it reads them in the order they are in.
    if (unitWidth > 1 && !marked) {
        static const char* const marks[] = {"\xFF\xFE", "\xFE\xFF", "\xFF\xFE\0\0", "\0\0\xFE\xFF"};
        held.prepend(QByteArray(marks[(unitWidth == 4 ? 2 : 0) + int(bigEndian)], unitWidth));
    }
    // "<?xm" in EBCDIC: the reader takes it for broken UTF-8.
    ebcdic = at(0) == 0x4C && at(1) == 0x6F && at(2) == 0xA7 && at(3) == 0x94;
    // Only a document read as UTF-8 can hold a byte that is not UTF-8.
    if (unitWidth > 1) utf8 = false;
    // The reader does not count a byte order mark as a character.
    utf8Mark = at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF;
    if (utf8Mark || unitWidth > 1) column = -1;
}

QString XmlInputGuard::encodingFault(const QString& declared) const
{
    if (decoding) return QString();
    // Without a name the reader keeps the encoding the first bytes show; a
    // name it knows no codec for it refuses itself.
    QTextCodec* const codec = declared.isEmpty() ? nullptr : QTextCodec::codecForName(declared.toLatin1());
    const bool tabled = !declared.isEmpty() && SingleByteEncoding(declared).isValid();
    if (!codec && !tabled) return ebcdic ? unsupportedReason(QStringLiteral("EBCDIC")) : QString();
    bool fits = false;
    switch (tabled ? 0 : codec->mibEnum()) {
    case 106: fits = unitWidth == 1; break;
    case 1013: fits = unitWidth == 2 && bigEndian; break;
    case 1014: fits = unitWidth == 2 && !bigEndian; break;
    case 1015: fits = unitWidth == 2; break;
    case 1018: fits = unitWidth == 4 && bigEndian; break;
    case 1019: fits = unitWidth == 4 && !bigEndian; break;
    case 1017: fits = unitWidth == 4; break;
    default:
        // A single-byte encoding in single bytes is decoded here, unless its
        // declaration is not one the guard takes apart: the reader's own
        // codec of that name would read other characters.
        if (!tabled && !SingleByteEncoding::converterKnows(declared)) return unknownNameReason(declared, codec);
        if (!tabled || (unitWidth == 1 && !utf8Mark)) return unsupportedReason(declared);
    }
    if (fits) return QString();
    QString first = QStringLiteral("in single bytes");
    if (utf8Mark) first = QStringLiteral("a UTF-8 byte order mark");
    if (unitWidth > 1)
        first = QStringLiteral("in UTF-%1 %2").arg(unitWidth * 8).arg(bigEndian ? "big-endian" : "little-endian");
    return QStringLiteral("it declares the encoding %1, but its first bytes are %2").arg(declared, first);
}

QString XmlInputGuard::unsupportedReason(const QString& encoding)
{
    return QStringLiteral("its encoding %1 is not supported (only UTF-8, UTF-16, UTF-32 and single-byte encodings "
                          "that are ASCII in their lower half are read)")
        .arg(encoding);
}

QString XmlInputGuard::unknownNameReason(const QString& encoding, const QTextCodec* codec)
{
    // The toolkit may know the encoding by a name the converter knows too.
    QList<QByteArray> names = codec->aliases();
    names.prepend(codec->name());
    QString known;
    for (const QByteArray& name : names) {
        if (!SingleByteEncoding(QString::fromLatin1(name)).isValid()) continue;
        known = QString::fromLatin1(name);
        break;
    }
    return QStringLiteral("its encoding %1 is not a name the system's converter (iconv) knows, and single-byte "
                          "encodings are read as the converter reads them")
               .arg(encoding)
        + (known.isEmpty() ? QString() : QStringLiteral("; the converter knows this encoding as %1").arg(known));
}

// The declaration is read whole before a byte of it goes on: the encoding it
// names decides how the rest is read.
void XmlInputGuard::readDeclaration()
{
    const int from = utf8Mark ? 3 : 0;
    const int longest = 1024;
    while (held.size() < from + longest && held.indexOf("?>", from) < 0
           && QByteArray("<?xml").startsWith(held.mid(from, 5))) {
        const QByteArray more = source->read(from + longest - held.size());
        if (more.isEmpty()) break;
        held += more;
    }
    const int end = held.indexOf("?>", from);
    if (end < 0 || end + 2 - from > longest || !held.mid(from).startsWith("<?xml")) return;
    const QString declaration = QString::fromLatin1(held.constData() + from, end + 2 - from);

    static const QRegularExpression named(QStringLiteral("encoding\\s*=\\s*(\"([^\"]*)\"|'([^']*)')"));
    const QRegularExpressionMatch name = named.match(declaration);
    if (!name.hasMatch()) return;
    declaredEncoding = name.captured(2) + name.captured(3);
    encoding.reset(new SingleByteEncoding(declaredEncoding));
    if (!encoding->isValid()) {
        encoding.reset();
        const QTextCodec* codec = QTextCodec::codecForName(declaredEncoding.toLatin1());
        utf8 = codec && codec->mibEnum() == 106;
        return;
    }
    utf8 = false;
    singleByte = true;
    // The whole declaration, in its order, so that what is left of it after
    // the name is blanked is what the reader would have checked.
    static const QRegularExpression whole(QStringLiteral(
        "^<\\?xml[ \t\r\n]+version[ \t\r\n]*=[ \t\r\n]*(\"[^\"]*\"|'[^']*')[ \t\r\n]+"
        "(encoding[ \t\r\n]*=[ \t\r\n]*(\"[^\"]*\"|'[^']*'))"
        "([ \t\r\n]+standalone[ \t\r\n]*=[ \t\r\n]*(\"[^\"]*\"|'[^']*'))?[ \t\r\n]*\\?>$"));
    const QRegularExpressionMatch parts = whole.match(declaration);
    if (utf8Mark || !parts.hasMatch()) return;
    decoding = true;
    held.replace(from + parts.capturedStart(2), parts.capturedLength(2), QByteArray(parts.capturedLength(2), ' '));
}

void XmlInputGuard::checkDefined(uchar byte)
{
    if (!encoding->defines(byte)) {
        stoppedEarly = true;
        undefinedLine = line;
        undefinedColumn = column + 1;
        undefinedValue = byte;
        return;
    }
    const uint character = encoding->character(byte);
    if (!SingleByteEncoding::isAllowedInXml(character)) noteForbidden(character, column + 1);
}

void XmlInputGuard::checkUtf8(uchar byte)
{
    if (continuationBytes > 0) {
        if (byte < lowest || byte > highest) {
            // The sequence broken off is the fault: it began at the last character counted.
            badLine = line;
            badColumn = column;
            continuationBytes = 0;
            return;
        }
        --continuationBytes;
        lowest = 0x80;
        highest = 0xBF;
        sequence = sequence << 6 | (byte & 0x3F);
        // The column of its first byte, counted already.
        if (continuationBytes == 0 && (sequence == 0xFFFE || sequence == 0xFFFF)) noteForbidden(sequence, column);
        return;
    }
    if (byte < 0x80) return;
    sequence = byte & 0x0F;
    if (byte >= 0xC2 && byte <= 0xDF) {
        continuationBytes = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        continuationBytes = 2;
        if (byte == 0xE0) lowest = 0xA0;
        if (byte == 0xED) highest = 0x9F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        continuationBytes = 3;
        if (byte == 0xF0) lowest = 0x90;
        if (byte == 0xF4) highest = 0x8F;
    } else {
        badLine = line;
        badColumn = column + 1;
    }
}
