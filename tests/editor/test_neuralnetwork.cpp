/*
 * Tests the editor's neural network page. It covers the default network the page builds from the
 * data set's variables, the layout of the multilayer and parameters tables, when parameters are
 * drawn again, the swallowing of wheel turns, warnings about probabilistic methods, the refusal of
 * bad sizes and architectures without any change to the page, and the checks made on the tables
 * before a task runs. Each test builds an Editor that holds a window, a project and the page.
 * fillAsDataSet plays the part of the data set page and has to run before a test can read layers
 * or parameters. init reseeds RandomGenerator before each test, and cleanup restores the C locale
 * that halfTypedCells switches away from.
 */
#include "MainWindow.h"
#include "NeuralNetworkWidget.h"
#include "OutputWidget.h"
#include "Project.h"
#include "RandomGenerator.h"

#include "test_neuralnetwork_support.h"

#include <QtTest>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QWheelEvent>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

using Editor = NetworkEditor;

// The page in an active window, where focus changes take place.
void showPage(Editor& editor)
{
    // Focus only moves inside an active window. This shows the window, brings the page's tab to
    // the front and fails the test if the window is not active within Waits::hangBound.
    editor.window->show();
    editor.window->getTabWidget()->setCurrentWidget(editor.page);
    QVERIFY(QTest::qWaitForWindowActive(editor.window.get(), Waits::hangBound));
}

QVector<QStringList> information(const unsigned& number, const QString& prefix)
{
    // Builds the three lists the page takes for variables: names, units and descriptions. For
    // example, number 2 with prefix "x" gives {x1, x2}, {unit, unit} and {description 1,
    // description 2}. A number of 0 gives three empty lists.
    QVector<QStringList> lists(3);
    for (unsigned i = 0; i < number; ++i) {
        lists[0] << prefix + QString::number(i + 1);
        lists[1] << "unit";
        lists[2] << "description " + QString::number(i + 1);
    }
    return lists;
}

QVector<QVector<double>> statistics(const unsigned& number)
{
    // Builds the four statistics vectors in the order minimum, maximum, mean and standard
    // deviation. Variable i gets -1-i, 1+i, 0.5 and 0.25, so number 2 gives {-1, -2}, {1, 2},
    // {0.5, 0.5} and {0.25, 0.25}. The minimum is always below the maximum and the deviation is
    // never zero, so these values trigger no check warnings.
    QVector<QVector<double>> vectors(4);
    for (unsigned i = 0; i < number; ++i) {
        vectors[0] << -1.0 - i;
        vectors[1] << 1.0 + i;
        vectors[2] << 0.5;
        vectors[3] << 0.25;
    }
    return vectors;
}

// What the data set page does after loading a data file.
void fillAsDataSet(Editor& editor, const unsigned& inputs, const unsigned& outputs)
{
    NeuralNetworkWidget* page = editor.page;
    // The result of setVariables picks the section to fill. A true result gets unscaling
    // statistics for the outputs, and a false one gets a probabilistic method instead.
    const bool regression = editor.setVariables(inputs, information(inputs, "x"), outputs, information(outputs, "y"));
    page->setScalingSection(inputs, statistics(inputs));
    if (regression) {
        page->setUnscalingSection(outputs, statistics(outputs));
    } else {
        // One output gets NoProbabilistic, because Competitive and Softmax both warn at one output
        // (see probabilisticMethodWarnings). Two or more outputs get Softmax.
        page->setProbabilisticSection(outputs == 1 ? "NoProbabilistic" : "Softmax");
    }
}

QLineEdit* cellEdit(QTableWidget* table, const int& row, const int& column)
{
    // Returns null where the cell holds no line edit, as in the inert cells after the last
    // parameter.
    return qobject_cast<QLineEdit*>(table->cellWidget(row, column));
}

QStringList parameterTexts(NeuralNetworkWidget* page)
{
    QTableWidget* table = page->getParametersTableWidget();
    QStringList texts;
    // Parameter p sits at row p/10 and column p%10, so p = 23 is at row 2, column 3. A cell
    // without an edit is recorded as "<missing>", which makes a comparison fail instead of
    // dereferencing null.
    for (unsigned p = 0; p < page->getParametersNumber(); ++p) {
        const QLineEdit* edit = cellEdit(table, static_cast<int>(p / 10), static_cast<int>(p % 10));
        texts << (edit ? edit->text() : QString("<missing>"));
    }
    return texts;
}

} // namespace

class TestNeuralNetwork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initEditorResources(); }
    // This runs before every test, so each test's drawn parameters start from a freshly seeded
    // generator.
    void init() { RandomGenerator::seed(); }
    // halfTypedCells sets a German default locale. Restoring C here still happens when that test
    // fails partway.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void newPageShowsAnEmptyNetwork()
    {
        Editor editor(Project::FunctionRegression);
        NeuralNetworkWidget* page = editor.page;

        QCOMPARE(page->objectName(), QString("NeuralNetworkWidget"));
        QCOMPARE(page->windowTitle(), QString("Neural network"));
        QCOMPARE(page->getInputsNumber(), 0u);
        QCOMPARE(page->getOutputsNumber(), 0u);
        QCOMPARE(page->getParametersNumber(), 0u);
        // 1000 is the count at which the parameters table is replaced by a notice (see
        // parametersDisplayThreshold).
        QCOMPARE(page->getMaximumParametersNumber(), 1000u);
        QCOMPARE(page->getScalingMethod(), QString("MinimumMaximum"));
        QCOMPARE(page->getUnscalingMethod(), QString("MinimumMaximum"));
        QCOMPARE(page->getProbabilisticMethod(), QString("Competitive"));
        // The layers spin box stays disabled until data set variables fill the page. An empty
        // architecture reads back as {0}.
        QVERIFY(!editor.control<QSpinBox>("layersNumberSpinBox")->isEnabled());
        QCOMPARE(editor.control<QLineEdit>("architectureLineEdit")->text(), QString());
        QCOMPARE(page->getArchitectureVector(), QVector<unsigned>{0});
        QCOMPARE(page->getInputsMinimums(), QVector<double>());
        // An empty table keeps a height of 24 pixels. Each row adds 20, so 3 inputs give 84, and 2
        // scaling rows or 2 layers give 64.
        QCOMPARE(page->getScalingTableWidget()->maximumHeight(), 24);

        const QStringList headers{"Mimimum", "Maximum", "Mean", "Standard deviation"};
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(page->getUnscalingTableWidget()->horizontalHeaderItem(c)->text(), headers[c]);
        }

        // The Clear command keeps everything.
        page->clear();
        QCOMPARE(page->getInputsNumber(), 0u);

        // Building a page and giving it its project marks nothing unsaved.
        editor.project->setSaved(true);
        // A page built on its own, given the project and with its layers' visibility toggled, must
        // leave the project's saved flag set.
        NeuralNetworkWidget fresh;
        fresh.setProject(editor.project);
        fresh.setUnscalingLayerVisible(true);
        fresh.setProbabilisticLayerVisible(false);
        QVERIFY(editor.project->getSaved());
    }

    void sectionsFollowTheLearningTask_data()
    {
        QTest::addColumn<Project::LearningTask>("task");
        QTest::addColumn<bool>("unscaling");
        // Function regression shows the unscaling widgets and hides the probabilistic ones.
        // Pattern recognition does the opposite.
        QTest::newRow("function regression") << Project::FunctionRegression << true;
        QTest::newRow("pattern recognition") << Project::PatternRecognition << false;
    }
    void sectionsFollowTheLearningTask()
    {
        QFETCH(Project::LearningTask, task);
        QFETCH(bool, unscaling);
        Editor editor(task);
        for (const char* name : {"unscalingLabel", "unscalingLine", "unscalingMethodLabel", "unscalingMethodComboBox",
                                 "unscalingTableWidget"}) {
            // The page is never shown, so isHidden is used: it reports an explicit hide even while
            // no parent is visible.
            QVERIFY2(editor.page->findChild<QWidget*>(name)->isHidden() == !unscaling, name);
        }
        for (const char* name : {"probabilisticLayerLabel", "probabilisticLayerLine", "probabilisticMethodLabel",
                                 "probabilisticMethodComboBox"}) {
            QVERIFY2(editor.page->findChild<QWidget*>(name)->isHidden() == unscaling, name);
        }
    }

    void defaultNetworkFromTheDataSet_data()
    {
        QTest::addColumn<Project::LearningTask>("task");
        QTest::addColumn<unsigned>("inputs");
        QTest::addColumn<unsigned>("outputs");
        QTest::addColumn<QString>("architecture");
        QTest::addColumn<QString>("activations");
        QTest::addColumn<unsigned>("parameters");
        // Each layer adds (previous size + 1) x its size parameters. For "4 4 1" that is 5x4 + 5x1
        // = 25, for "2 3 3" it is 3x3 + 4x3 = 21, for "1 2 1" it is 2x2 + 3x1 = 7, and for "4 5 3"
        // it is 5x5 + 6x3 = 43. Regression hidden layers use HyperbolicTangent with a Linear
        // output, and pattern recognition uses Logistic throughout.
        QTest::newRow("4 inputs 1 output") << Project::FunctionRegression << 4u << 1u << "4 4 1"
                                           << "HyperbolicTangent Linear" << 25u;
        QTest::newRow("2 inputs 3 outputs") << Project::PatternRecognition << 2u << 3u << "2 3 3"
                                            << "Logistic Logistic" << 21u;
        QTest::newRow("1 input 1 output") << Project::FunctionRegression << 1u << 1u << "1 2 1"
                                          << "HyperbolicTangent Linear" << 7u;
        QTest::newRow("4 inputs 3 outputs") << Project::PatternRecognition << 4u << 3u << "4 5 3"
                                            << "Logistic Logistic" << 43u;
    }
    void defaultNetworkFromTheDataSet()
    {
        QFETCH(Project::LearningTask, task);
        QFETCH(unsigned, inputs);
        QFETCH(unsigned, outputs);
        QFETCH(QString, architecture);
        QFETCH(QString, activations);
        QFETCH(unsigned, parameters);

        Editor editor(task);
        fillAsDataSet(editor, inputs, outputs);
        NeuralNetworkWidget* page = editor.page;

        QCOMPARE(editor.control<QLineEdit>("architectureLineEdit")->text(), architecture);
        QCOMPARE(page->getLayersActivationFunction(), activations);
        QCOMPARE(page->getParametersNumber(), parameters);
        QCOMPARE(page->calculateParametersNumberFromArchitecture(), quint64(parameters));

        QSpinBox* layers = editor.control<QSpinBox>("layersNumberSpinBox");
        QVERIFY(layers->isEnabled());
        // Two layers here means one hidden layer plus the output layer. The spin box cannot go
        // below one layer.
        QCOMPARE(layers->value(), 2);
        QCOMPARE(layers->minimum(), 1);

        QTableWidget* multilayer = page->getMultilayerTableWidget();
        QCOMPARE(multilayer->rowCount(), 2);
        QCOMPARE(multilayer->item(0, 0)->text(), QString("Hidden layer 1"));
        QCOMPARE(multilayer->item(1, 0)->text(), QString("Output layer"));
        // The output layer's name cell has no flags, so it can be neither selected nor edited. Its
        // size spin box is read-only and always shows the number of outputs.
        QCOMPARE(multilayer->item(1, 0)->flags(), Qt::NoItemFlags);
        auto* output = qobject_cast<QSpinBox*>(multilayer->cellWidget(1, 1));
        QVERIFY(output->isReadOnly());
        QCOMPARE(output->value(), int(outputs));
        // 24 + 2 x 20 = 64 for the two layer rows.
        QCOMPARE(multilayer->height(), 64);

        // Ten cells to a row, numbered by their first parameter; the rest of the last row is inert.
        QTableWidget* table = page->getParametersTableWidget();
        // The row count is the parameter count divided by 10, rounded up. For 25 parameters that
        // is 3 rows: the last row holds parameters 20 to 24, and cells 25 to 29 are grey items
        // without an editor that cannot be selected.
        const int rows = int(parameters + 9) / 10;
        QCOMPARE(table->rowCount(), rows);
        QCOMPARE(table->columnCount(), 10);
        QCOMPARE(table->height(), rows * 20 + 24);
        // Row r's header shows r x 10, the zero-based index of its first cell, while the cell tool
        // tips count from 1. Cell (0, 0) is "Parameter number: 1".
        QCOMPARE(table->verticalHeaderItem(rows - 1)->text(), QString::number((rows - 1) * 10));
        QCOMPARE(table->horizontalHeaderItem(9)->text(), QString("9"));
        for (int cell = int(parameters); cell < rows * 10; ++cell) {
            QVERIFY(!table->cellWidget(cell / 10, cell % 10));
            QCOMPARE(table->item(cell / 10, cell % 10)->flags(), Qt::NoItemFlags);
            QCOMPARE(table->item(cell / 10, cell % 10)->background().color(), QColor(205, 205, 205));
        }
        QCOMPARE(cellEdit(table, 0, 0)->toolTip(), QString("Parameter number: 1"));
    }

    void defaultArchitecture_data()
    {
        QTest::addColumn<unsigned>("inputs");
        QTest::addColumn<unsigned>("outputs");
        QTest::addColumn<unsigned>("hidden");
        QTest::addColumn<QVector<unsigned>>("architecture");
        QTest::newRow("13 3 two hidden") << 13u << 3u << 2u << QVector<unsigned>{13, 6, 6, 3};
        QTest::newRow("4 1 three hidden") << 4u << 1u << 3u << QVector<unsigned>{4, 2, 2, 2, 1};
        QTest::newRow("no hidden") << 4u << 1u << 0u << QVector<unsigned>{4, 1};
        // 70000 squared overflows 32 bits; the size must not wrap.
        QTest::newRow("wide data") << 70000u << 0u << 1u << QVector<unsigned>{70000, 70000, 0};
    }
    void defaultArchitecture()
    {
        QFETCH(unsigned, inputs);
        QFETCH(unsigned, outputs);
        QFETCH(unsigned, hidden);
        QFETCH(QVector<unsigned>, architecture);
        Editor editor(Project::FunctionRegression);
        editor.page->setInputsSection(inputs, information(inputs, "x"));
        editor.page->newOutputsNumber(outputs, information(outputs, "y"));
        // The result is the number of inputs, then one entry per hidden layer, then the number of
        // outputs. With no hidden layers it is just {inputs, outputs}.
        QCOMPARE(editor.page->getDefaultArchitecture(hidden), architecture);
    }

    void parametersNumber_data()
    {
        QTest::addColumn<QVector<unsigned>>("architecture");
        QTest::addColumn<quint64>("parameters");
        QTest::newRow("one size") << QVector<unsigned>{5} << quint64(0);
        QTest::newRow("5 3") << QVector<unsigned>{5, 3} << quint64(18);
        QTest::newRow("4 4 1") << QVector<unsigned>{4, 4, 1} << quint64(25);
        // 65536 x 65536 wraps to 0 in 32 bits.
        QTest::newRow("beyond 32 bits") << QVector<unsigned>{65535, 65536, 1} << quint64(4295032833ULL);
    }
    void parametersNumber()
    {
        QFETCH(QVector<unsigned>, architecture);
        QFETCH(quint64, parameters);
        Editor editor(Project::FunctionRegression);
        QCOMPARE(editor.page->calculateParametersNumber(architecture), parameters);
    }

    void parametersDisplayThreshold_data()
    {
        QTest::addColumn<unsigned>("inputs");
        QTest::addColumn<bool>("table");
        // 998 inputs into one Linear output make 999 parameters, just under the 1000 limit, so the
        // table is drawn. 999 inputs make 1000 parameters, which gives the notice instead.
        QTest::newRow("999 parameters") << 998u << true;
        QTest::newRow("1000 parameters") << 999u << false;
    }
    void parametersDisplayThreshold()
    {
        QFETCH(unsigned, inputs);
        QFETCH(bool, table);
        Editor editor(Project::FunctionRegression);
        editor.page->setInputsSection(inputs, information(inputs, "x"));
        editor.page->newOutputsNumber(1, information(1, "y"));
        editor.page->setMultilayerSection({inputs, 1}, {"Linear"});

        QTableWidget* parameters = editor.page->getParametersTableWidget();
        QCOMPARE(editor.page->getParametersNumber(), inputs + 1);
        if (table) {
            // 999 parameters fill 99 full rows and 9 cells of row 99. Cell (99, 8) is the 999th
            // parameter and cell (99, 9) is inert.
            QCOMPARE(parameters->rowCount(), 100);
            QVERIFY(cellEdit(parameters, 99, 8));
            QVERIFY(!parameters->cellWidget(99, 9));
            QCOMPARE(parameters->item(99, 9)->flags(), Qt::NoItemFlags);
            // Every drawn parameter is a finite number of a standard normal draw.
            for (const QString& text : parameterTexts(editor.page)) {
                bool ok = false;
                const double value = text.toDouble(&ok);
                QVERIFY2(ok && std::isfinite(value) && std::fabs(value) < 5.0, qPrintable(text));
            }
        } else {
            QCOMPARE(parameters->rowCount(), 1);
            QCOMPARE(parameters->columnCount(), 1);
            // At or above the limit, the table shrinks to one cell holding the notice label, at a
            // height of 50.
            QCOMPARE(parameters->height(), 50);
            auto* label = qobject_cast<QLabel*>(parameters->cellWidget(0, 0));
            QVERIFY(label);
            QCOMPARE(label->text(), QString("Information: Number of parameters is greater than 1000. "
                                            "The parameters table will not be shown."));
        }
    }

    void layersNumberChangeBuildsDefaults_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("architecture");
        QTest::addColumn<QString>("activations");
        // Two Up presses take the network from 2 to 4 layers, and the page rebuilds the default of
        // three hidden layers of size 2. One Down press leaves only the Linear output layer,
        // giving "4 1".
        QTest::newRow("2 to 4 layers") << 2 << "4 2 2 2 1" << "HyperbolicTangent HyperbolicTangent HyperbolicTangent Linear";
        QTest::newRow("2 to 1 layer") << -1 << "4 1" << "Linear";
    }
    void layersNumberChangeBuildsDefaults()
    {
        QFETCH(int, steps);
        QFETCH(QString, architecture);
        QFETCH(QString, activations);
        Editor editor(Project::FunctionRegression);
        fillAsDataSet(editor, 4, 1);
        editor.project->setSaved(true);

        QSpinBox* layers = editor.control<QSpinBox>("layersNumberSpinBox");
        for (int i = 0; i < std::abs(steps); ++i) {
            QTest::keyClick(layers, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
        }
        QCOMPARE(editor.control<QLineEdit>("architectureLineEdit")->text(), architecture);
        QCOMPARE(editor.page->getLayersActivationFunction(), activations);
        QCOMPARE(editor.page->getMultilayerTableWidget()->rowCount(), layers->value());
        QCOMPARE(editor.page->getMultilayerTableWidget()->item(layers->value() - 1, 0)->text(), QString("Output layer"));
        // The stored parameter count always matches the count derived from the architecture.
        QCOMPARE(editor.page->getParametersNumber(), unsigned(editor.page->calculateParametersNumberFromArchitecture()));
        // Changing the number of layers marks the project unsaved, unlike the fill that came
        // before it.
        QVERIFY(!editor.project->getSaved());
    }

    // Trained parameters are drawn anew only for a new layer size: Enter, or
    // the focus passing through a layer's spin box, keeps them and the saved flag.
    void onlyANewLayerSizeRedrawsTheParameters()
    {
        Editor editor(Project::FunctionRegression);
        fillAsDataSet(editor, 4, 1);
        editor.project->setSaved(true);
        const QStringList before = parameterTexts(editor.page);

        // Each multilayer row holds its size spin box in column 1 and its activation combo box in
        // column 2.
        auto* hidden = qobject_cast<QSpinBox*>(editor.page->getMultilayerTableWidget()->cellWidget(0, 1));
        QCOMPARE(hidden->toolTip(), QString("Press enter to set parameters."));
        // Return with an unchanged size draws no new parameters and leaves the saved flag set.
        QTest::keyClick(hidden, Qt::Key_Return);
        QCOMPARE(parameterTexts(editor.page), before);
        QVERIFY(editor.project->getSaved());

        // Focus into and out of the spin box needs an active window. Losing focus finishes the
        // edit, and with no new size it redraws nothing.
        showPage(editor);
        hidden->setFocus();
        QVERIFY(hidden->hasFocus());
        editor.control<QLineEdit>("architectureLineEdit")->setFocus();
        QVERIFY(!hidden->hasFocus());
        QCOMPARE(parameterTexts(editor.page), before);
        QVERIFY(editor.project->getSaved());

        // A new size keeps the activation functions.
        hidden = qobject_cast<QSpinBox*>(editor.page->getMultilayerTableWidget()->cellWidget(0, 1));
        // The activation function is changed first, so the test can check that a size change keeps
        // it.
        qobject_cast<QComboBox*>(editor.page->getMultilayerTableWidget()->cellWidget(0, 2))->setCurrentText("Logistic");
        hidden->selectAll();
        QTest::keyClicks(hidden, "6");
        // A hidden size of 6 gives "4 6 1" and 5x6 + 7x1 = 37 parameters. The Logistic function
        // chosen above survives the redraw.
        QTest::keyClick(hidden, Qt::Key_Enter);
        QCOMPARE(editor.control<QLineEdit>("architectureLineEdit")->text(), QString("4 6 1"));
        QCOMPARE(editor.page->getLayersActivationFunction(), QString("Logistic Linear"));
        QCOMPARE(editor.page->getParametersNumber(), 37u);
    }

    void wheelIsSwallowedOnMethodAndLayerControls()
    {
        Editor editor(Project::FunctionRegression);
        fillAsDataSet(editor, 1, 1);
        // Two Up presses take the network from 2 layers to 4, so the multilayer table has rows 0
        // to 3.
        QTest::keyClick(editor.control<QSpinBox>("layersNumberSpinBox"), Qt::Key_Up);
        QTest::keyClick(editor.control<QSpinBox>("layersNumberSpinBox"), Qt::Key_Up);
        QCOMPARE(editor.page->getMultilayerTableWidget()->rowCount(), 4);

        // The controls are the three method combo boxes, the layers spin box, and each row's size
        // spin box and activation combo box.
        QList<QWidget*> controls{editor.control<QComboBox>("scalingMethodComboBox"),
                                 editor.control<QComboBox>("unscalingMethodComboBox"),
                                 editor.control<QComboBox>("probabilisticMethodComboBox"),
                                 editor.control<QSpinBox>("layersNumberSpinBox")};
        for (int row = 0; row < 4; ++row) {
            controls << editor.page->getMultilayerTableWidget()->cellWidget(row, 1)
                     << editor.page->getMultilayerTableWidget()->cellWidget(row, 2);
        }
        for (QWidget* control : controls) {
            // An angle delta of (0, -120) is one notch of the wheel turned down.
            QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            // The page's event filter must report the wheel event as handled for every listed
            // control.
            QVERIFY2(editor.page->eventFilter(control, &wheel), qPrintable(control->objectName()));
        }
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // A scaling table cell is not among those controls, so its wheel event passes through
        // unfiltered.
        QVERIFY(!editor.page->eventFilter(editor.page->getScalingTableWidget()->cellWidget(0, 0), &wheel));

        // A real wheel turn over the layers spin box changes nothing.
        QSpinBox* layers = editor.control<QSpinBox>("layersNumberSpinBox");
        // A wheel event sent to the spin box itself leaves the layer count at 4.
        QApplication::sendEvent(layers, &wheel);
        QCOMPARE(layers->value(), 4);

        // Nor does it take the focus, whose loss would finish an edit nobody made;
        // a spin box of Qt's own would take it.
        showPage(editor);
        // A plain QSpinBox without the page's filter serves as the reference: turning the wheel
        // over it gives it focus.
        auto* plain = new QSpinBox(editor.page);
        plain->show();
        turnWheel(plain);
        QVERIFY(plain->hasFocus());
        // None of the page's controls may gain focus from a wheel turn, and the layer count and
        // row count stay at 4.
        for (QWidget* control : controls) {
            turnWheel(control);
            QVERIFY2(!control->hasFocus(), qPrintable(control->metaObject()->className()));
        }
        QCOMPARE(layers->value(), 4);
        QCOMPARE(editor.page->getMultilayerTableWidget()->rowCount(), 4);
    }

    void probabilisticMethodWarnings_data()
    {
        QTest::addColumn<unsigned>("outputs");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("competitive, one output") << 1u << "Competitive"
            << QStringList{"Warning: Competitive probabilistic method does not work when the number of outputs is one."};
        QTest::newRow("softmax, one output") << 1u << "Softmax"
            << QStringList{"Warning: Softmax probabilistic method does not work when the number of outputs is one."};
        QTest::newRow("no probabilistic, one output") << 1u << "NoProbabilistic" << QStringList();
        QTest::newRow("competitive, two outputs") << 2u << "Competitive" << QStringList();
    }
    void probabilisticMethodWarnings()
    {
        QFETCH(unsigned, outputs);
        QFETCH(QString, method);
        QFETCH(QStringList, lines);
        Editor editor(Project::PatternRecognition);
        editor.page->newOutputsNumber(outputs, information(outputs, "y"));
        // The method is first set to a different one, so the combo box's text really changes and
        // its handler runs. Any line written by this setup comes before the count taken below.
        editor.page->setProbabilisticSection(method == "Competitive" ? "Softmax" : "Competitive");
        editor.project->setSaved(true);
        const int before = editor.outputLines().size();

        editor.control<QComboBox>("probabilisticMethodComboBox")->setCurrentText(method);
        // Only lines written after the count are compared. Competitive and Softmax with one output
        // each write one warning, and the other two cases write nothing.
        QCOMPARE(editor.outputLines().mid(before), lines);
        // Every change of method marks the project unsaved, whether or not it warns.
        QVERIFY(!editor.project->getSaved());
    }

    void unknownProbabilisticMethodIsOnlyLogged()
    {
        Editor editor(Project::PatternRecognition);
        // The method names are case-sensitive, so "softmax" is unknown. The page logs a debug
        // message, which ignoreMessage requires to appear, and keeps Competitive.
        QTest::ignoreMessage(QtDebugMsg, "Error: void NeuralNetworkWidget::setProbabilisticSection() \n"
                                         "Unknown probabilistic method: softmax");
        editor.page->setProbabilisticSection("softmax");
        QCOMPARE(editor.page->getProbabilisticMethod(), QString("Competitive"));
    }

    void sectionsFillTheirTables()
    {
        Editor editor(Project::FunctionRegression);
        NeuralNetworkWidget* page = editor.page;
        // 24 + 3 x 20 = 84 pixels for three input rows.
        page->setInputsSection(3, information(3, "x"));
        QCOMPARE(page->getInputsTableWidget()->height(), 84);
        QCOMPARE(page->getInputsNames(), (QStringList{"x1", "x2", "x3"}));
        QCOMPARE(page->getInputsTableWidget()->item(2, 2)->text(), QString("description 3"));

        // The outer vector holds minimum, maximum, mean and deviation, and the inner one holds one
        // entry per input. Cell (row i, column j) shows values[j][i]. Values are shown with six
        // significant digits, so 3.14159265 becomes "3.14159", 0.00001 becomes "1e-05" and 1e6
        // becomes "1e+06".
        QVector<QVector<double>> values{{3.14159265, 1e6}, {0.5, 2e6}, {0.00001, 1.5e6}, {1, 0}};
        page->setScalingSection(2, values);
        QCOMPARE(cellEdit(page->getScalingTableWidget(), 0, 0)->text(), QString("3.14159"));
        QCOMPARE(cellEdit(page->getScalingTableWidget(), 0, 1)->text(), QString("0.5"));
        QCOMPARE(cellEdit(page->getScalingTableWidget(), 0, 2)->text(), QString("1e-05"));
        QCOMPARE(cellEdit(page->getScalingTableWidget(), 1, 0)->text(), QString("1e+06"));
        QCOMPARE(page->getScalingTableWidget()->height(), 64);

        // A standard deviation cell refuses a minus sign; the others take it.
        QLineEdit* deviation = cellEdit(page->getScalingTableWidget(), 0, 3);
        deviation->clear();
        QTest::keyClicks(deviation, "-2");
        // Typing "-2" into the deviation column leaves "2", because the minus sign is dropped.
        QCOMPARE(deviation->text(), QString("2"));
        QLineEdit* minimum = cellEdit(page->getScalingTableWidget(), 0, 0);
        minimum->clear();
        QTest::keyClicks(minimum, "-2");
        QCOMPARE(minimum->text(), QString("-2"));

        // Fewer inputs drop the surplus rows; none gives an empty 24-pixel table.
        page->setScalingSection(1, statistics(1));
        // Resizing to fewer inputs drops the surplus rows.
        QCOMPARE(page->getScalingTableWidget()->rowCount(), 1);
        page->setInputsSection(0, information(0, "x"));
        QCOMPARE(page->getInputsTableWidget()->rowCount(), 0);
        QCOMPARE(page->getInputsTableWidget()->height(), 24);
        // With zero inputs, the inputs number field reads "0".
        QCOMPARE(editor.control<QLineEdit>("inputsNumberLineEdit")->text(), QString("0"));
    }

    void sizeMismatchLeavesThePageAsItWas_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("message");
        // The operation number picks which call gets a malformed argument in the switch below.
        QTest::newRow("inputs with two lists") << 0
            << "Error: void NeuralNetworkWidget::setInputsSection(const unsigned&, const QVector<QStringList>&) \n"
               "Error in inputs information vector size";
        QTest::newRow("outputs one name short") << 1
            << "Error: void NeuralNetworkWidget::newOutputsNumber(const unsigned&, const QVector<QStringList>&) \n"
               "Error in outputs information vector size";
        QTest::newRow("scaling mean short") << 2
            << "Error: void NeuralNetworkWidget::setScalingSection(const unsigned&, const QVector< QVector<double> >&)\n"
               "Error in inputs statistics vector size";
        QTest::newRow("unscaling with three vectors") << 3
            << "Error: void NeuralNetworkWidget::setUnscalingSection(const unsigned&, const QVector< QVector<double> >&)\n"
               "Error in outputs statistics vector size";
    }
    void sizeMismatchLeavesThePageAsItWas()
    {
        QFETCH(int, operation);
        QFETCH(QString, message);
        Editor editor(Project::FunctionRegression);
        fillAsDataSet(editor, 2, 2);
        const QString before = editor.page->toXML().toString();
        const int lines = editor.outputLines().size();

        // The lists and vectors are built for three variables, and each case then shortens one
        // part so the sizes disagree.
        QVector<QStringList> info = information(3, "z");
        QVector<QVector<double>> stats = statistics(3);
        try {
            switch (operation) {
            // Case 0 passes two lists instead of three, case 1 one name too few, case 2 one mean
            // too few, and case 3 three statistics vectors instead of four.
            case 0: info.removeLast(); editor.page->setInputsSection(3, info); break;
            case 1: info[0].removeLast(); editor.page->newOutputsNumber(3, info); break;
            case 2: stats[2].removeLast(); editor.page->setScalingSection(3, stats); break;
            default: stats.removeLast(); editor.page->setUnscalingSection(3, stats); break;
            }
            QFAIL("no exception");
        } catch (const std::logic_error& e) {
            QCOMPARE(QString(e.what()), message);
        }
        // The page's XML is unchanged, the two input rows remain and nothing new is written to the
        // output. Every size is checked before anything is changed or logged.
        QCOMPARE(editor.page->toXML().toString(), before);
        QCOMPARE(editor.page->getInputsTableWidget()->rowCount(), 2);
        QCOMPARE(editor.outputLines().size(), lines);
    }

    void fillingMarksNothingUnsavedButEditingDoes()
    {
        Editor editor(Project::FunctionRegression);
        fillAsDataSet(editor, 2, 1);
        editor.project->setSaved(true);

        // The data set page refills the sections after a name edit.
        editor.page->setInputsSection(2, information(2, "renamed"));
        editor.page->newOutputsNumber(1, information(1, "renamed"));
        editor.page->setScalingSection(2, statistics(2));
        editor.page->setUnscalingSection(1, statistics(1));
        QVERIFY(editor.project->getSaved());

        // Typing into a scaling cell, into a parameter cell, a change of the scaling method and a
        // change of a layer's activation each mark the project unsaved.
        QTest::keyClicks(cellEdit(editor.page->getScalingTableWidget(), 1, 2), "5");
        QVERIFY(!editor.project->getSaved());

        editor.project->setSaved(true);
        QTest::keyClicks(cellEdit(editor.page->getParametersTableWidget(), 0, 3), "1");
        QVERIFY(!editor.project->getSaved());

        editor.project->setSaved(true);
        editor.control<QComboBox>("scalingMethodComboBox")->setCurrentIndex(2);
        QVERIFY(!editor.project->getSaved());

        editor.project->setSaved(true);
        qobject_cast<QComboBox*>(editor.page->getMultilayerTableWidget()->cellWidget(0, 2))->setCurrentIndex(0);
        QVERIFY(!editor.project->getSaved());
    }

    void refusedArchitecturesLeaveTheSection_data()
    {
        QTest::addColumn<QVector<unsigned>>("architecture");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("message");
        QTest::newRow("one size") << QVector<unsigned>{4} << QStringList()
                                  << "Error: Size of architecture cannot be one.";
        // 101 sizes make 100 layers, one more than the limit of 99. The next row has 4 sizes, and
        // so 3 layers, but only 2 names.
        QVector<unsigned> deep(101, 2);
        QTest::newRow("100 layers") << deep << QStringList()
                                    << "Error: Number of layers (100) cannot be greater than 99.";
        QTest::newRow("names short") << QVector<unsigned>{4, 3, 2, 1} << QStringList{"Logistic", "Linear"}
                                     << "Error: Number of activation functions (2) is less than number of layers (3).";
        // The wrapped-around 32-bit count is reported in full as 4295032833. The next row's count
        // is 5 x 6000000 + 6000001 x 1 = 36000001, which is above the 25000000 limit.
        QTest::newRow("count beyond 32 bits") << QVector<unsigned>{65535, 65536, 1} << QStringList{"Logistic", "Linear"}
                                              << "Error: Number of parameters (4295032833) cannot be greater than 25000000.";
        QTest::newRow("count beyond the limit") << QVector<unsigned>{4, 6000000, 1} << QStringList{"Logistic", "Linear"}
                                                << "Error: Number of parameters (36000001) cannot be greater than 25000000.";
    }
    void refusedArchitecturesLeaveTheSection()
    {
        QFETCH(QVector<unsigned>, architecture);
        QFETCH(QStringList, names);
        QFETCH(QString, message);
        Editor editor(Project::FunctionRegression);
        fillAsDataSet(editor, 4, 1);
        const QString before = editor.page->multilayerToXML().toString();
        const int lines = editor.outputLines().size();

        // Only the row with too few names also logs a debug message. ignoreMessage would fail the
        // other rows if it were set for them.
        if (QTest::currentDataTag() == QLatin1String("names short")) {
            QTest::ignoreMessage(QtDebugMsg, "Error: void NeuralNetworkWidget::setMultilayerSection() \n"
                                             "Size of activation functions (2) is not equal to number of layers (3)");
        }
        try {
            editor.page->setMultilayerSection(architecture, names);
            QFAIL("no exception");
        } catch (const std::logic_error& e) {
            QCOMPARE(QString(e.what()), message);
        }
        // Exactly one new output line is written, and it is the same text the exception carries.
        QCOMPARE(editor.outputLines().mid(lines), QStringList{message});
        // The multilayer XML, its two rows and the 25 parameters from fillAsDataSet(4, 1) are all
        // kept.
        QCOMPARE(editor.page->multilayerToXML().toString(), before);
        QCOMPARE(editor.page->getMultilayerTableWidget()->rowCount(), 2);
        QCOMPARE(editor.page->getParametersNumber(), 25u);
    }

    void refusedLayerSizeIsTakenBack()
    {
        Editor editor(Project::FunctionRegression);
        // With 100 inputs and one output, the default hidden size is 100, which the spin box shows
        // again after the refusal.
        fillAsDataSet(editor, 100, 1);
        const QString before = editor.page->multilayerToXML().toString();

        auto* hidden = qobject_cast<QSpinBox*>(editor.page->getMultilayerTableWidget()->cellWidget(0, 1));
        hidden->selectAll();
        // A hidden size of 300000 gives 101 x 300000 + 300001 x 1 = 30600001 parameters, which is
        // over 25000000. Enter is refused, the reason is logged and written to the output, and the
        // spin box goes back to 100.
        QTest::keyClicks(hidden, "300000");
        QTest::ignoreMessage(QtDebugMsg, "void NeuralNetworkWidget::setPerceptronsNumberInteraction() exception:\n"
                                         "Error: Number of parameters (30600001) cannot be greater than 25000000.");
        QTest::keyClick(hidden, Qt::Key_Enter);

        QCOMPARE(editor.outputLines().last(),
                 QString("Error: Number of parameters (30600001) cannot be greater than 25000000."));
        QCOMPARE(hidden->value(), 100);
        QCOMPARE(editor.page->multilayerToXML().toString(), before);
    }

    void largeNetworksHoldTheirParameters()
    {
        Editor editor(Project::FunctionRegression);
        // 998 inputs, 2 hidden neurons and one output make 999 x 2 + 3 x 1 = 2001 parameters. That
        // is over the display limit, so the table is a notice, but the Parameters element of the
        // XML still holds all 2001 values separated by spaces.
        editor.page->setInputsSection(998, information(998, "x"));
        editor.page->newOutputsNumber(1, information(1, "y"));
        editor.page->setMultilayerSection({998, 2, 1}, {"HyperbolicTangent", "Linear"});
        QCOMPARE(editor.page->getParametersNumber(), 2001u);

        auto storedParameters = [&editor]() {
            return editor.page->multilayerToXML().documentElement().firstChildElement("Parameters").text();
        };
        const QString held = storedParameters();
        const QStringList values = held.split(' ');
        QCOMPARE(values.size(), 2001);
        for (const QString& value : values) {
            bool ok = false;
            QVERIFY(std::isfinite(value.toDouble(&ok)) && ok);
        }

        // Enter without a new size keeps them; another architecture draws anew.
        QTest::keyClick(editor.page->getMultilayerTableWidget()->cellWidget(0, 1), Qt::Key_Enter);
        QCOMPARE(storedParameters(), held);
        // Adding a layer rebuilds the default architecture and draws a new set whose length
        // matches the new count.
        QTest::keyClick(editor.control<QSpinBox>("layersNumberSpinBox"), Qt::Key_Up);
        QCOMPARE(storedParameters().split(' ').size(), int(editor.page->getParametersNumber()));
        QVERIFY(storedParameters() != held);
    }

    void taskChecks_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("task");
        QTest::addColumn<QStringList>("rows");   // minimum, maximum, mean, deviation per variable
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("fails");

        // Each row string gives one variable's minimum, maximum, mean and deviation, with commas
        // between them and an empty field for an empty cell. A deviation of 1e-300 is not zero and
        // passes.
        QTest::newRow("clean scaling") << "scaling" << "Perform training" << QStringList{"0,1,0.5,0.2", "1e-3,2,1,1e-300"}
                                       << QStringList() << false;
        // Equal bounds only warn, and the check still passes.
        QTest::newRow("equal bounds warn once") << "scaling" << "Perform training" << QStringList{"0,1,0.5,0.2", "5,5,5,0"}
            << QStringList{"Perform training warning: Minimum of input variable 2 is equal than its maximum."} << false;
        // The first variable's error is thrown before the second row's empty cells are reached, so
        // only one line is written.
        QTest::newRow("minimum above maximum") << "scaling" << "Perform training" << QStringList{"3,2,2.5,1", ",,,"}
            << QStringList{"Perform training error: Minimum of input variable 1 is greater than its maximum."} << true;
        // The warning for variable 1 comes before the error for variable 2's empty cell. Both
        // lines appear, and the exception text is the last one.
        QTest::newRow("warning before the empty cell") << "scaling" << "Split instances" << QStringList{"1,1,1,1", "0,1,,1"}
            << QStringList{"Split instances warning: Minimum of input variable 1 is equal than its maximum.",
                           "Split instances error: some value cell of scaling table is empty"} << true;
        QTest::newRow("zero deviation") << "scaling" << "Perform training" << QStringList{"0,1,0.5,0.0"}
            << QStringList{"Perform training warning: Standard deviation of input variable 1 is zero."} << false;
        // The unscaling checks use the same rules but name output variables.
        QTest::newRow("unscaling texts") << "unscaling" << "Perform training" << QStringList{"0,1,0.5,0", "2,1,1,1"}
            << QStringList{"Perform training warning: Standard deviation of output variable 1 is zero.",
                           "Perform training error: Minimum of output variable 2 is greater than its maximum."} << true;
        QTest::newRow("unscaling empty") << "unscaling" << "Perform training" << QStringList{"0,1,0.5,"}
            << QStringList{"Perform training error: some value cell of unscaling table is empty"} << true;
        // The check is one of scaling, unscaling, architecture or parameters, or
        // "probabilistic:<outputs>:<method>".
        QTest::newRow("empty architecture") << "architecture" << "Perform training" << QStringList()
            << QStringList{"Perform training error: Network architecture is empty."} << true;
        QTest::newRow("empty parameter") << "parameters" << "Perform training" << QStringList()
            << QStringList{"Perform training error: some value cell of parameters table is empty."} << true;
        QTest::newRow("competitive one output") << "probabilistic:1:Competitive" << "Perform training" << QStringList()
            << QStringList{"Perform training error: Competitive probabilistic method does not work when the number of outputs is one."}
            << true;
        QTest::newRow("softmax one output") << "probabilistic:1:Softmax" << "Perform training" << QStringList()
            << QStringList{"Perform training error: Softmax probabilistic method does not work when the number of outputs is one."}
            << true;
        QTest::newRow("no probabilistic one output") << "probabilistic:1:NoProbabilistic" << "Perform training"
                                                     << QStringList() << QStringList() << false;
        QTest::newRow("competitive two outputs") << "probabilistic:2:Competitive" << "Perform training"
                                                 << QStringList() << QStringList() << false;
        // Binary classification tests refuse a network with two outputs, whatever the
        // probabilistic method.
        QTest::newRow("binary tests with two outputs") << "probabilistic:2:NoProbabilistic"
            << "Calculate binary classification tests" << QStringList()
            << QStringList{"Calculate binary classification tests error: this pattern recognition task cannot work "
                           "with more than one output."} << true;
    }
    void taskChecks()
    {
        QFETCH(QString, check);
        QFETCH(QString, task);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, lines);
        QFETCH(bool, fails);

        // Probabilistic rows use pattern recognition and take the number of outputs from the
        // second field, so "probabilistic:2:Competitive" gives 1 input and 2 outputs. The other
        // rows use regression with one variable per row (at least one), and as many outputs as
        // inputs.
        const bool probabilistic = check.startsWith("probabilistic");
        Editor editor(probabilistic ? Project::PatternRecognition : Project::FunctionRegression);
        NeuralNetworkWidget* page = editor.page;
        const unsigned variables = rows.isEmpty() ? 1u : unsigned(rows.size());
        const unsigned outputs = probabilistic ? check.section(':', 1, 1).toUInt() : variables;
        fillAsDataSet(editor, variables, outputs);

        // Unscaling rows fill the unscaling table, and every other row fills the scaling table.
        QTableWidget* table = check == "unscaling" ? page->getUnscalingTableWidget() : page->getScalingTableWidget();
        for (int row = 0; row < rows.size(); ++row) {
            const QStringList cells = rows[row].split(',');
            for (int column = 0; column < 4; ++column) {
                cellEdit(table, row, column)->setText(cells[column]);
            }
        }
        if (check == "architecture") {
            page->findChild<QLineEdit*>("architectureLineEdit")->clear();
        }
        if (check == "parameters") {
            // Column 4 of row 0 is the fifth parameter, which is emptied here.
            cellEdit(page->getParametersTableWidget(), 0, 4)->clear();
        }
        if (probabilistic) {
            // The blocker stops the combo box's change signal, so the warning that a method change
            // writes does not mix with the check's own lines.
            const QSignalBlocker blocker(page->findChild<QComboBox*>("probabilisticMethodComboBox"));
            page->findChild<QComboBox*>("probabilisticMethodComboBox")->setCurrentText(check.section(':', 2));
        }

        const int before = editor.outputLines().size();
        bool thrown = false;
        try {
            // Each check writes its warnings and its error to the output. On failure it throws
            // std::logic_error whose text is the last expected line.
            if (check == "scaling") page->checkScalingTable(task);
            else if (check == "unscaling") page->checkUnscalingTable(task);
            else if (check == "architecture") page->checkArchitecture(task);
            else if (check == "parameters") page->checkParametersTable(task);
            else page->checkProbabilisticLayer(task);
        } catch (const std::logic_error& e) {
            thrown = true;
            QCOMPARE(QString(e.what()), lines.last());
        }
        // Whether a throw happened must match the row, and the new output lines must be exactly
        // the expected ones, in order.
        QCOMPARE(thrown, fails);
        QCOMPARE(editor.outputLines().mid(before), lines);
    }

    // A comma stays in a cell as typed, under a decimal-comma locale too, and
    // like an overflow or what the validator lets stand half-typed it stops the
    // task with the cell's name and the reason a real-number field gives for
    // the same text; it never becomes another number.
    void halfTypedCells_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("error");
        // Each table is given with the column to type into and the cell name its error uses.
        // Column 4 of the parameters table is parameter 5.
        const struct {
            const char* table;
            int column;
            const char* cell;
        } tables[] = {{"parameters", 4, "Parameters table, parameter 5"},
                      {"scaling", 1, "Scaling table, row 1, column Maximum"},
                      {"unscaling", 2, "Unscaling table, row 1, column Mean"}};
        // Each text is given with the reason appended after its quoted form. 3 tables x 8 texts
        // make 24 rows.
        const struct {
            const char* name;
            QString typed;
            QString reason;
        } texts[] = {
            {"decimal comma", "1,5", ". Please, use a point as decimal separator."},
            {"group separator", "1,000", ". Please, use a point as decimal separator."},
            {"overflow", "1e309", ". Please, type a finite number."},
            {"far overflow", "1e999", ". Please, type a finite number."},
            {"underflow", "1e-400", ", which is out of range: too close to 0 for a real number. Please, type 0 or a "
                                    "number further from 0."},
            {"lone minus", "-", ". Please, type a number."},
            {"exponent without digits", "1e", ". Please, type a number."},
            {"point alone", ".", ". Please, type a number."},
        };
        for (const auto& table : tables)
            for (const auto& text : texts)
                QTest::newRow(QByteArray(table.table) + ", " + text.name)
                    << table.table << table.column << text.typed << text.typed
                    << "Perform training error: " + QString(table.cell) + " holds \"" + text.typed + "\"" + text.reason;
    }
    void halfTypedCells()
    {
        QFETCH(QString, table);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, error);
        // The German locale uses a decimal comma, yet the comma still must not be read as a
        // separator.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Editor editor(Project::FunctionRegression);
        NeuralNetworkWidget* page = editor.page;
        fillAsDataSet(editor, 1, 1);
        QTableWidget* cells = table == "parameters" ? page->getParametersTableWidget()
                              : table == "scaling"  ? page->getScalingTableWidget()
                                                    : page->getUnscalingTableWidget();
        QLineEdit* cell = cellEdit(cells, 0, column);
        cell->clear();
        QTest::keyClicks(cell, typed);
        QCOMPARE(cell->text(), shown);

        const int before = editor.outputLines().size();
        try {
            // All three checks run in turn, and only the one covering the bad cell throws. If none
            // throws, the row must expect no error.
            page->checkScalingTable("Perform training");
            page->checkUnscalingTable("Perform training");
            page->checkParametersTable("Perform training");
            QVERIFY(error.isEmpty());
        } catch (const std::logic_error& e) {
            QCOMPARE(QString(e.what()), error);
        }
        // Only lines containing " error: " are compared, so any warning another check might write
        // does not count.
        QCOMPARE(editor.outputLines().mid(before).filter(" error: "), error.isEmpty() ? QStringList() : QStringList{error});

        // Saving is refused with the same reason.
        const QString reason = error.mid(QString("Perform training error: ").size());
        // thrownBy returns the text of what the call throws. checkNumberCells must give the same
        // reason, prefixed by "Error: Project not saved. ".
        QCOMPARE(thrownBy([page] { page->checkNumberCells(); }),
                 error.isEmpty() ? QString() : "Error: Project not saved. " + reason);
    }

    void checksNeverReadBeyondTheTables()
    {
        Editor editor(Project::FunctionRegression);
        NeuralNetworkWidget* page = editor.page;
        fillAsDataSet(editor, 1, 1);
        // A scaling table shorter than the inputs number reads as an empty cell.
        page->setInputsSection(2, information(2, "x"));
        QVERIFY_EXCEPTION_THROWN(page->checkScalingTable("Perform training"), std::logic_error);
        QCOMPARE(editor.outputLines().last(), QString("Perform training error: some value cell of scaling table is empty"));

        // 1000 parameters or more: nothing to test.
        page->setMultilayerSection({999, 1}, {"Linear"});
        page->checkParametersTable("Perform training");
    }
};

QTEST_MAIN(TestNeuralNetwork)
#include "test_neuralnetwork.moc"
