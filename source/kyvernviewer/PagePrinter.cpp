/*
 * A printer that tells the web view the real printer's page, paper and resolution, and paints onto
 * one image per sheet at a smaller resolution. PagePrintEngine answers the web view's questions
 * about the page, and each of its newPage calls reaches PagePrinter::startPage. startPage keeps
 * the finished sheet's image, clears it and counts the new sheet. SheetPaintEngine multiplies
 * every transform by the image's factor and forwards the drawing to a painter on the image. Its
 * drawing flag, set by startPage, turns painting off past the kept sheets, while their page breaks
 * are still counted.
 */
#include "PagePrinter.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPrintEngine>

#include <climits>
#include <cmath>

// Sizes, resolution and sheets for the web view's printing: what the paper
// printer's engine tells of its page, and a new sheet at each page.
class PagePrintEngine : public QPrintEngine
{
public:
    PagePrintEngine(PagePrinter* printer, const PagePrinter::Paper& paper) : printer(printer), paper(paper) {}

    bool newPage() override
    {
        // The web view's page break: the finished sheet is kept or dropped, and the count goes on.
        printer->startPage();
        return true;
    }
    bool abort() override { return false; }
    // Active while it is painted on, as a paper printer is; settings such as
    // the document's name are taken before.
    QPrinter::PrinterState printerState() const override
    {
        // The printer's paint engine is the SheetPaintEngine set in the constructor; it is active
        // while a painter is on it.
        return printer->QPrinter::paintEngine()->isActive() ? QPrinter::Active : QPrinter::Idle;
    }

    int metric(QPaintDevice::PaintDeviceMetric metric) const override
    {
        // Sizes are in the real printer's pixels, not the image's, so the layout and its sheet
        // breaks match that printer; only the paint engine scales down.
        switch (metric) {
        case QPaintDevice::PdmWidth:
            return paper.pageRect.width();
        case QPaintDevice::PdmHeight:
            return paper.pageRect.height();
        case QPaintDevice::PdmWidthMM:
            return paper.millimetres.width();
        case QPaintDevice::PdmHeightMM:
            return paper.millimetres.height();
        case QPaintDevice::PdmDpiX:
        case QPaintDevice::PdmDpiY:
        case QPaintDevice::PdmPhysicalDpiX:
        case QPaintDevice::PdmPhysicalDpiY:
            return paper.resolution;
        case QPaintDevice::PdmNumColors:
            return INT_MAX;
        case QPaintDevice::PdmDepth:
            return 32;
        case QPaintDevice::PdmDevicePixelRatio:
            return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

    // Every setting is ignored: the page, paper and resolution stay as given at construction.
    void setProperty(PrintEnginePropertyKey, const QVariant&) override {}

    // One copy, collated, first page first: the web view prints each sheet once, in order.
    QVariant property(PrintEnginePropertyKey key) const override
    {
        switch (key) {
        case PPK_PageRect:
            return paper.pageRect;
        case PPK_PaperRect:
            return paper.paperRect;
        case PPK_Resolution:
            return paper.resolution;
        case PPK_CollateCopies:
            return true;
        case PPK_NumberOfCopies:
        case PPK_CopyCount:
            return 1;
        case PPK_PageOrder:
            return QPrinter::FirstPageFirst;
        default:
            return QVariant();
        }
    }

private:
    PagePrinter* printer;
    PagePrinter::Paper paper;
};

namespace {

// Paints what comes in the printer's pixels on an image of fewer pixels: a
// painter on the image, with the printer's state scaled down. Text comes as
// outlines. A sheet that is not kept is not painted at all.
class SheetPaintEngine : public QPaintEngine
{
public:
    // factor is image pixels per printer pixel.
    SheetPaintEngine(QImage* image, qreal factor) : QPaintEngine(QPaintEngine::AllFeatures), image(image), factor(factor)
    {
    }

    void setDrawing(bool drawing) { this->drawing = drawing; }

    // Whatever device is passed, the painting goes to the image.
    bool begin(QPaintDevice*) override { return inner.begin(image); }
    bool end() override { return inner.end(); }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        const DirtyFlags flags = state.state();
        // The transform first: a clip comes in the coordinates of the
        // transform sent with it.
        if (flags & DirtyTransform) inner.setTransform(state.transform() * QTransform::fromScale(factor, factor));
        if (flags & DirtyPen) inner.setPen(state.pen());
        if (flags & DirtyBrush) inner.setBrush(state.brush());
        if (flags & DirtyBrushOrigin) inner.setBrushOrigin(state.brushOrigin());
        if (flags & DirtyFont) inner.setFont(state.font());
        if (flags & DirtyBackground) inner.setBackground(state.backgroundBrush());
        if (flags & DirtyBackgroundMode) inner.setBackgroundMode(state.backgroundMode());
        if (flags & DirtyHints) {
            // setRenderHints with true only adds hints, so all hints are cleared first to leave
            // exactly the state's.
            inner.setRenderHints(inner.renderHints(), false);
            inner.setRenderHints(state.renderHints(), true);
        }
        if (flags & DirtyCompositionMode) inner.setCompositionMode(state.compositionMode());
        if (flags & DirtyOpacity) inner.setOpacity(state.opacity());
        if (flags & DirtyClipRegion) inner.setClipRegion(state.clipRegion(), state.clipOperation());
        if (flags & DirtyClipPath) inner.setClipPath(state.clipPath(), state.clipOperation());
        if (flags & DirtyClipEnabled) inner.setClipping(state.isClipEnabled());
    }

    void drawRects(const QRectF* rects, int count) override
    {
        if (drawing) inner.drawRects(rects, count);
    }
    void drawLines(const QLineF* lines, int count) override
    {
        if (drawing) inner.drawLines(lines, count);
    }
    void drawEllipse(const QRectF& rect) override
    {
        if (drawing) inner.drawEllipse(rect);
    }
    void drawPath(const QPainterPath& path) override
    {
        if (drawing) inner.drawPath(path);
    }
    void drawPoints(const QPointF* points, int count) override
    {
        if (drawing) inner.drawPoints(points, count);
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        if (!drawing) return;
        if (mode == PolylineMode) {
            inner.drawPolyline(points, count);
        } else {
            inner.drawPolygon(points, count, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        }
    }
    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override
    {
        if (drawing) inner.drawPixmap(rect, pixmap, source);
    }
    void drawTiledPixmap(const QRectF& rect, const QPixmap& pixmap, const QPointF& offset) override
    {
        if (drawing) inner.drawTiledPixmap(rect, pixmap, offset);
    }
    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override
    {
        if (drawing) inner.drawImage(rect, image, source, flags);
    }
    void drawTextItem(const QPointF& point, const QTextItem& item) override
    {
        // The base class draws the text item itself rather than forwarding it to the inner
        // painter, so the flag is checked here first.
        if (drawing) QPaintEngine::drawTextItem(point, item);
    }

private:
    QImage* image;
    qreal factor;
    bool drawing = true;
    QPainter inner;
};

} // namespace

PagePrinter::Paper PagePrinter::paperOf(QPrinter* printer)
{
    Paper paper;
    // The vertical dpi stands for both axes, as metric reports it for X and Y alike.
    paper.resolution = printer->logicalDpiY();
    // As the web view reads them.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    paper.pageRect = printer->pageRect();
    paper.paperRect = printer->paperRect();
    QT_WARNING_POP
    paper.millimetres = QSize(printer->widthMM(), printer->heightMM());
    return paper;
}

QSize PagePrinter::imageSize(const Paper& paper, int scale)
{
    // Example: a 9600-pixel-wide page at 1200 dpi and scale 2 gives factor 0.16 and a 1536-pixel
    // image. ceil covers a last partial pixel, and each side is at least 1 pixel.
    const qreal factor = 96.0 * scale / paper.resolution;
    return QSize(std::max(1, int(std::ceil(paper.pageRect.width() * factor))),
                 std::max(1, int(std::ceil(paper.pageRect.height() * factor))));
}

// page is declared before paintEngine, so it exists when the engine takes its address.
PagePrinter::PagePrinter(const Paper& paper, int scale, int keptSheets)
    : keptSheets(keptSheets), page(imageSize(paper, scale), QImage::Format_RGB32),
      printEngine(new PagePrintEngine(this, paper)),
      paintEngine(new SheetPaintEngine(&page, 96.0 * scale / paper.resolution))
{
    page.fill(Qt::white);
    // With no kept sheets, nothing is painted, not even the first sheet.
    static_cast<SheetPaintEngine*>(paintEngine.get())->setDrawing(keptSheets > 0);
    // QPrinter paints and prints through these engines; the unique_ptr members own them.
    setEngines(printEngine.get(), paintEngine.get());
}

PagePrinter::~PagePrinter() = default;

int PagePrinter::pageCount() const
{
    // pages starts at 1: the first sheet is counted before any newPage.
    return pages;
}

QVector<QImage> PagePrinter::images() const
{
    QVector<QImage> all = drawn;
    // The sheet still open at the end is the last one; it is added only if it is within the kept
    // count.
    if (pages <= keptSheets) all.append(page.copy());
    return all;
}

void PagePrinter::startPage()
{
    // pages is still the number of the sheet just finished.
    if (pages <= keptSheets) {
        drawn.append(page.copy());
        page.fill(Qt::white);
    }
    ++pages;
    // Example with keptSheets 2: sheets 1 and 2 are painted and stored, sheets from 3 on are only
    // counted, and images() returns the two.
    static_cast<SheetPaintEngine*>(paintEngine.get())->setDrawing(pages <= keptSheets);
}
