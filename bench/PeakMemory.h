#pragma once

#include <malloc.h>

#include <cstring>
#include <fstream>
#include <string>

// A figure of /proc/self/status, e.g. "VmRSS:", in kB.
inline long statusKilobytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(key);
    while (std::getline(status, line)) {
        if (line.compare(0, length, key) == 0) {
            return std::stol(line.substr(length + 1));
        }
    }
    return 0;
}

// The peak resident memory since it was made, above the resident set then.
class PeakMemory
{
public:
    PeakMemory()
    {
        // Give freed heap back first, so the peak counts what the step touches.
        malloc_trim(0);
        baseline = statusKilobytes("VmRSS:");
        std::ofstream("/proc/self/clear_refs") << "5";
    }

    double megabytes() const { return (statusKilobytes("VmHWM:") - baseline) / 1024.0; }

private:
    long baseline = 0;
};
