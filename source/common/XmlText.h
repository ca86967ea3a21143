#ifndef XMLTEXT_H
#define XMLTEXT_H

#include <QString>
#include <QStringList>

#include <functional>

class QDomDocument;
class QDomElement;

// The one rule for text that goes into a document we write: XML 1.0 holds
// tab, line feed, carriage return and the characters from U+0020 on, less
// lone surrogates, U+FFFE and U+FFFF. Anything else would be written raw and
// refused by a strict reader, so writers refuse it first.
namespace XmlText {

// Position of the first character XML cannot hold, or -1.
int firstForbiddenCharacter(const QString& text);

// "U+0001" for the character at that position.
QString characterCode(const QString& text, int position);

// Where the first text or attribute of the document holds a character XML
// cannot hold, as "Description" or "DataSet/Variables/Item 3/Name", with that
// character's code; an empty field when every text can be written.
struct Fault
{
    QString field;
    QString character;
};
Fault firstFault(const QDomDocument& document);

// The line a writer gives for a fault: the field, the character and the file kind.
QString faultLine(const Fault& fault, const QString& fileName, const QString& documentKind);

// The text every writer writes a document as: the DOM writer's, with the
// attributes of each start tag in one fixed order. The DOM keeps attributes in
// a hash whose order follows the process's hash seed, so without this the
// same content would be written in other bytes in another session. The order:
// the names of leadingAttributes() in that order (as our files have always
// stood: Version before LearningTask, Component before Title), then any other
// name in the order of its characters' codes.
// It is written a node at a time and a long text a piece at a time: asked
// between them, stopRequested ends it early with an empty text.
QString documentText(const QDomDocument& document, int indent = 1,
                     const std::function<bool()>& stopRequested = {});
// The DOM writer's text (QDomDocument::toString), character for character,
// written as documentText writes it: a stop ends it with an empty text.
QString writtenText(const QDomDocument& document, int indent = 1, const std::function<bool()>& stopRequested = {});
const QStringList& leadingAttributes();

// The text of an element, as documentText writes it in a document that
// declares no encoding, handed to consume a piece of about pieceSize
// characters at a time; consume returns false to stop, and so does this.
bool writeElementText(const QString& text, int pieceSize, const std::function<bool(const QString&)>& consume);

// QDomElement::text(), shared with the document when the element holds one
// text: that call copies it, and a stored text may be hundreds of megabytes.
QString elementText(const QDomElement& element);

}

#endif
