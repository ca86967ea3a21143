/*
 * Exercises Project through a MainWindow the way the user and the file system would: building its
 * pages from a learning-task text, writing and reading the .kvp file, and saving through window
 * actions, dialogs and key presses. Most tests either build a Project directly on a window and
 * call writeKVP or readKVP, or use savedProjectWithData or savedProjectOfInstances. Those helpers
 * write a data file into a temporary folder, create the project and save it once before the test
 * changes anything. Results are checked against the file's bytes read back, the Output dock's
 * lines, the window title and the saved flag. endingSignalEndsTheReads is declared last because
 * QtTest runs the slots in declaration order and its signal stays pending.
 */
#include "DataSetWidget.h"
#include "Helpers.h"
#include "MainWindow.h"
#include "NeuralNetworkWidget.h"
#include "OutputWidget.h"
#include "PerformanceFunctionalWidget.h"
#include "Project.h"
#include "StartPageWidget.h"
#include "TerminationSignals.h"
#include "TaskManagerWidget.h"
#include "TrainingStrategyWidget.h"
#include "XmlText.h"

#include "../common/FileSizeLimit.h"
#include "EditorTestSupport.h"
#include "ModalAnswers.h"

#include <QtTest>
#include <QAction>
#include <QBuffer>
#include <QRegularExpression>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>

#include <csignal>
#include <memory>
#include <stdexcept>
#include <QTableWidget>
#include <QTextCodec>
#include <QXmlStreamReader>

// The member folder is one temporary directory shared by every slot that does not make its own
// QTemporaryDir. Tests writing into it pick their own project names so one test's file does not
// feed another. kept.kvp is the exception: keptCopyIsNamedOnOpen removes kept.kvp.kept at its end,
// and failedBuildLeavesTheOldFile's count of the kept* files relies on that.
class TestProject : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    // Creates or truncates the file and writes the bytes whole. A failed open marks the test
    // failed, but QVERIFY returns only from this helper, not from the calling test.
    static void writeFile(const QString& fileName, const QByteArray& bytes)
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The QFile destructor closes the file at the end of the scope, so the bytes are on disc
        // when the helper returns.
        file.write(bytes);
    }

    // A new project of the task over a data file of two variables and the
    // instances given, saved once.
    static Project* savedProjectOfInstances(MainWindow& window, const QTemporaryDir& here, const QString& name,
                                            const QString& task, int instances)
    {
        QByteArray data;
        // Each line holds two numbers, i mod 13 and i mod 5. For i = 14 the line is "1 4", so
        // every instance has both variables filled.
        for (int i = 0; i < instances; ++i) data += QByteArray::number(i % 13) + " " + QByteArray::number(i % 5) + "\n";
        // The data file is written before the project exists so that setDataFile below can read it
        // at once.
        writeFile(here.filePath("data.dat"), data);
        window.setNewProject(name, here.path(), task);
        Project* project = window.getProject();
        // The name is given relative; the file sits in the folder the project was just created in.
        project->getDataSetWidget()->setDataFile("data.dat");
        // The save goes through the window action. Callers check getSaved and print the output
        // lines when it is false.
        window.on_actionSaveProject_triggered();
        // The project belongs to the window, so the pointer lives only as long as the window.
        return project;
    }

    static QStringList tabTexts(QTabWidget* tabs)
    {
        QStringList texts;
        // Collects the tab captions in index order, so a comparison checks both the pages and
        // their order.
        for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
        return texts;
    }

    // A project with a data file of three variables, saved once.
    static std::unique_ptr<MainWindow> savedProjectWithData(const QString& folderPath, const QString& learningTask,
                                                           const QString& dataFileName = "data.dat")
    {
        // Twenty rows of three numbers: i, i mod 7 and i mod 2. Row 9, for example, is "9 2 1".
        QByteArray data;
        for (int i = 0; i < 20; ++i) data += QByteArray::number(i) + " " + QByteArray::number(i % 7) + " "
                                             + QByteArray::number(i % 2) + "\n";
        QFile file(QDir(folderPath).filePath(dataFileName));
        // QVERIFY cannot be used in a function that returns a value, so a failed open ends the
        // whole run instead.
        if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write data file");
        file.write(data);
        file.close();

        // The window is created on the heap so the caller owns it. Each test that calls this
        // helper gets its own window and project named "odd".
        auto window = std::make_unique<MainWindow>();
        window->setNewProject("odd", folderPath, learningTask);
        // Unlike savedProjectOfInstances, this passes the path joined from folderPath, so a
        // caller-chosen file name is used exactly as it lies on disc.
        window->getProject()->getDataSetWidget()->setDataFile(file.fileName());
        // When the data file's name holds a character XML cannot hold, this save fails.
        // saveRefusesADataFileNameXmlCannotHold relies on getting the window back unsaved rather
        // than stopped.
        window->on_actionSaveProject_triggered();
        return window;
    }

    static QTableWidget* table(MainWindow& window, QWidget* page, const char* name)
    {
        Q_UNUSED(window);
        // Searches only the given page by object name, so a table of the same name on another page
        // is not found; the result is null when the page has none.
        return page->findChild<QTableWidget*>(name);
    }

    // The shown, active window of a saved project with data, the given page in front.
    static std::unique_ptr<MainWindow> shownProjectWithData(const QString& folderPath, const QString& pageName)
    {
        // The learning task is always FunctionRegression here, whichever page is asked for.
        auto window = savedProjectWithData(folderPath, "FunctionRegression");
        window->show();
        QApplication::setActiveWindow(window.get());
        // Focus and key presses need an active window, and openCellEditor reads
        // QApplication::focusWidget. When the window is not active in time, null is returned and
        // the caller's QVERIFY fails.
        if (!QTest::qWaitForWindowActive(window.get(), Waits::hangBound)) return nullptr;
        Project* project = window->getProject();
        // Any pageName other than "data set" brings the neural network page forward. The cast
        // gives both branches of the conditional one type.
        window->getTabWidget()->setCurrentWidget(pageName == "data set" ? static_cast<QWidget*>(project->getDataSetWidget())
                                                                        : project->getNeuralNetworkWidget());
        return window;
    }

    // The editor opened by F2 in the table's cell, as the user opens it.
    static QLineEdit* openCellEditor(QTableWidget* table, int row, int column)
    {
        // The current cell decides which cell F2 edits, so it is set before the key is sent.
        table->setCurrentCell(row, column);
        table->setFocus();
        // The key goes to the table as a user's would. Focus then moves to the delegate's editor
        // when one opens.
        QTest::keyClick(table, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // Accepts the focused widget only when it is a line edit inside this table's viewport, so
        // a line edit focused elsewhere is not mistaken for the cell's editor.
        if (!editor || !table->viewport()->isAncestorOf(editor)) return nullptr;
        // Selecting the old text lets the following keyClicks replace it instead of appending to
        // it.
        editor->selectAll();
        return editor;
    }

private slots:
    void initTestCase()
    {
        // Runs once before the first test. Every slot that writes into folder depends on the
        // validity check that follows.
        initEditorResources();
        QVERIFY(folder.isValid());
    }

    void defaults()
    {
        Project project;
        QCOMPARE(project.getName(), QString("default_name"));
        QCOMPARE(project.getLocation().path(), QString("default_location"));
        QCOMPARE(static_cast<int>(project.getLearningTask()), 0);
        QVERIFY(!project.getSaved());
        QVERIFY(project.getDescription().isEmpty());
        QCOMPARE(project.getMainWindow(), static_cast<MainWindow*>(nullptr));
        QCOMPARE(project.getTaskManagerWidget(), static_cast<TaskManagerWidget*>(nullptr));
        // With no window, the file name joins location and name with ".kvp", and the relative
        // default location is resolved against the current directory.
        QCOMPARE(project.getProjectFileName(), QDir::current().absoluteFilePath("default_location/default_name.kvp"));
        // Task 0 has no text to write, so writeLearningTask throws rather than returning an empty
        // string.
        QVERIFY_EXCEPTION_THROWN(project.writeLearningTask(), std::logic_error);
    }

    void learningTaskText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("learningTask");
        // Only the exact texts FunctionRegression and PatternRecognition are recognised. A
        // different case, the display text with its blank, or an empty text all leave task 0.
        QTest::newRow("function regression") << "FunctionRegression" << 1;
        QTest::newRow("pattern recognition") << "PatternRecognition" << 2;
        QTest::newRow("other case") << "functionregression" << 0;
        QTest::newRow("display text") << "Function regression" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void learningTaskText()
    {
        QFETCH(QString, text);
        QFETCH(int, learningTask);
        MainWindow window;
        Project project(&window);
        project.setLearningTask(text);
        QCOMPARE(static_cast<int>(project.getLearningTask()), learningTask);
        // The data set and task manager widgets exist only once a task is recognised.
        QCOMPARE(project.getDataSetWidget() != nullptr, learningTask != 0);
        QCOMPARE(project.getTaskManagerWidget() != nullptr, learningTask != 0);
        // An unrecognised text leaves the window's one existing tab. A recognised one gives the
        // four page tabs instead.
        QCOMPARE(window.getTabWidget()->count(), learningTask != 0 ? 4 : 1);
        // Checked only for recognised tasks, because writeLearningTask throws for task 0.
        if (learningTask) QCOMPARE(project.writeLearningTask(), text);
    }

    void buildingTwiceReusesThePages()
    {
        MainWindow window;
        {
            Project project(&window);
            project.setLearningTask(Project::FunctionRegression);
            QTabWidget* tabs = window.getTabWidget();
            QCOMPARE(tabTexts(tabs), QStringList({"Data set", "Neural network", "Performance functional",
                                                  "Training strategy"}));
            // Building the pages also shows the output and task manager docks, and puts the
            // project's own task manager widget in its dock.
            QVERIFY(window.getOutputDockWidget()->isVisibleTo(&window));
            QVERIFY(window.getTaskManagerDockWidget()->isVisibleTo(&window));
            QCOMPARE(window.getTaskManagerDockWidget()->widget(),
                     static_cast<QWidget*>(project.getTaskManagerWidget()));

            DataSetWidget* dataSet = project.getDataSetWidget();
            TaskManagerWidget* taskManager = project.getTaskManagerWidget();
            // The start page is put back and the last tab made current before the second build.
            // This shows that the rebuild removes the start page and restores the four tabs.
            window.setStartPage(true);
            tabs->setCurrentIndex(3);
            project.setLearningTask(Project::FunctionRegression);
            // The same widget pointers come back, so the second setLearningTask reuses the pages
            // rather than making new ones.
            QCOMPARE(project.getDataSetWidget(), dataSet);
            QCOMPARE(project.getTaskManagerWidget(), taskManager);
            QCOMPARE(tabTexts(tabs), QStringList({"Data set", "Neural network", "Performance functional",
                                                  "Training strategy"}));
            // The start page is no longer among the tabs after the rebuild.
            QCOMPARE(tabs->indexOf(window.getStartPageWidget()), -1);
        }
        // Deleting the project takes its tabs with it.
        QCOMPARE(window.getTabWidget()->count(), 0);
    }

    void deletingAnUnbuiltProject()
    {
        MainWindow window;
        // A project with no learning task adds no tabs. Deleting it removes nothing, so the
        // window's single tab stays.
        auto* project = new Project(&window);
        delete project;
        QCOMPARE(window.getTabWidget()->count(), 1);
    }

    void roundTripIsByteForByte_data()
    {
        QTest::addColumn<QString>("learningTask");
        QTest::addColumn<QString>("description");
        QTest::newRow("function regression") << "FunctionRegression" << "";
        // The second row's description holds markup characters, quotes and non-ASCII letters, so
        // escaping and UTF-8 output are both exercised.
        QTest::newRow("pattern recognition") << "PatternRecognition" << "Iris <flowers> & \"petals\" \u00e9t\u00e9";
    }

    void roundTripIsByteForByte()
    {
        QFETCH(QString, learningTask);
        QFETCH(QString, description);
        // Two folders let the read project be written to a fresh path and compared byte for byte
        // with the first file.
        const QString first = folder.filePath("first");
        const QString second = folder.filePath("second");
        QVERIFY(QDir().mkpath(first) && QDir().mkpath(second));

        MainWindow window;
        Project written(&window);
        // A dot in the name is kept: ".kvp" is appended to the name, giving round.trip.kvp.
        written.setName("round.trip");
        written.setLocation(QDir(first));
        written.setLearningTask(learningTask);
        written.setDescription(description);
        written.writeKVP();
        QVERIFY(written.getSaved());

        const QByteArray bytes = readFile(first + "/round.trip.kvp");
        // The header has a single-quoted version, no encoding declaration, then a newline and the
        // root element.
        QVERIFY(bytes.startsWith("<?xml version='1.0'?>\n<KyvernDesignerProject "));
        QVERIFY(bytes.contains("LearningTask=\"" + learningTask.toUtf8() + "\""));
        QVERIFY(bytes.contains("Version=\"1\""));
        // The Description element is written only for a non-empty description.
        QCOMPARE(bytes.contains("<Description>"), !description.isEmpty());
        // A newline and one blank before DataSet show the one-space indentation of the written
        // tree.
        QVERIFY(bytes.contains("\n <DataSet"));

        QDomDocument document;
        QVERIFY(document.setContent(bytes));
        QStringList children;
        for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            children << e.tagName();
        QStringList expected = {"DataSet", "NeuralNetwork", "PerformanceFunctional", "TrainingStrategy"};
        if (!description.isEmpty()) expected.prepend("Description");
        // The root's children appear in this fixed order, with Description first when present.
        QCOMPARE(children, expected);

        MainWindow otherWindow;
        // A fresh window and project read the file found from name and location alone, so nothing
        // is carried over from the writer.
        Project read(&otherWindow);
        read.setName("round.trip");
        read.setLocation(QDir(first));
        read.readKVP();
        QVERIFY(read.getSaved());
        QCOMPARE(read.writeLearningTask(), learningTask);
        QCOMPARE(read.getDescription(), description);
        // The window keeps its plain title: a Project built directly on a window and then read
        // does not put its name into it.
        QCOMPARE(otherWindow.windowTitle(), QString("Kyvern Designer - Editor"));

        read.setLocation(QDir(second));
        // Writing the read project elsewhere must give the same bytes, so a read followed by a
        // write loses and adds nothing.
        read.writeKVP();
        QCOMPARE(readFile(second + "/round.trip.kvp"), bytes);
    }

    // Reading a project file and writing it again gives a file that the next
    // read and write reproduce exactly, with every page involved.
    void shippedExamplesReachAFixedPoint()
    {
        // Each example is a subfolder holding <name>/<name>.kvp beside its other files, under the
        // source tree named at build time.
        const QDir examples(KYVERN_SOURCE_DIR "/examples");
        const QStringList names = examples.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (names.isEmpty()) QSKIP("no example projects in this tree");
        for (const QString& name : names) {
            const QString copy = folder.filePath("example-" + name);
            QVERIFY(QDir().mkpath(copy));
            for (const QString& file : QDir(examples.filePath(name)).entryList(QDir::Files)) {
                // QFile::copy does not overwrite an existing file, so any earlier copy is removed
                // first.
                QFile::remove(copy + "/" + file);
                QVERIFY(QFile::copy(examples.filePath(name + "/" + file), copy + "/" + file));
            }
            // Two rounds, each with a new window. The first save may change the shipped file's
            // bytes, but the second must reproduce the first.
            QByteArray written[2];
            for (QByteArray& bytes : written) {
                MainWindow window;
                window.setExistingProject(copy + "/" + name + ".kvp");
                QVERIFY2(window.getProject(), qPrintable(outputLines(window).join("\n")));
                // Marked unsaved so the save action runs as it would after an edit.
                window.getProject()->setSaved(false);
                window.on_actionSaveProject_triggered();
                QVERIFY(window.getProject()->getSaved());
                bytes = readFile(copy + "/" + name + ".kvp");
            }
            QCOMPARE(written[1], written[0]);
        }
    }

    // Blanks and no-break spaces are text like any other.
    void blankDescriptionReadsBack_data()
    {
        QTest::addColumn<QString>("description");
        QTest::newRow("spaces") << "   ";
        QTest::newRow("tab") << "\t";
        QTest::newRow("line feeds") << "\n\n";
        QTest::newRow("no-break spaces") << QString(2, QChar(0xa0));
    }

    void blankDescriptionReadsBack()
    {
        QFETCH(QString, description);
        MainWindow window;
        Project project(&window);
        project.setName("blank");
        project.setLocation(QDir(folder.path()));
        project.setLearningTask(Project::FunctionRegression);
        project.setDescription(description);
        project.writeKVP();
        // The description is written as given, without trimming or escaping these characters.
        QVERIFY(readFile(folder.filePath("blank.kvp")).contains("<Description>" + description.toUtf8() + "</Description>"));
        Project read(&window);
        read.setName("blank");
        read.setLocation(QDir(folder.path()));
        // A text set before the read shows that the read replaces it even with a blank-only
        // description.
        read.setDescription("kept?");
        read.readKVP();
        QCOMPARE(read.getDescription(), description);
    }

    // The file's own encoding decides; bytes are read as they are.
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("description");

        // The expected description, given as UTF-8 bytes, which every row must read back.
        const QString text = QString::fromUtf8("Caf\xc3\xa9 \xc2\xb0" "C");
        // The document uses CRLF line ends and declares UTF-16. The rows below derive their bytes
        // from it or state the same text under other encodings.
        const QString document = "<?xml version='1.0' encoding='UTF-16'?>\r\n<KyvernDesignerProject Version=\"1\" "
                                 "LearningTask=\"FunctionRegression\">\r\n <Description>" + text
                                 + "</Description>\r\n</KyvernDesignerProject>\r\n";
        // The codec puts the byte order mark first.
        const QByteArray utf16 = QTextCodec::codecForName("UTF-16")->fromUnicode(document);
        QTest::newRow("UTF-16 with CRLF") << utf16 << text;
        // The same description in the declared single-byte encoding, with no byte order mark.
        QTest::newRow("declared ISO-8859-1")
            << QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?>\n<KyvernDesignerProject Version=\"1\" "
                          "LearningTask=\"FunctionRegression\"><Description>Caf\xe9 \xb0\x43</Description>"
                          "</KyvernDesignerProject>")
            << text;
        // Read in the byte order its first bytes show, as a strict reader reads it.
        QTest::newRow("UTF-16 big-endian without a mark")
            << QTextCodec::codecForName("UTF-16BE")->fromUnicode(document).mid(2) << text;
        // As the system's converter reads the very name declared, a mark
        // joined with the letter before it as the converter joins them.
        const QByteArray declared = "<?xml version='1.0' encoding='%1'?>\n<KyvernDesignerProject Version=\"1\" "
                                    "LearningTask=\"FunctionRegression\"><Description>%2</Description>"
                                    "</KyvernDesignerProject>";
        // Each entry pairs a declared encoding name with the raw bytes for the description and the
        // text those bytes must read as.
        const QVector<QPair<QByteArray, QPair<QByteArray, QString>>> named = {
            {"TURKISH8", {"Caf\xc6", QString::fromUtf8("Caf\xc3\xb3")}},
            {"MACINTOSH", {"\xc6\xf0", QString(QChar(0x0394)) + QChar(0xE01E)}},
            {"IBM-9066", {"\xdb\xde", QString(QChar(0x0E49)) + QChar(0x0E4C)}},
            {"IBM-5347", {"\x98", QString(QChar(0x0098))}},
            {"CP1258", {"Ca\xec", QString::fromUtf8("C\xc3\xa1")}},
        };
        for (const auto& entry : named)
            QTest::newRow("declared " + entry.first)
                << QByteArray(declared).replace("%1", entry.first).replace("%2", entry.second.first)
                << entry.second.second;
        QTest::newRow("document type on its own line")
            << QString(document).replace("encoding='UTF-16'", "encoding='UTF-8'")
                   .replace("?>\r\n", "?>\r\n<!DOCTYPE KyvernDesignerProject SYSTEM \"kyvern.dtd\">\r\n")
                   .toUtf8()
            << text;
    }

    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, description);
        writeFile(folder.filePath("encoded.kvp"), bytes);
        MainWindow window;
        Project project(&window);
        project.setName("encoded");
        project.setLocation(QDir(folder.path()));
        project.readKVP();
        // A successful read marks the project saved. No output line is written for any of these
        // encodings.
        QVERIFY(project.getSaved());
        QCOMPARE(project.getDescription(), description);
        QVERIFY(outputLines(window).isEmpty());
    }

    // Whatever the pages hold is written so that the editor and a strict XML
    // reader read back the same, and a second save gives the same bytes.
    void wholeProjectRoundTrip_data()
    {
        QTest::addColumn<QString>("learningTask");
        QTest::addColumn<QStringList>("texts");

        const QStringList plain{"plain", "m", "a quantity"};
        // Blanks, no-break spaces, markup characters, a tab, a character needing four UTF-8 bytes,
        // CRLF, the CDATA end marker, a 10,000-character text and an empty text.
        const QStringList odd{"   ", QString(3, QChar(0xa0)), "&<>'\"", "\t", QString::fromUtf8("Caf\xc3\xa9 \xc2\xb5 \xf0\x9f\x98\x80"),
                              "a\r\nb", "]]>", QString(10000, QChar('x')), ""};
        QTest::newRow("function regression") << "FunctionRegression" << plain;
        QTest::newRow("pattern recognition") << "PatternRecognition" << plain;
        QTest::newRow("function regression, odd text") << "FunctionRegression" << odd;
        QTest::newRow("pattern recognition, odd text") << "PatternRecognition" << odd;
    }

    void wholeProjectRoundTrip()
    {
        QFETCH(QString, learningTask);
        QFETCH(QStringList, texts);
        QTemporaryDir here;
        auto window = savedProjectWithData(here.path(), learningTask);
        Project* project = window->getProject();
        QVERIFY(project && project->getSaved());

        // Every free text of the data set and network pages, and the description.
        QTableWidget* variables = table(*window, project->getDataSetWidget(), "variablesTableWidget");
        QTableWidget* inputs = table(*window, project->getNeuralNetworkWidget(), "inputsTableWidget");
        QStringList expected;
        int next = 0;
        // Cycles through texts in order. With the nine odd texts, the tenth call wraps back to the
        // first.
        auto nextText = [&texts, &next]() { return texts.at(next++ % texts.size()); };
        for (int row = 0; row < variables->rowCount(); ++row)
            for (int column = 0; column < 3; ++column) variables->item(row, column)->setText(nextText());
        for (int row = 0; row < inputs->rowCount(); ++row)
            for (int column = 0; column < inputs->columnCount(); ++column)
                if (inputs->item(row, column)) inputs->item(row, column)->setText(nextText());
        project->setDescription(nextText());
        // Marked unsaved so the save action writes the edited texts.
        project->setSaved(false);
        window->on_actionSaveProject_triggered();
        QVERIFY2(project->getSaved(), qPrintable(outputLines(*window).join("\n")));
        const QString fileName = project->getProjectFileName();
        const QByteArray first = readFile(fileName);
        // The file holds what the whole tree of the project would write.
        QCOMPARE(first, project->toKVP().toString(1).toUtf8());

        // A separate streaming reader checks that the file is well formed, independently of the
        // editor's own reader.
        QXmlStreamReader strict(first);
        while (!strict.atEnd()) strict.readNext();
        QVERIFY2(!strict.hasError(), qPrintable(strict.errorString()));

        // Gathers the text of every existing item row by row, skipping empty cells, so both tables
        // compare in the same order.
        auto cells = [](QTableWidget* widget) {
            QStringList cells;
            for (int row = 0; row < widget->rowCount(); ++row)
                for (int column = 0; column < widget->columnCount(); ++column)
                    if (widget->item(row, column)) cells << widget->item(row, column)->text();
            return cells;
        };
        MainWindow reopened;
        reopened.setExistingProject(fileName);
        QVERIFY2(reopened.getProject(), qPrintable(outputLines(reopened).join("\n")));
        Project* read = reopened.getProject();
        QCOMPARE(read->getDescription(), project->getDescription());
        // The pages write their texts arranged for the engine.
        QStringList arranged;
        // The expected cells are the texts as set, each passed through arrangeText, not the texts
        // themselves.
        for (const QString& cell : cells(variables)) arranged << arrangeText(cell);
        QCOMPARE(cells(table(reopened, read->getDataSetWidget(), "variablesTableWidget")), arranged);
        arranged.clear();
        for (const QString& cell : cells(inputs)) arranged << arrangeText(cell);
        QCOMPARE(cells(table(reopened, read->getNeuralNetworkWidget(), "inputsTableWidget")), arranged);

        read->setSaved(false);
        // The reopened project, saved again, must give the very bytes of the first save.
        reopened.on_actionSaveProject_triggered();
        QVERIFY(read->getSaved());
        QCOMPARE(readFile(fileName), first);
    }

    // A text that XML cannot hold is refused at save: one line naming the
    // field, the file as it was, the project unsaved.
    void saveRefusesTextXmlCannotHold_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("path");

        // Each row names the field to edit, the one character to put in it and the path the error
        // line must name.
        QTest::newRow("description, U+0001") << "description" << QString(QChar(1)) << "Description";
        QTest::newRow("description, U+FFFE") << "description" << QString(QChar(0xFFFE)) << "Description";
        QTest::newRow("description, U+FFFF") << "description" << QString(QChar(0xFFFF)) << "Description";
        // The variable rows edit table row 1, which the path calls Item 2. The input row edits row
        // 0, called Item 1.
        QTest::newRow("variable name, NUL") << "name" << QString(QChar(0)) << "DataSet/Variables/Item 2/Name";
        QTest::newRow("variable units, lone surrogate") << "units" << QString(QChar(0xD800))
                                                        << "DataSet/Variables/Item 2/Units";
        QTest::newRow("variable description, U+001B") << "variable description" << QString(QChar(0x1B))
                                                       << "DataSet/Variables/Item 2/Description";
        QTest::newRow("network input name, U+FFFF") << "input name" << QString(QChar(0xFFFF))
                                                    << "NeuralNetwork/Inputs/Item 1/Name";
    }

    void saveRefusesTextXmlCannotHold()
    {
        QFETCH(QString, field);
        QFETCH(QString, character);
        QFETCH(QString, path);
        QTemporaryDir here;
        auto window = savedProjectWithData(here.path(), "FunctionRegression");
        Project* project = window->getProject();
        const QString fileName = project->getProjectFileName();
        const QByteArray before = readFile(fileName);
        // The output is cleared so the only line left to compare is the one from this save.
        window->getOutputWidget()->cleanOutput();

        // The character sits between two letters, so it is checked inside a text, not at its ends.
        // characterCode is given the character at position 0.
        const QString text = "a" + character + "b";
        QTableWidget* variables = table(*window, project->getDataSetWidget(), "variablesTableWidget");
        if (field == "description") project->setDescription(text);
        if (field == "name") variables->item(1, 0)->setText(text);
        if (field == "units") variables->item(1, 1)->setText(text);
        if (field == "variable description") variables->item(1, 2)->setText(text);
        if (field == "input name") table(*window, project->getNeuralNetworkWidget(), "inputsTableWidget")->item(0, 0)->setText(text);
        project->setSaved(false);

        window->on_actionSaveProject_triggered();
        // The refused save leaves the project unsaved and the file on disc as it was.
        QVERIFY(!project->getSaved());
        QCOMPARE(readFile(fileName), before);
        QCOMPARE(outputLines(*window),
                 QStringList("Error: Cannot write project file " + fileName + ": " + path + " holds the character "
                             + XmlText::characterCode(character, 0) + ", which a project file cannot hold."));
    }

    void saveRefusesADataFileNameXmlCannotHold()
    {
        QTemporaryDir here;
        // The data file itself is created with that name, so the helper's first save is the one
        // that refuses it.
        auto window = savedProjectWithData(here.path(), "FunctionRegression", QString("bell\x07.dat"));
        Project* project = window->getProject();
        QVERIFY(!project->getSaved());
        // Either no project file was written at all, or the one there does not hold the name.
        QVERIFY(!QFile::exists(project->getProjectFileName()) || !readFile(project->getProjectFileName()).contains("bell"));
        QCOMPARE(outputLines(*window).last(),
                 "Error: Cannot write project file " + project->getProjectFileName()
                     + ": DataSet/DataFileName holds the character U+0007, which a project file cannot hold.");
    }

    void rootWithoutChildrenReads()
    {
        // Only a root with a learning task, without Version or any child element.
        writeFile(folder.filePath("bare.kvp"), "<KyvernDesignerProject LearningTask=\"PatternRecognition\"/>");
        MainWindow window;
        Project project(&window);
        project.setName("bare");
        project.setLocation(QDir(folder.path()));
        project.setDescription("stays");
        project.readKVP();
        QVERIFY(project.getSaved());
        QCOMPARE(project.getLearningTask(), Project::PatternRecognition);
        QVERIFY(project.getTrainingStrategyWidget());
        // With no Description element, the read leaves the description already set.
        QCOMPARE(project.getDescription(), QString("stays"));
        QVERIFY(outputLines(window).isEmpty());
    }

    void readErrors_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("built");
        const QString invalid = "Error: Invalid contents in project document.";
        // Empty bytes mean no file: readErrors removes the file and writes nothing.
        QTest::newRow("missing file") << QByteArray() << "Error: Project file %1 does not exist." << false;
        QTest::newRow("not xml") << QByteArray("<KyvernDesignerProject")
                                 << "Error: %1 is not a valid project file: Premature end of document at line 1, "
                                    "column 22. Load process aborted." << false;
        QTest::newRow("empty file") << QByteArray(" ")
                                    << "Error: %1 is not a valid project file: Premature end of document at line 1, "
                                       "column 0. Load process aborted." << false;
        // Read as UTF-8 without a declaration, the byte after "Caf" is invalid. The 73 characters
        // before it put the error at column 74.
        QTest::newRow("Latin-1 without a declaration")
            << QByteArray("<KyvernDesignerProject LearningTask=\"FunctionRegression\"><Description>Caf\xe9"
                          "</Description></KyvernDesignerProject>")
            << "Error: %1 is not a valid project file: Encountered incorrectly encoded content at line 1, column 74. "
               "Load process aborted." << false;
        // Shift_JIS uses several bytes per character, so it is refused by name before any element
        // is parsed.
        QTest::newRow("Shift_JIS") << QByteArray("<?xml version='1.0' encoding='Shift_JIS'?>\n<KyvernDesignerProject "
                                             "LearningTask=\"FunctionRegression\"/>")
                                   << "Error: %1 is not a valid project file: its encoding Shift_JIS is not supported "
                                      "(only UTF-8, UTF-16, UTF-32 and single-byte encodings that are ASCII in their "
                                      "lower half are read). Load process aborted."
                                   << false;
        // The remaining rows parse as XML but fail the contents check: another root, no task, an
        // empty task or a wrongly cased one.
        QTest::newRow("other root") << QByteArray("<Project LearningTask=\"FunctionRegression\"/>") << invalid << false;
        QTest::newRow("no learning task") << QByteArray("<KyvernDesignerProject Version=\"1\"/>") << invalid << false;
        QTest::newRow("empty learning task") << QByteArray("<KyvernDesignerProject LearningTask=\"\"/>") << invalid << false;
        QTest::newRow("other case") << QByteArray("<KyvernDesignerProject LearningTask=\"patternrecognition\"/>") << invalid << false;
    }

    void readErrors()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, line);
        QFETCH(bool, built);
        const QString fileName = folder.filePath("broken.kvp");
        // The expected lines that name a file take the full path of broken.kvp.
        if (line.contains("%1")) line = line.arg(fileName);
        // The previous row's file is removed so the missing-file row really finds none.
        QFile::remove(fileName);
        if (!bytes.isEmpty()) writeFile(fileName, bytes);

        MainWindow window;
        Project project(&window);
        project.setName("broken");
        project.setLocation(QDir(folder.path()));
        try {
            project.readKVP();
            QFAIL("no exception");
        } catch (const std::logic_error& error) {
            // readKVP throws a logic_error whose message is the very line written to the output.
            QCOMPARE(QString::fromUtf8(error.what()), line);
        }
        QCOMPARE(outputLines(window), QStringList({line}));
        QVERIFY(!project.getSaved());
        // No row builds the pages, so a failed read leaves the project without a data set widget.
        QCOMPARE(project.getDataSetWidget() != nullptr, built);
    }

    // A save in place that did not finish left the old bytes beside the
    // project: the open names the copy and says whether the project matches
    // it, before the read, which a torn file may fail; the copy stays.
    void keptCopyIsNamedOnOpen_data()
    {
        QTest::addColumn<bool>("torn");
        QTest::newRow("the project as the copy holds it") << false;
        QTest::newRow("a torn project") << true;
    }

    void keptCopyIsNamedOnOpen()
    {
        QFETCH(bool, torn);
        const QString fileName = folder.filePath("kept.kvp");
        const QByteArray old = "<KyvernDesignerProject Version=\"1\" LearningTask=\"FunctionRegression\">"
                               "<Description>Old</Description></KyvernDesignerProject>\n";
        // A shorter new text over the old one: the old tail stays after it.
        const QByteArray shorter = "<KyvernDesignerProject Version=\"1\" LearningTask=\"FunctionRegression\"/>\n";
        // In the torn case, the old bytes from the shorter text's length onward are appended after
        // the shorter text. This leaves the old tail behind the new root, as an overwrite that did
        // not truncate would.
        writeFile(fileName, torn ? shorter + old.mid(shorter.size()) : old);
        // The copy beside the project holds the old bytes whole.
        writeFile(fileName + ".kept", old);

        MainWindow window;
        Project project(&window);
        project.setName("kept");
        project.setLocation(QDir(folder.path()));
        // The read succeeds only when the file is not torn; a torn file throws.
        bool read = true;
        try {
            project.readKVP();
        } catch (const std::logic_error&) {
            read = false;
        }
        QCOMPARE(read, !torn);
        const QStringList lines = outputLines(window);
        QVERIFY(!lines.isEmpty());
        const QString head = "Warning: " + fileName + ": a copy of its bytes from before a save that did not finish"
            " stands at " + fileName + ".kept (";
        QVERIFY2(lines.first().startsWith(head), qPrintable(lines.first()));
        QVERIFY2(lines.first().endsWith(torn ? "; the file does not match it: it holds what that save wrote, whole or"
                                               " torn, and the copy holds its bytes from before."
                                             : "; the file matches it, so that save changed nothing and the copy can be"
                                               " removed."),
                 qPrintable(lines.first()));
        // A torn file adds a second line, the read error, after the warning about the copy.
        QCOMPARE(lines.size(), torn ? 2 : 1);
        QVERIFY(QFileInfo::exists(fileName + ".kept"));
        // Removed so later tests writing kept.kvp into folder find no copy beside it.
        QFile::remove(fileName + ".kept");
    }

    void writingIntoAMissingFolder()
    {
        MainWindow window;
        // Created on the heap and deleted only after the checks, so the project is still attached
        // to the window while they run.
        auto* project = new Project(&window);
        project->setName("lost");
        project->setLocation(QDir(folder.filePath("no/such/folder")));
        project->setLearningTask(Project::FunctionRegression);
        // The title is taken before the write so the check can show that a failed write leaves it
        // unchanged.
        const QString title = window.windowTitle();
        project->writeKVP();
        QVERIFY(!project->getSaved());
        QCOMPARE(window.windowTitle(), title);
        // The line ends with the system's text for the failed open.
        QCOMPARE(outputLines(window), QStringList({"Error: Cannot write project file "
                                                 + folder.filePath("no/such/folder/lost.kvp")
                                                 + " to disc. No such file or directory."}));
        delete project;
    }

    // A write that fails part-way (a full disc, a file-size limit) is met at
    // the last buffered bytes: the old file stays whole, the project unsaved,
    // and the line says why.
    void saveFailingPartWayKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("closing");
        QTest::newRow("save") << false;
        QTest::newRow("close, yes") << true;
    }

    void saveFailingPartWayKeepsTheOldFile()
    {
        QFETCH(bool, closing);
        QTemporaryDir here;
        auto window = savedProjectWithData(here.path(), "FunctionRegression");
        Project* project = window->getProject();
        const QString fileName = project->getProjectFileName();
        const QByteArray before = readFile(fileName);
        // The saved file is over 1000 bytes, so a 1000-byte limit stops the new write part-way
        // through.
        QVERIFY(before.size() > 1000);
        project->setDescription("edited");
        project->setSaved(false);
        window->getOutputWidget()->cleanOutput();

        {
            // The limit is held only inside this block, so the save at the end of the test runs
            // without it.
            const FileSizeLimit limit(1000);
            ModalAnswers answers;
            if (closing) {
                // The close asks whether to save; answering Yes sends it through the same failing
                // save.
                answers.button(QMessageBox::Yes);
                window->on_actionCloseProject_triggered();
            } else {
                window->on_actionSaveProject_triggered();
            }
        }
        // After a failed save, the close leaves the project open.
        QCOMPARE(window->getProject(), project);
        QVERIFY(!project->getSaved());
        // The asterisk after the name marks the project unsaved in the title.
        QVERIFY(window->windowTitle().startsWith("odd*"));
        QCOMPARE(readFile(fileName), before);
        // No other file starting with odd is left in the folder after the failed write.
        QCOMPARE(QDir(here.path()).entryList({"odd*"}, QDir::Files), QStringList{"odd.kvp"});
        QCOMPARE(outputLines(*window),
                 QStringList("Error: Cannot write project file " + fileName + " to disc. File too large."));

        // Without the limit, the same edit saves normally.
        window->on_actionSaveProject_triggered();
        QVERIFY(project->getSaved());
        QVERIFY(readFile(fileName).contains("<Description>edited</Description>"));
    }

    // The instance items are written a block at a time beside the tree of the
    // rest: the bytes are the whole tree's, on either side of the shown-instances
    // limit and across blocks.
    void streamedInstanceItemsAreTheTreesBytes_data()
    {
        QTest::addColumn<int>("instances");
        QTest::newRow("two") << 2;
        QTest::newRow("all shown") << 1000;
        QTest::newRow("one hidden") << 1001;
        QTest::newRow("several blocks") << 60000;
    }

    void streamedInstanceItemsAreTheTreesBytes()
    {
        QFETCH(int, instances);
        QTemporaryDir here;
        MainWindow window;
        // The data file of two variables holds the row's number of instances.
        Project* project = savedProjectOfInstances(window, here, "items", "PatternRecognition", instances);
        QVERIFY2(project->getSaved(), qPrintable(outputLines(window).join("\n")));

        const QByteArray written = readFile(project->getProjectFileName());
        // Even past the 1000 shown instances and across several blocks, the streamed file equals
        // the serialised tree.
        QCOMPARE(written, project->toKVP().toString(1).toUtf8());
        // One <Use> element per instance plus two more, so 1001 instances give 1003.
        QCOMPARE(written.count("<Use>"), instances + 2);
        QXmlStreamReader strict(written);
        while (!strict.atEnd()) strict.readNext();
        QVERIFY2(!strict.hasError(), qPrintable(strict.errorString()));
    }

    // A stop asked between the blocks of instance items ends their write after
    // the first block, on the way to what the whole write gives.
    void instanceItemsWriteHearsAStop()
    {
        QTemporaryDir here;
        MainWindow window;
        Project* project = savedProjectOfInstances(window, here, "items", "FunctionRegression", 60000);
        QVERIFY(project->getSaved());
        // The text given to writeWithInstanceItems is built from toKVP(false), and the stop is
        // tested on that call directly.
        const QString text = XmlText::documentText(project->toKVP(false));
        const QByteArray whole = readFile(project->getProjectFileName());

        QByteArray stopped;
        QBuffer device(&stopped);
        QVERIFY(device.open(QIODevice::WriteOnly));
        int asks = 0;
        // The callback counts its calls and answers true on the first, so a stop is asked at the
        // first check. The write then returns false.
        QVERIFY(!project->getDataSetWidget()->writeWithInstanceItems(device, text, [&asks] { return ++asks > 0; }));
        // The stop was asked exactly once, between the first block and the next.
        QCOMPARE(asks, 1);
        // More than 1 MiB (1,048,576 bytes) was written, yet at least 1 MiB short of the whole
        // file. What was written is a prefix of the whole file.
        QVERIFY(stopped.size() > 1 << 20);
        QVERIFY(stopped.size() < whole.size() - (1 << 20));
        QVERIFY(whole.startsWith(stopped));
    }

    // A file whose data set is taken and whose later page refuses its element:
    // the instances go back to the uses the page held, in the table and past
    // the table's bound, and no other use of the file stays.
    void refusedReadGivesTheInstancesBack_data()
    {
        QTest::addColumn<int>("instances");
        // 1500 instances lie past the table's bound; 30 fit inside it.
        QTest::newRow("in the table") << 30;
        QTest::newRow("past the table") << 1500;
    }
    void refusedReadGivesTheInstancesBack()
    {
        QFETCH(int, instances);
        QTemporaryDir here;
        MainWindow window;
        Project* project = savedProjectOfInstances(window, here, "uses", "FunctionRegression", instances);
        QVERIFY2(project->getSaved(), qPrintable(outputLines(window).join("\n")));
        // The document as the project holds it before the refused read, for comparison afterwards.
        const QString shown = project->toKVP().toString(1);

        QString changed = QString::fromUtf8(readFile(project->getProjectFileName()));
        // Every instance's use is set to Unused in the file, so a read that kept them would show
        // in the unused count.
        changed.replace(QRegularExpression("<Use>(Training|Generalization|Testing)</Use>"), "<Use>Unused</Use>");
        // DotMatchesEverything lets the match span lines, and the greedy .* reaches the last
        // closing tag. The whole element is replaced by one the page refuses.
        changed.replace(QRegularExpression("<PerformanceFunctional>.*</PerformanceFunctional>",
                                           QRegularExpression::DotMatchesEverythingOption),
                        "<PerformanceFunctional><Regularization Type=\"NONE\"/></PerformanceFunctional>");
        writeFile(project->getProjectFileName(), changed.toUtf8());

        QVERIFY_EXCEPTION_THROWN(project->readKVP(), std::logic_error);
        QCOMPARE(project->toKVP().toString(1), shown);
        // No instance stays Unused after the refused read.
        QCOMPARE(project->getDataSetWidget()->getUnusedInstancesNumber(), 0u);
    }

    // A document that cannot be built must not cost the file on disc.
    void failedBuildLeavesTheOldFile()
    {
        MainWindow window;
        Project project(&window);
        project.setName("kept");
        project.setLocation(QDir(folder.path()));
        project.setLearningTask(Project::FunctionRegression);
        project.writeKVP();
        const QByteArray before = readFile(folder.filePath("kept.kvp"));
        QVERIFY(!before.isEmpty());

        // Task 7 is not a known task, so building the document throws.
        project.setLearningTask(static_cast<Project::LearningTask>(7));
        project.setSaved(false);
        QVERIFY_EXCEPTION_THROWN(project.writeKVP(), std::logic_error);
        // The throw leaves the file on disc exactly as the earlier write left it.
        QCOMPARE(readFile(folder.filePath("kept.kvp")), before);
        QVERIFY(!project.getSaved());
        // No temporary or backup file is left beside it.
        QCOMPARE(QDir(folder.path()).entryList({"kept*"}, QDir::Files), QStringList({"kept.kvp"}));
    }

    // A name typed into a cell whose editor is still open is what the save
    // takes: by Ctrl+S, and by the save Close asks about (which, without the
    // edit taken, would not even ask).
    void cellBeingEditedIsSaved_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<QString>("command");
        const struct {
            const char* name;
            const char* page;
            const char* table;
        } tables[] = {{"network inputs", "neural network", "inputsTableWidget"},
                      {"network outputs", "neural network", "outputsTableWidget"},
                      {"data set variables", "data set", "variablesTableWidget"}};
        // Three tables times two commands give six rows.
        for (const auto& table : tables)
            for (const char* command : {"Ctrl+S", "Close, Yes"})
                QTest::newRow(QByteArray(table.name) + ", " + command) << table.page << table.table << command;
    }

    void cellBeingEditedIsSaved()
    {
        QFETCH(QString, page);
        QFETCH(QString, tableName);
        QFETCH(QString, command);
        QTemporaryDir here;
        auto window = shownProjectWithData(here.path(), page);
        QVERIFY(window);
        Project* project = window->getProject();
        const QString fileName = project->getProjectFileName();
        auto* cells = window->findChild<QTableWidget*>(tableName);
        QVERIFY(cells && cells->rowCount() > 0);
        // Moving to a cell counts as an edit: saved first, only the typing is new.
        cells->setCurrentCell(0, 0);
        window->on_actionSaveProject_triggered();
        // The typed text sits only in the open editor. The project is still saved and the file
        // does not hold it yet.
        QLineEdit* editor = openCellEditor(cells, 0, 0);
        QVERIFY(editor);
        QTest::keyClicks(editor, "typed name");
        QVERIFY(project->getSaved());
        QVERIFY(!readFile(fileName).contains("typed name"));

        // The answers object covers the whole test, so any dialog not answered below is recorded
        // in unexpected.
        ModalAnswers answers;
        if (command == "Ctrl+S") {
            // Ctrl+S is sent to the open editor itself, as the user would press it while typing.
            QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
            QVERIFY(project->getSaved());
            QCOMPARE(cells->item(0, 0)->text(), QString("typed name"));
            // A title without the asterisk shows that the save completed.
            QCOMPARE(window->windowTitle(), QString("odd - Kyvern Designer - Editor"));
        } else {
            answers.button(QMessageBox::Yes);
            window->findChild<QAction*>("actionCloseProject")->trigger();
            QVERIFY(!window->getProject());
            // Exactly one question is asked: the save-before-close question.
            QCOMPARE(answers.texts, QStringList{"The current project will be closed. Save changes?"});
        }
        QCOMPARE(answers.unexpected, QStringList());
        const QByteArray saved = readFile(fileName);
        QVERIFY2(saved.contains("<Name>typed name</Name>"), saved.constData());

        MainWindow reopened;
        // Reopening in a new window shows the typed name came from the file, not from the old
        // window.
        reopened.setExistingProject(fileName);
        QVERIFY(reopened.getProject());
        QCOMPARE(reopened.findChild<QTableWidget*>(tableName)->item(0, 0)->text(), QString("typed name"));
    }

    // A count typed half-way into a focused box stays as typed through the
    // save, which it stops with its line: the value of before is not saved
    // in its place.
    void refusedFieldBeingEditedStopsTheSave()
    {
        QTemporaryDir here;
        auto window = shownProjectWithData(here.path(), "neural network");
        QVERIFY(window);
        Project* project = window->getProject();
        window->getTabWidget()->setCurrentWidget(project->getTrainingStrategyWidget());
        // A box of the main algorithm's page, which the save writes.
        auto* algorithms = window->findChild<QStackedWidget*>("mainTrainingStackedWidget");
        QVERIFY(algorithms && algorithms->currentWidget());
        // The first spin box on the main algorithm's current page.
        auto* box = algorithms->currentWidget()->findChild<QSpinBox*>();
        QVERIFY(box);
        box->setFocus();
        QVERIFY(box->hasFocus());
        auto* typed = box->findChild<QLineEdit*>();
        QVERIFY(typed);
        typed->selectAll();
        // A spin box takes whole numbers, so "2,5" cannot become a value.
        QTest::keyClicks(box, "2,5");
        const QByteArray before = readFile(project->getProjectFileName());
        const int linesBefore = outputLines(*window).size();

        // Ctrl+S goes to the focused widget, the spin box's line edit, so the save starts with the
        // edit still open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        const QStringList lines = outputLines(*window).mid(linesBefore);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains("holds \"2,5\". Please, type a whole number."), qPrintable(lines.first()));
        // The typed text and the focus stay with the box, so the user can correct it.
        QCOMPARE(typed->text(), QString("2,5"));
        QVERIFY(box->hasFocus());
        QVERIFY(!project->getSaved());
        QCOMPARE(readFile(project->getProjectFileName()), before);
    }

    // An apostrophe or backslash typed into a name, unit or description is
    // written as a blank or slash: once saved, the page shows what the file
    // holds, and one line says so.
    void savedTextsShowAsWritten_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("element");
        QTest::newRow("input name") << "neural network" << "inputsTableWidget" << 0 << "Name";
        QTest::newRow("output units") << "neural network" << "outputsTableWidget" << 1 << "Units";
        QTest::newRow("variable description") << "data set" << "variablesTableWidget" << 2 << "Description";
    }

    void savedTextsShowAsWritten()
    {
        QFETCH(QString, page);
        QFETCH(QString, tableName);
        QFETCH(int, column);
        QFETCH(QString, element);
        QTemporaryDir here;
        auto window = shownProjectWithData(here.path(), page);
        QVERIFY(window);
        Project* project = window->getProject();
        auto* cells = window->findChild<QTableWidget*>(tableName);
        QLineEdit* editor = openCellEditor(cells, 0, column);
        QVERIFY(editor);
        // In C++ source "\\kg" is one backslash followed by kg.
        QTest::keyClicks(editor, "O'Brien\\kg");
        QTest::keyClick(editor, Qt::Key_Return);
        // Return commits the editor; the wait lasts until the cell holds the typed text.
        WAIT_UNTIL(cells->item(0, column)->text() == "O'Brien\\kg", "the cell's text taken by Enter");
        const int linesBefore = outputLines(*window).size();

        window->findChild<QAction*>("actionSaveProject")->trigger();
        QVERIFY(project->getSaved());
        // After the save, the apostrophe shows as a blank and the backslash as a slash in the
        // cell.
        QCOMPARE(cells->item(0, column)->text(), QString("O Brien/kg"));
        const QByteArray saved = readFile(project->getProjectFileName());
        QVERIFY2(saved.contains(("<" + element + ">O Brien/kg</" + element + ">").toUtf8()), saved.constData());
        QCOMPARE(outputLines(*window).mid(linesBefore),
                 QStringList{"Warning: Names, units and descriptions are saved with a blank for each apostrophe and a "
                             "slash for each backslash; the pages show them as saved."});

        // Saved again as shown, nothing more is said.
        project->setSaved(false);
        window->findChild<QAction*>("actionSaveProject")->trigger();
        QCOMPARE(readFile(project->getProjectFileName()), saved);
        // Only the one earlier warning is in the output; the second save adds none.
        QCOMPARE(outputLines(*window).size(), linesBefore + 1);
    }

    void clearMarksUnsaved()
    {
        MainWindow window;
        window.setNewProject("clear", folder.path(), "PatternRecognition");
        Project* project = window.getProject();
        // A newly created project starts out saved.
        QVERIFY(project->getSaved());
        project->clear();
        QVERIFY(!project->getSaved());
        // clear marks the project unsaved, and the asterisk after the name shows it in the title.
        QCOMPARE(window.windowTitle(), QString("clear* - Kyvern Designer - Editor"));
    }

    // Last: once raised, the signal stays pending for the rest of the program.
    // A logout or kill while a project or data file is read ends the read with
    // its line, and the pages stay as they were.
    void endingSignalEndsTheReads()
    {
        QTemporaryDir here;
        // A second data file with three rows, used for the refused setDataFile below.
        writeFile(here.filePath("other.dat"), "1 2\n3 4\n5 6\n");
        MainWindow window;
        Project* project = savedProjectOfInstances(window, here, "ending", "FunctionRegression", 1500);
        QVERIFY(project->getSaved());
        const QString shown = project->toKVP().toString(1);
        QString changed = QString::fromUtf8(readFile(project->getProjectFileName()));
        // Every use is set to Unused in the file, so a completed read would change the document;
        // the last check shows it did not.
        changed.replace(QRegularExpression("<Use>(Training|Generalization|Testing)</Use>"), "<Use>Unused</Use>");
        writeFile(project->getProjectFileName(), changed.toUtf8());

        // Made before the raise: the default SIGTERM action would end the process, and the test
        // relies on this object receiving the signal instead.
        const TerminationSignals ending;
        std::raise(SIGTERM);
        const int linesBefore = outputLines(window).size();
        QVERIFY_EXCEPTION_THROWN(project->readKVP(), std::logic_error);
        // A data file read is refused the same way as the project read.
        QVERIFY_EXCEPTION_THROWN(project->getDataSetWidget()->setDataFile("other.dat"), std::logic_error);
        QCOMPARE(outputLines(window).mid(linesBefore),
                 QStringList({"Error: Project file " + project->getProjectFileName()
                                  + " was not read: the editor is ending.",
                              "Error: Data file other.dat was not read: the editor is ending."}));
        // The pages still hold what they held before either read.
        QCOMPARE(project->toKVP().toString(1), shown);
    }
};

// Creates the application object and runs the slots in declaration order. The moc file is included
// because the class is declared in this source file.
QTEST_MAIN(TestProject)
#include "test_project.moc"
