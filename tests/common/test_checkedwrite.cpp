#include "CheckedWrite.h"
#include "FileSizeLimit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestCheckedWrite : public QObject
{
    Q_OBJECT

private:
    static QByteArray contents(const QString& fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

private slots:
    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("size");
        // Below the device's buffer the failure is met only at the final flush.
        QTest::newRow("smaller than the buffer") << 4000;
        QTest::newRow("larger than the buffer") << 100000;
    }

    void failedWriteKeepsTheOldFile()
    {
        QFETCH(int, size);
        QTemporaryDir folder;
        const QString fileName = folder.filePath("kept.txt");
        QVERIFY(CheckedWrite::writeFile(fileName, QByteArray("old contents")));

        QString reason;
        bool written = true;
        {
            const FileSizeLimit limit(1000);
            written = CheckedWrite::writeFile(fileName, QByteArray(size, 'x'), &reason);
        }
        QVERIFY(!written);
        // The system's reason, whether the cut came at the last buffered bytes or mid-block.
        QCOMPARE(reason, QString("File too large"));
        QCOMPARE(contents(fileName), QByteArray("old contents"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"kept.txt"});
    }

    void writerThatGivesUpOrThrowsKeepsTheOldFile()
    {
        QTemporaryDir folder;
        const QString fileName = folder.filePath("kept.txt");
        QVERIFY(CheckedWrite::writeFile(fileName, QByteArray("old")));

        QString reason;
        QVERIFY(!CheckedWrite::writeFile(
            fileName,
            [](QIODevice& device) {
                device.write("partial");
                return false;
            },
            &reason));
        // The writer's reason, not the one canceling the write leaves.
        QCOMPARE(reason, QString("the writer gave up"));
        QVERIFY(!CheckedWrite::writeFile(
            fileName,
            [](QIODevice& device) -> bool {
                device.write("partial");
                throw std::bad_alloc();
            },
            &reason));
        QVERIFY(reason.contains("memory"));
        QCOMPARE(contents(fileName), QByteArray("old"));
    }

    void unwritableFolderSaysWhy()
    {
        QString reason;
        QVERIFY(!CheckedWrite::writeFile("/nonexistent-folder/file.txt", QByteArray("x"), &reason));
        QVERIFY(!reason.isEmpty());
    }

    void replaceWithMovesTheReadyFileOrKeepsTheOld()
    {
        QTemporaryDir folder;
        const QString fileName = folder.filePath("report.pdf");
        const QString ready = folder.filePath("report.pdf.part");
        QVERIFY(CheckedWrite::writeFile(fileName, QByteArray("old")));

        QVERIFY(CheckedWrite::writeFile(ready, QByteArray(5000, 'n')));
        {
            const FileSizeLimit limit(1000);
            QVERIFY(!CheckedWrite::replaceWith(fileName, ready));
        }
        QCOMPARE(contents(fileName), QByteArray("old"));
        QVERIFY(!QFile::exists(ready));

        QVERIFY(CheckedWrite::writeFile(ready, QByteArray(5000, 'n')));
        QVERIFY(CheckedWrite::replaceWith(fileName, ready));
        QCOMPARE(contents(fileName), QByteArray(5000, 'n'));
        QVERIFY(!QFile::exists(ready));
    }
};

QTEST_MAIN(TestCheckedWrite)
#include "test_checkedwrite.moc"
