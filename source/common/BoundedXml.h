#ifndef BOUNDEDXML_H
#define BOUNDEDXML_H

#include <QString>

class QByteArray;
class QDomDocument;
class QIODevice;

// The DOM parser recurses once per nesting level, so a small hostile file can
// overflow the stack. Our documents need a handful of levels; anything deeper
// is refused before a document is built.
namespace BoundedXml {

constexpr int maximumDepth = 64;

enum class Result { Parsed, TooDeep, Malformed };

// Reads the whole device and parses it into document unless its elements
// nest deeper than depthLimit. On Malformed, errorText gets the parser's reason.
Result parse(QIODevice& device, QDomDocument& document, QString* errorText = nullptr,
             int depthLimit = maximumDepth);
Result parse(const QByteArray& content, QDomDocument& document, QString* errorText = nullptr,
             int depthLimit = maximumDepth);

bool nestsWithin(const QByteArray& content, int depthLimit = maximumDepth);

QString tooDeepReason();

}

#endif
