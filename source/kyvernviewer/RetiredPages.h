#ifndef RETIREDPAGES_H
#define RETIREDPAGES_H

#include <QList>
#include <QObject>
#include <QTimer>

class QWebPage;

// The nodes of a page that one step removes.
inline constexpr int retiredNodesPerStep = 2000;

// Pages the view no longer shows. The web engine tears a page down in one go
// when another takes its place, and a page of a large document holds a
// million nodes: instead the view gets a new page, and the one it showed is
// given here, emptied a batch of nodes at a time with the window's events
// between batches, and deleted once empty, the oldest page first.
class RetiredPages : public QObject
{
    Q_OBJECT

public:
    explicit RetiredPages(QObject* parent = nullptr);
    ~RetiredPages() override;

    // Takes the page, which no view shows any more.
    void retire(QWebPage* page);
    int count() const { return pages.size(); }
    // The process ends: what the pages hold is left for its end to free.
    void leaveToProcessEnd();
    // A seam for tests: while held, no step runs.
    void setHeld(bool hold);

signals:
    // Every page given has been deleted.
    void allLetGo();

private:
    void step();

    QList<QWebPage*> pages;
    QTimer next;
    bool held = false;
};

#endif
