/*
 * Checks the training strategy form in two layers. First it builds the bare uic form on a plain
 * host with setupUi and checks each control's starting state, grid cell and label. Then, through
 * ProjectFixture, it checks the page widget: defaults, validators, clearing, unsaved marking,
 * wheel filtering, locale handling, refused count entries and the evolutionary population. The
 * data slots fill their tables with the private helpers control, lineEdit, check and mainPage.
 * Those must run inside a _data slot after its columns exist, since they stream values in the
 * column order name, state, row, span, text, labelName. describe and spin write a control's state
 * in one shared format, so a table entry and a live widget compare as plain text.
 */
#include "test_trainingstrategy_support.h"
#include "WholeNumberSpinBox.h"

// Through a macro: the library's uic pass builds this header, not the test's.
#define TRAINING_STRATEGY_FORM_HEADER "ui_TrainingStrategyWidget.h"
#include TRAINING_STRATEGY_FORM_HEADER

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Maximum that every count box in the tables is expected to have; spin(..., big, ...) must equal
// the box's maximum() exactly, and formSpinBoxesHoldTheirRanges shows that 1000000000 is clamped
// to it.
const int big = 999999999;

// Writes a widget's state on one line so formControls can compare it with a table entry, and the
// first cast that succeeds decides the format. Spin boxes use the same format as spin(), so a live
// box and spin(1, big, 1, 1000) give equal strings when their settings agree. Any other type gives
// its class name, which matches no table row and so fails the comparison.
QString describe(QWidget* widget)
{
    if (auto* spinBox = qobject_cast<QSpinBox*>(widget)) {
        return QString("spin %1..%2 step %3 value %4").arg(spinBox->minimum()).arg(spinBox->maximum())
            .arg(spinBox->singleStep()).arg(spinBox->value());
    }
    if (auto* comboBox = qobject_cast<QComboBox*>(widget)) {
        QStringList items;
        for (int i = 0; i < comboBox->count(); ++i) items << comboBox->itemText(i);
        // A combo holding Fixed, GoldenSection and BrentMethod at index 2 gives "combo
        // Fixed|GoldenSection|BrentMethod @2". " editable" is added only for an editable box, and
        // no table row expects it.
        return QString("combo %1 @%2%3").arg(items.join('|')).arg(comboBox->currentIndex())
            .arg(comboBox->isEditable() ? " editable" : "");
    }
    if (auto* checkBox = qobject_cast<QCheckBox*>(widget)) {
        return checkBox->isChecked() ? "check on" : "check off";
    }
    // Only the text is reported, so a line edit row expects the bare form's empty text; the page's
    // own defaults are checked separately in lineEditDefaults.
    if (auto* lineEdit = qobject_cast<QLineEdit*>(widget)) {
        return "line edit '" + lineEdit->text() + "'";
    }
    return QString("other ") + widget->metaObject()->className();
}

// Maps an object name to the name of the grid holding its page's controls, chosen by prefix. A
// name that matches none of the first five prefixes falls through to the last grid; in the tables
// those are the lma names.
QString innerGridOf(const QString& name)
{
    if (name.startsWith("rs")) return "rsGridLayout";
    if (name.startsWith("ea")) return "eaGridLayout";
    if (name.startsWith("gd")) return "gridLayout_6";
    if (name.startsWith("cg")) return "gridLayout_7";
    if (name.startsWith("qnm")) return "gridLayout_8";
    return "gridLayout_9";
}

// Expected side of describe for a spin box; it must stay in step with the format there, or every
// spin row fails.
QString spin(int minimum, int maximum, int step, int value)
{
    return QString("spin %1..%2 step %3 value %4").arg(minimum).arg(maximum).arg(step).arg(value);
}

// Position of a widget in a grid. The defaults -1 and 0 are what cellOf returns for a widget the
// grid does not hold, so a misplaced widget fails the row and column comparisons instead of
// crashing.
struct GridCell
{
    int row = -1;
    int column = -1;
    int rowSpan = 0;
    int columnSpan = 0;
};

GridCell cellOf(QGridLayout* grid, QWidget* widget)
{
    GridCell cell;
    // indexOf gives -1 when the widget is not among this grid's items; getItemPosition is then
    // skipped and the defaults stand.
    const int index = grid->indexOf(widget);
    if (index >= 0) grid->getItemPosition(index, &cell.row, &cell.column, &cell.rowSpan, &cell.columnSpan);
    return cell;
}

} // namespace

// Qt Test class in which each private slot is one test function, and a slot named X_data supplies
// the rows that X runs once each. Every test builds its own host or fixture. The default locale is
// the one process-wide setting the locale tests change, and they switch it back to C.
class TestTrainingStrategyForm : public QObject
{
    Q_OBJECT

private:
    // One row per input control: its state as the form leaves it, its grid row,
    // the columns of its label (of itself for a check box) and its label text.
    void control(const QString& name, const QString& state, int row, int span, const QString& text,
                 const QString& labelName = QString())
    {
        // The row is named after the control, so a failure report says which control broke.
        QTest::newRow(qPrintable(name)) << name << state << row << span << text << labelName;
    }
    void lineEdit(const QString& name, int row, int span, const QString& text, const QString& labelName = QString())
    {
        // Every line edit starts empty in the bare form, so only its grid row, label span and
        // label text vary between rows.
        control(name, "line edit ''", row, span, text, labelName);
    }
    void check(const QString& name, bool checked, int row, int span, const QString& text)
    {
        // For a check box, the text is its own caption rather than a label's, and formControls
        // checks its column and span directly.
        control(name, checked ? "check on" : "check off", row, span, text);
    }
    // Appends one main algorithm page's rows, numbered as the form lays them out: the optional
    // method combos, then either the damping factor (lma) or the rate method and tolerance, a
    // skipped title row, the stopping criteria, another skipped row, and four history check boxes.
    // For gd, which has no optional combos, the rate method lands on row 1, the tolerance on 2,
    // the increment norm on 4, the maximum time on 10 and the check boxes on 12 to 15. cg starts
    // one row lower because of its direction combo.
    void mainPage(const QString& p, bool cg, bool qnm, bool lma)
    {
        // Numbering starts at 1; no control row in these tables uses row 0.
        int row = 1;
        const QString rates = "combo Fixed|GoldenSection|BrentMethod @2";
        if (cg) control(p + "TrainingDirectionMethodCBB", "combo PR|FR @1", row++, 1, "Training direction method:");
        if (qnm) control(p + "InverseHessianMethodCBB", "combo DFP|BFGS @1", row++, 1, "Inverse Hessian method:");
        if (lma) {
            lineEdit(p + "DampingParameterFactorLineEdit", row++, 1, "Damping parameter factor:");
        } else {
            control(p + "TrainingRateMethodCBB", rates, row++, 1, "Training rate method:");
            lineEdit(p + "TrainingRateToleranceLineEdit", row++, 1, "Training rate tolerance:");
        }
        ++row; // stopping criteria title
        lineEdit(p + "MinimumParametersIncrementNormLineEdit", row++, 2, "Minimum parameters increment norm:");
        lineEdit(p + "MinimumPerformanceIncreaseLineEdit", row++, 2, "Minimum performance increase:");
        lineEdit(p + "PerformanceGoalLineEdit", row++, 1, "Performance goal:");
        lineEdit(p + "GradientNormGoalLineEdit", row++, 1, "Gradient norm goal:");
        control(p + "MaximumGeneralizationPerformanceDecreasesSB", spin(1, big, 1, 100), row++, 2,
                "Maximum generalization performance decreases:");
        // Only gd and qnm give the iterations label two columns; cg and lma give it one.
        control(p + "MaximumIterationsNumberSB", spin(1, big, 1, 1000), row++, p == "gd" || p == "qnm" ? 2 : 1,
                "Maximum iterations number:");
        // qnm's time box steps by 60 and the others by 1, so formSpinBoxesHoldTheirRanges expects
        // 3600 to step to 3660 for qnm and to 3601 for lma. Only gd's label names the unit.
        control(p + "MaximumTimeSB", spin(1, big, p == "qnm" ? 60 : 1, 3600), row++, 1,
                p == "gd" ? "Maximum time (seconds):" : "Maximum time:");
        ++row; // training history title
        check(p + "ReserveParametersNormHistoryCB", false, row++, 2, "Reserve parameters norm history");
        check(p + "ReservePerformanceHistoryCB", true, row++, 2, "Reserve performance history");
        check(p + "ReserveGeneralizationPerformanceHistoryCB", false, row++, 2, "Reserve generalization performance history");
        check(p + "ReserveGradientNormHistoryCB", false, row++, 2, "Reserve gradient norm history");
    }

private slots:
    // Runs once before the first test function, so its set-up is in place for every host and
    // fixture below.
    void initTestCase()
    {
        initEditorResources();
    }

    // The columns added here must follow the order in which control() streams its values. The rs
    // and ea rows are written out one by one; the four main pages come from mainPage.
    void formControls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("span");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("labelName");

        // The label name is given because this control's name is spelt Traning; the suffix rule in
        // formControls would look for rsFirstTraningRateLabel, while the label is
        // rsFirstTrainingRateLabel.
        lineEdit("rsFirstTraningRateLineEdit", 1, 1, "First training rate:", "rsFirstTrainingRateLabel");
        lineEdit("rsTrainingRateReductionFactorLineEdit", 2, 1, "Training rate reduction factor:");
        // No rs entry uses row 4 or row 9; the reduction period sits on row 3 and the performance
        // goal on row 5.
        control("rsTrainingRateReductionPeriodSB", spin(0, 99, 1, 10), 3, 1, "Training rate reduction period:");
        lineEdit("rsPerformanceGoalLineEdit", 5, 1, "Performance goal:");
        control("rsMaximumGeneralizationPerformanceDecreasesSB", spin(0, big, 1, 100), 6, 2,
                "Maximum generalization performance decreases:");
        control("rsMaximumIterationsNumberSB", spin(0, big, 1, 100), 7, 1, "Maximum iterations number:");
        control("rsMaximumTimeSB", spin(0, big, 1, 600), 8, 1, "Maximum time (seconds):");
        check("rsReserveParametersNormHistoryCB", false, 10, 2, "Reserve parameters norm history");
        check("rsReservePerformanceHistoryCB", true, 11, 1, "Reserve performance history");
        check("rsReserveGeneralizationPerformanceHistoryCB", false, 12, 2, "Reserve generalization performance history");

        // The population box starts at 10, steps by 2 and has a minimum of 4, so stepUp gives 12
        // in formSpinBoxesHoldTheirRanges.
        control("eaPopulationSizeSB", spin(4, big, 2, 10), 1, 1, "Population size:");
        control("eaFitnessAssignmentMethodCBB", "combo LinearRanking @0", 2, 1, "Fitness assignment method:");
        lineEdit("eaSelectivePressureLineEdit", 3, 1, "Selective pressure:");
        control("eaSelectionMethodCBB", "combo RouletteWheel @0", 4, 1, "Selection method:");
        // Elitism is capped at 99 rather than big, so setting 100 leaves 99.
        control("eaElitismSizeSB", spin(0, 99, 1, 0), 6, 1, "Elitism size:");
        control("eaRecombinationMethodCBB", "combo Line|Intermediate @0", 7, 1, "Recombination method:");
        lineEdit("eaRecombinationSizeLineEdit", 8, 1, "Recombination size:");
        control("eaMutationMethodCBB", "combo Uniform|Normal @0", 9, 1, "Mutation method:");
        lineEdit("eaMutationRateLineEdit", 10, 1, "Mutation rate:");
        lineEdit("eaMutationRangeLineEdit", 11, 1, "Mutation range:");
        lineEdit("eaMeanPerformanceGoalLineEdit", 13, 1, "Mean performance goal:");
        lineEdit("eaStandardDeviationPerformanceGoalLineEdit", 14, 1, "Standard deviation performance goal:");
        lineEdit("eaBestPerformanceGoalLineEdit", 15, 1, "Best performance goal:");
        control("eaMaximumGeneralizationPerformanceDecreasesSB", spin(0, big, 1, 100), 16, 2,
                "Maximum generalization performance decreases:");
        control("eaMaximumGenerationsNumberSB", spin(0, big, 1, 100), 17, 2, "Maximum generations number:");
        control("eaMaximumTimeSB", spin(0, big, 1, 3600), 18, 1, "Maximum time:");
        check("eaReserveMeanNormHistoryCB", false, 20, 1, "Reserve mean norm history");
        check("eaReserveStandardDeviationNormHistoryCB", false, 21, 1, "Reserve standard deviation norm history");
        check("eaReserveBestNormHistoryCB", false, 22, 2, "Reserve best norm history");
        check("eaReserveBestPerformanceHistoryCB", true, 23, 2, "Reserve best performance history");
        check("eaReserveMeanPerformanceHistoryCB", false, 24, 1, "Reserve mean performance history");
        check("eaReserveStandardDeviationPerformanceHistoryCB", false, 25, 1,
              "Reserve standard deviation performance history");
        check("eaReserveGeneralizationPerformanceHistoryCB", false, 26, 2, "Reserve generalization performance history");

        // The flags choose each page's extra rows: cg adds the direction method, qnm adds the
        // inverse Hessian method, and lma swaps the rate rows for the damping factor.
        mainPage("gd", false, false, false);
        mainPage("cg", true, false, false);
        mainPage("qnm", false, true, false);
        mainPage("lma", false, false, true);
    }

    // The form as setupUi leaves it, before the page widget touches it.
    void formControls()
    {
        QFETCH(QString, name);
        QFETCH(QString, state);
        QFETCH(int, row);
        QFETCH(int, span);
        QFETCH(QString, text);
        QFETCH(QString, labelName);

        // A plain QWidget with only setupUi applied. The values read here are the form's own,
        // before the page widget sets defaults, validators or filters.
        QWidget host;
        Ui::TrainingStrategyWidget ui;
        ui.setupUi(&host);

        // findChild searches every descendant, so the object name alone finds a control on any
        // page of either stack.
        QWidget* widget = host.findChild<QWidget*>(name);
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(describe(widget), state);

        // The control's position is read from its own page's grid, chosen by prefix; cellOf then
        // fails if the control sits elsewhere.
        QGridLayout* grid = host.findChild<QGridLayout*>(innerGridOf(name));
        QVERIFY(grid);
        // Check boxes carry their own text and sit in column 0 across span columns with no
        // separate label, so the test ends here for them.
        if (auto* checkBox = qobject_cast<QCheckBox*>(widget)) {
            QCOMPARE(checkBox->text(), text);
            const GridCell cell = cellOf(grid, checkBox);
            QCOMPARE(cell.row, row);
            QCOMPARE(cell.column, 0);
            QCOMPARE(cell.columnSpan, span);
            return;
        }
        // Every other control sits in column 2 on one column. Its label takes column 0 of the same
        // row and spans span columns, so a span of 2 fills columns 0 and 1 up to the control.
        const GridCell cell = cellOf(grid, widget);
        QCOMPARE(cell.row, row);
        QCOMPARE(cell.column, 2);
        QCOMPARE(cell.columnSpan, 1);

        // Without an explicit name, the label's name comes from swapping the final type suffix for
        // Label: gdMaximumTimeSB becomes gdMaximumTimeLabel, and cgTrainingDirectionMethodCBB
        // becomes cgTrainingDirectionMethodLabel. The $ anchor keeps a suffix-like text elsewhere
        // in a name from being replaced.
        if (labelName.isEmpty()) labelName = QString(name).replace(QRegularExpression("(LineEdit|SB|CBB)$"), "Label");
        auto* label = host.findChild<QLabel*>(labelName);
        QVERIFY2(label, qPrintable(labelName));
        QCOMPARE(label->text(), text);
        const GridCell labelCell = cellOf(grid, label);
        QCOMPARE(labelCell.row, row);
        QCOMPARE(labelCell.column, 0);
        QCOMPARE(labelCell.columnSpan, span);
    }

    // Checks, straight after setupUi, the frame properties, the two list and stack pairs, every
    // page's section titles and the total number of each control kind.
    void formFrameAndSections()
    {
        QWidget host;
        Ui::TrainingStrategyWidget ui;
        ui.setupUi(&host);

        QCOMPARE(host.objectName(), QString("TrainingStrategyWidget"));
        QCOMPARE(host.size(), QSize(800, 1300));
        QCOMPARE(host.windowTitle(), QString("Training strategy"));
        QCOMPARE(ui.gridLayout->spacing(), 10);
        QCOMPARE(ui.gridLayout->contentsMargins(), QMargins(40, 40, 0, 0));
        QCOMPARE(ui.scrollArea->frameShape(), QFrame::NoFrame);
        QVERIFY(ui.scrollArea->widgetResizable());
        QCOMPARE(ui.scrollArea->widget(), ui.tsScrollAreaWidgetContents);
        QCOMPARE(ui.gridLayout_2->spacing(), 6);
        QCOMPARE(ui.gridLayout_2->contentsMargins(), QMargins(11, 11, 11, 11));
        // Positions in the outer grid: the init list on row 4, the main list on row 9, the stack
        // beside a list in column 1, and the separator line spanning both columns.
        QCOMPARE(cellOf(ui.gridLayout_2, ui.initTrainingListWidget).row, 4);
        QCOMPARE(cellOf(ui.gridLayout_2, ui.initTrainingStackedWidget).column, 1);
        QCOMPARE(cellOf(ui.gridLayout_2, ui.mainTrainingListWidget).row, 9);
        QCOMPARE(cellOf(ui.gridLayout_2, ui.mainLine).columnSpan, 2);
        QCOMPARE(ui.initTrainingLabel->text(), QString("Initialization training algorithm"));
        QCOMPARE(ui.mainTrainingLabel->text(), QString("Main training algorithm"));
        QCOMPARE(ui.noInitializationLabel->text(), QString("No initialization training algorithm is being used."));
        QCOMPARE(ui.noMainLabel->text(), QString("No main training algorithm is being used."));
        QCOMPARE(ui.cgTrainingDirectionMethodCBB->toolTip(), QString("Polak-Riviere(PR) or Fletcher-Reeves (FR)"));

        // The stacks as setupUi leaves them; the page widget selects other pages.
        QCOMPARE(ui.initTrainingStackedWidget->currentIndex(), 2);
        // The bare form shows the evolutionary and Levenberg-Marquardt pages with no list row
        // selected (-1). buildingThePageMarksNothingUnsaved expects the page to move these to rows
        // 0 and 3.
        QCOMPARE(ui.mainTrainingStackedWidget->currentIndex(), 4);
        QCOMPARE(ui.initTrainingListWidget->currentRow(), -1);
        QCOMPARE(ui.mainTrainingListWidget->currentRow(), -1);

        // Page order in each stack must follow the list rows, because algorithmNamesFollowTheLists
        // expects the stack index to equal the clicked row.
        const QStringList initPages = {"noInitializationPage", "randomSearchPage", "evolutionaryAlgorithmPage"};
        const QStringList mainPages = {"noMainPage", "gradientDescentPage", "conjugateGradientPage",
                                       "quasiNewtonMethodPage", "levenbergMarquardtAlgorithmPage"};
        QCOMPARE(ui.initTrainingStackedWidget->count(), initPages.size());
        for (int i = 0; i < initPages.size(); ++i) {
            QCOMPARE(ui.initTrainingStackedWidget->widget(i)->objectName(), initPages.at(i));
        }
        QCOMPARE(ui.mainTrainingStackedWidget->count(), mainPages.size());
        for (int i = 0; i < mainPages.size(); ++i) {
            QCOMPARE(ui.mainTrainingStackedWidget->widget(i)->objectName(), mainPages.at(i));
        }

        const QStringList prefixes = {"rs", "ea", "gd", "cg", "qnm", "lma"};
        const QStringList titles = {"TrainingParameters", "StoppingCriteria", "TrainingHistory"};
        const QStringList titleTexts = {"Training parameters", "Stopping criteria", "Training history"};
        // Each of the six prefixes must own all three title labels, named prefix + title + Label
        // and placed in column 0 of that prefix's grid: 18 labels in all.
        for (const QString& prefix : prefixes) {
            for (int i = 0; i < titles.size(); ++i) {
                auto* label = host.findChild<QLabel*>(prefix + titles.at(i) + "Label");
                QVERIFY2(label, qPrintable(prefix + titles.at(i)));
                QCOMPARE(label->text(), titleTexts.at(i));
                QCOMPARE(cellOf(host.findChild<QGridLayout*>(innerGridOf(prefix)), label).column, 0);
            }
        }

        // The whole form: 30 line edits, 21 spin boxes, 26 check boxes, 9 combo boxes.
        int lineEdits = 0;
        // Only line edits whose name ends in LineEdit are counted, which leaves out the editors
        // that spin and combo boxes may hold inside themselves.
        for (QLineEdit* lineEdit : host.findChildren<QLineEdit*>()) {
            if (lineEdit->objectName().endsWith("LineEdit")) ++lineEdits;
        }
        // 30 matches the table rows: 3 on rs, 7 on ea and 5 on each of the four main pages.
        // Likewise 21 spin boxes are 4 + 5 + 3 × 4, 26 check boxes are 3 + 7 + 4 × 4, and 9 combos
        // are 4 on ea, 1 on gd and 2 each on cg and qnm.
        QCOMPARE(lineEdits, 30);
        QCOMPARE(host.findChildren<QSpinBox*>().size(), 21);
        QCOMPARE(host.findChildren<QCheckBox*>().size(), 26);
        QCOMPARE(host.findChildren<QComboBox*>().size(), 9);
    }

    // Text and tool tip of every list row. The tool tips differ from the texts in capitals, and
    // main row 0 has an empty one.
    void listRows_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("init 0") << "initTrainingListWidget" << 0 << "No initialization algorithm" << "No Initialization";
        QTest::newRow("init 1") << "initTrainingListWidget" << 1 << "Random search" << "Random Search";
        QTest::newRow("init 2") << "initTrainingListWidget" << 2 << "Evolutionary algorithm" << "Evolutionary Algorithm";
        QTest::newRow("main 0") << "mainTrainingListWidget" << 0 << "No main algorithm" << "";
        QTest::newRow("main 1") << "mainTrainingListWidget" << 1 << "Gradient descent" << "Gradient Descent";
        QTest::newRow("main 2") << "mainTrainingListWidget" << 2 << "Conjugate gradient" << "Conjugate Gradient";
        QTest::newRow("main 3") << "mainTrainingListWidget" << 3 << "Quasi-Newton method" << "Quasi-Newton method";
        QTest::newRow("main 4") << "mainTrainingListWidget" << 4 << "Levenberg-Marquardt algorithm"
                                << "Levenberg-Marquardt Algorithm";
    }
    void listRows()
    {
        QFETCH(QString, list);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);

        QWidget host;
        Ui::TrainingStrategyWidget ui;
        ui.setupUi(&host);
        auto* widget = host.findChild<QListWidget*>(list);
        // 3 and 5 are the page counts of the two stacks checked in formFrameAndSections, one list
        // row per page.
        QCOMPARE(widget->count(), list.startsWith("init") ? 3 : 5);
        QCOMPARE(widget->item(row)->text(), text);
        QCOMPARE(widget->item(row)->toolTip(), toolTip);
        // All eight rows share one icon object.
        QCOMPARE(widget->item(row)->icon().cacheKey(), ui.initTrainingListWidget->item(0)->icon().cacheKey());
    }

    // Goes through the page fixture, so these are the ranges once the page has set up its
    // controls; setValue outside a range is clamped to the nearer bound.
    void formSpinBoxesHoldTheirRanges()
    {
        ProjectFixture fixture;
        auto* elitism = fixture.control<QSpinBox>("eaElitismSizeSB");
        elitism->setValue(100);
        QCOMPARE(elitism->value(), 99);

        auto* population = fixture.control<QSpinBox>("eaPopulationSizeSB");
        population->stepUp();
        QCOMPARE(population->value(), 12);
        // setValue(5) is kept although the step is 2, because the step only governs stepUp. An odd
        // size can therefore reach the box, which oddPopulationSizeIsReportedAndCaught deals with.
        population->setValue(5);
        QCOMPARE(population->value(), 5);

        auto* iterations = fixture.control<QSpinBox>("gdMaximumIterationsNumberSB");
        // 0 is clamped to the minimum 1, and 1000000000 to the maximum 999999999, the value of
        // big.
        iterations->setValue(0);
        QCOMPARE(iterations->value(), 1);
        iterations->setValue(1000000000);
        QCOMPARE(iterations->value(), 999999999);

        // qnm steps by 60 and lma by 1 from the same 3600, giving 3660 and 3601.
        auto* qnmTime = fixture.control<QSpinBox>("qnmMaximumTimeSB");
        qnmTime->stepUp();
        QCOMPARE(qnmTime->value(), 3660);
        auto* lmaTime = fixture.control<QSpinBox>("lmaMaximumTimeSB");
        lmaTime->stepUp();
        QCOMPARE(lmaTime->value(), 3601);
    }

    // The page

    void buildingThePageMarksNothingUnsaved()
    {
        // The project is marked saved before the page exists, so anything that setProject or the
        // page's own set-up marked as an edit would show as getSaved() turning false.
        ProjectFixture fixture;
        fixture.project->setSaved(true);

        // A slot run while building would reach the still missing project.
        TrainingStrategyWidget page;
        page.setProject(fixture.project.get());
        QVERIFY(fixture.project->getSaved());

        auto* initList = page.findChild<QListWidget*>("initTrainingListWidget");
        auto* mainList = page.findChild<QListWidget*>("mainTrainingListWidget");
        // Rows 0 and 3 replace the bare form's -1, and the algorithm name getters follow those
        // rows; the population string starts empty.
        QCOMPARE(initList->currentRow(), 0);
        QCOMPARE(mainList->currentRow(), 3);
        QCOMPARE(page.getInitPage(), QString("NO_INITIALIZATION"));
        QCOMPARE(page.getMainPage(), QString("QUASI_NEWTON_METHOD"));
        // BrentMethod, FR and BFGS sit at the bare form's indices 2, 1 and 1, so building the page
        // leaves these combos as setupUi did.
        QCOMPARE(page.getGdTrainingRateMethod(), QString("BrentMethod"));
        QCOMPARE(page.getCgTrainingDirectionMethod(), QString("FR"));
        QCOMPARE(page.getQnmInverseHessianMethod(), QString("BFGS"));
        QCOMPARE(page.getRsTrainingRateReductionPeriod(), 10.0);
        QCOMPARE(page.getPopulationString(), QString());

        QCOMPARE(initList->viewMode(), QListView::ListMode);
        QCOMPARE(initList->iconSize(), QSize(50, 15));
        QCOMPARE(initList->movement(), QListView::Static);
        QCOMPARE(mainList->spacing(), 4);
        // Each list's minimum and maximum height are equal, fixing the init list at 725 and the
        // main list at 500.
        QCOMPARE(initList->minimumHeight(), 725);
        QCOMPARE(initList->maximumHeight(), 725);
        QCOMPARE(mainList->minimumHeight(), 500);
        QCOMPARE(mainList->maximumHeight(), 500);
        QVERIFY(!page.findChild<QLabel*>("rsTrainingParametersLabel")->isHidden());
    }

    // One row per number field: the default text the page writes, its validator's range and
    // decimals, and its tool tip. gd, cg and qnm share five identical rows, and lma shares four of
    // them plus the damping factor.
    void lineEditDefaults_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<double>("top");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("toolTip");

        const QString goalZero = "The performance goal must be equal or greater than zero.";
        const QString gradientZero = "The gradient norm goal must be equal or greater than zero.";
        const QString tolerance = "The training rate tolerance must be comprised between 1.0e-12 and 1.0e-3.";
        const QString increment = "The minimum parameters increment norm must be comprised between 0 and 1.0e-3.";
        const QString increase = "The minimum performance increase must be comprised between 0 and 1.0e-3.";

        auto row = [](const QString& name, const QString& text, double bottom, double top, int decimals,
                      const QString& toolTip) {
            QTest::newRow(qPrintable(name)) << name << text << bottom << top << decimals << toolTip;
        };
        row("rsFirstTraningRateLineEdit", "0.01", 0, 1e+99, 2, "The first training rate must be greater than zero.");
        row("rsTrainingRateReductionFactorLineEdit", "0.9", 0, 1, 2,
            "The training rate reduction factor must be comprised between 0 and 1.");
        row("rsPerformanceGoalLineEdit", "1.0e-3", 0, 1e+99, 12, "The performance goal must be equal or greater than 0.");
        row("eaSelectivePressureLineEdit", "1.5", 0, 1e+99, 2, "The selective pressure must be equal or greater than 0.");
        row("eaRecombinationSizeLineEdit", "0.25", 0, 1e+99, 2, "The recombination size must be equal or greater than 0.");
        row("eaMutationRateLineEdit", "0.1", 0, 1, 2, "The mutation rate must be comprised between 0 and 1.");
        row("eaMutationRangeLineEdit", "0.1", 0, 1e+99, 2, "The mutation range must be equal or greater than 0.");
        row("eaMeanPerformanceGoalLineEdit", "1.0e-3", 0, 1e+99, 12,
            "The mean performance goal must be equal or greater than 0.");
        row("eaStandardDeviationPerformanceGoalLineEdit", "1.0e-3", 0, 1e+99, 12,
            "The standard deviation performance goal must be equal or greater than 0.");
        row("eaBestPerformanceGoalLineEdit", "1.0e-3", 0, 1e+99, 12,
            "The best performance goal must be equal or greater than 0.");
        // The three pages get the same five fields with identical defaults and ranges; the
        // tolerance is the only one whose bottom is above zero, 1.0e-12.
        for (const QString p : {"gd", "cg", "qnm"}) {
            row(p + "TrainingRateToleranceLineEdit", "1.0e-6", 1.0e-12, 1.0e-3, 12, tolerance);
            row(p + "MinimumParametersIncrementNormLineEdit", "0.001", 0, 1.0e-3, 12, increment);
            row(p + "MinimumPerformanceIncreaseLineEdit", "1.0e-12", 0, 1.0e-3, 12, increase);
            row(p + "PerformanceGoalLineEdit", "1.0e-12", 0, 1e+99, 12, goalZero);
            row(p + "GradientNormGoalLineEdit", "0.001", 0, 1e+99, 12, gradientZero);
        }
        // Damping is the only field whose bottom is above 1 and that has 6 decimals; its range of
        // 2 to 20 is probed in dampingValidatorRefusesOutOfRange.
        row("lmaDampingParameterFactorLineEdit", "10.0", 2, 20, 6,
            "The damping parameter factor must be comprised between 2 and 20.");
        row("lmaMinimumParametersIncrementNormLineEdit", "0.001", 0, 1.0e-3, 12, increment);
        row("lmaMinimumPerformanceIncreaseLineEdit", "1.0e-12", 0, 1.0e-3, 12, increase);
        row("lmaPerformanceGoalLineEdit", "1.0e-12", 0, 1e+99, 12, goalZero);
        row("lmaGradientNormGoalLineEdit", "0.001", 0, 1e+99, 12, gradientZero);
    }
    void lineEditDefaults()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(double, bottom);
        QFETCH(double, top);
        QFETCH(int, decimals);
        QFETCH(QString, toolTip);

        // The fixture builds the page inside a project, so the text read here is the page's
        // default rather than the bare form's empty field.
        ProjectFixture fixture;
        auto* lineEdit = fixture.control<QLineEdit>(name);
        QCOMPARE(lineEdit->text(), text);
        // Only the horizontal bits are compared, so any vertical flag set alongside is allowed.
        QCOMPARE(lineEdit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(lineEdit->toolTip(), toolTip);
        auto* validator = qobject_cast<const QDoubleValidator*>(lineEdit->validator());
        QVERIFY(validator);
        // The validator is parented to its line edit, so Qt deletes it with the field.
        QCOMPARE(validator->parent(), lineEdit);
        QCOMPARE(validator->bottom(), bottom);
        QCOMPARE(validator->top(), top);
        QCOMPARE(validator->decimals(), decimals);
        QCOMPARE(validator->notation(), QDoubleValidator::ScientificNotation);

        // Typed text goes through the validator: no minus sign on any of the 30.
        lineEdit->clear();
        lineEdit->setFocus();
        // keyClicks sends '-' and then '1'. Every bottom in the table is at least 0, so the minus
        // is invalid input and is dropped, leaving 1. For the damping field, with its range of 2
        // to 20, a lone 1 is still kept as intermediate input.
        QTest::keyClicks(lineEdit, "-1");
        QCOMPARE(lineEdit->text(), QString("1"));

        // Restoring defaults after edits marks the project unsaved.
        fixture.project->setSaved(true);
        fixture.page()->clear();
        // The default comes back over the edited "1", so clear() rewrites the field rather than
        // only resetting other state.
        QCOMPARE(lineEdit->text(), text);
        QVERIFY(!fixture.project->getSaved());
    }

    // setText does not pass through the validator, so out-of-range text is placed as given and
    // hasAcceptableInput reports the verdict. 25 is above the top of 20; 20 is the top itself and
    // is accepted.
    void dampingValidatorRefusesOutOfRange()
    {
        ProjectFixture fixture;
        auto* damping = fixture.control<QLineEdit>("lmaDampingParameterFactorLineEdit");
        damping->setText("25");
        QVERIFY(!damping->hasAcceptableInput());
        damping->setText("20");
        QVERIFY(damping->hasAcceptableInput());
        auto* increment = fixture.control<QLineEdit>("gdMinimumParametersIncrementNormLineEdit");
        // 1e-12 written with exactly the 12 allowed decimals lies within 0 to 1.0e-3; 0.002 is
        // above the top.
        increment->setText("0.000000000001");
        QVERIFY(increment->hasAcceptableInput());
        increment->setText("0.002");
        QVERIFY(!increment->hasAcceptableInput());
    }

    // Changes one of each kind of control, a population and both lists, then checks which of them
    // clear() resets and which it leaves alone.
    void clearResetsWhatItLists()
    {
        ProjectFixture fixture;
        TrainingStrategyWidget* page = fixture.page();
        fixture.control<QListWidget>("initTrainingListWidget")->setCurrentRow(2);
        fixture.control<QListWidget>("mainTrainingListWidget")->setCurrentRow(1);
        fixture.control<QCheckBox>("gdReserveGradientNormHistoryCB")->setChecked(true);
        fixture.control<QSpinBox>("rsMaximumTimeSB")->setValue(77);
        fixture.control<QSpinBox>("eaElitismSizeSB")->setValue(5);
        fixture.control<QComboBox>("eaMutationMethodCBB")->setCurrentIndex(1);
        fixture.control<QComboBox>("qnmInverseHessianMethodCBB")->setCurrentIndex(0);
        fixture.control<QLineEdit>("gdPerformanceGoalLineEdit")->setText("5");
        // Two individuals of two values each, written in the space-then-newline form that
        // getPopulationString returns.
        page->setPopulation("1 2 \n3 4 \n");
        fixture.project->setSaved(true);

        page->clear();

        QVERIFY(!fixture.project->getSaved());
        // The rs and ea counts go to 0, which is each box's minimum in formControls_data. The
        // population size goes to its minimum of 4, and the main pages' counts to their minimum of
        // 1.
        for (const QString name : {"rsTrainingRateReductionPeriodSB", "rsMaximumGeneralizationPerformanceDecreasesSB",
                                   "rsMaximumIterationsNumberSB", "rsMaximumTimeSB", "eaElitismSizeSB",
                                   "eaMaximumGeneralizationPerformanceDecreasesSB", "eaMaximumGenerationsNumberSB",
                                   "eaMaximumTimeSB"}) {
            QCOMPARE(fixture.control<QSpinBox>(name)->value(), 0);
        }
        QCOMPARE(page->getEaPopulationSize(), 4);
        for (const QString p : {"gd", "cg", "qnm", "lma"}) {
            QCOMPARE(fixture.control<QSpinBox>(p + "MaximumGeneralizationPerformanceDecreasesSB")->value(), 1);
            QCOMPARE(fixture.control<QSpinBox>(p + "MaximumIterationsNumberSB")->value(), 1);
            QCOMPARE(fixture.control<QSpinBox>(p + "MaximumTimeSB")->value(), 1);
        }
        // Fixed, PR and Uniform are index 0 of their combos, but BFGS is index 1. The qnm box, set
        // to DFP above, therefore returns to index 1 rather than to its first entry.
        QCOMPARE(page->getGdTrainingRateMethod(), QString("Fixed"));
        QCOMPARE(page->getCgTrainingRateMethod(), QString("Fixed"));
        QCOMPARE(page->getQnmTrainingRateMethod(), QString("Fixed"));
        QCOMPARE(page->getCgTrainingDirectionMethod(), QString("PR"));
        QCOMPARE(page->getQnmInverseHessianMethod(), QString("BFGS"));
        QCOMPARE(page->getEaMutationMethod(), QString("Uniform"));
        QCOMPARE(fixture.control<QLineEdit>("gdPerformanceGoalLineEdit")->text(), QString("1.0e-12"));

        // What clear leaves alone.
        QVERIFY(page->getGdReserveGradientNormHistory());
        // List rows 2 and 1 chosen above survive, so the stacks still show the evolutionary and
        // gradient descent pages.
        QCOMPARE(page->getInitPage(), QString("EVOLUTIONARY_ALGORITHM"));
        QCOMPARE(page->getMainPage(), QString("GRADIENT_DESCENT"));
        QCOMPARE(page->getPopulationString(), QString("1 2 \n3 4 \n"));
    }

    // One control of each kind plus both lists; a single change to any of them must turn the saved
    // flag off.
    void editsMarkTheProjectUnsaved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("line edit") << "cgPerformanceGoalLineEdit";
        QTest::newRow("spin box") << "lmaMaximumTimeSB";
        QTest::newRow("check box") << "eaReserveMeanNormHistoryCB";
        QTest::newRow("combo box") << "eaRecombinationMethodCBB";
        QTest::newRow("init list") << "initTrainingListWidget";
        QTest::newRow("main list") << "mainTrainingListWidget";
    }
    void editsMarkTheProjectUnsaved()
    {
        QFETCH(QString, name);
        ProjectFixture fixture;
        fixture.window->show();
        fixture.project->setSaved(true);
        QWidget* widget = fixture.control<QWidget>(name);
        // Each branch makes one change away from the default: 0.5 replaces the goal text 1.0e-12,
        // stepUp turns 3600 into 3601, click ticks an unticked box, index 1 differs from the
        // combo's 0, and row 1 differs from the page's starting rows 0 and 3.
        if (auto* lineEdit = qobject_cast<QLineEdit*>(widget)) {
            lineEdit->setText("0.5");
        } else if (auto* spinBox = qobject_cast<QSpinBox*>(widget)) {
            spinBox->stepUp();
        } else if (auto* checkBox = qobject_cast<QCheckBox*>(widget)) {
            checkBox->click();
        } else if (auto* comboBox = qobject_cast<QComboBox*>(widget)) {
            comboBox->setCurrentIndex(1);
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            list->setCurrentRow(1);
        }
        QVERIFY(!fixture.project->getSaved());
    }

    // The wheel lambda builds a synthetic event of one notch upward (angle delta 120 on y) at
    // point (5, 5) of the target. It sends the event straight to the target, so event filters
    // installed on it see the event first.
    void wheelLeavesSpinAndComboBoxesAlone()
    {
        ProjectFixture fixture;
        TrainingStrategyWidget* page = fixture.page();
        const QPointF position(5, 5);
        auto wheel = [&](QWidget* target) {
            QWheelEvent event(position, target->mapToGlobal(position.toPoint()), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &event);
        };

        int filtered = 0;
        // Every spin and combo box among the page's descendants is offered a wheel event directly,
        // and eventFilter must return true, which means the event is swallowed. 30 is the form's
        // 21 spin boxes plus 9 combo boxes, so the count also fails if a box is added or lost.
        for (QWidget* widget : page->findChildren<QWidget*>()) {
            if (!qobject_cast<QSpinBox*>(widget) && !qobject_cast<QComboBox*>(widget)) continue;
            QWheelEvent event(position, position, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QVERIFY2(page->eventFilter(widget, &event), qPrintable(widget->objectName()));
            ++filtered;
        }
        QCOMPARE(filtered, 30);

        auto* spinBox = fixture.control<QSpinBox>("gdMaximumIterationsNumberSB");
        auto* comboBox = fixture.control<QComboBox>("eaRecombinationMethodCBB");
        wheel(spinBox);
        wheel(comboBox);
        // Both keep their starting values, 1000 iterations and index 0, after a real sent wheel
        // event.
        QCOMPARE(spinBox->value(), 1000);
        QCOMPARE(comboBox->currentIndex(), 0);

        // Other controls and other events pass.
        QWheelEvent event(position, position, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // The filter returns false for a line edit, for a list, and for a key press even on a
        // watched spin box, so those events reach their targets.
        QVERIFY(!page->eventFilter(fixture.control<QLineEdit>("gdPerformanceGoalLineEdit"), &event));
        QVERIFY(!page->eventFilter(fixture.control<QListWidget>("mainTrainingListWidget"), &event));
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QVERIFY(!page->eventFilter(spinBox, &key));

        // The same wheel moves a spin box the page does not watch.
        QSpinBox free;
        // Range 0 to 10 with one notch up gives 1, so the event built by wheel does step a box
        // that is not filtered.
        free.setRange(0, 10);
        wheel(&free);
        QCOMPARE(free.value(), 1);

        // Nor does a wheel turn take the focus, as it does for a box of Qt's own.
        fixture.window->show();
        // The window is shown, the page made the current tab and the window awaited as active,
        // since hasFocus only reports focus inside the active window.
        fixture.window->getTabWidget()->setCurrentWidget(page);
        QVERIFY(QTest::qWaitForWindowActive(fixture.window.get(), Waits::hangBound));
        // Created after the page was built and parented to it, this box must take focus from a
        // wheel turn, as spin boxes do by default.
        auto* own = new QSpinBox(page);
        own->show();
        turnWheel(own);
        QVERIFY(own->hasFocus());
        // The qnm controls are used because the page starts on the quasi-Newton algorithm (row 3),
        // so they sit on the visible stack page, as the next check asserts.
        for (QWidget* swallowed : {static_cast<QWidget*>(fixture.control<QSpinBox>("qnmMaximumIterationsNumberSB")),
                                   static_cast<QWidget*>(fixture.control<QComboBox>("qnmTrainingRateMethodCBB"))}) {
            QVERIFY(swallowed->isVisible());
            turnWheel(swallowed);
            QVERIFY2(!swallowed->hasFocus(), qPrintable(swallowed->objectName()));
        }
    }

    // Hiding covers the training parameter section of each of the six pages sampled, title labels
    // included. Stopping criteria, history rows and their titles stay shown, and passing false
    // shows the hidden rows again.
    void trainingParametersRowsHide()
    {
        ProjectFixture fixture;
        TrainingStrategyWidget* page = fixture.page();
        page->setTrainingParametersHidden(true);
        for (const QString name : {"rsTrainingParametersLabel", "rsFirstTrainingRateLabel", "rsFirstTraningRateLineEdit",
                                   "rsTrainingRateReductionPeriodSB", "eaPopulationSizeSB", "eaMutationRangeLabel",
                                   "gdTrainingRateMethodCBB", "cgTrainingDirectionMethodLabel",
                                   "qnmInverseHessianMethodCBB", "qnmTrainingRateToleranceLineEdit",
                                   "lmaTrainingParametersLabel", "lmaDampingParameterFactorLineEdit"}) {
            QVERIFY2(fixture.control<QWidget>(name)->isHidden(), qPrintable(name));
        }
        for (const QString name : {"rsStoppingCriteriaLabel", "rsPerformanceGoalLineEdit", "eaTrainingHistoryLabel",
                                   "lmaMaximumTimeSB", "gdReservePerformanceHistoryCB"}) {
            QVERIFY2(!fixture.control<QWidget>(name)->isHidden(), qPrintable(name));
        }
        page->setTrainingParametersHidden(false);
        QVERIFY(!fixture.control<QWidget>("eaPopulationSizeSB")->isHidden());
    }

    void algorithmNamesFollowTheLists_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::newRow("no initialization") << "initTrainingListWidget" << 0 << "NO_INITIALIZATION";
        QTest::newRow("random search") << "initTrainingListWidget" << 1 << "RANDOM_SEARCH";
        QTest::newRow("evolutionary") << "initTrainingListWidget" << 2 << "EVOLUTIONARY_ALGORITHM";
        QTest::newRow("no main") << "mainTrainingListWidget" << 0 << "NO_MAIN";
        QTest::newRow("gradient descent") << "mainTrainingListWidget" << 1 << "GRADIENT_DESCENT";
        QTest::newRow("conjugate gradient") << "mainTrainingListWidget" << 2 << "CONJUGATE_GRADIENT";
        QTest::newRow("quasi-Newton") << "mainTrainingListWidget" << 3 << "QUASI_NEWTON_METHOD";
        QTest::newRow("Levenberg-Marquardt") << "mainTrainingListWidget" << 4 << "LEVENBERG_MARQUARDT_ALGORITHM";
    }
    // A real mouse click selects the row. scrollToItem first brings the row into the viewport so
    // that the centre of its rectangle is a visible point, and the window is shown so the click
    // reaches the list.
    void algorithmNamesFollowTheLists()
    {
        QFETCH(QString, list);
        QFETCH(int, row);
        QFETCH(QString, name);
        ProjectFixture fixture;
        fixture.window->show();
        auto* widget = fixture.control<QListWidget>(list);
        widget->scrollToItem(widget->item(row));
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier,
                          widget->visualItemRect(widget->item(row)).center());
        QCOMPARE(widget->currentRow(), row);
        const bool init = list.startsWith("init");
        auto* stack = fixture.control<QStackedWidget>(init ? "initTrainingStackedWidget" : "mainTrainingStackedWidget");
        QCOMPARE(stack->currentIndex(), row);
        QCOMPARE(init ? fixture.page()->getInitPage() : fixture.page()->getMainPage(), name);
    }

    // The slots are called with a null current item and a real previous one; the page falls back
    // to the previous item, row 2 of main and row 1 of init.
    void pageSelectionFallsBackToThePreviousItem()
    {
        ProjectFixture fixture;
        auto* list = fixture.control<QListWidget>("mainTrainingListWidget");
        fixture.page()->setMainPage(nullptr, list->item(2));
        QCOMPARE(fixture.page()->getMainPage(), QString("CONJUGATE_GRADIENT"));
        fixture.page()->setInitPage(nullptr, fixture.control<QListWidget>("initTrainingListWidget")->item(1));
        QCOMPARE(fixture.page()->getInitPage(), QString("RANDOM_SEARCH"));
    }

    // setText bypasses the validator, so empty and non-numeric text reach the getters, which
    // return 0 for both; exponent notation is read, with 2.5e-1 giving 0.25.
    void gettersReadTextThatIsNoNumberAsZero()
    {
        ProjectFixture fixture;
        fixture.control<QLineEdit>("rsFirstTraningRateLineEdit")->setText("");
        fixture.control<QLineEdit>("lmaDampingParameterFactorLineEdit")->setText("abc");
        fixture.control<QLineEdit>("eaMutationRateLineEdit")->setText("2.5e-1");
        QCOMPARE(fixture.page()->getRsFirstTrainingRate(), 0.0);
        QCOMPARE(fixture.page()->getLmaDampingParameterFactor(), 0.0);
        QCOMPARE(fixture.page()->getEaMutationRate(), 0.25);
    }

    // Under a decimal-comma desktop locale the fields still read a point: every
    // default is acceptable input and a typed "0.5" is written as 0.5.
    void numberFieldsReadAPointInEveryLocale_data()
    {
        // Each row names the list row that selects the field's algorithm, the field, the text
        // typed, the element path into the saved XML and the text expected there. The exponent row
        // shows 2.5e-3 written as 0.0025.
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("written");
        QTest::newRow("mutation rate") << "initTrainingListWidget" << 2 << "eaMutationRateLineEdit" << "0.5"
                                       << "Initialization/MutationRate" << "0.5";
        QTest::newRow("damping factor") << "mainTrainingListWidget" << 4 << "lmaDampingParameterFactorLineEdit"
                                        << "12.5" << "Main/DampingParameterFactor" << "12.5";
        QTest::newRow("exponent") << "mainTrainingListWidget" << 1 << "gdPerformanceGoalLineEdit" << "2.5e-3"
                                  << "Main/PerformanceGoal" << "0.0025";
    }
    void numberFieldsReadAPointInEveryLocale()
    {
        QFETCH(QString, list);
        QFETCH(int, row);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, path);
        QFETCH(QString, written);
        // German becomes the default before the fixture is built, so the page and its validators
        // are created under a decimal-comma locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ProjectFixture fixture;
        // The pattern matches names ending in LineEdit and so skips the editors inside spin boxes;
        // each default must be acceptable under German settings.
        for (QLineEdit* lineEdit : fixture.page()->findChildren<QLineEdit*>(QRegularExpression("LineEdit$"))) {
            QVERIFY2(lineEdit->hasAcceptableInput(), qPrintable(lineEdit->objectName()));
        }
        fixture.control<QListWidget>(list)->setCurrentRow(row);
        auto* lineEdit = fixture.control<QLineEdit>(field);
        lineEdit->clear();
        lineEdit->setFocus();
        QTest::keyClicks(lineEdit, typed);
        // Acceptance and the XML are both captured before the locale returns to C, so they are
        // judged under German. The reset comes before the comparisons that follow, because a
        // failing comparison returns from the test.
        const bool acceptable = lineEdit->hasAcceptableInput();
        const QDomDocument document = fixture.page()->toXML();
        QLocale::setDefault(QLocale::c());
        QCOMPARE(lineEdit->text(), typed);
        QVERIFY(acceptable);
        QDomElement element = document.documentElement();
        // Walks one child element per path part from the root, for example Main and then
        // PerformanceGoal. A missing element gives a null element, whose empty text fails the
        // comparison.
        for (const QString& tag : path.split('/')) element = element.firstChildElement(tag);
        QCOMPARE(element.text(), written);
    }

    // A count typed with a separator of some locale is no count: it stays in
    // view and the save refuses it, as an emptied box is refused, rather than
    // "2,5" becoming 25 or the previous value being saved under a blank box.
    void countBoxesRefuseWhatIsNoWholeNumber_data()
    {
        // Columns are the locale the page is built in, the box, the text typed, whether Enter
        // follows, the text left in the box and the message toXML should throw.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("shown");    // after Enter, or as left
        QTest::addColumn<QString>("refusal");  // empty: the typed count is saved
        const QString iterations = "Training strategy error: Maximum iterations number holds \"%1\". Please, type a whole number.";
        // Each of these texts holds a character other than a digit, so it is refused and stays in
        // view as typed, even after Enter.
        QTest::newRow("comma, C") << "C" << "qnmMaximumIterationsNumberSB" << "2,5" << true << "2,5"
                                  << iterations.arg("2,5");
        QTest::newRow("point, German") << "de_DE" << "qnmMaximumIterationsNumberSB" << "2.5" << true << "2.5"
                                       << iterations.arg("2.5");
        QTest::newRow("thousands, C") << "C" << "qnmMaximumIterationsNumberSB" << "1,000" << true << "1,000"
                                      << iterations.arg("1,000");
        QTest::newRow("emptied, no Enter") << "C" << "qnmMaximumIterationsNumberSB" << "" << false << ""
                                           << iterations.arg("");
        // An emptied box followed by Enter shows 1000, the qnm default, and then saves it. The
        // emptied box without Enter is refused with an empty quoted value.
        QTest::newRow("emptied, Enter shows the kept value") << "C" << "qnmMaximumIterationsNumberSB" << "" << true
                                                             << "1000" << QString();
        QTest::newRow("population, German") << "de_DE" << "eaPopulationSizeSB" << "1.000" << true << "1.000"
            << "Training strategy error: Population size holds \"1.000\". Please, type a whole number.";
        QTest::newRow("whole number") << "de_DE" << "qnmMaximumIterationsNumberSB" << "2500" << true << "2500"
                                      << QString();
        // A whole number outside the range is refused for its range, and
        // Enter does not put the value from before back over it.
        const QString outside = "Training strategy error: %1 holds \"%2\", which is outside the range %3 to 999999999.";
        // 0 and 00 lie below the minimum of 1, and 3 lies below the population minimum of 4. The
        // message gives the box's label, the text as typed and the box's range.
        QTest::newRow("below the range, Enter") << "C" << "qnmMaximumIterationsNumberSB" << "0" << true << "0"
                                                << outside.arg("Maximum iterations number", "0", "1");
        QTest::newRow("below the range, no Enter") << "C" << "qnmMaximumIterationsNumberSB" << "00" << false << "00"
                                                   << outside.arg("Maximum iterations number", "00", "1");
        QTest::newRow("population below four") << "C" << "eaPopulationSizeSB" << "3" << true << "3"
                                               << outside.arg("Population size", "3", "4");
    }
    void countBoxesRefuseWhatIsNoWholeNumber()
    {
        QFETCH(QString, locale);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);
        // The locale is set before the fixture so the boxes are created under it; the table uses
        // the names C and de_DE.
        QLocale::setDefault(QLocale(locale));
        ProjectFixture fixture;
        fixture.window->show();
        // Init row 2 shows the evolutionary page that holds eaPopulationSizeSB; the qnm box is on
        // the main page shown from the start.
        fixture.control<QListWidget>("initTrainingListWidget")->setCurrentRow(2);
        auto* spinBox = fixture.control<QSpinBox>(box);
        fixture.project->setSaved(true);
        spinBox->setFocus();
        // selectAll followed by Backspace empties the box, so the typed text replaces the old
        // value rather than joining it.
        spinBox->selectAll();
        QTest::keyClick(spinBox, Qt::Key_Backspace);
        QTest::keyClicks(spinBox, typed);
        if (enter) QTest::keyClick(spinBox, Qt::Key_Enter);
        // Reset to C before any comparison, since a failing one returns from the test and would
        // leave the locale changed for later tests.
        QLocale::setDefault(QLocale::c());

        QCOMPARE(spinBox->text(), shown);
        // Typing is an edit, whether or not it gives a value.
        QVERIFY(!fixture.project->getSaved());
        // Only lines added by toXML are compared, so earlier output does not matter. A refusal
        // must appear there exactly once, and an accepted value adds no line.
        const int linesBefore = fixture.outputLines().size();
        QString thrown;
        try {
            fixture.page()->toXML();
        } catch (const std::logic_error& error) {
            thrown = QString::fromStdString(error.what());
        }
        QCOMPARE(thrown, refusal);
        QCOMPARE(fixture.outputLines().mid(linesBefore), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        // When the value is accepted, the box's text must be the value written plainly, for
        // example 2500, or 1000 after the emptied box and Enter.
        if (refusal.isEmpty()) QCOMPARE(spinBox->text(), QString::number(spinBox->value()));
    }

    // Every count box that has a lower bound names its own range when a number
    // below it is typed, and keeps it in view when the focus leaves.
    void everyCountBoxNamesItsRange_data()
    {
        // The rows come from a fixture built just for the table: every WholeNumberSpinBox on the
        // page with a minimum above 0, named by its object name.
        QTest::addColumn<QString>("box");
        ProjectFixture fixture;
        for (const WholeNumberSpinBox* spinBox : fixture.page()->findChildren<WholeNumberSpinBox*>()) {
            if (spinBox->minimum() > 0) QTest::newRow(qPrintable(spinBox->objectName())) << spinBox->objectName();
        }
    }
    void everyCountBoxNamesItsRange()
    {
        QFETCH(QString, box);
        ProjectFixture fixture;
        fixture.window->show();
        auto* spinBox = fixture.control<WholeNumberSpinBox>(box);
        // Finds the stack page that holds the box and selects the same row in the matching list,
        // so the box is on a visible page and can take focus.
        for (const QString& stage : {QString("init"), QString("main")}) {
            auto* stack = fixture.control<QStackedWidget>(stage + "TrainingStackedWidget");
            for (int page = 0; page < stack->count(); ++page) {
                if (stack->widget(page)->isAncestorOf(spinBox))
                    fixture.control<QListWidget>(stage + "TrainingListWidget")->setCurrentRow(page);
            }
        }
        // One below the minimum, for example 3 for the population box or 0 for a main page count.
        const QString typed = QString::number(spinBox->minimum() - 1);
        spinBox->setFocus();
        spinBox->selectAll();
        QTest::keyClick(spinBox, Qt::Key_Backspace);
        QTest::keyClicks(spinBox, typed);
        // Tab moves the focus away, and the out-of-range text must stay in view rather than be
        // replaced by a clamped or earlier value.
        QTest::keyClick(spinBox, Qt::Key_Tab);
        QVERIFY(!spinBox->hasFocus());
        QCOMPARE(spinBox->text(), typed);

        // The label is found by swapping SB for Label. Its text without colons is the name the
        // message uses, for example Maximum iterations number.
        const QLabel* label = fixture.control<QLabel>(QString(box).replace(QRegularExpression("SB$"), "Label"));
        const QString refusal = "Training strategy error: " + label->text().remove(':') + " holds \"" + typed
                                + "\", which is outside the range " + QString::number(spinBox->minimum()) + " to "
                                + QString::number(spinBox->maximum()) + ".";
        QString thrown;
        try {
            fixture.page()->toXML();
        } catch (const std::logic_error& error) {
            thrown = QString::fromStdString(error.what());
        }
        QCOMPARE(thrown, refusal);
        // The refusal must also be the last output line.
        QCOMPARE(fixture.outputLines().last(), refusal);
    }

    // Evolutionary population

    void populationTextForm_data()
    {
        // Columns are the text passed to setPopulation, the normalised text expected back, the
        // number of individuals and the size the spin box should then show. In the normalised form
        // each individual takes one line, and each value is followed by one space. Blanks, tabs,
        // blank lines and CR LF endings all fold into that form.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("individuals");
        QTest::addColumn<int>("spinBox");
        const QString two = "0.5 -1.2 \n0.03 2 \n";
        QTest::newRow("example") << two << two << 2 << 4;
        QTest::newRow("blanks and tabs") << "\n  0.5\t -1.2\n\n 0.03   2" << two << 2 << 4;
        QTest::newRow("carriage returns") << "0.5 -1.2\r\n0.03 2\r\n" << two << 2 << 4;
        // Empty text gives no individuals and a size of 4, the box's minimum. Twelve lines give
        // 12, and five lines give 5 although 5 is odd.
        QTest::newRow("empty") << "" << "" << 0 << 4;
        QString twelve;
        for (int i = 0; i < 12; ++i) twelve += QString::number(i) + " \n";
        QTest::newRow("twelve") << twelve << twelve << 12 << 12;
        QTest::newRow("odd count") << "1 \n2 \n3 \n4 \n5 \n" << "1 \n2 \n3 \n4 \n5 \n" << 5 << 5;
    }
    void populationTextForm()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QFETCH(int, individuals);
        QFETCH(int, spinBox);
        ProjectFixture fixture;
        fixture.project->setSaved(true);
        fixture.page()->setPopulation(text);
        QCOMPARE(fixture.page()->getPopulationString(), written);
        QCOMPARE(written.count('\n'), individuals);
        // No row keeps 10, the size the fixture's box starts with, so each row here expects the
        // project to be marked unsaved.
        QCOMPARE(fixture.page()->getEaPopulationSize(), spinBox);
        // Only a changed spin box marks the project unsaved.
        QCOMPARE(fixture.project->getSaved(), spinBox == 10);
    }

    // The neural network page's parameter field may be missing; the network then reports no
    // parameters, each drawn line is empty, and the test skips at its end after the structure
    // checks.
    void populationDrawing()
    {
        ProjectFixture fixture;
        TrainingStrategyWidget* page = fixture.page();
        auto* parameters = fixture.siblingControl<QLineEdit>(fixture.project->getNeuralNetworkWidget(),
                                                             "parametersNumberLineEdit");
        const unsigned parametersNumber = parameters ? 7u : 0u;
        if (parameters) parameters->setText("7");
        QCOMPARE(fixture.project->getNeuralNetworkWidget()->getParametersNumber(), parametersNumber);

        fixture.project->setSaved(true);
        page->setEaPopulationSize(10);
        // Ten individuals give ten lines plus the empty piece after the final newline, hence 11
        // parts.
        const QStringList lines = page->getPopulationString().split('\n');
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines.last(), QString());
        for (int i = 0; i < 10; ++i) {
            const QString& line = lines.at(i);
            // Each value is followed by one space, so a line holds exactly as many spaces as
            // values.
            QCOMPARE(line.count(' '), static_cast<int>(parametersNumber));
            for (const QString& value : line.split(' ', Qt::SkipEmptyParts)) {
                bool ok = false;
                const double number = value.toDouble(&ok);
                QVERIFY2(ok && std::isfinite(number), qPrintable(value));
                // Each value must parse as a finite number and equal its own 'g' rendering with 6
                // digits, so values are written with at most six significant digits and in that
                // form.
                QCOMPARE(value, QString::number(number, 'g', 6));
            }
        }
        // Drawing neither changes the spin box nor marks the project unsaved.
        QCOMPARE(page->getEaPopulationSize(), 10);
        QVERIFY(fixture.project->getSaved());

        fixture.control<QListWidget>("initTrainingListWidget")->setCurrentRow(2);
        // Size 6 followed by checkPopulation, with the evolutionary algorithm selected, replaces
        // the ten individuals with six.
        fixture.control<QSpinBox>("eaPopulationSizeSB")->setValue(6);
        page->checkPopulation();
        QCOMPARE(page->getPopulationString().count('\n'), 6);
        // QSKIP comes last, so every structure check above still runs when the network has no
        // parameters.
        if (!parameters) QSKIP("The neural network page gives no parameters yet; drawn values not covered");
    }

    // Ten one-value individuals are set, then the direct size 5 is refused: the population stays
    // as it was, one output line is written, and the debug log records the method name with the
    // message.
    void oddPopulationSizeIsReportedAndCaught()
    {
        ProjectFixture fixture;
        DebugLog log;
        TrainingStrategyWidget* page = fixture.page();
        page->setPopulation("1 \n2 \n3 \n4 \n5 \n6 \n7 \n8 \n9 \n10 \n");
        const QString before = page->getPopulationString();

        page->setEaPopulationSize(5);

        QCOMPARE(page->getPopulationString(), before);
        QCOMPARE(fixture.outputLines(), QStringList{"The value of population size cannot be odd"});
        QVERIFY(DebugLog::lines().contains(
            "void TrainingStrategyWidget::setEaPopulationSize() exception:\nThe value of population size cannot be odd"));

        // The check a task run calls ends the run with it, where the population is used.
        fixture.control<QSpinBox>("eaPopulationSizeSB")->setValue(7);
        // Size 7 is set on the box without any report. checkPopulation with init row 0 does
        // nothing, so the output stays at one line. Only with the evolutionary algorithm selected
        // does it throw the odd-size message, adding a second line and leaving the population
        // unchanged.
        page->checkPopulation();
        QCOMPARE(fixture.outputLines().size(), 1);
        fixture.control<QListWidget>("initTrainingListWidget")->setCurrentRow(2);
        QCOMPARE(thrownBy([page] { page->checkPopulation(); }), QString("The value of population size cannot be odd"));
        QCOMPARE(page->getPopulationString(), before);
        QCOMPARE(fixture.outputLines().size(), 2);
    }

    // A run's check keeps a population that fits, so the engine and a later
    // save work on the stored one; one drawn anew is an edit of the project.
    void checkKeepsAPopulationThatFits()
    {
        // Two parameters and four two-value individuals fit, so checkPopulation keeps the stored
        // text and the saved flag.
        ProjectFixture fixture;
        TrainingStrategyWidget* page = fixture.page();
        auto* parameters = fixture.siblingControl<QLineEdit>(fixture.project->getNeuralNetworkWidget(),
                                                             "parametersNumberLineEdit");
        QVERIFY(parameters);
        parameters->setText("2");
        fixture.control<QListWidget>("initTrainingListWidget")->setCurrentRow(2);
        const QString stored = "0.5 -1.2 \n0.03 2 \n-0.7 1.5 \n1 -0.25 \n";
        page->setPopulation(stored);
        fixture.project->setSaved(true);

        page->checkPopulation();
        QCOMPARE(page->getPopulationString(), stored);
        QVERIFY(fixture.project->getSaved());

        // A network of another size: the population is drawn anew and marked.
        parameters->setText("3");
        // With three parameters the four individuals no longer fit; the count of 4 is kept and new
        // values are drawn.
        page->checkPopulation();
        QCOMPARE(page->getPopulationString().count('\n'), 4);
        QVERIFY(page->getPopulationString() != stored);
        QVERIFY(!fixture.project->getSaved());

        // Neither written nor used while another initialization is chosen.
        fixture.control<QListWidget>("initTrainingListWidget")->setCurrentRow(0);
        const QString drawn = page->getPopulationString();
        parameters->setText("2");
        fixture.project->setSaved(true);
        // With init row 0, checkPopulation neither redraws for the restored two parameters nor
        // marks the project.
        page->checkPopulation();
        QVERIFY(fixture.project->getSaved());
        QCOMPARE(page->getPopulationString(), drawn);
    }

    // Both sizes are even, so only the size limit can refuse them. The first is just below the box
    // maximum; the second is two above maximumPopulationValues.
    void populationTooLargeForMemoryIsRefused_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("spin box maximum minus one") << 999999998;
        QTest::newRow("just above the limit") << static_cast<int>(TrainingStrategyWidget::maximumPopulationValues) + 2;
    }
    // setEaPopulationSize called directly with an oversized value must refuse it, log the method
    // name with the message, and keep the earlier population.
    void populationTooLargeForMemoryIsRefused()
    {
        QFETCH(int, size);
        ProjectFixture fixture;
        DebugLog log;
        TrainingStrategyWidget* page = fixture.page();
        // Two individuals are set first, so the test can show that the refusal leaves them
        // untouched.
        page->setPopulation("1 \n2 \n");

        page->setEaPopulationSize(size);

        QCOMPARE(page->getPopulationString(), QString("1 \n2 \n"));
        const QString message = "The population size times the number of parameters cannot exceed 5000000";
        QCOMPARE(fixture.outputLines(), QStringList{message});
        QVERIFY(DebugLog::lines().contains("void TrainingStrategyWidget::setEaPopulationSize() exception:\n" + message));
    }

    // A size whose population would pass the limit is refused as it is entered:
    // the previous size stays and the line gives the limit.
    void populationSizeBeyondTheLimitIsRefusedWhenEntered()
    {
        ProjectFixture fixture;
        auto* parameters = fixture.siblingControl<QLineEdit>(fixture.project->getNeuralNetworkWidget(),
                                                             "parametersNumberLineEdit");
        if (parameters) parameters->setText("1000");
        // The parameter count is raised to at least 1, so the division below cannot be by zero
        // when the network reports none. largest is then the biggest size whose population stays
        // within maximumPopulationValues, i.e. maximumPopulationValues / 1000 with the 1000
        // parameters set above.
        const int perIndividual = static_cast<int>(
            std::max(fixture.project->getNeuralNetworkWidget()->getParametersNumber(), 1u));
        const int largest = static_cast<int>(TrainingStrategyWidget::maximumPopulationValues) / perIndividual;
        auto* sizeBox = fixture.control<QSpinBox>("eaPopulationSizeSB");
        sizeBox->setValue(12);
        fixture.project->setSaved(true);

        // largest + 2 passes the limit. The box falls back to 12, the page agrees, one line names
        // the limit, and the project stays saved, so a refused entry is not an edit.
        sizeBox->setValue(largest + 2);
        QCOMPARE(sizeBox->value(), 12);
        QCOMPARE(fixture.page()->getEaPopulationSize(), 12);
        QCOMPARE(fixture.outputLines(),
                 QStringList{"The population size times the number of parameters cannot exceed 5000000"});
        QVERIFY(fixture.project->getSaved());

        // largest itself is accepted and counts as an edit, and it adds no output.
        sizeBox->setValue(largest);
        QCOMPARE(sizeBox->value(), largest);
        QVERIFY(!fixture.project->getSaved());
        QCOMPARE(fixture.outputLines().size(), 1);

        // Reading a population and clearing the page are not entries.
        fixture.page()->setPopulation("1 \n2 \n3 \n4 \n5 \n6 \n");
        // setPopulation with six individuals sets the box to 6, and clear sets it to 4. Neither
        // adds an output line, so the limit check applies only to sizes entered in the box.
        QCOMPARE(sizeBox->value(), 6);
        fixture.page()->clear();
        QCOMPARE(sizeBox->value(), 4);
        QCOMPARE(fixture.outputLines().size(), 1);
    }

    // The size changes at every digit typed; a refused size goes back to the
    // one accepted before the typing began, not to the digits before the last.
    void typedSizeBeyondTheLimitGoesBackToTheSizeBeforeTyping()
    {
        ProjectFixture fixture;
        auto* parameters = fixture.siblingControl<QLineEdit>(fixture.project->getNeuralNetworkWidget(),
                                                             "parametersNumberLineEdit");
        if (!parameters) QSKIP("Needs the neural network page to report parameters");
        // With 25 parameters and the 5000000 named in the message, each typed digit sets a new
        // size. 9, 99, 999, 9999 and 99999 (2499975 values) pass, but 999998 makes 24999950 values
        // and is refused, so the box returns to 12, the size before typing, not to 99999.
        parameters->setText("25");
        auto* sizeBox = fixture.control<QSpinBox>("eaPopulationSizeSB");
        sizeBox->setValue(12);

        sizeBox->selectAll();
        QTest::keyClicks(sizeBox, "999998");
        QCOMPARE(sizeBox->value(), 12);
        QCOMPARE(fixture.outputLines(),
                 QStringList{"The population size times the number of parameters cannot exceed 5000000"});
        // Enter afterwards keeps 12 rather than bringing back the typed digits.
        QTest::keyClick(sizeBox, Qt::Key_Enter);
        QCOMPARE(sizeBox->value(), 12);

        // A size typed within the limit is the one accepted next time.
        sizeBox->selectAll();
        // 2000 gives 50000 values and is accepted with Enter, becoming the new fallback. Typing
        // 300000 then goes through 30000 (750000 values) before 300000 makes 7500000 and is
        // refused, so the box returns to 2000 rather than 30000. That refusal is the second output
        // line.
        QTest::keyClicks(sizeBox, "2000");
        QTest::keyClick(sizeBox, Qt::Key_Enter);
        QCOMPARE(sizeBox->value(), 2000);
        sizeBox->selectAll();
        QTest::keyClicks(sizeBox, "300000");
        QCOMPARE(sizeBox->value(), 2000);
        QCOMPARE(fixture.outputLines().size(), 2);
    }

    // With no parameters each individual is a bare newline, so the population string's length
    // equals the number of individuals. At exactly maximumPopulationValues the size is accepted
    // and drawn with no output.
    void populationAtTheLimitIsDrawn()
    {
        ProjectFixture fixture;
        if (fixture.project->getNeuralNetworkWidget()->getParametersNumber() != 0) QSKIP("needs an empty network");
        fixture.page()->setEaPopulationSize(static_cast<int>(TrainingStrategyWidget::maximumPopulationValues));
        QCOMPARE(fixture.page()->getPopulationString().size(),
                 static_cast<int>(TrainingStrategyWidget::maximumPopulationValues));
        QVERIFY(fixture.outputLines().isEmpty());
    }
};

QTEST_MAIN(TestTrainingStrategyForm)
#include "test_trainingstrategyform.moc"
