/*
 * Exercises the data set page through DataSetFixture. Each test writes a whitespace-separated data
 * file into the fixture's folder and loads it. It then reads back the variables and instances
 * tables, their combo boxes, the count fields and the getters that the other pages call. Changes
 * made through combo boxes or table cells are checked for their effect on the counts, the
 * project's saved flag, the neural network page and the task manager tree. Above 1000 variables or
 * instances the page drops the table for an information message and keeps the data in hidden
 * lists, so several tests check both sides of that limit.
 */
#include "test_dataset_support.h"

#include "NeuralNetworkWidget.h"
#include "TaskManagerWidget.h"

#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTreeWidget>

// Each slot builds its own fixture, so no state carries from one test to the next; each *_data
// slot feeds rows to the slot of the same name.
class TestDataSetTables : public QObject
{
    Q_OBJECT

private slots:
    // Three instances of two variables: by default every variable but the last is an input and the
    // last is a target. The table is 2 * 20 + 24 = 64 pixels tall, fixed by equal minimum and
    // maximum heights.
    void twoVariables()
    {
        DataSetFixture fixture;
        fixture.writeMatrix("data.dat", 3, 2);
        fixture.load("data.dat");
        const QTableWidget* table = fixture.control<QTableWidget>("variablesTableWidget");
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->maximumHeight(), 64);
        QCOMPARE(table->minimumHeight(), 64);
        // Row by row come the name, unit and description items in columns 0 to 2, then the use
        // combo in column 3; the default texts number from 1.
        const QStringList expected{"variable_1", "unit_1", "description_1", "Input",
                                   "variable_2", "unit_2", "description_2", "Target"};
        QStringList shown;
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) shown << table->item(row, column)->text();
            shown << fixture.variableCombo(row)->currentText();
        }
        QCOMPARE(shown, expected);
        // The use combo offers three choices, Unused being the third.
        QCOMPARE(fixture.variableCombo(0)->count(), 3);
        QCOMPARE(fixture.variableCombo(0)->itemText(2), QString("Unused"));
        QCOMPARE(fixture.field("variablesNumberLineEdit"), QString("2"));
        QCOMPARE(fixture.field("inputVariablesNumberLineEdit"), QString("1"));
        QCOMPARE(fixture.field("targetVariablesNumberLineEdit"), QString("1"));
        QCOMPARE(fixture.field("unusedVariablesNumberLineEdit"), QString("0"));
    }

    // The two rows sit on either side of the 1000-variable limit of the variables table.
    void variablesLimit_data()
    {
        QTest::addColumn<int>("variables");
        QTest::newRow("1000") << 1000;
        QTest::newRow("1001") << 1001;
    }
    void variablesLimit()
    {
        QFETCH(int, variables);
        DataSetFixture fixture;
        fixture.writeMatrix("data.dat", 2, variables);
        QCOMPARE(fixture.load("data.dat"), QString());
        const QTableWidget* table = fixture.control<QTableWidget>("variablesTableWidget");
        // The counts follow the default uses even when the table is not built.
        QCOMPARE(fixture.page->getInputVariablesNumber(), unsigned(variables - 1));
        QCOMPARE(fixture.page->getTargetVariablesNumber(), 1u);
        QCOMPARE(fixture.page->getUnusedVariablesNumber(), 0u);
        if (variables <= 1000) {
            QCOMPARE(table->rowCount(), variables);
            // For 1000 variables the table is 1000 * 20 + 24 = 20024 pixels tall and nothing is
            // kept in the hidden lists.
            QCOMPARE(table->maximumHeight(), variables * 20 + 24);
            QVERIFY(fixture.page->getHiddenVariablesLists().isEmpty());
            return;
        }
        // Past the limit the table shrinks to one 50-pixel cell holding a plain item, not a
        // widget, with the notice.
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->columnCount(), 1);
        QCOMPARE(table->maximumHeight(), 50);
        QCOMPARE(table->item(0, 0)->text(),
                 QString("Information: The number of variables is greater than 1000. The variables table will not be shown."));
        QVERIFY(!table->cellWidget(0, 0));
        // The hidden lists keep names, units, descriptions and uses, one entry per variable in
        // file order, so index 9 is the tenth variable.
        const QList<QStringList>& lists = fixture.page->getHiddenVariablesLists();
        QCOMPARE(lists.size(), 4);
        QCOMPARE(lists.at(0).last(), QString("variable_1001"));
        QCOMPARE(lists.at(1).first(), QString("unit_1"));
        QCOMPARE(lists.at(2).at(9), QString("description_10"));
        QCOMPARE(lists.at(3).count("Input"), 1000);
        QCOMPARE(lists.at(3).last(), QString("Target"));

        // Back to a table with its headers.
        fixture.writeMatrix("five.dat", 2, 5);
        // Loading a smaller file into the same page rebuilds the four columns and their headers
        // and empties the hidden lists; vertical headers number rows from 1.
        QCOMPARE(fixture.load("five.dat"), QString());
        QCOMPARE(table->rowCount(), 5);
        QCOMPARE(table->columnCount(), 4);
        QCOMPARE(table->model()->headerData(3, Qt::Horizontal).toString(), QString("Use"));
        QCOMPARE(table->model()->headerData(4, Qt::Vertical).toString(), QString("5"));
        QVERIFY(fixture.page->getHiddenVariablesLists().isEmpty());
    }

    // A use change recounts and marks unsaved; building the table does not.
    void variableUses()
    {
        DataSetFixture fixture;
        fixture.writeMatrix("data.dat", 3, 4);
        fixture.load("data.dat");
        // The flag is set after loading, so only the combo changes below can clear it.
        fixture.project->setSaved(true);
        fixture.variableCombo(1)->setCurrentText("Unused");
        QCOMPARE(fixture.project->getSaved(), false);
        // Uses are now Target, Unused, Input, Target, giving one input, two targets and one
        // unused; the indices are zero-based.
        fixture.variableCombo(0)->setCurrentText("Target");
        QCOMPARE(fixture.field("inputVariablesNumberLineEdit"), QString("1"));
        QCOMPARE(fixture.field("targetVariablesNumberLineEdit"), QString("2"));
        QCOMPARE(fixture.field("unusedVariablesNumberLineEdit"), QString("1"));
        QCOMPARE(fixture.page->countInputVariables(), 1u);
        QCOMPARE(fixture.page->getInputsIndices(), (QVector<unsigned>{2}));
        QCOMPARE(fixture.page->getTargetsIndices(), (QVector<unsigned>{0, 3}));
    }

    // Leaving a cell passes the information on and marks unsaved, even unchanged.
    void currentCellChange()
    {
        DataSetFixture fixture;
        fixture.writeMatrix("data.dat", 3, 3);
        fixture.load("data.dat");
        QTableWidget* table = fixture.control<QTableWidget>("variablesTableWidget");
        // Selecting the first cell before the flag is set keeps that move from counting; only the
        // move to (1, 1) must clear it.
        table->setCurrentCell(0, 0);
        fixture.project->setSaved(true);
        table->setCurrentCell(1, 1);
        QCOMPARE(fixture.project->getSaved(), false);
    }

    // Uses Input, Unused, Input, Target: the inputs are the first and third variables.
    void whatTheNetworkPageGets()
    {
        DataSetFixture fixture;
        // The four columns hold 1 3 5, 10 20 30, 100 300 200 and -1 -2 -3.
        fixture.write("data.dat", "1 10 100 -1\n3 20 300 -2\n5 30 200 -3\n");
        fixture.load("data.dat");
        fixture.variableCombo(1)->setCurrentText("Unused");
        QTableWidget* table = fixture.control<QTableWidget>("variablesTableWidget");
        // The getters read the table, so editing its items directly changes what they return.
        table->item(2, 0)->setText("height");
        table->item(2, 1)->setText("cm");

        QCOMPARE(fixture.page->getInputsIndices(), (QVector<unsigned>{0, 2}));
        QCOMPARE(fixture.page->getTargetsIndices(), (QVector<unsigned>{3}));
        // Information comes as three lists (names, units and descriptions), each with one entry
        // per input in index order.
        const QVector<QStringList> inputs = fixture.page->getInputsInformation();
        QCOMPARE(inputs, (QVector<QStringList>{{"variable_1", "height"}, {"unit_1", "cm"}, {"description_1", "description_3"}}));
        const QVector<QStringList> targets = fixture.page->getTargetsInformation();
        QCOMPARE(targets, (QVector<QStringList>{{"variable_4"}, {"unit_4"}, {"description_4"}}));
        // Statistics come as four rows (minimum, maximum, mean and standard deviation), one column
        // per input. The deviation divides by n - 1: for 1, 3, 5 the mean is 3, the squares sum to
        // 8, and 8 / 2 = 4 gives 2; for 100, 300, 200 it gives 100.
        const QVector< QVector<double> > statistics = fixture.page->getInputsStatistics();
        QCOMPARE(statistics.size(), 4);
        QCOMPARE(statistics.at(0), (QVector<double>{1, 100}));
        QCOMPARE(statistics.at(1), (QVector<double>{5, 300}));
        QCOMPARE(statistics.at(2), (QVector<double>{3, 200}));
        QCOMPARE(statistics.at(3), (QVector<double>{2, 100}));
        // The target -1, -2, -3 gives minimum -3, maximum -1, mean -2 and deviation sqrt(2 / 2) =
        // 1.
        QCOMPARE(fixture.page->getTargetsStatistics(), (QVector< QVector<double> >{{-3}, {-1}, {-2}, {1}}));

        // The statistics belong to the variable, whatever its use.
        fixture.variableCombo(0)->setCurrentText("Target");
        // With targets now at indices 0 and 3, the mean row holds 3 for the first variable and -2
        // for the last.
        QCOMPARE(fixture.page->getTargetsStatistics().at(2), (QVector<double>{3, -2}));
    }

    // With 1001 variables the table is hidden, yet the getters still serve the default uses from
    // the hidden lists.
    void hiddenVariablesFeed()
    {
        DataSetFixture fixture;
        fixture.writeMatrix("data.dat", 2, 1001);
        fixture.load("data.dat");
        QCOMPARE(fixture.page->getTargetsIndices(), (QVector<unsigned>{1000}));
        QCOMPARE(fixture.page->getTargetsInformation().at(0), QStringList{"variable_1001"});
        // The last variable holds 1000 and 1000.5: mean 1000.25, squared deviations of 0.0625
        // each, and their sum 0.125 divided by n - 1 = 1.
        QCOMPARE(fixture.page->getTargetsStatistics().at(3).at(0), std::sqrt(0.125));
        const QVector<QStringList> inputs = fixture.page->getInputsInformation();
        QCOMPARE(inputs.at(0).size(), 1000);
        QCOMPARE(inputs.at(2).at(999), QString("description_1000"));
    }

    // In the expected counts, generalization and testing each take a fifth of the instances
    // rounded down and training takes the rest. For example, 9 gives 1, 1 and 7, and 1001 gives
    // 200, 200 and 601.
    void split_data()
    {
        QTest::addColumn<int>("instances");
        QTest::addColumn<int>("training");
        QTest::addColumn<int>("generalization");
        QTest::newRow("2") << 2 << 2 << 0;
        QTest::newRow("9") << 9 << 7 << 1;
        QTest::newRow("10") << 10 << 6 << 2;
        QTest::newRow("11") << 11 << 7 << 2;
        QTest::newRow("1000") << 1000 << 600 << 200;
        QTest::newRow("1001") << 1001 << 601 << 200;
    }
    // Every instance has exactly one use and the counts add up.
    void split()
    {
        QFETCH(int, instances);
        QFETCH(int, training);
        QFETCH(int, generalization);
        DataSetFixture fixture;
        fixture.writeMatrix("data.dat", instances, 2);
        QCOMPARE(fixture.load("data.dat"), QString());
        QCOMPARE(fixture.field("instancesNumberLineEdit"), QString::number(instances));
        QCOMPARE(fixture.field("trainingInstancesLineEdit"), QString::number(training));
        QCOMPARE(fixture.field("generalizationInstancesLineEdit"), QString::number(generalization));
        QCOMPARE(fixture.field("testingInstancesLineEdit"), QString::number(generalization));
        QCOMPARE(fixture.field("unusedInstancesLineEdit"), QString("0"));

        // Collects one use per instance, from the combos or from the hidden list, for the count
        // checks at the end.
        QStringList uses;
        const QTableWidget* table = fixture.control<QTableWidget>("instancesTableWidget");
        if (instances <= 1000) {
            // Ten instances go in each row, so the row count rounds up: 11 instances take 2 rows
            // and 2 * 20 + 24 = 64 pixels.
            const int rows = (instances + 9) / 10;
            QCOMPARE(table->rowCount(), rows);
            QCOMPARE(table->maximumHeight(), rows * 20 + 24);
            // Vertical headers show the zero-based index of each row's first instance, for example
            // 10 for the second row.
            QCOMPARE(table->model()->headerData(rows - 1, Qt::Vertical).toString(), QString::number((rows - 1) * 10));
            for (int l = 0; l < instances; ++l) uses << fixture.instanceCombo(l)->currentText();
            // Cells past the last instance get a grey filler item with no flags and no combo.
            for (int position = instances; position < rows * 10; ++position) {
                const QTableWidgetItem* filler = table->item(position / 10, position % 10);
                QVERIFY(filler && !table->cellWidget(position / 10, position % 10));
                QCOMPARE(filler->flags(), Qt::NoItemFlags);
                QCOMPARE(filler->background().color(), QColor(205, 205, 205));
            }
            QVERIFY(fixture.page->getHiddenInstancesUses().isEmpty());
        } else {
            // Past 1000 instances the notice sits in a QLabel cell widget, unlike the variables
            // table, and the uses come from the hidden list.
            QCOMPARE(table->maximumHeight(), 50);
            const auto* label = qobject_cast<QLabel*>(table->cellWidget(0, 0));
            QVERIFY(label);
            QCOMPARE(label->text(), QString("Information: The number of instances is greater than 1000. The instances use table will not be shown."));
            uses = fixture.page->getHiddenInstancesUses();
        }
        QCOMPARE(uses.size(), instances);
        QCOMPARE(uses.count("Training"), training);
        QCOMPARE(uses.count("Generalization"), generalization);
        QCOMPARE(uses.count("Testing"), generalization);
    }

    // The tooltip numbers instances from 1 and lists each variable's value as written in the file.
    void instanceToolTip()
    {
        DataSetFixture fixture;
        fixture.write("data.dat", "1.5 2\n3 4\n");
        fixture.load("data.dat");
        QCOMPARE(fixture.instanceCombo(0)->toolTip(), QString("Instance number: 1   \nVariable 1: 1.5\nVariable 2: 2\n"));
    }

    // Ten instances fill exactly one row, so instance l sits at row 0, column l.
    void instanceUses()
    {
        DataSetFixture fixture;
        fixture.writeMatrix("data.dat", 10, 2);
        fixture.load("data.dat");
        fixture.project->setSaved(true);
        // Setting every instance to Training clears the saved flag; one then set to Unused leaves
        // nine training and nothing else.
        for (int l = 0; l < 10; ++l) fixture.instanceCombo(l)->setCurrentText("Training");
        QCOMPARE(fixture.project->getSaved(), false);
        fixture.instanceCombo(3)->setCurrentText("Unused");
        QCOMPARE(fixture.page->getTrainingInstancesNumber(), 9u);
        QCOMPARE(fixture.page->getGeneralizationInstancesNumber(), 0u);
        QCOMPARE(fixture.page->getTestingInstancesNumber(), 0u);
        QCOMPARE(fixture.page->getUnusedInstancesNumber(), 1u);
    }

    // Through the real neural network page; skipped while it is a stand-in.
    void networkPage_data()
    {
        QTest::addColumn<int>("learningTask");
        QTest::addColumn<int>("variables");
        QTest::addColumn<int>("targets");
        QTest::addColumn<QString>("architecture");
        QTest::addColumn<QString>("method");
        // With pattern recognition, one target expects NoProbabilistic and zero or several targets
        // expect Softmax; function regression has no method to check.
        QTest::newRow("pattern recognition 4-5-3") << int(Project::PatternRecognition) << 7 << 3 << "4 5 3" << "Softmax";
        QTest::newRow("pattern recognition one target") << int(Project::PatternRecognition) << 3 << 1 << "2 2 1" << "NoProbabilistic";
        QTest::newRow("pattern recognition no target") << int(Project::PatternRecognition) << 3 << 0 << "3 3 0" << "Softmax";
        QTest::newRow("function regression 1-2-1") << int(Project::FunctionRegression) << 2 << 1 << "1 2 1" << QString();
    }
    void networkPage()
    {
        QFETCH(int, learningTask);
        QFETCH(int, variables);
        QFETCH(int, targets);
        QFETCH(QString, architecture);
        QFETCH(QString, method);

        DataSetFixture fixture(static_cast<Project::LearningTask>(learningTask));
        NeuralNetworkWidget* network = fixture.project->getNeuralNetworkWidget();
        auto* architectureField = network->findChild<QLineEdit*>("architectureLineEdit");
        // The test is skipped when the network page has no architecture field.
        if (!architectureField) {
            QSKIP("the neural network page is a stand-in");
        }
        fixture.writeMatrix("data.dat", 4, variables);
        QCOMPARE(fixture.load("data.dat"), QString());
        // The last targets variables become targets and the rest inputs. With 7 variables and 3
        // targets, indices 6, 5 and 4 are targets, so the network gets 4 inputs and 3 outputs.
        for (int j = variables - 1; j >= 0; --j) {
            fixture.variableCombo(j)->setCurrentText(variables - 1 - j < targets ? "Target" : "Input");
        }
        QCOMPARE(network->findChild<QLineEdit*>("inputsNumberLineEdit")->text(), QString::number(variables - targets));
        QCOMPARE(network->findChild<QLineEdit*>("outputsNumberLineEdit")->text(), QString::number(targets));
        // With no targets the architecture is not compared.
        if (targets > 0) {
            QCOMPARE(architectureField->text(), architecture);
        }
        if (learningTask == Project::PatternRecognition) {
            QCOMPARE(network->findChild<QComboBox*>("probabilisticMethodComboBox")->currentText(), method);
        } else {
            // For function regression, the single target's row in the unscaling table must hold
            // its minimum, maximum, mean and deviation, each formatted 'g' with six digits.
            const QTableWidget* unscaling = network->findChild<QTableWidget*>("unscalingTableWidget");
            QCOMPARE(unscaling->rowCount(), 1);
            const QVector< QVector<double> > statistics = fixture.page->getTargetsStatistics();
            // A cell may be a line edit widget or a plain item; the lambda reads whichever is
            // there.
            auto cell = [unscaling](int column) {
                const auto* edit = qobject_cast<QLineEdit*>(unscaling->cellWidget(0, column));
                return edit ? edit->text() : unscaling->item(0, column)->text();
            };
            for (int k = 0; k < 4; ++k) QCOMPARE(cell(k), QString::number(statistics.at(k).at(0), 'g', 6));
        }
    }

    // More than one target hides the binary classification tests, for good.
    void binaryClassificationTests()
    {
        DataSetFixture fixture(Project::PatternRecognition);
        QTreeWidgetItem* task = nullptr;
        // The task is looked up by its exact text anywhere in the task manager's tree, and the
        // test is skipped when no such item is found.
        if (auto* tree = fixture.project->getTaskManagerWidget()->findChild<QTreeWidget*>()) {
            const auto items = tree->findItems("Calculate binary classification tests", Qt::MatchExactly | Qt::MatchRecursive);
            task = items.isEmpty() ? nullptr : items.first();
        }
        if (!task) {
            QSKIP("the task manager is a stand-in");
        }
        fixture.writeMatrix("data.dat", 4, 4);
        fixture.load("data.dat");
        // Four variables load as three inputs and one target, which leaves the task visible.
        QVERIFY(!task->isHidden());
        fixture.variableCombo(0)->setCurrentText("Target");
        QVERIFY(task->isHidden());
        // Going back to one target does not show the task again.
        fixture.variableCombo(0)->setCurrentText("Input");
        QVERIFY(task->isHidden());
    }
};

// QTEST_MAIN creates the application object that the fixture's widgets need and runs every private
// slot in turn.
QTEST_MAIN(TestDataSetTables)
#include "test_dataset_tables.moc"
