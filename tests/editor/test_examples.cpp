/*
 * Checks how the start page turns an example name into the path of its installed project. It also
 * checks how the start page copies the installed example folder into a projects folder under the
 * home folder's Documents and opens the copy. Every case runs with a fresh temporary home folder,
 * set through HOME, and a fresh temporary program folder made current, so the case itself makes
 * both the installed examples and the copies. Cases that need the shipped examples and help pages
 * switch the current folder to the build's bin folder. recordMessage collects logged messages into
 * debugLog, exampleSpecs holds what each shipped project must name, and canonical flattens project
 * XML for comparison.
 */
#include "ModalAnswers.h"

#include "DataSetWidget.h"
#include "MainWindow.h"
#include "../common/FileSizeLimit.h"
#include "NeuralNetworkWidget.h"
#include "OutputWidget.h"
#include "ProgramFolder.h"
#include "Project.h"
#include "StartPageWidget.h"

#include "EditorTestSupport.h"

#include <QtTest>
#include <QDockWidget>

#include <QDomDocument>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>

namespace {

// Filled only while recordMessage is installed as the message handler; init empties it for each
// case.
QStringList debugLog;

// Keeps only the message text and drops its type and context, so checks match on the text alone.
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    debugLog << message;
}

// A file that cannot be opened reads as "<missing>", so it never compares equal to empty or
// expected content.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Makes the parent folders first, so a path deep inside a fresh folder can be written. A file that
// cannot be opened aborts the whole run through qFatal.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    file.write(content);
}


// What the data sources say of each example's variables; inputs come first,
// targets last.
struct ExampleVariable
{
    // The variable's name, as written in the project's Item Name element and in the network's
    // input and output items.
    QString name;
    QString units;
    QString description;
    // "Input" or "Target", chosen by variablesOf from the variable's position.
    QString use;
};

struct ExampleSpec
{
    QString name;
    QString learningTask;
    QList<ExampleVariable> variables;
};

// The last targets names become targets and the rest inputs. For example, iris flowers has 7 names
// and 3 targets: indexes 0 to 3 are inputs and 4 to 6 targets. Units and descriptions may be
// shorter or empty; value(i) then gives an empty string.
QList<ExampleVariable> variablesOf(const QStringList& names, const QStringList& units,
                                   const QStringList& descriptions, int targets)
{
    QList<ExampleVariable> variables;
    for (int i = 0; i < names.size(); ++i) {
        variables << ExampleVariable{names.at(i), units.value(i), descriptions.value(i),
                                     i < names.size() - targets ? "Input" : "Target"};
    }
    return variables;
}

// Built once, on the first call, and shared by the data-driven rows and the writer case.
const QList<ExampleSpec>& exampleSpecs()
{
    static const QList<ExampleSpec> specs = [] {
        const QStringList features = {"radius", "texture", "perimeter", "area", "smoothness",
                                      "compactness", "concavity", "concave points", "symmetry",
                                      "fractal dimension"};
        // Ten features times three groups (mean, standard error, worst) give 30 inputs, and
        // diagnosis makes 31 variables.
        QStringList breastCancer;
        for (const QString& feature : features) breastCancer << "mean " + feature;
        for (const QString& feature : features) breastCancer << feature + " standard error";
        for (const QString& feature : features) breastCancer << "worst " + feature;
        breastCancer << "diagnosis";
        // Thirty empty descriptions for the inputs, then the diagnosis's description for the
        // single target.
        QStringList breastCancerDescriptions = QVector<QString>(30).toList();
        breastCancerDescriptions << "1 = malignant, 0 = benign";

        // One unit for each of the yacht example's seven variables.
        const QStringList dimensionless = QVector<QString>(7, "dimensionless").toList();
        const QString yes = "1 = yes";

        return QList<ExampleSpec>{
            {"simplefunctionregression", "FunctionRegression", variablesOf({"x", "y"}, {}, {}, 1)},
            {"simplepatternrecognition", "PatternRecognition",
             variablesOf({"x1", "x2", "class"}, {}, {"", "", "0 or 1"}, 1)},
            {"yachthydrodynamics", "FunctionRegression",
             variablesOf({"longitudinal position of the centre of buoyancy", "prismatic coefficient",
                          "length-displacement ratio", "beam-draught ratio", "length-beam ratio",
                          "Froude number", "residuary resistance per unit weight of displacement"},
                         dimensionless, {}, 1)},
            {"irisflowers", "PatternRecognition",
             variablesOf({"sepal length", "sepal width", "petal length", "petal width",
                          "class Iris setosa", "class Iris versicolor", "class Iris virginica"},
                         {"cm", "cm", "cm", "cm", "0/1", "0/1", "0/1"}, {"", "", "", "", yes, yes, yes}, 3)},
            {"airfoilselfnoise", "FunctionRegression",
             variablesOf({"frequency", "angle of attack", "chord length", "free-stream velocity",
                          "suction side displacement thickness", "scaled sound pressure level"},
                         {"Hz", "degrees", "m", "m/s", "m", "dB"}, {}, 1)},
            {"breastcancer", "PatternRecognition", variablesOf(breastCancer, {}, breastCancerDescriptions, 1)},
        };
    }();
    return specs;
}

} // namespace

// Copying the example projects into the user's projects folder and opening
// the copy from the start page.
class TestExamples : public QObject
{
    Q_OBJECT

private:
    // A fresh folder for each case; its path is set as HOME in init, so every copy lands inside
    // it.
    std::unique_ptr<QTemporaryDir> home;
    // Stands for the folder beside the programs: init makes it the current folder, and installed
    // examples are looked up under it.
    std::unique_ptr<QTemporaryDir> programFolder;
    std::unique_ptr<MainWindow> window;
    // The window's start page, taken again for each new window.
    StartPageWidget* page = nullptr;

    QString projectsFolder() const { return home->path() + "/Documents/KyvernDesignerProjects"; }

    // Where installed examples are looked for while the program folder is current: <program
    // folder>/examples/<name>.
    QString installedExample(const QString& name) const
    {
        return programFolder->path() + "/examples/" + name;
    }

    // Calls the file-scope helper of the same name on this window's output panel.
    QStringList outputLines() const { return ::outputLines(window->getOutputWidget()); }

    // Keeps all output read so far, so a line that arrives split over several reads still matches.
    // What it reads is consumed, so a later call sees only newer output. On time-out it warns and
    // returns false for the caller to check.
    bool waitForAssistantLine(const QByteArray& line)
    {
        QProcess* assistant = window->getAssistantProcess();
        QByteArray output;
        if (QTest::qWaitFor([&] { return (output += assistant->readAllStandardOutput()).contains(line); },
                            Waits::hangBound))
            return true;
        qWarning("%s", Waits::neverCame("the help program's line " + line).constData());
        return false;
    }

    // One line per element: its path, its attributes in name order and its
    // text, so that attribute order and empty text nodes do not count.
    static QStringList canonical(const QDomElement& element, const QString& path = QString())
    {
        // For example, <Item Index="1"><Name>x</Name></Item> under a root R gives "/R/Item
        // [Index=1] " and then "/R/Item/Name [] x".
        const QString here = path + "/" + element.tagName();
        QStringList attributes;
        const QDomNamedNodeMap map = element.attributes();
        for (int i = 0; i < map.count(); ++i) {
            const QDomAttr attribute = map.item(i).toAttr();
            attributes << attribute.name() + "=" + attribute.value();
        }
        // Sorting makes two elements with the same attributes in different orders give the same
        // line.
        attributes.sort();
        QString text;
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.isText()) text += child.toText().data();
        }
        QStringList lines = {here + " [" + attributes.join(' ') + "] " + text};
        // Children follow their parent in document order, so element order still counts.
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            lines << canonical(child, here);
        }
        return lines;
    }

private slots:
    void initTestCase()
    {
        initEditorResources();
        // The bin folder is where the shipped examples are installed by the build.
        setProgramFolder(KYVERN_BIN_DIR);
    }

    // Every case gets a fresh home folder and a fresh program folder, which
    // is the current folder as it is in the editor.
    void init()
    {
        home = std::make_unique<QTemporaryDir>();
        programFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(home->isValid() && programFolder->isValid());
        // Set before the window is made, so every path under the home folder that the copying uses
        // falls inside this temporary folder.
        qputenv("HOME", home->path().toUtf8());
        // The start page resolves example paths against the current folder, which the
        // examplePathIsInTheProgramFolder rows check.
        QVERIFY(QDir::setCurrent(programFolder->path()));
        debugLog.clear();
        window = std::make_unique<MainWindow>();
        page = window->getStartPageWidget();
    }

    void cleanup()
    {
        // Removed here too, because a failing check returns before a case's own removal and would
        // leave the handler recording into later cases.
        qInstallMessageHandler(nullptr);
        QProcess* assistant = window->getAssistantProcess();
        // Ends the help program a case started before the window that owns the process goes away.
        if (assistant->isOpen()) assistant->close();
        window.reset();
        // Leaves the program folder before the next init replaces and deletes it.
        QDir::setCurrent(QDir::tempPath());
    }

    void examplePathIsInTheProgramFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("known");
        for (const char* name : {"simplefunctionregression", "simplepatternrecognition",
                                 "yachthydrodynamics", "irisflowers", "airfoilselfnoise",
                                 "breastcancer"}) {
            // Every shipped example name is known and logs nothing.
            QTest::newRow(name) << name << true;
        }
        // Names are matched with their letter case, so this spelling is unknown.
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

        // Even an unknown name gives the path it would have; for example, "wine" gives <current
        // folder>/examples/wine/wine.kvp.
        QCOMPARE(path, QDir::current().absolutePath() + "/examples/" + name + "/" + name + ".kvp");
        if (known) {
            QVERIFY(debugLog.isEmpty());
        } else {
            // An unknown name is logged once, as an error naming the method and the name.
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
        // Documents is absent, so the first open must make it and the folders below it.
        QVERIFY(!QFileInfo::exists(home->path() + "/Documents"));

        // Returns the copy's folder.
        const QString copy = page->openExample("irisflowers");

        QCOMPARE(copy, projectsFolder() + "/irisflowers");
        QStringList copied = QDir(copy).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        copied.sort();
        // Only visible top-level files are copied: the hidden file and the pictures subfolder stay
        // behind.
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
        // Every file of the copy is edited, including the leftovers of earlier runs (.kvt, .kvo,
        // .html).
        for (const char* extension : {".kvp", ".dat", ".kvt", ".kvo", ".html"}) {
            writeFile(copy + "/airfoilselfnoise" + extension, "edited");
        }
        writeFile(copy + "/notes.txt", "my notes");
        writeFile(copy + "/airfoilselfnoise.log", "my log");
        // A link among the copy's files is replaced, never written through.
        writeFile(home->path() + "/elsewhere.dat", "the user's data");
        QVERIFY(QFile::remove(copy + "/airfoilselfnoise.dat"));
        // The copy's data file becomes a link to a file outside the copy.
        QVERIFY(QFile::link(home->path() + "/elsewhere.dat", copy + "/airfoilselfnoise.dat"));

        QCOMPARE(page->openExample("airfoilselfnoise"), copy);
        // The link itself was replaced by a plain file, and the file it pointed to keeps its
        // content.
        QVERIFY(!QFileInfo(copy + "/airfoilselfnoise.dat").isSymLink());
        QCOMPARE(readAll(home->path() + "/elsewhere.dat"), QByteArray("the user's data"));

        // The project and data files are refreshed from the installed example.
        QCOMPARE(readAll(copy + "/airfoilselfnoise.kvp"), QByteArray("fresh project"));
        QCOMPARE(readAll(copy + "/airfoilselfnoise.dat"), QByteArray("fresh data"));
        // The leftovers of earlier runs are removed.
        for (const char* gone : {".kvt", ".kvo", ".html"}) {
            QVERIFY2(!QFileInfo::exists(copy + "/airfoilselfnoise" + gone), gone);
        }
        // Other files already in the copy are kept as the user left them, although the installed
        // notes.txt differs.
        QCOMPARE(readAll(copy + "/notes.txt"), QByteArray("my notes"));
        QCOMPARE(readAll(copy + "/airfoilselfnoise.log"), QByteArray("my log"));
    }

    // What an earlier copy's runs left goes only where the program could have
    // written it: a FIFO at such a name is not removed, and the line says so.
    void leftoverThatIsNoFileStays()
    {
        const QString installed = installedExample("irisflowers");
        writeFile(installed + "/irisflowers.kvp", "fresh project");
        const QString copy = projectsFolder() + "/irisflowers";
        writeFile(copy + "/irisflowers.kvt", "an earlier run's tasks");
        // A FIFO stands at the .kvo name, where the program would have written a regular file.
        QVERIFY(::mkfifo(QFile::encodeName(copy + "/irisflowers.kvo").constData(), 0600) == 0);

        QCOMPARE(page->openExample("irisflowers"), copy);
        // The regular leftover is removed, while the FIFO stays and is reported as a warning.
        QVERIFY(!QFileInfo::exists(copy + "/irisflowers.kvt"));
        QVERIFY(QFileInfo(copy + "/irisflowers.kvo").exists() && !QFileInfo(copy + "/irisflowers.kvo").isFile());
        QCOMPARE(outputLines(), QStringList("Warning: The file " + copy + "/irisflowers.kvo an earlier run left could"
                                            " not be removed: " + copy + "/irisflowers.kvo is a FIFO (named pipe) now;"
                                            " it is left as it is."));
    }

    // A copy cut short by the disc would open as a broken project: none is
    // left, an earlier copy and what its runs left stay as they were, the
    // line says why, and nothing is opened.
    void copyCutShortLeavesNoCopy_data()
    {
        QTest::addColumn<bool>("earlierCopy");
        QTest::newRow("first copy") << false;
        QTest::newRow("earlier copy") << true;
    }

    void copyCutShortLeavesNoCopy()
    {
        QFETCH(bool, earlierCopy);
        const QString installed = installedExample("irisflowers");
        // The 5000-byte project is larger than the 1000-byte limit set below, so writing it fails
        // part way.
        writeFile(installed + "/irisflowers.kvp", QByteArray(5000, 'p'));
        writeFile(installed + "/irisflowers.dat", "data");
        const QString folder = projectsFolder() + "/irisflowers";
        const QStringList earlierFiles{"irisflowers.dat", "irisflowers.kvo", "irisflowers.kvp", "irisflowers.kvt"};
        if (earlierCopy) {
            for (const QString& name : earlierFiles) writeFile(folder + "/" + name, "edited " + name.toUtf8());
        }

        QString copy;
        {
            // The limit holds only inside this block and is lifted again before the checks.
            const FileSizeLimit limit(1000);
            copy = page->openExample("irisflowers");
        }
        // An empty path means nothing was opened.
        QVERIFY(copy.isEmpty());
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 earlierCopy ? earlierFiles : QStringList());
        if (earlierCopy) {
            for (const QString& name : earlierFiles)
                QCOMPARE(readAll(folder + "/" + name), "edited " + name.toUtf8());
        }
        // A single error line names the file that could not be written and the reason.
        QCOMPARE(outputLines(), QStringList("Error: Cannot write example file " + folder
                                            + "/irisflowers.kvp to disc. File too large."));
        // The folders made for a first copy are taken away with it.
        QCOMPARE(QFileInfo::exists(home->path() + "/Documents"), earlierCopy);
    }

    // A folder the copy needs that cannot be made is named with the reason.
    void unmadeFolderIsNamed()
    {
        writeFile(installedExample("irisflowers") + "/irisflowers.kvp", "project");
        // Documents is a link to a folder that does not exist, so the projects folder cannot be
        // made under it.
        QVERIFY(QFile::link(home->path() + "/gone", home->path() + "/Documents"));
        QVERIFY(page->openExample("irisflowers").isEmpty());
        QCOMPARE(outputLines(), QStringList("Error: Cannot make example folder " + home->path() + "/Documents. It is a link to "
                                            + home->path() + "/gone (No such file or directory)."));
        // The link is left as it was, and its target is not made.
        QVERIFY(QFileInfo(home->path() + "/Documents").isSymLink());
        QVERIFY(!QFileInfo::exists(home->path() + "/gone"));
    }

    // The fresh files are all made ready before the first replaces anything:
    // one that cannot take its place leaves every file of the earlier copy.
    void refreshFailingPartWayKeepsTheEarlierCopy()
    {
        const QString installed = installedExample("irisflowers");
        writeFile(installed + "/irisflowers.kvp", "fresh project");
        writeFile(installed + "/irisflowers.dat", "fresh data");
        const QString folder = projectsFolder() + "/irisflowers";
        writeFile(folder + "/irisflowers.dat", "edited data");
        writeFile(folder + "/irisflowers.kvo", "edited output");
        // A folder stands where the fresh project file must go, so that file cannot take its
        // place.
        writeFile(folder + "/irisflowers.kvp/inside.txt", "a folder in the project file's place");

        QVERIFY(page->openExample("irisflowers").isEmpty());
        // The fresh data file exists, yet the earlier one is untouched, because nothing was
        // replaced before every fresh file was ready.
        QCOMPARE(readAll(folder + "/irisflowers.dat"), QByteArray("edited data"));
        QCOMPARE(readAll(folder + "/irisflowers.kvo"), QByteArray("edited output"));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"irisflowers.dat", "irisflowers.kvo", "irisflowers.kvp"}));
        QCOMPARE(outputLines(), QStringList("Error: Cannot write example file " + folder
                                            + "/irisflowers.kvp to disc. Is a directory."));
    }

    void otherNamesCopyNothing_data()
    {
        QTest::addColumn<QString>("name");
        // A path out of the examples folder, an absolute path, an empty name and a name in another
        // letter case each match no example exactly.
        QTest::newRow("parent folder") << "../irisflowers";
        QTest::newRow("absolute") << "/tmp";
        QTest::newRow("empty") << "";
        QTest::newRow("other letter case") << "IRISFLOWERS";
    }

    void otherNamesCopyNothing()
    {
        QFETCH(QString, name);
        writeFile(installedExample("irisflowers") + "/irisflowers.kvp", "project");
        // A file at the projects folder's top level must survive whatever the name points at.
        writeFile(projectsFolder() + "/irisflowers.kvp", "mine");

        qInstallMessageHandler(recordMessage);
        QVERIFY(page->openExample(name).isEmpty());
        qInstallMessageHandler(nullptr);
        // Each such name is logged once.
        QCOMPARE(debugLog.size(), 1);

        QCOMPARE(QDir(projectsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"irisflowers.kvp"}));
        QCOMPARE(readAll(projectsFolder() + "/irisflowers.kvp"), QByteArray("mine"));
    }

    void missingExampleProjectIsReportedOnce()
    {
        // The installed example has its data file but no project file.
        writeFile(installedExample("breastcancer") + "/breastcancer.dat", "data");
        const QString expectedPath = QDir::current().absolutePath() + "/examples/breastcancer/breastcancer.kvp";

        qInstallMessageHandler(recordMessage);
        QTest::mouseClick(page->findChild<QPushButton*>("breastCancerPushButton"), Qt::LeftButton);
        qInstallMessageHandler(nullptr);

        // The missing project is shown once in the output panel, and the panel is made visible.
        QCOMPARE(outputLines(), QStringList("Error: Project file " + expectedPath + " does not exist."));
        QVERIFY(!window->getOutputDockWidget()->isHidden());
        // The same error also reaches the log, through the button's handler.
        QVERIFY(debugLog.contains("void StartPageWidget::openBreastCancerExample() exception:\n"
                                  "Error: Project file " + expectedPath + " does not exist."));
        // No projects folder, no project and no help program: the failed open made and started
        // nothing.
        QVERIFY(!QFileInfo::exists(home->path() + "/Documents"));
        QVERIFY(!window->getProject());
        QCOMPARE(window->getAssistantProcess()->state(), QProcess::NotRunning);
    }

    void failedOpenShowsNoHelpPage()
    {
        // A file where the Documents folder belongs: the copy cannot be made.
        writeFile(home->path() + "/Documents", "not a folder");
        writeFile(installedExample("irisflowers") + "/irisflowers.kvp", "project");

        qInstallMessageHandler(recordMessage);
        QTest::mouseClick(page->findChild<QPushButton*>("irisFlowersLabelPushButton"), Qt::LeftButton);
        qInstallMessageHandler(nullptr);

        // The copy that could not be made is reported, and nothing is opened.
        QCOMPARE(outputLines().size(), 1);
        // The error names the projects folder, since it cannot be made under a file.
        QCOMPARE(outputLines().at(0),
                 "Error: Cannot make example folder " + projectsFolder() + ". Not a directory.");
        QVERIFY(!window->getProject());
        QCOMPARE(window->getAssistantProcess()->state(), QProcess::NotRunning);
    }

    // The shipped examples: each folder beside the programs holds its data
    // file and a project of the right learning task that names the variables.
    void shippedExampleIsAProject_data()
    {
        // One row for each entry in exampleSpecs, named after the example and carrying its index.
        QTest::addColumn<int>("example");
        for (int i = 0; i < exampleSpecs().size(); ++i) {
            QTest::newRow(qPrintable(exampleSpecs().at(i).name)) << i;
        }
    }

    void shippedExampleIsAProject()
    {
        QFETCH(int, example);
        const ExampleSpec& spec = exampleSpecs().at(example);
        const QString& name = spec.name;
        QStringList names;
        for (const ExampleVariable& variable : spec.variables) names << variable.name;

        const QString folder = QString(KYVERN_BIN_DIR) + "/examples/" + name;
        // The installed data and project files are byte-for-byte the sources' files.
        QCOMPARE(readAll(folder + "/" + name + ".dat"),
                 readAll(QString(KYVERN_SOURCE_DIR) + "/examples/" + name + "/" + name + ".dat"));
        QCOMPARE(readAll(folder + "/" + name + ".kvp"),
                 readAll(QString(KYVERN_SOURCE_DIR) + "/examples/" + name + "/" + name + ".kvp"));

        QDomDocument document;
        QVERIFY(document.setContent(readAll(folder + "/" + name + ".kvp")));
        const QDomElement root = document.documentElement();
        QCOMPARE(root.tagName(), QString("KyvernDesignerProject"));
        QCOMPARE(root.attribute("LearningTask"), spec.learningTask);

        const QDomElement dataSet = root.firstChildElement("DataSet");
        QCOMPARE(dataSet.firstChildElement("DataFileName").text(), name + ".dat");
        const QDomElement variables = dataSet.firstChildElement("Variables");
        // The stored count must match the number of variables in exampleSpecs.
        QCOMPARE(variables.firstChildElement("VariablesNumber").text(), QString::number(names.size()));

        // Every line of the data file has one value per variable.
        const QList<QByteArray> lines = readAll(folder + "/" + name + ".dat").trimmed().split('\n');
        // Values are separated by single spaces; for example, every line of iris flowers splits
        // into 7 fields.
        for (const QByteArray& line : lines) QCOMPARE(line.split(' ').size(), names.size());

        int index = 0;
        for (QDomElement item = variables.firstChildElement("Item"); !item.isNull();
             item = item.nextSiblingElement("Item"), ++index) {
            // No more Item elements than variables in exampleSpecs.
            QVERIFY(index < spec.variables.size());
            const ExampleVariable& variable = spec.variables.at(index);
            QCOMPARE(item.firstChildElement("Name").text(), variable.name);
            QCOMPARE(item.firstChildElement("Units").text(), variable.units);
            QCOMPARE(item.firstChildElement("Description").text(), variable.description);
            QCOMPARE(item.firstChildElement("Use").text(), variable.use);
        }
        // No fewer either, so names, units, descriptions and uses match one to one and in order.
        QCOMPARE(index, names.size());

        // The network's inputs and outputs carry the same names.
        const QDomElement network = root.firstChildElement("NeuralNetwork");
        QVERIFY(!network.isNull());
        QStringList networkNames;
        // Inputs then outputs gives the variables' order, because exampleSpecs lists inputs first
        // and targets last.
        for (const char* section : {"Inputs", "Outputs"}) {
            const QDomElement element = network.firstChildElement(section);
            for (QDomElement item = element.firstChildElement("Item"); !item.isNull();
                 item = item.nextSiblingElement("Item")) {
                networkNames << item.firstChildElement("Name").text();
            }
        }
        QCOMPARE(networkNames, names);
        QVERIFY(!root.firstChildElement("PerformanceFunctional").isNull());
        QVERIFY(!root.firstChildElement("TrainingStrategy").isNull());
    }

    // Each shipped example opened from its start page entry, in a fresh home
    // folder: the copy is opened, every page holds what the file stores, the
    // output panel shows no error and the help program shows the example.
    void exampleOpensFromTheStartPage_data()
    {
        // Each row gives the example's button, the line the help program must print for its page,
        // the learning task and the counts that the data set and network pages must show.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QByteArray>("pageCommand");
        QTest::addColumn<int>("learningTask");
        QTest::addColumn<unsigned>("variables");
        QTest::addColumn<unsigned>("instances");
        QTest::addColumn<unsigned>("inputs");
        QTest::addColumn<unsigned>("outputs");

        const int regression = Project::FunctionRegression;
        const int recognition = Project::PatternRecognition;
        QTest::newRow("simple function regression")
            << "simplefunctionregression" << "simpleFunctionRegressionPushButton"
            << QByteArray("setSource ./simple_function_regression.html\n") << regression << 2u << 50u << 1u << 1u;
        QTest::newRow("simple pattern recognition")
            << "simplepatternrecognition" << "simplePatternRecognitionLabelPushButton"
            << QByteArray("setSource ./simple_pattern_recognition.html\n") << recognition << 3u << 100u << 2u << 1u;
        QTest::newRow("yacht hydrodynamics")
            << "yachthydrodynamics" << "yachtHydrodynamicsPushButton"
            << QByteArray("setSource ./yacht_hydrodynamics_modeling.html\n") << regression << 7u << 308u << 6u << 1u;
        QTest::newRow("iris flowers")
            << "irisflowers" << "irisFlowersLabelPushButton"
            << QByteArray("setSource ./iris_flowers_classification.html\n") << recognition << 7u << 150u << 4u << 3u;
        QTest::newRow("airfoil self noise")
            << "airfoilselfnoise" << "airfoilSelfNoisePushButton"
            << QByteArray("setSource ./airfoil_self_noise_prediction.html\n") << regression << 6u << 1503u << 5u << 1u;
        // The breast cancer counts follow from exampleSpecs: 31 variables, 30 of them inputs and 1
        // a target.
        QTest::newRow("breast cancer")
            << "breastcancer" << "breastCancerLabelPushButton"
            << QByteArray("setSource ./breast_cancer_diagnosis.html\n") << recognition << 31u << 569u << 30u << 1u;
    }

    void exampleOpensFromTheStartPage()
    {
        QFETCH(QString, name);
        QFETCH(QString, buttonName);
        QFETCH(QByteArray, pageCommand);
        QFETCH(int, learningTask);
        QFETCH(unsigned, variables);
        QFETCH(unsigned, instances);
        QFETCH(unsigned, inputs);
        QFETCH(unsigned, outputs);

        // The shipped examples and help pages are found relative to the bin folder.
        QVERIFY(QDir::setCurrent(KYVERN_BIN_DIR));
        qint64 written = 0;
        // Counts the bytes sent to the help program from here on.
        connect(window->getAssistantProcess(), &QProcess::bytesWritten, this,
                [&](qint64 count) { written += count; });

        QTest::mouseClick(page->findChild<QPushButton*>(buttonName), Qt::LeftButton);

        // The output panel shows exactly these two lines and no error.
        QCOMPARE(outputLines(), QStringList({"Setting project file " + name + ".kvp...", "Done!"}));
        Project* project = window->getProject();
        QVERIFY(project);
        const QString copy = projectsFolder() + "/" + name;
        QCOMPARE(project->getProjectFileName(), copy + "/" + name + ".kvp");
        QCOMPARE(int(project->getLearningTask()), learningTask);
        // A freshly opened copy is not marked as changed.
        QVERIFY(project->getSaved());

        DataSetWidget* dataSet = project->getDataSetWidget();
        QCOMPARE(dataSet->getVariablesNumber(), variables);
        QCOMPARE(dataSet->getInstancesNumber(), instances);
        QCOMPARE(dataSet->getInputVariablesNumber(), inputs);
        QCOMPARE(dataSet->getTargetVariablesNumber(), outputs);
        QCOMPARE(project->getNeuralNetworkWidget()->getInputsNumber(), inputs);
        QCOMPARE(project->getNeuralNetworkWidget()->getOutputsNumber(), outputs);

        // The pages give back exactly what the shipped file stores.
        QDomDocument shipped;
        QVERIFY(shipped.setContent(readAll(QString(KYVERN_BIN_DIR) + "/examples/" + name + "/" + name + ".kvp")));
        // The project rebuilt from the pages flattens to the same lines as the shipped file.
        QCOMPARE(canonical(project->toKVP().documentElement()), canonical(shipped.documentElement()));

        QVERIFY(waitForAssistantLine(pageCommand));
        // All the bytes sent equal this one command's size, so the command went whole and nothing
        // else was sent.
        WAIT_UNTIL(written == pageCommand.size(), "the page command written whole");
    }

    // The question about the unsaved project comes before the copy is
    // refreshed: Cancel leaves the copy, the project and the help program as
    // they were.
    void unsavedQuestionComesBeforeTheCopy_data()
    {
        // Yes is not a row; Cancel and No both leave the first project unsaved.
        QTest::addColumn<int>("answer");
        QTest::newRow("cancel") << int(QMessageBox::Cancel);
        QTest::newRow("no") << int(QMessageBox::No);
    }

    void unsavedQuestionComesBeforeTheCopy()
    {
        QFETCH(int, answer);
        QVERIFY(QDir::setCurrent(KYVERN_BIN_DIR));
        QTest::mouseClick(page->findChild<QPushButton*>("simpleFunctionRegressionPushButton"), Qt::LeftButton);
        QVERIFY(waitForAssistantLine("setSource ./simple_function_regression.html\n"));
        // Marks the first example's project unsaved, so opening another one asks first.
        window->getProject()->setSaved(false);
        const QString copy = projectsFolder() + "/irisflowers/irisflowers.kvp";
        // An edited iris copy that a refresh would overwrite.
        writeFile(copy, "edited copy");
        qint64 written = 0;
        connect(window->getAssistantProcess(), &QProcess::bytesWritten, this,
                [&](qint64 count) { written += count; });

        ModalAnswers answers;
        QByteArray copyDuringTheQuestion;
        answers.handle([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QString("Open project"));
            QCOMPARE(box->text(), QString("Project simplefunctionregression will be closed. Save changes?"));
            // Read while the question is still open, so it shows whether the copy was refreshed
            // before the answer.
            copyDuringTheQuestion = readAll(copy);
            box->button(QMessageBox::StandardButton(answer))->click();
        });
        QTest::mouseClick(page->findChild<QPushButton*>("irisFlowersPushButton"), Qt::LeftButton);
        QCOMPARE(answers.pending(), 0);
        QVERIFY(answers.unexpected.isEmpty());
        QCOMPARE(copyDuringTheQuestion, QByteArray("edited copy"));

        if (answer == QMessageBox::Cancel) {
            QCOMPARE(window->getProject()->getName(), QString("simplefunctionregression"));
            QVERIFY(!window->getProject()->getSaved());
            QCOMPARE(readAll(copy), QByteArray("edited copy"));
            // All the editor writes it queues at once: nothing is on its way.
            QCOMPARE(written + window->getAssistantProcess()->bytesToWrite(), qint64(0));
        } else {
            QCOMPARE(window->getProject()->getName(), QString("irisflowers"));
            // No closes the first project without saving and opens a refreshed copy.
            QVERIFY(readAll(copy) != QByteArray("edited copy"));
            QVERIFY(waitForAssistantLine("setSource ./iris_flowers_classification.html\n"));
        }
    }

    // Reopening the example that is open with unsaved edits: Yes saves them
    // into the copy and opens that copy, never a refreshed one over them; No
    // discards them with a fresh copy.
    void sameExampleAgainKeepsWhatYesSaved_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(QMessageBox::Yes);
        QTest::newRow("no") << int(QMessageBox::No);
    }
    void sameExampleAgainKeepsWhatYesSaved()
    {
        QFETCH(int, answer);
        QVERIFY(QDir::setCurrent(KYVERN_BIN_DIR));
        QTest::mouseClick(page->findChild<QPushButton*>("irisFlowersPushButton"), Qt::LeftButton);
        QVERIFY(waitForAssistantLine("setSource ./iris_flowers_classification.html\n"));
        window->getProject()->setDescription("edited description");
        window->getProject()->setSaved(false);

        ModalAnswers answers;
        // Gives this fixed answer to the question about unsaved changes.
        answers.button(QMessageBox::StandardButton(answer));
        QTest::mouseClick(page->findChild<QPushButton*>("irisFlowersPushButton"), Qt::LeftButton);
        QCOMPARE(answers.pending(), 0);
        QVERIFY(answers.unexpected.isEmpty());

        Project* project = window->getProject();
        QVERIFY(project);
        // Either answer leaves the reopened project marked saved and opened from the same copy.
        QVERIFY(project->getSaved());
        const QString copy = projectsFolder() + "/irisflowers/irisflowers.kvp";
        QCOMPARE(project->getProjectFileName(), copy);
        const bool kept = answer == QMessageBox::Yes;
        // Only Yes keeps the description, both in the project and in the copy's file.
        QCOMPARE(project->getDescription() == "edited description", kept);
        QCOMPARE(readAll(copy).contains("edited description"), kept);
    }

    void examplesOpenOneAfterAnother()
    {
        // A saved example is closed without a question when the next one opens.
        QVERIFY(QDir::setCurrent(KYVERN_BIN_DIR));
        // With no handler set, any question that appears is recorded as unexpected.
        ModalAnswers answers;
        QTest::mouseClick(page->findChild<QPushButton*>("yachtHydrodynamicsLabelPushButton"), Qt::LeftButton);
        QTest::mouseClick(page->findChild<QPushButton*>("breastCancerPushButton"), Qt::LeftButton);
        QVERIFY(answers.unexpected.isEmpty());
        QCOMPARE(window->getProject()->getName(), QString("breastcancer"));
        // The breast cancer example's 31 variables are on the data set page.
        QCOMPARE(window->getProject()->getDataSetWidget()->getVariablesNumber(), 31u);
        QVERIFY(waitForAssistantLine("setSource ./breast_cancer_diagnosis.html\n"));
    }

    // Not a check: with KYVERN_WRITE_EXAMPLES set, writes the shipped project
    // files again from the data sources' names and uses through the editor's
    // own pages, for when a page's element changes.
    void writeExampleProjects()
    {
        if (!qEnvironmentVariableIsSet("KYVERN_WRITE_EXAMPLES")) QSKIP("KYVERN_WRITE_EXAMPLES not set");

        for (const ExampleSpec& spec : exampleSpecs()) {
            // The example's file path in the sources without an extension; .dat and .kvp are added
            // below.
            const QString source = QString(KYVERN_SOURCE_DIR) + "/examples/" + spec.name + "/" + spec.name;
            QTemporaryDir folder;
            const QString project = folder.filePath(spec.name + ".kvp");
            QVERIFY(QFile::copy(source + ".dat", folder.filePath(spec.name + ".dat")));

            QDomDocument document;
            QDomElement root = document.createElement("KyvernDesignerProject");
            root.setAttribute("Version", "1");
            root.setAttribute("LearningTask", spec.learningTask);
            document.appendChild(root);
            QDomElement dataSet = document.createElement("DataSet");
            root.appendChild(dataSet);
            // Adds a child element holding only the given text, and returns that child.
            const auto append = [&document](QDomElement& parent, const QString& tag, const QString& text) {
                QDomElement element = document.createElement(tag);
                element.appendChild(document.createTextNode(text));
                parent.appendChild(element);
                return element;
            };
            append(dataSet, "DataFileName", spec.name + ".dat");
            QDomElement variables = document.createElement("Variables");
            dataSet.appendChild(variables);
            append(variables, "VariablesNumber", QString::number(spec.variables.size()));
            for (int i = 0; i < spec.variables.size(); ++i) {
                QDomElement item = document.createElement("Item");
                // The Index attribute counts from 1.
                item.setAttribute("Index", i + 1);
                variables.appendChild(item);
                append(item, "Name", spec.variables.at(i).name);
                append(item, "Units", spec.variables.at(i).units);
                append(item, "Description", spec.variables.at(i).description);
                append(item, "Use", spec.variables.at(i).use);
            }
            // Written with an indent of one space, as a minimal project that only names the data
            // file and the variables.
            writeFile(project, document.toByteArray(1));

            MainWindow editor;
            // Opening the file through the editor fills every page from these names and uses.
            editor.setExistingProject(project);
            QVERIFY2(editor.getProject(), qPrintable(spec.name));
            // As when the user moves through the variables table: the network
            // page takes the names that the data set page now shows.
            editor.getProject()->getDataSetWidget()->setVariablesInformationInteraction();
            // Writes the project with every page's elements back into the temporary folder.
            editor.getProject()->writeKVP();

            // QFile::copy does not overwrite an existing file, so the old source file is removed
            // first.
            QFile::remove(source + ".kvp");
            QVERIFY(QFile::copy(project, source + ".kvp"));
        }
    }
};

QTEST_MAIN(TestExamples)
#include "test_examples.moc"
