#ifndef PROCESSWINDOW_H
#define PROCESSWINDOW_H

#include <QtGlobal>

#include <functional>

// Brings the top-level window of another process to the front.
// On X11 it asks the window manager to activate the window whose
// _NET_WM_PID is the given process; on other platforms it does nothing.
void raiseProcessWindow(qint64 pid);

// Tests swap the real implementation for a recording fake.
using ProcessWindowRaiser = std::function<void(qint64)>;
void setProcessWindowRaiser(const ProcessWindowRaiser& raiser);
void resetProcessWindowRaiser();

#endif
