/*
 * Stands between the web view and its context menu events. Each event is first offered to the
 * page's scripts; if they do not take it, the page's standard menu is built for the clicked point
 * and pruned to the five copy and select actions. Submenus left empty and stray separators are
 * removed, and the menu is shown only when something is left.
 */
#include "PageContextMenu.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QWebPage>
#include <QWebView>

#include <memory>

namespace {

constexpr QWebPage::WebAction workingActions[] = {
    QWebPage::Copy,
    QWebPage::CopyImageToClipboard,
    QWebPage::CopyImageUrlToClipboard,
    QWebPage::CopyLinkToClipboard,
    QWebPage::SelectAll,
};

bool works(QWebPage* page, QAction* action)
{
    for (QWebPage::WebAction kind : workingActions) {
        if (page->action(kind) == action) return true;
    }
    return false;
}

// Removes the actions that do not work, submenus left empty, and separators
// at either end or beside another.
void keepWorking(QWebPage* page, QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        if (QMenu* submenu = action->menu()) {
            keepWorking(page, submenu);
            if (submenu->actions().isEmpty()) menu->removeAction(action);
            continue;
        }
        if (!works(page, action)) menu->removeAction(action);
    }
    // Second pass: [sep, Copy, sep, sep, SelectAll, sep] keeps only the middle separator, giving
    // Copy, sep, SelectAll.
    bool afterItem = false;
    QAction* lastSeparator = nullptr;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            afterItem = true;
            lastSeparator = nullptr;
            continue;
        }
        if (!afterItem || lastSeparator) {
            menu->removeAction(action);
            continue;
        }
        lastSeparator = action;
    }
    // A separator still pending here has no item after it.
    if (lastSeparator) menu->removeAction(lastSeparator);
}

} // namespace

PageContextMenu::PageContextMenu(QWebView* webView)
    : QObject(webView)
    , view(webView)
{
    view->installEventFilter(this);
}

QMenu* PageContextMenu::createMenu(QWebPage* page, const QPoint& point)
{
    // The image and link actions must match the clicked point before the menu is built from them.
    page->updatePositionDependentActions(point);
    std::unique_ptr<QMenu> menu(page->createStandardContextMenu());
    if (!menu) return nullptr;
    keepWorking(page, menu.get());
    // The caller owns the returned menu; an empty one is deleted here.
    return menu->actions().isEmpty() ? nullptr : menu.release();
}

bool PageContextMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != view || event->type() != QEvent::ContextMenu) return QObject::eventFilter(watched, event);
    auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    QWebPage* page = view->page();
    event->accept();
    // The page's scripts hear the event first, as they would without this.
    if (!page || page->swallowContextMenuEvent(menuEvent)) return true;
    // The menu runs modally and is deleted when exec returns.
    std::unique_ptr<QMenu> menu(createMenu(page, menuEvent->pos()));
    if (menu) menu->exec(menuEvent->globalPos());
    return true;
}
