#include "XmlText.h"

#include <QDomDocument>
#include <QDomNamedNodeMap>
#include <QRegularExpression>
#include <QTextCodec>
#include <QTextStream>
#include <QVector>

#include <algorithm>

namespace XmlText {

namespace {

bool allowedSingle(ushort code)
{
    if (code >= 0x20) return code < 0xFFFE;
    return code == 0x9 || code == 0xA || code == 0xD;
}

QString elementStep(const QDomElement& element)
{
    const QString index = element.attribute(QStringLiteral("Index"));
    return index.isEmpty() ? element.tagName() : element.tagName() + QLatin1Char(' ') + index;
}

// The root's name is left out: every field of the document lies under it.
QString pathOf(const QDomNode& node)
{
    QString path;
    for (QDomNode step = node; step.isElement(); step = step.parentNode()) {
        if (!path.isEmpty() && !step.parentNode().isElement()) break;
        path = path.isEmpty() ? elementStep(step.toElement()) : elementStep(step.toElement()) + QLatin1Char('/') + path;
    }
    return path;
}

// One attribute of a start tag as the DOM writer spells it: ' name="value"',
// the value's own quotes written as &quot;.
struct AttributeSpan
{
    int start;
    int end;
    QStringRef name;
};

bool attributeBefore(const AttributeSpan& first, const AttributeSpan& second)
{
    const QStringList& leading = leadingAttributes();
    const auto rank = [&leading](const QStringRef& name) {
        for (int i = 0; i < leading.size(); ++i)
            if (name == leading.at(i)) return i;
        return int(leading.size());
    };
    const int firstRank = rank(first.name);
    const int secondRank = rank(second.name);
    if (firstRank != secondRank) return firstRank < secondRank;
    return first.name < second.name;
}

// Where the markup that starts at `at` ends, for the kinds that hold no
// attributes: comments, sections, instructions, end tags, a document type.
int endOfOtherMarkup(const QString& text, int at)
{
    const auto skipTo = [&text](const QString& end, int from) {
        const int found = text.indexOf(end, from);
        return found < 0 ? text.size() : found + end.size();
    };
    if (text.midRef(at, 4) == QLatin1String("<!--")) return skipTo(QStringLiteral("-->"), at + 4);
    if (text.midRef(at, 9) == QLatin1String("<![CDATA[")) return skipTo(QStringLiteral("]]>"), at + 9);
    if (text.midRef(at, 2) == QLatin1String("<?")) return skipTo(QStringLiteral("?>"), at + 2);
    if (text.midRef(at, 2) == QLatin1String("</")) return skipTo(QStringLiteral(">"), at + 2);
    if (text.midRef(at, 2) == QLatin1String("<!")) {
        // A document type, with the brackets of an internal subset.
        int depth = 0;
        for (int i = at + 2; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                const int close = text.indexOf(c, i + 1);
                if (close < 0) return text.size();
                i = close;
            } else if (c == QLatin1Char('[')) {
                ++depth;
            } else if (c == QLatin1Char(']')) {
                --depth;
            } else if (c == QLatin1Char('>') && depth <= 0) {
                return i + 1;
            }
        }
        return text.size();
    }
    return -1;
}

bool findIn(const QDomNode& node, Fault& fault)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isCharacterData() || child.isProcessingInstruction()) {
            const QString text = child.nodeValue();
            const int position = firstForbiddenCharacter(text);
            if (position >= 0) {
                fault.field = pathOf(node);
                fault.character = characterCode(text, position);
                return true;
            }
        } else if (child.isElement()) {
            const QDomNamedNodeMap attributes = child.attributes();
            for (int i = 0; i < attributes.count(); ++i) {
                const QDomAttr attribute = attributes.item(i).toAttr();
                const int position = firstForbiddenCharacter(attribute.value());
                if (position >= 0) {
                    fault.field = pathOf(child) + QStringLiteral(" attribute ") + attribute.name();
                    fault.character = characterCode(attribute.value(), position);
                    return true;
                }
            }
            if (findIn(child, fault)) return true;
        }
    }
    return false;
}

}

int firstForbiddenCharacter(const QString& text)
{
    const int length = text.size();
    const QChar* characters = text.constData();
    for (int i = 0; i < length; ++i) {
        const ushort code = characters[i].unicode();
        if (code >= 0x20 && code < 0xD800) continue;
        if (QChar::isHighSurrogate(code)) {
            if (i + 1 < length && QChar::isLowSurrogate(characters[i + 1].unicode())) {
                ++i;
                continue;
            }
            return i;
        }
        if (QChar::isLowSurrogate(code) || !allowedSingle(code)) return i;
    }
    return -1;
}

QString characterCode(const QString& text, int position)
{
    return QStringLiteral("U+%1").arg(text.at(position).unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

Fault firstFault(const QDomDocument& document)
{
    Fault fault;
    findIn(document, fault);
    return fault;
}

const QStringList& leadingAttributes()
{
    static const QStringList names{QStringLiteral("Version"), QStringLiteral("LearningTask"),
                                   QStringLiteral("Component"), QStringLiteral("Title")};
    return names;
}

namespace {

// Nodes written, and characters of one long text, between two asks of the stop.
constexpr int nodesPerStopCheck = 1024;
constexpr int charactersPerPiece = 1 << 20;

// Where a piece of a long text that starts at `at` ends, about size
// characters on, so that it is escaped as the whole text would be: never
// inside a surrogate pair, nor inside a run of ']' and '>' (a '>' after "]]"
// is escaped).
int pieceEnd(const QString& text, int at, int size)
{
    int end = std::min(at + std::max(size, 1), text.size());
    while (end < text.size()
           && (text.at(end) == QLatin1Char('>') || text.at(end) == QLatin1Char(']') || text.at(end).isLowSurrogate()))
        ++end;
    return end;
}

// Writes a document as the DOM writer does, character for character, but a
// node at a time and a long text a piece at a time, so that a stop is heard
// however large the document or one text of it. The DOM writer itself escapes
// each text and attribute (the escapes depend on the encoding declared), and
// the frame around them is laid out here as it lays it out.
class PiecewiseWriter
{
public:
    PiecewiseWriter(int indent, const std::function<bool()>& stop) : indent(indent), stop(stop), stream(&text) {}

    // Empty once stopped; the DOM writer's own text where the document holds
    // what only it lays out (namespaces, a document type).
    QString write(const QDomDocument& document)
    {
        const QDomNode first = document.firstChild();
        QTextCodec* codec = nullptr;
        if (first.isProcessingInstruction() && first.nodeName() == QLatin1String("xml")) {
            static const QRegularExpression encoding(
                QStringLiteral("encoding\\s*=\\s*((\"([^\"]*)\")|('([^']*)'))"));
            const QRegularExpressionMatch match = encoding.match(first.nodeValue());
            QString name = match.captured(3);
            if (name.isEmpty()) name = match.captured(5);
            if (!name.isEmpty()) codec = QTextCodec::codecForName(name.toLatin1());
        }
        if (!codec) codec = QTextCodec::codecForName("UTF-8");
        if (codec) stream.setCodec(codec);
        if (!document.doctype().name().isEmpty()) return document.toString(indent);
        for (QDomNode node = first; !node.isNull(); node = node.nextSibling()) {
            if (!writeNode(node, 0)) return unwritable ? document.toString(indent) : QString();
        }
        stream.flush();
        return stopped() ? QString() : text;
    }

private:
    bool stopped()
    {
        if (!halted && stop && ++nodes % nodesPerStopCheck == 0) halted = stop();
        return halted;
    }

    void indentation(int depth) { stream << QString(indent < 1 ? 0 : depth * indent, QLatin1Char(' ')); }

    void lineEnd(const QDomNode& node)
    {
        const QDomNode next = node.nextSibling();
        if (!(!next.isNull() && next.isText()) && indent != -1) stream << '\n';
    }

    bool writeNode(const QDomNode& node, int depth)
    {
        if (stopped()) return false;
        if (node.isElement()) return writeElement(node.toElement(), depth);
        if (node.isCDATASection()) {
            node.save(stream, indent);
        } else if (node.isText()) {
            writeText(node.toText());
        } else if (node.isComment()) {
            const QDomNode previous = node.previousSibling();
            if (!(!previous.isNull() && previous.isText())) indentation(depth);
            const QString value = node.nodeValue();
            stream << "<!--" << value;
            if (value.endsWith(QLatin1Char('-'))) stream << ' ';
            stream << "-->";
            // A comment ends its line even where no other node does.
            const QDomNode next = node.nextSibling();
            if (!(!next.isNull() && next.isText())) stream << '\n';
        } else if (node.isProcessingInstruction() || node.isEntityReference()) {
            node.save(stream, indent);
        } else {
            unwritable = true;
            return false;
        }
        return !halted;
    }

    bool writeElement(const QDomElement& element, int depth)
    {
        if (!element.namespaceURI().isNull()) {
            unwritable = true;
            return false;
        }
        const QDomNode previous = element.previousSibling();
        if (!(!previous.isNull() && previous.isText())) indentation(depth);
        const QString name = element.nodeName();
        stream << '<' << name;
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomNode attribute = attributes.item(i);
            if (!attribute.namespaceURI().isNull()) {
                unwritable = true;
                return false;
            }
            stream << ' ';
            attribute.save(stream, indent);
        }
        const QDomNode first = element.firstChild();
        if (first.isNull()) {
            stream << "/>";
        } else {
            stream << '>';
            if (!first.isText() && indent != -1) stream << '\n';
            for (QDomNode child = first; !child.isNull(); child = child.nextSibling()) {
                if (!writeNode(child, depth + 1)) return false;
            }
            if (!element.lastChild().isText()) indentation(depth);
            stream << "</" << name << '>';
        }
        lineEnd(element);
        return !halted;
    }

    // A long text goes in pieces, each escaped as the whole would be.
    void writeText(const QDomText& node)
    {
        const QString value = node.data();
        if (value.size() <= charactersPerPiece) {
            node.save(stream, indent);
            return;
        }
        QDomDocument scratch;
        QDomElement holder = scratch.createElement(QStringLiteral("t"));
        for (int at = 0; at < value.size() && !halted;) {
            const int end = pieceEnd(value, at, charactersPerPiece);
            QDomText piece = scratch.createTextNode(value.mid(at, end - at));
            holder.appendChild(piece);
            piece.save(stream, indent);
            holder.removeChild(piece);
            at = end;
            if (stop && stop()) halted = true;
        }
    }

    const int indent;
    const std::function<bool()>& stop;
    QString text;
    QTextStream stream;
    qint64 nodes = 0;
    bool halted = false;
    bool unwritable = false;
};

}

QString writtenText(const QDomDocument& document, int indent, const std::function<bool()>& stopRequested)
{
    return PiecewiseWriter(indent, stopRequested).write(document);
}

// Reorders the writer's own text: text and attribute values hold no '<' and
// no '"' of their own (the writer escapes them), so each start tag and each
// of its attributes is found by its delimiters alone.
QString documentText(const QDomDocument& document, int indent, const std::function<bool()>& stopRequested)
{
    QString text = writtenText(document, indent, stopRequested);
    // Stopped, or nothing to order.
    if (text.isEmpty()) return text;
    QVector<AttributeSpan> spans;
    int at = text.indexOf(QLatin1Char('<'));
    for (qint64 tags = 1; at >= 0; ++tags) {
        if (stopRequested && tags % nodesPerStopCheck == 0 && stopRequested()) return QString();
        const int otherEnd = endOfOtherMarkup(text, at);
        if (otherEnd >= 0) {
            at = text.indexOf(QLatin1Char('<'), otherEnd);
            continue;
        }
        int i = at + 1;
        while (i < text.size() && text.at(i) != QLatin1Char(' ') && text.at(i) != QLatin1Char('/')
               && text.at(i) != QLatin1Char('>'))
            ++i;
        spans.clear();
        while (i < text.size() && text.at(i) == QLatin1Char(' ')) {
            const int equals = text.indexOf(QLatin1String("=\""), i);
            const int close = equals < 0 ? -1 : text.indexOf(QLatin1Char('"'), equals + 2);
            if (close < 0) break;
            spans.append({i, close + 1, text.midRef(i + 1, equals - i - 1)});
            i = close + 1;
        }
        if (spans.size() > 1) {
            const int start = spans.first().start;
            const int end = spans.last().end;
            QVector<AttributeSpan> ordered = spans;
            std::stable_sort(ordered.begin(), ordered.end(), attributeBefore);
            QString attributes;
            attributes.reserve(end - start);
            for (const AttributeSpan& span : ordered) attributes += text.midRef(span.start, span.end - span.start);
            text.replace(start, end - start, attributes);
        }
        at = text.indexOf(QLatin1Char('<'), i);
    }
    return text;
}

namespace {

// Characters the DOM writer puts as they stand in an element's text whatever
// comes around them.
bool writtenAsItStands(const QChar* characters, int size)
{
    for (int i = 0; i < size; ++i) {
        const ushort code = characters[i].unicode();
        if (code < 0x20 || code > 0x7E || code == '<' || code == '>' || code == '&' || code == '"') return false;
    }
    return true;
}

}

bool writeElementText(const QString& text, int pieceSize, const std::function<bool(const QString&)>& consume)
{
    QDomDocument scratch;
    QDomElement holder = scratch.createElement(QStringLiteral("t"));
    for (int at = 0; at < text.size();) {
        const int end = pieceEnd(text, at, pieceSize);
        QString written;
        if (writtenAsItStands(text.constData() + at, end - at)) {
            written = text.mid(at, end - at);
        } else {
            QTextStream stream(&written);
            stream.setCodec(QTextCodec::codecForName("UTF-8"));
            QDomText piece = scratch.createTextNode(text.mid(at, end - at));
            holder.appendChild(piece);
            piece.save(stream, 1);
            holder.removeChild(piece);
            stream.flush();
        }
        if (!consume(written)) return false;
        at = end;
    }
    return true;
}

QString faultLine(const Fault& fault, const QString& fileName, const QString& documentKind)
{
    return QStringLiteral("Error: Cannot write ") + documentKind + QLatin1Char(' ') + fileName + QStringLiteral(": ")
           + fault.field + QStringLiteral(" holds the character ") + fault.character + QStringLiteral(", which a ")
           + documentKind + QStringLiteral(" cannot hold.");
}

QString elementText(const QDomElement& element)
{
    const QDomNode only = element.firstChild();
    if ((only.isText() || only.isCDATASection()) && only.nextSibling().isNull()) return only.nodeValue();
    return element.text();
}

}
