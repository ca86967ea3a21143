#include "ChildProcess.h"

#include <QTimer>

#include <csignal>

#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace {

// A killed program is gone as soon as the system has taken it down; this
// only guards against one stuck in the kernel.
constexpr int killedEndMilliseconds = 5000;

}

ChildProcess::ChildProcess(QObject* parent) : QProcess(parent), parentId(::getpid()), killTimer(new QTimer(this))
{
    killTimer->setSingleShot(true);
    connect(killTimer, &QTimer::timeout, this, [this] {
        if (state() != QProcess::NotRunning) kill();
    });
    connect(this, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this, &ChildProcess::closeEnded);
}

ChildProcess::~ChildProcess()
{
    if (state() == QProcess::NotRunning) return;
    // Never left behind: the close is asked here if nobody asked it, and what
    // remains of the time to end is shared by every child closed together.
    if (!ending) close();
    const qint64 left = endMilliseconds - endAsked.elapsed();
    if (left > 0) waitForFinished(int(left));
    if (state() != QProcess::NotRunning) {
        kill();
        waitForFinished(killedEndMilliseconds);
    }
}

void ChildProcess::close()
{
    if (state() == QProcess::NotRunning) {
        QProcess::close();
        return;
    }
    if (ending) return;
    ending = true;
    endAsked.start();
    terminate();
    killTimer->start(endMilliseconds);
}

// Nothing is waited for here: the program has ended.
void ChildProcess::closeEnded()
{
    if (!ending) return;
    ending = false;
    killTimer->stop();
    QProcess::close();
}

void ChildProcess::setupChildProcess()
{
#ifdef SIGXFSZ
    ::signal(SIGXFSZ, SIG_DFL);
#endif
#ifdef Q_OS_LINUX
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended before the line above.
    if (::getppid() != static_cast<pid_t>(parentId)) ::_exit(127);
#endif
}
