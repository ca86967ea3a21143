/*
 * Tests the inputs dialog, which shows one row per input name, with a read-only name cell and an
 * editable value cell. The tests check its fixed layout and how typed text becomes values and
 * refusals. setInputsNames builds the table, and QTest sends keys into the value line edits.
 * checkInputsValues reports whether any cell is empty, getInputsValues returns doubles with 0 for
 * unusable cells, and getInputsRefusal returns the message that OK emits through refused while
 * keeping the dialog open. Some tests switch the default locale, so cleanup restores it after each
 * one.
 */
#include "InputsDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include "EditorTestSupport.h"

namespace {

// Returns the line edit placed in a table cell; qobject_cast yields nullptr when the cell holds no
// widget or one of another type.
QLineEdit* cell(InputsDialog& dialog, int row, int column)
{
    return qobject_cast<QLineEdit*>(dialog.getInputsTableWidget()->cellWidget(row, column));
}

void type(QLineEdit* edit, const QString& text)
{
    // Focus is given first so the cell is the focused widget while the keys arrive, as it would be
    // for a user typing.
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

} // namespace

class TestInputsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initEditorResources(); }

    void cleanup()
    {
        // Restores the C locale after every test, because the locale tests set German as the
        // default and dialogs built later would otherwise inherit it.
        QLocale::setDefault(QLocale::c());
    }

    void window()
    {
        InputsDialog dialog;
        QCOMPARE(dialog.objectName(), QString("InputsDialog"));
        QCOMPARE(dialog.windowTitle(), QString("Inputs"));
        // Minimum and maximum are equal, so the dialog cannot be resized.
        QCOMPARE(dialog.minimumSize(), QSize(550, 300));
        QCOMPARE(dialog.maximumSize(), QSize(550, 300));
        QVERIFY(dialog.findChild<QDialogButtonBox*>("inputsButtonBox"));
        QTableWidget* table = dialog.findChild<QTableWidget*>("inputsTableWidget");
        QVERIFY(table);
        QCOMPARE(table->columnCount(), 2);
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QString("Name"));
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QString("Value"));
        // Before any names are set the table has its two headed columns and no rows.
        QCOMPARE(table->rowCount(), 0);
    }

    void tableFollowsTheNames()
    {
        InputsDialog dialog;
        dialog.setInputsNames({"sepal length", "sepal width", "petal length"});
        QTableWidget* table = dialog.getInputsTableWidget();
        QCOMPARE(table->rowCount(), 3);
        // The table height is pinned: height, minimum and maximum all give the same value for
        // three rows.
        QCOMPARE(table->height(), 84);
        QCOMPARE(table->minimumHeight(), 84);
        QCOMPARE(table->maximumHeight(), 84);
        // The name column stretches with the table, and the value column stays user-resizable.
        QCOMPARE(table->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
        QCOMPARE(table->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
        QCOMPARE(cell(dialog, 0, 0)->text(), QString("sepal length"));
        QCOMPARE(cell(dialog, 2, 0)->text(), QString("petal length"));
        for (int row = 0; row < 3; ++row) {
            QVERIFY(cell(dialog, row, 0)->isReadOnly());
            QVERIFY(!cell(dialog, row, 1)->isReadOnly());
            QVERIFY(cell(dialog, row, 1)->text().isEmpty());
            QCOMPARE(cell(dialog, row, 1)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        }
        // Three empty value cells make the check fail.
        QVERIFY(!dialog.checkInputsValues());
    }

    void noNames()
    {
        InputsDialog dialog;
        // With no names there is nothing left unfilled, so the check passes and the value list is
        // empty.
        dialog.setInputsNames({});
        QCOMPARE(dialog.getInputsTableWidget()->rowCount(), 0);
        QCOMPARE(dialog.getInputsTableWidget()->maximumHeight(), 24);
        QVERIFY(dialog.checkInputsValues());
        QVERIFY(dialog.getInputsValues().isEmpty());
    }

    void typedValues_data()
    {
        QTest::addColumn<QStringList>("typed");
        // filled is the expected checkInputsValues result: true whenever no cell is empty, even if
        // a cell holds no number.
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<QString>("refusal");   // what stops the values being sent
        const QString noNumber = "\". Please, type a number.";
        // Example: "0.5", "2" and "-1.25" give the values {0.5, 2, -1.25} and an empty refusal, so
        // OK closes.
        QTest::newRow("plain") << QStringList{"0.5", "2", "-1.25"} << true << QVector<double>{0.5, 2, -1.25} << "";
        QTest::newRow("exponent") << QStringList{"2.5e-3", "1", "1"} << true << QVector<double>{0.0025, 1, 1} << "";
        // An empty cell reads as 0 in values, and the refusal names the input of that row.
        QTest::newRow("last empty") << QStringList{"1", "2", ""} << false << QVector<double>{1, 2, 0}
                                    << "Inputs dialog error: Empty cell of z. Please, revise table values.";
        QTest::newRow("first empty") << QStringList{"", "2", "3"} << false << QVector<double>{0, 2, 3}
                                     << "Inputs dialog error: Empty cell of x. Please, revise table values.";
        // Filled, but no number yet: refused rather than sent as 0.
        QTest::newRow("lone minus") << QStringList{"-", "2", "3"} << true << QVector<double>{0, 2, 3}
                                    << "Inputs dialog error: x holds \"-" + noNumber;
        QTest::newRow("exponent without digits") << QStringList{"1", "2e", "3"} << true << QVector<double>{1, 0, 3}
                                                 << "Inputs dialog error: y holds \"2e" + noNumber;
        // 1e-400 lies below the smallest positive double, so it is refused instead of silently
        // becoming 0.
        QTest::newRow("underflow") << QStringList{"1", "2", "1e-400"} << true << QVector<double>{1, 2, 0}
                                   << "Inputs dialog error: z holds \"1e-400\", which is out of range: too close to 0 "
                                      "for a real number. Please, type 0 or a number further from 0.";
        // Letters never enter the cell, so "abc" leaves it empty and the refusal is the empty-cell
        // one.
        QTest::newRow("letters kept out") << QStringList{"abc", "2", "3"} << false << QVector<double>{0, 2, 3}
                                          << "Inputs dialog error: Empty cell of x. Please, revise table values.";
    }
    void typedValues()
    {
        QFETCH(QStringList, typed);
        QFETCH(bool, filled);
        QFETCH(QVector<double>, values);
        QFETCH(QString, refusal);
        InputsDialog dialog;
        dialog.setInputsNames({"x", "y", "z"});
        dialog.show();
        // An empty string sends no keys, which leaves that cell empty.
        for (int row = 0; row < typed.size(); ++row) type(cell(dialog, row, 1), typed.at(row));
        QCOMPARE(dialog.checkInputsValues(), filled);
        QCOMPARE(dialog.getInputsValues(), values);
        QCOMPARE(dialog.getInputsRefusal("Inputs dialog"), refusal);

        // OK with a refused value keeps the dialog and what was typed, and says why.
        QStringList refusals;
        // The lambda captures refusals by reference; both live in this test's scope, so the list
        // outlives every emission.
        connect(&dialog, &InputsDialog::refused, [&](const QString& line) { refusals << line; });
        auto* box = dialog.findChild<QDialogButtonBox*>();
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
        // The dialog stays visible exactly when a refusal is expected; with none, OK closes it.
        QCOMPARE(dialog.isVisible(), !refusal.isEmpty());
        QCOMPARE(refusals, refusal.isEmpty() ? QStringList() : QStringList{refusal});
        // A refused OK changes nothing that was typed, so the values read the same as before the
        // click.
        if (!refusal.isEmpty()) QCOMPARE(dialog.getInputsValues(), values);
    }

    void valuesUseAPointInEveryLocale()
    {
        // German uses a decimal comma, yet the dialog still reads a point.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        InputsDialog dialog;
        dialog.setInputsNames({"x"});
        dialog.show();
        type(cell(dialog, 0, 1), "1.5");
        QCOMPARE(cell(dialog, 0, 1)->text(), QString("1.5"));
        QCOMPARE(dialog.getInputsValues(), QVector<double>{1.5});

        QCOMPARE(dialog.getInputsRefusal("Inputs dialog"), QString());

        // A decimal comma is neither dropped (which would give 15) nor read as
        // 0 unseen, and an overflow is not read as inf: each stays in the cell,
        // which the number check refuses by the input's name.
        const QStringList refused{"1,5", "1e999", "-1e999"};
        for (const QString& text : refused) {
            // Setting the names again rebuilds the table, so each pass starts from a fresh empty
            // cell.
            dialog.setInputsNames({"y"});
            type(cell(dialog, 0, 1), text);
            QCOMPARE(cell(dialog, 0, 1)->text(), text);
            QVERIFY(!cell(dialog, 0, 1)->hasAcceptableInput());
            // The cell is not empty, so the check passes; the refusal instead comes from the
            // number check and names y.
            QVERIFY(dialog.checkInputsValues());
            QVERIFY(dialog.getInputsRefusal("Inputs dialog").startsWith("Inputs dialog error: y holds \"" + text + "\"."));
        }
    }

    // A value taken from a cell shows as the task document holds it, once the
    // cell is left; the same number in other digits stays as typed.
    void aValueShowsAsItIsSent()
    {
        InputsDialog dialog;
        dialog.setInputsNames({"x", "y", "z"});
        dialog.show();
        // Focus moves, and with it an edit ends, only in the active window.
        QApplication::setActiveWindow(&dialog);
        // The wait is bounded by Waits::hangBound; without an active window, typing into the next
        // cell would not end the edit of the previous one.
        QVERIFY(QTest::qWaitForWindowActive(&dialog, Waits::hangBound));
        type(cell(dialog, 0, 1), "2147483647");
        type(cell(dialog, 1, 1), "1.50");
        type(cell(dialog, 2, 1), "3");
        // 2147483647 is redrawn with six significant digits as 2.14748e+09, and that is the value
        // sent, not 2147483647.
        QCOMPARE(cell(dialog, 0, 1)->text(), QString("2.14748e+09"));
        // 1.50 reads as 1.5 yet keeps its typed digits.
        QCOMPARE(cell(dialog, 1, 1)->text(), QString("1.50"));
        QCOMPARE(dialog.getInputsValues(), QVector<double>({2.14748e9, 1.5, 3}));
    }

    void namesCannotBeEdited()
    {
        InputsDialog dialog;
        dialog.setInputsNames({"x"});
        dialog.show();
        // Keys sent to the read-only name cell leave its text unchanged.
        type(cell(dialog, 0, 0), "zz");
        QCOMPARE(cell(dialog, 0, 0)->text(), QString("x"));
    }
};

// QTEST_MAIN supplies main, which runs every private slot; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestInputsDialog)
#include "test_inputsdialog.moc"
