#include "ChildProcess.h"

#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>

#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace {

// A killed program is gone as soon as the system has taken it down; this
// only guards against one stuck in the kernel.
constexpr int killedEndMilliseconds = 5000;

// Members of a group are no children of ours and cannot be waited for: at
// the program's end they are looked at this often until they are gone.
constexpr int groupLookMilliseconds = 5;

bool groupHasMembers(pid_t id)
{
    return id > 0 && (::kill(-id, 0) == 0 || errno == EPERM);
}

}

ChildProcess::ChildProcess(QObject* parent) : QProcess(parent), parentId(::getpid())
{
    connect(this, &QProcess::started, this, [this] { currentGroup(); });
    connect(this, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this, &ChildProcess::closeEnded);
}

ChildProcess::~ChildProcess()
{
    // Never left behind: the close is asked here if nobody asked it, for the
    // program or for what it left running when it ended by itself.
    if (state() != QProcess::NotRunning ? !ending : group > 0) close();
    // What remains of the time to end is shared by every child closed together.
    const auto timeLeft = [](const EndingGroup& ending) { return endMilliseconds - ending.asked.elapsed(); };
    if (state() != QProcess::NotRunning) {
        const pid_t id = currentGroup();
        qint64 left = 0;
        for (const EndingGroup& ending : endingGroups)
            if (ending.id == id) left = timeLeft(ending);
        if (left > 0) waitForFinished(int(left));
        if (state() != QProcess::NotRunning) {
            signalGroup(id, SIGKILL);
            waitForFinished(killedEndMilliseconds);
        }
    }
    for (const EndingGroup& ending : endingGroups) {
        while (groupHasMembers(ending.id) && timeLeft(ending) > 0) QThread::msleep(groupLookMilliseconds);
        signalGroup(ending.id, SIGKILL);
    }
}

void ChildProcess::close()
{
    if (state() == QProcess::NotRunning) {
        QProcess::close();
        if (group > 0) {
            const pid_t left = group;
            group = 0;
            askGroupToEnd(left);
        }
        return;
    }
    if (ending) return;
    ending = true;
    askGroupToEnd(currentGroup());
}

void ChildProcess::kill()
{
    if (state() != QProcess::NotRunning) signalGroup(currentGroup(), SIGKILL);
}

pid_t ChildProcess::currentGroup()
{
    if (state() != QProcess::NotRunning) group = static_cast<pid_t>(processId());
    return group;
}

// The one way a program of ours and what it started are ended. A group whose
// leader has ended is still ours while a member is left, and its number
// names no program: once it does, the number was given again and the group
// is not touched.
bool ChildProcess::signalGroup(pid_t id, int signal)
{
    if (id <= 0) return false;
    const bool leaderRunning = state() != QProcess::NotRunning && processId() == id;
    if (!leaderRunning && (::kill(id, 0) == 0 || errno == EPERM)) return false;
    // Between fork and exec the child may not have made its group yet.
    if (leaderRunning && state() == QProcess::Starting) ::setpgid(id, id);
    if (::kill(-id, signal) == 0) return true;
    return leaderRunning && errno == ESRCH && ::kill(id, signal) == 0;
}

void ChildProcess::askGroupToEnd(pid_t id)
{
    if (id <= 0) return;
    signalGroup(id, SIGTERM);
    EndingGroup ending {id, {}};
    ending.asked.start();
    endingGroups.append(ending);
    QTimer::singleShot(endMilliseconds, this, [this, id] { killGroup(id); });
}

// The time to end is over: whatever of the group is left is killed.
void ChildProcess::killGroup(pid_t id)
{
    for (int i = 0; i < endingGroups.size(); ++i) {
        if (endingGroups.at(i).id != id) continue;
        endingGroups.removeAt(i);
        signalGroup(id, SIGKILL);
        return;
    }
}

// Nothing is waited for here: the program has ended. A group it leaves
// empty is let go at once; one with members left keeps its time to end.
void ChildProcess::closeEnded()
{
    if (!groupHasMembers(group)) group = 0;
    for (int i = endingGroups.size() - 1; i >= 0; --i)
        if (!groupHasMembers(endingGroups.at(i).id)) endingGroups.removeAt(i);
    if (!ending) return;
    ending = false;
    // The group asked to end is among the ending ones until its time is over.
    group = 0;
    QProcess::close();
}

void ChildProcess::setupChildProcess()
{
#ifdef SIGXFSZ
    ::signal(SIGXFSZ, SIG_DFL);
#endif
    // A group of its own: what it starts can be ended with it.
    ::setpgid(0, 0);
#ifdef Q_OS_LINUX
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended before the line above.
    if (::getppid() != static_cast<pid_t>(parentId)) ::_exit(127);
#endif
}
