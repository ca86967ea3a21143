#include "XmlText.h"

#include <QDomDocument>
#include <QDomNamedNodeMap>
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

// Reorders the writer's own text: text and attribute values hold no '<' and
// no '"' of their own (the writer escapes them), so each start tag and each
// of its attributes is found by its delimiters alone.
QString documentText(const QDomDocument& document, int indent)
{
    QString text = document.toString(indent);
    QVector<AttributeSpan> spans;
    int at = text.indexOf(QLatin1Char('<'));
    while (at >= 0) {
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

QString faultLine(const Fault& fault, const QString& fileName, const QString& documentKind)
{
    return QStringLiteral("Error: Cannot write ") + documentKind + QLatin1Char(' ') + fileName + QStringLiteral(": ")
           + fault.field + QStringLiteral(" holds the character ") + fault.character + QStringLiteral(", which a ")
           + documentKind + QStringLiteral(" cannot hold.");
}

}
