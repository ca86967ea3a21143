#ifndef HELDACTIONS_H
#define HELDACTIONS_H

#include <QAction>
#include <QList>
#include <QVector>

// Actions that must wait while work runs off the window's thread, disabled
// for as long as the holder lives and then set back as they were.
class HeldActions
{
public:
    explicit HeldActions(const QList<QAction*>& held) : actions(held)
    {
        for (QAction* action : actions) {
            wasEnabled.append(action->isEnabled());
            action->setEnabled(false);
        }
    }
    ~HeldActions()
    {
        for (int i = 0; i < actions.size(); ++i) actions.at(i)->setEnabled(wasEnabled.at(i));
    }
    HeldActions(const HeldActions&) = delete;
    HeldActions& operator=(const HeldActions&) = delete;

private:
    const QList<QAction*> actions;
    QVector<bool> wasEnabled;
};

#endif
