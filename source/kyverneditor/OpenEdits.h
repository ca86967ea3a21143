#ifndef OPENEDITS_H
#define OPENEDITS_H

#include <QString>

class QWidget;

// What the user is still typing, in a table cell or a field, belongs to the
// project before anything takes the project from the pages: a save, the
// question before a close, a run.
namespace OpenEdits {

// Commits the edit open in every item view under the window and finishes the
// one in the focused field as leaving it would. Empty when every edit is
// taken; otherwise the line that refuses the text of a cell whose editor
// does not take it, which stays open as typed.
QString finish(QWidget* window);

// The widget is going: every edit open in it closes without being taken, the
// focus leaves it, and nothing under it reaches it any more. Each widget
// with a ui calls it first in its destructor, while the ui still stands:
// otherwise the children, destroyed after it, end their edits into slots
// that read the ui already deleted. A save finishes its edits before this.
void drop(QWidget* widget);

}

#endif
