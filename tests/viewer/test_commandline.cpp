#include "../common/FileSizeLimit.h"
#include "../common/OtherUser.h"
#include "../common/ProgramOutput.h"
#include "FileNameCodec.h"
#include "../common/Waits.h"
#include "ViewerTestSupport.h"
// Documents that take the viewer seconds to read and build.
#include "../../bench/ViewerDocuments.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString viewer = QStringLiteral(KYVERN_BIN_DIR "/kyvernviewer");

// A page file written without a document goes to the runtime folder: the
// home's own, so that no other test's viewer writes there.
QProcessEnvironment viewerEnvironment(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString runtime = home + QStringLiteral("/own-runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    return environment;
}

// The viewer with the driver preloaded (and the other libraries given), to
// export its document to pdf once its window is up.
QProcessEnvironment exportEnvironment(const QString& home, const QString& pdf, const QString& preloaded = QString())
{
    QProcessEnvironment environment = viewerEnvironment(home);
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KYVERN_VIEWER_DRIVER " ") + preloaded);
    environment.insert(QStringLiteral("KYVERN_VIEWER_DRIVER"), QStringLiteral("export"));
    environment.insert(QStringLiteral("KYVERN_VIEWER_EXPORT"), pdf);
    return environment;
}

// A page file the viewer has put in place: it is renamed there whole.
bool pageWritten(const QString& page)
{
    const QFileInfo info(page);
    return info.isFile() && !info.isSymLink();
}

// What the viewer printed: the page file is the last thing it writes before
// it waits for the user, so once the page is there it has said all it says.
// It is ended then.
QString outputUntilThePage(QProcess& process, const QString& page)
{
    QString output;
    QDeadlineTimer deadline(Waits::hangBound);
    if (process.state() == QProcess::Starting) process.waitForStarted(Waits::hangBound);
    while (!pageWritten(page) && process.state() == QProcess::Running && !deadline.hasExpired()) {
        process.waitForReadyRead(50);
        output += QString::fromUtf8(process.readAllStandardOutput());
    }
    process.kill();
    process.waitForFinished(Waits::hangBound);
    output += QString::fromUtf8(process.readAllStandardOutput());
    if (!pageWritten(page)) output += QStringLiteral("[no page file ") + page + QStringLiteral("]\n");
    return output;
}

// The viewer as a session starts it: the ending signals at their defaults,
// whatever this test process was given.
class SessionProcess : public QProcess
{
protected:
    void setupChildProcess() override
    {
        for (const int signal : {SIGTERM, SIGHUP, SIGINT}) std::signal(signal, SIG_DFL);
    }
};

// Hidden entries of a folder: what a write left beside its file.
QStringList temporaryFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".kv*"), QStringLiteral("*.saving")}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

// What the viewer said on standard error by the time it holds the expected
// line, or it has ended; the bound is only against a hang.
QString errorsUntil(QProcess& process, const QString& expected)
{
    QString errors;
    QDeadlineTimer deadline(Waits::hangBound);
    if (process.state() == QProcess::Starting) process.waitForStarted(Waits::hangBound);
    process.setReadChannel(QProcess::StandardError);
    while (!errors.contains(expected + QLatin1Char('\n')) && process.state() == QProcess::Running
           && !deadline.hasExpired()) {
        process.waitForReadyRead(200);
        errors += QString::fromUtf8(process.readAllStandardError());
    }
    process.setReadChannel(QProcess::StandardOutput);
    return errors + QString::fromUtf8(process.readAllStandardError());
}

// What the viewer printed up to and with the expected line; it is ended then.
QString outputThroughLine(QProcess& process, const QString& expected)
{
    const QString output = readOutputUntil(process, expected);
    process.kill();
    process.waitForFinished(Waits::hangBound);
    return output;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tooManyArguments();
    void missingPath();
    void existingDocument();
    void sameIdsOnEveryStart();
    void pageFileWithoutDocument_data();
    void pageFileWithoutDocument();
    void pageFileOverAFileSizeLimit();
    void opensTheDocumentTheSystemNames_data();
    void opensTheDocumentTheSystemNames();
    void pageFileNotThroughAnotherUsersLink();
    void signalEndsTheViewer_data();
    void signalEndsTheViewer();
    void signalDuringExportPdfLeavesNoTemporaryFile();
    void signalDuringSaveAsSaysWhy();
    void signalWhileReading_data();
    void signalWhileReading();
    void documentThatIsNoFile_data();
    void documentThatIsNoFile();
    void logLinkedToAFifo();
    void signalDuringExportPdfsWaitForThePage();
    void quitWhileAClosedPageGoes();
    void exportPdfNeverThroughASwappedLink_data();
    void exportPdfNeverThroughASwappedLink();
};

void TestCommandLine::initTestCase()
{
    // The paths this test makes reach the viewer as the bytes they are.
    FileNameCodec::install();
}

void TestCommandLine::tooManyArguments()
{
    QTemporaryDir home;
    QProcess process;
    process.setProcessEnvironment(viewerEnvironment(home.path()));
    process.start(viewer, {QStringLiteral("a"), QStringLiteral("b")});
    WAIT_FOR_FINISHED(process);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
             QStringLiteral("Kyvern Viewer error: Invalid number of arguments.\n"
                            "Usage: kyvernviewer.exe [outputfilename.kvo]\n"));
    // No window was made, so no log file either.
    QVERIFY(!QFileInfo::exists(QDir(home.path()).filePath(QStringLiteral("kyvernviewer.log"))));
}

void TestCommandLine::missingPath()
{
    QTemporaryDir home;
    const QString missing = QDir(home.path()).filePath(QStringLiteral("nothing here.kvo"));
    QProcess process;
    process.setProcessEnvironment(viewerEnvironment(home.path()));
    process.start(viewer, {missing});
    QVERIFY(process.waitForStarted(Waits::hangBound));
    const QString output = outputUntilThePage(process, home.path() + QStringLiteral("/own-runtime/.html"));
    QCOMPARE(output, QStringLiteral("Kyvern Viewer error: \n") + missing + QStringLiteral(" does not exist.\n"));
    // The viewer ran on: its window emptied the log file.
    QVERIFY(QFileInfo::exists(QDir(home.path()).filePath(QStringLiteral("kyvernviewer.log"))));
}

void TestCommandLine::existingDocument()
{
    QTemporaryDir home;
    const QString document = QDir(home.path()).filePath(QStringLiteral("iris.final.kvo"));
    QVERIFY(QFile::copy(QStringLiteral(KYVERN_TEST_DATA_DIR "/report.kvo"), document));
    // A link under the page file's name is replaced, never written through.
    const QString userFile = QDir(home.path()).filePath(QStringLiteral(".bashrc"));
    QVERIFY(QFile::copy(QStringLiteral(KYVERN_TEST_DATA_DIR "/report.kvo"), userFile));
    QVERIFY(QFile::link(userFile, QDir(home.path()).filePath(QStringLiteral("iris.final.html"))));
    QProcess process;
    process.setProcessEnvironment(viewerEnvironment(home.path()));
    process.start(viewer, {document});
    QVERIFY(process.waitForStarted(Waits::hangBound));
    // The page file lies beside the document, under its name.
    QFile page(QDir(home.path()).filePath(QStringLiteral("iris.final.html")));
    const QString output = outputUntilThePage(process, page.fileName());
    QVERIFY2(output.startsWith(QStringLiteral("Setting output file iris.final.kvo...\n")), qPrintable(output));
    QVERIFY2(output.endsWith(QStringLiteral("Done!\n")), qPrintable(output));
    QCOMPARE(QFileInfo(userFile).size(), QFileInfo(document).size());
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QVERIFY(html.startsWith(QStringLiteral("<?xml version='1.0'?>\n<html>\n")));
    QVERIFY(html.contains(QStringLiteral("<h2 id=\"heading-2\">2. Report data set</h2>")));
}

// The element ids of the page file the viewer writes for a copy of the report.
void pageIds(const QString& home, QStringList* ids)
{
    const QString document = QDir(home).filePath(QStringLiteral("report.kvo"));
    QVERIFY(QFile::copy(QStringLiteral(KYVERN_TEST_DATA_DIR "/report.kvo"), document));
    QProcess process;
    process.setProcessEnvironment(viewerEnvironment(home));
    process.start(viewer, {document});
    QFile page(QDir(home).filePath(QStringLiteral("report.html")));
    const QString output = outputUntilThePage(process, page.fileName());
    QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(output));
    const QRegularExpression id(QStringLiteral(" id=\"([0-9A-Za-z]{6})\""));
    for (auto match = id.globalMatch(QString::fromUtf8(page.readAll())); match.hasNext();) {
        *ids << match.next().captured(1);
    }
}

void TestCommandLine::sameIdsOnEveryStart()
{
    QTemporaryDir first;
    QTemporaryDir second;
    QStringList ids;
    pageIds(first.path(), &ids);
    QVERIFY(ids.size() > 5);
    QStringList again;
    pageIds(second.path(), &again);
    QCOMPARE(again, ids);
}

// With no document, the page file goes to a folder only the user can write;
// a link planted under its name in a folder others can write is never followed.
void TestCommandLine::pageFileWithoutDocument_data()
{
    QTest::addColumn<int>("documentsMode");
    QTest::addColumn<int>("runtimeMode");
    QTest::addColumn<QString>("place");
    QTest::newRow("documents") << 0700 << 0700 << "documents";
    QTest::newRow("no documents folder") << -1 << 0700 << "runtime";
    QTest::newRow("documents others can write") << 0777 << 0700 << "runtime";
    QTest::newRow("no private folder") << 0777 << 0777 << "private";
    QTest::newRow("no documents, no runtime folder") << -1 << -1 << "private";
    QTest::newRow("no private folder can be made") << 0777 << -1 << "none";
}

void TestCommandLine::pageFileWithoutDocument()
{
    QFETCH(int, documentsMode);
    QFETCH(int, runtimeMode);
    QFETCH(QString, place);
    QTemporaryDir home;
    QTemporaryDir temporary;
    const QString documents = home.path() + QStringLiteral("/Documents");
    const QString runtime = home.path() + QStringLiteral("/runtime");
    const QString bashrc = home.path() + QStringLiteral("/.bashrc");
    QFile userFile(bashrc);
    QVERIFY(userFile.open(QIODevice::WriteOnly));
    userFile.write("the user's own\n");
    userFile.close();
    auto makeFolder = [&bashrc](const QString& folder, int mode) {
        if (mode < 0) return;
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(mode == 0777 ? 0x7777 : 0x7700)));
        if (mode == 0777) QVERIFY(QFile::link(bashrc, folder + QStringLiteral("/.html")));
    };
    makeFolder(documents, documentsMode);
    makeFolder(runtime, runtimeMode);
    QVERIFY(QFile::link(bashrc, temporary.path() + QStringLiteral("/.html")));

    QProcessEnvironment environment = viewerEnvironment(home.path());
    const QString temporaryFolder = temporary.path() + (place == QLatin1String("none") ? "/missing" : "");
    environment.insert(QStringLiteral("TMPDIR"), temporaryFolder);
    if (runtimeMode < 0) environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    else environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // A page file left there by an older build would hide a new one.
    QFile::remove(QStringLiteral(KYVERN_BIN_DIR "/.html"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(viewer, QStringList());
    QVERIFY(process.waitForStarted(Waits::hangBound));
    if (place == QLatin1String("none")) {
        // No page file, and a line that says so; as root, "/.html" would be written.
        const QString line = QStringLiteral("No page file was written: the documents and runtime folders are not"
                                            " folders only you can write, and no such folder could be made in ")
            + temporaryFolder + QStringLiteral(": No such file or directory.\n");
        QCOMPARE(outputThroughLine(process, line), line);
        QVERIFY(!QFileInfo::exists(QStringLiteral("/.html")));
        QCOMPARE(QDir(QStringLiteral("/")).entryList({QStringLiteral("kyvernviewer-*")}, QDir::Dirs), QStringList());
        QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList(QStringLiteral(".html")));
        return;
    }
    auto pageFile = [&]() -> QString {
        if (place == QLatin1String("documents")) return documents + QStringLiteral("/.html");
        if (place == QLatin1String("runtime")) return runtime + QStringLiteral("/.html");
        const QStringList own = QDir(temporary.path()).entryList({QStringLiteral("kyvernviewer-*")}, QDir::Dirs);
        return own.size() == 1 ? temporary.path() + '/' + own.first() + QStringLiteral("/.html") : QString();
    };
    WAIT_UNTIL(QFileInfo(pageFile()).size() > 0, "the page file in the " + place + " folder");
    const QFileInfo page(pageFile());
    QVERIFY(!page.isSymLink());
    QCOMPARE(QFileInfo(page.path()).permissions() & 0x0077, QFileDevice::Permissions());
    process.kill();
    WAIT_FOR_FINISHED(process);
    QVERIFY(!QFileInfo::exists(QStringLiteral(KYVERN_BIN_DIR "/.html")));
    QVERIFY(userFile.open(QIODevice::ReadOnly));
    QCOMPARE(userFile.readAll(), QByteArray("the user's own\n"));
}

// A page file past the file-size limit is a line; the viewer runs on.
void TestCommandLine::pageFileOverAFileSizeLimit()
{
    QTemporaryDir home;
    const QString document = QDir(home.path()).filePath(QStringLiteral("report.kvo"));
    QVERIFY(QFile::copy(QStringLiteral(KYVERN_TEST_DATA_DIR "/report.kvo"), document));
    FileSizeLimitedProcess process(1024);
    process.setProcessEnvironment(viewerEnvironment(home.path()));
    process.start(viewer, {document});
    QVERIFY(process.waitForStarted(Waits::hangBound));
    const QString expected = QStringLiteral("The page file ") + QDir(home.path()).filePath(QStringLiteral("report.html"))
        + QStringLiteral(" was not written: File too large.\n");
    const QString output = readOutputUntil(process, expected);
    QVERIFY2(output.contains(expected), qPrintable(output));
    // Still there to be ended by this signal, which it answers as it ends,
    // not killed by the size limit's.
    QCOMPARE(::kill(static_cast<pid_t>(process.processId()), SIGTERM), 0);
    WAIT_FOR_FINISHED(process);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 128 + SIGTERM);
}

void TestCommandLine::opensTheDocumentTheSystemNames_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("argument");
    QTest::newRow("folder name that is not UTF-8") << QByteArray("d\xff") << QByteArray("d\xff/report.kvo");
    QTest::newRow("up from a link") << QByteArray("b") << QByteArray("a/lnk/../report.kvo");
}

// The document named on the command line is the one the system names: its
// bytes as they are, and ".." up from wherever a link leads; its page file
// lies beside it.
void TestCommandLine::opensTheDocumentTheSystemNames()
{
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, argument);
    QTemporaryDir home;
    const QString root = home.path() + QLatin1Char('/');
    QVERIFY(QDir().mkpath(root + QStringLiteral("a")) && QDir().mkpath(root + QStringLiteral("b/c")));
    QVERIFY(QFile::link(root + QStringLiteral("b/c"), root + QStringLiteral("a/lnk")));
    const QString documentFolder = root + QFile::decodeName(folder);
    QVERIFY(QDir().mkpath(documentFolder));
    QVERIFY(QFile::copy(QStringLiteral(KYVERN_TEST_DATA_DIR "/report.kvo"), documentFolder + QStringLiteral("/report.kvo")));
    QProcess process;
    process.setProcessEnvironment(viewerEnvironment(home.path()));
    process.start(viewer, {root + QFile::decodeName(argument)});
    QVERIFY(process.waitForStarted(Waits::hangBound));
    const QString output = readOutputUntil(process, QStringLiteral("Done!\n"));
    // The page file is written whole after the line, under its name beside the document.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(documentFolder + QStringLiteral("/report.html")).size() > 0, Waits::hangBound);
    process.kill();
    WAIT_FOR_FINISHED(process);
    QVERIFY2(output.startsWith(QStringLiteral("Setting output file report.kvo...\n")), qPrintable(output));
    QVERIFY2(output.endsWith(QStringLiteral("Done!\n")) && !output.contains(QStringLiteral("does not exist")),
             qPrintable(output));
    QVERIFY(!QFileInfo::exists(root + QStringLiteral("a/report.html")));
}

// The page file's name is made up from the document's: in a sticky folder
// others share, a link another user put there is neither followed nor replaced.
void TestCommandLine::pageFileNotThroughAnotherUsersLink()
{
    if (OtherUser::unavailable()) QSKIP(OtherUser::unavailable());
    QTemporaryDir home;
    QTemporaryDir shared;
    QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
    const QString document = QDir(shared.path()).filePath(QStringLiteral("report.kvo"));
    QVERIFY(QFile::copy(QStringLiteral(KYVERN_TEST_DATA_DIR "/report.kvo"), document));
    const QString userFile = QDir(home.path()).filePath(QStringLiteral(".bashrc"));
    QFile file(userFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("the user's own\n");
    file.close();
    const QString link = QDir(shared.path()).filePath(QStringLiteral("report.html"));
    QVERIFY(OtherUser::plantLink(userFile, link));

    QProcess process;
    process.setProcessEnvironment(viewerEnvironment(home.path()));
    process.start(viewer, {document});
    QVERIFY(process.waitForStarted(Waits::hangBound));
    const QString expected = QStringLiteral("Failed to open HTML file for writing.\nThe page file ") + link
        + QStringLiteral(" was not written: the link ") + link
        + QStringLiteral(" was made by another user; it is neither followed nor replaced.\n");
    const QString output = outputThroughLine(process, expected);
    QVERIFY2(output.contains(expected), qPrintable(output));
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("the user's own\n"));
    QCOMPARE(temporaryFiles(shared.path()), QStringList());
}

void TestCommandLine::signalEndsTheViewer_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

// Ended from outside (a logout, kill, Ctrl+C), the viewer ends as the editor
// does, and its private page folder goes with it.
void TestCommandLine::signalEndsTheViewer()
{
    QFETCH(int, signal);
    QTemporaryDir home;
    QTemporaryDir temporary;
    QProcessEnvironment environment = viewerEnvironment(home.path());
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    SessionProcess process;
    process.setProcessEnvironment(environment);
    process.start(viewer, QStringList());
    QVERIFY(process.waitForStarted(Waits::hangBound));
    auto pageFolders = [&]() {
        return QDir(temporary.path()).entryList({QStringLiteral("kyvernviewer-*")}, QDir::Dirs);
    };
    QTRY_VERIFY_WITH_TIMEOUT(pageFolders().size() == 1
                                 && QFileInfo::exists(temporary.path() + '/' + pageFolders().first() + "/.html"),
                             Waits::hangBound);
    QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
    QVERIFY(process.waitForFinished(Waits::hangBound));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 128 + signal);
    QCOMPARE(pageFolders(), QStringList());
}

// A logout in the middle of an Export PDF: the temporary file beside the PDF
// goes at once, even while the viewer is busy, and no PDF is put in place.
void TestCommandLine::signalDuringExportPdfLeavesNoTemporaryFile()
{
    QTemporaryDir home;
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString document = dir.filePath(QStringLiteral("report.kvo"));
    QVERIFY(QFile::copy(QStringLiteral(KYVERN_TEST_DATA_DIR "/report.kvo"), document));
    const QString release = QDir(home.path()).filePath(QStringLiteral("release"));
    QProcessEnvironment environment =
        exportEnvironment(home.path(), dir.filePath(QStringLiteral("report.pdf")), QStringLiteral(KYVERN_HOLD_WRITE));
    environment.insert(QStringLiteral("KYVERN_HOLD_WRITE_MARK"), QStringLiteral("%PDF"));
    environment.insert(QStringLiteral("KYVERN_HOLD_WRITE_RELEASE"), release);
    SessionProcess process;
    process.setProcessEnvironment(environment);
    process.start(viewer, {document});
    QVERIFY(process.waitForStarted(Waits::hangBound));
    const QString temporaryFile = heldWriteOf(process);
    QVERIFY2(!temporaryFile.isEmpty(), "the Export PDF was never held at its write");
    QCOMPARE(temporaryFiles(folder.path()), QStringList(QFileInfo(temporaryFile).fileName()));

    QCOMPARE(::kill(pid_t(process.processId()), SIGTERM), 0);
    QTRY_VERIFY2_WITH_TIMEOUT(temporaryFiles(folder.path()).isEmpty(), "the temporary file was never removed", Waits::hangBound);
    QFile sign(release);
    QVERIFY(sign.open(QIODevice::WriteOnly));
    sign.close();
    QVERIFY(process.waitForFinished(Waits::hangBound));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 128 + SIGTERM);
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral("report.html"), QStringLiteral("report.kvo")}));
}

// A logout in the middle of a Save As: no file is put in place, and the
// output says why, since the message box that would say it never shows.
void TestCommandLine::signalDuringSaveAsSaysWhy()
{
    QTemporaryDir home;
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString document = dir.filePath(QStringLiteral("report.kvo"));
    QVERIFY(QFile::copy(QStringLiteral(KYVERN_TEST_DATA_DIR "/report.kvo"), document));
    const QString copy = dir.filePath(QStringLiteral("copy.kvo"));
    const QString release = QDir(home.path()).filePath(QStringLiteral("release"));
    QProcessEnvironment environment = viewerEnvironment(home.path());
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KYVERN_VIEWER_DRIVER " " KYVERN_HOLD_WRITE));
    environment.insert(QStringLiteral("KYVERN_VIEWER_DRIVER"), QStringLiteral("saveas"));
    environment.insert(QStringLiteral("KYVERN_VIEWER_SAVEAS"), copy);
    environment.insert(QStringLiteral("KYVERN_HOLD_WRITE_MARK"), QStringLiteral("<KyvernDesignerOutput"));
    environment.insert(QStringLiteral("KYVERN_HOLD_WRITE_RELEASE"), release);
    SessionProcess process;
    process.setProcessEnvironment(environment);
    process.start(viewer, {document});
    QVERIFY(process.waitForStarted(Waits::hangBound));
    QVERIFY2(!heldWriteOf(process).isEmpty(), "the Save As was never held at its write");

    QCOMPARE(::kill(pid_t(process.processId()), SIGTERM), 0);
    QTRY_VERIFY2_WITH_TIMEOUT(temporaryFiles(folder.path()).isEmpty(), "the temporary file was never removed",
                              Waits::hangBound);
    QFile sign(release);
    QVERIFY(sign.open(QIODevice::WriteOnly));
    sign.close();
    QVERIFY(process.waitForFinished(Waits::hangBound));
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    QCOMPARE(process.exitCode(), 128 + SIGTERM);
    QVERIFY2(output.contains(QStringLiteral("Failed to write output file.\nThe output file ") + copy
                             + QStringLiteral(" is not written: the program is ending; the file stays as it was.\n")),
             qPrintable(output));
    QVERIFY(!QFileInfo::exists(copy));
}

void TestCommandLine::signalWhileReading_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("kind");
    QTest::newRow("SIGTERM at start") << int(SIGTERM) << false << "charts";
    QTest::newRow("SIGHUP at start") << int(SIGHUP) << false << "charts";
    QTest::newRow("SIGINT at start") << int(SIGINT) << false << "charts";
    QTest::newRow("SIGTERM during Open") << int(SIGTERM) << true << "charts";
    // One token far longer than the reader takes in before it asks again
    // whether to stop.
    QTest::newRow("SIGTERM in one long attribute") << int(SIGTERM) << false << "attribute";
    QTest::newRow("SIGTERM in one long text") << int(SIGTERM) << false << "text";
    QTest::newRow("SIGTERM during Open of one long attribute") << int(SIGTERM) << true << "attribute";
}

// Ended from outside while a large document is read, given at the start or
// chosen with Open, the viewer stops the read and ends at once, as it does
// at any other time, also inside one long attribute or text; the stop's line
// is its last, and a page file is not written. The read is held once it has
// begun to take the file in, so that the signal comes while it is under way
// however fast the machine.
void TestCommandLine::signalWhileReading()
{
    QFETCH(int, signal);
    QFETCH(bool, opened);
    QFETCH(QString, kind);
    QTemporaryDir home;
    QTemporaryDir folder;
    const QString document = folder.filePath(QStringLiteral("large.kvo"));
    QFile file(document);
    QVERIFY(file.open(QIODevice::WriteOnly));
    constexpr int longToken = 8 * 1024 * 1024;
    if (kind == QLatin1String("charts")) {
        const QByteArray bytes =
            taskDocument(QStringLiteral("Testing analysis"), QStringLiteral("t"), lineDocument(64000).repeated(2));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    } else {
        const bool attribute = kind == QLatin1String("attribute");
        QVERIFY(file.write(attribute ? "<KyvernDesignerOutput><Task Title=\"" : "<KyvernDesignerOutput><Task><Text>")
                > 0);
        const QByteArray block(1024 * 1024, 'x');
        for (int written = 0; written < longToken; written += block.size()) QVERIFY(file.write(block) == block.size());
        QVERIFY(file.write(attribute ? "\"/></KyvernDesignerOutput>" : "</Text></Task></KyvernDesignerOutput>") > 0);
    }
    file.close();
    SessionProcess process;
    QProcessEnvironment environment = viewerEnvironment(home.path());
    environment.insert(QStringLiteral("KYVERN_VIEWER_HOLD_READ"), QStringLiteral("1"));
    if (opened) {
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KYVERN_VIEWER_DRIVER));
        environment.insert(QStringLiteral("KYVERN_VIEWER_DRIVER"), QStringLiteral("open"));
        environment.insert(QStringLiteral("KYVERN_VIEWER_OPEN"), document);
    }
    process.setProcessEnvironment(environment);
    process.start(viewer, opened ? QStringList() : QStringList(document));
    const QString errors = errorsUntil(process, QStringLiteral("Holding the read"));
    QVERIFY2(errors.contains(QStringLiteral("Holding the read\n")), qPrintable(errors));
    QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
    WAIT_FOR_FINISHED(process);
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    if (!opened)
        QVERIFY2(output.startsWith(QStringLiteral("Setting output file large.kvo...\n")), qPrintable(output.left(2000)));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 128 + signal);
    QVERIFY2(output.endsWith(QStringLiteral(" was not read: the read was stopped (the program is ending). The viewer"
                                            " will not save over it.\n")),
             qPrintable(output.right(2000)));
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("large.html"))));
}

void TestCommandLine::documentThatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("line");
    QTest::newRow("FIFO") << "fifo" << "%1 is a FIFO (named pipe), not a regular file.";
    QTest::newRow("folder") << "folder" << "%1 is a folder, not a regular file.";
    QTest::newRow("link to a device") << "device link" << "%1 is a link to /dev/zero, a character device, not a regular file.";
    QTest::newRow("dangling link") << "dangling link" << "%1 is a link to nowhere.kvo, where nothing stands.";
    QTest::newRow("link to a folder with a slash") << "folder link" << "%1 is a link to sub/, a folder, not a regular file.";
}

// A document that is no regular file is named for what it is at once; the
// viewer starts without it, never waits on it, and one SIGTERM ends it.
void TestCommandLine::documentThatIsNoFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, line);
    QTemporaryDir home;
    const QString document = QDir(home.path()).filePath(QStringLiteral("report.kvo"));
    const QByteArray at = QFile::encodeName(document);
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("sub")));
    if (kind == QLatin1String("fifo")) QCOMPARE(::mkfifo(at.constData(), 0600), 0);
    if (kind == QLatin1String("folder")) QVERIFY(QDir(home.path()).mkdir(QStringLiteral("report.kvo")));
    if (kind == QLatin1String("device link")) QCOMPARE(::symlink("/dev/zero", at.constData()), 0);
    if (kind == QLatin1String("dangling link")) QCOMPARE(::symlink("nowhere.kvo", at.constData()), 0);
    if (kind == QLatin1String("folder link")) QCOMPARE(::symlink("sub/", at.constData()), 0);
    SessionProcess process;
    process.setProcessEnvironment(viewerEnvironment(home.path()));
    process.start(viewer, {document});
    const QString expected = QStringLiteral("Kyvern Viewer error: \n") + line.arg(document) + QLatin1Char('\n');
    const QString output = readOutputUntil(process, expected);
    QCOMPARE(output, expected);
    QTRY_VERIFY_WITH_TIMEOUT(pageWritten(home.path() + QStringLiteral("/own-runtime/.html")), Waits::hangBound);
    QCOMPARE(::kill(pid_t(process.processId()), SIGTERM), 0);
    QVERIFY(process.waitForFinished(Waits::hangBound));
    QCOMPARE(process.exitCode(), 128 + SIGTERM);
}

// A log that is a link to a FIFO holds no start: the viewer says it keeps no
// log, shows its document, and the FIFO stays as it was.
void TestCommandLine::logLinkedToAFifo()
{
    QTemporaryDir home;
    const QString document = QDir(home.path()).filePath(QStringLiteral("report.kvo"));
    QVERIFY(QFile::copy(QStringLiteral(KYVERN_TEST_DATA_DIR "/report.kvo"), document));
    const QString pipe = QDir(home.path()).filePath(QStringLiteral("pipe"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString log = QDir(home.path()).filePath(QStringLiteral("kyvernviewer.log"));
    QVERIFY(QFile::link(pipe, log));
    SessionProcess process;
    process.setProcessEnvironment(viewerEnvironment(home.path()));
    process.start(viewer, {document});
    const QString output = outputUntilThePage(process, QDir(home.path()).filePath(QStringLiteral("report.html")));
    QVERIFY2(output.startsWith(QStringLiteral("The log ") + log + QStringLiteral(" is not written: ") + pipe
                               + QStringLiteral(" is a FIFO (named pipe), not a regular file")),
             qPrintable(output));
    QVERIFY2(output.endsWith(QStringLiteral("Done!\n")), qPrintable(output));
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(log).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
}

// A logout while an Export PDF waits for the page to be drawn: the viewer
// says the program is ending, prints nothing, and ends.
void TestCommandLine::signalDuringExportPdfsWaitForThePage()
{
    QTemporaryDir home;
    QTemporaryDir folder;
    const QDir dir(folder.path());
    // The page's steps are held: it is not drawn, however fast the machine.
    QString items;
    for (int i = 0; i < 20; ++i) {
        items += QStringLiteral("<HistogramChart Title=\"H%1\"><Caption>H%1</Caption><Centers>1\\2\\3</Centers>"
                                "<Frequencies>1\\2\\3</Frequencies><Maximum>5</Maximum></HistogramChart>")
                     .arg(i);
    }
    const QString document = dir.filePath(QStringLiteral("charts.kvo"));
    QFile file(document);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write((QStringLiteral("<KyvernDesignerOutput><Task Component=\"Testing analysis\" Title=\"Charts\">") + items
                + QStringLiteral("</Task></KyvernDesignerOutput>"))
                   .toUtf8());
    file.close();
    const QString pdf = dir.filePath(QStringLiteral("charts.pdf"));
    SessionProcess process;
    QProcessEnvironment environment = exportEnvironment(home.path(), pdf);
    environment.insert(QStringLiteral("KYVERN_VIEWER_HOLD_STEPS"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(viewer, {document});
    QVERIFY(process.waitForStarted(Waits::hangBound));
    QString output = readOutputUntil(process, QStringLiteral("Waiting for the page\n"));
    QVERIFY2(output.contains(QStringLiteral("Waiting for the page\n")), qPrintable(output));
    QCOMPARE(::kill(pid_t(process.processId()), SIGTERM), 0);
    QVERIFY(process.waitForFinished(Waits::hangBound));
    output += QString::fromUtf8(process.readAllStandardOutput());
    QCOMPARE(process.exitCode(), 128 + SIGTERM);
    QVERIFY2(output.contains(QStringLiteral("\nExport PDF: the page is not printed: the program is ending.\n")),
             qPrintable(output));
    QVERIFY(!QFileInfo::exists(pdf));
}

// Quit while the page that Close replaced is let go in steps: the program
// ends as at any quit, and leaves the rest to the process's end.
void TestCommandLine::quitWhileAClosedPageGoes()
{
    QTemporaryDir home;
    QTemporaryDir folder;
    QString items;
    // Far more nodes than one step removes.
    for (int i = 1; i <= 3000; ++i) items += QStringLiteral("<Text Title=\"T%1\">text %1</Text>").arg(i);
    const QString document = QDir(folder.path()).filePath(QStringLiteral("texts.kvo"));
    QFile file(document);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(taskDocument(QStringLiteral("Testing analysis"), QStringLiteral("Texts"), items));
    file.close();
    QProcessEnvironment environment = viewerEnvironment(home.path());
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KYVERN_VIEWER_DRIVER));
    environment.insert(QStringLiteral("KYVERN_VIEWER_DRIVER"), QStringLiteral("closequit"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(viewer, {document});
    QVERIFY(process.waitForStarted(Waits::hangBound));
    QVERIFY2(process.waitForFinished(Waits::hangBound), Waits::neverCame(QStringLiteral("the viewer's end")).constData());
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QRegularExpressionMatch quitting =
        QRegularExpression(QStringLiteral("\nQuitting with (\\d+) pages to let go\n")).match(output);
    QVERIFY2(quitting.hasMatch(), qPrintable(output));
    QVERIFY2(quitting.captured(1).toInt() > 0, qPrintable(output));
    QVERIFY2(!errors.contains(QStringLiteral("QThread")) && !errors.contains(QStringLiteral("QObject")), qPrintable(errors));
    // The page file was written before, and the log is whole.
    QVERIFY(pageWritten(QDir(folder.path()).filePath(QStringLiteral("texts.html"))));
}

void TestCommandLine::exportPdfNeverThroughASwappedLink_data()
{
    QTest::addColumn<bool>("groupFolder");
    QTest::newRow("folder anyone may write") << false;
    QTest::newRow("group folder") << true;
}

// Another user who may write in the folder of an Export PDF replaces every
// new file there with a link to a private file of the exporting user's, as
// fast as it can: the PDF never reaches that file, and a failed export names
// the PDF it could not write.
void TestCommandLine::exportPdfNeverThroughASwappedLink()
{
    if (OtherUser::unavailable()) QSKIP(OtherUser::unavailable());
    QFETCH(bool, groupFolder);
    QTemporaryDir home;
    QTemporaryDir shared;
    const QByteArray sharedPath = QFile::encodeName(shared.path());
    if (groupFolder) {
        QVERIFY(::chown(sharedPath.constData(), uid_t(-1), OtherUser::sharedGroup) == 0);
        QVERIFY(::chmod(sharedPath.constData(), 02770) == 0);
    } else {
        QVERIFY(::chmod(sharedPath.constData(), 0777) == 0);
    }
    const OtherUser::Ids swapper = groupFolder
        ? OtherUser::Ids{OtherUser::member, OtherUser::memberGroup, {OtherUser::sharedGroup}}
        : OtherUser::Ids{OtherUser::owner, OtherUser::ownerGroup, {}};
    const QString document = QDir(home.path()).filePath(QStringLiteral("report.kvo"));
    QVERIFY(QFile::copy(QStringLiteral(KYVERN_TEST_DATA_DIR "/report.kvo"), document));
    const QByteArray secret = "the user's own\n";
    const QString privateFile = QDir(home.path()).filePath(QStringLiteral("private"));
    QFile file(privateFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(secret);
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Where the swapper looks for its sign to stop.
    QTemporaryDir control;
    QVERIFY(::chmod(QFile::encodeName(control.path()).constData(), 0755) == 0);
    const QString stop = QDir(control.path()).filePath(QStringLiteral("stop"));

    // The swapper puts its link in place of every file that is not one yet.
    const QString script = QStringLiteral(
        "while [ ! -e \"$1\" ]; do for f in \"$2\"/* \"$2\"/.[!.]*; do"
        " [ -e \"$f\" ] && [ ! -L \"$f\" ] && rm -f \"$f\" && ln -s \"$3\" \"$f\" && echo swapped; done; done");
    OtherUser::Process swapping(swapper);
    swapping.start(QStringLiteral("sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"), stop, shared.path(), privateFile});
    QVERIFY(swapping.waitForStarted(Waits::hangBound));
    const auto stopSwapping = [&]() {
        QFile sign(stop);
        if (sign.open(QIODevice::WriteOnly)) sign.close();
        swapping.waitForFinished(Waits::hangBound);
    };
    // Whatever fails, the swapper stops.
    const auto stopOnReturn = qScopeGuard(stopSwapping);
    constexpr int runs = 4;
    QStringList outputs;
    for (int run = 0; run < runs; ++run) {
        const QString pdf = QDir(shared.path()).filePath(QStringLiteral("report%1.pdf").arg(run));
        QProcessEnvironment environment = exportEnvironment(home.path(), pdf);
        environment.insert(QStringLiteral("KYVERN_VIEWER_QUIT"), QStringLiteral("1"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(viewer, {document});
        QVERIFY(process.waitForFinished(Waits::hangBound));
        const QString output = QString::fromUtf8(process.readAllStandardOutput());
        outputs << output;
        // A failure names the PDF.
        for (const QString& line : output.split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("The page could not be printed")))
                QVERIFY2(line.startsWith(QStringLiteral("The page could not be printed to ") + pdf + QStringLiteral(": ")),
                         qPrintable(line));
        }
    }
    // The swapper has taken every file the runs left, however far behind it
    // was, before it stops.
    WAIT_UNTIL(QDir(shared.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks).isEmpty(),
               QStringLiteral("the swapper's links in place of every file"));
    stopSwapping();
    // Every run's PDF at least was swapped.
    QVERIFY(QString::fromUtf8(swapping.readAllStandardOutput()).count(QStringLiteral("swapped")) >= runs);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(file.readAll() == secret, qPrintable(outputs.join(QStringLiteral("----\n"))));
}

QTEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
