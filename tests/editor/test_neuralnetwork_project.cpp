#include "DataSetWidget.h"
#include "MainWindow.h"
#include "NeuralNetworkWidget.h"
#include "OutputWidget.h"
#include "Project.h"
#include "RandomGenerator.h"

#include "test_neuralnetwork_support.h"

#include <QtTest>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

const QString fixtures = QStringLiteral(KYVERN_TEST_DATA_DIR "/neuralnetwork/");

// The editor's main window with a new project, saved in a folder that holds a copy of one data file.
struct Editor
{
    Editor(const Project::LearningTask& task, const QString& folder)
        : window(new MainWindow)
    {
        window->setNewProject("network", folder,
                              task == Project::FunctionRegression ? "FunctionRegression" : "PatternRecognition");
        project = window->getProject();
        page = project->getNeuralNetworkWidget();
    }

    std::unique_ptr<MainWindow> window;
    Project* project = nullptr;
    NeuralNetworkWidget* page = nullptr;
};

// A function regression project saved from regression.dat, with the first
// layer of the given size (0 keeps the default) and one element's text changed.
QString savedProjectWith(const QTemporaryDir& folder, int hiddenSize, const QString& element, const QString& text)
{
    QFile::copy(fixtures + "regression.dat", folder.filePath("regression.dat"));
    const QString projectFile = folder.filePath("network.kvp");
    {
        Editor editor(Project::FunctionRegression, folder.path());
        editor.project->getDataSetWidget()->setDataFile("regression.dat");
        if (hiddenSize > 0) {
            auto* hidden = qobject_cast<QSpinBox*>(editor.page->getMultilayerTableWidget()->cellWidget(0, 1));
            hidden->setValue(hiddenSize);
            editor.page->setPerceptronsNumberInteraction();
        }
        editor.project->writeKVP();
    }
    if (element.isEmpty()) return projectFile;
    QDomDocument document;
    QFile file(projectFile);
    file.open(QIODevice::ReadOnly);
    document.setContent(&file);
    file.close();
    QDomElement changed = document.elementsByTagName(element).at(0).toElement();
    changed.replaceChild(document.createTextNode(text), changed.firstChild());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(document.toByteArray(1));
    file.close();
    return projectFile;
}

} // namespace

class TestNeuralNetworkProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initEditorResources(); }
    void init() { RandomGenerator::seed(); }

    void dataFileGivesTheDefaultNetwork_data()
    {
        QTest::addColumn<Project::LearningTask>("task");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("architecture");
        QTest::addColumn<QString>("activations");
        QTest::addColumn<unsigned>("parameters");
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
        for (unsigned i = 0; i < inputs; ++i) {
            QVERIFY(minimums[int(i)] <= maximums[int(i)]);
        }
        if (task == Project::FunctionRegression) {
            QCOMPARE(page->getUnscalingTableWidget()->rowCount(), 1);
        } else {
            QCOMPARE(page->getProbabilisticMethod(), QString("NoProbabilistic"));
        }

        // The page the data set left passes its own checks.
        page->checkScalingTable("Perform training");
        page->checkArchitecture("Perform training");
        page->checkParametersTable("Perform training");
    }

    void projectFileRoundTrip_data()
    {
        QTest::addColumn<Project::LearningTask>("task");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("hiddenSize");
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
            hidden->selectAll();
            QTest::keyClicks(hidden, QString::number(hiddenSize));
            QTest::keyClick(hidden, Qt::Key_Enter);
            page->findChild<QComboBox*>("scalingMethodComboBox")->setCurrentText("MeanStandardDeviation");
            if (auto* cell = qobject_cast<QLineEdit*>(page->getParametersTableWidget()->cellWidget(0, 1))) {
                cell->setText("1.5e-3");
            }
            editor.project->writeKVP();
            QVERIFY(editor.project->getSaved());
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
        reopened.getProject()->writeKVP();
        QCOMPARE(readText(projectFile), written);

        NeuralNetworkWidget* page = reopened.getProject()->getNeuralNetworkWidget();
        QCOMPARE(page->getMultilayerTableWidget()->rowCount(), 2);
        if (hiddenSize == 300) {
            QVERIFY(qobject_cast<QLabel*>(page->getParametersTableWidget()->cellWidget(0, 0)));
            QCOMPARE(page->getParametersNumber(), 1501u);
        }
    }

    // A saved project file with one element changed: it opens, and a cell that
    // holds no number stops the task and the next save with its line.
    void projectFileValues_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("activations");
        QTest::addColumn<QString>("refusal");   // after "Perform training error: " or "Error: Project not saved. "
        QTest::newRow("surplus activation name") << "LayersActivationFunction" << "Logistic Linear Logistic"
                                                 << "Logistic Linear" << QString();
        QTest::newRow("trailing blank") << "LayersActivationFunction" << "HyperbolicTangent Linear "
                                        << "HyperbolicTangent Linear" << QString();
        QTest::newRow("half-typed parameter") << "Parameters" << "0.5 1e 0 0 0 0 0 0 0 0 0 0 0 0 0 0"
            << "HyperbolicTangent Linear" << "Value \"1e\" in parameters table, parameter 2 is not a number.";
        QTest::newRow("parameter with a comma") << "Parameters" << "0.5 1,5 0 0 0 0 0 0 0 0 0 0 0 0 0 0"
            << "HyperbolicTangent Linear" << "Value \"1,5\" in parameters table, parameter 2 is not a number.";
        QTest::newRow("lone minus as minimum") << "Minimum" << "-" << "HyperbolicTangent Linear"
            << "Value \"-\" in scaling table, row 1, column Minimum is not a number.";
    }
    void projectFileValues()
    {
        QFETCH(QString, element);
        QFETCH(QString, text);
        QFETCH(QString, activations);
        QFETCH(QString, refusal);

        QTemporaryDir folder;
        const QString projectFile = savedProjectWith(folder, 0, element, text);
        const QByteArray stored = readFile(projectFile);

        MainWindow window;
        window.setExistingProject(projectFile);
        Project* project = window.getProject();
        QVERIFY(project);
        NeuralNetworkWidget* page = project->getNeuralNetworkWidget();
        QCOMPARE(page->getLayersActivationFunction(), activations);

        QString error;
        try {
            page->checkScalingTable("Perform training");
            page->checkParametersTable("Perform training");
        } catch (const std::logic_error& e) {
            error = QString(e.what());
        }
        QCOMPARE(error, refusal.isEmpty() ? QString() : "Perform training error: " + refusal);

        project->setSaved(false);
        const int linesBefore = outputLines(window).size();
        QCOMPARE(thrownBy([project] { project->writeKVP(); }),
                 refusal.isEmpty() ? QString() : "Error: Project not saved. " + refusal);
        QCOMPARE(project->getSaved(), refusal.isEmpty());
        if (!refusal.isEmpty()) {
            QCOMPARE(outputLines(window).mid(linesBefore), QStringList{"Error: Project not saved. " + refusal});
            QCOMPARE(readFile(projectFile), stored);
        }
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
        QCOMPARE(outputLines(window).filter("Error"),
                 QStringList{"Error: void NeuralNetworkWidget::parametersFromXML(const QDomDocument&)\nValue \"" + piece
                             + "\" in parameter " + QString::number(index + 1) + " is not a number."});
    }
};

QTEST_MAIN(TestNeuralNetworkProject)
#include "test_neuralnetwork_project.moc"
