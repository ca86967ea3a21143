#include "LoadProgress.h"

#include "LoadProgressDialog.h"
#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPair>
#include <QVector>
#include <QWidget>

LoadProgress* LoadProgress::current = nullptr;
int LoadProgress::delay = 400;
int LoadProgress::shareFirst = 0;
int LoadProgress::shareLast = LoadProgressDialog::maximum;

namespace {

// The calls runWhenIdle held, in the order they came, and whether a release
// of them waits in the event loop.
QVector<QPair<QPointer<QObject>, std::function<void()>>> heldCalls;
bool releasePosted = false;

void postRelease();

// Run from the event loop. A load that began before the loop turned (a save
// at the close question, then the open) may hear this between its steps:
// the calls stay held, and its own end posts the release again.
void releaseHeldCalls()
{
    releasePosted = false;
    while (!heldCalls.isEmpty()) {
        if (LoadProgress::inProgress()) return;
        // Taken one at a time: a call may hear events, or hold others.
        const auto held = heldCalls.takeFirst();
        if (held.first) held.second();
    }
}

void postRelease()
{
    if (releasePosted || heldCalls.isEmpty()) return;
    releasePosted = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { releaseHeldCalls(); }, Qt::QueuedConnection);
}

}

LoadProgress::LoadProgress(QWidget* window, const QString& text, const std::function<void()>& stop, Work work)
{
    if (current) return;
    current = this;
    this->window = window;
    this->work = work;
    this->text = text;
    this->stop = stop;
    started.start();
}

LoadProgress::~LoadProgress()
{
    if (current != this) return;
    current = nullptr;
    delete dialog.data();
    // Posted, not run: the load's caller finishes first.
    postRelease();
}

bool LoadProgress::inProgress()
{
    return current != nullptr;
}

void LoadProgress::runWhenIdle(QObject* context, const std::function<void()>& call)
{
    // Behind the calls still held, never before them.
    if (current || !heldCalls.isEmpty()) {
        heldCalls.append(qMakePair(QPointer<QObject>(context), call));
        if (!current) postRelease();
        return;
    }
    call();
}

void LoadProgress::stage(const QString& text)
{
    if (!current) return;
    current->text = text;
    current->value = -1;
    if (current->dialog) current->dialog->setText(text);
    current->move(0);
}

void LoadProgress::advance(qint64 done, qint64 total)
{
    if (!current) return;
    if (current->stop && TerminationSignals::pending()) current->stop();
    if (total <= 0) return;
    const qint64 bounded = qBound<qint64>(0, done, total);
    current->move(shareFirst + static_cast<int>(bounded * (shareLast - shareFirst) / total));
}

LoadProgress::Share::Share(int first, int last) : outerFirst(shareFirst), outerLast(shareLast)
{
    const int span = outerLast - outerFirst;
    const int low = qBound(0, first, LoadProgressDialog::maximum);
    const int high = qBound(low, last, LoadProgressDialog::maximum);
    shareFirst = outerFirst + low * span / LoadProgressDialog::maximum;
    shareLast = outerFirst + high * span / LoadProgressDialog::maximum;
}

LoadProgress::Share::~Share()
{
    shareFirst = outerFirst;
    shareLast = outerLast;
}

void LoadProgress::setShowDelay(int milliseconds)
{
    delay = milliseconds;
}

int LoadProgress::showDelay()
{
    return delay;
}

// Events are heard only when the bar moves: at most a thousand times a step.
void LoadProgress::move(int newValue)
{
    if (newValue == value) return;
    value = newValue;
    if (!dialog) {
        if (started.elapsed() < delay) return;
        dialog = new LoadProgressDialog(window, work == Saving ? "Saving" : "Loading");
        dialog->setText(text);
        dialog->setValue(value);
        dialog->show();
    } else {
        dialog->setValue(value);
    }
    // Once the program is told to end no more events are heard here: a load
    // stops at its next step, a save runs out, and the event loop hears the end.
    if (TerminationSignals::pending()) return;
    // Only the progress window and painting act between the steps: user input
    // elsewhere is blocked by its modality, and the dialog holds every other
    // object's timer (a Qt timer fires again until it is stopped, so it is
    // late, never lost). Posted calls cannot be held without being lost: the
    // editor's own go through runWhenIdle.
    QCoreApplication::instance()->installEventFilter(dialog);
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    if (dialog) QCoreApplication::instance()->removeEventFilter(dialog);
}
