#ifndef TESTHOLDS_H
#define TESTHOLDS_H

#include <functional>

// Seams for the tests that run the viewer as a program: work a test needs
// unfinished when it acts (a signal, an export) is held there on any
// machine, rather than left to the machine's speed. Each is set by the
// environment the test gives the program; without it nothing is held.
namespace TestHolds {

// With KYVERN_VIEWER_HOLD_READ set, the read of a document, once it has
// begun to take the file in (the second time it asks whether to stop: the
// first is before its first byte), says "Holding the read" on standard error
// and waits there until it is stopped. Otherwise the check as given.
std::function<bool()> readStopCheck(const std::function<bool()>& stopRequested);

// With KYVERN_VIEWER_HOLD_STEPS set, no page takes a step of its drawing
// while the program runs; the first page held says "Holding the page's
// steps" on standard error.
bool stepsHeld();

} // namespace TestHolds

#endif
