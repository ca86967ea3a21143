#include "../common/FileSizeLimit.h"
#include "../common/Waits.h"

#include <QDomDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

// The engine stand-in is what the editor's task runs talk to in tests and
// demos; these checks keep its contract (arguments, output document, exit
// code and test modes) honest.
class TestEngineStandIn : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;

    void writeFile(const QString& name, const QByteArray& content)
    {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    int run(const QStringList& environment, QByteArray* output = nullptr, const QString& name = "iris")
    {
        QProcess engine;
        return run(engine, environment, output, name);
    }

    int run(QProcess& engine, const QStringList& environment, QByteArray* output = nullptr,
            const QString& name = "iris")
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& pair : environment) env.insert(pair.section('=', 0, 0), pair.section('=', 1));
        engine.setProcessEnvironment(env);
        engine.start(QString(KYVERN_BIN_DIR) + "/kyvernengine", {name, folder.path()});
        const bool finished = engine.waitForFinished(Waits::hangBound);
        if (output) *output = engine.readAllStandardOutput();
        // A stand-in still running has no exit code: -2 matches no expected one.
        if (!finished) {
            qWarning("%s", Waits::neverCame("the end of kyvernengine").constData());
            return -2;
        }
        return engine.exitStatus() == QProcess::CrashExit ? -1 : engine.exitCode();
    }

private slots:
    void init()
    {
        QFile::remove(folder.filePath("iris.kvo"));
        writeFile("iris.kvp", "<?xml version='1.0'?>\n<KyvernDesignerProject Version=\"1\" "
                              "LearningTask=\"PatternRecognition\"><Description>Flowers</Description>"
                              "</KyvernDesignerProject>\n");
        writeFile("iris.kvt", "<KyvernDesignerTasks>\n <TrainingStrategyTask>Perform training"
                              "</TrainingStrategyTask>\n</KyvernDesignerTasks>\n");
    }

    void writesTheOutputDocument()
    {
        QByteArray output;
        QCOMPARE(run({}, &output), 0);
        QVERIFY(output.contains("Perform training"));

        QFile file(folder.filePath("iris.kvo"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        QVERIFY(document.setContent(&file));
        const QDomElement root = document.documentElement();
        QCOMPARE(root.tagName(), QString("KyvernDesignerOutput"));
        QCOMPARE(root.firstChildElement("Description").text(), QString("Flowers"));
        const QDomElement task = root.firstChildElement("Task");
        QCOMPARE(task.attribute("Component"), QString("Training strategy"));
        QCOMPARE(task.attribute("Title"), QString("Perform training"));
    }

    void testModes_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("writesOutput");
        QTest::newRow("exit code") << "KYVERNENGINE_STANDIN_EXIT_CODE=3" << 3 << true;
        QTest::newRow("no output") << "KYVERNENGINE_STANDIN_NO_OUTPUT=1" << 0 << false;
        QTest::newRow("crash") << "KYVERNENGINE_STANDIN_CRASH=1" << -1 << false;
    }
    void testModes()
    {
        QFETCH(QString, setting);
        QFETCH(int, exitCode);
        QFETCH(bool, writesOutput);
        QCOMPARE(run({setting}), exitCode);
        QCOMPARE(QFile::exists(folder.filePath("iris.kvo")), writesOutput);
    }

    // A line as long as asked, for the editor's tests and benchmarks.
    void longLine()
    {
        QByteArray output;
        QCOMPARE(run({"KYVERNENGINE_STANDIN_LINE_CHARACTERS=70000"}, &output), 0);
        QVERIFY(output.contains('\n' + QByteArray(70000, '7') + '\n'));
        QVERIFY(!output.contains(QByteArray(70001, '7')));
    }

    // Past a file-size limit (as on a full disk) the old output stays whole and
    // the run fails with its error line instead of announcing the document.
    void failedWriteKeepsTheOldOutput()
    {
        writeFile("iris.kvp", "<KyvernDesignerProject><Description>" + QByteArray(2000, 'd')
                                  + "</Description></KyvernDesignerProject>\n");
        const QByteArray old = "<KyvernDesignerOutput><Description>before</Description></KyvernDesignerOutput>\n";
        writeFile("iris.kvo", old);
        QByteArray output;
        // The signal at its default: the stand-in must ignore it itself.
        FileSizeLimitedProcess engine(1000);
        QCOMPARE(run(engine, {}, &output), 1);
        QVERIFY2(output.contains("Error: cannot write the output document"), output.constData());
        QVERIFY(!output.contains("Output document written"));
        QFile file(folder.filePath("iris.kvo"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
    }

    // The temporary file beside the output document fits wherever its name
    // fits: a name of 255 bytes is written on every run, not only the first.
    void longestNameIsWrittenOnEveryRun()
    {
        const QString name(251, 'n');
        QFile::copy(folder.filePath("iris.kvp"), folder.filePath(name + ".kvp"));
        QFile::copy(folder.filePath("iris.kvt"), folder.filePath(name + ".kvt"));
        for (int runs = 0; runs < 2; ++runs) {
            QByteArray output;
            QCOMPARE(run({}, &output, name), 0);
            QVERIFY2(output.contains("Output document written"), output.constData());
        }
        QVERIFY(QFileInfo(folder.filePath(name + ".kvo")).size() > 0);
    }

    // The project is read as the editor reads it.
    void readsTheProjectAsTheEditor_data()
    {
        QTest::addColumn<QByteArray>("project");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("line");
        const QString document = "<?xml version='1.0' encoding='UTF-16'?>\n<!DOCTYPE KyvernDesignerProject>\n"
                                 "<KyvernDesignerProject Version=\"1\" LearningTask=\"PatternRecognition\">"
                                 "<Description>Flowers</Description></KyvernDesignerProject>\n";
        QTest::newRow("UTF-16 big-endian without a mark, document type on its own line")
            << QTextCodec::codecForName("UTF-16BE")->fromUnicode(document).mid(2) << 0
            << QByteArray("Perform training");
        QTest::newRow("Big5") << QString(document).replace("UTF-16", "Big5").toLatin1() << 1
                              << QByteArray("its encoding Big5 is not supported");
        QTest::newRow("blank texts past the node limit")
            << "<KyvernDesignerProject LearningTask=\"PatternRecognition\"><Description>"
                   + QByteArray("<e> </e>").repeated(500000) + "</Description></KyvernDesignerProject>"
            << 1 << QByteArray("most of them in its Description element");
    }

    void readsTheProjectAsTheEditor()
    {
        QFETCH(QByteArray, project);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, line);
        writeFile("iris.kvp", project);
        QByteArray output;
        QCOMPARE(run({}, &output), exitCode);
        QVERIFY2(output.contains(line), output.constData());
    }

    void missingTaskDocumentFails()
    {
        QFile::remove(folder.filePath("iris.kvt"));
        QByteArray output;
        QCOMPARE(run({}, &output), 1);
        QVERIFY(output.contains("Error:"));
        QVERIFY(!QFile::exists(folder.filePath("iris.kvo")));
    }
};

QTEST_GUILESS_MAIN(TestEngineStandIn)
#include "test_engine_standin.moc"
