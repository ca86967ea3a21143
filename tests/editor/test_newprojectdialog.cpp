/*
 * Drives the new-project dialog through its widgets, which it finds by object name, and checks
 * what the getters report and whether the dialog accepts or rejects. HOME is pointed at a
 * temporary folder once, so every dialog's default location is that folder's Documents directory.
 * Message boxes and the folder chooser that the dialog opens modally are answered by a
 * ModalAnswers object. That object is set up before the click that opens them, and the tests then
 * wait until its queued answers are used and check the titles and texts it recorded.
 */
#include "NewProjectDialog.h"

#include "ModalAnswers.h"

#include <QtTest>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

class TestNewProjectDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir home;

    // These helpers look widgets up by object name, so they tie the tests to the names in the
    // dialog's form; a renamed widget makes them return null.
    static QLineEdit* nameField(NewProjectDialog& dialog) { return dialog.findChild<QLineEdit*>("nameLineEdit"); }
    static QLineEdit* locationField(NewProjectDialog& dialog)
    {
        return dialog.findChild<QLineEdit*>("locationLineEdit");
    }
    static QPushButton* okButton(NewProjectDialog& dialog)
    {
        return dialog.findChild<QDialogButtonBox*>("okCancelButtonBox")->button(QDialogButtonBox::Ok);
    }

private slots:
    void initTestCase()
    {
        // Registers the resources named editor before any dialog is built from them.
        Q_INIT_RESOURCE(editor);
        QVERIFY(home.isValid());
        // This is set before any dialog exists, so the default location checked below is
        // home.path() + "/Documents", and QDir::homePath() in the folder test resolves to the same
        // place.
        qputenv("HOME", home.path().toUtf8());
    }

    void opensWithDefaults()
    {
        NewProjectDialog dialog;
        dialog.show();
        // The dialog must be the active window for the focus check below to find the name field
        // focused.
        QVERIFY(QTest::qWaitForWindowActive(&dialog, Waits::hangBound));
        QCOMPARE(dialog.objectName(), QString("NewProjectDialog"));
        QCOMPARE(dialog.windowTitle(), QString("New project"));
        auto* list = dialog.findChild<QListWidget*>("learningTaskListWidget");
        // There are two tasks, with function regression first and selected, so getLearningTask()
        // defaults to "FunctionRegression" and the text box shows its description.
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentItem()->text(), QString("Function regression"));
        QVERIFY(list->currentItem()->isSelected());
        QVERIFY(dialog.findChild<QTextEdit*>("learningTaskTextEdit")->toPlainText().startsWith(
            "The task of function regression (or modelling)"));
        QVERIFY(dialog.findChild<QTextEdit*>("learningTaskTextEdit")->toPlainText().endsWith("should be. "));
        QCOMPARE(dialog.getName(), QString("NewProject"));
        QCOMPARE(dialog.getLocation(), home.path() + "/Documents");
        QVERIFY(!dialog.getCreateProjectDirectory());
        QCOMPARE(dialog.getLearningTask(), QString("FunctionRegression"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(nameField(dialog)));
        // The location field is read-only, so typed keys leave the default in place; only the
        // browse button changes it.
        QVERIFY(locationField(dialog)->isReadOnly());
        QTest::keyClicks(locationField(dialog), "typed");
        QCOMPARE(dialog.getLocation(), home.path() + "/Documents");
    }

    void patternRecognition()
    {
        NewProjectDialog dialog;
        auto* list = dialog.findChild<QListWidget*>("learningTaskListWidget");
        // Row 1 is pattern recognition, and changing the row switches both the task id and the
        // description text.
        list->setCurrentRow(1);
        QCOMPARE(dialog.getLearningTask(), QString("PatternRecognition"));
        QCOMPARE(dialog.findChild<QTextEdit*>("learningTaskTextEdit")->toPlainText(),
                 QString("The task of pattern recognition (or classification) can be stated as the process whereby "
                         "a received pattern, characterized by a distinct set of features, is assigned to one of a "
                         "prescribed number of classes."));
        dialog.findChild<QCheckBox*>("createDirectoryCheckBox")->setChecked(true);
        QVERIFY(dialog.getCreateProjectDirectory());
    }

    void nameRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("warning");
        const QString empty = "One or more fields are empty";
        const QString special =
            "Special characters like '$, %, &, /, blank space' are not allowed for the name of the project.";
        // Names made of letters, digits and underscores are accepted, even with a leading digit or
        // underscore; blanks, dots, hyphens, non-ASCII letters, slashes and a trailing line feed
        // are rejected. The "bad name and empty location" row shows that the empty-field check
        // comes first and gives only its own message.
        QTest::newRow("underscore digit") << "_1" << "/tmp" << "";
        QTest::newRow("digits") << "123" << "/tmp" << "";
        QTest::newRow("mixed") << "Model_2" << "/tmp" << "";
        QTest::newRow("empty name") << "" << "/tmp" << empty;
        QTest::newRow("empty location") << "Model" << "" << empty;
        QTest::newRow("bad name and empty location") << "a b" << "" << empty;
        QTest::newRow("blank") << "a b" << "/tmp" << special;
        QTest::newRow("dot") << "a.b" << "/tmp" << special;
        QTest::newRow("hyphen") << "a-b" << "/tmp" << special;
        QTest::newRow("non ascii") << "caf\u00e9" << "/tmp" << special;
        QTest::newRow("blanks only") << "   " << "/tmp" << special;
        QTest::newRow("slash") << "a/b" << "/tmp" << special;
        QTest::newRow("trailing line feed") << "name\n" << "/tmp" << special;
    }

    void nameRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, location);
        QFETCH(QString, warning);
        NewProjectDialog dialog;
        dialog.show();
        nameField(dialog)->setText(name);
        locationField(dialog)->setText(location);

        ModalAnswers answers;
        // An Ok answer is queued only when an alert is expected, and the check on
        // answers.unexpected then shows that no other box opened.
        if (!warning.isEmpty()) answers.button(QMessageBox::Ok);
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        WAIT_UNTIL(answers.pending() == 0, "the dialogs answered");
        QVERIFY(answers.unexpected.isEmpty());

        // On acceptance no alert text is recorded and the name comes back exactly as typed.
        if (warning.isEmpty()) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(answers.texts.isEmpty());
            QCOMPARE(dialog.getName(), name);
            return;
        }
        QCOMPARE(answers.titles, QStringList({"Alert Message"}));
        QCOMPARE(answers.texts, QStringList({warning}));
        // When an alert rejects the input, the dialog stays open with a Rejected result. A
        // special-character rejection clears the name, while an empty-field rejection keeps both
        // fields as typed.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        const bool special = warning.startsWith("Special");
        QCOMPARE(dialog.getName(), special ? QString() : name);
        QCOMPARE(dialog.getLocation(), location);
    }

    void browseCancelledEmptiesTheLocation()
    {
        NewProjectDialog dialog;
        dialog.show();
        ModalAnswers answers;
        // The first modal widget must be the folder chooser, which is cancelled here; the queued
        // Ok then answers the empty-field alert raised by the later OK click.
        answers.handle([](QWidget* widget) {
            auto* chooser = qobject_cast<QFileDialog*>(widget);
            QVERIFY(chooser);
            QCOMPARE(chooser->windowTitle(), QString("Project Directory Location"));
            chooser->reject();
        });
        answers.button(QMessageBox::Ok);
        QTest::mouseClick(dialog.findChild<QPushButton*>("browseButton"), Qt::LeftButton);
        // One pending answer means only the Ok for the alert remains. Cancelling the chooser
        // empties the location instead of keeping the default.
        WAIT_UNTIL(answers.pending() == 1, "the folder chooser answered");
        QVERIFY(dialog.getLocation().isEmpty());
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        WAIT_UNTIL(answers.pending() == 0, "the dialogs answered");
        QCOMPARE(answers.texts, QStringList({"One or more fields are empty"}));
    }

    void browseChoosesAFolder()
    {
        // The folder is created first so the chosen path exists, and the callback checks that the
        // chooser opens in the default Documents folder under the temporary HOME.
        QVERIFY(QDir(home.path()).mkpath("Documents/projects"));
        NewProjectDialog dialog;
        dialog.show();
        ModalAnswers answers;
        const QString chosen = home.path() + "/Documents/projects";
        answers.chooseFile(chosen, [](QFileDialog* chooser) {
            QCOMPARE(chooser->directory().absolutePath(), QDir::homePath() + "/Documents");
        });
        QTest::mouseClick(dialog.findChild<QPushButton*>("browseButton"), Qt::LeftButton);
        WAIT_UNTIL(answers.pending() == 0, "the dialogs answered");
        QCOMPARE(dialog.getLocation(), chosen);
    }

    void cancelRejects_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("cancel button") << 0;
        QTest::newRow("escape") << 1;
        QTest::newRow("close") << 2;
    }

    void cancelRejects()
    {
        QFETCH(int, way);
        NewProjectDialog dialog;
        ModalAnswers answers;
        // exec() blocks in its own event loop, so the cancel action is posted with a zero timer
        // and runs once that loop is running. Each of the three ways must reject without opening
        // any message box.
        QTimer::singleShot(0, &dialog, [&dialog, way]() {
            if (way == 0)
                QTest::mouseClick(dialog.findChild<QDialogButtonBox*>("okCancelButtonBox")
                                      ->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            else if (way == 1)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.close();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(answers.unexpected.isEmpty());
        QVERIFY(answers.texts.isEmpty());
    }
};

QTEST_MAIN(TestNewProjectDialog)
#include "test_newprojectdialog.moc"
