#ifndef TERMINATIONSIGNALS_H
#define TERMINATIONSIGNALS_H

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT (a logout, kill, Ctrl+C) arrive as a Qt signal
// on the thread that made this object, where the program can end its
// children and quit. A second one before the program is done ends it at once.
// Either way the temporary files of writes in progress are removed at once,
// and no write puts its file in place after it. One per process.
//
// "At once" waits while a Hold lives: a file written in place is not whole
// then, and its writer first finishes or puts the old bytes back (it hears
// the signal and stops as soon as the file is whole). However many signals
// come meanwhile, the program ends when the last Hold goes.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    // Notify: the first signal arrives as received(); AtOnce: every signal
    // ends the program (a program without an event loop), holds permitting.
    enum class Ending { Notify, AtOnce };

    explicit TerminationSignals(QObject* parent = nullptr, Ending ending = Ending::Notify);
    ~TerminationSignals() override;

    // True once a signal has come, before the event loop hears it: long work
    // on the window's thread asks it and ends early.
    static bool pending();

    // While one lives, no signal ends the program; the end that came
    // meanwhile comes when the last one goes. Async-signal-safe, any thread.
    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

signals:
    void received(int signal);

private:
    void readSignal();

    QSocketNotifier* notifier = nullptr;
};

#endif
