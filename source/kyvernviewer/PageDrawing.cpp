#include "PageDrawing.h"

PageDrawing::PageDrawing(QObject* parent) : QObject(parent) {}

QString PageDrawing::scriptName()
{
    return QStringLiteral("kyvernPageDrawing");
}

void PageDrawing::restart()
{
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
    emit pageDrawn();
}

void PageDrawing::failed(const QString& message)
{
    if (heard && failureText.isEmpty()) failureText = message;
}
