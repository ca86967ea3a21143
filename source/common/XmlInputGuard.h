#ifndef XMLINPUTGUARD_H
#define XMLINPUTGUARD_H

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

class QTextCodec;

class SingleByteEncoding;

// Hands a device's bytes on to the XML stream reader and looks at them first.
// The reader compares each attribute of a start tag with every other one, so
// a tag of many attributes costs the square of its size: the guard ends the
// input before a start tag with more attributes than its limit. It also notes
// where the first byte stands that is not UTF-8, which the reader only places
// at the start of the piece it was decoding.
//
// The guard reads units of one, two or four bytes, as the first bytes show,
// and takes each unit below 0x80 for that ASCII character: what the reader
// reads in UTF-8, UTF-16, UTF-32 and the single-byte encodings that are ASCII
// in their lower half. encodingFault() says when a document declares any
// other encoding, in which the reader would see other characters.
//
// A single-byte encoding is read as the system's converter reads the name
// declared, not as the reader's own codec of that name would: the guard
// decodes it and hands the reader UTF-8, the declaration's encoding blanked
// out (so every column stays where it was).
class XmlInputGuard : public QIODevice
{
public:
    explicit XmlInputGuard(QIODevice* device, int limit);
    ~XmlInputGuard() override;

    bool isSequential() const override { return true; }
    bool atEnd() const override;
    qint64 bytesAvailable() const override;

    // Asked each time another stretch of bytes has been fed on, from the
    // reading thread: once it says true the input ends there. The reader
    // checks its own stop between tokens, and one token (a long attribute or
    // text) may take many megabytes.
    void setStopCheck(const std::function<bool()>& check) { stopCheck = check; }
    // Whether the input ended because the stop check said so.
    bool stopHeard() const { return heardStop; }
    // Whether the input was ended before the source's end.
    bool stopped() const { return stoppedEarly; }
    // The line of the start tag that passed the limit; 0 while none did.
    qint64 refusedTagLine() const { return refusedLine; }
    // A character beyond U+FFFF in UTF-32, where the reader's decoder adds
    // characters that are not there, and its line; 0 while there is none.
    uint wideCharacter() const { return wide; }
    qint64 wideCharacterLine() const { return wideLine; }
    // Where the first byte stands that is not UTF-8 in a document read as
    // UTF-8 (its column counted in characters, from 1); 0 while there is none.
    qint64 badByteLine() const;
    qint64 badByteColumn() const;

    // A byte of a declared single-byte encoding that the converter refuses
    // for that name: the input ends before it. Its line, 0 while there is
    // none, its column (from 1) and the encoding as declared.
    qint64 undefinedByteLine() const { return undefinedLine; }
    qint64 undefinedByteColumn() const { return undefinedColumn; }
    uchar undefinedByte() const { return undefinedValue; }
    QString undefinedByteEncoding() const { return declaredEncoding; }

    // The first character XML does not allow anywhere (a control, U+FFFE,
    // U+FFFF, a lone surrogate), which the reader refuses without naming it:
    // its code, line (0 while there is none) and column (from 1).
    uint forbiddenCharacter() const { return forbiddenCode; }
    qint64 forbiddenCharacterLine() const { return forbiddenLine; }
    qint64 forbiddenCharacterColumn() const { return forbiddenColumn; }

    // The single-byte encoding the guard decodes itself, its name taken out
    // of the declaration the reader gets; empty when the reader decodes.
    QString decodedEncoding() const;

    // Why the document would not be read in the encoding it declares as the
    // guard reads it, or the one its first bytes show when it declares none
    // (EBCDIC); empty when it would.
    QString encodingFault(const QString& declared) const;
    static QString unsupportedReason(const QString& encoding);
    // A name the toolkit knows and the system's converter does not.
    static QString unknownNameReason(const QString& encoding, const QTextCodec* codec);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void start();
    void readDeclaration();
    // The source's units, looked at: how many of them may go on.
    qint64 readUnits(char* data, qint64 maxSize);
    bool unitsAtEnd() const;
    // Returns how many of the bytes may go on to the reader.
    qint64 scanBytes(uchar* data, qint64 size);
    template <int width, bool bigEndian>
    qint64 scanUnits(uchar* data, qint64 size);
    void detectUnits(const QByteArray& head);
    // Takes a unit of the markup and its class: Stop once the input ends,
    // Replace for a unit the reader is to get as another.
    enum Step { Stop, Pass, Replace };
    Step lex(uint unit, int unitClass);
    Step doctypeUnit(uchar before, uint unit);
    void countLine(uint unit);
    void checkUtf8(uchar byte);
    void checkDefined(uchar byte);
    void checkUnit(uint unit);
    void noteForbidden(uint code, qint64 at);

    QIODevice* source;
    const int attributeLimit;
    std::function<bool()> stopCheck;
    bool heardStop = false;
    // Bytes handed on to the reader, and where the stop is next asked.
    qint64 fed = 0;
    qint64 nextStopCheck = 0;
    bool started = false;
    bool stoppedEarly = false;
    qint64 refusedLine = 0;
    uint wide = 0;
    qint64 wideLine = 0;
    // Bytes to hand on before the source's next ones, not yet looked at.
    QByteArray held;

    // Width and byte order of the units that carry the markup.
    int unitWidth = 1;
    bool bigEndian = false;
    bool utf8Mark = false;
    bool ebcdic = false;

    uchar state = 0;
    int attributes = 0;
    qint64 line = 1;
    qint64 column = 0;
    qint64 tagLine = 0;
    bool afterCarriageReturn = false;

    // A document type's keyword so far, and whether the literal open is a system literal.
    QByteArray doctypeWord;
    int doctypeLiterals = 0;
    bool publicId = false;
    bool systemLiteral = false;

    // UTF-8: the declaration decides whether the bytes must be UTF-8.
    bool utf8 = true;
    int continuationBytes = 0;
    uint sequence = 0;
    uchar lowest = 0x80;
    uchar highest = 0xBF;
    qint64 badLine = 0;
    qint64 badColumn = 0;

    // A declared single-byte encoding: which bytes it defines, and whether
    // the guard decodes it (what it made and the reader has yet to get).
    bool singleByte = false;
    std::unique_ptr<SingleByteEncoding> encoding;
    bool decoding = false;
    bool decodingEnded = false;
    QByteArray decoded;
    QString declaredEncoding;
    qint64 undefinedLine = 0;
    qint64 undefinedColumn = 0;
    uchar undefinedValue = 0;

    uint forbiddenCode = 0;
    qint64 forbiddenLine = 0;
    qint64 forbiddenColumn = 0;
    // A high surrogate in UTF-16 waits for its low one.
    uint highSurrogate = 0;
    qint64 highSurrogateLine = 0;
    qint64 highSurrogateColumn = 0;
};

#endif
