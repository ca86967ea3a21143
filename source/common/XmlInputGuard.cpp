#include "XmlInputGuard.h"

#include <QRegularExpression>
#include <QTextCodec>

XmlInputGuard::XmlInputGuard(QIODevice* device, int limit) : source(device), attributeLimit(limit) {}

bool XmlInputGuard::atEnd() const
{
    return stopped || source->atEnd();
}

qint64 XmlInputGuard::bytesAvailable() const
{
    return QIODevice::bytesAvailable() + (stopped ? 0 : source->bytesAvailable());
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
    if (stopped) return 0;
    const qint64 read = source->read(data, maxSize);
    if (read <= 0) return read;
    return scan(data, read);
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
    }
};

const Lexer lexer;

}

inline bool XmlInputGuard::lex(int unitClass)
{
    // Qualified: QIODevice has a Text of its own.
    const uchar before = state;
    state = lexer.next[before][unitClass];
    if (before == State::Text && state == State::Markup) {
        tagLine = line;
        attributes = 0;
    } else if (before == State::StartTag && unitClass == Class::Equals && ++attributes > attributeLimit) {
        stopped = true;
        refusedLine = tagLine;
        return false;
    }
    return true;
}

qint64 XmlInputGuard::scan(const char* data, qint64 size)
{
    if (offset == 0) detectUnits(data, size);
    if (unitWidth == 1) return scanBytes(reinterpret_cast<const uchar*>(data), size);
    for (qint64 i = 0; i < size; ++i) {
        ++offset;
        partialUnit.append(data[i]);
        if (partialUnit.size() < unitWidth) continue;
        uint unit = 0;
        for (int k = 0; k < unitWidth; ++k) unit = unit << 8 | uchar(partialUnit.at(bigEndian ? k : unitWidth - 1 - k));
        partialUnit.clear();
        if (unit == '\n') {
            if (!afterCarriageReturn) ++line;
            afterCarriageReturn = false;
        } else {
            if (unit == '\r') ++line;
            afterCarriageReturn = unit == '\r';
        }
        if (!lex(unit < 0x80 ? lexer.classOf[unit] : Class::Other)) return qMax<qint64>(0, i + 1 - unitWidth);
    }
    return size;
}

// The same for UTF-8 and the other encodings of a byte a unit, which hold
// all but a few documents: kept tight, as it passes every byte of them.
qint64 XmlInputGuard::scanBytes(const uchar* data, qint64 size)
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
            if (badLine == 0) checkUtf8(byte);
            // Counted only while the start of the document matters.
            if (declarationState != Declaration::Read) {
                noteDeclaration(byte);
                ++offset;
            }
        }
        if (byte == '\n') {
            if (!afterCarriageReturn) ++line;
            column = 0;
            afterCarriageReturn = false;
        } else if (byte == '\r') {
            ++line;
            column = 0;
            afterCarriageReturn = true;
        } else {
            afterCarriageReturn = false;
            // Characters as the reader counts them: a UTF-8 sequence is one,
            // or two where UTF-16 needs a pair.
            column += int((byte & 0xC0) != 0x80) + int(byte >= 0xF0);
        }
        if (!lex(lexer.classOf[byte])) break;
    }
    return i;
}

void XmlInputGuard::detectUnits(const char* data, qint64 size)
{
    auto at = [data, size](int index) { return index < size ? uchar(data[index]) : uchar(0xAA); };
    if (at(0) == 0 && at(1) == 0 && ((at(2) == 0xFE && at(3) == 0xFF) || (at(2) == 0 && at(3) == '<'))) {
        unitWidth = 4;
        bigEndian = true;
    } else if (at(2) == 0 && at(3) == 0 && ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == '<' && at(1) == 0))) {
        unitWidth = 4;
    } else if ((at(0) == 0xFE && at(1) == 0xFF) || (at(0) == 0 && at(1) == '<')) {
        unitWidth = 2;
        bigEndian = true;
    } else if ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == '<' && at(1) == 0)) {
        unitWidth = 2;
    }
    // Only a document read as UTF-8 can hold a byte that is not UTF-8.
    if (unitWidth > 1) utf8 = false;
    // The reader does not count a byte order mark as a character.
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) column = -1;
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
        }
        declaration.clear();
    }
}

