#ifndef XMLINPUTGUARD_H
#define XMLINPUTGUARD_H

#include <QByteArray>
#include <QIODevice>

// Hands a device's bytes on to the XML stream reader and looks at them first.
// The reader compares each attribute of a start tag with every other one, so
// a tag of many attributes costs the square of its size: the guard ends the
// input before a start tag with more attributes than its limit. It also notes
// where the first byte stands that is not UTF-8, which the reader only places
// at the start of the piece it was decoding.
class XmlInputGuard : public QIODevice
{
public:
    explicit XmlInputGuard(QIODevice* device, int limit);

    bool isSequential() const override { return true; }
    bool atEnd() const override;
    qint64 bytesAvailable() const override;

    // The line of the start tag that passed the limit; 0 while none did.
    qint64 refusedTagLine() const { return refusedLine; }
    // Where the first byte stands that is not UTF-8 in a document read as
    // UTF-8 (its column counted in characters, from 1); 0 while there is none.
    qint64 badByteLine() const;
    qint64 badByteColumn() const;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    // Returns how many of the bytes may go on to the reader.
    qint64 scan(const char* data, qint64 size);
    qint64 scanBytes(const uchar* data, qint64 size);
    void detectUnits(const char* data, qint64 size);
    // Takes the class of a unit of the markup; false once the input ends.
    bool lex(int unitClass);
    void checkUtf8(uchar byte);
    void noteDeclaration(uchar byte);

    QIODevice* source;
    const int attributeLimit;
    bool stopped = false;
    qint64 refusedLine = 0;

    // Width and byte order of the units that carry the markup.
    int unitWidth = 1;
    bool bigEndian = false;
    QByteArray partialUnit;
    // Bytes passed while the start of the document still matters.
    qint64 offset = 0;

    uchar state = 0;
    int attributes = 0;
    qint64 line = 1;
    qint64 column = 0;
    qint64 tagLine = 0;
    bool afterCarriageReturn = false;

    // UTF-8: the declaration decides whether the bytes must be UTF-8.
    enum class Declaration { Unread, Reading, Read };
    Declaration declarationState = Declaration::Unread;
    QByteArray declaration;
    bool utf8 = true;
    int continuationBytes = 0;
    uchar lowest = 0x80;
    uchar highest = 0xBF;
    qint64 badLine = 0;
    qint64 badColumn = 0;
};

#endif
