#include "TerminationSignals.h"

#include "CheckedWrite.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

const int caughtSignals[] = {SIGTERM, SIGHUP, SIGINT};
int signalPipe[2] = {-1, -1};
volatile sig_atomic_t signalPending = 0;
volatile sig_atomic_t endAtOnce = 0;
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler counts the holds");
std::atomic<int> holds {0};
// The signal whose end waits for the holds to go; 0 for none.
std::atomic<int> deferredEnd {0};

// Ends the program by the signal, as it would have ended without a handler:
// now, or when the last hold goes. Whichever of the two sees the signal
// last takes it, so that the end is neither lost nor doubled.
void endBy(int signal)
{
    deferredEnd.store(signal);
    if (holds.load() != 0) return;
    const int owed = deferredEnd.exchange(0);
    if (owed == 0) return;
    std::signal(owed, SIG_DFL);
    std::raise(owed);
}

// Only what is safe in a signal handler: the temporary files of writes in
// progress go at once (the program may be busy for a while before it reads
// the pipe, or be killed meanwhile), then one byte into the pipe.
void catchSignal(int signal)
{
    const int savedErrno = errno;
    CheckedWrite::abandonTemporaryFiles();
    if (signalPending || endAtOnce) {
        signalPending = signal;
        endBy(signal);
        errno = savedErrno;
        return;
    }
    signalPending = signal;
    const char byte = static_cast<char>(signal);
    if (::write(signalPipe[1], &byte, 1) < 0) {
        // Nothing can be done about it here.
    }
    errno = savedErrno;
}

}

TerminationSignals::Hold::Hold()
{
    holds.fetch_add(1);
}

TerminationSignals::Hold::~Hold()
{
    if (holds.fetch_sub(1) != 1) return;
    const int owed = deferredEnd.exchange(0);
    if (owed == 0) return;
    std::signal(owed, SIG_DFL);
    std::raise(owed);
}

TerminationSignals::TerminationSignals(QObject* parent, Ending ending) : QObject(parent)
{
    endAtOnce = ending == Ending::AtOnce;
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);

    struct sigaction action {};
    action.sa_handler = catchSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : caughtSignals) {
        // A signal ignored from the start (nohup, a background job) stays ignored.
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals()
{
    for (const int signal : caughtSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == catchSignal)
            std::signal(signal, SIG_DFL);
    }
    if (signalPipe[0] < 0) return;
    delete notifier;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

bool TerminationSignals::pending()
{
    return signalPending != 0;
}

void TerminationSignals::readSignal()
{
    char byte = 0;
    if (::read(signalPipe[0], &byte, 1) == 1) emit received(byte);
}
