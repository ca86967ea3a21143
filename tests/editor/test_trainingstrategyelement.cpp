/*
 * Tests the editor's training strategy page: how it writes and reads its XML element, refuses bad
 * stored or typed values, fits the evolutionary population to the network, checks task parameters,
 * and handles a Levenberg-Marquardt main algorithm beside an objective or regularization it cannot
 * work with. Each test builds a fresh ProjectFixture, drives the page's controls found by object
 * name, and often reads a fixture XML file, optionally changed first by a one-line mutation
 * string. Results are checked through the page's getters, the text toXML writes, the message a
 * call throws (caught by thrownBy), and the lines that reach the output panel. The helpers in the
 * anonymous namespace load, navigate and mutate fixture documents and set values on sibling pages.
 */
#include "test_trainingstrategy_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

namespace {

// The folder comes from a macro defined at build time; the trailing slash lets a bare file name be
// appended directly.
const QString fixtureFolder = QStringLiteral(KYVERN_TEST_DATA_DIR "/trainingstrategy/");

QString fixtureText(const QString& name)
{
    // roundTrip compares this text with what toXML(1) writes, so the fixture file's own layout and
    // indentation are what the writer must reproduce exactly.
    return requiredText(fixtureFolder + name);
}

QDomDocument fixtureDocument(const QString& name)
{
    QDomDocument document;
    // A fixture that does not parse stops the whole run with qFatal rather than failing one row,
    // so no test can pass or fail against a half-read document.
    if (!document.setContent(fixtureText(name))) qFatal("Bad fixture %s", qPrintable(name));
    return document;
}

// An element below another by a path of tag names, e.g. "Main/TrainingRateAlgorithm";
// null where the path leads nowhere.
QDomElement childAt(QDomElement element, const QString& path)
{
    // Each step takes the first child element with that tag, so later duplicates are never
    // reached; once a step misses, the element is null and stays null through the remaining steps.
    // Empty segments are skipped, so "Main/" walks the same as "Main". Example:
    // "Main/TrainingRateAlgorithm/TrainingRateMethod" takes three steps below the element passed
    // in.
    for (const QString& tag : path.split('/', Qt::SkipEmptyParts)) element = element.firstChildElement(tag);
    return element;
}

// The same below a fixture's root, where the element must be.
QDomElement elementAt(const QDomDocument& document, const QString& path)
{
    // The lookup starts at the document element, so paths never name the root itself.
    const QDomElement element = childAt(document.documentElement(), path);
    // A path that leads nowhere is fatal, so a mistyped path in a test row cannot silently act on
    // a null element and pass.
    if (element.isNull()) qFatal("No element %s", qPrintable(path));
    return element;
}

// Mutations of a fixture: "remove:path", "set:path=text", "type:path=text",
// "notype:path", "root:Name".
void mutate(QDomDocument& document, const QString& mutation)
{
    // Rows with an empty mutation use the fixture exactly as stored.
    if (mutation.isEmpty()) return;
    // section(':', 1) keeps everything after the first colon, so a value may hold further colons.
    // Example: "set:Main/PerformanceGoal=0.0010" gives verb "set", rest
    // "Main/PerformanceGoal=0.0010", path "Main/PerformanceGoal" and value "0.0010".
    const QString verb = mutation.section(':', 0, 0);
    const QString rest = mutation.section(':', 1);
    const QString path = rest.section('=', 0, 0);
    // Where rest has no '=', as in "remove:Main", the path is all of rest and the value is empty;
    // section('=', 1) also keeps any later '=' inside the value.
    const QString value = rest.section('=', 1);
    // The root verb takes all of rest as the new tag name and returns before elementAt, so it
    // needs no path that exists.
    if (verb == "root") {
        document.documentElement().setTagName(rest);
        return;
    }
    // Every other verb needs its element to exist; elementAt stops the run if it does not.
    QDomElement element = elementAt(document, path);
    if (verb == "remove") {
        // Only the first element the path leads to is removed, so a duplicate later in the same
        // parent would still be found by the reader.
        element.parentNode().removeChild(element);
    } else if (verb == "set") {
        while (!element.firstChild().isNull()) element.removeChild(element.firstChild());
        // With an empty value the element is left with no children at all, which is how the "real
        // empty" and "flag empty" rows give the reader an element whose text is empty rather than
        // an absent one.
        if (!value.isEmpty()) element.appendChild(document.createTextNode(value));
    } else if (verb == "type") {
        // "type:Main=" stores an empty Type attribute, while "notype:Main" removes it; the failure
        // rows expect the same message for both.
        element.setAttribute("Type", value);
    } else if (verb == "notype") {
        element.removeAttribute("Type");
    } else {
        // An unknown verb is fatal, so a misspelt mutation cannot leave the fixture unchanged and
        // let a row pass by accident.
        qFatal("Unknown mutation %s", qPrintable(mutation));
    }
}

QDomDocument mutatedFixture(const QString& name, const QString& mutation)
{
    // The file is parsed anew on every call, so a mutation in one row never carries into another.
    QDomDocument document = fixtureDocument(name);
    mutate(document, mutation);
    return document;
}

QString describe(QWidget* widget)
{
    // Turns a control into the text readValues rows expect: a spin box gives its number, a combo
    // box its current text, a check box "checked" or "unchecked", and a line edit its text. None
    // of these classes derives from another, so the order of the casts does not change the result.
    if (auto* spinBox = qobject_cast<QSpinBox*>(widget)) return QString::number(spinBox->value());
    if (auto* comboBox = qobject_cast<QComboBox*>(widget)) return comboBox->currentText();
    if (auto* checkBox = qobject_cast<QCheckBox*>(widget)) return checkBox->isChecked() ? "checked" : "unchecked";
    if (auto* lineEdit = qobject_cast<QLineEdit*>(widget)) return lineEdit->text();
    // Any other widget gives an empty string, which would only match a row that expects "".
    return QString();
}

// Each head is the first line of every message its reader throws, naming the reader; the rows
// append the reason. Messages are compared whole, so each head must match the thrown text
// character for character, including its spacing.
const QString fromXmlHead = "Error: void TrainingStrategyWidget::fromXML(const QDomDocument&)\n";
const QString rsHead = "Error: void TrainingStrategyWidget::randomSearchFromXML(const QDomDocument&)\n";
const QString eaHead = "Error: void TrainingStrategyWidget::evolutionaryAlgorithmFromXML(const QDomDocument&)\n";
const QString gdHead = "Error: void TrainingStrategyWidget::gradientDescentFromXML(const QDomDocument&)\n";
const QString cgHead = "Error: void TrainingStrategyWidget::conjugateGradientFromXML(const QDomDocument&)\n";
const QString qnmHead = "Error: void TrainingStrategyWidget::quasiNewtonMethodFromXML(const QDomDocument&)\n";
const QString lmaHead = "Error:void TrainingStrategyWidget::levenbergMarquardtAlgorithmFromXML(const QDomDocument&)\n";

// Written to the output panel when the Levenberg-Marquardt main page is shown beside such an
// objective or regularization, and thrown with the same text by checkLevenbergMarquardtPageError.
const QString rmseWarning =
    "Perform training error: Levenberg-Marquardt algorithm cannot work with root-mean squared error objective.";
const QString minkowskiWarning =
    "Perform training error: Levenberg-Marquardt algorithm cannot work with Minkowski error objective.";
const QString parametersNormWarning =
    "Perform training error: Levenberg-Marquardt algorithm cannot work with neural parameters norm regularization.";

// The number of parameters the network page reports, set through its own
// field where that page has landed; otherwise the placeholder's 0.
unsigned setParametersNumber(ProjectFixture& fixture, unsigned number)
{
    // siblingControl gives null when the network page is absent or has no child of that name; only
    // then is nothing typed.
    auto* field = fixture.siblingControl<QLineEdit>(fixture.project->getNeuralNetworkWidget(),
                                                    "parametersNumberLineEdit");
    if (field) field->setText(QString::number(number));
    // The count is always read back from the network page, so callers compare it with what they
    // asked for and skip or fail when it differs.
    return fixture.project->getNeuralNetworkWidget()->getParametersNumber();
}

// Picks an objective on the performance functional page; false where that
// page has not landed.
bool selectObjective(ProjectFixture& fixture, int row)
{
    // The same null rule as in setParametersNumber: no list found means nothing is selected and
    // false is returned.
    auto* objectives = fixture.siblingControl<QListWidget>(fixture.project->getPerformanceFunctionalWidget(),
                                                           "objectiveListWidget");
    if (!objectives) return false;
    // The row number is passed as given; the tests name what each row selects only through their
    // messages and data tags.
    objectives->setCurrentRow(row);
    return true;
}

} // namespace

// Each private slot is a Qt Test function; a slot ending in _data fills the table for the slot of
// the same name, which runs once per row and pulls its columns with QFETCH in the order they were
// added.
class TestTrainingStrategyElement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt Test calls initTestCase once before the first test function, so this setup is shared
        // by every test below.
        initEditorResources();
    }

    // Writing and reading

    void roundTrip_data()
    {
        // For each row: the fixture file, and the names getInitPage and getMainPage must report
        // once that file has been read.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("init");
        QTest::addColumn<QString>("main");
        // The six files together cover each initialization algorithm and each main algorithm,
        // including the page with none selected.
        QTest::newRow("none, none") << "none_none.xml" << "NO_INITIALIZATION" << "NO_MAIN";
        QTest::newRow("random search, gradient descent") << "random_search_gradient_descent.xml" << "RANDOM_SEARCH"
                                                         << "GRADIENT_DESCENT";
        QTest::newRow("none, conjugate gradient") << "none_conjugate_gradient.xml" << "NO_INITIALIZATION"
                                                  << "CONJUGATE_GRADIENT";
        QTest::newRow("none, quasi-Newton") << "none_quasi_newton_method.xml" << "NO_INITIALIZATION"
                                            << "QUASI_NEWTON_METHOD";
        QTest::newRow("random search, Levenberg-Marquardt") << "random_search_levenberg_marquardt.xml"
                                                            << "RANDOM_SEARCH" << "LEVENBERG_MARQUARDT_ALGORITHM";
        QTest::newRow("evolutionary, quasi-Newton") << "evolutionary_algorithm_quasi_newton_method.xml"
                                                    << "EVOLUTIONARY_ALGORITHM" << "QUASI_NEWTON_METHOD";
    }
    // Known-good files: read, write, and the text comes back unchanged.
    void roundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, init);
        QFETCH(QString, main);
        ProjectFixture first;
        // The evolutionary fixture stores individuals of two values, and writing redraws a
        // population that does not fit the network (see populationIsMadeToFitOnWriting); without a
        // network of two parameters the written text could not equal the file, so the row is
        // skipped.
        if (init == "EVOLUTIONARY_ALGORITHM" && setParametersNumber(first, 2) != 2) {
            QSKIP("The stored population needs a network of two parameters");
        }
        // The page starts from its own defaults; every value written afterwards must come from the
        // file.
        first.page()->fromXML(fixtureDocument(name));
        QCOMPARE(first.page()->getInitPage(), init);
        QCOMPARE(first.page()->getMainPage(), main);
        // Indentation 1 is the layout the fixture files hold, so the written text can be compared
        // with the file as a whole string.
        const QString written = first.page()->toXML().toString(1);
        // An exact match shows every element, its order and each value's written form survive a
        // read and a write.
        QCOMPARE(written, fixtureText(name));

        // And once more through a page that never saw the file.
        ProjectFixture second;
        // Its result is not checked here: the evolutionary row has already skipped above if the
        // count could not be set.
        setParametersNumber(second, 2);
        QDomDocument document;
        QVERIFY(document.setContent(written));
        // Reading the written text into a page that never saw the file shows that the writer's
        // output is itself readable and that it is stable under a second pass.
        second.page()->fromXML(document);
        QCOMPARE(second.page()->toXML().toString(1), written);
    }

    void startStateWritesAndReadsBack()
    {
        ProjectFixture fixture;
        TrainingStrategyWidget* page = fixture.page();
        // Selecting this row makes toXML write an Initialization element whose values the rs
        // controls below take back.
        fixture.control<QListWidget>("initTrainingListWidget")->setCurrentRow(1);
        const QDomDocument written = page->toXML();
        // The page's start value for the goal is written as "0.001".
        QCOMPARE(elementAt(written, "Initialization/PerformanceGoal").text(), QString("0.001"));
        // Reading the page's own output back must leave its start state as it was: goal 0.001,
        // first rate 0.01, maximum time 600 and the performance history box checked.
        page->fromXML(written);
        QCOMPARE(fixture.control<QLineEdit>("rsPerformanceGoalLineEdit")->text(), QString("0.001"));
        QCOMPARE(fixture.control<QLineEdit>("rsFirstTraningRateLineEdit")->text(), QString("0.01"));
        QCOMPARE(page->getRsMaximumTime(), 600);
        QVERIFY(page->getRsReservePerformanceHistory());
    }

    void onlyTheSelectedAlgorithmsAreWritten()
    {
        ProjectFixture fixture;
        TrainingStrategyWidget* page = fixture.page();
        // The page starts at no initialization and the quasi-Newton method (see parameterChecks),
        // so gradient descent and random search fields are not part of what is written.
        const QString before = page->toXML().toString(1);
        fixture.control<QLineEdit>("gdPerformanceGoalLineEdit")->setText("7");
        fixture.control<QSpinBox>("rsMaximumTimeSB")->setValue(5);
        // Text is compared whole, so any field of an unselected page leaking into the output would
        // show here.
        QCOMPARE(page->toXML().toString(1), before);

        // Row 1 of the main list selects gradient descent, as the Type checked next bears out; the
        // value typed into its goal field before the switch is now written.
        fixture.control<QListWidget>("mainTrainingListWidget")->setCurrentRow(1);
        const QDomDocument written = page->toXML();
        const QDomElement main = written.documentElement().firstChildElement("Main");
        QCOMPARE(main.attribute("Type"), QString("GRADIENT_DESCENT"));
        // The training rate algorithm comes first inside Main.
        QCOMPARE(main.firstChildElement().tagName(), QString("TrainingRateAlgorithm"));
        QCOMPARE(main.firstChildElement("PerformanceGoal").text(), QString("7"));
        // No quasi-Newton element appears, though that page was the one shown before the switch.
        QVERIFY(main.firstChildElement("InverseHessianApproximationMethod").isNull());
        // childNodes counts every node, so any stray text or comment node inside Main would also
        // change this count of 12.
        QCOMPARE(main.childNodes().size(), 12);
        // The root holds exactly Initialization then Main.
        QCOMPARE(written.documentElement().childNodes().size(), 2);
        QCOMPARE(written.documentElement().firstChildElement().tagName(), QString("Initialization"));
    }

    void realsAreWrittenInTheProjectFileForm_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        // The rows pin the written form: at most six significant digits (123.4567 becomes
        // 123.457), trailing zeros dropped (10.0 becomes 10), and an exponent of at least two
        // digits where the number is very small or large (0.00001 becomes 1e-05, 10000000 becomes
        // 1e+07), while 0.0001 stays in fixed form.
        QTest::newRow("1.0e-6") << "1.0e-6" << "1e-06";
        QTest::newRow("0.001") << "0.001" << "0.001";
        QTest::newRow("0.0001") << "0.0001" << "0.0001";
        QTest::newRow("0.00001") << "0.00001" << "1e-05";
        QTest::newRow("10.0") << "10.0" << "10";
        QTest::newRow("123.4567") << "123.4567" << "123.457";
        QTest::newRow("ten million") << "10000000" << "1e+07";
    }
    void realsAreWrittenInTheProjectFileForm()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        ProjectFixture fixture;
        // Gradient descent must be the selected main page, or its goal field would not be written
        // at all.
        fixture.control<QListWidget>("mainTrainingListWidget")->setCurrentRow(1);
        fixture.control<QLineEdit>("gdPerformanceGoalLineEdit")->setText(typed);
        // The field's text is turned into a number and written again, so the written form can
        // differ from what was typed.
        QCOMPARE(elementAt(fixture.page()->toXML(), "Main/PerformanceGoal").text(), written);
    }

    void readValues_data()
    {
        // For each row: the fixture, a mutation, the control's object name and the text describe
        // must give for that control after reading.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mutation");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");
        const QString gd = "random_search_gradient_descent.xml";
        const QString ea = "evolutionary_algorithm_quasi_newton_method.xml";
        const QString cg = "none_conjugate_gradient.xml";
        const QString qnm = "none_quasi_newton_method.xml";
        auto row = [](const char* tag, const QString& name, const QString& mutation, const QString& control,
                      const QString& shown) { QTest::newRow(tag) << name << mutation << control << shown; };
        // Reals are shown normalised: "0.0010" becomes 0.001 and "2.5e-3" becomes 0.0025.
        row("real trailing zero", gd, "set:Main/PerformanceGoal=0.0010", "gdPerformanceGoalLineEdit", "0.001");
        row("real exponent", gd, "set:Main/PerformanceGoal=2.5e-3", "gdPerformanceGoalLineEdit", "0.0025");
        // 999999999 is the top a count may hold; blanks around a whole number are trimmed before
        // it is read, so " 7 " shows 7.
        row("count top", gd, "set:Main/MaximumIterationsNumber=999999999", "gdMaximumIterationsNumberSB",
            "999999999");
        row("count blanks", gd, "set:Main/MaximumTime= 7 ", "gdMaximumTimeSB", "7");
        row("period top", gd, "set:Initialization/TrainingRateReductionPeriod=99", "rsTrainingRateReductionPeriodSB",
            "99");
        row("elitism", ea, "set:Initialization/ElitismSize=3", "eaElitismSizeSB", "3");
        // A flag stored as any non-zero whole number checks its box, 0 unchecks it; readValues
        // unchecks the box first, so "checked" here comes from the file.
        row("flag two", gd, "set:Main/ReservePerformanceHistory=2", "gdReservePerformanceHistoryCB", "checked");
        row("flag zero", gd, "set:Main/ReserveGradientNormHistory=0", "gdReserveGradientNormHistoryCB", "unchecked");
        // A method name that does not match the combo box's text exactly, whether by spelling, by
        // case or by a leading blank, leaves the combo box showing the texts these rows expect;
        // the unchanged file shows the stored "Fixed".
        row("method no match", cg, "set:Main/TrainingRateAlgorithm/TrainingRateMethod=Golden", "cgTrainingRateMethodCBB",
            "BrentMethod");
        row("method lower case", cg, "set:Main/TrainingRateAlgorithm/TrainingRateMethod=fixed",
            "cgTrainingRateMethodCBB", "BrentMethod");
        row("method blank", cg, "set:Main/TrainingRateAlgorithm/TrainingRateMethod= Fixed", "cgTrainingRateMethodCBB",
            "BrentMethod");
        row("method exact", cg, "", "cgTrainingRateMethodCBB", "Fixed");
        row("direction no match", cg, "set:Main/TrainingDirectionMethod=pr", "cgTrainingDirectionMethodCBB", "FR");
        row("inverse Hessian no match", qnm, "set:Main/InverseHessianApproximationMethod=dfp",
            "qnmInverseHessianMethodCBB", "BFGS");
        row("rs flag two", gd, "set:Initialization/ReservePerformanceHistory=2", "rsReservePerformanceHistoryCB",
            "checked");
        // For the recombination method the lower-case "line" shows "Line"; the unchanged file
        // shows "Intermediate".
        row("recombination lower case", ea, "set:Initialization/RecombinationMethod=line", "eaRecombinationMethodCBB",
            "Line");
        row("recombination second", ea, "", "eaRecombinationMethodCBB", "Intermediate");
        // Evolutionary reals follow the same rule: "0.25" stays as stored, "1.0e-3" is shown as
        // 0.001.
        row("ea real as stored", ea, "set:Initialization/RecombinationSize=0.25", "eaRecombinationSizeLineEdit", "0.25");
        row("ea real normalised", ea, "set:Initialization/MeanPerformanceGoal=1.0e-3", "eaMeanPerformanceGoalLineEdit",
            "0.001");
        // The expected "" is replaced by "0.75" in readValues once the removed goal has been added
        // back among strangers.
        row("order and strangers", gd, "remove:Main/PerformanceGoal", "gdPerformanceGoalLineEdit", "");
    }
    void readValues()
    {
        QFETCH(QString, name);
        QFETCH(QString, mutation);
        QFETCH(QString, control);
        QFETCH(QString, shown);
        ProjectFixture fixture;
        // Each check starts from a known state: the three combo boxes at their first entry and two
        // history boxes unchecked, so an unmatched name and a non-zero flag each show a change, or
        // lack of one, that the file alone decides.
        fixture.control<QComboBox>("cgTrainingRateMethodCBB")->setCurrentIndex(0);
        fixture.control<QComboBox>("qnmInverseHessianMethodCBB")->setCurrentIndex(0);
        fixture.control<QComboBox>("cgTrainingDirectionMethodCBB")->setCurrentIndex(0);
        fixture.control<QCheckBox>("gdReservePerformanceHistoryCB")->setChecked(false);
        fixture.control<QCheckBox>("rsReservePerformanceHistoryCB")->setChecked(false);
        QDomDocument document = mutatedFixture(name, mutation);
        // Only the row that removes an element rebuilds it here; its tag is the only one starting
        // with "remove:".
        if (mutation.startsWith("remove:")) {
            // Put the element back last, among strangers: look-ups go by name.
            QDomElement main = elementAt(document, "Main");
            QDomElement stranger = document.createElement("Stranger");
            stranger.appendChild(document.createTextNode("9"));
            // The stranger goes first, so the reader must skip an element it does not know before
            // reaching the goal.
            main.insertBefore(stranger, main.firstChild());
            QDomElement goal = document.createElement("PerformanceGoal");
            goal.appendChild(document.createTextNode("0.75"));
            main.appendChild(goal);
            QDomElement second = document.createElement("PerformanceGoal");
            second.appendChild(document.createTextNode("0.5"));
            // Two PerformanceGoal elements follow; the expected 0.75 shows the first one found by
            // name is read and the later 0.5 is ignored.
            main.appendChild(second);
            shown = "0.75";
        }
        fixture.page()->fromXML(document);
        // control<QWidget> fails the whole run if the name is not found, so a row naming a missing
        // control cannot pass.
        QCOMPARE(describe(fixture.control<QWidget>(control)), shown);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mutation");
        // reader names which method is called, and message is the full text it must throw.
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("message");
        const QString rsgd = "random_search_gradient_descent.xml";
        const QString ea = "evolutionary_algorithm_quasi_newton_method.xml";
        const QString cg = "none_conjugate_gradient.xml";
        const QString qnm = "none_quasi_newton_method.xml";
        const QString lma = "random_search_levenberg_marquardt.xml";
        auto row = [](const char* tag, const QString& name, const QString& mutation, const QString& reader,
                      const QString& message) { QTest::newRow(tag) << name << mutation << reader << message; };
        // Renaming the root shows fromXML needs the document element to be TrainingStrategy; the
        // message ends with a blank, and each message must match exactly, trailing blank or not.
        row("no TrainingStrategy", rsgd, "root:Strategy", "frame", fromXmlHead + "Missing tag 'TrainingStrategy' ");
        row("no Initialization", rsgd, "remove:Initialization", "frame", fromXmlHead + "Missing tag 'Initialization'");
        // The Type is matched exactly: a lower-case name, an empty Type and no Type at all each
        // count as unknown.
        row("unknown initialization", rsgd, "type:Initialization=random_search", "frame",
            fromXmlHead + "Unknown initialization training algorithm tag");
        row("no Main", rsgd, "remove:Main", "frame", fromXmlHead + "Missing tag 'Main'");
        row("unknown main", rsgd, "type:Main=gradient_descent", "frame", fromXmlHead + "Unknown main training algorithm tag ");
        row("empty main type", rsgd, "type:Main=", "frame", fromXmlHead + "Unknown main training algorithm tag ");
        row("absent main type", rsgd, "notype:Main", "frame", fromXmlHead + "Unknown main training algorithm tag ");
        // A missing element anywhere inside an algorithm's element is reported by that algorithm's
        // own reader, with its own head, even when fromXML is the method called.
        row("rs MaximumTime", rsgd, "remove:Initialization/MaximumTime", "frame", rsHead + "Missing tag 'MaximumTime' ");
        row("rs FirstTrainingRate", rsgd, "remove:Initialization/FirstTrainingRate", "frame",
            rsHead + "Missing tag 'FirstTrainingRate' ");
        // An empty mutation with a single-algorithm reader calls it on the whole fixture document;
        // each such reader reports its Initialization or Main tag missing, as these rows expect.
        row("rs Initialization", rsgd, "", "rs", rsHead + "Missing tag 'Initialization'");
        row("ea Population", ea, "remove:Initialization/Population", "frame", eaHead + "Missing tag 'Population' ");
        row("ea BestPerformanceGoal", ea, "remove:Initialization/BestPerformanceGoal", "frame",
            eaHead + "Missing tag 'BestPerformanceGoal' ");
        row("ea MutationRange", ea, "remove:Initialization/MutationRange", "frame", eaHead + "Missing tag 'MutationRange'");
        row("ea ReserveGeneralization", ea, "remove:Initialization/ReserveGeneralizationPerformanceHistory", "frame",
            eaHead + "Missing tag 'ReserveGeneralizationPerformanceHistory' ");
        row("ea Initialization", ea, "", "ea", eaHead + "Missing tag 'Initialization' ");
        row("gd TrainingRateAlgorithm", rsgd, "remove:Main/TrainingRateAlgorithm", "frame",
            gdHead + "Missing tag 'TrainingRateAlgorithm' ");
        row("gd TrainingRateTolerance", rsgd, "remove:Main/TrainingRateAlgorithm/TrainingRateTolerance", "frame",
            gdHead + "Missing tag 'TrainingRateTolerance' ");
        row("gd ReserveGradientNormHistory", rsgd, "remove:Main/ReserveGradientNormHistory", "frame",
            gdHead + "Missing tag 'ReserveGradientNormHistory' ");
        row("gd Main", rsgd, "", "gd", gdHead + "Missing tag 'Main' ");
        row("cg TrainingDirectionMethod", cg, "remove:Main/TrainingDirectionMethod", "frame",
            cgHead + "Missing tag 'TrainingDirectionMethod' ");
        row("cg MaximumTime", cg, "remove:Main/MaximumTime", "frame", cgHead + "Missing tag 'MaximumTime' ");
        row("cg Main", cg, "", "cg", cgHead + "Missing tag 'Main' ");
        row("qnm InverseHessian", qnm, "remove:Main/InverseHessianApproximationMethod", "frame",
            qnmHead + "Missing tag 'InverseHessianApproximationMethod' ");
        row("qnm Main", qnm, "", "qnm", qnmHead + "Missing tag 'Main' ");
        row("lma DampingParameterFactor", lma, "remove:Main/DampingParameterFactor", "frame",
            lmaHead + "Missing tag 'DampingParameterFactor' ");
        row("lma GradientNormGoal", lma, "remove:Main/GradientNormGoal", "frame", lmaHead + "Missing tag 'GradientNormGoal' ");
        row("lma Main", lma, "", "lma", lmaHead + "Missing tag 'Main' ");
    }
    // Readers throw their texts and write no error line.
    void failures()
    {
        QFETCH(QString, name);
        QFETCH(QString, mutation);
        QFETCH(QString, reader);
        QFETCH(QString, message);
        ProjectFixture fixture;
        TrainingStrategyWidget* page = fixture.page();
        QDomDocument document = mutatedFixture(name, mutation);
        // Every entry captures the page and the document by reference; each is only called inside
        // this test function, while both are alive.
        const QMap<QString, std::function<void()>> readers = {
            {"frame", [&] { page->fromXML(document); }},
            {"rs", [&] { page->randomSearchFromXML(document); }},
            {"ea", [&] { page->evolutionaryAlgorithmFromXML(document); }},
            {"gd", [&] { page->gradientDescentFromXML(document); }},
            {"cg", [&] { page->conjugateGradientFromXML(document); }},
            {"qnm", [&] { page->quasiNewtonMethodFromXML(document); }},
            {"lma", [&] { page->levenbergMarquardtAlgorithmFromXML(document); }},
        };
        // thrownBy runs the reader and gives back the text it threw; an empty map entry is never
        // reached since every reader column value has an entry.
        QCOMPARE(thrownBy(readers.value(reader)), message);
        // Selecting the Levenberg-Marquardt page before its values are read warns
        // of the page's default regularization, as a user's change would.
        const bool selectsLevenbergMarquardt = reader == "frame" && name.contains("levenberg_marquardt");
        // For every other row the panel stays empty, so a reader that throws writes no error line
        // of its own.
        QCOMPARE(fixture.outputLines(), selectsLevenbergMarquardt ? QStringList{parametersNormWarning} : QStringList());
    }

    void failedReadsKeepWhatWasSet()
    {
        {
            // Unknown initialization: nothing changed.
            ProjectFixture fixture;
            // Marked saved first, so the check at the end shows whether the failed read marked the
            // project changed.
            fixture.project->setSaved(true);
            QDomDocument document = mutatedFixture("random_search_gradient_descent.xml", "type:Initialization=RANDOM");
            // The exact message is covered in failures; here only the state left after the throw
            // is checked.
            QVERIFY(!thrownBy([&] { fixture.page()->fromXML(document); }).isEmpty());
            // An unknown initialization type stops the read before anything is set: the page stays
            // at no initialization with the random search maximum time at its default 600, and the
            // project still reports saved.
            QCOMPARE(fixture.page()->getInitPage(), QString("NO_INITIALIZATION"));
            QCOMPARE(fixture.page()->getRsMaximumTime(), 600);
            QVERIFY(fixture.project->getSaved());
        }
        {
            // Unknown main: the initialization algorithm is read, the main one is not.
            ProjectFixture fixture;
            QDomDocument document = mutatedFixture("random_search_gradient_descent.xml", "type:Main=gradient_descent");
            QVERIFY(!thrownBy([&] { fixture.page()->fromXML(document); }).isEmpty());
            // The initialization element is read in full (its maximum time 90 comes from the file)
            // before the unknown main type throws.
            QCOMPARE(fixture.page()->getInitPage(), QString("RANDOM_SEARCH"));
            QCOMPARE(fixture.page()->getRsMaximumTime(), 90);
            // The main list and page keep their start state, the quasi-Newton method at row 3, and
            // gradient descent keeps its default maximum time 3600.
            QCOMPARE(fixture.page()->getMainPage(), QString("QUASI_NEWTON_METHOD"));
            QCOMPARE(fixture.control<QListWidget>("mainTrainingListWidget")->currentRow(), 3);
            QCOMPARE(fixture.page()->getGdMaximumTime(), 3600);
            // The partly read file leaves the project reported unsaved.
            QVERIFY(!fixture.project->getSaved());
        }
        {
            // A missing element late in a main element: what came before it is set.
            ProjectFixture fixture;
            QDomDocument document =
                mutatedFixture("random_search_gradient_descent.xml", "remove:Main/ReserveGradientNormHistory");
            QVERIFY(!thrownBy([&] { fixture.page()->fromXML(document); }).isEmpty());
            // The page is switched to gradient descent, row 1 of the list, before its values are
            // read.
            QCOMPARE(fixture.page()->getMainPage(), QString("GRADIENT_DESCENT"));
            QCOMPARE(fixture.control<QListWidget>("mainTrainingListWidget")->currentRow(), 1);
            // Values read before the missing element keep the file's values; the missing element's
            // own box stays unchecked.
            QCOMPARE(fixture.page()->getGdMaximumTime(), 120);
            QVERIFY(fixture.page()->getGdReserveGeneralizationPerformanceHistory());
            QVERIFY(!fixture.page()->getGdReserveGradientNormHistory());
        }
        {
            // A missing element first in a main element: nothing of that page changes.
            ProjectFixture fixture;
            QDomDocument document =
                mutatedFixture("none_conjugate_gradient.xml", "remove:Main/TrainingDirectionMethod");
            QVERIFY(!thrownBy([&] { fixture.page()->fromXML(document); }).isEmpty());
            // The page switch happens even though the first element read is missing.
            QCOMPARE(fixture.page()->getMainPage(), QString("CONJUGATE_GRADIENT"));
            // None of the conjugate gradient values change: the method stays BrentMethod and the
            // maximum time stays 3600.
            QCOMPARE(fixture.page()->getCgTrainingRateMethod(), QString("BrentMethod"));
            QCOMPARE(fixture.page()->getCgMaximumTime(), 3600);
        }
        {
            // Evolutionary: the population and the values before the gap are set.
            ProjectFixture fixture;
            QDomDocument document =
                mutatedFixture("evolutionary_algorithm_quasi_newton_method.xml",
                               "remove:Initialization/BestPerformanceGoal");
            QVERIFY(!thrownBy([&] { fixture.page()->fromXML(document); }).isEmpty());
            // The population is stored one individual per line, each value followed by a blank;
            // here four individuals of two values.
            QCOMPARE(fixture.page()->getPopulationString(), QString("0.5 -1.2 \n0.03 2 \n-0.7 1.5 \n1 -0.25 \n"));
            // Values read before the gap take the file's values: the recombination method and the
            // standard deviation goal 0.0005.
            QCOMPARE(fixture.page()->getEaRecombinationMethod(), QString("Intermediate"));
            QCOMPARE(fixture.page()->getEaStandardDeviationPerformanceGoal(), 0.0005);
            // The missing goal's field keeps its start text "1.0e-3", not normalised, since
            // nothing was read into it.
            QCOMPARE(fixture.control<QLineEdit>("eaBestPerformanceGoalLineEdit")->text(), QString("1.0e-3"));
            // The maximum time sits after the gap, so it keeps its default 3600.
            QCOMPARE(fixture.page()->getEaMaximumTime(), 3600);
        }
    }

    void noAlgorithmElementsIgnoreTheirChildren()
    {
        ProjectFixture fixture;
        // Starting from random search shows that reading no initialization moves the list back to
        // row 0 rather than leaving it alone.
        fixture.control<QListWidget>("initTrainingListWidget")->setCurrentRow(1);
        QDomDocument document = fixtureDocument("none_none.xml");
        QDomElement stray = document.createElement("MaximumTime");
        stray.appendChild(document.createTextNode("5"));
        // A MaximumTime element is added under the Main element whose Type names no algorithm.
        elementAt(document, "Main").appendChild(stray);
        fixture.page()->fromXML(document);
        QCOMPARE(fixture.page()->getInitPage(), QString("NO_INITIALIZATION"));
        QCOMPARE(fixture.control<QListWidget>("initTrainingListWidget")->currentRow(), 0);
        QCOMPARE(fixture.page()->getMainPage(), QString("NO_MAIN"));
        QCOMPARE(fixture.control<QListWidget>("mainTrainingListWidget")->currentRow(), 0);
        // The stray value reaches no algorithm: the quasi-Newton maximum time stays at its default
        // 3600.
        QCOMPARE(fixture.page()->getQnmMaximumTime(), 3600);
    }

    // A value that is no finite real, or no whole number its control holds as
    // it stands, is refused by the reader that meets it, with its line in the
    // output panel as well as in the exception.
    void refusedValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mutation");
        // Each row has the fixture, the mutation and the full message thrown, which is also the
        // last output line.
        QTest::addColumn<QString>("message");
        const QString gd = "random_search_gradient_descent.xml";
        const QString ea = "evolutionary_algorithm_quasi_newton_method.xml";
        const QString lma = "random_search_levenberg_marquardt.xml";
        auto row = [](const char* tag, const QString& name, const QString& mutation, const QString& message) {
            QTest::newRow(tag) << name << mutation << message;
        };
        const QString notFinite = "' is not a finite number";
        const QString notWhole = "' is not a whole number";
        // Reals that parse to NaN or infinity are refused; "1e999" overflows to infinity, so it is
        // refused the same way.
        row("nan goal", gd, "set:Main/PerformanceGoal=nan", gdHead + "Value 'nan' of tag 'PerformanceGoal" + notFinite);
        row("inf tolerance", gd, "set:Main/TrainingRateAlgorithm/TrainingRateTolerance=inf",
            gdHead + "Value 'inf' of tag 'TrainingRateTolerance" + notFinite);
        row("overflow", gd, "set:Initialization/FirstTrainingRate=1e999",
            rsHead + "Value '1e999' of tag 'FirstTrainingRate" + notFinite);
        row("-inf mutation rate", ea, "set:Initialization/MutationRate=-inf",
            eaHead + "Value '-inf' of tag 'MutationRate" + notFinite);
        // The blanks around " NaN " are trimmed before the value is reported, so the message names
        // 'NaN'.
        row("NaN damping", lma, "set:Main/DampingParameterFactor= NaN ",
            lmaHead + "Value 'NaN' of tag 'DampingParameterFactor" + notFinite);
        // Population values go to the engine as they stand: numbers only.
        row("nan in the population", ea, "set:Initialization/Population=0.5 1\nnan inf x\n",
            eaHead + "Value 'nan' of tag 'Population" + notFinite);
        row("word in the population", ea, "set:Initialization/Population=0.5 1 \n2 x \n",
            eaHead + "Value 'x' of tag 'Population" + notFinite);
        // A comma is not taken as a decimal separator, so "0,5" is refused as it stands.
        row("comma in the population", ea, "set:Initialization/Population=0,5 1 \n",
            eaHead + "Value '0,5' of tag 'Population" + notFinite);
        row("overflow in the population", ea, "set:Initialization/Population=1 \n\t-1e999 \n",
            eaHead + "Value '-1e999' of tag 'Population" + notFinite);
        // A stored size obeys the rules of a typed one; the limit is checked
        // before any individual is built.
        row("odd size in the population", ea, "set:Initialization/Population=0.5 1 \n2 3 \n4 5 \n6 7 \n8 9 \n",
            eaHead + "The value of population size cannot be odd");
        row("two individuals in the population", ea, "set:Initialization/Population=0.5 1 \n2 3 \n",
            eaHead + "The value of population size cannot be less than 4");
        row("values beyond the limit in the population", ea,
            "set:Initialization/Population=" + QString("0 ").repeated(2500001) + "\n" + QString("0 ").repeated(2500001),
            eaHead + "The population size times the number of parameters cannot exceed 5000000");
        // No number at all is no longer read as 0.
        row("real no number", gd, "set:Main/PerformanceGoal=abc", gdHead + "Value 'abc' of tag 'PerformanceGoal" + notFinite);
        row("real empty", gd, "set:Initialization/FirstTrainingRate=",
            rsHead + "Value '' of tag 'FirstTrainingRate" + notFinite);
        row("real comma", ea, "set:Initialization/SelectivePressure=1,5",
            eaHead + "Value '1,5' of tag 'SelectivePressure" + notFinite);
        // Counts the spin box would bring to its bounds, or read as 0.
        const QString iterationsRange = "' is outside the range 1 to 999999999";
        // Counts must lie between 1 and 999999999; 0, negatives and values too large for an int or
        // for 64 bits are all reported as out of range, not as no whole number.
        row("count zero", gd, "set:Main/MaximumIterationsNumber=0",
            gdHead + "Value '0' of tag 'MaximumIterationsNumber" + iterationsRange);
        row("count negative", gd, "set:Main/MaximumIterationsNumber=-5",
            gdHead + "Value '-5' of tag 'MaximumIterationsNumber" + iterationsRange);
        row("count word", gd, "set:Main/MaximumIterationsNumber=ten",
            gdHead + "Value 'ten' of tag 'MaximumIterationsNumber" + notWhole);
        row("count above range", gd, "set:Main/MaximumIterationsNumber=2000000000",
            gdHead + "Value '2000000000' of tag 'MaximumIterationsNumber" + iterationsRange);
        row("count beyond int", gd, "set:Main/MaximumIterationsNumber=99999999999",
            gdHead + "Value '99999999999' of tag 'MaximumIterationsNumber" + iterationsRange);
        row("count beyond 64 bits", gd, "set:Main/MaximumIterationsNumber=99999999999999999999",
            gdHead + "Value '99999999999999999999' of tag 'MaximumIterationsNumber" + iterationsRange);
        // A flag's range is that of a 32-bit int; a value past 64 bits is still reported against
        // that range.
        row("flag beyond 64 bits", gd, "set:Main/ReserveGradientNormHistory=-99999999999999999999",
            gdHead + "Value '-99999999999999999999' of tag 'ReserveGradientNormHistory' is outside the range -2147483648 to 2147483647");
        // An exponent form is not a whole number, even where its value would be.
        row("count with exponent", lma, "set:Main/MaximumTime=1e3", lmaHead + "Value '1e3' of tag 'MaximumTime" + notWhole);
        // The reduction period and elitism size allow 0 to 99.
        row("period above range", gd, "set:Initialization/TrainingRateReductionPeriod=150",
            rsHead + "Value '150' of tag 'TrainingRateReductionPeriod' is outside the range 0 to 99");
        row("period negative", gd, "set:Initialization/TrainingRateReductionPeriod=-5",
            rsHead + "Value '-5' of tag 'TrainingRateReductionPeriod' is outside the range 0 to 99");
        row("elitism above range", ea, "set:Initialization/ElitismSize=150",
            eaHead + "Value '150' of tag 'ElitismSize' is outside the range 0 to 99");
        row("elitism negative", ea, "set:Initialization/ElitismSize=-3",
            eaHead + "Value '-3' of tag 'ElitismSize' is outside the range 0 to 99");
        row("ea generations word", ea, "set:Initialization/MaximumGenerationsNumber=many",
            eaHead + "Value 'many' of tag 'MaximumGenerationsNumber" + notWhole);
        // Flags take whole numbers only; "true", "yes" and empty text are refused.
        row("flag true", gd, "set:Main/ReserveGradientNormHistory=true",
            gdHead + "Value 'true' of tag 'ReserveGradientNormHistory" + notWhole);
        row("flag empty", gd, "set:Main/ReserveGradientNormHistory=",
            gdHead + "Value '' of tag 'ReserveGradientNormHistory" + notWhole);
        row("rs flag word", gd, "set:Initialization/ReservePerformanceHistory=yes",
            rsHead + "Value 'yes' of tag 'ReservePerformanceHistory" + notWhole);
    }
    void refusedValues()
    {
        QFETCH(QString, name);
        QFETCH(QString, mutation);
        QFETCH(QString, message);
        ProjectFixture fixture;
        QDomDocument document = mutatedFixture(name, mutation);
        // A known two-individual population is set first, so the population rows can show it
        // survives a refused read.
        fixture.page()->setPopulation("1 \n2 \n");
        const QString population = fixture.page()->getPopulationString();
        // fromXML is called for every row, so each refusal reaches this test through the full
        // read.
        QCOMPARE(thrownBy([&] { fixture.page()->fromXML(document); }), message);
        // The refusal writes its message to the output panel as well as throwing it.
        QCOMPARE(fixture.outputLines().last(), message);
        // A refused population leaves the one before it.
        if (QByteArray(QTest::currentDataTag()).endsWith("population"))
            QCOMPARE(fixture.page()->getPopulationString(), population);
    }

    // A project file with a value in a training strategy element: it opens, or
    // is refused with its line and leaves no project half read behind.
    void projectFileValues_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        // An empty error column means the file must open.
        QTest::addColumn<QString>("error");
        const QString notFinite = "' is not a finite number";
        QTest::newRow("nan") << "Main/PerformanceGoal" << "nan"
                             << gdHead + "Value 'nan' of tag 'PerformanceGoal" + notFinite;
        QTest::newRow("inf") << "Initialization/TrainingRateReductionFactor" << "inf"
                             << rsHead + "Value 'inf' of tag 'TrainingRateReductionFactor" + notFinite;
        QTest::newRow("-inf") << "Main/GradientNormGoal" << "-inf"
                              << gdHead + "Value '-inf' of tag 'GradientNormGoal" + notFinite;
        QTest::newRow("no number") << "Main/PerformanceGoal" << "abc"
                                   << gdHead + "Value 'abc' of tag 'PerformanceGoal" + notFinite;
        QTest::newRow("count no number") << "Main/MaximumIterationsNumber" << "ten"
                                         << gdHead + "Value 'ten' of tag 'MaximumIterationsNumber' is not a whole number";
        QTest::newRow("finite") << "Main/PerformanceGoal" << "2.5e-3" << QString();
    }
    void projectFileValues()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(QString, error);
        // The temporary folder and what is written into it are removed when it goes out of scope
        // at the end of the test.
        QTemporaryDir folder;
        ProjectFixture first;
        first.page()->fromXML(fixtureDocument("random_search_gradient_descent.xml"));
        // The whole project is written from a page that has read a known-good fixture, so only the
        // edited value can cause a refusal.
        QDomDocument project = first.project->toKVP();
        const QDomElement element = project.documentElement().firstChildElement("TrainingStrategy");
        // With no TrainingStrategy element in the project document there is nothing to edit, so
        // the test is skipped.
        if (element.isNull()) QSKIP("The project file writer has not landed");
        // The element's first child is its text node, so setting its value replaces the stored
        // number with the row's text.
        childAt(element, path).firstChild().setNodeValue(text);
        QFile file(folder.filePath("values.kvp"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is written as values.kvp in the temporary folder.
        file.write(project.toByteArray(1));
        file.close();

        ProjectFixture second;
        second.project->setName("values");
        // The second project is given the same name and folder before readKVP, which finds the
        // file from them.
        second.project->setLocation(QDir(folder.path()));
        // A finite value reads without throwing, so thrownBy gives the empty string the row holds.
        QCOMPARE(thrownBy([&] { second.project->readKVP(); }), error);
        if (error.isEmpty()) {
            QVERIFY(second.project->getSaved());
            // "2.5e-3" arrives as 0.0025 and the project is reported saved.
            QCOMPARE(second.page()->getGdPerformanceGoal(), 0.0025);
        } else {
            // A refused value writes its line to the second project's panel and leaves the project
            // reported unsaved.
            QCOMPARE(second.outputLines().last(), error);
            QVERIFY(!second.project->getSaved());
        }
    }

    // A comma, or text that is no number yet, left in a field that is written
    // stops the save with a line naming the field, rather than storing 0; the
    // file keeps what it held. Fields of pages not written do not.
    void refusedFieldStopsTheSave_data()
    {
        // list and row pick the page, field is typed into as a user would, and error is the full
        // text writeKVP must throw, or empty where the save goes through.
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        const QString tail = " holds \"0,5\". Please, use a point as decimal separator.";
        // Random search, the evolutionary algorithm and Levenberg-Marquardt are reached by these
        // rows of their lists; the message names the field and asks for a point.
        QTest::newRow("random search") << "initTrainingListWidget" << 1 << "rsFirstTraningRateLineEdit" << "0,5"
                                       << "Training strategy error: First training rate" + tail;
        QTest::newRow("evolutionary") << "initTrainingListWidget" << 2 << "eaMutationRateLineEdit" << "0,5"
                                      << "Training strategy error: Mutation rate" + tail;
        QTest::newRow("Levenberg-Marquardt") << "mainTrainingListWidget" << 4 << "lmaGradientNormGoalLineEdit" << "0,5"
                                             << "Training strategy error: Gradient norm goal" + tail;
        // With row 3 of the main list, gradient descent is not written (see
        // onlyTheSelectedAlgorithmsAreWritten), so its comma is never reached and the save
        // succeeds.
        QTest::newRow("page not written") << "mainTrainingListWidget" << 3 << "gdPerformanceGoalLineEdit" << "0,5"
                                          << QString();
        // Empty text, an exponent with no digits and a lone point get a request to type a number
        // rather than the separator hint.
        QTest::newRow("empty") << "mainTrainingListWidget" << 1 << "gdPerformanceGoalLineEdit" << ""
                               << "Training strategy error: Performance goal holds \"\". Please, type a number.";
        QTest::newRow("exponent without digits") << "initTrainingListWidget" << 1 << "rsFirstTraningRateLineEdit" << "1e"
            << "Training strategy error: First training rate holds \"1e\". Please, type a number.";
        QTest::newRow("lone point") << "initTrainingListWidget" << 2 << "eaSelectivePressureLineEdit" << "."
            << "Training strategy error: Selective pressure holds \".\". Please, type a number.";
    }
    void refusedFieldStopsTheSave()
    {
        QFETCH(QString, list);
        QFETCH(int, row);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        // A German default locale, whose decimal separator is a comma, is set before the fixture
        // is built, so the page's controls are created under it.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QTemporaryDir folder;
        ProjectFixture fixture;
        fixture.project->setName("comma");
        fixture.project->setLocation(QDir(folder.path()));
        fixture.control<QListWidget>(list)->setCurrentRow(row);
        auto* lineEdit = fixture.control<QLineEdit>(field);
        lineEdit->clear();
        // keyClicks sends each character as a key press to the focused field, so the text passes
        // through the field's input handling as typing would.
        lineEdit->setFocus();
        QTest::keyClicks(lineEdit, typed);
        // The full text must have been kept, and the field must still report it as not acceptable,
        // before the save is tried.
        QCOMPARE(lineEdit->text(), typed);
        QVERIFY(!lineEdit->hasAcceptableInput());

        // The result is captured first and the C locale restored at once, since a failing QCOMPARE
        // returns from the test and would otherwise leave the German locale for every test after
        // it.
        const QString thrown = thrownBy([&] { fixture.project->writeKVP(); });
        QLocale::setDefault(QLocale::c());
        QCOMPARE(thrown, error);
        // No earlier save was made in this test, so the file exists only where the save went
        // through.
        QCOMPARE(QFile::exists(fixture.project->getProjectFileName()), error.isEmpty());
        // The row with no error ends here; the rest checks that a refused save can be redone.
        if (error.isEmpty()) return;
        QCOMPARE(fixture.outputLines().last(), error);
        // The refusal leaves the project reported unsaved.
        QVERIFY(!fixture.project->getSaved());

        lineEdit->clear();
        // Typing a value with a point makes the same field acceptable, and the next save goes
        // through.
        QTest::keyClicks(lineEdit, "0.5");
        fixture.project->writeKVP();
        QVERIFY(fixture.project->getSaved());
        QDomDocument written;
        QVERIFY(written.setContent(readFile(fixture.project->getProjectFileName())));
        // The row's field decides the element checked in the saved file; the last branch covers
        // lmaGradientNormGoalLineEdit.
        const QString tag = field == "rsFirstTraningRateLineEdit"    ? "Initialization/FirstTrainingRate"
                            : field == "eaMutationRateLineEdit"      ? "Initialization/MutationRate"
                            : field == "eaSelectivePressureLineEdit" ? "Initialization/SelectivePressure"
                            : field == "gdPerformanceGoalLineEdit"   ? "Main/PerformanceGoal"
                                                                     : "Main/GradientNormGoal";
        // The saved file holds the retyped 0.5, not 0 and not the comma text.
        QCOMPARE(childAt(written.documentElement(), "TrainingStrategy/" + tag).text(), QString("0.5"));
    }

    // Evolutionary population on writing

    void populationIsMadeToFitOnWriting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("size");
        // kept says whether the written population is the stored one unchanged; every row here
        // expects it to be redrawn.
        QTest::addColumn<bool>("kept");
        QTest::newRow("empty population") << "" << 10 << false;
        QTest::newRow("fewer individuals than the size") << "1 \n2 \n3 \n" << 4 << false;
        QTest::newRow("first individual too long") << "1 \n2 \n3 \n4 \n" << 4 << false;
    }
    void populationIsMadeToFitOnWriting()
    {
        QFETCH(QString, stored);
        QFETCH(int, size);
        QFETCH(bool, kept);
        ProjectFixture fixture;
        // The network's count at start decides how many values each written individual must have.
        const unsigned parameters = fixture.project->getNeuralNetworkWidget()->getParametersNumber();
        TrainingStrategyWidget* page = fixture.page();
        // Row 2 of the initialization list selects the evolutionary algorithm, so the population
        // is part of what is written.
        fixture.control<QListWidget>("initTrainingListWidget")->setCurrentRow(2);
        page->setPopulation(stored);
        // The size is set after the population, so the size box, not the stored population,
        // decides how many individuals are written.
        fixture.control<QSpinBox>("eaPopulationSizeSB")->setValue(size);

        const QString written = elementAt(page->toXML(), "Initialization/Population").text();
        QCOMPARE(written == stored, kept);
        // Each individual ends with a newline, so the number of newlines equals the number of
        // individuals.
        QCOMPARE(written.count('\n'), size);
        for (const QString& line : written.split('\n', Qt::SkipEmptyParts)) {
            // Every individual has one value per network parameter.
            QCOMPARE(line.split(' ', Qt::SkipEmptyParts).size(), static_cast<int>(parameters));
        }
        // The page keeps what it wrote.
        QCOMPARE(page->getPopulationString(), written);
        // Redrawing the population writes nothing to the output panel.
        QVERIFY(fixture.outputLines().isEmpty());
    }

    void fittingPopulationIsWrittenUnchanged()
    {
        ProjectFixture fixture;
        // Without a network reporting two parameters the stored individuals could not fit, so the
        // test is skipped.
        if (setParametersNumber(fixture, 2) != 2) QSKIP("Needs the neural network page to report parameters");
        TrainingStrategyWidget* page = fixture.page();
        fixture.control<QListWidget>("initTrainingListWidget")->setCurrentRow(2);
        const QString stored = "0.5 -1.2 \n1 2 \n4 3 \n5 6 \n";
        page->setPopulation(stored);
        // A population of four individuals of two values that fits the network is written exactly
        // as stored.
        QCOMPARE(elementAt(page->toXML(), "Initialization/Population").text(), stored);

        // Every individual is compared, not only the first.
        page->setPopulation("0.5 -1.2 \n1 2 3 \n4 3 \n5 6 \n");
        QVERIFY(elementAt(page->toXML(), "Initialization/Population").text() != stored);
        // The redrawn population keeps four individuals, each of two values.
        QCOMPARE(page->getPopulationString().count('\n'), 4);
        for (const QString& line : page->getPopulationString().split('\n', Qt::SkipEmptyParts)) {
            QCOMPARE(line.split(' ', Qt::SkipEmptyParts).size(), 2);
        }

        page->setPopulation(stored);
        // After the stored population fits again, growing the network to three parameters must
        // redraw it on the next write.
        if (setParametersNumber(fixture, 3) != 3) QFAIL("parameters number did not change");
        const QString redrawn = elementAt(page->toXML(), "Initialization/Population").text();
        QVERIFY(redrawn != stored);
        // The redrawn individuals have one value per parameter, here 3.
        QCOMPARE(redrawn.split('\n', Qt::SkipEmptyParts).first().split(' ', Qt::SkipEmptyParts).size(), 3);
    }

    // A population that cannot be drawn for the size shown (an odd size, or a
    // network grown past the limit after the size was accepted) refuses the
    // save: the file keeps its matching population, the size stays, and the
    // project is saved only once the file holds a population that matches.
    void populationThatCannotBeDrawnRefusesTheSave_data()
    {
        QTest::addColumn<int>("size");
        // parameters is the network count set after a first good save.
        QTest::addColumn<unsigned>("parameters");
        QTest::addColumn<QString>("line");
        // Size 7 with two parameters is odd; size 10 with 600000 parameters gives 6000000 values,
        // past the limit of 5000000.
        QTest::newRow("odd size") << 7 << 2u << "Training strategy error: The value of population size cannot be odd.";
        QTest::newRow("network grown past the limit")
            << 10 << 600000u
            << "Training strategy error: The population size times the number of parameters cannot exceed 5000000.";
    }
    void populationThatCannotBeDrawnRefusesTheSave()
    {
        QFETCH(int, size);
        QFETCH(unsigned, parameters);
        QFETCH(QString, line);
        QTemporaryDir folder;
        ProjectFixture fixture;
        if (setParametersNumber(fixture, 2) != 2) QSKIP("Needs the neural network page to report parameters");
        fixture.project->setName("population");
        fixture.project->setLocation(QDir(folder.path()));
        fixture.control<QListWidget>("initTrainingListWidget")->setCurrentRow(2);
        auto* sizeBox = fixture.control<QSpinBox>("eaPopulationSizeSB");
        // A first save at an even size of 12 with two parameters leaves a file holding a matching
        // population, the bytes later compared against.
        sizeBox->setValue(12);
        fixture.project->writeKVP();
        QVERIFY(fixture.project->getSaved());
        const QByteArray saved = readFile(fixture.project->getProjectFileName());

        sizeBox->setValue(size);
        QCOMPARE(setParametersNumber(fixture, parameters), parameters);
        // Marked unsaved so the check below shows the failed write did not mark the project saved.
        fixture.project->setSaved(false);
        // Counting lines first lets the check see exactly the lines this write adds.
        const int linesBefore = fixture.outputLines().size();
        QCOMPARE(thrownBy([&fixture] { fixture.project->writeKVP(); }), line);
        // The refusal writes one line, the same text it throws.
        QCOMPARE(fixture.outputLines().mid(linesBefore), QStringList{line});
        QVERIFY(!fixture.project->getSaved());
        // The file keeps the bytes of the last good save.
        QCOMPARE(readFile(fixture.project->getProjectFileName()), saved);
        // The refused size stays in the box rather than being changed to a valid one.
        QCOMPARE(sizeBox->value(), size);

        // An even size within the limit is drawn and saved, and opens as it was saved.
        QCOMPARE(setParametersNumber(fixture, 2), 2u);
        // Size 8 with two parameters is even and far within the limit: 16 values.
        sizeBox->setValue(8);
        fixture.project->writeKVP();
        QVERIFY(fixture.project->getSaved());
        QDomDocument written;
        QVERIFY(written.setContent(readFile(fixture.project->getProjectFileName())));
        const QString population = childAt(written.documentElement(), "TrainingStrategy/Initialization/Population").text();
        // The saved file holds eight individuals of two values, drawn for the new size.
        QCOMPARE(population.count('\n'), 8);
        for (const QString& individual : population.split('\n', Qt::SkipEmptyParts)) {
            QCOMPARE(individual.split(' ', Qt::SkipEmptyParts).size(), 2);
        }
    }

    void readingAPopulationSetsTheSize()
    {
        ProjectFixture fixture;
        QDomDocument document =
            mutatedFixture("evolutionary_algorithm_quasi_newton_method.xml",
                           "set:Initialization/Population=\n 1 2\n\n3   4\n5 6\n7\t8\n9 10\n11 12");
        fixture.page()->fromXML(document);
        // The population is stored in the page's own form, each value followed by one blank and
        // each individual ended by a newline.
        QCOMPARE(fixture.page()->getPopulationString(), QString("1 2 \n3 4 \n5 6 \n7 8 \n9 10 \n11 12 \n"));
        // The size box takes the number of individuals read, here 6.
        QCOMPARE(fixture.page()->getEaPopulationSize(), 6);
        // For a network of another size the next writing draws six new individuals.
        if (setParametersNumber(fixture, 3) != 3) QSKIP("The neural network page gives no parameters yet");
        // With three parameters the six stored individuals no longer fit, so the next write draws
        // six new ones.
        const QString drawn = elementAt(fixture.page()->toXML(), "Initialization/Population").text();
        QCOMPARE(drawn.count('\n'), 6);
        // The first drawn individual has one value per parameter, here 3.
        QCOMPARE(drawn.split('\n').first().split(' ', Qt::SkipEmptyParts).size(), 3);
    }

    // Task checks

    void parameterChecks_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("message");
        auto row = [](const QString& control, const QString& text, const QString& check, const QString& message) {
            // The data tag is the control name and text, so each boundary row is named by the
            // value it tries.
            QTest::newRow(qPrintable(control + " " + text)) << control << text << check << message;
        };
        // Every message starts with a blank after the task name, which parameterChecks prepends.
        const QString rs = " error: the random search ";
        // The rows pin each bound: a first training rate of 0 is allowed, a reduction factor of 0
        // or 1 is allowed and 1.5 is not.
        row("rsFirstTraningRateLineEdit", "-0.1", "rs", rs + "first training rate must be equal or greater than 0.");
        row("rsFirstTraningRateLineEdit", "0", "rs", "");
        row("rsTrainingRateReductionFactorLineEdit", "1.5", "rs",
            rs + "training rate reduction factor must be comprised between 0 and 1.");
        row("rsTrainingRateReductionFactorLineEdit", "1", "rs", "");
        row("rsTrainingRateReductionFactorLineEdit", "0", "rs", "");
        row("rsPerformanceGoalLineEdit", "-1", "rs", rs + "performance goal must be equal or greater than 0.");
        const QString ea = " error: the evolutionary algorithm ";
        row("eaSelectivePressureLineEdit", "-1", "ea", ea + "selective pressure must be equal or greater than 0.");
        row("eaRecombinationSizeLineEdit", "-1", "ea", ea + "recombination size must be equal or greater than 0.");
        row("eaMutationRateLineEdit", "1.01", "ea", ea + "mutation rate must be comprised between 0 and 1.");
        // A mutation rate of exactly 1 is allowed; 1.01 is not.
        row("eaMutationRateLineEdit", "1", "ea", "");
        row("eaMutationRangeLineEdit", "-1", "ea", ea + "mutation range must be equal or greater than 0.");
        row("eaMeanPerformanceGoalLineEdit", "-1", "ea", ea + "mean performance goal must be equal or greater than 0.");
        row("eaStandardDeviationPerformanceGoalLineEdit", "-1", "ea",
            ea + "standard deviation performance goal must be equal or greater than 0.");
        row("eaBestPerformanceGoalLineEdit", "-1", "ea", ea + "best performance goal must be equal or greater than 0.");
        const QString gd = " error: the gradient descent ";
        // The tolerance range includes 1.0e-12; 1.0e-13 and 0.002 lie outside it.
        row("gdTrainingRateToleranceLineEdit", "1.0e-12", "gd", "");
        row("gdTrainingRateToleranceLineEdit", "1.0e-13", "gd",
            gd + "training rate tolerance must be comprised between 1.0e-12 and 1.0e-3.");
        row("gdTrainingRateToleranceLineEdit", "0.002", "gd",
            gd + "training rate tolerance must be comprised between 1.0e-12 and 1.0e-3.");
        row("gdMinimumParametersIncrementNormLineEdit", "-1", "gd",
            gd + "minimum parameters increment norm must be comprised between 0 and 1.0e-3.");
        row("gdMinimumPerformanceIncreaseLineEdit", "0.01", "gd",
            gd + "minimum performance increase must be comprised between 0 and 1.0e-3.");
        row("gdPerformanceGoalLineEdit", "-1", "gd", gd + "peformance goal must equal or greater than 0.");
        row("gdGradientNormGoalLineEdit", "-1", "gd", gd + "gradient norm goal must equal or greater than 0.");
        const QString cg = " error: the conjugate gradient ";
        // An empty tolerance field is refused with the range message.
        row("cgTrainingRateToleranceLineEdit", "", "cg",
            cg + "training rate tolerance must be comprised between 1.0e-12 and 1.0e-3.");
        row("cgMinimumParametersIncrementNormLineEdit", "0.1", "cg",
            cg + "minimum parameters increment norm must be comprised between 0 and 1.0e-3.");
        row("cgMinimumPerformanceIncreaseLineEdit", "-1", "cg",
            cg + "minimum performance increase must be comprised between 0 and 1.0e-3.");
        row("cgPerformanceGoalLineEdit", "-1", "cg", cg + "performance goal must be equal or greater than 0");
        row("cgGradientNormGoalLineEdit", "-1", "cg", cg + "gradient norm goal must be equal or greater than 0");
        const QString qnm = " error: the Quasi-Newton method ";
        row("qnmTrainingRateToleranceLineEdit", "1", "qnm",
            qnm + "training rate tolerance must be comprised between 1.0e-12 and 1.0e-3.");
        row("qnmMinimumParametersIncrementNormLineEdit", "-1", "qnm",
            qnm + "minimum parameters increment norm must be comprised between 0 and 1.0e-3.");
        row("qnmMinimumPerformanceIncreaseLineEdit", "1", "qnm",
            qnm + "minimum performance increase must be comprised between 0 and 1.0e-3.");
        row("qnmPerformanceGoalLineEdit", "-1", "qnm", qnm + "performance goal must be equal or greater than 0.");
        row("qnmGradientNormGoalLineEdit", "-1", "qnm", qnm + "gradient norm goal must be equal or greater than 0.");
        const QString lma = " error: the Levenberg-Marquardt algorithm ";
        // The damping factor range includes both ends, 2 and 20; 1.5 and 25 lie outside it.
        row("lmaDampingParameterFactorLineEdit", "1.5", "lma",
            lma + "damping parameter factor must be comprised between 2 and 20.");
        row("lmaDampingParameterFactorLineEdit", "25", "lma",
            lma + "damping parameter factor must be comprised between 2 and 20.");
        row("lmaDampingParameterFactorLineEdit", "20", "lma", "");
        row("lmaDampingParameterFactorLineEdit", "2", "lma", "");
        row("lmaMinimumParametersIncrementNormLineEdit", "0.0011", "lma",
            lma + "minimum parameters increment norm must be comprised between 0 and 1.0e-3.");
        row("lmaMinimumPerformanceIncreaseLineEdit", "-1", "lma",
            lma + "minimum performance increase must be comprised between 0 and 1.0e-3.");
        row("lmaPerformanceGoalLineEdit", "-1", "lma", lma + "performance goal must be equal or greater than 0.");
        row("lmaGradientNormGoalLineEdit", "-1", "lma", lma + "gradient norm goal must be equal or greater than 0.");
    }
    // Values on pages that are not selected are checked as well: the page
    // stays at no initialization and the quasi-Newton method throughout.
    void parameterChecks()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(QString, check);
        QFETCH(QString, message);
        ProjectFixture fixture;
        TrainingStrategyWidget* page = fixture.page();
        // Only the named field is changed, so the others keep their defaults and only this value
        // can fail the check.
        fixture.control<QLineEdit>(control)->setText(text);
        const QString task = "Perform training";
        const QMap<QString, std::function<void()>> checks = {
            {"rs", [&] { page->checkRandomSearchParameters(task); }},
            {"ea", [&] { page->checkEvolutionaryAlgorithmParameters(task); }},
            {"gd", [&] { page->checkGradientDescentParameters(task); }},
            {"cg", [&] { page->checkConjugateGradientParameters(task); }},
            {"qnm", [&] { page->checkQuasiNewtonMethodParameters(task); }},
            {"lma", [&] { page->checkLevenbergMarquardtParameters(task); }},
        };
        // The check named by the row is called whichever page is selected.
        const QString thrown = thrownBy(checks.value(check));
        if (message.isEmpty()) {
            QCOMPARE(thrown, QString());
            // A passing check throws nothing and writes nothing to the panel.
            QVERIFY(fixture.outputLines().isEmpty());
        } else {
            QCOMPARE(thrown, task + message);
            // A failing check throws the task name followed by the message and writes that same
            // line once.
            QCOMPARE(fixture.outputLines(), QStringList{task + message});
        }
    }

    void onlyTheFirstFailingTestIsReported()
    {
        ProjectFixture fixture;
        // Three fields are set to bad values, the gradient norm goal first.
        fixture.control<QLineEdit>("gdGradientNormGoalLineEdit")->setText("-1");
        fixture.control<QLineEdit>("gdTrainingRateToleranceLineEdit")->setText("1.0e-13");
        fixture.control<QLineEdit>("gdMinimumParametersIncrementNormLineEdit")->setText("-1");
        const QString thrown = thrownBy([&] { fixture.page()->checkGradientDescentParameters("Perform training"); });
        // The tolerance message is the one thrown, though the gradient norm goal was set first, so
        // the checks run in the method's own order, not in the order the fields were changed.
        QCOMPARE(thrown, QString("Perform training error: the gradient descent training rate tolerance must be "
                                 "comprised between 1.0e-12 and 1.0e-3."));
        // Only the first failure reaches the output panel.
        QCOMPARE(fixture.outputLines().size(), 1);
    }

    void algorithmsMustBeSelected_data()
    {
        QTest::addColumn<int>("init");
        QTest::addColumn<int>("main");
        QTest::addColumn<bool>("fails");
        // Row 0 of each list is no algorithm; the check fails only when both lists are at row 0.
        QTest::newRow("neither") << 0 << 0 << true;
        QTest::newRow("initialization only") << 1 << 0 << false;
        QTest::newRow("main only") << 0 << 4 << false;
    }
    void algorithmsMustBeSelected()
    {
        QFETCH(int, init);
        QFETCH(int, main);
        QFETCH(bool, fails);
        ProjectFixture fixture;
        fixture.control<QListWidget>("initTrainingListWidget")->setCurrentRow(init);
        fixture.control<QListWidget>("mainTrainingListWidget")->setCurrentRow(main);
        const QString message = "Perform training error: Neither initialization nor main algorithms have been selected.";
        // A failing check throws the message, a passing one throws nothing.
        QCOMPARE(thrownBy([&] { fixture.page()->checkTrainingAlgorithms("Perform training"); }),
                 fails ? message : QString());
        // The message reaches the output panel exactly when the check fails.
        QCOMPARE(fixture.outputLines().contains(message), fails);
    }

    void generalizationHistoryWithoutGeneralizationInstances()
    {
        ProjectFixture fixture;
        // The test depends on the data set page reporting no generalization instances at start.
        QCOMPARE(fixture.project->getDataSetWidget()->getGeneralizationInstancesNumber(), 0u);
        const QString warning = "Warning: the number of generalization instances is zero so Reserve generalization "
                                "performance history check box of ";
        const QString error = "Perform training error: the number of generalization instances is zero so Reserve "
                              "generalization performance history check box of ";

        // Clicking the box warns at once, naming the gradient descent box, but leaves it checked.
        fixture.control<QCheckBox>("gdReserveGeneralizationPerformanceHistoryCB")->click();
        QCOMPARE(fixture.outputLines(), QStringList{warning + "Gradient descent cannot be checked."});
        QVERIFY(fixture.page()->getGdReserveGeneralizationPerformanceHistory());

        fixture.control<QCheckBox>("rsReserveGeneralizationPerformanceHistoryCB")->click();
        QCOMPARE(fixture.outputLines().last(), warning + "Random search cannot be checked.");
        // Each click writes one warning, naming the box clicked.
        QCOMPARE(fixture.outputLines().size(), 2);

        // With both boxes checked, the error check throws naming random search.
        QCOMPARE(thrownBy([&] { fixture.page()->checkGeneralizationInstancesError("Perform training"); }),
                 error + "Random search cannot be checked.");

        // Unchecking goes through the same slot: the gradient descent box is still checked.
        fixture.control<QCheckBox>("rsReserveGeneralizationPerformanceHistoryCB")->click();
        QCOMPARE(fixture.outputLines().last(), warning + "Gradient descent cannot be checked.");

        // Boxes never clicked count as well.
        fixture.control<QCheckBox>("gdReserveGeneralizationPerformanceHistoryCB")->setChecked(false);
        // These boxes are changed with setChecked and the warning is then asked for directly; it
        // finds the Levenberg-Marquardt box by its checked state.
        fixture.control<QCheckBox>("lmaReserveGeneralizationPerformanceHistoryCB")->setChecked(true);
        fixture.page()->checkGeneralizationInstancesWarning();
        QCOMPARE(fixture.outputLines().last(), warning + "Levenberg-Marquardt algorithm cannot be checked.");

        fixture.control<QCheckBox>("lmaReserveGeneralizationPerformanceHistoryCB")->setChecked(false);
        // Counting lines first shows the warning call below adds none.
        const int lines = fixture.outputLines().size();
        fixture.page()->checkGeneralizationInstancesWarning();
        // With no box checked the error check throws nothing.
        QCOMPARE(thrownBy([&] { fixture.page()->checkGeneralizationInstancesError("Perform training"); }), QString());
        QCOMPARE(fixture.outputLines().size(), lines);
    }

    void generalizationHistoryWithGeneralizationInstances()
    {
        ProjectFixture fixture;
        auto* count = fixture.siblingControl<QLineEdit>(fixture.project->getDataSetWidget(),
                                                        "generalizationInstancesLineEdit");
        // The test is skipped where the data set page has no such field.
        if (!count) QSKIP("The data set page has not landed");
        // Typing 3 into the data set page's field gives generalization instances, so a checked
        // history box is no longer a problem.
        count->setText("3");
        fixture.control<QCheckBox>("eaReserveGeneralizationPerformanceHistoryCB")->click();
        fixture.page()->checkGeneralizationInstancesError("Perform training");
        // Neither the click nor the error check writes a line.
        QVERIFY(fixture.outputLines().isEmpty());
    }

    // Levenberg-Marquardt and the performance functional

    void levenbergMarquardtAndThePerformanceFunctional_data()
    {
        QTest::addColumn<int>("objective");
        QTest::addColumn<int>("regularization");
        QTest::addColumn<QString>("message");
        // mainAfter is the main page shown after the Levenberg-Marquardt row is picked; the other
        // columns are list rows named by the data tags.
        QTest::addColumn<QString>("mainAfter");
        // With the root mean squared error objective the page goes back to the quasi-Newton method
        // after warning; with the other warnings it stays on Levenberg-Marquardt.
        QTest::newRow("root mean squared error") << 3 << 0 << rmseWarning << "QUASI_NEWTON_METHOD";
        QTest::newRow("Minkowski error") << 5 << 0 << minkowskiWarning << "LEVENBERG_MARQUARDT_ALGORITHM";
        QTest::newRow("neural parameters norm") << 4 << 1 << parametersNormWarning << "LEVENBERG_MARQUARDT_ALGORITHM";
        // The normalized squared error with no regularization is compatible: no warning.
        QTest::newRow("normalized squared error") << 4 << 0 << "" << "LEVENBERG_MARQUARDT_ALGORITHM";
    }
    void levenbergMarquardtAndThePerformanceFunctional()
    {
        QFETCH(int, objective);
        QFETCH(int, regularization);
        QFETCH(QString, message);
        QFETCH(QString, mainAfter);
        ProjectFixture fixture;
        QWidget* performance = fixture.project->getPerformanceFunctionalWidget();
        auto* objectives = fixture.siblingControl<QListWidget>(performance, "objectiveListWidget");
        auto* regularizations = fixture.siblingControl<QListWidget>(performance, "regularizationListWidget");
        // Both lists are needed to set the pair, so the test is skipped if either is not found.
        if (!objectives || !regularizations) QSKIP("The performance functional page has not landed");
        objectives->setCurrentRow(objective);
        regularizations->setCurrentRow(regularization);
        // Lines written while the objective and regularization were picked are left out of the
        // comparison.
        const int before = fixture.outputLines().size();

        auto* mainList = fixture.control<QListWidget>("mainTrainingListWidget");
        // Row 4 of the main list is the Levenberg-Marquardt algorithm.
        mainList->setCurrentRow(4);

        const QStringList written = fixture.outputLines().mid(before);
        // Picking the row writes at most one line, the warning for the pair.
        QCOMPARE(written, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(fixture.page()->getMainPage(), mainAfter);
        // The stacked page always follows the list row, also where the page went back to the
        // quasi-Newton method.
        QCOMPARE(fixture.control<QStackedWidget>("mainTrainingStackedWidget")->currentIndex(), mainList->currentRow());

        // The task check turns the pair into an error before a run, whichever
        // way the Levenberg-Marquardt page came to be shown.
        {
            // Signals of the stack are blocked only inside these braces, so switching it to the
            // Levenberg-Marquardt page runs none of the page's slots and writes no warning.
            const QSignalBlocker blocker(fixture.control<QStackedWidget>("mainTrainingStackedWidget"));
            fixture.control<QStackedWidget>("mainTrainingStackedWidget")->setCurrentIndex(4);
        }
        // The check goes by the page shown, not by how it came to be shown: it throws the pair's
        // warning text, or nothing for the compatible pair.
        QCOMPARE(thrownBy([&] { fixture.page()->checkLevenbergMarquardtPageError(); }), message);
    }

    // Reading a Levenberg-Marquardt file into a root mean squared error project
    // leaves list and page agreeing and warns once.
    void readingLevenbergMarquardtWithAnIncompatibleObjective()
    {
        ProjectFixture fixture;
        // Objective row 3 is the one the root mean squared error warning names in the table above.
        if (!selectObjective(fixture, 3)) QSKIP("The performance functional page has not landed");
        const int before = fixture.outputLines().size();
        // Marked saved so the check below shows that reading the file marks the project changed.
        fixture.project->setSaved(true);

        fixture.page()->fromXML(fixtureDocument("random_search_levenberg_marquardt.xml"));

        // Reading the file writes the warning once.
        QCOMPARE(fixture.outputLines().mid(before), QStringList{rmseWarning});
        QCOMPARE(fixture.control<QListWidget>("mainTrainingListWidget")->currentRow(), 4);
        // Unlike a user's pick of the row, the read leaves list and stacked page both on the
        // Levenberg-Marquardt algorithm.
        QCOMPARE(fixture.control<QStackedWidget>("mainTrainingStackedWidget")->currentIndex(), 4);
        // The damping factor 12.5 comes from the file, so the values were read despite the
        // warning.
        QCOMPARE(fixture.page()->getLmaDampingParameterFactor(), 12.5);
        QVERIFY(!fixture.project->getSaved());
        // The pair is still an error for a run.
        QCOMPARE(thrownBy([&] { fixture.page()->checkLevenbergMarquardtPageError(); }), rmseWarning);
    }

    // The warning comes with the page change, before the algorithm's values are
    // read; a read that finds the page already shown writes none.
    void levenbergMarquardtWarningComesWithThePageChange()
    {
        ProjectFixture fixture;
        if (!selectObjective(fixture, 3)) QSKIP("The performance functional page has not landed");
        int before = fixture.outputLines().size();
        QDomDocument broken =
            mutatedFixture("random_search_levenberg_marquardt.xml", "remove:Main/DampingParameterFactor");
        QCOMPARE(thrownBy([&] { fixture.page()->fromXML(broken); }),
                 lmaHead + "Missing tag 'DampingParameterFactor' ");
        // The warning was written with the page change, before the missing element stopped the
        // read.
        QCOMPARE(fixture.outputLines().mid(before), QStringList{rmseWarning});

        before = fixture.outputLines().size();
        // The page is already shown, so a good read of the same algorithm writes no second
        // warning.
        fixture.page()->fromXML(fixtureDocument("random_search_levenberg_marquardt.xml"));
        QCOMPARE(fixture.outputLines().mid(before), QStringList());
        QCOMPARE(fixture.page()->getMainPage(), QString("LEVENBERG_MARQUARDT_ALGORITHM"));
        // The read leaves the list on row 4.
        QCOMPARE(fixture.control<QListWidget>("mainTrainingListWidget")->currentRow(), 4);
    }

    void readingLevenbergMarquardtWithACompatibleObjectiveIsQuiet()
    {
        ProjectFixture fixture;
        QWidget* performance = fixture.project->getPerformanceFunctionalWidget();
        // The objective is picked only where the list is found; otherwise the page keeps the
        // performance functional's default.
        if (auto* objectives = fixture.siblingControl<QListWidget>(performance, "objectiveListWidget")) {
            // Objective row 4 with regularization row 0 is the pair the table above finds
            // compatible.
            objectives->setCurrentRow(4);
            fixture.siblingControl<QListWidget>(performance, "regularizationListWidget")->setCurrentRow(0);
        }
        const int before = fixture.outputLines().size();
        fixture.project->setSaved(true);
        fixture.page()->fromXML(fixtureDocument("random_search_levenberg_marquardt.xml"));
        QCOMPARE(fixture.page()->getMainPage(), QString("LEVENBERG_MARQUARDT_ALGORITHM"));
        QCOMPARE(fixture.control<QListWidget>("mainTrainingListWidget")->currentRow(), 4);
        // The read marks the project changed, though it writes no warning.
        QVERIFY(!fixture.project->getSaved());
        // No line is added to the panel.
        QCOMPARE(fixture.outputLines().size(), before);
    }

    // The whole project file

    void projectFileHoldsTheTrainingStrategy()
    {
        ProjectFixture first;
        first.page()->fromXML(fixtureDocument("random_search_gradient_descent.xml"));
        const QDomDocument project = first.project->toKVP();
        const QDomElement element = project.documentElement().firstChildElement("TrainingStrategy");
        // With no TrainingStrategy element in the project document there is nothing to check, so
        // the test is skipped.
        if (element.isNull()) QSKIP("The project file writer has not landed");
        // The training strategy element is the last one in the project.
        QCOMPARE(project.documentElement().lastChildElement().tagName(), QString("TrainingStrategy"));

        QStringList components;
        for (QDomElement e = project.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            // A Description element is left out of the comparison wherever it appears.
            if (e.tagName() != "Description") components << e.tagName();
        }
        // The project's other components are written in this order, data set first.
        QCOMPARE(components, (QStringList{"DataSet", "NeuralNetwork", "PerformanceFunctional", "TrainingStrategy"}));

        ProjectFixture second;
        second.project->fromKVP(project);
        // Reading the project into a second fixture and writing it again gives the same text.
        QCOMPARE(second.project->toKVP().toString(1), project.toString(1));
        // The second page's element equals the fixture file, so the project's copy was written and
        // read without change.
        QCOMPARE(documentText(second.page()->toXML()), fixtureText("random_search_gradient_descent.xml"));
    }

    // A stored Levenberg-Marquardt algorithm beside a root mean squared error
    // objective: the whole file reads with one warning and list and page agree.
    void projectFileWithAnIncompatiblePair()
    {
        ProjectFixture first;
        // The first fixture has the root mean squared error objective picked before reading the
        // Levenberg-Marquardt file.
        if (!selectObjective(first, 3)) QSKIP("The performance functional page has not landed");
        first.page()->fromXML(fixtureDocument("random_search_levenberg_marquardt.xml"));
        const QDomDocument project = first.project->toKVP();
        // With no TrainingStrategy element there is no pair to read back, so the test is skipped.
        if (project.documentElement().firstChildElement("TrainingStrategy").isNull()) {
            QSKIP("The project file writer has not landed");
        }

        ProjectFixture second;
        // The whole project is read in the order its elements come, the performance functional
        // before the training strategy.
        second.project->fromKVP(project);
        QCOMPARE(second.project->getPerformanceFunctionalWidget()->getObjectivePage(),
                 QString("ROOT_MEAN_SQUARED_ERROR_OBJECTIVE"));
        // The warning is written exactly once while the project is read.
        QCOMPARE(second.outputLines().count(rmseWarning), 1);
        QCOMPARE(second.control<QListWidget>("mainTrainingListWidget")->currentRow(), 4);
        // List and stacked page agree on the Levenberg-Marquardt algorithm after the read.
        QCOMPARE(second.control<QStackedWidget>("mainTrainingStackedWidget")->currentIndex(), 4);
        // Writing the read project gives back the same text.
        QCOMPARE(second.project->toKVP().toString(1), project.toString(1));
    }

private:
    // Indentation 1 matches the fixture files, so the page's written element can be compared with
    // fixtureText.
    static QString documentText(const QDomDocument& document) { return document.toString(1); }
};

// QTEST_MAIN supplies the program's main, running every test slot; the .moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestTrainingStrategyElement)
#include "test_trainingstrategyelement.moc"
