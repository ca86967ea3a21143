#ifndef OTHERUSER_H
#define OTHERUSER_H

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

#include <functional>
#include <vector>

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Two local users sharing folders, played by one test: parts of it run in a
// child process under another user's ids. Only root can take them, so a test
// that needs them skips with otherUsersUnavailable() as its reason.
namespace OtherUser {

// Ids no account of the test machine uses for its own files.
constexpr uid_t owner = 65534;
constexpr uid_t member = 65533;
constexpr gid_t ownerGroup = 65534;
constexpr gid_t memberGroup = 65533;
constexpr gid_t sharedGroup = 65532;

struct Ids
{
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};

inline const char* unavailable()
{
    return ::geteuid() == 0 ? nullptr : "Only root can act as another user; the test runs as an ordinary one.";
}

inline bool become(const Ids& ids)
{
    return ::setgroups(ids.groups.size(), ids.groups.data()) == 0 && ::setgid(ids.gid) == 0
        && ::setuid(ids.uid) == 0;
}

// Runs work in a forked child under the ids (the same ids when none are
// given) and returns what it returned, or "<child failed>".
inline QByteArray runAs(const Ids* ids, const std::function<QByteArray()>& work)
{
    int channel[2];
    if (::pipe(channel) != 0) return "<child failed>";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (ids && !become(*ids)) ::_exit(2);
        const QByteArray result = work();
        for (qsizetype done = 0; done < result.size();) {
            const ssize_t written = ::write(channel[1], result.constData() + done, size_t(result.size() - done));
            if (written <= 0) ::_exit(3);
            done += written;
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray result;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) result.append(buffer, int(got));
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "<child failed>";
    return result;
}

inline QByteArray runAs(const Ids& ids, const std::function<QByteArray()>& work)
{
    return runAs(&ids, work);
}

// Another user (the owner, not in the test's groups) puts a link to target
// at link, as a user sharing a folder may; true when it stands there.
inline bool plantLink(const QString& target, const QString& link,
                      const Ids& ids = {owner, ownerGroup, {sharedGroup}})
{
    const QByteArray from = QFile::encodeName(target);
    const QByteArray at = QFile::encodeName(link);
    return runAs(ids, [&]() { return QByteArray(::symlink(from.constData(), at.constData()) == 0 ? "planted" : ""); })
        == "planted";
}

// A program started under the ids.
class Process : public QProcess
{
public:
    explicit Process(Ids ids) : ids(std::move(ids)) {}

protected:
    void setupChildProcess() override
    {
        if (!become(ids)) ::_exit(126);
    }

private:
    Ids ids;
};

}

#endif
