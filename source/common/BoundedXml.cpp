#include "BoundedXml.h"
#include "XmlText.h"

#include <QBuffer>
#include <QByteArray>
#include <QDomDocument>
#include <QIODevice>
#include <QVector>
#include <QXmlStreamReader>

namespace BoundedXml {

namespace {

// The declaration kept as a processing instruction, spelt as the DOM parser did.
QString declarationData(const QXmlStreamReader& reader)
{
    QString data = QStringLiteral("version='") + reader.documentVersion().toString() + QLatin1Char('\'');
    if (!reader.documentEncoding().isEmpty())
        data += QStringLiteral(" encoding='") + reader.documentEncoding().toString() + QLatin1Char('\'');
    if (reader.isStandaloneDocument()) data += QStringLiteral(" standalone='yes'");
    return data;
}

class Builder
{
public:
    Builder(QIODevice* device, QDomDocument& target, const Options& limits)
        : reader(device), document(target), options(limits)
    {
    }

    Result run(QString* errorText)
    {
        document = QDomDocument();
        // The document itself is no entry: it is made only by its first node.
        QVector<QDomElement> open;
        // Whitespace-only text waits until we know whether it is an element's whole content.
        QString pendingBlank;
        bool pending = false;
        bool inText = false;
        int skippedDepth = 0;
        // Checked at each element; texts lie between elements, so they cannot run far past it.
        qint64 nodes = 0;
        // Elements open inside a streamed element, which is open.last().
        int streamedDepth = -1;

        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            const bool continuesText = inText;
            inText = false;
            if (token == QXmlStreamReader::EntityReference) {
                reader.raiseError(QStringLiteral("Entity '%1' cannot be resolved.").arg(reader.name()));
            } else if (token == QXmlStreamReader::StartElement) {
                if (open.size() + 1 + skippedDepth + qMax(streamedDepth, 0) > options.depthLimit) {
                    if (errorText) *errorText = tooDeepReason();
                    document = QDomDocument();
                    return Result::TooDeep;
                }
                pending = false;
                if (skippedDepth > 0 || skipsChild(open)) {
                    ++skippedDepth;
                    continue;
                }
                if (streamedDepth >= 0) {
                    options.streamedToken(reader, ++streamedDepth, open.last());
                    continue;
                }
                nodes += 1 + reader.attributes().size() + reader.namespaceDeclarations().size();
                if (nodes > options.nodeLimit) {
                    if (errorText)
                        *errorText = tooBigReason(open.isEmpty() ? reader.qualifiedName().toString()
                                                                 : open.at(open.size() > 1 ? 1 : 0).tagName(),
                                                  options.nodeLimit);
                    document = QDomDocument();
                    return Result::TooBig;
                }
                // Made first: the document gets its body only with its first node.
                const QDomElement element = createElement();
                open.append(parent(open).appendChild(element).toElement());
                if (isStreamed(open)) streamedDepth = 0;
            } else if (token == QXmlStreamReader::EndElement) {
                if (skippedDepth > 0) {
                    --skippedDepth;
                    continue;
                }
                if (streamedDepth > 0) {
                    options.streamedToken(reader, streamedDepth--, open.last());
                    continue;
                }
                streamedDepth = -1;
                if (pending && !open.last().hasChildNodes())
                    open.last().appendChild(document.createTextNode(pendingBlank));
                pending = false;
                open.removeLast();
            } else if (skippedDepth > 0) {
                continue;
            } else if (streamedDepth >= 0) {
                options.streamedToken(reader, streamedDepth, open.last());
            } else if (token == QXmlStreamReader::Characters) {
                if (open.isEmpty()) continue;
                if (reader.isCDATA()) {
                    pending = false;
                    ++nodes;
                    open.last().appendChild(document.createCDATASection(reader.text().toString()));
                } else if (reader.isWhitespace() && continuesText) {
                    appendText(open.last(), reader.text().toString());
                    inText = true;
                } else if (reader.isWhitespace()) {
                    if (pending) {
                        pendingBlank += reader.text();
                    } else {
                        pendingBlank = reader.text().toString();
                        pending = true;
                    }
                } else {
                    QString text = reader.text().toString();
                    if (pending) text.prepend(pendingBlank);
                    ++nodes;
                    appendText(open.last(), text);
                    pending = false;
                    inText = true;
                }
            } else if (token == QXmlStreamReader::Comment) {
                const QDomComment comment = document.createComment(reader.text().toString());
                parent(open).appendChild(comment);
            } else if (token == QXmlStreamReader::ProcessingInstruction) {
                const QDomProcessingInstruction instruction = document.createProcessingInstruction(
                    reader.processingInstructionTarget().toString(), reader.processingInstructionData().toString());
                parent(open).appendChild(instruction);
            } else if (token == QXmlStreamReader::StartDocument) {
                if (!reader.documentVersion().isEmpty())
                    document.appendChild(
                        document.createProcessingInstruction(QStringLiteral("xml"), declarationData(reader)));
            }
        }

        if (reader.hasError()) {
            if (errorText) {
                QString reason = reader.errorString();
                if (reason.endsWith(QLatin1Char('.'))) reason.chop(1);
                // The reader quotes the offending character, which may be one no line can show.
                for (int position = XmlText::firstForbiddenCharacter(reason); position >= 0;
                     position = XmlText::firstForbiddenCharacter(reason))
                    reason.replace(position, 1, XmlText::characterCode(reason, position));
                *errorText = reason + QStringLiteral(" at line %1, column %2").arg(reader.lineNumber()).arg(reader.columnNumber());
            }
            document = QDomDocument();
            return Result::Malformed;
        }
        if (errorText) errorText->clear();
        return Result::Parsed;
    }

private:
    QDomNode parent(const QVector<QDomElement>& open)
    {
        if (open.isEmpty()) return document;
        return open.last();
    }

    bool isStreamed(const QVector<QDomElement>& open) const
    {
        if (!options.streamedToken || options.streamedPath.isEmpty() || open.size() != options.streamedPath.size() + 1)
            return false;
        for (int i = 0; i < options.streamedPath.size(); ++i) {
            if (open.at(i + 1).tagName() != options.streamedPath.at(i)) return false;
        }
        return true;
    }

    bool skipsChild(const QVector<QDomElement>& open) const
    {
        // open holds the root alone: the next element is a child of the root.
        return open.size() == 1 && !options.keptRootChildren.isEmpty()
               && !options.keptRootChildren.contains(reader.qualifiedName());
    }

    QDomElement createElement()
    {
        QDomElement element = document.createElement(reader.qualifiedName().toString());
        for (const QXmlStreamNamespaceDeclaration& declaration : reader.namespaceDeclarations()) {
            const QString name = declaration.prefix().isEmpty()
                                     ? QStringLiteral("xmlns")
                                     : QStringLiteral("xmlns:") + declaration.prefix();
            element.setAttribute(name, declaration.namespaceUri().toString());
        }
        for (const QXmlStreamAttribute& attribute : reader.attributes())
            element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
        return element;
    }

    void appendText(QDomElement& parent, const QString& text)
    {
        // One text node for one run of text, as the reader may hand it over in pieces.
        QDomNode last = parent.lastChild();
        if (last.isText() && !last.isCDATASection()) {
            QDomText node = last.toText();
            node.setData(node.data() + text);
        } else {
            parent.appendChild(document.createTextNode(text));
        }
    }

    QXmlStreamReader reader;
    QDomDocument& document;
    const Options& options;
};

}

Result parse(const QByteArray& content, QDomDocument& document, QString* errorText, const Options& options)
{
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    return parse(buffer, document, errorText, options);
}

Result parse(QIODevice& device, QDomDocument& document, QString* errorText, const Options& options)
{
    // Read in the reader's own small pieces: a whole file in memory, and again
    // decoded, costs more than the parse itself.
    Builder builder(&device, document, options);
    return builder.run(errorText);
}

QString tooBigReason(const QString& elementName, int nodeLimit)
{
    return QStringLiteral("its %1 element holds more than %2 elements, attributes and texts")
        .arg(elementName)
        .arg(nodeLimit);
}

QString tooDeepReason()
{
    return QStringLiteral("its elements are nested more than %1 levels deep").arg(maximumDepth);
}

}
