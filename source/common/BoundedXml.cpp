#include "BoundedXml.h"
#include "XmlInputGuard.h"
#include "XmlText.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDomDocument>
#include <QIODevice>
#include <QVector>
#include <QXmlStreamReader>

#include <new>

namespace BoundedXml {

namespace {

// A few thousand tokens take well under a millisecond.
constexpr qint64 tokensPerStopCheck = 4096;

// The declaration kept as a processing instruction, spelt as the DOM parser
// did: with the encoding it declares, also where the guard decoded it.
QString declarationData(const QXmlStreamReader& reader, const QString& decodedEncoding)
{
    QString data = QStringLiteral("version='") + reader.documentVersion().toString() + QLatin1Char('\'');
    const QString encoding = decodedEncoding.isEmpty() ? reader.documentEncoding().toString() : decodedEncoding;
    if (!encoding.isEmpty()) data += QStringLiteral(" encoding='") + encoding + QLatin1Char('\'');
    if (reader.isStandaloneDocument()) data += QStringLiteral(" standalone='yes'");
    return data;
}

class Builder
{
public:
    Builder(QIODevice* device, QDomDocument& target, const Options& limits)
        : guard(device, limits.attributeLimit), document(target), options(limits)
    {
        guard.setStopCheck(limits.stopRequested);
        guard.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        reader.setDevice(&guard);
    }

    Result run(QString* errorText)
    {
        document = QDomDocument();
        // The document itself is no entry: it is made only by its first node.
        QVector<QDomElement> open;
        // The count of nodes before each open element's own.
        QVector<qint64> countBefore;
        // Whitespace-only text waits until we know whether it is an element's whole content.
        QString pendingBlank;
        bool pending = false;
        // The text open.last() is given: the reader hands a text over in
        // pieces, and one node is built for it when it ends.
        QString textRun;
        bool inText = false;
        int skippedDepth = 0;
        qint64 nodes = 0;
        // Elements open inside a streamed element, which is open.last().
        int streamedDepth = -1;
        // Namespaces declared by each open element, kept or not.
        QVector<int> declared;
        int declaredInScope = 0;

        auto endText = [&]() {
            if (!inText) return;
            open.last().appendChild(document.createTextNode(textRun));
            textRun.clear();
            inText = false;
        };
        // Checked as the count grows: no kind of node runs past the limit.
        auto fits = [&](qint64 added) {
            nodes += added;
            if (nodes <= options.nodeLimit) return true;
            // The innermost element that holds most of them: a flood of
            // siblings names its parent, not the first of them or the root.
            QString holder;
            for (int level = open.size() - 1; level >= 0 && holder.isEmpty(); --level) {
                if (2 * (nodes - countBefore.at(level)) > nodes) holder = open.at(level).tagName();
            }
            if (errorText) *errorText = tooBigReason(holder, options.nodeLimit);
            document = QDomDocument();
            return false;
        };

        qint64 tokens = 0;
        while (!reader.atEnd()) {
            if (options.stopRequested && ++tokens % tokensPerStopCheck == 0 && options.stopRequested()) {
                if (errorText) *errorText = stoppedReason();
                document = QDomDocument();
                return Result::Stopped;
            }
            const QXmlStreamReader::TokenType token = reader.readNext();
            const bool isText = token == QXmlStreamReader::Characters && !reader.isCDATA();
            const bool isNote = token == QXmlStreamReader::Comment || token == QXmlStreamReader::ProcessingInstruction;
            if (token == QXmlStreamReader::EntityReference) {
                reader.raiseError(QStringLiteral("Entity '%1' cannot be resolved.").arg(reader.name()));
            } else if (token == QXmlStreamReader::StartElement) {
                declared.append(reader.namespaceDeclarations().size());
                declaredInScope += declared.last();
                if (declaredInScope > maximumNamespaceDeclarations) {
                    if (errorText) *errorText = tooManyNamespacesReason(reader.lineNumber());
                    document = QDomDocument();
                    return Result::TooBig;
                }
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
                endText();
                countBefore.append(nodes);
                if (!fits(1 + reader.attributes().size() + reader.namespaceDeclarations().size()))
                    return Result::TooBig;
                // Made first: the document gets its body only with its first node.
                const QDomElement element = createElement();
                open.append(parent(open).appendChild(element).toElement());
                if (isStreamed(open)) streamedDepth = 0;
            } else if (token == QXmlStreamReader::EndElement) {
                declaredInScope -= declared.takeLast();
                if (skippedDepth > 0) {
                    --skippedDepth;
                    continue;
                }
                if (streamedDepth > 0) {
                    options.streamedToken(reader, streamedDepth--, open.last());
                    continue;
                }
                streamedDepth = -1;
                endText();
                if (pending && !open.last().hasChildNodes()) {
                    if (!fits(1)) return Result::TooBig;
                    open.last().appendChild(document.createTextNode(pendingBlank));
                }
                pending = false;
                open.removeLast();
                countBefore.removeLast();
            } else if (skippedDepth > 0) {
                continue;
            } else if (streamedDepth >= 0) {
                options.streamedToken(reader, streamedDepth, open.last());
            } else if (isNote && !options.keepsComments) {
                // Not built, and no end to the text around it.
                if (!fits(1)) return Result::TooBig;
            } else if (isText) {
                if (open.isEmpty()) continue;
                if (inText) {
                    textRun += reader.text();
                } else if (reader.isWhitespace()) {
                    if (pending) {
                        pendingBlank += reader.text();
                    } else {
                        pendingBlank = reader.text().toString();
                        pending = true;
                    }
                } else {
                    if (!fits(1)) return Result::TooBig;
                    textRun = pending ? pendingBlank + reader.text() : reader.text().toString();
                    pending = false;
                    inText = true;
                }
            } else if (token == QXmlStreamReader::Characters) {
                if (open.isEmpty()) continue;
                endText();
                pending = false;
                if (!fits(1)) return Result::TooBig;
                open.last().appendChild(document.createCDATASection(reader.text().toString()));
            } else if (token == QXmlStreamReader::Comment) {
                endText();
                if (!fits(1)) return Result::TooBig;
                // Made first, as elements are.
                const QDomComment comment = document.createComment(reader.text().toString());
                parent(open).appendChild(comment);
            } else if (token == QXmlStreamReader::ProcessingInstruction) {
                endText();
                if (!fits(1)) return Result::TooBig;
                const QDomProcessingInstruction instruction = document.createProcessingInstruction(
                    reader.processingInstructionTarget().toString(), reader.processingInstructionData().toString());
                parent(open).appendChild(instruction);
            } else if (token == QXmlStreamReader::DTD) {
                // Its entities and default attributes would come into the
                // document past every check made on the bytes. The text
                // starts with the blanks before it; no literal before the
                // internal subset can hold "<!" as the reader gets it.
                const QStringRef declaration = reader.text();
                if (declaration.indexOf(QLatin1String("<!"), declaration.indexOf(QLatin1String("<!")) + 1) >= 0
                    || !reader.entityDeclarations().isEmpty() || !reader.notationDeclarations().isEmpty()) {
                    if (errorText) *errorText = QStringLiteral("its document type declaration holds markup declarations, "
                                                               "which are not supported");
                    document = QDomDocument();
                    return Result::Malformed;
                }
            } else if (token == QXmlStreamReader::StartDocument) {
                const QString encodingFault = guard.encodingFault(reader.documentEncoding().toString());
                if (!encodingFault.isEmpty()) {
                    if (errorText) *errorText = encodingFault;
                    document = QDomDocument();
                    return Result::Malformed;
                }
                if (!reader.documentVersion().isEmpty()) {
                    if (!fits(1)) return Result::TooBig;
                    document.appendChild(
                        document.createProcessingInstruction(QStringLiteral("xml"),
                                                           declarationData(reader, guard.decodedEncoding())));
                }
            }
        }

        // A stop heard while one long token was fed ends the input where it
        // came: whatever the reader made of that end, the read was stopped.
        if (guard.stopHeard()) {
            if (errorText) *errorText = stoppedReason();
            document = QDomDocument();
            return Result::Stopped;
        }
        // Where the guard ended the input, the reader met an end that is not
        // the document's, or none at all after the root.
        const bool cut = guard.stopped() && guard.badByteLine() == 0
                         && (!reader.hasError() || reader.error() == QXmlStreamReader::PrematureEndOfDocumentError);
        // The reader refuses such a character itself, but without naming it.
        if (!cut && !reader.hasError() && guard.forbiddenCharacterLine() > 0)
            reader.raiseError(QStringLiteral("Invalid XML character."));
        if (cut || reader.hasError()) {
            document = QDomDocument();
            if (!cut) {
                // A document in EBCDIC, whose declaration the reader cannot read.
                const QString encodingFault = guard.encodingFault(QString());
                if (errorText) *errorText = encodingFault.isEmpty() ? readerFault() : encodingFault;
                return Result::Malformed;
            }
            if (guard.refusedTagLine() > 0) {
                if (errorText) *errorText = tooManyAttributesReason(guard.refusedTagLine(), options.attributeLimit);
                return Result::TooBig;
            }
            if (guard.undefinedByteLine() > 0) {
                if (errorText)
                    *errorText = QStringLiteral("its byte 0x%1 at line %2, column %3 is not defined in its encoding %4")
                                     .arg(QString::number(guard.undefinedByte(), 16).toUpper())
                                     .arg(guard.undefinedByteLine())
                                     .arg(guard.undefinedByteColumn())
                                     .arg(guard.undefinedByteEncoding());
                return Result::Malformed;
            }
            if (errorText)
                *errorText = QStringLiteral("its character U+%1 at line %2 lies beyond U+FFFF, which the reader does "
                                            "not read in UTF-32 (it does in UTF-8 and UTF-16)")
                                 .arg(QString::number(guard.wideCharacter(), 16).toUpper())
                                 .arg(guard.wideCharacterLine());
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

    QString readerFault() const
    {
        QString reason = reader.errorString();
        qint64 line = reader.lineNumber();
        qint64 column = reader.columnNumber();
        // The reader places a byte it cannot decode at the start of the piece
        // it was decoding, or takes it for the end of the document.
        const QString badByte = QCoreApplication::translate("QXmlStream", "Encountered incorrectly encoded content.");
        if ((reason == badByte || reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            && guard.badByteLine() > 0) {
            reason = badByte;
            line = guard.badByteLine();
            column = guard.badByteColumn();
        }
        // The reader leaves out the character it refuses, or takes it for the end.
        const qint64 forbiddenLine = guard.forbiddenCharacterLine();
        if (reason != badByte && forbiddenLine > 0
            && (line > forbiddenLine || (line == forbiddenLine && column >= guard.forbiddenCharacterColumn())))
            return QStringLiteral("its character U+%1 at line %2, column %3 is not allowed in XML")
                .arg(QString::number(guard.forbiddenCharacter(), 16).toUpper().rightJustified(4, QLatin1Char('0')))
                .arg(forbiddenLine)
                .arg(guard.forbiddenCharacterColumn());
        if (reason.endsWith(QLatin1Char('.'))) reason.chop(1);
        // The reader quotes the offending character, which may be one no line can show.
        for (int position = XmlText::firstForbiddenCharacter(reason); position >= 0;
             position = XmlText::firstForbiddenCharacter(reason))
            reason.replace(position, 1, XmlText::characterCode(reason, position));
        return reason + QStringLiteral(" at line %1, column %2").arg(line).arg(column);
    }

    XmlInputGuard guard;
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
    try {
        return builder.run(errorText);
    } catch (const std::bad_alloc&) {
        document = QDomDocument();
        if (errorText) *errorText = QStringLiteral("not enough memory to read it");
        return Result::OutOfMemory;
    }
}

QString tooBigReason(const QString& elementName, int nodeLimit)
{
    const QString reason =
        QStringLiteral("it holds more than %1 elements, attributes, texts, comments and processing instructions")
            .arg(nodeLimit);
    if (elementName.isEmpty()) return reason;
    return reason + QStringLiteral(", most of them in its %1 element").arg(elementName);
}

QString tooManyNamespacesReason(qint64 line)
{
    return QStringLiteral("its element at line %1 has more than %2 namespaces declared around it")
        .arg(line)
        .arg(maximumNamespaceDeclarations);
}

QString tooManyAttributesReason(qint64 line, int attributeLimit)
{
    return QStringLiteral("its start tag at line %1 holds more than %2 attributes").arg(line).arg(attributeLimit);
}

QString stoppedReason()
{
    return QStringLiteral("the read was stopped");
}

QString tooDeepReason()
{
    return QStringLiteral("its elements are nested more than %1 levels deep").arg(maximumDepth);
}

}
