#include "OffThreadWork.h"

#include <QEventLoop>
#include <QThread>

#include <memory>

bool OffThreadWork::run(const std::function<void()>& work)
{
    if (stopRequested()) return false;
    std::unique_ptr<QThread> thread(QThread::create(work));
    QEventLoop wait;
    bool ended = false;
    QObject::connect(thread.get(), &QThread::finished, &wait, [&wait, &ended]() {
        ended = true;
        wait.quit();
    });
    thread->start();
    wait.exec();
    if (!ended) {
        // The program's end ended every loop, this one too: no loop runs any
        // more to hear the work's end.
        stopFlag = true;
    }
    // The hand-over: once the thread has ended, all it wrote is the window's.
    thread->wait();
    return !stopRequested();
}

void OffThreadWork::stop()
{
    stopFlag = true;
}
