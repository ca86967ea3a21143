#ifndef TERMINATIONSIGNALS_H
#define TERMINATIONSIGNALS_H

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT (a logout, kill, Ctrl+C) arrive as a Qt signal
// on the thread that made this object, where the program can end its
// children and quit. A second one before the program is done ends it at once.
// Either way the temporary files of writes in progress are removed at once,
// and no write puts its file in place after it. One per process.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // True once a signal has come, before the event loop hears it: long work
    // on the window's thread asks it and ends early.
    static bool pending();

signals:
    void received(int signal);

private:
    void readSignal();

    QSocketNotifier* notifier = nullptr;
};

#endif
