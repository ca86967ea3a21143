#ifndef PAGECONTEXTMENU_H
#define PAGECONTEXTMENU_H

#include <QObject>

class QMenu;
class QWebPage;
class QWebView;

// The report page's context menu offers only what works on it: copying the
// selection, an image or its address, and selecting all. The page's text is
// the document's, given once: Back, Forward, Reload and Stop would each leave
// the page empty or half drawn (ViewerWebPage refuses the first three), an
// image or a link opened would take the page's place, and no window or
// download is made for the rest.
class PageContextMenu : public QObject
{
    Q_OBJECT

public:
    // Takes the view's context menu events; a child of the view.
    explicit PageContextMenu(QWebView* view);

    // The page's standard menu for the point, the position dependent actions
    // updated for it, with only the actions that work; null when none is left.
    static QMenu* createMenu(QWebPage* page, const QPoint& point);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWebView* view;
};

#endif
