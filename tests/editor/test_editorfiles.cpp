// The real editor program, run as a child process and driven by a preloaded
// library as a user would drive it: the file a command-line path names, as
// the system names it, and the bytes a save writes, the same in any session.

#include "FileNameCodec.h"
#include "TaskManagerRunSupport.h"

#include "../common/ProgramOutput.h"
#include "../common/Waits.h"

#include <QProcess>
#include <QtTest>

namespace {

const QString binFolder = QStringLiteral(KYVERN_BIN_DIR);

}

class TestEditorFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProjectFixture> fixture;
    std::unique_ptr<QTemporaryDir> home;
    QByteArray projectBytes;
    QByteArray dataBytes;

    // Runs the editor on the path, has it save an edit and returns what its
    // output panel showed.
    QString saveWithEditor(const QString& path, const QString& hashSeed = QStringLiteral("0"))
    {
        QProcess editor;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_PRELOAD", KYVERN_EDITOR_DRIVER);
        environment.insert("KYVERN_EDITOR_DRIVER", "save");
        environment.insert("HOME", home->path());
        environment.insert("QT_HASH_SEED", hashSeed);
        editor.setProcessEnvironment(environment);
        editor.start(binFolder + "/kyverneditor", {path});
        if (!editor.waitForStarted(Waits::hangBound)) return QStringLiteral("not started");
        const QString output = readOutputUntil(editor, "ready\n");
        if (!editor.waitForFinished(Waits::hangBound)) return "never ended: " + output;
        return output;
    }

    // The project and its data file in the folder.
    void placeProject(const QString& folder)
    {
        QVERIFY(QDir().mkpath(folder));
        writeFile(folder + "/p.kvp", projectBytes);
        writeFile(folder + "/data.dat", dataBytes);
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(editor);
        QVERIFY(QFileInfo(KYVERN_EDITOR_DRIVER).isFile());
        // The paths this test makes reach the editor as the bytes they are.
        FileNameCodec::install();
    }

    // A saved project whose data set fills the neural network page.
    void init()
    {
        home = std::make_unique<QTemporaryDir>();
        fixture = std::make_unique<ProjectFixture>(Project::FunctionRegression, "p");
        QVERIFY(loadData(*fixture));
        fixture->project->writeKVP();
        projectBytes = readFile(fixture->path("p.kvp"));
        dataBytes = readFile(fixture->path("data.dat"));
        QVERIFY(!projectBytes.isEmpty());
    }

    void opensAndSavesTheFileTheSystemNames_data()
    {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QByteArray>("argument");
        QTest::addColumn<QByteArray>("tidiedAsText");
        QTest::addColumn<bool>("decoy");
        QTest::newRow("folder name that is not UTF-8")
            << QByteArray("d\xff\xfe") << QByteArray("d\xff\xfe/p.kvp") << QByteArray() << false;
        QTest::newRow("up from a link") << QByteArray("b") << QByteArray("a/lnk/../p.kvp") << QByteArray("a/p.kvp")
                                        << false;
        QTest::newRow("up from a link, another project at the tidied name")
            << QByteArray("b") << QByteArray("a/lnk/../p.kvp") << QByteArray("a/p.kvp") << true;
        QTest::newRow("up from a link and down again")
            << QByteArray("b/c") << QByteArray("a/lnk/../c/p.kvp") << QByteArray("a/c/p.kvp") << false;
    }

    // Opened, read and written again where the system takes the path to
    // lead, never where its text tidied would.
    void opensAndSavesTheFileTheSystemNames()
    {
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, argument);
        QFETCH(QByteArray, tidiedAsText);
        QFETCH(bool, decoy);
        const QTemporaryDir place;
        const QString root = place.path() + "/";
        // a/lnk leads to b/c, so a/lnk/.. is b.
        QVERIFY(QDir().mkpath(root + "a") && QDir().mkpath(root + "b/c"));
        QVERIFY(QFile::link(root + "b/c", root + "a/lnk"));
        const QString projectFolder = root + QFile::decodeName(folder);
        placeProject(projectFolder);
        const QString tidied = root + QFile::decodeName(tidiedAsText);
        if (decoy) placeProject(QFileInfo(tidied).path());

        const QString output = saveWithEditor(root + QFile::decodeName(argument));
        QVERIFY2(output.contains("line: Setting project file p.kvp...\nline: Done!\n"), qPrintable(output));
        QVERIFY2(!output.contains("Error"), qPrintable(output));
        const QByteArray saved = readFile(projectFolder + "/p.kvp");
        QVERIFY(!saved.isEmpty());
        QVERIFY(saved != projectBytes);
        QCOMPARE(QDir(projectFolder).entryList(QDir::Files | QDir::Hidden), QStringList({"data.dat", "p.kvp"}));
        if (decoy)
            QCOMPARE(readFile(tidied), projectBytes);
        else if (!tidiedAsText.isEmpty())
            QVERIFY(!QFileInfo::exists(tidied));
    }

    // The same project saved in sessions of other hash seeds is the same
    // bytes: attributes stand in one order whatever order the hash keeps.
    void savesTheSameBytesInEverySession()
    {
        const QString path = fixture->path("p.kvp");
        QByteArray first;
        for (const QString& seed : {"0", "2", "4"}) {
            writeFile(path, projectBytes);
            const QString output = saveWithEditor(path, seed);
            QVERIFY2(output.contains("line: Done!\n") && !output.contains("Error"), qPrintable(output));
            const QByteArray saved = readFile(path);
            QVERIFY(saved != projectBytes);
            QVERIFY2(saved.contains("<KyvernDesignerProject Version=\"1\" LearningTask=\"FunctionRegression\">"),
                     saved.left(200).constData());
            if (first.isEmpty()) first = saved;
            QCOMPARE(saved, first);
        }
    }
};

QTEST_MAIN(TestEditorFiles)
#include "test_editorfiles.moc"
