#ifndef MEMORYLIMIT_H
#define MEMORYLIMIT_H

#include <sys/resource.h>

#include <cstring>
#include <fstream>
#include <string>

// While it lives, the process can map only the given number of bytes more
// than it has mapped now: an allocation past that fails as when the memory
// runs out, and Qt throws std::bad_alloc.
class MemoryLimit
{
public:
    explicit MemoryLimit(rlim_t headroom)
    {
        getrlimit(RLIMIT_AS, &old);
        rlimit limit = old;
        limit.rlim_cur = mappedBytes() + headroom;
        setrlimit(RLIMIT_AS, &limit);
    }
    ~MemoryLimit() { setrlimit(RLIMIT_AS, &old); }
    MemoryLimit(const MemoryLimit&) = delete;
    MemoryLimit& operator=(const MemoryLimit&) = delete;

private:
    static rlim_t mappedBytes()
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.compare(0, 7, "VmSize:") == 0) return std::stoull(line.substr(7)) * 1024;
        return 0;
    }

    rlimit old {};
};

#endif
