/*
 * Drives a MainWindow through its project commands: new, open, open a given file, close, exit and
 * closing the window, plus save, save as and edit description. ModalAnswers answers each modal
 * dialog the call opens. Each test then checks the project pointer, the saved flag, the window
 * title, the tabs and docks, the output panel lines and the files on disc. initTestCase points
 * HOME at a temporary folder so the default project location is its Documents folder; fileOf,
 * onDisc and unsavedWindow all build on that path. Answers are queued before the triggering call,
 * because the dialogs are modal and run inside that call.
 */
#include "DataSetWidget.h"
#include "LoadProgress.h"
#include "LoadProgressDialog.h"
#include "MainWindow.h"
#include "OutputWidget.h"
#include "Project.h"
#include "StartPageWidget.h"
#include "TaskManagerWidget.h"

#include "ModalAnswers.h"
#include "ProgressShown.h"

#include "EditorTestSupport.h"

#include <QtTest>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QDockWidget>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

#include <memory>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {


// The six ways the open project can be replaced or the window left. run() maps each to its entry
// point. Data rows store them as int because that is the column type they are declared with, and
// cast back with Command(...).
enum Command { NewProject, OpenProject, SetExistingProject, CloseProject, Exit, CloseEvent };

// Message texts compared literally against what each message box shows. New, open and close share
// the first one. Exit and the close event share the title and question below it.
const QString closedQuestion = "The current project will be closed. Save changes?";
const QString exitTitle = "Exit Kyvern Designer - Editor";
const QString exitQuestion = "Save actual project before exit?";

}

// QTest runs each private slot in declaration order, after initTestCase. The temporary home lives
// for the whole object, so files written by one test (other.kvp, work.kvp) can still be there for
// the next. Tests that depend on a file's absence or content remove or rewrite it first.
class TestProjectCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir home;
    // Absolute path of HOME/Documents, set in initTestCase. Every helper and most expected strings
    // are built from it, so it must be filled before any test runs.
    QString projects;

    // A shown window whose project "work" has an edit that is not on disc yet.
    std::unique_ptr<MainWindow> unsavedWindow(const QString& name = "work")
    {
        // setNewProject writes name.kvp into projects; savedOverAgainAndAgain checks the file
        // exists right after this helper. The description is then changed and the saved flag
        // cleared, so the file on disc lacks "changed" until something saves it. The window is
        // shown because several tests compare isVisible() before and after a command.
        auto window = std::make_unique<MainWindow>();
        window->show();
        window->setNewProject(name, projects, "FunctionRegression");
        window->getProject()->setDescription("changed");
        window->getProject()->setSaved(false);
        return window;
    }

    // Expected project file path for a name. For example, "work" gives projects + "/work.kvp".
    QString fileOf(const QString& name) const { return projects + "/" + name + ".kvp"; }

    // True only when the file carries the description set by unsavedWindow. It therefore tells
    // whether a command saved the pending edit.
    bool onDisc(const QString& name) const { return readFile(fileOf(name)).contains("<Description>changed"); }

    // The argument is used only by SetExistingProject; the other commands ignore it. CloseEvent
    // goes through QWidget::close, so the window's close-event handling runs instead of the Exit
    // slot.
    static void run(MainWindow& window, Command command, const QString& argument = QString())
    {
        switch (command) {
        case NewProject: window.on_actionNewProject_triggered(); break;
        case OpenProject: window.on_actionOpenProject_triggered(); break;
        case SetExistingProject: window.setExistingProject(argument); break;
        case CloseProject: window.on_actionCloseProject_triggered(); break;
        case Exit: window.on_actionExit_triggered(); break;
        case CloseEvent: window.close(); break;
        }
    }

    static QPushButton* stopButton(MainWindow& window)
    {
        // Looked up by object name inside the output widget. The engine tests read its enabled
        // state to see whether a stop is offered.
        return window.getOutputWidget()->findChild<QPushButton*>("stopPushButton");
    }

    // Handler for the dialog that follows a question, such as the new-project dialog or the file
    // chooser. Rejecting it ends the command there. A failing QVERIFY here returns from this
    // helper and marks the running test as failed.
    static void rejectDialog(QWidget* widget)
    {
        auto* dialog = qobject_cast<QDialog*>(widget);
        QVERIFY(dialog);
        dialog->reject();
    }

private slots:
    void initTestCase()
    {
        initEditorResources();
        QVERIFY(home.isValid());
        // Set before any MainWindow exists, so every default location the editor derives from HOME
        // lands in the temporary folder.
        qputenv("HOME", home.path().toUtf8());
        projects = home.path() + "/Documents";
        // mkpath also succeeds when the folder is already there. Tests that need a missing
        // Documents use their own HOME instead.
        QVERIFY(QDir().mkpath(projects));
        // Exit and the close event hide the window. With Qt's default of quitting when the last
        // window closes, hiding it would stop the application during a test.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void questions_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // Each command carries the title and text of the question it asks. Opening a given file
        // names the project in its question ("Project work will be closed...") instead of using
        // closedQuestion.
        const struct {
            Command command;
            const char* name;
            QString title;
            QString text;
        } commands[] = {
            {NewProject, "new", "New project", closedQuestion},
            {OpenProject, "open", "Open project", closedQuestion},
            {SetExistingProject, "open file", "Open project", "Project work will be closed. Save changes?"},
            {CloseProject, "close", "Close project", closedQuestion},
            {Exit, "exit", exitTitle, exitQuestion},
            {CloseEvent, "close event", exitTitle, exitQuestion},
        };
        const struct {
            QMessageBox::StandardButton button;
            const char* name;
        } answers[] = {{QMessageBox::Yes, "yes"}, {QMessageBox::No, "no"}, {QMessageBox::Cancel, "cancel"}};
        // Cross product of six commands and three answers gives 18 rows, named like "open file
        // cancel".
        for (const auto& command : commands)
            for (const auto& answer : answers)
                QTest::newRow(QByteArray(command.name) + " " + answer.name)
                    << int(command.command) << int(answer.button) << command.title << command.text;
    }

    void questions()
    {
        QFETCH(int, command);
        QFETCH(int, answer);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // Every row starts from the unsaved "work" project, so each command must ask before
        // discarding it.
        auto window = unsavedWindow();
        Project* before = window->getProject();
        const QString other = projects + "/other.kvp";
        // other.kvp is removed for every row, so only the SetExistingProject row has a file at the
        // path passed to run.
        QFile::remove(other);
        if (command == SetExistingProject) {
            // The writer is scoped, so other.kvp exists with the PatternRecognition task and the
            // writer window is gone before the command runs.
            MainWindow writer;
            writer.setNewProject("other", projects, "PatternRecognition");
        }

        ModalAnswers answers;
        answers.button(QMessageBox::StandardButton(answer));
        // Any answer other than Cancel lets the command go on. New and Open then show their own
        // dialog, which rejectDialog cancels so no other project takes the place of the closed
        // one.
        const bool goesOn = answer != QMessageBox::Cancel;
        if (goesOn && (command == NewProject || command == OpenProject)) answers.handle(rejectDialog);
        run(*window, Command(command), other);
        // Exactly one message box with the expected title and text, no queued answer left over and
        // nothing unanswered recorded.
        QCOMPARE(answers.pending(), 0);
        QVERIFY2(answers.unexpected.isEmpty(), qPrintable(answers.unexpected.join(",")));
        QCOMPARE(answers.titles, QStringList({title}));
        QCOMPARE(answers.texts, QStringList({text}));

        // Only Yes writes the "changed" description. No and Cancel leave the file as setNewProject
        // wrote it.
        QCOMPARE(onDisc("work"), answer == QMessageBox::Yes);
        // Cancel keeps the very same Project object, still unsaved and visible. The "*" in the
        // title marks the unsaved state.
        if (!goesOn) {
            QCOMPARE(window->getProject(), before);
            QVERIFY(!before->getSaved());
            QVERIFY(window->isVisible());
            QCOMPARE(window->windowTitle(), QString("work* - Kyvern Designer - Editor"));
            return;
        }
        // Opening a file replaces "work" with "other", read with its learning task, and the last
        // output line is the load's "Done!".
        if (command == SetExistingProject) {
            QVERIFY(window->getProject());
            QCOMPARE(window->getProject()->getName(), QString("other"));
            QCOMPARE(window->getProject()->getLearningTask(), Project::PatternRecognition);
            QCOMPARE(outputLines(*window).last(), QString("Done!"));
            return;
        }
        // The remaining cases are New and Open with the dialog rejected, Close, Exit and the close
        // event; all leave no project. Exit and the close event also hide the window. The others
        // restore the empty look: the start page as the only tab and the task manager dock hidden.
        QCOMPARE(window->getProject(), static_cast<Project*>(nullptr));
        QCOMPARE(window->isVisible(), command != Exit && command != CloseEvent);
        if (command != Exit && command != CloseEvent) {
            QCOMPARE(window->windowTitle(), QString("Kyvern Designer - Editor"));
            QCOMPARE(window->getTabWidget()->indexOf(window->getStartPageWidget()), 0);
            QCOMPARE(window->getTabWidget()->count(), 1);
            QVERIFY(window->getTaskManagerDockWidget()->isHidden());
        }
    }

    // A Yes whose save fails must not discard the project.
    void failedSaveCountsAsCancel_data()
    {
        // One row per command, all answered Yes.
        QTest::addColumn<int>("command");
        QTest::newRow("new") << int(NewProject);
        QTest::newRow("open") << int(OpenProject);
        QTest::newRow("open file") << int(SetExistingProject);
        QTest::newRow("close") << int(CloseProject);
        QTest::newRow("exit") << int(Exit);
        QTest::newRow("close event") << int(CloseEvent);
    }

    void failedSaveCountsAsCancel()
    {
        QFETCH(int, command);
        auto window = unsavedWindow();
        Project* before = window->getProject();
        // The location now names folders that do not exist. Saving "work" on the Yes answer must
        // therefore fail, with work.kvp under gone/away in the error.
        before->setLocation(QDir(projects + "/gone/away"));
        // This writer lives to the end of the test. It only provides other.kvp for the row that
        // opens a given file.
        MainWindow writer;
        writer.setNewProject("other", projects, "PatternRecognition");

        ModalAnswers answers;
        answers.button(QMessageBox::Yes);
        // No handler is queued for a follow-up dialog. If a command went past the failed save and
        // opened its dialog, it would show up in unexpected.
        run(*window, Command(command), projects + "/other.kvp");
        QCOMPARE(answers.pending(), 0);
        QVERIFY2(answers.unexpected.isEmpty(), qPrintable(answers.unexpected.join(",")));
        QCOMPARE(window->getProject(), before);
        QVERIFY(!before->getSaved());
        QVERIFY(window->isVisible());
        // The error line ends with the system's reason, here that the folder does not exist.
        QCOMPARE(outputLines(*window).last(),
                 "Error: Cannot write project file " + projects
                     + "/gone/away/work.kvp to disc. No such file or directory.");
    }

    // Yes at the question saves the open project and the file is read at
    // once, in one turn of the event loop. A call held during the save
    // waits through the read: it runs once, after it, on the filled pages.
    void heldCallWaitsForTheLastOfBackToBackLoads()
    {
        {
            // Builds other.kvp with a data file of three rows and four columns, saved explicitly.
            // The load later reports 4 variables from it.
            MainWindow writer;
            writer.setNewProject("other", projects, "FunctionRegression");
            QFile data(projects + "/other.dat");
            QVERIFY(data.open(QIODevice::WriteOnly));
            data.write("1 2 3 4\n5 6 7 8\n9 10 11 12\n");
            data.close();
            // The data file name is given relative to the project folder, where other.dat was
            // written.
            writer.getProject()->getDataSetWidget()->setDataFile("other.dat");
            writer.getProject()->setSaved(false);
            writer.on_actionSaveProject_triggered();
            QVERIFY(writer.getProject()->getSaved());
        }
        auto window = unsavedWindow();
        // The previous show delay is kept and restored by the scope guard even when a check
        // returns early. A delay of 0 makes each progress dialog appear at once, so ProgressShown
        // sees both the save and the load.
        const int delay = LoadProgress::showDelay();
        const auto restore = qScopeGuard([delay] { LoadProgress::setShowDelay(delay); });
        LoadProgress::setShowDelay(0);

        QStringList shown;
        int runs = 0;
        bool ranDuringLoad = true;
        QString ranOn;
        unsigned variablesThen = 0;
        // Receives each progress dialog as it appears and records its title. Only on the first
        // one, the save, does it register a call with runWhenIdle; later dialogs are just
        // recorded.
        ProgressShown progressShown([&](LoadProgressDialog* dialog) {
            shown << dialog->windowTitle();
            if (shown.size() > 1) return;
            LoadProgress::runWhenIdle(window.get(), [&] {
                // The call records how often it ran, whether a load was still in progress then,
                // which project was open and how many variables its data set had. For a project
                // without a data set widget the count stays 0.
                ++runs;
                ranDuringLoad = LoadProgress::inProgress();
                Project* project = window->getProject();
                ranOn = project ? project->getName() : QString();
                variablesThen = project && project->getDataSetWidget() ? project->getDataSetWidget()->getVariablesNumber() : 0;
            });
        });
        ModalAnswers answers;
        answers.button(QMessageBox::Yes);
        // Yes saves "work", then "other" is read in the same call.
        window->setExistingProject(fileOf("other"));
        QCOMPARE(answers.pending(), 0);
        QVERIFY(onDisc("work"));
        // "Saving" then "Loading": both dialogs appeared, in that order.
        QCOMPARE(shown, QStringList({"Saving", "Loading"}));
        QCOMPARE(window->getProject()->getName(), QString("other"));
        // The held call has not run when setExistingProject returns. It waits through the load and
        // runs only once the loop is free again.
        QCOMPARE(runs, 0);
        // Waits up to the hang bound for the call to run.
        QVERIFY(QTest::qWaitFor([&] { return runs > 0; }, Waits::hangBound));
        QCOMPARE(ranDuringLoad, false);
        QCOMPARE(ranOn, QString("other"));
        // The first data row "1 2 3 4" gives 4 variables, so the call saw the data set already
        // filled.
        QCOMPARE(variablesThen, 4u);
        // Flushing what is still posted shows the call does not run a second time.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(runs, 1);
    }

    void savedProjectAsksOnlyNewAndOpen_data()
    {
        // The question about closing is asked even for a saved project, but only by New and Open.
        // The other four commands act without a question.
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("asks");
        QTest::newRow("new") << int(NewProject) << true;
        QTest::newRow("open") << int(OpenProject) << true;
        QTest::newRow("open file") << int(SetExistingProject) << false;
        QTest::newRow("close") << int(CloseProject) << false;
        QTest::newRow("exit") << int(Exit) << false;
        QTest::newRow("close event") << int(CloseEvent) << false;
    }

    void savedProjectAsksOnlyNewAndOpen()
    {
        QFETCH(int, command);
        QFETCH(bool, asks);
        auto window = unsavedWindow();
        // Writing the file also marks the project saved, so "work" no longer differs from its
        // file.
        window->getProject()->writeKVP();
        QVERIFY(window->getProject()->getSaved());

        ModalAnswers answers;
        // New and Open get No to the question and then have their dialog rejected. For the others
        // any message box would land in unexpected.
        if (asks) {
            answers.button(QMessageBox::No);
            answers.handle(rejectDialog);
        }
        // The open-file row reopens work.kvp itself.
        run(*window, Command(command), fileOf("work"));
        QCOMPARE(answers.pending(), 0);
        QVERIFY2(answers.unexpected.isEmpty(), qPrintable(answers.unexpected.join(",")));
        // Exit and the close event leave a saved project to the window's destructor.
        const bool leaving = command == Exit || command == CloseEvent;
        // A project remains after opening a file (the reopened one) and after leaving. New, Open
        // and Close leave none.
        QCOMPARE(window->getProject() != nullptr, command == SetExistingProject || leaving);
        QCOMPARE(window->isVisible(), !leaving);
    }

    void newProjectCreatesItsFolderAndFile()
    {
        MainWindow window;
        window.show();
        // An earlier output line shows that creating a project keeps what the panel already holds.
        window.getOutputWidget()->writeInformationMessage("earlier");
        // The folder exists before the command, so asking to create it must still work when it is
        // already there.
        QVERIFY(QDir(projects).mkpath("Fresh"));

        ModalAnswers answers;
        // Fills the new-project dialog through its widgets' object names and clicks Ok, so the
        // command sees a normal accept.
        answers.handle([this](QWidget* widget) {
            QCOMPARE(widget->objectName(), QString("NewProjectDialog"));
            widget->findChild<QLineEdit*>("nameLineEdit")->setText("Fresh");
            widget->findChild<QLineEdit*>("locationLineEdit")->setText(projects);
            widget->findChild<QCheckBox*>("createDirectoryCheckBox")->setChecked(true);
            widget->findChild<QDialogButtonBox*>("okCancelButtonBox")->button(QDialogButtonBox::Ok)->click();
        });
        window.on_actionNewProject_triggered();
        QCOMPARE(answers.pending(), 0);
        QVERIFY(answers.unexpected.isEmpty());

        QVERIFY(QFile::exists(projects + "/Fresh/Fresh.kvp"));
        QCOMPARE(window.getProject()->getName(), QString("Fresh"));
        QVERIFY(window.getProject()->getSaved());
        QCOMPARE(window.windowTitle(), QString("Fresh - Kyvern Designer - Editor"));
        // New project reports the plain name, without the ".kvp" that Open adds.
        QCOMPARE(outputLines(window), QStringList({"earlier", "Setting project file Fresh...", "Done!"}));
        QTabWidget* tabs = window.getTabWidget();
        // Start page plus four project pages, with the first project page made current.
        QCOMPARE(tabs->count(), 5);
        QCOMPARE(tabs->indexOf(window.getStartPageWidget()), 0);
        QCOMPARE(tabs->currentIndex(), 1);
        QVERIFY(window.getTaskManagerDockWidget()->isVisible());
        QVERIFY(window.getOutputDockWidget()->isVisible());
    }

    // A fresh home has no Documents folder: New project with the default
    // location makes the folders it goes into, parents included. A folder
    // that cannot be made leaves the project open and unsaved, with the
    // line that says why and no "Done!".
    void newProjectMakesTheFoldersItNeeds_data()
    {
        // createFolder asks for a project folder under Documents. underAFile puts HOME under a
        // regular file, so no folder can be made.
        QTest::addColumn<bool>("createFolder");
        QTest::addColumn<bool>("underAFile");
        QTest::newRow("project folder in a new Documents") << true << false;
        QTest::newRow("a new Documents only") << false << false;
        QTest::newRow("home under a file") << true << true;
    }

    void newProjectMakesTheFoldersItNeeds()
    {
        QFETCH(bool, createFolder);
        QFETCH(bool, underAFile);
        // The temporary folder holds no "home" yet, so Documents and everything under it must be
        // made by the command.
        QTemporaryDir fresh;
        QString freshHome = fresh.filePath("home");
        if (underAFile) {
            // Opening for writing creates the file. It closes when the QFile leaves scope, and
            // "file/home" then lies beneath a regular file.
            QFile file(fresh.filePath("file"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            freshHome = fresh.filePath("file/home");
        }
        // Puts HOME back when the test ends, even on an early return from a failed check. Later
        // tests rely on the class's own home.
        struct RestoreHome
        {
            QByteArray home = qgetenv("HOME");
            ~RestoreHome() { qputenv("HOME", home); }
        } restore;
        // encodeName gives the bytes the file system uses, as the environment needs them.
        qputenv("HOME", QFile::encodeName(freshHome));

        MainWindow window;
        ModalAnswers answers;
        // Leaves the name and location at the dialog's defaults, NewProject under HOME/Documents,
        // and sets only the folder box.
        answers.handle([createFolder](QWidget* widget) {
            widget->findChild<QCheckBox*>("createDirectoryCheckBox")->setChecked(createFolder);
            widget->findChild<QDialogButtonBox*>("okCancelButtonBox")->button(QDialogButtonBox::Ok)->click();
        });
        window.on_actionNewProject_triggered();
        QCOMPARE(answers.pending(), 0);
        QVERIFY(answers.unexpected.isEmpty());

        // For example, createFolder gives freshHome/Documents/NewProject/NewProject.kvp; without
        // it the file lies directly in Documents.
        const QString fileName = freshHome + (createFolder ? "/Documents/NewProject" : "/Documents") + "/NewProject.kvp";
        QVERIFY(window.getProject());
        QCOMPARE(window.getProject()->getSaved(), !underAFile);
        QCOMPARE(QFileInfo(fileName).isFile(), !underAFile);
        // The error names freshHome, the first folder that cannot be made under a regular file,
        // with the system's "Not a directory".
        const QString last = underAFile ? "Error: Cannot make project folder " + freshHome + ". Not a directory."
                                        : QString("Done!");
        QCOMPARE(outputLines(window), QStringList({"Setting project file NewProject...", last}));
        QCOMPARE(window.windowTitle(),
                 QString(underAFile ? "NewProject* - Kyvern Designer - Editor" : "NewProject - Kyvern Designer - Editor"));
    }

    // Each step of New project that fails names itself, the path and the
    // system's reason; the folders the command made for a project it could
    // not write are taken away again, and nothing else. Home is a folder
    // whose Documents is a link to nothing.
    void newProjectNamesTheStepThatFailed_data()
    {
        // "%1" in location and line stands for the base folder, filled in at run time. An empty
        // location keeps the dialog's default under HOME.
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("createFolder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("line");
        // 256 characters fail as a folder name in the rows below. 252 fit as a folder, but 252
        // plus ".kvp" is 256 again, so the file step fails instead.
        const QString tooLong(256, 'a');
        const QString longest(252, 'a');
        const QString users(252, 'u');
        // Making the project folder inside a regular file fails with "Not a directory".
        QTest::newRow("folder under a file") << "%1/file" << true << "NewProject"
                                             << "Error: Cannot make project folder %1/file/NewProject. Not a directory.";
        // Documents is a link to a missing target. The error names the link's target and the
        // reason, with or without a project folder asked for.
        QTest::newRow("Documents a link to nothing")
            << QString() << false << "NewProject"
            << "Error: Cannot make project folder %1/home/Documents. It is a link to %1/gone (No such file or directory).";
        QTest::newRow("Documents a link to nothing, folder in it")
            << QString() << true << "NewProject"
            << "Error: Cannot make project folder %1/home/Documents. It is a link to %1/gone (No such file or directory).";
        // The folder step fails, so no file is tried.
        QTest::newRow("name too long for a folder")
            << "%1" << true << tooLong << "Error: Cannot make project folder %1/" + tooLong + ". File name too long.";
        // The folder is made, then the file fails. The folder must be taken away again, as the
        // final listing shows.
        QTest::newRow("name too long for the file")
            << "%1" << true << longest
            << "Error: Cannot write project file %1/" + longest + "/" + longest + ".kvp to disc. File name too long.";
        QTest::newRow("name too long for the file, no folder made")
            << "%1" << false << tooLong << "Error: Cannot write project file %1/" + tooLong + ".kvp to disc. File name too long.";
        // Both "new" and "deeper" are made by the command and must be removed along with the
        // project folder.
        QTest::newRow("new folders above a file too long")
            << "%1/new/deeper" << true << longest
            << "Error: Cannot write project file %1/new/deeper/" + longest + "/" + longest
                   + ".kvp to disc. File name too long.";
        // The 252-'u' folder exists before the command and holds mine.txt. The command uses it as
        // the project folder, fails on the file, and must leave that folder in place.
        QTest::newRow("the user's own folder stays")
            << "%1" << true << users
            << "Error: Cannot write project file %1/" + users + "/" + users + ".kvp to disc. File name too long.";
    }

    void newProjectNamesTheStepThatFailed()
    {
        QFETCH(QString, location);
        QFETCH(bool, createFolder);
        QFETCH(QString, name);
        QFETCH(QString, line);
        QTemporaryDir base;
        QVERIFY(QDir(base.path()).mkpath("home"));
        // A link to "gone", which does not exist. It serves the rows that use the default
        // Documents location.
        QVERIFY(QFile::link(base.filePath("gone"), base.filePath("home/Documents")));
        QFile file(base.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString users(252, 'u');
        QVERIFY(QDir(base.path()).mkpath(users));
        QFile mine(base.filePath(users + "/mine.txt"));
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.close();
        // Lists every entry under base recursively, hidden and system ones (such as the link)
        // included, sorted. Comparing the lists before and after shows exactly what the command
        // left behind.
        const auto entries = [&base] {
            QStringList found;
            QDirIterator it(base.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) found.append(it.next());
            found.sort();
            return found;
        };
        const QStringList before = entries();

        struct RestoreHome
        {
            QByteArray home = qgetenv("HOME");
            ~RestoreHome() { qputenv("HOME", home); }
        } restore;
        qputenv("HOME", QFile::encodeName(base.filePath("home")));
        MainWindow window;
        ModalAnswers answers;
        answers.handle([&](QWidget* widget) {
            widget->findChild<QLineEdit*>("nameLineEdit")->setText(name);
            // Rows with an empty location skip this line, so the dialog's own default under HOME
            // is used.
            if (!location.isEmpty())
                widget->findChild<QLineEdit*>("locationLineEdit")->setText(location.arg(base.path()));
            widget->findChild<QCheckBox*>("createDirectoryCheckBox")->setChecked(createFolder);
            widget->findChild<QDialogButtonBox*>("okCancelButtonBox")->button(QDialogButtonBox::Ok)->click();
        });
        window.on_actionNewProject_triggered();
        QCOMPARE(answers.pending(), 0);
        QVERIFY(answers.unexpected.isEmpty());

        // Two lines: the start of the step and the failure, with %1 filled from the base path.
        QCOMPARE(outputLines(window), QStringList({"Setting project file " + name + "...", line.arg(base.path())}));
        QVERIFY(window.getProject());
        QVERIFY(!window.getProject()->getSaved());
        QCOMPARE(window.windowTitle(), name + "* - Kyvern Designer - Editor");
        // The same entries as before: folders made for the failed project are gone, and nothing
        // that existed was touched.
        QCOMPARE(entries(), before);
    }

    void newProjectAsksBeforeReplacingAFile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("replace") << int(QMessageBox::Yes);
        QTest::newRow("keep") << int(QMessageBox::No);
    }

    void newProjectAsksBeforeReplacingAFile()
    {
        QFETCH(int, answer);
        {
            // A scoped window writes twice.kvp with the changed description and is destroyed at
            // the end of the block.
            auto first = unsavedWindow("twice");
            first->getProject()->writeKVP();
        }
        const QByteArray before = readFile(fileOf("twice"));
        QVERIFY(before.contains("changed"));

        MainWindow window;
        ModalAnswers answers;
        // The folder box is left as the dialog has it. The expected question names the file at
        // fileOf("twice").
        answers.handle([this](QWidget* widget) {
            widget->findChild<QLineEdit*>("nameLineEdit")->setText("twice");
            widget->findChild<QLineEdit*>("locationLineEdit")->setText(projects);
            widget->findChild<QDialogButtonBox*>("okCancelButtonBox")->button(QDialogButtonBox::Ok)->click();
        });
        answers.button(QMessageBox::StandardButton(answer));
        window.on_actionNewProject_triggered();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(answers.texts, QStringList({"Project file " + fileOf("twice") + " already exists. Replace it?"}));
        // Yes replaces the file and opens the new project. No opens nothing and leaves the old
        // bytes.
        QCOMPARE(window.getProject() != nullptr, answer == QMessageBox::Yes);
        QCOMPARE(readFile(fileOf("twice")) == before, answer == QMessageBox::No);
    }

    // A link under the new project's name that leads to no file is asked
    // about too: No writes nothing where it points.
    void newProjectAsksAboutALinkToNoFile()
    {
        // The link points at a file that does not exist, so QFileInfo::exists on the link is
        // false, yet the command must still ask.
        const QString target = QDir(projects).filePath("elsewhere.kvp");
        QVERIFY(QFile::link(target, fileOf("linked")));

        MainWindow window;
        ModalAnswers answers;
        answers.handle([this](QWidget* widget) {
            widget->findChild<QLineEdit*>("nameLineEdit")->setText("linked");
            widget->findChild<QLineEdit*>("locationLineEdit")->setText(projects);
            widget->findChild<QDialogButtonBox*>("okCancelButtonBox")->button(QDialogButtonBox::Ok)->click();
        });
        answers.button(QMessageBox::No);
        window.on_actionNewProject_triggered();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(answers.texts, QStringList({"Project file " + fileOf("linked") + " already exists. Replace it?"}));
        // No opens no project, creates no file through the link, and leaves the link itself in
        // place.
        QVERIFY(!window.getProject());
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(QFileInfo(fileOf("linked")).isSymLink());
    }

    void openProjectThroughTheFileDialog()
    {
        {
            // A scoped writer leaves picked.kvp on disc for the file chooser to return.
            MainWindow writer;
            writer.setNewProject("picked", projects, "PatternRecognition");
        }
        MainWindow window;
        window.show();
        ModalAnswers answers;
        // chooseFile answers the file dialog with this path. The lambda first checks the title,
        // the starting folder (HOME/Documents) and the single name filter.
        answers.chooseFile(fileOf("picked"), [this](QFileDialog* chooser) {
            QCOMPARE(chooser->windowTitle(), QString("Open project"));
            QCOMPARE(chooser->directory().absolutePath(), projects);
            QCOMPARE(chooser->nameFilters(), QStringList({"Kyvern Designer Project Files (*.kvp)"}));
        });
        window.on_actionOpenProject_triggered();
        QCOMPARE(answers.pending(), 0);
        QVERIFY(window.getProject());
        QCOMPARE(window.getProject()->getName(), QString("picked"));
        QVERIFY(window.getProject()->getSaved());
        // Open reports the file name with its suffix, unlike New, which reports the bare project
        // name.
        QCOMPARE(outputLines(window), QStringList({"Setting project file picked.kvp...", "Done!"}));
    }

    void severalDotsKeepTheirName()
    {
        {
            MainWindow writer;
            writer.setNewProject("a.b", projects, "FunctionRegression");
            QVERIFY(QFile::exists(projects + "/a.b.kvp"));
        }
        // a.kvp is removed so the final check shows that opening did not create a file under the
        // name cut at the first dot.
        QFile::remove(projects + "/a.kvp");
        MainWindow window;
        window.setExistingProject(projects + "/a.b.kvp");
        QVERIFY(window.getProject());
        // Only the last suffix is dropped: "a.b.kvp" gives "a.b".
        QCOMPARE(window.getProject()->getName(), QString("a.b"));
        QCOMPARE(outputLines(window), QStringList({"Setting project file a.b.kvp...", "Done!"}));
        QVERIFY(!QFile::exists(projects + "/a.kvp"));
    }

    // A path that names no file must not cost the open project.
    void missingFileKeepsTheOpenProject()
    {
        auto window = unsavedWindow();
        Project* before = window->getProject();
        ModalAnswers answers;
        // The path names no file; the open project must stay.
        window->setExistingProject("/no/such.kvp");
        // A question the open asked later would be up and answered by now.
        WAIT_FOR_POSTED_EVENTS();
        QVERIFY(answers.unexpected.isEmpty());
        QCOMPARE(window->getProject(), before);
        QVERIFY(!before->getSaved());
        // The last two output lines: the start of the step and the "does not exist" error for the
        // full path.
        QCOMPARE(outputLines(*window).mid(outputLines(*window).size() - 2),
                 QStringList({"Setting project file such.kvp...", "Error: Project file /no/such.kvp does not exist."}));
    }

    // Open names what stands at a name that holds no project file, at once and
    // without touching the open project.
    void openNamesWhatStands_data()
    {
        // Each kind is made at the name odd.kvp. Links are shown with their target as written
        // ("nowhere.kvp", "sub/"), not resolved.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("line");
        QTest::newRow("FIFO") << "fifo" << "Error: Project file %1 is a FIFO (named pipe), not a regular file.";
        QTest::newRow("folder") << "folder" << "Error: Project file %1 is a folder, not a regular file.";
        QTest::newRow("link to a device")
            << "device link" << "Error: Project file %1 is a link to /dev/zero, a character device, not a regular file.";
        QTest::newRow("dangling link") << "dangling link" << "Error: Project file %1 is a link to nowhere.kvp, where nothing stands.";
        QTest::newRow("link to a folder with a slash")
            << "folder link" << "Error: Project file %1 is a link to sub/, a folder, not a regular file.";
    }

    void openNamesWhatStands()
    {
        QFETCH(QString, kind);
        QFETCH(QString, line);
        auto window = unsavedWindow();
        Project* before = window->getProject();
        // A fresh folder per row, so each row makes exactly one thing at odd.kvp. "sub" is always
        // made, so the folder link has a real target.
        QTemporaryDir folder;
        const QString name = folder.path() + "/odd.kvp";
        const QByteArray at = QFile::encodeName(name);
        QVERIFY(QDir(folder.path()).mkdir("sub"));
        // POSIX mkfifo with owner read and write. Opening such a pipe to read could wait for a
        // writer, which is why the open must refuse it by its type.
        if (kind == "fifo") QCOMPARE(::mkfifo(at.constData(), 0600), 0);
        if (kind == "folder") QVERIFY(QDir(folder.path()).mkdir("odd.kvp"));
        // A link to a character device, which the open must name instead of reading from.
        if (kind == "device link") QCOMPARE(::symlink("/dev/zero", at.constData()), 0);
        if (kind == "dangling link") QCOMPARE(::symlink("nowhere.kvp", at.constData()), 0);
        if (kind == "folder link") QCOMPARE(::symlink("sub/", at.constData()), 0);
        ModalAnswers answers;
        window->setExistingProject(name);
        WAIT_FOR_POSTED_EVENTS();
        QVERIFY(answers.unexpected.isEmpty());
        QCOMPARE(window->getProject(), before);
        // The open project is untouched and the last line says what stands at the name.
        QCOMPARE(outputLines(*window).last(), line.arg(name));
    }

    // A FIFO left at the project's name (by a run, say): reading the project
    // again refuses it at once with what it is, never waiting on it.
    void readingAFifoAtTheProjectsNameRefusesIt()
    {
        auto window = unsavedWindow();
        const QString name = fileOf("work");
        // Removes the work.kvp that unsavedWindow wrote, so the FIFO can take its place.
        QVERIFY(QFile::remove(name));
        QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
        const QString expected
            = "Error: Project file " + name + " is a FIFO (named pipe), not a regular file. Load process aborted.";
        QString thrown;
        // readKVP throws std::logic_error carrying the same text it writes to the output, with
        // "Load process aborted." at the end.
        try {
            window->getProject()->readKVP();
        } catch (const std::logic_error& error) {
            thrown = QString::fromUtf8(error.what());
        }
        QCOMPARE(thrown, expected);
        QCOMPARE(outputLines(*window).last(), expected);
        // Removes the FIFO so work.kvp is free for the tests after this one.
        QVERIFY(QFile::remove(name));
    }

    // Every failed open says why in a visible panel and leaves no project behind.
    void failedOpenIsVisible_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("error");
        const QByteArray head = "<?xml version='1.0'?>\n<KyvernDesignerProject Version=\"1\" LearningTask=\"";
        const QByteArray regression = head + "FunctionRegression\">";
        const QByteArray tail = "</KyvernDesignerProject>";

        // %1 in an error is replaced with the full path of broken.kvp.
        QTest::newRow("not XML") << QByteArray("this is no XML <")
                                 << "Error: %1 is not a valid project file: Start tag expected at line 1, column 1. "
                                    "Load process aborted.";
        QTest::newRow("wrong root") << QByteArray("<Project LearningTask=\"FunctionRegression\"/>")
                                    << "Error: Invalid contents in project document.";
        // A root that parses but holds an unknown task gives the general "Invalid contents" line.
        QTest::newRow("unknown learning task") << head + "Other\"/>" << "Error: Invalid contents in project document.";
        QTest::newRow("data set without file name")
            << regression + "<DataSet/>" + tail
            << "Error: void DataSetWidget::fromXML(const QDomDocument&)\nDataFileName element is null";
        QTest::newRow("data set with a missing data file")
            << regression + "<DataSet><DataFileName>nowhere.dat</DataFileName></DataSet>" + tail
            << "Error: Data file nowhere.dat does not exist.";
        // "3" alone is one layer size; the message reports a size of 1.
        QTest::newRow("neural network of one layer size")
            << regression + "<NeuralNetwork><MultilayerPerceptron><Architecture>3</Architecture>"
                            "</MultilayerPerceptron></NeuralNetwork>" + tail
            << "Error: void NeuralNetworkWidget::multilayerFromXML(const QDomDocument& document)"
               "Size of multilayer perceptron architecture is 1.";
        QTest::newRow("performance functional without objective")
            << regression + "<PerformanceFunctional><Regularization Type=\"NONE\"/></PerformanceFunctional>" + tail
            << "Error: void PerformanceFunctionalWidget::fromXML(const QDomDocument&)\nMissing tag 'Objective'";
        QTest::newRow("performance functional weight nan")
            << regression + "<PerformanceFunctional><Objective Type=\"SUM_SQUARED_ERROR_OBJECTIVE\"/>"
                            "<Regularization Type=\"NEURAL_PARAMETERS_NORM_REGULARIZATION\">"
                            "<NeuralParametersNormWeight>nan</NeuralParametersNormWeight></Regularization>"
                            "</PerformanceFunctional>" + tail
            << "Error: void PerformanceFunctionalWidget::fromXML(const QDomDocument&)\n"
               "Value 'nan' of tag 'NeuralParametersNormWeight' is not a finite number";
        // "3 x 1" splits into tokens, and "x" is the one that is not a whole number.
        QTest::newRow("neural network layer size no number")
            << regression + "<NeuralNetwork><MultilayerPerceptron><Architecture>3 x 1</Architecture>"
                            "<LayersActivationFunction/></MultilayerPerceptron></NeuralNetwork>" + tail
            << "Error: void NeuralNetworkWidget::multilayerFromXML(const QDomDocument&)\n"
               "Value 'x' of tag 'Architecture' is not a whole number";
        QTest::newRow("training strategy without initialization")
            << regression + "<TrainingStrategy><Main Type=\"QUASI_NEWTON_METHOD\"/></TrainingStrategy>" + tail
            << "Error: void TrainingStrategyWidget::fromXML(const QDomDocument&)\nMissing tag 'Initialization'";
        // Deep enough to overflow the stack of a parser that recursed into it.
        const int levels = 50000;
        // 50000 opening tags far exceed the limit of 64 levels named in the message, so the reader
        // must refuse by depth instead of descending into them.
        QTest::newRow("50000 nested elements")
            << regression + "<NeuralNetwork>" + QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels)
                   + "</NeuralNetwork>" + tail
            << "Error: %1 is not a valid project file: its elements are nested more than 64 levels deep. "
               "Load process aborted.";
        // A fault before the nesting must not let the rest reach a laxer parser.
        const QByteArray deep = QByteArray("<x>").repeated(30000) + QByteArray("</x>").repeated(30000) + tail;
        const QByteArray described = "<?xml version='1.0'?><KyvernDesignerProject Version='1' "
                                     "LearningTask='FunctionRegression'><Description>a";
        QTest::newRow("control character, then 30000 levels")
            << described + "\x01" + "b</Description>" + deep
            << "Error: %1 is not a valid project file: its character U+0001 at line 1, column 105 is not allowed in XML. "
               "Load process aborted.";
        // The three bytes are the UTF-8 form of U+FFFF, which XML does not allow.
        QTest::newRow("U+FFFF in the description")
            << described + "\xef\xbf\xbf" + "b</Description>" + tail
            << "Error: %1 is not a valid project file: its character U+FFFF at line 1, column 105 is not allowed in XML. "
               "Load process aborted.";
        const QByteArray koi8 = "<?xml version='1.0' encoding='KOI8'?>\n<KyvernDesignerProject Version=\"1\" "
                                "LearningTask=\"FunctionRegression\"><Description>";
        QTest::newRow("KOI8 byte 0x80, which the converter refuses")
            << koi8 + "\x80</Description>" + tail
            << "Error: %1 is not a valid project file: its byte 0x80 at line 2, column 83 is not defined in its "
               "encoding KOI8. Load process aborted.";
        // The entity starts at column 105; the error points at column 109, its closing semicolon,
        // and must stop the read before the deep nesting that follows.
        QTest::newRow("undeclared entity, then 30000 levels")
            << described + "&foo;" + "b</Description>" + deep
            << "Error: %1 is not a valid project file: Entity 'foo' not declared at line 1, column 109. "
               "Load process aborted.";
        // 1000001 empty elements pass the limit of 1000000 by one. The message also names the
        // element holding most of them.
        QTest::newRow("a million elements in the data set")
            << regression + "<DataSet>" + QByteArray("<x/>").repeated(1000001) + "</DataSet>" + tail
            << "Error: %1 is not a valid project file: it holds more than 1000000 elements, attributes, texts, "
               "comments and processing instructions, most of them in its DataSet element. Load process aborted.";
        QTest::newRow("not UTF-8 without a declaration")
            << regression + "<Description>caf\xe9</Description>" + tail
            << "Error: %1 is not a valid project file: Encountered incorrectly encoded content at line 2, column 86. "
               "Load process aborted.";
    }

    void failedOpenIsVisible()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, error);
        QFile broken(projects + "/broken.kvp");
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(contents);
        broken.close();

        // A saved project is closed without a question before the file is read.
        auto window = unsavedWindow();
        // Saving first makes the close silent, so no question is needed before the file is read.
        window->getProject()->writeKVP();
        // The output is cleared and the dock hidden, so exactly two lines are expected and a
        // visible dock proves the failure showed it.
        window->getOutputWidget()->cleanOutput();
        window->getOutputDockWidget()->hide();
        window->setExistingProject(broken.fileName());

        QVERIFY(window->getOutputDockWidget()->isVisible());
        QCOMPARE(window->getOutputDockWidget()->widget(), static_cast<QWidget*>(window->getOutputWidget()));
        // Two lines: the start of the step and the row's error with the path filled in.
        QCOMPARE(outputLines(*window), QStringList({"Setting project file broken.kvp...", QString(error).replace("%1", broken.fileName())}));
        // The failed open leaves no project, and the window shows the empty look: plain title,
        // start page only, task manager hidden.
        QCOMPARE(window->getProject(), static_cast<Project*>(nullptr));
        QCOMPARE(window->windowTitle(), QString("Kyvern Designer - Editor"));
        QCOMPARE(window->getTabWidget()->count(), 1);
        QCOMPARE(window->getTabWidget()->widget(0), static_cast<QWidget*>(window->getStartPageWidget()));
        QVERIFY(window->getTaskManagerDockWidget()->isHidden());
    }

    // The file is read and reported under the name it was given.
    void fileNameAsGiven()
    {
        {
            MainWindow writer;
            writer.setNewProject("Upper", projects, "FunctionRegression");
        }
        // QFile::rename fails when the target exists, so a Upper.KVP left from before is removed
        // first.
        QFile::remove(projects + "/Upper.KVP");
        QVERIFY(QFile::rename(fileOf("Upper"), projects + "/Upper.KVP"));

        MainWindow window;
        window.setExistingProject(projects + "/Upper.KVP");
        QVERIFY(window.getProject());
        QCOMPARE(window.getProject()->getName(), QString("Upper"));
        // The name drops the upper-case suffix, but the file name keeps the path exactly as given.
        QCOMPARE(window.getProject()->getProjectFileName(), projects + "/Upper.KVP");
        QCOMPARE(outputLines(window), QStringList({"Setting project file Upper.KVP...", "Done!"}));

        // Saving writes the same file back.
        window.getProject()->setDescription("changed");
        window.getProject()->setSaved(false);
        window.on_actionSaveProject_triggered();
        // Saving goes back to Upper.KVP, and no lower-case Upper.kvp appears beside it.
        QVERIFY(readFile(projects + "/Upper.KVP").contains("<Description>changed"));
        QVERIFY(!QFile::exists(fileOf("Upper")));
    }

    // A project whose file could not be written is open and unsaved, and the title says so.
    void failedWriteShowsTheUnsavedProject()
    {
        MainWindow window;
        // The location names folders that do not exist, so the write fails. The project still
        // opens, unsaved, with "*" in the title.
        window.setNewProject("nowhere", projects + "/gone/away", "FunctionRegression");
        QVERIFY(window.getProject());
        QVERIFY(!window.getProject()->getSaved());
        QCOMPARE(window.windowTitle(), QString("nowhere* - Kyvern Designer - Editor"));

        auto saved = unsavedWindow();
        // This save succeeds and clears the "*". The Save as below must then bring it back when
        // its write fails.
        saved->on_actionSaveProject_triggered();
        QCOMPARE(saved->windowTitle(), QString("work - Kyvern Designer - Editor"));
        ModalAnswers answers;
        const QString target = projects + "/gone/away/copy.kvp";
        answers.chooseFile(target);
        saved->on_actionSaveAs_triggered();
        QCOMPARE(answers.pending(), 0);
        // The name already follows the new file, copy, even though writing it failed.
        QCOMPARE(saved->getProject()->getName(), QString("copy"));
        QVERIFY(!saved->getProject()->getSaved());
        QCOMPARE(outputLines(*saved).last(), "Error: Cannot write project file " + target
                                                    + " to disc. No such file or directory.");
        QCOMPARE(saved->windowTitle(), QString("copy* - Kyvern Designer - Editor"));
    }

    // A page that refuses to be written gives the one line the user sees; the
    // file stays as it was and the project unsaved.
    void refusedSaveWritesOnlyItsLine_data()
    {
        // page is a tab text. list and row pick the method whose fields the page shows. field is
        // the line edit typed into, and line is the one output line expected.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        // A comma as decimal separator, a value beyond the double range (1e999), an empty field,
        // an exponent with no digits, and values too close to 0 for a double (1e-400) each get
        // their own wording.
        QTest::newRow("performance functional, comma")
            << "Performance functional" << "objectiveListWidget" << 5 << "minkowskiParameterLineEdit" << "1,5"
            << "Performance functional error: Minkowski parameter holds \"1,5\". "
               "Please, use a point as decimal separator.";
        QTest::newRow("performance functional, overflow")
            << "Performance functional" << "regularizationListWidget" << 1 << "neuralParametersNormWeightLineEdit"
            << "1e999" << "Performance functional error: Neural parameters norm weight holds \"1e999\". "
                          "Please, type a finite number.";
        QTest::newRow("training strategy, overflow")
            << "Training strategy" << "mainTrainingListWidget" << 1 << "gdPerformanceGoalLineEdit" << "1e999"
            << "Training strategy error: Performance goal holds \"1e999\". Please, type a finite number.";
        QTest::newRow("performance functional, empty")
            << "Performance functional" << "objectiveListWidget" << 5 << "minkowskiParameterLineEdit" << ""
            << "Performance functional error: Minkowski parameter holds \"\". Please, type a number.";
        QTest::newRow("performance functional, exponent without digits")
            << "Performance functional" << "regularizationListWidget" << 1 << "neuralParametersNormWeightLineEdit"
            << "1e" << "Performance functional error: Neural parameters norm weight holds \"1e\". Please, type a number.";
        QTest::newRow("training strategy, empty")
            << "Training strategy" << "mainTrainingListWidget" << 4 << "lmaDampingParameterFactorLineEdit" << ""
            << "Training strategy error: Damping parameter factor holds \"\". Please, type a number.";
        QTest::newRow("performance functional, underflow")
            << "Performance functional" << "regularizationListWidget" << 1 << "neuralParametersNormWeightLineEdit"
            << "1e-400" << "Performance functional error: Neural parameters norm weight holds \"1e-400\", which is out "
                           "of range: too close to 0 for a real number. Please, type 0 or a number further from 0.";
        QTest::newRow("training strategy, underflow")
            << "Training strategy" << "mainTrainingListWidget" << 1 << "gdGradientNormGoalLineEdit" << "1e-999"
            << "Training strategy error: Gradient norm goal holds \"1e-999\", which is out of range: too close to 0 "
               "for a real number. Please, type 0 or a number further from 0.";
        QTest::newRow("training strategy, evolutionary page")
            << "Training strategy" << "initTrainingListWidget" << 2 << "eaMutationRangeLineEdit" << "9e999"
            << "Training strategy error: Mutation range holds \"9e999\". Please, type a finite number.";
    }
    void refusedSaveWritesOnlyItsLine()
    {
        QFETCH(QString, page);
        QFETCH(QString, list);
        QFETCH(int, row);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, line);
        auto window = unsavedWindow();
        // A first save makes the file match the project, so its bytes can be compared after the
        // refused save.
        window->on_actionSaveProject_triggered();
        const QByteArray before = readFile(fileOf("work"));
        QTabWidget* tabs = window->getTabWidget();
        QWidget* pageWidget = nullptr;
        // Finds the page by its tab text. With duplicate texts, the last match would be used.
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == page) pageWidget = tabs->widget(i);
        }
        QVERIFY(pageWidget);
        // Selecting the row shows the page part that holds the field.
        pageWidget->findChild<QListWidget*>(list)->setCurrentRow(row);
        auto* lineEdit = pageWidget->findChild<QLineEdit*>(field);
        // Cleared and then typed key by key, so the field's validator sees the input as a user
        // would enter it.
        lineEdit->clear();
        QTest::keyClicks(lineEdit, typed);
        QCOMPARE(lineEdit->text(), typed);
        // The validator does not accept the text, which is what the save must refuse.
        QVERIFY(!lineEdit->hasAcceptableInput());
        // Counting lines first lets the check look only at what the refused save wrote.
        const int linesBefore = outputLines(*window).size();

        window->on_actionSaveProject_triggered();
        // Exactly one new line, with nothing else from the save.
        QCOMPARE(outputLines(*window).mid(linesBefore), QStringList{line});
        QCOMPARE(readFile(fileOf("work")), before);
        QVERIFY(!window->getProject()->getSaved());
        QCOMPARE(window->windowTitle(), QString("work* - Kyvern Designer - Editor"));
    }

    // What a page shows is what is saved: a real taken from a field (an edit
    // finished with Enter or by leaving the field, or a save) that would be
    // saved as another number shows the number saved, as reading it back does.
    void fieldsShowWhatIsSaved_data()
    {
        // taken is how the edit ends: Enter, leaving the field, or a save while still typing.
        // shown is the field text afterwards, and written is a fragment expected in the saved
        // file.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("written");
        // Saved with six significant digits, as 2147483647 becomes 2.14748e+09, and the field then
        // shows that value.
        QTest::newRow("norm weight, Enter")
            << "Performance functional" << "regularizationListWidget" << 1 << "neuralParametersNormWeightLineEdit"
            << "2147483647" << "Enter" << "2.14748e+09" << "<NeuralParametersNormWeight>2.14748e+09<";
        QTest::newRow("performance goal, leaving the field")
            << "Training strategy" << "mainTrainingListWidget" << 1 << "gdPerformanceGoalLineEdit"
            << "0.00123456789" << "leave" << "0.00123457" << ">0.00123457<";
        QTest::newRow("performance goal, saved while typed")
            << "Training strategy" << "mainTrainingListWidget" << 1 << "gdPerformanceGoalLineEdit"
            << "0.00123456789" << "save" << "0.00123457" << ">0.00123457<";
        // "1.0e-3" is the same number as the saved 0.001, so the typed text stays while the file
        // holds 0.001.
        QTest::newRow("norm weight, other digits of the saved number")
            << "Performance functional" << "regularizationListWidget" << 1 << "neuralParametersNormWeightLineEdit"
            << "1.0e-3" << "Enter" << "1.0e-3" << "<NeuralParametersNormWeight>0.001<";
        // 1234567 is saved as 1.23457e+06, and the field shows it as 1234570.
        QTest::newRow("selective pressure of two decimals")
            << "Training strategy" << "initTrainingListWidget" << 2 << "eaSelectivePressureLineEdit" << "1234567"
            << "Enter" << "1234570" << "<SelectivePressure>1.23457e+06<";
        QTest::newRow("Minkowski parameter as written")
            << "Performance functional" << "objectiveListWidget" << 5 << "minkowskiParameterLineEdit" << "1.75"
            << "Enter" << "1.75" << "<MinkowskiParameter>1.75<";
    }

    void fieldsShowWhatIsSaved()
    {
        QFETCH(QString, page);
        QFETCH(QString, list);
        QFETCH(int, row);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, taken);
        QFETCH(QString, shown);
        QFETCH(QString, written);
        auto window = unsavedWindow();
        QTabWidget* tabs = window->getTabWidget();
        QWidget* pageWidget = nullptr;
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == page) pageWidget = tabs->widget(i);
        }
        QVERIFY(pageWidget);
        // Makes the page current so its field can take focus.
        tabs->setCurrentWidget(pageWidget);
        auto* choice = pageWidget->findChild<QListWidget*>(list);
        choice->setCurrentRow(row);
        auto* lineEdit = pageWidget->findChild<QLineEdit*>(field);
        // Focus moves, and with it an edit ends, only in the active window.
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get(), Waits::hangBound));
        lineEdit->setFocus();
        // Selecting all makes the typed text replace the field's content.
        lineEdit->selectAll();
        QTest::keyClicks(lineEdit, typed);
        QCOMPARE(lineEdit->text(), typed);
        if (taken == "Enter") QTest::keyClick(lineEdit, Qt::Key_Return);
        if (taken == "leave") choice->setFocus();
        // Enter and leaving must already show the saved form. For "save", the text may change only
        // during the save.
        if (taken != "save") QCOMPARE(lineEdit->text(), shown);

        window->on_actionSaveProject_triggered();
        QVERIFY(window->getProject()->getSaved());
        QCOMPARE(lineEdit->text(), shown);
        QCOMPARE(window->windowTitle(), QString("work - Kyvern Designer - Editor"));
        const QByteArray saved = readFile(fileOf("work"));
        QVERIFY2(saved.contains(written.toUtf8()), saved.constData());

        // A second window reads the file back. The comparison is numeric because the text read
        // back may be written differently, like 1.0e-3 against 0.001.
        MainWindow reopened;
        reopened.setExistingProject(fileOf("work"));
        QVERIFY(reopened.getProject());
        const auto* read = reopened.findChild<QLineEdit*>(field);
        QVERIFY(read);
        QCOMPARE(read->text().toDouble(), shown.toDouble());
    }

    // Passing through a field is no edit: its text and the saved flag stay.
    void passingThroughAFieldChangesNothing()
    {
        auto window = unsavedWindow();
        // Saving first means any later change would clear the saved flag.
        window->on_actionSaveProject_triggered();
        QVERIFY(window->getProject()->getSaved());
        auto* goal = window->findChild<QLineEdit*>("rsPerformanceGoalLineEdit");
        auto* rate = window->findChild<QLineEdit*>("rsFirstTraningRateLineEdit");
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get(), Waits::hangBound));
        // The field starts with "1.0e-3". Focus in, out to the other field, and Enter there must
        // not rewrite it as 0.001 or mark the project unsaved.
        QCOMPARE(goal->text(), QString("1.0e-3"));
        goal->setFocus();
        rate->setFocus();
        QTest::keyClick(rate, Qt::Key_Return);
        QCOMPARE(goal->text(), QString("1.0e-3"));
        QVERIFY(window->getProject()->getSaved());
    }

    void saveProject()
    {
        // With no project, Save does nothing and creates none.
        MainWindow empty;
        empty.on_actionSaveProject_triggered();
        QCOMPARE(empty.getProject(), static_cast<Project*>(nullptr));

        auto window = unsavedWindow();
        window->on_actionSaveProject_triggered();
        QVERIFY(window->getProject()->getSaved());
        QVERIFY(onDisc("work"));
        QCOMPARE(window->windowTitle(), QString("work - Kyvern Designer - Editor"));
        // After the file is removed, saving an already saved project writes nothing, so the file
        // stays missing.
        QFile::remove(fileOf("work"));
        window->on_actionSaveProject_triggered();
        QVERIFY(!QFile::exists(fileOf("work")));
    }

    void saveAsWritesTheNewFileOnly()
    {
        QVERIFY(QDir(projects).mkpath("elsewhere"));
        auto window = unsavedWindow();
        const QByteArray oldFile = readFile(fileOf("work"));
        ModalAnswers answers;
        // The target has two dots and lies in another folder. The name keeps "copy.v2", and no
        // copy.kvp is made.
        const QString target = projects + "/elsewhere/copy.v2.kvp";
        // The chooser is titled "Save data file" and starts in the projects folder, not in the new
        // folder.
        answers.chooseFile(target, [this](QFileDialog* chooser) {
            QCOMPARE(chooser->windowTitle(), QString("Save data file"));
            QCOMPARE(chooser->directory().absolutePath(), projects);
        });
        window->on_actionSaveAs_triggered();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(window->getProject()->getName(), QString("copy.v2"));
        QCOMPARE(window->getProject()->getLocation().absolutePath(), projects + "/elsewhere");
        QVERIFY(window->getProject()->getSaved());
        QVERIFY(readFile(target).contains("<Description>changed"));
        // The old file keeps its bytes; only the new file gets the edit.
        QCOMPARE(readFile(fileOf("work")), oldFile);
        QVERIFY(!QFile::exists(projects + "/elsewhere/copy.kvp"));
        QCOMPARE(window->windowTitle(), QString("copy.v2 - Kyvern Designer - Editor"));
    }

    // The data file name is relative to the project folder, so Save as into
    // another folder re-expresses it against the new one.
    void saveAsReexpressesTheDataFileName()
    {
        QVERIFY(QDir(projects).mkpath("moved/deeper"));
        auto window = unsavedWindow();
        DataSetWidget* dataSet = window->getProject()->getDataSetWidget();
        auto* field = dataSet->findChild<QLineEdit*>("dataFileNameLineEdit");
        // Skips the test when the page holds no such field, since there would be nothing to
        // re-express.
        if (!field) QSKIP("the data set page has no data file field");
        field->setText("data/iris.dat");

        ModalAnswers answers;
        const QString target = projects + "/moved/deeper/moved.kvp";
        answers.chooseFile(target);
        window->on_actionSaveAs_triggered();
        QCOMPARE(answers.pending(), 0);
        // data/iris.dat is relative to projects. moved/deeper lies two levels down, hence
        // "../../".
        QCOMPARE(dataSet->getDataFileName(), QString("../../data/iris.dat"));
        QVERIFY(readFile(target).contains("<DataFileName>../../data/iris.dat</DataFileName>"));
        // Resolving the new name against the new location gives the same file,
        // projects/data/iris.dat.
        QCOMPARE(QDir::cleanPath(window->getProject()->getLocation().absoluteFilePath(dataSet->getDataFileName())),
                 projects + "/data/iris.dat");
    }

    // The file dialog asks about the name typed; the file written is the base
    // name with ".kvp", and when it exists and is not the name typed, it is
    // asked about too. No writes nothing and changes nothing.
    void saveAsAsksAboutTheFileWritten_data()
    {
        // typed is what the file dialog returns, and written is the base name whose .kvp is
        // written. dialogAsks is true when the typed name itself exists, so the file dialog's own
        // confirmation appears instead of the editor's question.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("dialogAsks");
        QTest::addColumn<int>("answer");
        QTest::newRow("base name") << "other" << "other" << false << int(QMessageBox::No);
        // "other.txt" and "other.v2" lose their suffix and write other.kvp, which exists, so the
        // editor asks.
        QTest::newRow("other extension") << "other.txt" << "other" << false << int(QMessageBox::No);
        QTest::newRow("version suffix, replaced") << "other.v2" << "other" << false << int(QMessageBox::Yes);
        // "work.v2" leads to the open project's own work.kvp, which is asked about like any other
        // file.
        QTest::newRow("the open project's own file") << "work.v2" << "work" << false << int(QMessageBox::No);
        QTest::newRow("name typed") << "other.kvp" << "other" << true << int(QMessageBox::Yes);
    }

    void saveAsAsksAboutTheFileWritten()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(bool, dialogAsks);
        QFETCH(int, answer);
        {
            // A scoped writer makes other.kvp exist before Save as.
            MainWindow writer;
            writer.setNewProject("other", projects, "PatternRecognition");
        }
        auto window = unsavedWindow();
        // "work" is written and then edited, so the title shows "*" and the in-memory description
        // ("edited") differs from every file.
        window->getProject()->writeKVP();
        window->getProject()->setDescription("edited");
        window->getProject()->setSaved(false);
        const QByteArray before = readFile(fileOf(written));

        ModalAnswers answers;
        answers.chooseFile(projects + "/" + typed);
        answers.button(QMessageBox::StandardButton(answer));
        window->on_actionSaveAs_triggered();
        QCOMPARE(answers.pending(), 0);
        QVERIFY2(answers.unexpected.isEmpty(), qPrintable(answers.unexpected.join(",")));
        if (dialogAsks) {
            // The file dialog's own confirmation starts with the typed name. The editor's question
            // names the full path of the file written.
            QVERIFY(answers.texts.first().startsWith(typed + " already exists."));
        } else {
            QCOMPARE(answers.texts, QStringList({"The file is written as " + fileOf(written)
                                                 + ", which already exists.\nDo you want to replace it?"}));
        }
        // No file with the typed name appears unless the typed name is itself the .kvp that is
        // written.
        QVERIFY(!QFile::exists(projects + "/" + typed) || typed.endsWith(".kvp"));
        // No keeps the file, the name, the unsaved flag and the "*". Yes writes the edit and
        // renames the project after the file.
        if (answer == QMessageBox::No) {
            QCOMPARE(readFile(fileOf(written)), before);
            QCOMPARE(window->getProject()->getName(), QString("work"));
            QVERIFY(!window->getProject()->getSaved());
            QCOMPARE(window->windowTitle(), QString("work* - Kyvern Designer - Editor"));
        } else {
            QVERIFY(readFile(fileOf(written)).contains("<Description>edited"));
            QCOMPARE(window->getProject()->getName(), written);
            QVERIFY(window->getProject()->getSaved());
        }
    }

    // A project file saved over keeps its mode, and a name as long as the
    // new-project dialog allows is saved over as often as the first time.
    void savedOverAgainAndAgain_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        // 250 characters plus ".kvp" make 254, two short of the 256 that fail in the new-project
        // rows.
        QTest::newRow("name of 250 characters") << QString(250, 'n') << 0644;
        QTest::newRow("read-only file") << "readonly" << 0444;
    }

    void savedOverAgainAndAgain()
    {
        QFETCH(QString, name);
        QFETCH(int, mode);
        auto window = unsavedWindow(name);
        QVERIFY(QFile::exists(fileOf(name)));
        // Qt's read flags for owner, user, group and other give mode 0444; adding the owner and
        // user write flags gives 0644.
        QVERIFY(QFile::setPermissions(fileOf(name), QFileDevice::Permissions(mode == 0444 ? 0x4444 : 0x6644)));
        // Two saves in a row, each preceded by an edit, so each one writes.
        for (const QString& description : {"first", "second"}) {
            window->getProject()->setDescription(description);
            window->getProject()->setSaved(false);
            window->on_actionSaveProject_triggered();
        }
        struct stat status {};
        QVERIFY(::stat(QFile::encodeName(fileOf(name)).constData(), &status) == 0);
        // stat's mode keeps the file type in its high bits. Masking with 07777 leaves the
        // permission bits compared with the row.
        QCOMPARE(int(status.st_mode & 07777), mode);
        // A user other than root cannot write a read-only file. The save reports that and the test
        // ends there. Root may write anyway, so it goes on to the checks below.
        if (mode == 0444 && ::geteuid() != 0) {
            QCOMPARE(outputLines(*window).last(),
                     "Error: Cannot write project file " + fileOf(name) + " to disc. Permission denied.");
            return;
        }
        QVERIFY(window->getProject()->getSaved());
        QVERIFY(readFile(fileOf(name)).contains("<Description>second"));
        // No hidden ".kv" files or "*.saving" files remain beside the project after the two saves.
        QCOMPARE(QDir(projects).entryList({".kv*", "*.saving"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // Only a regular file is replaced: Save as onto a FIFO or a device, or a
    // link to one, leaves it as it is and says what it is.
    void saveAsLeavesSpecialFilesAlone_data()
    {
        // fifo picks a FIFO or a character device. throughLink reaches it through a link in the
        // projects folder.
        QTest::addColumn<bool>("fifo");
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("FIFO") << true << false;
        QTest::newRow("link to a FIFO") << true << true;
        QTest::newRow("link to a character device") << false << true;
    }

    void saveAsLeavesSpecialFilesAlone()
    {
        QFETCH(bool, fifo);
        QFETCH(bool, throughLink);
        QTemporaryDir elsewhere;
        QString special = elsewhere.filePath("special.kvp");
        const QByteArray encoded = QFile::encodeName(special);
        // mknod of a device usually needs privileges. When it fails, an existing system device is
        // used as the target.
        if (fifo) {
            QVERIFY(::mkfifo(encoded.constData(), 0644) == 0);
        } else if (::mknod(encoded.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
            // Only root makes a device of its own; a fault must not replace the system's.
            special = "/dev/null";
        }
        // Through a link, the chooser returns the link in projects; otherwise it returns the
        // special file itself.
        const QString target = throughLink ? projects + "/special.kvp" : special;
        if (throughLink) QVERIFY(QFile::link(special, target));
        auto window = unsavedWindow();
        ModalAnswers answers;
        answers.chooseFile(target);
        // Yes answers the replace question, so only the type check can stop the write.
        answers.button(QMessageBox::Yes);
        window->on_actionSaveAs_triggered();
        QCOMPARE(answers.pending(), 0);
        // The line names both the target given and the special file it leads to, and what that
        // file is.
        QCOMPARE(outputLines(*window).last(), "Error: Cannot write project file " + target + " to disc. " + special
                                                  + (fifo ? " is a FIFO (named pipe)" : " is a character device")
                                                  + ", not a regular file; only a regular file is replaced.");
        QVERIFY(!window->getProject()->getSaved());
        struct stat status {};
        // stat follows links, so the special file is checked: still a FIFO or still a character
        // device.
        QVERIFY(::stat(QFile::encodeName(special).constData(), &status) == 0);
        QVERIFY(fifo ? S_ISFIFO(status.st_mode) : S_ISCHR(status.st_mode));
        QCOMPARE(QFileInfo(target).isSymLink(), throughLink);
        // The link is removed so projects holds no special.kvp for later tests.
        if (throughLink) QVERIFY(QFile::remove(target));
    }

    void saveAsCancelledChangesNothing()
    {
        auto window = unsavedWindow();
        ModalAnswers answers;
        // Rejecting the file dialog ends Save as with the name and the unsaved flag unchanged.
        answers.handle(rejectDialog);
        window->on_actionSaveAs_triggered();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(window->getProject()->getName(), QString("work"));
        QVERIFY(!window->getProject()->getSaved());
    }

    void description_data()
    {
        // An empty text counts as no change, the same as cancelling.
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("description");
        QTest::newRow("accepted") << true << "Iris flowers" << "Iris flowers";
        QTest::newRow("empty") << true << "" << "old";
        QTest::newRow("cancelled") << false << "Iris flowers" << "old";
    }

    void description()
    {
        QFETCH(bool, accept);
        QFETCH(QString, typed);
        QFETCH(QString, description);
        auto window = unsavedWindow();
        window->getProject()->setDescription("old");
        // Marking the project saved makes any change visible through the flag.
        window->getProject()->setSaved(true);
        ModalAnswers answers;
        answers.handle([accept, typed](QWidget* widget) {
            auto* input = qobject_cast<QInputDialog*>(widget);
            QVERIFY(input);
            QCOMPARE(input->windowTitle(), QString("Edition of project description"));
            // The label is padded with 20 spaces on each side.
            QCOMPARE(input->labelText(), QString(20, ' ') + "Enter description for current project:" + QString(20, ' '));
            QCOMPARE(input->textValue(), QString("old"));
            input->setTextValue(typed);
            if (accept) input->accept(); else input->reject();
        });
        window->on_actionEditProjectDescription_triggered();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(window->getProject()->getDescription(), description);
        // The flag is cleared only when the description actually changed.
        QCOMPARE(window->getProject()->getSaved(), description == "old");
    }

    void descriptionWithoutProject()
    {
        MainWindow window;
        ModalAnswers answers;
        // With no project, an information message appears instead of the input dialog, answered
        // Ok.
        answers.button(QMessageBox::Ok);
        window.on_actionEditProjectDescription_triggered();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(answers.titles, QStringList({"Information message"}));
        QCOMPARE(answers.texts, QStringList({"There is no project to assing description. Please create a project."}));
    }

    void closeProjectRestoresTheEmptyLook()
    {
        auto window = unsavedWindow();
        // Saving first makes the close silent.
        window->getProject()->writeKVP();
        window->getOutputWidget()->writeInformationMessage("line");
        window->on_actionCloseProject_triggered();
        // Deletes the objects scheduled with deleteLater before the checks look at the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(window->getProject(), static_cast<Project*>(nullptr));
        QVERIFY(outputLines(*window).isEmpty());
        QVERIFY(window->getOutputDockWidget()->isHidden());
        QVERIFY(window->getTaskManagerDockWidget()->isHidden());
        // The task manager dock goes back to its plain white style sheet.
        QCOMPARE(window->getTaskManagerDockWidget()->styleSheet(), QString("background-color: rgb(255, 255, 255);"));
    }

    void closeWhileTheEngineRuns_data()
    {
        // forceQuit answers the engine question. save answers the question that follows a Yes, and
        // is 0 where no second question comes.
        QTest::addColumn<int>("forceQuit");
        QTest::addColumn<int>("save");
        QTest::newRow("yes then cancel") << int(QMessageBox::Yes) << int(QMessageBox::Cancel);
        QTest::newRow("yes then no") << int(QMessageBox::Yes) << int(QMessageBox::No);
        QTest::newRow("no") << int(QMessageBox::No) << 0;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << 0;
    }

    void closeWhileTheEngineRuns()
    {
        QFETCH(int, forceQuit);
        QFETCH(int, save);
        auto window = unsavedWindow();
        // The engine output is shown and holds text, as it would during a run.
        window->getOutputWidget()->writeEngineOutput("engine text");
        window->getOutputWidget()->showEngineOutput();
        QProcess* engine = window->getEngineProcess();
        // Reads its input until it is ended.
        engine->start("/bin/cat", QStringList());
        QVERIFY(engine->waitForStarted(Waits::hangBound));

        ModalAnswers answers;
        // Answers are queued in the order the questions come: force quit first, then save.
        answers.button(QMessageBox::StandardButton(forceQuit));
        if (save) answers.button(QMessageBox::StandardButton(save));
        window->on_actionCloseProject_triggered();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(answers.texts.first(), QString("Kyvern Engine is running. Force quit?"));

        const bool quit = forceQuit == QMessageBox::Yes;
        // The engine stops only on Yes. No and Cancel leave it running with Stop still enabled.
        QCOMPARE(engine->state() == QProcess::Running, !quit);
        // Stop is there while, and only while, there is an engine to stop.
        QCOMPARE(stopButton(*window)->isEnabled(), !quit);
        // The project stays when the engine is kept, or when force quit is followed by Cancel at
        // the save question. In the other cases it is gone with the docks hidden.
        QCOMPARE(window->getProject() != nullptr, !quit || save == QMessageBox::Cancel);
        if (quit) {
            QVERIFY(window->getOutputDockWidget()->isHidden());
            QVERIFY(window->getTaskManagerDockWidget()->isHidden());
        }
        // Every row ends the process itself, so none leaves a running child behind.
        engine->kill();
        WAIT_FOR_FINISHED(*engine);
    }

    // Exit deletes the project before it closes the children, and closing a
    // child reports its end at once.
    void exitWithARunningEngine_data()
    {
        // byEvent closes the window instead of triggering Exit. save answers the exit question.
        QTest::addColumn<bool>("byEvent");
        QTest::addColumn<int>("save");
        QTest::newRow("exit, save") << false << int(QMessageBox::Yes);
        QTest::newRow("exit, do not save") << false << int(QMessageBox::No);
        QTest::newRow("close event") << true << int(QMessageBox::No);
    }

    void exitWithARunningEngine()
    {
        QFETCH(bool, byEvent);
        QFETCH(int, save);
        auto window = unsavedWindow();
        // The task manager is disabled while engine and viewer both run, as during a run.
        window->getProject()->getTaskManagerWidget()->setEnabled(false);
        window->getOutputWidget()->showEngineOutput();
        QProcess* engine = window->getEngineProcess();
        QProcess* viewer = window->getViewerProcess();
        engine->start("/bin/cat", QStringList());
        // Both children read standard input until they are ended.
        viewer->start("/bin/cat", QStringList());
        QVERIFY(engine->waitForStarted(Waits::hangBound) && viewer->waitForStarted(Waits::hangBound));

        ModalAnswers answers;
        answers.button(QMessageBox::StandardButton(save));
        run(*window, byEvent ? CloseEvent : Exit);
        QCOMPARE(answers.pending(), 0);
        // Only the exit question is asked; no force-quit question comes first.
        QCOMPARE(answers.texts, QStringList({exitQuestion}));
        QVERIFY(!window->isVisible());
        // The engine has already stopped when the command returns.
        QCOMPARE(engine->state(), QProcess::NotRunning);
        // Asked to end, never waited for.
        WAIT_UNTIL(viewer->state() == QProcess::NotRunning, "the viewer's end");
        QVERIFY(!stopButton(*window)->isEnabled());
        // The answer decides whether the edit reached the disc. In every row the project is gone
        // afterwards.
        QCOMPARE(onDisc("work"), save == QMessageBox::Yes);
        QCOMPARE(window->getProject(), static_cast<Project*>(nullptr));
    }

    void destroyingTheWindowWithRunningChildren()
    {
        auto window = unsavedWindow();
        window->getEngineProcess()->start("/bin/cat", QStringList());
        QVERIFY(window->getEngineProcess()->waitForStarted(Waits::hangBound));
        // Destroys the window while its engine still runs; the test passes when destruction
        // returns.
        window.reset();
    }
};

// Creates the application object and runs the slots above. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestProjectCommands)
#include "test_projectcommands.moc"
