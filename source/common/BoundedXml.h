#ifndef BOUNDEDXML_H
#define BOUNDEDXML_H

#include <QString>
#include <QStringList>

#include <functional>

class QByteArray;
class QDomDocument;
class QDomElement;
class QIODevice;
class QXmlStreamReader;

// One strict pass of the stream reader builds the document on the heap, so
// what is checked is exactly what is kept: no depth, no syntax or encoding
// fault gets past to a second, laxer parser.
namespace BoundedXml {

constexpr int maximumDepth = 64;
// A node of the tree costs some hundred bytes: a flat file of 100 MB would
// take gigabytes. Our largest documents hold a few ten thousand.
constexpr int maximumNodes = 1000000;
// The stream reader checks each attribute of a start tag against every other
// one. Our elements carry a handful; at this many the check costs little
// beside the reading of the tag.
constexpr int maximumAttributes = 32;
// The reader looks through every namespace declared around an element for
// each element it reads; our documents declare none.
constexpr int maximumNamespaceDeclarations = 32;

enum class Result { Parsed, TooDeep, TooBig, Malformed, OutOfMemory, Stopped };

struct Options
{
    int depthLimit = maximumDepth;
    // Nodes of every kind read outside the children not kept and the
    // streamed elements: elements, attributes, texts, comments, instructions.
    int nodeLimit = maximumNodes;
    // Attributes and namespace declarations of one start tag.
    int attributeLimit = maximumAttributes;
    // A reader whose document is never written back has no use for comments
    // and processing instructions: they are counted but not built, and the
    // texts on both sides of one are one text.
    bool keepsComments = true;
    // When not empty, the children of the root with other names are read
    // (and checked) but not kept: no reader looks at them.
    QStringList keptRootChildren;
    // Elements at this path below the root (e.g. DataSet, Instances) are built
    // without their content: every token inside goes to streamedToken, with the
    // depth below the element (0 for its own text, 1 for its children), where
    // a tree of it would cost too much. Depth is checked as for the rest.
    QStringList streamedPath;
    std::function<void(const QXmlStreamReader& reader, int depth, QDomElement& element)> streamedToken;
    // Asked every few thousand tokens, and as the bytes of one long token are
    // fed to the reader, from the reading thread: once it says true the read
    // ends (Stopped), so a read on another thread ends soon after its user asks.
    std::function<bool()> stopRequested;
};

// Parses the bytes as they are: the encoding is the one the document declares
// (UTF-8, UTF-16 or UTF-32 by its first bytes when it declares none), and
// bytes that are not in that encoding are a fault: a byte that is not UTF-8,
// or one that the declared single-byte encoding leaves undefined (a single-
// byte encoding is read as the system's converter reads the name declared,
// each byte as it reads it). A character XML allows nowhere is refused
// naming its code. Only encodings whose markup the guard reads as the reader
// does are read: UTF-8, UTF-16, UTF-32 and the single-byte encodings that
// are ASCII in their lower half; another one, or one the first bytes are not
// in, is refused naming it. Whitespace-
// only text between elements is dropped, and an element whose whole content
// is whitespace keeps it: as a text node, counted like any other. A
// document type declaration with declarations of its own is refused: its
// entities and default attributes would reach the tree unchecked. Memory
// that runs out while reading is a refusal like the others.
// On failure, errorText gets the reason.
Result parse(const QByteArray& content, QDomDocument& document, QString* errorText = nullptr,
             const Options& options = Options());
Result parse(QIODevice& device, QDomDocument& document, QString* errorText = nullptr,
             const Options& options = Options());

QString tooDeepReason();
QString stoppedReason();
// With the element that holds most of the nodes; without one when they stand
// before the root element.
QString tooBigReason(const QString& elementName, int nodeLimit = maximumNodes);
QString tooManyAttributesReason(qint64 line, int attributeLimit = maximumAttributes);
QString tooManyNamespacesReason(qint64 line);

}

#endif
