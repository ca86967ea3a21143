#ifndef WAITS_H
#define WAITS_H

// Waits for the event a test needs: a state, a signal, a child's end, the
// events already posted. The bound is only against a hang: on the most loaded
// machine the event comes long before it, and a wait that runs out fails
// naming what never came.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QThread>

#include <memory>

namespace Waits {

constexpr int hangBound = 120000;

inline QByteArray neverCame(const QString& what)
{
    return QStringLiteral("Never came within %1 s: %2").arg(hangBound / 1000).arg(what).toLocal8Bit();
}

// The posted events run, and those they post in turn, for the given rounds:
// whatever the events already queued were to do has been done.
inline bool postedEventsPassed(int rounds = 3)
{
    auto passed = std::make_shared<int>(0);
    for (int round = 0; round < rounds; ++round) {
        const int before = *passed;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [passed] { ++*passed; }, Qt::QueuedConnection);
        if (!QTest::qWaitFor([passed, before] { return *passed > before; }, hangBound)) return false;
    }
    return true;
}

// Gone, or ended and waiting only to be reaped: known without the event loop,
// which may still hold the end unhandled.
inline bool processEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}

// Blocks, running no event, until the process has ended.
inline bool processEndedWithoutEvents(qint64 pid)
{
    QDeadlineTimer deadline(hangBound);
    while (!processEnded(pid)) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(5);
    }
    return true;
}

} // namespace Waits

// Processes events until the condition holds.
#define WAIT_UNTIL(condition, what)                                                                      \
    QVERIFY2(QTest::qWaitFor([&]() -> bool { return (condition); }, Waits::hangBound),                   \
             Waits::neverCame(what).constData())

// The spy's signal, or a signal it caught already.
#define WAIT_FOR_SIGNAL(spy, what) \
    QVERIFY2(!(spy).isEmpty() || (spy).wait(Waits::hangBound), Waits::neverCame(what).constData())

// The process's end: a wait that ran out is never taken for it.
#define WAIT_FOR_FINISHED(process)                                                                      \
    QVERIFY2((process).state() == QProcess::NotRunning || (process).waitForFinished(Waits::hangBound), \
             Waits::neverCame("the end of " + (process).program()).constData())

#define WAIT_FOR_POSTED_EVENTS() \
    QVERIFY2(Waits::postedEventsPassed(), Waits::neverCame(QStringLiteral("the posted events' turn")).constData())

#endif
