/*
 * Checks file names and paths against the system. Once FileNameCodec is installed, a name decoded
 * and encoded again keeps its exact bytes, whether it is decoded whole or in pieces.
 * SystemPath::absolute resolves ".." after a link as the system does, and SystemPath::relative
 * leads from a folder back to a file. initTestCase builds the folder tree that the path rows rely
 * on.
 */
#include "FileNameCodec.h"
#include "SystemPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// File names as the system gives them, and paths as the system resolves them.
class TestSystemPaths : public QObject
{
    Q_OBJECT

    QTemporaryDir place;
    // The temporary folder's path with a trailing slash; every row's relative path is appended to
    // it.
    QString root;

private slots:
    void initTestCase()
    {
        // The codec is installed before any name is decoded, so that every QFile::decodeName below
        // goes through it.
        FileNameCodec::install();
        // a/lnk leads to b/c; b/c/f and b/f are files.
        root = place.path() + '/';
        QVERIFY(QDir().mkpath(root + "a/d") && QDir().mkpath(root + "b/c"));
        QVERIFY(QFile::link(root + "b/c", root + "a/lnk"));
        for (const QString& name : {"b/c/f", "b/f", "a/f"}) {
            QFile file(root + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }

    void keepsTheBytesOfEveryName_data()
    {
        // utf8 marks the rows whose bytes must also decode exactly as QString::fromUtf8 would
        // decode them; the other rows only need to survive the round trip.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("ASCII") << QByteArray("/home/u/p.kvp") << true;
        QTest::newRow("UTF-8") << QByteArray("/d\xc3\xa9j\xc3\xa0/\xe2\x82\xac\xf0\x9f\x98\x80") << true;
        QTest::newRow("Latin-1 byte") << QByteArray("/d\xe9j\xe0/p.kvp") << false;
        QTest::newRow("bytes that never start UTF-8") << QByteArray("\x80\xbf\xc0\xc1\xf5\xff") << false;
        QTest::newRow("sequence cut off") << QByteArray("a\xe2\x82") << false;
        QTest::newRow("sequence cut off by another") << QByteArray("a\xe2\x82\xe2\x82\xac") << false;
        QTest::newRow("surrogate written in UTF-8") << QByteArray("\xed\xa0\x80\xed\xb2\x80") << false;
        QTest::newRow("overlong") << QByteArray("\xc0\x80\xe0\x80\x80\xf0\x80\x80\x80") << false;
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
    }

    // Decoded and encoded again, a name is the same bytes; a UTF-8 name reads
    // as UTF-8 does, in one piece or in any two.
    void keepsTheBytesOfEveryName()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        const QString name = QFile::decodeName(bytes);
        QCOMPARE(QFile::encodeName(name), bytes);
        if (utf8) QCOMPARE(name, QString::fromUtf8(bytes));
        // A stream's last piece ends where a name does, at a separator.
        QTextCodec* codec = QTextCodec::codecForLocale();
        // cut indexes bytes when decoding and characters when encoding; left and mid clamp past
        // the end, so every split point, including an empty first piece, is tried.
        for (int cut = 0; cut <= bytes.size(); ++cut) {
            // A fresh decoder for each cut: the state it carries across the two calls is what
            // joins a sequence that the cut split in two.
            std::unique_ptr<QTextDecoder> decoder(codec->makeDecoder());
            QString pieces = decoder->toUnicode(bytes.left(cut));
            pieces += decoder->toUnicode(bytes.mid(cut) + '/');
            QCOMPARE(pieces, name + '/');
            std::unique_ptr<QTextEncoder> encoder(codec->makeEncoder());
            QByteArray encoded = encoder->fromUnicode(name.left(cut));
            encoded += encoder->fromUnicode(name.mid(cut));
            QCOMPARE(encoded, bytes);
        }
    }

    // A folder named so is made, listed and found by that name.
    void findsAFolderNamedInAnyBytes()
    {
        // A folder named by bytes taken as they stand; it must be creatable, show up in a listing
        // under the same decoded name, and have a file found inside it.
        const QString folder = root + QFile::decodeName("n\xff\xfe");
        QVERIFY(QDir().mkpath(folder));
        QFile file(folder + "/p.kvp");
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(QDir(root).entryList().contains(QFile::decodeName("n\xff\xfe")));
        QVERIFY(QFileInfo(folder + "/p.kvp").isFile());
    }

    void resolvesAsTheSystem_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("no ups") << "a/./d//x" << "a/d/x";
        // The system goes up from where the link leads, which is b/c, and so reaches b; cancelling
        // the names by text would give a/f instead.
        QTest::newRow("up from a link") << "a/lnk/../f" << "b/f";
        QTest::newRow("up from a link and down") << "a/lnk/../c/f" << "b/c/f";
        QTest::newRow("up twice from a link") << "a/lnk/../../a/f" << "a/f";
        QTest::newRow("up from a folder") << "a/d/../f" << "a/f";
        QTest::newRow("link kept where no up follows") << "a/lnk/./f" << "a/lnk/f";
        // A ".." after a folder that does not exist is left in place, because there is nothing to
        // resolve it against.
        QTest::newRow("up from a folder that is not there") << "a/none/../f" << "a/none/../f";
    }

    // The absolute path names what the system names, and holds no "..".
    void resolvesAsTheSystem()
    {
        QFETCH(QString, path);
        QFETCH(QString, resolved);
        const QString canonicalRoot = QFileInfo(place.path()).canonicalFilePath() + '/';
        // Where ".." was resolved, the answer is built on the canonical root; otherwise it keeps
        // root as written. So "a/lnk/../f" expects canonicalRoot+"b/f", while "a/lnk/./f" expects
        // root+"a/lnk/f".
        const QString expected = (resolved.contains("..") || !path.contains("..") ? root : canonicalRoot) + resolved;
        QCOMPARE(SystemPath::absolute(root + path), expected);
        // Relative paths are taken against the current folder.
        const QString current = QDir::currentPath();
        // The current folder is process-wide, so it is put back before the comparison, which could
        // fail and return early.
        QVERIFY(QDir::setCurrent(root));
        const QString fromHere = SystemPath::absolute(path);
        QVERIFY(QDir::setCurrent(current));
        // Compared through canonical paths, since the relative form may spell the same place
        // differently.
        QCOMPARE(QFileInfo(fromHere).canonicalFilePath(), QFileInfo(expected).canonicalFilePath());
    }

    void relativeLeadsBackToTheFile_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::newRow("inside") << "b/c" << "b/c/f";
        QTest::newRow("sibling") << "b/c" << "b/f";
        // From a folder reached through the link, the file next to the link is reached by going up
        // from where the link leads (b/c), not from a.
        QTest::newRow("folder through a link, file beside the link") << "a/lnk" << "a/f";
        QTest::newRow("folder through a link, file inside it") << "a/lnk" << "a/lnk/f";
        QTest::newRow("file through a link") << "a/d" << "a/lnk/f";
    }

    // Taken from the folder, the relative path reaches the same file.
    void relativeLeadsBackToTheFile()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        const QString relative = SystemPath::relative(root + folder, root + file);
        QVERIFY2(QDir::isRelativePath(relative), qPrintable(relative));
        // The system resolves folder plus relative path, so the relative path must hold up across
        // links and not only as text.
        QCOMPARE(QFileInfo(root + folder + '/' + relative).canonicalFilePath(),
                 QFileInfo(root + file).canonicalFilePath());
    }
};

// The test runs without a GUI application, since it touches only files and text codecs.
QTEST_GUILESS_MAIN(TestSystemPaths)
#include "test_systempaths.moc"
