#ifndef BOUNDEDXML_H
#define BOUNDEDXML_H

#include <QString>
#include <QStringList>

class QByteArray;
class QDomDocument;
class QIODevice;

// One strict pass of the stream reader builds the document on the heap, so
// what is checked is exactly what is kept: no depth, no syntax or encoding
// fault gets past to a second, laxer parser.
namespace BoundedXml {

constexpr int maximumDepth = 64;

enum class Result { Parsed, TooDeep, Malformed };

struct Options
{
    int depthLimit = maximumDepth;
    // When not empty, the children of the root with other names are read
    // (and checked) but not kept: no reader looks at them.
    QStringList keptRootChildren;
};

// Parses the bytes as they are: the encoding is the one the document declares
// (UTF-8 or UTF-16 by its first bytes when it declares none), and bytes that
// are not in that encoding are a fault. Whitespace-only text between elements
// is dropped; an element whose whole content is whitespace keeps it.
// On failure, errorText gets the reason.
Result parse(const QByteArray& content, QDomDocument& document, QString* errorText = nullptr,
             const Options& options = Options());
Result parse(QIODevice& device, QDomDocument& document, QString* errorText = nullptr,
             const Options& options = Options());

QString tooDeepReason();

}

#endif
