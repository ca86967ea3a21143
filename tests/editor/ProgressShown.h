/*
 * Calls a test's function with each LoadProgressDialog as it is shown, by filtering every event
 * the application delivers from construction onward.
 */
#ifndef PROGRESSSHOWN_H
#define PROGRESSSHOWN_H

#include "LoadProgressDialog.h"

#include <QApplication>
#include <QEvent>

#include <functional>

// Hands each progress window to the test as it is shown.
class ProgressShown : public QObject
{
public:
    explicit ProgressShown(const std::function<void(LoadProgressDialog*)>& shown) : shown(shown)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<LoadProgressDialog*>(watched)) shown(dialog);
        // Returns false, so the show event always goes on to the dialog as if no filter were
        // there.
        return false;
    }

private:
    std::function<void(LoadProgressDialog*)> shown;
};

#endif
