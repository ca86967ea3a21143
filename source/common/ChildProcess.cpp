#include "ChildProcess.h"

#include <csignal>

#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

ChildProcess::ChildProcess(QObject* parent) : QProcess(parent), parentId(::getpid())
{
}

void ChildProcess::close()
{
    // Short enough to keep a close within a second; the program's signal
    // handler removes its temporary files at once, busy or not.
    constexpr int endMilliseconds = 300;
    if (state() == QProcess::Running) {
        terminate();
        waitForFinished(endMilliseconds);
    }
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
