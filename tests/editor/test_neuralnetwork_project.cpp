/*
 * Tests of the editor's neural network page, run against fixture data files. Each test builds a
 * MainWindow with a new project through Editor, drives the pages through widgets found by object
 * name, saves with writeKVP and often reopens the written file in a second MainWindow. Written
 * files are compared byte for byte with a second save or a stored fixture. Refusals are compared
 * through the output lines the window shows. savedProjectWith and roundTripFault hold the shared
 * save, edit and reopen paths, and State names the page settings that roundTripFault applies.
 * Every test starts from a seeded random generator so drawn networks repeat, and the signal test
 * is declared last because its signal stays pending.
 */
#include "DataSetWidget.h"
#include "MainWindow.h"
#include "NeuralNetworkWidget.h"
#include "OutputWidget.h"
#include "Project.h"
#include "RandomGenerator.h"
#include "TerminationSignals.h"

#include "test_neuralnetwork_support.h"
#include "MemoryLimit.h"

#include <QtTest>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include "TrainingStrategyWidget.h"
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

// Folder of the data and project fixtures. It ends in a slash, so file names join on directly, as
// in fixtures + "regression.dat".
const QString fixtures = QStringLiteral(KYVERN_TEST_DATA_DIR "/neuralnetwork/");

// The editor's main window with a new project, saved in a folder that holds a copy of one data file.
struct Editor
{
    // The project is named network, so its file is network.kvp in the given folder. The task goes
    // to setNewProject as a name string, and any task other than FunctionRegression is set up as
    // PatternRecognition.
    Editor(const Project::LearningTask& task, const QString& folder)
        : window(new MainWindow)
    {
        window->setNewProject("network", folder,
                              task == Project::FunctionRegression ? "FunctionRegression" : "PatternRecognition");
        // project and page point into the window and stay valid only while window lives.
        project = window->getProject();
        page = project->getNeuralNetworkWidget();
    }

    // Shown on the network page with the data file loaded, and saved once.
    void showSavedWithData(const QString& dataFile)
    {
        // The window is shown and the network page made current before any test sends focus and
        // key clicks to its spin boxes. The closing save gives each test a stored file to compare
        // against after a refused save.
        window->show();
        project->getDataSetWidget()->setDataFile(dataFile);
        window->getTabWidget()->setCurrentWidget(page);
        project->writeKVP();
    }

    // Owns the window. Ending an Editor's scope destroys it, which savedProjectWith and
    // roundTripFault use so the file is written and closed before it is read or reopened.
    std::unique_ptr<MainWindow> window;
    Project* project = nullptr;
    NeuralNetworkWidget* page = nullptr;
};

// A function regression project saved from regression.dat, with the first
// layer of the given size (0 keeps the default) and one element's text changed.
QString savedProjectWith(const QTemporaryDir& folder, int hiddenSize, const QString& element, const QString& text)
{
    // The data file is copied into the project folder, and setDataFile below is given only its
    // bare name.
    QFile::copy(fixtures + "regression.dat", folder.filePath("regression.dat"));
    const QString projectFile = folder.filePath("network.kvp");
    {
        // The editor lives only in this block, so the project file is complete before it is read
        // back and edited.
        Editor editor(Project::FunctionRegression, folder.path());
        editor.project->getDataSetWidget()->setDataFile("regression.dat");
        if (hiddenSize > 0) {
            // Column 1 of row 0 in the layers table holds the first layer's size spin box. For 300
            // the network becomes 3 300 1: 3×300+300 = 1200 plus 300+1 = 301, 1501 parameters.
            auto* hidden = qobject_cast<QSpinBox*>(editor.page->getMultilayerTableWidget()->cellWidget(0, 1));
            hidden->setValue(hiddenSize);
            editor.page->setPerceptronsNumberInteraction();
        }
        editor.project->writeKVP();
    }
    // With no element named, the file is returned as the save wrote it.
    if (element.isEmpty()) return projectFile;
    QDomDocument document;
    QFile file(projectFile);
    file.open(QIODevice::ReadOnly);
    document.setContent(&file);
    file.close();
    // Only the first element with that tag is changed, and its first child, the text, is replaced
    // by the given text.
    QDomElement changed = document.elementsByTagName(element).at(0).toElement();
    changed.replaceChild(document.createTextNode(text), changed.firstChild());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The document is written back with an indent of one space per level.
    file.write(document.toByteArray(1));
    file.close();
    return projectFile;
}

// A state the pages are brought to: the variables' uses, the number of
// layers (0 keeps the default) and the row of the initialization list.
struct State
{
    Project::LearningTask task;
    QString file;
    // One use per variable row in table order, such as Input, Target or Unused. An empty list
    // keeps the data set's own uses.
    QStringList uses;
    // Layer count to set on the page; 0 or less leaves the page's count.
    int layers;
    // Row to select in the training strategy's initialization list.
    int initialization;
    // When true, every line edit of the parameters table is cleared before the save. It defaults
    // to false, so five-value initializers leave the cells as drawn.
    bool emptiedCells = false;
};

// Brings a new project to the state through its pages, saves it, reads the
// file with a strict reader, reopens it and saves it again: what went wrong,
// or an empty text.
QString roundTripFault(const QTemporaryDir& folder, const State& state, QString* architecture, QString* written)
{
    // Without a data file nothing is copied, and the project is saved with no data set.
    if (!state.file.isEmpty()) QFile::copy(fixtures + state.file, folder.filePath(state.file));
    const QString projectFile = folder.filePath("network.kvp");
    QString first;
    {
        Editor editor(state.task, folder.path());
        if (!state.file.isEmpty()) editor.project->getDataSetWidget()->setDataFile(state.file);
        // Column 3 of the variables table holds each variable's use combo box. Rows past
        // uses.size() keep the use they had.
        auto* variables = editor.project->getDataSetWidget()->findChild<QTableWidget*>("variablesTableWidget");
        for (int row = 0; row < state.uses.size(); ++row)
            qobject_cast<QComboBox*>(variables->cellWidget(row, 3))->setCurrentText(state.uses.at(row));
        if (state.layers > 0) editor.page->findChild<QSpinBox*>("layersNumberSpinBox")->setValue(state.layers);
        // The row is set on every state, including row 0.
        editor.project->getTrainingStrategyWidget()->findChild<QListWidget*>("initTrainingListWidget")
            ->setCurrentRow(state.initialization);
        if (state.emptiedCells)
            for (QLineEdit* cell : editor.page->getParametersTableWidget()->findChildren<QLineEdit*>()) cell->clear();
        // The architecture is read before the save, so it reports what the pages drew rather than
        // what the file later gives back.
        if (architecture) *architecture = editor.page->findChild<QLineEdit*>("architectureLineEdit")->text();
        editor.project->writeKVP();
        // A save that leaves the project unsaved ends the check, with the window's output lines as
        // the reason.
        if (!editor.project->getSaved()) return "not saved: " + outputLines(*editor.window).join('\n');
        first = readText(projectFile);
    }
    if (written) *written = first;
    // The reader walks every token to the end. Any error in the file's XML stops it, and that
    // error is returned.
    QXmlStreamReader strict(first);
    while (!strict.atEnd()) strict.readNext();
    if (strict.hasError()) return "a strict reader refuses the file: " + strict.errorString();

    // A fresh window opens the file, so nothing of the first editor's state can stand in for what
    // was written.
    MainWindow reopened;
    reopened.setExistingProject(projectFile);
    if (!reopened.getProject()) return "not reopened: " + outputLines(reopened).join('\n');
    if (!reopened.getProject()->getSaved()) return "reopened unsaved";
    // Filtering on "rror" catches lines with Error as well as error.
    const QStringList errors = outputLines(reopened).filter("rror");
    if (!errors.isEmpty()) return "reopened with " + errors.join('\n');
    // The project is marked unsaved so writeKVP writes again. That second file must then match the
    // first byte for byte.
    reopened.getProject()->setSaved(false);
    reopened.getProject()->writeKVP();
    if (!reopened.getProject()->getSaved()) return "second save failed: " + outputLines(reopened).join('\n');
    if (readText(projectFile) != first) return "the second save wrote other bytes";
    return QString();
}

} // namespace

class TestNeuralNetworkProject : public QObject
{
    Q_OBJECT

    // The state round-trips, shows the architecture and writes the part.
    static void verifyRoundTrip(const State& state, const QString& architecture, const QString& writtenPart)
    {
        QTemporaryDir folder;
        QString shown;
        QString written;
        // An empty text means the whole round trip held. Only then are the shown architecture and
        // the written file compared with the row's values.
        const QString fault = roundTripFault(folder, state, &shown, &written);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(shown, architecture);
        QVERIFY2(written.contains(writtenPart), qPrintable(written));
    }

private slots:
    // Editor resources are set up once, before the first test.
    void initTestCase() { initEditorResources(); }
    // Each test starts from the same seed, so networks drawn for a data file repeat from run to
    // run.
    void init() { RandomGenerator::seed(); }

    void dataFileGivesTheDefaultNetwork_data()
    {
        QTest::addColumn<Project::LearningTask>("task");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("architecture");
        QTest::addColumn<QString>("activations");
        QTest::addColumn<unsigned>("parameters");
        // 3 3 1 gives 3×3+3 = 12 hidden and 3+1 = 4 output weights and biases, 16 in all. 2 2 1
        // gives 6+3 = 9, and 30 30 1 gives 930+31 = 961.
        QTest::newRow("function regression") << Project::FunctionRegression << "regression.dat"
                                             << "3 3 1" << "HyperbolicTangent Linear" << 16u;
        QTest::newRow("pattern recognition") << Project::PatternRecognition << "classes.dat"
                                             << "2 2 1" << "Logistic Logistic" << 9u;
        QTest::newRow("thirty inputs") << Project::FunctionRegression << "wide.dat"
                                       << "30 30 1" << "HyperbolicTangent Linear" << 961u;
    }
    void dataFileGivesTheDefaultNetwork()
    {
        QFETCH(Project::LearningTask, task);
        QFETCH(QString, file);
        QFETCH(QString, architecture);
        QFETCH(QString, activations);
        QFETCH(unsigned, parameters);

        QTemporaryDir folder;
        QVERIFY(QFile::copy(fixtures + file, folder.filePath(file)));
        Editor editor(task, folder.path());
        editor.project->getDataSetWidget()->setDataFile(file);

        NeuralNetworkWidget* page = editor.page;
        // The data set's input count is the reference for the page's inputs, names and scaling
        // rows.
        const unsigned inputs = editor.project->getDataSetWidget()->getInputVariablesNumber();
        QCOMPARE(page->getInputsNumber(), inputs);
        QCOMPARE(page->getOutputsNumber(), 1u);
        QCOMPARE(page->getInputsNames().size(), int(inputs));
        QCOMPARE(page->findChild<QLineEdit*>("architectureLineEdit")->text(), architecture);
        QCOMPARE(page->getLayersActivationFunction(), activations);
        QCOMPARE(page->getParametersNumber(), parameters);
        QCOMPARE(page->getScalingTableWidget()->rowCount(), int(inputs));
        const QVector<double> minimums = page->getInputsMinimums();
        const QVector<double> maximums = page->getInputsMaximums();
        // For each input the scaling minimum may not exceed the maximum; an input with one value
        // has them equal.
        for (unsigned i = 0; i < inputs; ++i) {
            QVERIFY(minimums[int(i)] <= maximums[int(i)]);
        }
        // A regression page has one unscaling row for its single output. A pattern recognition
        // page starts with no probabilistic method instead.
        if (task == Project::FunctionRegression) {
            QCOMPARE(page->getUnscalingTableWidget()->rowCount(), 1);
        } else {
            QCOMPARE(page->getProbabilisticMethod(), QString("NoProbabilistic"));
        }

        // The page the data set left passes its own checks.
        page->checkScalingTable("Perform training");
        // Each check is given the name of the action it guards, here Perform training.
        page->checkArchitecture("Perform training");
        page->checkParametersTable("Perform training");
    }

    // 40 variables: a default network of 1,600 parameters, held as a draw and
    // spelt into the file as it is written. The bytes are those of the file
    // the editor wrote when the values went through the document whole.
    void heldDrawIsSavedAsBefore()
    {
        QTemporaryDir folder;
        QVERIFY(QFile::copy(fixtures + "held.dat", folder.filePath("held.dat")));
        Editor editor(Project::FunctionRegression, folder.path());
        // The seed is set after the editor is built and before the data file is read, so the draw
        // for held.dat is the one stored in held.kvp.
        RandomGenerator::seed(1);
        editor.project->getDataSetWidget()->setDataFile("held.dat");
        // 39 inputs, 39 hidden and one output: 39×39+39 = 1560 plus 39+1 = 40, 1600 parameters.
        QCOMPARE(editor.page->getParametersNumber(), 1600u);
        editor.project->writeKVP();
        QVERIFY2(editor.project->getSaved(), qPrintable(outputLines(*editor.window).join('\n')));
        // The file must equal the fixture byte for byte, so any change in how held values are
        // spelt shows here.
        QCOMPARE(readFile(folder.filePath("network.kvp")), readFile(fixtures + "held.kvp"));
    }

    // A file whose network is taken and whose training strategy is refused:
    // the network goes back to the values drawn for it, which the copy kept
    // of the pages left undrawn until then.
    void failedReadGivesBackAHeldDraw()
    {
        QTemporaryDir folder;
        QVERIFY(QFile::copy(fixtures + "held.dat", folder.filePath("held.dat")));
        Editor editor(Project::FunctionRegression, folder.path());
        editor.project->getDataSetWidget()->setDataFile("held.dat");
        editor.project->writeKVP();
        QVERIFY(editor.project->getSaved());
        // The page's network is captured after the save and before the file is edited.
        const QString shown = editor.page->multilayerToXML().toString();

        QString changed = readText(folder.filePath("network.kvp"));
        // The first parameter, up to its trailing blank, becomes 0.5, so a network taken from the
        // file would differ from the one shown.
        changed.replace(QRegularExpression("<Parameters>[^ ]+ "), "<Parameters>0.5 ");
        // The whole training strategy becomes a bare Main element, which readKVP refuses with a
        // logic_error after it has taken the network.
        changed.replace(QRegularExpression("<TrainingStrategy>.*</TrainingStrategy>",
                                           QRegularExpression::DotMatchesEverythingOption),
                        "<TrainingStrategy><Main Type=\"QUASI_NEWTON_METHOD\"/></TrainingStrategy>");
        QFile file(folder.filePath("network.kvp"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(changed.toUtf8());
        file.close();

        QVERIFY_EXCEPTION_THROWN(editor.project->readKVP(), std::logic_error);
        // After the throw the page must give back exactly the XML it showed before the read.
        QCOMPARE(editor.page->multilayerToXML().toString(), shown);
    }

    void projectFileRoundTrip_data()
    {
        QTest::addColumn<Project::LearningTask>("task");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("hiddenSize");
        // Regression uses 3 inputs and classes 2, so these rows expect 3 5 1 and 2 4 1.
        QTest::newRow("function regression") << Project::FunctionRegression << "regression.dat" << 5;
        QTest::newRow("pattern recognition") << Project::PatternRecognition << "classes.dat" << 4;
        // 3 300 1: 1501 parameters, held as text rather than shown.
        QTest::newRow("large network") << Project::FunctionRegression << "regression.dat" << 300;
    }
    void projectFileRoundTrip()
    {
        QFETCH(Project::LearningTask, task);
        QFETCH(QString, file);
        QFETCH(int, hiddenSize);

        QTemporaryDir folder;
        QVERIFY(QFile::copy(fixtures + file, folder.filePath(file)));
        const QString projectFile = folder.filePath("network.kvp");
        QString written;
        {
            Editor editor(task, folder.path());
            editor.project->getDataSetWidget()->setDataFile(file);
            NeuralNetworkWidget* page = editor.page;

            // A network of the user's own: sizes, methods, one parameter typed in.
            auto* hidden = qobject_cast<QSpinBox*>(page->getMultilayerTableWidget()->cellWidget(0, 1));
            // The old size is selected, the new one typed, and Enter confirms it.
            hidden->selectAll();
            QTest::keyClicks(hidden, QString::number(hiddenSize));
            QTest::keyClick(hidden, Qt::Key_Enter);
            // The scaling method change must appear in the written file as MeanStandardDeviation.
            page->findChild<QComboBox*>("scalingMethodComboBox")->setCurrentText("MeanStandardDeviation");
            // A value is typed only where cell (0, 1) holds a line edit; otherwise nothing is
            // typed.
            if (auto* cell = qobject_cast<QLineEdit*>(page->getParametersTableWidget()->cellWidget(0, 1))) {
                cell->setText("1.5e-3");
            }
            editor.project->writeKVP();
            QVERIFY(editor.project->getSaved());
            // The text is read while the editor still lives, and then the editor is destroyed at
            // the brace.
            written = readText(projectFile);
        }
        QVERIFY(written.contains("<ScalingMethod>MeanStandardDeviation</ScalingMethod>"));
        QVERIFY(written.contains(QString("<Architecture>%1 %2 1</Architecture>")
                                     .arg(task == Project::FunctionRegression ? 3 : 2).arg(hiddenSize)));

        // Open the saved file in a fresh editor and save it again.
        MainWindow reopened;
        reopened.setExistingProject(projectFile);
        QVERIFY(reopened.getProject());
        QVERIFY(reopened.getProject()->getSaved());
        // The reopened, saved project is saved again, and the file must keep the same bytes.
        reopened.getProject()->writeKVP();
        QCOMPARE(readText(projectFile), written);

        NeuralNetworkWidget* page = reopened.getProject()->getNeuralNetworkWidget();
        // Two rows: the hidden layer and the output layer.
        QCOMPARE(page->getMultilayerTableWidget()->rowCount(), 2);
        // At 300 the first cell of the parameters table holds a label instead of editable values,
        // and the count stays 1501.
        if (hiddenSize == 300) {
            QVERIFY(qobject_cast<QLabel*>(page->getParametersTableWidget()->cellWidget(0, 0)));
            QCOMPARE(page->getParametersNumber(), 1501u);
        }
    }

    // Every state the pages reach on purpose saves into a file that reopens as
    // it was: a second save writes the same bytes, and a strict reader takes it.
    void wholeProjectRoundTrip_data()
    {
        QTest::addColumn<Project::LearningTask>("task");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("uses");
        QTest::addColumn<int>("layers");           // 0 keeps the default
        QTest::addColumn<int>("initialization");   // row of the initialization list
        QTest::addColumn<QString>("architecture");
        // Without a data file there is no architecture to show, so the expected text is empty.
        QTest::newRow("no data file") << Project::PatternRecognition << QString() << QStringList() << 0 << 1 << QString();
        QTest::newRow("no data file, evolutionary") << Project::PatternRecognition << QString() << QStringList() << 0
                                                    << 2 << QString();
        QTest::newRow("function regression") << Project::FunctionRegression << "regression.dat" << QStringList() << 0
                                             << 0 << "3 3 1";
        QTest::newRow("pattern recognition, evolutionary") << Project::PatternRecognition << "classes.dat"
                                                           << QStringList() << 0 << 2 << "2 2 1";
        // All four variables of regression.dat as inputs and none as target give 4 4 0.
        QTest::newRow("zero targets") << Project::FunctionRegression << "regression.dat"
                                      << QStringList{"Input", "Input", "Input", "Input"} << 0 << 1 << "4 4 0";
        QTest::newRow("zero targets, evolutionary") << Project::PatternRecognition << "classes.dat"
                                                    << QStringList{"Input", "Input", "Input"} << 0 << 2 << "3 3 0";
        // No inputs and the last variable as target give 0 2 1.
        QTest::newRow("zero inputs") << Project::FunctionRegression << "regression.dat"
                                     << QStringList{"Unused", "Unused", "Unused", "Target"} << 0 << 0 << "0 2 1";
        QTest::newRow("all unused") << Project::FunctionRegression << "regression.dat"
                                    << QStringList{"Unused", "Unused", "Unused", "Unused"} << 0 << 2 << "0 2 0";
        QTest::newRow("all unused, pattern recognition") << Project::PatternRecognition << "classes.dat"
                                                         << QStringList{"Unused", "Unused", "Unused"} << 0 << 0 << "0 2 0";
        // One layer and no target: a network without parameters.
        QTest::newRow("no data file, one layer") << Project::FunctionRegression << QString() << QStringList() << 1 << 0
                                                 << "0 0";
        QTest::newRow("no data file, one layer, evolutionary") << Project::PatternRecognition << QString()
                                                               << QStringList() << 1 << 2 << "0 0";
        QTest::newRow("zero targets, one layer") << Project::FunctionRegression << "regression.dat"
                                                 << QStringList{"Input", "Input", "Input", "Input"} << 1 << 1 << "4 0";
        QTest::newRow("zero targets, one layer, evolutionary")
            << Project::PatternRecognition << "classes.dat" << QStringList{"Input", "Input", "Input"} << 1 << 2 << "3 0";
    }
    void wholeProjectRoundTrip()
    {
        QFETCH(Project::LearningTask, task);
        QFETCH(QString, file);
        QFETCH(QStringList, uses);
        QFETCH(int, layers);
        QFETCH(int, initialization);
        QFETCH(QString, architecture);

        // The five-value initializer leaves emptiedCells false.
        verifyRoundTrip({task, file, uses, layers, initialization}, architecture,
                        "<Architecture>" + architecture + "</Architecture>");
    }

    // Emptied parameter cells are saved as they stand and come back empty,
    // one cell (an empty text) as well as several.
    void emptiedParameterCellsRoundTrip_data()
    {
        QTest::addColumn<Project::LearningTask>("task");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("uses");
        QTest::addColumn<QString>("architecture");
        QTest::addColumn<QString>("parameters");
        // 0 inputs and one output keep only the output's bias. Its emptied cell is written as an
        // empty text. For 1 1, two empty pieces are joined by one blank.
        QTest::newRow("one parameter") << Project::FunctionRegression << "regression.dat"
                                       << QStringList{"Unused", "Unused", "Unused", "Target"} << "0 1"
                                       << "<Parameters></Parameters>";
        QTest::newRow("one parameter, pattern recognition") << Project::PatternRecognition << "classes.dat"
                                                            << QStringList{"Unused", "Unused", "Target"} << "0 1"
                                                            << "<Parameters></Parameters>";
        QTest::newRow("two parameters") << Project::FunctionRegression << "regression.dat"
                                        << QStringList{"Input", "Unused", "Unused", "Target"} << "1 1"
                                        << "<Parameters> </Parameters>";
    }
    void emptiedParameterCellsRoundTrip()
    {
        QFETCH(Project::LearningTask, task);
        QFETCH(QString, file);
        QFETCH(QStringList, uses);
        QFETCH(QString, architecture);
        QFETCH(QString, parameters);

        // One layer and initialization row 0. The uses set the inputs and the single target.
        State state{task, file, uses, 1, 0};
        state.emptiedCells = true;
        verifyRoundTrip(state, architecture, parameters);
    }

    // Every small state the pages reach: each learning task, with and without
    // a data file, each mix of variable uses, one or two layers and each
    // initialization.
    void reachableStatesRoundTrip()
    {
        // Each list sets the uses of regression.dat's four variables, and the empty list keeps its
        // defaults.
        const QVector<QStringList> regressionUses{{},
                                                  {"Input", "Input", "Input", "Input"},
                                                  {"Unused", "Unused", "Unused", "Target"},
                                                  {"Unused", "Unused", "Unused", "Unused"},
                                                  {"Input", "Target", "Target", "Target"}};
        // The same mixes for the three variables of classes.dat.
        const QVector<QStringList> classesUses{{},
                                               {"Input", "Input", "Input"},
                                               {"Unused", "Unused", "Target"},
                                               {"Unused", "Unused", "Unused"},
                                               {"Input", "Target", "Target"}};
        QVector<State> states;
        // Per task, one case without a data file plus one per use list gives 6 data sets. Each
        // runs with 1 or 2 layers and 3 initialization rows: 36 states per task, 72 in all.
        for (const Project::LearningTask task : {Project::FunctionRegression, Project::PatternRecognition}) {
            const QString file = task == Project::FunctionRegression ? "regression.dat" : "classes.dat";
            QVector<QPair<QString, QStringList>> dataSets{{QString(), QStringList()}};
            for (const QStringList& uses : task == Project::FunctionRegression ? regressionUses : classesUses)
                dataSets.append({file, uses});
            for (const auto& dataSet : dataSets)
                for (int layers = 1; layers <= 2; ++layers)
                    for (int initialization = 0; initialization <= 2; ++initialization)
                        states.append({task, dataSet.first, dataSet.second, layers, initialization});
        }
        for (const State& state : states) {
            // Each state gets its own folder, so no state's files reach the next.
            QTemporaryDir folder;
            const QString fault = roundTripFault(folder, state, nullptr, nullptr);
            // The message names the task, file, uses, layers and initialization of the failing
            // state before the returned text.
            QVERIFY2(fault.isEmpty(), qPrintable(QString("%1, %2, uses %3, %4 layers, initialization %5: %6")
                                                     .arg(state.task == Project::FunctionRegression ? "regression"
                                                                                                    : "classes")
                                                     .arg(state.file.isEmpty() ? "no data file" : state.file)
                                                     .arg(state.uses.join(' '))
                                                     .arg(state.layers)
                                                     .arg(state.initialization)
                                                     .arg(fault)));
        }
    }

    // "2,5" in a layer's size, "2.5" under a German locale, or "0", is no size:
    // it stays in view, no network of 25 perceptrons is drawn, and the save refuses it.
    void layerSizesRefuseSeparators_data()
    {
        QTest::addColumn<QString>("locale");
        // A row of -1 selects the number-of-layers spin box instead of a layer's size.
        QTest::addColumn<int>("row");          // -1: the number of layers
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        // %1 is replaced by the typed text, which the refusal quotes as it was typed.
        const QString hidden = "Neural network error: Perceptrons number of Hidden layer 1 holds \"%1\". Please, type a whole number.";
        QTest::newRow("comma, C") << "C" << 0 << "2,5" << hidden.arg("2,5");
        QTest::newRow("point, German") << "de_DE" << 0 << "2.5" << hidden.arg("2.5");
        QTest::newRow("layers, comma") << "C" << -1 << "2,5"
            << "Neural network error: Number of layers holds \"2,5\". Please, type a whole number.";
        QTest::newRow("layers, point, German") << "de_DE" << -1 << "2.5"
            << "Neural network error: Number of layers holds \"2.5\". Please, type a whole number.";
        // A whole number below the range is refused for its range.
        QTest::newRow("hidden size zero") << "C" << 0 << "0"
            << "Neural network error: Perceptrons number of Hidden layer 1 holds \"0\", which is outside the range 1 to 1000000.";
        QTest::newRow("layers zero") << "C" << -1 << "0"
            << "Neural network error: Number of layers holds \"0\", which is outside the range 1 to 99.";
    }
    void layerSizesRefuseSeparators()
    {
        QFETCH(QString, locale);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QTemporaryDir folder;
        QVERIFY(QFile::copy(fixtures + "regression.dat", folder.filePath("regression.dat")));
        // The default locale is set before the editor is built, so its spin boxes take that
        // locale. Under de_DE, 2.5 is the case that could be read as 25.
        QLocale::setDefault(QLocale(locale));
        Editor editor(Project::FunctionRegression, folder.path());
        editor.showSavedWithData("regression.dat");
        const QByteArray stored = readFile(folder.filePath("network.kvp"));

        QSpinBox* spinBox = row < 0 ? editor.page->findChild<QSpinBox*>("layersNumberSpinBox")
                                    : qobject_cast<QSpinBox*>(editor.page->getMultilayerTableWidget()->cellWidget(row, 1));
        spinBox->setFocus();
        spinBox->selectAll();
        QTest::keyClicks(spinBox, typed);
        QTest::keyClick(spinBox, Qt::Key_Enter);
        // The default goes back to C right after typing, so the rest of this test and later tests
        // run under C.
        QLocale::setDefault(QLocale::c());

        // The typed text stays in the box while the network keeps 3 3 1 and its 16 parameters.
        QCOMPARE(spinBox->text(), typed);
        QCOMPARE(editor.page->findChild<QLineEdit*>("architectureLineEdit")->text(), QString("3 3 1"));
        QCOMPARE(editor.page->getParametersNumber(), 16u);
        QVERIFY(!editor.project->getSaved());
        // Only lines added after this count are compared, so earlier output does not matter.
        const int linesBefore = outputLines(*editor.window).size();
        // The save throws exactly the refusal and shows it as its one new line, and the file keeps
        // the bytes of the earlier save.
        QCOMPARE(thrownBy([&editor] { editor.project->writeKVP(); }), refusal);
        QCOMPARE(outputLines(*editor.window).mid(linesBefore), QStringList{refusal});
        QVERIFY(!editor.project->getSaved());
        QCOMPARE(readFile(folder.filePath("network.kvp")), stored);
    }

    // A size typed and saved without Enter is an edit, and the file gets it.
    void layerSizeTypedWithoutEnterIsSaved()
    {
        QTemporaryDir folder;
        QVERIFY(QFile::copy(fixtures + "regression.dat", folder.filePath("regression.dat")));
        Editor editor(Project::FunctionRegression, folder.path());
        editor.showSavedWithData("regression.dat");
        QVERIFY(editor.project->getSaved());

        auto* hidden = qobject_cast<QSpinBox*>(editor.page->getMultilayerTableWidget()->cellWidget(0, 1));
        hidden->setFocus();
        hidden->selectAll();
        // Typing 5 without Enter already marks the project unsaved.
        QTest::keyClicks(hidden, "5");
        QVERIFY(!editor.project->getSaved());
        editor.project->writeKVP();
        QVERIFY(editor.project->getSaved());
        QVERIFY(readText(folder.filePath("network.kvp")).contains("<Architecture>3 5 1</Architecture>"));
        // 3 5 1 gives 3×5+5 = 20 plus 5+1 = 6, 26 parameters.
        QCOMPARE(editor.page->getParametersNumber(), 26u);
    }

    // The memory runs out while the save applies a size typed without Enter
    // (5,000,001 parameters): the values themselves take almost none, so a
    // long description is what fills it as the document is laid out. The
    // save is refused, the page shows the network and the typed size it
    // showed, and the next save writes a file that opens.
    void outOfMemoryLeavesTheNetworkAsShown()
    {
        QTemporaryDir folder;
        QVERIFY(QFile::copy(fixtures + "regression.dat", folder.filePath("regression.dat")));
        Editor editor(Project::FunctionRegression, folder.path());
        editor.showSavedWithData("regression.dat");
        const QByteArray stored = readFile(folder.filePath("network.kvp"));
        const QString shown = editor.page->multilayerToXML().toString();
        // A 30,000,000-character description is set before any limit applies.
        editor.project->setDescription(QString(30000000, QLatin1Char('d')));

        auto* hidden = qobject_cast<QSpinBox*>(editor.page->getMultilayerTableWidget()->cellWidget(0, 1));
        hidden->setFocus();
        hidden->selectAll();
        // 1000000 is typed without Enter: 3×1,000,000+1,000,000 = 4,000,000 plus 1,000,001,
        // 5,000,001 parameters once applied.
        QTest::keyClicks(hidden, "1000000");
        const int linesBefore = outputLines(*editor.window).size();
        {
            // The limit, 40 << 20 bytes or 40 MiB, lives only inside these braces, so the checks
            // and the later save run without it.
            MemoryLimit limit(40u << 20);
            editor.project->writeKVP();
        }
        QVERIFY(!editor.project->getSaved());
        QCOMPARE(readFile(folder.filePath("network.kvp")), stored);
        // The single new line names the file and the lack of memory.
        QCOMPARE(outputLines(*editor.window).mid(linesBefore),
                 QStringList{"Error: Cannot write project file " + folder.filePath("network.kvp")
                             + " to disc. Not enough memory to write it."});
        QCOMPARE(editor.page->findChild<QLineEdit*>("architectureLineEdit")->text(), QString("3 3 1"));
        QCOMPARE(editor.page->getParametersNumber(), 16u);
        QCOMPARE(editor.page->multilayerToXML().toString(), shown);
        // The typed size stays in view as text even though the network still shows 3 3 1.
        QCOMPARE(hidden->text(), QString("1000000"));

        // With the description emptied and 5 typed over 1000000, the same path of a size typed
        // without Enter saves 3 5 1.
        editor.project->setDescription(QString());
        hidden->selectAll();
        QTest::keyClicks(hidden, "5");
        editor.project->writeKVP();
        QVERIFY(editor.project->getSaved());
        const QString saved = editor.page->multilayerToXML().toString();
        QVERIFY(saved.contains("<Architecture>3 5 1</Architecture>"));
        MainWindow reopened;
        reopened.setExistingProject(folder.filePath("network.kvp"));
        QVERIFY2(reopened.getProject(), qPrintable(outputLines(reopened).join('\n')));
        // The reopened page must show the same network XML the first page held after its save.
        QCOMPARE(reopened.getProject()->getNeuralNetworkWidget()->multilayerToXML().toString(), saved);
    }

    // A network too large for the parameters table holds its values undrawn
    // until a save writes them: Enter on a size of 5,000,001 parameters takes
    // no memory for them, and the save spells them straight into the file in
    // a few megabytes. The file gives back the values the page holds.
    void enterHoldsALargeNetworksValuesUntilTheSave()
    {
        QTemporaryDir folder;
        QVERIFY(QFile::copy(fixtures + "regression.dat", folder.filePath("regression.dat")));
        Editor editor(Project::FunctionRegression, folder.path());
        editor.showSavedWithData("regression.dat");

        auto* hidden = qobject_cast<QSpinBox*>(editor.page->getMultilayerTableWidget()->cellWidget(0, 1));
        hidden->setFocus();
        hidden->selectAll();
        QTest::keyClicks(hidden, "1000000");
        const int linesBefore = outputLines(*editor.window).size();
        {
            MemoryLimit limit(40u << 20);
            // Enter applies the 5,000,001-parameter size under a 40 MiB limit, with no output line
            // allowed.
            QTest::keyClick(hidden, Qt::Key_Enter);
        }
        QCOMPARE(outputLines(*editor.window).mid(linesBefore), QStringList());
        QCOMPARE(editor.page->findChild<QLineEdit*>("architectureLineEdit")->text(), QString("3 1000000 1"));
        QCOMPARE(editor.page->getParametersNumber(), 5000001u);
        QVERIFY(!editor.project->getSaved());

        {
            // The save runs under 8 << 20 bytes, 8 MiB, so the values must be spelt into the file
            // piece by piece.
            MemoryLimit limit(8u << 20);
            editor.project->writeKVP();
        }
        QCOMPARE(outputLines(*editor.window).mid(linesBefore), QStringList());
        QVERIFY(editor.project->getSaved());
        const QDomDocument written = editor.page->multilayerToXML();
        // 5,000,001 values separated by single blanks give 5,000,000 blanks.
        QCOMPARE(written.documentElement().firstChildElement("Parameters").text().count(' '), 5000000);
        const QString saved = written.toString();
        MainWindow reopened;
        reopened.setExistingProject(folder.filePath("network.kvp"));
        QVERIFY2(reopened.getProject(), qPrintable(outputLines(reopened).join('\n')));
        // The reopened page's network XML must equal the one the page held after saving.
        QCOMPARE(reopened.getProject()->getNeuralNetworkWidget()->multilayerToXML().toString(), saved);
    }

    // A wide data file and a change of a variable's use draw default networks
    // of about 10^6 parameters: their values are held undrawn, so the change
    // goes through where drawing them would need more memory than there is.
    void useChangeOfAWideFileTakesNoMemoryForItsValues()
    {
        QTemporaryDir folder;
        QByteArray data;
        // Three rows of 999 digits, each (row × 7 + variable) mod 10, separated by blanks, with a
        // newline after variable 998. For example, row 1, variable 0 is 7.
        for (int row = 0; row < 3; ++row) {
            for (int variable = 0; variable < 999; ++variable)
                data += QByteArray::number((row * 7 + variable) % 10) + (variable < 998 ? " " : "\n");
        }
        QFile file(folder.filePath("wide.dat"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
        file.close();
        Editor editor(Project::FunctionRegression, folder.path());
        DataSetWidget* dataSet = editor.project->getDataSetWidget();
        dataSet->setDataFile("wide.dat");
        // 998 inputs, 998 hidden, one output.
        QCOMPARE(editor.page->getParametersNumber(), 999u * 999u);
        auto* variables = dataSet->findChild<QTableWidget*>("variablesTableWidget");
        auto* use = qobject_cast<QComboBox*>(variables->cellWidget(0, 3));
        QCOMPARE(use->currentText(), QString("Input"));
        const int linesBefore = outputLines(*editor.window).size();
        {
            // The use change runs under an 8 MiB limit and must add no output line.
            MemoryLimit limit(8u << 20);
            use->setCurrentText("Unused");
        }
        QCOMPARE(outputLines(*editor.window).mid(linesBefore), QStringList());
        QCOMPARE(use->currentText(), QString("Unused"));
        // Marking the first variable unused leaves 998 − 1 = 997 inputs.
        QCOMPARE(dataSet->getInputVariablesNumber(), 997u);
        QCOMPARE(dataSet->getUnusedVariablesNumber(), 1u);
        QVERIFY(editor.page->findChild<QLineEdit*>("architectureLineEdit")->text().startsWith("997 "));
        // 997 inputs and 997 hidden: 997×997+997 = 997×998, plus 997+1 = 998, which is 998×998 =
        // 996,004.
        QCOMPARE(editor.page->getParametersNumber(), 998u * 998u);
    }

    // A name typed into the cell that is current already is an edit like any other.
    void renamingTheCurrentCellMarksTheProjectUnsaved_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("inputs") << "inputsTableWidget";
        QTest::newRow("outputs") << "outputsTableWidget";
        QTest::newRow("data set variables") << "variablesTableWidget";
    }
    void renamingTheCurrentCellMarksTheProjectUnsaved()
    {
        QFETCH(QString, table);
        QTemporaryDir folder;
        QVERIFY(QFile::copy(fixtures + "regression.dat", folder.filePath("regression.dat")));
        Editor editor(Project::FunctionRegression, folder.path());
        editor.window->show();
        editor.project->getDataSetWidget()->setDataFile("regression.dat");
        auto* cells = editor.window->findChild<QTableWidget*>(table);
        QVERIFY(cells);
        // The loop climbs from the table through its parents and makes current any that is a page
        // of the main tab widget, so the table is on view for the clicks.
        for (QWidget* page = cells; page; page = page->parentWidget()) {
            const int index = editor.window->getTabWidget()->indexOf(page);
            if (index >= 0) editor.window->getTabWidget()->setCurrentIndex(index);
        }
        // The cell is made current before the save, so the rename below types into the cell that
        // is current already.
        cells->setCurrentCell(0, 0);
        editor.project->writeKVP();
        QVERIFY(editor.project->getSaved());

        const QRect cell = cells->visualItemRect(cells->item(0, 0));
        // The window must be exposed before mouse clicks reach the viewport; Waits::hangBound caps
        // the wait.
        QVERIFY(QTest::qWaitForWindowExposed(editor.window.get(), Waits::hangBound));
        // A click then a double click on the cell's centre opens the view's line edit over it.
        QTest::mouseClick(cells->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(cells->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        auto* editorWidget = cells->viewport()->findChild<QLineEdit*>();
        QVERIFY(editorWidget);
        // Ctrl+A selects the old name, so the typed text replaces it.
        QTest::keyClick(editorWidget, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editorWidget, "renamed");
        QTest::keyClick(editorWidget, Qt::Key_Enter);

        // The view commits what the editor holds once the key is handled.
        WAIT_UNTIL(cells->item(0, 0)->text() == "renamed", "the edited name in its cell");
        // The committed rename must mark the project unsaved, and the next save must write it as
        // the first name.
        QVERIFY(!editor.project->getSaved());
        editor.project->writeKVP();
        QVERIFY(readText(folder.filePath("network.kvp")).contains("<Name>renamed</Name>"));
    }

    // A saved project file with one element changed. What the save would write
    // back as it is read opens; a cell that is no number, or counts that
    // disagree, refuse the file with one line, whatever the network's size.
    void projectFileValues_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("activations");
        QTest::addColumn<QString>("refusal");   // the reader's line; empty when the file opens
        // Each refusal starts with Error, the reading function's signature and a line break, and
        // then the reason.
        const QString parameters = "Error: void NeuralNetworkWidget::parametersFromXML(const QDomDocument&)\n";
        const QString scaling = "Error: void NeuralNetworkWidget::scalingFromXML(const QDomDocument&)\n";
        const QString unscaling = "Error: void NeuralNetworkWidget::unscalingFromXML(const QDomDocument&)\n";
        // Rows with an empty refusal must open. Their activations are what the page shows after
        // reading: a surplus third name is dropped.
        QTest::newRow("surplus activation name") << "LayersActivationFunction" << "Logistic Linear Logistic"
                                                 << "Logistic Linear" << QString();
        QTest::newRow("trailing blank") << "LayersActivationFunction" << "HyperbolicTangent Linear "
                                        << "HyperbolicTangent Linear" << QString();
        // Two blanks after 0.5 make an empty second piece among 16 pieces, and the file still
        // opens.
        QTest::newRow("empty parameter cell") << "Parameters" << "0.5  0 0 0 0 0 0 0 0 0 0 0 0 0 0"
                                              << "HyperbolicTangent Linear" << QString();
        QTest::newRow("empty minimum") << "Minimum" << "" << "HyperbolicTangent Linear" << QString();
        // The pieces are counted from 1, so the second piece, 1e, is parameter 2.
        QTest::newRow("half-typed parameter") << "Parameters" << "0.5 1e 0 0 0 0 0 0 0 0 0 0 0 0 0 0"
            << QString() << parameters + "Value \"1e\" in parameter 2 is not a number.";
        QTest::newRow("parameter with a comma") << "Parameters" << "0.5 1,5 0 0 0 0 0 0 0 0 0 0 0 0 0 0"
            << QString() << parameters + "Value \"1,5\" in parameter 2 is not a number.";
        // 0.5, fourteen zeros and 1e999 make 16 pieces, so the overflow is parameter 16.
        QTest::newRow("overflowing parameter") << "Parameters" << "0.5 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1e999"
            << QString() << parameters + "Value \"1e999\" in parameter 16 is not a number.";
        QTest::newRow("underflowing parameter") << "Parameters" << "0.5 0 0 0 0 0 0 0 0 0 0 0 0 0 0 -1e-400"
            << QString() << parameters + "Value \"-1e-400\" in parameter 16 is out of range: too close to 0 for a real number.";
        QTest::newRow("lone minus as minimum") << "Minimum" << "-" << QString()
            << scaling + "Value \"-\" in scaling table, row 1, column Minimum is not a number.";
        QTest::newRow("nan maximum") << "Maximum" << "nan" << QString()
            << scaling + "Value \"nan\" in scaling table, row 1, column Maximum is not a number.";
        QTest::newRow("comma in a deviation") << "StandardDeviation" << "0,5" << QString()
            << scaling + "Value \"0,5\" in scaling table, row 1, column Standard deviation is not a number.";
        // The text here is ignored: projectFileValues writes abc into the unscaling layer's Mean
        // itself.
        QTest::newRow("word in the unscaling mean") << "UnscalingLayer" << QString() << QString()
            << unscaling + "Value \"abc\" in unscaling table, row 1, column Mean is not a number.";
        const QString inputs = "Error: void NeuralNetworkWidget::inputsFromXML(const QDomDocument&)\n";
        const QString multilayer = "Error: void NeuralNetworkWidget::multilayerFromXML(const QDomDocument&)\n";
        // regression.dat has 3 inputs and 1 output. So 2 inputs is short, 4 scaling neurons is
        // beyond, and 3 3 2 asks for 2 outputs where the data has 1.
        QTest::newRow("inputs number short") << "InputsNumber" << "2" << QString()
            << inputs + "Number of inputs (2) is less than that of the data set (3).";
        QTest::newRow("surplus input item") << "Inputs" << QString() << QString()
            << inputs + "Number of tags 'Item' (4) is greater than value '3' of tag 'InputsNumber'.";
        QTest::newRow("scaling neurons beyond") << "ScalingNeuronsNumber" << "4" << QString()
            << scaling + "Number of scaling neurons (4) is greater than that of the data set (3).";
        QTest::newRow("outputs beyond the architecture") << "Architecture" << "3 3 2" << QString()
            << multilayer + "Number of outputs of the architecture (2) is greater than that of the data set (1).";
        QTest::newRow("inputs short of the architecture") << "Architecture" << "2 3 1" << QString()
            << multilayer + "Number of inputs of the architecture (2) is less than that of the data set (3).";
    }
    void projectFileValues()
    {
        QFETCH(QString, element);
        QFETCH(QString, text);
        QFETCH(QString, activations);
        QFETCH(QString, refusal);

        QTemporaryDir folder;
        QString projectFile;
        // These two changes are made on the file's text instead of one element. Inputs gets a
        // fourth Item before </Inputs>, and the unscaling layer's first Mean is rewritten.
        if (element == "UnscalingLayer" || element == "Inputs") {
            projectFile = savedProjectWith(folder, 0, QString(), QString());
            QString content = readText(projectFile);
            if (element == "Inputs") {
                content.replace("</Inputs>", "<Item Index=\"4\"><Name>x</Name><Units/><Description/></Item></Inputs>");
            } else {
                const int unscaling = content.indexOf("<UnscalingLayer>");
                const int mean = content.indexOf("<Mean>", unscaling);
                // The span from <Mean> up to </Mean> becomes <Mean>abc, so the element reads
                // <Mean>abc</Mean>.
                content.replace(mean, content.indexOf("</Mean>", mean) - mean, "<Mean>abc");
            }
            // The QFile closes at the end of this block, before the bytes are read back below.
            QFile file(projectFile);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content.toUtf8());
        } else {
            projectFile = savedProjectWith(folder, 0, element, text);
        }
        const QByteArray stored = readFile(projectFile);

        MainWindow window;
        window.setExistingProject(projectFile);
        Project* project = window.getProject();
        // A refused file gives no project and exactly one Error line equal to the refusal, and
        // opening it leaves its bytes unchanged.
        if (!refusal.isEmpty()) {
            QVERIFY(!project);
            QCOMPARE(outputLines(window).filter("Error"), QStringList{refusal});
            QCOMPARE(readFile(projectFile), stored);
            return;
        }
        QVERIFY(project);
        QVERIFY(project->getSaved());
        QCOMPARE(project->getNeuralNetworkWidget()->getLayersActivationFunction(), activations);
        // Marking the opened project unsaved forces a real save, which must add no Error line.
        project->setSaved(false);
        project->writeKVP();
        QVERIFY(project->getSaved());
        QCOMPARE(outputLines(window).filter("Error"), QStringList());
    }

    // A network of 1000 parameters or more keeps them as text, not in cells:
    // each stored piece is checked when the file is opened, and one that is no
    // finite number written with a point refuses the file, naming the parameter.
    void largeNetworkParametersAreChecked_data()
    {
        QTest::addColumn<int>("index");     // of the changed piece, from 0
        QTest::addColumn<QString>("piece");
        QTest::newRow("nan") << 2 << "nan";
        QTest::newRow("comma") << 0 << "1,5";
        // Index 1500 is the last of the 1501 pieces, reported as parameter 1501.
        QTest::newRow("half-typed exponent") << 1500 << "1e";
        QTest::newRow("overflow") << 700 << "1e999";
        QTest::newRow("empty") << 10 << "";
    }
    void largeNetworkParametersAreChecked()
    {
        QFETCH(int, index);
        QFETCH(QString, piece);
        QTemporaryDir folder;
        // 3 300 1: 1501 parameters.
        const QString projectFile = savedProjectWith(folder, 300, QString(), QString());
        QDomDocument document;
        QVERIFY(document.setContent(readFile(projectFile)));
        QDomElement parameters = document.elementsByTagName("Parameters").at(0).toElement();
        // The text is split on single blanks, so each piece is one value as the save wrote it.
        QStringList pieces = parameters.text().split(' ');
        QCOMPARE(pieces.size(), 1501);
        pieces[index] = piece;
        parameters.replaceChild(document.createTextNode(pieces.join(' ')), parameters.firstChild());
        QFile file(projectFile);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(document.toByteArray(1));
        file.close();

        MainWindow window;
        window.setExistingProject(projectFile);
        QVERIFY(!window.getProject());
        // The message counts parameters from 1, so index 2 is reported as parameter 3.
        QCOMPARE(outputLines(window).filter("Error"),
                 QStringList{"Error: void NeuralNetworkWidget::parametersFromXML(const QDomDocument&)\nValue \"" + piece
                             + "\" in parameter " + QString::number(index + 1) + " is not a number."});
    }

    // A held network's text is counted a few million characters at a time:
    // the count holds across the pieces, a value more or fewer is refused,
    // and the text is held as the file wrote it.
    void heldParametersCountedAcrossPieces_data()
    {
        QTest::addColumn<int>("extra"); // values past the architecture's count
        QTest::newRow("as many") << 0;
        QTest::newRow("one more") << 1;
        QTest::newRow("one fewer") << -1;
    }
    void heldParametersCountedAcrossPieces()
    {
        QFETCH(int, extra);
        QTemporaryDir folder;
        // 3 300 1: 1501 parameters of 4,095 characters, 6 M characters in
        // all, where a blank ends the first 4 Mi.
        const QString value = "1." + QString(4092, QLatin1Char('0')) + "1";
        // 1501 + extra copies are joined by blanks: 1501, 1502 or 1500 values.
        const QString stored = QVector<QString>(1501 + extra, value).toList().join(' ');
        const QString projectFile = savedProjectWith(folder, 300, "Parameters", stored);

        MainWindow window;
        window.setExistingProject(projectFile);
        // A count off by one either way gives no project and the count error line.
        if (extra != 0) {
            QVERIFY(!window.getProject());
            QVERIFY2(outputLines(window).contains("Error: Number of parameters in project is wrong."),
                     qPrintable(outputLines(window).join('\n')));
            return;
        }
        QVERIFY2(window.getProject(), qPrintable(outputLines(window).join('\n')));
        auto* page = window.getProject()->getNeuralNetworkWidget();
        QCOMPARE(page->getParametersNumber(), 1501u);
        // The held text comes back exactly as stored, each 4095-character value unchanged.
        QCOMPARE(page->multilayerToXML().elementsByTagName("Parameters").at(0).toElement().text(), stored);
    }

    // Last: once raised, the signal stays pending for the rest of the program.
    // A logout or kill while a large network's values are written ends the
    // save within a block or two of them: its line says so, the file stays as
    // it was and the temporary file goes.
    void endingSignalEndsTheSaveOfHeldValues()
    {
        QTemporaryDir folder;
        QVERIFY(QFile::copy(fixtures + "regression.dat", folder.filePath("regression.dat")));
        Editor editor(Project::FunctionRegression, folder.path());
        editor.showSavedWithData("regression.dat");
        const QString projectFile = folder.filePath("network.kvp");
        const QByteArray stored = readFile(projectFile);
        auto* hidden = qobject_cast<QSpinBox*>(editor.page->getMultilayerTableWidget()->cellWidget(0, 1));
        hidden->setFocus();
        hidden->selectAll();
        QTest::keyClicks(hidden, "1000000");
        // Enter applies 3 1000000 1, held without drawing its values.
        QTest::keyClick(hidden, Qt::Key_Enter);
        // About 46 MB of values when written whole.
        QCOMPARE(editor.page->getParametersNumber(), 5000001u);

        // Constructed before the signal is raised and kept until the test ends.
        const TerminationSignals ending;
        // Once the temporary file holds the first blocks of values, the
        // watcher keeps it open, to see how far it grew, and the signal comes.
        std::atomic<bool> ended{false};
        // -1 means no file was seen, and the check below then fails.
        int kept = -1;
        // The watcher polls the folder while writeKVP runs on this thread; join below makes kept
        // readable here.
        std::thread watcher([&] {
            while (!ended.load()) {
                // The patterns match hidden files starting with .kv and files ending in .saving,
                // and QDir::Hidden is needed to list the dot-files.
                for (const QFileInfo& entry : QDir(folder.path()).entryInfoList({".kv*", "*.saving"}, QDir::Files | QDir::Hidden)) {
                    // 2 << 20 is 2,097,152 bytes, a file past the first blocks of values.
                    if (entry.size() < (2 << 20)) continue;
                    // The open descriptor keeps the file's data reachable after the save removes
                    // the file, so fstat later reads the size it reached.
                    kept = ::open(QFile::encodeName(entry.filePath()).constData(), O_RDONLY | O_CLOEXEC);
                    ::kill(::getpid(), SIGTERM);
                    // SIGTERM is sent to this process once, and the watcher stops.
                    return;
                }
            }
        });
        const int linesBefore = outputLines(*editor.window).size();
        editor.project->writeKVP();
        // Stops the watcher if it is still polling, then the join waits for it to finish.
        ended.store(true);
        watcher.join();

        QVERIFY(kept >= 0);
        struct stat status {};
        // fstat reads through the descriptor, so it works though the file has left the folder.
        QCOMPARE(::fstat(kept, &status), 0);
        ::close(kept);
        QCOMPARE(outputLines(*editor.window).mid(linesBefore),
                 QStringList{"Error: Cannot write project file " + projectFile + " to disc. The program is ending."});
        QVERIFY(!editor.project->getSaved());
        QCOMPARE(readFile(projectFile), stored);
        // No project dot-file or .saving file is left behind.
        QCOMPARE(QDir(folder.path()).entryList({".kv*", "*.saving"}, QDir::AllEntries | QDir::Hidden), QStringList());
        // 20 << 20 is 20,971,520 bytes, under half of the about 46 MB the values take when written
        // whole.
        QVERIFY2(status.st_size < (20 << 20), qPrintable(QString::number(status.st_size) + " bytes written"));
    }
};

// QTEST_MAIN creates the application and runs the private slots in the order they are declared.
QTEST_MAIN(TestNeuralNetworkProject)
#include "test_neuralnetwork_project.moc"
