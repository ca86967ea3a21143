/*
 * Environment-switched test holds: readStopCheck wraps a stop check so a read pauses after it
 * starts, and stepsHeld tells whether page drawing steps wait.
 */
#include "TestHolds.h"

#include <QThread>
#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <memory>

namespace TestHolds {

std::function<bool()> readStopCheck(const std::function<bool()>& stopRequested)
{
    if (!stopRequested || !qEnvironmentVariableIsSet("KYVERN_VIEWER_HOLD_READ")) return stopRequested;
    // Shared by every copy of the returned check, so only the second call overall holds; other
    // calls defer to the given check.
    auto asked = std::make_shared<std::atomic<int>>(0);
    return [stopRequested, asked]() {
        if (++*asked != 2) return stopRequested();
        std::fputs("Holding the read\n", stderr);
        std::fflush(stderr);
        // The stop is a flag the window's thread sets: it is looked at until it comes.
        while (!stopRequested()) QThread::msleep(5);
        return true;
    };
}

bool stepsHeld()
{
    static const bool held = qEnvironmentVariableIsSet("KYVERN_VIEWER_HOLD_STEPS");
    static bool told = false;
    if (held && !told) {
        told = true;
        std::fputs("Holding the page's steps\n", stderr);
        std::fflush(stderr);
    }
    return held;
}

} // namespace TestHolds
