#pragma once

#include "PeakMemory.h"

#include "LoadProgressDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <time.h>

#include <functional>
#include <stdexcept>

// Seconds, the peak memory above the resident set at the start, in MB, and
// the longest the window's events waited: a call that posts itself again
// whenever events are heard marks each time they were. A posted call, not a
// timer: a load holds other objects' timers while it shows its progress.
// On a shared machine the wall clock counts other programs' time too: the
// window thread's own processor time over the same stretch is given beside
// it, with what the progress window showed when the longest one ended.
struct HeardFigures
{
    double seconds = 0.0;
    double peakMegabytes = 0.0;
    double longestUnheardSeconds = 0.0;
    double longestUnheardThreadSeconds = 0.0;
    QString longestEndedAt;
    QString error;
};

inline qint64 threadNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

inline QString shownProgress()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        for (auto* dialog : widget->findChildren<LoadProgressDialog*>())
            return dialog->windowTitle() + ": " + dialog->text() + " " + QString::number(dialog->value());
    return QStringLiteral("no progress window");
}

inline HeardFigures measureHeard(const std::function<void()>& step)
{
    const PeakMemory peak;
    HeardFigures figures;
    QElapsedTimer timer;
    qint64 lastHeard = 0;
    qint64 longest = 0;
    qint64 lastHeardThread = threadNanoseconds();
    qint64 longestThread = 0;
    bool measuring = true;
    std::function<void()> heard = [&] {
        if (!measuring) return;
        const qint64 now = timer.nsecsElapsed();
        const qint64 nowThread = threadNanoseconds();
        if (now - lastHeard > longest) {
            longest = now - lastHeard;
            figures.longestEndedAt = shownProgress();
        }
        longestThread = qMax(longestThread, nowThread - lastHeardThread);
        lastHeard = now;
        lastHeardThread = nowThread;
        QMetaObject::invokeMethod(qApp, heard, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(qApp, heard, Qt::QueuedConnection);
    timer.start();
    try {
        step();
    } catch (const std::logic_error& error) {
        figures.error = QString::fromUtf8(error.what());
    }
    figures.seconds = timer.nsecsElapsed() / 1e9;
    if (timer.nsecsElapsed() - lastHeard > longest) figures.longestEndedAt = QStringLiteral("the end");
    figures.longestUnheardSeconds = qMax(longest, timer.nsecsElapsed() - lastHeard) / 1e9;
    figures.longestUnheardThreadSeconds = qMax(longestThread, threadNanoseconds() - lastHeardThread) / 1e9;
    figures.peakMegabytes = peak.megabytes();
    measuring = false;
    QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
    return figures;
}
