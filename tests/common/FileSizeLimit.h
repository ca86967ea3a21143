#ifndef FILESIZELIMIT_H
#define FILESIZELIMIT_H

#include <QProcess>

#include <csignal>
#include <sys/resource.h>

// While it lives, no file of this process can grow past the given size: a
// write past it fails as on a full disk (SIGXFSZ is ignored, so the write
// returns an error instead of ending the process).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old {};
    void (*oldHandler)(int) = nullptr;
};

// A child program under a file-size limit, with SIGXFSZ at its default as a
// shell leaves it, whatever this test process does with the signal: a program
// that does not ignore the signal itself is ended by a write past the limit.
class FileSizeLimitedProcess : public QProcess
{
public:
    explicit FileSizeLimitedProcess(rlim_t bytes) : bytes(bytes) {}

protected:
    // Runs in the child, before the program starts.
    void setupChildProcess() override
    {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }

private:
    rlim_t bytes;
};

#endif
