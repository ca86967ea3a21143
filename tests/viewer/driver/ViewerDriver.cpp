// Preloaded (LD_PRELOAD) into the real viewer by the tests that run it as a
// child process, it acts as a user would once the window is up, as
// KYVERN_VIEWER_DRIVER says:
//   export  Export pdf, choosing the file KYVERN_VIEWER_EXPORT in the dialog;
//           with KYVERN_VIEWER_QUIT set, its message boxes are answered
//           and the viewer quits once it is done; it says "Waiting for the
//           page" once the export shows that it waits for the page
//   open    Open, choosing the file KYVERN_VIEWER_OPEN in the dialog; it
//           says "Reading shown" once the read shows its progress
//   saveas  Save As, choosing the file KYVERN_VIEWER_SAVEAS in the dialog
//   closequit  Close, and at once Exit; it says "Quitting with N pages to
//           let go", the pages Close left for the window to let go in steps
// It reaches the viewer's widgets by their object names only.

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

QWidget* viewerWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("MainWindow")) return widget;
    return nullptr;
}

// Answers the file dialog once it is shown.
void chooseFile(const QString& fileName)
{
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
        QTimer::singleShot(10, qApp, [fileName]() { chooseFile(fileName); });
        return;
    }
    dialog->selectFile(fileName);
    static_cast<QDialog*>(dialog)->accept();
}

// Says the line once a progress dialog of the window with the title shows.
void sayWhenProgressShows(QWidget* window, const QString& title, const char* line)
{
    auto* watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, qApp, [window, watch, title, line]() {
        auto* progress = window->findChild<QProgressDialog*>();
        if (!progress || !progress->isVisible() || progress->windowTitle() != title) return;
        std::printf("%s\n", line);
        std::fflush(stdout);
        watch->stop();
    });
    watch->start(20);
}

// Runs the step once the window is up and its action can be chosen: a
// document given at the start is read while the window's events go on, with
// the file actions held until the read ends.
void whenOffered(const char* actionName, const std::function<void(QWidget* window, QAction* action)>& step)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, actionName, step]() {
        QWidget* window = viewerWindow();
        QAction* action = window ? window->findChild<QAction*>(actionName) : nullptr;
        if (!action || !action->isEnabled()) return;
        poll->stop();
        poll->deleteLater();
        step(window, action);
    });
    poll->start(10);
}

void startOpen()
{
    whenOffered("actionOpen", [](QWidget* window, QAction* open) {
        const QString fileName = qEnvironmentVariable("KYVERN_VIEWER_OPEN");
        QTimer::singleShot(0, qApp, [fileName]() { chooseFile(fileName); });
        sayWhenProgressShows(window, QStringLiteral("Open Output"), "Reading shown");
        open->trigger();
    });
}

void startDriver()
{
    // Only the viewer is driven, not the programs it starts.
    qunsetenv("LD_PRELOAD");
    if (qgetenv("KYVERN_VIEWER_DRIVER") == "open") {
        startOpen();
        return;
    }
    if (qgetenv("KYVERN_VIEWER_DRIVER") == "closequit") {
        whenOffered("actionClose", [](QWidget* window, QAction* close) {
            close->trigger();
            const QObject* retired = window->findChild<QObject*>(QStringLiteral("retiredPages"));
            std::printf("Quitting with %d pages to let go\n", retired ? int(retired->children().size()) : -1);
            std::fflush(stdout);
            window->findChild<QAction*>(QStringLiteral("actionExit"))->trigger();
        });
        return;
    }
    if (qgetenv("KYVERN_VIEWER_DRIVER") == "saveas") {
        whenOffered("actionSaveAs", [](QWidget*, QAction* saveAs) {
            const QString fileName = qEnvironmentVariable("KYVERN_VIEWER_SAVEAS");
            QTimer::singleShot(0, qApp, [fileName]() { chooseFile(fileName); });
            saveAs->trigger();
        });
        return;
    }
    if (qgetenv("KYVERN_VIEWER_DRIVER") != "export") return;
    whenOffered("actionExportPdf", [](QWidget* window, QAction* exportPdf) {
        const QString fileName = qEnvironmentVariable("KYVERN_VIEWER_EXPORT");
        QTimer::singleShot(0, qApp, [fileName]() { chooseFile(fileName); });
        const bool quit = qEnvironmentVariableIsSet("KYVERN_VIEWER_QUIT");
        if (quit) {
            auto* answer = new QTimer(qApp);
            QObject::connect(answer, &QTimer::timeout, qApp, []() {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
            });
            answer->start(20);
        }
        sayWhenProgressShows(window, QStringLiteral("Export PDF"), "Waiting for the page");
        exportPdf->trigger();
        if (quit) QCoreApplication::quit();
    });
}

}

Q_COREAPP_STARTUP_FUNCTION(startDriver)
