/*
 * Tests the neural network tasks that ask for input values in a dialog before writeKVT writes the
 * tasks document. setInputs gives the network page named inputs with ranges. answerValues queues
 * an answer that types values into the dialog's table and presses OK, and run sets the task name
 * and calls writeKVT, returning any thrown text. Each test then compares the logged warning or
 * error lines and the written document, either as a whole against a stored fixture or element by
 * element through taskElement. Where the dialog refuses its values, the test checks that no tasks
 * file is left.
 */
#include "TaskManagerTestSupport.h"

#include "NeuralNetworkWidget.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>

namespace {

// Gives the neural network page inputs with these names and ranges.
void setInputs(ProjectFixture& fixture, const QStringList& names, const QVector<double>& minimums,
               const QVector<double>& maximums)
{
    NeuralNetworkWidget* neuralNetwork = fixture.project->getNeuralNetworkWidget();
    // The count comes from the names, so minimums and maximums need at least as many entries,
    // since at() is used on them.
    const unsigned count = static_cast<unsigned>(names.size());
    QStringList blanks;
    QVector<double> means, deviations;
    for (unsigned i = 0; i < count; ++i) {
        blanks.append(QString());
        // Each mean is the midpoint of its range, for example 0 and 4 give 2, and each deviation
        // is 1.
        means.append((minimums.at(i) + maximums.at(i)) / 2);
        deviations.append(1);
    }
    // The two further lists of the inputs section hold one null string per input.
    neuralNetwork->setInputsSection(count, {names, blanks, blanks});
    neuralNetwork->setScalingSection(count, {minimums, maximums, means, deviations});
}

// Whether the last dialog answered by answerValues refused its OK.
bool refusedOk = false;

// Types the values into the dialog's value cells (a null string leaves a cell
// alone), then presses OK; a dialog that refuses it is then cancelled.
void answerValues(const QString& tableName, const QStringList& values, int direction = -1)
{
    // Reset before each answer, so a refusal from an earlier test cannot leak into this one.
    refusedOk = false;
    // Everything is captured by value because the answer runs later, when the task opens its
    // dialog, after this function has returned.
    answerModal([=](QWidget* dialog) {
        // The direction is chosen before any value is typed.
        if (direction >= 0) dialog->findChild<QComboBox*>("directionComboBox")->setCurrentIndex(direction);
        auto* table = dialog->findChild<QTableWidget*>(tableName);
        // Without the named table, nothing is typed and no button is pressed.
        if (!table) return;
        for (int row = 0; row < values.size(); ++row) {
            // Entry i of values goes to the line edit in column 1 of row i.
            auto* cell = qobject_cast<QLineEdit*>(table->cellWidget(row, 1));
            // A null QString() skips the row, so that cell keeps what it held. An empty list types
            // nothing but still presses OK.
            if (values.at(row).isNull() || !cell) continue;
            // Focus first, so the key clicks reach the cell as typing would.
            cell->setFocus();
            QTest::keyClicks(cell, values.at(row));
        }
        // value(0) gives null if the dialog has no button box.
        auto* box = dialog->findChildren<QDialogButtonBox*>().value(0);
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
        // A dialog that accepted its values is hidden after the click, and there is nothing more
        // to do.
        if (!dialog->isVisible()) return;
        refusedOk = true;
        // What was typed is still there.
        for (int row = 0; row < values.size() && table; ++row) {
            auto* cell = qobject_cast<QLineEdit*>(table->cellWidget(row, 1));
            // Disabled or read-only cells are not compared, since typing may not have reached
            // them.
            if (!values.at(row).isNull() && cell && cell->isEnabled() && !cell->isReadOnly())
                QCOMPARE(cell->text(), values.at(row));
        }
        // Cancel closes the refused dialog so that writeKVT, and with it run, can return.
        QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
}

QString run(ProjectFixture& fixture, const QString& task)
{
    // The task name decides which dialog writeKVT opens.
    fixture.taskManager()->setTaskName(task);
    try {
        fixture.taskManager()->writeKVT("Neural network");
    } catch (const std::logic_error& error) {
        return QString::fromUtf8(error.what());
    }
    // An empty result also covers a refused dialog, which ends the run without throwing, as
    // emptyCell shows.
    return QString();
}

QDomElement taskElement(ProjectFixture& fixture)
{
    QDomDocument document;
    // The result of setContent is not checked; a missing or broken file gives a null element, and
    // the later comparisons then fail.
    document.setContent(readFile(fixture.taskManager()->getTasksFileName()));
    // QDom nodes share the document's data, so the returned element stays usable after the local
    // document goes out of scope.
    return document.documentElement().firstChildElement("NeuralNetworkTask");
}

} // namespace

class TestTaskManagerNetworkTasks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initEditorResourcesAndLog(); }

    void calculateOutputs()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        setInputs(fixture, {"x", "y"}, {0, 0}, {1, 1});
        // x = 0.5 lies within 0 to 1, while y = 2 is above its maximum of 1, which gives the one
        // warning.
        answerValues("inputsTableWidget", {"0.5", "2"});
        QCOMPARE(run(fixture, "Calculate outputs"), QString());
        QCOMPARE(fixture.lines(), QStringList{"Warning: input y (2) is greater than its maximum (1)."});
        // The document is compared byte for byte with the stored fixture, not only as XML.
        QCOMPARE(readFile(fixture.taskManager()->getTasksFileName()), readFixture("calculate_outputs.kvt"));
    }

    void rangeWarnings_data()
    {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("warnings");
        // Bounds are inclusive: -1 equals x's minimum and 2.5 equals y's maximum, so there is no
        // warning.
        QTest::newRow("outputs, on the bounds") << "Calculate outputs" << QStringList{"-1", "2.5"} << QStringList();
        // "1e3" is accepted as a value and printed back as 1000 in the warning.
        QTest::newRow("outputs, below and above")
            << "Calculate outputs" << QStringList{"-1.5", "1e3"}
            << QStringList{"Warning: input x (-1.5) is less than its minimum (-1).",
                           "Warning: input y (1000) is greater than its maximum (2.5)."};
        // The Jacobian's warning starts with a capital "Input"; only x lies out of range.
        QTest::newRow("jacobian") << "Calculate Jacobian" << QStringList{"-2", "0.125"}
                                  << QStringList{"Warning: Input x (-2) is less than its minimum (-1)."};
        // 1234567 is printed with six significant digits, as 1.23457e+06. For this row x's maximum
        // is 0.
        QTest::newRow("six digits") << "Calculate outputs" << QStringList{"1234567", "0"}
                                    << QStringList{"Warning: input x (1.23457e+06) is greater than its maximum (0)."};
    }
    void rangeWarnings()
    {
        QFETCH(QString, task);
        QFETCH(QStringList, values);
        QFETCH(QStringList, warnings);
        ProjectFixture fixture(Project::FunctionRegression);
        // x's maximum is 0 only for the "six digits" row and 1 for the others.
        setInputs(fixture, {"x", "y"}, {-1, 0}, {QTest::currentDataTag() == QByteArray("six digits") ? 0.0 : 1.0, 2.5});
        answerValues("inputsTableWidget", values);
        QCOMPARE(run(fixture, task), QString());
        QCOMPARE(fixture.lines(), warnings);
    }

    void emptyCell_data()
    {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("error");
        QTest::newRow("outputs") << "Calculate outputs" << "inputsTableWidget"
                                 << "Inputs dialog error: Empty cell of c. Please, revise table values.";
        QTest::newRow("jacobian") << "Calculate Jacobian" << "inputsTableWidget"
                                  << "Calculate Jacobian error: Empty cell of c. Please, revise table values.";
        QTest::newRow("directional") << "Plot directional output" << "referencePointTableWidget"
                                     << "Directional input dialog error: Empty cell of c. Please, revise table values.";
    }
    void emptyCell()
    {
        QFETCH(QString, task);
        QFETCH(QString, table);
        QFETCH(QString, error);
        ProjectFixture fixture(Project::FunctionRegression);
        setInputs(fixture, {"a", "b", "c"}, {0, 0, 0}, {1, 1, 1});
        // The third cell is left alone and stays empty, so input c is named in the error.
        answerValues(table, {"0.5", "0.5", QString()});
        // The refusal neither throws nor writes; it only logs the line.
        QCOMPARE(run(fixture, task), QString());
        QVERIFY(refusedOk);
        QCOMPARE(fixture.lines(), QStringList{error});
        QVERIFY(!QFile::exists(fixture.taskManager()->getTasksFileName()));
    }

    // A comma, an overflow or text that is no number yet typed into a value
    // cell stays in view and is refused on OK with a line naming the input, under
    // a decimal-comma locale too; it never reaches the task document.
    void refusedNumberInCell_data()
    {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        // The comma and overflow messages are shared across the three dialogs, each prefixed with
        // that dialog's name.
        const QString comma = " holds \"0,5\". Please, use a point as decimal separator.";
        const QString overflow = " holds \"1e999\". Please, type a finite number.";
        QTest::newRow("outputs, comma") << "Calculate outputs" << "inputsTableWidget" << "0,5"
                                        << "Inputs dialog error: c" + comma;
        QTest::newRow("jacobian, comma") << "Calculate Jacobian" << "inputsTableWidget" << "0,5"
                                         << "Calculate Jacobian error: c" + comma;
        QTest::newRow("directional, comma") << "Plot directional output" << "referencePointTableWidget" << "0,5"
                                            << "Directional input dialog error: c" + comma;
        QTest::newRow("outputs, overflow") << "Calculate outputs" << "inputsTableWidget" << "1e999"
                                           << "Inputs dialog error: c" + overflow;
        QTest::newRow("jacobian, overflow") << "Calculate Jacobian" << "inputsTableWidget" << "1e999"
                                            << "Calculate Jacobian error: c" + overflow;
        QTest::newRow("directional, overflow") << "Plot directional output" << "referencePointTableWidget"
                                               << "1e999" << "Directional input dialog error: c" + overflow;
        // A negative overflow quotes the minus sign and is still refused as not finite.
        QTest::newRow("outputs, negative overflow") << "Calculate outputs" << "inputsTableWidget" << "-1e999"
            << "Inputs dialog error: c holds \"-1e999\". Please, type a finite number.";
        // A lone minus, "1e" and "-." are refused as not a number at all, not as overflow.
        QTest::newRow("outputs, lone minus") << "Calculate outputs" << "inputsTableWidget" << "-"
                                             << "Inputs dialog error: c holds \"-\". Please, type a number.";
        QTest::newRow("jacobian, exponent without digits") << "Calculate Jacobian" << "inputsTableWidget" << "1e"
            << "Calculate Jacobian error: c holds \"1e\". Please, type a number.";
        QTest::newRow("directional, lone point") << "Plot directional output" << "referencePointTableWidget" << "-."
            << "Directional input dialog error: c holds \"-.\". Please, type a number.";
    }
    void refusedNumberInCell()
    {
        QFETCH(QString, task);
        QFETCH(QString, table);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        // The German locale uses a comma as its decimal separator, yet the cells must still refuse
        // "0,5".
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ProjectFixture fixture(Project::FunctionRegression);
        setInputs(fixture, {"a", "b", "c"}, {0, 0, 0}, {1, 1, 1});
        answerValues(table, {"0.5", "0.5", typed});
        const QString thrown = run(fixture, task);
        // Restored before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the German locale in place for later tests.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(thrown, QString());
        QVERIFY(refusedOk);
        QCOMPARE(fixture.lines(), QStringList{error});
        QVERIFY(!QFile::exists(fixture.taskManager()->getTasksFileName()));
    }

    void noInputs()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        setInputs(fixture, {}, {}, {});
        // With no rows there is nothing to type, but OK is still pressed.
        answerValues("inputsTableWidget", {});
        QCOMPARE(run(fixture, "Calculate outputs"), QString());
        const QDomElement task = taskElement(fixture);
        QCOMPARE(task.firstChild().nodeValue(), QString("Calculate outputs"));
        QVERIFY(task.firstChildElement("Inputs").isElement());
        // The Inputs element is written even when empty.
        QCOMPARE(task.firstChildElement("Inputs").text(), QString());
    }

    void plotDirectionalOutput()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        // The direction's own range is never looked at.
        setInputs(fixture, {"a", "b", "c"}, {0, 5, 0}, {4, 6, 4});
        // Direction 1 is input b, whose cell stays untouched; a = 1 and c = 3 lie within 0 to 4,
        // so there is no warning.
        answerValues("referencePointTableWidget", {"1", QString(), "3"}, 1);
        QCOMPARE(run(fixture, "Plot directional output"), QString());
        QVERIFY(fixture.lines().isEmpty());
        QCOMPARE(readFile(fixture.taskManager()->getTasksFileName()), readFixture("plot_directional_output.kvt"));
        // The text node holding the task name must end with a line break.
        QVERIFY(taskElement(fixture).firstChild().nodeValue().endsWith('\n'));
    }

    void referencePointWarnings()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        setInputs(fixture, {"a", "b", "c"}, {0, 0, 0}, {1, 1, 1});
        // This answer sets the points number to 75, which the document's PointsNumber then holds.
        answerModal([](QWidget* dialog) { dialog->findChild<QSpinBox*>("pointsNumberSpinBox")->setValue(75); });
        // Direction 0 is input a, left untouched. b = -3 is below 0 and c = 7 is above 1.
        answerValues("referencePointTableWidget", {QString(), "-3", "7"}, 0);
        QCOMPARE(run(fixture, "Plot directional output"), QString());
        QCOMPARE(fixture.lines(), QStringList({"Warning: reference point b (-3) is less than its minimum (0).",
                                               "Warning: reference point c (7) is greater than its maximum (1)."}));
        // The untouched direction input a is written as 0, ahead of the typed values.
        QCOMPARE(taskElement(fixture).firstChildElement("ReferenceInputs").text(), QString("0 -3 7"));
        QCOMPARE(taskElement(fixture).firstChildElement("DirectionIndex").text(), QString("0"));
        QCOMPARE(taskElement(fixture).firstChildElement("PointsNumber").text(), QString("75"));
    }

    // Input names come from the data file; they go into the document as text.
    void calculateJacobian()
    {
        ProjectFixture fixture(Project::FunctionRegression);
        // The names hold < and &, so they must be escaped in the document and read back as the
        // same text.
        setInputs(fixture, {"a<b", "c&d"}, {0, 0}, {1, 1});
        // The exponent form "2.5e-3" is accepted as a cell value.
        answerValues("inputsTableWidget", {"0.25", "2.5e-3"});
        QCOMPARE(run(fixture, "Calculate Jacobian"), QString());
        QVERIFY(fixture.lines().isEmpty());
        QCOMPARE(readFile(fixture.taskManager()->getTasksFileName()), readFixture("calculate_jacobian.kvt"));
        // The names are joined with a single space.
        QCOMPARE(taskElement(fixture).firstChildElement("JacobianDialogNames").text(), QString("a<b c&d"));
    }
};

QTEST_MAIN(TestTaskManagerNetworkTasks)
#include "test_taskmanager_networktasks.moc"
