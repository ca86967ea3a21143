#ifndef PAGEDRAWING_H
#define PAGEDRAWING_H

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QVector>

#include <functional>

// What a page has taken so far, measured: the viewer's CPU time since it
// began to build it (the work done, whatever share of the machine it had),
// and the program's memory in use (resident).
struct PageUse
{
    double milliseconds = 0.0;
    double megabytes = 0.0;
};

// A part of a page the web view takes in after the page's first text: markup
// added at the end of the body ("body") or of the body's last element
// ("last"), or a script run in the page ("script": an item's script past the
// page's first text, a long table's rows).
struct PagePiece
{
    QString to;
    QString text;
};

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
    // The new page's text is given to the view: from now on its scripts are heard.
    void attach();

    // The far guards of a page, measured: what no page within its budget
    // meets, the budget being counted from the document alone (PageBudget).
    // They stop a page only when the machine is far slower, or far shorter
    // of memory, than the one the budget was fitted on, and their notes say
    // so. The program's CPU time since the page's build began, rather than
    // the wall time: a page's work takes the same CPU time on a busy machine
    // or in a small share of one, only later.
    static PageUse pageBounds() { return {farGuardMilliseconds, farGuardMegabytes}; }
    // More than ten times the budget's work.
    static constexpr double farGuardMilliseconds = 600000.0;
    // Four times the most a page within its budget holds (1 GB), with the
    // engine's leftovers of the page before it.
    static constexpr double farGuardMegabytes = 4000.0;
    // Seams for tests: other bounds (an infinite one sets its guard off),
    // and another measure of what the page has taken (by default the CPU
    // time and the program's resident memory).
    void setBounds(const PageUse& bounds);
    void setMeasure(const std::function<PageUse()>& measure);
    PageUse use() const { return measure(); }
    PageUse currentBounds() const { return bounds; }
    // "1.2 s and 340 MB".
    static QString describe(const PageUse& use);
    // Why a page that has taken the use may not go on to draw its next step,
    // as a note gives it after "is not displayed: "; empty when it may.
    static QString pastBounds(const PageUse& use, const PageUse& bounds);
    // Empty while the page may take its next step; otherwise why it may not,
    // as a note on the page gives it after "is not displayed: ".
    Q_INVOKABLE QString nextStep();
    // A step the page left out: the log gets the note the page shows.
    Q_INVOKABLE void leftOut(const QString& note);

    // What the page's drawing takes in before its first step, a piece at a
    // time, so that no step of the web view grows with the page: the items'
    // scripts and the body past their first piece, and a long table's rows.
    // Set before the page is given to the web view; a restart lets them go.
    void setPieces(const QVector<PagePiece>& pagePieces);
    Q_INVOKABLE int piecesLeft() const { return heard ? pieces.size() - piecesTaken : 0; }
    // The next piece, {to, text}; empty once none is left.
    Q_INVOKABLE QVariantMap takePiece();
    // A seam for tests that act while pieces are left: each page takes only
    // its first count pieces, and waits for the rest until releasePieces.
    void holdPieces(int count);
    void releasePieces();
    // The pieces the page may take now.
    Q_INVOKABLE int piecesReady() const;
    // While the pages before this one are let go (RetiredPages), its steps
    // wait, so that their memory is not the next page's to hold; its text and
    // pieces come in meanwhile. What is drawn does not depend on it: the
    // steps only wait, and the far guard is not met either way.
    void holdSteps(bool hold);
    // A test running the program may hold them as well (TestHolds).
    Q_INVOKABLE bool stepsHeld() const;
    // Whether the web view holds the page given last (its scripts are heard),
    // rather than the page before it.
    bool isAttached() const { return heard; }

    // An index entry chosen before its heading came into the page (the page's
    // text or a piece of it): the page's drawing selects the heading as it
    // comes. One at a time, a later choice replacing it; a restart or the
    // page's end lets it go.
    void setWantedHeading(const QString& text) { wanted = text; }
    Q_INVOKABLE QString wantedHeading() const { return heard ? wanted : QString(); }
    Q_INVOKABLE void headingShown() { wanted.clear(); }

    // Called by the page's drawing script. After a failure the page finishes
    // with what it could draw.
    Q_INVOKABLE void progress(int drawnCount, int totalCount);
    Q_INVOKABLE void finished();
    Q_INVOKABLE void failed(const QString& message);

signals:
    void progressed(int drawnCount, int totalCount);
    void pageDrawn();
    void restarted();
    void stepsReleased();
    void piecesReleased();

private:
    bool heard = true;
    bool held = false;
    bool drawn = false;
    int done = 0;
    int total = 0;
    QString failureText;
    QVector<PagePiece> pieces;
    int piecesTaken = 0;
    // The pieces a test lets a page take, or -1.
    int piecesAllowed = -1;
    QString wanted;
    PageUse bounds = pageBounds();
    std::function<PageUse()> measure;
    // The program's CPU time when the page's build began.
    double cpuAtStart = 0.0;
};

#endif
