#include "PageDrawing.h"

#include "PageBudget.h"
#include "TestHolds.h"
#include "ViewerLog.h"

#include <QFile>

#include <time.h>
#include <unistd.h>

namespace {

double residentMegabytes()
{
    // The second field of statm: resident pages.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2) return 0.0;
    return fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The CPU time of the whole program, its threads' included.
double processCpuMilliseconds()
{
    timespec now{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) != 0) return 0.0;
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

static_assert(PageDrawing::farGuardMilliseconds >= 10.0 * pageDrawingMilliseconds,
              "the clock's guard is far past what a page within its budget takes");
static_assert(PageDrawing::farGuardMegabytes >= 2.0 * 1000.0, "the memory's guard is far past a page's 1 GB");

} // namespace

PageDrawing::PageDrawing(QObject* parent)
    : QObject(parent)
    , measure([this]() { return PageUse{processCpuMilliseconds() - cpuAtStart, residentMegabytes()}; })
    , cpuAtStart(processCpuMilliseconds())
{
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
    return pastBounds(measure(), bounds);
}

QString PageDrawing::pastBounds(const PageUse& use, const PageUse& bounds)
{
    // Only a guard: what is drawn is the budget's to decide, counted from
    // the document, and no page within it comes near either bound.
    if (use.milliseconds > bounds.milliseconds) {
        return QStringLiteral("the viewer had worked ") + QString::number(use.milliseconds / 1000.0, 'f', 1)
            + QStringLiteral(" s on the page when it came to draw it, past the ")
            + QString::number(bounds.milliseconds / 1000.0, 'f', 0)
            + QStringLiteral(" s after which it draws no more: the machine is too slow or too busy, not the page"
                             " too large for the budget the viewer gives a page");
    }
    if (use.megabytes > bounds.megabytes) {
        return QStringLiteral("the viewer held ") + QString::number(use.megabytes, 'f', 0)
            + QStringLiteral(" MB when it came to draw it, past the ") + QString::number(bounds.megabytes, 'f', 0)
            + QStringLiteral(" MB after which it draws no more: the machine ran short of memory, not the page"
                             " too large for the budget the viewer gives a page");
    }
    return QString();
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

bool PageDrawing::stepsHeld() const
{
    return held || TestHolds::stepsHeld();
}

void PageDrawing::holdSteps(bool hold)
{
    const bool released = held && !hold;
    held = hold;
    if (released) emit stepsReleased();
}

void PageDrawing::restart()
{
    cpuAtStart = processCpuMilliseconds();
    pieces.clear();
    piecesTaken = 0;
    wanted.clear();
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
