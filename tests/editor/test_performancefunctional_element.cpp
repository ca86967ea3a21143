/*
 * Checks how the performance functional page reads and writes its XML element. Each test gets a
 * fresh MainWindow with a pattern-recognition project and takes that project's performance
 * functional page. It then drives the page's objective and regularization lists and line edits,
 * and compares what toXML writes with fixture text. Reads go through fromXML, and the test then
 * inspects the page's controls, the project's saved flag and the output widget. Read errors are
 * thrown as std::logic_error whose text starts with readFailure, and cleanup deletes the editor
 * after every test.
 */
#include "MainWindow.h"
#include "OutputWidget.h"
#include "PerformanceFunctionalWidget.h"
#include "Project.h"
#include "TrainingStrategyWidget.h"

#include "EditorTestSupport.h"

#include <QtTest>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <stdexcept>

namespace {

// Reads a fixture from the performancefunctional folder under the test data directory;
// requiredText is given the whole path.
QString fixture(const QString& name)
{
    return requiredText(QString(KYVERN_TEST_DATA_DIR) + "/performancefunctional/" + name);
}

QDomDocument parse(const QString& text)
{
    QDomDocument document;
    // Text that is not well-formed XML ends the whole run through qFatal instead of failing one
    // row. Every input here, even the bad ones in readFailures, is well-formed, so failures come
    // only from the element's content.
    if (!document.setContent(text)) qFatal("fixture is no XML: %s", qPrintable(text));
    return document;
}

// Every read error starts with this line, and the specific reason follows after the newline, as
// readFailures builds it.
const QString readFailure = "Error: void PerformanceFunctionalWidget::fromXML(const QDomDocument&)\n";

} // namespace

class TestPerformanceFunctionalElement : public QObject
{
    Q_OBJECT

private:
    // These three are set again in init for every test and released by cleanup through
    // deleteEditor. page comes from project and is never deleted here.
    MainWindow* mainWindow = nullptr;
    Project* project = nullptr;
    PerformanceFunctionalWidget* page = nullptr;

    // Looks a control up by object name. A wrong name gives a null pointer, which the test then
    // dereferences.
    QLineEdit* field(const char* name) const { return page->findChild<QLineEdit*>(name); }
    QListWidget* list(const char* name) const { return page->findChild<QListWidget*>(name); }

    // The leading :: calls the free helper rather than this member of the same name.
    QStringList outputLines() const { return ::outputLines(mainWindow->getOutputWidget()); }

private slots:
    void initTestCase() { initEditorResources(); }

    void init()
    {
        mainWindow = new MainWindow;
        project = newProject(mainWindow, Project::PatternRecognition);
        page = project->getPerformanceFunctionalWidget();
        // Starting as saved lets tests see whether a step clears the flag: readValues expects it
        // cleared, while readFailures and newPageWritesTheDefaults expect it kept.
        project->setSaved(true);
    }

    void cleanup() { deleteEditor(project, mainWindow); }

    void newPageWritesTheDefaults()
    {
        // toString(1) indents by one space, and the fixture must match it character for character;
        // a new page writes the normalized squared error objective.
        QCOMPARE(page->toXML().toString(1), fixture("normalized_squared_error.xml"));
        QVERIFY(project->getSaved());
    }

    void writeMinkowskiWithoutRegularization()
    {
        // By the list order in readValues, row 5 is the Minkowski objective, and regularization
        // row 0 is no regularization.
        list("objectiveListWidget")->setCurrentRow(5);
        list("regularizationListWidget")->setCurrentRow(0);
        field("minkowskiParameterLineEdit")->setText("1.75");
        // The norm weight is typed even though no regularization is chosen.
        field("neuralParametersNormWeightLineEdit")->setText("0.25");
        QCOMPARE(page->toXML().toString(1), fixture("minkowski_error.xml"));
    }

    // A comma left in a field that is written stops the writing with a line
    // naming the field, rather than storing 0; a field not written does not.
    void commaInAWrittenField_data()
    {
        QTest::addColumn<int>("objective");
        QTest::addColumn<int>("regularization");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("error");
        // Shared end of both error texts; the quoted value is the one typed below.
        const QString tail = " holds \"0,5\". Please, use a point as decimal separator.";
        QTest::newRow("Minkowski parameter") << 5 << 0 << "minkowskiParameterLineEdit"
                                             << "Performance functional error: Minkowski parameter" + tail;
        // Objective row 1 is sum squared error and regularization row 1 is the norm term, so only
        // the weight field is written.
        QTest::newRow("norm weight") << 1 << 1 << "neuralParametersNormWeightLineEdit"
                                     << "Performance functional error: Neural parameters norm weight" + tail;
        // With regularization row 0 the weight field is not written, so a null error means nothing
        // may be thrown and no output line is checked.
        QTest::newRow("not written") << 1 << 0 << "neuralParametersNormWeightLineEdit" << QString();
    }
    void commaInAWrittenField()
    {
        QFETCH(int, objective);
        QFETCH(int, regularization);
        QFETCH(QString, fieldName);
        QFETCH(QString, error);
        list("objectiveListWidget")->setCurrentRow(objective);
        list("regularizationListWidget")->setCurrentRow(regularization);
        QLineEdit* typed = field(fieldName.toLatin1().constData());
        typed->clear();
        // The text is typed key by key rather than set. The next two checks show the field keeps
        // the comma while rejecting it as acceptable input, which is the state toXML must catch.
        QTest::keyClicks(typed, "0,5");
        QCOMPARE(typed->text(), QString("0,5"));
        QVERIFY(!typed->hasAcceptableInput());

        // thrownBy gives the thrown text, which is compared with an empty string when nothing
        // should be thrown.
        QCOMPARE(thrownBy([this] { page->toXML(); }), error);
        // The same text must also be the newest line in the output widget.
        if (!error.isEmpty()) QCOMPARE(outputLines().last(), error);
    }

    // Read, write: the same text; every term appears in one file.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("objective");
        QTest::addColumn<QString>("regularization");
        QTest::newRow("no objective") << "no_objective.xml" << "NO_OBJECTIVE" << "NEURAL_PARAMETERS_NORM_REGULARIZATION";
        QTest::newRow("sum squared") << "sum_squared_error.xml" << "SUM_SQUARED_ERROR_OBJECTIVE" << "NO_REGULARIZATION";
        QTest::newRow("mean squared") << "mean_squared_error.xml" << "MEAN_SQUARED_ERROR_OBJECTIVE" << "NEURAL_PARAMETERS_NORM_REGULARIZATION";
        QTest::newRow("root mean squared") << "root_mean_squared_error.xml" << "ROOT_MEAN_SQUARED_ERROR_OBJECTIVE" << "NO_REGULARIZATION";
        QTest::newRow("normalized squared") << "normalized_squared_error.xml" << "NORMALIZED_SQUARED_ERROR_OBJECTIVE" << "NEURAL_PARAMETERS_NORM_REGULARIZATION";
        QTest::newRow("Minkowski") << "minkowski_error.xml" << "MINKOWSKI_ERROR_OBJECTIVE" << "NO_REGULARIZATION";
    }
    void roundTrip()
    {
        QFETCH(QString, file);
        QFETCH(QString, objective);
        QFETCH(QString, regularization);
        const QString text = fixture(file);

        // The fixture sets both terms, which are checked before anything is written.
        page->fromXML(parse(text));

        QCOMPARE(page->getObjectivePage(), objective);
        QCOMPARE(page->getRegularizationPage(), regularization);
        const QString written = page->toXML().toString(1);
        QCOMPARE(written, text);
        // Reading the written text and writing it again shows the output is stable, not just equal
        // once.
        page->fromXML(parse(written));
        QCOMPARE(page->toXML().toString(1), text);
    }

    // What a stored element turns into on the page.
    void readValues_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("objective");
        QTest::addColumn<QString>("minkowski");
        QTest::addColumn<QString>("regularization");
        QTest::addColumn<QString>("weight");
        // Numbers are shown in shortest form: 1.50 becomes 1.5 and 1.0e-3 becomes 0.001.
        QTest::newRow("trailing zero") << "<PerformanceFunctional><Objective Type='MINKOWSKI_ERROR_OBJECTIVE'><MinkowskiParameter>1.50</MinkowskiParameter></Objective><Regularization Type='NEURAL_PARAMETERS_NORM_REGULARIZATION'><NeuralParametersNormWeight>1.0e-3</NeuralParametersNormWeight></Regularization></PerformanceFunctional>"
                                       << "MINKOWSKI_ERROR_OBJECTIVE" << "1.5" << "NEURAL_PARAMETERS_NORM_REGULARIZATION" << "0.001";
        // Reading applies no range check; 5 and -2 reach the fields unchanged.
        QTest::newRow("out of range kept") << "<PerformanceFunctional><Objective Type='MINKOWSKI_ERROR_OBJECTIVE'><MinkowskiParameter>5</MinkowskiParameter></Objective><Regularization Type='NEURAL_PARAMETERS_NORM_REGULARIZATION'><NeuralParametersNormWeight>-2</NeuralParametersNormWeight></Regularization></PerformanceFunctional>"
                                           << "MINKOWSKI_ERROR_OBJECTIVE" << "5" << "NEURAL_PARAMETERS_NORM_REGULARIZATION" << "-2";
        // Six significant digits are kept: 1.23456789 shows as 1.23457, and 12345678 as
        // 1.23457e+07.
        QTest::newRow("many digits") << "<PerformanceFunctional><Objective Type='MINKOWSKI_ERROR_OBJECTIVE'><MinkowskiParameter>1.23456789</MinkowskiParameter></Objective><Regularization Type='NEURAL_PARAMETERS_NORM_REGULARIZATION'><NeuralParametersNormWeight>12345678</NeuralParametersNormWeight></Regularization></PerformanceFunctional>"
                                     << "MINKOWSKI_ERROR_OBJECTIVE" << "1.23457" << "NEURAL_PARAMETERS_NORM_REGULARIZATION" << "1.23457e+07";
        // Parameters of terms not chosen are ignored; their fields keep their text.
        QTest::newRow("parameters of other terms") << "<PerformanceFunctional><Objective Type='SUM_SQUARED_ERROR_OBJECTIVE'><MinkowskiParameter>1.9</MinkowskiParameter></Objective><Regularization Type='NO_REGULARIZATION'><NeuralParametersNormWeight>0.7</NeuralParametersNormWeight></Regularization></PerformanceFunctional>"
                                                   << "SUM_SQUARED_ERROR_OBJECTIVE" << "1.5" << "NO_REGULARIZATION" << "0.001";
        // Extra attributes, extra child elements and the order of Objective and Regularization do
        // not matter. Terms without parameters need no child elements, and the fields keep a new
        // page's 1.5 and 0.001.
        QTest::newRow("any order, extras") << "<PerformanceFunctional Extra='1'><Regularization Type='NO_REGULARIZATION'/><Comment/><Objective Other='x' Type='ROOT_MEAN_SQUARED_ERROR_OBJECTIVE'/></PerformanceFunctional>"
                                           << "ROOT_MEAN_SQUARED_ERROR_OBJECTIVE" << "1.5" << "NO_REGULARIZATION" << "0.001";
    }
    void readValues()
    {
        QFETCH(QString, xml);
        QFETCH(QString, objective);
        QFETCH(QString, minkowski);
        QFETCH(QString, regularization);
        QFETCH(QString, weight);

        page->fromXML(parse(xml));

        QCOMPARE(page->getObjectivePage(), objective);
        // The objective list's current row must be the objective's position in this order.
        QCOMPARE(list("objectiveListWidget")->currentRow(),
                 QStringList({"NO_OBJECTIVE", "SUM_SQUARED_ERROR_OBJECTIVE", "MEAN_SQUARED_ERROR_OBJECTIVE",
                              "ROOT_MEAN_SQUARED_ERROR_OBJECTIVE", "NORMALIZED_SQUARED_ERROR_OBJECTIVE",
                              "MINKOWSKI_ERROR_OBJECTIVE"}).indexOf(objective));
        QCOMPARE(field("minkowskiParameterLineEdit")->text(), minkowski);
        QCOMPARE(page->getRegularizationPage(), regularization);
        // The regularization list has no regularization at row 0 and the norm term at row 1.
        QCOMPARE(list("regularizationListWidget")->currentRow(), regularization == "NO_REGULARIZATION" ? 0 : 1);
        QCOMPARE(field("neuralParametersNormWeightLineEdit")->text(), weight);
        // The controls' slots ran as for a user's edit.
        QVERIFY(!project->getSaved());
    }

    // Every failure text; a failed read leaves the page and the saved flag as they were.
    void readFailures_data()
    {
        // The comment at the right of this column is already given; values starting with '<' are
        // inline elements.
        QTest::addColumn<QString>("file");      // a fixture's name, or the element itself
        QTest::addColumn<QString>("reason");
        QTest::newRow("no element") << "missing_performance_functional.xml" << "Missing tag 'PerformanceFunctional'";
        QTest::newRow("no objective") << "missing_objective.xml" << "Missing tag 'Objective'";
        // The type attribute is matched with its letter case, so a different case counts as
        // unknown; the misspelling is the program's own text.
        QTest::newRow("letter case") << "objective_letter_case.xml" << "Unknown objetive tag";
        QTest::newRow("no type") << "objective_without_type.xml" << "Unknown objetive tag";
        QTest::newRow("no Minkowski parameter") << "missing_minkowski_parameter.xml" << "Missing tag 'MinkowskiParameter'";
        QTest::newRow("no regularization") << "missing_regularization.xml" << "Missing tag 'Regularization'";
        QTest::newRow("no norm weight") << "missing_norm_weight.xml" << "Missing tag 'NeuralParametersNormWeight'";
        QTest::newRow("unknown regularization") << "unknown_regularization.xml" << "Unknown regularization tag.";
        // A stored parameter that is no finite real would otherwise read as 0.
        const auto minkowski = [](const QString& value) {
            // Builds an element whose only parameter is the Minkowski one, with no regularization.
            return "<PerformanceFunctional><Objective Type='MINKOWSKI_ERROR_OBJECTIVE'><MinkowskiParameter>" + value
                   + "</MinkowskiParameter></Objective><Regularization Type='NO_REGULARIZATION'/></PerformanceFunctional>";
        };
        const auto weight = [](const QString& value) {
            // Builds an element whose only parameter is the norm weight, with sum squared error as
            // the objective.
            return "<PerformanceFunctional><Objective Type='SUM_SQUARED_ERROR_OBJECTIVE'/><Regularization "
                   "Type='NEURAL_PARAMETERS_NORM_REGULARIZATION'><NeuralParametersNormWeight>" + value
                   + "</NeuralParametersNormWeight></Regularization></PerformanceFunctional>";
        };
        const QString notFinite = "' is not a finite number";
        QTest::newRow("Minkowski comma") << minkowski("1,5") << "Value '1,5' of tag 'MinkowskiParameter" + notFinite;
        QTest::newRow("Minkowski no number") << minkowski("abc") << "Value 'abc' of tag 'MinkowskiParameter" + notFinite;
        QTest::newRow("Minkowski empty") << minkowski("") << "Value '' of tag 'MinkowskiParameter" + notFinite;
        QTest::newRow("weight nan") << weight("nan") << "Value 'nan' of tag 'NeuralParametersNormWeight" + notFinite;
        QTest::newRow("weight inf") << weight("inf") << "Value 'inf' of tag 'NeuralParametersNormWeight" + notFinite;
        // 1e999 overflows to infinity and so counts as not finite.
        QTest::newRow("weight overflow") << weight("1e999")
                                         << "Value '1e999' of tag 'NeuralParametersNormWeight" + notFinite;
        // Kept as 0, it would be saved as another number than the file holds.
        QTest::newRow("weight underflow") << weight("1e-400")
                                          << "Value '1e-400' of tag 'NeuralParametersNormWeight' is out of range: too "
                                             "close to 0 for a real number";
    }
    void readFailures()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        // Puts the page in a state unlike the defaults, so that any change made by a failed read
        // would show in before.
        list("objectiveListWidget")->setCurrentRow(2);
        list("regularizationListWidget")->setCurrentRow(0);
        field("minkowskiParameterLineEdit")->setText("1.1");
        project->setSaved(true);
        const QString before = page->toXML().toString(1);

        QString thrown;
        try {
            // Inline elements are parsed as given, and anything else is taken as a fixture's name.
            page->fromXML(parse(file.startsWith('<') ? file : fixture(file)));
        } catch (const std::logic_error& error) {
            thrown = QString::fromUtf8(error.what());
        }

        QCOMPARE(thrown, readFailure + reason);
        // The page writes the same text as before the read, so a failed read changes neither the
        // choices nor the fields.
        QCOMPARE(page->toXML().toString(1), before);
        QCOMPARE(field("minkowskiParameterLineEdit")->text(), QString("1.1"));
        QVERIFY(project->getSaved());
        // The failure is only thrown, never printed to the output widget.
        QVERIFY(outputLines().isEmpty());
    }

    // Reading runs the page's warning against the training strategy page as it
    // stands before its own element is read.
    void readWarnsAgainstLevenbergMarquardt()
    {
        auto* mainList = project->getTrainingStrategyWidget()->findChild<QListWidget*>("mainTrainingListWidget");
        // The test is skipped when the training strategy page has no such list.
        if (!mainList) QSKIP("the training strategy page is still a stub");
        list("regularizationListWidget")->setCurrentRow(0);
        // Row 4 of the training list is the algorithm named in the expected warning.
        mainList->setCurrentRow(4);
        // Choosing the algorithm under the default objective prints nothing, so any line after the
        // read comes from the read.
        QVERIFY(outputLines().isEmpty());

        // This fixture chooses the Minkowski objective with no regularization.
        page->fromXML(parse(fixture("minkowski_error.xml")));

        // Exactly one line is expected, so the warning is printed once per read.
        QCOMPARE(outputLines(), QStringList{
            "Perform training error: Minkowski error objective cannot work with Levenberg-Marquardt algorithm."});
    }
};

QTEST_MAIN(TestPerformanceFunctionalElement)
#include "test_performancefunctional_element.moc"
