#include "CheckedWrite.h"
#include "FileCalls.h"
#include "FileDoor.h"
#include "FileSizeLimit.h"
#include "KeptCopy.h"
#include "OtherUser.h"
#include "TerminationSignals.h"
#include "Waits.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {
// What the file system answers when a mode is set; 0 for the system's own answer.
int modeRefusal = 0;
// Called before each step that sets a file's mode or access list, with the
// file's handle: a test looks at the file as others could meanwhile.
std::function<void(int)> beforeAccessStep;
}

// The file system's answer to setting a mode, as some mounts give it.
extern "C" int fchmod(int fd, mode_t mode)
{
    if (beforeAccessStep) beforeAccessStep(fd);
    if (modeRefusal != 0) {
        errno = modeRefusal;
        return -1;
    }
    return int(::syscall(SYS_fchmod, fd, mode));
}

namespace {
// What the file system answers when an access list is set; 0 for its own answer.
int accessListRefusal = 0;
}

// A file system that keeps no access lists, as some mounts are.
extern "C" int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags)
{
    if (qstrcmp(name, "system.posix_acl_access") == 0) {
        if (beforeAccessStep) beforeAccessStep(fd);
        if (accessListRefusal != 0) {
            errno = accessListRefusal;
            return -1;
        }
    }
    return int(::syscall(SYS_fsetxattr, fd, name, value, size, flags));
}

namespace {
// The calls of pwrite, counted from 1, that fail as on a full disk after
// writing half their bytes; empty for none.
QList<int> failingWrites;
int writeCalls = 0;
// Called before each fsync with the path of the file synced: another
// program at work meanwhile.
std::function<void(const QString&)> beforeSync;
}

extern "C" int fsync(int fd)
{
    if (beforeSync) beforeSync(QFileInfo(QString("/proc/self/fd/%1").arg(fd)).symLinkTarget());
    return int(::syscall(SYS_fsync, fd));
}

// A disk that fills up in the middle of a write.
extern "C" ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    const int call = ++writeCalls;
    if (failingWrites.contains(call)) {
        ::syscall(SYS_pwrite64, fd, buffer, count / 2, offset);
        errno = ENOSPC;
        return -1;
    }
    return ssize_t(::syscall(SYS_pwrite64, fd, buffer, count, offset));
}

class TestCheckedWrite : public QObject
{
    Q_OBJECT

private:
    static QByteArray contents(const QString& fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    static QStringList entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    static struct stat statusOf(const QString& path)
    {
        struct stat status {};
        ::lstat(QFile::encodeName(path).constData(), &status);
        return status;
    }

    // Gives a test's file or folder to another owner and group, with a mode.
    static bool giveTo(const QString& path, uid_t owner, gid_t group, int mode)
    {
        const QByteArray name = QFile::encodeName(path);
        return ::chown(name.constData(), owner, group) == 0 && ::chmod(name.constData(), mode_t(mode)) == 0;
    }

    // An access list as the system keeps it in system.posix_acl_*: the
    // permissions of the owner, of the other user, of the group, the mask and
    // of others, in that order.
    static QByteArray accessList(const std::vector<quint16>& permissions)
    {
        QByteArray list;
        auto put = [&list](quint16 value) { list.append(char(value & 0xFF)).append(char(value >> 8)); };
        put(2);
        put(0);
        const quint16 tags[] = {0x01, 0x02, 0x04, 0x10, 0x20};
        for (size_t i = 0; i < permissions.size(); ++i) {
            const quint32 id = tags[i] == 0x02 ? OtherUser::member : quint32(-1);
            put(tags[i]);
            put(permissions[i]);
            put(quint16(id & 0xFFFF));
            put(quint16(id >> 16));
        }
        return list;
    }

    // A folder others can reach, for the parts of a test another user plays.
    static void openToOthers(const QTemporaryDir& top)
    {
        QVERIFY(::chmod(QFile::encodeName(top.path()).constData(), 0755) == 0);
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

    void failuresNameTheirReason_data()
    {
        QTest::addColumn<QString>("relativeName");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder removed") << "gone/file.txt" << "No such file or directory";
        QTest::newRow("a folder in the file's place") << "folder" << "Is a directory";
        QTest::newRow("name one byte too long") << QString(256, 'n') << "File name too long";
    }

    void failuresNameTheirReason()
    {
        QFETCH(QString, relativeName);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir("folder"));
        QString given;
        QVERIFY(!CheckedWrite::writeFile(folder.filePath(relativeName), QByteArray("x"), &given));
        QCOMPARE(given, reason);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The temporary file fits wherever the final name fits: names and paths at
    // the system's limits are written and then saved over.
    void namesAtTheLimitsAreSavedOver_data()
    {
        QTest::addColumn<int>("nameBytes");
        QTest::addColumn<int>("pathBytes");
        QTest::newRow("name of 249 bytes") << 249 << 0;
        QTest::newRow("name of 255 bytes") << 255 << 0;
        QTest::newRow("path of 4089 bytes") << 0 << 4089;
        QTest::newRow("path of 4095 bytes, short name") << 0 << 4095;
    }

    void namesAtTheLimitsAreSavedOver()
    {
        QFETCH(int, nameBytes);
        QFETCH(int, pathBytes);
        QTemporaryDir root;
        QString fileName = root.path() + '/' + QString(nameBytes, 'n');
        if (pathBytes > 0) {
            // Folders of 200 bytes down to the length asked for, and a name of a few bytes.
            QString folder = root.path();
            while (folder.toUtf8().size() + 1 + 200 + 1 + 8 <= pathBytes) folder += '/' + QString(200, 'f');
            const int rest = pathBytes - folder.toUtf8().size() - 1;
            if (rest > 8) {
                folder += '/' + QString(rest - 8 - 1, 'g');
            }
            QVERIFY(QDir().mkpath(folder));
            fileName = folder + '/' + QString(pathBytes - folder.toUtf8().size() - 1, 'n');
            QCOMPARE(fileName.toUtf8().size(), pathBytes);
        }
        QString reason;
        QVERIFY2(CheckedWrite::writeFile(fileName, QByteArray("first"), &reason), qPrintable(reason));
        QVERIFY2(CheckedWrite::writeFile(fileName, QByteArray("second"), &reason), qPrintable(reason));
        QCOMPARE(contents(fileName), QByteArray("second"));

        // A printer reaches the ready file by a path of its own.
        CheckedWrite::ReadyFile ready(fileName);
        QVERIFY2(ready.create(&reason), qPrintable(reason));
        QFile printed(ready.path());
        QVERIFY2(printed.open(QIODevice::WriteOnly), qPrintable(printed.errorString()));
        printed.write("printed");
        printed.close();
        QVERIFY2(ready.commit(&reason), qPrintable(reason));
        QCOMPARE(contents(fileName), QByteArray("printed"));
        QCOMPARE(QDir(QFileInfo(fileName).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void savedOverFileKeepsItsMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("0600") << 0600;
        QTest::newRow("0640") << 0640;
        QTest::newRow("0755") << 0755;
        QTest::newRow("0444") << 0444;
    }

    void savedOverFileKeepsItsMode()
    {
        QFETCH(int, mode);
        QTemporaryDir folder;
        const QString fileName = folder.filePath("kept.txt");
        QVERIFY(CheckedWrite::writeFile(fileName, QByteArray("old")));
        QVERIFY(::chmod(QFile::encodeName(fileName).constData(), static_cast<mode_t>(mode)) == 0);

        QString reason;
        const bool written = CheckedWrite::writeFile(fileName, QByteArray("new"), &reason);
        struct stat status {};
        QVERIFY(::stat(QFile::encodeName(fileName).constData(), &status) == 0);
        QCOMPARE(static_cast<int>(status.st_mode & 07777), mode);
        if (::geteuid() != 0 && !(mode & 0200)) {
            // Only root may save over a file that is not to be written.
            QVERIFY(!written);
            QCOMPARE(reason, QString("Permission denied"));
            QCOMPARE(contents(fileName), QByteArray("old"));
        } else {
            QVERIFY2(written, qPrintable(reason));
            QCOMPARE(contents(fileName), QByteArray("new"));
        }
    }

    // A mount that keeps no modes refuses to set one: the file is saved over
    // all the same; any other failure keeps the old file and says why.
    void modeRefusedByTheFileSystem_data()
    {
        QTest::addColumn<int>("refusal");
        QTest::addColumn<bool>("saved");
        QTest::newRow("not permitted") << EPERM << true;
        QTest::newRow("not implemented") << ENOSYS << true;
        QTest::newRow("not supported") << ENOTSUP << true;
        QTest::newRow("input/output error") << EIO << false;
    }

    void modeRefusedByTheFileSystem()
    {
        QFETCH(int, refusal);
        QFETCH(bool, saved);
        QTemporaryDir folder;
        const QString existing = folder.filePath("existing.txt");
        const QString fresh = folder.filePath("fresh.txt");
        QVERIFY(CheckedWrite::writeFile(existing, QByteArray("old")));
        QString existingReason;
        QString freshReason;
        modeRefusal = refusal;
        const bool existingSaved = CheckedWrite::writeFile(existing, QByteArray("new"), &existingReason);
        const bool freshSaved = CheckedWrite::writeFile(fresh, QByteArray("new"), &freshReason);
        modeRefusal = 0;
        QCOMPARE(existingSaved, saved);
        QCOMPARE(contents(existing), saved ? QByteArray("new") : QByteArray("old"));
        if (!saved) QCOMPARE(existingReason, qt_error_string(EIO));
        // A new file, made the saver's alone, gets its mode the same way.
        QCOMPARE(freshSaved, saved);
        if (!saved) QCOMPARE(freshReason, qt_error_string(EIO));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), saved ? 2 : 1);
    }

    void newFileTakesTheCreationMask()
    {
        QTemporaryDir folder;
        const mode_t old = ::umask(027);
        const bool written = CheckedWrite::writeFile(folder.filePath("new.txt"), QByteArray("x"));
        ::umask(old);
        QVERIFY(written);
        struct stat status {};
        QVERIFY(::stat(QFile::encodeName(folder.filePath("new.txt")).constData(), &status) == 0);
        QCOMPARE(static_cast<int>(status.st_mode & 07777), 0640);
    }

    // A new file gets the mode any new file gets in its folder: a folder's
    // default access list (here: the group may write) decides it, not the mask.
    void newFileTakesTheFolderDefaults()
    {
        QTemporaryDir folder;
        const QByteArray path = QFile::encodeName(folder.path());
        // Version 2; owner rw, group rw, others r.
        QByteArray acl;
        auto append = [&acl](quint32 value, int size) {
            for (int i = 0; i < size; ++i) acl += char((value >> (8 * i)) & 0xFF);
        };
        append(2, 4);
        for (const auto& entry : {std::pair<int, int>{0x01, 6}, {0x04, 6}, {0x20, 4}}) {
            append(quint32(entry.first), 2);
            append(quint32(entry.second), 2);
            append(0xFFFFFFFFu, 4);
        }
        if (::setxattr(path.constData(), "system.posix_acl_default", acl.constData(), size_t(acl.size()), 0) != 0)
            QSKIP("The file system keeps no access lists.");

        const mode_t old = ::umask(022);
        const bool written = CheckedWrite::writeFile(folder.filePath("new.txt"), QByteArray("x"));
        QFile plain(folder.filePath("plain.txt"));
        const bool made = plain.open(QIODevice::WriteOnly);
        plain.close();
        ::umask(old);
        QVERIFY(written && made);
        struct stat status {};
        struct stat plainStatus {};
        QVERIFY(::stat(QFile::encodeName(folder.filePath("new.txt")).constData(), &status) == 0);
        QVERIFY(::stat(QFile::encodeName(folder.filePath("plain.txt")).constData(), &plainStatus) == 0);
        QCOMPARE(static_cast<int>(plainStatus.st_mode & 07777), 0664);
        QCOMPARE(static_cast<int>(status.st_mode & 07777), 0664);
    }

    // A new file gets exactly what any new file of its folder gets (the
    // folder's default access list, else the mask), and only once it is
    // whole: while it is written, no one but the saver may reach it.
    void newFileGetsWhatAnyNewFileOfItsFolderGets_data()
    {
        QTest::addColumn<QString>("defaults");
        QTest::newRow("no defaults, the mask") << QString();
        QTest::newRow("defaults without a mask") << "u::rw,g::rw,o::r";
        QTest::newRow("defaults naming a user, under a mask")
            << QString("u::rwx,u:%1:rwx,g::r-x,m::rwx,o::-").arg(OtherUser::member);
        QTest::newRow("defaults whose mask shuts out the group") << QString("u::rw,u:%1:r,g::rw,m::r,o::r").arg(OtherUser::member);
    }

    void newFileGetsWhatAnyNewFileOfItsFolderGets()
    {
        QFETCH(QString, defaults);
        QTemporaryDir folder;
        if (!defaults.isEmpty()) {
            QProcess setfacl;
            setfacl.start("setfacl", {"--default", "--set", defaults, folder.path()});
            if (!setfacl.waitForFinished(-1) || setfacl.exitCode() != 0)
                QSKIP("setfacl is missing, or the file system of the temporary folder keeps no access lists.");
        }
        const mode_t old = ::umask(027);
        int modeWhileWritten = -1;
        QString reason;
        const bool written = CheckedWrite::writeFile(
            folder.filePath("new.txt"),
            [&modeWhileWritten](QIODevice& device) {
                struct stat status {};
                if (::fstat(static_cast<QFile&>(device).handle(), &status) == 0)
                    modeWhileWritten = int(status.st_mode & 07777);
                return device.write("x") == 1;
            },
            &reason);
        QFile plain(folder.filePath("plain.txt"));
        const bool made = plain.open(QIODevice::WriteOnly);
        plain.close();
        ::umask(old);
        QVERIFY2(written, qPrintable(reason));
        QVERIFY(made);
        QCOMPARE(modeWhileWritten & 077, 0);
        QCOMPARE(int(statusOf(folder.filePath("new.txt")).st_mode & 07777),
                 int(statusOf(folder.filePath("plain.txt")).st_mode & 07777));
        const QByteArray list = accessListText(folder.filePath("new.txt"));
        QVERIFY(!list.isEmpty());
        QCOMPARE(list, accessListText(folder.filePath("plain.txt")).replace("plain.txt", "new.txt"));
    }

    void linksAreFollowedOrReplaced()
    {
        QTemporaryDir folder;
        const QString target = folder.filePath("target.txt");
        const QString link = folder.filePath("link.txt");
        QVERIFY(CheckedWrite::writeFile(target, QByteArray("target")));
        QVERIFY(QFile::link(target, link));

        // The user's own link: the file it points to is saved, the link stays.
        QVERIFY(CheckedWrite::writeFile(link, QByteArray("through")));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(contents(target), QByteArray("through"));

        // A file the program places itself never writes through a link.
        QVERIFY(CheckedWrite::writeFile(link, QByteArray("page"), nullptr, CheckedWrite::Links::Replace));
        QVERIFY(!QFileInfo(link).isSymLink());
        QCOMPARE(contents(link), QByteArray("page"));
        QCOMPARE(contents(target), QByteArray("through"));
    }

    // A link's relative target is read from the folder the link really lies
    // in: ".." past a linked folder leads where the system reads the file.
    void linkIsFollowedAsTheSystemReadsIt_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("target");
        QTest::newRow("up past a linked folder") << "home/project/file.txt" << "data/shared/file.txt";
        QTest::newRow("a chain of them") << "home/project/chain.txt" << "data/shared/file.txt";
        QTest::newRow("a link to a missing file") << "home/project/new.txt" << "data/shared/new.txt";
    }

    void linkIsFollowedAsTheSystemReadsIt()
    {
        QFETCH(QString, opened);
        QFETCH(QString, target);
        QTemporaryDir temporary;
        const QDir folder(temporary.path());
        for (const char* path : {"data/project", "data/shared", "home/shared"}) QVERIFY(folder.mkpath(path));
        QVERIFY(QFile::link("../data/project", folder.filePath("home/project")));
        QVERIFY(::symlink("../shared/file.txt", qPrintable(folder.filePath("data/project/file.txt"))) == 0);
        QVERIFY(::symlink("file.txt", qPrintable(folder.filePath("data/project/chain.txt"))) == 0);
        QVERIFY(::symlink("../shared/new.txt", qPrintable(folder.filePath("data/project/new.txt"))) == 0);
        QVERIFY(CheckedWrite::writeFile(folder.filePath("data/shared/file.txt"), QByteArray("old")));

        QString reason;
        QVERIFY2(CheckedWrite::writeFile(folder.filePath(opened), QByteArray("saved"), &reason), qPrintable(reason));
        QCOMPARE(contents(folder.filePath(opened)), QByteArray("saved"));
        QCOMPARE(contents(folder.filePath(target)), QByteArray("saved"));
        QVERIFY(QFileInfo(folder.filePath(opened)).isSymLink());
        QCOMPARE(QDir(folder.filePath("home/shared")).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A link is followed only where the system itself would follow it; a name
    // the program makes up, or a file it places, never goes through another
    // user's link, and that link is left as it is.
    void linksFollowedOnlyWhereTheSystemWould_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("folderOfOther");
        QTest::addColumn<bool>("linkOfOther");
        QTest::addColumn<int>("links");
        QTest::addColumn<bool>("refused");
        const int follow = int(CheckedWrite::Links::Follow);
        const int own = int(CheckedWrite::Links::FollowOwn);
        const int replace = int(CheckedWrite::Links::Replace);
        QTest::newRow("sticky shared folder, another user's link") << 01777 << false << true << follow << true;
        QTest::newRow("sticky shared folder, the user's link") << 01777 << false << false << follow << false;
        QTest::newRow("sticky shared folder, its owner's link") << 01777 << true << true << follow << false;
        QTest::newRow("shared folder, not sticky") << 0777 << false << true << follow << false;
        QTest::newRow("sticky folder only a group writes") << 01770 << false << true << follow << false;
        QTest::newRow("made-up name, another user's link") << 0777 << false << true << own << true;
        QTest::newRow("made-up name, the folder owner's link") << 01777 << true << true << own << true;
        QTest::newRow("made-up name, the user's link") << 01777 << false << false << own << false;
        QTest::newRow("placed file, another user's link") << 01777 << false << true << replace << true;
        QTest::newRow("placed file, the user's link") << 01777 << false << false << replace << false;
    }

    void linksFollowedOnlyWhereTheSystemWould()
    {
        QFETCH(int, folderMode);
        QFETCH(bool, folderOfOther);
        QFETCH(bool, linkOfOther);
        QFETCH(int, links);
        QFETCH(bool, refused);
        if (OtherUser::unavailable()) QSKIP(OtherUser::unavailable());
        QTemporaryDir top;
        openToOthers(top);
        const QDir dir(top.path());
        QVERIFY(dir.mkdir("home") && dir.mkdir("shared"));
        const QString victim = dir.filePath("home/victim.txt");
        const QString shared = dir.filePath("shared");
        const QString link = shared + "/p.kvt";
        QVERIFY(CheckedWrite::writeFile(victim, QByteArray("the user's own")));
        QVERIFY(::chown(QFile::encodeName(shared).constData(), folderOfOther ? OtherUser::owner : ::geteuid(),
                        OtherUser::sharedGroup) == 0);
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), mode_t(folderMode)) == 0);
        QVERIFY(linkOfOther ? OtherUser::plantLink(victim, link) : QFile::link(victim, link));

        const auto mode = CheckedWrite::Links(links);
        QString reason;
        const bool written = CheckedWrite::writeFile(link, QByteArray("new"), &reason, mode);
        QCOMPARE(written, !refused);
        if (refused) {
            QVERIFY2(reason.startsWith("the link " + link + " was made by another user"), qPrintable(reason));
            QVERIFY(reason.endsWith(mode == CheckedWrite::Links::Replace ? "it is neither followed nor replaced"
                                                                         : "it is not followed"));
        }
        QCOMPARE(QFileInfo(link).isSymLink(), refused || mode != CheckedWrite::Links::Replace);
        const bool through = !refused && mode != CheckedWrite::Links::Replace;
        QCOMPARE(contents(victim), through ? QByteArray("new") : QByteArray("the user's own"));
        if (!refused && mode == CheckedWrite::Links::Replace) QCOMPARE(contents(link), QByteArray("new"));
        QCOMPARE(entries(shared), QStringList {"p.kvt"});
        QCOMPARE(entries(dir.filePath("home")), QStringList {"victim.txt"});
    }

    // Only a regular file is replaced: a FIFO, a device or a socket at the
    // name, or at a link's end, stays as it is, and the reason says what it is.
    void onlyRegularFilesAreReplaced_data()
    {
        QTest::addColumn<QString>("thing");
        QTest::addColumn<bool>("throughLink");
        QTest::addColumn<int>("links");
        const int follow = int(CheckedWrite::Links::Follow);
        QTest::newRow("FIFO") << "fifo" << false << follow;
        QTest::newRow("link to a FIFO") << "fifo" << true << follow;
        QTest::newRow("link to a FIFO, made-up name") << "fifo" << true << int(CheckedWrite::Links::FollowOwn);
        QTest::newRow("FIFO at a placed file's name") << "fifo" << false << int(CheckedWrite::Links::Replace);
        QTest::newRow("link to a character device") << "device" << true << follow;
        QTest::newRow("socket") << "socket" << false << follow;
    }

    void onlyRegularFilesAreReplaced()
    {
        QFETCH(QString, thing);
        QFETCH(bool, throughLink);
        QFETCH(int, links);
        QTemporaryDir folder;
        QString special = folder.filePath(thing);
        QString kind = "a character device";
        if (thing == "device") {
            // A device of the test's own where it may make one: a fault here
            // must not replace the system's /dev/null, which only root could.
            if (::mknod(QFile::encodeName(special).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                special = "/dev/null";
        } else if (thing == "fifo") {
            QVERIFY(::mkfifo(QFile::encodeName(special).constData(), 0644) == 0);
            kind = "a FIFO (named pipe)";
        } else if (thing == "socket") {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            qstrncpy(address.sun_path, QFile::encodeName(special).constData(), sizeof address.sun_path);
            QVERIFY(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
            ::close(fd);
            kind = "a socket";
        }
        const mode_t type = statusOf(special).st_mode & S_IFMT;
        const QString name = throughLink ? folder.filePath("p.kvo") : special;
        if (throughLink) QVERIFY(QFile::link(special, name));

        QString reason;
        QVERIFY(!CheckedWrite::writeFile(name, QByteArray("new"), &reason, CheckedWrite::Links(links)));
        QCOMPARE(reason, special + " is " + kind + ", not a regular file; only a regular file is replaced");
        QCOMPARE(statusOf(special).st_mode & S_IFMT, type);
        QCOMPARE(QFileInfo(name).isSymLink(), throughLink);
        QCOMPARE(QDir(folder.path()).entryList({".kv*", "*.saving"}, QDir::AllEntries | QDir::Hidden | QDir::System),
                 QStringList());
    }

    // The access list of a file, as getfacl writes it; empty when unreadable.
    static QByteArray accessListText(const QString& fileName)
    {
        QProcess getfacl;
        getfacl.start("getfacl", {"--omit-header", "--numeric", "--absolute-names", fileName});
        if (!getfacl.waitForFinished(-1) || getfacl.exitCode() != 0) return QByteArray();
        return getfacl.readAllStandardOutput();
    }

    // Sets the access list with setfacl; false where the tool or the file
    // system has none.
    static bool setAccessList(const QString& fileName, const QString& entries)
    {
        QProcess setfacl;
        setfacl.start("setfacl", {"--set", entries, fileName});
        return setfacl.waitForFinished(-1) && setfacl.exitStatus() == QProcess::NormalExit && setfacl.exitCode() == 0;
    }

    // What a user can do with a file, tried by opening it as that user.
    static QByteArray accessOf(const OtherUser::Ids& ids, const QString& fileName)
    {
        const QByteArray path = QFile::encodeName(fileName);
        return OtherUser::runAs(ids, [&path]() {
            QByteArray can;
            for (const auto& [flags, word] : {std::pair {O_RDONLY, "read"}, std::pair {O_WRONLY, "write"}}) {
                const int fd = ::open(path.constData(), flags | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) can += (can.isEmpty() ? "" : "+") + QByteArray(word);
                if (fd >= 0) ::close(fd);
            }
            return can.isEmpty() ? QByteArray("none") : can;
        });
    }

    // A save never changes who can reach the file. Where the saver can give
    // the new file the old one's owner and group, it replaces it; where not (a
    // group member, a user named in the access list), it writes it in place:
    // owner, group, mode, access list and hard links all stay, and the owner
    // keeps reading and writing it.
    void aSaveKeepsWhoCanReachTheFile_data()
    {
        QTest::addColumn<bool>("saverIsRoot");
        QTest::addColumn<bool>("saverInGroup");
        QTest::addColumn<uint>("fileOwner");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("accessList");
        QTest::addColumn<bool>("inPlace");
        const uint owner = OtherUser::owner;
        const uint member = OtherUser::member;
        QTest::newRow("root saves another's file") << true << false << owner << 02770 << 0640 << QString() << false;
        QTest::newRow("a group member saves the owner's file")
            << false << true << owner << 02770 << 0660 << QString() << true;
        QTest::newRow("a saver outside the file's group") << false << false << owner << 0777 << 0666 << QString() << true;
        QTest::newRow("the saver's own file, in a group the saver left")
            << false << false << member << 0777 << 0640 << QString() << true;
        QTest::newRow("a group member named in the owner's access list")
            << false << true << owner << 02775 << 0600 << QString("u::rw,u:%1:rw,g::-,m::rw,o::-").arg(member) << true;
        QTest::newRow("a group member named in the access list of a file the group reads")
            << false << true << owner << 02775 << 0640 << QString("u::rw,u:%1:rw,g::r,m::rw,o::-").arg(member) << true;
        QTest::newRow("a user named in the access list, in a folder all may write")
            << false << false << owner << 0777 << 0600 << QString("u::rw,u:%1:rw,g::r,m::rw,o::-").arg(member) << true;
    }

    void aSaveKeepsWhoCanReachTheFile()
    {
        QFETCH(bool, saverIsRoot);
        QFETCH(bool, saverInGroup);
        QFETCH(uint, fileOwner);
        QFETCH(int, folderMode);
        QFETCH(int, mode);
        QFETCH(QString, accessList);
        QFETCH(bool, inPlace);
        if (OtherUser::unavailable()) QSKIP(OtherUser::unavailable());
        QTemporaryDir top;
        openToOthers(top);
        const QString folder = top.filePath("project");
        const QString fileName = folder + "/p.kvp";
        const QString hardLink = folder + "/also.kvp";
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(CheckedWrite::writeFile(fileName, QByteArray("old")));
        QVERIFY(::link(QFile::encodeName(fileName).constData(), QFile::encodeName(hardLink).constData()) == 0);
        QVERIFY(giveTo(folder, OtherUser::owner, OtherUser::sharedGroup, folderMode));
        QVERIFY(giveTo(fileName, fileOwner, OtherUser::sharedGroup, mode));
        if (!accessList.isEmpty() && !setAccessList(fileName, accessList))
            QSKIP("setfacl is missing, or the file system of the temporary folder keeps no access lists.");
        const struct stat before = statusOf(fileName);
        const QByteArray listBefore = accessListText(fileName);
        const OtherUser::Ids fileOwnerIds {fileOwner, fileOwner == OtherUser::owner ? OtherUser::ownerGroup
                                                                                    : OtherUser::memberGroup,
                                           {}};
        const QByteArray ownerCould = accessOf(fileOwnerIds, fileName);

        auto save = [&fileName]() {
            QString reason;
            QString notice;
            const bool written = CheckedWrite::writeFile(fileName, QByteArray("new"), &reason,
                                                         CheckedWrite::Links::Follow, &notice);
            return (written ? "written|" : "failed: " + reason.toUtf8() + '|') + notice.toUtf8();
        };
        const OtherUser::Ids saver {OtherUser::member, OtherUser::memberGroup,
                                    saverInGroup ? std::vector<gid_t> {OtherUser::sharedGroup} : std::vector<gid_t> {}};
        const QString result = QString::fromUtf8(saverIsRoot ? save() : OtherUser::runAs(saver, save));
        QCOMPARE(result, QString("written|"));
        const struct stat after = statusOf(fileName);
        QCOMPARE(uint(after.st_uid), fileOwner);
        QCOMPARE(uint(after.st_gid), uint(OtherUser::sharedGroup));
        QCOMPARE(int(after.st_mode & 07777), int(before.st_mode & 07777));
        QCOMPARE(accessListText(fileName), listBefore);
        QCOMPARE(accessOf(fileOwnerIds, fileName), ownerCould);
        QCOMPARE(contents(fileName), QByteArray("new"));
        QCOMPARE(after.st_ino == before.st_ino, inPlace);
        // A replacement by rename leaves a hard link with the old file.
        QCOMPARE(contents(hardLink), QByteArray(inPlace ? "new" : "old"));
        QCOMPARE(entries(folder), (QStringList {"also.kvp", "p.kvp"}));
    }

    // The file replaced by rename never grants anyone more than the final file
    // does, at any step: a group member the access list shuts out, looking at
    // each step, never opens the temporary file.
    void temporaryFileNeverGrantsMoreThanTheFinalOne()
    {
        if (OtherUser::unavailable()) QSKIP(OtherUser::unavailable());
        QTemporaryDir top;
        openToOthers(top);
        const QString folder = top.filePath("project");
        const QString fileName = folder + "/p.kvp";
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(CheckedWrite::writeFile(fileName, QByteArray("old")));
        QVERIFY(giveTo(folder, OtherUser::owner, OtherUser::sharedGroup, 02770));
        QVERIFY(::chown(QFile::encodeName(fileName).constData(), OtherUser::owner, OtherUser::sharedGroup) == 0);
        if (!setAccessList(fileName, QString("u::rw,u:%1:rw,g::-,m::rw,o::-").arg(OtherUser::member)))
            QSKIP("setfacl is missing, or the file system of the temporary folder keeps no access lists.");
        const QByteArray listBefore = accessListText(fileName);
        // A third user, in the folder's group and named nowhere in the list.
        const OtherUser::Ids shutOut {65531, 65531, {OtherUser::sharedGroup}};

        QStringList opened;
        int steps = 0;
        beforeAccessStep = [&](int fd) {
            ++steps;
            const QString path = QFileInfo(QString("/proc/self/fd/%1").arg(fd)).symLinkTarget();
            if (accessOf(shutOut, path) != "none") opened << path;
        };
        QString reason;
        const bool written = CheckedWrite::writeFile(fileName, QByteArray("new"), &reason);
        beforeAccessStep = nullptr;
        QVERIFY2(written, qPrintable(reason));
        QVERIFY(steps >= 2);
        QCOMPARE(opened, QStringList());
        QCOMPARE(accessOf(shutOut, fileName), QByteArray("none"));
        QCOMPARE(accessListText(fileName), listBefore);
        QCOMPARE(contents(fileName), QByteArray("new"));
    }

    // A write in place that fails half way puts the old bytes back; where
    // even that fails, they are kept in a copy the line names. A file the
    // saver may write but not read cannot be kept aside: nothing is saved,
    // rather than take the file from its owner.
    void failedWriteInPlaceKeepsTheOldBytes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("failing");
        QTest::addColumn<bool>("putBack");
        // The first write keeps the old bytes aside, the second writes the new ones.
        QTest::newRow("the new bytes fail") << 0660 << QList<int> {2} << true;
        QTest::newRow("the old ones fail to go back too") << 0660 << QList<int> {2, 3} << false;
        QTest::newRow("a file the saver cannot read") << 0620 << QList<int>() << true;
    }

    void failedWriteInPlaceKeepsTheOldBytes()
    {
        QFETCH(int, mode);
        QFETCH(QList<int>, failing);
        QFETCH(bool, putBack);
        if (OtherUser::unavailable()) QSKIP(OtherUser::unavailable());
        QTemporaryDir top;
        openToOthers(top);
        const QString folder = top.filePath("project");
        const QString fileName = folder + "/p.kvp";
        QVERIFY(QDir().mkdir(folder));
        const QByteArray old(5000, 'o');
        QVERIFY(CheckedWrite::writeFile(fileName, old));
        QVERIFY(giveTo(folder, OtherUser::owner, OtherUser::sharedGroup, 02770));
        QVERIFY(giveTo(fileName, OtherUser::owner, OtherUser::sharedGroup, mode));
        const struct stat before = statusOf(fileName);

        failingWrites = failing;
        writeCalls = 0;
        const QString result = QString::fromUtf8(OtherUser::runAs(
            {OtherUser::member, OtherUser::memberGroup, {OtherUser::sharedGroup}}, [&fileName]() {
                QString reason;
                const bool written = CheckedWrite::writeFile(fileName, QByteArray(8000, 'n'), &reason);
                return (written ? QByteArray("written") : reason.toUtf8());
            }));
        failingWrites.clear();
        const QString full = qt_error_string(ENOSPC);
        const struct stat after = statusOf(fileName);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_uid, before.st_uid);
        if (putBack) {
            const passwd* owner = ::getpwuid(OtherUser::owner);
            const QString ownerName = owner ? QString::fromLocal8Bit(owner->pw_name) : QString::number(OtherUser::owner);
            const group* shared = ::getgrgid(OtherUser::sharedGroup);
            const QString groupName = shared ? QString::fromLocal8Bit(shared->gr_name)
                                             : QString::number(OtherUser::sharedGroup);
            QCOMPARE(result, failing.isEmpty() ? fileName + " belongs to user " + ownerName + " and group " + groupName
                        + ", which a new file of yours could not keep, and it could not be written in place ("
                        + qt_error_string(EACCES) + "); nothing was saved"
                                               : full);
            QCOMPARE(contents(fileName), old);
            QCOMPARE(entries(folder), QStringList {"p.kvp"});
            return;
        }
        QCOMPARE(result, full + ", and its old bytes could not be put back (" + full + "): they are kept in " + folder
                     + "/p.kvp.kept");
        QCOMPARE(entries(folder), (QStringList {"p.kvp", "p.kvp.kept"}));
        QCOMPARE(contents(folder + "/p.kvp.kept"), old);
        // The owner reads the copy of their own file.
        QCOMPARE(accessOf({OtherUser::owner, OtherUser::ownerGroup, {}}, folder + "/p.kvp.kept"), QByteArray("read"));
    }

    // The copy of the old bytes that a write in place leaves where it cannot
    // put them back is read by the file's owner and by whoever could read the
    // file, by no one else, whatever the folder; and the next reader of the
    // file names it and says whether the file matches it.
    void keptCopyIsReadWhereTheFileWas_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("accessList");
        QTest::addColumn<QString>("folderDefaults");
        QTest::addColumn<QByteArray>("memberReads");
        QTest::addColumn<QByteArray>("outsiderReads");
        const QString named = QString("u::rw,u:%1:rw,u:65531:r,g::-,m::rw,o::-").arg(OtherUser::member);
        QTest::newRow("setgid group folder") << 02770 << 0660 << QString() << QString() << QByteArray("read")
                                             << QByteArray("none");
        QTest::newRow("group folder others may read") << 02775 << 0660 << QString() << QString()
                                                      << QByteArray("read") << QByteArray("none");
        QTest::newRow("sticky folder all may write, a file all may read")
            << 01777 << 0666 << QString() << QString() << QByteArray("read") << QByteArray("read");
        QTest::newRow("a folder whose defaults grant the outsider")
            << 02775 << 0660 << QString() << QString("u::rwx,u:65531:rwx,g::rwx,m::rwx,o::-")
            << QByteArray("read") << QByteArray("none");
        QTest::newRow("an access list naming the saver and the outsider")
            << 02775 << 0600 << named << QString() << QByteArray("read") << QByteArray("read");
    }

    void keptCopyIsReadWhereTheFileWas()
    {
        QFETCH(int, folderMode);
        QFETCH(int, mode);
        QFETCH(QString, accessList);
        QFETCH(QString, folderDefaults);
        QFETCH(QByteArray, memberReads);
        QFETCH(QByteArray, outsiderReads);
        if (OtherUser::unavailable()) QSKIP(OtherUser::unavailable());
        QTemporaryDir top;
        openToOthers(top);
        const QString folder = top.filePath("project");
        const QString fileName = folder + "/p.kvp";
        const QString kept = fileName + ".kept";
        QVERIFY(QDir().mkdir(folder));
        const QByteArray old(5000, 'o');
        QVERIFY(CheckedWrite::writeFile(fileName, old));
        QVERIFY(giveTo(folder, OtherUser::owner, OtherUser::sharedGroup, folderMode));
        QVERIFY(giveTo(fileName, OtherUser::owner, OtherUser::sharedGroup, mode));
        if (!accessList.isEmpty() && !setAccessList(fileName, accessList))
            QSKIP("setfacl is missing, or the file system of the temporary folder keeps no access lists.");
        if (!folderDefaults.isEmpty()) {
            QProcess setfacl;
            setfacl.start("setfacl", {"--default", "--set", folderDefaults, folder});
            if (!setfacl.waitForFinished(-1) || setfacl.exitCode() != 0)
                QSKIP("setfacl is missing, or the file system of the temporary folder keeps no access lists.");
        }
        // Outside the file's group, the saver writes it as one of the others.
        const OtherUser::Ids saver {OtherUser::member, OtherUser::memberGroup,
                                    mode == 0666 ? std::vector<gid_t> {} : std::vector<gid_t> {OtherUser::sharedGroup}};
        const OtherUser::Ids groupReader {65530, 65530, {OtherUser::sharedGroup}};
        const OtherUser::Ids outsider {65531, 65531, {}};
        const QByteArray groupCould = accessOf(groupReader, fileName).contains("read") ? "read" : "none";

        failingWrites = {2, 3};
        writeCalls = 0;
        const QString result = QString::fromUtf8(OtherUser::runAs(saver, [&fileName]() {
            QString reason;
            return CheckedWrite::writeFile(fileName, QByteArray(8000, 'n'), &reason) ? QByteArray("written")
                                                                                      : reason.toUtf8();
        }));
        failingWrites.clear();
        QVERIFY2(result.endsWith("they are kept in " + kept), qPrintable(result));
        QCOMPARE(contents(kept), old);
        const auto reads = [&kept](const OtherUser::Ids& ids) {
            return accessOf(ids, kept).contains("read") ? QByteArray("read") : QByteArray("none");
        };
        QCOMPARE(reads({OtherUser::owner, OtherUser::ownerGroup, {}}), QByteArray("read"));
        QCOMPARE(reads(saver), memberReads);
        QCOMPARE(reads(outsider), outsiderReads);
        QCOMPARE(reads(groupReader), groupCould);
        QCOMPARE(accessOf(outsider, fileName).contains("read"), outsiderReads == "read");

        // The next reader, the owner, is told; the copy stays for the user to decide.
        const QByteArray line = OtherUser::runAs({OtherUser::owner, OtherUser::ownerGroup, {}}, [&fileName]() {
            return FileDoor(fileName).keptCopyLine().toUtf8();
        });
        QVERIFY2(line.startsWith((fileName + ": a copy of its bytes from before a save that did not finish stands at "
                                  + kept).toUtf8()),
                 line.constData());
        QVERIFY2(line.endsWith("; the file does not match it: it holds what that save wrote, whole or torn, and the"
                               " copy holds its bytes from before."),
                 line.constData());
        QVERIFY(QFileInfo::exists(kept));

        // Another save in place leaves the copy as it is and says why.
        const QString again = QString::fromUtf8(OtherUser::runAs(saver, [&fileName]() {
            QString reason;
            return CheckedWrite::writeFile(fileName, QByteArray("new"), &reason) ? QByteArray("written")
                                                                                  : reason.toUtf8();
        }));
        QCOMPARE(again, kept + " stands where its old bytes are kept while it is written in place (a copy an earlier"
                               " save left, or another file): move it away first; nothing was saved");
        QCOMPARE(contents(kept), old);
    }

    // Where the file system keeps no access lists, the copy of the old bytes
    // has its mode alone: a write in place goes ahead only where the owner can
    // read the copy by it, and it then grants no one more than the file does.
    void keptCopyWithoutAccessLists_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("written");
        QTest::newRow("an owner outside the file's group, others shut out") << 0660 << false;
        QTest::newRow("a file others may read") << 0664 << true;
    }

    void keptCopyWithoutAccessLists()
    {
        QFETCH(int, mode);
        QFETCH(bool, written);
        if (OtherUser::unavailable()) QSKIP(OtherUser::unavailable());
        QTemporaryDir top;
        openToOthers(top);
        const QString folder = top.filePath("project");
        const QString fileName = folder + "/p.kvp";
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(CheckedWrite::writeFile(fileName, QByteArray("old")));
        QVERIFY(giveTo(folder, OtherUser::owner, OtherUser::sharedGroup, 02775));
        QVERIFY(giveTo(fileName, OtherUser::owner, OtherUser::sharedGroup, mode));
        QString copyMode;
        beforeSync = [&copyMode](const QString& file) {
            if (file.endsWith(".kept")) copyMode = QString::number(statusOf(file).st_mode & 07777, 8);
        };
        accessListRefusal = EOPNOTSUPP;
        const QString result = QString::fromUtf8(OtherUser::runAs(
            {OtherUser::member, OtherUser::memberGroup, {OtherUser::sharedGroup}}, [&fileName, &copyMode]() {
                QString reason;
                const bool done = CheckedWrite::writeFile(fileName, QByteArray("new"), &reason);
                return (done ? QByteArray("written|") : reason.toUtf8() + '|') + copyMode.toUtf8();
            }));
        accessListRefusal = 0;
        beforeSync = nullptr;
        if (written) {
            QCOMPARE(result, QString("written|644"));
            QCOMPARE(contents(fileName), QByteArray("new"));
        } else {
            QCOMPARE(result, "a copy of its old bytes could not be made that its owner "
                                 + FileCalls::userName(OtherUser::owner) + " can read ("
                                 + qt_error_string(EOPNOTSUPP) + "); nothing was saved|");
            QCOMPARE(contents(fileName), QByteArray("old"));
        }
        QCOMPARE(entries(folder), QStringList {"p.kvp"});
    }

    // Another program that writes the file while it is saved in place is
    // told from its bytes: before the save's first byte, nothing is saved;
    // after, what that program wrote stays, and so do the old bytes.
    void anotherWriterDuringAWriteInPlace_data()
    {
        QTest::addColumn<QString>("synced");
        QTest::addColumn<bool>("keptStays");
        QTest::newRow("while the old bytes are kept") << ".kept" << false;
        QTest::newRow("while the new bytes are synced") << "/p.kvp" << true;
    }

    void anotherWriterDuringAWriteInPlace()
    {
        QFETCH(QString, synced);
        QFETCH(bool, keptStays);
        if (OtherUser::unavailable()) QSKIP(OtherUser::unavailable());
        QTemporaryDir top;
        openToOthers(top);
        const QString folder = top.filePath("project");
        const QString fileName = folder + "/p.kvp";
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(CheckedWrite::writeFile(fileName, QByteArray("old\n")));
        QVERIFY(giveTo(folder, OtherUser::owner, OtherUser::sharedGroup, 02770));
        QVERIFY(giveTo(fileName, OtherUser::owner, OtherUser::sharedGroup, 0660));

        const QByteArray path = QFile::encodeName(fileName);
        bool appended = false;
        beforeSync = [&synced, &path, &appended](const QString& file) {
            if (appended || !file.endsWith(synced)) return;
            appended = true;
            const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
            if (fd >= 0 && ::write(fd, "theirs\n", 7) == 7) ::close(fd);
        };
        const QString result = QString::fromUtf8(OtherUser::runAs(
            {OtherUser::member, OtherUser::memberGroup, {OtherUser::sharedGroup}}, [&fileName]() {
                QString reason;
                return CheckedWrite::writeFile(fileName, QByteArray("new\n"), &reason) ? QByteArray("written")
                                                                                        : reason.toUtf8();
            }));
        beforeSync = nullptr;
        QVERIFY(!result.contains(qt_error_string(EIO)));
        if (keptStays) {
            QCOMPARE(result, "another program changed " + fileName
                                 + " while it was saved: it holds what that program left there (11 bytes), not the bytes"
                                   " saved, and its bytes from before the save are kept in " + fileName + ".kept");
            QCOMPARE(contents(fileName), QByteArray("new\ntheirs\n"));
            QCOMPARE(contents(fileName + ".kept"), QByteArray("old\n"));
        } else {
            QCOMPARE(result, "another program changed " + fileName
                                 + " while it was saved; nothing was saved, and it holds what that program wrote");
            QCOMPARE(contents(fileName), QByteArray("old\ntheirs\n"));
            QCOMPARE(entries(folder), QStringList {"p.kvp"});
        }
    }

    // A file the saver may write, in a folder the saver may not: the line
    // says the folder cannot be written, and names it.
    void writableFileInAnUnwritableFolder_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("accessList");
        QTest::newRow("a file all may write") << 0666 << QString();
        QTest::newRow("an access list naming the saver")
            << 0640 << QString("u::rw,u:%1:rw,g::r,m::rw,o::-").arg(OtherUser::member);
    }

    void writableFileInAnUnwritableFolder()
    {
        QFETCH(int, mode);
        QFETCH(QString, accessList);
        if (OtherUser::unavailable()) QSKIP(OtherUser::unavailable());
        QTemporaryDir top;
        openToOthers(top);
        const QString folder = top.filePath("project");
        const QString fileName = folder + "/p.kvp";
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(CheckedWrite::writeFile(fileName, QByteArray("old")));
        QVERIFY(giveTo(folder, OtherUser::owner, OtherUser::sharedGroup, 02775));
        QVERIFY(giveTo(fileName, OtherUser::owner, OtherUser::sharedGroup, mode));
        if (!accessList.isEmpty() && !setAccessList(fileName, accessList))
            QSKIP("setfacl is missing, or the file system of the temporary folder keeps no access lists.");
        const QString result = QString::fromUtf8(OtherUser::runAs(
            {OtherUser::member, OtherUser::memberGroup, {}}, [&fileName]() {
                QString reason;
                return CheckedWrite::writeFile(fileName, QByteArray("new"), &reason) ? QByteArray("written")
                                                                                      : reason.toUtf8();
            }));
        QCOMPARE(result, "its folder " + folder + " cannot be written (" + qt_error_string(EACCES)
                             + "), and a save writes a new file there first");
        QCOMPARE(contents(fileName), QByteArray("old"));
        QCOMPARE(entries(folder), QStringList {"p.kvp"});
    }

    // However many ending signals come while a hold lives, the program ends
    // by the last of them only when the hold goes.
    void signalsWaitForTheHold_data()
    {
        QTest::addColumn<int>("ending");
        QTest::newRow("a program with an event loop") << int(TerminationSignals::Ending::Notify);
        QTest::newRow("a program that ends at once") << int(TerminationSignals::Ending::AtOnce);
    }

    void signalsWaitForTheHold()
    {
        QFETCH(int, ending);
        int channel[2];
        QVERIFY(::pipe(channel) == 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            const TerminationSignals handler(nullptr, TerminationSignals::Ending(ending));
            {
                const TerminationSignals::Hold hold;
                std::raise(SIGTERM);
                std::raise(SIGHUP);
                std::raise(SIGTERM);
                if (::write(channel[1], "held|", 5) != 5) ::_exit(3);
            }
            if (::write(channel[1], "not ended", 9) != 9) ::_exit(3);
            ::_exit(0);
        }
        ::close(channel[1]);
        QByteArray said;
        char buffer[64];
        for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) said.append(buffer, int(got));
        ::close(channel[0]);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QCOMPARE(said, QByteArray("held|"));
        QVERIFY(WIFSIGNALED(status));
        QVERIFY(WTERMSIG(status) == SIGTERM || WTERMSIG(status) == SIGHUP);
    }

    // A file of a set kept where one stands: made ready where nothing stood,
    // it still leaves a file that came to the name before the set is put in
    // place, and the rest of the set goes in.
    void keptNameIsNeverReplaced()
    {
        QTemporaryDir folder;
        const QString kept = folder.filePath("notes.txt");
        const QString replaced = folder.filePath("p.kvp");
        QVERIFY(CheckedWrite::writeFile(replaced, QByteArray("old")));
        std::vector<std::unique_ptr<CheckedWrite::ReadyFile>> files;
        for (const QString& name : {kept, replaced}) {
            files.push_back(std::make_unique<CheckedWrite::ReadyFile>(name, CheckedWrite::Links::Replace));
            if (name == kept) files.back()->keepStandingFile();
            QVERIFY(files.back()->create());
            QVERIFY(!files.back()->isStanding());
            QVERIFY(files.back()->write(QByteArray("fresh")));
        }
        QVERIFY(CheckedWrite::writeFile(kept, QByteArray("the user's")));
        QString reason;
        QVERIFY2(CheckedWrite::commitAll(files, &reason), qPrintable(reason));
        QVERIFY(files.front()->isStanding());
        QCOMPARE(contents(kept), QByteArray("the user's"));
        QCOMPARE(contents(replaced), QByteArray("fresh"));
        QCOMPARE(entries(folder.path()), (QStringList {"notes.txt", "p.kvp"}));

        // Standing from the start, it is neither written nor put in place.
        CheckedWrite::ReadyFile again(kept, CheckedWrite::Links::Replace);
        again.keepStandingFile();
        QVERIFY(again.create());
        QVERIFY(again.isStanding());
        files.clear();
        QCOMPARE(entries(folder.path()), (QStringList {"notes.txt", "p.kvp"}));
    }

    // A file this program wrote is removed through its folder: a regular file
    // or the user's own link (never what it leads to); anything else stays,
    // with a line.
    void removeFileRemovesOnlyWhatTheProgramWrites_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("regular file") << "file" << true << QString();
        QTest::newRow("the user's link") << "link" << true << QString();
        QTest::newRow("nothing") << "nothing" << true << QString();
        QTest::newRow("FIFO") << "fifo" << false << "%1 is a FIFO (named pipe) now; it is left as it is";
        QTest::newRow("folder") << "folder" << false << "%1 is a folder now; it is left as it is";
    }

    void removeFileRemovesOnlyWhatTheProgramWrites()
    {
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        const QString name = folder.filePath("p.kvo");
        const QString target = folder.filePath("target.txt");
        QVERIFY(CheckedWrite::writeFile(target, QByteArray("kept")));
        const QByteArray path = QFile::encodeName(name);
        if (kind == "file") QVERIFY(CheckedWrite::writeFile(name, QByteArray("old")));
        if (kind == "link") QVERIFY(QFile::link(target, name));
        if (kind == "fifo") QVERIFY(::mkfifo(path.constData(), 0600) == 0);
        if (kind == "folder") QVERIFY(QDir().mkdir(name));
        QString given;
        QCOMPARE(CheckedWrite::removeFile(name, &given), removed);
        QCOMPARE(given, reason.isEmpty() ? QString() : reason.arg(name));
        struct stat status {};
        QCOMPARE(::lstat(path.constData(), &status) == 0, !removed);
        QCOMPARE(contents(target), QByteArray("kept"));
    }

    // A program told to end (SIGTERM) in the middle of a write: the temporary
    // file goes at once, the ready file is not put in place after it, and the
    // old file stays as it was.
    void endingSignalRemovesTheTemporaryFile()
    {
        QTemporaryDir folder;
        const QString fileName = folder.filePath("kept.txt");
        QVERIFY(CheckedWrite::writeFile(fileName, QByteArray("old")));
        const QByteArray result = OtherUser::runAs(nullptr, [&fileName, &folder]() {
            const TerminationSignals ending;
            CheckedWrite::ReadyFile ready(fileName);
            if (!ready.create() || !ready.write(QByteArray("new"))) return QByteArray("not ready");
            const QByteArray before = entries(folder.path()).join(' ').toUtf8();
            std::raise(SIGTERM);
            const QByteArray after = entries(folder.path()).join(' ').toUtf8();
            QString reason;
            const bool committed = ready.commit(&reason);
            QString later;
            const bool written = CheckedWrite::writeFile(fileName, QByteArray("later"), &later);
            return QByteArray::number(before.count(' ')) + '|' + after + '|' + (committed ? "committed" : "")
                + reason.toUtf8() + '|' + (written ? "written" : "") + later.toUtf8();
        });
        QCOMPARE(result, QByteArray("1|kept.txt|the program is ending|the program is ending"));
        QCOMPARE(contents(fileName), QByteArray("old"));
        QCOMPARE(entries(folder.path()), QStringList {"kept.txt"});
    }

    void readyFileIsRenamedIntoPlaceOrRemoved()
    {
        QTemporaryDir folder;
        const QString fileName = folder.filePath("report.pdf");
        QVERIFY(CheckedWrite::writeFile(fileName, QByteArray("old")));
        {
            CheckedWrite::ReadyFile dropped(fileName);
            QVERIFY(dropped.create());
            QVERIFY(dropped.write(QByteArray("never")));
        }
        QCOMPARE(contents(fileName), QByteArray("old"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.pdf"});

        CheckedWrite::ReadyFile ready(fileName);
        QVERIFY(ready.create());
        QVERIFY(ready.write(QByteArray(5000, 'n')));
        // Renamed, not copied: the ready file is the new file.
        struct stat readyStatus {};
        QVERIFY(::stat(QFile::encodeName(ready.path()).constData(), &readyStatus) == 0);
        QVERIFY(ready.commit());
        QCOMPARE(contents(fileName), QByteArray(5000, 'n'));
        struct stat finalStatus {};
        QVERIFY(::stat(QFile::encodeName(fileName).constData(), &finalStatus) == 0);
        QCOMPARE(finalStatus.st_ino, readyStatus.st_ino);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.pdf"});
    }

    // A ready file says whether something stood at the name when it looked,
    // also when it could not be made there: what a failed write leaves as it was.
    void readyFileSaysWhatStoodAtTheName_data()
    {
        QTest::addColumn<QString>("standing");
        QTest::addColumn<bool>("created");
        QTest::addColumn<bool>("found");
        QTest::newRow("nothing") << "" << true << false;
        QTest::newRow("a file") << "file" << true << true;
        QTest::newRow("a link to no file") << "link:gone.pdf" << true << true;
        QTest::newRow("a link into a missing folder") << "link:missing/gone.pdf" << false << true;
        QTest::newRow("a link that leads to itself") << "link:report.pdf" << false << true;
        QTest::newRow("a folder") << "folder" << false << true;
        QTest::newRow("in a missing folder") << "missing" << false << false;
    }

    void readyFileSaysWhatStoodAtTheName()
    {
        QFETCH(QString, standing);
        QFETCH(bool, created);
        QFETCH(bool, found);
        QTemporaryDir folder;
        QString fileName = folder.filePath("report.pdf");
        if (standing == "file") QVERIFY(CheckedWrite::writeFile(fileName, QByteArray("old")));
        if (standing == "folder") QVERIFY(QDir(folder.path()).mkdir("report.pdf"));
        if (standing.startsWith("link:")) QVERIFY(QFile::link(standing.mid(5), fileName));
        if (standing == "missing") fileName = folder.filePath("missing/report.pdf");
        const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        {
            CheckedWrite::ReadyFile file(fileName);
            QString reason;
            QCOMPARE(file.create(&reason), created);
            QCOMPARE(file.foundAtName(), found);
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
    }

    // A save by rename writes under a name made from the file's own, which
    // the next open names should a kill leave it there. One that stands
    // already (another save's, or one left behind) is neither used, removed
    // nor renamed, and the save goes on under a fresh name; so is a copy of
    // the old bytes left at the kept copy's name.
    void renameSaveNamesWhatItLeaves_data()
    {
        QTest::addColumn<int>("nameBytes");
        QTest::addColumn<QStringList>("leftovers");
        QTest::newRow("short name") << 5 << QStringList();
        QTest::newRow("name of 255 bytes") << 255 << QStringList();
        QTest::newRow("an unfinished save's file left") << 5 << QStringList {".saving"};
        QTest::newRow("both left, name of 255 bytes") << 255 << QStringList {".saving", ".kept"};
    }

    void renameSaveNamesWhatItLeaves()
    {
        QFETCH(int, nameBytes);
        QFETCH(QStringList, leftovers);
        QTemporaryDir folder;
        const QByteArray name(nameBytes, 'n');
        const QString fileName = folder.filePath(QFile::decodeName(name));
        const QString saving = folder.filePath(QFile::decodeName(KeptCopy::savingNameFor(name)));
        const QString kept = folder.filePath(QFile::decodeName(KeptCopy::nameFor(name)));
        QVERIFY(saving.endsWith(".saving") && kept.endsWith(".kept"));
        QVERIFY(KeptCopy::savingNameFor(name).size() <= NAME_MAX);
        QVERIFY(CheckedWrite::writeFile(fileName, QByteArray("old")));
        QStringList expected {QFile::decodeName(name)};
        for (const QString& suffix : leftovers) {
            const QString left = suffix == ".saving" ? saving : kept;
            QVERIFY(CheckedWrite::writeFile(left, "left " + suffix.toUtf8()));
            expected << QFileInfo(left).fileName();
        }
        expected.sort();
        const QString savingLine = fileName + ": a save that did not finish left the bytes it was writing, whole or"
                                              " torn, at " + saving + " (" + FileCalls::userName(::geteuid())
            + "'s); the file was not replaced by them.";

        CheckedWrite::ReadyFile ready(fileName);
        QVERIFY(ready.create());
        QVERIFY(ready.write(QByteArray("new")));
        if (leftovers.isEmpty()) {
            // What a kill now would leave, and what the next open would say.
            QCOMPARE(contents(saving), QByteArray("new"));
            QCOMPARE(FileDoor(fileName).keptCopyLine(), savingLine);
        }
        QString reason;
        QVERIFY2(ready.commit(&reason), qPrintable(reason));
        QCOMPARE(contents(fileName), QByteArray("new"));
        QCOMPARE(entries(folder.path()), expected);
        for (const QString& suffix : leftovers)
            QCOMPARE(contents(suffix == ".saving" ? saving : kept), "left " + suffix.toUtf8());
        const QString line = FileDoor(fileName).keptCopyLine();
        QCOMPARE(line.contains(savingLine), leftovers.contains(".saving"));
        QCOMPARE(line.contains(" stands at " + kept), leftovers.contains(".kept"));
    }

    // A set is replaced whole: when one file cannot be put in place, the files
    // already replaced get their earlier contents back, and a new one goes.
    void setIsReplacedWholeOrNotAtAll()
    {
        QTemporaryDir folder;
        const QStringList names = {"set.dat", "set.kvp", "set.kvt"};
        QVERIFY(CheckedWrite::writeFile(folder.filePath("set.dat"), QByteArray("old data")));
        QVERIFY(CheckedWrite::writeFile(folder.filePath("set.kvt"), QByteArray("old tasks")));

        auto readySet = [&] {
            std::vector<std::unique_ptr<CheckedWrite::ReadyFile>> files;
            for (const QString& name : names) {
                files.push_back(std::make_unique<CheckedWrite::ReadyFile>(folder.filePath(name)));
                if (!files.back()->create() || !files.back()->write("new " + name.toUtf8())) return decltype(files)();
            }
            return files;
        };

        auto files = readySet();
        QCOMPARE(files.size(), size_t(3));
        // The last one meets a folder in its place only after all are ready.
        QVERIFY(QFile::remove(folder.filePath("set.kvt")));
        QVERIFY(QDir(folder.path()).mkdir("set.kvt"));
        QString reason;
        QString failedName;
        QVERIFY(!CheckedWrite::commitAll(files, &reason, &failedName));
        QCOMPARE(failedName, folder.filePath("set.kvt"));
        QCOMPARE(reason, QString("Is a directory"));
        files.clear();
        QCOMPARE(contents(folder.filePath("set.dat")), QByteArray("old data"));
        QVERIFY(!QFileInfo::exists(folder.filePath("set.kvp")));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"set.dat"});

        QVERIFY(QDir(folder.path()).rmdir("set.kvt"));
        files = readySet();
        QVERIFY2(CheckedWrite::commitAll(files, &reason), qPrintable(reason));
        for (const QString& name : names) QCOMPARE(contents(folder.filePath(name)), "new " + name.toUtf8());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), names);
    }

    // A link to a folder names the folder, with or without a slash at its end.
    void linkToAFolderIsRefusedAsAFolder_data()
    {
        QTest::addColumn<QString>("linkText");
        QTest::newRow("without a slash") << "sub";
        QTest::newRow("with a slash") << "sub/";
        QTest::newRow("with slashes") << "sub//";
    }

    void linkToAFolderIsRefusedAsAFolder()
    {
        QFETCH(QString, linkText);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir("sub"));
        const QString link = folder.filePath("l");
        QVERIFY(::symlink(QFile::encodeName(linkText).constData(), QFile::encodeName(link).constData()) == 0);
        QString reason;
        QVERIFY(!CheckedWrite::writeFile(link, QByteArray("new"), &reason));
        QCOMPARE(reason, qt_error_string(EISDIR));
        QVERIFY(!CheckedWrite::writeFile(folder.filePath("sub/"), QByteArray("new"), &reason));
        QCOMPARE(reason, qt_error_string(EISDIR));
        QCOMPARE(entries(folder.filePath("sub")), QStringList());
        QCOMPARE(entries(folder.path()), (QStringList {"l", "sub"}));
    }

    // A file with an access list keeps the list, and its group keeps exactly
    // the access it had: the mode's group bits hold the list's mask.
    void accessListIsKept()
    {
        QTemporaryDir folder;
        const QString fileName = folder.filePath("p.kvp");
        QVERIFY(CheckedWrite::writeFile(fileName, QByteArray("old")));
        QVERIFY(::chmod(QFile::encodeName(fileName).constData(), 0600) == 0);
        // user::rw- user:<member>:rw- group::--- mask::rw- other::---
        const QByteArray list = accessList({6, 6, 0, 6, 0});
        const QByteArray path = QFile::encodeName(fileName);
        if (::setxattr(path.constData(), "system.posix_acl_access", list.constData(), size_t(list.size()), 0) != 0)
            QSKIP("The file system of the temporary folder keeps no access lists.");
        QVERIFY(::setxattr(path.constData(), "user.kept", "yes", 3, 0) == 0 || errno == ENOTSUP);
        const struct stat before = statusOf(fileName);
        QCOMPARE(int(before.st_mode & 07777), 0660);

        QString reason;
        QString notice;
        QVERIFY2(CheckedWrite::writeFile(fileName, QByteArray("new"), &reason, CheckedWrite::Links::Follow, &notice),
                 qPrintable(reason));
        QCOMPARE(notice, QString());
        QByteArray kept(256, '\0');
        const ssize_t size = ::getxattr(path.constData(), "system.posix_acl_access", kept.data(), size_t(kept.size()));
        QVERIFY2(size > 0, "the access list was dropped");
        kept.truncate(int(size));
        QCOMPARE(kept.toHex(), list.toHex());
        QCOMPARE(int(statusOf(fileName).st_mode & 07777), 0660);
        char value[8] = {};
        if (::getxattr(path.constData(), "user.kept", value, sizeof value) >= 0) QCOMPARE(QByteArray(value), "yes");
        QVERIFY(statusOf(fileName).st_ino != before.st_ino);
        QCOMPARE(contents(fileName), QByteArray("new"));

        // Where the list cannot be kept, the group gets no more than its own
        // entry gave it (none), not the mask, and the save says so.
        accessListRefusal = EOPNOTSUPP;
        const bool written = CheckedWrite::writeFile(fileName, QByteArray("newer"), &reason,
                                                     CheckedWrite::Links::Follow, &notice);
        accessListRefusal = 0;
        QVERIFY2(written, qPrintable(reason));
        QVERIFY2(notice.startsWith("The access list of " + fileName + " could not be kept (" + qt_error_string(EOPNOTSUPP)
                                   + "): the users and groups it named lose their access"),
                 qPrintable(notice));
        QCOMPARE(int(statusOf(fileName).st_mode & 07777), 0600);
        QVERIFY(::getxattr(path.constData(), "system.posix_acl_access", nullptr, 0) < 0);
        QCOMPARE(contents(fileName), QByteArray("newer"));
    }

    // A file whose replaced file had no access list gets none from the
    // folder's defaults: it grants no one more than the old file did.
    void noAccessListWhereTheOldFileHadNone()
    {
        QTemporaryDir folder;
        const QByteArray folderPath = QFile::encodeName(folder.path());
        const QByteArray list = accessList({7, 7, 7, 7, 7});
        const QString fileName = folder.filePath("p.kvp");
        QVERIFY(CheckedWrite::writeFile(fileName, QByteArray("old")));
        QVERIFY(::chmod(QFile::encodeName(fileName).constData(), 0600) == 0);
        if (::setxattr(folderPath.constData(), "system.posix_acl_default", list.constData(), size_t(list.size()), 0)
            != 0)
            QSKIP("The file system of the temporary folder keeps no access lists.");
        QString reason;
        QVERIFY2(CheckedWrite::writeFile(fileName, QByteArray("new"), &reason), qPrintable(reason));
        QVERIFY(::getxattr(QFile::encodeName(fileName).constData(), "system.posix_acl_access", nullptr, 0) < 0);
        QCOMPARE(int(statusOf(fileName).st_mode & 07777), 0600);
    }

    // In a group folder another member swaps each temporary save file for a
    // FIFO, or for a link to the saver's private file, over and over. A save
    // then never waits on the FIFO, never puts it (or the link) at the
    // project's name, never writes through the link, and says why it failed.
    void swappedTemporaryFileIsRefused_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("swapped for a FIFO") << true;
        QTest::newRow("swapped for a link") << false;
    }

    void swappedTemporaryFileIsRefused()
    {
        QFETCH(bool, fifo);
        if (OtherUser::unavailable()) QSKIP(OtherUser::unavailable());
        QTemporaryDir top;
        openToOthers(top);
        const QString folder = top.filePath("group");
        const QString fileName = folder + "/p.kvp";
        const QString secret = top.filePath("secret");
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(CheckedWrite::writeFile(fileName, QByteArray("old")));
        QVERIFY(CheckedWrite::writeFile(secret, QByteArray("private")));
        QVERIFY(giveTo(folder, OtherUser::owner, OtherUser::sharedGroup, 02770));
        QVERIFY(giveTo(fileName, OtherUser::member, OtherUser::sharedGroup, 0660));
        QVERIFY(giveTo(secret, OtherUser::member, OtherUser::memberGroup, 0600));

        const pid_t swapper = ::fork();
        if (swapper == 0) {
            if (!OtherUser::become({OtherUser::owner, OtherUser::ownerGroup, {OtherUser::sharedGroup}})) ::_exit(2);
            const QByteArray base = QFile::encodeName(folder) + '/';
            const QByteArray target = QFile::encodeName(secret);
            for (;;) {
                QDir dir(folder);
                for (const QString& name : dir.entryList({".kv*", "*.saving"}, QDir::Files | QDir::Hidden | QDir::System)) {
                    const QByteArray path = base + QFile::encodeName(name);
                    if (::unlink(path.constData()) != 0) continue;
                    if (fifo) {
                        ::mkfifo(path.constData(), 0666);
                    } else {
                        ::symlink(target.constData(), path.constData());
                    }
                }
            }
        }
        QVERIFY(swapper > 0);

        const QByteArray results = OtherUser::runAs(
            {OtherUser::member, OtherUser::memberGroup, {OtherUser::sharedGroup}}, [&fileName]() {
                // A save held by the FIFO ends the child, and the test fails.
                ::alarm(Waits::hangBound / 1000);
                QByteArray lines;
                QByteArray last = "old";
                // The other user may write the folder, so it can take the
                // old file away while it stands aside; the save then says so,
                // and what stands at the name is theirs until a save succeeds.
                bool theirs = false;
                for (int i = 0; i < 100; ++i) {
                    const QByteArray bytes = "save " + QByteArray::number(i);
                    QString reason;
                    const bool written = CheckedWrite::writeFile(fileName, bytes, &reason);
                    if (written) last = bytes;
                    if (!written && reason.isEmpty()) return QByteArray("a failure without a reason");
                    // Their FIFO or link at the name refuses the save for what it is.
                    const QByteArray line =
                        written ? QByteArray("written") : (theirs ? "theirs: " : "") + reason.toUtf8();
                    if (!written && reason.contains(", and another file now stands at " + fileName)) theirs = true;
                    else if (written) theirs = false;
                    lines += line + '\n';
                    if (theirs) continue;
                    struct stat status {};
                    const bool regular = ::lstat(QFile::encodeName(fileName).constData(), &status) == 0
                        && S_ISREG(status.st_mode);
                    if (!regular) return QByteArray("not a regular file after save ") + QByteArray::number(i);
                    if (contents(fileName) != last) return QByteArray("other bytes after save ") + QByteArray::number(i);
                }
                return lines;
            });
        ::kill(swapper, SIGKILL);
        ::waitpid(swapper, nullptr, 0);
        QVERIFY2(results.endsWith('\n'), results.constData());
        QCOMPARE(contents(secret), QByteArray("private"));
        int refused = 0;
        for (const QByteArray& line : results.split('\n')) {
            if (line.isEmpty() || line == "written" || line.startsWith("theirs: ")) continue;
            ++refused;
            QVERIFY2(line.contains("was replaced by another file while it was written; nothing was saved")
                         || line.contains("No such file or directory"),
                     line.constData());
        }
        qInfo("%d of 100 saves met a swapped temporary file", refused);
    }
};

QTEST_MAIN(TestCheckedWrite)
#include "test_checkedwrite.moc"
