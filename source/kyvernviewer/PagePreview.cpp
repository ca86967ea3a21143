#include "PagePreview.h"

#include "PrintedPdf.h"
#include "SheetImages.h"

#include <QBuffer>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStyleOptionGraphicsItem>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

// The bytes of the sheets' images kept.
constexpr qint64 keptBytes = qint64(64) << 20;

// Sheets are drawn at the screen's resolution, up to this one.
constexpr int largestDpi = 300;

// Threads that draw the sheets ahead of the one in sight: a few, so that
// on a busy machine the window's thread still gets its share.
int drawingThreads()
{
    return std::max(1, std::min(3, QThread::idealThreadCount() - 1));
}

// A sheet's image over the preview's blank sheet, on the whole paper: the
// PDF's sheet is the paper, margins and all.
class SheetItem : public QGraphicsItem
{
public:
    SheetItem(QGraphicsItem* blankSheet, PagePreview* preview, int number, const QRectF& paper, int resolution)
        : QGraphicsItem(blankSheet), preview(preview), number(number), paper(paper), resolution(resolution)
    {
    }

    QRectF boundingRect() const override { return paper; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        // Screen pixels for each pixel of the item, which is in printer pixels.
        const qreal scale = std::hypot(painter->worldTransform().m11(), painter->worldTransform().m12());
        const QImage image = preview->sheet(number, int(std::ceil(scale * resolution)));
        if (image.isNull()) return;
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(paper, image);
    }

private:
    PagePreview* preview;
    int number;
    QRectF paper;
    int resolution;
};

} // namespace

PagePreview::PagePreview(QPrintPreviewWidget* widget, Print print)
    : QObject(widget), widget(widget), print(std::move(print))
{
    connect(widget, &QPrintPreviewWidget::previewChanged, this, &PagePreview::coverSheets);
}

PagePreview::~PagePreview() = default;

bool PagePreview::isPreviewPrinter(QPrinter* printer)
{
    // While the preview widget gathers its sheets, the printer paints pictures.
    return printer && printer->paintEngine() && printer->paintEngine()->type() == QPaintEngine::Picture;
}

bool PagePreview::paintSheets(QPrinter* printer, QString* reason)
{
    layout = printer->pageLayout();
    resolution = printer->resolution();
    sheets = 0;
    images.reset();
    PrintedPdf pdf;
    // The PDF is laid out as the preview's printer lays the page out: the
    // same paper, margins and resolution break it into the same sheets.
    QPrinter pdfPrinter(QPrinter::HighResolution);
    pdfPrinter.setOutputFormat(QPrinter::PdfFormat);
    pdfPrinter.setResolution(resolution);
    pdfPrinter.setFullPage(printer->fullPage());
    pdfPrinter.setPageLayout(layout);
    pdfPrinter.setColorMode(printer->colorMode());
    if (!pdf.print(&pdfPrinter, print, reason)) return false;
    // Each drawing thread reads the PDF on its own: from memory.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!pdf.copyTo(buffer, reason)) {
        if (reason->isEmpty()) {
            *reason = QStringLiteral("the printed file ") + pdf.fileName() + QStringLiteral(" could not be kept in memory");
        }
        return false;
    }
    buffer.close();
    images.reset(new SheetImages(bytes, drawingThreads(), keptBytes));
    if (!images->isValid()) {
        images.reset();
        *reason = QStringLiteral("the printed file ") + pdf.fileName() + QStringLiteral(" could not be read as a PDF");
        return false;
    }
    sheets = images->count();
    QPainter painter(printer);
    for (int i = 1; i < sheets; ++i) printer->newPage();
    return true;
}

QImage PagePreview::sheet(int number, int dpi)
{
    if (!images) return QImage();
    return images->sheet(number, std::min(std::max(dpi, 1), largestDpi));
}

int PagePreview::drawings() const
{
    return images ? images->drawings() : 0;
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
    const QRectF paper(QPointF(0, 0), layout.fullRectPixels(resolution).size());
    for (int i = 0; i < blankSheets.size() && i < sheets; ++i) {
        if (!blankSheets.at(i)->childItems().isEmpty()) continue;
        new SheetItem(blankSheets.at(i), this, i + 1, paper, resolution);
    }
}
