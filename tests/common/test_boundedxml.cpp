/*
 * Tests the bounded XML reader and the XML text helpers by feeding raw bytes, or a generated
 * device, to BoundedXml::parse and comparing the result code, the reason text and the QDomDocument
 * it builds. Most tests come in pairs: a _data slot adds one row per case and the slot of the same
 * name fetches that row and checks it. Options such as nodeLimit, keepsComments, keptRootChildren,
 * streamedToken and stopRequested are set per test to drive single paths of the reader. Helpers in
 * the anonymous namespace build the inputs: text encoded through QTextCodec, the system's iconv as
 * an independent reference, deep nesting, and a device that makes one huge token as it is read.
 * The last tests check that XmlText finds forbidden characters, names the field holding one, and
 * writes a document or an element's text in pieces exactly as QDomDocument::toString would,
 * hearing a stop.
 */
#include "BoundedXml.h"
#include "SingleByteEncoding.h"
#include "Waits.h"
#include "XmlInputGuard.h"
#include "XmlText.h"

#include <QDomDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTextCodec>
#include <QtTest>

#include <iconv.h>

namespace {

// The system's converter itself, for the name as given: the bytes as UTF-8,
// or false when it refuses them.
bool converted(const QByteArray& name, const QByteArray& bytes, QString* text)
{
    // iconv_open takes the target first and the source second; it returns iconv_t(-1) for a name
    // it does not know, so an unknown name counts as refused here, like a byte it cannot read.
    const iconv_t converter = iconv_open("UTF-8", name.constData());
    if (converter == iconv_t(-1)) return false;
    // Four output bytes per input byte hold the UTF-8 of one character per input byte, as a
    // single-byte name gives; the 16 spare bytes leave room for what the closing flush writes.
    QByteArray output(bytes.size() * 4 + 16, '\0');
    // iconv's interface takes a non-const char** for its input even though it only reads through
    // it, hence the cast on the constant bytes.
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char* out = output.data();
    size_t outLeft = size_t(output.size());
    // Three things must hold: the call reports no error, every input byte was consumed, and the
    // flush call (null input) succeeds. A byte the table lacks makes the first call fail, so read
    // is false and text is left untouched.
    const bool read = iconv(converter, &in, &inLeft, &out, &outLeft) != size_t(-1) && inLeft == 0
                      && iconv(converter, nullptr, nullptr, &out, &outLeft) != size_t(-1);
    iconv_close(converter);
    // out has moved past every byte iconv wrote, so its distance from the buffer's start is the
    // length of the UTF-8 result.
    if (read) *text = QString::fromUtf8(output.constData(), int(out - output.constData()));
    return read;
}

// The names the converter knows, as a document could declare them.
QStringList converterNames()
{
    // Runs the iconv program with -l; on a hang or failed start the list comes back empty, which
    // the caller's count of tables then catches.
    QProcess list;
    list.start(QStringLiteral("iconv"), {QStringLiteral("-l")});
    if (!list.waitForFinished(Waits::hangBound)) return QStringList();
    QStringList names;
    // Only names that begin with a letter and go on with letters, digits, '.', '_' or '-' are
    // kept, the form an encoding declaration allows, so every kept name can be put into a document
    // as it stands.
    static const QRegularExpression encodingName(QStringLiteral("^[A-Za-z][A-Za-z0-9._-]*$"));
    // The listing is split on any run of whitespace or commas, so one name per line and
    // comma-separated lists both yield single names.
    for (QString name : QString::fromLatin1(list.readAllStandardOutput()).split(QRegularExpression("[\\s,]+"))) {
        // A trailing "//" is stripped before the check, so a name listed with it is still kept.
        name.remove(QStringLiteral("//"));
        if (encodingName.match(name).hasMatch()) names.append(name);
    }
    return names;
}

// The text in the codec, with no byte order mark of the codec's own.
QByteArray inEncoding(const char* codec, const QString& text)
{
    // IgnoreHeader keeps the encoder from writing a byte order mark, so each row decides for
    // itself whether a mark comes first and what it is.
    QScopedPointer<QTextEncoder> encoder(QTextCodec::codecForName(codec)->makeEncoder(QTextCodec::IgnoreHeader));
    return encoder->fromUnicode(text);
}

// A letter whose bytes in the codec hold a '[': in a document type's name it
// takes a guard that reads bytes into an internal subset, where no attribute counts.
QString letterHoldingBracket(const char* codec)
{
    // Tries each character from 0x4E00 up to, not including, 0xA000, and returns the first whose
    // bytes in the codec hold a '['.
    for (ushort code = 0x4E00; code < 0xA000; ++code) {
        if (inEncoding(codec, QString(QChar(code))).contains('[')) return QString(QChar(code));
    }
    // No such character in the codec: the caller then builds its row without a document type.
    return QString();
}

QString attributeList(int count)
{
    // attributeList(3) gives " a0='u0' a1='u1' a2='u2'": every name differs, so a row built with
    // it can fail only on the count of attributes, never on a duplicate.
    QString list;
    for (int i = 0; i < count; ++i) list += QStringLiteral(" a%1='u%1'").arg(i);
    return list;
}

// A document of one long token made as it is read: a head, the filler
// byte repeated, a tail. It counts the bytes it gave.
class LongTokenDevice : public QIODevice
{
public:
    // Opens itself read-only on construction, so a test can hand it straight to parse without a
    // separate open call.
    LongTokenDevice(const QByteArray& head, char filler, qint64 length, const QByteArray& tail)
        : text(head), fill(filler), fillLength(length), end(tail)
    {
        open(QIODevice::ReadOnly);
    }
    // Sequential, so the reader can only take bytes forward as they are made, as from a pipe, and
    // every byte it takes is counted in given.
    bool isSequential() const override { return true; }
    // The end is reached when the count given equals the whole length of head, filler and tail.
    bool atEnd() const override { return given == size(); }
    // The length is computed, never stored: a 64 MiB token costs no memory here.
    qint64 size() const override { return text.size() + fillLength + end.size(); }
    // Read by the stop callback to tell how far the reader got.
    qint64 bytesGiven() const { return given; }

protected:
    // Each byte is chosen by its position: below the head's size it comes from the head, at or
    // past head plus filler length it comes from the tail, otherwise it is the filler. With head
    // "<r>" (3 bytes), fillLength 5 and tail "</r>", position 8 gives tail.at(0), the '<'.
    qint64 readData(char* data, qint64 maxSize) override
    {
        qint64 count = 0;
        // Stops at whichever comes first, the caller's maxSize or the end; returning 0 at the end
        // is how QIODevice learns there is nothing more.
        while (count < maxSize && given < size()) {
            const qint64 at = given;
            char byte = fill;
            if (at < text.size()) byte = text.at(int(at));
            else if (at >= text.size() + fillLength) byte = end.at(int(at - text.size() - fillLength));
            data[count++] = byte;
            ++given;
        }
        // Returns how many bytes were put into data, at most maxSize.
        return count;
    }
    // Writing is refused: the device is only ever read.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray text;
    const char fill;
    const qint64 fillLength;
    const QByteArray end;
    // Counts every byte handed out across all reads; readData advances it, never resets it.
    qint64 given = 0;
};

// nested(3) gives the declaration followed by "<a><a><a>x</a></a></a>": the outermost element is
// level one, so the depth reached equals the argument.
QByteArray nested(int depth)
{
    QByteArray text = "<?xml version=\"1.0\"?>";
    for (int level = 0; level < depth; ++level) text += "<a>";
    text += "x";
    for (int level = 0; level < depth; ++level) text += "</a>";
    return text;
}

}

// Each private slot is a test that Qt Test runs in turn; a slot ending in _data supplies the rows
// of the slot of the same name.
class TestBoundedXml : public QObject
{
    Q_OBJECT

private slots:
    // Parses each row's bytes with default options and expects the result code given; results are
    // stored as int, so the column needs no metatype for the enum.
    void parse_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("result");

        // The enum values are turned into int once, for use in every row below.
        const int parsed = int(BoundedXml::Result::Parsed);
        const int tooDeep = int(BoundedXml::Result::TooDeep);
        const int malformed = int(BoundedXml::Result::Malformed);
        QTest::newRow("flat") << QByteArray("<Root Version=\"1\"><A/><B>text</B></Root>") << parsed;
        // Exactly maximumDepth levels is still read; one more level is refused as TooDeep.
        QTest::newRow("at the limit") << nested(BoundedXml::maximumDepth) << parsed;
        QTest::newRow("one past the limit") << nested(BoundedXml::maximumDepth + 1) << tooDeep;
        // Far past the limit the document is refused as TooDeep, not read through.
        QTest::newRow("50000 levels") << nested(50000) << tooDeep;
        // Siblings do not add depth, however many there are.
        QTest::newRow("many siblings") << ("<r>" + QByteArray("<a/>").repeated(100000) + "</r>") << parsed;
        // The next three rows are plain failures: not XML, a mismatched end tag, no bytes at all.
        QTest::newRow("not XML") << QByteArray("plain text") << malformed;
        QTest::newRow("unclosed") << QByteArray("<r><a></r>") << malformed;
        // An empty input is Malformed, not Parsed with an empty tree.
        QTest::newRow("empty") << QByteArray() << malformed;
        // The declaration is 21 characters and ten "<a>" add 30, then "x" and two "</a>" reach 60;
        // the "<<" then comes at depth eight, well below the limit, and must be reported as
        // Malformed.
        QTest::newRow("error before the limit") << (nested(10).left(60) + "<<") << malformed;
        // A fault early must not let the depth pass stop while a second parser reads on.
        const QByteArray deepTail = QByteArray("<x>").repeated(50000) + QByteArray("</x>").repeated(50000) + "</r>";
        // The literal is split after \x01 so that the 'b' which follows is not taken as one more
        // hex digit of the escape.
        QTest::newRow("control character, then deep") << "<r>a\x01" "b" + deepTail << malformed;
        QTest::newRow("undeclared entity, then deep") << "<r>&foo;" + deepTail << malformed;
        QTest::newRow("XML 1.1, then deep") << "<?xml version='1.1'?><r>" + deepTail << malformed;
        QTest::newRow("duplicate attribute, then deep") << "<r a='1' a='2'>" + deepTail << malformed;
        QTest::newRow("undeclared prefix, then deep") << "<p:r>" + QByteArray(deepTail).replace("</r>", "</p:r>") << malformed;
        QTest::newRow("unknown encoding, then deep") << "<?xml version='1.0' encoding='made-up'?><r>" + deepTail
                                                     << malformed;
        QTest::newRow("lone surrogate reference, then deep") << "<r>&#xD800;" + deepTail << malformed;
        // A byte that is not valid UTF-8 in a document with no declaration is refused.
        QTest::newRow("not UTF-8") << QByteArray("<r>caf\xe9</r>") << malformed;
        // The length 10 is passed so the embedded NUL and the bytes after it stay in the array
        // instead of ending it.
        QTest::newRow("NUL") << QByteArray("<r>a\0b</r>", 10) << malformed;
        // Entities and default attributes would bring markup past every check on the bytes.
        QTest::newRow("entity declared") << QByteArray("<!DOCTYPE r [<!ENTITY e \"<x/>\">]><r>&e;</r>") << malformed;
        QTest::newRow("attribute defaults declared")
            << QByteArray("<!DOCTYPE r [<!ATTLIST x a CDATA 'v'>]><r><x/></r>") << malformed;
        // A SYSTEM identifier whose literal holds brackets is not an internal subset: the document
        // is Parsed.
        QTest::newRow("external document type") << QByteArray("<!DOCTYPE r SYSTEM \"r[1].dtd\"><r/>") << parsed;
    }

    // On Parsed the root element must exist and no reason may be given; on any refusal a reason
    // must be given.
    void parse()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, result);

        QDomDocument document;
        QString reason;
        QCOMPARE(int(BoundedXml::parse(content, document, &reason)), result);
        if (result == int(BoundedXml::Result::Parsed)) {
            QVERIFY(!document.documentElement().isNull());
            QVERIFY(reason.isEmpty());
        } else {
            QVERIFY(!reason.isEmpty());
        }
    }

    // The device overload reads the same bytes through a QBuffer; the two UTF-8 bytes of the
    // declared encoding must come back as the single character 0xE9.
    void parsesFromDevice()
    {
        QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xc3\xa9</r>";
        // The QBuffer reads the QByteArray in place, so content must outlive it, which it does
        // within this function.
        QBuffer buffer(&content);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QDomDocument document;
        QCOMPARE(BoundedXml::parse(buffer, document), BoundedXml::Result::Parsed);
        QCOMPARE(document.documentElement().text(), QString(QChar(0xe9)));
    }

    // The document built is the one the writer's DOM would give for the same text.
    void buildsTheDocument_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("written");

        // A single-quoted attribute comes back with double quotes, and the escaped '<' and '&'
        // stay escaped, as toString(1) writes them.
        QTest::newRow("declaration, attributes, text")
            << QByteArray("<?xml version='1.0' encoding='UTF-8'?>\n<r b='&lt;'>\n <n>x &amp; y</n>\n</r>\n")
            << "<?xml version='1.0' encoding='UTF-8'?>\n<r b=\"&lt;\">\n <n>x &amp; y</n>\n</r>\n";
        // Whitespace alone between elements is dropped, so the indent of toString decides the
        // layout, not the source's tabs and CR LF.
        QTest::newRow("blanks between elements dropped")
            << QByteArray("<r>\n  <a/>\t\r\n  <b/>\n</r>") << "<r>\n <a/>\n <b/>\n</r>\n";
        // An element whose whole content is blank keeps its blanks, a space run and a tab here.
        QTest::newRow("blank whole content kept") << QByteArray("<r><n>   </n><m>\t</m></r>")
                                                  << "<r>\n <n>   </n>\n <m>\t</m>\n</r>\n";
        // No-break spaces are not XML whitespace, so the text is kept.
        QTest::newRow("no-break spaces kept") << QByteArray("<r><n>\xc2\xa0\xc2\xa0</n></r>")
                                              << QString("<r>\n <n>\u00a0\u00a0</n>\n</r>\n");
        QTest::newRow("blanks around text kept") << QByteArray("<r><n> a </n></r>") << "<r>\n <n> a </n>\n</r>\n";
        // Character references are resolved to their characters, the CDATA section stays a CDATA
        // node, and mixed content is written on one line.
        QTest::newRow("references and CDATA") << QByteArray("<r>&#x41;&#32;<![CDATA[<b>]]></r>")
                                              << "<r>A <![CDATA[<b>]]></r>\n";
        // A comment before the root and an instruction inside it are both kept as nodes.
        QTest::newRow("comment and instruction") << QByteArray("<!--c--><r><?pi data?></r>")
                                                 << "<!--c-->\n<r>\n<?pi data?>\n</r>\n";
        QTest::newRow("text around a comment") << QByteArray("<r>a<!--c-->b</r>") << "<r>a<!--c-->b</r>\n";
        // A carriage return given by reference survives as a character and is written back as a
        // reference, not as a raw line end.
        QTest::newRow("carriage return reference") << QByteArray("<r>a&#xD;b</r>") << "<r>a&#xd;b</r>\n";
    }

    void buildsTheDocument()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, written);
        QDomDocument document;
        QString reason;
        QCOMPARE(BoundedXml::parse(content, document, &reason), BoundedXml::Result::Parsed);
        // Indent 1 gives one space per level, as in every expected text above.
        QCOMPARE(document.toString(1), written);
    }

    // The bytes are read in the encoding the document declares or starts with.
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("text");

        // The source text has CR LF; the expected text in the first row has LF alone, since line
        // ends are normalized on reading.
        const QString accented = QString::fromUtf8("caf\xc3\xa9\r\nb");
        QByteArray utf16;
        // Each QChar's 16-bit value is written in little-endian order, so the bytes are UTF-16LE,
        // led by U+FEFF as its byte order mark.
        QDataStream stream(&utf16, QIODevice::WriteOnly);
        stream.setByteOrder(QDataStream::LittleEndian);
        for (const QChar c : QString("\ufeff<?xml version='1.0' encoding='UTF-16'?>\r\n<r>") + accented + "</r>\r\n")
            stream << c.unicode();
        QTest::newRow("UTF-16 with CRLF") << utf16 << QString::fromUtf8("caf\xc3\xa9\nb");
        // Here the single byte 0xE9 must be read as ISO-8859-1, as declared, not as broken UTF-8.
        QTest::newRow("declared ISO-8859-1") << QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?><r>caf\xe9</r>")
                                             << QString::fromUtf8("caf\xc3\xa9");
        // The UTF-8 mark is skipped and does not become text.
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbf<r>caf\xc3\xa9</r>") << QString::fromUtf8("caf\xc3\xa9");
    }

    void encodings()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, text);
        QDomDocument document;
        QString reason;
        QCOMPARE(BoundedXml::parse(content, document, &reason), BoundedXml::Result::Parsed);
        QCOMPARE(document.documentElement().text(), text);
    }

    // The tree is refused once it would hold more nodes of any kind than the
    // limit, as soon as it would, naming the child of the root that holds them.
    void refusesTooManyNodes_data()
    {
        // keepsComments turns building comments and instructions on or off; the limit is set to
        // 100 in the test slot itself.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("keepsComments");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("reason");
        const int parsed = int(BoundedXml::Result::Parsed);
        const int tooBig = int(BoundedXml::Result::TooBig);
        // The reason for every TooBig row starts with this text; in() adds the element holding
        // most of the nodes.
        const QString kinds = "it holds more than 100 elements, attributes, texts, comments and processing instructions";
        auto in = [&kinds](const char* element) { return kinds + ", most of them in its " + element + " element"; };
        // The root and 99 children are 100 nodes, not more than the limit, so the document is
        // Parsed.
        QTest::newRow("at the limit") << "<r>" + QByteArray("<x/>").repeated(99) + "</r>" << true << parsed << QString();
        // Root, Big and 99 children are 101 nodes; Big holds most of them and is named.
        QTest::newRow("elements past the limit") << "<r><Big>" + QByteArray("<x/>").repeated(99) + "</Big></r>" << true
                                                 << tooBig << in("Big");
        // Named where they are, not by the child of the root around them.
        QTest::newRow("deep in the tree") << "<r><A><B>" + QByteArray("<x/>").repeated(98) + "</B></A></r>" << true
                                          << tooBig << in("B");
        // 1 root + 30 a + B + 70 x = 102 nodes; B, not the root, is named since it holds the most.
        QTest::newRow("beside siblings")
            << "<r>" + QByteArray("<a/>").repeated(30) + "<B>" + QByteArray("<x/>").repeated(70) + "</B></r>" << true
            << tooBig << in("B");
        // 50 elements with one attribute each, plus the root, are 101 nodes: attributes count as
        // nodes.
        QTest::newRow("attributes count") << "<r>" + QByteArray("<x a='1'/>").repeated(50) + "</r>" << true << tooBig
                                          << in("r");
        // Root, T, 50 x and their 50 texts are 102 nodes.
        QTest::newRow("texts count") << "<r><T>" + QByteArray("<x>t</x>").repeated(50) + "</T></r>" << true << tooBig
                                     << in("T");
        // After the single x, 60 texts and 60 CDATA sections follow; each counts.
        QTest::newRow("texts after the last element")
            << "<r><T><x/>" + QByteArray("t<![CDATA[c]]>").repeated(60) + "</T></r>" << true << tooBig << in("T");
        // An element's blank whole content is a text like any other.
        QTest::newRow("blank texts count") << "<r>" + QByteArray("<e> </e>").repeated(50) + "</r>" << true << tooBig
                                           << in("r");
        // With comments off, root, 49 e, 49 texts of one line end and one empty e are exactly 100:
        // Parsed.
        QTest::newRow("blank texts at the limit")
            << "<r>" + QByteArray("<e>\n</e>").repeated(49) + "<e/></r>" << false << parsed << QString();
        // The XML declaration is a node too: with root and 99 children it makes 101.
        QTest::newRow("the declaration counts") << "<?xml version='1.0'?><r>" + QByteArray("<x/>").repeated(99) + "</r>"
                                                << true << tooBig << in("r");
        // Root, C and 100 comments are 102 nodes.
        QTest::newRow("comments") << "<r><C>" + QByteArray("<!---->").repeated(100) + "</C></r>" << true << tooBig
                                  << in("C");
        // Root and 100 instructions are 101 nodes.
        QTest::newRow("instructions") << "<r>" + QByteArray("<?a?>").repeated(100) + "</r>" << true << tooBig << in("r");
        // 60 texts and 60 comments inside T, with root and T, are 122 nodes.
        QTest::newRow("text split by comments") << "<r><T>" + QByteArray("x<!---->").repeated(60) + "</T></r>" << true
                                                << tooBig << in("T");
        // The 101 comments stand before the root, so no element holds them and the reason carries
        // no element name.
        QTest::newRow("before the root") << QByteArray("<!---->").repeated(101) + "<r/>" << true << tooBig << kinds;
        // With keepsComments false the comments are not built, yet they still count toward the
        // limit.
        QTest::newRow("comments not built") << "<r><C>" + QByteArray("<!---->").repeated(100) + "</C></r>" << false
                                            << tooBig << in("C");
        QTest::newRow("instructions not built") << "<r>" + QByteArray("<?a?>").repeated(100) + "</r>" << false
                                                << tooBig << in("r");
        // One text and its 98 comments: the pieces are one node.
        QTest::newRow("text split by comments not built")
            << "<r>" + QByteArray("x<!---->").repeated(98) + "</r>" << false << parsed << QString();
        // Only the root and "a" are kept; the 1000 x elements, each with an attribute, a text and
        // a comment, are read but not counted, so the document is Parsed.
        QTest::newRow("children not kept do not count")
            << "<r><a/>" + QByteArray("<x a='1'>t<!----></x>").repeated(1000) + "</r>" << true << parsed << QString();
    }

    // Sets the limit to 100 and the row's comment setting; only rows whose tag starts with
    // "children" keep just the root's "a" children.
    void refusesTooManyNodes()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, keepsComments);
        QFETCH(int, result);
        QFETCH(QString, reason);
        BoundedXml::Options options;
        options.nodeLimit = 100;
        options.keepsComments = keepsComments;
        // The row tag decides the option here, since the data table has no column for it.
        if (QByteArray(QTest::currentDataTag()).startsWith("children")) options.keptRootChildren = QStringList{"a"};
        QDomDocument document;
        QString error;
        QCOMPARE(int(BoundedXml::parse(content, document, &error, options)), result);
        QCOMPARE(error, reason);
        // Any refusal leaves the document null; Parsed leaves it filled.
        QCOMPARE(document.isNull(), result != int(BoundedXml::Result::Parsed));
    }

    // A reader that never writes its document back leaves comments and
    // instructions out, and the texts around one are one text.
    void leavesCommentsOut_data()
    {
        // Every row reads with keepsComments false; children is the count of nodes expected under
        // the root.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("children");

        // "a" and "b" on either side of the dropped comment become one text "ab", so the root has
        // a single child.
        QTest::newRow("text around a comment") << QByteArray("<r>a<!--c-->b</r>") << "<r>ab</r>" << 1;
        QTest::newRow("blanks around an instruction") << QByteArray("<r>a<?p d?> b</r>") << "<r>a b</r>" << 1;
        // The blanks on both sides join into two spaces, an element's whole content, and are kept.
        QTest::newRow("blank whole content") << QByteArray("<r> <!--c--> </r>") << "<r>  </r>" << 1;
        // The XML declaration stays; the comments and the instruction around or inside the root
        // are dropped, leaving a single a under it.
        QTest::newRow("around the root, beside elements")
            << QByteArray("<?xml version='1.0'?><!--c--><?p?><r><a/><!--c--></r><!--c-->")
            << "<?xml version='1.0'?>\n<r><a/></r>" << 1;
        // CDATA is a node of its own, so the text before it stays separate: two children.
        QTest::newRow("beside CDATA") << QByteArray("<r>a<!--c--><![CDATA[b]]></r>") << "<r>a<![CDATA[b]]></r>" << 2;
    }

    void leavesCommentsOut()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, written);
        QFETCH(int, children);
        BoundedXml::Options options;
        options.keepsComments = false;
        QDomDocument document;
        QString reason;
        QCOMPARE(BoundedXml::parse(content, document, &reason, options), BoundedXml::Result::Parsed);
        // Written with indent -1, as the rows show, with no indentation between elements.
        QCOMPARE(document.toString(-1), written);
        QCOMPARE(document.documentElement().childNodes().count(), children);
    }

    // The reader's check of a start tag costs the square of its attributes:
    // a tag with too many is refused before the reader takes it.
    void refusesManyAttributes_data()
    {
        // Each row gives the result and the exact reason; the default options apply.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("reason");
        const int parsed = int(BoundedXml::Result::Parsed);
        const int tooBig = int(BoundedXml::Result::TooBig);
        const int malformed = int(BoundedXml::Result::Malformed);
        // attributes(count, prefix) builds " a0='u0' a1='u1' ..."; with prefix "xmlns:p" each
        // becomes a namespace declaration xmlns:p0, xmlns:p1, and so on.
        auto attributes = [](int count, const QByteArray& prefix = "a") {
            QByteArray list;
            for (int i = 0; i < count; ++i) list += ' ' + prefix + QByteArray::number(i) + "='u" + QByteArray::number(i) + '\'';
            return list;
        };
        // The reason texts spell 32, so these rows expect maximumAttributes to be 32.
        const int limit = BoundedXml::maximumAttributes;
        // Exactly the limit is read; one more is refused as TooBig with the line of the tag.
        QTest::newRow("at the limit") << "<r" + attributes(limit) + "/>" << parsed << QString();
        QTest::newRow("one past the limit") << "<r" + attributes(limit + 1) + "/>" << tooBig
                                            << "its start tag at line 1 holds more than 32 attributes";
        QTest::newRow("on line 3") << "<r>\r\n<a/>\n<b" + attributes(100000) + "/></r>" << tooBig
                                   << "its start tag at line 3 holds more than 32 attributes";
        // Namespace declarations count as attributes of the tag.
        QTest::newRow("namespace declarations") << "<r" + attributes(limit + 1, "xmlns:p") + "/>" << tooBig
                                                << "its start tag at line 1 holds more than 32 attributes";
        // Each element costs the reader a look through the namespaces declared around it.
        QTest::newRow("namespaces declared around")
            << "<r" + attributes(20, "xmlns:p") + ">\n<s" + attributes(20, "xmlns:q") + "/></r>" << tooBig
            << "its element at line 2 has more than 32 namespaces declared around it";
        // Each s sees only its own 20 declarations and the root declares none, so neither passes
        // 32: Parsed.
        QTest::newRow("namespaces of siblings")
            << "<r><s" + attributes(20, "xmlns:p") + "/><s" + attributes(20, "xmlns:p") + "/></r>" << parsed << QString();
        // "<r><a></b>" is ten characters and the mismatched tag closes at column 10; that fault
        // comes first, so the 100000 attributes after it never decide the result.
        QTest::newRow("an earlier fault first") << "<r><a></b>" + attributes(100000) << malformed
                                                << "Opening and ending tag mismatch at line 1, column 10";
        // Equals signs outside start tags, and inside values, are no attributes.
        const QByteArray equals(100, '=');
        // The '=' runs stand in a document type literal, attribute values holding '>', text, a
        // comment, CDATA, an instruction and after '<' in each of these; none of them is an
        // attribute, so the document is Parsed.
        QTest::newRow("equals signs elsewhere")
            << "<!DOCTYPE r SYSTEM '>" + equals + "'><r a='" + equals + "' b=\">\">" + equals + "<!--<a " + equals
                   + "--><![CDATA[<a " + equals + "]]><?p <a " + equals + "?><x c='>'/>" + equals + "</r>"
            << parsed << QString();
        // Written little-endian with no mark, so the encoding is told from the first bytes only.
        QByteArray utf16;
        QDataStream stream(&utf16, QIODevice::WriteOnly);
        stream.setByteOrder(QDataStream::LittleEndian);
        // U+4E3D holds the byte of an equals sign.
        for (const QChar c : "<r><" + QString(40, QChar(0x4E3D)) + "/></r>") stream << c.unicode();
        // The 40 characters form one element name with no attributes at all, so the document is
        // Parsed.
        QTest::newRow("UTF-16 name of equals bytes") << utf16 << parsed << QString();
        utf16.clear();
        QDataStream many(&utf16, QIODevice::WriteOnly);
        many.setByteOrder(QDataStream::BigEndian);
        for (const QChar c : QString("\ufeff<r>\n<x") + QString::fromLatin1(attributes(limit + 1)) + "/></r>")
            many << c.unicode();
        QTest::newRow("UTF-16 past the limit") << utf16 << tooBig << "its start tag at line 2 holds more than 32 attributes";
    }

    void refusesManyAttributes()
    {
        // Shares the check of refusesTooManyNodes but with default options.
        QFETCH(QByteArray, content);
        QFETCH(int, result);
        QFETCH(QString, reason);
        QDomDocument document;
        QString error;
        QCOMPARE(int(BoundedXml::parse(content, document, &error)), result);
        QCOMPARE(error, reason);
        QCOMPARE(document.isNull(), result != int(BoundedXml::Result::Parsed));
    }

    // The guard reads what the reader reads: a document in UTF-8, UTF-16,
    // UTF-32 or a single-byte encoding that is ASCII in its lower half is read
    // in every byte order, with a mark or without, and its start tags are
    // counted; any other encoding, in which the reader would see markup the
    // bytes do not show, and an encoding the first bytes are not in, are
    // refused, naming the encoding.
    void readsTheEncodingsTheGuardReads_data()
    {
        // text is the root's expected text, empty for a refusal since the document is then null.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("text");
        const int parsed = int(BoundedXml::Result::Parsed);
        const int tooBig = int(BoundedXml::Result::TooBig);
        const int malformed = int(BoundedXml::Result::Malformed);
        const QString tooMany = "its start tag at line 2 holds more than 32 attributes";
        // Builds the declaration, with an encoding only when one is named, a line end, then "<r" +
        // body + "</r>\n"; body begins with attributes or ">".
        auto document = [](const QString& declared, const QString& body) {
            const QString declaration = declared.isEmpty() ? QString("<?xml version='1.0'?>")
                                                           : QString("<?xml version='1.0' encoding='%1'?>").arg(declared);
            return declaration + "\n<r" + body + "</r>\n";
        };

        // One encoding to read: the name declared ("" for none), the codec the bytes are made
        // with, the mark put in front, and the text the root should hold.
        struct Read
        {
            const char* declared;
            const char* codec;
            QByteArray mark;
            QString text;
        };
        // The UTF-32 rows keep only its first eight characters, since a character beyond U+FFFF is
        // refused in UTF-32, as later rows show.
        const QString everything = QString::fromUtf8("caf\xc3\xa9 \xd0\x96 \xe4\xb8\x82 \xf0\x9f\x98\x80");
        // Marks are given as raw bytes; the UTF-32LE mark needs the explicit length 4 to keep its
        // NULs.
        const QVector<Read> read = {
            {"UTF-16", "UTF-16LE", "\xff\xfe", everything},
            {"UTF-16", "UTF-16LE", "", everything},
            {"UTF-16", "UTF-16BE", "\xfe\xff", everything},
            {"UTF-16", "UTF-16BE", "", everything},
            {"UTF-16BE", "UTF-16BE", "", everything},
            {"UTF-16LE", "UTF-16LE", "\xff\xfe", everything},
            {"", "UTF-16BE", "", everything},
            {"UTF-32", "UTF-32BE", "", everything.left(8)},
            {"UTF-32", "UTF-32LE", QByteArray("\xff\xfe\0\0", 4), everything.left(8)},
            {"", "UTF-32LE", "", everything.left(8)},
            {"UTF-8", "UTF-8", "\xef\xbb\xbf", everything},
            {"US-ASCII", "US-ASCII", "", "cafe"},
            {"ISO-8859-1", "ISO-8859-1", "", QString::fromUtf8("caf\xc3\xa9")},
            {"windows-1252", "windows-1252", "", QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac")},
            {"windows-1251", "windows-1251", "", QString::fromUtf8("\xd0\x96")},
            {"KOI8-R", "KOI8-R", "", QString::fromUtf8("\xd0\x96")},
            // Longer than the first kilobyte the declaration is looked for in.
            {"windows-1252", "windows-1252", "", QString(3000, 'x') + QString::fromUtf8("\xc3\xa9")},
        };
        // Each encoding gives two rows: one well-formed document and one with 33 attributes.
        for (const Read& encoding : read) {
            // A row name reads, for instance, "UTF-16LE with a mark declared UTF-16".
            const QByteArray name = QByteArray(encoding.codec) + (encoding.mark.isEmpty() ? "" : " with a mark")
                                    + " declared " + (*encoding.declared ? encoding.declared : "by its first bytes");
            // The mark is prefixed as raw bytes, since inEncoding writes none of its own.
            QTest::newRow(name + ", well-formed")
                << encoding.mark + inEncoding(encoding.codec, document(encoding.declared, " a='1'>" + encoding.text))
                << parsed << QString() << encoding.text;
            // 33 attributes are one past the limit: TooBig with the line-2 reason, whatever the
            // encoding.
            QTest::newRow(name + ", 33 attributes")
                << encoding.mark
                       + inEncoding(encoding.codec, document(encoding.declared, attributeList(33) + ">" + encoding.text))
                << tooBig << tooMany << QString();
        }

        // Names the toolkit knows and the system's converter does not are
        // refused as such, with the name the converter knows, if any.
        const QHash<QByteArray, QString> unknownToConverter = {
            {"x-mac-cyrillic", "; the converter knows this encoding as mac-cyrillic"},
            {"x-mac-roman", "; the converter knows this encoding as macintosh"},
            {"x-mac-greek", ""}};
        // Encodings that are not read: multibyte ones, a 7-bit one, an EBCDIC one, and the
        // toolkit's mac names.
        const char* const refused[] = {"Shift_JIS", "EUC-JP", "GBK",    "GB18030",        "Big5",        "EUC-KR",
                                       "ISO-2022-JP", "UTF-7", "IBM037", "x-mac-cyrillic", "x-mac-roman", "x-mac-greek"};
        // The reason depends on the name: one the converter does not know gets the converter text
        // and, if any, its own name for it; the rest get the unsupported text.
        for (const char* codec : refused) {
            const QString reason = unknownToConverter.contains(codec)
                ? QString("its encoding %1 is not a name the system's converter (iconv) knows, and single-byte encodings "
                          "are read as the converter reads them%2")
                      .arg(codec, unknownToConverter.value(codec))
                : QString("its encoding %1 is not supported (only UTF-8, UTF-16, UTF-32 and single-byte "
                          "encodings that are ASCII in their lower half are read)")
                      .arg(codec);
            // As the reader reads it: the declaration in ASCII, the rest in the encoding.
            const QByteArray declaration = document(codec, QString()).section('\n', 0, 0).toLatin1();
            // When the codec has a letter whose bytes hold '[', it is placed in a document type
            // name, so a guard that read bytes alone would think an internal subset began there.
            QString hidden = letterHoldingBracket(codec);
            if (!hidden.isEmpty()) hidden = "<!DOCTYPE r" + hidden + ">";
            // 1000 attributes in the codec's own bytes, which a byte count might never see as a
            // start tag.
            QByteArray attributes = inEncoding(codec, hidden + "\n<r" + attributeList(1000) + "/>");
            // UTF-7 may write '<' with no byte '<' in it.
            if (QByteArray(codec) == "UTF-7") attributes.replace('<', "+ADw-");
            // Even a well-formed document is Malformed here: the encoding itself is refused, with
            // the reason above.
            QTest::newRow(QByteArray(codec) + ", well-formed")
                << declaration + inEncoding(codec, "\n<r a='1'><x/>b</r>") << malformed << reason << QString();
            // With the encoding refused up front, the hidden attributes never reach the reader.
            QTest::newRow(QByteArray(codec) + ", 1000 attributes hidden from bytes")
                << declaration + attributes << malformed << reason << QString();
        }

        // The reader's UTF-32 decoder adds characters after each one beyond U+FFFF.
        const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
        // The reason names the character, its line and the encodings in which it is read.
        const QString beyond = "its character U+1F600 at line 2 lies beyond U+FFFF, which the reader does not read in "
                               "UTF-32 (it does in UTF-8 and UTF-16)";
        QTest::newRow("UTF-32 beyond U+FFFF") << inEncoding("UTF-32BE", document("UTF-32", ">a" + emoji)) << malformed
                                              << beyond << QString();
        // Also refused when the character comes after the root has closed.
        QTest::newRow("UTF-32 beyond U+FFFF after the root")
            << inEncoding("UTF-32LE", "<?xml version='1.0' encoding='UTF-32'?>\n<r/>" + emoji) << malformed << beyond
            << QString();

        // The whole document, declaration included, is in IBM037; the reason names EBCDIC, as told
        // from the first bytes, not the declared name.
        QTest::newRow("EBCDIC throughout") << inEncoding("IBM037", document("IBM037", "/>")) << malformed
                                           << QString("its encoding EBCDIC is not supported (only UTF-8, UTF-16, UTF-32 "
                                                      "and single-byte encodings that are ASCII in their lower half are "
                                                      "read)")
                                           << QString();

        // mismatch(declared, first) is the reason when the declared encoding and the first bytes
        // disagree.
        auto mismatch = [](const char* declared, const char* first) {
            return QString("it declares the encoding %1, but its first bytes are %2").arg(declared, first);
        };
        // The declaration is in single bytes, so the first bytes say single bytes, while UTF-16 is
        // declared and follows.
        QTest::newRow("UTF-16 behind an 8-bit declaration")
            << "<?xml version='1.0' encoding='UTF-16'?>" + inEncoding("UTF-16LE", "\n<r/>\n") << malformed
            << mismatch("UTF-16", "in single bytes") << QString();
        QTest::newRow("UTF-32 behind an 8-bit declaration")
            << "<?xml version='1.0' encoding='UTF-32'?>" + inEncoding("UTF-32LE", "\n<r/>\n") << malformed
            << mismatch("UTF-32", "in single bytes") << QString();
        // A UTF-8 mark before a document declaring ISO-8859-1 is a mismatch.
        QTest::newRow("UTF-8 mark, declared ISO-8859-1")
            << "\xef\xbb\xbf" + inEncoding("ISO-8859-1", document("ISO-8859-1", ">caf\u00e9")) << malformed
            << mismatch("ISO-8859-1", "a UTF-8 byte order mark") << QString();
        // A little-endian mark with UTF-16BE declared is a mismatch.
        QTest::newRow("UTF-16 little-endian declared UTF-16BE")
            << "\xff\xfe" + inEncoding("UTF-16LE", document("UTF-16BE", ">x")) << malformed
            << mismatch("UTF-16BE", "in UTF-16 little-endian") << QString();
        // Bytes in UTF-16 big-endian with no mark, declaring UTF-8, are a mismatch.
        QTest::newRow("UTF-16 big-endian declared UTF-8")
            << inEncoding("UTF-16BE", document("UTF-8", ">x")) << malformed << mismatch("UTF-8", "in UTF-16 big-endian")
            << QString();
        // Bytes in UTF-16 little-endian, declaring ISO-8859-1, are a mismatch.
        QTest::newRow("UTF-16 declared ISO-8859-1") << inEncoding("UTF-16LE", document("ISO-8859-1", ">x")) << malformed
                                                    << mismatch("ISO-8859-1", "in UTF-16 little-endian") << QString();
        // Bytes in UTF-32 big-endian, declaring UTF-16, are a mismatch.
        QTest::newRow("UTF-32 big-endian declared UTF-16")
            << inEncoding("UTF-32BE", document("UTF-16", ">x")) << malformed << mismatch("UTF-16", "in UTF-32 big-endian")
            << QString();
    }

    void readsTheEncodingsTheGuardReads()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, result);
        QFETCH(QString, reason);
        QFETCH(QString, text);
        QDomDocument document;
        QString error;
        // The reason is compared first, so a failing row shows what the reader said before its
        // result code.
        const int parsed = int(BoundedXml::parse(content, document, &error));
        QCOMPARE(error, reason);
        QCOMPARE(parsed, result);
        // A refused row has a null document, whose root text is empty and so equals the empty
        // expected text.
        QCOMPARE(document.documentElement().text(), text);
    }

    // A document type declaration without declarations of its own is read
    // wherever it stands and whatever its literals hold, as a strict reader
    // reads it; with declarations it is refused for them.
    void documentTypes_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // The single reason for every document type that holds declarations of its own.
        const QString declarations = "its document type declaration holds markup declarations, which are not supported";

        // A document type on its own line, with no identifiers, before a root of the same name.
        QTest::newRow("on its own line") << QByteArray("<?xml version='1.0'?>\n<!DOCTYPE KyvernDesignerProject>\n"
                                                       "<KyvernDesignerProject/>\n")
                                         << QString();
        // CR LF and leading blanks before the document type do not matter.
        QTest::newRow("on its own line, SYSTEM")
            << QByteArray("<?xml version='1.0'?>\r\n  <!DOCTYPE r SYSTEM 'r.dtd'>\n<r/>") << QString();
        QTest::newRow("on its own line, PUBLIC")
            << QByteArray("<?xml version='1.0'?>\n<!DOCTYPE r PUBLIC \"-//K//D r//EN\" \"r.dtd\">\n<r/>") << QString();
        // A comment may come first.
        QTest::newRow("after a comment") << QByteArray("<!-- c -->\n<!DOCTYPE r>\n<r/>") << QString();
        // '<', '&' and "<!" inside the system literal are its characters, not markup.
        QTest::newRow("markup in the system literal") << QByteArray("<!DOCTYPE r SYSTEM \"a<b&c<!d.dtd\"><r/>")
                                                      << QString();
        QTest::newRow("markup in the system literal, single quotes") << QByteArray("<!DOCTYPE r SYSTEM 'a<b'><r/>")
                                                                     << QString();
        QTest::newRow("markup in the system literal after PUBLIC")
            << QByteArray("<!DOCTYPE r PUBLIC 'p' \"a<b\"><r/>") << QString();
        // A root named PUBLIC is not taken for the keyword.
        QTest::newRow("root named PUBLIC") << QByteArray("<!DOCTYPE PUBLIC SYSTEM 'a<b'><PUBLIC/>") << QString();
        // An empty internal subset, "[ ]", declares nothing and is read.
        QTest::newRow("markup in the system literal, empty subset")
            << QByteArray("<!DOCTYPE r SYSTEM 'a<!b' [ ]><r/>") << QString();
        // QDataStream writes big-endian by default, so with no mark the bytes are UTF-16BE, which
        // the first bytes show.
        QByteArray utf16;
        QDataStream stream(&utf16, QIODevice::WriteOnly);
        for (const QChar c : QString("<?xml version='1.0' encoding='UTF-16'?>\n<!DOCTYPE r SYSTEM 'a<b&c'>\n<r/>"))
            stream << c.unicode();
        QTest::newRow("UTF-16, markup in the system literal") << utf16 << QString();
        // A public identifier cannot hold them.
        QTest::newRow("'<' in the public identifier")
            << QByteArray("<!DOCTYPE r PUBLIC 'a<b' 's'><r/>") << "Unexpected '<' at line 1, column 22";
        // The subset with an ELEMENT declaration, even on lines of its own, is refused.
        QTest::newRow("declarations on their own lines")
            << QByteArray("<?xml version='1.0'?>\n<!DOCTYPE r [\n<!ELEMENT r ANY>\n]>\n<r/>") << declarations;
        QTest::newRow("notation declared") << QByteArray("<!DOCTYPE r [<!NOTATION n SYSTEM 'n'>]><r/>") << declarations;
        // The literal holds "<!" and a real subset with an entity follows: refused for the
        // declarations, not for the literal.
        QTest::newRow("declarations after markup in the system literal")
            << QByteArray("<!DOCTYPE r SYSTEM 'a<!b' [<!ENTITY e 'x'>]><r>&e;</r>") << declarations;
    }

    void documentTypes()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QDomDocument document;
        QString error;
        const BoundedXml::Result result = BoundedXml::parse(content, document, &error);
        QCOMPARE(error, reason);
        // Parsed exactly when no reason is expected.
        QCOMPARE(result == BoundedXml::Result::Parsed, reason.isEmpty());
        if (reason.isEmpty()) QVERIFY(!document.documentElement().isNull());
    }

    // A byte that is not UTF-8 is placed where it stands, not where the
    // reader's piece of decoding began.
    void placesTheBadByte_data()
    {
        // place is the line and column the reason must name.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("place");

        QTest::newRow("second line") << QByteArray("<r>\n<a>caf\xe9</a></r>") << "line 2, column 7";
        QTest::newRow("declared UTF-8") << QByteArray("<?xml version='1.0' encoding='utf-8'?>\n<r>\xff</r>")
                                        << "line 2, column 4";
        // The byte order mark takes no column: after "<r>" the byte is in column 4.
        QTest::newRow("after a byte order mark") << QByteArray("\xef\xbb\xbf<r>\xc0\x80</r>") << "line 1, column 4";
        QTest::newRow("after characters of many bytes")
            << QByteArray("<r>\r\n\r\n\xc3\xa9\xf0\x9f\x98\x80\xed\xa0\x80</r>") << "line 3, column 4";
        // A sequence cut short by '<' is placed at its first byte: "<r>ab" is five characters, so
        // column 6.
        QTest::newRow("sequence broken off") << QByteArray("<r>ab\xe2\x82</r>") << "line 1, column 6";
        QTest::newRow("far into the file") << "<r>\n" + QByteArray("<a>x</a>\n").repeated(3000) + "<a>\xe9</a></r>"
                                           << "line 3002, column 4";
    }

    void placesTheBadByte()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, place);
        QDomDocument document;
        QString reason;
        QCOMPARE(BoundedXml::parse(content, document, &reason), BoundedXml::Result::Malformed);
        QCOMPARE(reason, "Encountered incorrectly encoded content at " + place);
    }

    // A declared single-byte encoding defines every byte the document holds,
    // as the system's converter reads the name declared, or the document is
    // refused naming the byte. Some names the reader's own codecs take for
    // another encoding, or with another table.
    void holdsTheEncodingToItsDefinedBytes_data()
    {
        // text is the root's expected text after "ab"; empty means the byte must be refused.
        QTest::addColumn<QString>("declared");
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("text");

        // Pairs of a declared name and a byte that name leaves undefined.
        const QVector<QPair<const char*, int>> undefined = {
            {"US-ASCII", 0x80},     {"us-ascii", 0xFF},     {"windows-1250", 0x98}, {"windows-1251", 0x98},
            {"windows-1252", 0x81}, {"windows-1252", 0x9D}, {"cp1252", 0x8F},       {"windows-1253", 0xAA},
            {"windows-1254", 0x9E}, {"windows-1255", 0xCA}, {"windows-1257", 0xA1}, {"windows-1258", 0x8D},
            {"CP874", 0x81},        {"windows-874", 0xDB},  {"TIS-620", 0x80},      {"TIS-620", 0xA0},
            {"ISO-8859-3", 0xA5},   {"ISO-8859-6", 0xA1},   {"ISO-8859-7", 0xAE},   {"ISO-8859-8", 0xFF},
            {"KOI8", 0x80},         {"KOI8", 0xBF},         {"KOI-8", 0x80},        {"koi-8", 0xA3},
            {"IBM-9066", 0x80},
        };
        // The row name is the encoding and the byte in hex; the text stays empty.
        for (const auto& entry : undefined)
            QTest::newRow(QByteArray(entry.first) + " " + QByteArray::number(entry.second, 16))
                << entry.first << entry.second << QString();

        // Pairs of a name and a byte, each with the character it must be read as.
        const QVector<QPair<QPair<const char*, int>, ushort>> defined = {
            {{"ISO-8859-1", 0x81}, 0x0081},   {{"windows-1252", 0x80}, 0x20AC}, {{"windows-1251", 0x88}, 0x20AC},
            {{"windows-1256", 0x81}, 0x067E}, {{"CP874", 0x80}, 0x20AC},        {{"TIS-620", 0xA1}, 0x0E01},
            {{"windows-1253", 0xA2}, 0x0386}, {{"KOI8-R", 0x9A}, 0x00A0},       {{"ISO-8859-8", 0xE0}, 0x05D0},
            {{"KOI8", 0xC0}, 0x044E},         {{"TURKISH8", 0xC6}, 0x00F3},     {{"TURKISH8", 0x80}, 0x0080},
            {{"IBM-9066", 0xA1}, 0x0E01},     {{"IBM-9066", 0xDB}, 0x0E49},     {{"IBM-9066", 0xDE}, 0x0E4C},
            {{"IBM-5347", 0x98}, 0x0098},     {{"MACINTOSH", 0xC6}, 0x0394},    {{"macintosh", 0xF0}, 0xE01E},
            {{"MAC-CYRILLIC", 0xFF}, 0x00A4},
        };
        for (const auto& entry : defined)
            QTest::newRow(QByteArray(entry.first.first) + " " + QByteArray::number(entry.first.second, 16) + ", defined")
                << entry.first.first << entry.first.second << "ab" + QString(QChar(entry.second));
    }

    void holdsTheEncodingToItsDefinedBytes()
    {
        QFETCH(QString, declared);
        QFETCH(int, byte);
        QFETCH(QString, text);
        const QByteArray head = "<?xml version='1.0' encoding='" + declared.toLatin1() + "'?>\n<r>\n";
        QDomDocument document;
        QString reason;
        // char(byte) is appended as one raw byte after "ab".
        const BoundedXml::Result result = BoundedXml::parse(head + "ab" + char(byte) + "</r>\n", document, &reason);
        if (!text.isEmpty()) {
            QCOMPARE(reason, QString());
            QCOMPARE(result, BoundedXml::Result::Parsed);
            // The root's text starts with the line end that follows "<r>".
            QCOMPARE(document.documentElement().text(), "\n" + text);
            return;
        }
        // The byte is written in uppercase hex, so 0x9d is named as 0x9D.
        const auto refusal = [&](const QString& place) {
            return QString("its byte 0x%1 at %2 is not defined in its encoding %3")
                .arg(QString::number(byte, 16).toUpper(), place, declared);
        };
        QCOMPARE(reason, refusal("line 3, column 3"));
        QCOMPARE(result, BoundedXml::Result::Malformed);
        QVERIFY(document.isNull());
        // Past the root too, where the reader has read all it keeps.
        QCOMPARE(BoundedXml::parse(head + "ab</r>\n<!-- " + char(byte) + " -->\n", document, &reason),
                 BoundedXml::Result::Malformed);
        QCOMPARE(reason, refusal("line 4, column 6"));
    }

    // Every name the system's converter knows is read as the converter reads
    // that very name, each byte as it reads it or refused where it refuses
    // it; or the document is refused naming the encoding.
    void readsEveryNameAsTheConverterDoes()
    {
        // An empty list, when the converter could not be run, ends in the check of the table count
        // below.
        const QStringList names = converterNames();
        // Counts the names that have a single-byte table.
        int tables = 0;
        for (const QString& name : names) {
            const QByteArray head = "<?xml version='1.0' encoding='" + name.toLatin1() + "'?>\n<r>\n";
            QDomDocument document;
            QString reason;
            // Valid only for a name with a single-byte table of its own.
            const SingleByteEncoding encoding(name);
            if (!encoding.isValid()) {
                const QTextCodec* codec = QTextCodec::codecForName(name.toLatin1());
                // A name whose toolkit codec has MIB number 106 is left out of this check.
                if (codec && codec->mibEnum() == 106) continue;
                // Any other name with no table must not give Parsed for a document with a byte
                // beyond ASCII, and its reason must name the encoding as declared.
                QVERIFY2(BoundedXml::parse(head + "a\xe9</r>\n", document, &reason) != BoundedXml::Result::Parsed,
                         qPrintable(name));
                QVERIFY2(reason.contains(name), qPrintable(name + ": " + reason));
                continue;
            }
            ++tables;
            QByteArray defined;
            // Every byte of the upper half is converted alone by iconv; the table must give the
            // same character for each byte iconv reads.
            for (int byte = 0x80; byte < 0x100; ++byte) {
                QString alone;
                if (converted(name.toLatin1(), QByteArray(1, char(byte)), &alone)) {
                    const uint character = encoding.character(uchar(byte));
                    QCOMPARE(QString::fromUcs4(&character, 1), alone);
                    defined += char(byte);
                    continue;
                }
                QVERIFY(!encoding.defines(uchar(byte)));
                QCOMPARE(BoundedXml::parse(head + "ab" + char(byte) + "</r>\n", document, &reason),
                         BoundedXml::Result::Malformed);
                QCOMPARE(reason, QString("its byte 0x%1 at line 3, column 3 is not defined in its encoding %2")
                                     .arg(QString::number(byte, 16).toUpper(), name));
            }
            // All defined bytes together, read by iconv, must equal the root's text after its
            // leading line end.
            QString text;
            QVERIFY2(converted(name.toLatin1(), defined, &text), qPrintable(name));
            QCOMPARE(BoundedXml::parse(head + defined + "</r>\n", document, &reason), BoundedXml::Result::Parsed);
            QCOMPARE(document.documentElement().text(), "\n" + text);
            // Kept with the name it declares.
            QCOMPARE(document.firstChild().toProcessingInstruction().data(),
                     "version='1.0' encoding='" + name + "'");
        }
        // More than 100 names must have had tables; the failure message lists every name the
        // converter gave.
        QVERIFY2(tables > 100, qPrintable(names.join(' ')));
    }

    // A character XML allows nowhere is refused naming it, where the reader
    // would leave it out of its line ("Unexpected ''").
    void namesTheForbiddenCharacter_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // at(code, line, column) builds the reason naming the character and its place.
        const auto at = [](const char* code, int line, int column) {
            return QString("its character %1 at line %2, column %3 is not allowed in XML").arg(code).arg(line).arg(column);
        };
        QTest::newRow("UTF-8 U+FFFF in a text") << QByteArray("<r>\na\xef\xbf\xbf</r>") << at("U+FFFF", 2, 2);
        // It stands right after "<r a='", in column 7.
        QTest::newRow("UTF-8 U+FFFE in an attribute") << QByteArray("<r a='\xef\xbf\xbe'/>") << at("U+FFFE", 1, 7);
        QTest::newRow("UTF-8 U+FFFF in a comment") << QByteArray("<r><!-- \xef\xbf\xbf --></r>") << at("U+FFFF", 1, 9);
        // Inside a name too, right after "<r", in column 3.
        QTest::newRow("UTF-8 U+FFFF in a name") << QByteArray("<r\xef\xbf\xbf/>") << at("U+FFFF", 1, 3);
        QTest::newRow("control") << QByteArray("<r>a\x01</r>") << at("U+0001", 1, 5);
        QTest::newRow("NUL after the root") << QByteArray("<r/>\n\0", 6) << at("U+0000", 2, 1);
        // UTF-16LE with its mark: "<r>" takes three columns, so the character is in column 4; the
        // length 16 keeps the NUL bytes.
        QTest::newRow("UTF-16 U+FFFF") << QByteArray("\xff\xfe<\0r\0>\0\xff\xff<\0/\0r\0>\0", 16) << at("U+FFFF", 1, 4);
        // A high surrogate with no low one after it is refused, named by its own code.
        QTest::newRow("UTF-16 lone high surrogate")
            << QByteArray("\xff\xfe<\0r\0>\0\x00\xd8<\0/\0r\0>\0", 16) << at("U+D800", 1, 4);
        // A low surrogate with no high one before it is refused too.
        QTest::newRow("UTF-16 lone low surrogate")
            << QByteArray("\xff\xfe<\0r\0>\0\x00\xdc<\0/\0r\0>\0", 16) << at("U+DC00", 1, 4);
        // The same in UTF-32LE with its mark, the length 32 given for the NULs.
        QTest::newRow("UTF-32 U+FFFF") << QByteArray("\xff\xfe\0\0<\0\0\0r\0\0\0>\0\0\0\xff\xff\0\0<\0\0\0/\0\0\0r\0\0\0>\0\0\0", 32)
                                       << at("U+FFFF", 1, 4);
        // The converter reads this byte as a control.
        QTest::newRow("IBM-9066 0x7F") << QByteArray("<?xml version='1.0' encoding='IBM-9066'?>\n<r>a\x7f</r>")
                                       << at("U+001A", 2, 5);
    }

    void namesTheForbiddenCharacter()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QDomDocument document;
        QString error;
        // A forbidden character is always Malformed and leaves the document null.
        QCOMPARE(BoundedXml::parse(content, document, &error), BoundedXml::Result::Malformed);
        QCOMPARE(error, reason);
        QVERIFY(document.isNull());
    }

    // Memory that runs out while reading is a refusal, not the end of the program.
    void refusesWhenMemoryRunsOut()
    {
        // The reader calls streamedToken for the element "s" under the root; this one throws
        // std::bad_alloc there.
        BoundedXml::Options options;
        options.streamedPath = QStringList{"s"};
        options.streamedToken = [](const QXmlStreamReader&, int, QDomElement&) { throw std::bad_alloc(); };
        QDomDocument document;
        QString reason;
        // The throw must come back as OutOfMemory with its reason, not leave parse.
        QCOMPARE(BoundedXml::parse(QByteArray("<r><a/><s>x</s></r>"), document, &reason, options),
                 BoundedXml::Result::OutOfMemory);
        QCOMPARE(reason, QString("not enough memory to read it"));
        QVERIFY(document.isNull());
    }

    // A read asked to stop ends soon, with nothing of the document; one never
    // asked reads to the end however often it is checked.
    void stopsWhenAsked()
    {
        // 100000 small children, so the stop callback gets asked many times.
        const QByteArray content = "<r>" + QByteArray("<a>1</a>").repeated(100000) + "</r>";
        int checks = 0;
        BoundedXml::Options options;
        // The callback says stop on its third call; parse must return Stopped and ask no more, so
        // checks stays at 3.
        options.stopRequested = [&checks]() { return ++checks == 3; };
        QDomDocument document;
        QString reason;
        QCOMPARE(BoundedXml::parse(content, document, &reason, options), BoundedXml::Result::Stopped);
        QCOMPARE(reason, QString("the read was stopped"));
        QVERIFY(document.isNull());
        QCOMPARE(checks, 3);

        checks = 0;
        // This callback is never true for the counts reached, so the read runs to the end.
        options.stopRequested = [&checks]() { return ++checks < 0; };
        QCOMPARE(BoundedXml::parse(content, document, &reason, options), BoundedXml::Result::Parsed);
        QCOMPARE(document.documentElement().childNodes().size(), 100000);
        // Asked more than ten times while reading the 100000 children.
        QVERIFY(checks > 10);
    }

    // One token may hold most of a file: the stop is heard while its bytes
    // come in, not only between tokens.
    void stopsInsideOneLongToken_data()
    {
        // head and tail surround the filler bytes; each row puts the long token in another kind of
        // construct.
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("tail");
        QTest::newRow("attribute") << QByteArray("<r a='") << QByteArray("'/>");
        QTest::newRow("text") << QByteArray("<r>") << QByteArray("</r>");
        QTest::newRow("comment") << QByteArray("<r><!--") << QByteArray("--></r>");
        QTest::newRow("CDATA section") << QByteArray("<r><![CDATA[") << QByteArray("]]></r>");
        // A declared single-byte encoding takes the path that decodes the bytes before the reader.
        QTest::newRow("single-byte encoding decoded")
            << QByteArray("<?xml version='1.0' encoding='ISO-8859-2'?><r>") << QByteArray("</r>");
        // Empty: the test fills in a UTF-16 head and tail itself.
        QTest::newRow("UTF-16") << QByteArray() << QByteArray();
    }
    void stopsInsideOneLongToken()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, tail);
        // The token is 64 MiB and the stop comes after 1 MiB, so a stop heard only between tokens
        // would read all of it.
        constexpr qint64 tokenLength = 64 * 1024 * 1024;
        constexpr qint64 stopAt = 1024 * 1024;
        char filler = 'x';
        // The UTF-16 row is told by its empty head.
        if (head.isEmpty()) {
            // "<r>" and "</r>" in UTF-16 with its mark, around a text of the
            // character U+7878, whose two bytes are the filler's.
            head = QByteArray("\xFF\xFE<\0r\0>\0", 8);
            tail = QByteArray("<\0/\0r\0>\0", 8);
        }
        // The device makes the bytes as they are read; nothing of the 64 MiB is kept in memory.
        LongTokenDevice device(head, filler, tokenLength, tail);
        BoundedXml::Options options;
        // Asks to stop once the reader has taken 1 MiB from the device.
        options.stopRequested = [&device]() { return device.bytesGiven() >= stopAt; };
        QDomDocument document;
        QString reason;
        QCOMPARE(BoundedXml::parse(device, document, &reason, options), BoundedXml::Result::Stopped);
        QCOMPARE(reason, QString("the read was stopped"));
        QVERIFY(document.isNull());
        // Less than 2 MiB read means the stop was heard while the token was still coming in.
        QVERIFY2(device.bytesGiven() < 2 * stopAt, qPrintable(QString::number(device.bytesGiven())));
    }

    // Children of the root that no reader wants are checked, not kept.
    void keepsOnlyTheNamedRootChildren()
    {
        // Between a and b stand 1000 x, each with a y inside.
        const QByteArray content = "<r><a>1</a>" + QByteArray("<x><y/></x>").repeated(1000) + "<b>2</b></r>";
        BoundedXml::Options options;
        options.keptRootChildren = QStringList{"a", "b"};
        QDomDocument document;
        // reason may be null.
        QCOMPARE(BoundedXml::parse(content, document, nullptr, options), BoundedXml::Result::Parsed);
        // Only a and b are kept, in their order.
        QCOMPARE(document.toString(-1), QString("<r><a>1</a><b>2</b></r>"));

        // The unkept x nests 102 levels below the root; depth is still checked inside it.
        const QByteArray deepUnkept = "<r><x>" + QByteArray("<x>").repeated(100) + QByteArray("</x>").repeated(100)
                                      + "</x></r>";
        QCOMPARE(BoundedXml::parse(deepUnkept, document, nullptr, options), BoundedXml::Result::TooDeep);
        // A control character inside an unkept child still makes the document Malformed.
        QCOMPARE(BoundedXml::parse(QByteArray("<r><x>\x01</x></r>"), document, nullptr, options),
                 BoundedXml::Result::Malformed);
    }

    // What a writer may put into a document: XML 1.0 characters only.
    void forbiddenCharacters_data()
    {
        // position is the index of the first forbidden character, -1 for none; code is its name.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("code");

        QTest::newRow("plain") << QString("a b") << -1 << QString();
        // Tab, line feed and carriage return are the only controls allowed.
        QTest::newRow("tab, line feed, carriage return") << QString("\t\n\r") << -1 << QString();
        QTest::newRow("no-break space and accents") << QString::fromUtf8("\xc2\xa0\xc3\xa9") << -1 << QString();
        // A full surrogate pair is allowed.
        QTest::newRow("pair of surrogates") << QString::fromUtf8("\xf0\x9f\x98\x80") << -1 << QString();
        QTest::newRow("U+FFFD") << QString(QChar(0xFFFD)) << -1 << QString();
        QTest::newRow("NUL") << QString("ab") + QChar(0) << 2 << "U+0000";
        QTest::newRow("U+0001") << QString("a") + QChar(1) << 1 << "U+0001";
        QTest::newRow("U+001F") << QString(QChar(0x1F)) << 0 << "U+001F";
        QTest::newRow("U+FFFE") << QString("x") + QChar(0xFFFE) << 1 << "U+FFFE";
        QTest::newRow("U+FFFF") << QString(QChar(0xFFFF)) << 0 << "U+FFFF";
        // A high surrogate followed by 'b', not a low one, is refused at its own index.
        QTest::newRow("lone high surrogate") << QString("a") + QChar(0xD800) + "b" << 1 << "U+D800";
        // A high surrogate as the last character is refused too.
        QTest::newRow("high surrogate at the end") << QString("a") + QChar(0xDBFF) << 1 << "U+DBFF";
        QTest::newRow("lone low surrogate") << QString(QChar(0xDC00)) << 0 << "U+DC00";
    }

    void forbiddenCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(QString, code);
        // characterCode names the character at that index in the form the rows give, "U+" and four
        // hex digits.
        QCOMPARE(XmlText::firstForbiddenCharacter(text), position);
        if (position >= 0) QCOMPARE(XmlText::characterCode(text, position), code);
    }

    // The fault names the field by its place in the document.
    void faultNamesTheField()
    {
        // Builds Root/Items with two Item elements, each with a Name; only the second name holds
        // U+FFFE.
        QDomDocument document;
        QDomElement root = document.createElement("Root");
        document.appendChild(root);
        QDomElement items = document.createElement("Items");
        root.appendChild(items);
        for (int index = 1; index <= 2; ++index) {
            QDomElement item = document.createElement("Item");
            item.setAttribute("Index", index);
            QDomElement name = document.createElement("Name");
            name.appendChild(document.createTextNode(index == 2 ? QString("b") + QChar(0xFFFE) : QString("a")));
            item.appendChild(name);
            items.appendChild(item);
        }
        // The fault gives the field's path, with the item's index, and the character.
        XmlText::Fault fault = XmlText::firstFault(document);
        QCOMPARE(fault.field, QString("Items/Item 2/Name"));
        QCOMPARE(fault.character, QString("U+FFFE"));
        // faultLine puts the file's path, the kind of file, the field and the character into one
        // message.
        QCOMPARE(XmlText::faultLine(fault, "/p/a.kvp", "project file"),
                 QString("Error: Cannot write project file /p/a.kvp: Items/Item 2/Name holds the character U+FFFE, "
                         "which a project file cannot hold."));

        // An attribute of the root is found first and named as an attribute of Root.
        root.setAttribute("Title", QString(QChar(1)));
        fault = XmlText::firstFault(document);
        QCOMPARE(fault.field, QString("Root attribute Title"));
        QCOMPARE(fault.character, QString("U+0001"));
    }

    // Written a node and a piece of a long text at a time, the text is the
    // DOM writer's own: at every depth, indent and declared encoding, and
    // where a piece ends before "]]>" is done or inside a surrogate pair.
    void writtenInPieces_data()
    {
        // declaration is the data of the xml instruction, null for none; indent goes to both
        // writers.
        QTest::addColumn<QString>("declaration");
        QTest::addColumn<int>("indent");
        QTest::newRow("UTF-8, indent 1") << "version='1.0' encoding='UTF-8'" << 1;
        QTest::newRow("no encoding, indent 4") << "version='1.0'" << 4;
        // Double quotes in the declaration must be kept as given.
        QTest::newRow("Latin-1, indent 0") << "version=\"1.0\" encoding=\"ISO-8859-1\"" << 0;
        // Indent -1 writes everything on one line.
        QTest::newRow("no declaration, on one line") << QString() << -1;
    }
    void writtenInPieces()
    {
        QFETCH(QString, declaration);
        QFETCH(int, indent);
        QDomDocument document;
        // isNull tells a row with no declaration from one with an empty declaration.
        if (!declaration.isNull()) document.appendChild(document.createProcessingInstruction("xml", declaration));
        document.appendChild(document.createComment("before the root-"));
        QDomElement root = document.createElement("Root");
        document.appendChild(root);
        QDomElement parent = root;
        // Four nested levels, each with an attribute needing escapes and every kind of node:
        // comment, texts, empty elements, instruction and CDATA.
        for (int depth = 0; depth < 4; ++depth) {
            QDomElement child = document.createElement(QStringLiteral("Level%1").arg(depth));
            child.setAttribute("Title", "a<b>\"c\" & 'd'\n\t\r ]]> \u0416 \u20AC");
            parent.appendChild(child);
            child.appendChild(document.createComment(" a comment "));
            child.appendChild(document.createTextNode("mixed < & > ]]> \r\n\u0416\u20AC"));
            child.appendChild(document.createElement("Empty"));
            child.appendChild(document.createTextNode("after"));
            child.appendChild(document.createElement("Empty"));
            child.appendChild(document.createProcessingInstruction("p", "data"));
            child.appendChild(document.createCDATASection("<x>&"));
            parent = child;
        }
        // Pieces of a million characters: one ends inside "]]>", one inside
        // a surrogate pair, one before a '>', one between the two ']'.
        QString longText(4 * 1024 * 1024 + 7, QLatin1Char('x'));
        // The "]]>" starts at 1 MiB - 2, so a piece ends after its "]]" and the '>' starts the
        // next piece.
        longText.replace(1024 * 1024 - 2, 3, QStringLiteral("]]>"));
        // Here "]]>" starts right at the 4 MiB boundary.
        longText.replace(4 * 1024 * 1024, 3, QStringLiteral("]]>"));
        // The pair of surrogates takes 2 MiB - 1 and 2 MiB, so a piece boundary falls between its
        // halves.
        longText.replace(2 * 1024 * 1024 - 1, 2, QString::fromUcs4(U"\U0001F600"));
        // A single '>' right at the 3 MiB boundary.
        longText[3 * 1024 * 1024] = QLatin1Char('>');
        QDomElement holder = document.createElement("Long");
        holder.appendChild(document.createTextNode(longText));
        parent.appendChild(holder);
        root.appendChild(document.createElement("Last"));
        // The text written in pieces must equal the DOM's own text at the same indent.
        QCOMPARE(XmlText::writtenText(document, indent), document.toString(indent));
        // A stop callback that is never true must leave the text the same.
        QCOMPARE(XmlText::writtenText(document, indent, [] { return false; }), document.toString(indent));
    }

    // An element's text handed on in pieces is the text the document writer
    // gives it, whatever piece ends inside "]]>", a surrogate pair or before
    // a '>', and whatever characters need escaping; consume's false ends it.
    void elementTextWrittenInPieces_data()
    {
        // pieceSize is the number of characters handed to consume at once.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pieceSize");
        QTest::newRow("numbers") << QString("0.5 -1.25 3e+07 -0.000125").repeated(40) << 7;
        QTest::newRow("empty") << QString() << 4;
        QTest::newRow("escapes") << QString("a<b & \"c\" x]]>y \r\n\t \u0416\u20AC ").repeated(30) << 5;
        // With pieces of 4, the first piece "12]]" ends inside "]]>".
        QTest::newRow("end inside ]]>") << QString("12]]>34]]>56") << 4;
        // With pieces of 3, the first piece ends between the halves of the surrogate pair.
        QTest::newRow("end inside a pair") << QString("ab") + QString::fromUcs4(U"\U0001F600") + "cd" << 3;
        // Pieces of one character: every character that needs escaping stands alone.
        QTest::newRow("piece of one") << QString("]]>>>&<") << 1;
    }

    void elementTextWrittenInPieces()
    {
        QFETCH(QString, text);
        QFETCH(int, pieceSize);
        QDomDocument document;
        document.appendChild(document.createProcessingInstruction("xml", "version='1.0'"));
        QDomElement element = document.createElement("P");
        document.appendChild(element);
        element.appendChild(document.createTextNode(text));
        // The expected text is what documentText writes between "<P>" and "</P>".
        const QString whole = XmlText::documentText(document);
        const int start = whole.indexOf("<P>") + 3;
        const QString expected = whole.mid(start, whole.lastIndexOf("</P>") - start);

        QString written;
        int pieces = 0;
        // The callback collects every piece and returns true to go on.
        QVERIFY(XmlText::writeElementText(text, pieceSize, [&](const QString& piece) {
            written += piece;
            ++pieces;
            return true;
        }));
        QCOMPARE(written, expected);
        // Pieces may be stretched past pieceSize, so the bound allows three more characters per
        // piece.
        QVERIFY(pieces >= text.size() / (pieceSize + 3));

        // The stop test needs a text longer than two pieces, or it could end before the second
        // call.
        if (text.size() <= 2 * pieceSize + 3) return;
        int asked = 0;
        // consume answers false on its second call: writeElementText must then return false and
        // not call it again.
        QVERIFY(!XmlText::writeElementText(text, pieceSize, [&asked](const QString&) { return ++asked < 2; }));
        QCOMPARE(asked, 2);
    }

    // An element's text as the DOM gives it, whatever its children; a lone
    // text or CDATA section is handed over shared, never copied.
    void elementText_data()
    {
        // shared tells whether the text must be the very data of the DOM's single child node.
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("shared");
        QTest::newRow("one text") << "<E>1.5 -2 3e4</E>" << true;
        QTest::newRow("one CDATA section") << "<E><![CDATA[<1 & 2>]]></E>" << true;
        // An empty element has no child to share.
        QTest::newRow("empty") << "<E></E>" << false;
        QTest::newRow("text and CDATA") << "<E>1 <![CDATA[2]]> 3</E>" << false;
        QTest::newRow("around a comment") << "<E>1 <!-- c --> 2</E>" << false;
        // The text of nested elements is included, in order, as element.text() gives it.
        QTest::newRow("nested element") << "<E>1 <F>2 <G>3</G></F> 4</E>" << false;
        QTest::newRow("element only") << "<E><F>2</F></E>" << false;
    }

    void elementText()
    {
        QFETCH(QString, content);
        QFETCH(bool, shared);
        QDomDocument document;
        QVERIFY(document.setContent(content));
        const QDomElement element = document.documentElement();
        // The null-ness of the text must also match element.text(), not only its value.
        const QString text = XmlText::elementText(element);
        QCOMPARE(text, element.text());
        QCOMPARE(text.isNull(), element.text().isNull());
        // Implicit sharing: the same data pointer shows the text was handed over, not copied.
        if (shared) QCOMPARE(text.constData(), element.firstChild().nodeValue().constData());
    }

    // A stop is heard among many nodes and inside one long text: nothing is written.
    void writtenTextHearsAStop()
    {
        // 100000 empty elements under one root.
        QDomDocument document;
        QDomElement root = document.createElement("Root");
        document.appendChild(root);
        for (int i = 0; i < 100000; ++i) root.appendChild(document.createElement("Item"));
        int asked = 0;
        // The stop callback is true from its fourth call on.
        const auto stop = [&asked] { return ++asked > 3; };
        QCOMPARE(XmlText::writtenText(document, 1, stop), QString());
        // Writing ends at the first stop with an empty text, after exactly four asks.
        QCOMPARE(asked, 4);
        asked = 0;
        // documentText hears the stop the same way.
        QCOMPARE(XmlText::documentText(document, 1, stop), QString());
        QCOMPARE(asked, 4);

        QDomDocument one;
        QDomElement text = one.createElement("Text");
        one.appendChild(text);
        // One text of 64 M characters: the stop must be heard inside it.
        text.appendChild(one.createTextNode(QString(64 * 1024 * 1024, QLatin1Char('x'))));
        asked = 0;
        QCOMPARE(XmlText::writtenText(one, 1, stop), QString());
        QCOMPARE(asked, 4);
    }

    // Written as the DOM writes it, every kind of node and every escape alike,
    // but for the attributes of a start tag, which stand in one fixed order
    // whatever order the DOM's hash keeps them in.
    void writesAttributesInOneOrder()
    {
        // First a document with no tag holding two attributes: the text must be the DOM's own.
        QDomDocument document;
        document.appendChild(document.createProcessingInstruction("xml", "version='1.0' encoding='UTF-8'"));
        QDomElement root = document.createElement("Root");
        document.appendChild(root);
        // A comment, a CDATA section and an instruction that look like tags with attributes must
        // stay as they are.
        root.appendChild(document.createComment(" <a b=\"1\" c=\"2\"> "));
        QDomElement single = document.createElement("Single");
        // An attribute value with quotes, markup characters and a tab must be escaped as the DOM
        // escapes it.
        single.setAttribute("Index", "a<b>\"c\" & 'd'\n\t e=\"f\"");
        single.appendChild(document.createTextNode("x > y < z \"q\" & ]]> \r\n"));
        root.appendChild(single);
        QDomElement data = document.createElement("Data");
        data.appendChild(document.createCDATASection("<m n=\"1\" o=\"2\">"));
        root.appendChild(data);
        root.appendChild(document.createProcessingInstruction("p", "<q r=\"1\" s=\"2\">"));
        root.appendChild(document.createElement("Empty"));
        // Without two attributes in a tag there is nothing to order: the text is the DOM's own.
        QCOMPARE(XmlText::documentText(document), document.toString(1));
        // Indent -1 must match too.
        QCOMPARE(XmlText::documentText(document, -1), document.toString(-1));

        // Seven attributes on a new element, put before Single.
        QDomElement many = document.createElement("Many");
        root.insertBefore(many, single);
        // The value holds quotes and '>' to be escaped inside the tag.
        many.setAttribute("b", " z=\"0\" >");
        many.setAttribute("LearningTask", "FunctionRegression");
        many.setAttribute("a", "2");
        many.setAttribute("Title", "t");
        many.setAttribute("Version", "1");
        many.setAttribute("Component", "c");
        many.setAttribute("B", "3");
        many.appendChild(document.createElement("Inner"));
        const QString text = XmlText::documentText(document);
        // The text must hold the start tag with its attributes in exactly the order given here.
        QVERIFY2(text.contains("<Many Version=\"1\" LearningTask=\"FunctionRegression\" Component=\"c\" Title=\"t\" "
                               "B=\"3\" a=\"2\" b=\" z=&quot;0&quot; >\">\n"),
                 qPrintable(text));
        // Only the order differs from the DOM's text, so the lengths are equal.
        QCOMPARE(text.size(), document.toString(1).size());
        // Read back, whatever order the new tree keeps: the same text again.
        QDomDocument read;
        // The text written is read back into a new tree.
        QVERIFY(read.setContent(text));
        // The new tree, whatever order its hash keeps, is written to the same text.
        QCOMPARE(XmlText::documentText(read), text);
        // The escaped value reads back as its original characters.
        QCOMPARE(read.documentElement().firstChildElement("Many").attribute("b"), QString(" z=\"0\" >"));
    }
};

// QTEST_MAIN gives the program its main, which runs every private slot of the class in turn.
QTEST_MAIN(TestBoundedXml)
#include "test_boundedxml.moc"
