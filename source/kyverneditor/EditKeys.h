#ifndef EDITKEYS_H
#define EDITKEYS_H

class QWidget;

// Hands Control+key to the widget on a later pass of the event loop, as if
// typed there. The key never reaches the shortcut map: the edit actions that
// send these keys own the same shortcuts, and a widget that does not take
// the key would hand it straight back to them.
void postControlKeyTo(QWidget* target, int key);

#endif
