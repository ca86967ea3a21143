#include "BoundedXml.h"

#include <QByteArray>
#include <QDomDocument>
#include <QIODevice>
#include <QXmlStreamReader>

namespace BoundedXml {

bool nestsWithin(const QByteArray& content, int depthLimit)
{
    // The stream reader keeps its own stack on the heap, so this pass is safe
    // at any depth. A syntax error ends the pass: the DOM parser reports it.
    QXmlStreamReader reader(content);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > depthLimit) return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

Result parse(const QByteArray& content, QDomDocument& document, QString* errorText, int depthLimit)
{
    if (!nestsWithin(content, depthLimit)) {
        if (errorText) *errorText = tooDeepReason();
        return Result::TooDeep;
    }
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(content, &message, &line, &column)) {
        if (errorText)
            *errorText = message + QStringLiteral(" (line %1, column %2)").arg(line).arg(column);
        return Result::Malformed;
    }
    return Result::Parsed;
}

Result parse(QIODevice& device, QDomDocument& document, QString* errorText, int depthLimit)
{
    return parse(device.readAll(), document, errorText, depthLimit);
}

QString tooDeepReason()
{
    return QStringLiteral("its elements are nested more than %1 levels deep").arg(maximumDepth);
}

}
