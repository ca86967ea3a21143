/*
 * Tests the instances splitting dialog, which has a Sequential or Random combo box and three ratio
 * spin boxes for training, generalization and testing. The tests check the defaults, and accept
 * and cancel through exec, with the button clicks queued by a zero-delay timer. checkRatios fails
 * only when all three ratios are zero, and ratios are returned unnormalised. Other tests check
 * steps of one hundredth and a decimal point in any locale. Text with a comma or no number stays
 * in the box, is refused by the ratio's name through refused and getRefusal, and keeps the dialog
 * open until a number is typed.
 */
#include "InstancesSplittingDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "EditorTestSupport.h"

class TestInstancesSplittingDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initEditorResources(); }

    void cleanup()
    {
        // Resets the default locale after each test, since several tests set German and later
        // dialogs would inherit it.
        QLocale::setDefault(QLocale::c());
    }

    void opensWithDefaults()
    {
        InstancesSplittingDialog dialog;
        QCOMPARE(dialog.objectName(), QString("InstancesSplittingDialog"));
        QCOMPARE(dialog.windowTitle(), QString("Instances splitting"));
        QCOMPARE(dialog.minimumSize(), QSize(550, 300));
        QCOMPARE(dialog.maximumSize(), QSize(550, 300));
        QVERIFY(!dialog.windowIcon().isNull());

        auto* combo = dialog.findChild<QComboBox*>("instancesSplittingComboBox");
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QString("Sequential"));
        QCOMPARE(combo->itemText(1), QString("Random"));
        QCOMPARE(combo->currentText(), QString("Random"));
        QCOMPARE(combo->minimumSize(), QSize(200, 20));
        QCOMPARE(combo->maximumSize(), QSize(200, 20));

        QCOMPARE(dialog.findChild<QLabel*>("testingLabel")->text(), QString("Testing instaces ratio:"));
        QCOMPARE(dialog.findChild<QLabel*>("generalizationLabel")->text(),
                 QString("Generalization instances ratio:"));

        // Names and expected texts are paired by index; each box takes 0 to 100 in steps of 0.01
        // with two decimals.
        const QStringList names = {"trainingDoubleSpinBox", "generalizationDoubleSpinBox", "testingDoubleSpinBox"};
        const QStringList texts = {"0.60", "0.20", "0.20"};
        for (int i = 0; i < names.size(); ++i) {
            auto* spinBox = dialog.findChild<QDoubleSpinBox*>(names.at(i));
            QVERIFY2(spinBox, qPrintable(names.at(i)));
            QCOMPARE(spinBox->minimum(), 0.0);
            QCOMPARE(spinBox->maximum(), 100.0);
            QCOMPARE(spinBox->decimals(), 2);
            QCOMPARE(spinBox->singleStep(), 0.01);
            QCOMPARE(spinBox->text(), texts.at(i));
        }
    }

    void okAtOnceGivesTheDefaults()
    {
        InstancesSplittingDialog dialog;
        // exec blocks in its own event loop, so the click is queued to run inside that loop; with
        // &dialog as context, the timer is dropped if the dialog goes first.
        QTimer::singleShot(0, &dialog, [&dialog] {
            auto* box = dialog.findChild<QDialogButtonBox*>("instancesSplittingButtonBox");
            QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.getInstancesSplittingCombo(), QString("Random"));
        // The values OK sends equal the displayed defaults: 0.60, 0.20 and 0.20 with Random.
        QCOMPARE(dialog.getTrainingInstancesRatio(), 0.6);
        QCOMPARE(dialog.getGeneralizationInstancesRatio(), 0.2);
        QCOMPARE(dialog.getTestingInstancesRatio(), 0.2);
    }

    void cancelRejects()
    {
        InstancesSplittingDialog dialog;
        QTimer::singleShot(0, &dialog, [&dialog] {
            // A changed ratio does not stop Cancel from rejecting.
            dialog.findChild<QDoubleSpinBox*>("trainingDoubleSpinBox")->setValue(0.9);
            auto* box = dialog.findChild<QDialogButtonBox*>("instancesSplittingButtonBox");
            QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }

    void checkRatios_data()
    {
        QTest::addColumn<double>("training");
        QTest::addColumn<double>("generalization");
        QTest::addColumn<double>("testing");
        QTest::addColumn<bool>("valid");
        // Only the all-zero row is invalid; a lone 0.01 passes.
        QTest::newRow("all zero") << 0.0 << 0.0 << 0.0 << false;
        QTest::newRow("only testing") << 0.0 << 0.0 << 0.01 << true;
        QTest::newRow("only generalization") << 0.0 << 0.3 << 0.0 << true;
        // 100 in one box, and a sum of 1.5 below, are both still valid.
        QTest::newRow("only training") << 100.0 << 0.0 << 0.0 << true;
        QTest::newRow("sum above one") << 0.5 << 0.5 << 0.5 << true;
    }
    void checkRatios()
    {
        QFETCH(double, training);
        QFETCH(double, generalization);
        QFETCH(double, testing);
        QFETCH(bool, valid);
        InstancesSplittingDialog dialog;
        dialog.findChild<QDoubleSpinBox*>("trainingDoubleSpinBox")->setValue(training);
        dialog.findChild<QDoubleSpinBox*>("generalizationDoubleSpinBox")->setValue(generalization);
        dialog.findChild<QDoubleSpinBox*>("testingDoubleSpinBox")->setValue(testing);
        QCOMPARE(dialog.checkRatios(), valid);
        // Ratios are taken as they are, never normalised.
        QCOMPARE(dialog.getTrainingInstancesRatio(), training);
        // The getters return exactly the values set, such as 0.5 each in the sum-above-one row.
        QCOMPARE(dialog.getGeneralizationInstancesRatio(), generalization);
        QCOMPARE(dialog.getTestingInstancesRatio(), testing);
    }

    void keysChangeRatiosByOneHundredth()
    {
        InstancesSplittingDialog dialog;
        dialog.show();
        auto* training = dialog.findChild<QDoubleSpinBox*>("trainingDoubleSpinBox");
        training->setFocus();
        // Up adds the single step: 0.60 becomes 0.61.
        QTest::keyClick(training, Qt::Key_Up);
        QCOMPARE(dialog.getTrainingInstancesRatio(), 0.61);

        // A third decimal cannot be typed.
        training->selectAll();
        // The third 5 is rejected as typed, leaving "0.55".
        QTest::keyClicks(training, "0.555");
        // interpretText commits the text to the value without leaving the box.
        training->interpretText();
        QCOMPARE(dialog.getTrainingInstancesRatio(), 0.55);
    }

    void ratiosUseAPointInEveryLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        InstancesSplittingDialog dialog;
        auto* testing = dialog.findChild<QDoubleSpinBox*>("testingDoubleSpinBox");
        // The default text uses a point even with German as the default locale.
        QCOMPARE(testing->text(), QString("0.20"));
        dialog.show();
        testing->setFocus();
        testing->selectAll();
        QTest::keyClicks(testing, "0.35");
        testing->interpretText();
        QCOMPARE(dialog.getTestingInstancesRatio(), 0.35);
    }

    // A typed comma stays in view through Enter, is never acceptable, and is
    // refused by the ratio's name: the dialog stays open with it.
    void commaStaysAndIsRefused()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        InstancesSplittingDialog dialog;
        QStringList refusals;
        connect(&dialog, &InstancesSplittingDialog::refused, [&](const QString& line) { refusals << line; });
        dialog.show();
        auto* generalization = dialog.findChild<QDoubleSpinBox*>("generalizationDoubleSpinBox");
        generalization->setFocus();
        generalization->selectAll();
        QTest::keyClicks(generalization, "0,5");
        // The comma text stays in the box although it is not acceptable input.
        QCOMPARE(generalization->text(), QString("0,5"));
        QVERIFY(!generalization->hasAcceptableInput());
        // Enter tries to accept; the refusal keeps the dialog open with the text unchanged.
        QTest::keyClick(generalization, Qt::Key_Enter);
        QVERIFY(dialog.isVisible());
        QCOMPARE(generalization->text(), QString("0,5"));
        const QString refusal = "Instances splitting dialog error: Generalization instances ratio holds \"0,5\". "
                                "Please, use a point as decimal separator.";
        QCOMPARE(dialog.getRatiosRefusal(), refusal);
        // Exactly one refusal is emitted, the same line the getter returns.
        QCOMPARE(refusals, QStringList{refusal});

        // Typed again with a point, the ratio reads as typed and OK closes.
        generalization->selectAll();
        QTest::keyClicks(generalization, "0.5");
        generalization->interpretText();
        QCOMPARE(dialog.getRatiosRefusal(), QString());
        QCOMPARE(dialog.getGeneralizationInstancesRatio(), 0.5);
        QTest::keyClick(generalization, Qt::Key_Enter);
        // With no refusal left, Enter accepts and the dialog hides with the Accepted result.
        QVERIFY(dialog.isHidden());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // A comma typed into any ratio is never read as a group separator ("0,7"
    // as 7), whichever way the box is left: the text stays, the value is the
    // "0" typed before the comma, and the refusal names the ratio and the text.
    void commaIsNeverAGroupSeparator_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("leaving");
        const QStringList leavings = {"Enter", "Return", "Tab", "OK clicked", "other box clicked", "hidden"};
        const QList<QPair<QString, QString>> boxes = {
            {"trainingDoubleSpinBox", "Training instances ratio"},
            {"generalizationDoubleSpinBox", "Generalization instances ratio"},
            {"testingDoubleSpinBox", "Testing instaces ratio"}};
        // Three boxes times six ways of leaving give eighteen rows, each named after its box and
        // its way of leaving.
        for (const auto& box : boxes) {
            for (const QString& leaving : leavings)
                QTest::addRow("%s, %s", qPrintable(box.first), qPrintable(leaving)) << box.first << box.second << leaving;
        }
    }
    void commaIsNeverAGroupSeparator()
    {
        QFETCH(QString, box);
        QFETCH(QString, name);
        QFETCH(QString, leaving);
        InstancesSplittingDialog dialog;
        QStringList refusals;
        connect(&dialog, &InstancesSplittingDialog::refused, [&](const QString& line) { refusals << line; });
        dialog.show();
        // Waits until the dialog is exposed, so the mouse clicks below reach visible widgets.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, Waits::hangBound));
        auto* ratio = dialog.findChild<QDoubleSpinBox*>(box);
        // Records every valueChanged emission, so the loop below can check that none carried 7 or
        // 0.7.
        QSignalSpy changes(ratio, qOverload<double>(&QDoubleSpinBox::valueChanged));
        ratio->setFocus();
        ratio->selectAll();
        // selectAll makes "0,7" replace the default text; only the "0" before the comma ever
        // counts as a number.
        QTest::keyClicks(ratio, "0,7");
        auto* buttons = dialog.findChild<QDialogButtonBox*>("instancesSplittingButtonBox");
        if (leaving == "Enter") {
            QTest::keyClick(ratio, Qt::Key_Enter);
        } else if (leaving == "Return") {
            QTest::keyClick(ratio, Qt::Key_Return);
        } else if (leaving == "Tab") {
            QTest::keyClick(ratio, Qt::Key_Tab);
            QVERIFY(!ratio->hasFocus());
        } else if (leaving == "OK clicked") {
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        } else if (leaving == "other box clicked") {
            auto* other = dialog.findChild<QComboBox*>("instancesSplittingComboBox");
            QTest::mouseClick(other, Qt::LeftButton);
            // Focus is set explicitly, so the check below does not depend on whether the click
            // alone moved it.
            other->setFocus();
            QVERIFY(!ratio->hasFocus());
        } else {
            // Hiding leaves the box with no key or button involved.
            dialog.hide();
        }
        QCOMPARE(ratio->text(), QString("0,7"));
        QCOMPARE(ratio->value(), 0.0);
        // Every recorded change carried 0.0, so the comma text was never read as 7 or 0.7 in any
        // way of leaving.
        for (const QList<QVariant>& change : changes) QCOMPARE(change.first().toDouble(), 0.0);
        const QString refusal = "Instances splitting dialog error: " + name
            + " holds \"0,7\". Please, use a point as decimal separator.";
        QCOMPARE(dialog.getRefusal(), refusal);
        // A hidden dialog can take no clicks, so its row ends after the refusal check.
        if (leaving == "hidden") return;
        QVERIFY(dialog.isVisible());
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        // A second OK is refused with the same line and keeps the comma text.
        QCOMPARE(refusals.last(), refusal);
        QCOMPARE(ratio->text(), QString("0,7"));

        // A step from the arrow starts from the value, never from the comma read away.
        ratio->setFocus();
        QTest::keyClick(ratio, Qt::Key_Up);
        // Up from the value 0 gives 0.01, below 0.1; a step from the text read as 0.7 or 7 would
        // be far above.
        QVERIFY2(ratio->value() < 0.1, qPrintable(ratio->text()));
        // After the step the text is redrawn from the value, so the comma is gone.
        QCOMPARE(ratio->text(), ratio->textFromValue(ratio->value()));
    }

    // A ratio emptied, or left with no number, is refused like a value of the
    // other dialogs: never sent as the value from before typing, and the
    // dialog stays open with what was typed.
    void ratioWithoutNumberIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        // clickOk chooses between clicking OK and pressing Enter in the box.
        QTest::addColumn<bool>("clickOk");
        QTest::newRow("emptied, Enter") << "" << false;
        QTest::newRow("emptied, OK clicked") << "" << true;
        QTest::newRow("lone point, Enter") << "." << false;
        QTest::newRow("lone minus, OK clicked") << "-" << true;
    }
    void ratioWithoutNumberIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, clickOk);
        InstancesSplittingDialog dialog;
        QStringList refusals;
        connect(&dialog, &InstancesSplittingDialog::refused, [&](const QString& line) { refusals << line; });
        dialog.show();
        auto* training = dialog.findChild<QDoubleSpinBox*>("trainingDoubleSpinBox");
        training->setFocus();
        training->selectAll();
        // Backspace clears the selected "0.60", so the empty row leaves the box empty before any
        // typing.
        QTest::keyClick(training, Qt::Key_Backspace);
        QTest::keyClicks(training, typed);
        auto* box = dialog.findChild<QDialogButtonBox*>();
        if (clickOk)
            QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
        else
            QTest::keyClick(training, Qt::Key_Enter);
        QVERIFY(dialog.isVisible());
        // The box keeps what was typed, including an empty text.
        QCOMPARE(training->text(), typed);
        const QString refusal =
            "Instances splitting dialog error: Training instances ratio holds \"" + typed + "\". Please, type a number.";
        QCOMPARE(dialog.getRefusal(), refusal);
        QCOMPARE(refusals, QStringList{refusal});

        // A step from the arrows puts a number back, which OK then sends.
        training->setFocus();
        // The step puts a number back in the box, so the refusal clears and OK then closes.
        QTest::keyClick(training, Qt::Key_Up);
        QCOMPARE(dialog.getRefusal(), QString());
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY(dialog.isHidden());
    }

    void allRatiosZeroIsRefusedInTheDialog()
    {
        InstancesSplittingDialog dialog;
        QStringList refusals;
        connect(&dialog, &InstancesSplittingDialog::refused, [&](const QString& line) { refusals << line; });
        dialog.show();
        for (const char* name : {"trainingDoubleSpinBox", "generalizationDoubleSpinBox", "testingDoubleSpinBox"})
            dialog.findChild<QDoubleSpinBox*>(name)->setValue(0);
        // Calling accept directly runs the same check as the OK button, without any click.
        dialog.accept();
        QVERIFY(dialog.isVisible());
        // The dialog stays open and emits exactly one refusal line.
        QCOMPARE(refusals, QStringList{"Instances splitting dialog error: all training, generalization and instances "
                                       "ratios are zero."});
    }

    void sequentialChosenByKeyboard()
    {
        InstancesSplittingDialog dialog;
        dialog.show();
        auto* combo = dialog.findChild<QComboBox*>("instancesSplittingComboBox");
        combo->setFocus();
        // The combo starts at Random, index 1; Up moves it to index 0, Sequential.
        QTest::keyClick(combo, Qt::Key_Up);
        QCOMPARE(dialog.getInstancesSplittingCombo(), QString("Sequential"));
    }
};

// QTEST_MAIN supplies main, which runs every private slot; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestInstancesSplittingDialog)
#include "test_instancessplittingdialog.moc"
