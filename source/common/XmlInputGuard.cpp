#include "XmlInputGuard.h"

#include <QRegularExpression>
#include <QTextCodec>

#include <cstring>

XmlInputGuard::XmlInputGuard(QIODevice* device, int limit) : source(device), attributeLimit(limit) {}

bool XmlInputGuard::atEnd() const
{
    return stoppedEarly || (started && held.isEmpty() && source->atEnd());
}

qint64 XmlInputGuard::bytesAvailable() const
{
    return QIODevice::bytesAvailable() + (stoppedEarly ? 0 : held.size() + source->bytesAvailable());
}

qint64 XmlInputGuard::badByteLine() const
{
    return utf8 ? badLine : 0;
}

qint64 XmlInputGuard::badByteColumn() const
{
    return utf8 ? badColumn : 0;
}

qint64 XmlInputGuard::readData(char* data, qint64 maxSize)
{
    if (stoppedEarly || maxSize <= 0) return 0;
    if (!started) start();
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
            plain[byte] = byte < 0x80 && classOf[byte] == Other && byte != '\n' && byte != '\r';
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
}

// A byte a unit: UTF-8 and the single-byte encodings, which hold all but a
// few documents. Kept tight, as it passes every byte of them.
qint64 XmlInputGuard::scanBytes(uchar* data, qint64 size)
{
    qint64 i = 0;
    for (; i < size; ++i) {
        if (lexer.steady[state] && continuationBytes == 0 && declarationState == Declaration::Read) {
            const qint64 start = i;
            while (i < size && lexer.plain[data[i]]) ++i;
            if (i > start) {
                column += i - start;
                afterCarriageReturn = false;
                if (i == size) break;
            }
        }
        const uchar byte = data[i];
        if (byte >= 0x80 || continuationBytes > 0 || declarationState != Declaration::Read) {
            if (singleByte) {
                checkDefined(byte);
                if (stoppedEarly) break;
            } else if (badLine == 0) {
                checkUtf8(byte);
            }
            // Counted only while the start of the document matters.
            if (declarationState != Declaration::Read) {
                noteDeclaration(byte);
                ++offset;
            }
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
        if (unit == '\n' || unit == '\r')
            countLine(unit);
        else
            afterCarriageReturn = false;
        if (unitClass == Class::Other && lexer.steady[state]) continue;
        const Step step = lex(unit, unitClass);
        if (step == Stop) return i;
        if (step == Replace) data[i + (big ? width - 1 : 0)] = '_';
    }
    return size;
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
    if (utf8Mark) column = -1;
}

QString XmlInputGuard::encodingFault(const QString& declared) const
{
    // Without a name the reader keeps the encoding the first bytes show; a
    // name it knows no codec for it refuses itself.
    QTextCodec* const codec = declared.isEmpty() ? nullptr : QTextCodec::codecForName(declared.toLatin1());
    if (!codec && ebcdic) return unsupportedReason(QStringLiteral("EBCDIC"));
    if (!codec) return QString();
    bool fits = false;
    switch (codec->mibEnum()) {
    case 106: fits = unitWidth == 1; break;
    case 1013: fits = unitWidth == 2 && bigEndian; break;
    case 1014: fits = unitWidth == 2 && !bigEndian; break;
    case 1015: fits = unitWidth == 2; break;
    case 1018: fits = unitWidth == 4 && bigEndian; break;
    case 1019: fits = unitWidth == 4 && !bigEndian; break;
    case 1017: fits = unitWidth == 4; break;
    default:
        bool defined[128];
        if (!definedBytes(declared, defined) || !readsAsAscii(codec)) return unsupportedReason(declared);
        fits = unitWidth == 1 && !utf8Mark;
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

bool XmlInputGuard::readsAsAscii(QTextCodec* codec)
{
    // Each byte alone; then every pair of bytes, which a multi-byte or
    // shifting encoding reads as something else than the two alone.
    QString alone[256];
    for (int byte = 0; byte < 256; ++byte) {
        const char text = char(byte);
        alone[byte] = codec->toUnicode(&text, 1);
        if (alone[byte].size() != 1 || (byte < 0x80) != (alone[byte].at(0).unicode() < 0x80)
            || (byte < 0x80 && alone[byte].at(0).unicode() != byte))
            return false;
    }
    QByteArray pairs;
    QString expected;
    pairs.reserve(2 * 256 * 256);
    expected.reserve(2 * 256 * 256);
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            pairs += char(first);
            pairs += char(second);
            expected += alone[first];
            expected += alone[second];
        }
    }
    QTextDecoder decoder(codec);
    return decoder.toUnicode(pairs) == expected;
}
namespace {

// The bytes from 0x80 up that each single-byte encoding read leaves
// undefined, by the encodings' own tables, which strict readers follow. The
// decoders read some of them as a control or private character (0x81 in
// windows-1252 as U+0081), the others as U+FFFD: either way as a character
// the document does not hold. Keyed by the codec's name; an encoding not
// listed is not read.
struct UndefinedBytes
{
    const char* codec;
    const char* bytes;
};

const UndefinedBytes undefinedBytesTable[] = {
    {"US-ASCII", "80-FF"},
    {"ISO-8859-1", ""},
    {"ISO-8859-2", ""},
    {"ISO-8859-3", "A5 AE BE C3 D0 E3 F0"},
    {"ISO-8859-4", ""},
    {"ISO-8859-5", ""},
    {"ISO-8859-6", "A1-A3 A5-AB AE-BA BC-BE C0 DB-DF F3-FF"},
    {"ISO-8859-7", "AE D2 FF"},
    {"ISO-8859-8", "A1 BF-DE FB-FC FF"},
    {"ISO-8859-9", ""},
    {"ISO-8859-10", ""},
    {"ISO-8859-13", ""},
    {"ISO-8859-14", ""},
    {"ISO-8859-15", ""},
    {"ISO-8859-16", ""},
    {"KOI8-R", ""},
    {"KOI8-U", ""},
    {"windows-1250", "81 83 88 90 98"},
    {"windows-1251", "98"},
    {"windows-1252", "81 8D 8F-90 9D"},
    {"windows-1253", "81 88 8A 8C-90 98 9A 9C-9F AA D2 FF"},
    {"windows-1254", "81 8D-90 9D-9E"},
    {"windows-1255", "81 8A 8C-90 9A 9C-9F CA D9-DF FB-FC FF"},
    {"windows-1256", ""},
    {"windows-1257", "81 83 88 8A 8C 90 98 9A 9C 9F A1 A5"},
    {"windows-1258", "81 8A 8D-90 9A 9D-9E"},
    // The codec of this name reads windows-874 (CP874)...
    {"TIS-620", "81-84 86-90 98-9F DB-DE FC-FF"},
    {"macintosh", ""},
    {"x-mac-greek", ""},
    {"x-mac-cyrillic", ""},
    {"x-mac-centraleurroman", ""},
    {"x-mac-turkish", ""},
};

// ...which defines 0x80-0xA0 where TIS-620 itself defines nothing (the codec
// would read 0x80 as the euro sign): a document declared TIS-620 is held to
// TIS-620.
const char* const tis620Undefined = "80-A0 DB-DE FC-FF";

bool isTis620Name(const QString& declared)
{
    QString name = declared.toUpper();
    name.remove(QLatin1Char('-')).remove(QLatin1Char('_'));
    return name.startsWith(QLatin1String("TIS620"));
}

void markUndefined(const char* ranges, bool defined[128])
{
    for (const QString& range : QString::fromLatin1(ranges).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int first = range.left(2).toInt(nullptr, 16);
        const int last = range.size() > 2 ? range.mid(3).toInt(nullptr, 16) : first;
        for (int byte = first; byte <= last; ++byte) defined[byte - 0x80] = false;
    }
}

}

bool XmlInputGuard::definedBytes(const QString& declared, bool defined[128])
{
    QTextCodec* const codec = declared.isEmpty() ? nullptr : QTextCodec::codecForName(declared.toLatin1());
    if (!codec) return false;
    const QByteArray name = codec->name();
    for (const UndefinedBytes& entry : undefinedBytesTable) {
        if (name != entry.codec) continue;
        for (int i = 0; i < 128; ++i) defined[i] = true;
        markUndefined(isTis620Name(declared) ? tis620Undefined : entry.bytes, defined);
        return true;
    }
    return false;
}

void XmlInputGuard::checkDefined(uchar byte)
{
    if (byte < 0x80 || defined[byte - 0x80]) return;
    stoppedEarly = true;
    undefinedLine = line;
    undefinedColumn = column + 1;
    undefinedValue = byte;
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
        return;
    }
    if (byte < 0x80) return;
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

void XmlInputGuard::noteDeclaration(uchar byte)
{
    if (declarationState == Declaration::Unread) {
        // A byte order mark comes before the declaration.
        if (offset < 3 && byte == uchar("\xEF\xBB\xBF"[offset])) return;
        declarationState = byte == '<' ? Declaration::Reading : Declaration::Read;
    }
    if (declarationState != Declaration::Reading) return;
    declaration.append(char(byte));
    if (declaration.size() <= 5 ? !QByteArray("<?xml").startsWith(declaration) : declaration.size() > 1024) {
        declarationState = Declaration::Read;
    } else if (declaration.endsWith("?>")) {
        declarationState = Declaration::Read;
        static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*(\"([^\"]*)\"|'([^']*)')"));
        const QRegularExpressionMatch match = encoding.match(QString::fromLatin1(declaration));
        if (match.hasMatch()) {
            const QString name = match.captured(2) + match.captured(3);
            const QTextCodec* codec = QTextCodec::codecForName(name.toLatin1());
            utf8 = codec && codec->mibEnum() == 106;
            singleByte = !utf8 && definedBytes(name, defined);
            if (singleByte) declaredEncoding = name;
        }
        declaration.clear();
    }
}

