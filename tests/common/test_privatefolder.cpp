/*
 * Checks two questions about one path: whyNotPrivate, which asks whether the folder is the user's
 * alone, and whyNotBase, which asks whether it can hold a folder of the user's own. Each row
 * builds a folder, a file, nothing, or a link to a folder, sets its mode and may give it to
 * another user. Each function must return an empty string or the expected reason.
 */
#include "OtherUser.h"
#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

// The one rule for a folder that is the user's alone, and for a folder in
// which one of the user's own may be made.
class TestPrivateFolder : public QObject
{
    Q_OBJECT

private slots:
    void folderIsTheUsersAloneOrSaysWhyNot_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("othersOwn");
        QTest::addColumn<QString>("notPrivate");
        QTest::addColumn<QString>("notBase");
        // A folder that only its owner can write passes both checks, and read rights for others do
        // not matter. A sticky folder of the user's that everyone may write fails whyNotPrivate
        // but passes whyNotBase, because others cannot move what is in it.
        const QString othersWrite = "others may write to it";
        const QString othersMove = "others may move or replace what is in it";
        QTest::newRow("the user's, no one else writes") << "folder" << 0700 << false << QString() << QString();
        QTest::newRow("the user's, others read") << "folder" << 0755 << false << QString() << QString();
        QTest::newRow("the user's, the group writes") << "folder" << 0770 << false << othersWrite << othersMove;
        QTest::newRow("the user's, sticky, all write") << "folder" << 01777 << false << othersWrite << QString();
        // A folder owned by another user fails both checks, even when it is sticky or no one else
        // may write it.
        QTest::newRow("another's, no one else writes") << "folder" << 0755 << true << othersWrite << othersMove;
        QTest::newRow("another's, sticky, all write") << "folder" << 01777 << true << othersWrite << othersMove;
        QTest::newRow("a file") << "file" << 0600 << false << qt_error_string(ENOTDIR) << qt_error_string(ENOTDIR);
        QTest::newRow("nothing") << "nothing" << 0 << false << qt_error_string(ENOENT) << qt_error_string(ENOENT);
        QTest::newRow("a link to the user's folder") << "link" << 0700 << false << QString() << QString();
    }

    void folderIsTheUsersAloneOrSaysWhyNot()
    {
        QFETCH(QString, kind);
        QFETCH(int, mode);
        QFETCH(bool, othersOwn);
        QFETCH(QString, notPrivate);
        QFETCH(QString, notBase);
        // A row that needs another owner is skipped when OtherUser says none is available, with
        // its text as the message.
        if (othersOwn && OtherUser::unavailable()) QSKIP(OtherUser::unavailable());
        QTemporaryDir top;
        const QString path = top.filePath("place");
        // For the link row, the folder is made as target and place is a link to it, so chmod and
        // chown below act on the folder and not on the link.
        const QString made = kind == "link" ? top.filePath("target") : path;
        if (kind == "folder" || kind == "link") QVERIFY(QDir().mkdir(made));
        if (kind == "file") QVERIFY(QFile(made).open(QIODevice::WriteOnly));
        if (kind == "link") QVERIFY(QFile::link(made, path));
        if (kind != "nothing") QVERIFY(::chmod(QFile::encodeName(made).constData(), mode_t(mode)) == 0);
        if (othersOwn) QVERIFY(::chown(QFile::encodeName(made).constData(), OtherUser::owner, OtherUser::ownerGroup) == 0);
        QCOMPARE(PrivateFolder::whyNotPrivate(path), notPrivate);
        // The link row expects empty answers from both, so the link is followed to a folder of the
        // user's.
        QCOMPARE(PrivateFolder::whyNotBase(path), notBase);
    }
};

QTEST_GUILESS_MAIN(TestPrivateFolder)
#include "test_privatefolder.moc"
