/*
 * Raises another process's window through one swappable function held in a function-local static.
 * By default it acts only for a positive pid under the xcb platform: it opens its own X
 * connection, reads the root's _NET_CLIENT_LIST and each window's _NET_WM_PID, and for the first
 * match sends a _NET_ACTIVE_WINDOW request and raises the window. Setting an empty raiser brings
 * the default back.
 */
#include "ProcessWindow.h"

#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

unsigned char* windowProperty(Display* display, Window window, Atom property, Atom type,
                              unsigned long* count)
{
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    // Up to 1<<20 items are asked for; a reply of another type or format is freed and treated as
    // absent.
    if (XGetWindowProperty(display, window, property, 0, 1L << 20, False, type, &actualType,
                           &actualFormat, count, &bytesAfter, &data) != Success) {
        return nullptr;
    }
    if (actualType != type || actualFormat != 32) {
        if (data) XFree(data);
        return nullptr;
    }
    return data;
}

void raiseOnX11(qint64 pid)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;

    const Window root = DefaultRootWindow(display);
    // True means only existing atoms: if the window manager never made these, there is no list to
    // read and nothing is done.
    const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", True);
    const Atom wmPid = XInternAtom(display, "_NET_WM_PID", True);
    const Atom activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);

    unsigned long windowCount = 0;
    unsigned char* windows = (clientList != None && wmPid != None)
        ? windowProperty(display, root, clientList, XA_WINDOW, &windowCount)
        : nullptr;

    if (windows) {
        const Window* list = reinterpret_cast<const Window*>(windows);
        for (unsigned long i = 0; i < windowCount; ++i) {
            unsigned long pidCount = 0;
            unsigned char* pidData = windowProperty(display, list[i], wmPid, XA_CARDINAL, &pidCount);
            const bool match = pidData && pidCount > 0
                && static_cast<qint64>(*reinterpret_cast<const unsigned long*>(pidData)) == pid;
            if (pidData) XFree(pidData);
            if (!match) continue;

            XEvent event = {};
            event.xclient.type = ClientMessage;
            event.xclient.window = list[i];
            event.xclient.message_type = activeWindow;
            event.xclient.format = 32;
            event.xclient.data.l[0] = 2; // source: pager, so the request is honoured
            event.xclient.data.l[1] = CurrentTime;
            // Sent to the root with these masks, where the window manager hears it; XMapRaised
            // then also maps and raises the window itself.
            XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
            XMapRaised(display, list[i]);
            XFlush(display);
            break;
        }
        XFree(windows);
    }
    XCloseDisplay(display);
}

void defaultRaiser(qint64 pid)
{
    if (pid <= 0) return;
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    raiseOnX11(pid);
}

ProcessWindowRaiser& currentRaiser()
{
    // Made on first use, so a raiser set before any raise takes effect.
    static ProcessWindowRaiser raiser = defaultRaiser;
    return raiser;
}

} // namespace

void raiseProcessWindow(qint64 pid)
{
    currentRaiser()(pid);
}

void setProcessWindowRaiser(const ProcessWindowRaiser& raiser)
{
    currentRaiser() = raiser ? raiser : ProcessWindowRaiser(defaultRaiser);
}

void resetProcessWindowRaiser()
{
    currentRaiser() = defaultRaiser;
}
