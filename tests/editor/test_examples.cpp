#include "MainWindow.h"
#include "OutputWidget.h"
#include "ProgramFolder.h"
#include "Project.h"
#include "StartPageWidget.h"

#include <QtTest>

#include <QDomDocument>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

static void initEditorResources()
{
    Q_INIT_RESOURCE(editor);
}

namespace {

QStringList debugLog;

void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    debugLog << message;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    file.write(content);
}

} // namespace

// Copying the example projects into the user's projects folder and opening
// the copy from the start page.
class TestExamples : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QTemporaryDir> programFolder;
    std::unique_ptr<MainWindow> window;
    StartPageWidget* page = nullptr;

    QString projectsFolder() const { return home->path() + "/Documents/KyvernDesignerProjects"; }

    QString installedExample(const QString& name) const
    {
        return programFolder->path() + "/examples/" + name;
    }

    QStringList outputLines() const
    {
        QStringList lines;
        for (QPushButton* line : window->getOutputWidget()->findChildren<QPushButton*>()) {
            if (!line->text().isEmpty()) lines << line->text();
        }
        return lines;
    }

private slots:
    void initTestCase()
    {
        initEditorResources();
        setProgramFolder(KYVERN_BIN_DIR);
    }

    // Every case gets a fresh home folder and a fresh program folder, which
    // is the current folder as it is in the editor.
    void init()
    {
        home = std::make_unique<QTemporaryDir>();
        programFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(home->isValid() && programFolder->isValid());
        qputenv("HOME", home->path().toUtf8());
        QVERIFY(QDir::setCurrent(programFolder->path()));
        debugLog.clear();
        window = std::make_unique<MainWindow>();
        page = window->getStartPageWidget();
    }

    void cleanup()
    {
        qInstallMessageHandler(nullptr);
        QProcess* assistant = window->getAssistantProcess();
        if (assistant->isOpen()) assistant->close();
        window.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    void examplePathIsInTheProgramFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("known");
        for (const char* name : {"simplefunctionregression", "simplepatternrecognition",
                                 "yachthydrodynamics", "irisflowers", "airfoilselfnoise",
                                 "breastcancer"}) {
            QTest::newRow(name) << name << true;
        }
        QTest::newRow("other letter case") << "IrisFlowers" << false;
        QTest::newRow("unknown") << "wine" << false;
    }

    void examplePathIsInTheProgramFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, known);

        qInstallMessageHandler(recordMessage);
        const QString path = page->arrangeExamplePath(name);
        qInstallMessageHandler(nullptr);

        QCOMPARE(path, QDir::current().absolutePath() + "/examples/" + name + "/" + name + ".kvp");
        if (known) {
            QVERIFY(debugLog.isEmpty());
        } else {
            QCOMPARE(debugLog.size(), 1);
            QVERIFY(debugLog.first().startsWith(
                "Error: QString StartPageWidget::arrangeExamplePath(const QString&) const method"));
            QVERIFY(debugLog.first().contains("Unknown example: \"" + name + "\""));
        }
    }

    void firstOpenMakesTheFoldersAndCopiesFilesOnly()
    {
        const QString installed = installedExample("irisflowers");
        writeFile(installed + "/irisflowers.kvp", "project");
        writeFile(installed + "/irisflowers.dat", "data");
        writeFile(installed + "/notes.txt", "notes");
        writeFile(installed + "/.hidden", "hidden");
        writeFile(installed + "/pictures/flower.png", "picture");
        QVERIFY(!QFileInfo::exists(home->path() + "/Documents"));

        const QString copy = page->openExample("irisflowers");

        QCOMPARE(copy, projectsFolder() + "/irisflowers");
        QStringList copied = QDir(copy).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        copied.sort();
        QCOMPARE(copied, QStringList({"irisflowers.dat", "irisflowers.kvp", "notes.txt"}));
        QCOMPARE(readAll(copy + "/irisflowers.kvp"), QByteArray("project"));
        QCOMPARE(readAll(copy + "/irisflowers.dat"), QByteArray("data"));
    }

    void openingAgainRefreshesTheCopy()
    {
        const QString installed = installedExample("airfoilselfnoise");
        writeFile(installed + "/airfoilselfnoise.kvp", "fresh project");
        writeFile(installed + "/airfoilselfnoise.dat", "fresh data");
        writeFile(installed + "/notes.txt", "fresh notes");

        const QString copy = projectsFolder() + "/airfoilselfnoise";
        for (const char* extension : {".kvp", ".dat", ".kvt", ".kvo", ".html"}) {
            writeFile(copy + "/airfoilselfnoise" + extension, "edited");
        }
        writeFile(copy + "/notes.txt", "my notes");
        writeFile(copy + "/airfoilselfnoise.log", "my log");

        QCOMPARE(page->openExample("airfoilselfnoise"), copy);

        QCOMPARE(readAll(copy + "/airfoilselfnoise.kvp"), QByteArray("fresh project"));
        QCOMPARE(readAll(copy + "/airfoilselfnoise.dat"), QByteArray("fresh data"));
        for (const char* gone : {".kvt", ".kvo", ".html"}) {
            QVERIFY2(!QFileInfo::exists(copy + "/airfoilselfnoise" + gone), gone);
        }
        QCOMPARE(readAll(copy + "/notes.txt"), QByteArray("my notes"));
        QCOMPARE(readAll(copy + "/airfoilselfnoise.log"), QByteArray("my log"));
    }

    void otherNamesCopyNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folder") << "../irisflowers";
        QTest::newRow("absolute") << "/tmp";
        QTest::newRow("empty") << "";
        QTest::newRow("other letter case") << "IRISFLOWERS";
    }

    void otherNamesCopyNothing()
    {
        QFETCH(QString, name);
        writeFile(installedExample("irisflowers") + "/irisflowers.kvp", "project");
        writeFile(projectsFolder() + "/irisflowers.kvp", "mine");

        QVERIFY(page->openExample(name).isEmpty());

        QCOMPARE(QDir(projectsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"irisflowers.kvp"}));
        QCOMPARE(readAll(projectsFolder() + "/irisflowers.kvp"), QByteArray("mine"));
    }

    void missingExampleProjectIsReportedOnce()
    {
        writeFile(installedExample("breastcancer") + "/breastcancer.dat", "data");
        const QString expectedPath = QDir::current().absolutePath() + "/examples/breastcancer/breastcancer.kvp";

        qInstallMessageHandler(recordMessage);
        QTest::mouseClick(page->findChild<QPushButton*>("breastCancerPushButton"), Qt::LeftButton);
        qInstallMessageHandler(nullptr);

        QCOMPARE(outputLines(), QStringList("Error: Project file " + expectedPath + " does not exist."));
        QVERIFY(debugLog.contains("void StartPageWidget::openBreastCancerExample() exception:\n"
                                  "Error: Project file " + expectedPath + " does not exist."));
        QVERIFY(!QFileInfo::exists(home->path() + "/Documents"));
        QVERIFY(!window->getProject());
        QCOMPARE(window->getAssistantProcess()->state(), QProcess::NotRunning);
    }

    void failedOpenShowsNoHelpPage()
    {
        // A file where the Documents folder belongs: the copy cannot be made.
        writeFile(home->path() + "/Documents", "not a folder");
        writeFile(installedExample("irisflowers") + "/irisflowers.kvp", "project");

        QTest::mouseClick(page->findChild<QPushButton*>("irisFlowersLabelPushButton"), Qt::LeftButton);

        QVERIFY(!window->getProject());
        QCOMPARE(window->getAssistantProcess()->state(), QProcess::NotRunning);
    }
};

QTEST_MAIN(TestExamples)
#include "test_examples.moc"
