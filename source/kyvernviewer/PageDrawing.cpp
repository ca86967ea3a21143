#include "PageDrawing.h"

#include "ViewerLog.h"

#include <QFile>

#include <algorithm>

#include <unistd.h>

namespace {

// Between its steps a page keeps at least this much memory: the paint that
// follows a step.
constexpr double stepMarginMegabytes = 100.0;

double residentMegabytes()
{
    // The second field of statm: resident pages.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2) return 0.0;
    return fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

PageDrawing::PageDrawing(QObject* parent)
    : QObject(parent)
    , measure([this]() { return PageUse{double(clock.elapsed()), residentMegabytes()}; })
{
    clock.start();
}

QString PageDrawing::describe(const PageUse& use)
{
    return QString::number(use.milliseconds / 1000.0, 'f', 1) + QStringLiteral(" s and ")
        + QString::number(use.megabytes, 'f', 0) + QStringLiteral(" MB");
}

void PageDrawing::setBounds(const PageUse& pageBounds)
{
    bounds = pageBounds;
}

void PageDrawing::setMeasure(const std::function<PageUse()>& pageMeasure)
{
    measure = pageMeasure;
}

QString PageDrawing::nextStep()
{
    // A page being replaced (its successor read and built meanwhile) may
    // still draw: its steps count nothing toward the next page's.
    if (!heard) return QString();
    const PageUse use = measure();
    if (stepsBegun) largestStep.megabytes = std::max(largestStep.megabytes, use.megabytes - lastUse.megabytes);
    stepsBegun = true;
    lastUse = use;
    // The time is only a far guard: how long a step takes depends on what
    // else the machine runs, and is not weighed against the next.
    return pastBounds(use, bounds, std::max(stepMarginMegabytes, 2.0 * largestStep.megabytes),
                      QStringLiteral("draw it"), QStringLiteral("drawing it"));
}

QString PageDrawing::pastBounds(const PageUse& use, const PageUse& bounds, double marginMegabytes,
                                const QString& toDo, const QString& doing)
{
    if (use.milliseconds > bounds.milliseconds) {
        return QStringLiteral("the page had taken ") + QString::number(use.milliseconds / 1000.0, 'f', 1)
            + QStringLiteral(" s when it came to ") + toDo + QStringLiteral(", past the ")
            + QString::number(bounds.milliseconds / 1000.0, 'f', 0)
            + QStringLiteral(" s that the viewer waits for a page");
    }
    if (use.megabytes + marginMegabytes <= bounds.megabytes) return QString();
    return QStringLiteral("the viewer held ") + QString::number(use.megabytes, 'f', 0)
        + QStringLiteral(" MB when it came to ") + toDo + QStringLiteral(", and ") + doing
        + QStringLiteral(" could take it past the ") + QString::number(bounds.megabytes, 'f', 0)
        + QStringLiteral(" MB that it gives a page");
}

void PageDrawing::leftOut(const QString& note)
{
    if (!heard || note.isEmpty()) return;
    writeLogMessage(QStringLiteral("Error: ") + note.at(0).toLower() + note.mid(1));
}

QString PageDrawing::scriptName()
{
    return QStringLiteral("kyvernPageDrawing");
}

void PageDrawing::setPieces(const QVector<PagePiece>& pagePieces)
{
    pieces = pagePieces;
    piecesTaken = 0;
}

QVariantMap PageDrawing::takePiece()
{
    if (piecesReady() <= 0) return QVariantMap();
    PagePiece& piece = pieces[piecesTaken++];
    const QVariantMap taken{{QStringLiteral("to"), piece.to}, {QStringLiteral("text"), piece.text}};
    // The page holds it now.
    piece = PagePiece();
    return taken;
}

void PageDrawing::holdPieces(int count)
{
    piecesAllowed = std::max(count, 0);
}

void PageDrawing::releasePieces()
{
    if (piecesAllowed < 0) return;
    piecesAllowed = -1;
    emit piecesReleased();
}

int PageDrawing::piecesReady() const
{
    const int left = piecesLeft();
    return piecesAllowed < 0 ? left : std::max(0, std::min(left, piecesAllowed - piecesTaken));
}

void PageDrawing::holdSteps(bool hold)
{
    const bool released = held && !hold;
    held = hold;
    if (released) emit stepsReleased();
}

void PageDrawing::restart()
{
    clock.restart();
    pieces.clear();
    piecesTaken = 0;
    wanted.clear();
    stepsBegun = false;
    largestStep = PageUse();
    heard = false;
    drawn = false;
    done = 0;
    total = 0;
    failureText.clear();
    emit restarted();
}

void PageDrawing::attach()
{
    heard = true;
    drawn = false;
    done = 0;
    total = 0;
    failureText.clear();
}

void PageDrawing::progress(int drawnCount, int totalCount)
{
    if (!heard) return;
    done = drawnCount;
    total = totalCount;
    // A script that comes later (a grid made as it comes in sight) is a part
    // of the page that is not drawn yet.
    if (done != total) drawn = false;
    emit progressed(done, total);
}

void PageDrawing::finished()
{
    if (!heard || drawn) return;
    drawn = true;
    // Whatever the page holds is in: a heading not found is not in it.
    wanted.clear();
    emit pageDrawn();
}

void PageDrawing::failed(const QString& message)
{
    if (heard && failureText.isEmpty()) failureText = message;
}
