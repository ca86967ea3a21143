#include "PagePrinter.h"

#include <QPaintEngine>
#include <QPrintEngine>

#include <climits>

// Sizes, resolution and sheets for the web view's printing: what a paper
// printer's engine tells of its page, and a new sheet at each page.
class PagePrintEngine : public QPrintEngine
{
public:
    PagePrintEngine(PagePrinter* printer, const QSize& cssPage, int scale)
        : printer(printer), page(cssPage * scale), dpi(96 * scale)
    {
    }

    bool newPage() override
    {
        printer->startPage();
        return true;
    }
    bool abort() override { return false; }
    QPrinter::PrinterState printerState() const override { return QPrinter::Active; }

    int metric(QPaintDevice::PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case QPaintDevice::PdmWidth:
            return page.width();
        case QPaintDevice::PdmHeight:
            return page.height();
        case QPaintDevice::PdmWidthMM:
            return qRound(page.width() * 25.4 / dpi);
        case QPaintDevice::PdmHeightMM:
            return qRound(page.height() * 25.4 / dpi);
        case QPaintDevice::PdmDpiX:
        case QPaintDevice::PdmDpiY:
        case QPaintDevice::PdmPhysicalDpiX:
        case QPaintDevice::PdmPhysicalDpiY:
            return dpi;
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

    void setProperty(PrintEnginePropertyKey, const QVariant&) override {}

    QVariant property(PrintEnginePropertyKey key) const override
    {
        switch (key) {
        case PPK_PageRect:
        case PPK_PaperRect:
            return QRect(QPoint(0, 0), page);
        case PPK_Resolution:
            return dpi;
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
    QSize page;
    int dpi;
};

namespace {

// Takes every drawing and draws nothing.
class CountingPaintEngine : public QPaintEngine
{
public:
    CountingPaintEngine()
        : QPaintEngine(AllFeatures)
    {
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawRects(const QRect*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    Type type() const override { return User; }
};

} // namespace

PagePrinter::PagePrinter(const QSize& cssPage, int scale, Mode mode)
    : mode(mode), printEngine(new PagePrintEngine(this, cssPage, scale))
{
    if (mode == Count) {
        countingEngine.reset(new CountingPaintEngine);
        setEngines(printEngine.get(), countingEngine.get());
    } else {
        page = QImage(cssPage * scale, QImage::Format_RGB32);
        page.fill(Qt::white);
        // The image's own engine draws on it; the image stays the same one
        // while it is painted, and each sheet is a copy of it.
        setEngines(printEngine.get(), page.paintEngine());
    }
    pages = 1;
}

PagePrinter::~PagePrinter() = default;

QSize PagePrinter::cssPage(QPrinter* printer)
{
    // As the web view's printing reckons it, rounding included.
    const QSize page = printer->pageLayout().paintRectPixels(printer->resolution()).size();
    const qreal scale = qreal(printer->resolution()) / 96;
    return QSize(int(page.width() / scale), int(page.height() / scale));
}

int PagePrinter::pageCount() const
{
    return pages;
}

QVector<QImage> PagePrinter::images() const
{
    if (mode == Count) return {};
    QVector<QImage> all = drawn;
    all.append(page.copy());
    return all;
}

void PagePrinter::startPage()
{
    ++pages;
    if (mode == Count) return;
    drawn.append(page.copy());
    page.fill(Qt::white);
}
