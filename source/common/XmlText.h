#ifndef XMLTEXT_H
#define XMLTEXT_H

#include <QString>

class QDomDocument;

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

}

#endif
