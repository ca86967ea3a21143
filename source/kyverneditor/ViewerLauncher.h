#ifndef VIEWERLAUNCHER_H
#define VIEWERLAUNCHER_H

#include "ChildOutputDecoder.h"
#include "ChildProcess.h"

#include <QObject>
#include <QStringList>

class MainWindow;

// The viewer program the editor starts, never two at once: one asked for
// while another runs starts once that one has ended. Its output goes to the
// window's output panel.
class ViewerLauncher : public QObject
{
    Q_OBJECT

public:
    explicit ViewerLauncher(MainWindow* window);

    QProcess* process();
    void disconnectProcess();
    // A viewer still running is asked to end and the new one starts on its
    // end. After a run the new one is raised.
    void request(const QStringList& arguments, bool afterRun);
    void close();
    void readOutput();

private:
    void startRequested();

    struct Request {
        bool pending = false;
        QStringList arguments;
        bool afterRun = false;
    };

    MainWindow* window;
    ChildProcess viewerProcess;
    ChildOutputDecoder outputDecoder;
    Request viewerRequest;
};

#endif
