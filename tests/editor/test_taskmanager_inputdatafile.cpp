/*
 * Tests checkInputDataFile and the input data file a neural network task asks for. Each case
 * writes a file into a fresh project fixture, calls the task manager, and compares both the thrown
 * std::logic_error text and the lines the project logs, which begin with the "Setting input data
 * file" line. When a task needs the file, answerModal passes the dialog to chooseFile, which types
 * the path and accepts. writeKVT then either writes the tasks document, which is read back with
 * QDomDocument, or throws and leaves no tasks file.
 */
#include "TaskManagerTestSupport.h"

#include <QFileDialog>
#include <sys/stat.h>
#include <QLineEdit>

namespace {

// Creates any missing parent folders first, so rows such as "my.data/values" or a path under "a&b
// <c>" can be written. A failed open fails the test through QVERIFY, which returns only from this
// helper.
void writeText(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Types the path into the dialog's own file name field, as a user would;
// the field may be reset while the dialog loads its folder, so the choice is
// repeated until the dialog has closed (the bound only against a hang).
void chooseFile(QFileDialog* dialog, const QString& path, const QDeadlineTimer& deadline = QDeadlineTimer(Waits::hangBound))
{
    // The retries end once the accept has taken effect and the dialog is hidden.
    if (!dialog->isVisible()) return;
    // The shared deadline bounds all retries together; once it has passed, the dialog is left open
    // with a warning instead of retrying forever.
    if (deadline.hasExpired()) {
        qWarning("%s", Waits::neverCame("the file dialog closed by its choice").constData());
        return;
    }
    // The field is looked up by its object name. If no such child exists, only the accept below is
    // tried.
    if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit")) edit->setText(path);
    // Accept is invoked by name through the meta-object system, as pressing the dialog's own
    // button would.
    QMetaObject::invokeMethod(dialog, "accept");
    // The dialog is the timer's context object, so a pending retry is dropped if the dialog is
    // destroyed first. The same deadline is passed on rather than a fresh one.
    QTimer::singleShot(50, dialog, [dialog, path, deadline] { chooseFile(dialog, path, deadline); });
}

} // namespace

class TestTaskManagerInputDataFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initEditorResourcesAndLog(); }
    // Cleared before each row so that a row sees only its own debug output.
    void init() { debugLines().clear(); }

    void check_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error"); // empty when the file passes; %1 stands for the path

        QTest::newRow("rows") << "values.dat" << QByteArray("1 2 3\n4 5 6\n") << "";
        QTest::newRow("blank lines around and between") << "values.txt" << QByteArray("\n  \n1 2\n\n3 4\n\t\n")
                                                        << "";
        QTest::newRow("tabs and runs of blanks") << "values.dat" << QByteArray("1\t   2  3\n4 5\t6\n") << "";
        // Only the last extension counts: "values.txt.old" passes here.
        QTest::newRow("name ending elsewhere") << "values.txt.old" << QByteArray("1 2\n") << "";
        // The file itself has no extension here and passes, while the ".csv" and ".TXT" rows below
        // are refused.
        QTest::newRow("folder holds the extension") << "my.data/values" << QByteArray("1 2\n") << "";
        QTest::newRow("any number of columns") << "wide.dat" << QByteArray("1 2 3 4 5\n") << "";

        // check never writes the file for this row, so the existence check fires, even though
        // ".csv" would also be refused.
        QTest::newRow("missing, odd name") << "missing.csv" << QByteArray() << "Error: Data file %1 does not exist.";
        QTest::newRow("upper case extension") << "values.TXT" << QByteArray("1 2\n")
                                              << "Error: File %1 is not a valid input data file.";
        QTest::newRow("other extension") << "values.csv" << QByteArray("1 2\n")
                                         << "Error: File %1 is not a valid input data file.";
        // An empty file and a file of only blank lines (next row) give the same message.
        QTest::newRow("empty") << "empty.dat" << QByteArray("") << "Error: File %1 is empty";
        QTest::newRow("only blanks") << "blank.dat" << QByteArray("\n   \n\t \n") << "Error: File %1 is empty";
        // "1e-3" is refused because the letter e is an ASCII letter, even though it is a valid
        // real in exponent form.
        QTest::newRow("exponent") << "values.dat" << QByteArray("1 1e-3\n") << "Error: File %1 contains non numeric data.";
        // Rows are checked in order: the third line "7 8" has two columns against three, so the
        // column message wins over the letters on the fourth line.
        QTest::newRow("columns differ") << "values.dat" << QByteArray("1 2 3\n4 5 6\n7 8\nx y z\n")
                                        << "Error: File %1 has not the same number of columns";
        // Here the letters come on the second line, before the shorter third line, so the
        // non-numeric message wins.
        QTest::newRow("letters first") << "values.dat" << QByteArray("1 2 3\na b c\n7 8\n")
                                       << "Error: File %1 contains non numeric data.";
        // The engine reads the fields itself: they are not parsed here, and
        // only an ASCII letter or a column count refuses them.
        QTest::newRow("comma") << "values.dat" << QByteArray("1,5 2\n") << "";
        // Marks count as fields: "1 # ?" is three columns and passes.
        QTest::newRow("marks") << "values.dat" << QByteArray("1 # ?\n") << "";
        // Letters beyond ASCII are not taken for letters, so the line passes as three fields.
        QTest::newRow("letters beyond ASCII") << "values.dat" << QByteArray("\xc3\xa9 \xc3\xbc 2\n") << "";
        // "1-2" is one field, not refused.
        QTest::newRow("no number between blanks") << "values.dat" << QByteArray("1-2 3\n") << "";
        QTest::newRow("quotes") << "values.dat" << QByteArray("\"1\" '2'\n") << "";
        // Four hundred nines exceed the largest double, yet the row passes because fields are
        // never converted to numbers.
        QTest::newRow("beyond the largest real") << "values.dat" << "1 " + QByteArray(400, '9') + "\n" << "";
        // The no-break space splits the first line into two fields, matching the two columns of "3
        // 4".
        QTest::newRow("no-break space separates") << "values.dat" << QByteArray("1\xc2\xa0" "2\n3 4\n") << "";
        // Two fields against one: marks are counted as columns like any other field.
        QTest::newRow("columns of marks differ") << "values.dat" << QByteArray("# ?\n,\n")
                                                 << "Error: File %1 has not the same number of columns";
        // The ASCII letter x is still found inside a field that begins with bytes beyond ASCII.
        QTest::newRow("letter after a non-ASCII word") << "values.dat" << QByteArray("\xc3\xa9x 2\n")
                                                       << "Error: File %1 contains non numeric data.";
    }
    void check()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        ProjectFixture project(Project::FunctionRegression);
        const QString path = project.path(name);
        // The missing-file row must not create the file, or the existence check would not fire.
        if (!error.contains("does not exist")) writeText(path, content);

        QString thrown;
        try {
            // checkInputDataFile both logs and throws, so each outcome is checked twice: once
            // through the exception text and once through the project lines.
            project.taskManager()->checkInputDataFile(path);
        } catch (const std::logic_error& exception) {
            thrown = QString::fromUtf8(exception.what());
        }

        // Every row begins with this line, ending in "... ", followed by either "Done!" or the
        // same text that was thrown.
        const QString setting = "Setting input data file " + path + "... ";
        if (error.isEmpty()) {
            QCOMPARE(thrown, QString());
            QCOMPARE(project.lines(), QStringList({setting, "Done!"}));
        } else {
            // arg fills %1 with the full path, for example "Error: File <path> is empty".
            QCOMPARE(thrown, error.arg(path));
            QCOMPARE(project.lines(), QStringList({setting, error.arg(path)}));
        }
    }

    // A file without line breaks is read in blocks, never as one line: its
    // cost stays that of its values, and the rules hold across the blocks.
    void longLines_data()
    {
        QTest::addColumn<int>("megabytes");
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<QString>("error");
        // The values must be checked across block boundaries, and the check must not hold the
        // whole line at once.
        QTest::newRow("100 MB without line breaks") << 100 << QByteArray() << "";
        QTest::newRow("100 MB, then a letter") << 100 << QByteArray("x") << "Error: File %1 contains non numeric data.";
        // Three blocks give a first line of 1,572,864 columns; "1 2" has two, so the columns
        // differ.
        QTest::newRow("3 MB, then a shorter line") << 3 << QByteArray("\n1 2\n")
                                                   << "Error: File %1 has not the same number of columns";
        // 3 << 19 = 1,572,864 repetitions of "4 " match the first line's column count, so this row
        // passes.
        QTest::newRow("3 MB, then a line as long") << 3 << QByteArray("\n") + QByteArray("4 ").repeated(3 << 19) << "";
    }
    void longLines()
    {
        QFETCH(int, megabytes);
        QFETCH(QByteArray, tail);
        QFETCH(QString, error);
        ProjectFixture project(Project::FunctionRegression);
        const QString path = project.path("long.dat");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // "1 " is two bytes repeated 1 << 19 = 524,288 times, so each block is 1,048,576 bytes
            // and megabytes counts blocks. One hundred blocks make a single line of 52,428,800
            // values.
            const QByteArray block = QByteArray("1 ").repeated(1 << 19);
            for (int i = 0; i < megabytes; ++i) file.write(block);
            // The tail follows the last "1 " directly, so "x" is a field of its own on that same
            // long line.
            file.write(tail);
        }

        const QString thrown = thrownBy([&] { project.taskManager()->checkInputDataFile(path); });
        QCOMPARE(thrown, error.isEmpty() ? QString() : error.arg(path));
        // value(1) yields an empty string rather than failing when fewer lines were logged; index
        // 0 is the setting line.
        QCOMPARE(project.lines().value(1), error.isEmpty() ? QString("Done!") : error.arg(path));
    }

    void unreadableFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("what");
        QTest::newRow("folder") << "folder" << "a folder";
        QTest::newRow("pipe") << "pipe" << "a FIFO (named pipe)";
    }
    void unreadableFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, what);
        ProjectFixture project(Project::FunctionRegression);
        const QString path = project.path("input.dat");
        // Reading a pipe that nobody writes would never end.
        if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // Both kinds must be refused from their file type, before any read could block on the
        // pipe.
        QVERIFY_EXCEPTION_THROWN(project.taskManager()->checkInputDataFile(path), std::logic_error);
        QCOMPARE(project.lines().value(1), "Error: Data file " + path + " is " + what + ", not a regular file.");
        // The debug output names the method and reports that the open failed.
        QCOMPARE(debugLines(), QStringList{"Error: void TaskManagerWidget::checkInputDataFile(const QString&)\n"
                                           "Failed to open data file for reading."});
    }

    // The chosen path goes into the task document as text, whatever it holds.
    void chosenFileIsNamedInTheDocument()
    {
        ProjectFixture project(Project::FunctionRegression);
        // The folder and file names hold &, <, > and ', which the tasks document must escape to
        // keep them as text.
        const QString path = project.path("a&b <c>/input's.dat");
        writeText(path, "0.5 1\n");
        TaskManagerWidget* taskManager = project.taskManager();
        taskManager->setTaskName("Calculate output data");

        QString caption;
        QString folder;
        QStringList filters;
        // The answer records the caption, start folder and filters before choosing, because
        // chooseFile closes the dialog.
        answerModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return;
            caption = dialog->windowTitle();
            folder = dialog->directory().absolutePath();
            filters = dialog->nameFilters();
            chooseFile(dialog, path);
        });
        // For the "Calculate output data" task, writeKVT opens the file dialog before it writes
        // the document.
        taskManager->writeKVT("Neural network");

        QCOMPARE(caption, QString("Input data file"));
        QCOMPARE(folder, QDir(project.folder.path()).absolutePath());
        QCOMPARE(filters, QStringList({"All Files (*)", "Text Files (*.txt)", "Data Files (*.dat)"}));
        QDomDocument document;
        // setContent fails on badly escaped text, so this also proves the document is well-formed.
        QVERIFY(document.setContent(readFile(taskManager->getTasksFileName())));
        const QDomElement task = document.documentElement().firstChildElement("NeuralNetworkTask");
        // The task element's first child is the text node holding the task name.
        QCOMPARE(task.firstChild().nodeValue(), QString("Calculate output data"));
        QCOMPARE(task.firstChildElement("InputDataFileName").text(), path);
        // The chosen file goes through the same check as checkInputDataFile, so the same two lines
        // appear.
        QCOMPARE(project.lines(), QStringList({"Setting input data file " + path + "... ", "Done!"}));
    }

    // The document is UTF-8 and holds only what XML can: a name with a control
    // character is refused before the file is written.
    void chosenFileNameText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written");
        // Letters beyond ASCII must survive the UTF-8 document and read back unchanged.
        QTest::newRow("letters beyond ASCII") << QString::fromUtf8("caf\xc3\xa9 \xce\xbc.dat") << true;
        // U+0007 is not a character that XML 1.0 allows in a document.
        QTest::newRow("bell character") << QString("bell\x07.dat") << false;
    }

    void chosenFileNameText()
    {
        QFETCH(QString, name);
        QFETCH(bool, written);
        ProjectFixture project(Project::FunctionRegression);
        const QString path = project.path(name);
        writeText(path, "0.5 1\n");
        TaskManagerWidget* taskManager = project.taskManager();
        taskManager->setTaskName("Calculate output data");
        answerModal([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) chooseFile(dialog, path);
        });
        const QString fileName = taskManager->getTasksFileName();
        if (written) {
            taskManager->writeKVT("Neural network");
            QDomDocument document;
            QVERIFY(document.setContent(readFile(fileName)));
            QCOMPARE(document.documentElement().firstChildElement("NeuralNetworkTask")
                         .firstChildElement("InputDataFileName").text(), path);
        } else {
            QVERIFY_EXCEPTION_THROWN(taskManager->writeKVT("Neural network"), std::logic_error);
            // The refusal comes before the tasks file is created, so no partial document is left.
            QVERIFY(!QFile::exists(fileName));
            QCOMPARE(project.lines().last(), "Error: Cannot write tasks file " + fileName
                                                 + ": NeuralNetworkTask/InputDataFileName holds the character "
                                                   "U+0007, which a tasks file cannot hold.");
        }
    }

    void invalidChosenFileEndsTheRun()
    {
        ProjectFixture project(Project::FunctionRegression);
        // The ".csv" extension makes the check after the dialog fail.
        const QString path = project.path("input.csv");
        writeText(path, "1 2\n");
        TaskManagerWidget* taskManager = project.taskManager();
        taskManager->setTaskName("Calculate output data");
        answerModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return;
            chooseFile(dialog, path);
        });
        QVERIFY_EXCEPTION_THROWN(taskManager->writeKVT("Neural network"), std::logic_error);
        QVERIFY(!QFile::exists(taskManager->getTasksFileName()));
        // Index 1 is the line after "Setting input data file ...".
        QCOMPARE(project.lines().value(1), "Error: File " + path + " is not a valid input data file.");
    }
};

QTEST_MAIN(TestTaskManagerInputDataFile)
#include "test_taskmanager_inputdatafile.moc"
