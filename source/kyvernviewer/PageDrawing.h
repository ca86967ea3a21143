#ifndef PAGEDRAWING_H
#define PAGEDRAWING_H

#include <QObject>
#include <QString>

// How far the report page is drawn. Once the page has loaded, its scripts
// (charts, drawings, edit boxes, grids) draw one after another, a slice at a
// time so that the window stays live, and the page's drawing script reports
// here how many are done (DojoInterface::writeDrawingQueue). A print waits
// for the end, so that it holds every item of the page.
class PageDrawing : public QObject
{
    Q_OBJECT

public:
    explicit PageDrawing(QObject* parent = nullptr);

    // The name the page's script knows this object by.
    static QString scriptName();

    bool isDrawn() const { return drawn; }
    int drawnParts() const { return done; }
    int parts() const { return total; }
    // Why the page could not be drawn whole; empty when nothing failed.
    QString failure() const { return failureText; }

    // The viewer gives the web view a new page: nothing of it is drawn yet,
    // and what the page before it reports from now on is not heard.
    void restart();
    // The new page's scripts are about to run: from now on they are heard.
    void attach();

    // Called by the page's drawing script. After a failure the page finishes
    // with what it could draw.
    Q_INVOKABLE void progress(int drawnCount, int totalCount);
    Q_INVOKABLE void finished();
    Q_INVOKABLE void failed(const QString& message);

signals:
    void progressed(int drawnCount, int totalCount);
    void pageDrawn();
    void restarted();

private:
    bool heard = true;
    bool drawn = false;
    int done = 0;
    int total = 0;
    QString failureText;
};

#endif
