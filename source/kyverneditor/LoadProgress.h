#ifndef LOADPROGRESS_H
#define LOADPROGRESS_H

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <functional>

class LoadProgressDialog;
class QObject;
class QWidget;

// One long load on the window's thread: a data file read and laid out on
// the pages, or a project opened with its data. The work reports what it
// has done through the static calls; once the load has gone on for
// showDelay, a modal LoadProgressDialog shows it and the window's events are
// heard between steps, so it repaints. Socket notifiers wait for the end:
// a signal or a child's end is then heard by the event loop as before, never
// inside a half-done load. Scopes nest; the outermost owns the dialog.
// Outside any scope the calls do nothing.
class LoadProgress
{
public:
    // stop, if given, is called by advance once the program is told to end:
    // it writes the load's line and throws, so that the end is not held by
    // the rest of the load. A save gives none: it runs out and is refused.
    LoadProgress(QWidget* window, const QString& text, const std::function<void()>& stop = {});
    ~LoadProgress();
    LoadProgress(const LoadProgress&) = delete;
    LoadProgress& operator=(const LoadProgress&) = delete;

    // Starts a step of the load, shown by text, its bar back at the start.
    static void stage(const QString& text);
    // done of total of the current step; may call the scope's stop.
    static void advance(qint64 done, qint64 total);

    // True from the start of the outermost scope to its end.
    static bool inProgress();
    // Runs call now, or, while a load is in progress, from the event loop
    // once it has ended, if context still stands then. A queued call heard
    // between the steps of a load must not act on half-filled pages.
    static void runWhenIdle(QObject* context, const std::function<void()>& call);

    // How long a load goes unshown; tests set it to nothing.
    static void setShowDelay(int milliseconds);
    static int showDelay();

private:
    void move(int value);

    static LoadProgress* current;
    static int delay;

    QWidget* window = nullptr;
    QString text;
    std::function<void()> stop;
    int value = 0;
    QElapsedTimer started;
    QPointer<LoadProgressDialog> dialog;
};

#endif
