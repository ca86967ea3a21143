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

namespace {

// The calls runWhenIdle held while the load went on, in the order they came.
QVector<QPair<QPointer<QObject>, std::function<void()>>> heldCalls;

}

LoadProgress::LoadProgress(QWidget* window, const QString& text, const std::function<void()>& stop)
{
    if (current) return;
    current = this;
    this->window = window;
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
    const auto calls = std::move(heldCalls);
    heldCalls.clear();
    for (const auto& held : calls) {
        if (held.first) QMetaObject::invokeMethod(held.first.data(), held.second, Qt::QueuedConnection);
    }
}

bool LoadProgress::inProgress()
{
    return current != nullptr;
}

void LoadProgress::runWhenIdle(QObject* context, const std::function<void()>& call)
{
    if (current) {
        heldCalls.append(qMakePair(QPointer<QObject>(context), call));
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
    current->move(static_cast<int>(bounded * LoadProgressDialog::maximum / total));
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
        dialog = new LoadProgressDialog(window);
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
