#include "XmlText.h"

#include <QDomDocument>
#include <QDomNamedNodeMap>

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

QString faultLine(const Fault& fault, const QString& fileName, const QString& documentKind)
{
    return QStringLiteral("Error: Cannot write ") + documentKind + QLatin1Char(' ') + fileName + QStringLiteral(": ")
           + fault.field + QStringLiteral(" holds the character ") + fault.character + QStringLiteral(", which a ")
           + documentKind + QStringLiteral(" cannot hold.");
}

}
