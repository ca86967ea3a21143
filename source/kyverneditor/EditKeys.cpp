#include "EditKeys.h"

#include "LoadProgress.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QWidget>

namespace {

// Claims the shortcut-override round of one key, so that the key goes to the
// widget as a key press and is not looked up as a shortcut.
class ShortcutBypass : public QObject
{
public:
    explicit ShortcutBypass(int key) : key(key) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride || static_cast<QKeyEvent*>(event)->key() != key)
            return false;
        event->accept();
        return true;
    }

private:
    const int key;
};

bool delivering = false;

void sendControlKey(QWidget* target, int key)
{
    const QScopedValueRollback<bool> guard(delivering, true);
    ShortcutBypass bypass(key);
    target->installEventFilter(&bypass);
    const QPointer<QWidget> alive(target);

    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, QString(), false, 1);
    QCoreApplication::sendEvent(target, &press);
    if (alive) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier, QString(), false, 1);
        QCoreApplication::sendEvent(target, &release);
    }
    if (alive) target->removeEventFilter(&bypass);
}

}

void postControlKeyTo(QWidget* target, int key)
{
    // A key that still found its way to a shortcut must not start another round.
    if (!target || delivering) return;
    const QPointer<QWidget> receiver(target);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [receiver, key] {
            if (receiver) LoadProgress::runWhenIdle(receiver, [receiver, key] { if (receiver) sendControlKey(receiver, key); });
        },
        Qt::QueuedConnection);
}
