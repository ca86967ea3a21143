#include "FileSnapshot.h"

#include "Waits.h"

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

    // Every change time falls in one tick, as a very coarse clock would
    // have it: only the rest of the identity and the digest tell.
    static constexpr qint64 oneTickForAll = qint64(1) << 62;

private slots:
    void cleanup() { FileIdentity::setChangeTimeTickForTesting(0); }

    void changes_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("byIdentity");
        QTest::addColumn<int>("byDigest");
        const int none = int(FileSnapshot::Change::None);
        const int made = int(FileSnapshot::Change::Made);
        const int untold = int(FileSnapshot::Change::Untold);
        QTest::newRow("nothing, nothing") << "" << "" << none << none;
        QTest::newRow("file, untouched") << "old" << "" << untold << none;
        QTest::newRow("nothing, then a file") << "" << "new" << made << made;
        QTest::newRow("file, removed") << "old" << "remove" << made << made;
        QTest::newRow("same bytes in another file") << "old" << "replace same" << made << made;
        QTest::newRow("other bytes in place, same size and tick") << "old" << "in place" << untold << made;
        QTest::newRow("link, its target rewritten in place") << "link" << "in place" << untold << made;
        QTest::newRow("link, untouched") << "link" << "" << untold << none;
    }

    // Where the identity cannot tell (a change in the same tick), the
    // digests of before and after do.
    void changes()
    {
        QFETCH(QString, before);
        QFETCH(QString, change);
        QFETCH(int, byIdentity);
        QFETCH(int, byDigest);
        FileIdentity::setChangeTimeTickForTesting(oneTickForAll);
        QTemporaryDir folder;
        const QString fileName = folder.filePath("run.kvo");
        const QString target = before == "link" ? folder.filePath("shared.kvo") : fileName;
        if (!before.isEmpty()) write(target, "old document");
        if (before == "link") QVERIFY(QFile::link(target, fileName));

        FileSnapshot snapshot = FileSnapshot::of(fileName);
        QCOMPARE(snapshot.fileName(), fileName);
        QCOMPARE(snapshot.exists(), !before.isEmpty());
        QCOMPARE(snapshot.readDigest(), !before.isEmpty());

        if (change == "new") {
            write(fileName, "new document");
        } else if (change == "remove") {
            QVERIFY(QFile::remove(fileName));
        } else if (change == "replace same") {
            write(folder.filePath("ready"), "old document");
            QCOMPARE(::rename(QFile::encodeName(folder.filePath("ready")).constData(),
                              QFile::encodeName(fileName).constData()), 0);
        } else if (change == "in place") {
            write(target, "new document", QIODevice::WriteOnly | QIODevice::Truncate);
        }
        FileSnapshot after = FileSnapshot::of(fileName);
        QCOMPARE(int(after.changeSince(snapshot, false)), byIdentity);
        after.readDigest();
        QCOMPARE(int(after.changeSince(snapshot, false)), byDigest);
        QCOMPARE(QFileInfo(fileName).isSymLink(), before == "link");
    }

    // Once the clock has passed toldApartFrom(), a change in place that
    // keeps the size gives the file another identity, on file systems of
    // fine, whole-second and two-second change times alike.
    void identityTellsChangesAfterTheTick_data()
    {
        QTest::addColumn<qint64>("tick");
        QTest::newRow("nanoseconds") << qint64(0);
        QTest::newRow("10 ms") << qint64(10000000);
        QTest::newRow("whole seconds") << qint64(1000000000);
        QTest::newRow("two seconds") << qint64(2000000000);
    }

    void identityTellsChangesAfterTheTick()
    {
        QFETCH(qint64, tick);
        FileIdentity::setChangeTimeTickForTesting(tick);
        QTemporaryDir folder;
        const QString fileName = folder.filePath("run.kvp");
        write(fileName, "old document");
        const FileSnapshot before = FileSnapshot::of(fileName);
        QVERIFY(before.changeTimeTick() >= qMax(tick, FileSnapshot::clockTick()));
        QCOMPARE(before.toldApartFrom(), FileIdentity::of(fileName).changedAt() + before.changeTimeTick());
        // Never later than one tick from now, however large the file.
        QVERIFY(before.toldApartFrom() <= FileSnapshot::clockNow() + before.changeTimeTick() + FileSnapshot::clockLag());

        WAIT_UNTIL(FileSnapshot::clockNow() >= before.toldApartFrom(), "the clock past the change time's tick");
        write(fileName, "new document", QIODevice::WriteOnly | QIODevice::Truncate);
        QCOMPARE(FileSnapshot::of(fileName).changeSince(before, true), FileSnapshot::Change::Made);
        QCOMPARE(FileSnapshot::of(fileName).changeSince(FileSnapshot::of(fileName), true), FileSnapshot::Change::None);
    }

    // A pipe at the name is never opened: it would wait for a writer forever.
    void pipeIsNotRead()
    {
        QTemporaryDir folder;
        const QString fileName = folder.filePath("run.kvo");
        QCOMPARE(::mkfifo(QFile::encodeName(fileName).constData(), 0600), 0);
        FileSnapshot snapshot = FileSnapshot::of(fileName);
        QVERIFY(snapshot.exists());
        QVERIFY(!snapshot.readDigest());
        QCOMPARE(FileSnapshot::of(fileName).changeSince(snapshot, true), FileSnapshot::Change::None);
        QVERIFY(QFileInfo(fileName).exists());
    }

    // The digest is read from the file opened for the identity and can be
    // given up at any block; bytes that changed while read give none.
    void digestIsReadApart()
    {
        QTemporaryDir folder;
        const QString fileName = folder.filePath("run.kvo");
        {
            QFile file(fileName);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(8 << 20));
        }
        FileSnapshot before = FileSnapshot::of(fileName);
        int asked = 0;
        QVERIFY(!before.readDigest([&asked] { return ++asked > 3; }));
        QVERIFY(!before.hasDigest());
        QVERIFY(before.readDigest());
        QVERIFY(before.hasDigest());

        // Changed while read: no digest.
        FileSnapshot changing = FileSnapshot::of(fileName);
        bool written = false;
        QVERIFY(!changing.readDigest([&] {
            if (!written) write(fileName, "x", QIODevice::Append);
            written = true;
            return false;
        }));
        QVERIFY(!changing.hasDigest());
    }
};

QTEST_GUILESS_MAIN(TestFileSnapshot)
#include "test_filesnapshot.moc"
