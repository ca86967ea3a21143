/*
 * Checks what FileDoor does with each kind of thing that can stand at one name in a fresh
 * temporary folder. The make helper builds it: a regular file, nothing, a FIFO, a folder, or links
 * to a device, a FIFO, nowhere or a folder. Each row says whether the door opens it, whether it
 * counts as missing, and which sentence names what was refused. The same kinds are then opened in
 * append mode to see which ones get written.
 */
#include "FileDoor.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// What stands at a name, made in a fresh folder: the door opens only a regular
// file, never waits on what it meets, and names what it refused.
class TestFileDoor : public QObject
{
    Q_OBJECT

private slots:
    void meetsEachKind_data();
    void meetsEachKind();
    void appendsOnlyToARegularFile_data();
    void appendsOnlyToARegularFile();
};

namespace {

// Makes what the row names at folder/name.
void make(const QString& folder, const QString& kind)
{
    // The POSIX calls below take the name as encoded bytes, so the encoding is done once here.
    const QByteArray at = QFile::encodeName(folder + QStringLiteral("/name"));
    // sub is made for every kind, so the link written as "sub/" has a real folder to reach; the
    // other kinds ignore it.
    QVERIFY(QDir(folder).mkdir(QStringLiteral("sub")));
    if (kind == QLatin1String("regular")) {
        QFile file(folder + QStringLiteral("/name"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("bytes\n");
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(at.constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        QCOMPARE(::mkdir(at.constData(), 0700), 0);
    } else if (kind == QLatin1String("device link")) {
        // An absolute link to a character device, so the refusal has to name the link's target and
        // that target's kind.
        QCOMPARE(::symlink("/dev/zero", at.constData()), 0);
    } else if (kind == QLatin1String("dangling link")) {
        QCOMPARE(::symlink("nowhere", at.constData()), 0);
    } else if (kind == QLatin1String("folder link with a slash")) {
        // The slash at the end of the target is kept in the link text, and the expected sentence
        // repeats it as written.
        QCOMPARE(::symlink("sub/", at.constData()), 0);
    } else if (kind == QLatin1String("fifo link")) {
        // The FIFO gets a name of its own next to the link, which points to it by a relative
        // target.
        QCOMPARE(::mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe")).constData(), 0600), 0);
        QCOMPARE(::symlink("pipe", at.constData()), 0);
    }
}

} // namespace

void TestFileDoor::meetsEachKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QString>("line");
    // In each row, line holds %1 where the full name goes; it stays empty where the door opens or
    // the name is missing.
    QTest::newRow("regular file") << "regular" << true << false << QString();
    QTest::newRow("nothing") << "nothing" << false << true << QString();
    QTest::newRow("FIFO") << "fifo" << false << false << "%1 is a FIFO (named pipe), not a regular file";
    QTest::newRow("folder") << "folder" << false << false << "%1 is a folder, not a regular file";
    QTest::newRow("link to a device") << "device link" << false << false
                                      << "%1 is a link to /dev/zero, a character device, not a regular file";
    QTest::newRow("link to a FIFO") << "fifo link" << false << false
                                    << "%1 is a link to pipe, a FIFO (named pipe), not a regular file";
    // A link that leads nowhere still stands at the name, so it is not missing; only the "nothing"
    // row, where make creates sub alone, is missing.
    QTest::newRow("dangling link") << "dangling link" << false << false << "%1 is a link to nowhere, where nothing stands";
    QTest::newRow("link to a folder with a slash")
        << "folder link with a slash" << false << false << "%1 is a link to sub/, a folder, not a regular file";
}

void TestFileDoor::meetsEachKind()
{
    QFETCH(QString, kind);
    QFETCH(bool, opens);
    QFETCH(bool, missing);
    QFETCH(QString, line);
    QTemporaryDir folder;
    make(folder.path(), kind);
    const QString name = folder.path() + QStringLiteral("/name");

    // Would block here, on a FIFO, if it were opened for reading.
    FileDoor door(name);
    QCOMPARE(door.isOpen(), opens);
    QCOMPARE(door.isMissing(), missing);
    if (opens) {
        // The bytes read back are the ones make wrote, so the door reads the regular file itself.
        QCOMPARE(door.device().readAll(), QByteArray("bytes\n"));
        QVERIFY(S_ISREG(door.status().st_mode));
        QCOMPARE(FileDoor::standingLine(name), QString());
    } else if (missing) {
        // For a missing name, the reason is the system's text for ENOENT, and neither static
        // helper has anything to say about the name.
        QCOMPARE(door.reason(), qt_error_string(ENOENT));
        QCOMPARE(FileDoor::whatStands(name), QString());
        QCOMPARE(FileDoor::standingLine(name), QString());
    } else {
        // For example, the folder row expects "<temp>/name is a folder, not a regular file", both
        // from the door and from standingLine.
        QCOMPARE(door.reason(), line.arg(name));
        QCOMPARE(FileDoor::standingLine(name), line.arg(name));
    }
}

void TestFileDoor::appendsOnlyToARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("opens");
    QTest::newRow("regular file") << "regular" << true;
    // With nothing at the name, append creates the file, so this row expects it to open.
    QTest::newRow("nothing: made") << "nothing" << true;
    QTest::newRow("FIFO") << "fifo" << false;
    QTest::newRow("link to a FIFO") << "fifo link" << false;
    QTest::newRow("link to a device") << "device link" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("link to a folder with a slash") << "folder link with a slash" << false;
}

// A log that is a link to a FIFO never holds its writer.
void TestFileDoor::appendsOnlyToARegularFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, opens);
    QTemporaryDir folder;
    make(folder.path(), kind);
    const QString name = folder.path() + QStringLiteral("/name");
    {
        FileDoor door(name, FileDoor::Mode::Append);
        QCOMPARE(door.isOpen(), opens);
        if (!opens) {
            QVERIFY(!door.reason().isEmpty());
            // A refused row has no file to read back, so the test ends here once it has checked
            // that a reason was given.
            return;
        }
        // The write must take all five bytes of "more\n".
        QCOMPARE(door.device().write("more\n"), qint64(5));
    }
    // The door went out of scope just above, so what it wrote is in the file before the file is
    // read back.
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The regular file keeps the bytes make wrote, with the new ones after them; a file the door
    // created holds only the new bytes.
    QCOMPARE(file.readAll(), QByteArray(kind == QLatin1String("regular") ? "bytes\nmore\n" : "more\n"));
}

QTEST_GUILESS_MAIN(TestFileDoor)
#include "test_filedoor.moc"
