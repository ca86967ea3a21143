#include "PagePrinter.h"

#include <QPaintEngine>
#include <QPainter>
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

PagePrinter::PagePrinter(const QSize& cssPage, int scale, int keptSheets)
    : keptSheets(keptSheets), page(cssPage * scale, QImage::Format_RGB32),
      printEngine(new PagePrintEngine(this, cssPage, scale))
{
    page.fill(Qt::white);
    // The image's own engine draws on it; the image stays the same one
    // while it is painted, and each sheet kept is a copy of it.
    setEngines(printEngine.get(), page.paintEngine());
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
    QVector<QImage> all = drawn;
    if (pages <= keptSheets) all.append(page.copy());
    return all;
}

void PagePrinter::startPage()
{
    if (pages <= keptSheets) {
        drawn.append(page.copy());
        page.fill(Qt::white);
    }
    ++pages;
    // Between sheets the painter holds no state of the page's: an empty clip
    // stays for the sheets that follow.
    if (pages > keptSheets && page.paintEngine()->painter()) page.paintEngine()->painter()->setClipRect(QRect());
}
