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

// Sheets printed at once when one comes in sight, and images kept: a screen
// shows a few sheets.
constexpr int sheetsPrintedAtOnce = 4;
constexpr int sheetsKept = 12;

// Images are printed at whole multiples of 96 dpi, one CSS pixel a whole
// number of image pixels, up to this one.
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
    cssPage = PagePrinter::cssPage(printer);
    PagePrinter counter(cssPage, 1, PagePrinter::Count);
    print(&counter);
    sheets = counter.pageCount();
    QPainter painter(printer);
    for (int i = 1; i < sheets; ++i) printer->newPage();
}

int PagePreview::sheetCount() const
{
    return sheets;
}

QImage PagePreview::sheet(int number, int dpi)
{
    if (number < 1 || number > sheets) return QImage();
    const int scale = std::min(std::max((dpi + 95) / 96, 1), largestScale);
    for (int i = 0; i < drawn.size(); ++i) {
        if (drawn.at(i).number != number || drawn.at(i).scale != scale) continue;
        drawn.move(i, 0);
        return drawn.first().image;
    }
    const int last = std::min(number + sheetsPrintedAtOnce - 1, sheets);
    PagePrinter printer(cssPage, scale, PagePrinter::Draw);
    printer.setFromTo(number, last);
    print(&printer);
    const QVector<QImage> images = printer.images();
    for (int k = images.size() - 1; k >= 0; --k) {
        drawn.erase(std::remove_if(drawn.begin(), drawn.end(),
                                   [&](const Drawn& kept) { return kept.number == number + k && kept.scale == scale; }),
                    drawn.end());
        drawn.prepend({number + k, scale, images.at(k)});
    }
    while (drawn.size() > sheetsKept) drawn.removeLast();
    return drawn.isEmpty() || drawn.first().number != number ? QImage() : drawn.first().image;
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
