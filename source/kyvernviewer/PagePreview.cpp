#include "PagePreview.h"

#include "PagePrinter.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

namespace {

// The bytes of the sheets' images kept; each printing, which lays the whole
// page out again, draws what fills half of them, from a little before the
// sheet that came in sight.
constexpr qint64 keptBytes = qint64(64) << 20;

// Images are printed at the whole multiple of 96 dpi nearest to the screen's
// (one CSS pixel a whole number of image pixels), up to this one.
constexpr int largestScale = 3;

// A sheet's image over the preview's blank sheet, within its printable part.
class SheetItem : public QGraphicsItem
{
public:
    SheetItem(QGraphicsItem* blankSheet, PagePreview* preview, int number, const QRectF& printable, int resolution)
        : QGraphicsItem(blankSheet), preview(preview), number(number), printable(printable), resolution(resolution)
    {
    }

    QRectF boundingRect() const override { return printable; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        // Screen pixels for each pixel of the item, which is in printer pixels.
        const qreal scale = std::hypot(painter->worldTransform().m11(), painter->worldTransform().m12());
        const QImage image = preview->sheet(number, int(std::ceil(scale * resolution)));
        if (image.isNull()) return;
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(printable, image);
    }

private:
    PagePreview* preview;
    int number;
    QRectF printable;
    int resolution;
};

} // namespace

PagePreview::PagePreview(QPrintPreviewWidget* widget, Print print)
    : QObject(widget), widget(widget), print(std::move(print))
{
    connect(widget, &QPrintPreviewWidget::previewChanged, this, &PagePreview::coverSheets);
}

bool PagePreview::isPreviewPrinter(QPrinter* printer)
{
    // While the preview widget gathers its sheets, the printer paints pictures.
    return printer && printer->paintEngine() && printer->paintEngine()->type() == QPaintEngine::Picture;
}

void PagePreview::paintSheets(QPrinter* printer)
{
    layout = printer->pageLayout();
    resolution = printer->resolution();
    drawn.clear();
    paper = PagePrinter::paperOf(printer);
    // The count and the first sheets, at the scale of a preview that fits a
    // screen's width, in one printing.
    PagePrinter first(paper, 1, sheetsPerPrinting(1));
    print(&first);
    sheets = first.pageCount();
    keep(1, 1, first.images());
    QPainter painter(printer);
    for (int i = 1; i < sheets; ++i) printer->newPage();
}

QImage PagePreview::sheet(int number, int dpi)
{
    if (number < 1 || number > sheets) return QImage();
    const int scale = std::min(std::max(qRound(dpi / 96.0), 1), largestScale);
    const QImage kept = recent(number, scale);
    if (!kept.isNull()) return kept;
    const int count = sheetsPerPrinting(scale);
    const int start = std::max(1, std::min(number - count / 4, sheets - count + 1));
    const int last = std::min(start + count - 1, sheets);
    PagePrinter printer(paper, scale, last - start + 1);
    printer.setFromTo(start, last);
    print(&printer);
    keep(start, scale, printer.images());
    return recent(number, scale);
}

QImage PagePreview::recent(int number, int scale)
{
    for (int i = 0; i < drawn.size(); ++i) {
        if (drawn.at(i).number != number || drawn.at(i).scale != scale) continue;
        drawn.move(i, 0);
        return drawn.first().image;
    }
    return QImage();
}

int PagePreview::sheetsPerPrinting(int scale) const
{
    const QSize size = PagePrinter::imageSize(paper, scale);
    const qint64 sheetBytes = qint64(size.width()) * size.height() * 4;
    return int(std::max<qint64>(1, keptBytes / 2 / std::max<qint64>(sheetBytes, 1)));
}

void PagePreview::keep(int number, int scale, const QVector<QImage>& images)
{
    for (int k = images.size() - 1; k >= 0; --k) {
        drawn.erase(std::remove_if(drawn.begin(), drawn.end(),
                                   [&](const Drawn& kept) { return kept.number == number + k && kept.scale == scale; }),
                    drawn.end());
        drawn.prepend({number + k, scale, images.at(k)});
    }
    qint64 bytes = 0;
    for (int i = 0; i < drawn.size(); ++i) {
        bytes += drawn.at(i).image.sizeInBytes();
        if (i > 0 && bytes > keptBytes) {
            drawn.erase(drawn.begin() + i, drawn.end());
            break;
        }
    }
}

// The preview widget makes its blank sheets anew for each preview: each gets
// the item that draws its image, once.
void PagePreview::coverSheets()
{
    auto* view = widget->findChild<QGraphicsView*>();
    if (!view || !view->scene()) return;
    QList<QGraphicsItem*> blankSheets;
    for (QGraphicsItem* item : view->scene()->items()) {
        if (!item->parentItem()) blankSheets << item;
    }
    // In sheet order, also when the widget shows them side by side.
    std::sort(blankSheets.begin(), blankSheets.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) {
        const QPointF first = a->scenePos();
        const QPointF second = b->scenePos();
        return first.y() != second.y() ? first.y() < second.y() : first.x() < second.x();
    });
    const QRectF printable = layout.paintRectPixels(resolution);
    for (int i = 0; i < blankSheets.size() && i < sheets; ++i) {
        if (!blankSheets.at(i)->childItems().isEmpty()) continue;
        new SheetItem(blankSheets.at(i), this, i + 1, printable, resolution);
    }
}
