#include <QDir>
#include <QProcess>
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
    QString output;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000 && !output.contains(expected)) {
        process.waitForReadyRead(200);
        output += QString::fromUtf8(process.readAllStandardOutput());
    }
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
    QProcess process;
    process.setProcessEnvironment(viewerEnvironment(home.path()));
    process.start(viewer, {document});
    QVERIFY(process.waitForStarted());
    const QString output = outputUntil(process, QStringLiteral("Done!\n"));
    QVERIFY2(output.startsWith(QStringLiteral("Setting output file iris.final.kvo...\n")), qPrintable(output));
    QVERIFY(output.endsWith(QStringLiteral("Done!\n")));

    // The page file lies beside the document, under its name.
    QFile page(QDir(home.path()).filePath(QStringLiteral("iris.final.html")));
    QTRY_VERIFY_WITH_TIMEOUT(page.exists(), 5000);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QVERIFY(html.startsWith(QStringLiteral("<?xml version='1.0'?>\n<html>\n")));
    QVERIFY(html.contains(QStringLiteral("<h2>2. Report data set</h2>")));
}

QTEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
