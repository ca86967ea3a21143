#include "FileSnapshot.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// A snapshot tells a file changed by what stands at its name, whatever the
// file system's times say, and never moves or blocks on what it looks at.
class TestFileSnapshot : public QObject
{
    Q_OBJECT

    static void write(const QString& fileName, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
    {
        QFile file(fileName);
        QVERIFY(file.open(mode));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

    static void stamp(const QString& fileName, qint64 second)
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(second), QFileDevice::FileModificationTime));
    }

private slots:
    void changes_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("changed");
        QTest::newRow("nothing, nothing") << "" << "" << false;
        QTest::newRow("file, untouched") << "old" << "" << false;
        QTest::newRow("nothing, then a file") << "" << "new" << true;
        QTest::newRow("file, removed") << "old" << "remove" << true;
        QTest::newRow("same bytes in another file") << "old" << "replace same" << true;
        // A coarse file system gives the rewrite the time it had.
        QTest::newRow("other bytes in place, same size and second") << "old" << "in place" << true;
        QTest::newRow("link, its target rewritten in place") << "link" << "in place" << true;
        QTest::newRow("link, untouched") << "link" << "" << false;
    }

    void changes()
    {
        QFETCH(QString, before);
        QFETCH(QString, change);
        QFETCH(bool, changed);
        QTemporaryDir folder;
        const QString fileName = folder.filePath("run.kvo");
        const QString target = before == "link" ? folder.filePath("shared.kvo") : fileName;
        const qint64 second = QDateTime::currentSecsSinceEpoch() - 3600;
        if (!before.isEmpty()) {
            write(target, "old document");
            stamp(target, second);
        }
        if (before == "link") QVERIFY(QFile::link(target, fileName));

        const FileSnapshot snapshot = FileSnapshot::of(fileName);
        QCOMPARE(snapshot.fileName(), fileName);
        QCOMPARE(snapshot.exists(), !before.isEmpty());

        if (change == "new") {
            write(fileName, "new document");
        } else if (change == "remove") {
            QVERIFY(QFile::remove(fileName));
        } else if (change == "replace same") {
            write(folder.filePath("ready"), "old document");
            stamp(folder.filePath("ready"), second);
            QCOMPARE(::rename(QFile::encodeName(folder.filePath("ready")).constData(),
                              QFile::encodeName(fileName).constData()), 0);
        } else if (change == "in place") {
            write(target, "new document", QIODevice::WriteOnly | QIODevice::Truncate);
            stamp(target, second);
        }
        QCOMPARE(snapshot.isChanged(), changed);
        QCOMPARE(QFileInfo(fileName).isSymLink(), before == "link");
    }

    // A pipe at the name is never opened: it would wait for a writer forever.
    void pipeIsNotRead()
    {
        QTemporaryDir folder;
        const QString fileName = folder.filePath("run.kvo");
        QCOMPARE(::mkfifo(QFile::encodeName(fileName).constData(), 0600), 0);
        const FileSnapshot snapshot = FileSnapshot::of(fileName);
        QVERIFY(snapshot.exists());
        QVERIFY(!snapshot.isChanged());
        QVERIFY(QFileInfo(fileName).exists());
    }

    // The identity is there at once; the digest of a file just written is
    // read apart and can be given up at any block.
    void digestIsReadApart()
    {
        QTemporaryDir folder;
        const QString fileName = folder.filePath("run.kvo");
        {
            QFile file(fileName);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(8 << 20));
        }
        FileSnapshot before = FileSnapshot::identityOf(fileName);
        QVERIFY(before.exists());
        QCOMPARE(before.pendingBytes(), qint64(8 << 20));
        int asked = 0;
        QVERIFY(!before.completeDigest([&asked] { return ++asked > 3; }));
        QVERIFY(before.isDigestPending());
        QVERIFY(before.completeDigest());
        QVERIFY(!before.isDigestPending());

        FileSnapshot untouched = before.lookAgain();
        QVERIFY(untouched.isDigestPending());
        QVERIFY(untouched.completeDigest());
        QVERIFY(!untouched.differsFrom(before));

        write(fileName, "x", QIODevice::ReadWrite);
        FileSnapshot changed = before.lookAgain();
        QVERIFY(changed.completeDigest());
        QVERIFY(changed.differsFrom(before));
        QVERIFY(before.isChanged());
    }

    // A file just written needs no digest once its identity alone tells any
    // later change: the wait reads nothing and can be given up.
    void settledFileIsToldByItsIdentity()
    {
        QTemporaryDir folder;
        const QString fileName = folder.filePath("run.kvo");
        write(fileName, "old document");
        FileSnapshot before = FileSnapshot::identityOf(fileName);
        QVERIFY(before.isDigestPending());
        QVERIFY(!before.settle([] { return true; }));
        QVERIFY(before.isDigestPending());
        QVERIFY(before.settle());
        QVERIFY(!before.isDigestPending());

        FileSnapshot untouched = before.lookAgain();
        QVERIFY(!untouched.isDigestPending());
        QVERIFY(!untouched.differsFrom(before));
        write(fileName, "new document", QIODevice::ReadWrite);
        QVERIFY(before.isChanged());
    }
};

QTEST_GUILESS_MAIN(TestFileSnapshot)
#include "test_filesnapshot.moc"
