/*
 * Tests the directional input dialog: its fixed window and table headers, and the reference point
 * table built from input names with the direction row grey and read-only. They also check that
 * changing the direction moves the grey row and clears all values, and that value and
 * points-number checks refuse text that is no number, has a comma or is out of range. The table is
 * found by object name, and each cell is a QLineEdit cell widget. arrange must set the names
 * before arrangeReferencePointTable builds the rows, and the dialog is shown so that key clicks
 * reach its widgets.
 */
#include "DirectionalInputDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

namespace {

// Must equal the dialog's style sheet for the direction row exactly, since it is compared as a
// string.
const QString greyRow = "background-color: rgb(205, 205, 205);";

QTableWidget* table(DirectionalInputDialog& dialog)
{
    return dialog.findChild<QTableWidget*>("referencePointTableWidget");
}

QLineEdit* cell(DirectionalInputDialog& dialog, int row, int column)
{
    // Returns null when the cell holds no QLineEdit, so tests fail on dereference if the table
    // layout changes.
    return qobject_cast<QLineEdit*>(table(dialog)->cellWidget(row, column));
}

// Focuses the edit and then sends real key clicks, so the edit's own input handling applies.
void type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

void arrange(DirectionalInputDialog& dialog, const QStringList& names)
{
    // The names must be set before the table is arranged, because the rows are built from them.
    dialog.setInputsNames(names);
    dialog.arrangeReferencePointTable();
    dialog.show();
}

} // namespace

class TestDirectionalInputDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Registers the resources compiled under the name editor before any dialog is built.
        Q_INIT_RESOURCE(editor);
    }

    void window()
    {
        DirectionalInputDialog dialog;
        QCOMPARE(dialog.objectName(), QString("DirectionalInputDialog"));
        QCOMPARE(dialog.windowTitle(), QString("Directional input"));
        // Equal minimum and maximum sizes fix the window at 550 by 300.
        QCOMPARE(dialog.minimumSize(), QSize(550, 300));
        QCOMPARE(dialog.maximumSize(), QSize(550, 300));
        QVERIFY(dialog.findChild<QDialogButtonBox*>("buttonBox"));
        QCOMPARE(table(dialog)->horizontalHeaderItem(0)->text(), QString("Input name"));
        QCOMPARE(table(dialog)->horizontalHeaderItem(1)->text(), QString("Value"));
        // The direction combo stays empty until the table is arranged from the names.
        QCOMPARE(dialog.findChild<QComboBox*>("directionComboBox")->count(), 0);
        auto* points = dialog.findChild<QSpinBox*>("pointsNumberSpinBox");
        QCOMPARE(points->minimum(), 2);
        QCOMPARE(points->maximum(), 1000);
        // The default is 51 points, returned as a double.
        QCOMPARE(dialog.getPointsNumber(), 51.0);
    }

    void firstInputIsTheDirection()
    {
        DirectionalInputDialog dialog;
        arrange(dialog, {"a", "b", "c"});
        QCOMPARE(dialog.getDirection(), QString("a"));
        QCOMPARE(dialog.getDirectionIndex(), 0);
        QCOMPARE(table(dialog)->rowCount(), 3);
        // 84 for three rows here and 24 for none in noInputs are the expected heights.
        QCOMPARE(table(dialog)->maximumHeight(), 84);
        QCOMPARE(table(dialog)->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
        QCOMPARE(dialog.getReferencePointNames(), QStringList({"a", "b", "c"}));
        // Row 0 is the direction: both cells are grey and its value cannot be edited.
        QCOMPARE(cell(dialog, 0, 0)->styleSheet(), greyRow);
        QCOMPARE(cell(dialog, 0, 1)->styleSheet(), greyRow);
        QVERIFY(cell(dialog, 0, 1)->isReadOnly());
        for (int row = 1; row < 3; ++row) {
            // Name cells are read-only in every row; only value cells off the direction row can be
            // edited.
            QVERIFY(cell(dialog, row, 0)->isReadOnly());
            QVERIFY(!cell(dialog, row, 1)->isReadOnly());
            QVERIFY(cell(dialog, row, 1)->styleSheet().isEmpty());
        }
    }

    void changingTheDirectionMovesTheGreyRowAndClearsValues()
    {
        DirectionalInputDialog dialog;
        arrange(dialog, {"a", "b", "c"});
        type(cell(dialog, 1, 1), "4");
        type(cell(dialog, 2, 1), "5");

        auto* combo = dialog.findChild<QComboBox*>("directionComboBox");
        combo->setFocus();
        // Key Down moves the combo from a to b, so the direction becomes row 1.
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(dialog.getDirectionIndex(), 1);

        QCOMPARE(cell(dialog, 1, 1)->styleSheet(), greyRow);
        QVERIFY(cell(dialog, 1, 1)->isReadOnly());
        QVERIFY(!cell(dialog, 0, 1)->isReadOnly());
        QVERIFY(cell(dialog, 0, 1)->styleSheet().isEmpty());
        // A change of direction clears every value, including those typed before.
        for (int row = 0; row < 3; ++row) QVERIFY(cell(dialog, row, 1)->text().isEmpty());

        type(cell(dialog, 0, 1), "1.5");
        // Only one of the two values off the direction row is filled, so the check fails.
        QVERIFY(!dialog.checkReferencePointValues());
        type(cell(dialog, 2, 1), "-");
        // The check only asks whether a cell is filled: "-" passes here even though it is no
        // number.
        QVERIFY(dialog.checkReferencePointValues());
        // "-" is read as 0, and the direction row b gives 0 too, which is why
        // getReferencePointRefusal is needed.
        QCOMPARE(dialog.getReferencePoint(), QVector<double>({1.5, 0, 0}));
        // Filled, but no number yet: refused rather than sent as 0.
        QCOMPARE(dialog.getReferencePointRefusal("Directional input dialog"),
                 QString("Directional input dialog error: c holds \"-\". Please, type a number."));
        type(cell(dialog, 2, 1), "3");
        // The "3" typed after "-" makes the cell "-3".
        QCOMPARE(dialog.getReferencePoint(), QVector<double>({1.5, 0, -3}));
    }

    void directionValueIsNeverRead()
    {
        DirectionalInputDialog dialog;
        arrange(dialog, {"a", "b"});
        // With inputs a and b, a is the direction and b is still empty, so the check fails.
        QVERIFY(!dialog.checkReferencePointValues());
        type(cell(dialog, 1, 1), "7");
        QVERIFY(dialog.checkReferencePointValues());
        // The direction entry is always 0 in the point.
        QCOMPARE(dialog.getReferencePoint(), QVector<double>({0, 7}));
    }

    // A comma or an overflow stays in the cell and fails the number check,
    // except in the direction row, whose value is never read.
    void commaIsKeptAndRefused()
    {
        // German uses a comma as decimal separator, yet the dialog still refuses it. The default
        // locale is global, so it is restored at the end.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        DirectionalInputDialog dialog;
        arrange(dialog, {"a", "b"});
        type(cell(dialog, 1, 1), "0,5");
        QCOMPARE(cell(dialog, 1, 1)->text(), QString("0,5"));
        // The cell is filled, so the filled-only check passes; the refusal does the number check.
        QVERIFY(dialog.checkReferencePointValues());
        QCOMPARE(dialog.getReferencePointRefusal("Directional input dialog"),
                 QString("Directional input dialog error: b holds \"0,5\". Please, use a point as decimal separator."));
        cell(dialog, 1, 1)->clear();
        // 1e999 overflows a double, so it is refused as not finite.
        type(cell(dialog, 1, 1), "1e999");
        QCOMPARE(dialog.getReferencePointRefusal("Directional input dialog"),
                 QString("Directional input dialog error: b holds \"1e999\". Please, type a finite number."));
        cell(dialog, 1, 1)->clear();
        type(cell(dialog, 1, 1), "0.5");
        QCOMPARE(dialog.getReferencePointRefusal("Directional input dialog"), QString());
        QCOMPARE(dialog.getReferencePoint(), QVector<double>({0, 0.5}));
        QLocale::setDefault(QLocale::c());
    }

    void singleInput()
    {
        DirectionalInputDialog dialog;
        arrange(dialog, {"x"});
        // A single input is the direction itself, so nothing needs filling and the point is {0}.
        QVERIFY(dialog.checkReferencePointValues());
        QCOMPARE(dialog.getReferencePoint(), QVector<double>{0});
    }

    void noInputs()
    {
        DirectionalInputDialog dialog;
        arrange(dialog, {});
        // With no inputs there is no direction, shown as index -1.
        QCOMPARE(dialog.getDirectionIndex(), -1);
        QCOMPARE(table(dialog)->rowCount(), 0);
        QCOMPARE(table(dialog)->maximumHeight(), 24);
        QVERIFY(dialog.checkReferencePointValues());
        QVERIFY(dialog.getReferencePoint().isEmpty());
    }

    // A number outside 2 to 1000 is never taken: one above cannot be typed,
    // one below stays in view and OK refuses it naming the range.
    void pointsNumberStaysInRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("refusal");
        const QString below =
            "Directional input dialog error: Number of points holds \"%1\", which is outside the range 2 to 1000.";
        QTest::newRow("lowest") << "2" << "2" << 2.0 << QString();
        QTest::newRow("highest") << "1000" << "1000" << 1000.0 << QString();
        // Typing 1001 leaves "100", because the box rejects the last digit that would exceed 1000,
        // and 100 is taken.
        QTest::newRow("above") << "1001" << "100" << 100.0 << QString();
        // A value below 2 stays visible, getPointsNumber keeps the default 51, and OK emits a
        // refusal and keeps the dialog open.
        QTest::newRow("below") << "1" << "1" << 51.0 << below.arg("1");
        QTest::newRow("zero") << "0" << "0" << 51.0 << below.arg("0");
    }
    void pointsNumberStaysInRange()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, points);
        QFETCH(QString, refusal);
        DirectionalInputDialog dialog;
        arrange(dialog, {"a"});
        dialog.show();
        QStringList refusals;
        // Collects each refused line the dialog emits, so the test can check that exactly one or
        // none appears.
        connect(&dialog, &DirectionalInputDialog::refused, this, [&refusals](const QString& line) { refusals << line; });
        auto* spinBox = dialog.findChild<QSpinBox*>("pointsNumberSpinBox");
        spinBox->setFocus();
        spinBox->selectAll();
        QTest::keyClicks(spinBox, typed);
        // Enter in the box also presses OK, the dialog's default button.
        QTest::keyClick(spinBox, Qt::Key_Enter);
        QCOMPARE(spinBox->text(), shown);
        QCOMPARE(dialog.getPointsNumber(), points);
        QCOMPARE(refusals, refusal.isEmpty() ? QStringList() : QStringList{refusal});
        // An accepted value closes the dialog; a refused one leaves it visible with result
        // Rejected.
        QCOMPARE(dialog.result(), refusal.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(dialog.isVisible(), !refusal.isEmpty());
    }

    // The points number reads digits only: "2,5" or "2.5" stays in view and is
    // refused, as an emptied box is, rather than read as 25 or as the value before.
    void pointsNumberRefusesWhatIsNoWholeNumber_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        const QString line = "Directional input dialog error: Number of points holds \"%1\". Please, type a whole number.";
        QTest::newRow("comma") << "C" << "2,5" << line.arg("2,5");
        QTest::newRow("point, German") << "de_DE" << "2.5" << line.arg("2.5");
        QTest::newRow("emptied") << "C" << "" << line.arg("");
        QTest::newRow("whole number") << "de_DE" << "25" << QString();
    }
    void pointsNumberRefusesWhatIsNoWholeNumber()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        // Set before the dialog is built, so its widgets take this locale.
        QLocale::setDefault(QLocale(locale));
        DirectionalInputDialog dialog;
        arrange(dialog, {"x", "y"});
        auto* points = dialog.findChild<QSpinBox*>("pointsNumberSpinBox");
        points->setFocus();
        points->selectAll();
        // Backspace removes the selected text, so the box starts empty even when nothing is typed.
        QTest::keyClick(points, Qt::Key_Backspace);
        QTest::keyClicks(points, typed);
        // Restored before the comparisons, because a failing QCOMPARE returns at once and later
        // tests depend on the C locale.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(points->text(), typed);
        QCOMPARE(dialog.getPointsNumberRefusal("Directional input dialog"), refusal);
        // Digits only are read alike in any locale: "25" under German gives 25.
        if (refusal.isEmpty()) QCOMPARE(dialog.getPointsNumber(), typed.toDouble());
    }
};

QTEST_MAIN(TestDirectionalInputDialog)
#include "test_directionalinputdialog.moc"
