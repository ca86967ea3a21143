#include "../common/FileSizeLimit.h"
#include "../common/ProgramOutput.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString viewer = QStringLiteral(KYVERN_BIN_DIR "/kyvernviewer");

QProcessEnvironment viewerEnvironment(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// Starts the viewer, waits until its output holds the expected text, then ends it.
QString outputUntil(QProcess& process, const QString& expected)
{
    QString output = readOutputUntil(process, expected, 20000);
    QTest::qWait(300);
    output += QString::fromUtf8(process.readAllStandardOutput());
    process.kill();
    process.waitForFinished();
    return output;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void tooManyArguments();
    void missingPath();
    void existingDocument();
    void sameIdsOnEveryStart();
    void pageFileWithoutDocument_data();
    void pageFileWithoutDocument();
    void pageFileOverAFileSizeLimit();
};

void TestCommandLine::tooManyArguments()
{
    QTemporaryDir home;
    QProcess process;
    process.setProcessEnvironment(viewerEnvironment(home.path()));
    process.start(viewer, {QStringLiteral("a"), QStringLiteral("b")});
    QVERIFY(process.waitForFinished(20000));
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
    QVERIFY(process.waitForStarted());
    const QString output = outputUntil(process, QStringLiteral(" does not exist.\n"));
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
    QVERIFY(process.waitForStarted());
    const QString output = outputUntil(process, QStringLiteral("Done!\n"));
    QVERIFY2(output.startsWith(QStringLiteral("Setting output file iris.final.kvo...\n")), qPrintable(output));
    QVERIFY(output.endsWith(QStringLiteral("Done!\n")));

    // The page file lies beside the document, under its name.
    QFile page(QDir(home.path()).filePath(QStringLiteral("iris.final.html")));
    QTRY_VERIFY_WITH_TIMEOUT(page.exists() && !QFileInfo(page).isSymLink(), 5000);
    QCOMPARE(QFileInfo(userFile).size(), QFileInfo(document).size());
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QVERIFY(html.startsWith(QStringLiteral("<?xml version='1.0'?>\n<html>\n")));
    QVERIFY(html.contains(QStringLiteral("<h2>2. Report data set</h2>")));
}

// The element ids of the page file the viewer writes for a copy of the report.
QStringList pageIds(const QString& home)
{
    const QString document = QDir(home).filePath(QStringLiteral("report.kvo"));
    QFile::copy(QStringLiteral(KYVERN_TEST_DATA_DIR "/report.kvo"), document);
    QProcess process;
    process.setProcessEnvironment(viewerEnvironment(home));
    process.start(viewer, {document});
    if (!process.waitForStarted()) return {};
    readOutputUntil(process, QStringLiteral("Done!\n"), 20000);
    // The page file follows the document's read, renamed into place whole.
    QFile page(QDir(home).filePath(QStringLiteral("report.html")));
    QElapsedTimer timer;
    timer.start();
    while (!page.exists() && process.state() == QProcess::Running && timer.elapsed() < 60000) QTest::qWait(20);
    process.kill();
    process.waitForFinished();
    if (!page.open(QIODevice::ReadOnly)) return {};
    QStringList ids;
    const QRegularExpression id(QStringLiteral(" id=\"([0-9A-Za-z]{6})\""));
    for (auto match = id.globalMatch(QString::fromUtf8(page.readAll())); match.hasNext();) {
        ids << match.next().captured(1);
    }
    return ids;
}

void TestCommandLine::sameIdsOnEveryStart()
{
    QTemporaryDir first;
    QTemporaryDir second;
    const QStringList ids = pageIds(first.path());
    QVERIFY(ids.size() > 5);
    QCOMPARE(pageIds(second.path()), ids);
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
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    if (runtimeMode < 0) environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    else environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // A page file left there by an older build would hide a new one.
    QFile::remove(QStringLiteral(KYVERN_BIN_DIR "/.html"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(viewer, QStringList());
    QVERIFY(process.waitForStarted());
    auto pageFile = [&]() -> QString {
        if (place == QLatin1String("documents")) return documents + QStringLiteral("/.html");
        if (place == QLatin1String("runtime")) return runtime + QStringLiteral("/.html");
        const QStringList own = QDir(temporary.path()).entryList({QStringLiteral("kyvernviewer-*")}, QDir::Dirs);
        return own.size() == 1 ? temporary.path() + '/' + own.first() + QStringLiteral("/.html") : QString();
    };
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pageFile()).size() > 0, 10000);
    const QFileInfo page(pageFile());
    QVERIFY(!page.isSymLink());
    QCOMPARE(QFileInfo(page.path()).permissions() & 0x0077, QFileDevice::Permissions());
    process.kill();
    process.waitForFinished();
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
    QVERIFY(process.waitForStarted());
    const QString expected = QStringLiteral("The page file ") + QDir(home.path()).filePath(QStringLiteral("report.html"))
        + QStringLiteral(" was not written: File too large.\n");
    const QString output = readOutputUntil(process, expected, 20000);
    QVERIFY2(output.contains(expected), qPrintable(output));
    QTest::qWait(300);
    QCOMPARE(process.state(), QProcess::Running);
    process.kill();
    process.waitForFinished();
}

QTEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
