#include "RetiredPages.h"

#include <QWebFrame>
#include <QWebPage>

namespace {

// Removes up to the given number of nodes, each a leaf, last first, so that
// no removal takes a subtree; true while nodes are left.
QString removalScript(int nodes)
{
    return QStringLiteral("(function(left){\n"
                          "var root = document.documentElement;\n"
                          "while(left != 0){\n"
                          "var node = root ? root.lastChild : null;\n"
                          "if(!node){ return false; }\n"
                          "while(node.lastChild){ node = node.lastChild; }\n"
                          "node.parentNode.removeChild(node);\n"
                          "left--;\n"
                          "}\n"
                          "return root.lastChild ? true : false;\n"
                          "})(%1)")
        .arg(nodes);
}

} // namespace

RetiredPages::RetiredPages(QObject* parent) : QObject(parent)
{
    next.setSingleShot(true);
    next.setInterval(0);
    connect(&next, &QTimer::timeout, this, &RetiredPages::step);
}

RetiredPages::~RetiredPages()
{
    qDeleteAll(pages);
}

void RetiredPages::retire(QWebPage* page)
{
    page->setParent(this);
    pages.append(page);
    if (!held) next.start();
}

void RetiredPages::step()
{
    if (pages.isEmpty()) return;
    QWebPage* page = pages.first();
    if (!page->mainFrame()->evaluateJavaScript(removalScript(retiredNodesPerStep)).toBool()) {
        // Empty, it goes in one step that no longer grows with what it held.
        pages.removeFirst();
        delete page;
    }
    if (pages.isEmpty()) {
        emit allLetGo();
        return;
    }
    if (!held) next.start();
}

void RetiredPages::leaveToProcessEnd()
{
    next.stop();
    for (QWebPage* page : pages) page->setParent(nullptr);
    pages.clear();
}

void RetiredPages::setHeld(bool hold)
{
    held = hold;
    if (held) {
        next.stop();
    } else if (!pages.isEmpty()) {
        next.start();
    }
}
