// Preloaded (LD_PRELOAD) into the real editor by the tests that run it as a
// child process, it acts as a user would once the window is up, as
// KYVERN_EDITOR_DRIVER says:
//   save  choose another scaling method on the neural network page and save
//   run   double-click the task "Report data set"
//   exit  choose another scaling method, then Exit, which asks about saving
//   watch nothing: the test acts from outside
//   edit  open the edit of a table cell or field and type into it, then
//         print "editing: " and the text in edit (see edit() below)
//   children  start the engine as run does, then the viewer and the help
//         program by their buttons
// It then prints the output panel's lines ("line: " and the text) and
// "ready" on standard output; after save the editor quits as the driver asks.
// A question shown is printed as "question: " and its text once it is up; a
// load in progress when the driver first looks as "loading: " and its text.
// It reaches the editor's widgets by their object names only.

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

#include <unistd.h>

namespace {

QWidget* editorWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("MainWindow")) return widget;
    return nullptr;
}

void printLines(QWidget* window)
{
    auto* output = window->findChild<QWidget*>("OutputWidget");
    for (QPushButton* line : output->findChildren<QPushButton*>())
        if (!line->text().isEmpty()) std::printf("line: %s\n", qPrintable(line->text()));
    std::printf("ready\n");
    std::fflush(stdout);
}

void pressKey(QWidget* widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

void save(QWidget* window)
{
    pressKey(window->findChild<QComboBox*>("scalingMethodComboBox"), Qt::Key_Down);
    window->findChild<QAction*>("actionSaveProject")->trigger();
    printLines(window);
    QCoreApplication::exit(0);
}

// Prints the first question once it is on the screen, so that a test can act while it is.
void reportQuestion()
{
    auto* watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, watch, [watch]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        std::printf("question: %s\n", qPrintable(box->text()));
        std::fflush(stdout);
        watch->stop();
        watch->deleteLater();
    });
    watch->start(5);
}

void exitWithAnEdit(QWidget* window)
{
    pressKey(window->findChild<QComboBox*>("scalingMethodComboBox"), Qt::Key_Down);
    printLines(window);
    reportQuestion();
    QTimer::singleShot(0, window, [window]() { window->findChild<QAction*>("actionExit")->trigger(); });
}

void run(QWidget* window)
{
    auto* tree = window->findChild<QTreeWidget*>("taksManagerWidget");
    const QList<QTreeWidgetItem*> items = tree->findItems("Report data set", Qt::MatchExactly | Qt::MatchRecursive);
    if (items.isEmpty()) {
        printLines(window);
        return;
    }
    emit tree->itemDoubleClicked(items.first(), 0);
    printLines(window);
}

// Double-clicks the named task, as run does; a dialog it opens holds the
// driver's caller until it closes.
void doubleClickTask(QWidget* window, const QString& name)
{
    auto* tree = window->findChild<QTreeWidget*>("taksManagerWidget");
    const QList<QTreeWidgetItem*> items = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    if (!items.isEmpty()) emit tree->itemDoubleClicked(items.first(), 0);
}

// The line edit that takes the typing: a field's own, a spin box's, the
// value cell of a task dialog's table, or the editor of a table's first
// cell, opened as a double click opens it.
QLineEdit* openEdit(QWidget* target)
{
    if (auto* line = qobject_cast<QLineEdit*>(target)) {
        line->setFocus(Qt::MouseFocusReason);
        return line;
    }
    if (auto* spinBox = qobject_cast<QAbstractSpinBox*>(target)) {
        spinBox->setFocus(Qt::MouseFocusReason);
        return spinBox->findChild<QLineEdit*>();
    }
    auto* table = qobject_cast<QTableWidget*>(target);
    if (!table || table->rowCount() == 0) return nullptr;
    if (auto* cell = qobject_cast<QLineEdit*>(table->cellWidget(0, 1)); cell && !cell->isReadOnly()) {
        cell->setFocus(Qt::MouseFocusReason);
        return cell;
    }
    table->setFocus(Qt::MouseFocusReason);
    table->setCurrentCell(0, 0);
    table->editItem(table->item(0, 0));
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

void typeText(QWidget* widget, const QString& text)
{
    for (const QChar character : text) {
        const int key = character.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(character));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(widget, &press);
        QCoreApplication::sendEvent(widget, &release);
    }
}

// Answers the first question with Yes once it is on the screen.
void answerYes()
{
    auto* watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, watch, [watch]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->button(QMessageBox::Yes)) return;
        std::printf("question: %s\n", qPrintable(box->text()));
        std::fflush(stdout);
        watch->stop();
        watch->deleteLater();
        box->button(QMessageBox::Yes)->click();
    });
    watch->start(5);
}

// Types into the field the environment names, in the window or in the
// dialog a task opens, and leaves the edit open.
//   KYVERN_EDITOR_DRIVER_SHOW   the action that shows the page, or
//                               "task:" and the task whose dialog holds the field
//   KYVERN_EDITOR_DRIVER_ROW    optional "list=row": the row chosen first
//   KYVERN_EDITOR_DRIVER_FIELD  the object name of the table or field
//   KYVERN_EDITOR_DRIVER_TEXT   what is typed over the field's text
void editField(QWidget* window, QWidget* within)
{
    if (within != window) within->activateWindow();
    QApplication::setActiveWindow(within);
    const QByteArray row = qgetenv("KYVERN_EDITOR_DRIVER_ROW");
    if (!row.isEmpty()) {
        const QList<QByteArray> parts = row.split('=');
        if (auto* list = within->findChild<QListWidget*>(QString::fromUtf8(parts.value(0))))
            list->setCurrentRow(parts.value(1).toInt());
    }
    auto* target = within->findChild<QWidget*>(QString::fromUtf8(qgetenv("KYVERN_EDITOR_DRIVER_FIELD")));
    QLineEdit* line = target ? openEdit(target) : nullptr;
    if (!line) {
        std::printf("no field\n");
        std::fflush(stdout);
        return;
    }
    line->selectAll();
    typeText(line, QString::fromUtf8(qgetenv("KYVERN_EDITOR_DRIVER_TEXT")));
    std::printf("editing: %s\n", qPrintable(line->text()));
    std::fflush(stdout);
}

// Starts the engine, the viewer and the help program, each by its button.
void startChildren(QWidget* window)
{
    run(window);
    window->findChild<QAction*>("actionKyvernViewer")->trigger();
    window->findChild<QAction*>("actionKyvernAssistant")->trigger();
}

void edit(QWidget* window)
{
    const QString show = QString::fromUtf8(qgetenv("KYVERN_EDITOR_DRIVER_SHOW"));
    if (!show.startsWith("task:")) {
        window->findChild<QAction*>(show)->trigger();
        editField(window, window);
        return;
    }
    auto* watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, watch, [watch, window]() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        watch->stop();
        watch->deleteLater();
        editField(window, dialog);
    });
    watch->start(5);
    QTimer::singleShot(0, window, [window, show] { doubleClickTask(window, show.mid(5)); });
}

// The start page's copy of the example named by KYVERN_EDITOR_DRIVER_SHOW,
// as its link makes it; the folder of the copy is printed ("" on failure).
void copyExample(QWidget* window)
{
    for (QObject* child : window->findChildren<QObject*>()) {
        if (qstrcmp(child->metaObject()->className(), "StartPageWidget") != 0) continue;
        QString copy;
        QMetaObject::invokeMethod(child, "openExample", Q_RETURN_ARG(QString, copy),
                                  Q_ARG(QString, QString::fromUtf8(qgetenv("KYVERN_EDITOR_DRIVER_SHOW"))));
        std::printf("copied: %s\n", qPrintable(copy));
        std::fflush(stdout);
        return;
    }
}

// The window of a load in progress, once the load has shown it.
QWidget* loadProgressWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("loadProgressDialog")) return widget;
    return nullptr;
}

// A user acts once the window is up and no load holds it: while one shows
// its progress, the driver looks again later (a timer, held by the editor
// until the load ends).
void act(const QByteArray& action, bool waited)
{
    if (QWidget* progress = loadProgressWindow()) {
        if (!waited) {
            std::printf("loading: %s\n", qPrintable(progress->findChild<QLabel*>("loadProgressLabel")->text()));
            std::fflush(stdout);
        }
        QTimer::singleShot(5, qApp, [action] { act(action, true); });
        return;
    }
    QWidget* window = editorWindow();
    if (!window) return;
    if (action == "save") save(window);
    else if (action == "run") run(window);
    else if (action == "exit") exitWithAnEdit(window);
    else if (action == "edit") edit(window);
    else if (action == "children") startChildren(window);
    else if (action == "example") copyExample(window);
}

// A line on standard input ends the program as a user would: "exit" by the
// menu, "close" by the window's close button; a question about saving is
// answered Yes.
void readCommands()
{
    auto* commands = new QSocketNotifier(0, QSocketNotifier::Read, qApp);
    auto* pending = new QByteArray;
    QObject::connect(commands, &QSocketNotifier::activated, commands, [commands, pending]() {
        char bytes[256];
        const ssize_t count = ::read(0, bytes, sizeof bytes);
        if (count <= 0) {
            commands->setEnabled(false);
            return;
        }
        pending->append(bytes, int(count));
        while (pending->contains('\n')) {
            const int end = pending->indexOf('\n');
            const QByteArray command = pending->left(end);
            pending->remove(0, end + 1);
            QWidget* window = editorWindow();
            if (!window) continue;
            answerYes();
            if (command == "exit") window->findChild<QAction*>("actionExit")->trigger();
            else if (command == "close") window->close();
        }
    });
}

void startDriver()
{
    // Only the editor is driven, not the programs it starts.
    qunsetenv("LD_PRELOAD");
    if (QFileInfo(QCoreApplication::applicationFilePath()).fileName() != "kyverneditor") return;
    const QByteArray action = qgetenv("KYVERN_EDITOR_DRIVER");
    readCommands();
    QTimer::singleShot(0, qApp, [action]() { act(action, false); });
}

}

Q_COREAPP_STARTUP_FUNCTION(startDriver)
