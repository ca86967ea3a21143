#ifndef PAGEPRINTER_H
#define PAGEPRINTER_H

#include <QImage>
#include <QPrinter>
#include <QRect>
#include <QSize>
#include <QVector>

#include <memory>

class QPaintEngine;
class QPrintEngine;

// A printer whose first sheets become images, and whose other sheets are only
// counted. To the web view it is the printer it stands for: the same
// resolution, page and paper, so that the web view lays the page out and
// breaks it into sheets exactly as it does on that printer (a fraction of a
// pixel of the sheet's height moves the breaks). What it paints is scaled
// down to images of 96 dpi times the scale; a page range
// (QPrinter::setFromTo) limits what it prints. A sheet past the ones kept
// is not painted: it costs little more than the page's layout.
class PagePrinter : public QPrinter
{
public:
    // What the web view asks of a printer to lay the page out on its sheets.
    struct Paper
    {
        int resolution = 96;
        QRect pageRect;
        QRect paperRect;
        QSize millimetres;
    };
    static Paper paperOf(QPrinter* printer);

    PagePrinter(const Paper& paper, int scale, int keptSheets);
    ~PagePrinter() override;

    // The size of a sheet's image at the scale.
    static QSize imageSize(const Paper& paper, int scale);

    // Sheets printed so far.
    int pageCount() const;

    // The sheets kept, in order, once printing ended.
    QVector<QImage> images() const;

private:
    friend class PagePrintEngine;
    void startPage();

    int keptSheets;
    int pages = 1;
    QImage page;
    QVector<QImage> drawn;
    std::unique_ptr<QPrintEngine> printEngine;
    std::unique_ptr<QPaintEngine> paintEngine;
};

#endif
