#include "ChildProcess.h"

#include <csignal>

#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

ChildProcess::ChildProcess(QObject* parent) : QProcess(parent), parentId(::getpid())
{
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
