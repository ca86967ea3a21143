// Preloaded (LD_PRELOAD) into the real editor by the tests that run it as a
// child process, it acts as a user would once the window is up, as
// KYVERN_EDITOR_DRIVER says:
//   save  choose another scaling method on the neural network page and save
//   run   double-click the task "Report data set"
//   exit  choose another scaling method, then Exit, which asks about saving
//   watch nothing: the test acts from outside
// It then prints the output panel's lines ("line: " and the text) and
// "ready" on standard output; after save the editor quits as the driver asks.
// A question shown is printed as "question: " and its text once it is up; a
// load in progress when the driver first looks as "loading: " and its text.
// It reaches the editor's widgets by their object names only.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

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
}

void startDriver()
{
    // Only the editor is driven, not the programs it starts.
    qunsetenv("LD_PRELOAD");
    if (QFileInfo(QCoreApplication::applicationFilePath()).fileName() != "kyverneditor") return;
    const QByteArray action = qgetenv("KYVERN_EDITOR_DRIVER");
    QTimer::singleShot(0, qApp, [action]() { act(action, false); });
}

}

Q_COREAPP_STARTUP_FUNCTION(startDriver)
