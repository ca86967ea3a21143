#ifndef OFFTHREADWORK_H
#define OFFTHREADWORK_H

#include <atomic>
#include <functional>

class QEventLoop;

// Work that grows with a file runs on a thread of its own while the window's
// thread goes on with its events, so that the window answers, and a Cancel,
// a close or the program's end is heard at once. The work checks
// stopRequested often and ends soon after a stop.
//
// Who owns what. While run() runs, what the work reaches belongs to the
// work's thread alone: the document being read, the index made from it,
// ReportPage's members as build() writes them (its page, the pieces the page
// takes in after its text, edit box ids and budget), the document a save or the page file turns into text, and the
// document and page a read replaces, which are let go there, and the
// document whose tasks a Clear removes, with the page built from it. The
// window's thread reads none of it and changes none of it meanwhile: MainWindow holds
// the document's actions (open, save, close, clear, print) for as long as the
// work runs, and MainWindow's getters of the page (getHtmlDocument,
// getInlineEditBoxIds, getPageEstimate) answer only between two runs. The
// hand-over is run()'s return: the thread has then ended, and everything it
// wrote belongs to the window's thread again. Nothing else crosses between the
// two threads but the stop flag, and the page's measure, which is made to be
// read from any thread (PageDrawing::use). The section "Threads" of
// README.md says which thread owns what in both programs.
class OffThreadWork
{
public:
    OffThreadWork() = default;
    OffThreadWork(const OffThreadWork&) = delete;
    OffThreadWork& operator=(const OffThreadWork&) = delete;

    // Runs the work and waits for its end in a local event loop. False when
    // a stop came first, or the program's end ended the wait (which then
    // stops the work): the work has ended either way when this returns, and
    // nothing it made is used by two threads at once.
    bool run(const std::function<void()>& work);
    // From the window's thread: the work is asked to end; run waits, with the
    // window answering, until it has.
    void stop();
    bool stopRequested() const { return stopFlag.load(); }
    // The check the work hands on to what it calls.
    std::function<bool()> stopCheck() const
    {
        return [this]() { return stopRequested(); };
    }

private:
    std::atomic<bool> stopFlag{false};
};

#endif
