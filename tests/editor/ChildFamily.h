#ifndef CHILDFAMILY_H
#define CHILDFAMILY_H

// A child program that starts one of its own, as a launcher or a helper does:
// the shell commands below leave a child that ignores SIGTERM (and, started
// in the background, SIGINT) and write its pid to a file, whole. What the
// editor ends must take that child with it.

#include <QDir>
#include <QFile>
#include <QString>

#include <csignal>

namespace ChildFamily {

// The name as one shell word.
inline QByteArray quoted(const QString& name)
{
    return "'" + QFile::encodeName(name).replace("'", "'\\''") + "'";
}

inline QByteArray grandchildCommands(const QString& pidFile)
{
    const QByteArray part = quoted(pidFile + ".part");
    return "(trap '' TERM; exec sleep 3600) &\necho $! > " + part + " && mv " + part + " " + quoted(pidFile) + "\n";
}

// A program of the given name in the folder that leaves such a child, its
// pid in <pidFolder>/<name>, and then becomes the real program.
inline bool writeLauncher(const QString& folder, const QString& name, const QString& realFolder,
                          const QString& pidFolder)
{
    QFile script(folder + "/" + name);
    if (!script.open(QIODevice::WriteOnly)) return false;
    script.write("#!/bin/sh\n" + grandchildCommands(pidFolder + "/" + name) + "exec "
                 + quoted(realFolder + "/" + name) + " \"$@\"\n");
    script.close();
    return script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The pid written to the file, or 0 while it is not there.
inline qint64 grandchild(const QString& pidFile)
{
    QFile file(pidFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

// After a failed test: the children left are ended, only while their pid
// still names a sleep.
inline void killLeft(const QString& pidFolder)
{
    for (const QString& name : QDir(pidFolder).entryList(QDir::Files)) {
        const qint64 pid = grandchild(pidFolder + "/" + name);
        QFile command(QStringLiteral("/proc/%1/comm").arg(pid));
        if (pid > 0 && command.open(QIODevice::ReadOnly) && command.readAll().trimmed() == "sleep")
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
}

} // namespace ChildFamily

#endif
