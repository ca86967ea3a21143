#include "LoadProgress.h"

#include "LoadProgressDialog.h"
#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QWidget>

LoadProgress* LoadProgress::current = nullptr;
int LoadProgress::delay = 400;

LoadProgress::LoadProgress(QWidget* window, const QString& text)
{
    if (current) return;
    current = this;
    this->window = window;
    this->text = text;
    started.start();
}

LoadProgress::~LoadProgress()
{
    if (current != this) return;
    current = nullptr;
    delete dialog.data();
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
    if (!current || total <= 0) return;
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
    // Once the program is told to end, the load runs out as before and the
    // event loop hears the end.
    if (!TerminationSignals::pending()) QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}
