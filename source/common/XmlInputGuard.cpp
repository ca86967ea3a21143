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

qint64 XmlInputGuard::scan(const char* data, qint64 size)
{
    if (offset == 0) detectUnits(data, size);
    for (qint64 i = 0; i < size; ++i) {
        const uchar byte = uchar(data[i]);
        char unit = 0;
        if (unitWidth == 1) {
            if (byte < 0x80) unit = char(byte);
            if (badLine == 0) checkUtf8(byte);
            if (declarationState != Declaration::Read) noteDeclaration(byte);
        } else {
            partialUnit.append(char(byte));
            if (partialUnit.size() < unitWidth) {
                ++offset;
                continue;
            }
            uint value = 0;
            for (int k = 0; k < unitWidth; ++k)
                value = value << 8 | uchar(partialUnit.at(bigEndian ? k : unitWidth - 1 - k));
            partialUnit.clear();
            if (value < 0x80) unit = char(value);
        }
        ++offset;

        if (unit == '\n') {
            if (!afterCarriageReturn) ++line;
            column = 0;
            afterCarriageReturn = false;
        } else if (unit == '\r') {
            ++line;
            column = 0;
            afterCarriageReturn = true;
        } else {
            afterCarriageReturn = false;
            // Characters as the reader counts them: a UTF-8 sequence is one,
            // or two where UTF-16 needs a pair; a byte order mark none.
            if (unitWidth > 1 || ((byte & 0xC0) != 0x80 && !(declarationState == Declaration::Unread && offset <= 3)))
                column += unitWidth == 1 && byte >= 0xF0 ? 2 : 1;
        }

        lex(unit);
        if (stopped) return qMax<qint64>(0, i + 1 - unitWidth);
    }
    return size;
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
}

void XmlInputGuard::checkUtf8(uchar byte)
{
    if (continuationBytes > 0) {
        if (byte < lowest || byte > highest) {
            // The sequence broken off is the fault: it began at the last character counted.
            badLine = line;
            badColumn = column;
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

void XmlInputGuard::lex(char unit)
{
    // What the last units were, for the ends of comments, sections and
    // instructions; the units that open them are not taken for their end.
    char seen = unit;
    switch (state) {
    case State::Text:
        if (unit == '<') {
            state = State::Markup;
            tagLine = line;
        }
        break;
    case State::Markup:
        if (unit == '!') {
            state = State::Bang;
        } else if (unit == '?') {
            state = State::Instruction;
            seen = 0;
        } else if (unit == '/') {
            state = State::EndTag;
        } else {
            state = State::StartTag;
            attributes = 0;
        }
        break;
    case State::Bang:
        state = unit == '-' ? State::CommentOpen : unit == '[' ? State::CDataOpen : State::Doctype;
        break;
    case State::CommentOpen:
        state = State::Comment;
        seen = 0;
        break;
    case State::Comment:
        if (unit == '>' && previous == '-' && beforePrevious == '-') state = State::Text;
        break;
    case State::CDataOpen:
        if (unit == '[') {
            state = State::CData;
            seen = 0;
        }
        break;
    case State::CData:
        if (unit == '>' && previous == ']' && beforePrevious == ']') state = State::Text;
        break;
    case State::Instruction:
        if (unit == '>' && previous == '?') state = State::Text;
        break;
    case State::EndTag:
        if (unit == '>') state = State::Text;
        break;
    case State::StartTag:
        if (unit == '"' || unit == '\'') {
            quote = unit;
            state = State::AttributeValue;
        } else if (unit == '>') {
            state = State::Text;
        } else if (unit == '=' && ++attributes > attributeLimit) {
            stopped = true;
            refusedLine = tagLine;
        }
        break;
    case State::AttributeValue:
        if (unit == quote) state = State::StartTag;
        break;
    case State::Doctype:
        if (unit == '"' || unit == '\'') {
            quote = unit;
            state = State::DoctypeQuote;
        } else if (unit == '[') {
            state = State::Subset;
        } else if (unit == '>') {
            state = State::Text;
        }
        break;
    case State::DoctypeQuote:
        if (unit == quote) state = State::Doctype;
        break;
    case State::Subset:
        if (unit == '"' || unit == '\'') {
            quote = unit;
            state = State::SubsetQuote;
        } else if (unit == '<') {
            state = State::SubsetMarkup;
        } else if (unit == ']') {
            state = State::Doctype;
        }
        break;
    case State::SubsetQuote:
        if (unit == quote) state = State::Subset;
        break;
    case State::SubsetMarkup:
        if (unit == '!') {
            state = State::SubsetBang;
        } else if (unit == '?') {
            state = State::SubsetInstruction;
            seen = 0;
        } else {
            state = State::Subset;
        }
        break;
    case State::SubsetBang:
        state = unit == '-' ? State::SubsetCommentOpen : State::Subset;
        break;
    case State::SubsetCommentOpen:
        state = State::SubsetComment;
        seen = 0;
        break;
    case State::SubsetComment:
        if (unit == '>' && previous == '-' && beforePrevious == '-') state = State::Subset;
        break;
    case State::SubsetInstruction:
        if (unit == '>' && previous == '?') state = State::Subset;
        break;
    }
    beforePrevious = previous;
    previous = seen;
}
