/*
 * Qt Test suite for the editor's performance functional page. Each test builds a fresh main window
 * with a function regression project and shows that page's tab. It then drives the objective and
 * regularization lists, their stacked pages and the two parameter fields, using simulated clicks
 * and keys or direct setters. Task checks are called directly: a failing check must throw
 * std::logic_error, and its text must also be the only line written to the output widget. The
 * project's saved flag shows whether an action counted as an edit. Several tests also drive the
 * training strategy page's main list to cover clashes with the Levenberg-Marquardt algorithm from
 * both sides.
 */
#include "DataSetWidget.h"
#include "MainWindow.h"
#include "OutputWidget.h"
#include "PerformanceFunctionalWidget.h"
#include "Project.h"
#include "TrainingStrategyWidget.h"

#include "EditorTestSupport.h"

#include <QtTest>
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

#include <stdexcept>

namespace {

// The page's three Levenberg-Marquardt clash lines, shared by the term-change warning test and the
// task-check test so both paths are held to the same wording.
const QString lmRootMeanSquared =
    "Perform training error: Root-mean squared error objective cannot work with Levenberg-Marquardt algorithm.";
const QString lmMinkowski =
    "Perform training error: Minkowski error objective cannot work with Levenberg-Marquardt algorithm.";
const QString lmNorm =
    "Perform training error: Neural parameters norm weight regularization cannot work with Levenberg-Marquardt algorithm.";

// Objective list rows in display order. chooseTerm's data confirms rows 0 to 3 and 5, and
// newPageDefaults expects row 4 to be current together with NORMALIZED_SQUARED_ERROR_OBJECTIVE.
enum Row { NoObjective, SumSquared, MeanSquared, RootMeanSquared, NormalizedSquared, Minkowski };
// Regularization list rows; a new page has row 1 current together with
// NEURAL_PARAMETERS_NORM_REGULARIZATION.
enum RegularizationRow { NoRegularization, NeuralParametersNorm };

} // namespace

class TestPerformanceFunctional : public QObject
{
    Q_OBJECT

private:
    // init reassigns these for every test function and every data row, and cleanup deletes them,
    // so no test sees another's editor.
    MainWindow* mainWindow = nullptr;
    Project* project = nullptr;
    PerformanceFunctionalWidget* page = nullptr;

    // Finds a child of the page by object name. qFatal aborts the whole test binary rather than
    // failing one test, so a renamed control shows at once instead of as a null dereference later.
    template <typename T> T* control(const char* name) const
    {
        T* found = page->findChild<T*>(name);
        if (!found) qFatal("missing control %s", name);
        return found;
    }
    QListWidget* objectiveList() const { return control<QListWidget>("objectiveListWidget"); }
    QListWidget* regularizationList() const { return control<QListWidget>("regularizationListWidget"); }
    QStackedWidget* objectiveStack() const { return control<QStackedWidget>("objectiveStackedWidget"); }
    QStackedWidget* regularizationStack() const { return control<QStackedWidget>("regularizationStackedWidget"); }
    QLineEdit* minkowskiField() const { return control<QLineEdit>("minkowskiParameterLineEdit"); }
    QLineEdit* weightField() const { return control<QLineEdit>("neuralParametersNormWeightLineEdit"); }

    // The :: prefix reaches the free helper from the support header, which this member of the same
    // name would otherwise hide.
    QStringList outputLines() const { return ::outputLines(mainWindow->getOutputWidget()); }

    // Scrolling first brings the row's rectangle into the viewport so the click lands on it. The
    // click goes to the viewport because the list's items receive mouse input through it, so the
    // page sees a user selection rather than setCurrentRow.
    void clickRow(QListWidget* list, int row)
    {
        QListWidgetItem* item = list->item(row);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(item).center());
    }

    // Replaces the text the way a user does: select all, delete, then type character by character,
    // so input passes through the field's validator key by key, unlike setText.
    void typeInto(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    // The main list of the training strategy page; the test is skipped while
    // that page is still a stub.
    QListWidget* mainTrainingList() const
    {
        // Returns null when the page has no child of that name; every caller tests the result
        // before using it.
        return project->getTrainingStrategyWidget()->findChild<QListWidget*>("mainTrainingListWidget");
    }

private slots:
    // Runs once before all test functions, unlike init.
    void initTestCase() { initEditorResources(); }

    // Runs before every test function and data row. Waiting for exposure is needed because clicks
    // on item rectangles need a visible, laid-out window. Marking the project saved last means a
    // later unsaved flag comes only from the test's own actions.
    void init()
    {
        mainWindow = new MainWindow;
        project = newProject(mainWindow, Project::FunctionRegression);
        page = project->getPerformanceFunctionalWidget();
        mainWindow->getTabWidget()->setCurrentWidget(page);
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow, Waits::hangBound));
        project->setSaved(true);
    }

    // Runs after each test function and data row, so no window outlives its test.
    void cleanup() { deleteEditor(project, mainWindow); }

    // Pins what a new project shows: the chosen terms, field defaults, list heights and title.
    // Building the page must write no output line.
    void newPageDefaults()
    {
        QCOMPARE(page->getObjectivePage(), QString("NORMALIZED_SQUARED_ERROR_OBJECTIVE"));
        QCOMPARE(page->getRegularizationPage(), QString("NEURAL_PARAMETERS_NORM_REGULARIZATION"));
        // QCOMPARE on doubles is a fuzzy comparison, so values parsed from text such as 0.001
        // match the literal.
        QCOMPARE(page->getMinkowskiParameter(), 1.5);
        QCOMPARE(page->getNeuralParametersNormWeight(), 0.001);
        QCOMPARE(objectiveList()->currentRow(), 4);
        QCOMPARE(regularizationList()->currentRow(), 1);
        QCOMPARE(objectiveList()->height(), 160);
        QCOMPARE(regularizationList()->height(), 125);
        QCOMPARE(page->windowTitle(), QString("Performance functional"));
        QVERIFY(outputLines().isEmpty());
    }

    // One row per numeric field with its initial text, expected validator bounds and tool tip; the
    // norm weight's expected upper bound is 1e99.
    void parameterFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<double>("top");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("Minkowski") << "minkowskiParameterLineEdit" << "1.5" << 1.0 << 2.0
                                   << "The Minkowski parameter must be comprised between 1 and 2.";
        QTest::newRow("norm weight") << "neuralParametersNormWeightLineEdit" << "0.001" << 0.0 << 1e99
                                     << "The neural parameters norm weight must be equal or greater than 0.";
    }
    // Each field must be right-aligned, carry its tool tip and use a QDoubleValidator with the
    // given bounds and 10 decimals.
    void parameterFields()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(double, bottom);
        QFETCH(double, top);
        QFETCH(QString, toolTip);
        // control takes a C string; the temporary QByteArray lives until the end of the full
        // expression, long enough for findChild to read it.
        auto* field = control<QLineEdit>(name.toLatin1().constData());
        QCOMPARE(field->text(), text);
        QVERIFY(field->alignment() & Qt::AlignRight);
        QCOMPARE(field->toolTip(), toolTip);
        // qobject_cast yields null for any other validator type, so the QVERIFY fails cleanly
        // before bottom() is called.
        auto* validator = qobject_cast<const QDoubleValidator*>(field->validator());
        QVERIFY(validator);
        QCOMPARE(validator->bottom(), bottom);
        QCOMPARE(validator->top(), top);
        QCOMPARE(validator->decimals(), 10);
    }

    // Clicking each row shows its page, names its term and marks the project unsaved.
    void chooseTerm_data()
    {
        // Row 4 of the objective list and the norm row of the regularization list are left out
        // because they are already current, and clicking them changes nothing. The tool tip column
        // may differ from the item text and may be empty.
        QTest::addColumn<bool>("objective");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<QString>("pageLabel");
        QTest::newRow("no objective") << true << 0 << "No objective term" << "" << "NO_OBJECTIVE"
                                      << "noObjectivePage" << "No objective term is being used.";
        QTest::newRow("sum squared") << true << 1 << "Sum squared error" << "Sum squared error"
                                     << "SUM_SQUARED_ERROR_OBJECTIVE" << "sumSquaredErrorPage"
                                     << "The sum squared error objective has no settings.";
        QTest::newRow("mean squared") << true << 2 << "Mean sqared error" << "Mean squared error"
                                      << "MEAN_SQUARED_ERROR_OBJECTIVE" << "meanSquaredErrorPage"
                                      << "The mean squared error objective has no settings.";
        QTest::newRow("root mean squared") << true << 3 << "Root mean squared error" << "Root mean squared error"
                                           << "ROOT_MEAN_SQUARED_ERROR_OBJECTIVE" << "rootMeanSquaredErrorPage"
                                           << "The root mean squared error objective has no settings.";
        QTest::newRow("Minkowski") << true << 5 << "Minkowski error" << "Minkowski error"
                                   << "MINKOWSKI_ERROR_OBJECTIVE" << "minkowskiErrorPage" << "Minkowski parameter:";
        QTest::newRow("no regularization") << false << 0 << "No regularization term" << "No regularization"
                                           << "NO_REGULARIZATION" << "noRegularizationPage"
                                           << "No regularization term is being used.";
    }
    // After a real click the getter must return the term name, the stack must show the page with
    // the given object name, and that page's first label must carry the expected text. The project
    // becomes unsaved and no output line appears.
    void chooseTerm()
    {
        QFETCH(bool, objective);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        QFETCH(QString, term);
        QFETCH(QString, pageName);
        QFETCH(QString, pageLabel);
        QListWidget* list = objective ? objectiveList() : regularizationList();
        QStackedWidget* stack = objective ? objectiveStack() : regularizationStack();

        QCOMPARE(list->item(row)->text(), text);
        QCOMPARE(list->item(row)->toolTip(), toolTip);
        QVERIFY(!list->item(row)->icon().isNull());
        clickRow(list, row);

        QCOMPARE(objective ? page->getObjectivePage() : page->getRegularizationPage(), term);
        QCOMPARE(stack->currentWidget()->objectName(), pageName);
        // Checked separately so that first() is never called on an empty list.
        QVERIFY(!stack->currentWidget()->findChildren<QLabel*>().isEmpty());
        QCOMPARE(stack->currentWidget()->findChildren<QLabel*>().first()->text(), pageLabel);
        QVERIFY(!project->getSaved());
        QVERIFY(outputLines().isEmpty());
    }

    // Rows 4 and 1 are the defaults set in init; re-clicking them must leave the saved flag set
    // and the stack on page 4, so reselecting a row is not an edit.
    void clickingTheCurrentRowChangesNothing()
    {
        clickRow(objectiveList(), 4);
        clickRow(regularizationList(), 1);
        QVERIFY(project->getSaved());
        QCOMPARE(objectiveStack()->currentIndex(), 4);
    }

    // The slot is called directly with a null current item. The page falls back to the previous
    // item: item 2 gives the mean squared term and item 0 gives no regularization, and the call
    // still marks the project unsaved.
    void nullCurrentItemFollowsThePreviousRow()
    {
        page->setObjectivePage(nullptr, objectiveList()->item(2));
        QCOMPARE(page->getObjectivePage(), QString("MEAN_SQUARED_ERROR_OBJECTIVE"));
        page->setRegularizationPage(nullptr, regularizationList()->item(0));
        QCOMPARE(page->getRegularizationPage(), QString("NO_REGULARIZATION"));
        QVERIFY(!project->getSaved());
    }

    // Out-of-range text stays as typed; the checks report it later.
    void typedTextStandsAndMarksUnsaved()
    {
        // Choosing Minkowski shows its field; resetting the saved flag afterwards makes the typing
        // alone responsible for the unsaved flag checked below.
        clickRow(objectiveList(), Minkowski);
        project->setSaved(true);
        // "5" lies above the validator's top of 2, yet the field keeps it and the getter reads
        // 5.0.
        typeInto(minkowskiField(), "5");
        QCOMPARE(minkowskiField()->text(), QString("5"));
        QCOMPARE(page->getMinkowskiParameter(), 5.0);
        QVERIFY(!project->getSaved());

        // Scientific notation is accepted: "2.5e-3" reads back as 0.0025.
        typeInto(weightField(), "2.5e-3");
        QCOMPARE(page->getNeuralParametersNormWeight(), 0.0025);
    }

    // A decimal point types the same under any locale.
    void decimalPointUnderAnotherLocale()
    {
        // German uses a comma as the decimal separator. The page is built while German is the
        // default locale, so anything it takes from the default at construction is German. The
        // previous default is restored at once so later tests are unaffected.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // A standalone page on the stack, outside the project; it is destroyed when the test
        // returns.
        PerformanceFunctionalWidget germanPage;
        QLocale::setDefault(previous);
        auto* field = germanPage.findChild<QLineEdit*>("minkowskiParameterLineEdit");
        germanPage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&germanPage, Waits::hangBound));
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, "1.75");
        QCOMPARE(field->text(), QString("1.75"));
        QVERIFY(field->hasAcceptableInput());
        QCOMPARE(germanPage.getMinkowskiParameter(), 1.75);
    }

    // clear resets both fields to their defaults, here 1.9 to 1.5 and 0.5 to 0.001. It leaves the
    // chosen terms as they are, Minkowski and the default norm regularization, and marks the
    // project unsaved.
    void clearKeepsTheTerms()
    {
        clickRow(objectiveList(), Minkowski);
        typeInto(minkowskiField(), "1.9");
        typeInto(weightField(), "0.5");
        project->setSaved(true);

        page->clear();

        QCOMPARE(page->getObjectivePage(), QString("MINKOWSKI_ERROR_OBJECTIVE"));
        QCOMPARE(page->getRegularizationPage(), QString("NEURAL_PARAMETERS_NORM_REGULARIZATION"));
        QCOMPARE(minkowskiField()->text(), QString("1.5"));
        QCOMPARE(weightField()->text(), QString("0.001"));
        QVERIFY(!project->getSaved());
    }

    // The expected message names the getter's signature, then gives the reason on a second line.
    void getterFailures_data()
    {
        QTest::addColumn<bool>("objective");
        QTest::addColumn<QString>("message");
        QTest::newRow("objective") << true
            << "Error: QString PerformanceFunctionalWidget::getObjectivePage() const method\nUnknown objective method";
        QTest::newRow("regularization") << false
            << "Error: QString PerformanceFunctionalWidget::getRegularizationPage() const method\nUnknown regularization method";
    }
    // Adds a blank widget and makes it current, so the stack shows a page neither getter knows.
    // The getter must throw, but, unlike the task checks, must write no output line.
    void getterFailures()
    {
        QFETCH(bool, objective);
        QFETCH(QString, message);
        QStackedWidget* stack = objective ? objectiveStack() : regularizationStack();
        // addWidget returns the new page's index, which is passed straight to setCurrentIndex.
        stack->setCurrentIndex(stack->addWidget(new QWidget));
        try {
            // The conditional evaluates only the chosen getter and discards its result; QFAIL runs
            // only when nothing was thrown.
            objective ? page->getObjectivePage() : page->getRegularizationPage();
            QFAIL("no exception");
        } catch (const std::logic_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()), message);
        }
        QVERIFY(outputLines().isEmpty());
    }

    // Task checks: each row sets the page, runs one check and expects its
    // error line (or none).
    void checks_data()
    {
        // An empty error means the check must pass and write nothing. Each message begins with the
        // task name followed by " error: ".
        QTest::addColumn<QString>("check");
        QTest::addColumn<int>("objective");
        QTest::addColumn<int>("regularization");
        QTest::addColumn<QString>("minkowski");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("error");

        const QString neither = "Calculate performance error: Neither objective nor regularization terms have been selected.";
        const QString minkowskiRange = "Calculate performance error: the Minkowski parameter must be comprised between 1 and 2.";
        const QString weightRange = "Calculate performance error: the neural parameters norm weight must be equal or greater than 0.";

        QTest::newRow("no terms") << "objectiveRegularization" << int(NoObjective) << int(NoRegularization) << "1.5" << "0.001" << neither;
        QTest::newRow("regularization only") << "objectiveRegularization" << int(NoObjective) << int(NeuralParametersNorm) << "1.5" << "0.001" << "";
        QTest::newRow("objective only") << "objectiveRegularization" << int(SumSquared) << int(NoRegularization) << "1.5" << "0.001" << "";

        // The Minkowski range includes both ends: 1 and 2 pass, while 0.999, 2.001, empty text and
        // "nan" fail. The check also applies when another objective is chosen, so "3" fails with
        // sum squared.
        QTest::newRow("Minkowski 1") << "minkowski" << int(Minkowski) << int(NoRegularization) << "1" << "0.001" << "";
        QTest::newRow("Minkowski 1.5") << "minkowski" << int(Minkowski) << int(NoRegularization) << "1.5" << "0.001" << "";
        QTest::newRow("Minkowski 2") << "minkowski" << int(Minkowski) << int(NoRegularization) << "2" << "0.001" << "";
        QTest::newRow("Minkowski 0.999") << "minkowski" << int(Minkowski) << int(NoRegularization) << "0.999" << "0.001" << minkowskiRange;
        QTest::newRow("Minkowski 2.001") << "minkowski" << int(Minkowski) << int(NoRegularization) << "2.001" << "0.001" << minkowskiRange;
        QTest::newRow("Minkowski empty") << "minkowski" << int(Minkowski) << int(NoRegularization) << "" << "0.001" << minkowskiRange;
        QTest::newRow("Minkowski nan") << "minkowski" << int(Minkowski) << int(NoRegularization) << "nan" << "0.001" << minkowskiRange;
        QTest::newRow("Minkowski, other objective") << "minkowski" << int(SumSquared) << int(NoRegularization) << "3" << "0.001" << minkowskiRange;

        // Weight 0, 1e99 and empty text pass; a negative weight fails even when no regularization
        // is chosen.
        QTest::newRow("weight 0") << "weight" << int(SumSquared) << int(NeuralParametersNorm) << "1.5" << "0" << "";
        QTest::newRow("weight 1e99") << "weight" << int(SumSquared) << int(NeuralParametersNorm) << "1.5" << "1e99" << "";
        QTest::newRow("weight empty") << "weight" << int(SumSquared) << int(NeuralParametersNorm) << "1.5" << "" << "";
        QTest::newRow("weight -0.001") << "weight" << int(SumSquared) << int(NeuralParametersNorm) << "1.5" << "-0.001" << weightRange;
        QTest::newRow("weight, no regularization") << "weight" << int(SumSquared) << int(NoRegularization) << "1.5" << "-1" << weightRange;

        // Without the Levenberg-Marquardt algorithm nothing clashes.
        QTest::newRow("LM check, other algorithm") << "levenbergMarquardt" << int(RootMeanSquared) << int(NeuralParametersNorm) << "1.5" << "0.001" << "";
    }
    // The final checks show that a check never marks the project unsaved and never changes the
    // terms or the field text, whether it passes or throws.
    void checks()
    {
        QFETCH(QString, check);
        QFETCH(int, objective);
        QFETCH(int, regularization);
        QFETCH(QString, minkowski);
        QFETCH(QString, weight);
        QFETCH(QString, error);

        // setCurrentRow and setText bypass the mouse and the validator, so any text reaches the
        // check. The saved flag is reset afterwards.
        objectiveList()->setCurrentRow(objective);
        regularizationList()->setCurrentRow(regularization);
        minkowskiField()->setText(minkowski);
        weightField()->setText(weight);
        project->setSaved(true);
        // Read from the controls: a field the file would refuse ("nan") is checked too.
        const auto state = [this] {
            return QStringList{page->getObjectivePage(), page->getRegularizationPage(), minkowskiField()->text(),
                               weightField()->text()};
        };
        const QStringList before = state();

        // thrown stays empty when the check passes, so the comparison with an empty expected error
        // covers the passing rows too.
        QString thrown;
        try {
            const QString task = "Calculate performance";
            // Any check name other than the three listed runs the Levenberg-Marquardt clash check,
            // which takes no task name.
            if (check == "objectiveRegularization") page->checkObjectiveRegularization(task);
            else if (check == "minkowski") page->checkMinkowskiParameter(task);
            else if (check == "weight") page->checkNeuralParametersNormWeight(task);
            else page->checkRootMinkowskiNeuralPagesError();
        } catch (const std::logic_error& exception) {
            thrown = QString::fromUtf8(exception.what());
        }

        QCOMPARE(thrown, error);
        QCOMPARE(outputLines(), error.isEmpty() ? QStringList() : QStringList{error});
        QVERIFY(project->getSaved());
        QCOMPARE(state(), before);
    }

    // The instance checks read the data set page's count fields.
    void instanceChecks_data()
    {
        // Each row names the check, the count field on the data set page, the count to type and
        // the expected error. Zero fails and any positive count passes.
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("error");
        QTest::newRow("training zero") << "training" << "trainingInstancesLineEdit" << "0"
            << "Calculate performance error: The number of training instances in the data set is zero.";
        QTest::newRow("training one") << "training" << "trainingInstancesLineEdit" << "1" << "";
        QTest::newRow("generalization zero") << "generalization" << "generalizationInstancesLineEdit" << "0"
            << "Calculate performance error: The number of generalization instances in the data set is zero.";
        QTest::newRow("generalization many") << "generalization" << "generalizationInstancesLineEdit" << "250" << "";
        QTest::newRow("testing zero") << "testing" << "testingInstancesLineEdit" << "0"
            << "Calculate performance error: The number of testing instances in the data set is zero.";
        QTest::newRow("testing one") << "testing" << "testingInstancesLineEdit" << "1" << "";
    }
    void instanceChecks()
    {
        QFETCH(QString, check);
        QFETCH(QString, field);
        QFETCH(QString, count);
        QFETCH(QString, error);

        DataSetWidget* dataSet = project->getDataSetWidget();
        auto* countField = dataSet->findChild<QLineEdit*>(field);
        // If the field is missing, only the rows with a zero count go on, and the check is still
        // expected to report zero instances; the others are skipped.
        if (countField) {
            countField->setText(count);
        } else if (count != "0") {
            QSKIP("the data set page has no count fields yet");
        }
        project->setSaved(true);

        QString thrown;
        try {
            const QString task = "Calculate performance";
            if (check == "training") page->checkTrainingInstances(task);
            else if (check == "generalization") page->checkGeneralizationInstances(task);
            else page->checkTestingInstances(task);
        } catch (const std::logic_error& exception) {
            thrown = QString::fromUtf8(exception.what());
        }
        // As with the task checks, a thrown message must also be the only line written to the
        // output.
        QCOMPARE(thrown, error);
        QCOMPARE(outputLines(), error.isEmpty() ? QStringList() : QStringList{error});
    }

    // With any main algorithm but Levenberg-Marquardt no term change warns.
    void noWarningWithoutLevenbergMarquardt()
    {
        // The training strategy page is left untouched. Switching through the clashing objectives
        // and turning the norm off and on must write nothing.
        for (int row : {RootMeanSquared, Minkowski, SumSquared, NoObjective}) clickRow(objectiveList(), row);
        clickRow(regularizationList(), NoRegularization);
        clickRow(regularizationList(), NeuralParametersNorm);
        QVERIFY(outputLines().isEmpty());
    }

    // This page's warnings, written when a term changes while the training
    // strategy page shows the Levenberg-Marquardt algorithm.
    void warningsOnTermChange_data()
    {
        // Each row gives the starting terms, which list is clicked, the row clicked and the output
        // lines expected from that click alone.
        QTest::addColumn<int>("startObjective");
        QTest::addColumn<int>("startRegularization");
        QTest::addColumn<bool>("changeObjective");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("lines");
        // With both root mean squared and the norm present, only the objective's line appears, so
        // one click yields one warning. Removing the norm while Minkowski stays still warns about
        // Minkowski.
        QTest::newRow("root mean squared before norm") << int(NormalizedSquared) << int(NeuralParametersNorm)
                                                       << true << int(RootMeanSquared) << QStringList{lmRootMeanSquared};
        QTest::newRow("sum squared with norm") << int(NormalizedSquared) << int(NeuralParametersNorm)
                                               << true << int(SumSquared) << QStringList{lmNorm};
        QTest::newRow("no regularization with Minkowski") << int(Minkowski) << int(NeuralParametersNorm)
                                                          << false << int(NoRegularization) << QStringList{lmMinkowski};
        QTest::newRow("Minkowski before norm") << int(SumSquared) << int(NeuralParametersNorm)
                                               << true << int(Minkowski) << QStringList{lmMinkowski};
        QTest::newRow("compatible terms") << int(NormalizedSquared) << int(NoRegularization)
                                          << true << int(MeanSquared) << QStringList();
        QTest::newRow("norm chosen") << int(SumSquared) << int(NoRegularization)
                                     << false << int(NeuralParametersNorm) << QStringList{lmNorm};
    }
    void warningsOnTermChange()
    {
        QFETCH(int, startObjective);
        QFETCH(int, startRegularization);
        QFETCH(bool, changeObjective);
        QFETCH(int, row);
        QFETCH(QStringList, lines);
        QListWidget* mainList = mainTrainingList();
        if (!mainList) QSKIP("the training strategy page is still a stub");

        // The starting terms are set before the algorithm is chosen. Row 4 of the main list must
        // be Levenberg-Marquardt, as the next comparison checks.
        objectiveList()->setCurrentRow(startObjective);
        regularizationList()->setCurrentRow(startRegularization);
        mainList->setCurrentRow(4);
        QCOMPARE(project->getTrainingStrategyWidget()->getMainPage(), QString("LEVENBERG_MARQUARDT_ALGORITHM"));
        // Lines written while the algorithm was chosen are counted here and excluded, so only the
        // click's own lines are compared.
        const int before = outputLines().size();

        clickRow(changeObjective ? objectiveList() : regularizationList(), row);

        QCOMPARE(outputLines().mid(before), lines);
        // The warning changes nothing on either page.
        QCOMPARE((changeObjective ? objectiveStack() : regularizationStack())->currentIndex(), row);
        QCOMPARE(project->getTrainingStrategyWidget()->getMainPage(), QString("LEVENBERG_MARQUARDT_ALGORITHM"));
    }

    // Error and warning lines lead back to this page.
    void linesBringThePageForward()
    {
        // A warning line comes from a real Minkowski click, when the main list exists, and an
        // error line from a check. Each non-empty output button is then clicked while the data set
        // tab is current, and each click must bring this page's tab forward.
        QTabWidget* tabs = mainWindow->getTabWidget();
        QListWidget* mainList = mainTrainingList();
        if (mainList) {
            objectiveList()->setCurrentRow(NormalizedSquared);
            regularizationList()->setCurrentRow(NoRegularization);
            mainList->setCurrentRow(4);
            clickRow(objectiveList(), Minkowski);
        }
        objectiveList()->setCurrentRow(NoObjective);
        regularizationList()->setCurrentRow(NoRegularization);
        // The check must throw, and its error line must still be in the output afterwards.
        QVERIFY_EXCEPTION_THROWN(page->checkObjectiveRegularization("Perform training"), std::logic_error);

        const QStringList texts = outputLines();
        QVERIFY(texts.contains("Perform training error: Neither objective nor regularization terms have been selected."));
        if (mainList) QVERIFY(texts.contains(lmMinkowski));
        for (QPushButton* line : mainWindow->getOutputWidget()->findChildren<QPushButton*>()) {
            // Buttons with no text are skipped.
            if (line->text().isEmpty()) continue;
            tabs->setCurrentWidget(project->getDataSetWidget());
            QTest::mouseClick(line, Qt::LeftButton);
            QCOMPARE(tabs->currentWidget(), static_cast<QWidget*>(page));
        }
    }

    // The other direction: the training strategy page warns in its own words
    // when the Levenberg-Marquardt algorithm is chosen, and this page stays silent.
    void warningsOnAlgorithmChange_data()
    {
        // Each row gives the terms chosen before the algorithm, the lines expected when
        // Levenberg-Marquardt is chosen, and the main page afterwards.
        QTest::addColumn<int>("objective");
        QTest::addColumn<int>("regularization");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("mainPage");
        // Only with root mean squared does the main page end as QUASI_NEWTON_METHOD; in the other
        // rows it stays on Levenberg-Marquardt, with a warning or silently.
        QTest::newRow("root mean squared") << int(RootMeanSquared) << int(NoRegularization)
            << QStringList{"Perform training error: Levenberg-Marquardt algorithm cannot work with root-mean squared error objective."}
            << "QUASI_NEWTON_METHOD";
        QTest::newRow("Minkowski") << int(Minkowski) << int(NeuralParametersNorm)
            << QStringList{"Perform training error: Levenberg-Marquardt algorithm cannot work with Minkowski error objective."}
            << "LEVENBERG_MARQUARDT_ALGORITHM";
        QTest::newRow("norm") << int(SumSquared) << int(NeuralParametersNorm)
            << QStringList{"Perform training error: Levenberg-Marquardt algorithm cannot work with neural parameters norm regularization."}
            << "LEVENBERG_MARQUARDT_ALGORITHM";
        QTest::newRow("compatible") << int(NormalizedSquared) << int(NoRegularization) << QStringList()
            << "LEVENBERG_MARQUARDT_ALGORITHM";
    }
    void warningsOnAlgorithmChange()
    {
        QFETCH(int, objective);
        QFETCH(int, regularization);
        QFETCH(QStringList, lines);
        QFETCH(QString, mainPage);
        QListWidget* mainList = mainTrainingList();
        if (!mainList) QSKIP("the training strategy page is still a stub");

        // Choosing terms with no clashing algorithm must write nothing, so every line compared
        // below comes from the algorithm change.
        objectiveList()->setCurrentRow(objective);
        regularizationList()->setCurrentRow(regularization);
        QVERIFY(outputLines().isEmpty());

        mainList->setCurrentRow(4);

        // The lines use the training strategy page's wording, not this page's constants.
        QCOMPARE(outputLines(), lines);
        QCOMPARE(project->getTrainingStrategyWidget()->getMainPage(), mainPage);
    }

    // The task check turns the first clash into an error that stops the run.
    void levenbergMarquardtError_data()
    {
        // With two clashes only the objective's message is thrown; the norm alone throws the norm
        // message, and compatible terms throw nothing.
        QTest::addColumn<int>("objective");
        QTest::addColumn<int>("regularization");
        QTest::addColumn<QString>("error");
        QTest::newRow("root mean squared and norm") << int(RootMeanSquared) << int(NeuralParametersNorm) << lmRootMeanSquared;
        QTest::newRow("Minkowski and norm") << int(Minkowski) << int(NeuralParametersNorm) << lmMinkowski;
        QTest::newRow("norm only") << int(MeanSquared) << int(NeuralParametersNorm) << lmNorm;
        QTest::newRow("compatible") << int(NormalizedSquared) << int(NoRegularization) << "";
    }
    void levenbergMarquardtError()
    {
        QFETCH(int, objective);
        QFETCH(int, regularization);
        QFETCH(QString, error);
        QListWidget* mainList = mainTrainingList();
        if (!mainList) QSKIP("the training strategy page is still a stub");

        // Choose the terms first: the training strategy page moves away from
        // the algorithm when it meets the root mean squared error.
        objectiveList()->setCurrentRow(NormalizedSquared);
        regularizationList()->setCurrentRow(NoRegularization);
        mainList->setCurrentRow(4);
        // Switching to the clashing terms may itself write warnings; the count taken next excludes
        // them, so only the check's own line is compared.
        objectiveList()->setCurrentRow(objective);
        regularizationList()->setCurrentRow(regularization);
        const int before = outputLines().size();

        QString thrown;
        try {
            page->checkRootMinkowskiNeuralPagesError();
        } catch (const std::logic_error& exception) {
            thrown = QString::fromUtf8(exception.what());
        }
        QCOMPARE(thrown, error);
        QCOMPARE(outputLines().mid(before), error.isEmpty() ? QStringList() : QStringList{error});
    }
};

// QTEST_MAIN supplies a main() that creates the application object the widgets need. The moc
// include is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestPerformanceFunctional)
#include "test_performancefunctional.moc"
