/*
 * Tests how the neural network page writes itself to XML and reads itself back, starting from a
 * page filled the way the data set page would leave it. Each test builds an Editor and fills it
 * with fillAsDataSet. It then either calls toXML, or edits a fixture document with elementAt and
 * setText and passes it to fromXML or to one section reader. Written text is compared exactly,
 * either with fixture files or with a second editor's output. Afterwards verifyConsistent checks
 * that the tables, the parameter count and the training checks still agree. The failures table
 * drives each reader into one error and checks the exception text, the output panel and which
 * sections kept their earlier contents.
 */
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
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <memory>
#include <stdexcept>

namespace {

// Fixture directory, with the data directory that the build defines glued on at compile time;
// every fixture name is appended to it as is, so the trailing slash is needed.
const QString fixtures = QStringLiteral(KYVERN_TEST_DATA_DIR "/neuralnetwork/");

using Editor = NetworkEditor;

// Builds three parallel lists of number entries each: the first holds prefix plus a 1-based index,
// and the other two hold empty strings. For example, information(2, "x") gives {"x1","x2"},
// {"",""}, {"",""}.
QVector<QStringList> information(const unsigned& number, const QString& prefix)
{
    // Three lists even when number is zero, so the page always receives all three columns.
    QVector<QStringList> lists(3);
    for (unsigned i = 0; i < number; ++i) {
        lists[0] << prefix + QString::number(i + 1);
        lists[1] << QString();
        lists[2] << QString();
    }
    return lists;
}

// What the data set page leaves before the project reader hands over the element.
void fillAsDataSet(Editor& editor, const unsigned& inputs, const unsigned& outputs)
{
    // Fills the page in the order setVariables needs: inputs, then outputs, then the multilayer
    // section. Statistics and the last section follow afterwards.
    NeuralNetworkWidget* page = editor.page;
    const bool regression = editor.setVariables(inputs, information(inputs, "x"), outputs, information(outputs, "y"));
    // Four rows, each with one value per input: 0, 1, 0.5 and 0.25 in row order. With inputs == 0
    // the rows stay empty.
    QVector<QVector<double>> statistics(4, QVector<double>());
    for (unsigned i = 0; i < inputs; ++i) {
        statistics[0] << 0.0; statistics[1] << 1.0; statistics[2] << 0.5; statistics[3] << 0.25;
    }
    // Scaling is set after the inputs section, so its row count matches the inputs already on the
    // page.
    page->setScalingSection(inputs, statistics);
    if (regression) {
        // Four rows of outputs values, all 1.0 except the first row, which is zeroed on the next
        // line; int(outputs) is needed because QVector takes an int size.
        QVector<QVector<double>> targets(4, QVector<double>(int(outputs), 1.0));
        targets[0].fill(0.0);
        page->setUnscalingSection(outputs, targets);
    } else {
        // Pattern recognition gets a probabilistic section instead of unscaling: NoProbabilistic
        // for a single output, Softmax for two or more.
        page->setProbabilisticSection(outputs == 1 ? "NoProbabilistic" : "Softmax");
    }
}

// Parses a fixture into a document for fromXML or for editing.
QDomDocument readFixture(const QString& name)
{
    QFile file(fixtures + name);
    // A fixture that cannot be opened ends the whole test run through qFatal, instead of letting a
    // later comparison fail with an unclear message.
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("missing fixture %s", qPrintable(name));
    }
    QDomDocument document;
    // The setContent result is not checked; a malformed fixture shows up later as a missing tag in
    // the reader under test.
    document.setContent(&file);
    return document;
}

// Raw file text, used where toXML().toString() must match a fixture character for character.
QString fixtureText(const QString& name)
{
    return readText(fixtures + name);
}

// "Inputs/Item#2/Units": the second Item's Units child of Inputs.
QDomElement elementAt(const QDomDocument& document, const QString& path)
{
    // Walks from the root, one path step at a time; "#n" picks the n-th sibling with that tag,
    // counted from 1, and a step without '#' picks the first.
    QDomElement element = document.documentElement();
    for (const QString& step : path.split('/')) {
        const QString tag = step.section('#', 0, 0);
        // For "Item#2", section 0 is "Item" and section 1 is "2". A non-number after '#' gives 0,
        // and the inner loop then leaves the first match.
        const int position = step.contains('#') ? step.section('#', 1).toInt() : 1;
        // Once a step finds nothing, element is null and every later step stays null, so a wrong
        // path returns a null element rather than a wrong one.
        element = element.firstChildElement(tag);
        for (int i = 1; i < position; ++i) {
            element = element.nextSiblingElement(tag);
        }
    }
    return element;
}

// Replaces all children of the element at path with a single text node, so any old text or nested
// elements are gone before the new value is set.
void setText(QDomDocument& document, const QString& path, const QString& text)
{
    QDomElement element = elementAt(document, path);
    while (element.hasChildNodes()) {
        element.removeChild(element.firstChild());
    }
    // The text node is created by the same document, as appendChild needs, so the node belongs to
    // the tree being edited.
    element.appendChild(document.createTextNode(text));
}

// The page's invariants that a save, a check or a task relies on.
void verifyConsistent(NeuralNetworkWidget* page)
{
    // Checks the page after a write or a read: the tables, the counts and the written parameters
    // must agree, and the training checks must not throw.
    QTableWidget* multilayer = page->getMultilayerTableWidget();
    const int layers = page->getLayersNumber();
    // One multilayer row per layer; column 1 must hold a spin box and column 2 a combo box, or
    // later reads of layer sizes and activation names would find nothing.
    QCOMPARE(multilayer->rowCount(), layers);
    for (int row = 0; row < layers; ++row) {
        QVERIFY(qobject_cast<QSpinBox*>(multilayer->cellWidget(row, 1)));
        QVERIFY(qobject_cast<QComboBox*>(multilayer->cellWidget(row, 2)));
    }
    // The stored count must equal the count computed from the architecture. For "3 3 2" that is
    // (3+1)*3 + (3+1)*2 = 20.
    QCOMPARE(quint64(page->getParametersNumber()), page->calculateParametersNumberFromArchitecture());

    const QDomElement multilayerElement = page->multilayerToXML().documentElement();
    const QString parameters = multilayerElement.firstChildElement("Parameters").text();
    // Parameters text is split on single blanks, so an empty cell still counts as one piece and
    // the count stays equal.
    QCOMPARE(parameters.split(' ').size(), int(page->getParametersNumber()));
    // Up to 999 parameters the table holds one line edit per value, ten to a row. Parameter 23,
    // for example, sits at row 2, column 3. From 1000 on, the table shows a label instead.
    if (page->getParametersNumber() < 1000) {
        for (unsigned p = 0; p < page->getParametersNumber(); ++p) {
            QVERIFY(qobject_cast<QLineEdit*>(page->getParametersTableWidget()->cellWidget(int(p / 10), int(p % 10))));
        }
    }
    // At least as many rows as entries; the tables may hold spare rows.
    QVERIFY(page->getInputsTableWidget()->rowCount() >= int(page->getInputsNumber()));
    QVERIFY(page->getOutputsTableWidget()->rowCount() >= int(page->getOutputsNumber()));
    QVERIFY(page->getScalingTableWidget()->rowCount() >= int(page->getInputsNumber()));

    // None of these calls may throw; an exception escaping here fails the test that called
    // verifyConsistent.
    page->toXML();
    page->checkScalingTable("Perform training");
    page->checkArchitecture("Perform training");
    page->checkParametersTable("Perform training");
}

} // namespace

class TestNeuralNetworkXml : public QObject
{
    Q_OBJECT

private slots:
    // Loads the editor resources once, before any test function runs.
    void initTestCase() { initEditorResources(); }
    // QtTest calls init before every test function and every data row, so the generator is
    // reseeded for each of them.
    void init() { RandomGenerator::seed(); }

    // Expected order of the root's child elements for each task; the two tasks differ only in the
    // fourth section.
    void writtenLayout_data()
    {
        QTest::addColumn<Project::LearningTask>("task");
        QTest::addColumn<QStringList>("sections");
        QTest::newRow("function regression") << Project::FunctionRegression
            << QStringList{"Inputs", "ScalingLayer", "MultilayerPerceptron", "UnscalingLayer", "Outputs"};
        QTest::newRow("pattern recognition") << Project::PatternRecognition
            << QStringList{"Inputs", "ScalingLayer", "MultilayerPerceptron", "ProbabilisticLayer", "Outputs"};
    }
    void writtenLayout()
    {
        QFETCH(Project::LearningTask, task);
        QFETCH(QStringList, sections);
        Editor editor(task);
        fillAsDataSet(editor, 3, 2);
        // The backslashes and the apostrophe in this name are checked below to come out as forward
        // slashes and a blank.
        editor.page->getInputsTableWidget()->item(0, 0)->setText("C:\\data\\Fisher's");
        // Typed text in exponent form; it must be written exactly as typed, not reformatted as a
        // number.
        qobject_cast<QLineEdit*>(editor.page->getScalingTableWidget()->cellWidget(0, 1))->setText("1.5E+3");
        // The project is marked saved before writing, so the check after toXML shows that writing
        // does not clear the flag.
        editor.project->setSaved(true);

        const QDomDocument document = editor.page->toXML();
        QVERIFY(editor.project->getSaved());
        const QDomElement root = document.documentElement();
        QCOMPARE(root.tagName(), QString("NeuralNetwork"));
        QStringList children;
        // Collects only element children, in document order, so the comparison checks both which
        // sections exist and their order.
        for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            children << child.tagName();
        }
        QCOMPARE(children, sections);

        const QDomElement item = root.firstChildElement("Inputs").firstChildElement("Item");
        // Item and Statistics indices start at 1, not 0.
        QCOMPARE(item.attribute("Index"), QString("1"));
        QCOMPARE(item.firstChildElement("Name").text(), QString("C:/data/Fisher s"));
        const QDomElement statistics = root.firstChildElement("ScalingLayer").firstChildElement("Statistics");
        QCOMPARE(statistics.attribute("Index"), QString("1"));
        QCOMPARE(statistics.firstChildElement("Maximum").text(), QString("1.5E+3"));
        QCOMPARE(root.firstChildElement("Outputs").firstChildElement("OutputsNumber").text(), QString("2"));

        const QDomElement multilayer = root.firstChildElement("MultilayerPerceptron");
        // With 3 inputs and 2 outputs the default architecture has one hidden layer of 3. That
        // gives (3+1)*3 + (3+1)*2 = 20 parameters on the next line.
        QCOMPARE(multilayer.firstChildElement("Architecture").text(), QString("3 3 2"));
        QCOMPARE(multilayer.firstChildElement("Parameters").text().split(' ').size(), 20);
        if (task == Project::PatternRecognition) {
            QCOMPARE(root.firstChildElement("ProbabilisticLayer").firstChildElement("ProbabilisticNeuronsNumber").text(),
                     QString("2"));
            QCOMPARE(root.firstChildElement("ProbabilisticLayer").firstChildElement("ProbabilisticMethod").text(),
                     QString("Softmax"));
        }
    }

    // An emptied parameter cell must still take its position in the written list, so later values
    // do not shift.
    void emptyParameterCellKeepsItsPlace()
    {
        Editor editor(Project::FunctionRegression);
        fillAsDataSet(editor, 1, 1);
        // Clears parameters 1 and 4 of the seven this one-input, one-output network has.
        qobject_cast<QLineEdit*>(editor.page->getParametersTableWidget()->cellWidget(0, 0))->clear();
        qobject_cast<QLineEdit*>(editor.page->getParametersTableWidget()->cellWidget(0, 3))->clear();
        const QString parameters = editor.page->multilayerToXML().documentElement().firstChildElement("Parameters").text();
        // The first piece is empty, so the text begins with a blank; the empty fourth piece leaves
        // two blanks in a row. The split still gives 7 pieces.
        QVERIFY(parameters.startsWith(' '));
        QVERIFY(parameters.contains("  "));
        QCOMPARE(parameters.split(' ').size(), 7);
    }

    void roundTrip_data()
    {
        QTest::addColumn<Project::LearningTask>("task");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<unsigned>("inputs");
        QTest::addColumn<unsigned>("outputs");
        // The fixture's input and output counts must match the data set counts here, or the
        // readers throw on the count checks exercised in failures.
        QTest::newRow("function regression") << Project::FunctionRegression << "regression.xml" << 2u << 1u;
        QTest::newRow("pattern recognition") << Project::PatternRecognition << "pattern.xml" << 2u << 3u;
    }
    void roundTrip()
    {
        QFETCH(Project::LearningTask, task);
        QFETCH(QString, fixture);
        QFETCH(unsigned, inputs);
        QFETCH(unsigned, outputs);
        const QDomDocument stored = readFixture(fixture);

        Editor first(task);
        fillAsDataSet(first, inputs, outputs);
        // The first editor reads the fixture and must write back exactly the fixture text.
        first.page->fromXML(stored);
        const QString written = first.page->toXML().toString();
        QCOMPARE(written, fixtureText(fixture));
        verifyConsistent(first.page);

        // A fresh editor reads that written text and must produce the same text again, so reading
        // and writing reach a fixed point.
        Editor second(task);
        fillAsDataSet(second, inputs, outputs);
        QDomDocument again;
        QVERIFY(again.setContent(written));
        second.page->fromXML(again);
        QCOMPARE(second.page->toXML().toString(), written);
    }

    void largeNetworkKeepsItsStoredParameters()
    {
        const QDomDocument stored = readFixture("large.xml");
        // The stored MultilayerPerceptron is deep-copied into a document of its own, so it can be
        // compared with multilayerToXML, which writes only that section.
        const QString storedMultilayer = [&stored] {
            QDomDocument document;
            document.appendChild(document.importNode(stored.documentElement().firstChildElement("MultilayerPerceptron"), true));
            return document.toString();
        }();

        Editor editor(Project::FunctionRegression);
        fillAsDataSet(editor, 4, 1);
        editor.page->fromXML(stored);
        // Above the 1000-parameter limit, the table shows only a notice label at cell (0,0), with
        // no line edits.
        QCOMPARE(editor.page->getParametersNumber(), 1201u);
        auto* label = qobject_cast<QLabel*>(editor.page->getParametersTableWidget()->cellWidget(0, 0));
        QVERIFY(label);
        QCOMPARE(label->text(), QString("Number of parameters is greater than 1000. The parameters table will not be shown."));
        // Although no cells show them, all 1201 stored values must be written back unchanged.
        QCOMPARE(editor.page->multilayerToXML().toString(), storedMultilayer);
        verifyConsistent(editor.page);

        // Reading it back from what was written changes nothing either.
        Editor second(Project::FunctionRegression);
        fillAsDataSet(second, 4, 1);
        QDomDocument written;
        QVERIFY(written.setContent(editor.page->toXML().toString()));
        second.page->fromXML(written);
        QCOMPARE(second.page->multilayerToXML().toString(), storedMultilayer);
    }

    void lenientValues()
    {
        Editor editor(Project::FunctionRegression);
        fillAsDataSet(editor, 2, 1);
        QDomDocument document = readFixture("regression.xml");
        // An unknown scaling method is accepted without an error; the page shows MinimumMaximum
        // instead.
        setText(document, "ScalingLayer/ScalingMethod", "Unknown");
        // The unknown first name leaves HyperbolicTangent, the value setVariables gave that layer,
        // while Linear is applied to the second.
        setText(document, "MultilayerPerceptron/LayersActivationFunction", "Sigmoid Linear");
        // Twelve values with an empty third piece make thirteen pieces, the count the fixture
        // network needs; the empty piece shows as an empty cell (0,2).
        setText(document, "MultilayerPerceptron/Parameters", "1 2  4 5 6 7 8 9 10 11 12 13");
        editor.page->fromXML(document);

        QCOMPARE(editor.page->getScalingMethod(), QString("MinimumMaximum"));
        QCOMPARE(editor.page->getLayersActivationFunction(), QString("HyperbolicTangent Linear"));
        QCOMPARE(qobject_cast<QLineEdit*>(editor.page->getParametersTableWidget()->cellWidget(0, 2))->text(), QString());
        // Reading a document with changed values leaves the project marked unsaved.
        QVERIFY(!editor.project->getSaved());
    }

    // Each layer takes its own name; names beyond the layers count for nothing
    // and a missing one leaves the layer as it is.
    void activationNames_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // Stored names and the text the page reports back, compared exactly.
        QTest::newRow("one per layer") << "Logistic Logistic" << "Logistic Logistic";
        QTest::newRow("a surplus name") << "Logistic Linear Logistic" << "Logistic Linear";
        // A trailing blank creates an empty extra name, which is dropped like any surplus name.
        QTest::newRow("a trailing blank") << "Threshold Linear " << "Threshold Linear";
        // With one name short, the second layer keeps Linear from setVariables.
        QTest::newRow("one name short") << "Logistic" << "Logistic Linear";
    }
    void activationNames()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        Editor editor(Project::FunctionRegression);
        fillAsDataSet(editor, 2, 1);
        QDomDocument document = readFixture("regression.xml");
        setText(document, "MultilayerPerceptron/LayersActivationFunction", stored);
        editor.page->fromXML(document);
        QCOMPARE(editor.page->getLayersActivationFunction(), shown);
        verifyConsistent(editor.page);
    }

    void sparseElements()
    {
        Editor editor(Project::FunctionRegression);
        fillAsDataSet(editor, 4, 1);
        // Reference output before any read; each partial document below must leave the page
        // writing exactly this text.
        const QString before = editor.page->toXML().toString();

        QDomDocument empty;
        // A root with no sections: every section reader finds nothing to read and changes nothing,
        // without raising an error.
        empty.setContent(QString("<NeuralNetwork/>"));
        editor.page->fromXML(empty);
        QCOMPARE(editor.page->toXML().toString(), before);

        // An empty architecture ends the section before its other children are looked for.
        QDomDocument noArchitecture;
        // An Architecture tag with no text stops the multilayer read before
        // LayersActivationFunction and Parameters are looked for.
        noArchitecture.setContent(QString("<NeuralNetwork><MultilayerPerceptron><Architecture/></MultilayerPerceptron>"
                                          "</NeuralNetwork>"));
        editor.page->fromXML(noArchitecture);
        QCOMPARE(editor.page->toXML().toString(), before);

        // Another layers number rebuilds the layers with the stored sizes.
        QDomDocument deeper;
        // "4 3 2 1" has three layers and needs (4+1)*3 + (3+1)*2 + (2+1)*1 = 26 parameters, the
        // count of values listed.
        deeper.setContent(QString("<NeuralNetwork><MultilayerPerceptron><Architecture>4 3 2 1</Architecture>"
                                  "<LayersActivationFunction>Logistic Logistic Linear</LayersActivationFunction>"
                                  "<Parameters>0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5</Parameters>"
                                  "</MultilayerPerceptron></NeuralNetwork>"));
        editor.page->fromXML(deeper);
        QCOMPARE(editor.page->getLayersNumber(), 3);
        // The last row is relabelled as the output layer, and the middle row's spin box holds the
        // stored size 2.
        QCOMPARE(editor.page->getMultilayerTableWidget()->item(2, 0)->text(), QString("Output layer"));
        QCOMPARE(qobject_cast<QSpinBox*>(editor.page->getMultilayerTableWidget()->cellWidget(1, 1))->value(), 2);
        QCOMPARE(editor.page->getLayersActivationFunction(), QString("Logistic Logistic Linear"));
        verifyConsistent(editor.page);
    }

    void failures_data()
    {
        // Each row either edits the fixture at path and reads it all through fromXML, or calls the
        // reader it names on a document whose only element is Wrong.
        QTest::addColumn<QString>("reader");    // empty: through fromXML; else a section reader on a wrong document
        QTest::addColumn<QString>("path");      // element to change in the fixture
        // A null text removes the element at path; an empty but non-null text sets it to empty, so
        // both cases can be tested.
        QTest::addColumn<QString>("text");      // its new text; a null text removes it
        QTest::addColumn<QString>("message");
        // True only where the message is also expected as a new line in the output panel;
        // otherwise nothing may be added there.
        QTest::addColumn<bool>("panel");

        // Prefixes that each reader puts before its message, followed by a newline; messages are
        // compared exactly, so trailing blanks count.
        const QString fromXML = "Error: void NeuralNetworkWidget::fromXML(const QDomDocument&)\n";
        const QString inputs = "Error: void NeuralNetworkWidget::inputsFromXML(const QDomDocument&)\n";
        const QString scaling = "Error: void NeuralNetworkWidget::scalingFromXML(const QDomDocument&)\n";
        const QString unscaling = "Error: void NeuralNetworkWidget::unscalingFromXML(const QDomDocument&)\n";
        const QString probabilistic = "Error: void NeuralNetworkWidget::probabilisticFromXML(const QDomDocument&)\n";
        const QString outputs = "Error: void NeuralNetworkWidget::outputsFromXML(const QDomDocument&)\n";
        const QString multilayer = "Error: void NeuralNetworkWidget::multilayerFromXML(const QDomDocument&)\n";
        const QString parameters = "Error: void NeuralNetworkWidget::parametersFromXML(const QDomDocument&)\n";
        // Null, not empty, so it selects the removal branch and the fromXML route.
        const QString none;

        QTest::newRow("no NeuralNetwork") << "fromXML" << none << none << fromXML + "Missing tag 'NeuralNetwork'" << false;

        QTest::newRow("no Inputs") << "inputsFromXML" << none << none << inputs + "Missing tag 'Inputs'" << false;
        QTest::newRow("no InputsNumber") << none << "Inputs/InputsNumber" << none << inputs + "Missing tag 'InputsNumber' " << false;
        QTest::newRow("input item short") << none << "Inputs/Item#2" << none << inputs + "Missing tag 'Item' with index 2." << false;
        QTest::newRow("input Name") << none << "Inputs/Item#1/Name" << none << inputs + "Missing tag 'Name'" << false;
        QTest::newRow("input Units") << none << "Inputs/Item#2/Units" << none << inputs + "Missing tag 'Units' " << false;
        QTest::newRow("input Description") << none << "Inputs/Item#1/Description" << none
                                           << inputs + "Missing tag 'Description' " << false;
        // The data set was given 2 inputs, so 3 is one too many.
        QTest::newRow("more inputs than the data") << none << "Inputs/InputsNumber" << "3"
            << inputs + "Number of inputs (3) is greater than that of the data set (2)." << false;

        QTest::newRow("no ScalingLayer") << "scalingFromXML" << none << none << scaling + "Missing tag 'ScalingLayer'" << false;
        QTest::newRow("no ScalingNeuronsNumber") << none << "ScalingLayer/ScalingNeuronsNumber" << none
                                                 << scaling + "Missing tag 'ScalingNeuronsNumber'" << false;
        QTest::newRow("scaling statistics short") << none << "ScalingLayer/Statistics#2" << none
                                                  << scaling + "Missing tag 'Statistics' with index 2." << false;
        QTest::newRow("scaling Minimum") << none << "ScalingLayer/Statistics#1/Minimum" << none
                                         << scaling + "Missing tag 'Minimum' " << false;
        QTest::newRow("scaling Maximum") << none << "ScalingLayer/Statistics#2/Maximum" << none
                                         << scaling + "Missing tag 'Maximum' " << false;
        QTest::newRow("scaling Mean") << none << "ScalingLayer/Statistics#2/Mean" << none
                                      << scaling + "Missing tag 'Mean' with index 2." << false;
        QTest::newRow("scaling StandardDeviation") << none << "ScalingLayer/Statistics#1/StandardDeviation" << none
                                                   << scaling + "Missing tag 'StandardDeviation' with index 1." << false;
        QTest::newRow("no ScalingMethod") << none << "ScalingLayer/ScalingMethod" << none
                                          << scaling + "Missing tag 'ScalingMethod' " << false;
        QTest::newRow("more scaling neurons than inputs") << none << "ScalingLayer/ScalingNeuronsNumber" << "5"
            << scaling + "Number of scaling neurons (5) is greater than that of the data set (2)." << false;

        QTest::newRow("no UnscalingLayer") << "unscalingFromXML" << none << none
                                           << unscaling + "Missing tag 'UnscalingLayer'" << false;
        QTest::newRow("no UnscalingNeuronsNumber") << none << "UnscalingLayer/UnscalingNeuronsNumber" << none
                                                   << unscaling + "Missing tag 'UnscalingNeuronsNumber'" << false;
        QTest::newRow("unscaling statistics short") << none << "UnscalingLayer/Statistics#1" << none
                                                    << unscaling + "Missing tag 'Statistics' with index 1." << false;
        QTest::newRow("unscaling Minimum") << none << "UnscalingLayer/Statistics#1/Minimum" << none
                                           << unscaling + "Missing tag 'Minimum' " << false;
        QTest::newRow("unscaling Maximum") << none << "UnscalingLayer/Statistics#1/Maximum" << none
                                           << unscaling + "Missing tag 'Maximum' " << false;
        QTest::newRow("unscaling Mean") << none << "UnscalingLayer/Statistics#1/Mean" << none
                                        << unscaling + "Missing tag 'Mean'" << false;
        QTest::newRow("unscaling StandardDeviation") << none << "UnscalingLayer/Statistics#1/StandardDeviation" << none
                                                     << unscaling + "Missing tag 'StandardDeviation'" << false;
        QTest::newRow("no UnscalingMethod") << none << "UnscalingLayer/UnscalingMethod" << none
                                            << unscaling + "Missing tag 'UnscalingMethod' " << false;
        // The regression data set has one output, so 2 unscaling neurons exceed it.
        QTest::newRow("more unscaling neurons than outputs") << none << "UnscalingLayer/UnscalingNeuronsNumber" << "2"
            << unscaling + "Number of unscaling neurons (2) is greater than that of the data set (1)." << false;

        QTest::newRow("no ProbabilisticLayer") << "probabilisticFromXML" << none << none
                                               << probabilistic + "Missing tag 'ProbabilisticLayer' " << false;
        QTest::newRow("no ProbabilisticNeuronsNumber") << none << "ProbabilisticLayer/ProbabilisticNeuronsNumber" << none
            << probabilistic + "Missing tag 'ProbabilisticNeuronsNumber' " << false;
        QTest::newRow("no ProbabilisticMethod") << none << "ProbabilisticLayer/ProbabilisticMethod" << none
            << probabilistic + "Missing tag 'ProbabilisticMethod' " << false;
        // Method names are matched case-sensitively, so a lower-case name is rejected.
        QTest::newRow("unknown probabilistic method") << none << "ProbabilisticLayer/ProbabilisticMethod" << "softmax"
            << probabilistic + "Error: the probabilistic method does not exist." << false;

        QTest::newRow("no Outputs") << "outputsFromXML" << none << none << outputs + "Missing tag 'Outputs' " << false;
        QTest::newRow("no OutputsNumber") << none << "Outputs/OutputsNumber" << none
                                          << outputs + "Missing tag 'OutputsNumber' " << false;
        QTest::newRow("output item short") << none << "Outputs/Item#1" << none
                                           << outputs + "Missing tag 'Item' with index 1." << false;
        QTest::newRow("output Name") << none << "Outputs/Item#1/Name" << none << outputs + "Missing tag 'Name' " << false;
        QTest::newRow("output Units") << none << "Outputs/Item#1/Units" << none << outputs + "Missing tag 'Units' " << false;
        QTest::newRow("output Description") << none << "Outputs/Item#1/Description" << none
                                            << outputs + "Missing tag 'Description' " << false;
        // Fewer than the data set: the next save would drop the others.
        QTest::newRow("fewer inputs than the data") << none << "Inputs/InputsNumber" << "1"
            << inputs + "Number of inputs (1) is less than that of the data set (2)." << false;
        QTest::newRow("fewer scaling neurons than the data") << none << "ScalingLayer/ScalingNeuronsNumber" << "1"
            << scaling + "Number of scaling neurons (1) is less than that of the data set (2)." << false;
        // The probabilistic section is checked against the data set's single output even in a
        // regression project.
        QTest::newRow("probabilistic neurons beyond the outputs") << none
            << "ProbabilisticLayer/ProbabilisticNeuronsNumber" << "2"
            << probabilistic + "Number of probabilistic neurons (2) is greater than that of the data set (1)." << false;
        // The architecture's first size is its input count, here 3, while the data set has 2.
        QTest::newRow("architecture ends beyond the data") << none << "MultilayerPerceptron/Architecture" << "3 6 1"
            << multilayer + "Number of inputs of the architecture (3) is greater than that of the data set (2)." << false;
        QTest::newRow("more outputs than the data") << none << "Outputs/OutputsNumber" << "2"
            << outputs + "Number of outputs (2) is greater than that of the data set (1)." << false;

        QTest::newRow("no MultilayerPerceptron") << "multilayerFromXML" << none << none
                                                 << multilayer + "Missing tag 'MultilayerPerceptron' " << false;
        QTest::newRow("no Architecture") << none << "MultilayerPerceptron/Architecture" << none
                                         << multilayer + "Missing tag 'Architecture' " << false;
        QTest::newRow("no LayersActivationFunction") << none << "MultilayerPerceptron/LayersActivationFunction" << none
            << multilayer + "Missing tag 'LayersActivationFunction' " << false;
        QTest::newRow("no Parameters") << none << "MultilayerPerceptron/Parameters" << none
                                       << parameters + "Missing tag 'Parameters' " << false;
        // This message has neither the Error prefix nor a newline after the signature, and the
        // expected string keeps it that way.
        QTest::newRow("architecture of one size") << none << "MultilayerPerceptron/Architecture" << "2"
            << "void NeuralNetworkWidget::multilayerFromXML(const QDomDocument& document)"
               "Size of multilayer perceptron architecture is 1." << false;
        // A count mismatch is also written to the output panel. Three values, none at all, or 1000
        // values all fail against the 13 the fixture network needs.
        QTest::newRow("parameters count wrong") << none << "MultilayerPerceptron/Parameters" << "1 2 3"
                                                << "Error: Number of parameters in project is wrong." << true;
        QTest::newRow("empty parameters") << none << "MultilayerPerceptron/Parameters" << ""
                                          << "Error: Number of parameters in project is wrong." << true;
        QTest::newRow("1000 parameters for 13") << none << "MultilayerPerceptron/Parameters"
                                                << QVector<QString>(1000, "0").toList().join(' ')
                                                << "Error: Number of parameters in project is wrong." << true;
        // The limit the page keeps is the reader's too; it is met before the values are counted.
        QTest::newRow("one parameter past the limit") << none << "MultilayerPerceptron/Architecture" << "2 1 27 862067 1"
            << "Error: Number of parameters (25000001) cannot be greater than 25000000." << true;
        // Counts and sizes are whole numbers that their controls hold as they stand.
        QTest::newRow("inputs number no number") << none << "Inputs/InputsNumber" << "two"
                                                 << inputs + "Value 'two' of tag 'InputsNumber' is not a whole number" << false;
        QTest::newRow("scaling neurons empty") << none << "ScalingLayer/ScalingNeuronsNumber" << ""
                                               << scaling + "Value '' of tag 'ScalingNeuronsNumber' is not a whole number" << false;
        // A negative count is reported as out of range, not as a non-number.
        QTest::newRow("unscaling neurons negative") << none << "UnscalingLayer/UnscalingNeuronsNumber" << "-1"
            << unscaling + "Value '-1' of tag 'UnscalingNeuronsNumber' is outside the range 0 to 4294967295" << false;
        QTest::newRow("outputs number fraction") << none << "Outputs/OutputsNumber" << "1.5"
                                                 << outputs + "Value '1.5' of tag 'OutputsNumber' is not a whole number" << false;
        QTest::newRow("layer size no number") << none << "MultilayerPerceptron/Architecture" << "2 abc 1"
                                              << multilayer + "Value 'abc' of tag 'Architecture' is not a whole number" << false;
        // A trailing blank leaves an empty last size, reported as the value ''.
        QTest::newRow("architecture trailing blank") << none << "MultilayerPerceptron/Architecture" << "2 6 1 "
                                                     << multilayer + "Value '' of tag 'Architecture' is not a whole number" << false;
        QTest::newRow("layer of no perceptrons") << none << "MultilayerPerceptron/Architecture" << "2 0 1"
            << multilayer + "Value '0' of tag 'Architecture' is outside the range 1 to 1000000" << false;
        QTest::newRow("inputs piece no number") << none << "MultilayerPerceptron/Architecture" << "x 6 1"
                                                << multilayer + "Value 'x' of tag 'Architecture' is not a whole number" << false;
        // "2", then 99 sizes of 2, then "1" make 101 sizes, so 100 layers.
        QTest::newRow("100 layers") << none << "MultilayerPerceptron/Architecture" << "2" + QString(" 2").repeated(99) + " 1"
                                    << multilayer + "Number of layers (100) is greater than 99." << false;
    }
    void failures()
    {
        QFETCH(QString, reader);
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(bool, panel);

        Editor editor(Project::FunctionRegression);
        fillAsDataSet(editor, 2, 1);
        // Multilayer text before the read; a failing multilayer read must leave exactly this.
        const QString defaultMultilayer = editor.page->multilayerToXML().toString();

        // Both last sections, so that every reader is reached.
        QDomDocument document = readFixture("regression.xml");
        // The regression fixture has no probabilistic section. One is inserted before Outputs so
        // that, in a single document, both the unscaling reader and the probabilistic reader run.
        QDomDocument probabilistic;
        probabilistic.setContent(QString("<ProbabilisticLayer><ProbabilisticNeuronsNumber>1</ProbabilisticNeuronsNumber>"
                                         "<ProbabilisticMethod>NoProbabilistic</ProbabilisticMethod></ProbabilisticLayer>"));
        document.documentElement().insertBefore(document.importNode(probabilistic.documentElement(), true),
                                                document.documentElement().firstChildElement("Outputs"));
        if (!path.isNull()) {
            if (text.isNull()) {
                QDomElement element = elementAt(document, path);
                // A removal path that matches nothing would test nothing, so it must exist.
                QVERIFY(!element.isNull());
                element.parentNode().removeChild(element);
            } else {
                setText(document, path, text);
            }
        }
        // Panel lines already present; only lines added by the read are compared below.
        const int lines = editor.outputLines().size();

        QDomDocument wrong;
        // A root with no expected section, used to make a single section reader fail on its first
        // missing tag.
        wrong.setContent(QString("<Wrong/>"));
        try {
            if (reader.isEmpty()) editor.page->fromXML(document);
            else if (reader == "fromXML") editor.page->fromXML(wrong);
            else if (reader == "inputsFromXML") editor.page->inputsFromXML(wrong);
            else if (reader == "scalingFromXML") editor.page->scalingFromXML(wrong);
            else if (reader == "unscalingFromXML") editor.page->unscalingFromXML(wrong);
            else if (reader == "probabilisticFromXML") editor.page->probabilisticFromXML(wrong);
            else if (reader == "outputsFromXML") editor.page->outputsFromXML(wrong);
            else editor.page->multilayerFromXML(wrong);
            // Reached only if the read returned normally, which every row treats as a failure.
            QFAIL("no exception");
        } catch (const std::logic_error& e) {
            // Only std::logic_error is caught; any other exception escapes the test function and
            // fails the row.
            QCOMPARE(QString(e.what()), message);
        }
        QCOMPARE(editor.outputLines().mid(lines), panel ? QStringList{message} : QStringList());
        // Even after an exception, the page must stay consistent enough to save and train.
        verifyConsistent(editor.page);

        // A section that fails keeps what it had; those read before it are read whole.
        if (path.startsWith("MultilayerPerceptron")) {
            // The multilayer section keeps its defaults, while the scaling method was already read
            // from the fixture before the failing section.
            QCOMPARE(editor.page->multilayerToXML().toString(), defaultMultilayer);
            QCOMPARE(editor.page->getScalingMethod(), QString("MeanStandardDeviation"));
        }
        if (path.startsWith("Outputs")) {
            // Outputs keep the name set by fillAsDataSet, while inputs and unscaling, read before
            // outputs, show the fixture's values.
            QCOMPARE(editor.page->getOutputsNames(), QStringList{"y1"});
            QCOMPARE(editor.page->getInputsNames(), (QStringList{"frequency", "angle"}));
            QCOMPARE(editor.page->getUnscalingMethod(), QString("NoUnscaling"));
        }
    }
};

// Supplies main, which builds the application and runs every private slot as a test.
QTEST_MAIN(TestNeuralNetworkXml)
#include "test_neuralnetwork_xml.moc"
