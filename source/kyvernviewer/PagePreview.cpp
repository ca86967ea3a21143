#include "PagePreview.h"

#include "PrintedPdf.h"
#include "SheetImages.h"

#include <QBuffer>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPaintDevice>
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

// Threads that draw the sheets next to the one in sight, so that paging on
// finds them drawn: each holds a document and a sheet's image of its own,
// and more of them drew sheets the user may never look at, on a machine
// whose other work they slowed, at a cost in memory past the print's own. A
// sheet's drawing gives up at once when the sheet's size changes or the
// preview closes.
constexpr int maximumDrawingThreads = 2;

int drawingThreads()
{
    return std::max(1, std::min(maximumDrawingThreads, QThread::idealThreadCount() - 1));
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
        const QTransform world = painter->worldTransform();
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // Device pixels for each pixel of the item, which is in printer pixels.
        const qreal scale = std::hypot(world.m11(), world.m12()) * ratio;
        const double dpi = scale * resolution;
        const QImage image = preview->sheet(number, dpi);
        if (image.isNull()) return;
        // The preview only moves and scales its sheets: an image drawn at the
        // shown size goes on pixel for pixel, no scaling on each paint.
        if (world.type() <= QTransform::TxScale && world.m11() > 0 && world.m22() > 0
            && std::abs(world.m22() - world.m11()) < 1e-9 && dpi >= 1.0 && dpi <= PagePreview::largestDpi) {
            const QRectF shown(world.map(paper.topLeft()) * ratio, paper.size() * scale);
            const QPoint at(qRound(shown.left()), qRound(shown.top()));
            // The image is rounded up to whole pixels: it is cut to the sheet.
            const QSize size(std::min(image.width(), qRound(shown.right()) - at.x()),
                             std::min(image.height(), qRound(shown.bottom()) - at.y()));
            QImage exact = image;
            exact.setDevicePixelRatio(ratio);
            painter->save();
            painter->resetTransform();
            painter->drawImage(QPointF(at) / ratio, exact, QRectF(QPointF(0, 0), size));
            painter->restore();
            return;
        }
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

QImage PagePreview::sheet(int number, double dpi)
{
    if (!images || !std::isfinite(dpi)) return QImage();
    return images->sheet(number, std::min(std::max(dpi, 1.0), double(largestDpi)));
}

int PagePreview::drawings() const
{
    return images ? images->drawings() : 0;
}

void PagePreview::waitForSheetsAhead()
{
    if (images) images->waitForSheetsAhead();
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
