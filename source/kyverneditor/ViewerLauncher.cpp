#include "ViewerLauncher.h"

#include "LoadProgress.h"
#include "MainWindow.h"
#include "OutputWidget.h"
#include "ProcessWindow.h"
#include "ProgramFolder.h"

#include <QDebug>

ViewerLauncher::ViewerLauncher(MainWindow* window)
    : window(window)
{
    viewerProcess.setProcessChannelMode(QProcess::SeparateChannels);
    // The viewer's standard error carries its web view's diagnostics, not
    // text for the user; unread, it would pile up for as long as it runs.
    viewerProcess.setStandardErrorFile(QProcess::nullDevice());

    connect(&viewerProcess, &QProcess::readyRead, this, &ViewerLauncher::readOutput);
    // Started outside the ended one's signal, once that has closed it.
    connect(&viewerProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this, [this] {
        if (viewerRequest.pending)
            QMetaObject::invokeMethod(
                this, [this] { LoadProgress::runWhenIdle(this, [this] { startRequested(); }); },
                Qt::QueuedConnection);
    });
}

QProcess* ViewerLauncher::process()
{
    return &viewerProcess;
}

// Ends the process's signals here: the process ends its program when it is
// destroyed, after the window that holds this has gone.
void ViewerLauncher::disconnectProcess()
{
    viewerProcess.disconnect(this);
}

void ViewerLauncher::readOutput()
{
    OutputWidget* outputWidget = window->getOutputWidget();
    if (!outputWidget) return;
    const QString text = outputDecoder.decode(viewerProcess.readAllStandardOutput());
    if (!text.isEmpty()) outputWidget->writeViewerOutput(text);
}

// A viewer still running is asked to end and the new one starts on its end:
// the window never waits for a viewer that takes its time, or ignores the asking.
void ViewerLauncher::request(const QStringList& arguments, bool afterRun)
{
    viewerRequest.pending = true;
    viewerRequest.arguments = arguments;
    viewerRequest.afterRun = afterRun;
    if (viewerProcess.isOpen()) viewerProcess.close();
    startRequested();
}

void ViewerLauncher::startRequested()
{
    if (!viewerRequest.pending || viewerProcess.state() != QProcess::NotRunning) return;
    const Request request = viewerRequest;
    viewerRequest = Request();
    // One that ended by itself is still open.
    if (viewerProcess.isOpen()) viewerProcess.close();
    outputDecoder.reset();
    if (!startChildProcess(viewerProcess, "kyvernviewer", request.arguments)) {
        const QString line = "Error: Cannot start Kyvern Viewer process.";
        if (OutputWidget* outputWidget = window->getOutputWidget()) outputWidget->writeErrorMessage(line);
        qDebug().noquote() << ((request.afterRun ? "void MainWindow::executeViewer() exception:\n"
                                                 : "void MainWindow::executeViewerByButton() exception:\n")
                               + line);
        return;
    }
    if (!request.afterRun) return;
    raiseProcessWindow(viewerProcess.processId());
    readOutput();
}

void ViewerLauncher::close()
{
    viewerRequest = Request();
    if (viewerProcess.isOpen()) viewerProcess.close();
}
