#include "BoundedXml.h"

#include <QDomDocument>
#include <QtTest>

namespace {

QByteArray nested(int depth)
{
    QByteArray text = "<?xml version=\"1.0\"?>";
    for (int level = 0; level < depth; ++level) text += "<a>";
    text += "x";
    for (int level = 0; level < depth; ++level) text += "</a>";
    return text;
}

}

class TestBoundedXml : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("result");

        const int parsed = int(BoundedXml::Result::Parsed);
        const int tooDeep = int(BoundedXml::Result::TooDeep);
        const int malformed = int(BoundedXml::Result::Malformed);
        QTest::newRow("flat") << QByteArray("<Root Version=\"1\"><A/><B>text</B></Root>") << parsed;
        QTest::newRow("at the limit") << nested(BoundedXml::maximumDepth) << parsed;
        QTest::newRow("one past the limit") << nested(BoundedXml::maximumDepth + 1) << tooDeep;
        QTest::newRow("50000 levels") << nested(50000) << tooDeep;
        // Siblings do not add depth, however many there are.
        QTest::newRow("many siblings") << ("<r>" + QByteArray("<a/>").repeated(100000) + "</r>") << parsed;
        QTest::newRow("not XML") << QByteArray("plain text") << malformed;
        QTest::newRow("unclosed") << QByteArray("<r><a></r>") << malformed;
        QTest::newRow("empty") << QByteArray() << malformed;
        // A syntax error deep inside stops the depth pass; the DOM parser reports it.
        QTest::newRow("error before the limit") << (nested(10).left(60) + "<<") << malformed;
    }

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

    void parsesFromDevice()
    {
        QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xc3\xa9</r>";
        QBuffer buffer(&content);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QDomDocument document;
        QCOMPARE(BoundedXml::parse(buffer, document), BoundedXml::Result::Parsed);
        QCOMPARE(document.documentElement().text(), QString(QChar(0xe9)));
    }
};

QTEST_MAIN(TestBoundedXml)
#include "test_boundedxml.moc"
