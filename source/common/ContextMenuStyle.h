#ifndef CONTEXTMENUSTYLE_H
#define CONTEXTMENUSTYLE_H

#include <QString>

// The tree views' context menus are grey; the item under the pointer gets
// colours of its own, since the grey alone would also be its highlight.
inline QString contextMenuStyleSheet()
{
    return QStringLiteral("QMenu { background-color: rgb(205, 205, 205); } "
                          "QMenu::item:selected { background-color: rgb(191, 217, 255); color: black; }");
}

#endif
