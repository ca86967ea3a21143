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
    // What the window's title says is done.
    enum Work { Loading, Saving };

    // stop, if given, is called by advance once the program is told to end:
    // it writes the load's line and throws, so that the end is not held by
    // the rest of the load. A save gives none: it runs out and is refused.
    LoadProgress(QWidget* window, const QString& text, const std::function<void()>& stop = {}, Work work = Loading);
    ~LoadProgress();
    LoadProgress(const LoadProgress&) = delete;
    LoadProgress& operator=(const LoadProgress&) = delete;

    // Starts a step of the load, shown by text, its bar back at the start.
    static void stage(const QString& text);
    // done of total of the current step, or of the share of it in force;
    // may call the scope's stop.
    static void advance(qint64 done, qint64 total);

    // While it stands, advance moves the bar over the part of the step from
    // first to last of a thousand (of the enclosing share, if any): one step
    // made of parts that each count their own work keeps one bar going on.
    class Share
    {
    public:
        Share(int first, int last);
        ~Share();
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

    private:
        int outerFirst;
        int outerLast;
    };

    // True from the start of the outermost scope to its end.
    static bool inProgress();
    // Runs call now, or, while a load is in progress, from the event loop
    // once no load is, if context still stands then: a load that starts
    // before the loop turns holds it on. A queued call heard between the
    // steps of a load must not act on half-filled pages. Calls run in the
    // order they came.
    static void runWhenIdle(QObject* context, const std::function<void()>& call);

    // How long a load goes unshown; tests set it to nothing.
    static void setShowDelay(int milliseconds);
    static int showDelay();

private:
    void move(int value);

    static LoadProgress* current;
    static int delay;
    // The share of the bar advance moves over.
    static int shareFirst;
    static int shareLast;

    QWidget* window = nullptr;
    Work work = Loading;
    QString text;
    std::function<void()> stop;
    int value = 0;
    QElapsedTimer started;
    QPointer<LoadProgressDialog> dialog;
};

#endif
